/*
 * Opens a database, runs one statement and closes it again within each call. runSql reports
 * failures as text, while querySql turns them into an empty result.
 */
#include "testing/SqlFile.h"

#include <sqlite3.h>

namespace engine::testing {

std::string runSql(const std::string& path, const std::string& sql, std::initializer_list<std::string> texts) {
    sqlite3* handle = nullptr;
    if (sqlite3_open(path.c_str(), &handle) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before closing. The handle is null
        // only when SQLite could not allocate it.
        const std::string error = handle ? sqlite3_errmsg(handle) : "cannot open " + path;
        sqlite3_close(handle);
        return error;
    }
    sqlite3_stmt* statement = nullptr;
    std::string error;
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(handle);
    } else {
        // SQLite numbers parameters from 1.
        int position = 1;
        for (const std::string& text : texts) {
            sqlite3_bind_text(statement, position++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        const int result = sqlite3_step(statement);
        // One step is enough; a statement that returns rows counts as successful at its first.
        if (result != SQLITE_DONE && result != SQLITE_ROW) {
            error = sqlite3_errmsg(handle);
        }
    }
    // A statement left unfinalized would keep sqlite3_close from closing the connection.
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return error;
}

std::string querySql(const std::string& path, const std::string& sql) {
    sqlite3* handle = nullptr;
    std::string value;
    if (sqlite3_open(path.c_str(), &handle) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // An SQL NULL has no text and leaves the value empty.
        if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return value;
}

}  // namespace engine::testing
