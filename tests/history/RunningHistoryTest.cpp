// The tray tip's data-limit line of a running monitor: it follows a change of what it shows
// at once (a limit stored from the history window, another adapter chosen), not only when
// traffic next makes a commit.
#include "history/RunningHistory.h"
#include "history/LocalTime.h"
#include "history/fake/MemoryHistorySource.h"
#include "platform/fake/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brennix;
using namespace brennix::history;

namespace {

// Tuesday 2026-12-15, 10:00:00 UTC.
constexpr std::int64_t kTuesday10Utc = 1797328800;
// The limit is 10^10 bytes, counted over both directions, in a period that starts on day 1.
constexpr QuotaSetting kTenGB{10'000'000'000ull, QuotaDirection::Total, 1};

// Time stands still between calls of Advance, so a test decides exactly how much time passes from
// one tick to the next.
class SteppedClocks final : public IRecorderClocks {
public:
    RecorderClocks Now() const override { return now; }
    void Advance(std::uint64_t ms) {
        // Wall time is kept in whole seconds and the remainder is dropped: 1500 ms moves utc by 1
        // but the other two clocks by 1500. Steps of whole seconds keep the three together.
        now.utc += static_cast<std::int64_t>(ms / 1000);
        now.bootMs += ms;
        now.monotonicMs += ms;
    }
    RecorderClocks now{kTuesday10Utc, 1'000'000, 1'000'000};
};

// Takes every commit.
class CountingWriter final : public IHistoryWriter {
public:
    std::map<std::string, CounterReading> Baselines() override { return {}; }
    // The count lets a test show that the tip was renewed without a commit.
    bool Commit(const CommitBatch&) override {
        ++commits;
        return true;
    }
    const std::string& Problem() const override { return problem; }
    int commits = 0;
    std::string problem;
};

class NoLog final : public ILogSink {
public:
    void Log(std::string_view) override {}
};

// The counters are the same at each call, so ticking with unchanged rows brings no traffic.
InterfaceRow Adapter(const std::string& name, std::uint32_t index) {
    InterfaceRow row;
    row.name = name;
    row.description = name;
    row.index = index;
    row.connected = true;
    row.received = 1000;
    row.sent = 100;
    return row;
}

class RunningHistoryTip : public ::testing::Test {
protected:
    RunningHistoryTip() {
        source.AddAdapter({"eth0", "eth0", ""});
        source.AddAdapter({"wlan0", "wlan0", ""});
    }
    // One tick a second later with the counters as they are: no traffic.
    void Tick(std::string_view selected = {}) {
        // The clock moves first, so that the tick reads a later time than the one before it.
        clocks.Advance(1000);
        running.Tick(rows, selected);
    }

    CountingWriter writer;
    MemoryHistorySource source;
    SteppedClocks clocks;
    FixedOffsetZone zone{0};
    NoLog log;
    RecordingNotifier notifier;
    // Members are built in the order of their declaration, so everything passed here has to stand
    // above this line.
    RunningHistory running{writer, source, clocks, zone, log, notifier, "boot-1"};
    std::vector<InterfaceRow> rows{Adapter("eth0", 2), Adapter("wlan0", 3)};
};

TEST_F(RunningHistoryTip, ALimitStoredFromTheWindowShowsAtOnce) {
    int changes = 0;
    running.OnQuotaTipChanged([&] { ++changes; });
    Tick();
    Tick();
    ASSERT_EQ(running.QuotaTip(), "");
    // Taken after the first ticks, so that the comparison below covers only what storing the limit
    // causes.
    const int commits = writer.commits;
    ASSERT_TRUE(running.WindowSource().SetQuota("eth0", kTenGB));
    // With no adapter selected the line starts with the adapter's name; position 0 checks for that
    // prefix.
    EXPECT_EQ(running.QuotaTip().find("eth0: "), 0u) << running.QuotaTip();
    EXPECT_EQ(changes, 1) << "the tip is renewed without waiting for a tick";
    Tick();
    EXPECT_EQ(changes, 1) << "a tick that changes nothing renews nothing";
    EXPECT_EQ(writer.commits, commits) << "no traffic, no commit";

    ASSERT_TRUE(running.WindowSource().SetQuota("eth0", std::nullopt));
    EXPECT_EQ(running.QuotaTip(), "");
    EXPECT_EQ(changes, 2);

    // A refused write returns false and leaves both the empty tip and the count of changes as they
    // were.
    source.refuseWrites = true;
    EXPECT_FALSE(running.WindowSource().SetQuota("eth0", kTenGB)) << "said to the window";
    EXPECT_EQ(running.QuotaTip(), "");
    EXPECT_EQ(changes, 2);
}

TEST_F(RunningHistoryTip, TheWindowReadsTheSameHistory) {
    source.AddDay("eth0", {2026, 12, 15}, {500, 50});
    IHistorySource& shown = running.WindowSource();
    EXPECT_EQ(shown.Adapters().size(), 2u);
    EXPECT_EQ(shown.Days("eth0", {2026, 12, 1}, {2026, 12, 31}).size(), 1u);
    ASSERT_TRUE(shown.SetQuota("wlan0", kTenGB));
    EXPECT_EQ(source.Quota("wlan0"), kTenGB);
    EXPECT_EQ(shown.Quota("wlan0"), kTenGB);
}

TEST_F(RunningHistoryTip, AnotherAdapterChosenShowsItsLimitAtTheNextTick) {
    Tick();
    // Stored directly in the source, not through WindowSource(), so the tip has only the ticks to
    // learn of it from.
    ASSERT_TRUE(source.SetQuota("wlan0", kTenGB));
    Tick("eth0");
    EXPECT_EQ(running.QuotaTip(), "") << "eth0 has no limit";
    int changes = 0;
    // Registered after the eth0 tick, so the count covers only the switch to wlan0.
    running.OnQuotaTipChanged([&] { ++changes; });
    Tick("wlan0");
    EXPECT_NE(running.QuotaTip(), "");
    EXPECT_EQ(running.QuotaTip().find("wlan0: "), std::string::npos) << "the one adapter's line";
    EXPECT_EQ(changes, 1);
}

} // namespace
