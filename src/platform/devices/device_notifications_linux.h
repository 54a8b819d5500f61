#pragma once
// The Linux back end of the device notifications: the runtime devices/ folder through
// inotify (a device is a socket appearing or leaving there) and udev's hidraw add and remove
// events when libudev was found at build time and udevd is running.
#include "platform/devices/device_notifications.h"

#include <QSet>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace tzgm::platform {

struct UdevLibrary;

class LinuxDeviceNotifications : public DeviceNotifications {
    Q_OBJECT
public:
    explicit LinuxDeviceNotifications(const DeviceNotificationSources& sources,
                                      QObject* parent = nullptr);
    ~LinuxDeviceNotifications() override;

    bool watchesDevicesFolder() const { return folderNotifier_ != nullptr; }
    bool watchesUdev() const { return udevNotifier_ != nullptr; }

private:
    bool startFolderWatch(const QString& folder);
    void stopFolderWatch();
    void readFolderEvents();
    void folderEntryAppeared(const QString& name);
    void folderEntryLeft(const QString& name);
    // Brings the known devices in line with the folder, reporting the differences; used
    // after the kernel dropped events and, silently, at start.
    void resynchroniseFolder(bool report);

    bool startUdevWatch();
    void stopUdevWatch();
    void readUdevEvents();

    QString folder_;
    int inotifyFd_ = -1;
    QSocketNotifier* folderNotifier_ = nullptr;
    QSet<QString> knownDevices_;

    // Loaded when the watch starts.
    const UdevLibrary* udevLibrary_ = nullptr;
    udev* udev_ = nullptr;
    udev_monitor* udevMonitor_ = nullptr;
    QSocketNotifier* udevNotifier_ = nullptr;
};

// udevd answers on this control socket while it runs; without it the netlink monitor would
// be set up fine and then never hear anything.
bool udevIsRunning();

} // namespace tzgm::platform
