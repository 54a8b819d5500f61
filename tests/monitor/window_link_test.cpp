// The monitor's window socket: sent messages return the handler's result, messages are
// handled one at a time even when a handler pumps events, a live window keeps its socket and a
// stale one is replaced.
#include "monitor/window_link.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace tzgm::monitor;
using tzgm::test::waitUntil;

namespace {

// Senders and windows find each other by this name alone: WindowSocketPath turns it into the
// socket's path.
const QString kClass = QStringLiteral("TqdWindowLinkTest");

// Each test gets a fresh runtime folder, so no socket carries over from another test. The folder
// must be declared before the variable, because members are initialised in that order and the
// variable takes its value from the folder's path.
class WindowLink : public ::testing::Test {
protected:
    // Runs call on a thread of its own while this thread keeps the window's loop going.
    template <typename Call> void OffThread(Call call) {
        // A sender that waits for its answer on the window's own thread would hold up the loop
        // that has to produce it. That is why the call gets its own thread and this one keeps
        // pumping until the flag is set.
        std::atomic<bool> done{false};
        std::thread thread([&] {
            call();
            done = true;
        });
        const bool finished = waitUntil([&] { return done.load(); });
        // The join comes before the assertion because a failed assertion returns at once, and
        // destroying a thread that is still joinable ends the program. The join also makes the
        // results written by the call visible here. A failed assertion leaves only this helper,
        // not the test that called it.
        thread.join();
        ASSERT_TRUE(finished);
    }

    QTemporaryDir runtime;
    tzgm::test::ScopedEnvironmentVariable variable{"XDG_RUNTIME_DIR", runtime.path().toUtf8()};
};

TEST_F(WindowLink, SentMessageReturnsTheHandlersResultPostedOneIsHandledLater) {
    MessageWindow window;
    QString error;
    ASSERT_TRUE(window.Listen(kClass, &error)) << error.toStdString();
    std::vector<WindowMessage> seen;
    window.SetHandler([&](const WindowMessage& m) {
        seen.push_back(m);
        return m.WParam * 2;
    });
    std::int64_t result = 0;
    // Both statuses start at 99, so a call that never stored its status can't pass for a success,
    // which is 0.
    std::uint32_t sendStatus = 99;
    std::uint32_t postStatus = 99;
    OffThread([&] {
        sendStatus = SendMessageToClass(kClass, {0x21B0, 21, -3}, &result);
        // The value 1LL << 40 doesn't fit in 32 bits and the -3 above is negative, so together
        // they show that LParam keeps its full width and its sign.
        postStatus = PostMessageToClass(kClass, {0x1B84, 7, 1LL << 40});
    });
    EXPECT_EQ(sendStatus, 0u);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(postStatus, 0u);
    // The post returns before its message has been handled, so the second entry may not be there
    // yet when OffThread ends.
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[0].Msg, 0x21B0u);
    EXPECT_EQ(seen[0].LParam, -3);
    EXPECT_EQ(seen[1].LParam, 1LL << 40);
}

TEST_F(WindowLink, MessageArrivingWhileAHandlerPumpsEventsWaitsItsTurn) {
    MessageWindow window;
    QString error;
    ASSERT_TRUE(window.Listen(kClass, &error)) << error.toStdString();
    std::vector<std::string> order;
    std::atomic<bool> secondQueued{false};
    std::thread poster;
    window.SetHandler([&](const WindowMessage& m) {
        if (m.Msg == 1) {
            order.push_back("first begins");
            // A post is answered once it is queued: the second message is in before this
            // handler, still pumping events, returns.
            poster = std::thread([&] {
                PostMessageToClass(kClass, {2, 0, 0});
                secondQueued = true;
            });
            EXPECT_TRUE(waitUntil([&] { return secondQueued.load(); }));
            // With the second message already queued, these 50 ms of events give it every chance
            // to run inside the first handler. If it did, "second" would land between "first
            // begins" and "first ends".
            tzgm::test::runEventLoopFor(std::chrono::milliseconds(50));
            order.push_back("first ends");
        } else {
            order.push_back("second");
        }
        return 0;
    });
    window.PostToSelf({1, 0, 0});
    ASSERT_TRUE(waitUntil([&] { return order.size() == 3; }));
    poster.join();
    EXPECT_EQ(order, (std::vector<std::string>{"first begins", "first ends", "second"}));
}

TEST_F(WindowLink, AHandlerThatThrowsDoesNotStopTheNextMessage) {
    MessageWindow window;
    QString error;
    ASSERT_TRUE(window.Listen(kClass, &error));
    int handled = 0;
    window.SetHandler([&](const WindowMessage& m) -> std::int64_t {
        // Counting before the throw means the failed message is included, so 2 is reached only if
        // the second message was handled as well.
        ++handled;
        if (m.Msg == 1) {
            throw std::runtime_error("damaged value");
        }
        return 0;
    });
    window.PostToSelf({1, 0, 0});
    window.PostToSelf({2, 0, 0});
    EXPECT_TRUE(waitUntil([&] { return handled == 2; }));
}

TEST_F(WindowLink, LiveWindowKeepsItsSocketStaleSocketIsReplaced) {
    {
        MessageWindow first;
        QString error;
        ASSERT_TRUE(first.Listen(kClass, &error));
        MessageWindow second;
        std::atomic<bool> found{false};
        // The search runs on another thread so that the first window's loop is free to answer it.
        OffThread([&] { found = FindWindowOfClass(kClass); });
        EXPECT_TRUE(found);
        EXPECT_FALSE(second.Listen(kClass, &error));
    }
    // A socket left by a program that died: bound, then nobody listens.
    const QByteArray path = QFile::encodeName(WindowSocketPath(kClass));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and one byte is held back, so the path stays terminated even at full
    // length.
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    // Binding fails on a path that already exists, so success here also shows that the first
    // window removed its socket file when it was destroyed. Closing the descriptor doesn't delete
    // the file, which leaves the stale entry the test needs.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromUtf8(path)));
    EXPECT_FALSE(FindWindowOfClass(kClass));
    MessageWindow next;
    QString error;
    EXPECT_TRUE(next.Listen(kClass, &error)) << error.toStdString();
}

// The runtime folder is empty here, so there isn't even a stale socket. Posting and raising report
// the invalid window handle error instead of waiting for a window to appear.
TEST_F(WindowLink, NoWindowOfTheClass) {
    EXPECT_FALSE(FindWindowOfClass(kClass));
    EXPECT_EQ(PostMessageToClass(kClass, {1, 0, 0}), kErrorInvalidWindowHandle);
    EXPECT_EQ(BringWindowOfClassToFront(kClass), kErrorInvalidWindowHandle);
}

} // namespace
