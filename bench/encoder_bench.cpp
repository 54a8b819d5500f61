// Encoding the two memory slots of a profile whose four sets each run five macros of 59
// events with a loop: the most work one Apply's encoding can be given.
#include "core/device/profile_encoder.h"
#include "core/records/profile_defaults.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cstring>
#include <memory>

using namespace tzgm;

namespace {

// Fills 20 macros in each set, although the buttons below use just the first five.
std::unique_ptr<TMouseProfileInfoLayerkeyEx> profileFullOfMacros() {
    auto p = MakeDefaultProfile(kSensorTypeIndexed);
    for (int set = 0; set < 4; ++set) {
        auto& list = p->MacroKeyInfoListSet[set];
        list.nMacroInfoCount = 20;
        for (int j = 0; j < 20; ++j) {
            TMACROKEYINFO& macro = list.MacroInfos[j];
            macro.nMacroIndex = static_cast<Word>(j);
            macro.nLoopCount = 3;
            macro.MacroListCount = 59;
            // Events repeat in threes: key with 0, key with 1, delay of 25. The 59 events are 20
            // such key pairs with 19 delays between them, so the list ends on a completed pair (58
            // % 3 = 1).
            for (int e = 0; e < 59; ++e) {
                macro.MacroList[e] =
                    e % 3 == 2 ? TMACROEVENT{MACRO_EVENT_DELAY, 0, 25, 0}
                               : TMACROEVENT{MACRO_EVENT_KEY, static_cast<Word>(e % 3), 65, 0};
            }
        }
        // Has to follow the loop above, because MacroKey is assigned from list entries that must
        // already be filled.
        for (int i = 0; i < 5; ++i) {
            auto& b = p->MouseButtonConfigInfoSet[set].ButtonFuncInfo[i];
            b.FunctionGroup = FUNCTION_GROUP_MACRO;
            b.FunctionCode = FUNC_MACRO;
            b.MacroKey = list.MacroInfos[i];
        }
    }
    return p;
}

void BM_EncodeBothSlots(benchmark::State& state) {
    // Both profiles are built outside the timed loop, which leaves only the encoding in the
    // figure.
    const auto slot0 = profileFullOfMacros();
    const auto slot1 = profileFullOfMacros();
    for (auto _ : state) {
        TProfileBlocks a = EncodeProfileBlocks(*slot0);
        TProfileBlocks b = EncodeProfileBlocks(*slot1);
        // Keeps the compiler from dropping encodings whose results nothing else reads.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_EncodeBothSlots);

} // namespace

BENCHMARK_MAIN();
