#include "uikit/language/translate.h"

namespace tzgm::uikit {

QString Translate(const QString& Text) { return Text; }

} // namespace tzgm::uikit
