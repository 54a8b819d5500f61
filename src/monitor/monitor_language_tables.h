#pragma once
// Where the monitor's languages come from: the language file beside the program and the two
// tables built into the monitor.
#include "monitor/monitor_language.h"

#include <QString>
#include <vector>

namespace tzgm::monitor {

// "CH" then "US": the entries of the monitor's own texts.
std::vector<MonitorLanguage::Language> BuiltInMonitorLanguages();

// The languages of folder/nx.local in file order. False when the file is absent (no error)
// or cannot be used (*error says why; nothing of it is taken).
bool ReadLanguageFileOf(const QString& folder, std::vector<MonitorLanguage::Language>* result,
                        QString* error);

// The user locale's two-letter code as the language names use it: "en" for English, "ch" for
// either Chinese.
QString UserLanguageCode();

} // namespace tzgm::monitor
