/*
 * Checks ProfileFile, which reads and edits INI text held in memory. Tests hand text to the
 * constructor, look values up by section and key or write them, and compare the result or the
 * whole of Text. The round trips parse the Text of one object with a fresh one, so they test the
 * written form and not what the first object remembers. Line ends are chosen when the text is
 * produced, not when a value is written.
 */
#include "settings/ProfileFile.h"

#include <gtest/gtest.h>

using brennix::ParseProfileInt;
using brennix::ProfileFile;

namespace {

struct ReadCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    const char* expected;
};

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, GivesTheValueAsTheProfileFunctionsDo) {
    const auto& c = GetParam();
    // The marker tells a missing key from a key with an empty value, which gives an empty string.
    EXPECT_EQ(ProfileFile(c.text).ReadString(c.section, c.key, "<default>"), c.expected);
}

// Of duplicate keys the first wins, but a later section of the same name is still searched if the
// first one lacks the key. Blanks around the value go before one matching pair of quotes does, so
// blanks inside the quotes survive.
INSTANTIATE_TEST_SUITE_P(
    Semantics, ProfileRead,
    ::testing::Values(
        ReadCase{"plain", "[Brennix]\nFontName=Arial\n", "Brennix", "FontName", "Arial"},
        ReadCase{"section_case", "[bRENNIX]\nFontName=Arial\n", "Brennix", "FontName", "Arial"},
        ReadCase{"key_case", "[Brennix]\nfontname=Arial\n", "Brennix", "FontName", "Arial"},
        ReadCase{"missing_key", "[Brennix]\nOther=1\n", "Brennix", "FontName", "<default>"},
        ReadCase{"missing_section", "[Other]\nFontName=x\n", "Brennix", "FontName", "<default>"},
        ReadCase{"missing_file", "", "Brennix", "FontName", "<default>"},
        ReadCase{"empty_value", "[Brennix]\nFontName=\n", "Brennix", "FontName", ""},
        ReadCase{"trimmed", "[Brennix]\n  FontName  =   Arial Black  \r\n", "Brennix", "FontName",
                 "Arial Black"},
        ReadCase{"double_quotes", "[Brennix]\nFontName=\" Arial \"\n", "Brennix", "FontName",
                 " Arial "},
        ReadCase{"single_quotes", "[Brennix]\nFontName='Arial'\n", "Brennix", "FontName", "Arial"},
        ReadCase{"one_pair_only", "[Brennix]\nFontName=\"\"x\"\"\n", "Brennix", "FontName",
                 "\"x\""},
        ReadCase{"unmatched_quotes", "[Brennix]\nFontName=\"x'\n", "Brennix", "FontName", "\"x'"},
        ReadCase{"first_key_wins", "[Brennix]\nA=1\na=2\n", "Brennix", "A", "1"},
        ReadCase{"first_section_wins", "[Brennix]\nA=1\n[Other]\nA=3\n[brennix]\nA=2\n", "Brennix",
                 "A", "1"},
        ReadCase{"later_duplicate_section", "[Brennix]\nB=1\n[BRENNIX]\nA=2\n", "Brennix", "A",
                 "2"},
        ReadCase{"equals_in_value", "[Brennix]\nA=b=c\n", "Brennix", "A", "b=c"},
        ReadCase{"comment_line", "[Brennix]\n;A=1\nA=2\n", "Brennix", "A", "2"},
        ReadCase{"crlf", "[Brennix]\r\nA=1\r\n", "Brennix", "A", "1"},
        ReadCase{"bom", "\xEF\xBB\xBF[Brennix]\nA=1\n", "Brennix", "A", "1"},
        ReadCase{"no_equals_is_not_a_key", "[Brennix]\nA\nA=5\n", "Brennix", "A", "5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFile, CutsValuesAfter259Characters) {
    const std::string longValue(300, 'x');
    const ProfileFile file("[Brennix]\nFontName=" + longValue + "\n");
    EXPECT_EQ(file.ReadString("Brennix", "FontName", ""), std::string(259, 'x'));

    // A cut never splits a multi-byte character.
    std::string wide;
    for (int i = 0; i < 300; ++i) {
        wide += "\xC3\xA9"; // é
    }
    const auto cut = ProfileFile("[Brennix]\nA=" + wide + "\n").ReadString("Brennix", "A", "");
    // The limit counts characters, not bytes: 259 characters of two bytes each make 518.
    EXPECT_EQ(cut.size(), 259u * 2);
}

TEST(ProfileFile, ReadIntFollowsTheIntegerReader) {
    struct Case {
        const char* value;
        int expected;
    };
    // Reading stops at the first character that does not fit, so "12abc" gives 12 and "abc" gives
    // 0, not the default of 99. Large numbers wrap at 32 bits: 4294967295 becomes -1 and
    // 4294967296 becomes 0.
    const Case cases[] = {{"42", 42},        {"-100", -100}, {"  7  ", 7}, {"12abc", 12},
                          {"abc", 0},        {"0x1F", 31},   {"+5", 5},    {"4294967295", -1},
                          {"4294967296", 0}, {"\"13\"", 13}};
    for (const auto& c : cases) {
        const ProfileFile file(std::string("[Brennix]\nA=") + c.value + "\n");
        EXPECT_EQ(file.ReadInt("Brennix", "A", 99), c.expected) << c.value;
    }
    // Only an empty value or a missing key falls back to the default.
    EXPECT_EQ(ProfileFile("[Brennix]\nA=\n").ReadInt("Brennix", "A", 99), 99);
    EXPECT_EQ(ProfileFile("").ReadInt("Brennix", "A", 99), 99);
    // Starts as true so that the check below proves the parser cleared it.
    bool ok = true;
    ParseProfileInt("x", &ok);
    EXPECT_FALSE(ok);
}

TEST(ProfileFile, WriteTouchesOnlyItsOwnLine) {
    ProfileFile file("; my notes\n[Other]\nA=1\n\n[brennix]\nscreenx=5\nB=2\n\n[Last]\nC=3\n");
    // The key is found whatever its case, and its line takes the new spelling; the section header
    // keeps its own.
    file.WriteString("Brennix", "ScreenX", "10");
    // A new key goes after the section's last entry, before the blank line that separates it from
    // the next section.
    file.WriteString("Brennix", "New", "x");
    EXPECT_EQ(file.Text(),
              "; my notes\n[Other]\nA=1\n\n[brennix]\nScreenX=10\nB=2\nNew=x\n\n[Last]\nC=3\n");
}

TEST(ProfileFile, WriteCreatesMissingSectionAndFile) {
    ProfileFile empty;
    empty.WriteString("Brennix", "A", "1");
    EXPECT_EQ(empty.Text(), "[Brennix]\nA=1\n");

    ProfileFile other("[Other]\nX=1\n");
    // A new section is set off by a blank line, which an empty file does not get.
    other.WriteString("Brennix", "A", "1");
    EXPECT_EQ(other.Text(), "[Other]\nX=1\n\n[Brennix]\nA=1\n");
}

TEST(ProfileFile, WrittenTextsReadBackUnchanged) {
    const char* values[] = {"plain",    " leading", "trailing ",  "\"quoted\"",
                            "'single'", "mid\"dle", "",           "a=b",
                            "\"",       "x\ty",     "car\rriage", "end\r"};
    // Reading trims blanks and strips a pair of quotes, so values such as " leading" or "'single'"
    // survive only if writing protects them.
    for (const char* value : values) {
        ProfileFile file;
        file.WriteString("Brennix", "A", value);
        EXPECT_EQ(ProfileFile(file.Text()).ReadString("Brennix", "A", "?"), value) << value;
    }
    ProfileFile file;
    // A line feed would end the entry and leave the rest as a line of its own, so it is stored as
    // a space.
    file.WriteString("Brennix", "A", "two\nlines");
    EXPECT_EQ(ProfileFile(file.Text()).ReadString("Brennix", "A", "?"), "two lines");
    EXPECT_EQ(ProfileFile(file.Text()).ReadString("Brennix", "B", "?"), "?");
}

TEST(ProfileFile, WritesTheLineEndItIsAskedFor) {
    // Read with both line ends mixed; each kept line is written with the asked-for end.
    ProfileFile file("; mine\r\n[Other]\nA=1\r\n\n[Brennix]\r\nB=2\n");
    file.WriteString("Brennix", "C", "3");
    EXPECT_EQ(file.ReadString("Other", "A", "?"), "1");
    EXPECT_EQ(file.ReadString("Brennix", "B", "?"), "2");
    EXPECT_EQ(file.Text(brennix::LineEnd::CrLf),
              "; mine\r\n[Other]\r\nA=1\r\n\r\n[Brennix]\r\nB=2\r\nC=3\r\n");
    EXPECT_EQ(file.Text(brennix::LineEnd::Lf), "; mine\n[Other]\nA=1\n\n[Brennix]\nB=2\nC=3\n");
    // Without an argument the text has plain line feeds.
    EXPECT_EQ(file.Text(), file.Text(brennix::LineEnd::Lf));
}

TEST(ProfileFile, CrLfTextsReadBackUnchanged) {
    // A value ending in a carriage return is the hard one here, because the line end that follows
    // starts with the same character and only that one may be removed.
    const char* values[] = {"plain", " leading", "trailing ", "car\rriage", "end\r", ""};
    for (const char* value : values) {
        ProfileFile file("[Brennix]\nKeep=me\n");
        file.WriteString("Brennix", "A", value);
        const ProfileFile read(file.Text(brennix::LineEnd::CrLf));
        EXPECT_EQ(read.ReadString("Brennix", "A", "?"), value) << value;
        EXPECT_EQ(read.ReadString("Brennix", "Keep", "?"), "me");
        // Writing out what was read gives the same text, so repeated loading and saving does not
        // change the file.
        EXPECT_EQ(read.Text(brennix::LineEnd::CrLf), file.Text(brennix::LineEnd::CrLf)) << value;
    }
}

} // namespace
