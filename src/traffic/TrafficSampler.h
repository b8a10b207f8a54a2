#pragma once

#include "platform/InterfaceTable.h"
#include "traffic/IfObj.h"
#include "traffic/SamplingState.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brennix {

enum class TickOutcome {
    Dropped,  // more than ten intervals since the last tick: nothing measured
    Unread,   // the interface table could not be read, or was empty: no samples
    Baseline, // the first sample: baselines taken, zero samples, ring not advanced
    Sampled,  // one sample per counted adapter, ring advanced, session grown
};

// One tick of sampling: reads the interface table once and turns each counted adapter's
// counter increments into rates over the measured time since its previous reading. Every
// catalogue entry records its own history; the all-adapters entry gets the sum of the
// adapters that have two readings and make the sum (AdaptersInSum), so an adapter that joins,
// leaves or is reset never shows up as a burst. Keeps its row buffer and an index of the entries by
// description, so a steady tick allocates nothing and its cost grows with the number of interfaces,
// not with its square. An entry's description does not change once it is listed.
class TTrafficSampler {
public:
    explicit TTrafficSampler(IInterfaceTable& table) : table_(table) {}

    TickOutcome Tick(TSamplingState& state, std::vector<std::unique_ptr<TIfObj>>& entries,
                     std::uint64_t nowMs, std::uint32_t intervalMs, int screenWidth);

    // The interface rows the last tick read; valid after a Baseline or Sampled outcome.
    const std::vector<InterfaceRow>& Rows() const { return rows_; }

private:
    void IndexEntries(const std::vector<std::unique_ptr<TIfObj>>& entries);
    TIfObj* FindByDescription(const std::string& descr) const;

    IInterfaceTable& table_;
    std::vector<InterfaceRow> rows_;
    std::vector<bool> inSum_; // beside rows_
    // The entries the index was built from, in order; a different list rebuilds it.
    std::vector<const TIfObj*> indexed_;
    std::unordered_map<std::string_view, TIfObj*> byDescription_;
};

} // namespace brennix
