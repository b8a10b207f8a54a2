#include "app/ToolkitOnDemand.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brennix;

// The toolkit's library is looked for beside the program's own file alone: as installed, then
// in the program's folder; nothing without a known file.
TEST(ToolkitLibraryPlaces, AreBesideTheProgramOnly) {
    struct Case {
        const char* executable;
        const char* installRelative;
        std::vector<std::string> places;
    };
    const Case cases[] = {
        {"/usr/bin/brennix",
         "../lib/x86_64-linux-gnu/brennix",
         {"/usr/lib/x86_64-linux-gnu/brennix/brennix-qt.so", "/usr/bin/brennix-qt.so"}},
        {"/home/u/brennix-1.5/brennix", "", {"/home/u/brennix-1.5/brennix-qt.so"}},
        {"/opt/b/bin/../bin/brennix",
         "../lib/brennix",
         {"/opt/b/lib/brennix/brennix-qt.so", "/opt/b/bin/brennix-qt.so"}},
        {"", "../lib/brennix", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolkitLibraryPlaces(c.executable, c.installRelative), c.places) << c.executable;
    }
}
