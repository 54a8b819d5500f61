// The bytes of each command packet, as the mouse receives them.
#include "core/device/device_packet.h"
#include "core/driver/nx_std_command.h"
#include "core/records/range_error.h"
#include "support/fake_device.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

using namespace tzgm;
using tzgm::test::FakeDeviceLog;

namespace {

// Runs each command against a fake device that logs its calls. A packet is 2059 bytes: three fixed
// lead bytes, eight command bytes and a 2048-byte data area, which therefore starts at input[11].
class DevicePacketTest : public ::testing::Test {
protected:
    void SetUp() override { test::useFakeDevice(command, log); }

    // Command bytes 0 to 7 of the only call, after checking the parts every packet shares.
    std::vector<int> onlyCommand() {
        // A fatal ASSERT needs a void function, so the count is only expected here and an empty
        // log returns early before first() is reached.
        EXPECT_EQ(log->calls.size(), 1);
        if (log->calls.isEmpty()) {
            return {};
        }
        const auto& call = log->calls.first();
        EXPECT_EQ(call.code, 0x80004000u);
        EXPECT_EQ(call.input.size(), 2059);
        EXPECT_EQ(static_cast<Byte>(call.input[0]), 0x5A);
        EXPECT_EQ(static_cast<Byte>(call.input[1]), 0xA5);
        EXPECT_EQ(call.input[2], '\0');
        std::vector<int> bytes;
        for (int i = 3; i < 11; ++i) {
            bytes.push_back(static_cast<Byte>(call.input[i]));
        }
        return bytes;
    }
    // Needs at least one logged call. Counting up to the end of the packet shows that unused data
    // bytes are sent as zeros.
    int nonZeroDataBytesFrom(int offset) {
        int n = 0;
        for (qsizetype i = offset; i < log->calls.first().input.size(); ++i) {
            n += log->calls.first().input[i] != '\0';
        }
        return n;
    }

    QTemporaryDir dir; // no config.ini in it: the defaults
    TnxSTDCommand command{dir.filePath(QStringLiteral("config.ini")), nullptr};
    std::shared_ptr<FakeDeviceLog> log = std::make_shared<FakeDeviceLog>();
};

TEST(ControlCodes, FollowTheWindowsRule) {
    // The device type is shifted left by 16, access by 14 and function by 2, with the method in
    // the low bits: 0x80000000 + (0x1000 << 2) = 0x80004000. In the last case 0x220000 + 0xC000 +
    // 0x2000 + 2 = 0x22E002.
    EXPECT_EQ(CTL_CODE(0x8000, 0x1000, 0, 0), 0x80004000u);
    EXPECT_EQ(IOCTL_SET_MONITOR_UNIT, 0x80008000u);
    EXPECT_EQ(IOCTL_GET_RETURN_DATA, 0x8000C000u);
    EXPECT_EQ(CTL_CODE(0x22, 0x800, 2, 3), 0x0022E002u);
}

TEST_F(DevicePacketTest, OneByteBlockWriteAtAddress94) {
    const Byte value = 0x7E;
    EXPECT_EQ(WriteDeviceBlock(command, &value, 1, 94), 0u);
    // Command 2, then address and count, each low byte first, then three 0xFA bytes.
    EXPECT_EQ(onlyCommand(), (std::vector<int>{2, 94, 0, 1, 0, 0xFA, 0xFA, 0xFA}));
    EXPECT_EQ(static_cast<Byte>(log->calls.first().input[11]), 0x7E);
    EXPECT_EQ(nonZeroDataBytesFrom(12), 0);
}

TEST_F(DevicePacketTest, FullBlockWriteCarriesAllBytesAndTheHighAddressByte) {
    std::vector<Byte> data(2048, 0x11);
    EXPECT_EQ(WriteDeviceBlock(command, data.data(), 2048, 0x1F2E), 0u);
    // Address 0x1F2E travels as 2E 1F, and the count 2048 (0x0800) as 00 08.
    EXPECT_EQ(onlyCommand(), (std::vector<int>{2, 0x2E, 0x1F, 0x00, 0x08, 0xFA, 0xFA, 0xFA}));
    EXPECT_EQ(log->calls.first().input.mid(11), QByteArray(2048, 0x11));
}

TEST_F(DevicePacketTest, BlockWriteCountsOutsideTheDataAreaSendNothing) {
    // One byte longer than the data area, so the count 2049 is refused for its size although the
    // buffer really holds that many bytes.
    std::vector<Byte> data(2049, 1);
    EXPECT_EQ(WriteDeviceBlock(command, data.data(), 0, 94), 0u) << "count 0: nothing to send";
    EXPECT_THROW(WriteDeviceBlock(command, data.data(), -1, 94), RangeError);
    EXPECT_THROW(WriteDeviceBlock(command, data.data(), 2049, 94), RangeError);
    EXPECT_TRUE(log->calls.isEmpty());
}

TEST_F(DevicePacketTest, OneShotCommands) {
    struct Case {
        const char* what;
        std::function<Cardinal()> send;
        std::vector<int> bytes;
    };
    // Red at brightness 1 and speed 1, inverted by the caller as the mouse holds it; the
    // breath seconds are not sent.
    const TLEDCONFIG red{255 - 255, 255 - 0, 255 - 0, 1, 1, 9};
    const std::vector<Case> cases = {
        {"group 2", [&] { return SendProfileState(command, 2); }, {7, 2, 0, 0, 0, 0, 0, 0}},
        {"light", [&] { return SendLEDConfig(command, red); }, {4, 0, 255, 255, 1, 1, 0, 0}},
        {"restart",
         [&] {
             return SendDeviceRestart(command, {3, 4});
         },
         {1, 3, 4, 0, 0, 0, 0, 0}},
        {"command 6", [&] { return SendCommand6(command, 1); }, {6, 1, 0, 0, 0, 0, 0, 0}},
        {"mode slot", [&] { return SendModeSlot(command, 1); }, {8, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // onlyCommand expects exactly one logged call, so the previous case's call has to go
        // first.
        log->calls.clear();
        EXPECT_EQ(c.send(), 0u);
        EXPECT_EQ(onlyCommand(), c.bytes);
        // These commands carry everything in the eight command bytes; the data area stays zero.
        EXPECT_EQ(nonZeroDataBytesFrom(11), 0);
    }
}

TEST_F(DevicePacketTest, SendersReturnTheCallsOwnResult) {
    log->present = false;
    EXPECT_EQ(SendModeSlot(command, 0), 21u) << "no device: not ready, nothing sent";
    EXPECT_TRUE(log->calls.isEmpty());
    log->present = true;
    // A non-zero status of the device call must come back unchanged as the sender's result.
    log->status = 87;
    EXPECT_EQ(SendModeSlot(command, 0), 87u);
    log->status = 0;
    EXPECT_EQ(SendModeSlot(command, 0), 0u) << "no stale error after a failed call";
}

} // namespace
