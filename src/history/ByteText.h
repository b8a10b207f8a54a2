#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brennix::history {

// Decimal units, as providers count a data allowance: 1 kB = 1000 B, 1 GB = 10^9 B.
struct ByteUnit {
    std::uint64_t size;
    std::string_view name;
};

// The largest of B, kB, MB, GB, TB, PB not larger than `bytes` (B for 0).
ByteUnit UnitFor(std::uint64_t bytes);

// `bytes` in `unit`, cut (never rounded up) to one decimal below 10 units and to whole units
// from 10 on: a figure never claims more than was counted, so "100 / 100 GB" appears only
// once the hundredth gigabyte is full. Bytes are always whole. No unit name.
std::string AmountIn(std::uint64_t bytes, ByteUnit unit, std::string_view decimalPoint);

// AmountIn with the unit UnitFor chooses, and the unit's name: "4.9 GB", "512 B".
std::string ByteText(std::uint64_t bytes, std::string_view decimalPoint);

} // namespace brennix::history
