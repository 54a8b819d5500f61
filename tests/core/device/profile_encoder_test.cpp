// The blocks the mouse receives for a profile, and the writers that put them into its memory.
#include "core/device/device_pause.h"
#include "core/device/profile_encoder.h"
#include "core/device/profile_encoder_writers.h"
#include "core/driver/nx_std_command.h"
#include "core/keys/key_code.h"
#include "core/records/device_memory_map.h"
#include "core/records/profile_defaults.h"
#include "core/records/range_error.h"
#include "support/fake_device.h"
#include "support/vmouse_process.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace tzgm;

namespace {

std::unique_ptr<TMouseProfileInfoLayerkeyEx> defaultProfile() {
    return MakeDefaultProfile(kSensorTypeIndexed);
}

std::vector<int> bytes(const Byte* data, std::size_t n) {
    return {data, data + n};
}
template <std::size_t N> std::vector<int> bytes(const std::array<Byte, N>& a) {
    return bytes(a.data(), N);
}

// Byte 0 of a table is the button count; each button then has four bytes, so 16 buttons make 1 + 4
// * 16 = 65. Button 2, for example, starts at byte 9.
std::vector<int> entryOf(const TButtonTable& table, int button) {
    return bytes(table.data() + 1 + 4 * button, 4);
}

// Builds a macro that presses and releases key 67 in turn. An odd number of events ends with a
// press, and a loop count of 0 leaves out the loop entry when encoded.
TMACROKEYINFO keyMacro(Word index, int keyEvents, Word loops) {
    TMACROKEYINFO macro{};
    macro.nMacroIndex = index;
    macro.nLoopCount = loops;
    macro.MacroListCount = keyEvents;
    for (int e = 0; e < keyEvents; ++e) {
        macro.MacroList[e] = {MACRO_EVENT_KEY, static_cast<Word>(e % 2 == 0 ? 1 : 0), 67, 0};
    }
    return macro;
}

// Makes button `button` of `set` run `macro`, which is also put at the end of the set's list.
void assignMacro(TMouseProfileInfoLayerkeyEx& p, int set, int button, const TMACROKEYINFO& macro) {
    // The macro is stored twice, in the button and in the set's list, because the encoder uses
    // both: the list entry fills the macro slot, the button's copy gives the length in the button
    // table. The list must have room for one more entry.
    auto& b = p.MouseButtonConfigInfoSet[set].ButtonFuncInfo[button];
    b.FunctionGroup = FUNCTION_GROUP_MACRO;
    b.FunctionCode = FUNC_MACRO;
    b.MacroKey = macro;
    auto& list = p.MacroKeyInfoListSet[set];
    list.MacroInfos[list.nMacroInfoCount++] = macro;
}

TEST(ProfileEncoder, DefaultProfileBlocks) {
    const auto p = defaultProfile();
    TProfileBlocks blocks = EncodeProfileBlocks(*p);
    // Eight buttons of four bytes each. The last two are fire keys: code 18, the loop count (2 and
    // 3), then the delay in tens of milliseconds, here 6, low byte first.
    std::vector<int> table = {8, 1, 0, 0, 0, 2, 0, 0, 0,  3, 0, 0, 0,  5, 0, 0, 0,
                              4, 0, 0, 0, 8, 0, 0, 0, 18, 2, 6, 0, 18, 3, 6, 0};
    table.resize(65, 0);
    for (int set = 0; set < 4; ++set) {
        EXPECT_EQ(bytes(blocks.Tables[static_cast<std::size_t>(set)]), table) << "set " << set;
    }
    EXPECT_EQ(bytes(blocks.Tables[4]), std::vector<int>(65, 0)) << "the Win set is never encoded";
    std::vector<int> settings = {4, 1, 1, 1, 1, 1, 3, 3, 1, 5, 5, 1, 7, 7};
    settings.resize(32, 0);
    EXPECT_EQ(bytes(blocks.Settings), settings);
    // The default red is stored inverted (255, 0, 0 becomes 0, 255, 255), followed by brightness,
    // breathing speed and breath seconds.
    EXPECT_EQ(bytes(blocks.LED), (std::vector<int>{0, 255, 255, 1, 1, 0}));
    EXPECT_EQ(blocks.ReportRateCode, 2);
    // The image is 20 slots of 180 bytes followed by 20 lengths of four bytes: 3600 + 80 = 3680.
    EXPECT_EQ(bytes(blocks.Macros), std::vector<int>(3680, 0));
}

TEST(ProfileEncoder, ReportRateCodes) {
    auto p = defaultProfile();
    // The code is 1000 divided by the rate, so 333 gives 3. Rates not in the list of five, 0
    // included, fall back to 2, the code of 500.
    for (const auto& [rate, code] : std::vector<std::pair<Word, int>>{
             {125, 8}, {250, 4}, {333, 3}, {500, 2}, {1000, 1}, {0, 2}, {2000, 2}}) {
        p->MouseSettingInfo.ReportRate = rate;
        EXPECT_EQ(ReportRateToCode(*p), code) << rate;
    }
}

TEST(ProfileEncoder, StageCodesAndMacroPositions) {
    // Entry 0 belongs to index -1, hence the + 1 below. Indexes 0 to 7 map to themselves, 8 shares
    // code 7 with 7, and -1 stands for an index without a code.
    const std::vector<int> codes = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 7, -1};
    for (int index = -1; index <= 9; ++index) {
        EXPECT_EQ(DPIIndexToCode(index), codes[static_cast<std::size_t>(index + 1)]) << index;
    }
    const std::vector<int> list = {7, 3};
    EXPECT_EQ(IndexOfMacroOrZero(&list, 3), 1);
    // A missing macro gives the same 0 as one in first place, so the result alone does not show
    // that the macro was found.
    EXPECT_EQ(IndexOfMacroOrZero(&list, 9), 0);
    EXPECT_EQ(IndexOfMacroOrZero(nullptr, 3), 0);

    // Two list entries with one nMacroIndex: the later fills the slot, the button keeps the
    // length of its own copy.
    auto p = defaultProfile();
    assignMacro(*p, 0, 0, keyMacro(4, 2, 0));
    auto later = keyMacro(4, 1, 0);
    // A single release event, so the slot's content shows which of the two entries was written
    // last.
    later.MacroList[0].nEventState = 0;
    auto& normalList = p->MacroKeyInfoList();
    normalList.MacroInfos[normalList.nMacroInfoCount++] = later;
    const TProfileBlocks blocks = EncodeProfileBlocks(*p);
    EXPECT_EQ(MacroSlotLength(blocks.Macros, 0), 3);
    EXPECT_EQ(bytes(blocks.Macros.data(), 3), (std::vector<int>{4, 6, 0}));
    // The slot holds one event of three bytes, but the button still announces 6, the two events of
    // its own copy.
    EXPECT_EQ(entryOf(blocks.Tables[0], 0), (std::vector<int>{17, 0, 6, 0}));
}

TEST(ProfileEncoder, KeyEntries) {
    auto p = defaultProfile();
    auto& buttons = p->MouseButtonConfigInfo().ButtonFuncInfo;
    buttons[0].FunctionCode = FUNC_COMBO_KEY; // Ctrl+C, no key 2
    buttons[0].ComboKey = {67, 0, 0, 0, MOD_CTRL};
    buttons[1].FunctionCode = FUNC_SINGLE_KEY; // a consumer-page key: HID-code form
    buttons[1].SingleKey = {166, 0};
    buttons[2].FunctionCode = FUNC_COMBO_KEY; // the same as key 1 of a combination
    buttons[2].ComboKey = {166, 0, 67, 0, MOD_SHIFT};
    buttons[3].FunctionCode = FUNC_HID_CODE;
    buttons[3].HIDCode = {0xE9, 0x00, 0};
    buttons[4].FunctionCode = 11;
    buttons[4].FunctionParam = 200;
    buttons[5].FunctionCode = 42; // unknown: code only
    buttons[5].FunctionParam = 7;
    TButtonTables tables{};
    EncodeButtonTables(*p, tables);
    const int u = VKToHIDCode(166, 0);
    // The expectations below hold only for a code above one byte; a smaller one would be encoded
    // as an ordinary key.
    ASSERT_GT(u, 255);
    const std::vector<int> hidForm = {14, 0, u & 0xFF, u >> 8};
    // Code 15, the modifier, then key 1 and key 2 as HID codes: 67 becomes 6 and the absent key 2
    // becomes 0.
    EXPECT_EQ(entryOf(tables[0], 0), (std::vector<int>{15, 1, 6, 0}));
    EXPECT_EQ(entryOf(tables[0], 1), hidForm);
    EXPECT_EQ(entryOf(tables[0], 2), hidForm) << "modifiers and key 2 are dropped";
    EXPECT_EQ(entryOf(tables[0], 3), (std::vector<int>{14, 0, 0xE9, 0}));
    // Code 11 carries its parameter in the second byte, whereas the unknown code 42 drops its 7.
    EXPECT_EQ(entryOf(tables[0], 4), (std::vector<int>{11, 200, 0, 0}));
    EXPECT_EQ(entryOf(tables[0], 5), (std::vector<int>{42, 0, 0, 0}));
}

TEST(ProfileEncoder, DelaysRoundToTheEvenNeighbour) {
    auto p = defaultProfile();
    auto& fire = p->MouseButtonConfigInfo().ButtonFuncInfo[6];
    // The cases change only the delay, so the default button 6 must already be a fire key; its two
    // loops are the 2 expected below.
    ASSERT_EQ(fire.FunctionCode, FUNC_FIRE_KEY);
    for (const auto& [ms, d] :
         std::vector<std::pair<Word, int>>{{5, 0}, {15, 2}, {25, 2}, {35, 4}, {65535, 6554}}) {
        fire.FireKey.DelyValue = ms;
        TButtonTables tables{};
        EncodeButtonTables(*p, tables);
        // The delay is divided by ten and halves go to the even neighbour: 15 ms is 1.5 and gives
        // 2, 25 ms is 2.5 and also gives 2. 65535 ms gives 6554, sent as 154, 25.
        EXPECT_EQ(entryOf(tables[0], 6), (std::vector<int>{18, 2, d & 0xFF, d >> 8})) << ms;
    }
    // Delay events, whatever state they were stored with.
    const std::vector<std::pair<Word, int>> delays = {{0, 1},  {4, 1},  {15, 2},
                                                      {25, 2}, {35, 4}, {65535, 6554}};
    TMACROKEYINFO macro{};
    macro.nMacroIndex = 1;
    macro.MacroListCount = static_cast<Integer>(delays.size());
    for (std::size_t e = 0; e < delays.size(); ++e) {
        const Word ms = delays[e].first;
        // A delay event keeps its milliseconds split over two value bytes, low byte first. State
        // 2, which empties a key event, must not matter here.
        macro.MacroList[e] = {MACRO_EVENT_DELAY, 2, static_cast<Byte>(ms & 0xFF),
                              static_cast<Byte>(ms >> 8)};
    }
    assignMacro(*p, 0, 0, macro);
    const TProfileBlocks blocks = EncodeProfileBlocks(*p);
    for (std::size_t e = 0; e < delays.size(); ++e) {
        // Unlike the fire key's delay, a macro delay is at least 1: 0 ms and 4 ms both give 1.
        const int t = delays[e].second;
        EXPECT_EQ(bytes(blocks.Macros.data() + 3 * e, 3), (std::vector<int>{6, t & 0xFF, t >> 8}))
            << delays[e].first << " ms";
    }
}

TEST(ProfileEncoder, MacroEvents) {
    struct Case {
        Cardinal type, state, v1, v2;
        std::vector<int> expected;
    };
    // A press adds 128 to the type, so 4 becomes 132, and a release leaves it as it is. State 2 is
    // neither and clears all three bytes. Type 127 is the largest that still fits when pressed:
    // 127 + 128 = 255.
    for (const Case& c : std::vector<Case>{{4, 1, 6, 0, {132, 6, 0}},
                                           {4, 0, 6, 1, {4, 6, 1}},
                                           {1, 1, 2, 0, {129, 2, 0}},
                                           {4, 2, 6, 0, {0, 0, 0}},
                                           {127, 1, 255, 255, {255, 255, 255}}}) {
        // Filled with 9 so that the zeros expected for state 2 must have been written.
        TMacroEventBytes out{9, 9, 9};
        EncodeMacroEvent(c.type, c.state, c.v1, c.v2, out);
        EXPECT_EQ(bytes(out), c.expected) << c.type << "/" << c.state;
    }
}

TEST(ProfileEncoder, LoopingMacroOnAButtonOfTheAltSet) {
    auto p = defaultProfile();
    assignMacro(*p, PROFILE_STATE_ALT, 2, keyMacro(7, 3, 5));
    assignMacro(*p, PROFILE_STATE_ALT, 5, keyMacro(3, 2, 0));
    // In the list but on no button of its set: left out.
    auto unused = keyMacro(9, 4, 0);
    auto& altList = p->MacroKeyInfoListAlt();
    altList.MacroInfos[altList.nMacroInfoCount++] = unused;
    TProfileBlocks blocks = EncodeProfileBlocks(*p);

    // Code 17, the macro's position within its set, then the length: three events of three bytes
    // plus a three-byte loop entry make 12.
    EXPECT_EQ(entryOf(blocks.Tables[1], 2), (std::vector<int>{17, 0, 12, 0}));
    EXPECT_EQ(entryOf(blocks.Tables[1], 5), (std::vector<int>{17, 1, 6, 0}));
    EXPECT_EQ(entryOf(blocks.Tables[0], 2), (std::vector<int>{3, 0, 0, 0})) << "Normal set as is";
    // Each set owns five slots, so the Alt set (1) starts at slot 5 and its second macro goes to
    // slot 6.
    const Byte* slot5 = blocks.Macros.data() + 180 * 5;
    // Press, release, press, then the closing entry that carries the loop count 5. The 13th byte
    // shows that nothing follows.
    EXPECT_EQ(bytes(slot5, 13), (std::vector<int>{132, 6, 0, 4, 6, 0, 132, 6, 0, 7, 5, 0, 0}));
    EXPECT_EQ(MacroSlotLength(blocks.Macros, 5), 12);
    EXPECT_EQ(MacroSlotLength(blocks.Macros, 6), 6);
    for (int m = 0; m < 20; ++m) {
        if (m != 5 && m != 6) {
            EXPECT_EQ(MacroSlotLength(blocks.Macros, m), 0) << m;
        }
    }
    // Slot 7 would have taken the third macro of the list; it stays empty because no button uses
    // that macro.
    EXPECT_EQ(bytes(blocks.Macros.data() + 180 * 7, 180), std::vector<int>(180, 0));
}

TEST(ProfileEncoder, NoButtonsGiveEmptyTables) {
    auto p = defaultProfile();
    p->MouseSettingInfo.ButtonCount = 0;
    TButtonTables tables{};
    // A marker value, to tell a table left alone from one cleared to zero.
    tables[4].fill(0x77);
    EncodeButtonTables(*p, tables);
    for (int set = 0; set < 4; ++set) {
        EXPECT_EQ(bytes(tables[static_cast<std::size_t>(set)]), std::vector<int>(65, 0));
    }
    EXPECT_EQ(tables[4][0], 0x77) << "table 4 keeps what it held";
}

TEST(ProfileEncoder, ProfilesThatCannotBeEncodedAreRefused) {
    using Edit = std::function<void(TMouseProfileInfoLayerkeyEx&)>;
    const auto button = [](TMouseProfileInfoLayerkeyEx& p, int set, int i) -> TBUTTONFUNCINFO& {
        return p.MouseButtonConfigInfoSet[set].ButtonFuncInfo[i];
    };
    // Each case breaks one limit of the block format, mostly a value too large for its byte or a
    // count too large for its table or slot. A table has room for 16 buttons, so 17 is refused.
    const std::vector<std::pair<const char*, Edit>> cases = {
        {"ButtonCount 17", [](auto& p) { p.MouseSettingInfo.ButtonCount = 17; }},
        {"ButtonCount -1", [](auto& p) { p.MouseSettingInfo.ButtonCount = -1; }},
        {"function code 256", [&](auto& p) { button(p, 0, 0).FunctionCode = 256; }},
        {"function code -1", [&](auto& p) { button(p, 3, 0).FunctionCode = -1; }},
        {"function parameter 256",
         [&](auto& p) {
             button(p, 0, 0).FunctionCode = 12;
             button(p, 0, 0).FunctionParam = 256;
         }},
        {"fire key loop count 256", [&](auto& p) { button(p, 1, 6).FireKey.nLoopCount = 256; }},
        {"HID code 300",
         [&](auto& p) {
             button(p, 2, 0).FunctionCode = FUNC_HID_CODE;
             button(p, 2, 0).HIDCode = {300, 0, 0};
         }},
        {"key 2 above one byte",
         [&](auto& p) {
             button(p, 0, 0).FunctionCode = FUNC_COMBO_KEY;
             // Key 2 has only one byte in the entry. As key 1 the same 166 would be accepted and
             // sent in the HID-code form.
             button(p, 0, 0).ComboKey = {67, 0, 166, 0, 0};
         }},
        {"sixth distinct macro",
         [&](auto& p) {
             // Six different macros in one set, which has only five slots.
             for (int i = 0; i < 6; ++i) {
                 assignMacro(p, 2, i, keyMacro(static_cast<Word>(i), 1, 0));
             }
         }},
        {"macro of 60 events with a loop",
         [&](auto& p) { assignMacro(p, 0, 0, keyMacro(1, 60, 1)); }},
        {"macro of 61 events",
         [&](auto& p) {
             assignMacro(p, 0, 0, keyMacro(1, 1, 0));
             // Only the list entry is changed; the button's copy keeps its valid count of 1, so
             // the refusal must come from checking the list.
             p.MacroKeyInfoList().MacroInfos[0].MacroListCount = 61;
         }},
        {"macro list count 22",
         [&](auto& p) {
             assignMacro(p, 0, 0, keyMacro(1, 1, 0));
             p.MacroKeyInfoList().nMacroInfoCount = 22;
         }},
        {"macro key of a consumer key",
         [&](auto& p) {
             auto macro = keyMacro(1, 1, 0);
             // Key 166 has a HID code above 255, which does not fit the one byte a macro event has
             // for it.
             macro.MacroList[0].nValue1 = 166;
             assignMacro(p, 0, 0, macro);
         }},
        {"event type 200 pressed",
         [&](auto& p) {
             auto macro = keyMacro(1, 1, 0);
             // Pressed, the type would become 200 + 128 = 328, more than a byte holds.
             macro.MacroList[0].nEventType = 200;
             assignMacro(p, 0, 0, macro);
         }},
        {"DPI stage index 9", [](auto& p) { p.MouseSettingInfo.CPIState[3].Y = 9; }},
        {"CurrentCPIIndex -1", [](auto& p) { p.MouseSettingInfo.CurrentCPIIndex = -1; }},
        {"CPILevel 256", [](auto& p) { p.MouseSettingInfo.CPILevel = 256; }},
    };
    for (const auto& [what, edit] : cases) {
        // A fresh profile for each case, so that one bad value cannot be the reason the next case
        // is refused.
        auto p = defaultProfile();
        edit(*p);
        EXPECT_THROW(EncodeProfileBlocks(*p), RangeError) << what;
    }
}

class ProfileWriterTest : public ::testing::Test {
protected:
    void SetUp() override { test::useFakeDevice(command, log); }

    std::vector<std::pair<int, int>> writes() const { // address, count of each block write
        std::vector<std::pair<int, int>> out;
        for (const auto& call : log->calls) {
            // Skips the three lead bytes, so b(0) is the command itself, b(1) and b(2) the address
            // and b(3) and b(4) the count, low byte first.
            const auto b = [&](int i) { return static_cast<Byte>(call.input[3 + i]); };
            out.emplace_back(b(1) | (b(2) << 8), b(3) | (b(4) << 8));
        }
        return out;
    }

    QTemporaryDir dir;
    TnxSTDCommand command{dir.filePath(QStringLiteral("config.ini")), nullptr};
    std::shared_ptr<test::FakeDeviceLog> log = std::make_shared<test::FakeDeviceLog>();
    std::vector<int> pauses;
    // Takes the place of the real pauses, so tests do not sleep. It writes into pauses, which must
    // stay declared before it: members are destroyed in reverse order, so the vector outlives the
    // handler.
    ScopedPauseHandler recordPauses{[this](int ms) { pauses.push_back(ms); }};
};

TEST_F(ProfileWriterTest, ButtonTablesGoToTheirSetsWithTenMillisecondPauses) {
    TButtonTables tables{};
    EXPECT_EQ(WriteButtonTables(command, tables, 1, kButtonTableBase), 0u);
    // A set block is 965 bytes: a 65-byte button table and five macro slots of 180. Slot 1 begins
    // with the fifth block, 256 + 4 * 965 = 4116. Table 4 is not written.
    EXPECT_EQ(writes(),
              (std::vector<std::pair<int, int>>{{4116, 65}, {5081, 65}, {6046, 65}, {7011, 65}}));
    EXPECT_EQ(pauses, std::vector<int>(4, 10));
}

TEST_F(ProfileWriterTest, MacroSlotsSkipEmptyOnesButStillPause) {
    TMacroImage image{};
    image[180 * 7] = 0xAB;
    // The lengths follow the slots at byte 3600, four bytes each, so this gives slot 7 a length of
    // 3.
    image[3600 + 4 * 7] = 3;
    image[3600 + 4 * 19] = 180;
    EXPECT_EQ(WriteMacroTables(command, image, 0, kMacroSlotBase), 0u);
    // Slot 7 is macro 2 of set 1 and slot 19 is macro 4 of set 3. Macro slots start at 321,
    // straight after the first button table (256 + 65).
    EXPECT_EQ(writes(),
              (std::vector<std::pair<int, int>>{{321 + 965 + 360, 3}, {321 + 3 * 965 + 720, 180}}));
    EXPECT_EQ(static_cast<Byte>(log->calls.first().input[11]), 0xAB);
    EXPECT_EQ(pauses, std::vector<int>(20, 5));
}

TEST_F(ProfileWriterTest, BadSlotsAndLengthsWriteNothing) {
    TMacroImage image{};
    TButtonTables tables{};
    // A memory slot above 1 is reported as result 87, while a negative one throws.
    EXPECT_EQ(WriteMacroTables(command, image, 2, kMacroSlotBase), 87u);
    EXPECT_EQ(WriteButtonTables(command, tables, 2, kButtonTableBase), 87u);
    EXPECT_THROW(WriteButtonTables(command, tables, -1, kButtonTableBase), RangeError);
    for (const Integer length : {181, -3}) {
        // The length is a signed four-byte number, low byte first: -3 is FD FF FF FF, and 181 is
        // one more than a slot holds.
        image[3600 + 4 * 19] = static_cast<Byte>(length);
        image[3600 + 4 * 19 + 3] = length < 0 ? 0xFF : 0;
        image[3600 + 4 * 19 + 1] = length < 0 ? 0xFF : 0;
        image[3600 + 4 * 19 + 2] = length < 0 ? 0xFF : 0;
        EXPECT_THROW(WriteMacroTables(command, image, 0, kMacroSlotBase), RangeError) << length;
    }
    EXPECT_TRUE(log->calls.isEmpty());
    // The bad length is in the last slot, yet not one of the 19 empty slots before it has paused,
    // so lengths are checked before the first slot is handled.
    EXPECT_TRUE(pauses.empty());
}

TEST_F(ProfileWriterTest, WithoutTheDeviceTheWritersReportItAndKeepTheirPauses) {
    log->present = false;
    TButtonTables tables{};
    EXPECT_EQ(WriteButtonTables(command, tables, 0, kButtonTableBase), 21u);
    EXPECT_EQ(WriteSettingsBlock(command, TSettingsBlock{}, 104), 21u);
    // All four come from the button tables, which go on after a failed write; the settings block
    // adds no pause.
    EXPECT_EQ(pauses.size(), 4u);
}

// Both memory slots of the default profile, written as Apply does, into a real virtual mouse.
TEST(ProfileIntoVirtualMouse, BothSlotsLandInItsMemory) {
    test::VmouseProcess mouse;
    ASSERT_TRUE(mouse.start()) << mouse.output().toStdString();
    TnxSTDCommand command(QStringLiteral(TZGM_BIN_DIR "/config.ini"), nullptr);
    ScopedPauseHandler noSleeping([](int) {});

    auto slot0 = defaultProfile();
    // Slot 0's sixth light byte and slot 1's first settings byte share address 173. The values 9
    // and 3 differ so that the check below can tell which was written last.
    slot0->MouseSettingInfo.LEDConfig.BREATH_SECOND = 9;
    auto slot1 = defaultProfile();
    slot1->MouseSettingInfo.CPILevel = 3;
    assignMacro(*slot1, PROFILE_STATE_SHIFT, 7, keyMacro(4, 2, 0));
    const TProfileBlocks blocks[2] = {EncodeProfileBlocks(*slot0), EncodeProfileBlocks(*slot1)};
    // Slot 0 has to be written first, otherwise its light block would overwrite slot 1's CPILevel.
    for (int s = 0; s < 2; ++s) {
        const TProfileBlocks& b = blocks[s];
        EXPECT_EQ(WriteMacroTables(command, b.Macros, s, kMacroSlotBase), 0u);
        EXPECT_EQ(WriteButtonTables(command, b.Tables, s, kButtonTableBase), 0u);
        EXPECT_EQ(WriteLEDBlock(command, b.LED, kLEDBlockAddress[s]), 0u);
        EXPECT_EQ(WriteSettingsBlock(command, b.Settings, kSettingsBlockAddress[s]), 0u);
    }
    EXPECT_EQ(WriteDeviceByte(command, blocks[0].ReportRateCode, kAddressReportRate), 0u);

    const QByteArray memory = mouse.memory();
    ASSERT_EQ(memory.size(), 65536);
    const auto at = [&](int address, int n) {
        return bytes(reinterpret_cast<const Byte*>(memory.constData()) + address,
                     static_cast<std::size_t>(n));
    };
    for (int k = 0; k < 8; ++k) {
        // Blocks 0 to 3 are the sets of slot 0 and blocks 4 to 7 those of slot 1.
        EXPECT_EQ(at(256 + 965 * k, 65),
                  bytes(blocks[k / 4].Tables[static_cast<std::size_t>(k % 4)]))
            << "set block " << k;
    }
    EXPECT_EQ(at(104, 32), bytes(blocks[0].Settings));
    EXPECT_EQ(at(173, 32), bytes(blocks[1].Settings));
    EXPECT_EQ(at(168, 5), bytes(blocks[0].LED.data(), 5));
    EXPECT_EQ(at(173, 1), std::vector<int>{3}) << "slot 1's CPILevel overwrites the 6th light byte";
    EXPECT_EQ(at(237, 6), bytes(blocks[1].LED));
    EXPECT_EQ(at(101, 1), std::vector<int>{2});
    // The Shift set is number 3, so in slot 1 it is block 4 + 3 = 7.
    const int shiftMacro = 321 + 965 * 7;
    EXPECT_EQ(at(shiftMacro, 7), (std::vector<int>{132, 6, 0, 4, 6, 0, 0}));
    // Eight blocks end at 256 + 8 * 965 = 7976; nothing may be written beyond them.
    EXPECT_EQ(at(7976, 65536 - 7976), std::vector<int>(65536 - 7976, 0));

    const QStringList lines = mouse.callLines();
    // Each slot takes four tables, one light block and one settings block. One macro and the
    // report rate bring the total to 14; empty macro slots send nothing.
    ASSERT_EQ(lines.size(), 2 * 6 + 1 + 1) << lines.join('\n').toStdString();
    EXPECT_EQ(
        lines[0].section(' ', 1),
        "0x80004000 0200014100fafafa 256 65 " +
            QByteArray(reinterpret_cast<const char*>(blocks[0].Tables[0].data()), 65).toHex());
    EXPECT_EQ(lines[6].section(' ', 1).toStdString(),
              "0x80004000 02a41b0600fafafa 7076 6 840600040600")
        << "the one macro of slot 1, before its button tables";
    EXPECT_EQ(lines.last().section(' ', 1).toStdString(), "0x80004000 0265000100fafafa 101 1 02");
}

} // namespace
