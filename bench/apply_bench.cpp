// Apply's wall time against the sum of the pauses it must make (its own and the block
// writers'): what the sequence costs beyond waiting for the mouse. Run against an in-process
// device that answers at once (our own cost) and, when tzgm-vmouse lies in ../bin, against
// the virtual mouse (socket, checks and its atomic memory file included). Goal: at most 5 %
// above the pauses.
#include "config/apply/apply_sequence.h"
#include "core/device/device_pause.h"
#include "core/driver/nx_std_command.h"
#include "core/store/dm.h"
#include "support/fake_device.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace tzgm;
using namespace tzgm::config;
using Clock = std::chrono::steady_clock;

// Every callback returns at once, so the time measured around ApplySettings holds no host work
// such as painting or message boxes.
class SilentHost : public ApplyHost {
    void StartProgress(int) override {}
    void StopProgress() override {}
    void ShowMessage(const QString&, const QString&) override {}
    std::uint32_t SendSettingsApplied(std::int64_t, std::int64_t) override { return 0; }
    void DisableApplyButton() override {}
    void ApplyPointerSettings(const TSystemMouseSettings&) override {}
};

struct Environment {
    QTemporaryDir dir;
    // Redirects the XDG folders for this process. RunApply makes this object before the data
    // module, the command and the virtual mouse, so that whatever looks the folders up later,
    // including the child process that inherits the variables, finds the temporary ones.
    Environment() {
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        QDir(dir.path()).mkpath(QStringLiteral("runtime"));
        // The XDG rules want the runtime folder open to its owner alone, while mkpath follows the
        // umask and may leave it wider.
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner |
                                                                           QFileDevice::WriteOwner |
                                                                           QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("runtime")).toUtf8());
    }
};

void RunApply(benchmark::State& state, bool virtualMouse) {
    Environment env;
    // Declared after env and therefore destroyed before it: the process object is gone by the time
    // the temporary folder holding its state file is removed.
    QProcess mouse;
    const QString vmouse =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/tzgm-vmouse");
    if (virtualMouse) {
        if (!QFile::exists(vmouse)) {
            state.SkipWithError("tzgm-vmouse is not built beside the benchmarks");
            return;
        }
        mouse.start(vmouse, {QStringLiteral("--state"), env.dir.filePath(QStringLiteral("state"))});
        if (!mouse.waitForStarted(5000)) {
            state.SkipWithError("tzgm-vmouse did not start");
            return;
        }
    }
    auto dm = std::make_unique<TDM>();
    TnxSTDCommand command(env.dir.filePath(QStringLiteral("absent.ini")), nullptr);
    if (!virtualMouse) {
        test::useFakeDevice(command, std::make_shared<test::FakeDeviceLog>());
    } else {
        // A started process need not have its device ready yet, so this polls every 20 ms for up
        // to 10 s. Running out of time raises no error here; the result check in the loop below
        // reports an Apply that was not written.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!command.IsDeviceExist() && Clock::now() < deadline) {
            QThread::msleep(20);
        }
    }
    TConfigState configState;
    SilentHost host;
    TApplySequence apply(*dm, command, configState, host);

    long long pausedMs = 0;
    double wallMs = 0;
    // Adds up the requested pauses and really sleeps them. A sleep that overruns its request
    // lengthens only the wall time and so counts as time above the pauses. The handler refers to
    // pausedMs, which must outlive it.
    ScopedPauseHandler pauses([&](int ms) {
        pausedMs += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
    for (auto _ : state) {
        const auto start = Clock::now();
        const ApplyResult result = apply.ApplySettings();
        wallMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (result != ApplyResult::Written) {
            state.SkipWithError("Apply did not reach the mouse");
            break;
        }
    }
    // The sums cover all iterations and are divided here to give figures for one Apply; no
    // iterations means no counters. With 400 ms of pauses and 410 ms of wall time per run, the
    // last counter is 100 * (410 - 400) / 400 = 2.5 %.
    const double runs = static_cast<double>(state.iterations());
    if (runs > 0) {
        const double pauseMs = static_cast<double>(pausedMs) / runs;
        state.counters["pauses_ms"] = pauseMs;
        state.counters["wall_ms"] = wallMs / runs;
        state.counters["above_pauses_pct"] = 100.0 * (wallMs / runs - pauseMs) / pauseMs;
    }
    if (virtualMouse) {
        // Asks the mouse to end and waits up to 5 s, so that it has normally stopped using its
        // files before the folder goes.
        mouse.terminate();
        mouse.waitForFinished(5000);
    }
}

void BM_ApplyInstantDevice(benchmark::State& state) {
    RunApply(state, false);
}
void BM_ApplyVirtualMouse(benchmark::State& state) {
    RunApply(state, true);
}

// The count is fixed because each iteration really sleeps through its pauses; otherwise the
// library would choose a number of runs itself.
BENCHMARK(BM_ApplyInstantDevice)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyVirtualMouse)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must exist before the benchmarks run, as applicationDirPath and QProcess rely on it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
