// Grids: cell sizes along an axis, the grid's properties, layout and hit testing, the current cell,
// selection and scrolling, and the draw grid's events.
//
// Sections: TGridAxis; construction and properties; layout; geometry queries; current cell and
// selection; scrolling; moving columns and rows; TCustomDrawGrid.

#include "vcl/grids.h"

#include <algorithm>
#include <climits>
#include "vcl/registry.h"

namespace vcl {

namespace {

const char* const SGridIndexOutOfRange = "Grid index out of range";
const char* const SFixedColTooBig = "Fixed column count must be less than column count";
const char* const SFixedRowTooBig = "Fixed row count must be less than row count";

// Clamps to half the int range, so that a clamped coordinate plus a cell size of up to INT_MAX/2
// still fits in an int (CellRect adds the size to such a start).
int ClampInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TGridAxis

void TGridAxis::SetCount(int Value) {
  // Negative counts become 0. When shrinking, overrides at or past the new count are removed and
  // their deltas are taken out of the tree, so growing back later gives those cells the default
  // size. When growing, the tree (if there is one) is rebuilt only when it is too small. Its
  // capacity at least doubles: capacity 8 growing to 9 rebuilds to 16, while growing to 40
  // rebuilds to 40. The cap of INT_MAX - 1 keeps capacity + 1 slots within an int.
  Value = std::max(Value, 0);
  if (Value == FCount) return;
  if (Value < FCount) {
    for (auto it = FOverrides.lower_bound(Value); it != FOverrides.end();) {
      TreeAdd(it->first, -(int64_t{it->second} - FDefault));
      it = FOverrides.erase(it);
    }
    FCount = Value;
    // The tree exists only while some cell has a non-default size; swapping with an empty vector
    // also frees its memory.
    if (FOverrides.empty()) std::vector<int64_t>().swap(FTree);
    return;
  }
  FCount = Value;
  int capacity = FTree.empty() ? 0 : static_cast<int>(FTree.size()) - 1;
  if (!FTree.empty() && capacity < Value) {
    Rebuild(static_cast<int>(std::min<int64_t>(INT_MAX - 1, std::max<int64_t>(Value, int64_t{capacity} * 2))));
  }
}

// Every cell returns to the new default, because the overrides and their tree are dropped
// together.
void TGridAxis::SetDefaultSize(int Value) {
  FDefault = std::max(Value, 0);
  FOverrides.clear();
  std::vector<int64_t>().swap(FTree);
}

// Indexes outside the axis are not checked here; they simply get the default size.
int TGridAxis::Size(int Index) const {
  if (FOverrides.empty()) return FDefault;
  auto it = FOverrides.find(Index);
  return it == FOverrides.end() ? FDefault : it->second;
}

// Only non-default sizes are kept in FOverrides, so setting a cell back to the default erases its
// entry. The tree follows the map: it is freed when the last override goes, built at FCount
// capacity on the first override, and otherwise adjusted by the difference. Example: default 64,
// cell 3 set to 100 adds +36; setting it back to 64 adds -36 and frees the tree.
void TGridAxis::SetSize(int Index, int Value) {
  if (Index < 0 || Index >= FCount) return;
  Value = std::max(Value, 0);
  int old = Size(Index);
  if (Value == old) return;
  if (Value == FDefault) {
    FOverrides.erase(Index);
  } else {
    FOverrides[Index] = Value;
  }
  if (FOverrides.empty()) {
    std::vector<int64_t>().swap(FTree);
  } else if (FTree.empty()) {
    Rebuild(FCount);
  } else {
    TreeAdd(Index, int64_t{Value} - old);
  }
}

// A one-based Fenwick tree of deltas (size minus default): cell Index lives at slot Index + 1, and
// the update climbs by the lowest set bit. For Index 2 it touches slots 3, 4, 8, 16 and so on
// while they exist.
void TGridAxis::TreeAdd(int Index, int64_t Delta) {
  const auto size = static_cast<int64_t>(FTree.size());
  for (int64_t i = int64_t{Index} + 1; i < size; i += i & -i) FTree[static_cast<size_t>(i)] += Delta;
}

// The sum of the deltas of cells 0..Count-1. For Count 6, it reads slot 6 (cells 4 and 5) and slot
// 4 (cells 0 to 3).
int64_t TGridAxis::TreePrefix(int Count) const {
  int64_t sum = 0;
  for (int64_t i = Count; i > 0; i -= i & -i) sum += FTree[static_cast<size_t>(i)];
  return sum;
}

// Builds in linear time: each delta is placed in its own slot, then each slot is added into its
// parent i + lowbit(i). ~i + 1 is the unsigned form of -i. Capacity must cover every override
// index; the callers pass at least FCount.
void TGridAxis::Rebuild(int Capacity) {
  FTree.assign(static_cast<size_t>(Capacity) + 1, 0);
  for (const auto& [index, size] : FOverrides) FTree[static_cast<size_t>(index) + 1] += int64_t{size} - FDefault;
  for (size_t i = 1; i < FTree.size(); ++i) {
    size_t parent = i + (i & (~i + 1));
    if (parent < FTree.size()) FTree[parent] += FTree[i];
  }
}

// The start of cell Index without grid lines: Index default-sized cells plus the deltas before it.
// Index is clamped to 0..FCount, so Offset(FCount) is the axis total. Example: default 24, row 1
// at 40, then Offset(3) = 72 + 16 = 88.
int64_t TGridAxis::Offset(int Index) const {
  Index = std::clamp(Index, 0, FCount);
  int64_t sum = int64_t{Index} * FDefault;
  if (!FTree.empty()) sum += TreePrefix(Index);
  return sum;
}

int TGridAxis::IndexAtPos(int64_t Target, int Line) const {
  if (Target < 0) return -1;
  const int64_t weight = int64_t{FDefault} + Line;
  if (FTree.empty()) {
    if (weight <= 0) return FCount;
    return static_cast<int>(std::min<int64_t>(Target / weight, FCount));
  }
  // Fenwick descent: each node covers `step` cells, whose weight is step * weight + its delta sum.
  const int capacity = static_cast<int>(FTree.size()) - 1;
  // Starts from the largest power of two not above the capacity. Nodes beyond FCount are skipped,
  // since the tree can be larger than the axis.
  int step = 1;
  while (step <= capacity / 2) step <<= 1;
  int pos = 0;
  int64_t rest = Target;
  for (; step > 0; step >>= 1) {
    int next = pos + step;
    if (next > FCount) continue;
    int64_t sum = int64_t{step} * weight + FTree[static_cast<size_t>(next)];
    if (sum <= rest) {
      pos = next;
      rest -= sum;
    }
  }
  return pos;
}

// Moves the override sizes as if cell From were taken out and put back at To; the cells in between
// shift one place towards From. Example: From 2, To 5 sends an override at 2 to 5 and one at 4 to
// 3. All affected entries are removed before any is reinserted, so a moved entry cannot land on
// one that has not moved yet. Cells outside lo..hi keep their entries.
void TGridAxis::Move(int From, int To) {
  if (From == To || From < 0 || To < 0 || From >= FCount || To >= FCount) return;
  int lo = std::min(From, To), hi = std::max(From, To);
  std::vector<std::pair<int, int>> moved;
  for (auto it = FOverrides.lower_bound(lo); it != FOverrides.end() && it->first <= hi;) {
    int index = it->first;
    int target = index == From ? To : (From < To ? index - 1 : index + 1);
    moved.emplace_back(target, it->second);
    TreeAdd(index, -(int64_t{it->second} - FDefault));
    it = FOverrides.erase(it);
  }
  for (const auto& [index, size] : moved) {
    FOverrides[index] = size;
    TreeAdd(index, int64_t{size} - FDefault);
  }
}

// ---------------------------------------------------------------------------------------------
// Construction and properties

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner), FFixedColor(clBtnFace) {
  // The defaults are set before the counts, because setting a default drops per-cell sizes. The
  // result is a 5 by 5 grid of 64 by 24 cells, matching the published defaults below.
  FCols.SetDefaultSize(64);
  FRows.SetDefaultSize(24);
  FCols.SetCount(5);
  FRows.SetCount(5);
  FControlStyle = FControlStyle + TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csClickEvents};
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  SetBorderStyle(bsSingle);
  SetBounds(Left(), Top(), 320, 120);
}

TCustomGrid::~TCustomGrid() {
  StopScrollTimer();
  // The editor goes first, while this is still a whole grid that its focus changes may reach.
  FEditorMode = false;
  delete FInplaceEdit;
  FInplaceEdit = nullptr;
}

// A grid keeps at least one column. The editor is hidden only when its cell is removed. The fixed
// count drops to Value - 1 so that one scrollable column remains, which is the rule SetFixedCols
// enforces. The current cell, anchor and left column are clamped into the scrollable columns.
// Example: 5 columns, 1 fixed, current column 4, SetColCount(3) makes the current column 2.
// SizeChanged receives the counts from before the change.
void TCustomGrid::SetColCount(int Value) {
  Value = std::max(Value, 1);
  if (Value == ColCount()) return;
  if (FEditCell.X >= Value) HideEdit(false);
  const int oldCols = ColCount(), oldRows = RowCount();
  if (FFixedCols >= Value) FFixedCols = Value - 1;
  FCols.SetCount(Value);
  FCurrent.X = std::clamp(FCurrent.X, FFixedCols, Value - 1);
  FAnchor.X = std::clamp(FAnchor.X, FFixedCols, Value - 1);
  FTopLeft.X = std::clamp(FTopLeft.X, FFixedCols, Value - 1);
  SizeChanged(oldCols, oldRows);
  UpdateAfterSizes();
}

// Works the same way as SetColCount, on rows.
void TCustomGrid::SetRowCount(int Value) {
  Value = std::max(Value, 1);
  if (Value == RowCount()) return;
  if (FEditCell.Y >= Value) HideEdit(false);
  const int oldCols = ColCount(), oldRows = RowCount();
  if (FFixedRows >= Value) FFixedRows = Value - 1;
  FRows.SetCount(Value);
  FCurrent.Y = std::clamp(FCurrent.Y, FFixedRows, Value - 1);
  FAnchor.Y = std::clamp(FAnchor.Y, FFixedRows, Value - 1);
  FTopLeft.Y = std::clamp(FTopLeft.Y, FFixedRows, Value - 1);
  SizeChanged(oldCols, oldRows);
  UpdateAfterSizes();
}

// Unlike the counts, this throws rather than clamps; the range is 0..ColCount-1. The view scrolls
// back to the first scrollable column, and TopLeftChanged fires when the left column differs from
// before.
void TCustomGrid::SetFixedCols(int Value) {
  if (Value < 0 || Value >= ColCount()) throw EInvalidGridOperation(SFixedColTooBig);
  if (Value == FFixedCols) return;
  HideEdit(false);
  FFixedCols = Value;
  FCurrent.X = std::max(FCurrent.X, Value);
  FAnchor.X = std::max(FAnchor.X, Value);
  const int oldLeft = FTopLeft.X;
  FTopLeft.X = Value;
  UpdateAfterSizes();
  if (FTopLeft.X != oldLeft) TopLeftChanged();
}

void TCustomGrid::SetFixedRows(int Value) {
  if (Value < 0 || Value >= RowCount()) throw EInvalidGridOperation(SFixedRowTooBig);
  if (Value == FFixedRows) return;
  HideEdit(false);
  FFixedRows = Value;
  FCurrent.Y = std::max(FCurrent.Y, Value);
  FAnchor.Y = std::max(FAnchor.Y, Value);
  const int oldTop = FTopLeft.Y;
  FTopLeft.Y = Value;
  UpdateAfterSizes();
  if (FTopLeft.Y != oldTop) TopLeftChanged();
}

// Setting the current default still runs when some columns have their own widths, because
// SetDefaultSize resets every column to the default.
void TCustomGrid::SetDefaultColWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == FCols.DefaultSize() && !FCols.HasOverrides()) return;
  FCols.SetDefaultSize(Value);
  ColWidthsChanged();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
  Value = std::max(Value, 0);
  if (Value == FRows.DefaultSize() && !FRows.HasOverrides()) return;
  FRows.SetDefaultSize(Value);
  RowHeightsChanged();
}

// Unlike TGridAxis::Size, out-of-range indexes raise EInvalidGridOperation.
int TCustomGrid::ColWidths(int Index) const {
  if (Index < 0 || Index >= ColCount()) throw EInvalidGridOperation(SGridIndexOutOfRange);
  return FCols.Size(Index);
}

void TCustomGrid::SetColWidths(int Index, int Value) {
  if (Index < 0 || Index >= ColCount()) throw EInvalidGridOperation(SGridIndexOutOfRange);
  Value = std::max(Value, 0);
  if (Value == FCols.Size(Index)) return;
  FCols.SetSize(Index, Value);
  ColWidthsChanged();
}

int TCustomGrid::RowHeights(int Index) const {
  if (Index < 0 || Index >= RowCount()) throw EInvalidGridOperation(SGridIndexOutOfRange);
  return FRows.Size(Index);
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
  if (Index < 0 || Index >= RowCount()) throw EInvalidGridOperation(SGridIndexOutOfRange);
  Value = std::max(Value, 0);
  if (Value == FRows.Size(Index)) return;
  FRows.SetSize(Index, Value);
  RowHeightsChanged();
}

// The width is kept even while no line option is set; EffectiveLineWidth then gives 0, and cells
// sit edge to edge.
void TCustomGrid::SetGridLineWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == FGridLineWidth) return;
  FGridLineWidth = Value;
  UpdateAfterSizes();
}

// Any one of the four line options is enough to make every cell step include the full line width.
int TCustomGrid::EffectiveLineWidth() const {
  bool lines = FOptions.Contains(goFixedVertLine) || FOptions.Contains(goFixedHorzLine) ||
               FOptions.Contains(goVertLine) || FOptions.Contains(goHorzLine);
  return lines ? FGridLineWidth : 0;
}

// The editor is hidden before the options change when editing is switched off or row selection is
// on. Range selection counts only without goEditing, matching MoveCurrent, so otherwise the anchor
// collapses onto the current cell. Row selection drops an explicit selection so that Selection()
// gives whole rows. With editing, always-show-editor and focus, the editor opens at once.
void TCustomGrid::SetOptions(TGridOptions Value) {
  if (Value == FOptions) return;
  const bool editingLost = !Value.Contains(goEditing) || Value.Contains(goRowSelect);
  if (editingLost) HideEdit(false);
  FOptions = Value;
  if (!FOptions.Contains(goRangeSelect) || FOptions.Contains(goEditing)) FAnchor = FCurrent;
  if (FOptions.Contains(goRowSelect)) FSelectionSet = false;
  UpdateAfterSizes();
  if (FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor) && Focused()) SetEditorMode(true);
}

void TCustomGrid::SetFixedColor(TColor Value) {
  if (Value == FFixedColor) return;
  FFixedColor = Value;
  InvalidateGrid();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
  if (Value == FDefaultDrawing) return;
  FDefaultDrawing = Value;
  InvalidateGrid();
}

void TCustomGrid::SetDrawingStyle(TGridDrawingStyle Value) {
  // Values outside the enum are ignored rather than stored.
  if (Value < gdsClassic || Value > gdsGradient || Value == FDrawingStyle) return;
  FDrawingStyle = Value;
  InvalidateGrid();
}

// The gradient colours repaint only when they are in use.
void TCustomGrid::SetGradientStartColor(TColor Value) {
  if (Value == FGradientStartColor) return;
  FGradientStartColor = Value;
  if (FDrawingStyle == gdsGradient) InvalidateGrid();
}

void TCustomGrid::SetGradientEndColor(TColor Value) {
  if (Value == FGradientEndColor) return;
  FGradientEndColor = Value;
  if (FDrawingStyle == gdsGradient) InvalidateGrid();
}

// This goes through UpdateAfterSizes, because bars take client room and so change how far the view
// can scroll.
void TCustomGrid::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  UpdateAfterSizes();
}

// ---------------------------------------------------------------------------------------------
// Layout

int TCustomGrid::MaxFirst(TAxisKind Kind, int Extent) const {
  const TGridAxis& axis = Axis(Kind);
  const int fixed = FixedCount(Kind), count = axis.Count(), line = EffectiveLineWidth();
  if (fixed >= count - 1) return std::max(fixed, count - 1);
  const int64_t room = int64_t{Extent} - axis.Pos(fixed, line);
  // The smallest t whose cells t..count-1 fit: Pos(count) - line - Pos(t) <= room.
  const int64_t need = axis.Pos(count, line) - line - room;
  int first = need <= 0 ? 0 : axis.IndexAtPos(need - 1, line) + 1;
  return std::clamp(first, fixed, count - 1);
}

// Describes one axis of the view scrolled to First. FixedBoundary is where the scrollable part
// begins. LastPartial is the cell holding the last pixel. LastFull is the last cell whose end,
// without its line, fits, which is why line is added to the probe. Boundary is the end of the
// drawn cells, capped at the extent. Example (rows at 25 * i, 1 fixed, extent 60, First 1):
// LastPartial = 2, LastFull = IndexAtPos(61) - 1 = 1, Boundary = 60.
TCustomGrid::TAxisInfo TCustomGrid::CalcAxis(TAxisKind Kind, int Extent, int First) const {
  const TGridAxis& axis = Axis(Kind);
  const int count = axis.Count(), line = EffectiveLineWidth();
  TAxisInfo info;
  info.Line = line;
  info.Extent = std::max(Extent, 0);
  info.First = First;
  info.FixedBoundary = ClampInt(axis.Pos(FixedCount(Kind), line));
  const int64_t room = int64_t{info.Extent} - info.FixedBoundary;
  if (room <= 0) {
    // With no room after the fixed cells, First - 1 makes the visible counts come out as 0.
    info.LastFull = info.LastPartial = First - 1;
    info.Boundary = std::min(info.FixedBoundary, info.Extent);
    return info;
  }
  const int64_t base = axis.Pos(First, line);
  // IndexAtPos returns the count past the end, hence the min with count - 1.
  info.LastPartial = std::min(axis.IndexAtPos(base + room - 1, line), count - 1);
  info.LastFull = std::min(axis.IndexAtPos(base + room + line, line) - 1, count - 1);
  info.LastFull = std::max(info.LastFull, First - 1);
  info.LastPartial = std::max(info.LastPartial, info.LastFull);
  info.Boundary = ClampInt(std::min<int64_t>(info.Extent, info.FixedBoundary + axis.Pos(info.LastPartial + 1, line) - base));
  return info;
}

TCustomGrid::TLayout TCustomGrid::CalcLayout() const {
  const TRect client = ClientRect();
  const int width = client.Width(), height = client.Height();
  const bool allowVert = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool allowHorz = FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == ssBoth;
  TLayout layout;
  // A bar takes room from the other axis, so decide both until nothing changes (at most twice).
  for (int pass = 0; pass < 3; ++pass) {
    const int w = width - (layout.VertBar ? ScrollBarSize : 0);
    const int h = height - (layout.HorzBar ? ScrollBarSize : 0);
    const bool vert = layout.VertBar || (allowVert && MaxFirst(akRows, h) > FFixedRows);
    const bool horz = layout.HorzBar || (allowHorz && MaxFirst(akCols, w) > FFixedCols);
    if (vert == layout.VertBar && horz == layout.HorzBar) break;
    layout.VertBar = vert;
    layout.HorzBar = horz;
  }
  layout.X = CalcAxis(akCols, width - (layout.VertBar ? ScrollBarSize : 0), FTopLeft.X);
  layout.Y = CalcAxis(akRows, height - (layout.HorzBar ? ScrollBarSize : 0), FTopLeft.Y);
  return layout;
}

// INT_MIN marks a cell that is not shown. Fixed cells are laid out from 0 whatever the scroll
// position, and are hidden only when they start at or past the extent. Scrollable cells are placed
// relative to First and shifted to FixedBoundary.
int TCustomGrid::CellStart(const TAxisInfo& Info, TAxisKind Kind, int Index) const {
  const TGridAxis& axis = Axis(Kind);
  if (Index < 0 || Index >= axis.Count()) return INT_MIN;
  if (Index < FixedCount(Kind)) {
    const int64_t start = axis.Pos(Index, Info.Line);
    return start < Info.Extent ? static_cast<int>(start) : INT_MIN;
  }
  if (Index < Info.First || Index > Info.LastPartial) return INT_MIN;
  return ClampInt(Info.FixedBoundary + axis.Pos(Index, Info.Line) - axis.Pos(Info.First, Info.Line));
}

// Gives -1 outside the cells. A pixel on the grid line after a cell counts as that cell, because
// each cell's span in IndexAtPos includes its line. Positions past Boundary fall beyond the last
// cell.
int TCustomGrid::CellAt(const TAxisInfo& Info, TAxisKind Kind, int Coord) const {
  if (Coord < 0 || Coord >= Info.Extent) return -1;
  const TGridAxis& axis = Axis(Kind);
  if (Coord < Info.FixedBoundary) return axis.IndexAtPos(Coord, Info.Line);
  if (Coord >= Info.Boundary) return -1;
  const int index = axis.IndexAtPos(axis.Pos(Info.First, Info.Line) + (Coord - Info.FixedBoundary), Info.Line);
  return index <= Info.LastPartial && index < axis.Count() ? index : -1;
}

// ---------------------------------------------------------------------------------------------
// Geometry queries

int TCustomGrid::MaxTopRow() const {
  TLayout layout = CalcLayout();
  return MaxFirst(akRows, layout.Y.Extent);
}

int TCustomGrid::MaxLeftCol() const {
  TLayout layout = CalcLayout();
  return MaxFirst(akCols, layout.X.Extent);
}

// Counts only the fully visible scrollable columns, 0 when there are none; a partly shown last
// column is left out.
int TCustomGrid::VisibleColCount() const {
  TLayout layout = CalcLayout();
  return layout.X.LastFull - layout.X.First + 1;
}

int TCustomGrid::VisibleRowCount() const {
  TLayout layout = CalcLayout();
  return layout.Y.LastFull - layout.Y.First + 1;
}

// An empty rect means the cell is not shown. For a partly shown cell, the rect reaches past the
// client edge.
TRect TCustomGrid::CellRect(int ACol, int ARow) const {
  TLayout layout = CalcLayout();
  const int x = CellStart(layout.X, akCols, ACol);
  const int y = CellStart(layout.Y, akRows, ARow);
  if (x == INT_MIN || y == INT_MIN) return TRect();
  return TRect(x, y, x + FCols.Size(ACol), y + FRows.Size(ARow));
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  TGridCoord coord = MouseCoord(X, Y);
  ACol = coord.X;
  ARow = coord.Y;
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
  TLayout layout = CalcLayout();
  return {CellAt(layout.X, akCols, X), CellAt(layout.Y, akRows, Y)};
}

// The right edge of the last drawn column including its line, never past the client width.
int TCustomGrid::GridWidth() const { return CalcLayout().X.Boundary; }
int TCustomGrid::GridHeight() const { return CalcLayout().Y.Boundary; }
bool TCustomGrid::HorzScrollBarVisible() const { return CalcLayout().HorzBar; }
bool TCustomGrid::VertScrollBarVisible() const { return CalcLayout().VertBar; }

// Each of these repaints the whole control; the cell, column and row arguments are not used.
void TCustomGrid::InvalidateCell(int, int) { Invalidate(); }
void TCustomGrid::InvalidateCol(int) { Invalidate(); }
void TCustomGrid::InvalidateRow(int) { Invalidate(); }
void TCustomGrid::InvalidateGrid() { Invalidate(); }

// ---------------------------------------------------------------------------------------------
// Current cell and selection

void TCustomGrid::SetCol(int Value) {
  // Fixed columns cannot be current. The move goes through FocusCell, so SelectCell can refuse it
  // without an exception.
  if (Value < FFixedCols || Value >= ColCount()) throw EInvalidGridOperation(SGridIndexOutOfRange);
  FocusCell(Value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(int Value) {
  if (Value < FFixedRows || Value >= RowCount()) throw EInvalidGridOperation(SGridIndexOutOfRange);
  FocusCell(FCurrent.X, Value, true);
}

// The rectangle between the anchor and the current cell, corners ordered. Row selection widens it
// to every scrollable column.
TGridRect TCustomGrid::NormalSelection() const {
  TGridRect r(std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y), std::max(FAnchor.X, FCurrent.X),
              std::max(FAnchor.Y, FCurrent.Y));
  if (FOptions.Contains(goRowSelect)) {
    r.Left = FFixedCols;
    r.Right = ColCount() - 1;
  }
  return r;
}

// An explicit selection lasts until the current cell next moves, because MoveCurrent clears
// FSelectionSet.
TGridRect TCustomGrid::Selection() const { return FSelectionSet ? FSelection : NormalSelection(); }

// The corners are ordered and FSelection is kept unclamped. The current cell goes to the top-left
// corner and the anchor to the bottom-right, both clamped into the scrollable cells. SelectCell is
// not consulted and the view does not scroll.
void TCustomGrid::SetSelection(const TGridRect& Value) {
  TGridRect r(std::min(Value.Left, Value.Right), std::min(Value.Top, Value.Bottom), std::max(Value.Left, Value.Right),
              std::max(Value.Top, Value.Bottom));
  HideEdit(false);
  FSelection = r;
  FSelectionSet = true;
  FCurrent = {std::clamp(r.Left, FFixedCols, ColCount() - 1), std::clamp(r.Top, FFixedRows, RowCount() - 1)};
  FAnchor = {std::clamp(r.Right, FFixedCols, ColCount() - 1), std::clamp(r.Bottom, FFixedRows, RowCount() - 1)};
  InvalidateGrid();
  if (AlwaysShowEditor() && Focused()) ShowEditor();
}

// SelectCell is asked only when the cell changes. The reference is checked afterwards because the
// handler may have destroyed the grid. On refusal nothing changes and the result is false.
// Focusing the same cell still collapses the anchor and scrolls it into view.
bool TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
  if (ACol != FCurrent.X || ARow != FCurrent.Y) {
    TControlRef self = Ref();
    if (!SelectCell(ACol, ARow) || !self) return false;
  }
  MoveCurrent(ACol, ARow, MoveAnchor, true);
  return true;
}

// The target is clamped into the scrollable cells. FMovingEditor is saved and restored rather than
// cleared, so a nested call keeps the outer value. The anchor stays only when range selection is
// active and MoveAnchor is false. An open editor is reopened on the new cell.
void TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show) {
  ACol = std::clamp(ACol, FFixedCols, ColCount() - 1);
  ARow = std::clamp(ARow, FFixedRows, RowCount() - 1);
  const bool moved = ACol != FCurrent.X || ARow != FCurrent.Y;
  const bool reshow = moved && FEditorMode;
  // While the editor moves, the focus passing through the grid must not show it on the old cell.
  const bool wasMoving = FMovingEditor;
  FMovingEditor = true;
  if (reshow) HideEdit(false);
  FMovingEditor = wasMoving;
  FCurrent = {ACol, ARow};
  const bool range = FOptions.Contains(goRangeSelect) && !FOptions.Contains(goEditing);
  if (MoveAnchor || !range) FAnchor = FCurrent;
  FSelectionSet = false;
  if (Show) ClampInView(FCurrent);
  InvalidateGrid();
  if (reshow || (FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor) && Focused())) {
    ShowEditor();
  }
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TCustomGrid::SetTopRow(int Value) { SetTopLeft(FTopLeft.X, Value); }
void TCustomGrid::SetLeftCol(int Value) { SetTopLeft(Value, FTopLeft.Y); }

// The view never scrolls past the point where the last cell is fully shown. TopLeftChanged fires
// only on a real change.
void TCustomGrid::SetTopLeft(int ALeft, int ATop) {
  TLayout layout = CalcLayout();
  ALeft = std::clamp(ALeft, FFixedCols, MaxFirst(akCols, layout.X.Extent));
  ATop = std::clamp(ATop, FFixedRows, MaxFirst(akRows, layout.Y.Extent));
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  FTopLeft = {ALeft, ATop};
  InvalidateGrid();
  TopLeftChanged();
}

// Reapplies the current top-left under the present limits, for example after sizes or counts
// change.
void TCustomGrid::ClampTopLeft() { SetTopLeft(FTopLeft.X, FTopLeft.Y); }

// Fixed cells are always in view. A cell before the first one becomes the first. A fully visible
// cell leaves the view alone. Otherwise the view takes the smallest first index that shows the
// cell fully, by the MaxFirst formula ending at index + 1. The clamp to first..index only scrolls
// forward and puts a cell larger than the room first. Example (rows at 25 * i, 1 fixed, extent
// 60): row 4 gives need 89, so top becomes 4.
void TCustomGrid::ClampInView(TGridCoord Cell) {
  TLayout layout = CalcLayout();
  int left = FTopLeft.X, top = FTopLeft.Y;
  // The smallest first index that still shows Cell fully is MaxFirst over the cells up to Cell.
  auto firstShowing = [&](TAxisKind kind, const TAxisInfo& info, int index, int first) {
    if (index < FixedCount(kind)) return first;
    if (index < first) return index;
    if (index <= info.LastFull) return first;
    const TGridAxis& axis = Axis(kind);
    const int line = info.Line;
    const int64_t room = int64_t{info.Extent} - info.FixedBoundary;
    const int64_t need = axis.Pos(index + 1, line) - line - room;
    int t = need <= 0 ? 0 : axis.IndexAtPos(need - 1, line) + 1;
    return std::clamp(t, first, index);
  };
  left = firstShowing(akCols, layout.X, Cell.X, left);
  top = firstShowing(akRows, layout.Y, Cell.Y, top);
  SetTopLeft(left, top);
}

// The clamp comes first, so the repaint and the editor use the final top-left.
void TCustomGrid::UpdateAfterSizes() {
  ClampTopLeft();
  InvalidateGrid();
  UpdateEdit();
}

// The base only repositions the editor; TCustomDrawGrid adds its event after this.
void TCustomGrid::TopLeftChanged() { UpdateEdit(); }

void TCustomGrid::ColWidthsChanged() { UpdateAfterSizes(); }
void TCustomGrid::RowHeightsChanged() { UpdateAfterSizes(); }
// These hooks do nothing in the base, and SelectCell allows every cell; TCustomDrawGrid routes
// them to events.
void TCustomGrid::SizeChanged(int, int) {}
void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}
void TCustomGrid::FixedCellClick(int, int) {}
void TCustomGrid::DrawCell(int, int, const TRect&, TGridDrawState) {}
bool TCustomGrid::SelectCell(int, int) { return true; }

// ---------------------------------------------------------------------------------------------
// Moving columns and rows

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
  if (FromIndex < 0 || FromIndex >= ColCount() || ToIndex < 0 || ToIndex >= ColCount()) {
    throw EInvalidGridOperation(SGridIndexOutOfRange);
  }
  if (FromIndex == ToIndex) return;
  HideEdit(false);
  FCols.Move(FromIndex, ToIndex);
  ColumnMoved(FromIndex, ToIndex);
  InvalidateGrid();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex) {
  if (FromIndex < 0 || FromIndex >= RowCount() || ToIndex < 0 || ToIndex >= RowCount()) {
    throw EInvalidGridOperation(SGridIndexOutOfRange);
  }
  if (FromIndex == ToIndex) return;
  HideEdit(false);
  FRows.Move(FromIndex, ToIndex);
  RowMoved(FromIndex, ToIndex);
  InvalidateGrid();
}

// ---------------------------------------------------------------------------------------------
// TCustomDrawGrid

void TCustomDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  if (FOnDrawCell) FOnDrawCell(this, ACol, ARow, ARect, AState);
}

// The handler can set canSelect to false to refuse the cell; without a handler every cell can be
// selected.
bool TCustomDrawGrid::SelectCell(int ACol, int ARow) {
  bool canSelect = true;
  if (FOnSelectCell) FOnSelectCell(this, ACol, ARow, canSelect);
  return canSelect;
}

// The base runs first, so the editor is already repositioned when the handler sees the new
// top-left.
void TCustomDrawGrid::TopLeftChanged() {
  TCustomGrid::TopLeftChanged();
  if (FOnTopLeftChanged) FOnTopLeftChanged(this);
}

// Empty text when there is no handler.
std::string TCustomDrawGrid::GetEditText(int ACol, int ARow) {
  std::string value;
  if (FOnGetEditText) FOnGetEditText(this, ACol, ARow, value);
  return value;
}

void TCustomDrawGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
  if (FOnSetEditText) FOnSetEditText(this, ACol, ARow, Value);
}

std::string TCustomDrawGrid::GetEditMask(int ACol, int ARow) {
  std::string value;
  if (FOnGetEditMask) FOnGetEditMask(this, ACol, ARow, value);
  return value;
}

void TCustomDrawGrid::ColumnMoved(int FromIndex, int ToIndex) {
  if (FOnColumnMoved) FOnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::RowMoved(int FromIndex, int ToIndex) {
  if (FOnRowMoved) FOnRowMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::FixedCellClick(int ACol, int ARow) {
  if (FOnFixedCellClick) FOnFixedCellClick(this, ACol, ARow);
}

// ---------------------------------------------------------------------------------------------
// Published properties

namespace {
// TDrawGrid and TStringGrid publish the same. The counts come before the fixed counts, which must
// stay below them.
template <class T>
void GridProperties(TClassBuilder<T> b) {
  // Width, Height, the counts and the default sizes match what TCustomGrid's constructor sets.
  b.Default("Width", 320)
      .Default("Height", 120)
      .Default("TabStop", true)
      .Default("BorderStyle", bsSingle)
      .Prop("ColCount", &T::ColCount, &T::SetColCount, 5)
      .Prop("RowCount", &T::RowCount, &T::SetRowCount, 5)
      .Prop("FixedCols", &T::FixedCols, &T::SetFixedCols, 1)
      .Prop("FixedRows", &T::FixedRows, &T::SetFixedRows, 1)
      .Prop("DefaultColWidth", &T::DefaultColWidth, &T::SetDefaultColWidth, 64)
      .Prop("DefaultRowHeight", &T::DefaultRowHeight, &T::SetDefaultRowHeight, 24)
      .Prop("DefaultDrawing", &T::DefaultDrawing, &T::SetDefaultDrawing, true)
      .Color("FixedColor", &T::FixedColor, &T::SetFixedColor, clBtnFace)
      .Prop("DrawingStyle", &T::DrawingStyle, &T::SetDrawingStyle, gdsThemed)
      .Color("GradientStartColor", &T::GradientStartColor, &T::SetGradientStartColor, clWhite)
      .Color("GradientEndColor", &T::GradientEndColor, &T::SetGradientEndColor, clBtnFace)
      .Prop("GridLineWidth", &T::GridLineWidth, &T::SetGridLineWidth, 1)
      .Prop("Options", &T::Options, &T::SetOptions,
            TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect})
      .Prop("ScrollBars", &T::ScrollBars, &T::SetScrollBars, ssBoth)
      .Event("OnColumnMoved", &T::OnColumnMoved, &T::SetOnColumnMoved)
      .Event("OnDrawCell", &T::OnDrawCell, &T::SetOnDrawCell)
      .Event("OnFixedCellClick", &T::OnFixedCellClick, &T::SetOnFixedCellClick)
      .Event("OnGetEditMask", &T::OnGetEditMask, &T::SetOnGetEditMask)
      .Event("OnGetEditText", &T::OnGetEditText, &T::SetOnGetEditText)
      .Event("OnRowMoved", &T::OnRowMoved, &T::SetOnRowMoved)
      .Event("OnSelectCell", &T::OnSelectCell, &T::SetOnSelectCell)
      .Event("OnSetEditText", &T::OnSetEditText, &T::SetOnSetEditText)
      .Event("OnTopLeftChanged", &T::OnTopLeftChanged, &T::SetOnTopLeftChanged);
}
}  // namespace

// Both grid classes are registered with the same property table from GridProperties.
void RegisterGridsClasses() {
  RegisterEnum<TGridOption>("TGridOption",
                            {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                             "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
                             "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking",
                             "goFixedColClick", "goFixedRowClick", "goFixedHotTrack", "goFixedColDefAlign",
                             "goFixedRowDefAlign"});
  RegisterEnum<TGridDrawingStyle>("TGridDrawingStyle", {"gdsClassic", "gdsThemed", "gdsGradient"});
  GridProperties(RegisterClass<TDrawGrid, TWinControl>("TDrawGrid"));
  GridProperties(RegisterClass<TStringGrid, TWinControl>("TStringGrid"));
}

}  // namespace vcl
