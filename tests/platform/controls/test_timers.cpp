// Timers and the queue on the virtual clock: due order, restarts, refusal, bad handles, posted
// messages before timers, exceptions in timer methods.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/platform_test.h"
#include "vcl/detail/user.h"

using namespace vcl;
using testsupport::PlatformTest;

namespace {

// A hidden window that records (time, message, id) for everything it receives.
struct Recorder {
  // Each WM_TIMER adds an entry to Ticks holding the virtual time and the timer id from WParam.
  // Messages records every message id in the order it arrived.
  std::vector<std::pair<int64_t, UINT_PTR>> Ticks;
  std::vector<UINT> Messages;
  HWND Wnd = nullptr;
  Recorder() {
    // The handler captures this, so the Recorder must keep its address for as long as Wnd exists.
    // The destructor releases Wnd.
    Wnd = AllocateHWnd([this](TMessage& m) {
      Messages.push_back(m.Msg);
      if (m.Msg == WM_TIMER) Ticks.emplace_back(Application->Now(), m.WParam);
    });
  }
  ~Recorder() { DeallocateHWnd(Wnd); }
};

}  // namespace

// Timer 1 fires every 30 ms and timer 2 every 50 ms. Over 160 ms that gives 30, 60, 90, 120 and
// 150 for timer 1 and 50, 100 and 150 for timer 2, eight ticks in all.
TEST_F(PlatformTest, TimersFireInDueOrderAsTheClockMoves) {
  Recorder r;
  int64_t t0 = Application->Now();
  ASSERT_EQ(SetTimer(r.Wnd, 1, 30, nullptr), 1u);
  ASSERT_EQ(SetTimer(r.Wnd, 2, 50, nullptr), 2u);
  // After 29 ms neither timer is due yet, since the earliest is due at 30.
  Application->AdvanceTime(29);
  EXPECT_TRUE(r.Ticks.empty());
  Application->AdvanceTime(131);  // to t0 + 160
  std::vector<std::pair<int64_t, UINT_PTR>> expected{{30, 1}, {50, 2}, {60, 1}, {90, 1}, {100, 2}, {120, 1}, {150, 1}, {150, 2}};
  // Timers due at the same moment fire in the order they were set: at 150, timer 1 first.
  ASSERT_EQ(r.Ticks.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(r.Ticks[i].first - t0, expected[i].first) << "tick " << i;
    EXPECT_EQ(r.Ticks[i].second, expected[i].second) << "tick " << i;
  }
  EXPECT_EQ(Application->Now() - t0, 160);
}

TEST_F(PlatformTest, SettingATimerAgainRestartsItsPhase) {
  Recorder r;
  int64_t t0 = Application->Now();
  SetTimer(r.Wnd, 1, 100, nullptr);
  Application->AdvanceTime(80);
  // Setting timer 1 again at 80 ms moves its next due time to 80 + 100 = 180. The tick at 100
  // never comes, and the clock stops at 230, before the following tick at 280.
  SetTimer(r.Wnd, 1, 100, nullptr);
  Application->AdvanceTime(150);
  ASSERT_EQ(r.Ticks.size(), 1u);
  EXPECT_EQ(r.Ticks[0].first - t0, 180);
}

// Each bad call returns 0 instead of failing: killing an unknown id, killing twice, and timers or
// messages aimed at a released, made-up or null window.
TEST_F(PlatformTest, BadTimerCallsAreHarmless) {
  Recorder r;
  EXPECT_EQ(KillTimer(r.Wnd, 5), 0);  // never set
  SetTimer(r.Wnd, 5, 20, nullptr);
  EXPECT_EQ(KillTimer(r.Wnd, 5), 1);
  EXPECT_EQ(KillTimer(r.Wnd, 5), 0);  // killed twice

  HWND gone = AllocateHWnd([](TMessage&) {});
  DeallocateHWnd(gone);
  EXPECT_EQ(SetTimer(gone, 1, 10, nullptr), 0u);
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(uintptr_t{12345678}), 1, 10, nullptr), 0u);
  EXPECT_EQ(SetTimer(nullptr, 1, 10, nullptr), 0u);  // no window and no procedure
  EXPECT_EQ(PostMessage(gone, WM_USER, 0, 0), 0);
  EXPECT_EQ(SendMessage(gone, WM_USER, 0, 0), 0);

  // A zero interval runs at the minimum of 10 ms.
  int64_t t0 = Application->Now();
  SetTimer(r.Wnd, 9, 0, nullptr);
  // With the 10 ms minimum, 35 ms holds ticks at 10, 20 and 30.
  Application->AdvanceTime(35);
  ASSERT_EQ(r.Ticks.size(), 3u);
  EXPECT_EQ(r.Ticks[0].first - t0, 10);
}

// While timers are refused, SetTimer returns 0 and registers nothing. Once refusal is lifted, the
// same call gets id 1.
TEST_F(PlatformTest, RefusedTimersReturnZeroAndStartNothing) {
  Recorder r;
  Application->SetRefuseTimers(true);
  EXPECT_EQ(SetTimer(r.Wnd, 1, 10, nullptr), 0u);
  EXPECT_EQ(detail::TimerCount(), 0u);
  Application->SetRefuseTimers(false);
  EXPECT_EQ(SetTimer(r.Wnd, 1, 10, nullptr), 1u);
}

TEST_F(PlatformTest, TimersOfAReleasedWindowStop) {
  auto* r = new Recorder;
  SetTimer(r->Wnd, 1, 10, nullptr);
  HWND wnd = r->Wnd;
  // Deleting the Recorder deallocates its window, and that removes the window's timers.
  delete r;
  EXPECT_EQ(detail::TimerCount(), 0u);
  EXPECT_EQ(KillTimer(wnd, 1), 0);
  // Advancing afterwards must deliver nothing to the deleted Recorder.
  Application->AdvanceTime(100);
}

// The two posted messages and the timer all fall within this advance. The posted ones are
// delivered first, in the order they were posted.
TEST_F(PlatformTest, PostedMessagesArriveBeforeTheNextTimerAndInOrder) {
  Recorder r;
  SetTimer(r.Wnd, 1, 10, nullptr);
  PostMessage(r.Wnd, WM_USER + 1, 0, 0);
  PostMessage(r.Wnd, WM_USER + 2, 0, 0);
  Application->AdvanceTime(10);
  EXPECT_EQ(r.Messages, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_TIMER}));
}

TEST_F(PlatformTest, ATimerProcedureRunsInsteadOfAMessage) {
  // calls is static so that the lambda needs no capture.
  static int calls;
  calls = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 25, [](HWND, UINT msg, UINT_PTR, DWORD) {
    if (msg == WM_TIMER) ++calls;
  });
  ASSERT_NE(id, 0u);
  // A 25 ms interval over 100 ms gives calls at 25, 50, 75 and 100, which makes four.
  Application->AdvanceTime(100);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(KillTimer(nullptr, id), 1);
}

// The throw on tick two does not stop the timer: ticks at 10 to 50 give five. The exception is
// recorded and counted once.
TEST_F(PlatformTest, AnExceptionInATimerMethodGoesToTheApplicationAndTheClockGoesOn) {
  int ticks = 0;
  HWND wnd = AllocateHWnd([&](TMessage& m) {
    if (m.Msg != WM_TIMER) return;
    ++ticks;
    if (ticks == 2) throw EInvalidOperation("tick two failed");
  });
  SetTimer(wnd, 1, 10, nullptr);
  Application->AdvanceTime(50);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(Application->LastException(), "tick two failed");
  EXPECT_EQ(Application->ExceptionCount(), 1);

  std::vector<std::string> seen;
  Application->SetOnException([&](TObject*, const Exception& e) { seen.push_back(e.Message()); });
  // Resetting ticks to 1 makes the next tick the second one again, so it throws once more.
  ticks = 1;
  Application->AdvanceTime(10);
  EXPECT_EQ(seen, std::vector<std::string>{"tick two failed"});
  // When an OnException handler is set, the handler receives the exception and ExceptionCount
  // stays at 1.
  EXPECT_EQ(Application->ExceptionCount(), 1);
  DeallocateHWnd(wnd);
}

// A day is 86,400,000 ms, so 43,200,000 ms moves a TDateTime, which counts in days, by exactly
// 0.5.
TEST_F(PlatformTest, TheRuntimeClockFollowsTheVirtualClock) {
  TDateTime before = vcl::Now();
  Application->AdvanceTime(43200000);  // half a day
  EXPECT_DOUBLE_EQ(vcl::Now() - before, 0.5);
}

// AdvanceTime throws when the real clock is in use and when the step is negative.
TEST_F(PlatformTest, AdvanceTimeNeedsTheVirtualClock) {
  Application->UseVirtualClock(false);
  EXPECT_THROW(Application->AdvanceTime(10), EInvalidOperation);
  Application->UseVirtualClock(true);
  EXPECT_THROW(Application->AdvanceTime(-1), EInvalidOperation);
}

// Beeps are recorded in call order, and ClearBeepLog empties the record.
TEST_F(PlatformTest, MessageBeepsAreLogged) {
  MessageBeep(MB_SIMPLEBEEP);
  MessageBeep(MB_ICONEXCLAMATION);
  EXPECT_EQ(Application->BeepLog(), (std::vector<UINT>{MB_SIMPLEBEEP, MB_ICONEXCLAMATION}));
  Application->ClearBeepLog();
  EXPECT_TRUE(Application->BeepLog().empty());
}
