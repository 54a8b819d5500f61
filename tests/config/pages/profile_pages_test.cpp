// Profiles, memory slots, profile files, restore and TM_PROFILECHANGED.
#include "config/pages/pages_fixture.h"

#include "config/pages/profile_file_check.h"
#include "core/device/profile_encoder.h"
#include "core/records/profile_defaults.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <random>

// Messages print as text when a comparison fails.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tzgm::test {
namespace {

// Copies the whole record as raw bytes. The tests use it both as the content of a profile file and
// to compare two records in full, so a change in a field that no test names still shows up.
QByteArray bytesOf(const TMouseProfileInfoLayerkeyEx& profile) {
    return QByteArray(reinterpret_cast<const char*>(&profile), sizeof profile);
}

TEST_F(PagesTest, TheSevenRefreshesRunInTheirOrder) {
    QStringList order;
    // Makes a slot that notes its name when its signal arrives. The name is captured by value
    // because the parameter is gone by the time the signal fires, while the list is shared by
    // reference.
    const auto record = [&](const char* name) {
        return [&order, name] { order << QString::fromUtf8(name); };
    };
    QObject::connect(&pages, &ConfigPages::buttonsChanged, record("SetButton"));
    QObject::connect(&pages, &ConfigPages::dpiChanged, record("SetCPI"));
    QObject::connect(&pages, &ConfigPages::pointerChanged, record("SetMouseParam"));
    QObject::connect(&pages, &ConfigPages::profileButtonsChanged, record("SetProfileBtn"));
    QObject::connect(&pages, &ConfigPages::reportRateChanged, record("SetReport"));
    QObject::connect(&pages, &ConfigPages::lightChanged, record("SetLED"));
    QObject::connect(&pages, &ConfigPages::buttonSetChanged, record("SetButtonLayerkey"));
    pages.RefreshPages();
    // A signal may fire more than once during a refresh. Removing duplicates keeps the first
    // occurrence, so the comparison is about the order in which the signals first appear.
    order.removeDuplicates();
    EXPECT_EQ(order, (QStringList{"SetButton", "SetCPI", "SetMouseParam", "SetProfileBtn",
                                  "SetReport", "SetLED", "SetButtonLayerkey"}));
    ASSERT_EQ(pages.CommandSetting().Commands().Count(), 7);
    EXPECT_EQ(pages.CommandSetting().Commands().Items(6).Name, QStringLiteral("SetButtonLayerkey"));
}

TEST_F(PagesTest, WindowCreationShowsTheMode1ProfileAndClearsTheEditFlag) {
    // No action comes first: these are the values the fixture leaves after setting up the pages.
    // Indexes count from 0 and labels from 1, so index 0 reads "Profile #1".
    EXPECT_EQ(dm->FProfileIndex, 0);
    EXPECT_EQ(pages.View().Mode1Label, QStringLiteral("Profile #1"));
    EXPECT_EQ(pages.View().Mode2Label, QStringLiteral("Profile #2"));
    EXPECT_FALSE(state.SettingsModified);
    EXPECT_EQ(state.MouseTestCentreCount, 1);
    EXPECT_EQ(pages.View().MainTab, 0);
}

TEST_F(PagesTest, Mode2WithTheMouseSendsCommand8AndShowsItsProfile) {
    // The reserved integers hold the profile index bound to each mode. With 3 stored for mode 2, a
    // click on that mode must send slot 1 to the mouse and show profile index 3.
    dm->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode2Profile] = 3;
    pages.ModeButtonClicked(1);
    EXPECT_EQ(device.modeSlots, std::vector<int>{1});
    EXPECT_EQ(device.delays, 1);
    EXPECT_EQ(dm->FProfileIndex, 3);
    EXPECT_EQ(state.ActiveModeSlot, 1);
    EXPECT_EQ(pages.View().ModeButton, 1);
    EXPECT_EQ(pages.View().ProfileButton, 3);
}

TEST_F(PagesTest, Mode2WithoutTheMouseSendsNothingButShowsItsProfile) {
    // With no mouse present the command is left out, yet the window still moves to the profile
    // bound to mode 2, which is index 1 unless something rebinds it.
    device.present = false;
    pages.ModeButtonClicked(1);
    EXPECT_TRUE(device.modeSlots.empty());
    EXPECT_EQ(dm->FProfileIndex, 1);
}

TEST_F(PagesTest, AModeWithABadBindingIsCorrected) {
    // Chooses the slot that the next memory slot menu click will bind. The menu counts profiles
    // from 1, so entry 4 gives the label "Profile #4" and stores index 3.
    pages.HiddenModeButtonClicked(0);
    pages.MemorySlotMenuClicked(4); // slot 0 holds profile 4 ...
    EXPECT_EQ(pages.View().Mode1Label, QStringLiteral("Profile #4"));
    // 9 lies outside the five profiles. The correction goes back to the slot's own default and not
    // to the binding it held before: slot 0 returns to profile index 0, and slot 1, damaged with 7
    // below, returns to index 1.
    dm->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode1Profile] = 9;
    pages.ModeButtonClicked(0); // ... until its binding is damaged and corrected
    EXPECT_EQ(pages.View().Mode1Label, QStringLiteral("Profile #1"));
    dm->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode2Profile] = 7;
    pages.ModeButtonClicked(1);
    EXPECT_EQ(dm->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode2Profile], 1);
    EXPECT_EQ(dm->FProfileIndex, 1);
    dm->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode1Profile] = -4;
    // The return value is the bound profile counted from 1, taken after the correction: -4 becomes
    // index 0, so the call answers 1.
    EXPECT_EQ(pages.HiddenModeButtonClicked(0), 1);
    EXPECT_EQ(dm->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode1Profile], 0);
}

TEST_F(PagesTest, AProfileButtonUnderMode2BindsThatProfileToSlot1) {
    pages.ModeButtonClicked(1);
    state.SettingsModified = false;
    // A profile button takes an index from 0 and rebinds the slot of the active mode, here slot 1.
    // Index 3 is stored as 3 and labelled "Profile #4", while slot 0 keeps index 0.
    pages.ProfileButtonClicked(3);
    EXPECT_EQ(dm->FProfileIndex, 3);
    EXPECT_EQ(dm->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode2Profile], 3);
    EXPECT_EQ(dm->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode1Profile], 0);
    EXPECT_EQ(pages.View().ProfileButton, 3);
    // The slot's label names the profile Apply will write into it.
    EXPECT_EQ(pages.View().Mode2Label, QStringLiteral("Profile #4"));
    EXPECT_EQ(pages.View().Mode1Label, QStringLiteral("Profile #1"));
    EXPECT_EQ(pages.View().SlotProfiles, (std::array<int, 2>{0, 3}));
    // The same in the other direction: with mode 1 active, index 4 goes to slot 0 and slot 1 keeps
    // the 3 it was given above.
    pages.ModeButtonClicked(0);
    pages.ProfileButtonClicked(4);
    EXPECT_EQ(pages.View().Mode1Label, QStringLiteral("Profile #5"));
    EXPECT_EQ(pages.View().SlotProfiles, (std::array<int, 2>{4, 3}));
}

TEST_F(PagesTest, TheMemorySlotMenuBindsLabelsAndSavesTheSettingsAtOnce) {
    EXPECT_EQ(pages.HiddenModeButtonClicked(1), 2);
    pages.MemorySlotMenuClicked(5);
    EXPECT_EQ(pages.View().Mode2Label, QStringLiteral("Profile #5"));
    // A second data module reads the stored settings anew. Finding index 4 there, for menu entry
    // 5, shows that the binding was written without waiting for Apply.
    auto fresh = std::make_unique<TDM>();
    EXPECT_EQ(fresh->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode2Profile], 4);
    pages.MemorySlotMenuClicked(6); // outside the menu
    EXPECT_EQ(pages.View().Mode2Label, QStringLiteral("Profile #5"));
}

TEST_F(PagesTest, ShowingAnotherProfileKeepsItsStoredLightAndPointerValues) {
    // The window's state carries its own light and pointer values beside the profiles. Showing
    // profile 2 must fill them from that profile; copying them the other way would overwrite its
    // stored 10, 30 and 17 with the values of the profile shown before.
    auto profile = stored(2);
    profile->MouseSettingInfo.LEDConfig = {10, 20, 30, 2, 1, 0};
    profile->MouseSettingInfo.PointerSpeed = 17;
    dm->SaveBackToProfileInfo(*profile, 2);
    pages.ProfileButtonClicked(2);
    EXPECT_EQ(state.CurrentLEDConfig.R, 10);
    EXPECT_EQ(state.SystemMouseSettings.PointerSpeed, 17);
    EXPECT_EQ(stored(2)->MouseSettingInfo.LEDConfig.B, 30);
    EXPECT_EQ(stored(2)->MouseSettingInfo.LEDConfig.BRIGHT_LEVEL, 2);
    EXPECT_EQ(pages.View().PointerSpeedTrack, 17);
    EXPECT_EQ(pages.View().BrightnessTag, 2);
}

TEST_F(PagesTest, RestoreAnsweredNoChangesNothing) {
    // 3 differs from the default of 10, so a restore that ran in spite of the No would be seen.
    // The flag is cleared below for the same reason: if it is set at the end, the restore set it.
    mouse().PointerSpeed = 3;
    dm->SaveBackToCurrentProfileInfo();
    state.SettingsModified = false;
    dialogs.restoreAnswer = false;
    pages.RestoreProfileDefaults();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions[0],
              QStringLiteral("Restore to default|If you select \"YES\",all the settings will be "
                             "restore to default!"));
    EXPECT_EQ(mouse().PointerSpeed, 3);
    EXPECT_FALSE(state.SettingsModified);
    EXPECT_FALSE(state.ReportRateChanged);
}

TEST_F(PagesTest, RestoreAnsweredYesShowsDefaultsAndMarksTheSettingsChanged) {
    mouse().PointerSpeed = 3;
    // Step 8 is not the default of the second stage either, so the 1600 expected below has to come
    // from the restored defaults.
    mouse().CPIState[1].X = mouse().CPIState[1].Y = 8;
    dm->SaveBackToCurrentProfileInfo();
    state.SettingsModified = false;
    pages.RestoreProfileDefaults();
    EXPECT_EQ(mouse().PointerSpeed, 10);
    EXPECT_EQ(pages.View().PointerSpeedTrack, 10);
    EXPECT_EQ(pages.View().DPIRows[1].XText, QStringLiteral("1600"));
    EXPECT_TRUE(state.ReportRateChanged);
    EXPECT_TRUE(state.SettingsModified); // leaving the window asks to save
}

class ProfileFileTest : public PagesTest {
protected:
    // Writes the record's bytes as a file in the test's own folder and returns its path. The check
    // is an EXPECT because an ASSERT needs a function that returns void.
    QString writeProfile(const TMouseProfileInfoLayerkeyEx& profile, const QString& name) {
        const QString path = registry.filePath(name);
        EXPECT_TRUE(writeWholeFile(path, bytesOf(profile)));
        return path;
    }
};

TEST_F(ProfileFileTest, SavingWithTheDialogCancelledWritesNothing) {
    // An empty name is how the scripted dialog reports that the user cancelled.
    dialogs.saveName.clear();
    pages.SaveProfileToFile();
    EXPECT_TRUE(QDir(registry.filePath({})).entryList(QDir::Files).isEmpty());
}

// The system's words for what happens when this process creates a file in folder; empty
// when it may. A folder of 0555 refuses the creation to anyone but root; the kernel's own
// /sys refuses it to root too, so the case holds in a CI run as root.
QString creationRefusal(const QString& folder) {
    // O_EXCL makes the probe fail if the name already exists, so a file that is removed again is
    // one this call created.
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/probe.GPX"));
    const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        return {};
    }
    return QString::fromLocal8Bit(std::strerror(errno));
}

TEST_F(ProfileFileTest, ASaveIntoAReadOnlyFolderNamesThePathAndTheSystemsReason) {
    QString folder = registry.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // The old file has to be written before the folder is locked. The save is then refused by the
    // same rule as the probe, and the old content can be compared afterwards.
    ASSERT_TRUE(writeWholeFile(folder + QStringLiteral("/mine.GPX"), "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    QString reason = creationRefusal(folder);
    // Root is not held back by the folder's mode, so the probe succeeds and gives no reason. The
    // test then moves to /sys, where there is no old file, which is why the content check further
    // down is left out for that folder.
    if (reason.isEmpty()) { // root
        folder = QStringLiteral("/sys");
        reason = creationRefusal(folder);
    }
    ASSERT_FALSE(reason.isEmpty());
    dialogs.saveName = folder + QStringLiteral("/mine.GPX");
    pages.SaveProfileToFile();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0],
              QStringLiteral("Warning!|The profile could not be saved to the file \"%1\":\n%2")
                  .arg(dialogs.saveName, reason));
    if (folder != QStringLiteral("/sys")) {
        EXPECT_EQ(readWholeFile(dialogs.saveName), "old");
    }
    ::chmod(QFile::encodeName(registry.filePath(QStringLiteral("locked"))).constData(), 0755);
}

// A full disk: a file system of its own, smaller than a profile, mounted in a child's mount
// namespace; the disk fills in the middle of the save. The old file stays whole, the message
// says why.
TEST_F(ProfileFileTest, ASaveOntoAFullDiskSaysSoAndKeepsTheOldFile) {
    const QString folder = registry.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/mine.GPX");
    // The child works on its own copy of the fixture's memory and on a mount the parent does not
    // see, so the message and the file's content have to come back through this pipe.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on each of its paths. A normal return would run the rest of
    // the test program a second time and let the copied fixture clean up folders the parent still
    // uses.
    if (child == 0) {
        ::close(channel[0]);
        const bool root = ::geteuid() == 0;
        // An ordinary user may not create a mount namespace alone, so a user namespace is
        // requested with it. Exit code 77 tells the parent that the system refuses this, which
        // skips the test instead of failing it.
        if (::unshare(root ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            ::_exit(77);
        }
        if (!root) {
            const uid_t uid = ::geteuid();
            writeWholeFile(QStringLiteral("/proc/self/setgroups"), "deny");
            writeWholeFile(QStringLiteral("/proc/self/uid_map"),
                           QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1");
        }
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        // Covers the folder with a file system of 128 KiB, which has room for the small old file
        // but not for a whole profile.
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=128k") != 0) {
            ::_exit(77);
        }
        // Written after the mount, because a file put there earlier would be hidden beneath it.
        writeWholeFile(path, "old");
        dialogs.saveName = path;
        pages.SaveProfileToFile();
        // A zero byte separates the message from the file's content. If no message was shown,
        // value(0) gives an empty string and the parent's comparison fails, where an index would
        // read past the list.
        const QByteArray report = dialogs.messages.value(0).toUtf8() + '\0' + readWholeFile(path);
        (void)!::write(channel[1], report.constData(), static_cast<std::size_t>(report.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[4096];
    // Reads until the pipe closes, which happens when the child exits, since the parent has
    // already closed its own write end. Reading comes before waitpid so that a child blocked on a
    // full pipe cannot hang the test.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, got);
    }
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    // Exactly two parts are expected, so the split also catches a child that ended before it wrote
    // its report.
    const QList<QByteArray> parts = report.split('\0');
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(QString::fromUtf8(parts[0]),
              QStringLiteral("Warning!|The profile could not be saved to the file \"%1\":\n%2")
                  .arg(path, QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_EQ(parts[1], "old");
}

TEST_F(ProfileFileTest, ASavedFileLoadsBackIntoAnotherProfile) {
    // These values are set on profile 0 and looked for again on profile 4, so they must travel
    // through the file.
    mouse().LEDConfig = {1, 2, 3, 1, 3, 0};
    mouse().PointerSpeed = 15;
    mouse().PointerAcceleration = 2;
    dm->SaveBackToCurrentProfileInfo();
    dialogs.saveName = registry.filePath(QStringLiteral("mine.GPX"));
    pages.SaveProfileToFile();
    ASSERT_TRUE(QFile::exists(dialogs.saveName));

    // Loading fills the profile on show, so the switch to index 4 decides where the file's content
    // goes. The index must still be 4 afterwards, and the store of that profile must hold the
    // loaded speed.
    pages.ProfileButtonClicked(4);
    state.SettingsModified = false;
    dialogs.openName = dialogs.saveName;
    pages.LoadProfileFromFile();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(dm->FProfileIndex, 4);
    EXPECT_EQ(state.CurrentLEDConfig.G, 2);
    EXPECT_EQ(state.SystemMouseSettings.PointerSpeed, 15);
    EXPECT_EQ(state.SystemMouseSettings.AccelerationLevel, 2);
    EXPECT_EQ(pages.View().BreathingTag, 3);
    EXPECT_EQ(stored(4)->MouseSettingInfo.PointerSpeed, 15);
    EXPECT_TRUE(state.SettingsModified); // leaving the window asks to save
}

// One way to spoil a default profile, together with the exact line the user must then read.
struct BadField {
    const char* message; // the line under the heading, in the user's words
    std::function<void(TMouseProfileInfoLayerkeyEx&)> damage;
};

// Runs its one test body once for each BadField in the table below.
class DamagedProfileFileTest : public ProfileFileTest,
                               public ::testing::WithParamInterface<BadField> {};

// A full-size file whose values the window cannot show: refused whole, named in words with
// the file's name, and the shown profile, its store and the edit flag stay as they were.
TEST_P(DamagedProfileFileTest, IsRefusedWholeInTheUsersWordsAndNothingChanged) {
    pages.ReportRateClicked(4); // 1000 Hz shown: a refused file must not leave it showing a lie
    // Starts from a default profile, so that the complaint can concern just what the damage
    // function changed.
    auto profile = MakeDefaultProfile(dm->FSensorType);
    GetParam().damage(*profile);
    const QString path = writeProfile(*profile, QStringLiteral("bad.GPX"));
    // Both the stored record and the working copy are kept for comparison, since a load that
    // stopped halfway could have altered either one. They are taken after the report rate click,
    // so that edit belongs to the state to be preserved.
    const QByteArray before = bytesOf(*stored(0));
    const QByteArray working = bytesOf(dm->FCurrentProfileInfo);
    state.SettingsModified = false;
    dialogs.openName = path;
    pages.LoadProfileFromFile();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0],
              QStringLiteral("Warning!|The profile file \"bad.GPX\" cannot be loaded:\n") +
                  QString::fromUtf8(GetParam().message));
    EXPECT_EQ(bytesOf(*stored(0)), before);
    EXPECT_EQ(bytesOf(dm->FCurrentProfileInfo), working);
    EXPECT_EQ(pages.View().ReportRateTag, 4);
    // The tag shows the choice on the page and this code is derived from the working record.
    // Checking both proves that they still agree on 1000 Hz after the refusal.
    EXPECT_EQ(ReportRateToCode(dm->FCurrentProfileInfo), 1) << "Apply sends what is shown";
    EXPECT_FALSE(state.SettingsModified);
}

// Makes a button play a macro. Button and macro positions count from 0, and the tests pair macro
// position 0 with menu entry 1102, position 1 with 1103 and so on. The macro name is left as it
// is; a test that needs one sets it afterwards.
void setMacroButton(TMouseProfileInfoLayerkeyEx& p, int button, int macro, int menuId) {
    TBUTTONFUNCINFO& b = p.MouseButtonConfigInfo().ButtonFuncInfo[button];
    b.FunctionIndex = 28;
    b.FunctionGroup = FUNCTION_GROUP_MACRO;
    b.FunctionCode = 17;
    b.MenuID = menuId;
    b.MacroKey.nMacroIndex = static_cast<Word>(macro);
}

// The messages count stages, buttons and macros from 1 while the arrays count from 0: CPIState[2]
// is "stage 3" and ButtonFuncInfo[4] is "Button 5". Macro groups keep their number from 0. A
// change to a limit or to the wording of a message has to be repeated here.
INSTANTIATE_TEST_SUITE_P(
    EveryBadField, DamagedProfileFileTest,
    ::testing::Values(
        BadField{"The report rate is 777 Hz; this mouse offers 125, 250, 333, 500 or 1000 Hz.",
                 [](auto& p) {
                     // Three fields are damaged at once, yet the message names just the report
                     // rate: the user gets one complaint per file, and this fixes which one comes
                     // first.
                     p.MouseSettingInfo.ReportRate = 777;
                     p.MouseSettingInfo.LEDConfig.BRIGHT_LEVEL = 9;
                     p.MouseSettingInfo.LEDConfig.BREATH_SPEED = 200;
                 }},
        BadField{"The brightness level is 9; this mouse offers 0 to 3.",
                 [](auto& p) { p.MouseSettingInfo.LEDConfig.BRIGHT_LEVEL = 9; }},
        BadField{"The breathing speed is 200; this mouse offers 0 to 3.",
                 [](auto& p) { p.MouseSettingInfo.LEDConfig.BREATH_SPEED = 200; }},
        BadField{"The profile has 12 buttons; this mouse has at most 9.",
                 [](auto& p) { p.MouseSettingInfo.ButtonCount = 12; }},
        BadField{"The profile has -1 buttons; this mouse has at most 9.",
                 [](auto& p) { p.MouseSettingInfo.ButtonCount = -1; }},
        BadField{"DPI stage 1 (X) is 50; this mouse offers 0 to 8.",
                 [](auto& p) { p.MouseSettingInfo.CPIState[0].X = 50; }},
        BadField{"DPI stage 3 (X) is 9; this mouse offers 0 to 8.",
                 [](auto& p) { p.MouseSettingInfo.CPIState[2].X = 9; }},
        BadField{"DPI stage 1 (Y) is 65535; this mouse offers 0 to 8.",
                 [](auto& p) { p.MouseSettingInfo.CPIState[0].Y = 65535; }},
        BadField{"DPI stage 2 has X 3 and Y 5; this window sets X and Y to one value.",
                 [](auto& p) {
                     // 3 and 5 both lie within 0 to 8, so the range check passes and the
                     // difference between X and Y is what gets reported.
                     p.MouseSettingInfo.CPIState[1].X = 3;
                     p.MouseSettingInfo.CPIState[1].Y = 5;
                 }},
        BadField{"DPI stage 4 has the on/off value 2; only 0 (off) and 1 (on) are known.",
                 [](auto& p) { p.MouseSettingInfo.CPIState[3].Enabled = 2; }},
        BadField{"The pointer acceleration is 4; this window offers 0 to 3.",
                 [](auto& p) { p.MouseSettingInfo.PointerAcceleration = 4; }},
        BadField{"The pointer speed is 0; this window offers 1 to 20.",
                 [](auto& p) { p.MouseSettingInfo.PointerSpeed = 0; }},
        BadField{"The scroll speed is 11; this window offers 1 to 10.",
                 [](auto& p) { p.MouseSettingInfo.VWheelSpeed = 11; }},
        BadField{"Group No.0 holds 21 macros; at most 20 can be kept.",
                 [](auto& p) { p.MacroKeyInfoList().nMacroInfoCount = 21; }},
        BadField{"Group No.3 holds 400 macros; at most 20 can be kept.",
                 [](auto& p) { p.MacroKeyInfoListShift().nMacroInfoCount = 400; }},
        BadField{"Macro 1 of group No.0 has 255 steps; a macro holds 0 to 60 steps.",
                 [](auto& p) {
                     // The count must include the damaged macro for it to be part of the list. The
                     // case below needs a count of 2 for the same reason, as it damages the macro
                     // at position 1.
                     p.MacroKeyInfoList().nMacroInfoCount = 1;
                     p.MacroKeyInfoList().MacroInfos[0].MacroListCount = 255;
                 }},
        BadField{"Macro 2 of group No.0 repeats 200 times; the macro manager offers 0 to 10.",
                 [](auto& p) {
                     p.MacroKeyInfoList().nMacroInfoCount = 2;
                     p.MacroKeyInfoList().MacroInfos[1].nLoopCount = 200;
                 }},
        BadField{"Button 5 has the function number 35, which this window does not know.",
                 [](auto& p) { p.MouseButtonConfigInfo().ButtonFuncInfo[4].FunctionIndex = 35; }},
        BadField{"Button 3 is given a function (menu entry 99) that this window does not offer.",
                 [](auto& p) { p.MouseButtonConfigInfo().ButtonFuncInfo[2].MenuID = 99; }},
        BadField{"Button 2 is given a function (menu entry 8) that this window does not offer.",
                 [](auto& p) { p.MouseButtonConfigInfo().ButtonFuncInfo[1].MenuID = 8; }},
        BadField{"Button 1 is given a function (menu entry 1102) that this window does not offer.",
                 [](auto& p) { setMacroButton(p, 0, 0, 1102); }}, // no macro in the list
        BadField{"You can assign macro function to buttons shall not exceed 5!",
                 // six distinct macros: no slot in the mouse for the sixth
                 [](auto& p) {
                     // Each button is valid taken alone: positions 0 to 5 exist in the list and
                     // carry the entries 1102 to 1107. Just the total of six different macros
                     // breaks the limit of five.
                     p.MacroKeyInfoList().nMacroInfoCount = 6;
                     for (int i = 0; i < 6; ++i) {
                         setMacroButton(p, i, i, 1102 + i);
                     }
                 }}));

// What cannot be read at all is said in words too, with the file's name.
TEST_F(ProfileFileTest, UnreadableFilesAreNamedWithWhatIsWrong) {
    const auto profile = MakeDefaultProfile(dm->FSensorType);
    const QByteArray whole = bytesOf(*profile);
    ASSERT_TRUE(writeWholeFile(registry.filePath(QStringLiteral("short.GPX")), whole.left(100)));
    ASSERT_TRUE(QDir(registry.filePath({})).mkdir(QStringLiteral("folder.GPX")));
    const std::pair<const char*, QString> cases[] = {
        {"short.GPX",
         QStringLiteral("The file is too short (100 bytes; a profile has %1 bytes); it is "
                        "damaged or not a profile.")
             .arg(whole.size())},
        {"missing.GPX", QStringLiteral("The file does not exist; check the name and the folder.")},
        {"folder.GPX", QStringLiteral("This is a folder, not a file; choose a file.")},
    };
    // Calls the loader directly, without the open dialog. The messages of the previous case are
    // cleared first, and the expected text holds the bare file name although a full path is passed
    // in.
    for (const auto& [name, line] : cases) {
        dialogs.messages.clear();
        EXPECT_FALSE(pages.LoadProfileFile(registry.filePath(QString::fromUtf8(name))));
        EXPECT_EQ(dialogs.messages.value(0),
                  QStringLiteral("Warning!|The profile file \"%1\" cannot be loaded:\n%2")
                      .arg(QString::fromUtf8(name), line));
    }
}

TEST_F(ProfileFileTest, FilesOfTheWrongSizeOrNoFileAreRefused) {
    const auto profile = MakeDefaultProfile(dm->FSensorType);
    const QByteArray whole = bytesOf(*profile);
    // The two ends of "too short": an empty file and one that lacks a single byte. The refusal
    // must show exactly one message each time.
    for (const QByteArray& bytes : {QByteArray(), whole.left(whole.size() - 1)}) {
        const QString path = registry.filePath(QStringLiteral("short.GPX"));
        ASSERT_TRUE(writeWholeFile(path, bytes));
        dialogs.messages.clear();
        EXPECT_FALSE(pages.LoadProfileFile(path));
        EXPECT_EQ(dialogs.messages.size(), 1);
    }
    EXPECT_FALSE(pages.LoadProfileFile(registry.filePath(QStringLiteral("missing.GPX"))));
    EXPECT_FALSE(pages.LoadProfileFile(registry.filePath({}))); // a folder
    // Longer files are taken: the record is their start.
    const QString longer = registry.filePath(QStringLiteral("long.GPX"));
    // The whole record followed by 100 extra bytes must load, so the size check is a minimum and
    // not an exact match.
    ASSERT_TRUE(writeWholeFile(longer, whole + QByteArray(100, 'x')));
    EXPECT_TRUE(pages.LoadProfileFile(longer));
}

TEST_F(ProfileFileTest, AStoredDoubleClickTimeOutsideTheTrackIsTakenAtItsEnds) {
    // Pairs of stored and applied time. 0 is raised to 200, 65535 is lowered to 900 and 550 passes
    // unchanged, so an odd time is adjusted and does not cause a refusal as other bad fields do.
    for (const auto& [stored, time] :
         {std::pair{0, 200}, std::pair{65535, 900}, std::pair{550, 550}}) {
        auto profile = MakeDefaultProfile(dm->FSensorType);
        profile->MouseSettingInfo.DoubleClickSpeed = static_cast<Word>(stored);
        ASSERT_TRUE(pages.LoadProfileFile(writeProfile(*profile, QStringLiteral("dc.GPX"))));
        EXPECT_EQ(desktop.doubleClickTimes.back(), time) << stored;
        // The track runs against the time: 200 ms sits at 900, 900 ms at 200, and 550 ms at 550.
        EXPECT_EQ(pages.View().DoubleClickTrack, 1100 - time) << stored;
    }
}

TEST_F(ProfileFileTest, MacroButtonsOfALoadedFileAreMatchedToItsListByName) {
    auto profile = MakeDefaultProfile(dm->FSensorType);
    TMACROKEYINFOLIST& list = profile->MacroKeyInfoList();
    setMacroNames(list, {QStringLiteral("First"), QStringLiteral("Second")});
    // Position and name disagree on purpose. The name wins: "Second" is at position 1, so the
    // loaded button gets index 1, entry 1103 and a caption that starts with 2.
    setMacroButton(*profile, 0, 0, 1102); // names "Second" but points at position 0
    setWideText(profile->MouseButtonConfigInfo().ButtonFuncInfo[0].MacroKey.szMacroName,
                QStringLiteral("Second"));
    // Position 1 exists in the list, but its name is not "Gone". The button is disabled instead of
    // being tied to a macro the file did not mean.
    setMacroButton(*profile, 1, 1, 1103); // names a macro the list does not hold
    setWideText(profile->MouseButtonConfigInfo().ButtonFuncInfo[1].MacroKey.szMacroName,
                QStringLiteral("Gone"));
    ASSERT_TRUE(pages.LoadProfileFile(writeProfile(*profile, QStringLiteral("m.GPX"))));
    EXPECT_EQ(button(0).MenuID, 1103);
    EXPECT_EQ(button(0).MacroKey.nMacroIndex, 1);
    EXPECT_EQ(pages.View().ButtonCaptions[0], QStringLiteral("2.Macro<Second>"));
    EXPECT_EQ(button(1).FunctionIndex, 34);
    EXPECT_EQ(pages.View().ButtonCaptions[1], QStringLiteral("Disable"));
}

// ---- TM_PROFILECHANGED ----

TEST_F(PagesTest, ProfileChangedRefreshesThePagesAndTheWorkingCopies) {
    // Another writer stores a changed profile 0 in the registry.
    auto other = stored(0);
    other->MouseSettingInfo.PointerSpeed = 19;
    other->MouseSettingInfo.LEDConfig = {0, 0, 255, 3, 0, 0};
    other->MouseSettingInfo.CPIState[0].X = other->MouseSettingInfo.CPIState[0].Y = 8;
    other->MouseButtonConfigInfo().ButtonFuncInfo[0].MenuID = 17;
    other->MouseButtonConfigInfo().ButtonFuncInfo[0].FunctionIndex = 34;
    {
        // A second data module plays the other writer. Its change reaches the registry, while the
        // module used by the pages knows nothing of it until TMProfileChanged is called.
        auto writer = std::make_unique<TDM>();
        writer->SaveBackToProfileInfo(*other, 0);
        ASSERT_TRUE(writer->SaveProfileInfoToRegistry(0));
    }
    // The registry already holds the new speed at this point, so the unchanged value shows that a
    // notice about another profile does not reload the one on show.
    pages.TMProfileChanged(1); // not the shown profile: ignored
    EXPECT_NE(mouse().PointerSpeed, 19);

    pages.TMProfileChanged(0);
    EXPECT_EQ(mouse().PointerSpeed, 19);
    EXPECT_EQ(state.SystemMouseSettings.PointerSpeed, 19);
    EXPECT_EQ(state.CurrentLEDConfig.B, 255);
    EXPECT_EQ(pages.View().PointerSpeedTrack, 19);
    // Red 0, green 0 and blue 255 from the stored light, with the top byte set to FF.
    EXPECT_EQ(pages.View().LightColour, 0xFF0000FFu);
    EXPECT_EQ(pages.View().BrightnessTag, 3);
    EXPECT_EQ(pages.View().DPIRows[0].XText, QStringLiteral("4000"));
    EXPECT_EQ(pages.View().ButtonCaptions[0], QStringLiteral("Disable"));
    EXPECT_TRUE(desktop.log.contains(QStringLiteral("record change")));
}

TEST_F(PagesTest, ProfileChangedWithADamagedValueKeepsTheShownProfile) {
    auto other = stored(0);
    // 300 is far above the nine buttons the mouse can have. The notice must be refused like a
    // damaged file, leaving the earlier count of 8 in the working copy.
    other->MouseSettingInfo.ButtonCount = 300;
    {
        auto writer = std::make_unique<TDM>();
        writer->SaveBackToProfileInfo(*other, 0);
        ASSERT_TRUE(writer->SaveProfileInfoToRegistry(0));
    }
    const QByteArray before = bytesOf(*stored(0));
    pages.TMProfileChanged(0);
    EXPECT_EQ(bytesOf(*stored(0)), before);
    EXPECT_EQ(mouse().ButtonCount, 8);
}

} // namespace
} // namespace tzgm::test

namespace tzgm::test {
namespace {

// Profiles with random bytes in the fields the pages read: each is either refused whole or
// shown and encoded without an error, and a refused one changes nothing.
TEST_F(PagesTest, RandomlyDamagedProfilesAreRefusedOrShownSafely) {
    // The seed is fixed, so each run produces the same damage and a round number printed by a
    // failure can be reproduced.
    std::mt19937 random(20261217);
    const auto base = MakeDefaultProfile(dm->FSensorType);
    const QString path = registry.filePath(QStringLiteral("random.GPX"));
    const auto mouseOffset = offsetof(TMouseProfileInfoLayerkeyEx, MouseSettingInfo);
    const auto buttonsOffset = offsetof(TMouseProfileInfoLayerkeyEx, MouseButtonConfigInfoSet);
    const auto macrosOffset = offsetof(TMouseProfileInfoLayerkeyEx, MacroKeyInfoListSet);
    int refused = 0;
    int shown = 0;
    for (int round = 0; round < 150; ++round) {
        // Each round damages a new copy of the default profile, so earlier damage does not pile
        // up. Up to three bytes change, as two hits may land on the same one.
        auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>(*base);
        auto* bytes = reinterpret_cast<unsigned char*>(profile.get());
        for (int hit = 0; hit < 3; ++hit) {
            // The settings' first 130 bytes, the button count, a button's tail (row, group,
            // code, menu id) or a macro list's count.
            std::size_t at = 0;
            switch (random() % 4) {
            case 0:
                at = mouseOffset + random() % 130;
                break;
            case 1:
                // Picks one of the count's four bytes. A hit on a high byte gives a huge or
                // negative count, a hit on the lowest one may give a count that is still allowed.
                at =
                    mouseOffset + offsetof(TMouseSettingInfoLayerkeyEx, ButtonCount) + random() % 4;
                break;
            case 2:
                // Picks one of 16 button records, skips to its FunctionIndex and hits one of the
                // 16 bytes from there on.
                at = buttonsOffset + (random() % 16) * sizeof(TBUTTONFUNCINFO) +
                     offsetof(TBUTTONFUNCINFO, FunctionIndex) + random() % 16;
                break;
            default:
                // Picks one of five macro lists and hits either the low or the high byte of its
                // count.
                at = macrosOffset + (random() % 5) * sizeof(TMACROKEYINFOLIST) +
                     offsetof(TMACROKEYINFOLIST, nMacroInfoCount) + random() % 2;
                break;
            }
            // Keeps the low eight bits of the random number. They may equal the old byte or be
            // another allowed value, which is why some of these profiles are expected to load.
            bytes[at] = static_cast<unsigned char>(random());
        }
        ASSERT_TRUE(writeWholeFile(
            path, QByteArray(reinterpret_cast<const char*>(profile.get()), sizeof *profile)));
        const QByteArray before = QByteArray(reinterpret_cast<const char*>(stored(0).get()),
                                             sizeof(TMouseProfileInfoLayerkeyEx));
        dialogs.messages.clear();
        bool loaded = false;
        // Loading may refuse the file, but it must not throw; an exception ends the test here and
        // prints the round.
        ASSERT_NO_THROW(loaded = pages.LoadProfileFile(path)) << round;
        if (loaded) {
            ++shown;
            auto now = stored(0);
            // A profile that was accepted must also be fit to send, so it is encoded into device
            // blocks. The result is thrown away, as just the absence of an exception matters.
            EXPECT_NO_THROW((void)EncodeProfileBlocks(*now)) << round;
        } else {
            ++refused;
            EXPECT_EQ(dialogs.messages.size(), 1) << round;
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(stored(0).get()),
                                 sizeof(TMouseProfileInfoLayerkeyEx)),
                      before)
                << round;
        }
    }
    // Both outcomes must have occurred. If each file were refused, or each accepted, one branch of
    // the loop would have checked nothing and the test would pass without meaning.
    EXPECT_GT(refused, 0);
    EXPECT_GT(shown, 0);
}

} // namespace
} // namespace tzgm::test
