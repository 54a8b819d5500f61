/*
 * Builds the runtime folder's path and checks each folder it relies on, from the outside in:
 * $XDG_RUNTIME_DIR itself when set, then our folder, then the sub-folder. A path is returned only
 * when these checks pass; otherwise it is empty and *error, if given, holds the reason from the
 * step that failed.
 */
#include "platform/runtime_dir.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tzgm::platform {
namespace {

// Creates one level only, so the parent must exist. A name already taken is no failure yet; the
// checks below decide about it.
bool ensurePrivateFolder(const QString& path, QString* error) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error) {
            *error = QStringLiteral("cannot create %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        }
        return false;
    }
    struct stat st {};
    // lstat() does not follow a symbolic link, so a link to a folder is refused as well.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) {
            *error = QStringLiteral("%1 is not a folder").arg(path);
        }
        return false;
    }
    if (st.st_uid != ::getuid()) {
        if (error) {
            *error = QStringLiteral("%1 belongs to another user").arg(path);
        }
        return false;
    }
    return true;
}

} // namespace

QString runtimeDir(QString* error) {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString path;
    if (!xdg.isEmpty()) {
        if (!ensurePrivateFolder(xdg, error)) {
            return {};
        }
        path = xdg + QStringLiteral("/tzgm");
    } else {
        path = QStringLiteral("/tmp/tzgm-%1").arg(::getuid());
    }
    return ensurePrivateFolder(path, error) ? path : QString();
}

QString runtimeSubdir(const QString& name, QString* error) {
    const QString base = runtimeDir(error);
    if (base.isEmpty()) {
        return {};
    }
    const QString path = base + QLatin1Char('/') + name;
    return ensurePrivateFolder(path, error) ? path : QString();
}

} // namespace tzgm::platform
