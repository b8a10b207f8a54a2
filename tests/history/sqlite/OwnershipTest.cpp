#include "HistoryTestSupport.h"
#include "support/HistoryFiles.h"

#include <gtest/gtest.h>

#include <functional>

// Which files the store uses: a Brennix history (or an empty file) only. Someone else's
// database and a damaged file are refused in one line and left byte for byte as they were.
namespace brennix::history::test {
namespace {

// A history as the monitor leaves it: two adapters, a few days and hours, closed cleanly.
void MakeHistory(const std::string& path) {
    SqliteHistoryStore store(path);
    ASSERT_TRUE(store.Open()) << store.Problem();
    for (int day = 0; day < 40; ++day) {
        for (const char* key : {"eth0", "wlan0"}) {
            CommitBatch batch;
            batch.adapters.push_back(AdapterInfo{key, key, ""});
            batch.rows.push_back(PendingRow{key,
                                            kTuesday10Utc + day * 3600,
                                            CivilFromDays(DaysFromCivil({2026, 11, 1}) + day),
                                            {1000u + static_cast<unsigned>(day), 7}});
            ASSERT_TRUE(store.Commit(batch)) << store.Problem();
        }
    }
}

CommitBatch OneRowBatch() {
    CommitBatch batch;
    batch.rows.push_back(PendingRow{"eth0", kTuesday10Utc, {2026, 12, 15}, {1, 1}});
    return batch;
}

const SqliteHistoryStore::Mode kModes[] = {SqliteHistoryStore::Mode::ReadWrite,
                                           SqliteHistoryStore::Mode::ReadOnly};

const char* ModeName(SqliteHistoryStore::Mode mode) {
    return mode == SqliteHistoryStore::Mode::ReadOnly ? "reader" : "writer";
}

// Opens the file once for writing and once for reading: neither opens, each says
// `problem`, and the file stays as it was. A file in the rollback journal gains no
// neighbour; beside one in WAL mode, reading may leave an empty log.
void ExpectRefusedAndUntouched(const std::string& path, const std::string& problem) {
    const std::string before = FileBytes(path);
    const bool walMode = before.size() > 19 && before[18] == 2;
    for (const SqliteHistoryStore::Mode mode : kModes) {
        {
            SqliteHistoryStore store(path, {mode, 100, {}});
            EXPECT_FALSE(store.Open()) << ModeName(mode);
            EXPECT_EQ(store.Problem().rfind(problem, 0), 0u)
                << ModeName(mode) << ": " << store.Problem();
            EXPECT_EQ(store.Problem().find('\n'), std::string::npos)
                << ModeName(mode) << " says it in one line: " << store.Problem();
            EXPECT_FALSE(store.Commit(OneRowBatch()));
        }
        EXPECT_TRUE(FileBytes(path) == before) << ModeName(mode) << " changed the file";
        for (const char* neighbour : {"-wal", "-shm", "-journal"}) {
            if (!walMode) {
                EXPECT_FALSE(FileExists(path + neighbour))
                    << ModeName(mode) << " made " << neighbour;
            }
        }
        EXPECT_EQ(FileBytes(path + "-wal"), "") << ModeName(mode) << " wrote into the log";
    }
}

struct BadFile {
    const char* name;
    // Turns the history at `path` into the bad file.
    std::function<void(const std::string& path)> spoil;
    // What the store says after the path.
    const char* problem;
};

class BadFiles : public ::testing::TestWithParam<BadFile> {
protected:
    TempFolder folder;
    std::string path = folder.File("brennix-history.sqlite");
};

TEST_P(BadFiles, AreRefusedAndLeftAsTheyWere) {
    MakeHistory(path);
    GetParam().spoil(path);
    ExpectRefusedAndUntouched(path, path + GetParam().problem);
}

void CutTo(const std::string& path, std::size_t size) {
    WriteFileBytes(path, FileBytes(path).substr(0, size));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    ::testing::Values(
        BadFile{"DaysRootPageDamaged",
                [](const std::string& p) { ASSERT_TRUE(DamageRootPage(p, "days")); },
                " is damaged (database disk image is malformed"},
        BadFile{"AdaptersRootPageDamaged",
                [](const std::string& p) { ASSERT_TRUE(DamageRootPage(p, "adapters")); },
                " is damaged (database disk image is malformed"},
        BadFile{"CutTo50Bytes", [](const std::string& p) { CutTo(p, 50); },
                " is damaged (database disk image is malformed"},
        BadFile{"CutAfterTwoPages", [](const std::string& p) { CutTo(p, 8192); },
                " is damaged (database disk image is malformed"},
        BadFile{"AnotherProgramsDatabase",
                [](const std::string& p) {
                    std::filesystem::remove(NativePath(p));
                    ASSERT_EQ(MakeForeignDatabase(p), "");
                },
                " is not a Brennix traffic history (format 0, holding photos); it is left as it "
                "is"},
        BadFile{"OurTablesAtFormatZero",
                [](const std::string& p) { ASSERT_EQ(RunSql(p, "PRAGMA user_version = 0"), ""); },
                " is not a Brennix traffic history (format 0, holding adapters, baselines, days, "
                "fired_thresholds, hours, quotas); it is left as it is"},
        BadFile{"AnotherProgramsApplicationId",
                [](const std::string& p) { ASSERT_EQ(RunSql(p, "PRAGMA application_id = 7"), ""); },
                " is not a Brennix traffic history (the application id 0x00000007 of another "
                "program); it is left as it is"}),
    [](const auto& info) { return std::string(info.param.name); });

// Histories written before the application id was set carry none: they are ours all the
// same, read as they are and marked by the first writer.
TEST(HistoryOwnership, AHistoryWithoutTheApplicationIdIsTakenAndMarked) {
    TempFolder folder;
    const std::string path = folder.File("brennix-history.sqlite");
    MakeHistory(path);
    EXPECT_EQ(SqlInteger(path, "PRAGMA application_id"), SqliteHistoryStore::kApplicationId)
        << "a new history is marked as Brennix's";
    ASSERT_EQ(RunSql(path, "PRAGMA application_id = 0"), "");
    {
        SqliteHistoryStore reader(path, {SqliteHistoryStore::Mode::ReadOnly, 100, {}});
        ASSERT_TRUE(reader.Open()) << reader.Problem();
        EXPECT_EQ(DaySum(reader, "eth0").down, 40u * 1000u + 39u * 40u / 2u);
    }
    EXPECT_EQ(SqlInteger(path, "PRAGMA application_id"), 0) << "a reader writes nothing";
    {
        SqliteHistoryStore writer(path);
        ASSERT_TRUE(writer.Open()) << writer.Problem();
        EXPECT_EQ(DaySum(writer, "wlan0").up, 40u * 7u);
    }
    EXPECT_EQ(SqlInteger(path, "PRAGMA application_id"), SqliteHistoryStore::kApplicationId);
}

} // namespace
} // namespace brennix::history::test
