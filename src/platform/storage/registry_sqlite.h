#pragma once
// The registry on Linux: HKEY_CURRENT_USER is one SQLite database in the user's configuration
// folder; WAL mode and one transaction per write let both programs use it at once, and a
// process killed in the middle of a write leaves the old value or the new one.
#include "platform/storage/registry.h"

struct sqlite3;

namespace tzgm::platform {

// ${XDG_CONFIG_HOME:-$HOME/.config}/tzgm/registry.db, read from the environment on each call.
QString registryDatabasePath();

// Closes the connection this thread keeps to the database (writing what the journal holds
// into the file); the next key opens the database anew.
void releaseRegistryConnection();

// An open key uses its thread's connection to the database, which stays open for the next
// key; a key is used from one thread.
class SqliteRegistryKey : public RegistryKey {
public:
    SqliteRegistryKey() = default;
    ~SqliteRegistryKey() override;
    SqliteRegistryKey(SqliteRegistryKey&& other) noexcept;
    SqliteRegistryKey& operator=(SqliteRegistryKey&& other) noexcept;

    RegistryStatus open(HKEY root, const QString& path, Access access) override;
    void close() override;
    bool isOpen() const override { return open_; }
    QString path() const override { return path_; }
    QString lastError() const override { return lastError_; }

    RegistryStatus readValue(const QString& name, RegistryValue& value) override;
    RegistryStatus writeValue(const QString& name, std::uint32_t type,
                              const QByteArray& data) override;
    RegistryStatus deleteValue(const QString& name) override;

private:
    RegistryStatus openCurrentUser(Access access);
    // Opens and prepares the database at file, as the thread's connection.
    RegistryStatus openDatabase(const QString& file);
    // Runs a statement that takes the key path as ?1 (and the value name as ?2) to its end.
    bool runOnKey(const char* sql, const QString* name = nullptr);
    RegistryStatus fail(const char* what);
    // A failure of the database file itself: names the file, the reason and what to do.
    RegistryStatus failDatabase(const char* what);

    sqlite3* db_ = nullptr; // null for the empty read-only root
    bool open_ = false;
    bool writable_ = false;
    QString path_;
    QString lastError_;
};

} // namespace tzgm::platform
