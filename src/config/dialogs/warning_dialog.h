#pragma once
// The program's warning: a title and a text with "OK" and "Cancel", drawn in the suite's look;
// 1 for OK, 2 for Cancel. The texts come translated from the caller.
#include <QString>

class QWidget;

namespace tzgm::config {

int ShowWarning(const QString& title, const QString& text, QWidget* owner = nullptr);

} // namespace tzgm::config
