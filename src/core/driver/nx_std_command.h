#pragma once
// TnxSTDCommand: the one component through which both programs talk to the mouse's driver.
// It reads the driver's names from config.ini and sends each command as one synchronous I/O
// control call on a handle opened for that call. Once it holds a monitor table it keeps two
// reader threads that take turns on one pending read of the driver's return data, and it
// restarts that monitoring a moment after every device arrival or removal.
#include "core/driver/reader_thread.h"
#include "core/driver/reader_turns.h"
#include "core/store/config_ini.h"
#include "platform/devices/device_object.h"
#include "platform/devices/driver_install.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace tzgm {
namespace platform {
class DeviceNotifications;
}
class DebounceTimer;
class TnxHIDEvent;

// Called on a reader thread with that reader's own output buffer and the number of bytes the
// driver returned. The buffer is valid only during the call: the reader reuses it for its
// next read. Two calls may run at once (one per reader); a handler copies what it keeps and
// must neither block nor wait for the main thread, which may be waiting for the readers.
using TDataReceivedEvent = std::function<void(const void* Buffer, Cardinal BufferSize)>;

// The component's waits; tests shorten them.
struct TnxSTDCommandTimings {
    // From the last arrival or removal of a burst to the restart of monitoring.
    std::chrono::milliseconds restartDelay{1500};
    // Grace the readers get to finish a delivery when the component is destroyed.
    std::chrono::milliseconds destroyPause{200};
    // From creation to the watcher's made-up first arrival.
    std::chrono::milliseconds startupArrivalDelay{1500};
};

class TnxSTDCommand : public QObject {
    Q_OBJECT
public:
    // Each reader keeps buffers of this size; longer report lengths are refused.
    static constexpr Cardinal MaxReportLength = 10241;

    // Reads config.ini beside the running program (one it must refuse is reported as a start-up
    // problem, and the defaults stand in) and watches the platform's devices.
    explicit TnxSTDCommand(QObject* AOwner = nullptr);
    // Reads the given settings file instead (tests, tools).
    TnxSTDCommand(const QString& ConfigIniPath, QObject* AOwner);
    // Also takes the device notifications to watch and the waits (tests).
    TnxSTDCommand(const QString& ConfigIniPath,
                  std::unique_ptr<platform::DeviceNotifications> Notifications,
                  const TnxSTDCommandTimings& Timings, QObject* AOwner = nullptr);
    // Stops monitoring, closes every handle and joins both readers.
    ~TnxSTDCommand() override;

    // One I/O control call with Buffer as input and output of Count bytes. Returns 0 on
    // success, 21 when the device cannot be opened (nothing is sent), else 87 for a negative
    // Count (nothing is sent), else the device's error code.
    Cardinal DeviceRW(void* Buffer, Integer Count, Cardinal IoControlCode);
    // True when the device object opens; nothing else is asked of it.
    bool IsDeviceExist();

    // "\\.\" followed by DeviceName.
    const QString& DevicePath() const { return FDevicePath; }
    const TDriverInfo& DriverInfo() const { return FDriverInfo; }
    const QStringList& GetHIDDeviceList() const { return FHidDeviceList; }
    const QStringList& GetUSBDeviceList() const { return FUsbDeviceList; }

    // Replaces how device objects are opened (an in-process fake for tests).
    void SetDeviceOpener(platform::DeviceOpener opener);

    // --- Monitoring ---
    // Keeps a copy of the monitor table and the codes and lengths of the reads. Size 0
    // changes nothing. Nothing is sent and monitoring is not restarted: the next restart
    // sends the new copy. A report length below 0 or above MaxReportLength raises RangeError
    // and changes nothing.
    void SetDeviceInitData(const void* DeviceInitData, Cardinal DeviceInitDataSize,
                           Cardinal DeviceInitIoControlCode, Cardinal ReadIoControlCode,
                           Integer AInputReportLength, Integer AOutputReportLength);
    // Sends the table copy now with the init code; the result is the call's (21 when the
    // device does not open). Without a table the call goes out empty.
    Cardinal SetMonitorData();
    // SetDeviceInitData, then sends the new copy (nothing when the size is 0).
    Cardinal SetMonitorData(const void* DeviceInitData, Cardinal DeviceInitDataSize,
                            Cardinal DeviceInitIoControlCode, Cardinal ReadIoControlCode,
                            Integer AInputReportLength, Integer AOutputReportLength);
    // Only on the component's own thread; a call from elsewhere (an OnDataReceived handler)
    // is refused with a warning.
    void StartMonitorDevice();
    void StopMonitorDevice();

    // Takes effect at the next delivery; may be set while the readers run.
    void SetOnDataReceived(TDataReceivedEvent handler);

    // Both codes may be changed while the readers run: a run keeps the codes it started
    // with, and the next restart uses the new ones.
    Cardinal ReadIOCode() const { return FReadIOCode; }
    void SetReadIOCode(Cardinal Value) { FReadIOCode = Value; }
    Cardinal DeviceDataInitIOCode() const { return FDeviceDataInitIOCode; }
    void SetDeviceDataInitIOCode(Cardinal Value) { FDeviceDataInitIOCode = Value; }
    Cardinal WriteIOCode() const { return FWriteIOCode; }

    // Monitoring is on: the read handle was opened and the readers started (a removal ends
    // the readers but leaves this set until the next restart).
    bool Active() const { return FActive.load(); }
    // Reader threads whose procedure still runs (0, 1 or 2).
    int RunningReaders() const;
    // The result of the read that last ended a reader on its own (995 cancelled, 1167 the
    // device left, ...); 0 when none has since monitoring last started.
    Cardinal LastReaderExitCode() const { return FLastReaderExitCode.load(); }

    TnxHIDEvent& HIDEvent() const { return *FHIDEvent; }

    // --- Driver installation ---
    // Whether a present HID device carries a hardware id of the devicelist section.
    bool IsHIDDeviceExist() const;
    // Whether a present HID device has the hardware id VidPid, letter case aside.
    bool ISHIDDeviceExist(const QString& VidPid) const;
    bool HardwareIdsInConfigHidList(const QStringList& strHardwareIDs) const;
    bool HardwareIdsInConfigUsbList(const QStringList& strHardwareIDs) const;
    // Installs or removes the filter driver on the present devices of the usbdevicelist
    // section; on this platform that is not supported and the result says so.
    platform::DriverInstallResult HidInstallDriver(bool Install);
    // Where the installation operations find devices and change drivers (tests: a fake
    // sysfs tree).
    void SetDriverInstallPlatform(std::unique_ptr<platform::HidDeviceSource> devices,
                                  std::unique_ptr<platform::DriverInstaller> installer);

Q_SIGNALS:
    // The sender is the device-arrival watcher.
    void OnDeviceArrialEvent(QObject* Sender);
    void OnDeviceRemovalEvent(QObject* Sender);

private:
    // What one run of the readers works with, fixed when monitoring starts, so that a new
    // SetDeviceInitData while they read changes nothing under them.
    struct ReadSettings {
        platform::DeviceObject* handle = nullptr;
        Cardinal readCode = 0;
        Cardinal inputLength = 0;
        Cardinal outputLength = 0;
    };
    struct ReaderRun;

    bool OpenDevice(bool ForWriting, bool Overlapped);
    void CloseDevice(bool ForWriting);
    QString DeviceObjectName() const;

    // Creates the watcher and the restart timer and binds their events.
    void InitMonitoring(std::unique_ptr<platform::DeviceNotifications> Notifications);
    void RestartMonitor(bool Start);
    // Sets the stop event, ends the pending read, joins both readers and only then closes
    // the read handle.
    void StopReaders();
    Cardinal SendDeviceInitData();
    void GetDataThreadRun(int reader, ReadSettings settings);
    Cardinal ReadReturnData(ReaderRun& run);
    void Deliver(const ReaderRun& run);
    void TimerToStartMonitorTimer();
    void HIDEventDeviceArrival(QObject* Sender);
    void HIDEventDeviceRemove(QObject* Sender);
    platform::DriverInstallOperations InstallOperations() const;

    std::unique_ptr<platform::DeviceObject> FHidOverlappedRead;
    std::unique_ptr<platform::DeviceObject> FHidOverlappedWrite;
    QString FDevicePath;
    Cardinal FInputReportLength = 0;
    Cardinal FOutputReportLength = 0;
    std::atomic<bool> FActive{false};
    QStringList FHidDeviceList;
    QStringList FUsbDeviceList;
    Cardinal FReadIOCode = 0;
    Cardinal FDeviceDataInitIOCode = 0;
    Cardinal FWriteIOCode = 0;
    ReaderTurns FTurns; // the stop event and the two turn events
    QByteArray FDeviceInitData;
    TDriverInfo FDriverInfo;
    TnxSTDCommandTimings FTimings;
    ReaderThread FIdThreadComponentGetData1;
    ReaderThread FIdThreadComponentGetData2;
    std::atomic<Cardinal> FLastReaderExitCode{0};
    mutable std::mutex FDataReceivedLock;
    std::shared_ptr<const TDataReceivedEvent> FDataReceivedEvent;
    platform::DeviceOpener FOpener;
    std::unique_ptr<platform::HidDeviceSource> FInstallDevices;
    std::unique_ptr<platform::DriverInstaller> FInstaller;
    // Last: destroyed first, so no notification or timer reaches a half-destroyed component.
    std::unique_ptr<DebounceTimer> FTimerToStartMonitor;
    std::unique_ptr<TnxHIDEvent> FHIDEvent;
};

} // namespace tzgm
