// The pixel storage pool: a short list of free buffers, best fit first, oldest dropped first.
#include "vcl/detail/raster_pool.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace vcl::detail {

namespace {

// Trim drops blocks while the list is longer than this, so after any Reset or limit change at most
// 32 free blocks stay.
constexpr size_t kMaxFreeBuffers = 32;

// One returned allocation; Capacity counts pixels, so its bytes are Capacity * sizeof(uint32_t),
// the unit FreeBytes and Limit use.
struct FreeBlock {
  uint32_t* Data;
  size_t Capacity;
};

struct Pool {
  std::mutex Lock;
  std::vector<FreeBlock> Free;  // oldest first
  size_t FreeBytes = 0;
  // 64 << 20 = 67108864 bytes.
  size_t Limit = size_t(64) << 20;
  uint64_t Reused = 0;
  uint64_t Allocated = 0;

  // Drops the oldest blocks until the pool fits its limits; the caller frees what comes back.
  std::vector<FreeBlock> Trim() {
    std::vector<FreeBlock> out;
    // Blocks leave from the front, the oldest end; with Limit 0 every block goes, including one
    // just returned by Reset.
    while (!Free.empty() && (FreeBytes > Limit || Free.size() > kMaxFreeBuffers)) {
      out.push_back(Free.front());
      FreeBytes -= Free.front().Capacity * sizeof(uint32_t);
      Free.erase(Free.begin());
    }
    return out;
  }
};

Pool& ThePool() {
  static Pool* p = new Pool;  // outlives static bitmaps
  return *p;
}

// Called after the lock scope ends, so the mutex is held for list edits only and never while
// memory is deleted.
void Release(const std::vector<FreeBlock>& blocks) {
  for (const FreeBlock& b : blocks) delete[] b.Data;
}

}  // namespace

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  if (this != &other) {
    // Hands the current block back to the pool first, so assigning over a buffer does not lose it.
    Reset();
    FData = other.FData;
    FCapacity = other.FCapacity;
    other.FData = nullptr;
    other.FCapacity = 0;
  }
  return *this;
}

void PixelBuffer::Reset() {
  // A default or moved-from buffer owns nothing to return.
  if (!FData) return;
  Pool& p = ThePool();
  std::vector<FreeBlock> drop;
  {
    std::lock_guard<std::mutex> guard(p.Lock);
    p.Free.push_back({FData, FCapacity});
    p.FreeBytes += FCapacity * sizeof(uint32_t);
    drop = p.Trim();
  }
  Release(drop);
  FData = nullptr;
  FCapacity = 0;
}

PixelBuffer AcquirePixels(size_t pixels) {
  PixelBuffer b;
  if (pixels == 0) return b;
  Pool& p = ThePool();
  {
    std::lock_guard<std::mutex> guard(p.Lock);
    // Free.size() marks that no block fits yet.
    size_t best = p.Free.size();
    for (size_t i = 0; i < p.Free.size(); ++i) {
      const size_t cap = p.Free[i].Capacity;
      // Example: 100 pixels accepts capacities 100 to 201 (201 / 2 = 100) and takes the smallest;
      // on equal capacity the strict < keeps the earlier, older block.
      if (cap >= pixels && cap / 2 <= pixels && (best == p.Free.size() || cap < p.Free[best].Capacity)) best = i;
    }
    if (best < p.Free.size()) {
      b.FData = p.Free[best].Data;
      b.FCapacity = p.Free[best].Capacity;
      p.FreeBytes -= b.FCapacity * sizeof(uint32_t);
      p.Free.erase(p.Free.begin() + static_cast<std::ptrdiff_t>(best));
      ++p.Reused;
      return b;
    }
    // Only the count is taken under the lock; the allocation below runs unlocked, and the new
    // buffer's capacity is exactly the request.
    ++p.Allocated;
  }
  b.FData = new uint32_t[pixels];
  b.FCapacity = pixels;
  return b;
}

PixelPoolStats PixelPoolState() {
  Pool& p = ThePool();
  std::lock_guard<std::mutex> guard(p.Lock);
  // One lock gives a consistent snapshot of all five values.
  return {p.Free.size(), p.FreeBytes, p.Limit, p.Reused, p.Allocated};
}

void SetPixelPoolLimit(size_t bytes) {
  Pool& p = ThePool();
  std::vector<FreeBlock> drop;
  {
    std::lock_guard<std::mutex> guard(p.Lock);
    p.Limit = bytes;
    drop = p.Trim();
  }
  Release(drop);
}

}  // namespace vcl::detail
