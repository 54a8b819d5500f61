#pragma once
// Key codes as the keyboard reports them (virtual keys, with an extended flag for the second
// key of a pair such as the two Enter keys) translated into the HID usages the mouse sends and
// into the key names the screens show.
#include <QString>
#include <array>

namespace tzgm {

inline constexpr int kRowOfNormalKey = 224;
// A row that also serves the key's extended variant, or a row of the extended look-up.
inline constexpr int kRowOfExtendedKey = 225;
inline constexpr int kNoHIDCode = -1;
inline constexpr int kKeyCodeByVKRows = 255;

struct TKeyboardInfoTable {
    const char* VKName;
    int VKCode;
    int ScanCode;
    int Extended;
    int HIDCode;
    const char* KeyDescription;
};

// Rows of consecutive virtual keys, one per key, in ascending order.
extern const std::array<TKeyboardInfoTable, 184> KeyboardInfoTable;
extern const std::array<TKeyboardInfoTable, 7> OEMKeyTable1;
extern const std::array<TKeyboardInfoTable, 8> OEMKeyTable2;
extern const std::array<TKeyboardInfoTable, 1> KeypadEnterKeyTable;
extern const std::array<TKeyboardInfoTable, 8> NavigationKeyTable;

using KeyCodeLookup = std::array<TKeyboardInfoTable, kKeyCodeByVKRows>;

void BuildKeyCodeTables(); // idempotent, thread-safe first use
// The look-ups indexed by virtual key 0..254, built on first use.
const KeyCodeLookup& KeyCodeByVK();
const KeyCodeLookup& ExtendedKeyCodeByVK();

int VKToHIDCode(int vk, int extended);           // 0 when none / out of range
QString GetKeyDescription(int vk, int extended); // empty when out of range
QString GetModifierText(int flags);              // "Alt+", "Ctrl+", "Shift+", "WIN+" in that order
int ModifierToHIDModifier(int flags);

} // namespace tzgm
