#include "HistoryTestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

namespace brennix::history::test {
namespace {

// One monitor run over the real store: ticks of `stepMs` on all three clocks, with an
// adapter whose counters advance by `down`/`up` bytes a tick.
class MonitorRun {
public:
    MonitorRun(SqliteHistoryStore& store, ITimeZone& zone, std::int64_t utc,
               std::uint64_t bootMs = 1'000'000, RecorderOptions options = {})
        : recorder(store, zone, log, options), clocks{utc, bootMs, bootMs} {}

    void Tick(std::vector<InterfaceRow> rows, std::string_view selected = {}) {
        recorder.Tick(rows, bootId, clocks, selected);
    }
    void Advance(std::uint64_t ms) {
        clocks.utc += static_cast<std::int64_t>(ms / 1000);
        clocks.bootMs += ms;
        clocks.monotonicMs += ms;
    }

    CountingLog log;
    THistoryRecorder recorder;
    RecorderClocks clocks;
    std::string bootId = "boot-1";
};

class Recorder : public ::testing::Test {
protected:
    TempFolder folder;
    SqliteHistoryStore store{folder.File("brennix-history.sqlite")};
    FixedZone zone{3600};
};

struct CommitCase {
    const char* name;
    // What happens between the first and the second tick, one second apart.
    std::function<void(MonitorRun&, std::vector<InterfaceRow>&)> between;
    bool commits;
};

class CommitMoments : public Recorder, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitMoments, CommitOnlyWhenDue) {
    MonitorRun run(store, zone, kTuesday10Utc);
    std::vector<InterfaceRow> rows{Adapter("eth0", 1000, 100), Adapter("wlan0", 50, 5, 3)};
    run.Tick(rows);
    rows[0].received += 400;
    GetParam().between(run, rows);
    run.Advance(1000);
    run.Tick(rows);
    EXPECT_EQ(run.recorder.Commits(), GetParam().commits ? 1u : 0u);
    EXPECT_EQ(DaySum(store, "eth0").down, GetParam().commits ? 400u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, CommitMoments,
    ::testing::Values(
        CommitCase{"PlainTick", [](MonitorRun&, auto&) {}, false},
        CommitCase{"AlmostAMinute", [](MonitorRun& run, auto&) { run.Advance(58'999); }, false},
        CommitCase{"AMinute", [](MonitorRun& run, auto&) { run.Advance(59'000); }, true},
        CommitCase{"AdapterDown", [](MonitorRun&, auto& rows) { rows[1].connected = false; }, true},
        CommitCase{"AdapterGone", [](MonitorRun&, auto& rows) { rows.pop_back(); }, true},
        // 22:59:59 local becomes 23:00:00: a new hour is no reason, a new day is.
        CommitCase{"NewHour", [](MonitorRun& run, auto&) { run.clocks.utc = kTuesday10Utc + 3599; },
                   false},
        CommitCase{"NewDay",
                   [](MonitorRun& run, auto&) { run.clocks.utc = kTuesday10Utc + 13 * 3600 - 1; },
                   true},
        CommitCase{"Suspended", [](MonitorRun& run, auto&) { run.clocks.bootMs += 3'600'000; },
                   true},
        CommitCase{"WallClockJumpAlone", [](MonitorRun& run, auto&) { run.clocks.utc += 1800; },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recorder, NoWriteWhenNothingChanged) {
    MonitorRun run(store, zone, kTuesday10Utc);
    const std::vector<InterfaceRow> rows{Adapter("eth0", 1000, 100)};
    run.Tick(rows);
    ASSERT_TRUE(run.recorder.Commit());
    const auto commits = run.recorder.Commits();
    for (int i = 0; i < 3; ++i) {
        run.Advance(60'000);
        run.Tick(rows);
    }
    EXPECT_EQ(run.recorder.Commits(), commits);
}

struct Jump {
    const char* name;
    std::int64_t seconds;
};

class ClockJumps : public Recorder, public ::testing::WithParamInterface<Jump> {};

// The wall clock only chooses rows: each byte is counted once, where the clock pointed
// when it was read, and nothing already stored goes away.
TEST_P(ClockJumps, NothingLostOrCountedTwice) {
    MonitorRun run(store, zone, kTuesday10Utc);
    std::uint64_t down = 1'000'000;
    std::uint64_t up = 2'000;
    run.Tick({Adapter("eth0", down, up)});
    for (int tick = 1; tick <= 240; ++tick) {
        if (tick == 120) {
            run.clocks.utc += GetParam().seconds;
        }
        run.Advance(1000);
        down += 1500;
        up += 30;
        run.Tick({Adapter("eth0", down, up)});
    }
    ASSERT_TRUE(run.recorder.Commit());
    const ByteCounts expected{240 * 1500, 240 * 30};
    EXPECT_EQ(DaySum(store, "eth0"), expected);
    EXPECT_EQ(HourSum(store, "eth0", 0, kTuesday10Utc * 2), expected);
    // Before the jump the first 119 ticks went to the hour of the start.
    EXPECT_EQ(HourSum(store, "eth0", kTuesday10Utc, kTuesday10Utc + 3600).down,
              (GetParam().seconds >= 0 && GetParam().seconds < 3600 ? 240u : 119u) * 1500);
}

INSTANTIATE_TEST_SUITE_P(Jumps, ClockJumps,
                         ::testing::Values(Jump{"HourAhead", 3600}, Jump{"HourBack", -3600},
                                           Jump{"TwoDaysAhead", 2 * 86400},
                                           Jump{"TwoDaysBack", -2 * 86400}),
                         [](const auto& info) { return std::string(info.param.name); });

// A start with the clock behind the last save: the earlier rows stay, the new bytes go to
// where the clock points now, the bytes between the runs are counted once.
TEST_F(Recorder, StartBehindTheLastSaveKeepsEverything) {
    {
        MonitorRun first(store, zone, kTuesday10Utc + 86400);
        first.Tick({Adapter("eth0", 100, 10)});
        first.Advance(1000);
        first.Tick({Adapter("eth0", 600, 60)});
        ASSERT_TRUE(first.recorder.Commit());
    }
    MonitorRun second(store, zone, kTuesday10Utc - 2 * 86400, 1'500'000);
    second.Tick({Adapter("eth0", 900, 90)});
    ASSERT_TRUE(second.recorder.Commit());
    const auto days = store.Days("eth0", kFirstDate, kLastDate);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].date, (LocalDate{2026, 12, 13}));
    EXPECT_EQ(days[0].bytes, (ByteCounts{300, 30}));
    EXPECT_EQ(days[1].date, (LocalDate{2026, 12, 16}));
    EXPECT_EQ(days[1].bytes, (ByteCounts{500, 50}));
    EXPECT_EQ(HourSum(store, "eth0", 0, kTuesday10Utc * 2), (ByteCounts{800, 80}));
}

struct Restart {
    const char* name;
    std::string bootId;
    std::uint32_t index;
    std::uint64_t received; // at the first reading after the restart
    bool countWhileClosed;
    std::uint64_t counted; // by the restarted run
};

class Restarts : public Recorder, public ::testing::WithParamInterface<Restart> {};

// The first run commits at 5000 bytes and dies with 2000 more uncommitted; what the
// restarted run counts first follows the counting rules from the stored baseline.
TEST_P(Restarts, CountFromTheStoredBaseline) {
    const Restart& p = GetParam();
    {
        MonitorRun first(store, zone, kTuesday10Utc);
        first.Tick({Adapter("eth0", 1000, 0)});
        first.Advance(1000);
        first.Tick({Adapter("eth0", 5000, 0)});
        ASSERT_TRUE(first.recorder.Commit());
        first.Advance(1000);
        first.Tick({Adapter("eth0", 7000, 0)});
        EXPECT_EQ(first.recorder.Pending().down, 2000u);
    } // no commit: as if killed
    RecorderOptions options;
    options.countWhileClosed = p.countWhileClosed;
    MonitorRun second(store, zone, kTuesday10Utc + 600, 1'600'000, options);
    second.bootId = p.bootId;
    second.Tick({Adapter("eth0", p.received, 0, p.index)});
    second.Advance(1000);
    second.Tick({Adapter("eth0", p.received + 10, 0, p.index)});
    ASSERT_TRUE(second.recorder.Commit());
    EXPECT_EQ(DaySum(store, "eth0").down, 4000 + p.counted + 10);
}

INSTANTIATE_TEST_SUITE_P(Runs, Restarts,
                         ::testing::Values(Restart{"SameBoot", "boot-1", 2, 9000, true, 4000},
                                           Restart{"SameBootSkippingClosedTime", "boot-1", 2, 9000,
                                                   false, 0},
                                           Restart{"NewBoot", "boot-2", 2, 300, true, 300},
                                           Restart{"NewIndex", "boot-1", 7, 300, true, 300},
                                           Restart{"CounterWentBack", "boot-1", 2, 300, true, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recorder, TransientKindsOnlyWhenSelected) {
    MonitorRun run(store, zone, kTuesday10Utc);
    auto rows = [](std::uint64_t n) {
        InterfaceRow lo = Adapter("lo", n, n, 1);
        lo.loopback = true;
        return std::vector<InterfaceRow>{
            lo, Adapter("eth0", n, n, 2), Adapter("veth1a2b", n, n, 3, "veth"),
            Adapter("docker0", n, n, 4, "bridge"), Adapter("wg0", n, n, 5, "wireguard")};
    };
    run.Tick(rows(100), "docker0");
    run.Advance(1000);
    run.Tick(rows(200), "docker0");
    ASSERT_TRUE(run.recorder.Commit());
    std::vector<std::string> keys;
    for (const auto& adapter : store.Adapters()) {
        keys.push_back(adapter.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"docker0", "eth0", "wg0"}));
    EXPECT_EQ(DaySum(store, "docker0").down, 100u);
    EXPECT_EQ(DaySum(store, "veth1a2b").down, 0u);
}

// The history records what the all-adapters sum counts: on a host on a bridge that is br0,
// which holds the host's connection, not its port eth0 (the same bytes again) nor a guest's
// tap, unless chosen.
TEST_F(Recorder, TheSumsAdaptersAndTheChosenOne) {
    auto rows = [](std::uint64_t n) {
        InterfaceRow lo = Adapter("lo", n, n, 1);
        lo.loopback = true;
        InterfaceRow eth0 = Adapter("eth0", n, n, 2);
        eth0.hardware = true;
        eth0.masterIndex = 3;
        InterfaceRow br0 = Adapter("br0", n, n, 3, "bridge");
        br0.defaultRoute = true;
        InterfaceRow vnet0 = Adapter("vnet0", n, n, 4, "tap");
        vnet0.masterIndex = 3;
        return std::vector<InterfaceRow>{lo, eth0, br0, vnet0};
    };
    const struct {
        const char* chosen;
        std::vector<std::string> recorded;
    } cases[] = {{"", {"br0"}}, {"vnet0", {"br0", "vnet0"}}, {"eth0", {"br0", "eth0"}}};
    int caseNumber = 0;
    for (const auto& c : cases) {
        SqliteHistoryStore memory(folder.File("case-" + std::to_string(++caseNumber) + ".sqlite"));
        ASSERT_TRUE(memory.Open());
        MonitorRun run(memory, zone, kTuesday10Utc);
        run.Tick(rows(100), c.chosen);
        run.Advance(1000);
        run.Tick(rows(250), c.chosen);
        ASSERT_TRUE(run.recorder.Commit());
        std::vector<std::string> keys;
        for (const auto& adapter : memory.Adapters()) {
            keys.push_back(adapter.key);
        }
        EXPECT_EQ(keys, c.recorded) << "chosen: " << c.chosen;
        EXPECT_EQ(DaySum(memory, "br0").down, 150u);
    }
}

TEST_F(Recorder, SpikeIsDroppedAndLoggedOnce) {
    MonitorRun run(store, zone, kTuesday10Utc);
    std::uint64_t down = 0;
    run.Tick({Adapter("eth0", down, 0)});
    for (const std::uint64_t step :
         {1000ull, 50'000'000'000ull, 2000ull, 70'000'000'000ull, 4000ull}) {
        run.Advance(1000);
        down += step;
        run.Tick({Adapter("eth0", down, 0)});
    }
    ASSERT_TRUE(run.recorder.Commit());
    EXPECT_EQ(DaySum(store, "eth0").down, 7000u);
    EXPECT_EQ(run.log.messages.size(), 1u);
}

// A commit that cannot go through keeps what it held for the next one, and the first of a
// run of failures is said once on the log.
TEST_F(Recorder, KeepsPendingWhenTheCommitFails) {
    SqliteHistoryStore::Options quick;
    quick.busyTimeoutMs = 0;
    const std::string path = folder.File("impatient.sqlite");
    SqliteHistoryStore impatient(path, quick);
    ASSERT_TRUE(impatient.Open());
    MonitorRun run(impatient, zone, kTuesday10Utc);
    run.Tick({Adapter("eth0", 0, 0)});
    run.Advance(1000);
    run.Tick({Adapter("eth0", 800, 0)});
    // Something else holds a write on the file: these commits cannot go through now.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    const auto block = [other] {
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    };
    const auto release = [other] { sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr); };
    block();
    EXPECT_FALSE(run.recorder.Commit());
    EXPECT_FALSE(run.recorder.Commit());
    EXPECT_EQ(run.recorder.Pending().down, 800u);
    ASSERT_EQ(run.log.messages.size(), 1u);
    EXPECT_NE(run.log.messages[0].find("cannot write the traffic history: database is locked"),
              std::string::npos)
        << run.log.messages[0];
    release();
    run.Advance(1000);
    run.Tick({Adapter("eth0", 900, 0)});
    ASSERT_TRUE(run.recorder.Commit());
    EXPECT_EQ(DaySum(impatient, "eth0").down, 900u);
    // A later failure is news again.
    block();
    run.Advance(1000);
    run.Tick({Adapter("eth0", 950, 0)});
    EXPECT_FALSE(run.recorder.Commit());
    EXPECT_EQ(run.log.messages.size(), 2u);
    release();
    sqlite3_close(other);
}

// Counters that are 32 bits wide wrap every 4 GiB; the bytes across a wrap are counted.
TEST_F(Recorder, ThirtyTwoBitCountersWrapWithoutLoss) {
    MonitorRun run(store, zone, kTuesday10Utc);
    InterfaceRow row = Adapter("eth0", 0xFFFF'FFFFull - 999, 0xFFFF'FFFFull);
    row.counterBits = 32;
    run.Tick({row});
    for (const std::uint64_t step : {600'000'000ull, 3'000'000'000ull, 2'000'000'000ull}) {
        run.Advance(10'000);
        row.received = (row.received + step) & 0xFFFF'FFFFull;
        row.sent = (row.sent + step / 100) & 0xFFFF'FFFFull;
        run.Tick({row});
    }
    ASSERT_TRUE(run.recorder.Commit());
    EXPECT_EQ(DaySum(store, "eth0"), (ByteCounts{5'600'000'000, 56'000'000}));
}

// The user chooses another zone while the monitor runs (the zone file is replaced, as the
// system's tools do): from the next commit on, bytes are filed under the new zone's hours
// and days.
TEST(RecorderZone, AZoneFileReplacedWhileRunningIsReadAtTheNextCommit) {
    TempFolder folder;
    const std::string zoneFile = folder.File("localtime");
    const auto useZone = [&zoneFile](const char* name) {
        const std::string fresh = zoneFile + ".new";
        std::filesystem::copy_file("/usr/share/zoneinfo/" + std::string(name), fresh);
        std::filesystem::rename(fresh, zoneFile);
    };
    useZone("Europe/Berlin");
    ScopedZone scoped((":" + zoneFile).c_str());
    SystemTimeZone zone;
    SqliteHistoryStore store(folder.File("brennix-history.sqlite"));
    // 20:00 UTC: 21:00 on the 15th in Berlin, 05:00 on the 16th in Tokyo.
    MonitorRun run(store, zone, kTuesday10Utc + 10 * 3600);
    run.Tick({Adapter("eth0", 0, 0)});
    run.Advance(1000);
    run.Tick({Adapter("eth0", 100, 0)});
    useZone("Asia/Tokyo");
    run.Advance(60'000);
    run.Tick({Adapter("eth0", 300, 0)}); // a minute: commits, then looks at the zone
    EXPECT_EQ(run.recorder.Commits(), 1u);
    run.Advance(1000);
    run.Tick({Adapter("eth0", 1300, 0)});
    ASSERT_TRUE(run.recorder.Commit());
    const auto days = store.Days("eth0", kFirstDate, kLastDate);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].date, (LocalDate{2026, 12, 15}));
    EXPECT_EQ(days[0].bytes.down, 300u);
    EXPECT_EQ(days[1].date, (LocalDate{2026, 12, 16}));
    EXPECT_EQ(days[1].bytes.down, 1000u);
    EXPECT_EQ(zone.Local(kTuesday10Utc + 10 * 3600).offsetSeconds, 9 * 3600);
}

struct RecordedDay {
    const char* zone;
    LocalDate date;
    std::size_t hourRows;
};

class RecordedZoneDays : public ::testing::TestWithParam<RecordedDay> {};

// A whole local day of steady traffic, a tick every five minutes: the day's hour rows add up
// to its day row, one row per local hour, 23 or 25 on the days the clocks change.
TEST_P(RecordedZoneDays, HourRowsAddUpToTheDay) {
    ScopedZone scoped(GetParam().zone);
    SystemTimeZone zone;
    TempFolder folder;
    SqliteHistoryStore store(folder.File("brennix-history.sqlite"));
    const LocalDate next = CivilFromDays(DaysFromCivil(GetParam().date) + 1);
    const std::int64_t begin = LocalDayStartUtc(zone, GetParam().date);
    const std::int64_t end = LocalDayStartUtc(zone, next);
    // Starts ten minutes before the day, ends ten minutes into the next.
    MonitorRun run(store, zone, begin - 600);
    std::uint64_t down = 0;
    for (std::int64_t t = begin - 600; t <= end + 600; t += 300) {
        run.clocks.utc = t;
        run.Tick({Adapter("eth0", down, down / 10)});
        run.Advance(300'000);
        down += 3000;
    }
    ASSERT_TRUE(run.recorder.Commit());
    const auto day = store.Days("eth0", GetParam().date, GetParam().date);
    ASSERT_EQ(day.size(), 1u);
    const std::int64_t ticks = (end - begin) / 300;
    EXPECT_EQ(day[0].bytes.down, static_cast<std::uint64_t>(ticks) * 3000);
    const auto hours = store.Hours("eth0", begin, end);
    EXPECT_EQ(hours.size(), GetParam().hourRows);
    EXPECT_EQ(HourSum(store, "eth0", begin, end), day[0].bytes);
    EXPECT_EQ(DaySum(store, "eth0").down, down - 3000);
}

INSTANTIATE_TEST_SUITE_P(Zones, RecordedZoneDays,
                         ::testing::Values(RecordedDay{"America/New_York", {2026, 3, 8}, 23},
                                           RecordedDay{"America/New_York", {2026, 11, 1}, 25},
                                           RecordedDay{"Europe/Berlin", {2026, 3, 29}, 23},
                                           RecordedDay{"Europe/Berlin", {2026, 10, 25}, 25},
                                           RecordedDay{"Australia/Adelaide", {2026, 10, 4}, 23},
                                           RecordedDay{"Asia/Kolkata", {2026, 12, 15}, 24},
                                           RecordedDay{"Australia/Lord_Howe", {2026, 10, 4}, 24},
                                           RecordedDay{"Australia/Lord_Howe", {2026, 4, 5}, 25}));

} // namespace
} // namespace brennix::history::test
