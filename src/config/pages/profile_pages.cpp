// Profiles, memory slots and profile files: which profile the window shows, which profile each
// memory slot receives, .GPX files, restore to defaults and TM_PROFILECHANGED.
#include "config/pages/config_pages.h"

#include "config/pages/profile_file_check.h"
#include "core/records/record_access.h"
#include "core/store/dm.h"
#include "platform/storage/registry.h"
#include "uikit/language/translate.h"

#include <cstring>
#include <memory>

namespace tzgm::config {

using uikit::Translate;

namespace {

// Only the description is translated; the pattern is added outside, so no translation can change
// which files are offered.
QString profileFilter() {
    return Translate(QStringLiteral("GPX(Gaming Profile Information Files)")) +
           QStringLiteral(" (*.GPX)");
}

// Valid indexes run from 0 to kProfileCount - 1. ShowModeProfiles relies on -1 failing here to
// mean "leave this slot alone".
bool inProfileRange(qint64 value) {
    return value >= 0 && value < kProfileCount;
}

} // namespace

// The switch comes first because ShowButtonConfigSet copies the settings that FDM then holds as
// current. When it fails, nothing is redrawn.
bool ConfigPages::ShowProfile(int AProfileIndex) {
    if (!FDM->SwitchToProfile(AProfileIndex, 0)) {
        return false;
    }
    BuildMacroMenu();
    ShowButtonConfigSet(0);
    RefreshPages();
    return true;
}

// For a profile FDM has already switched to: it makes no switch itself and keeps FDM's button set,
// where ShowProfile goes back to set 0.
void ConfigPages::ProfileShownElsewhere() {
    BuildMacroMenu();
    ShowButtonConfigSet(FDM->FButtonConfigIndex);
    RefreshPages();
}

// FDM must switch before the copies and the menu are renewed. The view takes the set number from
// FDM at the end, not from the argument, so it shows the set FDM really holds.
void ConfigPages::ShowButtonConfigSet(int AButtonConfigIndex) {
    FDM->SwitchToButtonConfigset(AButtonConfigIndex);
    FState.RefreshCopies(FDM->FCurrentMouseSettingInfo);
    BuildMacroMenu();
    SetButtonCommand();
    SetButtonLayerkeyCommand();
}

void ConfigPages::SetProfileBtnCommand() {
    FView.ProfileButton = FDM->FProfileIndex;
    Q_EMIT profileButtonsChanged();
}

void ConfigPages::SetButtonLayerkeyCommand() {
    FView.ButtonSetButton = FDM->FButtonConfigIndex;
    Q_EMIT buttonSetChanged();
}

// Gives the profile index bound to a slot, or the default, 0 for the first slot and 1 for the
// second, when the entry is out of range. For the second slot an entry of -1 gives 1; with
// StoreCorrection the entry itself becomes 1 as well. That changes the block in memory and does
// not save it.
int ConfigPages::SlotProfile(int Slot, bool StoreCorrection) {
    Integer& entry = FDM->FAllProfileSettingInfo.ReservedData
                         .IntegerData[Slot == 0 ? kReservedMode1Profile : kReservedMode2Profile];
    if (!inProfileRange(entry) && StoreCorrection) {
        entry = Slot == 0 ? 0 : 1;
    }
    return inProfileRange(entry) ? entry : (Slot == 0 ? 0 : 1);
}

// Shows the profile and binds it to the selected slot. With the second slot selected, Tag 2 sets
// that slot's entry to 2 and its label to "Profile #3". The binding changes only in memory here,
// whereas MemorySlotMenuClicked saves it at once.
void ConfigPages::ProfileButtonClicked(int Tag) {
    ShowProfile(Tag);
    if (!inProfileRange(Tag)) {
        return;
    }
    auto& slots = FDM->FAllProfileSettingInfo.ReservedData.IntegerData;
    // The slot's label follows its new profile: a label naming the old one would tell the user
    // that Apply writes a profile it no longer writes.
    if (FState.SelectedModeSlot == 0) {
        slots[kReservedMode1Profile] = Tag;
        ShowModeProfiles(Tag, -1, false);
    } else if (FState.SelectedModeSlot == 1) {
        slots[kReservedMode2Profile] = Tag;
        ShowModeProfiles(-1, Tag, false);
    }
}

void ConfigPages::ModeButtonClicked(int Slot) {
    if (Slot != 0 && Slot != 1) {
        return;
    }
    FState.SelectedModeSlot = Slot;
    const int profile = SlotProfile(Slot, true);
    FState.ActiveModeSlot = Slot;
    FView.ModeButton = Slot;
    // A corrected binding shows what Apply will write.
    ShowModeProfiles(Slot == 0 ? profile : -1, Slot == 1 ? profile : -1, false);
    if (FDevice.IsDeviceExist()) {
        FDevice.SendModeSlot(static_cast<Byte>(FState.ActiveModeSlot));
        // This lets the message queue run, so other handlers may act before ShowProfile. The slot
        // state and labels are already set, and the profile index is held in a local.
        FDevice.DelayShort();
    }
    ShowProfile(profile);
}

// Selects the slot without touching the active slot, the view or the mouse. The result counts from
// 1, so index 3 returns 4, and 0 is left to mean an unknown slot.
qint64 ConfigPages::HiddenModeButtonClicked(int Slot) {
    if (Slot != 0 && Slot != 1) {
        return 0;
    }
    FState.SelectedModeSlot = Slot;
    return SlotProfile(Slot, true) + 1;
}

void ConfigPages::MemorySlotMenuClicked(qint64 ID) {
    if (ID < 1 || ID > kProfileCount) {
        return;
    }
    // Menu ids count from 1 and profiles from 0: id 3 binds profile index 2. The binding is
    // stored, but the shown profile does not change.
    const int profile = static_cast<int>(ID - 1);
    if (FState.SelectedModeSlot == 0) {
        ShowModeProfiles(profile, -1, true);
    } else if (FState.SelectedModeSlot == 1) {
        ShowModeProfiles(-1, profile, true);
    }
}

// Sets the labels of the slots whose index is in range and, with Store, their entries in the
// settings block. Both slots together cost one save, and modeChanged is sent even when neither
// changed.
void ConfigPages::ShowModeProfiles(int Slot1Profile, int Slot2Profile, bool Store) {
    auto& slots = FDM->FAllProfileSettingInfo.ReservedData.IntegerData;
    bool save = false;
    if (inProfileRange(Slot1Profile)) {
        // The number goes in before translation, so the tables need the finished caption, such as
        // "Profile #3".
        FView.Mode1Label = Translate(QStringLiteral("Profile #%1").arg(Slot1Profile + 1));
        FView.SlotProfiles[0] = Slot1Profile;
        if (Store) {
            slots[kReservedMode1Profile] = Slot1Profile;
            save = true;
        }
    }
    if (inProfileRange(Slot2Profile)) {
        FView.Mode2Label = Translate(QStringLiteral("Profile #%1").arg(Slot2Profile + 1));
        FView.SlotProfiles[1] = Slot2Profile;
        if (Store) {
            slots[kReservedMode2Profile] = Slot2Profile;
            save = true;
        }
    }
    // A failed save is only logged; the labels and the block in memory keep the new binding.
    if (save && !FDM->SaveBackToAllProfileSettingInfo()) {
        FDesktop.Log(QStringLiteral("the settings block could not be saved"));
    }
    Q_EMIT modeChanged();
}

void ConfigPages::SaveProfileToFile() {
    const QString name = FDialogs.GetSaveProfileFileName(profileFilter(), QStringLiteral("GPX"));
    // An empty name means the dialog was cancelled, which is not an error.
    if (!name.isEmpty()) {
        SaveProfileFile(name);
    }
}

bool ConfigPages::SaveProfileFile(const QString& Path) {
    if (FDM->SaveCurrentProfileInfoToFile(Path)) {
        return true;
    }
    // The system's reason (no permission, a full disk) says what to do about it; the file that
    // was there stays as it was.
    ShowWarning(
        ProfileSaveFailedText(Path, FDM->ProfileStore(FDM->FProfileIndex).LastFileFailure()));
    return false;
}

void ConfigPages::LoadProfileFromFile() {
    const QString name = FDialogs.GetOpenProfileFileName(profileFilter());
    if (!name.isEmpty()) {
        LoadProfileFile(name);
    }
}

bool ConfigPages::LoadProfileFile(const QString& Path) {
    const ProfileFileRead read = ReadProfileFile(Path);
    std::optional<ProfileProblem> problem;
    TMouseProfileInfoLayerkeyEx profile{};
    if (read.Ok) {
        // ReadProfileFile has made sure of at least one record's worth of bytes; anything after it
        // is ignored. The problem stays empty only when the field check finds nothing.
        std::memcpy(&profile, read.Bytes.constData(), sizeof profile);
        problem = FindUnusableProfileField(profile);
    } else {
        problem = read.Problem;
    }
    if (problem) {
        ShowWarning(ProfileLoadRefusedText(Path, *problem));
        return false;
    }
    // The checked bytes themselves replace the shown profile, not a second read of the file.
    LoadProfileRecord(profile);
    // The loaded profile counts as an edit, so Apply still has it to send.
    FState.SettingsModified = true;
    return true;
}

void ConfigPages::ReplaceUnusableStoredProfiles() {
    // Cleared first, so a second run does not list old problems again.
    FStartupProfileProblems.clear();
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    for (int p = 0; p < kProfileCount; ++p) {
        FDM->ReadProfileInfo(*profile, p);
        if (auto problem = FindUnusableProfileField(*profile)) {
            FDesktop.Log(QStringLiteral("profile %1 replaced by the defaults: %2")
                             .arg(QString::number(p + 1), problem->English()));
            FDM->RestoreProfileInfoToDefault(p);
            // The problem is moved away here, so the log line that reads it has to come first.
            FStartupProfileProblems.emplace_back(p, std::move(*problem));
        }
    }
    // FDM's current copy may still hold a replaced record, so it is read again once all profiles
    // are done.
    if (!FStartupProfileProblems.empty()) {
        FDM->ReadCurrentProfileInfo();
    }
}

QStringList ConfigPages::StartupProfileProblems() const {
    QStringList lines;
    for (const auto& [index, problem] : FStartupProfileProblems) {
        // Translated on each call, so the lines follow the language current at that time. The
        // two-value arg() fills both places in one pass, so a "%1" inside the problem text is not
        // replaced.
        lines << Translate(QStringLiteral("Profile #%1: %2"))
                     .arg(QString::number(index + 1), problem.Translated());
    }
    return lines;
}

// The record is saved under the shown index before the switch to that same index, which then
// brings in the new record and button set 0. The other way round the old record would be shown.
void ConfigPages::LoadProfileRecord(const TMouseProfileInfoLayerkeyEx& Profile) {
    FDM->SaveBackToProfileInfo(Profile, FDM->FProfileIndex);
    FDM->SwitchToProfile(FDM->FProfileIndex, 0);
    AfterProfileReplaced();
}

// The common end of a file load, a restore and a reload from the registry. FDM must already hold
// the new profile as current. The pages are refreshed last, after the macro buttons have been
// matched again.
void ConfigPages::AfterProfileReplaced() {
    FState.RefreshCopies(FDM->FCurrentMouseSettingInfo);
    BuildMacroMenu();
    // A profile from a file or another writer brings its own macro list: its macro buttons are
    // matched to that list by name, as after the macro manager.
    ReResolveMacroButtons();
    RefreshPages();
}

void ConfigPages::RestoreProfileDefaults() {
    if (!FDialogs.AskYesNo(
            Translate(QStringLiteral("Restore to default")),
            Translate(QStringLiteral(
                "If you select \"YES\",all the settings will be restore to default!")))) {
        return;
    }
    FDM->RestoreCurrentProfileInfoToDefault();
    AfterProfileReplaced();
    // The defaults may bring another report rate, so Apply is told of that as well as of the edit.
    FState.ReportRateChanged = true;
    FState.SettingsModified = true;
}

void ConfigPages::TMProfileChanged(qint64 WParam) {
    // A change to a profile that is not shown is ignored.
    if (WParam != FDM->FProfileIndex) {
        return;
    }
    const int index = FDM->FProfileIndex;
    // Kept from before the reload, because the reload overwrites FDM's record and a refused one
    // has to be put back.
    TMouseProfileInfoLayerkeyEx before{};
    FDM->ReadProfileInfo(before, index);
    // A failed load ends here only if the store calls the record unusable. After any other failure
    // the record FDM holds still goes through the field check below.
    if (!FDM->LoadProfileInfoFromRegistry(index) && FDM->ProfileStore(index).LastLoadUnusable()) {
        FDesktop.Log(
            QStringLiteral("profile not reloaded: %1").arg(FDM->ProfileStore(index).LastError()));
        return;
    }
    TMouseProfileInfoLayerkeyEx after{};
    FDM->ReadProfileInfo(after, index);
    if (const auto problem = FindUnusableProfileField(after)) {
        // Another writer's damaged value must not reach the pages; the shown profile stays.
        FDM->SaveBackToProfileInfo(before, index);
        FDesktop.Log(QStringLiteral("profile not reloaded: %1").arg(problem->English()));
        return;
    }
    // The current copy is renewed only after the check has passed, so the pages never draw a
    // refused record. SettingsModified is left as it was, since this is not an edit made in the
    // window.
    FDM->ReadCurrentProfileInfo();
    FDesktop.Log(QStringLiteral("record change"));
    AfterProfileReplaced();
}

} // namespace tzgm::config
