/*
 * Checks the SQLite-backed registry key by writing, reading, deleting and reopening values in a
 * temporary registry. Each test makes its TemporaryRegistry before it opens a key, since the
 * database path lies under the XDG_CONFIG_HOME in force. Results are read back through the key
 * itself, and in the storage test also through a separate read-only SQLite connection that shows
 * the raw rows. The last two tests put concurrent load on one value store, first with two threads,
 * then with a child process that is killed while writing.
 */
#include "platform/storage/registry_sqlite.h"
#include "support/broken_files.h"
#include "support/registry_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

using namespace tzgm::platform;
using tzgm::test::TemporaryRegistry;

namespace {

// Tests spell this path differently on purpose, so the spelling here is the one expected in the
// stored row.
const QString kKey = QStringLiteral("software\\tzQDZORivuz");

// A wrong status is recorded but does not stop the test, so the caller may get a key that is not
// open. Callers that only want the side effect or the status drop the result, which destroys the
// key at once.
SqliteRegistryKey openKey(HKEY root, const QString& path, RegistryKey::Access access,
                          RegistryStatus expected = RegistryStatus::Ok) {
    SqliteRegistryKey key;
    EXPECT_EQ(key.open(root, path, access), expected);
    return key;
}

// The row exactly as another process (or a person with sqlite3) sees it.
struct RawRow {
    QString key;
    QString name;
    int type = 0;
    QByteArray data;
};
// Uses its own connection, so it sees what is in the database and not what a key object remembers.
// If the file cannot be opened the list is empty, and the callers' size checks fail before they
// index into it.
std::vector<RawRow> rawRows(const QString& db) {
    sqlite3* handle = nullptr;
    std::vector<RawRow> rows;
    if (sqlite3_open_v2(QFile::encodeName(db).constData(), &handle, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed.
        sqlite3_close(handle);
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    // The tests pick rows by index, so the order must be fixed: Empty, Lang, MyProfile0.GPX,
    // ProfileID. If preparing fails, the statement stays null and the loop below ends at once.
    sqlite3_prepare_v2(handle, "SELECT key, name, type, data FROM reg_values ORDER BY name", -1,
                       &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // SQLite's column pointers hold only until the next step, so text and bytes are copied
        // here. An empty blob comes back as a null pointer with length 0, which gives an empty
        // array.
        rows.push_back(
            {QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))),
             sqlite3_column_int(stmt, 2),
             QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, 3)),
                        sqlite3_column_bytes(stmt, 3))});
    }
    // The statement must go first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return rows;
}

} // namespace

TEST(Registry, ValuesAreStoredAsTheSystemStoresThemAndNamesIgnoreCase) {
    TemporaryRegistry registry;
    EXPECT_TRUE(registry.databasePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    EXPECT_TRUE(registry.databasePath().endsWith("/tzgm/registry.db"));

    SqliteRegistryKey key = openKey(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write);
    // The length is given because the block begins with a zero byte; taken as a C string it would
    // be empty.
    const QByteArray block("\x00\x01\xff\x00", 4);
    ASSERT_EQ(key.writeBinary("MyProfile0.GPX", block), RegistryStatus::Ok);
    ASSERT_EQ(key.writeDword("ProfileID", 0x01020304), RegistryStatus::Ok);
    ASSERT_EQ(key.writeString("Lang", QStringLiteral("中文")), RegistryStatus::Ok);
    ASSERT_EQ(key.writeBinary("Empty", QByteArray()), RegistryStatus::Ok);
    key.close();

    const auto rows = rawRows(registry.databasePath());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "Empty");
    EXPECT_EQ(rows[0].type, REG_BINARY);
    EXPECT_TRUE(rows[0].data.isEmpty());
    EXPECT_EQ(rows[1].name, "Lang");
    EXPECT_EQ(rows[1].type, REG_SZ);
    // Strings are stored as UTF-16, low byte first, with a terminator: U+4E2D gives 2d 4e, U+6587
    // gives 87 65, then 00 00, six bytes in all.
    EXPECT_EQ(rows[1].data, QByteArray("\x2d\x4e\x87\x65\x00\x00", 6));
    EXPECT_EQ(rows[2].key, kKey);
    EXPECT_EQ(rows[2].type, REG_BINARY);
    EXPECT_EQ(rows[2].data, block);
    EXPECT_EQ(rows[3].type, REG_DWORD);
    // The low byte comes first, so 0x01020304 is stored as 04 03 02 01.
    EXPECT_EQ(rows[3].data, QByteArray("\x04\x03\x02\x01", 4));

    // Another spelling of the key and of the names finds the same values.
    SqliteRegistryKey again =
        openKey(HKEY_CURRENT_USER, "SOFTWARE\\TZQDZORIVUZ", RegistryKey::Access::Read);
    QByteArray data;
    std::uint32_t number = 0;
    QString text;
    EXPECT_EQ(again.readBinary("myprofile0.gpx", data), RegistryStatus::Ok);
    EXPECT_EQ(data, block);
    EXPECT_EQ(again.readDword("PROFILEID", number), RegistryStatus::Ok);
    EXPECT_EQ(number, 0x01020304u);
    EXPECT_EQ(again.readString("lang", text), RegistryStatus::Ok);
    EXPECT_EQ(text, QStringLiteral("中文"));
    EXPECT_EQ(again.writeDword("ProfileID", 1), RegistryStatus::AccessDenied) << "opened to read";

    // Replacing a value under another spelling keeps one value with the stored name.
    SqliteRegistryKey writer = openKey(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write);
    ASSERT_EQ(writer.writeDword("profileid", 7), RegistryStatus::Ok);
    const auto after = rawRows(registry.databasePath());
    // Still four rows: a fifth would mean the other spelling was inserted beside the old value.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[3].name, "ProfileID");
    EXPECT_EQ(after[3].data, QByteArray("\x07\x00\x00\x00", 4));
}

TEST(Registry, ReadingAsAnotherTypeIsAnErrorTheCallerSees) {
    TemporaryRegistry registry;
    SqliteRegistryKey key = openKey(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write);
    ASSERT_EQ(key.writeDword("Dword", 5), RegistryStatus::Ok);
    ASSERT_EQ(key.writeBinary("Binary", QByteArray(3, 'x')), RegistryStatus::Ok);
    // writeValue accepts two bytes under REG_DWORD, so readDword has to check the length as well
    // as the type.
    ASSERT_EQ(key.writeValue("ShortDword", REG_DWORD, QByteArray(2, 'x')), RegistryStatus::Ok);

    // The outputs start with recognisable contents, so a failed read that overwrites them shows.
    QByteArray data("kept");
    std::uint32_t number = 99;
    QString text("kept");
    EXPECT_EQ(key.readBinary("Dword", data), RegistryStatus::WrongType);
    EXPECT_EQ(data, "kept");
    EXPECT_EQ(key.readDword("Binary", number), RegistryStatus::WrongType);
    EXPECT_EQ(key.readDword("ShortDword", number), RegistryStatus::WrongType);
    EXPECT_EQ(number, 99u);
    EXPECT_EQ(key.readString("Binary", text), RegistryStatus::WrongType);
    EXPECT_EQ(key.readBinary("Missing", data), RegistryStatus::NotFound);
}

TEST(Registry, KeysAreCreatedOnlyWhenOpenedForWriting) {
    TemporaryRegistry registry;
    openKey(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Read, RegistryStatus::NotFound);
    EXPECT_FALSE(registry.keyExists(kKey));
    openKey(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write);
    EXPECT_TRUE(registry.keyExists(kKey));
    // A leading or trailing backslash and another case still name the same key.
    EXPECT_TRUE(registry.keyExists("\\Software\\tzqdzorivuz\\"));
    // An empty path names no key, so even write access cannot create one.
    openKey(HKEY_CURRENT_USER, "", RegistryKey::Access::Write, RegistryStatus::Failed);
}

TEST(Registry, OnlyTheCurrentUserIsWritable) {
    TemporaryRegistry registry;
    struct Case {
        HKEY root;
        RegistryKey::Access access;
        RegistryStatus status;
    };
    // The local machine opens for reading although no such key was ever made, and refuses writing.
    // Root 0 is refused for both kinds of access.
    const Case cases[] = {
        {HKEY_LOCAL_MACHINE, RegistryKey::Access::Write, RegistryStatus::AccessDenied},
        {HKEY_LOCAL_MACHINE, RegistryKey::Access::Read, RegistryStatus::Ok},
        {0, RegistryKey::Access::Read, RegistryStatus::AccessDenied},
        {0, RegistryKey::Access::Write, RegistryStatus::AccessDenied},
        {0x80000003, RegistryKey::Access::Write, RegistryStatus::AccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        SqliteRegistryKey key;
        EXPECT_EQ(key.open(c.root, kKey, c.access), c.status);
    }
    // The machine's keys read as empty.
    SqliteRegistryKey machine = openKey(HKEY_LOCAL_MACHINE, kKey, RegistryKey::Access::Read);
    QByteArray data;
    EXPECT_EQ(machine.readBinary("MyProfile0.GPX", data), RegistryStatus::NotFound);
    EXPECT_EQ(machine.writeBinary("MyProfile0.GPX", data), RegistryStatus::AccessDenied);
    // This holds only because the test never opens a key of the current user; opening one to write
    // would create the file.
    EXPECT_FALSE(QFileInfo::exists(registry.databasePath())) << "nothing was written";
}

TEST(Registry, DeleteValue) {
    TemporaryRegistry registry;
    SqliteRegistryKey key = openKey(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write);
    ASSERT_EQ(key.writeDword("ProfileID", 1), RegistryStatus::Ok);
    EXPECT_TRUE(key.valueExists("profileid"));
    EXPECT_EQ(key.deleteValue("PROFILEID"), RegistryStatus::Ok);
    EXPECT_FALSE(key.valueExists("ProfileID"));
    EXPECT_EQ(key.deleteValue("ProfileID"), RegistryStatus::NotFound);
}

TEST(Registry, ADatabaseMovedAwayBetweenTwoKeysIsNotReadThroughTheKeptConnection) {
    TemporaryRegistry registry;
    const QString path = registry.databasePath();
    {
        // The inner scope destroys the key before the file is moved, so what could still reach the
        // old file is a connection kept beyond the key's life. A rename does not disturb an open
        // file: such a connection would go on reading the value 3.
        SqliteRegistryKey key = openKey(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write);
        ASSERT_EQ(key.writeDword("ProfileID", 3), RegistryStatus::Ok);
    }
    // The user moves the file away, as the message of a damaged database tells them to.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".old")));
    SqliteRegistryKey fresh;
    EXPECT_EQ(fresh.open(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Read),
              RegistryStatus::NotFound)
        << "the new database holds no key yet";
    // Opening to write makes a new database at the old path; the value stays behind in the renamed
    // file.
    SqliteRegistryKey again = openKey(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write);
    EXPECT_FALSE(again.valueExists("ProfileID"));
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(Registry, UnusableDatabaseFailsWithoutCrashing) {
    TemporaryRegistry registry;
    // Where the database's folder should be, a plain file stands.
    QFile blocker(QFileInfo(registry.databasePath()).path());
    // Opening for writing creates the file, and with it in the way the folder cannot be made.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SqliteRegistryKey key;
    EXPECT_EQ(key.open(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write),
              RegistryStatus::Failed);
    EXPECT_FALSE(key.lastError().isEmpty());
    EXPECT_FALSE(key.isOpen());
}

// SQLite opens whatever has the database's name and reads it without a time limit. A database
// that is no file, or holds no database, fails at once with a message that names the file and
// what to do.
TEST(Registry, ADatabaseThatIsNoDatabaseIsNamedWithWhatToDo) {
    for (const tzgm::test::BrokenFile kind : tzgm::test::kBrokenFiles) {
        SCOPED_TRACE(tzgm::test::nameOf(kind));
        // Made anew for each kind, so one broken file does not stand in the way of the next.
        TemporaryRegistry registry;
        const QString path = registry.databasePath();
        ASSERT_TRUE(tzgm::test::makeBrokenFile(path, kind));
        SqliteRegistryKey key;
        // Starts as Ok, so the check for Failed also catches an open that never ran.
        RegistryStatus status = RegistryStatus::Ok;
        EXPECT_TRUE(tzgm::test::endsWithoutWaitingOn(path, [&] {
            status = key.open(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write);
        })) << "the registry waited on the pipe";
        EXPECT_EQ(status, RegistryStatus::Failed);
        const QString error = key.lastError();
        // A sparse file of zeros is a file, but no database.
        const char* reason =
            kind == tzgm::test::BrokenFile::Huge ? "not a database" : tzgm::test::refusalOf(kind);
        for (const QString& part : {'"' + path + '"', QString::fromLatin1(reason),
                                    QStringLiteral("move the file away")}) {
            EXPECT_TRUE(error.contains(part)) << error.toStdString();
        }
    }
}

TEST(Registry, WritersOnTwoConnectionsDoNotFailEachOther) {
    TemporaryRegistry registry;
    // Creates the key before the threads start, so they compete over writing values and not over
    // creating it.
    openKey(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write);
    // Both threads count here, and the test checks the sum once after they have ended.
    std::atomic<int> failures{0};
    auto writer = [&](const QString& name) {
        SqliteRegistryKey key;
        if (key.open(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write) != RegistryStatus::Ok) {
            ++failures;
            return;
        }
        // Each thread has its own value name, so the number read back must be the one just
        // written, whatever the other thread does. A refused write and a lost one both count as
        // failures.
        for (std::uint32_t i = 0; i < 100; ++i) {
            std::uint32_t back = 0;
            if (key.writeDword(name, i) != RegistryStatus::Ok ||
                key.readDword(name, back) != RegistryStatus::Ok || back != i) {
                ++failures;
            }
        }
    };
    std::thread a(writer, QStringLiteral("A"));
    std::thread b(writer, QStringLiteral("B"));
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
}

// A writer process killed at any moment leaves the old value or the new one, while another
// process keeps reading whole values.
TEST(Registry, KillingAWriterNeverLeavesAMixedValue) {
    TemporaryRegistry registry;
    // SQLite pages hold at most 65536 bytes, so a value of this size spans several pages and could
    // be torn if a write were not atomic.
    const QByteArray first(332884, 'A');
    registry.put(kKey, "MyProfile0.GPX", REG_BINARY, first);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteRegistryKey key;
        if (key.open(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Write) != RegistryStatus::Ok) {
            // _exit skips destructors and exit handlers, so the child does not clean up the
            // parent's registry. The code 2 is a normal end, which the WIFSIGNALED check below
            // reports.
            _exit(2);
        }
        const QByteArray blocks[2] = {QByteArray(332884, 'A'), QByteArray(332884, 'B')};
        // Runs until the parent kills it, switching between all A and all B so that a mixed value
        // can be told from a whole one.
        for (unsigned i = 0;; ++i) {
            key.writeBinary("MyProfile0.GPX", blocks[i % 2]);
        }
    }
    const auto uniform = [](const QByteArray& data) {
        // The size is compared first, so at(0) is never reached on an empty array. A value of part
        // A and part B fails because the first byte's count falls short of the size.
        return data.size() == 332884 && data.count(data.at(0)) == data.size();
    };
    SqliteRegistryKey reader = openKey(HKEY_CURRENT_USER, kKey, RegistryKey::Access::Read);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    int reads = 0;
    while (std::chrono::steady_clock::now() < end) {
        QByteArray data;
        ASSERT_EQ(reader.readBinary("MyProfile0.GPX", data), RegistryStatus::Ok);
        ASSERT_TRUE(uniform(data));
        ++reads;
    }
    // SIGKILL cannot be caught, so the writer stops wherever it is, perhaps in the middle of a
    // write.
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the writer is gone before the last read, which then sees what the kill
    // left behind.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;
    QByteArray data;
    ASSERT_EQ(reader.readBinary("MyProfile0.GPX", data), RegistryStatus::Ok);
    EXPECT_TRUE(uniform(data));
    EXPECT_GT(reads, 0);
}
