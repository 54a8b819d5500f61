#pragma once
// Reading the low-level event records the hook library hands to the callbacks.
#include "core/input/nx_hook_items.h"

#include <cstdint>

namespace tzgm {

// 1 pressed, 0 released.
inline int keyEventState(const TKBDLLHOOKSTRUCT& key) {
    return (key.flags & platform::LLKHF_UP) ? 0 : 1;
}
inline int keyEventExtended(const TKBDLLHOOKSTRUCT& key) {
    return (key.flags & platform::LLKHF_EXTENDED) ? 1 : 0;
}

// The tick count wraps after 2^32 ms; unsigned subtraction counts a gap across the wrap right.
inline std::uint32_t tickGap(std::uint32_t later, std::uint32_t earlier) {
    return later - earlier;
}
// A time stamp more than half the range behind another lies before it.
inline bool tickBefore(std::uint32_t time, std::uint32_t reference) {
    return tickGap(reference, time) != 0 && tickGap(reference, time) < 0x80000000u;
}

struct MouseButtonEvent {
    TMouseButtons button = BUTTON_NONE;
    int state = 1;            // 0 for a release; a wheel turn counts as pressed
    std::int16_t exValue = 0; // the wheel delta or the X-button number
};

// The button a mouse message stands for; BUTTON_NONE for moves, double clicks, the horizontal
// wheel, a zero wheel delta and unknown X buttons.
inline MouseButtonEvent decodeMouseButton(int message, const MSLLHOOKSTRUCT& mouse) {
    using namespace platform;
    MouseButtonEvent event;
    const auto high = static_cast<std::int16_t>(mouse.mouseData >> 16);
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
        event.state = 0;
        break;
    default:
        break;
    }
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        event.button = LCLICK;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        event.button = RCLICK;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        event.button = MCLICK;
        break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        event.button = high == 1 ? XCLICK4 : high == 2 ? XCLICK5 : BUTTON_NONE;
        event.exValue = high;
        break;
    case WM_MOUSEWHEEL:
        event.button = high > 0 ? WHEELUP : high < 0 ? WHEELDOWN : BUTTON_NONE;
        event.exValue = high;
        break;
    default:
        break;
    }
    return event;
}

} // namespace tzgm
