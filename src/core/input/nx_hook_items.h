#pragma once
// Records, item objects and lists of the input-capture component. None of them is stored or
// sent; the plain ones keep the widths the recorders fill, so that a value narrowed into them
// is narrowed the same way everywhere.
#include "core/records/profile_records.h"
#include "platform/input/input_hook.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tzgm {

using platform::MSLLHOOKSTRUCT;
using platform::TKBDLLHOOKSTRUCT;

// The combination under recording: virtual keys, extended flags 0/1, KeyModifier flags.
struct TCOMBOKEY {
    Word nKeyValue1;
    Word nKeyValue1Extended;
    Word nKeyValue2;
    Word nKeyValue2Extended;
    Word nModifier;
};
static_assert(sizeof(TCOMBOKEY) == 10);

enum : Word { HOOK_ITEM_DELAY = 0, HOOK_ITEM_KEY = 1 };
enum : Word { HOOK_KEY_RELEASED = 0, HOOK_KEY_PRESSED = 1 };

// One recorded keyboard item: a delay (nKeyValue in ms) or a key (virtual-key code).
struct TMACROKEYHOOK {
    Word nKeyType;
    Word nKeyState;
    Word nKeyValue;
    Word nKeyValueExtended;
    double Time; // the event's tick count in ms
    QString MacroKeyString;
    QString MacroKeyStateString;
};

enum TMouseButtons : std::uint8_t {
    BUTTON_NONE = 0,
    LCLICK = 1,
    RCLICK = 2,
    MCLICK = 3,
    XCLICK4 = 4,
    XCLICK5 = 5,
    WHEELUP = 6,
    WHEELDOWN = 7,
    BUTTONX1 = 8,
    BUTTONX2 = 9,
    BUTTONX3 = 10,
};

// One recorded mouse item: a delay (TimeValue in ms) or a button.
struct TMOUSEMACROKEY {
    Word nKeyType;
    Word nKeyState;
    TMouseButtons MouseButton;
    Word X; // low 16 bits of the screen position
    Word Y;
    Word TimeValue;
    double Time;
    QString MacroKeyString;
    QString MacroKeyStateString;
};

// A key the keyboard watch looks for; KeyboardVKKey -1 ends the list, 0 matches by scan code.
struct TKeyBoardHookDetail {
    Integer KeyboardVKKey;
    Integer KeyboardSCANKey;
    Integer KeyExtended;
    Integer block;
};
static_assert(sizeof(TKeyBoardHookDetail) == 16);

// Mouse message numbers from 0x200, one member each.
enum TMouseButtonStates : int {
    MOUSEMOVE = 0,
    LBUTTONDOWN = 1,
    LBUTTONUP = 2,
    LBUTTONDBLCLK = 3,
    RBUTTONDOWN = 4,
    RBUTTONUP = 5,
    RBUTTONDBLCLK = 6,
    MBUTTONDOWN = 7,
    MBUTTONUP = 8,
    MBUTTONDBLCLK = 9,
    MOUSEWHEEL = 10,
    XBUTTONDOWN = 11,
    XBUTTONUP = 12,
    XBUTTONDBLCLK = 13,
    MOUSEHWHEEL = 14,
    OTHERFUNCTION = 15,
};
// A set of TMouseButtonStates: bit n stands for member n.
using TMouseButtonStateSet = Word;
constexpr TMouseButtonStateSet mouseStateBit(TMouseButtonStates state) {
    return static_cast<TMouseButtonStateSet>(1u << state);
}

enum TMouseStatesToHook : std::uint8_t { HOOK_DOWN, HOOK_UP };

#pragma pack(push, 1)
// A button the mouse watch looks for and the function it is to have instead.
struct TMouseHookDetail {
    TMouseButtons MouseButton;
    TMouseButtonStateSet MouseStateSet;
    TMouseButtons ModifiedFunction;
    TMouseStatesToHook MouseStateToHook; // kept for the caller, never evaluated
};
#pragma pack(pop)
static_assert(sizeof(TMouseHookDetail) == 5);

struct TMouseButtonString {
    TMouseButtons MouseButton;
    const char* ButtonDescription;
};

inline constexpr std::array<TMouseButtonString, 7> MouseButtonStrings{{
    {LCLICK, "Mouse Click"},
    {RCLICK, "Mouse Right Click"},
    {MCLICK, "Mouse Middle Click"},
    {XCLICK4, "Backward(Mouse) "},
    {XCLICK5, "Forward(Mouse)"},
    {WHEELUP, "Wheel up(Mouse)"},
    {WHEELDOWN, "Wheel Down(Mouse)"},
}};

// The button's name; empty for a button outside the table.
QString GetMouseButtonString(TMouseButtons button);

struct TMacroKeyObject {
    TMACROKEYHOOK FMacroKey;
};
struct TMOUSEMacroKeyObject {
    TMOUSEMACROKEY FMOUSEMacroKey;
};
struct TKeyBoardHookDetailObject {
    TKeyBoardHookDetail FKeyBoardHookDetail;
};
struct TMouseHookDetailObject {
    TMouseHookDetail FMouseHookDetail;
};

// A list of named objects that owns them: emptying it releases every object.
template <typename Object> class HookObjectList {
public:
    struct Entry {
        QString name;
        Object object;
    };

    int count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const Entry& operator[](int index) const {
        return entries_.at(static_cast<std::size_t>(index));
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    void add(QString name, Object object) {
        entries_.push_back(Entry{std::move(name), std::move(object)});
    }
    // Recorded items are named by the position they take.
    void addAtNextPosition(Object object) { add(QString::number(count()), std::move(object)); }
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

using TMacroKeyList = HookObjectList<TMacroKeyObject>;
using TMouseMacroKeyList = HookObjectList<TMOUSEMacroKeyObject>;
using TKeyboardHookObjectList = HookObjectList<TKeyBoardHookDetailObject>;
using TMouseHookObjectList = HookObjectList<TMouseHookDetailObject>;

} // namespace tzgm
