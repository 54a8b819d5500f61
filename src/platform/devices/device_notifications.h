#pragma once
// Where device arrivals and removals come from. The watcher in the core only listens to this
// interface; the Linux back end below watches the runtime devices/ folder and, where udev is
// running, the kernel's hidraw nodes. The base class itself never fires, which makes it the
// quiet source for programs that run without any notification back end and the source that
// tests drive by emitting its signals directly.
#include <QObject>
#include <QString>

#include <memory>

namespace tzgm::platform {

class DeviceNotifications : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DeviceNotifications() override;

Q_SIGNALS:
    // `device` names what changed: a device name of the runtime folder or a hidraw node.
    void deviceArrived(const QString& device);
    void deviceRemoved(const QString& device);
};

// What the Linux back end watches; the folder defaults to runtimeSubdir("devices").
struct DeviceNotificationSources {
    QString devicesFolder;
    bool useUdev = true;
};

// The back end for this platform. A source that cannot be set up (no runtime folder, no
// udevd, no netlink in a container) is left out with a warning; the rest still works.
std::unique_ptr<DeviceNotifications> createDeviceNotifications(QObject* parent = nullptr);
std::unique_ptr<DeviceNotifications>
createDeviceNotifications(const DeviceNotificationSources& sources, QObject* parent = nullptr);

} // namespace tzgm::platform
