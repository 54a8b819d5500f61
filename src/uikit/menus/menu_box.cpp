/*
 * Lays out, paints and drives the list of rows that shows one menu level. Pointer and key handlers
 * change the selection, the hover row or the scroll offset, and UpdateHighlights then works out
 * what each row shows and asks for a repaint; painting reads that result. Rows match the level's
 * entries by position, so row 2 stands for Items(2), and rows must be added and removed in step
 * with the level. Row bounds are kept in unscrolled content coordinates: hit testing adds FScroll,
 * painting subtracts it. Choosing a leaf row closes the whole menu from its root before the
 * entry's click is queued.
 */
#include "uikit/menus/menu_box.h"

#include "uikit/menus/menu_params.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"
#include "uikit/theme/contrast.h"
#include "uikit/theme/theme.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tzgm::uikit {

namespace {

// A row is divided from the left into check column, padding and caption, and from the right into
// extender box and icon box. PaintRow takes these widths off the row's bounds, so a change here
// moves the caption too.
constexpr double kCheckColumn = 28;
constexpr double kIconBox = 25;
constexpr double kExtenderBox = 20;
constexpr double kTextPadding = 3;
constexpr double kWheelStep = 40;

} // namespace

// A plain row in view gets a fill of its own only from a parameter set; under the theme it stays
// transparent and the panel shows through. None is transparent in both cases.
QColor RowFill(const TMenuParams* Look, TnxMenuBox::Highlight Highlight) {
    using H = TnxMenuBox::Highlight;
    if (Look) {
        switch (Highlight) {
        case H::Hover:
            return Look->ItemOverFill;
        case H::Pressed:
            return Look->ItemDownFill;
        case H::Normal:
            return Look->ItemNormalFill;
        case H::None:
            break;
        }
        return Qt::transparent;
    }
    switch (Highlight) {
    case H::Hover:
        return theme::HotSurface();
    case H::Pressed:
        return theme::PressedSurface();
    case H::Normal:
    case H::None:
        break;
    }
    return Qt::transparent;
}

// Works from the bottom up: the list over the window, then the row's fill over that. PaintRow
// needs the resulting colour to pick a caption ink, since a translucent fill alone does not tell
// what lies behind the text.
QColor RowBackground(const TMenuParams* Look, const QColor& Fill) {
    // The list's own background lies under the row; under a translucent list, the window's.
    const QColor list = theme::Composite(Look ? Look->BGFill : theme::Panel(), theme::WindowTop());
    return theme::Composite(Fill, list);
}

// -------------------------------------------------------------------------------------- row

void TnxMenuBoxItem::SetIsSelected(bool Value) {
    // The list writes FIsSelected directly instead of calling this method, so the calls below
    // cannot come back here. A row without a list, or not found in it, just keeps the flag.
    if (FIsSelected == Value) {
        return;
    }
    FIsSelected = Value;
    if (!FList) {
        return;
    }
    const int position = FList->IndexOf(this);
    if (position < 0) {
        return;
    }
    if (Value) {
        // SetItemIndex takes the flag off the row selected before, and off this one again if it is
        // an extender.
        FList->SetItemIndex(position);
    } else if (FList->ItemIndex() == position) {
        FList->SetItemIndex(-1);
    } else {
        FList->UpdateHighlights();
    }
}

double TnxMenuBoxItem::TextWidth(const QString& Str) const {
    return QFontMetricsF(Font).horizontalAdvance(Str);
}

// ------------------------------------------------------------------------------------- list

TnxMenuBox::TnxMenuBox(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("nxMenuBox"));
    resize(100, 100);
}

TnxMenuBox::~TnxMenuBox() = default;

// The list owns the row; the returned pointer stays good while other rows come and go, because the
// vector moves only the unique_ptr. The font is copied now, so a later change of the widget's font
// does not reach the row. Height, Padding or Visible set by the caller afterwards count from the
// next LayoutRows.
TnxMenuBoxItem* TnxMenuBox::AddRow() {
    FRows.push_back(std::make_unique<TnxMenuBoxItem>(this));
    TnxMenuBoxItem* row = FRows.back().get();
    row->Font = font();
    if (!FUpdating) {
        LayoutRows();
    }
    return row;
}

void TnxMenuBox::RemoveRow(int Index) {
    TnxMenuBoxItem* row = ItemByIndex(Index);
    if (!row) {
        return;
    }
    // A row about to leave: the selection stays on the same row.
    if (Index < FItemIndex) {
        // The index is lowered before the erase that shifts the rows: with row 3 selected and row
        // 1 leaving, it becomes 2, where the selected row will stand. The level is told the new
        // position as well.
        --FItemIndex;
        if (FnxMenuItemsEx) {
            FnxMenuItemsEx->SetItemIndex(FItemIndex);
        }
    }
    // If the selected row itself leaves, this sets ItemIndex to -1 while the row can still be
    // found. For an unselected row it returns at once, which matters next to the selection: with 3
    // selected and 2 leaving, FItemIndex is already 2, and going further would clear it.
    row->SetIsSelected(false);
    // Both pointers must be dropped before the erase destroys the row, or the next
    // UpdateHighlights or MouseUp would work with a dead row.
    if (FMoveOverItem == row) {
        FMoveOverItem = nullptr;
    }
    if (FMouseDownItem == row) {
        FMouseDownItem = nullptr;
    }
    FRows.erase(FRows.begin() + Index);
    if (!FUpdating) {
        LayoutRows();
    }
}

void TnxMenuBox::Clear() {
    // FUpdating holds back the layout that each RemoveRow would run, so one layout at the end is
    // enough. Rows leave from the back, so the erase shifts nothing, and a selected row still
    // resets ItemIndex to -1 on its way out.
    FUpdating = true;
    while (!FRows.empty()) {
        RemoveRow(Count() - 1);
    }
    FUpdating = false;
    FScroll = 0;
    LayoutRows();
}

// An index out of range gives nullptr, not an error. Selected() depends on this when FItemIndex is
// -1.
TnxMenuBoxItem* TnxMenuBox::ItemByIndex(int Idx) const {
    return Idx >= 0 && Idx < Count() ? FRows[static_cast<std::size_t>(Idx)].get() : nullptr;
}

// Compares addresses, so nullptr or a row of another list gives -1. OpenRow and CloseMenu rely on
// that to accept a null row.
int TnxMenuBox::IndexOf(const TnxMenuBoxItem* Row) const {
    for (int i = 0; i < Count(); ++i) {
        if (FRows[static_cast<std::size_t>(i)].get() == Row) {
            return i;
        }
    }
    return -1;
}

TnxMenuBoxItem* TnxMenuBox::ItemByPoint(QPointF Point) const {
    // Bounds ignore the scroll: with FScroll at 40, a point at y 10 is looked up at y 50. A point
    // in the padding around a row hits nothing.
    const QPointF content = Point + QPointF(0, FScroll);
    for (const auto& row : FRows) {
        if (row->Visible && row->Bounds.contains(content)) {
            return row.get();
        }
    }
    return nullptr;
}

QRect TnxMenuBox::RowGlobalRect(const TnxMenuBoxItem* Row) const {
    const QRectF local = Row->Bounds.translated(0, -FScroll);
    return QRect(mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
}

void TnxMenuBox::SetItemIndex(std::int32_t Value) {
    // A position past the rows is no position at all.
    if (Value < 0 || Value >= Count()) {
        Value = -1;
    }
    if (Value == FItemIndex) {
        return;
    }
    // The old row is looked up through FItemIndex, so its flag must be cleared before the index
    // changes.
    if (TnxMenuBoxItem* old = Selected()) {
        old->FIsSelected = false;
    }
    FItemIndex = Value;
    if (TnxMenuBoxItem* row = Selected()) {
        ScrollIntoView(row);
        row->FIsSelected = true;
        // An extender never stays selected.
        if (row->IsExtender()) {
            // Landing on an extender thus clears the earlier selection and leaves none, though the
            // list has already scrolled to the row.
            row->FIsSelected = false;
            FItemIndex = -1;
        }
    }
    if (FnxMenuItemsEx) {
        FnxMenuItemsEx->SetItemIndex(FItemIndex);
    }
    UpdateHighlights();
}

// There is one selection, and each call moves it on, so what remains is the last row, or none when
// that row is an extender.
void TnxMenuBox::SelectAll() {
    for (const auto& row : FRows) {
        row->SetIsSelected(true);
    }
}

void TnxMenuBox::ClearSelection() {
    for (const auto& row : FRows) {
        row->SetIsSelected(false);
    }
}

// The two rows may come in either order; if one is not in the list, nothing changes. The single
// selection moves through the range and ends on its later row: for rows 4 and 2 that is row 4, or
// none if row 4 is an extender.
void TnxMenuBox::SelectRange(TnxMenuBoxItem* Item1, TnxMenuBoxItem* Item2) {
    const int a = IndexOf(Item1);
    const int b = IndexOf(Item2);
    if (a < 0 || b < 0) {
        return;
    }
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    for (int i = 0; i < Count(); ++i) {
        ItemByIndex(i)->SetIsSelected(i >= lo && i <= hi);
    }
}

QString TnxMenuBox::GetData() const {
    return Selected() ? Selected()->Text : QString();
}

void TnxMenuBox::SetData(const QString& Value) {
    if (TnxMenuBoxItem* row = Selected()) {
        row->Text = Value;
        update();
    }
}

void TnxMenuBox::SetItemWidth(double Value) {
    FItemWidth = Value;
    LayoutRows();
}

void TnxMenuBox::SetItemHeight(double Value) {
    FItemHeight = Value;
    LayoutRows();
}

void TnxMenuBox::SetContentMargins(const QMargins& Margins) {
    FMargins = Margins;
    LayoutRows();
}

// The list keeps a plain pointer and does not own the level. Rows are neither built nor laid out
// here.
void TnxMenuBox::SetMenuItems(TnxMenuItemsEx* Level) {
    FnxMenuItemsEx = Level;
    update();
}

QRectF TnxMenuBox::ContentArea() const {
    // Inside the one-pixel frame, with the first two of the level's five spare pixels above
    // the rows.
    return QRectF(rect()).adjusted(FMargins.left() + 1, FMargins.top() + 2, -(FMargins.right() + 1),
                                   -(FMargins.bottom() + 1));
}

// Places visible rows line by line, left to right, and leaves no gap for hidden ones. Anything
// that changes sizes, margins or row visibility has to run this before Bounds, FContentHeight and
// FScroll can be relied on.
void TnxMenuBox::LayoutRows() {
    if (FUpdating) {
        return;
    }
    const QRectF area = ContentArea();
    FColumns = 1;
    if (FItemWidth != 0) {
        // An area 200 wide with an item width of 60 gives 3 columns; an item wider than the area
        // still gives 1, which keeps the line loop below moving forward.
        FColumns = std::max(1, static_cast<int>(area.width() / FItemWidth));
    }
    std::vector<TnxMenuBoxItem*> shown;
    for (const auto& row : FRows) {
        if (row->Visible) {
            if (FItemWidth != 0 && FItemHeight != 0) {
                row->Height = FItemHeight;
            } else if (FItemHeight != 0) {
                row->Height = FItemHeight;
            }
            shown.push_back(row.get());
        } else {
            row->Bounds = QRectF();
        }
    }
    const double columnWidth = FItemWidth != 0 ? FItemWidth : area.width() / FColumns;
    double y = area.top();
    for (std::size_t first = 0; first < shown.size(); first += static_cast<std::size_t>(FColumns)) {
        const std::size_t last = std::min(shown.size(), first + static_cast<std::size_t>(FColumns));
        double lineHeight = 0;
        for (std::size_t i = first; i < last; ++i) {
            const auto* row = shown[i];
            lineHeight =
                std::max(lineHeight, row->Height + row->Padding.top() + row->Padding.bottom());
        }
        for (std::size_t i = first; i < last; ++i) {
            auto* row = shown[i];
            // Each row is stretched to its line: heights 19 and 25 side by side without padding
            // both become 25. The value is written back into Height, so the next layout starts
            // from it.
            row->Height = lineHeight - row->Padding.top() - row->Padding.bottom();
            const auto column = static_cast<double>(i - first);
            row->Bounds = QRectF(
                area.left() + row->Padding.left() + columnWidth * column, y + row->Padding.top(),
                columnWidth - row->Padding.left() - row->Padding.right(), row->Height);
        }
        y += lineHeight;
    }
    FContentHeight = y - area.top();
    // Rows may have gone or the widget may have grown, so the old offset is pulled back into
    // range; content that fits forces it to 0.
    FScroll = std::clamp(FScroll, 0.0, std::max(0.0, FContentHeight - area.height()));
    UpdateHighlights();
}

// Moves the scroll by the least amount that shows the row with its padding: with the area ending
// at 99 and the row at 110, FScroll grows by 11. For a row that sticks out at both ends the bottom
// edge wins. It does not repaint; both callers run UpdateHighlights afterwards.
void TnxMenuBox::ScrollIntoView(const TnxMenuBoxItem* Row) {
    const QRectF area = ContentArea();
    const double top = Row->Bounds.top() - Row->Padding.top() - FScroll;
    const double bottom = Row->Bounds.bottom() + Row->Padding.bottom() - FScroll;
    if (bottom > area.bottom()) {
        FScroll += bottom - area.bottom();
    } else if (top < area.top()) {
        FScroll -= area.top() - top;
    }
    FScroll = std::clamp(FScroll, 0.0, std::max(0.0, FContentHeight - area.height()));
}

void TnxMenuBox::UpdateHighlights() {
    // Starting from None also fits the vector to the current row count. Rows that are hidden or
    // scrolled out of view keep None.
    FHighlights.assign(FRows.size(), Highlight::None);
    const QRectF visible = QRectF(rect()).translated(0, FScroll);
    int pressed = -1;
    for (int i = 0; i < Count(); ++i) {
        const TnxMenuBoxItem* row = ItemByIndex(i);
        if (!row->Visible || !row->Bounds.intersects(visible)) {
            continue;
        }
        // Hover comes before the selected state, so the chosen row shows as hovered under the
        // pointer, but a row being held down shows as pressed.
        if (row == FMoveOverItem && row != FMouseDownItem) {
            FHighlights[static_cast<std::size_t>(i)] = Highlight::Hover;
        } else if (row == FMouseDownItem || (row->IsSelected() && ShowSelectedState)) {
            // One pressed highlight: a later such row takes it from an earlier one.
            if (pressed >= 0) {
                FHighlights[static_cast<std::size_t>(pressed)] = Highlight::None;
            }
            pressed = i;
            FHighlights[static_cast<std::size_t>(i)] = Highlight::Pressed;
        } else {
            FHighlights[static_cast<std::size_t>(i)] = Highlight::Normal;
        }
    }
    update();
}

// The size check covers rows added or removed since the last UpdateHighlights; they read as None.
TnxMenuBox::Highlight TnxMenuBox::HighlightOf(const TnxMenuBoxItem* Row) const {
    const int i = IndexOf(Row);
    return i >= 0 && static_cast<std::size_t>(i) < FHighlights.size()
               ? FHighlights[static_cast<std::size_t>(i)]
               : Highlight::None;
}

// ------------------------------------------------------------------------------------ mouse

void TnxMenuBox::MouseDown(Qt::MouseButton Button, QPointF Point) {
    if (Button != Qt::LeftButton) {
        return;
    }
    TnxMenuBoxItem* row = ItemByPoint(Point);
    if (!row) {
        return;
    }
    // The pressed row is remembered for MouseUp, which clicks only if the release falls on the
    // same row. Highlights are refreshed here because SetItemIndex is skipped when the row is
    // already selected.
    FMouseDownItem = row;
    UpdateHighlights();
    const int position = IndexOf(row);
    if (position != FItemIndex) {
        SetItemIndex(position);
    }
}

// Acts once per row entered, so small movements within a row do not reopen its level. Between rows
// the last hover row is kept until MouseLeave or another row replaces it.
void TnxMenuBox::MouseMove(QPointF Point) {
    TnxMenuBoxItem* row = ItemByPoint(Point);
    // A row the keys stand on still opens its level when the pointer comes onto it.
    if (!row || (row == FMoveOverItem && !FHoverByKeys)) {
        return;
    }
    FHoverByKeys = false;
    FMoveOverItem = row;
    UpdateHighlights();
    if (window() && window()->cursor().shape() != row->Cursor) {
        window()->setCursor(row->Cursor);
    }
    // A row that opens no level gives the focus back to this list's window.
    if (!OpenRow(row) && window()) {
        window()->setFocus(Qt::MouseFocusReason);
    }
}

TnxMenuItemsEx* TnxMenuBox::OpenRow(const TnxMenuBoxItem* Row) {
    TnxMenuItemsEx* level = FnxMenuItemsEx;
    if (!level) {
        return nullptr;
    }
    const int position = IndexOf(Row);
    // The row's own level is found first so that the loop can spare it while closing the others.
    // For a leaf or a null row own stays nullptr, and every sub-level of this level closes.
    TnxMenuItemsEx* own = (Row && Row->IsExtender() && position >= 0 && position < level->Count() &&
                           level->Items(position)->HasSubItems())
                              ? level->Items(position)->SubItems()
                              : nullptr;
    for (int i = 0; i < level->Count(); ++i) {
        if (level->Items(i)->HasSubItems() && level->Items(i)->SubItems() != own) {
            level->Items(i)->SubItems()->CloseAll();
        }
    }
    // A level already open (the keys opened it, the pointer now comes onto its row) stays as
    // it is, with the row the keys stand on in it.
    if (own && !own->IsOpen()) {
        own->Popup(window(), RowGlobalRect(Row), TvgPlacement::Right);
    }
    return own;
}

void TnxMenuBox::MouseUp(Qt::MouseButton Button, QPointF Point) {
    Q_UNUSED(Button);
    TnxMenuBoxItem* pressed = nullptr;
    if (FMouseDownItem) {
        // The press ends here wherever the release falls. Clearing the hover row too lets the next
        // move over the same row count as entering it.
        pressed = FMouseDownItem;
        FMouseDownItem = nullptr;
        FMoveOverItem = nullptr;
        UpdateHighlights();
    }
    TnxMenuBoxItem* row = ItemByPoint(Point);
    TnxMenuItemsEx* level = FnxMenuItemsEx;
    if (!row || !level || row->IsExtender()) {
        return;
    }
    // Only a left press and release on this same row is a click; any release over a leaf row
    // closes the menu.
    CloseMenu(pressed == row ? row : nullptr);
}

void TnxMenuBox::ChooseRow(const TnxMenuBoxItem* Row) {
    if (Row && !Row->IsExtender() && FnxMenuItemsEx) {
        CloseMenu(Row);
    }
}

// The level must be set; both callers check it. The entry is found by the row's position before
// anything closes, and from then on only local pointers are used, not the list's members.
void TnxMenuBox::CloseMenu(const TnxMenuBoxItem* Chosen) {
    TnxMenuItemsEx* level = FnxMenuItemsEx;
    TnxMenuEx* root = level->RootMenu();
    const int position = IndexOf(Chosen);
    TnxMenuItemEx* entry =
        (position >= 0 && position < level->Count()) ? level->Items(position) : nullptr;
    root->Items()->CloseAll();
    root->Items()->ResetItemIndex(level);
    if (entry) {
        root->QueueClick(entry);
    }
}

// The pressed row is kept, so a press survives the pointer leaving and coming back;
// ResetPointerState drops that as well.
void TnxMenuBox::MouseLeave() {
    FMoveOverItem = nullptr;
    FHoverByKeys = false;
    UpdateHighlights();
}

void TnxMenuBox::ResetPointerState() {
    FMoveOverItem = nullptr;
    FHoverByKeys = false;
    FMouseDownItem = nullptr;
    UpdateHighlights();
}

void TnxMenuBox::Wheel(int AngleDeltaY) {
    const double limit = std::max(0.0, FContentHeight - ContentArea().height());
    // One wheel notch is 120 units and moves 40 pixels: a delta of -120 scrolls down by 40. The
    // division is in floating point, so the smaller deltas of fine wheels and touchpads count too.
    FScroll = std::clamp(FScroll - AngleDeltaY / 120.0 * kWheelStep, 0.0, limit);
    UpdateHighlights();
}

// ------------------------------------------------------------------------------------- keys

bool TnxMenuBox::KeyDown(int Key, const QString& Text) {
    if (Count() == 0) {
        return false;
    }
    // Typed characters are tried before the key codes. The search starts at the top each time,
    // ignores case, and takes the first row whose text begins with the character. Printable text
    // counts as consumed even without a match.
    if (!Text.isEmpty() && Text.at(0).isPrint()) {
        const QString typed = Text.left(1).toCaseFolded();
        for (int i = 0; i < Count(); ++i) {
            const QString& t = ItemByIndex(i)->Text;
            if (!t.isEmpty() && t.left(1).toCaseFolded() == typed) {
                SetItemIndex(i);
                break;
            }
        }
        return true;
    }
    switch (Key) {
    case Qt::Key_End:
        // In a single column this is the last row; with 9 rows in 3 columns it is row 6, the start
        // of the last line.
        SetItemIndex(Count() - FColumns);
        return true;
    case Qt::Key_Home:
        SetItemIndex(0);
        return true;
    case Qt::Key_Left:
        if (FItemIndex > 0) {
            SetItemIndex(FItemIndex - 1);
        }
        return true;
    case Qt::Key_Right:
        if (FItemIndex < Count() - 1) {
            SetItemIndex(FItemIndex + 1);
        }
        return true;
    case Qt::Key_Up:
        if (FItemIndex >= 1) {
            // Up and Down move by a whole line and stop at the ends: in 3 columns Up goes from row
            // 4 to 1 and from row 2 to 0. With 10 rows, Down from row 8 stops at 9.
            SetItemIndex(std::max(0, FItemIndex - FColumns));
        }
        return true;
    case Qt::Key_Down:
        if (FItemIndex < Count() - 1) {
            SetItemIndex(std::min(Count() - 1, FItemIndex + FColumns));
        }
        return true;
    default:
        return false;
    }
}

// Moves the hover row without touching the selection; an index outside the rows clears it.
// Scrolling comes first because UpdateHighlights judges by FScroll which rows are in view.
void TnxMenuBox::SetHoverIndex(int Index) {
    TnxMenuBoxItem* row = ItemByIndex(Index);
    if (row) {
        ScrollIntoView(row);
    }
    FMoveOverItem = row;
    FHoverByKeys = row != nullptr;
    UpdateHighlights();
}

int TnxMenuBox::KeyStartIndex(bool FromEnd) const {
    if (Count() == 0) {
        return -1;
    }
    if (FItemIndex >= 0) {
        // An extender cannot hold ItemIndex, so a choice made in a deeper level leaves it at -1
        // here, and the search below finds the row leading there.
        return FItemIndex;
    }
    for (int i = 0; i < Count(); ++i) {
        if (ItemByIndex(i)->HoldsSelection()) {
            return i;
        }
    }
    return FromEnd ? Count() - 1 : 0;
}

void TnxMenuBox::keyPressEvent(QKeyEvent* Event) {
    if (!KeyDown(Event->key(), Event->text())) {
        QWidget::keyPressEvent(Event);
    }
}

// ---------------------------------------------------------------------------------- drawing

bool TnxMenuBox::UsesCustomParameters() const {
    return FnxMenuItemsEx && FnxMenuItemsEx->RootMenu()->UseCustomMenuParams;
}

// nullptr tells the painting code to use the theme. With UseParentParameter the set comes from the
// root menu, not from the level directly above. The pointer refers to the menu's own set and is
// not to be kept or freed.
const TMenuParams* TnxMenuBox::LookParameters() const {
    if (!UsesCustomParameters()) {
        return nullptr;
    }
    return FnxMenuItemsEx->UseParentParameter ? &FnxMenuItemsEx->RootMenu()->Parameters()
                                              : &FnxMenuItemsEx->Parameters();
}

const TMenuParams* TnxMenuBox::RootParameters() const {
    return UsesCustomParameters() ? &FnxMenuItemsEx->RootMenu()->Parameters() : nullptr;
}

void TnxMenuBox::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    LayoutRows();
}

void TnxMenuBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TMenuParams* look = LookParameters();
    // The half-pixel inset puts the one-pixel pen on whole pixels; on the integer edge it would
    // blur over two.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (look) {
        painter.setPen(QPen(theme::Border(), 1));
        painter.setBrush(look->BGFill);
        painter.drawRoundedRect(frame, 4, 4);
        if (HasPicture(look->BGImage)) {
            painter.drawImage(QRectF(rect()), look->BGImage);
        }
    } else {
        painter.setPen(QPen(theme::Border(), 1));
        painter.setBrush(theme::Panel());
        painter.drawRoundedRect(frame, 4, 4);
    }
    // The clip is set before the translation, so it stays fixed on the widget while the rows
    // scroll beneath it. In the other order it would move away with them.
    painter.setClipRect(ContentArea().adjusted(0, -1, 0, 1));
    painter.translate(0, -FScroll);
    for (int i = 0; i < Count(); ++i) {
        if (ItemByIndex(i)->Visible) {
            PaintRow(painter, *ItemByIndex(i), i);
        }
    }
}

void TnxMenuBox::PaintRow(QPainter& Painter, const TnxMenuBoxItem& Row, int Position) {
    const TMenuParams* look = LookParameters();
    const TMenuParams* root = RootParameters();
    const QRectF bounds = Row.Bounds;
    const QRectF shape = bounds.adjusted(3, 1, -3, -1);
    const Highlight highlight = HighlightOf(&Row);

    const QColor fill = RowFill(look, highlight);
    Painter.save();
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(fill);
    Painter.drawRoundedRect(shape, look ? 3 : 4, look ? 3 : 4);
    if (highlight == Highlight::Hover || highlight == Highlight::Pressed) {
        // The accent edge tells the row under the pointer and the chosen row from a plain
        // highlight, whatever colour the menu gives its rows.
        QColor edge = theme::Accent();
        edge.setAlphaF(highlight == Highlight::Hover ? 0.7f : 1.0f);
        Painter.setBrush(edge);
        Painter.drawRoundedRect(QRectF(shape.left(), shape.top() + 3, 3, shape.height() - 6), 1.5,
                                1.5);
    }
    Painter.restore();

    // Check column: the mark shows for a checked row, and for the selected row.
    const bool showMark =
        Row.IsChecked() || (Row.IsSelected() && (!root || root->MenuShowSelectedCheckMark));
    const QRectF check(bounds.left(), bounds.top(), kCheckColumn, bounds.height());
    // The dot marks the way to a choice in a deeper level and gives way to the check mark, as both
    // use the same column.
    if (!showMark && Row.IsExtender() && Row.HoldsSelection()) {
        Painter.save();
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(root ? root->ItemCheckFill : theme::Accent());
        Painter.drawEllipse(check.center() + QPointF(2, 0), 3.0, 3.0);
        Painter.restore();
    }
    if (showMark) {
        if (root && HasPicture(root->ItemCheckImage)) {
            // The picture is fitted into a square of at most 30, limited by the row's height: 64
            // by 32 in a row 24 high is drawn 24 by 12.
            const QSizeF s = QSizeF(root->ItemCheckImage.size())
                                 .scaled(QSizeF(std::min(30.0, bounds.height()),
                                                std::min(30.0, bounds.height())),
                                         Qt::KeepAspectRatio);
            Painter.drawImage(QRectF(check.center() - QPointF(s.width() / 2, s.height() / 2), s),
                              root->ItemCheckImage);
        } else {
            // The tick shrinks with low rows: a height of 19 gives 13, and from 20 upwards it
            // stays 14.
            const double m = std::min(14.0, bounds.height() - 6);
            const QPointF c = check.center() + QPointF(2, 0);
            QPainterPath tick;
            tick.moveTo(c + QPointF(-m * 0.42, 0));
            tick.lineTo(c + QPointF(-m * 0.12, m * 0.32));
            tick.lineTo(c + QPointF(m * 0.45, -m * 0.34));
            Painter.save();
            Painter.setPen(QPen(root ? root->ItemCheckFill : theme::Accent(), 2.2, Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            Painter.drawPath(tick);
            Painter.restore();
        }
    }

    double right = bounds.right();
    // Extender mark.
    if (Row.IsExtender()) {
        const QRectF box(right - kExtenderBox, bounds.top(), kExtenderBox, bounds.height());
        const QPointF c = box.center() - QPointF(2, 0);
        QPainterPath chevron;
        chevron.moveTo(c + QPointF(-2.5, -4.5));
        chevron.lineTo(c + QPointF(2.5, 0));
        chevron.lineTo(c + QPointF(-2.5, 4.5));
        Painter.save();
        QColor mark =
            root ? root->ItemExtenderFill
                 : (highlight == Highlight::Hover ? theme::Text() : theme::TextSecondary());
        if (Row.HoldsSelection()) {
            mark = root ? root->ItemCheckFill : theme::Accent();
        }
        Painter.setPen(QPen(mark, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        Painter.drawPath(chevron);
        Painter.restore();
    }
    // The extender box is taken off every row, and the icon box below whenever the level has
    // pictures, even if this row has none. That keeps icons and captions aligned across rows.
    right -= kExtenderBox;
    // Icon box, when the level has pictures.
    if (FnxMenuItemsEx && !FnxMenuItemsEx->Images.isEmpty()) {
        const QRectF box(right - kIconBox, bounds.top(), kIconBox, bounds.height());
        if (Position < FnxMenuItemsEx->Count()) {
            const int index = FnxMenuItemsEx->Items(Position)->ImageIndex;
            // An ImageIndex outside the pictures, such as -1, leaves the box empty.
            if (index >= 0 && index < FnxMenuItemsEx->Images.size()) {
                const QPixmap& icon = FnxMenuItemsEx->Images.at(index);
                const QSizeF s =
                    icon.deviceIndependentSize().scaled(QSizeF(18, 18), Qt::KeepAspectRatio);
                Painter.drawPixmap(QRectF(box.center() - QPointF(s.width() / 2, s.height() / 2), s),
                                   icon, QRectF(icon.rect()));
            }
        }
        right -= kIconBox;
    }
    // Caption.
    const QRectF text(bounds.left() + kCheckColumn + kTextPadding, bounds.top() + 1,
                      right - bounds.left() - kCheckColumn - 2 * kTextPadding, bounds.height() - 2);
    Painter.setFont(Row.Font);
    // A light highlight under light text would hide the caption: the text turns dark there.
    const QColor preferred = Row.FontFill.isValid() ? Row.FontFill : theme::Text();
    const QColor ink = theme::ReadableInk(preferred, RowBackground(look, fill));
    Painter.setPen(ink);
    const QString shown =
        QFontMetricsF(Row.Font).elidedText(Row.Text, Qt::ElideRight, std::max(0.0, text.width()));
    Painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace tzgm::uikit
