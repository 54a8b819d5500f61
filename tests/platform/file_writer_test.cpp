// writeFileWhole: the file is replaced whole or not at all, keeps its permissions and its link,
// and a failure gives the system's reason.
#include "platform/storage/file_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

using namespace tzgm::platform;

namespace {

// Checks writeFileWhole by looking at the folder afterwards: the content, the permission bits, the
// link and the list of files left behind. One test replaces a file through a symbolic link; the
// other makes the write fail in several ways and compares the reported error with the system's own
// number and text.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Follows links, so it gives the mode of the target. The mask drops the file type and keeps the
// permission bits with setuid, setgid and sticky.
mode_t modeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

TEST(FileWriterTest, ReplacesTheFileTheLinkNamesAndKeepsItsPermissions) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mine.GPX"));
    ASSERT_TRUE(writeFileWhole(file, "old").ok());
    // With the common umask of 022 a new file would get 0644, so finding 0640 later shows that the
    // bits were carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const QString link = dir.filePath(QStringLiteral("link.GPX"));
    ASSERT_TRUE(QFile::link(file, link));

    const FileWriteResult result = writeFileWhole(link, "new");
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.reason.isEmpty());
    EXPECT_EQ(contents(file), "new");
    // Had the link itself been replaced, it would now be a plain file and the target would still
    // hold "old".
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(modeOf(file), 0640u);
    // The two entries are the file and its link. Hidden files are listed too, because a temporary
    // file may have a name that starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2)
        << "no temporary file is left behind";
}

TEST(FileWriterTest, AFailureGivesTheSystemsReasonAndLeavesNothingBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.GPX")));
    // Serves twice: as the plain file that wrongly stands for a folder in the last case, and as
    // the one file that must remain at the end.
    ASSERT_TRUE(writeFileWhole(dir.filePath(QStringLiteral("plain")), "x").ok());
    const std::pair<QString, int> cases[] = {
        {dir.filePath(QStringLiteral("folder.GPX")), EISDIR},
        {dir.filePath(QStringLiteral("missing/mine.GPX")), ENOENT},
        {dir.filePath(QStringLiteral("plain/mine.GPX")), ENOTDIR},
    };
    for (const auto& [path, error] : cases) {
        SCOPED_TRACE(path.toStdString());
        const FileWriteResult result = writeFileWhole(path, "new");
        EXPECT_EQ(result.systemError, error);
        EXPECT_EQ(result.reason, QString::fromLocal8Bit(std::strerror(error)));
    }
    // Lists files only, so folder.GPX does not appear although it still exists.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("plain")});
}

} // namespace
