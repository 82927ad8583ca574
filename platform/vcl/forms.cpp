// Forms: showing and hiding, position, the surface, activation and the keyboard focus, closing and
// release, dialog keys, PNG output.
#include <algorithm>
#include <fstream>

#include "vcl/detail/backend.h"
#include "vcl/controls_impl.h"
#include "vcl/detail/imagecodec.h"
#include "vcl/detail/user.h"
#include "vcl/registry.h"

namespace vcl {

namespace {

// The window handle of a windowed control whose handle exists, else null. It is passed as the
// WPARAM of WM_SETFOCUS and WM_KILLFOCUS.
WPARAM HandleParam(TControl* C) {
  auto* w = dynamic_cast<TWinControl*>(C);
  return reinterpret_cast<WPARAM>(w != nullptr && w->HandleAllocated() ? w->Handle() : nullptr);
}

}  // namespace

// A new form is hidden, paints on its own control canvas bound to itself, and joins Screen's form
// list until its destructor removes it.
TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  FColor = clBtnFace;
  FParentColor = false;
  FParentFont = false;
  FBorderStyle = bsSizeable;
  FWidth = 320;
  FHeight = 240;
  FCanvas->SetControl(this);
  Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
  // OnDestroy runs first, while the form is still whole. Its exceptions are reported and not
  // thrown, since this is a destructor.
  if (FOnDestroy) {
    try {
      FOnDestroy(this);
    } catch (...) {
      detail::ReportException(this);
    }
  }
  // Whether the form was active is kept before FActive is cleared, so activation can be given up
  // once the rest is torn down.
  bool wasActive = FActive;
  MarkDestroying();
  FActive = false;
  std::erase(Screen->FForms, this);
  // The application's main-form pointer is cleared so it never points at a deleted form.
  if (Application->FMainForm == this) Application->FMainForm = nullptr;
  detail::CurrentBackend().FormDestroyed(this);
  DestroyHandle();
  // The canvas is deleted only after the window handle is gone.
  delete FCanvas;
  FCanvas = nullptr;
  if (wasActive) ControlAccess::ActivateForm(nullptr);
}

TCanvas* TCustomForm::Canvas() const { return FCanvas; }

// The result holds left, top, right and bottom insets, with the caption added to the top. Example:
// bsSizeable gives {8, 31, 8, 8}; bsNone gives all zeros.
TRect TCustomForm::BorderInsets() const {
  int frame = 0, caption = 0;
  switch (FBorderStyle) {
    case bsNone: return {};
    case bsSingle:
    case bsDialog: frame = 3; caption = 23; break;
    case bsToolWindow: frame = 3; caption = 17; break;
    case bsSizeable: frame = 8; caption = 23; break;
    case bsSizeToolWin: frame = 8; caption = 17; break;
  }
  return {frame, frame + caption, frame, frame};
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == FBorderStyle) return;
  TWinControl::SetBorderStyle(Value);
  detail::CurrentBackend().FormChanged(this);
}

// ---------------------------------------------------------------------------------------------
// Showing and hiding

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::SetVisible(bool Value) {
  // OnShow, OnHide or the visibility change may destroy the form. The ref is checked after each of
  // them, and the function stops if the form is gone.
  TControlRef self = Ref();
  if (Value) {
    if (FVisible) return;
    // The handle, and with it the surface, exists before the form is placed and shown. The
    // position is applied before OnShow, so the handler can still move the form.
    HandleNeeded();
    ApplyPosition();
    DoShow();
    if (!self) return;
    TControl::SetVisible(true);
    if (!self) return;
    Invalidate();
    detail::CurrentBackend().FormShown(this);
    // A form that is shown becomes the active form.
    ControlAccess::ActivateForm(this);
  } else {
    if (!FVisible) return;
    DoHide();
    if (!self) return;
    TControl::SetVisible(false);
    if (!self) return;
    detail::CurrentBackend().FormHidden(this);
    // Hiding the active form leaves no form active.
    if (FActive) ControlAccess::ActivateForm(nullptr);
  }
}

void TCustomForm::ApplyPosition() {
  TRect area = detail::CurrentBackend().ScreenRect();
  switch (FPosition) {
    case poMainFormCenter:
    case poOwnerFormCenter: {
      // poOwnerFormCenter centres on the owner when the owner is a form, and otherwise on the main
      // form, as poMainFormCenter does. With neither, or when that form is this one, the screen is
      // used.
      TCustomForm* other = FPosition == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(Owner()) : nullptr;
      if (other == nullptr) other = Application->MainForm();
      if (other != nullptr && other != this) area = other->BoundsRect();
      [[fallthrough]];
    }
    case poScreenCenter:
    case poDesktopCenter:
      // Example: a 320 x 240 form on a 1920 x 1080 screen goes to (800, 420). A form larger than
      // the area gets a negative offset.
      SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
      break;
    default:
      break;
  }
}

void TCustomForm::DoShow() {
  if (FOnShow) FOnShow(this);
}

void TCustomForm::DoHide() {
  if (FOnHide) FOnHide(this);
}

void TCustomForm::DoCreate() {
  if (FOnCreate) FOnCreate(this);
}

void TCustomForm::Activate() {
  if (FOnActivate) FOnActivate(this);
}

void TCustomForm::Deactivate() {
  if (FOnDeactivate) FOnDeactivate(this);
}

// ---------------------------------------------------------------------------------------------
// Closing

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (FOnCloseQuery) FOnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (FOnClose) FOnClose(this, Action);
}

void TCustomForm::Close() {
  // During ShowModal, Close only sets ModalResult to mrCancel. CloseQuery and OnClose are not
  // called from here in that case.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  TControlRef self = Ref();
  // OnCloseQuery can veto the close, and the form is checked again after each handler, since a
  // handler may free it.
  if (!CloseQuery() || !self) return;
  // OnClose may change this action: caNone keeps the form, caFree releases it, and anything else
  // hides it.
  TCloseAction action = caHide;
  DoClose(action);
  if (!self || action == caNone) return;
  // Closing the main form ends the application, whatever action OnClose chose other than caNone.
  if (this == Application->MainForm()) {
    Application->Terminate();
    return;
  }
  if (action == caFree) {
    // The form is freed later, when CM_RELEASE is handled, after the handlers now running have
    // returned.
    Release();
  } else {
    Hide();
  }
}

void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE, 0, 0); }

// Nothing may touch the form after this delete.
void TCustomForm::CMRelease(TMessage&) { delete this; }

int TCustomForm::ShowModal() {
  // A form that is already visible, or already modal, cannot be shown modally.
  if (FVisible || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  return Application->RunModal(this);
}

// ---------------------------------------------------------------------------------------------
// Activation and focus

bool TCustomForm::Active() const { return FActive; }

// ActiveControl is the control meant to have the focus, whether or not the form is active.
// FocusedControl reports the control that holds the keyboard, and only while the form is active.
TWinControl* TCustomForm::ActiveControl() const { return dynamic_cast<TWinControl*>(FActiveControl.Get()); }

TWinControl* TCustomForm::FocusedControl() const {
  return FActive ? dynamic_cast<TWinControl*>(FKeyboard.Get()) : nullptr;
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  // While the form loads, the control is only stored; focus is applied when the form is activated.
  if (ComponentState().Contains(csLoading)) {
    FActiveControl = TControlRef(Control);
    return;
  }
  FocusControl(Control);
}

void TCustomForm::FocusControl(TWinControl* Control) {
  // Focusing the form itself means focusing no control.
  if (Control == this) Control = nullptr;
  // The control must be on this form and able to take the focus, otherwise EInvalidOperation is
  // thrown before anything changes.
  if (Control != nullptr && (GetParentForm(Control) != this || !Control->CanFocus()))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  ChangeFocus(Control);
  // Focusing a control on a visible form that is not active makes that form active.
  if (!FActive && FVisible) ControlAccess::ActivateForm(this);
}

void TCustomForm::ChangeFocus(TWinControl* NewFocus) {
  FActiveControl = TControlRef(NewFocus);
  // An inactive form only remembers the control; SetActive applies it later.
  if (FActive) ApplyFocus();
}

// Brings the keyboard to ActiveControl: WM_KILLFOCUS to the control that had it, WM_SETFOCUS to the
// new one, then CM_EXIT from the control last entered up to the common parent and CM_ENTER down
// from there to the new control, and CM_FOCUSCHANGED to the form. When a handler moves the focus
// meanwhile, that newer change has been applied and the rest of this one is dropped.
void TCustomForm::ApplyFocus() {
  TWinControl* target = ActiveControl();
  TControlRef self = Ref();
  // A change counts as superseded when the form is gone or a handler has chosen another
  // ActiveControl.
  auto superseded = [&] { return !self || ActiveControl() != target; };
  TControl* had = FKeyboard.Get();
  if (had != nullptr && had != target) {
    // The keyboard reference is cleared before WM_KILLFOCUS, so the old control no longer counts
    // as focused while it handles the message.
    FKeyboard = TControlRef();
    had->Perform(WM_KILLFOCUS, HandleParam(target));
    if (superseded()) return;
  }
  if (target != nullptr && FKeyboard.Get() != target) {
    FKeyboard = TControlRef(target);
    target->Perform(WM_SETFOCUS, HandleParam(had));
    if (superseded()) return;
  }
  TControl* entered = FEntered.Get();
  if (entered == target) return;
  FEntered = TControlRef(target);
  std::vector<TControl*> targetChain;  // the new control and its parents below the form, deepest first
  for (TControl* c = target; c != nullptr && c != this; c = c->Parent()) targetChain.push_back(c);
  // Refs are used so that a control destroyed by an earlier CM_EXIT or CM_ENTER handler is
  // skipped.
  std::vector<TControlRef> exitChain;
  TControl* common = nullptr;
  // Example: with Edit1 entered and Edit2 the target, both on Panel1, the target chain is {Edit2,
  // Panel1}. The walk from Edit1 stops at Panel1, so Edit1 gets CM_EXIT and only Edit2 gets
  // CM_ENTER. With no shared parent, every control up to the form exits.
  for (TControl* c = entered; c != nullptr && c != this; c = c->Parent()) {
    if (std::find(targetChain.begin(), targetChain.end(), c) != targetChain.end()) {
      common = c;
      break;
    }
    exitChain.push_back(c);
  }
  std::vector<TControlRef> enterChain;
  for (TControl* c : targetChain) {
    if (c == common) break;
    // Each control is inserted at the front, so CM_ENTER goes from the outermost control down to
    // the target.
    enterChain.insert(enterChain.begin(), TControlRef(c));
  }
  for (auto& r : exitChain) {
    if (TControl* c = r.Get()) c->Perform(CM_EXIT);
    if (superseded()) return;
  }
  for (auto& r : enterChain) {
    if (TControl* c = r.Get()) c->Perform(CM_ENTER);
    if (superseded()) return;
  }
  // The new control's pointer, which may be null, travels in LPARAM.
  Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(target));
}

void TCustomForm::SetActive(bool Value) {
  if (Value == FActive) return;
  TControlRef self = Ref();
  if (Value) {
    FActive = true;
    bool first = !FWasActive;
    FWasActive = true;
    // On the first activation with no control chosen, SelectFirst picks one. Later activations
    // restore the focus that was kept.
    if (first && FActiveControl.Get() == nullptr) {
      SelectFirst();
    } else {
      ApplyFocus();
    }
    if (!self) return;
    Activate();
  } else {
    // OnDeactivate runs while the form still counts as active.
    Deactivate();
    if (!self) return;
    FActive = false;
    if (TControl* had = FKeyboard.Get()) {
      FKeyboard = TControlRef();
      // WParam is 0 because no control on this form takes the keyboard next.
      had->Perform(WM_KILLFOCUS, 0);
    }
  }
}

void TCustomForm::ControlLeaving(TControl* Control) {
  auto inside = [Control](TControl* c) {
    for (; c != nullptr; c = c->Parent())
      if (c == Control) return true;
    return false;
  };
  // Each of the three references counts when it is Control itself or lies inside it.
  bool active = inside(FActiveControl.Get()), entered = inside(FEntered.Get()), keyboard = inside(FKeyboard.Get());
  if (!active && !entered && !keyboard) return;
  if (active) FActiveControl = TControlRef();
  // While Control still exists and the form is active, ApplyFocus runs the exit and kill messages.
  // Otherwise the references are dropped with no messages.
  if (Control->Ref() && FActive) {
    ApplyFocus();
  } else {
    if (entered) FEntered = TControlRef();
    if (keyboard) FKeyboard = TControlRef();
  }
}

// ---------------------------------------------------------------------------------------------
// Keys

void TCustomForm::CMDialogKey(TWMKey& Message) {
  TShiftState shift = KeyDataToShiftState(Message.KeyData);
  // Only plain keys, or keys with Shift, move the focus here; Alt and Ctrl combinations go to the
  // base class.
  if (!shift.Contains(ssAlt) && !shift.Contains(ssCtrl)) {
    switch (Message.CharCode) {
      case VK_TAB:
        // Tab goes forward and Shift+Tab back, through the whole form.
        SelectNext(ActiveControl(), !shift.Contains(ssShift), true);
        Message.Result = 1;
        return;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN:
        if (TWinControl* a = ActiveControl(); a != nullptr && a->Parent() != nullptr) {
          // The arrow keys move among the children of the active control's parent: Right and Down
          // go forward, Left and Up go back.
          a->Parent()->SelectNext(a, Message.CharCode == VK_RIGHT || Message.CharCode == VK_DOWN, false);
          Message.Result = 1;
          return;
        }
        break;
      default:
        break;
    }
  }
  TWinControl::CMDialogKey(Message);
}

void TCustomForm::WMNextDlgCtl(TWMNextDlgCtl& Message) {
  // When Handle is set, CtlFocus is the window to focus. Otherwise a CtlFocus of 0 moves to the
  // next control and any other value to the previous one.
  if (Message.Handle) {
    if (TWinControl* c = FindControl(reinterpret_cast<HWND>(Message.CtlFocus)); c != nullptr && c->CanFocus())
      c->SetFocus();
  } else {
    SelectNext(ActiveControl(), Message.CtlFocus == 0, true);
  }
}

// ---------------------------------------------------------------------------------------------
// Window, surface and painting

void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  // The surface needs the client size, which is known only once the window exists.
  ResizeSurface();
}

void TCustomForm::DestroyWnd() {
  // The pixel buffer and the pending update rectangle go with the window.
  FPixels = {};
  FSurface = {};
  FUpdateRect = {};
  TWinControl::DestroyWnd();
}

void TCustomForm::ResizeSurface() {
  if (!HandleAllocated()) return;
  TRect c = ClientRect();
  // Each side is clamped to 0 .. MaxSurfaceSize.
  const int w = std::clamp(c.Width(), 0, MaxSurfaceSize), h = std::clamp(c.Height(), 0, MaxSurfaceSize);
  // The buffer is kept when the size has not changed.
  if (FSurface.Pixels != nullptr && w == FSurface.Width && h == FSurface.Height) return;
  FPixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  // A zero-sized client area gives an empty surface with no pixels. Otherwise the stride equals
  // the width in pixels.
  FSurface = FPixels.empty() ? detail::Surface{} : detail::Surface{FPixels.data(), w, h, w};
  // The form's canvases are freed once the buffer has been replaced.
  ControlAccess::FreeCanvases(this);
  // The new buffer is all zeros, so the whole of it is marked for repainting.
  FUpdateRect = TRect(0, 0, w, h);
}

detail::Surface TCustomForm::FormSurface() const { return FSurface; }

void TCustomForm::WMSize(TWMSize& Message) {
  // The surface is resized before the base handler runs, so what it realigns and repaints uses the
  // new size.
  ResizeSurface();
  TControlRef self = Ref();
  TWinControl::WMSize(Message);
  if (self) detail::CurrentBackend().FormChanged(this);
}

void TCustomForm::CMTextChanged(TMessage&) { detail::CurrentBackend().FormChanged(this); }

void TCustomForm::Paint() {
  if (FOnPaint) FOnPaint(this);
}

void TCustomForm::PaintWindow() {
  // OnPaint starts each time with the form's font and colour on the canvas.
  FCanvas->Font()->Assign(Font());
  FCanvas->Brush()->SetColor(Color());
  Paint();
}

void TCustomForm::SaveToPNGFile(const std::filesystem::path& FileName) {
  // A handle and the paints still pending are needed before the surface can be read.
  HandleNeeded();
  PaintPending();
  detail::ImageData image;
  image.Width = FSurface.Width;
  image.Height = FSurface.Height;
  image.BitsPerPixel = 32;
  image.Stride = FSurface.Width * 4;
  image.Bits.resize(static_cast<size_t>(image.Stride) * static_cast<size_t>(image.Height));
  for (int y = 0; y < image.Height; ++y) {
    const uint32_t* row = FSurface.Row(y);
    uint8_t* out = image.Bits.data() + static_cast<size_t>(y) * static_cast<size_t>(image.Stride);
    for (int x = 0; x < image.Width; ++x) {
      uint32_t p = row[x];
      // Each pixel's low three bytes are copied in order, and the fourth byte is written as 0xFF,
      // fully opaque. Example: 0x00112233 becomes the bytes 33 22 11 FF.
      out[4 * x + 0] = static_cast<uint8_t>(p);
      out[4 * x + 1] = static_cast<uint8_t>(p >> 8);
      out[4 * x + 2] = static_cast<uint8_t>(p >> 16);
      out[4 * x + 3] = 0xFF;
    }
  }
  std::vector<uint8_t> png = detail::EncodePng(image);
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  // The write is skipped when the file did not open. The single check that follows catches both a
  // failed open and a failed write.
  if (out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) throw EInOutError("Cannot write the file " + FileName.string());
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_RELEASE: CMRelease(Message); break;
    // WM_CLOSE goes through Close, so CloseQuery, OnClose and the modal rule all apply.
    case WM_CLOSE: Close(); break;
    case WM_MOVE: detail::CurrentBackend().FormChanged(this); break;
    default: TWinControl::Dispatch(Message); break;
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties

void RegisterFormsClasses() {
  RegisterEnum<TPosition>("TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                        "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
  // A form's size is its client size, set after the rest (BorderStyle changes it); a form is shown
  // by its program, not by its file.
  RegisterClass<TForm, TWinControl>("TForm")
      .Unpublish("Width")
      .Unpublish("Height")
      .Unpublish("Visible")
      .Unpublish("TabOrder")
      .Unpublish("TabStop")
      .Default("BorderStyle", bsSizeable)
      .Default("Color", clBtnFace)
      .Default("ParentFont", false)
      .Prop("Caption", &TForm::Caption, &TForm::SetCaption, std::string())
      .Prop("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth, 304)
      .Late()
      .Prop("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight, 201)
      .Late()
      .Prop("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview, false)
      .Prop("Position", &TForm::Position, &TForm::SetPosition, poDesigned)
      .Component("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl)
      .Event("OnActivate", &TForm::OnActivate, &TForm::SetOnActivate)
      .Event("OnClose", &TForm::OnClose, &TForm::SetOnClose)
      .Event("OnCloseQuery", &TForm::OnCloseQuery, &TForm::SetOnCloseQuery)
      .Event("OnCreate", &TForm::OnCreate, &TForm::SetOnCreate)
      .Event("OnDeactivate", &TForm::OnDeactivate, &TForm::SetOnDeactivate)
      .Event("OnDestroy", &TForm::OnDestroy, &TForm::SetOnDestroy)
      .Event("OnHide", &TForm::OnHide, &TForm::SetOnHide)
      .Event("OnPaint", &TForm::OnPaint, &TForm::SetOnPaint)
      .Event("OnShow", &TForm::OnShow, &TForm::SetOnShow);
}

// ---------------------------------------------------------------------------------------------
// Modal result names for form files

namespace {

// The table holds 15 modal results, each with its name, and maps both ways.
constexpr TNameTable<15> kModalResults{{{mrNone, "mrNone"},   {mrOk, "mrOk"},         {mrCancel, "mrCancel"},
                                       {mrAbort, "mrAbort"}, {mrRetry, "mrRetry"},   {mrIgnore, "mrIgnore"},
                                       {mrYes, "mrYes"},     {mrNo, "mrNo"},         {mrClose, "mrClose"},
                                       {mrHelp, "mrHelp"},   {mrTryAgain, "mrTryAgain"}, {mrContinue, "mrContinue"},
                                       {mrAll, "mrAll"},     {mrNoToAll, "mrNoToAll"}, {mrYesToAll, "mrYesToAll"}}};

}  // namespace

const TIdentMap& ModalResultIdents() {
  // The map is built once, on the first call, and the same object is returned after that.
  static const TIdentMap map{"TModalResult", [](int64_t v, std::string& s) { return kModalResults.ToIdent(v, s); },
                             [](std::string_view s, int64_t& v) { return kModalResults.FromIdent(s, v); }};
  return map;
}

}  // namespace vcl
