// Gradient fill: band geometry and colours, painting, published properties.
#include "graphics/orv_gradfill.h"

#include <algorithm>

#include "vcl/graphics.h"
#include "vcl/streaming.h"

namespace orv {

using namespace vcl;

// Both the bitmap and the 121 by 121 size are set up here: the bitmap is created once and reused
// by every Paint, and the size matches the Width and Height defaults registered below.
TGradFill::TGradFill(TComponent* AOwner) : TGraphicControl(AOwner), FBitmap(std::make_unique<TBitmap>()) {
  SetWidth(121);
  SetHeight(121);
}

TGradFill::~TGradFill() = default;

// Stores and invalidates even when the value is unchanged. A setter that must skip equal values,
// as SetFillType does, has to check before calling.
template <class T>
void TGradFill::Change(T& Field, T Value) {
  Field = Value;
  Invalidate();
}

// While flipped, ColorFirst shows the colour set as last. The value therefore goes into
// FColLastOrg, so that unflipping moves it back to ColorLast.
void TGradFill::SetColorFirst(TColor Value) {
  (FColorsFlipped ? FColLastOrg : FColFirstOrg) = Value;
  Change(FColorFirst, Value);
}

void TGradFill::SetColorLast(TColor Value) {
  (FColorsFlipped ? FColFirstOrg : FColLastOrg) = Value;
  Change(FColorLast, Value);
}

// Both colours in effect are rebuilt from the two originals, so setting the same flip twice leaves
// them as once. Only the second assignment goes through Change, which gives a single Invalidate.
void TGradFill::SetColorFlipped(bool Value) {
  FColorsFlipped = Value;
  FColorFirst = Value ? FColLastOrg : FColFirstOrg;
  Change(FColorLast, Value ? FColFirstOrg : FColLastOrg);
}

void TGradFill::SetFillType(TGradType Value) {
  // Only this setter skips an equal value. Values outside the four gradient types are dropped
  // before anything is stored.
  if (Value == FGradType || Value < gtHoriz || Value > gtMidBandVert) return;
  Change(FGradType, Value);
}

void TGradFill::SetFrameStyle(TFrameStyle Value) { Change(FFrameStyle, Value); }

void TGradFill::SetGridColor(TColor Value) { Change(FGridColor, Value); }

void TGradFill::SetGridMode(TGridMode Value) {
  // Values outside gmNone..gmBoth are dropped, and nothing is invalidated.
  if (Value < gmNone || Value > gmBoth) return;
  Change(FGridMode, Value);
}

// Clamps, for example 0 to 1 and 300 to 255. This keeps FNrColors at least 1, because BandStart
// and BandColor divide by it.
void TGradFill::SetNrColors(int Value) { Change(FNrColors, Value < 1 ? 1 : (Value > 255 ? 255 : Value)); }

// ---- Bands ----------------------------------------------------------------------------------------

TColor TGradFill::BandColor(int k) const {
  // ColorToRGB turns system colours into their current RGB value before the bytes are split into
  // channels.
  const TColor first = ColorToRGB(FColorFirst);
  const TColor last = ColorToRGB(FColorLast);
  const int N = FNrColors;
  const bool midBand = FGradType == gtMidBandHoriz || FGradType == gtMidBandVert;
  TColor result = 0;
  // Shifts 0, 8 and 16 take the red, green and blue bytes of 0x00BBGGRR; the top byte of the
  // result stays 0.
  for (int shift = 0; shift <= 16; shift += 8) {
    const int x0 = static_cast<int>(first >> shift & 0xFF);
    const int dx = static_cast<int>(last >> shift & 0xFF) - x0;
    int x = x0;
    if (midBand) {
      // Example with N = 5 and h = 2: k = 0..4 gives x0, x0 + dx/2, x0 + dx, x0 + dx/2, x0. With N
      // = 4, band 3 gives MulDiv(0, dx, 2), which is ColorFirst again. The N > 1 test avoids h =
      // 0.
      const int h = N / 2;
      if (N > 1) x = x0 + (k <= h ? MulDiv(k, dx, h) : MulDiv(N - k - 1, dx, h));
    } else if (N >= 2) {
      // Example: from 0 to 255 with N = 16, band 15 gets MulDiv(15, 255, 16) = 239, not 255.
      x = x0 + MulDiv(k, dx, N);
    }
    result |= static_cast<TColor>(x & 0xFF) << shift;
  }
  return result;
}

// BandStart(N, Size) is Size, so the last band ends exactly at the edge. Example: Size 121 and N
// 16 put band 1 at MulDiv(1, 121, 16) = 8.
int TGradFill::BandStart(int k, int Size) const { return MulDiv(k, Size, FNrColors); }

void TGradFill::DrawGradient(TBitmap* Bmp) {
  if (Bmp == nullptr) return;
  const int bw = Bmp->Width(), bh = Bmp->Height();
  // The vertical types put the bands side by side, so each band is a column range of the first row
  // only.
  const bool across = FGradType == gtVert || FGradType == gtMidBandVert;
  TCanvas* c = Bmp->Canvas();
  c->Brush()->SetStyle(bsSolid);
  for (int k = 0; k < FNrColors; ++k) {
    c->Brush()->SetColor(BandColor(k));
    if (across)
      c->FillRect(TRect(BandStart(k, bw), 0, BandStart(k + 1, bw), std::min(bh, 1)));
    else
      c->FillRect(TRect(0, BandStart(k, bh), bw, BandStart(k + 1, bh)));
  }
  // Side-by-side bands: the first row holds them all, and copies of the rows done so far fill the
  // rest in doubling blocks, which costs a few row copies instead of a short fill per band and row.
  if (across) {
    HDC dc = c->Handle();
    // Example with bh = 10: copies of 1, 2 and 4 rows fill rows 1..7, then min(8, 2) rows fill
    // rows 8..9, which is four copies in all.
    for (int done = 1; done < bh; done *= 2)
      BitBlt(dc, 0, done, bw, std::min(done, bh - done), dc, 0, 0, SRCCOPY);
  }
  // Lines are filled with the brush for k = 1..N-1 only, so no line is drawn on the outer edges.
  if (FGridMode != gmNone) {
    c->Brush()->SetColor(FGridColor);
    for (int k = 1; k < FNrColors; ++k) {
      if (FGridMode == gmHoriz || FGridMode == gmBoth) {
        const int y = BandStart(k, bh);
        c->FillRect(TRect(0, y, bw, y + 1));
      }
      if (FGridMode == gmVert || FGridMode == gmBoth) {
        const int x = BandStart(k, bw);
        c->FillRect(TRect(x, 0, x + 1, bh));
      }
    }
  }
  // DrawFrame starts with a Rectangle of the canvas's pen and brush: both clear, so that it
  // draws only the style's lines over the bands.
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetStyle(psClear);
  // The frame uses the control's size rather than the bitmap's. Paint sizes the bitmap to the
  // control, so there the two agree.
  DrawFrame(c, FFrameStyle, 0, 0, Width() - 1, Height() - 1, clWhite, clSilver, clGray, clBlack, 0);
  c->Pen()->SetStyle(psSolid);
}

void TGradFill::Paint() {
  const int W = Width(), H = Height();
  // A zero or negative size returns before the bitmap is resized or drawn.
  if (W <= 0 || H <= 0) return;
  FBitmap->SetSize(W, H);
  DrawGradient(FBitmap.get());
  TCanvas* out = Canvas();
  out->SetCopyMode(cmSrcCopy);
  out->Draw(0, 0, FBitmap.get());
  // OnPaint is raised after the copy, so whatever it draws lands over the gradient.
  if (FOnPaint) FOnPaint(this);
}

// ---- Published properties -------------------------------------------------------------------------

namespace {

// The enumerations are registered before the class whose published properties use them.
const TClassRegistration Registration([] {
  RegisterFoundationEnums();
  RegisterEnum<TGradType>("TGradType", {"gtHoriz", "gtVert", "gtMidBandHoriz", "gtMidBandVert"});
  RegisterEnum<TGridMode>("TGridMode", {"gmNone", "gmHoriz", "gmVert", "gmBoth"});
  // ColorFlipped comes before the colours: a file read in this order sets the flip first, so each
  // colour then lands on the colour it stands for.
  RegisterClass<TGradFill, TControl>("TGradFill")
      .Unpublish(kDragDockProperties)
      .Unpublish("Constraints")
      .Default("Width", 121)
      .Default("Height", 121)
      .Unpublish("Anchors")
      .Unpublish("Color")
      .Unpublish("Cursor")
      .Unpublish("Enabled")
      .Unpublish("Font")
      .Unpublish("Hint")
      .Unpublish("ParentColor")
      .Unpublish("ParentFont")
      .Unpublish("PopupMenu")
      .Unpublish("StyleElements")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Prop("ColorFlipped", &TGradFill::ColorFlipped, &TGradFill::SetColorFlipped, false)
      .Color("ColorFirst", &TGradFill::ColorFirst, &TGradFill::SetColorFirst, clMaroon)
      .Color("ColorLast", &TGradFill::ColorLast, &TGradFill::SetColorLast, clYellow)
      .Prop("FillType", &TGradFill::FillType, &TGradFill::SetFillType, gtHoriz)
      .Prop("FrameStyle", &TGradFill::FrameStyle, &TGradFill::SetFrameStyle, frmNone)
      .Color("GridColor", &TGradFill::GridColor, &TGradFill::SetGridColor, clNavy)
      .Prop("GridMode", &TGradFill::GridMode, &TGradFill::SetGridMode, gmNone)
      .Prop("NrColors", &TGradFill::NrColors, &TGradFill::SetNrColors, 16)
      .Event("OnPaint", &TGradFill::OnPaint, &TGradFill::SetOnPaint);
});

}  // namespace

}  // namespace orv
