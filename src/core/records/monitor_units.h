#pragma once
// The monitor-unit table the monitor hands to the driver, and the return data of each
// completed read. Both are wire formats shared with the driver: packed, little-endian, every
// offset proved below.
#include "core/records/profile_records.h"

namespace tzgm {

inline constexpr int kMonitorUnitCapacity = 150;
inline constexpr int kMonitorReturnEntryCapacity = 10;

#pragma pack(push, 1)
struct MONITOR_UNIT {
    Byte Data[1025];
    Word EventID;
};

struct MONITOR_UNIT_GROUP {
    Word password;
    Byte UnitCount;
    MONITOR_UNIT MonitorUnit[kMonitorUnitCapacity];
};

struct MONITOR_RETURN_ENTRY {
    Byte Data[318];
    Word EventID;
    Byte Reserved;
};

struct MONITOR_RETURN_DATA {
    Byte EntryCount;
    MONITOR_RETURN_ENTRY Entries[kMonitorReturnEntryCapacity];
};
#pragma pack(pop)

static_assert(sizeof(MONITOR_UNIT) == 1027);
static_assert(offsetof(MONITOR_UNIT, EventID) == 1025);
static_assert(sizeof(MONITOR_UNIT_GROUP) == 154053);
static_assert(offsetof(MONITOR_UNIT_GROUP, UnitCount) == 2);
static_assert(offsetof(MONITOR_UNIT_GROUP, MonitorUnit) == 3);
static_assert(sizeof(MONITOR_RETURN_ENTRY) == 321);
static_assert(offsetof(MONITOR_RETURN_ENTRY, EventID) == 318);
static_assert(offsetof(MONITOR_RETURN_ENTRY, Reserved) == 320);
static_assert(sizeof(MONITOR_RETURN_DATA) == 3211);
static_assert(offsetof(MONITOR_RETURN_DATA, Entries) == 1);
static_assert(std::is_trivially_copyable_v<MONITOR_UNIT_GROUP> &&
              std::is_trivially_copyable_v<MONITOR_RETURN_DATA>);

inline constexpr std::size_t kMonitorUnitGroupSize = sizeof(MONITOR_UNIT_GROUP);
inline constexpr std::size_t kMonitorReturnDataSize = sizeof(MONITOR_RETURN_DATA);

} // namespace tzgm
