#pragma once
// The start-up of tzGMConfig from the application to the window's event loop, and the one
// owner of the work it does on other threads. Each job runs beside something the window's
// thread does anyway and is waited for where its result is first needed; startup_plan.cpp says
// per job what it overlaps and why. The rest of the program starts no thread at start-up: it
// asks the plan for the results.
//
// The order, on the window's thread:
//   1. the accessibility bridge's bus connection (before any thread exists);
//   2. the font list job starts; the theme and the input hook are set;
//   3. the reading jobs start: the data module with the language file, and the cursor files;
//   4. the window is built: it awaits the data module and the language file (the one way to
//      the module), asks for the cursor files, and has its first page's mouse drawn ahead;
//   5. the window's pixel buffer is made and its pages faulted in while the window is shown;
//   6. the event loop runs: once the window has been drawn, the monitor is raised or started;
//      every job is joined when the loop has ended.
#include "config/pages/page_services.h"
#include "uikit/language/program_languages.h"
#include "uikit/skin/cursor_files.h"

#include <QImage>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace tzgm {
class TDM;
}

namespace tzgm::config {

class TqdGMConfigMain;

class StartupPlan : public PageStartupWork {
public:
    struct Files {
        // The language file; read with the data module.
        QString languageFile;
        // The folder whose image/ holds the cursor files, and which holds tzGMMonitor.
        QString programFolder;
    };

    // Runs steps 1 to 3, right after the application was made. A "-runauto" start, which
    // may end at once, leaves the accessibility bridge to the window (accessibility false).
    StartupPlan(Files files, bool accessibility);
    // Joins every job still running.
    ~StartupPlan() override;
    StartupPlan(const StartupPlan&) = delete;
    StartupPlan& operator=(const StartupPlan&) = delete;

    // Waits until the data module and the language file are read, then hands over the
    // module, the only way to it: nothing can read it while it is being loaded. Later calls
    // return it at once; what the reading threw is passed on.
    TDM& AwaitDataModule();
    // Awaits the data module and hands over the language file's contents, once.
    uikit::ProgramLanguages TakeLanguages();
    // Awaits the cursor files and hands them over, once.
    uikit::WindowCursorFiles TakeCursorFiles();

    // PageStartupWork.
    std::future<QImage> DrawAhead(std::function<QImage()> Draw) override;

    // Steps 5 and 6: shows window (built, placed, not yet shown) and runs the event loop;
    // returns its exit code. The job that faults in the window's pixel buffer is joined before
    // this returns, while the window is still there.
    int ShowAndRun(TqdGMConfigMain& window);

private:
    // A job on a thread of its own that the window's thread waits for once.
    class Job {
    public:
        explicit Job(std::function<void()> work);
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        // Waits until the work has ended, once, passing on what it threw.
        void Await();

    private:
        std::future<void> FDone;
    };

    QString FProgramFolder;
    std::unique_ptr<TDM> FDM;
    uikit::ProgramLanguages FLanguages;
    uikit::WindowCursorFiles FCursorFiles;
    // After what they fill, and in the order they start: they go first, the last started
    // first.
    std::unique_ptr<Job> FFontList;
    std::unique_ptr<Job> FSettings;
    std::unique_ptr<Job> FCursors;
    std::vector<std::unique_ptr<Job>> FDrawings;
};

} // namespace tzgm::config
