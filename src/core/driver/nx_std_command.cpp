/*
 * Holds the path to the driver's device object and carries each command to it. The constructors
 * all end in the one that reads the settings file, builds the device path and starts the
 * monitoring. DeviceRW and IsDeviceExist open the write handle through FOpener and close it again
 * before they return, so no handle stays open between commands. Both turn exceptions into a return
 * value.
 */
#include "core/driver/nx_std_command.h"

#include "core/driver/debounce_timer.h"
#include "core/driver/nx_hid_event.h"
#include "core/store/startup_report.h"

#include "platform/devices/device_notifications.h"
#include "platform/devices/device_protocol.h"

namespace tzgm {
namespace {

const QString kDevicePrefix = QStringLiteral("\\\\.\\");

} // namespace

TnxSTDCommand::TnxSTDCommand(QObject* AOwner) : TnxSTDCommand(ProgramConfigIniPath(), AOwner) {}

TnxSTDCommand::TnxSTDCommand(const QString& ConfigIniPath, QObject* AOwner)
    : TnxSTDCommand(ConfigIniPath, platform::createDeviceNotifications(), TnxSTDCommandTimings{},
                    AOwner) {}

TnxSTDCommand::TnxSTDCommand(const QString& ConfigIniPath,
                             std::unique_ptr<platform::DeviceNotifications> Notifications,
                             const TnxSTDCommandTimings& Timings, QObject* AOwner)
    : QObject(AOwner), FTimings(Timings), FOpener(platform::openDeviceObject),
      FInstallDevices(platform::createHidDeviceSource()),
      FInstaller(platform::createDriverInstaller()) {
    const TConfigIni ini = ReadConfigIni(ConfigIniPath);
    // A missing settings file is normal and passes silently; only a file that exists but cannot be
    // read is reported.
    if (!ini.ReadError.isEmpty() && !ini.FileMissing) {
        ReportStartupProblem(ini.ReadError + QStringLiteral(" The default settings are used."));
    }
    FHidDeviceList = ini.HidDeviceList;
    FUsbDeviceList = ini.UsbDeviceList;
    FDriverInfo = ini.DriverInfo;
    FDevicePath = kDevicePrefix + FDriverInfo.DeviceName;
    InitMonitoring(std::move(Notifications));
}

void TnxSTDCommand::SetDeviceOpener(platform::DeviceOpener opener) {
    FOpener = std::move(opener);
}

// Takes the prefix off again, since the opener is given the bare object name.
QString TnxSTDCommand::DeviceObjectName() const {
    return FDevicePath.mid(kDevicePrefix.size());
}

bool TnxSTDCommand::OpenDevice(bool ForWriting, bool /*Overlapped*/) {
    // Every handle here can do both kinds of call, so the overlapped flag selects nothing.
    auto& handle = ForWriting ? FHidOverlappedWrite : FHidOverlappedRead;
    // A handle that is already open is used again. The opener's error code is dropped here, so
    // DeviceRW reports each failed open as kErrorNotReady.
    if (!handle) {
        Cardinal error = 0;
        handle = FOpener(DeviceObjectName(), &error);
    }
    return handle != nullptr;
}

void TnxSTDCommand::CloseDevice(bool ForWriting) {
    (ForWriting ? FHidOverlappedWrite : FHidOverlappedRead).reset();
}

Cardinal TnxSTDCommand::DeviceRW(void* Buffer, Integer Count, Cardinal IoControlCode) {
    try {
        if (!OpenDevice(true, false)) {
            return platform::kErrorNotReady;
        }
        // A negative Count would become a huge size in the cast below. The check follows the open,
        // so without a device even a negative Count gives kErrorNotReady.
        if (Count < 0) {
            CloseDevice(true);
            return platform::kErrorInvalidParameter;
        }
        const auto size = static_cast<std::size_t>(Count);
        // Buffer serves as both input and output, so a reply may overwrite what the caller sent.
        const Cardinal status =
            FHidOverlappedWrite->ioControl(IoControlCode, Buffer, size, Buffer, size, nullptr);
        CloseDevice(true);
        return status;
    } catch (...) {
        // A failure inside must not escape into the caller's sequence of commands, nor
        // pass for success.
        CloseDevice(true);
        return platform::kErrorGenFailure;
    }
}

bool TnxSTDCommand::IsDeviceExist() {
    try {
        if (!OpenDevice(true, false)) {
            return false;
        }
        CloseDevice(true);
        return true;
    } catch (...) {
        CloseDevice(true);
        return false;
    }
}

} // namespace tzgm
