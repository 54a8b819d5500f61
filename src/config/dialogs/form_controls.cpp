/*
 * Supplies the common frame of the configuration dialogs: a form of fixed size, its close, OK and
 * Cancel buttons, and its labels. Buttons and labels translate their text as they are made, so
 * callers pass the untranslated text.
 */
#include "config/dialogs/form_controls.h"

#include "uikit/dialogs/dialog_template.h"
#include "uikit/language/translate.h"
#include "uikit/theme/theme.h"

namespace tzgm::config {

namespace theme = uikit::theme;

FormDialog::FormDialog(QWidget* owner, QSize clientSize) : uikit::TnxBorderlessDialog(owner) {
    setFixedSize(clientSize);
    setFont(theme::FormFont(QStringLiteral("Tahoma"), 12));
}

void FormDialog::reject() {
    // Calls the virtual done, so what a derived form stops or commits in its own done also happens
    // on Cancel.
    done(kModalResultCancel);
}

void FormDialog::showEvent(QShowEvent* event) {
    uikit::TnxBorderlessDialog::showEvent(event);
    uikit::CentreOn(this, parentWidget());
}

StateButton* FormDialog::AddCloseGlyph(const QString& objectName) {
    // Made without a modal result; the connection to reject is what closes the form.
    auto* close = new StateButton(objectName, QString(), this);
    close->setGlyph(StateButton::Glyph::Close);
    connect(close, &QAbstractButton::clicked, this, &FormDialog::reject);
    return close;
}

void FormDialog::AddCloseOkCancel(const QString& closeName, const QString& okName,
                                  const QString& cancelName) {
    auto* close = AddCloseGlyph(closeName);
    auto* ok = new StateButton(okName, QStringLiteral("OK"), this, kModalResultOK);
    auto* cancel = new StateButton(cancelName, QStringLiteral("Cancel"), this, kModalResultCancel);
    uikit::DialogTemplate::PlaceTitleGlyphs(*this, {close});
    uikit::DialogTemplate::PlaceButtons(*this, {ok, cancel});
    SetDefaultButton(ok);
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
    // Shrinking stops four pixels below the wanted size and never under 8: 15 may go down to 11,
    // while 11 stops at 8 instead of 7.
    label->SetMinimumPixelSize(std::max(8, pixelSize - 4));
    return label;
}

} // namespace tzgm::config
