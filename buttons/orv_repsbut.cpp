// Repeating speed button: the hold state, the two timer phases and the tick.
#include "buttons/orv_repsbut.h"

#include <algorithm>

#include "vcl/forms.h"
#include "vcl/streaming.h"

namespace orv {

using namespace vcl;

namespace {
// The timer's identifier on the hidden window; each phase switch kills and sets this one timer.
constexpr UINT_PTR kTimerId = 1;
// Setters raise smaller intervals to this, so a value of 3 is stored as 10.
constexpr int kMinInterval = 10;
}  // namespace

TRepSpeedButton::TRepSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  // The hidden window receives the WM_TIMER ticks, which TimerWndProc turns into DoTimer calls.
  FRClickTimerHandle = AllocateHWnd([this](TMessage& M) { TimerWndProc(M); });
}

TRepSpeedButton::~TRepSpeedButton() {
  FRClickTimerEnabled = false;
  // Killing the timer before the window goes means no tick can reach a destroyed button.
  KillTimer(FRClickTimerHandle, kTimerId);
  DeallocateHWnd(FRClickTimerHandle);
}

void TRepSpeedButton::RunTimer(int Interval) {
  // Always killed first, so a new interval replaces the running one instead of adding a second
  // timer.
  KillTimer(FRClickTimerHandle, kTimerId);
  if (Interval <= 0 || !FRClickTimerEnabled) return;
  if (SetTimer(FRClickTimerHandle, kTimerId, static_cast<UINT>(Interval), nullptr) == 0) {
    // Clearing the hold before raising leaves the button not held, so no later phase switch
    // retries the timer.
    FRClickTimerEnabled = false;
    throw EORVRepSpeedButton("Component \"" + Name() + "\": no timer available");
  }
}

void TRepSpeedButton::StartPhase() {
  FIsStart = true;
  RunTimer(FStartIv);
}

void TRepSpeedButton::RepeatPhase() {
  FIsStart = false;
  RunTimer(FRepClickIv);
}

void TRepSpeedButton::SetRepeatClickInterval(int Value) {
  Value = std::max(Value, kMinInterval);
  if (Value == FRepClickIv) return;
  FRepClickIv = Value;
  // While not held, RepeatPhase finds the hold cleared and only stops the timer.
  if (!ComponentState().Contains(csDesigning)) RepeatPhase();
}

void TRepSpeedButton::SetStartClickInterval(int Value) {
  Value = std::max(Value, kMinInterval);
  if (Value == FStartIv) return;
  FStartIv = Value;
  if (!ComponentState().Contains(csDesigning)) StartPhase();
}

void TRepSpeedButton::SetOnRepeatClick(TNotifyEvent Value) {
  FOnRepeatClick = std::move(Value);
  if (!ComponentState().Contains(csDesigning)) RepeatPhase();
}

void TRepSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Taken before the inherited call because its handlers may destroy the button; self is then
  // empty.
  TControlRef self = Ref();
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (!self || Button != mbLeft) return;
  // Set before StartPhase, since RunTimer only starts the timer for a held button.
  FRClickTimerEnabled = true;
  StartPhase();
}

void TRepSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlRef self = Ref();
  TSpeedButton::MouseUp(Button, Shift, X, Y);
  if (!self || Button != mbLeft) return;
  // Cleared first, so RepeatPhase here just stops the timer.
  FRClickTimerEnabled = false;
  RepeatPhase();
}

// Leaving while held releases the button where it stands; a pointer merely passing over raises no
// release of its own.
void TRepSpeedButton::CMMouseLeave(TMessage& Message) {
  TControlRef self = Ref();
  TSpeedButton::CMMouseLeave(Message);
  if (self && FRClickTimerEnabled) MouseUp(mbLeft, {}, 0, 0);
}

void TRepSpeedButton::DoTimer() {
  // The first tick, after 500 ms, switches to the 200 ms repeat timer before the handler runs.
  if (FIsStart) RepeatPhase();
  // Last: the handler may destroy the button.
  if (FOnRepeatClick) FOnRepeatClick(this);
}

void TRepSpeedButton::TimerWndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) {
    Message.Result = DefWindowProc(FRClickTimerHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  TControlRef self = Ref();
  try {
    DoTimer();
  } catch (...) {
    // self.Get() is empty when the handler destroyed the button.
    Application->HandleException(self.Get());
  }
}

namespace {

const TClassRegistration Registration([] {
  RegisterClass<TRepSpeedButton, TSpeedButton>("TRepSpeedButton")
      .Unpublish(vcl::kDragDockProperties)
      .Prop("RepeatClickInterval", &TRepSpeedButton::RepeatClickInterval, &TRepSpeedButton::SetRepeatClickInterval, 200)
      .Prop("StartClickInterval", &TRepSpeedButton::StartClickInterval, &TRepSpeedButton::SetStartClickInterval, 500)
      .Event("OnRepeatClick", &TRepSpeedButton::OnRepeatClick, &TRepSpeedButton::SetOnRepeatClick);
});

}  // namespace

}  // namespace orv
