// The numeric table editor's clipboard exchange: the internal copy buffer with values and states,
// the plain-text clipboard written by Copy, and the number scanner behind Extract from Clipboard.
//
// Sections: clipboard fields; the number scanner; the editor's commands.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ntabed/orv_ntabed.h"
#include "ntabed/orv_ntabed_impl.h"
#include "vcl/clipbrd.h"

namespace orv {

using namespace vcl;

// ---- Clipboard fields ---------------------------------------------------------------------------

namespace {

constexpr size_t FieldBufferSize = 512;  // fixed point of the largest Double with 10 decimals fits

// Rewrites the exponent of a C scientific text in Buf (of length Len, "-1.5e+03") as "E" + sign +
// four digits; returns the new length.
size_t FourDigitExponent(char* Buf, size_t Len) {
  size_t e = 0;
  while (e < Len && Buf[e] != 'e' && Buf[e] != 'E') ++e;
  if (e == Len) return Len;
  int exponent = 0;
  for (size_t i = e + 2; i < Len; ++i) exponent = exponent * 10 + (Buf[i] - '0');
  const bool negative = Buf[e + 1] == '-';
  Buf[e] = 'E';
  Buf[e + 1] = negative ? '-' : '+';
  for (int i = 5; i >= 2; --i, exponent /= 10) Buf[e + size_t(i)] = char('0' + exponent % 10);
  return e + 6;
}

// Writes the field into Buf (FieldBufferSize bytes) and returns its length.
size_t WriteClipField(char* Buf, double x, uint8_t State, int p, bool FullPrec) {
  if ((State & (dtsNotANumber | dtsEmpty)) != 0 || !std::isfinite(x)) {
    std::memcpy(Buf, "####", 4);
    return 4;
  }
  if (x == 0) x = 0;  // no "-0"
  if (FullPrec) {
    // Sign position, one digit, ".", 13 fraction digits, "E", sign, four digits: 22 characters.
    const int n = std::snprintf(Buf, FieldBufferSize, "% .13E", x);
    return FourDigitExponent(Buf, size_t(n));
  }
  if (p >= 0) return size_t(std::snprintf(Buf, FieldBufferSize, "%.*f", std::min(p, TNTabEd::MaxPrecision), x));
  const auto [end, ec] = std::to_chars(Buf, Buf + FieldBufferSize - 8, x, std::chars_format::scientific);
  if (ec != std::errc()) {
    std::memcpy(Buf, "0e+00", 5);
    return FourDigitExponent(Buf, 5);
  }
  return FourDigitExponent(Buf, size_t(end - Buf));
}

}  // namespace

std::string NTabEdClipField(double x, uint8_t State, int p, bool FullPrec) {
  char buf[FieldBufferSize];
  return std::string(buf, WriteClipField(buf, x, State, p, FullPrec));
}

// ---- The number scanner -------------------------------------------------------------------------

namespace {

// The text as the scanner sees it: TAB and CR as blanks, one blank after the end.
struct TScanText {
  std::string_view Text;
  size_t Length() const { return Text.size() + 1; }
  char At(size_t i) const {
    if (i >= Text.size()) return ' ';
    const char ch = Text[i];
    return ch == '\t' || ch == '\r' ? ' ' : ch;
  }
};

bool Starting(char ch) { return ch == '+' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9'); }

enum TCharClass { ccBlank, ccSign, ccDigit, ccSeparator, ccExp, ccOther };
constexpr int End = 0, Invalid = -1;
// Next state by state (1 to 8) and character class.
constexpr int Next[9][6] = {
    {},
    {1, 2, 3, 4, Invalid, Invalid},
    {Invalid, Invalid, 3, 4, Invalid, Invalid},
    {End, End, 3, 4, 6, End},
    {End, End, 5, Invalid, 6, End},
    {End, End, 5, Invalid, 6, End},
    {Invalid, 7, 8, Invalid, Invalid, End},
    {Invalid, Invalid, 8, Invalid, Invalid, End},
    {End, End, 8, End, End, End},
};

TCharClass Classify(char ch) {
  switch (ch) {
    case ' ': return ccBlank;
    case '+':
    case '-': return ccSign;
    case '.':
    case ',': return ccSeparator;
    case 'E': return ccExp;
    default: return ch >= '0' && ch <= '9' ? ccDigit : ccOther;
  }
}

// The value of a token the scanner accepted: sign, digits with "." and an optional exponent.
double TokenValue(std::string token) {
  // The common case, digits with a point inside and perhaps a whole exponent, converts as it is.
  {
    const char* first = token.data() + (!token.empty() && token[0] == '+');
    const char* last = token.data() + token.size();
    double x = 0;
    const char c0 = first < last ? first[first[0] == '-'] : '.';
    const char cz = token.empty() ? '.' : token.back();
    if (c0 >= '0' && c0 <= '9' && cz >= '0' && cz <= '9' && token.find(".E") == std::string::npos) {
      const auto [ptr, ec] = std::from_chars(first, last, x, std::chars_format::general);
      if (ec == std::errc() && ptr == last) return x;
    }
  }
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.erase(0, 1);
  }
  // An incomplete exponent counts as none.
  while (!token.empty() && (token.back() == 'E' || token.back() == '+' || token.back() == '-')) token.pop_back();
  const size_t e = token.find('E');
  std::string mantissa = token.substr(0, e);
  const std::string exponent = e == std::string::npos ? std::string() : token.substr(e);
  if (mantissa.empty() || mantissa == ".") mantissa = "0";
  if (mantissa.front() == '.') mantissa.insert(0, "0");
  if (mantissa.back() == '.') mantissa += '0';
  const std::string text = mantissa + exponent;
  double x = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), x, std::chars_format::general);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small: the place of the first significant digit decides which.
    const size_t point = mantissa.find('.');
    const size_t first = mantissa.find_first_of("123456789");
    long magnitude = 0;
    if (first != std::string::npos) {
      const long intEnd = long(point == std::string::npos ? mantissa.size() : point);
      magnitude = long(first) < intEnd ? intEnd - long(first) - 1 : intEnd - long(first);
    }
    const long expValue = exponent.empty() ? 0 : std::strtol(exponent.c_str() + 1, nullptr, 10);
    x = magnitude + expValue > 0 ? uc_MaxDouble : 0.0;
  } else if (ec != std::errc()) {
    x = 0;
  }
  x = std::clamp(x, -uc_MaxDouble, uc_MaxDouble);
  return negative ? -x : x;
}

// Reads one number starting at Pos (a starting character); Pos ends on the character that ended it.
double ReadNumber(const TScanText& S, size_t& Pos) {
  std::string token;
  long expValue = 0;
  int state = 1;
  int next = End;
  for (;;) {
    char ch = Pos < S.Length() ? S.At(Pos) : 'Z';
    if (ch == 'e') ch = 'E';  // the only letter the scanner tells apart
    ++Pos;
    const TCharClass cls = Classify(ch);
    next = Next[state][cls];
    if (next == End || next == Invalid) break;
    if (expValue <= 4200 && cls != ccBlank) token += ch == ',' ? '.' : ch;
    if (next == 8 && cls == ccDigit) expValue = std::min(expValue * 10 + (ch - '0'), 1000000L);
    state = next;
  }
  --Pos;
  return next == Invalid ? 0.0 : TokenValue(std::move(token));
}

}  // namespace

void ScanClipNumbers(std::string_view Text, const TClipValueProc& OnValue) {
  const TScanText s{Text};
  const size_t last = s.Length() - 1;  // the blank after the end
  size_t pos = 0;
  while (pos < last && !Starting(s.At(pos))) ++pos;
  int col = 0, row = 0;
  while (pos < last && Starting(s.At(pos))) {
    const double x = ReadNumber(s, pos);
    if (OnValue) OnValue(col, row, x);
    if (col < INT_MAX) ++col;
    // Skip the character that ended the number and all up to the next one, counting lines.
    for (;;) {
      if (s.At(pos) == '\n') {
        col = 0;
        if (row < INT_MAX) ++row;
      }
      ++pos;
      if (pos >= last || Starting(s.At(pos))) break;
    }
  }
}

// ---- The editor's commands ----------------------------------------------------------------------

bool TNTabEd::SelectedBlock(int& c1, int& r1, int& c2, int& r2) const {
  const TGridRect sel = Selection();
  c1 = std::max(std::min(sel.Left, sel.Right) - FColOffset, 1);
  c2 = std::min(std::max(sel.Left, sel.Right) - FColOffset, NrOfColumns());
  r1 = std::max(std::min(sel.Top, sel.Bottom) - FRowOffset, 1);
  r2 = std::min(std::max(sel.Top, sel.Bottom) - FRowOffset, NrOfRows());
  return c1 <= c2 && r1 <= r2;
}

void TNTabEd::SelectBlock(int c1, int r1, int c2, int r2) {
  c1 = std::max(c1, 1);
  r1 = std::max(r1, 1);
  c2 = std::min(c2, NrOfColumns());
  r2 = std::min(r2, NrOfRows());
  if (c1 > c2 || r1 > r2) return;
  SetSelection(TGridRect(c1 + FColOffset, r1 + FRowOffset, c2 + FColOffset, r2 + FRowOffset));
}

void TNTabEd::PopupMenuClickCopy(TObject*) {
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  if (!SelectedBlock(c1, r1, c2, r2)) return;
  std::string text;
  char field[FieldBufferSize + 1];
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      field[0] = c == c1 ? ' ' : '\t';
      const size_t n = WriteClipField(field + 1, Data->GetElem(c, r), Data->GetCellState(c, r), GetDecPlaces(c),
                                      FClipUseFullPrec);
      text.append(field, n + 1);
    }
    text += "\r\n";
  }
  // The buffer takes the block's size first: a size it refuses leaves buffer and clipboard as
  // they were.
  FDataCopy->Resize(c2 - c1 + 1, r2 - r1 + 1);
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) {
      FDataCopy->SetElem(c - c1 + 1, r - r1 + 1, Data->GetElem(c, r));
      FDataCopy->SetCellState(c - c1 + 1, r - r1 + 1, Data->GetCellState(c, r));
    }
  Clipboard()->SetAsText(text);
  FDataCopyAvail = true;
}

void TNTabEd::PopupMenuClickPaste(TObject*) {
  if (!FDataCopyAvail) return;
  const TGridRect sel = Selection();
  const int cL = std::min(sel.Left, sel.Right) - FColOffset, rT = std::min(sel.Top, sel.Bottom) - FRowOffset;
  const int cols = FDataCopy->NrOfColumns(), rows = FDataCopy->NrOfRows();
  {
    TNTabEdSuspension hold(*this, TNTabEdSuspension::smDetachData);
    for (int j = 1; j <= rows; ++j)
      for (int i = 1; i <= cols; ++i) {
        // The table ignores cells outside it.
        Data->SetElem(cL + i - 1, rT + j - 1, FDataCopy->GetElem(i, j));
        Data->SetCellState(cL + i - 1, rT + j - 1, FDataCopy->GetCellState(i, j));
      }
  }
  Redraw();
  ChangedData();
  ChangedCellStates();
  Fire(FOnPaste);
  SelectBlock(cL, rT, cL + cols - 1, rT + rows - 1);
}

void TNTabEd::PopupMenuClickExtClip(TObject*) {
  if (!Clipboard()->HasFormat(CF_TEXT)) return;
  const std::string text = Clipboard()->AsText();
  const TGridRect sel = Selection();
  const int cL = std::min(sel.Left, sel.Right) - FColOffset, rT = std::min(sel.Top, sel.Bottom) - FRowOffset;
  const int nCols = NrOfColumns(), nRows = NrOfRows();
  int farCol = 0, farRow = 0;
  {
    TNTabEdSuspension hold(*this, TNTabEdSuspension::smDetachData);
    ScanClipNumbers(text, [&](int n, int k, double x) {
      const int64_t c = int64_t{cL} + n, r = int64_t{rT} + k;
      if (c < 1 || c > nCols || r < 1 || r > nRows) return;
      Data->SetElem(int(c), int(r), x);
      farCol = std::max(farCol, int(c));
      farRow = std::max(farRow, int(r));
    });
  }
  Redraw();
  ChangedData();
  Fire(FOnPaste);
  if (farCol > 0) SelectBlock(cL, rT, farCol, farRow);
}

bool TNTabEd::GetClipMatrixSize(int& NCols, int& NRows) const {
  NCols = 1;
  NRows = 1;
  if (!Clipboard()->HasFormat(CF_TEXT)) return false;
  bool found = false;
  ScanClipNumbers(Clipboard()->AsText(), [&](int n, int k, double) {
    found = true;
    NCols = std::max(NCols, n < INT_MAX ? n + 1 : n);
    NRows = std::max(NRows, k < INT_MAX ? k + 1 : k);
  });
  return found;
}

}  // namespace orv
