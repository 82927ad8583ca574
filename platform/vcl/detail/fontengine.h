// The font engine behind the canvas: FreeType faces found through fontconfig and a fixed alias
// table, measured and drawn through a glyph cache.
#pragma once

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
// reference stays valid.
class Font;

const Font& GetFont(const FontRequest& request);
const FontMetrics& Metrics(const Font& font);
// Sum of the advances of the UTF-8 text, ignoring escapement.
int TextWidth(const Font& font, std::string_view utf8);
// Draws UTF-8 text with its reference point at (x, y) in surface coordinates: the top-left corner of
// the text cell, about which escapement rotates the line. Pixels outside clip stay untouched. When
// opaqueRgb is given, the text cell (rotated with the text) is first filled with it. Colours are
// 0x00RRGGBB. Returns the advance width.
int DrawText(const Surface& surface, const TRect& clip, int x, int y, std::string_view utf8,
             const Font& font, uint32_t rgb, const uint32_t* opaqueRgb = nullptr);

}  // namespace vcl::detail
