#pragma once
// The macro manager's working list: the macros of one button set, created, named, deleted and
// chosen in the manager, and packed back into the stored list when it closes.
#include "core/records/profile_records.h"

#include <QString>

#include <vector>

namespace tzgm::config {

// The manager creates no more macros than this; the stored list has room for one more.
inline constexpr int kMacroLimit = 20;

// A name as the 50-unit field can hold it: at most 50 UTF-16 code units, never half of a
// surrogate pair.
QString CapMacroName(const QString& name);
QString MacroName(const TMACROKEYINFO& macro);
void SetMacroName(TMACROKEYINFO& macro, const QString& name);

class MacroWorkingList {
public:
    enum class NewResult { Created, SelectedExisting, Empty, LimitReached };

    // The stored macros in order. A stored count beyond what the record holds (a damaged
    // profile) counts as the record's 21 entries.
    void LoadMacroList(const TMACROKEYINFOLIST& list);
    // Packs the macros into the list in order, each nMacroIndex its position; the entries past
    // the count keep what they held.
    void SaveMacroList(TMACROKEYINFOLIST& list) const;

    int Count() const { return static_cast<int>(FList.size()); }
    bool IsPosition(int position) const { return position >= 0 && position < Count(); }
    const TMACROKEYINFO& Macro(int position) const {
        return FList.at(static_cast<std::size_t>(position));
    }
    TMACROKEYINFO& Macro(int position) { return FList.at(static_cast<std::size_t>(position)); }
    QString Name(int position) const { return MacroName(Macro(position)); }
    // The first macro whose name equals the text exactly (case matters); -1 when none.
    int IndexOfName(const QString& name) const;

    int CurrentMacro() const { return FCurrentMacro; }
    // Any value that names no macro means none (-1).
    void SetCurrentMacro(int position) { FCurrentMacro = IsPosition(position) ? position : -1; }

    // A new macro without events under the capped name, made current, with Add Delay on (what
    // the manager shows before any macro is chosen); an existing name (same case) is chosen
    // instead; an empty name creates nothing; the 21st is refused.
    NewResult NewMacro(const QString& name);
    // Removes the macro; the last remaining one becomes current (-1 when none remains).
    bool DeleteMacro(int position);

private:
    std::vector<TMACROKEYINFO> FList;
    int FCurrentMacro = -1;
};

} // namespace tzgm::config
