#include "platform/runtime/memory_pages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace tzgm::platform {

void PopulatePages(void* start, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (start == nullptr || bytes == 0) {
        return;
    }
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(start) + bytes;
    // Writable in place, so the pages of a shared mapping are the shared ones, and nothing in
    // them is changed.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)bytes;
#endif
}

} // namespace tzgm::platform
