#pragma once
// An in-process device object that records every synchronous call and answers with a set
// status: for tests and benchmarks of what the programs send, without a virtual mouse.
#include "core/driver/nx_std_command.h"
#include "platform/devices/device_object.h"
#include "platform/devices/device_protocol.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <memory>
#include <optional>

namespace tzgm::test {

struct RecordedCall {
    std::uint32_t code = 0;
    QByteArray input;
};

struct FakeDeviceLog {
    QList<RecordedCall> calls; // the failed ones too
    bool present = true;       // false: opening the device fails as with no mouse plugged in
    std::uint32_t status = 0;  // what every call answers before failFrom
    // The mouse pulled out in the middle of a sequence: the call that would stand at this
    // position of calls (1 for the first) and every later one answer failStatus. Clearing
    // calls starts the count again.
    std::optional<int> failFrom;
    std::uint32_t failStatus = platform::kErrorDeviceNotConnected;
};

// Makes the component open fake devices that write into log.
void useFakeDevice(TnxSTDCommand& command, std::shared_ptr<FakeDeviceLog> log);

} // namespace tzgm::test
