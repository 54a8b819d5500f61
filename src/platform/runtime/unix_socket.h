#pragma once
// Small blocking helpers over Unix stream sockets with a deadline, shared by the window
// messages' client and the server's check for a running instance.
#include <QString>
#include <chrono>
#include <cstddef>

namespace tzgm::platform {

using SocketClock = std::chrono::steady_clock;

enum class SocketConnect {
    Connected, // *fd holds the connection (close-on-exec, non-blocking)
    Refused,   // a socket file nobody listens on: left by a program that died
    Missing,   // no such file
    Busy,      // someone listens but its queue of connections is full
    Failed,    // anything else (not a socket, no permission, path too long)
};

SocketConnect connectUnixSocket(const QString& path, int* fd);
// The same, waiting out a listener whose queue of connections is full until the deadline: it
// is busy (clients arrive faster than it takes them), not gone. Busy when the deadline passed.
SocketConnect connectUnixSocketBefore(const QString& path, int* fd,
                                      SocketClock::time_point deadline);

// True when the peer has not closed the connection and nothing waits to be read: between
// requests, the state of a connection that can carry the next one.
bool isQuietAndOpen(int fd);

// Both return false when the deadline passed first (*timedOut = true) or the peer went away.
bool sendAllBefore(int fd, const unsigned char* data, std::size_t length,
                   SocketClock::time_point deadline, bool* timedOut);
bool receiveAllBefore(int fd, unsigned char* data, std::size_t length,
                      SocketClock::time_point deadline, bool* timedOut);

} // namespace tzgm::platform
