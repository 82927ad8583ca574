// Numerics services: TMatrix, TDataTable, TIntMatrix, IsValidDecInt and IntNeg.
#include "foundation/orv_numerics.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>
#include <stdexcept>

namespace orv {

namespace {

// Limit on cells for TDataTable and TIntMatrix sizes.
constexpr int64_t kMaxCells = int64_t{1} << 28;

bool ValidSize(int cols, int rows) {
  return cols >= 0 && rows >= 0 && int64_t{cols} * rows <= kMaxCells;
}

std::string SizeText(int cols, int rows) {
  return std::to_string(cols) + " columns and " + std::to_string(rows) + " rows";
}

}  // namespace

// ---- TMatrix ------------------------------------------------------------------------------------

double TMatrix::Elem(int ACol, int ARow) const {
  // Outside the matrix a read gives 0.0 and a write (SetElem) is ignored.
  return Inside(ACol, ARow) ? FData[Index(ACol, ARow)] : 0.0;
}

void TMatrix::SetElem(int ACol, int ARow, double Value) {
  if (Inside(ACol, ARow)) FData[Index(ACol, ARow)] = Value;
}

void TMatrix::Fill(double Value) { std::fill(FData.begin(), FData.end(), Value); }

// ---- TDataTable: shape --------------------------------------------------------------------------

void TDataTable::DataChanged() {
  if (FOnDataChanged) FOnDataChanged(this);
}

void TDataTable::SetupChanged() {
  if (FOnSetupChanged) FOnSetupChanged(this);
}

// colFrom[c] and rowFrom[r] name the old 0-based column and row that feed each new one, or -1 for
// a new one. New cells get value 0, state 0 and default info. Both vectors must hold exactly cols
// and rows entries of valid old indexes. Everything is built in temporaries, so a failed
// allocation throws with the table unchanged. Values and states are stored row by row, at index r
// * cols + c. FShapeStamp is bumped even when the shape stays the same, as in mirroring.
void TDataTable::Reshape(int cols, int rows, const std::vector<int>& colFrom,
                         const std::vector<int>& rowFrom) {
  std::vector<double> values;
  std::vector<uint8_t> states;
  std::vector<TColumnInfo> colInfo;
  std::vector<TRowInfo> rowInfo;
  try {
    values.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0.0);
    states.assign(values.size(), 0);
    colInfo.resize(static_cast<size_t>(cols));
    rowInfo.resize(static_cast<size_t>(rows));
    for (int c = 0; c < cols; ++c)
      if (colFrom[c] >= 0) colInfo[c] = FColInfo[colFrom[c]];
    for (int r = 0; r < rows; ++r)
      if (rowFrom[r] >= 0) rowInfo[r] = FRowInfo[rowFrom[r]];
  } catch (const std::exception&) {
    throw EORVDStructError("Class TDataTable: cannot be resized to " + SizeText(cols, rows) +
                           " (out of memory)");
  }
  const size_t oldCols = static_cast<size_t>(NrOfColumns());
  for (int r = 0; r < rows; ++r) {
    int fr = rowFrom[r];
    if (fr < 0) continue;
    for (int c = 0; c < cols; ++c) {
      int fc = colFrom[c];
      if (fc < 0) continue;
      size_t to = static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c);
      // The source index uses the old column count, read before FCols is updated below.
      size_t from = static_cast<size_t>(fr) * oldCols + static_cast<size_t>(fc);
      values[to] = FValues.FData[from];
      states[to] = FStates[from];
    }
  }
  FValues.FData.swap(values);
  FStates.swap(states);
  FColInfo.swap(colInfo);
  FRowInfo.swap(rowInfo);
  FValues.FCols = cols;
  FValues.FRows = rows;
  ++FShapeStamp;
}

namespace {

// Source index (0-based) of each new index, -1 for a new one.
std::vector<int> KeepMap(int count, int old) {
  // For example, KeepMap(4, 2) gives [0,1,-1,-1] and KeepMap(2, 4) gives [0,1].
  std::vector<int> m(count);
  for (int i = 0; i < count; ++i) m[i] = i < old ? i : -1;
  return m;
}

// ix is the 1-based place of the new entry: InsertMap(3, 2) gives [0,-1,1,2].
std::vector<int> InsertMap(int old, int ix) {
  std::vector<int> m(old + 1);
  for (int i = 0; i <= old; ++i) m[i] = i < ix - 1 ? i : (i == ix - 1 ? -1 : i - 1);
  return m;
}

// RemoveMap(4, 2) gives [0,2,3].
std::vector<int> RemoveMap(int old, int ix) {
  std::vector<int> m(old - 1);
  for (int i = 0; i < old - 1; ++i) m[i] = i < ix - 1 ? i : i + 1;
  return m;
}

// MirrorMap(3) gives [2,1,0].
std::vector<int> MirrorMap(int count) {
  std::vector<int> m(count);
  for (int i = 0; i < count; ++i) m[i] = count - 1 - i;
  return m;
}

}  // namespace

// Keeps the top-left block common to both sizes and zeroes new cells. FOnResized receives the old
// column count and the new size; DataChanged is not raised.
void TDataTable::Resize(int NrColumns, int NrRows) {
  if (!ValidSize(NrColumns, NrRows))
    throw EORVDStructError("Class TDataTable: cannot be resized to " + SizeText(NrColumns, NrRows));
  const int oldCols = NrOfColumns(), oldRows = NrOfRows();
  if (NrColumns == oldCols && NrRows == oldRows) return;
  Reshape(NrColumns, NrRows, KeepMap(NrColumns, oldCols), KeepMap(NrRows, oldRows));
  if (FOnResized) FOnResized(this, oldCols, NrColumns, NrRows);
}

// Keeps the shape but resets every value, state, column and row info and the comment, then raises
// both notifications.
void TDataTable::Clear() {
  FValues.Fill(0.0);
  std::fill(FStates.begin(), FStates.end(), 0);
  for (TColumnInfo& c : FColInfo) c = TColumnInfo();
  for (TRowInfo& r : FRowInfo) r = TRowInfo();
  FComment.clear();
  DataChanged();
  SetupChanged();
}

void TDataTable::InsertRow(int ix) {
  const int cols = NrOfColumns(), rows = NrOfRows();
  // ix may be rows + 1, which appends a row after the last.
  if (ix < 1 || ix > rows + 1) return;
  if (!ValidSize(cols, rows + 1)) throw EORVDStructError("Class TDataTable: cannot insert a row");
  Reshape(cols, rows + 1, KeepMap(cols, cols), InsertMap(rows, ix));
  if (FOnResized) FOnResized(this, cols, cols, rows + 1);
}

void TDataTable::InsertColumn(int ix) {
  const int cols = NrOfColumns(), rows = NrOfRows();
  if (ix < 1 || ix > cols + 1) return;
  if (!ValidSize(cols + 1, rows))
    throw EORVDStructError("Class TDataTable: cannot insert a column");
  Reshape(cols + 1, rows, InsertMap(cols, ix), KeepMap(rows, rows));
  if (FOnResized) FOnResized(this, cols, cols + 1, rows);
}

void TDataTable::RemoveRow(int ix) {
  const int cols = NrOfColumns(), rows = NrOfRows();
  if (!InsideRow(ix)) return;
  Reshape(cols, rows - 1, KeepMap(cols, cols), RemoveMap(rows, ix));
  if (FOnResized) FOnResized(this, cols, cols, rows - 1);
}

void TDataTable::RemoveColumn(int ix) {
  const int cols = NrOfColumns(), rows = NrOfRows();
  if (!InsideCol(ix)) return;
  Reshape(cols - 1, rows, RemoveMap(cols, ix), KeepMap(rows, rows));
  if (FOnResized) FOnResized(this, cols, cols - 1, rows);
}

void TDataTable::MirrorRows() {
  const int cols = NrOfColumns(), rows = NrOfRows();
  // Row infos move with their rows, because Reshape applies rowFrom to FRowInfo as well as to the
  // cells.
  if (rows < 2) return;
  Reshape(cols, rows, KeepMap(cols, cols), MirrorMap(rows));
  DataChanged();
}

void TDataTable::MirrorColumns() {
  const int cols = NrOfColumns(), rows = NrOfRows();
  if (cols < 2) return;
  Reshape(cols, rows, MirrorMap(cols), KeepMap(rows, rows));
  DataChanged();
}

// ---- TDataTable: sorting ------------------------------------------------------------------------

void TDataTable::ExchangeCells(int c1, int r1, int c2, int r2) {
  // Value and state always move together.
  size_t a = FValues.Index(c1, r1), b = FValues.Index(c2, r2);
  std::swap(FValues.FData[a], FValues.FData[b]);
  std::swap(FStates[a], FStates[b]);
}

// perm[i] is the index (0-based, counted from `first`) of the row or column that goes to place
// first + i; low..high is the extent in the other direction. The permutation is carried out as a
// series of exchanges, each of which is reported; the result is their number.
int TDataTable::ApplyPermutation(uint8_t kind, const std::vector<int>& perm, int first, int low,
                                 int high, bool headers) {
  // kind 1 moves columns, any other kind moves rows. Place i is filled in turn from wherever the
  // wanted original now sits; that place j is always above i, since earlier places are final. Each
  // exchange settles at least one place. For example, perm [2,0,1] swaps places 0 and 2, then 1
  // and 2, giving 2 exchanges. perm must be a permutation of 0..n-1.
  const size_t n = perm.size();
  std::vector<int> at(n), pos(n);  // which original sits at a place, and where an original sits
  std::iota(at.begin(), at.end(), 0);
  std::iota(pos.begin(), pos.end(), 0);
  // The exchanges needed: one less than the length of each cycle of the permutation.
  size_t total = n;
  std::vector<char> seen(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (seen[i]) continue;
    --total;
    for (size_t k = i; !seen[k]; k = static_cast<size_t>(perm[k])) seen[k] = 1;
  }
  size_t done = 0;
  int lastPercent = -1;
  for (size_t i = 0; i < n; ++i) {
    const int want = perm[i];
    const auto j = static_cast<size_t>(pos[want]);
    if (j == i) continue;
    const int a = first + static_cast<int>(i), b = first + static_cast<int>(j);
    if (kind == 1) {
      for (int r = low; r <= high; ++r) ExchangeCells(a, r, b, r);
      // Info vectors are 0-based, while a and b are 1-based.
      if (headers) std::swap(FColInfo[a - 1], FColInfo[b - 1]);
    } else {
      for (int c = low; c <= high; ++c) ExchangeCells(c, a, c, b);
      if (headers) std::swap(FRowInfo[a - 1], FRowInfo[b - 1]);
    }
    const int displaced = at[i];
    at[i] = want;
    at[j] = displaced;
    pos[want] = static_cast<int>(i);
    pos[displaced] = static_cast<int>(j);
    ++done;
    // The stamp is captured before the callbacks run. If one of them reshapes the table, the sort
    // stops with an exception after this exchange.
    const uint64_t stamp = FShapeStamp;
    if (FOnSortExchange) FOnSortExchange(this, kind, a, b, low, high);
    if (FOnPercentDone) {
      // total is at least 1 whenever an exchange happens. With total 3 the reports are 33, 66 and
      // 100, each sent only when it changes.
      int percent = static_cast<int>(done * 100 / total);
      if (percent != lastPercent) FOnPercentDone(this, lastPercent = percent);
    }
    if (stamp != FShapeStamp) throw EORVDStructError("Class TDataTable: resized while sorting");
  }
  return static_cast<int>(done);
}

// The order of the cells (c, r) for the indexes first..last of the sorted direction: numbers by
// value, then the cells that are no number, each group in its former order.
std::vector<int> TDataTable::SortPermutation(bool byRow, int fixed, int first, int last,
                                             bool ascending) const {
  // A cell counts as a number when its state has neither the not-a-number nor the empty flag and
  // its value is not NaN. Non-numbers always go last, whatever `ascending` says, and the stable
  // sort keeps ties in place. For example, ascending [5, empty, 2, 5] gives perm [2,0,3,1].
  struct TKey {
    bool Number;
    double Value;
  };
  std::vector<TKey> keys;
  std::vector<int> perm(static_cast<size_t>(last - first + 1));
  keys.reserve(perm.size());
  for (int i = first; i <= last; ++i) {
    int c = byRow ? i : fixed, r = byRow ? fixed : i;
    double v = GetElem(c, r);
    keys.push_back({GetIsNumber(c, r) && !std::isnan(v), v});
  }
  std::iota(perm.begin(), perm.end(), 0);
  std::stable_sort(perm.begin(), perm.end(), [&](int x, int y) {
    const TKey& a = keys[x];
    const TKey& b = keys[y];
    if (a.Number != b.Number) return a.Number;
    if (!a.Number) return false;
    return ascending ? a.Value < b.Value : a.Value > b.Value;
  });
  return perm;
}

void TDataTable::SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow, bool IncludeHeaders) {
  // The range is clipped to the table, and at least two rows are needed. Only columns
  // LowCol..HighCol move; cells outside that band stay. Notifications are raised only if some
  // exchange took place.
  if (!InsideCol(SortColIx)) return;
  LowCol = std::max(LowCol, 1);
  HighCol = std::min(HighCol, NrOfColumns());
  LowRow = std::max(LowRow, 1);
  HighRow = std::min(HighRow, NrOfRows());
  if (LowCol > HighCol || LowRow >= HighRow) return;
  std::vector<int> perm = SortPermutation(false, SortColIx, LowRow, HighRow, Ascending);
  if (ApplyPermutation(2, perm, LowRow, LowCol, HighCol, IncludeHeaders) == 0) return;
  DataChanged();
  if (IncludeHeaders) SetupChanged();
}

void TDataTable::SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol,
                          int HighRow, bool IncludeHeaders) {
  // The column counterpart of SortRows: a row's values order the columns LowCol..HighCol, moving
  // only cells in rows LowRow..HighRow.
  if (!InsideRow(SortRowIx)) return;
  LowCol = std::max(LowCol, 1);
  HighCol = std::min(HighCol, NrOfColumns());
  LowRow = std::max(LowRow, 1);
  HighRow = std::min(HighRow, NrOfRows());
  if (LowRow > HighRow || LowCol >= HighCol) return;
  std::vector<int> perm = SortPermutation(true, SortRowIx, LowCol, HighCol, Ascending);
  if (ApplyPermutation(1, perm, LowCol, LowRow, HighRow, IncludeHeaders) == 0) return;
  DataChanged();
  if (IncludeHeaders) SetupChanged();
}

// ---- TDataTable: cells --------------------------------------------------------------------------

void TDataTable::SetElem(int ACol, int ARow, double Value) {
  if (!FValues.Inside(ACol, ARow)) return;
  double& v = FValues.FData[FValues.Index(ACol, ARow)];
  // Values are compared bit for bit, so writing the same NaN is no change, while 0.0 and -0.0
  // count as different.
  if (std::memcmp(&v, &Value, sizeof v) == 0) return;
  v = Value;
  DataChanged();
}

uint8_t TDataTable::GetCellState(int ACol, int ARow) const {
  return FValues.Inside(ACol, ARow) ? FStates[FValues.Index(ACol, ARow)] : 0;
}

void TDataTable::SetCellState(int ACol, int ARow, uint8_t State) {
  if (!FValues.Inside(ACol, ARow)) return;
  uint8_t& s = FStates[FValues.Index(ACol, ARow)];
  if (s == State) return;
  s = State;
  DataChanged();
}

bool TDataTable::GetIsNumber(int ACol, int ARow) const {
  // Only the state flags decide here; a NaN value with clean flags still counts as a number,
  // unlike in SortPermutation.
  return FValues.Inside(ACol, ARow) &&
         (FStates[FValues.Index(ACol, ARow)] & (dtsNotANumber | dtsEmpty)) == 0;
}

void TDataTable::InvertCellStates(uint8_t StateMask) {
  if (StateMask == 0 || FStates.empty()) return;
  // XOR toggles every bit of the mask in every cell, and DataChanged fires for any non-empty
  // table.
  for (uint8_t& s : FStates) s ^= StateMask;
  DataChanged();
}

void TDataTable::ExchangeMarkings() {
  bool changed = false;
  for (uint8_t& s : FStates) {
    uint8_t marks = s & (dtsMarkA | dtsMarkB);
    // Only cells with exactly one of the two marks swap it; cells with both or neither stay as
    // they are.
    if (marks == dtsMarkA || marks == dtsMarkB) {
      s ^= dtsMarkA | dtsMarkB;
      changed = true;
    }
  }
  if (changed) DataChanged();
}

void TDataTable::UnmarkAllCells() {
  bool changed = false;
  for (uint8_t& s : FStates) {
    if (s & (dtsMarkA | dtsMarkB)) changed = true;
    s &= static_cast<uint8_t>(~(dtsMarkA | dtsMarkB));
  }
  if (changed) DataChanged();
}

// Cells with any bit of StateMask set get Value and lose the not-a-number and empty flags, so they
// count as numbers; their marks stay. A mask of 0 fills nothing. Returns the count filled.
int TDataTable::FillMarkedCells(double Value, uint8_t StateMask) {
  int filled = 0;
  for (size_t i = 0; i < FStates.size(); ++i) {
    if ((FStates[i] & StateMask) == 0) continue;
    FValues.FData[i] = Value;
    FStates[i] &= static_cast<uint8_t>(~(dtsNotANumber | dtsEmpty));
    ++filled;
  }
  if (filled) DataChanged();
  return filled;
}

// ---- TDataTable: names, attributes, scale types -------------------------------------------------

std::string TDataTable::GetColName(int ACol) const {
  // Names are addressed 1-based and stored 0-based.
  return InsideCol(ACol) ? FColInfo[ACol - 1].Name : std::string();
}

void TDataTable::SetColName(int ACol, std::string_view Name) {
  if (!InsideCol(ACol)) return;
  // Cut to MaxDTNameLength before comparing, so an over-long name equal in its prefix causes no
  // notification.
  Name = Name.substr(0, MaxDTNameLength);
  std::string& n = FColInfo[ACol - 1].Name;
  if (n == Name) return;
  n = Name;
  SetupChanged();
}

std::string TDataTable::GetRowName(int ARow) const {
  return InsideRow(ARow) ? FRowInfo[ARow - 1].Name : std::string();
}

void TDataTable::SetRowName(int ARow, std::string_view Name) {
  if (!InsideRow(ARow)) return;
  Name = Name.substr(0, MaxDTNameLength);
  std::string& n = FRowInfo[ARow - 1].Name;
  if (n == Name) return;
  n = Name;
  SetupChanged();
}

uint8_t TDataTable::GetColAttrib(int ACol) const {
  return InsideCol(ACol) ? FColInfo[ACol - 1].Attrib : 0;
}

void TDataTable::SetColAttrib(int ACol, uint8_t Value) {
  if (!InsideCol(ACol) || FColInfo[ACol - 1].Attrib == Value) return;
  FColInfo[ACol - 1].Attrib = Value;
  SetupChanged();
}

uint8_t TDataTable::GetRowAttrib(int ARow) const {
  return InsideRow(ARow) ? FRowInfo[ARow - 1].Attrib : 0;
}

void TDataTable::SetRowAttrib(int ARow, uint8_t Value) {
  if (!InsideRow(ARow) || FRowInfo[ARow - 1].Attrib == Value) return;
  FRowInfo[ARow - 1].Attrib = Value;
  SetupChanged();
}

int TDataTable::GetMScaleType(int ACol) const {
  return InsideCol(ACol) ? FColInfo[ACol - 1].ScaleType : 0;
}

void TDataTable::SetMScaleType(int ACol, int ScaleType) {
  // ScaleType must index MScaleTypeNames and is stored in one byte.
  if (!InsideCol(ACol) || ScaleType < 0 || ScaleType >= static_cast<int>(MScaleTypeNames.size()))
    return;
  uint8_t& t = FColInfo[ACol - 1].ScaleType;
  if (t == ScaleType) return;
  t = static_cast<uint8_t>(ScaleType);
  SetupChanged();
}

std::string TDataTable::GetNominalID(int ACol, int n) const {
  if (!InsideCol(ACol) || n < 1 || n > MaxNominalIDs) return {};
  const std::vector<std::string>& ids = FColInfo[ACol - 1].IDs;
  // The ID list stays empty until a non-empty ID is set; until then every ID reads as "".
  return ids.empty() ? std::string() : ids[n - 1];
}

void TDataTable::SetNominalID(int ACol, int n, std::string_view ID) {
  if (!InsideCol(ACol) || n < 1 || n > MaxNominalIDs) return;
  ID = ID.substr(0, MaxNominalIDLength);
  std::vector<std::string>& ids = FColInfo[ACol - 1].IDs;
  // The first non-empty ID sizes the list to MaxNominalIDs; setting an empty ID on a column
  // without IDs allocates nothing.
  if (ids.empty()) {
    if (ID.empty()) return;
    ids.resize(MaxNominalIDs);
  }
  std::string& id = ids[n - 1];
  if (id == ID) return;
  id = ID;
  SetupChanged();
}

int TDataTable::OrdinalOfNominalID(int ACol, std::string_view ID, bool IgnoreCase) const {
  // Returns the 1-based slot of the first non-empty ID matching by CompareShortStrings, or 0 when
  // none matches or ID is empty.
  if (!InsideCol(ACol) || ID.empty()) return 0;
  const std::vector<std::string>& ids = FColInfo[ACol - 1].IDs;
  for (size_t i = 0; i < ids.size(); ++i)
    if (!ids[i].empty() && CompareShortStrings(ids[i], ID, IgnoreCase) == 0)
      return static_cast<int>(i) + 1;
  return 0;
}

// ---- TIntMatrix ---------------------------------------------------------------------------------

void TIntMatrix::Resize(int NrColumns, int NrRows) {
  // With the column count unchanged, the row-major buffer can simply grow or shrink at its end.
  // Otherwise the common top-left block is copied into a fresh zeroed buffer, which is built
  // before any member changes.
  if (!ValidSize(NrColumns, NrRows))
    throw EORVDStructError("Class TIntMatrix: cannot be resized to " + SizeText(NrColumns, NrRows));
  if (NrColumns == FCols) {
    SetNRows(NrRows);
    return;
  }
  std::vector<int> data;
  try {
    data.assign(static_cast<size_t>(NrColumns) * static_cast<size_t>(NrRows), 0);
  } catch (const std::exception&) {
    throw EORVDStructError("Class TIntMatrix: cannot be resized to " + SizeText(NrColumns, NrRows) +
                           " (out of memory)");
  }
  const int cols = std::min(FCols, NrColumns), rows = std::min(FRows, NrRows);
  for (int r = 0; r < rows; ++r)
    std::copy_n(FData.begin() + static_cast<ptrdiff_t>(r) * FCols, cols,
                data.begin() + static_cast<ptrdiff_t>(r) * NrColumns);
  FData.swap(data);
  FCols = NrColumns;
  FRows = NrRows;
}

void TIntMatrix::SetNRows(int NrRows) {
  if (!ValidSize(FCols, NrRows))
    throw EORVDStructError("Class TIntMatrix: cannot be resized to " + SizeText(FCols, NrRows));
  try {
    // New rows are zero.
    FData.resize(static_cast<size_t>(FCols) * static_cast<size_t>(NrRows), 0);
  } catch (const std::exception&) {
    throw EORVDStructError("Class TIntMatrix: cannot be resized to " + SizeText(FCols, NrRows) +
                           " (out of memory)");
  }
  FRows = NrRows;
}

void TIntMatrix::SetVal(int ACol, int ARow, int Value) {
  // Both indexes are 1-based and storage is row by row; out-of-range writes are ignored and reads
  // give 0.
  if (ACol >= 1 && ACol <= FCols && ARow >= 1 && ARow <= FRows)
    FData[size_t(ARow - 1) * FCols + (ACol - 1)] = Value;
}

int TIntMatrix::GetVal(int ACol, int ARow) const {
  if (ACol >= 1 && ACol <= FCols && ARow >= 1 && ARow <= FRows)
    return FData[size_t(ARow - 1) * FCols + (ACol - 1)];
  return 0;
}

// ---- Numeric routines ---------------------------------------------------------------------------

bool IsValidDecInt(std::string_view text) {
  // The runtime's conversion also takes "$", "0x" and "0X" for hexadecimal digits.
  if (text.find_first_of("$xX") != std::string_view::npos) return false;
  // Any of these characters anywhere rejects the text, so "12x" is invalid. Only the success flag
  // of TryStrToInt is used.
  int value = 0;
  return vcl::TryStrToInt(text, value);
}

// Rounds toward minus infinity and clamps to the int range: -2.5 gives -3, 2.5 gives 2, infinities
// give INT_MIN or INT_MAX, and NaN gives 0.
int IntNeg(double x) {
  if (std::isnan(x)) return 0;
  double f = std::floor(x);
  if (f <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (f >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(f);
}

}  // namespace orv
