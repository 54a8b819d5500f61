/*
 * Checks how Windows versions are told apart from plain facts, and how a filter driver is
 * installed on or removed from configured HID devices. For the second part a fake sysfs tree is
 * built in a temporary folder, SysfsHidDevices turns it into lists of hardware IDs, and
 * DriverInstallOperations compares these with the lists from settings(). A recording installer
 * supplies the filter state and notes the calls, so decisions can be checked without a driver; the
 * last test uses the platform's own installer instead. The tree must exist for as long as devices
 * are read from it.
 */
#include "core/driver/nx_system_info.h"
#include "platform/devices/driver_install.h"
#include "platform/devices/driver_install_sysfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tzgm;
using namespace tzgm::platform;

namespace {

TEST(GetWindowsVersionTest, ClassifiesEveryRow) {
    using P = WindowsPlatform;
    struct Case {
        WindowsVersionFacts facts;
        std::uint8_t expected;
    };
    // The rows pin the borders between versions. On Win9x the minor number selects the family (3
    // still counts as 95, 89 as 98, 91 as unknown) and the service pack letter, with blanks
    // trimmed, the edition: B or C for 95, A or B for 98. For NT 5.2 the R2 metric gives Server
    // 2003 R2; without it, XP64 needs both type 1 and architecture 9, and the other rows fall to
    // Server 2003. For 6.0 and 6.1, type 1 is the desktop version and types 2 or 3 the server.
    const Case cases[] = {
        {{P::Win9x, 4, 0, "", 0, 0, 0}, Windows95},
        {{P::Win9x, 4, 0, " B ", 0, 0, 0}, Windows95OSR2},
        {{P::Win9x, 4, 3, "C", 0, 0, 0}, Windows95OSR2},
        {{P::Win9x, 4, 0, "A", 0, 0, 0}, Windows95},
        {{P::Win9x, 4, 10, "", 0, 0, 0}, Windows98},
        {{P::Win9x, 4, 10, " A ", 0, 0, 0}, Windows98SE},
        {{P::Win9x, 4, 89, "B", 0, 0, 0}, Windows98SE},
        {{P::Win9x, 4, 10, "C", 0, 0, 0}, Windows98},
        {{P::Win9x, 4, 90, "", 0, 0, 0}, WindowsME},
        {{P::Win9x, 4, 91, "", 0, 0, 0}, WindowsUnknown},
        {{P::NT, 3, 10, "", 0, 0, 0}, WindowsNT31},
        {{P::NT, 3, 50, "", 0, 0, 0}, WindowsNT35},
        {{P::NT, 3, 51, "", 0, 0, 0}, WindowsNT351},
        {{P::NT, 3, 0, "", 0, 0, 0}, WindowsUnknown},
        {{P::NT, 4, 0, "", 1, 0, 0}, WindowsNT4},
        {{P::NT, 5, 0, "", 1, 0, 0}, Windows2000},
        {{P::NT, 5, 1, "", 1, 0, 0}, WindowsXP},
        {{P::NT, 5, 2, "", 3, 9, 1}, WindowsServer2003R2},
        {{P::NT, 5, 2, "", 1, 9, 0}, WindowsXP64},
        {{P::NT, 5, 2, "", 1, 0, 0}, WindowsServer2003},
        {{P::NT, 5, 2, "", 3, 9, 0}, WindowsServer2003},
        {{P::NT, 6, 0, "", 1, 9, 0}, WindowsVista},
        {{P::NT, 6, 0, "", 3, 9, 0}, WindowsServer2008},
        {{P::NT, 6, 1, "", 1, 9, 0}, Windows7},
        {{P::NT, 6, 1, "", 2, 9, 0}, WindowsServer2008R2},
        {{P::NT, 6, 2, "", 1, 9, 0}, WindowsUnknown},
        {{P::NT, 10, 0, "", 1, 9, 0}, WindowsUnknown},
        {{P::Other, 5, 1, "", 1, 0, 0}, WindowsUnknown},
    };
    for (const Case& c : cases) {
        // Names the failing row in the output. The product type is cast to int so that a
        // byte-sized value prints as a number and not as a character.
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.facts.platform) << " " << c.facts.majorVersion << "."
                     << c.facts.minorVersion << " '" << c.facts.servicePack << "' type "
                     << int(c.facts.productType) << " arch " << c.facts.nativeArchitecture << " r2 "
                     << c.facts.serverR2Metric);
        EXPECT_EQ(GetWindowsVersion(c.facts), c.expected);
    }
}

TEST(IsWindows64BitTest, OnlyUnderEmulationOnA64BitProcessor) {
    // Both conditions are needed: architectures 9 and 6 count as 64-bit and 0 does not, while
    // without emulation even 9 gives false.
    EXPECT_TRUE(IsWindows64Bit(true, 9));
    EXPECT_TRUE(IsWindows64Bit(true, 6));
    EXPECT_FALSE(IsWindows64Bit(true, 0));
    EXPECT_FALSE(IsWindows64Bit(false, 9));
}

// A small sysfs: one mouse with two interfaces (each interface a HID device of its own), one
// keyboard with a single interface, one device listed without its USB parents, and one whose
// uevent is damaged.
class FakeSysfs {
public:
    // The digits are chosen to show the conversions: the eight-digit 0000A1B2 must come out as
    // VID_A1B2, and revision 2a00 as REV_2A00 in upper case.
    FakeSysfs() {
        usbDevice(QStringLiteral("1-1"), QStringLiteral("0104"), 2);
        hidDevice(QStringLiteral("1-1/1-1:1.0"), QStringLiteral("0003:0000A1B2:00003C4D"),
                  QStringLiteral("0003:A1B2:3C4D.0001"), QStringLiteral("00"));
        hidDevice(QStringLiteral("1-1/1-1:1.1"), QStringLiteral("0003:0000A1B2:00003C4D"),
                  QStringLiteral("0003:A1B2:3C4D.0002"), QStringLiteral("01"));
        usbDevice(QStringLiteral("1-2"), QStringLiteral("2a00"), 1);
        hidDevice(QStringLiteral("1-2/1-2:1.0"), QStringLiteral("0003:0000046D:0000C31C"),
                  QStringLiteral("0003:046D:C31C.0003"), QStringLiteral("00"));
        plainHidDevice(QStringLiteral("0005:0000054C:000009CC.0004"),
                       QStringLiteral("HID_ID=0005:0000054C:000009CC\n"));
        plainHidDevice(QStringLiteral("0003:ZZZZ:0001.0005"), QStringLiteral("HID_ID=zz:yy\n"));
    }
    QString root() const { return dir_.path(); }

private:
    QString usbPath(const QString& rel) const {
        return dir_.filePath(QStringLiteral("devices/pci0000:00/usb1/") + rel);
    }
    // Creates the parent folders first, since QFile does not. ASSERT leaves only this function, so
    // after a failed write the constructor still goes on and the test is marked as failed.
    static void write(const QString& path, const QString& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toLatin1());
    }
    // The interface count decides whether IDs carry an MI_ part: the mouse with 2 gets one, the
    // keyboard with 1 does not. The count is written with a leading blank, so a reader has to trim
    // it.
    void usbDevice(const QString& rel, const QString& bcd, int interfaces) {
        write(usbPath(rel) + QStringLiteral("/bcdDevice"), bcd + QLatin1Char('\n'));
        write(usbPath(rel) + QStringLiteral("/bNumInterfaces"),
              QStringLiteral(" %1\n").arg(interfaces));
    }
    // Lays out three levels: USB device, interface, HID device. The uevent lies in the lowest
    // folder, the interface number one level up and the revision two levels up, so a reader must
    // follow the link back to the real folder to find them. The uevent has lines around HID_ID, so
    // that key has to be searched for.
    void hidDevice(const QString& interfaceRel, const QString& hidId, const QString& name,
                   const QString& interfaceNumber) {
        write(usbPath(interfaceRel) + QStringLiteral("/bInterfaceNumber"),
              interfaceNumber + QLatin1Char('\n'));
        const QString folder = usbPath(interfaceRel) + QLatin1Char('/') + name;
        write(folder + QStringLiteral("/uevent"),
              QStringLiteral("DRIVER=hid-generic\nHID_ID=%1\nHID_NAME=x\n").arg(hidId));
        link(folder, name);
    }
    // Writes a real folder straight into the bus list instead of a link, so no folder above it
    // holds a revision or an interface number.
    void plainHidDevice(const QString& name, const QString& uevent) {
        write(dir_.filePath(QStringLiteral("bus/hid/devices/") + name + QStringLiteral("/uevent")),
              uevent);
    }
    // The bus folder has to exist before the link is made, because QFile::link does not create it.
    void link(const QString& target, const QString& name) {
        QDir().mkpath(dir_.filePath(QStringLiteral("bus/hid/devices")));
        ASSERT_TRUE(QFile::link(target, dir_.filePath(QStringLiteral("bus/hid/devices/") + name)));
    }
    QTemporaryDir dir_;
};

TEST(SysfsHidDevicesTest, NamesEachDeviceByVendorProductRevisionAndInterface) {
    FakeSysfs sysfs;
    const auto devices = SysfsHidDevices(sysfs.root()).presentHidDevices();
    // Also guards the loop below, which indexes expected by the number of devices found.
    ASSERT_EQ(devices.size(), 4u) << "the damaged uevent is no device";
    // The order follows the names in bus/hid/devices, not the order of creation: 0003:046D, then
    // 0003:A1B2 twice, then 0005:054C. Within one device the ID with the revision comes first and
    // the one without it last. The device without USB parents has no revision to show and keeps a
    // single ID.
    const QStringList expected[] = {
        {QStringLiteral("HID\\VID_046D&PID_C31C&REV_2A00"),
         QStringLiteral("HID\\VID_046D&PID_C31C")},
        {QStringLiteral("HID\\VID_A1B2&PID_3C4D&REV_0104&MI_00"),
         QStringLiteral("HID\\VID_A1B2&PID_3C4D&MI_00")},
        {QStringLiteral("HID\\VID_A1B2&PID_3C4D&REV_0104&MI_01"),
         QStringLiteral("HID\\VID_A1B2&PID_3C4D&MI_01")},
        {QStringLiteral("HID\\VID_054C&PID_09CC")},
    };
    for (std::size_t i = 0; i < devices.size(); ++i) {
        EXPECT_EQ(devices[i].hardwareIds, expected[i]) << devices[i].path.toStdString();
    }
}

TEST(SysfsHidDevicesTest, MissingTreeHasNoDevices) {
    EXPECT_TRUE(SysfsHidDevices(QStringLiteral("/nonexistent")).presentHidDevices().empty());
}

// Records what the installation asked for; the filter state of each device is set by the test.
class RecordingInstaller : public DriverInstaller {
public:
    // Keyed by a device's last hardware ID, the one without the revision. A device with no entry
    // gets a default-constructed state, which the failure test relies on to have an install
    // attempted.
    QMap<QString, FilterState> states;
    QStringList installed, removed;
    QString lastServiceName;
    bool fail = false;

    FilterState filterState(const HidDevice& device, const QString& serviceName) const override {
        // The interface makes this query const, yet the name must be recorded. The cast is valid
        // as long as the installer object itself is not declared const, as in these tests.
        const_cast<RecordingInstaller*>(this)->lastServiceName = serviceName;
        return states.value(device.hardwareIds.last());
    }
    DriverInstallResult installFilter(const HidDevice& device) override {
        // Noted before the result is chosen, so a failed attempt is listed too.
        installed << device.hardwareIds.last();
        return fail ? DriverInstallResult{false, QStringLiteral("copy failed")}
                    : DriverInstallResult{};
    }
    DriverInstallResult removeFilter(const HidDevice& device) override {
        removed << device.hardwareIds.last();
        // Reports success even when fail is set; that flag affects installs only.
        return {};
    }
};

const QString mouseId = QStringLiteral("HID\\VID_A1B2&PID_3C4D&MI_00");
const QString keyboardId = QStringLiteral("HID\\VID_046D&PID_C31C");

// The first list is the HID list and names the mouse's interface 01; the second is the USB list
// and names interface 00 plus an ID that the fake tree lacks. Lower case is used on purpose, as
// the devices report upper case.
DriverInstallSettings settings() {
    return {{QStringLiteral("hid\\vid_a1b2&pid_3c4d&mi_01")},
            {mouseId.toLower(), QStringLiteral("HID\\VID_FFFF&PID_0001")},
            QStringLiteral("usbtrev00001")};
}

TEST(DriverInstallOperationsTest, PresenceFollowsTheConfiguredListsLetterCaseAside) {
    FakeSysfs sysfs;
    SysfsHidDevices devices(sysfs.root());
    RecordingInstaller installer;
    DriverInstallOperations operations(settings(), devices, installer);

    EXPECT_TRUE(operations.IsHIDDeviceExist());
    // One matching ID is enough, wherever it stands in the list; an empty list matches nothing.
    EXPECT_TRUE(operations.HardwareIdsInConfigUsbList({keyboardId, mouseId}));
    EXPECT_FALSE(operations.HardwareIdsInConfigUsbList({keyboardId}));
    EXPECT_FALSE(operations.HardwareIdsInConfigHidList({}));

    struct Case {
        const char* vidPid;
        bool present;
    };
    // A query must equal one of a device's IDs in full, letter case aside, with or without the
    // revision. PID_C3 is the start of the keyboard's PID_C31C and still must not match, nor may
    // an empty string, which a prefix test would accept.
    const Case cases[] = {
        {"hid\\vid_046d&pid_c31c", true},
        {"HID\\VID_046D&PID_C31C&REV_2A00", true},
        {"HID\\VID_046D&PID_C3", false},
        {"HID\\VID_046D", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(operations.ISHIDDeviceExist(QString::fromLatin1(c.vidPid)), c.present)
            << c.vidPid;
    }

    DriverInstallOperations nothingListed({}, devices, installer);
    EXPECT_FALSE(nothingListed.IsHIDDeviceExist());
}

TEST(DriverInstallOperationsTest, InstallsOrRemovesOnlyWhereNeeded) {
    struct Case {
        const char* what;
        bool install;
        FilterState state;
        bool expectInstall;
        bool expectRemove;
    };
    // In the state the first flag says the filter is present and the second that it has a problem.
    // An install is skipped only for {true, false}; a removal acts when the filter is present.
    const Case cases[] = {
        {"install where missing", true, {false, false}, true, false},
        {"install again over a problem", true, {true, true}, true, false},
        {"install where present and sound", true, {true, false}, false, false},
        {"remove where present", false, {true, false}, false, true},
        {"remove where missing", false, {false, false}, false, false},
    };
    FakeSysfs sysfs;
    SysfsHidDevices devices(sysfs.root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh installer for each row keeps one row's calls out of the next; the devices can be
        // shared because nothing changes the tree.
        RecordingInstaller installer;
        installer.states[mouseId] = c.state;
        DriverInstallOperations operations(settings(), devices, installer);
        EXPECT_TRUE(operations.HidInstallDriver(c.install).ok);
        // Only interface 00 is touched. Interface 01 is present too, but stands in the HID list,
        // and the keyboard stands in neither list.
        EXPECT_EQ(installer.installed, c.expectInstall ? QStringList{mouseId} : QStringList{});
        EXPECT_EQ(installer.removed, c.expectRemove ? QStringList{mouseId} : QStringList{});
        // Holds even in rows where nothing is installed or removed, since the filter state is
        // asked for before deciding.
        EXPECT_EQ(installer.lastServiceName, QStringLiteral("usbtrev00001"));
    }
}

TEST(DriverInstallOperationsTest, FailureIsReportedNotSwallowed) {
    FakeSysfs sysfs;
    SysfsHidDevices devices(sysfs.root());
    RecordingInstaller installer;
    installer.fail = true;
    DriverInstallOperations operations(settings(), devices, installer);
    // No state is set for the mouse, so the install is attempted, and the installer's error text
    // must come back unchanged.
    const DriverInstallResult result = operations.HidInstallDriver(true);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("copy failed"));
}

TEST(DriverInstallOperationsTest, WithoutDevicesNothingIsFoundOrChanged) {
    SysfsHidDevices devices(QStringLiteral("/nonexistent"));
    RecordingInstaller installer;
    DriverInstallOperations operations(settings(), devices, installer);
    EXPECT_FALSE(operations.IsHIDDeviceExist());
    EXPECT_FALSE(operations.ISHIDDeviceExist(mouseId));
    // Having no device to work on counts as success, not as an error.
    EXPECT_TRUE(operations.HidInstallDriver(true).ok);
    EXPECT_TRUE(installer.installed.isEmpty());
}

TEST(DriverInstallOperationsTest, ThisPlatformAnswersNotSupportedAndChangesNothing) {
    FakeSysfs sysfs;
    SysfsHidDevices devices(sysfs.root());
    const auto before = devices.presentHidDevices();
    auto installer = createDriverInstaller();
    DriverInstallOperations operations(settings(), devices, *installer);

    const DriverInstallResult install = operations.HidInstallDriver(true);
    EXPECT_FALSE(install.ok);
    // The refusal shows only because the fake tree contains a device from the USB list; without
    // one the install would have nothing to do and would succeed.
    EXPECT_EQ(install.error, notSupportedOnThisPlatform);
    // No filter is ever installed here, so there is nothing to remove.
    EXPECT_TRUE(operations.HidInstallDriver(false).ok);
    const auto after = devices.presentHidDevices();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].hardwareIds, before[i].hardwareIds);
    }
}

} // namespace
