// Pixel probes.
#include "pixels.h"

#include <cstdio>

namespace testsupport {

::testing::AssertionResult PixelIs(vcl::TCanvas* Canvas, int X, int Y, vcl::TColor Expected) {
  // System colours are converted to RGB first, so names such as clBtnShadow compare equal to the
  // canvas pixel.
  vcl::TColor want = vcl::ColorToRGB(Expected);
  vcl::TColor got = Canvas->Pixels(X, Y);
  if (got == want) return ::testing::AssertionSuccess();
  // 96 bytes hold the message with two coordinates and two 8-digit colours.
  char text[96];
  std::snprintf(text, sizeof text, "pixel (%d, %d) is 0x%08X, expected 0x%08X", X, Y, got, want);
  return ::testing::AssertionFailure() << text;
}

}  // namespace testsupport
