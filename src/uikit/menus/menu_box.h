#pragma once
// TnxMenuBox: the drawn list that fills one menu level; TnxMenuBoxItem: one row of it. The
// list lays out and paints its rows itself; hover, pressed and selected rows are shown by
// highlights the list places over them.
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace tzgm::uikit {

class TnxMenuBox;
class TnxMenuItemsEx;
class TMenuParams;

class TnxMenuBoxItem {
public:
    explicit TnxMenuBoxItem(TnxMenuBox* List) : FList(List) {}

    QString Text;
    std::uint32_t ItemID = 0;
    bool Visible = true;
    double Height = 19;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    QFont Font;
    QColor FontFill;
    QMarginsF Padding;
    QRectF Bounds; // in the list's content coordinates, set by the layout

    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool Value) { FIsChecked = Value; }
    bool IsSelected() const { return FIsSelected; }
    // Inside a list, selecting a row makes it the list's ItemIndex; clearing the list's
    // selected row sets ItemIndex to -1.
    void SetIsSelected(bool Value);
    bool IsExtender() const { return FIsExtender; }
    void SetIsExtender(bool Value) { FIsExtender = Value; }
    // An extender whose levels below hold the menu's chosen entry: the way to it is marked, so
    // the current choice shows even while its level is closed.
    bool HoldsSelection() const { return FHoldsSelection; }
    void SetHoldsSelection(bool Value) { FHoldsSelection = Value; }

    // Width of Str in the row's font on one line.
    double TextWidth(const QString& Str) const;
    TnxMenuBox* List() const { return FList; }

private:
    friend class TnxMenuBox;
    TnxMenuBox* FList;
    bool FIsChecked = false;
    bool FIsSelected = false;
    bool FIsExtender = false;
    bool FHoldsSelection = false;
};

class TnxMenuBox : public QWidget {
    Q_OBJECT
public:
    enum class Highlight { None, Normal, Hover, Pressed };

    explicit TnxMenuBox(QWidget* Parent = nullptr);
    ~TnxMenuBox() override;

    // Rows.
    TnxMenuBoxItem* AddRow();
    void RemoveRow(int Index);
    void Clear();
    int Count() const { return static_cast<int>(FRows.size()); }
    TnxMenuBoxItem* ItemByIndex(int Idx) const;
    // The row at a point of the list's own coordinates, or none.
    TnxMenuBoxItem* ItemByPoint(QPointF Point) const;
    int IndexOf(const TnxMenuBoxItem* Row) const;
    TnxMenuBoxItem* Selected() const { return ItemByIndex(FItemIndex); }

    // Selection. A value outside the rows becomes -1; an extender never stays selected.
    std::int32_t ItemIndex() const { return FItemIndex; }
    virtual void SetItemIndex(std::int32_t Value);
    void SelectAll();
    void ClearSelection();
    void SelectRange(TnxMenuBoxItem* Item1, TnxMenuBoxItem* Item2);
    QString GetData() const;
    void SetData(const QString& Value);

    // Layout: a uniform column width and row height when not 0.
    double ItemWidth() const { return FItemWidth; }
    void SetItemWidth(double Value);
    double ItemHeight() const { return FItemHeight; }
    void SetItemHeight(double Value);
    int Columns() const { return FColumns; }
    void SetContentMargins(const QMargins& Margins);
    bool ShowCheckBox = true; // stored only
    bool ShowSelectedState = true;
    void LayoutRows();
    double ContentHeight() const { return FContentHeight; }
    // Top of the first row in the list's coordinates.
    double ContentTop() const { return ContentArea().top(); }
    // A row's rectangle in global coordinates, as it is on screen now.
    QRect RowGlobalRect(const TnxMenuBoxItem* Row) const;
    double ScrollOffset() const { return FScroll; }

    void SetMenuItems(TnxMenuItemsEx* Level);
    TnxMenuItemsEx* MenuItems() const { return FnxMenuItemsEx; }

    // What each row shows now; tests and the painter read it.
    Highlight HighlightOf(const TnxMenuBoxItem* Row) const;
    TnxMenuBoxItem* MoveOverItem() const { return FMoveOverItem; }
    TnxMenuBoxItem* MouseDownItem() const { return FMouseDownItem; }

    // The list's pointer handling, in its own coordinates. The popup forwards to these the
    // events meant for this level.
    void MouseDown(Qt::MouseButton Button, QPointF Point);
    void MouseMove(QPointF Point);
    void MouseUp(Qt::MouseButton Button, QPointF Point);
    void MouseLeave();
    void Wheel(int AngleDeltaY);
    // A key typed into the list; true when the list consumed it.
    bool KeyDown(int Key, const QString& Text);

    // The keyboard's walk through an open menu. The row the keys stand on is shown as the row
    // under the pointer is, and the pointer takes it over again when it moves onto a row.
    int HoverIndex() const { return IndexOf(FMoveOverItem); }
    void SetHoverIndex(int Index);
    // Where the keys start on this level: the chosen row, else the row on the way to the
    // chosen entry, else the first row (the last for Up).
    int KeyStartIndex(bool FromEnd) const;
    // Closes the sub-levels of this level, then opens the row's own when it has one; returns
    // the level opened, or none.
    TnxMenuItemsEx* OpenRow(const TnxMenuBoxItem* Row);
    // Chooses a leaf row: every level closes, then its entry's click is delivered.
    void ChooseRow(const TnxMenuBoxItem* Row);
    // The state a hidden list forgets: the pointer is no longer over it.
    void ResetPointerState();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    friend class TnxMenuBoxItem;
    void UpdateHighlights();
    // Closes every level of the menu, then delivers the click on Chosen's entry, if any.
    void CloseMenu(const TnxMenuBoxItem* Chosen);
    void ScrollIntoView(const TnxMenuBoxItem* Row);
    QRectF ContentArea() const;
    bool UsesCustomParameters() const;
    const TMenuParams* LookParameters() const; // the level's parameter set for the list look
    const TMenuParams* RootParameters() const; // the root set for the rows' text and marks
    void PaintRow(class QPainter& Painter, const TnxMenuBoxItem& Row, int Position);

    std::vector<std::unique_ptr<TnxMenuBoxItem>> FRows;
    std::int32_t FItemIndex = -1;
    double FItemWidth = 0;
    double FItemHeight = 0;
    int FColumns = 1;
    QMargins FMargins;
    double FContentHeight = 0;
    double FScroll = 0;
    TnxMenuItemsEx* FnxMenuItemsEx = nullptr;
    TnxMenuBoxItem* FMoveOverItem = nullptr;
    TnxMenuBoxItem* FMouseDownItem = nullptr;
    bool FHoverByKeys = false; // FMoveOverItem was set by the keys, not by the pointer
    std::vector<Highlight> FHighlights;
    bool FUpdating = false;
};

// What a row is drawn on: its highlight's fill from the menu's parameters (the kit's palette
// without them), and the colour that fill makes under the text. The text keeps its own colour
// where that is readable there (theme::ReadableInk).
QColor RowFill(const TMenuParams* Look, TnxMenuBox::Highlight Highlight);
QColor RowBackground(const TMenuParams* Look, const QColor& Fill);

} // namespace tzgm::uikit
