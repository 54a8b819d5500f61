/*
 * Checks a setting object that passes a buffer and a size to a list of named commands. SetData and
 * GetData walk that list in order and call each assigned handler, and the tests read the resulting
 * sequence from a shared log. The other tests cover the list itself: its owner, the numbering of
 * unnamed commands and copying to another setting.
 */
#include "core/keys/nx_command_setting.h"

#include "core/records/range_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tzgm {
namespace {

// Each handler appends its command's name and the call's arguments to one log.
struct CallLog {
    // One list for all handlers, so the order of calls across commands can be compared and not
    // only their number.
    QStringList calls;
    // The returned handler keeps a pointer to this log and its own copy of the name. The log must
    // therefore still exist whenever the handler runs, while renaming the command later does not
    // change what is logged.
    TOnGetAndSetSetting handler(const QString& name) {
        // The buffer is read as a QString, so a test whose commands reach this handler must pass
        // the address of one and never null.
        return [this, name](TnxGetSet type, void* buffer, Cardinal size) {
            calls << QStringLiteral("%1 %2 %3 %4")
                         .arg(name, type == nxSet ? "set" : "get",
                              *static_cast<const QString*>(buffer))
                         .arg(size);
        };
    }
};

TEST(TnxCommandSetting, RunsHandlersInListOrderAndSkipsUnassigned) {
    TnxCommandSetting setting;
    CallLog log;
    setting.Commands().Add({"first", {}, log.handler("first")});
    // An empty third field means no handler; the run must pass over it and still reach the next
    // command.
    setting.Commands().Add({"nohandler", {}, {}});
    setting.Commands().Add({"last", {}, log.handler("last")});
    QString buffer = "buf";
    EXPECT_TRUE(setting.SetData(&buffer, 0));
    EXPECT_TRUE(setting.GetData(&buffer, 12));
    EXPECT_EQ(log.calls, QStringList({"first set buf 0", "last set buf 0", "first get buf 12",
                                      "last get buf 12"}));

    TnxCommandSetting empty;
    // With no command there is nobody to read the buffer, so null is accepted and the call still
    // reports true.
    EXPECT_TRUE(empty.SetData(nullptr, 0));
}

// The size is checked before the list is walked, so a bad call cannot leave some commands run and
// others not.
TEST(TnxCommandSetting, NegativeSizeRaisesBeforeAnyHandler) {
    TnxCommandSetting setting;
    CallLog log;
    setting.Commands().Add({"only", {}, log.handler("only")});
    QString buffer;
    EXPECT_THROW(setting.SetData(&buffer, -1), RangeError);
    EXPECT_THROW(setting.GetData(&buffer, -1), RangeError);
    EXPECT_TRUE(log.calls.isEmpty());
}

// The exception reaches the caller and the commands behind the failing one do not run. What the
// earlier handler did is not undone: its log entry stays.
TEST(TnxCommandSetting, AHandlerErrorStopsTheRun) {
    TnxCommandSetting setting;
    CallLog log;
    setting.Commands().Add({"before", {}, log.handler("before")});
    setting.Commands().Add(
        {"failing", {}, [](TnxGetSet, void*, Cardinal) { throw std::runtime_error("page"); }});
    setting.Commands().Add({"after", {}, log.handler("after")});
    QString buffer = "b";
    EXPECT_THROW(setting.SetData(&buffer, 0), std::runtime_error);
    EXPECT_EQ(log.calls, QStringList({"before set b 0"}));
}

TEST(TnxCommands, UnnamedCommandsTakeTheLowestFreeNumber) {
    TnxCommandSetting setting;
    auto& commands = setting.Commands();
    EXPECT_EQ(commands.GetOwner(), &setting);
    commands.Add();
    commands.Add();
    commands.Add();
    EXPECT_EQ(commands.Items(0).Name, "Command1");
    EXPECT_EQ(commands.Items(1).Name, "Command2");
    EXPECT_EQ(commands.Items(2).Name, "Command3");
    // Renaming frees number 2, as the names in use are then Command1, Renamed and Command3. The
    // next unnamed command takes 2, "Kept" uses up no number, and the one after it gets 4.
    commands.Items(1).Name = "Renamed";
    EXPECT_EQ(commands.Add().Name, "Command2");
    EXPECT_EQ(commands.Add({"Kept", {}, {}}).Name, "Kept");
    EXPECT_EQ(commands.Add().Name, "Command4");
}

// The names in other letter case block 1 and 3, so the new commands get 2 and then 4.
TEST(TnxCommands, NumbersAreTakenWithoutRegardToCase) {
    TnxCommandSetting setting;
    setting.Commands().Add({"cOMMAND1", {}, {}});
    setting.Commands().Add({"COMMAND3", {}, {}});
    EXPECT_EQ(setting.Commands().Add().Name, "Command2");
    EXPECT_EQ(setting.Commands().Add().Name, "Command4");
}

TEST(TnxCommandSetting, SettingCommandsCopiesTheItems) {
    TnxCommandSetting source;
    CallLog log;
    for (const char* name : kPageRefreshCommandNames) {
        source.Commands().Add({name, "", log.handler(name)});
    }
    TnxCommandSetting target;
    // This item must be gone after the assignment; the count of 7 below, not 8, shows that the
    // list is replaced and not extended.
    target.Commands().Add({"old", {}, {}});
    target.setCommands(source.Commands());
    ASSERT_EQ(target.Commands().Count(), 7);
    // The items come from the source, but the list still belongs to the target.
    EXPECT_EQ(target.Commands().GetOwner(), &target);
    source.Commands().Items(0).Name = "changed"; // copies, not shared items
    EXPECT_EQ(target.Commands().Items(0).Name, "SetButton");

    QString buffer = "dm";
    target.SetData(&buffer, 0);
    // The handlers were copied with the items, so running the target writes to the source's log.
    EXPECT_EQ(log.calls,
              QStringList({"SetButton set dm 0", "SetCPI set dm 0", "SetMouseParam set dm 0",
                           "SetProfileBtn set dm 0", "SetReport set dm 0", "SetLED set dm 0",
                           "SetButtonLayerkey set dm 0"}));
    EXPECT_THROW(target.Commands().Items(7), RangeError);
}

} // namespace
} // namespace tzgm
