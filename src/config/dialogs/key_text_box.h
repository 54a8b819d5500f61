#pragma once
// The read-only box in which the key dialogs show a recorded key.
#include <QLineEdit>

namespace tzgm::config {

// Takes no focus, so keys typed while the dialog records never edit or select in it.
QLineEdit* KeyTextBox(const QString& objectName, QWidget* parent, const QRect& geometry);

} // namespace tzgm::config
