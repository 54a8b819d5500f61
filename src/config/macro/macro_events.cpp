/*
 * Builds macro events and edits the run of events stored in a macro record. An inserting edit
 * copies the valid events into a vector, splices the new ones in, lets FitEvents cut the run to
 * the macro's capacity, and writes it back through SetEvents and writeBack. Deleting takes the
 * same way without the fitting, while a delay's value is changed in place. Positions count from 0
 * and are checked against the valid count before the record is touched.
 */
#include "config/macro/macro_events.h"

#include <algorithm>
#include <cstring>

namespace tzgm::config {

namespace {

bool sameEvent(const TMACROEVENT& a, const TMACROEVENT& b) {
    return a.nEventType == b.nEventType && a.nEventState == b.nEventState &&
           a.nValue1 == b.nValue1 && a.nValue2 == b.nValue2;
}

// The four-iterator form of std::equal also compares lengths, so runs of different length are
// unequal and neither is read past its end.
bool sameEvents(const EventList& a, const EventList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameEvent);
}

// Key and mouse events press and release something; the thing is its type and its values
// (a key's code and extended flag, a button's number).
bool pressesOrReleases(const TMACROEVENT& event) {
    return event.nEventType == MACRO_EVENT_KEY || event.nEventType == MACRO_EVENT_MOUSE;
}
// Leaves nEventState out, so that a press matches the release of the same key or button.
bool sameTarget(const TMACROEVENT& a, const TMACROEVENT& b) {
    return a.nEventType == b.nEventType && a.nValue1 == b.nValue1 && a.nValue2 == b.nValue2;
}
bool isPress(const TMACROEVENT& event) {
    return pressesOrReleases(event) && event.nEventState == 1;
}
bool isRelease(const TMACROEVENT& event) {
    return pressesOrReleases(event) && event.nEventState == 0;
}

// The presses still held after the first `count` events, in the order they were pressed.
EventList heldAfter(const EventList& events, std::size_t count) {
    // A repeated press of something already held adds nothing, and a release without a press is
    // ignored. Down A, down B, up A leaves only B. count must not exceed events.size().
    EventList held;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& event = events[i];
        const auto found = std::find_if(held.begin(), held.end(),
                                        [&](const TMACROEVENT& h) { return sameTarget(h, event); });
        if (isPress(event) && found == held.end()) {
            held.push_back(event);
        } else if (isRelease(event) && found != held.end()) {
            held.erase(found);
        }
    }
    return held;
}

void writeBack(TMACROKEYINFO& macro, const TMACROKEYINFO& changed, bool& result) {
    // Compared before the assignment, since afterwards the two would be equal. The whole record
    // counts, so a change of nAutoAddDelay alone is a change too.
    result = std::memcmp(&macro, &changed, sizeof macro) != 0;
    macro = changed;
}

} // namespace

TMACROEVENT keyEvent(int state, int vk, int extended) {
    return TMACROEVENT{MACRO_EVENT_KEY, static_cast<Word>(state), static_cast<Byte>(vk),
                       static_cast<Byte>(extended)};
}

TMACROEVENT mouseEvent(int state, int button) {
    return TMACROEVENT{MACRO_EVENT_MOUSE, static_cast<Word>(state), static_cast<Byte>(button), 0};
}

TMACROEVENT delayEvent(int milliseconds) {
    // Clamped first so that the value fits two bytes, low byte first: 300 ms is stored as 44 and
    // 1, as 44 + 256 x 1 = 300.
    const int ms = std::clamp(milliseconds, static_cast<int>(kDefaultDelayMs), kLongestDelayMs);
    return TMACROEVENT{MACRO_EVENT_DELAY, 0, static_cast<Byte>(ms & 0xFF),
                       static_cast<Byte>(ms >> 8)};
}

bool isDelayEvent(const TMACROEVENT& event) {
    return event.nEventType == MACRO_EVENT_DELAY;
}

Word GetEventValue(const TMACROEVENT& event) {
    return static_cast<Word>(event.nValue1 + 256 * event.nValue2);
}

int EventCount(const TMACROKEYINFO& macro) {
    return std::clamp(macro.MacroListCount, Integer{0}, Integer{kMacroEventCapacity});
}

EventList EventsOf(const TMACROKEYINFO& macro) {
    return EventList(macro.MacroList, macro.MacroList + EventCount(macro));
}

int EventCapacityForLoop(int loopCount) {
    // Any count other than 0 is a loop and costs one event of room.
    return loopCount != 0 ? kMacroEventCapacity - 1 : kMacroEventCapacity;
}

int EventCapacity(const TMACROKEYINFO& macro) {
    return EventCapacityForLoop(macro.nLoopCount);
}

EventList FitEvents(const EventList& events, bool releaseHeldAtEnd, int room) {
    const auto capacity = static_cast<std::size_t>(std::clamp(room, 0, kMacroEventCapacity));
    // Tries the longest cut first and shortens it by one event until the kept events and the
    // releases they need fit. With 61 events, A pressed first and released last, keeping 60 would
    // need 61 places; keeping 59 plus the release makes 60, provided nothing else is held. At kept
    // == 0 nothing is held and the function returns, so the unsigned counter cannot wrap.
    for (std::size_t kept = std::min(capacity, events.size());; --kept) {
        EventList releasesLater;
        EventList releasesAtEnd;
        std::vector<std::size_t> laterAt;
        const EventList held = heldAfter(events, kept);
        // Walks from the latest press back to the earliest, which gives the added releases their
        // order.
        for (auto h = held.rbegin(); h != held.rend(); ++h) {
            const auto release = std::find_if(
                events.begin() + static_cast<std::ptrdiff_t>(kept), events.end(),
                [&](const TMACROEVENT& e) { return isRelease(e) && sameTarget(e, *h); });
            if (release != events.end()) {
                // Positions are noted rather than events, so that sorting them brings back the
                // order of the run.
                laterAt.push_back(static_cast<std::size_t>(release - events.begin()));
            } else if (releaseHeldAtEnd) {
                auto up = *h;
                up.nEventState = 0;
                releasesAtEnd.push_back(up);
            }
        }
        // The releases that the run holds keep their order; the added ones follow, the key
        // pressed last released first.
        std::sort(laterAt.begin(), laterAt.end());
        for (auto at : laterAt) {
            releasesLater.push_back(events[at]);
        }
        if (kept + releasesLater.size() + releasesAtEnd.size() <= capacity || kept == 0) {
            EventList fitted(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(kept));
            fitted.insert(fitted.end(), releasesLater.begin(), releasesLater.end());
            fitted.insert(fitted.end(), releasesAtEnd.begin(), releasesAtEnd.end());
            return fitted;
        }
    }
}

// Cuts at 60 without regard to releases or a loop's smaller room; a run that may be too long goes
// through FitEvents first.
void SetEvents(TMACROKEYINFO& macro, const EventList& events) {
    const auto count = std::min(events.size(), static_cast<std::size_t>(kMacroEventCapacity));
    std::copy_n(events.begin(), count, macro.MacroList);
    macro.MacroListCount = static_cast<Integer>(count);
}

EventList Splice(const EventList& events, int n, const EventList& inserted, int capacity) {
    // The split is the number of events that stay in front: n = -1 gives 0, and an n past the end
    // appends.
    const auto split = static_cast<std::ptrdiff_t>(
        std::clamp<std::ptrdiff_t>(n + 1, 0, static_cast<std::ptrdiff_t>(events.size())));
    EventList joined(events.begin(), events.begin() + split);
    joined.insert(joined.end(), inserted.begin(), inserted.end());
    joined.insert(joined.end(), events.begin() + split, events.end());
    // With false, a press that has no release in the joined run stays without one.
    return FitEvents(joined, false, capacity);
}

bool InsertDelay(TMACROKEYINFO& macro, int n) {
    const EventList events = EventsOf(macro);
    const int count = static_cast<int>(events.size());
    if (n < 0 || n >= count) {
        return false;
    }
    if (n >= 1 && (isDelayEvent(events[static_cast<std::size_t>(n)]) ||
                   (n + 1 < count && isDelayEvent(events[static_cast<std::size_t>(n + 1)])))) {
        return false;
    }
    const EventList spliced =
        Splice(events, n, {delayEvent(kDefaultDelayMs)}, EventCapacity(macro));
    // In a full macro of 60, a delay put after event 59 becomes the 61st event and is cut off
    // again, so the run comes back unchanged. Returning here also leaves nAutoAddDelay as it was.
    if (sameEvents(spliced, events)) {
        return false; // a full macro whose last event cannot give way
    }
    TMACROKEYINFO changed = macro;
    changed.nAutoAddDelay = 1;
    SetEvents(changed, spliced);
    bool result = false;
    writeBack(macro, changed, result);
    return result;
}

bool DeleteEvent(TMACROKEYINFO& macro, int n) {
    EventList events = EventsOf(macro);
    if (n < 0 || n >= static_cast<int>(events.size())) {
        return false;
    }
    events.erase(events.begin() + n);
    SetEvents(macro, events);
    return true;
}

bool SetDelayValue(TMACROKEYINFO& macro, int n, int value) {
    // Out-of-range values are refused here, not clamped as in delayEvent, and 0 to 9 ms are
    // accepted.
    if (n < 0 || n >= EventCount(macro) || value < 0 || value > kLongestDelayMs) {
        return false;
    }
    auto& event = macro.MacroList[n];
    if (!isDelayEvent(event)) {
        return false;
    }
    // Read before the two bytes are overwritten, as it is computed from them.
    const Word old = GetEventValue(event);
    event.nValue1 = static_cast<Byte>(value & 0xFF);
    event.nValue2 = static_cast<Byte>(value >> 8);
    return old != value;
}

// The id splits by division and remainder: 203 gives button 2, right, and action 3, so the result
// is down, a 10 ms delay, up.
EventList MouseMenuEvents(int menuId) {
    Byte button = 0;
    switch (menuId / 100) {
    case 1:
        button = MACRO_BUTTON_LEFT;
        break;
    case 2:
        button = MACRO_BUTTON_RIGHT;
        break;
    case 3:
        button = MACRO_BUTTON_MIDDLE;
        break;
    default:
        return {};
    }
    switch (menuId % 100) {
    case 1:
        return {mouseEvent(1, button)};
    case 2:
        return {mouseEvent(0, button)};
    case 3:
        return {mouseEvent(1, button), delayEvent(kDefaultDelayMs), mouseEvent(0, button)};
    default:
        return {};
    }
}

bool InsertMouseEvent(TMACROKEYINFO& macro, int n, int menuId) {
    const EventList inserted = MouseMenuEvents(menuId);
    const EventList events = EventsOf(macro);
    if (inserted.empty() || n < -1 || n >= static_cast<int>(events.size())) {
        return false;
    }
    const EventList spliced = Splice(events, n, inserted, EventCapacity(macro));
    if (sameEvents(spliced, events)) {
        return false;
    }
    TMACROKEYINFO changed = macro;
    // Of the menu's entries only the click has more than one event, so the size tells whether a
    // delay came in.
    if (inserted.size() > 1) {
        changed.nAutoAddDelay = 1;
    }
    SetEvents(changed, spliced);
    bool result = false;
    writeBack(macro, changed, result);
    return result;
}

} // namespace tzgm::config
