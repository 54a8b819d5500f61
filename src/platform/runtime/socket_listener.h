#pragma once
// A listening Unix stream socket at a path, watched on the event loop of the thread it lives
// in: the serving side of the window sockets and of the virtual mouse's sockets.
//
// A socket file already at the path is taken over only when nobody answers on it (a program
// that died left it); one that answers belongs to a running instance and is never taken from
// it. The socket is made for the user alone (mode 0600) before anyone can connect, and on
// close it is removed only while it is still ours.
#include <QObject>
#include <QString>

#include <sys/types.h>

class QSocketNotifier;

namespace tzgm::platform {

class SocketListener : public QObject {
    Q_OBJECT
public:
    enum class ListenResult {
        Listening,
        AnotherInstance, // a live program answers at the path
        Failed,          // see the error text
    };

    explicit SocketListener(QObject* parent = nullptr);
    ~SocketListener() override;

    ListenResult listen(const QString& path, QString* error = nullptr);
    void close();
    bool isListening() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

    struct Peer {
        pid_t process = 0;
        uid_t user = static_cast<uid_t>(-1); // unknown when the system would not say
    };
    // Takes the next waiting connection: its descriptor (close-on-exec, non-blocking) and
    // who is at the other end, or -1 when none waits.
    int accept(Peer* peer);

Q_SIGNALS:
    // Connections wait: take them with accept() until it gives -1.
    void incoming();

private:
    void pauseAccepting();

    int fd_ = -1;
    QString path_;
    unsigned long long inode_ = 0; // to remove only our own socket file
    unsigned long long device_ = 0;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace tzgm::platform
