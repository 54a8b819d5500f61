// Starting a program beside our own: only a real executable file of that folder is started,
// detached, in that folder, with its arguments passed as they are.
#include "platform/programs/program_launcher.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

} // namespace
