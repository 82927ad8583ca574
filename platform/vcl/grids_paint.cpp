// Grids: painting of the visible cells, grid lines, the unused area and the grid's own scroll bars.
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
constexpr int MinThumb = 8;

void Fill(TCanvas* C, const TRect& R, TColor Color) {
  if (R.IsEmpty()) return;
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Color);
  C->FillRect(R);
}

// A raised 3-D box: outer light/dark-shadow, inner highlight/shadow, face inside.
void RaisedBox(TCanvas* C, const TRect& R) {
  if (R.Width() < 2 || R.Height() < 2) {
    Fill(C, R, clBtnFace);
    return;
  }
  Fill(C, TRect(R.Left, R.Top, R.Right, R.Bottom), cl3DDkShadow);
  Fill(C, TRect(R.Left, R.Top, R.Right - 1, R.Bottom - 1), cl3DLight);
  Fill(C, TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1), clBtnShadow);
  Fill(C, TRect(R.Left + 1, R.Top + 1, R.Right - 2, R.Bottom - 2), clBtnHighlight);
  Fill(C, TRect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2), clBtnFace);
}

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
    Fill(C, TRect(R.Left, R.Top + i, R.Right, R.Top + i + 1), c);
  }
}

enum TArrowDir { adUp, adDown, adLeft, adRight };

// A solid triangle of four rows centred in R, pointing Dir.
void ArrowGlyph(TCanvas* C, const TRect& R, TArrowDir Dir, int Shift) {
  const int cx = (R.Left + R.Right) / 2 + Shift, cy = (R.Top + R.Bottom) / 2 + Shift;
  for (int i = 0; i < 4; ++i) {
    switch (Dir) {
      case adUp: Fill(C, TRect(cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i), clBtnText); break;
      case adDown: Fill(C, TRect(cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i), clBtnText); break;
      case adLeft: Fill(C, TRect(cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1), clBtnText); break;
      case adRight: Fill(C, TRect(cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1), clBtnText); break;
    }
  }
}

}  // namespace

void TCustomGrid::Paint() {
  TCanvas* canvas = Canvas();
  const TLayout layout = CalcLayout();
  const TRect area(0, 0, layout.X.Extent, layout.Y.Extent);
  canvas->SetClipRect(area);
  Fill(canvas, TRect(layout.X.Boundary, 0, layout.X.Extent, layout.Y.Extent), Color());
  Fill(canvas, TRect(0, layout.Y.Boundary, layout.X.Boundary, layout.Y.Extent), Color());
  PaintLines(layout);
  PaintCells(layout);
  canvas->ResetClipRect();
  if (layout.VertBar) PaintScrollBar(layout, true);
  if (layout.HorzBar) PaintScrollBar(layout, false);
  if (layout.VertBar && layout.HorzBar) {
    Fill(canvas, TRect(layout.X.Extent, layout.Y.Extent, layout.X.Extent + ScrollBarSize, layout.Y.Extent + ScrollBarSize),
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
    Fill(canvas, TRect(x, 0, x + line, fixedBottom),
         FOptions.Contains(goFixedVertLine) ? FixedLineColor : FFixedColor);
    const bool on = fixedCol ? FOptions.Contains(goFixedVertLine) : FOptions.Contains(goVertLine);
    Fill(canvas, TRect(x, L.Y.FixedBoundary, x + line, L.Y.Boundary),
         on ? (fixedCol ? FixedLineColor : LineColor) : (fixedCol ? FFixedColor : color));
  };
  auto horizontal = [&](int index, int y) {
    const bool fixedRow = index < FFixedRows;
    Fill(canvas, TRect(0, y, fixedRight, y + line),
         FOptions.Contains(goFixedHorzLine) ? FixedLineColor : FFixedColor);
    const bool on = fixedRow ? FOptions.Contains(goFixedHorzLine) : FOptions.Contains(goHorzLine);
    Fill(canvas, TRect(L.X.FixedBoundary, y, L.X.Boundary, y + line),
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
          Fill(canvas, TRect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom), style->GetStyleColor(scBorder));
          Fill(canvas, TRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), style->GetStyleColor(scBorder));
        }
        if (fixed && look != gdsClassic) canvas->Brush()->SetStyle(bsClear);
      }
      DrawCell(c, r, rect, state);
      if (!FDefaultDrawing) continue;
      if (fixed && look == gdsClassic && rect.Width() > 0 && rect.Height() > 0) {
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetMode(pmCopy);
        canvas->Pen()->SetColor(clBtnHighlight);
        canvas->MoveTo(rect.Left, rect.Bottom - 1);
        canvas->LineTo(rect.Left, rect.Top);
        canvas->LineTo(rect.Right, rect.Top);
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->MoveTo(rect.Left + 1, rect.Bottom - 1);
        canvas->LineTo(rect.Right - 1, rect.Bottom - 1);
        canvas->LineTo(rect.Right - 1, rect.Top);
      }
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

TCustomGrid::TBarGeometry TCustomGrid::BarGeometry(const TLayout& L, bool Vertical) const {
  TBarGeometry g;
  g.Vertical = Vertical;
  const int length = Vertical ? L.Y.Extent : L.X.Extent;
  g.Bounds = Vertical ? TRect(L.X.Extent, 0, L.X.Extent + ScrollBarSize, L.Y.Extent)
                      : TRect(0, L.Y.Extent, L.X.Extent, L.Y.Extent + ScrollBarSize);
  const int arrow = std::min(ScrollBarSize, length / 2);
  g.TrackStart = arrow;
  g.TrackEnd = length - arrow;
  const int track = g.TrackEnd - g.TrackStart;
  const TAxisKind kind = Vertical ? akRows : akCols;
  const TAxisInfo& info = Vertical ? L.Y : L.X;
  const int fixed = FixedCount(kind);
  const int range = MaxFirst(kind, info.Extent) - fixed;
  if (track < MinThumb || range <= 0) {
    g.ThumbStart = g.ThumbEnd = g.TrackStart;
    return g;
  }
  const int64_t total = Axis(kind).Count() - fixed;
  const int64_t page = std::max(1, info.LastFull - info.First + 1);
  const int thumb = static_cast<int>(std::clamp<int64_t>(track * page / total, MinThumb, track));
  const bool dragging = FScrollPart == TScrollPart::Thumb && FScrollVertical == Vertical && FThumbDragStart >= 0;
  if (dragging) {
    g.ThumbStart = std::clamp(FThumbDragStart, g.TrackStart, g.TrackEnd - thumb);
  } else {
    const int64_t pos = std::clamp(info.First - fixed, 0, range);
    g.ThumbStart = g.TrackStart + static_cast<int>((int64_t{track} - thumb) * pos / range);
  }
  g.ThumbEnd = g.ThumbStart + thumb;
  return g;
}

void TCustomGrid::PaintScrollBar(const TLayout& L, bool Vertical) {
  TCanvas* canvas = Canvas();
  const TBarGeometry g = BarGeometry(L, Vertical);
  // Along the bar: [a, b) maps to a rectangle across its whole thickness.
  auto part = [&](int a, int b) {
    return Vertical ? TRect(g.Bounds.Left, a, g.Bounds.Right, b) : TRect(a, g.Bounds.Top, b, g.Bounds.Bottom);
  };
  const bool pressedHere = FMouseState == TMouseState::ScrollBar && FScrollVertical == Vertical;
  Fill(canvas, part(g.TrackStart, g.TrackEnd), clScrollBar);
  if (pressedHere && FScrollPart == TScrollPart::PageUp) Fill(canvas, part(g.TrackStart, g.ThumbStart), cl3DDkShadow);
  if (pressedHere && FScrollPart == TScrollPart::PageDown) Fill(canvas, part(g.ThumbEnd, g.TrackEnd), cl3DDkShadow);
  if (g.ThumbEnd > g.ThumbStart) RaisedBox(canvas, part(g.ThumbStart, g.ThumbEnd));

  auto arrowButton = [&](const TRect& r, TArrowDir dir, bool pressed) {
    if (r.IsEmpty()) return;
    if (pressed) {
      Fill(canvas, r, clBtnShadow);
      Fill(canvas, TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), clBtnFace);
    } else {
      RaisedBox(canvas, r);
    }
    ArrowGlyph(canvas, r, dir, pressed ? 1 : 0);
  };
  const int length = Vertical ? L.Y.Extent : L.X.Extent;
  arrowButton(part(0, g.TrackStart), Vertical ? adUp : adLeft, pressedHere && FScrollPart == TScrollPart::LineUp);
  arrowButton(part(g.TrackEnd, length), Vertical ? adDown : adRight,
              pressedHere && FScrollPart == TScrollPart::LineDown);
}

}  // namespace vcl
