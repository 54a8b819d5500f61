#pragma once
// The pages of the configuration window without their widgets: button assignment, profiles and
// memory slots, profile files, DPI stages, report rate, light, pointer settings, language,
// tabs, options menu and help links. Every user action of a page is one operation here; every
// value a page shows is kept here (in PageView), so the widgets only draw it and forward
// clicks, and tests drive the pages without a screen.
//
// The data module is edited through its working copies as the window does: every edit reaches
// the current profile at once (TDM::SaveBackToCurrentProfileInfo); the registry and the mouse
// only through Apply, which belongs to the window frame.
#include "config/pages/page_menus.h"
#include "config/pages/page_services.h"
#include "config/pages/profile_file_check.h"
#include "config/state/config_state.h"
#include "core/keys/nx_command_setting.h"
#include "core/records/profile_records.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace tzgm {
class TDM;
}

namespace tzgm::config {

inline constexpr int kFunctionButtonSlots = 10; // FunctionButtons[0..9]; position 9 is empty
inline constexpr int kSensorTypeWithTable = 81;

// Track ranges of the pointer column.
inline constexpr int kDoubleClickMin = 200;
inline constexpr int kDoubleClickMax = 900;
// The double-click track runs the other way from the time: the right end is the fastest.
constexpr int DoubleClickTimeOfTrack(int Track) {
    return kDoubleClickMax + kDoubleClickMin - Track;
}

// One DPI stage as its row of controls shows it.
struct DPIRowView {
    bool RowEnabled = true;    // tracks and texts
    bool LevelPressed = false; // pressed = the stage is off
    int XTrack = 0;
    int YTrack = 0;
    QString XText = QStringLiteral("800");
    QString YText = QStringLiteral("800");
    bool Linked = true;
};

enum class PointerTrack { Acceleration, PointerSpeed, ScrollSpeed, DoubleClick };

// Everything the pages show, as the widgets draw it.
struct PageView {
    std::array<QString, kFunctionButtonSlots> ButtonCaptions;
    std::array<QString, kFunctionButtonSlots> ButtonHints;
    // What the function does, shown inside the button under its caption: the key, the
    // combination, the macro's name, the fire key's clicks and delay; empty for the others.
    std::array<QString, kFunctionButtonSlots> ButtonDetails;
    std::array<DPIRowView, kDPIStages> DPIRows;
    int AccelerationTrack = 0;
    int PointerSpeedTrack = 10;
    int ScrollSpeedTrack = 3;
    int DoubleClickTrack = 200;
    int ReportRateTag = -1;  // checked rate radio, -1 none
    quint32 LightColour = 0; // ARGB of the preview
    int BrightnessTag = -1;  // checked brightness radio
    int BreathingTag = -1;   // checked breathing-speed radio
    int ProfileButton = 0;   // pressed profile button
    int ButtonSetButton = 0; // pressed set button
    int ModeButton = 0;      // 0 Mode1 pressed, 1 Mode2 pressed
    QString Mode1Label = QStringLiteral("Profile #1");
    QString Mode2Label = QStringLiteral("Profile #2");
    // The profile (0..4) each memory slot receives, as the labels name it.
    std::array<int, 2> SlotProfiles{0, 1};
    int MainTab = 0;
    QStringList LanguageItems; // native names of the language drop-down
    int LanguageItem = -1;
    QString ApplicationTitle;
    bool DoubleClickTestTurning = false;
};

class ConfigPages : public QObject {
    Q_OBJECT
public:
    ConfigPages(TDM& DM, TConfigState& State, PageDialogs& Dialogs, PageDevice& Device,
                PageDesktop& Desktop, PageLanguage& Language, QObject* Parent = nullptr);
    // Pages whose data module is still being loaded, so that their controls can be built
    // meanwhile: UseDataModule hands it over once loaded, before anything reads it.
    ConfigPages(TConfigState& State, PageDialogs& Dialogs, PageDevice& Device, PageDesktop& Desktop,
                PageLanguage& Language, QObject* Parent = nullptr);
    void UseDataModule(TDM& DM) { FDM = &DM; }

    TDM& DM() { return *FDM; }
    TConfigState& State() { return FState; }
    const PageView& View() const { return FView; }
    const PageMenu& FunctionMenu() const { return nxMenuEx1; }
    const PageMenu& MemorySlotMenu() const { return nxMenuExMouseMemorySetting; }
    const PageMenu& OptionsMenu() const { return nxMenuExOptions; }
    TnxCommandSetting& CommandSetting() { return nxCommandSetting1; }
    int PlaceButtonTag() const { return FPlaceButtonTag; }
    int CurrentMacro() const { return FCurrentMacro; }

    // The pages' share of window creation, in the window's order; ends with SettingsModified
    // cleared.
    void InitializePages();

    // ---- Button assignment ----
    // The id of the entry the button's caption shows (its stored MenuID, or its row's when
    // that is 0), for the menu to mark; FPlaceButtonTag := Tag.
    qint64 FunctionButtonClicked(int Tag);
    void MenuItemClicked(qint64 ID); // nxMenuEx1ItemsClick
    void SetButtonFunction(int ID);
    int CountAssignedMacros() const;
    int IndexOfMacroByName(const QString& Name) const;
    void UpdateButtonCaptions();
    void UpdateButtonHint(int Index);
    QString GetSingleKeyText(const TBUTTONFUNCINFO& Button) const;
    QString GetComboKeyText(const TBUTTONFUNCINFO& Button) const;
    QString ButtonDetailText(const TBUTTONFUNCINFO& Button) const;
    void BuildMacroMenu();
    void ReResolveMacroButtons();

    // ---- Profiles, memory slots, files ----
    // False when there is no such profile: nothing changes then.
    bool ShowProfile(int AProfileIndex);
    // A profile the window switched to by itself: the pages and copies follow it.
    void ProfileShownElsewhere();
    void ShowButtonConfigSet(int AButtonConfigIndex);
    void ShowModeProfiles(int Slot1Profile, int Slot2Profile, bool Store);
    void RefreshPages(); // the seven commands of nxCommandSetting1
    void ProfileButtonClicked(int Tag);
    void ModeButtonClicked(int Slot);         // BTNMODE1 / BTNMODE2
    qint64 HiddenModeButtonClicked(int Slot); // BSBTNMODE1 / 2: the menu id to mark
    void MemorySlotMenuClicked(qint64 ID);
    void SaveProfileToFile();
    // The save itself; false with the dialog shown when the file could not be written.
    bool SaveProfileFile(const QString& Path);
    void LoadProfileFromFile();
    // The checked load itself; false with the dialog shown when the file is refused.
    bool LoadProfileFile(const QString& Path);
    void RestoreProfileDefaults();
    void TMProfileChanged(qint64 WParam);
    // The stored profiles replaced by the defaults at start because the window could not
    // show them, one line each ("Profile #2: ..."), in the current language.
    QStringList StartupProfileProblems() const;

    // ---- DPI stages ----
    void DPILevelButtonReleased(int Stage, bool PressedNow);
    void DPITrackChanged(int Stage, int Axis, int Value);
    void DPILinkBoxChanged(int Stage, bool Checked);

    // ---- Report rate, light, pointer ----
    void ReportRateClicked(int Tag);
    void CopyReportRateToAllProfiles();
    void ColourSquareClicked(quint32 ARGB);
    void ColourBoxChanged(quint32 ARGB);
    void BrightnessChosen(int Tag);
    void BreathingSpeedChosen(int Tag);
    void PointerTrackChanged(PointerTrack Track, int Value);
    void DoubleClickTestStarted();
    void DoubleClickTestFinished();
    // True once: the test box scrolls its content to the centre on its first paint.
    bool TakeMouseTestCentring();

    // ---- Language, tabs, options, help ----
    void SelectMainTab(int Tab);
    void FillLanguageList();
    void ApplyLanguage();
    // The hosting window's whole ApplyLanguage (its frame's texts, then these pages); without a
    // host the drop-down applies the language to the pages alone.
    std::function<void()> ApplyWindowLanguage;
    void RefreshTitleAndLanguageBox();
    void LanguageBoxChanged(int Item);
    void OptionsMenuClicked(qint64 ID);
    void UpdateOptionsMenuChecks();
    void EditLayerkeyOptions();
    // Opens an http or https address with the desktop's browser; anything else is logged.
    bool OpenHelpLink(const QString& Address);

    // The settings block's slot profile (entry 1 or 2), corrected as the mode buttons do.
    int SlotProfile(int Slot, bool StoreCorrection);

Q_SIGNALS:
    // One per page refresh command, in the order the command table runs them.
    void buttonsChanged();
    void dpiChanged();
    void pointerChanged();
    void profileButtonsChanged();
    void reportRateChanged();
    void lightChanged();
    void buttonSetChanged();
    // Outside the command table.
    void modeChanged();
    void tabChanged();
    void languageChanged();
    void doubleClickTestChanged();

private:
    void BuildCommandTable();
    void AssignButtonFunction(int ID, TBUTTONFUNCINFO Entry);
    bool AssignStoredMacro(int ID, const TBUTTONFUNCINFO& OldEntry);
    void MakeDisable(TBUTTONFUNCINFO& Entry) const;
    void StoreEntry(const TBUTTONFUNCINFO& Entry);
    void UpdateButtonCaption(int Index, qint64 ID);
    void ShowWarning(const QString& Text);
    // Command handlers.
    void SetButtonCommand();
    void SetCPICommand();
    void SetMouseParamCommand();
    void SetProfileBtnCommand();
    void SetReportCommand();
    void SetLEDCommand();
    void SetButtonLayerkeyCommand();
    void EnableDPIRow(int Stage, bool On);
    void ShowDPIRow(int Stage);
    bool OtherDPILevelEnabled(int Stage) const;
    void ApplyColour(quint32 ARGB, bool FromColourBox);
    void SendCurrentLight();
    void StoreCurrentLight();
    void LoadProfileRecord(const TMouseProfileInfoLayerkeyEx& Profile);
    // A stored profile the window cannot show would make it show one thing while Apply sends
    // another: the defaults stand in for it, in memory, as for a stored value that cannot be
    // read; Apply stores them.
    void ReplaceUnusableStoredProfiles();
    void AfterProfileReplaced();
    // Tells the view of a language change, unless the change is one step of a larger one
    // (applying a language, starting the pages) that tells it once at its end: each telling
    // relabels every page.
    void AnnounceLanguage();

    // Null until the data module is handed over.
    TDM* FDM = nullptr;
    TConfigState& FState;
    PageDialogs& FDialogs;
    PageDevice& FDevice;
    PageDesktop& FDesktop;
    PageLanguage& FLanguage;
    PageView FView;
    // The button whose function menu was opened last (0..15) and the macro chosen last in the
    // macro manager.
    Integer FPlaceButtonTag = 0;
    Integer FCurrentMacro = 0;
    PageMenu nxMenuEx1;
    PageMenu nxMenuExMouseMemorySetting;
    PageMenu nxMenuExOptions;
    TnxCommandSetting nxCommandSetting1;
    int FLanguageSteps = 0;
    std::vector<std::pair<int, ProfileProblem>> FStartupProfileProblems;
};

// Report rates of the radios and of the options menu, by Tag (0..4).
inline constexpr std::array<Word, 5> kReportRates{125, 250, 333, 500, 1000};
// The preset squares RTC1 .. RTC7.
inline constexpr std::array<quint32, 7> kPresetColours{
    0xFFB90001, 0xFFFF4700, 0xFFF8E801, 0xFF00FF01, 0xFF26A2EA, 0xFF0F0FBD, 0xFFD90A7E};

} // namespace tzgm::config
