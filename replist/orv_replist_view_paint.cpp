// The report list view's painting: data cells, the common header, the column headers, the
// empty-table message and the inter-row line.
//
// Sections: helpers; Paint and TopLeftChanged; the look of a data cell; drawing a data cell;
// headers.
//
// Every cell is drawn by DrawCell on the grid's canvas (DefaultDrawing is off). Geometry of a data
// cell, L and T being the cell's left and top (the cell widened by the line space the grid leaves
// blank, for scrollable cells):
//
//      L   L+4        L+15  L+20
//   T  ┌──────────────────────────────────────────────┐
//      │   ┌───────────┐    text, clipped to the text  │  text rectangle: Left + 4 (+ 16 in a
//  T+4 │   │ box/radio │    rectangle, at its Top - 1  │  drawn check column), Top + 2, Right - 6
//      │   └───────────┘                               │
//      └──────────────────────────────────────────────┘
//
// Texts are measured and drawn as UTF-8; cells are ANSI bytes, so a character count is a byte
// count until the text is converted for drawing.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "replist/orv_replist_view.h"
#include "vcl/sysutils.h"

namespace orv {

using namespace vcl;

namespace {

constexpr TColor FrameWhite = 0xFFFFFF;
constexpr TColor FrameGrey = 0x808080;
constexpr TColor FrameBlack = 0;
constexpr int ItalicExtra = 2;

// The integer nearest to v, halves to the even neighbour (0 for not-a-number).
int RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  const double f = std::floor(v);
  const double diff = v - f;
  double r = f;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) r = f + 1;
  return static_cast<int>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// Splits at every Separator; an empty text is one empty line.
std::vector<std::string> SplitLines(std::string_view Text, char Separator) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t at = Text.find(Separator, start);
    if (at == std::string_view::npos) {
      lines.emplace_back(Text.substr(start));
      return lines;
    }
    lines.emplace_back(Text.substr(start, at - start));
    start = at + 1;
  }
}

void Line(TCanvas* C, int X1, int Y1, int X2, int Y2) {
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
}

}  // namespace

// ---- Paint and TopLeftChanged -------------------------------------------------------------------

void TReportListView::Paint() {
  if (FSuppressPaint) return;
  FHeadRight = HeadRight();
  TCustomDrawGrid::Paint();
  if (NrOfShownRows() == 0) PaintEmptyMessage();
  PaintInterRowLine();
}

void TReportListView::TopLeftChanged() {
  InvalidateGrid();
  TCustomDrawGrid::TopLeftChanged();
}

int TReportListView::HeadRight() const {
  int right = 0;
  auto visit = [&](int c) {
    const TRect r = CellRect(c, 0);
    if (r.Right == 0 && r.Bottom == 0) return false;
    right = std::max(right, r.Right);
    return true;
  };
  for (int c = 0; c < FixedCols(); ++c)
    if (!visit(c)) break;
  for (int c = TCustomGrid::LeftCol(); c < ColCount(); ++c)
    if (!visit(c)) break;
  return right;
}

int TReportListView::HeadRowsHeight() const {
  int y = 0;
  for (int r = 0; r < CountHeadRows() && r < RowCount(); ++r) y += RowHeights(r);
  return y;
}

void TReportListView::PaintEmptyMessage() {
  TCanvas* c = Canvas();
  const int y = HeadRowsHeight();
  const int width = ClientWidth(), height = ClientHeight();
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetColor(Color());
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->Rectangle(0, y, width, height);
  if (FEmptyMsg.empty()) return;
  c->Font()->SetStyle(Font()->Style());
  c->Font()->SetColor(FColorEmptyMsg);
  const std::vector<std::string> lines = SplitLines(FEmptyMsg, '|');
  const int n = static_cast<int>(lines.size());
  const int h = c->TextHeight(FEmptyMsg);
  const int top = y - n * h;
  for (int i = 0; i < n; ++i) {
    const int x = (width - c->TextWidth(lines[i])) / 2;
    c->TextOut(x, top - 2 + (height - top - h) / 2 + i * h, lines[i]);
  }
}

void TReportListView::PaintInterRowLine() {
  const int p = FInterRowIndi;
  const int top = TopRow();
  if (p == 0 || p < top || p > NrOfShownRows() + 1) return;
  TCanvas* c = Canvas();
  const int y = HeadRowsHeight() + (p - top) * (DefaultRowHeight() + 1);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetColor(FInterRowColor);
  c->Pen()->SetWidth(FInterRowWidth);
  Line(c, 0, y, ClientWidth(), y);
  c->Pen()->SetWidth(1);
}

// ---- Cells --------------------------------------------------------------------------------------

void TReportListView::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TRect cell = ARect;
  if (!AState.Contains(gdFixed)) {
    if (!Options().Contains(goVertLine)) ++cell.Right;
    if (!Options().Contains(goHorzLine)) ++cell.Bottom;
  }
  TRect textRect(cell.Left + 4, cell.Top + 2, cell.Right - 6, cell.Bottom);
  TCanvas* c = Canvas();
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetWidth(1);
  c->Brush()->SetStyle(bsSolid);
  if (ARow >= CountHeadRows()) {
    DrawDataCell(ACol, ARow, cell, textRect);
  } else {
    c->Font()->SetStyle(Font()->Style());
    if (FComHdVis && ARow == 0) {
      DrawCommonHeader(cell, FHeadRight);
    } else if (FColHdVis) {
      DrawColumnHeader(ACol, cell, textRect, FHeadRight);
    }
  }
  TCustomDrawGrid::DrawCell(ACol, ARow, textRect, AState);
}

// Steps of a data cell's look: the raw text (or the password mask), the shading, the disabled,
// selected and highlighted states (only while the view is enabled), the fixed column's background,
// the disabled view's text colour, then the application's OnBeforeRenderCell and the truncation
// to the column width.
TReportListView::TCellLook TReportListView::DataCellLook(int ACol, int ARow) {
  TCellLook look;
  const int d = DataColumnAt(ACol);
  const int r = ARow - CountHeadRows() + 1;
  const TStringArray* s = FRLData->Strings;
  const bool inTable = r >= 1 && r <= NrOfShownRows();
  look.CheckMode = FRLData->GetColCheckMode(d);
  std::string text = inTable ? s->GetString(d, r) : std::string();
  if (ColumnIsPwd(d)) text = "******";

  TColor background = FRColorNormal;
  TColor fontColor = FColorNormal;
  TFontStyles styles = Font()->Style();
  if (FRowColPattern > 0 && r >= 1 && ((r - 1) / FRowColPattern) % 2 == 0) background = FRColorShaded;
  const uint8_t rowAttr = inTable ? s->GetRowAttrib(r) : 0;
  look.RowDisabled = (rowAttr & 64) != 0;
  if (FEnabled) {
    if (look.RowDisabled) {
      background = FDisabledBkgdColor;
      fontColor = FDisabledTextColor;
    } else {
      const bool colSelected = (s->GetColAttrib(d) & 128) != 0;
      const bool rowSelected = (rowAttr & 128) != 0;
      if (colSelected && rowSelected) {
        background = FSelBothColor;
        fontColor = FSelBothTextColor;
      } else if (colSelected) {
        background = FSelColColor;
        fontColor = FSelColTextColor;
      } else if (rowSelected) {
        background = FSelRowColor;
        fontColor = FSelRowTextColor;
      }
      if (r == FHiLgtRow || d == FHiLgtColumn) {
        background = FHiLgtColor;
        fontColor = FHiLgtTextColor;
        if (FHiLgtBold) styles.Include(fsBold);
      }
    }
  }
  look.Fixed = ACol < FixedCols();
  if (look.Fixed) background = FColHdColor;
  if (!FEnabled) fontColor = clInactiveCaption;

  look.PenColor = look.BrushColor = background;
  look.FontColor = fontColor;
  look.FontStyles = styles;
  if (FOnBefRenderCell) {
    std::string utf8 = AnsiToUtf8(text);
    FOnBefRenderCell(this, d, r, look.PenColor, look.BrushColor, look.FontColor, look.FontStyles, utf8);
    text = ToShortString(utf8);
  }

  TCanvas* c = Canvas();
  c->Font()->SetStyle(look.FontStyles);
  const int checkSpace = look.CheckMode != cmNone ? CheckBoxSpace : 0;
  const int avail = TCustomGrid::ColWidths(ACol) - 9 - checkSpace;
  const int w = text.size() > 1 ? c->TextWidth(AnsiToUtf8(std::string_view(text).substr(1))) : 0;
  if (w > 0 && avail < w) {
    const int len = static_cast<int>(text.size());
    const int u = std::clamp(RoundHalfEven(static_cast<double>(len) * avail / w - 4), 1, len);
    if (ColumnAlignment(d) == taRightJustify) {
      text = text.substr(0, 1) + "..." + text.substr(len - u);
    } else {
      text = text.substr(0, u) + "...";
    }
  }
  look.Text = std::move(text);
  return look;
}

void TReportListView::DrawDataCell(int ACol, int ARow, const TRect& Cell, TRect& TextRect) {
  const TCellLook look = DataCellLook(ACol, ARow);
  TCanvas* c = Canvas();
  c->Font()->SetColor(look.FontColor);
  c->Brush()->SetColor(look.BrushColor);
  c->Pen()->SetColor(look.BrushColor);
  c->Rectangle(Cell);
  c->Pen()->SetColor(look.PenColor);

  const int d = DataColumnAt(ACol);
  const TAlignment alignment = ColumnAlignment(d);
  const bool italic = look.FontStyles.Contains(fsItalic);
  auto drawText = [&](std::string_view ansi) {
    const std::string text = AnsiToUtf8(ansi);
    int x = TextRect.Left;
    if (alignment != taLeftJustify) {  // only the other alignments need the width
      const int width = c->TextWidth(text) + (italic ? ItalicExtra : 0);
      x = alignment == taRightJustify ? TextRect.Right - width : (TextRect.Left + TextRect.Right) / 2 - width / 2;
    }
    c->TextRect(TextRect, x, TextRect.Top - 1, text);
  };

  const std::string& text = look.Text;
  if (look.CheckMode == cmNone) {
    drawText(text);
  } else if (text.size() > 1 || FShowEmptyCBx) {
    TextRect.Left += CheckBoxSpace;
    const bool checked = !text.empty() && text[0] != ' ';
    drawText(text.empty() ? std::string_view() : std::string_view(text).substr(1));
    const int L = Cell.Left, T = Cell.Top;
    if (!FROCheckMarks) {
      TColor pen = clBtnShadow;
      if (look.RowDisabled) pen = look.PenColor;
      if (!FEnabled) pen = clInactiveCaption;
      c->Pen()->SetColor(pen);
      if (look.CheckMode == cmRadio) {
        c->Ellipse(L + 4, T + 4, L + 15, T + 15);
      } else {
        c->Rectangle(L + 4, T + 4, L + 15, T + 15);
      }
    }
    c->Pen()->SetColor(FEnabled ? look.FontColor : clInactiveCaption);
    if (checked) {
      if (look.CheckMode == cmRadio) {
        Line(c, L + 8, T + 7, L + 11, T + 7);
        for (int i = 0; i < 3; ++i) Line(c, L + 7, T + 8 + i, L + 12, T + 8 + i);
        Line(c, L + 8, T + 11, L + 11, T + 11);
      } else {
        for (int i = 0; i < 3; ++i) {
          Line(c, L + 6, T + 8 + i, L + 9, T + 11 + i);
          Line(c, L + 8, T + 10 + i, L + 13, T + 5 + i);
        }
      }
    }
  }
  if (look.Fixed) DrawRaisedFrame(Cell.Left, Cell.Top, Cell.Right, Cell.Bottom);
}

void TReportListView::DrawRaisedFrame(int L, int T, int R, int B) {
  TCanvas* c = Canvas();
  c->Pen()->SetColor(FrameWhite);
  c->MoveTo(L, B - 1);
  c->LineTo(L, T);
  c->LineTo(R, T);
  c->Pen()->SetColor(FrameGrey);
  c->MoveTo(L + 1, B - 1);
  c->LineTo(R - 1, B - 1);
  c->LineTo(R - 1, T);
}

// ---- Headers ------------------------------------------------------------------------------------

// The common header spans x = 0 to R0 whichever head cell is drawn; line i of its text fills and
// clips the band Top + (i - 1) h .. Top + i h (the first line the whole cell).
void TReportListView::DrawCommonHeader(const TRect& Cell, int R0) {
  TCanvas* c = Canvas();
  c->Font()->SetColor(FComHdTxtColor);
  c->Brush()->SetColor(FComHdColor);
  const std::string& header = FRLData->CommonHeader();
  const std::vector<std::string> lines = SplitLines(header, '\n');
  const int h = c->TextHeight(header);
  const int textTop = Cell.Top + 2;
  for (int i = 1; i <= static_cast<int>(lines.size()); ++i) {
    const int top = std::min(Cell.Top + (i - 1) * h, Cell.Bottom);
    const int bottom = i == 1 ? Cell.Bottom : std::min(Cell.Top + i * h, Cell.Bottom);
    const TRect band(0, top, R0, bottom);
    c->FillRect(band);
    const std::string& line = lines[i - 1];
    const int width = c->TextWidth(line);
    int x = 4;
    if (FHeaderAlignment == taRightJustify) x = R0 - width - 6;
    if (FHeaderAlignment == taCenter) x = R0 / 2 - width / 2;
    c->TextRect(band, x, textTop + (i - 1) * h, line);
  }
  DrawRaisedFrame(0, Cell.Top, R0, Cell.Bottom);
  c->Pen()->SetColor(FrameGrey);
  Line(c, R0 - 1, Cell.Bottom - 1, R0 - 1, Cell.Top);
  c->Pen()->SetColor(FrameBlack);
  Line(c, R0, Cell.Bottom - 1, R0, Cell.Top - 1);
}

// A column header: the column's name, line by line, cut with "..." where it would run into the
// sort arrow or past the cell, aligned as the column; the sort arrow of LastSortColumn after the
// first line.
void TReportListView::DrawColumnHeader(int ACol, const TRect& Cell, const TRect& TextRect, int R0) {
  TCanvas* c = Canvas();
  const int d = DataColumnAt(ACol);
  c->Font()->SetColor(FColHdTxtColor);
  c->Brush()->SetColor(FColHdColor);
  const std::string name = Utf8ToAnsi(FRLData->GetColName(d));
  const std::vector<std::string> lines = SplitLines(name, '\n');
  const int h = c->TextHeight(AnsiToUtf8(name));
  const bool sorted = d == LastSortColumn();
  const int arrowSpace = sorted ? SortArrowSpace : 0;
  const int colWidth = TCustomGrid::ColWidths(ACol);
  const int avail = colWidth - arrowSpace - 9;
  const TAlignment alignment = ColumnAlignment(d);
  const bool italic = c->Font()->Style().Contains(fsItalic);
  int ax = 0;
  for (int i = 1; i <= static_cast<int>(lines.size()); ++i) {
    std::string line = AnsiToUtf8(lines[i - 1]);
    int width = c->TextWidth(line);
    if (width > 0 && avail < width) {
      const int len = static_cast<int>(lines[i - 1].size());
      const int k = std::clamp(RoundHalfEven(static_cast<double>(len) * avail / width - 3), 1, std::max(len, 1));
      line = AnsiToUtf8(std::string_view(lines[i - 1]).substr(0, k)) + "...";
      width = c->TextWidth(line);
    }
    if (italic) width += ItalicExtra;
    const int top = std::min(Cell.Top + (i - 1) * h, Cell.Bottom);
    const int bottom = i == 1 ? Cell.Bottom : std::min(Cell.Top + i * h, Cell.Bottom);
    const TRect band(Cell.Left, top, Cell.Right, bottom);
    c->FillRect(band);
    int x = TextRect.Left;
    if (alignment == taRightJustify) x = TextRect.Right - width;
    if (alignment == taCenter) x = (TextRect.Left + TextRect.Right) / 2 - width / 2;
    c->TextRect(band, x, TextRect.Top + (i - 1) * h, line);
    if (i == 1) {
      ax = width + 10;
      if (alignment == taRightJustify) ax = TextRect.Right - TextRect.Left - width - 12;
      if (alignment == taCenter) ax = (TextRect.Right - TextRect.Left) / 2 + width / 2 + 10;
    }
  }
  if (sorted) {
    ax = std::min(ax, colWidth - 12);
    const int x0 = TextRect.Left + ax, y0 = TextRect.Top + h / 2;
    if (LastSortOrder()) {
      c->Pen()->SetColor(FrameGrey);
      Line(c, x0 - 4, y0 + 3, x0, y0 - 3);
      c->Pen()->SetColor(FrameWhite);
      c->LineTo(x0 + 4, y0 + 3);
      c->LineTo(x0 - 4, y0 + 3);
    } else {
      c->Pen()->SetColor(FrameWhite);
      Line(c, x0 + 4, y0 - 3, x0, y0 + 3);
      c->Pen()->SetColor(FrameGrey);
      c->LineTo(x0 - 4, y0 - 3);
      c->LineTo(x0 + 4, y0 - 3);
    }
  }
  DrawRaisedFrame(Cell.Left, Cell.Top, R0, Cell.Bottom);
}

}  // namespace orv
