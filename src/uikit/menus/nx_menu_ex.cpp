/*
 * Keeps a tree of menu entries, shows its levels as popup windows and delivers clicks to handlers.
 * The menu owns the root level, a level owns its entries and an entry owns the level below it, so
 * freeing a level frees its whole branch. ShowMainMenu closes what is open and calls Popup, which
 * has BuildPopup fill and size the window, then places it, records it as open and shows it. The
 * levels share the selected id and the list of open levels through their pointer to the menu. A
 * click ends in QueueClick, which closes the levels and runs DoClick from the event loop.
 */
#include "uikit/menus/nx_menu_ex.h"

#include "core/records/range_error.h"
#include "uikit/functions/function_manager.h"
#include "uikit/functions/item_names.h"
#include "uikit/language/translate.h"
#include "uikit/menus/menu_box.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/theme/theme.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <string>

namespace tzgm::uikit {

namespace {

constexpr int kBuiltInRowHeight = 40;
// The floor applies only to a height taken from the root's parameters: a root ItemHeight of 12
// gives rows of 20, while a level's own ItemHeight of 12 stays 12.
constexpr int kMinimumRootRowHeight = 20;
constexpr int kFirstWidth = 100;
constexpr int kHeightSlack = 5;
constexpr int kWidthSlack = 100;
constexpr int kRightEdgeDrop = 20;

// The centre of the rectangle decides, so a target lying across two screens belongs to the one
// that holds its middle. The window's own screen is asked only when that point is on no screen.
QScreen* ScreenOf(QWidget* Window, const QRect& GlobalRect) {
    if (QScreen* s = QGuiApplication::screenAt(GlobalRect.center())) {
        return s;
    }
    if (Window && Window->screen()) {
        return Window->screen();
    }
    return QGuiApplication::primaryScreen();
}

QRect AvailableArea(QWidget* Window, const QRect& GlobalRect) {
    QScreen* s = ScreenOf(Window, GlobalRect);
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Whether Level or a level below it has an entry with that id.
bool HoldsItemID(const TnxMenuItemsEx& Level, std::int64_t ID) {
    // Ids are compared as 64-bit values, so an ID outside the unsigned 32-bit range, such as -1,
    // matches no entry.
    for (int i = 0; i < Level.Count(); ++i) {
        const TnxMenuItemEx* entry = Level.Items(i);
        if (static_cast<std::int64_t>(entry->ItemID()) == ID ||
            (entry->HasSubItems() && HoldsItemID(*entry->SubItems(), ID))) {
            return true;
        }
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------- entries

TnxMenuItemEx::TnxMenuItemEx(TnxMenuItemsEx* Owner) : FOwner(Owner) {}

// Defined here, where TnxMenuItemsEx is a complete type, because the unique_ptr to the sub-level
// has to delete it.
TnxMenuItemEx::~TnxMenuItemEx() = default;

// InsertNamed gives each entry a sub-level object, so the count tells whether there is a level to
// open, not the pointer.
bool TnxMenuItemEx::HasSubItems() const {
    return FSubItems && FSubItems->Count() > 0;
}

TnxMenuEx* TnxMenuItemEx::GetRootMenu() const {
    return FOwner ? FOwner->RootMenu() : nullptr;
}

QString TnxMenuItemEx::GetDisplayName() const {
    return FName.isEmpty() ? QStringLiteral("TnxMenuItemEx") : FName;
}

void TnxMenuItemEx::DoClick() {
    TnxMenuEx* root = GetRootMenu();
    QByteArray buffer;
    if (root && root->FunctionManager && root->FunctionItemIndex >= 0) {
        // An index outside the manager's items gives no block, like a missing manager.
        if (const TnxFunctionItem* item =
                root->FunctionManager->Items().ItemOrNull(root->FunctionItemIndex)) {
            buffer = item->Buffer();
        }
    }
    // An empty buffer reaches the handler as a null pointer with size 0. A size beyond the 32-bit
    // signed range is capped, not wrapped to a negative number.
    const void* data = buffer.isEmpty() ? nullptr : buffer.constData();
    const auto size = static_cast<std::int32_t>(
        std::min<qsizetype>(buffer.size(), std::numeric_limits<std::int32_t>::max()));
    // Everything the handler gets is a copy held here: the handler may free this entry, its
    // level or the whole menu (the macro entries are rebuilt from a click).
    if (OnClick) {
        const TnxMenuItemExEvent handler = OnClick;
        // Nothing after this call may use this entry or root, since the handler may have freed
        // both.
        handler(this, data, size);
    } else if (root && root->OnItemsClick) {
        const TnxMenuItemsExEvent handler = root->OnItemsClick;
        const QString name = FName;
        const std::uint32_t id = FItemID;
        handler(this, name, id, data, size);
    }
}

// ----------------------------------------------------------------------------------- levels

TnxMenuItemsEx::TnxMenuItemsEx(TnxMenuEx* RootMenu, TnxMenuItemEx* OwnerItem)
    : FItemDefaultFont(theme::UiFont(15)), FItemDefaultFontFill(theme::Text()), FRootMenu(RootMenu),
      FOwnerItem(OwnerItem) {}

TnxMenuItemsEx::~TnxMenuItemsEx() {
    // Sub-levels go first with their entries; then this level's window.
    FItems.clear();
    DestroyPopup();
}

void TnxMenuItemsEx::DestroyPopup() {
    // Takes the level off the menu's open list first, so the list never keeps a pointer to a freed
    // level.
    if (FRootMenu) {
        FRootMenu->LevelClosed(this);
    }
    // FnxPopup is a QPointer: a window already destroyed along with its parent widget reads as
    // null here and is skipped.
    if (FnxPopup) {
        TnxMenuPopup* popup = FnxPopup.data();
        FnxPopup.clear();
        // Detach must come before hide: hideEvent looks up the menu through the level, and once
        // unbound it no longer calls back into a level that is being destroyed. The deletion is
        // deferred because one of the window's own event handlers may still be running.
        popup->Detach();
        popup->hide();
        popup->deleteLater();
    }
}

TnxMenuItemEx* TnxMenuItemsEx::InsertNamed(int Index) {
    QStringList names;
    for (const auto& item : FItems) {
        names << item->FName;
    }
    // The number comes from the names in this level, not from the position, so an entry inserted
    // at the front does not renumber the others.
    const std::int32_t n = LowestFreeItemNumber(names);
    std::uint32_t id = static_cast<std::uint32_t>(n);
    if (FOwnerItem) {
        // The second entry under the entry with id 3 gets 3 x 100 + 2 = 302, and the first one
        // under that gets 30201. The sum is made in 64 bits so that an overflow can be seen: under
        // 42949672, N = 95 gives 4294967295 and still fits, while N = 96 throws. The throw comes
        // before the list is touched.
        const std::uint64_t wide =
            static_cast<std::uint64_t>(FOwnerItem->ItemID()) * 100u + static_cast<std::uint64_t>(n);
        if (wide > std::numeric_limits<std::uint32_t>::max()) {
            throw RangeError("menu item id " + std::to_string(FOwnerItem->ItemID()) + " x 100 + " +
                             std::to_string(n) + " does not fit in 32 bits");
        }
        id = static_cast<std::uint32_t>(wide);
    }
    std::unique_ptr<TnxMenuItemEx> item(new TnxMenuItemEx(this));
    item->FName = QStringLiteral("Item%1").arg(n);
    item->FItemID = id;
    // The new sub-level starts without entries, so creation stops one level down, and SubItems()
    // can be used at once to add to it.
    item->FSubItems.reset(new TnxMenuItemsEx(FRootMenu, item.get()));
    const int at = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + at, std::move(item));
    return FItems[static_cast<std::size_t>(at)].get();
}

TnxMenuItemEx* TnxMenuItemsEx::Add() {
    return InsertNamed(Count());
}

TnxMenuItemEx* TnxMenuItemsEx::Add(const QString& Caption) {
    TnxMenuItemEx* item = Add();
    item->Caption = Caption;
    return item;
}

// Index may equal Count(), which appends.
TnxMenuItemEx* TnxMenuItemsEx::Insert(int Index) {
    if (Index < 0 || Index > Count()) {
        throw RangeError("menu item position " + std::to_string(Index) + " is outside 0.." +
                         std::to_string(Count()));
    }
    return InsertNamed(Index);
}

TnxMenuItemEx* TnxMenuItemsEx::Items(int Index) const {
    if (Index < 0 || Index >= Count()) {
        throw RangeError("menu item index " + std::to_string(Index) + " is outside 0.." +
                         std::to_string(Count() - 1));
    }
    return FItems[static_cast<std::size_t>(Index)].get();
}

void TnxMenuItemsEx::Delete(int Index) {
    // Items() throws for a bad index before anything changes. The branch is closed while its entry
    // still exists; the erase then frees the entry with all levels below it.
    Items(Index)->FSubItems->CloseAll();
    FItems.erase(FItems.begin() + Index);
    // A remembered row that no longer exists is no row.
    if (FItemIndex >= Count()) {
        FItemIndex = -1;
    }
}

// Closes and frees the levels below but leaves this level's own window as it is; its rows are
// brought in line with the entries by the next BuildPopup.
void TnxMenuItemsEx::Clear() {
    for (const auto& item : FItems) {
        item->FSubItems->CloseAll();
    }
    FItems.clear();
    FItemIndex = -1;
}

void TnxMenuItemsEx::SetItemIndex(std::int32_t Value) {
    FItemIndex = (Value < 0 || Value >= Count()) ? -1 : Value;
}

void TnxMenuItemsEx::SetItemCheckedState(std::int32_t AItemIndex, bool AState) {
    if (AItemIndex >= 0 && AItemIndex < Count()) {
        FItems[static_cast<std::size_t>(AItemIndex)]->Checked = AState;
    }
}

// The maximum only grows: after 150.7 the window is 150 wide, and a later 120 does nothing.
// BuildPopup sets its width without looking at this value.
void TnxMenuItemsEx::ItemSetMaxSize(double AWidth) {
    if (AWidth > FItemMaxWidth) {
        FItemMaxWidth = AWidth;
        if (FnxPopup) {
            FnxPopup->resize(static_cast<int>(AWidth), FnxPopup->height());
        }
    }
}

TnxMenuBox* TnxMenuItemsEx::MenuBox() const {
    return FnxPopup ? FnxPopup->MenuBox() : nullptr;
}

bool TnxMenuItemsEx::IsOpen() const {
    return FnxPopup && FnxPopup->isVisible();
}

// Works from the innermost level outwards. close() hides the window without deleting it, as
// WA_DeleteOnClose is not set, so the next BuildPopup can reuse it and its rows. The hide event
// reports the level as closed too; removing it twice does no harm.
void TnxMenuItemsEx::CloseAll() {
    for (const auto& item : FItems) {
        if (item->HasSubItems()) {
            item->FSubItems->CloseAll();
        }
    }
    if (FnxPopup && FnxPopup->isVisible()) {
        FnxPopup->close();
    }
    if (FRootMenu) {
        FRootMenu->LevelClosed(this);
    }
}

// Keep shields only that one level: levels below it are still reset, and a null Keep resets them
// all.
void TnxMenuItemsEx::ResetItemIndex(const TnxMenuItemsEx* Keep) {
    for (const auto& item : FItems) {
        if (item->HasSubItems()) {
            item->FSubItems->ResetItemIndex(Keep);
        }
    }
    if (this != Keep) {
        FItemIndex = -1;
    }
}

// Creates the window on first use and refreshes it afterwards, without showing or moving it; Popup
// does that. The rectangle serves only to find the screen whose free area limits the height.
void TnxMenuItemsEx::BuildPopup(QWidget* TargetWindow, const QRect& TargetGlobalRect) {
    const TnxMenuEx* root = FRootMenu;
    const std::int32_t remembered = FItemIndex;
    const bool custom = root->UseCustomMenuParams;
    const TMenuParams& rootParams = root->Parameters();

    // 1. Row height and cursor.
    int rowHeight = kBuiltInRowHeight;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    if (custom && UseParentParameter) {
        rowHeight = std::max(rootParams.ItemHeight, kMinimumRootRowHeight);
        cursor = rootParams.ItemCursor;
    } else if (custom) {
        rowHeight = FParameters.ItemHeight;
        cursor = FParameters.ItemCursor;
    }

    // 2./3. The window, its list and one row per entry.
    const bool first = !FnxPopup;
    if (first) {
        // The parent is chosen once, when the window is created; later builds keep it even if the
        // menu is shown at another target.
        QWidget* parent = FRootMenu->FPopupParent
                              ? FRootMenu->FPopupParent.data()
                              : (TargetWindow ? TargetWindow->window() : nullptr);
        FnxPopup = new TnxMenuPopup(this, parent);
        // The starting height is 0 because step 5 may take the current height as a lower bound.
        // The width of 100 remains if no caption is long enough to be measured.
        FnxPopup->resize(kFirstWidth, 0);
    }
    TnxMenuBox* box = FnxPopup->MenuBox();
    box->SetMenuItems(this);
    auto fillRow = [&](TnxMenuBoxItem* row, const TnxMenuItemEx& entry) {
        row->Text = Translate(entry.Caption);
        row->ItemID = entry.ItemID();
        row->SetIsExtender(entry.HasSubItems());
        row->SetHoldsSelection(entry.HasSubItems() &&
                               HoldsItemID(*entry.SubItems(), root->SelectedMenuID()));
        row->Visible = true;
        row->SetIsChecked(entry.Checked);
    };
    while (box->Count() > Count()) {
        box->RemoveRow(box->Count() - 1);
    }
    // Rows match entries by position: with 2 rows and 5 entries, rows are added for entries 2, 3
    // and 4. Height and cursor are set only when a row is added; rows that are kept get just their
    // text, flags and font refreshed below.
    while (box->Count() < Count()) {
        const TnxMenuItemEx& entry = *FItems[static_cast<std::size_t>(box->Count())];
        TnxMenuBoxItem* row = box->AddRow();
        row->Height = entry.ItemHeight != 0 ? entry.ItemHeight : rowHeight;
        row->Cursor = cursor;
    }
    int selectRow = -1;
    double total = 0;
    for (int i = 0; i < Count(); ++i) {
        const TnxMenuItemEx& entry = *FItems[static_cast<std::size_t>(i)];
        TnxMenuBoxItem* row = box->ItemByIndex(i);
        fillRow(row, entry);
        // The row font: the root's with custom parameters, the built-in one otherwise.
        row->Font = custom ? rootParams.ItemFont : FItemDefaultFont;
        row->FontFill = custom ? rootParams.ItemFontFill : FItemDefaultFontFill;
        total += row->Height;
        // The entry with the selected id becomes the chosen row here, while an entry with that id
        // somewhere below it is marked through SetHoldsSelection. If ids repeat, the last match
        // wins.
        if (root->SelectedMenuID() == static_cast<std::int64_t>(entry.ItemID())) {
            selectRow = i;
        }
    }
    for (int i = 0; i < Count(); ++i) {
        box->ItemByIndex(i)->SetIsSelected(false);
    }
    for (int i = 0; i < Count(); ++i) {
        if (FItems[static_cast<std::size_t>(i)]->IsSelected) {
            box->ItemByIndex(i)->SetIsSelected(true);
        }
    }
    // 4. The row of the selected menu id, else the remembered row (nothing past the end).
    box->SetItemIndex(selectRow >= 0 ? selectRow : (remembered < Count() ? remembered : -1));
    FItemIndex = box->ItemIndex();

    const TMenuParams& look = (custom && UseParentParameter) ? rootParams : FParameters;
    box->SetContentMargins(custom ? look.BGMargins : QMargins());
    const QRect area = AvailableArea(TargetWindow, TargetGlobalRect);

    // 5. Height.
    int height = FnxPopup->height();
    // Three rows of 40 give 120 + 5 = 125, and custom margins of 4 above and below make it 133. A
    // CustomHeight other than 0 replaces the sum.
    if (UseParentParameter) {
        int sum = static_cast<int>(total) + kHeightSlack;
        if (custom) {
            sum += rootParams.BGMargins.top() + rootParams.BGMargins.bottom();
        }
        height =
            rootParams.CustomHeight != 0 ? rootParams.CustomHeight : std::min(sum, area.height());
    } else {
        const int sum = static_cast<int>(total) + kHeightSlack + FParameters.BGMargins.top() +
                        FParameters.BGMargins.bottom();
        // The current height counts as a minimum here, so a level of this kind does not get lower
        // when it loses rows unless CustomHeight sets the height.
        height = std::max(height, sum);
        if (FParameters.CustomHeight != 0) {
            height = FParameters.CustomHeight;
        }
        height = std::min(height, area.height());
    }

    // 6./7. Width from the widest caption, only while the level is closed.
    int width = FnxPopup->width();
    if (!FnxPopup->isVisible()) {
        // The widest caption is picked by its number of characters, not by measured pixels. Of
        // "Open", "Save as" and "X" the second is measured; captions under two characters are
        // passed over, and the first of equal lengths is kept.
        int widest = -1;
        for (int i = 0; i < box->Count(); ++i) {
            const int length = static_cast<int>(box->ItemByIndex(i)->Text.size());
            if (length >= 2 && (widest < 0 || length > box->ItemByIndex(widest)->Text.size())) {
                widest = i;
            }
        }
        if (widest >= 0) {
            // A temporary row, not part of the list, measures the text. A caption 80 wide gives 80
            // + 100 = 180, and custom side margins of 5 each make it 190.
            TnxMenuBoxItem probe(box);
            probe.Text = box->ItemByIndex(widest)->Text;
            if (UseParentParameter) {
                probe.Font = custom ? rootParams.ItemFont : FItemDefaultFont;
                int w = static_cast<int>(probe.TextWidth(probe.Text)) + kWidthSlack;
                if (custom) {
                    w += rootParams.BGMargins.left() + rootParams.BGMargins.right();
                }
                width = rootParams.CustomWidth != 0 ? rootParams.CustomWidth : w;
            } else {
                probe.Font = FParameters.ItemFont;
                const int margins = FParameters.BGMargins.left() + FParameters.BGMargins.right();
                // Without ItemAutoSize the caption does not matter: an ItemWidth of 200 with side
                // margins of 5 each gives 210. CustomWidth, when not 0, overrides either result.
                width = FParameters.ItemAutoSize
                            ? static_cast<int>(probe.TextWidth(probe.Text)) + kWidthSlack + margins
                            : FParameters.ItemWidth + margins;
                if (FParameters.CustomWidth != 0) {
                    width = FParameters.CustomWidth;
                }
            }
        }
    }
    // Keeps at least one pixel each way; an ItemWidth of 0 without auto size or margins would
    // otherwise give a width of 0.
    FnxPopup->resize(std::max(width, 1), std::max(height, 1));
    box->setGeometry(FnxPopup->rect());
    box->LayoutRows();
}

void TnxMenuItemsEx::Popup(QWidget* Target, TvgPlacement Placement) {
    QRect rect;
    if (Target) {
        // Without a target the rectangle stays empty, which also rules out the keyboard case in
        // the other overload.
        rect = QRect(Target->mapToGlobal(QPoint(0, 0)), Target->size());
    }
    Popup(Target, rect, Placement);
}

void TnxMenuItemsEx::Popup(QWidget* TargetWindow, const QRect& TargetGlobalRect,
                           TvgPlacement Placement) {
    // Has to run first: it creates the window on first use and gives it the size that the
    // placement below depends on.
    BuildPopup(TargetWindow, TargetGlobalRect);
    TnxMenuPopup* popup = FnxPopup.data();
    const QSize size = popup->size();
    // A menu meant to open at the pointer but asked for while the pointer is off its target
    // was opened from the keyboard: it opens beside the target, as a sub-level opens beside
    // its row, and the keys start on its chosen row.
    const bool byKeys = Placement == TvgPlacement::Mouse && !TargetGlobalRect.isEmpty() &&
                        !TargetGlobalRect.contains(QCursor::pos());
    if (byKeys) {
        Placement = TvgPlacement::Right;
    }
    QPoint at;
    switch (Placement) {
    case TvgPlacement::Mouse:
        at = QCursor::pos();
        break;
    // A row at x 100, y 300 and 180 wide, with a content top of 4, puts its level at (280, 296).
    case TvgPlacement::Right:
        // The first row lines up with the target row.
        at = QPoint(TargetGlobalRect.x() + TargetGlobalRect.width(),
                    TargetGlobalRect.y() - static_cast<int>(popup->MenuBox()->ContentTop()));
        break;
    case TvgPlacement::Bottom:
        at = QPoint(TargetGlobalRect.x(), TargetGlobalRect.y() + TargetGlobalRect.height());
        break;
    }
    const QRect area = AvailableArea(TargetWindow, TargetGlobalRect);
    // A level that would reach the screen's right edge moves left by the target's width and
    // down a little, so it does not cover the row it came from.
    if (TargetGlobalRect.x() + TargetGlobalRect.width() + size.width() >= area.x() + area.width()) {
        // On a 1920-wide area, a target at x 1700 and 180 wide with a level 200 wide reaches 2080.
        // A level placed to the right then moves from x 1880 to 1700.
        at += QPoint(-TargetGlobalRect.width(), kRightEdgeDrop);
    }
    // Every level stays inside the available area of its target's screen, whatever the
    // screen's origin.
    at.setX(
        std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    // bottom() is the last line inside the area, hence the + 1. For a level taller than the area
    // the upper limit would fall below the lower one, which std::clamp does not allow; std::max
    // prevents that and pins the level to the top.
    at.setY(
        std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    popup->move(at);
    // Recorded before show(), so that events arriving as the window appears already find the level
    // among the open ones.
    FRootMenu->LevelOpened(this);
    popup->show();
    popup->raise();
    if (byKeys) {
        // The same starting row that the Down key picks when no row is hovered.
        popup->MenuBox()->SetHoverIndex(popup->MenuBox()->KeyStartIndex(false));
    }
}

// ------------------------------------------------------------------------------------- menu

TnxMenuEx::TnxMenuEx(QObject* Owner) : QObject(Owner), FItems(new TnxMenuItemsEx(this, nullptr)) {
    FParameters.ItemFont = theme::UiFont(13);
}

TnxMenuEx::~TnxMenuEx() {
    FOpenLevels.clear();
    // Freed by hand while the other members still exist: each level's destructor calls
    // LevelClosed, which uses FOpenLevels, and that member is declared after FItems and so would
    // be destroyed before it.
    FItems.reset();
}

void TnxMenuEx::ShowMainMenu(std::int64_t SelectedMenuID, QWidget* PlacementTarget,
                             TvgPlacement Placement) {
    // Must be stored before the level is built, because BuildPopup reads it to choose and mark
    // rows. The overload without an id keeps the last one.
    FSelectedMenuID = SelectedMenuID;
    ShowMainMenu(PlacementTarget, Placement);
}

void TnxMenuEx::ShowMainMenu(QWidget* PlacementTarget, TvgPlacement Placement) {
    FPopupParent = PlacementTarget ? PlacementTarget->window() : nullptr;
    // BuildPopup works out the width only while the level is hidden, so closing first lets a menu
    // that is already open be measured again.
    FItems->CloseAll();
    FItems->Popup(PlacementTarget, Placement);
}

QList<TnxMenuItemsEx*> TnxMenuEx::OpenLevels() const {
    // The caller gets its own list, which does not change when levels open or close while it is
    // being walked.
    return FOpenLevels;
}

void TnxMenuEx::LevelOpened(TnxMenuItemsEx* Level) {
    // Removing first keeps a level from being listed twice and moves a reopened one to the end,
    // where the key handling looks for the innermost level.
    FOpenLevels.removeAll(Level);
    FOpenLevels.append(Level);
}

void TnxMenuEx::LevelClosed(TnxMenuItemsEx* Level) {
    // Does nothing for a level that is not listed, which happens because closing, hiding and
    // destroying a level all report here.
    FOpenLevels.removeAll(Level);
}

void TnxMenuEx::QueueClick(TnxMenuItemEx* Entry) {
    FItems->CloseAll();
    // The entry may be freed before the event loop gets to the call; the QPointer is then null and
    // the click is dropped. With this as the context object, Qt also discards the call if the menu
    // itself is destroyed first.
    QPointer<TnxMenuItemEx> entry(Entry);
    QMetaObject::invokeMethod(
        this,
        [entry] {
            if (entry) {
                entry->DoClick();
            }
        },
        Qt::QueuedConnection);
}

} // namespace tzgm::uikit
