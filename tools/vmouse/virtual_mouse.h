#pragma once
// The virtual mouse: serves the device socket <runtime>/devices/NAME with the driver's three
// control codes, keeps the mouse's memory, and takes the control verbs (event, unplug, plug)
// on <runtime>/vmouse/NAME.
#include "vmouse_state.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <deque>

namespace tzgm::vmouse {

class VirtualMouse : public QObject {
    Q_OBJECT
public:
    VirtualMouse(QString name, QString stateFolder, QObject* parent = nullptr);
    ~VirtualMouse() override;

    // Opens the state and starts serving; false and *error when it cannot.
    bool start(QString* error);
    // Leaves: pending reads end with 1167, every handle is dropped, the socket disappears.
    void unplug();
    bool plug(QString* error);
    void injectEvents(const QList<std::uint16_t>& ids);

private:
    struct PendingRead {
        QPointer<QLocalSocket> socket;
        std::uint32_t id;
    };

    void acceptDevice();
    void acceptControl();
    void readDevice(QLocalSocket* socket);
    void readControl(QLocalSocket* socket);
    void handleRequest(QLocalSocket* socket, std::uint32_t code, std::uint32_t id,
                       const QByteArray& input, std::uint32_t outLength);
    void handleCommand(QLocalSocket* socket, std::uint32_t id, const QByteArray& input,
                       std::uint32_t outLength);
    void handleMonitorTable(QLocalSocket* socket, std::uint32_t id, const QByteArray& input,
                            std::uint32_t outLength);
    void cancelRead(QLocalSocket* socket, std::uint32_t id);
    void deliverEvents();
    void refuse(QLocalSocket* socket, std::uint32_t id, std::uint32_t code, std::uint32_t status);
    void reply(QLocalSocket* socket, std::uint32_t id, std::uint32_t status,
               const QByteArray& data);
    void restartSoon();
    bool listenOn(QLocalServer& server, const QString& path, QString* error);
    void warn(const QString& message);

    QString name_;
    QString stateFolder_;
    QString devicePath_;
    QString controlPath_;
    VmouseState state_;
    QLocalServer device_;
    QLocalServer control_;
    QHash<QLocalSocket*, QByteArray> incoming_;
    std::deque<PendingRead> reads_;
    std::deque<std::uint16_t> events_;
    // Brings the device back after command 1; an unplug or plug from the control socket
    // stops it, so the person's choice is not undone a moment later.
    QTimer restart_;
};

} // namespace tzgm::vmouse
