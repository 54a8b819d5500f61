#pragma once
// A top-level window's pixel buffer, made before the window is first shown. The buffer is
// made when the window is first drawn, and its two megabytes of fresh pages are found and
// cleared by the kernel one by one as that drawing first touches them, on the window's
// thread. Made ahead, another thread can fault its pages in while show() waits on the display
// server.
#include <thread>

class QWidget;

namespace tzgm::uikit {

// Creates window's native window and its pixel buffer at the window's size (the size its
// first drawing asks for, so the buffer is kept), and returns the thread that faults the
// buffer's pages in; it does not touch their contents. Returns no thread when the buffer is
// not a picture in this process's memory. Keep the thread no longer than the window; the
// window's size and flags are to be settled before.
std::jthread PrepareWindowBuffer(QWidget& window);

} // namespace tzgm::uikit
