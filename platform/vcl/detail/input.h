// The input road: mouse and key events enter at a form (from a backend or the automation calls) and
// reach controls as messages. Modifier keys are read from the keyboard state.
#pragma once

#include "vcl/controls.h"

namespace vcl::detail {

// Positions are in the form's client coordinates.
void InputMouseMove(TCustomForm* Form, TPoint Pos);
void InputMouseButton(TCustomForm* Form, TMouseButton Button, bool Down, TPoint Pos);
// Delta: multiples of WHEEL_DELTA, positive away from the user.
void InputMouseWheel(TCustomForm* Form, int Delta, TPoint Pos);
// The pointer left the form's window.
void InputMouseLeave(TCustomForm* Form);
// A key went down or up. Returns true when the focused control took it as a notification
// (CN_KEYDOWN or CN_KEYUP answered), in which case no character follows.
bool InputKey(TCustomForm* Form, WORD VirtKey, bool Down);
// A typed character: one code point.
void InputChar(TCustomForm* Form, char32_t Ch);
// The character a key makes with the present keyboard state (US layout), 0 when none.
char32_t CharFromKey(WORD VirtKey);

// Whether the pointer stands at Pos over Form.
bool PointerIsAt(TCustomForm* Form, TPoint Pos);
// The control under the pointer (null when the pointer is over no form).
TControl* HoverControl();
// Forgets the pointer, capture and click history (a test starting afresh).
void ResetInput();

}  // namespace vcl::detail
