#pragma once
// Test helpers for code that reaches the registry: each TemporaryRegistry points
// XDG_CONFIG_HOME at a fresh folder of its own, so a test never sees the user's registry or
// another test's, and puts the variable back when it ends.
#include "platform/storage/registry_sqlite.h"
#include "support/scoped_environment.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>

namespace tzgm::test {

// Whole files, for the stores' file operations: writeWholeFile tells whether every byte was
// written; readWholeFile gives an empty array for a file it cannot read.
bool writeWholeFile(const QString& path, const QByteArray& data);
QByteArray readWholeFile(const QString& path);

class TemporaryRegistry {
public:
    TemporaryRegistry();

    QString databasePath() const { return platform::registryDatabasePath(); }
    // A folder of the test's own for files.
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Direct access to HKEY_CURRENT_USER values, bypassing the code under test.
    void put(const QString& key, const QString& name, std::uint32_t type, const QByteArray& data);
    std::optional<platform::RegistryValue> get(const QString& key, const QString& name);
    // A four-byte value read as the number it stores; nullopt when missing or of another size.
    std::optional<std::uint32_t> getDword(const QString& key, const QString& name);
    bool keyExists(const QString& key);

private:
    QTemporaryDir dir_;
    ScopedEnvironmentVariable config_;
};

} // namespace tzgm::test
