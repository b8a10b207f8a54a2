#pragma once

#include "history/CountingRules.h"
#include "history/HistoryTypes.h"
#include "history/TimeZone.h"
#include "platform/InterfaceTable.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace brennix::history {

// Bytes of one adapter in one local hour (filed by the UTC instant it began) of one local date.
struct PendingRow {
    std::string adapterKey;
    std::int64_t hourUtc = 0;
    LocalDate date;
    ByteCounts bytes;
};

// Everything one commit writes, in one transaction: the rows' increments are added to what
// the store holds, and the baselines are the readings those increments end at.
struct CommitBatch {
    std::vector<AdapterInfo> adapters;
    std::vector<PendingRow> rows;
    std::map<std::string, CounterReading> baselines;
    // Hour rows that began before this instant are removed; day rows are kept for ever.
    std::int64_t dropHoursBefore = 0;
    // How long the commit may wait for another program that holds the database's lock:
    // a tick's commit not at all (it is tried again at the next one), the exit's briefly.
    int busyWaitMs = 0;
};

// The longest the commit at exit waits for another program's lock on the database.
inline constexpr int kExitCommitWaitMs = 1000;

// Where the recorder keeps what it counted.
class IHistoryWriter {
public:
    virtual ~IHistoryWriter() = default;
    // The readings the last commit ended at, by adapter key.
    virtual std::map<std::string, CounterReading> Baselines() = 0;
    // All or nothing; false when nothing was written.
    virtual bool Commit(const CommitBatch& batch) = 0;
    // Why the last commit wrote nothing.
    virtual const std::string& Problem() const = 0;
    // True once the writer writes nothing more (its file is damaged): no later commit
    // succeeds.
    virtual bool Stopped() const { return false; }
};

// Takes the few messages the recorder has for a person (a dropped increment, a history that
// cannot be written).
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Log(std::string_view message) = 0;
};

// The three clocks of one tick: the wall clock (seconds since the epoch, UTC) only chooses
// the row; the boot clock (runs through suspend) measures elapsed time; the monotonic clock
// (stops during suspend) beside it tells that the machine slept.
struct RecorderClocks {
    std::int64_t utc = 0;
    std::uint64_t bootMs = 0;
    std::uint64_t monotonicMs = 0;
};

// Where a tick's clocks are read.
class IRecorderClocks {
public:
    virtual ~IRecorderClocks() = default;
    virtual RecorderClocks Now() const = 0;
};

struct RecorderOptions {
    // Bytes the adapter counted in this boot while no monitor ran are added to the row of
    // the first reading after start.
    bool countWhileClosed = true;
    std::uint64_t commitIntervalMs = 60'000;
};

// Hour rows are kept this long.
inline constexpr std::int64_t kHourRowsKeptSeconds = 14 * 86400;

// The adapter's key in the store: its name. Hardware addresses are no key: Wi-Fi and
// tethering randomise them.
std::string AdapterKey(const InterfaceRow& row);
std::string HardwareAddressText(const InterfaceRow& row);

// Turns each tick's counter readings into byte counts per adapter, local hour and local date,
// kept in memory and committed once a minute, and at once when the machine slept, an adapter
// went down or disappeared, or the local date changed; Commit at exit.
class THistoryRecorder {
public:
    // The zone's rules are looked at again at each commit.
    THistoryRecorder(IHistoryWriter& writer, ITimeZone& zone, ILogSink& log,
                     RecorderOptions options = {});

    // `rows` were read at `clocks`; `selectedDescription` names the adapter the user chose
    // (empty: all adapters). The adapters of the all-adapters sum (AdaptersInSum) are
    // recorded, and the chosen one: links to containers and virtual machines, made and
    // removed by the dozen, whose traffic also crosses the machine's own connection, only
    // when chosen.
    void Tick(const std::vector<InterfaceRow>& rows, const std::string& bootId,
              const RecorderClocks& clocks, std::string_view selectedDescription);
    // Writes what is pending; true when there was nothing to write or it was written. What a
    // failed commit did not write stays pending; the first failure after a success is said
    // on the log. `busyWaitMs`: how long to wait for another program's lock on the database.
    bool Commit(int busyWaitMs = 0);

    // Bytes counted and not yet committed.
    ByteCounts Pending() const;
    std::size_t Commits() const { return commits_; }

private:
    void LoadBaselines();

    IHistoryWriter& writer_;
    ITimeZone& zone_;
    ILogSink& log_;
    RecorderOptions options_;
    bool loaded_ = false;
    std::map<std::string, CounterReading> baselines_;
    bool baselinesChanged_ = false;
    struct KnownAdapter {
        AdapterInfo info;
        std::array<std::uint8_t, 8> hardwareAddress{};
        bool connected = false;
        bool seen = false; // in the rows of the present tick
    };
    std::map<std::string, KnownAdapter> adapters_;
    CounterReading reading_;
    std::vector<bool> inSum_; // beside the rows of a tick
    std::set<std::string> readThisRun_;
    std::set<std::string> capLogged_;
    std::map<std::tuple<std::string, std::int64_t, LocalDate>, ByteCounts> pending_;
    std::optional<RecorderClocks> lastClocks_;
    std::optional<LocalDate> lastDate_;
    std::uint64_t lastCommitMs_ = 0;
    std::size_t commits_ = 0;
    // The last commit failed; said once until one succeeds.
    bool failing_ = false;
};

} // namespace brennix::history
