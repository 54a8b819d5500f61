#pragma once
// TFrmDialog and its launcher ShowMessageDialog: the one modal message of the configuration
// program, a title and a text with "OK" and "Cancel".
#include "uikit/controls/borderless_window.h"

#include <QString>

namespace tzgm::uikit {

class TvgBitmapStateButton;
class TvgImage;
class TvgLabel;

class TFrmDialog : public TnxBorderlessDialog {
    Q_OBJECT
public:
    explicit TFrmDialog(QWidget* Parent = nullptr);

    TvgImage* Image1;
    TvgLabel* LabelTitle;
    TvgImage* vgmgImage2;
    TvgLabel* LabelText;
    TvgBitmapStateButton* BtnOK;
    TvgBitmapStateButton* BSBTNCANCEL;
    TvgBitmapStateButton* BitmapStateButton1;
    TvgBitmapStateButton* BtnClose;

    // Esc, the close glyph and the window manager answer Cancel.
    void reject() override;
};

// Shows ATitle and AText exactly as given (the callers translate them) and returns 1 when
// "OK" closed the dialog, 2 when "Cancel" did. Anchor: the window to centre on; by default
// the active window.
int ShowMessageDialog(const QString& ATitle, const QString& AText, QWidget* Anchor = nullptr);

} // namespace tzgm::uikit
