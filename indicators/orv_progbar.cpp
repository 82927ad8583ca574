// Progress bar: setters, the timer, and painting.
#include "indicators/orv_progbar.h"
#include "foundation/orv_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <typeinfo>

#include "vcl/detail/surface.h"
#include "vcl/forms.h"
#include "vcl/graphics_picture.h"
#include "vcl/graphics.h"
#include "vcl/streaming.h"
#include "vcl/winapi.h"

namespace orv {

using namespace vcl;

namespace {

// The highest gradient index, 1023 with 1024 colours; dividing i by it maps entry 0 to fraction 0
// and the last entry to fraction 1.
constexpr int kLast = TProgBar::kNumColors - 1;

// Byte-wise blend of the low three bytes, x clamped to [0, 1]; the top byte of the result is 0.
TColor Blend(TColor c1, TColor c2, double x) {
  // Fractions outside 0..1 are clamped first, so a blend never overshoots either end colour.
  x = std::clamp(x, 0.0, 1.0);
  TColor r = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int b1 = static_cast<int>((c1 >> shift) & 0xFF), b2 = static_cast<int>((c2 >> shift) & 0xFF);
    // Each channel is interpolated and truncated towards zero: blending 0 and 255 at x = 0.5 gives
    // 127.5, stored as 127.
    r |= static_cast<TColor>(static_cast<int>(b1 + (b2 - b1) * x)) << shift;
  }
  return r;
}

// Built on the first call and reused by every later one, so FormatValue always formats with the
// same settings object.
const TFormatSettings& PointSettings() {
  static const TFormatSettings s = TFormatSettings::Create();
  return s;
}

// The bar's length in pixels for fraction f of the inner length L, bounded far beyond any surface
// so that huge or infinite values stay integers.
int64_t BarPixels(double f, int L) {
  // 2^30 pixels is far beyond any surface, yet small enough that the rounded length is an exact
  // integer.
  constexpr double kLimit = 1 << 30;
  // Example: L = 292 and f = 0.1 give 29.2, rounded to 29; f = +infinity is clamped to 2^30.
  const double len = std::clamp(static_cast<double>(L) * f, -kLimit, kLimit);
  return vcl::Round(len);
}

}  // namespace

TProgBar::TProgBar(TComponent* AOwner)
    : TGraphicControl(AOwner), AuxBmp(std::make_unique<TBitmap>(10, 10)), FBitmap(std::make_unique<TBitmap>()) {
  // The hidden window receives the WM_TIMER messages of timer id 1, and the lambda routes them to
  // TimerWndProc; the destructor kills that timer before releasing the window.
  FTimerHandle = AllocateHWnd([this](TMessage& M) { TimerWndProc(M); });
  for (int i = 0; i < kNumColors; ++i)
    FSet.FBarColorArray[static_cast<size_t>(i)] = Blend(0xFF0000, 0x0000FF, static_cast<double>(i) / kLast);
  SetWidth(300);
  SetHeight(28);
}

TProgBar::~TProgBar() {
  KillTimer(FTimerHandle, 1);
  DeallocateHWnd(FTimerHandle);
}

// ---- Timer ----------------------------------------------------------------------------------------

bool TProgBar::Designing() const { return ComponentState().Contains(csDesigning); }

void TProgBar::TimerWndProc(TMessage& Message) {
  // Messages other than WM_TIMER go to the default window procedure.
  if (Message.Msg != WM_TIMER) {
    Message.Result = DefWindowProc(FTimerHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  // A tick runs user code (OnAutoInc, and OnShowValue through Paint); catching here keeps
  // exceptions from leaving the window procedure and hands them to the application's handler.
  try {
    DoTimer();
  } catch (...) {
    Application->HandleException(this);
  }
}

void TProgBar::StartTimer(int Interval) {
  if (SetTimer(FTimerHandle, 1, static_cast<UINT>(Interval), nullptr) == 0)
    throw EORVProgBar("Component \"" + Name() + "\": no timer available");
}

void TProgBar::InitTimer() {
  // Marks the next tick as the first, so DoTimer switches to RepeatInterval after it; the old
  // timer is killed even when no new one starts, which stops ticking when AutoInc is off.
  FIsStart = true;
  KillTimer(FTimerHandle, 1);
  if (FStartIv > 0 && FTimerEnabled) StartTimer(FStartIv);
}

void TProgBar::UpdateTimer() {
  // Ends the start phase; only InitTimer sets FIsStart again.
  FIsStart = false;
  KillTimer(FTimerHandle, 1);
  if (FRepeatIv > 0 && FTimerEnabled) StartTimer(FRepeatIv);
}

void TProgBar::DoTimer() {
  // The first tick came after StartInterval; re-arming here spaces the following ticks by
  // RepeatInterval.
  if (FIsStart) UpdateTimer();
  // Value is stepped and repainted before OnAutoInc runs, so the handler sees the new Value.
  AutoIncEvent(this);
  if (FOnAutoInc) FOnAutoInc(this);
}

void TProgBar::AutoIncEvent(TObject*) {
  // Not limited to Max: f may exceed 1, and only BarPixels bounds the resulting length.
  FSet.FProgValue += FAutoIncStep;
  Paint();
}

void TProgBar::SetAutoInc(bool Value) {
  // Setting the current value again returns here, so it does not restart the start interval.
  if (Value == FTimerEnabled) return;
  FTimerEnabled = Value;
  // While designing only the flag is stored and no system timer runs.
  if (Designing()) return;
  if (Value)
    InitTimer();
  else
    KillTimer(FTimerHandle, 1);
}

void TProgBar::SetAutoIncStep(double Value) {
  // A zero step would make ticks do nothing, so it is ignored and the old step stays; negative
  // steps are accepted and count down.
  if (Value != 0 && Value != FAutoIncStep) FAutoIncStep = Value;
}

void TProgBar::SetRepeatInterval(int Value) {
  // Values below 10 ms become 10: SetRepeatInterval(5) stores 10, or returns early if 10 was
  // already set.
  Value = std::max(Value, 10);
  if (Value == FRepeatIv) return;
  FRepeatIv = Value;
  // UpdateTimer also ends a pending start phase: the next tick comes after the new RepeatInterval.
  if (!Designing()) UpdateTimer();
}

void TProgBar::SetStartInterval(int Value) {
  Value = std::max(Value, 10);
  if (Value == FStartIv) return;
  FStartIv = Value;
  // Restarts from the start phase, so the next tick waits the new StartInterval.
  if (!Designing()) InitTimer();
}

void TProgBar::SetOnAutoInc(TNotifyEvent Value) {
  FOnAutoInc = std::move(Value);
  // Restarts the repeat timer, ending any pending start phase; with AutoInc off UpdateTimer only
  // kills the timer.
  if (!Designing()) UpdateTimer();
}

// ---- Setters --------------------------------------------------------------------------------------

template <class T>
void TProgBar::Change(T& Field, T Value) {
  ChangeSetting(Field, Value, [this] { Paint(); });
}

void TProgBar::SetRange(double AMin, double AMax) {
  // Bounds given in either order are stored sorted: SetRange(100, 0) gives Min 0 and Max 100.
  // SetMin and SetMax alone do not sort.
  FSet.FProgMin = std::min(AMin, AMax);
  FSet.FProgMax = std::max(AMin, AMax);
  Paint();
}

TColor TProgBar::GetBarColorElem(int ix) const {
  return ix >= 0 && ix < kNumColors ? FSet.FBarColorArray[static_cast<size_t>(ix)] : clBlack;
}

void TProgBar::SetBarColorElem(int ix, TColor Value) {
  if (ix >= 0 && ix < kNumColors) FSet.FBarColorArray[static_cast<size_t>(ix)] = Value;
}

void TProgBar::SetColorMin(TColor Value) {
  // Entries 1..1022 are reblended between the new entry 0 and the current entry 1023, overwriting
  // colours set one by one through SetBarColors in that span.
  FSet.FBarColorArray[0] = Value;
  for (int i = 1; i < kLast; ++i)
    FSet.FBarColorArray[static_cast<size_t>(i)] = Blend(Value, FSet.FBarColorArray[kLast], static_cast<double>(i) / kLast);
  Paint();
}

void TProgBar::SetColorMax(TColor Value) {
  FSet.FBarColorArray[kLast] = Value;
  for (int i = 1; i < kLast; ++i)
    FSet.FBarColorArray[static_cast<size_t>(i)] = Blend(FSet.FBarColorArray[0], Value, static_cast<double>(i) / kLast);
  Paint();
}

void TProgBar::SetColorScheme(TColorScheme Value) {
  // The scheme's frame line colours are applied before the repaint, so this Paint already draws
  // frames with them.
  ChangeSetting(FSet.FColorScheme, Value, [&] {
    FSet.FLines.ApplyScheme(Value);
    Paint();
  });
}

void TProgBar::SetBackGroundImg(const std::string& Value) {
  // An empty name drops the image: AuxBmp keeps its pixels, but Paint draws it only while
  // FBakGndFile is non-empty.
  if (Value.empty()) {
    FSet.FBakGndFile.clear();
    Paint();
    return;
  }
  try {
    TPicture loaded;  // BMP, PNG or JPEG
    loaded.LoadFromFile(Value);
    AuxBmp->Assign(loaded.Graphic());
    // The name is stored only after both the load and the copy into AuxBmp succeeded, so
    // BackGroundImg names the picture AuxBmp holds.
    FSet.FBakGndFile = Value;
  } catch (const Exception&) {
    return;  // the previous image and name stay
  }
  Paint();
}

void TProgBar::SetValue(double Value) { Change(FSet.FProgValue, Value); }
void TProgBar::SetMax(double Value) { Change(FSet.FProgMax, Value); }
void TProgBar::SetMin(double Value) { Change(FSet.FProgMin, Value); }
void TProgBar::SetDirection(TDirection Value) { Change(FSet.FDirection, Value); }
void TProgBar::SetColorBackGnd(TColor Value) { Change(FSet.FColorBakG, Value); }
void TProgBar::SetColorGrid(TColor Value) { Change(FSet.FColorGrid, Value); }
void TProgBar::SetColorMapMode(TColorMapping Value) { Change(FSet.FColorMapMode, Value); }
void TProgBar::SetColorMargin(TColor Value) { Change(FSet.FColorMargin, Value); }
void TProgBar::SetFrameStyleInner(TFrameStyle Value) { Change(FSet.FInnerFrameSt, Value); }
void TProgBar::SetFrameStyleOuter(TFrameStyle Value) { Change(FSet.FOuterFrameSt, Value); }
void TProgBar::SetGridDist(int Value) { Change(FSet.FGridDist, Value); }
void TProgBar::SetMarginBottom(int Value) { Change(FSet.FMarginBottom, Value); }
void TProgBar::SetMarginLeft(int Value) { Change(FSet.FMarginLeft, Value); }
void TProgBar::SetMarginRight(int Value) { Change(FSet.FMarginRight, Value); }
void TProgBar::SetMarginTop(int Value) { Change(FSet.FMarginTop, Value); }
void TProgBar::SetShowColorGradient(bool Value) { Change(FSet.FColorGrad, Value); }
void TProgBar::SetTextAlignment(TAlignment Value) { Change(FSet.FAlignment, Value); }

// These redraw even when the value is unchanged.
void TProgBar::SetTextPosX(int Value) {
  // Clamped to the control's current size; std::max keeps the upper bound from falling below 0
  // when Width is negative, since std::clamp needs hi >= lo.
  FSet.FTextPosX = std::clamp(Value, 0, std::max(0, Width()));
  Paint();
}

void TProgBar::SetTextPosY(int Value) {
  FSet.FTextPosY = std::clamp(Value, 0, std::max(0, Height()));
  Paint();
}

void TProgBar::SetTextDecPlaces(int Value) {
  // -1 and -2 select exponent notation in FormatValue; 0..10 are decimal places.
  FSet.FTextDecPlaces = std::clamp(Value, -2, 10);
  Paint();
}

void TProgBar::SetTextAngle(int Value) {
  // Degrees; DrawValueText turns this into tenths of a degree for the font.
  FSet.FTextAngle = std::clamp(Value, 0, 360);
  Paint();
}

void TProgBar::SetTextVisible(bool Value) {
  FSet.FShowValue = Value;
  Paint();
}

void TProgBar::SetOnShowValue(TBeforeShowValueEvent Value) {
  FSet.FOnShowValue = std::move(Value);
  Paint();
}

void TProgBar::Assign(TPersistent* Source) {
  // Only another TProgBar is copied field by field; FSet carries the look, value, range and
  // OnShowValue, while the timer fields stay this control's own.
  auto* src = dynamic_cast<TProgBar*>(Source);
  if (src == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  FSet = src->FSet;
  // The bitmap is copied along with FSet so that the copied FBakGndFile still names the picture
  // that is drawn.
  AuxBmp->Assign(src->AuxBmp.get());
  Paint();
}

void TProgBar::AssignTo(TPersistent* Dest) {
  if (!AssignToOwnClass(this, Dest)) TGraphicControl::AssignTo(Dest);
}

// ---- Value text -----------------------------------------------------------------------------------

std::string TProgBar::FormatValue() const {
  const double v = FSet.FProgValue;
  // Non-negative counts print fixed-point: 3.14159 with 2 places gives "3.14".
  if (FSet.FTextDecPlaces >= 0) return Format("%.*f", {FSet.FTextDecPlaces, v}, PointSettings());
  std::string text = FloatToStrF(v, ffExponent, 4, 4, PointSettings());
  // For -1 the two leading exponent digits are dropped when both are zero: "1.235E+0012" becomes
  // "1.235E+12", while "1.235E+0123" becomes eleven asterisks, the same length.
  if (FSet.FTextDecPlaces == -1) {
    const size_t e = text.find('E');
    // Checks that the sign and the two digits after it exist before comparing them.
    if (e != std::string::npos && e + 3 < text.size()) {
      if (text.compare(e + 2, 2, "00") == 0)
        text.erase(e + 2, 2);
      else
        text.assign(text.size(), '*');
    }
  }
  return text;
}

std::string TProgBar::ValueText() {
  std::string text = FormatValue();
  // The handler gets the formatted text by reference and may replace it; Paint calls this for
  // every repaint that shows the text.
  if (FSet.FOnShowValue) FSet.FOnShowValue(this, text);
  return text;
}

// ---- Painting -------------------------------------------------------------------------------------

// L, T, R, B: the box as Rectangle takes it (right and bottom outside).
void TProgBar::DrawFrameStyle(TCanvas* C, TFrameStyle Style, int L, int T, int R, int B) {
  TPen* pen = C->Pen();
  // A clear brush makes Rectangle draw only the outline, leaving the bar and background inside
  // untouched.
  C->Brush()->SetStyle(bsClear);
  // Resets the bottom-left and top-right corner pixels, where the two line colours meet, to the
  // margin colour.
  const auto corners = [&] {
    C->SetPixels(L, B - 1, FSet.FColorMargin);
    C->SetPixels(R - 1, T, FSet.FColorMargin);
  };
  switch (Style) {
    case frmSingle:
      pen->SetColor(FSet.FLines.Gray);
      C->Rectangle(L, T, R, B);
      break;
    case frmSunken:
    case frmRaised: {
      const bool sunken = Style == frmSunken;
      pen->SetColor(sunken ? FSet.FLines.Black : FSet.FLines.White);
      // Top and left edges in the first colour, bottom and right in the second; swapping the two
      // colours turns sunken into raised.
      C->MoveTo(L + 1, B - 3);
      C->LineTo(L + 1, T + 1);
      C->LineTo(R - 1, T + 1);
      pen->SetColor(sunken ? FSet.FLines.White : FSet.FLines.Black);
      C->MoveTo(L + 1, B - 1);
      C->LineTo(R - 1, B - 1);
      C->LineTo(R - 1, T);
      pen->SetColor(FSet.FLines.Gray);
      C->Rectangle(L, T, R - 1, B - 1);
      corners();
      break;
    }
    case frmRidge:
    case frmGroove: {
      const bool ridge = Style == frmRidge;
      pen->SetColor(ridge ? FSet.FLines.Gray : FSet.FLines.White);
      // Two boxes offset by one pixel; the colour drawn second lies on top and decides between
      // ridge and groove.
      C->Rectangle(L + 1, T + 1, R, B);
      pen->SetColor(ridge ? FSet.FLines.White : FSet.FLines.Gray);
      C->Rectangle(L, T, R - 1, B - 1);
      corners();
      break;
    }
    default: break;
  }
}

void TProgBar::DrawBar(TCanvas* C, int W, int H) {
  const int ML = FSet.FMarginLeft, MR = FSet.FMarginRight, MT = FSet.FMarginTop, MB = FSet.FMarginBottom;
  const bool horizontal = FSet.FDirection == growRightward || FSet.FDirection == growLeftward;
  // Any other direction draws neither bar nor grid.
  if (FSet.FDirection != growRightward && FSet.FDirection != growLeftward && FSet.FDirection != growUpward &&
      FSet.FDirection != growDownward)
    return;
  // Inner length along the growth direction; at the default 300 x 28 with margins 4, a horizontal
  // bar has L = 292.
  const int L = horizontal ? W - ML - MR : H - MT - MB;
  double f;
  // Example: Value 10 in 0..100 gives f = 0.1 and n = Round(29.2) = 29 pixels.
  if (FSet.FProgMax != FSet.FProgMin)
    f = (FSet.FProgValue - FSet.FProgMin) / (FSet.FProgMax - FSet.FProgMin);
  else
    f = FSet.FProgValue > FSet.FProgMin ? 1.0 : 0.0;
  // NaN comes from a NaN Value or infinite bounds (infinity minus infinity) and is drawn as an
  // empty bar.
  if (std::isnan(f)) f = 0;
  const int64_t n = BarPixels(f, L);
  // At or below Min, n is 0 or negative, and neither the bar nor the grid is drawn.
  if (n <= 0) return;

  // Only the lines that can show are drawn: k runs over the part of the bar inside the control.
  const int64_t visible = std::min<int64_t>(n, horizontal ? W : H);
  // The origin edge and the step away from it: k's line is at origin + step * k (+ -1 when
  // growing towards smaller coordinates).
  int origin, step;
  switch (FSet.FDirection) {
    case growRightward: origin = ML; step = 1; break;
    case growLeftward: origin = W - MR - 1; step = -1; break;
    case growDownward: origin = MT; step = 1; break;
    default: origin = H - MB - 1; step = -1; break;
  }
  const int across0 = horizontal ? MT : ML, across1 = horizontal ? H - MB : W - MR;
  // Rightward with ML = 4 and n = 29: origin 4, far 32; leftward with W = 300 and MR = 4: origin
  // 295, far 267.
  const int far = origin + step * static_cast<int>(visible - 1);  // the last line drawn

  if (!FSet.FColorGrad) {
    C->Pen()->SetColor(ColorMin());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(ColorMin());
    // Orders the two ends and makes the far edge exclusive, as Rectangle expects: columns 4..32
    // become Rectangle(4, MT, 33, H - MB).
    const int a = std::min(origin, far), b = std::max(origin, far) + 1;
    if (horizontal)
      C->Rectangle(a, across0, b, across1);
    else
      C->Rectangle(across0, a, across1, b);
  } else {
    const auto index = [&](int64_t k) -> int {
      int64_t ix;
      switch (FSet.FColorMapMode) {
        case cgmCover: ix = vcl::Round(static_cast<double>(k) * kLast / L); break;
        case cgmMove:
          ix = vcl::Round(static_cast<double>(k) * kLast / L) - vcl::Round(static_cast<double>(n - 1) * kLast / L) + kLast;
          break;
        default: ix = vcl::Round(static_cast<double>(k) * kLast / static_cast<double>(n)); break;
      }
      // cgmMove gives negative indexes near the origin when n exceeds L, and cgmCover exceeds 1023
      // past L; both are clamped.
      return static_cast<int>(std::clamp<int64_t>(ix, 0, kLast));
    };
    // The lines are written straight into the bitmap's rows: one colour per line across the bar.
    const int a0 = std::max(across0, 0), a1 = std::min(across1, horizontal ? H : W);
    const auto pixel = [&](int64_t k) {
      // Pixels are written into FBitmap's rows, so this relies on C being FBitmap's canvas, as
      // Paint passes it.
      return detail::RgbFromColor(ColorToRGB(FSet.FBarColorArray[static_cast<size_t>(index(k))]));
    };
    if (horizontal) {
      // Horizontal bars share one row pattern: it is built once in FRow over lo..hi, then copied
      // into every row across the bar.
      FRow.assign(static_cast<size_t>(W), 0);
      int lo = W, hi = -1;
      for (int64_t k = 0; k < visible; ++k) {
        const int x = origin + step * static_cast<int>(k);
        // Lines outside the control are skipped; if none is inside, lo and hi stay W and -1 and
        // the copy loop does nothing.
        if (x < 0 || x >= W) continue;
        FRow[static_cast<size_t>(x)] = pixel(k);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
      for (int y = a0; y < a1 && lo <= hi; ++y) {
        auto* row = static_cast<uint32_t*>(FBitmap->ScanLine(y));
        std::copy(FRow.begin() + lo, FRow.begin() + hi + 1, row + lo);
      }
    } else {
      for (int64_t k = 0; k < visible; ++k) {
        const int y = origin + step * static_cast<int>(k);
        if (y < 0 || y >= H || a0 >= a1) continue;
        auto* row = static_cast<uint32_t*>(FBitmap->ScanLine(y));
        std::fill(row + a0, row + a1, pixel(k));
      }
    }
  }

  // Grid lines from the origin edge; growing rightward (or leftward) the last one may mark the
  // first column past the bar, as a grid at the bar's end.
  if (FSet.FGridDist > 1) {
    C->Pen()->SetColor(FSet.FColorGrid);
    // Horizontal bars allow k = n, one column past the bar. Rightward from 4 with GridDist 10 and
    // n = 30: lines at 4, 14, 24 and 34.
    const int64_t last = std::min<int64_t>(horizontal ? n : n - 1, horizontal ? W : H);
    for (int64_t k = 0; k <= last; k += FSet.FGridDist) {
      const int at = origin + step * static_cast<int>(k);
      if (horizontal) {
        C->MoveTo(at, across0);
        C->LineTo(at, across1);
      } else {
        C->MoveTo(across0, at);
        C->LineTo(across1, at);
      }
    }
  }
}

void TProgBar::DrawValueText(TCanvas* C) {
  C->Font()->Assign(Font());
  LOGFONT lf = Font()->LogFont();
  // Escapement and orientation are given in tenths of a degree.
  lf.lfEscapement = FSet.FTextAngle * 10;
  lf.lfOrientation = FSet.FTextAngle * 10;
  lf.lfCharSet = 1;
  lf.lfOutPrecision = 0;
  lf.lfClipPrecision = 0;
  lf.lfQuality = 0;
  lf.lfPitchAndFamily = 0;
  C->Font()->SetHandle(CreateFontIndirectW(lf));
  C->Brush()->SetStyle(bsClear);

  const std::string text = ValueText();
  const double a = FSet.FTextAngle * std::numbers::pi / 180.0;
  const int m = C->TextWidth(text) / 2, t = C->TextHeight(text) / 2;
  const double s = std::sin(a), co = std::cos(a);
  // At 0 degrees left-justified text starts half a height above the point (dx 0, dy -t), so the
  // point lies on its centre line.
  double dx = -t * s, dy = -t * co;
  if (FSet.FAlignment != taLeftJustify) {
    // Centred text moves back half its width along the turned baseline, right-justified the full
    // width: at 90 degrees centred gives dx = -t, dy = m.
    const int mm = FSet.FAlignment == taCenter ? m : 2 * m;
    dx = -mm * co - t * s;
    dy = mm * s - t * co;
  }
  C->TextOut(FSet.FTextPosX + static_cast<int>(vcl::Round(dx)), FSet.FTextPosY + static_cast<int>(vcl::Round(dy)), text);
}

void TProgBar::Paint() {
  // Hidden controls are painted only while designing; a zero or negative size paints nothing.
  if (!Visible() && !Designing()) return;
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  const int ML = FSet.FMarginLeft, MR = FSet.FMarginRight, MT = FSet.FMarginTop, MB = FSet.FMarginBottom;
  // The off-screen bitmap is resized to the control and redrawn completely on every paint.
  FBitmap->SetSize(W, H);
  TCanvas* c = FBitmap->Canvas();
  c->SetCopyMode(cmSrcCopy);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetMode(pmCopy);
  c->Brush()->SetStyle(bsSolid);

  c->Pen()->SetColor(FSet.FColorMargin);
  c->Brush()->SetColor(FSet.FColorMargin);
  c->Rectangle(0, 0, W, H);
  c->Pen()->SetColor(FSet.FColorBakG);
  c->Brush()->SetColor(FSet.FColorBakG);
  c->Rectangle(ML, MT, W - MR, H - MB);
  if (!FSet.FBakGndFile.empty()) {
    try {
      // If stretching the image throws, the inner area is filled again with the background brush
      // still set above.
      c->StretchDraw(TRect(ML, MT, W - MR, H - MB), AuxBmp.get());
    } catch (const Exception&) {
      c->Rectangle(ML, MT, W - MR, H - MB);
    }
  }

  // Order matters: the bar covers the background, frames are drawn over the bar's edges, and the
  // text comes last, on top.
  DrawBar(c, W, H);
  DrawFrameStyle(c, FSet.FInnerFrameSt, ML, MT, W - MR, H - MB);
  DrawFrameStyle(c, FSet.FOuterFrameSt, 0, 0, W, H);
  if (FSet.FShowValue) DrawValueText(c);

  TCanvas* out = Canvas();
  // The control canvas's copy mode is saved and restored, so the copy leaves it as other drawing
  // expects.
  const TCopyMode mode = out->CopyMode();
  out->SetCopyMode(cmSrcCopy);
  out->Draw(0, 0, FBitmap.get());
  out->SetCopyMode(mode);
}

// ---- Published properties -------------------------------------------------------------------------

namespace {

const vcl::TClassRegistration Registration([] {
  RegisterFoundationEnums();
  // The names are listed in TColorMapping's declaration order and must stay so.
  RegisterEnum<TColorMapping>("TColorMapping", {"cgmCover", "cgmStretch", "cgmMove"});
  // Width and Height defaults match the constructor; the other non-colour defaults match the
  // member initialisers.
  RegisterClass<TProgBar, TControl>("TProgBar")
      .Unpublish(vcl::kDragDockProperties)
      .Default("Width", 300)
      .Default("Height", 28)
      .Unpublish("ParentColor")
      .Unpublish("Color")
      .Unpublish("Enabled")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Prop("AutoInc", &TProgBar::AutoInc, &TProgBar::SetAutoInc, false)
      .Prop("AutoIncStep", &TProgBar::AutoIncStep, &TProgBar::SetAutoIncStep, 1.0)
      .Prop("RepeatInterval", &TProgBar::RepeatInterval, &TProgBar::SetRepeatInterval, 700)
      .Prop("StartInterval", &TProgBar::StartInterval, &TProgBar::SetStartInterval, 1500)
      .Prop("FrameStyleOuter", &TProgBar::FrameStyleOuter, &TProgBar::SetFrameStyleOuter, frmRaised)
      .Prop("FrameStyleInner", &TProgBar::FrameStyleInner, &TProgBar::SetFrameStyleInner, frmSunken)
      .Prop("Max", &TProgBar::Max, &TProgBar::SetMax, 100.0)
      .Prop("Min", &TProgBar::Min, &TProgBar::SetMin, 0.0)
      .Prop("Value", &TProgBar::Value, &TProgBar::SetValue, 10.0)
      .Prop("Direction", &TProgBar::Direction, &TProgBar::SetDirection, growRightward)
      .Color("ColorMin", &TProgBar::ColorMin, &TProgBar::SetColorMin, clBlue)
      .Color("ColorMax", &TProgBar::ColorMax, &TProgBar::SetColorMax, clRed)
      .Color("ColorMargin", &TProgBar::ColorMargin, &TProgBar::SetColorMargin, clSilver)
      .Color("ColorBackGnd", &TProgBar::ColorBackGnd, &TProgBar::SetColorBackGnd, clSilver)
      .Prop("ShowColorGradient", &TProgBar::ShowColorGradient, &TProgBar::SetShowColorGradient, false)
      .Color("ColorGrid", &TProgBar::ColorGrid, &TProgBar::SetColorGrid, clBlack)
      .Prop("GridDist", &TProgBar::GridDist, &TProgBar::SetGridDist, 0)
      .Prop("ColorScheme", &TProgBar::ColorScheme, &TProgBar::SetColorScheme, colsFixed)
      .Prop("ColorMapMode", &TProgBar::ColorMapMode, &TProgBar::SetColorMapMode, cgmStretch)
      .Prop("MarginLeft", &TProgBar::MarginLeft, &TProgBar::SetMarginLeft, 4)
      .Prop("MarginRight", &TProgBar::MarginRight, &TProgBar::SetMarginRight, 4)
      .Prop("MarginTop", &TProgBar::MarginTop, &TProgBar::SetMarginTop, 4)
      .Prop("MarginBottom", &TProgBar::MarginBottom, &TProgBar::SetMarginBottom, 4)
      .Prop("BackGroundImg", &TProgBar::BackGroundImg, &TProgBar::SetBackGroundImg, std::string())
      .Prop("TextPosX", &TProgBar::TextPosX, &TProgBar::SetTextPosX, 14)
      .Prop("TextPosY", &TProgBar::TextPosY, &TProgBar::SetTextPosY, 14)
      .Prop("TextDecPlaces", &TProgBar::TextDecPlaces, &TProgBar::SetTextDecPlaces, 0)
      .Prop("TextAngle", &TProgBar::TextAngle, &TProgBar::SetTextAngle, 0)
      .Prop("TextAlignment", &TProgBar::TextAlignment, &TProgBar::SetTextAlignment, taCenter)
      .Prop("TextVisible", &TProgBar::TextVisible, &TProgBar::SetTextVisible, true)
      .Event("OnAutoInc", &TProgBar::OnAutoInc, &TProgBar::SetOnAutoInc)
      .Event("OnShowValue", &TProgBar::OnShowValue, &TProgBar::SetOnShowValue);
});

}  // namespace

}  // namespace orv
