/*
 * Checks the three lines of totals made from a sampling state, and the step that moves the
 * monitored session into the stored totals. The states are filled by hand, without a sampler.
 */
#include "traffic/TotalTexts.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

TEST(TotalTexts, ThreeLinesFromTheState) {
    TSamplingState s;
    s.WSessDL = 1048576;
    s.WSessUL = 512;
    // The total line adds the session to the stored figure: 4294967295 + 1073741824 = 5368709119
    // bytes, shown as 5.00 GB. For the upload, 1000000 + 48576 = 1048576 gives exactly 1.00 MB.
    s.TotDL = 4294967295ULL;
    s.TotUL = 1000000;
    s.WSessDLCurr = 1073741824ULL;
    s.WSessULCurr = 48576;
    const TotalTexts texts = MakeTotalTexts(s);
    EXPECT_EQ(texts.windowsSession, "Windows Session:  1.00 MB down - 0.5 kB up ");
    EXPECT_EQ(texts.total, "Total Monitored:  5.00 GB down - 1.00 MB up ")
        << "the total does not wrap at 4 GiB";
    EXPECT_EQ(texts.session, "Monitored Session:  1.00 GB down - 47.4 kB up ");
}

TEST(TotalTexts, ClearingTheSessionMovesItIntoTheAllTimeTotal) {
    TSamplingState s;
    s.WSessDL = 777;
    s.TotDL = 1000;
    s.TotUL = 2000;
    s.WSessDLCurr = 300;
    s.WSessULCurr = 400;
    ClearMonitoredSession(s);
    EXPECT_EQ(s.WSessDLCurr, 0u);
    EXPECT_EQ(s.WSessULCurr, 0u);
    EXPECT_EQ(s.TotDL + s.WSessDLCurr, 1300u) << "the stored total keeps every byte";
    EXPECT_EQ(s.TotUL + s.WSessULCurr, 2400u);
    EXPECT_EQ(s.WSessDL, 777u) << "what came before monitoring is untouched";
    ClearMonitoredSession(s);
    EXPECT_EQ(s.TotDL, 1300u) << "clearing twice counts nothing twice";
}

} // namespace
