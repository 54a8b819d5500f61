// The suite as a user gets it: `cmake --install` into a folder of its own (DESTDIR), then run
// from there only, through the commands on PATH, from a working folder of the test's own and
// with an environment that names nothing of the build folder. What must be right is what the
// build folder would otherwise hide: the program folder and its files, the links on PATH
// leading into it, the desktop entries.
#include "core/records/program_messages.h"
#include "core/store/dm.h"
#include "platform/programs/window_handle.h"
#include "support/child_process.h"
#include "support/prerequisites.h"
#include "support/registry_fixture.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <list>
#include <memory>

using namespace std::chrono_literals;
using namespace tzgm;
using tzgm::test::ChildProcess;
using tzgm::test::ScopedEnvironmentVariable;
using tzgm::test::waitUntil;

namespace {

const QStringList kCommands{QStringLiteral("tzGMConfig"), QStringLiteral("tzGMMonitor"),
                            QStringLiteral("tzgm-vmouse"), QStringLiteral("tzgm-langedit")};
const QStringList kFilesBeside{QStringLiteral("config.ini"), QStringLiteral("nx.local"),
                               QStringLiteral("image/hand.cur"),
                               QStringLiteral("image/attack.cur")};

const QString kMonitorClass = QString::fromLatin1(kMonitorWindowClass);
const QString kConfigClass = QString::fromLatin1(kConfigWindowClass);

// One installation per test program, shared by its cases.
QTemporaryDir* gRoot = nullptr;
QString gInstallOutput;
bool gInstalled = false;

// An install folder as the build names it (relative to the prefix, or absolute), inside
// DESTDIR.
QString Installed(const char* folder) {
    const QString path = QString::fromUtf8(folder);
    const QString absolute =
        QDir::isAbsolutePath(path) ? path : QStringLiteral(TZGM_INSTALL_PREFIX "/") + path;
    return gRoot->path() + absolute;
}

// The value of `key` in a desktop entry's main group.
QString EntryValue(const QString& entryPath, const QString& key) {
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size());
        }
    }
    return {};
}

class InstalledSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gRoot = new QTemporaryDir;
        ScopedEnvironmentVariable destdir("DESTDIR", gRoot->path().toLocal8Bit());
        // Stripped: what the package holds, and a tenth of the bytes to copy.
        gInstalled = gRoot->isValid() &&
                     test::runProgram(QStringLiteral(TZGM_CMAKE_COMMAND),
                                      {QStringLiteral("--install"), QStringLiteral(TZGM_BUILD_DIR),
                                       QStringLiteral("--strip")},
                                      120000, &gInstallOutput) == 0;
    }
    static void TearDownTestSuite() {
        delete gRoot;
        gRoot = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(gInstalled) << gInstallOutput.toStdString();
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("run")));
        QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.push_back(std::make_unique<ScopedEnvironmentVariable>(
            "PATH", (binDir() + QStringLiteral(":/usr/bin:/bin")).toLocal8Bit()));
        for (const auto& [name, value] :
             {std::pair{"HOME", home.path()}, std::pair{"XDG_RUNTIME_DIR", runtimeDir()},
              std::pair{"XDG_STATE_HOME", home.filePath(QStringLiteral("state"))},
              std::pair{"XDG_DATA_HOME", home.filePath(QStringLiteral("data"))}}) {
            environment.push_back(
                std::make_unique<ScopedEnvironmentVariable>(name, value.toLocal8Bit()));
        }
        environment.push_back(
            std::make_unique<ScopedEnvironmentVariable>("LD_LIBRARY_PATH", std::nullopt));
        // Nothing else that the programs might follow into the build folder either.
        for (const QString& variable : QProcessEnvironment::systemEnvironment().keys()) {
            if (qEnvironmentVariable(variable.toLocal8Bit().constData())
                    .contains(QStringLiteral(TZGM_BUILD_DIR))) {
                names.push_back(variable.toLocal8Bit());
                environment.push_back(std::make_unique<ScopedEnvironmentVariable>(
                    names.back().constData(), std::nullopt));
            }
        }
        environment.push_back(std::make_unique<ScopedEnvironmentVariable>("QT_QPA_PLATFORM",
                                                                          QByteArray("offscreen")));
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(home.path()));
    }
    void TearDown() override {
        QDir::setCurrent(previousFolder);
        // A monitor the configuration program started is not our child.
        test::terminateProgramsOf(command(QStringLiteral("tzGMMonitor")), runtimeDir());
    }

    static QString binDir() { return Installed(TZGM_INSTALL_BINDIR); }
    static QString programDir() { return Installed(TZGM_INSTALL_PROGRAM_DIR); }
    static QString menuEntry() {
        return Installed(TZGM_INSTALL_DATADIR) + QStringLiteral("/applications/tzGMConfig.desktop");
    }
    static QString autostartEntry() {
        return Installed(TZGM_INSTALL_AUTOSTART_DIR) +
               QStringLiteral("/tzGMConfig-autostart.desktop");
    }
    QString runtimeDir() const { return home.filePath(QStringLiteral("run")); }
    QString command(const QString& name) const { return binDir() + QLatin1Char('/') + name; }

    void storeStartFlag(int flag) {
        TDM dm;
        dm.FAllProfileSettingInfo.ReservedData.IntegerData[kReservedRunAutoShow] = flag;
        ASSERT_TRUE(dm.SaveBackToAllProfileSettingInfo());
    }

    QTemporaryDir home;
    test::TemporaryRegistry registry;
    std::list<QByteArray> names; // the variables below keep pointers to these
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> environment;
    QString previousFolder;
};

TEST_F(InstalledSuite, TheProgramFolderHoldsTheProgramsAndTheirFilesAndPathLeadsIntoIt) {
    const QDir programs(programDir());
    for (const QString& name : kCommands) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo program(programs.filePath(name));
        EXPECT_TRUE(program.isFile() && program.isExecutable());
        // The programs look for their files beside the executable the link resolves to.
        const QFileInfo link(command(name));
        EXPECT_TRUE(link.isSymLink());
        EXPECT_EQ(link.canonicalFilePath(), program.canonicalFilePath());
    }
    EXPECT_EQ(QDir(binDir()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                       QDir::Name),
              QStringList({"tzGMConfig", "tzGMMonitor", "tzgm-langedit", "tzgm-vmouse"}));
    for (const QString& name : kFilesBeside) {
        EXPECT_GT(QFileInfo(programs.filePath(name)).size(), 0) << name.toStdString();
    }
}

TEST_F(InstalledSuite, BothDesktopEntriesPassValidationAndNameWhatIsInstalled) {
    const QString validate = test::findTool(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty()) {
        TZGM_PREREQUISITE_MISSING("desktop-file-validate (desktop-file-utils) is not installed");
    }
    for (const QString& entry : {menuEntry(), autostartEntry()}) {
        SCOPED_TRACE(entry.toStdString());
        ASSERT_TRUE(QFileInfo::exists(entry));
        QString output;
        EXPECT_EQ(test::runProgram(validate, {entry}, 20000, &output), 0) << output.toStdString();
        EXPECT_TRUE(output.trimmed().isEmpty()) << output.toStdString();
        const QString exec = EntryValue(entry, QStringLiteral("Exec"));
        EXPECT_EQ(QStandardPaths::findExecutable(exec.section(QLatin1Char(' '), 0, 0), {binDir()}),
                  command(QStringLiteral("tzGMConfig")));
        const QString icon = EntryValue(entry, QStringLiteral("Icon"));
        EXPECT_TRUE(QFileInfo::exists(Installed(TZGM_INSTALL_DATADIR) +
                                      QStringLiteral("/icons/hicolor/scalable/apps/") + icon +
                                      QStringLiteral(".svg")))
            << icon.toStdString();
    }
    EXPECT_EQ(EntryValue(autostartEntry(), QStringLiteral("Exec")),
              QStringLiteral("tzGMConfig -runauto"));
}

// What the desktop runs at login: with the start option off, the program ends without a
// window and starts no monitor.
TEST_F(InstalledSuite, AtLoginWithTheStartOptionOffTheProgramEndsAtOnce) {
    storeStartFlag(0);
    const QStringList words =
        EntryValue(autostartEntry(), QStringLiteral("Exec")).split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 2);
    ChildProcess program;
    ASSERT_TRUE(program.start(command(words[0]), words.mid(1)));
    EXPECT_EQ(program.waitForExit(20000), 0) << program.output().toStdString();
    EXPECT_FALSE(platform::findWindow(kConfigClass));
    EXPECT_FALSE(platform::findWindow(kMonitorClass));
}

// With the start option on, the window shows and starts the monitor from the program folder:
// the folder the link on PATH resolves to, not the folder of the link.
TEST_F(InstalledSuite, AtLoginWithTheStartOptionOnTheWindowStartsTheMonitorBesideIt) {
    storeStartFlag(1);
    ChildProcess program;
    ASSERT_TRUE(program.start(command(QStringLiteral("tzGMConfig")), {"-runauto"}));
    ASSERT_TRUE(waitUntil([] { return platform::findWindow(kConfigClass); }, 20s))
        << program.output().toStdString();
    EXPECT_TRUE(waitUntil([] { return platform::findWindow(kMonitorClass); }, 20s));
    EXPECT_EQ(platform::postWindowMessage(kConfigClass, TM_CLOSECONFIG, 0, 0), 0u);
    EXPECT_EQ(program.waitForExit(20000), 0) << program.output().toStdString();
}

TEST_F(InstalledSuite, TheMonitorStartsAndAnswersItsWindow) {
    ChildProcess monitor;
    ASSERT_TRUE(monitor.start(command(QStringLiteral("tzGMMonitor")), {}));
    ASSERT_TRUE(waitUntil([] { return platform::findWindow(kMonitorClass); }, 20s))
        << monitor.output().toStdString();
    // Message 0 means nothing to the window: only its answer counts.
    std::int64_t result = -1;
    EXPECT_EQ(platform::sendWindowMessage(kMonitorClass, 0, 0, 0, &result), 0u);
    EXPECT_EQ(result, 0);
    monitor.terminate();
    EXPECT_EQ(monitor.waitForExit(20000), 0) << monitor.output().toStdString();
    EXPECT_FALSE(
        QFileInfo::exists(runtimeDir() + QStringLiteral("/tzgm/windows/") + kMonitorClass));
}

TEST_F(InstalledSuite, TheVirtualMouseShowsItsHelp) {
    QString output;
    EXPECT_EQ(test::runProgram(command(QStringLiteral("tzgm-vmouse")), {"--help"}, 20000, &output),
              0);
    EXPECT_TRUE(output.contains(QStringLiteral("The virtual mouse"))) << output.toStdString();
}

} // namespace
