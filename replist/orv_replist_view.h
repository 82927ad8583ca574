// The report list view TReportListView: an owner-drawn grid that shows the table of a TRLData with
// a common header, column headers, check and radio columns, password columns, row shading,
// selection and highlight colours and an empty-table message. Include this header for the view; it
// brings the container (orv_replist_data.h) along.
//
// Index
//   1. exception and events
//   2. TReportListView: construction and layout, properties, data interface, row operations,
//      painting hooks
//
// Layout. H, the head-row count (CountHeadRows), is 1 for a visible common header plus 1 for
// visible column headers. The grid has NrOfColumns columns and max(H + NrOfRows, H + 1) rows of
// which the first H are fixed:
//
//      grid row 0   common header (when shown; spans every visible column)
//      grid row 1   column headers (grid row 0 when the common header is hidden)
//      grid row H   data row 1
//      grid row g   data row g - H + 1
//
// Grid column c shows data column ColumnOrder(c + 1) = FColOrder[c] + 1; data column 0 of the
// container is never shown. With no data rows the grid keeps one empty row below the head rows,
// which Paint covers with the empty-table message.
//
// Sorting and filtering (orv_replist_view_sort.cpp). Sorting only permutes the rows (the
// container's string array keeps the permutation); UnSort brings back the stored order.
// FilterAndSort hides the rows that do not match: they stay in the container, the permutation puts
// the shown rows first, in their sorted order, and the hidden ones after them. So while a filter is
// in force, rows 1..NrOfShownRows of the data interface address the shown rows, in the order the
// grid shows them, and NrOfRows still counts every row (rows beyond NrOfShownRows are the hidden
// ones). Sort and UnSort keep the filter (the shown rows stay shown, in the new order); a change of
// the set of rows (NrOfRows, AddRow, InsertRow, RemoveRow, RemoveEmptyRows, Clear, Assign, the
// importers) ends it and shows every row again, as does FilterAndSort with an empty expression.
//
// Repainting. Wherever a setter or method repaints, it calls Paint directly; Paint does nothing
// while SuppressPaint is true, which it is from construction until the window exists (CreateWnd).
// Bulk operations suspend painting and repaint once when they restore it.
//
// Choices where the description leaves one, and mended faults (each pinned by a test):
// - The header heights are applied at construction, so a new view's column header row is 20
//   pixels high as ColumnHeadersHeight says (not the grid's default row height until the first
//   row count change).
// - With both headers shown the column header row always gets ColumnHeadersHeight; with one or
//   none, grid row 1 gets DefaultRowHeight whenever it exists below the head rows. (A rule keyed to
//   NrOfRows >= 2 would leave the column header row at a stale height for tables of 0 or 1 rows.)
// - FixedFirstColumn fixes the first column only while there are at least two columns (a grid
//   cannot fix all its columns); the flag is kept and applies again once columns are added.
// - Painting measures a cell against the width of the grid column that draws it; ColWidths(d)
//   addresses grid column FColOrder[d - 1], which is the same column for the identity order and
//   for orders made of swapped pairs.
// - Highlighted cells keep the styles of Font and add bold with HighLightBold; other data cells
//   draw in Font's styles, so a bold cell never leaks its style into the next.
// - Texts handed to OnReadCell and OnBeforeRenderCell are UTF-8 like every other text of the
//   view; the cells themselves stay ANSI short strings in FRLData->Strings.
// - A bulk operation that fails midway puts SuppressPaint back without painting; SetNrOfColumns
//   and Assign make their new column arrays (and Assign the new data) before they change
//   anything, so a failure leaves the view as it was. Assign applies the view's own header heights
//   to the copied layout.
// - AsNumber trims blanks only: a tab or line break around a number makes it invalid.
// - The in-place editor, mouse and key handling, the row and column selection accessors, the
//   column check-mark operations and the row editor are not part of this unit yet; SetRowSelectMode, TopRow, LeftCol and ColWidths are, since painting and the
//   published properties need them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/orv_core.h"
#include "replist/orv_replist_data.h"
#include "replist/orv_replist_filter.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

namespace orv {

// ---- 1. Exception and events --------------------------------------------------------------------

// Raised by TReportListView for its own failures.
class EORVRepListError : public EORVError {
 public:
  using EORVError::EORVError;
};

// A check mark is about to change (State: the new state, which the handler may change) or has
// changed; Col and Row are the data column and row.
using TCheckStateChangeEvent = std::function<void(vcl::TObject* Sender, bool& State, int Col, int Row)>;
// Lets the application change the colours, the font style and the text of one data cell before it
// is drawn; ACol and ARow are the data column and row.
using TRenderCellEvent =
    std::function<void(vcl::TObject* Sender, int ACol, int ARow, vcl::TColor& PenColor, vcl::TColor& BrushColor,
                       vcl::TColor& FontColor, vcl::TFontStyles& FontStyles, std::string& Text)>;
// Raised by Elem after reading a cell; the handler may replace the text the caller gets.
using TReadCellEvent = std::function<void(vcl::TObject* Sender, int ACol, int ARow, std::string& Text)>;
using TCursorKeyActionEvent = std::function<void(vcl::TObject* Sender, uint16_t Key)>;
// Per-row hook of filtering: the application's decision Found, combined with the view's own by
// CombineWithInternalSearch.
using TBeforeFilterEvent =
    std::function<void(vcl::TObject* Sender, int Row, bool& Found, TLogicOp& CombineWithInternalSearch)>;
// Lets the application replace a column's format for one run of the row editor.
using TRequestEditFormatEvent = std::function<void(vcl::TObject* Sender, int Col, int Row, std::string& Format)>;

// ---- 2. TReportListView -------------------------------------------------------------------------

class TPaintSuspension;

class TReportListView : public vcl::TCustomDrawGrid {
 public:
  // Bounds of the header heights; the arrow space of the sort column's header; the width of the
  // check box area in front of a check cell's text.
  static constexpr int MinHeaderHeight = 8;
  static constexpr int MaxHeaderHeight = 127;
  static constexpr int SortArrowSpace = 13;
  static constexpr int CheckBoxSpace = 16;

  explicit TReportListView(vcl::TComponent* AOwner);
  ~TReportListView() override;
  TReportListView(const TReportListView&) = delete;
  TReportListView& operator=(const TReportListView&) = delete;

  // Copies the settings, the data and the column layout of another view (see the .cpp for what is
  // left out); anything else goes to the inherited Assign.
  void Assign(vcl::TPersistent* Source) override;
  // Moves and sizes as the grid does, then repaints.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // Stores the view's own enabled flag, sets the control's and refreshes.
  void SetEnabled(bool Value) override;
  // Draws the grid, then the empty-table message and the inter-row line; nothing while
  // SuppressPaint is true.
  void Paint() override;

  // ---- layout
  int CountHeadRows() const;
  int NrOfColumns() const { return FRLData->NrOfColumns(); }
  void SetNrOfColumns(int Value);
  int NrOfRows() const { return FRLData->NrOfRows(); }
  void SetNrOfRows(int Value);
  // Sets the order of the grid columns: ColList holds one data column number (1..NrOfColumns) per
  // grid column. False when the count differs (nothing changes) or when an entry is out of range
  // (that position keeps its data column; the others are applied). Does not repaint.
  bool SetColumnOrder(const std::vector<int>& ColList);
  // The data column shown at grid column ColNr - 1; 0 outside 1..NrOfColumns.
  int ColumnOrder(int ColNr) const;
  // The width of grid column FColOrder[Index - 1]; 0 outside 1..NrOfColumns. The setter ignores
  // such an Index and raises OnChangeSetup in every case.
  int ColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  // The first data row shown below the head rows, and the first data column shown (from 1).
  int TopRow() const;
  void SetTopRow(int Value);
  int LeftCol() const;
  void SetLeftCol(int Value);

  // ---- published properties
  bool AutoAdvance() const { return FAutoAdvance; }
  void SetAutoAdvance(bool Value) { FAutoAdvance = Value; }

  // Colours: each setter stores, repaints and raises OnChangeSetup (without comparing).
  vcl::TColor ColorHigh() const { return FHiLgtColor; }
  void SetColorHigh(vcl::TColor Value) { SetColorField(FHiLgtColor, Value); }
  vcl::TColor ColorHighText() const { return FHiLgtTextColor; }
  void SetColorHighText(vcl::TColor Value) { SetColorField(FHiLgtTextColor, Value); }
  vcl::TColor ColorText() const { return FColorNormal; }
  void SetColorText(vcl::TColor Value) { SetColorField(FColorNormal, Value); }
  vcl::TColor ColorBkgdNormal() const { return FRColorNormal; }
  void SetColorBkgdNormal(vcl::TColor Value) { SetColorField(FRColorNormal, Value); }
  vcl::TColor ColorBkgdShaded() const { return FRColorShaded; }
  void SetColorBkgdShaded(vcl::TColor Value) { SetColorField(FRColorShaded, Value); }
  vcl::TColor ColorColumnHd() const { return FColHdColor; }
  void SetColorColumnHd(vcl::TColor Value) { SetColorField(FColHdColor, Value); }
  vcl::TColor ColorColumnHdText() const { return FColHdTxtColor; }
  void SetColorColumnHdText(vcl::TColor Value) { SetColorField(FColHdTxtColor, Value); }
  vcl::TColor ColorCommonHd() const { return FComHdColor; }
  void SetColorCommonHd(vcl::TColor Value) { SetColorField(FComHdColor, Value); }
  vcl::TColor ColorCommonHdText() const { return FComHdTxtColor; }
  void SetColorCommonHdText(vcl::TColor Value) { SetColorField(FComHdTxtColor, Value); }
  vcl::TColor ColorDisabledBkgd() const { return FDisabledBkgdColor; }
  void SetColorDisabledBkgd(vcl::TColor Value) { SetColorField(FDisabledBkgdColor, Value); }
  vcl::TColor ColorDisabledText() const { return FDisabledTextColor; }
  void SetColorDisabledText(vcl::TColor Value) { SetColorField(FDisabledTextColor, Value); }
  vcl::TColor ColorSelectedRow() const { return FSelRowColor; }
  void SetColorSelectedRow(vcl::TColor Value) { SetColorField(FSelRowColor, Value); }
  vcl::TColor ColorSelectedRowText() const { return FSelRowTextColor; }
  void SetColorSelectedRowText(vcl::TColor Value) { SetColorField(FSelRowTextColor, Value); }
  vcl::TColor ColorSelectedCol() const { return FSelColColor; }
  void SetColorSelectedCol(vcl::TColor Value) { SetColorField(FSelColColor, Value); }
  vcl::TColor ColorSelectedColText() const { return FSelColTextColor; }
  void SetColorSelectedColText(vcl::TColor Value) { SetColorField(FSelColTextColor, Value); }
  vcl::TColor ColorSelectedBoth() const { return FSelBothColor; }
  void SetColorSelectedBoth(vcl::TColor Value) { SetColorField(FSelBothColor, Value); }
  vcl::TColor ColorSelectedBothText() const { return FSelBothTextColor; }
  void SetColorSelectedBothText(vcl::TColor Value) { SetColorField(FSelBothTextColor, Value); }
  // A second name of ColorColumnHd (the grid's own fixed colour is not used by the view).
  vcl::TColor FixedColor() const { return FColHdColor; }
  void SetFixedColor(vcl::TColor Value) { SetColorColumnHd(Value); }
  vcl::TColor ColorEmptyMsg() const { return FColorEmptyMsg; }
  void SetColorEmptyMsg(vcl::TColor Value);

  const std::string& CommonHeader() const { return FRLData->CommonHeader(); }
  void SetCommonHeader(const std::string& Value);
  vcl::TAlignment CommonHeaderAlignment() const { return FHeaderAlignment; }
  void SetCommonHeaderAlignment(vcl::TAlignment Value);
  bool CommonHeaderVisible() const { return FComHdVis; }
  void SetCommonHeaderVisible(bool Value);
  bool ColumnHeadersVisible() const { return FColHdVis; }
  void SetColumnHeadersVisible(bool Value);
  // Clamped to MinHeaderHeight..MaxHeaderHeight.
  int CommonHeaderHeight() const { return FComHdHgt; }
  void SetCommonHeaderHeight(int Value);
  int ColumnHeadersHeight() const { return FColHdHgt; }
  void SetColumnHeadersHeight(int Value);
  int DefaultColWidth() const { return TCustomGrid::DefaultColWidth(); }
  void SetDefaultColWidth(int Value);
  int DefaultRowHeight() const { return TCustomGrid::DefaultRowHeight(); }
  void SetDefaultRowHeight(int Value);
  // Shown centred when the table has no rows; "|" separates its lines.
  const std::string& EmptyMessage() const { return FEmptyMsg; }
  void SetEmptyMessage(const std::string& Value);
  bool FixedFirstColumn() const { return FFixedColOne; }
  void SetFixedFirstColumn(bool Value);
  // The highlighted data row and data column, 0 for none.
  int HighLightRow() const { return FHiLgtRow; }
  void SetHighLightRow(int Value);
  int HighLightColumn() const { return FHiLgtColumn; }
  void SetHighLightColumn(int Value);
  bool HighLightBold() const { return FHiLgtBold; }
  void SetHighLightBold(bool Value);
  vcl::TColor InterRowIndicatorColor() const { return FInterRowColor; }
  void SetInterRowIndicatorColor(vcl::TColor Value);
  int InterRowIndicatorWidth() const { return FInterRowWidth; }
  void SetInterRowIndicatorWidth(int Value);
  // Rows per shading block (the first block shaded); 0 or less for no shading.
  int RowColPattern() const { return FRowColPattern; }
  void SetRowColPattern(int Value);
  // 0: no row selection by the mouse, 1: one row, 2: several rows. Any value but 2 clears the
  // selected bit of every row; 0 also moves the grid's selection outside the table.
  int RowSelectMode() const { return FRowSelectMode; }
  void SetRowSelectMode(int Value);
  bool ShowEmptyCheckBoxes() const { return FShowEmptyCBx; }
  void SetShowEmptyCheckBoxes(bool Value);
  bool SortEnabled() const { return FSortEnabled; }
  void SetSortEnabled(bool Value) { FSortEnabled = Value; }
  bool UseCtrlForMultiSel() const { return FCtrlForMultiSel; }
  void SetUseCtrlForMultiSel(bool Value) { FCtrlForMultiSel = Value; }

  // ---- public properties
  std::string Comment() const { return FRLData->Comment(); }
  void SetComment(const std::string& Value) { FRLData->SetComment(Value); }
  std::string DataID() const { return FRLData->DataID(); }
  void SetDataID(const std::string& Value) { FRLData->SetDataID(Value); }
  int LastSortColumn() const { return FRLData->LastSortColumn(); }
  bool LastSortOrder() const { return FRLData->LastSortOrder(); }
  int SecondarySortColumn() const { return FRLData->SecondarySortColumn(); }
  // Accepts -1..NrOfColumns, then raises OnChangeSetup; other values are ignored.
  void SetSecondarySortColumn(int Value);
  bool CheckMarksReadOnly() const { return FROCheckMarks; }
  void SetCheckMarksReadOnly(bool Value);
  // The data row above which the inter-row line is drawn, 0 for none.
  int InterRowIndicatorPos() const { return FInterRowIndi; }
  void SetInterRowIndicatorPos(int Value);
  bool SuppressPaint() const { return FSuppressPaint; }
  // Does nothing when unchanged; repaints when painting is switched back on.
  void SetSuppressPaint(bool Value);

  // ---- data interface (data columns 1..NrOfColumns, column 0 the hidden value, rows 1..NrOfRows;
  // texts are UTF-8)
  // The container's cell, then OnReadCell may replace it.
  std::string Elem(int ACol, int ARow) const;
  void SetElem(int ACol, int ARow, const std::string& Value) { FRLData->SetElem(ACol, ARow, Value); }
  bool ElemChecked(int ACol, int ARow) const { return FRLData->GetElemChecked(ACol, ARow); }
  void SetElemChecked(int ACol, int ARow, bool Value) { FRLData->SetElemChecked(ACol, ARow, Value); }
  // As the container's, but the message of an invalid number begins "Class TReportListView".
  double AsNumber(int ACol, int ARow) const;
  std::string DefaultValue(int ACol, int ARow) const { return FRLData->GetCellDefaultValue(ACol, ARow); }
  std::string ColumnFormat(int ColNr) const { return FRLData->GetColumnFormat(ColNr); }
  void SetColumnFormat(int ColNr, const std::string& Value);
  TCheckMode ColumnCheckMode(int ColNr) const { return FRLData->GetColCheckMode(ColNr); }
  void SetColumnCheckMode(int ColNr, TCheckMode Value);
  std::string Header(int ColNr) const { return FRLData->GetColName(ColNr); }
  void SetHeader(int ColNr, const std::string& Value);
  bool IsCheckedColumn(int ColNr) const { return FRLData->GetCheckedCol(ColNr); }
  void SetIsCheckedColumn(int ColNr, bool Value);
  vcl::TAlignment ColumnAlignment(int ColNr) const;
  void SetColumnAlignment(int ColNr, vcl::TAlignment Value);
  bool ColumnIsPwd(int ColNr) const;
  void SetColumnIsPwd(int ColNr, bool Value);
  // Stored without any notification.
  bool ColumnEditable(int ColNr) const;
  void SetColumnEditable(int ColNr, bool Value);

  // Counts only the rows that are not disabled.
  int CountCheckedElemsInCol(int Column) const;
  int CountCheckedElemsInRow(int Row) const { return FRLData->CountCheckedElemsInRow(Row); }
  int FirstCheckedElemInCol(int ColNr) const { return FRLData->FirstCheckedElemInCol(ColNr); }
  int FirstCheckedElemInRow(int RowNr) const { return FRLData->FirstCheckedElemInRow(RowNr); }
  int ColumnIndex(const std::string& Head, bool PartialMatch) const { return FRLData->ColumnIndex(Head, PartialMatch); }
  void CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader, bool UseTabs) {
    FRLData->CopyToClipBoard(LeftCol, TopRow, RightCol, BottomRow, AddHeader, UseTabs);
  }
  void CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                       const std::string& Separator) {
    FRLData->CopyToClipBoard(LeftCol, TopRow, RightCol, BottomRow, AddHeader, Separator);
  }
  void CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader, const char* Separator) {
    FRLData->CopyToClipBoard(LeftCol, TopRow, RightCol, BottomRow, AddHeader, std::string(Separator));
  }

  // ---- row operations (each hides the in-place editor first)
  // Appends an empty row; the result is the new row count.
  int AddRow();
  // Inserts an empty row at r (1..NrOfRows), or appends one for r beyond the last row (r becomes
  // the new count); r <= 0 inserts nothing. Forgets the sort columns. The result is r.
  int InsertRow(int r);
  void RemoveRow(int r);
  // Removes every row whose columns 0..NrOfColumns all read empty.
  void RemoveEmptyRows();
  void Fill(const std::string& s);
  // Empties the cells, resets names, formats and check modes, alignments, password and editable
  // flags and the column order.
  void Clear();

  // ---- sorting and filtering (see the top of this header)
  // The container's Sort and UnSort, keeping the filter, then a repaint.
  void Sort(int Col, int ColSec, bool Ascending);
  void UnSort();
  // A click on a column header at client point (X, Y): when SortEnabled is true and the point lies
  // in a column header cell more than 4 pixels from both of its side edges, sorts by that column
  // (SortByGridColumn) and returns true; otherwise does nothing and returns false.
  bool SortByHeaderClick(int X, int Y);
  // Sorts by the data column shown at grid column ACol (0-based), in the direction of the toggled
  // SortToggle (so the first sort after creation is descending, the next ascending, whatever the
  // column), with SecondarySortColumn as second key; the hourglass cursor shows meanwhile. The
  // record selected before stays selected. Nothing happens for a column outside the grid.
  void SortByGridColumn(int ACol);
  // Shows only the rows whose cells in FilterColumns (data columns; empty: all columns 1..NrOfColumns,
  // column 0 being a hidden value; columns outside 0..NrOfColumns are skipped) match FilterExp in
  // the syntax of FilterMode (orv_replist_filter.h), then sorts them by SortColumn in the direction
  // Ascending (a SortColumn outside 0..NrOfColumns restores the stored order instead), with
  // SecondarySortColumn as second key. OnBeforeFilter is raised for every row with its number in
  // the current order (every row addressable, none hidden yet), Found set to the view's own match
  // and CombineWithInternalSearch to loNone; the row shows when ApplyLogicOp(Combine, own match,
  // Found) is true (loNone keeps the own match, loReplace takes Found). A bad expression raises
  // EORVRepListError before anything changes; so does a regular expression that reaches its match
  // limit, leaving the rows as they were. The grid's selection moves to the first row.
  void FilterAndSort(const std::string& FilterExp, const std::vector<int>& FilterColumns, bool IgnoreCase,
                     TFilterMode FilterMode, int SortColumn, bool Ascending);
  // Rows the grid shows: NrOfRows, or fewer while a filter hides some.
  int NrOfShownRows() const;
  bool RowsFiltered() const { return NrOfShownRows() < NrOfRows(); }

  // ---- exchange formats: the container's (orv_replist_data.h), then the view takes on the new
  // table's shape (a new column count resets the column layout) and repaints.
  int ImportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders);
  int ExportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders, bool IncludeCommonHeader,
                int FirstCol, int FirstRow, int LastCol, int LastRow) {
    return FRLData->ExportCSV(FName, Delimiter, IncludeColHeaders, IncludeCommonHeader, FirstCol, FirstRow, LastCol,
                              LastRow);
  }
  int LoadLinesFromFile(int Column, int FirstRow, const std::string& FName);
  bool ReadFromXMLString(const std::string& InString, const std::string& DataID);
  bool ReadFromXMLStream(vcl::TStream* InStream, const std::string& DataID);
  bool LoadFromXMLFile(const std::string& FName, const std::string& DataID);
  bool ReadFromOpenXMLFile(vcl::TextFile& F, const std::string& DataID);
  void WriteToXMLStream(vcl::TStream* OutStream, bool CreateHeader, const std::string& DataID) {
    FRLData->WriteToXMLStream(OutStream, CreateHeader, DataID);
  }
  void WriteToOpenXMLFile(vcl::TextFile& F, bool CreateHeader, const std::string& DataID) {
    FRLData->WriteToOpenXMLFile(F, CreateHeader, DataID);
  }
  void SaveAsXMLFile(const std::string& FName, const std::string& DataID) { FRLData->SaveAsXMLFile(FName, DataID); }
  void ExportHTMLTable(const std::string& FName, int LoC, int LoR, int HiC, int HiR,
                       const std::vector<int>& ColumnSelection, int Border, int CellSpacing, int CellPadding,
                       bool IncludeHeader, const std::string& HeadClass, const std::string& CellClass,
                       const std::string& TableClass) {
    FRLData->ExportHTMLTable(FName, LoC, LoR, HiC, HiR, ColumnSelection, Border, CellSpacing, CellPadding,
                             IncludeHeader, HeadClass, CellClass, TableClass);
  }

  // ---- notifications
  void Changed();
  void ChangedSetup();
  void ChangedSelection();

  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(vcl::TNotifyEvent Value) { FOnChange = std::move(Value); }
  const vcl::TNotifyEvent& OnChangeSetup() const { return FOnChangeSetup; }
  void SetOnChangeSetup(vcl::TNotifyEvent Value) { FOnChangeSetup = std::move(Value); }
  const vcl::TNotifyEvent& OnSelectedChange() const { return FOnSelectedChange; }
  void SetOnSelectedChange(vcl::TNotifyEvent Value) { FOnSelectedChange = std::move(Value); }
  const TCheckStateChangeEvent& OnCheckedChange() const { return FOnChkStChange; }
  void SetOnCheckedChange(TCheckStateChangeEvent Value) { FOnChkStChange = std::move(Value); }
  const TCheckStateChangeEvent& OnBeforeCheckedChange() const { return FOnBefChkStChange; }
  void SetOnBeforeCheckedChange(TCheckStateChangeEvent Value) { FOnBefChkStChange = std::move(Value); }
  const TBeforeFilterEvent& OnBeforeFilter() const { return FOnBeforeFilter; }
  void SetOnBeforeFilter(TBeforeFilterEvent Value) { FOnBeforeFilter = std::move(Value); }
  const TRequestEditFormatEvent& OnRequestEditFormat() const { return FOnRequestEdFmt; }
  void SetOnRequestEditFormat(TRequestEditFormatEvent Value) { FOnRequestEdFmt = std::move(Value); }
  const TRenderCellEvent& OnBeforeRenderCell() const { return FOnBefRenderCell; }
  void SetOnBeforeRenderCell(TRenderCellEvent Value) { FOnBefRenderCell = std::move(Value); }
  const TReadCellEvent& OnReadCell() const { return FOnReadCell; }
  void SetOnReadCell(TReadCellEvent Value) { FOnReadCell = std::move(Value); }
  const TCursorKeyActionEvent& OnCursorKeyAction() const { return FOnCursorKeyAction; }
  void SetOnCursorKeyAction(TCursorKeyActionEvent Value) { FOnCursorKeyAction = std::move(Value); }
  const TBeforeSortExchgEvent& OnBeforeSortExchange() const { return FOnBefSortExc; }
  void SetOnBeforeSortExchange(TBeforeSortExchgEvent Value) {
    FOnBefSortExc = std::move(Value);
    ConnectSortRelay();
  }
  const TBeforeHTMLExportEvent& OnBeforeHTMLExport() const { return FOnBefHTMLExport; }
  void SetOnBeforeHTMLExport(TBeforeHTMLExportEvent Value) { FOnBefHTMLExport = std::move(Value); }
  const TOnPercentDoneEvent& OnPercentDone() const { return FOnPercentDone; }
  void SetOnPercentDone(TOnPercentDoneEvent Value) { FOnPercentDone = std::move(Value); }

  // The data (public field). Owned by the view.
  TRLData* FRLData = nullptr;

 protected:
  void AssignTo(vcl::TPersistent* Dest) override;
  // Painting switches on once the window exists.
  void CreateWnd() override;
  // Draws one cell (see orv_replist_view_paint.cpp), then lets OnDrawCell draw over its text
  // rectangle.
  void DrawCell(int ACol, int ARow, const vcl::TRect& ARect, vcl::TGridDrawState AState) override;
  // Scrolling invalidates the whole grid.
  void TopLeftChanged() override;

  // What a data cell shows, decided before anything is drawn: the colours, the style, the text
  // after OnBeforeRenderCell and truncation (ANSI bytes, check character included), and the check
  // column's state. Painting draws it; tests read it.
  struct TCellLook {
    vcl::TColor PenColor = 0;
    vcl::TColor BrushColor = 0;
    vcl::TColor FontColor = 0;
    vcl::TFontStyles FontStyles;
    std::string Text;
    TCheckMode CheckMode = cmNone;
    bool RowDisabled = false;
    bool Fixed = false;
  };
  // The look of the data cell at grid cell (ACol, ARow); the canvas font gets the look's style
  // (truncation measures with it).
  TCellLook DataCellLook(int ACol, int ARow);

 private:
  friend class TPaintSuspension;
  void SetColorField(vcl::TColor& Field, vcl::TColor Value);
  // Store, repaint, OnChangeSetup: the common tail of the simple setters.
  void RepaintAndChangedSetup();
  void ConnectContainer();
  void StringsHasChanged();
  void RepListPercDone(int Percent);
  // Installs the container's sort-exchange relay to this view while a handler is assigned, and
  // removes it otherwise, so the string array sorts without key copies when nobody listens.
  void ConnectSortRelay();
  // Puts the shown rows first in the permutation, keeping the order within both groups.
  void ApplyFilterOrder();
  // Runs a reader of the container; when it took a table over, fits the grid to it and repaints.
  template <class F>
  auto LoadTable(F&& Reader);
  // Ends the filter: every row shows again.
  void DropFilter() { FHiddenStored.clear(); }
  void BeforeHTMLExport(std::string& Text, int Col, int Row);
  // Row count max(H + NrOfRows, H + 1), H fixed rows.
  void ApplyRowLayout();
  void SetHeaderHeights();
  void ApplyFixedCols();
  void ResetColumnArrays(int Count);
  std::string HeapMessage(const std::string& Problem) const;
  bool ValidCol(int ColNr) const { return ColNr >= 1 && ColNr <= NrOfColumns(); }
  // Data column shown at grid column ACol (1-based).
  int DataColumnAt(int ACol) const;
  // Right edge of the last visible column of the header rows.
  int HeadRight() const;
  int HeadRowsHeight() const;

  void DrawDataCell(int ACol, int ARow, const vcl::TRect& Cell, vcl::TRect& TextRect);
  void DrawCommonHeader(const vcl::TRect& Cell, int R0);
  void DrawColumnHeader(int ACol, const vcl::TRect& Cell, const vcl::TRect& TextRect, int R0);
  void DrawRaisedFrame(int L, int T, int R, int B);
  void PaintEmptyMessage();
  void PaintInterRowLine();

  bool FAutoAdvance = false;
  int FLastMousePosX = 0, FLastMousePosY = 0;
  vcl::TNotifyEvent FOnChange, FOnChangeSetup, FOnSelectedChange;
  std::vector<vcl::TAlignment> FColAlignment;
  vcl::TAlignment FHeaderAlignment = vcl::taCenter;
  std::string FEmptyMsg;
  std::vector<bool> FColumnEditable;
  std::vector<bool> FColumnIsPwd;
  std::vector<int> FColOrder;
  bool FComHdVis = false;
  vcl::TColor FComHdColor = vcl::clBtnFace, FComHdTxtColor = vcl::clBlack;
  int FComHdHgt = 20;
  bool FColHdVis = true;
  vcl::TColor FColHdColor = vcl::clBtnFace, FColHdTxtColor = vcl::clBlack;
  int FColHdHgt = 20;
  vcl::TColor FColorEmptyMsg = vcl::clBlack;
  vcl::TColor FDisabledTextColor = vcl::clSilver, FDisabledBkgdColor = 0xF0F0F0;
  bool FEnabled = true;
  int FSelectAnchor = 1;
  int FRowSelectMode = 1;
  bool FCtrlForMultiSel = true;
  bool FSortEnabled = true;
  TCheckStateChangeEvent FOnChkStChange, FOnBefChkStChange;
  TBeforeFilterEvent FOnBeforeFilter;
  TRequestEditFormatEvent FOnRequestEdFmt;
  vcl::TColor FSelRowColor = 0x94BAED, FSelRowTextColor = vcl::clNavy;
  vcl::TColor FSelColColor = vcl::clBlack, FSelColTextColor = vcl::clBlack;
  vcl::TColor FSelBothColor = vcl::clBlack, FSelBothTextColor = vcl::clBlack;
  bool FShowEmptyCBx = true;
  bool FROCheckMarks = false;
  vcl::TColor FHiLgtColor = 0xCC9966, FHiLgtTextColor = vcl::clWhite;
  bool FHiLgtBold = false;
  int FHiLgtRow = 0, FHiLgtColumn = 0;
  TOnPercentDoneEvent FOnPercentDone;
  TRenderCellEvent FOnBefRenderCell;
  TCursorKeyActionEvent FOnCursorKeyAction;
  TReadCellEvent FOnReadCell;
  TBeforeSortExchgEvent FOnBefSortExc;
  TBeforeHTMLExportEvent FOnBefHTMLExport;
  bool FSuppressPaint = true;
  vcl::TColor FColorNormal = 0x002000;
  vcl::TColor FRColorNormal = vcl::clWhite, FRColorShaded = 0xF0EFE8;
  int FRowColPattern = 1;
  int FInterRowIndi = 0;
  vcl::TColor FInterRowColor = vcl::clRed;
  int FInterRowWidth = 3;
  bool FFixedColOne = false;
  // Right edge of the head rows' visible columns, computed once per Paint for the header cells.
  int FHeadRight = 0;
  // The filter: a hidden flag per stored row (empty: no filter), the row count it was made for
  // (a different count means the rows changed underneath, which ends it) and the shown count.
  std::vector<uint8_t> FHiddenStored;
  int FFilterRows = 0;
  int FShownRows = 0;
};

}  // namespace orv
