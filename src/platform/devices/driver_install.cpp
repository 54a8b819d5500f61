/*
 * Matches the present HID devices against two configured id lists and decides for each listed
 * device whether its filter is installed, removed or left alone. The lists are folded once in the
 * constructor, while the devices are fetched anew on each call, so answers follow what is plugged
 * in. The device source and the installer are held by reference and must outlive the operations
 * object.
 */
#include "platform/devices/driver_install.h"

namespace tzgm::platform {

HardwareIdList::HardwareIdList(const QStringList& ids) {
    for (const QString& id : ids) {
        folded_.insert(id.toCaseFolded());
    }
}

// Both sides are case-folded, then compared as whole strings: a listed "HID\VID_046D&PID_C52B"
// does not match that id with "&REV_1201" appended. The device must also report the shorter id.
bool HardwareIdList::containsAny(const QStringList& hardwareIds) const {
    for (const QString& id : hardwareIds) {
        if (folded_.contains(id.toCaseFolded())) {
            return true;
        }
    }
    return false;
}

DriverInstallOperations::DriverInstallOperations(const DriverInstallSettings& settings,
                                                 const HidDeviceSource& devices,
                                                 DriverInstaller& installer)
    : serviceName_(settings.serviceName), hidList_(settings.hidDeviceList),
      usbList_(settings.usbDeviceList), devices_(devices), installer_(installer) {}

bool DriverInstallOperations::IsHIDDeviceExist() const {
    for (const HidDevice& device : devices_.presentHidDevices()) {
        if (HardwareIdsInConfigHidList(device.hardwareIds)) {
            return true;
        }
    }
    return false;
}

bool DriverInstallOperations::ISHIDDeviceExist(const QString& VidPid) const {
    for (const HidDevice& device : devices_.presentHidDevices()) {
        for (const QString& id : device.hardwareIds) {
            if (id.compare(VidPid, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool DriverInstallOperations::HardwareIdsInConfigHidList(const QStringList& strHardwareIDs) const {
    return hidList_.containsAny(strHardwareIDs);
}

bool DriverInstallOperations::HardwareIdsInConfigUsbList(const QStringList& strHardwareIDs) const {
    return usbList_.containsAny(strHardwareIDs);
}

DriverInstallResult DriverInstallOperations::HidInstallDriver(bool Install) {
    DriverInstallResult overall;
    for (const HidDevice& device : devices_.presentHidDevices()) {
        if (!HardwareIdsInConfigUsbList(device.hardwareIds)) {
            continue;
        }
        const FilterState state = installer_.filterState(device, serviceName_);
        DriverInstallResult step;
        // An installed filter with a problem is installed again. When neither branch applies, step
        // keeps its default ok, so a device that needs nothing counts as a success.
        if (Install && (!state.installed || state.hasProblem)) {
            step = installer_.installFilter(device);
        } else if (!Install && state.installed) {
            step = installer_.removeFilter(device);
        }
        // A failure does not end the loop. If the second and third of three devices fail, all
        // three are tried and the second's error is returned.
        if (!step.ok && overall.ok) {
            overall = step;
        }
    }
    return overall;
}

} // namespace tzgm::platform
