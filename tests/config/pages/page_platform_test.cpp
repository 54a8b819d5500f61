// The pages' services on this platform: the double-click track through GNOME's settings (its
// memory store), a message posted to the window itself, the light and mode commands through
// the driver component.
#include "config/pages/page_platform.h"
#include "config/pages/pages_fixture.h"
#include "core/driver/nx_std_command.h"
#include "core/records/program_messages.h"
#include "platform/pointer/pointer_settings.h"
#include "support/fake_device.h"
#include "support/prerequisites.h"
#include "support/wait_until.h"

#include <QTemporaryDir>

namespace tzgm::test {
namespace {

// Before anything in this program touches GSettings: the desktop's own settings must never
// change under a test.
const bool memoryStore = [] {
    // GLib chooses its settings backend once, at first use, so setting the variable inside a test
    // could come too late.
    qputenv("GSETTINGS_BACKEND", "memory");
    return true;
}();

TEST(PlatformPageDesktop, TheDoubleClickTrackAt300GivesGnome800) {
    ASSERT_TRUE(memoryStore);
    QString why;
    // May come back null, with the reason in why. The macro has to leave the test then, because
    // gnome is dereferenced below.
    auto gnome = platform::createGnomePointerSettings(&why);
    if (!gnome) {
        TZGM_PREREQUISITE_MISSING(why.toStdString());
    }
    // Created before the data module, so that TDM finds the temporary registry from its first
    // access.
    TemporaryRegistry registry;
    auto dm = std::make_unique<TDM>();
    TConfigState state;
    ScriptedDialogs dialogs;
    RecordingDevice device;
    PlatformPageDesktop desktop(*gnome, {});
    FakeLanguage language;
    ConfigPages pages(*dm, state, dialogs, device, desktop, language);
    pages.InitializePages();
    // 300 is a track position, not a time: the desktop receives 800.
    pages.PointerTrackChanged(PointerTrack::DoubleClick, 300);
    EXPECT_EQ(gnome->read(platform::PointerSetting::DoubleClickTime).value, 800);
    // A stored time of 0 reaches the desktop as the track's shortest.
    dm->FCurrentMouseSettingInfo.DoubleClickSpeed = 0;
    dm->SaveBackToCurrentProfileInfo();
    // The refresh alone passes the time on to the desktop; no track is moved here.
    pages.RefreshPages();
    EXPECT_EQ(gnome->read(platform::PointerSetting::DoubleClickTime).value, 200);
}

TEST(PlatformPageDesktop, ADesktopThatDoesNotTakeTheTimeIsToldOnceNotAtEveryRefresh) {
    auto keeping = platform::createKeepingPointerSettings();
    QStringList notices;
    PlatformPageDesktop desktop(*keeping, {}, [&](const QString& why) { notices << why; });
    // Three calls, one a repeat and one with a new time, give a single notice, yet the last value,
    // 300, is still kept.
    desktop.SetDoubleClickTime(550);
    desktop.SetDoubleClickTime(550);
    desktop.SetDoubleClickTime(300);
    EXPECT_EQ(notices, QStringList{platform::pointerNotSupportedMessage()});
    EXPECT_EQ(keeping->read(platform::PointerSetting::DoubleClickTime).value, 300);
}

TEST(PlatformPageDesktop, AMessageToItselfArrivesFromTheEventQueue) {
    auto keeping = platform::createKeepingPointerSettings();
    std::vector<PostedMessage> received;
    // The callback holds received by reference, so the vector is declared before the desktop and
    // outlives it.
    PlatformPageDesktop desktop(*keeping, [&](unsigned m, qint64 w, qint64 l) {
        received.push_back({QStringLiteral("self"), m, w, l});
    });
    desktop.PostToSelf(TM_APPLYLANGUAGE, 0, 0);
    // Still empty right after the post: the callback must not run inside the call, only once
    // waitUntil lets events through.
    EXPECT_TRUE(received.empty());
    ASSERT_TRUE(waitUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0], (PostedMessage{QStringLiteral("self"), TM_APPLYLANGUAGE, 0, 0}));
}

TEST(CommandPageDevice, LightAndModeCommandsAreOnePacketEach) {
    QTemporaryDir dir;
    TnxSTDCommand command{dir.filePath(QStringLiteral("config.ini")), nullptr};
    auto log = std::make_shared<FakeDeviceLog>();
    // The log is shared with the fake device, so the test can read its calls and later flip
    // present under a live command.
    useFakeDevice(command, log);
    CommandPageDevice device(command);
    EXPECT_TRUE(device.IsDeviceExist());
    device.SendLEDConfig({0, 184, 255, 2, 1, 9});
    device.SendModeSlot(1);
    ASSERT_EQ(log->calls.size(), 2);
    const QByteArray light = log->calls[0].input;
    ASSERT_EQ(light.size(), 2059);
    // The length 8 is needed because the bytes contain zeros, at which a plain C string would end.
    // After the leading 04 come the first five values in order, 184 as b8 and 255 as ff; the
    // sixth, 9, does not appear in this slice.
    EXPECT_EQ(light.mid(3, 8), QByteArray("\x04\x00\xb8\xff\x02\x01\x00\x00", 8));
    EXPECT_EQ(log->calls[1].input.mid(3, 8), QByteArray("\x08\x01\x00\x00\x00\x00\x00\x00", 8));
    log->present = false;
    EXPECT_FALSE(device.IsDeviceExist());
}

} // namespace
} // namespace tzgm::test
