/*
 * Allocates pixel buffers for window surfaces: blocks under 2 MiB come from malloc, larger ones
 * from huge-page-aligned blocks, and running totals count their bytes and buffers. Each Surface's
 * pixel vector gets its memory through SurfaceAllocator, which calls these functions. MakePixels,
 * DropPixels, Resize and Reshape change the surface's pixels or size, and each bumps generation
 * when it changes anything.
 */
#include "platform/surface.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace user32 {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
size_t g_bytes = 0;
size_t g_buffers = 0;
}  // namespace

void* AllocateSurfaceBytes(size_t bytes) {
    void* p = nullptr;
    if (bytes < kHugePage) {
        // malloc(0) may return null, so at least one byte is requested and null always means
        // failure.
        p = std::malloc(bytes ? bytes : 1);
        if (!p) throw std::bad_alloc();
    } else {
        // aligned_alloc needs a size that is a multiple of the alignment: 3 MiB becomes 4 MiB.
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, rounded);
        if (!p) throw std::bad_alloc();
        madvise(p, rounded, MADV_HUGEPAGE);  // only a request: without huge pages nothing changes
    }
    // The requested bytes are counted, not the rounded size, matching the n that deallocate passes
    // to FreeSurfaceBytes.
    g_bytes += bytes;
    ++g_buffers;
    return p;
}

void FreeSurfaceBytes(void* p, size_t bytes) noexcept {
    if (!p) return;
    g_bytes -= bytes;
    --g_buffers;
    std::free(p);
}

size_t SurfaceBytesInUse() { return g_bytes; }
size_t SurfaceBuffersInUse() { return g_buffers; }

void Surface::MakePixels() {
    if (HasPixels() || width <= 0 || height <= 0) return;
    Touch();
    pixels.assign(static_cast<size_t>(width) * height, 0);
}

void Surface::DropPixels() {
    if (!HasPixels()) return;
    Touch();
    // Swapping with an empty vector frees the capacity, which clear() would keep.
    decltype(pixels)().swap(pixels);
}

void Surface::Resize(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width && h == height) return;
    Touch();
    // Without old pixels, or at an empty size, only the size changes and no buffer is allocated.
    if (!HasPixels() || w == 0 || h == 0) {
        DropPixels();
        width = w;
        height = h;
        return;
    }
    // For example, going from 100×50 to 80×60 copies 50 rows of 80 pixels; the rest is zero.
    std::vector<uint32_t, SurfaceAllocator<uint32_t>> next(static_cast<size_t>(w) * h, 0);
    const int cw = std::min(w, width);
    const int ch = std::min(h, height);
    for (int y = 0; y < ch; ++y)
        std::copy_n(pixels.data() + static_cast<size_t>(y) * width, cw, next.data() + static_cast<size_t>(y) * w);
    pixels.swap(next);
    width = w;
    height = h;
}

void Surface::Reshape(int logicalW, int logicalH, int newScale) {
    newScale = std::max(newScale, 1);
    if (newScale != scale) {
        DropPixels();
        Touch();
        scale = newScale;
        width = height = 0;
    }
    // A window too large for its device pixels to count in an int keeps the most that do.
    auto device = [&](int logical) {
        // The cap is a multiple of the scale: at scale 2 it is 2147483646, so LogicalWidth divides
        // evenly.
        return static_cast<int>(std::min<int64_t>(int64_t{std::max(logical, 0)} * scale, INT32_MAX / scale * scale));
    };
    Resize(device(logicalW), device(logicalH));
}

}  // namespace user32
