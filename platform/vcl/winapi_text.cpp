// DrawText: lines, word breaks, tabs, prefixes, ellipses and alignment over the context's font.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "vcl/detail/fontengine.h"
#include "vcl/detail/raster_device.h"
#include "vcl/winapi.h"

namespace vcl {

namespace {

using detail::DeviceContext;

// One line to draw: its text and the byte offsets (into it) of characters to underline.
struct Line {
  std::string Text;
  // Offsets refer to Text after prefix characters have been removed. For example, "&File" gives
  // Text "File" and Underlined {0}.
  std::vector<size_t> Underlined;
};

// Moves past one UTF-8 character by skipping the 10xxxxxx continuation bytes that follow it. For
// "é!" (bytes C3 A9 21), starting from 0 it returns 2.
size_t NextChar(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Moves back to the lead byte of the previous character. At 0 it stays at 0.
size_t PrevChar(std::string_view s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

class Layout {
 public:
  Layout(DeviceContext& dc, UINT format) : FDc(dc), FFormat(format) {
    const detail::FontMetrics& m = detail::Metrics(dc.CurrentFont());
    // External leading is added only with DT_EXTERNALLEADING. Tab stops fall every eight average
    // character widths, at least 1 so the divisions by FTabWidth are safe. An AveCharWidth of 7
    // gives stops at 56, 112 and so on.
    FLineHeight = m.Height + ((format & DT_EXTERNALLEADING) ? m.ExternalLeading : 0);
    FAscent = m.Ascent;
    FTabWidth = std::max(1, 8 * m.AveCharWidth);
  }

  int LineHeight() const { return FLineHeight; }

  // Width of text with tabs expanded when asked, saturating at INT_MAX.
  int Width(std::string_view text) const {
    if (!(FFormat & DT_EXPANDTABS) || text.find('\t') == std::string_view::npos) return detail::DcTextWidth(FDc, text);
    int64_t x = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
      if (i == text.size() || text[i] == '\t') {
        x += detail::DcTextWidth(FDc, text.substr(start, i - start));
        // A tab moves x to the next stop strictly after it. With stops of 56, x = 30 goes to 56
        // and x = 56 goes to 112.
        if (i < text.size()) x = (x / FTabWidth + 1) * FTabWidth;
        start = i + 1;
      }
    }
    return static_cast<int>(std::min<int64_t>(x, INT_MAX));
  }

  // Widths add up (the engine does not kern) unless tabs are expanded.
  bool Additive(std::string_view text) const {
    // When this is true, a string's width can be built by adding the widths of its characters.
    // Otherwise prefixes are measured again each time, because tab stops depend on position.
    return !(FFormat & DT_EXPANDTABS) || text.find('\t') == std::string_view::npos;
  }

  // Splits the text into lines (prefixes resolved, breaks applied) for a rectangle width.
  std::vector<Line> Lines(std::string_view text, int width) const {
    std::vector<Line> raw;
    // Lines starts with one empty line, so text with no breaks, and even empty text, gives at
    // least one line.
    raw.emplace_back();
    const bool single = FFormat & DT_SINGLELINE;
    const bool prefix = !(FFormat & DT_NOPREFIX);
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\r' || c == '\n') {
        if (!single) {
          // In multi-line mode CR LF counts as one break, so "a\r\n\nb" gives three lines. In
          // single-line mode CR and LF are dropped.
          if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
          raw.emplace_back();
        }
        continue;
      }
      // "&&" gives a literal '&'. An '&' before another character marks that character for
      // underlining. An '&' at the end of the text or before a line break is dropped and marks
      // nothing.
      if (prefix && c == '&') {
        if (i + 1 < text.size() && text[i + 1] == '&') {
          raw.back().Text += '&';
          ++i;
        } else if (i + 1 < text.size() && text[i + 1] != '\r' && text[i + 1] != '\n') {
          raw.back().Underlined.push_back(raw.back().Text.size());
        }
        continue;
      }
      raw.back().Text += c;
    }
    // Words are wrapped only with DT_WORDBREAK and without DT_SINGLELINE.
    if (single || !(FFormat & DT_WORDBREAK)) return raw;
    std::vector<Line> out;
    for (Line& line : raw) Wrap(line, width, out);
    return out;
  }

  // Shortens a line that does not fit with "...": as many characters as fit before it.
  void Ellipsize(Line& line, int width) const {
    if (Width(line.Text) <= width) return;
    // room can be negative when even "..." does not fit. Then cut stays 0 and the line becomes
    // "..." alone. Underlines at or after the cut are removed. Every ellipsis flag cuts at the end
    // of the line.
    const int64_t room = int64_t(width) - Width("...");
    size_t cut = 0;
    if (Additive(line.Text)) {
      int64_t used = 0;
      while (cut < line.Text.size()) {
        const size_t next = NextChar(line.Text, cut);
        used += Width(std::string_view(line.Text).substr(cut, next - cut));
        if (used > room) break;
        cut = next;
      }
    } else {
      cut = line.Text.size();
      while (cut > 0 && Width(std::string_view(line.Text).substr(0, cut)) > room) cut = PrevChar(line.Text, cut);
    }
    line.Underlined.erase(std::remove_if(line.Underlined.begin(), line.Underlined.end(),
                                         [&](size_t u) { return u >= cut; }),
                          line.Underlined.end());
    line.Text = line.Text.substr(0, cut) + "...";
  }

  // Draws a line with its cell's top-left at (x, y).
  void Draw(const Line& line, int x, int y, const TRect* clip) const {
    const UINT options = clip ? ETO_CLIPPED : 0;
    // With DT_PREFIXONLY the text itself is not drawn, only its underlines.
    if (!(FFormat & DT_PREFIXONLY)) {
      if (!(FFormat & DT_EXPANDTABS)) {
        detail::DcTextOut(FDc, x, y, options, clip, line.Text);
      } else {
        int64_t dx = 0;
        size_t start = 0;
        const std::string_view text = line.Text;
        for (size_t i = 0; i <= text.size(); ++i) {
          if (i == text.size() || text[i] == '\t') {
            const int at = static_cast<int>(std::min<int64_t>(x + dx, INT_MAX));
            // The width that DcTextOut returns advances x for each segment. The tab rounding is
            // the same as in Width, so underlines and alignment match the drawn text.
            dx += detail::DcTextOut(FDc, at, y, options, clip, text.substr(start, i - start));
            if (i < text.size()) dx = (dx / FTabWidth + 1) * FTabWidth;
            start = i + 1;
          }
        }
      }
    }
    if (FFormat & DT_HIDEPREFIX) return;
    for (size_t u : line.Underlined) {
      if (u >= line.Text.size()) continue;
      // The bar runs from where the marked character starts to where the next one starts, both
      // measured as prefix widths.
      const int x0 = static_cast<int>(std::min<int64_t>(int64_t(x) + Width(std::string_view(line.Text).substr(0, u)), INT_MAX));
      const int x1 = static_cast<int>(
          std::min<int64_t>(int64_t(x) + Width(std::string_view(line.Text).substr(0, NextChar(line.Text, u))), INT_MAX));
      // The bar is one pixel high and sits one pixel below the ascent, but stays inside the line's
      // cell. With an ascent of 12 and a line height of 16, uy is y + 13.
      const int uy = y + std::min(FAscent + 1, FLineHeight - 1);
      TRect bar(x0, uy, x1, uy + 1);
      if (clip) bar = IntersectRect(bar, *clip);
      detail::DcFillRect(FDc, bar, {BS_SOLID, FDc.State.TextColor, 0}, R2_COPYPEN);
    }
  }

 private:
  // Greedy word wrapping: words go on a line while they fit; a word wider than the line stands alone
  // (and is broken only for DT_EDITCONTROL). Blanks at a break are dropped.
  void Wrap(const Line& line, int width, std::vector<Line>& out) const {
    const std::string& t = line.Text;
    const std::string_view tv = t;
    const bool additive = Additive(t);
    auto span = [&](size_t from, size_t to) { return Width(tv.substr(from, to - from)); };
    auto emit = [&](size_t from, size_t to) {
      Line l;
      l.Text = t.substr(from, to - from);
      for (size_t u : line.Underlined)
        if (u >= from && u < to) l.Underlined.push_back(u - from);
      out.push_back(std::move(l));
    };
    if (t.empty()) {
      out.push_back(line);
      return;
    }
    size_t pos = 0;
    while (pos < t.size()) {
      size_t end = pos;  // the text that fits so far ends at a word's end
      int64_t used = 0;
      while (end < t.size()) {
        // A word is made of the blanks before it plus the non-blanks after them, so spaces are
        // measured together with the word that follows.
        size_t wordEnd = end;
        while (wordEnd < t.size() && t[wordEnd] == ' ') ++wordEnd;
        while (wordEnd < t.size() && t[wordEnd] != ' ') ++wordEnd;
        const int64_t w = additive ? used + span(end, wordEnd) : span(pos, wordEnd);
        // A word that would overflow the line ends it, unless it is the first word. A first word
        // that is too wide is taken whole and then ends the line.
        if (w > width && end > pos) break;
        end = wordEnd;
        used = w;
        if (w > width) break;
      }
      // With DT_EDITCONTROL, a line that is too wide is cut after the last character that fits. At
      // least one character is always kept, so the loop keeps moving forward.
      if ((FFormat & DT_EDITCONTROL) && used > width) {
        size_t cut = pos;
        int64_t run = 0;
        while (cut < end) {
          const size_t next = NextChar(t, cut);
          run = additive ? run + span(cut, next) : span(pos, next);
          if (cut > pos && run > width) break;
          cut = next;
        }
        end = cut;
      }
      size_t visibleEnd = end;
      while (visibleEnd > pos && t[visibleEnd - 1] == ' ') --visibleEnd;
      emit(pos, visibleEnd);
      pos = end;
      while (pos < t.size() && t[pos] == ' ') ++pos;
    }
  }

  DeviceContext& FDc;
  UINT FFormat;
  int FLineHeight = 0;
  int FAscent = 0;
  int FTabWidth = 1;
};

}  // namespace

namespace {

// A text position kept where adding a line's width cannot overflow; that far out nothing shows.
int Pos(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(int64_t(1) << 30), int64_t(1) << 30)); }

}  // namespace

int DrawText(HDC dc, std::string_view text, RECT& rect, UINT format) {
  if (!detail::IsLiveDc(dc)) return 0;
  const bool calc = format & DT_CALCRECT;
  // DT_CALCRECT only measures, so the device is prepared with bind-only access and nothing is
  // drawn.
  detail::PrepareDevice(*dc, calc ? detail::kBindOnly : detail::kWrite);
  Layout layout(*dc, format);
  auto fit = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
  // The width is worked out in 64 bits and clamped, so a rectangle spanning INT_MIN to INT_MAX
  // gives INT_MAX instead of overflowing.
  const int width = fit(int64_t(rect.Right) - rect.Left);
  std::vector<Line> lines = layout.Lines(text, width);
  if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
    for (Line& l : lines) layout.Ellipsize(l, width);

  const int lh = layout.LineHeight();
  const int total = lh * static_cast<int>(lines.size());
  if (calc) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, layout.Width(l.Text));
    // With word breaking, the calculated rectangle keeps at least the width it was given. Only
    // Right and Bottom change.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) widest = std::max(widest, width);
    rect.Right = fit(int64_t(rect.Left) + widest);
    rect.Bottom = fit(int64_t(rect.Top) + total);
    return total;
  }

  int64_t y = rect.Top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies only to single-line text. For example, top 0, bottom 20 and line
    // height 14 give y = 3.
    if (format & DT_VCENTER) y = rect.Top + (int64_t(rect.Bottom) - rect.Top - lh) / 2;
    else if (format & DT_BOTTOM) y = int64_t(rect.Bottom) - lh;
  }
  // Unless DT_NOCLIP is set, drawing is clipped to the given rectangle.
  const TRect* clip = (format & DT_NOCLIP) ? nullptr : &rect;
  for (const Line& l : lines) {
    const int w = layout.Width(l.Text);
    int64_t x = rect.Left;
    // Centring splits the spare width. With a width of 100 and text 40 wide, x is Left + 30.
    if (format & DT_CENTER) x = rect.Left + (int64_t(width) - w) / 2;
    else if (format & DT_RIGHT) x = int64_t(rect.Right) - w;
    layout.Draw(l, Pos(x), Pos(y), clip);
    y += lh;
  }
  // For a single line placed by DT_VCENTER or DT_BOTTOM, the result is the distance from Top to
  // the bottom of the drawn line. In the example above that is 3 + 14 = 17.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return fit(y - rect.Top);
  return total;
}

}  // namespace vcl
