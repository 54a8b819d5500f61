#include "config/app/startup_load.h"

#include "core/store/dm.h"
#include "uikit/language/nx_language.h"

#include <chrono>
#include <thread>
#include <utility>

namespace tzgm::config {

namespace {

// How long the window's thread stays awake for the reading before it sleeps on it: the reading
// takes a few milliseconds, and a disk that holds it up for longer is waited for asleep.
constexpr std::chrono::milliseconds kAwakeWait{50};

} // namespace

StartupLoad::StartupLoad(QString languageFile) : FDM(std::make_unique<TDM>(TDM::Unloaded{})) {
    FReading = std::async(std::launch::async, [this, file = std::move(languageFile)] {
        struct Ended {
            std::atomic<bool>& flag;
            ~Ended() { flag.store(true, std::memory_order_release); }
        } ended{FEnded};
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
    if (!FReading.valid()) {
        return;
    }
    // The window is built by then and waits for nothing else. A thread asleep on the reading
    // is woken when the scheduler next gets round to its processor, which on a busy or
    // virtual machine can take milliseconds after the reading has ended; the window's first
    // drawing would wait for that as well.
    const auto giveUp = std::chrono::steady_clock::now() + kAwakeWait;
    while (!FEnded.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
    }
    FReading.get();
}

uikit::ProgramLanguages StartupLoad::TakeLanguages() {
    Await();
    return std::exchange(FLanguages, {});
}

} // namespace tzgm::config
