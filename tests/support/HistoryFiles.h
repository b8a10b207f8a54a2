#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// History database files as a disk, another program or a person leaves them, for the tests
// of the store, the monitor and `--history`. Paths are UTF-8.
namespace brennix::history::test {

inline std::filesystem::path NativePath(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

inline bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(NativePath(path), error);
}

// The whole file; empty when it cannot be read.
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file through a connection of its own; SQLite's message when it failed.
inline std::string RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string problem;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        problem = "cannot open " + path;
    } else {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            problem = message != nullptr ? message : "failed";
        }
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return problem;
}

// One integer that SQL gives; -1 when it gives none.
inline sqlite3_int64 SqlInteger(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    sqlite3_int64 value = -1;
    // Read and write, so that closing removes the write-ahead log that reading makes.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Overwrites the head of the b-tree page where `table` begins, as a failing disk would;
// false when the table is not there.
inline bool DamageRootPage(const std::string& path, const std::string& table) {
    const auto root =
        SqlInteger(path, "SELECT rootpage FROM sqlite_schema WHERE name = '" + table + "'");
    const auto pageSize = SqlInteger(path, "PRAGMA page_size");
    std::string bytes = FileBytes(path);
    const auto at = static_cast<std::size_t>((root - 1) * pageSize);
    if (root < 2 || pageSize <= 0 || at + 16 > bytes.size()) {
        return false;
    }
    bytes.replace(at, 16, std::string(16, '\xff'));
    WriteFileBytes(path, bytes);
    return true;
}

// Another program's database: a table of photos, in the rollback journal.
inline std::string MakeForeignDatabase(const std::string& path) {
    return RunSql(path, "CREATE TABLE photos (id INTEGER PRIMARY KEY, file TEXT NOT NULL);"
                        "INSERT INTO photos (file) VALUES ('beach.jpg'), ('snow.jpg');");
}

} // namespace brennix::history::test
