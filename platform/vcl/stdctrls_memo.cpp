// The memo: multi-line settings over the edit, Lines bound to the text, dialog keys, scroll bars.
#include <algorithm>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace vcl {

namespace {

// Pixels moved by one click on a horizontal arrow or on the page area.
constexpr int kHScrollStep = 8;

int BreakLen(std::string_view s, size_t pos) {
  if (pos >= s.size()) return 0;
  if (s[pos] == '\r') return pos + 1 < s.size() && s[pos + 1] == '\n' ? 2 : 1;
  return s[pos] == '\n' ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lines

// The memo's text is the only store of its lines. Between BeginUpdate and EndUpdate, lines added
// at the end wait in FPending and reach the text in one change when the update ends (or when
// anything else needs the text first), so filling a memo line by line costs as much as setting its
// text once.
class TCustomMemo::TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* Memo) : FMemo(Memo) {}

  void Insert(int Index, const std::string& S) override {
    if (Index < 0 || Index > GetCount()) IndexError(Index);
    // During an update, adding at the end only queues the line.
    if (Index == GetCount() && UpdateCount() > 0) {
      FPending.push_back(S);
      return;
    }
    // Waiting lines are written out first, so indexes count them as text.
    Flush();
    const std::string& t = FMemo->Text();
    std::string next;
    if (Index < GetCount()) {
      size_t at = static_cast<size_t>(Line(Index).Start);
      next = t.substr(0, at) + S + "\r\n" + t.substr(at);
    } else {
      // An open last line first gets a break: appending "b" to "a" gives "a\r\nb\r\n".
      next = t + (EndsOpen() ? "\r\n" : "") + S + "\r\n";
    }
    FMemo->ReplaceAllText(next);
  }

  void Delete(int Index) override {
    Flush();
    if (Index < 0 || Index >= GetCount()) IndexError(Index);
    const TEditLine l = Line(Index);
    std::string next = FMemo->Text();
    // Removes the line together with its break (Start to Next).
    next.erase(static_cast<size_t>(l.Start), static_cast<size_t>(l.Next - l.Start));
    FMemo->ReplaceAllText(next);
  }

  void Clear() override {
    // Waiting lines are dropped as well as the text.
    FPending.clear();
    FMemo->ReplaceAllText("");
  }

  std::string Text() const override {
    Flush();
    return FMemo->Text();
  }
  void SetText(std::string_view Value) override {
    FPending.clear();
    FMemo->ReplaceAllText(std::string(Value));
  }

 protected:
  std::string Get(int Index) const override {
    Flush();
    if (Index < 0 || Index >= GetCount()) IndexError(Index);
    const TEditLine l = Line(Index);
    // The line without its break.
    return FMemo->Text().substr(static_cast<size_t>(l.Start), static_cast<size_t>(l.End - l.Start));
  }

  int GetCount() const override {
    const auto& lines = FMemo->HardLines();
    int n = static_cast<int>(lines.size());
    // HardLines always ends with a line that has no break. That line is not counted when it is
    // empty: "a\r\nb\r\n" counts 2, "a\r\nb" counts 2 and "" counts 0.
    if (n > 0 && lines.back().Start == lines.back().End) --n;
    return n + static_cast<int>(FPending.size());
  }

  void Put(int Index, const std::string& S) override {
    Flush();
    if (Index < 0 || Index >= GetCount()) IndexError(Index);
    const TEditLine l = Line(Index);
    std::string next = FMemo->Text();
    // Replaces only the content, so the line's break stays.
    next.replace(static_cast<size_t>(l.Start), static_cast<size_t>(l.End - l.Start), S);
    FMemo->ReplaceAllText(next);
  }

  void SetUpdateState(bool Updating) override {
    if (!Updating) Flush();
  }

  void ReplaceAll(std::vector<std::string> Items) override {
    FPending.clear();
    size_t size = 0;
    // Each item is followed by "\r\n", so 2 bytes are reserved for each.
    for (const auto& s : Items) size += s.size() + 2;
    std::string next;
    next.reserve(size);
    for (const auto& s : Items) next.append(s).append("\r\n");
    FMemo->ReplaceAllText(next);
  }

 private:
  TEditLine Line(int Index) const { return FMemo->HardLines()[static_cast<size_t>(Index)]; }

  // Whether the text has a last line without a line break after it.
  bool EndsOpen() const {
    const std::string& t = FMemo->Text();
    // Also true for text that ends in a lone "\r".
    return !t.empty() && t.back() != '\n' && t.back() != '\r';
  }

  // Writes the waiting lines into the text (a const reader may need them: the list is the text).
  void Flush() const {
    if (FPending.empty()) return;
    std::vector<std::string> lines = std::move(FPending);
    // A moved-from vector is only valid, not surely empty; clearing it leaves nothing waiting
    // before the text changes.
    FPending.clear();
    const std::string& t = FMemo->Text();
    // The extra 2 bytes are for the break that an open last line may need.
    size_t size = t.size() + 2;
    for (const auto& s : lines) size += s.size() + 2;
    std::string next;
    next.reserve(size);
    next.append(t);
    if (EndsOpen()) next.append("\r\n");
    for (const auto& s : lines) next.append(s).append("\r\n");
    FMemo->ReplaceAllText(next);
  }

  TCustomMemo* FMemo;
  mutable std::vector<std::string> FPending;
};

const std::vector<TCustomEdit::TEditLine>& TCustomMemo::HardLines() {
  // Cached against the text version. Lines break only at hard breaks, never at wraps, and there is
  // always at least one.
  if (FHardVersion == TextVersion()) return FHardLines;
  FHardLines.clear();
  std::string_view t(Text());
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < t.size() && BreakLen(t, end) == 0) ++end;
    int len = BreakLen(t, end);
    FHardLines.push_back({static_cast<int>(start), static_cast<int>(end), static_cast<int>(end) + len});
    if (len == 0) break;
    start = end + static_cast<size_t>(len);
  }
  FHardVersion = TextVersion();
  return FHardLines;
}

// ---------------------------------------------------------------------------------------------
// Construction and properties

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLinesList(std::make_unique<TMemoStrings>(this)) {
  // A memo starts multi-line and wrapped, without AutoSize, at 185 by 89.
  FMultiLine = true;
  FWordWrap = true;
  SetAutoSize(false);
  SetBounds(Left(), Top(), 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

TStrings* TCustomMemo::Lines() const { return FLinesList.get(); }

// Copies the given list's lines into the text; the memo keeps its own list.
void TCustomMemo::SetLines(TStrings* Value) { FLinesList->Assign(Value); }

void TCustomMemo::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  // Wrapped lines fit the width, so the horizontal scroll goes back to 0.
  SetScrollX(0);
  LayoutChanged();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  LayoutChanged();
}

// ---------------------------------------------------------------------------------------------
// Keys

void TCustomMemo::WMGetDlgCode(TWMGetDlgCode& Message) {
  TCustomEdit::WMGetDlgCode(Message);
  // Asking for all keys lets Enter reach the memo.
  if (FWantReturns) Message.Result |= DLGC_WANTALLKEYS;
  if (FWantTabs) Message.Result |= DLGC_WANTTAB;
}

// Tab (without WantTabs) and Escape stay dialog keys even while the memo wants Enter, which asks
// for all keys.
void TCustomMemo::CNKeyDown(TWMKey& Message) {
  WORD key = static_cast<WORD>(Message.CharCode);
  if ((key == VK_TAB && !FWantTabs) || key == VK_ESCAPE) {
    TCustomForm* form = GetParentForm(this);
    // Without a parent form, the memo sends the dialog key to itself. The key is not passed to the
    // edit whether or not it is handled.
    TWinControl* target = form != nullptr ? static_cast<TWinControl*>(form) : this;
    if (target->Perform(CM_DIALOGKEY, key, Message.KeyData) != 0) Message.Result = 1;
    return;
  }
  TCustomEdit::CNKeyDown(Message);
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

bool TCustomMemo::HasVScroll() const {
  return FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
}

bool TCustomMemo::HasHScroll() const {
  return FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth;
}

TRect TCustomMemo::TextArea() const {
  TRect r = ClientRect();
  // Room for each bar is taken off, but never below zero size.
  if (HasVScroll()) r.Right = std::max(r.Right - kScrollBarSize, r.Left);
  if (HasHScroll()) r.Bottom = std::max(r.Bottom - kScrollBarSize, r.Top);
  return r;
}

TPlainScrollBar TCustomMemo::Bar(TScrollBarKind Kind) {
  TPlainScrollBar b;
  const TRect c = ClientRect();
  b.Kind = Kind;
  if (Kind == sbVertical) {
    b.Bounds = TRect(c.Right - kScrollBarSize, c.Top, c.Right, c.Bottom - (HasHScroll() ? kScrollBarSize : 0));
    // Vertical bar in lines: its range is the line count, its page the visible lines and its
    // position the top line.
    b.Max = static_cast<int>(Layout().size());
    b.Page = VisibleLineCount();
    b.Position = TopLine();
  } else {
    b.Bounds = TRect(c.Left, c.Bottom - kScrollBarSize, c.Right - (HasVScroll() ? kScrollBarSize : 0), c.Bottom);
    // Horizontal bar in pixels, following ScrollX.
    b.Max = MaxLineWidth() + 1;
    b.Page = std::max(TextArea().Width() - 4, 1);
    b.Position = ScrollX();
  }
  return b;
}

bool TCustomMemo::HasBar(TScrollBarKind Kind) const { return Kind == sbVertical ? HasVScroll() : HasHScroll(); }

void TCustomMemo::PaintExtras() {
  TCanvas* c = Canvas();
  if (HasVScroll()) Bar(sbVertical).Paint(c, Enabled());
  if (HasHScroll()) Bar(sbHorizontal).Paint(c, Enabled());
  // The corner square where the two bars meet is filled with button face.
  if (HasVScroll() && HasHScroll()) {
    TRect r = ClientRect();
    FillSolid(c, TRect(r.Right - kScrollBarSize, r.Bottom - kScrollBarSize, r.Right, r.Bottom), clBtnFace);
  }
}

void TCustomMemo::ApplyBarPosition(const TPlainScrollBar& Bar, int Position) {
  if (Bar.Vertical()) {
    SetTopLine(Position);
  } else {
    SetScrollX(Position);
  }
}

bool TCustomMemo::ExtrasMouseDown(TPoint P) {
  // Checks each bar that is shown; a press anywhere on a bar is taken, even on no part, so the
  // text never gets it.
  for (TScrollBarKind kind : {sbVertical, sbHorizontal}) {
    if (!HasBar(kind)) continue;
    const TPlainScrollBar bar = Bar(kind);
    if (!bar.Bounds.Contains(P)) continue;
    const TScrollBarPart part = bar.HitTest(P);
    if (part == TScrollBarPart::Thumb) {
      FDragBar = kind == sbVertical ? TDragBar::Vertical : TDragBar::Horizontal;
      // Grabbing the thumb starts a drag; the offset keeps the grab point under the mouse.
      FDragOffset = bar.GrabAt(P);
    } else if (part != TScrollBarPart::None) {
      ApplyBarPosition(bar, bar.PositionFor(part, kind == sbVertical ? 1 : kHScrollStep));
    }
    return true;
  }
  TRect c = ClientRect();
  // The corner square between two bars belongs to neither and takes the press.
  return HasVScroll() && HasHScroll() &&
         TRect(c.Right - kScrollBarSize, c.Bottom - kScrollBarSize, c.Right, c.Bottom).Contains(P);
}

bool TCustomMemo::ExtrasMouseMove(TPoint P) {
  // Only a drag that started on a thumb is followed.
  if (FDragBar == TDragBar::None) return false;
  const TPlainScrollBar bar = Bar(FDragBar == TDragBar::Vertical ? sbVertical : sbHorizontal);
  ApplyBarPosition(bar, bar.PositionAtPoint(P, FDragOffset));
  return true;
}

void TCustomMemo::ExtrasMouseUp() { FDragBar = TDragBar::None; }

}  // namespace vcl
