// The input road: hit testing, capture, enter and leave, double clicks, the wheel and key routing.
//
// Pointer events enter at a form in its client coordinates. The control under the pointer is the
// deepest visible one there: windowed children above graphic ones, later ones above earlier ones, a
// graphic control only where it answers CM_HITTEST. Events for a control that is disabled (or lies in
// a disabled parent) go nowhere. While a button is held the control that took the press has the
// capture and gets every pointer message, in its own client coordinates even outside it.
//
// Buttons, as a state machine (per application; "near" is within the 4 x 4 pixel square centred on
// the first press, "in time" within GetDoubleClickTime() ms of it on the application clock):
//
//   state   event                                     action                                   next
//   Idle    press of button B on control C            C captures; WM_xBUTTONDOWN               Armed(B, C)
//   Armed   press of B on C, near and in time         WM_xBUTTONDBLCLK if C has csDoubleClicks, Idle
//                                                     else WM_xBUTTONDOWN
//   Armed   any other press                           as in Idle                               Armed(new)
//   any     release                                   WM_xBUTTONUP to the capture; capture     unchanged
//                                                     ends when no button is held
//
// Enter and leave: a control is under the pointer when the pointer is over it or over a control
// inside it. When that set changes, the controls leaving it get CM_MOUSELEAVE (deepest first) and
// those joining it CM_MOUSEENTER (outermost first), disabled ones included; capture does not change
// it.
//
// The wheel goes to the control under the pointer (the capture while a button is held); each control
// passes an unhandled turn to its parent. Keys go to the form's focused control, or the form.
#include <cstdlib>

#include "vcl/detail/backend.h"
#include "vcl/controls_impl.h"
#include "vcl/detail/input.h"
#include "vcl/detail/user.h"

namespace vcl {

LRESULT ControlAccess::SendSafe(TControl* Control, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  try {
    Control->Deliver(m);
  } catch (...) {
    detail::ReportException(Control);
    return 0;
  }
  return m.Result;
}

namespace detail {
namespace {

struct PressRecord {
  bool Armed = false;
  TMouseButton Button = mbLeft;
  int64_t Time = 0;
  TPoint Screen;
  TControlRef Target;
};

struct InputState {
  TControlRef PointerForm;
  TPoint PointerPos;
  std::vector<TControlRef> Hover;  // the form first, the deepest control last
  TControlRef Capture;
  WPARAM Buttons = 0;  // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON held
  PressRecord LastPress;
};

InputState& In() {
  static InputState* state = new InputState;
  return *state;
}

WPARAM ButtonBit(TMouseButton B) {
  switch (B) {
    case mbRight: return MK_RBUTTON;
    case mbMiddle: return MK_MBUTTON;
    default: return MK_LBUTTON;
  }
}

int ButtonKey(TMouseButton B) {
  switch (B) {
    case mbRight: return VK_RBUTTON;
    case mbMiddle: return VK_MBUTTON;
    default: return VK_LBUTTON;
  }
}

WPARAM MouseKeys() {
  WPARAM k = In().Buttons;
  if (KeyDown(VK_SHIFT)) k |= MK_SHIFT;
  if (KeyDown(VK_CONTROL)) k |= MK_CONTROL;
  return k;
}

// The deepest visible control at Pos (client coordinates of W), disabled ones included.
TControl* Deepest(TWinControl* W, TPoint Pos) {
  TControl* hit = W->ControlAtPos(Pos, true, true, false);
  if (hit == nullptr) return W;
  if (auto* w = dynamic_cast<TWinControl*>(hit)) {
    TPoint inner = w->ParentToClient(Pos, W);
    if (w->ClientRect().Contains(inner)) return Deepest(w, inner);
  }
  return hit;
}

bool Usable(const TControl* C) {
  for (; C != nullptr; C = C->Parent())
    if (!C->Enabled()) return false;
  return true;
}

bool Blocked(TCustomForm* Form) {
  TCustomForm* modal = ControlAccess::ModalForm();
  return modal != nullptr && modal != Form;
}

LPARAM ClientPoint(TControl* Target, TCustomForm* Form, TPoint Pos) {
  TPoint p = Target->ScreenToClient(Form->ClientToScreen(Pos));
  return MakeLParam(p.X, p.Y);
}

void SetCapture(TControl* C) {
  InputState& in = In();
  TControl* old = in.Capture.Get();
  if (old == C) return;
  in.Capture = TControlRef(C);
  if (old != nullptr) {
    auto* w = dynamic_cast<TWinControl*>(C);
    ControlAccess::SendSafe(old, WM_CAPTURECHANGED, 0,
                            reinterpret_cast<LPARAM>(w != nullptr && w->HandleAllocated() ? w->Handle() : nullptr));
  }
}

// Moves the pointer and sends the enter and leave notifications the move causes.
void MovePointer(TCustomForm* Form, TPoint Pos) {
  InputState& in = In();
  in.PointerForm = TControlRef(Form);
  in.PointerPos = Pos;
  std::vector<TControlRef> chain;
  TControl* deepest = Form != nullptr && Form->ClientRect().Contains(Pos) ? Deepest(Form, Pos) : nullptr;
  for (TControl* c = deepest; c != nullptr; c = c->Parent()) chain.insert(chain.begin(), TControlRef(c));
  size_t common = 0;
  while (common < chain.size() && common < in.Hover.size() && chain[common] == in.Hover[common] && chain[common])
    ++common;
  std::vector<TControlRef> old = std::move(in.Hover);
  in.Hover = chain;
  for (size_t i = old.size(); i-- > common;)
    if (TControl* c = old[i].Get()) ControlAccess::SendSafe(c, CM_MOUSELEAVE, 0, 0);
  for (size_t i = common; i < chain.size(); ++i)
    if (TControl* c = chain[i].Get()) ControlAccess::SendSafe(c, CM_MOUSEENTER, 0, 0);
  CurrentBackend().SetCursor(Screen->CurrentCursor());
}

// The control a pointer event goes to: the capture, else the usable control under the pointer.
TControl* PointerTarget(TCustomForm* Form, TPoint Pos) {
  if (TControl* c = In().Capture.Get()) return c;
  if (!Form->ClientRect().Contains(Pos)) return nullptr;
  TControl* t = Deepest(Form, Pos);
  return Usable(t) ? t : nullptr;
}

}  // namespace

TControl* CaptureControl() { return In().Capture.Get(); }

void SetCaptureControl(TControl* Control) { SetCapture(Control); }

void ReleaseCaptureWithin(TControl* Control) {
  TControl* c = In().Capture.Get();
  for (TControl* p = c; p != nullptr; p = p->Parent()) {
    if (p == Control) {
      SetCapture(nullptr);
      return;
    }
  }
}

bool PointerLocation(TCustomForm*& Form, TPoint& Pos) {
  Form = dynamic_cast<TCustomForm*>(In().PointerForm.Get());
  Pos = In().PointerPos;
  return Form != nullptr;
}

TControl* ControlAtPoint(TCustomForm* Form, TPoint Pos) {
  if (Form == nullptr || !Form->ClientRect().Contains(Pos)) return nullptr;
  TControl* t = Deepest(Form, Pos);
  return Usable(t) ? t : nullptr;
}

bool PointerIsAt(TCustomForm* Form, TPoint Pos) {
  return Form != nullptr && In().PointerForm.Get() == Form && In().PointerPos == Pos;
}

TControl* HoverControl() {
  const auto& h = In().Hover;
  for (auto it = h.rbegin(); it != h.rend(); ++it)
    if (TControl* c = it->Get()) return c;
  return nullptr;
}

void ResetInput() {
  InputState& in = In();
  in = InputState();
  ResetDrag();
}

void InputMouseMove(TCustomForm* Form, TPoint Pos) {
  if (Form == nullptr || Blocked(Form)) return;
  TControlRef form(Form);
  MovePointer(Form, Pos);
  if (!form) return;
  if (DragMouseMove(Form, Pos)) return;
  if (TControl* t = PointerTarget(Form, Pos))
    ControlAccess::SendSafe(t, WM_MOUSEMOVE, MouseKeys(), ClientPoint(t, Form, Pos));
}

void InputMouseButton(TCustomForm* Form, TMouseButton Button, bool Down, TPoint Pos) {
  InputState& in = In();
  SetKeyDown(ButtonKey(Button), Down);
  WPARAM bit = ButtonBit(Button);
  if (Down) {
    in.Buttons |= bit;
  } else {
    in.Buttons &= ~bit;
  }
  if (Form == nullptr || Blocked(Form)) {
    if (in.Buttons == 0) SetCapture(nullptr);
    return;
  }
  TControlRef form(Form);
  if (Down) ControlAccess::ActivateForm(Form);
  if (!form) return;
  if (!(in.PointerForm.Get() == Form && in.PointerPos == Pos)) MovePointer(Form, Pos);
  if (!form) return;
  if (DragMouseButton(Form, Button, Down, Pos)) {
    if (in.Buttons == 0) SetCapture(nullptr);
    return;
  }
  TControl* target = PointerTarget(Form, Pos);
  if (target == nullptr) {
    if (in.Buttons == 0) SetCapture(nullptr);
    return;
  }
  UINT msg;
  if (Down) {
    if (in.Capture.Get() == nullptr) SetCapture(target);
    TPoint screen = Form->ClientToScreen(Pos);
    PressRecord& last = in.LastPress;
    bool dbl = last.Armed && last.Button == Button && last.Target.Get() == target &&
               NowMs() - last.Time <= static_cast<int64_t>(GetDoubleClickTime()) &&
               std::abs(screen.X - last.Screen.X) <= 2 && std::abs(screen.Y - last.Screen.Y) <= 2;
    if (dbl) {
      last.Armed = false;
    } else {
      last = PressRecord{true, Button, NowMs(), screen, TControlRef(target)};
    }
    bool asDouble = dbl && target->ControlStyle().Contains(csDoubleClicks);
    static constexpr UINT downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT dbls[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
    msg = asDouble ? dbls[Button] : downs[Button];
  } else {
    static constexpr UINT ups[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
    msg = ups[Button];
  }
  ControlAccess::SendSafe(target, msg, MouseKeys(), ClientPoint(target, Form, Pos));
  if (!Down && in.Buttons == 0) SetCapture(nullptr);
}

void InputMouseWheel(TCustomForm* Form, int Delta, TPoint Pos) {
  if (Form == nullptr || Blocked(Form)) return;
  TControlRef form(Form);
  if (!(In().PointerForm.Get() == Form && In().PointerPos == Pos)) MovePointer(Form, Pos);
  if (!form) return;
  TControl* t = PointerTarget(Form, Pos);
  if (t == nullptr) return;
  TPoint screen = Form->ClientToScreen(Pos);
  ControlAccess::SendSafe(t, WM_MOUSEWHEEL, MakeWParam(static_cast<int>(MouseKeys()), Delta),
                          MakeLParam(screen.X, screen.Y));
}

void InputMouseLeave(TCustomForm* Form) {
  if (Form == nullptr || In().PointerForm.Get() != Form) return;
  MovePointer(nullptr, {});
  In().PointerForm = TControlRef();
}

bool InputKey(TCustomForm* Form, WORD VirtKey, bool Down) {
  bool wasDown = KeyDown(VirtKey);
  SetKeyDown(VirtKey, Down);
  if (DragKey(VirtKey, Down)) return true;
  if (Form == nullptr || Blocked(Form)) return true;
  TControl* target = Form->ActiveControl();
  if (target == nullptr) target = Form;
  LPARAM data = 1;
  if (KeyDown(VK_MENU)) data |= KF_ALTDOWN_BIT;
  if (Down) {
    if (wasDown) data |= KF_REPEAT_BIT;
  } else {
    data |= KF_REPEAT_BIT | KF_UP_BIT;
  }
  TControlRef ref(target);
  if (ControlAccess::SendSafe(target, Down ? CN_KEYDOWN : CN_KEYUP, VirtKey, data) != 0) return true;
  if (!ref) return true;
  ControlAccess::SendSafe(target, Down ? WM_KEYDOWN : WM_KEYUP, VirtKey, data);
  return false;
}

void InputChar(TCustomForm* Form, char32_t Ch) {
  if (Form == nullptr || Blocked(Form) || Ch == 0) return;
  TControl* target = Form->ActiveControl();
  if (target == nullptr) target = Form;
  TControlRef ref(target);
  LPARAM data = KeyDown(VK_MENU) ? (1 | KF_ALTDOWN_BIT) : 1;
  if (ControlAccess::SendSafe(target, CN_CHAR, Ch, data) != 0 || !ref) return;
  ControlAccess::SendSafe(target, WM_CHAR, Ch, data);
}

char32_t CharFromKey(WORD VirtKey) {
  bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL), alt = KeyDown(VK_MENU);
  bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
  if (alt) return 0;
  if (VirtKey >= 'A' && VirtKey <= 'Z') {
    if (ctrl) return static_cast<char32_t>(VirtKey - 'A' + 1);
    return static_cast<char32_t>((shift != caps) ? VirtKey : VirtKey + ('a' - 'A'));
  }
  if (ctrl) return 0;
  if (VirtKey >= '0' && VirtKey <= '9') {
    static constexpr char shifted[] = ")!@#$%^&*(";
    return static_cast<char32_t>(shift ? shifted[VirtKey - '0'] : VirtKey);
  }
  if (VirtKey >= VK_NUMPAD0 && VirtKey <= VK_NUMPAD9) return static_cast<char32_t>('0' + VirtKey - VK_NUMPAD0);
  switch (VirtKey) {
    case VK_SPACE: return U' ';
    case VK_RETURN: return U'\r';
    case VK_BACK: return 8;
    case VK_TAB: return U'\t';
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return U'*';
    case VK_ADD: return U'+';
    case VK_SUBTRACT: return U'-';
    case VK_DECIMAL: return U'.';
    case VK_DIVIDE: return U'/';
    case VK_OEM_1: return shift ? U':' : U';';
    case VK_OEM_PLUS: return shift ? U'+' : U'=';
    case VK_OEM_COMMA: return shift ? U'<' : U',';
    case VK_OEM_MINUS: return shift ? U'_' : U'-';
    case VK_OEM_PERIOD: return shift ? U'>' : U'.';
    case VK_OEM_2: return shift ? U'?' : U'/';
    case VK_OEM_3: return shift ? U'~' : U'`';
    case VK_OEM_4: return shift ? U'{' : U'[';
    case VK_OEM_5: return shift ? U'|' : U'\\';
    case VK_OEM_6: return shift ? U'}' : U']';
    case VK_OEM_7: return shift ? U'"' : U'\'';
    default: return 0;
  }
}

}  // namespace detail
}  // namespace vcl
