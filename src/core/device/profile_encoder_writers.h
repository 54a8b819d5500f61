#pragma once
// Write the encoded blocks into one memory slot of the mouse with block writes, pausing after
// each block so that the mouse can store it. Each returns 0 when every write succeeded,
// else the error code of the first that failed (the rest are still sent, as without a device
// every write fails alike and the pauses must still pass).
#include "core/device/profile_encoder.h"

namespace tzgm {

class TnxSTDCommand;

// The four button tables of slot ASlot from ABase on; 10 ms after each. A slot above 1
// returns 87 and writes nothing.
Cardinal WriteButtonTables(TnxSTDCommand& ACommand, const TButtonTables& Tables, Integer ASlot,
                           Word ABase);
// The 20 macro slots of slot ASlot; 5 ms after each, empty ones included. A slot above 1
// returns 87; a slot length outside 0..180 raises RangeError; nothing is written then.
Cardinal WriteMacroTables(TnxSTDCommand& ACommand, const TMacroImage& Image, Integer ASlot,
                          Word ABase);
Cardinal WriteDeviceByte(TnxSTDCommand& ACommand, Byte Value, Word Address);
Cardinal WriteSettingsBlock(TnxSTDCommand& ACommand, const TSettingsBlock& Block, Word Address);
Cardinal WriteLEDBlock(TnxSTDCommand& ACommand, const TLEDBlock& Block, Word Address);

} // namespace tzgm
