#pragma once
// The program's language file as read before its window is built, on any thread, for
// TnxLanguage::UseProgramLanguages: its languages, or none and, for a file that is there but
// cannot be used, why (Problem).
#include "core/language/language_stream.h"

#include <QString>

namespace tzgm::uikit {

struct ProgramLanguages {
    LanguageSet Languages;
    QString Problem;
};

} // namespace tzgm::uikit
