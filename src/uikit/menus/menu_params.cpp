/*
 * Starts a menu parameter set with black for each of its fill colours and theme::UiFont(13) for
 * the row font.
 */
#include "uikit/menus/menu_params.h"

#include "uikit/theme/theme.h"

namespace tzgm::uikit {

TMenuParams::TMenuParams()
    : BGFill(Qt::black), ItemNormalFill(Qt::black), ItemOverFill(Qt::black),
      ItemDownFill(Qt::black), ItemCheckFill(Qt::black), ItemExtenderFill(Qt::black),
      ItemFontFill(Qt::black), ItemFont(theme::UiFont(13)) {}

} // namespace tzgm::uikit
