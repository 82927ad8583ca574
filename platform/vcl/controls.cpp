// Controls: the tree, properties and their change messages, message dispatch, mouse handlers and
// window handles. Layout lives in controls_layout.cpp, focus and keys in controls_focus.cpp.
//
// Sections: helpers; TControlRef; TControl (tree, properties, messages, mouse); TWinControl
// (children, handles, dispatch); published properties.
#include <algorithm>
#include <cstdlib>

#include "vcl/controls_impl.h"
#include "vcl/detail/user.h"
#include "vcl/registry.h"
#include "vcl/themes.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Helpers

TShiftState KeysToShiftState(WORD Keys) {
  // MK flags carry no Alt bit, so Alt comes from the live key state. A negative GetKeyState means
  // the key is down.
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  if (Keys & MK_MBUTTON) s.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// Shift and Ctrl come from the live key state. Alt counts as down if the key data flags it or the
// live state shows it.
TShiftState KeyDataToShiftState(LPARAM KeyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if ((KeyData & KF_ALTDOWN_BIT) != 0 || GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

// This is the reverse of KeysToShiftState. It drops Alt and ssDouble, which have no MK bit.
WORD ShiftStateToKeys(TShiftState Shift) {
  WORD k = 0;
  if (Shift.Contains(ssShift)) k |= MK_SHIFT;
  if (Shift.Contains(ssCtrl)) k |= MK_CONTROL;
  if (Shift.Contains(ssLeft)) k |= MK_LBUTTON;
  if (Shift.Contains(ssRight)) k |= MK_RBUTTON;
  if (Shift.Contains(ssMiddle)) k |= MK_MBUTTON;
  return k;
}

TWinControl* FindControl(HWND Handle) {
  // A handle not registered to a windowed control gives null.
  return dynamic_cast<TWinControl*>(detail::WindowOwner(Handle));
}

std::string Utf8FromChar(char32_t Ch) {
  // Values beyond U+10FFFF and surrogate halves are encoded as U+FFFD. Example: U+00E9 gives 0xC3
  // 0xA9, and U+20AC gives 0xE2 0x82 0xAC.
  if (Ch > 0x10FFFF || (Ch >= 0xD800 && Ch <= 0xDFFF)) Ch = 0xFFFD;
  std::string s;
  if (Ch < 0x80) {
    s += static_cast<char>(Ch);
  } else if (Ch < 0x800) {
    s += static_cast<char>(0xC0 | (Ch >> 6));
    s += static_cast<char>(0x80 | (Ch & 0x3F));
  } else if (Ch < 0x10000) {
    s += static_cast<char>(0xE0 | (Ch >> 12));
    s += static_cast<char>(0x80 | ((Ch >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (Ch & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (Ch >> 18));
    s += static_cast<char>(0x80 | ((Ch >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((Ch >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (Ch & 0x3F));
  }
  return s;
}

namespace {

// Unlike Handle(), this never creates a window. It gives null when none exists yet.
HWND HandleOf(TWinControl* W) { return W != nullptr && W->HandleAllocated() ? W->Handle() : nullptr; }

// The walk starts at Control itself, so a control counts as inside itself. ContainsControl
// excludes that case.
bool IsInside(const TControl* Control, const TControl* Container) {
  for (const TControl* c = Control; c != nullptr; c = c->Parent())
    if (c == Container) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TControlRef

TControlRef::TControlRef(TControl* Control) : FCell(Control != nullptr ? Control->FSelf : nullptr) {}

// ---------------------------------------------------------------------------------------------
// TControl: tree and geometry

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FSelf(std::make_shared<TControl*>(this)), FColor(clWindow) {
  // Plain controls have click, capture, caption and double-click behaviour but accept no children.
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FFont = new TFont;
  FFont->SetName("Tahoma");
  FFont->SetSize(8);
  // The callback routes every font change through FontChanged, so ParentFont and CM_FONTCHANGED
  // follow it.
  FFont->SetOnChange([this](TObject* Sender) { FontChanged(Sender); });
  FConstraints = std::make_unique<TSizeConstraints>();
  // Changed constraints are applied by resetting the current bounds and asking the parent to
  // realign.
  FConstraints->SetOnChange([this](TObject*) {
    SetBounds(FLeft, FTop, FWidth, FHeight);
    RequestAlign();
  });
}

TControl::~TControl() {
  // The shared cell is cleared first, so every TControlRef taken earlier reads null while the rest
  // of the teardown runs.
  MarkDestroying();
  // The free-notification link to the menu is shared with the menu's own interest in this control
  // (its PopupComponent); ~TComponent tells the menu, so the link is left in place.
  FPopupMenu = nullptr;
  // The control leaves its parent before the font goes, because RemoveControl still invalidates
  // and may realign it.
  if (FParent != nullptr) FParent->RemoveControl(this);
  delete FFont;
}

void TControl::MarkDestroying() {
  // The cleared cell makes this run once, though both ~TWinControl and ~TControl call it.
  if (*FSelf == nullptr) return;
  *FSelf = nullptr;
  Destroying();
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  // Both checks run before the old parent is left, so a rejected parent leaves the tree unchanged.
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (AParent != nullptr && IsInside(AParent, this))
    throw EInvalidOperation("A control cannot have one of its children as its parent");
  if (FParent != nullptr) FParent->RemoveControl(this);
  if (AParent != nullptr) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  // A component that is not a windowed control cannot be a parent and is ignored.
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

// ---------------------------------------------------------------------------------------------
// TControl: properties

void TControl::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  // Giving the control its own colour stops it from following the parent's.
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
  if (Value == FParentColor) return;
  FParentColor = Value;
  // Turning ParentColor on takes the parent's colour at once. Turning it off keeps the current
  // colour.
  if (Value && FParent != nullptr) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::FontChanged(TObject*) {
  // FFontFromParent is set only while the parent's font is being copied in. Any other font change
  // makes the font the control's own.
  if (!FFontFromParent) FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool Value) {
  if (Value == FParentFont) return;
  FParentFont = Value;
  if (Value && FParent != nullptr) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetShowHint(bool Value) {
  // ParentShowHint is cleared even when the value does not change.
  FParentShowHint = false;
  if (Value == FShowHint) return;
  FShowHint = Value;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
  if (Value == FParentShowHint) return;
  FParentShowHint = Value;
  if (Value && FParent != nullptr) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TComponent* Value) {
  if (Value == FPopupMenu) return;
  // The link to a former menu stays: that menu may still track this control as its popup
  // component, and a stale link only costs a notification both sides check by pointer.
  FPopupMenu = Value;
  // The notification tells this control when the menu is freed.
  if (Value != nullptr) Value->FreeNotification(this);
}

void TControl::SetStyleElements(TStyleElements Value) {
  if (Value == FStyleElements) return;
  FStyleElements = Value;
  Perform(CM_STYLECHANGED);
}

void TControl::SetText(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  Perform(CM_TEXTCHANGED);
}

void TControl::BringToFront() {
  if (FParent == nullptr) {
    // A form without a parent is activated instead of being moved in a child list.
    if (auto* f = dynamic_cast<TCustomForm*>(this)) ControlAccess::ActivateForm(f);
    return;
  }
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  // The last entry of the parent's list is the top of the z-order, as ControlAtPos and Broadcast
  // read it from the end. A control already last is left alone.
  if (it == list.end() || it + 1 == list.end()) return;
  list.erase(it);
  list.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  if (FParent == nullptr) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  // A control already first is at the bottom and is left alone.
  if (it == list.end() || it == list.begin()) return;
  list.erase(it);
  list.insert(list.begin(), this);
  Invalidate();
}

bool TControl::MouseCapture() const { return detail::CaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
  if (Value) {
    detail::SetCaptureControl(this);
  } else if (MouseCapture()) {
    detail::SetCaptureControl(nullptr);
  }
}

void TControl::Changed() { Perform(CM_CHANGED); }
void TControl::CMChanged(TMessage&) {}

// ---------------------------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::Set(int& Field, int Value) {
  // Negative values are stored as 0. OnChange fires only when the value really changes.
  Value = std::max(Value, 0);
  if (Field == Value) return;
  Field = Value;
  if (FOnChange) FOnChange(this);
}

void TSizeConstraints::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TSizeConstraints*>(Source);
  if (src == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Assigning to itself changes nothing and fires no event.
  if (src == this) return;
  FMinWidth = src->FMinWidth;
  FMinHeight = src->FMinHeight;
  FMaxWidth = src->FMaxWidth;
  FMaxHeight = src->FMaxHeight;
  // OnChange fires once, after all four limits are copied.
  if (FOnChange) FOnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TControl: messages

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  // The result starts at 0, so a message no handler answers returns 0.
  TMessage m{Msg, WParam, LParam, 0};
  Deliver(m);
  return m.Result;
}

void TControl::Deliver(TMessage& Message) {
  // A WindowProc set from outside replaces WndProc completely; it must pass messages on itself if
  // the normal handling is wanted.
  if (FWindowProc) {
    FWindowProc(Message);
  } else {
    WndProc(Message);
  }
}

TWndMethod TControl::WindowProc() const {
  if (FWindowProc) return FWindowProc;
  TControl* self = const_cast<TControl*>(this);
  // With no override set, the returned method calls WndProc. A caller that installs its own method
  // can chain to it.
  return [self](TMessage& m) { self->WndProc(m); };
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }

void TControl::DefaultHandler(TMessage&) {}

// Each known message is wrapped in its typed view before the handler runs. Anything else goes to
// DefaultHandler, which does nothing here.
void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE: { TWMMouse m(Message); WMMouseMove(m); break; }
    case WM_LBUTTONDOWN: { TWMMouse m(Message); WMLButtonDown(m); break; }
    case WM_LBUTTONUP: { TWMMouse m(Message); WMLButtonUp(m); break; }
    case WM_LBUTTONDBLCLK: { TWMMouse m(Message); WMLButtonDblClk(m); break; }
    case WM_RBUTTONDOWN: { TWMMouse m(Message); WMRButtonDown(m); break; }
    case WM_RBUTTONUP: { TWMMouse m(Message); WMRButtonUp(m); break; }
    case WM_RBUTTONDBLCLK: { TWMMouse m(Message); WMRButtonDblClk(m); break; }
    case WM_MBUTTONDOWN: { TWMMouse m(Message); WMMButtonDown(m); break; }
    case WM_MBUTTONUP: { TWMMouse m(Message); WMMButtonUp(m); break; }
    case WM_MBUTTONDBLCLK: { TWMMouse m(Message); WMMButtonDblClk(m); break; }
    case WM_MOUSEWHEEL: { TWMMouseWheel m(Message); WMMouseWheel(m); break; }
    case WM_CONTEXTMENU: { TWMContextMenu m(Message); WMContextMenu(m); break; }
    case WM_CANCELMODE: { TWMNoParams m(Message); WMCancelMode(m); break; }
    case WM_SIZE: { TWMSize m(Message); WMSize(m); break; }
    case WM_PAINT: { TWMPaint m(Message); WMPaint(m); break; }
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_HITTEST: { TCMHitTest m(Message); CMHitTest(m); break; }
    case CM_STYLECHANGED: CMStyleChanged(Message); break;
    case CM_CHANGED: CMChanged(Message); break;
    default: DefaultHandler(Message); break;
  }
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
void TControl::CMVisibleChanged(TMessage&) {}
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMTextChanged(TMessage&) {}
void TControl::CMStyleChanged(TMessage&) { Invalidate(); }
void TControl::WMPaint(TWMPaint&) {}

void TControl::CMParentColorChanged(TMessage&) {
  // The parent's colour is stored directly rather than through SetColor, so ParentColor stays
  // true.
  if (!FParentColor || FParent == nullptr) return;
  TColor c = FParent->Color();
  if (c == FColor) return;
  FColor = c;
  Perform(CM_COLORCHANGED);
}

void TControl::CMParentFontChanged(TMessage&) {
  if (!FParentFont || FParent == nullptr) return;
  // The flag keeps FontChanged from clearing ParentFont during the copy. It is reset before the
  // exception is passed on, so a failed copy does not leave it set.
  FFontFromParent = true;
  try {
    FFont->Assign(FParent->Font());
  } catch (...) {
    FFontFromParent = false;
    throw;
  }
  FFontFromParent = false;
}

void TControl::CMParentShowHintChanged(TMessage&) {
  // The hint flag is copied quietly. No CM_SHOWHINTCHANGED follows, so it does not cascade to
  // children from here.
  if (FParentShowHint && FParent != nullptr) FShowHint = FParent->ShowHint();
}

void TControl::CMMouseEnter(TMessage&) {
  if (FOnMouseEnter) FOnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage&) {
  if (FOnMouseLeave) FOnMouseLeave(this);
}

// HTCLIENT counts the whole bounds as a hit in ControlAtPos. A control can answer HTNOWHERE to let
// the point through.
void TControl::CMHitTest(TCMHitTest& Message) { Message.Result = HTCLIENT; }

void TControl::WMSize(TWMSize&) { Resize(); }

void TControl::Resize() {
  if (FOnResize) FOnResize(this);
}

void TControl::WMCancelMode(TWMNoParams&) {
  // Cancel mode drops the capture and any pending click, so the next button release raises no
  // Click.
  if (MouseCapture()) SetMouseCapture(false);
  FControlState.Exclude(csClicked);
}

// ---------------------------------------------------------------------------------------------
// TControl: mouse

void TControl::Click() {
  if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

void TControl::DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  // Shift adds flags the message lacks, such as ssDouble for double-clicks.
  MouseDown(Button, KeysToShiftState(static_cast<WORD>(Message.Keys)) + Shift, Message.XPos, Message.YPos);
}

void TControl::DoMouseUp(TWMMouse& Message, TMouseButton Button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseUp(Button, KeysToShiftState(static_cast<WORD>(Message.Keys)), Message.XPos, Message.YPos);
}

void TControl::WMMouseMove(TWMMouse& Message) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseMove(KeysToShiftState(static_cast<WORD>(Message.Keys)), Message.XPos, Message.YPos);
}

void TControl::WMLButtonDown(TWMMouse& Message) {
  // The flag records a press that may become a click when the button is released.
  if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  TControlRef self = Ref();
  DoMouseDown(Message, mbLeft, {});
  // OnMouseDown may free the control, so dragging starts only if it is still alive.
  if (self && FDragMode == dmAutomatic) BeginDrag(false);
}

void TControl::WMLButtonUp(TWMMouse& Message) {
  if (FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    // A click needs the release inside the client area. A press dragged off the control and
    // released gives MouseUp but no Click.
    if (ClientRect().Contains(Message.Pos())) {
      TControlRef self = Ref();
      Click();
      // If the Click handler freed the control, MouseUp is skipped.
      if (!self) return;
    }
  }
  DoMouseUp(Message, mbLeft);
}

void TControl::WMLButtonDblClk(TWMMouse& Message) {
  if (FControlStyle.Contains(csClickEvents)) {
    TControlRef self = Ref();
    DblClick();
    if (!self) return;
  }
  // The second press of a double-click raises DblClick and then MouseDown with ssDouble.
  DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMRButtonDown(TWMMouse& Message) { DoMouseDown(Message, mbRight, {}); }

void TControl::WMRButtonUp(TWMMouse& Message) {
  TControlRef self = Ref();
  DoMouseUp(Message, mbRight);
  // OnMouseUp may free the control, and then no context menu is asked for.
  if (!self) return;
  // As the default window procedure does, the release of the right button asks for a context menu.
  TPoint p = ClientToScreen(Message.Pos());
  auto* w = dynamic_cast<TWinControl*>(this);
  // WPARAM carries the window of this control, or null for a control without one; no window is
  // created for it. The position goes in screen coordinates.
  Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(HandleOf(w)), MakeLParam(p.X, p.Y));
}

void TControl::WMRButtonDblClk(TWMMouse& Message) { DoMouseDown(Message, mbRight, {ssDouble}); }
void TControl::WMMButtonDown(TWMMouse& Message) { DoMouseDown(Message, mbMiddle, {}); }
void TControl::WMMButtonUp(TWMMouse& Message) { DoMouseUp(Message, mbMiddle); }
void TControl::WMMButtonDblClk(TWMMouse& Message) { DoMouseDown(Message, mbMiddle, {ssDouble}); }

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  TControlRef self = Ref();
  if (FOnMouseWheel) {
    FOnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    // A handler that sets handled, or frees the control, ends the wheel handling.
    if (handled || !self) return true;
  }
  // Partial deltas add up across messages, and each full WHEEL_DELTA fires one step. Example: two
  // deltas of 60 give one up step on the second; -240 gives two down steps.
  FWheelAccumulator += WheelDelta;
  while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
    bool down = FWheelAccumulator < 0;
    FWheelAccumulator += down ? WHEEL_DELTA : -WHEEL_DELTA;
    bool h = down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
    if (!self) return true;
    // The overall result is true if any step was handled.
    handled = handled || h;
  }
  return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (FOnMouseWheelDown) FOnMouseWheelDown(this, Shift, MousePos, handled);
  return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool handled = false;
  if (FOnMouseWheelUp) FOnMouseWheelUp(this, Shift, MousePos, handled);
  return handled;
}

void TControl::WMMouseWheel(TWMMouseWheel& Message) {
  // A nonzero result means a child already handled the message.
  if (Message.Result != 0) return;
  TControlRef self = Ref();
  bool handled = DoMouseWheel(KeysToShiftState(static_cast<WORD>(Message.Keys)), Message.WheelDelta, Message.Pos());
  if (!self) return;
  if (handled) {
    Message.Result = 1;
  } else if (FParent != nullptr) {
    // Unhandled wheel messages go to the parent with the original parameters, so they travel up
    // until something takes them.
    Message.Result = FParent->Perform(WM_MOUSEWHEEL, Message.Base.WParam, Message.Base.LParam);
  }
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (FOnContextPopup) FOnContextPopup(this, MousePos, Handled);
}

TComponent* TControl::GetPopupMenu() const { return FPopupMenu; }

void TControl::WMContextMenu(TWMContextMenu& Message) {
  if (Message.Result != 0) return;
  TControlRef self = Ref();
  bool handled = false;
  // OnContextPopup receives client coordinates, while the menu below is placed with the screen
  // ones.
  DoContextPopup(ScreenToClient(Message.Pos()), handled);
  if (!self) return;
  if (handled) {
    Message.Result = 1;
    return;
  }
  // Only a popup menu that implements IPopupMenu and pops up automatically is shown. Otherwise the
  // message goes up to the parent.
  if (auto* menu = dynamic_cast<IPopupMenu*>(GetPopupMenu()); menu != nullptr && menu->PopupAuto()) {
    menu->PopupFor(this, Message.XPos, Message.YPos);
    Message.Result = 1;
    return;
  }
  if (FParent != nullptr) Message.Result = FParent->Perform(WM_CONTEXTMENU, Message.Base.WParam, Message.Base.LParam);
}

// ---------------------------------------------------------------------------------------------
// TWinControl: children

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // The cell is cleared here too, so references read null while the handle and children are torn
  // down.
  MarkDestroying();
  // The focus may lie on a child that goes on living elsewhere: the form lets go of it now.
  ControlAccess::ControlUnavailable(this);
  // DestroyHandle removes the children's windows before this one's.
  DestroyHandle();
  // The children go on living (their owner frees them) but leave this control.
  for (TControl* c : FControls) {
    // The link is cut directly rather than through RemoveControl, so nothing is invalidated or
    // realigned on a dying parent.
    c->FParent = nullptr;
    ControlAccess::FreeCanvases(c);
  }
  FControls.clear();
  FTabList.clear();
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FControls[static_cast<size_t>(Index)];
}

void TWinControl::InsertControl(TControl* AControl) {
  // Inserting a child into its current parent does nothing.
  if (AControl == nullptr || AControl->FParent == this) return;
  if (AControl->FParent != nullptr) AControl->FParent->RemoveControl(AControl);
  FControls.push_back(AControl);
  AControl->FParent = this;
  auto* w = dynamic_cast<TWinControl*>(AControl);
  // Only windowed children join the tab list.
  if (w != nullptr) FTabList.push_back(w);
  // The inheritance messages can run handlers that free the child. The reference guards the steps
  // after them.
  TControlRef ref(AControl);
  if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED);
  if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED);
  if (AControl->FParentShowHint) AControl->Perform(CM_PARENTSHOWHINTCHANGED);
  // Font, colour, hints and 3D look are taken from the new parent in that order, each only where
  // the child follows its parent.
  if (w != nullptr && w->FParentCtl3D) w->Perform(CM_PARENTCTL3DCHANGED);
  if (!ref) return;
  AControl->UpdateAnchorRules();
  // A child added to a parent that already has a window gets its own window now. Otherwise it gets
  // one when the parent's is created.
  if (w != nullptr && HandleAllocated()) w->CreateHandle();
  ControlAccess::FreeCanvases(AControl);
  AControl->Invalidate();
  if (AControl->FAlign != alNone) AlignNow(AControl);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (AControl == nullptr || AControl->FParent != this) return;
  // The child is invalidated while still in the parent, so its old area is repainted.
  AControl->Invalidate();
  ControlAccess::ControlUnavailable(AControl);
  // A windowed control being destroyed is no longer a TWinControl here, but is still in the tab list.
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) w->DestroyHandle();
  // The comparison is made as TControl pointers, because a child being destroyed no longer casts
  // to TWinControl.
  std::erase_if(FTabList, [AControl](TWinControl* t) { return static_cast<TControl*>(t) == AControl; });
  std::erase(FControls, AControl);
  AControl->FParent = nullptr;
  ControlAccess::FreeCanvases(AControl);
  // Removing an aligned child realigns the rest.
  if (AControl->FAlign != alNone) AlignNow(nullptr);
}

bool TWinControl::ContainsControl(const TControl* Control) const {
  return Control != nullptr && Control != this && IsInside(Control, this);
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls, bool AllLevels) const {
  auto accepts = [&](TControl* c) {
    if (!c->FVisible || (!c->FEnabled && !AllowDisabled)) return false;
    if (!c->BoundsRect().Contains(Pos)) return false;
    return true;
  };
  // Windowed children are tried first, top of the z-order first. A non-windowed control above a
  // windowed one at the same point is therefore not returned.
  if (AllowWinControls) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
      auto* w = dynamic_cast<TWinControl*>(*it);
      if (w == nullptr || !accepts(w)) continue;
      if (AllLevels) {
        TRect b = w->BorderInsets();
        // The point is moved into the child's client coordinates. A child at 10,20 with a 2-pixel
        // border turns 15,30 into 3,8.
        TPoint inner{Pos.X - w->FLeft - b.Left, Pos.Y - w->FTop - b.Top};
        if (w->ClientRect().Contains(inner)) {
          if (TControl* deeper = w->ControlAtPos(inner, AllowDisabled, true, true)) return deeper;
        }
      }
      // A windowed child with nothing deeper at the point is itself the result.
      return w;
    }
  }
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (dynamic_cast<TWinControl*>(c) != nullptr || !accepts(c)) continue;
    // The hit test gets coordinates relative to the child. An answer of HTNOWHERE lets the point
    // pass to controls beneath.
    if (c->Perform(CM_HITTEST, 0, MakeLParam(Pos.X - c->FLeft, Pos.Y - c->FTop)) == HTNOWHERE) continue;
    return c;
  }
  return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
  // The children are copied as references, so a handler that frees or moves a child neither breaks
  // the loop nor leaves a dangling pointer. Children are reached from the top down, and the first
  // nonzero result stops the broadcast.
  std::vector<TControlRef> children(FControls.begin(), FControls.end());
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (TControl* c = it->Get()) {
      c->Deliver(Message);
      if (Message.Result != 0) return;
    }
  }
}

void TWinControl::NotifyControls(UINT Msg) {
  TMessage m{Msg, 0, 0, 0};
  Broadcast(m);
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Children are written in z-order, and only those owned by Root.
  for (TControl* c : FControls)
    if (c->Owner() == Root) Proc(c);
}

// ---------------------------------------------------------------------------------------------
// TWinControl: handles

HWND TWinControl::Handle() {
  // The window is created on first use.
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle == nullptr) CreateHandle();
}

void TWinControl::CreateHandle() {
  if (FHandle != nullptr) return;
  // Only a form may have a window without a parent.
  if (FParent == nullptr) {
    if (dynamic_cast<TCustomForm*>(this) == nullptr)
      throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  } else {
    FParent->HandleNeeded();
    // Creating the parent's window also creates those of its children, this one among them.
    if (FHandle != nullptr) return;  // the parent's creation made this one too
  }
  // CreateWnd may lead to handlers that free the control. The children are then left alone.
  TControlRef self = Ref();
  CreateWnd();
  if (!self) return;
  CreateChildHandles();
}

void TWinControl::CreateChildHandles() {
  std::vector<TControlRef> children(FControls.begin(), FControls.end());
  for (auto& r : children)
    if (auto* w = dynamic_cast<TWinControl*>(r.Get()); w != nullptr && w->FParent == this) w->CreateHandle();
}

void TWinControl::CreateWnd() {
  if (FHandle != nullptr) return;
  TControlRef self = Ref();
  // The window procedure holds a reference, not a pointer, so messages arriving after the control
  // is freed are dropped.
  FHandle = detail::RegisterWindow(
      [self](TMessage& m) {
        if (TControl* c = self.Get()) c->Deliver(m);
      },
      this);
  ControlAccess::FreeCanvases(this);
}

void TWinControl::DestroyHandle() {
  if (FHandle == nullptr) return;
  // Iterating over a copy keeps the loop valid while children's windows are destroyed.
  for (TControl* c : std::vector<TControl*>(FControls))
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  if (FHandle == nullptr) return;
  detail::UnregisterWindow(FHandle);
  FHandle = nullptr;
  ControlAccess::FreeCanvases(this);
}

void TWinControl::RecreateWnd() {
  // A control that never had a window is left without one.
  if (FHandle == nullptr) return;
  DestroyHandle();
  CreateHandle();
  Invalidate();
}

TRect TWinControl::BorderInsets() const {
  // Example: a single border with Ctl3D gives 2. A bevel of width 1 with both cuts set adds 2 on
  // each edge in BevelEdges, for 4 on those edges with BorderWidth 0.
  int n = FBorderStyle == bsNone ? 0 : (FCtl3D ? 2 : 1);
  TRect r{n, n, n, n};
  int bevel = 0;
  if (FBevel.Kind != bkNone) {
    if (FBevel.Outer != bvNone) bevel += FBevel.Width;
    if (FBevel.Inner != bvNone) bevel += FBevel.Width;
  }
  r.Left += FBevel.BorderWidth + (FBevel.Edges.Contains(beLeft) ? bevel : 0);
  r.Top += FBevel.BorderWidth + (FBevel.Edges.Contains(beTop) ? bevel : 0);
  r.Right += FBevel.BorderWidth + (FBevel.Edges.Contains(beRight) ? bevel : 0);
  r.Bottom += FBevel.BorderWidth + (FBevel.Edges.Contains(beBottom) ? bevel : 0);
  return r;
}

void TWinControl::FrameChanged() {
  ControlAccess::FreeCanvases(this);
  TControlRef self = Ref();
  // Sending WM_SIZE with the client size reruns alignment and OnResize for the new frame.
  Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
  if (!self) return;
  Invalidate();
}

bool ThemesEnabled() { return StyleServices()->Enabled(); }

bool SetWindowTheme(HWND Window, const char* SubAppName, const char* SubIdList) {
  TWinControl* w = FindControl(Window);
  if (w == nullptr) return false;
  // Both strings present and empty select the classic look with no style elements. Any other pair
  // restores all three. An unknown window gives false.
  const bool classic = SubAppName != nullptr && SubIdList != nullptr && *SubAppName == 0 && *SubIdList == 0;
  w->SetStyleElements(classic ? TStyleElements{} : TStyleElements{seFont, seClient, seBorder});
  return true;
}

void TWinControl::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  ControlAccess::FreeCanvases(this);
  // The border changes the insets and so the client area, so the children are realigned.
  Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
  Invalidate();
}

void TWinControl::SetCtl3D(bool Value) {
  if (Value == FCtl3D) return;
  FCtl3D = Value;
  // Giving the control its own Ctl3D stops it from following the parent's.
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool Value) {
  if (Value == FParentCtl3D) return;
  FParentCtl3D = Value;
  if (Value && FParent != nullptr) Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
  ControlAccess::FreeCanvases(this);
  // Ctl3D changes the insets only when there is a border, so only then are the children realigned.
  if (FBorderStyle != bsNone) Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
  Invalidate();
  NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage&) {
  // An equal value ends the chain, so the change spreads down the tree once and stops.
  if (!FParentCtl3D || FParent == nullptr || FParent->FCtl3D == FCtl3D) return;
  FCtl3D = FParent->FCtl3D;
  Perform(CM_CTL3DCHANGED);
}

void TWinControl::WMSize(TWMSize&) {
  TControlRef self = Ref();
  // Children are aligned before OnResize runs, so the handler sees them laid out. If alignment
  // freed the control, Resize is skipped.
  AlignNow(nullptr);
  if (!self) return;
  Resize();
}

void TWinControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS: { TWMFocus m(Message); WMSetFocus(m); break; }
    case WM_KILLFOCUS: { TWMFocus m(Message); WMKillFocus(m); break; }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: { TWMKey m(Message); WMKeyDown(m); break; }
    case WM_KEYUP:
    case WM_SYSKEYUP: { TWMKey m(Message); WMKeyUp(m); break; }
    case WM_CHAR: { TWMKey m(Message); WMChar(m); break; }
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: { TWMKey m(Message); CNKeyDown(m); break; }
    case CN_KEYUP: { TWMKey m(Message); CNKeyUp(m); break; }
    case CN_CHAR: { TWMKey m(Message); CNChar(m); break; }
    case WM_GETDLGCODE: { TWMGetDlgCode m(Message); WMGetDlgCode(m); break; }
    case WM_NEXTDLGCTL: { TWMNextDlgCtl m(Message); WMNextDlgCtl(m); break; }
    case WM_ERASEBKGND: { TWMEraseBkgnd m(Message); WMEraseBkgnd(m); break; }
    case CM_ENTER: CMEnter(Message); break;
    case CM_EXIT: CMExit(Message); break;
    case CM_DIALOGKEY: { TWMKey m(Message); CMDialogKey(m); break; }
    case CM_DIALOGCHAR: { TWMKey m(Message); CMDialogChar(m); break; }
    case CM_FOCUSCHANGED: CMFocusChanged(Message); break;
    case CM_CTL3DCHANGED: CMCtl3DChanged(Message); break;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(Message); break;
    // A changed ShowHint is passed on to the children as a parent change.
    case CM_SHOWHINTCHANGED: NotifyControls(CM_PARENTSHOWHINTCHANGED); break;
    // Messages not handled here fall through to the handlers every control has.
    default: TControl::Dispatch(Message); break;
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties

void RegisterControlsClasses() {
  // These names are read and written for enum properties in form files.
  RegisterEnum<TAlign>("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
  RegisterEnum<TAnchorKind>("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
  RegisterEnum<TStyleElement>("TStyleElement", {"seFont", "seClient", "seBorder"});
  RegisterEnum<TFormBorderStyle>("TFormBorderStyle",
                                 {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
  RegisterEnum<TBevelCut>("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
  RegisterEnum<TBevelKind>("TBevelKind", {"bkNone", "bkTile", "bkSoft", "bkFlat"});
  RegisterEnum<TBevelEdge>("TBevelEdge", {"beLeft", "beTop", "beRight", "beBottom"});
  RegisterEnum<TDragMode>("TDragMode", {"dmManual", "dmAutomatic"});
  RegisterEnum<TDragKind>("TDragKind", {"dkDrag", "dkDock"});
  RegisterClass<TSizeConstraints>("TSizeConstraints")
      .Prop("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0)
      .Prop("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0)
      .Prop("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0)
      .Prop("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0);

  // Tag is written only when it is not 0.
  RegisterClass<TComponent>("TComponent").Prop("Tag", &TComponent::Tag, &TComponent::SetTag, intptr_t{0});

  // Color and Font are written only when they are the control's own, not taken from the parent.
  RegisterClass<TControl, TComponent>("TControl")
      .Prop("Left", &TControl::Left, &TControl::SetLeft, 0)
      .Prop("Top", &TControl::Top, &TControl::SetTop, 0)
      .Prop("Width", &TControl::Width, &TControl::SetWidth, 0)
      .Prop("Height", &TControl::Height, &TControl::SetHeight, 0)
      .Prop("Align", &TControl::Align, &TControl::SetAlign, alNone)
      .Prop("Anchors", &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop})
      .Prop("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Color("Color", &TControl::Color, &TControl::SetColor, clWindow)
      .Stored([](TControl* c) { return !c->ParentColor(); })
      .Prop("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
      .Sub("Font", &TControl::Font)
      .Stored([](TControl* c) { return !c->ParentFont(); })
      .Prop("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault, CursorIdents())
      .Prop("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
      .Prop("Hint", &TControl::Hint, &TControl::SetHint, std::string())
      .Prop("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
      .Prop("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
      .Stored([](TControl* c) { return !c->ParentShowHint(); })
      .Component<IPopupMenu>("PopupMenu", [](TControl* c) { return c->PopupMenu<TComponent>(); }, &TControl::SetPopupMenu)
      .Prop("StyleElements", &TControl::StyleElements, &TControl::SetStyleElements,
            TStyleElements{seFont, seClient, seBorder})
      .Prop("Visible", &TControl::Visible, &TControl::SetVisible, true)
      .Event("OnClick", &TControl::OnClick, &TControl::SetOnClick)
      .Event("OnDblClick", &TControl::OnDblClick, &TControl::SetOnDblClick)
      .Event("OnContextPopup", &TControl::OnContextPopup, &TControl::SetOnContextPopup)
      .Event("OnMouseDown", &TControl::OnMouseDown, &TControl::SetOnMouseDown)
      .Event("OnMouseEnter", &TControl::OnMouseEnter, &TControl::SetOnMouseEnter)
      .Event("OnMouseLeave", &TControl::OnMouseLeave, &TControl::SetOnMouseLeave)
      .Event("OnMouseMove", &TControl::OnMouseMove, &TControl::SetOnMouseMove)
      .Event("OnMouseUp", &TControl::OnMouseUp, &TControl::SetOnMouseUp)
      .Event("OnMouseWheel", &TControl::OnMouseWheel, &TControl::SetOnMouseWheel)
      .Event("OnMouseWheelDown", &TControl::OnMouseWheelDown, &TControl::SetOnMouseWheelDown)
      .Event("OnMouseWheelUp", &TControl::OnMouseWheelUp, &TControl::SetOnMouseWheelUp)
      .Event("OnResize", &TControl::OnResize, &TControl::SetOnResize)
      .Sub("Constraints", &TControl::Constraints)
      .Prop("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag, CursorIdents())
      .Prop("DragKind", &TControl::DragKind, &TControl::SetDragKind, dkDrag)
      .Prop("DragMode", &TControl::DragMode, &TControl::SetDragMode, dmManual)
      .Event("OnDragDrop", &TControl::OnDragDrop, &TControl::SetOnDragDrop)
      .Event("OnDragOver", &TControl::OnDragOver, &TControl::SetOnDragOver)
      .Event("OnEndDock", &TControl::OnEndDock, &TControl::SetOnEndDock)
      .Event("OnEndDrag", &TControl::OnEndDrag, &TControl::SetOnEndDrag)
      .Event("OnStartDock", &TControl::OnStartDock, &TControl::SetOnStartDock)
      .Event("OnStartDrag", &TControl::OnStartDrag, &TControl::SetOnStartDrag);

  // These defaults hold for windowed controls unless a subclass registers its own, as TPageControl
  // does for TabStop.
  RegisterClass<TWinControl, TControl>("TWinControl")
      .Prop("BevelEdges", &TWinControl::BevelEdges, &TWinControl::SetBevelEdges,
            TBevelEdges{beLeft, beTop, beRight, beBottom})
      .Prop("BevelInner", &TWinControl::BevelInner, &TWinControl::SetBevelInner, bvRaised)
      .Prop("BevelKind", &TWinControl::BevelKind, &TWinControl::SetBevelKind, bkNone)
      .Prop("BevelOuter", &TWinControl::BevelOuter, &TWinControl::SetBevelOuter, bvLowered)
      .Prop("BevelWidth", &TWinControl::BevelWidth, &TWinControl::SetBevelWidth, 1)
      .Prop("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth, 0)
      .Prop("BorderStyle", &TWinControl::BorderStyle, &TWinControl::SetBorderStyle, bsNone)
      .Prop("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, true)
      .Prop("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, true)
      .Prop("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered, false)
      .Prop("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1)
      .Prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false)
      .Event("OnEnter", &TWinControl::OnEnter, &TWinControl::SetOnEnter)
      .Event("OnExit", &TWinControl::OnExit, &TWinControl::SetOnExit)
      .Event("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::SetOnKeyDown)
      .Event("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::SetOnKeyPress)
      .Event("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::SetOnKeyUp);
}

// ---------------------------------------------------------------------------------------------
// Cursor names for form files

namespace {

// The table holds 22 cursor names, matching its template count.
constexpr TNameTable<22> kCursors{{{crDefault, "crDefault"},   {crNone, "crNone"},         {crArrow, "crArrow"},
                                  {crCross, "crCross"},       {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"},
                                  {crSizeNS, "crSizeNS"},     {crSizeNWSE, "crSizeNWSE"}, {crSizeWE, "crSizeWE"},
                                  {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
                                  {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},
                                  {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"}, {crNo, "crNo"},
                                  {crAppStart, "crAppStart"}, {crHelp, "crHelp"},         {crHandPoint, "crHandPoint"},
                                  {crSizeAll, "crSizeAll"}}};

}  // namespace

const TIdentMap& CursorIdents() {
  // The map is built once on first use, and both directions are looked up in the cursor table.
  static const TIdentMap map{"TCursor", [](int64_t v, std::string& s) { return kCursors.ToIdent(v, s); },
                             [](std::string_view s, int64_t& v) { return kCursors.FromIdent(s, v); }};
  return map;
}

}  // namespace vcl

