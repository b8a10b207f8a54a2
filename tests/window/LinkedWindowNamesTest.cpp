/*
 * Checks how a comma-separated list splits into window names: blanks stay part of a name, so
 * "Opalwink, Mail" yields " Mail" with its leading blank, empty entries vanish, and an entry
 * containing double quotes is dropped whole while its neighbour stays.
 */
#include "window/LinkedWindowNames.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

TEST(LinkedWindowNames, SplitsAtCommasOnlyAndKeepsEveryOtherCharacter) {
    struct Case {
        std::string list;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"", {}},
        {"Opalwink", {"Opalwink"}},
        {"Opalwink,My Tool", {"Opalwink", "My Tool"}},
        {"Opalwink, Mail", {"Opalwink", " Mail"}},
        {" leading and trailing ", {" leading and trailing "}},
        {"a,,b,", {"a", "b"}},
        {",", {}},
        {",,,,", {}},
        {",Opalwink", {"Opalwink"}},
        {"say \"hi\",Opalwink", {"Opalwink"}},
        {"tab\there;semi", {"tab\there;semi"}},
        {std::string(259, 'x'), {std::string(259, 'x')}},
        {std::string(258, ',') + "z", {"z"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkedWindowNames(c.list), c.names) << "list: " << c.list;
    }
}

} // namespace
