/*
 * Builds Windows-style hardware ids for the HID devices found in sysfs. Each device folder's
 * uevent gives vendor and product, and the USB folders above it add revision and interface number
 * where they can be read. A device without a usable identity is left out of the list, while
 * missing USB attributes only shorten its ids.
 */
#include "platform/devices/driver_install_sysfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace tzgm::platform {
namespace {

// sysfs attributes are small; a larger file is not one of them.
constexpr qint64 attributeLimit = 4096;

// Nullopt means the file could not be opened; an empty file gives an empty string instead.
std::optional<QString> readAttribute(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return QString::fromLatin1(file.read(attributeLimit)).trimmed();
}

std::optional<unsigned> parseHex(const QString& text) {
    bool ok = false;
    const unsigned value = text.toUInt(&ok, 16);
    return ok ? std::optional<unsigned>(value) : std::nullopt;
}

// The mask keeps the result at exactly four digits, and the zero padding turns 0x46D into "046D".
QString hex4(unsigned value) {
    return QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

struct HidIdentity {
    unsigned vendor = 0;
    unsigned product = 0;
};

// uevent carries HID_ID=<bus>:<vendor>:<product>, each in hex (vendor and product 8 digits).
std::optional<HidIdentity> readHidIdentity(const QString& deviceFolder) {
    const auto uevent = readAttribute(deviceFolder + QStringLiteral("/uevent"));
    if (!uevent) {
        return std::nullopt;
    }
    for (const QString& line : uevent->split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("HID_ID="))) {
            continue;
        }
        // Seven is the length of "HID_ID=". From "HID_ID=0003:0000046D:0000C52B" the parts are
        // "0003", "0000046D" and "0000C52B"; the bus is not looked at.
        const QStringList parts = line.mid(7).split(QLatin1Char(':'));
        if (parts.size() != 3) {
            return std::nullopt;
        }
        const auto vendor = parseHex(parts[1]);
        const auto product = parseHex(parts[2]);
        // Larger values are refused here because hex4 would cut them to their low 16 bits and so
        // name a different device.
        if (!vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF) {
            return std::nullopt;
        }
        return HidIdentity{*vendor, *product};
    }
    return std::nullopt;
}

} // namespace

QStringList hidHardwareIds(const QString& deviceFolder) {
    const auto identity = readHidIdentity(deviceFolder);
    if (!identity) {
        return {};
    }
    const QString base =
        QStringLiteral("HID\\VID_%1&PID_%2").arg(hex4(identity->vendor), hex4(identity->product));

    // A USB HID device sits below its interface, which sits below the USB device: the
    // revision comes from the device, and the interface number is part of the ids only when
    // the device has more than one interface.
    const QDir interfaceFolder = QFileInfo(QFileInfo(deviceFolder).canonicalFilePath()).dir();
    // The entries under bus/hid/devices are symbolic links, so the path is resolved before
    // climbing; otherwise the parent would be the list folder, not the interface.
    QDir usbFolder = interfaceFolder;
    usbFolder.cdUp();
    const auto revision = readAttribute(usbFolder.filePath(QStringLiteral("bcdDevice")));
    const auto interfaces = readAttribute(usbFolder.filePath(QStringLiteral("bNumInterfaces")));
    const auto interfaceNumber =
        readAttribute(interfaceFolder.filePath(QStringLiteral("bInterfaceNumber")));

    QString suffix;
    // The interface count is read as decimal and the interface number as hex. A count that does
    // not parse becomes 0 and adds no suffix.
    if (interfaces && interfaces->toUInt() > 1 && interfaceNumber && parseHex(*interfaceNumber)) {
        suffix = QStringLiteral("&MI_%1")
                     .arg(*parseHex(*interfaceNumber) & 0xFF, 2, 16, QLatin1Char('0'))
                     .toUpper();
    }
    QStringList ids;
    // The id with the revision goes first, to keep the most specific one in front. Revision "1201"
    // on interface "01" of several gives "HID\VID_046D&PID_C52B&REV_1201&MI_01", then the same
    // without "&REV_1201".
    if (revision && parseHex(*revision)) {
        ids << base + QStringLiteral("&REV_") + hex4(*parseHex(*revision)) + suffix;
    }
    ids << base + suffix;
    return ids;
}

SysfsHidDevices::SysfsHidDevices(QString root) : root_(std::move(root)) {}

std::vector<HidDevice> SysfsHidDevices::presentHidDevices() const {
    std::vector<HidDevice> devices;
    const QDir list(root_ + QStringLiteral("/bus/hid/devices"));
    // Sorting by name keeps the order steady between calls; a missing folder gives an empty list.
    for (const QString& name : list.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = list.filePath(name);
        QStringList ids = hidHardwareIds(folder);
        if (!ids.isEmpty()) {
            devices.push_back({folder, std::move(ids)});
        }
    }
    return devices;
}

} // namespace tzgm::platform
