// Mark selector: layout, painting, the hover highlight and the clicks.
#include "buttons/orv_marksel.h"

#include <algorithm>
#include <limits>

#include "vcl/streaming.h"

namespace orv {

using namespace vcl;

// Every mark starts visible, and the size matches the registered defaults of 236 by 178. With the
// default 8 columns and 6 rows, CalcLayout gives cells of (236 - 4) / 8 = 29 by (178 - 4) / 6 =
// 29. That leaves 48 cells for 52 marks, so the last four visible marks land at y = 14 + 6 * 29 =
// 188, below the bottom edge.
TMarkSel::TMarkSel(TComponent* AOwner) : TGraphicControl(AOwner), FBitmap(std::make_unique<TBitmap>()) {
  FMarkVis.fill(true);
  SetBounds(Left(), Top(), 236, 178);
}

TMarkSel::~TMarkSel() = default;

// ---- Settings -------------------------------------------------------------------------------------

template <class V>
void TMarkSel::Change(V& Field, V Value) {
  // The equality test skips the repaint when nothing changes. Repaint paints at once, unlike the
  // Invalidate used by SetShowZeroAsCross and SetEnabled.
  if (Value == Field) return;
  Field = Value;
  Repaint();
}

bool TMarkSel::MarkVisible(int ix) const {
  // Out of range, the read falls back to mark 0. No setter in this file writes mark 0's flag, so
  // it stays at the true set by the constructor.
  if (ix < 0 || ix >= NumMarks) ix = 0;
  return FMarkVis[static_cast<size_t>(ix)];
}

void TMarkSel::SetMarkVisible(int ix, bool Value) {
  // Index 0 is refused so mark 0 always keeps the first cell, which DrawSymbol's cross and
  // NearestMark's starting guess rely on.
  if (ix < 1 || ix >= NumMarks) return;
  FMarkVis[static_cast<size_t>(ix)] = Value;
  Repaint();
}

void TMarkSel::ShowAllMarks() {
  // The fill starts at begin() + 1 so that mark 0 is left untouched.
  std::fill(FMarkVis.begin() + 1, FMarkVis.end(), true);
  Repaint();
}

void TMarkSel::HideAllMarks() {
  std::fill(FMarkVis.begin() + 1, FMarkVis.end(), false);
  Repaint();
}

void TMarkSel::SetColorBackGnd(TColor Value) { Change(FColorBG, Value); }
void TMarkSel::SetColorMarks(TColor Value) { Change(FColorFG, Value); }
void TMarkSel::SetColorSelFG(TColor Value) { Change(FColorSelFG, Value); }
void TMarkSel::SetColorSelBG(TColor Value) { Change(FColorSelBG, Value); }
void TMarkSel::SetColorHiLiteBG(TColor Value) { Change(FColorHiLite, Value); }
void TMarkSel::SetColorHiLiteSymbol(TColor Value) { Change(FColorHiSymb, Value); }
void TMarkSel::SetFrameStyle(TFrameStyle Value) { Change(FFrameStyle, Value); }

void TMarkSel::SetSelected(int Value) {
  // -1 means no selection. Visibility is not checked: a hidden selected mark simply gets no box,
  // because DrawMarks skips hidden marks.
  if (Value < -1 || Value >= NumMarks) return;
  Change(FSelected, Value);
}

void TMarkSel::SetNrOfColumns(int Value) {
  // The lower bound of 1 keeps the divisions in CalcLayout away from zero.
  if (Value < 1 || Value > 51) return;
  Change(FNrCols, Value);
}

void TMarkSel::SetNrOfRows(int Value) {
  if (Value < 1 || Value > 51) return;
  Change(FNrRows, Value);
}

void TMarkSel::SetShowZeroAsCross(bool Value) {
  // Unlike Change, this always invalidates, even when the value is unchanged.
  FZeroAsCross = Value;
  Invalidate();
}

void TMarkSel::SetEnabled(bool Value) {
  // The inherited call updates Enabled(), which DrawMarks reads to choose the grey palette.
  FEnabled = Value;
  TGraphicControl::SetEnabled(Value);
  Invalidate();
}

// ---- Layout -------------------------------------------------------------------------------------------

TMarkSel::TLayout TMarkSel::CalcLayout() {
  TLayout L;
  // The 4 pixels subtracted are the 2-pixel margin that DrawSymbol adds back with its +2 offset.
  // Integer division drops the rest, e.g. (236 - 4) / 8 = 29 with nothing left over.
  L.DH = (Width() - 4) / FNrCols;
  L.DV = (Height() - 4) / FNrRows;
  L.MH = L.DH / 2;
  L.MV = L.DV / 2;
  // k counts only visible marks, so hidden marks leave no gap. Their FMarkCoords entries keep
  // whatever point an earlier call gave them.
  int k = 0;
  for (int i = 0; i < NumMarks; ++i) {
    if (!FMarkVis[static_cast<size_t>(i)]) continue;
    // With 8 columns and DH = DV = 29, the tenth visible mark (k = 9) lands at x = 14 + 29 * 1 =
    // 43, y = 14 + 1 * 29 = 43.
    FMarkCoords[static_cast<size_t>(i)] = TPoint(L.MH + L.DH * (k % FNrCols), L.MV + (k / FNrCols) * L.DV);
    ++k;
  }
  return L;
}

TPoint TMarkSel::MarkCoords(int i) const {
  if (i < 0 || i >= NumMarks) return {};
  return FMarkCoords[static_cast<size_t>(i)];
}

int TMarkSel::NearestMark(int X, int Y) {
  // The layout is recomputed because the size or visibility may have changed since the last paint.
  CalcLayout();
  // Mark 0 is always visible and starts as the best, so the result is a visible mark. The strict <
  // keeps the lower number on a tie, and the 64-bit squares cannot overflow for int coordinates.
  int best = 0;
  int64_t bestDist = std::numeric_limits<int64_t>::max();
  for (int i = 0; i < NumMarks; ++i) {
    if (!FMarkVis[static_cast<size_t>(i)]) continue;
    const TPoint p = FMarkCoords[static_cast<size_t>(i)];
    const int64_t dx = int64_t(X) - p.X, dy = int64_t(Y) - p.Y;
    const int64_t d = dx * dx + dy * dy;
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

// ---- Painting -----------------------------------------------------------------------------------------

void TMarkSel::DrawSymbol(TCanvas* C, int i, const TLayout& L) {
  // The cross is drawn from fixed corner points of the first cell rather than from mark 0's layout
  // point. Mark 0, being first and always visible, does hold k = 0.
  if (i == 0 && FZeroAsCross) {
    C->MoveTo(4, 4);
    C->LineTo(L.DH + 1, L.DV + 1);
    C->MoveTo(4, L.DV);
    C->LineTo(L.DH + 1, 3);
    return;
  }
  const TPoint p = FMarkCoords[static_cast<size_t>(i)];
  // The +2 puts the symbol inside the 2-pixel margin left by CalcLayout.
  DrawMarkOnCanvas(C, i, p.X + 2, p.Y + 2);
}

void TMarkSel::DrawMarks(TBitmap* Bmp) {
  if (Bmp == nullptr) return;
  const int W = Width(), H = Height();
  // The bitmap is sized even for an empty control, so it always matches the control.
  Bmp->SetSize(W, H);
  if (W <= 0 || H <= 0) return;
  const TLayout L = CalcLayout();
  // When disabled, only the four painting colours are greyed; the hover colours are not part of
  // this set.
  const TColors col = Enabled() ? TColors{FColorFG, FColorBG, FColorSelFG, FColorSelBG}
                                : TColors{clGray, clSilver, clGray, 0xDEDEDE};
  TCanvas* c = Bmp->Canvas();
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetColor(col.Back);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(col.Back);
  // Pen and brush share the background colour, so this clears the whole bitmap.
  c->Rectangle(0, 0, W, H);
  c->Pen()->SetColor(col.Marks);
  for (int i = 0; i < NumMarks; ++i) {
    if (!FMarkVis[static_cast<size_t>(i)]) continue;
    const TPoint p = FMarkCoords[static_cast<size_t>(i)];
    if (i == FSelected) {
      c->Pen()->SetColor(col.SelFG);
      c->Brush()->SetColor(col.SelBG);
      // The selection box spans DH / 2 each way around (p.X + 3, p.Y + 3). With DH = 29 it runs
      // from p.X - 11 to p.X + 17.
      c->Rectangle(p.X + 3 - L.DH / 2, p.Y + 3 - L.DV / 2, p.X + 3 + L.DH / 2, p.Y + 3 + L.DV / 2);
    } else {
      // Resetting both colours undoes what a selected mark earlier in the loop left behind.
      c->Pen()->SetColor(col.Marks);
      c->Brush()->SetColor(col.Back);
    }
    DrawSymbol(c, i, L);
  }
  // The frame goes over the marks: a clear brush keeps them.
  c->Pen()->SetColor(col.Marks);
  c->Brush()->SetStyle(bsClear);
  // The frame goes on last so that cut-off marks near the edges cannot cover it.
  DrawFrame(c, FFrameStyle, 0, 0, W - 1, H - 1, clWhite, clSilver, clGray, clBlack, col.Marks);
}

void TMarkSel::Paint() {
  if (Width() <= 0 || Height() <= 0) return;
  // Each paint redraws the whole bitmap, which erases any hover highlight drawn earlier on the
  // canvas.
  DrawMarks(FBitmap.get());
  TCanvas* out = Canvas();
  out->SetCopyMode(cmSrcCopy);
  out->Draw(0, 0, FBitmap.get());
  // OnPaint runs after the copy, so its handler can draw over the finished picture.
  if (FOnPaint) FOnPaint(this);
}

// This draws on the control's canvas, not on FBitmap, so the next Paint removes it. FLastHiLite is
// set first so that ResetLastHiLite knows which cell to restore.
void TMarkSel::HiLite(int i) {
  if (i < 0 || i >= NumMarks) return;
  FLastHiLite = i;
  const TLayout L = CalcLayout();
  const TPoint p = FMarkCoords[static_cast<size_t>(i)];
  TCanvas* c = Canvas();
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetColor(FColorHiLite);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(FColorHiLite);
  // The box is one pixel inside the selection box on every side. With DH = 29 it runs from p.X -
  // 10 to p.X + 16.
  c->Rectangle(p.X + 4 - L.DH / 2, p.Y + 4 - L.DV / 2, p.X + 2 + L.DH / 2, p.Y + 2 + L.DV / 2);
  c->Pen()->SetColor(FColorHiSymb);
  DrawSymbol(c, i, L);
}

// A mark hidden since it was highlighted has no cell to restore: its old point may hold another mark.
void TMarkSel::ResetLastHiLite() {
  const int i = FLastHiLite;
  // A hidden mark's stored point may now belong to another mark, so nothing is restored for it.
  if (i < 0 || i >= NumMarks || !FMarkVis[static_cast<size_t>(i)]) return;
  const TLayout L = CalcLayout();
  const TPoint p = FMarkCoords[static_cast<size_t>(i)];
  const bool selected = i == FSelected;
  TCanvas* c = Canvas();
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetColor(selected ? FColorSelFG : FColorBG);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(selected ? FColorSelBG : FColorBG);
  // This is the same rectangle DrawMarks uses for the selection box, so it fully covers the
  // smaller hover box.
  c->Rectangle(p.X + 3 - L.DH / 2, p.Y + 3 - L.DV / 2, p.X + 3 + L.DH / 2, p.Y + 3 + L.DV / 2);
  c->Pen()->SetColor(selected ? FColorSelFG : FColorFG);
  DrawSymbol(c, i, L);
}

// ---- Mouse --------------------------------------------------------------------------------------------

void TMarkSel::MouseMove(TShiftState Shift, int X, int Y) {
  // The inherited call can raise user handlers. The method continues only while self still holds
  // after it.
  TControlRef self = Ref();
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!self) return;
  const int mark = NearestMark(X, Y);
  // Staying on the same mark redraws nothing. The reset comes before HiLite because HiLite
  // overwrites FLastHiLite.
  if (mark == FLastHiLite) return;
  ResetLastHiLite();
  HiLite(mark);
}

void TMarkSel::MarkClicked(const TWMMouse& Message, const TMarkClickEvent& Event) {
  // A release at (-1, -1) is treated as having no pointer position.
  if (Message.XPos == -1 && Message.YPos == -1) return;
  TControlRef self = Ref();
  const int mark = NearestMark(Message.XPos, Message.YPos);
  // The field is set directly, without SetSelected's repaint, so the event handler already sees
  // the new Selected.
  FSelected = mark;
  if (Event) Event(this, Message.XPos, Message.YPos, mark);
  if (!self) return;
  // Paint runs synchronously so that HiLite draws on top of the fresh picture instead of being
  // wiped by a later paint.
  Paint();
  HiLite(mark);
}

void TMarkSel::WMLButtonUp(TWMMouse& Message) {
  TControlRef self = Ref();
  TGraphicControl::WMLButtonUp(Message);
  // The inherited handler runs first, so OnMouseUp and OnClick come before OnMarkClick.
  if (self) MarkClicked(Message, FOnMarkClick);
}

void TMarkSel::WMLButtonDblClk(TWMMouse& Message) {
  TControlRef self = Ref();
  TGraphicControl::WMLButtonDblClk(Message);
  if (self) MarkClicked(Message, FOnMarkDblClick);
}

// ---- Published properties -----------------------------------------------------------------------------

namespace {

// The registered defaults match the constructor's size and the field initialisers, so a new
// selector starts at its defaults.
const TClassRegistration Registration([] {
  RegisterFoundationEnums();
  RegisterClass<TMarkSel, TControl>("TMarkSel")
      .Unpublish(vcl::kDragDockProperties)
      .Unpublish("Constraints")
      .Default("Width", 236)
      .Default("Height", 178)
      // The inherited ones the selector does not publish.
      .Unpublish("Anchors")
      .Unpublish("Color")
      .Unpublish("Cursor")
      .Unpublish("Font")
      .Unpublish("Hint")
      .Unpublish("ParentColor")
      .Unpublish("ParentFont")
      .Unpublish("PopupMenu")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Color("ColorBackGnd", &TMarkSel::ColorBackGnd, &TMarkSel::SetColorBackGnd, clBtnFace)
      .Color("ColorMarks", &TMarkSel::ColorMarks, &TMarkSel::SetColorMarks, clBlack)
      .Color("ColorSelFG", &TMarkSel::ColorSelFG, &TMarkSel::SetColorSelFG, clNavy)
      .Color("ColorSelBG", &TMarkSel::ColorSelBG, &TMarkSel::SetColorSelBG, clWhite)
      .Color("ColorHiLiteBG", &TMarkSel::ColorHiLiteBG, &TMarkSel::SetColorHiLiteBG, clRed)
      .Color("ColorHiLiteSymbol", &TMarkSel::ColorHiLiteSymbol, &TMarkSel::SetColorHiLiteSymbol, clWhite)
      .Prop("Enabled", &TMarkSel::Enabled, &TMarkSel::SetEnabled, true)
      .Prop("FrameStyle", &TMarkSel::FrameStyle, &TMarkSel::SetFrameStyle, frmGroove)
      .Prop("NrOfColumns", &TMarkSel::NrOfColumns, &TMarkSel::SetNrOfColumns, 8)
      .Prop("NrOfRows", &TMarkSel::NrOfRows, &TMarkSel::SetNrOfRows, 6)
      .Prop("Selected", &TMarkSel::Selected, &TMarkSel::SetSelected, -1)
      .Prop("ShowZeroAsCross", &TMarkSel::ShowZeroAsCross, &TMarkSel::SetShowZeroAsCross, true)
      .Event("OnMarkClick", &TMarkSel::OnMarkClick, &TMarkSel::SetOnMarkClick)
      .Event("OnMarkDblClick", &TMarkSel::OnMarkDblClick, &TMarkSel::SetOnMarkDblClick)
      .Event("OnPaint", &TMarkSel::OnPaint, &TMarkSel::SetOnPaint);
});

}  // namespace

}  // namespace orv
