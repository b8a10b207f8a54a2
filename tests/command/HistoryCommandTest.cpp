/*
 * Runs the history command against real SQLite files in temporary folders and compares its output,
 * error text and exit status. WriteFixture fills a database through SqliteHistoryStore, History
 * builds the choice a command line would give, and HistoryCommand gets that choice with the
 * settings file's path and a time zone. The database must lie beside the settings file as
 * brennix-history.sqlite, which is how the command finds it; the settings file itself is not
 * written. Fixed zones keep the results independent of the machine's own.
 */
#include "command/ReportCommands.h"
#include "history/HistoryRecorder.h"
#include "history/LocalTime.h"
#include "history/sqlite/SqliteHistoryStore.h"
#include "support/HistoryFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace brennix;

// The same rows give the same --history output, byte for byte, on every system: this test
// runs in the Linux build and under wine.
namespace {

using namespace brennix::history;

// Seconds since 1970 for 2026-12-15 10:00 UTC: whole days times 86400, plus ten hours. The
// fixture's other hours are counted from here.
const std::int64_t kTuesday10Utc = DaysFromCivil({2026, 12, 15}) * 86400 + 10 * 3600;

// What a monitor has written: two adapters, one with a name that needs escaping in JSON.
void WriteFixture(const std::string& path) {
    // The store is local, so it is gone when this function returns and before a caller reads or
    // spoils the file. The function returns void because the ASSERT macros leave it with a plain
    // return.
    SqliteHistoryStore store(path);
    ASSERT_TRUE(store.Open()) << store.Problem();
    struct Row {
        AdapterInfo adapter;
        std::int64_t hourUtc;
        LocalDate date;
        ByteCounts bytes;
    };
    const AdapterInfo eth0{"eth0", "eth0", "52:54:00:12:34:56"};
    // Key and name differ here, so choosing by name and printing the key can be told apart. The
    // literal is split after \xbc because the "c" of "che" is a hex digit and would be read as
    // part of the escape.
    const AdapterInfo wifi{"Wi-Fi 2",
                           "WLAN \"K\xc3\xbc"
                           "che\"",
                           ""};
    // The first row lies 33 days before the others, in another month. The next two share adapter
    // and date, so the day view must add them up: 3000000 + 1 down and 2048 + 2 up.
    const std::vector<Row> rows = {
        {eth0, kTuesday10Utc - 33 * 86400, {2026, 11, 12}, {5'000'000'000, 1'000}},
        {eth0, kTuesday10Utc, {2026, 12, 15}, {3'000'000, 2'048}},
        {eth0, kTuesday10Utc + 3600, {2026, 12, 15}, {1, 2}},
        {wifi, kTuesday10Utc, {2026, 12, 15}, {7, 8}},
    };
    // One commit for each row, so the sum of a day has to grow over several commits rather than
    // within one batch.
    for (const Row& row : rows) {
        CommitBatch batch;
        batch.adapters.push_back(row.adapter);
        batch.rows.push_back(PendingRow{row.adapter.key, row.hourUtc, row.date, row.bytes});
        // The cutoff is counted from the Tuesday, not from the clock, so the result does not
        // depend on when the test runs. The November row shows up in the expected days and months
        // but not in the hours.
        batch.dropHoursBefore = kTuesday10Utc - kHourRowsKeptSeconds;
        ASSERT_TRUE(store.Commit(batch)) << store.Problem();
    }
}

// An empty adapter name stands for all adapters, as the first case below shows.
CommandChoice History(HistoryRows rows, std::string adapter, bool json) {
    CommandChoice choice;
    choice.action = CommandAction::History;
    choice.historyRows = rows;
    choice.historyAdapter = std::move(adapter);
    choice.historyJson = json;
    return choice;
}

TEST(HistoryCommand, PrintsTheStoredRowsAlikeOnEverySystem) {
    TempDir folder;
    const std::string settings = folder.file("brennix.ini");
    WriteFixture(folder.file("brennix-history.sqlite"));
    // Minus 19800 seconds, or -05:30. The half hour matters: 10:00 UTC becomes 04:30, so local
    // hours do not start at minute 0.
    const FixedOffsetZone zone(-5 * 3600 - 1800);
    struct Case {
        const char* what;
        CommandChoice choice;
        std::string out;
        std::string err;
        int status;
    };
    // Sizes are divided by 1024, whatever the unit's spelling: 5000000000 bytes give 4.66 GB,
    // 3000001 give 2.86 MB, and 1000 + 2050 up give 3.0 kB. JSON keeps exact bytes, escapes the
    // quotes in the name and leaves its UTF-8 as it is. Wi-Fi 2 comes before eth0 although it was
    // committed last. Raw strings do not read escapes, so they are interrupted for \xc3\xbc.
    const std::vector<Case> cases = {
        {"days as JSON", History(HistoryRows::Days, "", true),
         R"({
  "format": 1,
  "view": "days",
  "adapters": [
    {"key": "Wi-Fi 2", "name": "WLAN \"K)"
         "\xc3\xbc"
         R"(che\"", "mac": "", "rows": [
      {"date": "2026-12-15", "down": 7, "up": 8}
    ]},
    {"key": "eth0", "name": "eth0", "mac": "52:54:00:12:34:56", "rows": [
      {"date": "2026-11-12", "down": 5000000000, "up": 1000},
      {"date": "2026-12-15", "down": 3000001, "up": 2050}
    ]}
  ]
}
)",
         "", 0},
        {"hours of one adapter as JSON, in local time with its offset",
         History(HistoryRows::Hours, "eth0", true), R"({
  "format": 1,
  "view": "hours",
  "adapters": [
    {"key": "eth0", "name": "eth0", "mac": "52:54:00:12:34:56", "rows": [
      {"start": "2026-12-15T04:30:00-05:30", "down": 3000000, "up": 2048},
      {"start": "2026-12-15T05:30:00-05:30", "down": 1, "up": 2}
    ]}
  ]
}
)",
         "", 0},
        {"months as text", History(HistoryRows::Months, "eth0", false),
         "eth0  (52:54:00:12:34:56)\n"
         "  month           download      upload       total\n"
         "  2026-11          4.66 GB      1.0 kB     4.66 GB\n"
         "  2026-12          2.86 MB      2.0 kB     2.86 MB\n"
         "  sum              4.66 GB      3.0 kB     4.66 GB\n",
         "", 0},
        {"hours as text", History(HistoryRows::Hours, "eth0", false),
         "eth0  (52:54:00:12:34:56)\n"
         "  hour                        download      upload       total\n"
         "  2026-12-15 04:30 -05:30      2.86 MB      2.0 kB     2.86 MB\n"
         "  2026-12-15 05:30 -05:30       0.0 kB      0.0 kB      0.0 kB\n"
         "  sum                          2.86 MB      2.0 kB     2.86 MB\n",
         "", 0},
        {"days as text, an adapter chosen by its name",
         History(HistoryRows::Days,
                 "WLAN \"K\xc3\xbc"
                 "che\"",
                 false),
         "WLAN \"K\xc3\xbc"
         "che\"\n"
         "  day             download      upload       total\n"
         "  2026-12-15        0.0 kB      0.0 kB      0.0 kB\n"
         "  sum               0.0 kB      0.0 kB      0.0 kB\n",
         "", 0},
        {"an unknown adapter", History(HistoryRows::Days, "eth9", false), "",
         "brennix: The history knows no adapter 'eth9'; it knows WLAN \"K\xc3\xbc"
         "che\", eth0.\n",
         1},
    };
    for (const Case& c : cases) {
        const CommandOutput output = HistoryCommand(c.choice, settings, zone);
        EXPECT_EQ(output.out, c.out) << c.what;
        EXPECT_EQ(output.err, c.err) << c.what;
        EXPECT_EQ(output.status, c.status) << c.what;
    }
}

// A history that cannot be read as a whole is said in SQLite's words with status 1, never
// shown as one without traffic; another program's database is named as such. The file
// stays as it was.
TEST(HistoryCommand, SaysWhenTheHistoryIsDamagedOrNotOurs) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture anything and get all they
        // need from the path.
        void (*spoil)(const std::string& path);
        // A part of the expected message; SQLite's words may go on after it.
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"the days table's root page damaged",
         [](const std::string& path) {
             ASSERT_TRUE(brennix::history::test::DamageRootPage(path, "days"));
         },
         " is damaged (database disk image is malformed"},
        {"the adapters table's root page damaged",
         [](const std::string& path) {
             ASSERT_TRUE(brennix::history::test::DamageRootPage(path, "adapters"));
         },
         " is damaged (database disk image is malformed"},
        {"cut to 50 bytes",
         [](const std::string& path) {
             using namespace brennix::history::test;
             // An SQLite file starts with a header of 100 bytes, so after this cut not even the
             // header is complete.
             WriteFileBytes(path, FileBytes(path).substr(0, 50));
         },
         " is damaged (database disk image is malformed"},
        {"another program's database",
         [](const std::string& path) {
             using namespace brennix::history::test;
             // The fixture has to go first, so that the foreign database starts as a new file and
             // not inside ours. An empty return value means that it was made.
             std::filesystem::remove(NativePath(path));
             ASSERT_EQ(MakeForeignDatabase(path), "");
         },
         " is not a Brennix traffic history (format 0, holding photos); it is left as it is\n"},
    };
    const FixedOffsetZone zone(0);
    for (const Case& c : cases) {
        // Both forms are tried because each could print a beginning, such as the opening of the
        // JSON, before the reading fails.
        for (const bool json : {false, true}) {
            TempDir folder;
            const std::string path = folder.file("brennix-history.sqlite");
            WriteFixture(path);
            c.spoil(path);
            // Taken after the spoiling and before the command, so a difference can only come from
            // the command.
            const std::string before = brennix::history::test::FileBytes(path);
            const CommandOutput output = HistoryCommand(History(HistoryRows::Days, "", json),
                                                        folder.file("brennix.ini"), zone);
            EXPECT_EQ(output.out, "") << c.what;
            const std::string start = "brennix: cannot read the traffic history: ";
            EXPECT_EQ(output.err.rfind(start, 0), 0u) << c.what << ": " << output.err;
            EXPECT_NE(output.err.find(c.problem), std::string::npos)
                << c.what << ": " << output.err;
            // The first line break must be the last character. The check of the beginning above
            // rules out an empty text, where both sides would be the same value.
            EXPECT_EQ(output.err.find('\n'), output.err.size() - 1) << c.what << ": one line";
            EXPECT_EQ(output.status, 1) << c.what;
            // Compared with == inside EXPECT_TRUE, since EXPECT_EQ would print both binary files
            // on a failure.
            EXPECT_TRUE(brennix::history::test::FileBytes(path) == before) << c.what;
        }
    }
}

TEST(HistoryCommand, SaysWhenNoHistoryWasRecorded) {
    TempDir folder;
    const FixedOffsetZone zone(0);
    // No fixture was written, so neither the database nor the settings file exists.
    const CommandOutput output =
        HistoryCommand(History(HistoryRows::Days, "", false), folder.file("brennix.ini"), zone);
    EXPECT_EQ(output.out, "");
    // The database's path, as the system writes paths.
    EXPECT_EQ(
        output.err.rfind("brennix: no traffic history has been recorded yet (" + folder.path(), 0),
        0u)
        << output.err;
    // Folder and file name are checked apart, which leaves the separator between them to the
    // system.
    EXPECT_NE(output.err.find("brennix-history.sqlite).\n"), std::string::npos) << output.err;
    EXPECT_EQ(output.status, 1);
}

} // namespace
