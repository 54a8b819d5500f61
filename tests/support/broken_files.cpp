/*
 * Creates the kinds of path a file reader must refuse, gives the test name and refusal text for
 * each, and checks that work does not block on a pipe. For that check the work runs on the calling
 * thread beside a watchdog thread, and the two share a mutex and the done flag. After ten seconds
 * the watchdog feeds the pipe until the work ends, so a stuck reader yields false instead of a
 * hung test.
 */
#include "support/broken_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tzgm::test {

bool makeBrokenFile(const QString& path, BrokenFile kind) {
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case BrokenFile::Pipe:
        return ::mkfifo(native.constData(), 0600) == 0;
    case BrokenFile::Folder:
        return QDir().mkdir(path);
    case BrokenFile::EndlessDevice:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case BrokenFile::Huge: {
        QFile file(path);
        // 64 << 20 is 67108864 bytes, reached by setting the length without writing any data.
        return file.open(QIODevice::WriteOnly) && file.resize(qint64{64} << 20);
    }
    }
    return false;
}

const char* nameOf(BrokenFile kind) {
    switch (kind) {
    case BrokenFile::Pipe:
        return "Pipe";
    case BrokenFile::Folder:
        return "Folder";
    case BrokenFile::EndlessDevice:
        return "EndlessDevice";
    case BrokenFile::Huge:
        return "Huge";
    }
    return "";
}

const char* refusalOf(BrokenFile kind) {
    switch (kind) {
    case BrokenFile::Pipe:
        return "is a pipe";
    case BrokenFile::Folder:
        return "is a folder";
    case BrokenFile::EndlessDevice:
        return "is a device";
    case BrokenFile::Huge:
        return "is too large";
    }
    return "";
}

bool endsWithoutWaitingOn(const QString& pipe, const std::function<void()>& work) {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool fed = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (changed.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
            return;
        }
        fed = true;
        const QByteArray native = QFile::encodeName(pipe);
        const std::vector<char> garbage(64 * 1024, 'x');
        // Opening for writing sets free a reader waiting in open; the bytes one waiting in read.
        while (!done) {
            // With O_NONBLOCK the open fails at once while nobody has the pipe open for reading,
            // so the watchdog itself cannot get stuck; it tries again after 100 ms.
            const int writer = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                [[maybe_unused]] const auto n = ::write(writer, garbage.data(), garbage.size());
                ::close(writer);
            }
            changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; });
        }
    });
    work();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    changed.notify_all();
    watchdog.join();
    // Read after the join, when the watchdog can no longer change it.
    return !fed;
}

} // namespace tzgm::test
