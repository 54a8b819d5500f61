#pragma once
// The state the main window's pages share: one instance, owned by the window, read and
// written by Apply and by every page that edits the profile.
#include "core/records/profile_records.h"

#include <cstddef>
#include <type_traits>

namespace tzgm::config {

// The pointer values Apply hands to its worker thread, as a plain 12-byte record so that the
// worker gets its own copy.
struct TSystemMouseSettings {
    Integer PointerSpeed = 0;
    Integer WheelScrollLines = 0;
    Integer AccelerationLevel = 0; // 0..3; a profile from elsewhere may hold anything
};
static_assert(sizeof(TSystemMouseSettings) == 12);
static_assert(offsetof(TSystemMouseSettings, WheelScrollLines) == 4);
static_assert(offsetof(TSystemMouseSettings, AccelerationLevel) == 8);
static_assert(std::is_trivially_copyable_v<TSystemMouseSettings>);

struct TConfigState {
    // An edit was made since the window was built or since the last Apply.
    bool SettingsModified = false;
    // The report rate was chosen, or the profile restored, since the last Apply that reached
    // the mouse: the next such Apply sends the restart command.
    bool ReportRateChanged = false;
    bool PointerSettingsChanged = false;
    // WParam of TM_SETTINGSAPPLIED: 1 after an Apply without the restart, 0 after one with it.
    Byte NoDeviceRestart = 0;
    int ActiveModeSlot = 0;
    int SelectedModeSlot = 0;
    TSystemMouseSettings SystemMouseSettings{};
    TLEDCONFIG CurrentLEDConfig{};
    int MouseTestCentreCount = 1;

    // Takes the pointer values and the light again from the mouse settings now shown; the window
    // and the pages call it whenever either of them switches the profile shown.
    void RefreshCopies(const TMouseSettingInfoLayerkeyEx& Shown);
};

} // namespace tzgm::config
