/*
 * Runs the main window of the configuration program: it builds the frame, tabs and pages, shows
 * the stored profile and carries an Apply from the button to its result. The constructor builds
 * the controls first and only then waits for the data module, so nothing called before that may
 * use FDM or FApply. OK and APPLY both end in ApplySettings, and FApplying marks the time its
 * sequence runs: closing is then refused or put off. Messages from other programs come in through
 * the server and HandleWindowMessage, where pages, if hosted, take precedence over the window's
 * own reload.
 */
#include "config/mainwindow/main_window.h"

#include "config/apply/system_mouse_settings.h"
#include "config/dialogs/combo_key_form.h"
#include "config/dialogs/fire_key_form.h"
#include "config/dialogs/message_dialog.h"
#include "config/dialogs/options_form.h"
#include "config/dialogs/single_key_form.h"
#include "config/macro/macro_form.h"
#include "config/mainwindow/apply_status.h"
#include "config/mainwindow/frame_button.h"
#include "config/mainwindow/startup_log.h"
#include "config/pages/config_pages.h"
#include "config/pages/config_pages_view.h"
#include "config/pages/page_platform.h"
#include "config/pages/window_page_dialogs.h"
#include "core/driver/nx_std_command.h"
#include "core/driver/nx_thread.h"
#include "core/records/constant_tables.h"
#include "core/records/program_messages.h"
#include "core/store/dm.h"
#include "core/store/startup_report.h"
#include "platform/pointer/pointer_settings.h"
#include "platform/programs/window_handle.h"
#include "platform/programs/window_message_server.h"
#include "uikit/controls/state_button.h"
#include "uikit/controls/text_label.h"
#include "uikit/language/nx_language.h"
#include "uikit/language/translate.h"
#include "uikit/skin/cursor_files.h"
#include "uikit/theme/theme.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

namespace tzgm::config {
namespace {

constexpr int kTopBandHeight = 56;
constexpr int kProgressBarHeight = 6;
constexpr int kTabRowTop = 60;
constexpr int kTabHeight = 34;
// Works out to 100: the tab row starts at 60, is 34 high and is followed by a gap of 6.
constexpr int kPageTop = kTabRowTop + kTabHeight + 6;
// The bottom band holds the pages' profile, memory-slot, file and report-rate rows at its left
// and OK, APPLY and CANCEL at its right, with a margin above and below the rows.
constexpr int kBottomMargin = 12;
constexpr int kBottomBandHeight = kBottomAreaHeight + 2 * kBottomMargin;
constexpr int kBottomBandTop = TqdGMConfigMain::kHeight - kBottomBandHeight;
constexpr int kFrameButtonStride = 92;
// Takes off the two side margins of 16 and three button places of 92, which leaves kWidth - 308
// for the rows of the pages.
constexpr int kBottomBarWidth = TqdGMConfigMain::kWidth - 32 - 3 * kFrameButtonStride;
constexpr int kPageAreaHeight = kBottomBandTop - 8 - kPageTop;
static_assert(kPageAreaHeight >= kPageHeight, "a page must fit above the bottom band");
static_assert(kBottomBarWidth >= kBottomAreaWidth, "the bottom rows must fit beside OK");

// Kept as source texts and translated where they are shown, so they follow a change of language.
const QString kWarningTitle = QStringLiteral("Warning!");
const QString kSaveQuestion =
    QStringLiteral("The mouse setting has been changed, save the current setting anyway?");
const QString kPointerNotTakenText = QStringLiteral("This desktop ignores pointer settings");
const QString kStartupErrorsText =
    QStringLiteral("Some stored settings could not be read and were replaced by defaults:");

QString identity(ProgramIdentity which) {
    return QString::fromLatin1(ProgramIdentityStrings[which]);
}

// A module loaded already, handed over where the window waits for it, with the language file.
TqdGMConfigMain::Components withLoadedModule(TDM& dm, TqdGMConfigMain::Components c) {
    const QDir folder(c.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                : c.programFolder);
    QString file =
        c.languageFile.isEmpty() ? folder.filePath(QStringLiteral("nx.local")) : c.languageFile;
    // The file name is captured by value because the local ends here. The module is captured by
    // reference, and the window keeps a pointer to it, so it has to outlive the window.
    c.awaitStartupData = [&dm, file] {
        return WindowStartupData{dm, uikit::TnxLanguage::ReadProgramLanguages(file)};
    };
    return c;
}

// Tab goes through the tabs and the pages, then the bottom rows, then the window's answers;
// a page built later would otherwise come after them.
void orderTabChain(QWidget& window, QWidget& bottomBar, const QList<QWidget*>& answers) {
    uikit::PlaceLastInTabChain(window, uikit::TabChainOf(bottomBar) + answers);
}

} // namespace

// Both constructors that take a loaded module end in the one below, which fetches it through
// awaitStartupData as in any other start.
TqdGMConfigMain::TqdGMConfigMain(TDM& dm, QWidget* parent)
    : TqdGMConfigMain(dm, Components{}, parent) {}

TqdGMConfigMain::TqdGMConfigMain(TDM& dm, Components components, QWidget* parent)
    : TqdGMConfigMain(withLoadedModule(dm, std::move(components)), parent) {}

// The command, pointer settings, folder and cursor source are moved out of components here, so the
// body has to use the members for them. The count of startup problems is taken before anything is
// built, which lets OtherStartupProblems tell later ones from those already there.
TqdGMConfigMain::TqdGMConfigMain(Components components, QWidget* parent)
    : uikit::TnxBorderlessWindow(parent), FCommand(std::move(components.command)),
      FPointer(std::move(components.pointer)), FProgramFolder(std::move(components.programFolder)),
      FAwaitCursorFiles(std::move(components.awaitCursorFiles)),
      FStartupProblemsBefore(StartupProblems().size()) {
    if (!FCommand) {
        FCommand = std::make_unique<TnxSTDCommand>();
    }
    connect(FCommand.get(), &TnxSTDCommand::OnDeviceArrialEvent, this,
            [this](QObject*) { nxSTDCommand1DeviceArrialEvent(); });
    nxLanguage1 = new uikit::TnxLanguage(this, QString());
    nxLanguage1->setObjectName(QStringLiteral("nxLanguage1"));
    BuildFrame();
    // Without hosted pages FPages, FPagesView and FPageDesktop stay null for the life of the
    // window, which is why later code tests them.
    if (components.hostPages) {
        BuildPages(components.pageDialogs, components.startupWork);
    }
    orderTabChain(*this, *FBottomBar, {BSBTNOK, BSBTNAPPLY, BSBTNCANCEL});
    // The data module and the language file, read on another thread while the controls were
    // built: the window, its pages and Apply get the module here, once it is loaded.
    WindowStartupData data = components.awaitStartupData();
    FDM = &data.DataModule;
    // ApplySettings uses FApply without a null test, so it has to exist before the constructor is
    // done.
    FApply = std::make_unique<TApplySequence>(*FDM, *FCommand, FState, *this);
    if (FPages) {
        FPages->UseDataModule(*FDM);
    }
    // The language list has to be in place before InitializeMainWindow, whose ApplyLanguage looks
    // up the stored position in it.
    nxLanguage1->UseProgramLanguages(std::move(data.Languages));
    InitializeMainWindow();
}

TqdGMConfigMain::~TqdGMConfigMain() {
    // The server's handlers call into this window, so it is closed before anything they reach is
    // taken apart.
    if (FServer) {
        FServer->close();
    }
    // The view's controls call into the pages: both go before the widgets do.
    delete FPagesView;
    FPagesView = nullptr;
    // Comes after the view, which was built on a reference to these pages.
    FPages.reset();
}

QString TqdGMConfigMain::ProgramFolder() const {
    return FProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : FProgramFolder;
}

void TqdGMConfigMain::BuildFrame() {
    setObjectName(identity(PI_CONFIG_WINDOW_CLASS));
    setFixedSize(kWidth, kHeight);
    // Qt then fills no background before a paint, so the paint event has to cover the whole window
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Drag().SetTitleArea(QRect(0, 0, kWidth, kTopBandHeight));

    ProgressBarTime = new ApplyProgressBar(this);
    ProgressBarTime->setObjectName(QStringLiteral("ProgressBarTime"));
    ProgressBarTime->setRange(0, 100);
    ProgressBarTime->setValue(0);
    ProgressBarTime->setTextVisible(false);
    // Thick enough to be seen at a glance across the top edge.
    ProgressBarTime->setGeometry(0, 0, kWidth, kProgressBarHeight);
    ProgressBarTime->hide();

    LabelVersion = new uikit::TvgLabel(QStringLiteral("LabelVersion"), QString(), this);
    LabelVersion->setGeometry(24, 16, 420, 24);
    LabelVersion->setFont(uikit::theme::UiFont(13));
    LabelVersion->SetTextColor(uikit::theme::TextSecondary());
    LabelVersion->SetMinimumPixelSize(10);
    // Mouse events of the labels in the top band reach the window, which moves it.
    LabelVersion->setAttribute(Qt::WA_TransparentForMouseEvents);

    LabelProductName = new uikit::TvgLabel(QStringLiteral("LabelProductName"), QString(), this);
    LabelProductName->hide();

    BSBTNMIN = new FrameButton(FrameButton::Kind::Minimise, QStringLiteral("BSBTNMIN"), this);
    BSBTNMIN->setGeometry(kWidth - 72, 14, 28, 24);
    connect(BSBTNMIN, &QAbstractButton::clicked, this, [this] { MinimizeMainWindow(); });
    BSBTNCLOSE = new FrameButton(FrameButton::Kind::Close, QStringLiteral("BSBTNCLOSE"), this);
    BSBTNCLOSE->setGeometry(kWidth - 40, 14, 28, 24);
    connect(BSBTNCLOSE, &QAbstractButton::clicked, this, [this] { CloseMainWindow(); });

    static const char* const tabNames[kPageCount] = {"BtnMainConfig", "BtnCPI", "BtnColor",
                                                     "BtnUpdate"};
    static const char* const pageNames[kPageCount] = {"PageMainSetting", "PageSensitivity",
                                                      "PageColorControl", "PageHelp"};
    TabControlMain = new QStackedWidget(this);
    TabControlMain->setObjectName(QStringLiteral("TabControlMain"));
    TabControlMain->setGeometry(16, kPageTop, kWidth - 32, kPageAreaHeight);
    for (int k = 0; k < kPageCount; ++k) {
        // Tab k and page k are made in the same turn, so one index serves the buttons, the stack
        // and the name tables.
        auto* tab =
            new uikit::TvgBitmapStateButton(QString::fromLatin1(tabNames[k]), QString(), this);
        tab->SetStyleLookup(QStringLiteral("MyMainBtn"));
        tab->SetStaysPressed(true);
        tab->setFont(uikit::theme::UiFont(13, true));
        // Tabs are 150 wide and 158 apart, which leaves gaps of 8: their left edges lie at 16,
        // 174, 332 and 490.
        tab->setGeometry(16 + k * 158, kTabRowTop, 150, kTabHeight);
        tab->setProperty("Tag", k);
        connect(tab, &QAbstractButton::clicked, this, [this, k] { SelectMainTab(k); });
        FTabButtons[static_cast<std::size_t>(k)] = tab;
        // Only an empty container at this point; the pages view receives it in BuildPages and
        // fills it.
        auto* page = new QWidget(TabControlMain);
        page->setObjectName(QString::fromLatin1(pageNames[k]));
        TabControlMain->addWidget(page);
    }
    // The help tab is kept hidden, as the form keeps it.
    FTabButtons[3]->hide();

    FBottomBar = new QWidget(this);
    FBottomBar->setObjectName(QStringLiteral("BottomBar"));
    FBottomBar->setGeometry(16, kBottomBandTop + kBottomMargin, kBottomBarWidth, kBottomAreaHeight);
    // 32 is the height of the buttons, which centres them in the band.
    const int buttonTop = kBottomBandTop + (kBottomBandHeight - 32) / 2;
    const auto textButton = [this](const char* name) {
        auto* b = new uikit::TvgBitmapStateButton(QString::fromLatin1(name), QString(), this);
        b->setFont(uikit::theme::UiFont(12, true));
        return b;
    };
    BSBTNOK = textButton("BSBTNOK");
    // The three buttons start at kWidth - 284, - 192 and - 100. Each is 84 wide in a place of 92,
    // so they stand 8 apart and CANCEL ends 16 from the window's edge.
    BSBTNOK->setGeometry(kWidth - 16 - 3 * kFrameButtonStride + 8, buttonTop, 84, 32);
    connect(BSBTNOK, &QAbstractButton::clicked, this, [this] { DoOK(); });
    BSBTNAPPLY = textButton("BSBTNAPPLY");
    BSBTNAPPLY->setGeometry(kWidth - 16 - 2 * kFrameButtonStride + 8, buttonTop, 84, 32);
    connect(BSBTNAPPLY, &QAbstractButton::clicked, this, [this] { DoApply(); });
    BSBTNCANCEL = textButton("BSBTNCANCEL");
    BSBTNCANCEL->setGeometry(kWidth - 16 - kFrameButtonStride + 8, buttonTop, 84, 32);
    connect(BSBTNCANCEL, &QAbstractButton::clicked, this, [this] { CloseMainWindow(); });
    FApplyStatus = new ApplyStatus(this);
    // QRect::right() lies one pixel inside the true edge, hence the + 1: the status reaches from
    // OK's left edge to CANCEL's right edge, 268 pixels.
    FApplyStatus->setGeometry(BSBTNOK->x(), buttonTop + 32 + 8,
                              BSBTNCANCEL->geometry().right() + 1 - BSBTNOK->x(), 22);

    TimerProcess = new QTimer(this);
    TimerProcess->setObjectName(QStringLiteral("TimerProcess"));
    // A starting value only; StartProgress sets the interval of each run.
    TimerProcess->setInterval(100);
    connect(TimerProcess, &QTimer::timeout, this, [this] { TimerProcessTimer(); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // After a successful OK this timer looks every half second whether the progress bar has gone,
    // and then closes the window.
    Timer2->setInterval(500);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

platform::PointerSettings& TqdGMConfigMain::Pointer() {
    // Made on first use, unless the components brought one along.
    if (!FPointer) {
        FPointer = platform::createPointerSettings();
    }
    return *FPointer;
}

void TqdGMConfigMain::BuildPages(PageDialogs* dialogs, PageStartupWork* startupWork) {
    // Without dialogs from the caller the window makes its own, owned by FProgramDialogs, and
    // gives each launcher the form it opens. The caller keeps ownership of dialogs it passes in,
    // and they must last as long as the pages that use them.
    if (dialogs == nullptr) {
        FProgramDialogs = std::make_unique<WindowPageDialogs>(this);
        FProgramDialogs->SingleKeyLauncher = [](TSINGLEKEYINFO& info, QWidget* owner) {
            return ShowSingleKeyForm(info, owner);
        };
        FProgramDialogs->ComboKeyLauncher = [](TCOMBOKEYINFO& info, QWidget* owner) {
            return ShowComboKeyForm(info, owner);
        };
        FProgramDialogs->FireKeyLauncher = [](TFIREKEYINFO& info, QWidget* owner) {
            return ShowFireKeyForm(info, owner);
        };
        FProgramDialogs->OptionsLauncher = [](TLayerkeyOptions& options, QWidget* owner) {
            return ShowOptionsForm(options, owner);
        };
        FProgramDialogs->MacroLauncher =
            [](const TMouseProfileInfoLayerkeyEx& profile, TMouseButtonConfigInfoLayerkeyEx& set,
               TMACROKEYINFOLIST& macros, int& current,
               QWidget* owner) { return ShowMacroForm(profile, set, macros, current, owner); };
        dialogs = FProgramDialogs.get();
    }
    FPageDevice = std::make_unique<CommandPageDevice>(*FCommand);
    // The language switch posts TM_APPLYLANGUAGE to this window; it arrives through the event
    // queue, after the window may have gone.
    QPointer<TqdGMConfigMain> self(this);
    FPageDesktop = std::make_unique<PlatformPageDesktop>(
        [this]() -> platform::PointerSettings& { return Pointer(); },
        [self](unsigned msg, qint64 wParam, qint64 lParam) {
            if (self) {
                self->HandleWindowMessage(msg, wParam, lParam);
            }
        },
        // The pages set the double-click time while the window is still being built: the
        // note waits for the band that shows it.
        [self](const QString&) {
            QTimer::singleShot(0, self, [self] {
                if (self && self->FApplyStatus) {
                    self->FApplyStatus->SetStandingNote(kPointerNotTakenText);
                }
            });
        });
    // The hold lasts until AfterFirstPaint calls ReleaseDesktopWrites, so it spans the rest of
    // construction and the first paint.
    FPageDesktop->HoldDesktopWrites();
    FPageLanguage = std::make_unique<NxPageLanguage>(*nxLanguage1);
    // The pages work on the state, dialogs, device, desktop and language by reference, so all of
    // these have to be there first.
    FPages = std::make_unique<ConfigPages>(FState, *dialogs, *FPageDevice, *FPageDesktop,
                                           *FPageLanguage);
    PageContainers containers;
    for (int k = 0; k < kPageCount; ++k) {
        containers.Pages[static_cast<std::size_t>(k)] = Page(k);
    }
    containers.BottomBar = FBottomBar;
    containers.TopBar = this;
    containers.StartupWork = startupWork;
    FPagesView = new ConfigPagesView(*FPages, containers, this);
}

void TqdGMConfigMain::InitializeMainWindow() {
    FState.PointerSettingsChanged = false;
    ApplyLanguage();
    FState.ActiveModeSlot = 0;
    FState.MouseTestCentreCount = 1;
    SelectMainTab(0);
    // Brings the working copies in line with the loaded settings before the pages read them.
    FState.RefreshCopies(FDM->FCurrentMouseSettingInfo);
    if (FPages) {
        // The pages' share: the language list, the macro menu, the seven page refreshes, the
        // options menu's checks, the slot labels and the profile of memory slot Mode1.
        FPagesView->Initialize();
    } else {
        // A slot binding above 4 switches no profile; a negative one neither.
        ShowProfile(FDM->FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode1Profile]);
    }
    if (FPages) {
        // From now on a profile the window shows and a language it applies reach the pages.
        connect(this, &TqdGMConfigMain::ProfileShown, FPages.get(),
                [this](int) { FPages->ProfileShownElsewhere(); });
        // The ApplyLanguage call above has already emitted this signal once. Connecting only now
        // keeps that first one from reaching pages that were not yet initialised.
        connect(this, &TqdGMConfigMain::LanguageApplied, FPages.get(),
                [this] { FPages->ApplyLanguage(); });
        // A call of this hook comes back to the pages through LanguageApplied, so their own
        // ApplyLanguage must not call it unconditionally, or the two would call each other without
        // end.
        FPages->ApplyWindowLanguage = [this] { ApplyLanguage(); };
    }
    // Before the window is first shown: showing gives the window its cursor, and a cursor of
    // its own spares the display's search for the standard arrow in the cursor themes.
    LoadCursors();
    // Comes last so that nothing done during the setup counts as a change; otherwise closing an
    // untouched window could bring up the save question.
    FState.SettingsModified = false;
}

bool TqdGMConfigMain::ShowProfile(int n) {
    // The range test stands first, so the module is never asked for a profile outside
    // 0..kProfileCount - 1. When the switch fails, the copies stay as they are and no signal goes
    // out.
    if (n < 0 || n >= kProfileCount || !FDM->SwitchToProfile(n, 0)) {
        return false;
    }
    // Refreshed before the signal, so whoever receives ProfileShown finds the copies of the new
    // profile.
    FState.RefreshCopies(FDM->FCurrentMouseSettingInfo);
    Q_EMIT ProfileShown(n);
    return true;
}

QWidget* TqdGMConfigMain::Page(int k) const {
    return k >= 0 && k < kPageCount ? TabControlMain->widget(k) : nullptr;
}

void TqdGMConfigMain::SelectMainTab(int k) {
    if (k < 0 || k >= kPageCount) {
        return;
    }
    // The pages other than the first are built when their tab is first shown.
    if (FPagesView != nullptr && !FPagesView->PageBuilt(k)) {
        FPagesView->EnsurePage(k);
        orderTabChain(*this, *FBottomBar, {BSBTNOK, BSBTNAPPLY, BSBTNCANCEL});
    }
    TabControlMain->setCurrentIndex(k);
    // Sets every tab, not just the new one: the old tab has to be released, and a click on the
    // current tab must leave it checked whatever the click itself did.
    for (int i = 0; i < kPageCount; ++i) {
        FTabButtons[static_cast<std::size_t>(i)]->setChecked(i == k);
    }
}

void TqdGMConfigMain::RefreshTitle() {
    const QString title = uikit::Translate(identity(PI_CONFIG_TITLE));
    QGuiApplication::setApplicationDisplayName(title);
    setWindowTitle(title);
}

void TqdGMConfigMain::ApplyLanguage() {
    // The stored language is a position in the language file's list.
    const int wanted = FDM->FAllProfileSettingInfo.CurrentLanguage;
    const QString name = nxLanguage1->GetLanguageShortIDByIndex(wanted);
    // An empty name, for a position without a language, keeps the current language. The position
    // is compared as well, so a language already in force is not set again; the captions below are
    // renewed in either case, because the first call has to fill them.
    if (!name.isEmpty() && nxLanguage1->GetLanguageIndexByShortID(nxLanguage1->Lang()) != wanted) {
        nxLanguage1->SetLang(name);
    }
    RefreshTitle();
    LabelVersion->SetText(
        uikit::Translate(QStringLiteral("Driver Version: 1.1 Firmware Version:3.2")));
    LabelProductName->SetText(uikit::Translate(QStringLiteral("Q5 Gaming Mouse")));
    static const char* const tabCaptions[kPageCount] = {"MAIN SETTING", "SENSITIVITY",
                                                        "COLOR CONTROL", "HELP/SUPPORT"};
    for (int k = 0; k < kPageCount; ++k) {
        FTabButtons[static_cast<std::size_t>(k)]->setText(
            uikit::Translate(QString::fromLatin1(tabCaptions[k])));
    }
    BSBTNOK->setText(uikit::Translate(QStringLiteral("OK")));
    BSBTNAPPLY->setText(uikit::Translate(QStringLiteral("APPLY")));
    BSBTNCANCEL->setText(uikit::Translate(QStringLiteral("CANCEL")));
    // Emitted last, so receivers translate with the new language already set.
    Q_EMIT LanguageApplied();
}

void TqdGMConfigMain::LoadCursors() {
    // The exchange empties FAwaitCursorFiles before calling it, so that source is used at most
    // once; a later call would read the files from the program folder.
    const uikit::WindowCursorFiles files = FAwaitCursorFiles
                                               ? std::exchange(FAwaitCursorFiles, {})()
                                               : uikit::ReadWindowCursorFiles(ProgramFolder());
    FHandCursor = uikit::ProgramCursor(files.Hand, Qt::PointingHandCursor);
    FArrowCursor = uikit::ProgramCursor(files.Arrow, Qt::ArrowCursor);
    setCursor(FArrowCursor);
    // Only the tabs get the hand here. The controls of the pages receive both cursors in
    // AfterFirstPaint.
    for (uikit::TvgBitmapStateButton* b : FTabButtons) {
        b->setCursor(FHandCursor);
    }
}

int TqdGMConfigMain::StartServing(QString* error) {
    // The server and its handlers are made once; a repeated call only listens again and returns
    // that result.
    if (!FServer) {
        FServer = std::make_unique<platform::WindowMessageServer>(identity(PI_CONFIG_WINDOW_CLASS));
        FServer->setMessageHandler([this](std::uint32_t msg, std::int64_t w, std::int64_t l) {
            return HandleWindowMessage(msg, w, l);
        });
        FServer->setBringToFrontHandler([this] {
            // Raising alone does not restore a minimised window, so it is shown normally first.
            if (isMinimized()) {
                showNormal();
            }
            raise();
            activateWindow();
        });
    }
    return static_cast<int>(FServer->listen(error));
}

std::int64_t TqdGMConfigMain::HandleWindowMessage(std::uint32_t msg, std::int64_t wParam,
                                                  std::int64_t) {
    switch (msg) {
    case TM_CLOSECONFIG:
        TMCloseConfig();
        return 0;
    case TM_PROFILECHANGED:
        // The pages reload the profile, its copies and every page; the window's own reload
        // serves a window without pages.
        if (FPages) {
            // The pages get only the profile number from the message; the second parameter is not
            // used by any case here.
            FPages->TMProfileChanged(wParam);
        } else {
            TMProfileChanged(wParam);
        }
        return 0;
    case TM_APPLYLANGUAGE:
        // Nothing in the message names the language: ApplyLanguage reads the stored position,
        // which therefore has to be set before the message is handled.
        ApplyLanguage();
        return 0;
    default:
        return 0;
    }
}

void TqdGMConfigMain::TMCloseConfig() {
    // The monitor's "Exit": no question, nothing saved. During Apply the server holds the
    // message; should one arrive by another way, it waits for the sequence all the same.
    if (FApplying) {
        // ApplySettings looks at this flag when it ends and then calls this method again.
        FCloseAfterApply = true;
        return;
    }
    close();
    Q_EMIT TerminateRequested();
}

void TqdGMConfigMain::TMProfileChanged(std::int64_t wParam) {
    // A change to a profile other than the current one needs no reload here.
    if (wParam != FDM->FProfileIndex) {
        return;
    }
    // The order matters: stored data is loaded first, then read into the current profile, then
    // shown. When loading fails, the other two steps are skipped.
    if (FDM->LoadCurrentProfileInfoFromRegistry()) {
        FDM->ReadCurrentProfileInfo();
        ShowProfile(FDM->FProfileIndex);
    }
}

void TqdGMConfigMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window returns. It must
    // not run FormShow, which would forget a changed report rate.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TqdGMConfigMain::FormShow() {
    FState.ReportRateChanged = false;
    RefreshTitle();
}

void TqdGMConfigMain::AfterFirstPaint() {
    // The cursors of the page controls and the held desktop writes wait until here, so neither
    // delays the first picture.
    if (FPages) {
        FPagesView->ApplyCursors(FHandCursor, FArrowCursor);
    }
    if (FPageDesktop) {
        FPageDesktop->ReleaseDesktopWrites();
    }
    Q_EMIT FirstPainted();
    if (!FStartupErrorsShown &&
        (!FDM->StartupErrors().empty() || !OtherStartupProblems().isEmpty())) {
        // Once drawn, so the user sees what the message is about.
        FStartupErrorsShown = true;
        ShowStartupErrors();
    }
}

void TqdGMConfigMain::ShowStartupErrors() {
    QString text = uikit::Translate(kStartupErrorsText);
    for (const std::string& e : FDM->StartupErrors()) {
        text += QLatin1Char('\n') + QString::fromStdString(e);
    }
    for (const QString& problem : OtherStartupProblems()) {
        text += QLatin1Char('\n') + problem;
    }
    ShowMessageDialog(this, uikit::Translate(kWarningTitle), text);
}

QStringList TqdGMConfigMain::OtherStartupProblems() const {
    // The data module reports its own problems too: loaded while the window was built, it
    // did so after the window began.
    QStringList problems = StartupProblems().mid(FStartupProblemsBefore);
    // ShowStartupErrors lists the module's errors itself, so each takes one equal entry out of
    // this list. With problems a, b, a and one module error a, the entries b and a remain.
    for (const std::string& e : FDM->StartupErrors()) {
        problems.removeOne(QString::fromStdString(e));
    }
    problems += FPages ? FPages->StartupProfileProblems() : QStringList();
    return problems;
}

void TqdGMConfigMain::closeEvent(QCloseEvent* event) {
    if (FApplying) {
        // Closing in the middle would leave the mouse half-written: close once it is done.
        FCloseAfterApply = true;
        event->ignore();
        return;
    }
    // Stopped so that no tick calls close again or moves the bar once the window has gone.
    Timer2->stop();
    TimerProcess->stop();
    event->accept();
}

void TqdGMConfigMain::paintEvent(QPaintEvent* event) {
    uikit::TnxBorderlessWindow::paintEvent(event);
    QPainter p(this);
    p.setPen(uikit::theme::Border());
    p.drawLine(16, kTopBandHeight, kWidth - 16, kTopBandHeight);
    p.fillRect(QRect(1, kBottomBandTop, kWidth - 2, kBottomBandHeight - 1), uikit::theme::Panel());
    p.drawLine(1, kBottomBandTop, kWidth - 2, kBottomBandTop);
    LogFirstPaint();
    // Later paints skip this, so AfterFirstPaint runs once in the life of the window.
    if (!FPainted) {
        FPainted = true;
        // Runs once this paint has reached the screen.
        QTimer::singleShot(0, this, [this] { AfterFirstPaint(); });
    }
}

void TqdGMConfigMain::CloseMainWindow() {
    // Here a close during Apply is ignored altogether, while closeEvent and TMCloseConfig remember
    // the wish and carry it out afterwards.
    if (FApplying) {
        return;
    }
    // The answer decides only whether the settings are stored; the window closes either way.
    AskSaveChanges();
    close();
}

bool TqdGMConfigMain::AskSaveChanges() {
    if (!FState.SettingsModified) {
        return false;
    }
    const int answer =
        ShowMessageDialog(this, uikit::Translate(kWarningTitle), uikit::Translate(kSaveQuestion));
    // Only the answer 1 saves; every other result of the dialog counts as no.
    if (answer != 1) {
        return false;
    }
    // The edited profile goes back into the full set before that set is saved; in the other order
    // the latest edits would be left out. No Apply runs here.
    FDM->SaveBackToCurrentProfileInfo();
    return FDM->SaveBackAllProfileInfo();
}

void TqdGMConfigMain::MinimizeMainWindow() {
    showMinimized();
}

void TqdGMConfigMain::SetEditingEnabled(bool enabled) {
    // The minimise button is not in this list, so the window can still be minimised while an Apply
    // runs.
    TabControlMain->setEnabled(enabled);
    FBottomBar->setEnabled(enabled);
    BSBTNOK->setEnabled(enabled);
    BSBTNCANCEL->setEnabled(enabled);
    BSBTNCLOSE->setEnabled(enabled);
    BSBTNAPPLY->setEnabled(enabled);
}

bool TqdGMConfigMain::ApplySettings() {
    // Events can reach the window while the sequence runs, so a second request is turned away
    // before it touches any state.
    if (FApplying) {
        return false;
    }
    FApplying = true;
    if (FServer) {
        // Held until the end of this method, so a message from another program cannot change the
        // profile in the middle of the sequence.
        FServer->holdMessages();
    }
    SetEditingEnabled(false);
    // This value stands when the sequence throws, so an exception counts as a failed Apply.
    ApplyResult result = ApplyResult::DeviceFailed;
    try {
        result = FApply->ApplySettings();
    } catch (const std::exception& error) {
        // A value of our own state that does not fit (never from the user): told, not lost.
        StopProgress();
        ShowMessage(uikit::Translate(kWarningTitle), QString::fromStdString(error.what()));
    }
    // Stored before FApplying is cleared, because TimerProcessTimer relies on the result as soon
    // as that flag is off.
    FLastApplyResult = result;
    FApplying = false;
    // A failure clears the status. A success with the bar already gone is reported here; with the
    // bar still running the saving text stays, and TimerProcessTimer reports the success when the
    // bar is full.
    if (result != ApplyResult::Written) {
        FApplyStatus->Clear();
    } else if (ProgressBarTime->isHidden()) {
        FApplyStatus->ShowSaved(); // the bar ran out before the sequence did
    }
    SetEditingEnabled(true);
    // The call above has switched APPLY on along with the rest. It goes off again if
    // DisableApplyButton was called during the sequence and the device event has not come since.
    BSBTNAPPLY->setEnabled(!FApplyWaitsForArrival);
    if (FServer) {
        FServer->releaseMessages();
    }
    Q_EMIT ApplyFinished(result);
    // The flag is reset first, so the request is served once. The zero timer lets this method and
    // its caller return before the window closes.
    if (FCloseAfterApply) {
        FCloseAfterApply = false;
        QTimer::singleShot(0, this, [this] { TMCloseConfig(); });
    }
    return result == ApplyResult::Written;
}

void TqdGMConfigMain::DoApply() {
    ApplySettings();
    // An Apply from this button ends the wait at once. After one started by OK, the button stays
    // off until the device event arrives.
    FApplyWaitsForArrival = false;
    BSBTNAPPLY->setEnabled(true);
}

void TqdGMConfigMain::DoOK() {
    // A failed Apply leaves the window open; after a success Timer2 closes it once the progress
    // bar has gone.
    if (ApplySettings()) {
        Timer2->start();
    }
}

void TqdGMConfigMain::StartProgress(int intervalMs) {
    // intervalMs is the time for each step of 10, so the bar follows the clock and not the work
    // done. The bar's value is not reset here: a full run and StopProgress both leave it at 0.
    TimerProcess->stop();
    TimerProcess->setInterval(intervalMs);
    TimerProcess->start();
    ProgressBarTime->show();
    ProgressBarTime->raise();
    FApplyStatus->ShowSaving();
}

void TqdGMConfigMain::StopProgress() {
    TimerProcess->stop();
    ProgressBarTime->hide();
    ProgressBarTime->setValue(0);
    FApplyStatus->Clear();
}

void TqdGMConfigMain::TimerProcessTimer() {
    // The bar waits near its end. With an interval of 100 ms it reaches 90 after 900 ms, goes to
    // 91 at 1000 ms, and the slower tick one second later fills it, 2000 ms in all. The test for
    // exactly 90 works because the value starts at 0 and climbs in tens.
    if (ProgressBarTime->value() == 90) {
        TimerProcess->stop();
        TimerProcess->setInterval(1000);
        TimerProcess->start();
        ProgressBarTime->setValue(91);
        return;
    }
    // The step from 91 would give 101, so it is capped at the bar's maximum.
    ProgressBarTime->setValue(std::min(100, ProgressBarTime->value() + 10));
    if (ProgressBarTime->value() >= 100) {
        TimerProcess->stop();
        ProgressBarTime->hide();
        ProgressBarTime->setValue(0);
        // While the sequence still runs, its end tells how it went.
        if (!FApplying) {
            if (FLastApplyResult == ApplyResult::Written) {
                FApplyStatus->ShowSaved();
            } else {
                FApplyStatus->Clear();
            }
        }
    }
}

void TqdGMConfigMain::Timer2Timer() {
    // A hidden bar means its run is over or was stopped; until then the timer simply asks again.
    if (ProgressBarTime->isHidden()) {
        Timer2->stop();
        close();
    }
}

void TqdGMConfigMain::nxSTDCommand1DeviceArrialEvent() {
    FApplyWaitsForArrival = false;
    // During Apply the button stays off; the end of the sequence sets it.
    if (!FApplying) {
        BSBTNAPPLY->setEnabled(true);
    }
}

void TqdGMConfigMain::ShowMessage(const QString& title, const QString& text) {
    ShowMessageDialog(this, title, text);
}

std::uint32_t TqdGMConfigMain::SendSettingsApplied(std::int64_t wparam, std::int64_t lparam) {
    return platform::sendWindowMessage(identity(PI_MONITOR_WINDOW_CLASS), TM_SETTINGSAPPLIED,
                                       wparam, lparam);
}

void TqdGMConfigMain::DisableApplyButton() {
    // The flag is needed beside the disabled button: at the end of an Apply SetEditingEnabled
    // switches APPLY on, and ApplySettings uses the flag to switch it off again.
    FApplyWaitsForArrival = true;
    BSBTNAPPLY->setEnabled(false);
}

void TqdGMConfigMain::ApplyPointerSettings(const TSystemMouseSettings& settings) {
    // Called for its effect: it makes sure FPointer is set, on this thread, before it is copied
    // below.
    Pointer();
    // The thread's function holds this shared pointer, so the pointer settings stay alive even if
    // the window is destroyed first.
    std::shared_ptr<platform::PointerSettings> target = FPointer;
    TnxThread::ThreadCallFunction(
        [target](void* buffer, std::uint32_t size) {
            // The settings arrive as raw bytes, so the size is checked before they are copied into
            // a local. TSystemMouseSettings has to stay trivially copyable for this to work.
            if (size != sizeof(TSystemMouseSettings)) {
                return;
            }
            TSystemMouseSettings copy;
            std::memcpy(&copy, buffer, sizeof copy);
            ApplySystemMouseSettings(copy, *target);
        },
        &settings, sizeof settings);
}

} // namespace tzgm::config
