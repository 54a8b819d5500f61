// The suite as a user gets it: `cmake --install` into a folder of its own (DESTDIR), then run
// from there only, through the commands on PATH, from a working folder of the test's own and
// with an environment that names nothing of the build folder. What must be right is what the
// build folder would otherwise hide: the program folder and its files, the links on PATH
// leading into it, the desktop entries, the manual pages and the package's documents, and the
// modes of all of them under an installer's restrictive umask.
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
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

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

// The file type and permission bits of a path; of a link itself, not what it leads to.
mode_t ModeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

// Every folder and file below `root` whose mode is not the one every user can use: folders
// 0755, programs 0755, anything else 0644 (links have no mode of their own), as "path mode".
QStringList ModesClosedToOthers(const QString& root, const QStringList& programs) {
    QStringList faults;
    QDirIterator entries(root,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const mode_t mode = ModeOf(path);
        if (S_ISLNK(mode)) {
            continue;
        }
        const mode_t wanted = S_ISDIR(mode) || programs.contains(path) ? 0755 : 0644;
        if ((mode & 07777) != wanted) {
            faults << QStringLiteral("%1 %2").arg(path.mid(root.size())).arg(mode & 07777, 4, 8);
        }
    }
    return faults;
}

// What `program` prints (its standard output and error), "" when it fails.
QString OutputOf(const QString& program, const QStringList& args) {
    QString output;
    return test::runProgram(program, args, 60000, &output) == 0 ? output : QString();
}

class InstalledSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gRoot = new QTemporaryDir;
        ScopedEnvironmentVariable destdir("DESTDIR", gRoot->path().toLocal8Bit());
        // The strictest umask an administrator may have: nothing it makes may be closed to the
        // users who run the programs.
        const mode_t umask = ::umask(077);
        // Stripped: what the package holds, and a tenth of the bytes to copy.
        gInstalled = gRoot->isValid() &&
                     test::runProgram(QStringLiteral(TZGM_CMAKE_COMMAND),
                                      {QStringLiteral("--install"), QStringLiteral(TZGM_BUILD_DIR),
                                       QStringLiteral("--strip")},
                                      120000, &gInstallOutput) == 0;
        ::umask(umask);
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
    static QString manDir() { return Installed(TZGM_INSTALL_MAN_DIR); }
    static QString docDir() { return Installed(TZGM_INSTALL_DOC_DIR); }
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

TEST_F(InstalledSuite, AnInstallUnderUmask077LeavesEveryFolderAndFileOpenToEveryUser) {
    QStringList programs;
    for (const QString& name : kCommands) {
        programs << programDir() + QLatin1Char('/') + name;
    }
    EXPECT_EQ(ModesClosedToOthers(gRoot->path(), programs).join(QLatin1Char('\n')).toStdString(),
              "");
    // The walk saw the deepest folders.
    EXPECT_TRUE(S_ISDIR(ModeOf(programDir() + QStringLiteral("/image"))));
    EXPECT_TRUE(S_ISDIR(ModeOf(manDir())));
}

// A manual page per command; those of the virtual mouse and the translation editor hold every
// option the program's --help names. Beside them the copyright and changelog Debian asks for.
TEST_F(InstalledSuite, EachCommandHasAManualPageAndTheDocumentsOfThePackageAreThere) {
    const QRegularExpression option(QStringLiteral("--[a-z][a-z-]+"));
    for (const QString& name : kCommands) {
        SCOPED_TRACE(name.toStdString());
        const QString page = OutputOf(test::findTool(QStringLiteral("gzip")),
                                      {"-dc", manDir() + QLatin1Char('/') + name + ".1.gz"});
        const QString roffName = QString(name).replace(QLatin1Char('-'), QStringLiteral("\\-"));
        EXPECT_TRUE(page.startsWith(QStringLiteral(".TH ") + roffName.toUpper() + " 1 "))
            << page.left(200).toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("\n.SH NAME\n") + roffName + " \\- "));
        EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("@[A-Z_]+@"))));
        if (name.startsWith(QStringLiteral("tzgm-"))) {
            const QString help = OutputOf(command(name), {"--help"});
            auto options = option.globalMatch(help);
            ASSERT_TRUE(options.hasNext()) << help.toStdString();
            while (options.hasNext()) {
                const QString word = options.next().captured();
                EXPECT_TRUE(page.contains(QString(word).replace(QLatin1Char('-'), "\\-")))
                    << word.toStdString();
            }
        }
    }
    QFile copyright(docDir() + QStringLiteral("/copyright"));
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    const QByteArray text = copyright.readAll();
    EXPECT_TRUE(text.startsWith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    for (const char* files :
         {"Files: *\n", "Files: resources/skin/*\n", "Files: resources/lang/*\n"}) {
        EXPECT_TRUE(text.contains(files)) << files;
    }
    EXPECT_TRUE(OutputOf(test::findTool(QStringLiteral("gzip")),
                         {"-dc", docDir() + QStringLiteral("/changelog.gz")})
                    .startsWith(QStringLiteral("tzgm (" TZGM_VERSION ") ")));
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
    // The entry lies in /etc and outlives a removed package: the desktop then passes it over.
    EXPECT_EQ(QStandardPaths::findExecutable(
                  EntryValue(autostartEntry(), QStringLiteral("TryExec")), {binDir()})
                  .toStdString(),
              command(QStringLiteral("tzGMConfig")).toStdString());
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
