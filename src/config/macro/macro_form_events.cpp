// The macro manager's event list: the rows of the chosen macro, the loop and delay options,
// the edit commands, the delay editor and the mouse-event menu.
#include "config/macro/macro_events.h"
#include "config/macro/macro_form.h"
#include "config/macro/macro_options.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"
#include "uikit/theme/theme.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSpinBox>

namespace tzgm::config {

namespace {

constexpr int kEventRowHeight = 19;
// The number of events a click entry of the mouse menu counts for when the selection moves past
// the inserted events; Down and Up count for one.
constexpr int kClickEvents = 3;

// How a row of one kind looks: templateName is stored in the list item's user data, and ink
// colours both the text and the glyph.
struct RowLook {
    const char* templateName;
    QColor ink;
};

RowLook LookOf(MacroRowKind kind) {
    switch (kind) {
    case MacroRowKind::KeyDown:
        return {"ListItemKeyDown", QColor(0xF8, 0xF8, 0xF8)};
    case MacroRowKind::KeyUp:
        return {"ListItemKeyUp", QColor(0xFC, 0xFC, 0xFC)};
    case MacroRowKind::Delay:
        return {"ListItemDelay", QColor(0x1E, 0xFE, 0x21)};
    case MacroRowKind::Mouse:
    // An unknown kind shares the mouse look, so a row can be drawn for every value.
    default:
        return {"ListItemMouse", QColor(0xFF, 0xFF, 0xFF)};
    }
}

// The glyph at the left of a row: an arrow down or up for keys, a clock for delays, a mouse.
QIcon GlyphOf(MacroRowKind kind) {
    QPixmap pixmap(14, 14);
    // A new pixmap holds undefined pixels, so it has to be cleared before the strokes are drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(LookOf(kind).ink, 1.5));
    switch (kind) {
    case MacroRowKind::KeyDown:
        // The y axis grows downwards: the shaft runs from 2 to 12, and both barbs meet it at the
        // tip, here y = 12 and for the up arrow y = 2.
        painter.drawLine(QPointF(7, 2), QPointF(7, 12));
        painter.drawLine(QPointF(3, 8), QPointF(7, 12));
        painter.drawLine(QPointF(11, 8), QPointF(7, 12));
        break;
    case MacroRowKind::KeyUp:
        painter.drawLine(QPointF(7, 2), QPointF(7, 12));
        painter.drawLine(QPointF(3, 6), QPointF(7, 2));
        painter.drawLine(QPointF(11, 6), QPointF(7, 2));
        break;
    case MacroRowKind::Delay:
        painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
        painter.drawLine(QPointF(7, 7), QPointF(7, 3.5));
        painter.drawLine(QPointF(7, 7), QPointF(10, 7));
        break;
    case MacroRowKind::Mouse:
        painter.drawRoundedRect(QRectF(3.5, 1.5, 7, 11), 3.5, 3.5);
        painter.drawLine(QPointF(7, 1.5), QPointF(7, 5.5));
        break;
    }
    return QIcon(pixmap);
}

} // namespace

// Null when no macro is chosen, so callers test it first. The pointer leads into the working
// list's vector and must not be kept across creating, deleting or loading macros.
TMACROKEYINFO* TFrmMacro::currentRecord() {
    return FList.IsPosition(FList.CurrentMacro()) ? &FList.Macro(FList.CurrentMacro()) : nullptr;
}

// A Qt list can have a current item that is not selected, so both are checked; -1 means no row is
// chosen.
int TFrmMacro::selectedEventRow() const {
    const auto* item = ListBoxMacroKey->currentItem();
    return item != nullptr && item->isSelected() ? ListBoxMacroKey->currentRow() : -1;
}

// A row outside the list is ignored and the selection stays as it is, so callers may pass a lookup
// result unchecked.
void TFrmMacro::selectEventRow(int row) {
    if (row >= 0 && row < ListBoxMacroKey->count()) {
        ListBoxMacroKey->setCurrentRow(row);
    }
}

// Adds only the visible item, which the list widget then owns. FRows is left alone, so rows added
// while recording have no entry there until ShowMacroEvents rebuilds both.
void TFrmMacro::addEventRow(int position, MacroRowKind kind, const QString& text) {
    const RowLook look = LookOf(kind);
    auto* item = new QListWidgetItem(GlyphOf(kind), text);
    item->setForeground(look.ink);
    item->setSizeHint(QSize(0, kEventRowHeight));
    item->setData(Qt::UserRole, QString::fromLatin1(look.templateName));
    ListBoxMacroKey->insertItem(position, item);
}

void TFrmMacro::ShowMacroEvents(const TMACROKEYINFO& shown) {
    const TMACROKEYINFO macro = shown; // the record may change while the rows are drawn
    ListBoxMacroList->setEnabled(false);
    ListBoxMacroKey->clear();
    {
        // Filling the box must not pass for a change made by the user, so its signals are held
        // back until the new value is in.
        const QSignalBlocker blockBox(BoxMacroLoop);
        BtnMacroLoop->setChecked(LoopOn(macro));
        BoxMacroLoop->setEnabled(BtnMacroLoop->isChecked());
        BoxMacroLoop->setValue(LoopBoxValue(macro));
    }
    // FRows and the list are filled in the same order, so a list row is also an index into FRows.
    // The edit commands turn rows into events through it, so it has to be rebuilt after every
    // change to the events.
    FRows = MacroRows(macro);
    for (const auto& row : FRows) {
        addEventRow(ListBoxMacroKey->count(), row.kind, row.text);
    }
    // While a recording runs the macro list stays locked; stopRecording clears FRecording before
    // it calls this, which unlocks it.
    ListBoxMacroList->setEnabled(!FRecording);
    BtnAutoDelay->setChecked(macro.nAutoAddDelay == 1);
}

void TFrmMacro::BtnMacroLoopMouseUp() {
    const bool on = BtnMacroLoop->isChecked();
    BoxMacroLoop->setEnabled(on);
    if (auto* macro = currentRecord()) {
        // The loop the mouse plays follows the switch at once: off is a count of 0.
        if (SetLoop(*macro, on, BoxMacroLoop->value())) {
            ShowMacroEvents(*macro);
        }
        // SetLoop may have stored a limited count, so the box is set again from the record,
        // without signalling another change.
        const QSignalBlocker block(BoxMacroLoop);
        BoxMacroLoop->setValue(LoopBoxValue(*macro));
    }
}

// Add Delay is the macro's own setting, kept with it: the box never changes by itself when a
// recording into the macro stops, and shows the same again when the macro is chosen again.
// The rows do not depend on it; they show every delay the macro holds.
void TFrmMacro::BtnAutoDelayMouseUp() {
    if (auto* macro = currentRecord()) {
        macro->nAutoAddDelay = BtnAutoDelay->isChecked() ? 1 : 0;
    }
}

// Counts only while the loop switch is on. A value of 0 turns the loop off: SetLoop stores 0, then
// the switch is released and the box disabled.
void TFrmMacro::BoxMacroLoopChange() {
    auto* macro = currentRecord();
    if (macro == nullptr || !BtnMacroLoop->isChecked()) {
        return;
    }
    const int value = BoxMacroLoop->value();
    // True means events were cut to fit the macro's capacity, so the rows no longer match and are
    // rebuilt.
    if (SetLoop(*macro, value > 0, value)) {
        ShowMacroEvents(*macro);
    }
    if (value == 0) {
        BtnMacroLoop->setChecked(false);
        BoxMacroLoop->setEnabled(false);
    }
}

// One handler for four buttons, told apart by tag. Insert, edit and delete need a chosen row; the
// mouse menu (3) also opens without one, so an empty macro can get its first event.
void TFrmMacro::BtnInsertDelayClick(int tag) {
    const int row = selectedEventRow();
    if (row < 0 && tag != 3) {
        return;
    }
    auto* macro = currentRecord();
    const int event = EventOfRow(FRows, row, macro != nullptr ? EventCount(*macro) : 0);
    switch (tag) {
    case 0: // Insert Delay
        if (macro != nullptr && InsertDelay(*macro, event)) {
            // The rows are rebuilt first, because RowOfEvent has to search rows that already
            // include the new delay.
            ShowMacroEvents(*macro);
            selectEventRow(RowOfEvent(FRows, event + 1));
        }
        return;
    case 1: { // Edit Delay
        // Only delay rows can be edited, and the bound check keeps a list row without an entry in
        // FRows from indexing past its end.
        if (macro == nullptr || row >= static_cast<int>(FRows.size()) ||
            FRows[static_cast<std::size_t>(row)].kind != MacroRowKind::Delay) {
            return;
        }
        // An editor that is already open only gets the focus back, so what has been typed is not
        // overwritten.
        if (TextEditDelay->isVisible()) {
            TextEditDelay->setFocus();
            return;
        }
        ListBoxMacroKey->setEnabled(true);
        // The editor is laid over the row at its present scroll position, not at row times height.
        const QRect place = ListBoxMacroKey->visualItemRect(ListBoxMacroKey->item(row));
        TextEditDelay->move(19, place.top());
        TextEditDelay->show();
        TextEditDelay->setEnabled(true);
        TextEditDelay->setText(QString::number(GetEventValue(macro->MacroList[event])));
        TextEditDelay->selectAll();
        TextEditDelay->setFocus();
        return;
    }
    case 2: // Delete
        if (macro != nullptr && DeleteEvent(*macro, event)) {
            ShowMacroEvents(*macro);
        }
        return;
    case 3: // Mouse Event
        // Nothing is inserted here; the choice arrives later in nxMenuEx1ItemsClick, which reads
        // the selected row again.
        nxMenuEx1->ShowMainMenu(BtnMouseEvent, uikit::TvgPlacement::Mouse);
        return;
    default:
        return;
    }
}

// Returns true for a key that is dealt with here and false for one the editor should handle
// itself, such as an arrow key.
bool TFrmMacro::delayEditorKeyPress(QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Escape) {
        // Esc closes the editor and keeps the delay; it does not cancel the whole manager.
        TextEditDelay->clear();
        // The text is already empty at this point, so a commit set off by the loss of focus would
        // find no value and change nothing.
        TextEditDelay->hide();
        TextEditDelay->move(-200, -200);
        ListBoxMacroKey->setFocus();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter on an empty editor is swallowed and leaves it open.
        if (!TextEditDelay->text().isEmpty()) {
            CommitDelayEditor();
        }
        return true;
    }
    const QString typed = event.text();
    if (key == Qt::Key_Backspace || typed.isEmpty() || !typed.at(0).isPrint()) {
        return false; // keys that type nothing keep their own effect
    }
    const QChar c = typed.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        const QString text = TextEditDelay->text();
        // Qt reports a selection start of -1 when nothing is selected; 0 is passed instead, with a
        // length of 0.
        const int start = TextEditDelay->hasSelectedText() ? TextEditDelay->selectionStart() : 0;
        const int length = static_cast<int>(TextEditDelay->selectedText().size());
        const QString next = DelayEditorTypeDigit(text, start, length, c);
        TextEditDelay->setText(next);
        TextEditDelay->setCursorPosition(static_cast<int>(next.size()));
    }
    return true; // anything else typed is swallowed
}

void TFrmMacro::CommitDelayEditor() {
    // Hiding the editor moves the focus, which may lead back here; the flag and the visibility
    // test make a second commit return at once.
    if (FCommittingDelay || !TextEditDelay->isVisible()) {
        return;
    }
    FCommittingDelay = true;
    // Text and row are read before the editor is hidden and cleared, since the text is gone
    // afterwards. Empty or non-digit text gives no value, and the macro stays unchanged.
    const auto value = DelayEditorValue(TextEditDelay->text());
    const int row = selectedEventRow();
    auto* macro = currentRecord();
    TextEditDelay->hide();
    TextEditDelay->clear();
    TextEditDelay->move(-200, -200);
    if (value && macro != nullptr) {
        const int event = EventOfRow(FRows, row, EventCount(*macro));
        SetDelayValue(*macro, event, *value);
        ShowMacroEvents(*macro);
        // The edited row stays chosen, so the next edit starts where the user is.
        selectEventRow(row);
    }
    ListBoxMacroKey->setFocus();
    FCommittingDelay = false;
}

void TFrmMacro::buildMouseEventMenu() {
    nxMenuEx1 = new uikit::TnxMenuEx(this);
    nxMenuEx1->setObjectName(QStringLiteral("nxMenuEx1"));
    nxMenuEx1->UseCustomMenuParams = true;
    auto& p = nxMenuEx1->Parameters();
    p.BGFill = QColor::fromRgba(0xE2414141);
    p.ItemHeight = 25;
    p.ItemWidth = 100;
    p.ItemAutoSize = false;
    p.ItemFont = uikit::theme::FormFont(QStringLiteral("Tahoma"), 13);
    p.ItemFontFill = Qt::white;
    p.ItemOverFill = QColor(0x1E, 0xA0, 0x3C);
    p.ItemDownFill = QColor::fromRgba(0xFF0093AA);
    const char* const buttons[] = {"Left Button", "Right Button", "Middle Button"};
    const char* const clicks[] = {"Left Click", "Right  Click", "Middle Click"};
    // The click entry has to stay third in each submenu, as nxMenuEx1ItemsClick takes an id with
    // remainder 3 modulo 100 for a click.
    for (int b = 0; b < 3; ++b) {
        auto* entry = nxMenuEx1->Items()->Add(QString::fromLatin1(buttons[b]));
        auto* level = entry->SubItems();
        level->Parameters().ItemHeight = 30;
        level->Add(QStringLiteral("Down"));
        level->Add(QStringLiteral("Up"));
        level->Add(QString::fromLatin1(clicks[b]));
    }
    // Capturing this is sound because the menu is a child of the form and is destroyed with it.
    nxMenuEx1->OnItemsClick = [this](uikit::TnxMenuItemEx*, const QString&, std::uint32_t id,
                                     const void*,
                                     std::int32_t) { nxMenuEx1ItemsClick(static_cast<int>(id)); };
}

void TFrmMacro::nxMenuEx1ItemsClick(int itemId) {
    auto* macro = currentRecord();
    if (macro == nullptr) {
        return;
    }
    const int row = selectedEventRow();
    const int event = EventOfRow(FRows, row, EventCount(*macro));
    if (!InsertMouseEvent(*macro, event, itemId)) {
        return;
    }
    ShowMacroEvents(*macro);
    // Example: id 203 leaves 3, so with event 4 the row of event 7 is chosen; id 201 leaves 1 and
    // gives event 5.
    const int inserted = itemId % 100 == 3 ? kClickEvents : 1;
    selectEventRow(RowOfEvent(FRows, event + inserted));
}

} // namespace tzgm::config
