/*
 * Drives a recorder and a real store into failing writes and checks what is kept, what is logged
 * and how long it takes. RecorderRun feeds counters tick by tick, and the recorder holds the
 * difference as pending until a commit succeeds. The trouble comes from outside the store: a
 * second process holding the lock, a tiny file system filled to the brim, or a schema edited
 * behind the store's back. In the first two cases the cause is then removed and the same counts
 * must arrive in the file; in the third the file must stay as it is.
 */
#include "HistoryTestSupport.h"
#include "support/HistoryFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Writes that fail while the monitor runs: another program holding the database, a full
// disk, a file that turns out damaged. The cause is said once in one line, what was counted
// is kept where another write can succeed, and nothing waits long.
namespace brennix::history::test {
namespace {

using Clock = std::chrono::steady_clock;

// A monitor's recorder on the real store, fed by hand.
struct RecorderRun {
    explicit RecorderRun(SqliteHistoryStore& store) : recorder(store, zone, log) {}
    // One tick `seconds` after the first, with eth0's counters at `received` and `sent`.
    void Tick(std::int64_t seconds, std::uint64_t received, std::uint64_t sent) {
        // Starts at 1000 and not at 0, so the first tick has a clock reading above zero; a tick at
        // 10 seconds gives 11000. Wall clock and millisecond clocks move together, so no tick
        // looks like a clock change or a sleep.
        const auto ms = static_cast<std::uint64_t>(seconds) * 1000 + 1000;
        recorder.Tick({Adapter("eth0", received, sent)}, "boot-1",
                      RecorderClocks{kTuesday10Utc + seconds, ms, ms}, "");
    }
    FixedZone zone;
    CountingLog log;
    // Must stay last: it is constructed with `zone` and `log`, which therefore have to exist
    // before it and end after it.
    THistoryRecorder recorder;
};

// Another program in a transaction on the database (an sqlite3 shell after BEGIN
// IMMEDIATE, say) until the object ends.
class LockHolder {
public:
    // Returns once the lock is held or after 30 seconds without it, so callers have to ask
    // Holding() before they rely on it.
    LockHolder(const std::string& path, const std::string& mark) {
        // The mark file is created after BEGIN IMMEDIATE has succeeded, so its existence proves
        // that the lock is held. With isolation_level=None Python's module starts no transactions
        // of its own. The script then blocks reading its standard input, which is the pipe opened
        // below.
        const std::string command =
            "python3 -c 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1], "
            "isolation_level=None); db.execute(\"BEGIN IMMEDIATE\"); open(sys.argv[2], "
            "\"w\").close(); sys.stdin.read(); db.execute(\"ROLLBACK\")' '" +
            path + "' '" + mark + "'";
        pipe_ = popen(command.c_str(), "w");
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (pipe_ != nullptr && !FileExists(mark) && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        holding_ = FileExists(mark);
    }
    // Closing the pipe ends the script's read, and it rolls back. pclose also waits for the
    // process to exit, so the lock is free when the destructor returns.
    ~LockHolder() {
        if (pipe_ != nullptr) {
            pclose(pipe_);
        }
    }
    // A copy would close the same pipe a second time.
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Holding() const { return holding_; }

private:
    FILE* pipe_ = nullptr;
    bool holding_ = false;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(HistoryWrites, ABusyDatabaseIsNotWaitedForAndWrittenOnceFree) {
    if (std::system("command -v python3 >/dev/null") != 0) {
        GTEST_SKIP() << "python3 is not installed";
    }
    TempFolder folder;
    const std::string path = folder.File("brennix-history.sqlite");
    SqliteHistoryStore store(path);
    ASSERT_TRUE(store.Open()) << store.Problem();
    RecorderRun run(store);
    run.Tick(0, 1000, 100);
    // Empties what is pending, so that the next tick's difference stands alone: 51000 - 1000 =
    // 50000 received and 2100 - 100 = 2000 sent.
    ASSERT_TRUE(run.recorder.Commit());
    run.Tick(10, 51000, 2100);
    const ByteCounts counted = run.recorder.Pending();
    ASSERT_EQ(counted, (ByteCounts{50000, 2000}));
    {
        LockHolder holder(path, folder.File("held"));
        ASSERT_TRUE(holder.Holding());
        // A tick's commit gives up at once (it waited five seconds for the lock before).
        const auto start = Clock::now();
        EXPECT_FALSE(run.recorder.Commit());
        // Wide enough for a slow machine and still well below the five seconds that a waiting
        // write would take.
        EXPECT_LT(SecondsSince(start), 2.0) << "a tick's write does not wait for the lock";
        EXPECT_EQ(run.recorder.Pending(), counted);
        ASSERT_EQ(run.log.messages.size(), 1u);
        EXPECT_EQ(run.log.messages[0],
                  "brennix: cannot write the traffic history: database is locked; what is "
                  "counted is kept and written at the next commit that succeeds.");
        // The exit's commit waits for a moment only.
        const auto exitStart = Clock::now();
        // The same lock, but now with a wait allowed, so this call may take longer than the one
        // before and still has to end.
        EXPECT_FALSE(run.recorder.Commit(kExitCommitWaitMs));
        EXPECT_LT(SecondsSince(exitStart), 3.0) << "the exit's write waits about a second";
        EXPECT_EQ(run.recorder.Pending(), counted);
        // The cause has not changed since the first failure, so the second one adds no line to the
        // log.
        EXPECT_EQ(run.log.messages.size(), 1u) << "said once";
    }
    // The holder is gone with its scope. The day's sum must equal the counted bytes exactly: less
    // would mean lost counts, more that a failed attempt had left something behind.
    ASSERT_TRUE(run.recorder.Commit()) << store.Problem();
    EXPECT_EQ(run.recorder.Pending(), ByteCounts{});
    EXPECT_EQ(DaySum(store, "eth0"), counted);
}

// Fills a small file system under the history and says what went wrong; 77 where no file
// system can be mounted.
int FullDiskProblems(const std::string& folder) {
    // Must run in a child process, because it moves the whole process into a mount namespace of
    // its own. Making the mounts private keeps the small file system from showing up outside, and
    // it vanishes with the process.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0) {
        return 77;
    }
    int problems = 0;
    const auto expect = [&problems](bool holds, const std::string& what) {
        if (!holds) {
            std::fprintf(stderr, "%s\n", what.c_str());
            ++problems;
        }
    };
    const std::string path = folder + "/brennix-history.sqlite";
    const std::string filler = folder + "/filler";
    SqliteHistoryStore store(path);
    expect(store.Open(), "opens: " + store.Problem());
    RecorderRun run(store);
    run.Tick(0, 1000, 100);
    expect(run.recorder.Commit(), "first commit: " + store.Problem());
    run.Tick(10, 5000, 300);
    // 5000 - 1000 = 4000 received and 300 - 100 = 200 sent, not yet written when the disk fills
    // up.
    const ByteCounts counted = run.recorder.Pending();
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'x');
    // Whole blocks first, then single bytes for whatever room is left, each until write() fails.
    // Stopping earlier could leave enough space for the commit to succeed.
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, "x", 1) > 0) {
    }
    // Closed before the file is unlinked further down: the space of a deleted file is not given
    // back while a descriptor is open on it.
    close(fd);
    expect(!run.recorder.Commit(), "a commit on a full disk fails");
    expect(run.log.messages.size() == 1 &&
               run.log.messages[0] ==
                   "brennix: cannot write the traffic history: database or disk is full; what is "
                   "counted is kept and written at the next commit that succeeds.",
           "said: " + (run.log.messages.empty() ? std::string() : run.log.messages.back()));
    expect(run.recorder.Pending() == counted, "the counts are kept");
    unlink(filler.c_str());
    // The same store and recorder go on without being reopened, so a full disk must not leave
    // either of them in a failed state.
    expect(run.recorder.Commit(), "the commit after space was freed: " + store.Problem());
    expect(DaySum(store, "eth0") == counted, "everything counted is written");
    expect(store.IntegrityCheck() == "ok", "the file is sound: " + store.IntegrityCheck());
    return problems == 0 ? 0 : 1;
}

TEST(HistoryWrites, AFullDiskIsSaidAsSuchAndTheCountsAreKept) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    TempFolder folder;
    const std::string mountPoint = folder.File("small");
    ASSERT_TRUE(std::filesystem::create_directory(mountPoint));
    const pid_t child = fork();
    if (child == 0) {
        // _Exit leaves without running destructors or exit handlers, so the child does not repeat
        // the clean-up that belongs to the parent.
        std::_Exit(FullDiskProblems(mountPoint));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Told apart from a failure, so a system that forbids mounting skips the test and does not
    // fail it.
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no file system can be mounted here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Damage that shows only while the monitor runs (another program bends the days table onto
// a page of another kind): said once, and the file is not written again.
TEST(HistoryWrites, DamageFoundWhileRunningEndsTheWritesAndIsSaidOnce) {
    TempFolder folder;
    const std::string path = folder.File("brennix-history.sqlite");
    std::string db;
    std::string wal;
    {
        SqliteHistoryStore store(path);
        ASSERT_TRUE(store.Open()) << store.Problem();
        RecorderRun run(store);
        run.Tick(0, 1000, 100);
        ASSERT_TRUE(run.recorder.Commit());
        // The version has to change along with the schema. An open connection compares this number
        // and reloads the schema when it differs; with the old number the store would go on using
        // the right page from memory and notice nothing.
        const auto version = SqlInteger(path, "PRAGMA schema_version");
        ASSERT_EQ(RunSql(path, "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET rootpage = "
                               "(SELECT rootpage FROM sqlite_schema WHERE name = 'adapters') "
                               "WHERE name = 'days'; PRAGMA schema_version = " +
                                   std::to_string(version + 1)),
                  "");
        run.Tick(10, 5000, 300);
        EXPECT_FALSE(run.recorder.Commit());
        ASSERT_EQ(run.log.messages.size(), 1u);
        EXPECT_EQ(run.log.messages[0],
                  "brennix: " + path +
                      " is damaged (database disk image is malformed); it is left as it is; no "
                      "more traffic history is written until the monitor restarts.");
        // The store remembers the damage: opening it again does not clear the state.
        EXPECT_FALSE(store.Open());
        // Taken right after the failed commit, as the state that the later ticks and the closing
        // of the store must not alter.
        db = FileBytes(path);
        wal = FileBytes(path + "-wal");
        // The received counter goes up with each of these ticks, at 120, 180 and 240 seconds, so
        // there is something new to write each time and the refusal is not for lack of data.
        for (int tick = 2; tick < 5; ++tick) {
            run.Tick(tick * 60, 5000u * static_cast<unsigned>(tick), 300);
            EXPECT_FALSE(run.recorder.Commit());
        }
        EXPECT_EQ(run.log.messages.size(), 1u) << "said once";
        EXPECT_EQ(store.Quota("eth0"), std::nullopt);
        EXPECT_FALSE(store.SetQuota("eth0", QuotaSetting{}));
    }
    // Compared after the store has been destroyed. SQLite normally copies the write-ahead log into
    // the database when the last connection closes and then deletes the log, which would change
    // both files here.
    EXPECT_TRUE(FileBytes(path) == db) << "the damaged file is not written, not even at close";
    EXPECT_TRUE(FileBytes(path + "-wal") == wal);
}

} // namespace
} // namespace brennix::history::test
