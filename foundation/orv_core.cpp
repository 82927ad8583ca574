// Base services: enumeration helpers, the colour table, the language tables and text comparison.
#include "foundation/orv_core.h"

#include <array>

#include "foundation/orv_core_detail.h"

namespace orv {

char CSVDelimiterChar(TCSVDelimiters d) {
  switch (d) {
    case csvdSemicolon: return ';';
    case csvdTab: return '\t';
    default: return ',';
  }
}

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

constexpr std::array<uint32_t, NumPredefinedColors> kPredefinedColors = {
    // VGA
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    // money green, sky blue, cream, medium gray
    0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0,
    // system colours 0..24, 27, 28
    0xFF000000, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006,
    0xFF000007, 0xFF000008, 0xFF000009, 0xFF00000A, 0xFF00000B, 0xFF00000C, 0xFF00000D,
    0xFF00000E, 0xFF00000F, 0xFF000010, 0xFF000011, 0xFF000012, 0xFF000013, 0xFF000014,
    0xFF000015, 0xFF000016, 0xFF000017, 0xFF000018, 0xFF00001B, 0xFF00001C};

// Row 0 holds the English names, which also serve languages outside 1..4.
const std::array<std::array<std::string, 7>, 4> kWeekDayShort = {{
    {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"},
    {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"},
    {"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"},
    {"Lu", "Ma", "Mi", "Ju", "Vi", "Sá", "Do"},
}};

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

const std::string kNoName;

int LanguageRow(TLanguage lang) {
  int l = static_cast<int>(lang);
  return l >= 1 && l <= 4 ? l - 1 : 0;
}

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
  for (int i = 0xC0; i <= 0xDE; ++i)
    if (i != 0xD7) t[i] = static_cast<uint8_t>(i + 32);
  return t;
}

}  // namespace

namespace detail {
const std::array<uint8_t, 256> kAnsiFold = MakeFoldTable();
}  // namespace detail

uint32_t PredefinedColors(int i) {
  return i >= 1 && i <= NumPredefinedColors ? kPredefinedColors[i - 1] : 0;
}

const std::string& WeekDayShort(TLanguage lang, int day) {
  return day >= 0 && day <= 6 ? kWeekDayShort[LanguageRow(lang)][day] : kNoName;
}

const std::string& MonthLong(TLanguage lang, int month) {
  return month >= 1 && month <= 12 ? kMonthLong[LanguageRow(lang)][month - 1] : kNoName;
}

const std::string& MonthShort(TLanguage lang, int month) {
  return month >= 1 && month <= 12 ? kMonthShort[LanguageRow(lang)][month - 1] : kNoName;
}

int CompareShortStrings(std::string_view a, std::string_view b, bool IgnoreCase) {
  if (!IgnoreCase) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return detail::CompareFolded(a, b);
}

}  // namespace orv
