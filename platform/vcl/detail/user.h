// What the USER layer shares with controls, forms and the backends: the window table, the posted
// queue, the timer queue with its clock, the keyboard state and the exception sink.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "vcl/winapi_user.h"

namespace vcl {
class TObject;
}

namespace vcl::detail {

// Window table. Owner is reported as the sender when the method raises.
HWND RegisterWindow(TWndMethod Method, TObject* Owner);
void UnregisterWindow(HWND Wnd);
// The owner given at registration, or null (also for an unknown window).
TObject* WindowOwner(HWND Wnd);
// Runs the window's method as a message loop would: an exception goes to the exception sink.
// Returns false, delivering nothing, when the window is unknown.
bool DeliverMessage(HWND Wnd, TMessage& Message);

// Delivers every posted message, including those posted meanwhile; messages for windows that are
// gone are dropped. Returns the number delivered.
int DispatchPostedMessages();
bool HasPostedMessages();
// Drops every posted message and timer (a test or program starting afresh).
void ResetQueues();

// The clock, in milliseconds.
int64_t NowMs();
void SetVirtualClock(bool On);
bool VirtualClockOn();
// Moves the virtual clock to T (never backwards).
void SetVirtualNow(int64_t T);

// Timer queue.
void SetTimersRefused(bool Refused);
bool TimersRefused();
// The earliest due time of any timer.
std::optional<int64_t> NextTimerDue();
// Fires the earliest timer due at or before Now (ties in the order the timers were set) and
// schedules its next tick Now + interval. Returns false when none is due.
bool FireDueTimer(int64_t Now);
size_t TimerCount();

// Keyboard state.
void SetKeyDown(int VirtKey, bool Down);
bool KeyDown(int VirtKey);
void ResetKeyboard();

// Where exceptions from message methods go; the forms unit points it at Application->HandleException.
// Called from inside a catch block.
using TExceptionSink = std::function<void(TObject* Sender)>;
void SetExceptionSink(TExceptionSink Sink);
void ReportException(TObject* Sender);

}  // namespace vcl::detail
