#pragma once
// The editor's command-line mode, which the build uses to make nx.local from the readable
// source folder resources/lang/nx and which keeps the tables complete.
#include <QStringList>
#include <QTextStream>

namespace tzgm::langedit {

// True when the arguments (without the program name) ask for a command, not the editor.
bool IsCommand(const QStringList& arguments);

// Runs a command; messages go to out and err. Exit codes: 0 done, 1 texts are missing
// (--missing), 2 wrong use or a failure.
int RunCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The usage text.
QString Usage();

} // namespace tzgm::langedit
