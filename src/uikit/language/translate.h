#pragma once
// The process-wide translate function: every text the screens show passes through it with
// the current language table.
#include <QString>

namespace tzgm::uikit {

// The current table's translation of Text, or Text itself when there is none.
QString Translate(const QString& Text);

} // namespace tzgm::uikit
