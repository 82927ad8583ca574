// Dot-matrix label: a text shown as square dots of a bitmap font, optionally on a raster of unlit
// dots, optionally scrolling under a timer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/orv_core.h"
#include "foundation/orv_settings.h"
#include "vcl/controls.h"

namespace orv {

class EORVRasterLabError : public EORVError {
 public:
  using EORVError::EORVError;
};

// How unlit dots show: rdbmOff not at all (plain ColorLabBakG background), rdbmOn as a raster
// with a column of ColorLabBakG between characters, rdbmRaster as a raster everywhere.
enum TRDBlockMode : int { rdbmOff, rdbmOn, rdbmRaster };
enum TRDScrollMode : int { rdsmOff, rdsmLeft, rdsmRight, rdsmDown, rdsmUp };

// A dot font for codes 0..255 of the ANSI code page (Windows-1252): row r of character c is
// BitData[c][r], bit i set meaning column i (0 the leftmost) is lit.
struct TRDCharMatrix {
  int FontWidth = 0;   // widest glyph in dots: the cell width of non-proportional text
  int FontHeight = 0;  // dot rows used
  std::array<uint8_t, 256> LeftMostBit{};
  std::array<uint8_t, 256> RightMostBit{};
  std::array<std::array<uint32_t, 32>, 256> BitData{};
};

// The built-in 7 x 12 font (codes 32..255; 0..31 are empty): capitals on rows 1..9, small letters
// on rows 4..9, descenders down to row 11. A blank is a whole cell (columns 0..6) wide.
TRDCharMatrix BuiltInCharMatrix();

// A graphic control that shows Text in dots.
//
// Geometry (p = DotSize + DotSpacing, the dot pitch): the text starts at (PosX + ScrollPosX,
// PosY + ScrollPosY); dot (j, k) of a character at x lies at (x + (j - l) * p, y + k * p) and is
// DotSize pixels square, l being the character's first column (0 for non-proportional text).
// A proportional character advances p * (RightMostBit - LeftMostBit + 2), a fixed one
// p * (FontWidth + 1); the extra column is the gap that rdbmOn paints in ColorLabBakG.
//
//   rdbmOn, DotSize 3, DotSpacing 1:     ###.###.   .  ###.###.   (# lit or unlit dots,
//                                        ###.###.   .  ###.###.    . ColorLabBakG)
//                                        ........   .  ........
//
// The text is UTF-8; a character outside the ANSI code page shows as "?". Font names the font:
// "default" (any case) is the built-in one, any other is rendered glyph by glyph and read back
// (clipped to 32 x 32 dots); a font that yields no dots at all falls back to the built-in one.
//
// Scrolling moves the text by ScrollIncrement pixels every ScrollInterval ms: rdsmRight and
// rdsmDown add to the offset, rdsmLeft and rdsmUp subtract. With ScrollLoop, text that has left
// the area comes back from the other side (OnScrollLoopRestart fires): rightwards once ScrollPosX
// exceeds Width it restarts at -TextBitLength, leftwards below -TextBitLength at Width, downwards
// beyond Height at -(text height), upwards below -(text height) at Height. Without it the text
// leaves for good. A refused timer raises EORVRasterLabError "Component "Name": no timer
// available" from the setter that asked for it; the label keeps working without scrolling.
class TRasterLab : public vcl::TGraphicControl {
 public:
  explicit TRasterLab(vcl::TComponent* AOwner);
  ~TRasterLab() override;

  // Copies FrameStyle, Text, ColorLabBakG, ColorDotOn, the colour scheme and its line colours.
  void Assign(vcl::TPersistent* Source) override;

  // The dot font for Font (see the class comment).
  TRDCharMatrix CreateBitFont(vcl::TFont* Font);
  const TRDCharMatrix& CharMatrix() const { return *FCMat; }
  void SetCharMatrix(const TRDCharMatrix& Value);

  // The width in pixels S takes with the current font and dots.
  int CalcTextBitLength(const std::string& S) const;
  // The width of the text measured by the last paint.
  int TextBitLength() const { return FTextBitLength; }
  int ScrollPosX() const { return FScrollPosX; }
  int ScrollPosY() const { return FScrollPosY; }

  bool AutoCenter() const { return FAutoCenter; }
  void SetAutoCenter(bool Value);  // switching off puts PosX back to 1
  bool AutoHeight() const { return FAutoHeight; }
  void SetAutoHeight(bool Value);
  TRDBlockMode CharBlockMode() const { return FCharBlockMode; }
  void SetCharBlockMode(TRDBlockMode Value);
  vcl::TColor ColorDotOff() const { return FColorDotOff; }
  void SetColorDotOff(vcl::TColor Value);
  vcl::TColor ColorDotOn() const { return FSet.FColorDotOn; }
  void SetColorDotOn(vcl::TColor Value);
  vcl::TColor ColorLabBakG() const { return FSet.FColorLabBakG; }
  void SetColorLabBakG(vcl::TColor Value);
  TColorScheme ColorScheme() const { return FSet.FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  int DotSize() const { return FDotSize; }
  void SetDotSize(int Value);  // limited to 1..32
  int DotSpacing() const { return FDotSpacing; }
  void SetDotSpacing(int Value);  // limited to 0..3
  TFrameStyle FrameStyle() const { return FSet.FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  int PosX() const { return FXPos; }
  void SetPosX(int Value);
  int PosY() const { return FYPos; }
  void SetPosY(int Value);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool Value);
  int ScrollIncrement() const { return FScrollInc; }
  void SetScrollIncrement(int Value);  // 0 becomes 1, negative values their magnitude
  int ScrollInterval() const { return FScrollIv; }
  void SetScrollInterval(int Value);  // at least 10
  bool ScrollLoop() const { return FScrollLoop; }
  void SetScrollLoop(bool Value);
  TRDScrollMode ScrollMode() const { return FScrollMode; }
  void SetScrollMode(TRDScrollMode Value);
  const std::string& Text() const { return FSet.FLabText; }
  void SetText(const std::string& Value);
  const vcl::TNotifyEvent& OnScrollTimer() const { return FOnScrollTimer; }
  void SetOnScrollTimer(vcl::TNotifyEvent Value);
  const vcl::TNotifyEvent& OnScrollLoopRestart() const { return FOnScrLoopRestart; }
  void SetOnScrollLoopRestart(vcl::TNotifyEvent Value) { FOnScrLoopRestart = std::move(Value); }

  vcl::TColor ColBlackLine() const { return FSet.FLines.Black; }
  vcl::TColor ColGrayLine() const { return FSet.FLines.Gray; }
  vcl::TColor ColWhiteLine() const { return FSet.FLines.White; }

 protected:
  void AssignTo(vcl::TPersistent* Dest) override;
  void Paint() override;
  void CMFontChanged(vcl::TMessage& Message) override;
  // One timer tick: a scroll step, then OnScrollTimer.
  virtual void DoTimer();
  virtual void DoScrLoopRestart();
  // Draws the lit dots of character Ch at (X, Y); returns its width in pixels.
  int PaintChar(vcl::TCanvas* Canvas, int X, int Y, uint8_t Ch, bool FixedWidth);
  // Draws Text (ANSI codes) from (X, Y) with the block mode's gap columns; sets FTextBitLength.
  void PaintString(vcl::TCanvas* Canvas, int X, int Y, const std::string& Text);

 private:
  template <class T>
  void Change(T& Field, T Value);
  void FontChanged();
  void AdjustAutoHeight();
  void AdjustAutoCenter();
  int FrameWidth() const;
  void ScrollTimerEvent();
  void UpdateTimer();
  void TimerWndProc(vcl::TMessage& Message);
  bool Designing() const;

  std::unique_ptr<TRDCharMatrix> FCMat;
  // What Assign copies.
  struct TSettings {
    TFrameStyle FFrameStyle = frmSunken;
    std::string FLabText = "Text";
    vcl::TColor FColorLabBakG = vcl::clBlack;
    vcl::TColor FColorDotOn = vcl::clLime;
    TFrameLines FLines;
    TColorScheme FColorScheme = colsFixed;
    std::string FAnsiText = "Text";  // Text in the code page, as the font indexes it
  };
  TSettings FSet;
  TRDScrollMode FScrollMode = rdsmOff;
  int FScrollPosX = 0, FScrollPosY = 0;
  bool FScrollLoop = true;
  vcl::HWND FScrTimerHandle = nullptr;
  bool FScrTimerEnabled = false;
  bool FAutoCenter = false;
  int FTextBitLength = 0;
  vcl::TNotifyEvent FOnScrollTimer;
  int FScrollIv = 100;
  int FScrollInc = 1;
  vcl::TColor FColorDotOff = 0x404040;
  bool FAutoHeight = false;
  TRDBlockMode FCharBlockMode = rdbmOn;
  vcl::TNotifyEvent FOnScrLoopRestart;
  bool FProportional = true;
  int FDotSize = 3;
  int FDotSpacing = 1;
  int FXPos = 1, FYPos = 1;

  std::unique_ptr<vcl::TBitmap> FBitmap;  // the off-screen picture, kept between paints
  std::vector<uint32_t> FRow;             // one row of the raster's pixels
};

}  // namespace orv
