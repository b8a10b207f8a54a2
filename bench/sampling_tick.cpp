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
    for (auto _ : state) {
        if (!table.ReadInterfaces(rows)) {
            state.SkipWithError("the interface table cannot be read");
            break;
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["interfaces"] = static_cast<double>(rows.size());
    state.counters["allocs_per_read"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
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
    for (auto _ : state) {
        const auto outcome = sampler.Tick(sampling, catalogue.Entries, now += 1000, 1000, 1920);
        if (outcome != brennix::TickOutcome::Sampled) {
            state.SkipWithError("the tick did not sample");
            break;
        }
    }
    state.counters["adapters_listed"] = static_cast<double>(catalogue.Entries.size() - 1);
    state.counters["allocs_per_tick"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SamplingTick);

} // namespace

BENCHMARK_MAIN();
