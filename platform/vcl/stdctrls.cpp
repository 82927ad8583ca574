// Standard controls: the drawing helpers they share (button frames, arrows, engraved text, the
// plain scroll bar), accelerator characters, and the push button.
#include <algorithm>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/registry.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Drawing helpers

namespace detail {

namespace {

void Fill(TCanvas* C, int L, int T, int R, int B, TColor Color) {
  if (R <= L || B <= T) return;
  C->Brush()->SetColor(Color);
  C->FillRect(TRect(L, T, R, B));
}

// One ring of a 3-D edge: the top and left lines in Light (stopping short of the far corners),
// then the bottom and right lines in Dark.
void Ring(TCanvas* C, const TRect& R, TColor Light, TColor Dark) {
  Fill(C, R.Left, R.Top, R.Right - 1, R.Top + 1, Light);
  Fill(C, R.Left, R.Top, R.Left + 1, R.Bottom - 1, Light);
  Fill(C, R.Left, R.Bottom - 1, R.Right, R.Bottom, Dark);
  Fill(C, R.Right - 1, R.Top, R.Right, R.Bottom, Dark);
}

}  // namespace

TRect DrawButtonFrame(TCanvas* Canvas, const TRect& Rect, bool Sunken, TColor Face) {
  TRect r = Rect;
  if (Sunken) {
    Ring(Canvas, r, cl3DDkShadow, clBtnHighlight);
    r.Inflate(-1, -1);
    Ring(Canvas, r, clBtnShadow, cl3DLight);
  } else {
    Ring(Canvas, r, clBtnHighlight, cl3DDkShadow);
    r.Inflate(-1, -1);
    Ring(Canvas, r, cl3DLight, clBtnShadow);
  }
  r.Inflate(-1, -1);
  Fill(Canvas, r.Left, r.Top, r.Right, r.Bottom, Face);
  return r;
}

void DrawArrow(TCanvas* Canvas, const TRect& Rect, TArrowDirection Direction, TColor Color) {
  const int cx = (Rect.Left + Rect.Right) / 2, cy = (Rect.Top + Rect.Bottom) / 2;
  // Rows (or columns) of 7, 5, 3 and 1 pixels.
  for (int i = 0; i < 4; ++i) {
    switch (Direction) {
      case adDown: Fill(Canvas, cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i, Color); break;
      case adUp: Fill(Canvas, cx - 3 + i, cy + 1 - i, cx + 4 - i, cy + 2 - i, Color); break;
      case adRight: Fill(Canvas, cx - 2 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i, Color); break;
      case adLeft: Fill(Canvas, cx + 1 - i, cy - 3 + i, cx + 2 - i, cy + 4 - i, Color); break;
    }
  }
}

void DrawEngravedText(TCanvas* Canvas, TRect Rect, const std::string& Text, UINT Flags) {
  Canvas->Brush()->SetStyle(bsClear);
  TRect shifted = Rect;
  shifted.Offset(1, 1);
  Canvas->Font()->SetColor(clBtnHighlight);
  vcl::DrawText(Canvas->Handle(), Text, shifted, Flags);
  Canvas->Font()->SetColor(clBtnShadow);
  vcl::DrawText(Canvas->Handle(), Text, Rect, Flags);
}

// ---------------------------------------------------------------------------------------------
// The plain scroll bar

namespace {

int Length(const TPlainScrollBar& B) { return B.Vertical ? B.Bounds.Height() : B.Bounds.Width(); }
int Thickness(const TPlainScrollBar& B) { return B.Vertical ? B.Bounds.Width() : B.Bounds.Height(); }
int ArrowLength(const TPlainScrollBar& B) { return std::min(Thickness(B), Length(B) / 2); }

}  // namespace

int TPlainScrollBar::Limit() const { return std::max(Min, Max - Page); }

TRect TPlainScrollBar::Track() const {
  TRect r = Bounds;
  int a = ArrowLength(*this);
  if (Vertical) {
    r.Top += a;
    r.Bottom -= a;
  } else {
    r.Left += a;
    r.Right -= a;
  }
  return r;
}

TRect TPlainScrollBar::ThumbRect() const {
  if (Max - Min <= Page) return {};
  TRect track = Track();
  int len = Vertical ? track.Height() : track.Width();
  int thumb = std::clamp(static_cast<int>(static_cast<long long>(len) * Page / (Max - Min)), std::min(8, len), len);
  int range = len - thumb;
  int span = Limit() - Min;
  int at = span > 0 ? static_cast<int>(static_cast<long long>(range) * (std::clamp(Position, Min, Limit()) - Min) / span) : 0;
  if (Vertical) return {track.Left, track.Top + at, track.Right, track.Top + at + thumb};
  return {track.Left + at, track.Top, track.Left + at + thumb, track.Bottom};
}

TPlainScrollBar::THit TPlainScrollBar::HitTest(TPoint P) const {
  if (!Bounds.Contains(P)) return hitNone;
  TRect track = Track();
  int v = Vertical ? P.Y : P.X;
  if (v < (Vertical ? track.Top : track.Left)) return hitLineBack;
  if (v >= (Vertical ? track.Bottom : track.Right)) return hitLineForward;
  TRect thumb = ThumbRect();
  if (thumb.IsEmpty()) return hitNone;
  if (v < (Vertical ? thumb.Top : thumb.Left)) return hitPageBack;
  if (v >= (Vertical ? thumb.Bottom : thumb.Right)) return hitPageForward;
  return hitThumb;
}

int TPlainScrollBar::PositionAtThumb(int Offset) const {
  TRect track = Track(), thumb = ThumbRect();
  int range = Vertical ? track.Height() - thumb.Height() : track.Width() - thumb.Width();
  if (range <= 0 || thumb.IsEmpty()) return Min;
  Offset = std::clamp(Offset, 0, range);
  long long span = Limit() - Min;
  return Min + static_cast<int>((Offset * span + range / 2) / range);
}

void TPlainScrollBar::Paint(TCanvas* Canvas, bool Enabled) const {
  if (Bounds.IsEmpty()) return;
  TRect track = Track();
  Fill(Canvas, track.Left, track.Top, track.Right, track.Bottom, clScrollBar);
  TRect back = Vertical ? TRect(Bounds.Left, Bounds.Top, Bounds.Right, track.Top)
                        : TRect(Bounds.Left, Bounds.Top, track.Left, Bounds.Bottom);
  TRect forward = Vertical ? TRect(Bounds.Left, track.Bottom, Bounds.Right, Bounds.Bottom)
                           : TRect(track.Right, Bounds.Top, Bounds.Right, Bounds.Bottom);
  bool active = Enabled && Max - Min > Page;
  TColor arrow = active ? clBtnText : clGrayText;
  DrawArrow(Canvas, DrawButtonFrame(Canvas, back, false, clBtnFace), Vertical ? adUp : adLeft, arrow);
  DrawArrow(Canvas, DrawButtonFrame(Canvas, forward, false, clBtnFace), Vertical ? adDown : adRight, arrow);
  TRect thumb = ThumbRect();
  if (active && !thumb.IsEmpty()) DrawButtonFrame(Canvas, thumb, false, clBtnFace);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Accelerator characters

char32_t AccelCharOf(std::string_view Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    auto b = static_cast<unsigned char>(Caption[i + 1]);
    if (b < 0x80) return b;
    // Decode the UTF-8 character that follows.
    int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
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

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  FControlStyle.Exclude(csDoubleClicks);
  FControlStyle.Include(csOpaque);
  SetColor(clBtnFace);
  SetTabStop(true);
  SetBounds(Left(), Top(), 75, 25);
}

void TButton::SetDefault(bool Value) {
  if (Value == FDefault) return;
  FDefault = Value;
  Invalidate();
}

bool TButton::Active() const {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return FDefault;
  TWinControl* focus = form->ActiveControl();
  if (dynamic_cast<TButton*>(focus) != nullptr) return focus == this;
  return FDefault;
}

void TButton::Click() {
  TControlRef self = Ref();
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  if (self) TButtonControl::Click();
}

void TButton::WMGetDlgCode(TWMGetDlgCode& Message) {
  Message.Result = DLGC_BUTTON | (Active() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void TButton::KeyDown(WORD& Key, TShiftState Shift) {
  TButtonControl::KeyDown(Key, Shift);
  if (Key == VK_SPACE && !FSpaceDown) {
    FSpaceDown = true;
    Invalidate();
  }
}

void TButton::KeyUp(WORD& Key, TShiftState Shift) {
  TControlRef self = Ref();
  TButtonControl::KeyUp(Key, Shift);
  if (!self || Key != VK_SPACE || !FSpaceDown) return;
  FSpaceDown = false;
  Invalidate();
  Click();
}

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

void TButton::WMCancelMode(TWMNoParams& Message) {
  FMouseDown = false;
  FSpaceDown = false;
  Invalidate();
  TButtonControl::WMCancelMode(Message);
}

void TButton::WMSetFocus(TWMSetFocus& Message) {
  TButtonControl::WMSetFocus(Message);
  Invalidate();
}

void TButton::WMKillFocus(TWMKillFocus& Message) {
  TButtonControl::WMKillFocus(Message);
  FSpaceDown = false;
  Invalidate();
}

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

void TButton::CMFocusChanged(TMessage& Message) {
  bool active = Active();
  if (active != FActiveDrawn) Invalidate();
  TButtonControl::CMFocusChanged(Message);
}

void TButton::CMTextChanged(TMessage& Message) {
  TButtonControl::CMTextChanged(Message);
  Invalidate();
}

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
  TRect face = detail::DrawButtonFrame(c, r, pressed, Color());
  TRect text = face;
  if (pressed) text.Offset(1, 1);
  c->Font()->Assign(Font());
  const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (Enabled()) {
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(Font()->Color() == clWindowText ? clBtnText : Font()->Color());
    vcl::DrawText(c->Handle(), Caption(), text, flags);
  } else {
    detail::DrawEngravedText(c, text, Caption(), flags);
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
