/*
 * Picks the pointer-settings back end and supplies the fallback, which holds values in memory
 * without touching the desktop. GNOME's back end is tried first; if it is unreachable or cannot be
 * created, the fallback takes over. The shared update() skips writes that would change nothing.
 */
#include "platform/pointer/pointer_settings.h"

#include "platform/pointer/pointer_settings_gnome.h"
#include "platform/pointer/pointer_settings_mapping.h"

#include <mutex>

namespace tzgm::platform {
namespace {

// Remembers what was written, so a later read returns it, but reports NotSupported for both.
class KeepingPointerSettings final : public PointerSettings {
public:
    QString backendName() const override { return QStringLiteral("none"); }

    PointerResult read(PointerSetting setting) override {
        std::lock_guard lock(mutex_);
        return notSupported(slot(setting));
    }

    PointerResult write(PointerSetting setting, int value) override {
        // A rejected value returns here and leaves the stored one as it was.
        PointerResult checked = normalisePointerValue(setting, value);
        if (checked.status != PointerStatus::Applied) {
            return checked;
        }
        std::lock_guard lock(mutex_);
        slot(setting) = checked.value;
        return notSupported(checked.value);
    }

private:
    static PointerResult notSupported(int value) {
        return {PointerStatus::NotSupported, value, pointerNotSupportedMessage()};
    }
    // Returns a reference into the object, so the caller must hold mutex_ while using it.
    int& slot(PointerSetting setting) {
        switch (setting) {
        case PointerSetting::PointerSpeed:
            return speed_;
        case PointerSetting::AccelerationLevel:
            return acceleration_;
        case PointerSetting::WheelScrollLines:
            return wheelLines_;
        case PointerSetting::DoubleClickTime:
            break;
        }
        // Reached for DoubleClickTime; standing after the switch, it gives every path a return
        // value.
        return doubleClick_;
    }

    std::mutex mutex_;
    // Windows' own defaults; its default acceleration accelerates, as levels 1..3 do.
    int speed_ = kDefaultPointerSpeed;
    int acceleration_ = 1;
    int wheelLines_ = kDefaultWheelScrollLines;
    int doubleClick_ = kDefaultDoubleClickTime;
};

} // namespace

// Compares the normalised value, since that is what a back end holds. A failed read does not stop
// the write.
PointerResult PointerSettings::update(PointerSetting setting, int value) {
    const PointerResult wanted = normalisePointerValue(setting, value);
    if (wanted.status == PointerStatus::Applied) {
        const PointerResult held = read(setting);
        if (held.applied() && held.value == wanted.value) {
            return wanted;
        }
    }
    return write(setting, value);
}

QString pointerNotSupportedMessage() {
    return QStringLiteral("not supported on this desktop");
}

std::unique_ptr<PointerSettings> createKeepingPointerSettings() {
    return std::make_unique<KeepingPointerSettings>();
}

// The reason comes from whichever GNOME step failed; *why is left untouched when GNOME's back end
// is returned.
std::unique_ptr<PointerSettings> createPointerSettings(QString* why) {
    QString reason;
    if (gnomeSettingsReachDesktop(&reason)) {
        if (auto gnome = createGnomePointerSettings(&reason)) {
            return gnome;
        }
    }
    if (why) {
        *why = reason;
    }
    return createKeepingPointerSettings();
}

} // namespace tzgm::platform
