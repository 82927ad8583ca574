// The runtime library: file names, and files and folders on drive C: (FindFirst and friends).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "vcl/sysutils_paths.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// File names

std::string IncludeTrailingPathDelimiter(std::string_view s) {
  // An empty string also gets one, so "" becomes "\"; a name that already ends in the delimiter is
  // returned unchanged.
  std::string out(s);
  if (out.empty() || out.back() != PathDelim) out += PathDelim;
  return out;
}

std::string ExcludeTrailingPathDelimiter(std::string_view s) {
  // Only one delimiter is removed: "C:\" becomes "C:", and a name ending in two delimiters keeps
  // one of them.
  if (!s.empty() && s.back() == PathDelim) s.remove_suffix(1);
  return std::string(s);
}

std::string ExtractFilePath(std::string_view fileName) {
  // LastDelimiter gives the 1-based position of the last '\' or ':', or 0 when there is none, so
  // the path keeps its final delimiter: "C:\dir\a.txt" gives 7 and "C:\dir\", while "a.txt" gives
  // an empty path.
  return Copy(fileName, 1, LastDelimiter("\\:", fileName));
}

std::string ExtractFileDir(std::string_view fileName) {
  int i = LastDelimiter("\\:", fileName);
  // The final backslash is dropped unless the character before it is itself '\' or ':'. So
  // "C:\dir\a.txt" goes from 7 to 6 and gives "C:\dir", while "C:\a.txt" keeps "C:\" because ':'
  // is at 2. A final ':' is kept, so "C:a.txt" gives "C:".
  if (i > 1 && fileName[static_cast<std::size_t>(i) - 1] == PathDelim &&
      !IsDelimiter("\\:", fileName, i - 1))
    --i;
  return Copy(fileName, 1, i);
}

std::string ExtractFileName(std::string_view fileName) {
  // With no delimiter the position is 0 and the copy starts at 1, so the whole name is returned.
  return Copy(fileName, LastDelimiter("\\:", fileName) + 1);
}

std::string ExtractFileExt(std::string_view fileName) {
  // ':' and '\' are searched too, so a dot inside a folder name does not count and
  // "C:\v1.0\readme" has no extension. The result keeps its dot: "a.txt" gives position 2 and
  // ".txt".
  int i = LastDelimiter(".\\:", fileName);
  if (i > 0 && fileName[static_cast<std::size_t>(i) - 1] == '.') return Copy(fileName, i);
  return std::string();
}

std::string ExtractFileDrive(std::string_view fileName) {
  // A drive prefix "X:" is returned as written, whatever follows it.
  if (fileName.size() >= 2 && fileName[1] == DriveDelim) return std::string(fileName.substr(0, 2));
  if (fileName.size() >= 2 && fileName[0] == PathDelim && fileName[1] == PathDelim) {
    // "\\server\share": the first two names after the leading delimiters.
    std::size_t server = fileName.find(PathDelim, 2);
    // A lone "\\server" with nothing after it is returned whole as the drive.
    if (server == std::string_view::npos) return std::string(fileName);
    std::size_t share = fileName.find(PathDelim, server + 1);
    // With no delimiter after the share, npos takes the rest, so "\\srv\share" is returned whole,
    // while "\\srv\share\dir" gives "\\srv\share".
    return std::string(fileName.substr(0, share));
  }
  // Relative names and names starting with a single '\' have no drive part.
  return std::string();
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
  // There is an extension only when the last '.', '\' or ':' is a dot; otherwise i is set one past
  // the end, so the whole name is kept. The new extension is appended as given, dot included:
  // ("a.txt", ".bak") gives "a.bak" and ("dir.x\a", ".bak") gives "dir.x\a.bak".
  int i = LastDelimiter(".\\:", fileName);
  if (i == 0 || fileName[static_cast<std::size_t>(i) - 1] != '.')
    i = static_cast<int>(fileName.size()) + 1;
  return Copy(fileName, 1, i - 1) + std::string(extension);
}

std::string ExpandFileName(std::string_view fileName) {
  std::string s(fileName);
  // '/' is accepted as a separator and turned into '\' before the prefix is split off.
  std::replace(s.begin(), s.end(), '/', PathDelim);
  std::string prefix;  // "X:" or "\\server\share"
  std::string_view rest;
  if (s.size() >= 2 && s[1] == DriveDelim) {
    prefix = s.substr(0, 2);
    rest = std::string_view(s).substr(2);
  } else if (s.size() >= 2 && s[0] == PathDelim && s[1] == PathDelim) {
    prefix = ExtractFileDrive(s);
    rest = std::string_view(s).substr(prefix.size());
  } else {
    // Names without a drive or share are taken relative to the C: root, matching GetCurrentDir; a
    // leading '\' only yields an empty first name, so "\a" gives "C:\a".
    prefix = "C:";
    rest = s;
  }
  // The names are views into s, which lives until the result has been built.
  std::vector<std::string_view> names;
  std::size_t i = 0;
  // The <= bound lets the name after the final delimiter be read; at i == size the find fails and
  // an empty name ends the loop.
  while (i <= rest.size()) {
    std::size_t end = rest.find(PathDelim, i);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view name = rest.substr(i, end - i);
    i = end + 1;
    // Empty names, from doubled or trailing delimiters, and "." are dropped. ".." removes the
    // previous name and is ignored at the root, so "C:\..\a" gives "C:\a".
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(name);
  }
  std::string out = prefix;
  out += PathDelim;
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) out += PathDelim;
    out += names[k];
  }
  // A trailing delimiter survives only when some name remains: "C:\a\.\b\..\c\" gives "C:\a\c\",
  // while "C:\x\..\" gives "C:\".
  if (!names.empty() && !rest.empty() && rest.back() == PathDelim) out += PathDelim;
  return out;
}

// Fixed to the C: root that ExpandFileName uses for relative names.
std::string GetCurrentDir() { return "C:\\"; }

// ---------------------------------------------------------------------------------------------
// DOS date-time values and host file times

TDateTime FileDateToDateTime(int fileDate) {
  uint32_t v = static_cast<uint32_t>(fileDate);
  // Packed DOS layout. The high word holds years since 1980 in bits 9-15, the month in bits 5-8
  // and the day in bits 0-4. The low word holds hours in bits 11-15, minutes in bits 5-10 and
  // seconds/2 in bits 0-4. For 0x00210000, the date word 33 gives 1980-01-01 and the time word 0
  // gives midnight.
  uint32_t date = v >> 16, time = v & 0xFFFF;
  TDateTime d, t;
  // Any field the encoders reject raises EConvertError instead of producing a value.
  if (!TryEncodeDate(1980 + static_cast<int>(date >> 9), static_cast<int>((date >> 5) & 15),
                     static_cast<int>(date & 31), d) ||
      !TryEncodeTime(static_cast<int>(time >> 11), static_cast<int>((time >> 5) & 63),
                     static_cast<int>(time & 31) * 2, 0, t))
    throw EConvertError("Invalid argument to date encode");
  return d + t;
}

int DateTimeToFileDate(TDateTime value) {
  uint16_t y, mo, d, h, mi, s, ms;
  DecodeDateTime(value, y, mo, d, h, mi, s, ms);
  // Values outside the 7-bit year field (1980 to 2107) are clamped: earlier ones become the first
  // instant and later ones the last, 2107-12-31 23:59:58.
  if (y < 1980) {
    y = 1980, mo = 1, d = 1, h = 0, mi = 0, s = 0;
  } else if (y > 2107) {
    y = 2107, mo = 12, d = 31, h = 23, mi = 59, s = 58;
  }
  uint32_t date = (static_cast<uint32_t>(y - 1980) << 9) | (mo << 5) | d;
  // Seconds are stored halved, so an odd second loses one and milliseconds are dropped; 1980-01-01
  // 00:00:00 packs to 0x00210000.
  uint32_t time = (static_cast<uint32_t>(h) << 11) | (mi << 5) | (s / 2);
  return static_cast<int>((date << 16) | time);
}

namespace {

TDateTime LocalDateTime(fs::file_time_type stamp) {
  using namespace std::chrono;
  // file_clock::to_sys gives wall-clock time, which localtime_r then splits into local fields.
  auto sys = file_clock::to_sys(stamp);
  auto ms = duration_cast<milliseconds>(sys.time_since_epoch()).count();
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  int milli = static_cast<int>(ms % 1000);
  // Division truncates toward zero, so a time before 1970 leaves a negative remainder; -1500 ms
  // becomes t = -2 and milli = 500.
  if (milli < 0) {
    milli += 1000;
    --t;
  }
  std::tm local{};
  localtime_r(&t, &local);
  TDateTime value;
  if (!TryEncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min, std::min(local.tm_sec, 59), milli, value))
    return 0;
  return value;
}

// Maps a host status to attribute bits. Directories get faDirectory, regular files get faArchive,
// and any other kind, such as a device or socket, gets faSysFile. The name is passed separately
// because a status carries none, and it decides faHidden.
int AttributesOf(const fs::file_status& st, std::string_view name) {
  int attr;
  if (fs::is_directory(st))
    attr = faDirectory;
  else if (fs::is_regular_file(st))
    attr = faArchive;
  else
    attr = faSysFile;
  // A missing owner write bit stands for read-only; the group and other bits are ignored.
  if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) attr |= faReadOnly;
  // Host dot-names are hidden, but the "." and ".." entries that FindFirst adds are not.
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= faHidden;
  return attr;
}

// The path comparison is lexical, component by component; callers use it to keep the drive root
// from being renamed, removed or given dot entries.
bool IsRoot(const fs::path& p) { return p == detail::DriveRoot(); }

bool Exists(const fs::path& p) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as existing; a failed
  // lookup counts as absent.
  return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Files and folders

bool FileExists(std::string_view fileName) {
  auto p = detail::HostPath(fileName);
  std::error_code ec;
  // HostPath is empty for names it cannot map. is_regular_file follows links, so a link to a file
  // counts, but a folder does not.
  return p && fs::is_regular_file(*p, ec);
}

bool DirectoryExists(std::string_view directory) {
  auto p = detail::HostPath(directory);
  std::error_code ec;
  return p && fs::is_directory(*p, ec);
}

bool ForceDirectories(std::string_view directory) {
  auto p = detail::HostPath(directory);
  if (!p) return false;
  std::error_code ec;
  // Creation errors are ignored and the result comes from the check after it, so an existing
  // folder gives true and a path blocked by a file gives false.
  fs::create_directories(*p, ec);
  return fs::is_directory(*p, ec);
}

bool CreateDir(std::string_view directory) {
  auto p = detail::HostPath(directory);
  // Any existing entry, even a dangling link, makes this fail. Only the last level is created, so
  // a missing parent also fails.
  if (!p || Exists(*p)) return false;
  std::error_code ec;
  return fs::create_directory(*p, ec) && !ec;
}

bool RemoveDir(std::string_view directory) {
  auto p = detail::HostPath(directory);
  std::error_code ec;
  // The drive root is never removed. fs::remove deletes only an empty directory, so a folder with
  // content gives false.
  if (!p || IsRoot(*p) || !fs::is_directory(*p, ec)) return false;
  return fs::remove(*p, ec) && !ec;
}

bool DeleteFile(std::string_view fileName) {
  auto p = detail::HostPath(fileName);
  std::error_code ec;
  if (!p) return false;
  fs::file_status st = fs::status(*p, ec);
  // status follows links, so the type and permission tests look at the link's target.
  if (ec || !fs::is_regular_file(st)) return false;
  // Entries without owner write permission, which AttributesOf reports as faReadOnly, are refused.
  if ((st.permissions() & fs::perms::owner_write) == fs::perms::none) return false;
  return fs::remove(*p, ec) && !ec;
}

bool RenameFile(std::string_view oldName, std::string_view newName) {
  auto from = detail::HostPath(oldName);
  auto to = detail::HostPath(newName);
  // WindowsNames gives the names of newName as written; its back() is the final name in the
  // caller's spelling.
  auto toNames = detail::WindowsNames(newName);
  // The root cannot be renamed, and the source must exist; a dangling link counts as existing.
  if (!from || !to || !toNames || toNames->empty() || IsRoot(*from) || !Exists(*from)) return false;
  std::error_code ec;
  if (Exists(*to)) {
    // Only a change of case of the same entry is allowed onto an existing name.
    if (*from != *to || from->filename().native() == toNames->back()) return false;
    *to = to->parent_path() / toNames->back();
  }
  // An error from the host rename becomes false.
  fs::rename(*from, *to, ec);
  return !ec;
}

int FileGetAttr(std::string_view fileName) {
  auto p = detail::HostPath(fileName);
  if (!p) return -1;
  std::error_code ec;
  fs::file_status st = fs::status(*p, ec);
  // status follows links, so a missing entry or a dangling link gives -1.
  if (ec || !fs::exists(st)) return -1;
  auto names = detail::WindowsNames(fileName);
  // The last written name decides faHidden; the drive root has no names and passes an empty one.
  return AttributesOf(st, names->empty() ? std::string_view() : std::string_view(names->back()));
}

bool FileAge(std::string_view fileName, TDateTime& fileDateTime) {
  auto p = detail::HostPath(fileName);
  std::error_code ec;
  // Only regular files have an age; folders give false.
  if (!p || !fs::is_regular_file(*p, ec)) return false;
  auto stamp = fs::last_write_time(*p, ec);
  if (ec) return false;
  fileDateTime = LocalDateTime(stamp);
  return true;
}

int FileAge(std::string_view fileName) {
  TDateTime stamp;
  // The result is packed through DateTimeToFileDate, so it is clamped to 1980-2107 and rounded
  // down to an even second; -1 means there is no such file.
  return FileAge(fileName, stamp) ? DateTimeToFileDate(stamp) : -1;
}

// ---------------------------------------------------------------------------------------------
// FindFirst / FindNext

namespace detail {

// Snapshot of one search. FindFirst collects, filters and sorts every match at once, and Next
// indexes the entry FindNext hands out next, so later changes on disk are not seen.
struct TFindState {
  struct Entry {
    std::string Name;
    std::string Key;  // upper-case name, the sort key
    int Attr = 0;
    int64_t Size = 0;
    TDateTime Stamp = 0;
  };
  // Holds only entries that passed the filter, with "." and ".." placed first.
  std::vector<Entry> Entries;
  std::size_t Next = 0;

  static void Fill(TSearchRec& sr, const Entry& e) {
    sr.Name = e.Name;
    sr.Attr = e.Attr;
    sr.Size = e.Size;
    sr.FTimeStamp = e.Stamp;
    // Time is the packed DOS form of the same stamp, so it is clamped and loses odd seconds, while
    // FTimeStamp keeps full precision.
    sr.Time = DateTimeToFileDate(e.Stamp);
  }
};

}  // namespace detail

namespace {

std::vector<uint32_t> UpperCodePoints(std::string_view s) {
  // Mask and name are both upper-cased and then decoded from UTF-8, so matching ignores case and
  // '?' stands for one character, not one byte.
  std::string upper = AnsiUpperCase(s);
  std::vector<uint32_t> out;
  out.reserve(upper.size());
  for (std::size_t i = 0; i < upper.size();) {
    unsigned char b = static_cast<unsigned char>(upper[i]);
    // Sequence length comes from the lead byte: 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx
    // gives 4. A stray continuation byte, any other byte, or a sequence cut off at the end counts
    // as a unit of its own.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + len > upper.size()) len = 1;
    // The lead byte keeps its low 7 - len bits; "é" = C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    // Continuation bytes are not checked.
    uint32_t cp = len == 1 ? b : (b & (0xFF >> (len + 1)));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(upper[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

// '*' any run, '?' exactly one character; the classic greedy match with one backtrack point.
bool Glob(const std::vector<uint32_t>& mask, const std::vector<uint32_t>& name) {
  // star and resume remember the last '*' and the name position it started from. On a mismatch,
  // the '*' takes one more character and matching restarts after it. Tracing "A*C" on "ABC": A
  // matches, '*' records resume 1, C fails against B, resume becomes 2, and C then matches C.
  std::size_t m = 0, n = 0, star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Trailing '*'s match the empty rest, so "A*" matches "A".
  return m == mask.size();
}

bool MaskMatches(std::string_view mask, std::string_view name) {
  // These two masks match every name, including names without a dot.
  if (mask == "*" || mask == "*.*") return true;
  auto n = UpperCodePoints(name);
  if (mask.size() >= 2 && mask.back() == '.' && mask != "..") {
    // "x." names without an extension only.
    if (name.find('.') != std::string_view::npos) return false;
    // The trailing dot is dropped and the rest is matched, so "README." finds "README" but not
    // "README.TXT".
    return Glob(UpperCodePoints(mask.substr(0, mask.size() - 1)), n);
  }
  if (Glob(UpperCodePoints(mask), n)) return true;
  // A mask ending in ".*" also matches names without an extension: "A.*" fails on "A" in the first
  // test, and then "A" matches.
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*")
    return Glob(UpperCodePoints(mask.substr(0, mask.size() - 2)), n);
  return false;
}

bool WindowsCanHold(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    switch (c) {
      case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return false;
      default: break;
    }
  }
  return true;
}

std::optional<detail::TFindState::Entry> EntryOf(const fs::path& host, std::string name) {
  std::error_code ec;
  // status follows links, so an entry that has vanished or a dangling link yields no entry, and
  // FindFirst skips it.
  fs::file_status st = fs::status(host, ec);
  if (ec || !fs::exists(st)) return std::nullopt;
  detail::TFindState::Entry e;
  e.Attr = AttributesOf(st, name);
  if (fs::is_regular_file(st)) {
    auto size = fs::file_size(host, ec);
    // Size is filled for regular files only; a failed size or time lookup leaves 0.
    e.Size = ec ? 0 : static_cast<int64_t>(size);
  }
  auto stamp = fs::last_write_time(host, ec);
  e.Stamp = ec ? 0 : LocalDateTime(stamp);
  e.Key = AnsiUpperCase(name);
  // name is moved only after AttributesOf and the key have read it.
  e.Name = std::move(name);
  return e;
}

}  // namespace

int FindFirst(std::string_view path, int attr, TSearchRec& sr) {
  // Any earlier search held by sr is released first, so a failed call leaves sr without a handle.
  FindClose(sr);
  // '/' also splits. The folder keeps its last delimiter and the mask is what follows:
  // "C:\dir\*.txt" gives "C:\dir\" and "*.txt". A bare "*.txt" searches the drive root.
  int split = LastDelimiter("\\/:", path);
  std::string_view folder = path.substr(0, static_cast<std::size_t>(split));
  std::string_view mask = path.substr(static_cast<std::size_t>(split));
  std::optional<fs::path> host;
  if (folder.empty())
    host = detail::DriveRoot();
  else
    host = detail::HostPath(folder);
  std::error_code ec;
  if (!host || !fs::is_directory(*host, ec)) return ERROR_PATH_NOT_FOUND;
  // A path ending in a delimiter names a folder but gives no mask.
  if (mask.empty()) return ERROR_FILE_NOT_FOUND;

  // The hidden, system, volume and directory bits that attr does not ask for exclude an entry;
  // read-only and archive never do. With attr 0, only plain files are listed; with faDirectory,
  // folders join, but hidden ones still do not.
  const int exclude = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
  auto wanted = [&](const detail::TFindState::Entry& e) {
    return (e.Attr & exclude) == 0 && MaskMatches(mask, e.Name);
  };
  auto state = std::make_shared<detail::TFindState>();
  // Below the root, "." and ".." come first, with attributes taken from the folder and from its
  // parent; they pass the same filter as other entries.
  if (!IsRoot(*host)) {
    auto self = EntryOf(*host, ".");
    auto parent = EntryOf(host->parent_path(), "..");
    if (self && wanted(*self)) state->Entries.push_back(std::move(*self));
    if (parent && wanted(*parent)) state->Entries.push_back(std::move(*parent));
  }
  // dots counts them, so the sort leaves them in front.
  const std::size_t dots = state->Entries.size();
  // An error opening or advancing the listing ends it quietly with whatever was collected.
  for (fs::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().native();
    if (!WindowsCanHold(name)) continue;
    std::error_code lec;
    // A symbolic link is skipped when detail::InsideDrive rejects its path.
    if (it->is_symlink(lec) && !detail::InsideDrive(it->path())) continue;
    auto entry = EntryOf(it->path(), std::move(name));
    if (entry && wanted(*entry)) state->Entries.push_back(std::move(*entry));
  }
  // Entries are sorted by upper-case key, with the raw name breaking ties, so names that differ
  // only in case keep a fixed order.
  std::sort(state->Entries.begin() + static_cast<std::ptrdiff_t>(dots), state->Entries.end(),
            [](const auto& a, const auto& b) {
              return a.Key != b.Key ? a.Key < b.Key : a.Name < b.Name;
            });
  // Nothing matched: the handle stays empty after the FindClose above.
  if (state->Entries.empty()) return ERROR_FILE_NOT_FOUND;
  detail::TFindState::Fill(sr, state->Entries[0]);
  // The record holds the first entry, so Next = 1 points FindNext at the second.
  state->Next = 1;
  sr.ExcludeAttr = exclude;
  sr.FindHandle = std::move(state);
  return 0;
}

int FindNext(TSearchRec& sr) {
  auto& state = sr.FindHandle;
  // With no handle (after FindClose or a failed FindFirst), or past the last entry, the search
  // reports no more files and sr keeps the last entry's fields.
  if (!state || state->Next >= state->Entries.size()) return ERROR_NO_MORE_FILES;
  detail::TFindState::Fill(sr, state->Entries[state->Next++]);
  return 0;
}

// Drops this record's reference to the snapshot; calling it again, or on a record never searched,
// just leaves the handle empty.
void FindClose(TSearchRec& sr) { sr.FindHandle.reset(); }

}  // namespace vcl
