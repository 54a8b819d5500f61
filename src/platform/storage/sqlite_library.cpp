/*
 * Fills a table of SQLite function pointers from the shared library at run time. The other code
 * calls SQLite through the pointers of the table that get() returns, after testing that pointer
 * for null.
 */
#include "platform/storage/sqlite_library.h"

#include "platform/runtime/system_library.h"

namespace tzgm::platform {

const SqliteLibrary* SqliteLibrary::get(QString* why) {
    // The lookup goes by string, so the compiler checks each pointer's type but not the spelling
    // of its name. A pointer added to the struct needs its own bind line here.
    return LoadedFunctions<SqliteLibrary>(
        "libsqlite3.so.0", "the database library",
        [](SystemLibrary& library, SqliteLibrary& f) {
            library.bind(f.open_v2, "sqlite3_open_v2");
            library.bind(f.close_v2, "sqlite3_close_v2");
            library.bind(f.busy_timeout, "sqlite3_busy_timeout");
            library.bind(f.exec, "sqlite3_exec");
            library.bind(f.prepare_v2, "sqlite3_prepare_v2");
            library.bind(f.finalize, "sqlite3_finalize");
            library.bind(f.bind_text, "sqlite3_bind_text");
            library.bind(f.bind_int64, "sqlite3_bind_int64");
            library.bind(f.bind_blob, "sqlite3_bind_blob");
            library.bind(f.step, "sqlite3_step");
            library.bind(f.column_int64, "sqlite3_column_int64");
            library.bind(f.column_blob, "sqlite3_column_blob");
            library.bind(f.column_bytes, "sqlite3_column_bytes");
            library.bind(f.changes, "sqlite3_changes");
            library.bind(f.errcode, "sqlite3_errcode");
            library.bind(f.errmsg, "sqlite3_errmsg");
        },
        why);
}

} // namespace tzgm::platform
