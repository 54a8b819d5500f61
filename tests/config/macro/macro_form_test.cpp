#include "config/macro/macro_form.h"

#include "../dialogs/modal_answer.h"
#include "config/macro/macro_list.h"
#include "core/records/wide_text.h"
#include "macro_test_support.h"
#include "platform/input/gui/qt_input_hook.h"
#include "support/fake_input_hook.h"
#include "uikit/controls/text_label.h"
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

#include <cstring>
#include <memory>

namespace tzgm::test {
namespace {

using namespace config;

struct Stored {
    QString name;
    EventList events;
    Word loop = 0;
    Word autoDelay = 1;
};

std::unique_ptr<TMACROKEYINFOLIST> listOf(const std::vector<Stored>& macros) {
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    std::memset(list.get(), 0, sizeof *list);
    Word i = 0;
    for (const auto& m : macros) {
        auto& macro = list->MacroInfos[i];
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
    std::shared_ptr<FakeInputHookLoader> loader = std::make_shared<FakeInputHookLoader>();
    ScopedInputHookLoader scope{loader};
    std::unique_ptr<TFrmMacro> form;

    TFrmMacro& open(const std::vector<Stored>& macros, int current) {
        form = std::make_unique<TFrmMacro>();
        *form->FMacroKeyInfoList = *listOf(macros);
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
    form->BtnMacroRecordMouseUp();
    EXPECT_FALSE(get<QAbstractButton>("BtnMacroRecord").isChecked());
    EXPECT_FALSE(form->Recording());
}

TEST_F(MacroFormTest, NewNameEnterCreatesAndChoosesTheMacro) {
    open({}, -1);
    click("BSBTNNEW");
    auto& name = get<QLineEdit>("TextMacroName");
    ASSERT_TRUE(name.isVisible());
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
    QCoreApplication::sendEvent(&name, &out);
    EXPECT_TRUE(name.isVisible());
    name.setText("Zoom");
    QCoreApplication::sendEvent(&name, &out);
    EXPECT_EQ(form->WorkingList().Count(), 1);
    // Esc in the name box makes no macro and leaves the manager open.
    click("BSBTNNEW");
    QTest::keyClicks(&name, "Other");
    QTest::keyClick(&name, Qt::Key_Escape);
    EXPECT_FALSE(name.isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->WorkingList().Count(), 1);
}

TEST_F(MacroFormTest, TheTwentyFirstMacroShowsTheLimit) {
    std::vector<Stored> twenty;
    for (int i = 0; i < 20; ++i) {
        twenty.push_back({QStringLiteral("m%1").arg(i), {}});
    }
    open(twenty, 0);
    QString title, text;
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
        ids.push_back(menu->Items(b)->ItemID());
        for (int a = 0; a < 3; ++a) {
            ids.push_back(menu->Items(b)->SubItems()->Items(a)->ItemID());
        }
    }
    EXPECT_EQ(ids,
              (std::vector<std::uint32_t>{1, 101, 102, 103, 2, 201, 202, 203, 3, 301, 302, 303}));
    EXPECT_EQ(menu->Items(1)->SubItems()->Items(2)->Caption, QStringLiteral("Right  Click"));
    // A click on "Middle Button" / "Up" reaches the manager with its id.
    menu->Items(2)->SubItems()->Items(1)->DoClick();
    EXPECT_EQ(EventsOf(current()), (EventList{{1, 0, 4, 0}}));
    EXPECT_EQ(events().currentRow(), 0);
}

TEST_F(MacroFormTest, MouseEventMenuAndDelayEditor) {
    open({{"m", {}}}, 0);
    form->nxMenuEx1ItemsClick(103);
    EXPECT_EQ(rows(),
              (QStringList{" [ Mouse Left Click ] Down", "[ 10 ] ms", " [ Mouse Left Click ] Up"}));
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
    EXPECT_EQ(GetEventValue(current().MacroList[1]), 65535);
    EXPECT_EQ(rows().at(1), QStringLiteral("[ 65535 ] ms"));
    EXPECT_EQ(events().currentRow(), 1);

    // Esc leaves the editor, the delay as it was and the manager open.
    click("BtnEditDelay");
    ASSERT_TRUE(editor.isVisible());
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

TEST_F(MacroFormTest, RowsStandForTheirEventsWhenDelaysHaveNoRows) {
    // Delays hidden: rows A down, A up, B down, B up.
    open({{"m", {kDownA, delayOf(50), kUpA, delayOf(60), kDownB, kUpB}, 0, 0}}, 0);
    ASSERT_EQ(events().count(), 4);
    events().setCurrentRow(2); // B down, event 4
    click("BtnDelete");
    EXPECT_EQ(EventsOf(current()), (EventList{kDownA, delayOf(50), kUpA, delayOf(60), kUpB}));
}

TEST_F(MacroFormTest, SwitchingTheLoopOffStoresZero) {
    open({{"m", {kDownA, kUpA}, 3}}, 0);
    EXPECT_TRUE(get<QAbstractButton>("BtnMacroLoop").isChecked());
    EXPECT_EQ(get<QSpinBox>("BoxMacroLoop").value(), 3);
    click("BtnMacroLoop");
    EXPECT_EQ(current().nLoopCount, 0);
    EXPECT_FALSE(get("BoxMacroLoop").isEnabled());
    click("BtnMacroLoop");
    get<QSpinBox>("BoxMacroLoop").setValue(5);
    EXPECT_EQ(current().nLoopCount, 5);
}

TEST_F(MacroFormTest, ADamagedEventCountShowsWhatTheRecordHolds) {
    auto list = listOf({{"m", keyPairs(30)}});
    list->MacroInfos[0].MacroListCount = 100000;
    form = std::make_unique<TFrmMacro>();
    *form->FMacroKeyInfoList = *list;
    form->SetCurrentMacro(0);
    form->show();
    EXPECT_EQ(events().count(), 60);
    events().setCurrentRow(59);
    click("BtnDelete");
    EXPECT_EQ(current().MacroListCount, 59);
}

TEST_F(MacroFormTest, RecordingAWholeMacroThenAfterARow) {
    open({{"m", {}}}, 0);
    click("BtnMacroRecord");
    ASSERT_TRUE(form->Recording());
    EXPECT_EQ(get<QAbstractButton>("BtnMacroRecord").text(), QStringLiteral("Stop Record"));
    EXPECT_FALSE(get("BSBTNOK").isEnabled());
    EXPECT_FALSE(get("ListBoxMacroList").isEnabled());
    library().key(65, true, 1000);
    library().key(65, false, 1300);
    EXPECT_EQ(rows(), (QStringList{" [ A ] Down", "[ 300 ] ms", " [ A ] Up"}));
    click("BtnMacroRecord");
    EXPECT_FALSE(form->Recording());
    EXPECT_EQ(EventsOf(current()), (EventList{{4, 1, 65, 0}, {6, 0, 0x2C, 0x01}, {4, 0, 65, 0}}));
    EXPECT_TRUE(get("BSBTNOK").isEnabled());

    // After row 1 (the delay), with Add Delay off: B down and up go between the delay and A up,
    // and the list shows the merged macro at once.
    click("BtnAutoDelay");
    events().setCurrentRow(1);
    click("BtnRecordafter");
    ASSERT_TRUE(form->Recording());
    library().key(66, true, 5000);
    library().key(66, false, 5100);
    EXPECT_EQ(rows().size(), 5);
    click("BtnMacroRecord");
    EXPECT_EQ(EventsOf(current()), (EventList{kDownA, delayOf(300), kDownB, kUpB, kUpA}));
    EXPECT_EQ(current().nAutoAddDelay, 1); // the macro keeps its own
    EXPECT_EQ(rows(),
              (QStringList{" [ A ] Down", "[ 300 ] ms", " [ B ] Down", " [ B ] Up", " [ A ] Up"}));
    EXPECT_FALSE(get<QAbstractButton>("BtnRecordafter").isChecked());
}

TEST_F(MacroFormTest, RecordBeforeRowZeroAndWithoutARowSpringsBack) {
    open({{"m", {kDownA, kUpA}}}, 0);
    events().clearSelection();
    events().setCurrentRow(-1);
    click("BtnRecordbefore");
    EXPECT_FALSE(get<QAbstractButton>("BtnRecordbefore").isChecked());
    EXPECT_FALSE(form->Recording());
    events().setCurrentRow(0);
    click("BtnRecordbefore");
    ASSERT_TRUE(form->Recording());
    library().key(66, true, 1000);
    library().key(66, false, 1005);
    click("BtnMacroRecord");
    EXPECT_EQ(EventsOf(current()), (EventList{kDownB, kUpB, kDownA, kUpA}));
}

TEST_F(MacroFormTest, OKHandsBackThePackedListAndCancelNothing) {
    const auto stored = listOf({{"a", {kDownA, kUpA}}, {"b", {}}, {"c", {kDownB, kUpB}}});
    auto buttons = std::make_unique<TMouseButtonConfigInfoLayerkeyEx>();
    std::memset(buttons.get(), 0x11, sizeof *buttons);
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    std::memset(profile.get(), 0, sizeof *profile);

    auto list = std::make_unique<TMACROKEYINFOLIST>(*stored);
    int current = 1;
    answerNextModal([&](QDialog& manager) {
        child<QAbstractButton>(manager, "BSBTNDELETE").click(); // deletes "b"
        child<QAbstractButton>(manager, "BSBTNCANCEL").click();
    });
    EXPECT_EQ(ShowMacroForm(*profile, *buttons, *list, current), 2);
    EXPECT_EQ(std::memcmp(list.get(), stored.get(), sizeof *list), 0);
    EXPECT_EQ(current, 1);

    answerNextModal([&](QDialog& manager) {
        child<QAbstractButton>(manager, "BSBTNDELETE").click();
        child<QAbstractButton>(manager, "BSBTNOK").click();
    });
    EXPECT_EQ(ShowMacroForm(*profile, *buttons, *list, current), 1);
    EXPECT_EQ(list->nMacroInfoCount, 2);
    EXPECT_EQ(wideText(list->MacroInfos[1].szMacroName), QStringLiteral("c"));
    EXPECT_EQ(list->MacroInfos[1].nMacroIndex, 1);
    EXPECT_EQ(current, 1);                                     // the last remaining macro
    EXPECT_EQ(buttons->ButtonFuncInfo[3].ButtonIndex, 0x1111); // handed back unchanged
}

// The Qt back end: keys typed into the manager's window while it records.
TEST(MacroFormQtHook, EnterAndEscAreRecordedIntoTheMacro) {
    ScopedInputHookLoader scope{std::make_shared<platform::QtInputHookLoader>()};
    TFrmMacro form;
    *form.FMacroKeyInfoList = *listOf({{"m", {}}});
    form.SetCurrentMacro(0);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    child<QAbstractButton>(form, "BtnAutoDelay").click(); // off: key events only
    child<QAbstractButton>(form, "BtnMacroRecord").click();
    ASSERT_TRUE(form.Recording());
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(form.windowHandle(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(form.windowHandle(), &release);
    }
    EXPECT_TRUE(form.isVisible());
    child<QAbstractButton>(form, "BtnMacroRecord").click();
    EXPECT_EQ(EventsOf(form.WorkingList().Macro(0)),
              (EventList{{4, 1, 13, 0}, {4, 0, 13, 0}, {4, 1, 27, 0}, {4, 0, 27, 0}}));
    // Not recording any more: Esc is Cancel again.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &esc);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), 2);
}

} // namespace
} // namespace tzgm::test
