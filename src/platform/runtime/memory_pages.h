#pragma once
// Pages of a writable mapping put in place before they are written: a page of a fresh mapping
// is found and cleared by the kernel on its first touch, which stops the thread that touches
// it. Done ahead on another thread while the writer is busy or waiting elsewhere, the writer
// finds them there.
#include <cstddef>

namespace tzgm::platform {

// Faults in, writable, every page that holds a byte of [start, start + bytes), leaving their
// contents as they are; whether it did is not reported, as nothing depends on it (a kernel
// without the call, or a range that is no longer mapped, leaves the pages to their first
// touch).
void PopulatePages(void* start, std::size_t bytes);

} // namespace tzgm::platform
