// One sampling tick's work for the traffic history: four adapters' readings turned into
// pending increments, with the C library's time zone; no commit falls into the loop.
#include "AllocationCounter.h"
#include "history/HistoryRecorder.h"
#include "history/LocalTime.h"

#include <benchmark/benchmark.h>

namespace {

// Keeps nothing: a commit reports success and drops its batch, and there are no stored baselines
// to start from.
class NoWriter final : public brennix::history::IHistoryWriter {
public:
    std::map<std::string, brennix::history::CounterReading> Baselines() override { return {}; }
    bool Commit(const brennix::history::CommitBatch&) override { return true; }
    const std::string& Problem() const override { return problem_; }

private:
    // Problem() returns a reference, so the string has to live as long as the writer; it stays
    // empty.
    std::string problem_;
};

class NoLog final : public brennix::history::ILogSink {
public:
    void Log(std::string_view) override {}
};

void HistoryTick(benchmark::State& state) {
    NoWriter writer;
    NoLog log;
    brennix::history::SystemTimeZone zone;
    brennix::history::RecorderOptions options;
    // The loop's clocks move 1000 ms a pass, far too little to reach this interval.
    options.commitIntervalMs = ~0ull;
    brennix::history::THistoryRecorder recorder(writer, zone, log, options);
    std::vector<brennix::InterfaceRow> rows(4);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each row gets its own name, index and address: i = 0 gives enp0s0, index 2 and a last
        // address byte of 0.
        rows[i].name = "enp" + std::to_string(i) + "s0";
        rows[i].description = rows[i].name + " (ethernet)";
        rows[i].index = static_cast<std::uint32_t>(i + 2);
        rows[i].connected = true;
        rows[i].hardwareAddress = {2, 0, 0, 0, 0, static_cast<std::uint8_t>(i)};
    }
    const std::string boot = "3f0c8d5e-5a4b-4c1d-9a2e-7b6f1e0d9c8b";
    brennix::history::RecorderClocks clocks{1797328800, 1'000'000, 1'000'000};
    // The first tick runs before the count is read, so its allocations are left out of the result.
    recorder.Tick(rows, boot, clocks, {});
    const long long before = AllocationCount();
    for (auto _ : state) {
        for (auto& row : rows) {
            // The readings are running totals, so they grow by a fixed step for each adapter and
            // tick.
            row.received += 1500;
            row.sent += 100;
        }
        clocks.bootMs += 1000;
        clocks.monotonicMs += 1000;
        recorder.Tick(rows, boot, clocks, {});
    }
    // Read before the counter is stored, as adding an entry to state.counters can itself allocate.
    const auto allocations = static_cast<double>(AllocationCount() - before);
    // Without a working count both readings are -1 and their difference is 0, which would pass for
    // an allocation-free tick; -1 is reported instead.
    state.counters["allocs_per_tick"] =
        before < 0 ? -1.0 : allocations / static_cast<double>(state.iterations());
}
BENCHMARK(HistoryTick);

} // namespace

BENCHMARK_MAIN();
