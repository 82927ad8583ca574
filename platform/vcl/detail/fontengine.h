// The font engine behind the canvas: FreeType faces found through a fixed alias table and fontconfig,
// measured and drawn through a glyph cache.
//
// Faces. A name is looked up without case in the alias table first:
//   Tahoma, MS Sans Serif, Segoe UI, Arial, Microsoft Sans Serif, Verdana  -> Liberation Sans
//   Courier New, Courier, Consolas, Lucida Console                         -> Liberation Mono
//   Times New Roman, Times                                                 -> Liberation Serif
// A name ends at its first NUL, as in LOGFONT; an empty name means Tahoma. Weight >= 600 picks the
// bold file, Italic the italic one. Any other name goes to fontconfig and is taken only when fontconfig
// returns a scalable face of exactly that family (its own substitutes differ between machines). What is
// not found falls back to DejaVu Sans, then Liberation Sans. Bold and italic are synthesized (outline
// widened by about 1/24 em, slanted by 12 degrees) only when the chosen family has no such face.
//
// Size. The engine works in whole pixels per em ("ppem"); the face's Windows metrics (OS/2
// usWinAscent, usWinDescent) give the cell:
//   Ascent  = ceil(usWinAscent  * ppem / unitsPerEm)
//   Descent = ceil(usWinDescent * ppem / unitsPerEm)     (rounded up, so Tahoma 8 pt gives 10 + 3 = 13)
//   Height < 0: ppem = -Height; the cell is Ascent + Descent.
//   Height > 0: ppem is the largest whose cell does not exceed Height; the cell is then exactly Height,
//               the pixels left over going to Ascent (they are internal leading).
//   Height = 0: the default -11 (8 pt at 96 pixels per inch).
//   |Height| is clamped to 2000 pixels, |Width| likewise; a negative Width counts as its magnitude.
//   Width > 0: the face is scaled horizontally so that the unhinted advance of 'x' is Width pixels;
//              AveCharWidth then measures the hinted advance, within a pixel of Width.
// InternalLeading = Height - ppem; ExternalLeading = the hhea line gap less what the Windows cell already
// adds over the hhea ascender and descender, never negative; AveCharWidth = the advance of 'x' (else
// xAvgCharWidth); MaxCharWidth = the largest advance of the face, rounded up.
//
// Text. UTF-8; each maximal ill-formed subsequence counts as one U+FFFD (drawn as '?' when no face has
// it). A character missing from the face is taken from DejaVu Sans at the same size, else drawn as the
// face's missing-glyph box. A character's advance is its design advance at the size rounded to whole
// pixels, the same for every quality (a synthesized bold adds its widening); kerning is off. So
// TextWidth is the sum of the single-character widths and equals the pen movement of DrawText.
//
// Rendering. Every quality but the antialiased ones draws monochrome glyphs in the text colour only,
// hinted by FreeType's autohinter (the Liberation faces' own instructions give uneven stems in
// monochrome). Quality 4 (ANTIALIASED), 5 and 6 (CLEARTYPE) draw grey levels with light hinting,
// blending each channel as round((text * a + dest * (255 - a)) / 255).
//
// Escapement rotates the whole line counterclockwise on screen about the reference point: glyph outlines
// are rotated, and each glyph origin is the rotated pen position rounded to the nearest pixel. 900 reads
// bottom to top with the cell lying right of the reference point and above it. Underline and strike-out
// are bars over the whole advance width: underline from the post table (centred on its position, kept
// within the descent), strike-out from OS/2 yStrikeoutPosition/yStrikeoutSize, each at least 1 pixel.
//
// Glyph bitmaps are cached per (face, size, rendering mode, synthesis, rotation, character) in a
// least-recently-used cache of bounded size (8 MiB by default). FreeType and fontconfig are released at
// process exit. Everything runs on the UI thread; nothing here is thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vcl/detail/surface.h"
#include "vcl/types.h"

namespace vcl::detail {

// What a canvas asks for; the fields follow LOGFONT.
struct FontRequest {
  std::string Name = "Tahoma";  // resolved through the alias table first, then fontconfig
  int Height = -11;             // < 0: em height in pixels; > 0: cell height; 0: the default height
  int Width = 0;                // average character width; 0 keeps the face's aspect
  int Weight = 400;             // 400 normal, 700 bold
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int Escapement = 0;           // tenths of a degree, counterclockwise on screen
  int Orientation = 0;          // tenths of a degree; the engine draws with Escapement
  uint8_t Quality = 0;          // LOGFONT quality: 3 NONANTIALIASED, 4 ANTIALIASED, 5/6 CLEARTYPE; others default
  friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

struct FontMetrics {
  int Ascent = 0;
  int Descent = 0;
  int Height = 0;  // Ascent + Descent
  int InternalLeading = 0;
  int ExternalLeading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
};

// A resolved face at one size and rendering mode. Fonts are cached for the life of the process, so a
// reference stays valid (but not into the destructors of static objects).
class Font;

// Raises vcl::Exception only when the machine has no usable font file at all.
const Font& GetFont(const FontRequest& request);
const FontMetrics& Metrics(const Font& font);
// Sum of the advances of the UTF-8 text, ignoring escapement; saturates at INT_MAX.
int TextWidth(const Font& font, std::string_view utf8);
// Draws UTF-8 text with its reference point at (x, y) in surface coordinates: the top-left corner of
// the text cell, about which escapement rotates the line. Pixels outside clip stay untouched. When
// opaqueRgb is given, the text cell (rotated with the text) is first filled with it: unrotated, that is
// the rectangle (x, y, x + TextWidth, y + Height). Colours are 0x00RRGGBB. Returns the advance width.
int DrawText(const Surface& surface, const TRect& clip, int x, int y, std::string_view utf8,
             const Font& font, uint32_t rgb, const uint32_t* opaqueRgb = nullptr);

// What a font resolved to, for diagnostics and tests.
struct FontFaceInfo {
  std::string Family;  // the face's family name, e.g. "Liberation Sans"
  std::string Style;   // the face's style name, e.g. "Bold Italic"
  std::string File;
  bool SyntheticBold = false;
  bool SyntheticItalic = false;
  int PixelsPerEm = 0;
};
FontFaceInfo FaceInfo(const Font& font);

// The glyph cache: its byte count covers bitmaps and bookkeeping. Lowering the limit evicts at once;
// one glyph larger than the limit is still kept while it is the most recent.
struct GlyphCacheStats {
  std::size_t Bytes = 0;
  std::size_t Entries = 0;
  std::size_t Limit = 0;
  uint64_t Hits = 0;
  uint64_t Misses = 0;
};
GlyphCacheStats GetGlyphCacheStats();
void SetGlyphCacheLimit(std::size_t bytes);
void ClearGlyphCache();

}  // namespace vcl::detail
