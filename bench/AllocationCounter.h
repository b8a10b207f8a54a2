#pragma once

// Counts heap allocations of the whole benchmark program, so a benchmark can report how many
// its loop makes. A steady tick or frame should make none.
long long AllocationCount();
