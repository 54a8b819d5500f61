#pragma once
// What a file the programs read must never hang or flood them with: a pipe without a writer,
// a folder, the endless /dev/zero and a file far beyond any size limit; and a guard that frees
// a reader stuck on such a pipe, so that a test fails instead of hanging.
#include <QString>

#include <functional>

namespace tzgm::test {

enum class BrokenFile { Pipe, Folder, EndlessDevice, Huge };

inline constexpr BrokenFile kBrokenFiles[] = {BrokenFile::Pipe, BrokenFile::Folder,
                                              BrokenFile::EndlessDevice, BrokenFile::Huge};

// Puts such a file at path, creating the folders on the way; false when it could not. The huge
// file is sparse: it costs no disk.
bool makeBrokenFile(const QString& path, BrokenFile kind);

// "Pipe", "Folder", ...: for test names.
const char* nameOf(BrokenFile kind);

// What the file reader says of it: "is a pipe", "is a folder", "is a device", "is too large".
const char* refusalOf(BrokenFile kind);

// Runs work on this thread while a watchdog waits. Should work still run after some seconds,
// the watchdog writes into the pipe at path (and keeps it open a moment) so that a reader
// waiting on it ends. True when work ended without that help.
bool endsWithoutWaitingOn(const QString& pipe, const std::function<void()>& work);

} // namespace tzgm::test
