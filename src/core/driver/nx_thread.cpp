#include "core/driver/nx_thread.h"

#include <QtGlobal>

#include <cstddef>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>

namespace tzgm {

void TnxThread::ThreadCallFunction(TThreadCallFunction Func, const void* Buffer,
                                   std::uint32_t BufferSize) {
    if (BufferSize == 0 || !Func) {
        return;
    }
    // The copy travels with the worker instead of through one slot shared by all calls, where
    // a second call before the first worker ran would replace (and free twice) the first
    // call's data.
    std::vector<std::byte> copy(BufferSize);
    std::memcpy(copy.data(), Buffer, BufferSize);
    std::thread([Func = std::move(Func), copy = std::move(copy)]() mutable {
        try {
            Func(copy.data(), static_cast<std::uint32_t>(copy.size()));
        } catch (const std::exception& e) {
            qCritical("TnxThread: callback raised: %s", e.what());
        } catch (...) {
            qCritical("TnxThread: callback raised an unknown exception");
        }
    }).detach();
}

} // namespace tzgm
