#pragma once
// Macro lists for tests, as the macro manager leaves them: named macros, each at the index of
// its position, the rest of the list empty.
#include "core/records/profile_records.h"
#include "core/records/wide_text.h"

#include <QStringList>

namespace tzgm::test {

inline void setMacroNames(TMACROKEYINFOLIST& list, const QStringList& names) {
    list = {};
    for (int m = 0; m < names.size(); ++m) {
        setWideText(list.MacroInfos[m].szMacroName, names[m]);
        list.MacroInfos[m].nMacroIndex = static_cast<Word>(m);
    }
    list.nMacroInfoCount = static_cast<Word>(names.size());
}

} // namespace tzgm::test
