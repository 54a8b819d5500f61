#pragma once
// A FIFO without a writer blocks an ordinary open for ever; readers that must refuse one at
// once are run against it here in a way that cannot hang the test.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <utility>

namespace tzgm::test {

inline bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Runs read on a thread of its own and gives what it returns; ended tells whether it came
// back within limit. A reader still blocked on the FIFO then is set free by opening the FIFO
// for writing once, so the test fails instead of hanging.
template <typename Read>
auto readBesideFifo(const QString& fifo, Read read, bool& ended,
                    std::chrono::seconds limit = std::chrono::seconds(30)) {
    auto reading = std::async(std::launch::async, std::move(read));
    ended = reading.wait_for(limit) == std::future_status::ready;
    if (!ended) {
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
    }
    return reading.get();
}

} // namespace tzgm::test
