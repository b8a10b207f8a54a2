/*
 * Checks how the sampler turns growing byte counters into per-adapter rates, an all-adapters
 * history and session totals. Each test lists fake interfaces, spends the first good tick on
 * baselines, then raises counters and ticks again to see what was written. Entry 0 is the
 * all-adapters history and the listed interfaces follow from entry 1. The state carries the ring
 * position and the totals from tick to tick, so the number of ticks taken before an expectation
 * decides which slot it looks at.
 */
#include "SamplerRig.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

constexpr std::uint64_t kGiB = 1024ULL * 1024 * 1024;

// The bytes counted before the first reading go into WSessDL and WSessUL, here 7000 + 500 = 7500
// and 3000 + 100 = 3100. They must not show up as a sample, so slot 1 stays empty until the second
// tick has a difference to write.
TEST(TrafficSampler, FirstTickTakesBaselinesAndTheSecondWritesSlotOne) {
    SamplerRig rig;
    rig.AddInterface(2, "eth0", 7000, 3000);
    rig.AddInterface(3, "eth1", 500, 100);
    rig.List();

    EXPECT_EQ(rig.Tick(), TickOutcome::Baseline);
    EXPECT_EQ(rig.state.SpeedCounter, 0);
    EXPECT_EQ(rig.state.globalx, 1);
    EXPECT_EQ(rig.state.WSessDL, 7500u);
    EXPECT_EQ(rig.state.WSessUL, 3100u);
    EXPECT_EQ(rig.state.WSessDLCurr, 0u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.Entry(i).SArr.at(1), TIfSpeed{}) << "entry " << i;
        // A history has ten slots more than the screen is wide: 1920 + 10.
        EXPECT_EQ(rig.Entry(i).SArr.size(), 1930u);
    }
    EXPECT_EQ(rig.state.CurrentIfObj, &rig.Entry(0));

    rig.Count(2, 1500000, 20000);
    EXPECT_EQ(rig.Tick(), TickOutcome::Sampled);
    EXPECT_EQ(rig.state.SpeedCounter, 1);
    // At exactly 1000 ms between readings the rate in bytes per second equals the byte difference,
    // so the expected sample is the very numbers passed to Count.
    EXPECT_EQ(rig.Entry(1).SArr.at(1), (TIfSpeed{1500000, 20000}));
    EXPECT_EQ(rig.Entry(2).SArr.at(1), TIfSpeed{});
    EXPECT_EQ(rig.state.WSessDLCurr, 1500000u);
    EXPECT_EQ(rig.state.WSessULCurr, 20000u);
    EXPECT_EQ(rig.state.WSessDL, 7500u) << "the figure from before monitoring stays";
}

TEST(TrafficSampler, RateFollowsTheMeasuredTimeNotTheNominalInterval) {
    struct Case {
        std::uint32_t interval;
        std::uint64_t elapsed;
        std::uint64_t rate;
    };
    // The rate is bytes * 1000 / elapsed ms. For the late tick that is 1,500,000 * 1000 / 1500 =
    // 1,000,000, where dividing by the nominal interval would show 1,500,000. The last case sits
    // on the limit: ten intervals late is still sampled, and only more than that is dropped.
    const Case cases[] = {
        {1000, 1000, 1500000}, {500, 500, 3000000},
        {2000, 2000, 750000},  {1000, 1500, 1000000}, // late tick under load
        {1000, 10000, 150000},                        // ten intervals is still measured
    };
    for (const Case& c : cases) {
        SamplerRig rig;
        rig.interval = c.interval;
        rig.AddInterface(2, "eth0");
        rig.List();
        rig.Tick();
        rig.Count(2, 1500000);
        EXPECT_EQ(rig.Tick(c.elapsed), TickOutcome::Sampled);
        EXPECT_EQ(rig.Newest(1).DLSpeed, c.rate) << c.interval << " ms interval, " << c.elapsed;
        EXPECT_EQ(rig.Newest(0).DLSpeed, c.rate) << "all adapters";
    }
}

TEST(TrafficSampler, ATickMoreThanTenIntervalsLateIsDroppedAndTheNextSpansTheGap) {
    SamplerRig rig;
    rig.AddInterface(2, "eth0");
    rig.List();
    rig.Tick();
    rig.Count(2, 1000);
    rig.Tick();
    ASSERT_EQ(rig.state.SpeedCounter, 1);

    rig.Count(2, 60000);
    // The limit is 10 * 1000 ms, so 10,001 ms is the smallest gap that is dropped. The drop must
    // leave the baseline and the time of the last reading alone, or the 60,000 bytes would be
    // missing from the next sample.
    EXPECT_EQ(rig.Tick(10001), TickOutcome::Dropped);
    EXPECT_EQ(rig.state.SpeedCounter, 1);
    EXPECT_EQ(rig.Entry(1).SArr.at(2), TIfSpeed{});
    EXPECT_EQ(rig.state.WSessDLCurr, 1000u);

    rig.Count(2, 6000);
    EXPECT_EQ(rig.Tick(1000), TickOutcome::Sampled);
    EXPECT_EQ(rig.state.SpeedCounter, 2);
    // 66,000 bytes over the 11,001 ms since the last reading: an average, not a burst.
    EXPECT_EQ(rig.Newest(1).DLSpeed, 66000u * 1000 / 11001);
    EXPECT_EQ(rig.state.WSessDLCurr, 67000u) << "no byte lost across the gap";
}

TEST(TrafficSampler, RingWrapsAtTheScreenWidth) {
    SamplerRig rig;
    rig.width = 1920;
    rig.AddInterface(2, "eth0");
    rig.List();
    rig.Tick();
    // The baseline tick leaves the position at 0, so 1919 further ticks bring it to slot 1919, one
    // short of the last slot in use.
    for (int i = 0; i < 1919; ++i) {
        rig.Count(2, 100);
        rig.Tick();
    }
    ASSERT_EQ(rig.state.SpeedCounter, 1919);
    rig.Count(2, 1920);
    rig.Tick();
    // The ring runs over slots 0 to 1920, both included. Slot 0 is first written after the wrap,
    // since sampling starts at slot 1, and HistoryWrapped is set by the tick that returns to 0 and
    // not by the one that fills slot 1920.
    EXPECT_EQ(rig.state.SpeedCounter, 1920);
    EXPECT_EQ(rig.Entry(1).SArr.at(1920).DLSpeed, 1920u);
    EXPECT_FALSE(rig.state.HistoryWrapped);

    rig.Count(2, 4242);
    rig.Tick();
    EXPECT_EQ(rig.state.SpeedCounter, 0);
    EXPECT_TRUE(rig.state.HistoryWrapped);
    EXPECT_EQ(rig.Entry(1).SArr.at(0).DLSpeed, 4242u);

    rig.Count(2, 77);
    rig.Tick();
    EXPECT_EQ(rig.state.SpeedCounter, 1);
    EXPECT_EQ(rig.Entry(1).SArr.at(1).DLSpeed, 77u);
    for (std::size_t slot = 1921; slot < 1930; ++slot) {
        EXPECT_EQ(rig.Entry(1).SArr.at(slot), TIfSpeed{}) << "slot " << slot << " is never written";
    }
}

// Five interfaces are listed and all of them gain bytes, but just eth0 and eth1 may count: 3000 +
// 4000 = 7000 down and 30 + 40 = 70 up. The different amounts make a wrong sum show which adapter
// slipped in.
TEST(TrafficSampler, AllAdaptersSampleIsTheSumOfTheCountedAdapters) {
    SamplerRig rig;
    rig.AddInterface(1, "lo", 900, 900).loopback = true;
    rig.AddInterface(2, "eth0", 100, 100);
    rig.AddInterface(3, "eth1", 100, 100);
    rig.AddInterface(4, "eth2", 100, 100).connected = false;
    rig.AddInterface(5, "wlan0", 100, 100);
    rig.List(); // the fake gives the loopback row an address, so it is listed and matched
    ASSERT_EQ(rig.catalogue.Entries.size(), 6u);
    rig.table.Row(5).description = "wlan0 (renamed away)"; // no longer matches its entry
    rig.Tick();
    rig.Count(1, 1000000, 1000000);
    rig.Count(2, 3000, 30);
    rig.Count(3, 4000, 40);
    rig.Count(4, 5000, 50);
    rig.Count(5, 6000, 60);
    rig.Tick();
    EXPECT_EQ(rig.Newest(0), (TIfSpeed{7000, 70}))
        << "loopback, a disconnected adapter and an unlisted interface add nothing";
    EXPECT_EQ(rig.state.WSessDLCurr, 7000u);
    EXPECT_EQ(rig.state.WSessULCurr, 70u);
}

// A container host: the bridge that holds the containers' gateway address is listed and
// shows its own traffic when chosen, but what it carries also crosses the outward link, so
// the sum counts the outward link alone.
TEST(TrafficSampler, ContainerLinksStayOutOfTheSum) {
    SamplerRig rig;
    auto& eth0 = rig.AddInterface(2, "eth0", 100, 100);
    eth0.hardware = true;
    eth0.defaultRoute = true;
    // docker0 and its port are told apart from the outward link by kind, masterIndex and the
    // hardware and defaultRoute marks. Adding all three up would give 8000 + 40 + 8000 = 16,040
    // bytes down for a download of 8000.
    rig.AddInterface(3, "docker0", 100, 100).kind = "bridge";
    auto& port = rig.AddInterface(4, "veth1a2b", 100, 100);
    port.kind = "veth";
    port.masterIndex = 3;
    rig.List();
    ASSERT_EQ(rig.catalogue.Entries.size(), 4u);
    rig.Tick();
    // The container downloads 8000 bytes: in by eth0, out by docker0 and in by its port.
    rig.Count(2, 8000, 40);
    rig.Count(3, 40, 8000);
    rig.Count(4, 8000, 40);
    rig.Tick();
    EXPECT_EQ(rig.Newest(0), (TIfSpeed{8000, 40}));
    EXPECT_EQ(rig.Newest(2), (TIfSpeed{40, 8000})) << "the bridge's own counters when chosen";
    EXPECT_EQ(rig.state.WSessDLCurr, 8000u);
    EXPECT_EQ(rig.state.WSessULCurr, 40u);
    EXPECT_EQ(rig.state.WSessDL, 100u) << "before monitoring: the outward link alone";
}

// An adapter that joins, leaves, is reset or comes back never shows as a burst in the
// all-adapters history, and the monitored session only grows.
TEST(TrafficSampler, JoiningLeavingAndResetAdaptersCauseNoSpike) {
    struct Case {
        const char* what;
        void (*change)(SamplerRig&);
        std::uint64_t eth1Sample; // eth1's own sample in the tick after the change
    };
    // The counters start at many GiB, so taking a whole counter for a difference would stand out
    // at once against the 1000 bytes eth0 gains per tick. In the reset case the counter falls from
    // 20 GiB to 10, which must give 0 and not an unsigned difference that wraps around.
    const Case cases[] = {
        {"eth1 connects", [](SamplerRig& r) { r.table.Row(3).connected = true; }, 0},
        {"eth1 disconnects", [](SamplerRig& r) { r.table.Row(3).connected = false; }, 0},
        {"eth1 vanishes",
         [](SamplerRig& r) {
             std::erase_if(r.table.interfaces, [](auto& row) { return row.index == 3; });
         },
         0},
        {"eth1 counters reset",
         [](SamplerRig& r) {
             r.table.Row(3).received = 10;
             r.table.Row(3).sent = 10;
         },
         0},
        {"eth1 plugged in after start (newly listed)",
         [](SamplerRig& r) {
             r.AddInterface(9, "usb0", 50 * kGiB, 50 * kGiB);
             r.List();
         },
         0},
    };
    for (const Case& c : cases) {
        SamplerRig rig;
        rig.AddInterface(2, "eth0", 10 * kGiB, 10 * kGiB);
        rig.AddInterface(3, "eth1", 20 * kGiB, 20 * kGiB);
        rig.List();
        // The connecting case has to begin with eth1 down, so that its first connected reading
        // falls in the tick under test.
        const bool startsDisconnected = std::string(c.what) == "eth1 connects";
        rig.table.Row(3).connected = !startsDisconnected;
        rig.Tick();
        rig.Count(2, 1000);
        rig.Tick();
        const std::uint64_t before = rig.state.WSessDLCurr;

        c.change(rig);
        rig.Count(2, 1000);
        rig.Tick();
        EXPECT_EQ(rig.Newest(0).DLSpeed, 1000u) << c.what;
        EXPECT_EQ(rig.state.WSessDLCurr, before + 1000) << c.what;
        if (rig.catalogue.Entries.size() > 2) {
            EXPECT_EQ(rig.Newest(2).DLSpeed, c.eth1Sample) << c.what;
        }

        // The tick after: everything counted is counted once.
        rig.Count(2, 1000);
        // Each remaining row other than eth0 gains 500 bytes, whether or not it is counted. The
        // rate therefore has an upper bound and no exact value: with eth0, eth1 and usb0 in the
        // table it is 1000 + 2 * 500 = 2000, and after eth1 has vanished it is 1000.
        for (auto& row : rig.table.interfaces) {
            if (row.index != 2) {
                row.received += 500;
            }
        }
        rig.Tick();
        EXPECT_GE(rig.state.WSessDLCurr, before + 2000) << c.what << ": the session never falls";
        EXPECT_LE(rig.Newest(0).DLSpeed, 1000u + 500u * (rig.table.interfaces.size() - 1))
            << c.what;
    }
}

// An absent adapter keeps its own baseline and time of last reading while the ring moves on for
// everyone. The last reading is from the second tick and the next from the fifth, so 3000 bytes
// spread over 3000 ms give 1000 per second, and slots 2 and 3 stay empty.
TEST(TrafficSampler, AnAdapterThatGoesAwayAndComesBackCountsWhatItMissed) {
    SamplerRig rig;
    rig.AddInterface(2, "eth0");
    rig.List();
    rig.Tick();
    rig.Tick();
    rig.table.Row(2).connected = false;
    rig.Tick();
    rig.Tick();
    EXPECT_EQ(rig.Entry(1).SArr.at(3), TIfSpeed{}) << "no sample while it is away";
    rig.table.Row(2).connected = true;
    rig.Count(2, 3000);
    rig.Tick();
    EXPECT_EQ(rig.Newest(1).DLSpeed, 1000u) << "3000 bytes over the three seconds it was away";
    EXPECT_EQ(rig.state.WSessDLCurr, 3000u);
}

TEST(TrafficSampler, ThirtyTwoBitCountersAreExtendedAcrossTheirWrap) {
    SamplerRig rig;
    auto& row = rig.AddInterface(2, "eth0", 4294967000ULL, 0);
    row.counterBits = 32;
    rig.List();
    rig.Tick();
    // The counter had 4,294,967,296 - 4,294,967,000 = 296 bytes left before its wrap, and 296 +
    // 704 = 1000. A drop in a 32-bit counter is thus read as a wrap, where the 64-bit counters of
    // the reset case give 0.
    rig.table.Row(2).received = 704; // wrapped past 2^32
    rig.Tick();
    EXPECT_EQ(rig.Newest(1).DLSpeed, 1000u);
    EXPECT_EQ(rig.state.WSessDLCurr, 1000u);
}

TEST(TrafficSampler, SessionAndTotalsGrowPastFourGibibytes) {
    SamplerRig rig;
    rig.AddInterface(2, "eth0", 1, 1);
    rig.List();
    rig.state.TotDL = 3 * kGiB;
    rig.Tick();
    for (int i = 0; i < 3; ++i) {
        rig.Count(2, 2 * kGiB, kGiB);
        rig.Tick();
    }
    EXPECT_EQ(rig.state.WSessDLCurr, 6 * kGiB);
    EXPECT_EQ(rig.state.WSessULCurr, 3 * kGiB);
    EXPECT_EQ(rig.Newest(1).DLSpeed, 2 * kGiB) << "a 64-bit sample";
    // Ticks leave TotDL as it was set. The running total is TotDL plus the session figure, 3 + 6 =
    // 9 GiB, so adding the session into TotDL on each tick would count it twice.
    EXPECT_EQ(rig.state.TotDL + rig.state.WSessDLCurr, 9 * kGiB);
}

// A failed read and an empty table are both reported as Unread and leave position, baselines and
// time of last reading as they were. That is why the next good tick divides by three seconds: 1000
// * 1000 / 3000 = 333, rounded down.
TEST(TrafficSampler, FailedOrEmptyReadsWriteNothing) {
    SamplerRig rig;
    rig.AddInterface(2, "eth0", 100, 100);
    rig.List();
    rig.table.fail = true;
    EXPECT_EQ(rig.Tick(), TickOutcome::Unread);
    EXPECT_EQ(rig.state.globalx, 0) << "the first good read still takes the baselines";
    rig.table.fail = false;
    EXPECT_EQ(rig.Tick(), TickOutcome::Baseline);
    EXPECT_EQ(rig.state.WSessDL, 100u);
    rig.Count(2, 1000);
    rig.Tick();
    ASSERT_EQ(rig.state.SpeedCounter, 1);

    rig.table.fail = true;
    rig.Count(2, 1000);
    EXPECT_EQ(rig.Tick(), TickOutcome::Unread);
    auto saved = rig.table.interfaces;
    rig.table.fail = false;
    rig.table.interfaces.clear();
    EXPECT_EQ(rig.Tick(), TickOutcome::Unread);
    EXPECT_EQ(rig.state.SpeedCounter, 1) << "no advance without a table";
    rig.table.interfaces = saved;
    EXPECT_EQ(rig.Tick(), TickOutcome::Sampled);
    EXPECT_EQ(rig.state.WSessDLCurr, 2000u) << "the bytes of the failed ticks are not lost";
    EXPECT_EQ(rig.Newest(1).DLSpeed, 333u) << "1000 bytes over three seconds";
}

// The tick itself resizes the histories to width + 10, without a new List call. A position left
// over from a wider screen would index past the new end, so 1500 in a ring for width 800 restarts
// at slot 0 and counts as a wrap.
TEST(TrafficSampler, HistoriesFollowTheScreenWidth) {
    SamplerRig rig;
    rig.AddInterface(2, "eth0");
    rig.List();
    rig.Tick();
    rig.width = 800;
    rig.Tick();
    EXPECT_EQ(rig.Entry(0).SArr.size(), 810u);
    EXPECT_EQ(rig.Entry(1).SArr.size(), 810u);
    rig.state.SpeedCounter = 1500; // the position is beyond the narrower ring
    rig.Tick();
    EXPECT_EQ(rig.state.SpeedCounter, 0);
    EXPECT_TRUE(rig.state.HistoryWrapped);
}

} // namespace
