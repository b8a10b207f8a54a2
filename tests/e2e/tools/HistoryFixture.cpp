// Writes a traffic history as the monitor does, through the real store, for the tests of
// `brennix --history` on files that go wrong afterwards: two adapters, forty days.
#include "history/HistoryRecorder.h"
#include "history/LocalTime.h"
#include "history/sqlite/SqliteHistoryStore.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace brennix::history;
    if (argc != 2) {
        std::fprintf(stderr, "usage: history-fixture DATABASE\n");
        return 2;
    }
    SqliteHistoryStore store(argv[1]);
    const std::int64_t first = DaysFromCivil({2026, 11, 1});
    for (std::int64_t day = 0; day < 40; ++day) {
        for (const char* key : {"eth0", "wlan0"}) {
            CommitBatch batch;
            batch.adapters.push_back(AdapterInfo{key, key, ""});
            batch.rows.push_back(PendingRow{key,
                                            (first + day) * 86400 + 36000,
                                            CivilFromDays(first + day),
                                            {1'000'000 + static_cast<std::uint64_t>(day), 2048}});
            if (!store.Commit(batch)) {
                std::fprintf(stderr, "history-fixture: %s\n", store.Problem().c_str());
                return 1;
            }
        }
    }
    return 0;
}
