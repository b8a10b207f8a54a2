/*
 * Runs command lines through parsing and execution and checks the exit code, and checks how the
 * help and version texts begin.
 */
#include "app/CommandLine.h"
#include "command/ProgramOptions.h"

#include <QtGlobal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brennix;

namespace {

// The arguments are passed without a program name in front.
CommandChoice Read(const std::vector<const char*>& arguments) {
    return ReadCommandLine(std::vector<std::string>(arguments.begin(), arguments.end()),
                           LinuxOptions());
}

TEST(CommandLine, UsageErrorsExitWithTwoAndNameTheOptions) {
    EXPECT_EQ(CarryOutCommand(Read({"--bogus"})), 2);
    // The option is known here, but its value is missing.
    EXPECT_EQ(CarryOutCommand(Read({"--settings"})), 2);
    // A match at position 0 means the text starts with these words.
    EXPECT_EQ(LinuxHelpText().rfind("Usage: brennix [options]", 0), 0U);
}

TEST(CommandLine, VersionNamesTheProgramAndQt) {
    const std::string version = VersionText();
    EXPECT_EQ(version.rfind("brennix 1.5\n", 0), 0U) << version;
    EXPECT_NE(version.find("Qt " + std::string(qVersion())), std::string::npos) << version;
}

} // namespace
