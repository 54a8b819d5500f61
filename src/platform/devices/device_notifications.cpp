/*
 * Creates the notification source, looking up the runtime devices folder when the caller names no
 * sources.
 */
#include "platform/devices/device_notifications.h"

#include "platform/devices/device_notifications_linux.h"
#include "platform/runtime/runtime_dir.h"

#include <QLoggingCategory>

namespace tzgm::platform {

DeviceNotifications::~DeviceNotifications() = default;

std::unique_ptr<DeviceNotifications> createDeviceNotifications(QObject* parent) {
    QString error;
    DeviceNotificationSources sources;
    sources.devicesFolder = runtimeSubdir(QStringLiteral("devices"), &error);
    // An empty folder is still passed on: the back end then skips the folder watch but can go on
    // to watch udev.
    if (sources.devicesFolder.isEmpty()) {
        qWarning("device notifications: no runtime devices folder: %s", qUtf8Printable(error));
    }
    return createDeviceNotifications(sources, parent);
}

std::unique_ptr<DeviceNotifications>
createDeviceNotifications(const DeviceNotificationSources& sources, QObject* parent) {
    return std::make_unique<LinuxDeviceNotifications>(sources, parent);
}

} // namespace tzgm::platform
