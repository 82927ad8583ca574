// Drawn numeric input: TNumIO2, a numeric field that draws and edits its own text, with a caret,
// selection, clipboard keys, spin buttons and a gauge under the text.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/orv_core.h"
#include "foundation/orv_settings.h"
#include "numeric/orv_numio_text.h"
#include "vcl/controls.h"
#include "vcl/stdctrls.h"

namespace orv {

class EORVNumIO2Error : public EORVError {
 public:
  using EORVError::EORVError;
};

// Raised while the gauge is dragged, with the value the pointer stands for.
using TOnGaugeChangeEvent = std::function<void(vcl::TObject* Sender, vcl::TShiftState Shift, double GaugeValue)>;

// A windowed control that edits a number as text. Every keystroke is checked at once against the
// input format (CheckValidity); a change that fails is undone, with a beep when Beep is set.
//
// Layout (W, H the size; LS LeftSpace, TB TextBoxWidth, BS ButSpace, BW ButWidth, BH ButHeight;
// G the gauge band, GaugeHeight + GaugeTopMargin + 1 when the gauge shows, else 0):
//
//   0      LS              LS+TB+2   +BS        +BW                 W
//   | left | frame: text   |         | up (BH/2)  | right text         |   rows 0 .. H-G
//   | text | caret, sel.   |         | down       |                    |
//   |      GaugeLeftMargin .. + GaugeWidth: the gauge bar              |   rows H-G .. H
//
// MouseAreaCode: 0 left of LS, 1 over the box, 2 right of LS + TB.
//
// Keys (without Ctrl; Ctrl+C, Ctrl+V, Ctrl+X are the clipboard, other Ctrl keys beep):
//
//   key                          effect
//   Backspace / Delete           the selection, else the character before / after the caret
//   Home / End                   caret to the start / end
//   Left, Up / Right, Down       caret one left / right
//   Tab                          the form moves to the next control
//   0-9, A-F, pad 0-9            that character; with Shift 4, 5, 6 give "$", "%", "&"
//   plus, minus (pad and main)   "+", "-"
//   pad decimal, comma / period  ",", "."
//   anything else                beep
//
// A typed character replaces the selection. Unless the text is then empty, "+" or "-", it must
// pass CheckValidity or the text and caret before the key come back. In itFixPoint, a caret among
// the last FixPointDecPlaces + 1 positions selects the character after it, so that digits
// overwrite decimals. OnChange fires for every change the user makes (keys, spin buttons, a gauge
// click on release), never for the program's writes.
//
// Navigation keys with Shift extend the selection from its anchor to the moved caret.
//
// Spin buttons step Value by ButIncrem within the range, or, when ButtonPivots holds values, to the
// next pivot (not limited). The gauge shows (Value - RangeLow) / (RangeHigh - RangeLow); a click or
// drag on it sets Value there (snapped to the nearest pivot when there are pivots). A spin button
// held down steps again after 400 ms and then every 80 ms until it is released.
//
// The caret blinks on timer 1 of a hidden window, every 500 ms while the field has the focus. A
// refused timer raises EORVNumIO2Error "Component "Name": no timer available"; the field stays
// usable without a blinking caret.
//
// Every setter paints at once (Paint, through an off-screen bitmap of the control's size).
class TNumIO2 : public vcl::TCustomControl {
 public:
  explicit TNumIO2(vcl::TComponent* AOwner);
  ~TNumIO2() override;

  // Copies the text box, text, colour, format and range settings with the buffer, caret and
  // selection of another TNumIO2, then paints; not the buttons, the gauge, Enabled, ButtonPivots
  // or the events.
  void Assign(vcl::TPersistent* Source) override;

  // Ascending values the spin buttons and the gauge snap to; empty for plain steps.
  TDoubleArray ButtonPivots;

  vcl::TAlignment Alignment() const { return FSet.FAlignment; }
  void SetAlignment(vcl::TAlignment Value);
  bool AutoSize() const { return FSet.FAutoSize; }
  void SetAutoSize(bool Value);
  bool Beep() const { return FSet.FBeep; }
  void SetBeep(bool Value);
  bool ButVisible() const { return FBut.Visible; }
  void SetButVisible(bool Value);
  bool But3D() const { return FBut.Is3D; }
  void SetBut3D(bool Value);
  int ButHeight() const { return FBut.Height; }
  void SetButHeight(int Value);  // 18 .. Height
  int ButWidth() const { return FBut.Width; }
  void SetButWidth(int Value);  // 8 .. 50
  double ButIncrem() const { return FBut.Increm; }
  void SetButIncrem(double Value);
  int ButSpace() const { return FBut.Space; }
  void SetButSpace(int Value);  // 0 .. 50
  vcl::TColor ButColor() const { return FBut.Color; }
  void SetButColor(vcl::TColor Value);
  vcl::TColor ColorBoxBG() const { return FSet.FColorBoxBG; }
  void SetColorBoxBG(vcl::TColor Value);
  vcl::TColor ColorBoxText() const { return FSet.FColorBoxText; }
  void SetColorBoxText(vcl::TColor Value);
  vcl::TColor ColorOutBG() const { return FSet.FColorOutBG; }
  void SetColorOutBG(vcl::TColor Value);
  vcl::TColor ColorOutText() const { return FSet.FColorOutText; }
  void SetColorOutText(vcl::TColor Value);
  TColorScheme ColorScheme() const { return FSet.FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  // Box background and text while Value is out of range; stored and painted even when unchanged.
  vcl::TColor ColorWarnBG() const { return FSet.FColorWarnBG; }
  void SetColorWarnBG(vcl::TColor Value);
  vcl::TColor ColorWarnText() const { return FSet.FColorWarnTxt; }
  void SetColorWarnText(vcl::TColor Value);
  // Rewrites the separators in the text for the new mode (see the unit's source).
  TDecPSep DecPlaceSep() const { return FSet.FDecPSep; }
  void SetDecPlaceSep(TDecPSep Value);
  // Decimals of itFloat and itFixPoint, 1 .. 15; the text is written again in the new form.
  int FixPointDecPlaces() const { return FSet.FDecP; }
  void SetFixPointDecPlaces(int Value);
  TFrameStyle FrameStyle() const { return FSet.FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  vcl::TColor GaugeColor() const { return FGauge.Color; }
  void SetGaugeColor(vcl::TColor Value);
  vcl::TColor GaugeColorBg() const { return FGauge.ColorBg; }
  void SetGaugeColorBg(vcl::TColor Value);
  vcl::TColor GaugeColorFrame() const { return FGauge.ColorFrm; }
  void SetGaugeColorFrame(vcl::TColor Value);
  int GaugeHeight() const { return FGauge.Height; }
  void SetGaugeHeight(int Value);  // 3 .. Height - GaugeTopMargin - 18
  TFrameStyle GaugeFrameStyle() const { return FGauge.FrameSt; }
  void SetGaugeFrameStyle(TFrameStyle Value);
  int GaugeLeftMargin() const { return FGauge.LeftMarg; }
  void SetGaugeLeftMargin(int Value);  // 0 .. Width - GaugeWidth
  int GaugeTopMargin() const { return FGauge.TopMarg; }
  void SetGaugeTopMargin(int Value);  // 0 .. Height - GaugeHeight - 18
  bool GaugeVisible() const { return FGauge.Visible; }
  void SetGaugeVisible(bool Value);
  int GaugeWidth() const { return FGauge.Width; }
  void SetGaugeWidth(int Value);  // 10 .. Width - GaugeLeftMargin
  bool HideSelection() const { return FSet.FHideSel; }
  void SetHideSelection(bool Value);
  // Reads the old value, stores the format, writes the value in the new one.
  TInFormat InputFormat() const { return FSet.FInputFormat; }
  void SetInputFormat(TInFormat Value);
  int LeftSpace() const { return FSet.FLeftSpace; }
  void SetLeftSpace(int Value);  // negative ignored, at most Width
  const std::string& LeftText() const { return FSet.FLeftText; }
  void SetLeftText(const std::string& Value);
  vcl::TAlignment LeftTextAlignment() const { return FSet.FLTAlignment; }
  void SetLeftTextAlignment(vcl::TAlignment Value);
  // The range; a low end above the high end moves the high end along, and the other way round.
  double RangeHigh() const { return FSet.FMaximum; }
  void SetRangeHigh(double Value);
  double RangeLow() const { return FSet.FMinimum; }
  void SetRangeLow(double Value);
  // Read only: the caret hides and stops; only Ctrl+C works.
  bool ReadOnly() const { return FSet.FReadOnly; }
  void SetReadOnly(bool Value);
  const std::string& RightText() const { return FSet.FRightText; }
  void SetRightText(const std::string& Value);
  vcl::TAlignment RightTextAlignment() const { return FSet.FRTAlignment; }
  void SetRightTextAlignment(vcl::TAlignment Value);
  // Significant digits of itExp, 1 .. 15; the text is written again in the new form.
  int SignificantDigits() const { return FSet.FSigDig; }
  void SetSignificantDigits(int Value);
  // The buffer. A non-empty text that fails CheckValidity is ignored; otherwise caret and
  // selection go to 0.
  const std::string& Text() const { return FSet.FInBuffer; }
  void SetText(const std::string& Value);
  int TextBoxWidth() const { return FSet.FTextBoxWidth; }
  void SetTextBoxWidth(int Value);
  // The buffer read as a number (see the unit's source per format); writing formats the buffer
  // and leaves caret and selection alone, without OnChange.
  double Value() const;
  void SetValue(double Value);
  // Value rounded (halves to even); EORVNumIO2Error "integer overflow" outside 32 bits.
  int IntegerValue() const;

  void SetEnabled(bool Value) override;

  int MouseAreaCode() const { return FSet.FMouseAreaCode; }
  int SelBegin() const { return FSet.FSelBegin; }
  void SetSelBegin(int Value);
  int SelEnd() const { return FSet.FSelEnd; }
  void SetSelEnd(int Value);
  int CaretPos() const { return FSet.FCaretPos; }
  // Whether the caret is in its drawn phase.
  bool CaretVisible() const { return FSet.FCaretVisib; }

  // The frame line colours the colour scheme chose.
  vcl::TColor ColBlackLine() const { return FSet.FLines.Black; }
  vcl::TColor ColGrayLine() const { return FSet.FLines.Gray; }
  vcl::TColor ColWhiteLine() const { return FSet.FLines.White; }

  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(vcl::TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TOnGaugeChangeEvent& OnGaugeChange() const { return FOnGaugeChange; }
  void SetOnGaugeChange(TOnGaugeChangeEvent Value) { FOnGaugeChange = std::move(Value); }

  // Whether Instring is a text of the input format (an empty text is not, except as noted).
  bool CheckValidity(const std::string& Instring) const;
  // Fires OnChange when assigned.
  void Changed();
  bool OutOfRange() const;
  // Takes the focus and restarts the caret timer unless read only.
  void SetFocus() override;

  // The character position under client X (0 for an empty buffer), and the client X of the gap
  // before character N.
  int XCoordsToCharPos(int X);
  int CharPosToXCoords(int N);

  // Where things are, for painting, the mouse and tests.
  struct TLayout {
    int G = 0;            // height of the gauge band (0 without gauge)
    int TextTop = 0;      // top of every text
    int ButX0 = 0;        // left edge of the spin buttons
    int ButHalf = 0;      // ButHeight div 2
    int P = 0;            // ButWidth + ButSpace with buttons, else 0
    vcl::TRect GaugeBox;  // the gauge's rectangle (Rectangle coordinates)
  };
  TLayout Layout();

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void AssignTo(vcl::TPersistent* Dest) override;
  void CreateWnd() override;
  void Paint() override;
  void WndProc(vcl::TMessage& Message) override;
  void CNKeyDown(vcl::TWMKey& Message) override;
  void CNKeyUp(vcl::TWMKey& Message) override;
  void WMSetFocus(vcl::TWMSetFocus& Message) override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void Click() override;

 private:
  template <class T>
  void Change(T& Field, const T& Value);
  // Stops timer 1, shows the caret, starts it again for 500 ms (raising when refused), paints.
  void UpdateTimer();
  void StopTimer();
  void CaretTimerEvent();
  void StartRepeat(vcl::UINT Ms);
  void RepeatEvent();
  void TimerWndProc(vcl::TMessage& Message);
  void DoBeep() const;
  // One key without Ctrl; false when the key was refused (a beep).
  bool EditKey(vcl::WORD Key);
  bool ClipboardKey(vcl::WORD Key);
  void DeleteSelection();
  void InsertText(const std::string& Chars);
  // The value at gauge X, snapped to a pivot and limited to the range.
  double GaugeValueAt(int X) const;
  void Step(bool Up);
  bool InTextBand(int Y);
  bool InGaugeBand(int Y);
  std::string WrittenText(double V) const;
  void PaintSideText(vcl::TCanvas* C, const std::string& Text, int X, int Y);
  void PaintButtons(vcl::TCanvas* C, const TLayout& L);
  void PaintGauge(vcl::TCanvas* C, const TLayout& L);
  void PaintBox(vcl::TCanvas* C, const TLayout& L);
  int TextWidthOf(const std::string& S);
  int SampleTextHeight();

  // What Assign copies.
  struct TSettings {
    int FLeftSpace = 35;
    int FTextBoxWidth = 80;
    int FDecP = 2;
    int FSigDig = 6;
    std::string FLeftText, FRightText;
    TFrameStyle FFrameStyle = frmSunken;
    vcl::TAlignment FAlignment = vcl::taCenter;
    vcl::TAlignment FLTAlignment = vcl::taRightJustify;
    vcl::TAlignment FRTAlignment = vcl::taLeftJustify;
    vcl::TColor FColorBoxBG = vcl::clWhite;
    vcl::TColor FColorBoxText = vcl::clBlack;
    vcl::TColor FColorOutBG = vcl::clBtnFace;
    vcl::TColor FColorOutText = vcl::clBlack;
    TFrameLines FLines;
    TColorScheme FColorScheme = colsFixed;
    TInFormat FInputFormat = itFloat;
    std::string FInBuffer;
    int FCaretPos = 0;
    bool FCaretVisib = true;
    int FMouseAreaCode = 0;
    vcl::TColor FColorWarnBG = 0x6088FFF0;
    vcl::TColor FColorWarnTxt = vcl::clRed;
    int FSelBegin = 0, FSelEnd = 0;
    TDecPSep FDecPSep = sepEither;
    bool FKeyShifted = false, FKeyCntrl = false;
    bool FHideSel = true;
    double FMaximum = 1000.0, FMinimum = 0.0;
    bool FOnlineCheck = true;
    bool FBeep = false;
    bool FReadOnly = false;
    bool FAutoSize = false;
  };
  struct TButtons {
    int Width = 18;
    int Space = 3;
    double Increm = 1.0;
    bool Visible = false;
    bool Is3D = true;
    int Height = 28;
    vcl::TColor Color = vcl::clSilver;
  };
  struct TGauge {
    bool Visible = false;
    int Height = 8;
    int Width = 82;
    int LeftMarg = 35;
    int TopMarg = 3;
    vcl::TColor Color = vcl::clNavy;
    vcl::TColor ColorBg = vcl::clSilver;
    vcl::TColor ColorFrm = vcl::clGray;
    TFrameStyle FrameSt = frmSunken;
  };

  TSettings FSet;
  TButtons FBut;
  TGauge FGauge;
  bool FSuppressPaint = true;
  bool FValueChanged = false;
  bool FShiftSelect = false;  // the last key moved the caret with Shift and set the selection
  enum TSpin { spinNone, spinUp, spinDown };
  TSpin FSpin = spinNone;  // the spin button held down
  bool FEnabled = true;
  vcl::HWND FCaretTimerH = nullptr;
  vcl::TNotifyEvent FOnChange;
  TOnGaugeChangeEvent FOnGaugeChange;
  std::unique_ptr<vcl::TBitmap> FBitmap;  // the off-screen picture, kept between paints
};

}  // namespace orv
