// ctest-labels: threads
#include "core/keys/shortcut_presets.h"

#include "core/records/range_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

namespace tzgm {
namespace {

// One shortcut in both of its forms: modifier, key code and extended flag for the combo array,
// then modifier and usage for the HID array. The two modifier values differ because each side
// numbers its bits its own way.
struct PresetRow {
    int comboModifier;
    int vk;
    int extended;
    int hidModifier;
    int usage;
};

// Compares bytes with a value-initialised object of the same type, so one helper serves both
// record types and covers each of their fields.
bool isZero(const auto& info) {
    const std::remove_cvref_t<decltype(info)> zero{};
    return std::memcmp(&info, &zero, sizeof info) == 0;
}

// Every named row of a group against both of its arrays; the rest must be all zero.
void expectGroup(const PresetArray<TCOMBOKEYINFO>& combo, const PresetArray<THID_CODE_INFO>& hid,
                 const std::vector<PresetRow>& rows) {
    // The loop runs over the whole array and not over the expected rows, so a preset added behind
    // the named ones fails the test until it is listed.
    for (std::size_t r = 0; r < combo.size(); ++r) {
        SCOPED_TRACE(r);
        if (r >= rows.size()) {
            EXPECT_TRUE(isZero(combo[r]));
            EXPECT_TRUE(isZero(hid[r]));
            continue;
        }
        const auto& row = rows[r];
        EXPECT_EQ(combo[r].nModifier, row.comboModifier);
        EXPECT_EQ(combo[r].nKeyValue1, row.vk);
        EXPECT_EQ(combo[r].nKey1Extended, row.extended);
        // These presets use one key each, so the second key stays empty in both forms.
        EXPECT_EQ(combo[r].nKeyValue2, 0);
        EXPECT_EQ(combo[r].nKey2Extended, 0);
        EXPECT_EQ(hid[r].nModifier, row.hidModifier);
        EXPECT_EQ(hid[r].nKeyValue1, row.usage);
        EXPECT_EQ(hid[r].nKeyValue2, 0);
    }
}

// Ctrl is 2 in the combo form and 1 in the HID form. The usage follows the letter rule: key 88
// gives 88 - 61 = 27.
TEST(ShortcutPresets, BasicRowsAreCtrlLetters) {
    expectGroup(BasicShortcuts(), HIDBasicShortcuts(),
                {{2, 88, 0, 1, 27},
                 {2, 67, 0, 1, 6},
                 {2, 86, 0, 1, 25},
                 {2, 65, 0, 1, 4},
                 {2, 70, 0, 1, 9},
                 {2, 78, 0, 1, 17},
                 {2, 80, 0, 1, 19},
                 {2, 83, 0, 1, 22}});
}

// Alt changes from 1 to 4 between the two forms, while Win is 8 in both. Key 115 is F4, whose
// usage is 57 + 4 = 61.
TEST(ShortcutPresets, AdvancedRowsAreAltAndWinCombinations) {
    expectGroup(AdvancedShortcuts(), HIDAdvancedShortcuts(),
                {{1, 9, 0, 4, 43},
                 {1, 115, 0, 4, 61},
                 {8, 69, 0, 8, 8},
                 {8, 82, 0, 8, 21},
                 {8, 68, 0, 8, 7},
                 {8, 76, 0, 8, 15}});
}

// Media keys carry no modifier and are listed with the extended flag set.
TEST(ShortcutPresets, MediaRowsAreConsumerUsages) {
    expectGroup(MediaKeys(), HIDMediaKeys(),
                {{0, 179, 1, 0, 205},
                 {0, 178, 1, 0, 183},
                 {0, 177, 1, 0, 182},
                 {0, 176, 1, 0, 181},
                 {0, 175, 1, 0, 233},
                 {0, 174, 1, 0, 234},
                 {0, 173, 1, 0, 226},
                 {0, 181, 1, 0, 387}});
}

TEST(ShortcutPresets, GettersCopyTheEntryOfTheIndex) {
    // Filled with nines so that a field the getter leaves alone would show up.
    TCOMBOKEYINFO combo{9, 9, 9, 9, 9};
    GetBasicShortcutPreset(1, combo);
    EXPECT_EQ(combo.nModifier, MOD_CTRL);
    EXPECT_EQ(combo.nKeyValue1, 67);
    EXPECT_EQ(combo.nKeyValue2, 0);
    GetAdvancedShortcutPreset(1, combo);
    EXPECT_EQ(combo.nModifier, MOD_ALT);
    EXPECT_EQ(combo.nKeyValue1, 115);
    // Index 49 is the last valid one and holds no shortcut. The getter still succeeds and
    // overwrites the earlier values with zeros.
    GetAdvancedShortcutPreset(49, combo);
    EXPECT_TRUE(isZero(combo));

    THID_CODE_INFO hid{9, 9, 9};
    GetMediaKeyPreset(0, hid);
    EXPECT_EQ(hid.nKeyValue1, 205);
    EXPECT_EQ(hid.nKeyValue2, 0);
    EXPECT_EQ(hid.nModifier, 0);
}

TEST(ShortcutPresets, GettersRejectAnIndexOutsideTheArrays) {
    // Holds the values next to both ends of the valid range 0 to 49, one further out, and the
    // extremes of int.
    for (int index : {-1, 50, 60, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(index);
        // Different values in each field; the modifier is the last member and so holds 5. They
        // must survive the exception, which shows that the index is checked before the record is
        // written.
        TCOMBOKEYINFO combo{1, 2, 3, 4, 5};
        EXPECT_THROW(GetBasicShortcutPreset(index, combo), RangeError);
        EXPECT_THROW(GetAdvancedShortcutPreset(index, combo), RangeError);
        EXPECT_EQ(combo.nKeyValue1, 1);
        EXPECT_EQ(combo.nModifier, 5);
        THID_CODE_INFO hid{1, 2, 3};
        EXPECT_THROW(GetMediaKeyPreset(index, hid), RangeError);
        EXPECT_EQ(hid.nKeyValue1, 1);
        EXPECT_EQ(hid.nModifier, 3);
    }
}

// The arguments are ints but the fields hold 0 to 65535, so a value outside that range raises
// instead of being cut to fit.
TEST(ShortcutPresets, MakeComboKeyInfoRejectsValuesOutsideTheFields) {
    TCOMBOKEYINFO info{};
    MakeComboKeyInfo(65535, 1, 2, 3, 4, info);
    EXPECT_EQ(info.nModifier, 65535);
    EXPECT_EQ(info.nKeyValue1, 1);
    EXPECT_EQ(info.nKey1Extended, 2);
    EXPECT_EQ(info.nKeyValue2, 3);
    EXPECT_EQ(info.nKey2Extended, 4);

    // Each round starts from valid arguments and spoils a single one, so every parameter is shown
    // to be checked by itself.
    const int good[] = {1, 2, 3, 4, 5};
    for (int field = 0; field < 5; ++field) {
        for (int bad : {-1, 65536}) {
            int args[5];
            std::copy(std::begin(good), std::end(good), args);
            args[field] = bad;
            // All sevens must remain: one bad argument, even the last, leaves the whole record as
            // it was.
            TCOMBOKEYINFO kept{7, 7, 7, 7, 7};
            EXPECT_THROW(MakeComboKeyInfo(args[0], args[1], args[2], args[3], args[4], kept),
                         RangeError)
                << field << " " << bad;
            EXPECT_EQ(kept.nKeyValue1, 7);
            EXPECT_EQ(kept.nModifier, 7);
        }
    }
}

// The modifier is expected in HID bits already and is stored as given, 1 | 2 = 3. The two keys go
// through the key look-up, each with its own flag: 13 with flag 1 gives 88, and 36 with flag 0
// gives 95.
TEST(ShortcutPresets, MakeHIDCodeInfoLooksUpBothKeys) {
    THID_CODE_INFO info{9, 9, 9};
    MakeHIDCodeInfo(HID_MOD_CTRL | HID_MOD_SHIFT, 13, 1, 36, 0, info);
    EXPECT_EQ(info.nModifier, 3);
    EXPECT_EQ(info.nKeyValue1, 88);
    EXPECT_EQ(info.nKeyValue2, 95);
    // Keys without a usage, or outside the key tables, give 0.
    MakeHIDCodeInfo(0, 1, 0, 300, 0, info);
    // Key 1 is a mouse button without a usage, and 300 lies outside the tables. Neither is an
    // error, unlike a modifier that does not fit its field.
    EXPECT_EQ(info.nKeyValue1, 0);
    EXPECT_EQ(info.nKeyValue2, 0);
    THID_CODE_INFO kept{7, 7, 7};
    EXPECT_THROW(MakeHIDCodeInfo(-1, 65, 0, 0, 0, kept), RangeError);
    EXPECT_THROW(MakeHIDCodeInfo(65536, 65, 0, 0, 0, kept), RangeError);
    EXPECT_EQ(kept.nKeyValue1, 7);
}

// Each thread reads a preset before it calls the build function, so the getter has to set up the
// arrays itself on first use, even when several threads arrive together.
TEST(ShortcutPresets, FirstUseFromManyThreadsGivesOneBuild) {
    std::vector<std::thread> threads;
    // One element per thread, allocated up front, so the threads share no element.
    std::vector<int> usages(8);
    for (std::size_t i = 0; i < usages.size(); ++i) {
        threads.emplace_back([&usages, i] {
            THID_CODE_INFO hid{};
            GetMediaKeyPreset(4, hid);
            BuildComboKeyPresets();
            usages[i] = hid.nKeyValue1;
        });
    }
    for (auto& t : threads)
        t.join();
    // Index 4 is key 175, whose usage is 233.
    for (int u : usages)
        EXPECT_EQ(u, 233);
    EXPECT_EQ(&BasicShortcuts(), &BasicShortcuts());
}

} // namespace
} // namespace tzgm
