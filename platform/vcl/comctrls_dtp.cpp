// The date-time picker: its format tokens, the text it shows, and editing field by field.
#include <algorithm>
#include <cmath>

#include "vcl/comctrls.h"
#include "vcl/forms.h"

namespace vcl {

namespace {

// Letters that start a field; any other character outside quotes becomes literal text.
bool IsPatternLetter(char c) {
  return c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't';
}

// Pads with leading zeros up to Digits and never shortens, e.g. Pad(7, 2) gives "07" and Pad(2024,
// 2) gives "2024".
std::string Pad(int Value, int Digits) {
  std::string s = std::to_string(Value);
  while (static_cast<int>(s.size()) < Digits) s.insert(s.begin(), '0');
  return s;
}

using TToken = TDateTimePicker::TToken;

// Day names are shown but never typed or stepped, so field numbers (FCurrent, FieldCount) count
// only the other non-literal tokens.
bool Editable(const TToken& T) { return T.Kind != TDateTimePicker::fkLiteral && T.Kind != TDateTimePicker::fkDayName; }

// The range of a field's value, and how many digits a user may type into it.
void FieldRange(TDateTimePicker::TFieldKind Kind, int Year, int Month, int& Lo, int& Hi, int& Digits) {
  // Two digits unless a case below says otherwise; a field with 0 digits takes no typed digits
  // (see TypeDigit).
  Digits = 2;
  switch (Kind) {
    // The top of the day range follows the shown month, e.g. 29 for February 2024 and 30 for
    // April.
    case TDateTimePicker::fkDay: Lo = 1, Hi = DaysInAMonth(Year, Month); break;
    case TDateTimePicker::fkMonth:
    case TDateTimePicker::fkMonthName: Lo = 1, Hi = 12; break;
    case TDateTimePicker::fkYear2: Lo = 0, Hi = 99; break;
    case TDateTimePicker::fkYear4: Lo = 1, Hi = 9999, Digits = 4; break;
    case TDateTimePicker::fkHour12: Lo = 1, Hi = 12; break;
    case TDateTimePicker::fkHour24: Lo = 0, Hi = 23; break;
    case TDateTimePicker::fkMinute:
    case TDateTimePicker::fkSecond: Lo = 0, Hi = 59; break;
    // AM/PM is held as 0 or 1 and is changed by stepping or by the 'a' and 'p' keys, not by
    // digits.
    case TDateTimePicker::fkAmPm: Lo = 0, Hi = 1, Digits = 0; break;
    default: Lo = Hi = 0, Digits = 0; break;
  }
}

}  // namespace

// A run of one pattern letter becomes one field whose Width is the run length; everything else
// merges into literal tokens. E.g. "M/d/yyyy" gives month (1), "/", day (1), "/", year (4).
std::vector<TToken> TDateTimePicker::ParseFormat(const std::string& Format) {
  std::vector<TToken> out;
  // Appends to the previous token when it is a literal, so neighbouring quoted text and
  // punctuation form a single token.
  auto literal = [&out](const std::string& Text) {
    if (Text.empty()) return;
    if (!out.empty() && out.back().Kind == fkLiteral) {
      out.back().Text += Text;
    } else {
      out.push_back({fkLiteral, 0, Text});
    }
  };
  size_t i = 0;
  while (i < Format.size()) {
    char c = Format[i];
    // Quoted text is copied as is, pattern letters included; a doubled quote inside it is one
    // quote, and a missing closing quote takes the rest of the format.
    if (c == '\'') {
      std::string text;
      ++i;
      while (i < Format.size()) {
        if (Format[i] == '\'') {
          if (i + 1 < Format.size() && Format[i + 1] == '\'') {
            text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += Format[i++];
      }
      // '' outside a quoted text is one quote as well.
      literal(text.empty() ? std::string("'") : text);
      continue;
    }
    if (!IsPatternLetter(c)) {
      literal(std::string(1, c));
      ++i;
      continue;
    }
    size_t j = i;
    while (j < Format.size() && Format[j] == c) ++j;
    // The run length picks the kind: "dd" is a day and "ddd" a day name; for 'y' three or more
    // letters give a four-digit year.
    int n = static_cast<int>(j - i);
    TToken t;
    t.Width = n;
    switch (c) {
      case 'd': t.Kind = n <= 2 ? fkDay : fkDayName; break;
      case 'M': t.Kind = n <= 2 ? fkMonth : fkMonthName; break;
      case 'y': t.Kind = n <= 2 ? fkYear2 : fkYear4; break;
      case 'h': t.Kind = fkHour12; break;
      case 'H': t.Kind = fkHour24; break;
      case 'm': t.Kind = fkMinute; break;
      case 's': t.Kind = fkSecond; break;
      case 't': t.Kind = fkAmPm; break;
      default: break;
    }
    out.push_back(t);
    i = j;
  }
  return out;
}

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle.Include(csOpaque);
  SetBounds(0, 0, 186, 21);
  SetColor(clWindow);
  SetBorderStyle(bsSingle);
  SetTabStop(true);
  // A new picker shows the present moment, to the second.
  TDateTime now = vcl::Now();
  // Rounds the fraction of the day to whole seconds, so 12:00:00.6 becomes 43201/86400 of a day
  // with no milliseconds.
  FDateTime = std::floor(now) + std::round((now - std::floor(now)) * SecsPerDay) / SecsPerDay;
  // FTokens must be rebuilt whenever FFormat or FKind changes, as SetFormat and SetKind do,
  // because every field lookup reads it.
  FTokens = ParseFormat(EffectiveFormat());
}

TDateTimePicker::~TDateTimePicker() = default;

const std::string& TDateTimePicker::EffectiveFormat() const {
  static const std::string kDate = "M/d/yyyy", kTime = "h:mm:ss tt";
  // An empty FFormat falls back to a default chosen by FKind; the static strings let the returned
  // reference outlive the call.
  if (!FFormat.empty()) return FFormat;
  return FKind == dtkDate ? kDate : kTime;
}

void TDateTimePicker::SetDateTime(TDateTime Value) {
  // The negated form also rejects NaN, which fails both comparisons.
  if (!(Value >= MinDateTime && Value <= MaxDateTime)) return;
  // Unlike ApplyParts this never calls Change, so OnChange fires only for edits made through the
  // control.
  if (Value == FDateTime) return;
  FDateTime = Value;
  // Drops half-typed digits so the field shows the new value.
  FTyped.clear();
  Invalidate();
}

TDateTime TDateTimePicker::Date() const { return DateOf(FDateTime); }

void TDateTimePicker::SetDate(TDateTime Value) {
  if (!(Value >= MinDateTime && Value <= MaxDateTime)) return;
  TDateTime date = DateOf(Value), t = TimeOf(FDateTime);
  // Before 30 December 1899 the time of day counts away from zero (see TDateTime).
  SetDateTime(date < 0 ? date - t : date + t);
}

TDateTime TDateTimePicker::Time() const { return TimeOf(FDateTime); }

void TDateTimePicker::SetTime(TDateTime Value) {
  if (!(Value >= MinDateTime && Value <= MaxDateTime)) return;
  // Keeps the current date and takes only the time of day from Value.
  TDateTime date = DateOf(FDateTime);
  TDateTime t = TimeOf(Value);
  SetDateTime(date < 0 ? date - t : date + t);
}

void TDateTimePicker::SetFormat(const std::string& Value) {
  if (Value == FFormat) return;
  FFormat = Value;
  FTokens = ParseFormat(EffectiveFormat());
  FTyped.clear();
  // The new format may have fewer fields, so the current field is clamped; with no fields it
  // becomes 0.
  FCurrent = std::clamp(FCurrent, 0, std::max(FieldCount() - 1, 0));
  Invalidate();
}

void TDateTimePicker::SetKind(TDateTimeKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  FTokens = ParseFormat(EffectiveFormat());
  FTyped.clear();
  FCurrent = 0;
  Invalidate();
}

TDateTimePicker::TParts TDateTimePicker::Parts() const {
  uint16_t y, mo, d, h, mi, s, ms;
  // Parts is decoded afresh from FDateTime on each call, so it always matches the stored value.
  DecodeDateTime(FDateTime, y, mo, d, h, mi, s, ms);
  return {y, mo, d, h, mi, s, ms};
}

void TDateTimePicker::ApplyParts(TParts P) {
  // Cuts the day to the month's length before encoding, e.g. stepping the month of 31 January to
  // February 2023 gives 28 February.
  P.Day = std::min(P.Day, DaysInAMonth(P.Year, P.Month));
  TDateTime v;
  // Parts that still cannot be encoded leave the value unchanged without any signal.
  if (!TryEncodeDateTime(P.Year, P.Month, P.Day, P.Hour, P.Minute, P.Second, P.MSec, v)) return;
  if (v == FDateTime) return;
  FDateTime = v;
  Invalidate();
  // Change runs only after the value has really changed.
  Change();
}

void TDateTimePicker::Change() {
  if (FOnChange) FOnChange(this);
}

std::string TDateTimePicker::TokenText(const TToken& T, const TParts& P) const {
  const TFormatSettings& fs = FormatSettings;
  switch (T.Kind) {
    case fkLiteral: return T.Text;
    case fkDay: return Pad(P.Day, T.Width);
    case fkDayName: {
      int dow = DayOfWeek(FDateTime);
      return T.Width == 3 ? fs.ShortDayNames[static_cast<size_t>(dow)] : fs.LongDayNames[static_cast<size_t>(dow)];
    }
    case fkMonth: return Pad(P.Month, T.Width);
    case fkMonthName:
      // Width 3 gives the short name, 4 or more the long one.
      return T.Width == 3 ? fs.ShortMonthNames[static_cast<size_t>(P.Month)] : fs.LongMonthNames[static_cast<size_t>(P.Month)];
    // "y" shows at least one digit, "yy" two: year 2005 gives "5" and "05".
    case fkYear2: return Pad(P.Year % 100, T.Width == 1 ? 1 : 2);
    case fkYear4: return Pad(P.Year, 4);
    // Hours 0 and 12 both show as 12; hour 13 shows as 1.
    case fkHour12: return Pad(P.Hour % 12 == 0 ? 12 : P.Hour % 12, T.Width);
    case fkHour24: return Pad(P.Hour, T.Width);
    case fkMinute: return Pad(P.Minute, T.Width);
    case fkSecond: return Pad(P.Second, T.Width);
    case fkAmPm: {
      // AM/PM text is fixed here rather than taken from FormatSettings; "t" shows its first
      // letter.
      std::string s = P.Hour < 12 ? "AM" : "PM";
      return T.Width == 1 ? s.substr(0, 1) : s;
    }
  }
  return {};
}

std::string TDateTimePicker::DisplayText() const {
  TParts p = Parts();
  std::string out;
  // Starts at -1 so the first editable token is field 0.
  int field = -1;
  for (const TToken& t : FTokens) {
    if (Editable(t)) ++field;
    // Digits being typed replace the current field's text, so the field may be shorter than usual,
    // e.g. "1" in an "MM" field.
    if (Editable(t) && field == FCurrent && !FTyped.empty()) {
      out += FTyped;
    } else {
      out += TokenText(t, p);
    }
  }
  return out;
}

int TDateTimePicker::FieldCount() const {
  return static_cast<int>(std::count_if(FTokens.begin(), FTokens.end(), Editable));
}

int TDateTimePicker::TokenIndexOfField(int Field) const {
  int field = -1;
  for (size_t i = 0; i < FTokens.size(); ++i)
    if (Editable(FTokens[i]) && ++field == Field) return static_cast<int>(i);
  return -1;
}

std::pair<int, int> TDateTimePicker::FieldSpan(int Index) const {
  int token = TokenIndexOfField(Index);
  if (token < 0) return {0, 0};
  TParts p = Parts();
  int start = 0;
  // The start is the summed length of all earlier token texts, the same concatenation DisplayText
  // builds, so spans index into its string.
  for (int i = 0; i < token; ++i) start += static_cast<int>(TokenText(FTokens[static_cast<size_t>(i)], p).size());
  // Uses the typed digits' length for the current field, matching DisplayText.
  int len = Index == FCurrent && !FTyped.empty() ? static_cast<int>(FTyped.size())
                                                  : static_cast<int>(TokenText(FTokens[static_cast<size_t>(token)], p).size());
  return {start, len};
}

void TDateTimePicker::SetCurrentField(int Index) {
  int count = FieldCount();
  if (count == 0) return;
  Index = std::clamp(Index, 0, count - 1);
  if (Index == FCurrent) return;
  // Typed digits belong to the old field, so they are committed before FCurrent moves.
  CommitTyped();
  FCurrent = Index;
  Invalidate();
}

void TDateTimePicker::MoveField(int Delta) {
  int count = FieldCount();
  if (count == 0) return;
  CommitTyped();
  // Wraps both ways: with 3 fields, -1 from field 0 gives ((-1 % 3) + 3) % 3 = 2.
  FCurrent = ((FCurrent + Delta) % count + count) % count;
  Invalidate();
}

// Sets one field in P, keeping the others; a year of two digits stays in the present century of
// the shown year.
void TDateTimePicker::SetFieldValue(TFieldKind Kind, int Value, TParts& P) const {
  switch (Kind) {
    case fkDay: P.Day = Value; break;
    case fkMonth:
    case fkMonthName: P.Month = Value; break;
    // Keeps the century of the shown year: typing 7 in 2024 gives 2007; std::max turns a result of
    // 0 (e.g. 7 typed as 00 in year 50) into 1.
    case fkYear2: P.Year = std::max(P.Year / 100 * 100 + Value, 1); break;
    case fkYear4: P.Year = Value; break;
    // Keeps the half of the day: 12 typed while PM gives 12 % 12 + 12 = 12 (noon), while AM gives
    // 0.
    case fkHour12: P.Hour = Value % 12 + (P.Hour >= 12 ? 12 : 0); break;
    case fkHour24: P.Hour = Value; break;
    case fkMinute: P.Minute = Value; break;
    case fkSecond: P.Second = Value; break;
    // Keeps the hour within its half, so 15 switched to AM becomes 3.
    case fkAmPm: P.Hour = P.Hour % 12 + (Value != 0 ? 12 : 0); break;
    default: break;
  }
}

void TDateTimePicker::Step(int Delta) {
  int token = TokenIndexOfField(FCurrent);
  if (token < 0) return;
  // Commits typed digits first so the step starts from them.
  CommitTyped();
  const TToken& t = FTokens[static_cast<size_t>(token)];
  TParts p = Parts();
  int lo, hi, digits;
  FieldRange(t.Kind, p.Year, p.Month, lo, hi, digits);
  int cur = 0;
  switch (t.Kind) {
    case fkDay: cur = p.Day; break;
    case fkMonth:
    case fkMonthName: cur = p.Month; break;
    case fkYear2: cur = p.Year % 100; break;
    case fkYear4: cur = p.Year; break;
    case fkHour12: cur = p.Hour % 12 == 0 ? 12 : p.Hour % 12; break;
    case fkHour24: cur = p.Hour; break;
    case fkMinute: cur = p.Minute; break;
    case fkSecond: cur = p.Second; break;
    case fkAmPm: cur = p.Hour >= 12 ? 1 : 0; break;
    default: return;
  }
  int span = hi - lo + 1;
  // INT32_MIN and INT32_MAX (Home, End) jump to the ends; other deltas cycle in [lo, hi]: minute
  // 59 + 1 gives 0, and a 12-hour field at 12 + 1 gives 1 + (12 % 12) = 1.
  int next = Delta == INT32_MIN ? lo : Delta == INT32_MAX ? hi : lo + ((cur - lo + Delta) % span + span) % span;
  SetFieldValue(t.Kind, next, p);
  ApplyParts(p);
}

// Takes the digits typed into the current field when they make a valid value; false otherwise
// (the field then shows its value again).
bool TDateTimePicker::CommitTyped() {
  if (FTyped.empty()) return false;
  std::string typed;
  // FTyped is emptied before any check, so a rejected entry is dropped, not kept for more typing.
  typed.swap(FTyped);
  int token = TokenIndexOfField(FCurrent);
  if (token < 0) return false;
  const TToken& t = FTokens[static_cast<size_t>(token)];
  TParts p = Parts();
  int lo, hi, digits;
  FieldRange(t.Kind, p.Year, p.Month, lo, hi, digits);
  // Leading zeros vanish: "07" gives 7.
  int value = std::stoi(typed);
  if (t.Kind == fkDay) hi = 31;  // a day the month lacks is cut to its last day
  // E.g. month 0 or minute 60 is rejected; the repaint shows the stored value again.
  if (value < lo || value > hi) {
    Invalidate();
    return false;
  }
  SetFieldValue(t.Kind, value, p);
  Invalidate();
  ApplyParts(p);
  return true;
}

void TDateTimePicker::TypeDigit(int Digit) {
  int token = TokenIndexOfField(FCurrent);
  if (token < 0) return;
  const TToken& t = FTokens[static_cast<size_t>(token)];
  int lo, hi, digits;
  TParts p = Parts();
  FieldRange(t.Kind, p.Year, p.Month, lo, hi, digits);
  // A field of 0 digits, AM/PM here, ignores digits.
  if (digits == 0) return;
  // Day accepts up to 31 while typing, as CommitTyped does, so "31" in February is cut to the
  // month's last day by ApplyParts.
  if (t.Kind == fkDay) hi = 31;
  FTyped += static_cast<char>('0' + Digit);
  int value = std::stoi(FTyped);
  // Complete when all digits are in, or when one more digit would overflow the range.
  bool complete = static_cast<int>(FTyped.size()) >= digits || value * 10 > hi;
  Invalidate();
  // For a month, "1" waits (10 <= 12) but "2" completes at once (20 > 12); for a four-digit year
  // all four digits are needed.
  if (!complete) return;
  // Committing may run OnChange, which could destroy the control, so the reference is checked
  // before touching members again.
  TControlRef self = Ref();
  CommitTyped();
  if (!self) return;
  // A finished entry moves on to the next field but stops at the last one without wrapping.
  if (FCurrent < FieldCount() - 1) {
    FCurrent++;
    Invalidate();
  }
}

void TDateTimePicker::KeyDown(WORD& Key, TShiftState Shift) {
  TControlRef self = Ref();
  // The base handler may destroy the control or set Key to 0 to consume it.
  TCustomControl::KeyDown(Key, Shift);
  if (!self || Key == 0) return;
  switch (Key) {
    case VK_LEFT: MoveField(-1); break;
    case VK_RIGHT: MoveField(1); break;
    case VK_UP: Step(1); break;
    case VK_DOWN: Step(-1); break;
    case VK_HOME: Step(INT32_MIN); break;
    case VK_END: Step(INT32_MAX); break;
    // Enter commits but leaves Key set for further handling.
    case VK_RETURN: CommitTyped(); return;
    default: return;
  }
  Key = 0;
}

void TDateTimePicker::KeyPress(char32_t& Key) {
  TControlRef self = Ref();
  TCustomControl::KeyPress(Key);
  if (!self || Key == 0) return;
  if (Key >= U'0' && Key <= U'9') {
    TypeDigit(static_cast<int>(Key - U'0'));
    return;
  }
  int token = TokenIndexOfField(FCurrent);
  if (token >= 0 && FTokens[static_cast<size_t>(token)].Kind == fkAmPm) {
    // Setting bit 0x20 folds ASCII 'A' and 'P' to lowercase, so either case works.
    char32_t k = Key | 0x20;
    if (k == U'a' || k == U'p') {
      TParts p = Parts();
      SetFieldValue(fkAmPm, k == U'p' ? 1 : 0, p);
      ApplyParts(p);
    }
  }
}

void TDateTimePicker::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlRef self = Ref();
  // Taking focus may run handlers that free the control.
  if (CanFocus() && !Focused()) SetFocus();
  if (!self) return;
  if (Button == mbLeft) {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    std::string text = DisplayText();
    // Hit-tests each field by the pixel widths of display-text prefixes, offset by 2 as in Paint,
    // with 2 pixels of slack each side.
    for (int f = 0; f < FieldCount(); ++f) {
      auto [start, len] = FieldSpan(f);
      int x0 = 2 + c->TextWidth(text.substr(0, static_cast<size_t>(start)));
      int x1 = 2 + c->TextWidth(text.substr(0, static_cast<size_t>(start + len)));
      if (X >= x0 - 2 && X < x1 + 2) {
        SetCurrentField(f);
        break;
      }
    }
  }
  if (self) TCustomControl::MouseDown(Button, Shift, X, Y);
}

// Asks for arrow keys and characters so the dialog does not use them for navigation.
void TDateTimePicker::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TDateTimePicker::WMSetFocus(TWMSetFocus& Message) {
  TCustomControl::WMSetFocus(Message);
  Invalidate();
}

void TDateTimePicker::WMKillFocus(TWMKillFocus& Message) {
  TCustomControl::WMKillFocus(Message);
  // Leaving the control keeps a valid partial entry, e.g. "5" in a minute field.
  CommitTyped();
  Invalidate();
}

void TDateTimePicker::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  TRect r = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  std::string text = DisplayText();
  int y = (r.Height() - c->TextHeight("Wg")) / 2;
  c->Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
  c->Brush()->SetStyle(bsClear);
  c->TextOut(2, y, text);
  // The current field is highlighted only while focused, by redrawing its span over a highlight
  // rectangle.
  if (Focused() && FieldCount() > 0) {
    auto [start, len] = FieldSpan(FCurrent);
    int x0 = 2 + c->TextWidth(text.substr(0, static_cast<size_t>(start)));
    std::string field = text.substr(static_cast<size_t>(start), static_cast<size_t>(len));
    int w = c->TextWidth(field);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clHighlight);
    c->FillRect(TRect(x0, y, x0 + w, y + c->TextHeight("Wg")));
    c->Font()->SetColor(clHighlightText);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(x0, y, field);
  }
  c->Brush()->SetStyle(bsSolid);
}

}  // namespace vcl
