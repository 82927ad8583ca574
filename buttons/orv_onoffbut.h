// On/off button: a two-state button drawn from a glyph set, with captions around it and a frame.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "foundation/orv_core.h"
#include "foundation/orv_settings.h"
#include "vcl/stdctrls.h"

namespace orv {

// The glyph sets. oobsUser is the application's own (SetUserGlyph); the others are bitmap resources
// of the package:
//
//   style               resource     frame    on / off
//   oobsCheckbox        CHECKBOX     16 x 16  ticked box / empty box
//   oobsRadioBut        RADIOBUT     14 x 14  filled radio circle / empty circle     (keyed)
//   oobsSlideTB         SLIDETOPBOT  18 x 30  slider showing ON below / OFF above
//   oobsSlideLR         SLIDELFTRGT  30 x 18  the same, horizontal
//   oobsColSlideTB      COLSLIDETB   18 x 30  green field below / red field above
//   oobsColSlideLR      COLSLIDELR   30 x 18  green field right / red field left
//   oobsLedRedGreen     LEDREDGREEN  14 x 14  round green / red LED                  (keyed)
//   oobsArrowTopRgt     ARROWTR      25 x 25  arrow up / right in a disc             (keyed)
//   oobsArrowUpDown     ARROWUD      25 x 25  arrow up / down                        (keyed)
//   oobsArrowLeftRight  ARROWLR      25 x 25  arrow left / right                     (keyed)
//   oobsTrafficLPed     TRAFFICLGT   31 x 31  walking / standing pedestrian light
//   oobsBeveledLed      BEVELEDLED   17 x 17  square green / red LED
//   oobsSmileyYellow    SMILEYS      18 x 18  smiling / frowning yellow face         (keyed)
//   oobsSmileyRedGrn    SMILEYRG     18 x 18  smiling green / frowning red face      (keyed)
//   oobsBulb            BULB         39 x 49  lit / unlit bulb                       (keyed)
//   oobsButLamp         BUTLAMP      49 x 24  push button with lit / unlit lamp
//   oobsHDLeft          HDLEFT       48 x 16  arrow and box                          (keyed)
//   oobsHDRight         HDRIGHT      48 x 16  the same, mirrored                     (keyed)
//   oobsUser1..5        USER1..USER5 24 x 24  placeholder pictures, one per slot
//
// A glyph set is one bitmap of 2 x 2 equal frames: on and off (left, right column), enabled and
// disabled (top, bottom row). Pixels of kOnOffKeyColor show the background; "keyed" sets use it.
enum TOnOffButStyle : int {
  oobsUser, oobsCheckbox, oobsRadioBut, oobsSlideTB, oobsSlideLR, oobsColSlideTB, oobsColSlideLR,
  oobsLedRedGreen, oobsArrowTopRgt, oobsArrowUpDown, oobsArrowLeftRight, oobsTrafficLPed,
  oobsBeveledLed, oobsSmileyYellow, oobsSmileyRedGrn, oobsBulb, oobsButLamp, oobsHDLeft, oobsHDRight,
  oobsUser1, oobsUser2, oobsUser3, oobsUser4, oobsUser5
};

// What a left press does: oomaNone never toggles, oomaFocused toggles only inside the glyph,
// oomaPlain anywhere on the control.
enum TOOButMouseAction : int { oomaNone, oomaFocused, oomaPlain };

// oobmNormalBut toggles on each press; oobmSpeedBut is on while pressed and off on release.
enum TOOButMode : int { oobmNormalBut, oobmSpeedBut };

// The transparent colour of glyph sets: red 235, green 190, blue 235.
inline constexpr uint32_t kOnOffKeyColor = 0xEBBEEB;

// The resource name of a built-in style's glyph set; "" for oobsUser and unknown values.
const char* OnOffGlyphResource(TOnOffButStyle Style);

// A graphic control showing the frame [OnOff, Enabled] of its glyph set.
//
// Layout (LS LeftSpace, TS TopSpace, GW x GH the glyph size, W x H the control, h the font's line
// height): the glyph's top-left pixel is (LS + 1, TS + 1); captions sit around it:
//
//   caption     left-justified   right-justified   centred                            y
//   LeftText    4                LS - w - 3        (LS - w) div 2                     TS + (GH - h) div 2
//   RightText   LS + GW + 4      W - w - 4         (W - LS - GW - w) div 2 + LS+GW+1  TS + (GH - h) div 2
//   TopText     4                W - w - 4         LS + (GW - w) div 2                TS - h - 4
//   BottomText  4                W - w - 4         LS + (GW - w) div 2                TS + GH + 4
//
// with w the caption's width. AutoCenter centres the glyph: LS = (W - GW) div 2, TS = (H - GH) div 2,
// on resize too, through the handler the constructor installs as OnResize (assigning OnResize
// replaces it and stops that).
//
// Mouse (left button; MouseAction decides where: oomaFocused needs LS < X < LS + GW and
// TS < Y < TS + GH):
//
//   event    action
//   press    after OnMouseDown: OnOff flips, except that a button that is on, in a group and not
//            AllowAllOff stays on; a button now on switches the others of its group off
//   release  after OnMouseUp: oobmSpeedBut turns the button off; OnClick fires
//
// Groups: buttons of one parent with the same GroupIndex (not 0) broadcast CM_BUTTONPRESSED when
// they come on or when GroupIndex or AllowAllOff changes; a receiver that is on goes off when the
// sender is on, and takes the sender's AllowAllOff. A negative index never matches.
//
// Painting composes bitmap and, for Transparent, a mask of the control's size: background (black
// when transparent, else ColorBackgnd), captions (disabled: white one pixel down-right, then clGray),
// the frame, key-colour pixels turned to background, and DrawFrame in FrameStyle. A transparent
// button ANDs the mask and ORs the bitmap onto what is there, so the parent shows wherever the mask
// is white. Changes that paint at once invalidate a transparent button instead: combining a new
// picture with the old one would leave both visible.
class TOnOffBut : public vcl::TGraphicControl {
 public:
  explicit TOnOffBut(vcl::TComponent* AOwner);
  ~TOnOffBut() override;

  // Copies the settings and the glyph frames of another TOnOffBut (not GroupIndex, AllowAllOff or
  // Mode) and invalidates; other sources go to the inherited Assign.
  void Assign(vcl::TPersistent* Source) override;

  // Installs the application's glyph set (2 x 2 frames, see TOnOffButStyle) for oobsUser and, when
  // that style is showing, shows it. A bitmap smaller than 2 x 2 raises EORVError and changes
  // nothing; null is ignored.
  void SetUserGlyph(vcl::TBitmap* Img);
  // The same from a BMP file (a Windows path); the file's errors are the bitmap's.
  void LoadUserGlyph(const std::string& FName);

  bool OnOff() const { return FSet.FOnOff; }
  // A button in a group that does not AllowAllOff refuses to go off.
  void SetOnOff(bool Value);
  bool AutoCenter() const { return FSet.FAutoCenter; }
  void SetAutoCenter(bool Value);
  TOnOffButStyle ButtonStyle() const { return FSet.FButStyle; }
  // Loads the style's glyph set; a resource that cannot be loaded raises the platform's error and
  // leaves the button as it was. Unknown values are ignored.
  void SetButtonStyle(TOnOffButStyle Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  TOOButMouseAction MouseAction() const { return FSet.FMouseAction; }
  void SetMouseAction(TOOButMouseAction Value) { FSet.FMouseAction = Value; }
  bool AllowAllOff() const { return FAllowAllOff; }
  void SetAllowAllOff(bool Value);
  vcl::TColor ColorBackgnd() const { return FSet.FColorBakG; }
  void SetColorBackgnd(vcl::TColor Value);
  vcl::TColor ColorText() const { return FSet.FColorTxt; }
  void SetColorText(vcl::TColor Value);
  // Negative values are ignored; with AutoCenter the glyph is centred instead; otherwise limited
  // to Width (Height).
  int LeftSpace() const { return FSet.FLeftSpace; }
  void SetLeftSpace(int Value);
  int TopSpace() const { return FSet.FTopSpace; }
  void SetTopSpace(int Value);
  const std::string& LeftText() const { return FSet.FLeftText; }
  void SetLeftText(const std::string& Value);
  const std::string& TopText() const { return FSet.FTopText; }
  void SetTopText(const std::string& Value);
  const std::string& RightText() const { return FSet.FRightText; }
  void SetRightText(const std::string& Value);
  const std::string& BottomText() const { return FSet.FBottomText; }
  void SetBottomText(const std::string& Value);
  vcl::TAlignment LeftTextAlignment() const { return FSet.FLTAlignment; }
  void SetLeftTextAlignment(vcl::TAlignment Value);
  vcl::TAlignment TopTextAlignment() const { return FSet.FTTAlignment; }
  void SetTopTextAlignment(vcl::TAlignment Value);
  vcl::TAlignment RightTextAlignment() const { return FSet.FRTAlignment; }
  void SetRightTextAlignment(vcl::TAlignment Value);
  vcl::TAlignment BottomTextAlignment() const { return FSet.FBTAlignment; }
  void SetBottomTextAlignment(vcl::TAlignment Value);
  TOOButMode Mode() const { return FMode; }
  void SetMode(TOOButMode Value);
  TFrameStyle FrameStyle() const { return FSet.FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  bool Transparent() const { return FSet.FTransParent; }
  void SetTransparent(bool Value);
  void SetEnabled(bool Value) override;
  // Stored and copied; the drawing does not depend on it.
  TColorScheme ColorScheme() const { return FSet.FColorScheme; }
  void SetColorScheme(TColorScheme Value);

  // The frame size of the glyph set, and the frame shown for a state.
  int GlyphWidth() const { return FSet.FGlyphWidth; }
  int GlyphHeight() const { return FSet.FGlyphHeight; }
  vcl::TBitmap* Glyph(bool On, bool IsEnabled) const { return Img(FButImg, On, IsEnabled); }
  // Whether a press at (X, Y) lies strictly inside the glyph (the oomaFocused test).
  bool InGlyph(int X, int Y) const;

  // The resize handler: centres the glyph when AutoCenter is on and the button has a parent.
  void ProcessResize(vcl::TObject* Sender);

 protected:
  void AssignTo(vcl::TPersistent* Dest) override;
  void Dispatch(vcl::TMessage& Message) override;
  void Loaded() override;
  void Paint() override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  // The platform's click on release does nothing: MouseUp raises OnClick itself.
  void Click() override {}
  virtual void CMButtonPressed(vcl::TMessage& Message);
  void UpdateExclusive();
  void LoadGlyphs();
  void ExtractGlyphs(vcl::TBitmap* Bmp);
  void AdjustAutoCenter();

 private:
  using TImages = std::array<std::array<std::unique_ptr<vcl::TBitmap>, 2>, 2>;  // [on][enabled]
  static vcl::TBitmap* Img(const TImages& Images, bool On, bool IsEnabled) {
    return Images[On ? 1 : 0][IsEnabled ? 1 : 0].get();
  }
  // Paint, or Invalidate for a transparent button (see the class).
  void Redraw();
  // Whether a press or release at (X, Y) counts under MouseAction.
  bool Accepts(vcl::TMouseButton Button, int X, int Y) const;
  // Stores Value into Field when it differs and invalidates.
  template <class V>
  void Change(V& Field, const V& Value);

  // What Assign copies.
  struct TSettings {
    bool FOnOff = true;
    bool FAutoCenter = true;
    TOnOffButStyle FButStyle = oobsColSlideLR;
    TOOButMouseAction FMouseAction = oomaFocused;
    vcl::TColor FColorBakG = vcl::clBtnFace;
    vcl::TColor FColorTxt = vcl::clBlack;
    int FGlyphWidth = 0;
    int FGlyphHeight = 0;
    int FLeftSpace = 35;
    int FTopSpace = 18;
    std::string FLeftText, FTopText, FBottomText, FRightText;
    TFrameStyle FFrameStyle = frmSunken;
    bool FTransParent = false;
    vcl::TAlignment FLTAlignment = vcl::taRightJustify;
    vcl::TAlignment FTTAlignment = vcl::taCenter;
    vcl::TAlignment FBTAlignment = vcl::taCenter;
    vcl::TAlignment FRTAlignment = vcl::taLeftJustify;
    bool FEnabled = true;
    TColorScheme FColorScheme = colsFixed;
  };
  TSettings FSet;
  TImages FButImg;
  TImages FUserImg;
  std::unique_ptr<vcl::TBitmap> FMask;
  std::unique_ptr<vcl::TBitmap> FBitmap;  // the picture, kept between paints
  int FGroupIndex = 0;
  bool FAllowAllOff = true;
  TOOButMode FMode = oobmNormalBut;
};

}  // namespace orv
