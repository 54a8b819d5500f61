/*
 * Turns two event streams into deviceArrived and deviceRemoved: sockets that come and go in a
 * folder, read through inotify, and hidraw nodes reported by udev. Each stream has a descriptor
 * with a socket notifier that calls its read method from the event loop, and each can fail to
 * start without stopping the other. The folder side keeps the set of sockets it knows, so that it
 * reports removals only for those and can compare again after lost events. The udev side keeps no
 * such set and passes add and remove straight on.
 */
#include "platform/devices/device_notifications_linux.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef TZGM_HAVE_UDEV
#include "platform/devices/udev_library.h"
#endif

namespace tzgm::platform {
namespace {

// Where the hidraw watch is left out, and why: a machine without udevd (a container) is no
// fault of the user's, so it is told only when asked for ("tzgm.devices.info=true").
Q_LOGGING_CATEGORY(lcDevices, "tzgm.devices", QtWarningMsg)

constexpr int kUdevWatchDelayMs = 250;

// IN_ONLYDIR makes adding the watch fail if the path is no folder; the two SELF events tell when
// the folder itself is deleted or renamed.
constexpr std::uint32_t folderEventMask = IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM |
                                          IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Uses lstat, so a symbolic link to a socket does not count, and a path that no longer exists
// gives false.
bool isSocket(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

QString lastErrorText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// Checks only that the path exists; it does not connect.
bool udevIsRunning() {
    return ::access("/run/udev/control", F_OK) == 0;
}

LinuxDeviceNotifications::LinuxDeviceNotifications(const DeviceNotificationSources& sources,
                                                   QObject* parent)
    : DeviceNotifications(parent) {
    if (!sources.devicesFolder.isEmpty()) {
        startFolderWatch(sources.devicesFolder);
    }
    // The timer is tied to this object, so it does not fire if the object is destroyed within the
    // 250 ms.
    if (sources.useUdev) {
        // A moment later, so that a program's first window is not held up by it: a device
        // already there when the program starts is no arrival, and one that comes in that
        // moment is also seen in the devices folder or by the watcher's first look.
        QTimer::singleShot(kUdevWatchDelayMs, this, [this] { startUdevWatch(); });
    }
}

LinuxDeviceNotifications::~LinuxDeviceNotifications() {
    stopFolderWatch();
    stopUdevWatch();
}

bool LinuxDeviceNotifications::startFolderWatch(const QString& folder) {
    inotifyFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd_ < 0) {
        qWarning("device notifications: inotify unavailable: %s", qUtf8Printable(lastErrorText()));
        return false;
    }
    if (::inotify_add_watch(inotifyFd_, QFile::encodeName(folder).constData(), folderEventMask) <
        0) {
        qWarning("device notifications: cannot watch %s: %s", qUtf8Printable(folder),
                 qUtf8Printable(lastErrorText()));
        stopFolderWatch();
        return false;
    }
    // Set first because resynchroniseFolder reads it. The snapshot is taken after the watch was
    // added, so a socket created in between is in the snapshot, in the queued events or in both,
    // and is not missed.
    folder_ = folder;
    resynchroniseFolder(false);
    folderNotifier_ = new QSocketNotifier(inotifyFd_, QSocketNotifier::Read, this);
    connect(folderNotifier_, &QSocketNotifier::activated, this,
            &LinuxDeviceNotifications::readFolderEvents);
    return true;
}

// Also clears up a start that failed halfway, when there is a descriptor but no notifier. The
// notifier goes first, as it must not watch a closed descriptor.
void LinuxDeviceNotifications::stopFolderWatch() {
    delete folderNotifier_;
    folderNotifier_ = nullptr;
    if (inotifyFd_ >= 0) {
        ::close(inotifyFd_);
        inotifyFd_ = -1;
    }
}

// Reads until the non-blocking descriptor has nothing left, then acts on a lost folder.
void LinuxDeviceNotifications::readFolderEvents() {
    // Aligned as the kernel expects; large enough for a good batch of events per read.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool folderGone = false;
    for (;;) {
        const ssize_t got = ::read(inotifyFd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        for (ssize_t at = 0; at < got;) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            const char* nameStart = buffer + at + sizeof(inotify_event);
            // The name is padded with zero bytes and decoding stops at the first. The length
            // counts the padding: a 16-byte header with a length of 16 moves on by 32 bytes,
            // whatever the name's own length.
            const QString name = event.len ? QFile::decodeName(nameStart) : QString();
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);

            if (event.mask & IN_Q_OVERFLOW) {
                resynchroniseFolder(true);
            } else if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                folderGone = true;
            } else if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
                folderEntryAppeared(name);
            } else if (event.mask & (IN_DELETE | IN_MOVED_FROM)) {
                folderEntryLeft(name);
            }
        }
    }
    if (folderGone) {
        qWarning("device notifications: %s went away; no longer watched", qUtf8Printable(folder_));
        // The set is emptied and the watch stopped before the signals go out, so a slot that asks
        // already finds the folder unwatched. Each device known until then is reported as removed.
        const QSet<QString> lost = std::exchange(knownDevices_, {});
        stopFolderWatch();
        for (const QString& name : lost) {
            Q_EMIT deviceRemoved(name);
        }
    }
}

void LinuxDeviceNotifications::folderEntryAppeared(const QString& name) {
    // Only sockets are devices; a file or folder someone leaves there is not. A socket that
    // is already gone again when we look was never there for us, and its removal is then
    // not reported either.
    if (!isSocket(folder_ + QLatin1Char('/') + name)) {
        return;
    }
    knownDevices_.insert(name);
    Q_EMIT deviceArrived(name);
}

void LinuxDeviceNotifications::folderEntryLeft(const QString& name) {
    // False for names that were never taken as devices, such as plain files, which therefore leave
    // without a signal.
    if (knownDevices_.remove(name)) {
        Q_EMIT deviceRemoved(name);
    }
}

void LinuxDeviceNotifications::resynchroniseFolder(bool report) {
    QSet<QString> present;
    // Without QDir::System the listing would leave sockets out.
    const QStringList entries =
        QDir(folder_).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (isSocket(folder_ + QLatin1Char('/') + name)) {
            present.insert(name);
        }
    }
    // With a and b known and b and c present, a is reported removed and c arrived. A socket
    // replaced under the same name shows no difference and is not reported.
    const QSet<QString> left = knownDevices_ - present;
    const QSet<QString> arrived = present - knownDevices_;
    knownDevices_ = present;
    if (!report) {
        return;
    }
    for (const QString& name : left) {
        Q_EMIT deviceRemoved(name);
    }
    for (const QString& name : arrived) {
        Q_EMIT deviceArrived(name);
    }
}

#ifdef TZGM_HAVE_UDEV

// The watch counts as running only once the notifier exists; a failure after the context is made
// releases whatever was set up.
bool LinuxDeviceNotifications::startUdevWatch() {
    if (!udevIsRunning()) {
        qCInfo(lcDevices,
               "device notifications: udevd is not running; hidraw devices are not watched");
        return false;
    }
    QString why;
    udevLibrary_ = UdevLibrary::get(&why);
    if (udevLibrary_ == nullptr) {
        qWarning("device notifications: %s; hidraw devices are not watched", qPrintable(why));
        return false;
    }
    const UdevLibrary& lib = *udevLibrary_;
    udev_ = lib.new_();
    if (udev_) {
        udevMonitor_ = lib.monitor_new_from_netlink(udev_, "udev");
    }
    // The filter is installed before receiving is enabled, so events of other subsystems do not
    // get in first.
    if (!udevMonitor_ ||
        lib.monitor_filter_add_match_subsystem_devtype(udevMonitor_, "hidraw", nullptr) < 0 ||
        lib.monitor_enable_receiving(udevMonitor_) < 0) {
        qWarning("device notifications: cannot listen to udev; hidraw devices are not watched");
        stopUdevWatch();
        return false;
    }
    // readUdevEvents loops until no device is returned, which on a blocking descriptor would hold
    // up the event loop.
    const int fd = lib.monitor_get_fd(udevMonitor_);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    udevNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(udevNotifier_, &QSocketNotifier::activated, this,
            &LinuxDeviceNotifications::readUdevEvents);
    return true;
}

// Releases in reverse order of creation: notifier, monitor, context. The library pointer is set
// whenever either of the last two is.
void LinuxDeviceNotifications::stopUdevWatch() {
    delete udevNotifier_;
    udevNotifier_ = nullptr;
    if (udevMonitor_) {
        udevLibrary_->monitor_unref(udevMonitor_);
        udevMonitor_ = nullptr;
    }
    if (udev_) {
        udevLibrary_->unref(udev_);
        udev_ = nullptr;
    }
}

void LinuxDeviceNotifications::readUdevEvents() {
    const UdevLibrary& lib = *udevLibrary_;
    while (udev_device* device = lib.monitor_receive_device(udevMonitor_)) {
        const char* action = lib.device_get_action(device);
        const char* node = lib.device_get_devnode(device);
        // The strings belong to the device, so the name is copied and the action compared before
        // the unref. Without a device node the sysname stands in. Actions other than add and
        // remove are ignored.
        const QString name = QString::fromLocal8Bit(node ? node : lib.device_get_sysname(device));
        const bool added = action && std::strcmp(action, "add") == 0;
        const bool removed = action && std::strcmp(action, "remove") == 0;
        lib.device_unref(device);
        if (added) {
            Q_EMIT deviceArrived(name);
        } else if (removed) {
            Q_EMIT deviceRemoved(name);
        }
    }
}

#else

bool LinuxDeviceNotifications::startUdevWatch() {
    qCInfo(lcDevices,
           "device notifications: built without libudev; hidraw devices are not watched");
    return false;
}
// The destructor calls this in either build, so it needs a body here too.
void LinuxDeviceNotifications::stopUdevWatch() {}
void LinuxDeviceNotifications::readUdevEvents() {}

#endif

} // namespace tzgm::platform
