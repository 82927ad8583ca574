// Standard controls: accelerator characters and the push button.
#include <algorithm>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/registry.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Accelerator characters

char32_t AccelCharOf(std::string_view Caption) {
  // Scans for the first '&' that has a following byte, so a trailing '&' or an empty Caption gives
  // 0. For example "&&a&b": the "&&" pair is skipped as a whole, the scan then passes 'a' and
  // returns 'b'.
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    // A doubled '&' is a literal ampersand. The extra increment steps over its second half so that
    // half cannot start an accelerator.
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // ASCII bytes are returned as they are. Larger bytes begin a multi-byte UTF-8 sequence, whose
    // length is read from the lead byte.
    auto b = static_cast<unsigned char>(Caption[i + 1]);
    if (b < 0x80) return b;
    // Decode the UTF-8 character that follows.
    int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // Keeps the payload bits of the lead byte, then adds six bits from each continuation byte. For
    // example, bytes C3 A9: len 2, mask 0x1F gives 0x03, then (0x03 << 6) | 0x29 gives U+00E9.
    char32_t c = b & (0xFF >> (len + 1));
    for (int k = 1; k < len && i + 1 + static_cast<size_t>(k) < Caption.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(Caption[i + 1 + static_cast<size_t>(k)]) & 0x3F);
    return c;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Push buttons

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {}

// Sets the 75 x 25 size while keeping the current position. These values match the Width and
// Height defaults registered for TButton below.
TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  FControlStyle.Exclude(csDoubleClicks);
  FControlStyle.Include(csOpaque);
  SetColor(clBtnFace);
  SetTabStop(true);
  SetBounds(Left(), Top(), 75, 25);
}

// Repaints only on a real change, because the Default flag decides whether Active draws the extra
// frame line.
void TButton::SetDefault(bool Value) {
  if (Value == FDefault) return;
  FDefault = Value;
  Invalidate();
}

// A focused button takes Enter for itself. A Default button gets it only while the active control
// is not a button. For example, with OK as the Default and Cancel focused, only Cancel is active;
// once the focus moves to an edit, OK is active again.
bool TButton::Active() const {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return FDefault;
  TWinControl* focus = form->ActiveControl();
  if (dynamic_cast<TButton*>(focus) != nullptr) return focus == this;
  return FDefault;
}

// ModalResult is set before OnClick runs. self is tested after the form call, and OnClick is
// raised only while the reference still holds.
void TButton::Click() {
  TControlRef self = Ref();
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  if (self) TButtonControl::Click();
}

// The default or non-default push-button code follows Active, which is the same test that Paint
// uses for the frame line.
void TButton::WMGetDlgCode(TWMGetDlgCode& Message) {
  Message.Result = DLGC_BUTTON | (Active() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// The base runs first and receives Key by reference, so the test below sees any change it makes.
// The FSpaceDown guard makes repeated key-downs from a held Space repaint only once.
void TButton::KeyDown(WORD& Key, TShiftState Shift) {
  TButtonControl::KeyDown(Key, Shift);
  if (Key == VK_SPACE && !FSpaceDown) {
    FSpaceDown = true;
    Invalidate();
  }
}

// Clicks only if Space was pressed while this button had the focus. WMKillFocus and WMCancelMode
// clear FSpaceDown, so such a release does nothing. The pressed look is cleared before Click runs.
void TButton::KeyUp(WORD& Key, TShiftState Shift) {
  TControlRef self = Ref();
  TButtonControl::KeyUp(Key, Shift);
  if (!self || Key != VK_SPACE || !FSpaceDown) return;
  FSpaceDown = false;
  Invalidate();
  Click();
}

// Focusing can run other code, so the press is abandoned when self no longer holds. The pressed
// state is set before the base handles the press.
void TButton::WMLButtonDown(TWMMouse& Message) {
  TControlRef self = Ref();
  if (!Focused() && CanFocus()) {
    SetFocus();
    if (!self) return;
  }
  FMouseDown = true;
  FMouseInside = true;
  Invalidate();
  TButtonControl::WMLButtonDown(Message);
}

// Only while the mouse is held: the button repaints just when the pointer crosses the client edge,
// so the pressed look follows the pointer.
void TButton::WMMouseMove(TWMMouse& Message) {
  if (FMouseDown) {
    bool inside = ClientRect().Contains(Message.Pos());
    if (inside != FMouseInside) {
      FMouseInside = inside;
      Invalidate();
    }
  }
  TButtonControl::WMMouseMove(Message);
}

void TButton::WMLButtonUp(TWMMouse& Message) {
  if (FMouseDown) {
    FMouseDown = false;
    Invalidate();
  }
  // The control's own release handling clicks when the press began here and ends inside.
  TButtonControl::WMLButtonUp(Message);
}

// Drops both pressed states so that no later release clicks, then repaints the raised face.
void TButton::WMCancelMode(TWMNoParams& Message) {
  FMouseDown = false;
  FSpaceDown = false;
  Invalidate();
  TButtonControl::WMCancelMode(Message);
}

// Repaints after the base has updated the focus, so Paint sees the new Focused and Active state.
void TButton::WMSetFocus(TWMSetFocus& Message) {
  TButtonControl::WMSetFocus(Message);
  Invalidate();
}

void TButton::WMKillFocus(TWMKillFocus& Message) {
  TButtonControl::WMKillFocus(Message);
  FSpaceDown = false;
  Invalidate();
}

// Enter is claimed only when Active, Escape only when Cancel is set. Any Alt, Ctrl or Shift
// modifier, or a button that cannot take the focus, passes the key on to the base. A Result of 1
// marks the key as taken.
void TButton::CMDialogKey(TWMKey& Message) {
  WORD key = static_cast<WORD>(Message.CharCode);
  TShiftState shift = KeyDataToShiftState(Message.KeyData);
  bool mine = (key == VK_RETURN && Active()) || (key == VK_ESCAPE && FCancel);
  if (mine && !shift.Contains(ssAlt) && !shift.Contains(ssCtrl) && !shift.Contains(ssShift) && CanFocus()) {
    Message.Result = 1;
    Click();
    return;
  }
  TButtonControl::CMDialogKey(Message);
}

// FActiveDrawn records what the last Paint showed. A focus change repaints only when the active
// frame line would appear or disappear.
void TButton::CMFocusChanged(TMessage& Message) {
  bool active = Active();
  if (active != FActiveDrawn) Invalidate();
  TButtonControl::CMFocusChanged(Message);
}

void TButton::CMTextChanged(TMessage& Message) {
  TButtonControl::CMTextChanged(Message);
  Invalidate();
}

// Paint stores FActiveDrawn for CMFocusChanged. When active, the frame line uses one pixel, so the
// 3-D face is drawn one pixel in. The focus rectangle is measured from ClientRect, not from the
// face.
void TButton::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  const bool active = Active();
  FActiveDrawn = active;
  if (active) {
    c->Brush()->SetColor(clWindowFrame);
    c->FrameRect(r);
    r.Inflate(-1, -1);
  }
  const bool pressed = Pressed();
  TRect face = DrawButtonFrame(c, r, pressed ? TEdge::Sunken : TEdge::Raised, Color());
  TRect text = face;
  if (pressed) text.Offset(1, 1);
  c->Font()->Assign(Font());
  const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (Enabled()) {
    c->Brush()->SetStyle(bsClear);
    // The default window text colour is swapped for the button text colour. An explicitly chosen
    // font colour is kept.
    c->Font()->SetColor(Font()->Color() == clWindowText ? clBtnText : Font()->Color());
    vcl::DrawText(c->Handle(), Caption(), text, flags);
  } else {
    DrawEngravedText(c, text, Caption(), flags);
  }
  if (Focused()) {
    TRect f = ClientRect();
    f.Inflate(-4, -4);
    c->Brush()->SetColor(Color());
    c->DrawFocusRect(f);
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties

namespace {
// What TEdit and TMemo both publish of TCustomEdit.
template <class T>
TClassBuilder<T>& EditProperties(TClassBuilder<T>& b) {
  // Holds the defaults and properties that TEdit and TMemo share. It returns the same builder so
  // each caller can chain its own entries.
  return b.Default("TabStop", true)
      .Default("BorderStyle", bsSingle)
      .Default("Cursor", crIBeam)
      .Prop("AutoSelect", &T::AutoSelect, &T::SetAutoSelect, true)
      .Prop("CharCase", &T::CharCase, &T::SetCharCase, ecNormal)
      .Prop("HideSelection", &T::HideSelection, &T::SetHideSelection, true)
      .Prop("MaxLength", &T::MaxLength, &T::SetMaxLength, 0)
      .Prop("PasswordChar", &T::PasswordChar, &T::SetPasswordChar, char32_t{0})
      .Prop("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false)
      .Event("OnChange", &T::OnChange, &T::SetOnChange);
}
}  // namespace

void RegisterStdCtrlsClasses() {
  // Each name list follows the order of its enum's declaration.
  RegisterEnum<TAlignment>("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
  RegisterEnum<TTextLayout>("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
  RegisterEnum<TEditCharCase>("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"});
  RegisterEnum<TScrollStyle>("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
  RegisterEnum<TComboBoxStyle>("TComboBoxStyle",
                               {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});

  auto edit = RegisterClass<TEdit, TWinControl>("TEdit");
  EditProperties(edit)
      .Default("Width", 121)
      .Default("Height", 21)
      .Prop("AutoSize", &TEdit::AutoSize, &TEdit::SetAutoSize, true)
      .Prop("Text", &TEdit::Text, &TEdit::SetText, std::string());

  auto memo = RegisterClass<TMemo, TWinControl>("TMemo");
  EditProperties(memo)
      .Default("Width", 185)
      .Default("Height", 89)
      .Strings("Lines", &TMemo::Lines)
      .Prop("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, TScrollStyle::ssNone)
      .Prop("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, true)
      .Prop("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, false)
      .Prop("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true);

  RegisterClass<TLabel, TControl>("TLabel")
      .Default("Width", 65)
      .Default("Height", 17)
      .Default("ParentColor", true)
      .Prop("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, taLeftJustify)
      .Prop("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true)
      .Prop("Caption", &TLabel::Caption, &TLabel::SetCaption, std::string())
      .Component("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
      .Prop("Layout", &TLabel::Layout, &TLabel::SetLayout, tlTop)
      .Prop("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true)
      .Prop("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
      .Prop("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);

  // Items before ItemIndex before Text: each needs the one before it. A list style's Text is its
  // item's, so it is not stored.
  RegisterClass<TComboBox, TWinControl>("TComboBox")
      .Default("Width", 145)
      .Default("Height", 21)
      .Default("TabStop", true)
      .Default("BorderStyle", bsSingle)
      .Prop("Style", &TComboBox::Style, &TComboBox::SetStyle, csDropDown)
      .Prop("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, 8)
      .Prop("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength, 0)
      .Prop("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted, false)
      .Strings("Items", &TComboBox::Items)
      .Prop("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex, -1)
      .Prop("Text", &TComboBox::Text, &TComboBox::SetText, std::string())
      .Stored([](TComboBox* c) { return c->Style() == csDropDown || c->Style() == csSimple; })
      .Event("OnChange", &TComboBox::OnChange, &TComboBox::SetOnChange)
      .Event("OnCloseUp", &TComboBox::OnCloseUp, &TComboBox::SetOnCloseUp)
      .Event("OnDrawItem", &TComboBox::OnDrawItem, &TComboBox::SetOnDrawItem)
      .Event("OnDropDown", &TComboBox::OnDropDown, &TComboBox::SetOnDropDown)
      .Event("OnMeasureItem", &TComboBox::OnMeasureItem, &TComboBox::SetOnMeasureItem)
      .Event("OnSelect", &TComboBox::OnSelect, &TComboBox::SetOnSelect);

  // These defaults repeat what the TButton constructor sets. ModalResult also receives
  // ModalResultIdents for its value names.
  RegisterClass<TButton, TWinControl>("TButton")
      .Default("Width", 75)
      .Default("Height", 25)
      .Default("Color", clBtnFace)
      .Default("TabStop", true)
      .Prop("Cancel", &TButton::Cancel, &TButton::SetCancel, false)
      .Prop("Caption", &TButton::Caption, &TButton::SetCaption, std::string())
      .Prop("Default", &TButton::Default, &TButton::SetDefault, false)
      .Prop("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone, ModalResultIdents());
}

}  // namespace vcl
