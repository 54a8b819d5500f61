// tzgm-vmouse as a program: it refuses every malformed request with a Windows error code and
// goes on serving with its memory untouched; it keeps what commands set; its command line.
#include "core/device/device_packet.h"
#include "core/records/monitor_units.h"
#include "platform/devices/device_object.h"
#include "platform/devices/device_protocol.h"
#include "support/raw_packets.h"
#include "support/vmouse_process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <functional>
#include <vector>

using namespace tzgm;
using namespace tzgm::platform;
using tzgm::test::blockWrite;
using tzgm::test::VmouseProcess;

namespace {

// A packet of command bytes only (no data).
QByteArray commandOnly(const char (&bytes)[9]) {
    // The array type admits a literal of exactly eight bytes plus its closing zero, so a wrong
    // length does not compile. The explicit length 8 keeps zero bytes inside the literal, and
    // replacing eight bytes at offset 3 leaves the packet size unchanged.
    return blockWrite(0, {}).replace(3, 8, QByteArray(bytes, 8));
}

QByteArray monitorTable() {
    // A table the device accepts: two guard bytes, then the unit count 12, the rest zero. The
    // refusal cases each spoil one part of it, so the refusal can only come from that part.
    QByteArray table(kMonitorUnitGroupSize, '\0');
    table[0] = char(0x5A);
    table[1] = char(0xA5);
    table[2] = 12;
    return table;
}

class VmouseTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs against a
    // mouse that did not start.
    void SetUp() override { ASSERT_TRUE(mouse.start()) << mouse.output().toStdString(); }

    // Opens the device anew for each request and closes it on return. An error from opening and
    // one from the request come back the same way, so 0 means both worked.
    std::uint32_t call(std::uint32_t code, const QByteArray& in, std::size_t outLength) {
        std::uint32_t error = 0;
        auto device = openDeviceObject(mouse.name(), &error);
        if (!device) {
            return error;
        }
        QByteArray out(static_cast<qsizetype>(outLength), '\0');
        return device->ioControl(code, in.constData(), static_cast<std::size_t>(in.size()),
                                 out.data(), outLength, nullptr);
    }

    VmouseProcess mouse;
};

TEST_F(VmouseTest, RefusesMalformedRequestsAndKeepsServingWithMemoryUnchanged) {
    const QByteArray before = mouse.memory();
    ASSERT_EQ(before.size(), 65536);
    // The base packet for most refusals. It must be valid itself, which the accepted call with it
    // further down proves.
    const QByteArray good = blockWrite(1000, QByteArray(4, 0x33));
    struct Case {
        const char* what;
        std::uint32_t code;
        std::function<QByteArray()> input;
        std::size_t outLength;
        std::uint32_t expected;
    };
    // The inner lambda copies what it uses, because at and value are gone by the time the case
    // runs.
    const auto edited = [&](int at, char value) {
        return [=] {
            QByteArray p = good;
            p[at] = value;
            return p;
        };
    };
    // Offsets in a packet: command at 3, address at 4 and 5, count at 6 and 7, both low byte
    // first, marker bytes 8 to 10, data from 11. So 2048 data bytes make 2059. Putting 9 in byte 7
    // turns count 0x0800 into 0x0900, or 2304; a block of 4 at 65533 would end at 65537, one past
    // the memory. The Windows codes are 1 invalid function, 24 bad length, 87 invalid parameter
    // and 122 insufficient buffer.
    const std::vector<Case> cases = {
        {"short packet", IOCTL_COMMAND_DATA, [&] { return good.left(2058); }, 2058, 24},
        {"long packet", IOCTL_COMMAND_DATA, [&] { return good + '\0'; }, 2060, 24},
        {"guard word", IOCTL_COMMAND_DATA, edited(1, 0x5A), 2059, 87},
        {"byte 2", IOCTL_COMMAND_DATA, edited(2, 1), 2059, 87},
        {"command number 3", IOCTL_COMMAND_DATA, edited(3, 3), 2059, 87},
        {"marker byte", IOCTL_COMMAND_DATA, edited(9, char(0xFB)), 2059, 87},
        {"count above 2048", IOCTL_COMMAND_DATA,
         [&] { return blockWrite(0, QByteArray(2048, 1)).replace(7, 1, "\x09"); }, 2059, 87},
        {"block past 64 KiB", IOCTL_COMMAND_DATA, [&] { return blockWrite(65533, "\1\2\3\4"); },
         2059, 87},
        {"data beyond count", IOCTL_COMMAND_DATA, edited(11 + 4, 1), 2059, 87},
        {"group 4", IOCTL_COMMAND_DATA, [] { return commandOnly("\x07\x04\0\0\0\0\0\0"); }, 2059,
         87},
        {"unknown control code", 0x80010000, [&] { return good; }, 2059, 1},
        {"monitor table size", IOCTL_SET_MONITOR_UNIT, [&] { return monitorTable().left(3211); },
         3211, 24},
        {"monitor unit count 151", IOCTL_SET_MONITOR_UNIT,
         [&] { return monitorTable().replace(2, 1, "\x97"); }, 154053, 87},
        {"monitor guard word", IOCTL_SET_MONITOR_UNIT,
         [&] { return monitorTable().replace(0, 1, QByteArray(1, 0)); }, 154053, 87},
        {"read buffer too small", IOCTL_GET_RETURN_DATA, [] { return QByteArray(3211, 0); }, 3210,
         122},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(call(c.code, c.input(), c.outLength), c.expected);
    }
    EXPECT_EQ(mouse.memory(), before) << "nothing of a refused request is stored";
    EXPECT_FALSE(QFile::exists(mouse.stateDir() + QStringLiteral("/monitor-units.bin")));
    // One error line per case shows that each request reached the device and was refused there,
    // not earlier in the client.
    EXPECT_EQ(mouse.callLines().filter(QLatin1String(" error ")).size(),
              static_cast<qsizetype>(cases.size()));
    EXPECT_TRUE(mouse.callLines().first().endsWith(QLatin1String(" 0x80004000 error 24")));

    // A peer that breaks the wire protocol loses its connection, nothing else.
    QLocalSocket raw;
    raw.connectToServer(mouse.devicePath());
    ASSERT_TRUE(raw.waitForConnected(2000));
    raw.write(QByteArray(24, 'x'));
    raw.waitForBytesWritten(2000);
    // The socket may already have noticed the disconnect while waiting for the write, and
    // waitForDisconnected() returns false on an unconnected socket, so the state is checked first.
    EXPECT_TRUE(raw.state() == QLocalSocket::UnconnectedState || raw.waitForDisconnected(2000));

    ASSERT_EQ(call(IOCTL_COMMAND_DATA, good, 2059), 0u) << "still serving";
    // The fifth byte is still zero, so the write stopped after its count of 4.
    EXPECT_EQ(mouse.memory().mid(1000, 5), QByteArray("\x33\x33\x33\x33\0", 5));
    // section() drops the first field of the line. In the command bytes e803 is 0x03E8, or 1000,
    // and 0400 is 4; address, count and data follow in readable form.
    EXPECT_EQ(mouse.callLines().last().section(' ', 1),
              "0x80004000 02e8030400fafafa 1000 4 33333333");
    // A count of 0 is valid, and its log line ends after the count with no data field.
    ASSERT_EQ(call(IOCTL_COMMAND_DATA, blockWrite(94, {}), 2059), 0u) << "an empty write";
    EXPECT_EQ(mouse.callLines().last().section(' ', 1), "0x80004000 025e000000fafafa 94 0");

    ASSERT_EQ(call(IOCTL_SET_MONITOR_UNIT, monitorTable(), 154053), 0u);
    QFile table(mouse.stateDir() + QStringLiteral("/monitor-units.bin"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_EQ(table.readAll(), monitorTable());
    EXPECT_EQ(mouse.callLines().last().section(' ', 1), "0x80008000 154053");
}

TEST_F(VmouseTest, MemorySurvivesARestartAndCommandsLeaveTheirState) {
    ASSERT_EQ(call(IOCTL_COMMAND_DATA, blockWrite(93, "\x04"), 2059), 0u);
    // The length is given because the bytes contain zeros, which would otherwise end the array
    // early.
    const QByteArray led("\x04\x00\xff\xff\x01\x01\x00\x00", 8);
    for (const QByteArray& command :
         {led, QByteArray("\x06\x01\0\0\0\0\0\0", 8), QByteArray("\x07\x02\0\0\0\0\0\0", 8),
          QByteArray("\x08\x01\0\0\0\0\0\0", 8)}) {
        ASSERT_EQ(call(IOCTL_COMMAND_DATA, blockWrite(0, {}).replace(3, 8, command), 2059), 0u);
    }
    QFile state(mouse.stateDir() + QStringLiteral("/device-state.txt"));
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    // Each command leaves one line: 04 with 00 ff ff 01 01 gives "led 0 255 255 1 1", 06 01 gives
    // "command6 1", 07 02 gives "group 2" and 08 01 gives "slot 1".
    EXPECT_EQ(state.readAll(), "led 0 255 255 1 1\ncommand6 1\ngroup 2\nslot 1\n");

    ASSERT_EQ(mouse.stop(), 0);
    ASSERT_TRUE(mouse.start());
    // The process that took the write has ended, so the 4 can only come from what it stored.
    EXPECT_EQ(mouse.memory()[93], 4);
}

TEST_F(VmouseTest, AFailedStoreRefusesTheCommandAndKeepsNothingOfIt) {
    // A folder where a state file belongs: the atomic replace of that file fails.
    QDir stateDir(mouse.stateDir());
    // The refused and the accepted request change different things, so the final state tells which
    // of them was kept.
    struct Case {
        const char* file;
        QByteArray refused;
        QByteArray accepted;
    };
    const std::vector<Case> cases = {
        {"memory.bin", blockWrite(1000, "\x11"), blockWrite(2000, "\x22")},
        {"device-state.txt", commandOnly("\x07\x02\0\0\0\0\0\0"),
         commandOnly("\x08\x01\0\0\0\0\0\0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QString::fromLatin1(c.file);
        // An existing file must go first or mkdir() fails. The result is ignored, as there may be
        // no file yet.
        stateDir.remove(file);
        ASSERT_TRUE(stateDir.mkdir(file));
        EXPECT_EQ(call(IOCTL_COMMAND_DATA, c.refused, 2059), kErrorGenFailure);
        EXPECT_TRUE(mouse.callLines().last().endsWith(QLatin1String(" 0x80004000 error 31")));
        // rmdir() removes only an empty folder, so this also shows that the failed store left
        // nothing inside.
        ASSERT_TRUE(stateDir.rmdir(file));
        EXPECT_EQ(call(IOCTL_COMMAND_DATA, c.accepted, 2059), 0u);
    }
    const QByteArray memory = mouse.memory();
    ASSERT_EQ(memory.size(), 65536);
    // The write at 2000 was stored after the refused one, so a byte 0x11 left behind at 1000 would
    // show here.
    EXPECT_EQ(memory[1000], 0) << "the refused write left nothing in memory";
    EXPECT_EQ(memory[2000], 0x22);
    QFile state(stateDir.filePath(QStringLiteral("device-state.txt")));
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    EXPECT_EQ(state.readAll(), "led 0 0 0 0 0\ncommand6 0\ngroup 0\nslot 1\n")
        << "the refused group was not kept";
}

// The restart's end is written to calls.log, so the tests wait for it instead of guessing how
// long it takes on a loaded machine.
bool waitForCallLine(const VmouseProcess& mouse, const QString& text) {
    // The text may stand anywhere in any line, including one logged before the call. The 30
    // seconds are only an upper limit.
    return tzgm::test::waitUntil([&] { return !mouse.callLines().filter(text).isEmpty(); },
                                 std::chrono::seconds(30));
}

TEST_F(VmouseTest, CommandOneLeavesAndComesBack) {
    ASSERT_EQ(call(IOCTL_COMMAND_DATA, commandOnly("\x01\0\0\0\0\0\0\0"), 2059), 0u);
    ASSERT_TRUE(waitForCallLine(mouse, QStringLiteral(" restarted")));
    const QStringList lines = mouse.callLines();
    ASSERT_GE(lines.size(), 2);
    // The command is logged before the restart ends, so its line stands just above the last one.
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(QLatin1String(" 0x80004000 0100000000000000")));
    EXPECT_TRUE(QFile::exists(mouse.devicePath()));
    EXPECT_EQ(call(IOCTL_COMMAND_DATA, commandOnly("\x08\x01\0\0\0\0\0\0"), 2059), 0u)
        << "serving again";
}

TEST_F(VmouseTest, AnUnplugDuringTheRestartKeepsTheDeviceAway) {
    ASSERT_EQ(call(IOCTL_COMMAND_DATA, commandOnly("\x01\0\0\0\0\0\0\0"), 2059), 0u);
    ASSERT_EQ(mouse.control({QStringLiteral("unplug")}), 0);
    // The path is also absent while a restart is under way, so its absence proves something only
    // after this line.
    ASSERT_TRUE(waitForCallLine(mouse, QStringLiteral(" restart skipped")));
    EXPECT_FALSE(QFile::exists(mouse.devicePath())) << "the restart must not undo the unplug";
    ASSERT_EQ(mouse.control({QStringLiteral("plug")}), 0);
    EXPECT_TRUE(QFile::exists(mouse.devicePath()));
}

TEST(VmouseCommandLine, HelpVerbsAndMistakes) {
    VmouseProcess mouse(QStringLiteral("cli"));
    QString out;
    EXPECT_EQ(mouse.control({QStringLiteral("--help")}, &out), 0);
    EXPECT_TRUE(out.contains(QLatin1String("unplug")));
    // The exit codes differ: 1 when no mouse of that name runs, 2 for a wrong argument or verb, 0
    // when done.
    EXPECT_EQ(mouse.control({QStringLiteral("event"), QStringLiteral("1")}, &out), 1);
    EXPECT_TRUE(out.contains(QLatin1String("no virtual mouse named \"cli\" is running")));
    ASSERT_TRUE(mouse.start());
    EXPECT_EQ(mouse.control({QStringLiteral("event"), QStringLiteral("70000")}, &out), 2);
    EXPECT_EQ(mouse.control({QStringLiteral("jump")}, &out), 2);
    EXPECT_TRUE(out.contains(QLatin1String("unknown verb")));
    EXPECT_EQ(mouse.control({QStringLiteral("event"), QStringLiteral("0x11B5")}, &out), 0);

    VmouseProcess second(QStringLiteral("cli"));
    // Points this test process at the first mouse's runtime folder, where the second must find the
    // name taken. The variable stays set for the rest of the process.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mouse.runtimeDir()));
    EXPECT_FALSE(second.start()) << "one name, one virtual mouse";
    EXPECT_TRUE(second.output().contains(QLatin1String("already")));
}

} // namespace
