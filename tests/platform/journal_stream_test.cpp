// The stream into the systemd journal: the header the journal expects, then the program's lines.
#include "platform/programs/journal_stream.h"
#include "support/unix_socket.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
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

} // namespace
