// The driver installation operations of TnxSTDCommand, on the lists and names of config.ini.
#include "core/driver/nx_std_command.h"

namespace tzgm {

// Takes ownership of both objects; the ones held before are destroyed by the assignments. Neither
// may be null, since InstallOperations dereferences them without a check.
void TnxSTDCommand::SetDriverInstallPlatform(std::unique_ptr<platform::HidDeviceSource> devices,
                                             std::unique_ptr<platform::DriverInstaller> installer) {
    FInstallDevices = std::move(devices);
    FInstaller = std::move(installer);
}

// Built anew for each call, so a source or installer replaced through SetDriverInstallPlatform is
// used from the next operation on. The operations object gets the two section lists and the
// service name through settings.
platform::DriverInstallOperations TnxSTDCommand::InstallOperations() const {
    platform::DriverInstallSettings settings;
    settings.hidDeviceList = FHidDeviceList;
    settings.usbDeviceList = FUsbDeviceList;
    settings.serviceName = FDriverInfo.ServiceName;
    return platform::DriverInstallOperations(settings, *FInstallDevices, *FInstaller);
}

bool TnxSTDCommand::IsHIDDeviceExist() const {
    return InstallOperations().IsHIDDeviceExist();
}

bool TnxSTDCommand::ISHIDDeviceExist(const QString& VidPid) const {
    return InstallOperations().ISHIDDeviceExist(VidPid);
}

bool TnxSTDCommand::HardwareIdsInConfigHidList(const QStringList& strHardwareIDs) const {
    return InstallOperations().HardwareIdsInConfigHidList(strHardwareIDs);
}

bool TnxSTDCommand::HardwareIdsInConfigUsbList(const QStringList& strHardwareIDs) const {
    return InstallOperations().HardwareIdsInConfigUsbList(strHardwareIDs);
}

// Install true installs and false removes; the outcome, including a refusal, goes back to the
// caller unchanged.
platform::DriverInstallResult TnxSTDCommand::HidInstallDriver(bool Install) {
    return InstallOperations().HidInstallDriver(Install);
}

} // namespace tzgm
