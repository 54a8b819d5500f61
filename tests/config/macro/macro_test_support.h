#pragma once
// Macros for the macro tests, written as lists of {type, state, value1, value2}.
#include "config/macro/macro_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace tzgm {
inline bool operator==(const TMACROEVENT& a, const TMACROEVENT& b) {
    return a.nEventType == b.nEventType && a.nEventState == b.nEventState &&
           a.nValue1 == b.nValue1 && a.nValue2 == b.nValue2;
}
inline std::ostream& operator<<(std::ostream& out, const TMACROEVENT& e) {
    return out << '{' << e.nEventType << ',' << e.nEventState << ',' << int(e.nValue1) << ','
               << int(e.nValue2) << '}';
}
} // namespace tzgm

namespace tzgm::test {

using config::EventList;

inline TMACROKEYINFO macroOf(const EventList& events, Word autoDelay = 1) {
    TMACROKEYINFO macro;
    std::memset(&macro, 0, sizeof macro);
    config::SetEvents(macro, events);
    macro.nAutoAddDelay = autoDelay;
    return macro;
}

inline const TMACROEVENT kDownA{4, 1, 65, 0};
inline const TMACROEVENT kUpA{4, 0, 65, 0};
inline const TMACROEVENT kDownB{4, 1, 66, 0};
inline const TMACROEVENT kUpB{4, 0, 66, 0};
inline TMACROEVENT delayOf(int ms) {
    return config::delayEvent(ms);
}
// n events that press and release keys in pairs (codes 48.. by pair), none left down.
inline EventList keyPairs(int pairs) {
    EventList events;
    for (int i = 0; i < pairs; ++i) {
        events.push_back(config::keyEvent(1, 48 + i, 0));
        events.push_back(config::keyEvent(0, 48 + i, 0));
    }
    return events;
}

} // namespace tzgm::test
