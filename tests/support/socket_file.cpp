/*
 * Binds a socket in the constructor and removes its file in the destructor.
 */
#include "support/socket_file.h"

#include "support/unix_socket.h"

#include <QFile>

#include <unistd.h>

namespace tzgm::test {

SocketFile::SocketFile(const QString& path) : path_(path), fd_(bindUnixSocket(path)) {}

SocketFile::~SocketFile() {
    // After a failed bind, a file at the path is not ours to remove.
    if (fd_ >= 0) {
        ::unlink(QFile::encodeName(path_).constData());
        ::close(fd_);
    }
}

} // namespace tzgm::test
