#pragma once
// What a program met at start-up and went on without: a file it refused (a pipe, a folder, a
// device, one too large or damaged) or a stored value it replaced by defaults. Each is said at
// once on standard error, under the program's name, so that a program without a window tells
// it too, and is kept for the configuration window to show once it is up.
#include <QString>
#include <QStringList>

namespace tzgm {

// One sentence naming the file or value and the reason.
void ReportStartupProblem(const QString& message);

// Every problem reported in this process so far, oldest first. A window shows those reported
// from its own start on: StartupProblems().mid(countBefore).
QStringList StartupProblems();

} // namespace tzgm
