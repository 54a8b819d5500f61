// ctest-labels: threads
#include "core/keys/key_code.h"

#include "core/records/profile_records.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <thread>
#include <vector>

namespace tzgm {
namespace {

// One expected look-up result: vk and extended are the inputs, hid and description the outputs. A
// hid of 0 stands for a key without a usage, so a row can expect a name and still expect no usage.
struct KeyCase {
    int vk;
    int extended;
    int hid;
    const char* description;
};

class KeyLookup : public testing::TestWithParam<KeyCase> {};

// Usage and description are asked for with the same key code and flag, so one row shows that both
// look-ups choose the same variant of a key.
TEST_P(KeyLookup, GivesUsageAndDescription) {
    const auto& c = GetParam();
    EXPECT_EQ(VKToHIDCode(c.vk, c.extended), c.hid);
    EXPECT_EQ(GetKeyDescription(c.vk, c.extended), QString::fromLatin1(c.description));
}

// A description such as UNDEFINED_041 is the default for a key no table serves, with the key code
// in three upper-case hex digits: 65 is 0x41. Plain "Undefined" comes from a gap row inside the
// main table instead. Code 254 still gets a default, while 255 is already outside and gives an
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyLookup,
    testing::Values(
        // Enter and keypad Enter share a key code and a name.
        KeyCase{13, 0, 40, "ENTER"}, KeyCase{13, 1, 88, "ENTER"},
        // Navigation keys: keypad usage without the flag, the dedicated key with it.
        KeyCase{36, 0, 95, "HOME"}, KeyCase{36, 1, 74, "HOME"}, KeyCase{33, 0, 97, "PAGE UP"},
        KeyCase{40, 1, 81, "DOWN ARROW"},
        // A row that serves both variants answers flag 1 itself; any other flag does not.
        KeyCase{45, 0, 73, "INS"}, KeyCase{45, 1, 73, "INS"}, KeyCase{45, 2, 0, "UNDEFINED_02D"},
        KeyCase{13, 2, 88, "ENTER"}, KeyCase{13, -1, 88, "ENTER"},
        // Letters, digits, function keys, keypad digits.
        KeyCase{65, 0, 4, "A"}, KeyCase{90, 0, 29, "Z"}, KeyCase{48, 0, 39, "0"},
        KeyCase{49, 0, 30, "1"}, KeyCase{57, 0, 38, "9"}, KeyCase{112, 0, 58, "F1"},
        KeyCase{123, 0, 69, "F12"}, KeyCase{124, 0, 104, "F13"}, KeyCase{135, 0, 115, "F24"},
        KeyCase{96, 0, 98, "NUMPAD 0"}, KeyCase{105, 0, 97, "NUMPAD 9"},
        // A normal key has no extended variant.
        KeyCase{65, 1, 0, "UNDEFINED_041"},
        // Mouse buttons have names but no usage.
        KeyCase{1, 0, 0, "Mouse Left Click"}, KeyCase{2, 0, 0, "Mouse Right Click"},
        KeyCase{4, 0, 0, "Mouse Middle Click"}, KeyCase{0, 0, 0, ""},
        // Gaps inside the tables and keys beyond them.
        KeyCase{5, 0, 0, "Undefined"}, KeyCase{159, 0, 0, "Undefined"},
        KeyCase{224, 0, 0, "Undefined"}, KeyCase{184, 0, 0, "UNDEFINED_0B8"},
        KeyCase{200, 0, 0, "UNDEFINED_0C8"}, KeyCase{254, 1, 0, "UNDEFINED_0FE"},
        // OEM keys and consumer-page keys.
        KeyCase{186, 0, 51, ";:"}, KeyCase{192, 0, 53, "~`"}, KeyCase{220, 0, 49, "\\|"},
        KeyCase{222, 0, 52, "'\""}, KeyCase{226, 0, 0, "\\|"},
        KeyCase{179, 1, 205, "MEDIA_PLAY_PAUSE"}, KeyCase{173, 0, 226, "VOLUME_MUTE"},
        KeyCase{183, 1, 402, "LAUNCH_APP2"}, KeyCase{91, 1, 227, "L WIN"},
        KeyCase{168, 0, 551, "BROWSER_REFRESH"}, KeyCase{169, 0, 550, "BROWSER_STOP"},
        // Of the left and right modifier keys only the right ones serve flag 1.
        KeyCase{160, 1, 0, "UNDEFINED_0A0"}, KeyCase{161, 1, 229, "R SHIFT"},
        KeyCase{162, 0, 224, "L CTRL"}, KeyCase{165, 1, 230, "R ALT"},
        // Codes outside the look-ups give nothing and never read past them.
        KeyCase{255, 0, 0, ""}, KeyCase{-1, 0, 0, ""}, KeyCase{-1, 1, 0, ""},
        KeyCase{100000, 1, 0, ""}, KeyCase{INT_MIN, 0, 0, ""}));

// The position of a row decides which key it belongs to, so a row inserted or dropped in the
// middle of a table would shift every later one. The test ties each row's own key code to its
// position.
TEST(KeyCodeTables, ListConsecutiveKeysWithTheirFlag) {
    // The tables are arrays of different lengths, so each is seen here as a pointer and a count,
    // which lets one loop walk them all.
    struct Table {
        const TKeyboardInfoTable* rows;
        std::size_t count;
        int firstVK;
    };
    const std::vector<Table> tables{{KeyboardInfoTable.data(), KeyboardInfoTable.size(), 0},
                                    {OEMKeyTable1.data(), OEMKeyTable1.size(), 186},
                                    {OEMKeyTable2.data(), OEMKeyTable2.size(), 219},
                                    {KeypadEnterKeyTable.data(), KeypadEnterKeyTable.size(), 13},
                                    {NavigationKeyTable.data(), NavigationKeyTable.size(), 33}};
    // The set lives outside the loops so that a name repeated in another table is found as well as
    // one repeated within a table.
    std::set<std::string> names;
    for (const auto& table : tables) {
        for (std::size_t i = 0; i < table.count; ++i) {
            const auto& row = table.rows[i];
            SCOPED_TRACE(row.VKName);
            // In the table that starts at 219, for example, the row at position 3 must carry key
            // code 222.
            EXPECT_EQ(row.VKCode, table.firstVK + static_cast<int>(i));
            EXPECT_EQ(row.ScanCode, 0);
            EXPECT_TRUE(row.Extended == kRowOfNormalKey || row.Extended == kRowOfExtendedKey);
            EXPECT_TRUE(row.HIDCode == kNoHIDCode || row.HIDCode > 0);
            // The Enter and navigation tables hold second variants of keys 13 and 33 to 40, which
            // the main table also covers, so their names are left out of the uniqueness check. The
            // other three tables cover separate key ranges.
            if (table.rows != KeypadEnterKeyTable.data() &&
                table.rows != NavigationKeyTable.data()) {
                EXPECT_TRUE(names.insert(row.VKName).second) << "name used twice";
            }
        }
    }
}

// Letters, digits, function keys and keypad digits follow a rule each; every one of their
// rows must follow it, not only the ends of the runs.
TEST(KeyCodeTables, RuledRowsFollowTheirRule) {
    // Each run gives its key range and three functions that compute the expected usage,
    // description and name. The lambdas capture nothing, which is what lets them convert to the
    // plain function pointers declared here.
    const struct {
        int firstVK;
        int lastVK;
        // Letters give 65 - 61 = 4 up to 90 - 61 = 29. Digit 1 gives 49 - 19 = 30 and 9 gives 38,
        // with 0 following at 39. F12 gives 57 + 12 = 69, but F13 jumps to 91 + 13 = 104. Keypad 1
        // gives 88 + 1 = 89 and keypad 0 comes last at 98.
        int (*usage)(int vk);
        QString (*description)(int vk);
        QString (*name)(int vk);
    } runs[] = {
        {65, 90, [](int vk) { return vk - 61; }, [](int vk) { return QString(QChar(vk)); },
         [](int vk) { return QStringLiteral("VK_") + QChar(vk); }},
        {48, 57, [](int vk) { return vk == 48 ? 39 : vk - 19; },
         [](int vk) { return QString(QChar(vk)); },
         [](int vk) { return QStringLiteral("VK_") + QChar(vk); }},
        {112, 135, [](int vk) { return vk - 111 <= 12 ? 57 + (vk - 111) : 91 + (vk - 111); },
         [](int vk) { return QStringLiteral("F%1").arg(vk - 111); },
         [](int vk) { return QStringLiteral("VK_F%1").arg(vk - 111); }},
        {96, 105, [](int vk) { return vk == 96 ? 98 : 88 + (vk - 96); },
         [](int vk) { return QStringLiteral("NUMPAD %1").arg(vk - 96); },
         [](int vk) { return QStringLiteral("VK_NUMPAD%1").arg(vk - 96); }},
    };
    for (const auto& run : runs) {
        for (int vk = run.firstVK; vk <= run.lastVK; ++vk) {
            SCOPED_TRACE(vk);
            // The main table starts at key code 0, so the key code is the index.
            const auto& row = KeyboardInfoTable[static_cast<std::size_t>(vk)];
            EXPECT_EQ(QString::fromLatin1(row.VKName), run.name(vk));
            EXPECT_EQ(row.HIDCode, run.usage(vk));
            EXPECT_EQ(row.Extended, kRowOfNormalKey);
            EXPECT_EQ(QString::fromLatin1(row.KeyDescription), run.description(vk));
            // The table row was checked above; these two calls check that the look-up hands out
            // the same usage for flag 0 and none for flag 1.
            EXPECT_EQ(VKToHIDCode(vk, 0), run.usage(vk));
            EXPECT_EQ(VKToHIDCode(vk, 1), 0);
        }
    }
}

// The gaps are checked from two sides: the number of undefined rows in the whole table, and the
// name and usage of each listed gap. The total catches a real key that was left undefined without
// being listed.
TEST(KeyCodeTables, GapsOfTheKeyListAreUndefined) {
    std::vector<int> gaps{5, 6, 7, 10, 11, 14, 15, 94, 95};
    for (int k = 21; k <= 26; ++k)
        gaps.push_back(k);
    for (int k = 28; k <= 31; ++k)
        gaps.push_back(k);
    for (int k = 58; k <= 64; ++k)
        gaps.push_back(k);
    for (int k = 136; k <= 143; ++k)
        gaps.push_back(k);
    for (int k = 146; k <= 159; ++k)
        gaps.push_back(k);
    // Nine single codes plus runs of 6, 4, 7, 8 and 14 make 48. A wrong loop bound stops the test
    // here, before the list is used.
    ASSERT_EQ(gaps.size(), 48u);
    int undefinedRows = 0;
    for (const auto& row : KeyboardInfoTable) {
        // Both conditions are needed, because mouse buttons also lack a usage but have a real
        // description. QLatin1String compares the characters, where comparing the two char
        // pointers would not.
        undefinedRows += row.HIDCode == kNoHIDCode &&
                         QLatin1String(row.KeyDescription) == QLatin1String("Undefined");
    }
    EXPECT_EQ(undefinedRows, 48);
    for (int k : gaps) {
        const auto& row = KeyboardInfoTable[static_cast<std::size_t>(k)];
        // Gap rows in the table use two hex digits, so 5 gives VK_UNDEFINED_05 and 159 gives
        // VK_UNDEFINED_9F. Rows filled in by default use three.
        EXPECT_EQ(QString::fromLatin1(row.VKName),
                  QStringLiteral("VK_UNDEFINED_%1").arg(k, 2, 16, QLatin1Char('0')).toUpper());
        EXPECT_EQ(row.HIDCode, kNoHIDCode);
    }
}

// Walks every row of both look-ups and decides from the key code alone whether it must come from a
// table or be a default.
TEST(KeyCodeTables, LookupsHoldTableRowsOrDefaults) {
    const auto& normal = KeyCodeByVK();
    const auto& extended = ExtendedKeyCodeByVK();
    for (int k = 0; k < kKeyCodeByVKRows; ++k) {
        SCOPED_TRACE(k);
        const auto& n = normal[static_cast<std::size_t>(k)];
        const auto& e = extended[static_cast<std::size_t>(k)];
        // Three tables feed the normal look-up: 0 to 183, 186 to 192 and 219 to 226. Codes between
        // them, such as 184 or 200, keep their default row.
        const bool normalFromTable = k <= 183 || (k >= 186 && k <= 192) || (k >= 219 && k <= 226);
        const bool extendedFromTable = k == 13 || (k >= 33 && k <= 40);
        // A default row is marked by key code -1, so it can be told from a table row even where
        // both have no usage.
        EXPECT_EQ(n.VKCode, normalFromTable ? k : -1);
        EXPECT_EQ(e.VKCode, extendedFromTable ? k : -1);
        EXPECT_EQ(e.Extended, kRowOfExtendedKey);
        if (!normalFromTable) {
            // Code 200 becomes 0C8; the padding to three digits is part of the expected name.
            const auto digits = QStringLiteral("%1").arg(k, 3, 16, QLatin1Char('0')).toUpper();
            EXPECT_EQ(QString::fromLatin1(n.VKName), QStringLiteral("VK_UNDEFINED_") + digits);
            EXPECT_EQ(QString::fromLatin1(n.KeyDescription), QStringLiteral("UNDEFINED_") + digits);
            EXPECT_EQ(n.Extended, kRowOfNormalKey);
            EXPECT_EQ(n.HIDCode, kNoHIDCode);
        }
    }
}

TEST(KeyCodeTables, FirstUseFromManyThreadsBuildsOnce) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so each one writes to its own element and the vector never
    // reallocates under them.
    std::vector<int> results(8);
    for (std::size_t i = 0; i < results.size(); ++i) {
        // The index is captured by value because the loop changes i while earlier threads may
        // still be running.
        threads.emplace_back([&results, i] {
            BuildKeyCodeTables();
            results[i] = VKToHIDCode(13, 1);
        });
    }
    // Joining comes before the results are read; it makes each thread's write visible here.
    for (auto& t : threads)
        t.join();
    for (int r : results)
        EXPECT_EQ(r, 88);
    // Two calls must return a reference to the same object, not a fresh table each time.
    EXPECT_EQ(&KeyCodeByVK(), &KeyCodeByVK());
}

// Each set flag adds its own text with a trailing plus sign. The four flags fill the low four
// bits, so 15 names them all and 16 or 0xFFF0 adds nothing.
TEST(ModifierText, JoinsInFixedOrderAndIgnoresOtherBits) {
    const struct {
        int flags;
        const char* text;
    } cases[] = {{0, ""},
                 {MOD_ALT, "Alt+"},
                 {MOD_WIN, "WIN+"},
                 {MOD_CTRL | MOD_SHIFT, "Ctrl+Shift+"},
                 {15, "Alt+Ctrl+Shift+WIN+"},
                 {16, ""},
                 {0xFFF0 | MOD_SHIFT, "Shift+"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetModifierText(c.flags), QString::fromLatin1(c.text)) << c.flags;
    }
}

// Alt, Ctrl and Shift have other bit values on the HID side: Ctrl is 1, Shift 2 and Alt 4, while
// Win is 8 on both. Alt with Shift thus gives 4 + 2 = 6, and Ctrl with Win 1 + 8 = 9. In -1 every
// bit is set, and only the four known ones come through as 15.
TEST(ModifierToHIDModifier, ReordersTheFourBits) {
    const struct {
        int flags;
        int hid;
    } cases[] = {{0, 0},
                 {MOD_ALT, HID_MOD_ALT},
                 {MOD_CTRL, HID_MOD_CTRL},
                 {MOD_SHIFT, HID_MOD_SHIFT},
                 {MOD_WIN, HID_MOD_WIN},
                 {MOD_ALT | MOD_SHIFT, 6},
                 {MOD_CTRL | MOD_WIN, 9},
                 {15, 15},
                 {16, 0},
                 {-1, 15}};
    for (const auto& c : cases) {
        EXPECT_EQ(ModifierToHIDModifier(c.flags), c.hid) << c.flags;
    }
}

} // namespace
} // namespace tzgm
