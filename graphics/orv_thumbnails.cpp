// Thumbnail viewer: geometry, setters, selection and the focus rectangle, mouse handling,
// published properties. Painting is in orv_thumbnails_paint.cpp.
#include "graphics/orv_thumbnails.h"
#include "foundation/orv_settings.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "vcl/graphics.h"
#include "vcl/streaming.h"

namespace orv {

using namespace vcl;

namespace {

// Division and remainder rounding towards minus infinity, so that slides above the top row get
// boxes above it rather than in a column left of the view.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// The selection starts with one bit per slide of the default range 1 .. 100, and the slide counts
// are computed only after the size is set, so they match the 260 x 400 control.
TThumbnails::TThumbnails(TComponent* AOwner) : TGraphicControl(AOwner), FBitmap(std::make_unique<TBitmap>()) {
  FSelectedSlide.SetSize(FSet.FMax - FSet.FMin + 1);
  SetWidth(260);
  SetHeight(400);
  UpdateSlideCounts();
}

TThumbnails::~TThumbnails() = default;

// ---- Geometry -------------------------------------------------------------------------------------

int TThumbnails::RowOffset() const {
  const double x = FSet.FFirstThumbIx;
  // The fraction of FirstThumbIdx times the pitch: with FirstThumbIdx 3.5 and the default pitch
  // 120 + 2 + 2 * 7 = 136, the top row is 68 pixels scrolled out.
  return static_cast<int>(Round((x - std::trunc(x)) * Pitch()));
}

void TThumbnails::UpdateSlideCounts() {
  const int P = Pitch();
  // With the defaults (Width 260, pitch 136), (260 - 20 + 2) div 136 gives 1 column, and 400 div
  // 136 + 1 gives 3 rows; the initial FNumSldX of 2 differs, so construction re-aligns
  // FirstThumbIdx and invalidates.
  const int cols = std::max(1, (Width() - 20 + FSet.FSLideDist) / P);
  FSet.FNumSldY = Height() / P + 1;
  // Only a change in columns moves slides to other rows, so only that re-aligns FirstThumbIdx; a
  // new row count alone needs no re-alignment.
  if (cols == FSet.FNumSldX) return;
  FSet.FNumSldX = cols;
  FSet.FFirstThumbIx = AlignedFirst(FSet.FFirstThumbIx);
  Invalidate();
}

double TThumbnails::AlignedFirst(double Value) const {
  const double x = std::clamp(Value, static_cast<double>(FSet.FMin), static_cast<double>(FSet.FMax));
  const int64_t N = FSet.FNumSldX;
  // Min is at least 1, so x - 1 is never negative and the integer division finds the row start:
  // with 2 columns and Value 4, trunc(3) div 2 = 1 gives c = 3, and the result is 3 + (4 - 3) / 2
  // = 3.5.
  const int64_t c = N * (static_cast<int64_t>(std::trunc(x - 1)) / N) + 1;  // the first slide of x's row
  return static_cast<double>(c) + (x - static_cast<double>(c)) / static_cast<double>(N);
}

void TThumbnails::CalcSlidePos(int SldNum, int& XPos, int& YPos) const {
  const int64_t P = Pitch(), N = FSet.FNumSldX;
  // d can be negative for slides above the top row; FloorDiv keeps them in the right column one
  // row up instead of a column to the left.
  const int64_t d = static_cast<int64_t>(SldNum) - static_cast<int64_t>(std::trunc(FSet.FFirstThumbIx));
  const int64_t row = FloorDiv(d, N);
  // With 2 columns, FirstThumbIdx 3.5 and pitch 136, slide 6 gives d = 3, row 1, column offset 1,
  // so x = 146 and y = 136 + 2 - 68 + 10 = 80.
  const int64_t x = P * (d - row * N) + 10;
  const int64_t y = P * row + FSet.FSLideDist - RowOffset() + 10;
  XPos = static_cast<int>(x);
  // y is held to half the int range so that callers can add the box height to it without
  // overflowing for slides far outside the view.
  YPos = static_cast<int>(std::clamp<int64_t>(y, INT32_MIN / 2, INT32_MAX / 2));
}

int TThumbnails::CalcSlideIndex(int XPos, int YPos) const {
  const int64_t P = Pitch(), S2M = FSet.FThumbBaseSize + 2 * FSet.FSlideMargin;
  int64_t col = 0, row = 0;
  if (XPos >= 10 && XPos <= Width() - 10) {
    const int64_t a = (static_cast<int64_t>(XPos) - 10) / P;
    // A point counts only between a box's left and right edges (S2M = S + 2M wide), so one in the
    // gap between columns gives column 0; a column beyond NumSlidesHoriz is rejected as well.
    if (P * a + 10 <= XPos && XPos <= P * a + 10 + S2M) col = a + 1;
    if (col > FSet.FNumSldX) col = 0;
  }
  if (YPos >= 10 && YPos <= Height() - 10) {
    const int64_t o = RowOffset();
    // The same row search, shifted by the scrolled-out offset: with o = 68 and pitch 136, Y = 100
    // gives e = 1 and f = 80, inside 80 .. 214, so row 2; together with X = 150 (column 2) and
    // FirstThumbIdx 3.5 this is slide 3 + 2 + 1 = 6, the box CalcSlidePos puts at (146, 80).
    const int64_t e = (static_cast<int64_t>(YPos) + o - FSet.FSLideDist - 10) / P;
    const int64_t f = P * e + FSet.FSLideDist - o + 10;
    if (f <= YPos && YPos <= f + S2M) row = e + 1;
  }
  if (col < 1 || row < 1) return 0;
  const int64_t n = static_cast<int64_t>(std::trunc(FSet.FFirstThumbIx)) + (row - 1) * FSet.FNumSldX + col - 1;
  return n < FSet.FMin || n > FSet.FMax ? 0 : static_cast<int>(n);
}

void TThumbnails::Resize() {
  UpdateSlideCounts();
  TGraphicControl::Resize();
}

// ---- Setters --------------------------------------------------------------------------------------

template <class T>
void TThumbnails::Change(T& Field, T Value) {
  // Each setter using Change invalidates only when the stored value really differs.
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TThumbnails::SetAntiAlias(bool Value) { Change(FSet.FAntiAlias, Value); }
void TThumbnails::SetColorBackGnd(TColor Value) { Change(FSet.FColorBG, Value); }
void TThumbnails::SetColorCover(TColor Value) { Change(FSet.FColorCover, Value); }
void TThumbnails::SetColorFocus(TColor Value) { Change(FSet.FColorHilite, Value); }
void TThumbnails::SetColorMark(TColor Value) { Change(FSet.FMarkColor, Value); }
void TThumbnails::SetColorSelected(TColor Value) { Change(FSet.FColorSelected, Value); }
void TThumbnails::SetFrameStyle(TFrameStyle Value) { Change(FSet.FFrameStyle, Value); }
void TThumbnails::SetInnerFrameStyle(TFrameStyle Value) { Change(FSet.FInnerFrameStyle, Value); }
void TThumbnails::SetOuterFrameStyle(TFrameStyle Value) { Change(FSet.FOuterFrameStyle, Value); }
// A width of 0 turns the focus rectangle off: MouseMove then neither draws it nor raises
// OnFocusChange.
void TThumbnails::SetFocusLinewidth(int Value) { Change(FSet.FHiliteThickness, std::clamp(Value, 0, 10)); }

void TThumbnails::SetColorScheme(TColorScheme Value) {
  // The line colours are set before Change, so they follow the scheme even when the scheme itself
  // is unchanged.
  const bool fixed = Value == colsFixed;
  FSet.FColGrayLine = fixed ? clGray : clBtnShadow;
  FSet.FColWhiteLine = fixed ? clWhite : clBtnHighlight;
  Change(FSet.FColorScheme, Value);
}

void TThumbnails::SetSlideSize(int Value) {
  // The lower bound wins when the control is narrower than 50, so the size never drops under 50;
  // the counts are recomputed even when Change stored nothing.
  Change(FSet.FThumbBaseSize, std::max(50, std::min(Value, Width())));
  UpdateSlideCounts();
}

void TThumbnails::SetSlideDistance(int Value) {
  Change(FSet.FSLideDist, std::clamp(Value, 0, 100));
  UpdateSlideCounts();
}

void TThumbnails::SetSlideMargin(int Value) {
  Change(FSet.FSlideMargin, std::clamp(Value, 0, 100));
  UpdateSlideCounts();
}

void TThumbnails::SetFirstThumbIdx(double Value) {
  // std::clamp would pass not-a-number through unchanged, so it is dropped here rather than
  // stored.
  if (std::isnan(Value)) return;
  Change(FSet.FFirstThumbIx, AlignedFirst(Value));
}

void TThumbnails::RangeChanged() {
  if (FSet.FMax < FSet.FMin) FSet.FMax = FSet.FMin;
  // Caps the range at kMaxSlides slides, computed in 64 bits so that Min + kMaxSlides cannot
  // overflow an int.
  FSet.FMax = static_cast<int>(std::min<int64_t>(FSet.FMax, int64_t{FSet.FMin} + kMaxSlides - 1));
  FSelectedSlide.SetSize(FSet.FMax - FSet.FMin + 1);
  // Re-clamps FirstThumbIdx into the new range; this also goes through AlignedFirst.
  SetFirstThumbIdx(FSet.FFirstThumbIx);
  Invalidate();
}

void TThumbnails::SetMax(int Value) {
  Value = std::max(Value, 1);
  if (Value == FSet.FMax) return;
  FSet.FMax = Value;
  RangeChanged();
}

void TThumbnails::SetMin(int Value) {
  Value = std::max(Value, 1);
  if (Value == FSet.FMin) return;
  // The selection is indexed from Min: entries keep their slide numbers.
  TBitFld old;
  old.SetSize(FSelectedSlide.Size());
  // A snapshot of the selection before RangeChanged resizes it; copying starts at the first set
  // bit because the bits below it are false.
  for (int i = FSelectedSlide.FirstTrueBit(); i >= 0 && i < FSelectedSlide.Size(); ++i)
    old.SetBit(i, FSelectedSlide.GetBit(i));
  const int oldMin = FSet.FMin;
  FSet.FMin = Value;
  RangeChanged();
  FSelectedSlide.Clear();
  for (int i = old.FirstTrueBit(); i >= 0 && i < old.Size(); ++i)
    if (old.GetBit(i)) {
      // Bit i held slide oldMin + i; slides still in range are put back at their new index, so
      // with Min moved from 1 to 3, slide 5 goes from bit 4 to bit 2, while slides 1 and 2 are
      // dropped.
      const int64_t n = int64_t{oldMin} + i;
      if (n >= FSet.FMin && n <= FSet.FMax) FSelectedSlide.SetBit(static_cast<int>(n - FSet.FMin), true);
    }
}

void TThumbnails::SetSlideSelectMode(TSlideSelectMode Value) {
  if (Value == FSelectMode) return;
  FSelectMode = Value;
  // A mode change always clears the selection.
  ResetAllSelections();
}

// ---- Selection ------------------------------------------------------------------------------------

bool TThumbnails::SlideSelected(int SldNum) const {
  if (SldNum < FSet.FMin || SldNum > FSet.FMax) return false;
  return FSelectedSlide.GetBit(SldNum - FSet.FMin);
}

void TThumbnails::SetSlideSelected(int SldNum, bool Value) {
  if (SldNum < FSet.FMin || SldNum > FSet.FMax) return;
  FSelectedSlide.SetBit(SldNum - FSet.FMin, Value);
  Invalidate();
}

void TThumbnails::ResetAllSelections() {
  FSelectedSlide.Clear();
  Invalidate();
}

int TThumbnails::FirstSelectedSlide() const {
  const int i = FSelectedSlide.FirstTrueBit();
  return i < 0 ? 0 : FSet.FMin + i;
}

int TThumbnails::NumSlidesSelected() const { return FSelectedSlide.CountTrueBits(); }

void TThumbnails::SelectByClick(int SldNum, TShiftState Shift) {
  if (FSelectMode == ssmSingle) {
    FSelectedSlide.Clear();
    // SldNum is 0 or a slide in range here, since it comes from CalcSlideIndex; a click on a gap
    // empties the selection.
    if (SldNum != 0) FSelectedSlide.SetBit(SldNum - FSet.FMin, true);
    FLastClickedSlide = SldNum;
    Invalidate();
    return;
  }
  if (FSelectMode != ssmMultiple || SldNum == 0) return;
  const bool ctrl = Shift.Contains(ssCtrl);
  // The anchor is the last plain or Ctrl-clicked slide, and a Shift+click does not move it, so
  // Shift+clicks on 7 and then on 5 from anchor 3 select 3 .. 7 and then 3 .. 5.
  if (Shift.Contains(ssShift) && FLastClickedSlide >= FSet.FMin && FLastClickedSlide <= FSet.FMax) {
    if (!ctrl) FSelectedSlide.Clear();
    const int from = std::min(FLastClickedSlide, SldNum), to = std::max(FLastClickedSlide, SldNum);
    for (int n = from; n <= to; ++n) FSelectedSlide.SetBit(n - FSet.FMin, true);
  } else if (ctrl) {
    FSelectedSlide.SetBit(SldNum - FSet.FMin, !FSelectedSlide.GetBit(SldNum - FSet.FMin));
    FLastClickedSlide = SldNum;
  } else {
    FSelectedSlide.Clear();
    FSelectedSlide.SetBit(SldNum - FSet.FMin, true);
    FLastClickedSlide = SldNum;
  }
  Invalidate();
}

// ---- Focus rectangle ------------------------------------------------------------------------------

void TThumbnails::DrawFocusRings(int SldNum, TColor Colour) {
  if (SldNum < FSet.FMin || SldNum > FSet.FMax) return;
  const int W = Width(), H = Height(), S = FSet.FThumbBaseSize, M = FSet.FSlideMargin;
  int X = 0, Y = 0;
  CalcSlidePos(SldNum, X, Y);
  // The top and bottom are held inside rows 2 .. H - 3; the strips drawn afterwards cover whatever
  // part of the outlines falls into the top or bottom ten rows.
  const int L = X + 2, T = std::max(Y + 2, 2), R = X + 2 * M + S - 2, B = std::min(Y + 2 * M + S - 2, H - 3);
  TCanvas* c = Canvas();
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetColor(Colour);
  c->Pen()->SetWidth(1);
  // Each pass draws one outline one pixel further in: with width 2 the rectangles are (L, T, R, B)
  // and (L + 1, T + 1, R - 1, B - 1).
  for (int i = 1; i <= FSet.FHiliteThickness; ++i) DrawRectangle(c, L + i - 1, T + i - 1, R - i + 1, B - i + 1);
  c->Pen()->SetColor(FSet.FColorBG);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(FSet.FColorBG);
  c->Rectangle(2, 2, W - 2, 10);
  c->Rectangle(2, H - 10, W - 2, H - 2);
}

void TThumbnails::HiLite(int SldNum) { DrawFocusRings(SldNum, FSet.FColorHilite); }

void TThumbnails::ResetLastHiLite() {
  const int n = FSet.FLastHiLite;
  // Draws the old slide's outlines in its cover colour, or ColorSelected when selected; a
  // FocusedSlide of 0 is below Min and draws nothing.
  DrawFocusRings(n, SlideSelected(n) ? FSet.FColorSelected : FSet.FColorCover);
}

// ---- Mouse ----------------------------------------------------------------------------------------

void TThumbnails::MouseMove(TShiftState Shift, int X, int Y) {
  // Taken before the inherited handler, which can run application code; the rest runs only while
  // self still tests true.
  TControlRef self = this;
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!self || FSet.FHiliteThickness <= 0) return;
  const int n = CalcSlideIndex(X, Y);
  // Moving within the same slide, or from one gap to another (both 0), redraws nothing and raises
  // no event.
  if (n == FSet.FLastHiLite) return;
  ResetLastHiLite();
  HiLite(n);
  FSet.FLastHiLite = n;
  if (FSet.FOnHiliteChange) FSet.FOnHiliteChange(this);
}

void TThumbnails::WMLButtonUp(TWMMouse& Message) {
  TControlRef self = this;
  // Position and keys are read before the inherited handler so that the selection uses the values
  // of this message.
  const int X = Message.XPos, Y = Message.YPos;
  const TShiftState shift = KeysToShiftState(static_cast<WORD>(Message.Keys));
  TGraphicControl::WMLButtonUp(Message);
  // A release reported at (-1, -1) changes no selection and raises no OnImageClick.
  if (!self || (X == -1 && Y == -1)) return;
  const int n = CalcSlideIndex(X, Y);
  SelectByClick(n, shift);
  if (FSet.FOnImageClick) FSet.FOnImageClick(this, X, Y, n);
}

void TThumbnails::WMLButtonDblClk(TWMMouse& Message) {
  TControlRef self = this;
  const int X = Message.XPos, Y = Message.YPos;
  TGraphicControl::WMLButtonDblClk(Message);
  if (!self) return;
  if (FSet.FOnImageDblClick) FSet.FOnImageDblClick(this, X, Y, CalcSlideIndex(X, Y));
}

// ---- Assign ---------------------------------------------------------------------------------------

void TThumbnails::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TThumbnails*>(Source);
  if (src == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  // Assigning a viewer to itself changes nothing; otherwise every setting, the events included, is
  // copied and the selection is sized to the new range.
  if (src == this) return;
  FSet = src->FSet;
  FSelectedSlide.SetSize(FSet.FMax - FSet.FMin + 1);
  Invalidate();
}

// Dest's class is this one's when Dest is a plain TThumbnails or of exactly this viewer's class.
void TThumbnails::AssignTo(TPersistent* Dest) {
  // Falls back to the inherited AssignTo when AssignToOwnClass returns false.
  if (!AssignToOwnClass(this, Dest)) TGraphicControl::AssignTo(Dest);
}

// ---- Published properties -------------------------------------------------------------------------

namespace {

// Registers the enums and the published properties; the defaults given match the constructor's
// size and the TSettings initialisers.
const TClassRegistration Registration([] {
  RegisterFoundationEnums();
  RegisterEnum<TImageRequestProcessing>("TImageRequestProcessing",
                                        {"irpShowEmpty", "irpShowSlide", "irpShowFrameOnly", "irpShowNothing"});
  RegisterEnum<TSlideSelectMode>("TSlideSelectMode", {"ssmDisabled", "ssmSingle", "ssmMultiple"});
  RegisterClass<TThumbnails, TControl>("TThumbnails")
      .Unpublish("Constraints")
      .Unpublish("DragKind")
      .Unpublish("OnEndDock")
      .Unpublish("OnStartDock")
      .Default("Width", 260)
      .Default("Height", 400)
      .Unpublish("Color")
      .Unpublish("Cursor")
      .Unpublish("Hint")
      .Unpublish("ParentColor")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Prop("AntiAlias", &TThumbnails::AntiAlias, &TThumbnails::SetAntiAlias, false)
      .Color("ColorBackGnd", &TThumbnails::ColorBackGnd, &TThumbnails::SetColorBackGnd, clBtnFace)
      .Color("ColorCover", &TThumbnails::ColorCover, &TThumbnails::SetColorCover, clSilver)
      .Color("ColorFocus", &TThumbnails::ColorFocus, &TThumbnails::SetColorFocus, clBlue)
      .Color("ColorMark", &TThumbnails::ColorMark, &TThumbnails::SetColorMark, clBlack)
      .Prop("ColorScheme", &TThumbnails::ColorScheme, &TThumbnails::SetColorScheme, colsFixed)
      .Color("ColorSelected", &TThumbnails::ColorSelected, &TThumbnails::SetColorSelected, clNavy)
      .Prop("FocusLinewidth", &TThumbnails::FocusLinewidth, &TThumbnails::SetFocusLinewidth, 1)
      .Prop("FrameStyle", &TThumbnails::FrameStyle, &TThumbnails::SetFrameStyle, frmSunken)
      .Prop("InnerFrameStyle", &TThumbnails::InnerFrameStyle, &TThumbnails::SetInnerFrameStyle, frmSunken)
      .Prop("Min", &TThumbnails::Min, &TThumbnails::SetMin, 1)
      .Prop("Max", &TThumbnails::Max, &TThumbnails::SetMax, 100)
      .Prop("OuterFrameStyle", &TThumbnails::OuterFrameStyle, &TThumbnails::SetOuterFrameStyle, frmRaised)
      .Prop("SlideDistance", &TThumbnails::SlideDistance, &TThumbnails::SetSlideDistance, 2)
      .Prop("SlideMargin", &TThumbnails::SlideMargin, &TThumbnails::SetSlideMargin, 7)
      .Prop("SlideSelectMode", &TThumbnails::SlideSelectMode, &TThumbnails::SetSlideSelectMode, ssmSingle)
      .Prop("SlideSize", &TThumbnails::SlideSize, &TThumbnails::SetSlideSize, 120)
      .Event("OnFirstImageRequest", &TThumbnails::OnFirstImageRequest, &TThumbnails::SetOnFirstImageRequest)
      .Event("OnFocusChange", &TThumbnails::OnFocusChange, &TThumbnails::SetOnFocusChange)
      .Event("OnImageClick", &TThumbnails::OnImageClick, &TThumbnails::SetOnImageClick)
      .Event("OnImageDblClick", &TThumbnails::OnImageDblClick, &TThumbnails::SetOnImageDblClick)
      .Event("OnImageRequest", &TThumbnails::OnImageRequest, &TThumbnails::SetOnImageRequest)
      .Event("OnLastImageRequest", &TThumbnails::OnLastImageRequest, &TThumbnails::SetOnLastImageRequest)
      .Event("OnSlideRendered", &TThumbnails::OnSlideRendered, &TThumbnails::SetOnSlideRendered);
});

}  // namespace

}  // namespace orv
