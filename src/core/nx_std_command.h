#pragma once
// TnxSTDCommand: the one component through which both programs talk to the mouse's driver.
// It reads the driver's names from config.ini and sends each command as one synchronous I/O
// control call on a handle opened for that call. The handle of the overlapped return-data
// reads (FHidOverlappedRead) is opened and closed here too; the monitoring that uses it is
// built on top of this class.
#include "core/config_ini.h"
#include "platform/device_object.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace tzgm {

class TnxSTDCommand : public QObject {
    Q_OBJECT
public:
    // Reads config.ini beside the running program.
    explicit TnxSTDCommand(QObject* AOwner = nullptr);
    // Reads the given settings file instead (tests, tools).
    TnxSTDCommand(const QString& ConfigIniPath, QObject* AOwner);
    ~TnxSTDCommand() override;

    // One I/O control call with Buffer as input and output of Count bytes. Returns 0 on
    // success, 21 when the device cannot be opened (nothing is sent), 87 for a negative
    // Count, else the device's error code.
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

private:
    bool OpenDevice(bool ForWriting, bool Overlapped);
    void CloseDevice(bool ForWriting);
    QString DeviceObjectName() const;

    std::unique_ptr<platform::DeviceObject> FHidOverlappedRead;
    std::unique_ptr<platform::DeviceObject> FHidOverlappedWrite;
    QString FDevicePath;
    QStringList FHidDeviceList;
    QStringList FUsbDeviceList;
    TDriverInfo FDriverInfo;
    platform::DeviceOpener FOpener;
};

} // namespace tzgm
