#pragma once
// The program's cursor files ("image/hand.cur", "image/attack.cur" beside the programs). They
// hold a PNG picture; its text entries "HotSpotX" and "HotSpotY" give the hot spot.
#include <QCursor>
#include <QString>

#include <optional>

namespace tzgm::uikit {

// A cursor picture is a few KiB; a file beyond this is not one.
inline constexpr qint64 kMaxCursorFileBytes = 1024 * 1024;

// The cursor in the file at Path, or nothing when the file is missing, is not a regular file
// of at most kMaxCursorFileBytes (a pipe or a device is refused without waiting on it) or
// holds no picture; *Error (may be null) then names the file and the reason.
std::optional<QCursor> LoadCursorFile(const QString& Path, QString* Error = nullptr);

// The cursor file of a program folder ("image/hand.cur" under Folder), or Fallback. A file
// that is there but cannot be used is reported as a start-up problem.
QCursor ProgramCursor(const QString& Folder, const QString& FileName, Qt::CursorShape Fallback);

} // namespace tzgm::uikit
