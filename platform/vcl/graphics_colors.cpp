// Colours: system colour mapping and the names of colour constants.
#include <cstring>
#include <string_view>

#include "vcl/graphics.h"

namespace vcl {

namespace {

// Pairs a colour value with its identifier text. Both tables below are searched front to back, so
// the first entry that matches a value or a name wins.
struct ColorName {
  TColor Value;
  const char* Name;
};

// Names in ColorToString's order of preference; the aliases after them are only read.
constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"}, {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"}, {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"}, {clMenuBar, "clMenuBar"},
    {clNone, "clNone"}, {clDefault, "clDefault"},
};
// Only IdentToColor consults these aliases, and only after the main table misses. ColorToIdent
// never yields "clLtGray" or "clDkGray".
constexpr ColorName kColorAliases[] = {{clLtGray, "clLtGray"}, {clDkGray, "clDkGray"}};

// Compares case-insensitively, folding only ASCII 'A'..'Z'; every other byte must match exactly.
// The lengths are checked first, so b is never read past its own end. For example, "CLRED" matches
// "clRed".
bool SameName(std::string_view a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

TColor ColorToRGB(TColor Color) {
  // A value whose top byte equals clSystemColor is looked up through GetSysColor, using its low
  // byte as the index. Any other value just loses its top byte, e.g. 0x12345678 becomes 0x345678.
  if ((Color & 0xFF000000) == clSystemColor) return GetSysColor(static_cast<int>(Color & 0xFF)) & 0xFFFFFF;
  return Color & 0xFFFFFF;
}

// Needs an exact value match in kColorNames. On a miss it returns false and leaves Ident
// unchanged.
bool ColorToIdent(TColor Color, std::string& Ident) {
  for (const ColorName& c : kColorNames) {
    if (c.Value == Color) {
      Ident = c.Name;
      return true;
    }
  }
  return false;
}

// Matches without regard to letter case, searching the main table before the aliases. Color is
// left unchanged when nothing matches.
bool IdentToColor(const std::string& Ident, TColor& Color) {
  for (const ColorName& c : kColorNames) {
    if (SameName(Ident, c.Name)) {
      Color = c.Value;
      return true;
    }
  }
  for (const ColorName& c : kColorAliases) {
    if (SameName(Ident, c.Name)) {
      Color = c.Value;
      return true;
    }
  }
  return false;
}

std::string ColorToString(TColor Color) {
  std::string name;
  if (ColorToIdent(Color, name)) return name;
  // With no name for the value, returns "$" followed by IntToHex's eight hex digits, e.g.
  // 0x00123456 gives "$00123456".
  return "$" + IntToHex(Color, 8);
}

TColor StringToColor(const std::string& S) {
  TColor c;
  if (IdentToColor(S, c)) return c;
  // Any text that is not a colour name goes to StrToInt, so failure on bad input is whatever
  // StrToInt does.
  return static_cast<TColor>(StrToInt(S));
}

}  // namespace vcl
