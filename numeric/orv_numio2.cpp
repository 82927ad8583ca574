// TNumIO2: settings, value, keys, mouse, the caret timer and the published properties. Painting
// and geometry are in orv_numio2_paint.cpp.
#include "numeric/orv_numio2.h"
#include "foundation/orv_settings.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "vcl/clipbrd.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/streaming.h"
#include "vcl/sysutils.h"
#include "vcl/winapi.h"

namespace orv {

using namespace vcl;

namespace {

// The timer IDs 1 (caret blink) and 2 (spin repeat) are both set on the one hidden window
// FCaretTimerH. TimerWndProc tells them apart by WParam.
constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT kCaretMs = 500;
constexpr UINT_PTR kRepeatTimer = 2;
constexpr UINT kRepeatDelayMs = 400;
constexpr UINT kRepeatRateMs = 80;
// A pasted text longer than this cannot be a number the field holds; it is refused whole before
// any check runs over it.
constexpr size_t kMaxPaste = 4096;

// Any system separator other than "," is treated as ".".
char SystemSeparator() { return vcl::FormatSettings.DecimalSeparator == ',' ? ',' : '.'; }

// sepSystem as the check reads it: point when the system separator is ".", comma otherwise.
TDecPSep CheckMode(TDecPSep Mode) {
  if (Mode != sepSystem) return Mode;
  return SystemSeparator() == ',' ? sepComma : sepPoint;
}

// The separator a mode writes: "," for sepComma, the system's for sepSystem, else ".".
char ModeChar(TDecPSep Mode) {
  // sepPoint and sepEither both write ".".
  if (Mode == sepComma) return ',';
  if (Mode == sepSystem) return SystemSeparator();
  return '.';
}

// Rounding halves to even, as the runtime's Round does.
double RoundEven(double V) { return std::nearbyint(V); }

}  // namespace

// The hidden window is made before the first timer is set. If UpdateTimer throws, the window is
// freed here, because the destructor does not run for an object whose constructor failed.
TNumIO2::TNumIO2(TComponent* AOwner) : TCustomControl(AOwner), FBitmap(std::make_unique<TBitmap>()) {
  SetBounds(Left(), Top(), 160, 28);
  FCaretTimerH = AllocateHWnd([this](TMessage& M) { TimerWndProc(M); });
  try {
    UpdateTimer();
  } catch (...) {
    DeallocateHWnd(FCaretTimerH);
    throw;
  }
}

TNumIO2::~TNumIO2() {
  // Both timers are killed before the window is freed, so no WM_TIMER reaches a destroyed control.
  KillTimer(FCaretTimerH, kCaretTimer);
  KillTimer(FCaretTimerH, kRepeatTimer);
  DeallocateHWnd(FCaretTimerH);
}

// ---- Setters ----------------------------------------------------------------------------------------

template <class T>
void TNumIO2::Change(T& Field, const T& Value) {
  // Every plain setter goes through ChangeSetting with Paint as its follow-up.
  ChangeSetting(Field, Value, [this] { Paint(); });
}

void TNumIO2::SetAlignment(TAlignment Value) { Change(FSet.FAlignment, Value); }
void TNumIO2::SetAutoSize(bool Value) { Change(FSet.FAutoSize, Value); }
void TNumIO2::SetBeep(bool Value) { Change(FSet.FBeep, Value); }
void TNumIO2::SetButVisible(bool Value) { Change(FBut.Visible, Value); }
void TNumIO2::SetBut3D(bool Value) { Change(FBut.Is3D, Value); }
// The button is at least 18 pixels high and no higher than the control. With Height 28, a value of
// 40 gives 28 and a value of 5 gives 18.
void TNumIO2::SetButHeight(int Value) { Change(FBut.Height, std::min(std::max(Value, 18), Height())); }
void TNumIO2::SetButWidth(int Value) { Change(FBut.Width, std::clamp(Value, 8, 50)); }
void TNumIO2::SetButIncrem(double Value) { Change(FBut.Increm, Value); }
void TNumIO2::SetButSpace(int Value) { Change(FBut.Space, std::clamp(Value, 0, 50)); }
void TNumIO2::SetButColor(TColor Value) { Change(FBut.Color, Value); }
void TNumIO2::SetColorBoxBG(TColor Value) { Change(FSet.FColorBoxBG, Value); }
void TNumIO2::SetColorBoxText(TColor Value) { Change(FSet.FColorBoxText, Value); }
void TNumIO2::SetColorOutBG(TColor Value) { Change(FSet.FColorOutBG, Value); }
void TNumIO2::SetColorOutText(TColor Value) { Change(FSet.FColorOutText, Value); }
void TNumIO2::SetFrameStyle(TFrameStyle Value) { Change(FSet.FFrameStyle, Value); }
void TNumIO2::SetGaugeColor(TColor Value) { Change(FGauge.Color, Value); }
void TNumIO2::SetGaugeColorBg(TColor Value) { Change(FGauge.ColorBg, Value); }
void TNumIO2::SetGaugeColorFrame(TColor Value) { Change(FGauge.ColorFrm, Value); }
void TNumIO2::SetGaugeFrameStyle(TFrameStyle Value) { Change(FGauge.FrameSt, Value); }
void TNumIO2::SetGaugeVisible(bool Value) { Change(FGauge.Visible, Value); }
void TNumIO2::SetHideSelection(bool Value) { Change(FSet.FHideSel, Value); }
void TNumIO2::SetLeftText(const std::string& Value) { Change(FSet.FLeftText, Value); }
void TNumIO2::SetLeftTextAlignment(TAlignment Value) { Change(FSet.FLTAlignment, Value); }
void TNumIO2::SetRightText(const std::string& Value) { Change(FSet.FRightText, Value); }
void TNumIO2::SetRightTextAlignment(TAlignment Value) { Change(FSet.FRTAlignment, Value); }
void TNumIO2::SetTextBoxWidth(int Value) { Change(FSet.FTextBoxWidth, Value); }

void TNumIO2::SetGaugeHeight(int Value) {
  // The gauge leaves 18 pixels for the text and is at least 3 high. With Height 28 and a top
  // margin of 3 it can be at most 7.
  Change(FGauge.Height, std::max(std::min(Value, Height() - FGauge.TopMarg - 18), 3));
}
void TNumIO2::SetGaugeTopMargin(int Value) {
  // The same room rule seen from the margin. With Height 28 and gauge height 7 the top margin is
  // at most 3, and never below 0.
  Change(FGauge.TopMarg, std::max(std::min(Value, Height() - FGauge.Height - 18), 0));
}
void TNumIO2::SetGaugeWidth(int Value) {
  // The gauge is at least 10 wide but ends at the right edge. Width 160 with left margin 35 caps
  // it at 125, and that cap wins when the two bounds clash.
  Change(FGauge.Width, std::min(std::max(Value, 10), Width() - FGauge.LeftMarg));
}
void TNumIO2::SetGaugeLeftMargin(int Value) {
  // The margin can grow only as far as the gauge still fits inside Width, and never below 0.
  Change(FGauge.LeftMarg, std::max(std::min(Value, Width() - FGauge.Width), 0));
}

void TNumIO2::SetLeftSpace(int Value) {
  // A negative space is ignored, not clamped. A space wider than the control is cut to Width.
  if (Value < 0) return;
  Change(FSet.FLeftSpace, std::min(Value, Width()));
}

void TNumIO2::SetFixPointDecPlaces(int Value) {
  if (Value <= 0) return;
  // The number is read under the old setting and written again under the new one, so it survives
  // the change. Values at or below 0 are ignored, and values above 15 become 15.
  const double v = this->Value();
  FSet.FDecP = std::min(Value, 15);
  SetValue(v);
}

void TNumIO2::SetSignificantDigits(int Value) {
  if (Value <= 0) return;
  const double v = this->Value();
  FSet.FSigDig = std::min(Value, 15);
  SetValue(v);
}

void TNumIO2::SetInputFormat(TInFormat Value) {
  if (Value == FSet.FInputFormat) return;
  // Reading before the switch matters. "000000FF" read as itHex is 255, which the new format then
  // writes in its own form.
  const double v = this->Value();
  FSet.FInputFormat = Value;
  SetValue(v);
}

void TNumIO2::SetDecPlaceSep(TDecPSep Value) {
  if (Value == FSet.FDecPSep) return;
  // Switching to sepEither leaves the text alone, since that mode accepts both characters.
  if (Value != sepEither) {
    const char to = ModeChar(Value);
    std::string& b = FSet.FInBuffer;
    if (FSet.FDecPSep == sepEither) {
      // Coming from sepEither, every "." and "," becomes the new character. Between two fixed
      // modes only the old written character is replaced, and only when it differs: sepPoint to
      // sepSystem on a comma system turns "1.5" into "1,5".
      std::replace_if(b.begin(), b.end(), [](char c) { return c == '.' || c == ','; }, to);
    } else {
      const char from = ModeChar(FSet.FDecPSep);
      if (from != to) std::replace(b.begin(), b.end(), from, to);
    }
  }
  FSet.FDecPSep = Value;
  Paint();
}

void TNumIO2::SetRangeLow(double Value) {
  // NaN is ignored. A low end above the high end drags the high end along, so FMinimum never
  // exceeds FMaximum. The text is not checked again.
  if (std::isnan(Value)) return;
  FSet.FMinimum = Value;
  if (Value > FSet.FMaximum) FSet.FMaximum = Value;
  Paint();
}

void TNumIO2::SetRangeHigh(double Value) {
  if (std::isnan(Value)) return;
  FSet.FMaximum = Value;
  // The mirror of SetRangeLow: a high end below the low end pulls the low end down.
  if (Value < FSet.FMinimum) FSet.FMinimum = Value;
  Paint();
}

void TNumIO2::SetReadOnly(bool Value) {
  if (Value == FSet.FReadOnly) return;
  FSet.FReadOnly = Value;
  // Going read-only stops the blink and hides the caret. Leaving read-only restarts the blink,
  // which throws when no timer is free.
  if (Value) {
    StopTimer();
    FSet.FCaretVisib = false;
    Paint();
  } else {
    UpdateTimer();
  }
}

void TNumIO2::SetText(const std::string& Value) {
  // An empty text is always taken. Any other text must pass CheckValidity in the current format,
  // or the call does nothing.
  if (!Value.empty() && !CheckValidity(Value)) return;
  FSet.FInBuffer = Value;
  FSet.FCaretPos = FSet.FSelBegin = FSet.FSelEnd = 0;
  Paint();
}

void TNumIO2::SetSelBegin(int Value) {
  const int n = static_cast<int>(FSet.FInBuffer.size());
  Value = std::clamp(Value, 0, n);
  // The caret follows the new begin, and the end is pushed along so FSelBegin never exceeds
  // FSelEnd.
  FSet.FSelBegin = FSet.FCaretPos = Value;
  if (FSet.FSelEnd < Value) FSet.FSelEnd = Value;
  Paint();
}

void TNumIO2::SetSelEnd(int Value) {
  const int n = static_cast<int>(FSet.FInBuffer.size());
  Value = std::clamp(Value, 0, n);
  FSet.FSelEnd = FSet.FCaretPos = Value;
  if (Value < FSet.FSelBegin) FSet.FSelBegin = Value;
  Paint();
}

void TNumIO2::SetColorScheme(TColorScheme Value) {
  ChangeSetting(FSet.FColorScheme, Value, [&] {
    FSet.FLines.ApplyScheme(Value);
    Paint();
  });
}

// Unlike the settings routed through Change, these two paint on every call.
void TNumIO2::SetColorWarnBG(TColor Value) {
  FSet.FColorWarnBG = Value;
  Paint();
}

void TNumIO2::SetColorWarnText(TColor Value) {
  FSet.FColorWarnTxt = Value;
  Paint();
}

void TNumIO2::SetEnabled(bool Value) {
  FEnabled = Value;
  TCustomControl::SetEnabled(Value);
  Paint();
}

void TNumIO2::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The control is at least 18 high, and a button taller than the new height is shrunk to it.
  AHeight = std::max(AHeight, 18);
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  FBut.Height = std::min(FBut.Height, AHeight);
}

// ---- Value ------------------------------------------------------------------------------------------

std::string TNumIO2::WrittenText(double V) const {
  // itInt and itDynamic write the value rounded half to even, with no decimals. Hex, octal and
  // binary use 8, 11 and 32 digits, enough for 32 bits each.
  switch (FSet.FInputFormat) {
    // The width is the significant digits plus 6, so the default 6 gives 12 characters.
    case itExp: return FormatScientific(V, FSet.FSigDig + 6);
    case itInt:
    case itDynamic: return FormatFixed(RoundEven(V), 0);
    case itHex: return IntToHexText(V, 8);
    case itOct: return IntToOctText(V, 11);
    case itBin: return IntToBinText(V, 32);
    case itFloat:
    case itFixPoint: break;
  }
  return FormatFixed(V, FSet.FDecP);
}

void TNumIO2::SetValue(double Value) {
  // NaN leaves text, caret and selection unchanged. The infinities become plus or minus
  // uc_MaxDouble before writing.
  if (std::isnan(Value)) return;
  Value = std::clamp(Value, -uc_MaxDouble, uc_MaxDouble);
  FSet.FInBuffer = WrittenText(Value);
  // Caret and selection stay where they were, as far as the new text reaches.
  const int n = static_cast<int>(FSet.FInBuffer.size());
  FSet.FCaretPos = std::min(FSet.FCaretPos, n);
  FSet.FSelBegin = std::min(FSet.FSelBegin, n);
  FSet.FSelEnd = std::min(FSet.FSelEnd, n);
  Paint();
}

double TNumIO2::Value() const {
  const std::string& b = FSet.FInBuffer;
  const auto scanFloat = [](std::string_view t) {
    // Scan positions start at 1. The float formats read with sepEither, so either separator is
    // taken whatever DecPlaceSep says.
    int pos = 1;
    return static_cast<double>(ScanFloatText(t, true, sepEither, pos));
  };
  const auto scanBase = [](std::string_view t, int (*scan)(std::string_view, int&)) {
    int pos = 1;
    // An empty text reads as 0 without calling the scanner.
    return t.empty() ? 0.0 : static_cast<double>(scan(t, pos));
  };
  switch (FSet.FInputFormat) {
    case itExp:
    case itFloat:
    case itFixPoint: return scanFloat(b);
    case itInt: {
      // A text that CheckIntText refuses reads as 0.
      if (b.empty() || !CheckIntText(b)) return 0;
      // The digits as a wide integer first, so that a text beyond 32 bits is seen as such.
      double v = 0;
      for (char c : b)
        if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
      if (b[0] == '-') v = -v;
      // A result outside the 32-bit range, of either sign, returns 2147483647.
      if (v > 2147483647.0 || v < -2147483648.0) return 2147483647.0;
      return v;
    }
    case itHex: return scanBase(b, ScanHexText);
    case itOct: return scanBase(b, ScanOctText);
    case itBin: return scanBase(b, ScanBinText);
    case itDynamic:
      if (b.empty()) return 0;
      // The first character picks the base: "$1F" reads "1F" as hex, "%" binary, "&" octal, and
      // anything else reads as a float.
      if (b[0] == '$') return scanBase(std::string_view(b).substr(1), ScanHexText);
      if (b[0] == '%') return scanBase(std::string_view(b).substr(1), ScanBinText);
      if (b[0] == '&') return scanBase(std::string_view(b).substr(1), ScanOctText);
      return scanFloat(b);
  }
  return 0;
}

int TNumIO2::IntegerValue() const {
  const double v = RoundEven(Value());
  // The negated test also throws for NaN, since NaN fails both comparisons.
  if (!(v <= 2147483647.0 && v >= -2147483648.0))
    throw EORVNumIO2Error("Component \"" + Name() + "\": integer overflow");
  return static_cast<int>(v);
}

bool TNumIO2::OutOfRange() const {
  const double v = Value();
  // The text is read again on each call. A text that cannot be read counts as 0, so it is out of
  // range only when 0 is.
  return v < FSet.FMinimum || v > FSet.FMaximum;
}

bool TNumIO2::CheckValidity(const std::string& Instring) const {
  // sepSystem is resolved to point or comma here, before any check runs.
  const TDecPSep mode = CheckMode(FSet.FDecPSep);
  switch (FSet.FInputFormat) {
    case itExp: return CheckFloatText(Instring, true, mode);
    case itFloat: return CheckPlainDecimal(Instring, mode);
    case itFixPoint: {
      if (!CheckPlainDecimal(Instring, mode)) return false;
      // The first separator stands FixPointDecPlaces characters before the end.
      const size_t p = Instring.find_first_of(mode == sepComma ? "," : mode == sepPoint ? "." : ".,");
      return p != std::string::npos && static_cast<int>(p + 1) == static_cast<int>(Instring.size()) - FSet.FDecP;
    }
    case itInt: return CheckIntText(Instring);
    case itHex: return CheckHexText(Instring);
    case itOct: return CheckOctText(Instring);
    case itBin: return CheckBinText(Instring);
    case itDynamic: {
      // An empty text is refused here, but CNKeyDown lets an empty buffer through without calling
      // this.
      if (Instring.empty()) return false;
      const std::string_view rest = std::string_view(Instring).substr(1);
      switch (Instring[0]) {
        // The prefix is not part of what is checked, so "$" alone checks an empty rest.
        case '$': return CheckHexText(rest);
        case '%': return CheckBinText(rest);
        case '&': return CheckOctText(rest);
        default: return CheckFloatText(Instring, true, mode);
      }
    }
  }
  return false;
}

void TNumIO2::Changed() {
  if (FOnChange) FOnChange(this);
}

// ---- Assign -----------------------------------------------------------------------------------------

void TNumIO2::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TNumIO2*>(Source);
  if (src == nullptr) {
    TCustomControl::Assign(Source);
    return;
  }
  // Only FSet is copied: settings, text, caret, selection and key flags. The button and gauge
  // settings in FBut and FGauge stay as they were.
  FSet = src->FSet;
  Paint();
}

void TNumIO2::AssignTo(TPersistent* Dest) {
  // Falls back to the base class when AssignToOwnClass returns false.
  if (!AssignToOwnClass(this, Dest)) TCustomControl::AssignTo(Dest);
}

// ---- Caret timer ------------------------------------------------------------------------------------

void TNumIO2::StopTimer() { KillTimer(FCaretTimerH, kCaretTimer); }

void TNumIO2::UpdateTimer() {
  // Restarting the timer shows the caret at once, rather than after the next blink.
  StopTimer();
  FSet.FCaretVisib = true;
  if (SetTimer(FCaretTimerH, kCaretTimer, kCaretMs, nullptr) == 0)
    throw EORVNumIO2Error("Component \"" + Name() + "\": no timer available");
  Paint();
}

void TNumIO2::CaretTimerEvent() {
  // On the first tick without focus the timer stops itself and the caret stays hidden.
  if (Focused()) {
    FSet.FCaretVisib = !FSet.FCaretVisib;
  } else {
    StopTimer();
    FSet.FCaretVisib = false;
  }
  Paint();
}

void TNumIO2::TimerWndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) {
    Message.Result = DefWindowProc(FCaretTimerH, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  try {
    // Exceptions from a step, a timer setup or a paint are handed to Application->HandleException,
    // so none leaves the window procedure.
    if (Message.WParam == kRepeatTimer) {
      RepeatEvent();
    } else {
      CaretTimerEvent();
    }
  } catch (...) {
    Application->HandleException(this);
  }
}

// A held spin button steps again after kRepeatDelayMs and then every kRepeatRateMs, on timer 2 of
// the same hidden window.
void TNumIO2::StartRepeat(UINT Ms) {
  // Setting a timer with an ID already in use replaces it, so the repeat moves from the 400 ms
  // delay to the 80 ms rate without a kill. On failure the spin ends before the throw.
  if (SetTimer(FCaretTimerH, kRepeatTimer, Ms, nullptr) == 0) {
    FSpin = spinNone;
    throw EORVNumIO2Error("Component \"" + Name() + "\": no timer available");
  }
}

void TNumIO2::RepeatEvent() {
  // MouseUp sets spinNone, so a tick already queued then only kills the repeat timer.
  if (FSpin == spinNone) {
    FSpin = spinNone;
    KillTimer(FCaretTimerH, kRepeatTimer);
    return;
  }
  Step(FSpin == spinUp);
  StartRepeat(kRepeatRateMs);
}

void TNumIO2::SetFocus() {
  TCustomControl::SetFocus();
  // A direct SetFocus and the focus message both restart the blink, but only for an editable
  // field.
  if (!FSet.FReadOnly) UpdateTimer();
}

void TNumIO2::WMSetFocus(TWMSetFocus& Message) {
  TCustomControl::WMSetFocus(Message);
  if (!FSet.FReadOnly) UpdateTimer();
}

void TNumIO2::CreateWnd() {
  TCustomControl::CreateWnd();
  // FSuppressPaint is cleared only once the window handle exists.
  FSuppressPaint = false;
}

// The hidden focus road of the platform asks which keys the control wants: all of them, so that
// arrows, Tab and Enter reach the key handler instead of moving the focus.
void TNumIO2::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB;
    return;
  }
  TCustomControl::WndProc(Message);
}

// ---- Keys -------------------------------------------------------------------------------------------

void TNumIO2::DoBeep() const {
  if (FSet.FBeep) MessageBeep(0xFFFF);
}

void TNumIO2::DeleteSelection() {
  std::string& b = FSet.FInBuffer;
  const size_t from = static_cast<size_t>(FSet.FSelBegin);
  // Erases from SelBegin up to SelEnd, end excluded, and collapses caret and selection at
  // SelBegin. Both ends must lie within the buffer.
  b.erase(from, static_cast<size_t>(FSet.FSelEnd - FSet.FSelBegin));
  FSet.FCaretPos = FSet.FSelEnd = FSet.FSelBegin;
}

void TNumIO2::InsertText(const std::string& Chars) {
  if (FSet.FSelBegin < FSet.FSelEnd) DeleteSelection();
  // The caret is clamped to the buffer and the selection collapses at it. Inserting "45" into
  // "123" with the caret at 2 gives "12453" with the caret at 4.
  FSet.FCaretPos = FSet.FSelEnd = FSet.FSelBegin = std::min(FSet.FCaretPos, static_cast<int>(FSet.FInBuffer.size()));
  FSet.FInBuffer.insert(static_cast<size_t>(FSet.FCaretPos), Chars);
  FSet.FCaretPos += static_cast<int>(Chars.size());
}

bool TNumIO2::ClipboardKey(WORD Key) {
  const bool hasSel = FSet.FSelBegin < FSet.FSelEnd;
  const auto selected = [this] {
    return FSet.FInBuffer.substr(static_cast<size_t>(FSet.FSelBegin), static_cast<size_t>(FSet.FSelEnd - FSet.FSelBegin));
  };
  switch (Key) {
    case 'C':
      if (hasSel) Clipboard()->SetAsText(selected());
      return true;
    case 'X':
      if (hasSel) {
        Clipboard()->SetAsText(selected());
        DeleteSelection();
        // Cutting everything writes the value 0 in the current format instead of leaving the text
        // empty.
        if (FSet.FInBuffer.empty()) SetValue(0);
      }
      return true;
    case 'V': {
      // With no text on the clipboard the key counts as handled, with nothing done.
      if (!Clipboard()->HasFormat(CF_TEXT)) return true;
      const std::string text = Clipboard()->AsText();
      if (text.size() > kMaxPaste) {
        DoBeep();
        // Returning false makes CNKeyDown stop without a check or a paint, so the buffer is
        // unchanged.
        return false;
      }
      InsertText(text);
      return true;
    }
    // Any other Ctrl combination beeps and is not handled.
    default: DoBeep(); return false;
  }
}

bool TNumIO2::EditKey(WORD Key) {
  std::string& b = FSet.FInBuffer;
  const int n = static_cast<int>(b.size());
  const bool hasSel = FSet.FSelBegin < FSet.FSelEnd;
  int& caret = FSet.FCaretPos;
  const auto deleteSelection = [&] {
    DeleteSelection();
    if (b.empty()) SetValue(0);
  };
  char ch = 0;
  switch (Key) {
    case VK_BACK:
      if (hasSel) {
        deleteSelection();
      } else if (caret > 0) {
        b.erase(static_cast<size_t>(caret - 1), 1);
        --caret;
      }
      return true;
    case VK_TAB:
      // WndProc claims Tab for the control, so focus is moved on here through the parent.
      if (TWinControl* parent = Parent()) parent->Perform(WM_NEXTDLGCTL, 0, 0);
      return true;
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      // With Shift the selection runs from where it was anchored to the moved caret.
      const int anchor = !hasSel ? caret : caret == FSet.FSelBegin ? FSet.FSelEnd : FSet.FSelBegin;
      if (Key == VK_END) caret = n;
      if (Key == VK_HOME) caret = 0;
      // Up and Down move the caret just as Left and Right do.
      if ((Key == VK_LEFT || Key == VK_UP) && caret > 0) --caret;
      if ((Key == VK_RIGHT || Key == VK_DOWN) && caret < n) ++caret;
      if (FSet.FKeyShifted) {
        FSet.FSelBegin = std::min(anchor, caret);
        FSet.FSelEnd = std::max(anchor, caret);
        // FShiftSelect tells CNKeyDown to keep this selection instead of collapsing it at the
        // moved caret.
        FShiftSelect = true;
      }
      return true;
    }
    case VK_DELETE:
      if (hasSel)
        deleteSelection();
      else if (caret < n)
        b.erase(static_cast<size_t>(caret), 1);
      return true;
    case VK_ADD:
    case VK_OEM_PLUS: ch = '+'; break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS: ch = '-'; break;
    case VK_DECIMAL:
    // The numeric pad's decimal key types ",".
    case VK_OEM_COMMA: ch = ','; break;
    case VK_OEM_PERIOD: ch = '.'; break;
    default:
      if (Key >= '0' && Key <= '9')
        ch = static_cast<char>(Key);
      else if (Key >= 'A' && Key <= 'F')
        ch = static_cast<char>(Key);
      else if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9)
        ch = static_cast<char>('0' + (Key - VK_NUMPAD0));
      break;
  }
  if (ch == 0) {
    DoBeep();
    return false;
  }
  // Shift with 4, 5 or 6 types "$", "%" or "&", the prefixes itDynamic reads as hex, binary and
  // octal.
  if (FSet.FKeyShifted && Key >= '4' && Key <= '6') ch = "$%&"[Key - '4'];
  InsertText(std::string(1, ch));
  return true;
}

void TNumIO2::CNKeyDown(TWMKey& Message) {
  const WORD key = static_cast<WORD>(Message.CharCode);
  // When the form has KeyPreview on, the parent sees the key first, and handling then goes on
  // here.
  if (TCustomForm* form = GetParentForm(this); form != nullptr && form->KeyPreview())
    if (TWinControl* parent = Parent()) parent->Perform(CN_KEYDOWN, Message.CharCode, Message.KeyData);
  // Modifier presses only set flags, which CNKeyUp clears.
  if (key == VK_SHIFT) {
    FSet.FKeyShifted = true;
    return;
  }
  if (key == VK_CONTROL) {
    FSet.FKeyCntrl = true;
    return;
  }
  // The platform's keyboard state, so that a modifier pressed before the focus came counts too.
  FSet.FKeyShifted = FSet.FKeyShifted || (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  FSet.FKeyCntrl = FSet.FKeyCntrl || (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  // A read-only field passes only Ctrl+C.
  if (FSet.FReadOnly && !(FSet.FKeyCntrl && key == 'C')) return;

  // The whole state is saved so that a refused edit can be rolled back as one.
  const std::string savedText = FSet.FInBuffer;
  const int savedCaret = FSet.FCaretPos;
  const int savedBegin = FSet.FSelBegin, savedEnd = FSet.FSelEnd;
  FShiftSelect = false;
  const bool handled = FSet.FKeyCntrl ? ClipboardKey(key) : EditKey(key);
  // Result 1 marks the key as handled even when the edit is refused.
  Message.Result = 1;
  if (!handled) return;

  const std::string& b = FSet.FInBuffer;
  // An empty text or a lone sign passes as a step toward a number. With FOnlineCheck set, every
  // other text must pass CheckValidity.
  if (!b.empty() && b != "-" && b != "+" && FSet.FOnlineCheck && !CheckValidity(b)) {
    FSet.FInBuffer = savedText;
    FSet.FCaretPos = savedCaret;
    FSet.FSelBegin = savedBegin;
    FSet.FSelEnd = savedEnd;
    DoBeep();
    Paint();
    return;
  }
  const int n = static_cast<int>(b.size());
  FSet.FCaretPos = std::clamp(FSet.FCaretPos, 0, n);
  // In itFixPoint, a caret among the decimals selects the single digit at it, so the next key
  // overwrites it. With FDecP 2 and "12.34" (n 5) this holds for caret 3 or 4. At 5, or before the
  // separator, the selection collapses.
  if (FSet.FInputFormat == itFixPoint && n - FSet.FDecP - 1 < FSet.FCaretPos && FSet.FCaretPos < n) {
    FSet.FSelBegin = FSet.FCaretPos;
    FSet.FSelEnd = FSet.FCaretPos + 1;
  } else if (FSet.FInputFormat == itFixPoint) {
    FSet.FSelBegin = FSet.FSelEnd = FSet.FCaretPos;
  } else if (!FShiftSelect && (b != savedText || FSet.FCaretPos != savedCaret)) {
    FSet.FSelBegin = FSet.FSelEnd = FSet.FCaretPos;
  }
  FSet.FCaretVisib = true;
  const bool changed = b != savedText;
  Paint();
  // OnChange fires only when the text differs from what it was before the key.
  if (changed) Changed();
}

void TNumIO2::CNKeyUp(TWMKey& Message) {
  const WORD key = static_cast<WORD>(Message.CharCode);
  if (key == VK_SHIFT) FSet.FKeyShifted = false;
  if (key == VK_CONTROL) FSet.FKeyCntrl = false;
}

// ---- Mouse ------------------------------------------------------------------------------------------

bool TNumIO2::InTextBand(int Y) { return 0 < Y && Y < Height() - Layout().G; }
// The gauge band exists only when Layout().G is positive, and covers the bottom G pixels.
bool TNumIO2::InGaugeBand(int Y) { return Layout().G > 0 && Y > Height() - Layout().G; }

double TNumIO2::GaugeValueAt(int X) const {
  // The map is linear. With range 0 to 1000, left margin 35 and width 82, X = 76 gives 41/82 ×
  // 1000 = 500.
  double v = FSet.FMinimum + static_cast<double>(X - FGauge.LeftMarg) / FGauge.Width * (FSet.FMaximum - FSet.FMinimum);
  if (!ButtonPivots.empty()) {
    double best = ButtonPivots.front();
    // With pivots the value snaps to the nearest one, the earliest on a tie. The result is clamped
    // into the range after that.
    for (double p : ButtonPivots)
      if (std::fabs(p - v) < std::fabs(best - v)) best = p;
    v = best;
  }
  return std::clamp(v, FSet.FMinimum, FSet.FMaximum);
}

void TNumIO2::Step(bool Up) {
  const double value = Value();
  double v;
  if (ButtonPivots.empty()) {
    // Without pivots a step is one increment, held within RangeLow..RangeHigh.
    v = std::clamp(Up ? value + FBut.Increm : value - FBut.Increm, FSet.FMinimum, FSet.FMaximum);
  } else {
    // eps is one unit of the last decimal (0.01 for FDecP 2), so a value that close to a pivot
    // counts as sitting on it.
    const double eps = std::pow(10.0, -FSet.FDecP);
    const int last = static_cast<int>(ButtonPivots.size()) - 1;
    int i = 0;
    for (int k = 1; k <= last; ++k)
      if (std::fabs(ButtonPivots[static_cast<size_t>(k)] - value) < std::fabs(ButtonPivots[static_cast<size_t>(i)] - value)) i = k;
    const double p = ButtonPivots[static_cast<size_t>(i)];
    // With pivots 0, 10 and 20, Up from 10 or from 12 finds 10 as nearest, is already at or past
    // it, and moves to 20. Up from 8 lands on 10. The first and last pivots are not passed.
    if (!Up && value <= p + eps && i > 0) --i;
    if (Up && value >= p - eps && i < last) ++i;
    v = ButtonPivots[static_cast<size_t>(i)];
  }
  SetValue(v);
  // Each step fires OnChange at once.
  Changed();
}

void TNumIO2::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (!FSet.FReadOnly) FSet.FCaretVisib = true;
  const TLayout L = Layout();
  if (InTextBand(Y)) {
    const int pos = XCoordsToCharPos(X);
    FSet.FCaretPos = FSet.FSelBegin = FSet.FSelEnd = pos;
  }
  if (InGaugeBand(Y) && FGauge.LeftMarg <= X && X <= FGauge.LeftMarg + FGauge.Width) {
    SetValue(GaugeValueAt(X));
    // A click on the gauge defers OnChange to MouseUp through FValueChanged.
    FValueChanged = true;
  }
  if (FBut.Visible && L.ButX0 < X && X < L.ButX0 + FBut.Width && 0 < Y && Y < FBut.Height) {
    // The upper half steps up and the lower half down. One step happens now and repeating starts
    // after 400 ms. The early return skips Paint, since SetValue inside Step has painted.
    FSpin = Y > FBut.Height / 2 ? spinDown : spinUp;
    Step(FSpin == spinUp);
    StartRepeat(kRepeatDelayMs);
    return;
  }
  Paint();
}

void TNumIO2::MouseMove(TShiftState Shift, int X, int Y) {
  // Area 0 is over the left space, 1 over the text box, 2 right of it.
  FSet.FMouseAreaCode = 0;
  if (X > FSet.FLeftSpace) FSet.FMouseAreaCode = 1;
  if (X > FSet.FLeftSpace + FSet.FTextBoxWidth) FSet.FMouseAreaCode = 2;
  if (Shift.Contains(ssLeft)) {
    if (InTextBand(Y)) {
      const int pos = XCoordsToCharPos(X);
      // Dragging right of SelBegin moves the selection end; dragging elsewhere moves the begin.
      if (pos > FSet.FSelBegin)
        SetSelEnd(pos);
      else
        SetSelBegin(pos);
    } else if (InGaugeBand(Y) && FGauge.LeftMarg - 1 <= X && X <= FGauge.LeftMarg + FGauge.Width + 1) {
      // Dragging across the gauge, with one pixel of slack on each side, sets the value and
      // reports OnGaugeChange on each move. OnChange is not fired here.
      const double v = GaugeValueAt(X);
      SetValue(v);
      if (FOnGaugeChange) FOnGaugeChange(this, Shift, v);
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TNumIO2::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Releasing the mouse ends a spin repeat.
  if (FSpin != spinNone) {
    FSpin = spinNone;
    KillTimer(FCaretTimerH, kRepeatTimer);
  }
  // Fires the OnChange deferred by a click on the gauge.
  if (FValueChanged) {
    FValueChanged = false;
    Changed();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TNumIO2::Click() {
  // A click takes the focus when it can, and SetFocus restarts the blink.
  if (CanFocus()) SetFocus();
  TCustomControl::Click();
}

// ---- Published properties ---------------------------------------------------------------------------

namespace {

// Publishes the properties with their getters, setters and default values, and hides the listed
// inherited properties and events.
const vcl::TClassRegistration Registration([] {
  RegisterFoundationEnums();
  RegisterEnum<TInFormat>("TInFormat",
                          {"itExp", "itFloat", "itFixPoint", "itInt", "itHex", "itOct", "itBin", "itDynamic"});
  RegisterClass<TNumIO2, TWinControl>("TNumIO2")
      .Unpublish(vcl::kDragDockProperties)
      .Unpublish(vcl::kBevelProperties)
      .Unpublish("Constraints")
      .Default("Width", 160)
      .Default("Height", 28)
      .Default("TabStop", false)
      .Unpublish("DoubleBuffered")
      .Unpublish("Color")
      .Unpublish("ParentColor")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Prop("Alignment", &TNumIO2::Alignment, &TNumIO2::SetAlignment, taCenter)
      .Prop("AutoSize", &TNumIO2::AutoSize, &TNumIO2::SetAutoSize, false)
      .Prop("Beep", &TNumIO2::Beep, &TNumIO2::SetBeep, false)
      .Prop("ButVisible", &TNumIO2::ButVisible, &TNumIO2::SetButVisible, false)
      .Prop("But3D", &TNumIO2::But3D, &TNumIO2::SetBut3D, true)
      .Prop("ButHeight", &TNumIO2::ButHeight, &TNumIO2::SetButHeight, 28)
      .Prop("ButWidth", &TNumIO2::ButWidth, &TNumIO2::SetButWidth, 18)
      .Prop("ButIncrem", &TNumIO2::ButIncrem, &TNumIO2::SetButIncrem, 1.0)
      .Prop("ButSpace", &TNumIO2::ButSpace, &TNumIO2::SetButSpace, 3)
      .Color("ButColor", &TNumIO2::ButColor, &TNumIO2::SetButColor, clSilver)
      .Color("ColorBoxBG", &TNumIO2::ColorBoxBG, &TNumIO2::SetColorBoxBG, clWhite)
      .Color("ColorBoxText", &TNumIO2::ColorBoxText, &TNumIO2::SetColorBoxText, clBlack)
      .Color("ColorOutBG", &TNumIO2::ColorOutBG, &TNumIO2::SetColorOutBG, clBtnFace)
      .Color("ColorOutText", &TNumIO2::ColorOutText, &TNumIO2::SetColorOutText, clBlack)
      .Prop("ColorScheme", &TNumIO2::ColorScheme, &TNumIO2::SetColorScheme, colsFixed)
      .Color("ColorWarnBG", &TNumIO2::ColorWarnBG, &TNumIO2::SetColorWarnBG, 0x6088FFF0)
      .Color("ColorWarnText", &TNumIO2::ColorWarnText, &TNumIO2::SetColorWarnText, clRed)
      .Prop("DecPlaceSep", &TNumIO2::DecPlaceSep, &TNumIO2::SetDecPlaceSep, sepEither)
      .Prop("FixPointDecPlaces", &TNumIO2::FixPointDecPlaces, &TNumIO2::SetFixPointDecPlaces, 2)
      .Prop("FrameStyle", &TNumIO2::FrameStyle, &TNumIO2::SetFrameStyle, frmSunken)
      .Color("GaugeColor", &TNumIO2::GaugeColor, &TNumIO2::SetGaugeColor, clNavy)
      .Color("GaugeColorBg", &TNumIO2::GaugeColorBg, &TNumIO2::SetGaugeColorBg, clSilver)
      .Color("GaugeColorFrame", &TNumIO2::GaugeColorFrame, &TNumIO2::SetGaugeColorFrame, clGray)
      .Prop("GaugeHeight", &TNumIO2::GaugeHeight, &TNumIO2::SetGaugeHeight, 8)
      .Prop("GaugeFrameStyle", &TNumIO2::GaugeFrameStyle, &TNumIO2::SetGaugeFrameStyle, frmSunken)
      .Prop("GaugeLeftMargin", &TNumIO2::GaugeLeftMargin, &TNumIO2::SetGaugeLeftMargin, 35)
      .Prop("GaugeTopMargin", &TNumIO2::GaugeTopMargin, &TNumIO2::SetGaugeTopMargin, 3)
      .Prop("GaugeVisible", &TNumIO2::GaugeVisible, &TNumIO2::SetGaugeVisible, false)
      .Prop("GaugeWidth", &TNumIO2::GaugeWidth, &TNumIO2::SetGaugeWidth, 82)
      .Prop("HideSelection", &TNumIO2::HideSelection, &TNumIO2::SetHideSelection, true)
      .Prop("InputFormat", &TNumIO2::InputFormat, &TNumIO2::SetInputFormat, itFloat)
      .Prop("LeftSpace", &TNumIO2::LeftSpace, &TNumIO2::SetLeftSpace, 35)
      .Prop("LeftText", &TNumIO2::LeftText, &TNumIO2::SetLeftText, std::string())
      .Prop("LeftTextAlignment", &TNumIO2::LeftTextAlignment, &TNumIO2::SetLeftTextAlignment, taRightJustify)
      .Prop("RangeHigh", &TNumIO2::RangeHigh, &TNumIO2::SetRangeHigh, 1000.0)
      .Prop("RangeLow", &TNumIO2::RangeLow, &TNumIO2::SetRangeLow, 0.0)
      .Prop("ReadOnly", &TNumIO2::ReadOnly, &TNumIO2::SetReadOnly, false)
      .Prop("RightText", &TNumIO2::RightText, &TNumIO2::SetRightText, std::string())
      .Prop("RightTextAlignment", &TNumIO2::RightTextAlignment, &TNumIO2::SetRightTextAlignment, taLeftJustify)
      .Prop("SignificantDigits", &TNumIO2::SignificantDigits, &TNumIO2::SetSignificantDigits, 6)
      .Prop("Text", &TNumIO2::Text, &TNumIO2::SetText, std::string())
      .Prop("TextBoxWidth", &TNumIO2::TextBoxWidth, &TNumIO2::SetTextBoxWidth, 80)
      .Prop("Value", &TNumIO2::Value, &TNumIO2::SetValue, 0.0)
      .Event("OnChange", &TNumIO2::OnChange, &TNumIO2::SetOnChange)
      .Event("OnGaugeChange", &TNumIO2::OnGaugeChange, &TNumIO2::SetOnGaugeChange);
});

}  // namespace

}  // namespace orv
