/*
 * Three levels of the mouse data are handled here: the registry or a file, the block stores in
 * memory, and the working copies cut from the current store. Start-up fills the settings first,
 * because they name the current profile and say where each profile is kept, then the profile
 * stores, then the working copies. Edits travel the other way: SaveBackToCurrentProfileInfo puts
 * them into the store, and a separate save takes the store to the registry or a file.
 * FProfileIndex and FButtonConfigIndex select the store and the set that these steps work on.
 */
#include "core/store/dm.h"

#include "core/language/os_language.h"
#include "core/records/profile_defaults.h"
#include "core/records/range_error.h"
#include "core/records/wide_text.h"
#include "core/store/startup_report.h"

#include <cstring>

namespace tzgm {

namespace {

constexpr int kProfileBytes = static_cast<int>(kProfileSize);
constexpr int kSettingsBytes = static_cast<int>(kSettingsSize);

enum StorageKind : Byte { STORAGE_REGISTRY = 0, STORAGE_FILE = 1 };

// Clears the first count bytes; in a block that is already longer, the bytes past count stay.
void writeZeros(TnxProfile& store, int count) {
    if (store.Stream().isEmpty()) {
        // A store's first block (at start): grown with zeros, with no block of zeros to copy.
        store.SetSize(count);
        return;
    }
    const QByteArray zeros(count, '\0');
    store.Write(zeros.constData(), count);
}

} // namespace

QString ProfileValueName(int profileIndex) {
    return QStringLiteral("MyProfile%1.GPX").arg(profileIndex);
}

TDM::TDM() : TDM(Unloaded{}) {
    Load();
}

// The group holds pointers to this object's own members and the handlers capture this, so a module
// must stay where it was made; that is why copying is deleted. All five profile stores share one
// restore handler.
TDM::TDM(Unloaded)
    : FProfileGroup{&nxProfileGame1, &nxProfileGame2, &nxProfileGame3, &nxProfileGame4,
                    &nxProfileGame5} {
    nxProfileInfo.OnRestoreToDefault = [this](QByteArray& s) { nxProfileInfoRestoreToDefault(s); };
    for (TnxProfile* store : FProfileGroup) {
        store->OnRestoreToDefault = [this](QByteArray& s) { nxProfileGame1RestoreToDefault(s); };
    }
}

void TDM::Load() {
    DataModuleCreate();
}

TDM::~TDM() = default;

// Works in two ways: a block longer than a profile is overwritten in place, any other is replaced
// by the cached default profile. The cache is rebuilt when FSensorType differs from the sensor it
// was made for.
void TDM::nxProfileGame1RestoreToDefault(QByteArray& AStream) {
    if (AStream.size() > kProfileBytes) {
        // Bytes past the profile stay as they are.
        WriteDefaultProfile(AStream, FSensorType);
        return;
    }
    if (FDefaultProfileSensor != FSensorType) {
        FDefaultProfile.clear();
        WriteDefaultProfile(FDefaultProfile, FSensorType);
        FDefaultProfileSensor = FSensorType;
    }
    // QByteArray shares its bytes on assignment, so restoring several stores costs one buffer
    // until one of them is changed.
    AStream = FDefaultProfile;
}

void TDM::nxProfileInfoRestoreToDefault(QByteArray& AStream) {
    WriteDefaultSettings(AStream, GetOSDefaultLang());
}

void TDM::DataModuleCreate() {
    FSensorType = kSensorTypeIndexed;
    FButtonConfigIndex = 0;
    FProfileIndex = 0;
    LoadSettingsAtStart();
    LoadGameProfilesAtStart();
}

// A value that cannot be used must not end start-up half way: the stores after it would
// stay empty, and the next save would write those empty blocks over good stored profiles.
bool TDM::LoadFromRegistryAtStart(TnxProfile& store) {
    // False covers a missing, short or unusable value and a registry that cannot be opened; only
    // the unusable one is noted here, so the caller decides what to say about the others.
    if (store.LoadStreamFromRegistry()) {
        return true;
    }
    if (store.LastLoadUnusable()) {
        NoteStartupError(store.LastError());
    }
    return false;
}

void TDM::NoteStartupError(const QString& message) {
    FStartupErrors.push_back(message.toStdString());
    ReportStartupProblem(message);
}

void TDM::LoadSettingsAtStart() {
    nxProfileInfo.SetRootKey(platform::HKEY_CURRENT_USER);
    nxProfileInfo.SetFileName(kSettingsValueName);
    nxProfileInfo.SetKeyPath(kRegistryKeyPath);
    nxProfileInfo.SetMinimumBlockSize(kSettingsBytes);
    // A failed load leaves the block alone, so the restore handler below is given a zeroed block
    // of full size.
    writeZeros(nxProfileInfo, kSettingsBytes);
    if (!LoadFromRegistryAtStart(nxProfileInfo)) {
        // A block that is there but too short, or a registry that cannot be opened, is
        // replaced like a missing block, but not without a word: the user's settings are gone.
        // (An unusable block was reported above.)
        if (!nxProfileInfo.LastLoadFoundNoValue() && !nxProfileInfo.LastLoadUnusable() &&
            !nxProfileInfo.LastError().isEmpty()) {
            NoteStartupError(nxProfileInfo.LastError() +
                             QStringLiteral(" The default settings are used."));
        }
        nxProfileInfo.RestoreToDefault();
        if (!nxProfileInfo.SaveStreamToRegistry()) {
            NoteStartupError(
                QStringLiteral("the default settings could not be saved to the registry"));
        }
    }
    nxProfileInfo.Read(&FAllProfileSettingInfo, kSettingsBytes);
    // An index past the last profile falls back to the first: a stored 7 gives 0, a stored 4 is
    // kept. Only FProfileIndex is corrected, not the settings record.
    const int stored = FAllProfileSettingInfo.CurrentProfileIndex;
    FProfileIndex = stored < kProfileCount ? stored : 0;
}

void TDM::LoadGameProfilesAtStart() {
    // The stores need their key path and value name before a load, which otherwise gives false
    // without trying. The minimum size makes sure a loaded block fills the whole record; from a
    // shorter one, Read would leave the tail of the previous profile in the working copy.
    for (int i = 0; i < kProfileCount; ++i) {
        TnxProfile& store = *FProfileGroup[static_cast<std::size_t>(i)];
        store.SetRootKey(platform::HKEY_CURRENT_USER);
        store.SetFileName(ProfileValueName(i));
        store.SetKeyPath(kRegistryKeyPath);
        store.SetMinimumBlockSize(kProfileBytes);
    }
    for (int i = 0; i < kProfileCount; ++i) {
        TnxProfile& store = *FProfileGroup[static_cast<std::size_t>(i)];
        const TGAMESETINFO& game = FAllProfileSettingInfo.Allgameset[i];
        // A load or the defaults replace the whole block, so only a store of an unknown kind
        // is given zeros: five profile-sized blocks of zeros, made and dropped at every start,
        // cost it time for nothing.
        if (game.StorageKind == STORAGE_REGISTRY) {
            if (!LoadFromRegistryAtStart(store)) {
                store.RestoreToDefault();
            }
        } else if (game.StorageKind == STORAGE_FILE) {
            // A file that is missing or not a profile is treated alike: the defaults stand in,
            // and the reason is kept for the program to show.
            if (!store.LoadStreamFromFile(wideText(game.FilePath))) {
                if (!store.LastError().isEmpty()) {
                    NoteStartupError(store.LastError());
                }
                store.RestoreToDefault();
            }
        } else {
            writeZeros(store, kProfileBytes);
        }
    }
    // Needs the stores filled and FProfileIndex set, since it cuts the working copies from the
    // current store.
    SwitchToProfile(FProfileIndex, 0);
}

TnxProfile& TDM::CurrentStore() {
    return *FProfileGroup[static_cast<std::size_t>(
        checkedRange(FProfileIndex, 0, kProfileCount - 1, "FProfileIndex"))];
}

std::size_t TDM::CurrentButtonSet() const {
    return static_cast<std::size_t>(
        checkedRange(FButtonConfigIndex, 0, kButtonSetCount - 1, "FButtonConfigIndex"));
}

bool TDM::IsInRange(int AProfileIndex, int AButtonConfigIndex) {
    return AProfileIndex >= 0 && AProfileIndex < kProfileCount && AButtonConfigIndex >= 0 &&
           AButtonConfigIndex < kButtonSetCount;
}

// Both indexes are checked before anything changes, so a refused switch leaves the current profile
// and its copies as they were. A successful one replaces the working copies: edits not yet saved
// back to the store are lost.
bool TDM::SwitchToProfile(int AProfileIndex, int AButtonConfigIndex) {
    if (!IsInRange(AProfileIndex, AButtonConfigIndex)) {
        return false;
    }
    FProfileIndex = AProfileIndex;
    CurrentStore().Read(&FCurrentProfileInfo, kProfileBytes);
    FCurrentMouseSettingInfo = FCurrentProfileInfo.MouseSettingInfo;
    return SwitchToButtonConfigset(AButtonConfigIndex);
}

// Takes the set from FCurrentProfileInfo, not from the store, and leaves the mouse settings alone
// because a profile has one such record for all its sets. Button and macro edits not yet saved
// back are dropped.
bool TDM::SwitchToButtonConfigset(int AButtonConfigIndex) {
    if (!IsInRange(FProfileIndex, AButtonConfigIndex)) {
        return false;
    }
    FButtonConfigIndex = AButtonConfigIndex;
    FCurrentButtonConfigInfo = FCurrentProfileInfo.MouseButtonConfigInfoSet[AButtonConfigIndex];
    FCurrentButtonMacroSetInfo = FCurrentProfileInfo.MacroKeyInfoListSet[AButtonConfigIndex];
    return true;
}

// Re-reads the current store after its block may have changed. Unlike SwitchToProfile it raises
// RangeError on a bad FProfileIndex; with a bad set index the button and macro copies simply stay.
void TDM::RefreshWorkingCopies(int buttonConfigIndex) {
    CurrentStore().Read(&FCurrentProfileInfo, kProfileBytes);
    FCurrentMouseSettingInfo = FCurrentProfileInfo.MouseSettingInfo;
    SwitchToButtonConfigset(buttonConfigIndex);
}

bool TDM::ReadCurrentProfileInfo() {
    RefreshWorkingCopies(FButtonConfigIndex);
    return true;
}

// Gives the store's bytes, so edits still in the working copies are not in them.
bool TDM::ReadProfileInfo(TMouseProfileInfoLayerkeyEx& AProfileInfo, int AProfileIndex) {
    if (!IsInRange(AProfileIndex, 0)) {
        return false;
    }
    FProfileGroup[static_cast<std::size_t>(AProfileIndex)]->Read(&AProfileInfo, kProfileBytes);
    return true;
}

// Changes the store in memory only. When it is the current profile, the working copies still hold
// the old record, and a later SaveBackToCurrentProfileInfo would write that over this one;
// ReadCurrentProfileInfo brings them in step.
bool TDM::SaveBackToProfileInfo(const TMouseProfileInfoLayerkeyEx& AProfileInfo,
                                int AProfileIndex) {
    if (!IsInRange(AProfileIndex, 0)) {
        return false;
    }
    FProfileGroup[static_cast<std::size_t>(AProfileIndex)]->Write(&AProfileInfo, kProfileBytes);
    return true;
}

void TDM::SaveBackToCurrentProfileInfo() {
    // Both indexes are checked before the first assignment, so a RangeError leaves the record and
    // the store unchanged.
    TnxProfile& store = CurrentStore();
    const std::size_t set = CurrentButtonSet();
    FCurrentProfileInfo.MouseButtonConfigInfoSet[set] = FCurrentButtonConfigInfo;
    FCurrentProfileInfo.MacroKeyInfoListSet[set] = FCurrentButtonMacroSetInfo;
    FCurrentProfileInfo.MouseSettingInfo = FCurrentMouseSettingInfo;
    store.Write(&FCurrentProfileInfo, kProfileBytes);
}

bool TDM::SaveBackAllProfileInfo() {
    bool all = true;
    for (TnxProfile* store : FProfileGroup) {
        // The save stands left of && so that it runs for the remaining stores even after one has
        // failed; the other way round, the first failure would skip the rest.
        all = store->SaveStreamToRegistry() && all;
    }
    return all;
}

// The record is written as it stands: FProfileIndex is not copied into its CurrentProfileIndex, so
// a caller that wants the current choice remembered sets that field first.
bool TDM::SaveBackToAllProfileSettingInfo() {
    nxProfileInfo.Write(&FAllProfileSettingInfo, kSettingsBytes);
    return nxProfileInfo.SaveStreamToRegistry();
}

// Saves the store, not the working copies: edits must have gone through
// SaveBackToCurrentProfileInfo first. The same holds for the save to a file.
bool TDM::SaveCurrentProfileInfoToRegistry() {
    return CurrentStore().SaveStreamToRegistry();
}

bool TDM::SaveProfileInfoToRegistry(int AProfileIndex) {
    if (!IsInRange(AProfileIndex, 0)) {
        return false;
    }
    return FProfileGroup[static_cast<std::size_t>(AProfileIndex)]->SaveStreamToRegistry();
}

bool TDM::SaveCurrentProfileInfoToFile(const QString& AFile) {
    return CurrentStore().SaveStreamToFile(AFile);
}

// The copies are refreshed even when the load fails. The store then still holds its former block,
// so they return to what was last saved back, at set 0.
bool TDM::LoadCurrentProfileInfoFromFile(const QString& AFile) {
    const bool loaded = CurrentStore().LoadStreamFromFile(AFile);
    RefreshWorkingCopies(0);
    return loaded;
}

const QString& TDM::CurrentStoreError() {
    return CurrentStore().LastError();
}

// The index is checked by at(), which throws std::out_of_range; a negative index is caught too,
// since it turns into a huge unsigned number.
const TnxProfile& TDM::ProfileStore(int AProfileIndex) const {
    return *FProfileGroup.at(static_cast<std::size_t>(AProfileIndex));
}

bool TDM::LoadCurrentProfileInfoFromRegistry() {
    const bool loaded = CurrentStore().LoadStreamFromRegistry();
    if (!loaded && CurrentStore().LastLoadUnusable()) {
        return false; // the working copies keep what the user sees
    }
    // Reached after a success, and also for a missing or short value or a key that cannot be
    // opened; in those cases the unchanged store is read again.
    RefreshWorkingCopies(0);
    return loaded;
}

// Fills the store only; if it is the current profile, the working copies stay as they were until
// they are re-read.
bool TDM::LoadProfileInfoFromRegistry(int AProfileIndex) {
    if (!IsInRange(AProfileIndex, 0)) {
        return false;
    }
    return FProfileGroup[static_cast<std::size_t>(AProfileIndex)]->LoadStreamFromRegistry();
}

bool TDM::LoadProfileSettingInfoFromRegistry() {
    const bool loaded = nxProfileInfo.LoadStreamFromRegistry();
    if (!loaded && nxProfileInfo.LastLoadUnusable()) {
        // The stored block stays for the user to see to, and the settings held here as they
        // are.
        return false;
    }
    // A missing or short value, or a key that cannot be opened, is answered with the defaults. The
    // result is still false, so false does not mean that the settings record is unchanged.
    // FProfileIndex is not adjusted here.
    if (!loaded) {
        nxProfileInfo.RestoreToDefault();
        nxProfileInfo.SaveStreamToRegistry();
    }
    nxProfileInfo.Read(&FAllProfileSettingInfo, kSettingsBytes);
    return loaded;
}

// The defaults reach the store and the working copies, but the registry keeps the old profile
// until a save.
void TDM::RestoreCurrentProfileInfoToDefault() {
    CurrentStore().RestoreToDefault();
    RefreshWorkingCopies(0);
}

bool TDM::RestoreProfileInfoToDefault(int AProfileIndex) {
    if (!IsInRange(AProfileIndex, 0)) {
        return false;
    }
    FProfileGroup[static_cast<std::size_t>(AProfileIndex)]->RestoreToDefault();
    return true;
}

} // namespace tzgm
