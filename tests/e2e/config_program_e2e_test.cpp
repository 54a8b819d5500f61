// tzGMConfig as a process: one instance only, the "-runauto" start with the stored start flag,
// the monitor's TM_CLOSECONFIG ending the program, and the end on a termination signal. Each test
// has its own runtime folder and registry; a test window stands in for the monitor, so none is
// started.
#include "../config/support/test_monitor_window.h"
#include "core/records/program_messages.h"
#include "core/store/dm.h"
#include "platform/programs/window_handle.h"
#include "support/child_process.h"
#include "support/registry_fixture.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <csignal>

using namespace std::chrono_literals;
using namespace tzgm;
using tzgm::test::ChildProcess;
using tzgm::test::ScopedEnvironmentVariable;
using tzgm::test::TemporaryRegistry;
using tzgm::test::TestMonitorWindow;
using tzgm::test::waitUntil;

namespace {

const QString kConfigClass = QStringLiteral("TqdGMConfigMain");

QString programPath() {
    return QStringLiteral(TZGM_BIN_DIR "/tzGMConfig");
}

class ConfigProgramE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(programPath()));
        ASSERT_TRUE(monitor.listening());
    }

    void storeStartFlag(int flag) {
        TDM dm;
        dm.FAllProfileSettingInfo.ReservedData.IntegerData[kReservedRunAutoShow] = flag;
        ASSERT_TRUE(dm.SaveBackToAllProfileSettingInfo());
    }

    bool windowUp() {
        return waitUntil([] { return platform::findWindow(kConfigClass); }, 20s);
    }

    // Ends a running program the monitor's way and returns its exit code.
    int closeFromMonitor(ChildProcess& program) {
        EXPECT_EQ(platform::postWindowMessage(kConfigClass, TM_CLOSECONFIG, 0, 0), 0u);
        return program.waitForExit(20000);
    }

    QTemporaryDir runtimeDir;
    ScopedEnvironmentVariable runtime{"XDG_RUNTIME_DIR", runtimeDir.path().toUtf8()};
    ScopedEnvironmentVariable platformName{"QT_QPA_PLATFORM", QByteArray("offscreen")};
    TemporaryRegistry registry;
    TestMonitorWindow monitor;
};

TEST_F(ConfigProgramE2E, ASecondInstanceEndsAtOnceAndTheFirstKeepsItsWindow) {
    ChildProcess first;
    ASSERT_TRUE(first.start(programPath(), {}));
    ASSERT_TRUE(windowUp()) << first.output().toStdString();

    QString output;
    EXPECT_EQ(tzgm::test::runProgram(programPath(), {}, 20000, &output), 0);
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(platform::findWindow(kConfigClass));

    EXPECT_EQ(closeFromMonitor(first), 0);
    EXPECT_FALSE(platform::findWindow(kConfigClass));
}

struct RunAutoCase {
    const char* argument; // "" for none
    int startFlag;
    bool window;
};

class RunAutoTest : public ConfigProgramE2E, public ::testing::WithParamInterface<RunAutoCase> {};

TEST_P(RunAutoTest, TheStartFlagDecidesOnlyForTheExactArgument) {
    const RunAutoCase c = GetParam();
    storeStartFlag(c.startFlag);
    QStringList args;
    if (*c.argument) {
        args << QString::fromLatin1(c.argument);
    }
    ChildProcess program;
    ASSERT_TRUE(program.start(programPath(), args));
    if (!c.window) {
        EXPECT_EQ(program.waitForExit(20000), 0);
        EXPECT_FALSE(platform::findWindow(kConfigClass));
        EXPECT_TRUE(monitor.messages().empty());
    } else {
        ASSERT_TRUE(windowUp()) << program.output().toStdString();
        EXPECT_EQ(closeFromMonitor(program), 0);
    }
    // Nothing went wrong, so nothing is said (Qt's own warnings included).
    EXPECT_EQ(program.output(), QString());
}

INSTANTIATE_TEST_SUITE_P(Starts, RunAutoTest,
                         ::testing::Values(RunAutoCase{"-runauto", 0, false},
                                           RunAutoCase{"-runauto", 1, true},
                                           RunAutoCase{"-RUNAUTO", 0, true},
                                           RunAutoCase{"", 0, true}));

// Killed by the session or the user, the program takes its window down in order: its window
// socket does not outlive it, and the next start serves a window at once.
TEST_F(ConfigProgramE2E, ATerminationSignalEndsTheProgramAndRemovesItsWindowSocket) {
    const QString socket = runtimeDir.filePath(QStringLiteral("tzgm/windows/") + kConfigClass);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ChildProcess program;
        ASSERT_TRUE(program.start(programPath(), {}));
        ASSERT_TRUE(windowUp()) << program.output().toStdString();
        ASSERT_TRUE(QFile::exists(socket));
        program.sendSignal(signal);
        EXPECT_EQ(program.waitForExit(20000), 0) << program.output().toStdString();
        EXPECT_FALSE(QFile::exists(socket));
    }
}

} // namespace
