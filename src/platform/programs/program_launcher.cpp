#include "platform/programs/program_launcher.h"

#include "platform/programs/journal_stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace tzgm::platform {
namespace {

bool fail(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
    return false;
}

} // namespace

bool startProgramIn(const QString& folder, const QString& fileName, const QStringList& arguments,
                    QString* error, qint64* pid) {
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
        fileName.contains(QChar(0))) {
        return fail(error, QStringLiteral("\"%1\" is not a file name").arg(fileName));
    }
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        return fail(error, QStringLiteral("\"%1\" is not an absolute folder").arg(folder));
    }
    const QString path = QDir(folder).absoluteFilePath(fileName);
    const QFileInfo info(path);
    if (!info.exists()) {
        return fail(error, QStringLiteral("%1 does not exist").arg(path));
    }
    if (!info.isFile() || !info.isExecutable()) {
        return fail(error, QStringLiteral("%1 is not an executable file").arg(path));
    }
    QProcess process;
    // The absolute path keeps QProcess from searching PATH.
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(info.absolutePath());
    // Standard streams of its own: one that kept our terminal or pipe would keep whoever reads
    // it waiting for as long as the started program runs. Its messages go to the session's
    // log where there is one.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    const int journal = openJournalStream(fileName);
    if (journal >= 0) {
        process.setChildProcessModifier([journal] { ::dup2(journal, STDERR_FILENO); });
    } else {
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    const bool started = process.startDetached(pid);
    if (journal >= 0) {
        ::close(journal);
    }
    if (!started) {
        return fail(error, QStringLiteral("cannot start %1: %2").arg(path, process.errorString()));
    }
    return true;
}

bool startProgramBeside(const QString& fileName, const QStringList& arguments, QString* error,
                        qint64* pid) {
    return startProgramIn(QCoreApplication::applicationDirPath(), fileName, arguments, error, pid);
}

} // namespace tzgm::platform
