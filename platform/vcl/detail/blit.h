// Pixel transfer on surfaces: solid fills under a binary raster operation, ternary raster operations
// between source, pattern and destination, and stretching. These are the hot loops of the canvas.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vcl/detail/rop.h"
#include "vcl/detail/surface.h"
#include "vcl/types.h"

namespace vcl::detail {

// Every operation writes results with 0 in the top byte; copies (SRCCOPY) carry source pixels as
// they are, which surfaces keep at 0 there. Rectangles are half-open (right and bottom outside) and
// coordinates may lie anywhere in the int range: whatever falls outside clip or the surface is
// simply not drawn.

// Fills r, clipped to clip and to the surface, with rgb (0x00RRGGBB) mixed into the destination by the
// binary raster operation rop2 (1 = R2_BLACK ... 13 = R2_COPYPEN ... 16 = R2_WHITE). An empty or
// inverted r draws nothing. A rop2 outside 1..16 raises EInvalidOperation and draws nothing.
void FillRect(const Surface& s, const TRect& clip, const TRect& r, uint32_t rgb, int rop2);

// ---------------------------------------------------------------------------------------------
// Kernels and the fast-path table
//
// Every transfer writes d' = Const ^ (s & S) ^ (d & D) ^ (s & d & SD) over rows of pixels (a
// Rop3Mix; a fill is one without S and SD). The general kernel evaluates that for any mix. The
// fast-path table (blit_paths.cpp) lists kernels that do less work where a transfer allows it:
// the first entry whose conditions a transfer meets runs it, and the general kernel takes the rest.
// Primitives look their kernel up once per call, never per row.

// Combines n source pixels at s (null when the mix does not read the source) into n destination
// pixels at d. s and d must not overlap unless they are the same pointer.
using RowKernel = void (*)(uint32_t* d, const uint32_t* s, std::ptrdiff_t n, const Rop3Mix& mix);

// What a transfer is, for choosing its path.
enum PathFlag : uint32_t {
  pfReadsSource = 1u << 0,
  pfReadsDest = 1u << 1,
  pfCopy = 1u << 2,      // the result is the source pixel
  pfConstant = 1u << 3,  // the result is Const, whatever the pixels
  pfNothing = 1u << 4,   // the destination stays as it is
};
uint32_t PathFlags(const Rop3Mix& mix);

struct FastPath {
  const char* Name;
  uint32_t Need;    // flags a transfer must have
  uint32_t Refuse;  // flags it must not have
  RowKernel Kernel;
};
// The table in order of preference, without the general path.
const FastPath* FastPathsBegin();
const FastPath* FastPathsEnd();
// The general kernel, right for every mix.
void GeneralKernel(uint32_t* d, const uint32_t* s, std::ptrdiff_t n, const Rop3Mix& mix);
// The kernel of the first path that fits flags, else the general one.
RowKernel KernelFor(uint32_t flags);

// A block of W x H pixels: destination rows from D (DStride apart), source rows from S (SStride
// apart; null without a source). The two must not overlap.
struct Block {
  uint32_t* D = nullptr;
  std::ptrdiff_t DStride = 0;
  const uint32_t* S = nullptr;
  std::ptrdiff_t SStride = 0;
  int W = 0;
  int H = 0;
};
// Combines the block by mix through the kernel its flags choose; rows that follow each other in
// memory without a gap go as one run.
void RunBlock(const Block& b, const Rop3Mix& mix);

// Combines the w x h block at (sx, sy) of src with the pattern colour and the destination block at
// (dx, dy) by the ternary raster operation rop3 (SRCCOPY, SRCAND, PATCOPY ...). src may be null when
// the operation does not read it; a null src for one that does raises EInvalidOperation. Destination
// pixels outside clip or the surface, and those whose source pixel lies outside src, stay untouched
// (the source is not consulted for operations that do not read it). src and dest may be the same
// surface, or views sharing memory, overlapping in any direction. w or h <= 0 draws nothing.
void BitBlt(const Surface& dest, const TRect& clip, int dx, int dy, int w, int h, const Surface* src,
            int sx, int sy, uint32_t patternRgb, uint32_t rop3);

enum StretchMode { smBlackOnWhite = 1, smWhiteOnBlack = 2, smColorOnColor = 3, smHalftone = 4 };

// Maps the source block (sx, sy, sw, sh) onto the destination block (dx, dy, dw, dh), then combines
// by rop3 as BitBlt does. A negative size puts the block on the other side of its corner: x = 10
// with width -4 covers columns 6..9, like a rectangle given right to left. When the signs of the two widths
// differ the image is mirrored left to right (heights: top to bottom); the mirrored result is the
// unmirrored one reversed. A zero size draws nothing; a mode outside 1..4 raises EInvalidOperation.
//
// Along each axis, with m source and n destination pixels and destination pixel i (0-based in its
// block, before mirroring):
//   smColorOnColor  takes source pixel floor((i + 0.5) * m / n), the one under the centre of i.
//                   Enlarging by a whole factor k repeats each source pixel exactly k times;
//                   shrinking 2:1 keeps the odd source pixels 1, 3, 5 ...
//   smBlackOnWhite  when enlarging, as smColorOnColor; when shrinking, ANDs every source pixel j whose
//   smWhiteOnBlack  centre falls in i, i.e. floor((j + 0.5) * n / m) == i (smWhiteOnBlack ORs them).
//                   These groups hold the pixel smColorOnColor takes and cover every source pixel, so a
//                   1-pixel black line survives smBlackOnWhite shrinking at any ratio.
//   smHalftone      averages the source area i covers, [i * m / n, (i + 1) * m / n), each source pixel
//                   weighted by the exact length it shares with i (both axes, per channel), and rounds
//                   to nearest with halves up: a 2x2 block of black and white gives 0x80.
// A destination pixel is drawn only when every source pixel it reads lies inside src.
void StretchBlt(const Surface& dest, const TRect& clip, int dx, int dy, int dw, int dh,
                const Surface& src, int sx, int sy, int sw, int sh, uint32_t patternRgb, uint32_t rop3,
                StretchMode mode);

}  // namespace vcl::detail
