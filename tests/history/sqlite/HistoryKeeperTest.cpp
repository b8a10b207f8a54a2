// The running monitor's history as every system opens it: the database beside the settings
// file, wired to the system's clocks, zone, log, notifier and boot name, and read back by
// the history window through the keeper itself.
#include "history/sqlite/HistoryKeeper.h"
#include "history/sqlite/HistoryTestSupport.h"
#include "platform/fake/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace brennix;
using namespace brennix::history;
using namespace brennix::history::test;

class SteppedClocks final : public IRecorderClocks {
public:
    RecorderClocks Now() const override {
        ++reads;
        return now;
    }
    void Advance(std::uint64_t ms) {
        now.utc += static_cast<std::int64_t>(ms / 1000);
        now.bootMs += ms;
        now.monotonicMs += ms;
    }
    RecorderClocks now{kTuesday10Utc, 1'000'000, 1'000'000};
    mutable int reads = 0;
};

// What the test's system gave the history, kept where the test can look after the keeper
// took the system over.
struct Seen {
    SteppedClocks clocks;
    FixedZone zone;
    CountingLog log;
    RecordingNotifier notifier;
    std::vector<std::int64_t> bootAsked; // the wall clock each boot name was asked at
};

class TestSystem final : public IHistorySystem {
public:
    explicit TestSystem(Seen& seen) : seen_(seen) {}
    const IRecorderClocks& Clocks() const override { return seen_.clocks; }
    ITimeZone& Zone() override { return seen_.zone; }
    ILogSink& Log() override { return seen_.log; }
    IDesktopNotifier& Notifier() override { return seen_.notifier; }
    std::string BootId(SqliteHistoryStore& /*store*/, const RecorderClocks& now) override {
        seen_.bootAsked.push_back(now.utc);
        return "boot-7";
    }

private:
    Seen& seen_;
};

TEST(HistoryKeeper, RecordsBesideTheSettingsFileWithTheSystemsParts) {
    TempFolder folder;
    Seen seen;
    auto keeper =
        HistoryKeeper::Open(folder.File("brennix.ini"), std::make_unique<TestSystem>(seen));
    ASSERT_NE(keeper, nullptr) << (seen.log.messages.empty() ? "" : seen.log.messages[0]);
    EXPECT_TRUE(std::filesystem::exists(folder.File("brennix-history.sqlite")));
    EXPECT_EQ(seen.bootAsked, std::vector<std::int64_t>{kTuesday10Utc});
    EXPECT_EQ(&keeper->Zone(), &seen.zone);

    std::vector<InterfaceRow> rows{Adapter("eth0", 1000, 100)};
    keeper->Tick(rows, "");
    for (int second = 0; second < 70; ++second) {
        seen.clocks.Advance(1000);
        rows[0].received += 1000;
        rows[0].sent += 10;
        keeper->Tick(rows, "");
    }
    keeper->Commit();
    const ByteCounts counted = DaySum(keeper->Store(), AdapterKey(rows[0]));
    EXPECT_EQ(counted.down, 70'000u);
    EXPECT_EQ(counted.up, 700u);
    EXPECT_TRUE(seen.log.messages.empty());

    // A limit stored by the history window through the keeper renews the tray tip at once.
    int changes = 0;
    keeper->OnQuotaTipChanged([&] { ++changes; });
    ASSERT_TRUE(keeper->Store().SetQuota(AdapterKey(rows[0]),
                                         QuotaSetting{1'000'000, QuotaDirection::Total, 1}));
    EXPECT_EQ(changes, 1);
    EXPECT_NE(keeper->QuotaTip(), "");
}

TEST(HistoryKeeper, TheClocksGivenAreReadInsteadOfTheSystems) {
    TempFolder folder;
    Seen seen;
    SteppedClocks given;
    given.now.utc = kTuesday10Utc + 86400;
    auto keeper =
        HistoryKeeper::Open(folder.File("brennix.ini"), std::make_unique<TestSystem>(seen), &given);
    ASSERT_NE(keeper, nullptr);
    keeper->Tick({Adapter("eth0", 1000, 100)}, "");
    EXPECT_EQ(seen.bootAsked, std::vector<std::int64_t>{kTuesday10Utc + 86400});
    EXPECT_EQ(seen.clocks.reads, 0);
    EXPECT_GE(given.reads, 2);
}

TEST(HistoryKeeper, ADatabaseItCannotWriteIsSaidOnceThroughTheSystemsLog) {
    TempFolder folder;
    Seen first;
    const auto writer =
        HistoryKeeper::Open(folder.File("brennix.ini"), std::make_unique<TestSystem>(first));
    ASSERT_NE(writer, nullptr);
    Seen second;
    const auto refused =
        HistoryKeeper::Open(folder.File("brennix.ini"), std::make_unique<TestSystem>(second));
    EXPECT_EQ(refused, nullptr);
    ASSERT_EQ(second.log.messages.size(), 1u);
    EXPECT_EQ(second.log.messages[0].rfind("brennix: no traffic history is kept: " +
                                               folder.File("brennix-history.sqlite"),
                                           0),
              0u)
        << second.log.messages[0];
    EXPECT_TRUE(second.bootAsked.empty());
}

} // namespace
