#pragma once
// Unix stream sockets at a path, below QLocalSocket and QLocalServer, for tests that decide
// every byte and every moment themselves. Each gives the descriptor, or -1, also for a path
// longer than a socket address holds.
#include <QString>

namespace tzgm::test {

// Bound at path and not listening: connections to it are refused.
int bindUnixSocket(const QString& path);
// Bound at path, in place of a file left there, and listening.
int listenUnixSocket(const QString& path, int backlog);
int connectUnixSocket(const QString& path);

} // namespace tzgm::test
