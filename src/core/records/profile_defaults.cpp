/*
 * Builds a factory profile and factory settings as plain records, then copies their bytes into a
 * caller's block. Both writers first lengthen the block, because the copies that follow assume a
 * full record's worth of bytes. They differ in what survives: the profile writer replaces the
 * whole record, while the settings writer loads the stored record, changes chosen fields and puts
 * it back. Button defaults come from a small table combined with ButtonFunctionTable, and DPI
 * stages depend on the sensor type.
 */
#include "core/records/profile_defaults.h"

#include "core/records/constant_tables.h"
#include "core/records/profile_records.h"

#include <array>
#include <cstring>
#include <memory>

namespace tzgm {

namespace {

struct DefaultButton {
    int row; // of ButtonFunctionTable
    // Negative means the code is looked up in the table row; zero or above is used as given.
    Integer code;
    Byte group;
    Word fireLoops; // fire keys only
};

// Button 3 is Forward and button 4 Backward, against the order of the table's rows. The
// codes of DPI Switch and Fire Key are fixed here rather than read from their rows.
constexpr std::array<DefaultButton, 8> kDefaultButtons{{
    {kRowClick, -1, FUNCTION_GROUP_MOUSE, 0},
    {kRowRightClick, -1, FUNCTION_GROUP_MOUSE, 0},
    {kRowMiddle, -1, FUNCTION_GROUP_MOUSE, 0},
    {kRowForward, -1, FUNCTION_GROUP_MOUSE, 0},
    {kRowBackward, -1, FUNCTION_GROUP_MOUSE, 0},
    {kRowDpiSwitch, FUNC_DPI_SWITCH, FUNCTION_GROUP_DPI_MODE, 0},
    {kRowFireKey, FUNC_FIRE_KEY, FUNCTION_GROUP_FIRE, 2},
    {kRowFireKey, FUNC_FIRE_KEY, FUNCTION_GROUP_FIRE, 3},
}};
constexpr Word kFireKeyDelay = 60;

constexpr std::array<Word, 4> kIndexedStages{1, 3, 5, 7};           // rows of DPITable
constexpr std::array<Word, 4> kDirectStages{800, 1600, 2500, 5000}; // DPI

// Gives both axes the same value in the first four stage slots and marks them enabled. Slots 4 to
// 10 are not touched, so they stay disabled only because the caller cleared the record beforehand.
void setDefaultStages(TMouseSettingInfoLayerkeyEx& mouse, const std::array<Word, 4>& stages) {
    for (std::size_t i = 0; i < stages.size(); ++i) {
        mouse.CPIState[i].X = stages[i];
        mouse.CPIState[i].Y = stages[i];
        mouse.CPIState[i].Enabled = 1;
        mouse.UseDiffentXY[i] = 0;
    }
    mouse.CurrentCPIIndex = 1;
}

// Only lengthens, never cuts. The size test also keeps the unsigned subtraction below from
// wrapping when the block is already longer.
void growTo(QByteArray& block, std::size_t size) {
    if (static_cast<std::size_t>(block.size()) < size) {
        block.append(QByteArray(static_cast<qsizetype>(size - block.size()), '\0'));
    }
}

} // namespace

std::unique_ptr<TMouseProfileInfoLayerkeyEx> MakeDefaultProfile(int sensorType) {
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    std::memset(profile.get(), 0, kProfileSize);

    TMouseSettingInfoLayerkeyEx& mouse = profile->MouseSettingInfo;
    mouse.ButtonCount = static_cast<Integer>(kDefaultButtons.size());
    for (std::size_t i = 0; i < kDefaultButtons.size(); ++i) {
        const DefaultButton& def = kDefaultButtons[i];
        TBUTTONFUNCINFO& button = profile->MouseButtonConfigInfo().ButtonFuncInfo[i];
        button.ButtonIndex = static_cast<Word>(i);
        // The table row is stored even where the code is fixed, so index and code can come from
        // different sources.
        button.FunctionIndex = static_cast<Word>(def.row);
        button.FunctionCode = def.code >= 0 ? def.code : ButtonFunctionTable[def.row].FunctionCode;
        button.FunctionGroup = def.group;
        button.MenuID = 0;
        if (def.fireLoops != 0) {
            button.FireKey.nLoopCount = def.fireLoops;
            button.FireKey.DelyValue = kFireKeyDelay;
        }
    }

    mouse.VWheelSpeed = 3;
    mouse.DoubleClickSpeed = 550;
    mouse.PointerSpeed = 10;
    mouse.PointerAcceleration = 0;
    mouse.ReportRate = 500;
    mouse.CPILevel = 4;
    mouse.LEDConfig.R = 255;
    mouse.LEDConfig.G = 0;
    mouse.LEDConfig.B = 0;
    mouse.LEDConfig.BRIGHT_LEVEL = 1;
    mouse.LEDConfig.BREATH_SPEED = 1;

    // Any other sensor type leaves the stages and CurrentCPIIndex at zero, although CPILevel is
    // already 4.
    if (sensorType == kSensorTypeIndexed) {
        setDefaultStages(mouse, kIndexedStages);
    } else if (sensorType == kSensorTypeDirect) {
        setDefaultStages(mouse, kDirectStages);
    }

    // These copies must come after the button loop, since they duplicate its finished result. The
    // Win set is not assigned and keeps its zeros.
    profile->MouseButtonConfigInfoAlt() = profile->MouseButtonConfigInfo();
    profile->MouseButtonConfigInfoCtrl() = profile->MouseButtonConfigInfo();
    profile->MouseButtonConfigInfoShift() = profile->MouseButtonConfigInfo();
    return profile;
}

void WriteDefaultProfile(QByteArray& block, int sensorType) {
    growTo(block, kProfileSize);
    // The temporary profile lives until the end of this statement, so the pointer stays valid for
    // the copy.
    std::memcpy(block.data(), MakeDefaultProfile(sensorType).get(), kProfileSize);
}

void WriteDefaultSettings(QByteArray& block, const QString& languageId) {
    growTo(block, kSettingsSize);
    auto settings = std::make_unique<TALLPROFILESETTINGINFO>();
    // Loading the stored bytes first is what preserves the fields not assigned below; the block
    // must already hold kSettingsSize bytes here.
    std::memcpy(settings.get(), block.constData(), kSettingsSize);

    for (TGAMESETINFO& game : settings->Allgameset) {
        game.GameFlag = 0;
        game.StorageKind = 0;
        // Only the first code unit is cleared, which makes the path read as empty; the rest of the
        // array keeps its old contents.
        game.FilePath[0] = 0;
    }
    settings->CurrentProfileIndex = 0;
    settings->Allgameset[0].GameFlag = 1;

    if (languageId == QLatin1String("0804")) {
        settings->CurrentLanguage = 1;
    } else if (languageId == QLatin1String("0404")) {
        settings->CurrentLanguage = 2;
    } else {
        settings->CurrentLanguage = 0;
    }

    settings->ReservedData.IntegerData[kReservedRunAutoShow] = 1;
    // Slot 1 starts on profile 0 and slot 2 on profile 1, both zero-based and within the range
    // slotProfile accepts.
    settings->ReservedData.IntegerData[kReservedMode1Profile] = 0;
    settings->ReservedData.IntegerData[kReservedMode2Profile] = 1;

    TLayerkeyOptions& layerkey = settings->LayerkeyOptions;
    layerkey.ShortCutsType = 1;
    layerkey.EnableFeature = 0;
    layerkey.EnableGroup1 = 1;
    layerkey.EnableGroup2 = 1;
    layerkey.EnableGroup3 = 1;
    layerkey.EnableGroup4 = 1;

    std::memcpy(block.data(), settings.get(), kSettingsSize);
}

} // namespace tzgm
