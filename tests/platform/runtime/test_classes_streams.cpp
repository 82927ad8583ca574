// Streams: positions, sizes and reads past the end in memory; copying; loaders facing a stream that
// claims more than it holds; files on a temporary drive, their round trips and their errors.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "vcl/classes.h"
#include "vcl/sysutils_paths.h"

using namespace vcl;
namespace fs = std::filesystem;

namespace {

// Copies the whole buffer, Memory() for Size() bytes, whatever the Position is. The range
// constructor keeps embedded zero bytes, so padded gaps can be compared exactly.
std::string Contents(TMemoryStream& s) {
  auto* p = static_cast<const char*>(s.Memory());
  return std::string(p, p + s.Size());
}

// Runs f and returns the Message of any Exception it throws, or "no error" when f returns
// normally. This lets a test compare exact message text and also detect a missing throw.
template <class F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no error";
}

// Holds three bytes but reports a petabyte.
class TBoastingStream : public TStream {
 public:
  // Reads only what is left of the three real bytes and never goes below zero. For example, FPos 2
  // with Count 10 copies just "c" and returns 1, while Size still claims far more.
  int64_t Read(void* Buffer, int64_t Count) override {
    int64_t n = std::clamp<int64_t>(3 - FPos, 0, Count);
    std::memcpy(Buffer, "abc" + FPos, static_cast<size_t>(n));
    FPos += n;
    return n;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  // Passes 3, the bytes actually held, as the size to SeekTarget instead of Size(), so offsets
  // from soEnd count from the real end.
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override {
    FPos = SeekTarget(Offset, Origin, FPos, 3);
    return FPos;
  }
  // Reports 2^50 bytes. A loader that sized a buffer from this value, or demanded that many bytes,
  // would fail.
  int64_t Size() override { return int64_t{1} << 50; }

 private:
  // The read offset shared by Read and Seek. Read advances it by exactly the bytes copied.
  int64_t FPos = 0;
};

}  // namespace

TEST(MemoryStream, SeekMovesWithinAndBeyondButNotBeforeTheStart) {
  struct Case {
    int64_t offset;
    TSeekOrigin origin;
    int64_t expected;  // -1: refused
  };
  // Each case starts at position 4 in ten bytes. Beginning 3 gives 3, current +2 gives 6, end -2
  // gives 8, end +5 gives 15 (past the end is allowed), and current -4 gives 0. Beginning -1, end
  // -11 and current -5 would all land before byte 0, so they are refused.
  const Case cases[] = {
      {3, soBeginning, 3}, {2, soCurrent, 6},  {-2, soEnd, 8},      {5, soEnd, 15},
      {-4, soCurrent, 0},  {-1, soBeginning, -1}, {-11, soEnd, -1}, {-5, soCurrent, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    TMemoryStream s;
    s.WriteBuffer("0123456789", 10);
    s.SetPosition(4);
    if (c.expected < 0) {
      EXPECT_THROW(s.Seek(c.offset, c.origin), EStreamError);
      // A refused seek must leave the position where it was.
      EXPECT_EQ(s.Position(), 4);
    } else {
      EXPECT_EQ(s.Seek(c.offset, c.origin), c.expected);
      EXPECT_EQ(s.Position(), c.expected);
    }
    // Seeking, even to 15, never changes the size.
    EXPECT_EQ(s.Size(), 10);
  }
}

TEST(MemoryStream, ReadsStopAtTheEndAndWritesBeyondItFillTheGap) {
  TMemoryStream s;
  s.WriteBuffer("0123456789", 10);
  char buf[8] = {};
  s.SetPosition(8);
  // From position 8 only two bytes remain, so Read returns the short count 2 and not an error.
  EXPECT_EQ(s.Read(buf, 5), 2);
  EXPECT_EQ(std::string(buf, 2), "89");
  EXPECT_EQ(s.Read(buf, 5), 0);
  s.SetPosition(8);
  // ReadBuffer, unlike Read, requires the full count. Five bytes from position 8 fail with this
  // exact message.
  EXPECT_EQ(ErrorOf([&] { s.ReadBuffer(buf, 5); }), "Stream read error");
  EXPECT_THROW(s.ReadBuffer(buf, -1), EReadError);

  // Position 13 lies past the end of ten bytes. Reading there returns 0. Writing there fills bytes
  // 10 to 12 with zeros and grows the size to 15.
  s.SetPosition(13);
  EXPECT_EQ(s.Read(buf, 1), 0);
  s.WriteBuffer("xy", 2);
  EXPECT_EQ(Contents(s), std::string("0123456789\0\0\0xy", 15));
  EXPECT_EQ(s.Position(), 15);
}

TEST(MemoryStream, SetSizeKeepsThePositionInsideAndClearReleases) {
  TMemoryStream s;
  s.WriteBuffer("abcdefgh", 8);
  // Shrinking below the position (8) pulls the position back to the new size, 4.
  s.SetSize(4);
  EXPECT_EQ(s.Position(), 4);
  EXPECT_EQ(Contents(s), "abcd");
  s.SetPosition(1);
  // Growing keeps the position at 1 and fills the new bytes with zeros.
  s.SetSize(6);
  EXPECT_EQ(s.Position(), 1);
  EXPECT_EQ(Contents(s), std::string("abcd\0\0", 6));
  // A negative size is refused and the size stays 6.
  EXPECT_THROW(s.SetSize(-1), EStreamError);
  EXPECT_EQ(s.Size(), 6);
  s.Clear();
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
}

TEST(MemoryStream, WritingItsOwnBytesWhileGrowing) {
  TMemoryStream s;
  s.WriteBuffer("abc", 3);
  // Each pass appends the whole current content, doubling it, so after 12 passes the size is 3 <<
  // 12 = 12288.
  for (int i = 0; i < 12; ++i) s.WriteBuffer(s.Memory(), s.Size());  // each time the memory moves
  ASSERT_EQ(s.Size(), 3 << 12);
  std::string all = Contents(s);
  // Checks every three-byte group, so bytes read from a moved buffer would show up as a wrong
  // group.
  for (size_t i = 0; i < all.size(); i += 3) ASSERT_EQ(all.substr(i, 3), "abc") << i;
}

TEST(Stream, CopyFrom) {
  struct Case {
    int64_t start;
    int64_t count;
    const char* copied;  // nullptr: the source runs out
  };
  // The source has ten bytes. Start 3 with count 4 copies "3456". A count of 0 or -1 copies
  // everything from position 0 and ignores the start of 7 or 5. A count of 11 or 2^50 asks for
  // more than exists and fails with a read error.
  const Case cases[] = {
      {3, 4, "3456"},
      {7, 0, "0123456789"},   // 0 copies all from the start
      {5, -1, "0123456789"},
      {0, 11, nullptr},
      {0, int64_t{1} << 50, nullptr},  // the buffer follows the chunk, not the count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    TStringStream source("0123456789");
    source.SetPosition(c.start);
    TMemoryStream dest;
    if (!c.copied) {
      EXPECT_EQ(ErrorOf([&] { dest.CopyFrom(&source, c.count); }), "Stream read error");
      continue;
    }
    // CopyFrom returns the number of bytes copied, which here equals the length of the expected
    // text.
    EXPECT_EQ(dest.CopyFrom(&source, c.count), static_cast<int64_t>(std::strlen(c.copied)));
    EXPECT_EQ(Contents(dest), c.copied);
  }
}

TEST(StringStream, ReadsAndWritesStrings) {
  TStringStream s("hello world");
  EXPECT_EQ(s.ReadString(5), "hello");
  // A count far past the end returns only the six remaining characters. At the end, the next read
  // returns "".
  EXPECT_EQ(s.ReadString(int64_t{1} << 62), " world");
  EXPECT_EQ(s.ReadString(4), "");
  s.SetPosition(6);
  // Writing six characters at position 6 overwrites the five of "world" and extends the data by
  // one.
  s.WriteString("there!");
  EXPECT_EQ(s.DataString(), "hello there!");
  s.SetPosition(0);
  // A negative count yields an empty string, not an error.
  EXPECT_EQ(s.ReadString(-3), "");
}

TEST(Stream, LoadersTrustNoBoastedSize) {
  TBoastingStream boaster;
  TStringList list;
  // The list reads until the stream runs dry instead of trusting Size, so it gets the three real
  // bytes as a single line.
  list.LoadFromStream(&boaster);
  EXPECT_EQ(list.Text(), "abc\r\n");

  TMemoryStream memory;
  memory.WriteBuffer("keep", 4);
  // The memory stream expects Size bytes, fails when the read comes up short, and keeps its
  // previous content "keep".
  EXPECT_THROW(memory.LoadFromStream(&boaster), EReadError);
  EXPECT_EQ(Contents(memory), "keep");

  // TBoastingStream does not override SetSize, so the TStream base throws here.
  EXPECT_THROW(boaster.SetSize(1), EStreamError);
}

// A temporary folder standing for drive C:, with a sub-folder "sub" and a file "C:\sub\old.txt".
class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place to make a unique folder. ASSERT_NE ends SetUp if it
    // could not be created.
    std::string pattern = (fs::temp_directory_path() / "orv-classes-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    FBase = pattern;
    FRoot = FBase / "c";
    fs::create_directories(FRoot / "sub");
    // This file lets later checks confirm that failing operations leave existing files alone.
    std::ofstream(FRoot / "sub" / "old.txt") << "old content";
    // Saves the current drive root so TearDown can put it back before deleting the folder.
    FPreviousRoot = detail::DriveRoot();
    detail::SetDriveRoot(FRoot);
  }
  void TearDown() override {
    detail::SetDriveRoot(FPreviousRoot);
    fs::remove_all(FBase);
  }
  // Reads a file by host path, outside the library and in binary mode, so CR LF bytes come back
  // unchanged. A missing file gives "".
  std::string HostFile(const fs::path& relative) const {
    std::ifstream in(FRoot / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path FBase;
  fs::path FRoot;
  fs::path FPreviousRoot;
};

TEST_F(FileStreamTest, WriteReadAndModifyAFile) {
  {
    // Each stream lives in its own block, so its file is closed before HostFile or the next open
    // looks at it.
    TFileStream out("C:\\sub\\data.bin", fmCreate | fmShareExclusive);
    out.WriteBuffer("0123456789", 10);
    EXPECT_EQ(out.Size(), 10);
    EXPECT_EQ(out.FileName(), "C:\\sub\\data.bin");
  }
  EXPECT_EQ(HostFile("sub/data.bin"), "0123456789");
  {
    TFileStream in("C:\\sub\\data.bin", fmOpenRead | fmShareDenyNone);
    char buf[16] = {};
    // Ten bytes minus 4 gives position 6.
    EXPECT_EQ(in.Seek(-4, soEnd), 6);
    EXPECT_EQ(in.Read(buf, 16), 4);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(in.Read(buf, 16), 0);
    EXPECT_THROW(in.Seek(-1, soBeginning), EStreamError);
    // The file was opened for reading only, so the write fails with this message.
    EXPECT_EQ(ErrorOf([&] { in.WriteBuffer("x", 1); }), "Stream write error");
  }
  {
    TFileStream rw("C:\\sub\\data.bin", fmOpenReadWrite);
    rw.SetPosition(2);
    // Overwrites bytes 2 and 3, giving "01ZZ456789". Truncating to 5 then cuts this to "01ZZ4" and
    // pulls position 8 back to 5.
    rw.WriteBuffer("ZZ", 2);
    rw.SetPosition(8);
    rw.SetSize(5);
    EXPECT_EQ(rw.Position(), 5);
    EXPECT_EQ(rw.Size(), 5);
  }
  EXPECT_EQ(HostFile("sub/data.bin"), "01ZZ4");
  {
    TFileStream again("C:\\sub\\data.bin", fmCreate);  // empties what is there
    EXPECT_EQ(again.Size(), 0);
  }
  EXPECT_EQ(HostFile("sub/data.bin"), "");
}

TEST_F(FileStreamTest, ListsAndMemoryStreamsRoundTripThroughFiles) {
  TStringList list;
  list.SetText("first\nz\xC3\xA4hl\n\nlast");
  list.SaveToFile("C:\\sub\\list.txt");
  // Each line gets CR LF after it, the last one and the empty one included.
  EXPECT_EQ(HostFile("sub/list.txt"), "first\r\nz\xC3\xA4hl\r\n\r\nlast\r\n");
  TStringList back;
  back.LoadFromFile("C:\\sub\\list.txt");
  EXPECT_TRUE(back.Equals(&list));

  TMemoryStream memory;
  memory.WriteBuffer("\0\1\2binary", 9);
  // Saving without a drive letter and loading with forward slashes both reach the same file under
  // the mapped root.
  memory.SaveToFile("\\sub\\mem.bin");
  TMemoryStream loaded;
  loaded.LoadFromFile("sub/mem.bin");
  EXPECT_EQ(Contents(loaded), std::string("\0\1\2binary", 9));
  // After loading, the stream is positioned at its start.
  EXPECT_EQ(loaded.Position(), 0);
}

TEST_F(FileStreamTest, OpenAndCreateErrorsNameTheFileAndTheReason) {
  struct Case {
    const char* name;
    uint16_t mode;
    const char* message;
  };
  // A missing file reports a missing file, while creating in a missing folder reports a missing
  // path. A path that climbs above the root, or names an unmapped drive, reports the same as
  // missing. A folder opened as a file is denied.
  const Case cases[] = {
      {"C:\\nope.txt", fmOpenRead, "Cannot open file \"C:\\nope.txt\". The system cannot find the file specified"},
      // A path the drive mapping refuses looks exactly like a missing file.
      {"C:\\..\\outside.txt", fmOpenRead,
       "Cannot open file \"C:\\..\\outside.txt\". The system cannot find the file specified"},
      {"D:\\x.txt", fmOpenReadWrite, "Cannot open file \"D:\\x.txt\". The system cannot find the file specified"},
      {"C:\\..\\outside.txt", fmCreate,
       "Cannot create file \"C:\\..\\outside.txt\". The system cannot find the path specified"},
      {"C:\\nodir\\f.txt", fmCreate, "Cannot create file \"C:\\nodir\\f.txt\". The system cannot find the path specified"},
      {"C:\\sub", fmOpenRead, "Cannot open file \"C:\\sub\". Access is denied"},
      {"C:\\sub", fmCreate, "Cannot create file \"C:\\sub\". Access is denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message = ErrorOf([&] { TFileStream stream(c.name, c.mode); });
    EXPECT_EQ(message, c.message);
  }
  // The refused create must not have produced a file in the folder just above the mapped root.
  EXPECT_FALSE(fs::exists(FBase / "outside.txt"));
  // Open failures and create failures throw different exception classes.
  EXPECT_THROW(TFileStream("C:\\nope.txt", fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream("C:\\nodir\\f.txt", fmCreate), EFCreateError);

  TStringList list;
  list.Add("unchanged");
  // A failed load leaves the list's previous items untouched.
  EXPECT_THROW(list.LoadFromFile("C:\\nope.txt"), EFileStreamError);
  EXPECT_EQ(list.Text(), "unchanged\r\n");
  EXPECT_EQ(HostFile("sub/old.txt"), "old content");
}
