#pragma once
// The monitor's own content of the monitor-unit table and its reading of the driver's return
// data. Both are pure: the form fills its table and walks each delivered buffer through them.
#include "core/records/monitor_units.h"

#include <vector>

namespace tzgm {

// Event ids of the units whose firing makes the monitor send its group again.
inline constexpr Word kEventGroupKey1 = 4553;
inline constexpr Word kEventGroupKey2 = 4554;

// WParam values of TM_PROFILE1 for those two events.
inline constexpr int kProfile1ForGroupKey1 = 21;
inline constexpr int kProfile1ForGroupKey2 = 22;

// Writes the guard word, the unit count 12 and units 0 to 11; no other byte is touched, so a
// zeroed table stays zero from unit 12 on. The result is the same every time.
void FillMonitorUnits(MONITOR_UNIT_GROUP& AGroup);

// The TM_PROFILE1 WParams one delivered buffer asks for, in entry order. A buffer that is not
// exactly one MONITOR_RETURN_DATA gives none; at most the ten entries of the record are read,
// whatever its count says.
std::vector<int> Profile1MessagesOf(const void* Buffer, Cardinal BufferSize);

} // namespace tzgm
