#pragma once
// Recording into a macro: where each captured item shows while the recording runs, the
// conversion of the captured items into macro events, and the merge of those events into the
// macro being edited (replacing it, or before or after one of its events).
#include "config/macro/macro_events.h"
#include "core/input/nx_hook_items.h"

#include <array>

namespace tzgm::config {

// 0 records the whole macro, 1 records before the start event, 2 after it.
enum RecordMode : int { RECORD_WHOLE = 0, RECORD_BEFORE = 1, RECORD_AFTER = 2 };

// The live rows of a recording: which row each captured item takes, or none.
class LiveRecordRows {
public:
    // Starts a recording. Clears the held keys of any earlier recording, so a key whose
    // release that recording never saw does not hide the first press of this one.
    void Start(RecordMode mode, int startRow);
    // The row position for the item, or -1 when it gets no row: a full list (60 rows), the
    // repeat of a held key, a delay while delays are not added, a key code beyond 255, or a
    // state that is neither up nor down. A key is its code and its extended flag: Enter and
    // keypad Enter, or an arrow of the navigation block and of the keypad, are held apart.
    int PlaceItem(int macroType, int key, int state, int extended, bool addDelay, int rowCount);
    void Stop();

    RecordMode Mode() const { return RecordModeValue; }
    int StartRow() const { return RecordStartRow; }
    bool KeyDown(int key, int extended = 0) const {
        return key >= 0 && key < 256 && MacroKeyDownState[key][extended != 0 ? 1 : 0] != 0;
    }

private:
    RecordMode RecordModeValue = RECORD_WHOLE;
    int NewRecordRow = 0;
    int BeforeRecordRow = 0;
    int AfterRecordRow = 0;
    int RecordStartRow = 0;
    std::array<std::array<Byte, 2>, 256> MacroKeyDownState{}; // by code, then extended flag
};

// The events of a recording: key items become key events, delay items delay events (at least
// 10 ms) when addDelay holds; the repeats of a held key (same code and extended flag) are dropped.
// The result holds at most `capacity` events and never ends with a key still down (FitEvents).
EventList ConvertedEvents(const TMacroKeyList& items, bool addDelay,
                          int capacity = kMacroEventCapacity);

// The recording as a macro: a copy of `current` holding the recorded events, with the loop
// count and delay flag the recording was made with.
TMACROKEYINFO ConvertRecording(const TMacroKeyList& items, const TMACROKEYINFO& current,
                               bool addDelay, int loopCount);

// Merges a converted recording into the macro. RECORD_WHOLE replaces its events, loop count
// and delay flag (name, index and use stay). RECORD_BEFORE puts the recorded events before
// event p (0..count), RECORD_AFTER after event p (0..count-1); the macro keeps its own loop
// count and delay flag, and a result beyond 60 events is fitted by FitEvents. False, with the
// macro unchanged, when a before/after merge has nothing to merge or p names no position.
bool MergeRecordedEvents(TMACROKEYINFO& current, const TMACROKEYINFO& recorded, RecordMode mode,
                         int p);

} // namespace tzgm::config
