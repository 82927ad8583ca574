// Speed buttons: graphic buttons with a caption and a glyph, grouped like radio buttons or free.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/controls.h"

namespace vcl {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
using TNumGlyphs = int;

// A button without a window (25 x 25 by default).
//
// Glyph holds NumGlyphs pictures of equal width side by side: up, disabled, pressed, down (stuck).
// A picture that is missing falls back to the up one; a button disabled without a disabled picture
// draws the up picture engraved (its non-transparent pixels in clBtnHighlight one pixel right and
// down, then in clBtnShadow). The colour of the bitmap's bottom-left pixel is transparent.
//
// Layout places the glyph left, right, above or below the caption. Margin is the distance from the
// edge the glyph faces to the glyph (-1: glyph and caption centred together); Spacing the distance
// between glyph and caption (-1: with Margin -1 the free space is shared equally around and between
// them, otherwise the caption is centred in the room left after the glyph).
//
// Look: the face is clBtnFace. Up: a raised 3-D frame (clBtnHighlight and cl3DLight above and
// left, cl3DDkShadow and clBtnShadow below and right). Pressed or Down: the sunken frame, the
// content one pixel right and down; Down and not pressed (bsExclusive) also lightens the face to
// cl3DLight. Flat: no frame while up and the pointer is elsewhere; a one-pixel raised frame
// (clBtnHighlight, clBtnShadow) while the pointer is over it; a one-pixel sunken one when pressed or
// Down. Disabled: engraved caption and glyph.
//
// Mouse, as a state machine (FState):
//
//   state        event                              action                               next
//   bsUp         left press                         repaint pressed; pressed             bsDown
//   bsExclusive  left press                         pressed (the look stays sunken)      bsExclusive
//   pressed      the pointer leaves the button      the press is cancelled: no click     bsUp, or
//                (CM_MOUSELEAVE, also while held)   follows                              bsExclusive
//                                                                                       when Down
//   pressed      left release inside                GroupIndex 0: up. Otherwise Down     bsUp, or
//                                                  toggles (a Down button goes up only  bsExclusive
//                                                  with AllowAllUp); then Click         when Down
//   pressed      left release outside               no click                             as before
//
// The input road reports the pointer leaving even while the button holds the capture, so a press
// dragged off the button is cancelled for good; this also makes a repeating descendant that
// releases the button itself on leaving (MouseUp at (0, 0)) stop without a stray click.
//
// Grouping: buttons of the same parent with the same GroupIndex (not 0) form a group in which at
// most one is Down. A button going Down sends CM_BUTTONPRESSED (WParam the group, LParam the
// button) to its siblings, which go up; changing AllowAllUp or GroupIndex does too, so that the
// whole group shares AllowAllUp. SetDown(true) on a button with GroupIndex 0 is ignored.
class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // The picture (owned by the button; SetGlyph copies).
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  // 1 to 4; other values are ignored.
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  // Values below -1 count as -1.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);

  // Raises OnClick; a program may call it to click the button.
  void Click() override;
  void Dispatch(TMessage& Message) override;

  // Where Paint puts the glyph and the caption (client coordinates, unpressed).
  void CalcLayout(TRect& GlyphRect, TRect& TextRect);

 protected:
  void Paint() override;
  void Loaded() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void WMCancelMode(TWMNoParams& Message) override;
  virtual void CMButtonPressed(TMessage& Message);

  TButtonState FState = bsUp;
  bool FMouseInControl = false;
  bool FDragging = false;

 private:
  void UpdateExclusive();
  void GlyphChanged(TObject* Sender);
  void CacheGlyph();
  void DrawGlyph(TCanvas* Canvas, int X, int Y, TButtonState State);
  TButtonState RestingState() const;

  int FGroupIndex = 0;
  bool FAllowAllUp = false;
  bool FDown = false;
  bool FFlat = false;
  std::unique_ptr<TBitmap> FGlyph;
  TNumGlyphs FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  int FSpacing = 4;
  std::vector<TColor> FGlyphPixels;  // the glyph's pixels, row by row, read once per change
  bool FGlyphCached = false;
  TColor FGlyphKey = 0;
};

}  // namespace vcl
