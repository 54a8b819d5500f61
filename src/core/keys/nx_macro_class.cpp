/*
 * Edits a private copy of a macro list and writes it back on request. CtlCreate loads the records,
 * the name search serves both the existence test and deletion, and GetMacroKeyInfoList stores the
 * result. Creating and deleting keep each changed list's nMacroIndex values in step with position,
 * and the current index is -1 while a loaded list is empty.
 */
#include "core/keys/nx_macro_class.h"

#include "core/records/range_error.h"
#include "core/records/record_access.h"
#include "core/records/wide_text.h"

#include <algorithm>

namespace tzgm {

TnxMacroClass TnxMacroClass::CtlCreate(const TMACROKEYINFOLIST& AMacroKeyInfoList) {
    TnxMacroClass list;
    // Settled before the pointer arithmetic below, which relies on the count staying within the
    // array.
    const int count = macroInfoCount(AMacroKeyInfoList);
    list.FMacroKeyInfoList.assign(AMacroKeyInfoList.MacroInfos,
                                  AMacroKeyInfoList.MacroInfos + count);
    if (count > 0) {
        list.FMacroListIndex = 0;
    }
    return list;
}

bool TnxMacroClass::MacroExists(const QString& AMacroName) const {
    return IndexOfMacroName(AMacroName) >= 0;
}

int TnxMacroClass::IndexOfMacroName(const QString& AMacroName) const {
    const auto found =
        std::find_if(FMacroKeyInfoList.begin(), FMacroKeyInfoList.end(),
                     [&](const TMACROKEYINFO& m) { return wideText(m.szMacroName) == AMacroName; });
    return found == FMacroKeyInfoList.end() ? -1
                                            : static_cast<int>(found - FMacroKeyInfoList.begin());
}

void TnxMacroClass::CreateNewMacro(const QString& AMacroName) {
    TMACROKEYINFO added{};
    setWideText(added.szMacroName, AMacroName);
    // The count before the append is the new macro's index: with three macros stored, the new one
    // gets 3.
    const int position = MacroListCount();
    // Converted before the append, so a position too large for the field leaves the list and the
    // current index unchanged.
    added.nMacroIndex = narrowTo<Word>(position, "nMacroIndex");
    FMacroKeyInfoList.push_back(added);
    FMacroListIndex = position;
}

void TnxMacroClass::DeleteMacro(const QString& AMacroName) {
    const int index = IndexOfMacroName(AMacroName);
    if (index < 0) {
        return;
    }
    FMacroKeyInfoList.erase(FMacroKeyInfoList.begin() + index);
    // Removing the macro at 1 of four moves those at 2 and 3 down, so their stored indexes become
    // 1 and 2.
    for (std::size_t i = 0; i < FMacroKeyInfoList.size(); ++i) {
        FMacroKeyInfoList[i].nMacroIndex = static_cast<Word>(i);
    }
    // A current index left past the end would point at nothing; the last macro takes its place.
    FMacroListIndex = std::min(FMacroListIndex, MacroListCount() - 1);
}

void TnxMacroClass::GetMacroKeyInfoList(TMACROKEYINFOLIST& AMacroKeyInfoList) const {
    const int count =
        static_cast<int>(checkedRange(MacroListCount(), 0, kMacroListCapacity, "macro count"));
    std::copy(FMacroKeyInfoList.begin(), FMacroKeyInfoList.end(), AMacroKeyInfoList.MacroInfos);
    AMacroKeyInfoList.nMacroInfoCount = static_cast<Word>(count);
}

} // namespace tzgm
