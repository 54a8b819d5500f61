#pragma once
// The monitor's built-in languages "CH" (Simplified Chinese) and "US" (English wordings) over
// the 165 source texts of both programs. The monitor appends them after the languages of
// nx.local:
//     TnxLanguage language(form);                 // nx.local: "0409", "0804", "0404"
//     language.AppendLanguages(MonitorBuiltInLanguages());   // then "CH", "US"
#include "core/language/language_stream.h"

namespace tzgm::uikit {

// Built into the program (compiled from resources/lang/monitor); never fails.
const LanguageSet& MonitorBuiltInLanguages();

} // namespace tzgm::uikit
