#pragma once
// config.ini, the settings file beside the programs: the hardware-id lists, the driver's
// names and a few switches. Read only; a missing file or key gives the defaults. Only a regular
// file is read: a FIFO, a device or a folder given as config.ini is refused at once.
#include "core/records/profile_records.h"

#include <QString>
#include <QStringList>

namespace tzgm {

struct TDriverInfo {
    QString InfFileName = QStringLiteral("usbtrev00001.inf");
    QString FileName = QStringLiteral("usbtrev00001.sys");
    QString ServiceName = QStringLiteral("usbtrev00001");
    QString ServiceNamex86 = QStringLiteral("usbtrev00001");
    QString ServiceNamex64 = QStringLiteral("usbtrev00001");
    QString DeviceName = QStringLiteral("usbtrev00001");
    Integer WHQL = 0;
    Integer X32WHQL = 0;
    Integer UpperFilter = 0;
};

struct TConfigIni {
    QStringList HidDeviceList; // section devicelist, keys id1, id2, ... up to the first empty one
    QStringList UsbDeviceList; // section usbdevicelist, the same
    TDriverInfo DriverInfo;    // section DEVICE
    Integer NoLogo = 0;        // OtherConfig.NOLOGO
    // Why the file could not be read (missing, not a file, too large, unreadable), naming it;
    // empty when it was read. The defaults stand in for what could not be read.
    QString ReadError;
    // No file at all: the defaults are what is meant, not a fault to report.
    bool FileMissing = false;
};

// Sections and keys match without regard to case, as the Windows profile routines do; the
// first of two equal keys wins. Values are taken as written (hardware ids carry backslashes
// and ampersands, so no escape rules apply).
TConfigIni ReadConfigIni(const QString& path);

// config.ini in the folder of the running program.
QString ProgramConfigIniPath();

} // namespace tzgm
