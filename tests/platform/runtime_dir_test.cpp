// The runtime folders stay private: an existing folder of ours with a loose mode is tightened,
// one of another user or a link in its place is refused, and a socket path too long for the
// system is named where it is built.
#include "platform/devices/device_object.h"
#include "platform/devices/device_protocol.h"
#include "platform/runtime/runtime_dir.h"
#include "support/scoped_environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace tzgm::platform;
using tzgm::test::ScopedEnvironmentVariable;

namespace {

// lstat does not follow a link, so a link shows its own mode and not its target's. The mask drops
// the file type and keeps the permission and special bits: 040700 becomes 0700.
mode_t modeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

// mkpath is subject to the umask, which commonly turns 0777 into 0755, so chmod sets the exact
// mode afterwards.
void makeFolder(const QString& path, mode_t mode) {
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

class RuntimeDirTest : public ::testing::Test {
protected:
    QString tzgmFolder() const { return session.path() + "/tzgm"; }

    // Must stay declared before runtime, whose initialiser reads its path; members are destroyed
    // in reverse, so the folder outlasts the variable that points to it.
    QTemporaryDir session;
    ScopedEnvironmentVariable runtime{"XDG_RUNTIME_DIR", QFile::encodeName(session.path())};
};

TEST_F(RuntimeDirTest, ExistingLooseFoldersOfOursAreMadePrivate) {
    const char* subfolders[] = {"devices", "windows", "mutex", "vmouse"};
    makeFolder(tzgmFolder(), 0777);
    for (const char* name : subfolders) {
        makeFolder(tzgmFolder() + '/' + name, 0777);
    }
    for (const char* name : subfolders) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_EQ(runtimeSubdir(QString::fromLatin1(name), &error), tzgmFolder() + '/' + name)
            << error.toStdString();
        EXPECT_EQ(modeOf(tzgmFolder() + '/' + name), 0700u);
    }
    EXPECT_EQ(modeOf(tzgmFolder()), 0700u);
}

TEST_F(RuntimeDirTest, NewFoldersArePrivateWhateverTheUmask) {
    // With no umask, a folder made with default permissions would be open to everyone. The umask
    // belongs to the whole process, so it is put back before the first assertion that could leave
    // the test.
    const mode_t saved = ::umask(0);
    const QString devices = runtimeSubdir(QStringLiteral("devices"));
    ::umask(saved);
    ASSERT_FALSE(devices.isEmpty());
    EXPECT_EQ(modeOf(tzgmFolder()), 0700u);
    EXPECT_EQ(modeOf(devices), 0700u);
}

TEST_F(RuntimeDirTest, AFolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can hand a folder to another user";
    }
    constexpr uid_t nobody = 65534;
    struct Case {
        const char* what;
        QString folder; // made 0777 and given to another user
        const char* subfolder;
    };
    // In the second case makeFolder also creates the tzgm folder, which stays ours, so the refusal
    // must come from the sub-folder.
    const Case cases[] = {
        {"the tzgm folder", tzgmFolder(), "devices"},
        {"a sub-folder", tzgmFolder() + "/windows", "windows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeFolder(c.folder, 0777);
        ASSERT_EQ(::chown(QFile::encodeName(c.folder).constData(), nobody, nobody), 0);
        QString error;
        EXPECT_TRUE(runtimeSubdir(QString::fromLatin1(c.subfolder), &error).isEmpty());
        EXPECT_EQ(error, c.folder + " belongs to another user");
        EXPECT_EQ(modeOf(c.folder), 0777u) << "another user's folder is left as it is";
        // Without this the second case would meet the first one's foreign tzgm folder and be
        // refused for the wrong reason.
        ASSERT_TRUE(QDir(c.folder).removeRecursively());
    }
}

TEST_F(RuntimeDirTest, ALinkInPlaceOfAFolderIsRefused) {
    QTemporaryDir elsewhere;
    // QTemporaryDir makes its folder 0700, the very mode the runtime code sets, so a looser one is
    // needed to notice a change through the link.
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0755), 0);
    ASSERT_TRUE(QFile::link(elsewhere.path(), tzgmFolder()));
    QString error;
    EXPECT_TRUE(runtimeDir(&error).isEmpty());
    EXPECT_EQ(error, tzgmFolder() + " is not a folder");
    EXPECT_EQ(modeOf(elsewhere.path()), 0755u) << "the link's target is not touched";
}

TEST_F(RuntimeDirTest, ASocketPathTooLongForTheSystemIsNamed) {
    // A long session folder and the longest device name: more than a socket address holds.
    const QString longSession = session.path() + '/' + QString(40, 'r');
    // Linux allows 108 bytes for a socket path. The added 41 characters, 14 for "/tzgm/devices/"
    // and the name's 64 make 119 before the session path is counted; with "short" they make 60,
    // which leaves room for it.
    ASSERT_TRUE(QDir().mkpath(longSession));
    const ScopedEnvironmentVariable longRuntime("XDG_RUNTIME_DIR", QFile::encodeName(longSession));
    const QString name(64, 'n');
    // The name itself is valid, so the refusal below can only be about the length.
    ASSERT_TRUE(isValidDeviceName(name));
    const QString expected = longSession + "/tzgm/devices/" + name;

    QString error;
    EXPECT_TRUE(deviceSocketPath(name, &error).isEmpty());
    EXPECT_TRUE(error.startsWith("the socket path " + expected + " is ")) << error.toStdString();
    EXPECT_TRUE(error.contains("XDG_RUNTIME_DIR")) << error.toStdString();

    std::uint32_t openError = 0;
    // Opening the device meets the same failure, but reports it as a null object and an error
    // code.
    EXPECT_EQ(openDeviceObject(name, &openError), nullptr);
    EXPECT_EQ(openError, kErrorNotReady);

    EXPECT_EQ(deviceSocketPath(QStringLiteral("short"), &error),
              longSession + "/tzgm/devices/short")
        << "a shorter name still fits";
}

} // namespace
