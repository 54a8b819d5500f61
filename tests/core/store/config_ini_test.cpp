// config.ini goes through the platform's file reader: what is not a regular file gives the
// defaults at once, and the reason is kept.
#include "core/store/config_ini.h"
#include "support/fifo_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace tzgm;
using tzgm::test::makeFifo;
using tzgm::test::readBesideFifo;

namespace {

// Opening a FIFO for reading normally blocks until a writer appears, so a reader that skips the
// file type check would hang. The result must be the defaults, with the path and the reason in
// ReadError.
TEST(ConfigIniReadTest, AFifoGivenAsConfigIniIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("config.ini");
    ASSERT_TRUE(makeFifo(fifo));

    // Starts as false, so the assertion below passes only if the helper reports that the read
    // ended.
    bool ended = false;
    const TConfigIni ini = readBesideFifo(
        fifo, [&] { return ReadConfigIni(fifo); }, ended);
    ASSERT_TRUE(ended) << "the config.ini reader waited on the FIFO";
    EXPECT_EQ(ini.DriverInfo.DeviceName, "usbtrev00001");
    EXPECT_TRUE(ini.HidDeviceList.isEmpty());
    EXPECT_TRUE(ini.ReadError.contains(fifo)) << ini.ReadError.toStdString();
    EXPECT_TRUE(ini.ReadError.contains("is a pipe")) << ini.ReadError.toStdString();
}

TEST(ConfigIniReadTest, TheReasonIsKeptOnlyWhenTheFileCouldNotBeRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    EXPECT_TRUE(ReadConfigIni(path).ReadError.contains("does not exist"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DEVICE]\r\nDeviceName=mouse7\r\n");
    // Closing flushes the buffered text, which the reader opens separately by path.
    file.close();
    const TConfigIni ini = ReadConfigIni(path);
    EXPECT_TRUE(ini.ReadError.isEmpty());
    EXPECT_EQ(ini.DriverInfo.DeviceName, "mouse7") << "lines ending in CR LF read alike";

    // One byte over 1 MiB, 1,048,577 in all. The beginning still holds the same settings, so the
    // size alone causes the refusal.
    ASSERT_TRUE(file.resize(1024 * 1024 + 1));
    EXPECT_TRUE(ReadConfigIni(path).ReadError.contains("is too large"));
}

} // namespace
