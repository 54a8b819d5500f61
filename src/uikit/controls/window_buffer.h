#pragma once
// A top-level window's pixel buffer, made before the window is first shown. The buffer is
// made when the window is first drawn, and its two megabytes of fresh pages are found and
// cleared by the kernel one by one as that drawing first touches them, on the window's
// thread. Made ahead, another thread can fault its pages in while show() waits on the display
// server.
#include <cstddef>

class QWidget;

namespace tzgm::uikit {

// The pages of a window's pixel buffer, to be faulted in (platform::PopulatePages): they are
// not to be written. Start is null when there are none.
struct WindowBufferPages {
    void* Start = nullptr;
    std::size_t Bytes = 0;
};

// Creates window's native window and its pixel buffer at the window's size (the size its
// first drawing asks for, so the buffer is kept), and returns where the buffer's pages lie;
// none when the buffer is not a picture in this process's memory. The pages are the window's:
// fault them in no longer than the window lives. The window's size and flags are to be
// settled before.
WindowBufferPages PrepareWindowBuffer(QWidget& window);

} // namespace tzgm::uikit
