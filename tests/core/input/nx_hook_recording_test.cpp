/*
 * Drives the hook component through a test library and checks what its recording modes report,
 * what they store and which events they swallow. A test assigns handlers on hook, starts a mode
 * and feeds events through library().key or library().mouse, whose result is true for swallowed,
 * false for passed on and nullopt when no callback is enabled. Times are 32-bit tick counts chosen
 * by the test, so gaps and wraps are exact and nothing has to wait. The macro modes also collect
 * their items in a list, which a stop event hands over.
 */
#include "core/input/nx_hook.h"
#include "core/keys/key_code.h"
#include "support/nx_hook_fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tzgm {
namespace {

using platform::WM_LBUTTONDOWN;
using platform::WM_LBUTTONUP;
using platform::WM_MOUSEMOVE;
using platform::WM_MOUSEWHEEL;
using test::NxHookFixture;

constexpr std::uint32_t VK_A = 65, VK_B = 66, VK_C = 67;
// Modifiers arrive as left or right codes. The combination recorder folds them: 162 and 163 both
// come out as "Ctrl+", while the other recorders report the code as it came.
constexpr std::uint32_t VK_LWIN = 91, VK_LSHIFT = 160, VK_LCONTROL = 162, VK_RCONTROL = 163,
                        VK_LMENU = 164;

// "Ctrl+{67}" -> "Ctrl+" and the key name of 67; "{13e}": the name of extended key 13.
QString withKeyNames(const char* pattern) {
    QString text = QString::fromLatin1(pattern);
    static const QRegularExpression code(QStringLiteral("\\{(\\d+)(e?)\\}"));
    // A replacement shifts the positions behind it, so the search starts again from the front. The
    // loop ends because a replaced code is gone; a key name that itself held a number in braces
    // would be matched again.
    for (auto m = code.match(text); m.hasMatch(); m = code.match(text)) {
        // For "{13e}" the captures are "13" and "e", which gives GetKeyDescription(13, 1); for
        // "{67}" the second capture is empty and the flag becomes 0.
        text.replace(m.capturedStart(), m.capturedLength(),
                     GetKeyDescription(m.captured(1).toInt(), m.captured(2).isEmpty() ? 0 : 1));
    }
    return text;
}

// One keyboard event to feed in. The extended flag separates keys that share a code and comes last
// with a default, so that a row can leave it out.
struct Stroke {
    std::uint32_t vk;
    bool pressed;
    std::uint32_t time;
    bool extended = false;
};

// ---- single key

class SingleKeyRecording : public NxHookFixture {};

TEST_F(SingleKeyRecording, TakesPressesReleasesAndModifiersAndSwallowsOnlyWhenTheHandlerSays) {
    struct Seen {
        int key, state, extended;
        QString text;
    };
    std::vector<Seen> seen;
    bool swallowNext = false;
    // The flag arrives as false, so a handler that leaves it alone lets the key through; what the
    // handler writes there becomes the result of key().
    hook.OnRecordKeyboardSingleKey = [&](int key, Cardinal scan, int state, int extended,
                                         const QString& text, bool& blocked) {
        EXPECT_FALSE(blocked);
        EXPECT_EQ(scan, 30u);
        seen.push_back({key, state, extended, text});
        blocked = swallowNext;
    };
    hook.RecordKeyboardSingleKey();
    EXPECT_EQ(library().key(VK_A, true, 10, false, 30), false);
    // The recorders take every event, whatever hook code comes with it.
    EXPECT_EQ(library().key(VK_A, false, 20, false, 30, 1), false);
    // In this mode a modifier is a key like any other: it raises its own event with code 160
    // instead of waiting for a key to combine with.
    EXPECT_EQ(library().key(VK_LSHIFT, true, 30, false, 30), false);
    swallowNext = true;
    EXPECT_EQ(library().key(VK_RCONTROL, true, 40, true, 30), true);

    // One event per stroke, in the order fed. ASSERT ends the test on a shortfall, which keeps the
    // indexes below in range.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].key, 65);
    EXPECT_EQ(seen[0].state, 1);
    EXPECT_EQ(seen[1].key, 65);
    EXPECT_EQ(seen[1].state, 0);
    EXPECT_EQ(seen[0].text, GetKeyDescription(65, 0));
    EXPECT_EQ(seen[1].text, seen[0].text);
    EXPECT_EQ(seen[2].key, 160);
    EXPECT_EQ(seen[3].key, 163);
    EXPECT_EQ(seen[3].extended, 1);
    EXPECT_EQ(seen[3].text, GetKeyDescription(163, 1));

    hook.StopRecordKeyboardSingleKey();
    // nullopt and not false: the stop took the callback off, so the key reached no recorder at
    // all.
    EXPECT_EQ(library().key(VK_A, true, 50), std::nullopt);
}

// ---- key combination

struct ComboEvent {
    // One combination event. key2 is 0 when a key stands alone, modifier is a sum of bits (Ctrl is
    // 2, all four kinds together are 15), and text is a pattern for withKeyNames, so the table
    // does not depend on the actual key names.
    int key1, key2, modifier;
    const char* text;
    int ext1 = 0, ext2 = 0;
};

struct ComboCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    std::vector<Stroke> strokes;
    // May be shorter than strokes: modifiers, releases and keys without a name raise nothing.
    std::vector<ComboEvent> events;
    std::vector<bool> swallowed; // per stroke
};

class ComboKeyRecording : public NxHookFixture, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboKeyRecording, RaisesTheCombinationAndSwallowsEachNonModifierPress) {
    const auto& c = GetParam();
    std::vector<ComboEvent> seen;
    std::vector<QString> texts;
    hook.OnRecordKeyboardComboKey = [&](int key1, int ext1, int key2, int ext2, int modifier,
                                        const QString& text) {
        // The text field is a const char* meant for expected patterns, so it stays null here; the
        // raised QString is copied into texts under the same index.
        seen.push_back({key1, key2, modifier, nullptr, ext1, ext2});
        texts.push_back(text);
    };
    hook.RecordKeyboardComboKey();
    std::vector<bool> swallowed;
    for (const auto& s : c.strokes) {
        // value() throws on nullopt, so a stroke that met no callback fails the test instead of
        // passing for one that was let through.
        swallowed.push_back(library().key(s.vk, s.pressed, s.time, s.extended).value());
    }
    EXPECT_EQ(swallowed, c.swallowed);
    ASSERT_EQ(seen.size(), c.events.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].key1, c.events[i].key1);
        EXPECT_EQ(seen[i].key2, c.events[i].key2);
        EXPECT_EQ(seen[i].modifier, c.events[i].modifier);
        EXPECT_EQ(seen[i].ext1, c.events[i].ext1);
        EXPECT_EQ(seen[i].ext2, c.events[i].ext2);
        EXPECT_EQ(texts[i], withKeyNames(c.events[i].text));
    }
}

// A pair takes two different presses at most 100 ms apart: B at 1100 pairs with A at 1000, B at
// 1101 does not. The first key has already been reported alone by then, so a pair adds a second
// event. A finished pair is not extended: C at 1150 is only 50 ms after B, yet starts over as a
// lone key. A repeat of the held key does not pair with itself, but code 13 with and without the
// extended flag does pair, as these are different keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboKeyRecording,
    ::testing::Values(
        ComboCase{"CtrlC",
                  {{VK_LCONTROL, true, 1000},
                   {VK_C, true, 1050},
                   {VK_C, false, 1100},
                   {VK_LCONTROL, false, 1150}},
                  {{67, 0, 2, "Ctrl+{67}"}},
                  {false, true, false, false}},
        ComboCase{"SecondKeyWithin100msPairsAndAThirdStartsOver",
                  {{VK_A, true, 1000}, {VK_B, true, 1100}, {VK_C, true, 1150}},
                  {{65, 0, 0, "{65}"}, {65, 66, 0, "{65}+{66}"}, {67, 0, 0, "{67}"}},
                  {true, true, true}},
        ComboCase{"SecondKeyAfter101msStandsAlone",
                  {{VK_A, true, 1000}, {VK_B, true, 1101}},
                  {{65, 0, 0, "{65}"}, {66, 0, 0, "{66}"}},
                  {true, true}},
        ComboCase{"HeldKeyRepeatsAsItself",
                  {{VK_A, true, 1000}, {VK_A, true, 1030}, {VK_A, true, 1200}},
                  {{65, 0, 0, "{65}"}, {65, 0, 0, "{65}"}, {65, 0, 0, "{65}"}},
                  {true, true, true}},
        ComboCase{"HoldingTheSecondKeyOfAPairLeavesItAlone",
                  {{VK_A, true, 1000}, {VK_B, true, 1050}, {VK_B, true, 1080}},
                  {{65, 0, 0, "{65}"}, {65, 66, 0, "{65}+{66}"}, {66, 0, 0, "{66}"}},
                  {true, true, true}},
        ComboCase{"ModifierTextsInCtrlAltWinShiftOrderWhateverThePressOrder",
                  {{VK_LSHIFT, true, 1000},
                   {VK_LWIN, true, 1010},
                   {VK_LMENU, true, 1020},
                   {VK_RCONTROL, true, 1030},
                   {VK_A, true, 1040}},
                  {{65, 0, 15, "Ctrl+Alt+Win+Shift+{65}"}},
                  {false, false, false, false, true}},
        // Enter and then keypad Enter: one code, two keys.
        ComboCase{"ExtendedKeysKeepTheirFlagAndDifferFromTheirNamesakes",
                  {{13, true, 1000}, {13, true, 1050, true}, {39, true, 1300, true}},
                  {{13, 0, 0, "{13}"}, {13, 13, 0, "{13}+{13e}", 0, 1}, {39, 0, 0, "{39e}", 1, 0}},
                  {true, true, true}},
        ComboCase{"AKeyWithoutANameIsSwallowedWithoutAnEvent", {{255, true, 1000}}, {}, {true}},
        // The tick count wraps between the two presses: 80 ms apart, still a pair.
        ComboCase{"GapAcrossTheTickWrap",
                  {{VK_A, true, 0xFFFFFFC0u}, {VK_B, true, 0x10}},
                  {{65, 0, 0, "{65}"}, {65, 66, 0, "{65}+{66}"}},
                  {true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the parameterized fixture without a parameter, so GetParam() must not be called here.
TEST_F(ComboKeyRecording, FirstKeyAfterARestartNeverPairsWithTheLastRecording) {
    std::vector<std::pair<int, int>> seen;
    hook.OnRecordKeyboardComboKey = [&](int key1, int, int key2, int, int, const QString&) {
        seen.emplace_back(key1, key2);
    };
    hook.RecordKeyboardComboKey();
    library().key(VK_A, true, 5000);
    hook.StopRecordKeyboardComboKey();
    // The tick count is near 0 after a wrap: a gap measured from "no time" would look short.
    hook.RecordKeyboardComboKey();
    // With a last time of 0 the gap would be 50 ms, inside the 100 ms limit, and B would be
    // reported as the second key of a pair.
    library().key(VK_B, true, 50);
    ASSERT_EQ(seen.size(), 2u);
    // 66 as first key and 0 as second: B stands alone.
    EXPECT_EQ(seen[1], std::make_pair(66, 0));
}

// ---- keyboard macro

struct MacroItem {
    // A flat copy of one list entry. Type 1 is a key, with its code in value and 1 or 0 in state
    // for down or up; type 0 is a delay, with its milliseconds in value and the other fields 0.
    int type, state, value, extended;
};
bool operator==(const MacroItem& a, const MacroItem& b) {
    return a.type == b.type && a.state == b.state && a.value == b.value && a.extended == b.extended;
}
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of MacroItem.
void PrintTo(const MacroItem& i, std::ostream* os) {
    *os << "{" << i.type << "," << i.state << "," << i.value << "," << i.extended << "}";
}

// Copies the entries out while the stop event runs, so that a test can compare them after the
// recorder has emptied its list.
std::vector<MacroItem> itemsOf(const TMacroKeyList& list) {
    std::vector<MacroItem> items;
    for (int i = 0; i < list.count(); ++i) {
        const auto& key = list[i].object.FMacroKey;
        // Entries are named by their position, "0", "1" and so on, with delays counted too. The
        // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(list[i].name, QString::number(i));
        items.push_back({key.nKeyType, key.nKeyState, key.nKeyValue, key.nKeyValueExtended});
    }
    return items;
}

struct DelayCase {
    std::uint32_t start;
    std::uint32_t gap;
    // Whether the gap is expected to show up as an item of its own between press and release.
    bool delayItem;
};

class MacroKeyDelay : public NxHookFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(MacroKeyDelay, GapsFrom11To1999msBecomeDelayItems) {
    const auto& c = GetParam();
    std::vector<MacroItem> raised;
    // The event passes the key before the state, while MacroItem holds the state first, hence the
    // swapped order below. For a delay the key argument carries the milliseconds.
    hook.OnRecordKeyboardMacroKey = [&](int type, int key, int state, int extended, TDateTime,
                                        const QString&, const QString&, const TMacroKeyList&) {
        raised.push_back({type, state, key, extended});
    };
    hook.RecordKeyboardMacroKey();
    EXPECT_EQ(library().key(VK_A, true, c.start), true);
    // The sum is taken in 32 bits and may wrap: 0xFFFFFFF0 + 40 gives 24, and the recorder still
    // has to find a gap of 40.
    EXPECT_EQ(library().key(VK_A, false, c.start + c.gap), true);

    // Both keys are recorded whatever the gap; a gap of 10 ms or less, or of 2000 ms or more,
    // merely leaves no delay item.
    std::vector<MacroItem> expected{{1, 1, 65, 0}};
    if (c.delayItem) {
        expected.push_back({0, 0, static_cast<int>(c.gap), 0});
    }
    expected.push_back({1, 0, 65, 0});
    EXPECT_EQ(raised, expected);
    std::vector<MacroItem> stopped;
    hook.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& list) { stopped = itemsOf(list); };
    hook.StopRecordKeyboardMacroKey();
    // In this mode a delay raises an event as well as taking a place in the list, so the events
    // and the final list match item by item.
    EXPECT_EQ(stopped, expected);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, MacroKeyDelay,
                         ::testing::Values(DelayCase{1000, 5, false}, DelayCase{1000, 10, false},
                                           DelayCase{1000, 11, true}, DelayCase{1000, 40, true},
                                           DelayCase{1000, 1999, true},
                                           DelayCase{1000, 2000, false},
                                           DelayCase{1000, 2500, false},
                                           // a first event at tick 0 is a time like any other
                                           DelayCase{0, 40, true},
                                           // across the wrap of the tick count
                                           DelayCase{0xFFFFFFF0u, 40, true}));

class MacroKeyRecording : public NxHookFixture {};

TEST_F(MacroKeyRecording, EventsCarryTextsAndTimeAndTheStopEventHandsOverTheList) {
    QStringList texts;
    std::vector<TDateTime> times;
    int listSizeSeen = -1;
    hook.OnRecordKeyboardMacroKey = [&](int, int, int, int, TDateTime time, const QString& key,
                                        const QString& state, const TMacroKeyList& list) {
        texts << key + "/" + state;
        times.push_back(time);
        listSizeSeen = list.count();
    };
    std::vector<MacroItem> stopped;
    hook.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& list) { stopped = itemsOf(list); };

    hook.RecordKeyboardMacroKey();
    library().key(VK_B, true, 100); // left over from an earlier take
    // Restarting clears the last time as well as the list: B at 100 and A at 1000 are 900 ms
    // apart, which would otherwise put a delay item before A.
    hook.RecordKeyboardMacroKey();  // starting again releases it
    library().key(VK_A, true, 1000);
    library().key(VK_A, false, 1300);
    // The last event is the release of A, and by then the list holds press, delay and release.
    EXPECT_EQ(listSizeSeen, 3) << "the list already holds the item its event reports";
    hook.StopRecordKeyboardMacroKey();

    const QString a = GetKeyDescription(65, 0);
    EXPECT_EQ(texts,
              QStringList({GetKeyDescription(66, 0) + "/Down", a + "/Down", "300/ms", a + "/Up"}));
    // The time is the tick count of the key event as a number. The delay and the release it
    // precedes come from one event, so both carry 1300.
    EXPECT_EQ(times, (std::vector<TDateTime>{100, 1000, 1300, 1300}));
    EXPECT_EQ(stopped, (std::vector<MacroItem>{{1, 1, 65, 0}, {0, 0, 300, 0}, {1, 0, 65, 0}}));

    // Cleared first, because the handler assigns to it and the items of the first stop would
    // otherwise still be there.
    stopped.clear();
    hook.StopRecordKeyboardMacroKey();
    EXPECT_TRUE(stopped.empty()) << "the list is emptied after the stop event";
    EXPECT_EQ(library().key(VK_A, true, 2000), std::nullopt);
}

TEST_F(MacroKeyRecording, RepeatsAndModifiersAreRecordedAndTheFirstKeyHasNoDelay) {
    std::vector<MacroItem> stopped;
    hook.OnRecordKeyboardMacroKey = [](int, int, int, int, TDateTime, const QString&,
                                       const QString&, const TMacroKeyList&) {};
    hook.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& list) { stopped = itemsOf(list); };
    hook.RecordKeyboardMacroKey();
    // Left over from an earlier recording. The next key comes 20 ms later, long enough for a delay
    // item, so the missing delay at the front of the result shows that the stop and new start
    // forget this time.
    library().key(VK_A, true, 1000);
    hook.StopRecordKeyboardMacroKey();
    hook.RecordKeyboardMacroKey();
    EXPECT_EQ(library().key(VK_RCONTROL, true, 1020, true), true);
    EXPECT_EQ(library().key(VK_B, true, 1050), true);
    // A repeat at 1080 counts as a further press, with its own 30 ms delay before it. The mode
    // with totals drops such repeats.
    EXPECT_EQ(library().key(VK_B, true, 1080), true);
    hook.StopRecordKeyboardMacroKey();
    EXPECT_EQ(stopped,
              (std::vector<MacroItem>{
                  {1, 1, 163, 1}, {0, 0, 30, 0}, {1, 1, 66, 0}, {0, 0, 30, 0}, {1, 1, 66, 0}}));
}

TEST_F(MacroKeyRecording, AFullListTakesNoMoreKeysButStillSwallowsThem) {
    int listCount = 0;
    hook.OnRecordKeyboardMacroKey = [&](int, int, int, int, TDateTime, const QString&,
                                        const QString&,
                                        const TMacroKeyList& list) { listCount = list.count(); };
    hook.RecordKeyboardMacroKey();
    // 5 ms apart: key items only.
    for (std::uint32_t i = 0; i < kMaxRecordedItems; ++i) {
        // The 5 ms gaps stay below the 11 ms needed for a delay, so one event adds exactly one
        // item and the loop fills the list to its limit.
        ASSERT_EQ(library().key(VK_A, i % 2 == 0, 1000 + 5 * i), true);
    }
    EXPECT_EQ(listCount, kMaxRecordedItems);
    EXPECT_EQ(library().key(VK_B, true, 1000 + 5 * kMaxRecordedItems), true);
    // The count would also stay put if the event came with an unchanged list; what matters is that
    // the list does not grow while the key is still swallowed.
    EXPECT_EQ(listCount, kMaxRecordedItems);
}

// ---- keyboard macro with totals

class MacroKeyExRecording : public NxHookFixture {
protected:
    struct Raised {
        int key, state;
        Cardinal total;
        QString stateText;
    };
    std::vector<Raised> raised;
    std::vector<MacroItem> stopped;

    // Starts the recording before each test, so a test body only feeds keys and stops. It does not
    // call the base SetUp, so hook has to be usable as soon as the fixture is constructed.
    void SetUp() override {
        hook.OnRecordKeyboardMacroKeyEx = [this](int type, int key, int state, int, TDateTime,
                                                 Cardinal total, const QString&,
                                                 const QString& stateText, const TMacroKeyList&) {
            // Delays enter the list but raise no event in this mode; the time before a key comes
            // with the key's own event, as total.
            EXPECT_EQ(type, 1);
            raised.push_back({key, state, total, stateText});
        };
        hook.OnStopRecordKeyboardMacroKey = [this](const TMacroKeyList& list) {
            stopped = itemsOf(list);
        };
        hook.RecordKeyboardMacroKeyEx();
    }
};

TEST_F(MacroKeyExRecording, AHeldKeyGivesOneDownADelayFromItsFirstPressAndOneUp) {
    EXPECT_EQ(library().key(VK_A, true, 1000), true);
    // Repeats at 1500, 1530 and so on up to 1980. If they moved the reference time, the release at
    // 2000 would show a delay of 20 and not 1000.
    for (std::uint32_t t = 1500; t < 2000; t += 30) {
        EXPECT_EQ(library().key(VK_A, true, t), true) << "repeats are swallowed too";
    }
    EXPECT_EQ(library().key(VK_A, false, 2000), true);
    hook.StopRecordKeyboardMacroKeyEx();
    EXPECT_EQ(stopped, (std::vector<MacroItem>{{1, 1, 65, 0}, {0, 0, 1000, 0}, {1, 0, 65, 0}}));
    // Two events for three items, as the delay raises none.
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].total, 0u);
    EXPECT_EQ(raised[0].stateText, "Down");
    EXPECT_EQ(raised[1].total, 1000u);
    EXPECT_EQ(raised[1].stateText, "Up");
}

TEST_F(MacroKeyExRecording, ALongPauseIsLimitedTo65535AndAWrapCountsTheShortGap) {
    library().key(VK_A, true, 0xFFFFFFF0u);
    library().key(VK_A, false, 0x20); // 48 ms across the wrap
    // 70000 ms after the release, which is cut to 65535 both in the delay item and in the total.
    library().key(VK_B, true, 0x20 + 70000);
    hook.StopRecordKeyboardMacroKeyEx();
    EXPECT_EQ(stopped,
              (std::vector<MacroItem>{
                  {1, 1, 65, 0}, {0, 0, 48, 0}, {1, 0, 65, 0}, {0, 0, 65535, 0}, {1, 1, 66, 0}}));
    EXPECT_EQ(raised.back().total, 65535u);
}

TEST_F(MacroKeyExRecording, EnterAndKeypadEnterAreTwoKeys) {
    // Enter is code 13 without, keypad Enter code 13 with the extended flag.
    library().key(13, true, 1000);
    // Code 13 is already down without the flag. Were held keys told apart by code alone, this
    // press would be dropped as a repeat. The equal times keep delay items out of the result.
    library().key(13, true, 1000, true);
    library().key(13, false, 1000, true);
    library().key(13, false, 1000);
    hook.StopRecordKeyboardMacroKeyEx();
    EXPECT_EQ(stopped,
              (std::vector<MacroItem>{{1, 1, 13, 0}, {1, 1, 13, 1}, {1, 0, 13, 1}, {1, 0, 13, 0}}));
}

struct TotalsGapCase {
    std::uint32_t gap;
    // Empty when no delay item is expected, which is the case for a gap of 0 only.
    std::optional<int> delayItem;
    Cardinal total;
};

// Takes handlers and the running recording from the base fixture's SetUp; the parameter adds just
// the gap.
class MacroKeyExDelay : public MacroKeyExRecording,
                        public ::testing::WithParamInterface<TotalsGapCase> {};

TEST_P(MacroKeyExDelay, EveryGapAboveZeroIsADelayItemLimitedTo65535) {
    const auto& c = GetParam();
    library().key(VK_A, true, 1000);
    library().key(VK_B, true, 1000 + c.gap);
    hook.StopRecordKeyboardMacroKeyEx();
    std::vector<MacroItem> expected{{1, 1, 65, 0}};
    if (c.delayItem) {
        expected.push_back({0, 0, *c.delayItem, 0});
    }
    expected.push_back({1, 1, 66, 0});
    EXPECT_EQ(stopped, expected);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[1].total, c.total);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, MacroKeyExDelay,
                         ::testing::Values(TotalsGapCase{0, std::nullopt, 0},
                                           TotalsGapCase{1, 1, 1},
                                           TotalsGapCase{65535, 65535, 65535},
                                           TotalsGapCase{65536, 65535, 65535}));

TEST_F(MacroKeyExRecording, PastFiveHundredItemsKeysAreNeitherRecordedNorSwallowed) {
    std::uint32_t t = 1000;
    int events = 0;
    // Press and release alternate, so no event is dropped as a repeat. The loop ends with the
    // first key that is passed on; the limit of 400 stops it if that never happens.
    while (library().key(VK_A, events % 2 == 0, t += 20) == true) {
        ++events;
        ASSERT_LT(events, 400);
    }
    hook.StopRecordKeyboardMacroKeyEx();
    // The first key adds one item, later ones a 20 ms delay and a key, so n events make 2n - 1
    // items. The limit is checked per event, not per item, and the list may therefore run past
    // 500: 251 events give 501.
    EXPECT_GT(stopped.size(), 500u);
    EXPECT_LE(stopped.size(), 502u);
}

// ---- mouse macro

class MouseMacroRecording : public NxHookFixture {
protected:
    struct Raised {
        int type;
        TMouseButtons button;
        int state;
        Word x, y;
        QString text;
    };
    std::vector<Raised> raised;

    void SetUp() override {
        hook.OnRecordMouseMacroKey =
            [this](int type, TMouseButtons button, int state, Word x, Word y, TDateTime,
                   const QString& key, const QString& stateText, const TMouseMacroKeyList& list) {
                // The list already ends with the item being reported, so it is not empty here.
                EXPECT_EQ(list[list.count() - 1].object.FMOUSEMacroKey.MouseButton, button);
                raised.push_back({type, button, state, x, y, key + "/" + stateText});
            };
        hook.RecordMouseMacro();
    }
    QStringList texts() const {
        QStringList all;
        for (const auto& r : raised) {
            all << r.text;
        }
        return all;
    }
};

TEST_F(MouseMacroRecording, ClicksWheelAndMovesGiveItemsAndNothingIsSwallowed) {
    EXPECT_EQ(library().mouse(WM_LBUTTONDOWN, 1000, 10, 20), false);
    EXPECT_EQ(library().mouse(WM_LBUTTONUP, 1080, 10, 20), false);
    // A move adds no item for itself, only the time since the last event, even when that is 0 ms.
    EXPECT_EQ(library().mouse(WM_MOUSEMOVE, 1080, 11, 20), false);
    EXPECT_EQ(library().mouse(WM_MOUSEWHEEL, 1100, 11, 20, 120), false);
    // An injected click leaves neither a key item nor a delay, although 100 ms have passed since
    // the wheel turned.
    EXPECT_EQ(library().mouse(WM_LBUTTONDOWN, 1200, 5, 5, 0, true), false) << "injected";
    EXPECT_EQ(texts(), QStringList({"Mouse Click/Down", "80/ms", "Mouse Click/Up", "0/ms", "20/ms",
                                    "Wheel up(Mouse)/Down"}));
    EXPECT_EQ(raised[1].x, 10);
    EXPECT_EQ(raised[1].y, 20);

    std::vector<TMouseButtons> stopped;
    hook.OnStopRecordMouseMacroKey = [&](const TMouseMacroKeyList& list) {
        for (const auto& entry : list) {
            stopped.push_back(entry.object.FMOUSEMacroKey.MouseButton);
        }
    };
    hook.StopRecordMouseMacro();
    // Delay items are stored with BUTTON_NONE. The wheel has a down item and no up item.
    EXPECT_EQ(stopped, (std::vector<TMouseButtons>{LCLICK, BUTTON_NONE, LCLICK, BUTTON_NONE,
                                                   BUTTON_NONE, WHEELUP}));
    EXPECT_EQ(library().mouse(WM_LBUTTONDOWN, 1300), std::nullopt);
    stopped.clear();
    hook.StopRecordMouseMacro();
    // The handler appends, so after the clear above these six come from the second stop alone. The
    // keyboard list, by contrast, is empty by then.
    EXPECT_EQ(stopped.size(), 6u) << "the mouse items stay until the next start";
}

TEST_F(MouseMacroRecording, AnEarlierEventIsDroppedAndPositionsKeepTheirLow16Bits) {
    library().mouse(WM_LBUTTONDOWN, 1000, -1, -2);
    // 900 lies before 1000, so the release is dropped, but it still becomes the reference time:
    // the move at 950 then gives 50 ms.
    library().mouse(WM_LBUTTONUP, 900, 0, 0);
    library().mouse(WM_MOUSEMOVE, 950, 0, 0);
    // across the wrap
    library().mouse(WM_MOUSEMOVE, 0xFFFFFFF0u, 0, 0);
    // 0xFFFFFFF0 is 16 ticks before the wrap and so counts as earlier than 950; it adds nothing
    // but moves the reference. From there to 0x10 it is 16 + 16 = 32 ms.
    library().mouse(WM_MOUSEMOVE, 0x10, 0, 0);
    EXPECT_EQ(texts(), QStringList({"Mouse Click/Down", "50/ms", "32/ms"}));
    // -1 and -2 keep their bit patterns when cut to 16 bits unsigned.
    EXPECT_EQ(raised[0].x, 0xFFFF);
    EXPECT_EQ(raised[0].y, 0xFFFE);
}

// ---- every mode

TEST_F(NxHookFixture, WithoutItsRecordHandlerAModeNeitherRecordsNorSwallows) {
    int stops = 0;
    int stoppedItems = 0;
    hook.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& list) {
        ++stops;
        stoppedItems += list.count();
    };
    hook.OnStopRecordMouseMacroKey = [&](const TMouseMacroKeyList& list) {
        ++stops;
        stoppedItems += list.count();
    };
    // Pairs of start and stop as member pointers, so that the keyboard modes run through the same
    // checks.
    const std::vector<std::pair<void (TnxHook::*)(), void (TnxHook::*)()>> modes{
        {&TnxHook::RecordKeyboardSingleKey, &TnxHook::StopRecordKeyboardSingleKey},
        {&TnxHook::RecordKeyboardComboKey, &TnxHook::StopRecordKeyboardComboKey},
        {&TnxHook::RecordKeyboardMacroKey, &TnxHook::StopRecordKeyboardMacroKey},
        {&TnxHook::RecordKeyboardMacroKeyEx, &TnxHook::StopRecordKeyboardMacroKeyEx},
    };
    for (const auto& [start, stop] : modes) {
        (hook.*start)();
        // false and not nullopt: the callback is enabled and sees the key, but without a handler
        // it takes no action.
        EXPECT_EQ(library().key(VK_A, true, 1000), false);
        EXPECT_EQ(library().key(VK_A, false, 1050), false);
        (hook.*stop)();
    }
    hook.RecordMouseMacro();
    EXPECT_EQ(library().mouse(WM_LBUTTONDOWN, 1000), false);
    hook.StopRecordMouseMacro();
    // One from each of the two keyboard macro modes, which share a stop event, and one from the
    // mouse. The single key and combination modes raise none.
    EXPECT_EQ(stops, 3);
    EXPECT_EQ(stoppedItems, 0);
}

} // namespace
} // namespace tzgm
