#pragma once
// What the Apply sequence needs from the window around it. The window implements it with its
// progress bar, message dialog, buttons and window messages; tests with a recorder.
#include "config/state/config_state.h"

#include <QString>
#include <cstdint>

namespace tzgm::config {

class ApplyHost {
public:
    virtual ~ApplyHost() = default;

    // The progress bar starts from 0 with ticks of intervalMs and is shown.
    virtual void StartProgress(int intervalMs) = 0;
    // A sequence that ended early hides the bar at once.
    virtual void StopProgress() = 0;
    // The modal message dialog; the texts come translated.
    virtual void ShowMessage(const QString& title, const QString& text) = 0;
    // TM_SETTINGSAPPLIED to the monitor's window; returns the platform's status (0 sent and
    // handled, an error code when no monitor runs or it did not answer in time).
    virtual std::uint32_t SendSettingsApplied(std::int64_t wparam, std::int64_t lparam) = 0;
    // Before the restart command: the mouse leaves, so APPLY waits for its arrival.
    virtual void DisableApplyButton() = 0;
    // Hands the pointer values to a short-lived worker; returns at once.
    virtual void ApplyPointerSettings(const TSystemMouseSettings& settings) = 0;
};

} // namespace tzgm::config
