// Rotated label: a caption drawn at any angle about a reference point, with an optional frame.
#pragma once

#include "foundation/orv_core.h"
#include "vcl/stdctrls.h"

namespace orv {

// A label whose caption is turned by TextAngle degrees counter-clockwise about (PosX, PosY).
//
// The caption is drawn with a copy of Font whose escapement and orientation are the angle in
// tenths of a degree (the angle taken modulo 360, so any Integer works), in anti-aliased quality
// when AntiAlias is set. With w = TextWidth div 2 and h = TextHeight div 2 of the unrotated text
// and t the angle, the text's top-left corner goes to (PosX + dx, PosY + dy), each rounded:
//
//   Alignment        point on (PosX, PosY)        dx                      dy
//   taLeftJustify    middle of the left end       -h sin t                -h cos t
//   taCenter         centre of the text           -w cos t - h sin t      w sin t - h cos t
//   taRightJustify   middle of the right end      -2w cos t - h sin t     2w sin t - h cos t
//
// At 90 degrees the caption reads bottom to top. A disabled label draws the caption engraved: a
// clBtnHighlight copy one pixel right and down, then the text in clBtnShadow. The measuring call
// of the text hook (DT_CALCRECT) leaves the rectangle as it is, so the label keeps its size.
//
// AutoCenter keeps the reference point at (Width div 2, Height div 2): it follows a resize and
// the label's placement on a parent, and setting PosX or PosY re-centres instead of storing.
// The resize handler is the inherited OnResize, so an application that assigns its own OnResize
// takes the following over.
//
// Painting: the inherited label painting (Color unless Transparent, then the caption), then the
// frame on (0, 0, Width - 1, Height - 1); frmNone draws no line. Under an active style, seFont
// takes the caption colour (the style's panel text), seClient the background (the style's window
// colour replaces a Color set), seBorder the frame's colours. Setters do nothing when the value is
// unchanged; otherwise they store and repaint at once, or invalidate when Transparent, so that the
// parent repaints what lies under the old caption.
class TRotLab : public vcl::TCustomLabel {
 public:
  explicit TRotLab(vcl::TComponent* AOwner);
  ~TRotLab() override;

  // Copies AutoCenter, FrameStyle, TextAngle, PosX, PosY and AntiAlias from another TRotLab and
  // invalidates; other sources go to the inherited Assign.
  void Assign(vcl::TPersistent* Source) override;

  vcl::TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(vcl::TAlignment Value);
  bool AntiAlias() const { return FSet.FAntiAlias; }
  void SetAntiAlias(bool Value);
  bool AutoCenter() const { return FSet.FAutoCenter; }
  void SetAutoCenter(bool Value);
  void SetColor(vcl::TColor Value) override;
  TFrameStyle FrameStyle() const { return FSet.FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  int PosX() const { return FSet.FTextPosX; }
  void SetPosX(int Value);
  int PosY() const { return FSet.FTextPosY; }
  void SetPosY(int Value);
  int TextAngle() const { return FSet.FTextAngle; }
  void SetTextAngle(int Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  void SetParent(vcl::TWinControl* AParent) override;

  // Where the caption's top-left corner goes for the current settings, measured with the
  // rotated font (the offsets of the table above added to the reference point).
  vcl::TPoint TextOrigin();

 protected:
  void AssignTo(vcl::TPersistent* Dest) override;
  void Paint() override;
  void DoDrawText(vcl::TRect& Rect, int Flags) override;

 private:
  // What Assign copies.
  struct TSettings {
    bool FAutoCenter = true;
    TFrameStyle FFrameStyle = frmSunken;
    int FTextAngle = 0;
    int FTextPosX = 10;
    int FTextPosY = 10;
    bool FAntiAlias = true;
  };

  // The one setter: no change when equal, else store and redraw.
  template <class T>
  void Change(T& Field, T Value);
  // Paints at once, or invalidates when transparent.
  void Redraw();
  void AdjustAutoCenter();
  void ProcessResize();
  // Selects the rotated font into the canvas and returns the offsets of the caption's corner.
  vcl::TPoint PrepareFont(vcl::TCanvas* Canvas);

  TSettings FSet;
  vcl::TColor FBgColor = vcl::clBtnFace;
  bool FTransparent = true;
  vcl::TAlignment FAlignment = vcl::taCenter;
};

}  // namespace orv
