/*
 * Prints a problem to standard error the moment it is reported, then appends it to a process-wide
 * list that callers receive as a copy; one mutex covers both the append and the copy.
 */
#include "core/store/startup_report.h"

#include <QCoreApplication>

#include <cstdio>
#include <mutex>

namespace tzgm {
namespace {

std::mutex problemsMutex;

QStringList& problems() {
    static QStringList list;
    return list;
}

} // namespace

void ReportStartupProblem(const QString& message) {
    // A problem can be met before the application object exists; the line then goes out without a
    // name.
    const QString program =
        QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    std::fprintf(stderr, "%s%s%s\n", qPrintable(program), program.isEmpty() ? "" : ": ",
                 qPrintable(message));
    std::fflush(stderr);
    std::lock_guard lock(problemsMutex);
    problems().append(message);
}

QStringList StartupProblems() {
    std::lock_guard lock(problemsMutex);
    return problems();
}

} // namespace tzgm
