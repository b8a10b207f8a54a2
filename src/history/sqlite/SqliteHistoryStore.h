#pragma once

#include "history/HistoryRecorder.h"
#include "history/HistoryTypes.h"
#include "history/sqlite/WriterLock.h"

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace brennix::history {

// The traffic history in one SQLite database file. Written by one monitor at a time, read
// by any number of readers (the command line) meanwhile: a store opened for writing holds a
// lock on the file for its lifetime, and a second one is refused.
//
// Tables: adapters (a stable key; name and hardware address for display), hours (bytes per
// adapter and local hour, keyed by the UTC second the hour began; kept 14 days), days (bytes
// per adapter and local date 'YYYY-MM-DD'; kept for ever), baselines (the counter reading the
// last commit ends at), quotas and fired_thresholds. Counter values are unsigned 64-bit,
// kept bit for bit in SQLite's signed integers. PRAGMA user_version is the schema version,
// PRAGMA application_id marks the file as a Brennix history.
//
// Only a file that is a Brennix history (or an empty one) is used: another program's
// database is left untouched, and a damaged file is reported in SQLite's words and never
// written again. A write for the monitor waits for another program's lock only as long as
// its batch allows, so a tick never blocks on the database.
class SqliteHistoryStore final : public IHistoryWriter, public IHistorySource {
public:
    enum class Mode {
        ReadWrite, // makes the file and its tables when missing; one writer at a time
        ReadOnly,  // waits up to the busy time-out for a writer to finish
    };
    struct Options {
        Mode mode = Mode::ReadWrite;
        // How long opening (and, for a reader, each read) waits for another program's lock.
        int busyTimeoutMs = 5000;
        // The SQLite VFS to use; empty for the default one.
        std::string vfs;
    };

    // Opens the file; on failure the object is not Open() and Problem() says why.
    SqliteHistoryStore(const std::string& path, Options options);
    explicit SqliteHistoryStore(const std::string& path) : SqliteHistoryStore(path, Options{}) {}
    ~SqliteHistoryStore() override;
    SqliteHistoryStore(const SqliteHistoryStore&) = delete;
    SqliteHistoryStore& operator=(const SqliteHistoryStore&) = delete;

    // False when the store did not open, and once it found the file damaged.
    bool Open() const { return db_ != nullptr && !damaged_; }
    // Why the store did not open, or why the last write failed.
    const std::string& Problem() const override { return problem_; }
    bool Stopped() const override { return damaged_; }
    std::string ReadProblem() const override { return readProblem_; }
    // "wal", or "delete" where the file system offers no shared memory for WAL.
    std::string JournalMode();
    // PRAGMA integrity_check's answer: "ok" for a sound file.
    std::string IntegrityCheck();

    // IHistoryWriter
    std::map<std::string, CounterReading> Baselines() override;
    bool Commit(const CommitBatch& batch) override;

    // IHistorySource
    std::vector<AdapterInfo> Adapters() override;
    std::vector<DayRow> Days(const std::string& adapterKey, LocalDate first,
                             LocalDate last) override;
    std::vector<HourRow> Hours(const std::string& adapterKey, std::int64_t fromUtc,
                               std::int64_t toUtc) override;
    std::optional<QuotaSetting> Quota(const std::string& adapterKey) override;
    bool SetQuota(const std::string& adapterKey, std::optional<QuotaSetting> quota) override;
    unsigned FiredThresholds(const std::string& adapterKey, LocalDate periodStart) override;
    bool MarkFired(const std::string& adapterKey, LocalDate periodStart,
                   unsigned thresholds) override;

    static constexpr int kSchemaVersion = 1;
    // PRAGMA application_id of a Brennix history: "Brnx".
    static constexpr std::int32_t kApplicationId = 0x42726E78;

private:
    class Statement;
    struct Finish;
    struct Identity;
    void Close();
    bool Fail(const std::string& what);
    // Runs SQL without rows; on failure the problem is `what` (or the SQL's first line) and
    // SQLite's message.
    bool Execute(const char* sql, const char* what = nullptr);
    // Ends an open transaction, leaving the problem as it is: the first cause is the one said.
    void Rollback();
    bool Connect(const Options& options);
    bool OpenFile(const Options& options);
    int ReadIdentity(Identity& identity);
    bool Belongs(const Identity& identity, bool readOnly);
    bool Sound();
    // `exclusive`: the connection holds the file under an exclusive lock, which a file left
    // in WAL mode without shared memory needs.
    bool ChooseJournal(const Options& options, bool exclusive);
    bool MakeSchema();
    Statement& Prepared(int which);
    // Steps a statement; a failed read is kept as the read problem, and damage ends all use
    // of the file.
    int Step(Statement& statement, bool read = true);
    void NoteFailure(int result);
    std::string DamageText(const std::string& words) const;
    // Steps a statement that returns no rows; false (with the problem kept) when it failed.
    bool Run(Statement& statement, const char* what);

    std::string path_;
    std::string openPath_; // path_ with the links on the way that may be followed followed
    sqlite3* db_ = nullptr;
    WriterLock writerLock_;
    std::string problem_;
    std::string readProblem_;
    bool damaged_ = false;
    std::vector<std::unique_ptr<Statement>> statements_;
};

} // namespace brennix::history
