// The report list's filter expressions: wildcard texts, boolean word expressions and regular
// expressions (PCRE2).
#include "replist/orv_replist_filter.h"

// Selects the 8-bit code unit API before pcre2.h is included, so the generic pcre2_* names used
// below resolve to the UTF-8 functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstring>

#include "foundation/orv_core_detail.h"
#include "replist/orv_replist_view.h"
#include "vcl/sysutils.h"

namespace orv {

namespace {

// Enough for any sensible pattern on a 255-byte cell; a catastrophic one stops here within
// milliseconds.
constexpr uint32_t kGrepMatchLimit = 200000;
// Both limits go into the match context in the constructor; exceeding either makes pcre2_match
// fail instead of running on, which GrepMatch turns into an error.
constexpr uint32_t kGrepDepthLimit = 10000;

[[noreturn]] void SyntaxError(const std::string& What, size_t Pos) {
  // Pos is zero-based and is reported one-based, so an error at the first character reads "at
  // position 1".
  throw EORVRepListError("Filter expression: " + What + " at position " + std::to_string(Pos + 1));
}

std::string Fold(std::string s) {
  // Uses the same table as CellText, so folded terms and folded cells compare byte for byte.
  for (char& c : s) c = static_cast<char>(detail::kAnsiFold[static_cast<uint8_t>(c)]);
  return s;
}

// The cell without its check character, folded into Scratch when ignoring case.
std::string_view CellText(std::string_view raw, bool check, bool fold, std::string& Scratch) {
  // A check column's first character is the check mark, not text; an empty cell is left as it is.
  if (check && !raw.empty()) raw.remove_prefix(1);
  if (!fold) return raw;
  // The returned view points into Scratch, so it stays valid only until the same buffer is reused.
  Scratch.assign(raw);
  for (char& c : Scratch) c = static_cast<char>(detail::kAnsiFold[static_cast<uint8_t>(c)]);
  return Scratch;
}

// Position of the first place at or after From where Seg matches, "?" matching any byte.
size_t FindWild(std::string_view s, std::string_view Seg, size_t From) {
  // Without "?" this is a plain substring search; with it, every start is tried, e.g. Seg "a?c" in
  // "xabc" from 0 fails at 0 and matches at 1.
  if (Seg.find('?') == std::string_view::npos) return s.find(Seg, From);
  if (Seg.size() > s.size()) return std::string_view::npos;
  for (size_t i = From; i + Seg.size() <= s.size(); ++i) {
    size_t k = 0;
    while (k < Seg.size() && (Seg[k] == '?' || Seg[k] == s[i + k])) ++k;
    if (k == Seg.size()) return i;
  }
  return std::string_view::npos;
}

bool Blank(std::string_view s) {
  // An empty string counts as blank, so an empty expression matches every row.
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

// ---- the compiled regular expression ------------------------------------------------------------

struct TRLFilter::TGrep {
  pcre2_code* Code = nullptr;
  pcre2_match_data* Match = nullptr;
  pcre2_match_context* Context = nullptr;
  // Frees all three handles; the constructor may throw after creating only some of them, and
  // PCRE2's free functions ignore null pointers.
  ~TGrep() {
    pcre2_match_data_free(Match);
    pcre2_match_context_free(Context);
    pcre2_code_free(Code);
  }
};

bool TRLFilter::GrepMatch(std::string_view cell) const {
  // Cells are ANSI; ASCII cells are already UTF-8, the others are converted.
  std::string_view subject = cell;
  // Only bytes of 0x80 and above need conversion; the converted text lives in FScratch for the
  // duration of the match.
  if (std::any_of(cell.begin(), cell.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; })) {
    FScratch = vcl::AnsiToUtf8(cell);
    subject = FScratch;
  }
  // The UTF check is skipped because the subject is either pure ASCII or the output of AnsiToUtf8.
  const int rc = pcre2_match(FGrep->Code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                             PCRE2_NO_UTF_CHECK, FGrep->Match, FGrep->Context);
  // A zero result still means a match; it only reports that the match data had too few slots.
  if (rc >= 0) return true;
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  // Every resource-limit failure gets one message, since the pattern is at fault rather than this
  // cell.
  if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
      rc == PCRE2_ERROR_JIT_STACKLIMIT)
    throw EORVRepListError("Filter expression: the regular expression exceeds the match limit");
  // Any other negative code is reported with PCRE2's own message text.
  PCRE2_UCHAR msg[256];
  pcre2_get_error_message(rc, msg, sizeof msg);
  throw EORVRepListError(std::string("Filter expression: ") + reinterpret_cast<const char*>(msg));
}

// ---- the boolean syntax -------------------------------------------------------------------------

// Recursive descent over the expression:
//   or   := and { "OR" and }
//   and  := not { ["AND"] not }
//   not  := "NOT" not | atom
//   atom := word | "phrase" | "(" or ")"
class TRLFilter::TParser {
 public:
  // The parser appends nodes and terms directly into F's vectors and returns node indices, not
  // pointers.
  TParser(TRLFilter& F, std::string_view Text) : FF(F), FText(Text) {}

  int Parse() {
    const int root = ParseOr(0);
    Skip();
    if (FPos < FText.size()) {
      // A stray ")" gets its own message; any other leftover text gets a generic one.
      if (FText[FPos] == ')') SyntaxError("\")\" without \"(\"", FPos);
      SyntaxError("unexpected text", FPos);
    }
    return root;
  }

 private:
  enum TTok { tkEnd, tkWord, tkPhrase, tkOpen, tkClose, tkAnd, tkOr, tkNot };

  void Skip() {
    while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t')) ++FPos;
  }
  // A word ends at a blank, a parenthesis or a quote, so "a(b" reads as the word "a" followed by
  // "(".
  size_t WordEnd(size_t p) const {
    while (p < FText.size() && FText[p] != ' ' && FText[p] != '\t' && FText[p] != '(' && FText[p] != ')' &&
           FText[p] != '"')
      ++p;
    return p;
  }
  // The kind of the next token, without consuming it.
  TTok Peek() {
    Skip();
    if (FPos >= FText.size()) return tkEnd;
    const char c = FText[FPos];
    if (c == '(') return tkOpen;
    if (c == ')') return tkClose;
    if (c == '"') return tkPhrase;
    const std::string_view w = FText.substr(FPos, WordEnd(FPos) - FPos);
    // Keywords are recognised only as whole uppercase words; "and" or "ANDx" is an ordinary search
    // word.
    if (w == "AND") return tkAnd;
    if (w == "OR") return tkOr;
    if (w == "NOT") return tkNot;
    return tkWord;
  }
  void Consume(TTok t) {
    // Every other token consumed here is a word or keyword, so the parser advances to the end of
    // that word.
    if (t == tkOpen || t == tkClose) ++FPos;
    else FPos = WordEnd(FPos);
  }
  int Add(TNode::TKind k, int a, int b) {
    FF.FNodes.push_back(TNode{k, a, b});
    // A node is always added after its children, so a child's index is always lower than its
    // parent's.
    return static_cast<int>(FF.FNodes.size()) - 1;
  }
  void Deeper(int depth) const {
    // Depth grows by one for each NOT and each pair of parentheses, which bounds the recursion.
    if (depth > kMaxFilterNesting) SyntaxError("nesting too deep", FPos);
  }

  int ParseOr(int depth) {
    int left = ParseAnd(depth);
    while (Peek() == tkOr) {
      Consume(tkOr);
      // Left-associative: "a OR b OR c" builds Or(Or(a, b), c).
      left = Add(TNode::nkOr, left, ParseAnd(depth));
    }
    return left;
  }
  int ParseAnd(int depth) {
    int left = ParseNot(depth);
    for (;;) {
      const TTok t = Peek();
      if (t == tkAnd) {
        Consume(t);
      } else if (t != tkWord && t != tkPhrase && t != tkOpen && t != tkNot) {
        return left;
      }
      left = Add(TNode::nkAnd, left, ParseNot(depth));
    }
  }
  int ParseNot(int depth) {
    Deeper(depth);
    if (Peek() == tkNot) {
      Consume(tkNot);
      // A NOT node has only one child, and B is set to -1.
      return Add(TNode::nkNot, ParseNot(depth + 1), -1);
    }
    return ParseAtom(depth);
  }
  int ParseAtom(int depth) {
    const TTok t = Peek();
    switch (t) {
      case tkWord: {
        const size_t end = WordEnd(FPos);
        const int term = AddTerm(FText.substr(FPos, end - FPos));
        FPos = end;
        return Add(TNode::nkTerm, term, -1);
      }
      case tkPhrase: {
        const size_t start = FPos;
        // A phrase runs verbatim, blanks included, up to the next quote; there is no escape for a
        // quote inside it.
        const size_t close = FText.find('"', FPos + 1);
        if (close == std::string_view::npos) SyntaxError("unterminated \"", start);
        // An empty phrase "" yields an empty term, and find of an empty string succeeds on every
        // cell.
        const int term = AddTerm(FText.substr(FPos + 1, close - FPos - 1));
        FPos = close + 1;
        return Add(TNode::nkTerm, term, -1);
      }
      case tkOpen: {
        const size_t open = FPos;
        Consume(t);
        if (Peek() == tkClose) SyntaxError("empty parentheses", FPos);
        const int inner = ParseOr(depth + 1);
        // The error points at the unmatched "(", not at the place where parsing stopped.
        if (Peek() != tkClose) SyntaxError("\"(\" without \")\"", open);
        Consume(tkClose);
        return inner;
      }
      case tkEnd:
        // Reached, for example, when the text ends after an operator, as in "a AND".
        SyntaxError("a word is missing", FPos);
      default:
        // Reached when a ")", AND or OR stands where an operand should be, as in "OR b".
        SyntaxError("a word is missing before \"" + std::string(FText.substr(FPos, WordEnd(FPos) - FPos)) + "\"",
                    FPos);
    }
  }
  int AddTerm(std::string_view utf8) {
    // Terms are converted to ANSI because cells are ANSI, and they are folded under the same rule
    // as CellText.
    std::string t = vcl::Utf8ToAnsi(utf8);
    FF.FTerms.push_back(FF.FIgnoreCase ? Fold(std::move(t)) : std::move(t));
    return static_cast<int>(FF.FTerms.size()) - 1;
  }

  TRLFilter& FF;
  std::string_view FText;
  size_t FPos = 0;
};

bool TRLFilter::TermMatch(int Term, const std::vector<std::string_view>& cells) const {
  const std::string& t = FTerms[static_cast<size_t>(Term)];
  // A term is satisfied when it occurs as a substring of any one of the row's cells.
  return std::any_of(cells.begin(), cells.end(), [&](std::string_view c) { return c.find(t) != c.npos; });
}

bool TRLFilter::Eval(int Node, const std::vector<std::string_view>& cells) const {
  const TNode& n = FNodes[static_cast<size_t>(Node)];
  switch (n.Kind) {
    case TNode::nkTerm: return TermMatch(n.A, cells);
    case TNode::nkNot: return !Eval(n.A, cells);
    // Evaluation short-circuits, so the right side of AND and OR is skipped when the left side
    // decides the result.
    case TNode::nkAnd: return Eval(n.A, cells) && Eval(n.B, cells);
    case TNode::nkOr: return Eval(n.A, cells) || Eval(n.B, cells);
  }
  return false;
}

// ---- the simple syntax --------------------------------------------------------------------------

bool TRLFilter::SimpleMatch(std::string_view cell) const {
  // Segments must occur in order and without overlap; each search starts where the previous match
  // ended, e.g. "ab*cd" matches "xxabyycd".
  size_t pos = 0;
  for (const std::string& seg : FSegments) {
    const size_t at = FindWild(cell, seg, pos);
    if (at == std::string_view::npos) return false;
    pos = at + seg.size();
  }
  return true;
}

// ---- construction and row matching --------------------------------------------------------------

TRLFilter::TRLFilter(std::string_view Expression, TFilterMode Mode, bool IgnoreCase)
    : FMode(Mode), FIgnoreCase(IgnoreCase) {
  // Any unrecognised mode value is treated as the simple syntax.
  if (FMode != fmBoolean && FMode != fmGrep) FMode = fmSimple;
  if (Blank(Expression)) {
    FMatchesAll = true;
    return;
  }
  switch (FMode) {
    case fmSimple: {
      std::string p = vcl::Utf8ToAnsi(Expression);
      if (IgnoreCase) p = Fold(std::move(p));
      size_t start = 0;
      for (;;) {
        const size_t star = p.find('*', start);
        // Empty pieces between adjacent stars are dropped, so "**a*" yields the single segment
        // "a".
        const std::string seg = p.substr(start, star == std::string::npos ? std::string::npos : star - start);
        if (!seg.empty()) FSegments.push_back(seg);
        if (star == std::string::npos) break;
        start = star + 1;
      }
      FMatchesAll = FSegments.empty();  // only stars
      break;
    }
    case fmBoolean:
      FRoot = TParser(*this, Expression).Parse();
      break;
    case fmGrep: {
      FGrep = std::make_unique<TGrep>();
      int err = 0;
      PCRE2_SIZE at = 0;
      // The pattern is compiled from the UTF-8 expression; UCP makes \w, \d and caseless matching
      // follow Unicode properties.
      uint32_t options = PCRE2_UTF | PCRE2_UCP;
      if (IgnoreCase) options |= PCRE2_CASELESS;
      FGrep->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Expression.data()), Expression.size(), options,
                                  &err, &at, nullptr);
      if (FGrep->Code == nullptr) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(err, msg, sizeof msg);
        SyntaxError(reinterpret_cast<const char*>(msg), at);
      }
      pcre2_jit_compile(FGrep->Code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter when absent
      FGrep->Match = pcre2_match_data_create_from_pattern(FGrep->Code, nullptr);
      FGrep->Context = pcre2_match_context_create(nullptr);
      // Throwing here still releases Code, because FGrep's destructor runs for the already-built
      // member.
      if (FGrep->Match == nullptr || FGrep->Context == nullptr) throw std::bad_alloc();
      pcre2_set_match_limit(FGrep->Context, kGrepMatchLimit);
      pcre2_set_depth_limit(FGrep->Context, kGrepDepthLimit);
      break;
    }
  }
}

// Defined here, where TGrep is complete, so that the unique_ptr can delete it.
TRLFilter::~TRLFilter() = default;

bool TRLFilter::MatchesRow(const TStringArray& Strings, int Row, const std::vector<int>& Cols,
                           const std::vector<bool>& CheckCols) const {
  if (FMatchesAll) return true;
  // Negative or out-of-range column indices are treated as ordinary columns.
  const auto isCheck = [&](int c) { return c >= 0 && static_cast<size_t>(c) < CheckCols.size() && CheckCols[c]; };
  if (FMode == fmBoolean) {
    // Folded copies must outlive the views: one buffer per column, reused from row to row.
    FCells.clear();
    // The buffers only ever grow, so each column keeps its allocation across rows.
    if (FFolded.size() < Cols.size()) FFolded.resize(Cols.size());
    for (size_t i = 0; i < Cols.size(); ++i)
      FCells.push_back(CellText(Strings.GetStringView(Cols[i], Row), isCheck(Cols[i]), FIgnoreCase, FFolded[i]));
    // The whole expression is evaluated against all the columns together, so in "a b" the a can be
    // found in one column and the b in another.
    return Eval(FRoot, FCells);
  }
  // In simple and grep mode, a row matches as soon as any single column matches.
  for (int c : Cols) {
    std::string_view raw = Strings.GetStringView(c, Row);
    if (FMode == fmGrep) {
      // Grep cells are not folded here, because case is handled by the PCRE2_CASELESS compile
      // option.
      if (isCheck(c) && !raw.empty()) raw.remove_prefix(1);
      if (GrepMatch(raw)) return true;
    } else if (SimpleMatch(CellText(raw, isCheck(c), FIgnoreCase, FScratch))) {
      return true;
    }
  }
  return false;
}

}  // namespace orv
