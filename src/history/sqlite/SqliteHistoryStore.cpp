#include "history/sqlite/SqliteHistoryStore.h"

#include "platform/FileStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace brennix::history {

namespace {

// Every other table refers to an adapter by its id, so a long key is stored once. The version is
// set by the last statement and commits with the tables, so a file that shows it has all of them.
constexpr const char* kSchema = R"sql(
CREATE TABLE adapters (
    id INTEGER PRIMARY KEY,
    key TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    mac TEXT NOT NULL DEFAULT ''
);
CREATE TABLE hours (
    adapter INTEGER NOT NULL REFERENCES adapters(id),
    utc_start INTEGER NOT NULL,
    down INTEGER NOT NULL,
    up INTEGER NOT NULL,
    PRIMARY KEY (adapter, utc_start)
) WITHOUT ROWID;
CREATE TABLE days (
    adapter INTEGER NOT NULL REFERENCES adapters(id),
    date TEXT NOT NULL,
    down INTEGER NOT NULL,
    up INTEGER NOT NULL,
    PRIMARY KEY (adapter, date)
) WITHOUT ROWID;
CREATE TABLE baselines (
    adapter INTEGER PRIMARY KEY REFERENCES adapters(id),
    received INTEGER NOT NULL,
    sent INTEGER NOT NULL,
    boot_id TEXT NOT NULL,
    if_index INTEGER NOT NULL,
    boot_ms INTEGER NOT NULL
);
CREATE TABLE quotas (
    adapter INTEGER PRIMARY KEY REFERENCES adapters(id),
    limit_bytes INTEGER NOT NULL,
    direction INTEGER NOT NULL,
    start_day INTEGER NOT NULL
);
CREATE TABLE fired_thresholds (
    adapter INTEGER NOT NULL REFERENCES adapters(id),
    period_start TEXT NOT NULL,
    thresholds INTEGER NOT NULL,
    PRIMARY KEY (adapter, period_start)
) WITHOUT ROWID;
PRAGMA user_version = 1;
)sql";

constexpr const char* kCacheSize = "PRAGMA cache_size = -256"; // kB

// Each value is an index into kQueries and statements_, so a new query needs its entry and its
// text at the same place in both lists.
enum Query {
    kUpsertAdapter,
    kAddHour,
    kAddDay,
    kSetBaseline,
    kDropHours,
    kSelectBaselines,
    kSelectAdapters,
    kSelectDays,
    kSelectHours,
    kSelectQuota,
    kSetQuota,
    kClearQuota,
    kSelectFired,
    kMarkFired,
    kEnsureAdapter,
    kQueryCount,
};

// Writes that look up the adapter by key insert nothing when the key is unknown, yet still end in
// SQLITE_DONE; kEnsureAdapter therefore runs before the rows and quotas. Hours and days add to
// what is stored: 100 and then 50 leave 150. Baselines and quotas are replaced, and thresholds are
// merged bit by bit. An empty MAC address does not erase a known one.
constexpr const char* kQueries[kQueryCount] = {
    "INSERT INTO adapters (key, name, mac) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO UPDATE SET "
    "name = excluded.name, mac = CASE WHEN excluded.mac <> '' THEN excluded.mac ELSE mac END",
    "INSERT INTO hours (adapter, utc_start, down, up) SELECT id, ?2, ?3, ?4 FROM adapters WHERE "
    "key = ?1 ON CONFLICT DO UPDATE SET down = down + excluded.down, up = up + excluded.up",
    "INSERT INTO days (adapter, date, down, up) SELECT id, ?2, ?3, ?4 FROM adapters WHERE "
    "key = ?1 ON CONFLICT DO UPDATE SET down = down + excluded.down, up = up + excluded.up",
    "INSERT INTO baselines (adapter, received, sent, boot_id, if_index, boot_ms) SELECT id, ?2, "
    "?3, ?4, ?5, ?6 FROM adapters WHERE key = ?1 ON CONFLICT (adapter) DO UPDATE SET "
    "received = excluded.received, sent = excluded.sent, boot_id = excluded.boot_id, "
    "if_index = excluded.if_index, boot_ms = excluded.boot_ms",
    "DELETE FROM hours WHERE utc_start < ?1",
    "SELECT a.key, b.received, b.sent, b.boot_id, b.if_index, b.boot_ms FROM baselines b "
    "JOIN adapters a ON a.id = b.adapter",
    "SELECT key, name, mac FROM adapters ORDER BY key",
    "SELECT d.date, d.down, d.up FROM days d JOIN adapters a ON a.id = d.adapter WHERE a.key = ?1 "
    "AND d.date BETWEEN ?2 AND ?3 ORDER BY d.date",
    "SELECT h.utc_start, h.down, h.up FROM hours h JOIN adapters a ON a.id = h.adapter WHERE "
    "a.key = ?1 AND h.utc_start >= ?2 AND h.utc_start < ?3 ORDER BY h.utc_start",
    "SELECT q.limit_bytes, q.direction, q.start_day FROM quotas q JOIN adapters a ON a.id = "
    "q.adapter WHERE a.key = ?1",
    "INSERT INTO quotas (adapter, limit_bytes, direction, start_day) SELECT id, ?2, ?3, ?4 FROM "
    "adapters WHERE key = ?1 ON CONFLICT (adapter) DO UPDATE SET limit_bytes = "
    "excluded.limit_bytes, direction = excluded.direction, start_day = excluded.start_day",
    "DELETE FROM quotas WHERE adapter = (SELECT id FROM adapters WHERE key = ?1)",
    "SELECT f.thresholds FROM fired_thresholds f JOIN adapters a ON a.id = f.adapter WHERE "
    "a.key = ?1 AND f.period_start = ?2",
    "INSERT INTO fired_thresholds (adapter, period_start, thresholds) SELECT id, ?2, ?3 FROM "
    "adapters WHERE key = ?1 ON CONFLICT DO UPDATE SET thresholds = thresholds | "
    "excluded.thresholds",
    "INSERT OR IGNORE INTO adapters (key, name) VALUES (?1, ?1)",
};

// Leading zeros make text order equal date order, which BETWEEN and ORDER BY rely on: 2024-09-30
// sorts before 2024-10-01, while 2024-9-30 would not.
std::string DateText(LocalDate date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

LocalDate DateFromText(const unsigned char* text) {
    LocalDate date;
    if (text == nullptr || std::sscanf(reinterpret_cast<const char*>(text), "%d-%d-%d", &date.year,
                                       &date.month, &date.day) != 3) {
        // A new date is returned because sscanf may already have filled in part of the other one.
        return LocalDate{};
    }
    return date;
}

// Paths are UTF-8 on every system.
bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(std::u8string(path.begin(), path.end())),
                                   error);
}

// Unsigned 64-bit values kept bit for bit in SQLite's signed integers.
sqlite3_int64 Signed(std::uint64_t value) {
    // The largest unsigned value is stored as -1, and Unsigned turns it back.
    return static_cast<sqlite3_int64>(value);
}
std::uint64_t Unsigned(sqlite3_int64 value) {
    return static_cast<std::uint64_t>(value);
}

} // namespace

// A prepared statement, reset and unbound before each use.
class SqliteHistoryStore::Statement {
public:
    // The flag tells SQLite that the statement will be kept for long. On failure stmt_ stays null,
    // so Ready must be checked before stepping.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
            SQLITE_OK) {
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ready() const { return stmt_ != nullptr; }
    // Must come before Bind, since SQLite refuses new values for a statement in the middle of a
    // run. Clearing keeps values of the last use from leaking into the next. A statement that
    // failed to prepare is left alone, so Finish may be used on it too.
    Statement& Start() {
        if (stmt_ != nullptr) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
        return *this;
    }
    Statement& Bind(int at, sqlite3_int64 value) {
        sqlite3_bind_int64(stmt_, at, value);
        return *this;
    }
    Statement& Bind(int at, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text. Callers pass temporaries, such as the
        // result of DateText, which are gone before a later Step.
        sqlite3_bind_text(stmt_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_int64 Integer(int column) { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) {
        const auto* text = sqlite3_column_text(stmt_, column);
        return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
    }
    // The pointer belongs to SQLite and lasts only until the next step or reset; use it at once.
    const unsigned char* RawText(int column) { return sqlite3_column_text(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement that stopped at a row, which would otherwise keep its read open.
struct SqliteHistoryStore::Finish {
    Statement& statement;
    ~Finish() { statement.Start(); }
};

SqliteHistoryStore::SqliteHistoryStore(const std::string& path, Options options) : path_(path) {
    const bool logThere = Exists(path + "-wal");
    if (!OpenFile(options)) {
        // A write-ahead log that reading made holds nothing: closing removes it (and its
        // shared memory) without a change to the file. One that was there is left as it is.
        if (db_ != nullptr && !logThere) {
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        }
        Close();
    }
}

SqliteHistoryStore::~SqliteHistoryStore() {
    Close();
}

void SqliteHistoryStore::Close() {
    // Statements go before the connection they belong to. The writer lock goes last, so it is held
    // until this store has closed the file.
    statements_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    writerLock_.Release();
}

// Reads the connection's latest error, so it must run before another SQLite call replaces it. It
// returns false so that callers can return its result directly.
bool SqliteHistoryStore::Fail(const std::string& what) {
    problem_ = what + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
    return false;
}

bool SqliteHistoryStore::Execute(const char* sql, const char* what) {
    char* message = nullptr;
    const int result = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        const std::string text(sql);
        problem_ = (what != nullptr ? std::string(what) : text.substr(0, text.find('\n'))) + ": " +
                   (message ? message : sqlite3_errstr(result));
        sqlite3_free(message);
        NoteFailure(result);
        return false;
    }
    return true;
}

void SqliteHistoryStore::Rollback() {
    // SQLite ends the transaction itself after some failures (a full disk among them).
    if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::string SqliteHistoryStore::DamageText(const std::string& words) const {
    return path_ + " is damaged (" + words + "); it is left as it is";
}

void SqliteHistoryStore::NoteFailure(int result) {
    const int primary = result & 0xff;
    if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) {
        return;
    }
    if (!damaged_) {
        problem_ = DamageText(sqlite3_errstr(result));
        readProblem_ = problem_;
    }
    damaged_ = true;
    // Closing would copy the write-ahead log into the damaged file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

int SqliteHistoryStore::Step(Statement& statement, bool read) {
    const int result = statement.Step();
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        if (read && readProblem_.empty()) {
            readProblem_ = "cannot read " + path_ + ": " + sqlite3_errmsg(db_);
        }
        NoteFailure(result);
    }
    return result;
}

bool SqliteHistoryStore::Connect(const Options& options) {
    const bool readOnly = options.mode == Mode::ReadOnly;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (sqlite3_open_v2(openPath_.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                        options.vfs.empty() ? nullptr : options.vfs.c_str()) != SQLITE_OK) {
        return Fail("cannot open " + path_);
    }
    // A monitor writes a few rows a minute: it needs no lookaside blocks of its own for the
    // connection (about 120 kB, held as long as it is open). Nothing has used the connection
    // yet, so they can be taken away.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 0, 0);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    // Until the file is known to be a sound history of ours, closing must not copy a
    // write-ahead log into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return true;
}

// What tells a database's owner: its application id, its schema version and the names of
// what it holds (SQLite's own objects left out).
struct SqliteHistoryStore::Identity {
    sqlite3_int64 applicationId = 0;
    sqlite3_int64 version = 0;
    std::vector<std::string> names;
};

int SqliteHistoryStore::ReadIdentity(Identity& identity) {
    identity = Identity{};
    Statement id(db_, "PRAGMA application_id");
    Statement version(db_, "PRAGMA user_version");
    Statement names(db_, "SELECT name FROM sqlite_schema WHERE substr(name, 1, 7) <> 'sqlite_' "
                         "ORDER BY name");
    for (Statement* statement : {&id, &version, &names}) {
        if (!statement->Ready()) {
            return sqlite3_errcode(db_);
        }
    }
    int result = id.Step();
    if (result == SQLITE_ROW) {
        identity.applicationId = id.Integer(0);
        result = version.Step();
    }
    if (result == SQLITE_ROW) {
        identity.version = version.Integer(0);
        while ((result = names.Step()) == SQLITE_ROW) {
            identity.names.push_back(names.Text(0));
        }
    }
    return result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_OK : result;
}

bool SqliteHistoryStore::Belongs(const Identity& identity, bool readOnly) {
    static const std::vector<std::string> kTables = {"adapters",         "baselines", "days",
                                                     "fired_thresholds", "hours",     "quotas"};
    const bool ourId = identity.applicationId == kApplicationId;
    const bool noId = identity.applicationId == 0;
    if ((ourId || noId) && identity.version > kSchemaVersion) {
        problem_ = path_ + " was written by a newer brennix (history format " +
                   std::to_string(identity.version) + ")";
        return false;
    }
    if (noId && identity.version == 0 && identity.names.empty()) {
        if (readOnly) {
            problem_ = path_ + " holds no traffic history yet";
            return false;
        }
        return true;
    }
    // Files of ours made before the application id was set carry none.
    if (identity.version == kSchemaVersion && (ourId || (noId && identity.names == kTables))) {
        return true;
    }
    std::string why;
    if (!ourId && !noId) {
        char id[16];
        std::snprintf(id, sizeof id, "0x%08x", static_cast<unsigned>(identity.applicationId));
        why = std::string("the application id ") + id + " of another program";
    } else {
        why = "format " + std::to_string(identity.version) + ", holding ";
        if (identity.names.empty()) {
            why += "nothing";
        }
        for (std::size_t i = 0; i < identity.names.size() && i < 8; ++i) {
            why += (i == 0 ? "" : ", ") + identity.names[i];
        }
        if (identity.names.size() > 8) {
            why += ", ...";
        }
    }
    problem_ = path_ + " is not a Brennix traffic history (" + why + "); it is left as it is";
    return false;
}

bool SqliteHistoryStore::Sound() {
    Statement check(db_, "PRAGMA quick_check");
    if (!check.Ready()) {
        NoteFailure(sqlite3_errcode(db_));
        return damaged_ ? false : Fail("cannot read " + path_);
    }
    std::string finding;
    int result = SQLITE_ROW;
    while ((result = check.Step()) == SQLITE_ROW) {
        const std::string line = check.Text(0);
        // The first finding names the damage; the lines about which database it is in
        // ("*** in database main ***") do not.
        if (finding.empty() && line.rfind("***", 0) != 0) {
            finding = line;
        }
    }
    if (result != SQLITE_DONE) {
        NoteFailure(result);
        return damaged_ ? false : Fail("cannot read " + path_);
    }
    if (finding == "ok") {
        return true;
    }
    problem_ = DamageText(std::string(sqlite3_errstr(SQLITE_CORRUPT)) + ": " + finding);
    return false;
}

bool SqliteHistoryStore::OpenFile(const Options& options) {
    // Links on the way are followed only as the settings file's are; SQLite then opens the
    // resolved path without following any link, its journal and WAL files included.
    std::string why;
    openPath_ = ResolveOwnPath(path_, why);
    if (openPath_.empty()) {
        problem_ = "cannot open " + path_ + ": " + why;
        return false;
    }
    const bool readOnly = options.mode == Mode::ReadOnly;
    if (!Connect(options)) {
        return false;
    }
    if (!readOnly) {
        // SQLite opens a file it may not write read-only and says nothing: every commit
        // would fail.
        if (sqlite3_db_readonly(db_, "main") != 0) {
            problem_ = path_ + " cannot be written";
            return false;
        }
        if (!writerLock_.Take(openPath_, problem_)) {
            return false;
        }
    }
    Identity identity;
    int result = ReadIdentity(identity);
    bool exclusive = false;
    if (!readOnly && (result & 0xff) == SQLITE_CANTOPEN) {
        // A file left in WAL mode where the file system has no shared memory is read only
        // under an exclusive lock, on a fresh connection (kept for choosing the journal).
        exclusive = true;
        if (!Connect(options) || !Execute("PRAGMA locking_mode = EXCLUSIVE")) {
            return false;
        }
        result = ReadIdentity(identity);
    }
    if (result != SQLITE_OK) {
        NoteFailure(result);
        if (!damaged_) {
            problem_ = "cannot read " + path_ + ": " + sqlite3_errmsg(db_);
        } else if ((result & 0xff) == SQLITE_NOTADB) {
            problem_ = path_ + ": " + sqlite3_errstr(result) + "; it is left as it is";
        }
        return false;
    }
    // Not a 2 MB page cache for a history of some thousand rows: its pages stay in the
    // system's file cache anyway. Set once the schema is read (the pragma needs it), before
    // the check reads every page, and again on the connection a change of journal may have
    // opened afresh.
    if (!Execute(kCacheSize)) {
        return false;
    }
    if (!Belongs(identity, readOnly) || !Sound()) {
        return false;
    }
    if (!readOnly) {
        if (!ChooseJournal(options, exclusive) || !Execute(kCacheSize)) {
            return false;
        }
        if (identity.version < kSchemaVersion && !MakeSchema()) {
            return false;
        }
        const std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId);
        if (identity.version == kSchemaVersion && identity.applicationId == 0 &&
            !Execute(stamp.c_str())) {
            return false;
        }
    }
    for (const char* sql : kQueries) {
        statements_.push_back(std::make_unique<Statement>(db_, sql));
        if (!statements_.back()->Ready()) {
            return Fail("cannot prepare the history queries");
        }
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!readOnly) {
        // The monitor's writes wait for no other program: each commit says how long it may.
        sqlite3_busy_timeout(db_, 0);
    }
    return true;
}

bool SqliteHistoryStore::ChooseJournal(const Options& options, bool exclusive) {
    // Write-ahead logging lets the command line read while the monitor writes. It needs
    // shared memory beside the file; where the file system has none, SQLite keeps the old
    // mode or fails, and the rollback journal serves instead.
    if (!exclusive) {
        Statement wal(db_, "PRAGMA journal_mode = WAL");
        const int step = wal.Ready() ? wal.Step() : SQLITE_ERROR;
        const bool walTaken = step == SQLITE_ROW && wal.Text(0) == "wal";
        wal.Start();
        if (step == SQLITE_ROW && !walTaken && !Execute("PRAGMA journal_mode = DELETE")) {
            return false;
        }
        // A failed switch may leave the connection unusable: start afresh.
        exclusive = step != SQLITE_ROW;
        if (exclusive && !(Connect(options) && Execute("PRAGMA locking_mode = EXCLUSIVE"))) {
            return false;
        }
    }
    // A file left in WAL mode is read without shared memory only under an exclusive lock;
    // taken just long enough to go back to the rollback journal.
    if (exclusive &&
        !(Execute("PRAGMA journal_mode = DELETE") && Execute("PRAGMA locking_mode = NORMAL") &&
          Execute("SELECT count(*) FROM sqlite_schema"))) {
        return false;
    }
    // Every commit reaches the disk before it counts as done.
    return Execute("PRAGMA synchronous = FULL");
}

bool SqliteHistoryStore::MakeSchema() {
    if (!Execute("BEGIN IMMEDIATE")) {
        return false;
    }
    // Another monitor may have made the tables meanwhile.
    Statement version(db_, "PRAGMA user_version");
    const bool made =
        version.Ready() && version.Step() == SQLITE_ROW && version.Integer(0) >= kSchemaVersion;
    version.Start();
    if (made) {
        return Execute("COMMIT");
    }
    const std::string schema =
        std::string(kSchema) + "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
    if (!Execute(schema.c_str(), "cannot make the history tables") ||
        !Execute("COMMIT", "cannot make the history tables")) {
        Rollback();
        return false;
    }
    return true;
}

// Gives out the one shared statement of a query, reset and ready for Bind. Asking for the same
// query again ends a read in progress, so finish with one result first.
SqliteHistoryStore::Statement& SqliteHistoryStore::Prepared(int which) {
    return statements_[static_cast<std::size_t>(which)]->Start();
}

std::string SqliteHistoryStore::JournalMode() {
    if (!Open()) {
        return {};
    }
    Statement mode(db_, "PRAGMA journal_mode");
    // Declared after `mode`, so it is destroyed first and resets a statement that still exists.
    // The returned text has been copied by then.
    const Finish finish{mode};
    return mode.Ready() && mode.Step() == SQLITE_ROW ? mode.Text(0) : std::string();
}

std::string SqliteHistoryStore::IntegrityCheck() {
    if (!Open()) {
        return problem_;
    }
    Statement check(db_, "PRAGMA integrity_check");
    std::string answer;
    // SQLite answers with the single row "ok" or with one row for each problem found; several rows
    // are joined by line breaks.
    while (check.Ready() && check.Step() == SQLITE_ROW) {
        answer += (answer.empty() ? "" : "\n") + check.Text(0);
    }
    return answer;
}

std::map<std::string, CounterReading> SqliteHistoryStore::Baselines() {
    std::map<std::string, CounterReading> baselines;
    if (!Open()) {
        return baselines;
    }
    Statement& select = Prepared(kSelectBaselines);
    while (Step(select) == SQLITE_ROW) {
        CounterReading reading;
        reading.received = Unsigned(select.Integer(1));
        reading.sent = Unsigned(select.Integer(2));
        reading.bootId = select.Text(3);
        reading.index = static_cast<std::uint32_t>(select.Integer(4));
        reading.bootMs = Unsigned(select.Integer(5));
        baselines[select.Text(0)] = reading;
    }
    return baselines;
}

bool SqliteHistoryStore::Commit(const CommitBatch& batch) {
    constexpr const char* kWhat = "cannot write the traffic history";
    if (!Open()) {
        return false;
    }
    // The first failure is the one said: what follows it (the rollback, say) is its echo.
    bool ok = true;
    const auto step = [this, &ok](Statement& statement) {
        if (ok && Step(statement, false) != SQLITE_DONE) {
            ok = false;
            Fail(kWhat);
        }
    };
    sqlite3_busy_timeout(db_, batch.busyWaitMs);
    ok = Execute("BEGIN IMMEDIATE", kWhat);
    sqlite3_busy_timeout(db_, 0);
    for (const AdapterInfo& adapter : batch.adapters) {
        step(Prepared(kUpsertAdapter)
                 .Bind(1, adapter.key)
                 .Bind(2, adapter.name)
                 .Bind(3, adapter.mac));
    }
    for (const PendingRow& row : batch.rows) {
        // Rows are filed under the adapter's id: one the batch did not name is made, so no
        // byte is dropped for want of it.
        step(Prepared(kEnsureAdapter).Bind(1, row.adapterKey));
        const auto down = Signed(row.bytes.down);
        const auto up = Signed(row.bytes.up);
        step(Prepared(kAddHour)
                 .Bind(1, row.adapterKey)
                 .Bind(2, row.hourUtc)
                 .Bind(3, down)
                 .Bind(4, up));
        step(Prepared(kAddDay)
                 .Bind(1, row.adapterKey)
                 .Bind(2, DateText(row.date))
                 .Bind(3, down)
                 .Bind(4, up));
    }
    for (const auto& [key, reading] : batch.baselines) {
        step(Prepared(kSetBaseline)
                 .Bind(1, key)
                 .Bind(2, Signed(reading.received))
                 .Bind(3, Signed(reading.sent))
                 .Bind(4, reading.bootId)
                 .Bind(5, static_cast<sqlite3_int64>(reading.index))
                 .Bind(6, Signed(reading.bootMs)));
    }
    step(Prepared(kDropHours).Bind(1, batch.dropHoursBefore));
    if (ok) {
        // In the rollback journal, the commit waits for readers to finish.
        sqlite3_busy_timeout(db_, batch.busyWaitMs);
        ok = Execute("COMMIT", kWhat);
        sqlite3_busy_timeout(db_, 0);
    }
    if (!ok) {
        Rollback();
        if (damaged_) {
            problem_ = readProblem_;
        }
    }
    return ok;
}

std::vector<AdapterInfo> SqliteHistoryStore::Adapters() {
    std::vector<AdapterInfo> adapters;
    if (!Open()) {
        return adapters;
    }
    Statement& select = Prepared(kSelectAdapters);
    while (Step(select) == SQLITE_ROW) {
        adapters.push_back(AdapterInfo{select.Text(0), select.Text(1), select.Text(2)});
    }
    return adapters;
}

std::vector<DayRow> SqliteHistoryStore::Days(const std::string& adapterKey, LocalDate first,
                                             LocalDate last) {
    std::vector<DayRow> rows;
    if (!Open()) {
        return rows;
    }
    Statement& select =
        Prepared(kSelectDays).Bind(1, adapterKey).Bind(2, DateText(first)).Bind(3, DateText(last));
    while (Step(select) == SQLITE_ROW) {
        rows.push_back(DayRow{DateFromText(select.RawText(0)),
                              {Unsigned(select.Integer(1)), Unsigned(select.Integer(2))}});
    }
    return rows;
}

std::vector<HourRow> SqliteHistoryStore::Hours(const std::string& adapterKey, std::int64_t fromUtc,
                                               std::int64_t toUtc) {
    std::vector<HourRow> rows;
    if (!Open()) {
        return rows;
    }
    Statement& select = Prepared(kSelectHours).Bind(1, adapterKey).Bind(2, fromUtc).Bind(3, toUtc);
    while (Step(select) == SQLITE_ROW) {
        rows.push_back(
            HourRow{select.Integer(0), {Unsigned(select.Integer(1)), Unsigned(select.Integer(2))}});
    }
    return rows;
}

std::optional<QuotaSetting> SqliteHistoryStore::Quota(const std::string& adapterKey) {
    if (!Open()) {
        return std::nullopt;
    }
    Statement& select = Prepared(kSelectQuota).Bind(1, adapterKey);
    if (Step(select) != SQLITE_ROW) {
        return std::nullopt;
    }
    // Reset when done, so no read stays open and holds the writer back.
    const Finish finish{select};
    QuotaSetting quota;
    quota.limitBytes = Unsigned(select.Integer(0));
    const auto direction = select.Integer(1);
    quota.direction = direction == 0   ? QuotaDirection::Down
                      : direction == 1 ? QuotaDirection::Up
                                       : QuotaDirection::Total;
    quota.periodStartDay = static_cast<int>(select.Integer(2));
    return quota;
}

bool SqliteHistoryStore::Run(Statement& statement, const char* what) {
    const bool done = Step(statement, false) == SQLITE_DONE || Fail(what);
    statement.Start();
    return done;
}

bool SqliteHistoryStore::SetQuota(const std::string& adapterKey,
                                  std::optional<QuotaSetting> quota) {
    constexpr const char* kWhat = "cannot store the data limit";
    if (!Open()) {
        return false;
    }
    if (!quota) {
        // Removing a limit that does not exist deletes nothing and still succeeds.
        return Run(Prepared(kClearQuota).Bind(1, adapterKey), kWhat);
    }
    // A quota may be set for an adapter the history has not recorded yet.
    const int direction = quota->direction == QuotaDirection::Down ? 0
                          : quota->direction == QuotaDirection::Up ? 1
                                                                   : 2;
    // The adapter must exist first, or kSetQuota would store nothing and still report success. An
    // adapter made here appears in Adapters with its key as its name. The two writes commit
    // separately, so it stays even if the second fails.
    return Run(Prepared(kEnsureAdapter).Bind(1, adapterKey), kWhat) &&
           Run(Prepared(kSetQuota)
                   .Bind(1, adapterKey)
                   .Bind(2, Signed(quota->limitBytes))
                   .Bind(3, direction)
                   .Bind(4, quota->periodStartDay),
               kWhat);
}

unsigned SqliteHistoryStore::FiredThresholds(const std::string& adapterKey, LocalDate periodStart) {
    if (!Open()) {
        return 0;
    }
    Statement& select = Prepared(kSelectFired).Bind(1, adapterKey).Bind(2, DateText(periodStart));
    const Finish finish{select};
    return Step(select) == SQLITE_ROW ? static_cast<unsigned>(select.Integer(0)) : 0;
}

bool SqliteHistoryStore::MarkFired(const std::string& adapterKey, LocalDate periodStart,
                                   unsigned thresholds) {
    // Adds bits to those stored for the period: 1 and then 2 leave 3, and marking the same one
    // twice changes nothing.
    return Open() && Run(Prepared(kMarkFired)
                             .Bind(1, adapterKey)
                             .Bind(2, DateText(periodStart))
                             .Bind(3, static_cast<sqlite3_int64>(thresholds)),
                         "cannot record the data-limit notification");
}

} // namespace brennix::history
