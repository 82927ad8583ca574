// Strings: the ANSI code page, short strings, case, comparison, editing helpers and file names.
#include <gtest/gtest.h>

#include "vcl/sysutils.h"

using namespace vcl;

// All 256 bytes return unchanged after AnsiToUtf8 and Utf8ToAnsi, so the mapping is one-to-one.
// 0x80 maps to the euro sign.
TEST(AnsiCodePage, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = AnsiToUtf8(all);
  EXPECT_EQ(Utf8ToAnsi(utf8), all);
  EXPECT_EQ(AnsiToUtf8("\x80"), "€");
  EXPECT_EQ(AnsiToUtf8("\x9F\xFF\xE9"), "Ÿÿé");
  EXPECT_EQ(AnsiToUtf8("\x81"), "\xC2\x81");  // an undefined byte becomes the control of its number
}

// A character with no byte in the code page becomes one '?' per code point, so the emoji's four
// bytes give a single '?'. In malformed UTF-8, each byte of a cut, overlong, surrogate or
// out-of-range sequence becomes its own '?'.
TEST(AnsiCodePage, Utf8ToAnsiReplacesWhatTheCodePageLacks) {
  struct Case { const char* utf8; const char* ansi; };
  const Case cases[] = {
      {"€ 5", "\x80 5"},
      {"Straße – “x”", "Stra\xDF\x65 \x96 \x93x\x94"},
      {"Łódź", "?\xF3" "d?"},    // Ł and ź are missing, ó is there
      {"日本", "??"},
      {"😀", "?"},                 // one character, one '?'
      {"a\xC3", "a?"},            // a sequence cut short
      {"\xC0\xAF", "??"},         // an overlong form
      {"\xED\xA0\x80", "???"},    // a surrogate
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
      {"\xFF" "b", "?b"},
      {"\xC2\x80", "?"},          // U+0080 is not one of the five undefined bytes
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
}

// The 255-byte limit counts ANSI bytes after conversion, so 200 euro signs fit whole and
// FromShortString restores their UTF-8; FromShortString also cuts its own input to 255 bytes.
TEST(AnsiCodePage, ShortStringsKeepAtMost255Bytes) {
  const std::string euros(300, 'x');
  EXPECT_EQ(ToShortString(euros).size(), 255u);
  std::string text;
  for (int i = 0; i < 200; ++i) text += "€";  // 600 bytes of UTF-8, 200 ANSI bytes
  EXPECT_EQ(ToShortString(text), std::string(200, '\x80'));
  EXPECT_EQ(FromShortString(ToShortString(text)), text);
  EXPECT_EQ(FromShortString(std::string(300, 'a')).size(), 255u);
}

// UpperCase and LowerCase change only ASCII letters. The Ansi forms also map accented letters that
// have both cases in the code page, while ß, µ, ÷, ×, ł and Ł stay unchanged; bytes that are not
// valid UTF-8 pass through.
TEST(StringCase, AsciiAndAnsiForms) {
  EXPECT_EQ(UpperCase("abc é xyz"), "ABC é XYZ");
  EXPECT_EQ(LowerCase("ABC É XYZ"), "abc É xyz");
  EXPECT_EQ(AnsiUpperCase("àéîõüÿšœž ß µ ÷ ł"), "ÀÉÎÕÜŸŠŒŽ ß µ ÷ ł");
  EXPECT_EQ(AnsiLowerCase("ÀÉÎÕÜŸŠŒŽ × Ł"), "àéîõüÿšœž × Ł");
  EXPECT_EQ(AnsiUpperCase("a\xFF" "b"), "A\xFF" "B");  // malformed bytes pass through
}

// CompareStr orders by byte value, so "Zebra" (0x5A) precedes "apple" (0x61), and CompareText
// folds only ASCII case. é (C3 A9) ranks above both É (C3 89) and f in every form except that
// AnsiCompareText treats é and É as equal.
TEST(StringCompare, SignsAndCaseRules) {
  struct Case { const char* a; const char* b; int str, text, ansiStr, ansiText; };
  const Case cases[] = {
      {"abc", "abc", 0, 0, 0, 0},
      {"abc", "ABC", 1, 0, 1, 0},
      {"abc", "abd", -1, -1, -1, -1},
      {"ab", "abc", -1, -1, -1, -1},
      {"Zebra", "apple", -1, 1, -1, 1},
      {"é", "É", 1, 1, 1, 0},
      {"é", "f", 1, 1, 1, 1},
      {"", "", 0, 0, 0, 0},
  };
  // Only the sign of a comparison is checked, so sign maps any result to -1, 0 or 1.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(sign(CompareStr(c.a, c.b)), c.str);
    EXPECT_EQ(sign(CompareText(c.a, c.b)), c.text);
    EXPECT_EQ(sign(AnsiCompareStr(c.a, c.b)), c.ansiStr);
    EXPECT_EQ(sign(AnsiCompareText(c.a, c.b)), c.ansiText);
  }
  // SameText ignores case but not a trailing space; AnsiSameText also folds Ä and ä.
  EXPECT_TRUE(SameText("Hello", "hELLO"));
  EXPECT_FALSE(SameText("Hello", "Hello "));
  EXPECT_TRUE(AnsiSameText("Ärger", "äRGER"));
}

// Trim removes leading and trailing bytes up to space, control bytes like 0x01 included. Pos and
// PosEx count from 1 and return 0 for no match, an empty pattern or a start outside 1..length.
TEST(StringEdit, TrimPosCopyDeleteInsert) {
  EXPECT_EQ(Trim(" \t\r\n a b \x01"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a \n"), "  a");
  EXPECT_EQ(Trim("   "), "");

  EXPECT_EQ(Pos("lo", "hello"), 4);
  EXPECT_EQ(Pos("x", "hello"), 0);
  EXPECT_EQ(Pos("", "hello"), 0);
  EXPECT_EQ(PosEx("l", "hello", 4), 4);
  EXPECT_EQ(PosEx("l", "hello", 5), 0);
  EXPECT_EQ(PosEx("h", "hello", 0), 0);
  EXPECT_EQ(PosEx("h", "hello", 6), 0);

  // Copy treats an index below 1 as 1, clips count at the end, and returns empty for a count of 0
  // or less or an index past the end.
  struct CopyCase { int index, count; const char* expected; };
  for (CopyCase c : {CopyCase{1, 3, "hel"}, {2, 100, "ello"}, {0, 2, "he"}, {-5, 2, "he"},
                     {5, 1, "o"}, {6, 1, ""}, {2, 0, ""}, {2, -1, ""}})
    EXPECT_EQ(Copy("hello", c.index, c.count), c.expected) << c.index << "," << c.count;
  EXPECT_EQ(Copy("hello", 3), "llo");

  // Delete leaves the string alone for an index outside it or a zero count. Insert clamps its
  // index into 1..length+1, so 99 appends and -3 prepends.
  struct DeleteCase { int index, count; const char* expected; };
  for (DeleteCase c : {DeleteCase{2, 2, "hlo"}, {4, 100, "hel"}, {0, 2, "hello"}, {6, 1, "hello"},
                       {1, 0, "hello"}}) {
    std::string s = "hello";
    Delete(s, c.index, c.count);
    EXPECT_EQ(s, c.expected) << c.index << "," << c.count;
  }
  struct InsertCase { int index; const char* expected; };
  for (InsertCase c : {InsertCase{1, "XYhello"}, {3, "heXYllo"}, {6, "helloXY"}, {99, "helloXY"}, {-3, "XYhello"}}) {
    std::string s = "hello";
    Insert("XY", s, c.index);
    EXPECT_EQ(s, c.expected) << c.index;
  }
  EXPECT_EQ(StringOfChar('*', 9), "*********");
  EXPECT_EQ(StringOfChar('*', -1), "");
}

// Without rfReplaceAll only the first match changes. Matches are taken left to right without
// overlap, so "aaa" gives "ba", and an empty pattern changes nothing.
TEST(StringEdit, ReplaceQuoteAndDelimiters) {
  struct Case { const char* s; const char* from; const char* to; TReplaceFlags flags; const char* expected; };
  const Case cases[] = {
      {"a-b-c", "-", "+", {}, "a+b-c"},
      {"a-b-c", "-", "+", {rfReplaceAll}, "a+b+c"},
      {"Foo foo FOO", "foo", "x", {rfReplaceAll}, "Foo x FOO"},
      {"Foo foo FOO", "foo", "x", {rfReplaceAll, rfIgnoreCase}, "x x x"},
      {"Foo foo", "foo", "x", {rfIgnoreCase}, "x foo"},
      {"aaa", "aa", "b", {rfReplaceAll}, "ba"},
      {"abc", "", "x", {rfReplaceAll}, "abc"},
      {"abc", "b", "", {rfReplaceAll}, "ac"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.expected) << c.s;

  // Quoting doubles each embedded quote character. AnsiDequotedStr undoes the doubling, stops at
  // the closing quote, returns the rest when none closes, and leaves text not starting with the
  // quote unchanged. LastDelimiter returns the 1-based position of the last match, here 5.
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(AnsiDequotedStr("'it''s' rest", '\''), "it's");
  EXPECT_EQ(AnsiDequotedStr("'open", '\''), "open");
  EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
  EXPECT_EQ(LastDelimiter("\\:", "C:\\a\\b.txt"), 5);
  EXPECT_EQ(LastDelimiter(".", "abc"), 0);
  EXPECT_TRUE(IsDelimiter(",;", "a;b", 2));
  EXPECT_FALSE(IsDelimiter(",;", "a;b", 4));
}

// ExtractFilePath keeps the trailing backslash. ExtractFileDir drops it except after a drive root,
// where "C:\" remains. A name starting with two backslashes has its server and share as the drive.
// Only a dot within the file part starts an extension, so "dir.x\name" has none.
TEST(FileNames, PartsOfWindowsPaths) {
  struct Case { const char* name; const char* path; const char* dir; const char* file; const char* ext; const char* drive; };
  const Case cases[] = {
      {"C:\\a\\b.txt", "C:\\a\\", "C:\\a", "b.txt", ".txt", "C:"},
      {"C:\\b.txt", "C:\\", "C:\\", "b.txt", ".txt", "C:"},
      {"C:b.txt", "C:", "C:", "b.txt", ".txt", "C:"},
      {"dir.x\\name", "dir.x\\", "dir.x", "name", "", ""},
      {"a.tar.gz", "", "", "a.tar.gz", ".gz", ""},
      {"C:\\a\\", "C:\\a\\", "C:\\a", "", "", "C:"},
      {"\\\\srv\\share\\f.doc", "\\\\srv\\share\\", "\\\\srv\\share", "f.doc", ".doc", "\\\\srv\\share"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractFilePath(c.name), c.path);
    EXPECT_EQ(ExtractFileDir(c.name), c.dir);
    EXPECT_EQ(ExtractFileName(c.name), c.file);
    EXPECT_EQ(ExtractFileExt(c.name), c.ext);
    EXPECT_EQ(ExtractFileDrive(c.name), c.drive);
  }
  // ChangeFileExt appends when the file part has no extension, even if a folder has a dot, and an
  // empty extension removes it.
  EXPECT_EQ(ChangeFileExt("C:\\a\\b.txt", ".bmp"), "C:\\a\\b.bmp");
  EXPECT_EQ(ChangeFileExt("C:\\a.d\\b", ".bmp"), "C:\\a.d\\b.bmp");
  EXPECT_EQ(ChangeFileExt("b.txt", ""), "b");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\Temp"), "C:\\Temp\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\Temp\\"), "C:\\Temp\\");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\Temp\\"), "C:\\Temp");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\Temp"), "C:\\Temp");
  // With "C:\" as current directory, ExpandFileName resolves relative names against it. It turns
  // '/' into '\', resolves "." and "..", never climbs above the root, and keeps the drive letter's
  // case.
  EXPECT_EQ(GetCurrentDir(), "C:\\");

  struct Expand { const char* in; const char* out; };
  for (Expand c : {Expand{"C:\\a\\..\\b", "C:\\b"}, {"x\\y", "C:\\x\\y"}, {"\\x", "C:\\x"},
                   {"c:/a/./b/", "c:\\a\\b\\"}, {"C:\\..\\..\\x", "C:\\x"}, {"D:\\q\\..", "D:\\"},
                   {"C:", "C:\\"}})
    EXPECT_EQ(ExpandFileName(c.in), c.out) << c.in;
}
