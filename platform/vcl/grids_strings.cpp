// Grids: the string grid's sparse cell store, its drawing and editing of cell texts, and how its
// cells follow moved and removed columns and rows.

#include <algorithm>
#include <utility>

#include "vcl/grids.h"

namespace vcl {

// Throws EInvalidGridOperation for any column or row outside the current ColCount by RowCount.
// Every accessor calls it first, so an out-of-range read fails instead of returning an empty cell.
void TStringGrid::CheckIndex(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) {
    throw EInvalidGridOperation("Grid index out of range");
  }
}

// Cells are stored sparsely, by row and then by column. A cell with no entry, or in a row with no
// entry, reads as empty text.
std::string TStringGrid::Cells(int ACol, int ARow) const {
  CheckIndex(ACol, ARow);
  auto row = FCells.find(ARow);
  if (row == FCells.end()) return std::string();
  auto cell = row->second.find(ACol);
  return cell == row->second.end() ? std::string() : cell->second.Text;
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
  CheckIndex(ACol, ARow);
  auto row = FCells.find(ARow);
  if (row == FCells.end()) return nullptr;
  auto cell = row->second.find(ACol);
  return cell == row->second.end() ? nullptr : cell->second.Object;
}

// Keeps the store sparse. A cell with empty text and a null object is erased, and a row left with
// no cells is dropped, so moves and resizes visit only cells that hold something. The cell is
// repainted in every case, even when nothing changed.
void TStringGrid::Store(int ACol, int ARow, TCell Cell) {
  if (Cell.Text.empty() && Cell.Object == nullptr) {
    auto row = FCells.find(ARow);
    if (row == FCells.end()) return;
    row->second.erase(ACol);
    if (row->second.empty()) FCells.erase(row);
  } else {
    FCells[ARow][ACol] = std::move(Cell);
  }
  InvalidateCell(ACol, ARow);
}

void TStringGrid::SetCells(int ACol, int ARow, const std::string& Value) {
  CheckIndex(ACol, ARow);
  // Reads the cell's current object, so setting the text keeps the object.
  Store(ACol, ARow, TCell{Value, Objects(ACol, ARow)});
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value) {
  CheckIndex(ACol, ARow);
  Store(ACol, ARow, TCell{Cells(ACol, ARow), Value});
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  if (DefaultDrawing()) {
    const std::string text = Cells(ACol, ARow);
    // Text is inset 2 pixels from the cell's top-left and clipped to the cell by TextRect. Empty
    // text draws nothing, so the background painted before stays.
    if (!text.empty()) Canvas()->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, text);
  }
  TCustomDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

std::string TStringGrid::GetEditText(int ACol, int ARow) {
  std::string value = Cells(ACol, ARow);
  // The handler receives the value by reference and may replace the stored text with what the
  // editor shows.
  if (OnGetEditText()) OnGetEditText()(this, ACol, ARow, value);
  return value;
}

void TStringGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
  SetCells(ACol, ARow, Value);
  TCustomDrawGrid::SetEditText(ACol, ARow, Value);
}

// Only columns lo..hi change keys, one step toward the gap. Example: From 1 To 3 maps 1→3, 2→1,
// 3→2; From 3 To 1 maps 3→1, 1→2, 2→3. Moved cells go into a separate map first, because writing
// them back while iterating would clash with keys not yet moved.
void TStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
  const int lo = std::min(FromIndex, ToIndex), hi = std::max(FromIndex, ToIndex);
  for (auto& [row, cols] : FCells) {
    std::map<int, TCell> moved;
    for (auto it = cols.lower_bound(lo); it != cols.end() && it->first <= hi;) {
      const int c = it->first;
      const int target = c == FromIndex ? ToIndex : (FromIndex < ToIndex ? c - 1 : c + 1);
      moved.emplace(target, std::move(it->second));
      it = cols.erase(it);
    }
    // The whole range was erased above, so merge meets no duplicate keys and takes every moved
    // cell.
    cols.merge(moved);
  }
  TCustomDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

// Works like ColumnMoved, but whole rows of cells change keys within lo..hi.
void TStringGrid::RowMoved(int FromIndex, int ToIndex) {
  const int lo = std::min(FromIndex, ToIndex), hi = std::max(FromIndex, ToIndex);
  std::map<int, std::map<int, TCell>> moved;
  for (auto it = FCells.lower_bound(lo); it != FCells.end() && it->first <= hi;) {
    const int r = it->first;
    const int target = r == FromIndex ? ToIndex : (FromIndex < ToIndex ? r - 1 : r + 1);
    moved.emplace(target, std::move(it->second));
    it = FCells.erase(it);
  }
  FCells.merge(moved);
  TCustomDrawGrid::RowMoved(FromIndex, ToIndex);
}

void TStringGrid::SizeChanged(int OldColCount, int OldRowCount) {
  // Drops whole rows at or past the new RowCount, then each row's columns at or past ColCount.
  // Rows left empty are erased to keep the store sparse.
  FCells.erase(FCells.lower_bound(RowCount()), FCells.end());
  for (auto it = FCells.begin(); it != FCells.end();) {
    it->second.erase(it->second.lower_bound(ColCount()), it->second.end());
    it = it->second.empty() ? FCells.erase(it) : std::next(it);
  }
  TCustomDrawGrid::SizeChanged(OldColCount, OldRowCount);
}

}  // namespace vcl
