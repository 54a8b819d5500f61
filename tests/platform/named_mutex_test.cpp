// The named mutex: one holder at a time, within a process and between processes; the kernel
// frees it when its holder is killed, and a program the holder starts does not inherit it.
#include "platform/programs/named_mutex.h"
#include "platform/programs/program_launcher.h"
#include "support/child_process.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>

#include <sys/types.h>

using namespace tzgm::platform;
using tzgm::test::ChildProcess;

namespace {

// Tests NamedMutex between objects of one process and between processes. For the second kind the
// fixture starts this same test program again with a filter that runs only the disabled test at
// the end, which takes the mutex, prints "holding" and waits to be killed. A private runtime
// folder keeps the tests apart from mutexes in real use. The parent may try the mutex only after
// it has seen that output, otherwise it could get there first.
const QString kName = QStringLiteral("tzZORivuzconfig");

class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runtime.isValid()); }

    // A process of this test program that takes the mutex (and, with startSleeper, starts a
    // long-running program) and waits to be killed.
    bool startHolder(ChildProcess& child, bool startSleeper = false) {
        // The filter alone would not run a test whose name starts with DISABLED_, hence the first
        // argument. The result is true only once "holding" has been printed, which the child does
        // after taking the mutex.
        return child.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--gtest_also_run_disabled_tests"),
                            QStringLiteral("--gtest_filter=NamedMutexChild.DISABLED_Hold"),
                            QStringLiteral("--hold-mutex=") + kName,
                            startSleeper ? QStringLiteral("--start-sleeper")
                                         : QStringLiteral("--no-sleeper")}) &&
               child.waitForOutput(QStringLiteral("holding"), 20000);
    }

    QTemporaryDir runtime;
    tzgm::test::ScopedEnvironmentVariable runtimeVariable{"XDG_RUNTIME_DIR",
                                                          QFile::encodeName(runtime.path())};
};

TEST_F(NamedMutexTest, OneHolderAtATimeWithinAProcess) {
    NamedMutex first(kName);
    NamedMutex second(kName);
    EXPECT_EQ(first.tryAcquire(), NamedMutex::Result::Acquired);
    EXPECT_TRUE(first.isHeld());
    EXPECT_EQ(second.tryAcquire(), NamedMutex::Result::HeldElsewhere);
    EXPECT_FALSE(second.isHeld());
    // The temporary object lets go of its mutex at the end of this statement.
    EXPECT_EQ(NamedMutex(QStringLiteral("tzZORivuzMonitor")).tryAcquire(),
              NamedMutex::Result::Acquired); // another name is another mutex
    first.release();
    EXPECT_EQ(second.tryAcquire(), NamedMutex::Result::Acquired);
    {
        // Never released by hand: leaving the block destroys the object, and the next line can
        // take the same name only if that freed it.
        NamedMutex scoped(QStringLiteral("scoped"));
        EXPECT_EQ(scoped.tryAcquire(), NamedMutex::Result::Acquired);
    }
    EXPECT_EQ(NamedMutex(QStringLiteral("scoped")).tryAcquire(), NamedMutex::Result::Acquired);
}

TEST_F(NamedMutexTest, NamesThatAreNotOneFileNameAreRefused) {
    // Empty, dot names, paths, a space and a name of 65 characters: each must give Failed with a
    // reason, not HeldElsewhere, which would look like another running holder.
    for (const char* name : {"", ".", "..", "../escape", "a/b", "/tmp/x", "with space",
                             "x123456789x123456789x123456789x123456789x123456789x123456789xxxxx"}) {
        NamedMutex mutex(QString::fromLatin1(name));
        QString error;
        EXPECT_EQ(mutex.tryAcquire(&error), NamedMutex::Result::Failed) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
    EXPECT_FALSE(QFile::exists(runtime.filePath(QStringLiteral("tzgm/escape"))));
}

TEST_F(NamedMutexTest, AKilledHolderReleasesIt) {
    ChildProcess holder;
    ASSERT_TRUE(startHolder(holder)) << holder.output().toStdString();
    NamedMutex mutex(kName);
    EXPECT_EQ(mutex.tryAcquire(), NamedMutex::Result::HeldElsewhere);
    holder.kill();
    // The kernel frees the mutex when the process ends, which may be a little after the signal, so
    // trying at once could still find it held.
    holder.waitForExit(10000);
    EXPECT_EQ(mutex.tryAcquire(), NamedMutex::Result::Acquired);
}

TEST_F(NamedMutexTest, AProgramTheHolderStartedDoesNotKeepIt) {
    ChildProcess holder;
    ASSERT_TRUE(startHolder(holder, true)) << holder.output().toStdString();
    const QString out = holder.output();
    const qsizetype at = out.indexOf(QLatin1String("sleeper "));
    ASSERT_GE(at, 0) << out.toStdString();
    // Skips the 8 characters of "sleeper " and reads up to the line's end: "sleeper 1234" gives
    // 1234. The line is complete, because the child prints "holding" after it and startHolder
    // waited for that.
    const pid_t sleeper = out.mid(at + 8).section(QLatin1Char('\n'), 0, 0).toInt();
    ASSERT_GT(sleeper, 0);
    holder.kill();
    // Not waitForExit: the sleeper keeps the holder's output pipe open.
    ASSERT_TRUE(tzgm::test::waitUntil([&] { return !holder.running(); }));

    NamedMutex mutex(kName);
    EXPECT_EQ(mutex.tryAcquire(), NamedMutex::Result::Acquired);
    // Without this check the test would prove nothing: had the sleeper already ended, the mutex
    // would be free even if it had been inherited.
    EXPECT_TRUE(QDir(QStringLiteral("/proc/%1").arg(sleeper)).exists()); // it still runs
    ::kill(sleeper, SIGKILL);
}

} // namespace

// Not a test: the holder process for the tests above.
TEST(NamedMutexChild, DISABLED_Hold) {
    QString name;
    bool sleeper = false;
    for (const QString& arg : QCoreApplication::arguments()) {
        if (arg.startsWith(QLatin1String("--hold-mutex="))) {
            // 13 is the length of "--hold-mutex=", so the rest of the argument is the name.
            name = arg.mid(13);
        }
        sleeper = sleeper || arg == QLatin1String("--start-sleeper");
    }
    // Someone who runs all disabled tests by hand gives no name; the test is then skipped instead
    // of waiting for an hour.
    if (name.isEmpty()) {
        GTEST_SKIP();
    }
    NamedMutex mutex(name);
    ASSERT_EQ(mutex.tryAcquire(), NamedMutex::Result::Acquired);
    // Started after the mutex is taken, since only then is there something the new program could
    // inherit. It ends by itself after 120 seconds if the parent test stops before killing it.
    if (sleeper) {
        qint64 pid = 0;
        ASSERT_TRUE(startProgramIn(QStringLiteral("/bin"), QStringLiteral("sleep"),
                                   {QStringLiteral("120")}, nullptr, &pid));
        std::printf("sleeper %lld\n", static_cast<long long>(pid));
    }
    std::printf("holding\n");
    // Output into a pipe is held in a buffer, and this process does not end by itself soon.
    // Without the flush the parent would wait in vain for "holding".
    std::fflush(stdout);
    // The condition is never true, so this only keeps the process, and with it the mutex, alive
    // until the parent kills it. The hour bounds a holder that was forgotten.
    tzgm::test::waitUntil([] { return false; }, std::chrono::hours(1));
}
