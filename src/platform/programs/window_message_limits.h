#pragma once
// What one client of a window's message socket may make the window hold, and for how long.
// Any process of the user can connect; these keep one that floods, stalls or never reads from
// growing the window's memory or locking the other program out. A client past a limit is
// dropped, or its request refused, and the window goes on serving the others.
#include <QtGlobal>

#include <chrono>
#include <cstddef>

namespace tzgm::platform {

struct WindowServerLimits {
    // Connections held at once. A new one past it takes the place of the connection that has
    // done nothing for the longest (one whose send waits for its answer is never taken), so a
    // real sender always gets in.
    std::size_t connections = 32;
    // A request begun must arrive whole within this time; a real sender writes its 32 bytes
    // at once.
    std::chrono::milliseconds requestDeadline{2000};
    // A connection with nothing under way is closed after this time.
    std::chrono::milliseconds idleDeadline{30000};
    // Bytes of replies a client may leave unread (some 2,700 replies) before it is dropped.
    qint64 unreadReplyBytes = 64 * 1024;
    // Messages of one client process waiting for the handler; more are refused with
    // kErrorNotEnoughQuota. The sends of another process wait behind at most this many of a
    // flooding one, well within their time-out.
    std::size_t queueShare = 32;
    // Messages waiting for the handler from every client together. When they are all taken, a
    // process holding fewer than the heaviest sender takes the place of that sender's oldest
    // message (a post is dropped, a send refused with kErrorNotEnoughQuota): a process with
    // nothing queued is always served, however many others flood the window.
    std::size_t queueLimit = 1024;

    // The work of one turn of the window's event loop, so that clients arriving, streaming or
    // pipelining faster than the window serves them cannot keep it from the others, from its
    // drawing and from its timers; what is left waits for the next turn:
    // connections taken from the listening socket (the system holds the rest);
    std::size_t acceptsPerTurn = 16;
    // requests read from one connection before the next connection's turn;
    std::size_t requestsPerTurn = 8;
    // queued messages handed to the handler.
    std::size_t messagesPerTurn = 64;
};

} // namespace tzgm::platform
