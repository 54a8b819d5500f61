/*
 * Places captured key and delay items in live rows while a recording runs, then turns the finished
 * list into macro events and merges them into the macro being edited. LiveRecordRows carries row
 * counters and held keys from call to call, so Start has to come before the first PlaceItem.
 * ConvertRecording builds a whole macro through ConvertedEvents, and MergeRecordedEvents takes
 * such a macro as its input. The live rows and the conversion each filter repeats with a held-key
 * table of their own.
 */
#include "config/macro/macro_recording.h"

#include <algorithm>

namespace tzgm::config {

void LiveRecordRows::Start(RecordMode mode, int startRow) {
    RecordModeValue = mode;
    NewRecordRow = 0;
    BeforeRecordRow = AfterRecordRow = 0;
    if (mode != RECORD_WHOLE) {
        BeforeRecordRow = AfterRecordRow = RecordStartRow = startRow;
    }
    MacroKeyDownState.fill({});
}

int LiveRecordRows::PlaceItem(int macroType, int key, int state, int extended, bool addDelay,
                              int rowCount) {
    // Tested before the held keys change, so an item refused for lack of room leaves the key state
    // as it was.
    if (rowCount >= kMacroEventCapacity) {
        return -1;
    }
    if (macroType == HOOK_ITEM_KEY) {
        if (key < 0 || key > 255 || (state != 0 && state != 1)) {
            return -1;
        }
        auto& down = MacroKeyDownState[static_cast<std::size_t>(key)][extended != 0 ? 1 : 0];
        if (state == 1 && down == 1) {
            return -1;
        }
        down = static_cast<Byte>(state);
    } else if (macroType == HOOK_ITEM_DELAY) {
        if (!addDelay) {
            return -1;
        }
    } else {
        return -1;
    }
    // With start row 4, RECORD_BEFORE hands out 4, 5, 6 and RECORD_AFTER, which steps first, 5, 6,
    // 7.
    switch (RecordModeValue) {
    case RECORD_BEFORE:
        return BeforeRecordRow++;
    case RECORD_AFTER:
        return ++AfterRecordRow;
    case RECORD_WHOLE:
    default:
        return NewRecordRow++;
    }
}

void LiveRecordRows::Stop() {
    NewRecordRow = BeforeRecordRow = AfterRecordRow = 0;
}

EventList ConvertedEvents(const TMacroKeyList& items, bool addDelay, int capacity) {
    EventList events;
    std::array<std::array<bool, 2>, 256> held{}; // by code, then extended flag
    std::optional<TMACROEVENT> lastKey;
    for (const auto& entry : items) {
        const TMACROKEYHOOK& item = entry.object.FMacroKey;
        if (item.nKeyType == HOOK_ITEM_DELAY) {
            if (addDelay) {
                events.push_back(delayEvent(item.nKeyValue));
            }
            continue;
        }
        // Code and extended flag index the held table below, so values beyond 255 and 1 must not
        // get past here.
        if (item.nKeyType != HOOK_ITEM_KEY || item.nKeyValue > 255 || item.nKeyState > 1 ||
            item.nKeyValueExtended > 1) {
            continue; // a key the macro cannot hold
        }
        const TMACROEVENT event = keyEvent(item.nKeyState, item.nKeyValue, item.nKeyValueExtended);
        // Catches a second release in a row, which the held test lets through. Delays leave
        // lastKey alone, so a press repeated after a delay is dropped as well.
        const bool repeat = lastKey && lastKey->nEventState == event.nEventState &&
                            lastKey->nValue1 == event.nValue1 && lastKey->nValue2 == event.nValue2;
        auto& down = held[event.nValue1][event.nValue2];
        if (repeat || (event.nEventState == 1 && down)) {
            continue;
        }
        down = event.nEventState == 1;
        events.push_back(event);
        lastKey = event;
    }
    return FitEvents(events, true, capacity);
}

TMACROKEYINFO ConvertRecording(const TMacroKeyList& items, const TMACROKEYINFO& current,
                               bool addDelay, int loopCount) {
    TMACROKEYINFO recorded = current;
    // The capacity below depends on the loop count, so that is set first. Without the clamp the
    // cast would turn 70000 into 4464.
    recorded.nLoopCount = static_cast<Word>(std::clamp(loopCount, 0, 65535));
    SetEvents(recorded,
              ConvertedEvents(items, addDelay, EventCapacityForLoop(recorded.nLoopCount)));
    recorded.nAutoAddDelay = addDelay ? 1 : 0;
    return recorded;
}

bool MergeRecordedEvents(TMACROKEYINFO& current, const TMACROKEYINFO& recorded, RecordMode mode,
                         int p) {
    if (mode == RECORD_WHOLE) {
        current = recorded;
        return true;
    }
    const EventList events = EventsOf(current);
    const EventList added = EventsOf(recorded);
    const int count = static_cast<int>(events.size());
    // The number of events that stay in front of the recording: for p = 2 it is 2 with
    // RECORD_BEFORE and 3 with RECORD_AFTER. An empty macro therefore accepts only RECORD_BEFORE
    // at p = 0.
    const int split = mode == RECORD_BEFORE ? p : p + 1;
    if (added.empty() || p < 0 || split > count ||
        (mode != RECORD_BEFORE && mode != RECORD_AFTER)) {
        return false;
    }
    SetEvents(current, Splice(events, split - 1, added, EventCapacity(current)));
    return true;
}

} // namespace tzgm::config
