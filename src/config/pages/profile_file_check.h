#pragma once
// A profile from a .GPX file or from the registry may come from anywhere. Before it replaces
// the shown profile every field that the pages show or that picks a row of a table is
// checked, and the whole profile is encoded once as Apply would; a profile that fails is
// refused whole. A value no control can show (a report rate of 777 Hz, brightness 9) is
// refused too: shown as something else, it would make the window show one thing while Apply
// sends another.
#include "core/records/profile_records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace tzgm::config {

// The assignment buttons the window has (BtnSet1 .. BtnSet8 and Btnset9).
inline constexpr int kWindowButtonCount = 9;

// What is wrong, in the user's words: an English text with %1.. places, translated when it is
// shown, so that a problem found before the language is chosen still shows in it.
struct ProfileProblem {
    QString Text;
    QStringList Args;
    QString Translated() const;
    QString English() const; // for the log
};

// The first field that cannot be shown or encoded, or nothing for a usable profile.
std::optional<ProfileProblem> FindUnusableProfileField(const TMouseProfileInfoLayerkeyEx& Profile);

// Reads a profile file whole: a regular file of at least one profile record (and at most the
// size the store accepts). Problem says what is wrong, without the file's name.
struct ProfileFileRead {
    bool Ok = false;
    ProfileProblem Problem;
    QByteArray Bytes; // the file's bytes, when read
};
ProfileFileRead ReadProfileFile(const QString& Path);

// The message of a refused load, naming the file.
QString ProfileLoadRefusedText(const QString& Path, const ProfileProblem& Problem);
// The message of a failed save, with the path and the system's reason.
QString ProfileSaveFailedText(const QString& Path, const QString& Reason);

} // namespace tzgm::config
