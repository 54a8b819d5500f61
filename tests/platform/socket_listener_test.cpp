// A listening socket: made for the user alone, it names who connects, removes on close only a
// socket file that is still its own, and, out of descriptors, pauses instead of spinning on a
// connection it cannot take yet, then takes it once descriptors are free. (Taking over a socket
// left by a dead program and never one that answers: window_messages_test.cpp.)
#include "platform/runtime/socket_listener.h"
#include "support/unix_socket.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using tzgm::platform::SocketListener;
using tzgm::test::waitUntil;

namespace {

class SocketListenerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    ~SocketListenerTest() override {
        for (const int fd : fds) {
            ::close(fd);
        }
    }

    // Takes every waiting connection on each notice, as the programs do.
    void acceptAll(SocketListener& listener) {
        QObject::connect(&listener, &SocketListener::incoming, [this, &listener] {
            ++notices;
            SocketListener::Peer peer;
            for (int fd = listener.accept(&peer); fd >= 0; fd = listener.accept(&peer)) {
                fds.push_back(fd);
                peers.push_back(peer);
            }
        });
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("socket"));
    std::vector<int> fds;
    std::vector<SocketListener::Peer> peers;
    int notices = 0;
};

TEST_F(SocketListenerTest, IsTheUsersAloneAndNamesWhoConnects) {
    SocketListener listener;
    acceptAll(listener);
    ASSERT_EQ(listener.listen(path), SocketListener::ListenResult::Listening);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const int client = tzgm::test::connectUnixSocket(path);
    ASSERT_GE(client, 0);
    fds.push_back(client);
    ASSERT_TRUE(waitUntil([&] { return !peers.empty(); }));
    EXPECT_EQ(peers.front().process, ::getpid());
    EXPECT_EQ(peers.front().user, ::getuid());
}

TEST_F(SocketListenerTest, CloseRemovesOnlyASocketFileThatIsStillItsOwn) {
    SocketListener first;
    ASSERT_EQ(first.listen(path), SocketListener::ListenResult::Listening);
    // Someone removed the file, and another listener took the path.
    ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
    SocketListener second;
    ASSERT_EQ(second.listen(path), SocketListener::ListenResult::Listening);

    first.close();
    EXPECT_TRUE(QFile::exists(path)) << "the other listener's socket was removed";
    const int client = tzgm::test::connectUnixSocket(path);
    EXPECT_GE(client, 0);
    fds.push_back(client);
    second.close();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SocketListenerTest, OutOfDescriptorsItPausesAndTakesTheConnectionLater) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Their checks open descriptors of their own and report failures of those as faults.
    GTEST_SKIP() << "the sanitizers need descriptors while none are left";
#endif
    SocketListener listener;
    acceptAll(listener);
    ASSERT_EQ(listener.listen(path), SocketListener::ListenResult::Listening);
    const int client = tzgm::test::connectUnixSocket(path);
    ASSERT_GE(client, 0);
    fds.push_back(client);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // The lowest free number becomes the limit: no descriptor can be made until it is lifted.
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    tzgm::test::runEventLoopFor(500ms);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_TRUE(peers.empty());
    // A socket that stays readable would be noticed on every turn of the loop: thousands.
    EXPECT_LE(notices, 20) << "accepting spun while no descriptor was free";
    EXPECT_TRUE(waitUntil([&] { return peers.size() == 1; }, 5s))
        << "the connection was never taken once descriptors were free";
}

} // namespace
