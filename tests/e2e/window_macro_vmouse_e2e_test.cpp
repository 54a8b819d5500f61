// ctest-labels: threads
// A macro recorded in the macro manager that the program's window opens from the button menu,
// put on a button and applied with APPLY, lands in a real tzgm-vmouse's memory exactly as the
// encoder gives it: the macro image of slot 0 and the button table that points at it.
#include "config/mainwindow/main_window.h"
#include "config/pages/config_pages_view.h"
#include "core/device/profile_encoder.h"
#include "core/device/profile_encoder_writers.h"
#include "core/driver/nx_std_command.h"
#include "core/keys/key_code.h"
#include "core/records/device_memory_map.h"
#include "core/store/dm.h"
#include "platform/pointer/pointer_settings.h"
#include "support/fake_input_hook.h"
#include "support/registry_fixture.h"
#include "support/vmouse_process.h"
#include "support/wait_until.h"
#include "uikit/dialogs/modal_run.h"
#include "uikit/menus/nx_menu_ex.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace tzgm;
using namespace tzgm::config;
using tzgm::test::FakeInputHookLoader;
using tzgm::test::ScopedInputHookLoader;
using tzgm::test::TemporaryRegistry;
using tzgm::test::VmouseProcess;
using tzgm::test::waitUntil;

namespace {

constexpr int kMacroKeysPosition = 10;

template <typename T> T& control(QWidget& parent, const char* name) {
    auto* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("no control ") + name);
    }
    return *found;
}

TEST(WindowMacroToMouse, AMacroPutOnAButtonInTheWindowReachesTheMouseAsEncoded) {
    VmouseProcess mouse;
    ASSERT_TRUE(mouse.start()) << mouse.output().toStdString();
    TemporaryRegistry registry;
    QTemporaryDir dir;
    auto hooks = std::make_shared<FakeInputHookLoader>();
    ScopedInputHookLoader hookScope{hooks};
    auto dm = std::make_unique<TDM>();
    TqdGMConfigMain::Components components;
    components.command =
        std::make_unique<TnxSTDCommand>(dir.filePath(QStringLiteral("absent.ini")), nullptr);
    components.pointer = platform::createKeepingPointerSettings();
    components.programFolder = dir.path();
    components.startMonitor = false;
    auto window = std::make_unique<TqdGMConfigMain>(*dm, std::move(components));
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->nxSTDCommand1().IsDeviceExist(); }, 15s));

    // "Reload": A down, 300 ms, A up, played twice; chosen for the fourth button.
    bool recorded = false;
    uikit::ScopedModalDialogHook hook([&](QDialog& manager) {
        ASSERT_EQ(manager.objectName(), QStringLiteral("FrmMacro"));
        control<QAbstractButton>(manager, "BSBTNNEW").click();
        auto& name = control<QLineEdit>(manager, "TextMacroName");
        QTest::keyClicks(&name, "Reload");
        QTest::keyClick(&name, Qt::Key_Return);
        control<QAbstractButton>(manager, "BtnMacroLoop").click();
        control<QSpinBox>(manager, "BoxMacroLoop").setValue(2);
        control<QAbstractButton>(manager, "BtnAutoDelay").click();
        control<QAbstractButton>(manager, "BtnMacroRecord").click();
        hooks->library()->key(65, true, 1000);
        hooks->library()->key(65, false, 1300);
        control<QAbstractButton>(manager, "BtnMacroRecord").click();
        control<QAbstractButton>(manager, "BSBTNOK").click();
        recorded = true;
    });
    QTest::mouseClick(&control<QAbstractButton>(*window, "BtnSet4"), Qt::LeftButton);
    uikit::TnxMenuEx* menu = window->PagesView()->FunctionMenu();
    ASSERT_FALSE(menu->OpenLevels().isEmpty());
    menu->QueueClick(menu->Items()->Items(kMacroKeysPosition)->SubItems()->Items(0));
    const TBUTTONFUNCINFO& entry = dm->FCurrentButtonConfigInfo.ButtonFuncInfo[3];
    ASSERT_TRUE(waitUntil([&] { return recorded && entry.MenuID == 1102; }));
    EXPECT_EQ(entry.FunctionGroup, 4);
    EXPECT_EQ(control<QAbstractButton>(*window, "BtnSet4").text(),
              QStringLiteral("1.Macro<Reload>"));

    QTest::mouseClick(&control<QAbstractButton>(*window, "BSBTNAPPLY"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !window->Applying(); }, 60s));
    ASSERT_EQ(window->LastApplyResult(), ApplyResult::Written);

    // Profile 0 is the profile of slot 0 (Mode1) by default.
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    ASSERT_TRUE(dm->ReadProfileInfo(*profile, 0));
    const TProfileBlocks blocks = EncodeProfileBlocks(*profile);
    ASSERT_EQ(MacroSlotLength(blocks.Macros, 0), 12); // three events and the loop
    const Byte a = static_cast<Byte>(VKToHIDCode(65, 0));
    TMacroEventBytes down{}, delay{}, up{}, loop{};
    EncodeMacroEvent(MACRO_EVENT_KEY, 1, a, 0, down);
    EncodeMacroEvent(MACRO_EVENT_DELAY, 0, 0x2C, 0x01, delay);
    EncodeMacroEvent(MACRO_EVENT_KEY, 0, a, 0, up);
    EncodeMacroEvent(7, 0, 2, 0, loop);
    QByteArray expected;
    for (const auto& bytes : {down, delay, up, loop}) {
        expected.append(reinterpret_cast<const char*>(bytes.data()), 3);
    }
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(blocks.Macros.data()), 12), expected);
    const int macroAddress = SetBlockAddress(0, 0, kMacroSlotBase, 0);
    EXPECT_EQ(mouse.memory().mid(macroAddress, 12), expected);
    const auto& table = blocks.Tables[0];
    EXPECT_EQ(mouse.memory().mid(SetBlockAddress(0, 0, kButtonTableBase), kButtonTableSize),
              QByteArray(reinterpret_cast<const char*>(table.data()), kButtonTableSize));
    window.reset();
    EXPECT_EQ(mouse.stop(), 0);
}

} // namespace
