// The message dialog: its result, its texts and its controls.
#include "support/wait_until.h"
#include "uikit/controls/image_view.h"
#include "uikit/controls/state_button.h"
#include "uikit/controls/text_label.h"
#include "uikit/dialogs/message_dialog.h"
#include "uikit/dialogs/modal_run.h"

#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;

// Runs the modal message dialog and checks what it shows and returns. ShowMessageDialog blocks
// until the dialog is closed, so a ScopedModalDialogHook has to exist before the call to answer it
// from inside. ClickButton builds such a hook: it copies texts and window state into a Seen owned
// by the test, then clicks, and the test compares that copy and the returned number afterwards.
// Two tests construct TFrmDialog without running it, to look at layout, defaults and font fitting.
struct Seen {
    QString title;
    QString text;
    bool modal = false;
    bool visible = false;
};

// Answers the dialog by clicking the button of that name, after noting what it showed.
ScopedModalDialogHook ClickButton(const QString& name, Seen* seen) {
    // The lambda keeps the raw pointer, so the Seen has to outlive the hook; the tests declare it
    // first, which destroys it last.
    return ScopedModalDialogHook([name, seen](QDialog& dialog) {
        auto* frm = qobject_cast<TFrmDialog*>(&dialog);
        // A failed ASSERT leaves only this lambda, not the test that called ShowMessageDialog.
        ASSERT_NE(frm, nullptr);
        seen->title = frm->LabelTitle->Text();
        seen->text = frm->LabelText->Text();
        // isModal reads the window's setting; activeModalWidget also proves that Qt treats this
        // dialog as the current modal window.
        seen->modal = dialog.isModal() && QApplication::activeModalWidget() == &dialog;
        seen->visible = dialog.isVisible();
        auto* button = dialog.findChild<TvgBitmapStateButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        // Has to come last: the click closes the dialog, and the values above describe it while it
        // is open.
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

TEST(MessageDialog, OkGivesOneAndCancelGivesTwo) {
    struct Case {
        const char* button;
        int result;
    };
    for (Case c : {Case{"BtnOK", 1}, Case{"BSBTNCANCEL", 2}}) {
        Seen seen;
        auto hook = ClickButton(QString::fromLatin1(c.button), &seen);
        EXPECT_EQ(ShowMessageDialog(QStringLiteral("Warning!"),
                                    QStringLiteral("You can create macros shall not exceed 20!")),
                  c.result)
            << c.button;
        EXPECT_TRUE(seen.modal);
        EXPECT_TRUE(seen.visible);
        EXPECT_EQ(seen.text, QStringLiteral("You can create macros shall not exceed 20!"));
    }
}

// The launcher always replaces both design texts, also with empty ones.
TEST(MessageDialog, ShowsTheCallersTextsEvenWhenEmpty) {
    struct Case {
        QString title;
        QString text;
    };
    const QList<Case> cases{
        {QString(), QString()},
        {QStringLiteral("Warning!"), QString()},
        {QString(), QStringLiteral("Only a text")},
        {QStringLiteral("警告！"), QStringLiteral("鼠标设置已更改，是否仍要保存当前设置？")}};
    for (const Case& c : cases) {
        Seen seen;
        auto hook = ClickButton(QStringLiteral("BtnOK"), &seen);
        EXPECT_EQ(ShowMessageDialog(c.title, c.text), 1);
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.text, c.text);
        // Spells out the failure this test is after: a sentence that no caller passed still
        // standing in the label.
        EXPECT_NE(seen.text,
                  QStringLiteral("Please connect your mouse device before apply new settings!"));
    }
}

TEST(MessageDialog, KeysAndTheHiddenButtonCloseWithOneOfTheTwoResults) {
    struct Case {
        std::function<void(QDialog&)> answer;
        int result;
    };
    // QDialog's own reject finishes with 0, so the 2 for Escape and reject() shows that both are
    // turned into the cancel result.
    const QList<Case> cases{
        {[](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
        {[](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, 1},
        {[](QDialog& d) { d.reject(); }, 2},
        {[](QDialog& d) {
             // The form hides this button, so it is called directly instead of through a simulated
             // mouse click.
             d.findChild<TvgBitmapStateButton*>(QStringLiteral("BitmapStateButton1"))->click();
         },
         1},
    };
    for (const Case& c : cases) {
        ScopedModalDialogHook hook(c.answer);
        EXPECT_EQ(ShowMessageDialog(QStringLiteral("t"), QStringLiteral("x")), c.result);
    }
}

TEST(MessageDialog, TheFormHoldsItsNamedControlsWhereTheFormPutsThem) {
    TFrmDialog form;
    EXPECT_EQ(form.size(), QSize(430, 232));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    struct Named {
        const char* name;
        QRect geometry;
    };
    for (Named n :
         {Named{"Image1", QRect(0, 0, 430, 232)}, Named{"LabelTitle", QRect(24, 22, 358, 33)},
          Named{"vgmgImage2", QRect(24, 74, 48, 45)}, Named{"LabelText", QRect(84, 74, 322, 82)},
          // The answers and the close glyph where the dialogs' template puts them.
          Named{"BtnOK", QRect(202, 184, 96, 32)}, Named{"BSBTNCANCEL", QRect(310, 184, 96, 32)},
          Named{"BtnClose", QRect(398, 8, 24, 24)},
          Named{"BitmapStateButton1", QRect(380, 5, 23, 22)}}) {
        auto* w = form.findChild<QWidget*>(QString::fromLatin1(n.name));
        ASSERT_NE(w, nullptr) << n.name;
        EXPECT_EQ(w->geometry(), n.geometry) << n.name;
    }
    // isVisible would be false for every child of a form not yet shown; isHidden tells that this
    // one was hidden on purpose.
    EXPECT_TRUE(form.BitmapStateButton1->isHidden());
    EXPECT_EQ(form.BtnOK->StyleLookup(), QStringLiteral("MyStateBtn"));
    EXPECT_EQ(form.BtnOK->ModalResult(), 1);
    EXPECT_EQ(form.BSBTNCANCEL->ModalResult(), 2);
    EXPECT_EQ(form.LabelTitle->Text(), QStringLiteral("Warning!"));
}

TEST(MessageDialog, ALongTranslationShrinksToFitItsBox) {
    TFrmDialog form;
    // A space after each twelve letters gives 33 words and a rest of 4, so the long text has
    // places to break.
    form.LabelText->SetText(
        QString(400, QLatin1Char('W')).replace(QRegularExpression("(W{12})"), "\\1 "));
    const QFont fitted = form.LabelText->FittedFont();
    EXPECT_LT(fitted.pixelSize(), 16);
    EXPECT_GE(fitted.pixelSize(), 11);
    // The same label returns to 16 pixels for a short text, so an earlier reduction must not
    // stick.
    form.LabelText->SetText(QStringLiteral("请先连接鼠标设备，再应用新的设置！"));
    EXPECT_EQ(form.LabelText->FittedFont().pixelSize(), 16);
}

TEST(MessageDialog, CreatedByTheLauncherAndCentredOnTheActiveWindow) {
    QWidget main;
    main.setGeometry(100, 80, 600, 400);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    bool byOther = false;
    QPoint centre;
    ScopedModalDialogHook hook([&](QDialog& d) {
        byOther = static_cast<TFrmDialog&>(d).FCreateByOther;
        centre = d.geometry().center();
        d.done(1);
    });
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("a"), QStringLiteral("b"), &main), 1);
    EXPECT_TRUE(byOther);
    // QRect::center works in whole pixels, so one pixel off in each direction still counts as
    // centred. The main window's centre is (399, 279).
    EXPECT_LE((centre - main.geometry().center()).manhattanLength(), 2);
}

} // namespace
} // namespace tzgm::test
