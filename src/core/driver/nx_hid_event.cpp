/*
 * Turns the platform's device notifications into the three signals of TnxHIDEvent. Arrival and
 * removal each emit their own signal first and OnDeviceChange second. The constructor adds two
 * events of its own: a queued OnDeviceChange and, from a one-time timer, an OnDeviceArrival
 * without a change signal. Each emission goes through fireGuarded, so both start-up events need a
 * running event loop but no device.
 */
#include "core/driver/nx_hid_event.h"

#include "platform/devices/device_notifications.h"

#include <exception>

namespace tzgm {

TnxHIDEvent::TnxHIDEvent(QObject* AOwner)
    : TnxHIDEvent(platform::createDeviceNotifications(), AOwner) {}

TnxHIDEvent::TnxHIDEvent(std::unique_ptr<platform::DeviceNotifications> source, QObject* AOwner,
                         std::chrono::milliseconds startupArrivalDelay)
    : QObject(AOwner), source_(std::move(source)) {
    connect(source_.get(), &platform::DeviceNotifications::deviceArrived, this,
            &TnxHIDEvent::deviceArrived);
    connect(source_.get(), &platform::DeviceNotifications::deviceRemoved, this,
            &TnxHIDEvent::deviceRemoved);

    // The first change notice comes as soon as the event loop runs, before the made-up
    // arrival.
    QMetaObject::invokeMethod(
        this, [this] { fireGuarded("OnDeviceChange", [this] { Q_EMIT OnDeviceChange(this); }); },
        Qt::QueuedConnection);

    FTimerToStartMonitor.setSingleShot(true);
    FTimerToStartMonitor.setTimerType(Qt::PreciseTimer);
    FTimerToStartMonitor.setInterval(startupArrivalDelay);
    connect(&FTimerToStartMonitor, &QTimer::timeout, this, &TnxHIDEvent::TimerToStartMonitorTimer);
    FTimerToStartMonitor.start();
}

// Defined here because the header only declares DeviceNotifications, and unique_ptr needs the
// complete type to delete it.
TnxHIDEvent::~TnxHIDEvent() = default;

void TnxHIDEvent::TimerToStartMonitorTimer() {
    FTimerToStartMonitor.stop();
    fireGuarded("OnDeviceArrival", [this] { Q_EMIT OnDeviceArrival(this); });
}

void TnxHIDEvent::deviceArrived() {
    fireGuarded("OnDeviceArrival", [this] { Q_EMIT OnDeviceArrival(this); });
    // This signal has a guard of its own, so a throwing arrival handler does not keep the change
    // notice from going out.
    fireGuarded("OnDeviceChange", [this] { Q_EMIT OnDeviceChange(this); });
}

void TnxHIDEvent::deviceRemoved() {
    fireGuarded("OnDeviceRemove", [this] { Q_EMIT OnDeviceRemove(this); });
    fireGuarded("OnDeviceChange", [this] { Q_EMIT OnDeviceChange(this); });
}

template <typename Fire> void TnxHIDEvent::fireGuarded(const char* event, Fire&& fire) {
    try {
        fire();
    } catch (const std::exception& e) {
        qCritical("TnxHIDEvent: %s handler raised: %s", event, e.what());
    } catch (...) {
        qCritical("TnxHIDEvent: %s handler raised an unknown exception", event);
    }
}

} // namespace tzgm
