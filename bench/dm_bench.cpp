// Start-up of the data module from a filled registry (the settings block and five profiles)
// and the save of all six blocks, against a registry in a temporary folder.
#include "core/records/profile_records.h"
#include "core/store/dm.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TemporaryConfigHome {
    TemporaryConfigHome() {
        saved = qgetenv("XDG_CONFIG_HOME");
        wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        // The first start writes the settings block; one save fills the five profiles.
        std::make_unique<tzgm::TDM>()->SaveBackAllProfileInfo();
    }
    ~TemporaryConfigHome() {
        if (wasSet) {
            qputenv("XDG_CONFIG_HOME", saved);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }
    QTemporaryDir dir;
    QByteArray saved;
    bool wasSet = false;
};

void BM_StartUpFromFilledRegistry(benchmark::State& state) {
    TemporaryConfigHome home;
    for (auto _ : state) {
        auto dm = std::make_unique<tzgm::TDM>();
        benchmark::DoNotOptimize(dm->FCurrentProfileInfo);
    }
}
BENCHMARK(BM_StartUpFromFilledRegistry)->Unit(benchmark::kMillisecond);

void BM_SaveAllSixBlocks(benchmark::State& state) {
    TemporaryConfigHome home;
    auto dm = std::make_unique<tzgm::TDM>();
    for (auto _ : state) {
        dm->FCurrentMouseSettingInfo.ReportRate ^= 1;
        dm->SaveBackToCurrentProfileInfo();
        const bool ok = dm->SaveBackAllProfileInfo() && dm->SaveBackToAllProfileSettingInfo();
        if (!ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveAllSixBlocks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
