// Seven-segment display: a caption shown as a row of slanted seven-segment digits.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/orv_core.h"
#include "foundation/orv_settings.h"
#include "vcl/controls.h"

namespace orv {

// The characters that have a glyph, in the order of the image cache: digits, minus, plus, colon,
// degree sign, A to F and the point.
inline constexpr std::u32string_view SevenSegCharList = U"0123456789-+:\u00B0ABCDEF.";

// A graphic control that shows Caption in NumDigits cells of slanted seven-segment digits.
//
// Glyphs. Each character is composed once on a 312 x 432 design grid from segment pictures (the
// package's resources SEGHORZ, SEGVERT, SEGDOT, SEGPLUS, SEGCOLON, SEGDEG, black on white), which
// are coloured by flood fill and ANDed into place; the white around them takes the background
// colour, and the grid is stretched with half-tone averaging to the glyph size. The 21 glyphs of
// SevenSegCharList sit side by side in an image cache that is rebuilt only when the size, a colour,
// NumDigits, Margin or InterDigDist changes; painting copies cache rectangles 1 : 1.
//
//   segment  picture   grid position        1          characters and segments lit
//     1 top      SEGHORZ   94,   0         ----        0 123567   5 12467  A 123456
//     2 up-left  SEGVERT   37,  23      2 |    | 3     1 36       6 124567 B 24567
//     3 up-right SEGVERT  244,  23        |  4 |       2 13457    7 136    C 1257
//     4 middle   SEGHORZ   57, 197         ----        3 13467    8 1..7   D 34567
//     5 lo-left  SEGVERT    0, 220      5 |    | 6     4 2346     9 123467 E 12457
//     6 lo-right SEGVERT  207, 220        |  7 |       - 4        . , 8    F 1245
//     7 bottom   SEGHORZ   20, 394         ----  o 8   + : ° their own picture
//     8 point    SEGDOT   269, 394
//     9 plus SEGPLUS 57, 120; 10 colon SEGCOLON 122, 121; 11 degree SEGDEG 150, 0
//
// Cells (W, H the control's size, M Margin, N NumDigits, D InterDigDist):
//   dw = (W - 2M) div N - D is the glyph width, H - 2M its height; cell j starts at
//   x0 = j * (dw + D) + M. A "." or "," lights the point of the cell before it; on its own (at the
//   start, or after another separator) it takes a cell that shows just the point. Letters count in
//   either case; any other character (a blank, say) leaves its cell empty, and characters beyond
//   the last cell are not shown. The caption is UTF-8; the degree sign is U+00B0.
//
// A text colour that paints white (clWhite, or a system colour that resolves to white) is drawn as
// 0xFEFEFE, because white marks the background of the design grid.
class TSevenSeg : public vcl::TGraphicControl {
 public:
  explicit TSevenSeg(vcl::TComponent* AOwner);
  ~TSevenSeg() override;

  // Copies the colours, NumDigits, Caption, FrameStyle, ColorScheme with the frame line colours,
  // Margin and InterDigDist of another TSevenSeg, rebuilds its own cache and invalidates; other
  // sources go to the inherited Assign.
  void Assign(vcl::TPersistent* Source) override;

  const std::string& Caption() const { return FSet.FCaption; }
  void SetCaption(const std::string& Value);  // repaints when changed
  vcl::TColor ColorBackGnd() const { return FSet.FColorBakG; }
  void SetColorBackGnd(vcl::TColor Value);
  vcl::TColor ColorText() const { return FSet.FColorTxt; }
  void SetColorText(vcl::TColor Value);
  TColorScheme ColorScheme() const { return FSet.FColorScheme; }
  void SetColorScheme(TColorScheme Value);  // invalidates
  TFrameStyle FrameStyle() const { return FSet.FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);  // invalidates
  int InterDigDist() const { return FSet.FInterDigDist; }
  void SetInterDigDist(int Value);  // limited to 0..255
  int Margin() const { return FSet.FMargin; }
  void SetMargin(int Value);  // limited to 0..Height div 2 - 1
  int NumDigits() const { return FSet.FNumDigits; }
  void SetNumDigits(int Value);  // values outside 1..32 are ignored

  // The frame line colours the colour scheme chose.
  vcl::TColor ColBlackLine() const { return FSet.FLines.Black; }
  vcl::TColor ColGrayLine() const { return FSet.FLines.Gray; }
  vcl::TColor ColWhiteLine() const { return FSet.FLines.White; }

  // The cache of glyphs, one per character of SevenSegCharList, side by side (for tests and tools).
  vcl::TBitmap* ImageCache() const { return FImgCache.get(); }

 protected:
  void AssignTo(vcl::TPersistent* Dest) override;
  void Paint() override;

 private:
  enum TUpdate { updPaint, updRebuild, updInvalidate };
  // The one setter: no change when equal, else store, then repaint, rebuild and repaint, or
  // invalidate.
  template <class T>
  void Change(T& Field, T Value, TUpdate How);
  // The resize handler the constructor hooks to OnResize: rebuilds for a new size.
  void ProcessResize();
  void ColorizeSegments(vcl::TColor C);
  // Composes Ch (a code of the ANSI code page) on the design grid.
  void CreateDigit(char Ch, bool WithDot);
  void CreateImageCache();

  // What Assign copies.
  struct TSettings {
    vcl::TColor FColorBakG = 0x333333;
    vcl::TColor FColorTxt = vcl::clRed;
    int FNumDigits = 4;
    std::string FCaption = "8.8.8.8.";
    TFrameStyle FFrameStyle = frmSunken;
    int FMargin = 8;
    int FInterDigDist = 2;
    TFrameLines FLines;
    TColorScheme FColorScheme = colsFixed;
  };
  TSettings FSet;
  std::unique_ptr<vcl::TBitmap> FDigImg;
  int FWidth = 216, FHeight = 76;
  std::unique_ptr<vcl::TBitmap> FSegHorz, FSegVert, FSegDot, FSegPlus, FSegColon, FSegDeg;
  std::unique_ptr<vcl::TBitmap> FImgCache;

  std::unique_ptr<vcl::TBitmap> FBitmap;  // the off-screen picture, kept between paints
};

}  // namespace orv
