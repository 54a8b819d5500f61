#pragma once
// Apply: saves everything to the registry, hands the pointer values to a worker, writes both
// memory slots of the mouse and tells the monitor. The order of the commands and the pauses
// between them are what the mouse needs; they are fixed here and nowhere else.
//
// Unlike a sequence that trusts the driver, this one encodes both slots before the first
// command (a profile that cannot be encoded never leaves the mouse half-written) and looks at
// the result of every command: the first that fails ends the sequence, the user is told, and
// the restart the report rate asks for stays pending for the next Apply.
#include "config/apply/apply_host.h"
#include "config/state/config_state.h"
#include "core/device/profile_encoder.h"

#include <QString>
#include <memory>

namespace tzgm {
class TDM;
class TnxSTDCommand;
} // namespace tzgm

namespace tzgm::config {

enum class ApplyResult {
    Written,      // both slots reached the mouse
    NoDevice,     // the device was absent: saved, nothing sent
    CannotEncode, // a slot's profile does not fit the mouse: saved, nothing sent
    DeviceFailed, // a command failed in the middle: saved, the mouse is incomplete
};

// Progress ticks: slower when the mouse restarts at the end, so the bar runs as long.
inline constexpr int kProgressTick = 100;
inline constexpr int kProgressTickRestart = 200;

class TApplySequence {
public:
    TApplySequence(TDM& dm, TnxSTDCommand& command, TConfigState& state, ApplyHost& host);

    // Runs the whole sequence on the calling thread; pauses pass the event queue once each.
    ApplyResult ApplySettings();

    // Writes one slot's encoded blocks: macros, button tables, light, settings, a long pause
    // after each. Returns 0, or the error code of the first write that failed (the writes of
    // the slot stop there).
    Cardinal WriteProfileToDevice(const TProfileBlocks& blocks, int slot);

    // What the last Apply that did not reach the mouse told the user ("" after success).
    const QString& LastMessage() const { return FLastMessage; }
    // The Windows error code of the command that failed, 0 when none did.
    Cardinal LastErrorCode() const { return FLastErrorCode; }

private:
    // Step 8: slot bindings outside 0..4 become 0 (Mode1) and 1 (Mode2), in memory.
    void CorrectSlotBindings();
    // Everything the sequence sends, encoded before the first command.
    struct TApplyImage {
        TProfileBlocks Slot[2];
        Byte RateCode = 0;
        Byte ProfileIndex = 0;
        Byte ModeSlot = 0;
    };
    // False (with the message) when a value does not fit the mouse.
    bool EncodeBothSlots(TApplyImage& image);
    // Sets the message that profile profileIndex cannot be written, for reason; gives false.
    bool CannotEncode(int profileIndex, const QString& reason);
    ApplyResult EndWithoutWriting(ApplyResult result, const QString& text);
    ApplyResult EndAfterFailure(Cardinal code);
    void TellMonitor();

    TDM& FDM;
    TnxSTDCommand& FCommand;
    TConfigState& FState;
    ApplyHost& FHost;
    QString FLastMessage;
    Cardinal FLastErrorCode = 0;
};

} // namespace tzgm::config
