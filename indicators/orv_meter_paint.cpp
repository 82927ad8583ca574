// Analog meter: painting, layer by layer, into an off-screen bitmap copied to the control at once.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/orv_numerics.h"
#include "indicators/orv_meter.h"
#include "vcl/sysutils.h"

namespace orv {

using namespace vcl;

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Loops over ticks stop here whatever the numbers say: a range only a few units of the last
// digit wide could otherwise step without moving.
constexpr int kMaxTicks = 100000;

const TFormatSettings& PointSettings() {
  static const TFormatSettings s = TFormatSettings::Create();
  return s;
}

// Rounded to the nearest integer, halves to even; held far inside int so that no range, however
// wide or narrow, makes a coordinate wrap or the rounding fail.
int RoundInt(double v) {
  // Not-a-number gives 0, and the clamp to ±1e9 keeps the cast defined, so 3e12 becomes 1000000000
  // rather than wrapping.
  if (std::isnan(v)) return 0;
  return static_cast<int>(Round(std::clamp(v, -1e9, 1e9)));
}

}  // namespace

// ---- Scale arithmetic --------------------------------------------------------------------------------

void TMeter::CalcTickSpacing(int n, double lo, double hi, double& t0, double& s, int& subdivisions) {
  // Degenerate input (an empty or non-finite span, or no ticks) leaves s at 0, and PaintScale
  // draws no ticks at all on s == 0.
  t0 = lo;
  s = 0;
  subdivisions = 1;
  if (hi == lo || n <= 0 || !std::isfinite(hi - lo)) return;
  const double dir = lo < hi ? 1 : -1;
  // g is the decimal exponent of the span per tick. For lo 0, hi 1 and n 3 it is log10(0.3333) =
  // -0.4771, and h starts as the same value because trunc(g) is 0.
  double g = std::log10(std::fabs(hi - lo) / n);
  double h = g - std::trunc(g);
  // A span per tick within rounding of a power of ten is snapped to it. Span 100 with n 10 gives g
  // = 1 and h = 0, so the step is 10 itself.
  if (std::fabs(h) < 1e-10 || std::fabs(h) > 0.9999999999) {
    h = 0;
    g = std::nearbyint(g);
  }
  // trunc rounds towards zero, so for a negative non-integer g this turns trunc(g) into the floor,
  // and h becomes the fraction in [0, 1). In the example, g = -1.4771 and h = 0.5229.
  if (g < 0 && h != 0) g -= 1;
  if (h < 0) h += 1;
  // h up to log10 2 picks 1, up to log10 5 picks 2, and above that picks 5. The tolerance e lets a
  // span per tick of exactly 2 or 5 take the smaller mantissa, so the step stays below it. In the
  // example, 0.5229 lies under log10 5 = 0.699, giving mantissa 2, 4 subdivisions and s = 2 ×
  // 10^-1 = 0.2.
  constexpr double e = 1e-10;
  double mantissa;
  if (h < std::log10(2.0) + e) {
    mantissa = 1;
    subdivisions = 5;
  } else if (h < std::log10(5.0) + e) {
    mantissa = 2;
    subdivisions = 4;
  } else {
    mantissa = 5;
    subdivisions = 5;
  }
  s = dir * mantissa * std::pow(10.0, std::trunc(g));
  // The search starts one step below the multiple of s reached by truncating lo / s towards zero.
  // The loop below then steps up to the first grid point within 0.001|s| of lo. In the example, t0
  // starts at -0.2 and one step makes it 0. dir makes the same code serve hi < lo, where s is
  // negative.
  t0 = (std::trunc(lo / s) - 1) * s;
  if (!std::isfinite(t0)) t0 = std::trunc(lo / s) * s;  // one step below lo lies beyond the doubles
  for (int i = 0; i < kMaxTicks && dir * (lo - t0) > 0.001 * std::fabs(s); ++i) t0 += s;
}

std::string TMeter::ScaleLabelText(double v) const {
  std::string text = Format("%.*f", {FDecPlaces, v}, PointSettings());
  // A value that rounds to zero shows no sign.
  if (text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
  return text;
}

// Screen y grows downwards, so the sine is subtracted to keep angles counter-clockwise with y up.
TPoint TMeter::RayPoint(double theta, double r) const {
  return TPoint(RoundInt(FMeterCenterX + r * std::cos(theta * kDeg)),
                RoundInt(FMeterCenterY - r * std::sin(theta * kDeg)));
}

// ---- Layers ------------------------------------------------------------------------------------------

void TMeter::PaintBackground(TCanvas* C, int W, int H) {
  // Without a picture name, or with an empty picture, the whole area is filled with ColorBakG.
  if (FBakGndFName.empty() || AuxBGBmp->Empty()) {
    C->Font()->Assign(Font());
    C->Pen()->SetColor(FColorBakG);
    C->Brush()->SetColor(FColorBakG);
    C->Rectangle(0, 0, W, H);
    return;
  }
  TBitmap* img = AuxBGBmp.get();
  switch (FBGFillMode) {
    case fillStretch: C->StretchDraw(TRect(0, 0, W, H), img); break;
    case fillTile: {
      const int iw = img->Width(), ih = img->Height();
      // These are the tile counts rounded up, so the last row and column are clipped. W 250 with a
      // 100-pixel-wide picture gives 3 columns covering 0..300.
      const int nx = (W - 1) / iw + 1, ny = (H - 1) / ih + 1;
      for (int i = 1; i <= nx; ++i)
        for (int j = 1; j <= ny; ++j) C->StretchDraw(TRect(iw * (i - 1), ih * (j - 1), iw * i, ih * j), img);
      break;
    }
    // In the natural mode the picture is drawn at its own size at the top left, over a white
    // rectangle with a black outline.
    default:
      C->Pen()->SetColor(clBlack);
      C->Brush()->SetColor(clWhite);
      C->Rectangle(0, 0, W, H);
      C->Draw(0, 0, img);
      break;
  }
}

// Three slices run from the Min end to ThresholdLow, then to ThresholdHigh, then to the Max end,
// each reaching 4 pixels past the scale radius. A disc in the background colour then covers the
// centre, leaving a ring. With R 100 and ScaleBkWidth 20, the ring spans radii 80 to 104.
void TMeter::PaintBands(TCanvas* C) {
  const double R = FMeterRadius;
  const int cx = FMeterCenterX, cy = FMeterCenterY;
  const int rp = RoundInt(R + 4);
  const double start = 90.0 + FMeterAngle / 2.0, end = 90.0 - FMeterAngle / 2.0;
  const double low = ValueAngle(FLowThreshold), high = ValueAngle(FHighThreshold);
  const auto pie = [&](double from, double to, TColor color) {
    // A band of no angular width, as when a threshold equals Min or Max, is skipped rather than
    // passed to Pie with coinciding end points.
    if (std::fabs(from - to) * kDeg <= 1e-6) return;
    C->Pen()->SetColor(color);
    C->Brush()->SetColor(color);
    const int x3 = cx + RoundInt(R * std::cos(from * kDeg)), y3 = cy - RoundInt(R * std::sin(from * kDeg));
    const int x4 = cx + RoundInt(R * std::cos(to * kDeg)), y4 = cy - RoundInt(R * std::sin(to * kDeg));
    C->Pie(cx - rp, cy - rp, cx + rp + 1, cy + rp, x3, y3, x4, y4);
  };
  pie(low, start, FColorBakGLow);
  pie(high, low, FColorBakGNorm);
  pie(end, high, FColorBakGHigh);
  const int ri = RoundInt((100 - FScaleBakWidth) * R / 100);
  C->Pen()->SetColor(FColorBakG);
  C->Brush()->SetColor(FColorBakG);
  C->Ellipse(cx - ri, cy - ri, cx + ri + 1, cy + ri);
}

void TMeter::PaintLabel(TCanvas* C, double v, double dx, double dy) {
  const double theta = ValueAngle(v) * kDeg;
  // Labels sit inside the scale by dx across and dy down, so labels near the horizontal move in by
  // half their width and those near the vertical by half their height.
  const int ax = RoundInt(FMeterCenterX + (FMeterRadius - dx) * std::cos(theta));
  const int ay = RoundInt(FMeterCenterY - (FMeterRadius - dy) * std::sin(theta));
  std::string text = ScaleLabelText(v);
  // The handler sees the centred position of the unchanged text. The text is measured again
  // afterwards, so a changed label is still centred, and an empty label is not drawn.
  if (FOnBefDrawSclLab)
    FOnBefDrawSclLab(this, C, text, ax - C->TextWidth(text) / 2, ay - C->TextHeight(text) / 2);
  if (!text.empty()) C->TextOut(ax - C->TextWidth(text) / 2, ay - C->TextHeight(text) / 2, text);
}

void TMeter::PaintScale(TCanvas* C) {
  const double R = FMeterRadius, Min = FMinValue, Max = FMaxValue;
  C->Pen()->SetColor(FColorScale);
  if (FScaleLine) {
    const int r0 = RoundInt(R);
    const int cx = FMeterCenterX, cy = FMeterCenterY;
    const double start = (90.0 + FMeterAngle / 2.0) * kDeg, end = (90.0 - FMeterAngle / 2.0) * kDeg;
    // Arc runs counter-clockwise, here from the Max end round to the Min end.
    C->Arc(cx - r0, cy - r0, cx + r0 + 1, cy + r0, cx + RoundInt(R * std::cos(end)),
           cy - RoundInt(R * std::sin(end)), cx + RoundInt(R * std::cos(start)), cy - RoundInt(R * std::sin(start)));
  }
  const auto tick = [&](double v, double length) {
    if (!std::isfinite(v)) return;
    const double theta = ValueAngle(v);
    const TPoint a = RayPoint(theta, R), b = RayPoint(theta, R - length);
    C->MoveTo(a.X, a.Y);
    C->LineTo(b.X, b.Y);
  };

  double t0, s;
  int subdivisions;
  CalcTickSpacing(FNrTicks, Min, Max, t0, s, subdivisions);
  if (s == 0) return;
  // m is the minor step; s 0.2 with 4 subdivisions gives 0.05.
  const double m = s / subdivisions;
  if (FShortTicks) {
    // Short ticks start one major step below t0, because t0 can lie almost a step above Min.
    // Points below Min, or on a major tick within 1e-5 of a step, are skipped. For range 0..1 this
    // draws 0.05, 0.1 and 0.15, then skips 0.2.
    for (int k = 0; k < kMaxTicks; ++k) {
      const double v = t0 - s + k * m;
      const double q = (v - t0) / s;
      if (!(std::fabs(q - std::trunc(q)) <= 1e-5) && v >= Min) tick(v, 4);
      if (!(t0 - s + (k + 1) * m <= Max + 0.001 * m)) break;
    }
  }

  C->Font()->Assign(Font());
  // Label insets come from the text of Max: half its width or height plus 15 pixels.
  const double dx = C->TextWidth(ScaleLabelText(Max)) / 2.0 + 15;
  const double dy = C->TextHeight(ScaleLabelText(Max)) / 2.0 + 15;
  C->Font()->Assign(Font());
  const auto major = [&](double v, bool labelled) {
    if (!std::isfinite(v)) return;
    tick(v, 8);
    if (labelled) PaintLabel(C, v, dx, dy);
  };
  // A logarithmic scale covering at least one decade gets per-decade ticks. Otherwise the linear
  // grid is used, with positions still placed by the logarithmic fraction.
  const bool manyDecades = FLogarithmic && Min > 0 && Max > 0 && std::fabs(std::log10(Max / Min)) >= 1;
  if (!manyDecades) {
    for (int j = 0; j < kMaxTicks; ++j) {
      major(t0 + j * s, true);
      if (!(t0 + (j + 1) * s <= Max + 0.001 * s)) break;
    }
    return;
  }
  constexpr double c = 0.999999999;
  const double D = std::pow(10.0, IntNeg(std::log10(c * Min)));
  double M = 1;
  // Each pass tries 1 to 9 times D·M and then multiplies M by 10. The factor c lets values equal
  // to Min or Max pass both tests. Every value gets a tick, but only 1, 2 and 5 of each decade get
  // a label.
  for (int pass = 0; pass < kMaxTicks; ++pass) {
    for (int j = 1; j <= 9; ++j) {
      const double v = j * D * M;
      if (v / c > Min && j * c * D * M < Max) major(v, j == 1 || j == 2 || j == 5);
    }
    M *= 10;
    if (!(c * D * M <= Max)) break;
  }
}

// The tip is rounded first, so both barbs and shaft joints hang from the tip pixel. sx and sy
// offset the shaft by half the Thickness perpendicular to the ray, and Thickness 0 collapses both
// pivot points into one. L is (R - 4) · percent / 100, so R 104 at 50 percent gives 50.
void TMeter::PaintNeedle(TCanvas* C, const TNeedleLayout& Layout, double v) {
  const double theta = ValueAngle(Clamped(v)) * kDeg;
  const double HS = Layout.HeadSize(), HA = Layout.HeadAngle() * kDeg, HM = Layout.HeadMidLeng();
  const double T = Layout.Thickness();
  const double cx = FMeterCenterX, cy = FMeterCenterY;
  const double L = (FMeterRadius - 4) * Layout.PercentNeedleLength() * 0.01;
  const double tx = static_cast<double>(RoundInt(cx + L * std::cos(theta)));
  const double ty = static_cast<double>(RoundInt(cy - L * std::sin(theta)));
  const double sx = std::sin(theta) * T / 2, sy = std::cos(theta) * T / 2;
  std::vector<TPoint> p = {
      TPoint(RoundInt(tx - HS * std::cos(theta + HA / 2)), RoundInt(ty + HS * std::sin(theta + HA / 2))),
      TPoint(static_cast<int>(tx), static_cast<int>(ty)),
      TPoint(RoundInt(tx - HS * std::cos(theta - HA / 2)), RoundInt(ty + HS * std::sin(theta - HA / 2))),
      TPoint(RoundInt(tx - sx - HM * std::cos(theta)), RoundInt(ty - sy + HM * std::sin(theta))),
      TPoint(RoundInt(cx - sx), RoundInt(cy - sy)),
      TPoint(RoundInt(cx + sx), RoundInt(cy + sy)),
      TPoint(RoundInt(tx + sx - HM * std::cos(theta)), RoundInt(ty + sy + HM * std::sin(theta))),
  };
  C->Brush()->SetStyle(bsSolid);
  const int DX = Layout.ShadowDx(), DY = Layout.ShadowDy();
  // The shadow is drawn first, so the needle covers it. It is moved by minus the offsets: ShadowDx
  // 3 places it 3 pixels left.
  if (DX != 0 || DY != 0) {
    std::vector<TPoint> shadow = p;
    for (TPoint& q : shadow) q = TPoint(q.X - DX, q.Y - DY);
    C->Pen()->SetColor(Layout.ShadowColor());
    C->Brush()->SetColor(Layout.ShadowColor());
    C->Polygon(shadow);
  }
  C->Pen()->SetColor(Layout.ColorOutline());
  C->Brush()->SetColor(Layout.ColorBody());
  C->Polygon(p);
}

// The rims are painted over everything drawn so far, hiding any needle or band that crosses them.
void TMeter::PaintRimsAndHub(TCanvas* C, int W, int H) {
  const int S = FSizeAnchor, cx = FMeterCenterX, cy = FMeterCenterY;
  const int side = FSRim, top = FTRim, bottom = H - FBRim;
  C->Brush()->SetStyle(bsSolid);
  C->Pen()->SetColor(FColorCover);
  C->Brush()->SetColor(FColorCover);
  C->Rectangle(0, 0, side - 1, H);
  C->Rectangle(0, 0, W, top);
  C->Rectangle(W - side, 0, W, H);
  C->Rectangle(0, bottom, W, H);

  // The window edge is white along the bottom and right and gray along the top and left, so the
  // dial looks sunken.
  const auto windowEdge = [&] {
    C->Pen()->SetColor(clWhite);
    C->MoveTo(side - 1, bottom);
    C->LineTo(W - side, bottom);
    C->LineTo(W - side, top);
    C->Pen()->SetColor(clGray);
    C->LineTo(side - 1, top);
    C->LineTo(side - 1, bottom);
  };
  if (!FAnchorCovrd) {
    windowEdge();
    return;
  }
  if (!FACoverFName.empty()) {
    windowEdge();
    const int iw = AuxACBmp->Width(), ih = AuxACBmp->Height();
    // The hub picture keeps its own size, centred on the pivot; AnchorSize does not apply to it.
    // ANDing the mask keeps the dial where it is white and blacks out the rest; ORing the picture
    // then fills those black pixels. The copy mode is restored for the later layers.
    const TRect box(cx - iw / 2, cy - ih / 2, cx - iw / 2 + iw, cy - ih / 2 + ih);
    const TCopyMode mode = C->CopyMode();
    C->SetCopyMode(cmSrcAnd);
    C->StretchDraw(box, AuxACMaskBmp.get());
    C->SetCopyMode(cmSrcPaint);
    C->StretchDraw(box, AuxACBmp.get());
    C->SetCopyMode(mode);
    return;
  }
  // The round layouts get a full disc of radius AnchorSize, whose upper-left half is edged white
  // and lower-right half gray.
  if (FMeterLayout == mlCirc270 || FMeterLayout == mlCirc300 || FMeterLayout == mlCirc360) {
    C->Ellipse(cx - S, cy - S, cx + S, cy + S);
    windowEdge();
    C->Pen()->SetColor(clWhite);
    C->Arc(cx - S, cy - S, cx + S, cy + S, cx + S, cy - S, cx - S, cy + S);
    C->Pen()->SetColor(clGray);
    C->Arc(cx - S, cy - S, cx + S, cy + S, cx - S, cy + S, cx + S, cy - S);
    return;
  }
  // A half disc on a pedestal that stands on the bottom rim.
  C->Pie(cx - S, cy - S, cx + S, cy + S, W, cy, 0, cy);
  C->Rectangle(cx - S, bottom, cx + S, cy);
  C->Pen()->SetColor(clGray);
  C->MoveTo(cx + S - 1, cy);
  C->LineTo(cx + S - 1, bottom);
  C->Pen()->SetColor(clWhite);
  C->LineTo(W - side, bottom);
  C->LineTo(W - side, top);
  C->Pen()->SetColor(clGray);
  C->LineTo(side - 1, top);
  C->LineTo(side - 1, bottom);
  C->Pen()->SetColor(clWhite);
  C->LineTo(cx - S, bottom);
  C->LineTo(cx - S, cy - 1);
  C->Arc(cx - S, cy - S, cx + S, cy + S, W, cy, 0, cy);
  C->Pen()->SetColor(clGray);
  C->Arc(cx - S, cy - S, cx + S, cy + S, cx + S, cy, cx + S, cy - S);
}

// Each lamp is a 10-pixel square whose white and silver bottom-right lines and gray top-left line
// make it look raised.
void TMeter::PaintLamp(TCanvas* C, int x0, int y0, bool Lit) {
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Lit ? FLimWatActCol : FLimWatPsvCol);
  C->Pen()->SetColor(clBlack);
  C->Rectangle(x0, y0 + 10, x0 + 10, y0);
  C->Pen()->SetColor(clWhite);
  C->Polyline({TPoint(x0 + 1, y0 + 9), TPoint(x0 + 9, y0 + 9), TPoint(x0 + 9, y0)});
  C->Pen()->SetColor(clSilver);
  C->Polyline({TPoint(x0 + 2, y0 + 8), TPoint(x0 + 8, y0 + 8), TPoint(x0 + 8, y0 + 1)});
  C->Pen()->SetColor(clGray);
  C->Polyline({TPoint(x0 + 1, y0 + 8), TPoint(x0 + 1, y0 + 1), TPoint(x0 + 9, y0 + 1)});
}

void TMeter::PaintFrame(TCanvas* C, int W, int H) {
  const auto path = [&](TColor color, std::initializer_list<TPoint> points) {
    C->Pen()->SetColor(color);
    auto it = points.begin();
    C->MoveTo(it->X, it->Y);
    for (++it; it != points.end(); ++it) C->LineTo(it->X, it->Y);
  };
  const auto continueTo = [&](TColor color, std::initializer_list<TPoint> points) {
    C->Pen()->SetColor(color);
    for (const TPoint& q : points) C->LineTo(q.X, q.Y);
  };
  const TColor light = FColWhiteLine, shadow = FColGrayLine;
  switch (FFrameStyle) {
    // The single frame is drawn in ColorBakG.
    case frmSingle:
      path(FColorBakG, {{0, H - 1}, {0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}});
      break;
    case frmSunken:
    case frmRaised: {
      const bool sunken = FFrameStyle == frmSunken;
      // Raised draws the light colour top and left and the shadow bottom and right; sunken swaps
      // the two.
      path(sunken ? shadow : light, {{0, H - 1}, {0, 0}, {W - 1, 0}});
      continueTo(sunken ? light : shadow, {{W - 1, H - 1}, {0, H - 1}});
      break;
    }
    case frmRidge:
    case frmGroove: {
      const bool ridge = FFrameStyle == frmRidge;
      const TColor first = ridge ? light : shadow, second = ridge ? shadow : light;
      path(first, {{0, 0}, {W - 2, 0}, {W - 2, H - 2}, {0, H - 2}, {0, 0}});
      path(second, {{1, H - 3}, {1, 1}, {W - 2, 1}});
      path(second, {{1, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
      break;
    }
    default: break;
  }
}

// ---- Paint -------------------------------------------------------------------------------------------

void TMeter::Paint() {
  // A hidden meter is still painted at design time. A zero size, or a radius not yet computed,
  // paints nothing.
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0 || FMeterRadius <= 0) return;
  if (FPainting) {
    Invalidate();
    return;
  }
  FPainting = true;
  // FPainting is cleared on every way out, including an exception thrown by a handler.
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FPainting};

  // Canvas state is reset on every paint, because handlers may have changed the pen, brush or copy
  // mode of this same bitmap last time.
  FBitmap->SetSize(W, H);
  TCanvas* C = FBitmap->Canvas();
  C->SetCopyMode(cmSrcCopy);
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetWidth(1);
  C->Pen()->SetMode(pmCopy);
  C->Brush()->SetStyle(bsSolid);

  // Without a usable range, the background, caption, rims, lamps and frame are still painted.
  const bool scale = RangeUsable();
  PaintBackground(C, W, H);
  C->Brush()->SetStyle(bsSolid);
  if (FScaleBkVis && scale) PaintBands(C);
  C->Brush()->SetStyle(bsClear);
  if (FScaleVis && scale) PaintScale(C);

  C->Font()->Assign(FFontCaption.get());
  C->Brush()->SetStyle(bsClear);
  // The caption is centred a third of the radius above the pivot, 30 pixels for R 90.
  C->TextOut(FMeterCenterX - C->TextWidth(FCaption) / 2,
             FMeterCenterY - RoundInt(FMeterRadius / 3) - C->TextHeight(FCaption) / 2, FCaption);

  // The secondary needle lies under the main one. The handler runs even without a scale, and
  // setting NeedleDrawn suppresses the built-in main needle.
  if (scale && FNeedle2Layout->Visible()) PaintNeedle(C, *FNeedle2Layout, FValue2);
  bool needleDrawn = false;
  if (FOnBefDrawNeedle) FOnBefDrawNeedle(this, C, needleDrawn);
  if (!needleDrawn && scale && FNeedleLayout->Visible()) PaintNeedle(C, *FNeedleLayout, FValue);

  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetMode(pmCopy);
  PaintRimsAndHub(C, W, H);
  if (FLimWatLowOn) PaintLamp(C, FSRim + 8, FTRim + 8, FUFL);
  // The high lamp ends 8 pixels inside the right rim, since W - RimSide - 18 + 10 = W - RimSide -
  // 8.
  if (FLimWatHighOn) PaintLamp(C, W - FSRim - 18, FTRim + 8, FOFL);
  if (FOnMeterRendered) FOnMeterRendered(this, C);
  PaintFrame(C, W, H);

  TCanvas* out = Canvas();
  const TCopyMode mode = out->CopyMode();
  // The whole picture is copied in one operation, and the control canvas keeps its copy mode.
  out->SetCopyMode(cmSrcCopy);
  out->Draw(0, 0, FBitmap.get());
  out->SetCopyMode(mode);
}

}  // namespace orv
