#include "history/HistoryRecorder.h"

#include <array>
#include <cstdio>

namespace brennix::history {

namespace {

// The boot clock ran this much longer than the monotonic one between two ticks: the
// machine was suspended in between.
constexpr std::uint64_t kSuspendSlackMs = 5'000;

} // namespace

bool IsTransientKind(std::string_view kind) {
    static constexpr std::array<std::string_view, 10> kKinds{
        "veth",   "bridge", "vxlan",  "macvlan", "macvtap",
        "ipvlan", "ipvtap", "geneve", "netkit",  "dummy"};
    for (const auto transient : kKinds) {
        if (kind == transient) {
            return true;
        }
    }
    return false;
}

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

THistoryRecorder::THistoryRecorder(IHistoryWriter& writer, const ITimeZone& zone, ILogSink& log,
                                   RecorderOptions options)
    : writer_(writer), zone_(zone), log_(log), options_(options) {}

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
    if (lastClocks_ && clocks.bootMs >= lastClocks_->bootMs &&
        clocks.monotonicMs >= lastClocks_->monotonicMs) {
        slept = (clocks.bootMs - lastClocks_->bootMs) >
                (clocks.monotonicMs - lastClocks_->monotonicMs) + kSuspendSlackMs;
    }
    if (!lastClocks_) {
        lastCommitMs_ = clocks.monotonicMs;
    }
    bool wentDown = false;
    std::map<std::string, bool> connected;
    for (const InterfaceRow& row : rows) {
        if (row.loopback || (IsTransientKind(row.kind) && row.description != selectedDescription)) {
            continue;
        }
        const std::string key = AdapterKey(row);
        const CounterReading reading{row.received, row.sent,      bootId,
                                     row.index,    clocks.bootMs, row.speedBitsPerSecond};
        const auto known = baselines_.find(key);
        const std::optional<CounterReading> before =
            known == baselines_.end() ? std::nullopt : std::optional<CounterReading>(known->second);
        Increment increment = CountIncrement(before, reading);
        if (increment.kind == IncrementKind::Capped && capLogged_.insert(key).second) {
            log_.Log("brennix: the counters of " + key +
                     " advanced by more than the link can carry; that increment is not counted "
                     "in the traffic history.");
        }
        if (!readThisRun_.contains(key) && !options_.countWhileClosed) {
            increment.bytes = {};
        }
        readThisRun_.insert(key);
        if (increment.bytes.down != 0 || increment.bytes.up != 0) {
            ByteCounts& sum = pending_[{key, hour, local.date}];
            sum.down += increment.bytes.down;
            sum.up += increment.bytes.up;
        }
        // The boot clock alone moving is no reason to write: an idle adapter costs no disk.
        if (!before || before->received != reading.received || before->sent != reading.sent ||
            before->bootId != reading.bootId || before->index != reading.index) {
            baselinesChanged_ = true;
        }
        baselines_[key] = reading;
        AdapterInfo info{key, row.name, HardwareAddressText(row)};
        const auto seen = adapters_.find(key);
        if (seen == adapters_.end() || seen->second.name != info.name ||
            seen->second.mac != info.mac) {
            adapters_[key] = std::move(info);
            baselinesChanged_ = true;
        }
        connected[key] = row.connected;
    }
    for (const auto& [key, was] : connected_) {
        const auto now = connected.find(key);
        wentDown = wentDown || (was && (now == connected.end() || !now->second));
    }
    connected_ = std::move(connected);
    const bool newDay = lastDate_ && *lastDate_ != local.date;
    const bool due = clocks.monotonicMs - std::min(lastCommitMs_, clocks.monotonicMs) >=
                     options_.commitIntervalMs;
    lastClocks_ = clocks;
    lastDate_ = local.date;
    if (slept || wentDown || newDay || due) {
        Commit();
    }
}

bool THistoryRecorder::Commit() {
    if (lastClocks_) {
        lastCommitMs_ = lastClocks_->monotonicMs;
    }
    if (pending_.empty() && !baselinesChanged_) {
        return true;
    }
    CommitBatch batch;
    for (const auto& [key, info] : adapters_) {
        batch.adapters.push_back(info);
    }
    for (const auto& [where, bytes] : pending_) {
        batch.rows.push_back(
            PendingRow{std::get<0>(where), std::get<1>(where), std::get<2>(where), bytes});
    }
    batch.baselines = baselines_;
    const std::int64_t now = lastClocks_ ? lastClocks_->utc : 0;
    batch.dropHoursBefore = LocalHourStartUtc(zone_, now) - kHourRowsKeptSeconds;
    if (!writer_.Commit(batch)) {
        return false;
    }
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
