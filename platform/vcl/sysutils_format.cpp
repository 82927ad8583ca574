// The runtime library: rounding, float texts (FloatToStrF, StrToFloat) and Format.
//
// Float digits come from std::to_chars, which converts the exact binary value and rounds
// correctly. Its ties go to even, while Delphi's texts round halves away from zero; a tie is only
// possible when the exact decimal expansion ends with the 5 right after the last digit shown, and
// that case is detected exactly (from the value's binary exponent and odd mantissa) and rounded
// up by hand.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "vcl/sysutils.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Rounding

namespace {
// 2^63 is the exclusive upper bound for int64; -2^63 itself is representable.
constexpr double kTwo63 = 9223372036854775808.0;

[[noreturn]] void RaiseInvalidOp() { throw EInvalidOp("Invalid floating point operation"); }

int64_t ToInt64Checked(double integral) {
  // The negated range test also rejects NaN and infinities; 9.3e18 raises EInvalidOp.
  if (!(integral >= -kTwo63 && integral < kTwo63)) RaiseInvalidOp();
  return static_cast<int64_t>(integral);
}
}  // namespace

int64_t Round(double value) {
  if (std::isnan(value)) RaiseInvalidOp();
  // Rounds half to even. rest is the fraction above the floor, and a rest of exactly 0.5 rounds up
  // only from an odd floor: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd) gives -2.
  double r = std::floor(value);
  double rest = value - r;  // exact for every finite double
  // For an infinite value rest is NaN, so neither comparison holds and ToInt64Checked raises.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return ToInt64Checked(r);
}

int64_t Trunc(double value) {
  if (std::isnan(value)) RaiseInvalidOp();
  // Truncates toward zero; values outside the int64 range raise.
  return ToInt64Checked(std::trunc(value));
}

// There is no range check, so NaN and infinities pass through.
double Int(double value) { return std::trunc(value); }

double Frac(double value) {
  // Infinity gives NaN. Otherwise the result keeps the sign of value: Frac(-1.25) is -0.25.
  if (std::isinf(value)) return std::nan("");
  return value - std::trunc(value);
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a double

namespace {

// The most significant digits produced; every precision is clamped to 1..18.
constexpr int kMaxPrecision = 18;

// value = 0.d1 d2 ... dn x 10^exp; no leading zero once normalised; Zero when all digits are 0.
struct Decimal {
  // Digits are kept as ASCII characters: "12345" with exp 3 is 123.45.
  char d[48];
  int n = 0;
  int exp = 0;
  bool zero = true;

  void Normalise() {
    // Leading zeros are removed, each one lowering exp: "0012" with exp 2 (00.12) becomes "12"
    // with exp 0 (0.12). All zeros set zero and n = 0.
    int lead = 0;
    while (lead < n && d[lead] == '0') ++lead;
    if (lead == n) {
      n = 0;
      zero = true;
      return;
    }
    if (lead > 0) {
      std::memmove(d, d + lead, static_cast<std::size_t>(n - lead));
      n -= lead;
      exp -= lead;
    }
    zero = false;
  }

  // Adds one unit of the last digit; 0.999 becomes 0.100 with the exponent one higher.
  void Increment() {
    // Nines carry to zeros. When every digit was a nine, d[0] becomes '1' and the rest are already
    // '0', so n stays the same and exp grows by one.
    int k = n - 1;
    while (k >= 0 && d[k] == '9') d[k--] = '0';
    if (k >= 0) {
      ++d[k];
    } else {
      d[0] = '1';
      ++exp;
    }
  }

  // At least one digit is always kept.
  void StripTrailingZeros() {
    while (n > 1 && d[n - 1] == '0') --n;
  }

  // Positions outside the stored digits read as '0', so callers can index integer and fraction
  // places beyond the significant digits: "12" with exp 3 reads as 120.
  char DigitAt(int k) const { return (k >= 0 && k < n) ? d[k] : '0'; }
};

// x = m * 2^e with m odd; x finite and positive.
void Decompose(double x, uint64_t& m, int& e) {
  // frexp gives f in [0.5, 1) with x = f * 2^ex. f * 2^53 is an integer because a double has 53
  // significant bits, and the trailing zero bits are moved into e. For 0.75, m = 3 * 2^51 and e =
  // -53, which becomes m = 3, e = -2.
  int ex;
  double f = std::frexp(x, &ex);
  m = static_cast<uint64_t>(std::ldexp(f, 53));
  e = ex - 53;
  int tz = std::countr_zero(m);
  m >>= tz;
  e += tz;
}

// kPow5[k] serves as 5^k in RoundSignificant's tie test, for exponents up to 27.
constexpr uint64_t kPow5[28] = {1ull,
                                5ull,
                                25ull,
                                125ull,
                                625ull,
                                3125ull,
                                15625ull,
                                78125ull,
                                390625ull,
                                1953125ull,
                                9765625ull,
                                48828125ull,
                                244140625ull,
                                1220703125ull,
                                6103515625ull,
                                30517578125ull,
                                152587890625ull,
                                762939453125ull,
                                3814697265625ull,
                                19073486328125ull,
                                95367431640625ull,
                                476837158203125ull,
                                2384185791015625ull,
                                11920928955078125ull,
                                59604644775390625ull,
                                298023223876953125ull,
                                1490116119384765625ull,
                                7450580596923828125ull};

// Parses to_chars' scientific text "d[.ddd]e[+-]xx" into digits and exponent.
void ParseScientific(const char* p, const char* end, Decimal& out) {
  // Digits are copied without the point, then the exponent is read past the sign that follows 'e'
  // in this form. The +1 moves from d.ddd x 10^x to the 0.ddd form: "1.25e+02" gives "125" with
  // exp 3.
  out.n = 0;
  while (p < end && *p != 'e') {
    if (*p != '.') out.d[out.n++] = *p;
    ++p;
  }
  ++p;  // 'e'
  bool neg = *p == '-';
  ++p;
  int x = 0;
  while (p < end) x = x * 10 + (*p++ - '0');
  out.exp = (neg ? -x : x) + 1;
  out.zero = false;
}

// |x| rounded to `precision` significant digits (1..18), halves away from zero.
Decimal RoundSignificant(double ax, int precision) {
  Decimal dec;
  char buf[64];
  // precision - 1 fraction digits in scientific form give precision significant digits, rounded to
  // nearest with ties to even; only a tie needs correcting below.
  auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, precision - 1);
  ParseScientific(buf, r.ptr, dec);
  // A tie needs the exact value to be M * 10^q with M the next digits ending in 5 and q equal to
  // the binary exponent e of x = m * 2^e (m odd): then M * 5^q = m or M = m * 5^-q.
  uint64_t m;
  int e;
  Decompose(ax, m, e);
  int sciExp = dec.exp - 1;
  // This is a cheap filter. dec's exponent can be one higher than the true one after a carry, as
  // when 9.96 at 2 digits prints 1.0e+01, so both candidates for e pass.
  if (e != sciExp - precision && e != sciExp - 1 - precision) return dec;
  // No tie is possible beyond |e| = 27. For e >= 0, M * 5^e = m needs 5^e below 2^53. For e < 0, M
  // = m * 5^-e has at most 19 digits, while 5^28 already exceeds 10^19. This also keeps kPow5
  // indexes in range.
  if (e > 27 || e < -27) return dec;
  char wide[64];
  // With one more digit, a tie makes this text exact, its last digit being the 5 just after the
  // kept digits.
  auto r2 = std::to_chars(wide, wide + sizeof wide, ax, std::chars_format::scientific, precision);
  Decimal exact;
  ParseScientific(wide, r2.ptr, exact);
  if (exact.n != precision + 1 || exact.d[exact.n - 1] != '5' || exact.exp - 1 - precision != e)
    return dec;
  // M has at most 19 digits and each factor fits in 64 bits, so neither 128-bit product can
  // overflow.
  unsigned __int128 big = 0;
  for (int k = 0; k < exact.n; ++k) big = big * 10 + static_cast<unsigned>(exact.d[k] - '0');
  bool tie = e >= 0 ? big * kPow5[e] == m : big == static_cast<unsigned __int128>(m) * kPow5[-e];
  if (!tie) return dec;
  // Dropping the 5 and adding one unit rounds the tie away from zero, since ax is a magnitude. For
  // 0.125 at 2 digits: to_chars gives 1.2e-01, m = 1, e = -3; the exact text 1.25e-01 gives M =
  // 125 = 1 * 5^3, so the result is 0.13.
  exact.n = precision;
  exact.Increment();
  return exact;
}

// |x| rounded at `decimals` places after the point, halves away from zero. For |x| < 1e19.
Decimal RoundDecimals(double ax, int decimals) {
  Decimal dec;
  char buf[96];
  uint64_t m;
  int e;
  Decompose(ax, m, e);
  // x has exactly -e decimals, the last being 5: a tie at `decimals` places when -e = decimals+1.
  const bool tie = e == -(decimals + 1);
  // A tie prints one extra place, which is exact because x has only -e decimals. Without a tie the
  // exact value never lies halfway, so to_chars' own ties-to-even rule does not matter.
  auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::fixed,
                         tie ? decimals + 1 : decimals);
  const char* point = r.ptr;
  // The point's position becomes the exponent. Without a point (0 places), all digits are integer
  // digits: "1234" gives exp 4.
  for (const char* p = buf; p < r.ptr; ++p) {
    if (*p == '.')
      point = p;
    else
      dec.d[dec.n++] = *p;
  }
  dec.exp = static_cast<int>(point - buf);  // the digits before the point
  if (tie) {
    // 2.5 at 0 places reads "25" with exp 1; the 5 is dropped and "2" becomes "3".
    --dec.n;
    dec.Increment();
  }
  // Leading zeros of "0.05" ("005", exp 1) are removed, leaving "5" with exp -1; a result of all
  // zeros becomes zero.
  dec.Normalise();
  return dec;
}

// Powers of ten up to 1e18 are exact doubles, so comparisons against them are exact.
constexpr double kPow10[19] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                               1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// |x| rounded to whichever is coarser: `precision` significant digits or `decimals` places.
Decimal RoundForFixed(double ax, int precision, int decimals) {
  // Below 10^(precision - decimals - 1) the places are the coarser rounding for sure (the powers
  // of ten in the table are exact doubles).
  const int k = precision - decimals - 1;
  // With precision 15 and 2 places, k = 12: below 1e12 there are at most 12 integer digits, so two
  // places keep at most 14 digits, fewer than 15.
  if (k >= 0 && ax < kPow10[k]) return RoundDecimals(ax, decimals);
  Decimal sig = RoundSignificant(ax, precision);
  // Rounding to places would keep sig.exp + decimals digits; once that reaches precision, the
  // significant rounding is the coarser one. 123456.789 at precision 7 with 2 places gives 1234568
  // with exp 6; 6 + 2 >= 7, so it prints as 123456.80.
  if (sig.exp + decimals >= precision) return sig;
  return RoundDecimals(ax, decimals);
}

void AppendExponent(std::string& out, int exponent, int minDigits, bool plusSign) {
  out += 'E';
  if (exponent < 0) {
    out += '-';
    exponent = -exponent;
  } else if (plusSign) {
    out += '+';
  }
  char buf[8];
  auto r = std::to_chars(buf, buf + sizeof buf, exponent);
  int len = static_cast<int>(r.ptr - buf);
  // Pads the exponent to minDigits: -5 with 3 digits gives "E-005", and 8 with 0 digits gives
  // "E8".
  for (int k = len; k < minDigits; ++k) out += '0';
  out.append(buf, r.ptr);
}

// Integer and fraction digits of a rounded decimal, with optional grouping of the integer part.
void AppendFixedDigits(std::string& out, const Decimal& dec, int decimals, char thousandSep,
                       char decimalSep) {
  // The integer part is "0" when the value is zero or below one.
  if (dec.zero || dec.exp <= 0) {
    out += '0';
  } else {
    for (int k = 0; k < dec.exp; ++k) {
      // A separator goes before each digit that starts a group of three, counted from the point:
      // "1234567" with exp 7 prints 1,234,567. '\0' turns grouping off.
      if (thousandSep != '\0' && k > 0 && (dec.exp - k) % 3 == 0) out += thousandSep;
      out += dec.DigitAt(k);
    }
  }
  if (decimals > 0) {
    out += decimalSep;
    // Places past the stored digits read '0' through DigitAt; "5" with exp -1 and 2 places reads
    // positions -1 and 0, giving 0.05.
    for (int k = 0; k < decimals; ++k) out += dec.zero ? '0' : dec.DigitAt(dec.exp + k);
  }
}

void AppendGeneral(std::string& out, double value, int precision, int expDigits,
                   const TFormatSettings& fs) {
  double ax = std::fabs(value);
  // Zero, negative zero included, prints as "0" without a sign.
  if (ax == 0) {
    out += '0';
    return;
  }
  Decimal dec = RoundSignificant(ax, precision);
  // The general form drops trailing zeros, so 2.50 prints as 2.5.
  dec.StripTrailingZeros();
  if (value < 0) out += '-';
  // Plain notation is used from 1e-5 (0.1 x 10^-4) up to values with precision integer digits.
  // 0.00001234 prints as 0.00001234, while 1e-6 (exp -5) goes to exponent form.
  if (dec.exp <= precision && dec.exp >= -4) {
    if (dec.exp <= 0) {
      out += '0';
      out += fs.DecimalSeparator;
      out.append(static_cast<std::size_t>(-dec.exp), '0');
      out.append(dec.d, static_cast<std::size_t>(dec.n));
    } else {
      for (int k = 0; k < dec.exp; ++k) out += dec.DigitAt(k);
      if (dec.n > dec.exp) {
        out += fs.DecimalSeparator;
        out.append(dec.d + dec.exp, static_cast<std::size_t>(dec.n - dec.exp));
      }
    }
    return;
  }
  // Exponent form is d.ddd with no '+': 123456789 at precision 5 becomes "12346" with exp 9 and
  // prints as 1.2346E8 with 0 exponent digits.
  out += dec.d[0];
  if (dec.n > 1) {
    out += fs.DecimalSeparator;
    out.append(dec.d + 1, static_cast<std::size_t>(dec.n - 1));
  }
  AppendExponent(out, dec.exp - 1, expDigits, false);
}

void AppendExponentForm(std::string& out, double value, int precision, int expDigits,
                        const TFormatSettings& fs) {
  double ax = std::fabs(value);
  Decimal dec;
  // Zero keeps all precision zeros and gets no sign: precision 4 with 3 exponent digits gives
  // 0.000E+000.
  if (ax == 0) {
    dec.n = precision;
    std::memset(dec.d, '0', static_cast<std::size_t>(precision));
    dec.exp = 1;
  } else {
    dec = RoundSignificant(ax, precision);
    if (value < 0) out += '-';
  }
  // Trailing zeros are kept here; 1234.5 at 4 digits is a tie, rounded up to 1.235E+003.
  out += dec.d[0];
  if (precision > 1) {
    out += fs.DecimalSeparator;
    out.append(dec.d + 1, static_cast<std::size_t>(precision - 1));
  }
  AppendExponent(out, dec.exp - 1, expDigits, true);
}

void AppendCurrency(std::string& out, bool negative, std::string_view number,
                    const TFormatSettings& fs) {
  const std::string& cur = fs.CurrencyString;
  if (!negative) {
    // CurrencyFormat 1 puts the number before the currency, 2 the currency, a space and the
    // number, and 3 the number, a space and the currency; any other value puts the currency
    // directly before the number.
    switch (fs.CurrencyFormat) {
      case 1: out += number; out += cur; break;
      case 2: out += cur; out += ' '; out += number; break;
      case 3: out += number; out += ' '; out += cur; break;
      default: out += cur; out += number; break;
    }
    return;
  }
  // Each pattern of NegCurrFormat, '$' standing for the currency and '1' for the number.
  static constexpr const char* kPatterns[16] = {"($1)", "-$1",  "$-1",  "$1-",   "(1$)",  "-1$",
                                                "1-$",  "1$-",  "-1 $", "-$ 1",  "1 $-",  "$ 1-",
                                                "$ -1", "1- $", "($ 1)", "(1 $)"};
  // Values of 16 and above fall back to pattern 0. With "$" as the currency and "12.50" as the
  // number, pattern 8 gives -12.50 $ and pattern 0 gives ($12.50).
  const char* pattern = kPatterns[fs.NegCurrFormat < 16 ? fs.NegCurrFormat : 0];
  for (const char* p = pattern; *p; ++p) {
    if (*p == '$')
      out += cur;
    else if (*p == '1')
      out += number;
    else
      out += *p;
  }
}

void FloatToText(std::string& out, double value, TFloatFormat format, int precision, int digits,
                 const TFormatSettings& fs) {
  // NaN and infinities ignore the format and the settings.
  if (std::isnan(value)) {
    out += "NAN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF" : "INF";
    return;
  }
  // ffExponent needs at least two digits; for both exponent forms, digits is the minimum exponent
  // width, 0 to 4.
  precision = std::clamp(precision, 1, kMaxPrecision);
  switch (format) {
    case ffGeneral:
      AppendGeneral(out, value, precision, std::clamp(digits, 0, 4), fs);
      return;
    case ffExponent:
      AppendExponentForm(out, value, std::max(precision, 2), std::clamp(digits, 0, 4), fs);
      return;
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      // For the fixed forms, digits is the number of places, 0 to 18. A zero value keeps the
      // default zero Decimal and prints as 0.00 with 2 places.
      digits = std::clamp(digits, 0, kMaxPrecision);
      double ax = std::fabs(value);
      Decimal dec;
      if (ax != 0) {
        dec = RoundForFixed(ax, precision, digits);
        // More integer digits than precision cannot be shown in fixed form, so the general form
        // takes over: 1e20 at precision 15 prints as 1E20.
        if (!dec.zero && dec.exp > precision) {
          AppendGeneral(out, value, precision, 0, fs);
          return;
        }
      }
      // No minus is written when rounding leaves nothing: -0.001 at 2 places prints as 0.00.
      const bool negative = value < 0 && !dec.zero;
      // ffFixed never groups digits; ffNumber and ffCurrency use ThousandSeparator.
      const char group = format == ffFixed ? '\0' : fs.ThousandSeparator;
      if (format != ffCurrency) {
        if (negative) out += '-';
        AppendFixedDigits(out, dec, digits, group, fs.DecimalSeparator);
        return;
      }
      std::string number;
      // The number is built without a sign, so the currency pattern can place the sign.
      AppendFixedDigits(number, dec, digits, group, fs.DecimalSeparator);
      AppendCurrency(out, negative, number, fs);
      return;
    }
  }
}

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings) {
  std::string out;
  FloatToText(out, value, format, precision, digits, settings);
  return out;
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings);
}

std::string FloatToStr(double value, const TFormatSettings& settings) {
  // FloatToStr is the general form with 15 digits and no minimum exponent width.
  return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

std::string FloatToStr(double value) { return FloatToStr(value, FormatSettings); }

// ---------------------------------------------------------------------------------------------
// StrToFloat

bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& settings) {
  // Only spaces are trimmed; any other whitespace makes the text invalid.
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  if (i == n) return false;
  // The text is copied into the form from_chars reads: '.' as the separator, no '+' sign.
  std::string ascii;
  ascii.reserve(n - i + 1);
  bool negative = false;
  // One optional sign is read; a second sign stops the digit scan and fails below.
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  if (negative) ascii += '-';
  int mantissaDigits = 0;
  int firstNonZero = -1;  // decimal magnitude of the first significant digit, for range errors
  int intDigits = 0;
  bool inFraction = false;
  int fractionZeros = 0;
  // Digits and one DecimalSeparator are copied. intDigits counts integer digits from the first
  // non-zero one, and fractionZeros counts the zeros between the separator and a first non-zero
  // fraction digit.
  for (; i < n; ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      ++mantissaDigits;
      if (!inFraction) {
        if (firstNonZero < 0 && c != '0') firstNonZero = 0;
        if (firstNonZero >= 0) ++intDigits;
      } else if (firstNonZero < 0) {
        if (c == '0')
          ++fractionZeros;
        else
          firstNonZero = 1;
      }
      ascii += c;
    } else if (c == settings.DecimalSeparator && !inFraction) {
      inFraction = true;
      ascii += '.';
    } else {
      break;
    }
  }
  // At least one digit is needed, so "." and letters such as INF or NAN are rejected.
  if (mantissaDigits == 0) return false;
  long long exponent = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ascii += 'e';
    ++i;
    bool expNegative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
      expNegative = s[i] == '-';
      ascii += s[i++];
    }
    int expDigits = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits) {
      ascii += s[i];
      // Digits past 10^8 are still checked and copied but no longer added, so a long exponent
      // cannot overflow and stays large enough to classify.
      if (exponent < 100000000) exponent = exponent * 10 + (s[i] - '0');
    }
    // An 'e' needs digits after it, so "1e" and "1e+" fail.
    if (expDigits == 0) return false;
    if (expNegative) exponent = -exponent;
  }
  // Anything left after the number, as in "1x", fails.
  if (i != n) return false;
  double v = 0;
  auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v, std::chars_format::general);
  if (r.ptr != ascii.data() + ascii.size()) return false;
  if (r.ec == std::errc::result_out_of_range) {
    if (firstNonZero < 0) {
      // A mantissa of zeros only is zero whatever the exponent.
      v = 0;
    } else {
      // The decimal magnitude tells overflow from underflow. "1e400" gives 1 + 400 > 0 and fails.
      // "1e-400" gives -399 and "0.0001e-320" gives -3 - 320; both become zero, negative zero
      // after a '-'.
      long long magnitude = exponent + (firstNonZero == 0 ? intDigits : -fractionZeros);
      if (magnitude > 0) return false;  // too large for a Double
      v = 0;                            // too small: it becomes zero
    }
    if (negative) v = -v;
  } else if (r.ec != std::errc()) {
    return false;
  }
  value = v;
  return true;
}

bool TryStrToFloat(std::string_view s, double& value) {
  return TryStrToFloat(s, value, FormatSettings);
}

double StrToFloat(std::string_view s, const TFormatSettings& settings) {
  double v;
  if (!TryStrToFloat(s, v, settings))
    throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
  return v;
}

double StrToFloat(std::string_view s) { return StrToFloat(s, FormatSettings); }

double StrToFloatDef(std::string_view s, double defaultValue) {
  double v;
  // This overload uses the global FormatSettings.
  return TryStrToFloat(s, v) ? v : defaultValue;
}

// ---------------------------------------------------------------------------------------------
// Format

namespace {

// Upper bound for widths, precisions and indexes, whether written as digits or taken through '*'.
constexpr int kMaxFormatNumber = 1 << 20;

std::size_t CodePoints(std::string_view s) {
  std::size_t count = 0;
  // Bytes that are not UTF-8 continuation bytes (10xxxxxx) start a code point, so "é" counts once;
  // Specifier uses this for width padding.
  for (char c : s) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Walks the format once, copying text between '%' signs and expanding each specifier into the
// output. FArgIndex is the next argument and can be reset by an index. FStarNegative carries the
// sign of the last Number result to Specifier.
class Formatter {
 public:
  Formatter(std::string_view format, std::span<const TVarRec> args, const TFormatSettings& fs)
      : FFormat(format), FArgs(args), FSettings(fs) {}

  std::string Run() {
    std::string out;
    out.reserve(FFormat.size() + 16);
    std::size_t i = 0;
    while (i < FFormat.size()) {
      std::size_t pct = FFormat.find('%', i);
      if (pct == std::string_view::npos) {
        out.append(FFormat.substr(i));
        break;
      }
      out.append(FFormat.substr(i, pct - i));
      i = pct + 1;
      // A '%' at the very end is invalid, and "%%" gives one '%'.
      if (i >= FFormat.size()) Invalid();
      if (FFormat[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      i = Specifier(out, i);
    }
    return out;
  }

 private:
  [[noreturn]] void Invalid() const {
    throw EConvertError("Format '" + std::string(FFormat) + "' invalid or incompatible with argument");
  }
  [[noreturn]] void Missing() const {
    throw EConvertError("No argument for format '" + std::string(FFormat) + "'");
  }

  const TVarRec& NextArg() {
    // Running out of arguments throws instead of reading past the span.
    if (FArgIndex >= FArgs.size()) Missing();
    return FArgs[FArgIndex++];
  }

  static bool IsInteger(const TVarRec& a) {
    return a.VType == TVarRec::vtInteger || a.VType == TVarRec::vtInt64 || a.VType == TVarRec::vtUInt64;
  }

  // A number written in the format or "*" taken from the arguments; -1 when neither is there.
  int Number(std::size_t& i) {
    // '*' takes its value from the next argument, which must be an integer. A UInt64 counts as too
    // large, and magnitudes over 2^20 are invalid.
    if (i < FFormat.size() && FFormat[i] == '*') {
      ++i;
      const TVarRec& a = NextArg();
      if (!IsInteger(a)) Invalid();
      int64_t v = a.VType == TVarRec::vtUInt64 ? kMaxFormatNumber + 1 : a.AsInt64();
      if (v > kMaxFormatNumber || v < -kMaxFormatNumber) Invalid();
      // The sign is kept aside and the magnitude returned; Specifier decides what a negative value
      // means.
      FStarNegative = v < 0;
      return static_cast<int>(v < 0 ? -v : v);
    }
    FStarNegative = false;
    if (i >= FFormat.size() || FFormat[i] < '0' || FFormat[i] > '9') return -1;
    int v = 0;
    while (i < FFormat.size() && FFormat[i] >= '0' && FFormat[i] <= '9') {
      v = v * 10 + (FFormat[i++] - '0');
      // The check runs per digit: v is at most 2^20 before each step, so v * 10 + 9 cannot
      // overflow an int.
      if (v > kMaxFormatNumber) Invalid();
    }
    return v;
  }

  std::size_t Specifier(std::string& out, std::size_t i) {
    bool left = false;
    int width = -1;
    int precision = -1;
    // Grammar: [index:][-][width][.precision]type. A first number followed by ':' is an argument
    // index; otherwise it is the width, and no '-' can follow it. "%1:-8.3f" reads index 1, left
    // justification, width 8, precision 3 and type f.
    int first = Number(i);
    if (first >= 0 && i < FFormat.size() && FFormat[i] == ':') {
      if (FStarNegative) Invalid();
      // Later specifiers without an index continue from index + 1.
      FArgIndex = static_cast<std::size_t>(first);
      ++i;
      first = -1;
      FStarNegative = false;
    }
    if (first < 0) {
      if (i < FFormat.size() && FFormat[i] == '-') {
        left = true;
        ++i;
      }
      width = Number(i);
    } else {
      width = first;
    }
    // A negative '*' width left-justifies, like '-'.
    if (FStarNegative) left = true;
    if (i < FFormat.size() && FFormat[i] == '.') {
      ++i;
      // A '.' followed by neither digits nor '*' gives precision 0.
      precision = Number(i);
      if (FStarNegative) precision = -1;  // a negative precision counts as none
      else if (precision < 0) precision = 0;
    }
    if (i >= FFormat.size()) Invalid();
    char type = FFormat[i++];
    // Type letters are case-insensitive.
    if (type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');

    const std::size_t start = out.size();
    Convert(out, type, precision, NextArg());
    if (width > 0) {
      // Width counts the code points of the converted text, and longer text is not cut; right
      // justification inserts the spaces at start.
      std::size_t len = CodePoints(std::string_view(out).substr(start));
      if (static_cast<std::size_t>(width) > len) {
        std::size_t pad = static_cast<std::size_t>(width) - len;
        if (left)
          out.append(pad, ' ');
        else
          out.insert(start, pad, ' ');
      }
    }
    return i;
  }

  void Convert(std::string& text, char type, int precision, const TVarRec& a) {
    switch (type) {
      case 'd':
      case 'u':
      case 'x': {
        if (!IsInteger(a)) Invalid();
        int64_t v = a.AsInt64();
        bool negative = false;
        uint64_t magnitude;
        int base = type == 'x' ? 16 : 10;
        // 'd' is signed except for UInt64 arguments; 0 - v also covers the most negative int64.
        if (type == 'd' && a.VType != TVarRec::vtUInt64) {
          negative = v < 0;
          magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        } else if (a.VType == TVarRec::vtInteger) {
          magnitude = static_cast<uint32_t>(v);
        } else {
          magnitude = static_cast<uint64_t>(v);
        }
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, magnitude, base);
        std::size_t len = static_cast<std::size_t>(r.ptr - buf);
        if (negative) text += '-';
        // Precision pads the digits with zeros after the sign: "%.4d" of -12 gives -0012.
        if (precision > 0 && static_cast<std::size_t>(precision) > len)
          text.append(static_cast<std::size_t>(precision) - len, '0');
        // to_chars writes lower-case hex, and the letters are raised to upper case.
        for (const char* p = buf; p < r.ptr; ++p) text += (*p >= 'a') ? static_cast<char>(*p - 32) : *p;
        return;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        // Only Extended arguments are accepted; integers are rejected, not converted.
        if (a.VType != TVarRec::vtExtended) Invalid();
        double v = a.AsExtended();
        switch (type) {
          // e and g default to 15 digits, f and n to 2 places with 18 significant digits, and m to
          // CurrencyDecimals. The exponent forms print at least 3 exponent digits: "%.2e" of
          // 1234.5 gives 1.2E+003.
          case 'e': FloatToText(text, v, ffExponent, precision < 0 ? 15 : precision, 3, FSettings); break;
          case 'f': FloatToText(text, v, ffFixed, kMaxPrecision, precision < 0 ? 2 : precision, FSettings); break;
          case 'g': FloatToText(text, v, ffGeneral, precision < 0 ? 15 : precision, 3, FSettings); break;
          case 'n': FloatToText(text, v, ffNumber, kMaxPrecision, precision < 0 ? 2 : precision, FSettings); break;
          default:
            FloatToText(text, v, ffCurrency, kMaxPrecision,
                        precision < 0 ? FSettings.CurrencyDecimals : precision, FSettings);
            break;
        }
        return;
      }
      case 's': {
        std::string_view s;
        char c;
        // Only strings and single characters are accepted; a char is viewed through the local c
        // for the rest of this case.
        if (a.VType == TVarRec::vtString) {
          s = a.AsString();
        } else if (a.VType == TVarRec::vtChar) {
          c = static_cast<char>(a.AsInt64());
          s = std::string_view(&c, 1);
        } else {
          Invalid();
        }
        if (precision >= 0) {
          // Cut after `precision` code points, never inside a sequence.
          std::size_t count = 0, k = 0;
          // The scan stops at the lead byte of code point precision + 1 and cuts before it: "%.2s"
          // of "héllo" gives "hé".
          for (; k < s.size(); ++k) {
            if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) {
              if (count == static_cast<std::size_t>(precision)) break;
              ++count;
            }
          }
          s = s.substr(0, k);
        }
        text += s;
        return;
      }
      case 'p': {
        // Only pointer arguments are accepted.
        if (a.VType != TVarRec::vtPointer) Invalid();
        text += detail::HexOf(static_cast<uint64_t>(a.AsInt64()), 16);
        return;
      }
      default:
        // Unknown type letters are invalid.
        Invalid();
    }
  }

  std::string_view FFormat;
  std::span<const TVarRec> FArgs;
  // Held as a reference; each Formatter lives only inside one Format call.
  const TFormatSettings& FSettings;
  std::size_t FArgIndex = 0;
  bool FStarNegative = false;
};

}  // namespace

std::string Format(std::string_view format, std::span<const TVarRec> args,
                   const TFormatSettings& settings) {
  return Formatter(format, args, settings).Run();
}

std::string Format(std::string_view format, std::span<const TVarRec> args) {
  return Format(format, args, FormatSettings);
}

std::string Format(std::string_view format, std::initializer_list<TVarRec> args,
                   const TFormatSettings& settings) {
  // The initializer list is viewed as a span; its elements live until the whole call returns.
  return Format(format, std::span<const TVarRec>(args.begin(), args.size()), settings);
}

std::string Format(std::string_view format, std::initializer_list<TVarRec> args) {
  return Format(format, std::span<const TVarRec>(args.begin(), args.size()), FormatSettings);
}

}  // namespace vcl
