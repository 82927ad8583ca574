// Simulated input for tests and demos. Each call takes the same road as real input: the event enters
// at the control's form (its handle is made when missing), is hit-tested, captured and routed as the
// mouse and keys of a user would be, then Application->ProcessMessages runs, so posted messages are
// delivered and invalid areas painted.
//
// Coordinates are the control's client coordinates. For mouse calls, Shift names the modifier keys
// held during the call (the keyboard state only, no key messages); for key calls, each modifier in
// Shift is pressed and released as a key of its own around the key (VK_SHIFT, VK_CONTROL, VK_MENU),
// as a user would. A pointer call first moves the pointer to its point when it is elsewhere.
// Key calls give the control the focus first when it can take it; otherwise the keys go to what has
// the focus on its form.
#pragma once

#include <string_view>

#include "vcl/controls.h"

namespace vcl::Automation {

void MouseMove(TControl* Control, int X, int Y, TShiftState Shift = {});
void MouseDown(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift = {});
void MouseUp(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift = {});
inline void Press(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift = {}) {
  MouseDown(Control, Button, X, Y, Shift);
}
inline void Release(TControl* Control, TMouseButton Button, int X, int Y, TShiftState Shift = {}) {
  MouseUp(Control, Button, X, Y, Shift);
}
// Press and release at one point.
void Click(TControl* Control, int X, int Y, TShiftState Shift = {}, TMouseButton Button = mbLeft);
// At the middle of the client area.
void Click(TControl* Control);
// Two left clicks at one point without the clock moving: press, release, press, release.
void DblClick(TControl* Control, int X, int Y, TShiftState Shift = {});
// Press at From, Steps moves along the line (the last one at To), release at To.
void Drag(TControl* Control, TPoint From, TPoint To, int Steps = 4, TShiftState Shift = {},
          TMouseButton Button = mbLeft);
// Turns the wheel over the point by Delta (WHEEL_DELTA a notch, positive away from the user).
void Wheel(TControl* Control, int Delta, int X, int Y, TShiftState Shift = {});
void Wheel(TControl* Control, int Delta);
// The pointer leaves the control's form.
void MouseLeave(TControl* Control);

void KeyDown(TControl* Control, WORD Key, TShiftState Shift = {});
void KeyUp(TControl* Control, WORD Key, TShiftState Shift = {});
// Down and up.
void Key(TControl* Control, WORD Key, TShiftState Shift = {});
// Types UTF-8 text one character at a time: a character of the US keyboard as its key (with Shift
// when it needs it), any other one as VK_PACKET with the character.
void TypeText(TControl* Control, std::string_view Utf8);

}  // namespace vcl::Automation
