#include "HistoryTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brennix::history::test {
namespace {

constexpr std::uint64_t kStartDown = 1'000'000;
constexpr std::uint64_t kStartUp = 50'000;

// The counters after `tick` ticks: they advance by a different amount each tick.
ByteCounts CountersAt(std::uint64_t tick) {
    return ByteCounts{kStartDown + tick * 1'000 + tick * tick % 977, kStartUp + tick * 37};
}

// A monitor that commits at every tick (each a minute apart) until it is killed.
// Writes a byte to `ready` after its first commit.
[[noreturn]] void WriteUntilKilled(const std::string& path, int ready) {
    SqliteHistoryStore store(path);
    FixedZone zone(3600);
    CountingLog log;
    THistoryRecorder recorder(store, zone, log);
    RecorderClocks clocks{kTuesday10Utc, 5'000'000, 5'000'000};
    for (std::uint64_t tick = 0;; ++tick) {
        const ByteCounts counters = CountersAt(tick);
        recorder.Tick({Adapter("eth0", counters.down, counters.up)}, "boot-1", clocks, {});
        if (recorder.Commits() == 1 && ready >= 0) {
            const char byte = 1;
            (void)!write(ready, &byte, 1);
            close(ready);
            ready = -1;
        }
        clocks.utc += 60;
        clocks.bootMs += 60'000;
        clocks.monotonicMs += 60'000;
    }
}

struct Crash {
    int seed;
    bool truncateWal;
};

class Crashes : public ::testing::TestWithParam<Crash> {};

// The writer is killed at a random moment, perhaps in the middle of a commit, and the log
// of the last commits may be cut short as by a crash of the machine. The file must stay
// sound, its rows must add up to exactly the baseline it holds, and a restart must add
// exactly what the counters advanced since.
TEST_P(Crashes, NothingLostOrCountedTwice) {
    TempFolder folder;
    const std::string path = folder.File("brennix-history.sqlite");
    std::mt19937 random(static_cast<unsigned>(GetParam().seed));
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        WriteUntilKilled(path, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    char byte = 0;
    ASSERT_EQ(read(pipeEnds[0], &byte, 1), 1) << "the writer committed once";
    close(pipeEnds[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string wal = path + "-wal";
    if (GetParam().truncateWal && std::filesystem::exists(wal)) {
        const auto size = std::filesystem::file_size(wal);
        std::filesystem::resize_file(wal, size == 0 ? 0 : random() % size);
    }
    SqliteHistoryStore store(path);
    ASSERT_TRUE(store.Open()) << store.Problem();
    EXPECT_EQ(store.IntegrityCheck(), "ok");
    const auto baselines = store.Baselines();
    if (!GetParam().truncateWal) {
        ASSERT_EQ(baselines.count("eth0"), 1u) << "the writer committed at least once";
    }
    // A log cut short may take every commit with it: then nothing was counted, and there is
    // no baseline to count from.
    const auto found = baselines.find("eth0");
    const bool kept = found != baselines.end();
    const CounterReading last =
        kept ? found->second : CounterReading{kStartDown, kStartUp, "boot-1", 2, 5'000'000, 0};
    const ByteCounts committed{last.received - kStartDown, last.sent - kStartUp};
    EXPECT_EQ(DaySum(store, "eth0"), committed);
    EXPECT_EQ(HourSum(store, "eth0", 0, kTuesday10Utc * 2), committed);

    // A restart in the same boot, with the counters moved on by a known amount.
    FixedZone zone(3600);
    CountingLog log;
    THistoryRecorder restarted(store, zone, log);
    const ByteCounts now{last.received + 123'456, last.sent + 789};
    restarted.Tick({Adapter("eth0", now.down, now.up)}, "boot-1",
                   RecorderClocks{kTuesday10Utc + 86400, last.bootMs + 600'000, 1}, {});
    ASSERT_TRUE(restarted.Commit());
    const ByteCounts afterRestart =
        kept ? ByteCounts{committed.down + 123'456, committed.up + 789} : ByteCounts{};
    EXPECT_EQ(DaySum(store, "eth0"), afterRestart);
}

INSTANTIATE_TEST_SUITE_P(Kills, Crashes,
                         ::testing::Values(Crash{1, false}, Crash{2, false}, Crash{3, false},
                                           Crash{4, true}, Crash{5, true}, Crash{6, true},
                                           Crash{7, true}, Crash{8, true}));

} // namespace
} // namespace brennix::history::test
