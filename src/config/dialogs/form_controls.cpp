#include "config/dialogs/form_controls.h"

#include "uikit/language/translate.h"
#include "uikit/theme/theme.h"

namespace tzgm::config {

namespace theme = uikit::theme;

FormDialog::FormDialog(QWidget* owner, QSize clientSize) : uikit::TnxBorderlessDialog(owner) {
    setFixedSize(clientSize);
    setFont(theme::FormFont(QStringLiteral("Tahoma"), 12));
}

void FormDialog::reject() {
    done(kModalResultCancel);
}

void FormDialog::showEvent(QShowEvent* event) {
    uikit::TnxBorderlessDialog::showEvent(event);
    uikit::CentreOn(this, parentWidget());
}

StateButton::StateButton(const QString& objectName, const QString& caption, QWidget* parent,
                         int modalResult)
    : uikit::TvgBitmapStateButton(objectName, uikit::Translate(caption), parent),
      caption_(caption) {
    SetModalResult(modalResult);
    setFont(theme::FormFont(QStringLiteral("Tahoma"), 12, true));
    setCursor(Qt::PointingHandCursor);
}

uikit::TvgLabel* FormLabel(const QString& objectName, const QString& text, QWidget* parent,
                           int pixelSize, bool bold) {
    auto* label = new uikit::TvgLabel(objectName, uikit::Translate(text), parent);
    label->setFont(theme::FormFont(QStringLiteral("Tahoma"), pixelSize, bold));
    label->SetWordWrap(true);
    label->SetMinimumPixelSize(std::max(8, pixelSize - 4));
    return label;
}

} // namespace tzgm::config
