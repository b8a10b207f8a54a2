#pragma once

#include <cstdint>
#include <vector>

struct wl_buffer;
struct wl_shm;

namespace brennix::wayland {

// Shared-memory buffers of 32-bit premultiplied ARGB pixels for one surface. A buffer handed
// to the compositor stays untouched until the compositor releases it; a new picture goes
// into another one.
class TShmBuffers {
public:
    explicit TShmBuffers(wl_shm* shm) : shm_(shm) {}
    ~TShmBuffers();
    TShmBuffers(const TShmBuffers&) = delete;
    TShmBuffers& operator=(const TShmBuffers&) = delete;

    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        std::size_t bytes = 0;
        bool busy = false;
    };

    // A buffer of this size that the compositor does not hold, made when none is free; null
    // when shared memory cannot be had.
    Buffer* Free(int width, int height);
    // The compositor holds none of them any more (their surface is gone).
    void ReleaseAll();

private:
    void Drop(Buffer& buffer);

    wl_shm* shm_;
    std::vector<Buffer*> buffers_;
};

} // namespace brennix::wayland
