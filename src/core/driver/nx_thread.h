#pragma once
// Runs a callback once on a short-lived thread of its own, so that the caller does not wait
// for slow system calls (the pointer settings of Apply).
#include <cstdint>
#include <functional>

namespace tzgm {

// Receives the worker's own copy of the caller's bytes and their number.
using TThreadCallFunction = std::function<void(void* Buffer, std::uint32_t BufferSize)>;

class TnxThread {
public:
    // Copies the BufferSize bytes at Buffer and returns at once; Func then runs exactly once
    // on a new thread with that copy. BufferSize 0 starts nothing. Each call keeps its own
    // copy, so calls may follow each other as fast as they like and the caller may change or
    // free its buffer as soon as this returns. An exception that escapes Func is reported
    // and ends only that worker.
    static void ThreadCallFunction(TThreadCallFunction Func, const void* Buffer,
                                   std::uint32_t BufferSize);
};

} // namespace tzgm
