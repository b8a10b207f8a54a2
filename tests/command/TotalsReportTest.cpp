#include "command/TotalsReport.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

// The second line is what the adapters' counters hold as the command runs: with a monitor
// running it includes what that monitor has counted (which the all-time total holds too), so
// it is named for what it is, not as what was counted before monitoring.
TEST(TotalsReport, StoredTotalsAndWhatTheAdaptersCounted) {
    const std::string report =
        TotalsReport("[Brennix]\nTotalBytesDL=6000000000\nTotalBytesUL=1536\n", {true, 3000000, 0});
    EXPECT_EQ(report, "All-time total:      5.59 GB down - 1.5 kB up\n"
                      "Adapters' counters:  2.86 MB down - 0.0 kB up\n");
}

TEST(TotalsReport, MissingTotalsAndUnknownCounters) {
    EXPECT_EQ(TotalsReport("", {}), "All-time total:      0.0 kB down - 0.0 kB up\n"
                                    "Adapters' counters:  unknown (the adapters could not be "
                                    "read)\n");
}

TEST(TotalsReport, SumsConnectedAdaptersButNotLoopback) {
    std::vector<brennix::InterfaceRow> rows(3);
    rows[0].loopback = true;
    rows[0].connected = true;
    rows[0].received = 1000;
    rows[1].connected = true;
    rows[1].received = 10;
    rows[1].sent = 20;
    rows[2].connected = false;
    rows[2].received = 500;
    const CountedBytes sum = SumConnectedAdapters(rows);
    EXPECT_TRUE(sum.known);
    EXPECT_EQ(sum.received, 10U);
    EXPECT_EQ(sum.sent, 20U);
}

} // namespace
