/*
 * Turns one reading of the interface table into history samples and byte totals. After the early
 * exits, Tick refreshes the entry index, fixes one ring slot for the whole tick and walks the
 * rows: an adapter with an earlier reading gets a rate from the difference, and the new reading
 * then replaces the old. Rows picked by AdaptersInSum also feed the sums, which go to the first
 * entry after the loop. The ring and the session totals move last, and not on the first sample.
 */
#include "traffic/TrafficSampler.h"

#include "traffic/AdapterSum.h"
#include "traffic/CounterMath.h"

#include <algorithm>

namespace brennix {

namespace {

void FitHistory(TIfObj& entry, int screenWidth) {
    // Slots run from 0 to the width, so width + 1 are needed and the rest is spare: 800 gives 810.
    // Has to run before the slot is written.
    const auto size = static_cast<std::size_t>(screenWidth) + 10;
    if (entry.SArr.size() != size) {
        entry.SArr.resize(size);
    }
}

} // namespace

void TTrafficSampler::IndexEntries(const std::vector<std::unique_ptr<TIfObj>>& entries) {
    const bool same = indexed_.size() == entries.size() &&
                      std::equal(indexed_.begin(), indexed_.end(), entries.begin(),
                                 [](const TIfObj* a, const auto& b) { return a == b.get(); });
    if (same) {
        return;
    }
    indexed_.clear();
    byDescription_.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        indexed_.push_back(entries[i].get());
        // Position 0 stands for all adapters and is never matched to an interface; the first
        // of equal descriptions wins.
        if (i > 0) {
            // The key is a view into the entry's own Descr, so that string must stay alive and
            // unchanged while indexed.
            byDescription_.emplace(entries[i]->Descr, entries[i].get());
        }
    }
}

TIfObj* TTrafficSampler::FindByDescription(const std::string& descr) const {
    const auto it = byDescription_.find(descr);
    return it == byDescription_.end() ? nullptr : it->second;
}

TickOutcome TTrafficSampler::Tick(TSamplingState& s, std::vector<std::unique_ptr<TIfObj>>& entries,
                                  std::uint64_t nowMs, std::uint32_t intervalMs, int screenWidth) {
    // A clock reading below the last one counts as 0 rather than wrapping to a huge gap.
    const std::uint64_t elapsed = nowMs >= s.LastTick ? nowMs - s.LastTick : 0;
    // Stored before the gap test; otherwise the ticks after a dropped one would measure the same
    // gap and be dropped too.
    s.LastTick = nowMs;
    // After a standby or a long block the first tick is dropped; every adapter keeps the
    // time of its last reading, so the next tick measures across the gap correctly.
    if (elapsed > std::uint64_t{10} * intervalMs) {
        // With an interval of 1000 ms, a gap of 10000 still passes and 10001 does not.
        return TickOutcome::Dropped;
    }
    if (!table_.ReadInterfaces(rows_)) {
        return TickOutcome::Unread;
    }
    const bool first = s.globalx == 0;
    if (rows_.empty()) {
        // An empty table uses up the first sample: the next tick with rows is an ordinary one,
        // where adapters without a reading set their own baselines.
        s.globalx = 1;
        return TickOutcome::Unread;
    }
    if (first) {
        s.WSessDL = s.WSessUL = 0;
    }
    IndexEntries(entries);
    const int width = std::max(screenWidth, 0);
    const auto slot = static_cast<std::size_t>(NextSlot(s.SpeedCounter, width));
    std::uint64_t sumIn = 0;
    std::uint64_t sumOut = 0;
    TIfSpeed sumRate;
    TIfDU sumIncrement;
    AdaptersInSum(rows_, inSum_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const InterfaceRow& row = rows_[i];
        if (row.loopback || !row.connected) {
            // The entry keeps its old reading, so the first rate after a reconnect is spread over
            // the absence: 6,000,000 bytes after 60 s count as 100,000 per second.
            continue;
        }
        TIfObj* entry = FindByDescription(row.description);
        if (entry == nullptr) {
            continue;
        }
        s.CurrentIfObj = entry;
        FitHistory(*entry, width);
        TIfSpeed sample;
        if (entry->HasLast && !first) {
            const std::uint64_t ms = nowMs - std::min(entry->LastMs, nowMs);
            const std::uint64_t in =
                CounterIncrement(entry->Last.DLOct, row.received, row.counterBits);
            const std::uint64_t out =
                CounterIncrement(entry->Last.ULOct, row.sent, row.counterBits);
            sample = {RateFromIncrement(in, ms), RateFromIncrement(out, ms)};
            // Rates are summed for the graph and bytes for the session totals, since adapters may
            // have been measured over different times.
            if (inSum_[i]) {
                sumRate.DLSpeed += sample.DLSpeed;
                sumRate.ULSpeed += sample.ULSpeed;
                sumIncrement.DLOct += in;
                sumIncrement.ULOct += out;
            }
        }
        // A new adapter (or the first sample) only sets its baseline: its sample is 0.
        entry->SArr[slot] = sample;
        entry->Last = {row.received, row.sent};
        entry->LastMs = nowMs;
        entry->HasLast = true;
        if (inSum_[i]) {
            sumIn += row.received;
            sumOut += row.sent;
        }
    }
    if (first) {
        s.WSessDL = sumIn;
        s.WSessUL = sumOut;
    }
    if (!entries.empty()) {
        TIfObj& all = *entries.front();
        s.CurrentIfObj = &all;
        FitHistory(all, width);
        all.SArr[slot] = first ? TIfSpeed{} : sumRate;
        // No rate is derived from this sum. An adapter joining with 5,000,000 bytes on its counter
        // raises it by that much but adds 0 to sumRate.
        all.Last = {sumIn, sumOut};
        all.LastMs = nowMs;
        all.HasLast = true;
    }
    s.globalx = 1;
    if (first) {
        return TickOutcome::Baseline;
    }
    AdvanceRing(s.SpeedCounter, s.HistoryWrapped, width);
    s.WSessDLCurr += sumIncrement.DLOct;
    s.WSessULCurr += sumIncrement.ULOct;
    return TickOutcome::Sampled;
}

} // namespace brennix
