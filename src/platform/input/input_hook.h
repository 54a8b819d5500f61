#pragma once
// The input-hook library: four entry points that enable and disable one keyboard and one mouse
// callback per process. The callback gets the low-level record of each event and a one-byte
// block flag; leaving the flag nonzero swallows the event. Callbacks arrive on the thread that
// enabled them. The library is reached through a loader chosen once at start, so that tests
// can put a fake in its place, including one that is missing or lacks an entry point.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace tzgm::platform {

// The keyboard event as the callback receives it.
struct TKBDLLHOOKSTRUCT {
    std::uint32_t vkCode;
    std::uint32_t scanCode;
    std::uint32_t flags;
    std::uint32_t time; // milliseconds, a tick count that wraps after 2^32
    std::uint32_t dwExtraInfo;
};
static_assert(sizeof(TKBDLLHOOKSTRUCT) == 20);
static_assert(offsetof(TKBDLLHOOKSTRUCT, scanCode) == 4);
static_assert(offsetof(TKBDLLHOOKSTRUCT, flags) == 8);
static_assert(offsetof(TKBDLLHOOKSTRUCT, time) == 12);
static_assert(offsetof(TKBDLLHOOKSTRUCT, dwExtraInfo) == 16);

inline constexpr std::uint32_t LLKHF_EXTENDED = 0x01;
inline constexpr std::uint32_t LLKHF_INJECTED = 0x10;
inline constexpr std::uint32_t LLKHF_UP = 0x80;

// The mouse event as the callback receives it.
struct MSLLHOOKSTRUCT {
    std::int32_t x; // screen pixels
    std::int32_t y;
    std::uint32_t mouseData; // high word: wheel delta (signed) or X-button number
    std::uint32_t flags;
    std::uint32_t time;
    std::uint32_t dwExtraInfo;
};
static_assert(sizeof(MSLLHOOKSTRUCT) == 24);
static_assert(offsetof(MSLLHOOKSTRUCT, y) == 4);
static_assert(offsetof(MSLLHOOKSTRUCT, mouseData) == 8);
static_assert(offsetof(MSLLHOOKSTRUCT, flags) == 12);
static_assert(offsetof(MSLLHOOKSTRUCT, time) == 16);
static_assert(offsetof(MSLLHOOKSTRUCT, dwExtraInfo) == 20);

inline constexpr std::uint32_t LLMHF_INJECTED = 0x01;

// Mouse message numbers handed to the mouse callback.
enum MouseMessage : int {
    WM_MOUSEMOVE = 0x200,
    WM_LBUTTONDOWN = 0x201,
    WM_LBUTTONUP = 0x202,
    WM_RBUTTONDOWN = 0x204,
    WM_RBUTTONUP = 0x205,
    WM_MBUTTONDOWN = 0x207,
    WM_MBUTTONUP = 0x208,
    WM_MOUSEWHEEL = 0x20A,
    WM_XBUTTONDOWN = 0x20B,
    WM_XBUTTONUP = 0x20C,
    WM_MOUSEHWHEEL = 0x20E,
};
inline constexpr int kWheelDelta = 120;
inline constexpr int HC_ACTION = 0;

// (context given at enabling, hook code, message, the event record, the block flag).
using HookCallback = void (*)(void* context, int code, int message, const void* data,
                              std::uint8_t* blocked);

// The four entry points as looked up by name; one left empty means the library lacks it.
struct InputHookExports {
    std::function<void(HookCallback callback, void* context, int reserved)> EnableKeyboardHook;
    std::function<void()> DisableKeyboardHook;
    std::function<void(HookCallback callback, void* context, int reserved)> EnableMouseHook;
    std::function<void()> DisableMouseHook;

    bool complete() const {
        return EnableKeyboardHook && DisableKeyboardHook && EnableMouseHook && DisableMouseHook;
    }
};

// A loaded library; released by destroying it.
class InputHookLibrary {
public:
    virtual ~InputHookLibrary() = default;
    virtual InputHookExports exports() = 0;
    // Whether the key with this virtual-key code is held now, as the events seen so far tell;
    // the combination recorder asks it for the modifiers.
    virtual bool keyDown(int vk) const = 0;
};

class InputHookLoader {
public:
    virtual ~InputHookLoader() = default;
    // Null when the library cannot be loaded.
    virtual std::unique_ptr<InputHookLibrary> load(const QString& fileName) = 0;
    // The error box a failed load shows: no owner window, error icon.
    virtual void showLoadError(const QString& text, const QString& caption) = 0;
};

// The loader chosen at start; until a program chooses one, the library is missing and the
// error goes to the log. Main thread only.
InputHookLoader& inputHookLoader();
// Installs a loader and returns the previous one (null for the built-in missing one).
std::shared_ptr<InputHookLoader> setInputHookLoader(std::shared_ptr<InputHookLoader> loader);

} // namespace tzgm::platform
