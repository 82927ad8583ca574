// TNumIO2: geometry and painting through an off-screen bitmap.
#include <algorithm>
#include <cmath>

#include "numeric/orv_numio2.h"
#include "vcl/graphics.h"
#include "vcl/look.h"

namespace orv {

using namespace vcl;

namespace {

// Holds the font's tallest capitals, brackets and a descender, so that text rows do not move with
// what is shown.
const std::string kSampleText = "\xC3\x84\xC3\x89\xC3\x96\xC3\x9C[]gy";  // ÄÉÖÜ[]gy

// Draws a polyline from the first point through the rest. The list must hold at least one point,
// because the first one is read unchecked.
void Line(TCanvas* C, std::initializer_list<TPoint> Points) {
  auto it = Points.begin();
  C->MoveTo(it->X, it->Y);
  for (++it; it != Points.end(); ++it) C->LineTo(it->X, it->Y);
}

}  // namespace

// ---- Geometry ---------------------------------------------------------------------------------------

int TNumIO2::TextWidthOf(const std::string& S) {
  // Measures with the off-screen canvas after copying the control's font onto it, so widths match
  // what Paint draws.
  TCanvas* c = FBitmap->Canvas();
  c->Font()->Assign(Font());
  return c->TextWidth(S);
}

// Measures kSampleText rather than the shown buffer, so the text row stays put whatever is typed.
int TNumIO2::SampleTextHeight() {
  TCanvas* c = FBitmap->Canvas();
  c->Font()->Assign(Font());
  return c->TextHeight(kSampleText);
}

// Collects the offsets the paint steps share. G is the strip the gauge takes at the bottom, and
// TextTop centres a sample-height row in the rest: Height 21, no gauge and sample height 15 give
// (21 - 0 - 15) / 2 = 3. ButX0 puts the buttons one button space after the text box. P is the
// width the buttons claim before the right-hand text, or 0 when they are hidden.
TNumIO2::TLayout TNumIO2::Layout() {
  TLayout L;
  L.G = FGauge.Visible ? FGauge.Height + FGauge.TopMarg + 1 : 0;
  L.TextTop = (Height() - L.G - SampleTextHeight()) / 2;
  L.ButX0 = FSet.FLeftSpace + FSet.FTextBoxWidth + FBut.Space;
  L.ButHalf = FBut.Height / 2;
  L.P = FBut.Visible ? FBut.Width + FBut.Space : 0;
  L.GaugeBox = TRect(FGauge.LeftMarg, Height() - FGauge.Height - 1, FGauge.LeftMarg + FGauge.Width, Height() - 1);
  return L;
}

// Turns a mouse X into a caret index using an average character width rather than measuring each
// prefix. Example: buffer "123" at 21 pixels gives cw 7; left-justified with LS 10, X 25 gives c =
// 12, then (12 + 3) / 7 = 2. Adding cw / 2 rounds to the nearest boundary, and the result never
// passes the buffer's length.
int TNumIO2::XCoordsToCharPos(int X) {
  const std::string& b = FSet.FInBuffer;
  if (b.empty()) return 0;
  const int tw = TextWidthOf(b);
  // Kept at least 1, so the division below is never by zero when the text measures narrower than
  // its character count.
  const int cw = std::max(1, tw / static_cast<int>(b.size()));
  const int LS = FSet.FLeftSpace, TB = FSet.FTextBoxWidth;
  int c;
  switch (FSet.FAlignment) {
    case taLeftJustify: c = X - LS - 3; break;
    case taRightJustify: c = X + tw - LS - TB + 3; break;
    default: c = X - LS - (TB - tw) / 2 - 1; break;
  }
  c = std::max(c, 0);
  return std::min((std::min(c, tw) + cw / 2) / cw, static_cast<int>(b.size()));
}

// Gives the X where character N begins, using the same alignment offsets as the text placement in
// PaintBox so selections line up with the drawn text. N is clamped into the buffer first.
int TNumIO2::CharPosToXCoords(int N) {
  const std::string& b = FSet.FInBuffer;
  N = std::clamp(N, 0, static_cast<int>(b.size()));
  const int w = TextWidthOf(b.substr(0, static_cast<size_t>(N)));
  const int tw = TextWidthOf(b);
  const int LS = FSet.FLeftSpace, TB = FSet.FTextBoxWidth;
  switch (FSet.FAlignment) {
    case taLeftJustify: return w + LS + 4;
    case taRightJustify: return w + LS + TB - tw - 2;
    default: return w + LS + (TB - tw) / 2 + 2;
  }
}

// ---- Painting ---------------------------------------------------------------------------------------

void TNumIO2::PaintSideText(TCanvas* C, const std::string& Text, int X, int Y) {
  // Disabled text is embossed: white one pixel down and right, then gray on top. A clear brush
  // keeps the second pass from blotting out the first, and the solid brush is restored for later
  // steps.
  if (Text.empty()) return;
  if (FEnabled) {
    C->Font()->SetColor(FSet.FColorOutText);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FSet.FColorOutBG);
    C->TextOut(X, Y, Text);
    return;
  }
  C->Brush()->SetStyle(bsClear);
  C->Font()->SetColor(clWhite);
  C->TextOut(X + 1, Y + 1, Text);
  C->Font()->SetColor(clGray);
  C->TextOut(X, Y, Text);
  C->Brush()->SetStyle(bsSolid);
}

// The pair of spin buttons: one outlined face split in two, light lines on the top and left of
// each half and a dark line along the bottom and right of the pair, arrows of three rows.
void TNumIO2::PaintButtons(TCanvas* C, const TLayout& L) {
  const int X0 = L.ButX0, b = L.ButHalf, BW = FBut.Width;
  C->Pen()->SetColor(clGray);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(FBut.Color);
  // Outline of both halves, 2b pixels high, with the divider on row b - 1.
  C->Rectangle(X0, 0, X0 + BW + 1, 2 * b - 1);
  Line(C, {{X0, b - 1}, {X0 + BW, b - 1}});
  if (FBut.Is3D) {
    C->Pen()->SetColor(clWhite);
    Line(C, {{X0 + 1, 2 * b - 3}, {X0 + 1, b}, {X0 + BW, b}});
    Line(C, {{X0 + 1, b - 2}, {X0 + 1, 1}, {X0 + BW, 1}});
    C->Pen()->SetColor(clBlack);
    Line(C, {{X0 + 1, 2 * b - 1}, {X0 + BW + 1, 2 * b - 1}, {X0 + BW + 1, 1}});
  }
  const TColor arrow = FEnabled ? clBlack : clGray;
  const int xc = X0 + 1 + BW / 2, m = b / 2;
  // Row k of an arrow runs from xc - k to xc + k, the end pixel excluded as a line's is.
  const auto row = [&](int k, int y) { FillSolid(C, TRect(xc - k, y, xc + k, y + 1), arrow); };
  // Rows k = 1..3 are 2, 4 and 6 pixels wide. With b 10 (so m 5), the up arrow fills rows 4, 5 and
  // 6 and the down arrow rows 15, 14 and 13.
  for (int k = 1; k <= 3; ++k) {
    row(k, m - 2 + k);      // up: the narrow row on top
    row(k, b + m + 1 - k);  // down: the narrow row at the bottom
  }
}

void TNumIO2::PaintGauge(TCanvas* C, const TLayout& L) {
  const TRect& r = L.GaugeBox;
  const int gx = r.Left, gw = FGauge.Width, y1 = r.Top, y2 = r.Bottom;
  const TFrameStyle st = FGauge.FrameSt;
  // With no frame the outline takes the background colour, so no border shows.
  C->Pen()->SetColor(st != frmNone ? FGauge.ColorFrm : FGauge.ColorBg);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(FGauge.ColorBg);
  C->Rectangle(gx, y1, gx + gw, y2);

  const double lo = FSet.FMinimum, hi = FSet.FMaximum;
  // Equal ends show a full bar, and a NaN fraction shows none. Example: range 0..10, value 5 and
  // width 80 give f 0.5 and a 40-pixel bar.
  double f = hi == lo ? 1.0 : (Value() - lo) / (hi - lo);
  f = std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0);
  const TColor bar = FEnabled ? FGauge.Color : clGray;
  C->Pen()->SetColor(bar);
  C->Brush()->SetColor(bar);
  const int len = static_cast<int>(std::nearbyint(gw * f));
  if (len > 0) C->Rectangle(gx, y1, gx + len, y2);

  if (st == frmNone) return;
  const TFrameLines& ln = FSet.FLines;
  C->Pen()->SetColor(st == frmSingle ? FGauge.ColorFrm : st == frmRidge ? ln.White : ln.Gray);
  C->Brush()->SetStyle(bsClear);
  // The frame is drawn after the bar with a clear brush, so the bar cannot cover the border.
  C->Rectangle(gx, y1, gx + gw, y2);
  C->Brush()->SetStyle(bsSolid);
  if (st == frmSingle) return;
  // The inner colour goes along the top and left, the outer along the bottom and right. Sunken is
  // dark inside and light outside, raised swaps them, and ridge uses gray for both.
  const auto [inner, outer] = [&]() -> std::pair<TColor, TColor> {
    switch (st) {
      case frmSunken: return {ln.Black, ln.White};
      case frmRaised: return {ln.White, ln.Black};
      case frmRidge: return {ln.Gray, ln.Gray};
      default: return {ln.White, ln.White};
    }
  }();
  C->Pen()->SetColor(inner);
  Line(C, {{gx + 1, y2 - 2}, {gx + 1, y1 + 1}, {gx + gw - 1, y1 + 1}});
  C->Pen()->SetColor(outer);
  Line(C, {{gx + 1, y2}, {gx + gw, y2}, {gx + gw, y1}});
}

void TNumIO2::PaintBox(TCanvas* C, const TLayout& L) {
  const int LS = FSet.FLeftSpace, TB = FSet.FTextBoxWidth, H = Height(), G = L.G;
  const TFrameStyle st = FSet.FFrameStyle;
  const TFrameLines& ln = FSet.FLines;
  const bool out = OutOfRange();
  // A frameless enabled box takes its own fill colour for the pen, or the warning colour when out
  // of range, so no border shows. Any disabled box is filled silver.
  TColor pen = st == frmRidge ? ln.White : ln.Gray;
  if (st == frmNone) pen = FEnabled ? FSet.FColorBoxBG : clSilver;
  TColor brush = out ? FSet.FColorWarnBG : FSet.FColorBoxBG;
  if (out && st == frmNone && FEnabled) pen = FSet.FColorWarnBG;
  if (!FEnabled) brush = clSilver;
  C->Pen()->SetColor(pen);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(brush);
  if (st == frmNone || st == frmSingle) {
    C->Rectangle(LS, 0, LS + TB + 2, H - G);
  } else {
    // The filled rectangle stops one row short so the outer line can sit on row H - G - 1. That
    // line's right edge lies one pixel right of the rectangle.
    C->Rectangle(LS, 0, LS + TB + 2, H - G - 1);
    const auto [inner, outer] = [&]() -> std::pair<TColor, TColor> {
      switch (st) {
        case frmSunken: return {ln.Black, ln.White};
        case frmRaised: return {ln.White, ln.Black};
        case frmRidge: return {ln.Gray, ln.Gray};
        default: return {ln.White, ln.White};
      }
    }();
    C->Pen()->SetColor(inner);
    Line(C, {{LS + 1, H - G - 3}, {LS + 1, 1}, {LS + TB + 1, 1}});
    C->Pen()->SetColor(outer);
    Line(C, {{LS + 1, H - G - 1}, {LS + TB + 2, H - G - 1}, {LS + TB + 2, 0}});
  }

  // The text, clipped to the inside of the box, and the caret.
  const std::string& b = FSet.FInBuffer;
  const int tw = C->TextWidth(b);
  const int w = C->TextWidth(b.substr(0, static_cast<size_t>(std::clamp(FSet.FCaretPos, 0, static_cast<int>(b.size())))));
  // x is where the text starts. c is the caret's offset from LS, which works out to x - LS + w - 1
  // in every case: one pixel left of where character FCaretPos begins.
  int x, c;
  switch (FSet.FAlignment) {
    case taLeftJustify: x = LS + 4, c = w + 3; break;
    case taRightJustify: x = LS + TB - tw - 2, c = TB + w - tw - 3; break;
    default: x = LS + (TB - tw) / 2 + 2, c = w + (TB - tw) / 2 + 1; break;
  }
  C->Font()->SetColor(!FEnabled ? clGray : out ? FSet.FColorWarnTxt : FSet.FColorBoxText);
  // Clipped to the inside of the frame, so a long buffer is cut off rather than drawn over the
  // border.
  C->TextRect(TRect(LS + 3, 2, LS + TB - 1, H - G - 3), x, L.TextTop, b);
  // The caret is drawn only while strictly inside the box width.
  if (0 < c && c < TB && FSet.FCaretVisib) {
    C->Pen()->SetColor(clBlack);
    Line(C, {{LS + c, 3}, {LS + c, H - G - 3}});
  }
}

void TNumIO2::Paint() {
  if (FSuppressPaint) return;
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  // AutoSize sets the height to the font's text height plus 6, calling TCustomControl::SetBounds
  // directly.
  if (FSet.FAutoSize) {
    TCanvas* c = FBitmap->Canvas();
    c->Font()->Assign(Font());
    const int h = c->TextHeight("E0") + 6;
    if (h != Height()) TCustomControl::SetBounds(Left(), Top(), Width(), h);
  }
  const int W = Width(), H = Height();
  // A zero or negative size stops here, before the bitmap is resized.
  if (W <= 0 || H <= 0) return;
  FBitmap->SetSize(W, H);
  TCanvas* c = FBitmap->Canvas();
  c->Font()->Assign(Font());
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetMode(pmCopy);
  const TLayout L = Layout();

  c->Pen()->SetColor(FSet.FColorOutBG);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(FSet.FColorOutBG);
  c->Rectangle(0, 0, W, H);

  const int LS = FSet.FLeftSpace, TB = FSet.FTextBoxWidth;
  if (!FSet.FLeftText.empty()) {
    const int tw = c->TextWidth(FSet.FLeftText);
    // Left text starts 7 pixels in by default. Right-justified, it ends 5 pixels before the box;
    // centred, it sits in the LS-wide margin.
    int x = 7;
    if (FSet.FLTAlignment == taRightJustify) x = LS - tw - 5;
    if (FSet.FLTAlignment == taCenter) x = (LS - tw) / 2;
    PaintSideText(c, FSet.FLeftText, x, L.TextTop);
  }
  if (FBut.Visible) PaintButtons(c, L);
  if (!FSet.FRightText.empty()) {
    const int tw = c->TextWidth(FSet.FRightText);
    // Right text starts past the box and buttons. Centred, it sits in the space between them and
    // W.
    int x = LS + L.P + TB + 7;
    if (FSet.FRTAlignment == taRightJustify) x = W - tw - 6;
    if (FSet.FRTAlignment == taCenter) x = (W - LS - L.P - TB - tw) / 2 + LS + L.P + TB + 1;
    PaintSideText(c, FSet.FRightText, x, L.TextTop);
  }
  if (FGauge.Visible) PaintGauge(c, L);
  PaintBox(c, L);

  // The selection, inverted in place.
  if (FSet.FSelBegin < FSet.FSelEnd && (Focused() || !FSet.FHideSel)) {
    // Selection ends are clamped to the box, so the inversion stays inside it even when the text
    // is wider than the box.
    const int x1 = std::clamp(CharPosToXCoords(FSet.FSelBegin), LS, LS + TB);
    const int x2 = std::clamp(CharPosToXCoords(FSet.FSelEnd), LS, LS + TB);
    const TRect sel(x1, 3, x2, H - L.G - 3);
    const TCopyMode mode = c->CopyMode();
    // Copying the rectangle onto itself with cmNotSrcCopy inverts its pixels. The previous copy
    // mode is put back afterwards.
    c->SetCopyMode(cmNotSrcCopy);
    c->CopyRect(sel, c, sel);
    c->SetCopyMode(mode);
  }

  TCanvas* out = Canvas();
  const TCopyMode mode = out->CopyMode();
  out->SetCopyMode(cmSrcCopy);
  // Everything is composed in the bitmap first and reaches the control's canvas in a single copy,
  // with the canvas's copy mode restored after.
  out->Draw(0, 0, FBitmap.get());
  out->SetCopyMode(mode);
}

}  // namespace orv
