// Grids: the cell grid control with fixed rows and columns, scrolling, selection, sizing and an
// in-place editor hook (TCustomGrid), the owner-drawn grid with events (TCustomDrawGrid, TDrawGrid)
// and the string grid (TStringGrid).
//
// Sections: types and events; TGridAxis (cell sizes along one axis); TCustomGrid; TCustomDrawGrid
// and TDrawGrid; TStringGrid.
//
// Geometry. Each cell is followed by a grid line of EffectiveLineWidth pixels (GridLineWidth when
// any of goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine is set, else 0) to its right and
// below it; the space is there whether or not that line's option draws it. The fixed rows (columns)
// always show first; the scrollable ones follow from TopRow (LeftCol) on. Along one axis (rows shown;
// columns are the same with LeftCol, ColWidths and x):
//
//      y = 0 ┌──────────────────────────────┐
//            │ fixed row 0                  │ RowHeights(0)
//            ├──────────────────────────────┤ line (EffectiveLineWidth)
//            │ fixed row FixedRows-1        │
//   FixedBoundary ════════════════════════════ = Pos(FixedRows)
//            │ row TopRow                   │ top = FixedBoundary + Pos(r) - Pos(TopRow)
//            ├──────────────────────────────┤
//            │ ... rows TopRow+1 ...        │
//            │ last fully visible row       │ VisibleRowCount = its index - TopRow + 1
//            │ partly visible row (drawn)   │
//   GridBoundary ──────────────────────────── end of the last drawn row and its line (<= area)
//            │ unused area: filled with Color
//   area end ┴─ ClientHeight less the horizontal scroll bar when it shows
//
// where Pos(i) is the sum of (size + line) of the cells before i. Sizes live in TGridAxis: one
// default size and sparse overrides, with prefix sums in a Fenwick tree that exists only while an
// override does, so a million rows of the default height need no per-row storage and locating a
// row (TopRow jumps, MouseToCell, MaxTopRow) costs O(1) without overrides and O(log n) with them.
// Painting touches only the visible cells.
//
// Choices where the VCL documentation is silent (each pinned by a test):
// - A row (column) is fully visible when its cell, not necessarily its trailing line, fits.
// - MouseToCell and MouseCoord give -1 for a coordinate outside every cell (left of 0, past the last
//   drawn cell, or on a scroll bar), column and row independently. A point on a grid line belongs to
//   the cell before the line.
// - CellRect of a cell that does not show (scrolled away, or past the area) is TRect(0, 0, 0, 0); a
//   partly visible cell gets its whole, unclipped rectangle.
// - Scroll bars are drawn by the grid inside its client area, ScrollBarSize (17) pixels wide, and
//   show only when ScrollBars allows them and the rows (columns) do not all fit. ClientWidth and
//   ClientHeight include them; GridWidth and GridHeight give the extent of the drawn cells.
// - Grid lines: fixed lines clBlack, the others clSilver. With a line option off, its line space is
//   filled with the background of the cells around it (FixedColor or Color). Lines are drawn before
//   the cells, so a DrawCell that draws over the line space keeps what it drew.
// - Column (row) sizing: the hit zone is the line at a scrollable column's right edge in the fixed
//   rows (at a scrollable row's bottom edge in the fixed columns), widened by SizingZone (4) pixels on
//   both sides; the cursor there is crHSplit (crVSplit). The size follows the pointer while dragging
//   (never below 0) and ColWidthsChanged (RowHeightsChanged) is called at each change.
// - Sizes below 0 are stored as 0.
// - Selection set from outside is kept as given (it may lie outside the cells, showing no selected
//   cell); Col and Row move to its top-left corner clamped into the scrollable cells, without
//   SelectCell and without scrolling. Col and Row set from outside call SelectCell and scroll the
//   cell into view.
// - The wheel scrolls TopRow by WheelScrollLines (3) rows per notch and leaves the current cell.
// - The editor: EditorMode true shows it on the current cell; GetEditText gives its text. Commit
//   (Enter, moving to another cell, EditorMode false, the editor losing the focus to another
//   control, which leaves it shown) calls SetEditText once, and only when the text changed. Esc
//   hides the editor without SetEditText: the cell keeps the text it had, and the editor's text is
//   read anew from GetEditText when it shows again. A character typed on the grid with goEditing
//   opens the editor and replaces the cell's text. Changing ColCount or RowCount closes the editor
//   only when its cell goes.
//
// Keyboard (KeyDown, after OnKeyDown; "move" means through SelectCell, which may refuse, then
// scrolling the new cell into view). C is Col, R is Row; FC/FR are FixedCols/FixedRows and the last
// column/row is ColCount-1/RowCount-1. Shift extends the selection (the anchor stays) when
// goRangeSelect is set and goEditing is not; otherwise the selection collapses to the new cell.
//
//   key            goRowSelect off                        goRowSelect on
//   Up / Down      move to (C, R-1) / (C, R+1)            same (whole rows selected)
//   Left / Right   move to (C-1, R) / (C+1, R)            LeftCol - 1 / LeftCol + 1
//   Home / End     move to (FC, R) / (last, R)            LeftCol := FC / its largest value
//   Ctrl+Home      move to (FC, FR)                       move to (C, FR)
//   Ctrl+End       move to (last, last)                   move to (C, last)
//   PgUp / PgDn    TopRow -/+ P and move to (C, R -/+ P), with P = max(1, VisibleRowCount)
//   Tab            goTabs only: (C+1, R), from the last column to (FC, R+1); stays at the last cell
//   Shift+Tab      goTabs only: (C-1, R), from FC to (last, R-1); stays at the first cell
//   F2             EditorMode := true
//   Enter          EditorMode toggles (KeyPress; the character becomes 0 when it acted); locked
//                  in edit mode by goAlwaysShowEditor it commits the text and the editor stays
//   Esc            cancels the editor (see above); locked in edit mode it puts the text back
//   Ctrl+arrow     as the arrow alone
// Without goTabs the grid does not ask for Tab: the form moves the focus on.
//
// Mouse, left button (MouseDown; the grid takes the focus first). The state machine:
//
//   state        event                             action / next state
//   idle         press on a scroll bar             scroll-bar tracking (see below)
//   idle         press in a sizing zone            sizing; cursor stays split
//   idle         press on a fixed cell, goColMoving in a fixed row or goRowMoving in a fixed column
//                                                  moving (armed; the cell shows gdPressed)
//   idle         press on a fixed cell, goFixedColClick / goFixedRowClick
//                                                  fixed-click (gdPressed)
//   idle         press on a scrollable cell        Shift+range: extend to it; else move to it;
//                                                  on the current cell with goEditing (no Shift):
//                                                  EditorMode := true. -> selecting
//   selecting    move                              extend (range) or move the current cell to the
//                                                  cell under the pointer, clamped; past an edge of
//                                                  the area scroll one row/column per move
//   selecting    release                           -> idle
//   sizing       move                              size := pointer - cell start (>= 0)
//   sizing       release                           -> idle
//   moving       release on another index          MoveColumn / MoveRow(from, to) -> idle
//   fixed-click  release on the same cell          FixedCellClick(ACol, ARow) -> idle
//   any          WM_CANCELMODE / capture lost      -> idle (scroll repeat stopped)
//
//   scroll-bar tracking: an arrow scrolls by one, a page area by VisibleRowCount (VisibleColCount),
//   both repeating after ScrollRepeatDelay (400 ms) every ScrollRepeatInterval (50 ms) while held
//   (a page area stops once the thumb reaches the pointer). The thumb follows the pointer; with
//   goThumbTracking the grid scrolls while dragging, otherwise on release.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/stdctrls.h"

namespace vcl {

class TInplaceEdit;
class TDropDownList;
class TInplaceEditList;

// ---------------------------------------------------------------------------------------------
// Types and events

class EInvalidGridOperation : public Exception {
  using Exception::Exception;
};

enum TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking,
  goFixedColClick,
  goFixedRowClick,
  goFixedHotTrack,
  goFixedColDefAlign,
  goFixedRowDefAlign
};
using TGridOptions = TSet<TGridOption>;

enum TGridDrawStates { gdSelected, gdFocused, gdFixed, gdRowSelected, gdHotTrack, gdPressed };
// How fixed cells look (see DrawingStyle).
enum TGridDrawingStyle { gdsClassic, gdsThemed, gdsGradient };
using TGridDrawState = TSet<TGridDrawStates>;

enum TEditStyle { esSimple, esEllipsis, esPickList };

// TScrollStyle (stdctrls) is scoped because ssHorizontal is also a TShiftStateItem; the other three
// get plain names here, so only the horizontal one needs the qualification.
constexpr TScrollStyle ssNone = TScrollStyle::ssNone;
constexpr TScrollStyle ssVertical = TScrollStyle::ssVertical;
constexpr TScrollStyle ssBoth = TScrollStyle::ssBoth;

// A cell: column X, row Y.
struct TGridCoord {
  int X = 0;
  int Y = 0;
  friend constexpr bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// A block of cells; all four edges are inclusive cell indexes (Left..Right, Top..Bottom).
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr TGridRect() = default;
  constexpr TGridRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
  constexpr TGridCoord TopLeft() const { return {Left, Top}; }
  constexpr TGridCoord BottomRight() const { return {Right, Bottom}; }
  constexpr bool Contains(int ACol, int ARow) const {
    return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom;
  }
  friend constexpr bool operator==(const TGridRect&, const TGridRect&) = default;
};

using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, std::string& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TFixedCellClickEvent = std::function<void(TObject* Sender, int ACol, int ARow)>;

// ---------------------------------------------------------------------------------------------
// The sizes of the cells along one axis: a default size for every cell plus sparse overrides.
// Pos(i) is the sum of Size(k) + Line over the cells k < i. While no override exists nothing is
// stored per cell; with overrides, a Fenwick tree over their deltas from the default answers prefix
// sums and searches in O(log n).
class TGridAxis {
 public:
  int Count() const { return FCount; }
  // Cells added at the end take the default size; cells removed take their overrides along.
  void SetCount(int Value);
  int DefaultSize() const { return FDefault; }
  // Every cell gets the new default: the overrides go.
  void SetDefaultSize(int Value);
  int Size(int Index) const;
  void SetSize(int Index, int Value);
  bool HasOverrides() const { return !FOverrides.empty(); }

  // Sum of the sizes of the cells before Index (0 <= Index <= Count).
  int64_t Offset(int Index) const;
  int64_t Pos(int Index, int Line) const { return Offset(Index) + int64_t{Index} * Line; }
  // The largest i in 0..Count with Pos(i, Line) <= Target; -1 when Target < 0.
  int IndexAtPos(int64_t Target, int Line) const;
  // Moves the size of cell From to index To, shifting the cells between by one.
  void Move(int From, int To);

 private:
  void TreeAdd(int Index, int64_t Delta);
  int64_t TreePrefix(int Count) const;
  void Rebuild(int Capacity);

  int FCount = 0;
  int FDefault = 0;
  std::map<int, int> FOverrides;  // index -> size, only where it differs from the default
  std::vector<int64_t> FTree;     // 1-based Fenwick tree of deltas; empty without overrides
};

// ---------------------------------------------------------------------------------------------
class TCustomGrid : public TCustomControl {
 public:
  explicit TCustomGrid(TComponent* AOwner);
  ~TCustomGrid() override;

  // Width of the scroll bars the grid draws; the margin of the sizing zone; wheel rows per notch;
  // the auto-repeat timing of scroll-bar arrows and page areas.
  static constexpr int ScrollBarSize = 17;
  static constexpr int SizingZone = 4;
  static constexpr int WheelScrollLines = 3;
  static constexpr UINT ScrollRepeatDelay = 400;
  static constexpr UINT ScrollRepeatInterval = 50;
  static constexpr UINT_PTR ScrollTimerId = 0x4752;

  // Counts. ColCount/RowCount below 1 become 1; FixedCols/FixedRows must lie in 0..count-1, else
  // EInvalidGridOperation "Fixed column count must be less than column count" (rows alike). A count
  // cut below the fixed count takes the fixed count down to count-1.
  int ColCount() const { return FCols.Count(); }
  void SetColCount(int Value);
  int RowCount() const { return FRows.Count(); }
  void SetRowCount(int Value);
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int Value);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int Value);

  // Sizes. Setting a default resets every column (row) to it. Indexes outside the grid raise
  // EInvalidGridOperation "Grid index out of range".
  int DefaultColWidth() const { return FCols.DefaultSize(); }
  void SetDefaultColWidth(int Value);
  int DefaultRowHeight() const { return FRows.DefaultSize(); }
  void SetDefaultRowHeight(int Value);
  int ColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  int RowHeights(int Index) const;
  void SetRowHeights(int Index, int Value);
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int Value);
  // The line width the layout uses: GridLineWidth when a line option is set, else 0.
  int EffectiveLineWidth() const;

  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions Value);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value);
  // The look of the fixed cells' background, painted before DrawCell (with DefaultDrawing):
  //   gdsClassic   FixedColor, then a raised edge (clBtnHighlight left and top, clBtnShadow right
  //                and bottom) after DrawCell.
  //   gdsThemed    the header look of the active style when it is enabled (StyleServices): a
  //                vertical gradient from the style's scGenericGradientBase (top row) to
  //                scGenericGradientEnd (bottom row) and a scBorder line along the right and bottom
  //                edges; the classic look when no style is enabled (the default system look).
  //   gdsGradient  a vertical gradient from GradientStartColor (top row) to GradientEndColor
  //                (bottom row), each row of the cell one step, with no raised edge.
  // In the themed and gradient looks DrawCell gets a clear brush, so text keeps the background.
  // Defaults: gdsThemed, GradientStartColor clWhite, GradientEndColor clBtnFace. An unknown value
  // is ignored.
  TGridDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TGridDrawingStyle Value);
  TColor GradientStartColor() const { return FGradientStartColor; }
  void SetGradientStartColor(TColor Value);
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);

  // Scrolling: TopRow/LeftCol are clamped to FixedRows..MaxTopRow (FixedCols..MaxLeftCol), where
  // the largest value is the first one that still shows the last row (column) fully.
  int TopRow() const { return FTopLeft.Y; }
  void SetTopRow(int Value);
  int LeftCol() const { return FTopLeft.X; }
  void SetLeftCol(int Value);
  int MaxTopRow() const;
  int MaxLeftCol() const;
  int VisibleColCount() const;
  int VisibleRowCount() const;

  // The current cell. Outside the scrollable cells: EInvalidGridOperation "Grid index out of range".
  int Col() const { return FCurrent.X; }
  void SetCol(int Value);
  int Row() const { return FCurrent.Y; }
  void SetRow(int Value);
  TGridRect Selection() const;
  void SetSelection(const TGridRect& Value);

  // Geometry (client coordinates; see the unit comment).
  TRect CellRect(int ACol, int ARow) const;
  void MouseToCell(int X, int Y, int& ACol, int& ARow) const;
  TGridCoord MouseCoord(int X, int Y) const;
  // Extent of the drawn cells with their lines, at most the area left by the scroll bars.
  int GridWidth() const;
  int GridHeight() const;
  // Whether the scroll bars show now.
  bool HorzScrollBarVisible() const;
  bool VertScrollBarVisible() const;

  // Repaint requests. The platform invalidates whole controls, so each asks for the grid.
  void InvalidateCell(int ACol, int ARow);
  void InvalidateCol(int ACol);
  void InvalidateRow(int ARow);
  void InvalidateGrid();

  // The editor.
  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool Value);
  TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }

  // Moves a column (row) with its size; the others between shift by one. Out of range:
  // EInvalidGridOperation "Grid index out of range".
  void MoveColumn(int FromIndex, int ToIndex);
  void MoveRow(int FromIndex, int ToIndex);

 protected:
  // The one cell-drawing hook: called for every visible cell during Paint, with the canvas font set
  // to Font and its brush to the cell's background. Draws nothing here.
  virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
  // Asked before the current cell moves by keys, mouse, Col or Row; false refuses the move.
  virtual bool SelectCell(int ACol, int ARow);
  virtual void TopLeftChanged();
  virtual void ColWidthsChanged();
  virtual void RowHeightsChanged();
  virtual void SizeChanged(int OldColCount, int OldRowCount);
  virtual void ColumnMoved(int FromIndex, int ToIndex);
  virtual void RowMoved(int FromIndex, int ToIndex);
  virtual void FixedCellClick(int ACol, int ARow);

  // Editing hooks: the text the editor starts with, the text it commits, its style and mask.
  virtual std::string GetEditText(int ACol, int ARow);
  virtual void SetEditText(int ACol, int ARow, const std::string& Value);
  virtual TEditStyle GetEditStyle(int ACol, int ARow);
  virtual std::string GetEditMask(int ACol, int ARow);
  virtual bool CanEditShow() const;
  // Makes the in-place editor (owned by the grid).
  virtual TInplaceEdit* CreateEditor();
  void ShowEditor();
  void HideEditor();
  // Hides the editor, committing its text when it changed (Cancel: without).
  void HideEdit(bool Cancel);

  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void WndProc(TMessage& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMSize(TWMSize& Message) override;
  void WMCancelMode(TWMNoParams& Message) override;
  // The pointer left: no hot fixed cell, no sizing cursor (unless a drag holds it).
  void CMMouseLeave(TMessage& Message) override;
  void DestroyWnd() override;

  // Moves the current cell (through SelectCell); MoveAnchor false extends the selection. Returns
  // whether it moved.
  bool FocusCell(int ACol, int ARow, bool MoveAnchor);
  // Scrolls so that the cell shows fully (as far as it can).
  void ClampInView(TGridCoord Cell);

 private:
  friend class TInplaceEdit;
  friend class TInplaceEditList;
  enum class TMouseState { Idle, Selecting, ColSizing, RowSizing, ColMoving, RowMoving, FixedClick, ScrollBar };
  enum TAxisKind { akCols, akRows };

  // One axis of the present layout.
  struct TAxisInfo {
    int Line = 0;           // effective line width
    int Extent = 0;         // pixels of the area for cells
    int FixedBoundary = 0;  // end of the fixed cells with their lines, not clipped
    int First = 0;          // TopRow / LeftCol
    int LastFull = 0;       // last scrollable cell that shows fully (First - 1 when none)
    int LastPartial = 0;    // last scrollable cell that shows at all (First - 1 when none)
    int Boundary = 0;       // end of the last drawn cell with its line, at most Extent
  };
  struct TLayout {
    bool HorzBar = false;
    bool VertBar = false;
    TAxisInfo X, Y;
  };

  const TGridAxis& Axis(TAxisKind Kind) const { return Kind == akCols ? FCols : FRows; }
  int FixedCount(TAxisKind Kind) const { return Kind == akCols ? FFixedCols : FFixedRows; }
  int FirstOf(TAxisKind Kind) const { return Kind == akCols ? FTopLeft.X : FTopLeft.Y; }
  // Largest First for an area of Extent pixels.
  int MaxFirst(TAxisKind Kind, int Extent) const;
  TAxisInfo CalcAxis(TAxisKind Kind, int Extent, int First) const;
  TLayout CalcLayout() const;
  // Pixel start of a cell along an axis, or INT_MIN when it does not show.
  int CellStart(const TAxisInfo& Info, TAxisKind Kind, int Index) const;
  // The cell at a coordinate along an axis, or -1.
  int CellAt(const TAxisInfo& Info, TAxisKind Kind, int Coord) const;
  // One of the grid's own scroll bars, as the layout and a drag in progress have it.
  TPlainScrollBar ScrollBar(const TLayout& L, bool Vertical) const;

  void SetTopLeft(int ALeft, int ATop);
  void ClampTopLeft();
  void UpdateAfterSizes();
  void MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show);
  TGridRect NormalSelection() const;
  void SetCursorShape(TCursor Shape);
  // Places the shown editor over the current cell (hidden while the cell does not show).
  void UpdateEdit();
  // Commits the editor's text when it changed, keeping the editor shown.
  void UpdateText();
  // goEditing with goAlwaysShowEditor where editing is possible: the grid is locked in edit mode.
  bool AlwaysShowEditor() const;

  // Painting (grids_paint.cpp).
  void PaintLines(const TLayout& L);
  void PaintCells(const TLayout& L);
  TGridDrawState CellState(int ACol, int ARow, bool Fixed) const;

  // Input (grids_input.cpp).
  int SizingHit(const TLayout& L, TAxisKind Kind, int X, int Y) const;
  bool ScrollBarDown(const TLayout& L, int X, int Y);
  void ScrollBarMove(int X, int Y);
  void ScrollBarUp();
  void ScrollStep();
  void StopScrollTimer();
  void ScrollBy(bool Vertical, int Delta);
  void ExtendOrMoveTo(int X, int Y);
  void CancelMouseState();
  void KeyNavigate(WORD Key, TShiftState Shift);

  TGridAxis FCols, FRows;
  int FFixedCols = 1;
  int FFixedRows = 1;
  int FGridLineWidth = 1;
  TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  TColor FFixedColor;
  bool FDefaultDrawing = true;
  TGridDrawingStyle FDrawingStyle = gdsThemed;
  TColor FGradientStartColor = clWhite;
  TColor FGradientEndColor = clBtnFace;
  TScrollStyle FScrollBars = ssBoth;
  TGridCoord FTopLeft{1, 1};
  TGridCoord FCurrent{1, 1};
  TGridCoord FAnchor{1, 1};
  bool FSelectionSet = false;  // FSelection was set from outside and is shown as given
  TGridRect FSelection;

  // Mouse state.
  TMouseState FMouseState = TMouseState::Idle;
  int FSizingIndex = -1;
  int FSizingStart = 0;      // pixel start of the cell being sized
  int FMoveFrom = -1;
  TGridCoord FPressedCell{-1, -1};
  TGridCoord FHotCell{-1, -1};
  bool FCursorChanged = false;
  TCursor FSavedCursor = crDefault;
  TScrollBarPart FScrollPart = TScrollBarPart::None;
  bool FScrollVertical = false;
  TPoint FScrollPoint;        // last pointer position during scroll-bar tracking
  int FThumbGrab = 0;         // pointer offset inside the thumb
  int FThumbDragStart = -1;   // dragged thumb start from the track's start, -1 when not dragging
  int FThumbDragPos = -1;     // position the dragged thumb stands for
  bool FScrollTimer = false;

  // Editor.
  bool FEditorMode = false;
  TInplaceEdit* FInplaceEdit = nullptr;
  std::string FEditStartText;
  TGridCoord FEditCell{-1, -1};
  bool FMovingEditor = false;
};

// ---------------------------------------------------------------------------------------------
// The in-place editor: a frameless single-line edit that the grid lays over the cell being edited
// (a child of the grid; hidden while the cell is scrolled away). Keys it hands to the grid, the rest
// editing the text:
//
//   key                        in the editor
//   Up, Down, PgUp, PgDn       the grid moves: the text is committed and the editor follows
//   Left / Right               the grid moves when the caret is at the start / end of the text and
//                              nothing is selected
//   Ctrl+Home, Ctrl+End        the grid moves
//   Tab, Shift+Tab             the grid moves with goTabs; without, the focus leaves as usual
//   Enter                      EditorMode off: the text is committed
//   Esc                        the grid cancels the editor (SetEditText is not called)
//   the wheel                  the grid scrolls
// Losing the focus to another control commits the text and leaves the editor shown.
class TInplaceEdit : public TCustomEdit {
 public:
  // AOwner is the grid the editor serves.
  explicit TInplaceEdit(TComponent* AOwner);
  TCustomGrid* Grid() const { return FGrid; }
  // Takes the text of the grid's edited cell (GetEditText) and selects it all.
  virtual void UpdateContents();

 protected:
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

 private:
  friend class TCustomGrid;
  TCustomGrid* FGrid = nullptr;
};

using TOnGetPickListItems = std::function<void(int ACol, int ARow, TStrings* Items)>;

// The in-place editor that also serves esEllipsis and esPickList cells (GetEditStyle decides per
// cell): a button of ButtonWidth pixels at its right end, an ellipsis that calls EditButtonClick
// (OnEditButtonClick), or an arrow that drops the pick list down. The list (filled by
// OnGetPickListItems for the cell) opens below the cell, or above it when it does not fit below,
// showing at most DropDownRows items with a scroll bar for the rest. A click on an item or Enter on
// the highlighted one puts it into the text; Esc, a second click on the button or the editor losing
// the focus close it unpicked. Alt+Down and F4 open and close it; while it is open Up, Down, PgUp,
// PgDn, Home and End move its highlight instead of the grid. Ctrl+Enter clicks the ellipsis.
class TInplaceEditList : public TInplaceEdit {
 public:
  static constexpr int ButtonWidth = 17;
  explicit TInplaceEditList(TComponent* AOwner);
  ~TInplaceEditList() override;

  TEditStyle EditStyle() const { return FEditStyle; }
  void SetEditStyle(TEditStyle Value);
  // Values below 1 count as 1.
  int DropDownRows() const { return FDropDownRows; }
  void SetDropDownRows(int Value);
  TStrings* PickList() const;
  bool ListVisible() const { return FListVisible; }
  // The highlighted item of the open list (-1 when none).
  int ListItemIndex() const;
  void DropDown();
  void CloseUp(bool Accept);
  // The button in client coordinates (empty with esSimple); the open list's bounds in the
  // coordinates of the form it lies on, and the rectangle of an item in the list's own.
  TRect ButtonRect() const;
  TRect ListBounds() const;
  TRect ListItemRect(int Index) const;

  const TOnGetPickListItems& OnGetPickListItems() const { return FOnGetPickListItems; }
  void SetOnGetPickListItems(TOnGetPickListItems Value) { FOnGetPickListItems = std::move(Value); }
  const TNotifyEvent& OnEditButtonClick() const { return FOnEditButtonClick; }
  void SetOnEditButtonClick(TNotifyEvent Value) { FOnEditButtonClick = std::move(Value); }

  // The cell's style and pick list, then the text.
  void UpdateContents() override;

 protected:
  virtual void EditButtonClick();
  TRect TextArea() const override;
  void PaintExtras() override;
  bool ExtrasMouseDown(TPoint P) override;
  void ExtrasMouseUp() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void WMKillFocus(TWMKillFocus& Message) override;

 private:
  int ItemHeight();
  int VisibleItems() const;
  void Pick(int Index);

  TEditStyle FEditStyle = esSimple;
  int FDropDownRows = 7;
  std::unique_ptr<TStringList> FPickList;
  TDropDownList* FList = nullptr;
  bool FListVisible = false;
  bool FButtonDown = false;
  TOnGetPickListItems FOnGetPickListItems;
  TNotifyEvent FOnEditButtonClick;
};

// ---------------------------------------------------------------------------------------------
// The grid whose cells the application draws and edits through events.
class TCustomDrawGrid : public TCustomGrid {
 public:
  explicit TCustomDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

  const TDrawCellEvent& OnDrawCell() const { return FOnDrawCell; }
  void SetOnDrawCell(TDrawCellEvent Value) { FOnDrawCell = std::move(Value); }
  const TSelectCellEvent& OnSelectCell() const { return FOnSelectCell; }
  void SetOnSelectCell(TSelectCellEvent Value) { FOnSelectCell = std::move(Value); }
  const TNotifyEvent& OnTopLeftChanged() const { return FOnTopLeftChanged; }
  void SetOnTopLeftChanged(TNotifyEvent Value) { FOnTopLeftChanged = std::move(Value); }
  const TGetEditEvent& OnGetEditText() const { return FOnGetEditText; }
  void SetOnGetEditText(TGetEditEvent Value) { FOnGetEditText = std::move(Value); }
  const TSetEditEvent& OnSetEditText() const { return FOnSetEditText; }
  void SetOnSetEditText(TSetEditEvent Value) { FOnSetEditText = std::move(Value); }
  const TGetEditEvent& OnGetEditMask() const { return FOnGetEditMask; }
  void SetOnGetEditMask(TGetEditEvent Value) { FOnGetEditMask = std::move(Value); }
  const TMovedEvent& OnColumnMoved() const { return FOnColumnMoved; }
  void SetOnColumnMoved(TMovedEvent Value) { FOnColumnMoved = std::move(Value); }
  const TMovedEvent& OnRowMoved() const { return FOnRowMoved; }
  void SetOnRowMoved(TMovedEvent Value) { FOnRowMoved = std::move(Value); }
  const TFixedCellClickEvent& OnFixedCellClick() const { return FOnFixedCellClick; }
  void SetOnFixedCellClick(TFixedCellClickEvent Value) { FOnFixedCellClick = std::move(Value); }

 protected:
  // Raises OnDrawCell.
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  // Raises OnSelectCell with CanSelect true.
  bool SelectCell(int ACol, int ARow) override;
  // Raises OnTopLeftChanged.
  void TopLeftChanged() override;
  // OnGetEditText's Value ("" without a handler), OnSetEditText, OnGetEditMask.
  std::string GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const std::string& Value) override;
  std::string GetEditMask(int ACol, int ARow) override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  void RowMoved(int FromIndex, int ToIndex) override;
  void FixedCellClick(int ACol, int ARow) override;

 private:
  TDrawCellEvent FOnDrawCell;
  TSelectCellEvent FOnSelectCell;
  TNotifyEvent FOnTopLeftChanged;
  TGetEditEvent FOnGetEditText;
  TSetEditEvent FOnSetEditText;
  TGetEditEvent FOnGetEditMask;
  TMovedEvent FOnColumnMoved, FOnRowMoved;
  TFixedCellClickEvent FOnFixedCellClick;
};

class TDrawGrid : public TCustomDrawGrid {
 public:
  explicit TDrawGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// A draw grid that keeps a string and an object per cell. Cells are stored sparsely (only those
// holding text or an object), so a large empty grid costs nothing. The editor edits Cells. With
// DefaultDrawing each cell's text is drawn at (Left + 2, Top + 2), clipped to the cell, before
// OnDrawCell. The grid does not own the objects.
class TStringGrid : public TCustomDrawGrid {
 public:
  explicit TStringGrid(TComponent* AOwner) : TCustomDrawGrid(AOwner) {}

  // Indexes outside the grid raise EInvalidGridOperation "Grid index out of range".
  std::string Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const std::string& Value);
  TObject* Objects(int ACol, int ARow) const;
  void SetObjects(int ACol, int ARow, TObject* Value);

 protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  // Cells, then OnGetEditText may change it.
  std::string GetEditText(int ACol, int ARow) override;
  // Stores into Cells, then OnSetEditText.
  void SetEditText(int ACol, int ARow, const std::string& Value) override;
  void ColumnMoved(int FromIndex, int ToIndex) override;
  void RowMoved(int FromIndex, int ToIndex) override;
  void SizeChanged(int OldColCount, int OldRowCount) override;

 private:
  struct TCell {
    std::string Text;
    TObject* Object = nullptr;
  };
  void CheckIndex(int ACol, int ARow) const;
  void Store(int ACol, int ARow, TCell Cell);

  std::map<int, std::map<int, TCell>> FCells;  // row -> column -> cell
};

}  // namespace vcl
