#pragma once
// The system's pointer settings: the stand-in for SystemParametersInfoW (SPI_SETMOUSE,
// SPI_SETMOUSESPEED, SPI_SETWHEELSCROLLLINES) and SetDoubleClickTime. Values are the
// Windows ones the profiles store; each back end maps them to its desktop
// (pointer_settings_mapping.h). Calls may come from any thread (Apply applies the pointer
// values on a worker thread, the double-click time on the main thread); each back end
// serialises them.
#include <QString>
#include <memory>

namespace tzgm::platform {

enum class PointerSetting {
    PointerSpeed,      // 1..20 (Windows' default 10)
    AccelerationLevel, // 0..3: none, low, middle, high (the rows of Apply's table)
    WheelScrollLines,  // lines per wheel notch, 0 and up
    DoubleClickTime,   // milliseconds; 0 means Windows' default 500, above 5000 is 5000
};

enum class PointerStatus {
    Applied,      // the desktop has taken (or, for a read, reports) the value
    NotSupported, // this desktop has no such setting; the value is kept by us only
    InvalidValue, // the value has no meaning (an acceleration level outside 0..3); nothing changed
    Failed,       // the desktop refused it (a locked key)
};

struct PointerResult {
    PointerStatus status = PointerStatus::Applied;
    // A read: the current value. A write: the value taken after clamping, or the value kept
    // when the desktop does not take it.
    int value = 0;
    QString message; // why, when not Applied
    bool applied() const { return status == PointerStatus::Applied; }
};

class PointerSettings {
public:
    virtual ~PointerSettings() = default;

    // "gnome", "none", or a test's own.
    virtual QString backendName() const = 0;
    virtual PointerResult read(PointerSetting setting) = 0;
    virtual PointerResult write(PointerSetting setting, int value) = 0;

    // Writes value unless the desktop already holds it (after the clamping a write would do):
    // a start or a profile shown must not touch the desktop's settings for nothing. The
    // set* calls below go this way; write() always writes.
    PointerResult update(PointerSetting setting, int value);

    PointerResult setPointerSpeed(int speed) { return update(PointerSetting::PointerSpeed, speed); }
    PointerResult setAccelerationLevel(int level) {
        return update(PointerSetting::AccelerationLevel, level);
    }
    PointerResult setWheelScrollLines(int lines) {
        return update(PointerSetting::WheelScrollLines, lines);
    }
    PointerResult setDoubleClickTime(int ms) { return update(PointerSetting::DoubleClickTime, ms); }
};

// The message of every value a desktop does not take.
QString pointerNotSupportedMessage();

// The desktop's back end: GNOME's when its mouse settings schema is installed and its
// settings store is the desktop's, otherwise one that keeps the values and reports them as
// not supported on this desktop, with *why saying what is missing. Choosing starts no
// process: a desktop whose settings cannot be reached gets the keeping back end.
std::unique_ptr<PointerSettings> createPointerSettings(QString* why = nullptr);

// Keeps the values (starting from Windows' defaults) and applies none.
std::unique_ptr<PointerSettings> createKeepingPointerSettings();

// GNOME's back end through GSettings, whatever store GIO uses; null (with *why) when GIO is
// not built in or the schema is not installed.
std::unique_ptr<PointerSettings> createGnomePointerSettings(QString* why = nullptr);

} // namespace tzgm::platform
