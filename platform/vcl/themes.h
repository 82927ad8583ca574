// Style services: the colours of the active visual style. The system style ("Windows") is active
// by default and is not a custom style: Enabled() is false and every colour is the normal one. One
// built-in dark style ("Dark") can be switched on to exercise the styled drawing paths.
#pragma once

#include <string>
#include <vector>

#include "vcl/graphics.h"
#include "vcl/sysutils.h"

namespace vcl {

enum TStyleFont {
  sfButtonTextDisabled,
  sfButtonTextFocused,
  sfButtonTextHot,
  sfButtonTextNormal,
  sfButtonTextPressed,
  sfCaptionTextInactive,
  sfCaptionTextNormal,
  sfCheckBoxTextDisabled,
  sfCheckBoxTextNormal,
  sfComboBoxItemDisabled,
  sfComboBoxItemNormal,
  sfComboBoxItemSelected,
  sfEditBoxTextDisabled,
  sfEditBoxTextFocused,
  sfEditBoxTextHot,
  sfEditBoxTextNormal,
  sfEditBoxTextSelected,
  sfGridItemFixedHot,
  sfGridItemFixedNormal,
  sfGridItemFixedPressed,
  sfGridItemNormal,
  sfGridItemSelected,
  sfGroupBoxTextDisabled,
  sfGroupBoxTextNormal,
  sfHeaderSectionTextDisabled,
  sfHeaderSectionTextHot,
  sfHeaderSectionTextNormal,
  sfHeaderSectionTextPressed,
  sfListItemTextDisabled,
  sfListItemTextFocused,
  sfListItemTextHot,
  sfListItemTextNormal,
  sfListItemTextSelected,
  sfMenuItemTextDisabled,
  sfMenuItemTextHot,
  sfMenuItemTextNormal,
  sfMenuItemTextSelected,
  sfPanelTextDisabled,
  sfPanelTextNormal,
  sfPopupMenuItemTextDisabled,
  sfPopupMenuItemTextHot,
  sfPopupMenuItemTextNormal,
  sfPopupMenuItemTextSelected,
  sfRadioButtonTextDisabled,
  sfRadioButtonTextNormal,
  sfTabTextActiveNormal,
  sfTabTextInactiveNormal,
  sfTextLabelDisabled,
  sfTextLabelNormal,
  sfTreeItemTextDisabled,
  sfTreeItemTextNormal,
  sfTreeItemTextSelected,
  sfWindowTextDisabled,
  sfWindowTextNormal
};

enum TStyleColor {
  scBorder,
  scButtonDisabled,
  scButtonFocused,
  scButtonHot,
  scButtonNormal,
  scButtonPressed,
  scComboBox,
  scComboBoxDisabled,
  scEdit,
  scEditDisabled,
  scGenericBackground,
  scGenericGradientBase,
  scGenericGradientEnd,
  scGrid,
  scHintGradientBase,
  scHintGradientEnd,
  scListBox,
  scListBoxDisabled,
  scListView,
  scPanel,
  scPanelDisabled,
  scSplitter,
  scToolBarGradientBase,
  scToolBarGradientEnd,
  scTreeView,
  scWindow
};

class EStyleEngineException : public Exception { using Exception::Exception; };

// One style: its name and colour tables.
class TCustomStyleServices {
 public:
  virtual ~TCustomStyleServices() = default;
  // A custom style is active and controls draw with its colours.
  virtual bool Enabled() const = 0;
  virtual bool IsSystemStyle() const = 0;
  virtual std::string Name() const = 0;
  virtual TColor GetStyleFontColor(TStyleFont Font) const = 0;
  virtual TColor GetStyleColor(TStyleColor Color) const = 0;
  // A system colour (clBtnFace, cl3DLight ...) as the style shows it; any other colour unchanged.
  // The system style returns every colour unchanged.
  virtual TColor GetSystemColor(TColor Color) const = 0;
};

// The active style.
TCustomStyleServices* StyleServices();

class TStyleManager {
 public:
  // Makes the named style (compared without case) active and tells every form. Raises
  // EStyleEngineException "Style 'X' not found." for an unknown name, keeping the active style.
  static void SetStyle(const std::string& Name);
  // As SetStyle, answering false for an unknown name.
  static bool TrySetStyle(const std::string& Name);
  static TCustomStyleServices* ActiveStyle() { return StyleServices(); }
  static std::vector<std::string> StyleNames();
  static bool IsCustomStyleActive() { return !StyleServices()->IsSystemStyle(); }
  // Called after the active style changed; the forms unit sets it to repaint every form, so the
  // styles know nothing of forms. Null for none.
  static void SetStyleChangedHook(void (*Hook)());
};

}  // namespace vcl
