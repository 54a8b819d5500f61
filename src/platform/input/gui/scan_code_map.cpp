/*
 * Turns a Qt key event into the scan code, extended flag and virtual-key code of a key position,
 * with the Linux input key code as the meeting point of two routes. A native scan code gives that
 * code by subtraction; otherwise the Qt key gives it, by arithmetic for letters, main-row digits
 * and function keys and by a table for the rest. Both routes end in the same search of kKeyRows.
 * The tables are constant and nothing is kept between calls, so no order of calls matters.
 */
#include "platform/input/gui/scan_code_map.h"

#include <QKeyEvent>

#include <array>

namespace tzgm::platform {

namespace {

// One key position, found by inputCode, which must stay unique because the search stops at the
// first match. The scan code alone is ambiguous: 0x1C is both Enter (28) and keypad Enter (96),
// and only the extended flag tells them apart.
struct KeyRow {
    int inputCode;
    std::uint32_t scanCode;
    bool extended;
    // The values in kKeyRows stay below 256, which lets QtInputHookLibrary track each key in its
    // 256-bit sets.
    std::uint32_t vk;
    std::uint32_t vkWithoutNumLock; // keypad keys only, else 0
};

// Linux input key codes 1..88 are the set-1 scan codes themselves; the keys with the E0
// prefix follow.
constexpr std::array kKeyRows = std::to_array<KeyRow>({
    {1, 0x01, false, 0x1B, 0}, // Esc
    {2, 0x02, false, '1', 0},      {3, 0x03, false, '2', 0},    {4, 0x04, false, '3', 0},
    {5, 0x05, false, '4', 0},      {6, 0x06, false, '5', 0},    {7, 0x07, false, '6', 0},
    {8, 0x08, false, '7', 0},      {9, 0x09, false, '8', 0},    {10, 0x0A, false, '9', 0},
    {11, 0x0B, false, '0', 0},     {12, 0x0C, false, 0xBD, 0}, // - _
    {13, 0x0D, false, 0xBB, 0},                                // = +
    {14, 0x0E, false, 0x08, 0},                                // Backspace
    {15, 0x0F, false, 0x09, 0},                                // Tab
    {16, 0x10, false, 'Q', 0},     {17, 0x11, false, 'W', 0},   {18, 0x12, false, 'E', 0},
    {19, 0x13, false, 'R', 0},     {20, 0x14, false, 'T', 0},   {21, 0x15, false, 'Y', 0},
    {22, 0x16, false, 'U', 0},     {23, 0x17, false, 'I', 0},   {24, 0x18, false, 'O', 0},
    {25, 0x19, false, 'P', 0},     {26, 0x1A, false, 0xDB, 0}, // [
    {27, 0x1B, false, 0xDD, 0},                                // ]
    {28, 0x1C, false, 0x0D, 0},                                // Enter
    {29, 0x1D, false, 0xA2, 0},                                // left Ctrl
    {30, 0x1E, false, 'A', 0},     {31, 0x1F, false, 'S', 0},   {32, 0x20, false, 'D', 0},
    {33, 0x21, false, 'F', 0},     {34, 0x22, false, 'G', 0},   {35, 0x23, false, 'H', 0},
    {36, 0x24, false, 'J', 0},     {37, 0x25, false, 'K', 0},   {38, 0x26, false, 'L', 0},
    {39, 0x27, false, 0xBA, 0}, // ;
    {40, 0x28, false, 0xDE, 0}, // '
    {41, 0x29, false, 0xC0, 0}, // `
    {42, 0x2A, false, 0xA0, 0}, // left Shift
    {43, 0x2B, false, 0xDC, 0}, // backslash
    {44, 0x2C, false, 'Z', 0},     {45, 0x2D, false, 'X', 0},   {46, 0x2E, false, 'C', 0},
    {47, 0x2F, false, 'V', 0},     {48, 0x30, false, 'B', 0},   {49, 0x31, false, 'N', 0},
    {50, 0x32, false, 'M', 0},     {51, 0x33, false, 0xBC, 0}, // ,
    {52, 0x34, false, 0xBE, 0},                                // .
    {53, 0x35, false, 0xBF, 0},                                // /
    {54, 0x36, false, 0xA1, 0},                                // right Shift: no prefix
    {55, 0x37, false, 0x6A, 0},                                // keypad *
    {56, 0x38, false, 0xA4, 0},                                // left Alt
    {57, 0x39, false, 0x20, 0},                                // Space
    {58, 0x3A, false, 0x14, 0},                                // Caps Lock
    {59, 0x3B, false, 0x70, 0},    {60, 0x3C, false, 0x71, 0},  {61, 0x3D, false, 0x72, 0},
    {62, 0x3E, false, 0x73, 0},    {63, 0x3F, false, 0x74, 0},  {64, 0x40, false, 0x75, 0},
    {65, 0x41, false, 0x76, 0},    {66, 0x42, false, 0x77, 0},  {67, 0x43, false, 0x78, 0},
    {68, 0x44, false, 0x79, 0},    // F10
    {69, 0x45, true, 0x90, 0},     // Num Lock reports itself extended
    {70, 0x46, false, 0x91, 0},    // Scroll Lock
    {71, 0x47, false, 0x67, 0x24}, // keypad 7 / Home
    {72, 0x48, false, 0x68, 0x26}, // keypad 8 / Up
    {73, 0x49, false, 0x69, 0x21}, // keypad 9 / Page Up
    {74, 0x4A, false, 0x6D, 0},    // keypad -
    {75, 0x4B, false, 0x64, 0x25}, // keypad 4 / Left
    {76, 0x4C, false, 0x65, 0x0C}, // keypad 5 / Clear
    {77, 0x4D, false, 0x66, 0x27}, // keypad 6 / Right
    {78, 0x4E, false, 0x6B, 0},    // keypad +
    {79, 0x4F, false, 0x61, 0x23}, // keypad 1 / End
    {80, 0x50, false, 0x62, 0x28}, // keypad 2 / Down
    {81, 0x51, false, 0x63, 0x22}, // keypad 3 / Page Down
    {82, 0x52, false, 0x60, 0x2D}, // keypad 0 / Insert
    {83, 0x53, false, 0x6E, 0x2E}, // keypad . / Delete
    {86, 0x56, false, 0xE2, 0},    // the key left of Z on ISO keyboards
    {87, 0x57, false, 0x7A, 0},    // F11
    {88, 0x58, false, 0x7B, 0},    // F12
    {96, 0x1C, true, 0x0D, 0},     // keypad Enter
    {97, 0x1D, true, 0xA3, 0},     // right Ctrl
    {98, 0x35, true, 0x6F, 0},     // keypad /
    {99, 0x37, true, 0x2C, 0},     // Print Screen
    {100, 0x38, true, 0xA5, 0},    // right Alt
    {102, 0x47, true, 0x24, 0},    // Home
    {103, 0x48, true, 0x26, 0},    // Up
    {104, 0x49, true, 0x21, 0},    // Page Up
    {105, 0x4B, true, 0x25, 0},    // Left
    {106, 0x4D, true, 0x27, 0},    // Right
    {107, 0x4F, true, 0x23, 0},    // End
    {108, 0x50, true, 0x28, 0},    // Down
    {109, 0x51, true, 0x22, 0},    // Page Down
    {110, 0x52, true, 0x2D, 0},    // Insert
    {111, 0x53, true, 0x2E, 0},    // Delete
    {113, 0x20, true, 0xAD, 0},    // Mute
    {114, 0x2E, true, 0xAE, 0},    // Volume Down
    {115, 0x30, true, 0xAF, 0},    // Volume Up
    {119, 0x45, false, 0x13, 0},   // Pause: the E1 sequence arrives as scan 0x45, not extended
    {125, 0x5B, true, 0x5B, 0},    // left Win
    {126, 0x5C, true, 0x5C, 0},    // right Win
    {127, 0x5D, true, 0x5D, 0},    // Menu
    {163, 0x19, true, 0xB0, 0},    // Next Track
    {164, 0x22, true, 0xB3, 0},    // Play/Pause
    {165, 0x10, true, 0xB1, 0},    // Previous Track
    {166, 0x24, true, 0xB2, 0},    // Stop
    {183, 0x64, false, 0x7C, 0},   // F13 .. F24
    {184, 0x65, false, 0x7D, 0},   {185, 0x66, false, 0x7E, 0}, {186, 0x67, false, 0x7F, 0},
    {187, 0x68, false, 0x80, 0},   {188, 0x69, false, 0x81, 0}, {189, 0x6A, false, 0x82, 0},
    {190, 0x6B, false, 0x83, 0},   {191, 0x6C, false, 0x84, 0}, {192, 0x6D, false, 0x85, 0},
    {193, 0x6E, false, 0x86, 0},   {194, 0x76, false, 0x87, 0},
});

// Esc arrives as xkb keycode 9 and becomes input key code 1.
constexpr int kXkbKeycodeOffset = 8;

// Qt keys to input key codes, for events without a native scan code (synthesised ones, or a
// platform that gives none). Keypad keys are looked up with the keypad modifier.
struct QtKeyRow {
    // A Qt key may stand in two rows that differ in the keypad flag: Key_Home is 102 in the
    // navigation block but 71 on the keypad.
    int qtKey;
    bool keypad;
    // Needs a row of its own in kKeyRows, or the second lookup comes back empty.
    int inputCode;
};

// Several Qt keys may share one position: Shift+Tab arrives as Key_Backtab, yet it is the Tab key,
// 15. Keypad keys are listed under both their digit and their navigation name, since either may
// arrive depending on NumLock.
constexpr std::array kQtKeyRows = std::to_array<QtKeyRow>({
    {Qt::Key_Escape, false, 1},
    {Qt::Key_Minus, false, 12},
    {Qt::Key_Equal, false, 13},
    {Qt::Key_Backspace, false, 14},
    {Qt::Key_Tab, false, 15},
    {Qt::Key_Backtab, false, 15},
    {Qt::Key_BracketLeft, false, 26},
    {Qt::Key_BracketRight, false, 27},
    {Qt::Key_Return, false, 28},
    {Qt::Key_Control, false, 29},
    {Qt::Key_Semicolon, false, 39},
    {Qt::Key_Apostrophe, false, 40},
    {Qt::Key_QuoteLeft, false, 41},
    {Qt::Key_Shift, false, 42},
    {Qt::Key_Backslash, false, 43},
    {Qt::Key_Comma, false, 51},
    {Qt::Key_Period, false, 52},
    {Qt::Key_Slash, false, 53},
    {Qt::Key_Alt, false, 56},
    {Qt::Key_Space, false, 57},
    {Qt::Key_CapsLock, false, 58},
    {Qt::Key_NumLock, false, 69},
    {Qt::Key_ScrollLock, false, 70},
    {Qt::Key_Enter, false, 96},
    {Qt::Key_Print, false, 99},
    {Qt::Key_AltGr, false, 100},
    {Qt::Key_Home, false, 102},
    {Qt::Key_Up, false, 103},
    {Qt::Key_PageUp, false, 104},
    {Qt::Key_Left, false, 105},
    {Qt::Key_Right, false, 106},
    {Qt::Key_End, false, 107},
    {Qt::Key_Down, false, 108},
    {Qt::Key_PageDown, false, 109},
    {Qt::Key_Insert, false, 110},
    {Qt::Key_Delete, false, 111},
    {Qt::Key_Pause, false, 119},
    {Qt::Key_Meta, false, 125},
    {Qt::Key_Super_L, false, 125},
    {Qt::Key_Super_R, false, 126},
    {Qt::Key_Menu, false, 127},
    {Qt::Key_Asterisk, true, 55},
    {Qt::Key_7, true, 71},
    {Qt::Key_Home, true, 71},
    {Qt::Key_8, true, 72},
    {Qt::Key_Up, true, 72},
    {Qt::Key_9, true, 73},
    {Qt::Key_PageUp, true, 73},
    {Qt::Key_Minus, true, 74},
    {Qt::Key_4, true, 75},
    {Qt::Key_Left, true, 75},
    {Qt::Key_5, true, 76},
    {Qt::Key_Clear, true, 76},
    {Qt::Key_6, true, 77},
    {Qt::Key_Right, true, 77},
    {Qt::Key_Plus, true, 78},
    {Qt::Key_1, true, 79},
    {Qt::Key_End, true, 79},
    {Qt::Key_2, true, 80},
    {Qt::Key_Down, true, 80},
    {Qt::Key_3, true, 81},
    {Qt::Key_PageDown, true, 81},
    {Qt::Key_0, true, 82},
    {Qt::Key_Insert, true, 82},
    {Qt::Key_Period, true, 83},
    {Qt::Key_Comma, true, 83},
    {Qt::Key_Delete, true, 83},
    {Qt::Key_Enter, true, 96},
    {Qt::Key_Slash, true, 98},
});

// Input key codes of the letter keys A..Z on their US positions.
constexpr std::array<int, 26> kLetterInputCodes{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Tries the ranges that can be computed, then searches kQtKeyRows. Keypad digits must skip the
// main-row branches, so that Key_7 gives 8 without the keypad flag and 71 with it.
std::optional<int> inputCodeOfQtKey(int key, bool keypad) {
    // Letters follow the keyboard rows, not the alphabet, hence the array: Key_C has index 2 and
    // gives 46.
    if (!keypad && key >= Qt::Key_A && key <= Qt::Key_Z) {
        return kLetterInputCodes[static_cast<std::size_t>(key - Qt::Key_A)];
    }
    // Key_1 gives 2 and Key_9 gives 10.
    if (!keypad && key >= Qt::Key_1 && key <= Qt::Key_9) {
        return 2 + (key - Qt::Key_1);
    }
    // Zero sits to the right of 9 on the keyboard, though its Qt value comes before Key_1; the
    // formula above would turn it into 1, which is Esc.
    if (!keypad && key == Qt::Key_0) {
        return 11;
    }
    // F1 to F10 are 59 to 68, so F5 gives 63. The keypad flag plays no part for function keys.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F10) {
        return 59 + (key - Qt::Key_F1);
    }
    // F11 and F12 do not continue from F10, because 69 to 83 belong to the lock keys and the
    // keypad.
    if (key == Qt::Key_F11 || key == Qt::Key_F12) {
        return 87 + (key - Qt::Key_F11);
    }
    // F13 gives 183 and F24 gives 194. Only the input codes run without a gap; the scan codes jump
    // from 0x6E to 0x76 at F24, so they have to come from kKeyRows.
    if (key >= Qt::Key_F13 && key <= Qt::Key_F24) {
        return 183 + (key - Qt::Key_F13);
    }
    // Both fields must match; a key listed only for the keypad is not found without the modifier.
    for (const auto& row : kQtKeyRows) {
        if (row.qtKey == key && row.keypad == keypad) {
            return row.inputCode;
        }
    }
    return std::nullopt;
}

// Infers the NumLock state from the name Qt gave the key: Key_7 means digits, Key_Home means
// navigation. The comma counts because some layouts put it on the keypad's decimal key. Main-row
// digits answer true as well, which changes nothing, as their rows have no second virtual key.
bool namesKeypadDigit(int key) {
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Period || key == Qt::Key_Comma;
}

} // namespace

// Input code 71 gives scan 0x47 with vk 0x67 when digits are on and 0x24 when they are off. The
// Home key, 102, also gives 0x47 and 0x24, but extended.
std::optional<PhysicalKey> physicalKeyOfInputCode(int inputCode, bool numLockDigits) {
    for (const auto& row : kKeyRows) {
        if (row.inputCode == inputCode) {
            // Zero marks a key that NumLock does not affect, so such a key keeps its vk whatever
            // the caller passes.
            const bool navigation = row.vkWithoutNumLock != 0 && !numLockDigits;
            return PhysicalKey{row.scanCode, row.extended,
                               navigation ? row.vkWithoutNumLock : row.vk};
        }
    }
    // The table has gaps, such as 84 and 112; those codes have no key to report.
    return std::nullopt;
}

// The native code comes first because it names the position: on a French layout the key that types
// A has keycode 24, so 16, and is reported as Q. An empty result makes
// QtInputHookLibrary::keyEvent pass the event on without calling the callback.
std::optional<PhysicalKey> physicalKeyOf(const QKeyEvent& event) {
    const bool numLockDigits = namesKeypadDigit(event.key());
    // Zero means the event has no native code. The strict comparison also keeps the subtraction
    // below from giving zero or a negative input code.
    if (event.nativeScanCode() > kXkbKeycodeOffset) {
        const int inputCode = static_cast<int>(event.nativeScanCode()) - kXkbKeycodeOffset;
        // A native code without a row is not final; the Qt key may still identify the key.
        if (auto key = physicalKeyOfInputCode(inputCode, numLockDigits)) {
            return key;
        }
    }
    // Without a scan code, this modifier is all that separates the keypad from the keys that share
    // its names.
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (const auto inputCode = inputCodeOfQtKey(event.key(), keypad)) {
        return physicalKeyOfInputCode(*inputCode, numLockDigits);
    }
    return std::nullopt;
}

} // namespace tzgm::platform
