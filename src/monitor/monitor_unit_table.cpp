/*
 * Fills the monitor-unit table with fixed content and turns a returned event buffer into message
 * numbers. The two functions meet in the event ids: units 9 and 10 are written with the group-key
 * ids that the reading side later looks for. Neither keeps state between calls.
 */
#include "monitor/monitor_unit_table.h"

#include "platform/devices/device_protocol.h"

#include <algorithm>
#include <cstring>

namespace tzgm {

namespace {

constexpr int kFilledUnits = 12;

struct UnitBytes {
    Byte byte1;
    Byte byte4;
    Byte byte257;
    Byte byte258;
    Byte byte767;
    Word eventId;
};

// Units 0 to 8 watch keys 1 to 9, units 9 and 10 the two group keys, unit 11 is the
// driver's catch-all.
constexpr UnitBytes UnitContent(int k) {
    if (k <= 8) {
        // Key and event id both follow the index: k = 0 gives key byte 1 and id 4533, k = 8 gives
        // 9 and 4541, just below the 4542 of unit 11.
        return {1, 0, static_cast<Byte>(k + 1), 3, 1, static_cast<Word>(4533 + k)};
    }
    if (k == 9) {
        return {1, 0, 32, 3, 0, kEventGroupKey1};
    }
    if (k == 10) {
        return {1, 0, 33, 3, 0, kEventGroupKey2};
    }
    return {0, 1, 0, 0, 0, 4542};
}

} // namespace

void FillMonitorUnits(MONITOR_UNIT_GROUP& AGroup) {
    AGroup.password = platform::kDeviceGuardWord;
    AGroup.UnitCount = kFilledUnits;
    for (int k = 0; k < kFilledUnits; ++k) {
        MONITOR_UNIT& unit = AGroup.MonitorUnit[k];
        const UnitBytes content = UnitContent(k);
        // Has to come before the writes to bytes 2, 3 and 4, which it would otherwise wipe.
        std::memset(unit.Data + 2, 0, 255); // bytes 2 to 256
        unit.Data[0] = 8;
        unit.Data[1] = content.byte1;
        unit.Data[2] = 1;
        unit.Data[3] = 1;
        unit.Data[4] = content.byte4;
        unit.Data[257] = content.byte257;
        unit.Data[258] = content.byte258;
        if (k == 11) {
            unit.Data[259] = 0;
        }
        unit.Data[767] = content.byte767;
        unit.Data[1024] = 1;
        unit.EventID = content.eventId;
    }
}

std::vector<int> Profile1MessagesOf(const void* Buffer, Cardinal BufferSize) {
    std::vector<int> messages;
    if (Buffer == nullptr || BufferSize != kMonitorReturnDataSize) {
        return messages;
    }
    MONITOR_RETURN_DATA data;
    // Copied into a local record because the incoming buffer need not be aligned for it.
    std::memcpy(&data, Buffer, sizeof data);
    const int count = std::min<int>(data.EntryCount, kMonitorReturnEntryCapacity);
    for (int i = 0; i < count; ++i) {
        // Other ids, such as 4533, add nothing, while a repeated group-key id adds its message
        // again.
        const Word id = data.Entries[i].EventID;
        if (id == kEventGroupKey1) {
            messages.push_back(kProfile1ForGroupKey1);
        } else if (id == kEventGroupKey2) {
            messages.push_back(kProfile1ForGroupKey2);
        }
    }
    return messages;
}

} // namespace tzgm
