// One sampling tick with the real interface table, against the bare table read it is
// built on, in the same run. Also counts heap allocations per tick: a steady tick should
// make none.
#include "platform/linux/NetlinkInterfaceTable.h"
#include "traffic/AdapterCatalogue.h"
#include "traffic/TrafficSampler.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

void TableRead(benchmark::State& state) {
    brennix::NetlinkInterfaceTable table;
    std::vector<brennix::InterfaceRow> rows;
    table.ReadInterfaces(rows);
    const long long before = AllocationCount();
    const long long releasedBefore = ReleaseCount();
    for (auto _ : state) {
        if (!table.ReadInterfaces(rows)) {
            state.SkipWithError("the interface table cannot be read");
            break;
        }
        benchmark::DoNotOptimize(rows.data());
    }
    // Taken before the counters below are stored: storing them allocates.
    const auto allocations = static_cast<double>(AllocationCount() - before);
    const auto releases = static_cast<double>(ReleaseCount() - releasedBefore);
    state.counters["interfaces"] = static_cast<double>(rows.size());
    state.counters["allocs_per_read"] =
        benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["frees_per_read"] =
        benchmark::Counter(releases, benchmark::Counter::kAvgIterations);
}
BENCHMARK(TableRead);

void SamplingTick(benchmark::State& state) {
    brennix::NetlinkInterfaceTable table;
    brennix::TAdapterCatalogue catalogue;
    brennix::GetAdapters(catalogue, table, 1920);
    TSamplingState sampling;
    brennix::TTrafficSampler sampler(table);
    std::uint64_t now = 1000000;
    sampling.LastTick = now;
    // The first tick takes the baselines and sizes the buffers.
    sampler.Tick(sampling, catalogue.Entries, now += 1000, 1000, 1920);
    const long long before = AllocationCount();
    const long long releasedBefore = ReleaseCount();
    for (auto _ : state) {
        const auto outcome = sampler.Tick(sampling, catalogue.Entries, now += 1000, 1000, 1920);
        if (outcome != brennix::TickOutcome::Sampled) {
            state.SkipWithError("the tick did not sample");
            break;
        }
    }
    // Taken before the counters below are stored: storing them allocates.
    const auto allocations = static_cast<double>(AllocationCount() - before);
    const auto releases = static_cast<double>(ReleaseCount() - releasedBefore);
    state.counters["adapters_listed"] = static_cast<double>(catalogue.Entries.size() - 1);
    state.counters["allocs_per_tick"] =
        benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["frees_per_tick"] =
        benchmark::Counter(releases, benchmark::Counter::kAvgIterations);
}
BENCHMARK(SamplingTick);

} // namespace

BENCHMARK_MAIN();
