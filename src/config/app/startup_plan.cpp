#include "config/app/startup_plan.h"

#include "config/mainwindow/main_window.h"
#include "config/mainwindow/startup_log.h"
#include "core/records/constant_tables.h"
#include "core/store/dm.h"
#include "platform/input/gui/qt_input_hook.h"
#include "platform/programs/program_launcher.h"
#include "platform/programs/window_handle.h"
#include "platform/runtime/memory_pages.h"
#include "uikit/controls/window_buffer.h"
#include "uikit/language/nx_language.h"
#include "uikit/theme/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>

#include <utility>

namespace tzgm::config {
namespace {

// Raises the monitor, or starts it from folder when it does not run. A monitor that does not
// start is not reported; the window works on.
void raiseOrStartMonitor(const QString& folder) {
    const QString monitorClass =
        QString::fromLatin1(ProgramIdentityStrings[PI_MONITOR_WINDOW_CLASS]);
    if (platform::findWindow(monitorClass)) {
        platform::bringWindowToFront(monitorClass);
        return;
    }
    // The program file names of the identity strings carry ".exe"; ours do not.
    QString file = QString::fromLatin1(ProgramIdentityStrings[PI_MONITOR_FILE]);
    if (file.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) {
        file.chop(4);
    }
    platform::startProgramIn(folder, file);
}

} // namespace

StartupPlan::Job::Job(std::function<void()> work)
    : FDone(std::async(std::launch::async, std::move(work))) {}

StartupPlan::Job::~Job() {
    if (FDone.valid()) {
        FDone.wait();
    }
}

void StartupPlan::Job::Await() {
    if (FDone.valid()) {
        FDone.get();
    }
}

StartupPlan::StartupPlan(Files files, bool accessibility) : FProgramFolder(files.programFolder) {
    if (accessibility) {
        // Qt's accessibility bridge connects to the session bus when the first control is
        // shown or given a text, and the window waits for it; with no bus there, libdbus
        // forks the process to look for one. Made now, before any job's thread exists, the
        // fork copies a small process; made later, it holds up the jobs' page faults and
        // copies the heap they have filled (about 4 ms more).
        QAccessible::isActive();
    }
    LogStartupStage("application");
    // The font list: the system's fonts (a scan of the font configuration), read while the
    // theme is set, the settings load and the window is built, instead of at the window's
    // first text. The list is shared by all threads.
    FFontList = std::make_unique<Job>([] { QFontDatabase::families(); });
    uikit::theme::ApplyTo(*qApp);
    // The key dialogs and the macro manager record through the hook of our own windows.
    platform::useQtInputHook();
    LogStartupStage("theme");
    // The reading jobs start once the application has loaded its libraries: a second thread
    // running while it loads them makes each load flush the address translations of the
    // other processor, which costs more than the reading.
    //
    // The data module and the language file: the registry and a file read while the window
    // builds its controls; the window awaits them before it shows their values.
    FDM = std::make_unique<TDM>(TDM::Unloaded{});
    FSettings = std::make_unique<Job>([this, file = std::move(files.languageFile)] {
        FDM->Load();
        FLanguages = uikit::TnxLanguage::ReadProgramLanguages(file);
    });
    // The cursor files: the first picture read asks every image plugin for its formats, a
    // scan of the plugin folder, here instead of on the window's thread when the window
    // takes its cursors.
    FCursors = std::make_unique<Job>([this, folder = std::move(files.programFolder)] {
        FCursorFiles = uikit::ReadWindowCursorFiles(folder);
    });
}

StartupPlan::~StartupPlan() = default;

TDM& StartupPlan::AwaitDataModule() {
    // A plain wait: the window waits for nothing else by then, and a thread kept awake on it
    // gains nothing measurable over one the scheduler wakes.
    FSettings->Await();
    return *FDM;
}

uikit::ProgramLanguages StartupPlan::TakeLanguages() {
    AwaitDataModule();
    return std::exchange(FLanguages, {});
}

uikit::WindowCursorFiles StartupPlan::TakeCursorFiles() {
    FCursors->Await();
    return std::exchange(FCursorFiles, {});
}

std::future<QImage> StartupPlan::DrawAhead(std::function<QImage()> Draw) {
    // A picture of the first page (the mouse drawing), drawn while the rest of the window is
    // built and shown, ready for its first paint. The drawing uses a renderer of its own.
    auto task = std::make_shared<std::packaged_task<QImage()>>(std::move(Draw));
    std::future<QImage> picture = task->get_future();
    FDrawings.push_back(std::make_unique<Job>([task] { (*task)(); }));
    return picture;
}

int StartupPlan::ShowAndRun(TqdGMConfigMain& window) {
    // Once drawn: none of it is needed for the first picture.
    QObject::connect(&window, &TqdGMConfigMain::FirstPainted, &window,
                     [folder = FProgramFolder] { raiseOrStartMonitor(folder); });
    int code = 0;
    {
        // The window's pixel buffer, made now: its two megabytes of fresh pages are faulted
        // in on this job while show() waits on the display server, instead of one by one
        // under the first drawing. Joined at the end of the loop, before the window goes.
        const uikit::WindowBufferPages pages = uikit::PrepareWindowBuffer(window);
        std::unique_ptr<Job> bufferPages;
        if (pages.Start != nullptr) {
            bufferPages = std::make_unique<Job>(
                [pages] { platform::PopulatePages(pages.Start, pages.Bytes); });
        }
        window.show();
        LogStartupStage("shown");
        code = QApplication::exec();
    }
    return code;
}

} // namespace tzgm::config
