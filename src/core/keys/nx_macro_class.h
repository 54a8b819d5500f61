#pragma once
// A working list of macros taken from a button set's stored macro list, searched by name.
// It holds copies: changing it never changes the record it came from.
#include "core/records/profile_records.h"

#include <QString>
#include <vector>

namespace tzgm {

class TnxMacroClass {
public:
    // An empty list without a current macro.
    TnxMacroClass() = default;
    // The macros of a stored list, in order, the first one current. A stored count larger
    // than the record holds raises RangeError.
    static TnxMacroClass CtlCreate(const TMACROKEYINFOLIST& AMacroKeyInfoList);

    int MacroListIndex() const { return FMacroListIndex; }
    void setMacroListIndex(int index) { FMacroListIndex = index; }
    int MacroListCount() const { return static_cast<int>(FMacroKeyInfoList.size()); }

    // A name is the stored text up to its first zero, at most 50 code units, compared
    // exactly (case matters); the first macro in list order that matches wins.
    bool MacroExists(const QString& AMacroName) const;
    int IndexOfMacroName(const QString& AMacroName) const;

    // Appends a macro without events under the name (cut to 50 code units) and makes it current.
    void CreateNewMacro(const QString& AMacroName);
    // Removes the first macro of that name and renumbers the rest by position.
    void DeleteMacro(const QString& AMacroName);
    // Writes the list into the record; a list that does not fit raises RangeError and leaves
    // the record untouched. Entries past the count keep their content.
    void GetMacroKeyInfoList(TMACROKEYINFOLIST& AMacroKeyInfoList) const;

private:
    std::vector<TMACROKEYINFO> FMacroKeyInfoList;
    int FMacroListIndex = -1;
};

} // namespace tzgm
