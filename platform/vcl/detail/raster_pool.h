// Pixel storage recycled between bitmaps and scratch surfaces, so that a component which builds an
// off-screen bitmap on every paint draws on memory that is already mapped instead of paying for
// fresh pages each time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vcl::detail {

// A block of pixels taken from the pool; it goes back when the buffer is destroyed or reset. The
// contents of a new buffer are unspecified.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(PixelBuffer&& other) noexcept : FData(other.FData), FCapacity(other.FCapacity) {
    other.FData = nullptr;
    other.FCapacity = 0;
  }
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;
  ~PixelBuffer() { Reset(); }

  uint32_t* Data() const { return FData; }
  size_t Capacity() const { return FCapacity; }  // in pixels
  void Reset();

 private:
  friend PixelBuffer AcquirePixels(size_t pixels);
  uint32_t* FData = nullptr;
  size_t FCapacity = 0;
};

// A buffer of at least `pixels` pixels. The pool hands back the smallest free buffer that fits and
// wastes no more than half of it; otherwise memory is allocated. Raises std::bad_alloc when memory
// runs out.
PixelBuffer AcquirePixels(size_t pixels);

// The pool keeps returned buffers up to a byte limit (64 MiB by default) and 32 buffers, dropping
// the oldest first.
struct PixelPoolStats {
  size_t FreeBuffers = 0;
  size_t FreeBytes = 0;
  size_t Limit = 0;
  uint64_t Reused = 0;
  uint64_t Allocated = 0;
};
PixelPoolStats PixelPoolState();
// 0 turns recycling off; the free buffers above the limit are released at once.
void SetPixelPoolLimit(size_t bytes);

}  // namespace vcl::detail
