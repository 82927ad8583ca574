// The report list's data container TRLData: cells, columns, check marks, formats, sorting and
// the clipboard text.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <typeinfo>

#include "replist/orv_replist_data.h"
#include "replist/orv_replist_data_impl.h"
#include "vcl/clipbrd.h"
#include "vcl/streaming.h"

namespace orv {

namespace {

// Bit of a row attribute that the check-mark routines test when AffectEnabledRowsOnly is set; rows
// with this bit are skipped.
constexpr uint8_t kRowDisabled = 64;
// Upper bound used to clamp counts and parsed integers into the 32-bit int range (2147483647).
constexpr int64_t kMaxInt = INT32_MAX;

}  // namespace

namespace rldetail {

// The UTF-8 form of every ANSI byte, taken once from the platform's conversion, so that the
// clipboard text of a large table converts without a call per cell.
struct TAnsiUtf8Table {
  // Bytes[b] holds the UTF-8 bytes of ANSI byte b and Len[b] says how many of them are used.
  std::array<std::array<char, 4>, 256> Bytes{};
  std::array<uint8_t, 256> Len{};
};

// Built on the first call through a function-local static, so C++ runs the initializer only once,
// even with concurrent first calls; later calls only return the reference.
const TAnsiUtf8Table& AnsiUtf8() {
  static const TAnsiUtf8Table table = [] {
    TAnsiUtf8Table t;
    for (int b = 0; b < 256; ++b) {
      std::string u = vcl::AnsiToUtf8(std::string(1, static_cast<char>(b)));
      // The length is capped at four so the memcpy below can never write past the four-byte entry.
      t.Len[b] = static_cast<uint8_t>(std::min<size_t>(u.size(), 4));
      std::memcpy(t.Bytes[b].data(), u.data(), t.Len[b]);
    }
    return t;
  }();
  return table;
}

// Appends the ANSI text as UTF-8; runs of ASCII are copied as they are.
void AppendUtf8(std::string& out, std::string_view ansi) {
  // Each byte below 0x80 is already valid UTF-8, so each ASCII run goes out in one append. Only
  // the high bytes are looked up one by one. For "ab\xE9c", "ab" is copied, then the table bytes
  // of 0xE9, then "c".
  const TAnsiUtf8Table& t = AnsiUtf8();
  size_t i = 0;
  const size_t n = ansi.size();
  while (i < n) {
    size_t j = i;
    while (j < n && static_cast<uint8_t>(ansi[j]) < 0x80) ++j;
    out.append(ansi.data() + i, j - i);
    for (; j < n && static_cast<uint8_t>(ansi[j]) >= 0x80; ++j) {
      auto b = static_cast<uint8_t>(ansi[j]);
      out.append(t.Bytes[b].data(), t.Len[b]);
    }
    i = j;
  }
}

// The reserve is only a starting size: ASCII text fits exactly, and non-ASCII text lets the string
// grow as the table entries are appended.
std::string Utf8Of(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  AppendUtf8(out, ansi);
  return out;
}

// The ANSI bytes of a UTF-8 text, at most Max of them. No character takes more than four bytes
// of UTF-8, so only the first 4 * Max bytes can matter.
std::string AnsiOf(std::string_view utf8, size_t Max) {
  // The input is cut to 4 * Max bytes before the conversion, so a huge text is never converted in
  // full. With Max 3, at most 12 bytes are converted and the result is cut to 3 ANSI bytes.
  std::string a = vcl::Utf8ToAnsi(utf8.substr(0, std::min(utf8.size(), 4 * Max)));
  if (a.size() > Max) a.resize(Max);
  return a;
}

// Cell texts are stored with at most vcl::ShortStringMaxLength ANSI bytes.
std::string ShortOf(std::string_view utf8) { return AnsiOf(utf8, vcl::ShortStringMaxLength); }

// The default name of column k: ColumnName(3) gives "C-3". New columns and Clear use it.
std::string ColumnName(int k) { return "C-" + std::to_string(k); }

}  // namespace rldetail

namespace {

using namespace rldetail;

// A decimal integer (optional sign, then digits) at the start of s; 0 when there is none. The
// value saturates at the 32-bit range.
int LeadingInt(std::string_view s) {
  // "-42abc" gives -42, "abc" and a lone "-" give 0, and "99999999999" stops growing at
  // 2147483647. A negative value saturates at -2147483647.
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    v = std::min<int64_t>(v * 10 + (s[i] - '0'), kMaxInt);
  return static_cast<int>(negative ? -v : v);
}

bool ContainsNoCase(std::string_view s, std::string_view sub) {
  // True when NumberedPos, called with these arguments, reports a position above 0 for sub within
  // s.
  return NumberedPos(sub, s, 1, 1, true) > 0;
}

// Switches the string array's change notification off while it lives.
class TSilentChanges {
 public:
  // Keeps the current OnChange handler and clears it, so the cell rewrites made while this object
  // lives fire no notifications.
  explicit TSilentChanges(TStringArray* s) : FStrings(s), FSaved(s->OnChange()) {
    s->SetOnChange(nullptr);
  }
  // The saved handler is put back when the scope ends, also when an exception leaves it. Copying
  // is deleted so the handler is restored exactly once.
  ~TSilentChanges() { FStrings->SetOnChange(std::move(FSaved)); }
  TSilentChanges(const TSilentChanges&) = delete;
  TSilentChanges& operator=(const TSilentChanges&) = delete;

 private:
  TStringArray* FStrings;
  vcl::TNotifyEvent FSaved;
};

}  // namespace

// Traced on "[#cabc][12]x|y": the first ']' is at 6 and '[' at 0, so the group is "#cabc". It
// gives ReadOnly, Kind 'c' and Options "abc". The rest "[12]x|y" gives Width 12 and Default "x|y".
// A format without ']' becomes the Default as a whole, with HasClosingBracket false.
TColFormatParts ParseColumnFormat(std::string_view Format) {
  TColFormatParts p;
  const size_t close = Format.find(']');
  if (close == std::string_view::npos) {
    p.Default = std::string(Format);
    return p;
  }
  // GetCellDefaultValue gives no default at all unless this flag is set.
  p.HasClosingBracket = true;
  const size_t open = Format.find('[');
  // When '[' is missing (npos) or comes after the first ']', no kind is read, but the text after
  // ']' is still parsed.
  if (open < close) {
    std::string_view group = Format.substr(open + 1, close - open - 1);
    if (!group.empty() && group[0] == '#') {
      p.ReadOnly = true;
      group.remove_prefix(1);
    }
    // An empty group such as "[]" or "[#]" leaves Kind as '\0', which matches no case in
    // GetCellDefaultValue.
    p.Kind = group.empty() ? '\0' : group[0];
    if (!group.empty()) p.Options = std::string(group.substr(1));
  }
  std::string_view rest = Format.substr(close + 1);
  const size_t wOpen = rest.find('['), wClose = rest.find(']');
  // The npos test is needed because a '[' with no later ']' would still pass wOpen < wClose when
  // wClose is npos.
  if (wOpen < wClose && wClose != std::string_view::npos) {
    std::string_view digits = rest.substr(wOpen + 1, wClose - wOpen - 1);
    int w = 0;
    // Empty digits or any non-digit leave w at 0. A width below 1, as in "[0]" or "[x]", is not
    // set, but its bracket group is still cut from the default.
    bool valid = !digits.empty();
    for (char ch : digits) valid = valid && ch >= '0' && ch <= '9';
    if (valid) w = LeadingInt(digits);
    if (w >= 1) p.Width = w;
    rest.remove_prefix(wClose + 1);
  }
  p.Default = std::string(rest);
  return p;
}

// ---- lifecycle

TRLData::TRLData(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), FCommonHeader("ORV Report Listview") {
  // Held by unique_ptr so that the array is freed if a column vector below fails to allocate.
  auto strings = std::make_unique<TStringArray>();
  strings->SetAllocRowsBy(10);
  // One column and one row, matching the single column set up below.
  strings->Resize(1, 1);
  strings->Clear();
  try {
    FColName.assign(1, ColumnName(1));
    FColumnFormat.assign(1, std::string());
    FColButMode.assign(1, cmNone);
  } catch (const std::exception&) {
    // Any standard exception from the column vectors surfaces as an EORVRLDataError naming the
    // component.
    throw EORVRLDataError(ComponentMessage("failed to initialize (out of memory)"));
  }
  // Ownership passes to the Strings field only after every step that can fail; the destructor
  // deletes it.
  Strings = strings.release();
  ConnectStrings(Strings);
}

TRLData::~TRLData() { delete Strings; }

std::string TRLData::ComponentMessage(const std::string& problem) const {
  // For a component named "RL1" this gives: Component "RL1": failed to initialize (out of memory).
  return "Component \"" + Name() + "\": " + problem;
}

// Each new string array gets a TSortRelay bound to this container. Sort recognizes it by its type
// and its Data pointer, so it can drop it for a sort.
void TRLData::ConnectStrings(TStringArray* s) { s->SetOnBeforeSortExchange(TSortRelay{this}); }

void TRLData::SetFeedback(int64_t cells) {
  // The cell count is clamped to 1..2147483647, and the step is about one percent of it: 2500
  // cells give step 26, and 50 cells give 1.
  FFeedbkNumCells = static_cast<int>(std::clamp<int64_t>(cells, 1, kMaxInt));
  FFeedbkStep = FFeedbkNumCells / 100 + 1;
}

void TRLData::AssignTo(vcl::TPersistent* Dest) {
  // Assigning is delegated to Dest only when Dest is exactly a TRLData or of this object's own
  // dynamic type; any other destination goes to the base class.
  if (Dest != nullptr && (typeid(*Dest) == typeid(TRLData) || typeid(*Dest) == typeid(*this))) {
    Dest->Assign(this);
    return;
  }
  vcl::TComponent::AssignTo(Dest);
}

void TRLData::Assign(vcl::TPersistent* Source) {
  // dynamic_cast accepts a TRLData or any class derived from it; other sources go to the base
  // class.
  auto* src = dynamic_cast<TRLData*>(Source);
  if (src == nullptr) {
    vcl::TComponent::Assign(Source);
    return;
  }
  // Everything is built aside first, so a failure leaves this container as it was (and assigning
  // a container to itself reads nothing it has already changed).
  const int cols = src->FNrOfCols, rows = src->FNrOfRows;
  std::vector<TNameStrType> names;
  std::vector<TColFmtString> formats;
  std::vector<TCheckMode> modes;
  TBeforeSortExchgEvent onSort;
  std::string comment, header, dataID;
  try {
    names = src->FColName;
    formats = src->FColumnFormat;
    modes = src->FColButMode;
    onSort = src->FOnBefSortExc;
    comment = src->FComment;
    header = src->FCommonHeader;
    dataID = src->FDataID;
  } catch (const std::bad_alloc&) {
    throw EORVRLDataError(ComponentMessage("not enough memory on heap"));
  }

  // The copy is built in a separate array, so the current Strings stays intact until every copy
  // step has succeeded.
  auto fresh = std::make_unique<TStringArray>();
  const TStringArray& from = *src->Strings;
  try {
    fresh->SetAllocRowsBy(from.AllocRowsBy());
    // At least one row, like the constructor's array, even when the source has none.
    fresh->Resize(cols, std::max(rows, 1));
    // Column attributes are copied for columns 1..cols. The cell loop below also copies column 0.
    for (int c = 1; c <= cols; ++c) fresh->SetColAttrib(c, from.GetColAttrib(c));
    // Rows go to the stored places they have in the source, and the permutation follows, so the
    // copy shows the same order and UnSort brings back the same stored order.
    for (int p = 1; p <= rows; ++p) {
      // If position 1 of the source shows stored row 3, the copy fills its stored row 3 with those
      // cells and attributes. The loop below then sets position 1 to 3.
      const int s = from.GetSortOrder(p);
      for (int c = 0; c <= cols; ++c) fresh->SetString(c, s, from.GetStringView(c, p));
      fresh->SetRowAttrib(s, from.GetRowAttrib(p));
    }
    // The permutation is set only after every stored row has been filled.
    for (int p = 1; p <= rows; ++p) fresh->SetSortOrder(p, from.GetSortOrder(p));
  } catch (const std::exception& e) {
    // The underlying message is kept in parentheses after the component's name.
    throw EORVError(ComponentMessage("cannot copy the table (" + std::string(e.what()) + ")"));
  }

  // From here on nothing allocates: plain assignments and swaps commit the copy, and the old array
  // is deleted only after that.
  FSortColumn = src->FSortColumn;
  FSortColumnSec = src->FSortColumnSec;
  FSortOrder = src->FSortOrder;
  FSortToggle = src->FSortToggle;
  FComment.swap(comment);
  FCommonHeader.swap(header);
  FDataID.swap(dataID);
  FOnBefSortExc.swap(onSort);
  FColName.swap(names);
  FColumnFormat.swap(formats);
  FColButMode.swap(modes);
  FNrOfCols = cols;
  FNrOfRows = rows;
  // Sized like the array: max(rows, 1) rows of cols + 1 cells, column 0 included.
  SetFeedback(int64_t{std::max(rows, 1)} * (cols + 1));
  delete Strings;
  Strings = fresh.release();
  // The fresh array needs its own sort relay, like the one the constructor connects.
  ConnectStrings(Strings);
}

// ---- sizes and simple properties

void TRLData::CheckCellCount(int Cols, int Rows) const {
  // Computed in 64 bits so a huge column or row count cannot overflow. The + 1 counts column 0: 9
  // columns and 1000 rows count as 10000 cells.
  if ((int64_t{Cols} + 1) * Rows > kRLMaxCells)
    throw EORVError(ComponentMessage("cannot hold " + std::to_string(Cols) + " columns and " + std::to_string(Rows) +
                                     " rows (at most " + std::to_string(kRLMaxCells) + " cells)"));
}

void TRLData::SetNrOfColumns(int Value) {
  // At least one column. The row count used for the array is at least 1, even when FNrOfRows is 0.
  const int n = std::max(Value, 1);
  const int rows = std::max(FNrOfRows, 1);
  // The new column arrays first, then the cells: whichever fails, nothing has changed yet.
  std::vector<TNameStrType> names;
  std::vector<TColFmtString> formats;
  std::vector<TCheckMode> modes;
  try {
    // The first min(new, old) entries are kept. Going from 3 to 5 columns keeps three entries and
    // adds "C-4" and "C-5", with empty formats and cmNone; going from 5 to 2 keeps the first two.
    const auto keep = static_cast<size_t>(std::min(n, FNrOfCols));
    names.reserve(static_cast<size_t>(n));
    formats.reserve(static_cast<size_t>(n));
    modes.reserve(static_cast<size_t>(n));
    names.assign(FColName.begin(), FColName.begin() + keep);
    formats.assign(FColumnFormat.begin(), FColumnFormat.begin() + keep);
    modes.assign(FColButMode.begin(), FColButMode.begin() + keep);
    for (int k = static_cast<int>(keep) + 1; k <= n; ++k) names.push_back(ColumnName(k));
    formats.resize(static_cast<size_t>(n));
    modes.resize(static_cast<size_t>(n), cmNone);
  } catch (const std::exception&) {
    throw EORVRLDataError(ComponentMessage("not enough memory on heap"));
  }
  // Checked after the vectors are built, but before the cells are resized.
  CheckCellCount(n, rows);
  try {
    Strings->Resize(n, rows);
  } catch (const std::exception& e) {
    throw EORVError(ComponentMessage("cannot hold " + std::to_string(n) + " columns and " +
                                     std::to_string(rows) + " rows (" + e.what() + ")"));
  }
  // Committed only after Resize succeeded, so a refused size leaves the count and the column
  // arrays unchanged.
  FNrOfCols = n;
  SetFeedback(int64_t{rows} * (n + 1));
  FColName.swap(names);
  FColumnFormat.swap(formats);
  FColButMode.swap(modes);
}

void TRLData::SetNrOfRows(int Value) {
  // A negative value counts as 0. The array is then resized to zero rows, unlike RemoveRow, which
  // keeps one emptied row.
  const int n = std::max(Value, 0);
  CheckCellCount(FNrOfCols, n);
  try {
    Strings->Resize(FNrOfCols, n);
  } catch (const std::exception& e) {
    throw EORVError(ComponentMessage("cannot hold " + std::to_string(FNrOfCols) + " columns and " +
                                     std::to_string(n) + " rows (" + e.what() + ")"));
  }
  FNrOfRows = n;
  SetFeedback(int64_t{n} * (FNrOfCols + 1));
}

void TRLData::SetCommonHeader(const std::string& Value) {
  // The string is assigned only when it differs.
  if (Value != FCommonHeader) FCommonHeader = Value;
}

void TRLData::SetSecondarySortColumn(int Value) {
  // Accepts -1, the value UnSort sets, and 0..FNrOfCols; any other value is ignored without an
  // error.
  if (Value >= -1 && Value <= FNrOfCols) FSortColumnSec = Value;
}

// ---- columns

std::string TRLData::GetColName(int ColNr) const {
  // Column numbers are 1-based. Names are stored as ANSI and returned as UTF-8; an invalid column
  // gives "".
  return ValidCol(ColNr) ? Utf8Of(FColName[ColNr - 1]) : std::string();
}

void TRLData::SetColName(int ColNr, const std::string& Value) {
  // Converted to ANSI and cut to NameStrMaxLength bytes. Writes to invalid columns are ignored.
  if (ValidCol(ColNr)) FColName[ColNr - 1] = AnsiOf(Value, NameStrMaxLength);
}

std::string TRLData::GetColumnFormat(int ColNr) const {
  return ValidCol(ColNr) ? Utf8Of(FColumnFormat[ColNr - 1]) : std::string();
}

void TRLData::SetColumnFormat(int ColNr, const std::string& Value) {
  // Converted to ANSI and cut to ColFmtMaxLength bytes.
  if (ValidCol(ColNr)) FColumnFormat[ColNr - 1] = AnsiOf(Value, ColFmtMaxLength);
}

TCheckMode TRLData::GetColCheckMode(int ColNr) const {
  return ValidCol(ColNr) ? FColButMode[ColNr - 1] : cmNone;
}

void TRLData::SetColCheckMode(int ColNr, TCheckMode Value) {
  // Unknown mode values and invalid columns are ignored. In a check column, byte 0 of each
  // non-empty cell is the mark, and the text follows it.
  if (!ValidCol(ColNr) || (Value != cmNone && Value != cmBox && Value != cmRadio)) return;
  const TCheckMode from = FColButMode[ColNr - 1];
  if (from == Value) return;
  // Notifications stay off while every cell of the column is rewritten, and come back at the end
  // of the scope.
  TSilentChanges silent(Strings);
  // A column becoming a check column gets a blank mark slot in front of each non-empty cell; empty
  // cells stay empty and read as unchecked.
  if (from == cmNone) {
    for (int r = 1; r <= FNrOfRows; ++r) {
      std::string raw = Strings->GetString(ColNr, r);
      if (!raw.empty()) Strings->SetString(ColNr, r, " " + raw);
    }
  } else if (Value == cmNone) {
    // Leaving check mode strips byte 0, the mark, from each non-empty cell.
    for (int r = 1; r <= FNrOfRows; ++r) {
      std::string raw = Strings->GetString(ColNr, r);
      if (!raw.empty()) Strings->SetString(ColNr, r, std::string_view(raw).substr(1));
    }
  } else if (from == cmBox) {  // to cmRadio
    // A radio column keeps at most one mark, so a box column turning into a radio column loses all
    // its marks. A radio column turning into a box column keeps its marks.
    SetAllCheckmarksOfColIntern(ColNr, false, false);
  }
  FColButMode[ColNr - 1] = Value;
}

// True only for cmBox; a radio column reads false here.
bool TRLData::GetCheckedCol(int ColNr) const { return GetColCheckMode(ColNr) == cmBox; }

void TRLData::SetCheckedCol(int ColNr, bool Value) {
  // Passing false turns a box or radio column into a plain column.
  SetColCheckMode(ColNr, Value ? cmBox : cmNone);
}

int TRLData::ColumnIndex(const std::string& Head, bool PartialMatch) const {
  // An empty partial pattern would be found in every name, so it is refused.
  if (PartialMatch && Head.empty()) return -1;
  const std::string head = vcl::AnsiLowerCase(Head);
  // The search runs from the last column down, so with duplicate names the highest-numbered match
  // wins. Both sides are lowercased with AnsiLowerCase.
  for (int c = FNrOfCols; c >= 1; --c) {
    const std::string name = vcl::AnsiLowerCase(Utf8Of(FColName[c - 1]));
    if (PartialMatch ? name.find(head) != std::string::npos : name == head) return c;
  }
  return -1;
}

// ---- cells

std::string TRLData::GetElem(int ACol, int ARow) const {
  // Out-of-range cells read as "". Check columns lose their mark byte before the conversion to
  // UTF-8.
  if (!ValidCell(ACol, ARow)) return {};
  const std::string_view raw = Strings->GetStringView(ACol, ARow);
  std::string_view text = raw;
  if (IsCheckCol(ACol) && !text.empty()) text.remove_prefix(1);
  return Utf8Of(text);
}

void TRLData::SetElem(int ACol, int ARow, const std::string& Value) {
  if (!ValidCell(ACol, ARow)) return;
  // The text is capped at the short-string length, then a check cell gets its present mark in
  // front of it. An empty cell gets a blank mark.
  std::string v = ShortOf(Value);
  if (IsCheckCol(ACol)) {
    const std::string_view raw = Strings->GetStringView(ACol, ARow);
    v.insert(v.begin(), raw.empty() ? ' ' : raw[0]);
  }
  Strings->SetString(ACol, ARow, v);
}

bool TRLData::GetElemChecked(int ACol, int ARow) const {
  if (!ValidCell(ACol, ARow) || !IsCheckCol(ACol)) return false;
  const std::string_view raw = Strings->GetStringView(ACol, ARow);
  // Any first byte other than a blank counts as checked.
  return !raw.empty() && raw[0] != ' ';
}

void TRLData::SetElemChecked(int ACol, int ARow, bool Value) {
  if (!ValidCell(ACol, ARow) || !IsCheckCol(ACol)) return;
  // In a radio column every call clears the whole column first, so at most one row stays checked.
  // Setting false thus clears them all.
  if (FColButMode[ACol - 1] == cmRadio) SetAllCheckmarksOfColIntern(ACol, false, false);
  std::string raw = Strings->GetString(ACol, ARow);
  // An empty cell gets a one-byte slot for its mark.
  if (raw.empty()) raw = " ";
  raw[0] = Value ? 'X' : ' ';
  Strings->SetString(ACol, ARow, raw);
}

// The mark byte is dropped and blanks are trimmed. An empty text gives 0, and commas become
// points: " 3,5 " reads as 3.5. A text that is no number after this, such as "abc", throws
// EORVDStructError with the cell's position and raw text.
double TRLData::GetAsNumber(int ACol, int ARow) const {
  if (!ValidCell(ACol, ARow)) return 0;
  const std::string_view raw = Strings->GetStringView(ACol, ARow);
  std::string_view t = raw;
  if (IsCheckCol(ACol) && !t.empty()) t.remove_prefix(1);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (t.empty()) return 0;
  std::string text(t);
  std::replace(text.begin(), text.end(), ',', '.');
  static const vcl::TFormatSettings kPointSettings;  // "." as the decimal separator
  double v = 0;
  if (!vcl::TryStrToFloat(text, v, kPointSettings))
    throw EORVDStructError("Class TRLData: invalid numeric string: [" + std::to_string(ACol) + "," +
                           std::to_string(ARow) + "]: " + Utf8Of(raw));
  return v;
}

std::string TRLData::GetCellDefaultValue(int ACol, int ARow) const {
  const TColFormatParts p =
      ParseColumnFormat(ValidCol(ACol) ? std::string_view(FColumnFormat[ACol - 1]) : "");
  // Without a closing bracket in the column's format there is no default. Invalid columns parse an
  // empty format, so they also give none.
  if (!p.HasClosingBracket) return {};
  const std::string_view def = p.Default;
  switch (p.Kind) {
    case 's':
      // With "$pwd$12" the length is read after the first five characters, giving 12, clamped to
      // 0..255. The number is only found when "$pwd$" starts the default.
      if (ContainsNoCase(def, "$pwd$"))
        return InventPassword(
            std::clamp(LeadingInt(def.substr(std::min<size_t>(5, def.size()))), 0, 255));
      return Utf8Of(def);
    case 'c':
    case 'l':
      // The text before the first '|': "red|green|blue" gives "red". A default without '|' is
      // returned whole.
      return Utf8Of(def.substr(0, def.find('|')));
    case 'd':
      return Utf8Of(def);
    case 'e':
    case 'f':
    case 'h':
    case 'i': {
      // Without "rix", in any letter case, the default text is returned as written. Otherwise the
      // row number is formatted, with the count that follows the first three characters.
      if (!ContainsNoCase(def, "rix")) return Utf8Of(def);
      const int n = LeadingInt(def.substr(std::min<size_t>(3, def.size())));
      // For 'e' and 'f', the row goes through strff with the count clamped to 0..20.
      if (p.Kind == 'e' || p.Kind == 'f') return strff(ARow, 1, std::clamp(n, 0, 20));
      if (p.Kind == 'h') {
        // For 'h', row 26 with "rix4" gives "001A". Only the lowest digits are kept, and a
        // negative row is taken as its unsigned 32-bit value.
        const int digits = std::clamp(n, 1, 8);
        auto v = static_cast<uint32_t>(ARow);
        std::string hex(static_cast<size_t>(digits), '0');
        for (int i = digits - 1; i >= 0; --i, v >>= 4) hex[i] = "0123456789ABCDEF"[v & 15];
        return hex;
      }
      const int digits = std::clamp(n, 1, 255);
      // Row 7 with "rix3" gives "007", and row 345 with "rix2" keeps the lowest digits, "45". The
      // magnitude is taken in 64 bits so the most negative int cannot overflow, and a negative row
      // gets a leading "-".
      int64_t v = ARow < 0 ? -int64_t{ARow} : ARow;
      std::string dec(static_cast<size_t>(digits), '0');
      for (int i = digits - 1; i >= 0 && v > 0; --i, v /= 10)
        dec[i] = static_cast<char>('0' + v % 10);
      return ARow < 0 ? "-" + dec : dec;
    }
    default:
      // Any other kind gives no default.
      return {};
  }
}

// Fills columns 1..FNrOfCols of every row; column 0 is not touched. Check cells keep their state,
// written back as 'X' or a blank.
void TRLData::Fill(const std::string& s) {
  const std::string v = ShortOf(s);
  for (int c = 1; c <= FNrOfCols; ++c) {
    const bool check = IsCheckCol(c);
    for (int r = 1; r <= FNrOfRows; ++r) {
      if (!check) {
        Strings->SetString(c, r, v);
        continue;
      }
      const std::string_view raw = Strings->GetStringView(c, r);
      const char mark = !raw.empty() && raw[0] != ' ' ? 'X' : ' ';
      Strings->SetString(c, r, mark + v);
    }
  }
}

// Column names, formats and modes go back to their defaults. FNrOfCols and FNrOfRows stay as they
// are.
void TRLData::Clear() {
  Strings->Clear();
  for (int k = 1; k <= FNrOfCols; ++k) {
    FColName[k - 1] = ColumnName(k);
    FColumnFormat[k - 1].clear();
    FColButMode[k - 1] = cmNone;
  }
}

// Copies columns 0..FNrOfCols and the row attribute. Out-of-range rows or Source == Target do
// nothing.
void TRLData::CopyRow(int Source, int Target) {
  if (Source < 1 || Source > FNrOfRows || Target < 1 || Target > FNrOfRows || Source == Target)
    return;
  for (int c = 0; c <= FNrOfCols; ++c) Strings->SetString(c, Target, Strings->GetString(c, Source));
  Strings->SetRowAttrib(Target, Strings->GetRowAttrib(Source));
}

// ---- check marks

void TRLData::SetAllCheckmarksOfColIntern(int Column, bool Checked, bool AffectEnabledRowsOnly) {
  // Clearing works on box and radio columns alike, but checking every row of a radio column is
  // refused.
  if (!IsCheckCol(Column)) return;
  if (Checked && FColButMode[Column - 1] == cmRadio) return;  // a radio column keeps one mark
  const char mark = Checked ? 'X' : ' ';
  for (int r = 1; r <= FNrOfRows; ++r) {
    // With AffectEnabledRowsOnly, rows whose attribute has the kRowDisabled bit keep their marks.
    if (AffectEnabledRowsOnly && (Strings->GetRowAttrib(r) & kRowDisabled)) continue;
    std::string raw = Strings->GetString(Column, r);
    if (raw.empty()) raw = " ";
    raw[0] = mark;
    Strings->SetString(Column, r, raw);
  }
}

void TRLData::SetAllCheckmarksOfCol(int Column, bool Checked) {
  SetAllCheckmarksOfColIntern(Column, Checked, false);
}

void TRLData::InvertAllCheckmarksOfColIntern(int Column, bool AffectEnabledRowsOnly) {
  // Only box columns invert; radio and plain columns are left as they are.
  if (GetColCheckMode(Column) != cmBox) return;
  for (int r = 1; r <= FNrOfRows; ++r) {
    if (AffectEnabledRowsOnly && (Strings->GetRowAttrib(r) & kRowDisabled)) continue;
    std::string raw = Strings->GetString(Column, r);
    if (raw.empty()) raw = " ";
    // Every first character other than a blank reads as checked, so every one of them clears.
    raw[0] = raw[0] == ' ' ? 'X' : ' ';
    Strings->SetString(Column, r, raw);
  }
}

void TRLData::InvertAllCheckmarksOfCol(int Column) {
  InvertAllCheckmarksOfColIntern(Column, false);
}

int TRLData::CountCheckedElemsInCol(int Column) const {
  if (!IsCheckCol(Column)) return 0;
  int n = 0;
  // Each checked cell adds 1 through the bool-to-int conversion.
  for (int r = 1; r <= FNrOfRows; ++r) n += GetElemChecked(Column, r);
  return n;
}

int TRLData::CountCheckedElemsInRow(int Row) const {
  if (Row < 1 || Row > FNrOfRows) return 0;
  int n = 0;
  for (int c = 1; c <= FNrOfCols; ++c) n += GetElemChecked(c, Row);
  return n;
}

// Rows are 1-based, so 0 means no checked row or no check column.
int TRLData::FirstCheckedElemInCol(int ColNr) const {
  if (!IsCheckCol(ColNr)) return 0;
  for (int r = 1; r <= FNrOfRows; ++r)
    if (GetElemChecked(ColNr, r)) return r;
  return 0;
}

int TRLData::FirstCheckedElemInRow(int RowNr) const {
  if (RowNr < 1 || RowNr > FNrOfRows) return 0;
  for (int c = 1; c <= FNrOfCols; ++c)
    if (GetElemChecked(c, RowNr)) return c;
  return 0;
}

// ---- rows

void TRLData::RemoveRow(int r) {
  // Row numbers outside 1..FNrOfRows are ignored.
  if (r < 1 || r > FNrOfRows) return;
  Strings->CommitSorting();
  // The last row is emptied, not removed, so the array always keeps one row while FNrOfRows
  // becomes 0.
  if (FNrOfRows == 1) {
    for (int c = 0; c <= FNrOfCols; ++c) Strings->SetString(c, 1, "");
    FNrOfRows = 0;
    return;
  }
  Strings->RemoveRow(r);
  --FNrOfRows;
}

// Traced with four rows where rows 2 and 4 are empty: order is [1, 3], dropped is [2, 4], and the
// permutation becomes [1, 3, 2, 4]. After the resize, two rows are left.
void TRLData::RemoveEmptyRows() {
  // The same result as removing the empty rows one by one from the bottom, in linear time: the
  // kept rows are moved in front of the others, which are then cut off.
  std::vector<int> order, dropped;
  order.reserve(static_cast<size_t>(FNrOfRows));
  for (int r = 1; r <= FNrOfRows; ++r) {
    bool empty = true;
    for (int c = 0; c <= FNrOfCols && empty; ++c) {
      const size_t length = Strings->GetStringView(c, r).size();
      // A check cell holding only its mark byte counts as empty, whether that mark is checked or
      // not.
      empty = length == 0 || (length == 1 && IsCheckCol(c));
    }
    (empty ? dropped : order).push_back(r);
  }
  // With no empty row, neither the sort order nor the array is touched.
  if (dropped.empty()) return;
  const int kept = static_cast<int>(order.size());
  Strings->CommitSorting();
  if (kept == 0) {
    // Every row goes: as RemoveRow does for the last one, the first row stays, emptied.
    Strings->Resize(FNrOfCols, 1);
    for (int c = 0; c <= FNrOfCols; ++c) Strings->SetString(c, 1, "");
    FNrOfRows = 0;
    return;
  }
  order.insert(order.end(), dropped.begin(), dropped.end());
  // The order has exactly FNrOfRows entries: the kept rows in their old order, then the dropped
  // ones.
  for (int i = 1; i <= FNrOfRows; ++i) Strings->SetSortOrder(i, order[static_cast<size_t>(i) - 1]);
  Strings->CommitSorting();
  // The dropped rows sit at the end after the commit, so shrinking to kept rows cuts off exactly
  // them.
  Strings->Resize(FNrOfCols, kept);
  FNrOfRows = kept;
}

// ---- sorting

void TRLData::Sort(int Col, int ColSec, bool Ascending) {
  // The old sort fields are saved so that a failing sort can restore them.
  const int oldCol = FSortColumn, oldSec = FSortColumnSec;
  const bool oldOrder = FSortOrder;
  FSortColumn = Col;
  FSortColumnSec = ColSec;
  FSortOrder = Ascending;
  // A handler costs the string array a copy of every key. When the handler is this container's
  // relay and nothing is assigned to relay to, the sort runs without it.
  TBeforeSortExchgEvent relay;
  if (!FOnBefSortExc) {
    // target<TSortRelay>() is non-null only when the handler holds a TSortRelay itself.
    const auto* own = Strings->OnBeforeSortExchange().target<TSortRelay>();
    if (own != nullptr && own->Data == this) {
      relay = Strings->OnBeforeSortExchange();
      Strings->SetOnBeforeSortExchange(nullptr);
    }
  }
  try {
    Strings->Sort(Col, ColSec, Ascending);
  } catch (...) {
    // The string array keeps its former order; so do the fields that describe it.
    if (relay) Strings->SetOnBeforeSortExchange(std::move(relay));
    FSortColumn = oldCol;
    FSortColumnSec = oldSec;
    FSortOrder = oldOrder;
    throw;
  }
  // On success the relay is put back as well, so later sorts and copies find it again.
  if (relay) Strings->SetOnBeforeSortExchange(std::move(relay));
}

void TRLData::UnSort() {
  // FSortOrder is left as it is.
  FSortColumn = -1;
  FSortColumnSec = -1;
  Strings->UnSort();
}

// ---- event relays

void TRLData::BeforeSortExchange(vcl::TObject* Sender, const std::string& s, std::string& s2) {
  (void)Sender;
  // Without an application handler, the key s2 stays as the string array gave it.
  if (!FOnBefSortExc) return;
  // The string array passes raw ANSI cells; the application sees UTF-8 like everywhere else.
  const std::string text = Utf8Of(s);
  std::string key = Utf8Of(s2);
  FOnBefSortExc(this, text, key);
  // The key the handler returns is stored as ANSI and capped at the short-string length.
  s2 = ShortOf(key);
}

void TRLData::BeforeHTMLExport(std::string& Text, int Col, int Row) {
  // Called with the cell's column and row; Text may be changed by the handler.
  if (FOnBefHTMLExport) FOnBefHTMLExport(this, Text, Col, Row);
}

// ---- clipboard

std::string TRLData::ClipboardText(int LeftCol, int TopRow, int RightCol, int BottomRow,
                                   bool AddHeader, bool FixedWidth,
                                   std::string_view Separator) const {
  // Cells outside the table read empty; the range is cut to the table so that a careless range
  // cannot produce an unbounded text of empty fields.
  LeftCol = std::max(LeftCol, 0);
  // The range is cut to the table: with 5 columns, -3..99 becomes 0..5. Column 0 can be included.
  RightCol = std::min(RightCol, FNrOfCols);
  TopRow = std::max(TopRow, 1);
  BottomRow = std::min(BottomRow, FNrOfRows);
  std::string out;
  // When the column range is empty, not even a header is written. An empty row range still gives
  // the header when AddHeader is set.
  if (LeftCol > RightCol) return out;
  const auto ncols = static_cast<size_t>(RightCol - LeftCol + 1);
  // max(..., 0) keeps a reversed row range from wrapping around as size_t.
  const auto nrows = static_cast<size_t>(std::max(BottomRow - TopRow + 1, 0));
  auto name = [&](int c) {
    // Column 0 has no name, so its header field is empty.
    return c >= 1 ? std::string_view(FColName[c - 1]) : std::string_view();
  };

  // One pass over the raw lengths gives the widths and a bound of the text's size: an ANSI byte
  // takes at most three bytes of UTF-8. Reserving the bound touches no memory, and the text then
  // grows in place instead of being copied as it doubles.
  std::vector<int> width;  // one entry per column of the range
  size_t bound = 0;
  if (FixedWidth) {
    // A width is the longest raw byte length in the column, the header name included. In check
    // columns the raw length also counts the mark byte.
    width.assign(ncols, 0);
    size_t line = 1;
    for (int c = LeftCol; c <= RightCol; ++c) {
      int& w = width[static_cast<size_t>(c - LeftCol)];
      if (AddHeader) w = static_cast<int>(name(c).size());
      for (int r = TopRow; r <= BottomRow; ++r)
        w = std::max(w, static_cast<int>(Strings->GetStringView(c, r).size()));
      // Each field takes up to 3 * w bytes plus a blank, and the line adds one for its newline.
      // Widths 4 and 6 give 1 + 13 + 19 = 33.
      line += 3 * static_cast<size_t>(w) + 1;
    }
    // The header adds two lines: the names and the blank line after them.
    bound = line * (nrows + (AddHeader ? 2 : 0));
  } else {
    // The bound counts ncols - 1 separators plus one newline per line, and three bytes for each
    // raw byte.
    const size_t seps = (ncols - 1) * Separator.size() + 1;
    bound = seps * (nrows + (AddHeader ? 2 : 0));
    for (int c = LeftCol; c <= RightCol; ++c) {
      if (AddHeader) bound += 3 * name(c).size();
      for (int r = TopRow; r <= BottomRow; ++r) bound += 3 * Strings->GetStringView(c, r).size();
    }
  }
  out.reserve(bound);

  auto field = [&](int c, std::string_view text) {
    if (FixedWidth) {
      AppendUtf8(out, text);
      const int w = width[static_cast<size_t>(c - LeftCol)];
      // Padded to w + 1, counted in ANSI bytes. Since w is the column maximum, the count is never
      // negative.
      out.append(static_cast<size_t>(w + 1 - static_cast<int>(text.size())), ' ');
    } else {
      if (c > LeftCol) {
        // A one-character separator, such as the tab, is pushed as a char instead of appended as a
        // string.
        if (Separator.size() == 1)
          out.push_back(Separator[0]);
        else
          out.append(Separator);
      }
      AppendUtf8(out, text);
    }
  };
  if (AddHeader) {
    for (int c = LeftCol; c <= RightCol; ++c) field(c, name(c));
    out += "\n\n";
  }
  // IsCheckCol is looked up once per column instead of once per cell; char avoids the packed
  // vector<bool>.
  std::vector<char> check(ncols);
  for (int c = LeftCol; c <= RightCol; ++c) check[static_cast<size_t>(c - LeftCol)] = IsCheckCol(c);
  for (int r = TopRow; r <= BottomRow; ++r) {
    for (int c = LeftCol; c <= RightCol; ++c) {
      std::string_view text = Strings->GetStringView(c, r);
      if (check[static_cast<size_t>(c - LeftCol)] && !text.empty()) text.remove_prefix(1);
      field(c, text);
    }
    out += '\n';
  }
  return out;
}

void TRLData::CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                              bool UseTabs) {
  // UseTabs gives tab-separated fields. Without it, the fields are padded to fixed widths and the
  // tab is not used.
  vcl::Clipboard()->SetAsText(
      ClipboardText(LeftCol, TopRow, RightCol, BottomRow, AddHeader, !UseTabs, "\t"));
}

void TRLData::CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                              const std::string& Separator) {
  // Always separated by the given text, never padded.
  vcl::Clipboard()->SetAsText(
      ClipboardText(LeftCol, TopRow, RightCol, BottomRow, AddHeader, false, Separator));
}

namespace {

// Runs during static initialization. The defaults 1, 0 and "ORV Report Listview" match the
// constructor's initial state, and the registered setters apply the same checks as direct calls.
const vcl::TClassRegistration Registration([] {
  using namespace vcl;
  RegisterClass<TRLData, TComponent>("TRLData")
      .Prop("NrOfColumns", &TRLData::NrOfColumns, &TRLData::SetNrOfColumns, 1)
      .Prop("NrOfRows", &TRLData::NrOfRows, &TRLData::SetNrOfRows, 0)
      .Prop("CommonHeader", &TRLData::CommonHeader, &TRLData::SetCommonHeader,
            std::string("ORV Report Listview"))
      .Event("OnBeforeSortExchange", &TRLData::OnBeforeSortExchange,
             &TRLData::SetOnBeforeSortExchange)
      .Event("OnBeforeHTMLExport", &TRLData::OnBeforeHTMLExport, &TRLData::SetOnBeforeHTMLExport)
      .Event("OnPercentDone", &TRLData::OnPercentDone, &TRLData::SetOnPercentDone);
});

}  // namespace

}  // namespace orv
