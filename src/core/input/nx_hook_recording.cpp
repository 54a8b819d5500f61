// The five recording modes of TnxHook: their start and stop operations and callbacks.
#include "core/input/nx_hook.h"
#include "core/input/nx_hook_binding.h"
#include "core/input/nx_hook_events.h"
#include "core/keys/key_code.h"

#include <algorithm>

namespace tzgm {

namespace {

// A gap of exactly 100 ms still joins two keys; 101 ms starts a new combination.
constexpr std::uint32_t kComboGapMs = 100;
// The plain macro records gaps from 11 to 1999 ms. A gap of 10 or 2000 ms leaves no delay item,
// but the key itself is still recorded.
constexpr std::uint32_t kShortestMacroDelayMs = 11;
constexpr std::uint32_t kLongestMacroDelayMs = 1999;
// The largest value a Word holds. A gap of 70000 ms is cut to 65535; without the cap, narrowing
// would turn it into 4464.
constexpr std::uint32_t kLongestTotalsDelayMs = 65535;

enum : int {
    VK_LWIN = 91,
    VK_RWIN = 92,
    VK_LSHIFT = 160,
    VK_RSHIFT = 161,
    VK_LCONTROL = 162,
    VK_RCONTROL = 163,
    VK_LMENU = 164,
    VK_RMENU = 165,
};

// Relies on the left and right codes of Shift, Ctrl and Alt being consecutive, 160 to 165; the two
// Windows keys lie apart and are tested singly.
bool isModifierKey(std::uint32_t vk) {
    return (vk >= VK_LSHIFT && vk <= VK_RMENU) || vk == VK_LWIN || vk == VK_RWIN;
}

QString keyStateText(int state) {
    return state == 1 ? QStringLiteral("Down") : QStringLiteral("Up");
}

TMACROKEYHOOK keyItem(const TKBDLLHOOKSTRUCT& key) {
    const int state = keyEventState(key);
    const int extended = keyEventExtended(key);
    return TMACROKEYHOOK{HOOK_ITEM_KEY,
                         static_cast<Word>(state),
                         static_cast<Word>(key.vkCode),
                         static_cast<Word>(extended),
                         static_cast<TDateTime>(key.time),
                         GetKeyDescription(static_cast<int>(key.vkCode), extended),
                         keyStateText(state)};
}

// The delay is narrowed to 16 bits while the text shows it in full, so the caller must keep it at
// 65535 or less for the two to agree. Both keyboard macro recorders do.
TMACROKEYHOOK delayItem(std::uint32_t delay, std::uint32_t time) {
    return TMACROKEYHOOK{HOOK_ITEM_DELAY,
                         0,
                         static_cast<Word>(delay),
                         0,
                         static_cast<TDateTime>(time),
                         QString::number(delay),
                         QStringLiteral("ms")};
}

TnxHook& hookOf(void* context) {
    return *static_cast<TnxHook*>(context);
}
const TKBDLLHOOKSTRUCT& keyOf(const void* data) {
    return *static_cast<const TKBDLLHOOKSTRUCT*>(data);
}

} // namespace

void TnxHook::RecordKeyboardSingleKey() {
    if (FDLLLoaded) {
        EnableKeyboardCallback(&TnxHook::SingleKeyHookCallback, this);
    }
}

void TnxHook::StopRecordKeyboardSingleKey() {
    if (FDLLLoaded) {
        DisableKeyboardCallback();
    }
}

void TnxHook::RecordKeyboardComboKey() {
    if (FDLLLoaded) {
        EnableKeyboardCallback(&TnxHook::ComboKeyHookCallback, this);
    }
    // Forgetting the time is enough to start afresh: the next key then counts as the first of a
    // new combination, which overwrites the old first key and clears the second.
    FLastTimeKeyboardCombo.reset();
}

void TnxHook::StopRecordKeyboardComboKey() {
    if (FDLLLoaded) {
        DisableKeyboardCallback();
    }
    FLastTimeKeyboardCombo.reset();
}

void TnxHook::RecordKeyboardMacroKey() {
    // List and time are cleared before the callback goes on, so the first key finds no predecessor
    // and no delay stands at the head of the macro.
    FMacroKeyList.clear();
    FLastTimeKeyboardMacro.reset();
    if (FDLLLoaded) {
        EnableKeyboardCallback(&TnxHook::MacroKeyHookCallback, this);
    }
}

void TnxHook::StopRecordKeyboardMacroKey() {
    if (FDLLLoaded) {
        DisableKeyboardCallback();
    }
    if (OnStopRecordKeyboardMacroKey) {
        // The handler sees the finished list by reference, and the list is emptied right
        // afterwards, so it must copy whatever it wants to keep.
        OnStopRecordKeyboardMacroKey(FMacroKeyList);
    }
    FMacroKeyList.clear();
}

void TnxHook::RecordKeyboardMacroKeyEx() {
    FLastMacroKey.reset();
    FTotalMacroTime = 0;
    // A key still held when the last recording stopped would otherwise count as held, and its
    // first press in the new recording would be left out.
    FAllKeyState.fill({});
    FMacroKeyList.clear();
    if (FDLLLoaded) {
        EnableKeyboardCallback(&TnxHook::MacroKeyExHookCallback, this);
    }
}

void TnxHook::StopRecordKeyboardMacroKeyEx() {
    // Both keyboard macro modes fill the same list and report their end through the same event, so
    // one stop serves both.
    StopRecordKeyboardMacroKey();
}

void TnxHook::RecordMouseMacro() {
    FMouseMacroKeyList.clear();
    if (FDLLLoaded) {
        EnableMouseCallback(&TnxHook::MouseMacroHookCallback, this);
    }
    FLastTimeMouseMacro.reset();
}

void TnxHook::StopRecordMouseMacro() {
    if (FDLLLoaded) {
        DisableMouseCallback();
    }
    if (OnStopRecordMouseMacroKey) {
        // The mouse list is not cleared here; it stays readable until the next mouse recording
        // starts.
        OnStopRecordMouseMacroKey(FMouseMacroKeyList);
    }
}

void TnxHook::SingleKeyHookCallback(void* context, int, int, const void* data,
                                    std::uint8_t* blocked) {
    hookOf(context).singleKey(keyOf(data), blocked);
}

void TnxHook::singleKey(const TKBDLLHOOKSTRUCT& key, std::uint8_t* blocked) {
    // Without a handler the key passes on with its blocked byte unchanged.
    if (!OnRecordKeyboardSingleKey) {
        return;
    }
    const int extended = keyEventExtended(key);
    bool block = *blocked != 0;
    OnRecordKeyboardSingleKey(static_cast<int>(key.vkCode), key.scanCode, keyEventState(key),
                              extended, GetKeyDescription(static_cast<int>(key.vkCode), extended),
                              block);
    *blocked = block ? 1 : 0;
}

void TnxHook::ComboKeyHookCallback(void* context, int, int, const void* data,
                                   std::uint8_t* blocked) {
    hookOf(context).comboKey(keyOf(data), blocked);
}

void TnxHook::comboKey(const TKBDLLHOOKSTRUCT& key, std::uint8_t* blocked) {
    // Releases and lone modifiers are let through and raise nothing. A modifier enters the
    // combination only through its held state, read when another key is pressed.
    if (!OnRecordKeyboardComboKey || keyEventState(key) == 0 || isModifierKey(key.vkCode)) {
        return;
    }
    auto& combo = FComboKeyInfo;
    FComboKeyString.clear();
    combo.nModifier = 0;
    // A complete pair is dropped when a further key comes. With A at 1000, B at 1050 and C at 1100
    // ms, the third press clears A and B, and C becomes the first key although its gap is only 50
    // ms.
    if (combo.nKeyValue1 != 0 && combo.nKeyValue2 != 0) {
        combo.nKeyValue1 = combo.nKeyValue1Extended = 0;
        combo.nKeyValue2 = combo.nKeyValue2Extended = 0;
    }

    struct ModifierRow {
        int left, right;
        Word flag;
        const char* text;
    };
    // The row order fixes the order in the text: Ctrl and Shift held together give "Ctrl+Shift+",
    // whichever went down first. Left and right keys share one flag.
    static constexpr ModifierRow kModifierOrder[] = {
        {VK_LCONTROL, VK_RCONTROL, MOD_CTRL, "Ctrl+"},
        {VK_LMENU, VK_RMENU, MOD_ALT, "Alt+"},
        {VK_LWIN, VK_RWIN, MOD_WIN, "Win+"},
        {VK_LSHIFT, VK_RSHIFT, MOD_SHIFT, "Shift+"},
    };
    for (const auto& row : kModifierOrder) {
        if (HookKeyDown(row.left) || HookKeyDown(row.right)) {
            combo.nModifier |= row.flag;
            FComboKeyString += QLatin1String(row.text);
        }
    }

    const auto vk = static_cast<Word>(key.vkCode);
    const auto extended = static_cast<Word>(keyEventExtended(key));
    // With the first key at 1000 ms, another at 1080 becomes the second key, while one at 1101
    // replaces the first and starts anew.
    const bool startsAnew =
        !FLastTimeKeyboardCombo || tickGap(key.time, *FLastTimeKeyboardCombo) > kComboGapMs;
    if (startsAnew || combo.nKeyValue1 == 0) {
        combo.nKeyValue1 = vk;
        combo.nKeyValue1Extended = extended;
        if (startsAnew) {
            combo.nKeyValue2 = combo.nKeyValue2Extended = 0;
        }
    } else if (combo.nKeyValue2 == 0) {
        // Auto-repeat of the first key within the gap must not turn it into a pair with itself.
        // The extended flag is compared too, so Enter followed by keypad Enter does make a pair.
        if (vk != combo.nKeyValue1 || extended != combo.nKeyValue1Extended) {
            combo.nKeyValue2 = vk;
            combo.nKeyValue2Extended = extended;
        } else {
            combo.nKeyValue2 = combo.nKeyValue2Extended = 0;
        }
    }
    // Moves on with repeats as well: while the first key is held and repeats every 30 ms, the 100
    // ms are counted from its latest repeat, and a second key can still join.
    FLastTimeKeyboardCombo = key.time;

    QString text;
    if (combo.nKeyValue1 != 0) {
        text = GetKeyDescription(combo.nKeyValue1, combo.nKeyValue1Extended);
    }
    if (combo.nKeyValue2 != 0) {
        text += QLatin1Char('+') + GetKeyDescription(combo.nKeyValue2, combo.nKeyValue2Extended);
    }
    // The event is raised at each stage, first for the single key and then for the pair. If no
    // description is found the event is left out, but the key is still swallowed.
    if (!text.isEmpty()) {
        FComboKeyString += text;
        OnRecordKeyboardComboKey(combo.nKeyValue1, combo.nKeyValue1Extended, combo.nKeyValue2,
                                 combo.nKeyValue2Extended, combo.nModifier, FComboKeyString);
    }
    *blocked = 1;
}

void TnxHook::MacroKeyHookCallback(void* context, int, int, const void* data,
                                   std::uint8_t* blocked) {
    hookOf(context).macroKey(keyOf(data), blocked);
}

void TnxHook::macroKey(const TKBDLLHOOKSTRUCT& key, std::uint8_t* blocked) {
    if (!OnRecordKeyboardMacroKey) {
        return;
    }
    // A full list takes nothing more. The keys are still swallowed: while a macro records, no
    // key may reach the window, or Esc would close the recording screen under the recording.
    if (FMacroKeyList.count() >= kMaxRecordedItems) {
        *blocked = 1;
        return;
    }
    // The first key only sets the reference time, since there is nothing to measure a delay from.
    if (!FLastTimeKeyboardMacro) {
        FLastTimeKeyboardMacro = key.time;
    } else {
        const std::uint32_t gap = tickGap(key.time, *FLastTimeKeyboardMacro);
        if (gap >= kShortestMacroDelayMs && gap <= kLongestMacroDelayMs) {
            auto item = delayItem(gap, key.time);
            // Added before the event is raised, so the handler finds the item as the last one in
            // the list it receives. The key item below follows the same order.
            FMacroKeyList.addAtNextPosition(TMacroKeyObject{item});
            OnRecordKeyboardMacroKey(HOOK_ITEM_DELAY, item.nKeyValue, 0, 0, item.Time,
                                     item.MacroKeyString, item.MacroKeyStateString, FMacroKeyList);
        }
        // Moves on even when the gap was not recorded, so gaps run from event to event and are
        // never summed. Keys at 1000, 1005 and 1020 ms give gaps of 5, which is left out, and 15,
        // which is recorded.
        FLastTimeKeyboardMacro = key.time;
    }
    auto item = keyItem(key);
    FMacroKeyList.addAtNextPosition(TMacroKeyObject{item});
    OnRecordKeyboardMacroKey(HOOK_ITEM_KEY, item.nKeyValue, item.nKeyState, item.nKeyValueExtended,
                             item.Time, item.MacroKeyString, item.MacroKeyStateString,
                             FMacroKeyList);
    *blocked = 1;
}

void TnxHook::MacroKeyExHookCallback(void* context, int, int, const void* data,
                                     std::uint8_t* blocked) {
    hookOf(context).macroKeyEx(keyOf(data), blocked);
}

void TnxHook::macroKeyEx(const TKBDLLHOOKSTRUCT& key, std::uint8_t* blocked) {
    // The code check guards the table of held keys, which has 256 rows. Keys turned away here are
    // not swallowed, unlike those that meet a full list in macroKey.
    if (!OnRecordKeyboardMacroKeyEx || FMacroKeyList.count() > kMaxTotalsItems ||
        key.vkCode >= FAllKeyState.size()) {
        return;
    }
    const int state = keyEventState(key);
    auto& held = FAllKeyState[key.vkCode][static_cast<std::size_t>(keyEventExtended(key))];
    bool delayDue = false;
    if (!FLastMacroKey) {
        FLastMacroKey = key;
        FTotalMacroTime = 0;
    } else {
        const auto& last = *FLastMacroKey;
        // Despite the name, this is the time since the last event that was not a repeat. Repeats
        // leave FLastMacroKey alone, so a key pressed at 1000, repeating at 1500 and 1530 and
        // released at 1600 ms gets one delay of 600.
        FTotalMacroTime = tickGap(key.time, last.time);
        const bool repeat = state == 1 && keyEventState(last) == 1 && key.vkCode == last.vkCode &&
                            keyEventExtended(key) == keyEventExtended(last);
        if (!repeat) {
            FLastMacroKey = key;
            delayDue = true;
            // Cleared before the held test below, which would otherwise leave the release out.
            if (state == 0) {
                held = 0;
            }
        }
    }
    // Two events with the same tick count get no delay item. The delay raises no event of its own:
    // the handler learns it from the total passed with the key and from the list.
    if (delayDue && FTotalMacroTime > 0) {
        FTotalMacroTime = std::min(FTotalMacroTime, kLongestTotalsDelayMs);
        FMacroKeyList.addAtNextPosition(TMacroKeyObject{delayItem(FTotalMacroTime, key.time)});
    }
    // Catches a press of a key already down even when another key came in between, which the
    // comparison with the last event alone would miss.
    if (held != 1) {
        if (state == 1) {
            held = 1;
        }
        auto item = keyItem(key);
        FMacroKeyList.addAtNextPosition(TMacroKeyObject{item});
        OnRecordKeyboardMacroKeyEx(HOOK_ITEM_KEY, item.nKeyValue, item.nKeyState,
                                   item.nKeyValueExtended, item.Time, FTotalMacroTime,
                                   item.MacroKeyString, item.MacroKeyStateString, FMacroKeyList);
    }
    *blocked = 1;
}

void TnxHook::MouseMacroHookCallback(void* context, int, int message, const void* data,
                                     std::uint8_t*) {
    hookOf(context).mouseMacro(message, *static_cast<const MSLLHOOKSTRUCT*>(data));
}

// Mouse events always reach the programs: this recorder never swallows.
void TnxHook::mouseMacro(int message, const MSLLHOOKSTRUCT& mouse) {
    // Injected events are skipped, so input generated by programs does not enter the macro. A full
    // list simply stops growing.
    if (!OnRecordMouseMacroKey || (mouse.flags & platform::LLMHF_INJECTED) != 0 ||
        FMouseMacroKeyList.count() >= kMaxRecordedItems) {
        return;
    }
    const auto event = decodeMouseButton(message, mouse);
    // Positions left of or above the primary screen keep their low 16 bits.
    const auto x = static_cast<Word>(mouse.x);
    const auto y = static_cast<Word>(mouse.y);
    const auto time = static_cast<TDateTime>(mouse.time);
    if (!FLastTimeMouseMacro) {
        FLastTimeMouseMacro = mouse.time;
    } else if (tickBefore(mouse.time, *FLastTimeMouseMacro)) {
        FLastTimeMouseMacro = mouse.time;
        return;
    } else {
        const std::uint32_t gap = tickGap(mouse.time, *FLastTimeMouseMacro);
        FLastTimeMouseMacro = mouse.time;
        // From the second accepted event on, each one adds a delay first, even of 0 ms, and the
        // delay carries the pointer position. Mouse moves are recorded in this way alone.
        TMOUSEMACROKEY item{HOOK_ITEM_DELAY,
                            0,
                            BUTTON_NONE,
                            x,
                            y,
                            static_cast<Word>(gap),
                            time,
                            QString::number(gap),
                            QStringLiteral("ms")};
        FMouseMacroKeyList.addAtNextPosition(TMOUSEMacroKeyObject{item});
        OnRecordMouseMacroKey(HOOK_ITEM_DELAY, BUTTON_NONE, 0, x, y, time, item.MacroKeyString,
                              item.MacroKeyStateString, FMouseMacroKeyList);
    }
    // Moves and double-click messages decode to no button and end with their delay item. A wheel
    // turn gives a single "Down" item, as no release follows it.
    if (event.button != BUTTON_NONE) {
        TMOUSEMACROKEY item{HOOK_ITEM_KEY,
                            static_cast<Word>(event.state),
                            event.button,
                            x,
                            y,
                            0,
                            time,
                            GetMouseButtonString(event.button),
                            keyStateText(event.state)};
        FMouseMacroKeyList.addAtNextPosition(TMOUSEMacroKeyObject{item});
        OnRecordMouseMacroKey(HOOK_ITEM_KEY, event.button, event.state, x, y, time,
                              item.MacroKeyString, item.MacroKeyStateString, FMouseMacroKeyList);
    }
}

} // namespace tzgm
