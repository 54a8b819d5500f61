#include "config/pages/drawn_menus.h"

#include "config/pages/config_pages.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"
#include "uikit/theme/theme.h"

#include <functional>

namespace tzgm::config {

using uikit::TnxMenuEx;
namespace theme = uikit::theme;

namespace {

// The memory-slot and options menus: the suite's colours in bold Arial.
void useBoldArialLook(TnxMenuEx& menu) {
    menu.UseCustomMenuParams = true;
    uikit::TMenuParams& p = menu.Parameters();
    p.ItemFont = theme::FormFont(QStringLiteral("Arial"), 13, true);
    p.ItemHeight = 25;
    p.BGFill = theme::Panel();
    p.ItemNormalFill = Qt::transparent;
    p.ItemOverFill = theme::HotSurface();
    p.ItemDownFill = theme::PressedSurface();
    p.ItemCheckFill = theme::Accent();
    p.ItemExtenderFill = theme::Text();
    p.ItemFontFill = theme::Text();
}

TnxMenuEx* makeMenu(QObject* owner, const QString& name, void (*look)(TnxMenuEx&),
                    std::function<void(std::uint32_t)> chosen) {
    auto* menu = new TnxMenuEx(owner);
    menu->setObjectName(name);
    look(*menu);
    menu->OnItemsClick = [chosen = std::move(chosen)](uikit::TnxMenuItemEx*, const QString&,
                                                      std::uint32_t id, const void*,
                                                      std::int32_t) { chosen(id); };
    return menu;
}

} // namespace

void FillMenuEx(TnxMenuEx& Menu, const PageMenu& Tree) {
    Menu.Items()->Clear();
    const std::function<void(uikit::TnxMenuItemsEx*, const PageMenu&)> fill =
        [&fill](uikit::TnxMenuItemsEx* level, const PageMenu& entries) {
            for (const PageMenuEntry& entry : entries) {
                uikit::TnxMenuItemEx* item = level->Add(entry.Caption);
                Q_ASSERT(item->ItemID() == entry.ItemID);
                item->Checked = entry.Checked;
                if (!entry.SubItems.empty()) {
                    fill(item->SubItems(), entry.SubItems);
                }
            }
        };
    fill(Menu.Items(), Tree);
}

void UseAssignmentMenuLook(TnxMenuEx& Menu) {
    Menu.UseCustomMenuParams = true;
    uikit::TMenuParams& p = Menu.Parameters();
    p.BGFill = QColor::fromRgba(0xFA1F1F1F);
    p.ItemNormalFill = Qt::transparent;
    // The rows under the pointer and the chosen row, and the check of the current function,
    // take the suite's palette: the form's white hover bar and dark red check vanish against
    // the light text and the dark box.
    p.ItemOverFill = theme::HotSurface();
    p.ItemDownFill = theme::PressedSurface();
    p.ItemCheckFill = theme::Accent();
    p.ItemExtenderFill = QColor::fromRgba(0xFFFFFFFF);
    p.ItemFontFill = QColor::fromRgba(0xFFDEDEDE);
    p.ItemFont = theme::FormFont(QStringLiteral("黑体"), 13);
    p.ItemHeight = 25;
    p.ItemWidth = 150;
}

DrawnMenus::DrawnMenus(ConfigPages& Pages, QObject* Owner) : FPages(Pages) {
    // The handlers reach the pages, not this object, so that a menu the owner still holds
    // never calls into a part already gone.
    FFunctionMenu = makeMenu(Owner, QStringLiteral("nxMenuEx1"), UseAssignmentMenuLook,
                             [&Pages](std::uint32_t id) { Pages.MenuItemClicked(id); });
    FMemoryMenu = makeMenu(Owner, QStringLiteral("nxMenuExMouseMemorySetting"), useBoldArialLook,
                           [&Pages](std::uint32_t id) { Pages.MemorySlotMenuClicked(id); });
    FOptionsMenu = makeMenu(Owner, QStringLiteral("nxMenuExOptions"), useBoldArialLook,
                            [&Pages](std::uint32_t id) { Pages.OptionsMenuClicked(id); });
    Fill();
}

void DrawnMenus::Fill() {
    FillMenuEx(*FFunctionMenu, FPages.FunctionMenu());
    FillMenuEx(*FMemoryMenu, FPages.MemorySlotMenu());
    FillMenuEx(*FOptionsMenu, FPages.OptionsMenu());
}

void DrawnMenus::OpenFunctionMenu(qint64 Selected, QWidget* Button) {
    FillMenuEx(*FFunctionMenu, FPages.FunctionMenu());
    FFunctionMenu->ShowMainMenu(Selected, Button, uikit::TvgPlacement::Mouse);
}

void DrawnMenus::OpenMemorySlotMenu(qint64 Selected, QWidget* Button) {
    FillMenuEx(*FMemoryMenu, FPages.MemorySlotMenu());
    FMemoryMenu->ShowMainMenu(Selected, Button, uikit::TvgPlacement::Mouse);
}

} // namespace tzgm::config
