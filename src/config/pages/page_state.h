#pragma once
// The state that the pages of the configuration window share with its frame and with Apply:
// one instance for the one window. The window's Apply reads and clears the flags; the pages set
// them on every edit.
#include "core/records/profile_records.h"

namespace tzgm::config {

// What Apply hands to the pointer-settings worker; the order is the order the worker expects.
struct TSystemMouseSettings {
    Integer PointerSpeed = 0;
    Integer WheelScrollLines = 0;
    Integer AccelerationLevel = 0; // 0..3
};

struct TMainWindowState {
    bool SettingsModified = false;
    bool ReportRateChanged = false;
    bool PointerSettingsChanged = false;
    Byte NoDeviceRestart = 0;
    Integer ActiveModeSlot = 0;
    Integer SelectedModeSlot = 0;
    TSystemMouseSettings SystemMouseSettings;
    // Its BREATH_SECOND is never set and stays 0.
    TLEDCONFIG CurrentLEDConfig{};
    Integer MouseTestCentreCount = 1;
    // The button whose function menu was opened last, 0..15.
    Integer FPlaceButtonTag = 0;
    // The macro chosen last in the macro manager.
    Integer FCurrentMacro = 0;
};

} // namespace tzgm::config
