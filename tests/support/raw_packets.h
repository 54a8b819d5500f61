#pragma once
// Command packets built by hand, byte by byte, for tests that speak to the virtual mouse
// below the senders: they can break any field on purpose.
#include <QByteArray>

namespace tzgm::test {

// A 2059-byte block write (command 2) of data at address, with the filler bytes the senders
// leave in the unused command bytes.
QByteArray blockWrite(int address, const QByteArray& data);

} // namespace tzgm::test
