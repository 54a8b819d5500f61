/*
 * Holds the macros as copies in a vector, together with the position of the current one, and moves
 * them from and to the fixed-size stored list. Names are capped before they are compared or
 * stored, so a lookup sees the same text the record holds. Each load, creation or deletion leaves
 * the current position valid or at -1.
 */
#include "config/macro/macro_list.h"

#include "core/records/wide_text.h"

#include <algorithm>
#include <cstring>

namespace tzgm::config {

QString CapMacroName(const QString& name) {
    if (name.size() <= kMacroNameLength) {
        return name;
    }
    qsizetype length = kMacroNameLength;
    // If unit 50 is the first half of a surrogate pair, the cut falls one earlier and 49 units
    // remain.
    if (name.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return name.left(length);
}

QString MacroName(const TMACROKEYINFO& macro) {
    return wideText(macro.szMacroName);
}

void SetMacroName(TMACROKEYINFO& macro, const QString& name) {
    setWideText(macro.szMacroName, CapMacroName(name));
}

void MacroWorkingList::LoadMacroList(const TMACROKEYINFOLIST& list) {
    const int count = std::min<int>(list.nMacroInfoCount, kMacroListCapacity);
    FList.assign(list.MacroInfos, list.MacroInfos + count);
    // The earlier choice is checked against the new count and becomes -1 if it no longer fits.
    SetCurrentMacro(FCurrentMacro);
}

void MacroWorkingList::SaveMacroList(TMACROKEYINFOLIST& list) const {
    const int count = std::min(Count(), kMacroListCapacity);
    for (int i = 0; i < count; ++i) {
        list.MacroInfos[i] = FList[static_cast<std::size_t>(i)];
        list.MacroInfos[i].nMacroIndex = static_cast<Word>(i);
    }
    list.nMacroInfoCount = static_cast<Word>(count);
}

int MacroWorkingList::IndexOfName(const QString& name) const {
    for (int i = 0; i < Count(); ++i) {
        if (Name(i) == name) {
            return i;
        }
    }
    return -1;
}

MacroWorkingList::NewResult MacroWorkingList::NewMacro(const QString& name) {
    const QString capped = CapMacroName(name);
    if (capped.isEmpty()) {
        return NewResult::Empty;
    }
    // Looked up before the limit is tested, so an existing macro can still be chosen when the list
    // is full. Two long names that agree in their first 50 units count as the same.
    if (const int existing = IndexOfName(capped); existing >= 0) {
        FCurrentMacro = existing;
        return NewResult::SelectedExisting;
    }
    if (Count() >= kMacroLimit) {
        return NewResult::LimitReached;
    }
    TMACROKEYINFO macro;
    // Zeroing gives no events and a loop count of 0, so only the fields that differ are set below.
    std::memset(&macro, 0, sizeof macro);
    SetMacroName(macro, capped);
    macro.nAutoAddDelay = 1;
    macro.nMacroIndex = static_cast<Word>(Count());
    FList.push_back(macro);
    FCurrentMacro = Count() - 1;
    return NewResult::Created;
}

bool MacroWorkingList::DeleteMacro(int position) {
    if (!IsPosition(position)) {
        return false;
    }
    FList.erase(FList.begin() + position);
    FCurrentMacro = Count() - 1;
    return true;
}

} // namespace tzgm::config
