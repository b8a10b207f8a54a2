#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

long long AllocationCount() {
    return -1;
}
long long ReleaseCount() {
    return -1;
}

#else

namespace {
std::atomic<long long> allocations{0};
std::atomic<long long> releases{0};

void CountAllocation() noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

long long AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
long long ReleaseCount() {
    return releases.load(std::memory_order_relaxed);
}

// glibc's own allocator under its exported second names. The definitions below, being the
// program's, take the place of the C library's for every library in the process (libstdc++'s
// operator new, Qt) and forward here. Nothing is looked up at run time: a dlsym wrapper would
// need memory before it has found malloc.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void __libc_free(void* p) noexcept;

void* malloc(std::size_t size) noexcept {
    CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    CountAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    CountAllocation();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    CountAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    CountAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    CountAllocation();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) {
        return ENOMEM;
    }
    *result = p;
    return 0;
}
void free(void* p) noexcept {
    if (p != nullptr) {
        releases.fetch_add(1, std::memory_order_relaxed);
    }
    __libc_free(p);
}
}

#endif
