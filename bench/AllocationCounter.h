#pragma once

// Counts heap allocations of the whole benchmark program, so a benchmark can report how many
// its loop makes. A steady tick or frame should make none. Every path to the C heap counts:
// operator new, and malloc, calloc, realloc and the aligned forms called directly (Qt's
// strings and containers do). The counts are -1 where a sanitizer owns the heap and the
// functions cannot be replaced.
long long AllocationCount();
long long ReleaseCount();
