// Both programs started from a folder whose start-up files are broken (a pipe without a writer,
// a folder, /dev/zero or a file far too large): nx.local, config.ini, the two cursors, a .GPX
// profile the settings point at, and then the registry database. Neither waits on any of them:
// each comes up without the file, serves its window, names the file and the reason on standard
// error, and ends normally.
#include "core/records/program_messages.h"
#include "core/records/wide_text.h"
#include "core/store/dm.h"
#include "platform/programs/window_handle.h"
#include "support/broken_files.h"
#include "support/child_process.h"
#include "support/registry_fixture.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;
using namespace tzgm;
using tzgm::test::BrokenFile;
using tzgm::test::ChildProcess;
using tzgm::test::ScopedEnvironmentVariable;
using tzgm::test::TemporaryRegistry;
using tzgm::test::waitUntil;

namespace {

const QString kConfigClass = QStringLiteral("TqdGMConfigMain");
const QString kMonitorClass = QString::fromLatin1(kMonitorWindowClass);
constexpr int kGenerousMs = 20000;

class StartupFilesE2E : public ::testing::TestWithParam<BrokenFile> {
protected:
    void SetUp() override {
        ASSERT_TRUE(programFolder.isValid());
        // The programs look for their files beside themselves: each is linked into a folder of
        // its own (on the build's file system, so a hard link serves).
        for (const char* name : {"tzGMConfig", "tzGMMonitor"}) {
            const QString built = QStringLiteral(TZGM_BIN_DIR "/") + QLatin1String(name);
            const QString placed = program(name);
            ASSERT_TRUE(::link(QFile::encodeName(built).constData(),
                               QFile::encodeName(placed).constData()) == 0 ||
                        QFile::copy(built, placed))
                << name;
        }
    }

    QString program(const char* name) const { return programFolder.filePath(name); }

    // Starts the monitor, then the configuration program (which then finds the monitor and
    // starts none); both must serve their windows.
    void startBoth() {
        ASSERT_TRUE(monitor.start(program("tzGMMonitor"), {}));
        ASSERT_TRUE(waitUntil([] { return platform::findWindow(kMonitorClass); }, 20s))
            << monitor.output().toStdString();
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(config.start(program("tzGMConfig"), {}));
        ASSERT_TRUE(waitUntil([] { return platform::findWindow(kConfigClass); }, 20s))
            << config.output().toStdString();
        RecordProperty("config_window_ms", static_cast<int>(clock.elapsed()));
    }

    // The configuration program ends the monitor's way, the monitor on SIGTERM; both cleanly.
    void endBoth() {
        EXPECT_EQ(platform::postWindowMessage(kConfigClass, TM_CLOSECONFIG, 0, 0), 0u);
        EXPECT_EQ(config.waitForExit(kGenerousMs), 0) << config.output().toStdString();
        monitor.terminate();
        EXPECT_EQ(monitor.waitForExit(kGenerousMs), 0) << monitor.output().toStdString();
    }

    static void expectSaid(ChildProcess& program, const QString& path, const QString& reason) {
        EXPECT_TRUE(program.waitForOutput('"' + path + '"', kGenerousMs))
            << path.toStdString() << " not named in:\n"
            << program.output().toStdString();
        const QString out = program.output();
        const qsizetype at = out.indexOf('"' + path + '"');
        EXPECT_TRUE(at >= 0 && out.indexOf(reason, at) > at)
            << reason.toStdString() << " not said of " << path.toStdString() << " in:\n"
            << out.toStdString();
    }

    QTemporaryDir programFolder{QStringLiteral(TZGM_BIN_DIR "/../startup-files-XXXXXX")};
    QTemporaryDir runtimeDir;
    ScopedEnvironmentVariable runtime{"XDG_RUNTIME_DIR", runtimeDir.path().toUtf8()};
    ScopedEnvironmentVariable platformName{"QT_QPA_PLATFORM", QByteArray("offscreen")};
    TemporaryRegistry registry;
    ChildProcess monitor;
    ChildProcess config;
};

TEST_P(StartupFilesE2E, BothProgramsStartWithoutTheFileAndSayWhy) {
    const BrokenFile kind = GetParam();
    const QString reason = QString::fromLatin1(tzgm::test::refusalOf(kind));
    const QString profile = programFolder.filePath(QStringLiteral("profile.GPX"));
    {
        TDM dm;
        TGAMESETINFO& game = dm.FAllProfileSettingInfo.Allgameset[1];
        game.StorageKind = 1;
        setWideText(game.FilePath, profile);
        ASSERT_TRUE(dm.SaveBackToAllProfileSettingInfo());
    }
    const QStringList both{QStringLiteral("nx.local"), QStringLiteral("config.ini"),
                           QStringLiteral("profile.GPX")};
    const QStringList configOnly{QStringLiteral("image/hand.cur"),
                                 QStringLiteral("image/attack.cur")};
    for (const QString& file : both + configOnly) {
        ASSERT_TRUE(tzgm::test::makeBrokenFile(programFolder.filePath(file), kind))
            << file.toStdString();
    }
    startBoth();
    for (const QString& file : both) {
        expectSaid(monitor, programFolder.filePath(file), reason);
        expectSaid(config, programFolder.filePath(file), reason);
    }
    for (const QString& file : configOnly) {
        expectSaid(config, programFolder.filePath(file), reason);
    }
    endBoth();
}

TEST_P(StartupFilesE2E, BothProgramsStartWithoutTheRegistryAndNameIt) {
    const BrokenFile kind = GetParam();
    const QString database = registry.databasePath();
    ASSERT_TRUE(tzgm::test::makeBrokenFile(database, kind));
    startBoth();
    // A sparse file of zeros is a file, but no database.
    const QString reason = kind == BrokenFile::Huge
                               ? QStringLiteral("not a database")
                               : QString::fromLatin1(tzgm::test::refusalOf(kind));
    expectSaid(monitor, database, reason);
    expectSaid(config, database, reason);
    endBoth();
}

INSTANTIATE_TEST_SUITE_P(Kinds, StartupFilesE2E, ::testing::ValuesIn(tzgm::test::kBrokenFiles),
                         [](const auto& info) {
                             return std::string(tzgm::test::nameOf(info.param));
                         });

} // namespace
