// ctest-labels: threads
// Window messages between two windows: send, post and bring to front against a real server,
// one message at a time even when a handler pumps events, a peer that never answers or goes
// away, a socket left by a killed program, a live one never taken, and requests that break
// the protocol.
#include "platform/programs/program_launcher.h"
#include "platform/programs/window_handle.h"
#include "platform/programs/window_message_protocol.h"
#include "platform/programs/window_message_server.h"
#include "support/child_process.h"
#include "support/scoped_environment.h"
#include "support/unix_socket.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace tzgm::platform;
using tzgm::test::ChildProcess;
using tzgm::test::waitUntil;

namespace {

const QString kClass = QStringLiteral("TqdMonitorMain");
// Status of a call the window did not answer in time. A window that is missing or goes away gives
// 1400 instead, and the tests keep the two apart.
constexpr std::uint32_t kTimeout = 1460;

// Runs f on a thread of its own while this thread keeps the server's event loop going, as
// another program would call the window.
template <typename F> auto fromAnotherThread(F f) {
    // The server handles messages on the calling thread, so blocking in get() at once would leave
    // f waiting for an answer that cannot come. Waiting in waitUntil lets the server work, and
    // get() is reached when f has its value.
    auto result = std::async(std::launch::async, std::move(f));
    EXPECT_TRUE(waitUntil([&] { return result.wait_for(0s) == std::future_status::ready; }, 30s));
    return result.get();
}

struct Received {
    std::uint32_t msg;
    std::int64_t wParam;
    std::int64_t lParam;
};

// A listening socket that takes connections and never answers: a hung window.
class SilentListener {
public:
    // The kernel completes up to the backlog of connections by itself, so a sender can connect and
    // write its request although accept() is not called.
    explicit SilentListener(const QString& path) : fd_(tzgm::test::listenUnixSocket(path, 4)) {}
    ~SilentListener() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool ok() const { return fd_ >= 0; }
    // Blocks until a sender connects. The caller owns the returned descriptor and closes it.
    int accept() { return ::accept(fd_, nullptr, nullptr); }

private:
    int fd_ = -1;
};

// A plain connection to the window of kClass, as a peer that writes its own bytes.
int rawConnect() {
    // Negative when nobody listens; otherwise the caller closes the descriptor.
    return tzgm::test::connectUnixSocket(windowSocketPath(kClass));
}

// Gives each test a runtime directory of its own, where the socket file of kClass lies, so a file
// left by one test cannot disturb the next. The servers' handlers write into the members here, so
// a server must be gone before the fixture is; the tests keep theirs as locals of the test body.
class WindowMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        // The timeout holds for the whole process, not for one window, so a test that shortens it
        // would change the tests after it. It is therefore set again both before and after each
        // test.
        setWindowSendTimeout(kDefaultWindowSendTimeout);
    }
    void TearDown() override { setWindowSendTimeout(kDefaultWindowSendTimeout); }

    // Starts a server of kClass that records what it receives and answers with
    // msg + wParam + lParam.
    void serve(WindowMessageServer& server) {
        // The answer depends on all three values, so a lost or swapped one shows: 0x21B0 with 1
        // and 3 gives 0x21B4. The lock is needed because tests look at received while messages may
        // still come in.
        server.setMessageHandler([this](std::uint32_t msg, std::int64_t w, std::int64_t l) {
            std::lock_guard lock(mutex);
            received.push_back({msg, w, l});
            return static_cast<std::int64_t>(msg) + w + l;
        });
        // Counted apart from received: bringing to front is no message and does not raise
        // receivedCount().
        server.setBringToFrontHandler([this] { ++fronts; });
        QString error;
        ASSERT_EQ(server.listen(&error), WindowMessageServer::ListenResult::Listening)
            << error.toStdString();
    }
    // Takes the mutex itself, which is not recursive, so it must not be called while the caller
    // holds it.
    std::size_t receivedCount() {
        std::lock_guard lock(mutex);
        return received.size();
    }
    QString socketPath() const { return windowSocketPath(kClass); }

    // A process of this test program serving kClass, its handler answering wParam + lParam.
    // With startSleeper it also starts a long-running program, as the configuration program
    // starts the monitor.
    bool startChildWindow(ChildProcess& child, bool startSleeper = false) {
        // The child is this same executable with a filter that picks the one disabled test at the
        // end of this file. It inherits XDG_RUNTIME_DIR and so serves in the fixture's directory.
        // It prints "serving" after listen() succeeded, so once this returns true the window can
        // be reached.
        return child.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--gtest_also_run_disabled_tests"),
                            QStringLiteral("--gtest_filter=WindowMessagesChild.DISABLED_Serve"),
                            QStringLiteral("--serve-window=") + kClass,
                            startSleeper ? QStringLiteral("--start-sleeper")
                                         : QStringLiteral("--no-sleeper")}) &&
               child.waitForOutput(QStringLiteral("serving"), 20000);
    }

    // Declared before the variable that points to it: the path exists when the variable is set,
    // and the variable is restored before the directory is removed.
    QTemporaryDir runtime;
    tzgm::test::ScopedEnvironmentVariable runtimeVariable{"XDG_RUNTIME_DIR",
                                                          QFile::encodeName(runtime.path())};
    std::mutex mutex;
    std::vector<Received> received;
    std::atomic<int> fronts{0};
};

TEST_F(WindowMessagesTest, SendPostAndBringToFrontTakeTurnsOnOneConnection) {
    WindowMessageServer server(kClass);
    serve(server);

    struct Outcome {
        std::uint32_t send1, post, front, send2;
        std::int64_t result1, result2;
    };
    const Outcome out = fromAnotherThread([] {
        Outcome o{};
        auto window = WindowHandle::find(kClass);
        if (!window) {
            // No call here is expected to return 99, so a window that was not found fails the
            // status checks below.
            return Outcome{99, 99, 99, 99, 0, 0};
        }
        o.send1 = window->sendMessage(0x21B0, 1, 3, &o.result1);
        o.post = window->postMessage(0x1B7C, 0, 0);
        o.front = window->bringToFront();
        // A negative wParam and an lParam of 2 to the power of 40 show that sign and all 64 bits
        // survive the way there and back: 7 - 5 + 2^40.
        o.send2 = window->sendMessage(7, -5, std::int64_t{1} << 40, &o.result2);
        return o;
    });
    EXPECT_EQ(out.send1, 0u);
    EXPECT_EQ(out.result1, 0x21B0 + 4);
    EXPECT_EQ(out.post, 0u);
    EXPECT_EQ(out.front, 0u);
    EXPECT_EQ(out.send2, 0u);
    EXPECT_EQ(out.result2, 7 - 5 + (std::int64_t{1} << 40));
    EXPECT_EQ(fronts.load(), 1);

    std::lock_guard lock(mutex);
    // Four calls but three messages, since bringToFront went to its own handler. Their order is
    // the order of the calls on the connection.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].msg, 0x21B0u);
    EXPECT_EQ(received[1].msg, 0x1B7Cu);
    EXPECT_EQ(received[2].lParam, std::int64_t{1} << 40);
}

TEST_F(WindowMessagesTest, PostIsAnsweredWhenQueuedAndHandledLater) {
    WindowMessageServer server(kClass);
    serve(server);
    // Holding stops the handler, not the connection: the server still reads the post and answers
    // it with 0.
    server.holdMessages();
    EXPECT_EQ(fromAnotherThread([] { return postWindowMessage(kClass, 0x1B7D, 2, 0); }), 0u);
    // The loop has to run here. Without it no handler could run anyway, and a count of 0 would
    // prove nothing.
    tzgm::test::runEventLoopFor(100ms);
    EXPECT_EQ(receivedCount(), 0u);
    server.releaseMessages();
    EXPECT_TRUE(waitUntil([&] { return receivedCount() == 1; }));
}

TEST_F(WindowMessagesTest, MessagesArrivingWhileAHandlerPumpsEventsWaitTheirTurn) {
    WindowMessageServer server(kClass);
    std::vector<std::uint32_t> order;
    // Counts handler calls nested in one another: a message handled while the first one pumps
    // events would bring deepest to 2. The handler and the checks run on this thread, so plain
    // integers do.
    int depth = 0;
    int deepest = 0;
    std::atomic<bool> firstRunning{false};
    std::atomic<bool> secondAnswered{false};
    server.setMessageHandler([&](std::uint32_t msg, std::int64_t, std::int64_t) {
        ++depth;
        deepest = std::max(deepest, depth);
        order.push_back(msg);
        if (msg == 1) {
            firstRunning = true;
            // A pause that pumps events, as Apply's do: the post of the other sender is
            // answered meanwhile, but its handler must wait.
            waitUntil([&] { return secondAnswered.load(); });
            // The post has been answered by now. These 100 ms give the server the chance to run
            // message 2 or 3 too early, which deepest and order would show.
            tzgm::test::runEventLoopFor(100ms);
        }
        --depth;
        return std::int64_t{msg};
    });
    ASSERT_EQ(server.listen(), WindowMessageServer::ListenResult::Listening);

    auto first = std::async(std::launch::async, [] {
        std::int64_t result = 0;
        // The handler answers with the message's own number, so 1 is expected here and 3 from the
        // other sender. A failed call becomes -1, which no handler call returns.
        return sendWindowMessage(kClass, 1, 0, 0, &result) == 0 ? result : -1;
    });
    // Started now: this thread is inside the first handler from the moment it runs.
    auto second = std::async(std::launch::async, [&] {
        while (!firstRunning) {
            std::this_thread::sleep_for(1ms);
        }
        // A post is answered when it is queued, so this returns while the handler of message 1 is
        // still running.
        const auto status = postWindowMessage(kClass, 2, 0, 0);
        // Must come before the send of message 3. The first handler waits for this flag, and
        // message 3 is not answered before that handler has ended, so the other order would leave
        // both waiting.
        secondAnswered = true;
        std::int64_t result = 0;
        const auto sent = sendWindowMessage(kClass, 3, 0, 0, &result);
        return status == 0 && sent == 0 ? result : -1;
    });
    // Both senders depend on handlers that run on this thread, so it has to pump events until both
    // are done instead of blocking on either future.
    ASSERT_TRUE(waitUntil([&] {
        return first.wait_for(0s) == std::future_status::ready &&
               second.wait_for(0s) == std::future_status::ready;
    }));
    EXPECT_EQ(first.get(), 1);
    EXPECT_EQ(second.get(), 3);
    // Message 3 was sent after the post of 2 had been answered, so the order 1, 2, 3 is fixed and
    // not a matter of timing.
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(WindowMessagesTest, ASenderOnTheWindowsOwnThreadIsServedDirectly) {
    WindowMessageServer server(kClass);
    serve(server);
    // No fromAnotherThread in this test: the calls come from the thread that owns the server, and
    // no event loop runs while they do.
    std::int64_t result = 0;
    // Idle: at once, as a window procedure called from its own thread.
    EXPECT_EQ(sendWindowMessage(kClass, 0x21B0, 1, 2, &result), 0u);
    EXPECT_EQ(result, 0x21B0 + 3);
    EXPECT_EQ(bringWindowToFront(kClass), 0u);
    EXPECT_EQ(fronts.load(), 1);

    // Busy: a send cannot wait on this thread; it fails as one to a busy window would, and
    // the message still comes in its turn, after the post queued before it.
    server.holdMessages();
    EXPECT_EQ(postWindowMessage(kClass, 5, 0, 0), 0u);
    // The timeout tells the sender that it gets no answer, not that the message is dropped:
    // message 6 stays in the queue behind 5.
    EXPECT_EQ(sendWindowMessage(kClass, 6, 0, 0, &result), kTimeout);
    // The one message is 0x21B0 from above; 5 and 6 are still held. After the release the count
    // goes from 1 to 3.
    EXPECT_EQ(receivedCount(), 1u);
    server.releaseMessages();
    ASSERT_TRUE(waitUntil([&] { return receivedCount() == 3; }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(received[1].msg, 5u);
    EXPECT_EQ(received[2].msg, 6u);
}

TEST_F(WindowMessagesTest, APostFromAThreadOfThisProcessJoinsTheQueueInItsTurn) {
    WindowMessageServer server(kClass);
    serve(server);
    std::vector<bool> onWindowThread;
    // Replaces the handler that serve() set. The thread is noted before the message is recorded,
    // so once receivedCount() is 3, onWindowThread has its three entries.
    server.setMessageHandler([&](std::uint32_t msg, std::int64_t w, std::int64_t l) {
        onWindowThread.push_back(QThread::currentThread() == server.thread());
        std::lock_guard lock(mutex);
        received.push_back({msg, w, l});
        return std::int64_t{0};
    });
    // Held, as while a handler pauses: everything waits, in the order it came.
    server.holdMessages();
    EXPECT_EQ(fromAnotherThread([] { return postWindowMessage(kClass, 1, 0, 0); }), 0u);
    // Starts after the post of message 1 was answered and thus queued, which fixes the order 1, 2,
    // 3 although the messages come from different threads and by different ways.
    fromAnotherThread([&] {
        server.postFromAnyThread(2, 20, 1);
        server.postFromAnyThread(3, 30, 1);
        return true;
    });
    tzgm::test::runEventLoopFor(100ms);
    EXPECT_EQ(receivedCount(), 0u);
    server.releaseMessages();
    ASSERT_TRUE(waitUntil([&] { return receivedCount() == 3; }));
    {
        // The lock has a block of its own because receivedCount() further down takes the same
        // mutex.
        std::lock_guard lock(mutex);
        EXPECT_EQ(received[0].msg, 1u);
        EXPECT_EQ(received[1].msg, 2u);
        EXPECT_EQ(received[2].wParam, 30);
    }
    // Three entries, all true: posting from another thread moves the message to the window's
    // thread, not the handler to the poster's.
    EXPECT_EQ(onWindowThread, std::vector<bool>(3, true));

    // Idle: handled without waiting for anything else.
    fromAnotherThread([&] {
        server.postFromAnyThread(4, 0, 0);
        return true;
    });
    EXPECT_TRUE(waitUntil([&] { return receivedCount() == 4; }));

    // A closed window takes nothing more.
    server.close();
    fromAnotherThread([&] {
        server.postFromAnyThread(5, 0, 0);
        return true;
    });
    // Pumps events so that a message 5 that was queued after all would reach the handler and raise
    // the count above 4.
    tzgm::test::runEventLoopFor(100ms);
    EXPECT_EQ(receivedCount(), 4u);
}

TEST_F(WindowMessagesTest, FindWindowNeedsALiveServerOfAValidClass) {
    // The first six names are no valid class. The last is valid, but nobody serves it, and the
    // caller gets the same 1400.
    for (const char* name :
         {"", ".", "..", "a/b", "../windows/TqdMonitorMain", "with space", "TqdGMConfigMain"}) {
        EXPECT_FALSE(findWindow(QString::fromLatin1(name))) << name;
        EXPECT_EQ(sendWindowMessage(QString::fromLatin1(name), 1, 0, 0), 1400u) << name;
    }
    {
        WindowMessageServer server(kClass);
        serve(server);
        struct stat st {};
        // Looked at while the server lives, since its end removes the file. Mode 0600 lets the
        // owner alone connect.
        ASSERT_EQ(::stat(QFile::encodeName(server.socketPath()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_TRUE(fromAnotherThread([] { return findWindow(kClass); }));
    }
    // The server went out of scope above, and its destructor took the socket file with it.
    EXPECT_FALSE(QFile::exists(socketPath()));
    EXPECT_FALSE(findWindow(kClass));
}

TEST_F(WindowMessagesTest, ASendToAWindowThatNeverAnswersTimesOut) {
    SilentListener hung(socketPath());
    ASSERT_TRUE(hung.ok());
    // Keeps the test short: the send and the post below each wait until the time is up. TearDown
    // puts the default back.
    setWindowSendTimeout(300ms);
    auto window = WindowHandle::find(kClass);
    ASSERT_NE(window, nullptr);
    // Starts at 42 so that the 0 expected below shows that a failed send clears the result and
    // does not leave the caller's old value.
    std::int64_t result = 42;
    EXPECT_EQ(window->sendMessage(0x21B0, 1, 0, &result), kTimeout);
    EXPECT_EQ(result, 0);
    // A post waits for the server's word that it was queued, so a hung window makes it time out as
    // well.
    EXPECT_EQ(window->postMessage(0x1B7C, 0, 0), kTimeout);
}

TEST_F(WindowMessagesTest, APeerThatGoesAwayInTheMiddleOfASendFailsTheSend) {
    SilentListener peer(socketPath());
    ASSERT_TRUE(peer.ok());
    // The send blocks until the peer answers or goes, so it needs its own thread. This one plays
    // the peer with plain blocking calls, and no event loop is involved.
    auto sender = std::async(std::launch::async, [] { return sendWindowMessage(kClass, 1, 0, 0); });
    // Read the request, then go without a word.
    const int connection = peer.accept();
    ASSERT_GE(connection, 0);
    unsigned char request[kWindowRequestSize];
    // The request is read to its end before the close. With unread bytes left, the sender could
    // see a reset connection instead of the plain end of the stream that this test is about.
    ASSERT_EQ(::recv(connection, request, sizeof request, MSG_WAITALL),
              static_cast<ssize_t>(sizeof request));
    ::close(connection);
    EXPECT_EQ(sender.get(), 1400u);
}

TEST_F(WindowMessagesTest, AWindowClosedWhileASendWaitsFailsTheSend) {
    // Held by pointer so that the test can destroy the server while the send is still waiting.
    auto server = std::make_unique<WindowMessageServer>(kClass);
    serve(*server);
    server->holdMessages();
    auto sender = std::async(std::launch::async, [] { return sendWindowMessage(kClass, 1, 0, 0); });
    // Lets the server accept the connection and take in the request. It is held, so the sender has
    // no answer when the server goes.
    tzgm::test::runEventLoopFor(100ms);
    server.reset();
    // The sender must learn of the end from the closed connection, hence 1400 and not the timeout.
    // The held message is dropped: the handler does not see it.
    ASSERT_TRUE(waitUntil([&] { return sender.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(sender.get(), 1400u);
    EXPECT_EQ(receivedCount(), 0u);
}

TEST_F(WindowMessagesTest, ASocketLeftByAKilledProgramIsReplaced) {
    ChildProcess child;
    ASSERT_TRUE(startChildWindow(child)) << child.output().toStdString();
    // SIGKILL leaves the child no chance to run destructors, so its socket file stays behind. The
    // wait makes sure that the process is gone before the file is looked at.
    child.kill();
    child.waitForExit(10000);
    ASSERT_TRUE(QFile::exists(socketPath())); // nobody removed it
    EXPECT_FALSE(findWindow(kClass));         // and nobody answers on it

    WindowMessageServer server(kClass);
    serve(server);
    std::int64_t result = 0;
    EXPECT_EQ(fromAnotherThread([&] { return sendWindowMessage(kClass, 10, 1, 2, &result); }), 0u);
    // The child's handler would have answered 1 + 2 = 3, while the one set by serve() adds the
    // message number: 10 + 1 + 2 = 13.
    EXPECT_EQ(result, 13); // our handler's answer, not the dead one's
}

TEST_F(WindowMessagesTest, AProgramTheWindowStartedDoesNotKeepItsSocketAnswering) {
    ChildProcess child;
    ASSERT_TRUE(startChildWindow(child, true)) << child.output().toStdString();
    const QString out = child.output();
    const qsizetype at = out.indexOf(QLatin1String("sleeper "));
    ASSERT_GE(at, 0) << out.toStdString();
    // Skips the 8 characters of "sleeper " and reads to the end of the line: "sleeper 4711" gives
    // 4711. The child prints this line before "serving", so it has arrived by now.
    const pid_t sleeper = out.mid(at + 8).section(QLatin1Char('\n'), 0, 0).toInt();
    // toInt gives 0 for anything that is not a number, and kill() with 0 would signal this test's
    // whole process group.
    ASSERT_GT(sleeper, 0);
    child.kill();
    // Not waitForExit: the sleeper keeps the child's output pipe open.
    ASSERT_TRUE(waitUntil([&] { return !child.running(); }));

    // Had the sleeper inherited the listening descriptor, the socket would still take connections:
    // the window would be found, and listen() would report AnotherInstance.
    EXPECT_FALSE(findWindow(kClass));
    WindowMessageServer server(kClass);
    EXPECT_EQ(server.listen(), WindowMessageServer::ListenResult::Listening);
    EXPECT_TRUE(QDir(QStringLiteral("/proc/%1").arg(sleeper)).exists()); // it still runs
    ::kill(sleeper, SIGKILL);
}

TEST_F(WindowMessagesTest, ALiveWindowIsNeverTakenOver) {
    ChildProcess child;
    ASSERT_TRUE(startChildWindow(child)) << child.output().toStdString();

    WindowMessageServer second(kClass);
    QString error;
    EXPECT_EQ(second.listen(&error), WindowMessageServer::ListenResult::AnotherInstance);
    EXPECT_FALSE(second.isListening());
    std::int64_t result = 0;
    // Called directly, without fromAnotherThread, because the answering event loop runs in the
    // child process.
    EXPECT_EQ(sendWindowMessage(kClass, 10, 1, 2, &result), 0u);
    EXPECT_EQ(result, 3); // still the child's handler

    // Within one process as well.
    child.kill();
    child.waitForExit(10000);
    // The child is dead, so its leftover socket can be replaced, and the next attempt meets a live
    // server in this same process.
    WindowMessageServer first(kClass);
    serve(first);
    WindowMessageServer third(kClass);
    EXPECT_EQ(third.listen(), WindowMessageServer::ListenResult::AnotherInstance);
    // The third server never got the socket, so closing it must not remove the file, which belongs
    // to the first.
    third.close();
    EXPECT_TRUE(QFile::exists(socketPath()));
    EXPECT_TRUE(fromAnotherThread([] { return findWindow(kClass); }));
}

TEST_F(WindowMessagesTest, AFileThatIsNotASocketIsLeftAlone) {
    const QString path = socketPath();
    {
        // The block closes the file, so its bytes are written out before the server meets it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    WindowMessageServer server(kClass);
    // Failed and not AnotherInstance: something is in the way, but no window answers there. The
    // content is read back to show that the file was neither replaced nor emptied.
    EXPECT_EQ(server.listen(), WindowMessageServer::ListenResult::Failed);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("mine"));
}

// Raw bytes against a real server: what comes back, and whether the connection stays open.
struct BadRequestCase {
    const char* name;
    // Called inside the test, on the thread that sends the bytes.
    std::function<QByteArray()> bytes;
    std::optional<std::uint32_t> status; // nullopt: the connection is closed without a reply
};

// The kind is a plain number so that kinds without an enumerator can be sent too. Kind 1 with
// reserved 0 is the good request, which the handler of serve() answers with 5 + 0 + 0.
QByteArray requestBytes(std::uint16_t kind, std::uint32_t reserved = 0) {
    WindowRequest r;
    r.kind = kind;
    r.msg = 5;
    r.reserved = reserved;
    const auto b = encodeWindowRequest(r);
    return QByteArray(reinterpret_cast<const char*>(b.data()), b.size());
}

class WindowMessagesBadRequestTest : public WindowMessagesTest,
                                     public ::testing::WithParamInterface<BadRequestCase> {};

TEST_P(WindowMessagesBadRequestTest, IsRefusedWithoutReachingTheHandler) {
    WindowMessageServer server(kClass);
    serve(server);
    const BadRequestCase& c = GetParam();

    struct Outcome {
        bool closed = false;
        bool replied = false;
        std::uint32_t status = 0;
        bool usableAfter = false;
    };
    const Outcome out = fromAnotherThread([&c] {
        Outcome o;
        const int fd = rawConnect();
        if (fd < 0) {
            // With neither closed nor replied set, a failed connection fails the test whichever
            // result the case expects.
            return o;
        }
        const QByteArray bytes = c.bytes();
        ::send(fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL);
        auto readReply = [fd](WindowReplyBytes& reply) {
            // Bounds the wait to 10 seconds, so a server that neither answers nor closes yields -1
            // here and does not block the thread in recv.
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0) {
                return ssize_t{-1};
            }
            return ::recv(fd, reply.data(), reply.size(), MSG_WAITALL);
        };
        WindowReplyBytes reply{};
        const ssize_t n = readReply(reply);
        if (n <= 0) {
            // A server that closes while bytes are still unread, as the 4096 bytes of garbage can
            // leave them, shows as ECONNRESET and not as an end of stream. Both count as closed.
            o.closed = n == 0 || errno == ECONNRESET;
        } else if (n == static_cast<ssize_t>(reply.size())) {
            o.replied = true;
            // A reply that does not decode becomes status 99, which no case expects.
            o.status = decodeWindowReply(reply.data()).value_or(WindowReply{99, 0}).status;
            // The connection goes on with a good request.
            const QByteArray good = requestBytes(1);
            ::send(fd, good.constData(), good.size(), MSG_NOSIGNAL);
            // A decodable answer to a second request shows that the refused one was consumed whole
            // and the stream still stands at the start of a request.
            o.usableAfter = readReply(reply) == static_cast<ssize_t>(reply.size()) &&
                            decodeWindowReply(reply.data()).has_value();
        }
        ::close(fd);
        return o;
    });
    if (c.status) {
        EXPECT_TRUE(out.replied);
        EXPECT_EQ(out.status, *c.status);
        EXPECT_TRUE(out.usableAfter);
        EXPECT_EQ(receivedCount(), 1u); // only the good request after it
    } else {
        EXPECT_TRUE(out.closed);
        EXPECT_EQ(receivedCount(), 0u);
    }
    // The window serves on.
    std::int64_t result = 0;
    // Uses a connection of its own, so it also holds for the cases that lost theirs: 1 + 1 + 1 =
    // 3.
    EXPECT_EQ(fromAnotherThread([&] { return sendWindowMessage(kClass, 1, 1, 1, &result); }), 0u);
    EXPECT_EQ(result, 3);
}

// The first three cases have a wrong magic or version, and the connection is closed. The other
// three keep both intact, so the server can answer: status 1 for a kind it does not take as a
// request, 87 for a reserved field that is not zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowMessagesBadRequestTest,
    ::testing::Values(BadRequestCase{"WrongMagic",
                                     [] {
                                         QByteArray b = requestBytes(1);
                                         b[0] = 'X';
                                         return b;
                                     },
                                     std::nullopt},
                      BadRequestCase{"WrongVersion",
                                     [] {
                                         QByteArray b = requestBytes(1);
                                         // Byte 4 is the low byte of the version, right after the
                                         // four bytes of magic, so the version reads as 2.
                                         b[4] = 2;
                                         return b;
                                     },
                                     std::nullopt},
                      BadRequestCase{"Garbage", [] { return QByteArray(4096, '\xff'); },
                                     std::nullopt},
                      BadRequestCase{"UnknownKind", [] { return requestBytes(9); }, 1u},
                      BadRequestCase{"ReplyKindAsRequest", [] { return requestBytes(0x81); }, 1u},
                      BadRequestCase{"ReservedNotZero", [] { return requestBytes(1, 7); }, 87u}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowMessagesTest, AHalfRequestThenSilenceHoldsNobodyUp) {
    WindowMessageServer server(kClass);
    serve(server);
    const int half = fromAnotherThread([] {
        const int fd = rawConnect();
        const QByteArray good = requestBytes(1);
        if (fd >= 0) {
            ::send(fd, good.constData(), 10, MSG_NOSIGNAL);
        }
        // Stays open during the send below, so the server has 10 of the 32 bytes of a request and
        // no sign that the rest will not come.
        return fd;
    });
    ASSERT_GE(half, 0);
    std::int64_t result = 0;
    EXPECT_EQ(fromAnotherThread([&] { return sendWindowMessage(kClass, 2, 2, 2, &result); }), 0u);
    EXPECT_EQ(result, 6);
    ::close(half);
}

} // namespace

// Not a test: the window of another process for the tests above, started by them with
// --serve-window=CLASS. It serves until it is killed.
TEST(WindowMessagesChild, DISABLED_Serve) {
    QString windowClass;
    for (const QString& arg : QCoreApplication::arguments()) {
        if (arg.startsWith(QLatin1String("--serve-window="))) {
            // 15 is the length of "--serve-window=".
            windowClass = arg.mid(15);
        }
    }
    // Without the option nobody is waiting for a window, as when all disabled tests are run by
    // hand.
    if (windowClass.isEmpty()) {
        GTEST_SKIP();
    }
    WindowMessageServer server(windowClass);
    // Leaves the message number out of the answer, which lets the tests tell this window from one
    // set up by serve().
    server.setMessageHandler([](std::uint32_t, std::int64_t w, std::int64_t l) { return w + l; });
    ASSERT_EQ(server.listen(), WindowMessageServer::ListenResult::Listening);
    // Comes after listen(), so the listening socket already exists when the sleeper is started and
    // could be passed on to it.
    if (QCoreApplication::arguments().contains(QLatin1String("--start-sleeper"))) {
        qint64 pid = 0;
        ASSERT_TRUE(startProgramIn(QStringLiteral("/bin"), QStringLiteral("sleep"),
                                   {QStringLiteral("120")}, nullptr, &pid));
        std::printf("sleeper %lld\n", static_cast<long long>(pid));
    }
    std::printf("serving\n");
    // Into a pipe stdout is buffered in full, so without the flush the parent would not see
    // "serving" and would give up.
    std::fflush(stdout);
    // The condition never holds; the wait is there to pump the events that serve the window. The
    // hour is an upper bound in case nobody kills the process.
    waitUntil([] { return false; }, std::chrono::hours(1));
}
