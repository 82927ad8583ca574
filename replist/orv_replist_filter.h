// The filter expressions of the report list: a compiled expression that decides whether a row's
// cells match, in one of three syntaxes.
//
// Every syntax looks for its matches inside cell texts (a match may lie anywhere in a cell); a row
// matches when any of the searched columns matches (the boolean syntax decides each word by all the
// searched columns together, see below). Cells are the container's ANSI bytes, check characters
// left out; the expression is UTF-8. IgnoreCase folds the letters of the ANSI code page (A..Z,
// À..Þ, Š, Œ, Ž, Ÿ) in fmSimple and fmBoolean, and every Unicode letter in fmGrep. An empty
// expression (or one of blanks only) matches every row in every syntax.
//
// fmSimple   a text that must occur in the cell, where "*" stands for any run of characters
//            (also none) and "?" for exactly one character:
//                "smi"      Smith, Blacksmith          "s*th"   Smith, South, "s th"
//                "m?ller"   Müller, Moller             "*"      every cell
//            There is no escape: "*" and "?" are always wildcards.
//
// fmBoolean  words and "quoted phrases" combined with the operators AND, OR and NOT (upper case;
//            a lower-case "and" is an ordinary word) and parentheses. Two terms next to each other
//            without an operator are joined by AND. Precedence NOT > AND > OR:
//                red OR green AND NOT blue   =   red OR (green AND (NOT blue))
//            A word or phrase is true for a row when it occurs in any searched cell of the row; so
//            "red AND blue" also matches a row with red in one column and blue in another. Words
//            end at a blank, a parenthesis or a double quote; a phrase keeps its blanks and may
//            hold the operator words. A syntax error raises EORVRepListError naming the 1-based
//            character position: "Filter expression: ... at position N". Nesting is limited to
//            kMaxFilterNesting levels, so no expression can exhaust the stack.
//
// fmGrep     a Perl-compatible regular expression (PCRE2, UTF-8 mode), compiled once per filter,
//            with the JIT compiler where the system has it. Each cell is matched under a match
//            limit, so no pattern can hang the program: a cell that reaches the limit raises
//            EORVRepListError ("... exceeds the match limit"), as does a pattern that does not
//            compile (with the compiler's message and position).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/orv_core.h"

namespace orv {

// How FilterAndSort reads its expression: see above.
enum TFilterMode : int { fmSimple, fmBoolean, fmGrep };

inline constexpr int kMaxFilterNesting = 200;

class TRLFilter {
 public:
  // Compiles Expression; raises EORVRepListError for a syntax error.
  TRLFilter(std::string_view Expression, TFilterMode Mode, bool IgnoreCase);
  ~TRLFilter();
  TRLFilter(const TRLFilter&) = delete;
  TRLFilter& operator=(const TRLFilter&) = delete;

  // True when the expression matches everything (it is empty).
  bool MatchesAll() const { return FMatchesAll; }
  // Whether row Row (a place of the current order) of Strings matches in the columns Cols. The
  // cells are read in place, with their check characters skipped in the columns CheckCols marks
  // (indexed by column; shorter vectors mean no check column).
  bool MatchesRow(const TStringArray& Strings, int Row, const std::vector<int>& Cols,
                  const std::vector<bool>& CheckCols) const;

 private:
  struct TGrep;
  struct TNode {
    enum TKind : uint8_t { nkTerm, nkNot, nkAnd, nkOr } Kind;
    int A = -1, B = -1;  // operands (node indexes); a term's index into FTerms in A
  };
  class TParser;

  bool SimpleMatch(std::string_view cell) const;
  bool TermMatch(int Term, const std::vector<std::string_view>& cells) const;
  bool Eval(int Node, const std::vector<std::string_view>& cells) const;
  bool GrepMatch(std::string_view cell) const;

  TFilterMode FMode;
  bool FIgnoreCase;
  bool FMatchesAll = false;
  // fmSimple: the pattern split at "*" (ANSI bytes, folded when ignoring case).
  std::vector<std::string> FSegments;
  // fmBoolean: terms (ANSI bytes, folded when ignoring case) and the expression tree.
  std::vector<std::string> FTerms;
  std::vector<TNode> FNodes;
  int FRoot = -1;
  std::unique_ptr<TGrep> FGrep;
  // Scratch for the cells of one row (filtering runs on the user-interface thread only).
  mutable std::vector<std::string_view> FCells;
  mutable std::vector<std::string> FFolded;
  mutable std::string FScratch;
};

}  // namespace orv
