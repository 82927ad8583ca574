// Edits: layout and measuring of the text (lines, wrapping, the x of every position and the
// position nearest a point), and painting.
//
// Positions are byte offsets into the UTF-8 text, as in stdctrls_edit.cpp.
#include <algorithm>
#include <cstring>

#include "vcl/stdctrls.h"
#include "vcl/stdctrls_edit_steps.h"

namespace vcl {

using namespace editsteps;

// ---------------------------------------------------------------------------------------------
// Layout and measuring

void TCustomEdit::ResetMeasures() {
  // Copies the control's font to the canvas so later measuring uses it, drops the cached character
  // widths and line measures, and marks the line height as unknown (-1); the lines themselves are
  // rebuilt only when Layout is next asked for them.
  Canvas()->Font()->Assign(Font());
  FAdvances.clear();
  FMeasures.clear();
  FLineHeight = -1;
  InvalidateLayout();
}

void TCustomEdit::InvalidateLayout() { FLayoutValid = false; }

// Lines are built lazily, on the first call after InvalidateLayout; the returned reference holds
// only until the next rebuild.
const std::vector<TCustomEdit::TEditLine>& TCustomEdit::Layout() {
  if (!FLayoutValid) BuildLayout();
  return FLines;
}

int TCustomEdit::LineHeight() {
  // A negative value means not yet measured; the result is at least 1, so VisibleLineCount and
  // PosAtPoint can divide by it.
  if (FLineHeight < 0) {
    Canvas()->Font()->Assign(Font());
    FLineHeight = std::max(Canvas()->TextHeight("Wg"), 1);
  }
  return FLineHeight;
}

int TCustomEdit::Advance(char32_t Ch) {
  // With a password character every character is measured as that character, so the cache holds a
  // single entry.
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

// Each TEditLine keeps Start, End (before any line break) and Next (where the following line
// starts). A single-line edit is always one line over the whole text, break bytes included.
void TCustomEdit::BuildLayout() {
  FLines.clear();
  std::string_view t(Text());
  const int n = static_cast<int>(t.size());
  if (!FMultiLine) {
    FLines.push_back({0, n, n});
  } else {
    // A width of 0 turns wrapping off, so each hard line stays whole.
    const int width = FWordWrap ? TextArea().Width() - 2 * kMarginX : 0;
    // Tab stops fall every eight widths of 'x'; for a 7-pixel 'x' that is every 56 pixels.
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
          // Blanks never start a wrap; they may run past the width, so a wrapped line keeps its
          // trailing blanks and the next line starts on a non-blank.
          if (IsBlank(c)) {
            x += adv;
            p += len;
            lastBreak = p;
            continue;
          }
          // The test p > lineStart keeps at least one character on each line, even one wider than
          // the width. With 15-pixel characters and a width of 100, "aaa bbb" wraps at the last
          // 'b' (x 90 + 15 > 100) and cuts after the blank at 4, giving {0,4,4}; "bb" is carried
          // over.
          if (x + adv > width && p > lineStart) {
            int cut = lastBreak > lineStart ? lastBreak : p;
            FLines.push_back({lineStart, cut, cut});
            lineStart = cut;
            lastBreak = -1;
            x = 0;
            // The carried-over characters are measured again from x 0, because a tab's advance
            // depends on where it starts.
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
      // The last, or only, piece of the hard line; its Next skips the line break.
      FLines.push_back({lineStart, end, next});
      if (next == end) break;  // the text ends without a line break
      start = next;
      // Text that ends with a line break gets an empty last line, so the caret can stand after the
      // final break.
      if (start == n) {
        FLines.push_back({n, n, n});
        break;
      }
    }
  }
  // Measures keep their line index, and LineX reuses one only when its stored text still matches.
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
  // The line's text is unchanged, so its measure is still good.
  if (!m.X.empty() && m.Text == cur) return m.X;
  // The x of a byte depends only on the bytes before it, so positions inside a shared prefix keep
  // their old values.
  size_t common = 0;
  if (!m.X.empty()) {
    // Typing at the end keeps all of the old text: compare in blocks.
    const size_t limit = std::min(m.Text.size(), cur.size());
    constexpr size_t kBlock = 256;
    // Compares in 256-byte blocks with memcmp first, then byte by byte.
    while (common + kBlock <= limit && std::memcmp(m.Text.data() + common, cur.data() + common, kBlock) == 0)
      common += kBlock;
    while (common < limit && m.Text[common] == cur[common]) ++common;
    while (common > 0 && (common < cur.size() && IsCont(cur[common]))) --common;
    // A sequence that the old text left incomplete may have grown: step back to its start.
    if (common > 0) common = static_cast<size_t>(PrevChar(cur, static_cast<int>(common)));
  }
  m.Text.assign(cur);
  // One x per byte, plus one for the end of the line, which becomes the line's width.
  m.X.resize(cur.size() + 1);
  if (common == 0) m.X[0] = 0;
  const int tabStop = 8 * Advance(U'x');
  int x = m.X[common];
  const int n = static_cast<int>(cur.size());
  for (int p = static_cast<int>(common); p < n;) {
    int len;
    char32_t c = DecodeAt(cur, p, len);
    // Every byte of a multi-byte character gets the x where that character starts.
    for (int k = 0; k < len; ++k) m.X[static_cast<size_t>(p + k)] = x;
    // With a password character, a tab is measured as the password character, like any other
    // character.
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
  // A position on the line-break bytes is clamped to the x of the line's end.
  return x[static_cast<size_t>(std::clamp(Pos, l.Start, l.End) - l.Start)];
}

TRect TCustomEdit::TextArea() const { return ClientRect(); }

namespace {

int TextTop(const TRect& Area, int LineHeight, bool MultiLine) {
  // Multi-line text starts one pixel down. A single line is centred, but the gap is capped at 0 to
  // 2 pixels: for a height of 21 and a line of 15, (21-15)/2 = 3 becomes 2.
  if (MultiLine) return Area.Top + 1;
  return Area.Top + std::clamp((Area.Height() - LineHeight) / 2, 0, 2);
}

}  // namespace

int TCustomEdit::VisibleLineCount() {
  TRect a = TextArea();
  // Whole lines that fit between the text top and the area bottom, at least 1; with a bottom of
  // 89, a top of 1 and a line height of 15, that is 5.
  return std::max((a.Bottom - TextTop(a, LineHeight(), FMultiLine)) / LineHeight(), 1);
}

int TCustomEdit::MaxLineWidth() {
  int w = 0;
  // Measures every line (LineX caches each one); the last entry of each is that line's width.
  for (size_t i = 0; i < Layout().size(); ++i) w = std::max(w, LineX(static_cast<int>(i)).back());
  return w;
}

// The character boundary of the line nearest to x (text coordinates). A line that wraps does not
// offer its end, which is where the next line starts.
static int NearestInLine(const std::vector<int>& X, std::string_view Line, int Limit, int X0) {
  auto first = X.begin(), last = X.begin() + Limit + 1;
  // The X values never decrease, so upper_bound finds the first boundary right of X0. lo and hi
  // are then moved off continuation bytes onto character boundaries.
  int idx = static_cast<int>(std::upper_bound(first, last, X0) - first);
  if (idx == 0) return 0;
  if (idx > Limit) return Limit;
  int hi = idx, lo = idx - 1;
  while (hi < Limit && IsCont(Line[static_cast<size_t>(hi)])) ++hi;
  while (lo > 0 && IsCont(Line[static_cast<size_t>(lo)])) --lo;
  // Chooses the nearer boundary by its midpoint: with X[lo]=10 and X[hi]=18, X0=13 gives lo
  // (26<28) and X0=14 gives hi.
  return 2 * X0 < X[static_cast<size_t>(lo)] + X[static_cast<size_t>(hi)] ? lo : hi;
}

int TCustomEdit::PosAtPoint(TPoint P) {
  const auto& lines = Layout();
  TRect a = TextArea();
  int line = 0;
  if (FMultiLine) {
    int dy = P.Y - TextTop(a, LineHeight(), true);
    // Rounds down for points above the text: with a height of 15, dy -1 to -15 gives row -1 and dy
    // -16 gives row -2.
    int row = dy < 0 ? -1 - (-dy - 1) / LineHeight() : dy / LineHeight();
    line = std::clamp(FTopLine + row, 0, static_cast<int>(lines.size()) - 1);
  }
  // Moves the point to text coordinates: removes the area's left edge and the margin, and adds the
  // horizontal scroll.
  return PosInLine(line, P.X - (a.Left + kMarginX) + FScrollX);
}

int TCustomEdit::PosInLine(int Line, int X) {
  const auto& lines = Layout();
  const TEditLine& l = lines[static_cast<size_t>(Line)];
  const auto& xs = LineX(Line);
  std::string_view text(Text().data() + l.Start, static_cast<size_t>(l.End - l.Start));
  int limit = l.End - l.Start;
  // On a soft-wrapped line (Next equals End, and it is not the last line) the limit steps back one
  // character, so a click there stays on this line instead of landing at the start of the next.
  if (l.Next == l.End && Line + 1 < static_cast<int>(lines.size()) && limit > 0) limit = PrevChar(text, limit);
  return l.Start + NearestInLine(xs, text, limit, X);
}

void TCustomEdit::SetTopLine(int Value) {
  // The top line may go no further than where the last page is full; the control repaints only on
  // a change.
  int maxTop = std::max(static_cast<int>(Layout().size()) - VisibleLineCount(), 0);
  Value = std::clamp(Value, 0, maxTop);
  if (Value == FTopLine) return;
  FTopLine = Value;
  Invalidate();
}

void TCustomEdit::SetScrollX(int Value) {
  // The widest line's end may come no further left than one pixel inside the text width: for a
  // widest line of 300 and an inner width of 200, the most is 101.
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
  // Wrapped lines fit the width, so there is nothing to scroll across.
  if (FWordWrap) FScrollX = 0;
  FScrollX = std::max(FScrollX, 0);
}

void TCustomEdit::EnsureCaretVisible() {
  const auto& lines = Layout();
  int line = LineOfPos(FCaret);
  if (FMultiLine) {
    int vis = VisibleLineCount();
    // Scrolls just far enough to bring the caret's line into view, above or below.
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
  // Scrolls just far enough that the caret x lies in [FScrollX, FScrollX+width): for a width of
  // 200 and caret x 250, scrolling from 0 goes to 51.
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
  // The end of a soft-wrapped line is the next line's start, so End stops before its last
  // character, as PosInLine does.
  if (l.Next == l.End && Line + 1 < static_cast<int>(lines.size()) && l.End > l.Start)
    return PrevChar(Text(), l.End);
  return l.End;
}

int TCustomEdit::VerticalMove(int Pos, int Lines) {
  const auto& lines = Layout();
  int line = LineOfPos(Pos);
  // FGoalX is measured only while negative, so a run of vertical moves keeps the column it started
  // from.
  if (FGoalX < 0) FGoalX = XOfPos(Pos);
  int target = std::clamp(line + Lines, 0, static_cast<int>(lines.size()) - 1);
  // When the target line is clamped back to the current one, Pos is returned unchanged.
  if (target == line) return Pos;
  return PosInLine(target, FGoalX);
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
  // The screen x of text x 0.
  const int x0 = area.Left + kMarginX - FScrollX;
  const int from = SelFrom(), to = SelTo();
  // A selection without focus is shown only when HideSelection is off, and then in button-face
  // colours with the normal text colour.
  const bool showSel = from < to && (focused || !FHideSelection);
  const TColor selBg = focused ? clHighlight : clBtnFace;
  const TColor selFg = focused ? clHighlightText : fg;
  const std::string& t = Text();

  // Clipping keeps scrolled text inside the text area; PaintExtras draws afterwards, outside the
  // clip.
  c->SetClipRect(area);
  int first = FMultiLine ? FTopLine : 0;
  int y = TextTop(area, lh, FMultiLine);
  // Draws from the top line until a line would start below the area.
  for (int i = first; i < static_cast<int>(lines.size()) && y < area.Bottom; ++i, y += lh) {
    const TEditLine& l = lines[static_cast<size_t>(i)];
    const auto& xs = LineX(i);
    auto xAt = [&](int pos) { return x0 + xs[static_cast<size_t>(pos - l.Start)]; };
    // Only the part of the line that shows is drawn (a long single line may be far wider).
    int vis0 = l.Start + static_cast<int>(std::upper_bound(xs.begin(), xs.end(), FScrollX - 1) - xs.begin()) - 1;
    // vis0 is the last byte whose x is left of the scroll, that is, the character cut by the left
    // edge, moved back to its start.
    vis0 = std::max(vis0, l.Start);
    while (vis0 > l.Start && IsCont(t[static_cast<size_t>(vis0)])) --vis0;
    // vis1 is the first byte at or past the right edge, moved forward to a character boundary.
    int vis1 = l.Start + static_cast<int>(std::lower_bound(xs.begin(), xs.end(), FScrollX + area.Width()) - xs.begin());
    vis1 = std::min(vis1, l.End);
    while (vis1 < l.End && IsCont(t[static_cast<size_t>(vis1)])) ++vis1;
    auto drawRun = [&](int a, int b, TColor color) {
      // Runs are clipped to the visible bytes. Each run is split at the skipped byte, and each
      // piece is placed by its own x, so a skipped tab still keeps its width.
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
        // Steps over the skipped byte that ended the piece.
        p = q < b ? q + 1 : q;
      }
    };
    // The selection is clipped to this line. Its background is filled before the text, which is
    // drawn with a clear brush.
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
    // A caret on a line above or below the area falls outside the clip and does not show.
    int cy = TextTop(area, lh, FMultiLine) + (line - first) * lh;
    int cx = x0 + XOfPos(FCaret);
    c->Brush()->SetColor(fg);
    // The caret is a one-pixel-wide bar, one line high.
    c->FillRect(TRect(cx, cy, cx + 1, cy + lh));
  }
  // Removes the clip before PaintExtras, so the scroll bars can paint outside the text area.
  c->ResetClipRect();
  c->Brush()->SetColor(Color());
  PaintExtras();
}

}  // namespace vcl

