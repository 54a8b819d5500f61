/*
 * Turns typed registry values into raw bytes and back, on top of the virtual readValue and
 * writeValue that a back end supplies. The typed reads go through readTyped, which checks the
 * stored type before the bytes are decoded; the writes encode first and pass the matching type
 * along. Numbers and text units are little-endian whatever the machine. A typed read that does not
 * return Ok leaves the caller's output argument untouched.
 */
#include "platform/storage/registry.h"

#include <QtEndian>

#include <utility>

namespace tzgm::platform {

const char* registryStatusText(RegistryStatus status) {
    switch (status) {
    case RegistryStatus::Ok:
        return "ok";
    case RegistryStatus::NotFound:
        return "not found";
    case RegistryStatus::AccessDenied:
        return "access denied";
    case RegistryStatus::WrongType:
        return "value of another type";
    case RegistryStatus::Failed:
        return "registry database error";
    }
    return "unknown";
}

RegistryStatus RegistryKey::readTyped(const QString& name, std::uint32_t type, QByteArray& data) {
    RegistryValue value;
    const RegistryStatus status = readValue(name, value);
    if (status != RegistryStatus::Ok) {
        return status;
    }
    if (value.type != type) {
        return RegistryStatus::WrongType;
    }
    data = std::move(value.data);
    return RegistryStatus::Ok;
}

RegistryStatus RegistryKey::readBinary(const QString& name, QByteArray& data) {
    return readTyped(name, REG_BINARY, data);
}

RegistryStatus RegistryKey::readDword(const QString& name, std::uint32_t& number) {
    QByteArray data;
    const RegistryStatus status = readTyped(name, REG_DWORD, data);
    if (status != RegistryStatus::Ok) {
        return status;
    }
    // A matching type does not vouch for the length, and the decoding below takes four bytes
    // regardless.
    if (data.size() != 4) {
        return RegistryStatus::WrongType;
    }
    number = qFromLittleEndian<quint32>(data.constData());
    return RegistryStatus::Ok;
}

RegistryStatus RegistryKey::readString(const QString& name, QString& text) {
    QByteArray data;
    const RegistryStatus status = readTyped(name, REG_SZ, data);
    if (status != RegistryStatus::Ok) {
        return status;
    }
    if (data.size() % 2 != 0) {
        return RegistryStatus::WrongType;
    }
    QString result;
    const auto units = data.size() / 2;
    result.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        const auto unit = qFromLittleEndian<quint16>(data.constData() + 2 * i);
        // The text ends at the first zero unit, or with the data when there is none: the bytes 41
        // 00 00 00 give "A", and no bytes give an empty string.
        if (unit == 0) {
            break;
        }
        result.append(QChar(unit));
    }
    text = result;
    return RegistryStatus::Ok;
}

// A value of any type counts. A failed read gives false too, just like a missing value.
bool RegistryKey::valueExists(const QString& name) {
    RegistryValue value;
    return readValue(name, value) == RegistryStatus::Ok;
}

RegistryStatus RegistryKey::writeBinary(const QString& name, const QByteArray& data) {
    return writeValue(name, REG_BINARY, data);
}

RegistryStatus RegistryKey::writeDword(const QString& name, std::uint32_t number) {
    QByteArray data(4, '\0');
    qToLittleEndian<quint32>(number, data.data());
    return writeValue(name, REG_DWORD, data);
}

RegistryStatus RegistryKey::writeString(const QString& name, const QString& text) {
    // Stored as the system stores it: UTF-16LE code units with a terminating zero.
    QByteArray data(2 * (text.size() + 1), '\0');
    // For "ab" the buffer has 2 * (2 + 1) = 6 bytes; the loop fills four, and the last two stay
    // zero as the terminator.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qToLittleEndian<quint16>(text.at(i).unicode(), data.data() + 2 * i);
    }
    return writeValue(name, REG_SZ, data);
}

} // namespace tzgm::platform
