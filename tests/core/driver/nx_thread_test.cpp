// ctest-labels: threads
#include "core/driver/nx_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using tzgm::TnxThread;

namespace {

// Collects what the callbacks saw, from whatever thread they run on. The record is shared
// with the callbacks, so a worker still unwinding after the test has seen enough never
// touches freed memory.
class Calls {
public:
    struct Call {
        std::string bytes;
        std::thread::id thread;
    };

    tzgm::TThreadCallFunction recorder() {
        return [state = state_](void* buffer, std::uint32_t size) {
            std::string bytes(static_cast<const char*>(buffer), size);
            // The copy is the worker's own: writing to it must be harmless.
            std::memset(buffer, 0, size);
            std::lock_guard lock(state->mutex);
            state->seen.push_back({std::move(bytes), std::this_thread::get_id()});
            state->changed.notify_all();
        };
    }
    bool waitFor(std::size_t count, std::chrono::milliseconds limit = 10s) {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, limit, [&] { return state_->seen.size() >= count; });
    }
    std::vector<Call> seen() {
        std::lock_guard lock(state_->mutex);
        return state_->seen;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Call> seen;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

TEST(TnxThreadTest, CallbackRunsOnceOnItsOwnThreadWithTheBytesAsTheyWereAtTheCall) {
    Calls calls;
    {
        auto* caller = new std::string("pointer-set!");
        TnxThread::ThreadCallFunction(calls.recorder(), caller->data(),
                                      static_cast<std::uint32_t>(caller->size()));
        // The caller may change and free its buffer at once.
        std::memset(caller->data(), 'x', caller->size());
        delete caller;
    }
    ASSERT_TRUE(calls.waitFor(1));
    std::this_thread::sleep_for(50ms);
    const auto seen = calls.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].bytes, "pointer-set!");
    EXPECT_NE(seen[0].thread, std::this_thread::get_id());
}

TEST(TnxThreadTest, ZeroBytesStartsNothing) {
    Calls calls;
    char byte = 1;
    TnxThread::ThreadCallFunction(calls.recorder(), &byte, 0);
    EXPECT_FALSE(calls.waitFor(1, 200ms));
}

// Calls made faster than their workers start, from several threads at once: every call runs
// exactly once with its own bytes, none replaced by a later call's.
TEST(TnxThreadTest, OverlappingCallsEachKeepTheirOwnCopy) {
    constexpr int callers = 4;
    constexpr int callsEach = 32;
    Calls calls;
    std::vector<std::thread> threads;
    for (int t = 0; t < callers; ++t) {
        threads.emplace_back([&calls, t] {
            for (int i = 0; i < callsEach; ++i) {
                std::string payload = "call " + std::to_string(t) + "/" + std::to_string(i);
                TnxThread::ThreadCallFunction(calls.recorder(), payload.data(),
                                              static_cast<std::uint32_t>(payload.size()));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(calls.waitFor(callers * callsEach));
    std::this_thread::sleep_for(50ms);
    std::map<std::string, int> counts;
    for (const auto& call : calls.seen()) {
        ++counts[call.bytes];
    }
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(callers * callsEach));
    for (const auto& [bytes, count] : counts) {
        EXPECT_EQ(count, 1) << bytes;
    }
}

TEST(TnxThreadTest, CallbackThatThrowsEndsOnlyItsWorker) {
    Calls calls;
    char byte = 7;
    TnxThread::ThreadCallFunction([](void*, std::uint32_t) { throw std::runtime_error("boom"); },
                                  &byte, 1);
    TnxThread::ThreadCallFunction(calls.recorder(), &byte, 1);
    ASSERT_TRUE(calls.waitFor(1));
    EXPECT_EQ(calls.seen()[0].bytes, std::string(1, 7));
}

} // namespace
