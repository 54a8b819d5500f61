#pragma once
// What the configuration window shows first, read while the window builds its controls: the
// settings and the five profiles (the data module), the language file and the cursor files.
// Read on threads of their own they are off the way to the window's first drawing.
#include "uikit/language/program_languages.h"
#include "uikit/skin/cursor_files.h"

#include <QString>

#include <atomic>
#include <functional>
#include <future>
#include <memory>

namespace tzgm {
class TDM;
}

namespace tzgm::config {

class StartupLoad {
public:
    // Starts the reading: the data module and languageFile on one thread, the cursor files of
    // programFolder on another. Made after the application: a second thread running while the
    // application loads its libraries makes each load flush the address translations of the
    // other processor, which costs more than the reading.
    StartupLoad(QString languageFile, QString programFolder);
    // Waits for the reading.
    ~StartupLoad();
    StartupLoad(const StartupLoad&) = delete;
    StartupLoad& operator=(const StartupLoad&) = delete;

    // The module, to hand on: nothing may read it before Await().
    TDM& DataModule() { return *FDM; }
    // Waits until the data module and the language file are read, once (later calls return
    // at once), passing on what the reading threw.
    void Await();
    // Awaits the reading and hands over the language file's contents, once.
    uikit::ProgramLanguages TakeLanguages();
    // Awaits the cursor files and hands them over, once.
    uikit::WindowCursorFiles TakeCursorFiles();

private:
    // Work on a thread of its own, which the window's thread waits for awake.
    class Reading {
    public:
        explicit Reading(std::function<void()> Work);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        // Waits until the work has ended, once, passing on what it threw.
        void Await();

    private:
        // Set by the thread as the work ends, thrown or not.
        std::atomic<bool> FEnded{false};
        std::future<void> FDone;
    };

    std::unique_ptr<TDM> FDM;
    uikit::ProgramLanguages FLanguages;
    uikit::WindowCursorFiles FCursorFiles;
    // After what they fill: they are waited for before it goes.
    Reading FSettings;
    Reading FCursors;
};

} // namespace tzgm::config
