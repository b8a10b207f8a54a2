/*
 * Runs SqliteHistoryStore on real files in a temporary folder and checks what HistoryPathFor
 * answers. The store tests commit small batches built by OneRow and read them back, often through
 * a second store on the same path, so that the answer comes from the file and not from the object
 * that wrote it. Raw sqlite3 connections bring the file into other states, such as a half-done
 * transaction or a history of ten years. Two tests do their work in a child process, because they
 * change its user or register another SQLite file system. The path tests at the end compare names
 * and touch no file.
 */
#include "HistoryTestSupport.h"
#include "history/HistoryPath.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <limits>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace brennix::history::test {
namespace {

// SQLite integers are signed 64-bit, so values this high show whether a counter survives the way
// into the file and back.
constexpr std::uint64_t kTop = std::numeric_limits<std::uint64_t>::max();

// The key doubles as the adapter's name, and the baseline is the same for any call, so two batches
// for one key and hour differ in nothing but date and bytes. Committing two of them therefore
// tests how the row's bytes add up.
CommitBatch OneRow(const std::string& key, std::int64_t hour, LocalDate date, ByteCounts bytes) {
    CommitBatch batch;
    batch.adapters.push_back(AdapterInfo{key, key, "02:00:00:00:00:01"});
    batch.rows.push_back(PendingRow{key, hour, date, bytes});
    batch.baselines[key] = CounterReading{kTop - 1, kTop, "boot-1", 4, 123456, 0};
    return batch;
}

class Store : public ::testing::Test {
protected:
    TempFolder folder;
    // Must stay below `folder`: members are initialised in the order they are declared, and this
    // one calls folder.File().
    std::string path = folder.File("brennix-history.sqlite");
};

TEST_F(Store, KeepsRowsBaselinesAndAdaptersAcrossOpens) {
    {
        // The inner scope closes this store before the next one opens the file, so the checks
        // further down read what was stored and nothing held in memory.
        SqliteHistoryStore store(path);
        ASSERT_TRUE(store.Open()) << store.Problem();
        EXPECT_EQ(store.JournalMode(), "wal");
        // Commits add to a row that is already there. The first two fall into the same hour and
        // make kTop / 4 + 1 and 7 + 3 = 10; the third opens the next hour but the same day, so the
        // day row ends at kTop / 4 + 6 and 15.
        ASSERT_TRUE(store.Commit(OneRow("eth0", kTuesday10Utc, {2026, 12, 15}, {kTop / 4, 7})));
        ASSERT_TRUE(store.Commit(OneRow("eth0", kTuesday10Utc, {2026, 12, 15}, {1, 3})));
        ASSERT_TRUE(store.Commit(OneRow("eth0", kTuesday10Utc + 3600, {2026, 12, 15}, {5, 5})));
    }
    SqliteHistoryStore store(path);
    ASSERT_TRUE(store.Open()) << store.Problem();
    ASSERT_EQ(store.Adapters().size(), 1u);
    EXPECT_EQ(store.Adapters()[0].mac, "02:00:00:00:00:01");
    const auto days = store.Days("eth0", {2026, 12, 1}, {2026, 12, 31});
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].bytes, (ByteCounts{kTop / 4 + 6, 15}));
    // The range ends exactly where the second hour row starts. One result instead of two shows
    // that a row starting at the end is left out.
    const auto hours = store.Hours("eth0", kTuesday10Utc, kTuesday10Utc + 3600);
    ASSERT_EQ(hours.size(), 1u) << "the end of the range is not included";
    EXPECT_EQ(hours[0].bytes, (ByteCounts{kTop / 4 + 1, 10}));
    // Counters near 2^64 come back bit for bit.
    EXPECT_EQ(store.Baselines().at("eth0"),
              (CounterReading{kTop - 1, kTop, "boot-1", 4, 123456, 0}));
    EXPECT_EQ(store.IntegrityCheck(), "ok");
}

TEST_F(Store, RowsOfAnAdapterTheBatchDoesNotNameAreKept) {
    // No Open() comes before the commit here: Commit opens the store by itself. The batch has no
    // AdapterInfo for usb0 either, yet the row must be found under that key afterwards.
    SqliteHistoryStore store(path);
    CommitBatch batch;
    batch.rows.push_back(PendingRow{"usb0", kTuesday10Utc, {2026, 12, 15}, {4, 5}});
    ASSERT_TRUE(store.Commit(batch));
    EXPECT_EQ(DaySum(store, "usb0"), (ByteCounts{4, 5}));
}

TEST_F(Store, DropsOnlyHourRowsOlderThanAsked) {
    SqliteHistoryStore store(path);
    // 2026-11-30 is 15 days before the later row. The test relies on kHourRowsKeptSeconds being
    // less than 15 * 86400, otherwise this hour would not fall before the limit.
    ASSERT_TRUE(store.Commit(OneRow("eth0", kTuesday10Utc - 15 * 86400, {2026, 11, 30}, {9, 9})));
    CommitBatch later = OneRow("eth0", kTuesday10Utc, {2026, 12, 15}, {1, 1});
    // The limit travels inside the batch, so the old hours go with the same commit that adds the
    // new row.
    later.dropHoursBefore = kTuesday10Utc - kHourRowsKeptSeconds;
    ASSERT_TRUE(store.Commit(later));
    // The range covers both hours by far, so the single row left is due to the drop and not to the
    // question asked.
    EXPECT_EQ(store.Hours("eth0", 0, kTuesday10Utc * 2).size(), 1u);
    EXPECT_EQ(store.Days("eth0", kFirstDate, kLastDate).size(), 2u) << "day rows stay for ever";
}

TEST_F(Store, QuotasAndFiredThresholds) {
    SqliteHistoryStore store(path);
    EXPECT_EQ(store.Quota("wlan0"), std::nullopt);
    // Stored for an adapter that has had no commit yet. The amount does not fit in 32 bits, so a
    // narrower column or cast on the way would change it.
    const QuotaSetting quota{100'000'000'000, QuotaDirection::Down, 31};
    store.SetQuota("wlan0", quota);
    EXPECT_EQ(store.Quota("wlan0"), quota);
    // A second call replaces the setting as a whole, and std::nullopt below removes it, after
    // which the adapter reads as one that never had a quota.
    store.SetQuota("wlan0", QuotaSetting{5, QuotaDirection::Up, 1});
    EXPECT_EQ(store.Quota("wlan0"), (QuotaSetting{5, QuotaDirection::Up, 1}));
    store.SetQuota("wlan0", std::nullopt);
    EXPECT_EQ(store.Quota("wlan0"), std::nullopt);

    EXPECT_EQ(store.FiredThresholds("wlan0", {2026, 12, 1}), 0u);
    // Marks add up as bits: recording the second threshold must keep the first, so the answer is
    // the two values combined with |.
    store.MarkFired("wlan0", {2026, 12, 1}, kThreshold80);
    store.MarkFired("wlan0", {2026, 12, 1}, kThreshold90);
    EXPECT_EQ(store.FiredThresholds("wlan0", {2026, 12, 1}), kThreshold80 | kThreshold90);
    EXPECT_EQ(store.FiredThresholds("wlan0", {2027, 1, 1}), 0u) << "each period starts afresh";
    // A quota set before any traffic does not hide the adapter's real name later.
    CommitBatch batch = OneRow("wlan0", kTuesday10Utc, {2026, 12, 15}, {1, 1});
    // The name now differs from the key. The SetQuota that follows knows the key alone and must
    // not put it back in place of this name.
    batch.adapters[0].name = "wlan0 (Intel)";
    ASSERT_TRUE(store.Commit(batch));
    store.SetQuota("wlan0", quota);
    EXPECT_EQ(store.Adapters().at(0).name, "wlan0 (Intel)");
}

// A reader opened while the monitor is in the middle of a write waits for it and then sees
// the committed rows.
TEST_F(Store, ReadOnlyReaderBesideAWriter) {
    // This commit creates the file and its tables, which the raw connection and the read-only
    // store below both need.
    SqliteHistoryStore writer(path);
    ASSERT_TRUE(writer.Commit(OneRow("eth0", kTuesday10Utc, {2026, 12, 15}, {10, 20})));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock, and the DELETE stays uncommitted. The reader is opened
    // and asked while this is still pending; in WAL mode it sees the last committed state, so it
    // must answer 10 and 20 and not zero.
    ASSERT_EQ(sqlite3_exec(raw, "BEGIN IMMEDIATE; DELETE FROM days;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    SqliteHistoryStore reader(path, {SqliteHistoryStore::Mode::ReadOnly, 2000, {}});
    ASSERT_TRUE(reader.Open()) << reader.Problem();
    EXPECT_EQ(DaySum(reader, "eth0"), (ByteCounts{10, 20}));
    // The lock has to go before the writer's next commit, which could not get it otherwise.
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    ASSERT_TRUE(writer.Commit(OneRow("eth0", kTuesday10Utc, {2026, 12, 15}, {1, 2})));
    // The same reader, not opened again, sees the new commit: 10 + 1 and 20 + 2. A reader that
    // kept its old snapshot open would still say 10 and 20.
    EXPECT_EQ(DaySum(reader, "eth0"), (ByteCounts{11, 22}));
    // The reader writes nothing.
    reader.SetQuota("eth0", QuotaSetting{});
    // Asked through the writer, so that the answer comes from the database and not from anything
    // the reader might remember.
    EXPECT_EQ(writer.Quota("eth0"), std::nullopt);
}

// One monitor writes a history at a time: a second writer is refused for as long as the
// first one lives, while readers (the command line) keep reading beside it.
TEST_F(Store, ASecondWriterIsRefusedWhileReadersRead) {
    {
        SqliteHistoryStore first(path);
        ASSERT_TRUE(first.Open()) << first.Problem();
        // Both stores live in one process here, so the refusal has to work between two objects and
        // not just between two programs.
        SqliteHistoryStore second(path);
        EXPECT_FALSE(second.Open());
        EXPECT_EQ(second.Problem(), path + " is being written by another running brennix");
        // A refused store must not write later either. Had this commit gone through, the reader
        // below would find 15 and 25 instead of 10 and 20.
        EXPECT_FALSE(second.Commit(OneRow("eth0", kTuesday10Utc, {2026, 12, 15}, {5, 5})));
        ASSERT_TRUE(first.Commit(OneRow("eth0", kTuesday10Utc, {2026, 12, 15}, {10, 20})));
        SqliteHistoryStore reader(path, {SqliteHistoryStore::Mode::ReadOnly, 1000, {}});
        ASSERT_TRUE(reader.Open()) << reader.Problem();
        EXPECT_EQ(DaySum(reader, "eth0"), (ByteCounts{10, 20}));
        ASSERT_TRUE(first.Commit(OneRow("eth0", kTuesday10Utc, {2026, 12, 15}, {1, 2})));
        EXPECT_EQ(DaySum(reader, "eth0"), (ByteCounts{11, 22}));
    }
    // The first writer ended with the scope above, which frees the file for the next one. It finds
    // both commits: 10 + 1 and 20 + 2.
    SqliteHistoryStore next(path);
    ASSERT_TRUE(next.Open()) << next.Problem();
    EXPECT_EQ(DaySum(next, "eth0"), (ByteCounts{11, 22}));
}

// SQLite opens a file it may not write read-only without a word; a store for writing takes
// that for a failure. Checked as a user other than the file's owner (root writes any file).
TEST_F(Store, AFileThatCannotBeWrittenIsNotOpenedForWriting) {
    {
        SqliteHistoryStore made(path);
        ASSERT_TRUE(made.Commit(OneRow("eth0", kTuesday10Utc, {2026, 12, 15}, {10, 20})));
    }
    // The mode is changed after the store has closed, so the file is a complete history and the
    // missing write permission is the one thing wrong with it. The folder is opened to others so
    // that the unprivileged user can reach the file at all.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(std::filesystem::path(path).parent_path().c_str(), 0755), 0);
    // The statement runs in a child process, so the dropped rights do not touch the other tests.
    // Groups go first and the user last, because a process that is no longer root may not change
    // its groups. Exit code 2 means the rights could not be dropped and fails the test like any
    // code but 0. Run without root, the 0444 mode already refuses the owner.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                 setresuid(65534, 65534, 65534) != 0)) {
                std::_Exit(2);
            }
            SqliteHistoryStore store(path);
            std::fprintf(stderr, "open %d: %s\n", store.Open(), store.Problem().c_str());
            std::_Exit(!store.Open() && store.Problem() == path + " cannot be written" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// What the monitor writes besides the rows: a failure is reported, not taken for success.
TEST_F(Store, QuotaAndFiredWritesReportFailure) {
    SqliteHistoryStore writer(path);
    ASSERT_TRUE(writer.SetQuota("eth0", QuotaSetting{5, QuotaDirection::Up, 1}));
    ASSERT_TRUE(writer.MarkFired("eth0", {2026, 12, 1}, kThreshold80));
    // Removing a quota counts as a write too and reports success in the same way.
    ASSERT_TRUE(writer.SetQuota("eth0", std::nullopt));
    // A read-only store is an easy way to make a write fail for certain. Each refused call must
    // return false, and Problem() must name the action that failed last, not the one before.
    SqliteHistoryStore reader(path, {SqliteHistoryStore::Mode::ReadOnly, 1000, {}});
    EXPECT_FALSE(reader.SetQuota("eth0", QuotaSetting{7, QuotaDirection::Up, 1}));
    EXPECT_NE(reader.Problem().find("cannot store the data limit"), std::string::npos)
        << reader.Problem();
    EXPECT_FALSE(reader.SetQuota("eth0", std::nullopt));
    EXPECT_FALSE(reader.MarkFired("eth0", {2026, 12, 1}, kThreshold90));
    EXPECT_NE(reader.Problem().find("cannot record the data-limit notification"), std::string::npos)
        << reader.Problem();
    // The file still holds what the writer left: no quota, and the first threshold without the
    // second that the reader tried to add.
    EXPECT_EQ(writer.Quota("eth0"), std::nullopt);
    EXPECT_EQ(writer.FiredThresholds("eth0", {2026, 12, 1}), kThreshold80);
}

// One file that must not open: how to make it, how to open it and what the store has to say about
// it.
struct Unopenable {
    // Becomes part of the test's name, where GoogleTest takes letters, digits and underscores; it
    // must differ from the other cases.
    const char* name;
    // Prepares the file beside `path` and names the one to open.
    std::function<std::string(const std::string& path)> prepare;
    SqliteHistoryStore::Mode mode;
    // A piece of the expected message. It is searched for inside Problem(), so paths and SQLite's
    // own words around it may vary.
    const char* problem;
};

// Takes WithParamInterface and not TestWithParam, because Store already brings in ::testing::Test
// and a second copy of that base would be ambiguous.
class UnopenableFiles : public Store, public ::testing::WithParamInterface<Unopenable> {};

TEST_P(UnopenableFiles, SayWhy) {
    // `prepare` runs while the constructor's arguments are worked out, so the file is in place
    // before the store exists.
    SqliteHistoryStore store(GetParam().prepare(path), {GetParam().mode, 100, {}});
    EXPECT_FALSE(store.Open());
    EXPECT_NE(store.Problem().find(GetParam().problem), std::string::npos) << store.Problem();
    // Nothing is read or written through a store that did not open.
    EXPECT_TRUE(store.Adapters().empty());
    // Even a batch with nothing in it is refused, so success can never mean merely that there was
    // nothing to do.
    EXPECT_FALSE(store.Commit(CommitBatch{}));
}

// Creates the file or empties an existing one first. With an empty text a file of length zero
// remains, which is what EmptyForReading needs.
void WriteFile(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnopenableFiles,
    ::testing::Values(Unopenable{"MissingForReading", [](const std::string& p) { return p; },
                                 SqliteHistoryStore::Mode::ReadOnly, "cannot open"},
                      Unopenable{"EmptyForReading",
                                 [](const std::string& p) {
                                     // SQLite takes a file of length zero for a valid empty
                                     // database, so the store itself has to notice that there is
                                     // no history in it.
                                     WriteFile(p, "");
                                     return p;
                                 },
                                 SqliteHistoryStore::Mode::ReadOnly, "no traffic history yet"},
                      Unopenable{"NotADatabase",
                                 [](const std::string& p) {
                                     // Long enough to hold a database header but without the text
                                     // that each SQLite file starts with, so SQLite rejects it as
                                     // soon as it reads it.
                                     WriteFile(p, std::string(4096, 'x'));
                                     return p;
                                 },
                                 SqliteHistoryStore::Mode::ReadWrite, "not a database"},
                      Unopenable{"NewerFormat",
                                 [](const std::string& p) {
                                     // Written by SQLite itself, so the file is a proper database
                                     // whose format number alone is wrong. 99 has to stay above
                                     // the number the store writes.
                                     sqlite3* db = nullptr;
                                     sqlite3_open(p.c_str(), &db);
                                     sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr,
                                                  nullptr);
                                     sqlite3_close(db);
                                     return p;
                                 },
                                 SqliteHistoryStore::Mode::ReadWrite, "newer brennix"},
                      Unopenable{
                          "FolderMissing",
                          [](const std::string& p) { return p + ".d/brennix-history.sqlite"; },
                          SqliteHistoryStore::Mode::ReadWrite, "cannot open"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file system without shared memory: files whose methods offer none (version 1 has no
// xShm methods). Write-ahead logging cannot work there, so the rollback journal serves.
sqlite3_io_methods gNoShmMethods{};

// Lets the real VFS open the file and then swaps the file's method table for a copy without shared
// memory. Reading, writing and locking still go to the real functions.
int OpenWithoutShm(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                   int* outFlags) {
    // The real xOpen must be given its own VFS and not the copy, whose pAppData has been replaced
    // by this very pointer.
    auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const int result = real->xOpen(real, name, file, flags, outFlags);
    // A file that failed to open keeps the methods it was given, so that SQLite can clean up after
    // it as usual.
    if (result == SQLITE_OK && file->pMethods != nullptr) {
        gNoShmMethods = *file->pMethods;
        // Version 1 tells SQLite not to look at the later methods at all; the null pointers below
        // only agree with that.
        gNoShmMethods.iVersion = 1;
        gNoShmMethods.xShmMap = nullptr;
        gNoShmMethods.xShmLock = nullptr;
        gNoShmMethods.xShmBarrier = nullptr;
        gNoShmMethods.xShmUnmap = nullptr;
        file->pMethods = &gNoShmMethods;
    }
    return result;
}

// What goes wrong with a store on a file system without shared memory; empty when nothing.
std::string NoSharedMemoryProblems(const TempFolder& folder) {
    // Static, because SQLite keeps the pointer after registration and does not copy the structure.
    // Starting from a copy of the default VFS keeps its file size and its other functions, so
    // xOpen alone behaves differently.
    static sqlite3_vfs noShm = [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs vfs = *real;
        vfs.zName = "brennix-test-noshm";
        vfs.pNext = nullptr;
        vfs.pAppData = real;
        vfs.xOpen = OpenWithoutShm;
        return vfs;
    }();
    std::string problems;
    // Collects failures and goes on. The function runs in a child process, so its findings reach
    // the test through stderr and the exit code.
    const auto expect = [&problems](bool holds, const std::string& what) {
        if (!holds) {
            problems += what + "\n";
        }
    };
    // A file left in WAL mode where shared memory was at hand.
    const std::string moved = folder.File("moved.sqlite");
    {
        // Uses the default VFS and is closed before the other one is registered. The WAL setting
        // is stored in the file itself, so the next store meets it again.
        SqliteHistoryStore store(moved);
        expect(store.JournalMode() == "wal", "a plain file takes WAL");
        expect(store.Commit(OneRow("eth0", kTuesday10Utc, {2026, 12, 15}, {10, 20})), "commit");
    }
    // The 0 keeps the default VFS as it is; just the stores that ask for this name get files
    // without shared memory.
    sqlite3_vfs_register(&noShm, 0);
    const SqliteHistoryStore::Options options{SqliteHistoryStore::Mode::ReadWrite, 100,
                                              "brennix-test-noshm"};
    for (const std::string& file : {folder.File("fresh.sqlite"), moved}) {
        SqliteHistoryStore store(file, options);
        expect(store.Open(), file + " opens: " + store.Problem());
        // "delete" is SQLite's name for the ordinary rollback journal, which is removed after each
        // transaction.
        expect(store.JournalMode() == "delete", file + " takes the rollback journal");
        expect(store.Commit(OneRow("eth0", kTuesday10Utc, {2026, 12, 15}, {1, 2})),
               file + " takes a commit: " + store.Problem());
        // `moved` already holds 10 and 20 from its time in WAL mode, so it must reach 11 and 22.
        // Losing the old rows during the switch would leave 1 and 2, as in the fresh file.
        const ByteCounts expected = file == moved ? ByteCounts{11, 22} : ByteCounts{1, 2};
        expect(DaySum(store, "eth0") == expected, file + " holds both commits");
        expect(store.IntegrityCheck() == "ok", file + " is sound");
    }
    return problems;
}

// A file system without shared memory (files whose methods offer none): write-ahead
// logging cannot work there, so the rollback journal serves, also for a file that was in
// WAL mode before. Run in a process of its own: the stand-in file system shares SQLite's
// per-process lock records with the real one.
TEST_F(Store, RollbackJournalWhereThereIsNoSharedMemory) {
    EXPECT_EXIT(
        {
            const std::string problems = NoSharedMemoryProblems(folder);
            std::fputs(problems.c_str(), stderr);
            std::_Exit(problems.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A monitor keeps its store open all day: over a history of years it holds no more of
// SQLite's memory than a small page cache, whatever the opening check and the reads went
// through.
TEST_F(Store, HoldsLittleMemoryOverALargeHistory) {
    {
        // Opening creates the tables that the raw connection fills below.
        SqliteHistoryStore made(path);
        ASSERT_TRUE(made.Open()) << made.Problem();
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // Ten years of days for 40 adapters: about 6 MB.
    const char* fill = R"sql(
        BEGIN;
        INSERT INTO adapters (id, key, name) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL
            SELECT i + 1 FROM n WHERE i < 40) SELECT i, 'eth' || i, 'eth' || i FROM n;
        INSERT INTO days (adapter, date, down, up) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL
            SELECT i + 1 FROM n WHERE i < 3649) SELECT a.id, date('2016-01-01', '+' || n.i ||
            ' days'), n.i * 1000003, n.i * 7 FROM adapters a, n;
        COMMIT;
    )sql";
    // The two counters run from 1 to 40 and from 0 to 3649, which makes 40 * 3650 = 146,000 day
    // rows, from 2016-01-01 to 2025-12-28.
    ASSERT_EQ(sqlite3_exec(raw, fill, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    // Taken after the raw connection is closed, because the figure covers all SQLite memory of the
    // process and would otherwise include that connection's cache.
    const sqlite3_int64 before = sqlite3_memory_used();
    SqliteHistoryStore store(path);
    ASSERT_TRUE(store.Open()) << store.Problem();
    // These dates lie after the filled ones, and eth7 is not among the adapters read below, so the
    // counts of 3650 stay right.
    for (int day = 15; day <= 20; ++day) {
        ASSERT_TRUE(store.Commit(OneRow("eth7", kTuesday10Utc, {2026, 12, day}, {1, 1})));
    }
    for (const std::string key : {"eth1", "eth20", "eth40"}) {
        EXPECT_EQ(store.Days(key, kFirstDate, kLastDate).size(), 3650u) << key;
    }
    // Measured while the store is still open, since what it keeps between calls is the point. The
    // limit of 655,360 bytes is about a tenth of the file, so a cache of the whole history would
    // fail.
    const sqlite3_int64 held = sqlite3_memory_used() - before;
    EXPECT_LT(held, 640 * 1024) << held << " bytes of SQLite's memory held";
}

// A settings file and the history that belongs to it, as full paths.
struct PathCase {
    const char* settings;
    const char* history;
};

class HistoryPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(HistoryPaths, BesideTheSettingsFile) {
    EXPECT_EQ(HistoryPathFor(GetParam().settings), GetParam().history);
}

// A name ending in ".ini" with something before it trades that ending for "-history.sqlite"; other
// names keep all they have and get ".history.sqlite" added. So work.ini becomes
// work-history.sqlite, while ".ini" alone and work.ini.bak are added to. Just the last ending
// counts, and a dot in the folder's name does not.
INSTANTIATE_TEST_SUITE_P(
    Names, HistoryPaths,
    ::testing::Values(PathCase{"/home/u/.config/brennix/brennix.ini",
                               "/home/u/.config/brennix/brennix-history.sqlite"},
                      PathCase{"/opt/b/work.ini", "/opt/b/work-history.sqlite"},
                      PathCase{"/opt/b/work.conf", "/opt/b/work.conf.history.sqlite"},
                      PathCase{"/opt/b/settings", "/opt/b/settings.history.sqlite"},
                      PathCase{"/opt/b/work.ini.bak", "/opt/b/work.ini.bak.history.sqlite"},
                      PathCase{"/opt/b/.ini", "/opt/b/.ini.history.sqlite"},
                      PathCase{"/opt/b.d/my.settings.ini", "/opt/b.d/my.settings-history.sqlite"},
                      PathCase{"/opt/b.d/my.settings", "/opt/b.d/my.settings.history.sqlite"}));

// Settings files side by side never share a history, whatever their names.
TEST(HistoryPathsOfNeighbours, AreAllDifferent) {
    // Picked to collide if the rule were simpler. Dropping any ending would make a.ini, a.conf and
    // a the same, and ignoring case would join a.ini with a.INI. Names that already look like a
    // history are in the list as well.
    const char* names[] = {
        "a.ini",     "a.conf", "a",     "a.ini.ini", "a.ini-history.sqlite", "a-history.sqlite",
        "a.history", "A.ini",  "a.INI", ".ini"};
    std::set<std::string> histories;
    for (const char* name : names) {
        const std::string history = HistoryPathFor(std::string("/opt/b/") + name);
        // insert() reports false for a path that is already in the set, that is, when two settings
        // files would share one history.
        EXPECT_TRUE(histories.insert(history).second) << name << " shares " << history;
    }
}

} // namespace
} // namespace brennix::history::test
