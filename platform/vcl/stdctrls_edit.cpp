// Edits: text, caret and selection, layout and measuring, keys, mouse, clipboard, undo, painting
// and the blinking caret of TCustomEdit (the memo adds its lines and scroll bars elsewhere).
//
// Sections: character steps; construction and properties; text changes; selection and caret;
// layout and measuring; keys; mouse; focus and caret; painting.
//
// Positions inside are byte offsets into the UTF-8 text, always on a character boundary and never
// between the two bytes of "\r\n"; the public members convert to and from characters.
#include <algorithm>
#include <cstring>

#include "vcl/clipbrd.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

constexpr int kMarginX = 2;
constexpr UINT kCaretBlinkMs = 500;
constexpr int kCaretRestTicks = 10;  // 5 s of blinking after the last input
constexpr UINT_PTR kCaretTimerId = 1;
constexpr int kWheelLines = 3;

// ---------------------------------------------------------------------------------------------
// Character steps

bool IsCont(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Decodes the character at Pos exactly as the font engine steps through text: a malformed byte, or
// a lead byte with the valid part of its sequence, stands for U+FFFD. Len gets the bytes taken.
char32_t DecodeAt(std::string_view s, int pos, int& len) {
  auto at = [&](int i) { return static_cast<unsigned char>(s[static_cast<size_t>(i)]); };
  const int n = static_cast<int>(s.size());
  const unsigned char b0 = at(pos);
  len = 1;
  if (b0 < 0x80) return b0;
  int need;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < need; ++k, lo = 0x80, hi = 0xBF) {
    if (pos + len >= n) return 0xFFFD;
    unsigned char b = at(pos + len);
    if (b < lo || b > hi) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
    ++len;
  }
  return cp;
}

char32_t CharAt(std::string_view s, int pos) {
  int len;
  return DecodeAt(s, pos, len);
}

int NextChar(std::string_view s, int pos) {
  if (pos >= static_cast<int>(s.size())) return static_cast<int>(s.size());
  int len;
  DecodeAt(s, pos, len);
  return pos + len;
}

// Every byte that is not a continuation byte starts a character, and a sequence holds at most
// three continuation bytes, so the start of the character before Pos lies at most four bytes back.
int PrevChar(std::string_view s, int pos) {
  if (pos <= 0) return 0;
  int c = pos - 1;
  int steps = 0;
  while (c > 0 && IsCont(s[static_cast<size_t>(c)]) && steps < 3) --c, ++steps;
  if (IsCont(s[static_cast<size_t>(c)])) return pos - 1;
  int prev = c;
  for (int p = c; p < pos; p = NextChar(s, p)) prev = p;
  return prev;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }
bool IsBreakChar(char32_t c) { return c == U'\r' || c == U'\n'; }
bool IsSpaceLike(char32_t c) { return IsBlank(c) || IsBreakChar(c); }

// Length of the line break at Pos: 2 for "\r\n", 1 for a lone "\r" or "\n", else 0.
int BreakLength(std::string_view s, int pos) {
  const int n = static_cast<int>(s.size());
  if (pos >= n) return 0;
  if (s[static_cast<size_t>(pos)] == '\r') return pos + 1 < n && s[static_cast<size_t>(pos) + 1] == '\n' ? 2 : 1;
  return s[static_cast<size_t>(pos)] == '\n' ? 1 : 0;
}

// Caret steps treat "\r\n" as one.
int NextCaret(std::string_view s, int pos) { return BreakLength(s, pos) == 2 ? pos + 2 : NextChar(s, pos); }

int PrevCaret(std::string_view s, int pos) {
  if (pos >= 2 && s[static_cast<size_t>(pos) - 1] == '\n' && s[static_cast<size_t>(pos) - 2] == '\r') return pos - 2;
  return PrevChar(s, pos);
}

std::string Repeat(char32_t Ch, int Count) {
  std::string one = Utf8FromChar(Ch), s;
  s.reserve(one.size() * static_cast<size_t>(std::max(Count, 0)));
  for (int i = 0; i < Count; ++i) s += one;
  return s;
}

}  // namespace

int TCustomEdit::NextCharPos(std::string_view S, int Pos) { return NextChar(S, Pos); }
int TCustomEdit::PrevCharPos(std::string_view S, int Pos) { return PrevChar(S, Pos); }

int TCustomEdit::CharCount(std::string_view S, int From, int To) {
  int n = 0;
  for (int p = From; p < To; p = NextChar(S, p)) ++n;
  return n;
}

int TCustomEdit::BytePos(std::string_view S, int Index) {
  int p = 0;
  for (int i = 0; i < Index && p < static_cast<int>(S.size()); ++i) p = NextChar(S, p);
  return p;
}

// ---------------------------------------------------------------------------------------------
// Construction and properties

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle.Include(csOpaque);
  SetTabStop(true);
  TWinControl::SetBorderStyle(bsSingle);
  SetCursor(crIBeam);
  FCaretWnd = AllocateHWnd([this](TMessage& M) { CaretWndProc(M); });
  ResetMeasures();
  SetBounds(Left(), Top(), 121, 21);
  AdjustHeight();
}

TCustomEdit::~TCustomEdit() {
  MarkDestroying();
  StopCaret();
  DeallocateHWnd(FCaretWnd);
  FCaretWnd = nullptr;
}

void TCustomEdit::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustHeight();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
  if (Value == FCharCase) return;
  FCharCase = Value;
  if (Value != ecNormal) SetText(ApplyCharCase(Text()));
}

void TCustomEdit::SetHideSelection(bool Value) {
  if (Value == FHideSelection) return;
  FHideSelection = Value;
  Invalidate();
}

void TCustomEdit::SetMaxLength(int Value) { FMaxLength = std::max(Value, 0); }

void TCustomEdit::SetPasswordChar(char32_t Value) {
  if (Value == FPasswordChar) return;
  FPasswordChar = Value;
  FMeasures.clear();
  InvalidateLayout();
  EnsureCaretVisible();
  Invalidate();
}

void TCustomEdit::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  TCustomControl::SetBorderStyle(Value);
  AdjustHeight();
}

void TCustomEdit::AdjustHeight() {
  if (!FAutoSize || FMultiLine || ComponentState().Contains(csLoading)) return;
  TRect b = BorderInsets();
  int h = LineHeight() + 4 + b.Top + b.Bottom;
  if (h != Height()) SetHeight(h);
}

void TCustomEdit::Loaded() {
  TCustomControl::Loaded();
  AdjustHeight();
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  ResetMeasures();
  AdjustHeight();
  EnsureCaretVisible();
}

void TCustomEdit::CMCtl3DChanged(TMessage& Message) {
  TCustomControl::CMCtl3DChanged(Message);
  AdjustHeight();
}

void TCustomEdit::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  if (!Enabled()) {
    StopCaret();
    FSelecting = false;
  }
}

void TCustomEdit::LayoutChanged() {
  InvalidateLayout();
  ClampScroll();
  EnsureCaretVisible();
  Invalidate();
}

void TCustomEdit::Resize() {
  LayoutChanged();
  TCustomControl::Resize();
}

void TCustomEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CUT: CutToClipboard(); break;
    case WM_COPY: CopyToClipboard(); break;
    case WM_PASTE: PasteFromClipboard(); break;
    case WM_CLEAR: ClearSelection(); break;
    case WM_UNDO: Undo(); break;
    default: TCustomControl::Dispatch(Message); break;
  }
}

// ---------------------------------------------------------------------------------------------
// Text changes

std::string TCustomEdit::ApplyCharCase(std::string_view S) const {
  switch (FCharCase) {
    case ecUpperCase: return AnsiUpperCase(S);
    case ecLowerCase: return AnsiLowerCase(S);
    default: return std::string(S);
  }
}

std::string TCustomEdit::FitToMaxLength(std::string Insert, int Removed) const {
  if (FMaxLength <= 0) return Insert;
  int allowed = FMaxLength - (GetTextLen() - Removed);
  if (allowed <= 0) return {};
  if (CharCount(Insert, 0, static_cast<int>(Insert.size())) <= allowed) return Insert;
  int cut = BytePos(Insert, allowed);
  if (cut > 0 && Insert[static_cast<size_t>(cut) - 1] == '\r' && static_cast<size_t>(cut) < Insert.size() &&
      Insert[static_cast<size_t>(cut)] == '\n')
    --cut;
  Insert.resize(static_cast<size_t>(cut));
  return Insert;
}

void TCustomEdit::ReplaceRange(int From, int To, std::string Insert, TUndoKind Kind) {
  const std::string& t = Text();
  std::string next;
  next.reserve(t.size() - static_cast<size_t>(To - From) + Insert.size());
  next.append(t, 0, static_cast<size_t>(From));
  next += Insert;
  next.append(t, static_cast<size_t>(To), std::string::npos);
  int caret = From + static_cast<int>(Insert.size());
  if (next == t) {
    MoveCaret(caret, false);
    return;
  }
  // A run of typing at the caret is one change for Undo.
  bool continues = Kind == ukTyping && FTypingRun && FUndo.Valid && From == To && From == FCaret && FAnchor == FCaret;
  if (!continues) FUndo = {true, t, FAnchor, FCaret};
  FTypingRun = Kind == ukTyping;
  FAnchor = FCaret = caret;
  FGoalX = -1;
  FModified = true;
  CommitText(std::move(next), tsUser);
}

// Change may free the edit: nothing of it is touched once the text is set.
void TCustomEdit::CommitText(std::string NewText, TTextSource Source) {
  FSource = Source;
  TControlRef self = Ref();
  try {
    SetText(NewText);
  } catch (...) {
    if (self) FSource = tsProgram;
    throw;
  }
  if (self) FSource = tsProgram;
}

void TCustomEdit::ReplaceAllText(const std::string& Value) {
  if (Value == Text()) return;
  CommitText(Value, tsLines);
}

void TCustomEdit::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  if (FNormalizing) return;
  TTextSource source = FSource;
  FSource = tsProgram;
  if (source == tsProgram && FCharCase != ecNormal) {
    std::string cased = ApplyCharCase(Text());
    if (cased != Text()) {
      FNormalizing = true;
      try {
        SetText(cased);
      } catch (...) {
        FNormalizing = false;
        throw;
      }
      FNormalizing = false;
    }
  }
  ++FTextVersion;
  InvalidateLayout();
  switch (source) {
    case tsProgram:
      FAnchor = FCaret = 0;
      FScrollX = 0;
      FTopLine = 0;
      FModified = false;
      FUndo = {};
      FTypingRun = false;
      FGoalX = -1;
      break;
    case tsLines:
      FAnchor = ClampPos(FAnchor);
      FCaret = ClampPos(FCaret);
      FTypingRun = false;
      FGoalX = -1;
      break;
    case tsUser:
      break;
  }
  EnsureCaretVisible();
  StartCaret();
  Invalidate();
  Change();
}

void TCustomEdit::Change() {
  TControlRef self = Ref();
  Changed();
  if (self && FOnChange) FOnChange(this);
}

void TCustomEdit::InsertTyped(const std::string& Insert, TUndoKind Kind) {
  if (FReadOnly) return;
  int from = SelFrom(), to = SelTo();
  std::string ins = FitToMaxLength(ApplyCharCase(Insert), CharCount(Text(), from, to));
  if (ins.empty() && from == to) return;
  ReplaceRange(from, to, std::move(ins), Kind);
}

void TCustomEdit::DeleteSelectionOr(int From, int To) {
  if (FReadOnly) return;
  if (FAnchor != FCaret) {
    ReplaceRange(SelFrom(), SelTo(), {}, ukOther);
  } else if (From < To) {
    ReplaceRange(From, To, {}, ukOther);
  }
}

void TCustomEdit::Clear() { SetText(""); }

void TCustomEdit::ClearSelection() {
  if (FAnchor != FCaret) DeleteSelectionOr(0, 0);
}

void TCustomEdit::CopyToClipboard() {
  if (FPasswordChar != 0 || FAnchor == FCaret) return;
  Clipboard()->SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
  if (FPasswordChar != 0 || FReadOnly || FAnchor == FCaret) return;
  Clipboard()->SetAsText(SelText());
  DeleteSelectionOr(0, 0);
}

void TCustomEdit::PasteFromClipboard() {
  if (FReadOnly) return;
  std::string s = Clipboard()->AsText();
  std::erase(s, '\0');
  if (!FMultiLine) {
    size_t cut = s.find_first_of("\r\n");
    if (cut != std::string::npos) s.resize(cut);
  }
  InsertTyped(s, ukOther);
}

void TCustomEdit::Undo() {
  if (!FUndo.Valid || FReadOnly) return;
  TUndoState back = FUndo;
  FUndo = {true, Text(), FAnchor, FCaret};
  FTypingRun = false;
  FAnchor = back.Anchor;
  FCaret = back.Caret;
  FGoalX = -1;
  if (back.Text == Text()) {
    EnsureCaretVisible();
    Invalidate();
    return;
  }
  FModified = true;
  CommitText(std::move(back.Text), tsUser);
}

// ---------------------------------------------------------------------------------------------
// Selection and caret

int TCustomEdit::GetTextLen() const { return CharCount(Text(), 0, static_cast<int>(Text().size())); }

int TCustomEdit::ClampPos(int Pos) const {
  const std::string& t = Text();
  Pos = std::clamp(Pos, 0, static_cast<int>(t.size()));
  while (Pos > 0 && Pos < static_cast<int>(t.size()) && IsCont(t[static_cast<size_t>(Pos)])) --Pos;
  if (Pos > 0 && t[static_cast<size_t>(Pos) - 1] == '\r' && BreakLength(t, Pos - 1) == 2) --Pos;
  return Pos;
}

int TCustomEdit::SelStart() const { return CharCount(Text(), 0, SelFrom()); }

int TCustomEdit::SelLength() const { return CharCount(Text(), SelFrom(), SelTo()); }

std::string TCustomEdit::SelText() const {
  return Text().substr(static_cast<size_t>(SelFrom()), static_cast<size_t>(SelTo() - SelFrom()));
}

void TCustomEdit::SetSelStart(int Value) {
  MoveCaret(ClampPos(BytePos(Text(), std::max(Value, 0))), false);
}

void TCustomEdit::SetSelLength(int Value) {
  const std::string& t = Text();
  int start = SelFrom();
  int startChar = CharCount(t, 0, start);
  int end = ClampPos(BytePos(t, std::max(startChar + Value, 0)));
  FAnchor = start;
  FCaret = end;
  FGoalX = -1;
  EndTypingRun();
  EnsureCaretVisible();
  Invalidate();
}

void TCustomEdit::SetSelText(const std::string& Value) {
  ReplaceRange(SelFrom(), SelTo(), ApplyCharCase(Value), ukOther);
}

void TCustomEdit::SelectAll() {
  FAnchor = 0;
  FCaret = static_cast<int>(Text().size());
  FGoalX = -1;
  EndTypingRun();
  EnsureCaretVisible();
  Invalidate();
}

TPoint TCustomEdit::CaretPos() const {
  auto* self = const_cast<TCustomEdit*>(this);
  int line = self->LineOfPos(FCaret);
  return {CharCount(Text(), FLines[static_cast<size_t>(line)].Start, FCaret), line};
}

void TCustomEdit::SetCaretPos(TPoint Value) {
  const auto& lines = Layout();
  int line = std::clamp(Value.Y, 0, static_cast<int>(lines.size()) - 1);
  const TEditLine& l = lines[static_cast<size_t>(line)];
  std::string_view t(Text());
  int pos = l.Start;
  for (int i = 0; i < Value.X && pos < l.End; ++i) pos = NextChar(t, pos);
  MoveCaret(std::min(pos, l.End), false);
}

void TCustomEdit::MoveCaret(int Pos, bool Extend) {
  FCaret = ClampPos(Pos);
  if (!Extend) FAnchor = FCaret;
  FGoalX = -1;
  EndTypingRun();
  EnsureCaretVisible();
  StartCaret();
  Invalidate();
}

int TCustomEdit::WordLeft(int Pos) const {
  std::string_view t(Text());
  int p = Pos;
  while (p > 0 && IsSpaceLike(CharAt(t, PrevCaret(t, p)))) p = PrevCaret(t, p);
  while (p > 0 && !IsSpaceLike(CharAt(t, PrevCaret(t, p)))) p = PrevCaret(t, p);
  return p;
}

int TCustomEdit::WordRight(int Pos) const {
  std::string_view t(Text());
  const int n = static_cast<int>(t.size());
  int p = Pos;
  while (p < n && !IsSpaceLike(CharAt(t, p))) p = NextCaret(t, p);
  while (p < n && IsSpaceLike(CharAt(t, p))) p = NextCaret(t, p);
  return p;
}

// The word, or the run of blanks, at Pos (the character after it, or before it at a line end).
void TCustomEdit::WordAt(int Pos, int& From, int& To) const {
  std::string_view t(Text());
  const int n = static_cast<int>(t.size());
  From = To = Pos;
  int at = Pos;
  if (at >= n || IsBreakChar(CharAt(t, at))) {
    if (at == 0 || IsBreakChar(CharAt(t, PrevChar(t, at)))) return;
    at = PrevChar(t, at);
  }
  bool blank = IsBlank(CharAt(t, at));
  auto same = [&](int p) {
    char32_t c = CharAt(t, p);
    return !IsBreakChar(c) && IsBlank(c) == blank;
  };
  From = at;
  while (From > 0 && same(PrevChar(t, From))) From = PrevChar(t, From);
  To = at;
  while (To < n && same(To)) To = NextChar(t, To);
}

// ---------------------------------------------------------------------------------------------
// Layout and measuring

void TCustomEdit::ResetMeasures() {
  Canvas()->Font()->Assign(Font());
  FAdvances.clear();
  FMeasures.clear();
  FLineHeight = -1;
  InvalidateLayout();
}

void TCustomEdit::InvalidateLayout() { FLayoutValid = false; }

const std::vector<TCustomEdit::TEditLine>& TCustomEdit::Layout() {
  if (!FLayoutValid) BuildLayout();
  return FLines;
}

int TCustomEdit::LineHeight() {
  if (FLineHeight < 0) {
    Canvas()->Font()->Assign(Font());
    FLineHeight = std::max(Canvas()->TextHeight("Wg"), 1);
  }
  return FLineHeight;
}

int TCustomEdit::Advance(char32_t Ch) {
  if (FPasswordChar != 0) Ch = FPasswordChar;
  auto it = FAdvances.find(Ch);
  if (it != FAdvances.end()) return it->second;
  Canvas()->Font()->Assign(Font());
  int w = Canvas()->TextWidth(Utf8FromChar(Ch));
  FAdvances.emplace(Ch, w);
  return w;
}

namespace {

// The advance of a tab at x: on to the next multiple of eight widths of 'x'.
int TabAdvance(int X, int Stop) { return Stop <= 0 ? 0 : (X / Stop + 1) * Stop - X; }

}  // namespace

void TCustomEdit::BuildLayout() {
  FLines.clear();
  std::string_view t(Text());
  const int n = static_cast<int>(t.size());
  if (!FMultiLine) {
    FLines.push_back({0, n, n});
  } else {
    const int width = FWordWrap ? TextArea().Width() - 2 * kMarginX : 0;
    const int tabStop = 8 * Advance(U'x');
    int start = 0;
    while (true) {
      int end = start;
      while (end < n && BreakLength(t, end) == 0) ++end;
      int next = end + BreakLength(t, end);
      // Wrap [start, end) into lines no wider than width, breaking after blanks where possible.
      int lineStart = start;
      if (width > 0) {
        int x = 0, lastBreak = -1;
        for (int p = start; p < end;) {
          int len;
          char32_t c = DecodeAt(t, p, len);
          int adv = c == U'\t' ? TabAdvance(x, tabStop) : Advance(c);
          if (IsBlank(c)) {
            x += adv;
            p += len;
            lastBreak = p;
            continue;
          }
          if (x + adv > width && p > lineStart) {
            int cut = lastBreak > lineStart ? lastBreak : p;
            FLines.push_back({lineStart, cut, cut});
            lineStart = cut;
            lastBreak = -1;
            x = 0;
            for (int q = lineStart; q < p;) {
              int l2;
              char32_t c2 = DecodeAt(t, q, l2);
              x += c2 == U'\t' ? TabAdvance(x, tabStop) : Advance(c2);
              q += l2;
            }
            adv = c == U'\t' ? TabAdvance(x, tabStop) : Advance(c);
          }
          x += adv;
          p += len;
        }
      }
      FLines.push_back({lineStart, end, next});
      if (next == end) break;  // the text ends without a line break
      start = next;
      if (start == n) {
        FLines.push_back({n, n, n});
        break;
      }
    }
  }
  FMeasures.resize(FLines.size());
  FLayoutValid = true;
}

int TCustomEdit::LineOfPos(int Pos) {
  const auto& lines = Layout();
  auto it = std::upper_bound(lines.begin(), lines.end(), Pos,
                             [](int p, const TEditLine& l) { return p < l.Start; });
  int i = static_cast<int>(it - lines.begin()) - 1;
  return std::max(i, 0);
}

// X of every byte offset of the line, reusing what the last measure of the line shares with it.
const std::vector<int>& TCustomEdit::LineX(int Line) {
  const auto& lines = Layout();
  const TEditLine& l = lines[static_cast<size_t>(Line)];
  std::string_view cur(Text().data() + l.Start, static_cast<size_t>(l.End - l.Start));
  TLineMeasure& m = FMeasures[static_cast<size_t>(Line)];
  if (!m.X.empty() && m.Text == cur) return m.X;
  size_t common = 0;
  if (!m.X.empty()) {
    // Typing at the end keeps all of the old text: compare in blocks.
    const size_t limit = std::min(m.Text.size(), cur.size());
    constexpr size_t kBlock = 256;
    while (common + kBlock <= limit && std::memcmp(m.Text.data() + common, cur.data() + common, kBlock) == 0)
      common += kBlock;
    while (common < limit && m.Text[common] == cur[common]) ++common;
    while (common > 0 && (common < cur.size() && IsCont(cur[common]))) --common;
    // A sequence that the old text left incomplete may have grown: step back to its start.
    if (common > 0) common = static_cast<size_t>(PrevChar(cur, static_cast<int>(common)));
  }
  m.Text.assign(cur);
  m.X.resize(cur.size() + 1);
  if (common == 0) m.X[0] = 0;
  const int tabStop = 8 * Advance(U'x');
  int x = m.X[common];
  const int n = static_cast<int>(cur.size());
  for (int p = static_cast<int>(common); p < n;) {
    int len;
    char32_t c = DecodeAt(cur, p, len);
    for (int k = 0; k < len; ++k) m.X[static_cast<size_t>(p + k)] = x;
    x += c == U'\t' && FPasswordChar == 0 ? TabAdvance(x, tabStop) : Advance(c);
    p += len;
  }
  m.X[static_cast<size_t>(n)] = x;
  return m.X;
}

int TCustomEdit::XOfPos(int Pos) {
  int line = LineOfPos(Pos);
  const TEditLine& l = Layout()[static_cast<size_t>(line)];
  const auto& x = LineX(line);
  return x[static_cast<size_t>(std::clamp(Pos, l.Start, l.End) - l.Start)];
}

TRect TCustomEdit::TextArea() const { return ClientRect(); }

namespace {

int TextTop(const TRect& Area, int LineHeight, bool MultiLine) {
  if (MultiLine) return Area.Top + 1;
  return Area.Top + std::clamp((Area.Height() - LineHeight) / 2, 0, 2);
}

}  // namespace

int TCustomEdit::VisibleLineCount() {
  TRect a = TextArea();
  return std::max((a.Bottom - TextTop(a, LineHeight(), FMultiLine)) / LineHeight(), 1);
}

int TCustomEdit::MaxLineWidth() {
  int w = 0;
  for (size_t i = 0; i < Layout().size(); ++i) w = std::max(w, LineX(static_cast<int>(i)).back());
  return w;
}

// The character boundary of the line nearest to x (text coordinates). A line that wraps does not
// offer its end, which is where the next line starts.
static int NearestInLine(const std::vector<int>& X, std::string_view Line, int Limit, int X0) {
  auto first = X.begin(), last = X.begin() + Limit + 1;
  int idx = static_cast<int>(std::upper_bound(first, last, X0) - first);
  if (idx == 0) return 0;
  if (idx > Limit) return Limit;
  int hi = idx, lo = idx - 1;
  while (hi < Limit && IsCont(Line[static_cast<size_t>(hi)])) ++hi;
  while (lo > 0 && IsCont(Line[static_cast<size_t>(lo)])) --lo;
  return 2 * X0 < X[static_cast<size_t>(lo)] + X[static_cast<size_t>(hi)] ? lo : hi;
}

int TCustomEdit::PosAtPoint(TPoint P) {
  const auto& lines = Layout();
  TRect a = TextArea();
  int line = 0;
  if (FMultiLine) {
    int dy = P.Y - TextTop(a, LineHeight(), true);
    int row = dy < 0 ? -1 - (-dy - 1) / LineHeight() : dy / LineHeight();
    line = std::clamp(FTopLine + row, 0, static_cast<int>(lines.size()) - 1);
  }
  return PosInLine(line, P.X - (a.Left + kMarginX) + FScrollX);
}

int TCustomEdit::PosInLine(int Line, int X) {
  const auto& lines = Layout();
  const TEditLine& l = lines[static_cast<size_t>(Line)];
  const auto& xs = LineX(Line);
  std::string_view text(Text().data() + l.Start, static_cast<size_t>(l.End - l.Start));
  int limit = l.End - l.Start;
  if (l.Next == l.End && Line + 1 < static_cast<int>(lines.size()) && limit > 0) limit = PrevChar(text, limit);
  return l.Start + NearestInLine(xs, text, limit, X);
}

void TCustomEdit::SetTopLine(int Value) {
  int maxTop = std::max(static_cast<int>(Layout().size()) - VisibleLineCount(), 0);
  Value = std::clamp(Value, 0, maxTop);
  if (Value == FTopLine) return;
  FTopLine = Value;
  Invalidate();
}

void TCustomEdit::SetScrollX(int Value) {
  Value = std::clamp(Value, 0, std::max(MaxLineWidth() - (TextArea().Width() - 2 * kMarginX) + 1, 0));
  if (Value == FScrollX) return;
  FScrollX = Value;
  Invalidate();
}

void TCustomEdit::ClampScroll() {
  if (!FMultiLine) {
    EnsureCaretVisible();
    return;
  }
  int maxTop = std::max(static_cast<int>(Layout().size()) - VisibleLineCount(), 0);
  FTopLine = std::clamp(FTopLine, 0, maxTop);
  if (FWordWrap) FScrollX = 0;
  FScrollX = std::max(FScrollX, 0);
}

void TCustomEdit::EnsureCaretVisible() {
  const auto& lines = Layout();
  int line = LineOfPos(FCaret);
  if (FMultiLine) {
    int vis = VisibleLineCount();
    if (line < FTopLine) FTopLine = line;
    if (line >= FTopLine + vis) FTopLine = line - vis + 1;
    FTopLine = std::clamp(FTopLine, 0, std::max(static_cast<int>(lines.size()) - 1, 0));
  }
  if (FMultiLine && FWordWrap) {
    FScrollX = 0;
    return;
  }
  int width = std::max(TextArea().Width() - 2 * kMarginX, 1);
  int cx = XOfPos(FCaret);
  if (cx < FScrollX) FScrollX = cx;
  if (cx >= FScrollX + width) FScrollX = cx - width + 1;
  if (!FMultiLine) {
    // Text shortened at its end comes back into view rather than leaving a blank field.
    int lineWidth = LineX(0).back();
    if (FScrollX > 0 && lineWidth - FScrollX < width - 1) FScrollX = std::max(lineWidth - width + 1, 0);
  }
  FScrollX = std::max(FScrollX, 0);
}

int TCustomEdit::LineHome(int Line) { return Layout()[static_cast<size_t>(Line)].Start; }

int TCustomEdit::LineEndKey(int Line) {
  const auto& lines = Layout();
  const TEditLine& l = lines[static_cast<size_t>(Line)];
  if (l.Next == l.End && Line + 1 < static_cast<int>(lines.size()) && l.End > l.Start)
    return PrevChar(Text(), l.End);
  return l.End;
}

int TCustomEdit::VerticalMove(int Pos, int Lines) {
  const auto& lines = Layout();
  int line = LineOfPos(Pos);
  if (FGoalX < 0) FGoalX = XOfPos(Pos);
  int target = std::clamp(line + Lines, 0, static_cast<int>(lines.size()) - 1);
  if (target == line) return Pos;
  return PosInLine(target, FGoalX);
}

// ---------------------------------------------------------------------------------------------
// Keys

void TCustomEdit::WMGetDlgCode(TWMGetDlgCode& Message) {
  Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
}

void TCustomEdit::WMKeyDown(TWMKey& Message) {
  TControlRef self = Ref();
  if (DoKeyDown(Message) || !self) return;
  EditKey(static_cast<WORD>(Message.CharCode), KeyDataToShiftState(Message.KeyData));
}

void TCustomEdit::WMChar(TWMKey& Message) {
  TControlRef self = Ref();
  if (DoKeyPress(Message) || !self) return;
  EditChar(static_cast<char32_t>(Message.CharCode));
}

bool TCustomEdit::EditKey(WORD Key, TShiftState Shift) {
  const bool ext = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
  if (Shift.Contains(ssAlt)) return false;
  std::string_view t(Text());
  const bool hasSel = FAnchor != FCaret;
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      bool back = Key == VK_LEFT || Key == VK_UP;
      if ((Key == VK_UP || Key == VK_DOWN) && FMultiLine) {
        int pos = VerticalMove(FCaret, back ? -1 : 1);
        int goal = FGoalX;
        MoveCaret(pos, ext);
        FGoalX = goal;
      } else if (hasSel && !ext && !ctrl) {
        MoveCaret(back ? SelFrom() : SelTo(), false);
      } else if (ctrl) {
        MoveCaret(back ? WordLeft(FCaret) : WordRight(FCaret), ext);
      } else {
        MoveCaret(back ? PrevCaret(t, FCaret) : NextCaret(t, FCaret), ext);
      }
      return true;
    }
    case VK_PRIOR:
    case VK_NEXT: {
      if (!FMultiLine) return false;
      int page = VisibleLineCount();
      int pos = VerticalMove(FCaret, Key == VK_PRIOR ? -page : page);
      int goal = FGoalX;
      FTopLine = std::clamp(FTopLine + (Key == VK_PRIOR ? -page : page), 0,
                            std::max(static_cast<int>(Layout().size()) - page, 0));
      MoveCaret(pos, ext);
      FGoalX = goal;
      return true;
    }
    case VK_HOME:
      MoveCaret(ctrl ? 0 : LineHome(LineOfPos(FCaret)), ext);
      return true;
    case VK_END:
      MoveCaret(ctrl ? static_cast<int>(t.size()) : LineEndKey(LineOfPos(FCaret)), ext);
      return true;
    case VK_DELETE:
      if (ext && !ctrl) {
        CutToClipboard();
      } else if (ctrl) {
        DeleteSelectionOr(FCaret, WordRight(FCaret));
      } else {
        DeleteSelectionOr(FCaret, NextCaret(t, FCaret));
      }
      return true;
    case VK_BACK:
      if (!ctrl) return false;
      DeleteSelectionOr(WordLeft(FCaret), FCaret);
      return true;
    case VK_INSERT:
      if (ctrl && !ext) {
        CopyToClipboard();
        return true;
      }
      if (ext && !ctrl) {
        PasteFromClipboard();
        return true;
      }
      return false;
    case VK_RETURN:
      if (ctrl && FMultiLine && !FWantReturns) {
        InsertTyped("\r\n", ukOther);
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool TCustomEdit::EditChar(char32_t Ch) {
  switch (Ch) {
    case 1: SelectAll(); return true;
    case 3: CopyToClipboard(); return true;
    case 22: PasteFromClipboard(); return true;
    case 24: CutToClipboard(); return true;
    case 26: Undo(); return true;
    case 8: DeleteSelectionOr(PrevCaret(Text(), FCaret), FCaret); return true;
    case U'\r':
      if (!FMultiLine || !FWantReturns) return false;
      InsertTyped("\r\n", ukOther);
      return true;
    case U'\t':
      if (!FMultiLine || !FWantTabs) return false;
      InsertTyped("\t", ukTyping);
      return true;
    default:
      break;
  }
  if (Ch < 32 || Ch == 127) return false;
  InsertTyped(Utf8FromChar(Ch), ukTyping);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TCustomEdit::WMLButtonDown(TWMMouse& Message) {
  TControlRef self = Ref();
  if (!Focused() && CanFocus()) {
    FMouseFocusing = true;
    try {
      SetFocus();
    } catch (...) {
      FMouseFocusing = false;
      throw;
    }
    if (!self) return;
    FMouseFocusing = false;
  }
  if (ExtrasMouseDown(Message.Pos())) {
    FInExtras = true;
  } else {
    MoveCaret(PosAtPoint(Message.Pos()), (Message.Keys & MK_SHIFT) != 0);
    FSelecting = true;
  }
  TCustomControl::WMLButtonDown(Message);
}

void TCustomEdit::WMLButtonDblClk(TWMMouse& Message) {
  if (ExtrasMouseDown(Message.Pos())) {
    FInExtras = true;
  } else {
    int from, to;
    WordAt(PosAtPoint(Message.Pos()), from, to);
    if (FPasswordChar != 0) from = 0, to = static_cast<int>(Text().size());
    FAnchor = from;
    FCaret = to;
    FGoalX = -1;
    FSelecting = false;
    EndTypingRun();
    EnsureCaretVisible();
    StartCaret();
    Invalidate();
  }
  TCustomControl::WMLButtonDblClk(Message);
}

void TCustomEdit::WMMouseMove(TWMMouse& Message) {
  if (FInExtras) {
    ExtrasMouseMove(Message.Pos());
  } else if (FSelecting && (Message.Keys & MK_LBUTTON) != 0) {
    int pos = PosAtPoint(Message.Pos());
    if (pos != FCaret) MoveCaret(pos, true);
  }
  TCustomControl::WMMouseMove(Message);
}

void TCustomEdit::WMLButtonUp(TWMMouse& Message) {
  FSelecting = false;
  if (FInExtras) {
    FInExtras = false;
    ExtrasMouseUp();
  }
  TCustomControl::WMLButtonUp(Message);
}

void TCustomEdit::WMCancelMode(TWMNoParams& Message) {
  FSelecting = false;
  if (FInExtras) {
    FInExtras = false;
    ExtrasMouseUp();
  }
  TCustomControl::WMCancelMode(Message);
}

bool TCustomEdit::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  if (!FMultiLine) return false;
  SetTopLine(FTopLine + kWheelLines);
  return true;
}

bool TCustomEdit::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (!FMultiLine) return false;
  SetTopLine(FTopLine - kWheelLines);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Focus and caret

void TCustomEdit::WMSetFocus(TWMSetFocus& Message) {
  TCustomControl::WMSetFocus(Message);
  StartCaret();
  Invalidate();
}

void TCustomEdit::WMKillFocus(TWMKillFocus& Message) {
  TCustomControl::WMKillFocus(Message);
  StopCaret();
  FSelecting = false;
  Invalidate();
}

void TCustomEdit::DoEnter() {
  if (FAutoSelect && !FMouseFocusing && !FMultiLine) SelectAll();
  TCustomControl::DoEnter();
}

void TCustomEdit::StartCaret() {
  if (!Focused()) return;
  FCaretShown = true;
  FCaretIdleTicks = 0;
  if (!FCaretTimer && FCaretWnd != nullptr)
    FCaretTimer = SetTimer(FCaretWnd, kCaretTimerId, kCaretBlinkMs, nullptr) != 0;
}

void TCustomEdit::StopCaret() {
  if (FCaretTimer) KillTimer(FCaretWnd, kCaretTimerId);
  FCaretTimer = false;
  FCaretShown = false;
}

void TCustomEdit::CaretWndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER || Message.WParam != kCaretTimerId) {
    Message.Result = DefWindowProc(FCaretWnd, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  if (!Focused()) {
    StopCaret();
  } else if (++FCaretIdleTicks >= kCaretRestTicks) {
    KillTimer(FCaretWnd, kCaretTimerId);
    FCaretTimer = false;
    FCaretShown = true;
  } else {
    FCaretShown = !FCaretShown;
  }
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomEdit::Paint() {
  TCanvas* c = Canvas();
  const bool enabled = Enabled();
  const bool focused = Focused();
  const TColor fg = enabled ? Font()->Color() : clGrayText;
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());

  const auto& lines = Layout();
  const TRect area = TextArea();
  const int lh = LineHeight();
  const int x0 = area.Left + kMarginX - FScrollX;
  const int from = SelFrom(), to = SelTo();
  const bool showSel = from < to && (focused || !FHideSelection);
  const TColor selBg = focused ? clHighlight : clBtnFace;
  const TColor selFg = focused ? clHighlightText : fg;
  const std::string& t = Text();

  c->SetClipRect(area);
  int first = FMultiLine ? FTopLine : 0;
  int y = TextTop(area, lh, FMultiLine);
  for (int i = first; i < static_cast<int>(lines.size()) && y < area.Bottom; ++i, y += lh) {
    const TEditLine& l = lines[static_cast<size_t>(i)];
    const auto& xs = LineX(i);
    auto xAt = [&](int pos) { return x0 + xs[static_cast<size_t>(pos - l.Start)]; };
    // Only the part of the line that shows is drawn (a long single line may be far wider).
    int vis0 = l.Start + static_cast<int>(std::upper_bound(xs.begin(), xs.end(), FScrollX - 1) - xs.begin()) - 1;
    vis0 = std::max(vis0, l.Start);
    while (vis0 > l.Start && IsCont(t[static_cast<size_t>(vis0)])) --vis0;
    int vis1 = l.Start + static_cast<int>(std::lower_bound(xs.begin(), xs.end(), FScrollX + area.Width()) - xs.begin());
    vis1 = std::min(vis1, l.End);
    while (vis1 < l.End && IsCont(t[static_cast<size_t>(vis1)])) ++vis1;
    auto drawRun = [&](int a, int b, TColor color) {
      a = std::max(a, vis0);
      b = std::min(b, vis1);
      if (a >= b) return;
      c->Font()->SetColor(color);
      c->Brush()->SetStyle(bsClear);
      // Tabs take their width but are not drawn; a password shows one character for each.
      const char skip = FPasswordChar != 0 ? '\0' : '\t';
      for (int p = a; p < b;) {
        int q = p;
        while (q < b && t[static_cast<size_t>(q)] != skip) ++q;
        if (q > p) {
          std::string run = FPasswordChar != 0 ? Repeat(FPasswordChar, CharCount(t, p, q)) : t.substr(static_cast<size_t>(p), static_cast<size_t>(q - p));
          c->TextOut(xAt(p), y, run);
        }
        p = q < b ? q + 1 : q;
      }
    };
    int s0 = std::clamp(from, l.Start, l.End), s1 = std::clamp(to, l.Start, l.End);
    if (showSel && s0 < s1) {
      drawRun(l.Start, s0, fg);
      c->Brush()->SetColor(selBg);
      c->FillRect(TRect(xAt(s0), y, xAt(s1), y + lh));
      drawRun(s0, s1, selFg);
      drawRun(s1, l.End, fg);
    } else {
      drawRun(l.Start, l.End, fg);
    }
  }
  if (focused && FCaretShown && enabled) {
    int line = LineOfPos(FCaret);
    int cy = TextTop(area, lh, FMultiLine) + (line - first) * lh;
    int cx = x0 + XOfPos(FCaret);
    c->Brush()->SetColor(fg);
    c->FillRect(TRect(cx, cy, cx + 1, cy + lh));
  }
  c->ResetClipRect();
  c->Brush()->SetColor(Color());
  PaintExtras();
}

}  // namespace vcl
