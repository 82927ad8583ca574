// The segment pictures of the seven-segment display: black shapes on white, each at the size the
// display's 312 x 432 character grid places it at. The display colours them by flood fill from a
// point inside each shape, so every shape is one solid, 4-connected area with no anti-aliasing.
#include <vector>

#include "resources/resources.h"
#include "vcl/graphics.h"

namespace orv::resources {

namespace {

using vcl::TPoint;
using Shape = std::vector<TPoint>;

// The shapes drawn black on a white picture of the given size, as 24-bit pixels.
vcl::detail::ImageData Picture(int Width, int Height, const std::vector<Shape>& Shapes) {
  vcl::TBitmap bmp(Width, Height);
  vcl::TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(vcl::clWhite);
  c->FillRect(vcl::TRect(0, 0, Width, Height));
  c->Pen()->SetColor(vcl::clBlack);
  c->Brush()->SetColor(vcl::clBlack);
  for (const Shape& s : Shapes) c->Polygon(s);

  vcl::detail::ImageData image;
  image.Width = Width;
  image.Height = Height;
  image.BitsPerPixel = 24;
  image.Stride = (Width * 3 + 3) / 4 * 4;
  image.Bits.assign(size_t(image.Stride) * size_t(Height), 0);
  for (int y = 0; y < Height; ++y) {
    const auto* src = static_cast<const uint8_t*>(bmp.ScanLine(y));
    uint8_t* dst = image.Bits.data() + size_t(y) * size_t(image.Stride);
    for (int x = 0; x < Width; ++x) {
      dst[x * 3 + 0] = src[x * 4 + 0];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  return image;
}

// A regular-looking octagon inside the box (L, T)..(R, B), corners cut by Cut pixels.
Shape Octagon(int L, int T, int R, int B, int Cut) {
  return {{L + Cut, T}, {R - Cut, T}, {R, T + Cut}, {R, B - Cut},
          {R - Cut, B}, {L + Cut, B}, {L, B - Cut}, {L, T + Cut}};
}

// A bar leaning to the right, pointed at both ends: its centre line runs from (BottomX, Bottom) up to
// (BottomX + Lean, Top); it is Thick pixels wide across, and its points taper over Thick / 2 rows.
Shape LeaningBar(int BottomX, int Top, int Bottom, int Lean, int Thick) {
  const int h = Bottom - Top, half = Thick / 2;
  const auto xAt = [&](int y) { return BottomX + Lean * (Bottom - y) / h; };
  return {{xAt(Top), Top},
          {xAt(Top + half) + half, Top + half},
          {xAt(Bottom - half) + half, Bottom - half},
          {xAt(Bottom), Bottom},
          {xAt(Bottom - half) - half, Bottom - half},
          {xAt(Top + half) - half, Top + half}};
}

// A horizontal bar with chevron ends between Left and Right, centred on row Mid.
Shape ChevronBar(int Left, int Right, int Mid, int Thick) {
  const int half = Thick / 2;
  return {{Left, Mid}, {Left + half, Mid - half}, {Right - half, Mid - half},
          {Right, Mid}, {Right - half, Mid + half}, {Left + half, Mid + half}};
}

constexpr int kThick = 30;  // stroke width of the bars
constexpr int kLean = 37;   // how far the top of a vertical bar lies right of its bottom

}  // namespace

vcl::detail::ImageData MakeSegVert() { return Picture(68, 190, {LeaningBar(16, 1, 188, kLean, kThick)}); }

vcl::detail::ImageData MakeSegHorz() { return Picture(200, 38, {ChevronBar(3, 196, 19, kThick)}); }

vcl::detail::ImageData MakeSegDot() { return Picture(38, 38, {Octagon(3, 3, 34, 34, 9)}); }

vcl::detail::ImageData MakeSegPlus() {
  return Picture(200, 190, {ChevronBar(3, 196, 95, kThick), LeaningBar(82, 4, 186, kLean, kThick)});
}

vcl::detail::ImageData MakeSegColon() {
  return Picture(68, 190, {Octagon(3, 157, 33, 187, 9), Octagon(35, 3, 65, 33, 9)});
}

// The ring is the outer octagon with the inner one cut out by a white polygon drawn over it.
vcl::detail::ImageData MakeSegDeg() {
  vcl::detail::ImageData outer = Picture(160, 138, {Octagon(4, 4, 155, 133, 40)});
  vcl::detail::ImageData inner = Picture(160, 138, {Octagon(44, 40, 115, 97, 22)});
  // White where the inner octagon is black: the ring is black exactly where outer is black and
  // inner is white.
  for (size_t i = 0; i < outer.Bits.size(); ++i)
    if (inner.Bits[i] == 0) outer.Bits[i] = 0xFF;
  return outer;
}

}  // namespace orv::resources
