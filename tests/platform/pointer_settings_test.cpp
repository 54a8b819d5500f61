// The pointer settings: the mapping of the Windows values, GNOME's back end for real through
// GSettings' memory store and the installed schemas, the back end that only keeps values,
// and the recording back end that callers' tests use.
#include "platform/pointer/pointer_settings.h"
#include "platform/pointer/pointer_settings_mapping.h"
#include "support/recording_pointer_settings.h"
#include "support/scoped_environment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

#if TZGM_HAVE_GIO
#include <gio/gio.h>
#endif

using namespace tzgm::platform;

namespace {

// Before anything in this program touches GSettings: the desktop's own settings must never
// change under a test.
const bool memoryStore = [] {
    // Runs during static initialisation, so the variable is set before main and before a test
    // builds a GSettings object. The order matters: GIO picks its default back end once per
    // process, and setting the variable after that choice would change nothing.
    qputenv("GSETTINGS_BACKEND", "memory");
    return true;
}();

// Speeds 1, 10 and 20 must land on -1, 0 and 1. There are nine steps below the middle and ten
// above it, so one straight line cannot meet all three points; above the middle, 15 gives (15 -
// 10) / 10 = 0.5. Speeds 0 and 25 show that input outside the range ends at the nearest end.
TEST(PointerSettingsMapping, PointerSpeedMeetsGnomeDefaultAndEnds) {
    struct Case {
        int speed;
        double gnome;
    };
    for (const Case c : {Case{1, -1.0}, Case{10, 0.0}, Case{20, 1.0}, Case{15, 0.5}, Case{0, -1.0},
                         Case{25, 1.0}}) {
        EXPECT_DOUBLE_EQ(gnomeSpeedFromPointerSpeed(c.speed), c.gnome) << c.speed;
    }
    // Every whole speed has to survive the trip there and back, or a dialog would show a different
    // number from the one the user chose.
    for (int speed = kMinPointerSpeed; speed <= kMaxPointerSpeed; ++speed) {
        EXPECT_EQ(pointerSpeedFromGnomeSpeed(gnomeSpeedFromPointerSpeed(speed)), speed);
    }
    // The way back clamps as well. NaN needs a rule of its own because it compares false with both
    // bounds, so a plain clamp would let it through; it becomes the middle speed, 10.
    EXPECT_EQ(pointerSpeedFromGnomeSpeed(-7.0), 1);
    EXPECT_EQ(pointerSpeedFromGnomeSpeed(3.0), 20);
    EXPECT_EQ(pointerSpeedFromGnomeSpeed(std::nan("")), 10);
}

TEST(PointerSettingsMapping, ValuesAreClampedOrRefused) {
    struct Case {
        PointerSetting setting;
        int in;
        PointerStatus status;
        int out;
    };
    const auto S = PointerSetting::PointerSpeed;
    const auto A = PointerSetting::AccelerationLevel;
    const auto W = PointerSetting::WheelScrollLines;
    const auto D = PointerSetting::DoubleClickTime;
    const auto ok = PointerStatus::Applied;
    const auto bad = PointerStatus::InvalidValue;
    // Each setting has its own rule for bad input. A speed is always pulled into 1 to 20, whereas
    // an acceleration level outside 0 to 3 is refused. For the double-click time, 0 stands for the
    // default of 500, values above 5000 are cut to 5000 and negative ones are refused.
    for (const Case c :
         {Case{S, 0, ok, 1}, Case{S, 1, ok, 1}, Case{S, 20, ok, 20}, Case{S, 21, ok, 20},
          Case{S, 65535, ok, 20}, Case{A, 0, ok, 0}, Case{A, 3, ok, 3}, Case{A, 4, bad, 4},
          Case{A, -1, bad, -1}, Case{W, 0, ok, 0}, Case{W, 100, ok, 100}, Case{W, -1, bad, -1},
          Case{D, 300, ok, 300}, Case{D, 0, ok, 500}, Case{D, 5000, ok, 5000},
          Case{D, 5001, ok, 5000}, Case{D, -1, bad, -1}}) {
        const PointerResult r = normalisePointerValue(c.setting, c.in);
        EXPECT_EQ(r.status, c.status) << static_cast<int>(c.setting) << " " << c.in;
        // A refused value comes back unchanged, for example level 4 as 4, so the caller can still
        // name it.
        EXPECT_EQ(r.value, c.out) << static_cast<int>(c.setting) << " " << c.in;
        // The message is empty exactly when the value was applied; a refusal must carry a text.
        EXPECT_EQ(r.message.isEmpty(), c.status == ok);
    }
}

#if TZGM_HAVE_GIO

// What GSettings itself holds, read past our back end.
class GnomeStore {
public:
    // Holds its own reference, dropped in the destructor. g_settings_new aborts the program when
    // the schema is not installed, so this class can only be used where it is.
    GnomeStore() : settings_(g_settings_new("org.gnome.desktop.peripherals.mouse")) {}
    ~GnomeStore() { g_object_unref(settings_); }
    double speed() { return g_settings_get_double(settings_, "speed"); }
    int doubleClick() { return g_settings_get_int(settings_, "double-click"); }
    QString accelProfile() {
        // GSettings hands over a newly allocated string, so it is copied into the QString before
        // being freed here.
        gchar* s = g_settings_get_string(settings_, "accel-profile");
        const QString out = QString::fromUtf8(s);
        g_free(s);
        return out;
    }
    void setAccelProfile(const char* nick) {
        g_settings_set_string(settings_, "accel-profile", nick);
    }
    // Counts the changes the store reports from now on.
    int* countChanges() {
        // The unary plus turns the lambda into a plain function pointer, which G_CALLBACK can
        // cast; that is why it captures nothing and gets the counter through the user data
        // pointer.
        g_signal_connect(settings_, "changed", G_CALLBACK(+[](GSettings*, gchar*, gpointer n) {
                             ++*static_cast<int*>(n);
                         }),
                         &changes_);
        // The pointer leads to the member itself, so the caller sees the count rise after each
        // later dispatch without asking again.
        return &changes_;
    }
    void dispatch() {
        // Change signals can wait in the default main context. FALSE means do not block, so the
        // loop ends as soon as nothing is pending.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }

private:
    GSettings* settings_;
    int changes_ = 0;
};

// Two views of one store: the tests write through settings and check through store, or the other
// way round. The memory store lasts as long as the process, so values from one test are still
// there in the next; a test must write a value before it relies on it.
class GnomePointerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(memoryStore);
        QString why;
        settings = createGnomePointerSettings(&why);
        // A fatal failure in SetUp keeps gtest from running the test body, which would otherwise
        // use a null pointer.
        ASSERT_NE(settings, nullptr) << why.toStdString();
    }
    std::unique_ptr<PointerSettings> settings;
    GnomeStore store;
};

TEST_F(GnomePointerSettingsTest, IsWhatTheFactoryChoosesWhereTheSchemaIsInstalled) {
    EXPECT_EQ(settings->backendName(), QStringLiteral("gnome"));
    EXPECT_EQ(createPointerSettings()->backendName(), QStringLiteral("gnome"));
}

TEST_F(GnomePointerSettingsTest, PointerSpeedRoundTripsThroughGSettings) {
    for (const int speed : {1, 7, 10, 15, 20}) {
        const PointerResult r = settings->setPointerSpeed(speed);
        EXPECT_TRUE(r.applied()) << r.message.toStdString();
        EXPECT_DOUBLE_EQ(store.speed(), gnomeSpeedFromPointerSpeed(speed));
        EXPECT_EQ(settings->read(PointerSetting::PointerSpeed).value, speed);
    }
    // Clamping counts as success: 99 is reported as applied, and the result carries the value
    // really in use, 20.
    const PointerResult clamped = settings->setPointerSpeed(99);
    EXPECT_TRUE(clamped.applied());
    EXPECT_EQ(clamped.value, 20);
    EXPECT_DOUBLE_EQ(store.speed(), 1.0);
}

TEST_F(GnomePointerSettingsTest, DoubleClickTimeGoesInAsItIsOrClamped) {
    EXPECT_TRUE(settings->setDoubleClickTime(300).applied());
    EXPECT_EQ(store.doubleClick(), 300);
    EXPECT_EQ(settings->read(PointerSetting::DoubleClickTime).value, 300);

    const PointerResult high = settings->setDoubleClickTime(9000);
    EXPECT_TRUE(high.applied());
    EXPECT_EQ(high.value, 5000);
    EXPECT_EQ(store.doubleClick(), 5000);

    EXPECT_EQ(settings->setDoubleClickTime(0).value, 500);
    EXPECT_EQ(store.doubleClick(), 500);

    // The refusal must not touch the store, which still holds the 500 from the step before.
    EXPECT_EQ(settings->setDoubleClickTime(-20).status, PointerStatus::InvalidValue);
    EXPECT_EQ(store.doubleClick(), 500);
}

TEST_F(GnomePointerSettingsTest, AccelerationLevelsBecomeFlatOrAdaptive) {
    EXPECT_TRUE(settings->setAccelerationLevel(0).applied());
    EXPECT_EQ(store.accelProfile(), QStringLiteral("flat"));
    EXPECT_EQ(settings->read(PointerSetting::AccelerationLevel).value, 0);

    // Levels 1 to 3 all become the same profile, so the profile alone cannot give the level back.
    // The back end has to remember which one was set.
    for (const int level : {1, 2, 3}) {
        EXPECT_TRUE(settings->setAccelerationLevel(level).applied());
        EXPECT_EQ(store.accelProfile(), QStringLiteral("adaptive"));
        EXPECT_EQ(settings->read(PointerSetting::AccelerationLevel).value, level);
    }
    // A level with no row leaves the desktop's acceleration as it is.
    const PointerResult none = settings->setAccelerationLevel(4);
    EXPECT_EQ(none.status, PointerStatus::InvalidValue);
    EXPECT_EQ(store.accelProfile(), QStringLiteral("adaptive"));
    // The remembered level survives the refusal too, not only the profile.
    EXPECT_EQ(settings->read(PointerSetting::AccelerationLevel).value, 3);

    // Set by the desktop itself: an accelerating profile reads as the lowest level.
    store.setAccelProfile("default");
    // A new back end is needed here: it has no level remembered, while the fixture's own last took
    // level 3.
    EXPECT_EQ(createGnomePointerSettings()->read(PointerSetting::AccelerationLevel).value, 1);
    // The store wins over the memory: although level 3 was set through this object, a flat profile
    // reads as 0.
    store.setAccelProfile("flat");
    EXPECT_EQ(settings->read(PointerSetting::AccelerationLevel).value, 0);
}

TEST_F(GnomePointerSettingsTest, WheelScrollLinesAreKeptButNotSupported) {
    const PointerResult r = settings->setWheelScrollLines(5);
    EXPECT_EQ(r.status, PointerStatus::NotSupported);
    EXPECT_EQ(r.message, QStringLiteral("not supported on this desktop"));
    const PointerResult back = settings->read(PointerSetting::WheelScrollLines);
    // Reading repeats the status, so a caller can tell a value that is merely kept from one the
    // desktop follows.
    EXPECT_EQ(back.status, PointerStatus::NotSupported);
    EXPECT_EQ(back.value, 5);
}

TEST_F(GnomePointerSettingsTest, AValueTheDesktopHoldsIsNotWrittenAgain) {
    ASSERT_TRUE(settings->setDoubleClickTime(420).applied());
    ASSERT_TRUE(settings->setPointerSpeed(12).applied());
    store.dispatch();
    // Counting starts only after the first dispatch, so that signals still pending from the two
    // writes above are not counted.
    const int* changes = store.countChanges();
    EXPECT_TRUE(settings->setDoubleClickTime(420).applied());
    EXPECT_TRUE(settings->setPointerSpeed(12).applied());
    store.dispatch();
    EXPECT_EQ(*changes, 0);
    // The counterpart: a different value gives exactly one change, which shows that the zero above
    // was not due to a deaf counter.
    EXPECT_TRUE(settings->setDoubleClickTime(430).applied());
    store.dispatch();
    EXPECT_EQ(*changes, 1);
    EXPECT_EQ(store.doubleClick(), 430);
}

TEST(PointerSettingsChoice, WithoutASessionBusTheValuesAreKeptAndNothingIsStarted) {
    // The desktop's store is asked for, but no session bus can be reached: no bus is started
    // (GIO would run dbus-launch at every write) and the caller learns why.
    QTemporaryDir runtime;
    using tzgm::test::ScopedEnvironmentVariable;
    ScopedEnvironmentVariable backend("GSETTINGS_BACKEND", QByteArray("dconf"));
    ScopedEnvironmentVariable bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    // With no address set, GDBus also looks for a socket named bus in this folder. An empty
    // temporary folder rules that out on a machine with a running session.
    ScopedEnvironmentVariable dir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    QString why;
    const auto settings = createPointerSettings(&why);
    EXPECT_EQ(settings->backendName(), QStringLiteral("none"));
    EXPECT_TRUE(why.contains(QStringLiteral("session bus"))) << why.toStdString();
}

TEST_F(GnomePointerSettingsTest, WorksFromAWorkerThread) {
    // As Apply applies the pointer values: on a short-lived thread of its own.
    std::thread worker([this] {
        settings->setAccelerationLevel(0);
        settings->setPointerSpeed(19);
    });
    // Joining first orders the worker's writes before the reads below.
    worker.join();
    EXPECT_EQ(store.accelProfile(), QStringLiteral("flat"));
    EXPECT_EQ(settings->read(PointerSetting::PointerSpeed).value, 19);
}

#endif

TEST(KeepingPointerSettings, KeepsEveryValueAndSaysTheDesktopDoesNotTakeIt) {
    const auto settings = createKeepingPointerSettings();
    EXPECT_EQ(settings->backendName(), QStringLiteral("none"));
    // Before the first write the defaults are answered: speed 10, three lines and 500 ms.
    EXPECT_EQ(settings->read(PointerSetting::PointerSpeed).value, 10);
    EXPECT_EQ(settings->read(PointerSetting::WheelScrollLines).value, 3);
    EXPECT_EQ(settings->read(PointerSetting::DoubleClickTime).value, 500);

    struct Case {
        PointerSetting setting;
        int in;
        int kept;
    };
    // Values are normalised even though no desktop takes them: speed 25 is kept as 20.
    for (const Case c :
         {Case{PointerSetting::PointerSpeed, 25, 20}, Case{PointerSetting::AccelerationLevel, 2, 2},
          Case{PointerSetting::WheelScrollLines, 7, 7},
          Case{PointerSetting::DoubleClickTime, 300, 300}}) {
        const PointerResult r = settings->write(c.setting, c.in);
        EXPECT_EQ(r.status, PointerStatus::NotSupported);
        EXPECT_EQ(r.message, QStringLiteral("not supported on this desktop"));
        EXPECT_EQ(r.value, c.kept);
        EXPECT_EQ(settings->read(c.setting).value, c.kept);
    }
    EXPECT_EQ(settings->setAccelerationLevel(9).status, PointerStatus::InvalidValue);
    // Level 9 is refused as invalid rather than unsupported, and the 2 written in the loop stays.
    EXPECT_EQ(settings->read(PointerSetting::AccelerationLevel).value, 2);
}

TEST(RecordingPointerSettings, RecordsCallsWithTheirThread) {
    tzgm::test::RecordingPointerSettings settings;
    std::thread worker([&] {
        settings.setAccelerationLevel(2);
        settings.setPointerSpeed(30);
    });
    ASSERT_TRUE(settings.waitForCalls(2));
    worker.join();
    const auto calls = settings.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].setting, PointerSetting::AccelerationLevel);
    // The call is recorded with the value as passed, 30, while reading the setting below gives the
    // clamped 20.
    EXPECT_EQ(calls[1].value, 30);
    EXPECT_NE(calls[1].thread, std::this_thread::get_id());
    EXPECT_EQ(settings.read(PointerSetting::PointerSpeed).value, 20);

    settings.setAnswer(PointerStatus::NotSupported);
    EXPECT_EQ(settings.setDoubleClickTime(300).message,
              QStringLiteral("not supported on this desktop"));
}

} // namespace
