// Grids: painting of the visible cells, grid lines, the unused area and the grid's own scroll bars
// (drawn by the look's plain scroll bar in its boxed style).
//
// Paint order: the unused area right of and below the cells (Color), the grid lines (or, with their
// option off, the background of their space), then each visible cell row by row, fixed rows first,
// and within a row fixed columns first: with DefaultDrawing the background (for fixed cells in the
// DrawingStyle's look), DrawCell, then the raised frame of a classic fixed cell and the focus
// rectangle; finally the scroll bars. Only visible cells are visited, so the cost does not grow with
// the row count.

#include "vcl/grids.h"

#include <algorithm>
#include <climits>

#include "vcl/themes.h"

namespace vcl {

namespace {

constexpr TColor FixedLineColor = clBlack;
constexpr TColor LineColor = clSilver;
// A vertical gradient over R: the top row Top, the bottom row Bottom, the rows between evenly
// spaced (rounded to nearest) per channel.
void VerticalGradient(TCanvas* C, const TRect& R, TColor Top, TColor Bottom) {
  const int h = R.Height();
  if (h <= 0 || R.Width() <= 0) return;
  const TColor a = ColorToRGB(Top), b = ColorToRGB(Bottom);
  for (int i = 0; i < h; ++i) {
    TColor c = 0;
    for (int shift : {0, 8, 16}) {
      const int from = int((a >> shift) & 0xFF), to = int((b >> shift) & 0xFF);
      const int v = h == 1 ? from : from + ((to - from) * 2 * i + (to > from ? h - 1 : -(h - 1))) / (2 * (h - 1));
      c |= TColor(v) << shift;
    }
    FillSolid(C, TRect(R.Left, R.Top + i, R.Right, R.Top + i + 1), c);
  }
}

}  // namespace

void TCustomGrid::Paint() {
  TCanvas* canvas = Canvas();
  const TLayout layout = CalcLayout();
  const TRect area(0, 0, layout.X.Extent, layout.Y.Extent);
  canvas->SetClipRect(area);
  FillSolid(canvas, TRect(layout.X.Boundary, 0, layout.X.Extent, layout.Y.Extent), Color());
  FillSolid(canvas, TRect(0, layout.Y.Boundary, layout.X.Boundary, layout.Y.Extent), Color());
  PaintLines(layout);
  PaintCells(layout);
  canvas->ResetClipRect();
  for (bool vertical : {true, false}) {
    if (!(vertical ? layout.VertBar : layout.HorzBar)) continue;
    TPlainScrollBar bar = ScrollBar(layout, vertical);
    if (FMouseState == TMouseState::ScrollBar && FScrollVertical == vertical) bar.Pressed = FScrollPart;
    bar.Paint(canvas, true);
  }
  if (layout.VertBar && layout.HorzBar) {
    FillSolid(canvas, TRect(layout.X.Extent, layout.Y.Extent, layout.X.Extent + ScrollBarSize, layout.Y.Extent + ScrollBarSize),
         clBtnFace);
  }
  // Drawing after the inherited Paint stays off the scroll bars, as it would off non-client ones.
  canvas->SetClipRect(area);
}

void TCustomGrid::PaintLines(const TLayout& L) {
  const int line = L.X.Line;
  if (line <= 0) return;
  TCanvas* canvas = Canvas();
  const int fixedBottom = std::min(L.Y.FixedBoundary, L.Y.Extent);
  const int fixedRight = std::min(L.X.FixedBoundary, L.X.Extent);
  const TColor color = Color();

  // Vertical lines: in the fixed rows every one is a fixed line; below, those after fixed columns.
  auto vertical = [&](int index, int x) {
    const bool fixedCol = index < FFixedCols;
    FillSolid(canvas, TRect(x, 0, x + line, fixedBottom),
         FOptions.Contains(goFixedVertLine) ? FixedLineColor : FFixedColor);
    const bool on = fixedCol ? FOptions.Contains(goFixedVertLine) : FOptions.Contains(goVertLine);
    FillSolid(canvas, TRect(x, L.Y.FixedBoundary, x + line, L.Y.Boundary),
         on ? (fixedCol ? FixedLineColor : LineColor) : (fixedCol ? FFixedColor : color));
  };
  auto horizontal = [&](int index, int y) {
    const bool fixedRow = index < FFixedRows;
    FillSolid(canvas, TRect(0, y, fixedRight, y + line),
         FOptions.Contains(goFixedHorzLine) ? FixedLineColor : FFixedColor);
    const bool on = fixedRow ? FOptions.Contains(goFixedHorzLine) : FOptions.Contains(goHorzLine);
    FillSolid(canvas, TRect(L.X.FixedBoundary, y, L.X.Boundary, y + line),
         on ? (fixedRow ? FixedLineColor : LineColor) : (fixedRow ? FFixedColor : color));
  };
  for (int c = 0; c < FFixedCols; ++c) {
    const int x = CellStart(L.X, akCols, c);
    if (x == INT_MIN) break;
    vertical(c, x + FCols.Size(c));
  }
  for (int c = L.X.First; c <= L.X.LastPartial; ++c) vertical(c, CellStart(L.X, akCols, c) + FCols.Size(c));
  for (int r = 0; r < FFixedRows; ++r) {
    const int y = CellStart(L.Y, akRows, r);
    if (y == INT_MIN) break;
    horizontal(r, y + FRows.Size(r));
  }
  for (int r = L.Y.First; r <= L.Y.LastPartial; ++r) horizontal(r, CellStart(L.Y, akRows, r) + FRows.Size(r));
}

TGridDrawState TCustomGrid::CellState(int ACol, int ARow, bool Fixed) const {
  TGridDrawState state;
  if (Fixed) {
    state.Include(gdFixed);
    if (FOptions.Contains(goFixedHotTrack) && FHotCell == TGridCoord{ACol, ARow}) state.Include(gdHotTrack);
    if (FPressedCell == TGridCoord{ACol, ARow}) state.Include(gdPressed);
    return state;
  }
  const TGridRect sel = Selection();
  if (sel.Contains(ACol, ARow)) {
    state.Include(gdSelected);
    if (FOptions.Contains(goRowSelect)) state.Include(gdRowSelected);
  }
  if (ACol == FCurrent.X && ARow == FCurrent.Y && Focused()) state.Include(gdFocused);
  return state;
}

void TCustomGrid::PaintCells(const TLayout& L) {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  const TColor fontColor = Font()->Color();
  const bool rowSelect = FOptions.Contains(goRowSelect);
  TCustomStyleServices* style = StyleServices();
  const TGridDrawingStyle look =
      FDrawingStyle == gdsThemed && !style->Enabled() ? gdsClassic : FDrawingStyle;

  std::vector<int> cols;
  for (int c = 0; c < FFixedCols && CellStart(L.X, akCols, c) != INT_MIN; ++c) cols.push_back(c);
  for (int c = L.X.First; c <= L.X.LastPartial; ++c) cols.push_back(c);
  std::vector<int> colStart(cols.size());
  for (size_t i = 0; i < cols.size(); ++i) colStart[i] = CellStart(L.X, akCols, cols[i]);

  auto paintRow = [&](int r) {
    const int y = CellStart(L.Y, akRows, r);
    const int h = FRows.Size(r);
    for (size_t i = 0; i < cols.size(); ++i) {
      const int c = cols[i];
      const TRect rect(colStart[i], y, colStart[i] + FCols.Size(c), y + h);
      const bool fixed = c < FFixedCols || r < FFixedRows;
      const TGridDrawState state = CellState(c, r, fixed);
      const bool highlight = !fixed && state.Contains(gdSelected) &&
                             (!state.Contains(gdFocused) || rowSelect || FOptions.Contains(goDrawFocusSelected));
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(fixed ? FFixedColor : highlight ? clHighlight : Color());
      canvas->Font()->SetColor(highlight ? clHighlightText : fontColor);
      if (FDefaultDrawing) {
        if (!fixed || look == gdsClassic) {
          canvas->FillRect(rect);
        } else if (look == gdsGradient) {
          VerticalGradient(canvas, rect, FGradientStartColor, FGradientEndColor);
        } else {
          VerticalGradient(canvas, rect, style->GetStyleColor(scGenericGradientBase),
                           style->GetStyleColor(scGenericGradientEnd));
          FillSolid(canvas, TRect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom), style->GetStyleColor(scBorder));
          FillSolid(canvas, TRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), style->GetStyleColor(scBorder));
        }
        if (fixed && look != gdsClassic) canvas->Brush()->SetStyle(bsClear);
      }
      DrawCell(c, r, rect, state);
      if (!FDefaultDrawing) continue;
      if (fixed && look == gdsClassic) DrawFixedCellBevel(canvas, rect);
      if (state.Contains(gdFocused) && !rowSelect && !FEditorMode) canvas->DrawFocusRect(rect);
    }
  };
  for (int r = 0; r < FFixedRows && CellStart(L.Y, akRows, r) != INT_MIN; ++r) paintRow(r);
  for (int r = L.Y.First; r <= L.Y.LastPartial; ++r) paintRow(r);

  // With whole rows selected the focus rectangle spans the row's visible scrollable cells.
  if (FDefaultDrawing && rowSelect && Focused() && L.X.LastPartial >= L.X.First) {
    const int y = CellStart(L.Y, akRows, FCurrent.Y);
    if (y != INT_MIN) {
      const int right = CellStart(L.X, akCols, L.X.LastPartial) + FCols.Size(L.X.LastPartial);
      canvas->DrawFocusRect(TRect(L.X.FixedBoundary, y, right, y + FRows.Size(FCurrent.Y)));
    }
  }
}

TPlainScrollBar TCustomGrid::ScrollBar(const TLayout& L, bool Vertical) const {
  TPlainScrollBar bar;
  bar.Kind = Vertical ? sbVertical : sbHorizontal;
  bar.Style = TScrollBarStyle::Box;
  bar.Bounds = Vertical ? TRect(L.X.Extent, 0, L.X.Extent + ScrollBarSize, L.Y.Extent)
                        : TRect(0, L.Y.Extent, L.X.Extent, L.Y.Extent + ScrollBarSize);
  const TAxisKind kind = Vertical ? akRows : akCols;
  const TAxisInfo& info = Vertical ? L.Y : L.X;
  bar.Min = FixedCount(kind);
  bar.Max = Axis(kind).Count();
  bar.Page = std::max(1, info.LastFull - info.First + 1);
  bar.Position = info.First;
  bar.LastPosition = MaxFirst(kind, info.Extent);
  if (FScrollPart == TScrollBarPart::Thumb && FScrollVertical == Vertical && FThumbDragStart >= 0)
    bar.HeldThumb = FThumbDragStart;
  return bar;
}

}  // namespace vcl
