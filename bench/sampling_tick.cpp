// One sampling tick with the real interface table, against the bare table read it is
// built on, in the same run. Also counts heap allocations per tick: a steady tick should
// make none.
#include "platform/linux/NetlinkInterfaceTable.h"
#include "traffic/AdapterCatalogue.h"
#include "traffic/TrafficSampler.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void TableRead(benchmark::State& state) {
    brennix::NetlinkInterfaceTable table;
    std::vector<brennix::InterfaceRow> rows;
    table.ReadInterfaces(rows);
    const long before = allocations.load();
    for (auto _ : state) {
        if (!table.ReadInterfaces(rows)) {
            state.SkipWithError("the interface table cannot be read");
            break;
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["interfaces"] = static_cast<double>(rows.size());
    state.counters["allocs_per_read"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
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
    const long before = allocations.load();
    for (auto _ : state) {
        const auto outcome = sampler.Tick(sampling, catalogue.Entries, now += 1000, 1000, 1920);
        if (outcome != brennix::TickOutcome::Sampled) {
            state.SkipWithError("the tick did not sample");
            break;
        }
    }
    state.counters["adapters_listed"] = static_cast<double>(catalogue.Entries.size() - 1);
    state.counters["allocs_per_tick"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SamplingTick);

} // namespace

BENCHMARK_MAIN();
