// The update check: the checker is looked for in the monitor's own folder only, runs without
// blocking, and only an exit code other than 0 counts as new files.
#include "monitor/update_check.h"
#include "support/update_checker.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace tzgm::monitor;
using tzgm::test::waitUntil;
using tzgm::test::writeUpdateChecker;
using Outcome = UpdateCheck::Outcome;

namespace {

// Runs one check to its end and returns the outcome carried by its signal. The wait of 30 seconds
// is longer than the default timeout of 20, so a check that times out can still report that
// itself.
Outcome RunCheck(const QString& folder,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    UpdateCheck check(folder, timeout);
    QSignalSpy finished(&check, &UpdateCheck::Finished);
    check.Start();
    EXPECT_TRUE(finished.isEmpty()); // never inside Start
    EXPECT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, std::chrono::seconds(30)));
    // Reading the first entry of an empty spy is invalid, so the helper leaves here. The failed
    // expectation above has already marked the test as failed, whatever outcome is returned.
    if (finished.isEmpty()) {
        return Outcome::NoChecker;
    }
    // The condition is never true, so this just keeps events running for 20 ms. A second Finished
    // signal arriving in that time would show up in the count below.
    waitUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(finished.count(), 1);
    return finished.first().first().value<Outcome>();
}

struct CheckCase {
    const char* name;
    QByteArray script;
    Outcome outcome;
};

class CheckerRun : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckerRun, ExitDecidesTheOutcome) {
    QTemporaryDir folder;
    writeUpdateChecker(folder.path(), GetParam().script);
    EXPECT_EQ(RunCheck(folder.path()), GetParam().outcome);
}

// The first two scripts also check the argument: without -checkforupdates they exit with the code
// that means the opposite, 9 instead of 0 and 0 instead of 3, so the outcome would be wrong. The
// third kills its own shell with a signal, so it ends without a normal exit code.
INSTANTIATE_TEST_SUITE_P(
    Checkers, CheckerRun,
    ::testing::Values(CheckCase{"nothing_new", "[ \"$1\" = -checkforupdates ] && exit 0; exit 9",
                                Outcome::NothingNew},
                      CheckCase{"updates", "[ \"$1\" = -checkforupdates ] && exit 3; exit 0",
                                Outcome::UpdatesFound},
                      CheckCase{"crash", "kill -SEGV $$", Outcome::Crashed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateCheck, ACheckerInTheCurrentFolderIsNeverRun) {
    QTemporaryDir own;
    QTemporaryDir current;
    const QString marker = current.filePath(QStringLiteral("ran"));
    // The script leaves a marker file behind if it is ever run, so the test can tell "not run"
    // apart from "run but its result ignored".
    writeUpdateChecker(current.path(), "touch '" + marker.toUtf8() + "'; exit 3");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(current.path());
    const Outcome outcome = RunCheck(own.path());
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before the temporary folder is deleted. RunCheck uses only non-fatal expectations, so
    // control gets here even when one of them fails.
    QDir::setCurrent(previous);
    EXPECT_EQ(outcome, Outcome::NoChecker);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(UpdateCheck, ACheckerThatCannotStartOrHangsAsksNothing) {
    QTemporaryDir folder;
    {
        QFile file(folder.filePath(QStringLiteral("mirelupd")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a program");
        // Closing writes the text out and ends write access. Linux refuses to execute a file that
        // is still open for writing, which would make the start fail for another reason than its
        // content.
        file.close();
        // The execute permission is what separates this case from the last one below: an
        // executable file that can't be run gives FailedStart, a file without the permission gives
        // NoChecker.
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    EXPECT_EQ(RunCheck(folder.path()), Outcome::FailedStart);

    QTemporaryDir hanging;
    // With exec the sleep takes the place of the shell, so the checker is a single process and no
    // child is left over when it is ended.
    writeUpdateChecker(hanging.path(), "exec sleep 60");
    EXPECT_EQ(RunCheck(hanging.path(), std::chrono::milliseconds(300)), Outcome::TimedOut);

    QTemporaryDir notExecutable;
    writeUpdateChecker(notExecutable.path(), "exit 3");
    QFile::setPermissions(notExecutable.filePath(QStringLiteral("mirelupd")), QFile::ReadOwner);
    EXPECT_EQ(RunCheck(notExecutable.path()), Outcome::NoChecker);
}

TEST(UpdateCheck, YesStartsTheUpdaterWithoutArguments) {
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("args"));
    writeUpdateChecker(folder.path(), "echo \"[$#]\" > '" + marker.toUtf8() + "'");
    UpdateCheck check(folder.path());
    ASSERT_TRUE(check.StartUpdater());
    // StartUpdater doesn't wait for the script to finish, so the marker is polled. Its size is
    // tested rather than its existence because the shell creates the file for the redirection
    // before echo writes to it.
    ASSERT_TRUE(waitUntil([&] { return QFile(marker).size() > 0; }));
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().trimmed(), QByteArray("[0]"));
}

} // namespace
