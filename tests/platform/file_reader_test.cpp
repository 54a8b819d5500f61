// readFile: a regular file of the accepted size is read whole; anything else is refused at once
// with a reason that names the path.
#include "platform/storage/file_reader.h"
#include "support/fifo_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace tzgm::platform;
using tzgm::test::makeFifo;
using tzgm::test::readBesideFifo;

namespace {

// Checks readFile against real files, folders, devices and a FIFO made in a temporary folder. Each
// call passes a least size and the shared upper limit, and the result carries either the data or
// an error with a message that names the path. The table test covers sizes and file kinds; the
// FIFO and the unreadable file have tests of their own because they need special preparation.
constexpr qint64 kLimit = 4096;

// Creates the file or overwrites it, so two cases can share the name "empty". Returns the path so
// that a table entry can make its file in place.
QString writeFile(const QTemporaryDir& dir, const char* name, qint64 size) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Bytes count up in steps of 7 and wrap at 256 (byte 37 is 259, stored as 3), so a read
        // that is shifted or has a gap does not compare equal by chance, as it would with equal
        // bytes.
        bytes[i] = static_cast<char>(i * 7);
    }
    file.write(bytes);
    return path;
}

TEST(FileReaderTest, ReadsOnlyARegularFileOfTheAcceptedSize) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QString path;
        qint64 minimum;
        FileReadError error;
        const char* reason;
    };
    // The files are created while this table is built. Both ends of the range are inclusive: 4096
    // bytes pass and 4097 do not, and an empty file passes with a minimum of 0 but not of 1.
    const Case cases[] = {
        {"empty file", writeFile(dir, "empty", 0), 0, FileReadError::None, ""},
        {"empty file with a minimum", writeFile(dir, "empty", 0), 1, FileReadError::TooShort,
         "is too short (0 bytes, at least 1 expected)"},
        {"at the limit", writeFile(dir, "limit", kLimit), 1, FileReadError::None, ""},
        {"one byte above the limit", writeFile(dir, "above", kLimit + 1), 1,
         FileReadError::TooLarge, "is too large (4097 bytes, at most 4096 accepted)"},
        {"missing", dir.filePath("absent"), 0, FileReadError::Missing, "does not exist"},
        {"in a missing folder", dir.filePath("absent/file"), 0, FileReadError::Missing,
         "does not exist"},
        {"a file taken for a folder", writeFile(dir, "plain", 1) + "/file", 0,
         FileReadError::Missing, "does not exist"},
        {"folder", dir.path(), 0, FileReadError::NotRegularFile, "is a folder"},
        {"null device", "/dev/null", 0, FileReadError::NotRegularFile, "is a device"},
        {"zero device", "/dev/zero", 0, FileReadError::NotRegularFile, "is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileReadResult result = readFile(c.path, c.minimum, kLimit);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.ok(), c.error == FileReadError::None);
        if (result.ok()) {
            // Reads the file again through QFile, so the expected data is what is on disk and not
            // what writeFile meant to write.
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(result.data, file.readAll());
            EXPECT_TRUE(result.message.isEmpty());
        } else {
            // A refused file gives no data at all, not even the part that would fit under the
            // limit.
            EXPECT_TRUE(result.data.isEmpty());
            EXPECT_TRUE(result.message.contains('"' + c.path + '"'))
                << result.message.toStdString();
            EXPECT_TRUE(result.message.contains(c.reason)) << result.message.toStdString();
        }
    }
}

// A FIFO without a writer would block an ordinary open for ever; the reader must refuse it
// without waiting. Should it block, the FIFO is opened for writing to set it free, so the
// test fails instead of hanging.
TEST(FileReaderTest, AFifoIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_TRUE(makeFifo(fifo));

    // Filled in by readBesideFifo and checked first: if the reader had to be set free, the result
    // below says nothing about a prompt refusal.
    bool ended = false;
    const FileReadResult result = readBesideFifo(
        fifo, [&] { return readFile(fifo, 0, kLimit); }, ended);
    ASSERT_TRUE(ended) << "readFile waited on the FIFO";
    EXPECT_EQ(result.error, FileReadError::NotRegularFile);
    EXPECT_TRUE(result.message.contains("is a pipe")) << result.message.toStdString();
}

TEST(FileReaderTest, AFileWithoutReadPermissionIsUnreadable) {
    // The permission bits do not stop root from reading, so the refusal could not be seen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    QTemporaryDir dir;
    const QString path = writeFile(dir, "locked", 10);
    // Leaves the owner only the right to write. The temporary folder can still be removed, since
    // deleting a file needs rights on its folder, not on the file.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    const FileReadResult result = readFile(path, 0, kLimit);
    EXPECT_EQ(result.error, FileReadError::Unreadable);
    EXPECT_TRUE(result.message.contains(path));
}

} // namespace
