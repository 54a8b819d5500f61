/*
 * Holds pointer settings in memory in place of the desktop's. A write is normalised, logged and,
 * depending on the answer, stored where later reads find it; waiting tests are then woken. One
 * mutex guards the log, the values and the answer, so callers and the test may be on different
 * threads.
 */
#include "support/recording_pointer_settings.h"

#include "platform/pointer/pointer_settings_mapping.h"

namespace tzgm::test {

using platform::PointerResult;
using platform::PointerSetting;
using platform::PointerStatus;

PointerResult RecordingPointerSettings::read(PointerSetting setting) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(setting);
    if (it != values_.end()) {
        return {PointerStatus::Applied, it->second, {}};
    }
    switch (setting) {
    case PointerSetting::PointerSpeed:
        return {PointerStatus::Applied, platform::kDefaultPointerSpeed, {}};
    case PointerSetting::AccelerationLevel:
        return {PointerStatus::Applied, 1, {}};
    case PointerSetting::WheelScrollLines:
        return {PointerStatus::Applied, platform::kDefaultWheelScrollLines, {}};
    case PointerSetting::DoubleClickTime:
        break;
    }
    return {PointerStatus::Applied, platform::kDefaultDoubleClickTime, {}};
}

PointerResult RecordingPointerSettings::write(PointerSetting setting, int value) {
    // Done before the lock is taken, as it touches no member; the log below keeps the raw value
    // while values_ gets the normalised one.
    PointerResult result = platform::normalisePointerValue(setting, value);
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({setting, value, std::this_thread::get_id()});
        if (answer_) {
            result.status = *answer_;
            result.message = *answer_ == PointerStatus::NotSupported
                                 ? platform::pointerNotSupportedMessage()
                                 : QStringLiteral("refused by the test");
        }
        // NotSupported still stores the value; any other refusal leaves the earlier one for
        // read().
        if (result.status == PointerStatus::Applied ||
            result.status == PointerStatus::NotSupported) {
            values_[setting] = result.value;
        }
    }
    // Sent after the lock is released, so a woken waiter can take the mutex at once.
    changed_.notify_all();
    return result;
}

void RecordingPointerSettings::setAnswer(std::optional<PointerStatus> status) {
    std::lock_guard lock(mutex_);
    answer_ = status;
}

std::vector<RecordingPointerSettings::Call> RecordingPointerSettings::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void RecordingPointerSettings::clear() {
    std::lock_guard lock(mutex_);
    // Stored values and the set answer survive; waitForCalls() counts from zero again.
    calls_.clear();
}

bool RecordingPointerSettings::waitForCalls(std::size_t count,
                                            std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so writes made earlier count too.
    return changed_.wait_for(lock, limit, [&] { return calls_.size() >= count; });
}

} // namespace tzgm::test
