// Labels: caption drawing through DoDrawText, layout, automatic size, accelerators.
#include <algorithm>

#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

namespace vcl {

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  // A label is opaque by default, takes its parent's colour and starts at 65 by 17.
  FControlStyle.Include(csOpaque);
  SetParentColor(true);
  SetBounds(Left(), Top(), 65, 17);
}

// Clearing the focus control removes the free notification the label registered with it.
TCustomLabel::~TCustomLabel() { SetFocusControl(nullptr); }

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustBounds();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (Value) {
    // Without csOpaque, what lies beneath shows through the label.
    FControlStyle.Exclude(csOpaque);
  } else {
    FControlStyle.Include(csOpaque);
  }
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  // Wrapping and accelerator display change the measured text, so AutoSize resizes.
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (Value == FShowAccelChar) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (Value == FFocusControl) return;
  if (FFocusControl != nullptr) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  // The free notification lets Notification clear FFocusControl when that control is destroyed.
  if (Value != nullptr) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

std::string TCustomLabel::GetLabelText() { return Caption(); }

int TCustomLabel::DrawFlags() const {
  int flags = DT_EXPANDTABS;
  if (FWordWrap) flags |= DT_WORDBREAK;
  if (FAlignment == taRightJustify) flags |= DT_RIGHT;
  if (FAlignment == taCenter) flags |= DT_CENTER;
  return flags;
}

void TCustomLabel::DoDrawText(TRect& Rect, int Flags) {
  std::string text = GetLabelText();
  // When measuring, an empty caption or a lone "&" (which draws nothing) gets a space, so the
  // measured rectangle still has one line's height.
  if ((Flags & DT_CALCRECT) != 0 && (text.empty() || (FShowAccelChar && text == "&"))) text += ' ';
  // DT_NOPREFIX turns off '&' processing, so '&' is drawn as is.
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  const UINT flags = static_cast<UINT>(Flags);
  if ((flags & DT_CALCRECT) != 0) {
    vcl::DrawText(c->Handle(), text, Rect, flags);
    return;
  }
  // A disabled label is drawn engraved.
  if (!Enabled()) {
    DrawEngravedText(c, Rect, text, flags);
    return;
  }
  c->Brush()->SetStyle(bsClear);
  vcl::DrawText(c->Handle(), text, Rect, flags);
}

void TCustomLabel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  if (!FTransparent) {
    c->Brush()->SetColor(Color());
    c->FillRect(r);
  }
  c->Brush()->SetStyle(bsClear);
  const int flags = DrawFlags();
  // For centre or bottom layout, the text is measured first and then shifted: with a height of 17
  // and a measured bottom of 13, bottom moves it 4 and centre 2.
  if (FLayout != tlTop) {
    TRect calc = r;
    DoDrawText(calc, flags | DT_CALCRECT);
    int dy = FLayout == tlBottom ? Height() - calc.Bottom : (Height() - calc.Bottom) / 2;
    r.Offset(0, dy);
  }
  DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
  // Skipped while loading; Loaded runs it again once loading is done.
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  TRect r = ClientRect();
  DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
  int x = Left();
  // Keeps the right edge, or the centre, in place: with a width of 65 and measured text 40, right
  // alignment moves Left by 25.
  if (FAlignment == taRightJustify) x += Width() - r.Right;
  if (FAlignment == taCenter) x += (Width() - r.Right) / 2;
  SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
  TGraphicControl::CMTextChanged(Message);
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
  TGraphicControl::CMFontChanged(Message);
  AdjustBounds();
}

void TCustomLabel::Dispatch(TMessage& Message) {
  // CM_DIALOGCHAR goes to CMDialogChar as a key message; every other message goes to the base
  // class.
  if (Message.Msg == CM_DIALOGCHAR) {
    TWMKey m(Message);
    CMDialogChar(m);
    return;
  }
  TGraphicControl::Dispatch(Message);
}

void TCustomLabel::CMDialogChar(TWMKey& Message) {
  if (FFocusControl == nullptr || !Enabled() || !FShowAccelChar) return;
  char32_t accel = AccelCharOf(Caption());
  if (accel == 0) return;
  auto folded = [](char32_t c) { return AnsiUpperCase(Utf8FromChar(c)); };
  // The accelerator is compared without case, by upper-casing both characters as UTF-8.
  if (folded(accel) != folded(static_cast<char32_t>(Message.CharCode))) return;
  if (!FFocusControl->CanFocus()) return;
  FFocusControl->SetFocus();
  // A result of 1 marks the character as handled.
  Message.Result = 1;
}

}  // namespace vcl
