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

QString& programName() {
    static QString name;
    return name;
}

} // namespace

void SetStartupReportProgram(const QString& name) {
    std::lock_guard lock(problemsMutex);
    programName() = name;
}

void ReportStartupProblem(const QString& message) {
    QString program;
    {
        std::lock_guard lock(problemsMutex);
        program = programName();
    }
    if (program.isEmpty() && QCoreApplication::instance()) {
        program = QCoreApplication::applicationName();
    }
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
