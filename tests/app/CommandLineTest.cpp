/*
 * Checks how a command line is read, what a usage error returns, and what the help and version
 * texts hold. Read turns plain C strings into the argument list the reader takes, and both the
 * shared cases and the usage-error test go through it.
 */
#include "app/CommandLine.h"
#include "support/CommandLineCases.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

CommandChoice Read(const std::vector<const char*>& arguments) {
    // The list opens with a program path, as argv does, so a case holds only its options.
    QStringList list{QStringLiteral("/usr/bin/brennix")};
    for (const char* a : arguments) {
        list << QString::fromUtf8(a);
    }
    return ReadCommandLine(list);
}

TEST(CommandLine, EachOptionUnknownOptionsAndConflicts) {
    brennix::test::CheckCommandLineCases(Read);
}

TEST(CommandLine, UsageErrorsExitWithTwoAndNameTheOptions) {
    EXPECT_EQ(CarryOutCommand(Read({"--bogus"})), 2);
    const std::string help = CommandLineHelp().toStdString();
    for (const char* option :
         {"--help", "--version", "--settings <FILE>", "--totals", "--history", "--hours", "--days",
          "--months", "--adapter <NAME>", "--json", "--autostart <on|off>"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option << "\n" << help;
    }
    // rfind with position 0 can match only at the very start, so this is a starts-with check.
    EXPECT_EQ(help.rfind("Usage: brennix [options]", 0), 0U) << help;
}

TEST(CommandLine, VersionNamesTheProgramAndQt) {
    const std::string version = VersionText().toStdString();
    EXPECT_EQ(version.rfind("brennix 1.5\n", 0), 0U) << version;
    EXPECT_NE(version.find("Qt " + std::string(qVersion())), std::string::npos) << version;
}

} // namespace
