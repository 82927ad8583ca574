// Windows paths of the component world mapped onto one host folder that stands for drive C:.
#include "vcl/sysutils_paths.h"

#include <cstdlib>

#include "vcl/sysutils.h"

namespace vcl::detail {

namespace fs = std::filesystem;

namespace {

// Caps the links followed while resolving one path. The counter is shared by the nested Physical
// and FollowLink calls, so a loop of links ends in refusal on its 41st hop.
constexpr int kMaxLinkHops = 40;

// DriveState keeps the drive's host folder. `set` stays false until SetDriveRoot runs, which lets
// DriveRoot choose a default on first use.
struct DriveState {
  fs::path root;
  bool set = false;
};

DriveState& State() {
  static DriveState state;
  return state;
}

// Makes the path absolute, then resolves links in its existing prefix. If that fails, it falls
// back to the absolute path and then to a purely textual normalisation. For example, "/tmp/x/"
// becomes "/tmp/x".
fs::path Normalised(const fs::path& folder) {
  std::error_code ec;
  fs::path absolute = fs::absolute(folder, ec);
  if (ec) absolute = folder;
  fs::path p = fs::weakly_canonical(absolute, ec);
  if (ec) p = absolute.lexically_normal();
  // weakly_canonical keeps a trailing separator as an empty last name; drop it.
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

// Compares bytes and then demands a name boundary. With root "/home/u", the path "/home/u/a"
// passes, but "/home/u2" fails because its next byte is '2'. A root ending in '/', such as "/",
// accepts any path that starts with it.
bool Within(const fs::path& p, const fs::path& root) {
  const std::string& r = root.native();
  const std::string& s = p.native();
  if (s.size() < r.size() || s.compare(0, r.size(), r) != 0) return false;
  return s.size() == r.size() || r.back() == '/' || s[r.size()] == '/';
}

// The cast to unsigned char keeps bytes of 0x80 and above, which are negative as plain char, from
// counting as control characters, so non-ASCII names pass.
bool ValidName(std::string_view name) {
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20) return false;
    switch (c) {
      case '<': case '>': case ':': case '"': case '|': case '?': case '*': return false;
      default: break;
    }
  }
  return true;
}

// Physical and FollowLink call each other, so one must be declared first.
std::optional<fs::path> FollowLink(const fs::path& link, int& hops);

// The physical location of an absolute host path: every symbolic link on the way is replaced by
// its target; names after the first missing one are appended as they are.
std::optional<fs::path> Physical(const fs::path& absolute, int& hops) {
  fs::path cur = absolute.root_path();
  bool missing = false;
  for (const fs::path& part : absolute.relative_path()) {
    const std::string& name = part.native();
    if (name.empty() || name == ".") continue;
    // ".." applies to the path already resolved, so after a link it goes to the target's parent,
    // not the link's.
    if (name == "..") {
      cur = cur.parent_path();
      continue;
    }
    fs::path next = cur / part;
    if (missing) {
      cur = next;
      continue;
    }
    std::error_code ec;
    fs::file_status st = fs::symlink_status(next, ec);
    // A lookup error counts as missing. Every later name is then appended without asking the disk.
    if (ec || st.type() == fs::file_type::not_found) {
      missing = true;
      cur = next;
    } else if (fs::is_symlink(st)) {
      auto target = FollowLink(next, hops);
      if (!target) return std::nullopt;
      cur = *target;
    } else {
      cur = next;
    }
  }
  return cur;
}

std::optional<fs::path> FollowLink(const fs::path& link, int& hops) {
  // The hop is counted before the link is read. A relative target is taken from the link's folder,
  // and the target passes through Physical again, so links inside it resolve too.
  if (++hops > kMaxLinkHops) return std::nullopt;
  std::error_code ec;
  fs::path target = fs::read_symlink(link, ec);
  if (ec) return std::nullopt;
  return Physical(target.is_absolute() ? target : link.parent_path() / target, hops);
}

// An entry of `folder` whose upper-case name equals that of `name`.
std::optional<std::string> FindWithoutCase(const fs::path& folder, const std::string& name) {
  const std::string key = AnsiUpperCase(name);
  std::optional<std::string> best;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string candidate = it->path().filename().native();
    if (AnsiUpperCase(candidate) == key && (!best || candidate < *best)) best = std::move(candidate);
  }
  return best;
}

}  // namespace

void SetDriveRoot(const fs::path& hostFolder) {
  State().root = Normalised(hostFolder);
  State().set = true;
}

const fs::path& DriveRoot() {
  if (!State().set) {
    const char* home = std::getenv("HOME");
    std::error_code ec;
    // An unset or empty HOME falls back to the working folder.
    SetDriveRoot(home && *home ? fs::path(home) : fs::current_path(ec));
  }
  return State().root;
}

// For "C:\a\..\b." the names split as "a", "..", "b." and yield ["b"]. The condition `i <=
// rest.size()` lets the text after the last separator count as a name. Validation happens before
// trimming, and ':' inside a name is refused.
std::optional<std::vector<std::string>> WindowsNames(std::string_view path) {
  if (path.empty()) return std::nullopt;
  std::string_view rest = path;
  const bool driveLetter = path.size() >= 2 && path[1] == ':' &&
                           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (driveLetter) {
    if (path[0] != 'C' && path[0] != 'c') return std::nullopt;
    rest = path.substr(2);
  } else if (path[0] == '/') {
    return std::nullopt;  // a host absolute path, or a UNC path written with slashes
  } else if (path.size() >= 2 && path[0] == '\\' && (path[1] == '\\' || path[1] == '/')) {
    return std::nullopt;  // UNC and device paths
  }
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i <= rest.size()) {
    std::size_t end = rest.find_first_of("\\/", i);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view name = rest.substr(i, end - i);
    i = end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (names.empty()) return std::nullopt;
      names.pop_back();
      continue;
    }
    if (!ValidName(name)) return std::nullopt;
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
    if (name.empty()) return std::nullopt;
    names.emplace_back(name);
  }
  return names;
}

// Walks the names down from the root, asking the disk for each one until a name is missing.
// Escapes and loops through links refuse the whole path.
std::optional<fs::path> HostPath(std::string_view windowsPath) {
  auto names = WindowsNames(windowsPath);
  if (!names) return std::nullopt;
  const fs::path& root = DriveRoot();
  fs::path cur = root;
  bool missing = false;
  int hops = 0;
  for (std::size_t k = 0; k < names->size(); ++k) {
    const std::string& name = (*names)[k];
    fs::path next = cur / name;
    if (missing) {
      cur = next;
      continue;
    }
    std::error_code ec;
    fs::file_status st = fs::symlink_status(next, ec);
    if (ec || st.type() == fs::file_type::not_found) {
      auto other = FindWithoutCase(cur, name);
      if (!other) {
        missing = true;
        cur = next;
        continue;
      }
      next = cur / *other;
      // The case-insensitive match is looked up again so that its link status is known.
      st = fs::symlink_status(next, ec);
      if (ec) {
        missing = true;
        cur = next;
        continue;
      }
    }
    if (!fs::is_symlink(st)) {
      cur = next;
      continue;
    }
    auto target = FollowLink(next, hops);
    if (!target || !Within(*target, root)) return std::nullopt;
    if (k + 1 == names->size()) {
      cur = next;  // the link itself, its target checked
    } else {
      cur = *target;
      // If a link's target does not exist, the remaining names are appended without lookups.
      missing = !fs::exists(fs::symlink_status(cur, ec));
    }
  }
  return cur;
}

std::optional<fs::path> InsideDrive(const fs::path& hostPath) {
  int hops = 0;
  // Every link on the path is resolved for the check, but the caller gets back its own path
  // unchanged.
  auto physical = Physical(fs::absolute(hostPath), hops);
  if (!physical || !Within(*physical, DriveRoot())) return std::nullopt;
  return hostPath;
}

}  // namespace vcl::detail
