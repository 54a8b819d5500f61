/*
 * Runs the monitor's hidden main form: it owns the tray icon and its menu, the device command
 * object, the language component and the window that receives messages from other programs.
 * Messages enter through HandleMessage, which passes them to a TM handler that reloads stored
 * settings, switches the profile or sends a group to the mouse. Device data arrives on a reader
 * thread and is posted to the same window, so the handlers run on the window's thread.
 * FProfileState remembers the group last sent, and TMProfile1 sends it again. Construction comes
 * first, then ServeWindow and FormCreate.
 */
#include "monitor/monitor_main.h"

#include "core/device/device_packet.h"
#include "core/device/device_pause.h"
#include "core/driver/nx_std_command.h"
#include "core/input/nx_hook.h"
#include "core/records/constant_tables.h"
#include "core/records/program_messages.h"
#include "core/store/dm.h"
#include "monitor/about_box.h"
#include "monitor/group_indicator.h"
#include "monitor/layerkey_group_keys.h"
#include "monitor/monitor_names.h"
#include "monitor/monitor_unit_table.h"
#include "platform/programs/program_launcher.h"
#include "platform/programs/window_handle.h"
#include "platform/runtime/event_path_stamps.h"
#include "platform/storage/registry.h"
#include "uikit/controls/borderless_window.h"
#include "uikit/language/monitor_languages.h"
#include "uikit/language/translate.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QUrl>

#include <cstdio>

// Stays at global scope because Q_INIT_RESOURCE declares a function there; inside a namespace it
// would refer to a different one and fail to link.
static void InitMonitorResources() {
    Q_INIT_RESOURCE(monitor);
}

namespace tzgm::monitor {

Q_LOGGING_CATEGORY(lcMonitor, "tzgm.monitor", QtInfoMsg)

namespace {

constexpr int kArrivalRefillMs = 1100;
constexpr int kFormWidth = 504;
constexpr int kFormHeight = 335;

QString Identity(ProgramIdentity which) {
    return QString::fromLatin1(ProgramIdentityStrings[which]);
}

// The flag is static, so the notice appears once per process even if several forms are built.
void SayNoTrayOnce() {
    static bool said = false;
    if (!said) {
        said = true;
        std::fputs("tzGMMonitor: the desktop has no system tray; the monitor runs without its "
                   "icon\n",
                   stderr);
    }
}

} // namespace

// Wires the parts together; listening for messages is left to ServeWindow, and the first load of
// language and profile to FormCreate. The form keeps a reference to dm, which must outlive it.
TqdMonitorMain::TqdMonitorMain(TDM& dm, MonitorSettings settings, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), dm_(dm), settings_(std::move(settings)),
      FMonitorUnitGroup(std::make_unique<MONITOR_UNIT_GROUP>()) {
    // Has to run before the tray icon is loaded from its ":/monitor" path.
    InitMonitorResources();
    setObjectName(QString::fromLatin1(kMonitorWindowClass));
    setWindowTitle(QStringLiteral("QDGM_MONITOR"));
    // The size is set before BuildAboutBox, which reads the form's width and height once to place
    // its widgets.
    setFixedSize(kFormWidth, kFormHeight);
    BuildAboutBox();

    // The components, in the form's order.
    MyPopupMenu_ = new QMenu(this);
    MyPopupMenu_->setObjectName(QStringLiteral("MyPopupMenu"));
    // The order of these three actions matters: ApplyLanguage sets their texts by position, 0 for
    // Config, 1 for About and 2 for Exit.
    Config1_ = MyPopupMenu_->addAction(QStringLiteral("Config"));
    Config1_->setObjectName(QStringLiteral("Config1"));
    About1_ = MyPopupMenu_->addAction(QStringLiteral("About"));
    About1_->setObjectName(QStringLiteral("About1"));
    // A hidden action still counts in actions(), so Exit keeps position 2.
    About1_->setVisible(false);
    Exit1_ = MyPopupMenu_->addAction(QStringLiteral("Exit"));
    Exit1_->setObjectName(QStringLiteral("Exit1"));
    connect(Config1_, &QAction::triggered, this, &TqdMonitorMain::Config1Click);
    connect(About1_, &QAction::triggered, this, &TqdMonitorMain::About1Click);
    connect(Exit1_, &QAction::triggered, this, &TqdMonitorMain::Exit1Click);

    const QIcon icon(QStringLiteral(":/monitor/tray.svg"));
    setWindowIcon(icon);
    auto makeTray = [&](const char* name, const QString& hint) {
        auto* tray = new QSystemTrayIcon(icon, this);
        tray->setObjectName(QString::fromLatin1(name));
        tray->setToolTip(hint);
        tray->setContextMenu(MyPopupMenu_);
        // The slot captures this alone, since makeTray's other captures are locals that end with
        // the constructor. Activation reasons other than a double click are ignored here.
        connect(tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::DoubleClick) {
                        TrayIcon1DblClick();
                    }
                });
        return tray;
    };
    TrayIcon1_ = makeTray("TrayIcon1", QString());
    if (settings_.useTray) {
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            TrayIcon1_->show();
        } else {
            SayNoTrayOnce();
        }
    }

    // A command object supplied in the settings is moved out, so settings_.command is empty from
    // here on. Otherwise one is made for config.ini in the program folder.
    nxSTDCommand1_ = settings_.command
                         ? std::move(settings_.command)
                         : std::make_unique<TnxSTDCommand>(
                               settings_.programFolder + QStringLiteral("/config.ini"), nullptr);
    connect(nxSTDCommand1_.get(), &TnxSTDCommand::OnDeviceArrialEvent, this,
            &TqdMonitorMain::nxSTDCommand1DeviceArrialEvent);
    nxSTDCommand1_->SetOnDataReceived(
        [this](const void* buffer, Cardinal size) { nxSTDCommand1DataReceived(buffer, size); });

    nxHook1_ = std::make_unique<TnxHook>();
    nxHook1_->OnHookKeyboardAllKey = [](int, int, int, bool&, Cardinal) {};

    // The file's languages, then the two built into the monitor; the user locale's code is
    // selected once both are in, as when the form has been loaded.
    const QString languageFile = settings_.programFolder + QStringLiteral("/nx.local");
    nxLanguage1_ =
        new uikit::TnxLanguage(this, QFileInfo::exists(languageFile) ? languageFile : QString());
    nxLanguage1_->setObjectName(QStringLiteral("nxLanguage1"));
    nxLanguage1_->AppendLanguages(uikit::MonitorBuiltInLanguages());
    nxLanguage1_->SetAutoSelect(true);

    // Never shown and never activated: they only stand for the modifier groups.
    TrayIconALT_ = makeTray("TrayIconALT", QStringLiteral("ALT+"));
    TrayIconCTRL_ = makeTray("TrayIconCTRL", QStringLiteral("CTRL+"));
    TrayIconSHIFT_ = makeTray("TrayIconSHIFT", QStringLiteral("SHIFT+"));

    TimerDeviceArrival_.setObjectName(QStringLiteral("TimerDeviceArrival"));
    TimerDeviceArrival_.setInterval(kArrivalRefillMs);
    TimerDeviceArrival_.setSingleShot(true);
    connect(&TimerDeviceArrival_, &QTimer::timeout, this, &TqdMonitorMain::TimerDeviceArrivalTimer);

    window_ =
        std::make_unique<platform::WindowMessageServer>(QString::fromLatin1(kMonitorWindowClass));
    window_->setMessageHandler([this](std::uint32_t msg, std::int64_t w, std::int64_t l) {
        return HandleMessage(msg, w, l);
    });

    updates_ = std::make_unique<UpdateCheck>(settings_.programFolder, settings_.updateTimeout);
    connect(updates_.get(), &UpdateCheck::Finished, this, &TqdMonitorMain::UpdateCheckFinished);
}

TqdMonitorMain::~TqdMonitorMain() {
    // The readers post to the window: they go first.
    nxSTDCommand1_.reset();
    // The message handler calls into this object, so the window is closed while the other members
    // still exist.
    window_->close();
    if (nxHook1_) {
        nxHook1_->StopHookKeyboard();
    }
}

// Any result other than Listening counts as failure.
bool TqdMonitorMain::ServeWindow(QString* error) {
    return window_->listen(error) == platform::WindowMessageServer::ListenResult::Listening;
}

void TqdMonitorMain::FormCreate() {
    InitializeMonitor();
}

QString TqdMonitorMain::ApplicationTitle() const {
    return QGuiApplication::applicationDisplayName();
}

// Chooses "US" as the starting language, lets ApplyLanguage replace it by the stored one, then
// loads the profile. The unit group is filled before it is handed to the command object, and the
// remembered group starts at 0.
void TqdMonitorMain::InitializeMonitor() {
    CheckForUpdates();
    nxLanguage1_->SetLang(QStringLiteral("US"));
    trayHint_ = Identity(PI_MONITOR_TRAY_HINT);
    TrayIcon1_->setToolTip(trayHint_);
    QGuiApplication::setApplicationDisplayName(Identity(PI_MONITOR_TITLE));
    ApplyLanguage();
    const int stored = ReadProfileID();
    // -1 stands for no usable stored profile and becomes profile 0.
    LoadAndSwitchProfile(stored == -1 ? 0 : stored);
    FillMonitorUnits(*FMonitorUnitGroup);
    HandOverMonitorUnits();
    FProfileState = 0;
}

void TqdMonitorMain::CheckForUpdates() {
    updates_->Start();
}

// Outcomes other than UpdatesFound end quietly with a debug line. Otherwise the user is asked, and
// a yes starts the updater and then requests the monitor's end.
void TqdMonitorMain::UpdateCheckFinished(UpdateCheck::Outcome outcome) {
    qCDebug(lcMonitor) << "update check:" << outcome;
    if (outcome != UpdateCheck::Outcome::UpdatesFound) {
        return;
    }
    const QString text =
        uikit::Translate(QStringLiteral("Find some new files! Do you want to update now?"));
    const QString caption = uikit::Translate(QStringLiteral("UPDATE"));
    // The answer can come after this form is gone; the QPointer is null by then and the answer is
    // dropped.
    QPointer<TqdMonitorMain> self(this);
    auto answer = [self](bool yes) {
        if (!self || !yes) {
            return;
        }
        self->updates_->StartUpdater();
        Q_EMIT self->TerminateRequested();
    };
    if (settings_.askUpdate) {
        settings_.askUpdate(text, caption, answer);
        return;
    }
    // Not modal to the loop: messages keep being handled while the question is open.
    auto* box = new QMessageBox(QMessageBox::Information, caption, text,
                                QMessageBox::Yes | QMessageBox::No);
    // The box has no parent, so it must delete itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this,
            [answer](int result) { answer(result == QMessageBox::Yes); });
    box->open();
}

// Brings the language in line with the stored index, then sets the texts. The language is settled
// first because the texts are translated right after. They start from the English source, not from
// what is displayed, so repeated changes work.
void TqdMonitorMain::ApplyLanguage() {
    uikit::TnxLanguage& language = *nxLanguage1_;
    const int stored = dm_.FAllProfileSettingInfo.CurrentLanguage;
    if (language.GetLanguageIndexByShortID(language.Lang()) != stored) {
        language.SetLang(language.GetLanguageShortIDByIndex(stored));
    }
    trayHint_ = uikit::Translate(Identity(PI_MONITOR_TRAY_HINT));
    TrayIcon1_->setToolTip(trayHint_);
    QGuiApplication::setApplicationDisplayName(uikit::Translate(Identity(PI_MONITOR_TITLE)));
    const QList<QAction*> items = MyPopupMenu_->actions();
    items.at(0)->setText(uikit::Translate(QStringLiteral("Config")));
    items.at(1)->setText(uikit::Translate(QStringLiteral("About")));
    items.at(2)->setText(uikit::Translate(QStringLiteral("Exit")));
}

// Returns a profile index from 0 to kProfileCount - 1, or -1 when the key or value is missing or
// cannot be used. A missing key or value is normal and is not logged.
int TqdMonitorMain::ReadProfileID() {
    const auto registryKey = platform::createRegistryKey();
    platform::RegistryKey& key = *registryKey;
    if (key.open(platform::HKEY_CURRENT_USER, kRegistryKeyPath,
                 platform::RegistryKey::Access::Read) != platform::RegistryStatus::Ok) {
        return -1;
    }
    std::uint32_t value = 0;
    const platform::RegistryStatus status =
        key.readDword(QString::fromLatin1(kProfileIdValueName), value);
    if (status != platform::RegistryStatus::Ok) {
        if (status != platform::RegistryStatus::NotFound) {
            qCWarning(lcMonitor) << "\"ProfileID\" cannot be used:"
                                 << platform::registryStatusText(status);
        }
        return -1;
    }
    // Read as signed, a stored 0xFFFFFFFF becomes -1 and fails the range test below.
    const auto profile = static_cast<std::int32_t>(value);
    if (profile < 0 || profile >= kProfileCount) {
        qCWarning(lcMonitor) << "\"ProfileID\" holds" << profile << "; profile 0 is used";
        return -1;
    }
    return profile;
}

// Returns false if opening or writing fails. TMSettingsApplied does not look at the result, so the
// switched profile stays in use even when its number could not be stored.
bool TqdMonitorMain::WriteProfileID(int Value) {
    const auto registryKey = platform::createRegistryKey();
    platform::RegistryKey& key = *registryKey;
    // The monitor never creates the key: only an existing one is opened for the write.
    if (key.open(platform::HKEY_CURRENT_USER, kRegistryKeyPath,
                 platform::RegistryKey::Access::Read) != platform::RegistryStatus::Ok) {
        return false;
    }
    key.close();
    if (key.open(platform::HKEY_CURRENT_USER, kRegistryKeyPath,
                 platform::RegistryKey::Access::Write) != platform::RegistryStatus::Ok) {
        return false;
    }
    return key.writeDword(QString::fromLatin1(kProfileIdValueName),
                          static_cast<std::uint32_t>(Value)) == platform::RegistryStatus::Ok;
}

// The index must already be in range. If the settings block fails to load without being unusable,
// the profile is still read; an unusable block skips that step. The switch at the end happens in
// all these cases, with whatever data dm_ then holds.
void TqdMonitorMain::LoadAndSwitchProfile(int AProfileIndex) {
    // A stored value that cannot be used leaves what this program holds; the profile after an
    // unusable settings block is not read either.
    if (!dm_.nxProfileInfo.LoadStreamFromRegistry() && dm_.nxProfileInfo.LastLoadUnusable()) {
        qCWarning(lcMonitor) << "profile" << AProfileIndex
                             << "not reloaded:" << dm_.nxProfileInfo.LastError();
    } else if (!dm_.LoadProfileInfoFromRegistry(AProfileIndex) &&
               dm_.ProfileStore(AProfileIndex).LastLoadUnusable()) {
        qCWarning(lcMonitor) << "profile" << AProfileIndex
                             << "not reloaded:" << dm_.ProfileStore(AProfileIndex).LastError();
    }
    dm_.SwitchToProfile(AProfileIndex, 0);
}

void TqdMonitorMain::ReloadSettingsBlock() {
    // A failed load that does not count as unusable passes without a warning.
    if (!dm_.LoadProfileSettingInfoFromRegistry() && dm_.nxProfileInfo.LastLoadUnusable()) {
        qCWarning(lcMonitor) << "settings block not reloaded:" << dm_.nxProfileInfo.LastError();
    }
}

// Must follow FillMonitorUnits so that the command object gets the current content. The buffer is
// a member of this form, which keeps ownership.
void TqdMonitorMain::HandOverMonitorUnits() {
    nxSTDCommand1_->SetDeviceInitData(FMonitorUnitGroup.get(), kMonitorUnitGroupSize,
                                      IOCTL_SET_MONITOR_UNIT, IOCTL_GET_RETURN_DATA,
                                      kMonitorReturnDataSize, kMonitorReturnDataSize);
}

// Returns 0 for handled and unknown messages alike, so the sender learns nothing from the result.
std::int64_t TqdMonitorMain::HandleMessage(std::uint32_t Msg, std::int64_t WParam,
                                           std::int64_t LParam) {
    // Counted once handled, also when the handler fails.
    struct Count {
        // A destructor does the counting, so it runs on a normal return and when an exception
        // leaves the switch.
        int& handled;
        ~Count() { ++handled; }
    } count{handledMessages_};
    switch (Msg) {
    case TM_SETTINGSAPPLIED:
        TMSettingsApplied(WParam, LParam);
        break;
    case TM_LANGUAGECHANGED:
        TMLanguageChanged(WParam);
        break;
    case TM_LAYERKEYCHANGED:
        TMLayerkeyChanged();
        break;
    case TM_SWITCHGROUP:
        TMSwitchGroup(WParam, LParam);
        break;
    case TM_PROFILE1:
        TMProfile1(WParam);
        break;
    default:
        qCDebug(lcMonitor) << "message" << Qt::hex << Msg << "ignored";
        break;
    }
    return 0;
}

// LParam carries the profile index. The settings block is reloaded first, since the language and
// the Layerkey switch below are taken from it; both are applied even when the index is refused.
void TqdMonitorMain::TMSettingsApplied(std::int64_t, std::int64_t LParam) {
    ReloadSettingsBlock();
    // A profile index from outside would load and switch to a profile that does not exist.
    if (LParam >= 0 && LParam < kProfileCount) {
        // The range was tested on the 64-bit value, so narrowing cannot turn an index such as
        // 4294967296 into 0.
        LoadAndSwitchProfile(static_cast<int>(LParam));
        WriteProfileID(static_cast<int>(LParam));
    } else {
        qCWarning(lcMonitor) << "TM_SETTINGSAPPLIED names profile" << LParam
                             << "; the profile is left as it is";
    }
    ApplyLanguage();
    FProfileState = 0;
    SendProfileState(*nxSTDCommand1_, 0);
    // Values other than 1 count as switched off.
    if (dm_.FAllProfileSettingInfo.LayerkeyOptions.EnableFeature != 1) {
        nxHook1_->StopHookKeyboard();
        SendProfileState(*nxSTDCommand1_, 0);
    }
}

void TqdMonitorMain::TMLanguageChanged(std::int64_t) {
    ReloadSettingsBlock();
    ApplyLanguage();
}

void TqdMonitorMain::TMLayerkeyChanged() {
    SendProfileState(*nxSTDCommand1_, 0);
    // The mouse is on group 0 now; a later TM_PROFILE1 must re-send that, not the old group.
    FProfileState = 0;
    ReloadSettingsBlock();
    // Tested after the reload, so the newly stored setting decides whether the hook stops.
    if (dm_.FAllProfileSettingInfo.LayerkeyOptions.EnableFeature != 1) {
        nxHook1_->StopHookKeyboard();
    }
}

// WParam is a virtual key and LParam must be 0 for a switch. With ShortCutsType 2, key 113 (F2)
// finds group 1: the mouse gets 1, FProfileState becomes 1 and the indicator shows "Group(No.2)".
// A key outside the row changes nothing.
void TqdMonitorMain::TMSwitchGroup(std::int64_t WParam, std::int64_t LParam) {
    if (!nxSTDCommand1_->IsDeviceExist()) {
        return;
    }
    DelayShort();
    if (LParam != 0) {
        return;
    }
    const auto group =
        LayerkeyGroupOfKey(dm_.FAllProfileSettingInfo.LayerkeyOptions.ShortCutsType, WParam);
    if (!group) {
        return;
    }
    SendProfileState(*nxSTDCommand1_, static_cast<Byte>(*group));
    // Remembered so that a later TM_PROFILE1 sends this same group again.
    FProfileState = *group;
    ShowGroupState(*group);
}

// Sends the remembered group again for the two group-key codes and ignores other values. The two
// stamps enclose the send, so its duration can be told from them.
void TqdMonitorMain::TMProfile1(std::int64_t WParam) {
    if (WParam == kProfile1ForGroupKey1 || WParam == kProfile1ForGroupKey2) {
        platform::stampEventPath("handler");
        SendProfileState(*nxSTDCommand1_, static_cast<Byte>(FProfileState));
        platform::stampEventPath("command-replied");
    }
}

void TqdMonitorMain::ShowGroupState(int AGroup) {
    ShowProfilePlusState(AGroup, &uikit::Translate);
}

void TqdMonitorMain::OpenConfigProgram() {
    const QString configClass = QString::fromLatin1(kConfigWindowClass);
    // A configuration window that is already open is brought forward instead of starting the
    // program a second time.
    if (platform::findWindow(configClass)) {
        platform::bringWindowToFront(configClass);
        return;
    }
    const QString file = QString::fromLatin1(kConfigProgramFileName);
    // A start function supplied in the settings replaces the real launch.
    if (settings_.startProgram) {
        settings_.startProgram(file);
        return;
    }
    QString error;
    if (!platform::startProgramIn(settings_.programFolder, file, {}, &error)) {
        qCWarning(lcMonitor) << "cannot start" << file << ":" << error;
    }
}

void TqdMonitorMain::Exit1Click() {
    // The message is posted without waiting for a reply, so a configuration program that is absent
    // or busy does not hold up the exit.
    platform::postWindowMessage(QString::fromLatin1(kConfigWindowClass), TM_CLOSECONFIG, 0, 0);
    Q_EMIT TerminateRequested();
}

void TqdMonitorMain::About1Click() {
    // Positioned while still hidden, so the box does not appear elsewhere first and then jump.
    uikit::CentreOnScreen(this);
    show();
    DelayLong();
    raise();
    activateWindow();
}

void TqdMonitorMain::BSBTNOKClick() {
    // Hiding keeps the form, which the monitor still needs for its menu and messages.
    hide();
}

// Restarting the timer merges a burst of arrivals into one refill: events at 0 and 500 ms lead to
// a single refill at about 1600 ms.
void TqdMonitorMain::nxSTDCommand1DeviceArrialEvent(QObject*) {
    TimerDeviceArrival_.stop();
    TimerDeviceArrival_.start();
}

// The units are filled anew and handed over again, since the earlier content dates from before the
// device arrived.
void TqdMonitorMain::TimerDeviceArrivalTimer() {
    TimerDeviceArrival_.stop();
    FillMonitorUnits(*FMonitorUnitGroup);
    HandOverMonitorUnits();
}

void TqdMonitorMain::nxSTDCommand1DataReceived(const void* Buffer, Cardinal BufferSize) {
    // On a reader thread: read the buffer once, keep nothing, and only post.
    const std::vector<int> messages = Profile1MessagesOf(Buffer, BufferSize);
    qCDebug(lcMonitor, "receive data!");
    for (const int wparam : messages) {
        if (wparam == kProfile1ForGroupKey1) {
            qCDebug(lcMonitor, "postmessage TM_PROFILE1!");
        }
        // Posting leaves the reading of FProfileState to TMProfile1 on the window's thread, so it
        // needs no lock. HandleMessage does not pass the LParam of 1 on to that handler.
        PostToSelf(TM_PROFILE1, wparam, 1);
    }
    platform::stampEventPath("reader-posted");
}

void TqdMonitorMain::BuildAboutBox() {
    // The callbacks capture this; the widgets that hold them are children of this form and do not
    // outlive it.
    BuildAboutBoxInto(
        *this, UpdateWebsite(), [this] { BSBTNOKClick(); }, [this] { OpenWebsite(); });
}

void TqdMonitorMain::PostToSelf(std::uint32_t Msg, std::int64_t WParam, std::int64_t LParam) {
    // From a reader thread: one hand-over to the window's thread, where the message joins the
    // window's queue.
    window_->postFromAnyThread(Msg, WParam, LParam);
}

void TqdMonitorMain::OpenWebsite() {
    // Without an address there is nothing to open, so a call then has no effect.
    if (!UpdateWebsite().isEmpty()) {
        QDesktopServices::openUrl(QUrl(UpdateWebsite()));
    }
}

} // namespace tzgm::monitor
