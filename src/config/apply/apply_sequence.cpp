/*
 * Carries out Apply: the settings are saved on the computer first, then the profiles bound to the
 * two mode slots are encoded in memory, and only then does the mouse receive them. Because
 * encoding is finished before the first device command, a value out of range ends the run with the
 * mouse untouched. The device calls follow one fixed order with pauses between them, and the first
 * nonzero code stops the run. Both the early ends and the full run tell the monitor through the
 * host, using the restart flag kept in the shared state.
 */
#include "config/apply/apply_sequence.h"

#include "core/device/device_packet.h"
#include "core/device/device_pause.h"
#include "core/device/profile_encoder_writers.h"
#include "core/driver/nx_std_command.h"
#include "core/records/device_memory_map.h"
#include "core/records/range_error.h"
#include "core/store/dm.h"
#include "uikit/language/translate.h"

namespace tzgm::config {
namespace {

const QString kWarningTitle = QStringLiteral("Warning!");
const QString kNoDeviceText =
    QStringLiteral("Please connect your mouse device before apply new settings!");
const QString kDeviceFailedText =
    QStringLiteral("The mouse did not take the new settings. They are saved on this computer; "
                   "please check that the mouse is connected and apply again!");
const QString kCannotEncodeText =
    QStringLiteral("Profile #%1 cannot be written to the mouse, nothing was sent:");
const QString kNotSavedText = QStringLiteral("The settings could not be saved on this computer!");

// The profile number bound to a slot, returned unchecked: CorrectSlotBindings has to run before it
// is used as an index.
int slotProfile(const TDM& dm, int slot) {
    return dm.FAllProfileSettingInfo.ReservedData
        .IntegerData[slot == 0 ? kReservedMode1Profile : kReservedMode2Profile];
}

} // namespace

TApplySequence::TApplySequence(TDM& dm, TnxSTDCommand& command, TConfigState& state,
                               ApplyHost& host)
    : FDM(dm), FCommand(command), FState(state), FHost(host) {}

// Replaces a binding outside 0 to kProfileCount - 1 with the slot's default: a stored -1 or
// kProfileCount becomes 0 in the first slot and 1 in the second. Valid numbers stay, even when
// both slots name the same profile.
void TApplySequence::CorrectSlotBindings() {
    auto& data = FDM.FAllProfileSettingInfo.ReservedData.IntegerData;
    if (data[kReservedMode1Profile] < 0 || data[kReservedMode1Profile] >= kProfileCount) {
        data[kReservedMode1Profile] = 0;
    }
    if (data[kReservedMode2Profile] < 0 || data[kReservedMode2Profile] >= kProfileCount) {
        data[kReservedMode2Profile] = 1;
    }
}

// Shows profiles counted from 1, so index 2 reads as #3. The constant false lets EncodeBothSlots
// return this call directly, with the text left in FLastMessage for ApplySettings to show.
bool TApplySequence::CannotEncode(int profileIndex, const QString& reason) {
    FLastMessage =
        uikit::Translate(kCannotEncodeText).arg(profileIndex + 1) + QLatin1Char('\n') + reason;
    return false;
}

// Fills the whole image or returns false; a failure in the second slot leaves the first already
// filled, so the image may be used only after true.
bool TApplySequence::EncodeBothSlots(TApplyImage& image) {
    // The profile record is large; the private copy lives on the heap.
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    for (int slot = 0; slot < 2; ++slot) {
        const int index = slotProfile(FDM, slot);
        if (!FDM.ReadProfileInfo(*profile, index)) {
            return CannotEncode(index, QStringLiteral("the stored profile cannot be read"));
        }
        try {
            image.Slot[slot] = EncodeProfileBlocks(*profile);
        } catch (const RangeError& error) {
            return CannotEncode(index, QString::fromStdString(error.what()));
        }
    }
    // These values exist once, not per slot: the rate comes from the current profile, whichever
    // profiles the slots hold. An error here is therefore reported under the current profile's
    // number.
    try {
        image.RateCode = ReportRateToCode(FDM.FCurrentProfileInfo);
        image.ProfileIndex = narrowTo<Byte>(FDM.FProfileIndex, "profile index");
        image.ModeSlot = narrowTo<Byte>(
            checkedRange(FState.ActiveModeSlot, 0, 1, "active mode slot"), "active mode slot");
    } catch (const RangeError& error) {
        return CannotEncode(FDM.FProfileIndex, QString::fromStdString(error.what()));
    }
    return true;
}

void TApplySequence::TellMonitor() {
    // A monitor that does not answer costs the send's time-out, never the window; Apply goes
    // on whatever the send returned.
    FHost.SendSettingsApplied(FState.NoDeviceRestart, FDM.FProfileIndex);
}

// Also the last step of EndAfterFailure, when some blocks may already be on the mouse. The dialog
// is modal, so the monitor hears of the end after the user has closed it.
ApplyResult TApplySequence::EndWithoutWriting(ApplyResult result, const QString& text) {
    FLastMessage = text;
    FHost.ShowMessage(uikit::Translate(kWarningTitle), text);
    TellMonitor();
    return result;
}

// The bar is hidden before the modal message, or it would stay up until the user answered.
ApplyResult TApplySequence::EndAfterFailure(Cardinal code) {
    FLastErrorCode = code;
    FHost.StopProgress();
    return EndWithoutWriting(ApplyResult::DeviceFailed, uikit::Translate(kDeviceFailedText));
}

// Zero means success; the first nonzero code is returned at once and the remaining blocks are not
// sent. For the two address tables slot != 0 gives entry 0 for the first slot and 1 for the
// second.
Cardinal TApplySequence::WriteProfileToDevice(const TProfileBlocks& blocks, int slot) {
    if (const Cardinal r = WriteMacroTables(FCommand, blocks.Macros, slot, kMacroSlotBase)) {
        return r;
    }
    DelayLong();
    if (const Cardinal r = WriteButtonTables(FCommand, blocks.Tables, slot, kButtonTableBase)) {
        return r;
    }
    DelayLong();
    if (const Cardinal r = WriteLEDBlock(FCommand, blocks.LED, kLEDBlockAddress[slot != 0])) {
        return r;
    }
    DelayLong();
    if (const Cardinal r =
            WriteSettingsBlock(FCommand, blocks.Settings, kSettingsBlockAddress[slot != 0])) {
        return r;
    }
    DelayLong();
    return 0;
}

ApplyResult TApplySequence::ApplySettings() {
    FLastMessage.clear();
    FLastErrorCode = 0;

    FDM.SaveBackToCurrentProfileInfo();
    // Both saves run before either result is tested, so a failed profile save does not skip the
    // settings save.
    const bool profilesSaved = FDM.SaveBackAllProfileInfo();
    const bool settingsSaved = FDM.SaveBackToAllProfileSettingInfo();
    FState.SettingsModified = false;
    if (!profilesSaved || !settingsSaved) {
        // The mouse is still written: what the user set takes effect, and the next Apply
        // tries the save again.
        FHost.ShowMessage(uikit::Translate(kWarningTitle), uikit::Translate(kNotSavedText));
    }

    // Done ahead of the device check, so changed pointer values take effect even with no mouse
    // connected.
    if (FState.PointerSettingsChanged) {
        FHost.ApplyPointerSettings(FState.SystemMouseSettings);
        FState.PointerSettingsChanged = false;
    }
    DelayLong();

    // Ending here leaves ReportRateChanged as it was, so a restart that is due is still made by
    // the next Apply that gets through.
    if (!FCommand.IsDeviceExist()) {
        return EndWithoutWriting(ApplyResult::NoDevice, uikit::Translate(kNoDeviceText));
    }

    CorrectSlotBindings();
    auto image = std::make_unique<TApplyImage>();
    if (!EncodeBothSlots(*image)) {
        return EndWithoutWriting(ApplyResult::CannotEncode, FLastMessage);
    }

    if (const Cardinal r = SendCommand6(FCommand, 0)) {
        return EndAfterFailure(r);
    }
    FHost.StartProgress(FState.ReportRateChanged ? kProgressTickRestart : kProgressTick);

    if (const Cardinal r = WriteDeviceByte(FCommand, image->RateCode, kAddressReportRate)) {
        return EndAfterFailure(r);
    }
    DelayLong();
    if (const Cardinal r = WriteProfileToDevice(image->Slot[0], 0)) {
        return EndAfterFailure(r);
    }
    DelayLong();
    if (const Cardinal r = WriteProfileToDevice(image->Slot[1], 1)) {
        return EndAfterFailure(r);
    }
    DelayLong();
    if (const Cardinal r = WriteDeviceByte(FCommand, image->ProfileIndex, kAddressCurrentProfile)) {
        return EndAfterFailure(r);
    }
    DelayShort();
    if (const Cardinal r = WriteDeviceByte(FCommand, 0, kAddressZeroByte)) {
        return EndAfterFailure(r);
    }
    DelayLong();
    if (const Cardinal r = SendModeSlot(FCommand, image->ModeSlot)) {
        return EndAfterFailure(r);
    }
    DelayShort();
    if (const Cardinal r = SendProfileState(FCommand, 0)) {
        return EndAfterFailure(r);
    }
    DelayLong();
    // Sent with 0 before the first write and with 1 here, which is reached only when every call
    // between them returned 0.
    if (const Cardinal r = SendCommand6(FCommand, 1)) {
        return EndAfterFailure(r);
    }
    DelayLong();

    if (FState.ReportRateChanged) {
        FHost.DisableApplyButton();
        if (const Cardinal r = SendDeviceRestart(FCommand, {0, 0})) {
            return EndAfterFailure(r);
        }
        // Cleared only after the restart command succeeded; a failed one leaves the change pending
        // for the next Apply. NoDeviceRestart has to be set before TellMonitor, which sends it as
        // the message's first value: 0 after a restart, 1 without.
        FState.NoDeviceRestart = 0;
        FState.ReportRateChanged = false;
    } else {
        FState.NoDeviceRestart = 1;
    }

    TellMonitor();
    for (int i = 0; i < 5; ++i) {
        DelayLong();
    }
    return ApplyResult::Written;
}

} // namespace tzgm::config
