/*
 * Writes and reads registry values straight through SqliteRegistryKey, inside the temporary folder
 * that the constructor makes XDG_CONFIG_HOME name. put() throws on failure, as a test cannot go on
 * without its data, while the reading side reports a missing value as nullopt or false. Key
 * objects are local to a call, so no handle is kept between calls.
 */
#include "support/registry_fixture.h"

#include <QFile>
#include <QtEndian>

#include <stdexcept>

namespace tzgm::test {

using platform::RegistryKey;
using platform::RegistryStatus;
using platform::SqliteRegistryKey;

bool writeWholeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    // A short write counts as failure, as does the -1 that write() gives on an error.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// dir_ is declared before config_, so the folder exists before the variable names it.
TemporaryRegistry::TemporaryRegistry() : config_("XDG_CONFIG_HOME", dir_.path().toLocal8Bit()) {
    // Both members are built by now, so throwing here destroys them and restores the variable.
    if (!dir_.isValid()) {
        throw std::runtime_error("no temporary folder");
    }
}

void TemporaryRegistry::put(const QString& key, const QString& name, std::uint32_t type,
                            const QByteArray& data) {
    SqliteRegistryKey k;
    if (k.open(platform::HKEY_CURRENT_USER, key, RegistryKey::Access::Write) !=
            RegistryStatus::Ok ||
        k.writeValue(name, type, data) != RegistryStatus::Ok) {
        throw std::runtime_error("cannot write the test value");
    }
}

std::optional<platform::RegistryValue> TemporaryRegistry::get(const QString& key,
                                                              const QString& name) {
    SqliteRegistryKey k;
    platform::RegistryValue value;
    if (k.open(platform::HKEY_CURRENT_USER, key, RegistryKey::Access::Read) != RegistryStatus::Ok ||
        k.readValue(name, value) != RegistryStatus::Ok) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> TemporaryRegistry::getDword(const QString& key, const QString& name) {
    const auto value = get(key, name);
    // The size check guards the four-byte read below; bytes 2C 01 00 00 give 300.
    if (!value || value->data.size() != 4) {
        return std::nullopt;
    }
    return qFromLittleEndian<std::uint32_t>(value->data.constData());
}

bool TemporaryRegistry::keyExists(const QString& key) {
    SqliteRegistryKey k;
    return k.open(platform::HKEY_CURRENT_USER, key, RegistryKey::Access::Read) ==
           RegistryStatus::Ok;
}

} // namespace tzgm::test
