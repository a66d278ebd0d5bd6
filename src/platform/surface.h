// The pixel surface of one window: what the window looks like, non-client
// area included. Window device contexts draw into it; the backend shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace user32 {

// Window surfaces are megabytes large and drawn down their columns as well as
// along their rows (frame lines run the whole height). A row is wider than a
// page, so on ordinary pages every row of a column costs an address
// translation; large surfaces therefore ask for huge pages where the system
// offers them on request.
void* AllocateSurfaceBytes(size_t bytes);
void FreeSurfaceBytes(void* p, size_t bytes) noexcept;
// Bytes of window pixels held now, and how many pixel buffers hold them.
size_t SurfaceBytesInUse();
size_t SurfaceBuffersInUse();

template <typename T>
struct SurfaceAllocator {
    using value_type = T;
    SurfaceAllocator() = default;
    template <typename U>
    SurfaceAllocator(const SurfaceAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateSurfaceBytes(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { FreeSurfaceBytes(p, n * sizeof(T)); }
    bool operator==(const SurfaceAllocator&) const { return true; }
};

// 32 bits per pixel, 0x00RRGGBB in a uint32_t (the layout cairo calls RGB24),
// rows top-down, stride = width. A surface has a size from the start but no
// pixels until something draws on it: most windows are covered by widgets
// that draw themselves and would never show theirs.
//
// The pixels are device pixels: a window of w × h logical pixels on a screen
// of integer scale s holds (w·s) × (h·s) of them. Everything above the
// drawing layer counts in logical pixels.
struct Surface {
    int width = 0;                                             // device pixels
    int height = 0;                                            // device pixels
    int scale = 1;                                             // device pixels per logical pixel, each way
    std::vector<uint32_t, SurfaceAllocator<uint32_t>> pixels;  // empty, or width × height
    // Counts the times anything may have drawn on the surface (or resized,
    // made or dropped its pixels): a drawing that finds the count where it
    // left it finds its own pixels.
    uint64_t generation = 0;
    void Touch() { ++generation; }

    bool HasPixels() const { return !pixels.empty(); }
    // Gives a surface without pixels its pixels, all zero.
    void MakePixels();
    // Frees the pixels; the size stays.
    void DropPixels();
    // Keeps the overlapping top-left part of the old image, if it has one.
    void Resize(int w, int h);
    // A window of logicalW × logicalH at the scale: the same scale keeps the
    // overlapping part as Resize does, another one drops the pixels.
    void Reshape(int logicalW, int logicalH, int newScale);
    int LogicalWidth() const { return width / scale; }
    int LogicalHeight() const { return height / scale; }
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

}  // namespace user32
