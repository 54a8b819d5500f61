#pragma once
// An in-process device with overlapped reads that complete only when the test says so: for
// the return-data readers' edge cases, which a real device cannot be made to produce on cue.
// Synchronous calls are recorded and answered by overwriting the caller's output buffer, as
// a driver that writes its answer back does.
#include "core/driver/nx_std_command.h"

#include <QByteArray>
#include <QList>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>

namespace tzgm::test {

struct ScriptedRead {
    std::uint32_t status = 0;
    QByteArray data;
    // What the device claims to have returned; by default the size of data.
    std::size_t claimedLength = std::numeric_limits<std::size_t>::max();
};

struct StartedRead {
    std::uint32_t code = 0;
    std::size_t inLength = 0;
    std::size_t outLength = 0;
};

class FakeReturnDataDevice : public std::enable_shared_from_this<FakeReturnDataDevice> {
public:
    static std::shared_ptr<FakeReturnDataDevice> create();

    // Makes command open its handles on this device.
    void attach(TnxSTDCommand& command);

    void setPresent(bool present);
    // Queues the completion of the pending (or the next) read.
    void complete(ScriptedRead read);
    // Every read already pending and every later one fails at once with 1167, as when the
    // device leaves.
    void unplug();

    QList<QByteArray> synchronousInputs(std::uint32_t code) const;
    std::vector<StartedRead> startedReads() const;
    int opens() const;
    int handlesAlive() const;
    bool waitForReads(std::size_t count,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

private:
    friend class FakeReturnDataHandle;
    FakeReturnDataDevice() = default;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool present_ = true;
    bool unplugged_ = false;
    std::deque<ScriptedRead> completions_;
    std::vector<StartedRead> started_;
    QList<std::pair<std::uint32_t, QByteArray>> calls_;
    int opens_ = 0;
    int alive_ = 0;
};

} // namespace tzgm::test
