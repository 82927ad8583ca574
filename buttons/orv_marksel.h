// Mark selector: the 52 mark symbols in a grid, the one nearest the mouse highlighted, a click picks.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "foundation/orv_core.h"
#include "vcl/controls.h"

namespace orv {

// Raised with the mouse point and the mark it picked.
using TMarkClickEvent = std::function<void(vcl::TObject* Sender, int X, int Y, int Mark)>;

// A graphic control offering the marks 0..51 of DrawMarkOnCanvas.
//
// Layout (W, H the control's size; see CalcLayout): cells of DH = (W - 4) div NrOfColumns by
// DV = (H - 4) div NrOfRows pixels; the visible marks, in increasing number, fill them row by row.
// The k-th visible mark gets the layout point
//
//   x = DH div 2 + DH * (k mod NrOfColumns),   y = DV div 2 + DV * (k div NrOfColumns)
//
// and its symbol is centred on (x + 2, y + 2). Marks beyond the last row lie below the bottom edge
// and are cut off; a hidden mark takes no cell and keeps its last layout point. Mark 0 is always
// visible; with ShowZeroAsCross it shows as two diagonal lines across the first cell.
//
// Painting composes the grid in an off-screen bitmap (DrawMarks) and copies it at (0, 0), then
// raises OnPaint. The selected mark sits on a box of ColorSelBG outlined in ColorSelFG; disabled,
// everything is grey (marks clGray on clSilver, the selected box 0xDEDEDE).
//
// Mouse. The nearest mark is the visible mark whose layout point lies nearest (squared distance;
// the lower number on a tie), however far away the pointer is.
//
//   event              action
//   move               the nearest mark is highlighted (ColorHiLiteBG box, ColorHiLiteSymbol
//                      symbol) drawn straight on the canvas, and the former one restored
//   left release       after OnMouseUp and OnClick: the nearest mark becomes Selected,
//                      OnMarkClick fires, the control repaints and the mark stays highlighted;
//                      a release at (-1, -1) is ignored
//   left double click  after OnDblClick: the same with OnMarkDblClick
class TMarkSel : public vcl::TGraphicControl {
 public:
  explicit TMarkSel(vcl::TComponent* AOwner);
  ~TMarkSel() override;

  // MarkVisible[ix]: reads the flag of ix (of mark 0 outside 0..51); writes only 1..51.
  bool MarkVisible(int ix) const;
  void SetMarkVisible(int ix, bool Value);
  bool GetVis(int ix) const { return MarkVisible(ix); }
  void SetVis(int ix, bool Value) { SetMarkVisible(ix, Value); }
  // Marks 1..51 visible or hidden; mark 0 stays.
  void ShowAllMarks();
  void HideAllMarks();

  vcl::TColor ColorBackGnd() const { return FColorBG; }
  void SetColorBackGnd(vcl::TColor Value);
  vcl::TColor ColorMarks() const { return FColorFG; }
  void SetColorMarks(vcl::TColor Value);
  vcl::TColor ColorSelFG() const { return FColorSelFG; }
  void SetColorSelFG(vcl::TColor Value);
  vcl::TColor ColorSelBG() const { return FColorSelBG; }
  void SetColorSelBG(vcl::TColor Value);
  vcl::TColor ColorHiLiteBG() const { return FColorHiLite; }
  void SetColorHiLiteBG(vcl::TColor Value);
  vcl::TColor ColorHiLiteSymbol() const { return FColorHiSymb; }
  void SetColorHiLiteSymbol(vcl::TColor Value);
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  // -1 (none) to 51; other values are ignored.
  int Selected() const { return FSelected; }
  void SetSelected(int Value);
  // 1..51; other values are ignored.
  int NrOfColumns() const { return FNrCols; }
  void SetNrOfColumns(int Value);
  int NrOfRows() const { return FNrRows; }
  void SetNrOfRows(int Value);
  bool ShowZeroAsCross() const { return FZeroAsCross; }
  void SetShowZeroAsCross(bool Value);
  void SetEnabled(bool Value) override;

  const TMarkClickEvent& OnMarkClick() const { return FOnMarkClick; }
  void SetOnMarkClick(TMarkClickEvent Value) { FOnMarkClick = std::move(Value); }
  const TMarkClickEvent& OnMarkDblClick() const { return FOnMarkDblClick; }
  void SetOnMarkDblClick(TMarkClickEvent Value) { FOnMarkDblClick = std::move(Value); }
  const vcl::TNotifyEvent& OnPaint() const { return FOnPaint; }
  void SetOnPaint(vcl::TNotifyEvent Value) { FOnPaint = std::move(Value); }

  // The geometry of the present size and visibility: cell size and the marks' layout points.
  struct TLayout {
    int DH = 0, DV = 0;  // cell width and height
    int MH = 0, MV = 0;  // half a cell: the first layout point
  };
  TLayout CalcLayout();
  // The layout point of mark i (0..51) as the last CalcLayout left it.
  vcl::TPoint MarkCoords(int i) const;
  // The visible mark nearest to (X, Y).
  int NearestMark(int X, int Y);
  // The mark the hover highlight is on.
  int LastHiLite() const { return FLastHiLite; }

  // Draws the whole selector into Bmp, sized to the control.
  void DrawMarks(vcl::TBitmap* Bmp);
  // Draws and removes the hover highlight straight on the control's canvas.
  void HiLite(int i);
  void ResetLastHiLite();

 protected:
  void Paint() override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void WMLButtonUp(vcl::TWMMouse& Message) override;
  void WMLButtonDblClk(vcl::TWMMouse& Message) override;

 private:
  struct TColors {
    vcl::TColor Marks, Back, SelFG, SelBG;
  };
  // The mark's symbol in the canvas's pen; mark 0 as a cross over the first cell when asked.
  void DrawSymbol(vcl::TCanvas* C, int i, const TLayout& L);
  void MarkClicked(const vcl::TWMMouse& Message, const TMarkClickEvent& Event);
  // Stores Value into Field and repaints when it differs.
  template <class V>
  void Change(V& Field, V Value);

  std::array<bool, NumMarks> FMarkVis;
  std::array<vcl::TPoint, NumMarks> FMarkCoords{};
  vcl::TColor FColorBG = vcl::clBtnFace;
  vcl::TColor FColorFG = vcl::clBlack;
  vcl::TColor FColorSelFG = vcl::clNavy;
  vcl::TColor FColorSelBG = vcl::clWhite;
  int FSelected = -1;
  TFrameStyle FFrameStyle = frmGroove;
  int FLastHiLite = 0;
  vcl::TColor FColorHiLite = vcl::clRed;
  vcl::TColor FColorHiSymb = vcl::clWhite;
  int FNrCols = 8;
  int FNrRows = 6;
  bool FEnabled = true;
  bool FZeroAsCross = true;
  TMarkClickEvent FOnMarkClick, FOnMarkDblClick;
  vcl::TNotifyEvent FOnPaint;
  std::unique_ptr<vcl::TBitmap> FBitmap;  // the off-screen picture, kept between paints
};

}  // namespace orv
