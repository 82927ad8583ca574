// The numeric table editor's display: the value text, the cell texts, drawing of table and fixed
// cells, and the measuring of column widths and row heights.
//
// Sections: value text; cell text; Paint; table cells; fixed cells; measuring.
//
// Only the cells the grid paints are formatted, so the cost of a paint follows the visible window,
// not the size of the table. Fixed cells (except the corner) are drawn in their rectangle shrunk
// by one pixel on each side; all but the corner and "Attrib" lose two more pixels on the right.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ntabed/orv_ntabed.h"
#include "vcl/sysutils.h"

namespace orv {

using namespace vcl;

// ---- Value text ---------------------------------------------------------------------------------

namespace {

// The largest value shown in fixed point with p decimals (nine nines for p = 0, eight from p = 1
// on), and the smallest magnitude, for p = 0 .. 8.
constexpr double FixedLimit[9] = {999999999.0, 9999999.9, 999999.99, 99999.999, 9999.9999,
                                  999.99999, 99.999999, 9.9999999, 0.99999999};
constexpr double FixedLow[9] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8};

}  // namespace

std::string NTabEdValueText(double x, int p, int w) {
  w = std::clamp(w, 1, TNTabEd::MaxNumWidth);
  if (!std::isfinite(x)) return "####";
  char buf[64];
  if (p >= 0 && p <= 8) {
    const double a = std::fabs(x);
    // The bounds are the doubles nearest to the decimal limits; the small margin keeps a value
    // that prints as the limit itself inside.
    if (a <= FixedLimit[p] * (1 + 1e-15) && (a >= FixedLow[p] * (1 - 1e-15) || x == 0)) {
      std::snprintf(buf, sizeof buf, "%*.*f", w, p, x == 0 ? 0.0 : x);
      return buf;
    }
  }
  const int field = w + 6;
  const int fraction = std::max(1, field - 7);
  std::snprintf(buf, sizeof buf, "% .*E", fraction, x);
  std::string text = buf;
  const size_t e = text.find('E');
  // Two exponent digits after "E" and its sign; more do not fit the field.
  if (e == std::string::npos || text.size() - e > 4) return std::string(std::max<size_t>(text.size(), size_t(field)), '*');
  if (int(text.size()) < field) text.insert(0, size_t(field) - text.size(), ' ');
  return text;
}

// ---- Cell text ----------------------------------------------------------------------------------

namespace {

// The nearest integer, halves to even; not-a-number gives 0, the rest is clamped to an Integer.
int RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(std::clamp(v, -2147483648.0, 2147483647.0));
  return static_cast<int>(r);
}

}  // namespace

std::string TNTabEd::CellText(int c, int r) const {
  const uint8_t state = Data->GetCellState(c, r);
  if (state & dtsEmpty) return std::string();
  if (state & dtsNotANumber) return "-nan-";
  const double x = Data->GetElem(c, r);
  const int type = Data->GetMScaleType(c);
  if (type == mstNominal || type == mstBinary) {
    const int n = RoundHalfEven(x);
    if (n >= 1 && n <= MaxNominalIDs) {
      const std::string id = Data->GetNominalID(c, n);
      if (!id.empty()) return AnsiToUtf8(id);
    }
    return std::string(MScaleTypeNames[size_t(type)]) + ":" + std::to_string(n);
  }
  return NTabEdValueText(x, GetDecPlaces(c), FNumWidth);
}

// ---- Paint --------------------------------------------------------------------------------------

void TNTabEd::Paint() {
  if (Suppressed()) return;
  TCustomGrid::Paint();
  if (FOptRowHeight) {
    const int h = AutoRowHeight(-1, 2);
    if (h != DefaultRowHeight()) SetDefaultRowHeight(h);
  }
}

void TNTabEd::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  int c = 0, r = 0;
  const TNTabEdCellKind kind = CellAt(ACol, ARow, c, r);
  if (kind == ckData)
    DrawDataCell(c, r, ARect, AState);
  else if (kind != ckOutside)
    DrawFixedCell(kind, c, r, ARect);
}

// ---- Table cells --------------------------------------------------------------------------------

void TNTabEd::DrawDataCell(int c, int r, const TRect& Rect, TGridDrawState AState) {
  TCanvas* canvas = Canvas();
  const uint8_t state = Data->GetCellState(c, r);
  const bool selected = AState.Contains(gdSelected);
  std::string text = CellText(c, r);
  TColor textColor = FColorNormal;
  switch (state & (dtsMarkA | dtsMarkB)) {
    case dtsMarkA: textColor = FColorMarked1; break;
    case dtsMarkB: textColor = FColorMarked2; break;
    case dtsMarkA | dtsMarkB: textColor = FColorMarkedBoth; break;
    default: textColor = selected ? FColorRngSelFG : FColorNormal; break;
  }
  TFontStyles styles = Font()->Style();
  if (FBoldMarks && (state & (dtsMarkA | dtsMarkB))) styles.Include(fsBold);
  TColor back = selected ? FColorRngSelBG : Color();
  if (FOnBeforeRenderCell) FOnBeforeRenderCell(this, c, r, text, textColor, back, styles);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(back);
  canvas->Font()->SetStyle(styles);
  canvas->Font()->SetColor(textColor);
  canvas->TextRect(Rect, Rect.Left + 2, Rect.Top + 1, text);
  canvas->Font()->SetStyle(Font()->Style());
}

// ---- Fixed cells --------------------------------------------------------------------------------

void TNTabEd::DrawFixedCell(TNTabEdCellKind Kind, int c, int r, TRect Rect) {
  TCanvas* canvas = Canvas();
  const TGridRect sel = Selection();
  if (Kind == ckCorner) {
    canvas->Font()->SetStyle(Font()->Style());
    canvas->Brush()->SetStyle(bsSolid);
    if (FCommentMMActive) {
      canvas->Brush()->SetColor(0x808000);
      canvas->Font()->SetColor(0xFFFFFF);
      canvas->TextRect(Rect, Rect.Left + 2, Rect.Top + 1, "Comment:");
    } else {
      canvas->Brush()->SetColor(clWindow);
      canvas->Font()->SetColor(FColorNormal);
      const std::string pos =
          std::to_string(sel.Left - FColOffset) + ":" + std::to_string(sel.Top - FRowOffset);
      canvas->TextRect(Rect, Rect.Left + 3, Rect.Top + 2, pos);
    }
    return;
  }
  if (Rect.Bottom > Rect.Top) {
    ++Rect.Top;
    --Rect.Bottom;
  }
  if (Rect.Right > Rect.Left) {
    ++Rect.Left;
    --Rect.Right;
  }
  if (Kind != ckAttribWord) Rect.Right -= 2;
  if (Rect.Right < Rect.Left) Rect.Right = Rect.Left;
  // Texts keep the fixed background the grid laid down (solid or, in the themed and gradient
  // looks, a clear brush over the gradient).
  const TFontStyles plain = Font()->Style();
  std::string text;
  int top = Rect.Top + 1;
  bool current = false;
  switch (Kind) {
    case ckRowName:
      text = GetRowName(r);
      top = Rect.Top;
      current = r + FRowOffset == sel.Top;
      break;
    case ckRowAttrib:
      text = std::to_string(Data->GetRowAttrib(r));
      current = r + FRowOffset == sel.Top;
      break;
    case ckColName:
      text = GetColName(c);
      current = c + FColOffset == sel.Left;
      break;
    case ckColAttrib:
      text = std::to_string(Data->GetColAttrib(c));
      current = c + FColOffset == sel.Left;
      break;
    case ckAttribWord: text = "Attrib"; break;
    case ckAttributeWord: text = "Attribute"; break;
    default: return;
  }
  const bool heading = Kind != ckAttribWord && Kind != ckAttributeWord;
  if (heading) {
    TFontStyles styles = plain;
    if (current && FBoldSelHeads) styles.Include(fsBold);
    canvas->Font()->SetStyle(styles);
    canvas->Font()->SetColor(current ? FColorSelected : FColorNormal);
  }
  canvas->TextRect(Rect, Rect.Left + 2, top, text);
  canvas->Font()->SetStyle(plain);
}

// ---- Measuring ----------------------------------------------------------------------------------

int TNTabEd::AutoColWidth(int ColNr, bool IncludeHeader, int Addon) {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  int width = 0;
  auto measure = [&](const std::string& s) { width = std::max(width, canvas->TextWidth(s)); };
  if (ColNr == -1) {
    measure(IncludeHeader ? "Attrib" : "255");
  } else if (ColNr == 0) {
    measure("999:9999");
    for (int r = 1; r <= NrOfRows(); ++r) measure(GetRowName(r));
  } else if (ColNr >= 1 && ColNr <= NrOfColumns()) {
    if (IncludeHeader) measure(GetColName(ColNr));
    measure(std::to_string(Data->GetColAttrib(ColNr)));
    for (int r = 1; r <= NrOfRows(); ++r) measure(NTabEdValueText(Data->GetElem(ColNr, r), GetDecPlaces(ColNr), FNumWidth));
  }
  const int result = std::max(width + Addon + 8, 4);
  SetColWidths(ColNr, result);
  return result;
}

int TNTabEd::AutoRowHeight(int RowNr, int Addon) {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(Font());
  const int h = std::max(canvas->TextHeight(AnsiToUtf8("9GMg\xDC$\xA7[{|")) + Addon + 2, 8);
  if (RowNr > 0) {
    const int g = RowNr + FRowOffset;
    if (g < RowCount()) TCustomGrid::SetRowHeights(g, h);
  } else if (RowNr == 0) {
    TCustomGrid::SetRowHeights(0, h);
  } else if (FRowOffset == 1) {
    TCustomGrid::SetRowHeights(1, h);
  }
  return h;
}

}  // namespace orv
