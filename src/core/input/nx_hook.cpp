/*
 * Serves the two watch modes and brings posted record items to the main thread. An enabled
 * callback gets the component back through its context pointer, casts the event record and passes
 * it to a watch method, which raises the events and writes the block decision back through the
 * blocked byte. Posted items go another way: they are appended under a lock, the worker is
 * signalled, and a queued ProcessDataEvent call drains them. The constructor binds the hook
 * library, and the start and stop methods do nothing if that failed.
 */
#include "core/input/nx_hook.h"

#include "core/input/nx_hook_binding.h"
#include "core/input/nx_hook_events.h"

#include <QMetaObject>

#include <utility>

namespace tzgm {

TnxHook::TnxHook(QObject* owner)
    : QObject(owner), FDataEventWorker([this] {
          // Queued, never blocking: the main thread may be waiting for this thread to stop.
          // A call still queued when the component goes is dropped with it. Invoked by name
          // so that the call object is made and read inside Qt alone: the items themselves
          // cross threads through the queue's own lock.
          QMetaObject::invokeMethod(this, "ProcessDataEvent", Qt::QueuedConnection);
      }) {
    // True means this component holds a reference to the shared binding. The destructor tests it
    // too, so a component that failed to bind never gives back a reference it did not take.
    FDLLLoaded = LoadHookDLL(QString::fromLatin1(kHookLibraryFileName)) == 1;
}

TnxHook::~TnxHook() {
    // The worker goes first because its function uses this object.
    FDataEventWorker.stop();
    if (FDLLLoaded) {
        // Must come before the reference is returned: disabling needs a bound library, and if
        // another component keeps the library loaded, a callback left on would be called with a
        // destroyed context.
        DisableCallbacksOf(this);
        UnloadHookDLL();
    }
}

void TnxHook::StartHookKeyboard() {
    if (FDLLLoaded) {
        EnableKeyboardCallback(&TnxHook::KeyboardHookCallback, this);
    }
}

void TnxHook::StopHookKeyboard() {
    if (FDLLLoaded) {
        DisableKeyboardCallback();
    }
}

void TnxHook::StartHookMouse() {
    if (FDLLLoaded) {
        EnableMouseCallback(&TnxHook::MouseHookCallback, this);
    }
}

void TnxHook::StopHookMouse() {
    if (FDLLLoaded) {
        DisableMouseCallback();
    }
}

void TnxHook::AddKeyboardHookObject(const TKeyBoardHookDetailObject& object) {
    // The name is the key code in decimal, such as "65". The watch compares the details and not
    // the names, so duplicates are kept and the first match in order of adding wins.
    FKeyboardHookObjectList.add(QString::number(object.FKeyBoardHookDetail.KeyboardVKKey), object);
}

void TnxHook::RemoveAllKeyboardHookObject() {
    FKeyboardHookObjectList.clear();
}

void TnxHook::AddMouseHookObject(const TMouseHookDetailObject& object) {
    FMouseHookObjectList.add(QString::number(object.FMouseHookDetail.MouseButton), object);
}

void TnxHook::RemoveAllMouseHookObject() {
    FMouseHookObjectList.clear();
}

void TnxHook::KeyboardHookCallback(void* context, int code, int, const void* data,
                                   std::uint8_t* blocked) {
    // With another code the blocked byte stays as the library passed it.
    if (code != platform::HC_ACTION) {
        return;
    }
    static_cast<TnxHook*>(context)->keyboardWatch(*static_cast<const TKBDLLHOOKSTRUCT*>(data),
                                                  blocked);
}

void TnxHook::keyboardWatch(const TKBDLLHOOKSTRUCT& key, std::uint8_t* blocked) {
    const int state = keyEventState(key);
    const int extended = keyEventExtended(key);
    const int vk = static_cast<int>(key.vkCode);
    // One decision runs through both events: the incoming value, then what the all-key handler
    // makes of it, then what the registered-key handler makes of that.
    bool block = *blocked != 0;
    if (OnHookKeyboardAllKey) {
        OnHookKeyboardAllKey(vk, state, extended, block, key.scanCode);
    }
    if (OnHookKeyboardKey) {
        for (const auto& entry : FKeyboardHookObjectList) {
            const auto& detail = entry.object.FKeyBoardHookDetail;
            // Entries added after a -1 entry are never reached.
            if (detail.KeyboardVKKey == -1) {
                break;
            }
            // A 0 in either field means "not used", so an entry with both at 0 matches nothing.
            // The extended flag must agree as well: scan code 28 with KeyExtended 1 finds keypad
            // Enter but not the main Enter key.
            const bool byVK = detail.KeyboardVKKey != 0 && detail.KeyboardVKKey == vk;
            const bool byScan = detail.KeyboardSCANKey != 0 &&
                                static_cast<Cardinal>(detail.KeyboardSCANKey) == key.scanCode;
            if ((byVK || byScan) && detail.KeyExtended == extended) {
                // Set before the handler runs, so the handler sees the block and can still lift
                // it.
                if (detail.block == 1) {
                    block = true;
                }
                OnHookKeyboardKey(vk, state, extended, block, key.scanCode);
                break;
            }
        }
    }
    *blocked = block ? 1 : 0;
}

void TnxHook::MouseHookCallback(void* context, int, int message, const void* data,
                                std::uint8_t* blocked) {
    static_cast<TnxHook*>(context)->mouseWatch(message, *static_cast<const MSLLHOOKSTRUCT*>(data),
                                               blocked);
}

void TnxHook::mouseWatch(int message, const MSLLHOOKSTRUCT& mouse, std::uint8_t* blocked) {
    const bool injected = (mouse.flags & platform::LLMHF_INJECTED) != 0;
    // Moves end here and never reach the button handlers; a move that is reported is also let
    // through.
    if (message == platform::WM_MOUSEMOVE) {
        if (OnHookMouseMove && !injected) {
            OnHookMouseMove(mouse.x, mouse.y, static_cast<TDateTime>(mouse.time));
            *blocked = 0;
        }
        return;
    }
    if (injected) {
        return;
    }
    const auto event = decodeMouseButton(message, mouse);
    bool block = *blocked != 0;
    if (OnHookMouseAllButton) {
        OnHookMouseAllButton(event.button, event.state, event.exValue, block);
    }
    // WM_LBUTTONDOWN is 0x201, so member is 1 and its bit is 2. The range check keeps the shift
    // inside the 16 bits of the set.
    const int member = message - platform::WM_MOUSEMOVE;
    if (OnHookMouseButton && member >= MOUSEMOVE && member <= OTHERFUNCTION) {
        const auto bit = mouseStateBit(static_cast<TMouseButtonStates>(member));
        for (const auto& entry : FMouseHookObjectList) {
            const auto& detail = entry.object.FMouseHookDetail;
            if ((detail.MouseStateSet & bit) == 0 || detail.MouseButton != event.button) {
                continue;
            }
            // An entry that gives the button its own function raises no event, yet it still ends
            // the search, so a later entry for the same button is not considered.
            if (detail.ModifiedFunction != event.button) {
                OnHookMouseButton(event.button, event.state, block);
            }
            break;
        }
    }
    *blocked = block ? 1 : 0;
}

void TnxHook::PostRecordData(const TMACROKEYHOOK& item) {
    postRecordData(item);
}

void TnxHook::PostRecordData(const TMOUSEMACROKEY& item) {
    postRecordData(item);
}

void TnxHook::postRecordData(RecordDataEntry entry) {
    {
        std::lock_guard lock(FRecordDataLock);
        FRecordDataToProcessList.push_back(std::move(entry));
    }
    // Signalled only after the item is in the list; the other way round, the main thread could
    // drain the list too early and leave the item waiting for the next signal.
    FDataEventWorker.signalData();
}

void TnxHook::ProcessDataEvent() {
    std::vector<RecordDataEntry> entries;
    {
        // Taking the whole list at once lets the handlers run without the lock, so one of them may
        // post again without a deadlock. A call that finds the list empty does nothing.
        std::lock_guard lock(FRecordDataLock);
        entries.swap(FRecordDataToProcessList);
    }
    for (const auto& entry : entries) {
        if (const auto* key = std::get_if<TMACROKEYHOOK>(&entry)) {
            if (OnRecordKeyboardMacroKey) {
                // The list passed along is the recorder's own as it stands; the posted item is not
                // added to it.
                OnRecordKeyboardMacroKey(key->nKeyType, key->nKeyValue, key->nKeyState,
                                         key->nKeyValueExtended, key->Time, key->MacroKeyString,
                                         key->MacroKeyStateString, FMacroKeyList);
            }
        } else if (const auto* mouse = std::get_if<TMOUSEMACROKEY>(&entry)) {
            if (OnRecordMouseMacroKey) {
                OnRecordMouseMacroKey(mouse->nKeyType, mouse->MouseButton, mouse->nKeyState,
                                      mouse->X, mouse->Y, mouse->Time, mouse->MacroKeyString,
                                      mouse->MacroKeyStateString, FMouseMacroKeyList);
            }
        }
    }
}

} // namespace tzgm
