// The report list view: construction, layout, properties, the data interface, row operations and
// Assign. Painting is in orv_replist_view_paint.cpp.
//
// Sections: paint suspension; construction; layout and header heights; properties; data
// interface; row operations; Assign and the change relay; published properties.
#include "replist/orv_replist_view.h"
#include "replist/orv_replist_view_impl.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "vcl/streaming.h"
#include "vcl/sysutils.h"

namespace orv {

using namespace vcl;

namespace {

// Flag bits in a row's attribute byte: SetRowSelectMode clears RowSelectedBit in every row, and
// CountCheckedElemsInCol skips rows that carry RowDisabledBit. The other bits of the byte are left
// as they are; for example, attribute 192 (selected and disabled) becomes 64 once the selection is
// cleared.
constexpr uint8_t RowSelectedBit = 128;
constexpr uint8_t RowDisabledBit = 64;
constexpr uint8_t ColSelectedBit = 128;

}  // namespace

// ---- Construction -------------------------------------------------------------------------------

TReportListView::TReportListView(TComponent* AOwner) : TCustomDrawGrid(AOwner) {
  // FSuppressPaint starts true: nothing is painted before the window exists.
  try {
    // The container is created before anything else uses it. An allocation failure here is
    // reported as EORVRepListError with the component's name, not as std::bad_alloc.
    FRLData = new TRLData(nullptr);
  } catch (const std::bad_alloc&) {
    throw EORVRepListError("Component \"" + Name() + "\": failed to initialize table editor (out of memory)");
  }
  // If the constructor throws, the language never runs this class's destructor. Each handler below
  // therefore deletes the container itself and sets the pointer to null before passing the
  // exception on.
  try {
    SetDefaultDrawing(false);
    // The grid starts with no fixed columns and one fixed row for the column headers. The
    // container's row count is therefore the grid's row count minus that header row.
    TCustomGrid::SetFixedCols(0);
    TCustomGrid::SetFixedRows(1);
    FRLData->SetNrOfColumns(ColCount());
    FRLData->SetNrOfRows(RowCount() - 1);
    // These are the progress-feedback figures: the number of cells, at least 1, and a step of one
    // hundredth of it plus one. For example, 5 columns by 4 rows gives 20 cells and step 1, and
    // 1000 cells give step 11.
    const int cells = std::max(ColCount() * (RowCount() - 1), 1);
    FRLData->FFeedbkNumCells = cells;
    FRLData->FFeedbkStep = cells / 100 + 1;
    // A container whose string array was not created is treated as out of memory. It takes the
    // same cleanup path as a failed allocation.
    if (FRLData->Strings == nullptr) throw std::bad_alloc();
    FRLData->Strings->Clear();
    ResetColumnArrays(NrOfColumns());
  } catch (const std::bad_alloc&) {
    delete FRLData;
    FRLData = nullptr;
    throw EORVRepListError("Component \"" + Name() + "\": failed to initialize table editor (out of memory)");
  } catch (...) {
    delete FRLData;
    FRLData = nullptr;
    throw;
  }
  // The container's callbacks are wired only after the container and its column arrays exist. Each
  // callback captures this view.
  ConnectContainer();
  // This is the same option set that the published "Options" property declares as its default.
  SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goColSizing, goRowSelect, goThumbTracking});
  // Grid row 1 is the first row below the single header row.
  TCustomGrid::SetTopRow(1);
  SetDoubleBuffered(true);
  SetHeaderHeights();
}

TReportListView::~TReportListView() {
  delete FRLData;
  FRLData = nullptr;
}

// Painting is switched on only after the base class has created the window.
void TReportListView::CreateWnd() {
  TCustomDrawGrid::CreateWnd();
  FSuppressPaint = false;
}

// Every change of position or size repaints at once.
void TReportListView::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomDrawGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
  Paint();
}

// FEnabled is kept beside the base class's own state, and the whole control is refreshed.
void TReportListView::SetEnabled(bool Value) {
  FEnabled = Value;
  TCustomDrawGrid::SetEnabled(Value);
  Refresh();
}

// Every column goes back to left-aligned, not editable and not a password column. The display
// order becomes the identity; for example, Count 3 gives FColOrder {0,1,2}.
void TReportListView::ResetColumnArrays(int Count) {
  FColAlignment.assign(Count, taLeftJustify);
  FColumnEditable.assign(Count, false);
  FColumnIsPwd.assign(Count, false);
  FColOrder.resize(Count);
  std::iota(FColOrder.begin(), FColOrder.end(), 0);
}

std::string TReportListView::HeapMessage(const std::string& Problem) const {
  return "Component \"" + Name() + "\": " + Problem;
}

// ---- Layout and header heights ------------------------------------------------------------------

int TReportListView::CountHeadRows() const { return (FComHdVis ? 1 : 0) + (FColHdVis ? 1 : 0); }

// The grid's rows are the visible header rows plus the shown rows, with at least one body row so
// that the fixed rows never take up the whole grid. For example, both headers visible and no shown
// rows gives 3 grid rows, 2 of them fixed.
void TReportListView::ApplyRowLayout() {
  const int h = CountHeadRows();
  SetRowCount(std::max(h + NrOfShownRows(), h + 1));
  TCustomGrid::SetFixedRows(h);
}

// Callers run ApplyRowLayout first, so that the rows addressed here exist.
void TReportListView::SetHeaderHeights() {
  if (FComHdVis && FColHdVis) {
    SetRowHeights(0, FComHdHgt);
    SetRowHeights(1, FColHdHgt);  // the grid has at least three rows here
    return;
  }
  // With at most one header, row 0 takes that header's height, or the default height if none is
  // visible. Row 1 is reset to the default height because it may still carry a column-header
  // height from a layout with two headers.
  SetRowHeights(0, FComHdVis ? FComHdHgt : FColHdVis ? FColHdHgt : DefaultRowHeight());
  if (RowCount() >= 2) SetRowHeights(1, DefaultRowHeight());
}

// The first column is fixed only when at least one other column remains that can scroll.
void TReportListView::ApplyFixedCols() { TCustomGrid::SetFixedCols(FFixedColOne && ColCount() > 1 ? 1 : 0); }

// Maps a grid column to a 1-based data column through the display order. For example, with
// FColOrder {2,0,1}, grid column 0 gives data column 3. A column outside the order vector falls
// back to ACol + 1.
int TReportListView::DataColumnAt(int ACol) const {
  if (ACol >= 0 && ACol < static_cast<int>(FColOrder.size())) return FColOrder[ACol] + 1;
  return ACol + 1;
}

// The container is resized first. The filter is dropped and the selection collapsed to cell (0,0),
// because both may refer to rows that no longer exist.
void TReportListView::SetNrOfRows(int Value) {
  FRLData->SetNrOfRows(Value);
  DropFilter();
  SetSelection(TGridRect(0, 0, 0, 0));
  ApplyRowLayout();
  SetHeaderHeights();
  Paint();
  ChangedSetup();
}

// oldCount is at least 1, and lastWidth is the width of the rightmost column before the change.
void TReportListView::SetNrOfColumns(int Value) {
  const int oldCount = std::max(NrOfColumns(), 1);
  const int lastWidth = TCustomGrid::ColWidths(ColCount() - 1);
  const int newCount = std::max(Value, 1);
  // The new column arrays are made before anything changes, so a failure leaves the view whole.
  std::vector<TAlignment> alignment;
  std::vector<bool> editable, pwd;
  std::vector<int> order;
  try {
    alignment = FColAlignment;
    alignment.resize(newCount, taLeftJustify);
    editable = FColumnEditable;
    editable.resize(newCount, false);
    pwd = FColumnIsPwd;
    pwd.resize(newCount, false);
    order.resize(newCount);
  } catch (const std::bad_alloc&) {
    throw EORVRepListError(HeapMessage("not enough memory on heap"));
  }
  std::iota(order.begin(), order.end(), 0);

  FRLData->SetNrOfColumns(newCount);
  SetColCount(FRLData->NrOfColumns());
  // Columns from the old last one onward take that width. For example, growing from 3 to 5 columns
  // with a last width of 80 sets grid columns 2 to 4 to 80. When shrinking, the loop does not run.
  for (int c = oldCount - 1; c < ColCount(); ++c) TCustomGrid::SetColWidths(c, lastWidth);
  ApplyFixedCols();
  // The arrays are swapped in only after the container and the grid have their new counts. The
  // display order is reset to the identity, whatever it was before.
  FColAlignment.swap(alignment);
  FColumnEditable.swap(editable);
  FColumnIsPwd.swap(pwd);
  FColOrder.swap(order);
  // SetTopRow clamps 0 up to the first body row, so the view scrolls to the top.
  SetTopRow(0);
  Paint();
  ChangedSetup();
}

// A list whose length differs from the column count changes nothing and returns false. Otherwise
// each entry within 1..n is stored 0-based. An entry outside that range leaves its slot as it was
// and makes the result false. Nothing is repainted and no notification is sent.
bool TReportListView::SetColumnOrder(const std::vector<int>& ColList) {
  const int n = NrOfColumns();
  if (static_cast<int>(ColList.size()) != n) return false;
  bool result = true;
  for (int i = 0; i < n; ++i) {
    if (ColList[i] >= 1 && ColList[i] <= n) {
      FColOrder[i] = ColList[i] - 1;
    } else {
      result = false;
    }
  }
  return result;
}

// Takes and returns 1-based column numbers, and returns 0 for an invalid column.
int TReportListView::ColumnOrder(int ColNr) const { return ValidCol(ColNr) ? FColOrder[ColNr - 1] + 1 : 0; }

// The width is read from the grid column that the display order assigns to Index. An invalid index
// gives 0.
int TReportListView::ColWidths(int Index) const {
  return ValidCol(Index) ? TCustomGrid::ColWidths(FColOrder[Index - 1]) : 0;
}

void TReportListView::SetColWidths(int Index, int Value) {
  if (ValidCol(Index)) TCustomGrid::SetColWidths(FColOrder[Index - 1], Value);
  ChangedSetup();
}

// Converts the grid's top row to a 1-based body row. For example, with two header rows, grid row 2
// gives TopRow 1.
int TReportListView::TopRow() const { return TCustomGrid::TopRow() - CountHeadRows() + 1; }

// Value is turned into a grid row and clamped to the shown rows. The max comes last, so with no
// shown rows the result is the first body row. For example, one header row, 10 shown rows and
// Value 15 give grid row 10.
void TReportListView::SetTopRow(int Value) {
  const int h = CountHeadRows();
  int g = Value + h - 1;
  g = std::min(g, h + NrOfShownRows() - 1);
  g = std::max(g, h);
  TCustomGrid::SetTopRow(g);
}

int TReportListView::LeftCol() const { return TCustomGrid::LeftCol() + 1; }

// Value is capped at the column count, raised to at least the first non-fixed column, and then
// made 0-based. For example, with one fixed column, Value 1 becomes grid column 1.
void TReportListView::SetLeftCol(int Value) {
  Value = std::min(Value, NrOfColumns());
  TCustomGrid::SetLeftCol(std::max(Value, FixedCols() + 1) - 1);
}

// ---- Properties ---------------------------------------------------------------------------------

void TReportListView::RepaintAndChangedSetup() {
  Paint();
  ChangedSetup();
}

// Unlike the setters that compare first, this one always repaints and notifies, even when the
// colour is unchanged.
void TReportListView::SetColorField(TColor& Field, TColor Value) {
  Field = Value;
  RepaintAndChangedSetup();
}

void TReportListView::SetColorEmptyMsg(TColor Value) {
  if (Value == FColorEmptyMsg) return;
  FColorEmptyMsg = Value;
  RepaintAndChangedSetup();
}

// The header text lives in the container. A change fires OnChange, not OnChangeSetup.
void TReportListView::SetCommonHeader(const std::string& Value) {
  if (Value == FRLData->CommonHeader()) return;
  FRLData->SetCommonHeader(Value);
  Changed();
  Paint();
}

void TReportListView::SetCommonHeaderAlignment(TAlignment Value) {
  if (Value == FHeaderAlignment) return;
  FHeaderAlignment = Value;
  Changed();
  Paint();
}

void TReportListView::SetCommonHeaderVisible(bool Value) {
  if (Value == FComHdVis) return;
  FComHdVis = Value;
  // The row layout must come before the heights. With both headers visible, SetHeaderHeights
  // writes row 1 as a header row and depends on the at least three rows that ApplyRowLayout
  // provides.
  ApplyRowLayout();
  SetHeaderHeights();
  Changed();
  Paint();
}

void TReportListView::SetColumnHeadersVisible(bool Value) {
  if (Value == FColHdVis) return;
  FColHdVis = Value;
  ApplyRowLayout();
  SetHeaderHeights();
  Changed();
  Paint();
}

void TReportListView::SetCommonHeaderHeight(int Value) {
  // Values outside MinHeaderHeight..MaxHeaderHeight are clamped, not rejected.
  FComHdHgt = std::clamp(Value, MinHeaderHeight, MaxHeaderHeight);
  SetHeaderHeights();
  Changed();
  Paint();
}

void TReportListView::SetColumnHeadersHeight(int Value) {
  FColHdHgt = std::clamp(Value, MinHeaderHeight, MaxHeaderHeight);
  SetHeaderHeights();
  Changed();
  Paint();
}

void TReportListView::SetDefaultColWidth(int Value) {
  TCustomGrid::SetDefaultColWidth(Value);
  RepaintAndChangedSetup();
}

void TReportListView::SetDefaultRowHeight(int Value) {
  TCustomGrid::SetDefaultRowHeight(Value);
  // Header heights are applied again after the base class changes the default, so that visible
  // headers keep their own heights and the other top rows take the new default.
  SetHeaderHeights();
  RepaintAndChangedSetup();
}

void TReportListView::SetEmptyMessage(const std::string& Value) {
  if (Value == FEmptyMsg) return;
  FEmptyMsg = Value;
  RepaintAndChangedSetup();
}

void TReportListView::SetFixedFirstColumn(bool Value) {
  FFixedColOne = Value;
  ApplyFixedCols();
  Changed();
  Paint();
}

void TReportListView::SetHighLightRow(int Value) {
  FHiLgtRow = Value;
  RepaintAndChangedSetup();
}

void TReportListView::SetHighLightColumn(int Value) {
  FHiLgtColumn = Value;
  RepaintAndChangedSetup();
}

void TReportListView::SetHighLightBold(bool Value) {
  FHiLgtBold = Value;
  RepaintAndChangedSetup();
}

void TReportListView::SetInterRowIndicatorColor(TColor Value) {
  FInterRowColor = Value;
  RepaintAndChangedSetup();
}

void TReportListView::SetInterRowIndicatorWidth(int Value) {
  FInterRowWidth = Value;
  RepaintAndChangedSetup();
}

void TReportListView::SetRowColPattern(int Value) {
  FRowColPattern = Value;
  RepaintAndChangedSetup();
}

// Mode 2 keeps the current row selections. Any other mode clears the selected bit of every row
// while painting is suspended.
void TReportListView::SetRowSelectMode(int Value) {
  FRowSelectMode = Value;
  if (Value == 2) return;
  TPaintSuspension suspension(*this);
  TStringArray* s = FRLData->Strings;
  for (int r = 1; r <= NrOfRows(); ++r) s->SetRowAttrib(r, s->GetRowAttrib(r) & ~RowSelectedBit);
  if (Value == 0) {
    // Mode 0 also moves the grid selection to a cell one past the last column and the last row.
    SetSelection(TGridRect(NrOfColumns() + 1, NrOfRows() + 1, NrOfColumns() + 1, NrOfRows() + 1));
  }
  // Painting resumes before OnSelectedChange fires, so handlers see the updated view.
  suspension.Restore();
  ChangedSelection();
}

void TReportListView::SetShowEmptyCheckBoxes(bool Value) {
  if (Value == FShowEmptyCBx) return;
  FShowEmptyCBx = Value;
  Paint();
}

void TReportListView::SetCheckMarksReadOnly(bool Value) {
  if (Value == FROCheckMarks) return;
  FROCheckMarks = Value;
  Paint();
}

void TReportListView::SetInterRowIndicatorPos(int Value) {
  if (Value == FInterRowIndi) return;
  FInterRowIndi = Value;
  Paint();
}

// Leaving suppression paints once, to catch up on what was skipped.
void TReportListView::SetSuppressPaint(bool Value) {
  if (Value == FSuppressPaint) return;
  FSuppressPaint = Value;
  if (!Value) Paint();
}

// ---- Data interface -----------------------------------------------------------------------------

std::string TReportListView::Elem(int ACol, int ARow) const {
  // OnReadCell may rewrite the text before it is returned. The const_cast exists because the
  // handler receives a non-const Sender.
  std::string text = FRLData->GetElem(ACol, ARow);
  if (FOnReadCell) FOnReadCell(const_cast<TReportListView*>(this), ACol, ARow, text);
  return text;
}

double TReportListView::AsNumber(int ACol, int ARow) const {
  const std::string raw = FRLData->Strings->GetString(ACol, ARow);
  // Column 0..NrOfColumns and row 1..NrOfRows are valid here. Any other cell gives 0 rather than
  // an exception.
  const bool inRange = ACol >= 0 && ACol <= NrOfColumns() && ARow >= 1 && ARow <= NrOfRows();
  if (!inRange) return 0;
  std::string_view text = raw;
  // In a column with a check mode, the first byte is the check character and is dropped before
  // parsing.
  if (FRLData->GetColCheckMode(ACol) != cmNone && !text.empty()) text.remove_prefix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return 0;
  std::string number(text);
  // Commas become points, so either separator is accepted. For example, " 1,5 " is trimmed to
  // "1,5", parsed as "1.5" and gives 1.5. However, "1,234.5" becomes "1.234.5" and raises the
  // error.
  std::replace(number.begin(), number.end(), ',', '.');
  TFormatSettings point = FormatSettings;
  point.DecimalSeparator = '.';
  double value = 0;
  // TryStrToFloat also allows blanks around the number; only the blank character was to be
  // trimmed, so any other white space makes the text invalid.
  const bool plain = number.find_first_of(" \t\r\n\v\f") == std::string::npos;
  if (!plain || !TryStrToFloat(number, value, point)) {
    // The message gives the cell's column and row and its raw text converted from ANSI to UTF-8.
    throw EORVDStructError("Class TReportListView: invalid numeric string: [" + std::to_string(ACol) + "," +
                           std::to_string(ARow) + "]: " + AnsiToUtf8(raw));
  }
  return value;
}

void TReportListView::SetColumnFormat(int ColNr, const std::string& Value) {
  if (!ValidCol(ColNr)) return;
  FRLData->SetColumnFormat(ColNr, Value);
  Changed();
  Paint();
}

// The column number is passed to the container as it is, without the ValidCol check that the
// neighbouring setters make.
void TReportListView::SetColumnCheckMode(int ColNr, TCheckMode Value) {
  FRLData->SetColCheckMode(ColNr, Value);
  Changed();
  Paint();
}

void TReportListView::SetHeader(int ColNr, const std::string& Value) {
  if (!ValidCol(ColNr)) return;
  FRLData->SetColName(ColNr, Value);
  Changed();
  Paint();
}

void TReportListView::SetIsCheckedColumn(int ColNr, bool Value) {
  FRLData->SetCheckedCol(ColNr, Value);
  Changed();
  Paint();
}

TAlignment TReportListView::ColumnAlignment(int ColNr) const {
  return ValidCol(ColNr) ? FColAlignment[ColNr - 1] : taLeftJustify;
}

void TReportListView::SetColumnAlignment(int ColNr, TAlignment Value) {
  if (!ValidCol(ColNr) || FColAlignment[ColNr - 1] == Value) return;
  FColAlignment[ColNr - 1] = Value;
  Changed();
  Paint();
}

// Invalid columns report false, and the same holds for ColumnEditable.
bool TReportListView::ColumnIsPwd(int ColNr) const { return ValidCol(ColNr) && FColumnIsPwd[ColNr - 1]; }

void TReportListView::SetColumnIsPwd(int ColNr, bool Value) {
  if (!ValidCol(ColNr) || FColumnIsPwd[ColNr - 1] == Value) return;
  FColumnIsPwd[ColNr - 1] = Value;
  Changed();
  Paint();
}

bool TReportListView::ColumnEditable(int ColNr) const { return ValidCol(ColNr) && FColumnEditable[ColNr - 1]; }

// This setter sends no notification and does not repaint.
void TReportListView::SetColumnEditable(int ColNr, bool Value) {
  if (ValidCol(ColNr)) FColumnEditable[ColNr - 1] = Value;
}

// Columns without a check mode count 0. Disabled rows are never counted, even when they are
// checked.
int TReportListView::CountCheckedElemsInCol(int Column) const {
  if (FRLData->GetColCheckMode(Column) == cmNone) return 0;
  const TStringArray* s = FRLData->Strings;
  int count = 0;
  for (int r = 1; r <= NrOfRows(); ++r) {
    if ((s->GetRowAttrib(r) & RowDisabledBit) == 0 && FRLData->GetElemChecked(Column, r)) ++count;
  }
  return count;
}

// ---- Row operations -----------------------------------------------------------------------------

int TReportListView::AddRow() {
  // The new row is appended at the end, so the new row count is its number. SetNrOfRows also drops
  // the filter and collapses the selection.
  HideEditor();
  SetNrOfRows(NrOfRows() + 1);
  return NrOfRows();
}

// A row in range is inserted before row r and keeps the number r. A number past the end appends
// and returns the new last row. A number below 1 inserts nothing and is returned unchanged.
int TReportListView::InsertRow(int r) {
  HideEditor();
  DropFilter();
  TPaintSuspension suspension(*this);
  if (r >= 1 && r <= NrOfRows()) {
    FRLData->Strings->InsertRow(r);
    SetNrOfRows(NrOfRows() + 1);
    ChangedSetup();
  } else if (r > NrOfRows()) {
    SetNrOfRows(NrOfRows() + 1);
    r = NrOfRows();
  }
  // Both sort columns are cleared in every case, so the list is no longer taken to be sorted.
  FRLData->FSortColumn = -1;
  FRLData->FSortColumnSec = -1;
  suspension.Restore();
  return r;
}

// The filter is dropped even when r turns out to be invalid and nothing is removed.
void TReportListView::RemoveRow(int r) {
  HideEditor();
  DropFilter();
  if (r < 1 || r > NrOfRows()) return;
  const int h = CountHeadRows();
  // The container's SetNrOfRows is used here, not the view's, so the selection is kept and the
  // setup notification fires only once.
  if (NrOfRows() >= h) {
    TPaintSuspension suspension(*this);
    FRLData->Strings->RemoveRow(r);
    FRLData->SetNrOfRows(NrOfRows() - 1);
    SetRowCount(std::max(NrOfRows() + h, h + 1));
    suspension.Restore();
    ChangedSetup();
  } else {
    for (int c = 0; c <= NrOfColumns(); ++c) FRLData->Strings->SetString(c, r, "");
    FRLData->SetNrOfRows(0);
    Paint();
  }
}

// Rows are walked from the bottom up, so removing a row never shifts a row that is still to be
// checked. A row is empty when every column from 0 to NrOfColumns is empty.
void TReportListView::RemoveEmptyRows() {
  HideEditor();
  TPaintSuspension suspension(*this);
  for (int r = NrOfRows(); r >= 1; --r) {
    bool empty = true;
    for (int c = 0; c <= NrOfColumns() && empty; ++c) empty = FRLData->GetElem(c, r).empty();
    if (empty) RemoveRow(r);
  }
  suspension.Restore();
}

void TReportListView::Fill(const std::string& s) {
  HideEditor();
  TPaintSuspension suspension(*this);
  FRLData->Fill(s);
  suspension.Restore();
}

// Besides the data, every column's alignment, editability and password flag go back to their
// defaults, and the display order is reset.
void TReportListView::Clear() {
  HideEditor();
  DropFilter();
  FRLData->Clear();
  ResetColumnArrays(NrOfColumns());
  Paint();
}

// ---- Notifications, Assign and the change relay -------------------------------------------------

void TReportListView::Changed() {
  if (FOnChange) FOnChange(this);
}

void TReportListView::ChangedSetup() {
  if (FOnChangeSetup) FOnChangeSetup(this);
}

void TReportListView::ChangedSelection() {
  if (FOnSelectedChange) FOnSelectedChange(this);
}

// Every callback captures this view. Assign calls this again so that the sort relay follows the
// copied OnBeforeSortExchange handler.
void TReportListView::ConnectContainer() {
  TStringArray* s = FRLData->Strings;
  s->SetOnChange([this](TObject*) { StringsHasChanged(); });
  s->SetOnPercentDone([this](TObject*, int Percent) { RepListPercDone(Percent); });
  FRLData->SetOnPercentDone([this](TObject*, int Percent) { RepListPercDone(Percent); });
  FRLData->SetOnBeforeHTMLExport(
      [this](TObject*, std::string& Text, int Col, int Row) { BeforeHTMLExport(Text, Col, Row); });
  ConnectSortRelay();
}

// The container converts the string array's ANSI cells to UTF-8 and back; the view passes them
// on with itself as Sender.
void TReportListView::ConnectSortRelay() {
  // The relay is installed only while a handler is set; otherwise the container gets none. The
  // lambda checks again because the handler may be cleared after installation.
  if (FOnBefSortExc) {
    FRLData->SetOnBeforeSortExchange([this](TObject*, const std::string& Text, std::string& Key) {
      if (FOnBefSortExc) FOnBefSortExc(this, Text, Key);
    });
  } else {
    FRLData->SetOnBeforeSortExchange(nullptr);
  }
}

void TReportListView::StringsHasChanged() {
  Changed();
  Paint();
}

void TReportListView::RepListPercDone(int Percent) {
  if (FOnPercentDone) FOnPercentDone(this, Percent);
}

void TReportListView::BeforeHTMLExport(std::string& Text, int Col, int Row) {
  if (FOnBefHTMLExport) FOnBefHTMLExport(this, Text, Col, Row);
}

// Copies the settings listed below, then the data (the container's Assign) and the column layout.
// Left out: the header heights, DefaultColWidth, DefaultRowHeight, EmptyMessage, ColorEmptyMsg,
// CheckMarksReadOnly, UseCtrlForMultiSel, the column widths and the handlers of OnReadCell,
// OnCursorKeyAction and OnDrawCell. The header heights in force are applied to the new layout.
void TReportListView::Assign(TPersistent* Source) {
  // A source of any other class is left to the base class.
  auto* src = dynamic_cast<TReportListView*>(Source);
  if (src == nullptr) {
    TCustomDrawGrid::Assign(Source);
    return;
  }
  // Assigning a view to itself changes nothing.
  if (src == this) return;
  std::vector<TAlignment> alignment;
  std::vector<bool> editable, pwd;
  std::vector<int> order;
  // The column arrays are copied before anything changes. A failed copy raises EORVRepListError
  // and leaves this view as it was.
  try {
    alignment = src->FColAlignment;
    editable = src->FColumnEditable;
    pwd = src->FColumnIsPwd;
    order = src->FColOrder;
  } catch (const std::bad_alloc&) {
    throw EORVRepListError(HeapMessage("not enough memory on heap"));
  }
  // The container first: when it fails, the view is unchanged.
  FRLData->Assign(src->FRLData);
  // The filter refers to the old data, so it is dropped once the new data is in place.
  DropFilter();

  FAutoAdvance = src->FAutoAdvance;
  FLastMousePosX = src->FLastMousePosX;
  FLastMousePosY = src->FLastMousePosY;
  FOnChange = src->FOnChange;
  FOnChangeSetup = src->FOnChangeSetup;
  FOnSelectedChange = src->FOnSelectedChange;
  FSelectAnchor = src->FSelectAnchor;
  FRowSelectMode = src->FRowSelectMode;
  FSortEnabled = src->FSortEnabled;
  FEnabled = src->FEnabled;
  FOnChkStChange = src->FOnChkStChange;
  FOnBefChkStChange = src->FOnBefChkStChange;
  SetOnGetEditText(src->OnGetEditText());
  SetOnSetEditText(src->OnSetEditText());
  FSelRowColor = src->FSelRowColor;
  FSelRowTextColor = src->FSelRowTextColor;
  FSelColColor = src->FSelColColor;
  FSelColTextColor = src->FSelColTextColor;
  FSelBothColor = src->FSelBothColor;
  FSelBothTextColor = src->FSelBothTextColor;
  FHiLgtColor = src->FHiLgtColor;
  FHiLgtTextColor = src->FHiLgtTextColor;
  FHiLgtBold = src->FHiLgtBold;
  FHiLgtRow = src->FHiLgtRow;
  FHiLgtColumn = src->FHiLgtColumn;
  FSuppressPaint = src->FSuppressPaint;
  FColorNormal = src->FColorNormal;
  FRColorNormal = src->FRColorNormal;
  FRColorShaded = src->FRColorShaded;
  FRowColPattern = src->FRowColPattern;
  FHeaderAlignment = src->FHeaderAlignment;
  FComHdVis = src->FComHdVis;
  FColHdVis = src->FColHdVis;
  FComHdColor = src->FComHdColor;
  FComHdTxtColor = src->FComHdTxtColor;
  FColHdColor = src->FColHdColor;
  FColHdTxtColor = src->FColHdTxtColor;
  FOnRequestEdFmt = src->FOnRequestEdFmt;
  FOnPercentDone = src->FOnPercentDone;
  FOnBefRenderCell = src->FOnBefRenderCell;
  FOnBefSortExc = src->FOnBefSortExc;
  FOnBefHTMLExport = src->FOnBefHTMLExport;
  FOnBeforeFilter = src->FOnBeforeFilter;
  SetOnMouseWheelDown(src->OnMouseWheelDown());
  SetOnMouseWheelUp(src->OnMouseWheelUp());
  FShowEmptyCBx = src->FShowEmptyCBx;
  FInterRowIndi = src->FInterRowIndi;
  FInterRowColor = src->FInterRowColor;
  FInterRowWidth = src->FInterRowWidth;
  FFixedColOne = src->FFixedColOne;

  // The layout is rebuilt from the copied header visibility before the column arrays are swapped
  // in.
  ConnectContainer();
  ApplyRowLayout();
  SetHeaderHeights();
  SetColCount(NrOfColumns());
  ApplyFixedCols();
  FColAlignment.swap(alignment);
  FColumnEditable.swap(editable);
  FColumnIsPwd.swap(pwd);
  FColOrder.swap(order);
  Paint();
}

// Assigning to another view runs that view's Assign with this view as the source.
void TReportListView::AssignTo(TPersistent* Dest) {
  if (auto* dest = dynamic_cast<TReportListView*>(Dest)) {
    dest->Assign(this);
    return;
  }
  TCustomDrawGrid::AssignTo(Dest);
}

// ---- Published properties -----------------------------------------------------------------------

// The counts come first, so that the column and row settings after them find their columns. The
// grid's own counts and fixed counts are not published: the view derives them.
static const TClassRegistration Registration([] {
  using V = TReportListView;
  // The "DefaultDrawing" and "Options" defaults below match what the constructor sets. The bevel
  // properties of TWinControl are withdrawn from the published list.
  RegisterClass<V, TWinControl>("TReportListView")
      .Unpublish(vcl::kBevelProperties)
      .Default("Width", 320)
      .Default("Height", 120)
      .Default("TabStop", true)
      .Default("BorderStyle", bsSingle)
      .Default("DoubleBuffered", true)
      .Prop("NrOfColumns", &V::NrOfColumns, &V::SetNrOfColumns, 5)
      .Prop("NrOfRows", &V::NrOfRows, &V::SetNrOfRows, 4)
      .Prop("DefaultColWidth", &V::DefaultColWidth, &V::SetDefaultColWidth, 64)
      .Prop("DefaultRowHeight", &V::DefaultRowHeight, &V::SetDefaultRowHeight, 24)
      .Prop("DefaultDrawing", &V::DefaultDrawing, &V::SetDefaultDrawing, false)
      .Prop("Options", &V::Options, &V::SetOptions,
            TGridOptions{goFixedVertLine, goFixedHorzLine, goColSizing, goRowSelect, goThumbTracking})
      .Prop("ScrollBars", &V::ScrollBars, &V::SetScrollBars, ssBoth)
      .Prop("AutoAdvance", &V::AutoAdvance, &V::SetAutoAdvance, false)
      .Color("ColorHigh", &V::ColorHigh, &V::SetColorHigh, 0xCC9966)
      .Color("ColorHighText", &V::ColorHighText, &V::SetColorHighText, clWhite)
      .Color("ColorText", &V::ColorText, &V::SetColorText, 0x002000)
      .Color("ColorBkgdNormal", &V::ColorBkgdNormal, &V::SetColorBkgdNormal, clWhite)
      .Color("ColorBkgdShaded", &V::ColorBkgdShaded, &V::SetColorBkgdShaded, 0xF0EFE8)
      .Color("ColorColumnHd", &V::ColorColumnHd, &V::SetColorColumnHd, clBtnFace)
      .Color("ColorColumnHdText", &V::ColorColumnHdText, &V::SetColorColumnHdText, clBlack)
      .Color("ColorCommonHd", &V::ColorCommonHd, &V::SetColorCommonHd, clBtnFace)
      .Color("ColorCommonHdText", &V::ColorCommonHdText, &V::SetColorCommonHdText, clBlack)
      .Color("ColorDisabledBkgd", &V::ColorDisabledBkgd, &V::SetColorDisabledBkgd, 0xF0F0F0)
      .Color("ColorDisabledText", &V::ColorDisabledText, &V::SetColorDisabledText, clSilver)
      .Color("ColorSelectedRow", &V::ColorSelectedRow, &V::SetColorSelectedRow, 0x94BAED)
      .Color("ColorSelectedRowText", &V::ColorSelectedRowText, &V::SetColorSelectedRowText, clNavy)
      .Color("ColorSelectedCol", &V::ColorSelectedCol, &V::SetColorSelectedCol, clBlack)
      .Color("ColorSelectedColText", &V::ColorSelectedColText, &V::SetColorSelectedColText, clBlack)
      .Color("ColorSelectedBoth", &V::ColorSelectedBoth, &V::SetColorSelectedBoth, clBlack)
      .Color("ColorSelectedBothText", &V::ColorSelectedBothText, &V::SetColorSelectedBothText, clBlack)
      .Color("FixedColor", &V::FixedColor, &V::SetFixedColor, clBtnFace)
      .Stored(false)  // the same value as ColorColumnHd, written once under that name
      .Color("ColorEmptyMsg", &V::ColorEmptyMsg, &V::SetColorEmptyMsg, clBlack)
      .Prop("CommonHeader", &V::CommonHeader, &V::SetCommonHeader, std::string("ORV Report Listview"))
      .Prop("CommonHeaderAlignment", &V::CommonHeaderAlignment, &V::SetCommonHeaderAlignment, taCenter)
      .Prop("CommonHeaderVisible", &V::CommonHeaderVisible, &V::SetCommonHeaderVisible, false)
      .Prop("ColumnHeadersVisible", &V::ColumnHeadersVisible, &V::SetColumnHeadersVisible, true)
      .Prop("CommonHeaderHeight", &V::CommonHeaderHeight, &V::SetCommonHeaderHeight, 20)
      .Prop("ColumnHeadersHeight", &V::ColumnHeadersHeight, &V::SetColumnHeadersHeight, 20)
      .Prop("EmptyMessage", &V::EmptyMessage, &V::SetEmptyMessage, std::string())
      .Prop("FixedFirstColumn", &V::FixedFirstColumn, &V::SetFixedFirstColumn, false)
      .Prop("HighLightRow", &V::HighLightRow, &V::SetHighLightRow, 0)
      .Prop("HighLightColumn", &V::HighLightColumn, &V::SetHighLightColumn, 0)
      .Prop("HighLightBold", &V::HighLightBold, &V::SetHighLightBold, false)
      .Color("InterRowIndicatorColor", &V::InterRowIndicatorColor, &V::SetInterRowIndicatorColor, clRed)
      .Prop("InterRowIndicatorWidth", &V::InterRowIndicatorWidth, &V::SetInterRowIndicatorWidth, 3)
      .Prop("RowColPattern", &V::RowColPattern, &V::SetRowColPattern, 1)
      .Prop("RowSelectMode", &V::RowSelectMode, &V::SetRowSelectMode, 1)
      .Prop("ShowEmptyCheckBoxes", &V::ShowEmptyCheckBoxes, &V::SetShowEmptyCheckBoxes, true)
      .Prop("SortEnabled", &V::SortEnabled, &V::SetSortEnabled, true)
      .Prop("UseCtrlForMultiSel", &V::UseCtrlForMultiSel, &V::SetUseCtrlForMultiSel, true)
      .Prop("LeftCol", &V::LeftCol, &V::SetLeftCol, 1)
      .Prop("TopRow", &V::TopRow, &V::SetTopRow, 1)
      .Event("OnCheckedChange", &V::OnCheckedChange, &V::SetOnCheckedChange)
      .Event("OnBeforeCheckedChange", &V::OnBeforeCheckedChange, &V::SetOnBeforeCheckedChange)
      .Event("OnBeforeFilter", &V::OnBeforeFilter, &V::SetOnBeforeFilter)
      .Event("OnRequestEditFormat", &V::OnRequestEditFormat, &V::SetOnRequestEditFormat)
      .Event("OnBeforeRenderCell", &V::OnBeforeRenderCell, &V::SetOnBeforeRenderCell)
      .Event("OnReadCell", &V::OnReadCell, &V::SetOnReadCell)
      .Event("OnCursorKeyAction", &V::OnCursorKeyAction, &V::SetOnCursorKeyAction)
      .Event("OnBeforeSortExchange", &V::OnBeforeSortExchange, &V::SetOnBeforeSortExchange)
      .Event("OnBeforeHTMLExport", &V::OnBeforeHTMLExport, &V::SetOnBeforeHTMLExport)
      .Event("OnPercentDone", &V::OnPercentDone, &V::SetOnPercentDone)
      .Event("OnChange", &V::OnChange, &V::SetOnChange)
      .Event("OnChangeSetup", &V::OnChangeSetup, &V::SetOnChangeSetup)
      .Event("OnSelectedChange", &V::OnSelectedChange, &V::SetOnSelectedChange)
      .Event("OnDrawCell", &V::OnDrawCell, &V::SetOnDrawCell)
      .Event("OnGetEditMask", &V::OnGetEditMask, &V::SetOnGetEditMask)
      .Event("OnGetEditText", &V::OnGetEditText, &V::SetOnGetEditText)
      .Event("OnSetEditText", &V::OnSetEditText, &V::SetOnSetEditText)
      .Event("OnRowMoved", &V::OnRowMoved, &V::SetOnRowMoved)
      .Event("OnSelectCell", &V::OnSelectCell, &V::SetOnSelectCell)
      .Event("OnTopLeftChanged", &V::OnTopLeftChanged, &V::SetOnTopLeftChanged);
});

}  // namespace orv
