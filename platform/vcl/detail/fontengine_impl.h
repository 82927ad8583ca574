// Internals of the font engine shared by its sources: opened faces, sized strikes, glyph sets, the
// resolved Font and the glyph lookup.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "vcl/detail/fontengine.h"

namespace vcl::detail {

namespace fontengine {

enum class RenderMode : uint8_t { Mono, Gray };

// One opened font file with the font-unit metrics the engine needs.
struct FaceFile {
  std::string Path;
  FT_Face Face = nullptr;
  bool Bold = false;
  bool Italic = false;
  int UnitsPerEm = 2048;
  int WinAscent = 0;
  int WinDescent = 0;
  int HheaAscent = 0;
  int HheaDescent = 0;  // positive below the baseline
  int LineGap = 0;
  int XAvgCharWidth = 0;
  int StrikeoutPosition = 0;
  int StrikeoutSize = 0;
  int UnderlinePosition = 0;
  int UnderlineThickness = 0;
  FT_Size ActiveSize = nullptr;
};

// A face at one size: FreeType keeps sizes apart, so fonts of different sizes share one FaceFile.
struct Strike {
  FaceFile* File = nullptr;
  FT_Size Size = nullptr;
  long XSize = 0;  // 26.6 pixels
  long YSize = 0;
};

struct StyledStrike {
  Strike* S = nullptr;
  bool SynthBold = false;
  bool SynthItalic = false;
};

// Everything that decides a glyph's pixels apart from rotation and character; the unit of the cache.
struct GlyphSet {
  uint32_t Id = 0;
  StyledStrike Primary;
  StyledStrike Fallback;  // S is null when the primary face is the fallback face itself
  RenderMode Mode = RenderMode::Mono;
  int InkRadius = 0;                    // no glyph's ink lies farther than this from its origin, in pixels
  std::array<int, 128> AsciiAdvance{};  // -1 until measured
};

// A glyph as drawn: coverage 0..255, one byte per pixel, placed relative to the pen origin on the
// baseline (Left to the right, Top rows above).
struct Glyph {
  int Advance = 0;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Rendered = false;
  std::unique_ptr<uint8_t[]> Coverage;
};

// The glyph for character cp at rotation (tenths of a degree, 0..3599); with needBitmap it is rendered.
// The reference stays valid until the next lookup.
const Glyph& LookupGlyph(GlyphSet& set, int rotation, char32_t cp, bool needBitmap);

// The advance of cp, from the ASCII table when it can.
inline int Advance(GlyphSet& set, char32_t cp) {
  if (cp < 128 && set.AsciiAdvance[cp] >= 0) return set.AsciiAdvance[cp];
  int a = LookupGlyph(set, 0, cp, false).Advance;
  if (cp < 128) set.AsciiAdvance[cp] = a;
  return a;
}

}  // namespace fontengine

class Font {
 public:
  FontRequest Request;
  FontMetrics Metrics;
  fontengine::GlyphSet* Glyphs = nullptr;
  int PixelsPerEm = 0;
  int Rotation = 0;  // escapement normalised to 0..3599
  double Cos = 1;
  double Sin = 0;
  // Bars relative to the baseline: row 0 is the first row below it.
  int UnderlineTop = 0;
  int UnderlineThickness = 1;
  int StrikeTop = 0;
  int StrikeThickness = 1;
};

}  // namespace vcl::detail
