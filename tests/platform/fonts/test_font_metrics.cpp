// Face resolution, the LOGFONT size mapping, metrics and text widths of the font engine.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "vcl/detail/fontengine.h"

using namespace vcl::detail;

namespace {

// A negative Height asks for an em size in pixels: the default -11 gives 11 pixels per em. The
// weight defaults to 400, not italic, and the other FontRequest fields keep their defaults.
FontRequest Request(std::string name, int height = -11, int weight = 400, bool italic = false) {
  FontRequest r;
  r.Name = std::move(name);
  r.Height = height;
  r.Weight = weight;
  r.Italic = italic;
  return r;
}

}  // namespace

// Names are matched without case against a fixed table of Liberation families. From the cases, 599
// stays Regular while 600 gives Bold, and an empty name gives Liberation Sans.
TEST(FontResolution, NamesMapToFixedFacesAndStyles) {
  struct Case {
    const char* Name;
    int Weight;
    bool Italic;
    const char* Family;
    const char* Style;
  };
  // Unknown names go to fontconfig and are kept only on an exact family match; otherwise they fall
  // back to DejaVu Sans.
  const Case cases[] = {
      {"Tahoma", 400, false, "Liberation Sans", "Regular"},
      {"tAHOMA", 400, false, "Liberation Sans", "Regular"},
      {"MS Sans Serif", 700, false, "Liberation Sans", "Bold"},
      {"Segoe UI", 400, true, "Liberation Sans", "Italic"},
      {"ARIAL", 800, true, "Liberation Sans", "Bold Italic"},
      {"Microsoft Sans Serif", 599, false, "Liberation Sans", "Regular"},
      {"Verdana", 600, false, "Liberation Sans", "Bold"},
      {"Courier New", 400, false, "Liberation Mono", "Regular"},
      {"Courier", 700, true, "Liberation Mono", "Bold Italic"},
      {"Consolas", 400, true, "Liberation Mono", "Italic"},
      {"Lucida Console", 700, false, "Liberation Mono", "Bold"},
      {"Times New Roman", 400, false, "Liberation Serif", "Regular"},
      {"times", 700, true, "Liberation Serif", "Bold Italic"},
      {"", 400, false, "Liberation Sans", "Regular"},
      // Not in the table: fontconfig, taken only for the exact family.
      {"DejaVu Serif", 700, false, "DejaVu Serif", "Bold"},
      {"dejavu sans mono", 400, true, "DejaVu Sans Mono", "Oblique"},
      {"Liberation Serif", 400, false, "Liberation Serif", "Regular"},
      {"No Such Face 123", 400, false, "DejaVu Sans", "Book"},
      {"No Such Face 123", 700, true, "DejaVu Sans", "Bold Oblique"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Weight) + (c.Italic ? " italic" : ""));
    FontFaceInfo info = FaceInfo(GetFont(Request(c.Name, -11, c.Weight, c.Italic)));
    EXPECT_EQ(info.Family, c.Family);
    EXPECT_EQ(info.Style, c.Style);
    // Every family here has real styled faces, so neither style is synthesized.
    EXPECT_FALSE(info.SyntheticBold);
    EXPECT_FALSE(info.SyntheticItalic);
  }
  // A face name ends at its first NUL, as in LOGFONT.
  EXPECT_EQ(FaceInfo(GetFont(Request(std::string("Courier New\0Arial", 17)))).Family, "Liberation Mono");
}

TEST(FontResolution, StylesAreSynthesizedOnlyWhenTheFamilyLacksThem) {
  // This family ships one upright regular face only.
  FontFaceInfo plain = FaceInfo(GetFont(Request("DejaVu Math TeX Gyre")));
  ASSERT_EQ(plain.Family, "DejaVu Math TeX Gyre");
  EXPECT_FALSE(plain.SyntheticBold || plain.SyntheticItalic);

  const Font& styled = GetFont(Request("DejaVu Math TeX Gyre", -11, 700, true));
  FontFaceInfo info = FaceInfo(styled);
  // The styled request reuses the same file as the plain face and sets both synthetic flags.
  EXPECT_EQ(info.File, plain.File);
  EXPECT_TRUE(info.SyntheticBold);
  EXPECT_TRUE(info.SyntheticItalic);
  // Synthetic bold widens the glyphs, so the same text measures wider.
  EXPECT_GT(TextWidth(styled, "Hello"), TextWidth(GetFont(Request("DejaVu Math TeX Gyre")), "Hello"));
}

TEST(FontMetrics, Tahoma8ptAtNinetySixDpi) {
  const Font& font = GetFont(Request("Tahoma", -11));
  const FontMetrics& m = Metrics(font);
  // A height of -11 gives an em of 11 pixels. Ascent 10 plus descent 3 gives a cell of 13, and 13
  // - 11 leaves an internal leading of 2.
  EXPECT_EQ(FaceInfo(font).PixelsPerEm, 11);
  EXPECT_EQ(m.Ascent, 10);
  EXPECT_EQ(m.Descent, 3);
  EXPECT_EQ(m.Height, 13);  // Windows gives 13 for Tahoma 8 pt
  EXPECT_EQ(m.InternalLeading, 2);
  EXPECT_EQ(m.ExternalLeading, 0);
  // The average character width equals the width of "x".
  EXPECT_EQ(m.AveCharWidth, TextWidth(font, "x"));
  EXPECT_GE(m.MaxCharWidth, TextWidth(font, "W"));
  EXPECT_EQ(TextWidth(font, "Hello World"), 55);
  // The default height is this one.
  const FontMetrics& byDefault = Metrics(GetFont(Request("Tahoma", 0)));
  EXPECT_EQ(byDefault.Height, 13);
  EXPECT_EQ(byDefault.InternalLeading, 2);
}

// Each case uses a different weight or Quality value, and in every case no pair of characters is
// tightened or widened.
TEST(FontMetrics, TextWidthIsTheSumOfCharacterWidths) {
  struct Case {
    const char* Name;
    int Weight;
    uint8_t Quality;
  };
  const Case cases[] = {{"Tahoma", 400, 0},
                        {"Tahoma", 700, 0},
                        {"Courier New", 400, 4},
                        {"Times New Roman", 400, 5},
                        {"DejaVu Math TeX Gyre", 700, 0}};
  // Pairs that a kerning engine would tighten, non-ASCII, a fallback character and a bad byte.
  const std::string sample = "AVAToWaYo Grüße, ÄÖÜ \u2620 0123 \xFF!";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FontRequest r = Request(c.Name, -11, c.Weight);
    r.Quality = c.Quality;
    const Font& font = GetFont(r);
    int sum = 0;
    // The sample is split by UTF-8 lead byte: F0 to F7 starts four bytes, E0 to EF three, and C2
    // to DF two. Any other byte, such as the stray \xFF, is measured alone. For example, ü (lead
    // byte C3) takes two bytes.
    for (std::size_t i = 0; i < sample.size();) {
      std::size_t n = 1;
      auto b = static_cast<uint8_t>(sample[i]);
      if (b >= 0xF0 && b < 0xF8)
        n = 4;
      else if (b >= 0xE0 && b < 0xF0)
        n = 3;
      else if (b >= 0xC2 && b < 0xE0)
        n = 2;
      sum += TextWidth(font, sample.substr(i, n));
      i += n;
    }
    // The whole string measures exactly the sum of its pieces, and empty text measures 0.
    EXPECT_EQ(TextWidth(font, sample), sum);
    EXPECT_EQ(TextWidth(font, ""), 0);
  }
}

// A positive Height sets the whole cell: Height and Ascent + Descent both equal h, and the
// internal leading is h minus the em.
TEST(FontMetrics, PositiveHeightIsTheCellNegativeHeightTheEm) {
  for (int h : {2, 6, 9, 13, 14, 20, 33, 72, 200}) {
    SCOPED_TRACE(h);
    const Font& cell = GetFont(Request("Arial", h));
    const FontMetrics& m = Metrics(cell);
    const int ppem = FaceInfo(cell).PixelsPerEm;
    EXPECT_EQ(m.Height, h);
    EXPECT_EQ(m.Ascent + m.Descent, h);
    EXPECT_EQ(m.InternalLeading, h - ppem);
    // The largest em whose own cell still fits.
    EXPECT_LE(Metrics(GetFont(Request("Arial", -ppem))).Height, h);
    EXPECT_GT(Metrics(GetFont(Request("Arial", -(ppem + 1)))).Height, h);
  }
  // A negative Height sets the em exactly, and the cell above it is the em plus a non-negative
  // internal leading.
  for (int em : {1, 8, 11, 16, 24, 50, 300}) {
    SCOPED_TRACE(em);
    const Font& font = GetFont(Request("Times New Roman", -em));
    const FontMetrics& m = Metrics(font);
    EXPECT_EQ(FaceInfo(font).PixelsPerEm, em);
    EXPECT_EQ(m.Height - m.InternalLeading, em);
    EXPECT_GE(m.InternalLeading, 0);
    EXPECT_EQ(m.Height, m.Ascent + m.Descent);
  }
  // The same em height asked both ways gives the same face size.
  EXPECT_EQ(FaceInfo(GetFont(Request("Tahoma", 13))).PixelsPerEm, 11);
}

// The em is capped at 2000 pixels.
TEST(FontMetrics, ExtremeSizesAreClamped) {
  const FontMetrics& big = Metrics(GetFont(Request("Tahoma", -2000)));
  // -100000 and INT_MIN land on the same 2000-pixel em as -2000.
  for (int h : {-100000, INT_MIN}) {
    const Font& font = GetFont(Request("Tahoma", h));
    EXPECT_EQ(FaceInfo(font).PixelsPerEm, 2000);
    EXPECT_EQ(Metrics(font).Height, big.Height);
  }
  // A positive height of INT_MAX is capped to a 2000-pixel cell.
  EXPECT_EQ(Metrics(GetFont(Request("Tahoma", INT_MAX))).Height, 2000);
  FontRequest wide = Request("Tahoma");
  // INT_MIN, whose negation does not fit in an int, still yields an average width of no more than
  // 2001.
  wide.Width = INT_MIN;
  EXPECT_LE(Metrics(GetFont(wide)).AveCharWidth, 2001);
}

// Bold widens proportional faces, while Courier New keeps the same width for bold and regular.
TEST(FontMetrics, BoldIsWiderThanRegular) {
  for (const char* name : {"Tahoma", "Courier New", "Times New Roman"}) {
    SCOPED_TRACE(name);
    const Font& regular = GetFont(Request(name, -11, 400));
    const Font& bold = GetFont(Request(name, -11, 700));
    if (std::string(name) == "Courier New") {  // a fixed pitch stays fixed
      EXPECT_EQ(TextWidth(bold, "Hello World"), TextWidth(regular, "Hello World"));
      continue;
    }
    EXPECT_GT(TextWidth(bold, "Hello World"), TextWidth(regular, "Hello World"));
    EXPECT_GE(Metrics(bold).AveCharWidth, Metrics(regular).AveCharWidth);
  }
}

// Width sets the average character width to within 1 pixel while the cell height stays as it is.
// Text widths grow strictly as w grows.
TEST(FontMetrics, WidthScalesCharactersHorizontallyOnly) {
  const FontMetrics& natural = Metrics(GetFont(Request("Tahoma", -16)));
  int previous = 0;
  for (int w : {3, 5, 8, 12, 20}) {
    SCOPED_TRACE(w);
    FontRequest r = Request("Tahoma", -16);
    r.Width = w;
    const Font& font = GetFont(r);
    EXPECT_NEAR(Metrics(font).AveCharWidth, w, 1);
    EXPECT_EQ(Metrics(font).Height, natural.Height);
    int width = TextWidth(font, "Hello World");
    EXPECT_GT(width, previous);
    previous = width;
  }
  FontRequest negative = Request("Tahoma", -16);
  negative.Width = -8;
  FontRequest positive = negative;
  positive.Width = 8;
  // A negative Width acts as its magnitude, so -8 and 8 measure the same.
  EXPECT_EQ(TextWidth(GetFont(negative), "Hello"), TextWidth(GetFont(positive), "Hello"));
}

// Each maximal ill-formed subpart measures as one U+FFFD. For example, E2 82 followed by x is a
// truncated prefix, so it counts as one replacement and then x, while an embedded NUL is measured
// as a character.
TEST(FontText, IllFormedUtf8CountsOneReplacementPerMaximalSubpart) {
  struct Case {
    std::string Bytes;
    std::string Same;  // well-formed text of the same width
  };
  const std::string r = "\uFFFD";
  const Case cases[] = {
      {"\x80", r},
      {"a\xC3", "a" + r},
      {"\xC0\xAF", r + r},                  // overlong lead, then a lone continuation
      {"\xE2\x82x", r + "x"},               // truncated three-byte sequence
      {"\xED\xA0\x80", r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\xF0\x9F\x98", r},                  // truncated at the end of the text
      {"\xFF\xFEok", r + r + "ok"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  const Font& font = GetFont(Request("Tahoma"));
  // The replacement character has a nonzero width, so the equalities below cannot pass as 0 = 0.
  EXPECT_GT(TextWidth(font, r), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Bytes));
    EXPECT_EQ(TextWidth(font, c.Bytes), TextWidth(font, c.Same));
  }
}

// Both fonts use the same -20 em, so a character borrowed from the fallback face measures the same
// as in DejaVu Sans itself.
TEST(FontText, MissingCharactersComeFromTheFallbackFace) {
  const Font& tahoma = GetFont(Request("Tahoma", -20));
  const Font& dejavu = GetFont(Request("DejaVu Sans", -20));
  // U+2620 is in DejaVu Sans only; U+E000 and U+E001 are in neither, so both show the missing box.
  EXPECT_EQ(TextWidth(tahoma, "\u2620"), TextWidth(dejavu, "\u2620"));
  EXPECT_NE(TextWidth(tahoma, "\u2620"), TextWidth(tahoma, "\uE000"));
  EXPECT_GT(TextWidth(tahoma, "\uE000"), 0);
  EXPECT_EQ(TextWidth(tahoma, "\uE000"), TextWidth(tahoma, "\uE001"));
}
