// Starting a program beside our own: only a real executable file of that folder is started,
// detached, in that folder, with its arguments passed as they are and standard streams that
// are not ours.
#include "platform/programs/journal_stream.h"
#include "platform/programs/program_launcher.h"
#include "support/unix_socket.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tzgm::platform;

namespace {

bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions permissions) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
           file.setPermissions(permissions);
}

constexpr auto kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

TEST(ProgramLauncher, RefusesWhatIsNotAnExecutableFileOfTheFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("plain")), "#!/bin/sh\n",
                          QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    struct Case {
        QString folder;
        QString file;
    };
    const QString dir = folder.path();
    for (const Case& c :
         {Case{dir, QStringLiteral("missing")}, Case{dir, QStringLiteral("plain")},
          Case{dir, QStringLiteral("sub")}, Case{dir, QString()}, Case{dir, QStringLiteral(".")},
          Case{dir, QStringLiteral("..")}, Case{dir, QStringLiteral("sub/../plain")},
          Case{dir, QStringLiteral("/bin/sh")},
          Case{QStringLiteral("relative"), QStringLiteral("sh")},
          Case{QString(), QStringLiteral("sh")}}) {
        QString error;
        EXPECT_FALSE(startProgramIn(c.folder, c.file, {}, &error)) << c.file.toStdString();
        EXPECT_FALSE(error.isEmpty()) << c.file.toStdString();
    }
}

TEST(ProgramLauncher, LooksOnlyBesideOurOwnExecutable) {
    QString error;
    // "sh" is on PATH, and the current folder may hold anything: neither counts.
    EXPECT_FALSE(startProgramBeside(QStringLiteral("sh"), {}, &error));
    EXPECT_TRUE(error.contains(QCoreApplication::applicationDirPath())) << error.toStdString();
    EXPECT_FALSE(startProgramBeside(QStringLiteral("tzGMMonitor-missing"), {}, &error));
}

TEST(ProgramLauncher, StartsDetachedInItsFolderWithItsArguments) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("tzGMMonitor"));
    // Writes its working folder and each argument on a line of their own, then its marker.
    ASSERT_TRUE(writeFile(program,
                          "#!/bin/sh\n"
                          "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > out.tmp\n"
                          "mv out.tmp out.txt\n",
                          kExecutable));
    qint64 pid = 0;
    QString error;
    const QStringList args{QStringLiteral("-runauto"), QStringLiteral("two words"),
                           QStringLiteral("$(touch injected);`x`")};
    ASSERT_TRUE(startProgramIn(folder.path(), QStringLiteral("tzGMMonitor"), args, &error, &pid))
        << error.toStdString();
    EXPECT_GT(pid, 0);
    const QString out = folder.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(tzgm::test::waitUntil([&] { return QFile::exists(out); }));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(lines.mid(1, 3), args);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("injected"))));
}

// Our output may be a pipe someone reads to its end (`run.sh | tee log`): a started program
// holding it would keep that reader waiting for as long as it runs.
TEST(ProgramLauncher, GivesTheProgramStandardStreamsOfItsOwn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Writes where its descriptors 0, 1 and 2 lead, one a line; read in command substitutions,
    // so that no redirection of the shell's own stands in between.
    ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("tzGMMonitor")),
                          "#!/bin/sh\n"
                          "in=$(readlink /proc/$$/fd/0)\n"
                          "out=$(readlink /proc/$$/fd/1)\n"
                          "err=$(readlink /proc/$$/fd/2)\n"
                          "printf '%s\\n' \"$in\" \"$out\" \"$err\" > streams.tmp\n"
                          "mv streams.tmp streams.txt\n",
                          kExecutable));
    QString error;
    ASSERT_TRUE(startProgramIn(folder.path(), QStringLiteral("tzGMMonitor"), {}, &error))
        << error.toStdString();
    const QString out = folder.filePath(QStringLiteral("streams.txt"));
    ASSERT_TRUE(tzgm::test::waitUntil([&] { return QFile::exists(out); }));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList streams =
        QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(streams.size(), 3) << streams.join(' ').toStdString();
    EXPECT_EQ(streams[0].toStdString(), "/dev/null");
    EXPECT_EQ(streams[1].toStdString(), "/dev/null");
    // Error output goes to the journal where one runs (a socket), else nowhere.
    const int journal = openJournalStream(QStringLiteral("tzgm-launcher-test"));
    if (journal >= 0) {
        ::close(journal);
        EXPECT_TRUE(streams[2].startsWith(QLatin1String("socket:"))) << streams[2].toStdString();
    } else {
        EXPECT_EQ(streams[2].toStdString(), "/dev/null");
    }
}

// Where a journal runs, the started program's error output is a stream into it, made by us and
// nothing of ours: not our own standard error (a pipe someone reads to its end), which the
// program would otherwise keep open for as long as it runs.
TEST(ProgramLauncher, GivesTheProgramAStreamIntoTheJournalInPlaceOfOurStandardError) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString journalPath = folder.filePath(QStringLiteral("journal"));
    const int journal = tzgm::test::listenUnixSocket(journalPath, 4);
    ASSERT_GE(journal, 0);
    setJournalSocketPath(journalPath);
    // Says where its fd 2 leads, then one line of error output, and stays until told to end
    // (10 s at most).
    ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("tzGMMonitor")),
                          "#!/bin/sh\n"
                          "readlink /proc/$$/fd/2 > err.tmp\n"
                          "mv err.tmp err.txt\n"
                          "echo 'no system tray' >&2\n"
                          "for i in $(seq 200); do [ -e end ] && break; sleep 0.05; done\n"
                          "touch ended\n",
                          kExecutable));
    QString error;
    const bool started = startProgramIn(folder.path(), QStringLiteral("tzGMMonitor"), {}, &error);
    setJournalSocketPath(QString());
    ASSERT_TRUE(started) << error.toStdString();
    const QString out = folder.filePath(QStringLiteral("err.txt"));
    const bool reported = tzgm::test::waitUntil([&] { return QFile::exists(out); });
    QFile file(out);
    const QString stream = reported && file.open(QIODevice::ReadOnly)
                               ? QString::fromUtf8(file.readAll()).trimmed()
                               : QString();
    // What the journal got: the header, then the program's line.
    QByteArray got;
    pollfd p{journal, POLLIN, 0};
    const int peer = ::poll(&p, 1, 10000) > 0 ? ::accept(journal, nullptr, nullptr) : -1;
    if (peer >= 0) {
        tzgm::test::waitUntil([&] {
            char buffer[256];
            const ssize_t n = ::recv(peer, buffer, sizeof buffer, MSG_DONTWAIT);
            got.append(buffer, n > 0 ? n : 0);
            return got.endsWith("no system tray\n") || n == 0;
        });
        ::close(peer);
    }
    QFile(folder.filePath(QStringLiteral("end"))).open(QIODevice::WriteOnly);
    tzgm::test::waitUntil([&] { return QFile::exists(folder.filePath(QStringLiteral("ended"))); });
    ::close(journal);

    ASSERT_TRUE(reported);
    const QString ours = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/2"));
    EXPECT_TRUE(stream.startsWith(QLatin1String("socket:"))) << stream.toStdString();
    EXPECT_NE(stream, ours) << "the program kept our standard error";
    EXPECT_EQ(got, QByteArray("tzGMMonitor\n\n6\n0\n0\n0\n0\nno system tray\n"));
}

} // namespace
