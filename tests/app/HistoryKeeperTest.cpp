/*
 * Builds a sound history file, spoils it in one of two ways, and then opens it as the program
 * does. Each case compares the message on stderr and the file's bytes before and after.
 */
#include "app/HistoryKeeper.h"
#include "history/sqlite/SqliteHistoryStore.h"
#include "support/HistoryFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

using namespace brennix;

// The running monitor's history on a file it must not write: said once on stderr, the
// monitor runs without a history, and the file stays byte for byte as it was.
namespace {

using namespace brennix::history;
using namespace brennix::history::test;

// Returns void because the ASSERT macros leave the function with a plain return.
void WriteHistory(const std::string& path) {
    SqliteHistoryStore store(path);
    ASSERT_TRUE(store.Open()) << store.Problem();
    for (int day = 1; day <= 20; ++day) {
        CommitBatch batch;
        batch.adapters.push_back(AdapterInfo{"eth0", "eth0", ""});
        batch.rows.push_back(PendingRow{"eth0", 1797328800 + day * 3600, {2026, 12, day}, {5, 6}});
        ASSERT_TRUE(store.Commit(batch)) << store.Problem();
    }
}

TEST(HistoryKeeper, AFileItMustNotWriteIsSaidOnceAndLeftAlone) {
    struct Case {
        const char* what;
        void (*spoil)(const std::string& path);
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"a damaged days table",
         [](const std::string& path) { ASSERT_TRUE(DamageRootPage(path, "days")); },
         " is damaged (database disk image is malformed"},
        {"another program's database",
         [](const std::string& path) {
             // The sound history is removed first, so the foreign database takes over its very
             // path.
             std::filesystem::remove(NativePath(path));
             ASSERT_EQ(MakeForeignDatabase(path), "");
         },
         " is not a Brennix traffic history (format 0, holding photos); it is left as it is\n"},
    };
    for (const Case& c : cases) {
        TempDir folder;
        const std::string path = folder.file("brennix-history.sqlite");
        WriteHistory(path);
        c.spoil(path);
        // Taken after the spoiling, so a later difference can come only from opening the history.
        const std::string before = FileBytes(path);
        testing::internal::CaptureStderr();
        // Only the settings file is named; the expected message shows that the history is looked
        // for beside it.
        const auto keeper = OpenLinuxHistory(folder.file("brennix.ini"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(keeper, nullptr) << c.what;
        EXPECT_EQ(said.rfind("brennix: no traffic history is kept: " + path, 0), 0u)
            << c.what << ": " << said;
        EXPECT_NE(said.find(c.problem), std::string::npos) << c.what << ": " << said;
        // The first line break must also be the last character, which rules out a second line.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << c.what << ": said once, in one line";
        // Compared as a plain condition so that a failure does not print the binary contents.
        EXPECT_TRUE(FileBytes(path) == before) << c.what;
    }
}

} // namespace
