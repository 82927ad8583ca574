// The numeric table editor's in-place editing of table cells: the edit text and style, the commit
// of a text, clicking into a cell and advancing after Enter.
#include <charconv>
#include <cmath>

#include "ntabed/orv_ntabed.h"
#include "ntabed/orv_ntabed_impl.h"
#include "vcl/sysutils.h"

namespace orv {

using namespace vcl;

namespace {

// Rounds a stored cell value to a nominal ordinal. Not-a-number gives 0. Any other value is
// clamped into the int range first, so the cast cannot overflow. In the default rounding mode
// nearbyint sends halves to even: 2.5 gives 2 and 3.5 gives 4.
int RoundedOrdinal(double x) {
  if (std::isnan(x)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(x, -2147483648.0, 2147483647.0)));
}

// The number a cell text spells: "," as ".", blanks around trimmed, the whole text a finite
// decimal number (sign, digits, point, exponent).
bool ParseCellNumber(std::string text, double& Value) {
  // Commas become points before trimming, so " +3,5 " ends as "3.5". A text holding both, such as
  // "1,234.5", becomes "1.234.5" and fails.
  for (char& ch : text)
    if (ch == ',') ch = '.';
  text = Trim(text);
  // from_chars takes a leading "-" but not "+", so one "+" is dropped here.
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  // The text must end in a digit or a point. That refuses words such as "inf" or "nan" and a
  // dangling exponent such as "1e" before from_chars sees them.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.back())) || text.back() == '.')) return false;
  double x = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), x, std::chars_format::general);
  // The whole text must be read, so "3.5x" fails. Value is left untouched on every failure.
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(x)) return false;
  Value = x;
  return true;
}

}  // namespace

void TNTabEd::AllowEditing(bool Value) {
  TGridOptions o = Options();
  if (Value)
    o.Include(goEditing);
  else
    o.Exclude(goEditing);
  // SetOptions runs only when the editing flag actually flips.
  if (!(o == Options())) SetOptions(o);
}

TInplaceEdit* TNTabEd::CreateEditor() {
  auto* editor = new TInplaceEditList(this);
  editor->SetDropDownRows(FDropdownCount);
  // The list is rebuilt each time the editor asks for it, from nominal IDs 1 to MaxNominalIDs of
  // the cell's column. Empty IDs are skipped, so a list position need not equal the ordinal. A
  // cell outside the data gets an empty list.
  editor->SetOnGetPickListItems([this](int ACol, int ARow, TStrings* Items) {
    int c = 0, r = 0;
    Items->Clear();
    if (CellAt(ACol, ARow, c, r) != ckData) return;
    for (int n = 1; n <= MaxNominalIDs; ++n) {
      const std::string id = Data->GetNominalID(c, n);
      if (!id.empty()) Items->Add(AnsiToUtf8(id));
    }
  });
  return editor;
}

TEditStyle TNTabEd::GetEditStyle(int ACol, int ARow) {
  int c = 0, r = 0;
  if (CellAt(ACol, ARow, c, r) != ckData) return esSimple;
  const int type = Data->GetMScaleType(c);
  return type == mstNominal || type == mstBinary ? esPickList : esSimple;
}

std::string TNTabEd::GetEditText(int ACol, int ARow) {
  int c = 0, r = 0;
  std::string text;
  if (CellAt(ACol, ARow, c, r) == ckData) {
    const int type = Data->GetMScaleType(c);
    if (type == mstNominal || type == mstBinary) {
      // A value of 3.4 gives ordinal 3. When ID 3 is empty, or the ordinal lies outside
      // 1..MaxNominalIDs, the text is the number itself, "3".
      const int n = RoundedOrdinal(Data->GetElem(c, r));
      const std::string id = n >= 1 && n <= MaxNominalIDs ? Data->GetNominalID(c, n) : std::string();
      text = id.empty() ? std::to_string(n) : AnsiToUtf8(id);
    } else {
      text = NTabEdValueText(Data->GetElem(c, r), GetDecPlaces(c), FNumWidth);
    }
  }
  // The handler runs for every cell, also outside the data where text is still empty, and may
  // replace the text.
  if (FOnGetEditText) FOnGetEditText(this, ACol, ARow, text);
  return text;
}

void TNTabEd::SetEditText(int ACol, int ARow, const std::string& Value) {
  int c = 0, r = 0;
  if (CellAt(ACol, ARow, c, r) == ckData && !FReadOnly) {
    const int type = Data->GetMScaleType(c);
    bool number = false;
    double x = 0;
    if (type == mstNominal || type == mstBinary) {
      const std::string ansi = Utf8ToAnsi(Value);
      // A known ID is tried before a number, so an ID made of digits maps to its own ordinal.
      // Failing that, a plain decimal integer is taken as the ordinal.
      if (const int k = Data->OrdinalOfNominalID(c, ansi, true); k > 0) {
        number = true;
        x = k;
      } else if (IsValidDecInt(ansi)) {
        number = true;
        x = StrToInt(ansi);
      }
    } else {
      number = ParseCellNumber(Value, x);
    }
    {
      // The data-changed notification is detached only for these two writes. It is restored when
      // hold leaves scope, before Redraw and ChangedData report the edit once.
      TNTabEdSuspension hold(*this, TNTabEdSuspension::smDetachData);
      if (number) Data->SetElem(c, r, x);
      // A text that is no number keeps the old value and only marks the cell dtsNotANumber.
      Data->SetCellState(c, r, number ? 0 : dtsNotANumber);
    }
    Redraw();
    ChangedData();
  }
  // The handler is called for read-only and non-data cells too, after any write.
  if (FOnSetEditText) FOnSetEditText(this, ACol, ARow, Value);
}

void TNTabEd::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TGridCoord cell = MouseCoord(X, Y);
  int c = 0, r = 0;
  const bool data = CellAt(cell.X, cell.Y, c, r) == ckData;
  // A click on a new cell switches editing off while the base handler runs, so that click only
  // selects. A second click on the same data cell lets the grid open the editor, unless FReadOnly
  // is set.
  if (!(cell == FPrevClick))
    AllowEditing(false);
  else if (data)
    AllowEditing(!FReadOnly);
  FPrevClick = cell;
  // The reference is taken before the base handler, which may run user code that destroys the
  // control. Nothing of the object is touched afterwards when it is gone.
  TControlRef self = Ref();
  TCustomGrid::MouseDown(Button, Shift, X, Y);
  if (!self) return;
  if (Button == mbLeft && data) RedrawCorner();
}

void TNTabEd::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlRef self = Ref();
  TCustomGrid::MouseUp(Button, Shift, X, Y);
  if (!self) return;
  // Editing is switched on again after every release, so typing into the selected cell can still
  // open the editor.
  AllowEditing(!FReadOnly);
}

void TNTabEd::KeyDown(WORD& Key, TShiftState Shift) {
  // Key is copied first because the base handler may change it.
  const WORD key = Key;
  TControlRef self = Ref();
  TCustomGrid::KeyDown(Key, Shift);
  if (!self) return;
  // Escape closes an open editor and leaves editing off until a later mouse event switches it on
  // again.
  if (key == VK_ESCAPE && InplaceEditor() != nullptr) {
    AllowEditing(false);
    HideEditor();
  }
  RedrawCorner();
  // FOldSel is taken after the base handler has moved the selection.
  FOldSel = Selection();
  ChangedSelection();
}

void TNTabEd::KeyPress(char32_t& Key) {
  // Enter is noted before the base call, which may change Key.
  const bool enter = Key == U'\r';
  TControlRef self = Ref();
  TCustomGrid::KeyPress(Key);
  if (!self || !enter || !FAutoAdvance) return;
  // The advance goes through KeyDown with an arrow key, so it moves and redraws just as a pressed
  // arrow would.
  WORD next = FAutoAdvDir == oriHorizontal ? VK_RIGHT : VK_DOWN;
  KeyDown(next, TShiftState());
}

}  // namespace orv
