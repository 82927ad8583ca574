// Base services: framed boxes, the marks of scatter plots and selectors, and plain outlines.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "foundation/orv_core.h"
#include "vcl/graphics.h"

namespace orv {

using vcl::TCanvas;
using vcl::TColor;
using vcl::TPoint;

namespace {

// Keeps the pen and the pen position of a canvas and gives them back on leaving.
class TPenKeeper {
 public:
  // TPenKeeper copies the canvas pen into its own FPen and records the pen position; the
  // destructor assigns the copy back and moves to the recorded point. The drawing functions below
  // change pen colour, width, style and position through Ring, HRun and VRun, and the keeper
  // undoes these on every way out.
  explicit TPenKeeper(TCanvas* Canvas) : FCanvas(Canvas), FPos(Canvas->PenPos()) {
    FPen.Assign(Canvas->Pen());
  }
  ~TPenKeeper() {
    FCanvas->Pen()->Assign(&FPen);
    FCanvas->MoveTo(FPos.X, FPos.Y);
  }
  TPenKeeper(const TPenKeeper&) = delete;
  TPenKeeper& operator=(const TPenKeeper&) = delete;

 private:
  TCanvas* FCanvas;
  TPoint FPos;
  vcl::TPen FPen;
};

// Inclusive horizontal and vertical runs (LineTo leaves out its end point).
void HRun(TCanvas* c, int x0, int x1, int y) {
  c->MoveTo(x0, y);
  c->LineTo(x1 + 1, y);
}
void VRun(TCanvas* c, int x, int y0, int y1) {
  c->MoveTo(x, y0);
  c->LineTo(x, y1 + 1);
}

// One ring of a frame: the top-left part (top row without its right end, left column without its
// bottom end) in TL, the rest in BR.
void Ring(TCanvas* c, int l, int t, int r, int b, TColor TL, TColor BR) {
  // The top row stops one short of r and the left column one short of b, so the two corners at
  // top-right and bottom-left go to BR. Example l=0, t=0, r=3, b=2: TL draws (0..2, 0) and (0,
  // 0..1); BR draws (0..3, 2) and (3, 0..2). A one-pixel-wide or one-pixel-high ring is drawn
  // wholly in BR.
  if (r < l || b < t) return;
  c->Pen()->SetColor(TL);
  if (r > l) HRun(c, l, r - 1, t);
  if (b > t) VRun(c, l, t, b - 1);
  c->Pen()->SetColor(BR);
  HRun(c, l, r, b);
  VRun(c, r, t, b);
}

// ---- Marks ---------------------------------------------------------------------------------------
// A mark is a 9x9 pixel mask centred on its point: bit dx + 4 of row dy + 4, for dx, dy in -4..4.

constexpr int kR = 4;
using TMask = std::array<uint16_t, 2 * kR + 1>;

// Tests each of the 81 offsets once; nine bits per row fit in a uint16_t.
template <class Pred>
TMask MaskOf(Pred inside) {
  TMask m{};
  for (int dy = -kR; dy <= kR; ++dy)
    for (int dx = -kR; dx <= kR; ++dx)
      if (inside(dx, dy)) m[dy + kR] |= static_cast<uint16_t>(1u << (dx + kR));
  return m;
}

// Offsets beyond -4..4 read as off, so Outline treats the edge of the 9x9 box as outside the
// shape.
bool Has(const TMask& m, int dx, int dy) {
  if (dx < -kR || dx > kR || dy < -kR || dy > kR) return false;
  return (m[dy + kR] >> (dx + kR)) & 1u;
}

TMask Or(const TMask& a, const TMask& b) {
  TMask m{};
  for (size_t i = 0; i < m.size(); ++i) m[i] = a[i] | b[i];
  return m;
}

// The pixels of a filled mask that have a 4-neighbour outside it.
TMask Outline(const TMask& f) {
  return MaskOf([&](int dx, int dy) {
    return Has(f, dx, dy) && !(Has(f, dx - 1, dy) && Has(f, dx + 1, dy) && Has(f, dx, dy - 1) &&
                               Has(f, dx, dy + 1));
  });
}

TMask Shape(const TMask& filled, bool Filled) { return Filled ? filled : Outline(filled); }

TMask Square(int h, bool Filled) {
  return Shape(MaskOf([h](int dx, int dy) { return std::abs(dx) <= h && std::abs(dy) <= h; }), Filled);
}

// Pixels whose centre lies within a circle of radius h + 1/2.
TMask Circle(int h, bool Filled) {
  // Squaring both sides keeps this in integers: dx²+dy² ≤ (h+½)² becomes 4(dx²+dy²) ≤ (2h+1)². For
  // h=3 the limit is 49: (3,1) gives 40 and is in, (3,2) gives 52 and is out.
  const int r2x4 = (2 * h + 1) * (2 * h + 1);
  return Shape(MaskOf([r2x4](int dx, int dy) { return 4 * (dx * dx + dy * dy) <= r2x4; }), Filled);
}

TMask Diamond(int h, bool Filled) {
  return Shape(MaskOf([h](int dx, int dy) { return std::abs(dx) + std::abs(dy) <= h; }), Filled);
}

enum TPointing { ptUp, ptDown, ptLeft, ptRight };

// A triangle 7 wide and 7 high: from the tip, rows of 1, 3, 3, 5, 5, 7, 7 pixels.
TMask Triangle(TPointing Way, bool Filled) {
  return Shape(MaskOf([Way](int dx, int dy) {
                 int along = 0, across = 0;  // distance from the tip's row, offset across
                 switch (Way) {
                   case ptUp: along = dy + 3, across = dx; break;
                   case ptDown: along = 3 - dy, across = dx; break;
                   case ptLeft: along = dx + 3, across = dy; break;
                   case ptRight: along = 3 - dx, across = dy; break;
                 }
                 // The half-width (along + 1) / 2 runs 0, 1, 1, 2, 2, 3, 3 for along 0..6, which
                 // gives the row widths 1, 3, 3, 5, 5, 7, 7. For ptUp the tip sits at dy = -3.
                 return along >= 0 && along <= 6 && std::abs(across) <= (along + 1) / 2;
               }),
               Filled);
}

TMask Upright(int h) {
  return MaskOf([h](int dx, int dy) { return (dx == 0 && std::abs(dy) <= h) || (dy == 0 && std::abs(dx) <= h); });
}
TMask Diagonal(int h) {
  return MaskOf([h](int dx, int dy) { return std::abs(dx) == std::abs(dy) && std::abs(dx) <= h; });
}
TMask Dot() {
  return MaskOf([](int dx, int dy) { return dx == 0 && dy == 0; });
}
TMask Block(int hx, int hy) {
  return MaskOf([hx, hy](int dx, int dy) { return std::abs(dx) <= hx && std::abs(dy) <= hy; });
}

// Whether (px, py) lies inside the polygon or on its outline.
template <size_t N>
bool InPolygon(const std::array<TPoint, N>& p, int px, int py) {
  bool in = false;
  // Even-odd rule: j trails i, so the first edge runs from the last vertex back to the first and
  // the polygon closes.
  for (size_t i = 0, j = N - 1; i < N; j = i++) {
    const TPoint a = p[j], b = p[i];
    // A zero cross product inside the edge's bounding box means the point lies on the edge, and
    // that counts as inside.
    const int cross = (b.X - a.X) * (py - a.Y) - (b.Y - a.Y) * (px - a.X);
    if (cross == 0 && px >= std::min(a.X, b.X) && px <= std::max(a.X, b.X) &&
        py >= std::min(a.Y, b.Y) && py <= std::max(a.Y, b.Y))
      return true;
    // This half-open test counts a vertex shared by two edges only once.
    if ((a.Y > py) != (b.Y > py)) {
      // The edge crosses the row of py: is the crossing right of px?
      const long num = static_cast<long>(b.X - a.X) * (py - a.Y);
      const long den = b.Y - a.Y;
      // Compares px with the crossing a.X + num/den without dividing. Both sides are multiplied by
      // den, so the comparison turns round when den is negative.
      const bool right = den > 0 ? (px - a.X) * den < num : (px - a.X) * den > num;
      if (right) in = !in;
    }
  }
  return in;
}

TMask Star5(bool Filled) {
  // The vertices alternate between the five outer tips, starting at (0, -4), and the inner
  // corners.
  static constexpr std::array<TPoint, 10> kStar = {
      TPoint{0, -4}, TPoint{1, -1}, TPoint{4, -1}, TPoint{2, 1},  TPoint{3, 4},
      TPoint{0, 2},  TPoint{-3, 4}, TPoint{-2, 1}, TPoint{-4, -1}, TPoint{-1, -1}};
  return Shape(MaskOf([](int dx, int dy) { return InPolygon(kStar, dx, dy); }), Filled);
}

TMask Hexagon(bool Filled) {
  return Shape(MaskOf([](int dx, int dy) {
                 // The half-width 4 - (|dy|+1)/2 gives rows 9, 7, 7 and 5 pixels wide for |dy| =
                 // 0, 1, 2 and 3.
                 return std::abs(dy) <= 3 && std::abs(dx) <= 4 - (std::abs(dy) + 1) / 2;
               }),
               Filled);
}

// Mark numbers without a case give an empty mask, which draws nothing.
TMask MarkMask(int Mark) {
  switch (Mark) {
    case 0: return Dot();
    case 1: return Square(3, false);
    case 2: return Square(3, true);
    case 3: return Circle(3, false);
    case 4: return Circle(3, true);
    case 5: return Triangle(ptUp, false);
    case 6: return Triangle(ptUp, true);
    case 7: return Triangle(ptDown, false);
    case 8: return Triangle(ptDown, true);
    case 9: return Triangle(ptLeft, false);
    case 10: return Triangle(ptLeft, true);
    case 11: return Triangle(ptRight, false);
    case 12: return Triangle(ptRight, true);
    case 13: return Diamond(3, false);
    case 14: return Diamond(3, true);
    case 15: return Upright(3);
    case 16: return Diagonal(3);
    case 17: return Or(Upright(3), Diagonal(3));
    case 18: return Block(3, 0);
    case 19: return Block(0, 3);
    case 20: return Square(2, false);
    case 21: return Square(2, true);
    case 22: return Circle(2, false);
    case 23: return Circle(2, true);
    case 24: return Square(4, false);
    case 25: return Square(4, true);
    case 26: return Circle(4, false);
    case 27: return Circle(4, true);
    case 28: return Or(Square(3, false), Diagonal(3));
    case 29: return Or(Square(3, false), Upright(3));
    case 30: return Or(Circle(3, false), Upright(3));
    case 31: return Or(Circle(3, false), Diagonal(2));
    case 32: return Or(Diamond(3, false), Upright(3));
    case 33: return Or(Square(3, false), Dot());
    case 34: return Or(Circle(3, false), Dot());
    case 35: return Upright(4);
    case 36: return Diagonal(4);
    case 37: return Or(Upright(4), Diagonal(4));
    case 38: return Or(Block(3, 1), Block(1, 3));
    case 39:
      return MaskOf([](int dx, int dy) {
        // Two diagonal bands three pixels thick, clipped to the 7x7 square.
        return std::abs(dx) <= 3 && std::abs(dy) <= 3 && (std::abs(dx - dy) <= 1 || std::abs(dx + dy) <= 1);
      });
    case 40: return Block(3, 1);
    case 41: return Block(1, 3);
    // Points with |dx| ≤ |dy|: two triangles that meet at the centre, one above it and one below.
    case 42: return MaskOf([](int dx, int dy) { return std::abs(dy) <= 3 && std::abs(dx) <= std::abs(dy); });
    case 43: return MaskOf([](int dx, int dy) { return std::abs(dx) <= 3 && std::abs(dy) <= std::abs(dx); });
    case 44: return Star5(false);
    case 45: return Star5(true);
    case 46: return Hexagon(false);
    case 47: return Hexagon(true);
    case 48: return Diamond(4, false);
    case 49: return Diamond(4, true);
    case 50:
      // Above the centre the half-width dy + 4 grows from 0 at dy=-4 to 4 at dy=0, so the head is
      // 9 wide at its base; below it runs a stem 3 pixels wide.
      return MaskOf([](int dx, int dy) {
        return (dy <= 0 && std::abs(dx) <= dy + 4) || (dy > 0 && std::abs(dx) <= 1);
      });
    case 51: return Or(Circle(4, false), Circle(2, false));
    default: return TMask{};
  }
}

}  // namespace

void DrawFrame(TCanvas* Canvas, TFrameStyle Style, int Left, int Top, int Right, int Bottom,
               TColor Lightest, TColor Light, TColor Shadow, TColor DkShadow, TColor Border) {
  if (Canvas == nullptr || Right < Left || Bottom < Top) return;
  // Right + 1 and Bottom + 1 turn the inclusive corners into the end point the canvas call takes,
  // as HRun does for LineTo. The box is drawn even for frmNone.
  Canvas->Rectangle(Left, Top, Right + 1, Bottom + 1);
  if (Style == frmNone) return;
  // Comes after the frmNone return; the width and style set below are undone when the function
  // ends.
  TPenKeeper keep(Canvas);
  vcl::TPen* pen = Canvas->Pen();
  pen->SetWidth(1);
  pen->SetStyle(vcl::psSolid);
  switch (Style) {
    case frmSingle:
      Ring(Canvas, Left, Top, Right, Bottom, Border, Border);
      break;
    case frmSunken:
      Ring(Canvas, Left, Top, Right, Bottom, Shadow, Lightest);
      break;
    case frmRaised:
      Ring(Canvas, Left, Top, Right, Bottom, Lightest, Shadow);
      break;
    case frmRidge:
      Ring(Canvas, Left, Top, Right, Bottom, Light, DkShadow);
      // The inner ring is one pixel in on each side; Ring skips it when the frame is too small to
      // hold it.
      Ring(Canvas, Left + 1, Top + 1, Right - 1, Bottom - 1, Shadow, Lightest);
      break;
    case frmGroove:
      Ring(Canvas, Left, Top, Right, Bottom, Shadow, Lightest);
      Ring(Canvas, Left + 1, Top + 1, Right - 1, Bottom - 1, Lightest, Shadow);
      break;
    default:
      break;
  }
}

void DrawMarkOnCanvas(TCanvas* Canvas, int Mark, int X, int Y) {
  if (Canvas == nullptr || Mark < 0 || Mark >= NumMarks) return;
  const TMask m = MarkMask(Mark);
  TPenKeeper keep(Canvas);
  // Consecutive set pixels in a row go out as one HRun. Example Square(3, false), row dy=0: pixels
  // -3 and 3 are two runs of one pixel, while row dy=-3 is one run of seven.
  for (int dy = -kR; dy <= kR; ++dy) {
    for (int dx = -kR; dx <= kR;) {
      if (!Has(m, dx, dy)) {
        ++dx;
        continue;
      }
      int end = dx;
      while (Has(m, end + 1, dy)) ++end;
      HRun(Canvas, X + dx, X + end, Y + dy);
      dx = end + 1;
    }
  }
}

void DrawRectangle(TCanvas* Canvas, int Left, int Top, int Right, int Bottom) {
  if (Canvas == nullptr) return;
  // The corners may come in either order; after these swaps Left ≤ Right and Top ≤ Bottom.
  if (Right < Left) std::swap(Left, Right);
  if (Bottom < Top) std::swap(Top, Bottom);
  TPenKeeper keep(Canvas);
  HRun(Canvas, Left, Right, Top);
  // No pixel is drawn twice: the bottom row is drawn only when it differs from the top row, and
  // the sides only fill the rows strictly between them. Example Bottom = Top + 1 draws just the
  // two rows. The right side is left out when Right equals Left.
  if (Bottom > Top) HRun(Canvas, Left, Right, Bottom);
  if (Bottom - Top > 1) {
    VRun(Canvas, Left, Top + 1, Bottom - 1);
    if (Right > Left) VRun(Canvas, Right, Top + 1, Bottom - 1);
  }
}

}  // namespace orv
