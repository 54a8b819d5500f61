// ctest-labels: threads
// A macro recorded in the macro manager that the program's window opens from the button menu,
// put on a button and applied with APPLY, lands in a real tzgm-vmouse's memory exactly as the
// encoder gives it: the macro image of slot 0 and the button table that points at it.
#include "config/mainwindow/main_window.h"
#include "config/pages/config_pages_view.h"
#include "core/device/profile_encoder.h"
#include "core/device/profile_encoder_writers.h"
#include "core/driver/nx_std_command.h"
#include "core/records/device_memory_map.h"
#include "core/store/dm.h"
#include "platform/pointer/pointer_settings.h"
#include "support/fake_input_hook.h"
#include "support/menu_choice.h"
#include "support/named_control.h"
#include "support/registry_fixture.h"
#include "support/reload_macro.h"
#include "support/vmouse_process.h"
#include "support/wait_until.h"
#include "uikit/dialogs/modal_run.h"
#include "uikit/menus/nx_menu_ex.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace tzgm;
using namespace tzgm::config;
using tzgm::test::child;
using tzgm::test::chooseInMenu;
using tzgm::test::FakeInputHookLoader;
using tzgm::test::recordReloadMacro;
using tzgm::test::reloadMacroBytes;
using tzgm::test::ScopedInputHookLoader;
using tzgm::test::TemporaryRegistry;
using tzgm::test::VmouseProcess;
using tzgm::test::waitUntil;

namespace {

// Drives the path from the window to the device in one go. A click opens the button menu, a menu
// choice opens the modal macro manager, a hook records the macro there, and an apply sends the
// profile to a separate mouse process. The expected bytes come from the profile read back out of
// the store, so store, encoder and device memory have to agree. The order matters: the mouse
// starts before the window, the hook is set before the menu choice, and the window goes before the
// mouse stops.
constexpr int kMacroKeysPosition = 10;

TEST(WindowMacroToMouse, AMacroPutOnAButtonInTheWindowReachesTheMouseAsEncoded) {
    VmouseProcess mouse;
    ASSERT_TRUE(mouse.start()) << mouse.output().toStdString();
    TemporaryRegistry registry;
    QTemporaryDir dir;
    auto hooks = std::make_shared<FakeInputHookLoader>();
    // Set before the window exists, so that whatever asks for an input hook later gets this
    // loader. The test keeps its own shared pointer because recordReloadMacro works through the
    // same object.
    ScopedInputHookLoader hookScope{hooks};
    auto dm = std::make_unique<TDM>();
    TqdGMConfigMain::Components components;
    components.command =
        std::make_unique<TnxSTDCommand>(dir.filePath(QStringLiteral("absent.ini")), nullptr);
    components.pointer = platform::createKeepingPointerSettings();
    components.programFolder = dir.path();
    // The window takes the store by reference, so dm must outlive it; it is declared earlier and
    // the window is reset by hand below.
    auto window = std::make_unique<TqdGMConfigMain>(*dm, std::move(components));
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->nxSTDCommand1().IsDeviceExist(); }, 15s));

    // "Reload", chosen for the fourth button.
    bool recorded = false;
    // The manager is modal, so its steps must be in place before the menu choice opens it. A
    // failed ASSERT in here leaves only the lambda; recorded then stays false and the wait after
    // the menu choice fails the test.
    uikit::ScopedModalDialogHook hook([&](QDialog& manager) {
        ASSERT_EQ(manager.objectName(), QStringLiteral("FrmMacro"));
        recordReloadMacro(manager, *hooks);
        recorded = true;
    });
    QTest::mouseClick(&child<QAbstractButton>(*window, "BtnSet4"), Qt::LeftButton);
    uikit::TnxMenuEx* menu = window->PagesView()->FunctionMenu();
    ASSERT_FALSE(menu->OpenLevels().isEmpty());
    chooseInMenu(*menu, {kMacroKeysPosition, 0});
    // A reference into the live store, so the wait below sees the change as it is made. Buttons
    // count from zero here: BtnSet4 is entry 3.
    const TBUTTONFUNCINFO& entry = dm->FCurrentButtonConfigInfo.ButtonFuncInfo[3];
    ASSERT_TRUE(waitUntil([&] { return recorded && entry.MenuID == 1102; }));
    EXPECT_EQ(entry.FunctionGroup, 4);
    EXPECT_EQ(child<QAbstractButton>(*window, "BtnSet4").text(), QStringLiteral("1.Macro<Reload>"));

    QTest::mouseClick(&child<QAbstractButton>(*window, "BSBTNAPPLY"), Qt::LeftButton);
    // The apply goes on after the click returns and needs the event loop, which waitUntil runs.
    // The result is read only once Applying is false.
    ASSERT_TRUE(waitUntil([&] { return !window->Applying(); }, 60s));
    ASSERT_EQ(window->LastApplyResult(), ApplyResult::Written);

    // Profile 0 is the profile of slot 0 (Mode1) by default.
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    ASSERT_TRUE(dm->ReadProfileInfo(*profile, 0));
    const TProfileBlocks blocks = EncodeProfileBlocks(*profile);
    // This also guards the raw read of 12 bytes from the encoder's block just below.
    ASSERT_EQ(MacroSlotLength(blocks.Macros, 0), 12); // three events and the loop
    const QByteArray expected = reloadMacroBytes();
    // The encoder is held against independent bytes first, and only then the mouse's memory.
    // Comparing the memory with the encoder alone would let an encoding mistake pass on both
    // sides.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(blocks.Macros.data()), 12), expected);
    const int macroAddress = SetBlockAddress(0, 0, kMacroSlotBase, 0);
    EXPECT_EQ(mouse.memory().mid(macroAddress, 12), expected);
    const auto& table = blocks.Tables[0];
    EXPECT_EQ(mouse.memory().mid(SetBlockAddress(0, 0, kButtonTableBase), kButtonTableSize),
              QByteArray(reinterpret_cast<const char*>(table.data()), kButtonTableSize));
    // Takes the window and its device access down while the mouse still runs, so the exit code
    // below is that of an undisturbed stop.
    window.reset();
    EXPECT_EQ(mouse.stop(), 0);
}

} // namespace
