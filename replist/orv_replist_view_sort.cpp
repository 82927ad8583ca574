// The report list view's sorting, the header-click sort and FilterAndSort.
#include <algorithm>

#include "replist/orv_replist_view.h"
#include "replist/orv_replist_view_impl.h"
#include "vcl/forms.h"

namespace orv {

using namespace vcl;

// Filtering is kept as one hidden flag per stored row in FHiddenStored. The flags apply only while
// FFilterRows equals the current row count. After each Sort or UnSort, ApplyFilterOrder moves
// hidden stored rows behind shown ones in the container's sort order, so the first FShownRows
// displayed rows are the shown ones. FilterAndSort decides every row before changing any state,
// stores the flags or clears them when all rows match, and then sorts or unsorts. A header click
// flips the sort direction and keeps the previously selected stored row selected.
int TReportListView::NrOfShownRows() const {
  const int n = NrOfRows();
  // Without flags, or after the row count changed since filtering, every row counts as shown.
  if (FHiddenStored.empty() || FFilterRows != n) return n;
  return std::min(FShownRows, n);
}

void TReportListView::ApplyFilterOrder() {
  const int n = NrOfRows();
  if (FHiddenStored.empty() || FFilterRows != n) return;
  TStringArray* s = FRLData->Strings;
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) order[static_cast<size_t>(i - 1)] = s->GetSortOrder(i);
  // The partition is stable, so shown rows keep their sorted order ahead of hidden ones. Flags are
  // indexed by stored row minus one. Example: order 3,1,2 with stored row 1 hidden becomes 3,2,1.
  std::stable_partition(order.begin(), order.end(),
                        [this](int stored) { return FHiddenStored[static_cast<size_t>(stored - 1)] == 0; });
  for (int i = 1; i <= n; ++i) s->SetSortOrder(i, order[static_cast<size_t>(i - 1)]);
}

void TReportListView::Sort(int Col, int ColSec, bool Ascending) {
  HideEditor();
  FRLData->Sort(Col, ColSec, Ascending);
  ApplyFilterOrder();
  Paint();
}

void TReportListView::UnSort() {
  HideEditor();
  FRLData->UnSort();
  ApplyFilterOrder();
  Paint();
}

void TReportListView::SetSecondarySortColumn(int Value) {
  if (Value < -1 || Value > NrOfColumns()) return;
  FRLData->SetSecondarySortColumn(Value);
  ChangedSetup();
}

bool TReportListView::SortByHeaderClick(int X, int Y) {
  if (!FSortEnabled || !FColHdVis) return false;
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell.X < 0 || cell.X >= ColCount() || cell.Y != CountHeadRows() - 1) return false;
  const TRect r = CellRect(cell.X, cell.Y);
  // A click within 4 pixels of either edge of the header cell does not sort.
  if (X - r.Left <= 4 || r.Right - X <= 4) return false;
  SortByGridColumn(cell.X);
  return true;
}

void TReportListView::SortByGridColumn(int ACol) {
  if (ACol < 0 || ACol >= ColCount()) return;
  // The hourglass shows while sorting; the cursor comes back however the sort ends.
  struct TCursorGuard {
    TCursor Old = Screen->Cursor();
    TCursorGuard() { Screen->SetCursor(crHourGlass); }
    ~TCursorGuard() { Screen->SetCursor(Old); }
  } guard;
  const int h = CountHeadRows();
  const TGridRect sel = Selection();
  const int selected = FRLData->Strings->GetSortOrder(sel.Top - h + 1);  // 0 outside the rows
  // The toggle is shared by all columns, so each header click reverses the direction of the
  // previous sort.
  FRLData->FSortToggle = !FRLData->FSortToggle;
  Sort(DataColumnAt(ACol), SecondarySortColumn(), FRLData->FSortToggle);
  if (selected == 0) return;
  // Look for the display row that now holds the stored row that was selected before sorting.
  for (int i = 1; i <= NrOfShownRows(); ++i) {
    if (FRLData->Strings->GetSortOrder(i) == selected) {
      SetSelection(TGridRect(sel.Left, i + h - 1, sel.Right, i + h - 1));
      break;
    }
  }
}

void TReportListView::FilterAndSort(const std::string& FilterExp, const std::vector<int>& FilterColumns,
                                    bool IgnoreCase, TFilterMode FilterMode, int SortColumn, bool Ascending) {
  HideEditor();
  const TRLFilter filter(FilterExp, FilterMode, IgnoreCase);
  const int n = NrOfRows();
  std::vector<int> cols;
  if (FilterColumns.empty()) {
    for (int c = 1; c <= NrOfColumns(); ++c) cols.push_back(c);
  } else {
    for (int c : FilterColumns)
      if (c >= 0 && c <= NrOfColumns()) cols.push_back(c);
  }
  std::vector<bool> checkCols(static_cast<size_t>(NrOfColumns()) + 1);
  for (int c = 1; c <= NrOfColumns(); ++c) checkCols[static_cast<size_t>(c)] = FRLData->IsCheckCol(c);

  // Decide every row first; nothing changes until all decisions stand.
  const TStringArray* s = FRLData->Strings;
  std::vector<uint8_t> hidden(static_cast<size_t>(n));
  int shown = 0;
  for (int r = 1; r <= n; ++r) {
    bool found = filter.MatchesRow(*s, r, cols, checkCols);
    if (FOnBeforeFilter) {
      const bool own = found;
      TLogicOp op = loNone;
      FOnBeforeFilter(this, r, found, op);
      // The callback must not add or remove rows, because the flags are sized for n rows; the
      // filter throws before any state has changed.
      if (NrOfRows() != n) throw EORVRepListError("Filter: the rows changed while filtering");
      found = ApplyLogicOp(op, own, found);
    }
    // Flags are stored by stored row, not display row, so they stay valid after later re-sorts.
    hidden[static_cast<size_t>(s->GetSortOrder(r) - 1)] = found ? 0 : 1;
    shown += found ? 1 : 0;
  }

  TPaintSuspension suspension(*this);
  // If every row matches, the flags are cleared, which turns filtering off.
  if (shown == n) {
    FHiddenStored.clear();
  } else {
    FHiddenStored.swap(hidden);
    FFilterRows = n;
    FShownRows = shown;
  }
  if (SortColumn >= 0 && SortColumn <= NrOfColumns()) Sort(SortColumn, SecondarySortColumn(), Ascending);
  else UnSort();
  ApplyRowLayout();
  SetHeaderHeights();
  const int h = CountHeadRows();
  if (FRowSelectMode != 0) SetSelection(TGridRect(Selection().Left, h, Selection().Right, h));
  SetTopRow(1);
  suspension.Restore();
}

}  // namespace orv
