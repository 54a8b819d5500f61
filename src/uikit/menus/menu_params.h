#pragma once
// TMenuParams: one parameter set of a drawn menu (the root's or a level's own).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QString>
#include <Qt>

#include <cstdint>

namespace tzgm::uikit {

class TMenuParams {
public:
    TMenuParams();

    QColor BGFill;
    QImage BGImage;     // drawn over the list when it has more than one pixel
    QMargins BGMargins; // margins of the list inside the popup, added to the popup's size
    QString BGResource; // shows the alternating background when not empty
    QColor ItemNormalFill;
    QColor ItemOverFill;
    QColor ItemDownFill;
    QColor ItemCheckFill;
    QColor ItemExtenderFill;
    QColor ItemFontFill;
    QFont ItemFont;
    std::int32_t ItemHeight = 30;
    std::int32_t ItemWidth = 0;
    bool ItemShowCheck = true;
    bool ItemAutoSize = true;
    Qt::CursorShape ItemCursor = Qt::ArrowCursor;
    QImage ItemCheckImage; // replaces the drawn check mark when it has more than one pixel
    bool MenuShowCheckbox = false;
    bool MenuShowSelectedState = true;
    bool MenuShowSelectedCheckMark = true;
    std::int32_t CustomWidth = 0;
    std::int32_t CustomHeight = 0;
};

// A picture counts only when it has more than one pixel.
inline bool HasPicture(const QImage& image) {
    return static_cast<qint64>(image.width()) * image.height() > 1;
}

} // namespace tzgm::uikit
