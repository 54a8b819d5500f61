// Report rate (copied to every profile), the light (colour shown on the mouse at once,
// brightness and breathing speed at Apply) and the desktop pointer settings.
#include "config/pages/config_pages.h"

#include "core/store/dm.h"

#include <algorithm>

namespace tzgm::config {

namespace {

// The tag is the rate's index in kReportRates. A rate the table lacks gives -1, which
// SetReportCommand takes as a reason to leave the shown choice as it is.
int rateTag(Word rate) {
    const auto it = std::find(kReportRates.begin(), kReportRates.end(), rate);
    return it == kReportRates.end() ? -1 : static_cast<int>(it - kReportRates.begin());
}

// LightColour is a full ARGB value while the LED record gives only three channels, so alpha is
// fixed at FF: R 0x12, G 0x34 and B 0x56 give 0xFF123456.
quint32 opaque(const TLEDCONFIG& led) {
    return 0xFF000000u | (quint32{led.R} << 16) | (quint32{led.G} << 8) | quint32{led.B};
}

} // namespace

// ---- Report rate ----

void ConfigPages::ReportRateClicked(int Tag) {
    if (Tag < 0 || Tag >= static_cast<int>(kReportRates.size())) {
        return;
    }
    // The rate must be in FCurrentMouseSettingInfo before CopyReportRateToAllProfiles runs,
    // because that method takes its rate from there and not from a parameter.
    FDM->FCurrentMouseSettingInfo.ReportRate = kReportRates[static_cast<std::size_t>(Tag)];
    FDM->SaveBackToCurrentProfileInfo();
    FState.ReportRateChanged = true;
    CopyReportRateToAllProfiles();
    FState.SettingsModified = true;
    FView.ReportRateTag = Tag;
    Q_EMIT reportRateChanged();
}

void ConfigPages::CopyReportRateToAllProfiles() {
    const Word rate = FDM->FCurrentMouseSettingInfo.ReportRate;
    for (int p = 0; p < kProfileCount; ++p) {
        // A new record for each pass keeps the values of one profile out of the next. The whole
        // profile is read and written back, so the rate is the one field this loop changes.
        auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
        FDM->ReadProfileInfo(*profile, p);
        profile->MouseSettingInfo.ReportRate = rate;
        FDM->SaveBackToProfileInfo(*profile, p);
    }
}

void ConfigPages::SetReportCommand() {
    const int tag = rateTag(FDM->FCurrentMouseSettingInfo.ReportRate);
    // An unlisted rate keeps the tag shown before; the signal below still goes out.
    if (tag >= 0) {
        FView.ReportRateTag = tag;
    }
    Q_EMIT reportRateChanged();
}

// ---- Light ----

void ConfigPages::ColourSquareClicked(quint32 ARGB) {
    ApplyColour(ARGB, false);
}

void ConfigPages::ColourBoxChanged(quint32 ARGB) {
    ApplyColour(ARGB, true);
}

// Splits the colour by cutting each shifted value to a byte: 0xFF3366CC gives R 0x33, G 0x66, B
// 0xCC, and the alpha stays only in LightColour. The call from a square nests one call with
// FromColourBox true, which ends the recursion, so the nested send, store and signal all run
// before the outer ones.
void ConfigPages::ApplyColour(quint32 ARGB, bool FromColourBox) {
    FState.CurrentLEDConfig.R = static_cast<Byte>(ARGB >> 16);
    FState.CurrentLEDConfig.G = static_cast<Byte>(ARGB >> 8);
    FState.CurrentLEDConfig.B = static_cast<Byte>(ARGB);
    FView.LightColour = ARGB;
    if (!FromColourBox) {
        // A square sets the hidden colour box, whose own change handler sends the colour
        // once more: the mouse receives it twice.
        ApplyColour(ARGB, true);
    }
    SendCurrentLight();
    StoreCurrentLight();
    FState.SettingsModified = true;
    Q_EMIT lightChanged();
}

void ConfigPages::SendCurrentLight() {
    // The mouse gets the complement of each channel, so R 0x33 goes out as 0xCC. The inversion is
    // done on a copy because StoreCurrentLight writes CurrentLEDConfig to the profile, which holds
    // the colours uninverted.
    TLEDCONFIG sent = FState.CurrentLEDConfig;
    sent.R = static_cast<Byte>(~sent.R);
    sent.G = static_cast<Byte>(~sent.G);
    sent.B = static_cast<Byte>(~sent.B);
    FDevice.SendLEDConfig(sent);
}

// Replaces the profile's whole light record, not just the field that was edited. CurrentLEDConfig
// must therefore belong to the profile shown, which is what TConfigState::RefreshCopies sees to,
// or another profile's light would be written into this one.
void ConfigPages::StoreCurrentLight() {
    FDM->FCurrentMouseSettingInfo.LEDConfig = FState.CurrentLEDConfig;
    FDM->SaveBackToCurrentProfileInfo();
}

void ConfigPages::BrightnessChosen(int Tag) {
    // Tags 0 to 3 are stored as the level itself; anything else changes nothing. Unlike a colour,
    // the level is not sent to the mouse here.
    if (Tag < 0 || Tag > 3) {
        return;
    }
    FView.BrightnessTag = Tag;
    FState.CurrentLEDConfig.BRIGHT_LEVEL = static_cast<Byte>(Tag);
    StoreCurrentLight();
    FState.SettingsModified = true;
    Q_EMIT lightChanged();
}

void ConfigPages::BreathingSpeedChosen(int Tag) {
    if (Tag < 0 || Tag > 3) {
        return;
    }
    FView.BreathingTag = Tag;
    FState.CurrentLEDConfig.BREATH_SPEED = static_cast<Byte>(Tag);
    StoreCurrentLight();
    FState.SettingsModified = true;
    Q_EMIT lightChanged();
}

void ConfigPages::SetLEDCommand() {
    const TLEDCONFIG& led = FDM->FCurrentMouseSettingInfo.LEDConfig;
    // Both values are copied out first because led refers to the live record, which
    // BrightnessChosen overwrites through StoreCurrentLight. With a stored speed of 1 and a light
    // copy at 3, led.BREATH_SPEED would read 3 after that call, while s is still 1.
    const int b = led.BRIGHT_LEVEL;
    const int s = led.BREATH_SPEED;
    // A radio that becomes checked runs its handler, which writes the light copy back into
    // the profile; one already checked, or a value no radio has, runs nothing.
    if (b <= 3 && FView.BrightnessTag != b) {
        BrightnessChosen(b);
    }
    if (s <= 3 && FView.BreathingTag != s) {
        BreathingSpeedChosen(s);
    }
    FView.LightColour = opaque(FDM->FCurrentMouseSettingInfo.LEDConfig);
    Q_EMIT lightChanged();
}

// ---- Pointer ----

void ConfigPages::PointerTrackChanged(PointerTrack Track, int Value) {
    // Each case clamps first, so the profile and the track get values that agree: a scroll speed
    // of 14 is stored and shown as 10. Three tracks also fill SystemMouseSettings, whereas the
    // double-click time goes to the desktop at once.
    TMouseSettingInfoLayerkeyEx& mouse = FDM->FCurrentMouseSettingInfo;
    switch (Track) {
    case PointerTrack::ScrollSpeed:
        Value = std::clamp(Value, 1, 10);
        mouse.VWheelSpeed = static_cast<Word>(Value);
        FState.SystemMouseSettings.WheelScrollLines = Value;
        FView.ScrollSpeedTrack = Value;
        break;
    case PointerTrack::PointerSpeed:
        Value = std::clamp(Value, 1, 20);
        mouse.PointerSpeed = static_cast<Word>(Value);
        FState.SystemMouseSettings.PointerSpeed = Value;
        FView.PointerSpeedTrack = Value;
        break;
    case PointerTrack::DoubleClick: {
        Value = std::clamp(Value, kDoubleClickMin, kDoubleClickMax);
        // SetMouseParamCommand uses this same function to turn a stored time back into a track
        // position, so it has to be its own inverse over the range kDoubleClickMin to
        // kDoubleClickMax.
        const int time = DoubleClickTimeOfTrack(Value);
        mouse.DoubleClickSpeed = static_cast<Word>(time);
        FDesktop.SetDoubleClickTime(time);
        FView.DoubleClickTrack = Value;
        break;
    }
    case PointerTrack::Acceleration:
        Value = std::clamp(Value, 0, 3);
        mouse.PointerAcceleration = static_cast<Word>(Value);
        FState.SystemMouseSettings.AccelerationLevel = Value;
        FView.AccelerationTrack = Value;
        break;
    }
    FDM->SaveBackToCurrentProfileInfo();
    FState.PointerSettingsChanged = true;
    FState.SettingsModified = true;
    Q_EMIT pointerChanged();
}

// Clamps only what is shown and leaves the profile's values as they were stored. The desktop's
// double-click time does change here, so showing a profile is enough to apply it.
void ConfigPages::SetMouseParamCommand() {
    const TMouseSettingInfoLayerkeyEx& mouse = FDM->FCurrentMouseSettingInfo;
    FView.ScrollSpeedTrack = std::clamp<int>(mouse.VWheelSpeed, 1, 10);
    FView.PointerSpeedTrack = std::clamp<int>(mouse.PointerSpeed, 1, 20);
    FView.AccelerationTrack = std::clamp<int>(mouse.PointerAcceleration, 0, 3);
    // A stored time outside the track's range (0 or 65535 from elsewhere) would drive both the
    // track and the desktop outside it; it is taken at the nearest end of the range.
    const int time = std::clamp<int>(mouse.DoubleClickSpeed, kDoubleClickMin, kDoubleClickMax);
    FDesktop.SetDoubleClickTime(time);
    FView.DoubleClickTrack = DoubleClickTimeOfTrack(time);
    Q_EMIT pointerChanged();
}

void ConfigPages::DoubleClickTestStarted() {
    FView.DoubleClickTestTurning = true;
    Q_EMIT doubleClickTestChanged();
}

void ConfigPages::DoubleClickTestFinished() {
    FView.DoubleClickTestTurning = false;
    Q_EMIT doubleClickTestChanged();
}

bool ConfigPages::TakeMouseTestCentring() {
    // A one-time request: the count starts at 1 in TConfigState, the first call returns true and
    // clears it, and later calls return false until something sets it to 1 again.
    if (FState.MouseTestCentreCount != 1) {
        return false;
    }
    FState.MouseTestCentreCount = 0;
    return true;
}

} // namespace tzgm::config
