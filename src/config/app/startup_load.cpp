#include "config/app/startup_load.h"

#include "core/store/dm.h"
#include "uikit/language/nx_language.h"

#include <utility>

namespace tzgm::config {

StartupLoad::StartupLoad(QString languageFile) : FDM(std::make_unique<TDM>(TDM::Unloaded{})) {
    FReading = std::async(std::launch::async, [this, file = std::move(languageFile)] {
        FDM->Load();
        FLanguages = uikit::TnxLanguage::ReadProgramLanguages(file);
    });
}

StartupLoad::~StartupLoad() {
    if (FReading.valid()) {
        FReading.wait();
    }
}

void StartupLoad::Await() {
    if (FReading.valid()) {
        FReading.get();
    }
}

uikit::ProgramLanguages StartupLoad::TakeLanguages() {
    Await();
    return std::exchange(FLanguages, {});
}

} // namespace tzgm::config
