#pragma once
// The device-arrival watcher: tells its owner when a HID device arrives or leaves, and
// reports one arrival on its own a moment after it is created, so that the owner starts its
// work once the program is up even when no device changes at all.
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace tzgm {
namespace platform {
class DeviceNotifications;
}

class TnxHIDEvent : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds StartupArrivalDelay{1500};

    // Watches the platform's own notifications.
    explicit TnxHIDEvent(QObject* AOwner = nullptr);
    // Watches `source` (a test drives it by emitting its signals); the made-up arrival comes
    // `startupArrivalDelay` after construction.
    TnxHIDEvent(std::unique_ptr<platform::DeviceNotifications> source, QObject* AOwner = nullptr,
                std::chrono::milliseconds startupArrivalDelay = StartupArrivalDelay);
    ~TnxHIDEvent() override;

    platform::DeviceNotifications& notifications() const { return *source_; }

Q_SIGNALS:
    void OnDeviceArrival(QObject* Sender);
    void OnDeviceRemove(QObject* Sender);
    // A device node changed; fired once when the event loop first runs and with every
    // arrival or removal.
    void OnDeviceChange(QObject* Sender);

private:
    void TimerToStartMonitorTimer();
    void deviceArrived();
    void deviceRemoved();
    // A handler that throws must not take the watcher down: the exception is reported as
    // an unhandled one would be and the next notification is delivered as usual.
    template <typename Fire> void fireGuarded(const char* event, Fire&& fire);

    std::unique_ptr<platform::DeviceNotifications> source_;
    QTimer FTimerToStartMonitor;
};

} // namespace tzgm
