// Base services: the cell store of TStringArray (arenas, rows, attributes, the sort permutation).
#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <stdexcept>

#include "foundation/orv_core.h"

namespace orv {

namespace {

// A column's text arena is compacted only once its unreferenced bytes reach this many and also
// make up at least half of the arena.
constexpr size_t kCompactMin = 64 * 1024;
// Limit on stored cells, counted as column stores times rows; Resize counts NrCols + 1 stores.
constexpr int64_t kMaxCells = int64_t{1} << 31;
// Each cell keeps its length in one byte, so SetString cuts longer values to this many bytes.
constexpr size_t kMaxCellBytes = 255;

[[noreturn]] void RaiseNoMemory(const std::string& what) {
  throw EORVDStructError("Class TStringArray: " + what + " (out of memory)");
}

}  // namespace

// Offset 0 of every arena holds a single zero byte, so an offset of 0 can mean "empty cell" and
// every stored record starts at offset 1 or later.
TStringArray::TStringArray() : FCols(1), FColAttr(1, 0) { FCols[0].Text.push_back(0); }

TStringArray::~TStringArray() = default;

void TStringArray::SetAllocRowsBy(int n) { FAllocRowsBy = std::max(n, 1); }

// `stored` is the physical row index, not the displayed row. A record is a length byte followed by
// that many bytes, so a cell "abc" at offset 5 occupies Text[5..8] with Text[5] == 3.
std::string_view TStringArray::Cell(const TColumnStore& c, int stored) const {
  uint32_t off = c.Off[static_cast<size_t>(stored)];
  if (off == 0) return {};
  return {reinterpret_cast<const char*>(&c.Text[off + 1]), c.Text[off]};
}

// The first pass sums the bytes still referenced plus the leading zero byte. For example, live
// cells of 3 and 5 bytes give 1 + 4 + 6 = 11. The second pass copies each live record in row order
// and rewrites its offset. FStamp is bumped, so a sort holding an earlier stamp fails
// CheckUnchanged.
void TStringArray::Compact(TColumnStore& c) {
  size_t live = 1;
  for (uint32_t off : c.Off)
    if (off != 0) live += 1 + static_cast<size_t>(c.Text[off]);
  std::vector<uint8_t> text;
  text.reserve(live);  // the only allocation: nothing below can fail half-way
  text.push_back(0);
  for (uint32_t& off : c.Off) {
    if (off == 0) continue;
    const uint8_t* p = &c.Text[off];
    off = static_cast<uint32_t>(text.size());
    text.insert(text.end(), p, p + 1 + *p);
  }
  c.Text.swap(text);
  c.Garbage = 0;
  ++FStamp;
}

void TStringArray::MaybeCompact(TColumnStore& c) {
  // Both conditions must hold. With 70,000 garbage bytes, a 120,000-byte arena is compacted and a
  // 200,000-byte arena is not.
  if (c.Garbage < kCompactMin || c.Garbage * 2 < c.Text.size()) return;
  try {
    // Compact allocates before touching anything, so a bad_alloc leaves the offsets and text as
    // they were.
    Compact(c);
  } catch (const std::bad_alloc&) {
    // The column keeps its garbage; it is still correct.
  }
}

// There are three cases. An empty value clears the offset. A value no longer than the old record
// overwrites it in place. Anything else appends a new record. Garbage counts the bytes no longer
// referenced: shrinking a 10-byte cell to 4 bytes adds 6, and dropping a record adds 1 + its
// length.
void TStringArray::WriteCell(TColumnStore& c, int stored, std::string_view v) {
  ++FStamp;
  auto s = static_cast<size_t>(stored);
  uint32_t old = c.Off[s];
  size_t oldLen = old ? c.Text[old] : 0;
  if (v.empty()) {
    c.Off[s] = 0;
    if (old) c.Garbage += 1 + oldLen;
  } else if (old && v.size() <= oldLen) {
    c.Text[old] = static_cast<uint8_t>(v.size());
    std::memcpy(&c.Text[old + 1], v.data(), v.size());
    c.Garbage += oldLen - v.size();
  } else {
    // Offsets are 32-bit, so the arena may not grow past UINT32_MAX; compacting first may free
    // enough room.
    if (c.Text.size() + 1 + v.size() > UINT32_MAX) {
      Compact(c);
      if (c.Text.size() + 1 + v.size() > UINT32_MAX)
        throw EORVDStructError("Class TStringArray: column text exceeds 4 GB");
    }
    size_t at = c.Text.size();
    // On failure the arena is cut back to `at`, so no partial record remains, and Off[s] still
    // points at the old cell because it is only set afterwards.
    try {
      c.Text.push_back(static_cast<uint8_t>(v.size()));
      c.Text.insert(c.Text.end(), v.begin(), v.end());
    } catch (const std::exception&) {
      c.Text.resize(at);
      RaiseNoMemory("cannot store a cell");
    }
    c.Off[s] = static_cast<uint32_t>(at);
    if (old) c.Garbage += 1 + oldLen;
  }
  MaybeCompact(c);
}

// Only counts the records of physical rows [from, to) as garbage; the caller must erase or resize
// away their offsets afterwards.
void TStringArray::ReleaseRows(TColumnStore& c, int from, int to) {
  for (int s = from; s < to; ++s) {
    uint32_t off = c.Off[static_cast<size_t>(s)];
    if (off) c.Garbage += 1 + static_cast<size_t>(c.Text[off]);
  }
}

// Grows by at least half the current capacity, rounded up to a multiple of FAllocRowsBy and capped
// at INT32_MAX. For example, capacity 100, 101 rows and step 16 give max(101, 150) = 150, rounded
// up to 160.
int TStringArray::CapacityFor(int rows) const {
  if (rows <= FCapacity) return FCapacity;
  int64_t grow = std::max<int64_t>(rows, int64_t{FCapacity} + FCapacity / 2);
  int64_t step = FAllocRowsBy;
  grow = (grow + step - 1) / step * step;
  return static_cast<int>(std::min<int64_t>(grow, INT32_MAX));
}

void TStringArray::ReserveRows(int rows) {
  int cap = CapacityFor(rows);
  // FCapacity is updated only after every reserve succeeds. FOrder is reserved only while a sort
  // order exists.
  if (cap == FCapacity) return;
  try {
    for (TColumnStore& c : FCols) c.Off.reserve(static_cast<size_t>(cap));
    FRowAttr.reserve(static_cast<size_t>(cap));
    if (!FOrder.empty()) FOrder.reserve(static_cast<size_t>(cap));
  } catch (const std::exception&) {
    RaiseNoMemory("cannot hold " + std::to_string(rows) + " rows");
  }
  FCapacity = cap;
}

void TStringArray::Changed() {
  if (FOnChange) FOnChange(this);
}

void TStringArray::CheckUnchanged(uint64_t stamp) const {
  // Callers compare a stamp captured before a sort; any write, insert, removal, resize or
  // compaction since then makes this throw.
  if (stamp != FStamp) throw EORVDStructError("Class TStringArray: cells changed while sorting");
}

void TStringArray::Resize(int NrCols, int NrRows) {
  // One more column store than NrCols is kept, hence the + 1 in the size check.
  if (NrCols < 0 || NrRows < 0 || (int64_t{NrCols} + 1) * NrRows > kMaxCells)
    throw EORVDStructError("Class TStringArray: cannot be resized to " + std::to_string(NrCols) +
                           " columns and " + std::to_string(NrRows) + " rows");
  const size_t oldCols = FCols.size(), newCols = static_cast<size_t>(NrCols) + 1;
  if (newCols == oldCols && NrRows == FNrRows) return;
  // The order must be a true permutation before it is filtered and extended below.
  RepairOrder();

  // Everything that allocates comes first, so a failure leaves the array as it was.
  const int cap = CapacityFor(NrRows);
  std::vector<TColumnStore> added;
  std::vector<int> order;
  try {
    for (size_t k = 0; k < std::min(oldCols, newCols); ++k) FCols[k].Off.reserve(cap);
    if (newCols > oldCols) {
      added.resize(newCols - oldCols);
      for (TColumnStore& c : added) {
        c.Text.push_back(0);
        c.Off.reserve(static_cast<size_t>(cap));
        c.Off.resize(static_cast<size_t>(NrRows), 0);
      }
    }
    FCols.reserve(newCols);
    FColAttr.reserve(newCols);
    FRowAttr.reserve(static_cast<size_t>(cap));
    if (!FOrder.empty()) {
      order.reserve(static_cast<size_t>(cap));
      // Surviving physical rows keep their display order and new rows are appended in physical
      // order. For example, [2,0,1] becomes [0,1] at two rows and [2,0,1,3] at four.
      for (int v : FOrder)
        if (v < NrRows) order.push_back(v);
      for (int v = FNrRows; v < NrRows; ++v) order.push_back(v);
    }
  } catch (const std::exception&) {
    RaiseNoMemory("cannot be resized to " + std::to_string(NrCols) + " columns and " +
                  std::to_string(NrRows) + " rows");
  }

  // From here on nothing needs new memory. Shrinking drops the surplus column stores with their
  // arenas, and Off.resize stays within the capacity reserved above.
  FCols.resize(std::min(oldCols, newCols));
  for (TColumnStore& c : FCols) {
    // The dropped rows' records are counted as garbage before their offsets are cut off.
    if (NrRows < FNrRows) ReleaseRows(c, NrRows, FNrRows);
    c.Off.resize(static_cast<size_t>(NrRows), 0);
  }
  for (TColumnStore& c : added) FCols.push_back(std::move(c));
  FColAttr.resize(newCols, 0);
  FRowAttr.resize(static_cast<size_t>(NrRows), 0);
  ++FStamp;
  if (!FOrder.empty()) FOrder.swap(order);
  FNrRows = NrRows;
  // The max keeps FCapacity at its old value when rows shrink, because reserve never releases
  // capacity.
  FCapacity = std::max(cap, FCapacity);
  for (TColumnStore& c : FCols) MaybeCompact(c);
  Changed();
}

// Keeps the shape, the row and column attributes and the sort order. Only cell text is discarded,
// and each arena is reset to its single zero byte.
void TStringArray::Clear() {
  ++FStamp;
  for (TColumnStore& c : FCols) {
    std::fill(c.Off.begin(), c.Off.end(), 0);
    c.Text.clear();
    c.Text.push_back(0);
    c.Text.shrink_to_fit();
    c.Garbage = 0;
  }
  Changed();
}

std::string TStringArray::GetString(int ACol, int ARow) const {
  if (!ValidCell(ACol, ARow)) return {};
  // The displayed row goes through Stored, so a pending sort order decides which physical cell is
  // read; an invalid cell yields an empty string.
  return std::string(Cell(FCols[static_cast<size_t>(ACol)], Stored(ARow)));
}

void TStringArray::SetString(int ACol, int ARow, std::string_view Value) {
  if (!ValidCell(ACol, ARow)) return;
  Value = Value.substr(0, kMaxCellBytes);
  TColumnStore& c = FCols[static_cast<size_t>(ACol)];
  int s = Stored(ARow);
  // Writing an equal value changes nothing: no stamp bump and no change notification.
  if (Cell(c, s) == Value) return;
  WriteCell(c, s, Value);
  Changed();
}

uint8_t TStringArray::GetRowAttrib(int ARow) const {
  // Rows are 1-based here, and the attribute belongs to the physical row, so it moves with the row
  // under a sort order.
  return ARow >= 1 && ARow <= FNrRows ? FRowAttr[static_cast<size_t>(Stored(ARow))] : 0;
}

void TStringArray::SetRowAttrib(int ARow, uint8_t Value) {
  if (ARow >= 1 && ARow <= FNrRows) FRowAttr[static_cast<size_t>(Stored(ARow))] = Value;
}

uint8_t TStringArray::GetColAttrib(int ACol) const {
  // Columns are indexed from 0 here, across all stored columns.
  return ACol >= 0 && ACol < static_cast<int>(FColAttr.size()) ? FColAttr[ACol] : 0;
}

void TStringArray::SetColAttrib(int ACol, uint8_t Value) {
  if (ACol >= 0 && ACol < static_cast<int>(FColAttr.size())) FColAttr[ACol] = Value;
}

void TStringArray::InsertRow(int r) {
  // r may be FNrRows + 1 to append. The growth check uses the current column-store count.
  if (r < 1 || r > FNrRows + 1) return;
  if (static_cast<int64_t>(FCols.size()) * (int64_t{FNrRows} + 1) > kMaxCells)
    throw EORVDStructError("Class TStringArray: cannot hold another row");
  RepairOrder();
  ReserveRows(FNrRows + 1);
  // The new physical row goes just before the one now displayed at r. With FOrder [2,0,1] and r =
  // 1, s = 2: the entries become [3,0,1], then [2,3,0,1], so the new row shows first.
  const int s = r <= FNrRows ? Stored(r) : FNrRows;
  for (TColumnStore& c : FCols) c.Off.insert(c.Off.begin() + s, 0);
  FRowAttr.insert(FRowAttr.begin() + s, 0);
  if (!FOrder.empty()) {
    for (int& v : FOrder)
      if (v >= s) ++v;
    FOrder.insert(FOrder.begin() + (r - 1), s);
  }
  ++FNrRows;
  ++FStamp;
  Changed();
}

void TStringArray::RemoveRow(int r) {
  // This mirrors InsertRow. With FOrder [2,0,1] and r = 1, s = 2 is removed: erasing the first
  // entry leaves [0,1], and no entry exceeds 2.
  if (r < 1 || r > FNrRows) return;
  RepairOrder();
  const int s = Stored(r);
  for (TColumnStore& c : FCols) {
    ReleaseRows(c, s, s + 1);
    c.Off.erase(c.Off.begin() + s);
    MaybeCompact(c);
  }
  FRowAttr.erase(FRowAttr.begin() + s);
  if (!FOrder.empty()) {
    FOrder.erase(FOrder.begin() + (r - 1));
    for (int& v : FOrder)
      if (v > s) --v;
  }
  --FNrRows;
  ++FStamp;
  Changed();
}

void TStringArray::UnSort() {
  // Swapping with a temporary frees the buffer. An empty FOrder stands for the identity order, as
  // SetSortOrder's iota start shows.
  std::vector<int>().swap(FOrder);
  FOrderChecked = true;
}

// Permutes every column's offsets and the row attributes into display order, then drops FOrder.
// The arenas themselves are not moved. Both scratch buffers are allocated first, so a failure
// leaves the array untouched.
void TStringArray::CommitSorting() {
  if (FOrder.empty()) return;
  RepairOrder();
  std::vector<uint32_t> off;
  std::vector<uint8_t> attr;
  try {
    off.resize(static_cast<size_t>(FNrRows));
    attr.resize(static_cast<size_t>(FNrRows));
  } catch (const std::exception&) {
    RaiseNoMemory("cannot commit the sort order");
  }
  for (TColumnStore& c : FCols) {
    for (size_t i = 0; i < off.size(); ++i) off[i] = c.Off[static_cast<size_t>(FOrder[i])];
    std::copy(off.begin(), off.end(), c.Off.begin());
  }
  for (size_t i = 0; i < attr.size(); ++i) attr[i] = FRowAttr[static_cast<size_t>(FOrder[i])];
  std::copy(attr.begin(), attr.end(), FRowAttr.begin());
  ++FStamp;
  UnSort();
}

int TStringArray::GetSortOrder(int i) const {
  // Returns the 1-based physical row shown at display position i, or 0 outside 1..FNrRows.
  return i >= 1 && i <= FNrRows ? Stored(i) + 1 : 0;
}

// Writes a single entry without checking for duplicates; clearing FOrderChecked makes the next
// RepairOrder resolve them. Setting an identity entry while no order exists allocates nothing. The
// reserve of FCapacity lets later row inserts extend FOrder without a separate growth step.
void TStringArray::SetSortOrder(int i, int v) {
  if (i < 1 || i > FNrRows || v < 1 || v > FNrRows) return;
  if (FOrder.empty()) {
    if (v == i) return;
    try {
      FOrder.reserve(static_cast<size_t>(FCapacity));
      FOrder.resize(static_cast<size_t>(FNrRows));
    } catch (const std::exception&) {
      RaiseNoMemory("cannot hold a sort order");
    }
    std::iota(FOrder.begin(), FOrder.end(), 0);
  }
  FOrder[static_cast<size_t>(i) - 1] = v - 1;
  FOrderChecked = false;
}

// The first occurrence of each physical index keeps its place, and later repeats receive the
// unused indexes in ascending order. For example, [1,1,2] becomes [1,0,2]. There are as many
// repeats as unused indexes, so `next` never runs past the end. Entries must lie in 0..FNrRows-1,
// which SetSortOrder enforces.
void TStringArray::RepairOrder() {
  if (FOrderChecked) return;
  std::vector<char> seen(static_cast<size_t>(FNrRows), 0);
  std::vector<size_t> repeated;
  for (size_t i = 0; i < FOrder.size(); ++i) {
    char& f = seen[static_cast<size_t>(FOrder[i])];
    if (f) repeated.push_back(i);
    f = 1;
  }
  size_t next = 0;
  for (size_t i : repeated) {
    while (seen[next]) ++next;
    FOrder[i] = static_cast<int>(next);
    seen[next] = 1;
  }
  FOrderChecked = true;
}

size_t TStringArray::MemoryUsed() const {
  // Counts the reserved capacities, not the sizes, and ignores heap bookkeeping.
  size_t n = sizeof(*this) + FCols.capacity() * sizeof(TColumnStore) + FRowAttr.capacity() +
             FColAttr.capacity() + FOrder.capacity() * sizeof(int);
  for (const TColumnStore& c : FCols) n += c.Off.capacity() * sizeof(uint32_t) + c.Text.capacity();
  return n;
}

}  // namespace orv
