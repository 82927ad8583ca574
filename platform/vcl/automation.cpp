// Simulated input: control coordinates and shift states turned into events on the input road.
#include "vcl/automation.h"

#include <array>

#include "vcl/controls_impl.h"
#include "vcl/detail/input.h"
#include "vcl/detail/user.h"

namespace vcl::Automation {

namespace {

// Each shift-state item paired with the virtual key that holds it. HeldModifiers, PressKey and
// ReleaseKey all walk this list in this order, so Shift goes down before Ctrl and Alt.
constexpr std::array<std::pair<TShiftStateItem, WORD>, 3> kModifiers{
    {{ssShift, VK_SHIFT}, {ssCtrl, VK_CONTROL}, {ssAlt, VK_MENU}}};

TCustomForm* FormOf(TControl* Control) {
  TCustomForm* form = ValidParentForm(Control);
  // The handle is made before any event is sent, because every event enters at the form's window.
  form->HandleNeeded();
  return form;
}

TPoint FormPoint(TControl* Control, TCustomForm* Form, int X, int Y) {
  // The form's own client coordinates need no conversion; a child's point is carried up into the
  // form's client coordinates.
  if (Control == Form) return {X, Y};
  return Control->ClientToParent({X, Y}, Form);
}

// Holds the modifier keys of Shift down (in the keyboard state only) for the life of the object.
class HeldModifiers {
 public:
  explicit HeldModifiers(TShiftState Shift) {
    // Only keys that are up are pressed and remembered. A modifier the caller already holds
    // therefore stays down after this object goes.
    for (auto [item, vk] : kModifiers) {
      if (Shift.Contains(item) && !detail::KeyDown(vk)) {
        detail::SetKeyDown(vk, true);
        FPressed.push_back(vk);
      }
    }
  }
  ~HeldModifiers() {
    for (WORD vk : FPressed) detail::SetKeyDown(vk, false);
  }
  HeldModifiers(const HeldModifiers&) = delete;
  HeldModifiers& operator=(const HeldModifiers&) = delete;

 private:
  std::vector<WORD> FPressed;
};

// Runs after each event so that the handlers of one event have run before the next event is sent.
void Settle() { Application->ProcessMessages(); }

void PointerAt(TCustomForm* Form, TPoint P) {
  // The pointer moves only when it is elsewhere, so a press at the current point sends no extra
  // move.
  if (!detail::PointerIsAt(Form, P)) detail::InputMouseMove(Form, P);
}

TCustomForm* KeyTarget(TControl* Control) {
  TCustomForm* form = FormOf(Control);
  // The form is activated before the control is focused. The form itself is returned because key
  // input enters there. A control that cannot take the focus leaves the focus where it was.
  ControlAccess::ActivateForm(form);
  auto* w = dynamic_cast<TWinControl*>(Control);
  if (w != nullptr && w != form && !w->Focused() && w->CanFocus()) w->SetFocus();
  return form;
}

// The key and shift state that type a character on the US keyboard; false when there is none.
bool KeyForChar(char32_t Ch, WORD& Vk, bool& Shift) {
  // Only ASCII is searched; anything else is typed by TypeText as VK_PACKET with the character.
  if (Ch >= 0x80) return false;
  // A line break is looked for as the carriage return.
  if (Ch == U'\n') Ch = U'\r';
  static const WORD candidates[] = {VK_SPACE, VK_RETURN, VK_BACK, VK_TAB, VK_ESCAPE, VK_OEM_1, VK_OEM_PLUS,
                                    VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3, VK_OEM_4,
                                    VK_OEM_5, VK_OEM_6, VK_OEM_7};
  // Asks what vk makes with Shift up, then with Shift down. Shift is put back up after each try,
  // and the first match wins, so the unshifted key is preferred.
  auto tryKey = [&](WORD vk) {
    for (bool s : {false, true}) {
      detail::SetKeyDown(VK_SHIFT, s);
      char32_t c = detail::CharFromKey(vk);
      detail::SetKeyDown(VK_SHIFT, false);
      if (c == Ch) {
        Vk = vk;
        Shift = s;
        return true;
      }
    }
    return false;
  };
  // Ctrl and Alt are lifted during the search so they cannot change the character a key makes; all
  // three keys are restored afterwards.
  bool shiftWasDown = detail::KeyDown(VK_SHIFT), ctrlWasDown = detail::KeyDown(VK_CONTROL),
       altWasDown = detail::KeyDown(VK_MENU);
  detail::SetKeyDown(VK_CONTROL, false);
  detail::SetKeyDown(VK_MENU, false);
  bool found = false;
  // Digits and letters are tried first, skipping the codes between '9' and 'A'; then the
  // punctuation and control keys are tried.
  for (WORD vk = '0'; vk <= 'Z' && !found; ++vk)
    if ((vk <= '9' || vk >= 'A')) found = tryKey(vk);
  for (WORD vk : candidates)
    if (!found) found = tryKey(vk);
  detail::SetKeyDown(VK_SHIFT, shiftWasDown);
  detail::SetKeyDown(VK_CONTROL, ctrlWasDown);
  detail::SetKeyDown(VK_MENU, altWasDown);
  return found;
}

// The form behind the reference. Callers test the reference itself (!Form, formRef) to learn
// whether the form still lives.
TCustomForm* Live(const TControlRef& Form) { return static_cast<TCustomForm*>(Form.Get()); }

// Presses the modifiers of Shift that are up, then Key, and types the character it makes unless the
// control took the key as a notification. The form may go away in any handler on the way.
void PressKey(const TControlRef& Form, WORD Key, TShiftState Shift) {
  for (auto [item, vk] : kModifiers)
    if (Shift.Contains(item) && !detail::KeyDown(vk)) detail::InputKey(Live(Form), vk, true);
  // A true result means the control took the key, so no character follows. The reference is tested
  // again because the key's handlers may have destroyed the form.
  if (detail::InputKey(Live(Form), Key, true) || !Form) return;
  // A key that makes no character (CharFromKey gives 0) types nothing.
  if (char32_t ch = detail::CharFromKey(Key)) detail::InputChar(Live(Form), ch);
}

// Releases Key, then the modifiers of Shift; the keyboard state is released even when the form is gone.
void ReleaseKey(const TControlRef& Form, WORD Key, TShiftState Shift) {
  detail::InputKey(Live(Form), Key, false);
  // Unlike PressKey, a modifier in Shift is released whenever it is down, even if it was down
  // before the press.
  for (auto [item, vk] : kModifiers)
    if (Shift.Contains(item) && detail::KeyDown(vk)) detail::InputKey(Live(Form), vk, false);
}

}  // namespace

void MouseMove(TControl* Control, int X, int Y, TShiftState Shift) {
  TCustomForm* form = FormOf(Control);
  HeldModifiers held(Shift);
  detail::InputMouseMove(form, FormPoint(Control, form, X, Y));
  Settle();
}

// The button goes down or up at a point of the form; a form that went away meanwhile still gets
// its button state released.
void Button(const TControlRef& Form, TMouseButton Button, bool Down, TPoint P) {
  if (Form) PointerAt(Live(Form), P);
  detail::InputMouseButton(Live(Form), Button, Down, P);
  Settle();
}

void MouseDown(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift) {
  TCustomForm* form = FormOf(Control);
  HeldModifiers held(Shift);
  // Qualified because the parameter named Button hides the function.
  Automation::Button(TControlRef(form), Button, true, FormPoint(Control, form, X, Y));
}

void MouseUp(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift) {
  TCustomForm* form = FormOf(Control);
  HeldModifiers held(Shift);
  Automation::Button(TControlRef(form), Button, false, FormPoint(Control, form, X, Y));
}

void Click(TControl* Control, int X, int Y, TShiftState Shift, TMouseButton Button) {
  TCustomForm* form = FormOf(Control);
  TControlRef formRef(form);
  // The point and the form reference are taken once. If the press's handlers destroy the form, the
  // release still goes out without a pointer move.
  TPoint p = FormPoint(Control, form, X, Y);
  HeldModifiers held(Shift);
  Automation::Button(formRef, Button, true, p);
  Automation::Button(formRef, Button, false, p);
}

void Click(TControl* Control) {
  TRect r = Control->ClientRect();
  // For a 75 x 25 client area, the click lands at (37, 12).
  Click(Control, r.Width() / 2, r.Height() / 2);
}

void DblClick(TControl* Control, int X, int Y, TShiftState Shift) {
  TCustomForm* form = FormOf(Control);
  TControlRef formRef(form);
  TPoint p = FormPoint(Control, form, X, Y);
  HeldModifiers held(Shift);
  for (int i = 0; i < 2; ++i) {
    Automation::Button(formRef, mbLeft, true, p);
    Automation::Button(formRef, mbLeft, false, p);
  }
}

void Drag(TControl* Control, TPoint From, TPoint To, int Steps, TShiftState Shift, TMouseButton Button) {
  TCustomForm* form = FormOf(Control);
  TControlRef formRef(form);
  TPoint start = FormPoint(Control, form, From.X, From.Y);
  TPoint end = FormPoint(Control, form, To.X, To.Y);
  HeldModifiers held(Shift);
  Automation::Button(formRef, Button, true, start);
  // A Steps of 0 or less counts as 1, so at least one move is sent, and that move lands at To.
  Steps = std::max(Steps, 1);
  // The moves stop once the form has gone; the release is still sent.
  for (int i = 1; i <= Steps && formRef; ++i) {
    // The i-th point lies i/Steps of the way along, rounded toward zero. For example, (0, 0) to
    // (10, 5) in 4 steps gives (2, 1), (5, 2), (7, 3), (10, 5).
    TPoint p{start.X + (end.X - start.X) * i / Steps, start.Y + (end.Y - start.Y) * i / Steps};
    detail::InputMouseMove(Live(formRef), p);
    Settle();
  }
  // The last move already put the pointer at end, so Button sends no extra move here.
  Automation::Button(formRef, Button, false, end);
}

void Wheel(TControl* Control, int Delta, int X, int Y, TShiftState Shift) {
  TCustomForm* form = FormOf(Control);
  TPoint p = FormPoint(Control, form, X, Y);
  HeldModifiers held(Shift);
  detail::InputMouseWheel(form, Delta, p);
  Settle();
}

void Wheel(TControl* Control, int Delta) {
  TRect r = Control->ClientRect();
  Wheel(Control, Delta, r.Width() / 2, r.Height() / 2);
}

void MouseLeave(TControl* Control) {
  detail::InputMouseLeave(FormOf(Control));
  Settle();
}

void KeyDown(TControl* Control, WORD Key, TShiftState Shift) {
  PressKey(TControlRef(KeyTarget(Control)), Key, Shift);
  Settle();
}

void KeyUp(TControl* Control, WORD Key, TShiftState Shift) {
  ReleaseKey(TControlRef(FormOf(Control)), Key, Shift);
  Settle();
}

void Key(TControl* Control, WORD Key, TShiftState Shift) {
  TControlRef ref(Control);
  TCustomForm* form = KeyTarget(Control);
  TControlRef formRef(form);
  PressKey(formRef, Key, Shift);
  Settle();
  // The press is settled before the release so the key-down handlers run first. PressKey and
  // ReleaseKey test formRef themselves.
  ReleaseKey(formRef, Key, Shift);
  Settle();
}

void TypeText(TControl* Control, std::string_view Utf8) {
  TCustomForm* form = KeyTarget(Control);
  TControlRef formRef(form);
  size_t i = 0;
  // Typing stops at the end of the text or once the form has gone.
  while (i < Utf8.size() && formRef) {
    // Decode one code point; a malformed byte stands for itself as U+FFFD.
    auto b = static_cast<unsigned char>(Utf8[i]);
    // The sequence length comes from the lead byte: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3
    // and 11110xxx is 4. A stray continuation byte, or anything else, gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t ch = 0xFFFD;
    // A sequence cut off by the end of the text is replaced, one byte at a time, by U+FFFD.
    if (len > 0 && i + static_cast<size_t>(len) <= Utf8.size()) {
      // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07. For "é" (C3 A9), ch is
      // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
      ch = len == 1 ? b : (b & (0xFF >> (len + 1)));
      bool ok = true;
      for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(Utf8[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) ok = false;
        ch = (ch << 6) | (c & 0x3F);
      }
      // A bad continuation byte consumes only the lead byte, so the following byte is decoded
      // afresh.
      if (!ok) {
        ch = 0xFFFD;
        len = 1;
      }
    } else {
      len = 1;
    }
    i += static_cast<size_t>(len);
    WORD vk = 0;
    bool shift = false;
    if (KeyForChar(ch, vk, shift)) {
      TShiftState s;
      // Shift is pressed and released as a key of its own around the character's key.
      if (shift) s.Include(ssShift);
      PressKey(formRef, vk, s);
      Settle();
      ReleaseKey(formRef, vk, s);
    } else {
      // The character is sent only if VK_PACKET was not taken and the form still lives. The key-up
      // is sent either way.
      if (!detail::InputKey(Live(formRef), VK_PACKET, true) && formRef) detail::InputChar(Live(formRef), ch);
      detail::InputKey(Live(formRef), VK_PACKET, false);
    }
    Settle();
  }
}

}  // namespace vcl::Automation
