// Lines and pens: cosmetic lines by the diamond rule, dash patterns, wide round-capped strokes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "vcl/detail/raster.h"
#include "vcl/winapi.h"

namespace vcl::detail {

namespace {

using i128 = __int128;

// floor(n / d) and ceil(n / d) for d > 0.
int64_t FloorDiv(i128 n, i128 d) {
  i128 q = n / d;
  if ((n % d != 0) && (n < 0)) --q;
  return static_cast<int64_t>(q);
}
int64_t CeilDiv(i128 n, i128 d) {
  i128 q = n / d;
  if ((n % d != 0) && (n > 0)) ++q;
  return static_cast<int64_t>(q);
}

constexpr DashPattern kDash{{18, 6}, 2, 24};
constexpr DashPattern kDot{{3, 3}, 2, 6};
constexpr DashPattern kDashDot{{9, 6, 3, 6}, 4, 24};
constexpr DashPattern kDashDotDot{{9, 3, 3, 3, 3, 3}, 6, 24};
constexpr DashPattern kAlternate{{1, 1}, 2, 2};

// The range of steps k (0 <= k < n) whose minor coordinate minor0 + floor((2 k dMinor + D) / 2D)
// lies in [lo, hi), D = |dMajor| > 0. The coordinate is monotone in k.
void MinorRange(int64_t minor0, int64_t dMinor, int64_t D, int64_t lo, int64_t hi, int64_t& kFirst,
                int64_t& kLast) {
  const i128 twoD = i128(2) * D;
  if (dMinor == 0) {
    if (minor0 < lo || minor0 >= hi) kLast = kFirst - 1;
    return;
  }
  // With dMinor < 0 the coordinate falls as k grows: mirror it.
  if (dMinor > 0) {
    // minor >= lo  <=>  2k dMinor + D >= 2D (lo - minor0)
    i128 m = i128(lo) - minor0;
    kFirst = std::max<int64_t>(kFirst, CeilDiv(twoD * m - D, i128(2) * dMinor));
    // minor < hi  <=>  2k dMinor + D < 2D (hi - minor0)
    i128 M = i128(hi) - minor0;
    kLast = std::min<int64_t>(kLast, CeilDiv(twoD * M - D, i128(2) * dMinor) - 1);
  } else {
    // minor = minor0 + floor((D - 2k|dMinor|) / 2D): the row of -minor under a mirrored line,
    // except that halves now round the other way. Solve directly instead:
    // minor < hi  <=>  D - 2k a < 2D (hi - minor0)  <=>  k > (D - 2D (hi - minor0)) / 2a
    const i128 a = -i128(dMinor);
    i128 M = i128(hi) - minor0;
    kFirst = std::max<int64_t>(kFirst, FloorDiv(i128(D) - twoD * M, 2 * a) + 1);
    // minor >= lo  <=>  D - 2k a >= 2D (lo - minor0)  <=>  k <= (D - 2D (lo - minor0)) / 2a
    i128 m = i128(lo) - minor0;
    kLast = std::min<int64_t>(kLast, FloorDiv(i128(D) - twoD * m, 2 * a));
  }
}

}  // namespace

bool DashPattern::On(int64_t position) const {
  int64_t p = position % Period;
  if (p < 0) p += Period;
  for (int i = 0; i < Count; ++i) {
    if (p < Runs[i]) return (i % 2) == 0;
    p -= Runs[i];
  }
  return false;
}

const DashPattern* DashFor(int penStyle) {
  switch (penStyle & PS_STYLE_MASK) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    case PS_ALTERNATE: return &kAlternate;
    default: return nullptr;
  }
}

int64_t CosmeticLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, SpanSet& on, SpanSet* gap,
                     const DashPattern* dash, int64_t phase) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const bool xMajor = adx >= ady;
  const int64_t n = xMajor ? adx : ady;
  if (n == 0) return 0;
  const TRect& clip = on.Clip();
  // Major and minor axes: the major coordinate moves one pixel per step.
  const int64_t major0 = xMajor ? x0 : y0;
  const int64_t minor0 = xMajor ? y0 : x0;
  const int64_t dMajor = xMajor ? dx : dy;
  const int64_t dMinor = xMajor ? dy : dx;
  const int64_t step = dMajor > 0 ? 1 : -1;
  const int64_t majLo = xMajor ? clip.Left : clip.Top, majHi = xMajor ? clip.Right : clip.Bottom;
  const int64_t minLo = xMajor ? clip.Top : clip.Left, minHi = xMajor ? clip.Bottom : clip.Right;

  int64_t kFirst = 0, kLast = n - 1;
  if (step > 0) {
    kFirst = std::max<int64_t>(kFirst, majLo - major0);
    kLast = std::min<int64_t>(kLast, majHi - 1 - major0);
  } else {
    kFirst = std::max<int64_t>(kFirst, major0 - (majHi - 1));
    kLast = std::min<int64_t>(kLast, major0 - majLo);
  }
  if (kFirst > kLast) return n;
  MinorRange(minor0, dMinor, n, minLo, minHi, kFirst, kLast);
  if (kFirst > kLast) return n;

  // minor(k) = minor0 + floor((2 k dMinor + D) / 2D), kept as quotient q and remainder r.
  const i128 twoD = i128(2) * n;
  i128 num = i128(2) * kFirst * dMinor + n;
  int64_t q = FloorDiv(num, twoD);
  int64_t r = static_cast<int64_t>(num - i128(q) * twoD);
  const int64_t twoDl = 2 * n, stepR = 2 * dMinor;

  // Pixels of equal minor coordinate and dash state form one run along the major axis.
  int64_t runStart = 0, runMinor = 0;
  bool runOn = true, haveRun = false;
  int64_t lastMajor = 0;
  auto flush = [&](int64_t endMajor) {
    if (!haveRun) return;
    SpanSet* target = runOn ? &on : gap;
    if (target) {
      int64_t a = std::min(runStart, endMajor), b = std::max(runStart, endMajor);
      if (xMajor) {
        target->Add(runMinor, a, b + 1);
      } else {
        for (int64_t y = a; y <= b; ++y) target->Add(y, runMinor, runMinor + 1);
      }
    }
    haveRun = false;
  };
  for (int64_t k = kFirst; k <= kLast; ++k) {
    const int64_t major = major0 + step * k;
    const int64_t minor = minor0 + q;
    const bool isOn = dash == nullptr || dash->On(phase + k);
    if (!haveRun || minor != runMinor || isOn != runOn) {
      flush(lastMajor);
      runStart = major;
      runMinor = minor;
      runOn = isOn;
      haveRun = true;
    }
    lastMajor = major;
    r += stepR;
    if (r >= twoDl) {
      r -= twoDl;
      ++q;
    } else if (r < 0) {
      r += twoDl;
      --q;
    }
  }
  flush(lastMajor);
  return n;
}

void WideSegment(double x0, double y0, double x1, double y1, int width, SpanSet& out) {
  const TRect& clip = out.Clip();
  const double rho = width / 2.0;
  const double off = (width % 2 == 0) ? 0.5 : 0.0;
  const double ax = x0 + off, ay = y0 + off;
  const double bx = x1 + off, by = y1 + off;
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  const double len = std::sqrt(len2);
  const double rho2 = rho * rho;

  int64_t yTop = static_cast<int64_t>(std::floor(std::min(ay, by) - rho));
  int64_t yBot = static_cast<int64_t>(std::ceil(std::max(ay, by) + rho));
  yTop = std::max<int64_t>(yTop, clip.Top);
  yBot = std::min<int64_t>(yBot, int64_t(clip.Bottom) - 1);
  for (int64_t y = yTop; y <= yBot; ++y) {
    const double fy = double(y);
    double lo = INFINITY, hi = -INFINITY;
    auto disc = [&](double cx, double cy) {
      double e = fy - cy;
      double h2 = rho2 - e * e;
      if (h2 <= 0) return;
      double h = std::sqrt(h2);
      lo = std::min(lo, cx - h);
      hi = std::max(hi, cx + h);
    };
    disc(ax, ay);
    disc(bx, by);
    if (len2 > 0) {
      // Projection within the segment: 0 <= (X - ax) dx + (y - ay) dy <= len2.
      double pLo = -INFINITY, pHi = INFINITY;
      const double base = (fy - ay) * dy;
      if (dx > 0) {
        pLo = ax - base / dx;
        pHi = ax + (len2 - base) / dx;
      } else if (dx < 0) {
        pLo = ax + (len2 - base) / dx;
        pHi = ax - base / dx;
      } else if (base < 0 || base > len2) {
        pLo = INFINITY;
      }
      // Distance from the line below rho: |dx (y - ay) - dy (X - ax)| < rho len.
      double qLo = -INFINITY, qHi = INFINITY;
      const double c = dx * (fy - ay);
      if (dy != 0) {
        double e1 = ax + (c - rho * len) / dy, e2 = ax + (c + rho * len) / dy;
        qLo = std::min(e1, e2);
        qHi = std::max(e1, e2);
      } else if (std::fabs(c) >= rho * len) {
        qLo = INFINITY;
      }
      double bLo = std::max(pLo, qLo), bHi = std::min(pHi, qHi);
      if (bLo < bHi) {
        lo = std::min(lo, bLo);
        hi = std::max(hi, bHi);
      }
    }
    if (!(lo < hi)) continue;
    // Pixel centres strictly inside (lo, hi).
    double first = std::floor(lo) + 1, last = std::ceil(hi) - 1;
    first = std::max(first, double(clip.Left));
    last = std::min(last, double(clip.Right) - 1);
    if (first > last) continue;
    out.Add(y, static_cast<int64_t>(first), static_cast<int64_t>(last) + 1);
  }
}

}  // namespace vcl::detail
