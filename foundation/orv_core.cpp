// Base services: enumeration helpers, the colour table, the language tables and text comparison.
#include "foundation/orv_core.h"

#include <array>

#include "foundation/orv_core_detail.h"
#include "vcl/graphics.h"
#include "vcl/streaming.h"

namespace orv {

// Only csvdSemicolon and csvdTab have their own characters; csvdComma and any other integer give
// ','.
char CSVDelimiterChar(TCSVDelimiters d) {
  switch (d) {
    case csvdSemicolon: return ';';
    case csvdTab: return '\t';
    default: return ',';
  }
}

// loNone and any unknown value keep a, the component's own decision. loAndNot lets b veto a, and
// loReplace ignores a entirely.
bool ApplyLogicOp(TLogicOp op, bool a, bool b) {
  switch (op) {
    case loAnd: return a && b;
    case loOr: return a || b;
    case loXor: return a != b;
    case loAndNot: return a && !b;
    case loReplace: return b;
    default: return a;
  }
}

namespace {

using namespace vcl;

// PredefinedColors(i) reads entry i - 1, so moving an entry here changes what that index returns.
constexpr std::array<TColor, NumPredefinedColors> kPredefinedColors = {
    clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray,
    clSilver, clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite,
    clMoneyGreen, clSkyBlue, clCream, clMedGray,
    clScrollBar, clBackground, clActiveCaption, clInactiveCaption, clMenu, clWindow,
    clWindowFrame, clMenuText, clWindowText, clCaptionText, clActiveBorder, clInactiveBorder,
    clAppWorkSpace, clHighlight, clHighlightText, clBtnFace, clBtnShadow, clGrayText,
    clBtnText, clInactiveCaptionText, clBtnHighlight, cl3DDkShadow, cl3DLight, clInfoText,
    clInfoBk, clGradientActiveCaption, clGradientInactiveCaption};

// Row 0 holds the English names, which also serve languages outside 1..4.
const std::array<std::array<std::string, 7>, 4> kWeekDayShort = {{
    {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"},
    {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"},
    {"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"},
    {"Lu", "Ma", "Mi", "Ju", "Vi", "Sá", "Do"},
}};

// There is one row per language, in the order of the TLanguage ordinals 1..4, and LanguageRow
// picks the row. The text is UTF-8.
const std::array<std::array<std::string, 12>, 4> kMonthLong = {{
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
     "November", "Dezember"},
    {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août", "Septembre",
     "Octobre", "Novembre", "Décembre"},
    {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
     "Octubre", "Noviembre", "Diciembre"},
}};

const std::array<std::array<std::string, 12>, 4> kMonthShort = {{
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
    {"Jan", "Fév", "Mar", "Avr", "Mai", "Juin", "Juil", "Aoû", "Sep", "Oct", "Nov", "Déc"},
    {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"},
}};

// Lookups with an index out of range return a reference to this object, which outlives the call.
const std::string kNoName;

// Maps lgEnglish..lgSpanish (1..4) to rows 0..3. Any other value, such as 0 or 7, gives row 0, the
// English names.
int LanguageRow(TLanguage lang) {
  int l = static_cast<int>(lang);
  return l >= 1 && l <= 4 ? l - 1 : 0;
}

// Builds the lower-case table for bytes at compile time. It starts as the identity and then
// changes only capitals: ASCII 'A' (65) becomes 'a' (97).
constexpr std::array<uint8_t, 256> MakeFoldTable() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i);
  for (int i = 'A'; i <= 'Z'; ++i) t[i] = static_cast<uint8_t>(i + 32);
  // Windows-1252: S, OE and Z with caron or ligature, Y with diaeresis, and the Latin-1 capitals
  // except the multiplication sign.
  t[0x8A] = 0x9A;
  t[0x8C] = 0x9C;
  t[0x8E] = 0x9E;
  t[0x9F] = 0xFF;
  // The Latin-1 capitals shift by 32, so 0xC0 becomes 0xE0 and 0xDE becomes 0xFE.
  for (int i = 0xC0; i <= 0xDE; ++i)
    if (i != 0xD7) t[i] = static_cast<uint8_t>(i + 32);
  return t;
}

}  // namespace

namespace detail {
// Kept in detail, outside the anonymous namespace, so that other units fold with the same table.
const std::array<uint8_t, 256> kAnsiFold = MakeFoldTable();
}  // namespace detail

// The index is 1-based. An index of 0 or 48 gives clBlack, the same value that index 1 gives.
vcl::TColor PredefinedColors(int i) {
  return i >= 1 && i <= NumPredefinedColors ? kPredefinedColors[i - 1] : vcl::clBlack;
}

// Only the three low bytes are combined, so the top byte stays 0 and the result is never a system
// colour. For example, 0x0000FF and 0x000080 give (255 + 128) / 2 = 191, that is 0x0000BF.
vcl::TColor MeanColor(vcl::TColor c1, vcl::TColor c2) {
  const vcl::TColor a = vcl::ColorToRGB(c1), b = vcl::ColorToRGB(c2);
  vcl::TColor mean = 0;
  for (int shift = 0; shift < 24; shift += 8)
    mean |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
  return mean;
}

// Day 0 is Monday, matching TDayOfWeek, and an index outside 0..6 gives an empty string.
const std::string& WeekDayShort(TLanguage lang, int day) {
  return day >= 0 && day <= 6 ? kWeekDayShort[LanguageRow(lang)][day] : kNoName;
}

const std::string& MonthLong(TLanguage lang, int month) {
  return month >= 1 && month <= 12 ? kMonthLong[LanguageRow(lang)][month - 1] : kNoName;
}

const std::string& MonthShort(TLanguage lang, int month) {
  return month >= 1 && month <= 12 ? kMonthShort[LanguageRow(lang)][month - 1] : kNoName;
}

// The case-sensitive path reduces std::string_view::compare to -1, 0 or 1. The folded path returns
// whatever CompareFolded gives.
int CompareShortStrings(std::string_view a, std::string_view b, bool IgnoreCase) {
  if (!IgnoreCase) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return detail::CompareFolded(a, b);
}

// Each name list follows its enumeration's declared order, from value 0 up.
void RegisterFoundationEnums() {
  vcl::RegisterEnum<TColorScheme>("TColorScheme", {"colsFixed", "colsSystem"});
  vcl::RegisterEnum<TFrameStyle>("TFrameStyle",
                                 {"frmNone", "frmSingle", "frmSunken", "frmRaised", "frmRidge", "frmGroove"});
  vcl::RegisterEnum<TDecPSep>("TDecPSep", {"sepSystem", "sepPoint", "sepComma", "sepEither"});
  vcl::RegisterEnum<TBkgFill>("TBkgFill", {"fillNatural", "fillStretch", "fillTile"});
  vcl::RegisterEnum<TOrientation>("TOrientation", {"oriVertical", "oriHorizontal"});
  vcl::RegisterEnum<TDirection>("TDirection", {"growUpward", "growDownward", "growLeftward", "growRightward"});
}

}  // namespace orv
