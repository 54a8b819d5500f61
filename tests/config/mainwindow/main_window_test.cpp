// ctest-labels: threads
// The main window offscreen, its buttons clicked by name, against an in-process fake mouse:
// the frame and its named controls, what Apply locks while it writes the mouse, the held
// TM_CLOSECONFIG, the progress bar and OK, the close question, and a monitor that hangs.
#include "../support/test_monitor_window.h"
#include "config/app/startup_plan.h"
#include "config/dialogs/message_dialog.h"
#include "config/mainwindow/apply_status.h"
#include "config/mainwindow/main_window.h"
#include "config/pages/config_pages.h"
#include "core/device/device_pause.h"
#include "core/driver/nx_std_command.h"
#include "core/records/program_messages.h"
#include "core/store/dm.h"
#include "platform/pointer/pointer_settings.h"
#include "platform/programs/window_handle.h"
#include "support/broken_files.h"
#include "support/fake_device.h"
#include "support/named_control.h"
#include "support/recording_pointer_settings.h"
#include "support/registry_fixture.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"
#include "uikit/language/nx_language.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace tzgm;
using namespace tzgm::config;
using tzgm::test::FakeDeviceLog;
using tzgm::test::ScopedEnvironmentVariable;
using tzgm::test::TemporaryRegistry;
using tzgm::test::TestMonitorWindow;
using tzgm::test::waitUntil;

namespace {

// A data module in pages of its own that can be put out of the process's reach: any read or
// write of it while it is closed stops the process.
class GuardedDataModule {
public:
    // The size is rounded up to whole pages because mprotect works on pages. With 4096-byte pages
    // a module of 10000 bytes gets 10000 / 4096 + 1 = 3 pages, and a size that is an exact
    // multiple gets one page to spare. No other object shares these pages, so closing them cuts
    // off the module alone.
    GuardedDataModule()
        : bytes_((sizeof(TDM) / pageSize() + 1) * pageSize()),
          memory_(
              mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {
        // mmap reports failure with MAP_FAILED, not with null. Throwing here also means the
        // destructor does not run, so nothing tries to unmap that value.
        if (memory_ == MAP_FAILED) {
            throw std::runtime_error("no pages for the data module");
        }
        // The Unloaded constructor leaves the stored settings unread; a test calls Load itself at
        // the moment it wants the data to arrive.
        dm_ = new (memory_) TDM(TDM::Unloaded{});
    }
    ~GuardedDataModule() {
        // The destructor of the module touches its members, so the pages must be reachable again
        // even if a test left them closed. An object made by placement new also needs its
        // destructor called by hand before the memory goes.
        open();
        dm_->~TDM();
        munmap(memory_, bytes_);
    }
    // A copy would unmap the same pages a second time and destroy the same module twice.
    GuardedDataModule(const GuardedDataModule&) = delete;
    GuardedDataModule& operator=(const GuardedDataModule&) = delete;

    TDM& dm() { return *dm_; }
    void close() { mprotect(memory_, bytes_, PROT_NONE); }
    void open() { mprotect(memory_, bytes_, PROT_READ | PROT_WRITE); }

private:
    static std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

    // Declared before memory_, because members are initialized in the order of declaration and the
    // mapping needs the size.
    std::size_t bytes_;
    void* memory_;
    TDM* dm_ = nullptr;
};

// Runs the main window on a fake device, a temporary registry and recorded pointer settings. Tests
// change the members first where the window reads them at creation, then call create. The order of
// the members matters: the registry exists before dm, which reads it when constructed, and the
// window comes last so that it is destroyed before the things it uses.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
        : runtime_("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8()),
          dialogs([this](const QString& title, const QString& text) {
              // Stands in for the user: the text of each dialog is kept as "title / text", and the
              // reply is whatever answer holds at that moment, so a test may change it after the
              // window exists.
              questions << title + QStringLiteral(" / ") + text;
              return answer;
          }) {}

    // A window over data, or over the fixture's module; with awaitStartupData, over the module
    // that wait hands over (data is then not used).
    void create(TDM* data = nullptr, std::function<WindowStartupData()> awaitStartupData = {},
                std::function<uikit::WindowCursorFiles()> awaitCursorFiles = {},
                PageStartupWork* startupWork = nullptr) {
        auto command =
            std::make_unique<TnxSTDCommand>(dir.filePath(QStringLiteral("absent.ini")), nullptr);
        // The command is switched to the fake device before the window owns it, so what the window
        // sends ends in the log that the tests read.
        tzgm::test::useFakeDevice(*command, device);
        TqdGMConfigMain::Components components;
        components.command = std::move(command);
        components.pointer = pointer;
        components.languageFile = languageFile;
        components.programFolder = dir.path();
        components.awaitCursorFiles = std::move(awaitCursorFiles);
        components.startupWork = startupWork;
        // The two constructors differ in when the module is known. Here the window gets no module
        // and must obtain one through the wait; in the other branch it has one from the start.
        if (awaitStartupData) {
            components.awaitStartupData = std::move(awaitStartupData);
            window = std::make_unique<TqdGMConfigMain>(std::move(components));
        } else {
            window = std::make_unique<TqdGMConfigMain>(data ? *data : dm, std::move(components));
        }
        window->show();
    }

    template <typename T = QAbstractButton> T* control(const char* name) {
        return tzgm::test::namedControl<T>(*window, name);
    }
    // The click is delivered directly, so its handler has run to the end on return. That is why
    // tests can check LastApplyResult right after clicking Apply.
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }

    QTemporaryDir dir;
    QTemporaryDir runtimeDir;
    ScopedEnvironmentVariable runtime_;
    TemporaryRegistry registry;
    TDM dm;
    std::shared_ptr<FakeDeviceLog> device = std::make_shared<FakeDeviceLog>();
    std::shared_ptr<tzgm::test::RecordingPointerSettings> pointer =
        std::make_shared<tzgm::test::RecordingPointerSettings>();
    QString languageFile = dir.filePath(QStringLiteral("absent.local"));
    // In the close question 1 saves and 2 does not, so a test that sets no answer declines.
    int answer = 2;
    QStringList questions;
    ScopedMessageDialogAnswer dialogs;
    std::unique_ptr<TqdGMConfigMain> window;
};

TEST_F(MainWindowTest, TheFrameIsBorderlessWithItsNamedControlsAndThePageAreaOnTabZero) {
    create();
    EXPECT_EQ(window->size(), QSize(819, 595));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->objectName(), QStringLiteral("TqdGMConfigMain"));
    for (const char* name : {"BSBTNAPPLY", "BSBTNOK", "BSBTNCANCEL", "BSBTNCLOSE", "BSBTNMIN",
                             "BtnMainConfig", "BtnCPI", "BtnColor", "BtnUpdate"}) {
        control(name);
    }
    EXPECT_TRUE(control<QProgressBar>("ProgressBarTime")->isHidden());
    EXPECT_TRUE(control("BtnMainConfig")->isChecked());
    EXPECT_TRUE(control("BtnUpdate")->isHidden());
    EXPECT_EQ(control<QStackedWidget>("TabControlMain")->currentIndex(), 0);
    EXPECT_EQ(window->Page(0)->objectName(), QStringLiteral("PageMainSetting"));

    // Changing the tab is not an edit. If it set SettingsModified, closing the window after merely
    // looking around would ask whether to save.
    click("BtnColor");
    EXPECT_EQ(control<QStackedWidget>("TabControlMain")->currentIndex(), 2);
    EXPECT_FALSE(control("BtnMainConfig")->isChecked());
    EXPECT_TRUE(control("BtnColor")->isChecked());
    EXPECT_FALSE(window->State().SettingsModified);
}

TEST_F(MainWindowTest, ApplyLocksEveryControlThatEditsSendsOrClosesAndHoldsTheCloseMessage) {
    create();
    // Serving must have begun before the other thread posts, since TM_CLOSECONFIG reaches the
    // window through its message server.
    ASSERT_EQ(window->StartServing(), 0);
    std::atomic<bool> posted{false};
    std::thread monitorExit;
    int pauses = 0;
    QStringList lockedWrong;
    {
        // The handler runs wherever Apply would pause, on the thread that runs Apply, so it sees
        // the window in the middle of the sequence. Wrong states are collected by name and checked
        // once Apply has returned.
        ScopedPauseHandler recorder([&](int) {
            ++pauses;
            for (const char* name : {"BSBTNAPPLY", "BSBTNOK", "BSBTNCANCEL", "BSBTNCLOSE"}) {
                if (control(name)->isEnabled()) {
                    lockedWrong << QString::fromLatin1(name);
                }
            }
            if (window->Page(0)->isEnabled() || window->BottomBar()->isEnabled()) {
                lockedWrong << QStringLiteral("pages");
            }
            // Exactly one pause is the third, so the thread is started once. Assigning to a
            // std::thread that is still joinable would end the process.
            if (pauses == 3) {
                // A device arrival in the middle must not hand APPLY back.
                Q_EMIT window->nxSTDCommand1().OnDeviceArrialEvent(nullptr);
                monitorExit = std::thread([&] {
                    platform::postWindowMessage(QStringLiteral("TqdGMConfigMain"), TM_CLOSECONFIG,
                                                0, 0);
                    posted = true;
                });
            }
            if (pauses > 3) {
                // Give the post time to be queued while the sequence still runs.
                waitUntil([&] { return posted.load(); }, 2s);
            }
        });
        click("BSBTNAPPLY");
        EXPECT_TRUE(window->isVisible()) << "TM_CLOSECONFIG ran in the middle of Apply";
    }
    // A std::thread that is still joinable when destroyed ends the process, so it is joined here,
    // after the pause handler is gone.
    monitorExit.join();
    EXPECT_TRUE(lockedWrong.isEmpty()) << lockedWrong.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(window->LastApplyResult(), ApplyResult::Written);
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }))
        << "the held TM_CLOSECONFIG closes the window once Apply has ended";
    // The close asked for by TM_CLOSECONFIG does not go through the close question.
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(MainWindowTest, ProgressBarRunsToTheEndAndOkThenClosesTheWindow) {
    create();
    // Pauses return at once, which shortens the device sequence; the progress bar keeps its own
    // pace and still has to be waited for.
    ScopedPauseHandler noWait([](int) {});
    auto* bar = control<QProgressBar>("ProgressBarTime");
    QList<int> values;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { values << v; });
    click("BSBTNOK");
    // The click has returned, yet the window is still there: OK closes it only when the bar has
    // run out, not when the writing ends.
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }, 10s));
    // valueChanged is emitted only when the value differs, so the list holds each step once: tens
    // up to 90, then 91 and 100, and the reset to 0 at the end.
    EXPECT_EQ(values, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 91, 100, 0}));
}

// The bottom band tells that Apply is writing while the bar runs and, once the mouse took both
// slots, that it did; an Apply that failed has its dialog and no such note.
TEST_F(MainWindowTest, TheBottomBandSaysApplyIsSavingAndThenThatItSaved) {
    create();
    ScopedPauseHandler noWait([](int) {});
    auto* status = window->findChild<ApplyStatus*>(QStringLiteral("ApplyStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isHidden());
    auto* bar = control<QProgressBar>("ProgressBarTime");
    EXPECT_GE(bar->height(), 6);
    click("BSBTNAPPLY");
    EXPECT_FALSE(bar->isHidden());
    // By now the click has returned, but the band keeps to the Saving stage as long as the bar is
    // shown and changes to Saved when the bar hides.
    EXPECT_EQ(status->CurrentStage(), ApplyStatus::Stage::Saving);
    EXPECT_EQ(status->Text(), QStringLiteral("Saving to mouse memory"));
    EXPECT_TRUE(status->isVisible());
    ASSERT_TRUE(waitUntil([&] { return bar->isHidden(); }));
    EXPECT_EQ(status->CurrentStage(), ApplyStatus::Stage::Saved);
    EXPECT_EQ(status->Text(), QStringLiteral("Saved to mouse memory"));
    EXPECT_TRUE(status->isVisible());
    // The limit is the time the note stays plus two seconds of slack for a slow machine.
    EXPECT_TRUE(waitUntil([&] { return status->isHidden(); },
                          std::chrono::milliseconds(ApplyStatus::kSavedShownMs + 2000)));

    // Pulled out in the middle: the dialog tells, and the band says nothing of success.
    device->calls.clear();
    device->failFrom = 3;
    click("BSBTNAPPLY");
    EXPECT_NE(window->LastApplyResult(), ApplyResult::Written);
    // The successful run showed Saved only after the bar had finished, so the event loop runs on
    // for a while to let a wrong success note appear before the stage is checked.
    test::runEventLoopFor(1500ms);
    EXPECT_EQ(status->CurrentStage(), ApplyStatus::Stage::Idle);
    EXPECT_FALSE(questions.isEmpty());
}

// A desktop that does not take the pointer settings is told once, in the band under the
// Apply buttons, between Applies; it never goes to standard error.
TEST_F(MainWindowTest, ADesktopThatDoesNotTakeThePointerSettingsIsToldInTheWindow) {
    // The answer is set before the window exists, because a new window hands the double-click time
    // to the desktop once it is drawn, and the refusal of that call brings up the note.
    pointer->setAnswer(platform::PointerStatus::NotSupported);
    create();
    auto* status = window->findChild<ApplyStatus*>(QStringLiteral("ApplyStatus"));
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(waitUntil([&] { return status->isVisible(); }));
    EXPECT_EQ(status->CurrentStage(), ApplyStatus::Stage::Idle);
    EXPECT_EQ(status->Text(), QStringLiteral("This desktop ignores pointer settings"));

    ScopedPauseHandler noWait([](int) {});
    click("BSBTNAPPLY");
    ASSERT_TRUE(waitUntil([&] { return status->CurrentStage() == ApplyStatus::Stage::Saved; }));
    // Clear ends the Saved note without waiting for its time to run out; the standing note about
    // the desktop then takes the band again.
    status->Clear();
    EXPECT_TRUE(status->isVisible()) << "the note comes back once Apply has said its word";
    EXPECT_EQ(status->Text(), QStringLiteral("This desktop ignores pointer settings"));
}

TEST_F(MainWindowTest, OkWithoutADeviceWarnsAndKeepsTheWindow) {
    // The device is missing before the window is created, so neither the start nor OK finds a
    // mouse.
    device->present = false;
    create();
    TestMonitorWindow monitor;
    ASSERT_TRUE(monitor.listening());
    ScopedPauseHandler noWait([](int) {});
    click("BSBTNOK");
    // OK normally closes the window some time after the click, so the loop runs on to catch a
    // close that comes late.
    test::runEventLoopFor(700ms);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(device->calls.isEmpty());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("Warning! / Please connect your mouse device before "
                                           "apply new settings!"));
    // The monitor is told even though nothing was written: it gets one TM_SETTINGSAPPLIED with
    // both parameters zero.
    ASSERT_EQ(monitor.messages().size(), 1u);
    EXPECT_EQ(monitor.messages()[0].msg, TM_SETTINGSAPPLIED);
    EXPECT_EQ(monitor.messages()[0].wParam, 0);
    EXPECT_EQ(monitor.messages()[0].lParam, 0);
    // Both buttons have to come back, or the user could not try again after plugging in the mouse.
    EXPECT_TRUE(control("BSBTNOK")->isEnabled());
    EXPECT_TRUE(control("BSBTNAPPLY")->isEnabled());
}

TEST_F(MainWindowTest, AHungMonitorCostsTheSendTimeOutAndApplyGoesOn) {
    // The limit of 300 ms is well below the 1500 ms given to the monitor, so the send ends by its
    // time-out and not by an answer.
    platform::setWindowSendTimeout(300ms);
    create();
    {
        TestMonitorWindow monitor(1500ms);
        ScopedPauseHandler noWait([](int) {});
        click("BSBTNAPPLY");
        EXPECT_EQ(window->LastApplyResult(), ApplyResult::Written);
        EXPECT_TRUE(control("BSBTNAPPLY")->isEnabled());
    }
    // The time-out is set for the whole process, so it is put back for the tests that run after
    // this one.
    platform::setWindowSendTimeout(platform::kDefaultWindowSendTimeout);
}

// Close and Cancel: the question only after an edit; OK saves the five profiles and nothing
// else, Cancel saves nothing; the window closes either way.
struct CloseCase {
    // The answer counts only when the question is asked, that is, when edited is true.
    const char* button;
    bool edited;
    int answer;
};
class CloseQuestionTest : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestionTest, ClosesWithTheQuestionOnlyAfterAnEdit) {
    const CloseCase c = GetParam();
    create();
    answer = c.answer;
    // The settings block is already stored at this point while profile 1 has no value yet. So a
    // changed block or a new profile value after the click must come from closing the window.
    const auto storedSettings = registry.get(kRegistryKeyPath, kSettingsValueName);
    ASSERT_TRUE(storedSettings);
    EXPECT_FALSE(registry.get(kRegistryKeyPath, ProfileValueName(1)).has_value());
    if (c.edited) {
        // One change goes to each kind of data: the report rate belongs to a profile and is saved
        // on answer 1, while the language belongs to the settings block and must stay unsaved.
        dm.FCurrentMouseSettingInfo.ReportRate = 1000;
        dm.FAllProfileSettingInfo.CurrentLanguage = 2;
        // The fields were changed directly and not through the controls, so the mark that an edit
        // has happened is set by hand.
        window->State().SettingsModified = true;
    }
    click(c.button);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(questions.size(), c.edited ? 1 : 0);
    if (c.edited) {
        EXPECT_EQ(questions[0], QStringLiteral("Warning! / The mouse setting has been changed, "
                                               "save the current setting anyway?"));
    }
    const bool saved = c.edited && c.answer == 1;
    EXPECT_EQ(registry.get(kRegistryKeyPath, ProfileValueName(1)).has_value(), saved);
    EXPECT_EQ(registry.get(kRegistryKeyPath, kSettingsValueName)->data, storedSettings->data)
        << "the settings block is not saved by the question";
    // A new module reads the registry when constructed, so finding 1000 in it proves that the
    // value was stored and not just kept in dm.
    if (saved) {
        TDM reloaded;
        EXPECT_EQ(reloaded.FCurrentMouseSettingInfo.ReportRate, 1000);
    }
    EXPECT_TRUE(device->calls.isEmpty());
}

// The unedited case carries answer 1 on purpose: if the question were asked there after all, the
// profiles would be saved and the test would fail.
INSTANTIATE_TEST_SUITE_P(Buttons, CloseQuestionTest,
                         ::testing::Values(CloseCase{"BSBTNCANCEL", false, 1},
                                           CloseCase{"BSBTNCLOSE", true, 2},
                                           CloseCase{"BSBTNCANCEL", true, 2},
                                           CloseCase{"BSBTNCANCEL", true, 1},
                                           CloseCase{"BSBTNCLOSE", true, 1}));

TEST_F(MainWindowTest, TheMonitorsExitClosesAtOnceWithoutAskingOrSaving) {
    create();
    ASSERT_EQ(window->StartServing(), 0);
    // With this mark set, the Close button would ask its question; the message from the monitor
    // must not.
    window->State().SettingsModified = true;
    std::thread exitFromMonitor([] {
        platform::postWindowMessage(QStringLiteral("TqdGMConfigMain"), TM_CLOSECONFIG, 0, 0);
    });
    // The message is handled on this thread's event loop, so the wait comes before the join.
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    exitFromMonitor.join();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_FALSE(registry.get(kRegistryKeyPath, ProfileValueName(1)).has_value());
}

TEST_F(MainWindowTest, StoredValuesThatCouldNotBeReadAreShownOnceTheWindowIsUp) {
    // A text value stands where a profile is expected, so profile 2 cannot be read. The explicit
    // length keeps the terminating zero in the stored bytes.
    registry.put(kRegistryKeyPath, ProfileValueName(2), platform::REG_SZ, QByteArray("x\0", 2));
    // The module has to be constructed after the bad value is stored, because it reads the
    // registry then. The fixture's dm was built earlier and knows nothing of it.
    TDM damaged;
    ASSERT_FALSE(damaged.StartupErrors().empty());
    create(&damaged);
    ASSERT_TRUE(waitUntil([&] { return !questions.isEmpty(); }));
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("Warning! / Some stored settings could not "
                                                       "be read")));
    EXPECT_TRUE(questions[0].contains(QString::fromStdString(damaged.StartupErrors().front())));
    window->hide();
    window->show();
    test::runEventLoopFor(100ms);
    EXPECT_EQ(questions.size(), 1) << "shown once, not at every show";
}

// A stored profile with values no control can show would make the window show one thing and
// Apply send another: the defaults stand in for it, said once with the stored settings'
// problems, and what the window shows is what Apply sends.
TEST_F(MainWindowTest, StoredProfilesTheWindowCannotShowAreReplacedAndSaidOnce) {
    {
        // The writer stores the values without judging them, so numbers no control offers reach
        // the registry. It goes out of scope before the module under test reads them back.
        TDM writer;
        auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
        writer.ReadProfileInfo(*profile, 0);
        profile->MouseSettingInfo.ReportRate = 777;
        profile->MouseSettingInfo.LEDConfig.BRIGHT_LEVEL = 9;
        profile->MouseSettingInfo.LEDConfig.BREATH_SPEED = 200;
        writer.SaveBackToProfileInfo(*profile, 0);
        writer.ReadProfileInfo(*profile, 3);
        profile->MouseSettingInfo.CPIState[0].X = 50;
        writer.SaveBackToProfileInfo(*profile, 3);
        ASSERT_TRUE(writer.SaveBackAllProfileInfo());
    }
    TDM stored;
    create(&stored);
    ASSERT_TRUE(waitUntil([&] { return !questions.isEmpty(); }));
    // Profile index 0 is named #1 and index 3 is named #4. The first profile holds three bad
    // values, but its line names only the report rate, so one problem is told for each profile.
    EXPECT_EQ(questions[0],
              QStringLiteral("Warning! / Some stored settings could not be read and were "
                             "replaced by defaults:\n"
                             "Profile #1: The report rate is 777 Hz; this mouse offers 125, 250, "
                             "333, 500 or 1000 Hz.\n"
                             "Profile #4: DPI stage 1 (X) is 50; this mouse offers 0 to 8."));
    EXPECT_EQ(stored.FCurrentMouseSettingInfo.ReportRate, 500);
    EXPECT_TRUE(control("REPORTRATE500")->isChecked());
    // The module is compared with what the pages show and not with fixed numbers, because the
    // point is that the two agree after the replacement.
    EXPECT_EQ(stored.FCurrentMouseSettingInfo.LEDConfig.BRIGHT_LEVEL,
              window->Pages()->View().BrightnessTag);
    EXPECT_EQ(stored.FCurrentMouseSettingInfo.LEDConfig.BREATH_SPEED,
              window->Pages()->View().BreathingTag);
    window->hide();
    window->show();
    test::runEventLoopFor(100ms);
    EXPECT_EQ(questions.size(), 1) << "said once";
}

TEST_F(MainWindowTest, AStartWritesNoDesktopSettingTheDesktopAlreadyHolds) {
    create();
    EXPECT_TRUE(pointer->calls().empty()) << "the desktop is left alone until the window is drawn";
    ASSERT_TRUE(waitUntil([&] { return !pointer->calls().empty(); }));
    // This is the value a new window hands over, taken from the log so that the second half does
    // not depend on a particular default.
    const int shown = pointer->calls().back().value;
    // The first window is destroyed before its pointer settings are replaced, so that only the
    // second one can write to the new object.
    window.reset();

    pointer = std::make_shared<tzgm::test::RecordingPointerSettings>();
    // The new desktop is given the value beforehand, and clear then empties the log of that write.
    // Any call found later comes from the window.
    pointer->write(platform::PointerSetting::DoubleClickTime, shown);
    pointer->clear();
    create();
    // The first window wrote only after it was drawn, so time is given for a write that comes
    // late; an empty log right after create would prove nothing.
    test::runEventLoopFor(100ms);
    EXPECT_TRUE(pointer->calls().empty());
}

// Showing the window gives it its cursor: the arrow of the program folder's attack.cur is
// there before the window is first shown, the hand of hand.cur on the tabs with it.
TEST_F(MainWindowTest, TheWindowWearsTheProgramsArrowFromItsFirstShowing) {
    const QString built = QStringLiteral(TZGM_BIN_DIR "/image");
    if (!QFile::exists(built + QStringLiteral("/attack.cur"))) {
        GTEST_SKIP() << "the cursor files are not built";
    }
    // create passes dir as the program folder, so the cursor files must lie in its image folder
    // before the window is built.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("image")));
    for (const char* name : {"/attack.cur", "/hand.cur"}) {
        ASSERT_TRUE(QFile::copy(built + QLatin1String(name),
                                dir.filePath(QStringLiteral("image") + QLatin1String(name))));
    }
    create();
    EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
    // The hot spots tell the two cursors apart: (3, 2) for the arrow and (11, 2) for the hand on
    // the tab.
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(3, 2));
    EXPECT_EQ(control("BtnCPI")->cursor().hotSpot(), QPoint(11, 2));
}

TEST_F(MainWindowTest, FilesTheWindowRefusedAreShownWithTheStoredValuesOnceItIsUp) {
    registry.put(kRegistryKeyPath, ProfileValueName(2), platform::REG_SZ, QByteArray("x\0", 2));
    TDM damaged;
    languageFile = dir.filePath(QStringLiteral("nx.local"));
    // Opening a named pipe for reading normally blocks until someone opens it for writing, so a
    // window that simply opened the language file could hang here. That is why create runs inside
    // endsWithoutWaitingOn.
    ASSERT_TRUE(tzgm::test::makeBrokenFile(languageFile, tzgm::test::BrokenFile::Pipe));
    const QString cursor = dir.filePath(QStringLiteral("image/hand.cur"));
    ASSERT_TRUE(tzgm::test::makeBrokenFile(cursor, tzgm::test::BrokenFile::Folder));
    EXPECT_TRUE(tzgm::test::endsWithoutWaitingOn(languageFile, [&] { create(&damaged); }));
    ASSERT_TRUE(waitUntil([&] { return !questions.isEmpty(); }));
    // All three problems, the stored profile, the language file and the cursor, must be in the
    // first dialog and not spread over several.
    for (const QString& named :
         {QString::fromStdString(damaged.StartupErrors().front()),
          '"' + languageFile + "\" is a pipe", '"' + cursor + "\" is a folder"}) {
        EXPECT_TRUE(questions[0].contains(named)) << questions[0].toStdString();
    }
}

TEST_F(MainWindowTest, MovedPointerValuesAreAppliedOnAWorkerOncePerChange) {
    create();
    // The pages' refreshes at creation set the profile's double-click time, handed to the
    // desktop once the window is drawn; Apply's are counted.
    ASSERT_TRUE(waitUntil([&] { return !pointer->calls().empty(); }));
    EXPECT_EQ(pointer->calls().back().setting, platform::PointerSetting::DoubleClickTime);
    pointer->clear();
    ScopedPauseHandler noWait([](int) {});
    window->State().PointerSettingsChanged = true;
    window->State().SystemMouseSettings = {14, 6, 2};
    click("BSBTNAPPLY");
    // The settings are written on a worker thread, so they may arrive after the click has
    // returned.
    ASSERT_TRUE(pointer->waitForCalls(3));
    const auto calls = pointer->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].setting, platform::PointerSetting::AccelerationLevel);
    EXPECT_EQ(calls[0].value, 2);
    EXPECT_EQ(calls[1].setting, platform::PointerSetting::PointerSpeed);
    EXPECT_EQ(calls[1].value, 14);
    EXPECT_EQ(calls[2].setting, platform::PointerSetting::WheelScrollLines);
    EXPECT_EQ(calls[2].value, 6);
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());

    // The first Apply used up the change, so the second has nothing to hand over and the count
    // stays at three.
    click("BSBTNAPPLY");
    test::runEventLoopFor(200ms);
    EXPECT_EQ(pointer->calls().size(), 3u);
}

TEST_F(MainWindowTest, ProfileChangedReloadsTheShownProfileOnly) {
    create();
    ASSERT_EQ(window->StartServing(), 0);
    // Another writer stores profile 0 with another pointer speed.
    auto stored = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    ASSERT_TRUE(dm.ReadProfileInfo(*stored, 0));
    stored->MouseSettingInfo.PointerSpeed = 19;
    {
        // A module of its own writes to the registry, so dm still holds the old speed and can
        // learn of the new one only by reloading.
        TDM writer;
        ASSERT_TRUE(writer.SaveBackToProfileInfo(*stored, 0));
        ASSERT_TRUE(writer.SaveProfileInfoToRegistry(0));
    }
    QList<int> shown;
    QObject::connect(window.get(), &TqdGMConfigMain::ProfileShown, [&](int p) { shown << p; });
    // Sending waits for the window's answer, and the window answers on this thread. So the send
    // runs on a thread of its own while this one keeps its event loop going, and a second thread
    // joins the sender and reports the end. When send returns normally, the message has been
    // handled.
    const auto send = [](std::int64_t profile) {
        std::thread sender([profile] {
            platform::sendWindowMessage(QStringLiteral("TqdGMConfigMain"), TM_PROFILECHANGED,
                                        profile, 0);
        });
        // The window answers from this thread's event loop.
        std::atomic<bool> done{false};
        std::thread waiter([&] {
            sender.join();
            done = true;
        });
        waitUntil([&] { return done.load(); });
        waiter.join();
    };
    // Profile 3 is not the one shown, so this message must leave the module alone. The second
    // message names profile 0 and brings in the stored speed of 19.
    send(3);
    EXPECT_NE(dm.FCurrentMouseSettingInfo.PointerSpeed, 19);
    send(0);
    EXPECT_EQ(dm.FCurrentMouseSettingInfo.PointerSpeed, 19);
    EXPECT_EQ(window->State().SystemMouseSettings.PointerSpeed, 19);
    // The pages reload it, once: the window does not show it a second time.
    ASSERT_NE(window->Pages(), nullptr);
    EXPECT_EQ(window->Pages()->View().PointerSpeedTrack, 19);
    // ProfileShown would tell of a switch to a profile; here the same profile is only read again.
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(MainWindowTest, ApplyLanguageShowsTheFrameInTheStoredLanguage) {
    languageFile = QStringLiteral(TZGM_BIN_DIR "/nx.local");
    if (!QFile::exists(languageFile)) {
        GTEST_SKIP() << "nx.local is not built";
    }
    create();
    EXPECT_EQ(control("BSBTNAPPLY")->text(), QStringLiteral("APPLY"));
    dm.FAllProfileSettingInfo.CurrentLanguage = 1; // "0804"
    // The message is handed straight to the window, so this test needs no message server.
    window->HandleWindowMessage(TM_APPLYLANGUAGE, 0, 0);
    EXPECT_EQ(control("BSBTNAPPLY")->text(), QStringLiteral("应用"));
    EXPECT_EQ(control("BtnMainConfig")->text(), QStringLiteral("主要设置"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("游戏鼠标设置"));
    dm.FAllProfileSettingInfo.CurrentLanguage = 0;
    window->ApplyLanguage();
    EXPECT_EQ(control("BSBTNAPPLY")->text(), QStringLiteral("APPLY"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Gaming Mouse Settings"));
}

// The program builds its window while the settings, the profiles and the language file are
// still being read. At the slowest, they arrive only when the window awaits them: a window
// that read any of them earlier would show the empty module somewhere, or name the module's
// problems twice (they are reported after the window began).
TEST_F(MainWindowTest, AWindowBuiltBeforeItsDataArrivesLooksAsOneBuiltAfter) {
    languageFile = QStringLiteral(TZGM_BIN_DIR "/nx.local");
    if (!QFile::exists(languageFile)) {
        GTEST_SKIP() << "nx.local is not built";
    }
    // Language 1 and profile index 3 are chosen to differ from a fresh module, so a window that
    // read its data too early would look different in the picture.
    dm.FAllProfileSettingInfo.CurrentLanguage = 1; // "0804"
    dm.FAllProfileSettingInfo.CurrentProfileIndex = 3;
    ASSERT_TRUE(dm.SaveBackToAllProfileSettingInfo());
    registry.put(kRegistryKeyPath, ProfileValueName(2), platform::REG_SZ, QByteArray("x\0", 2));
    // The picture is taken after the question has appeared, when the start-up work that reports
    // problems has run. The window is then destroyed, so the two windows of this test do not exist
    // at the same time.
    const auto shot = [&] {
        EXPECT_TRUE(waitUntil([&] { return !questions.isEmpty(); }));
        test::runEventLoopFor(100ms);
        const QImage image = window->grab().toImage();
        window.reset();
        return image;
    };

    TDM loaded;
    create(&loaded);
    const QImage expected = shot();
    const QString loadedQuestion = questions.value(0);

    questions.clear();
    // Nothing is read when this module is constructed. Load runs inside the wait below, the latest
    // moment at which the data can arrive.
    TDM arriving{TDM::Unloaded{}};
    create(nullptr, [&] {
        arriving.Load();
        return WindowStartupData{arriving, uikit::TnxLanguage::ReadProgramLanguages(languageFile)};
    });
    EXPECT_TRUE(shot() == expected);
    ASSERT_EQ(arriving.StartupErrors().size(), 1u);
    // The count must be exactly one: zero would mean that a problem found during the late load was
    // lost, two that it was reported twice.
    EXPECT_EQ(questions.value(0).count(QString::fromStdString(arriving.StartupErrors().front())), 1)
        << questions.value(0).toStdString();
    EXPECT_EQ(questions.value(0), loadedQuestion);
}

// The module is out of reach until the wait that ends its loading hands it over: a window, or
// anything it builds, that read it before would stop the test.
TEST_F(MainWindowTest, TheWindowReadsItsDataModuleOnlyOnceTheWaitHasEndedItsLoading) {
    // Memory slot Mode1 takes profile 4, which the window shows first.
    dm.FAllProfileSettingInfo.ReservedData.IntegerData[kReservedMode1Profile] = 3;
    ASSERT_TRUE(dm.SaveBackToAllProfileSettingInfo());
    GuardedDataModule arriving;
    // Closed before the window is built, so an early read of the module stops the test at the very
    // place where it happens.
    arriving.close();
    int waits = 0;
    create(nullptr, [&] {
        ++waits;
        // The pages must be opened before Load, which writes into the module.
        arriving.open();
        arriving.dm().Load();
        return WindowStartupData{arriving.dm(),
                                 uikit::TnxLanguage::ReadProgramLanguages(languageFile)};
    });
    EXPECT_EQ(waits, 1);
    // The addresses are compared because the window must work on the module handed over and not on
    // a copy of it.
    EXPECT_EQ(&window->DM(), &arriving.dm());
    EXPECT_EQ(window->DM().FProfileIndex, 3);
    EXPECT_EQ(window->Pages()->View().ProfileButton, 3);
    // The window is destroyed here because the module is local to this test, while the fixture
    // would keep the window longer than that.
    window.reset();
}

// The program's start-up plan: the window built while the plan reads its data, its cursors and
// draws the mouse on threads of its own.
TEST_F(MainWindowTest, AWindowBuiltWhileThePlanReadsItsDataOnThreadsShowsIt) {
    const QString builtLanguages = QStringLiteral(TZGM_BIN_DIR "/nx.local");
    if (!QFile::exists(builtLanguages)) {
        GTEST_SKIP() << "nx.local is not built";
    }
    dm.FAllProfileSettingInfo.CurrentLanguage = 1;
    ASSERT_TRUE(dm.SaveBackToAllProfileSettingInfo());
    const QString broken = dir.filePath(QStringLiteral("nx.local"));
    ASSERT_TRUE(tzgm::test::makeBrokenFile(broken, tzgm::test::BrokenFile::Folder));
    // The first round uses a readable language file and expects translated text. The second finds
    // a folder in its place and expects the English text together with a dialog that names the
    // folder.
    for (const QString& file : {builtLanguages, broken}) {
        SCOPED_TRACE(file.toStdString());
        questions.clear();
        StartupPlan plan({file, QStringLiteral(TZGM_BIN_DIR)}, false);
        // The window takes its data module, languages and cursors from the plan through these two
        // callbacks, and the plan itself is passed as the start-up work.
        create(
            nullptr,
            [&plan] {
                TDM& loaded = plan.AwaitDataModule();
                return WindowStartupData{loaded, plan.TakeLanguages()};
            },
            [&plan] { return plan.TakeCursorFiles(); }, &plan);
        const bool translated = file == builtLanguages;
        EXPECT_EQ(control("BSBTNAPPLY")->text(),
                  translated ? QStringLiteral("应用") : QStringLiteral("APPLY"));
        // The cursors of the folder the plan read, not of the window's own (which has none).
        if (QFile::exists(QStringLiteral(TZGM_BIN_DIR "/image/attack.cur"))) {
            EXPECT_EQ(window->cursor().hotSpot(), QPoint(3, 2));
        }
        if (!translated) {
            ASSERT_TRUE(waitUntil([&] { return !questions.isEmpty(); }));
            EXPECT_TRUE(questions[0].contains('"' + broken + "\" is a folder"));
        }
        // The window uses the module owned by the plan, and the plan ends with this round of the
        // loop, so the window has to go first.
        window.reset();
    }
}

TEST_F(MainWindowTest, ASecondWindowOfTheClassIsNeverServed) {
    create();
    ASSERT_EQ(window->StartServing(), 0);
    std::atomic<bool> done{false};
    platform::WindowMessageServer::ListenResult result{};
    // listen waits for the first window's answer, which comes from this thread, so it cannot be
    // called here directly.
    std::thread other([&] {
        platform::WindowMessageServer second(QStringLiteral("TqdGMConfigMain"));
        result = second.listen();
        done = true;
    });
    // The first window answers the second's knock from its own event loop.
    EXPECT_TRUE(waitUntil([&] { return done.load(); }));
    // result is a plain variable; reading it is sound because the join orders the other thread's
    // write before the check.
    other.join();
    EXPECT_EQ(result, platform::WindowMessageServer::ListenResult::AnotherInstance);
}

} // namespace
