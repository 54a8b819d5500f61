#pragma once
// A profile from a .GPX file may come from anywhere. Before it replaces the shown profile every
// field that the pages show or that picks a row of a table is checked, and the whole profile
// is encoded once as Apply would; a profile that fails is refused whole.
#include "core/records/profile_records.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tzgm::config {

// The assignment buttons the window has (BtnSet1 .. BtnSet8 and Btnset9).
inline constexpr int kWindowButtonCount = 9;

// A description of the first field that cannot be shown or encoded, naming the field
// ("ButtonCount is 12, outside 0..9"), or nothing for a usable profile.
std::optional<QString> FindUnusableProfileField(const TMouseProfileInfoLayerkeyEx& Profile);

// Reads a profile file whole: a regular file of at least one profile record (and at most the
// size the store accepts). The error text names what is wrong.
struct ProfileFileRead {
    bool Ok = false;
    QString Error;
    QByteArray Bytes; // the file's bytes, when read
};
ProfileFileRead ReadProfileFile(const QString& Path);

} // namespace tzgm::config
