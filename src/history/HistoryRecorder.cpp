/*
 * Turns successive counter readings into traffic per adapter, hour and local date, and hands it to
 * a writer in batches. Each Tick compares the rows with baselines_, adds the increments to
 * pending_ and moves the baselines on. It commits after a suspend, when an adapter goes down, on a
 * new date or when the interval has passed. A failed commit keeps everything in memory for a later
 * one.
 */
#include "history/HistoryRecorder.h"

#include "traffic/AdapterSum.h"

#include <array>
#include <cstdio>

namespace brennix::history {

namespace {

// The boot clock ran this much longer than the monotonic one between two ticks: the
// machine was suspended in between.
constexpr std::uint64_t kSuspendSlackMs = 5'000;

} // namespace

std::string AdapterKey(const InterfaceRow& row) {
    return row.name;
}

std::string HardwareAddressText(const InterfaceRow& row) {
    std::string text;
    bool any = false;
    for (std::size_t i = 0; i < 6; ++i) {
        char part[4];
        std::snprintf(part, sizeof part, i == 0 ? "%02x" : ":%02x", row.hardwareAddress[i]);
        text += part;
        any = any || row.hardwareAddress[i] != 0;
    }
    return any ? text : std::string();
}

THistoryRecorder::THistoryRecorder(IHistoryWriter& writer, ITimeZone& zone, ILogSink& log,
                                   RecorderOptions options)
    : writer_(writer), zone_(zone), log_(log), options_(options) {}

// The store is read once. After that the baselines in memory can run ahead of it, and reading them
// again would count traffic already in pending_ twice.
void THistoryRecorder::LoadBaselines() {
    if (!loaded_) {
        baselines_ = writer_.Baselines();
        loaded_ = true;
    }
}

void THistoryRecorder::Tick(const std::vector<InterfaceRow>& rows, const std::string& bootId,
                            const RecorderClocks& clocks, std::string_view selectedDescription) {
    LoadBaselines();
    const LocalTime local = zone_.Local(clocks.utc);
    const std::int64_t hour = LocalHourStartUtc(zone_, clocks.utc);
    bool slept = false;
    // The differences are unsigned, so they are taken only when neither clock went back. With
    // 65,000 ms on the boot clock and 1,000 ms on the monotonic one, 65,000 > 6,000 means the
    // machine slept.
    if (lastClocks_ && clocks.bootMs >= lastClocks_->bootMs &&
        clocks.monotonicMs >= lastClocks_->monotonicMs) {
        slept = (clocks.bootMs - lastClocks_->bootMs) >
                (clocks.monotonicMs - lastClocks_->monotonicMs) + kSuspendSlackMs;
    }
    if (!lastClocks_) {
        lastCommitMs_ = clocks.monotonicMs;
    }
    bool wentDown = false;
    for (auto& [key, adapter] : adapters_) {
        adapter.seen = false;
    }
    AdaptersInSum(rows, inSum_);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InterfaceRow& row = rows[i];
        // An adapter left out of the sum is still recorded while it is the one shown; loopback
        // never is.
        if (row.loopback || (!inSum_[i] && row.description != selectedDescription)) {
            continue;
        }
        const std::string key = AdapterKey(row);
        // Filled in place, so a steady tick allocates nothing.
        reading_.received = row.received;
        reading_.sent = row.sent;
        reading_.bootId = bootId;
        reading_.index = row.index;
        reading_.bootMs = clocks.bootMs;
        reading_.speedBitsPerSecond = row.speedBitsPerSecond;
        reading_.counterBits = row.counterBits;
        const auto known = baselines_.find(key);
        const CounterReading* before = known == baselines_.end() ? nullptr : &known->second;
        Increment increment = CountIncrement(before, reading_);
        if (increment.kind == IncrementKind::Capped && capLogged_.insert(key).second) {
            log_.Log("brennix: the counters of " + key +
                     " advanced by more than the link can carry; that increment is not counted "
                     "in the traffic history.");
        }
        // Without countWhileClosed an adapter's first reading in a run only moves its baseline.
        // With 1,000 bytes stored and 5,000 read, the 4,000 between are dropped; a next reading of
        // 5,200 counts 200.
        if (!readThisRun_.contains(key)) {
            readThisRun_.insert(key);
            if (!options_.countWhileClosed) {
                increment.bytes = {};
            }
        }
        if (increment.bytes.down != 0 || increment.bytes.up != 0) {
            ByteCounts& sum = pending_[{key, hour, local.date}];
            sum.down += increment.bytes.down;
            sum.up += increment.bytes.up;
        }
        // The boot clock alone moving is no reason to write: an idle adapter costs no disk.
        if (before == nullptr || before->received != reading_.received ||
            before->sent != reading_.sent || before->bootId != reading_.bootId ||
            before->index != reading_.index) {
            baselinesChanged_ = true;
        }
        if (before == nullptr) {
            baselines_.emplace(key, reading_);
        } else {
            // `before` points at this entry, so the comparisons above have to come first. The
            // baseline moves even when the increment was capped, so those bytes are not looked at
            // again.
            known->second = reading_;
        }
        auto [place, added] = adapters_.try_emplace(key);
        KnownAdapter& adapter = place->second;
        if (added || adapter.hardwareAddress != row.hardwareAddress ||
            adapter.info.name != row.name) {
            adapter.info = AdapterInfo{key, row.name, HardwareAddressText(row)};
            adapter.hardwareAddress = row.hardwareAddress;
            baselinesChanged_ = true;
        }
        wentDown = wentDown || (adapter.connected && !row.connected);
        adapter.connected = row.connected;
        adapter.seen = true;
    }
    for (auto& [key, adapter] : adapters_) {
        // An adapter this tick did not record counts as gone. Clearing the flag makes that cause
        // one commit rather than one at each tick.
        if (!adapter.seen && adapter.connected) {
            wentDown = true;
            adapter.connected = false;
        }
    }
    const bool newDay = lastDate_ && *lastDate_ != local.date;
    // Taking the smaller value keeps the unsigned difference at 0 should the clock read less than
    // at the last commit.
    const bool due = clocks.monotonicMs - std::min(lastCommitMs_, clocks.monotonicMs) >=
                     options_.commitIntervalMs;
    // Commit takes its times from lastClocks_, so this is set before the call.
    lastClocks_ = clocks;
    lastDate_ = local.date;
    if (slept || wentDown || newDay || due) {
        Commit();
    }
}

bool THistoryRecorder::Commit(int busyWaitMs) {
    // What is pending is filed already; from here on, under the zone's present rules.
    zone_.Refresh();
    // Set before the write is tried, so after a failure the next due commit waits a full interval
    // instead of coming at every tick.
    if (lastClocks_) {
        lastCommitMs_ = lastClocks_->monotonicMs;
    }
    if (pending_.empty() && !baselinesChanged_) {
        return true;
    }
    CommitBatch batch;
    for (const auto& [key, adapter] : adapters_) {
        batch.adapters.push_back(adapter.info);
    }
    for (const auto& [where, bytes] : pending_) {
        batch.rows.push_back(
            PendingRow{std::get<0>(where), std::get<1>(where), std::get<2>(where), bytes});
    }
    // The baselines belong with the rows of the same batch, which hold the traffic counted up to
    // these readings. Storing one without the other would lose bytes or count them twice.
    batch.baselines = baselines_;
    const std::int64_t now = lastClocks_ ? lastClocks_->utc : 0;
    batch.dropHoursBefore = LocalHourStartUtc(zone_, now) - kHourRowsKeptSeconds;
    batch.busyWaitMs = busyWaitMs;
    if (!writer_.Commit(batch)) {
        if (!failing_) {
            failing_ = true;
            log_.Log("brennix: " + writer_.Problem() +
                     (writer_.Stopped()
                          ? "; no more traffic history is written until the monitor restarts."
                          : "; what is counted is kept and written at the next commit that "
                            "succeeds."));
        }
        return false;
    }
    failing_ = false;
    // Emptied only once the writer has accepted the batch.
    pending_.clear();
    baselinesChanged_ = false;
    ++commits_;
    return true;
}

ByteCounts THistoryRecorder::Pending() const {
    ByteCounts sum;
    for (const auto& [where, bytes] : pending_) {
        sum.down += bytes.down;
        sum.up += bytes.up;
    }
    return sum;
}

} // namespace brennix::history
