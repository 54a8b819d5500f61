#pragma once
// Physical keys: the key a Qt key event came from, as the set-1 scan code, the extended flag
// and the virtual-key code a Windows keyboard of the US layout reports for it. The key's
// position decides, not the text the current layout gives it.
#include <cstdint>
#include <optional>

class QKeyEvent;

namespace tzgm::platform {

struct PhysicalKey {
    std::uint32_t scanCode; // set 1, without the E0 prefix
    bool extended;          // the E0 prefix: right-hand modifiers, navigation block, ...
    std::uint32_t vk;
};

// By Linux input key code. Keypad digits name the digit when numLockDigits is set, else the
// navigation key printed beside it, as NumLock decides on Windows.
std::optional<PhysicalKey> physicalKeyOfInputCode(int inputCode, bool numLockDigits);

// The key of a Qt key event: its native scan code (an xkb keycode: the input key code + 8)
// when it carries one, else its Qt key, taking the left-hand key of a modifier pair.
std::optional<PhysicalKey> physicalKeyOf(const QKeyEvent& event);

} // namespace tzgm::platform
