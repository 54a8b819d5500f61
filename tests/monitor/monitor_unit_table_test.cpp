// The monitor-unit table byte for byte, and the reading of the driver's return data.
#include "monitor/monitor_unit_table.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>
#include <memory>

using namespace tzgm;

namespace {

// Zeroing the group first gives every byte the fill routine skips a known value, so the result can
// be compared whole with a table that starts as zeros. The structure is about 154 KB, so it is
// kept on the heap, and the returned array is a copy that outlives it.
QByteArray Filled() {
    auto group = std::make_unique<MONITOR_UNIT_GROUP>();
    std::memset(group.get(), 0, sizeof *group);
    FillMonitorUnits(*group);
    return QByteArray(reinterpret_cast<const char*>(group.get()), sizeof *group);
}

// Plain char may be signed, so a stored 0xBE could read back as a negative number. Going through
// unsigned char keeps the result in 0 to 255, which Word16 needs before it joins two bytes.
int Byte8(const QByteArray& table, int offset) {
    return static_cast<unsigned char>(table[offset]);
}
// The low byte comes first, and the shift binds tighter than the OR. Bytes 0xBE and 0x11 give 0xBE
// | 0x1100 = 0x11BE, which is 4542.
int Word16(const QByteArray& table, int offset) {
    return Byte8(table, offset) | Byte8(table, offset + 1) << 8;
}

// The table written out from the unit descriptions, independently of the fill routine.
QByteArray Expected() {
    // The size is a 3-byte header plus 150 units of 1027 bytes: 3 + 154050 = 154053. Only the
    // first 12 units are filled in below, the rest stay zero.
    QByteArray table(154053, '\0');
    table[0] = char(0x5A);
    table[1] = char(0xA5);
    table[2] = 12;
    for (int k = 0; k < 12; ++k) {
        const int base = 3 + 1027 * k;
        table[base + 0] = 8;
        table[base + 1] = k == 11 ? 0 : 1;
        table[base + 2] = 1;
        table[base + 3] = 1;
        table[base + 4] = k == 11 ? 1 : 0;
        table[base + 257] = char(k <= 8 ? k + 1 : k == 9 ? 32 : k == 10 ? 33 : 0);
        table[base + 258] = k == 11 ? 0 : 3;
        table[base + 767] = k <= 8 ? 1 : 0;
        table[base + 1024] = 1;
        // The ids run in sequence only for units 0 to 8, 4533 to 4541. Units 9, 10 and 11 take
        // 4553, 4554 and 4542, so the id can't be computed from the index alone.
        const int id = k <= 8 ? 4533 + k : k == 9 ? 4553 : k == 10 ? 4554 : 4542;
        table[base + 1025] = char(id & 0xFF);
        table[base + 1026] = char(id >> 8);
    }
    return table;
}

TEST(FillMonitorUnits, BuildsTheTableByteForByte) {
    const QByteArray table = Filled();
    ASSERT_EQ(table.size(), 154053);
    EXPECT_EQ(table, Expected());
    EXPECT_EQ(Byte8(table, 2), 12);
    EXPECT_EQ(Word16(table, 12325), 4542); // unit 11 starts at 11300
    EXPECT_EQ(Word16(table, 10271), 4553); // unit 9's EventID
    // 12327 is 3 + 1027 * 12, the first byte after unit 11, so the loop covers units 12 to 149.
    // ASSERT stops at the first wrong byte instead of printing a failure for each one.
    for (int offset = 12327; offset < table.size(); ++offset) {
        ASSERT_EQ(table[offset], 0) << "offset " << offset;
    }
}

TEST(FillMonitorUnits, WritesOnlyItsOwnBytesAndTheSameEveryTime) {
    auto group = std::make_unique<MONITOR_UNIT_GROUP>();
    // A non-zero pattern separates bytes the routine sets to 0 from bytes it never touches, which
    // a zeroed group can't show.
    std::memset(group.get(), 0xEE, sizeof *group);
    FillMonitorUnits(*group);
    const QByteArray first(reinterpret_cast<const char*>(group.get()), sizeof *group);
    // Unit 12 onwards and the untouched bytes of units 0 to 11 keep what they held.
    EXPECT_EQ(Byte8(first, 3 + 1027 * 12), 0xEE);
    EXPECT_EQ(Byte8(first, 3 + 300), 0xEE);
    EXPECT_EQ(Byte8(first, 3 + 200), 0); // bytes 2 to 256 are cleared
    FillMonitorUnits(*group);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(group.get()), sizeof *group), first);
}

struct ReturnCase {
    const char* name;
    int size;
    int count;
    std::vector<int> ids;
    std::vector<int> expected;
};

QByteArray ReturnData(const ReturnCase& c) {
    // The buffer is built with at least 3211 bytes, 1 count byte plus ten entries of 321, so that
    // ten ids can be written even when the case asks for less. The cut to the requested size comes
    // last. Entry 9 has its id at 3208 and 3209.
    QByteArray data(std::max(c.size, 3211), '\0');
    data[0] = char(c.count);
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
        const int at = 1 + 321 * static_cast<int>(i) + 318;
        data[at] = char(c.ids[i] & 0xFF);
        data[at + 1] = char(c.ids[i] >> 8);
        data[at + 2] = char(i % 2); // byte 320 plays no part
    }
    return data.left(c.size);
}

class Profile1Messages : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(Profile1Messages, FollowTheEntriesInOrder) {
    const ReturnCase& c = GetParam();
    const QByteArray data = ReturnData(c);
    EXPECT_EQ(Profile1MessagesOf(data.constData(), static_cast<Cardinal>(data.size())), c.expected);
}

// Any size other than 3211 gives an empty list, one byte less or more alike. Ids 4553 and 4554
// yield 21 and 22, while 4533 and 4542 yield nothing. A count of 12 still reads only the ten
// entries that fit, and a count of 1 ignores the second entry.
INSTANTIATE_TEST_SUITE_P(
    ReturnData, Profile1Messages,
    ::testing::Values(ReturnCase{"two_group_keys", 3211, 3, {4533, 4553, 4554}, {21, 22}},
                      ReturnCase{"short_buffer", 3210, 3, {4553, 4553, 4554}, {}},
                      ReturnCase{"long_buffer", 3212, 1, {4553}, {}},
                      ReturnCase{"no_entries", 3211, 0, {4553}, {}},
                      ReturnCase{"other_ids", 3211, 2, {4542, 4533}, {}},
                      ReturnCase{"count_past_the_record",
                                 3211,
                                 12,
                                 {4553, 4553, 4553, 4553, 4553, 4553, 4553, 4553, 4553, 4554},
                                 {21, 21, 21, 21, 21, 21, 21, 21, 21, 22}},
                      ReturnCase{"count_below_entries", 3211, 1, {4554, 4553}, {22}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Profile1Messages, NoBufferGivesNothing) {
    // The size passed is the one that is accepted for a real buffer, so the empty result has to
    // come from the null pointer.
    EXPECT_TRUE(Profile1MessagesOf(nullptr, 3211).empty());
}

} // namespace
