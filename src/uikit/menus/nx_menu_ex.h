#pragma once
// TnxMenuEx: a tree of menu entries shown as a cascade of drawn popup levels. Each level is a
// TnxMenuItemsEx of TnxMenuItemEx entries; an entry with sub-entries opens the next level.
// Every entry carries an ItemID built from its position: N on the top level, the parent's
// ItemID x 100 + N below it, N being the number in the entry's name "ItemN".
#include "uikit/functions/function_manager.h"
#include "uikit/menus/menu_params.h"
#include "uikit/menus/menu_popup.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace tzgm::uikit {

class TnxFunctionManager;
class TnxMenuBox;
class TnxMenuEx;
class TnxMenuItemEx;
class TnxMenuItemsEx;
class TnxMenuPopup;

// Where a level opens relative to its target: at the pointer, beside the target (right) or
// below it. At the pointer means on the target: with the pointer elsewhere (the menu was
// opened from the keyboard) the level opens beside the target instead.
enum class TvgPlacement { Mouse, Right, Bottom };

// (Sender, AMenuItemName, AMenuItemID, ABufferPointer, ASize). Sender is the clicked entry; it
// is alive when the handler starts, but the handler may clear the menu: the name, id and
// buffer are the dispatcher's own copies and stay valid for the whole call.
using TnxMenuItemsExEvent =
    std::function<void(TnxMenuItemEx*, const QString&, std::uint32_t, const void*, std::int32_t)>;
// (Sender, ABufferPointer, ASize)
using TnxMenuItemExEvent = std::function<void(TnxMenuItemEx*, const void*, std::int32_t)>;

class TnxMenuItemEx : public QObject {
public:
    QImage Bitmap, BitmapDown, BitmapOver; // stored only
    QString Caption;                       // the row text, translated when the level is built
    QString Hint, Data, ShortDescription, Description; // stored only
    TnxMenuItemExEvent OnClick;                        // fired instead of the menu's OnItemsClick
    bool Checked = false;
    bool Default = false, RadioItem = false; // stored only
    bool Enabled = true, Visible = true;     // stored only: every entry is shown and clickable
    std::int32_t ImageIndex = -1;
    int ShortCut = 0;        // stored only
    double ItemHeight = 0;   // the row height when not 0
    bool IsSelected = false; // copied to the row when the level is built

    const QString& Name() const { return FName; }
    // A later insertion takes the lowest number no entry's name carries; renaming does not
    // change ItemID.
    void SetName(const QString& Name) { FName = Name; }
    std::uint32_t ItemID() const { return FItemID; }
    TnxMenuItemsEx* SubItems() const { return FSubItems.get(); }
    bool HasSubItems() const;
    TnxMenuItemsEx* GetOwner() const { return FOwner; }
    TnxMenuEx* GetRootMenu() const;
    QString GetDisplayName() const;

    // Dispatches a click on this entry: OnClick, else the root menu's OnItemsClick, with the
    // buffer of the root menu's function item. The handler runs on copies, so it may free this
    // entry or the whole menu.
    void DoClick();

    ~TnxMenuItemEx() override;

private:
    friend class TnxMenuItemsEx;
    explicit TnxMenuItemEx(TnxMenuItemsEx* Owner);

    TnxMenuItemsEx* FOwner;
    QString FName;
    std::uint32_t FItemID = 0;
    std::unique_ptr<TnxMenuItemsEx> FSubItems;
};

class TnxMenuItemsEx {
public:
    ~TnxMenuItemsEx();
    TnxMenuItemsEx(const TnxMenuItemsEx&) = delete;
    TnxMenuItemsEx& operator=(const TnxMenuItemsEx&) = delete;

    // Entries. A new entry is named and numbered at once; an ItemID that would pass 32 bits
    // raises RangeError and leaves the level as it was.
    TnxMenuItemEx* Add();
    TnxMenuItemEx* Add(const QString& Caption);
    TnxMenuItemEx* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    // The entry at Index; RangeError outside 0..Count-1.
    TnxMenuItemEx* Items(int Index) const;

    QList<QPixmap> Images; // icons for the rows, picked by the entries' ImageIndex
    bool UseParentParameter = true;
    TMenuParams& Parameters() { return FParameters; }
    const TMenuParams& Parameters() const { return FParameters; }
    // The row font and text colour of the built-in look.
    QFont FItemDefaultFont;
    QColor FItemDefaultFontFill;
    bool FItemAutoSize = true; // stored only

    // The remembered row; a value at or above the row count becomes -1.
    std::int32_t ItemIndex() const { return FItemIndex; }
    void SetItemIndex(std::int32_t Value);

    TnxMenuEx* RootMenu() const { return FRootMenu; }
    // The entry whose SubItems this is, or none on the root level.
    TnxMenuItemEx* OwnerItem() const { return FOwnerItem; }

    // Sets Checked of an entry; ignored outside the level. The row shows it when the level is
    // next built.
    void SetItemCheckedState(std::int32_t AItemIndex, bool AState);
    void UpdateMenuState() {}
    void ItemSetMaxSize(double AWidth);

    // Builds the level and opens its popup at Target (a widget, or a rectangle in global
    // coordinates on Target's screen for a row).
    void Popup(QWidget* Target, TvgPlacement Placement);
    void Popup(QWidget* TargetWindow, const QRect& TargetGlobalRect, TvgPlacement Placement);
    void BuildPopup(QWidget* TargetWindow, const QRect& TargetGlobalRect);
    // Closes this level and every level below it.
    void CloseAll();
    // ItemIndex := -1 on this level and all below it, except on Keep.
    void ResetItemIndex(const TnxMenuItemsEx* Keep);

    // The drawn level, once it has been opened.
    TnxMenuPopup* PopupWindow() const { return FnxPopup.data(); }
    TnxMenuBox* MenuBox() const;
    bool IsOpen() const;

private:
    friend class TnxMenuEx;
    friend class TnxMenuItemEx;
    TnxMenuItemsEx(TnxMenuEx* RootMenu, TnxMenuItemEx* OwnerItem);
    TnxMenuItemEx* InsertNamed(int Index);
    void DestroyPopup();

    TnxMenuEx* FRootMenu;
    TnxMenuItemEx* FOwnerItem;
    std::vector<std::unique_ptr<TnxMenuItemEx>> FItems;
    TMenuParams FParameters;
    std::int32_t FItemIndex = -1;
    double FItemMaxWidth = 0;
    QPointer<TnxMenuPopup> FnxPopup;
};

class TnxMenuEx : public QObject {
    Q_OBJECT
public:
    explicit TnxMenuEx(QObject* Owner = nullptr);
    ~TnxMenuEx() override;

    TnxMenuItemsEx* Items() const { return FItems.get(); }
    bool UseCustomMenuParams = false;
    TMenuParams& Parameters() { return FParameters; }
    const TMenuParams& Parameters() const { return FParameters; }
    QPointer<TnxFunctionManager> FunctionManager;
    std::int32_t FunctionItemIndex = 0;
    TnxMenuItemsExEvent OnItemsClick;
    std::uint32_t SelectionID = 0; // stored only

    // The entry marked as chosen when a level is built. Each menu keeps its own, so one
    // menu's choice never marks an entry of another.
    std::int64_t SelectedMenuID() const { return FSelectedMenuID; }

    // Stores SelectedMenuID, then opens the root level at PlacementTarget.
    void ShowMainMenu(std::int64_t SelectedMenuID, QWidget* PlacementTarget,
                      TvgPlacement Placement);
    void ShowMainMenu(QWidget* PlacementTarget, TvgPlacement Placement);

    // The levels open now, in the order they opened (the root first).
    QList<TnxMenuItemsEx*> OpenLevels() const;

    // Closes every level, then delivers the click on Entry from the event loop, so that no
    // handler runs while a level is on screen or on an entry the handler has freed.
    void QueueClick(TnxMenuItemEx* Entry);

private:
    friend class TnxMenuItemsEx;
    friend class TnxMenuPopup;
    void LevelOpened(TnxMenuItemsEx* Level);
    void LevelClosed(TnxMenuItemsEx* Level);

    std::unique_ptr<TnxMenuItemsEx> FItems;
    TMenuParams FParameters;
    std::int64_t FSelectedMenuID = 0;
    QList<TnxMenuItemsEx*> FOpenLevels;
    // Pointer routing between the levels: the level a button went down on keeps the pointer
    // until the release; the level under the pointer gets the moves.
    QPointer<TnxMenuPopup> FPressedPopup;
    // The window of the last placement target; new level windows belong to it.
    QPointer<QWidget> FPopupParent;
    QPointer<TnxMenuPopup> FHoverPopup;
};

} // namespace tzgm::uikit
