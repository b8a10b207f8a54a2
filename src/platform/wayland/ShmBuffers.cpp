/*
 * Keeps a small pool of shared-memory pictures for one surface. Free hands out an idle buffer of
 * the wanted size or makes one; the user of the buffer sets busy when the compositor gets it, and
 * the compositor's release event clears the mark through the listener. Free neither reuses nor
 * destroys a busy buffer.
 */
#include "platform/wayland/ShmBuffers.h"

#include <wayland-client.h>

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>

namespace brennix::wayland {

namespace {

void Released(void* data, wl_buffer* /*buffer*/) {
    static_cast<TShmBuffers::Buffer*>(data)->busy = false;
}

const wl_buffer_listener kBufferListener{.release = Released};

// At most this many pictures in flight; beyond it the oldest size is dropped.
constexpr std::size_t kMostBuffers = 3;

} // namespace

TShmBuffers::~TShmBuffers() {
    for (Buffer* buffer : buffers_) {
        Drop(*buffer);
    }
}

void TShmBuffers::Drop(Buffer& buffer) {
    wl_buffer_destroy(buffer.buffer);
    munmap(buffer.pixels, buffer.bytes);
    delete &buffer;
}

void TShmBuffers::ReleaseAll() {
    for (Buffer* buffer : buffers_) {
        buffer->busy = false;
    }
}

TShmBuffers::Buffer* TShmBuffers::Free(int width, int height) {
    // Buffers of another size are of no more use once the compositor gives them back.
    std::erase_if(buffers_, [&](Buffer* buffer) {
        // A busy buffer of an old size stays for a later call to remove and counts towards the
        // limit until then.
        if (buffer->busy || (buffer->width == width && buffer->height == height)) {
            return false;
        }
        Drop(*buffer);
        return true;
    });
    for (Buffer* buffer : buffers_) {
        if (!buffer->busy) {
            return buffer;
        }
    }
    if (buffers_.size() >= kMostBuffers) {
        return nullptr; // the compositor holds all of them: this picture is skipped
    }
    const int stride = width * 4;
    // A picture of 300 by 200 has a stride of 1200 and takes 240000 bytes.
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const int fd = memfd_create("brennix-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        return nullptr;
    }
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        close(fd);
        return nullptr;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(bytes));
    wl_buffer* handle =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    // The buffer keeps the pool's memory alive and the mapping outlasts the descriptor, so pool
    // and descriptor can both go.
    close(fd);
    // Made on the heap because the listener keeps its address, which must not move when the vector
    // grows.
    auto* buffer =
        new Buffer{handle, static_cast<std::uint32_t*>(memory), width, height, bytes, false};
    wl_buffer_add_listener(handle, &kBufferListener, buffer);
    buffers_.push_back(buffer);
    return buffer;
}

} // namespace brennix::wayland
