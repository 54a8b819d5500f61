#pragma once
// Choosing in an open drawn menu as the user would: by the entry's position on each level.
#include "uikit/menus/nx_menu_ex.h"

#include <initializer_list>

namespace tzgm::test {

// Queues the click on the entry at path (a position a level, from the top) of the open menu.
inline void chooseInMenu(uikit::TnxMenuEx& menu, std::initializer_list<int> path) {
    uikit::TnxMenuItemsEx* level = menu.Items();
    uikit::TnxMenuItemEx* entry = nullptr;
    for (int position : path) {
        entry = level->Items(position);
        level = entry->SubItems();
    }
    menu.QueueClick(entry);
}

} // namespace tzgm::test
