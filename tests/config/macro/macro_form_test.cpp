/*
 * Drives the macro manager through its controls and checks three things against each other: the
 * rows it shows, the working list behind them, and the bytes the profile encoder makes from that
 * list. Most tests open the form without a modal loop, choose a macro, click buttons and feed key
 * events with chosen times through a fake input hook. Tests of modal behaviour arm answerNextModal
 * before the call or click that blocks. The last tests use the Qt hook instead and send key events
 * to the form's window.
 */
#include "config/macro/macro_form.h"

#include "../dialogs/modal_answer.h"
#include "config/macro/macro_list.h"
#include "core/device/profile_encoder.h"
#include "core/keys/key_code.h"
#include "core/records/profile_defaults.h"
#include "core/records/wide_text.h"
#include "macro_test_support.h"
#include "platform/input/gui/qt_input_hook.h"
#include "support/fake_input_hook.h"
#include "uikit/controls/text_label.h"
#include "uikit/language/translate.h"
#include "uikit/menus/menu_popup.h"
#include "uikit/menus/nx_menu_ex.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tzgm::test {
namespace {

using namespace config;

// A macro given only a name and events does not loop and has Add Delay on.
struct Stored {
    QString name;
    EventList events;
    Word loop = 0;
    Word autoDelay = 1;
};

std::unique_ptr<TMACROKEYINFOLIST> listOf(const std::vector<Stored>& macros) {
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    // Unused slots are zeroed as well, so that whole lists can be compared with memcmp.
    std::memset(list.get(), 0, sizeof *list);
    Word i = 0;
    for (const auto& m : macros) {
        auto& macro = list->MacroInfos[i];
        // This replaces the whole record, so the name, loop count and index have to be set after
        // it.
        macro = macroOf(m.events, m.autoDelay);
        SetMacroName(macro, m.name);
        macro.nLoopCount = m.loop;
        macro.nMacroIndex = i++;
    }
    list->nMacroInfoCount = i;
    return list;
}

// A manager shown without its own modal loop, so a test can drive it step by step.
class MacroFormTest : public ::testing::Test {
protected:
    // The order of these members matters: the loader must exist before the scope takes it, and the
    // form, declared last, is destroyed first, while the scope is still in place.
    std::shared_ptr<FakeInputHookLoader> loader = std::make_shared<FakeInputHookLoader>();
    ScopedInputHookLoader scope{loader};
    std::unique_ptr<TFrmMacro> form;

    TFrmMacro& open(const std::vector<Stored>& macros, int current) {
        // A second call destroys the form of the first, so references to its controls must be
        // fetched again afterwards.
        form = std::make_unique<TFrmMacro>();
        *form->FMacroKeyInfoList = *listOf(macros);
        // The list has to be in the form before a macro is chosen from it. An index of -1 chooses
        // none.
        form->SetCurrentMacro(current);
        form->show();
        return *form;
    }
    template <typename W = QWidget> W& get(const char* name) { return child<W>(*form, name); }
    void click(const char* name) { get<QAbstractButton>(name).click(); }
    QListWidget& events() { return get<QListWidget>("ListBoxMacroKey"); }
    QStringList rows() {
        QStringList texts;
        for (int i = 0; i < events().count(); ++i) {
            texts << events().item(i)->text();
        }
        return texts;
    }
    // Reads the form's working list, which holds the edits before OK. A macro must be chosen,
    // because the index is used without a check.
    const TMACROKEYINFO& current() {
        return form->WorkingList().Macro(form->WorkingList().CurrentMacro());
    }
    FakeInputHookLibrary& library() { return *loader->library(); }
};

TEST_F(MacroFormTest, OpeningWithoutAChoiceShowsNothingToEdit) {
    open({{"one", {kDownA, kUpA}}, {"two", {}}}, -1);
    EXPECT_EQ(get<QListWidget>("ListBoxMacroList").count(), 2);
    EXPECT_TRUE(get<QListWidget>("ListBoxMacroList").selectedItems().isEmpty());
    EXPECT_EQ(events().count(), 0);
    EXPECT_FALSE(get("PanelMaroEdit").isEnabled());
    EXPECT_FALSE(get("BSBTNDELETE").isEnabled());
    // Start Record springs back without a macro.
    get<QAbstractButton>("BtnMacroRecord").setChecked(true);
    // setChecked puts the button down without a click, so the handler is called directly to see it
    // let the button up again.
    form->BtnMacroRecordMouseUp();
    EXPECT_FALSE(get<QAbstractButton>("BtnMacroRecord").isChecked());
    EXPECT_FALSE(form->Recording());
}

TEST_F(MacroFormTest, NewNameEnterCreatesAndChoosesTheMacro) {
    open({}, -1);
    click("BSBTNNEW");
    auto& name = get<QLineEdit>("TextMacroName");
    ASSERT_TRUE(name.isVisible());
    // The box itself limits the name, so a longer one cannot be typed.
    EXPECT_EQ(name.maxLength(), 50);
    QTest::keyClicks(&name, "Zoom");
    QTest::keyClick(&name, Qt::Key_Return);
    EXPECT_FALSE(name.isVisible());
    EXPECT_EQ(form->CurrentMacro(), 0);
    EXPECT_EQ(get<QListWidget>("ListBoxMacroList").item(0)->text(), QStringLiteral("Zoom"));
    EXPECT_TRUE(get("PanelMaroEdit").isEnabled());
    // The same name again chooses it; a blank left by focus loss keeps the box open.
    click("BSBTNNEW");
    QTest::keyClicks(&name, " ");
    QFocusEvent out(QEvent::FocusOut);
    // The focus event is sent by hand, so the test does not depend on the desktop really moving
    // the focus.
    QCoreApplication::sendEvent(&name, &out);
    EXPECT_TRUE(name.isVisible());
    name.setText("Zoom");
    QCoreApplication::sendEvent(&name, &out);
    // "Zoom" matches the macro made above, so that one is chosen and no second one is added.
    EXPECT_EQ(form->WorkingList().Count(), 1);
    // Esc in the name box makes no macro and leaves the manager open.
    click("BSBTNNEW");
    QTest::keyClicks(&name, "Other");
    QTest::keyClick(&name, Qt::Key_Escape);
    EXPECT_FALSE(name.isVisible());
    // Esc must stop at the name box. If it went on to the dialog it would cancel the whole
    // manager.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->WorkingList().Count(), 1);
}

// Add Delay is the chosen macro's own setting. With no macro it cannot be set and shows what a
// new macro starts with, so the first recording into a new macro has the delays the box showed.
TEST_F(MacroFormTest, AddDelayShowsTheChosenMacrosOwnSetting) {
    open({{"off", {kDownA, kUpA}, 0, 0}, {"on", {kDownA, delayOf(20), kUpA}, 0, 1}}, -1);
    auto& box = get<QAbstractButton>("BtnAutoDelay");
    auto& macros = get<QListWidget>("ListBoxMacroList");
    EXPECT_FALSE(box.isEnabled());
    // Going back to row 0 shows that the box also turns off again, not just on.
    for (const int row : {0, 1, 0}) {
        macros.setCurrentRow(row);
        EXPECT_TRUE(box.isEnabled()) << row;
        EXPECT_EQ(box.isChecked(), row == 1) << row;
    }
    // Row 0 is "off". Deleting it moves "on" up to row 0, and the box has to follow.
    click("BSBTNDELETE");
    EXPECT_TRUE(box.isChecked()); // "on" is chosen now
    macros.setCurrentRow(0);
    click("BSBTNDELETE");
    ASSERT_EQ(macros.count(), 0);
    EXPECT_FALSE(box.isEnabled());
    EXPECT_TRUE(box.isChecked());
}

TEST_F(MacroFormTest, TheFirstRecordingAfterNewHasTheDelaysTheBoxShowed) {
    open({{"off", {}, 0, 0}}, 0);
    auto& box = get<QAbstractButton>("BtnAutoDelay");
    ASSERT_FALSE(box.isChecked());
    get<QListWidget>("ListBoxMacroList").clearSelection();
    ASSERT_FALSE(box.isEnabled());
    // Kept before New is clicked, to compare with the box once the new macro has been chosen. The
    // earlier macro had the box off, so a state carried over from it would fail here.
    const bool shown = box.isChecked();
    EXPECT_TRUE(shown);
    click("BSBTNNEW");
    auto& name = get<QLineEdit>("TextMacroName");
    QTest::keyClicks(&name, "Zoom");
    QTest::keyClick(&name, Qt::Key_Return);
    ASSERT_EQ(form->CurrentMacro(), 1);
    EXPECT_TRUE(box.isEnabled());
    EXPECT_EQ(box.isChecked(), shown);
    // The same button starts and stops the recording.
    click("BtnMacroRecord");
    library().key(65, true, 1000);
    // The last argument is the time of the key event, so the recorded delay is 1300 - 1000 = 300
    // ms.
    library().key(65, false, 1300);
    click("BtnMacroRecord");
    EXPECT_EQ(EventsOf(current()), (EventList{kDownA, delayOf(300), kUpA}));
    EXPECT_EQ(current().nAutoAddDelay, 1);
}

TEST_F(MacroFormTest, TheTwentyFirstMacroShowsTheLimit) {
    std::vector<Stored> twenty;
    for (int i = 0; i < 20; ++i) {
        twenty.push_back({QStringLiteral("m%1").arg(i), {}});
    }
    open(twenty, 0);
    QString title, text;
    // This has to be armed first, because the click on New does not return until the warning is
    // closed. The texts are copied inside the callback, while the warning still exists.
    answerNextModal([&](QDialog& warning) {
        title = child<uikit::TvgLabel>(warning, "LabelTitle").Text();
        text = child<uikit::TvgLabel>(warning, "LabelText").Text();
        child<QAbstractButton>(warning, "BtnOK").click();
    });
    click("BSBTNNEW");
    EXPECT_EQ(title, QStringLiteral("Warning!"));
    EXPECT_EQ(text, QStringLiteral("You can create macros shall not exceed 20!"));
    EXPECT_FALSE(get("TextMacroName").isVisible());
    EXPECT_EQ(form->WorkingList().Count(), 20);
}

TEST_F(MacroFormTest, TheMouseEventMenuNamesItsEntriesByTheirIds) {
    open({{"m", {}}}, 0);
    auto* menu = form->MouseEventMenu().Items();
    ASSERT_EQ(menu->Count(), 3);
    std::vector<std::uint32_t> ids;
    for (int b = 0; b < 3; ++b) {
        // Submenu b has the id b + 1 and its entry a has 100 * (b + 1) + a + 1, so the middle
        // button's Up is 302. MouseMenuEvents reads the same numbers.
        ids.push_back(menu->Items(b)->ItemID());
        for (int a = 0; a < 3; ++a) {
            ids.push_back(menu->Items(b)->SubItems()->Items(a)->ItemID());
        }
    }
    EXPECT_EQ(ids,
              (std::vector<std::uint32_t>{1, 101, 102, 103, 2, 201, 202, 203, 3, 301, 302, 303}));
    // The two spaces are part of the caption.
    EXPECT_EQ(menu->Items(1)->SubItems()->Items(2)->Caption, QStringLiteral("Right  Click"));
    // A click on "Middle Button" / "Up" reaches the manager with its id.
    menu->Items(2)->SubItems()->Items(1)->DoClick();
    EXPECT_EQ(EventsOf(current()), (EventList{{1, 0, 4, 0}}));
    EXPECT_EQ(events().currentRow(), 0);
}

TEST_F(MacroFormTest, MouseEventMenuAndDelayEditor) {
    open({{"m", {}}}, 0);
    // Calls the click handler directly with the id for a left click, so no menu has to be opened.
    form->nxMenuEx1ItemsClick(103);
    EXPECT_EQ(rows(),
              (QStringList{" [ Mouse Left Click ] Down", "[ 10 ] ms", " [ Mouse Left Click ] Up"}));
    // The last inserted event becomes the chosen row, so another insert goes on after it.
    EXPECT_EQ(events().currentRow(), 2);
    EXPECT_EQ(current().nAutoAddDelay, 1);

    events().setCurrentRow(1);
    click("BtnEditDelay");
    auto& editor = get<QLineEdit>("TextEditDelay");
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.text(), QStringLiteral("10"));
    editor.clear();
    QTest::keyClicks(&editor, "7x0000"); // the letter never enters
    EXPECT_EQ(editor.text(), QStringLiteral("70000"));
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible());
    // 70000 does not fit in the two bytes of a delay and is stored as 65535. SetDelayValue alone
    // would refuse such a value.
    EXPECT_EQ(GetEventValue(current().MacroList[1]), 65535);
    EXPECT_EQ(rows().at(1), QStringLiteral("[ 65535 ] ms"));
    // The row stays chosen although its text has changed.
    EXPECT_EQ(events().currentRow(), 1);

    // Esc leaves the editor, the delay as it was and the manager open.
    click("BtnEditDelay");
    ASSERT_TRUE(editor.isVisible());
    // As with the name box, Esc must end only the editor and not reach the dialog.
    QTest::keyClick(&editor, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(GetEventValue(current().MacroList[1]), 65535);

    // Edit Delay on a row that is not a delay opens nothing; Delete removes the row's event.
    events().setCurrentRow(0);
    click("BtnEditDelay");
    EXPECT_FALSE(editor.isVisible());
    events().setCurrentRow(0);
    click("BtnDelete");
    EXPECT_EQ(EventCount(current()), 2);
}

TEST_F(MacroFormTest, RowsStandForTheirEventsWhenSomeEventsHaveNoRows) {
    // An event of an unknown type and a key in no known state have no rows: rows A down, A up,
    // B down, B up.
    const TMACROEVENT unknown{9, 0, 0, 0};
    const TMACROEVENT stateless{4, 2, 67, 0};
    open({{"m", {kDownA, unknown, kUpA, stateless, kDownB, kUpB}, 0, 0}}, 0);
    ASSERT_EQ(events().count(), 4);
    // Rows and events are numbered differently here, because events 1 and 3 have no row. Taking
    // row 2 as event 2 would delete A's release instead of B's press.
    events().setCurrentRow(2); // B down, event 4
    click("BtnDelete");
    EXPECT_EQ(EventsOf(current()), (EventList{kDownA, unknown, kUpA, stateless, kUpB}));
}

TEST_F(MacroFormTest, SwitchingTheLoopOffStoresZero) {
    open({{"m", {kDownA, kUpA}, 3}}, 0);
    EXPECT_TRUE(get<QAbstractButton>("BtnMacroLoop").isChecked());
    EXPECT_EQ(get<QSpinBox>("BoxMacroLoop").value(), 3);
    click("BtnMacroLoop");
    // A count of 0 is itself the "no loop" setting, so switching the button off has to clear the 3
    // that was stored.
    EXPECT_EQ(current().nLoopCount, 0);
    EXPECT_FALSE(get("BoxMacroLoop").isEnabled());
    click("BtnMacroLoop");
    // The box can be used again once the loop is back on, and its value goes straight into the
    // working list.
    get<QSpinBox>("BoxMacroLoop").setValue(5);
    EXPECT_EQ(current().nLoopCount, 5);
}

TEST_F(MacroFormTest, ADamagedEventCountShowsWhatTheRecordHolds) {
    auto list = listOf({{"m", keyPairs(30)}});
    // The count is damaged after the list has been built, which is why this test does not go
    // through open().
    list->MacroInfos[0].MacroListCount = 100000;
    form = std::make_unique<TFrmMacro>();
    *form->FMacroKeyInfoList = *list;
    form->SetCurrentMacro(0);
    form->show();
    EXPECT_EQ(events().count(), 60);
    events().setCurrentRow(59);
    click("BtnDelete");
    // Checks the raw field and not EventCount, which would hide a count that was still damaged:
    // the delete has to write 60 - 1.
    EXPECT_EQ(current().MacroListCount, 59);
}

TEST_F(MacroFormTest, RecordingAWholeMacroThenAfterARow) {
    open({{"m", {}}}, 0);
    click("BtnMacroRecord");
    ASSERT_TRUE(form->Recording());
    EXPECT_EQ(get<QAbstractButton>("BtnMacroRecord").text(), QStringLiteral("Stop Record"));
    // OK and the macro list are locked while recording, so the list cannot be handed back and the
    // target macro cannot change halfway.
    EXPECT_FALSE(get("BSBTNOK").isEnabled());
    EXPECT_FALSE(get("ListBoxMacroList").isEnabled());
    library().key(65, true, 1000);
    library().key(65, false, 1300);
    // The rows appear while the recording is still running.
    EXPECT_EQ(rows(), (QStringList{" [ A ] Down", "[ 300 ] ms", " [ A ] Up"}));
    click("BtnMacroRecord");
    EXPECT_FALSE(form->Recording());
    // A key event holds type 4, then 1 for down or 0 for up, then the key code. The delay of 300
    // ms is 0x012C, low byte first.
    EXPECT_EQ(EventsOf(current()), (EventList{{4, 1, 65, 0}, {6, 0, 0x2C, 0x01}, {4, 0, 65, 0}}));
    EXPECT_TRUE(get("BSBTNOK").isEnabled());

    // After row 1 (the delay), with Add Delay off: B down and up go between the delay and A up,
    // and the list shows the merged macro at once.
    click("BtnAutoDelay");
    events().setCurrentRow(1);
    click("BtnRecordafter");
    ASSERT_TRUE(form->Recording());
    library().key(66, true, 5000);
    // The keys are 100 ms apart, but Add Delay is off, so no delay is recorded.
    library().key(66, false, 5100);
    // Three rows from before and the two new ones, shown before the recording is stopped.
    EXPECT_EQ(rows().size(), 5);
    // Stop Record also ends a recording started with Record After, and the check at the end sees
    // that button released too.
    click("BtnMacroRecord");
    EXPECT_EQ(EventsOf(current()), (EventList{kDownA, delayOf(300), kDownB, kUpB, kUpA}));
    EXPECT_EQ(current().nAutoAddDelay, 0); // the box as the user left it
    EXPECT_FALSE(get<QAbstractButton>("BtnAutoDelay").isChecked());
    EXPECT_EQ(rows(),
              (QStringList{" [ A ] Down", "[ 300 ] ms", " [ B ] Down", " [ B ] Up", " [ A ] Up"}));
    EXPECT_FALSE(get<QAbstractButton>("BtnRecordafter").isChecked());
}

TEST_F(MacroFormTest, RecordBeforeRowZeroAndWithoutARowSpringsBack) {
    open({{"m", {kDownA, kUpA}}}, 0);
    events().clearSelection();
    // clearSelection leaves the current row as it is, so that has to be cleared as well for there
    // to be no row at all.
    events().setCurrentRow(-1);
    click("BtnRecordbefore");
    EXPECT_FALSE(get<QAbstractButton>("BtnRecordbefore").isChecked());
    EXPECT_FALSE(form->Recording());
    events().setCurrentRow(0);
    click("BtnRecordbefore");
    ASSERT_TRUE(form->Recording());
    library().key(66, true, 1000);
    // Add Delay is on here, yet this gap of 5 ms leaves no delay event between the two B events.
    library().key(66, false, 1005);
    click("BtnMacroRecord");
    EXPECT_EQ(EventsOf(current()), (EventList{kDownB, kUpB, kDownA, kUpA}));
}

TEST_F(MacroFormTest, OKHandsBackThePackedListAndCancelNothing) {
    const auto stored = listOf({{"a", {kDownA, kUpA}}, {"b", {}}, {"c", {kDownB, kUpB}}});
    auto buttons = std::make_unique<TMouseButtonConfigInfoLayerkeyEx>();
    // A fill pattern instead of zeros makes a change to the button record visible: a two-byte
    // field reads as 0x1111.
    std::memset(buttons.get(), 0x11, sizeof *buttons);
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    std::memset(profile.get(), 0, sizeof *profile);

    auto list = std::make_unique<TMACROKEYINFOLIST>(*stored);
    int current = 1;
    // The manager opens with "b" chosen, because current is 1, so Delete removes that macro.
    answerNextModal([&](QDialog& manager) {
        child<QAbstractButton>(manager, "BSBTNDELETE").click(); // deletes "b"
        child<QAbstractButton>(manager, "BSBTNCANCEL").click();
    });
    // The code for Cancel is 2 and the code for OK is 1. After Cancel neither the list nor the
    // current index may differ from what was passed in.
    EXPECT_EQ(ShowMacroForm(*profile, *buttons, *list, current), 2);
    EXPECT_EQ(std::memcmp(list.get(), stored.get(), sizeof *list), 0);
    EXPECT_EQ(current, 1);

    answerNextModal([&](QDialog& manager) {
        child<QAbstractButton>(manager, "BSBTNDELETE").click();
        child<QAbstractButton>(manager, "BSBTNOK").click();
    });
    EXPECT_EQ(ShowMacroForm(*profile, *buttons, *list, current), 1);
    EXPECT_EQ(list->nMacroInfoCount, 2);
    // "c" has moved from slot 2 into the gap at slot 1, and its stored index is renumbered to
    // match.
    EXPECT_EQ(wideText(list->MacroInfos[1].szMacroName), QStringLiteral("c"));
    EXPECT_EQ(list->MacroInfos[1].nMacroIndex, 1);
    EXPECT_EQ(current, 1);                                     // the last remaining macro
    EXPECT_EQ(buttons->ButtonFuncInfo[3].ButtonIndex, 0x1111); // handed back unchanged
}

// ---- The event list shows what Apply writes

// The events Apply writes for the macro put on a button, three bytes each, as the encoder gives
// them (the loop event left out).
std::vector<TMacroEventBytes> sentEvents(const TMACROKEYINFO& macro) {
    auto profile = MakeDefaultProfile(kSensorTypeIndexed);
    auto& list = profile->MacroKeyInfoList();
    std::memset(&list, 0, sizeof list);
    list.nMacroInfoCount = 1;
    list.MacroInfos[0] = macro;
    // The macro may come from another slot, but here it is in slot 0. The index must say so before
    // the record is copied to the button below.
    list.MacroInfos[0].nMacroIndex = 0;
    TBUTTONFUNCINFO& entry = profile->MouseButtonConfigInfo().ButtonFuncInfo[3];
    entry.MacroKey = list.MacroInfos[0];
    entry.MenuID = 1102;
    entry.FunctionIndex = 28;
    entry.FunctionGroup = 4;
    entry.FunctionCode = 17;
    const TProfileBlocks blocks = EncodeProfileBlocks(*profile);
    // The slot length is in bytes, at three for each event. A macro of three events that loops
    // takes 12 bytes: 12 / 3 = 4, less the loop event, leaves 3. An empty slot of a looping macro
    // would give -1, which the next line raises to 0.
    const int count = MacroSlotLength(blocks.Macros, 0) / 3 - (macro.nLoopCount != 0 ? 1 : 0);
    std::vector<TMacroEventBytes> sent(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Slot 0 starts at the beginning of the block, so event i is found at byte 3 * i.
        std::memcpy(sent[i].data(), blocks.Macros.data() + 3 * i, 3);
    }
    return sent;
}

// Whether a row shows the event the mouse receives as `sent`: its kind, key or button, state
// and delay are read back from what the row shows and encoded again.
bool rowShows(const QListWidgetItem& row, const TMacroEventBytes& sent) {
    const QString look = row.data(Qt::UserRole).toString();
    const QString text = row.text();
    const auto open = text.indexOf(QLatin1String("[ ")) + 2;
    // For " [ A ] Down" the opening bracket is at 1, so the shown text starts at 3. The closing "
    // ]" is found at 4, which leaves the one character "A".
    const QString shown = text.mid(open, text.indexOf(QLatin1String(" ]"), open) - open);
    const Cardinal down = text.endsWith(QLatin1String(" Down")) ? 1 : 0;
    TMacroEventBytes bytes{};
    if (look == QLatin1String("ListItemDelay")) {
        const auto ms = shown.toUInt();
        // Splits the time as a delay event does: 300 gives a low byte of 0x2C and a high byte of
        // 1.
        EncodeMacroEvent(MACRO_EVENT_DELAY, 0, ms & 0xFF, ms >> 8, bytes);
        return bytes == sent;
    }
    if (look == QLatin1String("ListItemMouse")) {
        // The button values are 1, 2 and 4, the same as in the events made by the mouse menu.
        for (const Cardinal button : {1u, 2u, 4u}) {
            if (uikit::Translate(GetKeyDescription(static_cast<int>(button), 0)) == shown) {
                EncodeMacroEvent(MACRO_EVENT_MOUSE, down, button, 0, bytes);
                return bytes == sent;
            }
        }
        return false;
    }
    // A key row says its state twice, by its style and by its text. If the two disagree, the row
    // is wrong whatever was sent.
    if ((look == QLatin1String("ListItemKeyDown")) != (down == 1)) {
        return false;
    }
    // Descriptions cannot be turned back into keys directly, so each key code is tried, with and
    // without the extended flag. A matching name with other bytes does not end the search, because
    // another key may have the same description.
    for (int vk = 1; vk < 256; ++vk) {
        for (int extended : {0, 1}) {
            const int usage = VKToHIDCode(vk, extended);
            if (usage > 0 && usage < 256 && GetKeyDescription(vk, extended) == shown) {
                // Key events are encoded with the HID usage and not with the virtual key code that
                // the macro stores.
                EncodeMacroEvent(MACRO_EVENT_KEY, down, static_cast<Cardinal>(usage),
                                 static_cast<Cardinal>(extended), bytes);
                if (bytes == sent) {
                    return true;
                }
            }
        }
    }
    return false;
}

enum class Do { RecordWhole, RecordBefore, RecordAfter, AddDelay, InsertDelay, MouseClick, Delete };
struct Step {
    Do what;
    int row = -1; // the event row chosen first
};
struct RowsAsSentCase {
    const char* name;
    Stored stored;
    std::vector<Step> steps;
};

// Runs a list of user steps on one macro and, after each step, compares every row with the event
// the encoder produces for it.
class MacroRowsAsSent : public MacroFormTest {
protected:
    // Each recording types its own key: down, 413 ms, up.
    void record(const char* button, int row) {
        if (row >= 0) {
            events().setCurrentRow(row);
        }
        click(button);
        // A failed ASSERT leaves only this helper. The calling test goes on with its next check.
        ASSERT_TRUE(form->Recording());
        library().key(static_cast<std::uint32_t>(key), true, time);
        library().key(static_cast<std::uint32_t>(key), false, time + 413);
        // The next recording gets a new key and later times, so its events can be told apart from
        // earlier ones. Neither is reset between cases.
        ++key;
        time += 5000;
        // The button is clicked only while a recording is running, because otherwise the click
        // would start a new one.
        if (form->Recording()) {
            click("BtnMacroRecord");
        }
    }
    void run(const Step& step) {
        switch (step.what) {
        case Do::RecordWhole:
            record("BtnMacroRecord", -1);
            break;
        case Do::RecordBefore:
            record("BtnRecordbefore", step.row);
            break;
        case Do::RecordAfter:
            record("BtnRecordafter", step.row);
            break;
        case Do::AddDelay:
            click("BtnAutoDelay");
            break;
        case Do::InsertDelay:
            events().setCurrentRow(step.row);
            click("BtnInsertDelay");
            break;
        case Do::MouseClick:
            events().setCurrentRow(step.row);
            // Id 103 inserts three events after the row: left button down, a 10 ms delay and left
            // button up.
            form->nxMenuEx1ItemsClick(103);
            break;
        case Do::Delete:
            events().setCurrentRow(step.row);
            click("BtnDelete");
            break;
        }
    }
    void expectRowsAsSent(const std::string& where) {
        const auto sent = sentEvents(current());
        // The counts must agree before the loop, which uses the row number as an index into the
        // sent events.
        ASSERT_EQ(static_cast<std::size_t>(events().count()), sent.size()) << where;
        for (int i = 0; i < events().count(); ++i) {
            EXPECT_TRUE(rowShows(*events().item(i), sent[static_cast<std::size_t>(i)]))
                << where << ", row " << i << ": " << events().item(i)->text().toStdString();
        }
    }
    int key = 65;
    std::uint32_t time = 1000;
};

TEST_F(MacroRowsAsSent, EveryPathShowsTheEventsTheMouseReceives) {
    const EventList delayed{kDownA, delayOf(50), kUpA};
    const std::vector<RowsAsSentCase> cases{
        {"recorded with Add Delay off, then after a row with it on",
         {"m", {}, 0, 0},
         {{Do::RecordWhole}, {Do::AddDelay}, {Do::RecordAfter, 1}}},
        {"recorded with Add Delay on", {"m", {}, 0, 0}, {{Do::AddDelay}, {Do::RecordWhole}}},
        {"before the first row with Add Delay on, into a macro without delays",
         {"m", {kDownA, kUpA}, 0, 0},
         {{Do::AddDelay}, {Do::RecordBefore, 0}}},
        {"after a row with Add Delay off, into a macro with delays, the box toggled after",
         {"m", delayed, 0, 1},
         {{Do::AddDelay}, {Do::RecordAfter, 2}, {Do::AddDelay}, {Do::AddDelay}}},
        {"a stored macro holding delays with Add Delay off, then edited",
         {"m", delayed, 0, 0},
         {{Do::InsertDelay, 0},
          {Do::Delete, 1},
          {Do::MouseClick, 0},
          {Do::AddDelay},
          {Do::Delete, 0}}},
        {"whole recordings with Add Delay on, then off, then a merge before a row",
         {"m", delayed, 0, 1},
         {{Do::RecordWhole},
          {Do::AddDelay},
          {Do::RecordWhole},
          {Do::AddDelay},
          {Do::RecordBefore, 1}}},
        {"a mouse click into a macro with Add Delay off, then merges with it off",
         {"m", {kDownB, kUpB}, 0, 0},
         {{Do::MouseClick, 0}, {Do::AddDelay}, {Do::RecordAfter, 3}, {Do::RecordBefore, 1}}},
    };
    for (const auto& c : cases) {
        // Each case gets a new form, so the reference to the Add Delay box is fetched after this
        // call.
        open({c.stored}, 0);
        expectRowsAsSent(std::string(c.name) + ", as opened");
        auto& addDelay = get<QAbstractButton>("BtnAutoDelay");
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            const std::string where = std::string(c.name) + ", step " + std::to_string(s);
            // Remembered before the step, because a recording may add delays to the macro but must
            // not switch the user's box.
            const bool boxBefore = addDelay.isChecked();
            run(c.steps[s]);
            expectRowsAsSent(where);
            // Only the recording steps are checked for this. Clicking Add Delay is meant to change
            // the box, and a mouse click with a delay turns the setting on.
            if (c.steps[s].what == Do::RecordWhole || c.steps[s].what == Do::RecordBefore ||
                c.steps[s].what == Do::RecordAfter) {
                EXPECT_EQ(addDelay.isChecked(), boxBefore) << where << ": the box changed itself";
            }
        }
        // Chosen again, the macro shows the same rows and its box as the user left it.
        const bool box = addDelay.isChecked();
        // Fills the rows again from the stored macro, so rows that were right only because of the
        // last edit would show up here.
        form->ShowSelectedMacro();
        expectRowsAsSent(std::string(c.name) + ", chosen again");
        EXPECT_EQ(addDelay.isChecked(), box) << c.name;
    }
}

// The Qt back end: keys typed into the manager's window while it records.
TEST(MacroFormQtHook, EnterAndEscAreRecordedIntoTheMacro) {
    // This test does not use the fixture, because the fixture installs the fake hook.
    ScopedInputHookLoader scope{std::make_shared<platform::QtInputHookLoader>()};
    TFrmMacro form;
    *form.FMacroKeyInfoList = *listOf({{"m", {}}});
    form.SetCurrentMacro(0);
    form.show();
    form.activateWindow();
    // The window has to be on screen before key events are sent to it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    child<QAbstractButton>(form, "BtnAutoDelay").click(); // off: key events only
    child<QAbstractButton>(form, "BtnMacroRecord").click();
    ASSERT_TRUE(form.Recording());
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The events go to the QWindow and not to a widget, so they enter where real key input
        // does.
        QCoreApplication::sendEvent(form.windowHandle(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(form.windowHandle(), &release);
    }
    EXPECT_TRUE(form.isVisible());
    child<QAbstractButton>(form, "BtnMacroRecord").click();
    // 13 and 27 are the virtual key codes of Enter and Esc.
    EXPECT_EQ(EventsOf(form.WorkingList().Macro(0)),
              (EventList{{4, 1, 13, 0}, {4, 0, 13, 0}, {4, 1, 27, 0}, {4, 0, 27, 0}}));
    // Not recording any more: Esc is Cancel again.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &esc);
    EXPECT_FALSE(form.isVisible());
    // The same code that ShowMacroForm returns for the Cancel button.
    EXPECT_EQ(form.result(), 2);
}

// Two keys can share a key code and differ only in the extended flag. The second one pressed must
// not be taken for a repeat of the first, and its release must not end the first.
TEST(MacroFormQtHook, KeypadKeysWhileTheirTwinsAreHeldArePressesOfTheirOwn) {
    ScopedInputHookLoader scope{std::make_shared<platform::QtInputHookLoader>()};
    TFrmMacro form;
    *form.FMacroKeyInfoList = *listOf({{"m", {}, 0, 0}});
    form.SetCurrentMacro(0);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    child<QAbstractButton>(form, "BtnMacroRecord").click();
    ASSERT_TRUE(form.Recording());
    // Enter down, keypad Enter down and up, Enter up; then the same with Down and keypad Down
    // (Num Lock off: the keypad key is the arrow without the extended flag).
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool press;
    } typed[] = {
        {Qt::Key_Return, Qt::NoModifier, true},     {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, false}, {Qt::Key_Return, Qt::NoModifier, false},
        {Qt::Key_Down, Qt::NoModifier, true},       {Qt::Key_Down, Qt::KeypadModifier, true},
        {Qt::Key_Down, Qt::KeypadModifier, false},  {Qt::Key_Down, Qt::NoModifier, false},
    };
    for (const auto& t : typed) {
        // The keypad modifier is what tells the two Down keys apart, since both arrive as
        // Key_Down.
        QKeyEvent event(t.press ? QEvent::KeyPress : QEvent::KeyRelease, t.key, t.modifiers);
        QCoreApplication::sendEvent(form.windowHandle(), &event);
    }
    // Eight key events were sent and each has a row of its own, so none was merged or dropped.
    EXPECT_EQ(child<QListWidget>(form, "ListBoxMacroKey").count(), 8);
    child<QAbstractButton>(form, "BtnMacroRecord").click();
    // The last field is the extended flag, and it runs in opposite ways for the two pairs. Keypad
    // Enter has 1 and the main Enter 0, while the arrow key Down has 1 and the keypad Down 0.
    EXPECT_EQ(EventsOf(form.WorkingList().Macro(0)), (EventList{{4, 1, 13, 0},
                                                                {4, 1, 13, 1},
                                                                {4, 0, 13, 1},
                                                                {4, 0, 13, 0},
                                                                {4, 1, 40, 1},
                                                                {4, 1, 40, 0},
                                                                {4, 0, 40, 0},
                                                                {4, 0, 40, 1}}));
}

} // namespace
} // namespace tzgm::test
