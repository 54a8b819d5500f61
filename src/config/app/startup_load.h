#pragma once
// What the configuration window shows first, read while the window builds its controls: the
// settings and the five profiles (the data module) and the language file. Read on a thread of
// their own they are off the way to the window's first drawing.
#include "uikit/language/program_languages.h"

#include <QString>

#include <atomic>
#include <future>
#include <memory>

namespace tzgm {
class TDM;
}

namespace tzgm::config {

class StartupLoad {
public:
    // Starts the reading. Made after the application: a second thread running while the
    // application loads its libraries makes each load flush the address translations of the
    // other processor, which costs more than the reading.
    explicit StartupLoad(QString languageFile);
    // Waits for the reading.
    ~StartupLoad();
    StartupLoad(const StartupLoad&) = delete;
    StartupLoad& operator=(const StartupLoad&) = delete;

    // The module, to hand on: nothing may read it before Await().
    TDM& DataModule() { return *FDM; }
    // Waits until both are read, once (later calls return at once), passing on what the
    // reading threw.
    void Await();
    // Awaits the reading and hands over the language file's contents, once.
    uikit::ProgramLanguages TakeLanguages();

private:
    std::unique_ptr<TDM> FDM;
    uikit::ProgramLanguages FLanguages;
    // Set by the reading thread as it ends, thrown or not.
    std::atomic<bool> FEnded{false};
    std::future<void> FReading;
};

} // namespace tzgm::config
