// ctest-labels: threads
// What one client of a window's socket can make the window hold is bounded: a client that never
// reads its replies, connections held open or stalled half way, a flood of posts from one
// process, connections churned from several, many processes holding their shares of the queue
// and clients pipelining hundreds of sends each leave the sends of another answered within
// their time-out. The flooding clients run in child processes, as another program would: the
// window shares its queue per process.
#include "platform/programs/window_handle.h"
#include "platform/programs/window_message_limits.h"
#include "platform/programs/window_message_protocol.h"
#include "platform/programs/window_message_server.h"
#include "platform/runtime/socket_stream.h"
#include "support/scoped_environment.h"
#include "support/unix_socket.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace tzgm::platform;
using tzgm::test::waitUntil;

namespace {

const QString kClass = QStringLiteral("TqdMonitorMain");
constexpr std::uint32_t kMessage = 0x1B7E;
constexpr std::int64_t kProbe = -1;

// A blocking connection to the window, as a peer that writes its own bytes; -1 when refused.
QByteArray socketBytes() {
    return QFile::encodeName(windowSocketPath(kClass));
}

// Plain system calls on a path made beforehand: it also runs in forked children of this
// threaded program, where memory must not be allocated (another thread may have held the
// allocator's lock at the fork).
int rawConnect(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

WindowRequestBytes postRequest() {
    WindowRequest request;
    request.kind = static_cast<std::uint16_t>(WindowRequestKind::Post);
    request.msg = kMessage;
    return encodeWindowRequest(request);
}

bool sendBytes(int fd, const void* data, std::size_t length) {
    return ::send(fd, data, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
}

// True once the window has closed the connection; replies that came first are read and dropped.
bool closedByWindow(int fd, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char sink[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) {
            return false;
        }
        const ssize_t n = ::recv(fd, sink, sizeof sink, 0);
        if (n == 0 || (n < 0 && errno == ECONNRESET)) {
            return true;
        }
        if (n < 0 && errno != EINTR) {
            return false;
        }
    }
}

// A client in a child process of its own. The body runs in the child of a threaded program, so
// it keeps to plain system calls on memory prepared before the fork; its number comes back
// through a pipe.
class ChildClient {
public:
    explicit ChildClient(const std::function<long long()>& body) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const long long value = body();
            [[maybe_unused]] const auto written = ::write(fds[1], &value, sizeof value);
            ::_exit(0);
        }
        ::close(fds[1]);
        resultFd_ = fds[0];
    }
    ~ChildClient() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (resultFd_ >= 0) {
            ::close(resultFd_);
        }
    }
    ChildClient(const ChildClient&) = delete;
    ChildClient& operator=(const ChildClient&) = delete;

    bool started() const { return pid_ > 0; }
    bool hasResult() {
        pollfd p{resultFd_, POLLIN, 0};
        return resultFd_ >= 0 && ::poll(&p, 1, 0) > 0;
    }
    // The child's number once it has ended; the window's events run meanwhile.
    std::optional<long long> result(std::chrono::milliseconds limit = 60s) {
        if (!waitUntil([this] { return hasResult(); }, limit)) {
            return std::nullopt;
        }
        long long value = 0;
        if (::read(resultFd_, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
            return std::nullopt;
        }
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return value;
    }

private:
    pid_t pid_ = -1;
    int resultFd_ = -1;
};

class WindowMessageLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runtime.isValid()); }

    void serve(const WindowServerLimits& limits = {}) {
        server.setLimits(limits);
        server.setMessageHandler([this](std::uint32_t msg, std::int64_t w, std::int64_t l) {
            ++handled;
            if (w == kProbe) {
                probeHandledAt = handled.load();
            }
            // A handler that takes a while and pumps events in its pause, as the programs'
            // do: requests go on arriving meanwhile, and a queue takes time to work off.
            const auto end = std::chrono::steady_clock::now() + handlerWork;
            while (std::chrono::steady_clock::now() < end) {
                if (pumpEvents) {
                    QCoreApplication::processEvents();
                }
            }
            return static_cast<std::int64_t>(msg) + w + l;
        });
        ASSERT_EQ(server.listen(), WindowMessageServer::ListenResult::Listening);
    }

    // Sends from a thread of this process while this thread serves the window; the statuses.
    // The sends begin once `begin` holds: a handler that runs long keeps this thread away.
    // `end` runs on that thread once they are answered: this thread may be kept in the window's
    // handlers for as long as a flood lasts.
    std::vector<std::uint32_t> sendsFromAnotherThread(int count,
                                                      std::function<bool()> begin = nullptr,
                                                      std::function<void()> end = nullptr) {
        auto sends = std::async(std::launch::async, [count, begin, end] {
            // Bounded, so that a flood that never comes fails the test instead of hanging it.
            const auto giveUp = std::chrono::steady_clock::now() + 30s;
            while (begin && !begin() && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(1ms);
            }
            std::vector<std::uint32_t> statuses;
            for (int i = 0; i < count; ++i) {
                std::int64_t result = 0;
                const std::uint32_t status = sendWindowMessage(kClass, kMessage, i, 1, &result);
                statuses.push_back(status == 0 && result != kMessage + i + 1 ? 99 : status);
            }
            if (end) {
                end();
            }
            return statuses;
        });
        EXPECT_TRUE(
            waitUntil([&] { return sends.wait_for(0s) == std::future_status::ready; }, 60s));
        return sends.get();
    }

    QTemporaryDir runtime;
    tzgm::test::ScopedEnvironmentVariable runtimeVariable{"XDG_RUNTIME_DIR",
                                                          QFile::encodeName(runtime.path())};
    std::atomic<int> handled{0};
    // The count of handled messages when the last one with wParam kProbe was handled.
    std::atomic<int> probeHandledAt{0};
    std::chrono::microseconds handlerWork{0};
    bool pumpEvents = true;
    WindowMessageServer server{kClass};
};

const std::vector<std::uint32_t> kAllAnswered(5, 0u);

TEST_F(WindowMessageLimitsTest, AClientThatNeverReadsIsDroppedAtTheCapWhileOthersAreAnswered) {
    serve();
    // 6.4 MB of posts, whose replies would take a hundred times the cap.
    constexpr long long kPosts = 200000;
    const WindowRequestBytes post = postRequest();
    const QByteArray path = socketBytes();
    ChildClient neverReads([&post, &path] {
        const int fd = rawConnect(path);
        if (fd < 0) {
            return -1LL;
        }
        const timeval patience{10, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        long long sent = 0;
        while (sent < kPosts && sendBytes(fd, post.data(), post.size())) {
            ++sent;
        }
        return sent;
    });
    ASSERT_TRUE(neverReads.started());
    EXPECT_EQ(sendsFromAnotherThread(5), kAllAnswered);
    const auto sent = neverReads.result();
    ASSERT_TRUE(sent.has_value());
    EXPECT_GT(*sent, 0);
    EXPECT_LT(*sent, kPosts) << "the window went on taking posts whose replies nobody read";
    EXPECT_EQ(sendsFromAnotherThread(5), kAllAnswered);
}

// A flood runs at most this many requests ahead of its replies, well within what a client may
// leave unread.
constexpr unsigned long long kAhead = 1024;

TEST_F(WindowMessageLimitsTest, AFloodOfPostsFromOneProcessLeavesAnothersSendsAnswered) {
    handlerWork = 500us;
    serve();
    // Pipelined, with every reply read, for as long as the sends of the other process take: a
    // flood of a fixed size would be over before them on a window that refuses quickly.
    std::vector<unsigned char> requests(kAhead * kWindowRequestSize);
    for (unsigned long long i = 0; i < kAhead; ++i) {
        const WindowRequestBytes post = postRequest();
        std::memcpy(requests.data() + i * kWindowRequestSize, post.data(), post.size());
    }
    int stop[2];
    ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
    // The child's number: the posts refused in the high half, those queued in the low half.
    const QByteArray path = socketBytes();
    ChildClient flood([&requests, &stop, &path] {
        ::close(stop[1]);
        const int fd = rawConnect(path);
        if (fd < 0) {
            return -1LL;
        }
        unsigned long long written = 0; // bytes
        unsigned long long answered = 0;
        long long refused = 0;
        unsigned char reply[kWindowReplySize * 256];
        std::size_t replyBytes = 0;
        bool stopping = false;
        // A request begun is sent whole before the flood stops.
        while (!stopping || written % kWindowRequestSize != 0 ||
               answered < written / kWindowRequestSize) {
            const unsigned long long ahead =
                (written + kWindowRequestSize - 1) / kWindowRequestSize - answered;
            const bool sending = (!stopping && ahead < kAhead) || written % kWindowRequestSize != 0;
            pollfd p[2] = {{fd, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0},
                           {stop[0], POLLIN, 0}};
            if (::poll(p, stopping ? 1 : 2, 30000) <= 0) {
                return -2LL;
            }
            stopping = stopping || (p[1].revents & (POLLIN | POLLHUP)) != 0;
            if (sending && (p[0].revents & POLLOUT) != 0) {
                const std::size_t at = written % requests.size();
                const std::size_t room = (kAhead - std::min(ahead, kAhead)) * kWindowRequestSize;
                const std::size_t length = written % kWindowRequestSize != 0
                                               ? kWindowRequestSize - written % kWindowRequestSize
                                               : std::min(room, requests.size() - at);
                const ssize_t n =
                    ::send(fd, requests.data() + at, length, MSG_NOSIGNAL | MSG_DONTWAIT);
                written += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
            while ((p[0].revents & (POLLIN | POLLHUP)) != 0) {
                const ssize_t n =
                    ::recv(fd, reply + replyBytes, sizeof reply - replyBytes, MSG_DONTWAIT);
                if (n == 0) {
                    return -3LL;
                }
                if (n < 0) {
                    break;
                }
                replyBytes += static_cast<std::size_t>(n);
                std::size_t at = 0;
                for (; at + kWindowReplySize <= replyBytes; at += kWindowReplySize) {
                    const auto decoded = decodeWindowReply(reply + at);
                    if (!decoded) {
                        return -4LL;
                    }
                    refused += decoded->status == kErrorNotEnoughQuota ? 1 : 0;
                    ++answered;
                }
                std::memmove(reply, reply + at, replyBytes - at);
                replyBytes -= at;
            }
        }
        return (refused << 32) | static_cast<long long>(answered - refused);
    });
    ::close(stop[0]);
    ASSERT_TRUE(flood.started());
    // Status 0 is an answer within the sender's time-out of 5 s.
    EXPECT_EQ(sendsFromAnotherThread(
                  5, [this] { return handled.load() >= 100; }, [&stop] { ::close(stop[1]); }),
              kAllAnswered);
    const auto outcome = flood.result();
    ASSERT_TRUE(outcome.has_value());
    ASSERT_GE(*outcome, 0) << "the flood's connection failed";
    EXPECT_GT(*outcome >> 32, 0) << "every post of the flood was queued";
    EXPECT_GT(*outcome & 0xFFFFFFFF, 0) << "every post of the flood was refused";
}

TEST_F(WindowMessageLimitsTest, ARealSendIsAnsweredWhile500ConnectionsAreHeld) {
    const WindowServerLimits limits;
    serve(limits);
    std::vector<int> held;
    auto holding = std::async(std::launch::async, [&held] {
        const WindowRequestBytes post = postRequest();
        for (int i = 0; i < 500; ++i) {
            const int fd = rawConnect(socketBytes());
            if (fd < 0) {
                return false;
            }
            held.push_back(fd);
            // Every twelfth sends half a request and stalls; the others never send a byte.
            if (i % 12 == 0 && !sendBytes(fd, post.data(), 10)) {
                return false;
            }
        }
        return true;
    });
    ASSERT_TRUE(waitUntil([&] { return holding.wait_for(0s) == std::future_status::ready; }, 60s));
    ASSERT_TRUE(holding.get());

    EXPECT_EQ(sendsFromAnotherThread(5), kAllAnswered);
    std::size_t open = 0;
    for (const int fd : held) {
        open += closedByWindow(fd, 0ms) ? 0 : 1;
        ::close(fd);
    }
    EXPECT_LE(open, limits.connections) << "the window holds no more than its cap";
}

struct StallCase {
    const char* name;
    // Behaves as such a client on a fresh connection; true when the window closed it.
    std::function<bool(int fd)> dropped;
};

class WindowMessageStallTest : public WindowMessageLimitsTest,
                               public ::testing::WithParamInterface<StallCase> {};

TEST_P(WindowMessageStallTest, IsDroppedAfterItsDeadlineWhileARealSendIsAnswered) {
    WindowServerLimits limits;
    limits.requestDeadline = 200ms;
    limits.idleDeadline = 600ms;
    serve(limits);
    auto client = std::async(std::launch::async, [c = GetParam()] {
        const int fd = rawConnect(socketBytes());
        const bool dropped = fd >= 0 && c.dropped(fd);
        ::close(fd);
        return dropped;
    });
    EXPECT_EQ(sendsFromAnotherThread(5), kAllAnswered);
    ASSERT_TRUE(waitUntil([&] { return client.wait_for(0s) == std::future_status::ready; }, 30s));
    EXPECT_TRUE(client.get());
}

INSTANTIATE_TEST_SUITE_P(
    Clients, WindowMessageStallTest,
    ::testing::Values(StallCase{"Idle", [](int fd) { return closedByWindow(fd, 10s); }},
                      StallCase{"HalfARequest",
                                [](int fd) {
                                    const WindowRequestBytes post = postRequest();
                                    return sendBytes(fd, post.data(), 10) &&
                                           closedByWindow(fd, 10s);
                                }},
                      // A byte every 50 ms: whole after 1.6 s, far past the deadline.
                      StallCase{"Trickle",
                                [](int fd) {
                                    const WindowRequestBytes post = postRequest();
                                    for (std::size_t i = 0; i < post.size(); ++i) {
                                        if (!sendBytes(fd, post.data() + i, 1) ||
                                            closedByWindow(fd, 50ms)) {
                                            return true;
                                        }
                                    }
                                    return false;
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Closed by the test, it stops the clients of child processes: they watch it between their
// requests. Each child closes its own copy of the writing end first.
class StopPipe {
public:
    StopPipe() { valid_ = ::pipe2(fds_, O_CLOEXEC) == 0; }
    ~StopPipe() {
        stop();
        if (valid_) {
            ::close(fds_[0]);
        }
    }
    bool valid() const { return valid_; }
    void stop() {
        if (valid_ && fds_[1] >= 0) {
            ::close(fds_[1]);
            fds_[1] = -1;
        }
    }
    // In a child: give up the writing end, then watch the reading one.
    void enterChild() {
        ::close(fds_[1]);
        fds_[1] = -1;
    }
    int readEnd() const { return fds_[0]; }
    bool stopped() const {
        pollfd p{fds_[0], POLLIN, 0};
        return ::poll(&p, 1, 0) != 0;
    }

private:
    int fds_[2] = {-1, -1};
    bool valid_ = false;
};

// Keeps `depth` copies of the request outstanding on one connection, each reply answered by a
// new request at once, until stopped; the replies read, or a negative number when the window
// failed the client. Plain system calls on memory prepared before the fork.
long long keepOutstanding(const QByteArray& path, const std::vector<unsigned char>& requests,
                          std::size_t depth, const StopPipe& stop) {
    const int fd = rawConnect(path);
    if (fd < 0) {
        return -1;
    }
    if (!sendBytes(fd, requests.data(), depth * kWindowRequestSize)) {
        return -2;
    }
    unsigned char replies[kWindowReplySize * 64];
    std::size_t held = 0;
    long long answered = 0;
    while (!stop.stopped()) {
        pollfd p[2] = {{fd, POLLIN, 0}, {stop.readEnd(), POLLIN, 0}};
        if (::poll(p, 2, 30000) <= 0) {
            return -3;
        }
        if ((p[0].revents & (POLLIN | POLLHUP)) == 0) {
            continue;
        }
        const ssize_t n = ::recv(fd, replies + held, sizeof replies - held, MSG_DONTWAIT);
        if (n == 0) {
            return -4;
        }
        if (n < 0) {
            continue;
        }
        held += static_cast<std::size_t>(n);
        const std::size_t whole = held / kWindowReplySize;
        held %= kWindowReplySize;
        std::memmove(replies, replies + whole * kWindowReplySize, held);
        answered += static_cast<long long>(whole);
        if (!sendBytes(fd, requests.data(), whole * kWindowRequestSize)) {
            return -5;
        }
    }
    ::close(fd);
    return answered;
}

std::vector<unsigned char> repeatedRequest(WindowRequestKind kind, std::size_t count) {
    WindowRequest request;
    request.kind = static_cast<std::uint16_t>(kind);
    request.msg = kMessage;
    const WindowRequestBytes one = encodeWindowRequest(request);
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i < count; ++i) {
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

// Connecting, writing part of a request and closing, over and over from several processes:
// the window must neither spend its turns accepting them nor keep what they leave behind.
TEST_F(WindowMessageLimitsTest, ChurningConnectionsLeaveSendsAnsweredAndHoldNoMoreThanTheCap) {
    const WindowServerLimits limits;
    serve(limits);
    StopPipe stop;
    ASSERT_TRUE(stop.valid());
    const QByteArray path = socketBytes();
    const WindowRequestBytes post = postRequest();
    std::vector<std::unique_ptr<ChildClient>> churners;
    for (int i = 0; i < 8; ++i) {
        churners.push_back(std::make_unique<ChildClient>([&stop, &path, &post] {
            stop.enterChild();
            long long connections = 0;
            const auto giveUp = std::chrono::steady_clock::now() + 30s;
            while (!stop.stopped() && std::chrono::steady_clock::now() < giveUp) {
                const int fd = rawConnect(path);
                if (fd >= 0) {
                    sendBytes(fd, post.data(), 16);
                    ::close(fd);
                    ++connections;
                }
            }
            return connections;
        }));
        ASSERT_TRUE(churners.back()->started());
    }
    // The connections the window holds, counted whenever its loop turns.
    std::size_t mostHeld = 0;
    QTimer count;
    QObject::connect(&count, &QTimer::timeout, [&] {
        mostHeld = std::max<std::size_t>(
            mostHeld, server.findChildren<SocketStream*>(Qt::FindDirectChildrenOnly).size());
    });
    count.start(1);
    // Begun once the churn is under way.
    EXPECT_EQ(sendsFromAnotherThread(
                  5,
                  [] {
                      std::this_thread::sleep_for(300ms);
                      return true;
                  },
                  [&stop] { stop.stop(); }),
              kAllAnswered);
    for (auto& churner : churners) {
        const auto made = churner->result();
        ASSERT_TRUE(made.has_value());
        EXPECT_GT(*made, 0);
    }
    EXPECT_LE(mostHeld, limits.connections) << "dropped connections were kept";
}

// Processes that each keep their share of posts queued fill the queue between them: one with
// nothing queued must still get its messages in.
TEST_F(WindowMessageLimitsTest, ManyProcessesHoldingTheirSharesLeaveANewSendersMessagesQueued) {
    WindowServerLimits limits;
    limits.queueShare = 4;
    limits.queueLimit = 16;
    handlerWork = 1ms;
    serve(limits);
    StopPipe stop;
    ASSERT_TRUE(stop.valid());
    const QByteArray path = socketBytes();
    const auto posts = repeatedRequest(WindowRequestKind::Post, 2 * limits.queueShare);
    std::vector<std::unique_ptr<ChildClient>> flooders;
    for (int i = 0; i < 8; ++i) { // twice what the queue takes
        flooders.push_back(std::make_unique<ChildClient>([&stop, &path, &posts] {
            stop.enterChild();
            return keepOutstanding(path, posts, posts.size() / kWindowRequestSize, stop);
        }));
        ASSERT_TRUE(flooders.back()->started());
    }
    EXPECT_EQ(sendsFromAnotherThread(
                  5, [this] { return handled.load() >= 100; }, [&stop] { stop.stop(); }),
              kAllAnswered);
    for (auto& flooder : flooders) {
        const auto answered = flooder->result();
        ASSERT_TRUE(answered.has_value());
        EXPECT_GT(*answered, 0) << "a flooding process was failed instead of held to its share";
    }
}

// Clients with hundreds of sends outstanding each: a new sender's message waits behind one
// send of each and a turn or two, not behind everything they have pipelined.
TEST_F(WindowMessageLimitsTest, PipelinedSendsLeaveANewSendersMessageItsTurn) {
    const WindowServerLimits limits;
    constexpr int kPipeliners = 8;
    constexpr std::size_t kOutstanding = 200;
    // Handlers that do not pump events: the window's loop turns only between them.
    handlerWork = 200us;
    pumpEvents = false;
    serve(limits);
    StopPipe stop;
    ASSERT_TRUE(stop.valid());
    const QByteArray path = socketBytes();
    const auto sends = repeatedRequest(WindowRequestKind::Send, kOutstanding);
    std::vector<std::unique_ptr<ChildClient>> pipeliners;
    for (int i = 0; i < kPipeliners; ++i) {
        pipeliners.push_back(std::make_unique<ChildClient>([&stop, &path, &sends] {
            stop.enterChild();
            return keepOutstanding(path, sends, kOutstanding, stop);
        }));
        ASSERT_TRUE(pipeliners.back()->started());
    }
    // How many messages the window handled from the moment each send began to its own.
    std::vector<int> waitedFor;
    auto probes = std::async(std::launch::async, [this, &stop, &waitedFor] {
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        while (handled.load() < 2000 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(1ms);
        }
        std::vector<std::uint32_t> statuses;
        for (int i = 0; i < 5; ++i) {
            const int before = handled.load();
            std::int64_t result = 0;
            statuses.push_back(sendWindowMessage(kClass, kMessage, kProbe, i, &result));
            waitedFor.push_back(probeHandledAt.load() - before);
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + 17 * i));
        }
        stop.stop();
        return statuses;
    });
    ASSERT_TRUE(waitUntil([&] { return probes.wait_for(0s) == std::future_status::ready; }, 120s));
    EXPECT_EQ(probes.get(), kAllAnswered);
    for (auto& pipeliner : pipeliners) {
        const auto answered = pipeliner->result();
        ASSERT_TRUE(answered.has_value());
        EXPECT_GT(*answered, 0);
    }
    // Accepted within a turn, read at once, behind at most one send of each pipeliner.
    const int bound = static_cast<int>(2 * limits.messagesPerTurn) + kPipeliners;
    EXPECT_LE(*std::max_element(waitedFor.begin(), waitedFor.end()), bound)
        << ::testing::PrintToString(waitedFor);
}

// A window busy accepting others (its queue of connections full, as under a churn of clients)
// is there all the same: a send waits for its turn to connect, as it waits for the answer.
TEST_F(WindowMessageLimitsTest, ASendWaitsOutAFullQueueOfConnections) {
    const QString path = windowSocketPath(kClass);
    ASSERT_FALSE(path.isEmpty());
    const int window = tzgm::test::listenUnixSocket(path, 0);
    ASSERT_GE(window, 0);
    std::vector<int> waiting;
    for (int i = 0; i < 8; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = socketBytes();
        std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            break;
        }
        waiting.push_back(fd);
    }
    ASSERT_LT(waiting.size(), 8u) << "the queue of connections never filled";
    auto sent = std::async(std::launch::async, [] {
        std::int64_t result = 0;
        const std::uint32_t status = sendWindowMessage(kClass, kMessage, 0, 0, &result);
        return std::pair<std::uint32_t, std::int64_t>(status, result);
    });
    // A while later the window works off its queue, then answers the sender.
    std::this_thread::sleep_for(300ms);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        const int fd = ::accept(window, nullptr, nullptr);
        ::close(fd);
        ::close(waiting[i]);
    }
    pollfd p{window, POLLIN, 0};
    ASSERT_GT(::poll(&p, 1, 10000), 0) << "the sender gave up";
    const int sender = ::accept(window, nullptr, nullptr);
    ASSERT_GE(sender, 0);
    WindowRequestBytes request{};
    ASSERT_EQ(::recv(sender, request.data(), request.size(), MSG_WAITALL),
              static_cast<ssize_t>(request.size()));
    WindowReply answer;
    answer.result = 42;
    const WindowReplyBytes reply = encodeWindowReply(answer);
    ASSERT_TRUE(sendBytes(sender, reply.data(), reply.size()));
    ASSERT_TRUE(waitUntil([&] { return sent.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(sent.get(), (std::pair<std::uint32_t, std::int64_t>(0, 42)));
    ::close(sender);
    ::close(window);
}

TEST_F(WindowMessageLimitsTest, AHandleWhoseIdleConnectionWasClosedSendsOnAFreshOne) {
    WindowServerLimits limits;
    limits.idleDeadline = 100ms;
    serve(limits);
    auto statuses = std::async(std::launch::async, [] {
        auto window = WindowHandle::find(kClass);
        if (!window) {
            return std::vector<std::uint32_t>{1400};
        }
        std::vector<std::uint32_t> out{window->postMessage(kMessage, 0, 0)};
        std::this_thread::sleep_for(500ms);
        out.push_back(window->postMessage(kMessage, 0, 0));
        return out;
    });
    ASSERT_TRUE(waitUntil([&] { return statuses.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(statuses.get(), (std::vector<std::uint32_t>{0, 0}));
}

} // namespace
