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
// kept bit for bit in SQLite's signed integers. PRAGMA user_version is the schema version.
class SqliteHistoryStore final : public IHistoryWriter, public IHistorySource {
public:
    enum class Mode {
        ReadWrite, // makes the file and its tables when missing; one writer at a time
        ReadOnly,  // waits up to the busy time-out for a writer to finish
    };
    struct Options {
        Mode mode = Mode::ReadWrite;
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

    bool Open() const { return db_ != nullptr; }
    // Why the store did not open, or why the last write failed.
    const std::string& Problem() const override { return problem_; }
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

private:
    class Statement;
    struct Finish;
    void Close();
    bool Fail(const std::string& what);
    bool Execute(const char* sql);
    bool OpenFile(const std::string& path, const Options& options);
    bool ChooseJournal(const std::string& path, const Options& options);
    bool MakeSchema();
    Statement& Prepared(int which);
    // Steps a statement that returns no rows; false (with the problem kept) when it failed.
    bool Run(Statement& statement, const char* what);

    sqlite3* db_ = nullptr;
    WriterLock writerLock_;
    std::string problem_;
    std::vector<std::unique_ptr<Statement>> statements_;
};

} // namespace brennix::history
