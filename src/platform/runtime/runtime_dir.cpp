/*
 * Builds the paths of private runtime folders and of the sockets in them, and checks socket names
 * and path lengths. A path grows from the top down: the base folder, a subfolder, then the
 * socket's name, with each folder created and checked before the next part is added. A failure at
 * one level ends the chain with an empty string, its reason left in the optional error text.
 * Nothing is cached, so each call examines the environment and the folders again.
 */
#include "platform/runtime/runtime_dir.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tzgm::platform {
namespace {

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Returns false so that a caller can report and fail in one expression; a null error drops the
// message.
bool refuse(QString* error, const QString& message) {
    if (error) {
        *error = message;
    }
    return false;
}

enum class Tighten { No, Yes };

// The checks run on the opened folder, not on its name, so that a folder swapped for another
// or for a link between the check and the change is never the one changed.
bool ensurePrivateFolder(const QString& path, Tighten tighten, QString* error) {
    const QByteArray native = QFile::encodeName(path);
    // Only the last component is created, so the parent must exist. EEXIST goes on to the checks
    // below, since what bears the name may be a file or a link.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return refuse(error, QStringLiteral("cannot create %1: %2").arg(path, systemText(errno)));
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Kept because building the message may change errno.
        const int why = errno;
        return refuse(error, why == ENOTDIR || why == ELOOP
                                 ? QStringLiteral("%1 is not a folder").arg(path)
                                 : QStringLiteral("cannot open %1: %2").arg(path, systemText(why)));
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        refuse(error, QStringLiteral("cannot examine %1: %2").arg(path, systemText(errno)));
    } else if (st.st_uid != ::getuid()) {
        ok = refuse(error, QStringLiteral("%1 belongs to another user").arg(path));
    } else if (tighten == Tighten::Yes && (st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        ok = refuse(error, QStringLiteral("%1 is open to other users and cannot be made "
                                          "private: %2")
                               .arg(path, systemText(errno)));
    }
    ::close(fd);
    return ok;
}

} // namespace

QString runtimeDir(QString* error) {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString path;
    if (!xdg.isEmpty()) {
        // The session's own folder: it must be ours, but its mode is the system's to choose.
        if (!ensurePrivateFolder(xdg, Tighten::No, error)) {
            return {};
        }
        path = xdg + QStringLiteral("/tzgm");
    } else {
        // The user id keeps the folders of different users apart in the shared /tmp.
        path = QStringLiteral("/tmp/tzgm-%1").arg(::getuid());
    }
    return ensurePrivateFolder(path, Tighten::Yes, error) ? path : QString();
}

QString runtimeSubdir(const QString& name, QString* error) {
    const QString base = runtimeDir(error);
    if (base.isEmpty()) {
        return {};
    }
    const QString path = base + QLatin1Char('/') + name;
    return ensurePrivateFolder(path, Tighten::Yes, error) ? path : QString();
}

bool socketPathFits(const QString& path, QString* error) {
    // Counted in encoded bytes, not characters. With Linux's 108-byte sun_path, 107 bytes fit and
    // 108 are refused.
    const qsizetype length = QFile::encodeName(path).size();
    // The address holds the path and its terminating zero.
    constexpr qsizetype limit = sizeof(sockaddr_un::sun_path) - 1;
    if (length <= limit) {
        return true;
    }
    return refuse(error, QStringLiteral("the socket path %1 is %2 bytes long, more than the %3 "
                                        "the system allows; set XDG_RUNTIME_DIR to a shorter "
                                        "folder or use a shorter name")
                             .arg(path)
                             .arg(length)
                             .arg(limit));
}

QString runtimeSocketPath(const QString& subdir, const QString& name, QString* error) {
    const QString folder = runtimeSubdir(subdir, error);
    if (folder.isEmpty()) {
        return {};
    }
    const QString path = folder + QLatin1Char('/') + name;
    return socketPathFits(path, error) ? path : QString();
}

// No slash is accepted, so a valid name stays a single path component: "a.b" passes, "a/b" does
// not. Accepted characters are ASCII, so 64 of them take 64 bytes.
bool isValidRuntimeName(const QString& name) {
    if (name.isEmpty() || name.size() > 64 || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                        (u >= '0' && u <= '9') || u == '_' || u == '.' || u == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

} // namespace tzgm::platform
