// Numeric label: one number shown as text in a framed box, with optional texts left and right.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/orv_core.h"
#include "foundation/orv_settings.h"
#include "vcl/stdctrls.h"

namespace orv {

// What the label shows, in ordinal order. Texts of the value (p is Precision):
//   dtFloat      p significant digits (p 0 counts as 1), fixed or scientific ("%1.*g":
//                1.2E008, 1.5E-007: three exponent digits, a sign only when negative)
//   dtFixP       p decimals ("%1.*f")
//   dtExp        p significant digits, one before the point, E, sign, three digits (1.23E+004);
//                as Format's "%e", at least two digits (p 0 and 1 give 3.1E+000)
//   dtHex        the rounded value in upper-case hexadecimal; a negative one as "-" and the
//                digits of its magnitude (-255 is "-FF")
//   dtZeroInt    the rounded value with at least p digits, zero-padded after the sign (-005)
//   dtInt        the rounded value (halves to even) in decimal
//   dtDateTime   FormatDateTime(DTFormat, Value)
//   dtState      StateText
//   dtBin, dtOct the rounded value in binary and octal, signed like dtHex
//   dtDeg        degrees with p decimals and a degree sign: 12.50°
//   dtDegMin     whole degrees, then minutes with two integer digits and p decimals: 12°30.00'
//   dtDegMinSec  whole degrees, two-digit minutes, seconds with two integer digits and p
//                decimals: 12°30'15.00"
//   dtEEng       engineering notation: a mantissa of 1 to 3 integer digits and p decimals, E,
//                sign and three exponent digits, the exponent a multiple of three (12.35E+003)
//   dtEEngNoDP   the same without decimals (12E+003)
// Digits are rounded as Format rounds them (halves away from zero), except dtInt and the integer
// types, which round halves to even. The degree forms carry a rounded-up 60 into the next unit
// (59.9999' with two decimals is the next degree's 00.00') and put one "-" before a negative
// angle. A value an integer type cannot hold (beyond the 64-bit range, NaN, infinity), an angle of
// more than 2^53 of its last unit, and a Value outside the dates for dtDateTime show the
// OverflowIndicator.
enum TDisplay : int {
  dtFloat, dtFixP, dtExp, dtHex, dtZeroInt, dtInt, dtDateTime, dtState, dtBin, dtOct, dtDeg,
  dtDegMin, dtDegMinSec, dtEEng, dtEEngNoDP
};

// Raised with the final value text before it is measured and drawn; the handler may replace it.
using TBeforeDisplayEvent = std::function<void(vcl::TObject* Sender, std::string& Text)>;

// A graphic control that shows Value in a framed label box between a left and a right text.
//
// Layout (W, H the control's size, LS LeftSpace, LW LabelWidth, all texts at y = (H - th) div 2
// where th is the font's text height):
//
//   0        LS LS+1                LS+LW                    W
//   | left   |  |  frame box,        |  right text            |
//   | text   |  |  value text inside |                        |
//
// The box's frame runs over LS+1..LS+LW and rows 0..H-2; the value text is drawn clipped into
// (LS+3, 2, LS+LW-1, H-3). MouseAreaCode tells the part under the mouse: 0 the left text (X up to
// LS), 1 the box (up to LS+LW), 2 the right text.
//
// Value text: the display type's text (see TDisplay); then, except for dtHex, dtDateTime,
// dtState and dtBin, "." becomes "," when Comma is set and "," becomes "." otherwise, and a
// positive Value gets a leading "+" when ForcePlusSign is set; then OnBeforeDisplay; then, unless
// the type is dtState, a text wider than LabelWidth - 6 in the font is replaced by
// OverflowIndicator. Empty shows no value text.
//
// Painting composes the picture in an off-screen bitmap of the control's size and copies it at
// (0, 0). Transparent paints the outer area white and ANDs the bitmap onto what the canvas shows
// (after filling the inside of the box), so the parent's pixels show around the box. A disabled
// label draws its side texts engraved and its value in clBtnShadow. Under an active style, seFont
// takes the text colours, seClient the background, the box colour and the frame colours from the
// style (a frmNone box is outlined in the box's own colour).
//
// Every setter repaints at once by calling Paint, except that a transparent label invalidates
// instead: ANDing a new picture onto its previous one would leave old texts and lines visible, so
// the parent must repaint underneath first. A Paint that a handler starts while the label paints
// (OnBeforeDisplay setting Value, say) is deferred the same way rather than recursing.
class TNumLab : public vcl::TGraphicControl {
 public:
  explicit TNumLab(vcl::TComponent* AOwner);
  ~TNumLab() override;

  // Copies the settings of another TNumLab (not Comma, ForcePlusSign, DTFormat, Enabled or the
  // event) and repaints; other sources go to the inherited Assign.
  void Assign(vcl::TPersistent* Source) override;

  vcl::TAlignment Alignment() const { return FSet.FAlignment; }
  void SetAlignment(vcl::TAlignment Value);
  vcl::TColor ColorLabBakG() const { return FSet.FColorLabBakG; }
  void SetColorLabBakG(vcl::TColor Value);
  vcl::TColor ColorLabText() const { return FSet.FColorLabText; }
  void SetColorLabText(vcl::TColor Value);
  vcl::TColor ColorOutBakG() const { return FSet.FColorOutBakG; }
  void SetColorOutBakG(vcl::TColor Value);
  vcl::TColor ColorOutText() const { return FSet.FColorOutText; }
  void SetColorOutText(vcl::TColor Value);
  TColorScheme ColorScheme() const { return FSet.FColorScheme; }
  // colsFixed makes the grey and white frame lines clGray and clWhite, any other scheme
  // clBtnShadow and clBtnHighlight.
  void SetColorScheme(TColorScheme Value);
  bool Comma() const { return FComma; }
  void SetComma(bool Value);
  TDisplay DisplayType() const { return FSet.FDisplayType; }
  void SetDisplayType(TDisplay Value);
  const std::string& DTFormat() const { return FDtFormat; }
  void SetDTFormat(const std::string& Value);
  bool Empty() const { return FSet.FEmpty; }
  void SetEmpty(bool Value);
  // Stores the value even when unchanged, enables the control and refreshes it.
  void SetEnabled(bool Value) override;
  bool ForcePlusSign() const { return FPlusSign; }
  void SetForcePlusSign(bool Value);
  TFrameStyle FrameStyle() const { return FSet.FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  int LabelWidth() const { return FSet.FLabWidth; }
  void SetLabelWidth(int Value);  // not limited
  int LeftSpace() const { return FSet.FLeftSpace; }
  // Negative values are ignored; others are limited to the control's Width.
  void SetLeftSpace(int Value);
  const std::string& LeftText() const { return FSet.FLeftText; }
  void SetLeftText(const std::string& Value);
  vcl::TAlignment LeftTextAlignment() const { return FSet.FLTAlignment; }
  void SetLeftTextAlignment(vcl::TAlignment Value);
  const std::string& OverflowIndicator() const { return FSet.FOverFlowIndi; }
  void SetOverflowIndicator(const std::string& Value);
  int Precision() const { return FSet.FDecP; }
  // Negative values are ignored; others are limited to 15.
  void SetPrecision(int Value);
  const std::string& RightText() const { return FSet.FRightText; }
  void SetRightText(const std::string& Value);
  vcl::TAlignment RightTextAlignment() const { return FSet.FRTAlignment; }
  void SetRightTextAlignment(vcl::TAlignment Value);
  const std::string& StateText() const { return FSet.FStateText; }
  void SetStateText(const std::string& Value);
  bool Transparent() const { return FSet.FTransParent; }
  // Switching it on invalidates the control, so the parent repaints below it.
  void SetTransparent(bool Value);
  double Value() const { return FSet.FLabValue; }
  void SetValue(double Value);
  const TBeforeDisplayEvent& OnBeforeDisplay() const { return FOnBeforeDisplay; }
  void SetOnBeforeDisplay(TBeforeDisplayEvent Value) { FOnBeforeDisplay = std::move(Value); }

  // The part under the mouse at its last move: 0 left text, 1 box, 2 right text.
  int MouseAreaCode() const { return FMouseAreaCode; }
  // The frame line colours the colour scheme chose.
  vcl::TColor ColBlackLine() const { return FSet.FLines.Black; }
  vcl::TColor ColGrayLine() const { return FSet.FLines.Gray; }
  vcl::TColor ColWhiteLine() const { return FSet.FLines.White; }

  // The value text as the box shows it with the control's font: OnBeforeDisplay is raised and the
  // overflow rule applied. "" when Empty.
  std::string ValueText();

 protected:
  void AssignTo(vcl::TPersistent* Dest) override;
  void Paint() override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;

 private:
  // Steps before the handler: the display type's text, the separator and the plus sign. False
  // when the value cannot be shown in the type.
  bool FormatValue(std::string& Text) const;
  // The value text measured on Canvas (which holds the control's font).
  std::string ValueTextOn(vcl::TCanvas* Canvas);
  // Paint, or Invalidate where painting over the last picture would be wrong (see the class).
  void Redraw();
  // The setter step: store when different, then Redraw.
  template <class T>
  void Change(T& Field, const T& Value);

  // What Assign copies.
  struct TSettings {
    int FLeftSpace = 35;
    bool FEmpty = false;
    int FLabWidth = 80;
    int FDecP = 2;
    bool FTransParent = false;
    std::string FLeftText;
    std::string FRightText;
    TFrameStyle FFrameStyle = frmSunken;
    std::string FStateText = "undefined";
    vcl::TAlignment FAlignment = vcl::taCenter;
    vcl::TAlignment FLTAlignment = vcl::taRightJustify;
    vcl::TAlignment FRTAlignment = vcl::taLeftJustify;
    std::string FOverFlowIndi = "*********";
    double FLabValue = 0;
    vcl::TColor FColorLabBakG = vcl::clBtnFace;
    vcl::TColor FColorLabText = vcl::clBlack;
    vcl::TColor FColorOutBakG = vcl::clBtnFace;
    vcl::TColor FColorOutText = vcl::clBlack;
    TFrameLines FLines;
    TColorScheme FColorScheme = colsFixed;
    TDisplay FDisplayType = dtFixP;
  };
  TSettings FSet;
  bool FComma = false;
  bool FPlusSign = false;
  int FMouseAreaCode = 0;
  bool FEnabled = true;
  std::string FDtFormat = "mmm-dd, yyyy";
  TBeforeDisplayEvent FOnBeforeDisplay;

  std::unique_ptr<vcl::TBitmap> FBitmap;  // the off-screen picture, kept between paints
  bool FPainting = false;
};

}  // namespace orv
