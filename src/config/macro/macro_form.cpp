// The macro manager's form and its macro list.
#include "config/macro/macro_form.h"
#include "uikit/dialogs/modal_run.h"

#include "core/input/nx_hook.h"
#include "uikit/dialogs/dialog_template.h"
#include "uikit/dialogs/message_dialog.h"
#include "uikit/language/translate.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"
#include "uikit/theme/theme.h"

#include <QFocusEvent>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <cstring>

namespace tzgm::config {

using uikit::Translate;
namespace theme = uikit::theme;

namespace {

// kListStyle spells the same height out as 19px, and NewMacro works out the name box's place from
// this constant, so the two must change together.
constexpr int kMacroRowHeight = 19;
constexpr int kNameBoxHeight = 25;
// Where the name box rests while it is hidden; NewMacro moves it before showing it.
constexpr int kNameBoxParkedY = 150;
// The list is 296 pixels high. Below 14 rows the 25-pixel name box still fits, as 14 x 19 + 25 =
// 291; below 15 rows it would end at 310, so from 15 rows on it is placed against the last row.
constexpr int kRowsBeforeScrolling = 15;

const QString kListStyle =
    QStringLiteral("QListWidget { background: #0E1014; color: #E6E8EC; border: 1px solid #2A2E37;"
                   " border-radius: 6px; outline: none; }"
                   "QListWidget::item { height: 19px; padding-left: 4px; }"
                   "QListWidget::item:hover { background: #262A33; }"
                   "QListWidget::item:selected { background: #00384A; color: #00C2FF; }"
                   "QListWidget:disabled { color: #858B96; }");

const QString kEditStyle =
    QStringLiteral("QLineEdit { background: #1C1F26; color: #E6E8EC; border: 1px solid #00C2FF;"
                   " border-radius: 4px; padding: 0 4px; }");

uikit::TvgLabel* Heading(const QString& name, const QString& text, QWidget* parent, QRect geometry,
                         int size = 12, bool secondary = false) {
    auto* label = FormLabel(name, text, parent, size, true);
    label->setGeometry(geometry);
    if (secondary) {
        label->SetTextColor(theme::TextSecondary());
    }
    return label;
}

} // namespace

// The macros pass through three places: FMacroKeyInfoList is the packed record exchanged with the
// caller, FList is the working list that is edited while the form is open, and the list boxes
// display it. Showing the form unpacks the record into FList, and done packs it again. The
// constructor only builds the controls and connects the hook; the caller fills the records
// afterwards.
TFrmMacro::TFrmMacro(QWidget* owner)
    : FormDialog(owner, QSize(755, 520)),
      FMouseProfileInfo(std::make_unique<TMouseProfileInfoLayerkeyEx>()),
      FMouseButtonConfigInfo(std::make_unique<TMouseButtonConfigInfoLayerkeyEx>()),
      FMacroKeyInfoList(std::make_unique<TMACROKEYINFOLIST>()) {
    // Zeroed, so that a form shown without filled records starts from blank ones.
    std::memset(FMouseProfileInfo.get(), 0, sizeof *FMouseProfileInfo);
    std::memset(FMouseButtonConfigInfo.get(), 0, sizeof *FMouseButtonConfigInfo);
    std::memset(FMacroKeyInfoList.get(), 0, sizeof *FMacroKeyInfoList);
    setObjectName(QStringLiteral("FrmMacro"));
    buildForm();
    buildMouseEventMenu();

    nxHook1 = new TnxHook(this);
    nxHook1->setObjectName(QStringLiteral("nxHook1"));
    nxHook1->OnRecordKeyboardMacroKey = [this](int MacroType, int Key1, int AState, int Extended,
                                               TDateTime, const QString& MacroKeyString,
                                               const QString& MacroKeyStateString,
                                               const TMacroKeyList&) {
        nxHook1RecordKeyboardMacroKey(MacroType, Key1, AState, Extended, MacroKeyString,
                                      MacroKeyStateString);
    };
    // The finished recording arrives here as one list, whereas the callback above reports single
    // keys as they come.
    nxHook1->OnStopRecordKeyboardMacroKey = [this](const TMacroKeyList& items) {
        nxHook1StopRecordKeyboardMacroKey(items);
    };

    // FormCreate: nothing to edit until a macro is chosen.
    showNoMacro();
}

TFrmMacro::~TFrmMacro() {
    if (FRecording) {
        // The callback is removed before the recording stops, because it would otherwise call into
        // a form that is being destroyed. This matters when the form goes away while still
        // recording.
        nxHook1->OnStopRecordKeyboardMacroKey = nullptr;
        nxHook1->StopRecordKeyboardMacroKey();
    }
}

void TFrmMacro::buildForm() {
    auto* title = Heading(QStringLiteral("Label9"), QStringLiteral("Macro Manager"), this,
                          QRect(24, 10, 400, 30), 20);
    title->SetTextColor(theme::Accent());
    auto* glow = new QGraphicsDropShadowEffect(title);
    glow->setColor(theme::AccentGlow());
    glow->setBlurRadius(theme::kGlowWidth * 2);
    glow->setOffset(0, 0);
    title->setGraphicsEffect(glow);
    Heading(QStringLiteral("Label5"), QStringLiteral("Macro Exchange Version: TZ1.0"), this,
            QRect(24, 40, 400, 18), 11, true);

    auto* minimise = new StateButton(QStringLiteral("BSBTNMIN"), QString(), this);
    minimise->setGlyph(StateButton::Glyph::Minimise);
    connect(minimise, &QAbstractButton::clicked, this, [this] { // BSBTNMINClick
        // Minimises the owner's top-level window, since this form runs on top of it; without an
        // owner the form minimises itself.
        QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : this;
        main->showMinimized();
    });
    auto* close = AddCloseGlyph(QStringLiteral("BSBTNCLOSE")); // BSBTNCLOSEClick
    uikit::DialogTemplate::PlaceTitleGlyphs(*this, {close, minimise});

    Heading(QStringLiteral("Label10"), QStringLiteral("Macro List"), this, QRect(24, 68, 223, 22),
            15);
    Heading(QStringLiteral("Label11"), QStringLiteral("Actions"), this, QRect(265, 68, 242, 22),
            15);
    Heading(QStringLiteral("Label12"), QStringLiteral("Options"), this, QRect(521, 68, 210, 22),
            15);
    Heading(QStringLiteral("Label13"), QStringLiteral("SELECT,NEW,DELETE MACROS"), this,
            QRect(24, 94, 223, 18), 11, true);
    Heading(QStringLiteral("Label14"), QStringLiteral("KEYBOARD KEYS,DELAY,MOUSE KEYS"), this,
            QRect(265, 94, 242, 18), 11, true);

    // The macro list with its name box.
    ListBoxMacroList = new QListWidget(this);
    ListBoxMacroList->setObjectName(QStringLiteral("ListBoxMacroList"));
    ListBoxMacroList->setGeometry(24, 116, 223, 296);
    ListBoxMacroList->setStyleSheet(kListStyle);
    ListBoxMacroList->setFont(theme::FormFont(QStringLiteral("Tahoma"), 12));
    ListBoxMacroList->setUniformItemSizes(true);
    // A child of the viewport, not of the list, so its position is counted in the same coordinates
    // as the rows and it can be laid directly below or over them.
    TextMacroName = new QLineEdit(ListBoxMacroList->viewport());
    TextMacroName->setObjectName(QStringLiteral("TextMacroName"));
    TextMacroName->setGeometry(0, kNameBoxParkedY, 224, kNameBoxHeight);
    TextMacroName->setMaxLength(kMacroNameLength);
    TextMacroName->setStyleSheet(kEditStyle);
    TextMacroName->hide();
    // Hidden and disabled while unused, so that it cannot take the focus.
    TextMacroName->setEnabled(false);
    TextMacroName->installEventFilter(this);
    // The handler uses PanelMaroEdit and BSBTNDELETE, which are created further down. That works
    // because the list has no rows until the form is shown, so no selection can change before they
    // exist.
    connect(ListBoxMacroList, &QListWidget::itemSelectionChanged, this, [this] {
        // ListBoxMacroListChange
        const bool chosen = selectedMacroRow() >= 0;
        PanelMaroEdit->setEnabled(chosen);
        BSBTNDELETE->setEnabled(chosen);
        if (!chosen) {
            showNoMacro();
        } else {
            // Keeps an exception from leaving the slot, as Qt does not support exceptions passing
            // through its signal delivery.
            try {
                ShowSelectedMacro();
            } catch (const std::exception&) {
                // The event list may stay empty; the choice itself stands.
            }
        }
    });
    // A click on the row already chosen changes no selection and so sends no selection signal;
    // this connection reloads its events all the same.
    connect(ListBoxMacroList, &QListWidget::itemClicked, this,
            [this] { ShowSelectedMacro(); }); // ListBoxMacroListClick

    BSBTNNEW = new StateButton(QStringLiteral("BSBTNNEW"), QStringLiteral("NEW"), this);
    BSBTNNEW->setGeometry(24, 422, 106, 30);
    connect(BSBTNNEW, &QAbstractButton::clicked, this, &TFrmMacro::NewMacro);
    BSBTNDELETE = new StateButton(QStringLiteral("BSBTNDELETE"), QStringLiteral("DELETE"), this);
    BSBTNDELETE->setGeometry(137, 422, 110, 30);
    connect(BSBTNDELETE, &QAbstractButton::clicked, this, &TFrmMacro::DeleteSelectedMacro);

    // The event list with its delay editor.
    ListBoxMacroKey = new QListWidget(this);
    ListBoxMacroKey->setObjectName(QStringLiteral("ListBoxMacroKey"));
    ListBoxMacroKey->setGeometry(265, 116, 242, 336);
    ListBoxMacroKey->setStyleSheet(kListStyle);
    ListBoxMacroKey->setFont(theme::FormFont(QStringLiteral("Tahoma"), 12));
    ListBoxMacroKey->setMouseTracking(true);
    ListBoxMacroKey->setUniformItemSizes(true);
    // Lives in the viewport of the event list and is parked outside the visible area. It is two
    // pixels higher than a row, which leaves room for its border.
    TextEditDelay = new QLineEdit(ListBoxMacroKey->viewport());
    TextEditDelay->setObjectName(QStringLiteral("TextEditDelay"));
    TextEditDelay->setGeometry(-200, -200, 168, kMacroRowHeight + 2);
    TextEditDelay->setStyleSheet(kEditStyle);
    TextEditDelay->hide();
    TextEditDelay->installEventFilter(this);

    // The options column.
    PanelMaroEdit = new QWidget(this);
    PanelMaroEdit->setObjectName(QStringLiteral("PanelMaroEdit"));
    PanelMaroEdit->setGeometry(521, 94, 210, 358);
    Heading(QStringLiteral("Label15"), QStringLiteral("More options for professtional users"),
            PanelMaroEdit, QRect(0, 0, 210, 18), 11, true);
    Heading(QStringLiteral("Label16"), QStringLiteral("RECORD OPTIONS"), PanelMaroEdit,
            QRect(0, 28, 210, 20), 12);
    BtnMacroRecord = new StateButton(QStringLiteral("BtnMacroRecord"),
                                     QStringLiteral("Start Record"), PanelMaroEdit);
    BtnMacroRecord->SetStaysPressed(true);
    BtnMacroRecord->setGeometry(0, 52, 210, 34);
    connect(BtnMacroRecord, &QAbstractButton::clicked, this, &TFrmMacro::BtnMacroRecordMouseUp);
    BtnRecordbefore = new StateButton(QStringLiteral("BtnRecordbefore"),
                                      QStringLiteral("Record before"), PanelMaroEdit);
    BtnRecordbefore->SetStaysPressed(true);
    BtnRecordbefore->setTag(0);
    BtnRecordbefore->setGeometry(0, 92, 102, 30);
    BtnRecordafter = new StateButton(QStringLiteral("BtnRecordafter"),
                                     QStringLiteral("Record after"), PanelMaroEdit);
    BtnRecordafter->SetStaysPressed(true);
    BtnRecordafter->setTag(1);
    BtnRecordafter->setGeometry(108, 92, 102, 30);
    // Both buttons share one handler, which is given the button that was clicked; the pointer is
    // captured by value because the loop variable ends with the loop.
    for (auto* button : {BtnRecordbefore, BtnRecordafter}) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { BtnRecordbeforeMouseUp(button); });
    }

    Heading(QStringLiteral("Label17"), QStringLiteral("EDIT OPTIONS"), PanelMaroEdit,
            QRect(0, 136, 210, 20), 12);
    BtnMacroLoop = new StateButton(QStringLiteral("BtnMacroLoop"), QString(), PanelMaroEdit);
    BtnMacroLoop->SetStaysPressed(true);
    BtnMacroLoop->setGlyph(StateButton::Glyph::Check);
    BtnMacroLoop->setGeometry(0, 164, 24, 24);
    connect(BtnMacroLoop, &QAbstractButton::clicked, this, &TFrmMacro::BtnMacroLoopMouseUp);
    FormLabel(QStringLiteral("Label2"), QStringLiteral("Loop"), PanelMaroEdit, 12, true)
        ->setGeometry(32, 164, 90, 24);
    BoxMacroLoop = new QSpinBox(PanelMaroEdit);
    BoxMacroLoop->setObjectName(QStringLiteral("BoxMacroLoop"));
    BoxMacroLoop->setRange(0, 10);
    BoxMacroLoop->setButtonSymbols(QAbstractSpinBox::NoButtons);
    BoxMacroLoop->setAlignment(Qt::AlignCenter);
    BoxMacroLoop->setFont(theme::NumberFont(13, true));
    BoxMacroLoop->setStyleSheet(
        QStringLiteral("QSpinBox { background: #0E1014; color: #E6E8EC; border: 1px solid #2A2E37;"
                       " border-radius: 6px; } QSpinBox:disabled { color: #858B96; }"));
    BoxMacroLoop->setGeometry(130, 162, 80, 28);
    BoxMacroLoop->setEnabled(false);
    connect(BoxMacroLoop, &QSpinBox::valueChanged, this, &TFrmMacro::BoxMacroLoopChange);
    BtnAutoDelay = new StateButton(QStringLiteral("BtnAutoDelay"), QString(), PanelMaroEdit);
    BtnAutoDelay->SetStaysPressed(true);
    BtnAutoDelay->setGlyph(StateButton::Glyph::Check);
    BtnAutoDelay->setChecked(true);
    BtnAutoDelay->setGeometry(0, 198, 24, 24);
    connect(BtnAutoDelay, &QAbstractButton::clicked, this, &TFrmMacro::BtnAutoDelayMouseUp);
    FormLabel(QStringLiteral("Label1"), QStringLiteral("Add Delay"), PanelMaroEdit, 12, true)
        ->setGeometry(32, 198, 170, 24);

    // The button field is a reference to the form's own pointer, so the loop below sets the
    // members BtnInsertDelay to BtnMouseEvent while it creates the buttons.
    struct EditButton {
        StateButton*& button;
        const char* name;
        const char* caption;
        int tag;
        QRect geometry;
    };
    const EditButton editButtons[] = {
        {BtnInsertDelay, "BtnInsertDelay", "Insert Delay", 0, QRect(0, 236, 102, 30)},
        {BtnEditDelay, "BtnEditDelay", "Edit Delay", 1, QRect(108, 236, 102, 30)},
        {BtnDelete, "BtnDelete", "Delete", 2, QRect(0, 272, 102, 30)},
        {BtnMouseEvent, "BtnMouseEvent", "Mouse Event", 3, QRect(108, 272, 102, 30)},
    };
    for (const auto& e : editButtons) {
        e.button = new StateButton(QString::fromLatin1(e.name), QString::fromLatin1(e.caption),
                                   PanelMaroEdit);
        e.button->setTag(e.tag);
        e.button->setGeometry(e.geometry);
        // Copied for the lambda: the table is local to buildForm and is gone when a click arrives,
        // so e must not be captured by reference.
        const int tag = e.tag;
        connect(e.button, &QAbstractButton::clicked, this,
                [this, tag] { BtnInsertDelayClick(tag); });
    }

    auto* ok =
        new StateButton(QStringLiteral("BSBTNOK"), QStringLiteral("OK"), this, kModalResultOK);
    auto* cancel = new StateButton(QStringLiteral("BSBTNCANCEL"), QStringLiteral("CANCEL"), this,
                                   kModalResultCancel);
    uikit::DialogTemplate::PlaceButtons(*this, {ok, cancel});
    SetDefaultButton(ok);
}

// Loading waits for the show because ShowMacroForm fills the records and sets the current macro
// after construction. Loading comes before displaying, as ShowMacroList reads FList and not the
// packed record.
void TFrmMacro::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    LoadMacroList();
    ShowMacroList();
}

void TFrmMacro::LoadMacroList() {
    FList.LoadMacroList(*FMacroKeyInfoList);
    // Set after the load, since the position refers to the list just loaded.
    FList.SetCurrentMacro(FCurrentMacroAtOpen);
}

// Rebuilds all rows from FList, so row i of the list box is macro i of the working list. Other
// methods rely on this when they use a row number as a macro position.
void TFrmMacro::ShowMacroList() {
    ListBoxMacroList->clear();
    if (FList.Count() == 0) {
        showNoMacro();
        return;
    }
    for (int i = 0; i < FList.Count(); ++i) {
        auto* row = new QListWidgetItem(FList.Name(i));
        row->setSizeHint(QSize(130, kMacroRowHeight));
        ListBoxMacroList->addItem(row);
    }
    ListBoxMacroList->setFocus();
    const int current = FList.CurrentMacro();
    if (current >= 0) {
        ListBoxMacroList->setCurrentRow(current);
    } else {
        ListBoxMacroList->clearSelection();
        showNoMacro();
    }
    if (current >= 0) {
        // Choosing the row normally shows the events through the selection signal already; this
        // call does not depend on that signal.
        ShowMacroEvents(FList.Macro(current));
    }
}

// Leaves the event list as it is, so a caller whose macro is gone clears that list itself, as
// DeleteSelectedMacro does.
void TFrmMacro::showNoMacro() {
    // Nothing to edit: the options wait for a macro, and Add Delay shows the setting a new
    // macro starts with, so the first recording into it has the delays the box showed.
    PanelMaroEdit->setEnabled(false);
    BSBTNDELETE->setEnabled(false);
    BtnAutoDelay->setChecked(true);
}

// A list widget can have a current item that is not selected, for instance after clearSelection,
// which keeps the current row. Both are tested, and -1 means that no macro is chosen.
int TFrmMacro::selectedMacroRow() const {
    const auto* item = ListBoxMacroList->currentItem();
    return item != nullptr && item->isSelected() ? ListBoxMacroList->currentRow() : -1;
}

void TFrmMacro::ShowSelectedMacro() {
    const int row = selectedMacroRow();
    if (row < 0) {
        return;
    }
    ListBoxMacroKey->clear();
    // FList remembers the choice, which is how a later rebuild finds the row to select again.
    FList.SetCurrentMacro(row);
    if (FList.IsPosition(row)) {
        ShowMacroEvents(FList.Macro(row));
    }
}

// Only opens the name box; the macro is made in CommitMacroName when the name is finished. If the
// box is already open it just gets the focus back, so a name being typed is not lost.
void TFrmMacro::NewMacro() {
    if (TextMacroName->isVisible()) {
        TextMacroName->setFocus();
        return;
    }
    if (FList.Count() >= kMacroLimit) {
        uikit::ShowMessageDialog(
            Translate(QStringLiteral("Warning!")),
            Translate(QStringLiteral("You can create macros shall not exceed 20!")), this);
        return;
    }
    ListBoxMacroList->setEnabled(true);
    const int count = ListBoxMacroList->count();
    // The first free row: with 3 macros the box goes to y = 57.
    int y = count * kMacroRowHeight;
    if (count >= kRowsBeforeScrolling) {
        const QRect last = ListBoxMacroList->visualItemRect(ListBoxMacroList->item(count - 1));
        // Lines up the lower edges of the box and the last row. QRect::bottom() is the last pixel
        // inside the row, hence the + 1: a last row from 266 to 284 gives y = 285 - 25 = 260, and
        // the box covers 260 to 284.
        y = last.bottom() + 1 - kNameBoxHeight;
    }
    TextMacroName->move(0, y);
    // Shown and enabled first, as a disabled widget does not accept the focus.
    TextMacroName->show();
    TextMacroName->setEnabled(true);
    TextMacroName->setFocus();
}

// Ends the name entry, whether by Enter, Esc or loss of focus. Hiding the box takes its focus
// away, and the resulting FocusOut can lead back here through eventFilter; the visibility test
// ends that nested call, so one name is not submitted twice. The text is read before the box is
// cleared.
void TFrmMacro::CommitMacroName() {
    if (!TextMacroName->isVisible()) {
        return;
    }
    const QString name = TextMacroName->text();
    TextMacroName->move(0, kNameBoxParkedY);
    TextMacroName->hide();
    TextMacroName->setEnabled(false);
    TextMacroName->clear();
    switch (FList.NewMacro(name)) {
    // Esc ends here as well: it clears the box first, so the name arrives empty and no macro is
    // made.
    case MacroWorkingList::NewResult::Empty:
        return;
    case MacroWorkingList::NewResult::SelectedExisting:
        ListBoxMacroList->setFocus();
        // The name is already in the list, so its row is selected, and the selection signal loads
        // its events.
        ListBoxMacroList->setCurrentRow(FList.CurrentMacro());
        return;
    case MacroWorkingList::NewResult::LimitReached:
        uikit::ShowMessageDialog(
            Translate(QStringLiteral("Warning!")),
            Translate(QStringLiteral("You can create macros shall not exceed 20!")), this);
        return;
    case MacroWorkingList::NewResult::Created:
        ListBoxMacroKey->clear();
        ShowMacroList();
        return;
    }
}

void TFrmMacro::DeleteSelectedMacro() {
    const int row = selectedMacroRow();
    if (row < 0 || !FList.DeleteMacro(row)) {
        return;
    }
    // The old events and FRows go before the rebuild, because with no macro left to show
    // ShowMacroList would leave them standing.
    ListBoxMacroKey->clear();
    FRows.clear();
    ShowMacroList();
}

void TFrmMacro::SaveMacroList() {
    FList.SaveMacroList(*FMacroKeyInfoList);
}

// The recording is stopped before the list is packed, so that the packed record matches FList as
// the recording left it. Packing happens for any result, Cancel included; the caller's data stays
// untouched then because ShowMacroForm copies back on OK alone.
void TFrmMacro::done(int result) {
    if (FRecording) {
        stopRecording();
    }
    SaveMacroList();
    FormDialog::done(result);
}

// Returning true keeps an event from the edit box and ends its handling here. A FocusOut is acted
// on but still passed on, so that the edit box can do its own work on losing the focus.
bool TFrmMacro::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TextMacroName) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Esc leaves the name unmade; it does not cancel the whole manager.
            TextMacroName->clear();
            CommitMacroName();
            return true;
        }
        // Enter is taken when the key is released, while Esc above is caught on the press, before
        // the dialog can react to it.
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                CommitMacroName(); // TextMacroNameKeyUp
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // TextMacroNameKillFocus: a single blank keeps the box open.
            if (TextMacroName->text() != QStringLiteral(" ")) {
                CommitMacroName();
            }
        }
    } else if (watched == TextEditDelay) {
        // All key presses go to delayEditorKeyPress, whose result decides whether the editor still
        // receives them.
        if (event->type() == QEvent::KeyPress) {
            return delayEditorKeyPress(*static_cast<QKeyEvent*>(event));
        }
        // An empty editor is not committed on losing the focus, and neither is one that is already
        // hidden.
        if (event->type() == QEvent::FocusOut && TextEditDelay->isVisible() &&
            !TextEditDelay->text().isEmpty()) {
            CommitDelayEditor(); // TextEditDelayKillFocus
        }
    }
    return FormDialog::eventFilter(watched, event);
}

// Works on copies of all three records, so the caller's data changes only on OK. The profile goes
// in but does not come back, whereas the button set, the macro list and the current position do.
int ShowMacroForm(const TMouseProfileInfoLayerkeyEx& profile,
                  TMouseButtonConfigInfoLayerkeyEx& buttonSet, TMACROKEYINFOLIST& macroList,
                  int& currentMacro, QWidget* owner) {
    TFrmMacro form(owner);
    form.FCreateByOther = true;
    *form.FMouseProfileInfo = profile;
    *form.FMouseButtonConfigInfo = buttonSet;
    *form.FMacroKeyInfoList = macroList;
    // Must come before RunModal, because the position is used as soon as the form is shown.
    form.SetCurrentMacro(currentMacro);
    const int result = uikit::RunModal(form);
    if (result == kModalResultOK) {
        // The form packed its list when it closed.
        buttonSet = *form.FMouseButtonConfigInfo;
        macroList = *form.FMacroKeyInfoList;
        currentMacro = form.CurrentMacro();
    }
    return result;
}

} // namespace tzgm::config
