// The pages hosted by the configuration window: they fill its page containers and bottom bar,
// follow the profile it shows and the language it applies, and their edits reach its Apply.
#include "config/dialogs/message_dialog.h"
#include "config/mainwindow/main_window.h"
#include "config/mainwindow/scripted_window.h"
#include "config/pages/config_pages_view.h"
#include "config/pages/page_controls.h"
#include "config/pages/page_platform.h"
#include "config/pages/pages_fixture.h"
#include "config/pages/window_page_dialogs.h"
#include "support/fake_device.h"
#include "support/named_control.h"
#include "uikit/dialogs/modal_run.h"
#include "uikit/language/nx_language.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>

namespace tzgm::test {
namespace {

// Runs the configuration window on a fake device and scripted dialogs, and checks the traffic
// between it and the pages inside it. Edits go in through the pages and are read back from the
// window's state; profiles and languages are applied by the window and read back from the pages'
// view or from controls found by object name. Each test starts with its own runtime folder,
// registry, data module and window. Pages other than the first have no controls until their tab is
// selected, so a test that looks for those controls selects the tabs first.
class PagesInMainWindow : public ::testing::Test {
protected:
    PagesInMainWindow() {
        // Set before the window is constructed, so that a lookup of the runtime folder during
        // construction already finds the temporary one and not the session's.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        window =
            std::make_unique<TqdGMConfigMain>(*dm, ScriptedWindowComponents(runtime, log, dialogs));
        language = std::make_unique<NxPageLanguage>(window->Language());
        pages = window->Pages();
        view = window->PagesView();
        window->show();
    }
    void showEveryPage() {
        // Selecting a tab builds its page. Counting down from 3 leaves tab 0 selected at the end,
        // which the visibility checks on the buttons of the first page depend on.
        for (int k = 3; k >= 0; --k) {
            window->SelectMainTab(k);
        }
    }
    template <typename T = QWidget> T* find(const char* name) {
        return namedControl<T>(*window, name);
    }

    // The order of these members matters: they are constructed from the top and destroyed from the
    // bottom. The registry is therefore in place before the data module is created, and the window
    // goes before the data module it was built on.
    QTemporaryDir runtime;
    TemporaryRegistry registry;
    std::shared_ptr<FakeDeviceLog> log = std::make_shared<FakeDeviceLog>();
    std::unique_ptr<TDM> dm = std::make_unique<TDM>();
    ScriptedDialogs dialogs;
    std::unique_ptr<TqdGMConfigMain> window;
    std::unique_ptr<NxPageLanguage> language;
    // Both pointers are borrowed from the window and are valid only as long as it lives.
    ConfigPages* pages = nullptr;
    ConfigPagesView* view = nullptr;
};

TEST_F(PagesInMainWindow, ThePagesFillTheWindowsContainers) {
    // Only the first page is built with the window; each other one when its tab is shown, with
    // the values the pages hold by then.
    EXPECT_FALSE(window->State().SettingsModified);
    EXPECT_TRUE(view->PageBuilt(0));
    EXPECT_FALSE(view->PageBuilt(1));
    EXPECT_FALSE(view->PageBuilt(2));
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("TrackCPI1X")), nullptr);
    // Edits the first DPI stage while its slider does not exist yet. The 5 found later can come
    // only from what the pages hold, read when the sensitivity page is built.
    pages->DPITrackChanged(0, 0, 5);
    showEveryPage();
    EXPECT_EQ(find<QSlider>("TrackCPI1X")->value(), 5);
    EXPECT_EQ(find<QSlider>("TrackCPI1X")->cursor().shape(), window->ArrowCursor().shape());
    EXPECT_EQ(find("BtnSet1")->window(), window.get());
    EXPECT_TRUE(window->Page(0)->isAncestorOf(find("BtnSet1")));
    EXPECT_TRUE(window->Page(1)->isAncestorOf(find("TrackCPI1X")));
    EXPECT_TRUE(window->Page(2)->isAncestorOf(find("RTC1")));
    EXPECT_TRUE(window->Page(3)->isAncestorOf(find("BSBTNGOUPDATE")));
    EXPECT_TRUE(window->BottomBar()->isAncestorOf(find("BSBTNPROFILE1")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(find("BtnSet8")->isVisible());
    // The button's geometry is relative to its parent, so adding the parent's position lifts the
    // corner one level up. That matches the page's own coordinates when the parent sits directly
    // in the page.
    EXPECT_TRUE(window->Page(0)->rect().contains(find("BtnSet8")->geometry().bottomRight() +
                                                 find("BtnSet8")->parentWidget()->pos()));
    EXPECT_GE(window->BottomBar()->height(), kBottomAreaHeight);
    EXPECT_GE(window->BottomBar()->width(), kBottomAreaWidth);
    // The bottom rows sit below the pages, beside OK, APPLY and CANCEL, inside the frame.
    const QRect bottom = window->BottomBar()->geometry();
    // Takes the nominal page height, not the widget's present one, so the bottom bar must stay
    // clear of the full area reserved for a page.
    const QRect pageArea(window->Page(0)->mapTo(window.get(), QPoint()),
                         QSize(window->Page(0)->width(), kPageHeight));
    EXPECT_FALSE(bottom.intersects(pageArea));
    EXPECT_GE(window->Page(0)->width(), 787);
    EXPECT_TRUE(window->rect().contains(bottom));
    for (const char* name : {"BSBTNOK", "BSBTNAPPLY", "BSBTNCANCEL"}) {
        EXPECT_FALSE(bottom.intersects(find(name)->geometry())) << name;
    }
    // One tab control and one version label: the window's.
    EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("TabControlMain")).size(), 1);
    EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("LabelVersion")).size(), 1);
}

TEST_F(PagesInMainWindow, AnEditReachesTheWindowsStateAndItsProfileRefreshesThePages) {
    pages->ReportRateClicked(1);
    EXPECT_TRUE(window->State().SettingsModified);
    EXPECT_TRUE(window->State().ReportRateChanged);
    // Profiles are counted from 0 here and from 1 in the control names: index 3 checks
    // BSBTNPROFILE4.
    ASSERT_TRUE(window->ShowProfile(3));
    EXPECT_EQ(pages->View().ProfileButton, 3);
    EXPECT_TRUE(find<QAbstractButton>("BSBTNPROFILE4")->isChecked());
}

TEST_F(PagesInMainWindow, AFullLanguageSwitchShowsOnlyThatLanguage) {
    uikit::TnxLanguage& nx = window->Language();
    if (nx.Languages().size() < 2) {
        GTEST_SKIP() << "no nx.local beside the programs";
    }
    // Collects a line for each control that shows the wrong text, so an empty list means success
    // and a failure names the controls at fault. A null table stands for the source language.
    const auto walk = [&](const LanguageTable* table) {
        QStringList wrong;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const QString source = SourceText(w);
            if (source.isEmpty() || !w->isVisibleTo(window.get())) {
                continue;
            }
            QString expected = source;
            if (table != nullptr) {
                // Every text has its row: nothing stays in the other language.
                QString translation;
                if (!table->lookUp(source, &translation)) {
                    wrong << w->objectName() + QStringLiteral(" has no row for ") + source;
                }
                // A row with an empty translation is accepted: the control is then expected to
                // keep its source text.
                if (!translation.isEmpty()) {
                    expected = translation;
                }
            }
            const auto* label = qobject_cast<QLabel*>(w);
            const auto* button = qobject_cast<QAbstractButton*>(w);
            // A widget that is neither label nor button gets the expected text as its shown text,
            // so for it just the missing row can be reported.
            const QString shown = label ? label->text() : button ? button->text() : expected;
            if (shown != expected) {
                wrong << w->objectName() + u'=' + shown;
            }
        }
        return wrong;
    };
    showEveryPage();
    // Goes to the other language and back twice. A switch that translated the text already on
    // screen, instead of the source text, would fail on the way back or on the second round.
    for (const int position : {1, 0, 1, 0}) {
        window->DM().FAllProfileSettingInfo.CurrentLanguage = static_cast<Byte>(position);
        window->ApplyLanguage();
        const LanguageTable* table =
            position == 0 ? nullptr : &nx.Languages()[static_cast<std::size_t>(position)];
        EXPECT_EQ(walk(table), QStringList()) << position;
    }
    // The drop-down lists the languages of the file by their own names.
    EXPECT_EQ(pages->View().LanguageItems.size(), 3);
    window->DM().FAllProfileSettingInfo.CurrentLanguage = 1;
    window->ApplyLanguage();
    EXPECT_EQ(language->CurrentIndex(), 1);
    EXPECT_NE(find<QAbstractButton>("BSBTNLOADPROFILE")->text(), QStringLiteral("Load Profile"));
    EXPECT_NE(find<QAbstractButton>("BtnSet1")->text(), QStringLiteral("Click"));
}

TEST_F(PagesInMainWindow, TheLanguageDropDownTranslatesTheWindowsFrameToo) {
    if (window->Language().Languages().size() < 2) {
        GTEST_SKIP() << "no nx.local beside the programs";
    }
    // Enters through the pages' drop-down, not through the window's ApplyLanguage. OK and APPLY
    // lie outside the bottom bar, so their captions show that the change reached the frame as
    // well.
    pages->LanguageBoxChanged(1); // "0804"
    EXPECT_NE(find<QAbstractButton>("BSBTNOK")->text(), QStringLiteral("OK"));
    EXPECT_NE(find<QAbstractButton>("BtnSet1")->text(), QStringLiteral("Click"));
    pages->LanguageBoxChanged(0);
    EXPECT_EQ(find<QAbstractButton>("BSBTNOK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(find<QAbstractButton>("BSBTNAPPLY")->text(), QStringLiteral("APPLY"));
}

} // namespace
} // namespace tzgm::test

namespace tzgm::test {
namespace {

TEST_F(PagesInMainWindow, TheWindowsDialogsAnswerThePages) {
    WindowPageDialogs windowDialogs(window.get());
    TSINGLEKEYINFO key{};
    EXPECT_EQ(windowDialogs.ShowSingleKeyForm(key), kModalCancel); // no launcher handed in
    windowDialogs.SingleKeyLauncher = [](TSINGLEKEYINFO& info, QWidget*) {
        info.nKeyValue1 = 0x41;
        return kModalOk;
    };
    EXPECT_EQ(windowDialogs.ShowSingleKeyForm(key), kModalOk);
    EXPECT_EQ(key.nKeyValue1, 0x41);

    QStringList shown;
    // Answers message dialogs while it is in scope: a text starting with Y gets kModalOk, which
    // AskYesNo must turn into true, and other texts get kModalCancel, which must become false.
    ScopedMessageDialogAnswer answer([&](const QString& title, const QString& text) {
        shown << title + u'|' + text;
        return text.startsWith(u'Y') ? kModalOk : kModalCancel;
    });
    EXPECT_TRUE(windowDialogs.AskYesNo(QStringLiteral("T"), QStringLiteral("Yes?")));
    EXPECT_FALSE(windowDialogs.AskYesNo(QStringLiteral("T"), QStringLiteral("No?")));
    EXPECT_EQ(shown, (QStringList{"T|Yes?", "T|No?"}));
}

// The restore question's text asks the user to select "YES": its answers are Yes and No, in
// the window's language, and only Yes restores.
TEST_F(PagesInMainWindow, TheRestoreQuestionAnswersYesOrNo) {
    WindowPageDialogs windowDialogs(window.get());
    // Asks the question once and clicks a real button from inside the running dialog. The captions
    // are copied before the click, because the click ends the dialog, and they are returned for
    // the caller to compare.
    const auto answer = [&](bool yes) {
        QString captions;
        uikit::ScopedModalDialogHook hook([&](QDialog& dialog) {
            auto* yesButton = namedControl<QAbstractButton>(dialog, "BtnOK");
            auto* noButton = namedControl<QAbstractButton>(dialog, "BSBTNCANCEL");
            captions = yesButton->text() + u'/' + noButton->text();
            (yes ? yesButton : noButton)->click();
        });
        EXPECT_EQ(windowDialogs.AskYesNo(QStringLiteral("Restore to default"), QStringLiteral("?")),
                  yes);
        return captions;
    };
    EXPECT_EQ(answer(true), QStringLiteral("Yes/No"));
    EXPECT_EQ(answer(false), QStringLiteral("Yes/No"));

    uikit::TnxLanguage& nx = window->Language();
    if (nx.Languages().size() < 2) {
        GTEST_SKIP() << "no nx.local beside the programs";
    }
    window->DM().FAllProfileSettingInfo.CurrentLanguage = 1;
    window->ApplyLanguage();
    QString yes;
    QString no;
    ASSERT_TRUE(nx.Languages()[1].lookUp(u"Yes", &yes));
    ASSERT_TRUE(nx.Languages()[1].lookUp(u"No", &no));
    // Makes sure the table really has another word for Yes; otherwise the caption checks below
    // could pass on a dialog left in English.
    EXPECT_NE(yes, QStringLiteral("Yes"));
    EXPECT_EQ(answer(false), yes + u'/' + no);
    EXPECT_EQ(answer(true), yes + u'/' + no);
}

} // namespace
} // namespace tzgm::test
