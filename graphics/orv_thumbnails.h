// Thumbnail viewer: a scrollable grid of slides whose pictures the application supplies while it
// paints.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/orv_core.h"
#include "vcl/controls.h"

namespace orv {

// What a slide shows, as the application answers OnImageRequest.
enum TImageRequestProcessing : int { irpShowEmpty, irpShowSlide, irpShowFrameOnly, irpShowNothing };
enum TSlideSelectMode : int { ssmDisabled, ssmSingle, ssmMultiple };

// Asked for every slide in view while the viewer paints. HowToProcess starts as irpShowEmpty and
// MarkIt as -1 for each slide. For irpShowSlide the handler draws or loads the picture into
// ImgBuffer, or puts a bitmap of its own there (ImgBuffer = std::make_unique...): the viewer owns
// whatever ImgBuffer holds, frees a bitmap that a handler replaces, and frees the last one when
// the paint ends. ImgBuffer is one buffer for the whole paint, not reset between slides, so a
// picture put there stays for the following slides until a handler changes it.
using TImageRequestEvent =
    std::function<void(vcl::TObject* Sender, int ThumbID, TImageRequestProcessing& HowToProcess, int& MarkIt,
                       std::unique_ptr<vcl::TBitmap>& ImgBuffer)>;
// A click or double click at client point (X, Y); ThumbID is the slide hit, 0 for none.
using TImageClickEvent = std::function<void(vcl::TObject* Sender, int X, int Y, int ThumbID)>;
// Raised after each slide is drawn, with the off-screen canvas and the slide's top-left corner.
using TSlideRenderedEvent =
    std::function<void(vcl::TObject* Sender, vcl::TCanvas* Canvas, int X, int Y, int ThumbID)>;

// A graphic control showing slides Min .. Max in rows of NumSlidesHoriz, scrolled by FirstThumbIdx.
//
// Geometry (S SlideSize, D SlideDistance, M SlideMargin, P = S + D + 2M the pitch):
//
//   NumSlidesHoriz = max(1, (Width - 20 + D) div P)      NumSlidesVert = Height div P + 1
//   t = trunc(FirstThumbIdx), o = Round(frac(FirstThumbIdx) * P)  (the part of a row scrolled out)
//
//   slide in column c, row r (from 1):  number t + (r - 1) * NumSlidesHoriz + c - 1
//   box   x0 = (c - 1) * P + 10                 x1 = x0 + S + 2M   (both edges inside)
//         y0 = (r - 1) * P + D - o + 10         y1 = y0 + S + 2M
//
//     x0    x0+M                 x1-M  x1   next x0 = x0 + P
//     +------------------------------+      the picture area is the S x S square at
//     |     +----------------+       |      (x0 + M, y0 + M); a picture keeps its proportions,
//     |     |    picture     |       |      filling the square's width (wide pictures, centred
//     |     +----------------+       |      vertically) or its height (tall ones, centred
//     +------------------------------+      horizontally)
//
// Rows 0..9 and H-10..H-1 are background strips that hide slides scrolled into them. CalcSlideIndex
// uses the same boxes: a point in a gap or a strip, or on a number outside Min .. Max, is slide 0.
//
// Scrolling: FirstThumbIdx is clamped into [Min, Max] and aligned so that the top row starts at a
// slide 1 + k * NumSlidesHoriz, its fraction telling how far that row is scrolled out: with two
// columns, 4 is stored as 3.5 (slides 3 and 4 on top, half a pitch scrolled out). The counts are
// recomputed when the size or slide geometry changes and at each paint; FirstThumbIdx re-aligns
// when the number of columns changes.
//
// Painting asks OnImageRequest for each slide in view (column by column), between
// OnFirstImageRequest and OnLastImageRequest; the cost depends on the slides in view, not on how
// many there are. Per slide:
//
//   HowToProcess      drawn
//   irpShowEmpty      cover (ColorCover, or ColorSelected when selected) with OuterFrameStyle, a
//                     white placeholder with the slide number in black
//   irpShowSlide      cover and frame, ImgBuffer fitted into the picture area with InnerFrameStyle
//                     (COLORONCOLOR stretching, HALFTONE area averaging when AntiAlias is set)
//   irpShowFrameOnly  cover and frame
//   irpShowNothing    nothing
//
// then mark MarkIt (0..51, see DrawMarkOnCanvas) in ColorMark at (x0 + 10, y0 + 12) unless MarkIt
// is -1, then OnSlideRendered. A handler that raises shows the placeholder for its slide; the
// paint goes on and the exception goes to Application->HandleException. A paint started while
// one runs (from a handler) does nothing.
//
// The focus rectangle: with FocusLinewidth > 0, moving the mouse onto another slide removes the
// old rectangle and draws FocusLinewidth nested outlines in ColorFocus inside the new slide's box,
// directly on the control; OnFocusChange follows. A repaint removes it.
//
// Selection by a left click (OnImageClick follows in every mode, with 0 for a click on no slide):
//
//   mode          click on slide n                  Ctrl+click        Shift+click
//   ssmDisabled   nothing                           nothing           nothing
//   ssmSingle     n alone (a gap: none)             as a click        as a click
//   ssmMultiple   n alone (a gap: unchanged)        n toggled         the slides from the last
//                                                                     plainly or Ctrl-clicked one
//                                                                     to n alone; with Ctrl added
//
// SetSlideSelected works in every mode. Limits: Min and Max are at least 1, Min <= Max (each
// setter moves Max to keep it), and there are at most kMaxSlides slides: a larger Max is cut, so
// the selection never takes more than 2 MiB. SlideSize is limited to 50..Width, SlideDistance and
// SlideMargin to 0..100, FocusLinewidth to 0..10.
class TThumbnails : public vcl::TGraphicControl {
 public:
  static constexpr int kMaxSlides = 1 << 24;

  explicit TThumbnails(vcl::TComponent* AOwner);
  ~TThumbnails() override;

  // Copies every setting but the selection, SlideSelectMode and the last clicked slide from
  // another TThumbnails and redraws; other sources go to the inherited Assign.
  void Assign(vcl::TPersistent* Source) override;
  void Paint() override;

  // The top-left corner of slide SldNum's box (above or below the view for slides outside it).
  void CalcSlidePos(int SldNum, int& XPos, int& YPos) const;
  // The slide under a client point, 0 for none.
  int CalcSlideIndex(int XPos, int YPos) const;

  bool SlideSelected(int SldNum) const;
  void SetSlideSelected(int SldNum, bool Value);
  void ResetAllSelections();
  // The lowest selected slide, 0 when none is.
  int FirstSelectedSlide() const;
  int NumSlidesSelected() const;

  // Draws the focus rectangle of slide SldNum on the control; ResetLastHiLite removes
  // FocusedSlide's by drawing it in the slide's colour.
  void HiLite(int SldNum);
  void ResetLastHiLite();

  bool AntiAlias() const { return FSet.FAntiAlias; }
  void SetAntiAlias(bool Value);
  vcl::TColor ColorBackGnd() const { return FSet.FColorBG; }
  void SetColorBackGnd(vcl::TColor Value);
  vcl::TColor ColorCover() const { return FSet.FColorCover; }
  void SetColorCover(vcl::TColor Value);
  vcl::TColor ColorFocus() const { return FSet.FColorHilite; }
  void SetColorFocus(vcl::TColor Value);
  vcl::TColor ColorMark() const { return FSet.FMarkColor; }
  void SetColorMark(vcl::TColor Value);
  TColorScheme ColorScheme() const { return FSet.FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  vcl::TColor ColorSelected() const { return FSet.FColorSelected; }
  void SetColorSelected(vcl::TColor Value);
  double FirstThumbIdx() const { return FSet.FFirstThumbIx; }
  void SetFirstThumbIdx(double Value);  // not-a-number is ignored
  int FocusedSlide() const { return FSet.FLastHiLite; }
  int FocusLinewidth() const { return FSet.FHiliteThickness; }
  void SetFocusLinewidth(int Value);
  TFrameStyle FrameStyle() const { return FSet.FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  TFrameStyle InnerFrameStyle() const { return FSet.FInnerFrameStyle; }
  void SetInnerFrameStyle(TFrameStyle Value);
  int Max() const { return FSet.FMax; }
  void SetMax(int Value);
  int Min() const { return FSet.FMin; }
  void SetMin(int Value);
  int NumSlidesHoriz() const { return FSet.FNumSldX; }
  int NumSlidesVert() const { return FSet.FNumSldY; }
  TFrameStyle OuterFrameStyle() const { return FSet.FOuterFrameStyle; }
  void SetOuterFrameStyle(TFrameStyle Value);
  int SlideDistance() const { return FSet.FSLideDist; }
  void SetSlideDistance(int Value);
  int SlideMargin() const { return FSet.FSlideMargin; }
  void SetSlideMargin(int Value);
  TSlideSelectMode SlideSelectMode() const { return FSelectMode; }
  void SetSlideSelectMode(TSlideSelectMode Value);
  int SlideSize() const { return FSet.FThumbBaseSize; }
  void SetSlideSize(int Value);

  // The frame line colours the colour scheme chose (the drawing uses fixed colours).
  vcl::TColor ColBlackLine() const { return FSet.FColBlackLine; }
  vcl::TColor ColGrayLine() const { return FSet.FColGrayLine; }
  vcl::TColor ColWhiteLine() const { return FSet.FColWhiteLine; }

  const TImageRequestEvent& OnImageRequest() const { return FSet.FOnImageRequest; }
  void SetOnImageRequest(TImageRequestEvent Value) { FSet.FOnImageRequest = std::move(Value); }
  const TSlideRenderedEvent& OnSlideRendered() const { return FSet.FOnSlideRendered; }
  void SetOnSlideRendered(TSlideRenderedEvent Value) { FSet.FOnSlideRendered = std::move(Value); }
  const TImageClickEvent& OnImageClick() const { return FSet.FOnImageClick; }
  void SetOnImageClick(TImageClickEvent Value) { FSet.FOnImageClick = std::move(Value); }
  const TImageClickEvent& OnImageDblClick() const { return FSet.FOnImageDblClick; }
  void SetOnImageDblClick(TImageClickEvent Value) { FSet.FOnImageDblClick = std::move(Value); }
  const vcl::TNotifyEvent& OnFocusChange() const { return FSet.FOnHiliteChange; }
  void SetOnFocusChange(vcl::TNotifyEvent Value) { FSet.FOnHiliteChange = std::move(Value); }
  const vcl::TNotifyEvent& OnFirstImageRequest() const { return FSet.FOnFirstImgRequ; }
  void SetOnFirstImageRequest(vcl::TNotifyEvent Value) { FSet.FOnFirstImgRequ = std::move(Value); }
  const vcl::TNotifyEvent& OnLastImageRequest() const { return FSet.FOnLastImgRequ; }
  void SetOnLastImageRequest(vcl::TNotifyEvent Value) { FSet.FOnLastImgRequ = std::move(Value); }

 protected:
  void AssignTo(vcl::TPersistent* Dest) override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void Resize() override;
  void WMLButtonUp(vcl::TWMMouse& Message) override;
  void WMLButtonDblClk(vcl::TWMMouse& Message) override;

 private:
  // What Assign copies.
  struct TSettings {
    TFrameStyle FFrameStyle = frmSunken;
    vcl::TColor FColorBG = vcl::clBtnFace;
    vcl::TColor FColBlackLine = vcl::clBlack;
    vcl::TColor FColGrayLine = vcl::clGray;
    vcl::TColor FColWhiteLine = vcl::clWhite;
    TColorScheme FColorScheme = colsFixed;
    double FFirstThumbIx = 1.0;
    int FMin = 1;
    int FMax = 100;
    int FNumSldX = 2;
    int FNumSldY = 0;
    int FThumbBaseSize = 120;
    int FSLideDist = 2;
    int FSlideMargin = 7;
    TFrameStyle FOuterFrameStyle = frmRaised;
    TFrameStyle FInnerFrameStyle = frmSunken;
    TImageRequestEvent FOnImageRequest;
    TSlideRenderedEvent FOnSlideRendered;
    TImageClickEvent FOnImageClick;
    TImageClickEvent FOnImageDblClick;
    vcl::TNotifyEvent FOnHiliteChange;
    vcl::TNotifyEvent FOnFirstImgRequ;
    vcl::TNotifyEvent FOnLastImgRequ;
    bool FAntiAlias = false;
    vcl::TColor FColorCover = vcl::clSilver;
    vcl::TColor FColorSelected = vcl::clNavy;
    vcl::TColor FColorHilite = vcl::clBlue;
    vcl::TColor FMarkColor = vcl::clBlack;
    int FLastHiLite = 0;
    int FHiliteThickness = 1;
  };

  int Pitch() const { return FSet.FThumbBaseSize + FSet.FSLideDist + 2 * FSet.FSlideMargin; }
  // Round(frac(FirstThumbIdx) * P): how far the top row is scrolled out.
  int RowOffset() const;
  // The one setter: no change when equal, else store and redraw.
  template <class T>
  void Change(T& Field, T Value);
  // Value clamped into [Min, Max] and aligned to rows of NumSlidesHoriz starting at 1.
  double AlignedFirst(double Value) const;
  // Recomputes the slide counts; a new number of columns re-aligns FirstThumbIdx.
  void UpdateSlideCounts();
  // Keeps Min <= Max within kMaxSlides, sizes the selection and re-clamps FirstThumbIdx.
  void RangeChanged();
  // The focus rectangle of SldNum in Colour, then the two background strips.
  void DrawFocusRings(int SldNum, vcl::TColor Colour);
  // One slide of Paint.
  void PaintSlide(vcl::TCanvas* C, int64_t Number, int X0, int Y0, std::unique_ptr<vcl::TBitmap>& ImgBuffer);
  void SelectByClick(int SldNum, vcl::TShiftState Shift);

  TSettings FSet;
  bool FIsWorking = false;
  TBitFld FSelectedSlide;
  TSlideSelectMode FSelectMode = ssmSingle;
  int FLastClickedSlide = 0;
  std::unique_ptr<vcl::TBitmap> FBitmap;  // the off-screen picture, kept between paints
};

}  // namespace orv
