// Text files: every line end read, end of file, long lines, appending, and Delphi's I/O errors.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_drive.h"
#include "vcl/sysutils.h"

using namespace vcl;

namespace {

class TextFiles : public ::testing::Test {
 protected:
  void WriteRaw(const std::string& Name, const std::string& Bytes) {
    std::ofstream(drive.Root() / Name, std::ios::binary) << Bytes;
  }
  std::string ReadRaw(const std::string& Name) {
    std::ifstream in(drive.Root() / Name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every line of C:\Name by ReadLn until Eof.
  std::vector<std::string> Lines(const std::string& Name) {
    TextFile f;
    AssignFile(f, "C:\\" + Name);
    Reset(f);
    std::vector<std::string> lines;
    while (!Eof(f)) {
      std::string s;
      ReadLn(f, s);
      lines.push_back(s);
    }
    CloseFile(f);
    return lines;
  }
  // The code of the EInOutError that Action raises, after checking its message; 0 when none.
  template <class F>
  int ErrorOf(F Action, const std::string& Message) {
    try {
      Action();
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), Message);
      return e.ErrorCode;
    }
    return 0;
  }
  testsupport::TempDrive drive;
};

TEST_F(TextFiles, EveryLineEndReadsAndTheLastLineNeedsNone) {
  using Lines_ = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    Lines_ lines;
  } cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF", "one\ntwo\n", {"one", "two"}},
      {"CR", "one\rtwo\r", {"one", "two"}},
      {"mixed, blank lines kept", "a\r\n\nb\r\rc", {"a", "", "b", "", "c"}},
      {"no final line end", "only", {"only"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"empty file", "", {}},
      {"UTF-8 passes through", "gr\xC3\xBC\xC3\x9F\n", {"gr\xC3\xBC\xC3\x9F"}},
  };
  for (const Case& c : cases) {
    WriteRaw("t.txt", c.bytes);
    EXPECT_EQ(Lines("t.txt"), c.lines) << c.name;
  }
}

TEST_F(TextFiles, LongLinesAndLineEndsAcrossBlocksReadWhole) {
  // The reader works in 64 KiB blocks: a line far longer, and a CR LF split exactly at a block end.
  const std::string longLine(300000, 'x');
  const std::string filler(65535, 'y');  // its CR is the block's last byte, the LF the next's first
  WriteRaw("long.txt", longLine + "\r\n" + "short\n");
  EXPECT_EQ(Lines("long.txt"), (std::vector<std::string>{longLine, "short"}));
  WriteRaw("split.txt", filler + "\r\nnext");
  EXPECT_EQ(Lines("split.txt"), (std::vector<std::string>{filler, "next"}));
}

TEST_F(TextFiles, ReadEolnAndSkippingLines) {
  WriteRaw("t.txt", "first\r\nsecond\nthird");
  TextFile f;
  AssignFile(f, "C:\\t.txt");
  Reset(f);
  std::string s;
  EXPECT_FALSE(Eoln(f));
  Read(f, s);
  EXPECT_EQ(s, "first");
  EXPECT_TRUE(Eoln(f));
  Read(f, s);  // Read stays at the line end
  EXPECT_EQ(s, "");
  ReadLn(f);  // moves past it
  ReadLn(f);  // skips "second"
  ReadLn(f, s);
  EXPECT_EQ(s, "third");
  EXPECT_TRUE(Eof(f));
  EXPECT_TRUE(Eoln(f));
  ReadLn(f, s);  // at the end: empty, no error
  EXPECT_EQ(s, "");
  CloseFile(f);
}

TEST_F(TextFiles, RewriteWritesCrLfAndAppendAddsToTheEnd) {
  TextFile f;
  AssignFile(f, "c:/Notes.txt");
  Rewrite(f);
  WriteLn(f, "alpha");
  Write(f, "be");
  Write(f, "ta");
  WriteLn(f);
  CloseFile(f);
  EXPECT_EQ(ReadRaw("Notes.txt"), "alpha\r\nbeta\r\n");

  AssignFile(f, "C:\\NOTES.TXT");  // names match without case, as on Windows
  Append(f);
  WriteLn(f, "gamma");
  Flush(f);
  EXPECT_EQ(ReadRaw("Notes.txt"), "alpha\r\nbeta\r\ngamma\r\n");
  WriteLn(f, "delta");
  CloseFile(f);
  EXPECT_EQ(Lines("Notes.txt"), (std::vector<std::string>{"alpha", "beta", "gamma", "delta"}));

  // Rewrite empties an existing file; a file dropped while open still gets its buffer.
  {
    TextFile g;
    AssignFile(g, "C:\\Notes.txt");
    Rewrite(g);
    WriteLn(g, "new");
  }
  EXPECT_EQ(ReadRaw("Notes.txt"), "new\r\n");
}

TEST_F(TextFiles, FailuresRaiseTheRuntimesErrors) {
  WriteRaw("there.txt", "x\n");
  std::filesystem::create_directories(drive.Root() / "folder");
  TextFile f;
  struct Case {
    const char* name;
    std::function<void()> action;
    int code;
    const char* message;
  } cases[] = {
      {"unassigned", [&] { Reset(f); }, 102, "I/O error 102"},
      {"missing file", [&] { AssignFile(f, "C:\\missing.txt"), Reset(f); }, 2, "File not found"},
      {"append to a missing file", [&] { AssignFile(f, "C:\\missing.txt"), Append(f); }, 2, "File not found"},
      {"outside the drive", [&] { AssignFile(f, "C:\\..\\..\\etc\\passwd"), Reset(f); }, 2, "File not found"},
      {"another drive", [&] { AssignFile(f, "D:\\there.txt"), Reset(f); }, 2, "File not found"},
      {"rewrite outside the drive", [&] { AssignFile(f, "C:\\..\\escape.txt"), Rewrite(f); }, 3, "Invalid filename"},
      {"rewrite into a missing folder", [&] { AssignFile(f, "C:\\no\\x.txt"), Rewrite(f); }, 3, "Invalid filename"},
      {"a folder", [&] { AssignFile(f, "C:\\folder"), Reset(f); }, 5, "File access denied"},
      {"read while closed", [&] { AssignFile(f, "C:\\there.txt"), Eof(f); }, 103, "I/O error 103"},
      {"close while closed", [&] { CloseFile(f); }, 103, "I/O error 103"},
      {"read what is being written", [&] { AssignFile(f, "C:\\w.txt"), Rewrite(f), Eof(f); }, 104, "I/O error 104"},
      {"write what is being read", [&] { AssignFile(f, "C:\\there.txt"), Reset(f), WriteLn(f, "y"); }, 105,
       "I/O error 105"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.action, c.message), c.code) << c.name;
  EXPECT_EQ(ReadRaw("there.txt"), "x\n");
  EXPECT_FALSE(std::filesystem::exists(drive.Root().parent_path() / "escape.txt"));

  // A failed open leaves the file closed; it can be opened again afterwards.
  AssignFile(f, "C:\\missing.txt");
  EXPECT_THROW(Reset(f), EInOutError);
  EXPECT_FALSE(f.IsOpen());
  AssignFile(f, "C:\\there.txt");
  Reset(f);
  EXPECT_TRUE(f.IsOpen());
}

}  // namespace
