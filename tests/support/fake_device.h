#pragma once
// An in-process device object that records every synchronous call and answers with a set
// status: for tests of what the programs send, without a virtual mouse.
#include "core/driver/nx_std_command.h"
#include "platform/devices/device_object.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <memory>

namespace tzgm::test {

struct RecordedCall {
    std::uint32_t code = 0;
    QByteArray input;
};

struct FakeDeviceLog {
    QList<RecordedCall> calls;
    bool present = true;
    std::uint32_t status = 0; // what every call answers
};

// Makes the component open fake devices that write into log.
void useFakeDevice(TnxSTDCommand& command, std::shared_ptr<FakeDeviceLog> log);

} // namespace tzgm::test
