#include "uikit/skin/cursor_files.h"

#include "core/store/startup_report.h"
#include "platform/storage/file_reader.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace tzgm::uikit {

namespace {

std::optional<CursorPicture> refused(QString* Error, const QString& Reason) {
    if (Error) {
        *Error = Reason;
    }
    return std::nullopt;
}

QCursor CursorOf(const CursorPicture& Picture) {
    return QCursor(QPixmap::fromImage(Picture.Image), Picture.HotSpot.x(), Picture.HotSpot.y());
}

} // namespace

std::optional<CursorPicture> ReadCursorPicture(const QString& Path, QString* Error) {
    // Read through the one file reader: the image reader would open a pipe and wait on it.
    platform::FileReadResult file = platform::readFile(Path, 1, kMaxCursorFileBytes);
    if (!file.ok()) {
        return refused(Error, file.message);
    }
    // The name ends in ".cur"; what counts is the content, told by its first bytes. Naming the
    // format spares the reader asking every image plugin (and loading their libraries).
    const QByteArray& data = file.data;
    QByteArray format;
    if (data.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"))) {
        format = QByteArrayLiteral("png");
    } else if (data.startsWith(QByteArray("\0\0\2\0", 4))) {
        format = QByteArrayLiteral("cur"); // a Windows cursor file
    } else {
        return refused(Error, QStringLiteral("The file \"%1\" holds no cursor picture (neither "
                                             "PNG nor a cursor file).")
                                  .arg(Path));
    }
    QBuffer bytes(&file.data);
    bytes.open(QIODevice::ReadOnly);
    QImageReader reader(&bytes, format);
    // Only the named format: a reader that guesses asks every plugin, loading its libraries.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        return refused(Error, QStringLiteral("The file \"%1\" holds no cursor picture (%2).")
                                  .arg(Path, reader.errorString()));
    }
    bool okX = false;
    bool okY = false;
    int x = image.text(QStringLiteral("HotSpotX")).toInt(&okX);
    int y = image.text(QStringLiteral("HotSpotY")).toInt(&okY);
    if (format == "cur" && data.size() >= 14) {
        // A cursor file keeps the hot spot of its first picture in its directory entry.
        const auto word = [&data](int at) {
            return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1])
                                                              << 8;
        };
        x = word(10);
        y = word(12);
        okX = okY = true;
    }
    if (!okX || x < 0 || x >= image.width()) {
        x = 0;
    }
    if (!okY || y < 0 || y >= image.height()) {
        y = 0;
    }
    return CursorPicture{image, QPoint(x, y)};
}

std::optional<QCursor> LoadCursorFile(const QString& Path, QString* Error) {
    const std::optional<CursorPicture> picture = ReadCursorPicture(Path, Error);
    if (!picture) {
        return std::nullopt;
    }
    return CursorOf(*picture);
}

ProgramCursorFile ReadProgramCursorFile(const QString& Folder, const QString& FileName) {
    const QString path = QDir(Folder).filePath(FileName);
    ProgramCursorFile file;
    QString error;
    file.Picture = ReadCursorPicture(path, &error);
    // Without the file the standard cursor is meant; a file there that cannot be used is not.
    if (!file.Picture && QFileInfo::exists(path)) {
        file.Problem = error;
    }
    return file;
}

QCursor ProgramCursor(const ProgramCursorFile& File, Qt::CursorShape Fallback) {
    if (File.Picture) {
        return CursorOf(*File.Picture);
    }
    if (!File.Problem.isEmpty()) {
        ReportStartupProblem(File.Problem + QStringLiteral(" The standard cursor is used."));
    }
    return QCursor(Fallback);
}

QCursor ProgramCursor(const QString& Folder, const QString& FileName, Qt::CursorShape Fallback) {
    return ProgramCursor(ReadProgramCursorFile(Folder, FileName), Fallback);
}

WindowCursorFiles ReadWindowCursorFiles(const QString& Folder) {
    return {ReadProgramCursorFile(Folder, QStringLiteral("image/hand.cur")),
            ReadProgramCursorFile(Folder, QStringLiteral("image/attack.cur"))};
}

} // namespace tzgm::uikit
