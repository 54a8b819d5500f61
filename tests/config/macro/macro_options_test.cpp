#include "config/macro/macro_options.h"

#include "config/macro/macro_rows.h"
#include "macro_test_support.h"

#include <gtest/gtest.h>

namespace tzgm::test {
namespace {

using namespace config;

TEST(MacroLoop, SwitchingOffStoresZeroAndOnStoresTheBox) {
    auto macro = macroOf({kDownA, kUpA});
    SetLoop(macro, true, 4);
    EXPECT_EQ(macro.nLoopCount, 4);
    EXPECT_TRUE(LoopOn(macro));
    SetLoop(macro, false, 4);
    EXPECT_EQ(macro.nLoopCount, 0);
    EXPECT_FALSE(LoopOn(macro));
    SetLoop(macro, true, 0);
    EXPECT_EQ(macro.nLoopCount, 1);
    macro.nLoopCount = 900; // from a damaged profile
    EXPECT_EQ(LoopBoxValue(macro), 10);
    EXPECT_EQ(RecordingLoopCount(false, 7), 0);
    EXPECT_EQ(RecordingLoopCount(true, 7), 7);
}

TEST(MacroLoop, ALoopTakesTheRoomOfOneEventInAFullMacro) {
    // 29 pairs, then A down and up: the pair gives way as a whole.
    auto full = macroOf(keyPairs(30));
    EXPECT_TRUE(SetLoop(full, true, 2));
    EXPECT_EQ(full.nLoopCount, 2);
    EXPECT_EQ(EventsOf(full), keyPairs(29));
    // Room made once stays: switching off and on again changes no event.
    EXPECT_FALSE(SetLoop(full, false, 2));
    EXPECT_FALSE(SetLoop(full, true, 2));
    auto held = macroOf(keyPairs(29));
    held.MacroList[58] = kDownA;
    held.MacroList[59] = delayOf(20);
    held.MacroListCount = 60;
    EXPECT_TRUE(SetLoop(held, true, 1));
    EXPECT_EQ(EventCount(held), 59);
    EXPECT_EQ(held.MacroList[58], kDownA); // never released in the macro: it stays as it was
}

TEST(DelayEditor, TypedDigitsAndCommittedValues) {
    struct Typed {
        QString text;
        int start, length;
        QString expected;
    };
    const std::vector<Typed> typed{
        {"", 0, 0, "7"},         {"1234", 0, 0, "12347"}, // appended wherever the caret is
        {"12345", 5, 0, "7"},                             // a sixth digit starts over
        {"12345", 0, 5, "7"},                             // all selected
        {"12345", 1, 2, "1745"},                          // part selected
    };
    for (const auto& t : typed) {
        EXPECT_EQ(DelayEditorTypeDigit(t.text, t.start, t.length, QLatin1Char('7')), t.expected)
            << t.text.toStdString();
    }
    EXPECT_EQ(DelayEditorTypeDigit("12", 0, 0, QLatin1Char('x')), QStringLiteral("12"));
    EXPECT_EQ(DelayEditorValue("70000"), 65535);
    EXPECT_EQ(DelayEditorValue("00025"), 25);
    EXPECT_EQ(DelayEditorValue("99999999999999999999"), 65535);
    EXPECT_EQ(DelayEditorValue(""), std::nullopt);
    EXPECT_EQ(DelayEditorValue("1a"), std::nullopt);
}

TEST(MacroRows, ShowEventsWithTheirPositions) {
    // Delays have rows whatever Add Delay says: a stored macro with it off still plays them.
    for (const Word addDelay : {Word{1}, Word{0}}) {
        const auto macro = macroOf(
            {kDownA, delayOf(120), {1, 0, 1, 0}, {9, 0, 0, 0}, kUpA, {4, 2, 66, 0}}, addDelay);
        const auto rows = MacroRows(macro);
        ASSERT_EQ(rows.size(), 4u) << addDelay;
        EXPECT_EQ(rows[0].text, QStringLiteral(" [ A ] Down"));
        EXPECT_EQ(rows[1].text, QStringLiteral("[ 120 ] ms"));
        EXPECT_EQ(rows[1].kind, MacroRowKind::Delay);
        EXPECT_EQ(rows[2].text, QStringLiteral(" [ Mouse Left Click ] Up"));
        // Events of unknown types, and a key in a state that is neither, have no rows.
        EXPECT_EQ(rows[3].event, 4);
        EXPECT_EQ(EventOfRow(rows, 2, 6), 2);
        EXPECT_EQ(EventOfRow(rows, 3, 6), 4);
        EXPECT_EQ(EventOfRow(rows, 4, 6), 6);
        EXPECT_EQ(EventOfRow(rows, -1, 6), -1);
        EXPECT_EQ(RowOfEvent(rows, 3), 3);
        EXPECT_EQ(RowOfEvent(rows, 5), -1);
    }
}

} // namespace
} // namespace tzgm::test
