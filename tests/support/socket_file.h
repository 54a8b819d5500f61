#pragma once
// A Unix socket bound at a path for as long as the object lives: what a device looks like in
// the runtime devices folder, without a device behind it.
#include <QString>

namespace tzgm::test {

class SocketFile {
public:
    explicit SocketFile(const QString& path);
    ~SocketFile();
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

    bool isBound() const { return fd_ >= 0; }

private:
    QString path_;
    int fd_ = -1;
};

} // namespace tzgm::test
