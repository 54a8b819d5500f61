#pragma once
// The events of one macro and the edits the macro manager makes on them. Every edit takes the
// macro's record, works on a copy and returns whether it changed anything, so the screens only
// decide which event an edit applies to.
#include "core/records/profile_records.h"

#include <optional>
#include <vector>

namespace tzgm::config {

using EventList = std::vector<TMACROEVENT>;

inline constexpr Word kDefaultDelayMs = 10;
inline constexpr int kLongestDelayMs = 65535;

// Mouse buttons as a mouse event's nValue1 names them.
enum MacroMouseButton : Byte {
    MACRO_BUTTON_LEFT = 1,
    MACRO_BUTTON_RIGHT = 2,
    MACRO_BUTTON_MIDDLE = 4
};

TMACROEVENT keyEvent(int state, int vk, int extended);
TMACROEVENT mouseEvent(int state, int button);
TMACROEVENT delayEvent(int milliseconds); // below 10 ms counts as 10, above 65535 as 65535

bool isDelayEvent(const TMACROEVENT& event);
// nValue1 + 256 x nValue2: the milliseconds of a delay.
Word GetEventValue(const TMACROEVENT& event);

// The number of valid events. A stored count outside 0..60 (a damaged profile) counts as what
// the record can hold, so no reader indexes past the events.
int EventCount(const TMACROKEYINFO& macro);
EventList EventsOf(const TMACROKEYINFO& macro);

// The events a macro may hold: 60, or 59 while it loops, as the mouse stores the loop as one
// more event of the same 60 (a looping macro of 60 events cannot be written to the mouse).
int EventCapacity(const TMACROKEYINFO& macro);
int EventCapacityForLoop(int loopCount);

// Fits a run of events into a macro of at most `capacity` (60 unless it loops). The run is cut
// after its 60th event, but a key or mouse button pressed inside the cut and released after it
// keeps its release: the latest events before the cut make room for it, so the mouse never holds a
// key down because the macro lost the release. With releaseHeldAtEnd, keys still held when the run
// ends get a release too (a recording stopped while a key was down).
EventList FitEvents(const EventList& events, bool releaseHeldAtEnd = false,
                    int capacity = kMacroEventCapacity);

// Writes events into the record: count := their number (at most 60), events past it keep what
// the record held.
void SetEvents(TMACROKEYINFO& macro, const EventList& events);

// The events after event n (n may be -1: before all), fitted as FitEvents does.
EventList Splice(const EventList& events, int n, const EventList& inserted,
                 int capacity = kMacroEventCapacity);

// The edits. n is an event position; each returns false and leaves the record as it was when
// the edit does not apply.
// A 10 ms delay after event n: always after event 0, and after a later event only when neither
// it nor the next event is a delay. Turns Add Delay on (nAutoAddDelay := 1).
bool InsertDelay(TMACROKEYINFO& macro, int n);
// Removes event n; n must name an event.
bool DeleteEvent(TMACROKEYINFO& macro, int n);
// The milliseconds of delay event n; n must name an event.
bool SetDelayValue(TMACROKEYINFO& macro, int n, int value);

// The mouse-event menu: id = button x 100 + action; button 1 left, 2 right, 3 middle; action
// 1 down, 2 up, 3 click (down, 10 ms, up). Empty for an id the menu does not have.
EventList MouseMenuEvents(int menuId);
// Inserts the menu's events after event n (n may be -1: at the front). A click, which holds a
// delay, turns Add Delay on.
bool InsertMouseEvent(TMACROKEYINFO& macro, int n, int menuId);

} // namespace tzgm::config
