// scripts/run.sh as a user runs it, against this build: however it ends (the window closed with
// OK, Ctrl+C, SIGTERM), with a display or on the virtual screen it makes itself, it leaves no
// program of the suite running, the monitor the configuration program started included.
#include "core/records/program_messages.h"
#include "platform/programs/window_handle.h"
#include "support/child_process.h"
#include "support/display_with_tray.h"
#include "support/prerequisites.h"
#include "support/registry_fixture.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <optional>
#include <ostream>

using namespace std::chrono_literals;
using namespace tzgm;
using tzgm::test::ChildProcess;
using tzgm::test::DisplayWithTray;
using tzgm::test::ScopedEnvironmentVariable;
using tzgm::test::waitUntil;

namespace {

enum class End { OkPressed, CtrlC, Terminated };

struct RunCase {
    const char* name;
    bool display; // false: run.sh finds no display and makes its own virtual screen
    End end;
    int exitCode;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class RunScriptE2E : public ::testing::TestWithParam<RunCase> {
protected:
    void SetUp() override {
        if (!QFileInfo(Program("tzGMConfig")).isExecutable()) {
            GTEST_SKIP() << "tzGMConfig is not part of this build";
        }
        for (const char* tool : {"setsid", "xdotool", "Xvfb", "trayer"}) {
            if (test::findTool(QString::fromLatin1(tool)).isEmpty()) {
                TZGM_PREREQUISITE_MISSING(std::string(tool) + " is not installed");
            }
        }
    }

    void TearDown() override {
        // A run that failed half-way leaves nothing for the next test to meet.
        for (const pid_t pid : Running(true)) {
            ::kill(pid, SIGKILL);
        }
    }

    static QString Program(const char* name) {
        return QStringLiteral(TZGM_BIN_DIR "/") + QString::fromLatin1(name);
    }
    // The programs of the suite, and the screen and tray run.sh may have started, that serve
    // this test's runtime folder.
    QList<pid_t> Running(bool withScreen) const {
        QList<pid_t> found;
        for (const char* name : {"tzGMConfig", "tzGMMonitor", "tzgm-vmouse"}) {
            found << test::programsOf(Program(name), runtime.path());
        }
        if (withScreen) {
            for (const char* tool : {"Xvfb", "trayer"}) {
                found << test::programsOf(test::findTool(QString::fromLatin1(tool)),
                                          runtime.path());
            }
        }
        return found;
    }
    static bool Serves(const char* windowClass) {
        return platform::findWindow(QString::fromLatin1(windowClass));
    }

    // OK has the focus three Shift+Tabs from the first tab; Enter presses it.
    static bool PressOk() {
        const QString xdotool = test::findTool(QStringLiteral("xdotool"));
        QString window;
        test::runProgram(xdotool, {"search", "--onlyvisible", "--class", "^tzGMConfig$"}, 5000,
                         &window);
        window = window.trimmed().split('\n').first();
        return !window.isEmpty() &&
               test::runProgram(xdotool, {"windowfocus", "--sync", window}, 5000) == 0 &&
               test::runProgram(
                   xdotool,
                   {"key", "--window", window, "shift+Tab", "shift+Tab", "shift+Tab", "Return"},
                   5000) == 0;
    }

    QTemporaryDir runtime;
    QTemporaryDir state;
    ScopedEnvironmentVariable runtimeVariable{"XDG_RUNTIME_DIR", runtime.path().toUtf8()};
    ScopedEnvironmentVariable stateVariable{"XDG_STATE_HOME", state.path().toUtf8()};
    test::TemporaryRegistry registry; // XDG_CONFIG_HOME
    ScopedEnvironmentVariable buildVariable{
        "TZGM_RUN_BUILD_DIR", QFileInfo(QStringLiteral(TZGM_BIN_DIR)).path().toUtf8()};
    ScopedEnvironmentVariable language{"LANG", QByteArray("C.UTF-8")};
};

TEST_P(RunScriptE2E, LeavesNoProgramOfTheSuiteRunning) {
    const RunCase c = GetParam();
    DisplayWithTray desktop;
    std::optional<ScopedEnvironmentVariable> display;
    std::optional<ScopedEnvironmentVariable> wayland;
    std::optional<ScopedEnvironmentVariable> platformName;
    if (c.display) {
        QString why;
        if (!desktop.Start(&why)) {
            TZGM_PREREQUISITE_MISSING(why.toStdString());
        }
    } else {
        display.emplace("DISPLAY", std::nullopt);
        wayland.emplace("WAYLAND_DISPLAY", std::nullopt);
        platformName.emplace("QT_QPA_PLATFORM", std::nullopt);
    }

    // In a process group of its own, as a terminal runs it: Ctrl+C reaches the whole group.
    ChildProcess script;
    ASSERT_TRUE(
        script.start(test::findTool(QStringLiteral("setsid")),
                     {QStringLiteral("bash"), QStringLiteral(TZGM_SOURCE_DIR "/scripts/run.sh")}));
    ASSERT_TRUE(
        waitUntil([] { return Serves(kConfigWindowClass) && Serves(kMonitorWindowClass); }, 60s))
        << script.output().toStdString();
    ASSERT_FALSE(test::programsOf(Program("tzgm-vmouse"), runtime.path()).isEmpty());
    ASSERT_FALSE(test::programsOf(Program("tzGMMonitor"), runtime.path()).isEmpty());

    switch (c.end) {
    case End::OkPressed:
        ASSERT_TRUE(PressOk());
        break;
    case End::CtrlC:
        ::kill(-script.pid(), SIGINT);
        break;
    case End::Terminated:
        script.terminate();
        break;
    }
    EXPECT_EQ(script.waitForExit(60000), c.exitCode) << script.output().toStdString();
    const QList<pid_t> left = Running(!c.display);
    EXPECT_TRUE(left.isEmpty()) << left.size() << " left: " << script.output().toStdString();
    for (const pid_t pid : left) {
        ::kill(pid, SIGKILL);
    }
    // Each program ended its own way, taking its window down (a program that was killed, or
    // lost its screen, leaves its window's socket behind).
    const QStringList sockets =
        QDir(runtime.filePath(QStringLiteral("tzgm/windows")))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_TRUE(sockets.isEmpty()) << sockets.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ends, RunScriptE2E,
                         ::testing::Values(RunCase{"OkPressed", true, End::OkPressed, 0},
                                           RunCase{"Terminated", true, End::Terminated, 143},
                                           RunCase{"CtrlCOnItsOwnScreen", false, End::CtrlC, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
