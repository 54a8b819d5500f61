// How quickly a return-data event reaches OnDataReceived, and what the idle readers cost.
// The device is an in-process one whose pending read completes the moment an event is
// injected, so the figures are those of the readers' turn-taking and hand-over alone.
#include "core/driver/nx_std_command.h"
#include "core/records/monitor_units.h"
#include "platform/devices/device_notifications.h"
#include "platform/devices/device_protocol.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace tzgm;

// Shared by every handle the component opens.
struct InjectedEvents {
    // Guards pending and also the closed_ flag of every EventDevice that shares this object.
    std::mutex mutex;
    // Signals both a new event and a closed handle, so a woken waiter has to check which of them
    // happened.
    std::condition_variable changed;
    // One entry for each undelivered event, holding the moment it was injected.
    std::deque<Clock::time_point> pending;
};

class EventDevice final : public platform::DeviceObject {
public:
    explicit EventDevice(std::shared_ptr<InjectedEvents> events) : events_(std::move(events)) {}

    std::uint32_t ioControl(std::uint32_t, const void*, std::size_t, void*, std::size_t,
                            std::size_t* returned) override {
        // Control calls succeed at once and return no bytes, which keeps device time out of the
        // figures.
        if (returned) {
            *returned = 0;
        }
        return platform::kErrorSuccess;
    }
    // Nothing is started here. The pending answer sends the caller on to waitIoControl, where the
    // blocking takes place.
    std::uint32_t startIoControl(std::uint32_t, const void*, std::size_t, std::size_t) override {
        std::lock_guard lock(events_->mutex);
        return closed_ ? platform::kErrorInvalidHandle : platform::kErrorIoPending;
    }
    std::uint32_t waitIoControl(void* out, std::size_t outLength, std::size_t* returned,
                                int) override {
        std::unique_lock lock(events_->mutex);
        // Only an event or a close ends this wait; the time-out argument is not used. Since the
        // condition is tested before sleeping, an event queued before the call is taken at once.
        events_->changed.wait(lock, [&] { return closed_ || !events_->pending.empty(); });
        // Closing wins over a queued event, which stays in the shared queue.
        if (closed_) {
            return platform::kErrorOperationAborted;
        }
        const Clock::time_point injected = events_->pending.front();
        events_->pending.pop_front();
        // Released before the report is built, so that the injecting thread is not held up by the
        // copying.
        lock.unlock();
        MONITOR_RETURN_DATA data{};
        data.EntryCount = 1;
        data.Entries[0].EventID = 4553;
        // The injection time travels as raw bytes inside the report, which works because sender
        // and receiver share one process and one clock type.
        std::memcpy(data.Entries[0].Data, &injected, sizeof injected);
        // Never writes past the caller's buffer, even if that is shorter than the report.
        std::memcpy(out, &data, std::min(outLength, sizeof data));
        *returned = sizeof data;
        return platform::kErrorSuccess;
    }
    void cancel() override { close(); }
    void close() override {
        // Setting the flag under the mutex stops a waiter from missing the wake-up between its
        // test and its sleep. All waiters are woken because handles share the condition: waking
        // one might reach another handle's reader, which would just sleep again.
        std::lock_guard lock(events_->mutex);
        closed_ = true;
        events_->changed.notify_all();
    }

private:
    std::shared_ptr<InjectedEvents> events_;
    bool closed_ = false;
};

struct MonitoringUnderTest {
    MonitoringUnderTest() {
        TnxSTDCommandTimings timings;
        // Far longer than either benchmark runs, so this delay cannot run out during a
        // measurement.
        timings.startupArrivalDelay = std::chrono::hours(1);
        timings.destroyPause = std::chrono::milliseconds(0);
        command = std::make_unique<TnxSTDCommand>(dir.filePath(QStringLiteral("absent.ini")),
                                                  std::make_unique<platform::DeviceNotifications>(),
                                                  timings);
        // The lambda holds its own shared pointer and passes it to each device, so the queue lives
        // as long as any handle does.
        command->SetDeviceOpener([events = events](const QString&, std::uint32_t* error) {
            *error = 0;
            return std::make_unique<EventDevice>(events);
        });
        MONITOR_UNIT_GROUP table{};
        table.password = platform::kDeviceGuardWord;
        command->SetDeviceInitData(&table, sizeof table, 1, 2, kMonitorReturnDataSize,
                                   kMonitorReturnDataSize);
    }

    QTemporaryDir dir;
    std::shared_ptr<InjectedEvents> events = std::make_shared<InjectedEvents>();
    // Declared last and so destroyed first, while the queue and the temporary folder still exist.
    std::unique_ptr<TnxSTDCommand> command;
};

// Takes a copy, as sorting would reorder the caller's values, which must not be empty. The
// position is rounded down: for 10000 values, 0.5 gives index 4999 and 0.99 gives index 9899.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

// One event at a time, the next injected once the previous one was delivered.
void BM_EventToOnDataReceived(benchmark::State& state) {
    constexpr int kEvents = 10000;
    MonitoringUnderTest monitoring;
    std::atomic<int> delivered{0};
    // Sized in advance, so the callback stores its figure without allocating.
    std::vector<double> latencies(kEvents);
    monitoring.command->SetOnDataReceived([&](const void* buffer, Cardinal) {
        // Read before anything else, so the callback's own work is not counted as latency.
        const auto now = Clock::now();
        Clock::time_point injected;
        std::memcpy(&injected,
                    static_cast<const unsigned char*>(buffer) +
                        offsetof(MONITOR_RETURN_DATA, Entries),
                    sizeof injected);
        const int index = delivered.load(std::memory_order_relaxed);
        latencies[static_cast<std::size_t>(index)] =
            std::chrono::duration<double, std::micro>(now - injected).count();
        // Published after the latency is stored. The release pairs with the acquire in the waiting
        // loop, so once the main thread sees the new count it can also read that slot.
        delivered.store(index + 1, std::memory_order_release);
    });
    monitoring.command->StartMonitorDevice();
    for (auto _ : state) {
        delivered = 0;
        for (int i = 0; i < kEvents; ++i) {
            {
                std::lock_guard lock(monitoring.events->mutex);
                // Stamped with the lock already held, so waiting for the mutex does not add to the
                // latency.
                monitoring.events->pending.push_back(Clock::now());
            }
            // Notified after the lock is released, so that a woken reader need not wait for this
            // thread to let go of it.
            monitoring.events->changed.notify_all();
            // The count equals i until event i has arrived: for i = 0 the loop ends when it
            // becomes 1. Yielding instead of sleeping lets the next event follow promptly.
            while (delivered.load(std::memory_order_acquire) == i) {
                std::this_thread::yield();
            }
        }
    }
    state.counters["median_us"] = percentile(latencies, 0.5);
    state.counters["p99_us"] = percentile(latencies, 0.99);
    state.counters["events"] = kEvents;
}
// One iteration already covers all the events, and a second would overwrite the same latency
// slots.
BENCHMARK(BM_EventToOnDataReceived)->Iterations(1)->Unit(benchmark::kMillisecond);

// User plus system time of the whole process, so the reader threads are included. For example, 2 s
// and 500000 µs give 2.5.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Both readers started, one read pending, no event for a few seconds: they must block.
void BM_IdleReadersCpu(benchmark::State& state) {
    MonitoringUnderTest monitoring;
    monitoring.command->StartMonitorDevice();
    // Lets the work of starting the readers settle before the first CPU reading.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    constexpr double kIdleSeconds = 3.0;
    double cpu = 0;
    for (auto _ : state) {
        const double before = processCpuSeconds();
        // The main thread sleeps as well, so nearly all CPU time used in between belongs to the
        // other threads.
        std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
        cpu = processCpuSeconds() - before;
    }
    state.counters["idle_s"] = kIdleSeconds;
    state.counters["cpu_ms"] = cpu * 1000.0;
    // Reported beside the CPU time because readers that had ended would also cost nothing.
    state.counters["running_readers"] = monitoring.command->RunningReaders();
}
// A single iteration lasts the full three seconds, and cpu keeps only the latest one's figure.
BENCHMARK(BM_IdleReadersCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
