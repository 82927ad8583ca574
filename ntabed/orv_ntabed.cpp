// The numeric table editor's binding to its table: construction, table numbering, properties, size
// changes, notifications, input tracking and the form-file registration.
#include <algorithm>
#include <new>

#include "ntabed/orv_ntabed.h"
#include "ntabed/orv_ntabed_impl.h"
#include "vcl/registry.h"

namespace orv {

using namespace vcl;

// ---- Construction -------------------------------------------------------------------------------

TNTabEd::TNTabEd(TComponent* AOwner) : TCustomGrid(AOwner) {
  // Two fixed columns are set up: grid column 0 holds the row names and column 1 the attributes.
  // The index -1 in the next call goes to this class's SetColWidths, which sizes grid column 1
  // only while FColOffset is 1 and then stores its width in FClassColWidth.
  SetFixedCols(2);
  SetColWidths(-1, FClassColWidth);
  TCustomGrid::SetColWidths(0, RowNameColWidth);
  FDataCopy = new TDataTable();
  Data = new TDataTable();
  try {
    // The table takes its size from the grid, not counting the two fixed columns and the one fixed
    // row. For example, a 5 x 5 grid gives a table of 3 columns and 4 rows, with every value set
    // to 0.
    Data->Resize(ColCount() - 2, RowCount() - 1);
    Data->Matrix().Fill(0);
    // Each column starts with 3 decimal places. FDecP holds one entry per table column, and column
    // c reads entry c - 1.
    FDecP.assign(static_cast<size_t>(Data->NrOfColumns()), 3);
  } catch (const std::bad_alloc&) {
    // On out-of-memory, both tables are freed and their pointers cleared before the error is
    // raised. Neither pointer is left holding a freed table.
    delete Data;
    Data = nullptr;
    delete FDataCopy;
    FDataCopy = nullptr;
    RaiseError("failed to initialize table editor (out of memory)");
  }
  // The handlers are hooked only once the table exists and has its size. Resizing it above
  // therefore does not run FollowTableSize.
  HookTable();
  SetColor(FColorBkgnd);
  SetFixedColor(FColorFixed);
  // Painting and notifying are allowed only from here on, after the table is hooked and the
  // colours are set.
  FInternSuppPaint = false;
}

TNTabEd::~TNTabEd() {
  // Nothing paints or notifies from here on: the grid's own teardown must not reach the table.
  FInternSuppPaint = true;
  if (Data != nullptr) {
    // A table assigned from outside is not owned. Only its handlers are cleared, because each of
    // them captures this and would call into a destroyed editor.
    if (FExtMatAssigned) {
      Data->SetOnDataChanged(nullptr);
      Data->SetOnSetupChanged(nullptr);
      Data->SetOnResized(nullptr);
      Data->SetOnPercentDone(nullptr);
      Data->SetOnSortExchange(nullptr);
    } else {
      delete Data;
    }
    Data = nullptr;
  }
  // The copy table is always owned, so it is deleted in both cases.
  delete FDataCopy;
}

void TNTabEd::HookTable() {
  // A data change is reported before the repaint, so listeners see the change before the screen
  // does.
  Data->SetOnDataChanged([this](TObject*) {
    ChangedData();
    Redraw();
  });
  Data->SetOnSetupChanged([this](TObject*) {
    ChangedSetup();
    Redraw();
  });
  Data->SetOnResized([this](TObject*, int OldCols, int NewCols, int NewRows) {
    // Added columns take the width of the grid's current last column. That width is read here,
    // before FollowTableSize changes the column count.
    FollowTableSize(OldCols, NewCols, NewRows, TCustomGrid::ColWidths(ColCount() - 1));
    Redraw();
  });
  Data->SetOnPercentDone([this](TObject*, int Percent) {
    // The progress value is passed on with the editor, not the table, as sender.
    if (FOnPercentDone) FOnPercentDone(this, Percent);
  });
}

void TNTabEd::RaiseError(const std::string& Problem) const {
  // The component's name is put first, as in: Component "Grid1": not enough memory on heap.
  throw EORVNTabedError("Component \"" + Name() + "\": " + Problem);
}

void TNTabEd::Redraw() {
  // Repaints only when painting is not suppressed. Invalidate, called directly elsewhere, ignores
  // this.
  if (!Suppressed()) Invalidate();
}

// ---- Table numbering ----------------------------------------------------------------------------

TNTabEdCellKind TNTabEd::CellAt(int ACol, int ARow, int& c, int& r) const {
  c = 0;
  r = 0;
  // c and r stay 0 for any cell outside the table's data, so callers can test them as well as the
  // kind.
  if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount()) return ckOutside;
  // A grid column is a data column only past the row-name column and, if shown, the attribute
  // column; rows work the same way. With FColOffset 1 and FRowOffset 0, grid cell (3,2) gives
  // ckData with c = 2, r = 2, and (1,2) gives ckRowAttrib with r = 2.
  const bool dataCol = ACol > FColOffset, dataRow = ARow > FRowOffset;
  if (dataCol) c = ACol - FColOffset;
  if (dataRow) r = ARow - FRowOffset;
  if (dataCol && dataRow) return ckData;
  if (dataRow) return ACol == 0 ? ckRowName : ckRowAttrib;
  if (dataCol) return ARow == 0 ? ckColName : ckColAttrib;
  // The rest are the header cells. With both offsets at 1, cell (1,1) is neither a name nor a word
  // cell and falls through to ckBlank.
  if (ACol == 0 && ARow == 0) return ckCorner;
  if (ACol == 1 && ARow == 0) return ckAttribWord;
  if (ACol == 0 && ARow == 1) return ckAttributeWord;
  return ckBlank;
}

// ---- Sizes --------------------------------------------------------------------------------------

void TNTabEd::FollowTableSize(int OldCols, int NewCols, int NewRows, int LastWidth) {
  std::vector<int8_t> precisions = FDecP;
  // The fill value is the precision of the old last column, with OldCols clamped into the array.
  // For example, FDecP {2,4,5} with OldCols 3 gives q = 5. An empty array gives 3.
  const int8_t q = precisions.empty() ? int8_t{3} : precisions[size_t(std::clamp(OldCols, 1, int(precisions.size()))) - 1];
  try {
    // A negative NewCols leaves the copy empty. The copy is made so that FDecP stays as it was if
    // the resize throws.
    precisions.resize(static_cast<size_t>(std::max(NewCols, 0)), q);
  } catch (const std::bad_alloc&) {
    RaiseError("not enough memory on heap");
  }
  // Columns added keep the precision of the former last column, also those a shorter array
  // would leave out.
  for (int i = std::min(NewCols, OldCols); i < NewCols; ++i) precisions[size_t(i)] = q;
  // The grid has the data columns, the attribute column when FColOffset is 1, and the row-name
  // column.
  SetColCount(NewCols + FColOffset + 1);
  // Widths are set from the grid column of the old last column through the new last one, limited
  // to data columns that exist. With FColOffset 1, OldCols 3 and NewCols 5, grid columns 4 to 6
  // get LastWidth.
  for (int g = OldCols + FColOffset; g <= NewCols + FColOffset; ++g)
    if (g >= FColOffset + 1 && g < ColCount()) TCustomGrid::SetColWidths(g, LastWidth);
  SetRowCount(NewRows + FRowOffset + 1);
  // The new precisions are stored only after the grid has its new size.
  FDecP.swap(precisions);
}

void TNTabEd::ResizeTable(int NrCols, int NrRows) {
  try {
    Data->Resize(NrCols, NrRows);
  } catch (const EORVDStructError& e) {
    // The table's structure error becomes the editor's error, with the size that was asked for and
    // the table's own message.
    RaiseError("the table cannot take " + std::to_string(NrCols) + " columns and " + std::to_string(NrRows) +
               " rows (" + e.Message() + ")");
  }
}

void TNTabEd::SetNrOfColumns(int Value) {
  // An unchanged count does nothing, so no setup notice is sent for it.
  if (Value == NrOfColumns()) return;
  {
    // While hold lives, the table's notifications are held back. The setup notice and the repaint
    // come once, after hold ends.
    TNTabEdSuspension hold(*this);
    ResizeTable(Value, NrOfRows());
  }
  ChangedSetup();
  Redraw();
}

void TNTabEd::SetNrOfRows(int Value) {
  if (Value == NrOfRows()) return;
  {
    TNTabEdSuspension hold(*this);
    ResizeTable(NrOfColumns(), Value);
  }
  ChangedSetup();
  Redraw();
}

// Unlike the two setters, this has no equality test, so the setup notice and the repaint come even
// when the size is unchanged.
void TNTabEd::Redimension(int NrCols, int NrRows) {
  {
    TNTabEdSuspension hold(*this);
    ResizeTable(NrCols, NrRows);
  }
  ChangedSetup();
  Redraw();
}

int TNTabEd::GetColWidths(int Index) const {
  // A positive Index is a 1-based data column, 0 is the row-name column, and a negative one is the
  // attribute column, which reads 0 while hidden. With FColOffset 1, Index 2 reads grid column 3.
  if (Index > 0) {
    const int g = Index + FColOffset;
    return g < ColCount() ? TCustomGrid::ColWidths(g) : 0;
  }
  if (Index == 0) return TCustomGrid::ColWidths(0);
  return FColOffset == 1 ? TCustomGrid::ColWidths(1) : 0;
}

void TNTabEd::SetColWidths(int Index, int Value) {
  if (Index > 0) {
    const int g = Index + FColOffset;
    if (g < ColCount()) TCustomGrid::SetColWidths(g, Value);
  } else if (Index == 0) {
    TCustomGrid::SetColWidths(0, Value);
  } else if (FColOffset == 1) {
    TCustomGrid::SetColWidths(1, Value);
    // The attribute column's width is kept in FClassColWidth so that hiding and showing the column
    // restores it.
    FClassColWidth = TCustomGrid::ColWidths(1);
  }
  // The layout notice is sent even when Index names no column.
  ChangedLayout();
}

void TNTabEd::SetDefaultColWidth(int Value) {
  TCustomGrid::SetDefaultColWidth(Value);
  // After the default changes, the row-name and attribute columns are set back to their own
  // widths.
  TCustomGrid::SetColWidths(0, RowNameColWidth);
  if (FColOffset == 1) TCustomGrid::SetColWidths(1, FClassColWidth);
  ChangedLayout();
}

void TNTabEd::SetAttribRowVisible(bool Value) {
  // AttribRowVisible shows or hides grid column 1, the attribute column. Its state is read from
  // FColOffset.
  if (Value == (FColOffset == 1)) return;
  const int n = NrOfColumns();
  if (Value) {
    SetColCount(n + 2);
    SetFixedCols(2);
    FColOffset = 1;
    // Widths move right starting from the end, so each one is copied before it is overwritten.
    // With 3 columns, grid columns 4, 3 and 2 take the widths of 3, 2 and 1.
    for (int i = ColCount() - 1; i >= 2; --i) TCustomGrid::SetColWidths(i, TCustomGrid::ColWidths(i - 1));
    TCustomGrid::SetColWidths(1, FClassColWidth);
  } else {
    SetFixedCols(1);
    FColOffset = 0;
    // Widths move left in ascending order before the count shrinks. The last column's width is
    // copied before that column is removed.
    for (int i = 1; i <= ColCount() - 2; ++i) TCustomGrid::SetColWidths(i, TCustomGrid::ColWidths(i + 1));
    SetColCount(n + 1);
  }
  Redraw();
  ChangedLayout();
}

void TNTabEd::SetAttribColVisible(bool Value) {
  if (Value == (FRowOffset == 1)) return;
  const int m = NrOfRows();
  if (Value) {
    SetRowCount(m + 2);
    SetFixedRows(2);
    FRowOffset = 1;
    for (int i = RowCount() - 1; i >= 2; --i) TCustomGrid::SetRowHeights(i, TCustomGrid::RowHeights(i - 1));
    // The new attribute row takes the height of the column-name row 0.
    TCustomGrid::SetRowHeights(1, TCustomGrid::RowHeights(0));
  } else {
    SetFixedRows(1);
    FRowOffset = 0;
    for (int i = 1; i <= RowCount() - 2; ++i) TCustomGrid::SetRowHeights(i, TCustomGrid::RowHeights(i + 1));
    SetRowCount(m + 1);
  }
  Redraw();
  ChangedLayout();
}

void TNTabEd::SetLeftCol(int Value) {
  // Value is a data column number. It is turned into a grid column and clamped to the first to
  // last data column; the max keeps the range valid with no columns. With FColOffset 1 and 3
  // columns, 7 becomes grid column 4.
  const int last = std::max(FColOffset + NrOfColumns(), FColOffset + 1);
  TCustomGrid::SetLeftCol(std::clamp(Value + FColOffset, FColOffset + 1, last));
}

void TNTabEd::SetTopRow(int Value) {
  const int last = std::max(FRowOffset + NrOfRows(), FRowOffset + 1);
  TCustomGrid::SetTopRow(std::clamp(Value + FRowOffset, FRowOffset + 1, last));
  // The repaint here ignores suppression.
  Invalidate();
}

// ---- Properties ---------------------------------------------------------------------------------

void TNTabEd::SetLookColor(TColor& Field, TColor Value) {
  // There is no equality test, so the repaint and the layout notice come on every call.
  Field = Value;
  Redraw();
  ChangedLayout();
}

void TNTabEd::SetLayoutFlag(bool& Field, bool Value) {
  if (Field == Value) return;
  Field = Value;
  Redraw();
  ChangedLayout();
}

void TNTabEd::SetComment(const std::string& Value) {
  // Control characters are removed before the comment is stored.
  Data->SetFComment(RemoveControlChars(Value));
  ChangedData();
}

void TNTabEd::SetColorBackground(TColor Value) {
  FColorBkgnd = Value;
  SetColor(Value);
}

void TNTabEd::SetColorFixed(TColor Value) {
  FColorFixed = Value;
  SetFixedColor(Value);
}

void TNTabEd::SetNomEditDropDownCount(int Value) {
  FDropdownCount = Value;
  // The value is stored in any case. The running in-place editor gets it only if it is a drop-down
  // list.
  if (auto* list = dynamic_cast<TInplaceEditList*>(InplaceEditor())) list->SetDropDownRows(Value);
}

void TNTabEd::SetNumWidth(int Value) {
  // Values outside 1..MaxNumWidth are ignored, yet the layout notice is still sent.
  if (Value >= 1 && Value <= MaxNumWidth && Value != FNumWidth) {
    FNumWidth = Value;
    Redraw();
  }
  ChangedLayout();
}

void TNTabEd::SetDataReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  // Any open edit is closed before editing is switched off.
  if (Value) HideEditor();
  AllowEditing(!Value);
}

void TNTabEd::SetOptimizeRowHeight(bool Value) {
  if (Value == FOptRowHeight) return;
  FOptRowHeight = Value;
  Redraw();
}

void TNTabEd::SetSuppressPaint(bool Value) {
  if (Value == FSuppressPaint) return;
  FSuppressPaint = Value;
  // Only switching suppression off repaints, to show what was held back.
  if (!Value) Redraw();
}

int TNTabEd::GetDecPlaces(int ColNr) const {
  // Returns 0 for a column outside the table or beyond FDecP.
  if (ColNr < 1 || ColNr > NrOfColumns() || ColNr > int(FDecP.size())) return 0;
  return FDecP[size_t(ColNr - 1)];
}

void TNTabEd::SetDecPlaces(int ColNr, int Value) {
  if (ColNr < 1 || ColNr > NrOfColumns() || ColNr > int(FDecP.size())) return;
  // Out-of-range columns are ignored, and the value is clamped to MinPrecision..MaxPrecision.
  FDecP[size_t(ColNr - 1)] = static_cast<int8_t>(std::clamp(Value, MinPrecision, MaxPrecision));
  Redraw();
  ChangedLayout();
}

// ---- Array properties ---------------------------------------------------------------------------

void TNTabEd::SetCellState(int ACol, int ARow, uint8_t Value) {
  Data->SetCellState(ACol, ARow, Value);
  ChangedCellStates();
}

void TNTabEd::SetStateBit(int ACol, int ARow, uint8_t Bit, bool Value) {
  const uint8_t s = Data->GetCellState(ACol, ARow);
  // Sets or clears Bit and keeps the other bits. For example, state 0101 with Bit 0100 and Value
  // false becomes 0001.
  Data->SetCellState(ACol, ARow, Value ? uint8_t(s | Bit) : uint8_t(s & ~Bit));
  Redraw();
  ChangedCellStates();
}

void TNTabEd::SetIsEmpty(int ACol, int ARow, bool Value) {
  const uint8_t s = Data->GetCellState(ACol, ARow);
  // The bit changes without a repaint: the table's own notification is held back for it.
  {
    TNTabEdSuspension hold(*this);
    Data->SetCellState(ACol, ARow, Value ? uint8_t(s | dtsEmpty) : uint8_t(s & ~dtsEmpty));
  }
  ChangedCellStates();
}

void TNTabEd::SetRowAttrib(int RowNr, uint8_t Value) {
  // Rows outside the table are ignored. The table's notice is held back, and the repaint and
  // attribute notice follow once.
  if (RowNr < 1 || RowNr > NrOfRows()) return;
  {
    TNTabEdSuspension hold(*this);
    Data->SetRowAttrib(RowNr, Value);
  }
  Redraw();
  ChangedAttrib();
}

void TNTabEd::SetColAttrib(int ColNr, uint8_t Value) {
  if (ColNr < 1 || ColNr > NrOfColumns()) return;
  {
    TNTabEdSuspension hold(*this);
    Data->SetColAttrib(ColNr, Value);
  }
  Redraw();
  ChangedAttrib();
}

// The table holds names in the ANSI code page, and they are handed out as UTF-8.
std::string TNTabEd::GetRowName(int RowNr) const { return AnsiToUtf8(Data->GetRowName(RowNr)); }

std::string TNTabEd::GetColName(int ColNr) const { return AnsiToUtf8(Data->GetColName(ColNr)); }

void TNTabEd::SetRowName(int RowNr, const std::string& Value) {
  if (RowNr < 1 || RowNr > NrOfRows()) return;
  {
    TNTabEdSuspension hold(*this);
    // The name is converted to ANSI first, so MaxDTNameLength counts ANSI bytes rather than UTF-8
    // bytes.
    Data->SetRowName(RowNr, Utf8ToAnsi(Value).substr(0, MaxDTNameLength));
  }
  ChangedHeading();
  Redraw();
}

void TNTabEd::SetColName(int ColNr, const std::string& Value) {
  if (ColNr < 1 || ColNr > NrOfColumns()) return;
  {
    TNTabEdSuspension hold(*this);
    Data->SetColName(ColNr, Utf8ToAnsi(Value).substr(0, MaxDTNameLength));
  }
  ChangedHeading();
  Redraw();
}

// ---- Input tracking -----------------------------------------------------------------------------

void TNTabEd::TrackSelection() {
  const TGridRect sel = Selection();
  // Listeners hear of a selection only when it differs from the last one reported.
  if (sel == FOldSel) return;
  FOldSel = sel;
  ChangedSelection();
}

// The whole control is invalidated, regardless of suppression.
void TNTabEd::RedrawCorner() { Invalidate(); }

void TNTabEd::TopLeftChanged() {
  // The base class scrolls first, so the selection check and OnTopLeftChanged both see the new
  // top-left cell.
  TCustomGrid::TopLeftChanged();
  TrackSelection();
  if (FOnTopLeftChanged) FOnTopLeftChanged(this);
}

void TNTabEd::MouseMove(TShiftState Shift, int X, int Y) {
  // The reference is taken before the base handler, which may destroy the control. If it did, the
  // members are not touched.
  TControlRef self = Ref();
  TCustomGrid::MouseMove(Shift, X, Y);
  if (!self) return;
  TrackSelection();
}

bool TNTabEd::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  const bool done = TCustomGrid::DoMouseWheelDown(Shift, MousePos);
  RedrawCorner();
  // After a wheel step the selection is always reported, without comparing it to the old one.
  // FOldSel is updated directly.
  FOldSel = Selection();
  ChangedSelection();
  return done;
}

bool TNTabEd::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  const bool done = TCustomGrid::DoMouseWheelUp(Shift, MousePos);
  RedrawCorner();
  FOldSel = Selection();
  ChangedSelection();
  return done;
}

void TNTabEd::WMGetDlgCode(TWMGetDlgCode& Message) {
  TCustomGrid::WMGetDlgCode(Message);
  // DLGC_WANTTAB makes the Tab key reach the grid instead of moving the focus to the next control.
  Message.Result |= DLGC_WANTTAB;
}

void TNTabEd::CMFontChanged(TMessage& Message) {
  TCustomGrid::CMFontChanged(Message);
  // Cell text is drawn with the canvas font, so it is kept in step with the control's font.
  Canvas()->Font()->Assign(Font());
  Redraw();
}

// ---- Published properties -----------------------------------------------------------------------

// The counts come before everything that addresses columns; the grid's own counts, fixed counts
// and sizes are derived from the table and not published.
static const TClassRegistration Registration([] {
  using E = TNTabEd;
  RegisterFoundationEnums();
  // Registers TNTabEd on TWinControl and hides the inherited properties listed. Stored(false)
  // after LeftCol and TopRow keeps the scroll position out of the form file.
  RegisterClass<E, TWinControl>("TNTabEd")
      .Unpublish(vcl::kDragDockProperties)
      .Unpublish(vcl::kBevelProperties)
      .Unpublish("Constraints")
      .Unpublish("Anchors")
      .Unpublish("ParentColor")
      .Unpublish("Color")
      .Unpublish("Cursor")
      .Unpublish("Enabled")
      .Unpublish("Hint")
      .Unpublish("ParentShowHint")
      .Unpublish("ShowHint")
      .Unpublish("BorderStyle")
      .Unpublish("DoubleBuffered")
      .Unpublish("TabOrder")
      .Unpublish("TabStop")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnResize")
      .Unpublish("OnEnter")
      .Unpublish("OnExit")
      .Default("Width", 320)
      .Default("Height", 120)
      .Prop("NrOfColumns", &E::NrOfColumns, &E::SetNrOfColumns, 3)
      .Prop("NrOfRows", &E::NrOfRows, &E::SetNrOfRows, 4)
      .Prop("AttribRowVisible", &E::AttribRowVisible, &E::SetAttribRowVisible, true)
      .Prop("AttribColVisible", &E::AttribColVisible, &E::SetAttribColVisible, false)
      .Prop("AutoAdvance", &E::AutoAdvance, &E::SetAutoAdvance, true)
      .Prop("AutoAdvanceDir", &E::AutoAdvanceDir, &E::SetAutoAdvanceDir, oriVertical)
      .Prop("BlockInternalPopup", &E::BlockInternalPopup, &E::SetBlockInternalPopup, false)
      .Prop("CommentEditingAllowed", &E::CommentEditingAllowed, &E::SetCommentEditingAllowed, true)
      .Prop("Comment", &E::Comment, &E::SetComment, std::string())
      .Color("ColorBackground", &E::ColorBackground, &E::SetColorBackground, clWindow)
      .Color("ColorFixed", &E::ColorFixed, &E::SetColorFixed, clBtnFace)
      .Color("ColorNormal", &E::ColorNormal, &E::SetColorNormal, 0x002000)
      .Color("ColorSelected", &E::ColorSelected, &E::SetColorSelected, 0x404040)
      .Color("ColorMarkedA", &E::ColorMarkedA, &E::SetColorMarkedA, 0x0000FF)
      .Color("ColorMarkedB", &E::ColorMarkedB, &E::SetColorMarkedB, 0xFF0000)
      .Color("ColorMarkedBoth", &E::ColorMarkedBoth, &E::SetColorMarkedBoth, 0xCC00BB)
      .Color("ColorRangeSelFG", &E::ColorRangeSelFG, &E::SetColorRangeSelFG, 0x80552C)
      .Color("ColorRangeSelBG", &E::ColorRangeSelBG, &E::SetColorRangeSelBG, 0xF8E8E0)
      .Prop("DefaultColWidth", &E::DefaultColWidth, &E::SetDefaultColWidth, 64)
      .Prop("DefaultRowHeight", &E::DefaultRowHeight, &E::SetDefaultRowHeight, 24)
      .Prop("BoldMarks", &E::BoldMarks, &E::SetBoldMarks, true)
      .Prop("BoldSelHeads", &E::BoldSelHeads, &E::SetBoldSelHeads, true)
      .Prop("ClipboardUseFullPrec", &E::ClipboardUseFullPrec, &E::SetClipboardUseFullPrec, true)
      .Prop("NomEditDropDownCount", &E::NomEditDropDownCount, &E::SetNomEditDropDownCount, 8)
      .Prop("NumWidth", &E::NumWidth, &E::SetNumWidth, 1)
      .Prop("DataReadOnly", &E::DataReadOnly, &E::SetDataReadOnly, false)
      .Prop("OptimizeRowHeight", &E::OptimizeRowHeight, &E::SetOptimizeRowHeight, false)
      .Prop("DrawingStyle", &E::DrawingStyle, &E::SetDrawingStyle, gdsThemed)
      .Color("GradientStartColor", &E::GradientStartColor, &E::SetGradientStartColor, clWhite)
      .Color("GradientEndColor", &E::GradientEndColor, &E::SetGradientEndColor, clBtnFace)
      .Prop("Options", &E::Options, &E::SetOptions,
            TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect})
      .Prop("LeftCol", &E::LeftCol, &E::SetLeftCol, 1)
      .Stored(false)
      .Prop("TopRow", &E::TopRow, &E::SetTopRow, 1)
      .Stored(false)
      .Event("OnChange", &E::OnChange, &E::SetOnChange)
      .Event("OnChangeSetup", &E::OnChangeSetup, &E::SetOnChangeSetup)
      .Event("OnHeadingChanged", &E::OnHeadingChanged, &E::SetOnHeadingChanged)
      .Event("OnAttributeChanged", &E::OnAttributeChanged, &E::SetOnAttributeChanged)
      .Event("OnCellStateChanged", &E::OnCellStateChanged, &E::SetOnCellStateChanged)
      .Event("OnLayoutChanged", &E::OnLayoutChanged, &E::SetOnLayoutChanged)
      .Event("OnSelectionChanged", &E::OnSelectionChanged, &E::SetOnSelectionChanged)
      .Event("OnTopLeftChanged", &E::OnTopLeftChanged, &E::SetOnTopLeftChanged)
      .Event("OnPaste", &E::OnPaste, &E::SetOnPaste)
      .Event("OnPercentDone", &E::OnPercentDone, &E::SetOnPercentDone)
      .Event("OnBeforePopup", &E::OnBeforePopup, &E::SetOnBeforePopup)
      .Event("OnBeforeRenderCell", &E::OnBeforeRenderCell, &E::SetOnBeforeRenderCell)
      .Event("OnGetEditText", &E::OnGetEditText, &E::SetOnGetEditText)
      .Event("OnSetEditText", &E::OnSetEditText, &E::SetOnSetEditText);
});

}  // namespace orv
