// Numeric text rules of the numeric input unit: checking, reading and writing numbers as text. The
// fields (orv_numio.h) call them; they need nothing of the controls, so readers and tools can use them
// alone.
#pragma once

#include <string>
#include <string_view>

#include "foundation/orv_core.h"

namespace orv {

// Texts are byte strings; positions are 1-based as in the fields that call these routines. The
// separator mode says which characters separate the decimals: "." for sepPoint, "," for sepComma,
// either for sepEither. The callers resolve sepSystem themselves; passed here it means "," when
// vcl::FormatSettings.DecimalSeparator is "," and "." otherwise. No routine else depends on the
// format settings or the C locale: numbers are always written with ".".

// The input formats of the numeric fields, in ordinal order.
enum TInFormat : int {
  itExp,        // decimal number with optional exponent
  itFloat,      // decimal number without exponent
  itFixPoint,   // decimal number with a fixed count of decimals
  itInt,        // signed decimal integer
  itHex,        // hexadecimal digits
  itOct,        // octal digits
  itBin,        // binary digits
  itDynamic     // "$" hexadecimal, "%" binary, "&" octal, anything else as itExp
};

// True when Text begins with a decimal number (optional leading blanks and sign, digits with one
// separator, and with AllowExp an exponent "E[sign]digits" of at most 4200); whatever follows the
// character that ends the number does not matter ("12abc" is valid). An empty text is not.
bool CheckFloatText(std::string_view Text, bool AllowExp, TDecPSep SepMode);

// Reads the decimal number that starts at Text[Pos] by the rules of CheckFloatText and leaves Pos
// on the character that ended it (Length + 1 when the whole text was read). A text the rules reject
// reads 0. The value is the Double nearest to the digits read, clamped to ±uc_MaxDouble (so
// "1E4200" reads uc_MaxDouble); a trailing exponent letter or exponent sign without digits is
// ignored ("1e" reads 1, "2.5E-" 2.5). A Pos below 1 starts at 1; a Pos past the end reads nothing
// and stays.
long double ScanFloatText(std::string_view Text, bool AllowExp, TDecPSep SepMode, int& Pos);

// Sign, digits, separator, digits, each part optional, nothing else: no blanks, no exponent. A lone
// sign, a lone separator and a number that ends in the separator are valid; an empty text is not.
bool CheckPlainDecimal(std::string_view Text, TDecPSep SepMode);

// An optional "+" or "-" followed by digits; a single character must be a digit.
bool CheckIntText(std::string_view Text);

// Reads a signed decimal integer from Text[Pos]: blanks are skipped while Pos is before the last
// character, then an optional sign and the digits. Pos stays on the first character not read. A
// digit that would take the value outside the 32-bit range is not read either, so Pos stays on it
// and the value read so far is returned (a caller that needs the whole text read sees the
// difference).
int ScanIntText(std::string_view Text, int& Pos);

// Not empty, and every character a digit of the base (hexadecimal digits in either case).
bool CheckHexText(std::string_view Text);
bool CheckOctText(std::string_view Text);
bool CheckBinText(std::string_view Text);

// Read digits of the base from Text[Pos] (either case) after skipping blanks while Pos is before the
// last character; ScanHexText first skips a "$" at position 1. The digits form an unsigned 32-bit
// number (up to eight hexadecimal, eleven octal or thirty-two binary digits, leading zeros free);
// a digit that would carry it beyond 32 bits is not read. The result is that number's bit pattern
// as a signed integer, so "FFFFFFFF" gives -1. Pos stays on the first character not read.
int ScanHexText(std::string_view Text, int& Pos);
int ScanOctText(std::string_view Text, int& Pos);
int ScanBinText(std::string_view Text, int& Pos);

// The check and conversion of a numeric field's whole text in Format. Blanks may only lead; the text
// is read without regard to case. An empty text gives false and leaves Value alone; otherwise Value
// is set (0 when the text is refused), and the result is true when the whole text is read:
// - itExp: a decimal number with exponent; a text that ends in its exponent letter, or in the letter
//   and a sign, is read without them ("1e" gives 1), so that the user can go on typing;
// - itFloat, itFixPoint: a decimal number without exponent; itInt: a 32-bit decimal integer;
// - itHex, itOct, itBin: up to eight, eleven or thirty-two digits of the base, after an optional
//   "$", "&" or "%" (the prefix of that base), read as an unsigned 32-bit number (an octal text
//   beyond 32 bits is refused);
// - itDynamic: "$" hexadecimal, "%" binary, "&" octal, anything else itExp.
// Blanks alone, a lone sign, a lone separator or a lone prefix read as 0, so that the user can start
// typing a number. SepMode sepSystem is resolved here as in the checkers.
bool ConvertNumString(std::string_view Text, TInFormat Format, TDecPSep SepMode, double& Value);

// Fixed notation with exactly Decimals digits after a "." (none and no point for 0 or less), the
// exact binary value rounded with halves to even, "-" before a negative number whose written digits
// are not all zero, no padding. Infinities and NaN are written "INF", "-INF" and "NAN".
std::string FormatFixed(double Value, int Decimals);

// Scientific notation in Width characters: a blank or "-", one digit, ".", Width - 7 further digits,
// "E", the exponent's sign and two exponent digits (1234.5 in 12 gives " 1.23450E+03"); halves of
// the exact binary value round to even. Below Width 7 the text is the six characters of sign, one
// digit, "E", sign and two digits (" 1E+03"). A value whose exponent needs three digits, an infinity
// and NaN fill all characters with "*".
std::string FormatScientific(double Value, int Width);

// The low 32 bits of Value rounded (halves to even) as exactly Count digits with leading zeros,
// hexadecimal in upper case. Count is capped at 8, 11 and 32; below 1 it is 1. A NaN or infinite
// Value raises vcl::EInvalidOp, as rounding it does.
std::string IntToHexText(double Value, int Count);
std::string IntToOctText(double Value, int Count);
std::string IntToBinText(double Value, int Count);

}  // namespace orv
