/*
 * Checks the writers that fill raw blocks with default profiles and default settings. A writer
 * receives a QByteArray, grows it if it is empty and sets the bytes in place; the helpers here
 * then copy the block into a typed record so that fields can be compared. The two writers treat
 * old content differently: the profile writer clears the whole record first, while the settings
 * writer changes a short list of fields and leaves the other bytes alone. Blocks prefilled with a
 * marker byte make that difference visible.
 */
#include "core/records/constant_tables.h"
#include "core/records/profile_defaults.h"
#include "core/records/profile_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace tzgm;

namespace {

// Copies the block instead of casting its pointer, so the record has its own aligned storage and
// outlives the block. The block must hold at least kProfileSize bytes, as the copy does not check;
// a longer tail is ignored.
std::unique_ptr<TMouseProfileInfoLayerkeyEx> asProfile(const QByteArray& block) {
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    std::memcpy(profile.get(), block.constData(), kProfileSize);
    return profile;
}

std::unique_ptr<TALLPROFILESETTINGINFO> asSettings(const QByteArray& block) {
    auto settings = std::make_unique<TALLPROFILESETTINGINFO>();
    std::memcpy(settings.get(), block.constData(), kSettingsSize);
    return settings;
}

QByteArray defaultProfile(int sensorType = kSensorTypeIndexed) {
    QByteArray block;
    WriteDefaultProfile(block, sensorType);
    return block;
}

} // namespace

TEST(DefaultProfile, ButtonsOfTheNormalSet) {
    const QByteArray block = defaultProfile();
    ASSERT_EQ(block.size(), static_cast<qsizetype>(kProfileSize));
    const auto p = asProfile(block);
    EXPECT_EQ(p->MouseSettingInfo.ButtonCount, 8);

    struct Expected {
        int functionIndex;
        int functionCode;
        int group;
        int loops;
    };
    // Buttons 3 and 4 take function rows 4 and 3, in crossed order. Buttons 6 and 7 share row 29
    // and differ only in their loop count, 2 against 3.
    const Expected expected[8] = {
        {0, 1, 1, 0}, {1, 2, 1, 0},  {2, 3, 1, 0},   {4, 5, 1, 0},
        {3, 4, 1, 0}, {30, 8, 0, 0}, {29, 18, 5, 2}, {29, 18, 5, 3},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const TBUTTONFUNCINFO& b = p->MouseButtonConfigInfo().ButtonFuncInfo[i];
        EXPECT_EQ(b.ButtonIndex, i);
        EXPECT_EQ(b.FunctionIndex, expected[i].functionIndex);
        EXPECT_EQ(b.FunctionCode, expected[i].functionCode);
        // The code is stored beside the row index, so the two have to agree with the table;
        // changing one without the other would leave a contradictory button.
        EXPECT_EQ(b.FunctionCode, ButtonFunctionTable[b.FunctionIndex].FunctionCode);
        EXPECT_EQ(b.FunctionGroup, expected[i].group);
        EXPECT_EQ(b.MenuID, 0);
        EXPECT_EQ(b.FireKey.nLoopCount, expected[i].loops);
        // The delay is set just for the two buttons that loop; the others keep 0.
        EXPECT_EQ(b.FireKey.DelyValue, expected[i].loops ? 60 : 0);
    }
    for (int i = 8; i < kButtonSlots; ++i) {
        const TBUTTONFUNCINFO& b = p->MouseButtonConfigInfo().ButtonFuncInfo[i];
        // Looks at raw bytes so that padding and fields not named here must be zero as well.
        const auto* bytes = reinterpret_cast<const Byte*>(&b);
        EXPECT_TRUE(std::all_of(bytes, bytes + sizeof b, [](Byte x) { return x == 0; }))
            << "button " << i;
    }
}

TEST(DefaultProfile, SetsMouseSettingsAndNothingElse) {
    const QByteArray block = defaultProfile();
    // One button set has 33 nonzero bytes: 7 in the button indexes, 7 in the function indexes, 8
    // in the codes, 7 in the groups, 2 loop counts and 2 delays. Four equal sets make 132, and the
    // mouse settings add 24, of which 12 are the X, Y and Enabled values of four stages. That
    // gives 156, so a stray default anywhere in the record changes the count.
    EXPECT_EQ(std::count_if(block.begin(), block.end(), [](char c) { return c != 0; }), 156);

    const auto p = asProfile(block);
    const auto& normal = p->MouseButtonConfigInfo();
    EXPECT_EQ(std::memcmp(&p->MouseButtonConfigInfoAlt(), &normal, sizeof normal), 0);
    EXPECT_EQ(std::memcmp(&p->MouseButtonConfigInfoCtrl(), &normal, sizeof normal), 0);
    EXPECT_EQ(std::memcmp(&p->MouseButtonConfigInfoShift(), &normal, sizeof normal), 0);
    const auto* win = reinterpret_cast<const Byte*>(&p->MouseButtonConfigInfoWin());
    // The Win set is the exception: it stays zero while Alt, Ctrl and Shift repeat the normal set.
    EXPECT_TRUE(std::all_of(win, win + sizeof normal, [](Byte x) { return x == 0; }));
    for (const auto& list : p->MacroKeyInfoListSet) {
        EXPECT_EQ(list.nMacroInfoCount, 0);
    }

    const auto& m = p->MouseSettingInfo;
    EXPECT_EQ(m.VWheelSpeed, 3);
    EXPECT_EQ(m.DoubleClickSpeed, 550);
    EXPECT_EQ(m.PointerSpeed, 10);
    EXPECT_EQ(m.PointerAcceleration, 0);
    EXPECT_EQ(m.ReportRate, 500);
    EXPECT_EQ(m.CPILevel, 4);
    EXPECT_EQ(m.LEDConfig.R, 255);
    EXPECT_EQ(m.LEDConfig.G, 0);
    EXPECT_EQ(m.LEDConfig.B, 0);
    EXPECT_EQ(m.LEDConfig.BRIGHT_LEVEL, 1);
    EXPECT_EQ(m.LEDConfig.BREATH_SPEED, 1);
    EXPECT_EQ(m.LEDConfig.BREATH_SECOND, 0);
}

TEST(DefaultProfile, DpiStagesFollowTheSensorType) {
    struct Case {
        int sensor;
        Word stages[4];
        int current;
    };
    // The indexed sensor stores row numbers of DPITable, the direct one stores DPI values
    // themselves. A sensor type that is neither gets no stages, and its current index stays 0.
    const Case cases[] = {
        {kSensorTypeIndexed, {1, 3, 5, 7}, 1},
        {kSensorTypeDirect, {800, 1600, 2500, 5000}, 1},
        {0, {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensor);
        const auto p = asProfile(defaultProfile(c.sensor));
        const auto& m = p->MouseSettingInfo;
        EXPECT_EQ(m.CurrentCPIIndex, c.current);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(m.CPIState[i].X, c.stages[i]);
            EXPECT_EQ(m.CPIState[i].Y, c.stages[i]);
            // A nonzero current index marks the cases in which stages were written, so it also
            // tells whether the first four must be enabled.
            EXPECT_EQ(m.CPIState[i].Enabled, c.current ? 1 : 0);
        }
        for (int i = 4; i < kDpiStageSlots; ++i) {
            EXPECT_EQ(m.CPIState[i].X, 0);
            EXPECT_EQ(m.CPIState[i].Enabled, 0);
        }
    }
    // Stage rows of the indexed sensor show 800, 1600, 2500 and 3500 DPI.
    EXPECT_EQ(DPITable[1].DisplayDPI, 800);
    EXPECT_EQ(DPITable[7].DisplayDPI, 3500);
}

TEST(DefaultProfile, ClearsTheRecordAndKeepsALongerTail) {
    // The marker fill shows both halves of the rule: inside the record each old byte must give way
    // to the default or zero, and beyond kProfileSize the markers must survive.
    QByteArray block(400000, '\x5a');
    WriteDefaultProfile(block, kSensorTypeIndexed);
    ASSERT_EQ(block.size(), 400000);
    EXPECT_EQ(block.left(static_cast<qsizetype>(kProfileSize)), defaultProfile());
    EXPECT_EQ(block.mid(static_cast<qsizetype>(kProfileSize)),
              QByteArray(400000 - static_cast<int>(kProfileSize), '\x5a'));
}

TEST(DefaultSettings, WritesTheListedFieldsOnly) {
    QByteArray block(static_cast<qsizetype>(kSettingsSize), '\x77');
    WriteDefaultSettings(block, "0409");
    ASSERT_EQ(block.size(), static_cast<qsizetype>(kSettingsSize));
    const auto s = asSettings(block);
    for (int i = 0; i < kProfileCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s->Allgameset[i].GameFlag, i == 0 ? 1 : 0);
        EXPECT_EQ(s->Allgameset[i].StorageKind, 0);
        EXPECT_EQ(s->Allgameset[i].FilePath[0], 0);
        // Two untouched marker bytes read as 0x7777. Clearing the first code unit is enough to
        // make the path empty.
        EXPECT_EQ(s->Allgameset[i].FilePath[1], 0x7777) << "only the first code unit";
    }
    EXPECT_EQ(s->CurrentProfileIndex, 0);
    EXPECT_EQ(s->CurrentLanguage, 0);
    EXPECT_EQ(s->ReservedData.IntegerData[0], 1);
    EXPECT_EQ(s->ReservedData.IntegerData[1], 0);
    EXPECT_EQ(s->ReservedData.IntegerData[2], 1);
    EXPECT_EQ(s->ReservedData.IntegerData[3], 0x77777777) << "elements 3 to 9 keep their values";
    EXPECT_EQ(s->ReservedData.IntegerData[9], 0x77777777);
    EXPECT_EQ(s->LayerkeyOptions.ShortCutsType, 1);
    EXPECT_EQ(s->LayerkeyOptions.EnableFeature, 0);
    EXPECT_EQ(s->LayerkeyOptions.EnableGroup1, 1);
    EXPECT_EQ(s->LayerkeyOptions.EnableGroup4, 1);

    // Every byte outside the listed fields is untouched: 5 x (2 + 2 + 1) + 2 + 1 + 12 + 24.
    const qsizetype touched =
        std::count_if(block.begin(), block.end(), [](char c) { return c != '\x77'; });
    // The sum is 25 + 2 + 1 + 12 + 24 = 64 bytes. Counting changed bytes works because the
    // defaults written here are zeros and ones, none of which contains the marker 0x77.
    EXPECT_EQ(touched, 5 * 5 + 2 + 1 + 12 + 24);
}

TEST(DefaultSettings, LanguageFromTheSystemLanguageId) {
    // Only the two Chinese ids listed here select a language other than 0; Spanish, English and an
    // empty id share 0.
    const std::pair<const char*, int> cases[] = {
        {"0804", 1}, {"0404", 2}, {"0409", 0}, {"0C0A", 0}, {"", 0}};
    for (const auto& [id, language] : cases) {
        QByteArray block;
        WriteDefaultSettings(block, id);
        EXPECT_EQ(block.size(), static_cast<qsizetype>(kSettingsSize)) << "an empty block grows";
        EXPECT_EQ(asSettings(block)->CurrentLanguage, language) << id;
    }
}
