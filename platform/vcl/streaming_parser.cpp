// The parser of the text form-file dialect: text in, a tree of TFormObject out, nothing created.

#include <charconv>
#include <cmath>
#include <string>

#include "vcl/streaming.h"
#include "vcl/streaming_text.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Errors

namespace {
// Texts from the file (a property path, a name) are cut in messages, so a hostile file cannot make
// an error message as large as itself.
std::string Cut(const std::string& Text, size_t Limit) {
  // Keeps texts of at most Limit bytes whole; a longer one keeps its first Limit bytes plus "...",
  // so a 500-byte property path with Limit 120 becomes 123 bytes.
  return Text.size() <= Limit ? Text : Text.substr(0, Limit) + "...";
}

std::string LinePrefix(int Line, const std::string& Where) {
  std::string s = "Line " + std::to_string(Line) + ": ";
  // With an empty Where the prefix is only "Line N: ", which is what every parser failure
  // produces, since Fail passes an empty Where.
  if (!Where.empty()) s += Cut(Where, 120) + ": ";
  return s;
}
}  // namespace

// Where is cut at 120 bytes and Problem at 400, so a message stays small however large the file
// is; Line is also kept apart for callers that want the number.
EFormReadError::EFormReadError(int Line, const std::string& Where, const std::string& Problem)
    : EReadError(LinePrefix(Line, Where) + Cut(Problem, 400)), FLine(Line) {}

// ---------------------------------------------------------------------------------------------
// The parser

namespace {

// ParseObject recurses once per nesting level, so this bounds stack use; the root is depth 0, so
// at most 201 levels pass.
constexpr int kMaxDepth = 200;

class Parser {
 public:
  explicit Parser(std::string_view Text) : FText(Text) {}

  TFormObject ParseFile() {
    // Checked before any scanning, so an oversized text costs nothing beyond its length.
    if (FText.size() > kMaxFormFileSize)
      Fail("Form file too large: " + std::to_string(FText.size()) + " bytes (at most " +
           std::to_string(kMaxFormFileSize) + ")");
    SkipSpace();
    // A UTF-8 byte-order mark is allowed at the start.
    if (FText.substr(FPos, 3) == "\xEF\xBB\xBF") FPos += 3, SkipSpace();
    TFormObject root = ParseObject(0);
    SkipSpace();
    // Anything after the root's 'end' other than spaces or comments is an error, so a file holds
    // exactly one root object.
    if (!AtEnd()) Fail("End of file expected but " + Found() + " found");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& Problem) const { throw EFormReadError(FLine, "", Problem); }
  [[noreturn]] void FailAt(int Line, const std::string& Problem) const { throw EFormReadError(Line, "", Problem); }

  bool AtEnd() const { return FPos >= FText.size(); }
  char Peek(size_t Ahead = 0) const { return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0'; }

  // What stands at the position, for messages.
  std::string Found() const {
    // Identifiers are shown with their dots and cut at 40 bytes; other bytes below space or above
    // '~' are shown by code, so a UTF-8 letter shows only its first byte.
    if (AtEnd()) return "end of file";
    if (IsIdentStart(Peek())) {
      size_t e = FPos;
      while (e < FText.size() && e - FPos < 40 && (IsIdentChar(FText[e]) || FText[e] == '.')) ++e;
      return "'" + std::string(FText.substr(FPos, e - FPos)) + "'";
    }
    unsigned char c = static_cast<unsigned char>(Peek());
    if (c < 0x20 || c >= 0x7F) return "character #" + std::to_string(c);
    return "'" + std::string(1, static_cast<char>(c)) + "'";
  }

  // Only called with FPos on '\r' or '\n': a CRLF pair counts as one line, and a lone CR or LF
  // also counts as one.
  void NewLine() {
    char c = FText[FPos++];
    if (c == '\r' && Peek() == '\n') ++FPos;
    ++FLine;
  }

  // A '//' comment is skipped up to its line break but not past it; the next pass of the loop
  // counts that break through NewLine.
  void SkipSpace() {
    while (!AtEnd()) {
      char c = Peek();
      if (c == '\n' || c == '\r')
        NewLine();
      else if (c == ' ' || c == '\t' || c == '\f' || c == '\v')
        ++FPos;
      else if (c == '/' && Peek(1) == '/')
        while (!AtEnd() && Peek() != '\n' && Peek() != '\r') ++FPos;
      else
        break;
    }
  }

  // An identifier, with dots when Dotted (Font.Name).
  std::string ReadIdent(bool Dotted) {
    size_t start = FPos;
    // Returns empty without moving FPos, which callers use to tell 'nothing here' from a word.
    if (!IsIdentStart(Peek())) return {};
    while (true) {
      while (IsIdentChar(Peek())) ++FPos;
      // A dot joins only when an identifier start follows, so in "Font." the dot is left for the
      // caller to reject.
      if (Dotted && Peek() == '.' && IsIdentStart(Peek(1))) {
        ++FPos;
        continue;
      }
      break;
    }
    return std::string(FText.substr(start, FPos - start));
  }

  void Expect(char C, const char* What) {
    SkipSpace();
    if (Peek() != C) Fail(std::string(What) + " expected but " + Found() + " found");
    ++FPos;
  }

  TFormObject ParseObject(int Depth) {
    if (Depth > kMaxDepth) Fail("Objects nested too deeply");
    TFormObject obj;
    // Both callers skip space before this point, so Line is the line of the 'object' keyword.
    obj.Line = FLine;
    std::string kw = ReadIdent(false);
    if (!SameText(kw, "object")) {
      // Steps back over a wrong word so Found quotes that word rather than what follows it.
      if (!kw.empty()) FPos -= kw.size();
      Fail("'object' expected but " + Found() + " found");
    }
    SkipSpace();
    std::string first = ReadIdent(false);
    if (first.empty()) Fail("Component name expected but " + Found() + " found");
    SkipSpace();
    // Without a colon the single word is the class, and Name stays empty.
    if (Peek() == ':') {
      ++FPos;
      SkipSpace();
      obj.Name = std::move(first);
      obj.ClassName = ReadIdent(false);
      if (obj.ClassName.empty()) Fail("Class name expected but " + Found() + " found");
    } else {
      obj.ClassName = std::move(first);
    }
    while (true) {
      SkipSpace();
      size_t save = FPos;
      int line = FLine;
      std::string word = ReadIdent(true);
      if (word.empty()) Fail("Property, 'object' or 'end' expected but " + Found() + " found");
      if (SameText(word, "end")) break;
      if (SameText(word, "object")) {
        // Rewinds to before 'object' so the nested call reads the keyword itself and its Line is
        // right.
        FPos = save;
        obj.Children.push_back(ParseObject(Depth + 1));
        continue;
      }
      TFormProperty prop;
      prop.Name = std::move(word);
      prop.Line = line;
      Expect('=', "'='");
      SkipSpace();
      // SkipSpace crosses line breaks, so a value may start on a later line than its name; the
      // value's Line is where it starts.
      prop.Value = ParseValue(false);
      obj.Properties.push_back(std::move(prop));
    }
    return obj;
  }

  // InList is true only for items of a '(' list, so a list inside a list falls through to 'Value
  // expected'.
  TFormValue ParseValue(bool InList) {
    TFormValue v;
    v.Line = FLine;
    char c = Peek();
    if (c == '\'' || c == '#') {
      v.Kind = TFormValue::vkString;
      v.Str = ParseString();
    } else if (c == '-' || c == '+' || (c >= '0' && c <= '9') || c == '$') {
      ParseNumber(v);
    } else if (IsIdentStart(c)) {
      v.Kind = TFormValue::vkIdent;
      v.Str = ReadIdent(true);
    } else if (c == '[') {
      ++FPos;
      v.Kind = TFormValue::vkSet;
      SkipSpace();
      if (Peek() != ']') {
        while (true) {
          SkipSpace();
          std::string id = ReadIdent(false);
          if (id.empty()) Fail("Identifier expected but " + Found() + " found");
          v.Items.push_back(std::move(id));
          SkipSpace();
          if (Peek() == ',') {
            ++FPos;
            continue;
          }
          break;
        }
      }
      Expect(']', "']'");
    } else if (c == '(' && !InList) {
      ++FPos;
      v.Kind = TFormValue::vkList;
      while (true) {
        SkipSpace();
        if (Peek() == ')') {
          ++FPos;
          break;
        }
        // Needed because ParseValue at end of file would only report 'Value expected'; this names
        // the missing ')'.
        if (AtEnd()) Fail("')' expected but end of file found");
        v.List.push_back(ParseValue(true));
      }
    } else if (c == '{') {
      ++FPos;
      v.Kind = TFormValue::vkBinary;
      ParseBinary(v.Bytes);
    } else {
      Fail("Value expected but " + Found() + " found");
    }
    return v;
  }

  // Standard UTF-8 encoding; for example cp 233 gives 0xC3 0xA9. Callers pass only scalar values,
  // never surrogates or values above 0x10FFFF.
  static void AppendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Quoted parts and #nn characters side by side, and such runs joined by '+'.
  std::string ParseString() {
    std::string s;
    while (true) {
      char c = Peek();
      if (c == '\'') {
        ++FPos;
        while (true) {
          // A quoted part cannot span lines; two quotes in a row stand for one quote, as in
          // 'It''s'.
          if (AtEnd() || Peek() == '\r' || Peek() == '\n') Fail("Unterminated string");
          char d = FText[FPos++];
          if (d == '\'') {
            if (Peek() == '\'') {
              s += '\'';
              ++FPos;
              continue;
            }
            break;
          }
          s += d;
        }
      } else if (c == '#') {
        ++FPos;
        uint64_t cp = 0;
        size_t digits = 0;
        const size_t first = FPos;
        while (Peek() >= '0' && Peek() <= '9') {
          cp = cp * 10 + static_cast<uint64_t>(Peek() - '0');
          ++FPos;
          // Stops after the 8th digit, so cp stays at most 99999999 and cannot overflow before the
          // range check.
          if (++digits > 7) break;
        }
        if (digits == 0) Fail("Character code expected after '#'");
        if (digits > 7)
          Fail("Character code #" + std::string(FText.substr(first, 7)) + "... has more than 7 digits");
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) Fail("Invalid character code #" + std::to_string(cp));
        AppendUtf8(s, static_cast<uint32_t>(cp));
      } else {
        // A '+' after the run (possibly on the next line) continues the string.
        size_t save = FPos;
        int line = FLine;
        SkipSpace();
        if (Peek() == '+') {
          ++FPos;
          SkipSpace();
          // After a '+' the next part must be quoted or a #code; a loose '+' at the end is an
          // error.
          if (Peek() != '\'' && Peek() != '#') Fail("String expected but " + Found() + " found");
          continue;
        }
        FPos = save;
        FLine = line;
        break;
      }
    }
    return s;
  }

  void ParseNumber(TFormValue& v) {
    size_t start = FPos;
    bool negative = false;
    // negative is set only by '-'; a '+' is consumed and changes nothing.
    if (Peek() == '-' || Peek() == '+') negative = FText[FPos++] == '-';
    if (IsIdentStart(Peek())) {
      std::string id = ReadIdent(false);
      if (SameText(id, "INF")) {
        v.Kind = TFormValue::vkFloat;
        v.Float = negative ? -HUGE_VALL : HUGE_VALL;
        return;
      }
      if (SameText(id, "NAN")) {  // a sign on NAN changes nothing, as on INF it only picks the end
        v.Kind = TFormValue::vkFloat;
        v.Float = std::numeric_limits<long double>::quiet_NaN();
        return;
      }
      // Points just past the sign, so for "-Foo" the message quotes 'Foo'.
      FPos = start + 1;
      Fail("Number expected but " + Found() + " found");
    }
    if (Peek() == '$') {
      ++FPos;
      uint64_t n = 0;
      size_t digits = 0;
      while (std::isxdigit(static_cast<unsigned char>(Peek()))) {
        char h = Peek();
        int d = h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10;
        // Fails on the 17th digit, before the multiply, so n never wraps; 16 digits can still
        // exceed int64, which the next check catches.
        if (++digits > 16) Fail("Number out of range");
        n = n * 16 + static_cast<uint64_t>(d);
        ++FPos;
      }
      if (digits == 0) Fail("Hexadecimal digits expected after '$'");
      v.Kind = TFormValue::vkInteger;
      if (n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail("Number out of range");
      v.Int = negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
      return;
    }
    size_t digitsStart = FPos;
    while (Peek() >= '0' && Peek() <= '9') ++FPos;
    if (FPos == digitsStart) Fail("Number expected but " + Found() + " found");
    bool isFloat = false;
    // A dot counts only with a digit after it, so "1." leaves the dot, and the check below then
    // rejects it.
    if (Peek() == '.' && Peek(1) >= '0' && Peek(1) <= '9') {
      isFloat = true;
      ++FPos;
      while (Peek() >= '0' && Peek() <= '9') ++FPos;
    }
    if ((Peek() == 'e' || Peek() == 'E') &&
        ((Peek(1) >= '0' && Peek(1) <= '9') ||
         ((Peek(1) == '-' || Peek(1) == '+') && Peek(2) >= '0' && Peek(2) <= '9'))) {
      isFloat = true;
      FPos += 2;
      while (Peek() >= '0' && Peek() <= '9') ++FPos;
    }
    // Rejects numbers glued to letters or dots, such as "12px" or "1.2.3".
    if (IsIdentChar(Peek()) || Peek() == '.') Fail("Invalid number");
    // The sign is not part of digits; it is applied after conversion.
    std::string_view digits = FText.substr(digitsStart, FPos - digitsStart);
    if (isFloat) {
      long double f = 0;
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), f);
      // On out-of-range from_chars leaves f unchanged, so the direction is read from the exponent:
      // "1E99999" gives infinity, "1E-99999" gives 0. The index after 'e' is valid because the
      // exponent check above requires a sign or digit there.
      if (ec == std::errc::result_out_of_range) {
        // Too large overflows to infinity; too small underflows to zero.
        bool big = digits.find_first_of("eE") != std::string_view::npos &&
                   digits[digits.find_first_of("eE") + 1] != '-';
        f = big ? HUGE_VALL : 0.0L;
      } else if (ec != std::errc() || p != digits.data() + digits.size()) {
        Fail("Invalid number");
      }
      v.Kind = TFormValue::vkFloat;
      v.Float = negative ? -f : f;
    } else {
      uint64_t n = 0;
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      // The negative limit is one larger, so -9223372036854775808 is accepted and 0 - n yields its
      // two's-complement value.
      const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
      if (ec != std::errc() || p != digits.data() + digits.size() || n > limit) Fail("Number out of range");
      v.Kind = TFormValue::vkInteger;
      v.Int = negative ? static_cast<int64_t>(0 - n) : static_cast<int64_t>(n);
    }
  }

  // Spaces, tabs and line breaks may stand anywhere, even between the two digits of a byte: "{4
  // 2}" gives the single byte 0x42.
  void ParseBinary(std::vector<uint8_t>& Bytes) {
    int high = -1;
    while (true) {
      if (AtEnd()) Fail("'}' expected but end of file found");
      char c = Peek();
      if (c == '}') {
        ++FPos;
        break;
      }
      if (c == '\r' || c == '\n') {
        NewLine();
        continue;
      }
      if (c == ' ' || c == '\t') {
        ++FPos;
        continue;
      }
      if (!std::isxdigit(static_cast<unsigned char>(c))) Fail("Hexadecimal digit expected but " + Found() + " found");
      // OR-ing 0x20 lowercases 'A' to 'F', so both cases map to 10 to 15.
      int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      ++FPos;
      if (high < 0) {
        high = d;
      } else {
        Bytes.push_back(static_cast<uint8_t>(high * 16 + d));
        high = -1;
      }
    }
    // A leftover high digit means an odd count, such as "{ABC}".
    if (high >= 0) Fail("Binary data has an odd number of digits");
  }

  // Only a view: the text must outlive the parser, which holds within ParseFormText.
  std::string_view FText;
  size_t FPos = 0;
  // Lines are numbered from 1 and advanced only through NewLine.
  int FLine = 1;
};

}  // namespace

// Each call parses with a fresh Parser, so position and line count start over every time.
TFormObject ParseFormText(std::string_view Text) { return Parser(Text).ParseFile(); }

}  // namespace vcl
