// Progress bar: a bar proportional to Value in [Min, Max], plain or with a colour gradient, with
// margins, frames, a grid, a value text that may be rotated, and a timer that steps the value.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/orv_core.h"
#include "foundation/orv_settings.h"
#include "vcl/controls.h"
#include "vcl/stdctrls.h"

namespace orv {

class EORVProgBar : public EORVError {
 public:
  using EORVError::EORVError;
};

// How the 1024-colour gradient maps onto the bar (n the bar's length, L the inner length, both in
// pixels; k counts from the bar's origin edge):
//   cgmCover    index Round(k * 1023 / L): the gradient spans the inner area and the bar uncovers it
//   cgmStretch  index Round(k * 1023 / n): the whole gradient squeezed into the bar
//   cgmMove     index Round(k * 1023 / L) - Round((n - 1) * 1023 / L) + 1023: full scale, anchored
//               at the bar's moving end, which always shows entry 1023
// Indexes are clamped to 0..1023.
enum TColorMapping : int { cgmCover, cgmStretch, cgmMove };

// Raised with the value text before it is drawn; the handler may replace it.
using TBeforeShowValueEvent = std::function<void(vcl::TObject* Sender, std::string& ValueText)>;

// A graphic control showing a progress bar.
//
// Layout (W, H the size; ML, MT, MR, MB the margins; f = (Value - Min) / (Max - Min)):
//
//   +----------------------------------------------+  outer frame on (0, 0, W, H), ColorMargin
//   |  +----------------------------------------+  |  inner frame on (ML, MT, W - MR, H - MB),
//   |  |#############|          ColorBackGnd    |  |  ColorBackGnd or BackGroundImg stretched
//   |  +----------------------------------------+  |
//   +----------------------------------------------+
//
// The bar grows from the edge Direction names over Round(L * f) pixels of the inner length L; f is
// not limited, so a value above Max draws past the inner area (what lies outside the control is not
// drawn). A value at or below Min draws no bar; with Max = Min the bar is full when Value > Min and
// empty otherwise. Plain bars are ColorMin; with ShowColorGradient each line across the bar takes
// BarColors[index] by ColorMapMode. With GridDist > 1 grid lines in ColorGrid mark the filled part
// every GridDist pixels from the origin edge.
//
// Value text (TextVisible): Value with TextDecPlaces decimals (0..10, "." as separator), or for -1
// and -2 in exponent notation with four significant digits: -2 as 1.235E+0012, -1 with a two-digit
// exponent (1.235E+12), or asterisks when the exponent needs more. OnShowValue may replace it. It is
// drawn in Font turned by TextAngle degrees (counterclockwise) so that (TextPosX, TextPosY) is the
// start, middle or end (TextAlignment) of the text's centre line.
//
// Timer: with AutoInc set (and not while designing), the first tick comes StartInterval ms after
// the start and the following ones every RepeatInterval ms; each adds AutoIncStep to Value (not
// limited), redraws, then raises OnAutoInc. A refused system timer raises EORVProgBar
// "Component "Name": no timer available"; the bar stays usable and AutoInc keeps its value, so a
// later change of an interval tries again. An exception in a tick goes to the application's
// handler.
//
// Every setter redraws at once (Paint), except BarColors, which redraws nothing.
class TProgBar : public vcl::TGraphicControl {
 public:
  static constexpr int kNumColors = 1024;

  explicit TProgBar(vcl::TComponent* AOwner);
  ~TProgBar() override;

  // Copies the look, the value and range and OnShowValue of another TProgBar (not the timer
  // settings or OnAutoInc) and redraws; other sources go to the inherited Assign.
  void Assign(vcl::TPersistent* Source) override;

  // Stores the smaller bound as Min and the larger as Max, then redraws.
  void SetRange(double AMin, double AMax);
  // One of the 1024 gradient colours; an index outside 0..1023 reads clBlack and is ignored when
  // written.
  vcl::TColor BarColors(int ix) const { return GetBarColorElem(ix); }
  void SetBarColors(int ix, vcl::TColor Value) { SetBarColorElem(ix, Value); }
  vcl::TColor GetBarColorElem(int ix) const;
  void SetBarColorElem(int ix, vcl::TColor Value);

  bool AutoInc() const { return FTimerEnabled; }
  void SetAutoInc(bool Value);
  double AutoIncStep() const { return FAutoIncStep; }
  void SetAutoIncStep(double Value);  // 0 is ignored
  int RepeatInterval() const { return FRepeatIv; }
  void SetRepeatInterval(int Value);  // at least 10
  int StartInterval() const { return FStartIv; }
  void SetStartInterval(int Value);  // at least 10
  const vcl::TNotifyEvent& OnAutoInc() const { return FOnAutoInc; }
  void SetOnAutoInc(vcl::TNotifyEvent Value);

  vcl::TColor ColorBackGnd() const { return FSet.FColorBakG; }
  void SetColorBackGnd(vcl::TColor Value);
  vcl::TColor ColorGrid() const { return FSet.FColorGrid; }
  void SetColorGrid(vcl::TColor Value);
  TColorMapping ColorMapMode() const { return FSet.FColorMapMode; }
  void SetColorMapMode(TColorMapping Value);
  vcl::TColor ColorMargin() const { return FSet.FColorMargin; }
  void SetColorMargin(vcl::TColor Value);
  // Entry 0 (1023) of the gradient; setting it blends entries 1..1022 anew between the two ends.
  vcl::TColor ColorMin() const { return FSet.FBarColorArray[0]; }
  void SetColorMin(vcl::TColor Value);
  vcl::TColor ColorMax() const { return FSet.FBarColorArray[kNumColors - 1]; }
  void SetColorMax(vcl::TColor Value);
  TColorScheme ColorScheme() const { return FSet.FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  TDirection Direction() const { return FSet.FDirection; }
  void SetDirection(TDirection Value);
  TFrameStyle FrameStyleInner() const { return FSet.FInnerFrameSt; }
  void SetFrameStyleInner(TFrameStyle Value);
  TFrameStyle FrameStyleOuter() const { return FSet.FOuterFrameSt; }
  void SetFrameStyleOuter(TFrameStyle Value);
  int GridDist() const { return FSet.FGridDist; }
  void SetGridDist(int Value);
  int MarginBottom() const { return FSet.FMarginBottom; }
  void SetMarginBottom(int Value);
  int MarginLeft() const { return FSet.FMarginLeft; }
  void SetMarginLeft(int Value);
  int MarginRight() const { return FSet.FMarginRight; }
  void SetMarginRight(int Value);
  int MarginTop() const { return FSet.FMarginTop; }
  void SetMarginTop(int Value);
  double Max() const { return FSet.FProgMax; }
  void SetMax(double Value);
  double Min() const { return FSet.FProgMin; }
  void SetMin(double Value);
  bool ShowColorGradient() const { return FSet.FColorGrad; }
  void SetShowColorGradient(bool Value);
  double Value() const { return FSet.FProgValue; }
  void SetValue(double Value);
  // A bitmap file (Windows path) stretched over the inner area; a file that cannot be loaded is
  // ignored and the previous name stays; "" removes the image.
  const std::string& BackGroundImg() const { return FSet.FBakGndFile; }
  void SetBackGroundImg(const std::string& Value);

  vcl::TAlignment TextAlignment() const { return FSet.FAlignment; }
  void SetTextAlignment(vcl::TAlignment Value);
  int TextAngle() const { return FSet.FTextAngle; }
  void SetTextAngle(int Value);  // limited to 0..360
  int TextDecPlaces() const { return FSet.FTextDecPlaces; }
  void SetTextDecPlaces(int Value);  // limited to -2..10
  int TextPosX() const { return FSet.FTextPosX; }
  void SetTextPosX(int Value);  // limited to 0..Width
  int TextPosY() const { return FSet.FTextPosY; }
  void SetTextPosY(int Value);  // limited to 0..Height
  bool TextVisible() const { return FSet.FShowValue; }
  void SetTextVisible(bool Value);
  const TBeforeShowValueEvent& OnShowValue() const { return FSet.FOnShowValue; }
  void SetOnShowValue(TBeforeShowValueEvent Value);

  // The value text as the bar would show it now (OnShowValue applied).
  std::string ValueText();

  // The frame line colours the colour scheme chose.
  vcl::TColor ColBlackLine() const { return FSet.FLines.Black; }
  vcl::TColor ColGrayLine() const { return FSet.FLines.Gray; }
  vcl::TColor ColWhiteLine() const { return FSet.FLines.White; }

  // Adds AutoIncStep to Value and redraws: what a timer tick does before OnAutoInc.
  void AutoIncEvent(vcl::TObject* Sender);

 protected:
  void AssignTo(vcl::TPersistent* Dest) override;
  void Paint() override;
  // One timer tick: after the first one the timer switches to RepeatInterval.
  virtual void DoTimer();
  // Restart the timer for a first tick after StartInterval, or for ticks every RepeatInterval.
  void InitTimer();
  void UpdateTimer();

 private:
  template <class T>
  void Change(T& Field, T Value);
  void TimerWndProc(vcl::TMessage& Message);
  // Starts timer 1 for Interval ms, raising EORVProgBar when the system refuses.
  void StartTimer(int Interval);
  bool Designing() const;
  void DrawFrameStyle(vcl::TCanvas* C, TFrameStyle Style, int L, int T, int R, int B);
  void DrawBar(vcl::TCanvas* C, int W, int H);
  void DrawValueText(vcl::TCanvas* C);
  std::string FormatValue() const;

  vcl::HWND FTimerHandle = nullptr;
  bool FTimerEnabled = false;
  vcl::TNotifyEvent FOnAutoInc;
  double FAutoIncStep = 1.0;
  int FRepeatIv = 700;
  int FStartIv = 1500;
  bool FIsStart = true;
  // What Assign copies.
  struct TSettings {
    TFrameStyle FOuterFrameSt = frmRaised;
    TFrameStyle FInnerFrameSt = frmSunken;
    double FProgValue = 10.0;
    double FProgMax = 100.0;
    double FProgMin = 0.0;
    TDirection FDirection = growRightward;
    vcl::TColor FColorMargin = vcl::clSilver;
    vcl::TColor FColorBakG = vcl::clSilver;
    bool FColorGrad = false;
    vcl::TColor FColorGrid = vcl::clBlack;
    int FGridDist = 0;
    TFrameLines FLines;
    TColorScheme FColorScheme = colsFixed;
    TColorMapping FColorMapMode = cgmStretch;
    int FMarginLeft = 4, FMarginRight = 4, FMarginTop = 4, FMarginBottom = 4;
    std::string FBakGndFile;
    int FTextPosX = 14, FTextPosY = 14;
    int FTextDecPlaces = 0;
    int FTextAngle = 0;
    vcl::TAlignment FAlignment = vcl::taCenter;
    TBeforeShowValueEvent FOnShowValue;
    bool FShowValue = true;
    std::array<vcl::TColor, kNumColors> FBarColorArray{};
  };
  TSettings FSet;
  std::unique_ptr<vcl::TBitmap> AuxBmp;

  std::unique_ptr<vcl::TBitmap> FBitmap;  // the off-screen picture, kept between paints
  std::vector<uint32_t> FRow;             // one row of gradient pixels
};

}  // namespace orv
