/*
 * Builds a display box for key text: the user can neither type in it nor focus it, the dialog
 * changes it through setText, and the parent widget deletes it as its child.
 */
#include "config/dialogs/key_text_box.h"

#include "uikit/theme/theme.h"

namespace tzgm::config {

QLineEdit* KeyTextBox(const QString& objectName, QWidget* parent, const QRect& geometry) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    box->setGeometry(geometry);
    box->setFont(uikit::theme::FormFont(QStringLiteral("Tahoma"), 14, true));
    box->setStyleSheet(QStringLiteral("QLineEdit { background: #0E1014; color: #E6E8EC; "
                                      "border: 1px solid #2A2E37; border-radius: 6px; }"));
    return box;
}

} // namespace tzgm::config
