#include "config/app/startup_load.h"

#include "core/store/dm.h"
#include "uikit/language/nx_language.h"

#include <chrono>
#include <thread>
#include <utility>

namespace tzgm::config {

namespace {

// How long the window's thread stays awake for a reading before it sleeps on it: the readings
// take a few milliseconds, and a disk that holds one up for longer is waited for asleep.
constexpr std::chrono::milliseconds kAwakeWait{50};

} // namespace

StartupLoad::Reading::Reading(std::function<void()> Work) {
    FDone = std::async(std::launch::async, [this, work = std::move(Work)] {
        struct Ended {
            std::atomic<bool>& flag;
            ~Ended() { flag.store(true, std::memory_order_release); }
        } ended{FEnded};
        work();
    });
}

StartupLoad::Reading::~Reading() {
    if (FDone.valid()) {
        FDone.wait();
    }
}

void StartupLoad::Reading::Await() {
    if (!FDone.valid()) {
        return;
    }
    // The window waits for nothing else by then. A thread asleep on the reading is woken when
    // the scheduler next gets round to its processor, which on a busy or virtual machine can
    // take milliseconds after the reading has ended; the window's first drawing would wait for
    // that as well.
    const auto giveUp = std::chrono::steady_clock::now() + kAwakeWait;
    while (!FEnded.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::yield();
    }
    FDone.get();
}

StartupLoad::StartupLoad(QString languageFile, QString programFolder)
    : FDM(std::make_unique<TDM>(TDM::Unloaded{})),
      FSettings([this, file = std::move(languageFile)] {
          FDM->Load();
          FLanguages = uikit::TnxLanguage::ReadProgramLanguages(file);
      }),
      // The first picture read asks every image plugin for its formats, a scan of the plugin
      // folder: on this thread, not the window's.
      FCursors([this, folder = std::move(programFolder)] {
          FCursorFiles = uikit::ReadWindowCursorFiles(folder);
      }) {}

StartupLoad::~StartupLoad() = default;

void StartupLoad::Await() {
    FSettings.Await();
}

uikit::ProgramLanguages StartupLoad::TakeLanguages() {
    Await();
    return std::exchange(FLanguages, {});
}

uikit::WindowCursorFiles StartupLoad::TakeCursorFiles() {
    FCursors.Await();
    return std::exchange(FCursorFiles, {});
}

} // namespace tzgm::config
