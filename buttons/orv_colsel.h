// Colour selector: a drop-down list of up to 47 colours, each shown as a colour bar and a name.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "foundation/orv_core.h"
#include "vcl/stdctrls.h"

namespace orv {

// Raised whenever the selector gives an entry a name; the handler may change it.
using TOnColorNameChangeEvent = std::function<void(vcl::TObject* Sender, std::string& ColorName)>;

// An owner-drawn combo box (fixed item height, unsorted) over the entries 1..NumColors: the list's
// item k shows entry k + 1. A new selector holds the 20 colours PredefinedColors(1..20) with the
// first selected; the palette loaders replace them:
//
//   loader                    entries  from PredefinedColors
//   LoadBasicVGAPalette       16       1..16, the VGA colours
//   LoadExtendedPalette       20       1..20
//   LoadStandardPalette       47       1..47
//   LoadWindowsSystemPalette  27       21..47, the system colours
//
// Names are ColorToString's ("clRed", "$00123456"); every name the selector assigns passes
// through OnColorNameChange first (not while the constructor sets them up).
//
// An item (rectangle L, T, R, B) shows a bar of the entry's colour at (L + 3, T + 2) to
// (L + 3 + ColorBarWidth, B - 2), and the name from x = L + ColorBarWidth + 6, centred vertically,
// in black on Color. An editable entry's bar carries an edit marker (ColorBarWidth 12 or more),
// black on light colours and white on dark ones. Disabled, bars and names are grey on silver.
//
// Editing. An entry with ColorEditAllowed opens the colour dialog when the list is opened with the
// pointer over the colour-bar column (X < ColorBarWidth): preset with the entry's colour, a
// confirmed choice recolours and renames the entry (by its RGB value). The list opens afterwards in
// any case. Keys and the mouse otherwise work as in any combo box; a pick selects its entry.
class TColSel : public vcl::TCustomComboBox {
 public:
  explicit TColSel(vcl::TComponent* AOwner);
  ~TColSel() override;

  static constexpr int kMaxColors = NumPredefinedColors;

  void LoadBasicVGAPalette();
  void LoadExtendedPalette();
  void LoadStandardPalette();
  void LoadWindowsSystemPalette();
  // Every one of the 47 entries editable, or none.
  void SetAllColorEditFlags();
  void ResetAllColorEditFlags();

  // Entries 1..NumColors: reads outside give 0, "" and false; writes outside do nothing. A colour
  // written gets the name of its value as it stands (a system colour keeps its constant's name).
  // A name written is shown as it is.
  vcl::TColor Colors(int i) const;
  void SetColors(int i, vcl::TColor Value);
  std::string ColorNames(int i) const;
  void SetColorNames(int i, const std::string& Value);
  bool ColorEditAllowed(int i) const;
  void SetColorEditAllowed(int i, bool Value);

  // The selected entry's colour. Setting it selects the first entry of the same RGB value (system
  // colours resolved); with none, the selected entry takes the colour and the name of its RGB value.
  vcl::TColor SelColor() const;
  void SetSelColor(vcl::TColor Value);
  // The selected entry's name; "" while the list selects no item.
  std::string SelColorID() const;
  // The selected entry, 1..NumColors.
  int SelColorIndex() const { return FSelColorIx; }

  int ColorBarWidth() const { return FColorBarWidth; }
  // Negative values are ignored.
  void SetColorBarWidth(int Value);
  int NumColors() const { return FNumColors; }
  // 1..47, others are ignored; selects entry 1 and refills the list.
  void SetNumColors(int Value);
  void SetEnabled(bool Value) override;
  // 1 while the pointer is over the colour-bar column, else 0.
  int MouseAreaCode() const { return FMouseAreaCode; }

  const TOnColorNameChangeEvent& OnColorNameChange() const { return FOnCNameChange; }
  void SetOnColorNameChange(TOnColorNameChangeEvent Value) { FOnCNameChange = std::move(Value); }

 protected:
  void DrawItem(int Index, vcl::TRect Rect, vcl::TOwnerDrawState State) override;
  void Click() override;
  void DropDown() override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void Loaded() override;

 private:
  bool InRange(int i) const { return i >= 1 && i <= FNumColors; }
  size_t At(int i) const { return static_cast<size_t>(i - 1); }
  // ColorToString of Color, passed through OnColorNameChange.
  std::string NameOf(vcl::TColor Color);
  // Entry i's name, shown by its item too.
  void Rename(int i, const std::string& Name);
  void LoadPalette(int First, int Count);
  void LoadColorsIntoComboList();

  int FColorBarWidth = 30;
  int FSelColorIx = 1;
  int FNumColors = 20;
  bool FEnabled = true;
  int FMouseAreaCode = 0;
  std::array<vcl::TColor, kMaxColors> FColors{};
  std::array<std::string, kMaxColors> FColorNames;
  std::array<bool, kMaxColors> FIsUserEditable{};
  TOnColorNameChangeEvent FOnCNameChange;
};

}  // namespace orv
