// Edits: text, caret and selection, keys, mouse, clipboard, undo and the blinking caret of
// TCustomEdit (layout, measuring and painting are in stdctrls_edit_layout.cpp; the memo adds its
// lines and scroll bars elsewhere).
//
// Sections: construction and properties; text changes; selection and caret; keys; mouse; focus and
// caret.
//
// Positions inside are byte offsets into the UTF-8 text, always on a character boundary and never
// between the two bytes of "\r\n"; the public members convert to and from characters.
#include <algorithm>
#include <cstring>

#include "vcl/clipbrd.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/stdctrls_edit_steps.h"
#include "vcl/sysutils.h"

namespace vcl {

using namespace editsteps;

namespace {

// Implements TCustomEdit's editing behaviour on top of byte positions into its text. Typing,
// deleting, pasting and Undo go through InsertTyped or DeleteSelectionOr into ReplaceRange, which
// records undo state and hands the new text to CommitText. CommitText sets FSource and calls
// SetText, and CMTextChanged then uses that source to decide whether the caret, scroll position,
// undo state and modified flag are reset, clamped or kept. Caret moves from keys, mouse and
// properties go through MoveCaret, which also ends a typing run and restarts the blink. The blink
// runs on a timer owned by a hidden window created in the constructor, so the window must outlive
// every timer it holds.
constexpr UINT kCaretBlinkMs = 500;
constexpr int kCaretRestTicks = 10;  // 5 s of blinking after the last input
constexpr UINT_PTR kCaretTimerId = 1;
constexpr int kWheelLines = 3;

}  // namespace

int TCustomEdit::NextCharPos(std::string_view S, int Pos) { return NextChar(S, Pos); }
int TCustomEdit::PrevCharPos(std::string_view S, int Pos) { return PrevChar(S, Pos); }

// Steps NextChar from From until the position reaches or passes To, so an empty or reversed range
// gives 0; for example "aé" is three bytes, and CharCount over 0 to 3 is 2.
int TCustomEdit::CharCount(std::string_view S, int From, int To) {
  int n = 0;
  for (int p = From; p < To; p = NextChar(S, p)) ++n;
  return n;
}

// Walks Index characters from the start and stops at the end of the text, so an Index past the
// length gives S.size() and a zero or negative Index gives 0.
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
  // The hidden window receives the caret blink timer and its handler captures this, so the
  // destructor frees it.
  FCaretWnd = AllocateHWnd([this](TMessage& M) { CaretWndProc(M); });
  // Measures are reset before AdjustHeight because the height is derived from LineHeight.
  ResetMeasures();
  SetBounds(Left(), Top(), 121, 21);
  AdjustHeight();
}

TCustomEdit::~TCustomEdit() {
  // The timer is killed while FCaretWnd still exists, and only then is the window freed.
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
  // Going back to ecNormal leaves the current text as it is; any other case rewrites it as program
  // text, which moves the caret to the start and clears undo.
  if (Value != ecNormal) SetText(ApplyCharCase(Text()));
}

void TCustomEdit::SetHideSelection(bool Value) {
  if (Value == FHideSelection) return;
  FHideSelection = Value;
  Invalidate();
}

// Negative values become 0, and 0 means no limit in FitToMaxLength.
void TCustomEdit::SetMaxLength(int Value) { FMaxLength = std::max(Value, 0); }

void TCustomEdit::SetPasswordChar(char32_t Value) {
  if (Value == FPasswordChar) return;
  FPasswordChar = Value;
  // Cached widths are dropped because masked text measures differently.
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
  // Only a single-line auto-sized edit is resized, and not while loading because Loaded runs this
  // again. The height is the line height plus 4 pixels plus the top and bottom border insets; for
  // example 15 + 4 + 2 + 2 gives 23.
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
  // Disabling stops the blink and ends any drag selection in progress.
  if (!Enabled()) {
    StopCaret();
    FSelecting = false;
  }
}

void TCustomEdit::LayoutChanged() {
  // The layout is invalidated first so that ClampScroll and EnsureCaretVisible work on the new
  // size.
  InvalidateLayout();
  ClampScroll();
  EnsureCaretVisible();
  Invalidate();
}

void TCustomEdit::Resize() {
  // The layout is updated before the inherited Resize runs.
  LayoutChanged();
  TCustomControl::Resize();
}

void TCustomEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // The standard edit messages are routed to the same members the keys use, so read-only and
    // password rules apply to them too.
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

// Limits are counted in characters, and the Removed characters of the selection count as freed
// room. For example, with a limit of 10, 8 characters of text and 2 selected, allowed is 10 - (8 -
// 2) = 4, so "abcdef" becomes "abcd".
std::string TCustomEdit::FitToMaxLength(std::string Insert, int Removed) const {
  if (FMaxLength <= 0) return Insert;
  int allowed = FMaxLength - (GetTextLen() - Removed);
  // With no room left the insert becomes empty, so InsertTyped then only deletes the selection, if
  // there is one.
  if (allowed <= 0) return {};
  if (CharCount(Insert, 0, static_cast<int>(Insert.size())) <= allowed) return Insert;
  int cut = BytePos(Insert, allowed);
  // If the cut lands between '\r' and '\n', it moves back before the '\r' so a line break is never
  // split.
  if (cut > 0 && Insert[static_cast<size_t>(cut) - 1] == '\r' && static_cast<size_t>(cut) < Insert.size() &&
      Insert[static_cast<size_t>(cut)] == '\n')
    --cut;
  Insert.resize(static_cast<size_t>(cut));
  return Insert;
}

// From and To are byte positions on character boundaries, with From <= To, and the caret ends up
// after the inserted bytes.
void TCustomEdit::ReplaceRange(int From, int To, std::string Insert, TUndoKind Kind) {
  const std::string& t = Text();
  std::string next;
  next.reserve(t.size() - static_cast<size_t>(To - From) + Insert.size());
  next.append(t, 0, static_cast<size_t>(From));
  next += Insert;
  next.append(t, static_cast<size_t>(To), std::string::npos);
  int caret = From + static_cast<int>(Insert.size());
  // If the text is unchanged, for example when a selection is replaced with identical text, only
  // the caret moves, with no undo entry and no change event.
  if (next == t) {
    MoveCaret(caret, false);
    return;
  }
  // A run of typing at the caret is one change for Undo.
  bool continues = Kind == ukTyping && FTypingRun && FUndo.Valid && From == To && From == FCaret && FAnchor == FCaret;
  if (!continues) FUndo = {true, t, FAnchor, FCaret};
  FTypingRun = Kind == ukTyping;
  // The caret is set before committing because the tsUser branch of CMTextChanged keeps it.
  FAnchor = FCaret = caret;
  FGoalX = -1;
  FModified = true;
  CommitText(std::move(next), tsUser);
}

// Change may free the edit: nothing of it is touched once the text is set.
void TCustomEdit::CommitText(std::string NewText, TTextSource Source) {
  // FSource tells CMTextChanged how to treat the change. It is restored to tsProgram afterwards,
  // and also on an exception, in case SetText sent no text-change message, but only while Ref
  // shows the edit still exists.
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
  // Line-based replacement keeps the caret and anchor, clamped to the new text, but drops undo.
  CommitText(Value, tsLines);
}

void TCustomEdit::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  // The nested SetText below sends this message again, and FNormalizing makes that inner call
  // return after the inherited handler, so the bookkeeping and Change happen once.
  if (FNormalizing) return;
  // FSource is read and reset before any nested SetText, so later messages see tsProgram.
  TTextSource source = FSource;
  FSource = tsProgram;
  // Only program-set text is forced into the char case here; user edits are already cased by their
  // callers.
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
    // New program text starts fresh: the caret goes to the start, scrolling resets, undo is
    // cleared and the edit is marked unmodified.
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
      FUndo = {};
      FTypingRun = false;
      FGoalX = -1;
      break;
    // The caller has already set the caret, undo and modified flag.
    case tsUser:
      break;
  }
  EnsureCaretVisible();
  StartCaret();
  Invalidate();
  // Change runs last because its handlers may free the edit.
  Change();
}

void TCustomEdit::Change() {
  TControlRef self = Ref();
  // Changed may free the edit, so OnChange fires only if Ref still holds.
  Changed();
  if (self && FOnChange) FOnChange(this);
}

void TCustomEdit::InsertTyped(const std::string& Insert, TUndoKind Kind) {
  if (FReadOnly) return;
  int from = SelFrom(), to = SelTo();
  // Case is applied before the length fit, and the selected characters count as room that is being
  // freed.
  std::string ins = FitToMaxLength(ApplyCharCase(Insert), CharCount(Text(), from, to));
  // Nothing to insert and nothing selected means no change; with a selection, an empty insert
  // still deletes it.
  if (ins.empty() && from == to) return;
  ReplaceRange(from, to, std::move(ins), Kind);
}

void TCustomEdit::DeleteSelectionOr(int From, int To) {
  if (FReadOnly) return;
  // An existing selection takes priority over the given range, and an empty range with no
  // selection does nothing, which is why ClearSelection passes (0, 0).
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
  // Nothing is copied while a password char is set or when the selection is empty.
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
  // NUL bytes are removed, and a single-line edit keeps only the text before the first CR or LF;
  // for example "ab\r\ncd" becomes "ab". Going through InsertTyped applies read-only, case and max
  // length, and ukOther ends any typing run.
  std::erase(s, '\0');
  if (!FMultiLine) {
    size_t cut = s.find_first_of("\r\n");
    if (cut != std::string::npos) s.resize(cut);
  }
  InsertTyped(s, ukOther);
}

void TCustomEdit::Undo() {
  // There is a single undo slot that swaps with the current state, so a second Undo redoes the
  // change.
  if (!FUndo.Valid || FReadOnly) return;
  TUndoState back = FUndo;
  FUndo = {true, Text(), FAnchor, FCaret};
  FTypingRun = false;
  FAnchor = back.Anchor;
  FCaret = back.Caret;
  FGoalX = -1;
  // When only the selection differs, the text is left alone and no change event is raised.
  if (back.Text == Text()) {
    EnsureCaretVisible();
    Invalidate();
    return;
  }
  FModified = true;
  // tsUser keeps the restored anchor and caret.
  CommitText(std::move(back.Text), tsUser);
}

// ---------------------------------------------------------------------------------------------
// Selection and caret

int TCustomEdit::GetTextLen() const { return CharCount(Text(), 0, static_cast<int>(Text().size())); }

// Clamps to 0 through the text size, backs off UTF-8 continuation bytes, then steps before a '\r'
// when BreakLength reports a two-byte break there. For example, in "a\r\nb" position 2 becomes 1.
int TCustomEdit::ClampPos(int Pos) const {
  const std::string& t = Text();
  Pos = std::clamp(Pos, 0, static_cast<int>(t.size()));
  while (Pos > 0 && Pos < static_cast<int>(t.size()) && IsCont(t[static_cast<size_t>(Pos)])) --Pos;
  if (Pos > 0 && t[static_cast<size_t>(Pos) - 1] == '\r' && BreakLength(t, Pos - 1) == 2) --Pos;
  return Pos;
}

// The public selection values are in characters, and internal positions are in bytes.
int TCustomEdit::SelStart() const { return CharCount(Text(), 0, SelFrom()); }

int TCustomEdit::SelLength() const { return CharCount(Text(), SelFrom(), SelTo()); }

std::string TCustomEdit::SelText() const {
  return Text().substr(static_cast<size_t>(SelFrom()), static_cast<size_t>(SelTo() - SelFrom()));
}

void TCustomEdit::SetSelStart(int Value) {
  // A negative value counts as 0, and a value past the end lands on the end.
  MoveCaret(ClampPos(BytePos(Text(), std::max(Value, 0))), false);
}

// The anchor stays at the selection start and the caret moves Value characters from it, so a
// negative Value selects backwards; for example, a start of 5 with Value -3 puts the caret at
// character 2. Unlike MoveCaret, this does not restart the blink.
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
  // Cased text goes straight to ReplaceRange, which leaves the caret after it.
  ReplaceRange(SelFrom(), SelTo(), ApplyCharCase(Value), ukOther);
}

void TCustomEdit::SelectAll() {
  FAnchor = 0;
  // The caret is placed at the end, with the anchor at 0.
  FCaret = static_cast<int>(Text().size());
  FGoalX = -1;
  EndTypingRun();
  EnsureCaretVisible();
  Invalidate();
}

TPoint TCustomEdit::CaretPos() const {
  // const_cast is used because LineOfPos works through non-const members. The column is counted in
  // characters from the start of the caret's line.
  auto* self = const_cast<TCustomEdit*>(this);
  int line = self->LineOfPos(FCaret);
  return {CharCount(Text(), FLines[static_cast<size_t>(line)].Start, FCaret), line};
}

void TCustomEdit::SetCaretPos(TPoint Value) {
  const auto& lines = Layout();
  // Y is clamped to the existing lines, and an X past the end of a line stops at the line end.
  int line = std::clamp(Value.Y, 0, static_cast<int>(lines.size()) - 1);
  const TEditLine& l = lines[static_cast<size_t>(line)];
  std::string_view t(Text());
  int pos = l.Start;
  for (int i = 0; i < Value.X && pos < l.End; ++i) pos = NextChar(t, pos);
  MoveCaret(std::min(pos, l.End), false);
}

// Shift-extension keeps the anchor. Resetting FGoalX forgets the vertical column, and ending the
// typing run makes the next keystroke a new undo step.
void TCustomEdit::MoveCaret(int Pos, bool Extend) {
  FCaret = ClampPos(Pos);
  if (!Extend) FAnchor = FCaret;
  FGoalX = -1;
  EndTypingRun();
  EnsureCaretVisible();
  StartCaret();
  Invalidate();
}

// Skips blanks leftwards, then non-blanks; for example, in "ab  cd", position 4 goes to 0 and
// position 6 goes to 4.
int TCustomEdit::WordLeft(int Pos) const {
  std::string_view t(Text());
  int p = Pos;
  while (p > 0 && IsSpaceLike(CharAt(t, PrevCaret(t, p)))) p = PrevCaret(t, p);
  while (p > 0 && !IsSpaceLike(CharAt(t, PrevCaret(t, p)))) p = PrevCaret(t, p);
  return p;
}

// Skips the rest of the current word, then the blanks after it; for example, in "ab  cd", position
// 0 goes to 4.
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
  // At the end of the text or at a break, the character before is used instead; if that is also a
  // break or the start of the text, the range stays empty.
  if (at >= n || IsBreakChar(CharAt(t, at))) {
    if (at == 0 || IsBreakChar(CharAt(t, PrevChar(t, at)))) return;
    at = PrevChar(t, at);
  }
  // The range covers the run of blank or non-blank characters around the position, and never
  // crosses a break character.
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
// Keys

void TCustomEdit::WMGetDlgCode(TWMGetDlgCode& Message) {
  // Arrows and characters are claimed, but not Tab or Enter, so the dialog keeps those unless
  // EditChar takes them.
  Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
}

void TCustomEdit::WMKeyDown(TWMKey& Message) {
  TControlRef self = Ref();
  // The key is left alone if OnKeyDown handled it or if the edit was freed.
  if (DoKeyDown(Message) || !self) return;
  EditKey(static_cast<WORD>(Message.CharCode), KeyDataToShiftState(Message.KeyData));
}

void TCustomEdit::WMChar(TWMKey& Message) {
  TControlRef self = Ref();
  if (DoKeyPress(Message) || !self) return;
  EditChar(static_cast<char32_t>(Message.CharCode));
}

// Returns true when the key is consumed, and Alt combinations are never taken.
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
      // FGoalX is restored after MoveCaret clears it, so repeated vertical moves keep the
      // remembered column.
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
      // The top line moves a page, clamped so that the last page stays full.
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
      // With Ctrl, Home and End go to the ends of the whole text.
      MoveCaret(ctrl ? 0 : LineHome(LineOfPos(FCaret)), ext);
      return true;
    case VK_END:
      MoveCaret(ctrl ? static_cast<int>(t.size()) : LineEndKey(LineOfPos(FCaret)), ext);
      return true;
    case VK_DELETE:
      // Shift+Delete cuts, Ctrl+Delete (with or without Shift) deletes to the start of the next
      // word, and plain Delete removes one caret step.
      if (ext && !ctrl) {
        CutToClipboard();
      } else if (ctrl) {
        DeleteSelectionOr(FCaret, WordRight(FCaret));
      } else {
        DeleteSelectionOr(FCaret, NextCaret(t, FCaret));
      }
      return true;
    case VK_BACK:
      // Plain Backspace arrives in EditChar as character 8, so only Ctrl+Backspace is handled
      // here.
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
      // Ctrl+Enter inserts a line break only in a multi-line edit that does not take plain Enter.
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
    // These are the control codes for Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z, and 8 is
    // Backspace.
    case 1: SelectAll(); return true;
    case 3: CopyToClipboard(); return true;
    case 22: PasteFromClipboard(); return true;
    case 24: CutToClipboard(); return true;
    case 26: Undo(); return true;
    case 8: DeleteSelectionOr(PrevCaret(Text(), FCaret), FCaret); return true;
    case U'\r':
      // Returning false leaves Enter and Tab to the form.
      if (!FMultiLine || !FWantReturns) return false;
      InsertTyped("\r\n", ukOther);
      return true;
    case U'\t':
      if (!FMultiLine || !FWantTabs) return false;
      // A tab joins a typing run, but a line break does not.
      InsertTyped("\t", ukTyping);
      return true;
    default:
      break;
  }
  // Any other control character and DEL are not inserted.
  if (Ch < 32 || Ch == 127) return false;
  InsertTyped(Utf8FromChar(Ch), ukTyping);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TCustomEdit::WMLButtonDown(TWMMouse& Message) {
  TControlRef self = Ref();
  if (!Focused() && CanFocus()) {
    // FMouseFocusing makes DoEnter skip AutoSelect so that the click places the caret; it is
    // cleared on an exception, and the method returns if focusing freed the edit.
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
  // A press taken by ExtrasMouseDown routes the following moves and the release to the extras
  // handlers.
  if (ExtrasMouseDown(Message.Pos())) {
    FInExtras = true;
  } else {
    // Shift+click extends the selection from the anchor.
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
    // With a password char set, a double-click selects the whole text.
    if (FPasswordChar != 0) from = 0, to = static_cast<int>(Text().size());
    FAnchor = from;
    FCaret = to;
    FGoalX = -1;
    // A double-click does not start a drag selection.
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
    // The caret is moved only when the position changes, which avoids a redraw on every move.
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
  // Cancel mode ends a drag or an extras press just as a release does.
  FSelecting = false;
  if (FInExtras) {
    FInExtras = false;
    ExtrasMouseUp();
  }
  TCustomControl::WMCancelMode(Message);
}

bool TCustomEdit::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // Inherited handlers get the wheel first; a single-line edit does not scroll, so it reports the
  // wheel as unhandled.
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
  // Auto-select applies only to a single-line edit that is entered without a mouse click.
  if (FAutoSelect && !FMouseFocusing && !FMultiLine) SelectAll();
  TCustomControl::DoEnter();
}

void TCustomEdit::StartCaret() {
  // Each call while focused shows the caret, restarts the idle count and starts the timer if it is
  // not running.
  if (!Focused()) return;
  FCaretShown = true;
  FCaretIdleTicks = 0;
  if (!FCaretTimer && FCaretWnd != nullptr)
    FCaretTimer = SetTimer(FCaretWnd, kCaretTimerId, kCaretBlinkMs, nullptr) != 0;
}

void TCustomEdit::StopCaret() {
  // FCaretTimer keeps KillTimer from being called for a timer that was never set.
  if (FCaretTimer) KillTimer(FCaretWnd, kCaretTimerId);
  FCaretTimer = false;
  FCaretShown = false;
}

void TCustomEdit::CaretWndProc(TMessage& Message) {
  // Messages other than the blink timer go to DefWindowProc.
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

}  // namespace vcl
