#pragma once
// The HID devices the kernel lists under <root>/bus/hid/devices, with hardware ids written
// the way the installation lists in config.ini name them ("HID\VID_046D&PID_C52B&MI_00").
// The root is "/sys" in the programs and a fake tree in tests.
#include "platform/devices/driver_install.h"

namespace tzgm::platform {

class SysfsHidDevices : public HidDeviceSource {
public:
    explicit SysfsHidDevices(QString root = QStringLiteral("/sys"));
    std::vector<HidDevice> presentHidDevices() const override;

private:
    QString root_;
};

// The hardware ids of one HID device folder of sysfs; empty when its uevent names no ids.
QStringList hidHardwareIds(const QString& deviceFolder);

} // namespace tzgm::platform
