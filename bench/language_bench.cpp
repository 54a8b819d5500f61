// The language file's load and a full language switch of a form with 200 controls: each must
// stay well under 5 ms, as a switch runs on the main thread while the user waits.
#include "core/language/language_stream.h"
#include "uikit/language/nx_language.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const QString kShipped = QStringLiteral(TZGM_BIN_DIR "/nx.local");

void BM_LoadShippedLanguageFile(benchmark::State& state) {
    for (auto _ : state) {
        tzgm::LanguageSet set;
        QString error;
        if (!tzgm::ReadLanguageFile(kShipped, &set, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        benchmark::DoNotOptimize(set);
    }
}
BENCHMARK(BM_LoadShippedLanguageFile)->Unit(benchmark::kMicrosecond);

// 200 controls with captions and hints from the shipped vocabulary, switched between
// Simplified and Traditional Chinese: every caption and hint changes each time.
void BM_SwitchFormOf200Controls(benchmark::State& state) {
    QWidget form;
    form.setWindowTitle(QStringLiteral("Gaming Mouse Settings"));
    auto* layout = new QVBoxLayout(&form);
    tzgm::uikit::TnxLanguage language(&form, kShipped);
    const QStringList& sources = language.Sources();
    if (sources.isEmpty()) {
        state.SkipWithError("no nx.local beside the programs");
        return;
    }
    for (int i = 0; i < 200; ++i) {
        const QString text = sources[i % sources.size()];
        QWidget* control = nullptr;
        switch (i % 3) {
        case 0:
            control = new QPushButton(text);
            break;
        case 1:
            control = new QLabel(text);
            break;
        default:
            control = new QCheckBox(text);
            break;
        }
        control->setToolTip(sources[(i + 7) % sources.size()]);
        layout->addWidget(control);
    }
    bool simplified = false;
    for (auto _ : state) {
        simplified = !simplified;
        language.SetLang(simplified ? QStringLiteral("0804") : QStringLiteral("0404"));
    }
}
BENCHMARK(BM_SwitchFormOf200Controls)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
