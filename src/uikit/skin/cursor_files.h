#pragma once
// The program's cursor files ("image/hand.cur", "image/attack.cur" beside the programs). They
// hold a PNG picture; its text entries "HotSpotX" and "HotSpotY" give the hot spot.
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>

namespace tzgm::uikit {

// A cursor picture is a few KiB; a file beyond this is not one.
inline constexpr qint64 kMaxCursorFileBytes = 1024 * 1024;

// What a cursor file holds: its picture and hot spot.
struct CursorPicture {
    QImage Image;
    QPoint HotSpot;
};

// The picture in the cursor file at Path, or nothing when the file is missing, is not a
// regular file of at most kMaxCursorFileBytes (a pipe or a device is refused without waiting
// on it) or holds no picture; *Error (may be null) then names the file and the reason. Needs
// no display: any thread may read a file.
std::optional<CursorPicture> ReadCursorPicture(const QString& Path, QString* Error = nullptr);

// The cursor in the file at Path, as ReadCursorPicture reads it.
std::optional<QCursor> LoadCursorFile(const QString& Path, QString* Error = nullptr);

// One cursor file of a program folder ("image/hand.cur" under the folder), as read.
struct ProgramCursorFile {
    std::optional<CursorPicture> Picture;
    // Why there is no picture; empty when there is no file either.
    QString Problem;
};
ProgramCursorFile ReadProgramCursorFile(const QString& Folder, const QString& FileName);

// The cursor of a program folder's file, or Fallback. A file that is there but cannot be used
// is reported as a start-up problem.
QCursor ProgramCursor(const ProgramCursorFile& File, Qt::CursorShape Fallback);
QCursor ProgramCursor(const QString& Folder, const QString& FileName, Qt::CursorShape Fallback);

// The configuration window's two cursor files: the hand over what can be clicked, and the
// arrow elsewhere.
struct WindowCursorFiles {
    ProgramCursorFile Hand;
    ProgramCursorFile Arrow;
};
WindowCursorFiles ReadWindowCursorFiles(const QString& Folder);

} // namespace tzgm::uikit
