// Pixel probes for the canvas tests: a white bitmap to draw on and readers of what was drawn.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vcl/graphics.h"

namespace probe {

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

// A white 32-bit bitmap whose canvas a test draws on.
class Board {
 public:
  Board(int w, int h) : FBmp(w, h) {}
  vcl::TBitmap& Bitmap() { return FBmp; }
  vcl::TCanvas* C() { return FBmp.Canvas(); }
  // The colour at (x, y) as the bitmap holds it, whatever the canvas's clip.
  vcl::TColor At(int x, int y) {
    if (x < 0 || y < 0 || x >= FBmp.Width() || y >= FBmp.Height()) return vcl::CLR_INVALID;
    const uint8_t* p = static_cast<const uint8_t*>(FBmp.ScanLine(y)) + 4 * x;
    return vcl::RGB(p[2], p[1], p[0]);
  }

  // The pixels whose colour differs from bg, or equals c.
  PixelSet Painted(vcl::TColor bg = vcl::clWhite) {
    PixelSet s;
    for (int y = 0; y < FBmp.Height(); ++y)
      for (int x = 0; x < FBmp.Width(); ++x)
        if (At(x, y) != bg) s.insert({x, y});
    return s;
  }
  PixelSet OfColor(vcl::TColor c) {
    PixelSet s;
    for (int y = 0; y < FBmp.Height(); ++y)
      for (int x = 0; x < FBmp.Width(); ++x)
        if (At(x, y) == c) s.insert({x, y});
    return s;
  }
  std::vector<vcl::TColor> Snapshot() {
    std::vector<vcl::TColor> v;
    for (int y = 0; y < FBmp.Height(); ++y)
      for (int x = 0; x < FBmp.Width(); ++x) v.push_back(At(x, y));
    return v;
  }
  // The picture as text (white '.', black '#', anything else 'o'), for failure messages.
  std::string Art() {
    std::string s = "\n";
    for (int y = 0; y < FBmp.Height(); ++y) {
      for (int x = 0; x < FBmp.Width(); ++x) {
        const vcl::TColor c = At(x, y);
        s += c == vcl::clWhite ? '.' : c == vcl::clBlack ? '#' : 'o';
      }
      s += '\n';
    }
    return s;
  }

 private:
  vcl::TBitmap FBmp;
};

inline PixelSet Pixels(std::initializer_list<Pixel> list) { return PixelSet(list); }

// The pixels of the rectangle [l, r) x [t, b).
inline PixelSet Block(int l, int t, int r, int b) {
  PixelSet s;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) s.insert({x, y});
  return s;
}

inline PixelSet Minus(PixelSet a, const PixelSet& b) {
  for (const Pixel& p : b) a.erase(p);
  return a;
}

}  // namespace probe
