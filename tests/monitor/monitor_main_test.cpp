// The monitor's form against an in-process device: start-up, the messages of the configuration
// program sent through the window socket, the driver's events, the tray texts in each language.
#include "core/device/device_packet.h"
#include "core/device/device_pause.h"
#include "core/records/program_messages.h"
#include "core/store/dm.h"
#include "monitor/group_indicator.h"
#include "monitor/monitor_main.h"
#include "monitor/monitor_unit_table.h"
#include "platform/devices/device_notifications.h"
#include "platform/programs/window_handle.h"
#include "platform/programs/window_message_server.h"
#include "support/fake_device.h"
#include "support/fake_input_hook.h"
#include "support/registry_fixture.h"
#include "support/scoped_environment.h"
#include "support/update_checker.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QtEndian>

#include <QThread>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

using namespace tzgm;
using namespace tzgm::monitor;
using tzgm::test::waitUntil;
using tzgm::test::writeUpdateChecker;

namespace {

// A language stream as the language file holds it.
QByteArray LanguageStream(const std::vector<std::pair<QString, QStringList>>& languages) {
    // Each text is a 32-bit little-endian count followed by its UTF-16 units, two bytes each;
    // "0409" takes 4 + 8 = 12 bytes. The stream holds the source texts, the number of languages,
    // then a name and its lines for each language.
    QByteArray out;
    auto putInt = [&](qint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto putText = [&](const QString& text) {
        // The count is in UTF-16 units, not bytes; a byte count would make a reader run past the
        // text.
        putInt(static_cast<qint32>(text.size()));
        for (const QChar c : text) {
            char b[2];
            qToLittleEndian(c.unicode(), b);
            out.append(b, 2);
        }
    };
    putText(QStringLiteral("Config\r\nAbout\r\nExit\r\nGaming Mouse Driver\r\n"));
    putInt(static_cast<qint32>(languages.size()));
    for (const auto& [name, lines] : languages) {
        putText(name);
        putText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    return out;
}

// Runs a real form on a temporary registry, a recorded device and a private socket folder. Tests
// store settings first, call Start, then send messages and read what reached the device. A test
// that starts a second form resets the first one beforehand, since both would serve the same
// window name.
class MonitorForm : public ::testing::Test {
protected:
    void SetUp() override {
        previousHookLoader = platform::setInputHookLoader(hookLoader);
        dm = std::make_unique<TDM>();
        // Notes the length of each pause instead of sleeping, so tests run fast and can check when
        // a pause was made.
        pauses = std::make_unique<ScopedPauseHandler>([this](int ms) { paused.push_back(ms); });
    }
    void TearDown() override {
        // The form goes first because it holds a reference to dm and may still use the hook loader
        // that is put back last.
        form.reset();
        DestroyProfilePlusState();
        platform::setInputHookLoader(previousHookLoader);
    }

    // Writes the stored settings the form reads on its next reload.
    void StoreSettings(int shortCutsType, int enableFeature, int language) {
        // The values go into the store's memory and into the registry. A test that wants to prove
        // a reload must change the memory again afterwards, or the old copy would give the same
        // answer.
        dm->FAllProfileSettingInfo.LayerkeyOptions.ShortCutsType = shortCutsType;
        dm->FAllProfileSettingInfo.LayerkeyOptions.EnableFeature = enableFeature;
        dm->FAllProfileSettingInfo.CurrentLanguage = static_cast<Byte>(language);
        ASSERT_TRUE(dm->SaveBackToAllProfileSettingInfo());
    }

    void Start() {
        TnxSTDCommandTimings timings;
        // Keeps the delayed start-up arrival from firing within a test, where it would add device
        // calls of its own.
        timings.startupArrivalDelay = std::chrono::hours(1);
        timings.destroyPause = std::chrono::milliseconds(0);
        auto command = std::make_unique<TnxSTDCommand>(
            folder.filePath(QStringLiteral("config.ini")),
            std::make_unique<platform::DeviceNotifications>(), timings);
        // Must come before the command is moved into the settings. The log is shared, so it can
        // still be read after the form is gone.
        test::useFakeDevice(*command, device);
        MonitorSettings settings;
        settings.programFolder = folder.path();
        settings.command = std::move(command);
        settings.useTray = false;
        settings.updateTimeout = updateTimeout;
        // Answers on the spot with answerYes, so no dialog opens and the question is kept for
        // checking.
        settings.askUpdate = [this](const QString& text, const QString& caption,
                                    std::function<void(bool)> answer) {
            questions << caption + QStringLiteral(": ") + text;
            answer(answerYes);
        };
        settings.startProgram = [this](const QString& file) {
            started << file;
            return true;
        };
        form = std::make_unique<TqdMonitorMain>(*dm, std::move(settings));
        QString error;
        // A failed ASSERT returns from Start only; the calling test goes on, without FormCreate
        // having run.
        ASSERT_TRUE(form->ServeWindow(&error)) << error.toStdString();
        form->FormCreate();
    }

    // Sends through the window socket from another thread, as the configuration program would;
    // this thread runs the monitor's loop meanwhile.
    std::uint32_t Send(std::uint32_t msg, std::int64_t w, std::int64_t l, bool post = false) {
        // A send waits for an answer that only this thread's event loop can give, so sending from
        // here would block for good. A post does not wait for the handling, which is why tests
        // that post go on to wait for HandledMessages.
        std::atomic<bool> done{false};
        std::uint32_t status = 0;
        std::thread sender([&] {
            const QString monitor = QString::fromLatin1(kMonitorWindowClass);
            status = post ? platform::postWindowMessage(monitor, msg, w, l)
                          : platform::sendWindowMessage(monitor, msg, w, l);
            done = true;
        });
        const bool answered = waitUntil([&] { return done.load(); });
        // Joined even after a timeout, since destroying a joinable thread ends the program. The
        // join also makes status safe to read without a lock.
        sender.join();
        EXPECT_TRUE(answered);
        return status;
    }

    // The groups of the command 7 packets sent since the last call.
    std::vector<int> GroupsSent() {
        std::vector<int> groups;
        for (qsizetype i = seenCalls; i < device->calls.size(); ++i) {
            const auto& call = device->calls[i];
            // A group packet is known by its control code, its 2059 bytes and the 7 in byte 3;
            // byte 4 is the group. Other device calls are passed over.
            if (call.code == IOCTL_COMMAND_DATA && call.input.size() == 2059 &&
                call.input[3] == 7) {
                groups.push_back(call.input[4]);
            }
        }
        // Each call uses up what it reports, so a test can call it once just to drop earlier
        // packets.
        seenCalls = device->calls.size();
        return groups;
    }

    std::optional<std::uint32_t> StoredProfileId() {
        return registry.getDword(kRegistryKeyPath, QStringLiteral("ProfileID"));
    }

    QStringList MenuTexts() {
        QStringList texts;
        for (QAction* action : form->MyPopupMenu().actions()) {
            texts << action->text();
        }
        return texts;
    }

    // Members are built in this order and destroyed in reverse: each folder comes before the
    // variable that names it, and the registry comes before the store that uses it.
    std::shared_ptr<test::FakeInputHookLoader> hookLoader =
        std::make_shared<test::FakeInputHookLoader>();
    std::shared_ptr<platform::InputHookLoader> previousHookLoader;
    test::TemporaryRegistry registry;
    QTemporaryDir runtime;
    test::ScopedEnvironmentVariable runtimeVariable{"XDG_RUNTIME_DIR", runtime.path().toUtf8()};
    test::ScopedEnvironmentVariable locale{"LC_ALL", QByteArray("en_US.UTF-8")};
    QTemporaryDir folder;
    std::shared_ptr<test::FakeDeviceLog> device = std::make_shared<test::FakeDeviceLog>();
    std::unique_ptr<TDM> dm;
    std::unique_ptr<ScopedPauseHandler> pauses;
    std::vector<int> paused;
    std::unique_ptr<TqdMonitorMain> form;
    QStringList started;
    QStringList questions;
    bool answerYes = false;
    std::chrono::milliseconds updateTimeout{20000};
    qsizetype seenCalls = 0;
};

TEST_F(MonitorForm, StartsOnTheStoredProfileAndHandsOverTheTable) {
    // The registry holds a DWORD in little-endian order, so these bytes are 3.
    registry.put(kRegistryKeyPath, QStringLiteral("ProfileID"), platform::REG_DWORD,
                 QByteArray::fromHex("03000000"));
    Start();
    EXPECT_EQ(dm->FProfileIndex, 3);
    EXPECT_EQ(form->FProfileState, 0);
    EXPECT_TRUE(GroupsSent().empty());

    auto expected = std::make_unique<MONITOR_UNIT_GROUP>();
    // The structs are compared byte for byte, so padding and unfilled fields must hold known
    // zeros.
    std::memset(expected.get(), 0, sizeof *expected);
    FillMonitorUnits(*expected);
    EXPECT_EQ(std::memcmp(&form->MonitorUnitGroup(), expected.get(), sizeof *expected), 0);
    // The component sends the copy it holds: the table as built, with its control code.
    EXPECT_EQ(form->nxSTDCommand1().SetMonitorData(), 0u);
    ASSERT_FALSE(device->calls.isEmpty());
    EXPECT_EQ(device->calls.back().code, IOCTL_SET_MONITOR_UNIT);
    EXPECT_EQ(device->calls.back().input,
              QByteArray(reinterpret_cast<const char*>(expected.get()), sizeof *expected));
    EXPECT_EQ(form->nxSTDCommand1().ReadIOCode(), IOCTL_GET_RETURN_DATA);
}

TEST_F(MonitorForm, MissingOrDamagedProfileIdStartsOnProfileZeroAndWritesNothing) {
    struct Stored {
        std::uint32_t type;
        QByteArray data;
    };
    // The values pile up in one registry, so the missing case has to come first.
    const std::optional<Stored> cases[] = {
        std::nullopt,                                                 // missing
        Stored{platform::REG_DWORD, QByteArray::fromHex("09000000")}, // no such profile
        Stored{platform::REG_DWORD, QByteArray::fromHex("ffffffff")}, // -1
        Stored{platform::REG_SZ, QByteArray("3\0", 2)},               // not an Integer
    };
    for (const auto& stored : cases) {
        if (stored) {
            registry.put(kRegistryKeyPath, QStringLiteral("ProfileID"), stored->type, stored->data);
        }
        // Moves the store off profile 0, so that the 0 seen after Start is the work of the start
        // and not a leftover.
        dm->SwitchToProfile(2, 0);
        Start();
        EXPECT_EQ(dm->FProfileIndex, 0);
        const auto after = registry.get(kRegistryKeyPath, QStringLiteral("ProfileID"));
        EXPECT_EQ(after.has_value(), stored.has_value());
        if (stored && after) {
            EXPECT_EQ(after->data, stored->data); // left as it was
        }
        // Frees the window name before the next round starts another form.
        form.reset();
    }
}

TEST_F(MonitorForm, SettingsAppliedSwitchesToEachProfileAndSendsGroupZero) {
    StoreSettings(0, 1, 1);
    Start();
    for (int profile = 0; profile < 5; ++profile) {
        // A group other than 0, so that the reset by the message can be seen.
        form->FProfileState = 2;
        EXPECT_EQ(Send(TM_SETTINGSAPPLIED, 1, profile), 0u);
        EXPECT_EQ(dm->FProfileIndex, profile);
        EXPECT_EQ(StoredProfileId(), std::optional<std::uint32_t>(profile));
        EXPECT_EQ(form->FProfileState, 0);
        EXPECT_EQ(GroupsSent(), std::vector<int>{0});
    }
    // With the feature off, group 0 goes twice.
    StoreSettings(0, 0, 1);
    Send(TM_SETTINGSAPPLIED, 0, 3);
    EXPECT_EQ(GroupsSent(), (std::vector<int>{0, 0}));
}

TEST_F(MonitorForm, SettingsAppliedNamingNoProfileStillReloadsTheSettings) {
    StoreSettings(0, 1, 1);
    Start();
    Send(TM_SETTINGSAPPLIED, 1, 2);
    ASSERT_EQ(dm->FProfileIndex, 2);
    GroupsSent();
    StoreSettings(3, 1, 0); // saved by the configuration program before it sends
    // Memory says 0 while the registry says 3, so finding 3 after the message proves that the
    // settings were read again.
    dm->FAllProfileSettingInfo.LayerkeyOptions.ShortCutsType = 0;
    // 5 is the first number past the profiles 0 to 4. 2^33 has only zeros in its low 32 bits, so
    // cutting it to an int would wrongly choose profile 0.
    for (const std::int64_t bad : {9LL, -1LL, 5LL, 1LL << 33}) {
        Send(TM_SETTINGSAPPLIED, 1, bad);
        EXPECT_EQ(dm->FProfileIndex, 2);
        EXPECT_EQ(StoredProfileId(), std::optional<std::uint32_t>(2));
        EXPECT_EQ(dm->FAllProfileSettingInfo.LayerkeyOptions.ShortCutsType, 3);
        EXPECT_EQ(GroupsSent(), std::vector<int>{0});
    }
}

// type is the stored ShortCutsType and key the WParam of the message; row 0 with key 164 gives
// group 1.
struct SwitchCase {
    int type;
    int key;
    int group; // -1: nothing happens
};

class SwitchGroup : public MonitorForm, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchGroup, KeyOfTheStoredRowSelectsItsGroup) {
    const SwitchCase c = GetParam();
    StoreSettings(c.type, 1, 1);
    Start();
    form->FProfileState = 0;
    Send(TM_SWITCHGROUP, c.key, 0, true);
    // The count rises for ignored keys too, so this wait also ends in the cases where nothing is
    // sent.
    ASSERT_TRUE(waitUntil([&] { return form->HandledMessages() == 1; }));
    if (c.group < 0) {
        EXPECT_TRUE(GroupsSent().empty());
        EXPECT_EQ(form->FProfileState, 0);
        // An ignored key must not even create the indicator.
        EXPECT_EQ(GameProfilePlusStateForm(), nullptr);
        return;
    }
    EXPECT_EQ(GroupsSent(), std::vector<int>{c.group});
    EXPECT_EQ(form->FProfileState, c.group);
    ASSERT_NE(GameProfilePlusStateForm(), nullptr);
    EXPECT_TRUE(GameProfilePlusStateForm()->isVisible());
    EXPECT_EQ(GameProfilePlusStateForm()->StateText(),
              QStringLiteral("Group(No.%1)").arg(c.group + 1));
    EXPECT_EQ(paused, std::vector<int>{20});
}

// Key 49 belongs to row 4, so under row 5 it does nothing; 113 is the second key of row 5 and
// gives group 1.
INSTANTIATE_TEST_SUITE_P(Table, SwitchGroup,
                         ::testing::Values(SwitchCase{0, 164, 1}, SwitchCase{0, 91, 0},
                                           SwitchCase{1, 161, 3}, SwitchCase{2, 114, 2},
                                           SwitchCase{3, 121, 1}, SwitchCase{4, 52, 3},
                                           SwitchCase{5, 113, 1}, SwitchCase{5, 49, -1},
                                           SwitchCase{0, 65, -1},
                                           // a damaged settings block
                                           SwitchCase{6, 113, -1}, SwitchCase{-7, 91, -1}));

TEST_F(MonitorForm, SwitchGroupWithLParamOrWithoutMouseChangesNothing) {
    StoreSettings(0, 1, 1);
    Start();
    // 164 is a valid key in row 0, so only the LParam of 1 can be the reason for sending nothing.
    Send(TM_SWITCHGROUP, 164, 1, true);
    ASSERT_TRUE(waitUntil([&] { return form->HandledMessages() == 1; }));
    EXPECT_TRUE(GroupsSent().empty());
    EXPECT_EQ(paused, std::vector<int>{20}); // the pause comes before the check
    device->present = false;
    Send(TM_SWITCHGROUP, 164, 0, true);
    ASSERT_TRUE(waitUntil([&] { return form->HandledMessages() == 2; }));
    EXPECT_TRUE(GroupsSent().empty());
    // No second pause was noted: without a mouse the switch gives up before it pauses.
    EXPECT_EQ(paused, std::vector<int>{20});
    EXPECT_EQ(form->FProfileState, 0);
}

TEST_F(MonitorForm, MessageArrivingDuringTheSwitchPauseWaitsForTheSwitchToEnd) {
    StoreSettings(0, 1, 1);
    Start();
    // The pause of the first switch pumps events while the second arrives.
    std::thread poster;
    std::atomic<bool> posted{false};
    pauses.reset(); // each handler restores the one before it
    pauses = std::make_unique<ScopedPauseHandler>([&](int) {
        // The second switch pauses as well. Without this check it would assign to a thread that is
        // still joinable, which ends the program.
        if (poster.joinable()) {
            return;
        }
        poster = std::thread([&] {
            platform::postWindowMessage(QString::fromLatin1(kMonitorWindowClass), TM_SWITCHGROUP,
                                        160, 0);
            posted = true;
        });
        EXPECT_TRUE(waitUntil([&] { return posted.load(); }));
        // Gives the loop time to deliver the second message inside the pause; a count of 0 then
        // shows that the first is unfinished and the second was held back.
        test::runEventLoopFor(std::chrono::milliseconds(30));
        EXPECT_EQ(form->HandledMessages(), 0);
    });
    Send(TM_SWITCHGROUP, 164, 0, true);
    ASSERT_TRUE(waitUntil([&] { return form->HandledMessages() == 2; }));
    poster.join();
    // Key 164 is group 1 and key 160 is group 3, so the order shows that neither switch was lost
    // or overtook the other.
    EXPECT_EQ(GroupsSent(), (std::vector<int>{1, 3}));
    EXPECT_EQ(form->FProfileState, 3);
}

TEST_F(MonitorForm, LayerkeyChangedResetsTheGroupTheNextEventResends) {
    StoreSettings(0, 1, 1);
    Start();
    Send(TM_SWITCHGROUP, 162, 0);
    EXPECT_EQ(GroupsSent(), std::vector<int>{2});
    // Resends the current group, here 2, without changing it. WParam 21 does the same, while 23
    // sends nothing.
    Send(TM_PROFILE1, 22, 1);
    EXPECT_EQ(GroupsSent(), std::vector<int>{2});
    Send(TM_LAYERKEYCHANGED, 0, 0);
    EXPECT_EQ(GroupsSent(), std::vector<int>{0});
    EXPECT_EQ(form->FProfileState, 0);
    Send(TM_PROFILE1, 21, 1);
    EXPECT_EQ(GroupsSent(), std::vector<int>{0});
    Send(TM_PROFILE1, 23, 1);
    EXPECT_TRUE(GroupsSent().empty());
}

TEST_F(MonitorForm, DriverEventsOnAReaderThreadResendTheCurrentGroupOnTheMainThread) {
    StoreSettings(0, 1, 1);
    Start();
    Send(TM_SWITCHGROUP, 160, 0);
    EXPECT_EQ(GroupsSent(), std::vector<int>{3});
    // One count byte and room for ten records of 321 bytes: 1 + 10 * 321 = 3211. Each record has
    // its 16-bit id at offset 318, so the three ids lie at bytes 319, 640 and 961.
    QByteArray data(3211, '\0');
    data[0] = 3;
    const int ids[] = {4533, 4553, 4554};
    for (int i = 0; i < 3; ++i) {
        qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(ids[i]),
                                       data.data() + 1 + 321 * i + 318);
    }
    std::thread reader([&] {
        form->nxSTDCommand1DataReceived(data.constData(), 3211);
        // One byte short of a full report, so it must add no messages to those of the call before.
        form->nxSTDCommand1DataReceived(data.constData(), 3210);
    });
    // This thread runs no event loop while it joins, so the handler must queue its work for the
    // main thread; waiting for that thread here would lock both.
    reader.join();
    // One of the three is the switch sent above; the other two come from the report, and each
    // resends group 3.
    ASSERT_TRUE(waitUntil([&] { return form->HandledMessages() == 3; }));
    EXPECT_EQ(GroupsSent(), (std::vector<int>{3, 3}));
}

TEST_F(MonitorForm, ArrivalBurstRefillsTheTableOnce) {
    Start();
    form->nxSTDCommand1DeviceArrialEvent(nullptr);
    form->nxSTDCommand1DeviceArrialEvent(nullptr);
    EXPECT_TRUE(form->TimerDeviceArrival().isActive());
    EXPECT_EQ(form->TimerDeviceArrival().interval(), 1100);
    QSignalSpy fired(&form->TimerDeviceArrival(), &QTimer::timeout);
    ASSERT_TRUE(waitUntil([&] { return fired.count() == 1; }));
    // Longer than one interval of 1100 ms, so a repeating timer or a second one for the second
    // arrival would show up.
    test::runEventLoopFor(std::chrono::milliseconds(1300));
    EXPECT_EQ(fired.count(), 1);
    EXPECT_FALSE(form->TimerDeviceArrival().isActive());
}

// The configuration program's window, served on a thread of its own as it would be in its
// own process, so that the monitor's blocking calls to it get their answers.
struct Received {
    std::uint32_t Msg;
    std::int64_t WParam;
    std::int64_t LParam;
};

// The server is created, used and deleted on thread_, while the test thread reads the results
// through atomics and a mutex. The constructor waits until listening has been tried, so Listening
// can be checked straight away.
class ConfigWindow {
public:
    ConfigWindow() {
        thread_.start();
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                window_ =
                    new platform::WindowMessageServer(QString::fromLatin1(kConfigWindowClass));
                listening_ =
                    window_->listen() == platform::WindowMessageServer::ListenResult::Listening;
                // Runs on the window's thread, hence the lock; the 0 it returns is the answer a
                // sender gets.
                window_->setMessageHandler([this](std::uint32_t m, std::int64_t w, std::int64_t l) {
                    std::lock_guard lock(mutex_);
                    received_.push_back({m, w, l});
                    return std::int64_t{0};
                });
                window_->setBringToFrontHandler([this] { ++fronts_; });
            },
            Qt::BlockingQueuedConnection);
    }
    ~ConfigWindow() {
        // The server must be deleted on its own thread and before quit: once the loop has ended, a
        // blocking call into it would wait for good. The wait that follows matters too, as a
        // QThread must not be destroyed while running.
        QMetaObject::invokeMethod(
            &context_, [this] { delete window_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool Listening() const { return listening_; }
    std::vector<Received> Messages() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    int Fronts() const { return fronts_; }

private:
    // A receiver that lives on the thread, so that invokeMethod runs its calls there and not on
    // the caller's thread.
    struct Context : QObject {
        explicit Context(QThread* thread) { moveToThread(thread); }
    };
    // Declared before context_, whose initializer moves it to this thread.
    QThread thread_;
    Context context_{&thread_};
    platform::WindowMessageServer* window_ = nullptr; // touched on the window's thread only
    std::atomic<bool> listening_{false};
    std::mutex mutex_;
    std::vector<Received> received_;
    std::atomic<int> fronts_{0};
};

TEST_F(MonitorForm, ExitPostsCloseConfigAndAsksToEnd) {
    ConfigWindow config;
    ASSERT_TRUE(config.Listening());
    Start();
    QSignalSpy terminate(form.get(), &TqdMonitorMain::TerminateRequested);
    // The menu order is Config, About, Exit, so 2 is Exit.
    form->MyPopupMenu().actions().at(2)->trigger();
    // The message is posted and lands on another thread, so its arrival has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return config.Messages().size() == 1; }));
    EXPECT_EQ(config.Messages()[0].Msg, TM_CLOSECONFIG);
    EXPECT_EQ(config.Messages()[0].WParam, 0);
    EXPECT_EQ(config.Messages()[0].LParam, 0);
    EXPECT_EQ(terminate.count(), 1);
}

TEST_F(MonitorForm, ExitWithoutConfigurationWindowStillEnds) {
    Start();
    QSignalSpy terminate(form.get(), &TqdMonitorMain::TerminateRequested);
    // No window is there to take the close message, and the request to end must still come before
    // the click returns.
    form->Exit1Click();
    EXPECT_EQ(terminate.count(), 1);
}

TEST_F(MonitorForm, ConfigRaisesARunningConfigurationProgramOrStartsOneBesideUs) {
    Start();
    // Nothing serves the configuration window yet, so the program is started; once ConfigWindow
    // listens, the double click raises that window and starts nothing.
    form->Config1Click();
    EXPECT_EQ(started, QStringList{QStringLiteral("tzGMConfig")});
    ConfigWindow config;
    ASSERT_TRUE(config.Listening());
    form->TrayIcon1().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(waitUntil([&] { return config.Fronts() == 1; }));
    EXPECT_EQ(started.size(), 1);
}

TEST_F(MonitorForm, UpdatesFoundAskInTheStoredLanguageAndYesEndsTheMonitor) {
    const QString marker = folder.filePath(QStringLiteral("updater-ran"));
    // The script stands for both steps: asked to check, it exits with 3, which counts as updates
    // found; run any other way, it creates the marker. It must be in place before Start, which
    // launches the check.
    writeUpdateChecker(folder.path(),
                       "[ \"$1\" = -checkforupdates ] && exit 3; touch '" + marker.toUtf8() + "'");
    answerYes = true;
    StoreSettings(0, 1, 1); // "US"
    Start();
    QSignalSpy terminate(form.get(), &TqdMonitorMain::TerminateRequested);
    // Start-up went on without waiting for the checker.
    EXPECT_TRUE(form->Updates().Running());
    EXPECT_EQ(dm->FProfileIndex, 0);
    ASSERT_TRUE(waitUntil([&] { return terminate.count() == 1; }));
    EXPECT_EQ(questions, QStringList{QStringLiteral(
                             "UPDATE: Find some new files! Do you want to update now?")});
    // The updater is a process of its own and may finish after the request to end.
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(marker); }));
}

TEST_F(MonitorForm, NoAnswerNeededWhenTheCheckerFindsNothingOrHangs) {
    writeUpdateChecker(folder.path(), "exit 0");
    Start();
    ASSERT_TRUE(waitUntil([&] { return !form->Updates().Running(); }));
    form.reset();
    // With exec, sleep takes the place of the shell, so ending the checker's process ends the
    // sleep itself and leaves no child behind.
    writeUpdateChecker(folder.path(), "exec sleep 60");
    // Start copies the value into the settings, so it has to be changed before the call.
    updateTimeout = std::chrono::milliseconds(200);
    Start();
    // Connecting after Start misses nothing, because the timeout can only be reported once the
    // event loop runs.
    QSignalSpy finished(&form->Updates(), &UpdateCheck::Finished);
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
    EXPECT_EQ(finished.first().first().value<UpdateCheck::Outcome>(),
              UpdateCheck::Outcome::TimedOut);
    EXPECT_TRUE(questions.isEmpty());
}

// position is the stored CurrentLanguage, an index into the list of loaded languages, so its
// meaning depends on withFile.
struct LanguageCase {
    bool withFile;
    int position;
    QStringList menu;
    QString hint;
};

class TrayLanguage : public MonitorForm, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(TrayLanguage, MenuAndHintFollowTheStoredPosition) {
    const LanguageCase c = GetParam();
    if (c.withFile) {
        QFile file(folder.filePath(QStringLiteral("nx.local")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each line is source=translation. Texts without a line, such as About here, keep their
        // source wording.
        file.write(
            LanguageStream({{QStringLiteral("0409"), {QStringLiteral("Config=Config")}},
                            {QStringLiteral("0804"),
                             {QStringLiteral("Config=配置"), QStringLiteral("Exit=退出"),
                              QStringLiteral("Gaming Mouse Driver=鼠标驱动")}},
                            {QStringLiteral("0404"),
                             {QStringLiteral("Config=開啟設定"), QStringLiteral("Exit=退出軟體"),
                              QStringLiteral("Gaming Mouse Driver=遊戲滑鼠驅動")}}}));
    }
    StoreSettings(0, 1, c.position);
    Start();
    // The languages of the file come before the two built-in ones, so position 1 is 0804 with the
    // file and US without it.
    const QStringList order =
        c.withFile ? QStringList{"0409", "0804", "0404", "CH", "US"} : QStringList{"CH", "US"};
    QStringList names;
    for (int i = 0; i < static_cast<int>(form->nxLanguage1().Languages().size()); ++i) {
        names << form->nxLanguage1().GetLanguageShortIDByIndex(i);
    }
    EXPECT_EQ(names, order);
    EXPECT_EQ(MenuTexts(), c.menu);
    EXPECT_EQ(form->TrayIcon1().toolTip(), c.hint);
    EXPECT_EQ(form->ApplicationTitle(), c.hint);
    // About is hidden but stays in the menu, which keeps Exit at index 2.
    EXPECT_FALSE(form->MyPopupMenu().actions().at(1)->isVisible());
}

// Without a file, position 2 lies past the two built-in languages and shows the English texts.
INSTANTIATE_TEST_SUITE_P(
    Positions, TrayLanguage,
    ::testing::Values(LanguageCase{false, 0, {"打开配置", "关于软件", "退出软件"}, "游戏鼠标驱动"},
                      LanguageCase{false, 1, {"Config", "About", "Exit"}, "Gaming Mouse Driver"},
                      LanguageCase{false, 2, {"Config", "About", "Exit"}, "Gaming Mouse Driver"},
                      LanguageCase{true, 0, {"Config", "About", "Exit"}, "Gaming Mouse Driver"},
                      LanguageCase{true, 1, {"配置", "About", "退出"}, "鼠标驱动"},
                      LanguageCase{true, 2, {"開啟設定", "About", "退出軟體"}, "遊戲滑鼠驅動"}));

TEST_F(MonitorForm, LanguageChangedReloadsTheStoredLanguage) {
    StoreSettings(0, 1, 1);
    Start();
    EXPECT_EQ(MenuTexts().at(0), QStringLiteral("Config"));
    StoreSettings(0, 1, 0);
    // Memory says 1 while the registry says 0, so the Chinese menu can only come from reading the
    // registry again.
    dm->FAllProfileSettingInfo.CurrentLanguage = 1;
    Send(TM_LANGUAGECHANGED, 0, 0, true);
    ASSERT_TRUE(waitUntil([&] { return form->HandledMessages() == 1; }));
    EXPECT_EQ(MenuTexts().at(0), QStringLiteral("打开配置"));
    EXPECT_TRUE(GroupsSent().empty());
}

} // namespace
