// Extra controls: a panel with bevels, a group box that frames its controls under a caption, and a
// timer component.
#pragma once

#include <string>

#include "vcl/controls.h"
#include "vcl/stdctrls.h"

namespace vcl {

// A container that fills itself with Color, draws an outer and an inner bevel (each raised,
// lowered or none, BevelWidth pixels wide) with BorderWidth pixels of Color between them, and
// writes Caption in the middle of what is left, placed by Alignment.
class TPanel : public TCustomControl {
 public:
  explicit TPanel(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  // At least 1.
  TBevelWidth BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(TBevelWidth Value);
  // At least 0.
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);

 protected:
  void Paint() override;
  // Aligned children stay inside the bevels and the border.
  TRect GetClientAlignRect() const override;
  void CMTextChanged(TMessage& Message) override;

 private:
  int FrameWidth() const;
  TAlignment FAlignment = taCenter;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  TBevelWidth FBevelWidth = 1;
  int FBorderWidth = 0;
};

// A container framed by an etched line, with Caption set into the top edge. Aligned children
// stay inside the frame, below the caption.
class TGroupBox : public TCustomControl {
 public:
  explicit TGroupBox(TComponent* AOwner);

 protected:
  void Paint() override;
  TRect GetClientAlignRect() const override;
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;

 private:
  int CaptionHeight() const;
};

// Raises OnTimer every Interval milliseconds while Enabled, Interval > 0 and OnTimer is assigned,
// on a hidden window of its own. When the platform has no timer to give, setting the property that
// would start it raises EOutOfResources "Not enough timers available" and the timer stays stopped.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  UINT Interval() const { return FInterval; }
  void SetInterval(UINT Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);

 protected:
  virtual void Timer();

 private:
  void UpdateTimer();
  void WndProc(TMessage& Message);
  HWND FWindow = nullptr;
  bool FEnabled = true;
  bool FRunning = false;
  UINT FInterval = 1000;
  TNotifyEvent FOnTimer;
};

}  // namespace vcl
