// The font engine's text drawing: UTF-8 decoding, measuring, the glyph blit with coverage blending, and
// the background and bar fills of unrotated and rotated text.
#include <algorithm>
#include <climits>
#include <cmath>

#include "vcl/detail/fontengine_impl.h"

namespace vcl::detail {

namespace {

using fontengine::Glyph;
using fontengine::GlyphSet;

// Decodes the code point at s[i] and moves i past it. Each maximal ill-formed subsequence gives one
// U+FFFD, so a bad byte never swallows the well-formed text after it.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // Reads s[i] before any check, so the caller must keep i < s.size(). ASCII bytes return at once.
  const auto b0 = static_cast<uint8_t>(s[i++]);
  if (b0 < 0x80) return b0;
  int need;
  char32_t cp;
  // lo and hi bound only the first continuation byte; the loop step resets them to 0x80..0xBF for
  // the rest.
  uint8_t lo = 0x80, hi = 0xBF;
  // 0xC0 and 0xC1 could only start overlong forms. They, stray continuation bytes and 0xF5..0xFF
  // reach the else branch, which consumes just that one byte.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F;
    if (b0 == 0xE0)
      lo = 0xA0;  // no overlong forms
    else if (b0 == 0xED)
      hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07;
    if (b0 == 0xF0)
      lo = 0x90;
    else if (b0 == 0xF4)
      hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0xFFFD;
  }
  // On a bad or missing continuation byte, i stays on it so the next call decodes it afresh. For
  // example, E2 82 41 gives U+FFFD and then 'A'.
  for (int k = 0; k < need; ++k, lo = 0x80, hi = 0xBF) {
    if (i >= s.size()) return 0xFFFD;
    const auto b = static_cast<uint8_t>(s[i]);
    if (b < lo || b > hi) return 0xFFFD;
    // Example E2 82 AC: cp starts at 0x2, becomes 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  return cp;
}

// Summed in 64 bits so a long run of wide advances cannot overflow int.
long long SumAdvances(GlyphSet& set, std::string_view utf8) {
  long long total = 0;
  for (std::size_t i = 0; i < utf8.size();) total += fontengine::Advance(set, NextCodePoint(utf8, i));
  return total;
}

// Clamps only the upper end, to INT_MAX.
int Saturate(long long v) { return static_cast<int>(std::min<long long>(v, INT_MAX)); }

// The writable area: the clip within the surface, in 64-bit so that far-away text cannot overflow.
struct Box {
  long long L, T, R, B;
  // Half-open: L and T are inside, R and B are not.
  bool Empty() const { return R <= L || B <= T; }
};

// round((src * a + dst * (255 - a)) / 255) per channel; the +128 and >>8 steps divide by 255 exactly.
inline uint32_t Blend(uint32_t src, uint32_t dst, uint32_t a) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t t = ((src >> shift) & 0xFF) * a + ((dst >> shift) & 0xFF) * (255 - a) + 128;
    // Example: src 255, dst 0, a 128 gives t = 32768 and (32768 + 128) >> 8 = 128, which is
    // round(32640 / 255). Bits 24..31 of the result stay zero.
    out |= ((t + (t >> 8)) >> 8) << shift;
  }
  return out;
}

// gx and gy are the bitmap's top-left pixel. Intersecting with box first means the coverage
// pointer below always starts inside the bitmap.
void BlitGlyph(const Surface& s, const Box& box, long long gx, long long gy, const Glyph& g, uint32_t rgb) {
  if (!g.Coverage) return;
  const long long x0 = std::max(gx, box.L), x1 = std::min(gx + g.Width, box.R);
  const long long y0 = std::max(gy, box.T), y1 = std::min(gy + g.Height, box.B);
  for (long long y = y0; y < y1; ++y) {
    // Row (y - gy) of Width bytes, then column (x0 - gx). Both are non-negative because x0 >= gx
    // and y0 >= gy.
    const uint8_t* cov = g.Coverage.get() + (y - gy) * g.Width + (x0 - gx);
    uint32_t* d = s.Row(static_cast<int>(y)) + x0;
    for (long long n = x1 - x0; n > 0; --n, ++cov, ++d) {
      const uint32_t a = *cov;
      // Full coverage writes rgb directly and zero leaves the pixel alone, so only partial
      // coverage pays for Blend.
      if (a == 255)
        *d = rgb;
      else if (a != 0)
        *d = Blend(rgb, *d, a);
    }
  }
}

// The rectangle [l, r) x [t, b) is clamped to box, so it may arrive far outside the surface.
void FillBox(const Surface& s, const Box& box, long long l, long long t, long long r, long long b,
             uint32_t rgb) {
  l = std::max(l, box.L), r = std::min(r, box.R), t = std::max(t, box.T), b = std::min(b, box.B);
  if (l >= r) return;
  for (long long y = t; y < b; ++y)
    std::fill(s.Row(static_cast<int>(y)) + l, s.Row(static_cast<int>(y)) + r, rgb);
}

struct PointF {
  double X, Y;
};

// Fills a convex quadrilateral: a pixel belongs to it when its centre does, edges half-open, so an
// axis-aligned quadrilateral with integer corners fills exactly its rectangle.
void FillQuad(const Surface& s, const Box& box, const PointF (&p)[4], uint32_t rgb) {
  // NaN fails both comparisons, so non-finite or huge corners skip the fill and the later casts to
  // long long stay in range.
  double minY = p[0].Y, maxY = p[0].Y;
  for (const PointF& q : p) minY = std::min(minY, q.Y), maxY = std::max(maxY, q.Y);
  if (!(minY > -1e15 && maxY < 1e15)) return;
  // A row is filled when its centre y + 0.5 lies in [minY, maxY). For minY 2 and maxY 5, ceil(1.5)
  // to ceil(4.5) gives rows 2, 3 and 4.
  const long long yStart = std::max(box.T, static_cast<long long>(std::ceil(minY - 0.5)));
  const long long yEnd = std::min(box.B, static_cast<long long>(std::ceil(maxY - 0.5)));
  for (long long y = yStart; y < yEnd; ++y) {
    const double yc = y + 0.5;
    double xs[4];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
      const PointF& a = p[i];
      const PointF& b = p[(i + 1) % 4];
      // With the half-open test, a vertex on the centre line counts for only one of its edges, and
      // horizontal edges never match, so the division is never by zero.
      if ((a.Y <= yc && yc < b.Y) || (b.Y <= yc && yc < a.Y))
        xs[n++] = a.X + (yc - a.Y) * (b.X - a.X) / (b.Y - a.Y);
    }
    for (int k = 1; k < n; ++k)
      for (int j = k; j > 0 && xs[j] < xs[j - 1]; --j) std::swap(xs[j], xs[j - 1]);
    for (int k = 0; k + 1 < n; k += 2) {
      // Same centre rule as rows, applied to columns. The clamp keeps the cast in range.
      const double l = std::clamp(std::ceil(xs[k] - 0.5), -1e15, 1e15);
      const double r = std::clamp(std::ceil(xs[k + 1] - 0.5), -1e15, 1e15);
      FillBox(s, box, static_cast<long long>(l), y, static_cast<long long>(r), y + 1, rgb);
    }
  }
}

}  // namespace

int TextWidth(const Font& font, std::string_view utf8) { return Saturate(SumAdvances(*font.Glyphs, utf8)); }

// The result is the clamped advance total whatever gets drawn. x and y are the top-left of the
// line, with the baseline Ascent below; a non-null opaqueRgb fills the background first.
int DrawText(const Surface& surface, const TRect& clip, int x, int y, std::string_view utf8, const Font& font,
             uint32_t rgb, const uint32_t* opaqueRgb) {
  GlyphSet& set = *font.Glyphs;
  const long long total = SumAdvances(set, utf8);
  // The total is measured before these early returns, so callers get the width even when nothing
  // is drawn.
  if (!surface.Valid() || utf8.empty()) return Saturate(total);
  Box box{std::max<long long>(clip.Left, 0), std::max<long long>(clip.Top, 0),
          std::min<long long>(clip.Right, surface.Width), std::min<long long>(clip.Bottom, surface.Height)};
  if (box.Empty()) return Saturate(total);
  rgb &= 0xFFFFFF;
  const FontMetrics& m = font.Metrics;
  // farAway is true for a pen origin more than InkRadius outside box, where no ink can reach. Such
  // characters are only advanced and never rendered.
  const long long radius = set.InkRadius;
  auto farAway = [&](long long ox, long long oy) {
    return ox < box.L - radius || ox >= box.R + radius || oy < box.T - radius || oy >= box.B + radius;
  };

  if (font.Rotation == 0) {
    const long long oy = static_cast<long long>(y) + m.Ascent;
    // The background covers Ascent + Descent rows across the full advance width. It is drawn
    // before the glyphs so ink lands on top.
    if (opaqueRgb) FillBox(surface, box, x, y, x + total, oy + m.Descent, *opaqueRgb & 0xFFFFFF);
    long long pen = x;
    // Stops once the pen passes the right edge by more than InkRadius; the total was already
    // taken, so the return value is unchanged.
    for (std::size_t i = 0; i < utf8.size() && pen < box.R + radius;) {
      const char32_t cp = NextCodePoint(utf8, i);
      if (farAway(pen, oy)) {
        pen += fontengine::Advance(set, cp);
        continue;
      }
      // The reference is valid only until the next lookup, so it is used before Advance or
      // LookupGlyph runs again.
      const Glyph& g = fontengine::LookupGlyph(set, 0, cp, true);
      BlitGlyph(surface, box, pen + g.Left, oy - g.Top, g, rgb);
      pen += g.Advance;
    }
    if (font.Request.Underline)
      FillBox(surface, box, x, oy + font.UnderlineTop, x + total,
              oy + font.UnderlineTop + font.UnderlineThickness, rgb);
    if (font.Request.StrikeOut)
      FillBox(surface, box, x, oy + font.StrikeTop, x + total, oy + font.StrikeTop + font.StrikeThickness,
              rgb);
    return Saturate(total);
  }

  // Rotated: a runs along the baseline, b down from it, both turned by the escapement.
  const double c = font.Cos, s = font.Sin;
  // (bx, by) is the baseline origin, Ascent below (x, y) along the turned vertical.
  const double bx = x + m.Ascent * s, by = y + m.Ascent * c;
  // With Cos 1 and Sin 0, at(a, b) is (x + a, y + Ascent + b), the unrotated layout.
  auto at = [&](double a, double b) { return PointF{bx + a * c + b * s, by - a * s + b * c}; };
  auto band = [&](double b0, double b1, uint32_t colour) {
    const PointF quad[4] = {at(0, b0), at(static_cast<double>(total), b0), at(static_cast<double>(total), b1),
                            at(0, b1)};
    FillQuad(surface, box, quad, colour);
  };
  if (opaqueRgb) band(-m.Ascent, m.Descent, *opaqueRgb & 0xFFFFFF);
  long long pen = 0;
  // There is no early stop, since the pen path can cross box at any angle; farAway alone culls.
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    const PointF o = at(static_cast<double>(pen), 0);
    // The pen origin is clamped, then rounded to the nearest pixel, so the cast cannot overflow.
    const auto ox = static_cast<long long>(std::floor(std::clamp(o.X, -1e15, 1e15) + 0.5));
    const auto oy = static_cast<long long>(std::floor(std::clamp(o.Y, -1e15, 1e15) + 0.5));
    if (farAway(ox, oy)) {
      pen += fontengine::Advance(set, cp);
      continue;
    }
    const Glyph& g = fontengine::LookupGlyph(set, font.Rotation, cp, true);
    BlitGlyph(surface, box, ox + g.Left, oy - g.Top, g, rgb);
    pen += g.Advance;
  }
  if (font.Request.Underline) band(font.UnderlineTop, font.UnderlineTop + font.UnderlineThickness, rgb);
  if (font.Request.StrikeOut) band(font.StrikeTop, font.StrikeTop + font.StrikeThickness, rgb);
  return Saturate(total);
}

}  // namespace vcl::detail
