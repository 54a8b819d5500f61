/*
 * Plays timed key events through the keyboard hook and checks the macro that comes out, along with
 * the rows placed while the keys arrive. The fixture's record method joins the pieces: the hook
 * hands each item to the live rows and, on stopping, the whole item list to the conversion. The
 * plain tests call row placement, conversion and merging directly with items and macros made by
 * hand. Two concerns run through them: the limit of sixty events, and that a pressed key is also
 * released.
 */
#include "config/macro/macro_recording.h"

#include "macro_test_support.h"
#include "support/nx_hook_fixture.h"

#include <gtest/gtest.h>

namespace tzgm::test {
namespace {

using namespace config;

struct Key {
    std::uint32_t vk;
    bool pressed;
    std::uint32_t time;
    bool extended = false;
};

// Records through the hook as the macro manager does: live rows placed while the keys come,
// the conversion when the recording stops.
class MacroRecordingTest : public NxHookFixture {
protected:
    // The handlers fill locals and members by reference, so the result is complete only once
    // StopRecordKeyboardMacroKey has returned. The rows are restarted here because one test may
    // record several times with the same fixture.
    TMACROKEYINFO record(const std::vector<Key>& keys, bool addDelay,
                         RecordMode mode = RECORD_WHOLE, int startRow = 0) {
        TMACROKEYINFO converted{};
        rows.Start(mode, startRow);
        liveRows.clear();
        hook.OnRecordKeyboardMacroKey = [&](int type, int key, int state, int extended, TDateTime,
                                            const QString&, const QString&, const TMacroKeyList&) {
            // The last argument is the present number of rows. It gives the place to append a row
            // and is what the limit of sixty is measured against.
            const int row = rows.PlaceItem(type, key, state, extended, addDelay,
                                           static_cast<int>(liveRows.size()));
            if (row >= 0) {
                liveRows.insert(liveRows.begin() + row, type == 0 ? -1 : key * (state ? 1 : -1));
            }
        };
        hook.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& items) {
            itemCount = items.count();
            converted = ConvertRecording(items, base, addDelay, 0);
        };
        hook.RecordKeyboardMacroKey();
        for (const auto& k : keys) {
            EXPECT_EQ(library().key(k.vk, k.pressed, k.time, k.extended),
                      std::optional<bool>(true));
        }
        hook.StopRecordKeyboardMacroKey();
        rows.Stop();
        return converted;
    }

    // Add Delay is off in the base, so a 1 in the converted macro must come from record's addDelay
    // argument.
    TMACROKEYINFO base = macroOf({}, 0);
    LiveRecordRows rows;
    std::vector<int> liveRows; // -1 a delay row, +vk a down row, -vk an up row
    int itemCount = 0;
};

TEST_F(MacroRecordingTest, KeyDownGapKeyUpWithAndWithoutAddDelay) {
    const std::vector<Key> keys{{65, true, 1000}, {65, false, 1300}};
    auto on = record(keys, true);
    // The gap is 300 ms, or 0x012C, stored low byte first: 0x2C in nValue1 and 0x01 in nValue2.
    EXPECT_EQ(EventsOf(on), (EventList{{4, 1, 65, 0}, {6, 0, 0x2C, 0x01}, {4, 0, 65, 0}}));
    EXPECT_EQ(on.nAutoAddDelay, 1);
    EXPECT_EQ(liveRows, (std::vector<int>{65, -1, -65}));

    auto off = record(keys, false);
    EXPECT_EQ(EventsOf(off), (EventList{kDownA, kUpA}));
    EXPECT_EQ(off.nAutoAddDelay, 0);
    EXPECT_EQ(liveRows, (std::vector<int>{65, -65}));
}

TEST_F(MacroRecordingTest, AHeldKeyIsOnePressWhileItsGapsStayDelays) {
    const std::vector<Key> keys{
        {65, true, 1000}, {65, true, 1030}, {65, true, 1060}, {65, false, 1100}};
    auto off = record(keys, false);
    EXPECT_EQ(EventsOf(off), (EventList{kDownA, kUpA}));
    EXPECT_EQ(liveRows, (std::vector<int>{65, -65}));

    auto on = record(keys, true);
    // The repeats at 1030 and 1060 add no press, but the gaps around them stay: 30, 30 and 40 ms
    // between one down and one up.
    EXPECT_EQ(EventsOf(on), (EventList{kDownA, delayOf(30), delayOf(30), delayOf(40), kUpA}));
    EXPECT_EQ(liveRows, (std::vector<int>{65, -1, -1, -1, -65}));
}

TEST_F(MacroRecordingTest, InterleavedKeysKeepTheirOrder) {
    auto off =
        record({{65, true, 1000}, {66, true, 1100}, {65, false, 1200}, {66, false, 1300}}, false);
    EXPECT_EQ(EventsOf(off), (EventList{kDownA, kDownB, kUpA, kUpB}));
}

// Enter and keypad Enter, or an arrow or page key of the navigation block and of the keypad,
// share their code and differ by the extended flag: each is a key of its own, so a press of one
// while the other is held is a press, not a repeat.
TEST_F(MacroRecordingTest, KeysThatShareACodeAreHeldApartByTheExtendedFlag) {
    for (const std::uint32_t vk : {13u, 33u, 34u, 37u, 38u, 39u, 40u}) {
        const auto code = static_cast<Byte>(vk);
        // If held keys were tracked by code alone, the second press would pass for a repeat and
        // get neither an event nor a row.
        auto macro = record({{vk, true, 1000, false},
                             {vk, true, 1005, true},
                             {vk, false, 1010, true},
                             {vk, false, 1015, false}},
                            false);
        EXPECT_EQ(EventsOf(macro),
                  (EventList{{4, 1, code, 0}, {4, 1, code, 1}, {4, 0, code, 1}, {4, 0, code, 0}}))
            << vk;
        const int v = static_cast<int>(vk);
        EXPECT_EQ(liveRows, (std::vector<int>{v, v, -v, -v})) << vk;
    }
}

TEST_F(MacroRecordingTest, SeventyItemsEndWithTheLateReleaseWithinSixty) {
    // 5 ms apart: no delay items, so every key event is an item.
    std::vector<Key> keys{{65, true, 1000}};
    std::uint32_t time = 1000;
    // One press of A, 34 pairs and the release of A make 1 + 68 + 1 = 70 items.
    for (int i = 0; i < 34; ++i) {
        const auto vk = static_cast<std::uint32_t>(48 + i % 10);
        keys.push_back({vk, true, time += 5});
        keys.push_back({vk, false, time += 5});
    }
    keys.push_back({65, false, time += 5});
    auto macro = record(keys, true);
    EXPECT_EQ(itemCount, 70);
    ASSERT_LE(EventCount(macro), 60);
    // A plain cut at sixty would drop the release, which is the seventieth item, and leave A
    // pressed. The conversion has to keep room for it at the end.
    EXPECT_EQ(macro.MacroList[EventCount(macro) - 1], kUpA);
    EXPECT_EQ(liveRows.size(), 60u); // live rows stop at 60
}

TEST(ConvertRecording, ALoopingRecordingLeavesRoomForTheLoop) {
    TMacroKeyList items;
    for (int i = 0; i < 40; ++i) {
        for (Word state : {Word{1}, Word{0}}) {
            items.addAtNextPosition(
                {{HOOK_ITEM_KEY, state, static_cast<Word>(65 + i % 20), 0, 0, {}, {}}});
        }
    }
    // The 80 items are over the limit in any case. The loop takes the room of one event, which
    // leaves 59, an odd number that would end in half a pair.
    const auto macro = ConvertRecording(items, macroOf({}), false, 3);
    EXPECT_EQ(EventCount(macro), 58); // 29 whole presses; the 30th has no room for its release
    EXPECT_EQ(macro.nLoopCount, 3);
    EXPECT_EQ(EventCount(ConvertRecording(items, macroOf({}), false, 0)), 60);
}

TEST_F(MacroRecordingTest, AKeyHeldWhenTheRecordingStopsIsReleasedAtTheEnd) {
    auto macro = record({{65, true, 1000}, {66, true, 1100}, {66, false, 1200}}, false);
    // No release of A was recorded; the conversion adds it after the last event.
    EXPECT_EQ(EventsOf(macro), (EventList{kDownA, kDownB, kUpB, kUpA}));
}

TEST_F(MacroRecordingTest, EveryStartForgetsTheKeysHeldInTheLastRecording) {
    record({{65, true, 1000}}, false); // stopped with A still down
    EXPECT_TRUE(rows.KeyDown(65));
    // If A still counted as held here, this press would be a repeat without a row, and 65 would be
    // missing from the live rows.
    record({{65, true, 5000}, {65, false, 5100}}, false);
    EXPECT_EQ(liveRows, (std::vector<int>{65, -65}));
}

TEST(LiveRecordRows, RowsByMode) {
    LiveRecordRows rows;
    // RECORD_BEFORE puts the first item at the start row itself and the next one below it.
    // RECORD_AFTER begins one row lower, at 4 for start row 3.
    rows.Start(RECORD_BEFORE, 3);
    EXPECT_EQ(rows.PlaceItem(1, 65, 1, 0, true, 10), 3);
    EXPECT_EQ(rows.PlaceItem(0, 40, 0, 0, true, 11), 4);
    EXPECT_EQ(rows.PlaceItem(0, 40, 0, 0, false, 12), -1);
    EXPECT_EQ(rows.PlaceItem(1, 65, 1, 0, true, 12), -1); // a repeat
    EXPECT_EQ(rows.PlaceItem(1, 300, 1, 0, true, 12), -1);
    EXPECT_EQ(rows.PlaceItem(1, 66, 2, 0, true, 12), -1);
    EXPECT_EQ(rows.PlaceItem(1, 65, 0, 0, true, 60), -1); // a full list
    rows.Start(RECORD_AFTER, 3);
    EXPECT_EQ(rows.PlaceItem(1, 65, 1, 0, true, 10), 4);
    EXPECT_EQ(rows.PlaceItem(1, 65, 0, 0, true, 11), 5);
    EXPECT_EQ(rows.StartRow(), 3);
    rows.Start(RECORD_WHOLE, 7);
    EXPECT_EQ(rows.PlaceItem(1, 65, 1, 0, true, 0), 0);
    EXPECT_EQ(rows.StartRow(), 3); // the start row of the last before/after recording
}

TEST(MergeRecordedEvents, BeforeAndAfterARow) {
    const EventList cur{{4, 1, 1, 0}, {4, 1, 2, 0}, {4, 1, 3, 0}, {4, 1, 4, 0}, {4, 1, 5, 0}};
    const EventList rec{{4, 1, 90, 0}, {4, 1, 91, 0}, {4, 1, 92, 0}};
    auto recorded = macroOf(rec, 1);
    recorded.nLoopCount = 9;
    struct Case {
        RecordMode mode;
        int p;
        std::vector<int> order; // positions in cur, 90.. for the recording
    };
    // Before p inserts at index p and after p at p + 1. So p = 5 is still valid for RECORD_BEFORE
    // with five events, and it appends.
    const std::vector<Case> cases{
        {RECORD_BEFORE, 0, {90, 91, 92, 1, 2, 3, 4, 5}},
        {RECORD_AFTER, 4, {1, 2, 3, 4, 5, 90, 91, 92}},
        {RECORD_AFTER, 2, {1, 2, 3, 90, 91, 92, 4, 5}},
        {RECORD_BEFORE, 5, {1, 2, 3, 4, 5, 90, 91, 92}},
    };
    for (const auto& c : cases) {
        auto macro = macroOf(cur, 0);
        macro.nLoopCount = 2;
        ASSERT_TRUE(MergeRecordedEvents(macro, recorded, c.mode, c.p));
        EventList expected;
        for (int v : c.order) {
            expected.push_back({4, 1, static_cast<Byte>(v), 0});
        }
        EXPECT_EQ(EventsOf(macro), expected) << c.mode << " " << c.p;
        EXPECT_EQ(macro.nLoopCount, 2);
        EXPECT_EQ(macro.nAutoAddDelay, 0);
    }
}

TEST(MergeRecordedEvents, RefusesWhatCannotMergeAndReplacesAWholeMacro) {
    auto macro = macroOf({kDownA, kUpA}, 0);
    const auto before = macro;
    EXPECT_FALSE(MergeRecordedEvents(macro, macroOf({}), RECORD_AFTER, 0));
    // After position 2 would insert at index 3, beyond the end of a macro with two events.
    EXPECT_FALSE(MergeRecordedEvents(macro, macroOf({kDownB}), RECORD_AFTER, 2));
    EXPECT_FALSE(MergeRecordedEvents(macro, macroOf({kDownB}), RECORD_BEFORE, -1));
    EXPECT_EQ(std::memcmp(&macro, &before, sizeof macro), 0);

    auto recorded = macroOf({kDownB, kUpB}, 1);
    recorded.nLoopCount = 4;
    EXPECT_TRUE(MergeRecordedEvents(macro, recorded, RECORD_WHOLE, -1));
    EXPECT_EQ(EventsOf(macro), (EventList{kDownB, kUpB}));
    EXPECT_EQ(macro.nLoopCount, 4);
}

TEST(MergeRecordedEvents, AMergePastSixtyKeepsTheRecordedReleases) {
    auto macro = macroOf(keyPairs(29)); // 58 events
    auto recorded = macroOf({kDownA, delayOf(20), kUpA});
    // 58 events and 3 recorded ones make 61. The delay gives way, not the release, so A is not
    // left pressed.
    ASSERT_TRUE(MergeRecordedEvents(macro, recorded, RECORD_AFTER, 57));
    ASSERT_EQ(EventCount(macro), 60);
    EXPECT_EQ(macro.MacroList[58], kDownA);
    EXPECT_EQ(macro.MacroList[59], kUpA);
}

} // namespace
} // namespace tzgm::test
