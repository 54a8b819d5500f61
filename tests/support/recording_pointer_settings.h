#pragma once
// A pointer-settings back end that records every call, for tests of the callers: which
// values were applied, in what order, and on which thread. Reads give back what was
// written (Windows' defaults before that); writes answer like a desktop that takes every
// value, or with the status a test sets.
#include "platform/pointer/pointer_settings.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tzgm::test {

class RecordingPointerSettings : public platform::PointerSettings {
public:
    struct Call {
        platform::PointerSetting setting;
        int value; // as the caller passed it
        std::thread::id thread;
    };

    QString backendName() const override { return QStringLiteral("recording"); }
    platform::PointerResult read(platform::PointerSetting setting) override;
    platform::PointerResult write(platform::PointerSetting setting, int value) override;

    // Every later write answers with this status (nullopt: as a desktop that takes all).
    void setAnswer(std::optional<platform::PointerStatus> status);
    std::vector<Call> calls() const;
    void clear();
    // Waits until at least `count` writes were recorded, from any thread.
    bool waitForCalls(std::size_t count,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Call> calls_;
    std::map<platform::PointerSetting, int> values_;
    std::optional<platform::PointerStatus> answer_;
};

} // namespace tzgm::test
