#pragma once
// The program's cursor files ("image/hand.cur", "image/attack.cur" beside the programs). They
// hold a PNG picture; its text entries "HotSpotX" and "HotSpotY" give the hot spot.
#include <QCursor>
#include <QString>

#include <optional>

namespace tzgm::uikit {

// The cursor in the file at Path, or nothing when the file is missing or no picture.
std::optional<QCursor> LoadCursorFile(const QString& Path);

// The cursor file of a program folder ("image/hand.cur" under Folder), or Fallback.
QCursor ProgramCursor(const QString& Folder, const QString& FileName, Qt::CursorShape Fallback);

} // namespace tzgm::uikit
