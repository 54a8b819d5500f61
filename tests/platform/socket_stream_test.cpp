// A socket stream against a plain peer: what is written arrives whole however little the peer
// reads at a time, a peer that sends more than the read limit is held back without losing a
// byte, the last bytes before an end are handed over before the end is told, and a stream
// closed after writing delivers everything first.
#include "platform/runtime/socket_stream.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using tzgm::platform::SocketStream;
using tzgm::test::waitUntil;

namespace {

// Bytes that tell their own position, so a lost or doubled stretch shows.
QByteArray pattern(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

class SocketStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        stream = new SocketStream(fds[0]);
        peer = fds[1];
        QObject::connect(stream, &SocketStream::readyRead, [this] { ++readyReads; });
        QObject::connect(stream, &SocketStream::closed, [this] { ++closes; });
    }
    void TearDown() override {
        delete stream;
        if (peer >= 0) {
            ::close(peer);
        }
    }

    // Reads from the peer's end, chunk bytes at a time, until count have come or nothing more
    // comes in time; the event loop runs in between, as it would while the peer is slow.
    QByteArray peerReads(qsizetype count, qsizetype chunk) {
        QByteArray got;
        while (got.size() < count) {
            pollfd p{peer, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) {
                if (!waitUntil(
                        [&] {
                            pollfd q{peer, POLLIN, 0};
                            return ::poll(&q, 1, 0) > 0;
                        },
                        10s)) {
                    break;
                }
            }
            char buffer[65536];
            const ssize_t n = ::recv(peer, buffer, static_cast<std::size_t>(chunk), 0);
            if (n <= 0) {
                break;
            }
            got.append(buffer, n);
        }
        return got;
    }

    void peerSends(const QByteArray& bytes) {
        ASSERT_EQ(
            ::send(peer, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL),
            bytes.size());
    }

    SocketStream* stream = nullptr;
    int peer = -1;
    int readyReads = 0;
    int closes = 0;
};

TEST_F(SocketStreamTest, WhatIsWrittenArrivesWholeThoughThePeerReadsLittleAtATime) {
    // Far more than the socket's own buffer: most of it waits in the stream.
    const QByteArray bytes = pattern(4 * 1024 * 1024);
    ASSERT_TRUE(stream->write(bytes.left(1000)));
    ASSERT_TRUE(stream->write(bytes.mid(1000)));
    EXPECT_GT(stream->bytesToWrite(), 0);
    EXPECT_EQ(peerReads(bytes.size(), 4096), bytes);
    EXPECT_TRUE(waitUntil([&] { return stream->bytesToWrite() == 0; }));
    EXPECT_EQ(closes, 0);
}

TEST_F(SocketStreamTest, APeerPastTheReadLimitIsHeldBackAndLosesNothing) {
    constexpr qsizetype kLimit = 256;
    stream->setReadBufferSize(kLimit);
    const QByteArray bytes = pattern(100000);
    // The socket takes all of it at once; the stream must not.
    peerSends(bytes);
    QByteArray taken;
    while (taken.size() < bytes.size()) {
        ASSERT_TRUE(waitUntil([&] { return stream->bytesAvailable() > 0; }))
            << taken.size() << " bytes taken";
        EXPECT_LE(stream->bytesAvailable(), kLimit);
        // A byte at a time, a line and a block: every way of taking bytes keeps the order.
        char one = 0;
        ASSERT_EQ(stream->read(&one, 1), 1);
        taken.append(one);
        taken.append(stream->canReadLine() ? stream->readLine() : stream->readAll());
    }
    EXPECT_EQ(taken, bytes);
}

TEST_F(SocketStreamTest, TheLastBytesBeforeThePeerLeavesAreHandedOverFirst) {
    peerSends("last words\n");
    ::close(peer);
    peer = -1;
    QByteArray line;
    QObject::connect(stream, &SocketStream::readyRead, [&] {
        // Nothing of the end may show while the bytes are being taken.
        EXPECT_EQ(closes, 0);
        line += stream->readAll();
    });
    ASSERT_TRUE(waitUntil([&] { return closes == 1; }));
    EXPECT_EQ(line, "last words\n");
    EXPECT_FALSE(stream->isOpen());
    EXPECT_FALSE(stream->write("more")) << "a closed stream takes nothing";
}

TEST_F(SocketStreamTest, WritingToAPeerThatLeftFailsAndTellsTheEndOnce) {
    ::close(peer);
    peer = -1;
    // The system may take a first write before it knows; the failure shows by the second.
    const bool first = stream->write("hello");
    const bool second = stream->write("again");
    EXPECT_FALSE(first && second);
    EXPECT_EQ(closes, 0) << "the end is told from the event loop, not inside write";
    ASSERT_TRUE(waitUntil([&] { return closes > 0; }));
    tzgm::test::runEventLoopFor(50ms);
    EXPECT_EQ(closes, 1);
}

TEST_F(SocketStreamTest, ClosingAfterWritingDeliversEverythingThenEnds) {
    const QByteArray bytes = pattern(1024 * 1024);
    ASSERT_TRUE(stream->write(bytes));
    stream->closeAfterWriting();
    EXPECT_FALSE(stream->write("late")) << "nothing is taken once closing";
    EXPECT_EQ(peerReads(bytes.size() + 1, 65536), bytes) << "then the end, nothing after it";
    EXPECT_TRUE(waitUntil([&] { return closes == 1; }));
}

TEST_F(SocketStreamTest, AbortDropsWhatWaitsAndEndsAtOnce) {
    ASSERT_TRUE(stream->write(pattern(4 * 1024 * 1024)));
    ASSERT_GT(stream->bytesToWrite(), 0);
    stream->abort();
    EXPECT_FALSE(stream->isOpen());
    EXPECT_EQ(stream->bytesToWrite(), 0);
    ASSERT_TRUE(waitUntil([&] { return closes == 1; }));
    // The peer sees what the system had taken, then the end.
    char sink[65536];
    ssize_t n = 0;
    while ((n = ::recv(peer, sink, sizeof sink, 0)) > 0) {
    }
    EXPECT_EQ(n, 0);
}

} // namespace
