#pragma once
// The pages' three drawn menus: the button-function menu an assignment button opens, the
// memory-slot menu of the hidden mode buttons and the options menu, each filled from the pages'
// menu tree as it opens and handing the chosen id to the pages.
#include "config/pages/page_menus.h"

#include <QtGlobal>

class QObject;
class QWidget;

namespace tzgm::uikit {
class TnxMenuEx;
}

namespace tzgm::config {

class ConfigPages;

// Fills a drawn menu from the pages' menu tree; the ids come out the same by construction.
void FillMenuEx(uikit::TnxMenuEx& Menu, const PageMenu& Tree);
// The button-function menu's own look, apart from the kit's: a dark, nearly opaque box with
// the CJK face and wider rows; its highlights and check come from the suite's palette.
void UseAssignmentMenuLook(uikit::TnxMenuEx& Menu);

class DrawnMenus {
public:
    // The menus are children of Owner.
    DrawnMenus(ConfigPages& Pages, QObject* Owner);

    uikit::TnxMenuEx* FunctionMenu() const { return FFunctionMenu; }
    uikit::TnxMenuEx* MemorySlotMenu() const { return FMemoryMenu; }
    uikit::TnxMenuEx* OptionsMenu() const { return FOptionsMenu; }

    // The three menus as they would open now (the function menu with the current macros, the
    // options menu with its checks).
    void Fill();
    // Opens a menu at the mouse beside the button that asked for it, with Selected marked.
    void OpenFunctionMenu(qint64 Selected, QWidget* Button);
    void OpenMemorySlotMenu(qint64 Selected, QWidget* Button);

private:
    ConfigPages& FPages;
    uikit::TnxMenuEx* FFunctionMenu = nullptr;
    uikit::TnxMenuEx* FMemoryMenu = nullptr;
    uikit::TnxMenuEx* FOptionsMenu = nullptr;
};

} // namespace tzgm::config
