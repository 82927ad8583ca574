// Analog meter: a dial gauge with a scale, one or two needles, coloured range bands, limit lamps,
// a caption, a hub and an optional background picture; it also turns mouse positions into values.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/orv_core.h"
#include "vcl/controls.h"
#include "vcl/graphics.h"

namespace orv {

// The dial shapes. A is the sweep of the scale in degrees; the scale is symmetric about the
// upward vertical, Min on the left, Max on the right. W and H are the control's size, rims
// RimTop (T), RimBottom (B) and RimSide (S); (cx, cy) is the pivot, R the scale radius, and
// cx = W div 2 throughout.
//
//   layout      A    pivot and radius
//   mlCirc90    90   cy = H - B - 8;  R = H - B - T - 16
//   mlCirc120   120  cy = H - B - 8;  R = min(H - B - T - 16, (W / 2 - S - 8) * 1.1547)
//   mlCirc180   180  cy = H - B - 8;  R = min(H - B - T - 16, W div 2 - S - 8)
//   mlCirc270   270  R = min(W div 2 - S - 8, (H - T - B - 16) / 1.7071);  cy = Round(T + 8 + R)
//   mlCirc300   300  R = min(W div 2 - S - 8, (H - T - B - 16) / 1.866);   cy = Round(T + 8 + R)
//   mlCirc360   360  R = min(W div 2 - S - 8, (H - T - B - 16) / 2);       cy = Round(T + 8 + R)
//
//   90, 120 and 180: the pivot o sits low,          270, 300 and 360: the pivot o sits in the
//   the scale opens upwards                         middle, the ends reach below it
//
//               .-'|'-.                                     .-'|'-.
//      120 .  /    |    \  . 120                          /    |    \   (up: the middle
//      90 -. /     |     \ .- 90                         |     o     |   of the scale)
//   180 ---+-------o-------+--- 180                        \  /   \  /   270: ends 45 degrees
//                                                     270 -'/     \'- 270  below the horizontal,
//                                                     300 -/       \- 300  300: 60 degrees below,
//                                                                 360: Min and Max meet below
//
// The half circle keeps its pivot on the bottom rim, as the narrower sweeps do, and its radius
// within the width; the three round dials centre the circle and make the radius as large as the
// lowest point of the scale allows: 1 + sin 45 = 1.7071, 1 + sin 60 = 1.866 and 2 radii high.
enum TMeterLayout : int { mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360 };

using TmtBeforeDrawScaleLabelEvent = std::function<void(vcl::TObject* Sender, vcl::TCanvas* Canvas,
                                                        std::string& CurrentTickLabel, int ChartX, int ChartY)>;
using TMeterRenderedEvent = std::function<void(vcl::TObject* Sender, vcl::TCanvas* Canvas)>;
using TMouseMoveInMeterEvent =
    std::function<void(vcl::TObject* Sender, bool WithinRange, vcl::TShiftState Shift, double MeterValue)>;
using TBeforeDrawNeedleEvent = std::function<void(vcl::TObject* Sender, vcl::TCanvas* Canvas, bool& NeedleDrawn)>;

// The look of one needle. Every setter clamps where noted, and only when the result differs
// stores it and calls Changed, which raises OnChange (the owning meter's redraw, unless the
// application replaced it).
//
//            P0          HeadSize HS: tip to barbs; HeadAngle HA: the angle between the barbs;
//           /  \         HeadMidLeng HM: tip to where the shaft meets the head (P3, P6);
//     P1 <-+ P3 +======= Thickness T: the shaft's width at the pivot (0: a line);
//           \  P6        PercentNeedleLength: of the scale radius less 4 pixels.
//            P2          The shadow is the same polygon moved by (-ShadowDx, -ShadowDy).
class TNeedleLayout : public vcl::TPersistent {
 public:
  TNeedleLayout() = default;

  // Copies every setting of another layout, OnChange included, then calls Changed; other sources
  // go to the inherited Assign (nullptr raises EConvertError).
  void Assign(vcl::TPersistent* Source) override;
  void Changed();

  int HeadSize() const { return FSize1; }
  void SetHeadSize(int Value);
  int HeadAngle() const { return FAngle1; }
  void SetHeadAngle(int Value);  // limited to 0..180
  int HeadMidLeng() const { return FBackShift1; }
  void SetHeadMidLeng(int Value);
  int Thickness() const { return FThickness; }
  void SetThickness(int Value);
  vcl::TColor ColorBody() const { return FColorFill; }
  void SetColorBody(vcl::TColor Value);
  vcl::TColor ColorOutline() const { return FColorLine; }
  void SetColorOutline(vcl::TColor Value);
  int PercentNeedleLength() const { return FPctNeedleLeng; }
  void SetPercentNeedleLength(int Value);  // limited to 0..100
  int ShadowDx() const { return FShadowDx; }
  void SetShadowDx(int Value);
  int ShadowDy() const { return FShadowDy; }
  void SetShadowDy(int Value);
  vcl::TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(vcl::TColor Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(vcl::TNotifyEvent Value) { FOnChange = std::move(Value); }

 private:
  template <class V>
  void Change(V& Field, V Value);

  int FSize1 = 20;
  int FAngle1 = 30;
  int FBackShift1 = 20;
  int FThickness = 0;
  vcl::TColor FColorFill = vcl::clSilver;
  vcl::TColor FColorLine = vcl::clBlack;
  int FPctNeedleLeng = 100;
  int FShadowDx = 0;
  int FShadowDy = 0;
  vcl::TColor FShadowColor = vcl::clGray;
  bool FVisible = true;
  vcl::TNotifyEvent FOnChange;
};

// The analog meter, a graphic control.
//
// Values and angles. For a value v the scale fraction is f = (v - Min) / (Max - Min), or with
// Logarithmic f = (ln v - ln Min) / (ln Max - ln Min) (used wherever v, Min and Max are all
// positive). The value lies on the ray at 90 + A/2 - A*f degrees (counter-clockwise from the x
// axis, y up); CalcNeedleAngle gives the same direction as 180 - A/2 + A*f degrees clockwise from
// straight down. ConvertPixelToValue reverses it for a point; the distance from the pivot plays no
// part, and a point outside the sweep gives False and 0.
//
// Ranges. Setters clamp and reorder silently: Value, ValueSec and the thresholds stay within
// [Min, Max]; a Min at or above Max moves Max to Min + 1, a Max at or below Min moves Min to
// Max - 1 (to Max / 10 on a logarithmic scale when that is not positive); with Logarithmic set,
// range and threshold values below 1e-100 are ignored, and Logarithmic stays off while Min or Max
// is not above 1e-100. Not-a-number is ignored by every setter, infinities by the range setters
// and while a form file is read (the others clamp them), and a range whose span Max - Min would
// not be a finite number is refused, so the geometry only ever sees finite numbers. While the meter is read from a form
// file the range, value, threshold and Logarithmic setters store what they get; Loaded then limits
// Value and redraws. A range stored empty by a form file (Max <= Min) shows no scale and no needle.
//
// Lamps and range events. Setting Value (or ValueSec while the secondary needle is visible)
// clears both lamp states, then: at or above ThresholdHigh the overflow lamp lights and OnOverFlow
// fires; above ThresholdLow OnNormalRange fires; otherwise the underflow lamp lights and
// OnUnderFlow fires. Setting ThresholdLow recomputes the underflow lamp (Value <= ThresholdLow,
// firing OnUnderFlow when lit), ThresholdHigh the overflow lamp.
//
// Pictures. BackGroundImg and AnchorImage name BMP, PNG or JPEG files (Windows paths on the mapped
// drive); "" removes the picture. A file that is missing or cannot be read, or is larger than
// 256 MiB, raises the runtime's error naming the file and leaves the meter as it was. In a hub picture the transparent pixels
// are those of palette index 0 (8-bit pictures) or alpha below 128 (pictures with an alpha
// channel); the dial shows through them. While a form file is read the names are only stored, and
// Loaded loads them, clearing a name whose file cannot be read, so that the form still opens.
//
// Painting composes the whole picture in an off-screen bitmap and copies it at (0, 0) in one
// operation, so the control never flickers. Layers, bottom up: background, range bands, scale line,
// short and major ticks with labels (OnBeforeDrawScaleLabel may change or suppress each label),
// caption, the secondary needle (when NeedleLayoutSec is visible), OnBeforeDrawNeedle, the main
// needle (when NeedleLayout is visible and the handler did not draw it), each needle over its
// shadow, rims, hub and window edge, lamps, OnMeterRendered, the outer frame. Every setter that
// changes what is shown calls Paint at once; a Paint started from a handler while the meter
// paints is deferred (Invalidate) instead of recursing.
class TMeter : public vcl::TGraphicControl {
 public:
  explicit TMeter(vcl::TComponent* AOwner);
  ~TMeter() override;

  void Loaded() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // Geometry and value mapping (see the class comment).
  void CalcMeterLayoutParams();
  double CalcNeedleAngle(double value) const;
  // The point at pctradius percent of the scale radius on the ray of value (clamped into the
  // range); a pctradius that is not finite counts as 0.
  void ConvertToPixelCoords(double value, double pctradius, int& X, int& Y) const;
  bool ConvertPixelToValue(int XPos, int YPos, double& MeterValue) const;
  // The major tick grid for n ticks over lo..hi: the first tick t0, the step s and the number of
  // subdivisions of a step. The step is 1, 2 or 5 times a power of ten below |hi - lo| / n (or
  // equal to it when that is a power of ten); t0 is the first grid point not below lo - 0.001|s|.
  static void CalcTickSpacing(int n, double lo, double hi, double& t0, double& s, int& subdivisions);
  // The text of a scale label: v with MeterDecPlaces decimals and "." as separator.
  std::string ScaleLabelText(double v) const;

  int OriginX() const { return FMeterCenterX; }
  int OriginY() const { return FMeterCenterY; }
  double ScaleRadius() const { return FMeterRadius; }
  int MeterAngle() const { return FMeterAngle; }
  // The lamp states: the high (overflow) and low (underflow) lamp lit.
  bool Overflowed() const { return FOFL; }
  bool Underflowed() const { return FUFL; }
  vcl::TColor ColGrayLine() const { return FColGrayLine; }
  vcl::TColor ColWhiteLine() const { return FColWhiteLine; }

  // The layouts' change handler: redraws.
  void StyleChanged(vcl::TObject* Sender);
  void MouseMoveInMeter(bool WithinRange, vcl::TShiftState Shift, double MeterValue);
  void DoOverFlowEvent();
  void DoUnderFlowEvent();
  void DoNormalRangeEvent();

  // Published properties.
  int AnchorSize() const { return FSizeAnchor; }
  void SetAnchorSize(int Value);
  bool AnchorCovered() const { return FAnchorCovrd; }
  void SetAnchorCovered(bool Value);
  const std::string& AnchorImage() const { return FACoverFName; }
  void SetAnchorImage(const std::string& Value);
  const std::string& BackGroundImg() const { return FBakGndFName; }
  void SetBackGroundImg(const std::string& Value);
  TBkgFill BkgndFillMode() const { return FBGFillMode; }
  void SetBkgndFillMode(TBkgFill Value);
  // The meter's own caption, drawn in FontCaption above the pivot (not the control's Text).
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  vcl::TColor ColorBakG() const { return FColorBakG; }
  void SetColorBakG(vcl::TColor Value);
  vcl::TColor ColorCover() const { return FColorCover; }
  void SetColorCover(vcl::TColor Value);
  vcl::TColor ColorScale() const { return FColorScale; }
  void SetColorScale(vcl::TColor Value);
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  vcl::TColor ColorSclBkLow() const { return FColorBakGLow; }
  void SetColorSclBkLow(vcl::TColor Value);
  vcl::TColor ColorSclBkNorm() const { return FColorBakGNorm; }
  void SetColorSclBkNorm(vcl::TColor Value);
  vcl::TColor ColorSclBkHigh() const { return FColorBakGHigh; }
  void SetColorSclBkHigh(vcl::TColor Value);
  vcl::TFont* FontCaption() const { return FFontCaption.get(); }
  void SetFontCaption(vcl::TFont* Value);
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  bool LimWatchHighOn() const { return FLimWatHighOn; }
  void SetLimWatchHighOn(bool Value);
  bool LimWatchLowOn() const { return FLimWatLowOn; }
  void SetLimWatchLowOn(bool Value);
  vcl::TColor LimWatchActColor() const { return FLimWatActCol; }
  void SetLimWatchActColor(vcl::TColor Value);
  vcl::TColor LimWatchPsvColor() const { return FLimWatPsvCol; }
  void SetLimWatchPsvColor(vcl::TColor Value);
  bool Logarithmic() const { return FLogarithmic; }
  void SetLogarithmic(bool Value);
  double ThresholdLow() const { return FLowThreshold; }
  void SetThresholdLow(double Value);
  double ThresholdHigh() const { return FHighThreshold; }
  void SetThresholdHigh(double Value);
  double MeterMinValue() const { return FMinValue; }
  void SetMeterMinValue(double Value);
  double MeterMaxValue() const { return FMaxValue; }
  void SetMeterMaxValue(double Value);
  int MeterDecPlaces() const { return FDecPlaces; }
  void SetMeterDecPlaces(int Value);  // limited to 0..4
  int MeterNrTicks() const { return FNrTicks; }
  void SetMeterNrTicks(int Value);  // limited to 2..21
  TMeterLayout MeterLayout() const { return FMeterLayout; }
  void SetMeterLayout(TMeterLayout Value);
  bool MeterShortTicks() const { return FShortTicks; }
  void SetMeterShortTicks(bool Value);
  bool MeterScaleLine() const { return FScaleLine; }
  void SetMeterScaleLine(bool Value);
  TNeedleLayout* NeedleLayout() const { return FNeedleLayout.get(); }
  // Copies every setting of Value, its OnChange included when it has one (otherwise the meter's
  // redraw stays); nullptr raises EConvertError.
  void SetNeedleLayout(TNeedleLayout* Value);
  TNeedleLayout* NeedleLayoutSec() const { return FNeedle2Layout.get(); }
  void SetNeedleLayoutSec(TNeedleLayout* Value);
  int RimBottom() const { return FBRim; }
  void SetRimBottom(int Value);
  int RimTop() const { return FTRim; }
  void SetRimTop(int Value);
  int RimSide() const { return FSRim; }
  void SetRimSide(int Value);
  double ScaleBkWidth() const { return FScaleBakWidth; }
  void SetScaleBkWidth(double Value);  // percent of the radius, limited to 0..100
  bool ScaleBkVisible() const { return FScaleBkVis; }
  void SetScaleBkVisible(bool Value);
  bool ScaleVisible() const { return FScaleVis; }
  void SetScaleVisible(bool Value);
  double Value() const { return FValue; }
  void SetValue(double Value);
  double ValueSec() const { return FValue2; }
  void SetValueSec(double Value);

  const TBeforeDrawNeedleEvent& OnBeforeDrawNeedle() const { return FOnBefDrawNeedle; }
  void SetOnBeforeDrawNeedle(TBeforeDrawNeedleEvent Value) { FOnBefDrawNeedle = std::move(Value); }
  const TmtBeforeDrawScaleLabelEvent& OnBeforeDrawScaleLabel() const { return FOnBefDrawSclLab; }
  void SetOnBeforeDrawScaleLabel(TmtBeforeDrawScaleLabelEvent Value) { FOnBefDrawSclLab = std::move(Value); }
  const TMeterRenderedEvent& OnMeterRendered() const { return FOnMeterRendered; }
  void SetOnMeterRendered(TMeterRenderedEvent Value) { FOnMeterRendered = std::move(Value); }
  const TMouseMoveInMeterEvent& OnMouseMoveInMeter() const { return FOnMMvInMeter; }
  void SetOnMouseMoveInMeter(TMouseMoveInMeterEvent Value) { FOnMMvInMeter = std::move(Value); }
  const vcl::TNotifyEvent& OnNormalRange() const { return FOnNormalRange; }
  void SetOnNormalRange(vcl::TNotifyEvent Value) { FOnNormalRange = std::move(Value); }
  const vcl::TNotifyEvent& OnOverFlow() const { return FOnOverFlow; }
  void SetOnOverFlow(vcl::TNotifyEvent Value) { FOnOverFlow = std::move(Value); }
  const vcl::TNotifyEvent& OnUnderFlow() const { return FOnUnderFlow; }
  void SetOnUnderFlow(vcl::TNotifyEvent Value) { FOnUnderFlow = std::move(Value); }

 protected:
  void Paint() override;
  void WMMouseMove(vcl::TWMMouse& Message) override;
  // The inherited mouse-move handling (OnMouseMove), then the value under the pointer goes to
  // MouseMoveInMeter, inside the sweep or not.
  void WMMouseMoveInMeter(vcl::TWMMouse& Message);

 private:
  template <class V>
  void Change(V& Field, V Value);
  void Redraw();
  bool Loading() const;
  // Whether Min and Max make a scale: Max > Min with a finite span.
  bool RangeUsable() const;
  // The scale fraction of v (not limited); 0 when the range is not usable.
  double Fraction(double v) const;
  // v limited to [Min, Max]; not-a-number gives Min.
  double Clamped(double v) const;
  // Sets Min and Max together when they form a usable range, limiting the values and thresholds.
  bool StoreRange(double Min, double Max);
  void UpdateValue(double& Field, double Value, const TNeedleLayout& Layout);
  // Reads a picture file into Target (as a bitmap); raises the runtime's error naming the file.
  // True when the picture has an alpha channel (kept in the fourth byte of its pixels).
  static bool LoadPicture(const std::string& FileName, vcl::TBitmap& Target);
  // The hub picture and its mask from Source: transparent pixels black in the picture and white
  // in the mask, all others black in the mask.
  void BuildHub(vcl::TBitmap& Source, bool Alpha);
  void LoadImagesAfterReading();

  // Painting steps (orv_meter_paint.cpp).
  void PaintBackground(vcl::TCanvas* C, int W, int H);
  void PaintBands(vcl::TCanvas* C);
  void PaintScale(vcl::TCanvas* C);
  void PaintLabel(vcl::TCanvas* C, double v, double dx, double dy);
  void PaintNeedle(vcl::TCanvas* C, const TNeedleLayout& Layout, double v);
  void PaintRimsAndHub(vcl::TCanvas* C, int W, int H);
  void PaintLamp(vcl::TCanvas* C, int x0, int y0, bool Lit);
  void PaintFrame(vcl::TCanvas* C, int W, int H);
  // The point at distance r on the ray of angle theta (degrees, counter-clockwise, y up).
  vcl::TPoint RayPoint(double theta, double r) const;
  double ValueAngle(double v) const { return 90.0 + FMeterAngle / 2.0 - FMeterAngle * Fraction(v); }

  int FSizeAnchor = 24;
  bool FAnchorCovrd = true;
  std::string FACoverFName;
  std::string FBakGndFName;
  TBkgFill FBGFillMode = fillNatural;
  std::string FCaption;
  vcl::TColor FColorBakG = vcl::clWhite;
  vcl::TColor FColorCover = vcl::clBtnFace;
  vcl::TColor FColorScale = vcl::clNavy;
  TColorScheme FColorScheme = colsFixed;
  vcl::TColor FColorBakGLow = vcl::clLime;
  vcl::TColor FColorBakGNorm = 0x0080FF;
  vcl::TColor FColorBakGHigh = vcl::clRed;
  std::unique_ptr<vcl::TFont> FFontCaption;
  TFrameStyle FFrameStyle = frmRaised;
  bool FLimWatHighOn = true;
  bool FLimWatLowOn = true;
  vcl::TColor FLimWatActCol = vcl::clRed;
  vcl::TColor FLimWatPsvCol = vcl::clGray;
  bool FLogarithmic = false;
  double FLowThreshold = 0.0;
  double FHighThreshold = 1.0;
  double FMinValue = 0.0;
  double FMaxValue = 1.0;
  int FDecPlaces = 1;
  int FNrTicks = 3;
  TMeterLayout FMeterLayout = mlCirc90;
  bool FShortTicks = true;
  bool FScaleLine = true;
  std::unique_ptr<TNeedleLayout> FNeedleLayout;
  std::unique_ptr<TNeedleLayout> FNeedle2Layout;
  int FBRim = 10;
  int FTRim = 8;
  int FSRim = 10;
  double FScaleBakWidth = 0.0;
  bool FScaleBkVis = false;
  bool FScaleVis = true;
  double FValue = 0.0;
  double FValue2 = 0.0;

  TBeforeDrawNeedleEvent FOnBefDrawNeedle;
  TmtBeforeDrawScaleLabelEvent FOnBefDrawSclLab;
  TMeterRenderedEvent FOnMeterRendered;
  TMouseMoveInMeterEvent FOnMMvInMeter;
  vcl::TNotifyEvent FOnNormalRange;
  vcl::TNotifyEvent FOnOverFlow;
  vcl::TNotifyEvent FOnUnderFlow;

  int FMeterAngle = 90;
  double FMeterRadius = 0;
  int FMeterCenterX = 0;
  int FMeterCenterY = 0;
  bool FOFL = false;
  bool FUFL = false;
  vcl::TColor FColGrayLine = vcl::clGray;
  vcl::TColor FColWhiteLine = vcl::clWhite;
  std::unique_ptr<vcl::TBitmap> AuxBGBmp;
  std::unique_ptr<vcl::TBitmap> AuxACBmp;
  std::unique_ptr<vcl::TBitmap> AuxACMaskBmp;

  std::unique_ptr<vcl::TBitmap> FBitmap;  // the off-screen picture, kept between paints
  bool FPainting = false;
};

}  // namespace orv
