// The text probe of the report list tests.
#include <cstdio>

#include "test_replist.h"

namespace rltest {

using namespace vcl;

::testing::AssertionResult ShowsText(TCanvas* Canvas, const TRect& Clip, int X, int Y, const std::string& Text,
                                     TFont* Font, TFontStyles Style, TColor FontColor, TColor Background) {
  // The reference bitmap spans from the origin to the clip's right and bottom edges, so its pixels
  // share the canvas's coordinates, and the text is drawn at the same place with the same font,
  // style and colours.
  TBitmap reference(Clip.Right + 1, Clip.Bottom + 1);
  TCanvas* rc = reference.Canvas();
  rc->Font()->Assign(Font);
  rc->Font()->SetStyle(Style);
  rc->Font()->SetColor(FontColor);
  rc->Brush()->SetColor(Background);
  rc->FillRect(TRect(0, 0, Clip.Right + 1, Clip.Bottom + 1));
  rc->TextRect(Clip, X, Y, Text);
  int inked = 0;
  // Only pixels inside Clip are compared, its right and bottom edges excluded; the first differing
  // pixel fails the probe.
  for (int y = Clip.Top; y < Clip.Bottom; ++y) {
    for (int x = Clip.Left; x < Clip.Right; ++x) {
      const TColor want = rc->Pixels(x, y);
      const TColor got = Canvas->Pixels(x, y);
      // ColorToRGB makes a system colour comparable with the RGB values Pixels returns.
      if (want != ColorToRGB(Background)) ++inked;
      if (want != got) {
        char text[128];
        std::snprintf(text, sizeof text, "at (%d, %d) 0x%08X, the reference of \"%s\" 0x%08X", x, y, got,
                      Text.c_str(), want);
        return ::testing::AssertionFailure() << text;
      }
    }
  }
  // A reference without ink would make the comparison say nothing about the text.
  if (!Text.empty() && inked == 0) return ::testing::AssertionFailure() << "the reference shows no text";
  return ::testing::AssertionSuccess();
}

// True at the first pixel in R, right and bottom edges excluded, that equals Color after
// ColorToRGB.
bool AnyPixel(TCanvas* Canvas, const TRect& R, TColor Color) {
  const TColor want = ColorToRGB(Color);
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if (Canvas->Pixels(x, y) == want) return true;
  return false;
}

}  // namespace rltest
