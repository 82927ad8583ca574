// Colour selector: the entries, the palettes, item drawing and the colour dialog.
#include "buttons/orv_colsel.h"

#include <cmath>

#include "vcl/dialogs.h"
#include "vcl/streaming.h"

namespace orv {

using namespace vcl;

TColSel::TColSel(TComponent* AOwner) : TCustomComboBox(AOwner) {
  SetSorted(false);
  SetStyle(csOwnerDrawFixed);
  // All kMaxColors entries are filled, not only the 20 that are shown, so raising NumColors later
  // exposes these colours. Names come from ColorToString directly, so OnColorNameChange is not
  // raised here.
  for (int i = 1; i <= kMaxColors; ++i) {
    FColors[At(i)] = PredefinedColors(i);
    FColorNames[At(i)] = ColorToString(FColors[At(i)]);
  }
  LoadColorsIntoComboList();
}

TColSel::~TColSel() = default;

// ---- Entries ----------------------------------------------------------------------------------------

std::string TColSel::NameOf(TColor Color) {
  std::string name = ColorToString(Color);
  if (FOnCNameChange) FOnCNameChange(this, name);
  return name;
}

void TColSel::Rename(int i, const std::string& Name) {
  FColorNames[At(i)] = Name;
  // Item i - 1 shows entry i. When the list holds fewer items, only the stored name changes.
  if (i - 1 < Items()->Count()) Items()->SetStrings(i - 1, Name);
}

void TColSel::LoadColorsIntoComboList() {
  TStrings* items = Items();
  items->BeginUpdate();
  // Clearing the list drops its selection, so the selected entry is selected again once the items
  // are back.
  items->Clear();
  for (int i = 1; i <= FNumColors; ++i) items->Add(FColorNames[At(i)]);
  items->EndUpdate();
  SetItemIndex(FSelColorIx - 1);
}

// Entries 1..Count take PredefinedColors(First..First + Count - 1). For example,
// LoadWindowsSystemPalette (21, 27) puts colours 21..47 into entries 1..27. Entries past Count
// keep their old colours and names, and the edit flags stay as they were.
void TColSel::LoadPalette(int First, int Count) {
  FSelColorIx = 1;
  FNumColors = Count;
  for (int k = 0; k < Count; ++k) {
    FColors[static_cast<size_t>(k)] = PredefinedColors(First + k);
    FColorNames[static_cast<size_t>(k)] = NameOf(FColors[static_cast<size_t>(k)]);
  }
  LoadColorsIntoComboList();
}

void TColSel::LoadBasicVGAPalette() { LoadPalette(1, 16); }
void TColSel::LoadExtendedPalette() { LoadPalette(1, 20); }
void TColSel::LoadStandardPalette() { LoadPalette(1, 47); }
void TColSel::LoadWindowsSystemPalette() { LoadPalette(21, 27); }

void TColSel::SetAllColorEditFlags() {
  FIsUserEditable.fill(true);
  Refresh();
}

void TColSel::ResetAllColorEditFlags() {
  FIsUserEditable.fill(false);
  Refresh();
}

// The range check is against NumColors, not kMaxColors, so hidden entries can be neither read nor
// written here.
TColor TColSel::Colors(int i) const { return InRange(i) ? FColors[At(i)] : 0; }

void TColSel::SetColors(int i, TColor Value) {
  if (!InRange(i)) return;
  FColors[At(i)] = Value;
  Rename(i, NameOf(Value));
  Refresh();
}

std::string TColSel::ColorNames(int i) const { return InRange(i) ? FColorNames[At(i)] : std::string(); }

void TColSel::SetColorNames(int i, const std::string& Value) {
  if (!InRange(i)) return;
  Rename(i, Value);
  Refresh();
}

bool TColSel::ColorEditAllowed(int i) const { return InRange(i) && FIsUserEditable[At(i)]; }

void TColSel::SetColorEditAllowed(int i, bool Value) {
  if (!InRange(i)) return;
  FIsUserEditable[At(i)] = Value;
  Refresh();
}

TColor TColSel::SelColor() const { return FColors[At(FSelColorIx)]; }

void TColSel::SetSelColor(TColor Value) {
  const TColor rgb = ColorToRGB(Value);
  int found = 0;
  // The comparison is by RGB, so a system colour matches an entry holding its resolved value, and
  // the loop stops at the first match.
  for (int i = 1; i <= FNumColors && found == 0; ++i)
    if (ColorToRGB(FColors[At(i)]) == rgb) found = i;
  if (found != 0) {
    FSelColorIx = found;
    SetItemIndex(found - 1);
  } else {
    // When no entry matches, the selected entry is overwritten in place and named by the RGB
    // value. A system colour set this way therefore does not keep its constant's name.
    FColors[At(FSelColorIx)] = Value;
    Rename(FSelColorIx, NameOf(rgb));
  }
  Refresh();
}

std::string TColSel::SelColorID() const { return ItemIndex() >= 0 ? FColorNames[At(FSelColorIx)] : std::string(); }

void TColSel::SetColorBarWidth(int Value) {
  // Setting the current width again returns before Refresh.
  if (Value < 0 || Value == FColorBarWidth) return;
  FColorBarWidth = Value;
  Refresh();
}

void TColSel::SetNumColors(int Value) {
  if (Value < 1 || Value > kMaxColors) return;
  FNumColors = Value;
  FSelColorIx = 1;
  LoadColorsIntoComboList();
}

void TColSel::SetEnabled(bool Value) {
  FEnabled = Value;
  TCustomComboBox::SetEnabled(Value);
  Refresh();
}

// Streaming may have changed NumColors and the names while the properties were being read, so the
// list is rebuilt from the entries afterwards.
void TColSel::Loaded() {
  TCustomComboBox::Loaded();
  LoadColorsIntoComboList();
}

// ---- Drawing ------------------------------------------------------------------------------------------

void TColSel::DrawItem(int Index, TRect Rect, TOwnerDrawState) {
  const int i = Index + 1;
  if (!InRange(i)) return;
  TCanvas* c = Canvas();
  // The canvas colours are saved here and restored at the end, so drawing one item leaves the
  // canvas as it found it.
  const TColor brush = c->Brush()->Color(), font = c->Font()->Color();
  const bool enabled = Enabled();
  const int L = Rect.Left, T = Rect.Top, B = Rect.Bottom, bar = FColorBarWidth;
  if (bar > 0) {
    if (enabled) {
      c->Brush()->SetColor(FColors[At(i)]);
    } else {
      c->Pen()->SetColor(clSilver);
      c->Brush()->SetColor(clSilver);
      // When disabled, a silver block first covers the bar column one pixel past the item's edges.
      // The bar then draws with a silver fill and a grey outline.
      c->Rectangle(L - 1, T - 1, L + 3 + bar, B + 1);
      c->Pen()->SetColor(clGray);
    }
    c->Rectangle(L + 3, T + 2, L + 3 + bar, B - 2);
    if (FIsUserEditable[At(i)] && bar >= 12 && enabled) {
      const TColor rgb = ColorToRGB(FColors[At(i)]);
      // A TColor keeps red in the low byte and blue in bits 16 to 23. Green counts twice in the
      // brightness. For example, white gives sqrt(4·255²)/2 = 255 and pure green gives about
      // 180.3, and both get a black marker. Pure red gives 127.5 and gets a white one.
      const double r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
      c->Pen()->SetColor(std::sqrt(r * r + b * b + 2 * g * g) / 2 > 180 ? clBlack : clWhite);
      // The marker's x coordinates reach L + 11, which is why it needs a bar at least 12 wide
      // starting at L + 3.
      c->Polyline({{L + 5, T + 4}, {L + 5, B - 5}, {L + 8, B - 5}, {L + 11, B - 8}, {L + 11, T + 7},
                   {L + 8, T + 4}, {L + 5, T + 4}});
      c->Pen()->SetColor(clBlack);
    }
  }
  if (enabled) {
    c->Font()->SetColor(clBlack);
    c->Brush()->SetColor(Color());
  } else {
    c->Font()->SetColor(clGray);
    c->Brush()->SetColor(clSilver);
  }
  // Moving the left edge past the bar keeps TextRect from painting over the bar. The name starts 3
  // pixels further in, at L + bar + 6.
  Rect.Left = L + bar + 3;
  const std::string& name = FColorNames[At(i)];
  c->TextRect(Rect, Rect.Left + 3, T + (B - T - c->TextHeight(name)) / 2, name);
  c->Brush()->SetColor(brush);
  c->Font()->SetColor(font);
}

// ---- Selection and editing ----------------------------------------------------------------------------

void TColSel::Click() {
  // The entry index is updated before the inherited Click, so anything that Click triggers already
  // reads the new selection.
  if (ItemIndex() >= 0) FSelColorIx = ItemIndex() + 1;
  TCustomComboBox::Click();
}

void TColSel::MouseMove(TShiftState Shift, int X, int Y) {
  FMouseAreaCode = X < FColorBarWidth ? 1 : 0;
  TCustomComboBox::MouseMove(Shift, X, Y);
}

void TColSel::DropDown() {
  const int i = ItemIndex() + 1;
  if (FMouseAreaCode == 1 && ItemIndex() >= 0 && InRange(i) && FIsUserEditable[At(i)]) {
    // The dialog is modal, and the selector may be destroyed while it is open. The reference is
    // checked afterwards, and then nothing more is done, not even the inherited DropDown.
    TControlRef self = Ref();
    TColorDialog dialog(nullptr);
    dialog.SetColor(FColors[At(i)]);
    const bool confirmed = dialog.Execute();
    if (!self) return;
    // The range is checked again because NumColors may have changed while the dialog was open.
    if (confirmed && InRange(i)) {
      FColors[At(i)] = dialog.Color();
      Rename(i, NameOf(ColorToRGB(dialog.Color())));
      Refresh();
    }
  }
  TCustomComboBox::DropDown();
}

// ---- Published properties -----------------------------------------------------------------------------

namespace {

const TClassRegistration Registration([] {
  // The defaults given to ColorBarWidth (30) and NumColors (20) match the fields' initial values.
  RegisterClass<TColSel, TWinControl>("TColSel")
      .Unpublish(vcl::kDragDockProperties)
      .Unpublish(vcl::kBevelProperties)
      .Unpublish("Constraints")
      .Default("Width", 145)
      .Default("Height", 21)
      .Default("TabStop", true)
      // The inherited ones the selector does not publish.
      .Unpublish("Align")
      .Unpublish("BorderStyle")
      .Unpublish("Ctl3D")
      .Unpublish("ParentCtl3D")
      .Unpublish("Cursor")
      .Unpublish("DoubleBuffered")
      .Unpublish("Hint")
      .Unpublish("PopupMenu")
      .Unpublish("OnContextPopup")
      .Unpublish("OnDblClick")
      .Unpublish("OnKeyDown")
      .Unpublish("OnKeyPress")
      .Unpublish("OnKeyUp")
      .Unpublish("OnMouseDown")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseMove")
      .Unpublish("OnMouseUp")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Prop("ColorBarWidth", &TColSel::ColorBarWidth, &TColSel::SetColorBarWidth, 30)
      .Prop("NumColors", &TColSel::NumColors, &TColSel::SetNumColors, 20)
      .Color("SelColor", &TColSel::SelColor, &TColSel::SetSelColor, clBlack)
      .Prop("DropDownCount", &TColSel::DropDownCount, &TColSel::SetDropDownCount, 8)
      .Prop("Enabled", &TColSel::Enabled, &TColSel::SetEnabled, true)
      .Event("OnChange", &TColSel::OnChange, &TColSel::SetOnChange)
      .Event("OnDropDown", &TColSel::OnDropDown, &TColSel::SetOnDropDown)
      .Event("OnColorNameChange", &TColSel::OnColorNameChange, &TColSel::SetOnColorNameChange);
});

}  // namespace

}  // namespace orv
