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

using namespace brennix;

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

// A sampler over `table` whose first tick has taken the baselines and sized the buffers.
struct PrimedSampler {
    explicit PrimedSampler(brennix::IInterfaceTable& table) : sampler(table) {
        brennix::GetAdapters(catalogue, table, 1920);
        sampling.LastTick = now;
        Tick();
    }
    brennix::TickOutcome Tick() {
        return sampler.Tick(sampling, catalogue.Entries, now += 1000, 1000, 1920);
    }

    brennix::TAdapterCatalogue catalogue;
    TSamplingState sampling;
    brennix::TTrafficSampler sampler;
    std::uint64_t now = 1000000;
};

// Counts the heap allocations and releases from its making to Report, which stores them as
// averages per iteration named allocs_UNIT and frees_UNIT.
class AllocationWindow {
public:
    void Report(benchmark::State& state, const std::string& unit) const {
        // Taken before the counters are stored: storing them allocates.
        const auto allocations = static_cast<double>(AllocationCount() - allocations_);
        const auto releases = static_cast<double>(ReleaseCount() - releases_);
        state.counters["allocs_" + unit] =
            benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
        state.counters["frees_" + unit] =
            benchmark::Counter(releases, benchmark::Counter::kAvgIterations);
    }

private:
    long long allocations_ = AllocationCount();
    long long releases_ = ReleaseCount();
};

void TableRead(benchmark::State& state) {
    brennix::NetlinkInterfaceTable table;
    std::vector<brennix::InterfaceRow> rows;
    table.ReadInterfaces(rows);
    const AllocationWindow allocations;
    for (auto _ : state) {
        if (!table.ReadInterfaces(rows)) {
            state.SkipWithError("the interface table cannot be read");
            break;
        }
        benchmark::DoNotOptimize(rows.data());
    }
    allocations.Report(state, "per_read");
    state.counters["interfaces"] = static_cast<double>(rows.size());
}
BENCHMARK(TableRead);

void SamplingTick(benchmark::State& state) {
    brennix::NetlinkInterfaceTable table;
    PrimedSampler primed(table);
    const auto& catalogue = primed.catalogue;
    const AllocationWindow allocations;
    for (auto _ : state) {
        if (primed.Tick() != brennix::TickOutcome::Sampled) {
            state.SkipWithError("the tick did not sample");
            break;
        }
    }
    allocations.Report(state, "per_tick");
    state.counters["adapters_listed"] = static_cast<double>(catalogue.Entries.size() - 1);
    state.counters["unique_descriptions"] = DescriptionsUnique(catalogue);
    // What each listed adapter keeps: one sample a screen pixel, whatever the running time.
    state.counters["history_bytes_per_adapter"] =
        static_cast<double>(catalogue.Entries.front()->SArr.size() * sizeof(TIfSpeed));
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
    PrimedSampler primed(table);
    for (auto _ : state) {
        primed.Tick();
    }
    state.counters["adapters_listed"] = static_cast<double>(primed.catalogue.Entries.size() - 1);
    state.counters["time_per_interface"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(SamplerWork)->Arg(4)->Arg(100)->Arg(500);

} // namespace

BENCHMARK_MAIN();
