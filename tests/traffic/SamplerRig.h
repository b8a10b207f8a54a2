/*
 * Drives the traffic sampler in tests by hand, with a fake interface table in place of real
 * counters and a plain number as the clock. AddInterface and Count set what the table reports,
 * List builds the catalogue from it, and Tick moves the clock and takes one reading into the
 * entries' histories. List has to run after interfaces are added, because Tick hands the sampler
 * just the entries the catalogue holds at that moment.
 */
#pragma once

#include "platform/fake/FakeInterfaceTable.h"
#include "traffic/AdapterCatalogue.h"
#include "traffic/TrafficSampler.h"

#include "support/ByteOrder.h"
#include <string>

namespace brennix {

// A catalogue over a fake interface table, sampled on a hand-driven clock.
struct SamplerRig {
    brennix::FakeInterfaceTable table;
    brennix::TAdapterCatalogue catalogue;
    TSamplingState state;
    brennix::TTrafficSampler sampler{table};
    std::uint64_t now = 5000000;
    std::uint32_t interval = 1000;
    int width = 1920;

    // Starting LastTick at the rig's own clock makes the first Tick span its own elapsed time and
    // not the whole clock value.
    SamplerRig() { state.LastTick = now; }

    brennix::InterfaceRow& AddInterface(std::uint32_t index, const std::string& name,
                                        std::uint64_t received = 0, std::uint64_t sent = 0) {
        auto& row = table.Row(index);
        row.name = name;
        row.description = name + " (ethernet)";
        row.connected = true;
        row.hardwareAddress = {0x02, 0, 0, 0, 0, static_cast<std::uint8_t>(index)};
        row.received = received;
        row.sent = sent;
        table.addresses.push_back({index, htonl(0x0a000000U + index)});
        return row;
    }

    void List() { brennix::GetAdapters(catalogue, table, width); }

    brennix::TickOutcome Tick(std::uint64_t elapsedMs) {
        now += elapsedMs;
        return sampler.Tick(state, catalogue.Entries, now, interval, width);
    }
    brennix::TickOutcome Tick() { return Tick(interval); }

    TIfObj& Entry(std::size_t position) { return *catalogue.Entries.at(position); }
    TIfSpeed Newest(std::size_t position) {
        return Entry(position).SArr.at(static_cast<std::size_t>(state.SpeedCounter));
    }
    void Count(std::uint32_t index, std::uint64_t receivedMore, std::uint64_t sentMore = 0) {
        table.Row(index).received += receivedMore;
        table.Row(index).sent += sentMore;
    }
};

} // namespace brennix
