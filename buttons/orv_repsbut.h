// Repeating speed button: a speed button that fires OnRepeatClick again and again while it is held.
#pragma once

#include "foundation/orv_core.h"
#include "vcl/buttons.h"

namespace orv {

// Raised when the system refuses the button its timer.
class EORVRepSpeedButton : public EORVError {
 public:
  using EORVError::EORVError;
};

// A TSpeedButton that, while the left mouse button holds it, raises OnRepeatClick first after
// StartClickInterval ms and then every RepeatClickInterval ms. Everything else, the ordinary click
// included, is the speed button's own behaviour.
//
// The timer is timer 1 of a hidden window the button owns. Its phases:
//
//   event                         action
//   left press                    held; start phase: the timer runs StartClickInterval
//   tick in the start phase       repeat phase: the timer runs RepeatClickInterval; OnRepeatClick
//   tick in the repeat phase      OnRepeatClick
//   left release                  not held; repeat phase, which only stops the timer
//   the pointer leaves            handled as a left release at (0, 0): the repetition stops
//   other presses                 nothing
//
// With the initial 500 and 200 ms, a hold of 1 s fires at 500, 700 and 900 ms. Setting an interval
// while the button is held switches the running timer at once (StartClickInterval restarts the
// start phase, RepeatClickInterval and OnRepeatClick enter the repeat phase); while it is not held
// they only store. An exception from a tick goes to Application->HandleException. The handler may
// destroy the button: the tick touches nothing after it, and the destructor takes the hidden
// window and its timer with it.
class TRepSpeedButton : public vcl::TSpeedButton {
 public:
  explicit TRepSpeedButton(vcl::TComponent* AOwner);
  ~TRepSpeedButton() override;

  int RepeatClickInterval() const { return FRepClickIv; }
  // Values below 10 become 10.
  void SetRepeatClickInterval(int Value);
  int StartClickInterval() const { return FStartIv; }
  // Values below 10 become 10.
  void SetStartClickInterval(int Value);
  const vcl::TNotifyEvent& OnRepeatClick() const { return FOnRepeatClick; }
  void SetOnRepeatClick(vcl::TNotifyEvent Value);

  // Whether the left button holds the button now, and whether the timer runs its start delay.
  bool Held() const { return FRClickTimerEnabled; }
  bool InStartPhase() const { return FIsStart; }

 protected:
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void CMMouseLeave(vcl::TMessage& Message) override;
  // The hidden window's timer tick.
  virtual void DoTimer();

 private:
  void StartPhase();
  void RepeatPhase();
  // Kills the timer and, when the button is held and Interval > 0, sets it to Interval.
  void RunTimer(int Interval);
  void TimerWndProc(vcl::TMessage& Message);

  vcl::HWND FRClickTimerHandle = nullptr;
  bool FRClickTimerEnabled = false;
  vcl::TNotifyEvent FOnRepeatClick;
  int FRepClickIv = 200;
  int FStartIv = 500;
  bool FIsStart = true;
};

}  // namespace orv
