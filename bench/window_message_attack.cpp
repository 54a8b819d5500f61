// Attacks a running window's message socket from outside, as hostile or broken programs of the
// same user would, while one well-behaved client sends to it and the window's memory is watched.
//
//   window_message_attack SCENARIO SOCKET [--pid PID] [--seconds S] [--procs N] [--depth D]
//                         [--probe-ms M] [--msg N]
//
// SCENARIO, each run by --procs processes of their own for --seconds:
//   churn     connect, write 16 bytes, close, again
//   posts     keep --depth posts outstanding on one connection, so that the process's share of
//             the queue stays taken
//   pipeline  keep --depth sends outstanding on one connection
//   none      no attack: the probe alone
// Meanwhile the probe sends one message every --probe-ms (each on a fresh connection, waiting at
// most 5 s, the programs' own send time-out) and the resident memory of --pid is sampled. One
// line of key=value figures goes to standard output.
#include "platform/programs/window_message_protocol.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tzgm::platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kSendTimeout = std::chrono::milliseconds(5000);

struct Options {
    std::string scenario;
    std::string socket;
    pid_t pid = 0;
    double seconds = 10;
    int procs = 1;
    int depth = 200;
    int probeMs = 250;
    std::uint32_t msg = 0; // WM_NULL: every window takes it and does nothing
};

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// A blocking connect, as a careless client writes it: it waits while the window's backlog is full.
int connectBlocking(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAll(int fd, const unsigned char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

WindowRequestBytes request(WindowRequestKind kind, std::uint32_t msg) {
    WindowRequest r;
    r.kind = static_cast<std::uint16_t>(kind);
    r.msg = msg;
    return encodeWindowRequest(r);
}

// One attacking process; the number of requests (or connections) it made.
long long attack(const Options& o, Clock::time_point end) {
    const sockaddr_un address = addressOf(o.socket);
    long long count = 0;
    if (o.scenario == "churn") {
        const WindowRequestBytes post = request(WindowRequestKind::Post, o.msg);
        while (Clock::now() < end) {
            const int fd = connectBlocking(address);
            if (fd < 0) {
                continue;
            }
            [[maybe_unused]] const ssize_t n = ::send(fd, post.data(), 16, MSG_NOSIGNAL);
            ::close(fd);
            ++count;
        }
        return count;
    }
    // Keeps `depth` requests outstanding: each reply read is followed by a new request at once.
    const bool posts = o.scenario == "posts";
    const int depth = o.depth;
    const WindowRequestBytes one =
        request(posts ? WindowRequestKind::Post : WindowRequestKind::Send, o.msg);
    std::vector<unsigned char> batch;
    for (int i = 0; i < depth; ++i) {
        batch.insert(batch.end(), one.begin(), one.end());
    }
    std::vector<unsigned char> replies(static_cast<std::size_t>(depth) * kWindowReplySize);
    int fd = -1;
    std::size_t pending = 0; // bytes of a reply read in part
    while (Clock::now() < end) {
        if (fd < 0) {
            if ((fd = connectBlocking(address)) < 0) {
                continue;
            }
            // A reply that never comes must not outlast the run.
            const timeval patience{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
            pending = 0;
            if (!writeAll(fd, batch.data(), batch.size())) {
                ::close(fd);
                fd = -1;
                continue;
            }
        }
        const ssize_t n = ::recv(fd, replies.data() + pending, replies.size() - pending, 0);
        if (n <= 0) {
            ::close(fd);
            fd = -1;
            continue;
        }
        pending += static_cast<std::size_t>(n);
        const std::size_t whole = pending / kWindowReplySize;
        pending %= kWindowReplySize;
        std::memmove(replies.data(), replies.data() + whole * kWindowReplySize, pending);
        count += static_cast<long long>(whole);
        if (!writeAll(fd, batch.data(), whole * kWindowRequestSize)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return count;
}

struct Probe {
    double latencyMs = 0;
    std::uint32_t status = 0; // 0 answered; 1460 time-out; 1400 no connection; else the reply's
};

// One send as a well-behaved client makes it: a connection of its own, waiting for the answer
// until its time-out. A full backlog is waited out, not taken for a missing window.
Probe probeOnce(const Options& o) {
    const auto start = Clock::now();
    const auto deadline = start + kSendTimeout;
    const sockaddr_un address = addressOf(o.socket);
    const auto elapsed = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    const auto leftMs = [&] {
        return static_cast<int>(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                   .count()));
    };
    int fd = -1;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            break;
        }
        const int err = errno;
        ::close(fd);
        fd = -1;
        if ((err != EAGAIN && err != EINTR) || Clock::now() >= deadline) {
            return {elapsed(), err == EAGAIN ? 1460u : 1400u};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const WindowRequestBytes send = request(WindowRequestKind::Send, o.msg);
    std::size_t sent = 0;
    unsigned char reply[kWindowReplySize];
    std::size_t got = 0;
    Probe result{0, 1460};
    while (got < sizeof reply) {
        pollfd p{fd, static_cast<short>(sent < send.size() ? POLLOUT : POLLIN), 0};
        const int left = leftMs();
        if (left <= 0 || ::poll(&p, 1, left) <= 0) {
            break;
        }
        if (sent < send.size()) {
            const ssize_t n = ::send(fd, send.data() + sent, send.size() - sent, MSG_NOSIGNAL);
            if (n <= 0 && errno != EAGAIN && errno != EINTR) {
                result.status = 1400;
                break;
            }
            sent += n > 0 ? static_cast<std::size_t>(n) : 0;
            continue;
        }
        const ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            result.status = 1400;
            break;
        }
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    ::close(fd);
    if (got == sizeof reply) {
        const auto decoded = decodeWindowReply(reply);
        result.status = decoded ? decoded->status : 31u;
    }
    result.latencyMs = elapsed();
    return result;
}

long rssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

bool parse(int argc, char** argv, Options* o) {
    if (argc < 3) {
        return false;
    }
    o->scenario = argv[1];
    o->socket = argv[2];
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--pid") {
            o->pid = static_cast<pid_t>(std::atol(value));
        } else if (key == "--seconds") {
            o->seconds = std::atof(value);
        } else if (key == "--procs") {
            o->procs = std::atoi(value);
        } else if (key == "--depth") {
            o->depth = std::max(1, std::atoi(value));
        } else if (key == "--probe-ms") {
            o->probeMs = std::max(1, std::atoi(value));
        } else if (key == "--msg") {
            o->msg = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 0));
        } else {
            return false;
        }
    }
    return o->scenario == "churn" || o->scenario == "posts" || o->scenario == "pipeline" ||
           o->scenario == "none";
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, &o)) {
        std::fprintf(stderr,
                     "usage: %s churn|posts|pipeline|none SOCKET [--pid PID] [--seconds S] "
                     "[--procs N] [--depth D] [--probe-ms M] [--msg N]\n",
                     argv[0]);
        return 2;
    }
    const auto duration =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    const long rssStart = o.pid > 0 ? rssKb(o.pid) : -1;
    // The attackers fork before this process starts a thread.
    const auto start = Clock::now();
    const auto end = start + duration;
    std::vector<pid_t> children;
    int counts[2] = {-1, -1};
    if (o.scenario != "none") {
        if (::pipe(counts) != 0) {
            return 1;
        }
        for (int i = 0; i < o.procs; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(counts[0]);
                const long long n = attack(o, end);
                [[maybe_unused]] const ssize_t w = ::write(counts[1], &n, sizeof n);
                ::_exit(0);
            }
            if (child > 0) {
                children.push_back(child);
            }
        }
        ::close(counts[1]);
    }
    std::atomic<bool> sampling{true};
    std::atomic<long> rssPeak{rssStart};
    std::thread sampler([&] {
        while (sampling && o.pid > 0) {
            rssPeak = std::max(rssPeak.load(), rssKb(o.pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    // The probe starts a moment in, once the attack is under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(500, o.probeMs)));
    std::vector<Probe> probes;
    while (Clock::now() < end) {
        const auto next = Clock::now() + std::chrono::milliseconds(o.probeMs);
        probes.push_back(probeOnce(o));
        std::this_thread::sleep_until(next);
    }
    long long attacks = 0;
    for (const pid_t child : children) {
        ::waitpid(child, nullptr, 0);
    }
    if (counts[0] >= 0) {
        long long n = 0;
        while (::read(counts[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            attacks += n;
        }
        ::close(counts[0]);
    }
    // The window's memory a little after the attack: what it gave back.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    sampling = false;
    sampler.join();
    const long rssEnd = o.pid > 0 ? rssKb(o.pid) : -1;

    std::vector<double> latencies;
    int answered = 0;
    int answered2s = 0;
    int refused = 0;
    for (const Probe& p : probes) {
        if (p.status == 0) {
            ++answered;
            answered2s += p.latencyMs <= 2000 ? 1 : 0;
            latencies.push_back(p.latencyMs);
        }
        refused += p.status == kErrorNotEnoughQuota ? 1 : 0;
    }
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies.empty() ? -1 : latencies[latencies.size() / 2];
    const double worst = latencies.empty() ? -1 : latencies.back();
    std::printf("scenario=%s procs=%d seconds=%.0f attacks=%lld rss_start_mb=%.1f "
                "rss_peak_mb=%.1f rss_end_mb=%.1f growth_mb=%.1f sends=%zu answered=%d "
                "answered_2s=%d refused_1816=%d median_ms=%.1f max_ms=%.1f alive=%s\n",
                o.scenario.c_str(), o.scenario == "none" ? 0 : o.procs, o.seconds, attacks,
                rssStart / 1024.0, rssPeak / 1024.0, rssEnd / 1024.0, (rssPeak - rssStart) / 1024.0,
                probes.size(), answered, answered2s, refused, median, worst,
                o.pid > 0 && ::kill(o.pid, 0) == 0 ? "yes" : "no");
    return 0;
}
