// Style services: the system style and the built-in dark style, and switching between them.
#include "vcl/themes.h"

#include <algorithm>
#include <cctype>

namespace vcl {

namespace {

// Compares two names without regard to case, character by character after tolower, so "dark"
// matches "Dark"; strings of different length fail at once, and each char goes through unsigned
// char first because tolower takes only non-negative values or EOF.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The default style: each font and colour slot maps to a standard system colour, and
// GetSystemColor hands every colour back unchanged, so controls draw as if no style were applied.
class TSystemStyle final : public TCustomStyleServices {
 public:
  bool Enabled() const override { return false; }
  bool IsSystemStyle() const override { return true; }
  std::string Name() const override { return "Windows"; }

  TColor GetStyleFontColor(TStyleFont Font) const override {
    switch (Font) {
      case sfButtonTextDisabled:
      case sfCheckBoxTextDisabled:
      case sfComboBoxItemDisabled:
      case sfEditBoxTextDisabled:
      case sfGroupBoxTextDisabled:
      case sfHeaderSectionTextDisabled:
      case sfListItemTextDisabled:
      case sfMenuItemTextDisabled:
      case sfPanelTextDisabled:
      case sfPopupMenuItemTextDisabled:
      case sfRadioButtonTextDisabled:
      case sfTextLabelDisabled:
      case sfTreeItemTextDisabled:
      case sfWindowTextDisabled:
        return clGrayText;
      case sfComboBoxItemSelected:
      case sfEditBoxTextSelected:
      case sfGridItemSelected:
      case sfListItemTextSelected:
      case sfMenuItemTextSelected:
      case sfPopupMenuItemTextSelected:
      case sfTreeItemTextSelected:
        return clHighlightText;
      case sfCaptionTextInactive:
        return clInactiveCaptionText;
      case sfCaptionTextNormal:
        return clCaptionText;
      case sfButtonTextNormal:
      case sfButtonTextFocused:
      case sfButtonTextHot:
      case sfButtonTextPressed:
      case sfGridItemFixedHot:
      case sfGridItemFixedNormal:
      case sfGridItemFixedPressed:
      case sfHeaderSectionTextHot:
      case sfHeaderSectionTextNormal:
      case sfHeaderSectionTextPressed:
        return clBtnText;
      case sfMenuItemTextHot:
      case sfMenuItemTextNormal:
      case sfPopupMenuItemTextHot:
      case sfPopupMenuItemTextNormal:
        return clMenuText;
      // Any font not listed, such as sfEditBoxTextNormal or sfTabTextActiveNormal, gets the normal
      // window text colour.
      default:
        return clWindowText;
    }
  }

  TColor GetStyleColor(TStyleColor Color) const override {
    switch (Color) {
      case scBorder:
        return clWindowFrame;
      case scEdit:
      case scComboBox:
      case scGrid:
      case scListBox:
      case scListView:
      case scTreeView:
      case scWindow:
        return clWindow;
      case scHintGradientBase:
      case scHintGradientEnd:
        return clInfoBk;
      // Any other slot, such as scPanel or scButtonNormal, gets the button face colour.
      default:
        return clBtnFace;
    }
  }

  TColor GetSystemColor(TColor Color) const override { return Color; }
};

// The dark style's palette, as plain colours (0x00BBGGRR).
constexpr TColor kDarkFace = 0x002D2D2D;
constexpr TColor kDarkWindow = 0x001E1E1E;
constexpr TColor kDarkGrid = 0x00262525;
constexpr TColor kDarkBorder = 0x00463F3F;
constexpr TColor kDarkText = 0x00E6E6E6;
constexpr TColor kDarkTextDisabled = 0x00707070;
constexpr TColor kDarkLight = 0x00505050;
constexpr TColor kDarkHighlightEdge = 0x00646464;
constexpr TColor kDarkShadow = 0x00202020;
constexpr TColor kDarkDkShadow = 0x00101010;
constexpr TColor kDarkSelection = 0x00D77800;
constexpr TColor kDarkButton = 0x003A3A3A;
constexpr TColor kDarkButtonHot = 0x00484848;
constexpr TColor kDarkButtonPressed = 0x00262626;

// The built-in dark style; its colours are fixed values from the dark palette above, not system
// colours.
class TDarkStyle final : public TCustomStyleServices {
 public:
  bool Enabled() const override { return true; }
  bool IsSystemStyle() const override { return false; }
  std::string Name() const override { return "Dark"; }

  TColor GetStyleFontColor(TStyleFont Font) const override {
    // Sorts the font into disabled, selected or normal by the colour the system style gives it, so
    // a font added to the system switch is classified here too: sfGridItemSelected gives
    // clHighlightText and so clWhite, while sfCaptionTextInactive gives clInactiveCaptionText and
    // so kDarkText.
    TColor normal = TSystemStyle().GetStyleFontColor(Font);
    if (normal == clGrayText) return kDarkTextDisabled;
    if (normal == clHighlightText) return clWhite;
    return kDarkText;
  }

  TColor GetStyleColor(TStyleColor Color) const override {
    switch (Color) {
      case scBorder:
        return kDarkBorder;
      case scGrid:
        return kDarkGrid;
      case scButtonNormal:
      case scButtonFocused:
        return kDarkButton;
      case scButtonHot:
        return kDarkButtonHot;
      case scButtonPressed:
        return kDarkButtonPressed;
      case scButtonDisabled:
      case scPanelDisabled:
      case scEditDisabled:
      case scComboBoxDisabled:
      case scListBoxDisabled:
        return kDarkShadow;
      case scEdit:
      case scComboBox:
      case scListBox:
      case scListView:
      case scTreeView:
      case scWindow:
        return kDarkWindow;
      default:
        // Every slot not listed, including panels, splitters and the hint and toolbar gradients,
        // gets the face colour.
        return kDarkFace;
    }
  }

  TColor GetSystemColor(TColor Color) const override {
    // System colours carry 0xFF in the top byte (0xFF000000 + index); a plain colour such as
    // kDarkSelection, whose top byte is 0x00, passes through unchanged.
    if ((Color & 0xFF000000) != 0xFF000000) return Color;
    switch (Color) {
      case clBtnFace:
      case clMenu:
      case clMenuBar:
      case clScrollBar:
      case clActiveBorder:
      case clInactiveBorder:
      case clAppWorkSpace:
        return kDarkFace;
      case clWindow:
      case clInfoBk:
        return kDarkWindow;
      case clWindowText:
      case clBtnText:
      case clMenuText:
      case clCaptionText:
      case clInfoText:
      case clInactiveCaptionText:
        return kDarkText;
      case clGrayText:
        return kDarkTextDisabled;
      case clHighlight:
      case clMenuHighlight:
      case clHotLight:
        return kDarkSelection;
      case clHighlightText:
        return clWhite;
      case cl3DLight:
        return kDarkLight;
      case clBtnHighlight:
        return kDarkHighlightEdge;
      case clBtnShadow:
        return kDarkShadow;
      case cl3DDkShadow:
        return kDarkDkShadow;
      case clWindowFrame:
        return kDarkBorder;
      default:
        // A system colour without a dark counterpart goes through ColorToRGB instead of being
        // returned as is.
        return ColorToRGB(Color);
    }
  }
};

// Index 0 is the system style and any other index the dark one. Both objects are created on the
// first call and never freed, so every call returns the same pointers, and TrySetStyle relies on
// that to compare by identity.
TCustomStyleServices* Styles(int Index) {
  static TSystemStyle* system = new TSystemStyle;
  static TDarkStyle* dark = new TDarkStyle;
  return Index == 0 ? static_cast<TCustomStyleServices*>(system) : dark;
}

// Returns a reference so TrySetStyle can assign through it; the system style is active until a
// style is set.
TCustomStyleServices*& Active() {
  static TCustomStyleServices* active = Styles(0);
  return active;
}

// Returns a reference to the single hook slot, which is null until SetStyleChangedHook stores a
// function.
void (*&StyleChangedHook())() {
  static void (*hook)() = nullptr;
  return hook;
}

void TellForms() {
  if (StyleChangedHook() != nullptr) StyleChangedHook()();
}

}  // namespace

TCustomStyleServices* StyleServices() { return Active(); }

void TStyleManager::SetStyleChangedHook(void (*Hook)()) { StyleChangedHook() = Hook; }

// The names are listed in index order, system style first.
std::vector<std::string> TStyleManager::StyleNames() { return {Styles(0)->Name(), Styles(1)->Name()}; }

bool TStyleManager::TrySetStyle(const std::string& Name) {
  for (int i = 0; i < 2; ++i) {
    if (!SameText(Styles(i)->Name(), Name)) continue;
    // Only a real change notifies the forms: asking for the style already active returns true
    // without a repaint. For example, "DARK" while the system style is active skips "Windows",
    // matches "Dark" at index 1, switches and notifies.
    if (Active() != Styles(i)) {
      Active() = Styles(i);
      TellForms();
    }
    return true;
  }
  return false;
}

void TStyleManager::SetStyle(const std::string& Name) {
  // The active style is untouched here, because TrySetStyle changes nothing when no name matches.
  if (!TrySetStyle(Name)) throw EStyleEngineException("Style '" + Name + "' not found.");
}

}  // namespace vcl
