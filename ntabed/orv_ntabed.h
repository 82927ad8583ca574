// The numeric table editor TNTabEd: a grid that shows a TDataTable of Double values with row and
// column names, attribute bytes, cell marks, nominal identifiers and a precision per column.
//
// Index
//   1. exception, events and the cell kinds
//   2. the value text (NTabEdValueText)
//   3. clipboard texts (NTabEdClipField, ScanClipNumbers)
//   4. TNTabEd: construction, table numbering, published properties, array properties,
//      notifications, painting and input hooks
//
// Layout. FColOffset is 1 while the row-attribute column shows (AttribRowVisible), FRowOffset 1
// while the column-attribute row shows (AttribColVisible). The grid has NrOfColumns + FColOffset + 1
// columns and NrOfRows + FRowOffset + 1 rows; table column c is grid column c + FColOffset, table
// row r grid row r + FRowOffset:
//
//               grid col 0      grid col 1 (FColOffset 1)   grid cols > FColOffset
//   row 0       corner "c:r"    "Attrib"                    column names
//   row 1 (*)   "Attribute"     (blank)                     column attributes
//   rows > off  row names       row attributes              table cells
//   (*) only while FRowOffset is 1
//
// CellAt tells which of these a grid cell is; painting and the tests use it.
//
// Value text (NTabEdValueText, precision p, minimum width w = NumWidth):
//   0 <= p <= 8, |x| <= L(p), |x| >= 10^-p or x = 0   fixed point, p decimals, padded to w;
//                                                    L(p): 999999999, 9999999.9, 999999.99 ...
//                                                    0.99999999 for p = 0 .. 8
//   otherwise                                        " d.ddE+xx" right-aligned in w + 6 characters,
//                                                    max(1, w - 1) fraction digits; "*" in every
//                                                    place when the exponent needs three digits
//   x not finite                                     "####"
//
// Repainting. The editor repaints by invalidating; Paint does nothing while SuppressPaint or the
// internal suppression (the editor's own bulk operations) is on, and no change event fires then.
//
// In-place editing (a first click selects a cell, a second click on it opens the editor; typing
// on a cell opens it too; never while DataReadOnly). The editor starts with the value text, or in
// a nominal column with the identifier of the rounded value (its number when it has none) and a
// pick list of the identifiers. A committed text becomes, in a nominal column, the number of the
// identifier it names (letters in any case) or the integer it spells; elsewhere the number it
// spells, with "," read as "." and blanks around it trimmed. Either way the state becomes 0 (marks
// and the empty flag go); a text that is no number keeps the value and sets the state to "no
// number" alone. Enter commits, and with AutoAdvance moves down (oriVertical) or right
// (oriHorizontal); Esc cancels the editor and switches editing off until the next click.
//
// Notifications of the table: OnDataChanged -> OnChange and a repaint; OnSetupChanged ->
// OnChangeSetup and a repaint; OnResized -> the grid follows the new size (columns added take the
// width and the precision of the former last column); OnPercentDone -> OnPercentDone.
//
// Choices where the description leaves one (each pinned by a test):
// - Values that are not finite show "####"; a cell whose state says "no number" shows "-nan-".
// - Writing NrOfColumns or NrOfRows ends the internal suppression before OnChangeSetup, so the
//   event reaches the application, and repaints afterwards as Redimension does.
// - A size the table refuses (negative, too many cells, no memory) raises EORVNTabedError naming
//   the size; table, grid and precisions stay as they were.
// - Names cross as UTF-8 and are stored as ANSI short strings (50 bytes), like every short string
//   of the library; the comment is stored as given, less its control characters.
// - Clipboard: a line break directly after a number starts a new line as any other does (lines that
//   end in LF alone would otherwise run together), and the matrix size counts the last line and
//   no line after the last number, so it is the block Extract from Clipboard writes.
// - Enter advances after the grid handled it, whether it opened, closed or committed the editor;
//   a typed character that the grid turned into the editor's first character does not advance.
// - The header and comment editors, the popup menus and the marking and sorting commands are not
//   part of this unit yet; BlockInternalPopup, CommentEditingAllowed, PopupDMask and PopupHMask
//   are stored (and the first two published) for them already.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/orv_core.h"
#include "foundation/orv_numerics.h"
#include "vcl/grids.h"
#include "vcl/menus.h"

namespace orv {

// ---- 1. Exception, events and cell kinds --------------------------------------------------------

// Raised by TNTabEd for its own failures.
class EORVNTabedError : public EORVError {
 public:
  using EORVError::EORVError;
};

using TBeforePopupEvent = std::function<void(vcl::TObject* Sender, vcl::TPopupMenu* PMenu)>;
// Lets the application change a table cell's text, colours and font style before it is drawn;
// colix and rowix are the table column and row.
using TBeforeRenderCellEvent =
    std::function<void(vcl::TObject* Sender, int colix, int rowix, std::string& Text, vcl::TColor& ColorText,
                       vcl::TColor& ColorBakg, vcl::TFontStyles& FontStyles)>;

// What a grid cell shows (see the layout above).
enum TNTabEdCellKind {
  ckOutside,     // not a cell of the grid
  ckCorner,      // grid (0, 0)
  ckRowName,     // grid column 0 beside a table row
  ckRowAttrib,   // the row-attribute column beside a table row
  ckColName,     // grid row 0 above a table column
  ckColAttrib,   // the column-attribute row above a table column
  ckAttribWord,  // "Attrib" at grid (1, 0)
  ckAttributeWord,  // "Attribute" at grid (0, 1)
  ckBlank,       // grid (1, 1) while both attribute lines show
  ckData         // a table cell
};

// ---- 2. The value text --------------------------------------------------------------------------

// The text of value x in a column of precision p (-1 to 10) with minimum width w (see above).
std::string NTabEdValueText(double x, int p, int w);

// ---- 3. Clipboard texts --------------------------------------------------------------------------

// One field of the clipboard text of a copied cell (without its separator): "####" for a cell that
// is no number (state bit 0x01 or 0x02, or a value that is not finite); with FullPrec the value in
// scientific form right-aligned in 22 characters with four exponent digits (" 1.2345678901234E+0005");
// otherwise fixed point with p decimals (p 0 to 10), or for p = -1 the shortest scientific form
// that reads back as the same value, with four exponent digits.
std::string NTabEdClipField(double x, uint8_t State, int p, bool FullPrec);

// Reads the numbers of any text, as "Extract from Clipboard" does: OnValue(Col, Row, Value) for each
// number, Col its place in its line and Row its line, both from 0. TAB and CR count as blanks; a
// number starts at "+", "-", "." or a digit and is read by the scanner below; the character that
// ends a number is skipped with everything up to the next start, and every LF met on the way (also
// one that ends a number) begins a new line. Line breaks before the first number are not counted.
//
//   state               blank  sign  digit  sep ("." ",")  "E"      other
//   1 start             1      2     3      4              invalid  invalid
//   2 after a sign      inv.   inv.  3      4              inv.     inv.
//   3 integer digits    end    end   3      4              6        end
//   4 after separator   end    end   5      inv.           6        end
//   5 fraction digits   end    end   5      inv.           6        end
//   6 after "E"         inv.   7     8      inv.           inv.     end
//   7 exponent sign     inv.   inv.  8      inv.           inv.     end
//   8 exponent digits   end    end   8      end            end      end
//
// An invalid number reads as 0; a number beyond the Double range as plus or minus the largest
// Double, one too small as 0; a number whose exponent is incomplete ("5E", "5E+" and then another
// character) as its mantissa. Time and memory are linear in the text: digits of an exponent beyond
// 4200 are not kept.
using TClipValueProc = std::function<void(int Col, int Row, double Value)>;
void ScanClipNumbers(std::string_view Text, const TClipValueProc& OnValue);

// ---- 4. TNTabEd ---------------------------------------------------------------------------------

class TNTabEd : public vcl::TCustomGrid {
 public:
  static constexpr int MinPrecision = -1;
  static constexpr int MaxPrecision = 10;
  static constexpr int MaxNumWidth = 20;
  static constexpr int RowNameColWidth = 80;  // grid column 0

  explicit TNTabEd(vcl::TComponent* AOwner);
  ~TNTabEd() override;
  TNTabEd(const TNTabEd&) = delete;
  TNTabEd& operator=(const TNTabEd&) = delete;

  // The table shown; created and owned by the editor.
  TDataTable* Data = nullptr;

  // ---- table numbering
  int ColOffset() const { return FColOffset; }
  int RowOffset() const { return FRowOffset; }
  // What grid cell (ACol, ARow) shows; c and r get its table column and row (0 where it has none).
  TNTabEdCellKind CellAt(int ACol, int ARow, int& c, int& r) const;

  // ---- published properties
  bool AutoAdvance() const { return FAutoAdvance; }
  void SetAutoAdvance(bool Value) { FAutoAdvance = Value; }
  TOrientation AutoAdvanceDir() const { return FAutoAdvDir; }
  void SetAutoAdvanceDir(TOrientation Value) { FAutoAdvDir = Value; }
  bool AttribRowVisible() const { return FColOffset == 1; }
  void SetAttribRowVisible(bool Value);
  bool AttribColVisible() const { return FRowOffset == 1; }
  void SetAttribColVisible(bool Value);
  bool BlockInternalPopup() const { return FBlockIntPopup; }
  void SetBlockInternalPopup(bool Value) { FBlockIntPopup = Value; }
  bool CommentEditingAllowed() const { return FCommEdAllowed; }
  void SetCommentEditingAllowed(bool Value) { FCommEdAllowed = Value; }
  std::string Comment() const { return Data->Comment(); }
  void SetComment(const std::string& Value);
  vcl::TColor ColorBackground() const { return FColorBkgnd; }
  void SetColorBackground(vcl::TColor Value);
  vcl::TColor ColorFixed() const { return FColorFixed; }
  void SetColorFixed(vcl::TColor Value);
  vcl::TColor ColorNormal() const { return FColorNormal; }
  void SetColorNormal(vcl::TColor Value) { SetLookColor(FColorNormal, Value); }
  vcl::TColor ColorSelected() const { return FColorSelected; }
  void SetColorSelected(vcl::TColor Value) { SetLookColor(FColorSelected, Value); }
  vcl::TColor ColorMarkedA() const { return FColorMarked1; }
  void SetColorMarkedA(vcl::TColor Value) { SetLookColor(FColorMarked1, Value); }
  vcl::TColor ColorMarkedB() const { return FColorMarked2; }
  void SetColorMarkedB(vcl::TColor Value) { SetLookColor(FColorMarked2, Value); }
  vcl::TColor ColorMarkedBoth() const { return FColorMarkedBoth; }
  void SetColorMarkedBoth(vcl::TColor Value) { SetLookColor(FColorMarkedBoth, Value); }
  vcl::TColor ColorRangeSelFG() const { return FColorRngSelFG; }
  void SetColorRangeSelFG(vcl::TColor Value) { SetLookColor(FColorRngSelFG, Value); }
  vcl::TColor ColorRangeSelBG() const { return FColorRngSelBG; }
  void SetColorRangeSelBG(vcl::TColor Value) { SetLookColor(FColorRngSelBG, Value); }
  // Sets the grid's default width, then puts grid column 0 back to 80 and the row-attribute
  // column to its own width; fires OnLayoutChanged.
  void SetDefaultColWidth(int Value);
  bool BoldMarks() const { return FBoldMarks; }
  void SetBoldMarks(bool Value) { SetLayoutFlag(FBoldMarks, Value); }
  bool BoldSelHeads() const { return FBoldSelHeads; }
  void SetBoldSelHeads(bool Value) { SetLayoutFlag(FBoldSelHeads, Value); }
  bool ClipboardUseFullPrec() const { return FClipUseFullPrec; }
  void SetClipboardUseFullPrec(bool Value) { FClipUseFullPrec = Value; }
  // The first table column (row) shown; writing keeps it within the table.
  int LeftCol() const { return vcl::TCustomGrid::LeftCol() - FColOffset; }
  void SetLeftCol(int Value);
  int TopRow() const { return vcl::TCustomGrid::TopRow() - FRowOffset; }
  void SetTopRow(int Value);
  int NomEditDropDownCount() const { return FDropdownCount; }
  void SetNomEditDropDownCount(int Value);
  int NrOfColumns() const { return Data->NrOfColumns(); }
  void SetNrOfColumns(int Value);
  int NrOfRows() const { return Data->NrOfRows(); }
  void SetNrOfRows(int Value);
  // 1 to 20 are stored and repainted, others ignored; OnLayoutChanged fires in either case.
  int NumWidth() const { return FNumWidth; }
  void SetNumWidth(int Value);
  bool DataReadOnly() const { return FReadOnly; }
  void SetDataReadOnly(bool Value);
  bool OptimizeRowHeight() const { return FOptRowHeight; }
  void SetOptimizeRowHeight(bool Value);

  // ---- public properties
  bool SuppressPaint() const { return FSuppressPaint; }
  // Clearing it repaints.
  void SetSuppressPaint(bool Value);
  int PopupDMask() const { return FPopupDMask; }
  void SetPopupDMask(int Value) { FPopupDMask = Value; }
  int PopupHMask() const { return FPopupHMask; }
  void SetPopupHMask(int Value) { FPopupHMask = Value; }

  // ---- array properties, table numbering (reads outside give 0, "" or false; writes there are
  // ignored)
  double GetElem(int ACol, int ARow) const { return Data->GetElem(ACol, ARow); }
  void SetElem(int ACol, int ARow, double Value) { Data->SetElem(ACol, ARow, Value); }
  uint8_t GetCellState(int ACol, int ARow) const { return Data->GetCellState(ACol, ARow); }
  // Stores the state in the table (whose notification repaints) and fires OnCellStateChanged.
  void SetCellState(int ACol, int ARow, uint8_t Value);
  bool GetElemMarkedA(int ACol, int ARow) const { return GetCellState(ACol, ARow) & dtsMarkA; }
  void SetElemMarkedA(int ACol, int ARow, bool Value) { SetStateBit(ACol, ARow, dtsMarkA, Value); }
  bool GetElemMarkedB(int ACol, int ARow) const { return GetCellState(ACol, ARow) & dtsMarkB; }
  void SetElemMarkedB(int ACol, int ARow, bool Value) { SetStateBit(ACol, ARow, dtsMarkB, Value); }
  bool GetIsNumber(int ACol, int ARow) const { return Data->GetIsNumber(ACol, ARow); }
  bool GetIsEmpty(int ACol, int ARow) const { return GetCellState(ACol, ARow) & dtsEmpty; }
  // Sets or clears the empty bit and fires OnCellStateChanged, without repainting.
  void SetIsEmpty(int ACol, int ARow, bool Value);
  uint8_t GetRowAttrib(int RowNr) const { return Data->GetRowAttrib(RowNr); }
  void SetRowAttrib(int RowNr, uint8_t Value);
  uint8_t GetColAttrib(int ColNr) const { return Data->GetColAttrib(ColNr); }
  void SetColAttrib(int ColNr, uint8_t Value);
  std::string GetRowName(int RowNr) const;
  void SetRowName(int RowNr, const std::string& Value);
  std::string GetColName(int ColNr) const;
  void SetColName(int ColNr, const std::string& Value);
  // Index > 0: table column; 0: the row names; < 0: the row-attribute column (0 while hidden;
  // writes then ignored, else also kept as its width). Every write fires OnLayoutChanged.
  int GetColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  int ColWidths(int Index) const { return GetColWidths(Index); }
  // Precision of a table column: 0 outside; writes clamped to -1 .. 10.
  int GetDecPlaces(int ColNr) const;
  void SetDecPlaces(int ColNr, int Value);
  int Precision(int ColNr) const { return GetDecPlaces(ColNr); }
  void SetPrecision(int ColNr, int Value) { SetDecPlaces(ColNr, Value); }
  // Grid numbering, as the grid has them.
  int GetRowHeights(int Index) const { return vcl::TCustomGrid::RowHeights(Index); }
  void SetRowHeights(int Index, int Value) { vcl::TCustomGrid::SetRowHeights(Index, Value); }

  // ---- methods
  // Measures a column (-1 the attributes, 0 the row names) in the canvas font, sets its width to
  // the widest text + Addon + 8 (at least 4) and returns it.
  int AutoColWidth(int ColNr, bool IncludeHeader, int Addon);
  // Sets table row RowNr (0 the header row, < 0 the attribute row) to the font's height + Addon + 2
  // (at least 8) and returns it.
  int AutoRowHeight(int RowNr, int Addon);
  // Resizes the table and the grid at once; fires OnChangeSetup.
  void Redimension(int NrCols, int NrRows);
  // Every value becomes Value; states stay; no repaint and no notification.
  void Fill(double Value) { Data->Matrix().Fill(Value); }
  // The text table cell (c, r) shows: "" for an empty cell, "-nan-" for no number, the nominal
  // identifier or the value text.
  std::string CellText(int c, int r) const;

  // ---- clipboard (the Sender of the commands is not used)
  // Copies the selected block, values and states, into the internal buffer and its text onto the
  // clipboard. The table does not change.
  void PopupMenuClickCopy(vcl::TObject* Sender);
  // Pastes the internal buffer at the selection's top-left cell, keeping what falls outside the
  // table out; selects the pasted block. Nothing happens before the first copy.
  void PopupMenuClickPaste(vcl::TObject* Sender);
  // Writes the numbers of the clipboard text row by row from the selection's top-left cell (see
  // ScanClipNumbers), leaving cell states alone; selects the block written.
  void PopupMenuClickExtClip(vcl::TObject* Sender);
  // The size of the number matrix the clipboard text holds: the longest line's count of numbers
  // and the number of lines up to the last that holds one. False (and 1, 1) when it holds none.
  bool GetClipMatrixSize(int& NCols, int& NRows) const;
  // Something has been copied into the internal buffer.
  bool DataCopyAvailable() const { return FDataCopyAvail; }

  void ChangedData() { Fire(FOnChange); }
  void ChangedHeading() { Fire(FOnHeadingChanged); }
  void ChangedAttrib() { Fire(FOnChangeAttrib); }
  void ChangedLayout() { Fire(FOnChangeLayout); }
  void ChangedCellStates() { Fire(FOnChangeCellSt); }
  void ChangedSelection() { Fire(FOnSelChanged); }
  void ChangedSetup() { Fire(FOnChangeSetup); }

  // Grid numbering, as the grid has them.
  using vcl::TCustomGrid::EditorMode;
  using vcl::TCustomGrid::Selection;
  using vcl::TCustomGrid::SetEditorMode;
  using vcl::TCustomGrid::SetSelection;

  void Paint() override;

  // ---- events
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(vcl::TNotifyEvent h) { FOnChange = std::move(h); }
  const TBeforePopupEvent& OnBeforePopup() const { return FOnBeforePopup; }
  void SetOnBeforePopup(TBeforePopupEvent h) { FOnBeforePopup = std::move(h); }
  const vcl::TNotifyEvent& OnHeadingChanged() const { return FOnHeadingChanged; }
  void SetOnHeadingChanged(vcl::TNotifyEvent h) { FOnHeadingChanged = std::move(h); }
  const vcl::TNotifyEvent& OnAttributeChanged() const { return FOnChangeAttrib; }
  void SetOnAttributeChanged(vcl::TNotifyEvent h) { FOnChangeAttrib = std::move(h); }
  const vcl::TNotifyEvent& OnLayoutChanged() const { return FOnChangeLayout; }
  void SetOnLayoutChanged(vcl::TNotifyEvent h) { FOnChangeLayout = std::move(h); }
  const vcl::TNotifyEvent& OnCellStateChanged() const { return FOnChangeCellSt; }
  void SetOnCellStateChanged(vcl::TNotifyEvent h) { FOnChangeCellSt = std::move(h); }
  const TBeforeRenderCellEvent& OnBeforeRenderCell() const { return FOnBeforeRenderCell; }
  void SetOnBeforeRenderCell(TBeforeRenderCellEvent h) { FOnBeforeRenderCell = std::move(h); }
  const vcl::TNotifyEvent& OnChangeSetup() const { return FOnChangeSetup; }
  void SetOnChangeSetup(vcl::TNotifyEvent h) { FOnChangeSetup = std::move(h); }
  const vcl::TNotifyEvent& OnTopLeftChanged() const { return FOnTopLeftChanged; }
  void SetOnTopLeftChanged(vcl::TNotifyEvent h) { FOnTopLeftChanged = std::move(h); }
  const vcl::TNotifyEvent& OnSelectionChanged() const { return FOnSelChanged; }
  void SetOnSelectionChanged(vcl::TNotifyEvent h) { FOnSelChanged = std::move(h); }
  const vcl::TNotifyEvent& OnPaste() const { return FOnPaste; }
  void SetOnPaste(vcl::TNotifyEvent h) { FOnPaste = std::move(h); }
  const TOnPercentDoneEvent& OnPercentDone() const { return FOnPercentDone; }
  void SetOnPercentDone(TOnPercentDoneEvent h) { FOnPercentDone = std::move(h); }
  const vcl::TGetEditEvent& OnGetEditText() const { return FOnGetEditText; }
  void SetOnGetEditText(vcl::TGetEditEvent h) { FOnGetEditText = std::move(h); }
  const vcl::TSetEditEvent& OnSetEditText() const { return FOnSetEditText; }
  void SetOnSetEditText(vcl::TSetEditEvent h) { FOnSetEditText = std::move(h); }

 protected:
  void DrawCell(int ACol, int ARow, const vcl::TRect& ARect, vcl::TGridDrawState AState) override;
  void TopLeftChanged() override;
  void KeyDown(vcl::WORD& Key, vcl::TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  bool DoMouseWheelDown(vcl::TShiftState Shift, vcl::TPoint MousePos) override;
  bool DoMouseWheelUp(vcl::TShiftState Shift, vcl::TPoint MousePos) override;
  void WMGetDlgCode(vcl::TWMGetDlgCode& Message) override;
  void CMFontChanged(vcl::TMessage& Message) override;
  // In-place editing of table cells: the cell's text (a nominal column's identifier or number),
  // and the commit of a text (see the unit comment).
  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string& Value) override;
  // A pick list of the column's identifiers in nominal columns, a plain edit box elsewhere.
  vcl::TEditStyle GetEditStyle(int ACol, int ARow) override;
  vcl::TInplaceEdit* CreateEditor() override;

 private:
  friend class TNTabEdSuspension;

  bool Suppressed() const { return FSuppressPaint || FInternSuppPaint; }
  void Fire(const vcl::TNotifyEvent& Event) {
    if (Event && !Suppressed()) Event(this);
  }
  void Redraw();
  // The setters of the six text colours: store, repaint, OnLayoutChanged.
  void SetLookColor(vcl::TColor& Field, vcl::TColor Value);
  // BoldMarks, BoldSelHeads: when changed, store and fire OnLayoutChanged.
  void SetLayoutFlag(bool& Field, bool Value);
  void SetStateBit(int ACol, int ARow, uint8_t Bit, bool Value);
  void HookTable();
  // The grid and the precisions follow a table of NewCols x NewRows that had OldCols columns;
  // LastWidth is the width the last grid column had before.
  void FollowTableSize(int OldCols, int NewCols, int NewRows, int LastWidth);
  // Resizes the table, the grid following; the table's refusal becomes EORVNTabedError.
  void ResizeTable(int NrCols, int NrRows);
  [[noreturn]] void RaiseError(const std::string& Problem) const;
  // The corner "c:r" after input moved the current cell.
  void RedrawCorner();
  // Fires OnSelectionChanged when the selection moved since it was last reported.
  void TrackSelection();
  // The selected block in table numbering, cut to the table; false when nothing of it is inside.
  bool SelectedBlock(int& c1, int& r1, int& c2, int& r2) const;
  // Selects table cells c1..c2 x r1..r2 cut to the table (nothing when no cell is left).
  void SelectBlock(int c1, int r1, int c2, int r2);
  // Switches the grid's editing option on or off.
  void AllowEditing(bool Value);
  void DrawFixedCell(TNTabEdCellKind Kind, int c, int r, vcl::TRect Rect);
  void DrawDataCell(int c, int r, const vcl::TRect& Rect, vcl::TGridDrawState AState);

  bool FAutoAdvance = true;
  TOrientation FAutoAdvDir = oriVertical;
  vcl::TNotifyEvent FOnChange;
  TBeforePopupEvent FOnBeforePopup;
  vcl::TNotifyEvent FOnHeadingChanged;
  vcl::TNotifyEvent FOnChangeAttrib;
  vcl::TNotifyEvent FOnChangeLayout;
  vcl::TNotifyEvent FOnChangeCellSt;
  TBeforeRenderCellEvent FOnBeforeRenderCell;
  vcl::TNotifyEvent FOnChangeSetup;
  vcl::TNotifyEvent FOnTopLeftChanged;
  vcl::TNotifyEvent FOnSelChanged;
  vcl::TNotifyEvent FOnPaste;
  TOnPercentDoneEvent FOnPercentDone;
  vcl::TGridRect FOldSel{-1, -1, -1, -1};
  int FClassColWidth = 32;
  bool FOptRowHeight = false;
  int FColOffset = 1;
  int FRowOffset = 0;
  std::vector<int8_t> FDecP;  // precision of table column c at c - 1
  bool FClipUseFullPrec = true;
  TDataTable* FDataCopy = nullptr;
  bool FDataCopyAvail = false;
  bool FExtMatAssigned = false;
  int FNumWidth = 1;
  vcl::TGetEditEvent FOnGetEditText;
  vcl::TSetEditEvent FOnSetEditText;
  bool FSortIncludeHd = false;
  bool FSuppressPaint = false;
  bool FInternSuppPaint = true;
  bool FBlockIntPopup = false;
  bool FCommEdAllowed = true;
  bool FReadOnly = false;
  int FPopupDMask = 0xFFF;
  int FPopupHMask = 0x1F;
  vcl::TColor FColorBkgnd = vcl::clWindow;
  vcl::TColor FColorFixed = vcl::clBtnFace;
  vcl::TColor FColorNormal = 0x002000;
  vcl::TColor FColorMarked1 = 0x0000FF;
  vcl::TColor FColorMarked2 = 0xFF0000;
  vcl::TColor FColorMarkedBoth = 0xCC00BB;
  vcl::TColor FColorSelected = 0x404040;
  vcl::TColor FColorRngSelFG = 0x80552C;
  vcl::TColor FColorRngSelBG = 0xF8E8E0;
  bool FBoldSelHeads = true;
  bool FBoldMarks = true;
  bool FNameEdActive = false;
  bool FCommentMMActive = false;
  int FDropdownCount = 8;
  vcl::TGridCoord FPrevClick{-1, -1};  // the cell of the previous press
};

}  // namespace orv
