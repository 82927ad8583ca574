// Focus and keys: tab order, entering and leaving, and the road of a key press through a windowed
// control.
#include <algorithm>

#include "vcl/controls_impl.h"
#include "vcl/detail/user.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// TWinControl: focus and tab order

bool TWinControl::CanFocus() const {
  // Walks from this control up to its form, not including the form. Every control on the way must
  // be visible and enabled, and there must be a form at all.
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return false;
  for (const TControl* c = this; c != form; c = c->FParent)
    if (!c->FVisible || !c->FEnabled) return false;
  return true;
}

void TWinControl::SetFocus() {
  TCustomForm* form = ValidParentForm(this);
  form->FocusControl(this);
}

bool TWinControl::Focused() const {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr || !form->Active()) return false;
  // Focus needs both an active form and that form's keyboard reference pointing at this control,
  // so a control in an inactive form reports false.
  return form->FKeyboard.Get() == this;
}

int TWinControl::TabOrder() const {
  if (FParent == nullptr) return -1;
  // The tab order is the index in the parent's FTabList; it is -1 with no parent or when the
  // control is not listed.
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (FParent == nullptr) return;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The clamp runs after the erase, so the upper bound is the shortened size. Example: four
  // entries, this at 1, Value 10: after the erase three remain, Value clamps to 3, and the control
  // ends last. A negative Value puts it first.
  Value = std::clamp(Value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + Value, this);
  Perform(CM_TABSTOPCHANGED);
}

void TWinControl::SetTabStop(bool Value) {
  // An unchanged value returns early, so no CM_TABSTOPCHANGED is sent.
  if (Value == FTabStop) return;
  FTabStop = Value;
  Perform(CM_TABSTOPCHANGED);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  // Appends without clearing List, in pre-order: each child is followed by all of its own
  // descendants before its next sibling.
  for (TWinControl* w : FTabList) {
    List.push_back(w);
    w->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  auto found = std::find(list.begin(), list.end(), CurControl);
  // When CurControl is absent, forward starts at n-1 so the first step lands on index 0, and
  // backward starts at 0 so the first step lands on n-1.
  int start = found == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(found - list.begin());
  if (found == list.end() && !GoForward) start = 0;
  for (int i = 1; i <= n; ++i) {
    // The backward step keeps the index non-negative. Example: start 0, i 1, n 3 gives ((-1 % 3) +
    // 3) % 3 = 2.
    int idx = GoForward ? (start + i) % n : ((start - i) % n + n) % n;
    TWinControl* c = list[static_cast<size_t>(idx)];
    // Reaching CurControl again means every other entry has been tried, so the search ends with
    // null.
    if (c == CurControl) break;
    // A candidate must pass the optional tab stop and direct-child checks and must be able to take
    // focus.
    if ((!CheckTabStop || c->FTabStop) && (!CheckParent || c->FParent == this) && c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // CheckParent is the inverse of CheckTabStop: without the tab stop check, only direct children
  // qualify. Focus stays where it is when nothing is found.
  if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

void TWinControl::SelectFirst() {
  // Searching from null goes forward from index 0, so the first focusable tab stop anywhere in the
  // tree gets focus.
  if (TWinControl* c = FindNextControl(nullptr, true, true, false)) c->SetFocus();
}

void TWinControl::DoEnter() {
  if (FOnEnter) FOnEnter(this);
}

void TWinControl::DoExit() {
  if (FOnExit) FOnExit(this);
}

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }
void TWinControl::CMFocusChanged(TMessage& Message) { Broadcast(Message); }
void TWinControl::WMSetFocus(TWMSetFocus&) {}
void TWinControl::WMKillFocus(TWMKillFocus&) {}

void TWinControl::CMEnabledChanged(TMessage& Message) {
  TControl::CMEnabledChanged(Message);
}

void TWinControl::CMVisibleChanged(TMessage& Message) { TControl::CMVisibleChanged(Message); }

void TWinControl::CMColorChanged(TMessage& Message) {
  TControl::CMColorChanged(Message);
  // Handles its own change first, then tells its children that the parent's colour changed.
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& Message) {
  TControl::CMFontChanged(Message);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMParentShowHintChanged(TMessage& Message) {
  TControl::CMParentShowHintChanged(Message);
  NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMStyleChanged(TMessage& Message) {
  TControl::CMStyleChanged(Message);
  NotifyControls(CM_STYLECHANGED);
}

// ---------------------------------------------------------------------------------------------
// TWinControl: keys
//
// A key press reaches the focused control as CN_KEYDOWN first. Unless the control answers it, the
// form (with KeyPreview) and then the control see WM_KEYDOWN, and WM_CHAR follows for a character.
// The default CN_KEYDOWN makes dialog keys of the keys the control does not ask for by WM_GETDLGCODE:
//
//   key                      the control wants it when WM_GETDLGCODE has   otherwise the form
//   Tab, Shift+Tab           DLGC_WANTTAB or DLGC_WANTALLKEYS              moves to the next/previous tab stop
//   Left, Up, Right, Down    DLGC_WANTARROWS or DLGC_WANTALLKEYS           moves among the siblings
//   Enter, Escape            DLGC_WANTALLKEYS                              offers it to its controls (CM_DIALOGKEY)

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
  if (FOnKeyPress) FOnKeyPress(this, Key);
}

bool TWinControl::DoKeyDown(TWMKey& Message) {
  TCustomForm* form = GetParentForm(this);
  // A form with KeyPreview sees the key before the control, and the form never previews itself.
  // Handling stops when the form handles the key or the handler destroys this control, which
  // empties self.
  if (form != nullptr && form != this && form->KeyPreview()) {
    TControlRef self = Ref();
    if (form->DoKeyDown(Message) || !self) return true;
  }
  // The handler may change or clear the key; the result is written back, and a zero key counts as
  // handled.
  WORD key = static_cast<WORD>(Message.CharCode);
  KeyDown(key, KeyDataToShiftState(Message.KeyData));
  Message.CharCode = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TWMKey& Message) {
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form != this && form->KeyPreview()) {
    TControlRef self = Ref();
    if (form->DoKeyUp(Message) || !self) return true;
  }
  WORD key = static_cast<WORD>(Message.CharCode);
  KeyUp(key, KeyDataToShiftState(Message.KeyData));
  Message.CharCode = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TWMKey& Message) {
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form != this && form->KeyPreview()) {
    TControlRef self = Ref();
    if (form->DoKeyPress(Message) || !self) return true;
  }
  char32_t key = static_cast<char32_t>(Message.CharCode);
  KeyPress(key);
  Message.CharCode = key;
  return key == 0;
}

void TWinControl::WMKeyDown(TWMKey& Message) { DoKeyDown(Message); }
void TWinControl::WMKeyUp(TWMKey& Message) { DoKeyUp(Message); }
void TWinControl::WMChar(TWMKey& Message) { DoKeyPress(Message); }

void TWinControl::CNKeyDown(TWMKey& Message) {
  WORD vk = static_cast<WORD>(Message.CharCode);
  bool dialogKey = false;
  switch (vk) {
    case VK_TAB:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_EXECUTE:
    case VK_CANCEL: {
      // The control is asked which keys it wants; DLGC_WANTALLKEYS leaves dialogKey false, so the
      // control keeps any of these keys.
      LRESULT code = Perform(WM_GETDLGCODE, vk);
      if (code & DLGC_WANTALLKEYS) break;
      if (vk == VK_TAB) {
        dialogKey = (code & DLGC_WANTTAB) == 0;
      } else if (vk >= VK_LEFT && vk <= VK_DOWN) {
        dialogKey = (code & DLGC_WANTARROWS) == 0;
      } else {
        // Enter, Escape, VK_EXECUTE and VK_CANCEL are always dialog keys unless the control wants
        // all keys.
        dialogKey = true;
      }
      break;
    }
    default:
      break;
  }
  if (!dialogKey) return;
  TCustomForm* form = GetParentForm(this);
  // CM_DIALOGKEY goes to the parent form, or to the control itself when it has none. A nonzero
  // answer sets Result, which makes the input road skip WM_KEYDOWN.
  TWinControl* target = form != nullptr ? static_cast<TWinControl*>(form) : this;
  if (target->Perform(CM_DIALOGKEY, vk, Message.KeyData) != 0) Message.Result = 1;
}

void TWinControl::CNKeyUp(TWMKey&) {}
void TWinControl::CNChar(TWMKey&) {}
void TWinControl::WMGetDlgCode(TWMGetDlgCode&) {}

void TWinControl::WMNextDlgCtl(TWMNextDlgCtl& Message) {
  TCustomForm* form = GetParentForm(this);
  // Forwards the request to the parent form and returns its answer; on the form itself, or with no
  // form, it does nothing.
  if (form != nullptr && form != this)
    Message.Result = form->Perform(WM_NEXTDLGCTL, Message.Base.WParam, Message.Base.LParam);
}

// Broadcasting offers a dialog key or character to every child in turn.
void TWinControl::CMDialogKey(TWMKey& Message) { Broadcast(Message.Base); }
void TWinControl::CMDialogChar(TWMKey& Message) { Broadcast(Message.Base); }


}  // namespace vcl
