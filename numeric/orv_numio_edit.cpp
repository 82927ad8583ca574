// TNumIO: the numeric field on the edit control, checking every change of its text.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <typeinfo>

#include "numeric/orv_numio.h"
#include "vcl/streaming.h"
#include "vcl/sysutils.h"
#include "vcl/winapi.h"

namespace orv {

namespace {

// Scientific notation in 12 characters as the field writes it. Where FormatScientific gives up
// (an exponent of three digits) the field still has to show a number it can read back, so the
// exponent takes its third digit and the text one more character.
std::string FieldScientific(double value) {
  std::string text = FormatScientific(value, 12);
  if (text[0] != '*') return text;
  char digits[32];
  const auto r = std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::scientific, 5);
  std::string wide(digits, r.ptr);  // "d.ddddde+ddd"
  wide[wide.find('e')] = 'E';
  return (value < 0 ? "-" : " ") + wide;
}

bool IsCommaMode(TDecPSep mode) {
  return mode == sepComma || (mode == sepSystem && vcl::FormatSettings.DecimalSeparator == ',');
}

}  // namespace

TNumIO::TNumIO(vcl::TComponent* AOwner) : vcl::TCustomEdit(AOwner) {
  FInFormat = itDynamic;
  FFixPDecPl = 2;
  FOldText.clear();
  FInternalChg = false;
  FBeep = false;
  // A field placed in the designer takes every number; one made by a program takes only 0 until
  // the program sets its range.
  const bool designing = ComponentState().Contains(vcl::csDesigning);
  FMinimum = designing ? -uc_MaxDouble : 0.0;
  FMaximum = designing ? uc_MaxDouble : 0.0;
  FDecPSep = sepSystem;
  SetEditText("");
}

TNumIO::~TNumIO() = default;

// ---- Settings ---------------------------------------------------------------------------------------

void TNumIO::SetInputFormat(TInFormat Value) {
  if (Value == FInFormat) return;
  FInFormat = Value;
  Recheck();
}

void TNumIO::SetDecPlaceSep(TDecPSep Value) {
  if (Value == FDecPSep) return;
  FDecPSep = Value;
  Recheck();
}

void TNumIO::SetFixPointDecPlaces(int Value) { FFixPDecPl = std::clamp(Value, 1, 8); }

bool TNumIO::Loading() const { return ComponentState().Contains(vcl::csLoading); }

// While a form file is read the ends are stored as they come: put in order against the end not
// yet read, a low end above 0 would swap with the run-time 0 and be lost. Loaded orders them once.
void TNumIO::SetRangeLow(double Value) {
  if (std::isnan(Value)) return;
  if (Loading()) {
    FMinimum = Value;
    return;
  }
  if (Value == FMinimum && Value < FMaximum) return;
  if (Value >= FMaximum) {
    FMinimum = FMaximum;
    FMaximum = Value;
  } else {
    FMinimum = Value;
  }
  Recheck();
}

void TNumIO::SetRangeHigh(double Value) {
  if (std::isnan(Value)) return;
  if (Loading()) {
    FMaximum = Value;
    return;
  }
  if (Value == FMaximum && Value > FMinimum) return;
  if (Value > FMinimum) {
    FMaximum = Value;
  } else {
    FMaximum = FMinimum;
    FMinimum = Value;
  }
  Recheck();
}

void TNumIO::Recheck() {
  FOldText.clear();
  Change();
}

// ---- Text and value ---------------------------------------------------------------------------------

void TNumIO::SetEditText(const std::string& Text) {
  // Only a text that differs sends a change notification; the flag must not outlive the call, or
  // it would let the user's next change pass unchecked.
  if (Text == this->Text()) return;
  FInternalChg = true;
  try {
    SetText(Text);
  } catch (...) {
    FInternalChg = false;
    throw;
  }
  FInternalChg = false;
}

bool TNumIO::ConvertNumString(std::string_view Text, double& Value) const {
  return orv::ConvertNumString(Text, FInFormat, FDecPSep, Value);
}

double TNumIO::Value() const {
  std::string text = Text();
  const size_t comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  if (!text.empty() && text.back() == '.') text += '0';
  double value = 0;
  if (!orv::ConvertNumString(text, FInFormat, sepPoint, value)) return 0;
  return value;
}

void TNumIO::SetValue(double Value) {
  if (std::isnan(Value)) return;
  Value = std::clamp(Value, -uc_MaxDouble, uc_MaxDouble);
  std::string text;
  switch (FInFormat) {
    case itFloat: text = WithSeparator(FormatFixed(Value, 8)); break;
    case itFixPoint: text = WithSeparator(FormatFixed(Value, FFixPDecPl)); break;
    case itInt:
      // The field reads 32-bit integers only: a larger value is written as the nearest of them.
      text = FormatFixed(std::clamp(Value, -2147483648.0, 2147483647.0), 0);
      break;
    case itHex: text = IntToHexText(Value, 8); break;
    case itOct: text = IntToOctText(Value, 8); break;
    case itBin: text = IntToBinText(Value, 8); break;
    case itExp:
    case itDynamic: text = WithSeparator(FieldScientific(Value)); break;
  }
  SetEditText(text);
  double check = 0;
  if (ConvertNumString(text, check)) FOldText = text;
}

std::string_view TNumIO::Separators() const {
  if (FDecPSep == sepEither) return ".,";
  return IsCommaMode(FDecPSep) ? "," : ".";
}

char TNumIO::WrittenSeparator() const { return IsCommaMode(FDecPSep) ? ',' : '.'; }

std::string TNumIO::WithSeparator(std::string Text) const {
  if (WrittenSeparator() == ',') std::replace(Text.begin(), Text.end(), '.', ',');
  return Text;
}

// ---- The check of a change --------------------------------------------------------------------------

void TNumIO::Change() {
  if (FInternalChg) {
    FInternalChg = false;
    return;
  }
  const vcl::TComponentState state = ComponentState();
  if (state.Contains(vcl::csDesigning) || state.Contains(vcl::csLoading)) {
    vcl::TCustomEdit::Change();
    return;
  }
  // The application's OnChange comes last: it may free the field.
  if (CheckText(ckUser)) vcl::TCustomEdit::Change();
}

void TNumIO::Loaded() {
  vcl::TCustomEdit::Loaded();
  if (FMinimum > FMaximum) std::swap(FMinimum, FMaximum);
  FOldText.clear();
  CheckText(ckQuiet);
}

bool TNumIO::CheckText(TCheckKind Kind) {
  std::string text = Text();
  const int caret = SelStart();
  bool refused = false;
  bool rewritten = false;
  int newCaret = caret;

  if (FInFormat == itFixPoint) {
    // Accepted texts are ASCII, so byte offsets into FOldText are character positions.
    const std::string_view seps = Separators();
    const size_t point = text.find_first_of(seps);
    const size_t oldPoint = FOldText.find_first_of(seps);
    if (point == std::string::npos) {
      // The separator was deleted: back to the earlier text, the caret just before its separator.
      // Without an earlier text there is nothing to go back to; the number is read as it stands.
      if (oldPoint != std::string::npos) {
        refused = true;
        newCaret = oldPoint > 0 ? static_cast<int>(oldPoint) : 1;
      }
    } else if (text.find_first_of(seps, point + 1) != std::string::npos) {
      // A second separator: back to the earlier text, the caret just after its separator.
      refused = true;
      newCaret = oldPoint != std::string::npos ? static_cast<int>(oldPoint) + 1 : 0;
    } else if (text.size() - point - 1 > static_cast<size_t>(FFixPDecPl)) {
      text.resize(point + 1 + static_cast<size_t>(FFixPDecPl));
      rewritten = true;
    }
    if (refused) {
      text = FOldText;
      rewritten = true;
    }
  }

  if (!refused) {
    double value = 0;
    if (ConvertNumString(text, value) && ((FMinimum <= value && value <= FMaximum) || value == 0)) {
      if (FInFormat == itFixPoint) {
        std::string fixed = FormatFixed(value, FFixPDecPl);
        if (FDecPSep == sepEither) {
          // Keep the separator the user typed.
          const size_t typed = text.find_first_of(",.");
          if (typed != std::string::npos && text[typed] == ',') std::replace(fixed.begin(), fixed.end(), '.', ',');
        } else {
          fixed = WithSeparator(std::move(fixed));
        }
        text = std::move(fixed);
        rewritten = true;
      }
      FOldText = text;
    } else {
      refused = true;
      // An empty text where there is no earlier one either: nothing changes for the user.
      if (text.empty() && FOldText.empty() && Text().empty()) return false;
      text = FOldText;
      rewritten = true;
      newCaret = std::max(caret - 1, 0);
    }
  }

  if (rewritten) {
    SetEditText(text);
    if (Kind == ckUser) SetSelStart(newCaret);
  }
  if (refused && Kind == ckUser) {
    Repaint();
    if (FBeep) vcl::MessageBeep(vcl::MB_OK);
  }
  return !refused;
}

// ---- Copying settings -------------------------------------------------------------------------------

void TNumIO::Assign(vcl::TPersistent* Source) {
  auto* source = dynamic_cast<TNumIO*>(Source);
  if (source == nullptr) {
    vcl::TCustomEdit::Assign(Source);
    return;
  }
  if (source == this) return;
  // Fields first, then one check: through the setters the range would be reordered on the way.
  const bool changed = FInFormat != source->FInFormat || FMinimum != source->FMinimum ||
                       FMaximum != source->FMaximum || FDecPSep != source->FDecPSep;
  FInFormat = source->FInFormat;
  FBeep = source->FBeep;
  FMinimum = source->FMinimum;
  FMaximum = source->FMaximum;
  FDecPSep = source->FDecPSep;
  if (changed) Recheck();
}

void TNumIO::AssignTo(vcl::TPersistent* Dest) {
  // Dest.Assign(Self) when this field is an instance of Dest's class.
  if (auto* dest = dynamic_cast<TNumIO*>(Dest); dest && (typeid(*dest) == typeid(TNumIO) || typeid(*dest) == typeid(*this))) {
    dest->Assign(this);
    return;
  }
  vcl::TCustomEdit::AssignTo(Dest);
}

// ---- Published properties ---------------------------------------------------------------------------
//
// The range's initial values are those of a field that a program, or the form reader, creates: 0
// and 0. A field placed in the designer starts at ±uc_MaxDouble, so its form file holds both ends.
// Text is read before the settings it depends on may be; Loaded checks it at the end.

static const vcl::TClassRegistration Registration([] {
  using namespace vcl;
  RegisterEnum<TInFormat>("TInFormat",
                          {"itExp", "itFloat", "itFixPoint", "itInt", "itHex", "itOct", "itBin", "itDynamic"});
  RegisterEnum<TDecPSep>("TDecPSep", {"sepSystem", "sepPoint", "sepComma", "sepEither"});
  RegisterClass<TNumIO, TWinControl>("TNumIO")
      .Unpublish(vcl::kDragDockProperties)
      .Unpublish(vcl::kBevelProperties)
      .Unpublish("Constraints")
      .Default("Width", 121)
      .Default("Height", 21)
      .Default("TabStop", true)
      .Default("BorderStyle", bsSingle)
      .Default("Cursor", crIBeam)
      .Unpublish("DoubleBuffered")
      .Unpublish("StyleElements")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Prop("InputFormat", &TNumIO::InputFormat, &TNumIO::SetInputFormat, itDynamic)
      .Prop("FixPointDecPlaces", &TNumIO::FixPointDecPlaces, &TNumIO::SetFixPointDecPlaces, 2)
      .Prop("RangeLow", &TNumIO::RangeLow, &TNumIO::SetRangeLow, 0.0)
      .Prop("RangeHigh", &TNumIO::RangeHigh, &TNumIO::SetRangeHigh, 0.0)
      .Prop("DecPlaceSep", &TNumIO::DecPlaceSep, &TNumIO::SetDecPlaceSep, sepSystem)
      .Prop("Beep", &TNumIO::Beep, &TNumIO::SetBeep, false)
      .Prop("AutoSelect", &TNumIO::AutoSelect, &TNumIO::SetAutoSelect, true)
      .Prop("AutoSize", &TNumIO::AutoSize, &TNumIO::SetAutoSize, true)
      .Prop("HideSelection", &TNumIO::HideSelection, &TNumIO::SetHideSelection, true)
      .Prop("ReadOnly", &TNumIO::ReadOnly, &TNumIO::SetReadOnly, false)
      .Prop("Text", &TNumIO::Text, &TNumIO::SetText, std::string())
      .Event("OnChange", &TNumIO::OnChange, &TNumIO::SetOnChange);
});

}  // namespace orv
