#include "platform/storage/registry_sqlite.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

#include <utility>

namespace tzgm::platform {

namespace {

// Long enough to ride out the other program's save, short enough that a stuck peer is noticed.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reg_keys  (key TEXT PRIMARY KEY COLLATE NOCASE);"
    "CREATE TABLE IF NOT EXISTS reg_values(key TEXT NOT NULL COLLATE NOCASE,"
    " name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " PRIMARY KEY(key, name));";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    void bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
    }
    void bind(int index, std::int64_t number) { sqlite3_bind_int64(stmt_, index, number); }
    void bind(int index, const QByteArray& blob) {
        // An empty QByteArray has a null pointer, which SQLite would store as NULL.
        static const char empty = 0;
        sqlite3_bind_blob(stmt_, index, blob.isEmpty() ? &empty : blob.constData(),
                          static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(stmt_); }
    std::int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }
    QByteArray blob(int column) {
        const void* data = sqlite3_column_blob(stmt_, column);
        const int size = sqlite3_column_bytes(stmt_, column);
        return QByteArray(static_cast<const char*>(data), size);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// What to do about a registry database that is damaged or is no database at all.
QString moveAwayAdvice() {
    return QStringLiteral("close both tzGM programs and move the file away: they then start "
                          "again with the default settings");
}

// One connection per thread and database file, kept open between keys: opening SQLite,
// choosing the journal and checking the schema cost more than the reads a key makes, and a
// start opens a key for every stored block. The connection is given up when the file at the
// path is no longer the one it was opened on (moved away or replaced), so a file put in its
// place is opened, and checked, anew.
class ThreadConnection {
public:
    ~ThreadConnection() { drop(); }

    // The kept connection when file still names the file it was opened on; otherwise null.
    sqlite3* reuse(const QString& file, const struct stat& now) const {
        return db_ != nullptr && file == file_ && now.st_dev == dev_ && now.st_ino == ino_
                   ? db_
                   : nullptr;
    }
    // Takes db as the thread's connection; where the file cannot be told apart from another
    // one, db stays with its key alone.
    void keep(sqlite3* db, const QString& file) {
        drop();
        struct stat st {};
        if (::stat(QFile::encodeName(file).constData(), &st) != 0) {
            return;
        }
        db_ = db;
        file_ = file;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
    }
    void drop() {
        if (db_ != nullptr) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
        }
    }
    bool holds(const sqlite3* db) const { return db != nullptr && db == db_; }

private:
    sqlite3* db_ = nullptr;
    QString file_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

ThreadConnection& threadConnection() {
    thread_local ThreadConnection connection;
    return connection;
}

QString normalizedKeyPath(const QString& path) {
    QString key = path;
    while (key.startsWith(u'\\')) {
        key.remove(0, 1);
    }
    while (key.endsWith(u'\\')) {
        key.chop(1);
    }
    return key;
}

} // namespace

QString registryDatabasePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/tzgm/registry.db");
}

void releaseRegistryConnection() {
    threadConnection().drop();
}

SqliteRegistryKey::~SqliteRegistryKey() {
    close();
}

SqliteRegistryKey::SqliteRegistryKey(SqliteRegistryKey&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), open_(std::exchange(other.open_, false)),
      writable_(other.writable_), path_(std::move(other.path_)),
      lastError_(std::move(other.lastError_)) {}

SqliteRegistryKey& SqliteRegistryKey::operator=(SqliteRegistryKey&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        open_ = std::exchange(other.open_, false);
        writable_ = other.writable_;
        path_ = std::move(other.path_);
        lastError_ = std::move(other.lastError_);
    }
    return *this;
}

void SqliteRegistryKey::close() {
    // The connection stays with the thread for the next key, unless this key opened it and
    // could not take it into use.
    if (db_ != nullptr && !threadConnection().holds(db_)) {
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    open_ = false;
}

RegistryStatus SqliteRegistryKey::fail(const char* what) {
    lastError_ = QString::fromUtf8(what);
    if (db_ != nullptr) {
        lastError_ += QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db_));
    }
    return RegistryStatus::Failed;
}

RegistryStatus SqliteRegistryKey::failDatabase(const char* what) {
    const int code = db_ != nullptr ? sqlite3_errcode(db_) & 0xFF : SQLITE_CANTOPEN;
    if (threadConnection().holds(db_)) {
        // A file that fails as a database is opened anew at the next key, after the user
        // has had a chance to move it away.
        db_ = nullptr;
        threadConnection().drop();
    }
    QString advice;
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        advice = QStringLiteral("the other tzGM program holds it; try again in a moment");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        advice = QStringLiteral("check that it and its folder are yours and that you may write "
                                "there");
        break;
    default:
        advice = moveAwayAdvice();
        break;
    }
    lastError_ = QStringLiteral("the registry database \"%1\" %2 (%3); %4")
                     .arg(registryDatabasePath(), QString::fromLatin1(what),
                          db_ != nullptr ? QString::fromUtf8(sqlite3_errmsg(db_))
                                         : QStringLiteral("out of memory"),
                          advice);
    return RegistryStatus::Failed;
}

RegistryStatus SqliteRegistryKey::open(HKEY root, const QString& path, Access access) {
    close();
    lastError_.clear();
    path_ = normalizedKeyPath(path);
    if (path_.isEmpty()) {
        lastError_ = QStringLiteral("empty key path");
        return RegistryStatus::Failed;
    }
    if (root == HKEY_LOCAL_MACHINE) {
        if (access == Access::Write) {
            return RegistryStatus::AccessDenied;
        }
        open_ = true;
        writable_ = false;
        return RegistryStatus::Ok;
    }
    if (root != HKEY_CURRENT_USER) {
        return RegistryStatus::AccessDenied;
    }

    const RegistryStatus status = openCurrentUser(access);
    if (status != RegistryStatus::Ok) {
        close();
        return status;
    }
    open_ = true;
    writable_ = access == Access::Write;
    return RegistryStatus::Ok;
}

RegistryStatus SqliteRegistryKey::openCurrentUser(Access access) {
    const QString file = registryDatabasePath();
    // SQLite opens whatever has the name and reads it without a time limit: a pipe would hang
    // the program for ever, a device would be read as a database.
    struct stat st {};
    const bool exists = ::stat(QFile::encodeName(file).constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        lastError_ = QStringLiteral("the registry database \"%1\" is %2, not a file; %3")
                         .arg(file,
                              QString::fromLatin1(S_ISDIR(st.st_mode)    ? "a folder"
                                                  : S_ISFIFO(st.st_mode) ? "a pipe"
                                                                         : "a device"),
                              moveAwayAdvice());
        return RegistryStatus::Failed;
    }
    db_ = exists ? threadConnection().reuse(file, st) : nullptr;
    if (db_ == nullptr) {
        const RegistryStatus opened = openDatabase(file);
        if (opened != RegistryStatus::Ok) {
            return opened;
        }
    }

    Statement find(db_, "SELECT 1 FROM reg_keys WHERE key = ?1");
    if (!find.ok()) {
        return failDatabase("cannot be read");
    }
    find.bind(1, path_);
    const int found = find.step();
    if (found == SQLITE_ROW) {
        return RegistryStatus::Ok;
    }
    if (found != SQLITE_DONE) {
        return fail("cannot look up the key");
    }
    if (access == Access::Read) {
        return RegistryStatus::NotFound;
    }
    return runOnKey("INSERT OR IGNORE INTO reg_keys(key) VALUES (?1)")
               ? RegistryStatus::Ok
               : fail("cannot create the key");
}

RegistryStatus SqliteRegistryKey::openDatabase(const QString& file) {
    const QString folder = file.left(file.lastIndexOf(u'/'));
    if (!QDir().mkpath(folder)) {
        lastError_ = QStringLiteral("the folder \"%1\" of the registry database cannot be "
                                    "created; check that nothing else has its name and that you "
                                    "may write there")
                         .arg(folder);
        return RegistryStatus::Failed;
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        return failDatabase("cannot be opened");
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Switching to WAL needs a moment of exclusive access; when the other program holds the
    // database at that instant the switch is left to the next open, and nothing is lost.
    execute(db_, "PRAGMA journal_mode=WAL");
    // In WAL mode this still makes every write all or nothing, for a killed process and for a
    // power cut alike; only a write of the last moments before a power cut may be rolled back.
    // It spares a disk flush per write, which the six saves of an Apply would wait on.
    execute(db_, "PRAGMA synchronous=NORMAL");
    if (!execute(db_, kSchema)) {
        return failDatabase("cannot be used");
    }
    threadConnection().keep(db_, file);
    return RegistryStatus::Ok;
}

bool SqliteRegistryKey::runOnKey(const char* sql, const QString* name) {
    Statement statement(db_, sql);
    if (!statement.ok()) {
        return false;
    }
    statement.bind(1, path_);
    if (name != nullptr) {
        statement.bind(2, *name);
    }
    return statement.step() == SQLITE_DONE;
}

RegistryStatus SqliteRegistryKey::readValue(const QString& name, RegistryValue& value) {
    if (!open_ || db_ == nullptr) {
        return RegistryStatus::NotFound;
    }
    Statement query(db_, "SELECT type, data FROM reg_values WHERE key = ?1 AND name = ?2");
    if (!query.ok()) {
        return fail("cannot read the value");
    }
    query.bind(1, path_);
    query.bind(2, name);
    const int rc = query.step();
    if (rc == SQLITE_DONE) {
        return RegistryStatus::NotFound;
    }
    if (rc != SQLITE_ROW) {
        return fail("cannot read the value");
    }
    value.type = static_cast<std::uint32_t>(query.integer(0));
    value.data = query.blob(1);
    return RegistryStatus::Ok;
}

RegistryStatus SqliteRegistryKey::writeValue(const QString& name, std::uint32_t type,
                                             const QByteArray& data) {
    if (!open_) {
        return RegistryStatus::NotFound;
    }
    if (!writable_ || db_ == nullptr) {
        return RegistryStatus::AccessDenied;
    }
    if (!execute(db_, "BEGIN IMMEDIATE")) {
        return fail("cannot start writing");
    }
    // The key row is repeated so that a key another program deleted comes back with its value;
    // on a name that exists, the stored spelling of the name is kept.
    Statement upsert(db_, "INSERT INTO reg_values(key, name, type, data) VALUES (?1, ?2, ?3, ?4)"
                          " ON CONFLICT(key, name) DO UPDATE SET type = excluded.type,"
                          " data = excluded.data");
    bool ok = runOnKey("INSERT OR IGNORE INTO reg_keys(key) VALUES (?1)") && upsert.ok();
    if (ok) {
        upsert.bind(1, path_);
        upsert.bind(2, name);
        upsert.bind(3, static_cast<std::int64_t>(type));
        upsert.bind(4, data);
        ok = upsert.step() == SQLITE_DONE;
    }
    if (!ok || !execute(db_, "COMMIT")) {
        const RegistryStatus status = fail("cannot write the value");
        execute(db_, "ROLLBACK");
        return status;
    }
    return RegistryStatus::Ok;
}

RegistryStatus SqliteRegistryKey::deleteValue(const QString& name) {
    if (!open_) {
        return RegistryStatus::NotFound;
    }
    if (!writable_ || db_ == nullptr) {
        return RegistryStatus::AccessDenied;
    }
    if (!runOnKey("DELETE FROM reg_values WHERE key = ?1 AND name = ?2", &name)) {
        return fail("cannot delete the value");
    }
    return sqlite3_changes(db_) > 0 ? RegistryStatus::Ok : RegistryStatus::NotFound;
}

std::unique_ptr<RegistryKey> createRegistryKey() {
    return std::make_unique<SqliteRegistryKey>();
}

} // namespace tzgm::platform
