#pragma once
// The driver installation operations: whether a device listed in config.ini is present, and
// installing or removing the mouse's filter driver on it. Finding the devices and changing
// their drivers are two narrow interfaces; the decisions between them are shared logic. On
// Linux the devices come from sysfs and there is no filter driver to install: that back end
// answers "not supported on this platform" and changes nothing.
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tzgm::platform {

// A present HID device with its hardware ids, most specific first.
struct HidDevice {
    QString path;
    QStringList hardwareIds;
};

class HidDeviceSource {
public:
    virtual ~HidDeviceSource() = default;
    virtual std::vector<HidDevice> presentHidDevices() const = 0;
};

// A list of hardware ids from config.ini, compared without regard to letter case.
class HardwareIdList {
public:
    HardwareIdList() = default;
    explicit HardwareIdList(const QStringList& ids);
    bool containsAny(const QStringList& hardwareIds) const;

private:
    QSet<QString> folded_;
};

struct DriverInstallResult {
    bool ok = true;
    QString error;
};

inline const QString notSupportedOnThisPlatform = QStringLiteral("not supported on this platform");

struct FilterState {
    bool installed = false;  // the device's filter list holds the service
    bool hasProblem = false; // the device reports a problem with its driver
};

class DriverInstaller {
public:
    virtual ~DriverInstaller() = default;
    virtual FilterState filterState(const HidDevice& device, const QString& serviceName) const = 0;
    virtual DriverInstallResult installFilter(const HidDevice& device) = 0;
    virtual DriverInstallResult removeFilter(const HidDevice& device) = 0;
};

// The installer of this platform.
std::unique_ptr<DriverInstaller> createDriverInstaller();

// The present HID devices as this platform lists them.
std::unique_ptr<HidDeviceSource> createHidDeviceSource();

// The values of config.ini these operations need.
struct DriverInstallSettings {
    QStringList hidDeviceList; // devicelist
    QStringList usbDeviceList; // usbdevicelist
    QString serviceName;       // DEVICE/ServiceName
};

class DriverInstallOperations {
public:
    DriverInstallOperations(const DriverInstallSettings& settings, const HidDeviceSource& devices,
                            DriverInstaller& installer);

    bool IsHIDDeviceExist() const;
    // True when a present device has a hardware id equal to VidPid, letter case aside.
    bool ISHIDDeviceExist(const QString& VidPid) const;
    bool HardwareIdsInConfigHidList(const QStringList& strHardwareIDs) const;
    bool HardwareIdsInConfigUsbList(const QStringList& strHardwareIDs) const;
    // Installs the filter on every present device of the USB list that lacks it or reports
    // a problem, or removes it where it is installed. The result carries the first failure.
    DriverInstallResult HidInstallDriver(bool Install);

private:
    QString serviceName_;
    HardwareIdList hidList_;
    HardwareIdList usbList_;
    const HidDeviceSource& devices_;
    DriverInstaller& installer_;
};

} // namespace tzgm::platform
