// Every dialog of the configuration program is laid out in the kit's one template: the same
// margins, a close glyph in the top right corner that cancels, the answers in one size with
// one gap at the right of the footer, labels on the left of their fields, and a fixed size
// without a resize grip.
#include "config/dialogs/combo_key_form.h"
#include "config/dialogs/fire_key_form.h"
#include "config/dialogs/options_form.h"
#include "config/dialogs/single_key_form.h"
#include "config/macro/macro_form.h"
#include "uikit/dialogs/dialog_template.h"
#include "uikit/dialogs/message_dialog.h"

#include "modal_answer.h"
#include "support/fake_input_hook.h"

#include <QSizeGrip>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tzgm::test {
namespace {

using namespace config;
using uikit::DialogTemplate;
using uikit::TvgBitmapStateButton;

// What the template test expects of one dialog, with the controls given by object name. make only
// constructs the dialog and does not show it, so the geometry measured is the one the constructor
// set up.
struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<uikit::TnxBorderlessDialog>()> make;
    QStringList answers;                   // left to right at the right of the footer
    QStringList others;                    // at the left of the footer
    QStringList leftAligned;               // content that starts at the left margin
    QList<QPair<QString, QString>> fields; // a label and the field it names
};

// The object names differ from dialog to dialog, even for the same answer: OK is BTNOK in one and
// bsbtnOK in another. A renamed control must be renamed here too, or its lookup returns null.
QList<DialogCase> Dialogs() {
    return {
        {"single key",
         [] { return std::make_unique<TFrmSingleKey>(); },
         {"BitmapStateButton2", "BitmapStateButton3"},
         {},
         {"Label1", "TextSingle"},
         {}},
        {"combination",
         [] { return std::make_unique<TFrmCombo>(); },
         {"BTNOK", "BTNCANCEL"},
         {},
         {"Label1", "TextCombo"},
         {}},
        {"fire key",
         [] { return std::make_unique<TFrmFireKey>(); },
         {"BitmapStateButton2", "BitmapStateButton3"},
         {},
         {"Label1", "Label2"},
         {{"Label2", "NBDELAY"}, {"Label3", "NBTIMES"}}},
        {"Layerkey options",
         [] { return std::make_unique<TOptionsForm>(); },
         {"bsbtnOK", "BitmapStateButton2"},
         {"BSBTNDEFAULTS"},
         {"LabelLayerkeyOptions", "Label1", "ComboBoxShortCuts", "Label4", "CheckBoxGroup1"},
         {}},
        {"message",
         [] { return std::make_unique<uikit::TFrmDialog>(); },
         {"BtnOK", "BSBTNCANCEL"},
         {},
         {"LabelTitle", "vgmgImage2"},
         {}},
        {"macro manager",
         [] { return std::make_unique<TFrmMacro>(); },
         {"BSBTNOK", "BSBTNCANCEL"},
         {},
         {"Label9", "Label10", "ListBoxMacroList", "BSBTNNEW"},
         {}},
    };
}

// Finds the button by its glyph, since its object name is not the same thing in every dialog. The
// search takes in nested children and gives null when there is no such button.
TvgBitmapStateButton* CloseGlyph(QWidget& dialog) {
    for (auto* button : dialog.findChildren<TvgBitmapStateButton*>()) {
        // isHidden() is true only for a button that was itself hidden. isVisible() would be false
        // for every child of a dialog that has not been shown, and the layout test never shows its
        // dialogs.
        if (button->GetGlyph() == TvgBitmapStateButton::Glyph::Close && !button->isHidden()) {
            return button;
        }
    }
    return nullptr;
}

class DialogTemplateTest : public ::testing::Test {
protected:
    // The key dialogs find the fake hook library here and not a real one, for as long as the test
    // runs.
    ScopedInputHookLoader scope{std::make_shared<FakeInputHookLoader>()};
};

// Constructs each dialog in turn and measures it against the constants of DialogTemplate. The
// shared SCREEN-independent checks need no event loop, and each failure message carries the name
// of the dialog.
TEST_F(DialogTemplateTest, EveryDialogIsLaidOutInTheOneTemplate) {
    using T = DialogTemplate;
    for (const DialogCase& c : Dialogs()) {
        std::unique_ptr<uikit::TnxBorderlessDialog> dialog = c.make();
        const QSize size = dialog->size();
        // Equal minimum and maximum sizes are what makes a Qt window fixed in size.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << c.name;
        EXPECT_FALSE(dialog->isSizeGripEnabled()) << c.name;
        EXPECT_TRUE(dialog->findChildren<QSizeGrip*>().isEmpty()) << c.name;
        EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint) << c.name;

        TvgBitmapStateButton* close = CloseGlyph(*dialog);
        ASSERT_NE(close, nullptr) << c.name;
        // The glyph is a square set in by GlyphInset from both the top and the right edge, so its
        // x is the dialog's width less the inset and the glyph's own size.
        EXPECT_EQ(close->geometry(), QRect(size.width() - T::GlyphInset - T::GlyphSize,
                                           T::GlyphInset, T::GlyphSize, T::GlyphSize))
            << c.name;

        // The answers: one size, one gap, the last one at the right margin, centred in the
        // footer band, which the dialog draws.
        EXPECT_EQ(dialog->FooterHeight(), T::FooterHeight) << c.name;
        // -1 means that no answer has been measured yet, so the leftmost button is not checked for
        // a gap before it.
        int right = -1;
        // This pass covers both groups of footer buttons and stops at a name that is not found.
        // The loops below may therefore use the answers without another null check.
        for (const QString& name : c.answers + c.others) {
            auto* button = dialog->findChild<QWidget*>(name);
            ASSERT_NE(button, nullptr) << c.name << " " << name.toStdString();
            EXPECT_EQ(button->size(), T::ButtonSize) << c.name << " " << name.toStdString();
            // QRect::bottom() is the last row inside the rectangle, so one is added to get the
            // edge. Centring leaves half of the height that the button does not use below it: a
            // band of 60 with a button of 30 would leave 15.
            EXPECT_EQ(button->geometry().bottom() + 1,
                      size.height() - (T::FooterHeight - T::ButtonSize.height()) / 2)
                << c.name << " " << name.toStdString();
        }
        for (const QString& name : c.answers) {
            const QRect g = dialog->findChild<QWidget*>(name)->geometry();
            if (right >= 0) {
                // right() is the last column inside the previous button. If that were 99 and the
                // next button began at 110, the columns 100 to 109 would lie between them, a gap
                // of 110 - 99 - 1 = 10.
                EXPECT_EQ(g.left() - right - 1, T::ButtonGap)
                    << c.name << " " << name.toStdString();
            }
            right = g.right();
        }
        // After the loop, right belongs to the last answer. The last column of the dialog is width
        // - 1, so the difference is the free space at the right.
        EXPECT_EQ(size.width() - 1 - right, T::Margin) << c.name;
        // The buttons at the left of the footer and the content above them share one left margin,
        // so they are checked together.
        for (const QString& name : c.others + c.leftAligned) {
            auto* widget = dialog->findChild<QWidget*>(name);
            ASSERT_NE(widget, nullptr) << c.name << " " << name.toStdString();
            EXPECT_EQ(widget->x(), T::Margin) << c.name << " " << name.toStdString();
        }
        for (const auto& [labelName, fieldName] : c.fields) {
            const QRect label = dialog->findChild<QWidget*>(labelName)->geometry();
            const QRect field = dialog->findChild<QWidget*>(fieldName)->geometry();
            // The gap is counted as it is between the answers, from the label's last column to the
            // field's first. The centres are compared as well, because a label and its field may
            // differ in height.
            EXPECT_EQ(field.left() - label.right() - 1, T::FieldGap)
                << c.name << " " << labelName.toStdString();
            EXPECT_EQ(label.center().y(), field.center().y()) << c.name;
        }
        // Nothing the dialog shows runs into the footer band or past the margins.
        for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The footer buttons belong in the band, and a hidden child takes up no visible room.
            // The close glyph, Image1 and BSBTNMIN are left out as well.
            if (child->isHidden() || c.answers.contains(child->objectName()) ||
                c.others.contains(child->objectName()) || child == close ||
                child->objectName() == QStringLiteral("Image1") ||
                child->objectName() == QStringLiteral("BSBTNMIN")) {
                continue;
            }
            EXPECT_LE(child->geometry().bottom(), size.height() - T::FooterHeight)
                << c.name << " " << child->objectName().toStdString();
        }
    }
}

TEST_F(DialogTemplateTest, TheCloseGlyphOfEveryLauncherCancels) {
    // The handler captures nothing, so the same one can be set again before each launcher. Each
    // setting answers one dialog, which is why it is repeated. The glyph is used without a null
    // check; the layout test asserts that it is there.
    const auto clickClose = [](QDialog& form) { CloseGlyph(form)->click(); };
    TSINGLEKEYINFO key{81, 0};
    answerNextModal(clickClose);
    EXPECT_EQ(ShowSingleKeyForm(key), 2);
    // An empty record will do, since only the answer is checked here.
    TCOMBOKEYINFO combo{};
    answerNextModal(clickClose);
    EXPECT_EQ(ShowComboKeyForm(combo), 2);
    TFIREKEYINFO fire{2, 60};
    answerNextModal(clickClose);
    EXPECT_EQ(ShowFireKeyForm(fire), 2);
    TLayerkeyOptions options{1, 1, 1, 1, 1, 1};
    answerNextModal(clickClose);
    EXPECT_EQ(ShowOptionsForm(options), 2);
    answerNextModal(clickClose);
    EXPECT_EQ(uikit::ShowMessageDialog(QStringLiteral("Warning!"), QStringLiteral("x")), 2);
}

} // namespace
} // namespace tzgm::test
