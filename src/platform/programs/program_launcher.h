#pragma once
// Starting one of our programs beside our own executable: the stand-in for ShellExecute
// "open" on a file of the program folder. The program is looked for in that folder only,
// never in the current folder or on PATH, and runs detached in that folder as its working
// folder, so it outlives us. It gets no standard stream of ours: input and output are the null
// device, its error output the session's log (journal_stream.h) or else the null device.
#include <QString>
#include <QStringList>

namespace tzgm::platform {

// fileName: a bare file name ("tzGMMonitor"). False, with *error, when the name is not a bare
// file name, the file is missing or not an executable regular file, or the start failed.
bool startProgramBeside(const QString& fileName, const QStringList& arguments = {},
                        QString* error = nullptr, qint64* pid = nullptr);

// The same in a given folder, which must be an absolute path.
bool startProgramIn(const QString& folder, const QString& fileName,
                    const QStringList& arguments = {}, QString* error = nullptr,
                    qint64* pid = nullptr);

} // namespace tzgm::platform
