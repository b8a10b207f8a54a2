// One sampling tick with the real interface table, against the bare table read it is
// built on, in the same run. Also counts heap allocations per tick: a steady tick should
// make none. scripts/measure-scale.sh runs it in a namespace with hundreds of interfaces.
// The sampler's own work over a table in memory, at several interface counts, shows how it
// grows with them.
#include "platform/linux/NetlinkInterfaceTable.h"
#include "traffic/AdapterCatalogue.h"
#include "traffic/TrafficSampler.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// 1 when no catalogue text equals or lies inside another: the sampler matches rows to
// entries by it.
double DescriptionsUnique(const brennix::TAdapterCatalogue& catalogue) {
    const auto& texts = catalogue.Texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = 0; j < texts.size(); ++j) {
            if (i != j && texts[j].find(texts[i]) != std::string::npos) {
                return 0;
            }
        }
    }
    return 1;
}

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
    state.counters["unique_descriptions"] = DescriptionsUnique(catalogue);
    // What each listed adapter keeps: one sample a screen pixel, whatever the running time.
    state.counters["history_bytes_per_adapter"] =
        static_cast<double>(catalogue.Entries.front()->SArr.size() * sizeof(TIfSpeed));
    state.counters["allocs_per_tick"] =
        benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["frees_per_tick"] =
        benchmark::Counter(releases, benchmark::Counter::kAvgIterations);
}
BENCHMARK(SamplingTick);

// The sampler alone: its table hands out rows already in memory, the same rows each tick
// with growing counters, so what is timed is the matching and the arithmetic.
class MemoryTable final : public brennix::IInterfaceTable {
public:
    explicit MemoryTable(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            auto& row = rows_.emplace_back();
            row.index = static_cast<std::uint32_t>(i + 2);
            row.name = "veth" + std::to_string(i);
            row.description = row.name + " (virtual ethernet)";
            row.connected = true;
            row.hardwareAddress = {
                0x02, 0, 0, 0, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)};
            addresses_.push_back({row.index, 0x0100000aU + (static_cast<std::uint32_t>(i) << 24)});
        }
    }
    bool ReadInterfaces(std::vector<brennix::InterfaceRow>& rows) override {
        for (auto& row : rows_) {
            row.received += 1500;
            row.sent += 100;
        }
        rows.resize(rows_.size());
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            rows[i].received = rows_[i].received;
            rows[i].sent = rows_[i].sent;
            if (rows[i].description != rows_[i].description) {
                rows[i] = rows_[i];
            }
        }
        return true;
    }
    bool ReadAddresses(std::vector<brennix::AddressRow>& rows) override {
        rows = addresses_;
        return true;
    }

private:
    std::vector<brennix::InterfaceRow> rows_;
    std::vector<brennix::AddressRow> addresses_;
};

void SamplerWork(benchmark::State& state) {
    MemoryTable table(static_cast<std::size_t>(state.range(0)));
    brennix::TAdapterCatalogue catalogue;
    brennix::GetAdapters(catalogue, table, 1920);
    TSamplingState sampling;
    brennix::TTrafficSampler sampler(table);
    std::uint64_t now = 1000000;
    sampling.LastTick = now;
    sampler.Tick(sampling, catalogue.Entries, now += 1000, 1000, 1920);
    for (auto _ : state) {
        sampler.Tick(sampling, catalogue.Entries, now += 1000, 1000, 1920);
    }
    state.counters["adapters_listed"] = static_cast<double>(catalogue.Entries.size() - 1);
    state.counters["time_per_interface"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(SamplerWork)->Arg(4)->Arg(100)->Arg(500);

} // namespace

BENCHMARK_MAIN();
