// The base package's string helpers, name tables and colour table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/orv_core.h"
#include "vcl/sysutils_paths.h"
#include "vcl/graphics.h"

using namespace orv;

// Shorter input is padded with spaces on the right up to n, and longer input is cut to its first n
// characters. A width of zero or below gives an empty string rather than an error.
TEST(StringHelpers, LeftStringPadsOrCuts) {
  struct Case {
    const char* s;
    int n;
    const char* expected;
  } cases[] = {{"ab", 4, "ab  "}, {"abcdef", 3, "abc"}, {"abc", 3, "abc"},
               {"", 2, "  "},     {"abc", 0, ""},       {"abc", -2, ""}};
  // The input and width are streamed so a failing row can be told apart, since every case shares
  // one EXPECT.
  for (const Case& c : cases) EXPECT_EQ(LeftString(c.s, c.n), c.expected) << c.s << ", " << c.n;
}

// EnsureTrailingChar and EnsureTrailingBkSlash append the character only when it is not already
// last, so a second call changes nothing; an empty input becomes just the character.
TEST(StringHelpers, TrailingAndLeadingCharacters) {
  EXPECT_EQ(EnsureTrailingChar('|', "a"), "a|");
  EXPECT_EQ(EnsureTrailingChar('|', "a|"), "a|");
  EXPECT_EQ(EnsureTrailingChar('|', ""), "|");
  EXPECT_EQ(EnsureTrailingBkSlash("C:\\Temp"), "C:\\Temp\\");
  EXPECT_EQ(EnsureTrailingBkSlash("C:\\"), "C:\\");
  // Stripping removes only the run at one end: "0012030" keeps its inner zeros and the zeros at
  // the other end, and a string made only of the character strips to empty.
  EXPECT_EQ(StripLeadingChars('0', "0012030"), "12030");
  EXPECT_EQ(StripTrailingChars('0', "0012030"), "001203");
  EXPECT_EQ(StripLeadingChars('x', "xxx"), "");
  EXPECT_EQ(StripTrailingChars('x', ""), "");
  // Tab, CR, LF, the octal 177 byte and the octal 001 byte are dropped, while the byte above 0x7F
  // stays, so high bytes are not treated as control characters.
  EXPECT_EQ(RemoveControlChars("a\tb\r\nc\177d\001\xe4"), "abcd\xe4");
  // Every comma is replaced, not just the first.
  EXPECT_EQ(ReplaceCharInString("1,5;2,5", ',', '.'), "1.5;2.5");
}

// Positions are 1-based and 0 means not found. In the 30-character tag the quotes stand at 20 and
// 29, so the second quote counted from 1 and the first counted from 21 both give 29, and a third
// does not exist.
TEST(StringHelpers, NumberedPosFindsTheNthOccurrence) {
  struct Case {
    const char* sub;
    const char* s;
    int start, n;
    bool ignoreCase;
    int expected;
  } cases[] = {
      {"\"", "<replist orvkit id=\" Orders \">", 1, 1, false, 20},
      {"\"", "<replist orvkit id=\" Orders \">", 1, 2, false, 29},
      {"\"", "<replist orvkit id=\" Orders \">", 21, 1, false, 29},  // counted from start
      {"\"", "<replist orvkit id=\" Orders \">", 1, 3, false, 0},
      {"ab", "abABab", 1, 2, false, 5},
      {"ab", "abABab", 1, 2, true, 3},
      {"aa", "aaaa", 1, 2, false, 3},  // occurrences do not overlap
      {"aa", "aaaa", 1, 3, false, 0},
      {"a", "abc", 0, 1, false, 1},  // a start below 1 counts as 1
      {"a", "abc", 9, 1, false, 0},  // beyond the end
      {"", "abc", 1, 1, false, 0},
      {"a", "abc", 1, 0, false, 0},
      {"\xe4", "X\xc4", 1, 1, true, 2},  // ANSI letters fold too
  };
  // The substring, string, start and count are streamed so the failing row can be found in the
  // table.
  for (const Case& c : cases)
    EXPECT_EQ(NumberedPos(c.sub, c.s, c.start, c.n, c.ignoreCase), c.expected)
        << "'" << c.sub << "' in '" << c.s << "' from " << c.start << " #" << c.n;
}

// Each single delimiter character splits, so adjacent or edge delimiters give empty items, and an
// empty string gives no items at all rather than one empty item.
TEST(StringHelpers, TokenizeSplitsAtEveryDelimiter) {
  struct Case {
    const char* s;
    const char* delimiters;
    std::vector<std::string> expected;
  } cases[] = {
      {"red|green|blue", "|", {"red", "green", "blue"}},
      {"one", "|", {"one"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,b;c", ",;", {"a", "b", "c"}},
      {"|x|", "|", {"", "x", ""}},
      {"", "|", {}},
  };
  for (const Case& c : cases) {
    // The array starts with a leftover entry, so the equality below fails unless Tokenize clears
    // the array before it fills it.
    TOpenStringArray items{"left over"};
    // The return value must equal the number of items produced.
    EXPECT_EQ(Tokenize(c.s, c.delimiters, items), static_cast<int>(c.expected.size())) << c.s;
    EXPECT_EQ(items, c.expected) << c.s;
  }
}

// The width pads on the left and is never a limit (1234.5 at width 3 stays whole), and the
// separator is always a point. Halves round to even: 2.5 and -2.5 give 2 and -2, 3.5 gives 4, and
// 0.125 at two places gives 0.12. -0.001 loses its minus sign, negative decimals act as zero, and
// NaN and infinity print as NAN and INF, padded like numbers.
TEST(StringHelpers, StrffWritesFixedPointWithAPoint) {
  struct Case {
    double v;
    int width, decimals;
    const char* expected;
  } cases[] = {
      {7, 1, 3, "7.000"},
      {3.14159, 8, 2, "    3.14"},
      {-2.5, 1, 0, "-2"},
      {2.5, 1, 0, "2"},
      {3.5, 1, 0, "4"},
      {0.125, 1, 2, "0.12"},
      {-0.001, 1, 2, "0.00"},
      {1234.5, 3, 1, "1234.5"},
      {1e20, 1, 0, "100000000000000000000"},
      {1.5, 1, -3, "2"},
      {NAN, 5, 2, "  NAN"},
      {-INFINITY, 1, 2, "-INF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(strff(c.v, c.width, c.decimals), c.expected)
        << c.v << " " << c.width << " " << c.decimals;
}

namespace {

// A stream that hands out at most three bytes per read, so that line ends fall across reads.
class TDripStream : public vcl::TStream {
 public:
  // The stream keeps its own string and starts at position 0.
  explicit TDripStream(std::string data) : FData(std::move(data)) {}
  // n is the smallest of the request, three and the bytes left, so a read at the end returns 0 and
  // a CR LF pair can be split between two reads.
  int64_t Read(void* Buffer, int64_t Count) override {
    int64_t n = std::min<int64_t>({Count, 3, static_cast<int64_t>(FData.size()) - FPos});
    std::memcpy(Buffer, FData.data() + FPos, static_cast<size_t>(n));
    FPos += n;
    return n;
  }
  // Writes are refused by reporting zero bytes written.
  int64_t Write(const void*, int64_t) override { return 0; }
  // SeekTarget works out the new position from offset, origin, current position and size; the
  // result is stored and returned in one step.
  int64_t Seek(int64_t Offset, vcl::TSeekOrigin Origin) override {
    return FPos = SeekTarget(Offset, Origin, FPos, static_cast<int64_t>(FData.size()));
  }

 private:
  std::string FData;
  // The index of the next byte Read hands out.
  int64_t FPos = 0;
};

// Reads lines until the end flag comes; each line is followed by "|" when the flag was still off.
std::string ReadAll(vcl::TStream& s, int maxLength = 0) {
  // Collects the lines, with "|" after each line that did not set the end flag.
  std::string r;
  // The guard caps the loop at 2000 lines, so a reader that never sets the end flag ends with "(no
  // end)" instead of hanging.
  for (int guard = 0; guard < 2000; ++guard) {
    // end starts false on every round, so only the call itself can turn it true.
    bool end = false;
    r += ReadLnStream(&s, end, maxLength);
    if (end) return r;
    r += "|";
  }
  return r + "(no end)";
}

}  // namespace

// Each input is read from a string stream and then through TDripStream, and both must give the
// same text, so line splitting cannot depend on how many bytes a read returns. CR, LF and CR LF
// each end a line, LF followed by CR is two line ends, and a final line end adds no empty line.
TEST(StringHelpers, ReadLnStreamSplitsAtCrLfAndCrLf) {
  // 600 characters is more than one 512-byte block, so a line longer than a block has to be joined
  // across blocks.
  const std::string longLine(600, 'w');
  struct Case {
    std::string data;
    std::string expected;
  } cases[] = {
      {"a\nb\rc\r\nd", "a|b|c|d"},
      {"a\n", "a"},        // nothing after the last line end
      {"a\n\n", "a|"},     // one empty line follows
      {"a\n\rb", "a||b"},  // LF CR is two line ends
      {"", ""},
      {"\r\n", ""},
      {"last line without end", "last line without end"},
      // Line ends across the reader's 512-byte blocks: CR as the last byte of a block.
      {std::string(511, 'x') + "\r\ny", std::string(511, 'x') + "|y"},
      {std::string(511, 'x') + "\rz", std::string(511, 'x') + "|z"},
      {longLine + "\n" + longLine, longLine + "|" + longLine},
  };
  for (const Case& c : cases) {
    vcl::TStringStream s(c.data);
    EXPECT_EQ(ReadAll(s), c.expected) << c.data.substr(0, 20);
    // After the last line the string stream stands at its end, so a trailing line end is consumed
    // rather than left behind.
    EXPECT_EQ(s.Position(), static_cast<int64_t>(c.data.size()));
    TDripStream d(c.data);
    EXPECT_EQ(ReadAll(d), c.expected) << "drip: " << c.data.substr(0, 20);
  }
}

TEST(StringHelpers, ReadLnStreamLeavesTheStreamAfterTheLineAndCutsLongLines) {
  // "skip\r\n" is 6 bytes, so position 6 is the first letter of "abcdefgh".
  vcl::TStringStream s("skip\r\nabcdefgh\r\nnext");
  s.SetPosition(6);  // starts where the stream stands
  // end starts true to show that the call itself sets it back to false when a line end follows.
  bool end = true;
  EXPECT_EQ(ReadLnStream(&s, end, 3), "abc");  // the rest of the long line is skipped
  EXPECT_FALSE(end);
  // 16 = 6 for the skipped line + 8 letters + 2 for CR LF: the stream stands at the start of
  // "next" even though only three letters came back.
  EXPECT_EQ(s.Position(), 16);
  // "next" has no line end, so the end flag turns true together with the text.
  EXPECT_EQ(ReadLnStream(&s, end, 0), "next");
  EXPECT_TRUE(end);
  EXPECT_EQ(ReadLnStream(&s, end, 0), "");  // already used up
  EXPECT_TRUE(end);
  // A null stream raises EORVError instead of returning.
  EXPECT_THROW(ReadLnStream(nullptr, end, 0), EORVError);
}

// A fresh temporary folder plays the drive, and the drive mapping is pointed at base/c, so "C:\"
// paths resolve below it.
TEST(StringHelpers, DirExistsLooksAtTheMappedDrive) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "orv-foundation-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and returns null on failure; on success pattern names the
  // folder it created.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  fs::path base = pattern;
  fs::create_directories(base / "c" / "Data" / "Sub");
  std::ofstream(base / "c" / "file.txt") << "x";
  // The previous root is saved and put back at the end, so later tests see the mapping as it was.
  fs::path previous = vcl::detail::DriveRoot();
  vcl::detail::SetDriveRoot(base / "c");
  // A directory is found with or without a trailing backslash, and a file of the same kind of path
  // does not count as one.
  EXPECT_TRUE(DirExists("C:\\"));
  EXPECT_TRUE(DirExists("C:\\Data"));
  EXPECT_TRUE(DirExists("C:\\Data\\Sub\\"));
  EXPECT_FALSE(DirExists("C:\\Nope"));
  EXPECT_FALSE(DirExists("C:\\file.txt"));
  EXPECT_FALSE(DirExists("C:\\..\\.."));  // never above the drive's folder
  vcl::detail::SetDriveRoot(previous);
  fs::remove_all(base);
}

// Twenty passwords of length 12 must be all letters and digits and all different; a repeat would
// leave fewer than 20 in the set.
TEST(StringHelpers, InventPasswordGivesLettersAndDigitsOfTheLength) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    std::string p = InventPassword(12);
    ASSERT_EQ(p.size(), 12u);
    for (char c : p) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << p;
    seen.insert(p);
  }
  EXPECT_EQ(seen.size(), 20u);
  // A length of zero or below gives an empty string, and a huge length is limited to 255
  // characters.
  EXPECT_EQ(InventPassword(0), "");
  EXPECT_EQ(InventPassword(-4), "");
  EXPECT_EQ(InventPassword(99999999).size(), 255u);
}

// The last element is removed whether or not the path ends in a backslash, and the parent comes
// back with a trailing backslash. A drive root, a bare drive, a bare name or a lone backslash has
// no parent and gives empty; forward slashes count as separators, but the one appended is a
// backslash, as "C:/Data\\" shows.
TEST(StringHelpers, ParentDirWalksUpToNothing) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\Windows\\System\\", "C:\\Windows\\"},
      {"C:\\Windows\\System", "C:\\Windows\\"},
      {"C:\\Windows\\", "C:\\"},
      {"C:/Data/x/", "C:/Data\\"},
      {"C:\\", ""},
      {"C:", ""},
      {"", ""},
      {"name", ""},
      {"\\Temp", "\\"},
      {"\\", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ParentDir(c.path), c.expected) << c.path;
  // Walking up gives "C:\a\b\", "C:\a\", "C:\", then empty: four steps. The cap of 10 stops the
  // loop if empty never comes.
  std::string p = "C:\\a\\b\\c\\";
  int steps = 0;
  while (!p.empty() && steps < 10) p = ParentDir(p), ++steps;
  EXPECT_EQ(steps, 4);
}

TEST(StringHelpers, CompareShortStringsFoldsAnsiLetters) {
  // With folding on, ASCII letters match whatever their case; with it off "Abc" sorts first, since
  // an upper-case letter has the lower code.
  EXPECT_EQ(CompareShortStrings("Abc", "aBC", true), 0);
  EXPECT_LT(CompareShortStrings("Abc", "abc", false), 0);
  // Under folding these high-byte pairs compare equal while the 0xD7 and 0xF7 pair stays apart, so
  // folding goes letter by letter and is not a blanket rule on those bytes.
  EXPECT_EQ(CompareShortStrings("\xC4\x8A\xDE", "\xE4\x9A\xFE", true), 0);
  EXPECT_NE(CompareShortStrings("\xD7", "\xF7", true), 0);  // multiplication and division signs
  // A prefix sorts before the longer string.
  EXPECT_LT(CompareShortStrings("ab", "abc", true), 0);
}

// Weekdays count from 0 for Monday to 6 for Sunday, and months from 1 to 12. An index out of range
// gives an empty string, and a language value outside the known ones, here 0, falls back to the
// English names.
TEST(NameTables, FourLanguagesWithEnglishForOthers) {
  EXPECT_EQ(WeekDayShort(lgEnglish, 0), "Mo");
  EXPECT_EQ(WeekDayShort(lgGerman, 6), "So");
  EXPECT_EQ(WeekDayShort(lgFrench, 2), "Me");
  EXPECT_EQ(WeekDayShort(lgSpanish, 5), "Sá");
  EXPECT_EQ(MonthLong(lgGerman, 3), "März");
  EXPECT_EQ(MonthLong(lgFrench, 8), "Août");
  EXPECT_EQ(MonthLong(lgSpanish, 12), "Diciembre");
  EXPECT_EQ(MonthShort(lgEnglish, 5), "May");
  EXPECT_EQ(MonthShort(lgGerman, 10), "Okt");
  EXPECT_EQ(MonthLong(static_cast<TLanguage>(0), 1), "January");
  EXPECT_EQ(MonthLong(lgEnglish, 13), "");
  EXPECT_EQ(WeekDayShort(lgEnglish, 7), "");
}

// Index 0 and index 48, both outside the table, give clBlack.
TEST(PredefinedColors, HoldsVgaExtraAndSystemColours) {
  EXPECT_EQ(PredefinedColors(1), 0x000000u);   // black
  EXPECT_EQ(PredefinedColors(5), 0x800000u);   // navy
  EXPECT_EQ(PredefinedColors(16), 0xFFFFFFu);  // white
  EXPECT_EQ(PredefinedColors(17), 0xC0DCC0u);  // money green
  EXPECT_EQ(PredefinedColors(20), 0xA4A0A0u);  // medium gray
  // The 25 entries 21..45 are consecutive values from 0xFF000000, so index 36 is 0xFF000000 + 15,
  // which the next line expects to equal clBtnFace.
  for (int i = 21; i <= 45; ++i)
    EXPECT_EQ(PredefinedColors(i), 0xFF000000u + (i - 21)) << i;  // 0..24
  EXPECT_EQ(PredefinedColors(36), vcl::clBtnFace);
  EXPECT_EQ(PredefinedColors(46), vcl::clGradientActiveCaption);
  EXPECT_EQ(PredefinedColors(47), vcl::clGradientInactiveCaption);
  EXPECT_EQ(PredefinedColors(0), vcl::clBlack);
  EXPECT_EQ(PredefinedColors(48), vcl::clBlack);
}

// Each of the three channels is averaged on its own with integer division, so 0x00 and 0xFF give
// 0x7F, and 0xFF with 0x01 gives 0x80 in the low byte with no carry into the next one.
TEST(PredefinedColors, MeanColorAveragesChannelsOfResolvedColours) {
  struct Case {
    uint32_t a, b, expected;
  } cases[] = {
      {0x000000, 0xFFFFFF, 0x7F7F7F},
      {0x102030, 0x302010, 0x202020},
      {0x0000FF, 0x000001, 0x000080},  // channels do not carry into each other
      {0x00FF00, 0x00FF00, 0x00FF00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MeanColor(c.a, c.b), c.expected) << std::hex << c.a << " " << c.b;
    // Swapping the arguments must give the same colour.
    EXPECT_EQ(MeanColor(c.b, c.a), c.expected);
  }
  // System colours count with their current value, and the result is a plain colour.
  const uint32_t face = vcl::ColorToRGB(vcl::clBtnFace);
  const uint32_t expected = (((face & 0xFF) + 0xFF) / 2) |
                            ((((face >> 8) & 0xFF) + 0xFF) / 2) << 8 |
                            ((((face >> 16) & 0xFF) + 0xFF) / 2) << 16;
  EXPECT_EQ(MeanColor(vcl::clBtnFace, vcl::clWhite), expected);
  // The top byte is zero, so the result is a plain RGB value and not a reference to a system
  // colour.
  EXPECT_EQ(MeanColor(vcl::clBtnFace, vcl::clWhite) >> 24, 0u);
}

// The enumeration ordinals are pinned to fixed numbers, and CSVDelimiterChar maps each delimiter
// choice to its character.
TEST(Enumerations, OrdinalsAndHelpers) {
  EXPECT_EQ(growUpward, 0);
  EXPECT_EQ(growRightward, 3);
  EXPECT_EQ(frmGroove, 5);
  EXPECT_EQ(sepEither, 3);
  EXPECT_EQ(lgSpanish, 4);
  EXPECT_EQ(CSVDelimiterChar(csvdSemicolon), ';');
  EXPECT_EQ(CSVDelimiterChar(csvdTab), '\t');
  struct Case {
    TLogicOp op;
    // loNone keeps a, loReplace takes b, and loAndNot gives a and not b.
    bool results[4];  // for (a, b) = (F,F), (F,T), (T,F), (T,T)
  } cases[] = {{loNone, {false, false, true, true}},    {loAnd, {false, false, false, true}},
               {loOr, {false, true, true, true}},       {loXor, {false, true, true, false}},
               {loAndNot, {false, false, true, false}}, {loReplace, {false, true, false, true}}};
  // k runs over the four input pairs: k & 2 gives a and k & 1 gives b, a nonzero value counting as
  // true, so k = 2 is (T, F) and checks results[2].
  for (const Case& c : cases)
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(ApplyLogicOp(c.op, k & 2, k & 1), c.results[k]) << c.op << " " << k;
}
