// Pixel transfer on surfaces: solid fills under a binary raster operation, ternary raster operations
// between source, pattern and destination, and stretching. These are the hot loops of the canvas.
#pragma once

#include <cstdint>

#include "vcl/detail/surface.h"
#include "vcl/types.h"

namespace vcl::detail {

// Fills r, clipped to clip and to the surface, with rgb (0x00RRGGBB) mixed into the destination by the
// binary raster operation rop2 (1 = R2_BLACK ... 13 = R2_COPYPEN ... 16 = R2_WHITE).
void FillRect(const Surface& s, const TRect& clip, const TRect& r, uint32_t rgb, int rop2);

// Combines the w x h block at (sx, sy) of src with the pattern colour and the destination block at
// (dx, dy) by the ternary raster operation rop3 (SRCCOPY, SRCAND, PATCOPY ...). src may be null when
// the operation does not read it. Destination pixels outside clip or the surface, and those whose
// source pixel lies outside src, stay untouched. src and dest may be the same surface, overlapping.
void BitBlt(const Surface& dest, const TRect& clip, int dx, int dy, int w, int h, const Surface* src,
            int sx, int sy, uint32_t patternRgb, uint32_t rop3);

enum StretchMode { smBlackOnWhite = 1, smWhiteOnBlack = 2, smColorOnColor = 3, smHalftone = 4 };

// Maps the source block (sx, sy, sw, sh) onto the destination block (dx, dy, dw, dh), then combines
// by rop3 as BitBlt does. A negative width or height on one side only mirrors the image on that axis.
void StretchBlt(const Surface& dest, const TRect& clip, int dx, int dy, int dw, int dh,
                const Surface& src, int sx, int sy, int sw, int sh, uint32_t patternRgb, uint32_t rop3,
                StretchMode mode);

}  // namespace vcl::detail
