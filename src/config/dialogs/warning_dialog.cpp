/*
 * Builds a fixed-size modal form on the stack, fills it with two labels and two buttons, and
 * returns the result it was closed with. The child widgets belong to the form and go with it on
 * return.
 */
#include "config/dialogs/warning_dialog.h"

#include "config/dialogs/form_controls.h"
#include "uikit/theme/theme.h"

namespace tzgm::config {

int ShowWarning(const QString& title, const QString& text, QWidget* owner) {
    FormDialog form(owner, QSize(430, 232));
    form.setObjectName(QStringLiteral("FrmDialog"));
    auto* labelTitle = new QLabel(title, &form);
    labelTitle->setObjectName(QStringLiteral("LabelTitle"));
    labelTitle->setFont(uikit::theme::FormFont(QStringLiteral("Tahoma"), 21, true));
    // A copy of the label's palette with one colour replaced, so its other colours stay as they
    // were.
    QPalette warning = labelTitle->palette();
    warning.setColor(QPalette::WindowText, uikit::theme::Warning());
    labelTitle->setPalette(warning);
    labelTitle->setGeometry(33, 30, 358, 33);
    auto* labelText = new QLabel(text, &form);
    labelText->setObjectName(QStringLiteral("LabelText"));
    labelText->setFont(uikit::theme::FormFont(QStringLiteral("Tahoma"), 16));
    // Wrapping lets a longer text run over several lines inside the 308 x 82 area.
    labelText->setWordWrap(true);
    labelText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelText->setGeometry(95, 80, 308, 82);
    (new StateButton(QStringLiteral("BtnOK"), QStringLiteral("OK"), &form, kModalResultOK))
        ->setGeometry(139, 170, 90, 30);
    (new StateButton(QStringLiteral("BSBTNCANCEL"), QStringLiteral("Cancel"), &form,
                     kModalResultCancel))
        ->setGeometry(235, 170, 90, 30);
    return form.exec();
}

} // namespace tzgm::config
