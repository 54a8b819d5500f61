#pragma once
// The default game profile and the default settings, written into a store's block. Both
// programs carry the same defaults.
#include "core/records/profile_records.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace tzgm {

// The sensor type of the mouse this suite serves: DPI stages are indexes into DPITable.
inline constexpr int kSensorTypeIndexed = 81;
// A sensor whose DPI stages hold the DPI itself.
inline constexpr int kSensorTypeDirect = 16;

// Clears the first profile-size bytes (growing a shorter block to that size; a longer block
// keeps its tail) and writes the default profile there.
void WriteDefaultProfile(QByteArray& block, int sensorType);

// The default profile as a record of its own (on the heap: it is 325 KiB).
std::unique_ptr<TMouseProfileInfoLayerkeyEx> MakeDefaultProfile(int sensorType);

// Writes only the fields the settings defaults name, growing a shorter block to the settings
// size with zeros; every other byte keeps what the block held. languageId is the system's
// default language id ("0804", "0404", ...).
void WriteDefaultSettings(QByteArray& block, const QString& languageId);

} // namespace tzgm
