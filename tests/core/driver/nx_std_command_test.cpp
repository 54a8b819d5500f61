// TnxSTDCommand's synchronous side: config.ini, DeviceRW and IsDeviceExist against a real
// tzgm-vmouse.
#include "core/device/device_packet.h"
#include "core/driver/nx_std_command.h"
#include "core/store/config_ini.h"
#include "core/store/startup_report.h"
#include "support/broken_files.h"
#include "support/vmouse_process.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace tzgm;
using tzgm::test::VmouseProcess;

namespace {

// Rewrites config.ini in the given folder and returns its path. A second call with the same folder
// replaces the first text, so a test needing two files at once uses two folders. The QFile closes
// on return, so a reader given the path finds the whole text. EXPECT is used because gtest's
// ASSERT macros can't stand in a function that returns a value.
QString writeIni(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

TEST(ConfigIni, MissingFileOrKeysGiveTheDefaults) {
    QTemporaryDir dir;
    // /dev/zero: a file without end or size is no settings file.
    for (const QString& path : {dir.filePath(QStringLiteral("absent.ini")),
                                writeIni(dir, "[DEVICE]\nWHQL=x\n"), QStringLiteral("/dev/zero")}) {
        const TConfigIni ini = ReadConfigIni(path);
        EXPECT_EQ(ini.DriverInfo.DeviceName, "usbtrev00001");
        EXPECT_EQ(ini.DriverInfo.InfFileName, "usbtrev00001.inf");
        EXPECT_EQ(ini.DriverInfo.FileName, "usbtrev00001.sys");
        EXPECT_EQ(ini.DriverInfo.ServiceName, "usbtrev00001");
        // In the second file WHQL is present but its value x is no number, which must read as 0
        // just like a missing key.
        EXPECT_EQ(ini.DriverInfo.WHQL, 0);
        EXPECT_TRUE(ini.HidDeviceList.isEmpty());
        EXPECT_EQ(ini.NoLogo, 0);
    }
}

// The driver component reads config.ini as it is created: a file there that must be refused is
// reported and the defaults stand in; a missing one is what a plain set-up has, and says nothing.
TEST(ConfigIni, ARefusedFileIsReportedAndAMissingOneIsNot) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("config.ini"));
    ASSERT_TRUE(test::makeBrokenFile(pipe, test::BrokenFile::Pipe));
    // The list of problems may already hold entries from earlier tests in the same process, so
    // only what is added after this count is examined.
    const qsizetype before = StartupProblems().size();
    std::unique_ptr<TnxSTDCommand> command;
    // Opening a pipe for reading can block until a writer appears, so the constructor runs inside
    // the helper, and the pointer outside the lambda keeps the command alive afterwards.
    EXPECT_TRUE(test::endsWithoutWaitingOn(
        pipe, [&] { command = std::make_unique<TnxSTDCommand>(pipe, nullptr); }));
    TnxSTDCommand withoutFile(dir.filePath(QStringLiteral("absent.ini")), nullptr);
    const QStringList said = StartupProblems().mid(before);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains('"' + pipe + '"') && said[0].contains("is a pipe"))
        << said[0].toStdString();
}

TEST(ConfigIni, ReadsSectionsWithoutRegardToCaseAndListsUpToTheFirstGap) {
    QTemporaryDir dir;
    // Covers several rules at once: blanks around = are dropped, backslashes stay as written, and
    // section and key names match in either case. ID1 and id2 are taken, id3 is missing, so id4 is
    // not reached and the list has two entries.
    const TConfigIni ini = ReadConfigIni(writeIni(dir, "; comment\n"
                                                       "[DeviceList]\n"
                                                       "ID1 = HID\\VID_1A2B&PID_0001\n"
                                                       "id2=HID\\VID_1A2B&PID_0002\n"
                                                       "id4=after a gap\n"
                                                       "[usbdevicelist]\n"
                                                       "id1=\n"
                                                       "id2=never read\n"
                                                       "[device]\n"
                                                       "devicename=mouse2\n"
                                                       "DeviceName=second is ignored\n"
                                                       "UpperFilter=1\n"
                                                       "[OtherConfig]\n"
                                                       "NOLOGO=1\n"));
    EXPECT_EQ(ini.HidDeviceList, (QStringList{"HID\\VID_1A2B&PID_0001", "HID\\VID_1A2B&PID_0002"}));
    EXPECT_TRUE(ini.UsbDeviceList.isEmpty()) << "key 1 empty: an empty list";
    // Of two equal keys the first wins, even when they differ in letter case.
    EXPECT_EQ(ini.DriverInfo.DeviceName, "mouse2");
    EXPECT_EQ(ini.DriverInfo.UpperFilter, 1);
    EXPECT_EQ(ini.NoLogo, 1);
}

TEST(ConfigIni, ShippedFileBesideTheProgramsHoldsTheDefaults) {
    const TConfigIni ini = ReadConfigIni(QStringLiteral(TZGM_BIN_DIR "/config.ini"));
    EXPECT_EQ(ini.DriverInfo.DeviceName, "usbtrev00001");
    TnxSTDCommand command(QStringLiteral(TZGM_BIN_DIR "/config.ini"), nullptr);
    EXPECT_EQ(command.DevicePath(), "\\\\.\\usbtrev00001");
}

// Pairs a command with a vmouse of the same name, mouse2. The mouse is not started here, so a test
// can look at the absent device first. Member order matters: command's initializer writes into
// dir, which must therefore be declared before it.
class NxStdCommandDevice : public ::testing::Test {
protected:
    QTemporaryDir dir;
    VmouseProcess mouse{QStringLiteral("mouse2")};
    TnxSTDCommand command{writeIni(dir, "[DEVICE]\nDeviceName=mouse2\n"), nullptr};
};

TEST_F(NxStdCommandDevice, DeviceRWReturnsZeroOrTheRealErrorCode) {
    TDeviceCommandPacket packet{};
    EXPECT_FALSE(command.IsDeviceExist());
    // With no mouse running the result is 21, whatever the packet holds.
    EXPECT_EQ(command.DeviceRW(&packet, sizeof packet, IOCTL_COMMAND_DATA), 21u);
    EXPECT_EQ(command.DeviceRW(&packet, -1, IOCTL_COMMAND_DATA), 21u)
        << "the device is opened before the count is looked at";

    ASSERT_TRUE(mouse.start()) << mouse.output().toStdString();
    EXPECT_TRUE(command.IsDeviceExist());
    EXPECT_EQ(command.DeviceRW(&packet, sizeof packet, IOCTL_COMMAND_DATA), 87u)
        << "no guard word: refused";
    // The same count of -1 gave 21 before the mouse ran. Now the open succeeds and the count
    // itself is refused with 87.
    EXPECT_EQ(command.DeviceRW(&packet, -1, IOCTL_COMMAND_DATA), 87u);
    EXPECT_EQ(command.DeviceRW(&packet, 10, IOCTL_COMMAND_DATA), 24u) << "wrong size";
    EXPECT_EQ(SendProfileState(command, 3), 0u) << "success after failures returns 0";
    // The mouse's own log shows what arrived: the state 3 passed above is the second byte, 03, of
    // the data.
    EXPECT_TRUE(mouse.callLines().last().endsWith(QLatin1String(" 0x80004000 0703000000000000")));

    ASSERT_EQ(mouse.stop(), 0);
    // The same command object must notice that the mouse has gone; an earlier successful call must
    // not leave it answering true.
    EXPECT_FALSE(command.IsDeviceExist());
    EXPECT_EQ(SendProfileState(command, 3), 21u);
}

TEST_F(NxStdCommandDevice, AnInvalidDeviceNameNeverOpens) {
    // The mouse runs so that the failures below come from the name and not from an absent device.
    ASSERT_TRUE(mouse.start());
    QTemporaryDir other;
    // Uses a folder of its own, since writing to dir would replace the fixture's config.ini.
    TnxSTDCommand climbing(writeIni(other, "[DEVICE]\nDeviceName=../devices/mouse2\n"), nullptr);
    EXPECT_FALSE(climbing.IsDeviceExist());
    EXPECT_EQ(SendModeSlot(climbing, 0), 21u);
}

} // namespace
