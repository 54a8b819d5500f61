#pragma once
// TqdMonitorMain: the monitor's main form. Its window is never shown in use (when shown it is
// the about box); the user sees the tray icon with its menu. It serves the monitor's window
// socket, hands the driver its monitor-unit table, re-sends the Layerkey group when the
// driver reports its events and follows what the configuration program applies.
#include "core/driver/nx_std_command.h"
#include "core/records/monitor_units.h"
#include "monitor/update_check.h"
#include "platform/programs/window_message_server.h"
#include "uikit/language/nx_language.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace tzgm {
class TDM;
class TnxHook;
class TnxSTDCommand;
} // namespace tzgm

namespace tzgm::monitor {

struct MonitorSettings {
    // The monitor's own folder: nx.local, the update checker and the configuration program.
    QString programFolder;
    // Null: a component that reads config.ini from programFolder.
    std::unique_ptr<TnxSTDCommand> command;
    // Whether to put the icon into the tray (when the desktop has one).
    bool useTray = true;
    std::chrono::milliseconds updateTimeout = kUpdateCheckTimeout;
    // Asks whether to update; answer(true) for Yes. Null: a message box that does not block.
    std::function<void(const QString& text, const QString& caption,
                       std::function<void(bool)> answer)>
        askUpdate;
    // Starts a program of ours beside the monitor (the configuration program). Null: a
    // detached start from programFolder, never from the current folder or PATH.
    std::function<bool(const QString& fileName)> startProgram;
};

class TqdMonitorMain : public QWidget {
    Q_OBJECT
public:
    TqdMonitorMain(TDM& dm, MonitorSettings settings, QWidget* parent = nullptr);
    ~TqdMonitorMain() override;

    // Serves the window socket; false when another monitor's window answers there.
    bool ServeWindow(QString* error);
    // FormCreate: runs InitializeMonitor.
    void FormCreate();

    // The message methods, one per message; HandleMessage routes to them. The window hands
    // over one message at a time: one that arrives while a handler pauses waits its turn.
    std::int64_t HandleMessage(std::uint32_t Msg, std::int64_t WParam, std::int64_t LParam);
    void TMSettingsApplied(std::int64_t WParam, std::int64_t LParam);
    void TMLanguageChanged(std::int64_t WParam);
    void TMLayerkeyChanged();
    void TMSwitchGroup(std::int64_t WParam, std::int64_t LParam);
    void TMProfile1(std::int64_t WParam);

    // Menu and tray.
    void Config1Click() { OpenConfigProgram(); }
    void TrayIcon1DblClick() { OpenConfigProgram(); }
    void Exit1Click();
    void About1Click();
    void BSBTNOKClick();

    // The driver road; the data handler runs on a reader thread.
    void nxSTDCommand1DeviceArrialEvent(QObject* Sender);
    void TimerDeviceArrivalTimer();
    void nxSTDCommand1DataReceived(const void* Buffer, Cardinal BufferSize);

    int FProfileState = 0;
    const MONITOR_UNIT_GROUP& MonitorUnitGroup() const { return *FMonitorUnitGroup; }

    TnxSTDCommand& nxSTDCommand1() { return *nxSTDCommand1_; }
    TnxHook& nxHook1() { return *nxHook1_; }
    uikit::TnxLanguage& nxLanguage1() { return *nxLanguage1_; }
    QMenu& MyPopupMenu() { return *MyPopupMenu_; }
    QSystemTrayIcon& TrayIcon1() { return *TrayIcon1_; }
    platform::WindowMessageServer& Window() { return *window_; }
    // Messages handled so far (tests wait on it).
    int HandledMessages() const { return handledMessages_; }
    QTimer& TimerDeviceArrival() { return TimerDeviceArrival_; }
    UpdateCheck& Updates() { return *updates_; }
    // The application title as ApplyLanguage last set it.
    QString ApplicationTitle() const;

Q_SIGNALS:
    // The program should end (Exit, or Yes to the update question).
    void TerminateRequested();

private:
    void InitializeMonitor();
    void CheckForUpdates();
    void UpdateCheckFinished(UpdateCheck::Outcome outcome);
    void ApplyLanguage();
    int ReadProfileID();
    bool WriteProfileID(int Value);
    void LoadAndSwitchProfile(int AProfileIndex);
    // Reloads the settings block; a stored block that cannot be used is logged and left.
    void ReloadSettingsBlock();
    void OpenConfigProgram();
    void ShowGroupState(int AGroup);
    void HandOverMonitorUnits();
    void BuildAboutBox();
    void OpenWebsite();
    void PostToSelf(std::uint32_t Msg, std::int64_t WParam, std::int64_t LParam);

    TDM& dm_;
    MonitorSettings settings_;
    std::unique_ptr<MONITOR_UNIT_GROUP> FMonitorUnitGroup;
    QMenu* MyPopupMenu_ = nullptr;
    QAction* Config1_ = nullptr;
    QAction* About1_ = nullptr;
    QAction* Exit1_ = nullptr;
    QSystemTrayIcon* TrayIcon1_ = nullptr;
    QSystemTrayIcon* TrayIconALT_ = nullptr;
    QSystemTrayIcon* TrayIconCTRL_ = nullptr;
    QSystemTrayIcon* TrayIconSHIFT_ = nullptr;
    std::unique_ptr<TnxSTDCommand> nxSTDCommand1_;
    std::unique_ptr<TnxHook> nxHook1_;
    uikit::TnxLanguage* nxLanguage1_ = nullptr; // owned by the form, as its component
    QTimer TimerDeviceArrival_;
    std::unique_ptr<platform::WindowMessageServer> window_;
    int handledMessages_ = 0;
    std::unique_ptr<UpdateCheck> updates_;
    QString trayHint_;
};

} // namespace tzgm::monitor
