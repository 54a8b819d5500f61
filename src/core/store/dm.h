#pragma once
// TDM, the data module: the one owner of the mouse data in each program. It keeps the settings
// block and the five game profiles in block stores, persists them as binary values of the
// current user's registry, loads and saves a profile as a .GPX file, restores defaults, and
// holds the working copies of the current profile that the screens edit.
//
// Each program creates one TDM (on the heap: its records take some 440 KB) before anything
// that reads it, and hands it to whatever needs it. The configuration program loads it on a
// thread of its own while its window is built (config/app/startup_plan.h).
//
// Edits go into the working copies, reach the current store through
// SaveBackToCurrentProfileInfo and the registry only through the save operations.
#include "core/records/profile_records.h"
#include "core/store/nx_profile.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <string>
#include <vector>

namespace tzgm {

inline const QString kRegistryKeyPath = QStringLiteral("software\\tzQDZORivuz");
inline const QString kSettingsValueName = QStringLiteral("qdGMPROFILE.GPX");
// "MyProfile0.GPX" to "MyProfile4.GPX".
QString ProfileValueName(int profileIndex);

class TDM {
public:
    // Runs the start-up: the settings block and the five profiles come from the registry. A
    // missing settings block is written with its defaults at once; a missing profile gets the
    // default profile in memory only. A stored value that cannot be used (of another type,
    // unreadable, too short) counts as missing; start-up always fills every store and ends on
    // the stored profile, set 0. What went wrong is kept in StartupErrors() and said on
    // standard error; a settings block that is there but cannot be used is named too.
    TDM();
    // Made with every store empty, for the start-up above to run later through Load(), on
    // another thread if need be: nothing may read the module before Load() has returned.
    struct Unloaded {};
    explicit TDM(Unloaded);
    // The start-up of TDM(); once, on a module made Unloaded.
    void Load();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    static bool IsInRange(int AProfileIndex, int AButtonConfigIndex);

    bool SwitchToProfile(int AProfileIndex, int AButtonConfigIndex);
    bool SwitchToButtonConfigset(int AButtonConfigIndex);
    bool ReadCurrentProfileInfo();
    bool ReadProfileInfo(TMouseProfileInfoLayerkeyEx& AProfileInfo, int AProfileIndex);
    bool SaveBackToProfileInfo(const TMouseProfileInfoLayerkeyEx& AProfileInfo, int AProfileIndex);
    void SaveBackToCurrentProfileInfo();

    // The save operations report whether every write reached the registry or the file, so
    // that the caller can tell the user; a failed save leaves the stored value as it was.
    bool SaveBackAllProfileInfo();
    bool SaveBackToAllProfileSettingInfo();
    bool SaveCurrentProfileInfoToRegistry();
    bool SaveProfileInfoToRegistry(int AProfileIndex);
    bool SaveCurrentProfileInfoToFile(const QString& AFile);

    // The loads below give false when nothing was loaded; for a registry value that exists but
    // is not binary data or cannot be read nothing has changed then, and the store says why
    // (CurrentStoreError, StoreError).
    bool LoadCurrentProfileInfoFromFile(const QString& AFile);
    bool LoadCurrentProfileInfoFromRegistry();
    bool LoadProfileInfoFromRegistry(int AProfileIndex);
    bool LoadProfileSettingInfoFromRegistry();
    // Why the current profile's last load or save failed (see TnxProfile::LastError).
    const QString& CurrentStoreError();
    // The store of profile AProfileIndex (0..4), for why its last load failed.
    const TnxProfile& ProfileStore(int AProfileIndex) const;

    void RestoreCurrentProfileInfoToDefault();
    bool RestoreProfileInfoToDefault(int AProfileIndex);

    // The stores' restore handlers.
    void nxProfileGame1RestoreToDefault(QByteArray& AStream);
    void nxProfileInfoRestoreToDefault(QByteArray& AStream);

    // Messages of the stored values that start-up could not use, for the program to show.
    const std::vector<std::string>& StartupErrors() const { return FStartupErrors; }

    TnxProfile nxProfileInfo;
    TnxProfile nxProfileGame1;
    TnxProfile nxProfileGame2;
    TnxProfile nxProfileGame3;
    TnxProfile nxProfileGame4;
    TnxProfile nxProfileGame5;

    std::array<TnxProfile*, kProfileCount> FProfileGroup{};
    int FSensorType = 0;
    TALLPROFILESETTINGINFO FAllProfileSettingInfo{};
    int FProfileIndex = 0;
    TMouseProfileInfoLayerkeyEx FCurrentProfileInfo{};
    TMouseSettingInfoLayerkeyEx FCurrentMouseSettingInfo{};
    int FButtonConfigIndex = 0;
    TMouseButtonConfigInfoLayerkeyEx FCurrentButtonConfigInfo{};
    TMACROKEYINFOLIST FCurrentButtonMacroSetInfo{};

private:
    // The default profile, made once per sensor type: every store restored to the defaults
    // shares these bytes until it is changed.
    QByteArray FDefaultProfile;
    int FDefaultProfileSensor = -1;

    void DataModuleCreate();
    void LoadSettingsAtStart();
    void LoadGameProfilesAtStart();
    bool LoadFromRegistryAtStart(TnxProfile& store);
    // Keeps the message for StartupErrors and reports it (core/store/startup_report.h).
    void NoteStartupError(const QString& message);
    void RefreshWorkingCopies(int buttonConfigIndex);
    // The current indexes are open fields: one set outside 0..4 raises RangeError here instead
    // of reaching past the stores or the sets.
    TnxProfile& CurrentStore();
    std::size_t CurrentButtonSet() const;

    std::vector<std::string> FStartupErrors;
};

} // namespace tzgm
