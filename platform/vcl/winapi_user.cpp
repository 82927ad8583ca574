// The USER layer: window table, posted queue, timer queue and clock, keyboard state, beep log.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <unordered_map>

#include "vcl/detail/user.h"

namespace vcl::detail {
namespace {

struct Window {
  TWndMethod Method;
  TObject* Owner = nullptr;
};

struct Posted {
  HWND Wnd;
  TMessage Message;
};

struct Timer {
  HWND Wnd;
  UINT_PTR Id;
  UINT Interval;
  int64_t Due;
  uint64_t Seq;  // order of SetTimer calls: breaks ties between timers due at the same moment
  TIMERPROC Proc;
};

// The process-wide state. It is made once and never destroyed, so windows released by static
// destructors at exit still find it.
struct State {
  std::unordered_map<uintptr_t, std::shared_ptr<Window>> Windows;
  // Handles are handed out by incrementing from this start value and never go back, so a released
  // handle is not given out again.
  uintptr_t NextHandle = 0x1000;
  std::deque<Posted> Queue;
  std::vector<Timer> Timers;
  uint64_t NextSeq = 1;
  UINT_PTR NextThreadTimerId = 0x7F00;
  bool Refused = false;
  bool Virtual = false;
  int64_t VirtualNow = 0;
  std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
  std::array<uint8_t, 256> Keys{};
  std::vector<UINT> Beeps;
  TExceptionSink Sink;
};

State& S() {
  static State* state = new State;
  return *state;
}

uintptr_t Key(HWND wnd) { return reinterpret_cast<uintptr_t>(wnd); }

}  // namespace

HWND RegisterWindow(TWndMethod Method, TObject* Owner) {
  State& s = S();
  uintptr_t h = s.NextHandle++;
  s.Windows.emplace(h, std::make_shared<Window>(Window{std::move(Method), Owner}));
  return reinterpret_cast<HWND>(h);
}

void UnregisterWindow(HWND Wnd) {
  State& s = S();
  // An unknown handle does nothing. Releasing a window also drops its timers. Messages already
  // posted to it stay queued and are skipped when they are delivered.
  if (s.Windows.erase(Key(Wnd)) == 0) return;
  std::erase_if(s.Timers, [Wnd](const Timer& t) { return t.Wnd == Wnd; });
}

TObject* WindowOwner(HWND Wnd) {
  auto it = S().Windows.find(Key(Wnd));
  return it == S().Windows.end() ? nullptr : it->second->Owner;
}

// Returns false for an unknown window. An exception from the method is reported rather than passed
// on, and the delivery still counts as done.
bool DeliverMessage(HWND Wnd, TMessage& Message) {
  State& s = S();
  auto it = s.Windows.find(Key(Wnd));
  if (it == s.Windows.end()) return false;
  // Keep the entry alive while its method runs: the method may release its own window.
  std::shared_ptr<Window> w = it->second;
  try {
    w->Method(Message);
  } catch (...) {
    ReportException(w->Owner);
  }
  return true;
}

int DispatchPostedMessages() {
  State& s = S();
  int count = 0;
  while (!s.Queue.empty()) {
    // The message is copied before it is popped, because delivery may post more messages. Those
    // are delivered in this same call, since the loop runs until the queue is empty.
    Posted p = s.Queue.front();
    s.Queue.pop_front();
    if (DeliverMessage(p.Wnd, p.Message)) ++count;
  }
  return count;
}

bool HasPostedMessages() { return !S().Queue.empty(); }

void ResetQueues() {
  S().Queue.clear();
  S().Timers.clear();
}

int64_t NowMs() {
  State& s = S();
  // The real clock counts milliseconds since Start. The virtual clock returns VirtualNow.
  if (s.Virtual) return s.VirtualNow;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s.Start)
      .count();
}

void SetVirtualClock(bool On) {
  State& s = S();
  if (On == s.Virtual) return;
  // The clock carries on from where the other one stood, so timers already set keep their phase.
  int64_t now = NowMs();
  s.Virtual = On;
  if (On) {
    s.VirtualNow = now;
  } else {
    s.Start = std::chrono::steady_clock::now() - std::chrono::milliseconds(now);
  }
}

bool VirtualClockOn() { return S().Virtual; }

void SetVirtualNow(int64_t T) {
  State& s = S();
  // The virtual clock never goes back. Calling SetVirtualNow(50) after it stands at 100 leaves it
  // at 100.
  s.VirtualNow = std::max(s.VirtualNow, T);
}

void SetTimersRefused(bool Refused) { S().Refused = Refused; }
bool TimersRefused() { return S().Refused; }

// Returns the earliest Due of all timers, whether or not they are due yet.
std::optional<int64_t> NextTimerDue() {
  const State& s = S();
  if (s.Timers.empty()) return std::nullopt;
  int64_t due = s.Timers.front().Due;
  for (const Timer& t : s.Timers) due = std::min(due, t.Due);
  return due;
}

// Fires at most one timer per call. It picks the earliest Due that is at or before Now, and among
// equal times the lowest Seq, meaning the one set first.
bool FireDueTimer(int64_t Now) {
  State& s = S();
  auto best = s.Timers.end();
  for (auto it = s.Timers.begin(); it != s.Timers.end(); ++it) {
    if (it->Due > Now) continue;
    if (best == s.Timers.end() || it->Due < best->Due || (it->Due == best->Due && it->Seq < best->Seq))
      best = it;
  }
  if (best == s.Timers.end()) return false;
  // The next Due is counted from Now, not from the old Due, so a late timer fires once instead of
  // catching up. A copy is taken before the callback runs, because the callback may set or kill
  // timers and so change the vector.
  best->Due = Now + best->Interval;
  Timer t = *best;
  if (t.Proc != nullptr) {
    try {
      t.Proc(t.Wnd, WM_TIMER, t.Id, static_cast<DWORD>(Now));
    } catch (...) {
      ReportException(nullptr);
    }
  } else {
    TMessage m{WM_TIMER, t.Id, 0, 0};
    DeliverMessage(t.Wnd, m);
  }
  return true;
}

size_t TimerCount() { return S().Timers.size(); }

void SetKeyDown(int VirtKey, bool Down) {
  if (VirtKey < 0 || VirtKey > 255) return;
  uint8_t& k = S().Keys[static_cast<size_t>(VirtKey)];
  // Bit 0x80 means the key is down. Bit 0x01 flips only when a key goes from up to down, so
  // repeated downs do not flip it. Pressing, releasing and pressing again gives a toggle of 1, 1,
  // 0.
  if (Down && (k & 0x80) == 0) k ^= 0x01;
  k = static_cast<uint8_t>((k & 0x01) | (Down ? 0x80 : 0));
}

bool KeyDown(int VirtKey) {
  if (VirtKey < 0 || VirtKey > 255) return false;
  return (S().Keys[static_cast<size_t>(VirtKey)] & 0x80) != 0;
}

void ResetKeyboard() { S().Keys.fill(0); }

void SetExceptionSink(TExceptionSink Sink) { S().Sink = std::move(Sink); }

// The current exception is rethrown, so this has to be called from inside a catch handler. If a
// sink is set, it receives the sender instead of the message being printed.
void ReportException(TObject* Sender) {
  State& s = S();
  if (s.Sink) {
    s.Sink(Sender);
    return;
  }
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "unhandled exception in a message method: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "unhandled exception in a message method\n");
  }
}

}  // namespace vcl::detail

namespace vcl {

using namespace detail;

HWND AllocateHWnd(TWndMethod Method) { return RegisterWindow(std::move(Method), nullptr); }

void DeallocateHWnd(HWND Wnd) { UnregisterWindow(Wnd); }

bool IsWindow(HWND Wnd) { return S().Windows.count(reinterpret_cast<uintptr_t>(Wnd)) != 0; }

BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // Posting to a handle that is not registered fails, and nothing is queued.
  if (!IsWindow(Wnd)) return 0;
  S().Queue.push_back({Wnd, TMessage{Msg, WParam, LParam, 0}});
  return 1;
}

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  if (!DeliverMessage(Wnd, m)) return 0;
  return m.Result;
}

UINT_PTR SetTimer(HWND Wnd, UINT_PTR IDEvent, UINT Elapse, TIMERPROC TimerFunc) {
  State& s = S();
  if (s.Refused) return 0;
  if (Wnd == nullptr) {
    if (TimerFunc == nullptr) return 0;  // no thread queue to receive a bare WM_TIMER
    bool known = std::any_of(s.Timers.begin(), s.Timers.end(),
                             [&](const Timer& t) { return t.Wnd == nullptr && t.Id == IDEvent; });
    // A thread timer keeps the given id only when a thread timer with that id already exists, and
    // that timer is then replaced. Otherwise the id comes from a counter.
    if (!known) IDEvent = s.NextThreadTimerId++;
  } else if (!IsWindow(Wnd)) {
    return 0;
  }
  // Elapse is clamped to the range from USER_TIMER_MINIMUM to USER_TIMER_MAXIMUM.
  UINT interval = std::clamp(Elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  Timer t{Wnd, IDEvent, interval, NowMs() + interval, s.NextSeq++, TimerFunc};
  auto it = std::find_if(s.Timers.begin(), s.Timers.end(),
                         [&](const Timer& x) { return x.Wnd == Wnd && x.Id == IDEvent; });
  // Setting the same window and id again replaces the timer. It restarts from now with a new Seq.
  if (it != s.Timers.end()) {
    *it = t;
  } else {
    s.Timers.push_back(t);
  }
  // An id of 0 is reported as 1, so the result is non-zero on success.
  return IDEvent == 0 ? 1 : IDEvent;
}

BOOL KillTimer(HWND Wnd, UINT_PTR IDEvent) {
  auto& timers = S().Timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.Wnd == Wnd && t.Id == IDEvent; });
  if (it == timers.end()) return 0;
  timers.erase(it);
  return 1;
}

LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

BOOL MessageBeep(UINT Type) {
  S().Beeps.push_back(Type);
  return 1;
}

const std::vector<UINT>& MessageBeepLog() { return S().Beeps; }
void ClearMessageBeepLog() { S().Beeps.clear(); }

SHORT GetKeyState(int VirtKey) {
  if (VirtKey < 0 || VirtKey > 255) return 0;
  uint8_t k = S().Keys[static_cast<size_t>(VirtKey)];
  // The result has 0x8000 set while the key is down and 0x0001 for its toggle state.
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int VirtKey) {
  // Only the down bit is kept. The toggle bit is dropped.
  return static_cast<SHORT>(GetKeyState(VirtKey) & static_cast<SHORT>(0x8000));
}

DWORD GetTickCount() { return static_cast<DWORD>(NowMs()); }

UINT GetDoubleClickTime() { return 500; }

}  // namespace vcl
