// What the control, form, input and paint sources share behind the public classes: geometry in form
// coordinates, canvas release, focus and capture bookkeeping.
#pragma once

#include <vector>

#include "vcl/forms.h"

namespace vcl {

struct ControlAccess {
  // The form at the top of the control's parent chain (the control itself when it is one), or null.
  static TCustomForm* RootForm(const TControl* Control);
  // The control's rectangle (frame included) in its root form's client coordinates, cut to what its
  // parents show; false when nothing of it shows (hidden, or outside its parents).
  static bool FormRect(const TControl* Control, TRect& R);
  // The same for the client area.
  static bool FormClientRect(const TControl* Control, TRect& R);
  // The client origin in its root form's client coordinates.
  static TPoint FormClientOrigin(const TControl* Control);
  // Lets go of the canvases of the control and everything inside it, so they bind afresh.
  static void FreeCanvases(TControl* Control);
  // The control can no longer hold the focus or the capture (hidden, disabled, leaving its form).
  static void ControlUnavailable(TControl* Control);
  // Runs the paint cycle of the form for what is pending.
  static void PaintPending(TCustomForm* Form) { Form->PaintPending(); }
  static void InvalidateFormRect(TCustomForm* Form, const TRect& R) { Form->InvalidateFormRect(R); }
  // Activation of forms: the active one has the keyboard.
  static void ActivateForm(TCustomForm* Form);
  // The form that input must go to while a modal form runs (null when none runs).
  static TCustomForm* ModalForm();
  // Runs one message of the paint cycle (WM_ERASEBKGND, WM_PAINT) for a control with its paint clip
  // set to Clip (form coordinates); an exception goes to the application and the cycle goes on.
  static void PaintStep(TControl* Control, const TRect& Clip, UINT Msg);
  static bool InPaintCycle(const TControl* Control) { return Control->FInPaintCycle; }
  static const TRect& PaintClip(const TControl* Control) { return Control->FPaintClip; }
  static std::vector<TControl*>& Children(TWinControl* W) { return W->FControls; }
  // The start and end events of a drag (or a docking drag) from Control.
  static void StartDrag(TControl* Control, TDragKind Kind, TObject*& Object) {
    if (Kind == dkDock)
      Control->DoStartDock(Object);
    else
      Control->DoStartDrag(Object);
  }
  static void EndDrag(TControl* Control, TDragKind Kind, TObject* Target, int X, int Y) {
    if (Kind == dkDock)
      Control->DoEndDock(Target, X, Y);
    else
      Control->DoEndDrag(Target, X, Y);
  }
  // Delivers a message as a window procedure does for input: an exception goes to the application.
  static LRESULT SendSafe(TControl* Control, UINT Msg, WPARAM WParam, LPARAM LParam);
};

namespace detail {

// Capture of the pointer by a control (input road).
TControl* CaptureControl();
void SetCaptureControl(TControl* Control);
// Releases the capture when the captured control is Control or lies inside it.
void ReleaseCaptureWithin(TControl* Control);
// Where the pointer is: its form and the position in the form's client coordinates; false when it
// is over no form.
bool PointerLocation(TCustomForm*& Form, TPoint& Pos);
// The usable control (enabled up to its form) under Pos of Form, or null.
TControl* ControlAtPoint(TCustomForm* Form, TPoint Pos);

// The drag manager (controls_drag.cpp), fed by the input road: each returns true when the drag took
// the event, which then goes no further.
bool DragMouseMove(TCustomForm* Form, TPoint Pos);
bool DragMouseButton(TCustomForm* Form, TMouseButton Button, bool Down, TPoint Pos);
bool DragKey(WORD VirtKey, bool Down);
// The cursor a running drag shows; false when none runs.
bool DragCursorNow(TCursor& Cursor);
void ResetDrag();

}  // namespace detail
}  // namespace vcl
