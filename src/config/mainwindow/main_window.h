#pragma once
// TqdGMConfigMain: the configuration program's borderless main window (819 x 595). It owns
// the driver component, the progress bar with its two timers, the window-message server of
// its class, and the frame every page lives in: the top band (version, minimise, close,
// progress), the four page tabs with their page area, and the bottom band with OK, APPLY and
// CANCEL beside the room the profile and report-rate controls take.
//
// The window hosts the pages (ConfigPages and its view) in Page(k) (a plain container per tab)
// and BottomBar(), and hands them the program's dialogs, mouse, desktop and language; they
// edit the data module's working copies and the shared State(), and set
// State().SettingsModified. Tests and tools may leave the pages out and host their own.
//
// While Apply runs, every control that edits, sends or closes is disabled, window messages
// wait (TM_CLOSECONFIG closes the window as soon as the sequence ends) and a device arrival
// leaves APPLY alone: nothing can interleave with the writing of the mouse.
#include "config/apply/apply_host.h"
#include "config/apply/apply_sequence.h"
#include "config/state/config_state.h"

#include "uikit/controls/borderless_window.h"
#include "uikit/language/program_languages.h"
#include "uikit/skin/cursor_files.h"

#include <QCursor>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QProgressBar;
class QStackedWidget;
class QTimer;

namespace tzgm {
class TDM;
class TnxSTDCommand;
namespace platform {
class PointerSettings;
class WindowMessageServer;
} // namespace platform
} // namespace tzgm

namespace tzgm::uikit {
class TnxLanguage;
class TvgBitmapStateButton;
class TvgLabel;
} // namespace tzgm::uikit

namespace tzgm::config {

class ApplyStatus;
class ConfigPages;
class ConfigPagesView;
class FrameButton;
class NxPageLanguage;
class PageDevice;
class PageDialogs;
class PageStartupWork;
class PlatformPageDesktop;
class WindowPageDialogs;

// The data module and the language file, as the wait that ends their reading hands them over.
struct WindowStartupData {
    TDM& DataModule;
    uikit::ProgramLanguages Languages;
};

class TqdGMConfigMain : public uikit::TnxBorderlessWindow, public ApplyHost {
    Q_OBJECT
public:
    static constexpr int kWidth = 819;
    static constexpr int kHeight = 595;
    static constexpr int kPageCount = 4;

    // What the program hands the window; tests replace each piece.
    struct Components {
        // Null: the driver component reads config.ini beside the program.
        std::unique_ptr<TnxSTDCommand> command;
        // Null: the desktop's pointer settings.
        std::shared_ptr<platform::PointerSettings> pointer;
        // Where image/ is looked for; empty: the program's own folder.
        QString programFolder;
        // The language file, read by a window made with a loaded data module; empty: nx.local
        // in the program folder.
        QString languageFile;
        // Whether the window builds and hosts its pages (the program's window always does).
        bool hostPages = true;
        // The dialogs the pages open; null: the program's own (key dialogs, Layerkey options,
        // macro manager, message dialog, file dialogs). Not owned; outlives the window.
        PageDialogs* pageDialogs = nullptr;
        // For a window made without a data module: the wait that ends the reading of the
        // data module and the language file on another thread (config/app/startup_plan.h),
        // and the only way the window gets them. The window builds its frame meanwhile and
        // calls this once, before anything reads either (languageFile is then not read).
        std::function<WindowStartupData()> awaitStartupData;
        // Set when the cursor files are being read on another thread: called once, when the
        // window takes its cursors (the files are then not read here).
        std::function<uikit::WindowCursorFiles()> awaitCursorFiles;
        // Draws the first page's pictures ahead while the window starts; null: at their first
        // paint. Not owned; outlives the window.
        PageStartupWork* startupWork = nullptr;
    };

    // A window over a data module that is loaded already.
    explicit TqdGMConfigMain(TDM& dm, QWidget* parent = nullptr);
    TqdGMConfigMain(TDM& dm, Components components, QWidget* parent = nullptr);
    // A window whose data module arrives through components.awaitStartupData, which is set.
    explicit TqdGMConfigMain(Components components, QWidget* parent = nullptr);
    ~TqdGMConfigMain() override;

    // Serves the window class's socket; AnotherInstance when a live window already does.
    int StartServing(QString* error = nullptr);
    // The window's message method table: TM_CLOSECONFIG, TM_PROFILECHANGED, TM_APPLYLANGUAGE.
    std::int64_t HandleWindowMessage(std::uint32_t msg, std::int64_t wParam, std::int64_t lParam);

    void DoApply();
    void DoOK();
    // True when the mouse was written.
    bool ApplySettings();
    void CloseMainWindow();
    bool AskSaveChanges();
    void MinimizeMainWindow();
    void SelectMainTab(int k);
    // Switches the data module to profile n (0..4) and refreshes the copies; false otherwise.
    bool ShowProfile(int n);
    void ApplyLanguage();
    void LoadCursors();

    TDM& DM() { return *FDM; }
    TConfigState& State() { return FState; }
    TnxSTDCommand& nxSTDCommand1() { return *FCommand; }
    QWidget* Page(int k) const;
    QWidget* BottomBar() const { return FBottomBar; }
    bool Applying() const { return FApplying; }
    ApplyResult LastApplyResult() const { return FLastApplyResult; }
    uikit::TnxLanguage& Language() { return *nxLanguage1; }
    // The program folder's cursors, once loaded: for the pages' clickable controls and tracks.
    const QCursor& HandCursor() const { return FHandCursor; }
    const QCursor& ArrowCursor() const { return FArrowCursor; }
    // The hosted pages and their view; null when the window was built without them.
    ConfigPages* Pages() const { return FPages.get(); }
    ConfigPagesView* PagesView() const { return FPagesView; }
    // The program's dialogs handed to the pages (null when tests hand in their own).
    WindowPageDialogs* ProgramPageDialogs() const { return FProgramDialogs.get(); }

Q_SIGNALS:
    // A profile was shown (window creation, TM_PROFILECHANGED): the pages refresh from it.
    void ProfileShown(int profileIndex);
    // The language changed: the pages translate their texts again.
    void LanguageApplied();
    // The window's first drawing has reached the screen.
    void FirstPainted();
    void ApplyFinished(tzgm::config::ApplyResult result);
    // TM_CLOSECONFIG: the program ends at once (the window has closed without a question).
    void TerminateRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // ApplyHost.
    void StartProgress(int intervalMs) override;
    void StopProgress() override;
    void ShowMessage(const QString& title, const QString& text) override;
    std::uint32_t SendSettingsApplied(std::int64_t wparam, std::int64_t lparam) override;
    void DisableApplyButton() override;
    void ApplyPointerSettings(const TSystemMouseSettings& settings) override;

    void InitializeMainWindow();
    void BuildFrame();
    // The pages' services, the pages and their view in the window's containers.
    void BuildPages(PageDialogs* dialogs, PageStartupWork* startupWork);
    void FormShow();
    // What the window's start leaves until it has been drawn once: the pages' cursors, the
    // desktop's pointer settings and the start-up errors, none of which the first picture
    // needs.
    void AfterFirstPaint();
    platform::PointerSettings& Pointer();
    void RefreshTitle();
    void TimerProcessTimer();
    void Timer2Timer();
    void nxSTDCommand1DeviceArrialEvent();
    void TMCloseConfig();
    void TMProfileChanged(std::int64_t wParam);
    // Controls that edit, send or close, disabled for the sequence and restored after it.
    void SetEditingEnabled(bool enabled);
    void ShowStartupErrors();
    // The start-up problems reported since the window began, but for the data module's.
    QStringList OtherStartupProblems() const;
    QString ProgramFolder() const;

    // Set by the wait that ends its loading, before anything reads it.
    TDM* FDM = nullptr;
    TConfigState FState;
    std::unique_ptr<TnxSTDCommand> FCommand;
    std::shared_ptr<platform::PointerSettings> FPointer;
    QString FProgramFolder;
    // Until the cursors are taken, when the cursor files are read on another thread.
    std::function<uikit::WindowCursorFiles()> FAwaitCursorFiles;
    std::unique_ptr<TApplySequence> FApply;
    std::unique_ptr<platform::WindowMessageServer> FServer;

    // The pages and their services; the view is a child of the window.
    std::unique_ptr<WindowPageDialogs> FProgramDialogs;
    std::unique_ptr<PageDevice> FPageDevice;
    std::unique_ptr<PlatformPageDesktop> FPageDesktop;
    std::unique_ptr<NxPageLanguage> FPageLanguage;
    std::unique_ptr<ConfigPages> FPages;
    ConfigPagesView* FPagesView = nullptr;

    QTimer* TimerProcess = nullptr;
    QTimer* Timer2 = nullptr;
    QProgressBar* ProgressBarTime = nullptr;
    ApplyStatus* FApplyStatus = nullptr;
    uikit::TnxLanguage* nxLanguage1 = nullptr;
    uikit::TvgLabel* LabelVersion = nullptr;
    uikit::TvgLabel* LabelProductName = nullptr;
    FrameButton* BSBTNMIN = nullptr;
    FrameButton* BSBTNCLOSE = nullptr;
    uikit::TvgBitmapStateButton* BSBTNOK = nullptr;
    uikit::TvgBitmapStateButton* BSBTNAPPLY = nullptr;
    uikit::TvgBitmapStateButton* BSBTNCANCEL = nullptr;
    std::array<uikit::TvgBitmapStateButton*, kPageCount> FTabButtons{};
    QStackedWidget* TabControlMain = nullptr;
    QWidget* FBottomBar = nullptr;

    QCursor FHandCursor{Qt::PointingHandCursor};
    QCursor FArrowCursor{Qt::ArrowCursor};

    bool FApplying = false;
    // APPLY waits for the device's arrival after the restart command.
    bool FApplyWaitsForArrival = false;
    // A close asked for while Apply ran (TM_CLOSECONFIG, the system's close command).
    bool FCloseAfterApply = false;
    bool FStartupErrorsShown = false;
    bool FPainted = false;
    // The start-up problems reported before this window began: the files it refused itself
    // (config.ini, nx.local, the cursors) come after.
    qsizetype FStartupProblemsBefore = 0;
    ApplyResult FLastApplyResult = ApplyResult::NoDevice;
};

} // namespace tzgm::config
