#pragma once

#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>

namespace brennix::test {

// CI installs every part a test needs, so there a part that is missing is a failure, not a
// reason to skip: a run that tested nothing must not count as green.
inline bool RunningInCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

} // namespace brennix::test

// Ends the test when a part it needs is missing: skipped with the reason on a developer's
// machine, failed in CI. Use it in a test body or SetUp only.
#define SKIP_UNLESS_IN_CI(reason)                                                                  \
    do {                                                                                           \
        if (::brennix::test::RunningInCi()) {                                                      \
            FAIL() << "required in CI, but " << reason;                                            \
        }                                                                                          \
        GTEST_SKIP() << reason;                                                                    \
    } while (false)
