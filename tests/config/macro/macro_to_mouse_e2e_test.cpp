// A macro recorded in the manager, put on a button and written to a real tzgm-vmouse lands in
// the mouse's memory exactly as the encoder gives it: the recorded keys as HID usages, the
// delay between them and the loop.
#include "config/macro/macro_form.h"

#include "../dialogs/modal_answer.h"
#include "config/macro/macro_events.h"
#include "core/device/profile_encoder.h"
#include "core/device/profile_encoder_writers.h"
#include "core/driver/nx_std_command.h"
#include "core/records/device_memory_map.h"
#include "core/records/profile_defaults.h"
#include "support/fake_input_hook.h"
#include "support/reload_macro.h"
#include "support/vmouse_process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <memory>

namespace tzgm::test {
namespace {

using namespace config;

constexpr int kMacroButton = 3;

TEST(MacroToMouse, ARecordedMacroReachesTheMouseAsEncoded) {
    VmouseProcess mouse;
    ASSERT_TRUE(mouse.start()) << mouse.output().toStdString();
    auto loader = std::make_shared<FakeInputHookLoader>();
    ScopedInputHookLoader scope{loader};

    // Record "Reload".
    auto profile = MakeDefaultProfile(kSensorTypeIndexed);
    auto& buttons = profile->MouseButtonConfigInfo();
    auto& macros = profile->MacroKeyInfoList();
    std::memset(&macros, 0, sizeof macros);
    int current = -1;
    answerNextModal([&](QDialog& manager) { recordReloadMacro(manager, *loader); });
    ASSERT_EQ(ShowMacroForm(*profile, buttons, macros, current), 1);
    ASSERT_EQ(current, 0);
    ASSERT_EQ(macros.nMacroInfoCount, 1);
    EXPECT_EQ(macros.MacroInfos[0].nLoopCount, 2);
    EXPECT_EQ(macros.MacroInfos[0].MacroListCount, 3);

    // The button takes the macro as the main window assigns it.
    TBUTTONFUNCINFO& entry = buttons.ButtonFuncInfo[kMacroButton];
    entry.MacroKey = macros.MacroInfos[current];
    entry.MacroKey.nMacroIndex = static_cast<Word>(current);
    entry.MenuID = 1102 + current;
    entry.FunctionIndex = 28;
    entry.FunctionGroup = 4;
    entry.FunctionCode = 17;

    const TProfileBlocks blocks = EncodeProfileBlocks(*profile);
    ASSERT_EQ(MacroSlotLength(blocks.Macros, 0), 12); // three events and the loop
    const QByteArray expected = reloadMacroBytes();
    ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(blocks.Macros.data()), 12), expected);

    QTemporaryDir dir; // no config.ini: the default device name
    TnxSTDCommand command(dir.filePath(QStringLiteral("config.ini")), nullptr);
    ASSERT_EQ(WriteMacroTables(command, blocks.Macros, 0, kMacroSlotBase), 0u);
    const int address = SetBlockAddress(0, 0, kMacroSlotBase, 0);
    ASSERT_TRUE(waitUntil([&] { return mouse.memory().size() > address + 12; }));
    EXPECT_EQ(mouse.memory().mid(address, 12), expected);
    EXPECT_EQ(mouse.stop(), 0);
}

} // namespace
} // namespace tzgm::test
