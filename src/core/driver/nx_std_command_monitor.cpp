// The monitoring side of TnxSTDCommand: the monitor table, the two return-data readers and
// the restart after device arrivals and removals.
//
// The readers take turns on one pending read: the reader whose read completes first gives
// the turn to the other one, which issues the next read at once, and only then hands its own
// buffer to OnDataReceived. A slow handler therefore never delays the driver.
//
// Only the main thread starts and stops the readers, and a stop always runs in this order:
// stop event, end the pending read (the handle's close wakes a waiting reader and refuses a
// read issued after it), join both readers, and only then free the read handle. Nothing a
// reader uses is freed while it runs, whatever order starts, stops, arrivals and removals
// come in.
#include "core/driver/debounce_timer.h"
#include "core/driver/nx_hid_event.h"
#include "core/driver/nx_std_command.h"
#include "core/records/range_error.h"
#include "platform/devices/device_notifications.h"
#include "platform/devices/device_protocol.h"
#include "platform/runtime/event_path_stamps.h"

#include <QThread>
#include <exception>
#include <vector>

namespace tzgm {

// One reader's buffers and returned-byte count, kept for the whole run: no allocation per
// read.
struct TnxSTDCommand::ReaderRun {
    ReadSettings settings;
    std::vector<unsigned char> input = std::vector<unsigned char>(MaxReportLength, 0);
    std::vector<unsigned char> output = std::vector<unsigned char>(MaxReportLength, 0);
    std::size_t returned = 0;
};

void TnxSTDCommand::InitMonitoring(std::unique_ptr<platform::DeviceNotifications> Notifications) {
    FTimerToStartMonitor = std::make_unique<DebounceTimer>(FTimings.restartDelay);
    connect(FTimerToStartMonitor.get(), &DebounceTimer::settled, this,
            &TnxSTDCommand::TimerToStartMonitorTimer);
    FHIDEvent = std::make_unique<TnxHIDEvent>(std::move(Notifications), nullptr,
                                              FTimings.startupArrivalDelay);
    connect(FHIDEvent.get(), &TnxHIDEvent::OnDeviceArrival, this,
            &TnxSTDCommand::HIDEventDeviceArrival);
    connect(FHIDEvent.get(), &TnxHIDEvent::OnDeviceRemove, this,
            &TnxSTDCommand::HIDEventDeviceRemove);
}

TnxSTDCommand::~TnxSTDCommand() {
    FTimerToStartMonitor->cancel();
    FTurns.setStop();
    // A reader in the middle of a delivery gets a moment to finish it before its read is
    // ended under it; with no reader running there is nothing to wait for.
    if (RunningReaders() > 0 && FTimings.destroyPause.count() > 0) {
        QThread::msleep(static_cast<unsigned long>(FTimings.destroyPause.count()));
    }
    StopReaders();
    CloseDevice(true);
}

void TnxSTDCommand::SetDeviceInitData(const void* DeviceInitData, Cardinal DeviceInitDataSize,
                                      Cardinal DeviceInitIoControlCode, Cardinal ReadIoControlCode,
                                      Integer AInputReportLength, Integer AOutputReportLength) {
    if (DeviceInitDataSize == 0) {
        return;
    }
    checkedRange(AInputReportLength, 0, MaxReportLength, "input report length");
    checkedRange(AOutputReportLength, 0, MaxReportLength, "output report length");
    checkedRange(DeviceInitDataSize, 1, platform::kDeviceWireMaxLength, "monitor table size");
    FDeviceInitData = QByteArray(static_cast<const char*>(DeviceInitData),
                                 static_cast<qsizetype>(DeviceInitDataSize));
    FDeviceDataInitIOCode = DeviceInitIoControlCode;
    FReadIOCode = ReadIoControlCode;
    FInputReportLength = static_cast<Cardinal>(AInputReportLength);
    FOutputReportLength = static_cast<Cardinal>(AOutputReportLength);
}

Cardinal TnxSTDCommand::SendDeviceInitData() {
    // The call hands the same buffer back filled with the driver's answer: send a scratch
    // copy, so the table held here stays exactly what was given and the next restart sends
    // it unchanged.
    QByteArray scratch = FDeviceInitData;
    // Without a table this is an empty call with the init code: its result still tells
    // whether the device is there and what it makes of it, rather than passing for success.
    return DeviceRW(scratch.data(), static_cast<Integer>(scratch.size()), FDeviceDataInitIOCode);
}

Cardinal TnxSTDCommand::SetMonitorData() {
    return SendDeviceInitData();
}

Cardinal TnxSTDCommand::SetMonitorData(const void* DeviceInitData, Cardinal DeviceInitDataSize,
                                       Cardinal DeviceInitIoControlCode, Cardinal ReadIoControlCode,
                                       Integer AInputReportLength, Integer AOutputReportLength) {
    if (DeviceInitDataSize == 0) {
        return platform::kErrorSuccess;
    }
    SetDeviceInitData(DeviceInitData, DeviceInitDataSize, DeviceInitIoControlCode,
                      ReadIoControlCode, AInputReportLength, AOutputReportLength);
    return SendDeviceInitData();
}

void TnxSTDCommand::StartMonitorDevice() {
    RestartMonitor(true);
}

void TnxSTDCommand::StopMonitorDevice() {
    RestartMonitor(false);
}

void TnxSTDCommand::SetOnDataReceived(TDataReceivedEvent handler) {
    auto shared =
        handler ? std::make_shared<const TDataReceivedEvent>(std::move(handler)) : nullptr;
    std::lock_guard lock(FDataReceivedLock);
    FDataReceivedEvent = std::move(shared);
}

int TnxSTDCommand::RunningReaders() const {
    return (FIdThreadComponentGetData1.terminated() ? 0 : 1) +
           (FIdThreadComponentGetData2.terminated() ? 0 : 1);
}

void TnxSTDCommand::StopReaders() {
    FTurns.setStop();
    if (FHidOverlappedRead) {
        FHidOverlappedRead->close();
    }
    try {
        FIdThreadComponentGetData1.join();
        FIdThreadComponentGetData2.join();
    } catch (const std::exception& e) {
        qWarning("TnxSTDCommand: waiting for the readers failed: %s", e.what());
    }
    CloseDevice(false);
}

void TnxSTDCommand::RestartMonitor(bool Start) {
    if (FDeviceInitData.isEmpty()) {
        return;
    }
    // The readers are started, joined and their handle freed by the component's own thread
    // only: from a reader (a handler) a stop would join itself and free the handle still in
    // use under it, from any other thread it would race the owner's restarts.
    if (QThread::currentThread() != thread()) {
        qWarning("TnxSTDCommand: monitoring can only be started or stopped on its own thread");
        return;
    }
    // Readers that ended on their own (the device left) are joined here too, so a start
    // always begins from no reader thread at all.
    StopReaders();
    FActive = false;
    if (!Start || !OpenDevice(false, true)) {
        return;
    }
    FActive = true;
    SendDeviceInitData();
    FTurns.reset();
    FTurns.giveTurn(1);
    FLastReaderExitCode = 0;
    ReadSettings settings;
    settings.handle = FHidOverlappedRead.get();
    settings.readCode = FReadIOCode;
    settings.inputLength = FInputReportLength;
    settings.outputLength = FOutputReportLength;
    try {
        FIdThreadComponentGetData1.start([this, settings] { GetDataThreadRun(1, settings); });
        FIdThreadComponentGetData2.start([this, settings] { GetDataThreadRun(2, settings); });
    } catch (const std::exception& e) {
        // Without both readers the turns cannot go round; leave monitoring off until the
        // next restart rather than half on.
        qWarning("TnxSTDCommand: cannot start the readers: %s", e.what());
        StopReaders();
        FActive = false;
    }
}

void TnxSTDCommand::GetDataThreadRun(int reader, ReadSettings settings) {
    // Nothing may escape a reader's thread: it would end the whole program.
    try {
        const int other = reader == 1 ? 2 : 1;
        ReaderRun run;
        run.settings = settings;
        while (FTurns.waitForTurnOrStop(reader) == ReaderTurns::Woken::Turn) {
            Cardinal result = 0;
            try {
                result = ReadReturnData(run);
            } catch (const RangeError& e) {
                qWarning("TnxSTDCommand: reader %d: %s", reader, e.what());
                result = platform::kErrorInsufficientBuffer;
            }
            if (result != 0) {
                // A read ended by a stop says nothing about the device; only a reader that
                // ended on its own leaves its code (which may be the device's own 1).
                if (!FTurns.stopped()) {
                    FLastReaderExitCode = result;
                }
                return;
            }
            FTurns.giveTurn(other);
            if (run.returned > 0) {
                Deliver(run);
            }
        }
    } catch (const std::exception& e) {
        qWarning("TnxSTDCommand: reader %d failed: %s", reader, e.what());
        FLastReaderExitCode = platform::kErrorGenFailure;
    } catch (...) {
        qWarning("TnxSTDCommand: reader %d failed with an unknown exception", reader);
        FLastReaderExitCode = platform::kErrorGenFailure;
    }
}

Cardinal TnxSTDCommand::ReadReturnData(ReaderRun& run) {
    run.returned = 0;
    platform::DeviceObject& handle = *run.settings.handle;
    const Cardinal started =
        handle.startIoControl(run.settings.readCode, run.input.data(), run.settings.inputLength,
                              run.settings.outputLength);
    if (started != platform::kErrorIoPending) {
        return started;
    }
    std::size_t returned = 0;
    const Cardinal status =
        handle.waitIoControl(run.output.data(), run.settings.outputLength, &returned, -1);
    platform::stampEventPath("reader-read");
    if (FTurns.stopped()) {
        return 1;
    }
    // Any failure ends this reader: carrying on would only issue the same failing read
    // again and again, the two readers spinning through their turns.
    if (status != platform::kErrorSuccess) {
        return status;
    }
    // A length beyond what was asked for is the device's error; nothing past the buffer is
    // ever read.
    checkedRange(static_cast<std::int64_t>(returned), 0, run.settings.outputLength,
                 "returned length");
    run.returned = returned;
    return 0;
}

void TnxSTDCommand::Deliver(const ReaderRun& run) {
    std::shared_ptr<const TDataReceivedEvent> handler;
    {
        std::lock_guard lock(FDataReceivedLock);
        handler = FDataReceivedEvent;
    }
    if (!handler) {
        return;
    }
    try {
        (*handler)(run.output.data(), static_cast<Cardinal>(run.returned));
    } catch (const std::exception& e) {
        qCritical("TnxSTDCommand: OnDataReceived raised: %s", e.what());
    } catch (...) {
        qCritical("TnxSTDCommand: OnDataReceived raised an unknown exception");
    }
}

void TnxSTDCommand::TimerToStartMonitorTimer() {
    FTimerToStartMonitor->cancel();
    RestartMonitor(true);
}

void TnxSTDCommand::HIDEventDeviceArrival(QObject* Sender) {
    Q_EMIT OnDeviceArrialEvent(Sender);
    FTimerToStartMonitor->poke();
}

void TnxSTDCommand::HIDEventDeviceRemove(QObject* Sender) {
    Q_EMIT OnDeviceRemovalEvent(Sender);
    // The readers end now rather than at the restart; monitoring stays on in name until
    // the restart finds out whether the device is back.
    StopReaders();
    FTimerToStartMonitor->poke();
}

} // namespace tzgm
