#include "uikit/skin/cursor_files.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

namespace tzgm::uikit {

std::optional<QCursor> LoadCursorFile(const QString& Path) {
    QImageReader reader(Path);
    // The name ends in ".cur"; what counts is the content.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    bool okX = false;
    bool okY = false;
    int x = image.text(QStringLiteral("HotSpotX")).toInt(&okX);
    int y = image.text(QStringLiteral("HotSpotY")).toInt(&okY);
    if (!okX || x < 0 || x >= image.width()) {
        x = 0;
    }
    if (!okY || y < 0 || y >= image.height()) {
        y = 0;
    }
    return QCursor(QPixmap::fromImage(image), x, y);
}

QCursor ProgramCursor(const QString& Folder, const QString& FileName, Qt::CursorShape Fallback) {
    if (auto cursor = LoadCursorFile(QDir(Folder).filePath(FileName))) {
        return *cursor;
    }
    return QCursor(Fallback);
}

} // namespace tzgm::uikit
