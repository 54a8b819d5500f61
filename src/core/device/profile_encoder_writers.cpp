/*
 * Sends encoded blocks to the mouse through WriteDeviceBlock. The two table writers work in two
 * passes: the first computes every address, and for macros checks every length, and the second
 * sends and pauses. An exception in the first pass therefore leaves the mouse untouched. The three
 * small writers send one block each and leave any pause to their caller.
 */
#include "core/device/profile_encoder_writers.h"

#include "core/device/device_packet.h"
#include "core/device/device_pause.h"
#include "platform/devices/device_protocol.h"

namespace tzgm {
namespace {

constexpr int kPauseAfterButtonTableMs = 10;
constexpr int kPauseAfterMacroSlotMs = 5;

// Later failures do not replace the first one: results 0, 21, 5 leave 21.
void keepFirstError(Cardinal& first, Cardinal result) {
    if (first == 0) {
        first = result;
    }
}

} // namespace

Cardinal WriteButtonTables(TnxSTDCommand& ACommand, const TButtonTables& Tables, Integer ASlot,
                           Word ABase) {
    if (ASlot > 1) {
        return platform::kErrorInvalidParameter;
    }
    std::array<Word, kEncodedSetCount> addresses{};
    for (int i = 0; i < kEncodedSetCount; ++i) {
        addresses[static_cast<std::size_t>(i)] = SetBlockAddress(ASlot, i, ABase);
    }
    Cardinal result = 0;
    for (int i = 0; i < kEncodedSetCount; ++i) {
        const auto& table = Tables[static_cast<std::size_t>(i)];
        keepFirstError(result, WriteDeviceBlock(ACommand, table.data(), kButtonTableSize,
                                                addresses[static_cast<std::size_t>(i)]));
        // The pause also follows the last table, so the caller may send its next block at once.
        DevicePause(kPauseAfterButtonTableMs);
    }
    return result;
}

Cardinal WriteMacroTables(TnxSTDCommand& ACommand, const TMacroImage& Image, Integer ASlot,
                          Word ABase) {
    if (ASlot > 1) {
        return platform::kErrorInvalidParameter;
    }
    // Everything is checked before the first write, so a damaged image writes nothing.
    std::array<Word, kMacroImageSlots> addresses{};
    std::array<Integer, kMacroImageSlots> lengths{};
    for (int m = 0; m < kMacroImageSlots; ++m) {
        const auto at = static_cast<std::size_t>(m);
        // Slot 13 belongs to set 13 / 5 = 2 and is macro 13 % 5 = 3 there, the reverse of the
        // numbering in EncodeMacroTables.
        addresses[at] = SetBlockAddress(ASlot, m / kMacroSlotsPerSet, ABase, m % kMacroSlotsPerSet);
        lengths[at] = static_cast<Integer>(
            checkedRange(MacroSlotLength(Image, m), 0, kMacroSlotSize, "macro slot length"));
    }
    Cardinal result = 0;
    for (int m = 0; m < kMacroImageSlots; ++m) {
        const auto at = static_cast<std::size_t>(m);
        // Only the used bytes of a slot are sent; a length of 0 sends nothing and counts as
        // success.
        keepFirstError(result, WriteDeviceBlock(ACommand, Image.data() + kMacroSlotSize * m,
                                                lengths[at], addresses[at]));
        DevicePause(kPauseAfterMacroSlotMs);
    }
    return result;
}

Cardinal WriteDeviceByte(TnxSTDCommand& ACommand, Byte Value, Word Address) {
    return WriteDeviceBlock(ACommand, &Value, 1, Address);
}

Cardinal WriteSettingsBlock(TnxSTDCommand& ACommand, const TSettingsBlock& Block, Word Address) {
    return WriteDeviceBlock(ACommand, Block.data(), kSettingsBlockSize, Address);
}

Cardinal WriteLEDBlock(TnxSTDCommand& ACommand, const TLEDBlock& Block, Word Address) {
    return WriteDeviceBlock(ACommand, Block.data(), kLEDBlockSize, Address);
}

} // namespace tzgm
