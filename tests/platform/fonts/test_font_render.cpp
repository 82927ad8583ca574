// Drawing text with the font engine: rendering modes, blending, escapement, the opaque cell, bars,
// clipping and the glyph cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "vcl/detail/fontengine.h"

using namespace vcl;
using namespace vcl::detail;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;

// A pixel buffer with a view onto it, its stride wider than its width so row overruns show.
struct Pixels {
  int W, H;
  std::vector<uint32_t> Data;
  // Rows are W + 3 pixels apart, so the three spare columns at the end of each row show any write
  // that runs past the right edge; At indexes the same way, y * (W + 3) + x.
  Pixels(int w, int h, uint32_t fill) : W(w), H(h), Data(static_cast<std::size_t>(w + 3) * h, fill) {}
  Surface View() { return {Data.data(), W, H, W + 3}; }
  uint32_t At(int x, int y) const { return Data[static_cast<std::size_t>(y) * (W + 3) + x]; }
  TRect All() const { return {0, 0, W, H}; }

  // The smallest rectangle holding every pixel (x < W) that differs from background; empty if none.
  TRect Changed(uint32_t background) const {
    // The box starts inverted so the first differing pixel sets all four sides through min and
    // max; if no pixel differs it stays inverted, IsEmpty holds and a default TRect is returned.
    TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (At(x, y) != background)
          r = TRect(std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                    std::max(r.Bottom, y + 1));
    return r.IsEmpty() ? TRect() : r;
  }
  int Count(uint32_t colour) const {
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) n += At(x, y) == colour;
    return n;
  }
  bool Contains(TRect r, uint32_t colour) const {  // every pixel of r has colour
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (At(x, y) != colour) return false;
    return true;
  }
};

// The defaults give an 11-pixel face with quality 0 and no turn; the tests below mix negative
// heights with a positive one.
FontRequest Request(int height = -11, uint8_t quality = 0, int escapement = 0) {
  FontRequest r;
  r.Height = height;
  r.Quality = quality;
  r.Escapement = escapement;
  return r;
}

const char* const kSample = "Hamburgefonstiv 0189";

// The rotated cell of a text of width w and height h at (x, y), for the quarter turns.
TRect Cell(int escapement, int x, int y, int w, int h) {
  // Escapement is in tenths of a degree, turning counterclockwise with y growing downwards. For
  // 900 at (50, 50) with w = 20 and h = 13, the line runs upwards and the cell is {50, 30, 63,
  // 50}. Any other value, slanted ones included, gets the upright cell.
  switch (escapement) {
    case 900:
      return {x, y - w, x + h, y};
    case 1800:
      return {x - w, y - h, x, y};
    case 2700:
      return {x - h, y, x, y + w};
    default:
      return {x, y, x + w, y + h};
  }
}

}  // namespace

TEST(FontRender, DefaultQualitiesDrawOnlyTheTextColour) {
  // These qualities must leave only pure text colour: the second check proves that every pixel is
  // either black or white, with no blended grey.
  for (uint8_t quality : {0, 1, 2, 3, 7}) {
    SCOPED_TRACE(int(quality));
    Pixels px(160, 20, kWhite);
    DrawText(px.View(), px.All(), 2, 2, kSample, GetFont(Request(-11, quality)), kBlack);
    EXPECT_GT(px.Count(kBlack), 80);
    EXPECT_EQ(px.Count(kBlack) + px.Count(kWhite), px.W * px.H);
  }
}

TEST(FontRender, AntialiasedQualitiesDrawGreyLevels) {
  for (uint8_t quality : {4, 5, 6}) {
    SCOPED_TRACE(int(quality));
    Pixels px(160, 20, kWhite);
    DrawText(px.View(), px.All(), 2, 2, kSample, GetFont(Request(-11, quality)), kBlack);
    std::set<uint32_t> levels;
    // Black on white can only blend to greys. Pixels carry no top byte, so p >> 16 is red and p &
    // 0xFF is blue; more than eight distinct levels shows real antialiasing.
    for (uint32_t p : px.Data) {
      EXPECT_EQ(p >> 16, p & 0xFF);  // grey: red equals blue
      levels.insert(p);
    }
    EXPECT_GT(levels.size(), 8u);
  }
}

TEST(FontRender, AntialiasedCoverageBlendsEachChannelWithExactRounding) {
  const Font& font = GetFont(Request(-16, 4));
  // White on black leaves the coverage itself in every channel.
  Pixels coverage(180, 24, kBlack);
  // White text on black leaves the coverage a (0 to 255) in each channel, and that value is then
  // used to predict the coloured draw.
  DrawText(coverage.View(), coverage.All(), 1, 1, kSample, font, kWhite);
  const uint32_t text = 0x3060C9, back = 0xF0A010;
  Pixels px(180, 24, back);
  DrawText(px.View(), px.All(), 1, 1, kSample, font, text);
  int partial = 0;
  for (int y = 0; y < px.H; ++y) {
    for (int x = 0; x < px.W; ++x) {
      const uint32_t a = coverage.At(x, y) & 0xFF;
      partial += a != 0 && a != 255;
      uint32_t expected = 0;
      for (int shift : {0, 8, 16}) {
        const uint32_t s = (text >> shift) & 0xFF, d = (back >> shift) & 0xFF;
        // Each channel is blended as (s * a + d * (255 - a) + 127) / 255, rounding to nearest. For
        // red, s = 0x30 = 48 and d = 0xF0 = 240; at a = 128 this gives (6144 + 30480 + 127) / 255
        // = 144.
        const uint32_t v = (s * a + d * (255 - a) + 127) / 255;
        expected |= v << shift;
      }
      ASSERT_EQ(px.At(x, y), expected) << "at " << x << "," << y << " coverage " << a;
    }
  }
  // At least 50 partly covered pixels are required, so the blend formula is really exercised and
  // not only the 0 and 255 ends.
  EXPECT_GT(partial, 50);
}

TEST(FontRender, EscapementTurnsTheLineCounterclockwiseAboutTheReferencePoint) {
  for (uint8_t quality : {0, 4}) {
    for (int escapement : {0, 900, 1800, 2700}) {
      SCOPED_TRACE(::testing::Message() << "escapement " << escapement << " quality " << int(quality));
      const Font& font = GetFont(Request(-16, quality, escapement));
      const int w = TextWidth(font, kSample), h = Metrics(font).Height;
      Pixels px(320, 320, kWhite);
      // The return value is the advance width and does not depend on the turn.
      EXPECT_EQ(DrawText(px.View(), px.All(), 160, 160, kSample, font, kBlack), w);
      const TRect cell = Cell(escapement, 160, 160, w, h);
      const TRect ink = px.Changed(kWhite);
      EXPECT_EQ(IntersectRect(ink, cell), ink) << "ink outside the cell";
      // At 0 and 1800 the line runs horizontally, at 900 and 2700 vertically. Its ink must span at
      // least nine tenths of the advance, so w = 150 needs a run of at least 135.
      const int run = escapement % 1800 == 0 ? ink.Width() : ink.Height();
      EXPECT_GT(run, w * 9 / 10);
    }
  }
  // Escapement counts modulo a full turn, either way round.
  Pixels a(120, 120, kWhite), b(120, 120, kWhite), c(120, 120, kWhite);
  DrawText(a.View(), a.All(), 60, 60, "Turn", GetFont(Request(-16, 0, 900)), kBlack);
  // 4500 is 900 plus a full turn of 3600, and -2700 is 900 minus one, so all three must give
  // identical pixels.
  DrawText(b.View(), b.All(), 60, 60, "Turn", GetFont(Request(-16, 0, 4500)), kBlack);
  DrawText(c.View(), c.All(), 60, 60, "Turn", GetFont(Request(-16, 0, -2700)), kBlack);
  EXPECT_EQ(a.Data, b.Data);
  EXPECT_EQ(a.Data, c.Data);
}

TEST(FontRender, OpaqueBackgroundFillsExactlyTheCell) {
  // Spaces leave no ink, so what is painted is the cell alone.
  for (int escapement : {0, 900, 1800, 2700}) {
    SCOPED_TRACE(escapement);
    const Font& font = GetFont(Request(-11, 0, escapement));
    const int w = TextWidth(font, "    "), h = Metrics(font).Height;
    Pixels px(100, 100, kWhite);
    // Passing &kRed asks for an opaque red background behind the black text.
    DrawText(px.View(), px.All(), 50, 50, "    ", font, kBlack, &kRed);
    const TRect cell = Cell(escapement, 50, 50, w, h);
    // The changed area must equal the rotated cell exactly: nothing more, nothing less, and every
    // pixel of it red.
    EXPECT_EQ(px.Changed(kWhite), cell);
    EXPECT_TRUE(px.Contains(cell, kRed));
  }
  // With ink, the cell holds only background and text, the ink included.
  const Font& font = GetFont(Request(-13));
  const char* text = "\xC3\x81g|Wyj";  // "Ágj|Wyj": tall and deep
  const int w = TextWidth(font, text), h = Metrics(font).Height;
  Pixels px(80, 40, kWhite);
  DrawText(px.View(), px.All(), 10, 10, text, font, kBlack, &kRed);
  // The cell at (10, 10) is the only changed area, so no ink from the tall or deep glyphs escapes
  // it.
  EXPECT_EQ(px.Changed(kWhite), TRect(10, 10, 10 + w, 10 + h));
  EXPECT_GT(px.Count(kBlack), 20);
  // The cell holds only red and black, and no pixel lies outside it, so the ink was drawn over the
  // background inside the cell.
  EXPECT_EQ(px.Count(kBlack) + px.Count(kRed), w * h);
  // A slanted cell has the area of the upright one, about the same centre.
  const Font& slanted = GetFont(Request(-13, 0, 450));
  Pixels tilt(120, 120, kWhite);
  DrawText(tilt.View(), tilt.All(), 40, 80, "      ", slanted, kBlack, &kRed);
  const int sw = TextWidth(slanted, "      ");
  // The tolerance of (sw + h) * 2 allows for pixels partly covered along the four slanted edges.
  EXPECT_NEAR(tilt.Count(kRed), sw * h, (sw + h) * 2);
  long sx = 0, sy = 0;
  for (int y = 0; y < tilt.H; ++y)
    for (int x = 0; x < tilt.W; ++x)
      if (tilt.At(x, y) == kRed) sx += x, sy += y;
  // c is both the cosine and the sine of 45 degrees. The advance runs along (c, -c) and the cell
  // height along (c, c), so the centre is the reference point plus half of both vectors together.
  const double c = 0.70710678, cx = 40 + (sw * c + h * c) / 2, cy = 80 + (-sw * c + h * c) / 2;
  // The 0.5 moves each pixel index to the centre of that pixel before the mean is compared.
  EXPECT_NEAR(double(sx) / tilt.Count(kRed) + 0.5, cx, 1.0);
  EXPECT_NEAR(double(sy) / tilt.Count(kRed) + 0.5, cy, 1.0);
}

// Accented capitals may rise a pixel above the cell, as they do on Windows: the cell is the face's own.
TEST(FontRender, TheCellHoldsTallAndDeepGlyphs) {
  for (int height : {-8, -11, -16, -24, 20}) {
    SCOPED_TRACE(height);
    FontRequest r = Request(height, 4);
    // The ink must stay between the top of the cell and the bottom of Metrics(font).Height, for
    // several faces and for each height.
    for (const char* name : {"Tahoma", "Courier New", "Times New Roman"}) {
      r.Name = name;
      const Font& font = GetFont(r);
      Pixels px(400, 80, kWhite);
      DrawText(px.View(), px.All(), 5, 20, "Hbdfhklt gjpqy|[](){}$@QW", font, kBlack);
      const TRect ink = px.Changed(kWhite);
      EXPECT_GE(ink.Top, 20) << name;
      EXPECT_LE(ink.Bottom, 20 + Metrics(font).Height) << name;
    }
  }
}

TEST(FontRender, UnderlineAndStrikeOutSpanTheAdvance) {
  for (int escapement : {0, 900}) {
    SCOPED_TRACE(escapement);
    FontRequest r = Request(-16, 0, escapement);
    r.Underline = true;
    const Font& under = GetFont(r);
    r.Underline = false;
    r.StrikeOut = true;
    const Font& strike = GetFont(r);
    const FontMetrics& m = Metrics(under);
    // Six spaces leave no glyph ink, so only the bar is drawn. Both fonts must share one advance
    // so that their extents can be compared.
    const int w = TextWidth(under, "      ");
    ASSERT_EQ(w, TextWidth(strike, "      "));

    Pixels u(120, 120, kWhite), s(120, 120, kWhite);
    DrawText(u.View(), u.All(), 60, 60, "      ", under, kBlack);
    DrawText(s.View(), s.All(), 60, 60, "      ", strike, kBlack);
    const TRect ul = u.Changed(kWhite), st = s.Changed(kWhite);
    if (escapement == 0) {
      EXPECT_EQ(ul.Left, 60);
      EXPECT_EQ(ul.Right, 60 + w);
      EXPECT_GE(ul.Top, 60 + m.Ascent);  // below the baseline, within the descent
      EXPECT_LE(ul.Bottom, 60 + m.Height);
      EXPECT_EQ(st.Left, 60);
      EXPECT_EQ(st.Right, 60 + w);
      EXPECT_GE(st.Top, 60 + m.InternalLeading);  // above the baseline, within the em
      EXPECT_LE(st.Bottom, 60 + m.Ascent);
    } else {
      // At 900 the bar runs upwards from the reference point for the full advance. Offsets from
      // the baseline then grow along x instead of y.
      EXPECT_EQ(ul.Top, 60 - w);
      EXPECT_EQ(ul.Bottom, 60);
      EXPECT_GE(ul.Left, 60 + m.Ascent);
      EXPECT_LE(ul.Right, 60 + m.Height);
      EXPECT_EQ(st.Top, 60 - w);
      EXPECT_GE(st.Left, 60 + m.InternalLeading);
      EXPECT_LE(st.Right, 60 + m.Ascent);
    }
    // Each bar must fill its bounding box completely, so it is a solid rectangle.
    EXPECT_EQ(u.Count(kBlack), ul.Width() * ul.Height());  // solid bars
    EXPECT_EQ(s.Count(kBlack), st.Width() * st.Height());
  }
}

TEST(FontRender, NothingIsWrittenOutsideTheClipOrTheSurface) {
  struct Case {
    int X, Y;
    int Escapement;
    uint8_t Quality;
    int Height;
    bool Opaque, Bars;
    bool Inked;  // something must land inside the clip
  };
  // Coordinates near INT_MAX and INT_MIN, and heights of -200 and -2000, check that placement
  // arithmetic never wraps into the clip. Those cases must change nothing at all.
  const Case cases[] = {
      {12, 10, 0, 0, -11, false, false, true},
      {-30, 20, 0, 0, -11, true, true, true},
      {40, 34, 0, 4, -11, true, true, true},
      {20, -5, 0, 0, -30, true, false, true},
      {30, 40, 900, 0, -13, true, true, true},
      {5, 30, 450, 4, -13, true, true, true},
      {50, 12, 1800, 0, -13, true, true, true},
      {20, 5, 2700, 4, -13, true, true, true},
      {25, 20, 0, 0, -200, true, true, true},
      {25, 20, 3300, 0, 60, true, true, true},
      {INT_MAX - 3, 20, 0, 0, -11, true, true, false},
      {INT_MIN + 3, 20, 0, 0, -11, true, true, false},
      {20, INT_MAX - 3, 900, 0, -11, true, true, false},
      {INT_MIN, INT_MIN, 450, 4, -11, true, true, false},
      {INT_MAX, INT_MAX, 1800, 4, -2000, true, true, false},
  };
  // The clip lies wholly inside the 64 by 48 surface, so any write outside it hits a sentinel
  // pixel.
  const TRect clip(10, 8, 54, 40);
  const uint32_t sentinel = 0x123456, opaque = 0x00FF00;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.X << "," << c.Y << " esc " << c.Escapement << " q "
                                      << int(c.Quality) << " h " << c.Height);
    FontRequest r = Request(c.Height, c.Quality, c.Escapement);
    r.Underline = r.StrikeOut = c.Bars;
    Pixels px(64, 48, sentinel);
    DrawText(px.View(), clip, c.X, c.Y, "Wg\xC3\x89|\xE2\x98\xA0 text", GetFont(r), kBlack,
             c.Opaque ? &opaque : nullptr);
    const TRect changed = px.Changed(sentinel);
    if (!changed.IsEmpty()) {
      // Whatever changed must lie within the clip.
      EXPECT_EQ(IntersectRect(changed, clip), changed);
    }
    // Exactly the cases marked Inked may change pixels, and each of them must change at least one.
    EXPECT_EQ(!changed.IsEmpty(), c.Inked);
    // The stride's spare columns stay untouched too.
    for (int y = 0; y < px.H; ++y)
      for (int x = px.W; x < px.W + 3; ++x) ASSERT_EQ(px.Data[y * (px.W + 3) + x], sentinel);
  }
  // A clip reaching past the surface is cut to it; one outside it and a surface without pixels are harmless.
  const Font& font = GetFont(Request(-40));
  Pixels px(30, 30, sentinel);
  const int w = TextWidth(font, "WWW");
  // The clip reaches far past the surface, and the 40-pixel opaque cell at (-10, -10) is expected
  // to cover every pixel of the 30 by 30 surface. The width is still returned.
  EXPECT_EQ(DrawText(px.View(), TRect(-1000, -1000, 1000, 1000), -10, -10, "WWW", font, kBlack, &opaque), w);
  EXPECT_EQ(px.Count(sentinel), 0);
  Pixels untouched(30, 30, sentinel);
  // One clip lies wholly right of the surface; the next has left > right and top > bottom. Neither
  // may write anything.
  DrawText(untouched.View(), TRect(30, 0, 60, 30), 0, 0, "WWW", font, kBlack, &opaque);
  DrawText(untouched.View(), TRect(20, 20, 10, 10), 0, 0, "WWW", font, kBlack, &opaque);
  EXPECT_EQ(untouched.Count(sentinel), 30 * 30);
  // A default Surface has no pixels, yet the call still reports the advance.
  EXPECT_EQ(DrawText(Surface{}, TRect(0, 0, 30, 30), 0, 0, "WWW", font, kBlack, &opaque), w);
}

TEST(FontRender, EmptyAndIllFormedTextIsHarmless) {
  const Font& font = GetFont(Request(-11));
  Pixels px(60, 20, kWhite);
  // Empty text returns 0 and paints nothing, not even the opaque background.
  EXPECT_EQ(DrawText(px.View(), px.All(), 2, 2, "", font, kBlack, &kRed), 0);
  EXPECT_EQ(px.Count(kWhite), px.W * px.H);

  const std::string bad = "\xFF\xC3(\xED\xA0\x80\xF4\x90";
  // Ill-formed UTF-8 still draws, and it advances by the width TextWidth measures for it.
  EXPECT_EQ(DrawText(px.View(), px.All(), 2, 2, bad, font, kBlack), TextWidth(font, bad));
  Pixels same(60, 20, kWhite);
  DrawText(same.View(), same.All(), 2, 2, "\uFFFD\uFFFD(\uFFFD\uFFFD\uFFFD\uFFFD", font, kBlack);
  // The ill-formed bytes must draw exactly like the comparison string of U+FFFD replacement
  // characters and '('.
  EXPECT_EQ(px.Data, same.Data);
  EXPECT_GT(px.Count(kBlack), 10);
}

TEST(FontRender, CachedDrawsMatchTheFirstDraw) {
  struct Case {
    uint8_t Quality;
    int Escapement;
  };
  const std::string text = "The quick brown fox, \xC3\x84rger \xE2\x98\xA0 \xFF 0123456789";
  for (const Case& c : {Case{0, 0}, Case{4, 0}, Case{0, 300}, Case{5, 1800}}) {
    SCOPED_TRACE(::testing::Message() << "quality " << int(c.Quality) << " escapement " << c.Escapement);
    const Font& font = GetFont(Request(-15, c.Quality, c.Escapement));
    // The cache is emptied first, so the first draw is guaranteed to miss.
    ClearGlyphCache();
    const uint64_t misses = GetGlyphCacheStats().Misses;
    Pixels first(300, 300, kWhite), second(300, 300, kWhite), starved(300, 300, kWhite);
    DrawText(first.View(), first.All(), 150, 150, text, font, kBlack);
    EXPECT_GT(GetGlyphCacheStats().Misses, misses);
    const GlyphCacheStats warm = GetGlyphCacheStats();
    DrawText(second.View(), second.All(), 150, 150, text, font, kBlack);
    // The second draw must find every glyph cached: hits grow, misses do not, and the pixels are
    // identical.
    EXPECT_EQ(GetGlyphCacheStats().Misses, warm.Misses);
    EXPECT_GT(GetGlyphCacheStats().Hits, warm.Hits);
    EXPECT_EQ(first.Data, second.Data);

    // A cache too small for one line evicts as it goes and still draws the same pixels.
    const std::size_t limit = GetGlyphCacheStats().Limit;
    SetGlyphCacheLimit(1024);
    DrawText(starved.View(), starved.All(), 150, 150, text, font, kBlack);
    const GlyphCacheStats small = GetGlyphCacheStats();
    SetGlyphCacheLimit(limit);
    EXPECT_EQ(first.Data, starved.Data);
    EXPECT_LT(small.Entries, 10u);
    EXPECT_LE(small.Bytes, 1024u + 15u * 15u * 2u + 256u);  // the limit plus the newest glyph
  }
}

TEST(FontRender, MissingCharactersDrawFromTheFallbackFace) {
  FontRequest r = Request(-20);
  Pixels tahoma(60, 40, kWhite), dejavu(60, 40, kWhite);
  DrawText(tahoma.View(), tahoma.All(), 5, 5, "\xE2\x98\xA0", GetFont(r), kBlack);  // U+2620
  r.Name = "DejaVu Sans";
  // The y is shifted by the difference in ascents so that both glyphs sit on the same baseline.
  // The first draw uses the default request's face; the second names the other face directly.
  DrawText(dejavu.View(), dejavu.All(), 5,
           5 + Metrics(GetFont(Request(-20))).Ascent - Metrics(GetFont(r)).Ascent, "\xE2\x98\xA0", GetFont(r),
           kBlack);
  EXPECT_GT(tahoma.Count(kBlack), 30);
  EXPECT_EQ(tahoma.Data, dejavu.Data);  // the same glyph on the same baseline
}
