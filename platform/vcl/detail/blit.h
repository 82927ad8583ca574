// Pixel transfer on surfaces: solid fills under a binary raster operation, ternary raster operations
// between source, pattern and destination, and stretching. These are the hot loops of the canvas.
#pragma once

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

// Mixes n pixels at p by mix (SSE2); the span fill behind FillRect, for scanline fills.
void FillSpan(uint32_t* p, int n, const Rop2Mix& mix);

// Combines n source pixels into n destination pixels by mix (SSE2). s and d must not overlap unless
// they are the same pointer.
void CombineSpan(uint32_t* d, const uint32_t* s, int n, const Rop3Mix& mix);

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
