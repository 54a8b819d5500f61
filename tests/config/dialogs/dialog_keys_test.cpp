// The dialogs with the keyboard alone: Tab goes through their controls in reading order, Enter
// presses the focused button or else the default one (OK), Esc cancels. The key dialogs here
// run without the hook library, so they record nothing and the keys are the dialog's (while
// they record, Enter and Esc are recorded keys: key_dialogs_test).
#include "config/dialogs/combo_key_form.h"
#include "config/dialogs/fire_key_form.h"
#include "config/dialogs/options_form.h"
#include "config/dialogs/single_key_form.h"
#include "config/macro/macro_form.h"
#include "uikit/dialogs/message_dialog.h"

#include "modal_answer.h"
#include "support/fake_input_hook.h"
#include "support/wait_until.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QSpinBox>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace tzgm::test {
namespace {

using namespace config;

// A key as the window system delivers it to the dialog's window.
void type(QDialog& form, int key) {
    // Both events go to the native window and not to a widget, so Qt routes them to whatever has
    // the focus, as it does with real keys. sendEvent returns only after the event is handled, so
    // the caller can look at the dialog straight away. The native window exists once the form has
    // been shown.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &release);
}

// The dialog as the user meets it: shown, active, its first control focused.
void waitActive(QDialog& form) {
    form.activateWindow();
    // Activation may come later than the request. Until the window is active,
    // QApplication::focusWidget() need not name a control of this form, and the keys would be
    // tested against the wrong focus.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &form; }));
}

// One dialog with the call that opens it. run blocks until the dialog closes and returns its
// answer, 1 for OK and 2 for Cancel.
struct Launcher {
    const char* name;
    std::function<int()> run;
    const char* cancel; // the Cancel button's name
};

// Each run builds its own record, so nothing that one answer changed is carried into the next.
QList<Launcher> launchers() {
    return {
        {"single key",
         [] {
             TSINGLEKEYINFO key{81, 0};
             return ShowSingleKeyForm(key);
         },
         "BitmapStateButton3"},
        {"combination",
         [] {
             TCOMBOKEYINFO combo{65, 0, 0, 0, 2};
             return ShowComboKeyForm(combo);
         },
         "BTNCANCEL"},
        {"fire key",
         [] {
             TFIREKEYINFO fire{2, 60};
             return ShowFireKeyForm(fire);
         },
         "BitmapStateButton3"},
        {"Layerkey options",
         [] {
             TLayerkeyOptions options{1, 1, 1, 1, 1, 1};
             return ShowOptionsForm(options);
         },
         "BitmapStateButton2"},
        {"message", [] { return uikit::ShowMessageDialog("Warning!", "x"); }, "BSBTNCANCEL"},
        {"macro manager",
         [] {
             // The three records stay owned here until ShowMacroForm returns, so the references
             // passed to it are valid while the dialog is open. Clearing them with memset is
             // allowed only while these types remain plain data.
             auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
             auto set = std::make_unique<TMouseButtonConfigInfoLayerkeyEx>();
             auto macros = std::make_unique<TMACROKEYINFOLIST>();
             std::memset(profile.get(), 0, sizeof *profile);
             std::memset(set.get(), 0, sizeof *set);
             std::memset(macros.get(), 0, sizeof *macros);
             int current = -1;
             return ShowMacroForm(*profile, *set, *macros, current);
         },
         "BSBTNCANCEL"},
    };
}

class DialogKeysTest : public ::testing::Test {
protected:
    // Held as a member, so the missing library is in place before the test body starts and stays
    // until after the last dialog.
    ScopedInputHookLoader scope{
        std::make_shared<FakeInputHookLoader>(FakeInputHookLoader::Mode::Missing)};
};

// Opens each of the six dialogs once for each of the four key sequences, 24 modal runs, and
// compares what the launcher returns.
TEST_F(DialogKeysTest, EnterAnswersOkEscCancelsAndEnterPressesTheFocusedButton) {
    struct Answer {
        const char* what;
        std::function<void(QDialog&, const Launcher&)> keys;
        int result;
    };
    const Answer answers[] = {
        {"Enter", [](QDialog& form, const Launcher&) { type(form, Qt::Key_Return); }, 1},
        {"keypad Enter", [](QDialog& form, const Launcher&) { type(form, Qt::Key_Enter); }, 1},
        {"Esc", [](QDialog& form, const Launcher&) { type(form, Qt::Key_Escape); }, 2},
        {"Tab to Cancel, then Enter",
         [](QDialog& form, const Launcher& l) {
             auto* cancel = form.findChild<QWidget*>(QString::fromLatin1(l.cancel));
             // The limit of 40 Tabs turns a Cancel button that Tab cannot reach into a failure
             // instead of an endless loop.
             for (int i = 0; i < 40 && QApplication::focusWidget() != cancel; ++i) {
                 type(form, Qt::Key_Tab);
             }
             // A failed assertion leaves only this lambda. The dialog is then still open, and the
             // visibility check in the loop below closes it.
             ASSERT_EQ(QApplication::focusWidget(), cancel) << l.name;
             type(form, Qt::Key_Return);
         },
         2},
    };
    for (const Launcher& l : launchers()) {
        for (const Answer& a : answers) {
            // The handler has to be set before run, because run does not return until the dialog
            // is closed. The captured references last long enough, as the handler works during
            // that call.
            answerNextModal([&](QDialog& form) {
                waitActive(form);
                a.keys(form, l);
                if (form.isVisible()) {
                    ADD_FAILURE() << l.name << ", " << a.what << ": the dialog stayed open";
                    // Without this the launcher would never return and the whole test would hang.
                    // 0 is neither answer, so the dialog is closed without passing for OK or
                    // Cancel.
                    form.done(0);
                }
            });
            EXPECT_EQ(l.run(), a.result) << l.name << ", " << a.what;
        }
    }
}

TEST_F(DialogKeysTest, TheFireKeyDialogIsFilledAndAnsweredFromTheKeyboard) {
    TFIREKEYINFO fire{2, 60};
    QStringList visited;
    answerNextModal([&](QDialog& form) {
        waitActive(form);
        visited << QApplication::focusWidget()->objectName();
        // Four Tabs go through the times box, OK and Cancel and wrap round to the delay box, which
        // gives the five names expected below.
        for (int i = 0; i < 4; ++i) {
            type(form, Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        // Back in the delay box: a new value typed over the old, then Enter.
        auto& delay = *form.findChild<QSpinBox*>(QStringLiteral("NBDELAY"));
        // With all the text selected, the first digit replaces the 60, so 2, 5 and 0 leave 250.
        delay.selectAll();
        for (int key : {Qt::Key_2, Qt::Key_5, Qt::Key_0}) {
            // The spin box inserts the text of the event, which type() does not supply. The Qt
            // codes of the digit keys equal their characters, so QChar(key) gives the digit.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key)));
            QCoreApplication::sendEvent(form.windowHandle(), &press);
        }
        type(form, Qt::Key_Return);
    });
    EXPECT_EQ(ShowFireKeyForm(fire), 1);
    EXPECT_EQ(visited, (QStringList{"NBDELAY", "NBTIMES", "BitmapStateButton2",
                                    "BitmapStateButton3", "NBDELAY"}));
    EXPECT_EQ(fire.DelyValue, 250);
    EXPECT_EQ(fire.nLoopCount, 2);
}

} // namespace
} // namespace tzgm::test
