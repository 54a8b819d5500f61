#pragma once
// SQLite's functions, from the library loaded when the registry is first opened. Only the
// thread that reads the settings at start needs it before the window is up: linked with the
// program, it would be loaded and bound on the way to the window.
#include <QString>

#include <sqlite3.h>

namespace tzgm::platform {

struct SqliteLibrary {
    decltype(&::sqlite3_open_v2) open_v2;
    decltype(&::sqlite3_close_v2) close_v2;
    decltype(&::sqlite3_busy_timeout) busy_timeout;
    decltype(&::sqlite3_exec) exec;
    decltype(&::sqlite3_prepare_v2) prepare_v2;
    decltype(&::sqlite3_finalize) finalize;
    decltype(&::sqlite3_bind_text) bind_text;
    decltype(&::sqlite3_bind_int64) bind_int64;
    decltype(&::sqlite3_bind_blob) bind_blob;
    decltype(&::sqlite3_step) step;
    decltype(&::sqlite3_column_int64) column_int64;
    decltype(&::sqlite3_column_blob) column_blob;
    decltype(&::sqlite3_column_bytes) column_bytes;
    decltype(&::sqlite3_changes) changes;
    decltype(&::sqlite3_errcode) errcode;
    decltype(&::sqlite3_errmsg) errmsg;

    // The functions, loaded once; null (with *why) when the library or one of them is missing.
    static const SqliteLibrary* get(QString* why = nullptr);
};

} // namespace tzgm::platform
