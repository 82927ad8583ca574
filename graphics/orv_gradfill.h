// Gradient fill: a graphic control filled with uniform colour bands from one colour to another.
#pragma once

#include "foundation/orv_core.h"
#include "vcl/controls.h"

namespace orv {

// How the bands run, in ordinal order:
//   gtHoriz         bands stacked top to bottom, ColorFirst at the top
//   gtVert          bands side by side left to right, ColorFirst at the left
//   gtMidBandHoriz  as gtHoriz, ColorFirst at top and bottom, ColorLast in the middle
//   gtMidBandVert   as gtVert, ColorFirst at both sides, ColorLast in the middle
enum TGradType : int { gtHoriz, gtVert, gtMidBandHoriz, gtMidBandVert };

// Grid lines over the bands: none, horizontal, vertical or both.
enum TGridMode : int { gmNone, gmHoriz, gmVert, gmBoth };

// A graphic control showing NrColors bands of a gradient, with an optional grid and frame.
//
// Bands (N = NrColors, bw x bh the bitmap, k = 0 .. N-1, MulDiv rounds halves away from zero):
//
//   band k covers rows    MulDiv(k, bh, N) .. MulDiv(k + 1, bh, N) - 1   (gtHoriz, gtMidBandHoriz)
//              or columns MulDiv(k, bw, N) .. MulDiv(k + 1, bw, N) - 1   (gtVert, gtMidBandVert)
//
// Each channel x of band k, with x0 the channel of ColorFirst and dx = (ColorLast's) - x0:
//
//   gtHoriz, gtVert        x0 + MulDiv(k, dx, N)           (x0 alone when N < 2: the last band
//                                                           stops one step short of ColorLast)
//   gtMidBand*             h = N div 2; x0 + MulDiv(k, dx, h) for k <= h,
//                          x0 + MulDiv(N - k - 1, dx, h) for k > h (N = 1: ColorFirst)
//
// System colours count with their current value. The grid draws one-pixel lines in GridColor at
// MulDiv(k, size, N) for k = 1 .. N - 1 across the whole bitmap: rows for gmHoriz, columns for
// gmVert, both for gmBoth, so that the grid divides the area into N by N cells whatever the
// gradient's direction. The frame follows on (0, 0, Width - 1, Height - 1) of the control.
//
// ColorFirst and ColorLast are the colours in effect; ColorFlipped swaps the two colours as they
// were set, and setting ColorFirst or ColorLast while flipped changes the colour it stands for,
// so that unflipping gives back what was set:
//   ColorFlipped on, ColorFirst := clRed, ColorFlipped off  ->  ColorFirst clMaroon, ColorLast clRed
//
// Setters store without comparing (FillType only when it differs) and invalidate.
class TGradFill : public vcl::TGraphicControl {
 public:
  explicit TGradFill(vcl::TComponent* AOwner);
  ~TGradFill() override;

  bool ColorFlipped() const { return FColorsFlipped; }
  void SetColorFlipped(bool Value);
  vcl::TColor ColorFirst() const { return FColorFirst; }
  void SetColorFirst(vcl::TColor Value);
  vcl::TColor ColorLast() const { return FColorLast; }
  void SetColorLast(vcl::TColor Value);
  TGradType FillType() const { return FGradType; }
  void SetFillType(TGradType Value);  // values outside the enumeration are ignored
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  vcl::TColor GridColor() const { return FGridColor; }
  void SetGridColor(vcl::TColor Value);
  TGridMode GridMode() const { return FGridMode; }
  void SetGridMode(TGridMode Value);  // values outside the enumeration are ignored
  int NrColors() const { return FNrColors; }
  void SetNrColors(int Value);  // limited to 1..255
  const vcl::TNotifyEvent& OnPaint() const { return FOnPaint; }
  void SetOnPaint(vcl::TNotifyEvent Value) { FOnPaint = std::move(Value); }

  // Draws the gradient, grid and frame into Bmp at its own size (the frame at the control's);
  // nullptr draws nothing.
  void DrawGradient(vcl::TBitmap* Bmp);

  // The colour of band k (0 .. NrColors - 1) as plain 0x00BBGGRR.
  vcl::TColor BandColor(int k) const;
  // The first pixel of band k along the gradient's axis of a bitmap Size pixels long.
  int BandStart(int k, int Size) const;

 protected:
  // Draws into an off-screen bitmap of the control's size, copies it at (0, 0), then raises
  // OnPaint so the application can draw on top.
  void Paint() override;

 private:
  // The one setter: store and invalidate.
  template <class T>
  void Change(T& Field, T Value);

  int FNrColors = 16;
  TGradType FGradType = gtHoriz;
  vcl::TColor FColorFirst = vcl::clMaroon;
  vcl::TColor FColorLast = vcl::clYellow;
  vcl::TColor FColFirstOrg = vcl::clMaroon;
  vcl::TColor FColLastOrg = vcl::clYellow;
  bool FColorsFlipped = false;
  TFrameStyle FFrameStyle = frmNone;
  TGridMode FGridMode = gmNone;
  vcl::TColor FGridColor = vcl::clNavy;
  vcl::TNotifyEvent FOnPaint;

  std::unique_ptr<vcl::TBitmap> FBitmap;  // the off-screen picture, kept between paints
};

}  // namespace orv
