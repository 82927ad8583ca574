// Base services: string helpers, fixed-point text, line reading, passwords and folder paths.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

#include "foundation/orv_core.h"
#include "foundation/orv_core_detail.h"

namespace orv {

// The result always has exactly n characters: ("abc", 5) gives "abc  " and ("abcdef", 3) gives
// "abc".
std::string LeftString(std::string_view s, int n) {
  if (n <= 0) return {};
  std::string r(s.substr(0, static_cast<size_t>(n)));
  r.resize(static_cast<size_t>(n), ' ');
  return r;
}

std::string EnsureTrailingChar(char c, std::string_view s) {
  std::string r(s);
  // An empty input yields just the character itself.
  if (r.empty() || r.back() != c) r += c;
  return r;
}

std::string EnsureTrailingBkSlash(std::string_view s) { return EnsureTrailingChar('\\', s); }

std::string StripLeadingChars(char c, std::string_view s) {
  // An empty input, or one made only of c, gives an empty string.
  size_t i = s.find_first_not_of(c);
  return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}

std::string StripTrailingChars(char c, std::string_view s) {
  size_t i = s.find_last_not_of(c);
  return i == std::string_view::npos ? std::string() : std::string(s.substr(0, i + 1));
}

std::string RemoveControlChars(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char ch : s) {
    auto u = static_cast<unsigned char>(ch);
    // Drops bytes 0–31 and 127; bytes of 128 and above are kept.
    if (u >= 32 && u != 127) r += ch;
  }
  return r;
}

std::string ReplaceCharInString(std::string_view s, char oldChar, char newChar) {
  std::string r(s);
  std::replace(r.begin(), r.end(), oldChar, newChar);
  return r;
}

// Returns the 1-based position of the n-th occurrence, searching from the 1-based start; a start
// below 1 counts as 1. Matches do not overlap, because the search resumes after each one: "aa" in
// "aaaa" with n = 2 gives 3. Returns 0 when not found.
int NumberedPos(std::string_view sub, std::string_view s, int start, int n, bool IgnoreCase) {
  if (sub.empty() || n < 1) return 0;
  size_t pos = start < 1 ? 0 : static_cast<size_t>(start) - 1;
  auto equalAt = [&](size_t p) {
    for (size_t k = 0; k < sub.size(); ++k) {
      auto a = static_cast<uint8_t>(s[p + k]), b = static_cast<uint8_t>(sub[k]);
      // Without case, each byte is mapped through the kAnsiFold table before comparing.
      if (IgnoreCase ? detail::kAnsiFold[a] != detail::kAnsiFold[b] : a != b) return false;
    }
    return true;
  };
  while (pos + sub.size() <= s.size()) {
    if (equalAt(pos)) {
      if (--n == 0) return static_cast<int>(pos) + 1;
      pos += sub.size();
    } else {
      ++pos;
    }
  }
  return 0;
}

// Every delimiter ends a field, so adjacent or trailing delimiters give empty items: "a,,b," with
// "," gives "a", "", "b", "". An empty input gives no items.
int Tokenize(std::string_view s, std::string_view delimiters, TOpenStringArray& Items) {
  Items.clear();
  if (s.empty()) return 0;
  size_t from = 0;
  for (;;) {
    size_t at = s.find_first_of(delimiters, from);
    Items.emplace_back(s.substr(from, at == std::string_view::npos ? at : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return static_cast<int>(Items.size());
}

std::string strff(double value, int width, int decimals) {
  width = std::clamp(width, 0, 255);
  decimals = std::clamp(decimals, 0, 20);
  std::string text;
  if (std::isnan(value)) {
    text = "NAN";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-INF" : "INF";
  } else {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    text.assign(buf, res.ptr);
    // A negative value that rounds to zero loses its sign: -0.001 with 2 decimals gives "0.00",
    // not "-0.00".
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  }
  // Text is right-aligned to `width` but never cut when longer.
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Reads ahead from the current position in 512-byte chunks. A line ends at CR, LF or CR LF, and
// the end is consumed but not returned. The Seek moves the stream back to just past the line end,
// undoing the read-ahead. With MaxLength > 0, the returned text is cut but the rest of the line is
// still consumed.
std::string ReadLnStream(vcl::TStream* Source, bool& EndOfStream, int MaxLength) {
  if (Source == nullptr) throw EORVError("ReadLnStream: no stream");
  vcl::TStream& Stream = *Source;
  std::string line;
  const int64_t size = Stream.Size();
  int64_t pos = Stream.Position();
  char buf[512];
  bool ended = false;  // a line end was consumed
  while (!ended && pos < size) {
    int64_t got = Stream.Read(buf, std::min<int64_t>(sizeof buf, size - pos));
    if (got <= 0) break;
    int64_t i = 0;
    while (i < got && buf[i] != '\r' && buf[i] != '\n') ++i;
    // Only as many bytes are appended as keep the line within MaxLength; once it is full, later
    // chunks add nothing.
    if (MaxLength <= 0 || static_cast<int>(line.size()) < MaxLength) {
      size_t keep = static_cast<size_t>(i);
      if (MaxLength > 0) keep = std::min(keep, static_cast<size_t>(MaxLength) - line.size());
      line.append(buf, keep);
    }
    if (i < got) {
      int64_t used = i + 1;
      if (buf[i] == '\r') {
        if (used < got) {
          if (buf[used] == '\n') ++used;
        } else if (pos + used < size) {
          // The CR ends the buffer: peek at the next byte; the seek below gives it back unless
          // it is the LF of a CR LF.
          char next;
          if (Stream.Read(&next, 1) == 1 && next == '\n') ++used;
        }
      }
      Stream.Seek(pos + used, vcl::soBeginning);
      pos += used;
      ended = true;
    } else {
      pos += got;
    }
  }
  EndOfStream = Stream.Position() >= size;
  return line;
}

// Each of the up to 255 characters is drawn uniformly from the 62 letters and digits, straight
// from std::random_device.
std::string InventPassword(int length) {
  static constexpr std::string_view kChars =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  length = std::clamp(length, 0, 255);
  std::random_device source;
  std::uniform_int_distribution<size_t> pick(0, kChars.size() - 1);
  std::string r;
  r.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) r += kChars[pick(source)];
  return r;
}

bool DirExists(std::string_view path) { return vcl::DirectoryExists(path); }

// Trailing separators are ignored, and the result ends in one backslash even when the input used
// '/'. For example, "C:\a\b\" gives "C:\a\", "C:\a" gives "C:\", and "\a" gives "\".
std::string ParentDir(std::string_view path) {
  auto isSep = [](char c) { return c == '\\' || c == '/'; };
  size_t end = path.size();
  while (end > 0 && isSep(path[end - 1])) --end;
  if (end == 0 || (end == 2 && path[1] == ':')) return {};  // "", "\" or a drive root
  size_t cut = end;
  while (cut > 0 && !isSep(path[cut - 1])) --cut;
  if (cut == 0) return {};  // a bare name: no parent to walk to
  std::string parent(path.substr(0, cut - 1));
  while (!parent.empty() && isSep(parent.back())) parent.pop_back();
  if (parent.empty()) return "\\";
  return parent + '\\';
}

}  // namespace orv
