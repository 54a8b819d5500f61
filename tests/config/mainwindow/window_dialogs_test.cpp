// The program's window hands its pages the real dialogs: the button-function menu opens the
// key dialogs, the fire-key dialog and the macro manager, the options button the Layerkey
// options; after the manager's OK the macro buttons follow the edited list by name, and after
// Cancel nothing has changed. Each dialog is answered from inside its modal loop.
#include "config/mainwindow/main_window.h"
#include "config/pages/config_pages.h"
#include "config/pages/config_pages_view.h"
#include "core/driver/nx_std_command.h"
#include "core/records/wide_text.h"
#include "core/store/dm.h"
#include "platform/pointer/pointer_settings.h"
#include "support/fake_device.h"
#include "support/fake_input_hook.h"
#include "support/menu_choice.h"
#include "support/named_control.h"
#include "support/named_macros.h"
#include "support/registry_fixture.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"
#include "uikit/dialogs/modal_run.h"
#include "uikit/menus/nx_menu_ex.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tzgm;
using namespace tzgm::config;
using tzgm::test::FakeDeviceLog;
using tzgm::test::FakeInputHookLoader;
using tzgm::test::ScopedEnvironmentVariable;
using tzgm::test::ScopedInputHookLoader;
using tzgm::test::TemporaryRegistry;
using tzgm::test::waitUntil;

namespace {

constexpr int kMacroKeysPosition = 10; // "Macro Keys..." in the button-function menu
constexpr int kMacroManagerId = 1101;

// Each test builds a whole window over its own store, registry, folders and fake device. The
// constructor leaves button 0 and button 3 alone, so the tests can use them as fresh targets. The
// order of the members matters: they are built top to bottom and destroyed in reverse, so the
// window goes before the store it was built on.
class WindowDialogsTest : public ::testing::Test {
protected:
    // runtime_ reads runtimeDir in the initializer list, so runtimeDir has to be declared before
    // it. The variable is therefore set before the store and the window are built.
    WindowDialogsTest() : runtime_("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8()) {
        // Macros "Zoom", "Fire" and "Walk"; button 1 holds "Fire", button 2 "Walk".
        tzgm::test::setMacroNames(dm.FCurrentButtonMacroSetInfo, {"Zoom", "Fire", "Walk"});
        dm.SaveBackToCurrentProfileInfo();
        // EXPECT and not ASSERT, because a constructor cannot return early the way ASSERT needs.
        // Both saves come before the window is built.
        EXPECT_TRUE(dm.SaveBackAllProfileInfo());

        auto command =
            std::make_unique<TnxSTDCommand>(dir.filePath(QStringLiteral("absent.ini")), nullptr);
        // The fake device goes in while command still owns the object; after the move into
        // components the pointer is empty.
        tzgm::test::useFakeDevice(*command, device);
        TqdGMConfigMain::Components components;
        components.command = std::move(command);
        components.pointer = platform::createKeepingPointerSettings();
        // Nothing creates this file in the fresh folder, so the captions checked below do not
        // depend on a language file.
        components.languageFile = dir.filePath(QStringLiteral("absent.local"));
        components.programFolder = dir.path();
        window = std::make_unique<TqdGMConfigMain>(dm, std::move(components));
        window->show();
        pages = window->Pages();
        // A macro's menu id is 1102 plus its place in the list: Zoom 1102, Fire 1103, Walk 1104.
        // The click on the button comes first, as it picks the button that the menu item is then
        // applied to.
        for (const auto& [button, id] : {std::pair{1, 1103}, std::pair{2, 1104}}) {
            pages->FunctionButtonClicked(button);
            pages->MenuItemClicked(id);
        }
    }

    // Counts from 0, while the controls count from 1: button(2) belongs to BtnSet3. The reference
    // is into the live store, so a test that needs the earlier state must take a copy.
    const TBUTTONFUNCINFO& button(int i) const {
        return dm.FCurrentButtonConfigInfo.ButtonFuncInfo[i];
    }
    QString caption(const char* name) const {
        return tzgm::test::child<QAbstractButton>(*window, name).text();
    }
    // Clicks an assignment button and the menu entry at path in the menu it opens.
    void choose(const char* buttonName, std::initializer_list<int> path) {
        QTest::mouseClick(&tzgm::test::child<QAbstractButton>(*window, buttonName), Qt::LeftButton);
        uikit::TnxMenuEx* menu = window->PagesView()->FunctionMenu();
        // ASSERT needs a function returning void, and a failure here leaves only this helper, not
        // the test that called it.
        ASSERT_FALSE(menu->OpenLevels().isEmpty());
        tzgm::test::chooseInMenu(*menu, path);
    }

    QTemporaryDir dir;
    QTemporaryDir runtimeDir;
    ScopedEnvironmentVariable runtime_;
    TemporaryRegistry registry;
    std::shared_ptr<FakeInputHookLoader> hooks = std::make_shared<FakeInputHookLoader>();
    ScopedInputHookLoader hookScope{hooks};
    TDM dm;
    std::shared_ptr<FakeDeviceLog> device = std::make_shared<FakeDeviceLog>();
    std::unique_ptr<TqdGMConfigMain> window;
    // Not owned; it comes from the window and is valid only as long as the window is.
    ConfigPages* pages = nullptr;
};

TEST_F(WindowDialogsTest, TheMacroManagersOKReResolvesTheButtonsByName) {
    ASSERT_EQ(button(2).MenuID, 1104);
    ASSERT_EQ(caption("BtnSet3"), QStringLiteral("3.Macro<Walk>"));
    QStringList opened;
    // Stays at -1 if the hook never gets as far as counting, which cannot be mistaken for a real
    // count.
    int remaining = -1;
    uikit::ScopedModalDialogHook hook([&](QDialog& dialog) {
        opened << dialog.objectName();
        auto* macros = dialog.findChild<QListWidget*>(QStringLiteral("ListBoxMacroList"));
        ASSERT_NE(macros, nullptr);
        // "Zoom" goes; "Walk" is chosen for the button.
        macros->setCurrentRow(0);
        dialog.findChild<QAbstractButton*>(QStringLiteral("BSBTNDELETE"))->click();
        // Counted before OK is clicked, while the dialog is still open. With Zoom gone, Fire is
        // row 0 and Walk row 1, hence the row chosen next.
        remaining = macros->count();
        macros->setCurrentRow(1);
        dialog.findChild<QAbstractButton*>(QStringLiteral("BSBTNOK"))->click();
    });
    // Entry 0 of the submenu opens the manager; the macros themselves come after it.
    choose("BtnSet1", {kMacroKeysPosition, 0});
    // 1103 stood for Fire before the edit and now means Walk, at place 1 of the shortened list.
    // Waiting for it also covers the dialog's whole run.
    ASSERT_TRUE(waitUntil([&] { return button(0).MenuID == 1103; }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("FrmMacro")});
    EXPECT_EQ(remaining, 2);
    const TMACROKEYINFOLIST& list = dm.FCurrentButtonMacroSetInfo;
    ASSERT_EQ(list.nMacroInfoCount, 2);
    EXPECT_EQ(wideText(list.MacroInfos[0].szMacroName), QStringLiteral("Fire"));
    EXPECT_EQ(wideText(list.MacroInfos[1].szMacroName), QStringLiteral("Walk"));
    // Every macro button now names its macro's new place.
    EXPECT_EQ(wideText(button(0).MacroKey.szMacroName), QStringLiteral("Walk"));
    // Fire moved from place 1 to place 0, so its id fell from 1103 to 1102 though the button still
    // holds the same macro.
    EXPECT_EQ(button(1).MenuID, 1102);
    EXPECT_EQ(button(1).MacroKey.nMacroIndex, 0);
    EXPECT_EQ(button(2).MenuID, 1103);
    EXPECT_EQ(button(2).MacroKey.nMacroIndex, 1);
    // The number in a caption is the macro's index plus one, so Walk at index 1 reads "2.".
    EXPECT_EQ(caption("BtnSet1"), QStringLiteral("2.Macro<Walk>"));
    EXPECT_EQ(caption("BtnSet2"), QStringLiteral("1.Macro<Fire>"));
    EXPECT_EQ(caption("BtnSet3"), QStringLiteral("2.Macro<Walk>"));
    // The macro menu lists the edited list.
    window->PagesView()->FillMenus();
    uikit::TnxMenuItemsEx* macroMenu =
        window->PagesView()->FunctionMenu()->Items()->Items(kMacroKeysPosition)->SubItems();
    // The manager's entry plus the two macros left.
    EXPECT_EQ(macroMenu->Count(), 3);
    EXPECT_TRUE(window->State().SettingsModified);
}

TEST_F(WindowDialogsTest, TheMacroManagersCancelChangesNothing) {
    // Copies of both structures, taken before the dialog opens, to be compared byte for byte
    // afterwards.
    const TMACROKEYINFOLIST before = dm.FCurrentButtonMacroSetInfo;
    const TMouseButtonConfigInfoLayerkeyEx buttonsBefore = dm.FCurrentButtonConfigInfo;
    bool answered = false;
    uikit::ScopedModalDialogHook hook([&](QDialog& dialog) {
        auto* macros = dialog.findChild<QListWidget*>(QStringLiteral("ListBoxMacroList"));
        // Row 1 is Fire, the macro button 1 holds, so a deletion that leaked through Cancel would
        // show in the buttons as well as in the list.
        macros->setCurrentRow(1);
        dialog.findChild<QAbstractButton*>(QStringLiteral("BSBTNDELETE"))->click();
        dialog.findChild<QAbstractButton*>(QStringLiteral("BSBTNCANCEL"))->click();
        answered = true;
    });
    choose("BtnSet2", {kMacroKeysPosition, 0});
    // Cancel leaves nothing in the store to wait for, so the hook's own flag tells that the dialog
    // was answered.
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    // Runs what is still queued after the dialog, so that a late change would be caught by the
    // comparisons.
    QCoreApplication::processEvents();
    EXPECT_EQ(std::memcmp(&dm.FCurrentButtonMacroSetInfo, &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&dm.FCurrentButtonConfigInfo, &buttonsBefore, sizeof buttonsBefore), 0);
    EXPECT_EQ(caption("BtnSet2"), QStringLiteral("2.Macro<Fire>"));
    EXPECT_EQ(caption("BtnSet3"), QStringLiteral("3.Macro<Walk>"));
}

// Single key, combination and fire key from the menu, and the Layerkey options from its
// button, each the program's own form; cancelled, each leaves the button as it was.
TEST_F(WindowDialogsTest, TheMenuAndTheOptionsButtonOpenTheProgramsForms) {
    // A copy, not a reference; otherwise the comparison below would set the button against itself.
    const TBUTTONFUNCINFO before = button(3);
    QStringList opened;
    uikit::ScopedModalDialogHook hook([&](QDialog& dialog) {
        opened << dialog.objectName();
        dialog.reject();
    });
    const std::pair<int, const char*> entries[] = {
        {5, "FrmSingleKey"}, {6, "FrmCombo"}, {11, "FrmFireKey"}};
    for (const auto& [position, form] : entries) {
        // The list grows across the loop, so each round waits for one entry more than it started
        // with.
        const qsizetype seen = opened.size();
        choose("BtnSet4", {position});
        ASSERT_TRUE(waitUntil([&] { return opened.size() > seen; })) << form;
        EXPECT_EQ(opened.last(), QString::fromLatin1(form));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(std::memcmp(&button(3), &before, sizeof before), 0);
    window->findChild<QAbstractButton*>(QStringLiteral("BSBTNOPTIONS"))->click();
    // Three forms from the menu and this one. There is no wait here, so the options dialog must
    // open and be answered within click() itself.
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened.last(), QStringLiteral("OptionsForm"));
}

} // namespace
