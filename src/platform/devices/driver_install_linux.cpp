// Linux has no filter drivers of this kind and no driver package tool: the mouse is reached
// through its device object, so installing and removing answer that they are not supported
// and touch nothing.
#include "platform/devices/driver_install.h"
#include "platform/devices/driver_install_sysfs.h"

namespace tzgm::platform {
namespace {

class UnsupportedDriverInstaller : public DriverInstaller {
public:
    FilterState filterState(const HidDevice&, const QString&) const override { return {}; }
    DriverInstallResult installFilter(const HidDevice&) override {
        return {false, notSupportedOnThisPlatform};
    }
    DriverInstallResult removeFilter(const HidDevice&) override {
        return {false, notSupportedOnThisPlatform};
    }
};

} // namespace

std::unique_ptr<DriverInstaller> createDriverInstaller() {
    return std::make_unique<UnsupportedDriverInstaller>();
}

std::unique_ptr<HidDeviceSource> createHidDeviceSource() {
    return std::make_unique<SysfsHidDevices>();
}

} // namespace tzgm::platform
