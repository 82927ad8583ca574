// Files and folders on drive C:: the path mapping, its refusals and escapes, folder and file
// operations, attributes and FindFirst.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "vcl/sysutils_paths.h"
#include "vcl/sysutils.h"

using namespace vcl;
namespace fs = std::filesystem;

namespace {

// A fresh temporary folder as drive C:, with a sibling folder outside the drive.
class Drive : public ::testing::Test {
 protected:
  // mkdtemp gives a unique folder, and canonical removes any links in the temp path, so root
  // matches the link-free form DriveRoot stores.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "orv_drive_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    base = fs::canonical(tmpl);
    root = base / "drive";
    outside = base / "outside";
    fs::create_directories(root);
    fs::create_directories(outside);
    // The previous drive root is kept and set back in TearDown, so other tests see the drive
    // unchanged.
    savedRoot = detail::DriveRoot();
    detail::SetDriveRoot(root);
  }

  void TearDown() override {
    detail::SetDriveRoot(savedRoot);
    // Write permission is given back before deleting, because some tests make files read-only.
    // Links are skipped because fs::permissions would follow them to their target, possibly
    // outside base.
    for (auto& entry : fs::recursive_directory_iterator(base))
      if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(base);
  }

  void Write(const fs::path& p, const std::string& content = "data") {
    fs::create_directories(p.parent_path());
    // Binary mode keeps the byte counts exact for the file_size checks.
    std::ofstream(p, std::ios::binary) << content;
  }

  fs::path base, root, outside, savedRoot;
};

}  // namespace

// Both slash kinds and an optional drive letter are accepted. "." and ".." resolve inside the
// drive, empty parts collapse, and trailing dots and spaces on a name are dropped.
TEST_F(Drive, WindowsPathsMapIntoTheRoot) {
  struct Case { const char* windows; const char* host; };
  const Case cases[] = {
      {"C:\\a\\b", "a/b"},        {"c:/a/b", "a/b"},    {"C:a", "a"},
      {"a\\b", "a/b"},            {"\\a", "a"},         {"C:\\a\\.\\b\\..\\c", "a/c"},
      {"C:\\", ""},               {"C:", ""},           {"C:\\a\\\\b\\", "a/b"},
      {"a.\\b  ", "a/b"},         {".hidden", ".hidden"},
  };
  for (const Case& c : cases) {
    auto p = detail::HostPath(c.windows);
    ASSERT_TRUE(p.has_value()) << c.windows;
    // An empty host part means the root itself, compared without root / "" so no trailing
    // separator appears.
    EXPECT_EQ(*p, *c.host ? root / c.host : root) << c.windows;
  }
}

TEST_F(Drive, PathsThatLeaveTheDriveAreRefused) {
  // The refused paths are: the empty path, other drives, share and device forms, host-absolute
  // paths, climbing above the root, the reserved characters, a name of only dots or only a space,
  // an embedded NUL and a tab.
  const std::string_view refused[] = {
      "",          "D:\\x",       "d:x",          "\\\\srv\\share\\x", "//srv/share/x",
      "\\\\?\\C:\\x", "\\/x",     "/etc/passwd",  "/",                 "..",
      "C:\\..",    "C:\\a\\..\\..", "..\\..\\etc\\passwd", "C:..\\x",  "C:\\a:b",
      "C:\\a?b",   "C:\\a*",      "C:\\a|b",      "C:\\<x>",           "C:\\a\"b",
      "C:\\...",   "C:\\ \\x",    std::string_view("C:\\a\0b", 6),       "C:\\tab\there",
  };
  for (std::string_view path : refused) {
    EXPECT_FALSE(detail::HostPath(path).has_value()) << path;
    EXPECT_FALSE(FileExists(path)) << path;
    EXPECT_FALSE(DirectoryExists(path)) << path;
    EXPECT_FALSE(ForceDirectories(path)) << path;
  }
  // No refused call may have created anything outside the drive.
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_FALSE(fs::exists(base / "x"));
}

TEST_F(Drive, NamesMatchWithoutRegardToCase) {
  Write(root / "Data" / "File.TXT");
  EXPECT_EQ(detail::HostPath("c:\\DATA\\file.txt"), root / "Data" / "File.TXT");
  EXPECT_TRUE(FileExists("C:\\data\\FILE.txt"));
  EXPECT_TRUE(DirectoryExists("C:\\dAtA\\"));
  // A name that matches nothing keeps the case it was given.
  EXPECT_EQ(detail::HostPath("C:\\DATA\\New\\x"), root / "Data" / "New" / "x");
  // With both spellings on the host, the exact one wins.
  Write(root / "Data" / "file.txt", "lower");
  EXPECT_EQ(detail::HostPath("C:\\Data\\file.txt"), root / "Data" / "file.txt");
  // FILE.txt matches neither spelling exactly, so the bytewise smaller name wins: 'F' sorts before
  // 'f'.
  EXPECT_EQ(detail::HostPath("C:\\Data\\FILE.txt"), root / "Data" / "File.TXT");  // smallest bytes
}

TEST_F(Drive, SymbolicLinksOutOfTheDriveAreNeverFollowed) {
  Write(outside / "secret.txt", "secret");
  Write(root / "Data" / "File.TXT");
  // The links cover an absolute path outside, a relative escape, a link to an inside folder, a
  // dangling link, a self-loop, a link to a link and a link to a file.
  fs::create_directory_symlink(outside, root / "out");
  fs::create_directory_symlink("../outside", root / "rel");
  fs::create_directory_symlink(root / "Data", root / "in");
  fs::create_symlink(outside / "nofile", root / "dangling");
  fs::create_symlink(root / "loop", root / "loop");
  fs::create_symlink("in", root / "chain");
  fs::create_symlink("Data/File.TXT", root / "filelink");

  for (const char* path : {"C:\\out", "C:\\out\\secret.txt", "C:\\rel\\secret.txt", "C:\\dangling",
                           "C:\\dangling\\x", "C:\\loop", "C:\\loop\\x", "C:\\OUT\\new"})
    EXPECT_FALSE(detail::HostPath(path).has_value()) << path;
  EXPECT_EQ(detail::HostPath("C:\\in\\file.txt"), root / "Data" / "File.TXT");
  EXPECT_EQ(detail::HostPath("C:\\chain\\File.TXT"), root / "Data" / "File.TXT");
  // The last component is not resolved, so operations on it act on the link itself.
  EXPECT_EQ(detail::HostPath("C:\\in"), root / "in");  // a link in the last place stays the link

  EXPECT_FALSE(FileExists("C:\\out\\secret.txt"));
  EXPECT_FALSE(DirectoryExists("C:\\out"));
  EXPECT_FALSE(ForceDirectories("C:\\out\\new"));
  EXPECT_FALSE(ForceDirectories("C:\\dangling"));
  EXPECT_FALSE(CreateDir("C:\\rel\\y"));
  EXPECT_FALSE(DeleteFile("C:\\rel\\secret.txt"));
  EXPECT_FALSE(RenameFile("C:\\Data\\File.TXT", "C:\\out\\stolen.txt"));
  EXPECT_FALSE(RenameFile("C:\\out\\secret.txt", "C:\\mine.txt"));
  EXPECT_EQ(FileGetAttr("C:\\out"), -1);
  TSearchRec sr;
  EXPECT_EQ(FindFirst("C:\\out\\*", faAnyFile, sr), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(fs::exists(outside / "secret.txt"));
  EXPECT_FALSE(fs::exists(outside / "new"));
  EXPECT_FALSE(fs::exists(outside / "nofile"));
  EXPECT_FALSE(fs::exists(outside / "stolen.txt"));

  // Links that stay inside work, and removing one removes the link, not its target.
  EXPECT_TRUE(FileExists("C:\\in\\File.TXT"));
  EXPECT_TRUE(DirectoryExists("C:\\chain"));
  EXPECT_TRUE(DeleteFile("C:\\filelink"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "filelink")));
  EXPECT_TRUE(fs::exists(root / "Data" / "File.TXT"));

  // A listing of the root leaves out every link that leads outside, dangles or loops.
  std::vector<std::string> names;
  for (int rc = FindFirst("C:\\*", faAnyFile, sr); rc == 0; rc = FindNext(sr)) names.push_back(sr.Name);
  // The listing is in case-insensitive order (chain, Data, in). filelink was deleted above, and
  // out, rel, dangling and loop are left out.
  EXPECT_EQ(names, (std::vector<std::string>{"chain", "Data", "in"}));
}

TEST_F(Drive, FolderOperations) {
  EXPECT_TRUE(ForceDirectories("C:\\a\\b\\c"));
  EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
  // An existing chain in another case counts as success, and the trailing separator is ignored.
  EXPECT_TRUE(ForceDirectories("C:\\A\\B\\c\\"));  // exists already, in another case
  EXPECT_TRUE(ForceDirectories("C:\\"));
  EXPECT_FALSE(CreateDir("C:\\a"));
  EXPECT_FALSE(CreateDir("C:\\x\\y"));  // the parent is missing
  EXPECT_TRUE(CreateDir("C:\\x"));
  EXPECT_FALSE(RemoveDir("C:\\a"));     // not empty
  EXPECT_TRUE(RemoveDir("C:\\a\\b\\c"));
  EXPECT_FALSE(DirectoryExists("C:\\a\\b\\c"));
  // The drive root itself can never be removed.
  EXPECT_FALSE(RemoveDir("C:\\"));
  EXPECT_FALSE(RemoveDir("C:\\missing"));
  Write(root / "f.txt");
  EXPECT_FALSE(RemoveDir("C:\\f.txt"));
  EXPECT_FALSE(ForceDirectories("C:\\f.txt\\sub"));  // a file stands in the way
  EXPECT_FALSE(CreateDir("C:\\f.txt"));
  EXPECT_TRUE(fs::is_regular_file(root / "f.txt"));
}

TEST_F(Drive, FileOperations) {
  Write(root / "Data" / "File.TXT", "12345");
  Write(root / "Data" / "other.txt");
  EXPECT_TRUE(FileExists("C:\\Data\\File.TXT"));
  EXPECT_FALSE(FileExists("C:\\Data"));  // a folder is not a file
  EXPECT_FALSE(DirectoryExists("C:\\Data\\File.TXT"));

  // RenameFile never overwrites; other.txt keeps its 4 bytes of "data".
  EXPECT_FALSE(RenameFile("C:\\Data\\File.TXT", "C:\\Data\\other.txt"));  // the target exists
  EXPECT_EQ(fs::file_size(root / "Data" / "other.txt"), 4u);
  // A rename that changes only the case is allowed, even though a case-insensitive lookup sees the
  // target as existing.
  EXPECT_TRUE(RenameFile("C:\\Data\\File.TXT", "C:\\Data\\file.txt"));    // only the case changes
  EXPECT_TRUE(fs::exists(root / "Data" / "file.txt"));
  EXPECT_FALSE(fs::exists(root / "Data" / "File.TXT"));
  EXPECT_TRUE(RenameFile("c:\\data\\FILE.TXT", "C:\\moved.txt"));
  EXPECT_EQ(fs::file_size(root / "moved.txt"), 5u);
  EXPECT_TRUE(RenameFile("C:\\Data", "C:\\Folder"));
  EXPECT_TRUE(DirectoryExists("C:\\Folder"));
  EXPECT_FALSE(RenameFile("C:\\missing", "C:\\x"));
  EXPECT_FALSE(RenameFile("C:\\", "C:\\x"));
  // A folder cannot be moved into itself.
  EXPECT_FALSE(RenameFile("C:\\Folder", "C:\\Folder\\inside"));

  EXPECT_FALSE(DeleteFile("C:\\Folder"));
  EXPECT_FALSE(DeleteFile("C:\\missing.txt"));
  // Removing every write bit is what FileGetAttr reports as faReadOnly.
  fs::permissions(root / "moved.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(FileGetAttr("C:\\moved.txt"), faArchive | faReadOnly);
  EXPECT_FALSE(DeleteFile("C:\\moved.txt"));  // read-only files stay, as on Windows
  EXPECT_TRUE(fs::exists(root / "moved.txt"));
  EXPECT_TRUE(DeleteFile("C:\\Folder\\other.txt"));
  EXPECT_FALSE(fs::exists(root / "Folder" / "other.txt"));
}

TEST_F(Drive, AttributesAndTimes) {
  Write(root / "plain.txt");
  Write(root / ".cfg");
  fs::create_directory(root / "dir");
  EXPECT_EQ(FileGetAttr("C:\\plain.txt"), faArchive);
  // A leading dot in the name adds faHidden.
  EXPECT_EQ(FileGetAttr("C:\\.cfg"), faArchive | faHidden);
  EXPECT_EQ(FileGetAttr("C:\\dir"), faDirectory);
  EXPECT_EQ(FileGetAttr("C:\\none"), -1);

  // Two stamps 90 minutes apart in mid-January (no daylight-saving change near) read 90 minutes
  // apart, whatever the host's time zone.
  using namespace std::chrono;
  // 10:00 UTC on 15 January 2021, given in system-clock seconds and converted to the file clock
  // below.
  const sys_seconds jan15 = sys_days{year{2021} / January / 15} + hours{10};
  fs::last_write_time(root / "plain.txt", file_clock::from_sys(jan15));
  fs::last_write_time(root / ".cfg", file_clock::from_sys(jan15 + minutes{90}));
  TDateTime a, b;
  ASSERT_TRUE(FileAge("C:\\plain.txt", a));
  ASSERT_TRUE(FileAge("C:\\.cfg", b));
  // The difference in days times MinsPerDay turns back into minutes.
  EXPECT_NEAR((b - a) * MinsPerDay, 90.0, 1e-6);
  EXPECT_NEAR(a, EncodeDate(2021, 1, 15), 1.0);
  // The integer overload returns the DOS form of the same stamp that the TDateTime overload gives.
  EXPECT_EQ(FileAge("C:\\plain.txt"), DateTimeToFileDate(a));
  // Folders have no FileAge.
  EXPECT_FALSE(FileAge("C:\\dir", a));
  EXPECT_EQ(FileAge("C:\\none"), -1);

  // DOS date-time values: two-second steps, clamped to 1980..2107.
  const TDateTime t = EncodeDateTime(2021, 1, 15, 10, 0, 59, 500);
  // DOS times keep whole seconds in steps of two, rounded down, so 59.5 seconds becomes 58.
  EXPECT_EQ(FileDateToDateTime(DateTimeToFileDate(t)), EncodeDateTime(2021, 1, 15, 10, 0, 58, 0));
  // Years before 1980 clamp up to 1980-01-01, and years after 2107 clamp down to the last
  // two-second step of 2107.
  EXPECT_EQ(FileDateToDateTime(DateTimeToFileDate(EncodeDate(1970, 5, 5))), EncodeDate(1980, 1, 1));
  EXPECT_EQ(FileDateToDateTime(DateTimeToFileDate(EncodeDate(2200, 1, 1))),
            EncodeDateTime(2107, 12, 31, 23, 59, 58, 0));
  EXPECT_THROW(FileDateToDateTime(0), EConvertError);  // month 0
}

TEST_F(Drive, FindFirstListsMatchingEntriesInAFixedOrder) {
  Write(root / "F" / "b.txt", "bb");
  Write(root / "F" / "A.TXT", "a");
  Write(root / "F" / "c.dat", "ccc");
  Write(root / "F" / ".hidden");
  // A name containing a backslash appears in none of the listings below.
  Write(root / "F" / "back\\slash");  // a name Windows cannot hold
  fs::create_directories(root / "F" / "Sub");
  // A FIFO is neither a file nor a folder; it is listed only with faSysFile or faAnyFile.
  ASSERT_EQ(mkfifo((root / "F" / "pipe").c_str(), 0644), 0);

  // The helper returns FindFirst's code as "error N", and checks that FindNext keeps returning
  // ERROR_NO_MORE_FILES after the end.
  auto list = [](const char* path, int attr) {
    std::vector<std::string> names;
    TSearchRec sr;
    int rc = FindFirst(path, attr, sr);
    if (rc != 0) return std::vector<std::string>{"error " + std::to_string(rc)};
    do names.push_back(sr.Name);
    while (FindNext(sr) == 0);
    EXPECT_EQ(FindNext(sr), ERROR_NO_MORE_FILES);
    FindClose(sr);
    return names;
  };
  using V = std::vector<std::string>;
  struct Case { const char* path; int attr; V expected; };
  // "." and ".." come first, then names sort without regard to case. Attribute 0 lists plain
  // visible files; faDirectory adds folders, faHidden adds dot names, and faSysFile adds the FIFO.
  // "*." matches names with no extension.
  const Case cases[] = {
      {"C:\\F\\*.*", 0, V{"A.TXT", "b.txt", "c.dat"}},
      {"C:\\F\\*", faReadOnly | faArchive, V{"A.TXT", "b.txt", "c.dat"}},
      {"C:\\F\\*.*", faDirectory, V{".", "..", "A.TXT", "b.txt", "c.dat", "Sub"}},
      {"C:\\F\\*", faAnyFile, V{".", "..", ".hidden", "A.TXT", "b.txt", "c.dat", "pipe", "Sub"}},
      {"C:\\F\\*", faHidden, V{".hidden", "A.TXT", "b.txt", "c.dat"}},
      {"C:\\F\\*", faSysFile, V{"A.TXT", "b.txt", "c.dat", "pipe"}},
      {"C:\\F\\*.txt", 0, V{"A.TXT", "b.txt"}},
      {"C:\\F\\?.TXT", 0, V{"A.TXT", "b.txt"}},
      {"C:\\F\\a*", 0, V{"A.TXT"}},
      {"C:\\F\\*.", faAnyFile, V{"pipe", "Sub"}},
      {"C:\\F\\sub.*", faDirectory, V{"Sub"}},
      {"C:\\F\\*b*", faAnyFile, V{"b.txt", "Sub"}},
      {"C:\\F\\a.txt", 0, V{"A.TXT"}},
      {"c:/f/*.DAT", 0, V{"c.dat"}},
      {"C:\\F\\nomatch*", faAnyFile, V{"error 2"}},
      {"C:\\F\\", faAnyFile, V{"error 2"}},
      {"C:\\Missing\\*", faAnyFile, V{"error 3"}},
      {"D:\\*", faAnyFile, V{"error 3"}},
      {"C:\\..\\*", faAnyFile, V{"error 3"}},
      {"C:\\*", faDirectory, V{"F"}},  // the root lists no "." and ".."
      {"*", faDirectory, V{"F"}},
  };
  for (const Case& c : cases) EXPECT_EQ(list(c.path, c.attr), c.expected) << c.path << " attr " << c.attr;

  TSearchRec sr;
  ASSERT_EQ(FindFirst("C:\\F\\*", faDirectory, sr), 0);
  std::map<std::string, std::pair<int64_t, int>> seen;
  // The map records each name's size and attributes, so single entries can be checked regardless
  // of order.
  do seen[sr.Name] = {sr.Size, sr.Attr};
  while (FindNext(sr) == 0);
  EXPECT_EQ(seen["c.dat"], std::make_pair(int64_t{3}, faArchive));
  EXPECT_EQ(seen["Sub"], std::make_pair(int64_t{0}, faDirectory));
  EXPECT_EQ(seen[".."].second, faDirectory);

  ASSERT_EQ(FindFirst("C:\\F\\b.txt", 0, sr), 0);
  // The file was just written, so its stamp lies within an hour of Now.
  EXPECT_NEAR(sr.TimeStamp(), Now(), 1.0 / 24);
  EXPECT_EQ(sr.Time, DateTimeToFileDate(sr.TimeStamp()));
  FindClose(sr);
  // After FindClose, FindNext reports no more files instead of reusing the record.
  EXPECT_EQ(FindNext(sr), ERROR_NO_MORE_FILES);
}

TEST_F(Drive, TheRootIsStoredWithoutLinksOrTrailingSeparator) {
  fs::create_directory_symlink(root, base / "alias");
  // The alias path holds a link and a trailing separator, and SetDriveRoot stores the resolved
  // form without either.
  detail::SetDriveRoot(base / "alias" / "");
  EXPECT_EQ(detail::DriveRoot(), root);
  Write(root / "x.txt");
  EXPECT_TRUE(FileExists("C:\\x.txt"));
}
