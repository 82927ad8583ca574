// Drag and drop: the drag manager, fed by the input road, and the drag members of TControl.
//
// A drag is pending from BeginDrag (not immediate) until the pointer moves further than the
// threshold with the button down, and running from then until the button is released, Escape is
// pressed or EndDrag is called. Only one runs at a time.
//
//   state     event                         action                                       next
//   pending   move past the threshold       OnStartDrag, the press is cancelled (no      running
//                                           click), the control under the pointer asked
//   pending   left button up                none: the press ends as a plain click        idle
//   running   move                          DragOver to the control under the pointer    running
//                                           (dsDragLeave to the one it left, dsDragEnter
//                                           to a new one, dsDragMove otherwise)
//   running   left button up                DragDrop on the target if it accepted,       idle
//                                           else dsDragLeave; then OnEndDrag
//   running   Escape, EndDrag(false)        dsDragLeave to the target, OnEndDrag(null)   idle
//
// dkDock raises OnStartDock and OnEndDock instead of OnStartDrag and OnEndDrag and asks no target.
#include <cstdlib>

#include "vcl/controls_impl.h"
#include "vcl/detail/backend.h"
#include "vcl/detail/user.h"

namespace vcl {

namespace {

struct DragRun {
  TControlRef Source;
  bool Pending = false;
  bool Active = false;
  TDragKind Kind = dkDrag;
  TPoint Start;                // screen
  int Threshold = kDragThreshold;
  TObject* Object = nullptr;   // what the targets see as Source; the source control when null
  TControlRef Target;
  bool Accepted = false;
};

DragRun& Run() {
  static DragRun r;
  return r;
}

TObject* SourceObject(const DragRun& r) { return r.Object != nullptr ? r.Object : r.Source.Get(); }

// Handlers run inside the input road: an exception goes to the application and the drag goes on.
template <class F>
void Guarded(TControl* Control, F f) {
  try {
    f();
  } catch (...) {
    detail::ReportException(Control);
  }
}

void ShowCursor() { detail::CurrentBackend().SetCursor(Screen->CurrentCursor()); }

TPoint PointerScreen() {
  TCustomForm* form = nullptr;
  TPoint pos;
  return detail::PointerLocation(form, pos) ? form->ClientToScreen(pos) : TPoint{0, 0};
}

// Asks the control under the pointer about the drag, telling the one it left first.
void DragTo(TCustomForm* Form, TPoint Pos) {
  DragRun& r = Run();
  const TPoint screen = Form->ClientToScreen(Pos);
  TControl* over = r.Kind == dkDrag ? detail::ControlAtPoint(Form, Pos) : nullptr;
  TControl* old = r.Target.Get();
  TObject* object = SourceObject(r);
  if (old != nullptr && old != over) {
    r.Target = TControlRef();
    r.Accepted = false;
    bool ignored = false;
    const TPoint p = old->ScreenToClient(screen);
    Guarded(old, [&] { old->DragOver(object, p.X, p.Y, dsDragLeave, ignored); });
    if (!Run().Active) return;
  }
  if (over != nullptr) {
    TControlRef ref(over);
    bool accept = false;
    const TPoint p = over->ScreenToClient(screen);
    Guarded(over, [&] { over->DragOver(object, p.X, p.Y, old == over ? dsDragMove : dsDragEnter, accept); });
    if (!Run().Active) return;
    r.Target = ref;
    r.Accepted = accept && static_cast<bool>(ref);
  }
  ShowCursor();
}

// Ends a running drag: drops on the target when Drop and it accepts, then raises the end event.
void Finish(bool Drop, TPoint Screen) {
  DragRun r = Run();
  Run() = DragRun();  // idle from here: a handler may start the next drag
  if (!r.Active) return;
  TObject* object = SourceObject(r);
  TControl* target = r.Target.Get();
  const bool dropped = Drop && r.Accepted && target != nullptr;
  TControlRef targetRef(target);
  TPoint at{0, 0};
  if (target != nullptr) {
    at = target->ScreenToClient(Screen);
    if (dropped) {
      Guarded(target, [&] { target->DragDrop(object, at.X, at.Y); });
    } else {
      bool ignored = false;
      Guarded(target, [&] { target->DragOver(object, at.X, at.Y, dsDragLeave, ignored); });
    }
  }
  ShowCursor();
  TControl* source = r.Source.Get();
  if (source == nullptr) return;
  TControl* endTarget = dropped ? targetRef.Get() : nullptr;
  if (endTarget == nullptr) at = source->ScreenToClient(Screen);
  Guarded(source, [&] { ControlAccess::EndDrag(source, r.Kind, endTarget, at.X, at.Y); });
}

// Starts the pending drag.
void Start(TCustomForm* Form, TPoint Pos) {
  DragRun& r = Run();
  r.Pending = false;
  TControl* source = r.Source.Get();
  if (source == nullptr) {
    r = DragRun();
    return;
  }
  r.Active = true;
  // The press belongs to the drag now: no click follows it.
  ControlAccess::SendSafe(source, WM_CANCELMODE, 0, 0);
  TObject* object = nullptr;
  Guarded(source, [&] { ControlAccess::StartDrag(source, r.Kind, object); });
  if (!Run().Active) return;
  Run().Object = object;
  if (Form != nullptr) DragTo(Form, Pos);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Input road

bool detail::DragMouseMove(TCustomForm* Form, TPoint Pos) {
  DragRun& r = Run();
  if (r.Active && !r.Source) {
    Finish(false, Form->ClientToScreen(Pos));
    return true;
  }
  if (r.Pending) {
    const TPoint screen = Form->ClientToScreen(Pos);
    if (std::abs(screen.X - r.Start.X) <= r.Threshold && std::abs(screen.Y - r.Start.Y) <= r.Threshold) return false;
    Start(Form, Pos);
    return true;
  }
  if (!r.Active) return false;
  DragTo(Form, Pos);
  return true;
}

bool detail::DragMouseButton(TCustomForm* Form, TMouseButton Button, bool Down, TPoint Pos) {
  DragRun& r = Run();
  if (r.Pending && !Down && Button == mbLeft) {
    r = DragRun();
    return false;
  }
  if (!r.Active) return false;
  if (!Down && Button == mbLeft) Finish(true, Form->ClientToScreen(Pos));
  return true;
}

bool detail::DragKey(WORD VirtKey, bool Down) {
  if (!Run().Active || VirtKey != VK_ESCAPE) return false;
  if (Down) Finish(false, PointerScreen());
  return true;
}

bool detail::DragCursorNow(TCursor& Cursor) {
  const DragRun& r = Run();
  if (!r.Active) return false;
  TControl* source = r.Source.Get();
  Cursor = r.Accepted && source != nullptr ? source->DragCursor() : crNoDrop;
  return true;
}

void detail::ResetDrag() { Run() = DragRun(); }

// ---------------------------------------------------------------------------------------------
// TControl

void TControl::BeginDrag(bool Immediate, int Threshold) {
  DragRun& r = Run();
  if (r.Pending || r.Active) return;
  TCustomForm* form = nullptr;
  TPoint pos;
  const bool located = detail::PointerLocation(form, pos);
  r = DragRun();
  r.Source = Ref();
  r.Kind = FDragKind;
  r.Threshold = Threshold < 0 ? kDragThreshold : Threshold;
  r.Start = located ? form->ClientToScreen(pos) : ClientToScreen({0, 0});
  r.Pending = true;
  if (Immediate) Start(located ? form : nullptr, pos);
}

void TControl::EndDrag(bool Drop) {
  DragRun& r = Run();
  if (r.Source.Get() != this) return;
  if (r.Active)
    Finish(Drop, PointerScreen());
  else
    r = DragRun();
}

bool TControl::Dragging() const { return Run().Active && Run().Source.Get() == this; }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = static_cast<bool>(FOnDragOver);
  if (FOnDragOver) FOnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (FOnDragDrop) FOnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TObject*& DragObject) {
  if (FOnStartDrag) FOnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (FOnEndDrag) FOnEndDrag(this, Target, X, Y);
}

void TControl::DoStartDock(TObject*& DragObject) {
  if (FOnStartDock) FOnStartDock(this, DragObject);
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
  if (FOnEndDock) FOnEndDock(this, Target, X, Y);
}

}  // namespace vcl
