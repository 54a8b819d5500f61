/*
 * Finds a mouse button's display name by searching the fixed name table in order.
 */
#include "core/input/nx_hook_items.h"

namespace tzgm {

QString GetMouseButtonString(TMouseButtons button) {
    for (const auto& row : MouseButtonStrings) {
        if (row.MouseButton == button) {
            return QString::fromLatin1(row.ButtonDescription);
        }
    }
    return {};
}

} // namespace tzgm
