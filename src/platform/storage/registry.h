#pragma once
// The registry as the programs see it: keys under a root, named values with a type. Callers
// see this interface only; the back end (registry_sqlite.h on Linux) is chosen by the factory.
// HKEY_LOCAL_MACHINE opens for reading only and holds nothing; any other root is refused.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace tzgm::platform {

using HKEY = std::uintptr_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

enum RegValueType : std::uint32_t { REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

enum class RegistryStatus {
    Ok,
    NotFound,     // no such key or value
    AccessDenied, // a root we do not serve, or a write under a read-only root
    WrongType,    // the value exists but holds another type than the one asked for
    Failed,       // the database could not be opened, read or written
};

const char* registryStatusText(RegistryStatus status);

struct RegistryValue {
    std::uint32_t type = 0;
    QByteArray data;
};

// One open key. Closing happens on destruction or close(). The back end of this platform comes
// from createRegistryKey(); the typed reads and writes below are shared by every back end.
class RegistryKey {
public:
    enum class Access { Read, Write };

    RegistryKey() = default;
    virtual ~RegistryKey() = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Read opens an existing key (NotFound when missing); Write creates it when missing.
    // Key paths are the programs' own ("software\tzQDZORivuz"), compared without case.
    virtual RegistryStatus open(HKEY root, const QString& path, Access access) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString path() const = 0;
    // The back end's message for the last Failed status.
    virtual QString lastError() const = 0;

    virtual RegistryStatus readValue(const QString& name, RegistryValue& value) = 0;
    virtual RegistryStatus writeValue(const QString& name, std::uint32_t type,
                                      const QByteArray& data) = 0;
    virtual RegistryStatus deleteValue(const QString& name) = 0;

    RegistryStatus readBinary(const QString& name, QByteArray& data);
    RegistryStatus readDword(const QString& name, std::uint32_t& number);
    RegistryStatus readString(const QString& name, QString& text);
    bool valueExists(const QString& name);

    RegistryStatus writeBinary(const QString& name, const QByteArray& data);
    RegistryStatus writeDword(const QString& name, std::uint32_t number);
    RegistryStatus writeString(const QString& name, const QString& text);

protected:
    RegistryKey(RegistryKey&&) = default;
    RegistryKey& operator=(RegistryKey&&) = default;

private:
    RegistryStatus readTyped(const QString& name, std::uint32_t type, QByteArray& data);
};

// A key of this platform's registry, not yet open.
std::unique_ptr<RegistryKey> createRegistryKey();

} // namespace tzgm::platform
