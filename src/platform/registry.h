#pragma once
// The registry as the programs see it: keys under a root, named values with a type. On Linux
// HKEY_CURRENT_USER is one SQLite database in the user's configuration folder; WAL mode and
// one transaction per write let both programs use it at once, and a process killed in the
// middle of a write leaves the old value or the new one. HKEY_LOCAL_MACHINE opens for reading
// only and holds nothing; any other root is refused.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>

struct sqlite3;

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

// Raised by callers that turn a failed registry read into an exception (a value of the wrong
// type, an unreadable database), carrying the status and the key and value concerned.
class RegistryError : public std::runtime_error {
public:
    RegistryError(RegistryStatus status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    RegistryStatus status() const { return status_; }

private:
    RegistryStatus status_;
};

struct RegistryValue {
    std::uint32_t type = 0;
    QByteArray data;
};

// ${XDG_CONFIG_HOME:-$HOME/.config}/tzgm/registry.db, read from the environment on each call.
QString registryDatabasePath();

// One open key. Closing happens on destruction or close(); each open key has its own
// database connection, used from one thread.
class RegistryKey {
public:
    enum class Access { Read, Write };

    RegistryKey() = default;
    ~RegistryKey();
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Read opens an existing key (NotFound when missing); Write creates it when missing.
    // Key paths are the programs' own ("software\tzQDZORivuz"), compared without case.
    RegistryStatus open(HKEY root, const QString& path, Access access);
    void close();
    bool isOpen() const { return open_; }
    QString path() const { return path_; }
    // The database's message for the last Failed status.
    QString lastError() const { return lastError_; }

    RegistryStatus readValue(const QString& name, RegistryValue& value);
    RegistryStatus readBinary(const QString& name, QByteArray& data);
    RegistryStatus readDword(const QString& name, std::uint32_t& number);
    RegistryStatus readString(const QString& name, QString& text);
    bool valueExists(const QString& name);

    RegistryStatus writeValue(const QString& name, std::uint32_t type, const QByteArray& data);
    RegistryStatus writeBinary(const QString& name, const QByteArray& data);
    RegistryStatus writeDword(const QString& name, std::uint32_t number);
    RegistryStatus writeString(const QString& name, const QString& text);
    RegistryStatus deleteValue(const QString& name);

private:
    RegistryStatus openCurrentUser(Access access);
    // Runs a statement that takes the key path as ?1 (and the value name as ?2) to its end.
    bool runOnKey(const char* sql, const QString* name = nullptr);
    RegistryStatus readTyped(const QString& name, std::uint32_t type, QByteArray& data);
    RegistryStatus fail(const char* what);

    sqlite3* db_ = nullptr; // null for the empty read-only root
    bool open_ = false;
    bool writable_ = false;
    QString path_;
    QString lastError_;
};

} // namespace tzgm::platform
