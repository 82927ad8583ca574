// The application and the screen: the loop, the clock, modal runs, exception handling, form
// activation, and the backend in use.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "vcl/controls_impl.h"
#include "vcl/detail/backend.h"
#include "vcl/detail/input.h"
#include "vcl/detail/user.h"
#include "vcl/themes.h"

namespace vcl {

// Made at start-up and never destroyed, so that forms still alive at exit find them.
TApplication* Application = new TApplication(nullptr);
// Screen keeps its forms in creation order in FForms; RestyleForms, InstallBackend and
// ActivateForm all walk that list.
TScreen* Screen = new TScreen(nullptr);

namespace {

// Every control draws anew under a new style.
void RestyleForms() {
  // FormCount is read again on each pass, and Forms(i) checks its bounds, so each form still
  // listed gets CM_STYLECHANGED through Perform.
  for (int i = 0; i < Screen->FormCount(); ++i) Screen->Forms(i)->Perform(CM_STYLECHANGED);
}

// The comma expression registers RestyleForms as the style hook while this namespace-scope
// constant is initialized, before main runs.
const bool kStyleHookSet = (TStyleManager::SetStyleChangedHook(&RestyleForms), true);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Backend in use

namespace detail {
namespace {
std::unique_ptr<Backend>& BackendSlot() {
  // The slot is a function-local static pointer made on first call and never freed, so it stays
  // usable whatever order static objects are built or destroyed in.
  static auto* slot = new std::unique_ptr<Backend>();
  return *slot;
}
}  // namespace

Backend& CurrentBackend() {
  auto& b = BackendSlot();
  // The headless backend is created lazily on first use, so anything that runs before Initialize
  // or SelectBackend runs headless.
  if (!b) b = CreateHeadlessBackend();
  return *b;
}

void InstallBackend(std::unique_ptr<Backend> B) {
  // The old backend is moved out and destroyed only after the new one is in the slot, so while its
  // destructor runs, CurrentBackend already returns the new backend.
  std::unique_ptr<Backend> old = std::move(BackendSlot());
  BackendSlot() = std::move(B);
  old.reset();
  // The new backend knows no windows yet, so each form that is visible now is announced to it
  // through FormShown.
  for (int i = 0; i < Screen->FormCount(); ++i) {
    TCustomForm* f = Screen->Forms(i);
    if (f->Visible()) BackendSlot()->FormShown(f);
  }
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Form helpers

TCustomForm* GetParentForm(const TControl* Control, bool TopForm) {
  TCustomForm* found = nullptr;
  // The walk follows Parent to the top. With TopForm it keeps overwriting found, so the outermost
  // form wins: for control, inner form, outer form, it returns the outer form. Without TopForm it
  // stops at the first form.
  for (const TControl* c = Control; c != nullptr; c = c->Parent()) {
    if (auto* f = dynamic_cast<TCustomForm*>(const_cast<TControl*>(c))) {
      found = f;
      if (!TopForm) break;
    }
  }
  return found;
}

TCustomForm* ValidParentForm(const TControl* Control, bool TopForm) {
  TCustomForm* f = GetParentForm(Control, TopForm);
  // Control must not be null here, since its Name is read for the message.
  if (f == nullptr) throw EInvalidOperation("Control '" + Control->Name() + "' has no parent form");
  return f;
}

TCustomForm* ControlAccess::ModalForm() {
  auto& stack = Application->FModalStack;
  // The stack is searched from the top, so the most recent modal form still alive wins. Entries
  // whose form was destroyed give null from Get and are skipped.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (auto* f = dynamic_cast<TCustomForm*>(it->Get())) return f;
  return nullptr;
}

void ControlAccess::ActivateForm(TCustomForm* Form) {
  TCustomForm* modal = ModalForm();
  if (Form == nullptr) {
    // The active form went away: the modal form, the main form or the last shown one takes over.
    TCustomForm* old = Screen->ActiveForm();
    // The fallback order is the modal form, then the main form, then the most recently created
    // visible form. Each candidate must be visible and must not be the form that went away.
    Form = modal;
    if (Form == nullptr || Form == old || !Form->Visible()) {
      Form = nullptr;
      TCustomForm* main = Application->MainForm();
      if (main != nullptr && main != old && main->Visible()) Form = main;
      for (auto it = Screen->FForms.rbegin(); Form == nullptr && it != Screen->FForms.rend(); ++it)
        if (*it != old && (*it)->Visible() && (*it)->Ref()) Form = *it;
    }
  } else if (modal != nullptr && Form != modal) {
    // While a modal form is up, a request to activate any other form is ignored.
    return;
  }
  TCustomForm* old = Screen->ActiveForm();
  if (old == Form) {
    // The form is already the screen's active form but may not have been activated yet, so only
    // its own state is set.
    if (Form != nullptr && !Form->FActive) Form->SetActive(true);
    return;
  }
  // FActiveForm is set before the old form is deactivated. The check below reads it again, so if
  // the old form's deactivation changed the active form, or Form was destroyed, Form is neither
  // activated nor raised.
  Screen->FActiveForm = TControlRef(Form);
  if (old != nullptr) old->SetActive(false);
  if (Form != nullptr && Screen->FActiveForm.Get() == Form) {
    Form->SetActive(true);
    detail::CurrentBackend().FormRaised(Form);
  }
}

void ControlAccess::ControlUnavailable(TControl* Control) {
  // Mouse capture held by the control or anything inside it is released first. The root form is
  // then told, so it can move focus away, unless the control is that form itself or lies on no
  // form.
  detail::ReleaseCaptureWithin(Control);
  TCustomForm* form = RootForm(Control);
  if (form == nullptr || form == Control) return;
  form->ControlLeaving(Control);
}

// ---------------------------------------------------------------------------------------------
// TScreen

void TScreen::SetCursor(TCursor Value) {
  FCursor = Value;
  // The backend gets CurrentCursor rather than Value, so a drag cursor still wins over the new
  // screen cursor.
  detail::CurrentBackend().SetCursor(CurrentCursor());
}

TCursor TScreen::CurrentCursor() const {
  // The priority is a drag in progress, then a screen cursor other than crDefault, then the first
  // control from the hovered one up its parents with a cursor of its own.
  if (TCursor drag; detail::DragCursorNow(drag)) return drag;
  if (FCursor != crDefault) return FCursor;
  for (TControl* c = detail::HoverControl(); c != nullptr; c = c->Parent())
    if (c->Cursor() != crDefault) return c->Cursor();
  return crDefault;
}

int TScreen::Width() const { return detail::CurrentBackend().ScreenRect().Width(); }
int TScreen::Height() const { return detail::CurrentBackend().ScreenRect().Height(); }

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FForms[static_cast<size_t>(Index)];
}

// FActiveForm is a TControlRef, so after the form is destroyed this gives null rather than a
// dangling pointer.
TCustomForm* TScreen::ActiveForm() const { return dynamic_cast<TCustomForm*>(FActiveForm.Get()); }

TWinControl* TScreen::ActiveControl() const {
  TCustomForm* f = ActiveForm();
  return f != nullptr ? f->FocusedControl() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  // Exceptions caught wherever the runtime calls the sink end up in HandleException; the
  // destructor removes the sink again.
  detail::SetExceptionSink([this](TObject* Sender) { HandleException(Sender); });
}

TApplication::~TApplication() { detail::SetExceptionSink(nullptr); }

void TApplication::Initialize() {
  const char* env = std::getenv("ORV_BACKEND");
  // A non-empty ORV_BACKEND decides alone. If that backend fails to start, the current one stays
  // in place and no display check is made.
  if (env != nullptr && *env != '\0') {
    SelectBackend(env);
    return;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Empty variables count as unset. When SDL cannot start, the lazily made headless backend
  // remains.
  if ((display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0')) SelectBackend("sdl");
}

bool TApplication::SelectBackend(const std::string& Name) {
  std::unique_ptr<detail::Backend> b;
  if (Name == "headless") {
    b = detail::CreateHeadlessBackend();
  } else if (Name == "sdl") {
    b = detail::CreateSdlBackend();
  }
  // An unknown name, or a factory that returns null, leaves the current backend untouched.
  if (!b) return false;
  detail::InstallBackend(std::move(b));
  return true;
}

std::string TApplication::BackendName() const { return detail::CurrentBackend().Name(); }

void TApplication::FormCreated(TCustomForm* Form) {
  // The main form is set before DoCreate, so OnCreate of the first form already sees itself as
  // MainForm.
  if (FMainForm == nullptr) FMainForm = Form;
  Form->DoCreate();
}

TCustomForm* TApplication::MainForm() const { return FMainForm; }

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Once the main form is removed, MainForm reads null, and the next form created becomes the main
  // form.
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr p = std::current_exception();
  // Outside a catch block there is no current exception, and nothing is recorded.
  if (!p) return;
  auto keep = [&](const Exception& e) {
    FLastException = e.Message();
    FLastExceptionPtr = p;
    ++FExceptionCount;
    if (detail::CurrentBackend().Interactive()) std::fprintf(stderr, "%s\n", e.Message().c_str());
  };
  auto deliver = [&](const Exception& e) {
    if (!FOnException) {
      keep(e);
      return;
    }
    // When OnException itself throws, the handler's exception is what gets kept and counted.
    try {
      FOnException(Sender, e);
    } catch (const Exception& inner) {
      keep(inner);
    } catch (const std::exception& inner) {
      keep(Exception(inner.what()));
    }
  };
  // Rethrowing sorts the exception into three cases: an Exception is used as it is, a
  // std::exception is wrapped with its what() text, and anything else becomes "Unknown exception".
  try {
    std::rethrow_exception(p);
  } catch (const Exception& e) {
    deliver(e);
  } catch (const std::exception& e) {
    deliver(Exception(e.what()));
  } catch (...) {
    deliver(Exception("Unknown exception"));
  }
}

void TApplication::ClearLastException() {
  FLastException.clear();
  FLastExceptionPtr = nullptr;
  FExceptionCount = 0;
}

void TApplication::UseVirtualClock(bool On) {
  bool was = detail::VirtualClockOn();
  detail::SetVirtualClock(On);
  // SetVirtualClock is always applied, but the Now provider only changes when the state actually
  // flips.
  if (On == was) return;
  if (On) {
    // The runtime's Now() follows the virtual clock from the date and time it switched on.
    TDateTime base = vcl::Now();
    int64_t baseMs = detail::NowMs();
    // Elapsed virtual milliseconds are turned into days by dividing by 86400000. Moving the clock
    // 1500 ms on adds about 0.0000174 to the base TDateTime.
    SetNowProvider([base, baseMs] { return base + static_cast<double>(detail::NowMs() - baseMs) / 86400000.0; });
  } else {
    SetNowProvider(nullptr);
  }
}
bool TApplication::VirtualClock() const { return detail::VirtualClockOn(); }
int64_t TApplication::Now() const { return detail::NowMs(); }
void TApplication::SetRefuseTimers(bool Value) { detail::SetTimersRefused(Value); }
bool TApplication::RefuseTimers() const { return detail::TimersRefused(); }

void TApplication::AdvanceTime(int Ms) {
  if (!detail::VirtualClockOn()) throw EInvalidOperation("AdvanceTime needs the virtual clock");
  if (Ms < 0) throw EInvalidOperation("AdvanceTime cannot move the clock backwards");
  // The target is fixed before anything runs, so timers that handlers set up during the advance
  // are also measured against it.
  int64_t target = detail::NowMs() + Ms;
  detail::DispatchPostedMessages();
  while (true) {
    std::optional<int64_t> due = detail::NextTimerDue();
    if (!due || *due > target) break;
    // The clock jumps to each due time before that timer fires, so handlers see Now equal to it.
    // With timers due 100 and 300 ms ahead and Ms 250, the first fires at +100, the loop stops at
    // +300, and the clock ends at +250.
    detail::SetVirtualNow(*due);
    detail::FireDueTimer(detail::NowMs());
    detail::DispatchPostedMessages();
  }
  detail::SetVirtualNow(target);
  // This final pass pumps events, delivers what the timers posted and paints. Under the virtual
  // clock it fires no timers itself.
  ProcessMessages();
}

void TApplication::PaintAll() {
  // The refs are copied first, so forms created or destroyed while painting do not disturb the
  // loop, and dead ones are skipped.
  std::vector<TControlRef> forms(Screen->FForms.begin(), Screen->FForms.end());
  for (auto& r : forms)
    if (auto* f = dynamic_cast<TCustomForm*>(r.Get())) f->PaintPending();
}

void TApplication::ProcessMessages() {
  detail::CurrentBackend().PumpEvents(0);
  detail::DispatchPostedMessages();
  if (!detail::VirtualClockOn()) {
    int64_t now = detail::NowMs();
    // All timers due at this one moment fire before painting. Under the virtual clock, timers fire
    // only through AdvanceTime.
    while (detail::FireDueTimer(now)) {
    }
    detail::DispatchPostedMessages();
  }
  PaintAll();
}

void TApplication::DoIdle() {
  bool done = true;
  if (FOnIdle) {
    // An exception from OnIdle goes to HandleException, so the loop keeps running.
    try {
      FOnIdle(this, done);
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::Run() {
  if (FMainForm != nullptr && FShowMainForm && !FMainForm->Visible()) FMainForm->Show();
  while (!FTerminated) {
    ProcessMessages();
    if (FTerminated) break;
    DoIdle();
    detail::Backend& b = detail::CurrentBackend();
    if (b.Interactive()) {
      // The wait is 0 ms when messages are posted. Otherwise, under the real clock, it is the time
      // to the next timer capped at 100 ms: a timer due in 30 ms gives a 30 ms wait.
      int timeout = 100;
      if (detail::HasPostedMessages()) {
        timeout = 0;
      } else if (auto due = detail::NextTimerDue(); due && !detail::VirtualClockOn()) {
        timeout = static_cast<int>(std::clamp<int64_t>(*due - detail::NowMs(), 0, 100));
      }
      b.PumpEvents(timeout);
      continue;
    }
    // Headless: only posted messages and timers can make anything happen.
    if (detail::HasPostedMessages()) continue;
    std::optional<int64_t> due = detail::NextTimerDue();
    // Headless, with no posted message and no timer, nothing can happen any more, and Run returns.
    if (!due) break;
    int64_t wait = std::max<int64_t>(*due - detail::NowMs(), 0);
    if (detail::VirtualClockOn()) {
      // Under the virtual clock, the loop jumps straight to the next due time instead of sleeping.
      AdvanceTime(static_cast<int>(wait));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
  }
}

int TApplication::RunModal(TCustomForm* Form) {
  // TControlRef handles let the loop notice when the form or the previously active form is
  // destroyed while it runs.
  TControlRef ref(Form);
  TCustomForm* previous = Screen->ActiveForm();
  TControlRef previousRef(previous);
  Form->FModal = true;
  Form->FModalResult = mrNone;
  FModalStack.push_back(ref);
  TCloseAction action = caHide;
  auto finish = [&]() {
    // Removing the empty refs as well drops stack entries whose forms died during nested modal
    // runs.
    std::erase(FModalStack, ref);
    std::erase(FModalStack, TControlRef());
    if (auto* f = dynamic_cast<TCustomForm*>(ref.Get())) {
      f->FModal = false;
      // The form is hidden unless OnClose chose caNone. The previously active form is then
      // activated again if it is still visible.
      if (f->Visible() && action != caNone) f->Hide();
    }
    if (auto* p = dynamic_cast<TCustomForm*>(previousRef.Get()); p != nullptr && p->Visible())
      ControlAccess::ActivateForm(p);
  };
  try {
    Form->Show();
    ProcessMessages();
    // The handler runs once, after the first pass has shown and painted the form, and only if the
    // form still exists.
    if (FModalHandler && ref) FModalHandler(Form);
    while (true) {
      auto* f = dynamic_cast<TCustomForm*>(ref.Get());
      if (f == nullptr) break;
      if (f->FModalResult != mrNone) {
        // The result asks to close: CloseQuery and OnClose may still keep the form open.
        action = caHide;
        // CloseQuery and OnClose may still refuse the close. In that case ModalResult goes back to
        // mrNone and the loop continues.
        bool close = f->CloseQuery();
        if (close && ref) f->DoClose(action);
        if (!ref || (close && action != caNone)) break;
        f->FModalResult = mrNone;
      }
      // Terminate ends the dialog with mrCancel.
      if (FTerminated) {
        f->FModalResult = mrCancel;
        break;
      }
      if (detail::CurrentBackend().Interactive()) {
        detail::CurrentBackend().PumpEvents(detail::HasPostedMessages() ? 0 : 50);
        ProcessMessages();
        continue;
      }
      ProcessMessages();
      if (ref && f->FModalResult == mrNone && !detail::HasPostedMessages()) {
        // Headless and nothing left that could answer: the dialog is cancelled.
        f->FModalResult = mrCancel;
        break;
      }
    }
  } catch (...) {
    // On an exception, the stack entry, the form's modal state and the previous activation are
    // restored before it is rethrown.
    finish();
    throw;
  }
  auto* f = dynamic_cast<TCustomForm*>(ref.Get());
  // A form destroyed during the run reports mrCancel.
  int result = f != nullptr ? f->FModalResult : mrCancel;
  finish();
  // With caFree, Release comes after finish, so the form is hidden and the previous form
  // reactivated before the deferred free.
  if (f != nullptr && action == caFree) f->Release();
  return result;
}

}  // namespace vcl
