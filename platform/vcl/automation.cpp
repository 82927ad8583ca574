// Simulated input: control coordinates and shift states turned into events on the input road.
#include "vcl/automation.h"

#include <array>

#include "vcl/detail/controls_impl.h"
#include "vcl/detail/input.h"
#include "vcl/detail/user.h"

namespace vcl::Automation {

namespace {

constexpr std::array<std::pair<TShiftStateItem, WORD>, 3> kModifiers{
    {{ssShift, VK_SHIFT}, {ssCtrl, VK_CONTROL}, {ssAlt, VK_MENU}}};

TCustomForm* FormOf(TControl* Control) {
  TCustomForm* form = ValidParentForm(Control);
  form->HandleNeeded();
  return form;
}

TPoint FormPoint(TControl* Control, TCustomForm* Form, int X, int Y) {
  if (Control == Form) return {X, Y};
  return Control->ClientToParent({X, Y}, Form);
}

// Holds the modifier keys of Shift down (in the keyboard state only) for the life of the object.
class HeldModifiers {
 public:
  explicit HeldModifiers(TShiftState Shift) {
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

void Settle() { Application->ProcessMessages(); }

void PointerAt(TCustomForm* Form, TPoint P) {
  if (!detail::PointerIsAt(Form, P)) detail::InputMouseMove(Form, P);
}

TCustomForm* KeyTarget(TControl* Control) {
  TCustomForm* form = FormOf(Control);
  ControlAccess::ActivateForm(form);
  auto* w = dynamic_cast<TWinControl*>(Control);
  if (w != nullptr && w != form && !w->Focused() && w->CanFocus()) w->SetFocus();
  return form;
}

// The key and shift state that type a character on the US keyboard; false when there is none.
bool KeyForChar(char32_t Ch, WORD& Vk, bool& Shift) {
  if (Ch >= 0x80) return false;
  if (Ch == U'\n') Ch = U'\r';
  static const WORD candidates[] = {VK_SPACE, VK_RETURN, VK_BACK, VK_TAB, VK_ESCAPE, VK_OEM_1, VK_OEM_PLUS,
                                    VK_OEM_COMMA, VK_OEM_MINUS, VK_OEM_PERIOD, VK_OEM_2, VK_OEM_3, VK_OEM_4,
                                    VK_OEM_5, VK_OEM_6, VK_OEM_7};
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
  bool shiftWasDown = detail::KeyDown(VK_SHIFT), ctrlWasDown = detail::KeyDown(VK_CONTROL),
       altWasDown = detail::KeyDown(VK_MENU);
  detail::SetKeyDown(VK_CONTROL, false);
  detail::SetKeyDown(VK_MENU, false);
  bool found = false;
  for (WORD vk = '0'; vk <= 'Z' && !found; ++vk)
    if ((vk <= '9' || vk >= 'A')) found = tryKey(vk);
  for (WORD vk : candidates)
    if (!found) found = tryKey(vk);
  detail::SetKeyDown(VK_SHIFT, shiftWasDown);
  detail::SetKeyDown(VK_CONTROL, ctrlWasDown);
  detail::SetKeyDown(VK_MENU, altWasDown);
  return found;
}

void PressKey(TCustomForm* Form, WORD Key, TShiftState Shift) {
  for (auto [item, vk] : kModifiers)
    if (Shift.Contains(item) && !detail::KeyDown(vk)) detail::InputKey(Form, vk, true);
  if (!detail::InputKey(Form, Key, true)) {
    if (char32_t ch = detail::CharFromKey(Key)) detail::InputChar(Form, ch);
  }
}

void ReleaseKey(TCustomForm* Form, WORD Key, TShiftState Shift) {
  detail::InputKey(Form, Key, false);
  for (auto [item, vk] : kModifiers)
    if (Shift.Contains(item) && detail::KeyDown(vk)) detail::InputKey(Form, vk, false);
}

}  // namespace

void MouseMove(TControl* Control, int X, int Y, TShiftState Shift) {
  TCustomForm* form = FormOf(Control);
  HeldModifiers held(Shift);
  detail::InputMouseMove(form, FormPoint(Control, form, X, Y));
  Settle();
}

void MouseDown(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift) {
  TCustomForm* form = FormOf(Control);
  TPoint p = FormPoint(Control, form, X, Y);
  HeldModifiers held(Shift);
  PointerAt(form, p);
  detail::InputMouseButton(form, Button, true, p);
  Settle();
}

void MouseUp(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift) {
  TCustomForm* form = FormOf(Control);
  TPoint p = FormPoint(Control, form, X, Y);
  HeldModifiers held(Shift);
  PointerAt(form, p);
  detail::InputMouseButton(form, Button, false, p);
  Settle();
}

void Click(TControl* Control, int X, int Y, TShiftState Shift, TMouseButton Button) {
  TControlRef ref(Control);
  MouseDown(Control, Button, X, Y, Shift);
  if (!ref) return;
  MouseUp(Control, Button, X, Y, Shift);
}

void Click(TControl* Control) {
  TRect r = Control->ClientRect();
  Click(Control, r.Width() / 2, r.Height() / 2);
}

void DblClick(TControl* Control, int X, int Y, TShiftState Shift) {
  TControlRef ref(Control);
  for (int i = 0; i < 2 && ref; ++i) Click(Control, X, Y, Shift);
}

void Drag(TControl* Control, TPoint From, TPoint To, int Steps, TShiftState Shift, TMouseButton Button) {
  TControlRef ref(Control);
  TCustomForm* form = FormOf(Control);
  TControlRef formRef(form);
  TPoint start = FormPoint(Control, form, From.X, From.Y);
  TPoint end = FormPoint(Control, form, To.X, To.Y);
  HeldModifiers held(Shift);
  PointerAt(form, start);
  detail::InputMouseButton(form, Button, true, start);
  Steps = std::max(Steps, 1);
  for (int i = 1; i <= Steps && formRef; ++i) {
    TPoint p{start.X + (end.X - start.X) * i / Steps, start.Y + (end.Y - start.Y) * i / Steps};
    detail::InputMouseMove(form, p);
    Settle();
  }
  if (formRef) detail::InputMouseButton(form, Button, false, end);
  Settle();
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
  PressKey(KeyTarget(Control), Key, Shift);
  Settle();
}

void KeyUp(TControl* Control, WORD Key, TShiftState Shift) {
  ReleaseKey(FormOf(Control), Key, Shift);
  Settle();
}

void Key(TControl* Control, WORD Key, TShiftState Shift) {
  TControlRef ref(Control);
  TCustomForm* form = KeyTarget(Control);
  TControlRef formRef(form);
  PressKey(form, Key, Shift);
  Settle();
  if (formRef) ReleaseKey(form, Key, Shift);
  Settle();
}

void TypeText(TControl* Control, std::string_view Utf8) {
  TCustomForm* form = KeyTarget(Control);
  TControlRef formRef(form);
  size_t i = 0;
  while (i < Utf8.size() && formRef) {
    // Decode one code point; a malformed byte stands for itself as U+FFFD.
    auto b = static_cast<unsigned char>(Utf8[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t ch = 0xFFFD;
    if (len > 0 && i + static_cast<size_t>(len) <= Utf8.size()) {
      ch = len == 1 ? b : (b & (0xFF >> (len + 1)));
      bool ok = true;
      for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(Utf8[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) ok = false;
        ch = (ch << 6) | (c & 0x3F);
      }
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
      if (shift) s.Include(ssShift);
      PressKey(form, vk, s);
      Settle();
      if (formRef) ReleaseKey(form, vk, s);
    } else {
      if (!detail::InputKey(form, VK_PACKET, true)) detail::InputChar(form, ch);
      detail::InputKey(form, VK_PACKET, false);
    }
    Settle();
  }
}

}  // namespace vcl::Automation
