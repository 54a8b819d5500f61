/*
 * Checks the functions that build macro events and edit the event array of a single macro record,
 * without a form. Most tests build a record with macroOf, call one edit and compare the result
 * through EventsOf. An edit reports by its bool result whether it changed the record. The shared
 * limits are 60 events in a record, one fewer when the macro loops, and no key left held because
 * its release was cut off.
 */
#include "config/macro/macro_events.h"

#include "macro_test_support.h"

#include <gtest/gtest.h>

namespace tzgm::test {
namespace {

using namespace config;

// The last two bytes hold the time: 300 is 0x012C, stored as 0x2C, 0x01. A time of 3 is raised to
// 10, and 70000 is capped at 65535, which is 0xFF, 0xFF.
TEST(MacroEvents, DelayEventsHoldTheirMillisecondsLowByteFirstAndAtLeastTen) {
    EXPECT_EQ(delayEvent(300), (TMACROEVENT{6, 0, 0x2C, 0x01}));
    EXPECT_EQ(delayEvent(3), (TMACROEVENT{6, 0, 10, 0}));
    EXPECT_EQ(delayEvent(70000), (TMACROEVENT{6, 0, 0xFF, 0xFF}));
    EXPECT_EQ(GetEventValue(delayEvent(300)), 300);
}

TEST(MacroEvents, ADamagedCountIsReadAsWhatTheRecordHolds) {
    auto macro = macroOf(keyPairs(2));
    for (auto [stored, counted] : {std::pair{4, 4}, {61, 60}, {100000, 60}, {-5, 0}}) {
        macro.MacroListCount = stored;
        EXPECT_EQ(EventCount(macro), counted) << stored;
        EXPECT_EQ(EventsOf(macro).size(), static_cast<std::size_t>(counted));
    }
    // The delete works from the clamped count: 1000 is read as 60, position 59 is then the last
    // event, and the stored count becomes 59.
    macro.MacroListCount = 1000;
    EXPECT_TRUE(DeleteEvent(macro, 59));
    EXPECT_EQ(macro.MacroListCount, 59);
}

TEST(FitEvents, KeepsTheReleaseOfAKeyPressedBeforeTheCut) {
    // A goes down first and comes up as event 70: the cut at 60 would leave it held.
    EventList run{kDownA};
    for (int i = 0; i < 34; ++i) {
        run.push_back(keyEvent(1, 48 + i % 10, 0));
        run.push_back(keyEvent(0, 48 + i % 10, 0));
    }
    run.push_back(kUpA);
    ASSERT_EQ(run.size(), 70u);
    const auto fitted = FitEvents(run);
    ASSERT_EQ(fitted.size(), 60u);
    EXPECT_EQ(fitted.back(), kUpA);
    // Pair i has its press at 1 + 2i and its release at 2 + 2i, so slot 58 is the release of pair
    // 28. The press of pair 29 would have taken slot 59, which A's release now holds.
    EXPECT_EQ(fitted[58], keyEvent(0, 48 + 28 % 10, 0)); // the press after it gave way
    // Nothing is held at the end.
    int held = 0;
    // Anything but a press counts as a release here, which works only because this run has no
    // delays.
    for (const auto& e : fitted) {
        held += e.nEventState == 1 ? 1 : -1;
    }
    EXPECT_EQ(held, 0);
}

TEST(FitEvents, ReleasesHeldKeysAtTheEndOnlyWhenAsked) {
    const EventList run{kDownA, delayOf(20), kDownB};
    EXPECT_EQ(FitEvents(run), run);
    // Releases are added in the reverse order of the presses: B went down last and comes up first.
    EXPECT_EQ(FitEvents(run, true), (EventList{kDownA, delayOf(20), kDownB, kUpB, kUpA}));
    // A full run makes room for the releases by dropping its latest events.
    EventList full = keyPairs(29);
    full.push_back(kDownA);
    full.push_back(kDownB);
    // The 58 paired events and two presses would need 62 slots with both releases. Dropping B's
    // press leaves 59 events and one release to add, which makes 60.
    const auto fitted = FitEvents(full, true);
    ASSERT_EQ(fitted.size(), 60u);
    EXPECT_EQ(fitted[58], kDownA);
    EXPECT_EQ(fitted[59], kUpA);
}

TEST(InsertDelay, FollowsTheRowRules) {
    struct Case {
        const char* name;
        EventList events;
        int n;
        bool changed;
        EventList expected;
    };
    const auto d = delayOf(10);
    const std::vector<Case> cases{
        {"after row 0, even before a delay",
         {kDownA, delayOf(50), kUpA},
         0,
         true,
         {kDownA, d, delayOf(50), kUpA}},
        {"after the last row", {kDownA, kUpA}, 1, true, {kDownA, kUpA, d}},
        {"next to a following delay", {kDownA, kUpA, delayOf(50)}, 1, false, {}},
        {"on a delay row", {kDownA, delayOf(50), kUpA}, 1, false, {}},
        {"at the count (one past the end)", {kDownA, kUpA}, 2, false, {}},
        {"without a row", {kDownA, kUpA}, -1, false, {}},
        {"into an empty macro", {}, 0, false, {}},
    };
    for (const auto& c : cases) {
        // The flag starts at 0 so that a successful insert can be seen turning it on.
        auto macro = macroOf(c.events, 0);
        const auto before = macro;
        EXPECT_EQ(InsertDelay(macro, c.n), c.changed) << c.name;
        if (c.changed) {
            EXPECT_EQ(EventsOf(macro), c.expected) << c.name;
            EXPECT_EQ(macro.nAutoAddDelay, 1) << c.name;
        } else {
            // A refused insert must leave every byte alone, including the flag and the slots past
            // the count.
            EXPECT_EQ(std::memcmp(&macro, &before, sizeof macro), 0) << c.name;
        }
    }
}

TEST(InsertDelay, AFullMacroDropsItsLastEventButNeverTheReleaseOfAHeldKey) {
    // 58 paired events, then A up and B down (B held to the end, as its maker left it).
    EventList events = keyPairs(29);
    events.push_back(kUpA);
    events.push_back(kDownB);
    auto macro = macroOf(events);
    ASSERT_EQ(EventCount(macro), 60);
    // The delay goes in after A up at row 58 and takes slot 59. B's press is pushed out, which is
    // allowed because no release of B follows it.
    EXPECT_TRUE(InsertDelay(macro, 58));
    EXPECT_EQ(EventCount(macro), 60);
    EXPECT_EQ(macro.MacroList[59], delayOf(10));
    EXPECT_FALSE(InsertDelay(macro, 59)); // next to... the delay itself
    auto pairs = macroOf(keyPairs(30));
    EXPECT_FALSE(InsertDelay(pairs, 59)); // nothing past the end
    // Between the last press and its release the delay has no room: the release stays.
    EXPECT_FALSE(InsertDelay(pairs, 58));
    EXPECT_EQ(EventsOf(pairs), keyPairs(30));
}

// A loop takes one of the 60 slots, so 59 events already fill this macro. The delay after row 57
// pushes out A's press, and the three events of the mouse click also leave the count at 59.
TEST(InsertDelay, ALoopingMacroKeepsRoomForItsLoop) {
    EventList events = keyPairs(29);
    events.push_back(kDownA); // 59 events
    auto macro = macroOf(events);
    macro.nLoopCount = 4;
    EXPECT_TRUE(InsertDelay(macro, 57));
    EXPECT_EQ(EventCount(macro), 59);
    EXPECT_EQ(macro.MacroList[58], delayOf(10));
    EXPECT_TRUE(InsertMouseEvent(macro, 1, 103));
    EXPECT_EQ(EventCount(macro), 59);
}

TEST(EventEdits, DeleteAndDelayValueRefuseAPositionAtOrAboveTheCount) {
    auto macro = macroOf({kDownA, delayOf(50), kUpA});
    EXPECT_FALSE(DeleteEvent(macro, 3));
    EXPECT_FALSE(SetDelayValue(macro, 3, 100));
    EXPECT_FALSE(SetDelayValue(macro, 0, 100)); // not a delay
    EXPECT_TRUE(SetDelayValue(macro, 1, 65535));
    EXPECT_EQ(macro.MacroList[1], (TMACROEVENT{6, 0, 0xFF, 0xFF}));
    // Here a value that is too large is refused, whereas delayEvent caps it.
    EXPECT_FALSE(SetDelayValue(macro, 1, 65536));
    EXPECT_TRUE(DeleteEvent(macro, 0));
    EXPECT_EQ(EventsOf(macro), (EventList{delayOf(65535), kUpA}));
    auto full = macroOf(keyPairs(30));
    EXPECT_TRUE(DeleteEvent(full, 17));
    EXPECT_EQ(EventCount(full), 59);
}

// The hundreds of an id choose the button and the last digit the action: 1 is down, 2 is up, 3 is
// down, 10 ms and up. The buttons are stored as 1, 2 and 4, so 302 gives button 4. Ids outside
// this scheme, such as the submenu ids 1 and 3, give no events.
TEST(MouseEventMenu, IdsGiveTheirEvents) {
    struct Case {
        int id;
        EventList events;
    };
    const std::vector<Case> cases{
        {101, {{1, 1, 1, 0}}},
        {102, {{1, 0, 1, 0}}},
        {103, {{1, 1, 1, 0}, {6, 0, 10, 0}, {1, 0, 1, 0}}},
        {201, {{1, 1, 2, 0}}},
        {203, {{1, 1, 2, 0}, {6, 0, 10, 0}, {1, 0, 2, 0}}},
        {302, {{1, 0, 4, 0}}},
        {303, {{1, 1, 4, 0}, {6, 0, 10, 0}, {1, 0, 4, 0}}},
        {1, {}},
        {3, {}},
        {104, {}},
        {401, {}},
        {-101, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MouseMenuEvents(c.id), c.events) << c.id;
    }
}

TEST(MouseEventMenu, LeftClickOnAnEmptyMacroGivesDownDelayUp) {
    auto macro = macroOf({}, 0);
    // An empty macro has no row to insert after, so -1 is accepted here.
    EXPECT_TRUE(InsertMouseEvent(macro, -1, 103));
    EXPECT_EQ(EventsOf(macro), (EventList{{1, 1, 1, 0}, {6, 0, 10, 0}, {1, 0, 1, 0}}));
    EXPECT_EQ(macro.nAutoAddDelay, 1);

    auto keys = macroOf({kDownA, kUpA}, 0);
    EXPECT_TRUE(InsertMouseEvent(keys, 0, 202));
    EXPECT_EQ(EventsOf(keys), (EventList{kDownA, {1, 0, 2, 0}, kUpA}));
    EXPECT_EQ(keys.nAutoAddDelay, 0); // a single event shows no delays
    // The macro now holds three events, so row 3 is one past the end.
    EXPECT_FALSE(InsertMouseEvent(keys, 3, 101));
    EXPECT_FALSE(InsertMouseEvent(keys, 0, 4));
}

} // namespace
} // namespace tzgm::test
