// The stream into the systemd journal: the header the journal expects, then the program's lines.
#include "platform/programs/journal_stream.h"
#include "support/unix_socket.h"

#include "support/wait_until.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using tzgm::platform::openJournalStream;

TEST(JournalStream, SendsTheHeaderThenTheProgramsLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stdout"));
    const int server = tzgm::test::listenUnixSocket(path, 1);
    ASSERT_GE(server, 0);
    const int stream = openJournalStream(QStringLiteral("tzGM\nMonitor"), path);
    ASSERT_GE(stream, 0);
    const int peer = ::accept(server, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    ASSERT_EQ(::write(stream, "ready\n", 6), 6);
    ::close(stream);

    QByteArray got;
    char buffer[256];
    for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;) {
        got.append(buffer, n);
    }
    // identifier (one line), no unit, priority 6, no level prefix, no copies elsewhere.
    EXPECT_EQ(got, QByteArray("tzGM Monitor\n\n6\n0\n0\n0\n0\nready\n"));
    ::close(peer);
    ::close(server);
}

TEST(JournalStream, WithoutAJournalThereIsNoStream) {
    QTemporaryDir dir;
    EXPECT_EQ(
        openJournalStream(QStringLiteral("tzGMMonitor"), dir.filePath(QStringLiteral("none"))), -1);
    EXPECT_EQ(openJournalStream(QStringLiteral("tzGMMonitor"), QString(200, QLatin1Char('x'))), -1);
}

// A journal that takes no connections (its queue of them full, nothing accepted) would hold a
// blocking connect, and with it the window that starts a program, until it takes one, if ever.
TEST(JournalStream, AJournalThatTakesNoConnectionIsGivenUpAtOnce) {
    using namespace std::chrono_literals;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stdout"));
    const int server = tzgm::test::listenUnixSocket(path, 0);
    ASSERT_GE(server, 0);
    // Connections nobody accepts, until the system takes no more.
    std::vector<int> held;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    for (int i = 0; i < 64; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            break;
        }
        held.push_back(fd);
    }
    ASSERT_LT(held.size(), 64u) << "the journal's queue of connections never filled";

    auto opened = std::async(std::launch::async,
                             [&path] { return openJournalStream(QStringLiteral("tzGM"), path); });
    const bool returned = tzgm::test::waitUntil(
        [&] { return opened.wait_for(0s) == std::future_status::ready; }, 10s);
    // Closing the journal frees a connect that still waits, so the test ends either way.
    ::close(server);
    for (const int fd : held) {
        ::close(fd);
    }
    const int stream = opened.get();
    EXPECT_TRUE(returned) << "the connect waited for the journal";
    EXPECT_EQ(stream, -1);
    if (stream >= 0) {
        ::close(stream);
    }
}

} // namespace
