/*
 * Runs the three key dialogs through their launchers and checks both the answer and the record
 * that comes back. A handler set with answerNextModal works inside the open dialog while the
 * launcher blocks, so what it sees is copied to locals and compared after the launcher returns.
 * Recorded keys come in two ways: from a fake hook library that the test drives directly, or from
 * the Qt back end, which takes key events sent to the dialog's window. The fire key dialog records
 * nothing and is tested through its two number boxes.
 */
#include "config/dialogs/combo_key_form.h"
#include "config/dialogs/fire_key_form.h"
#include "config/dialogs/single_key_form.h"

#include "modal_answer.h"
#include "platform/input/gui/qt_input_hook.h"
#include "support/fake_input_hook.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QWindow>

#include <memory>

namespace tzgm::test {
namespace {

using namespace config;

// Presses the button from code, so neither the focus nor a recording in progress has a say in it.
void click(QDialog& form, const char* button) {
    child<QAbstractButton>(form, button).click();
}

// Keys typed into the form's window, as the window system delivers them.
void typeInto(QDialog& form, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              bool release = true) {
    // The native window is there only after the form has been shown, so this may be called only
    // from a handler of an open dialog.
    QWindow* window = form.windowHandle();
    ASSERT_NE(window, nullptr);
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
    QCoreApplication::sendEvent(window, &press);
    // Without the release the key stays held, as a modifier must while the next key is typed.
    if (release) {
        QKeyEvent up(QEvent::KeyRelease, qtKey, modifiers);
        QCoreApplication::sendEvent(window, &up);
    }
}

class FakeHookDialogs : public ::testing::Test {
protected:
    // Declared before scope, which is built from it; members are constructed in the order of their
    // declaration.
    std::shared_ptr<FakeInputHookLoader> loader = std::make_shared<FakeInputHookLoader>();
    ScopedInputHookLoader scope{loader};
    // The library is loaded only while a dialog uses it. Once the dialog has closed, the pointer
    // is null, so call this only from inside a handler.
    FakeInputHookLibrary& library() { return *loader->library(); }
};

TEST_F(FakeHookDialogs, SingleKeyRecordsTheLastKeyAndReturnsItOnOK) {
    TSINGLEKEYINFO key{0, 0};
    QString shownAtOpen, shownAfter;
    answerNextModal([&](QDialog& form) {
        shownAtOpen = child<QLineEdit>(form, "TextSingle").text();
        // The arguments are the key code, down or up, and the time of the event. 81 is the code of
        // Q.
        library().key(81, true, 100);
        library().key(81, false, 150);
        shownAfter = child<QLineEdit>(form, "TextSingle").text();
        click(form, "BitmapStateButton2");
    });
    EXPECT_EQ(ShowSingleKeyForm(key), 1);
    EXPECT_EQ(shownAtOpen, QString());
    EXPECT_EQ(shownAfter, QStringLiteral("Q"));
    EXPECT_EQ(key.nKeyValue1, 81);
    EXPECT_EQ(key.nKey1Extended, 0);
    // The recording ended with the form, and the library went with its last user.
    EXPECT_EQ(loader->library(), nullptr);
}

// Cancel does not put the old key back: the record goes in with 65 and comes back with 163. A
// caller has to look at the answer before it uses the record.
TEST_F(FakeHookDialogs, SingleKeyCancelAndCloseReturnTwoWithTheLastKey) {
    for (const char* button : {"BitmapStateButton3", "BitmapStateButton1"}) {
        TSINGLEKEYINFO key{65, 0};
        // Both handlers serve the same dialog, in the order they were set. The first records a key
        // and leaves the dialog open, the second closes it. The last argument marks the key as
        // extended and comes back as nKey1Extended.
        answerNextModal([&](QDialog&) { library().key(163, true, 100, true); });
        answerNextModal([&](QDialog& form) { click(form, button); });
        EXPECT_EQ(ShowSingleKeyForm(key), 2) << button;
        EXPECT_EQ(key.nKeyValue1, 163);
        EXPECT_EQ(key.nKey1Extended, 1);
    }
}

TEST_F(FakeHookDialogs, ComboShowsTheStoredOrderThenTheRecordedOne) {
    TCOMBOKEYINFO combo{65, 0, 0, 0, MOD_ALT | MOD_CTRL};
    QString atOpen, recorded;
    std::optional<bool> bSwallowed, shiftSwallowed;
    answerNextModal([&](QDialog& form) {
        atOpen = child<QLineEdit>(form, "TextCombo").text();
        // Shift goes down and up again before the combination starts, so it leaves no trace in the
        // result. The hook lets it through, while the A pressed later under Ctrl and Alt is
        // swallowed.
        shiftSwallowed = library().key(160, true, 10);
        library().key(160, false, 20);
        // Ctrl goes down before Alt, the reverse of the order shown at opening, so the text has to
        // change from Alt+Ctrl+A to Ctrl+Alt+A.
        library().key(162, true, 100);
        library().key(164, true, 120);
        bSwallowed = library().key(65, true, 500);
        recorded = child<QLineEdit>(form, "TextCombo").text();
        click(form, "BTNOK");
    });
    EXPECT_EQ(ShowComboKeyForm(combo), 1);
    EXPECT_EQ(atOpen, QStringLiteral("Alt+Ctrl+A"));
    EXPECT_EQ(recorded, QStringLiteral("Ctrl+Alt+A"));
    EXPECT_EQ(shiftSwallowed, std::optional<bool>(false));
    EXPECT_EQ(bSwallowed, std::optional<bool>(true));
    EXPECT_EQ(combo.nKeyValue1, 65);
    // The modifiers are bits of one mask, which cannot hold the order in which they were pressed.
    EXPECT_EQ(combo.nModifier, MOD_CTRL | MOD_ALT);
}

TEST_F(FakeHookDialogs, WithoutTheLibraryTheKeyComesBackAsItWent) {
    auto missing = std::make_shared<FakeInputHookLoader>(FakeInputHookLoader::Mode::Missing);
    // Takes the place of the fixture's loader until the end of this test.
    ScopedInputHookLoader missingScope{missing};
    TSINGLEKEYINFO key{66, 0};
    answerNextModal([&](QDialog& form) {
        typeInto(form, Qt::Key_Escape); // not recording: Esc is Cancel
    });
    EXPECT_EQ(ShowSingleKeyForm(key), 2);
    EXPECT_EQ(key.nKeyValue1, 66);
    // The failed load is reported once, and the dialog still opens and can be answered.
    EXPECT_EQ(missing->errors().size(), 1);
}

// Nothing is edited before OK, so the limits come from filling the boxes alone: 0 and 0 are raised
// to 1 and 10, 3 and 60 pass unchanged, 500 and 65535 are cut to 30 and 5000.
TEST(FireKeyDialog, BoxesLimitTheRecordFromTheStart) {
    struct Case {
        TFIREKEYINFO in;
        TFIREKEYINFO out;
    };
    for (const auto& c :
         {Case{{0, 0}, {1, 10}}, Case{{3, 60}, {3, 60}}, Case{{500, 65535}, {30, 5000}}}) {
        TFIREKEYINFO fire = c.in;
        answerNextModal([&](QDialog& form) { click(form, "BitmapStateButton2"); });
        EXPECT_EQ(ShowFireKeyForm(fire), 1);
        EXPECT_EQ(fire.nLoopCount, c.out.nLoopCount);
        EXPECT_EQ(fire.DelyValue, c.out.DelyValue);
    }
}

TEST(FireKeyDialog, EditsStayInTheirRangesAndCancelReturnsTwo) {
    TFIREKEYINFO fire{2, 60};
    std::pair<int, int> delayRange, timesRange;
    answerNextModal([&](QDialog& form) {
        auto& delay = child<QSpinBox>(form, "NBDELAY");
        auto& times = child<QSpinBox>(form, "NBTIMES");
        // The ranges are copied out here because the boxes are gone once the launcher has
        // returned.
        delayRange = {delay.minimum(), delay.maximum()};
        timesRange = {times.minimum(), times.maximum()};
        delay.setValue(250);
        // QSpinBox limits a value set from code to its range, so 99 becomes 30.
        times.setValue(99);
        click(form, "BitmapStateButton2");
    });
    EXPECT_EQ(ShowFireKeyForm(fire), 1);
    EXPECT_EQ(delayRange, std::make_pair(10, 5000));
    EXPECT_EQ(timesRange, std::make_pair(1, 30));
    EXPECT_EQ(fire.DelyValue, 250);
    EXPECT_EQ(fire.nLoopCount, 30);

    answerNextModal([&](QDialog& form) { click(form, "BitmapStateButton3"); });
    EXPECT_EQ(ShowFireKeyForm(fire), 2);
}

// The Qt back end: keys reach the dialog's own window.
class QtHookDialogs : public ::testing::Test {
protected:
    // This back end gets its keys from the events that typeInto sends, so no fake library is
    // needed.
    ScopedInputHookLoader scope{std::make_shared<platform::QtInputHookLoader>()};
};

TEST_F(QtHookDialogs, EnterAndEscAreRecordedKeysInTheSingleKeyDialog) {
    TSINGLEKEYINFO key{0, 0};
    QStringList shown;
    bool openAfterKeys = false;
    answerNextModal([&](QDialog& form) {
        typeInto(form, Qt::Key_Return);
        shown << child<QLineEdit>(form, "TextSingle").text();
        typeInto(form, Qt::Key_Escape);
        shown << child<QLineEdit>(form, "TextSingle").text();
        // The last key wins, so the record ends with 32, the code of Space. None of the three keys
        // may close the dialog, and its state is read before OK is clicked.
        typeInto(form, Qt::Key_Space);
        openAfterKeys = form.isVisible();
        click(form, "BitmapStateButton2");
    });
    EXPECT_EQ(ShowSingleKeyForm(key), 1);
    EXPECT_TRUE(openAfterKeys);
    EXPECT_EQ(shown, (QStringList{"ENTER", "ESC"}));
    EXPECT_EQ(key.nKeyValue1, 32);
}

TEST_F(QtHookDialogs, ComboTakesTheModifiersHeldInTheWindow) {
    TCOMBOKEYINFO combo{};
    QString shown;
    bool open = false;
    answerNextModal([&](QDialog& form) {
        // Ctrl is not released, so it is still held when A arrives.
        typeInto(form, Qt::Key_Control, Qt::ControlModifier, false);
        typeInto(form, Qt::Key_A, Qt::ControlModifier);
        // Read before Esc is typed, so the text has only the first key.
        shown = child<QLineEdit>(form, "TextCombo").text();
        typeInto(form, Qt::Key_Escape, Qt::ControlModifier);
        open = form.isVisible();
        click(form, "BTNOK");
    });
    EXPECT_EQ(ShowComboKeyForm(combo), 1);
    EXPECT_EQ(shown, QStringLiteral("Ctrl+A"));
    EXPECT_TRUE(open);
    // Esc right after A is the combination's second key, not the dialog's Cancel.
    EXPECT_EQ(combo.nKeyValue1, 65);
    // 27 is the code of Esc.
    EXPECT_EQ(combo.nKeyValue2, 27);
    EXPECT_EQ(combo.nModifier, MOD_CTRL);
}

} // namespace
} // namespace tzgm::test
