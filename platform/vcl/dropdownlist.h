// The drop-down list: the framed column of items that a combo box or a grid's pick-list editor
// opens on its form, with a plain scroll bar when the items do not all fit.
//
// The list never takes the focus: its owner keeps it, hands it the navigation keys (Navigate) and
// decides what a pick or a cancel means (OnPick, OnCancel). The list holds the highlighted item
// (Hot) and the first item shown (TopIndex).
//
// Geometry (W x H the list's size): a one-pixel clWindowFrame frame; inside it the items from
// TopIndex down, each ItemHeight (or what OnMeasureItem says) high; when their heights add up to
// more than the inside, a vertical bar of kScrollBarSize pixels takes the right of the inside.
//
// Mouse:
//
//   event                       action
//   move (button up or down)    an item under the pointer becomes Hot; a held thumb scrolls
//   press outside the list      OnCancel (only reaches the list while it holds the pointer)
//   press on the bar            an arrow scrolls a line, the track a page, the thumb is taken
//   press on an item            Hot, and the press is tracked
//   release on an item          OnPick(item) when the press was on the list
//   wheel                       WheelStep items a notch
//
// With Capture lcWhileOpen the list takes the pointer back after each release while it shows, so
// that moves reach it from anywhere and a press anywhere else cancels it.
//
// Painting: the frame, Color inside it, then each shown item by OnDrawItem (default: Color or
// clHighlight for Hot, the text 2 pixels from the item's left), clipped to the items' area, and
// the bar. An ItemCanvas, when set, is the canvas items draw on; the list binds it to itself while
// it paints (a combo box hands its own canvas, so that its OnDrawItem draws with Combo->Canvas()).
#pragma once

#include <algorithm>
#include <functional>

#include "vcl/controls.h"
#include "vcl/look.h"

namespace vcl {

class TStrings;

enum class TListCapture : uint8_t { lcWhilePressed, lcWhileOpen };

class TDropDownList : public TCustomControl {
 public:
  using TDrawEvent = std::function<void(TCanvas* Canvas, int Index, const TRect& Rect, bool Hot)>;
  using TMeasureEvent = std::function<int(int Index)>;
  using TPickEvent = std::function<void(int Index)>;

  explicit TDropDownList(TComponent* AOwner);

  // The items shown; the list does not own them. Their changes reach the list through
  // ItemsChanged.
  TStrings* Items() const { return FItems; }
  void SetItems(TStrings* Value);
  // Height of an item without OnMeasureItem (at least 1).
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  int WheelStep() const { return FWheelStep; }
  void SetWheelStep(int Value) { FWheelStep = std::max(Value, 1); }
  TListCapture Capture() const { return FCapture; }
  void SetCapture(TListCapture Value) { FCapture = Value; }
  void SetItemCanvas(TControlCanvas* Value) { FItemCanvas = Value; }

  void SetOnDrawItem(TDrawEvent Value) { FOnDrawItem = std::move(Value); }
  void SetOnMeasureItem(TMeasureEvent Value) { FOnMeasureItem = std::move(Value); }
  void SetOnPick(TPickEvent Value) { FOnPick = std::move(Value); }
  void SetOnCancel(TNotifyEvent Value) { FOnCancel = std::move(Value); }

  int Hot() const { return FHot; }
  // Highlights Index (clamped to -1 .. count - 1) and scrolls it into view.
  void SetHot(int Index);
  int TopIndex() const { return FTop; }
  // Scrolls so that Index is the first item shown (clamped).
  void ScrollTo(int Index);
  // Starts afresh before the list opens: Hot as given, the top item first, nothing held.
  void Reset(int AHot);
  // After the items changed: Hot and TopIndex stay within them.
  void ItemsChanged();
  // Up, Down, PgUp, PgDn, Home and End move Hot; true when Key was one of them.
  bool Navigate(WORD Key);
  // Takes the pointer again once the present release is done (lcWhileOpen).
  void Recapture();

  // Geometry, in the list's client coordinates.
  TRect ItemsArea() const;
  // Empty for an item that does not show.
  TRect ItemRect(int Index) const;
  int ItemAt(TPoint P) const;
  // Items shown whole from TopIndex (at least 1), and the largest useful TopIndex.
  int VisibleCount() const;
  int TopMax() const;
  TPlainScrollBar ScrollBar() const;

  bool CanFocus() const override { return false; }

 protected:
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void WMMouseMove(TWMMouse& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

 private:
  int Count() const;
  int HeightOf(int Index) const;
  void DrawItem(TCanvas* Canvas, int Index, const TRect& Rect);

  TStrings* FItems = nullptr;
  int FItemHeight = 13;
  int FWheelStep = 1;
  TListCapture FCapture = TListCapture::lcWhilePressed;
  TControlCanvas* FItemCanvas = nullptr;
  int FHot = -1;
  int FTop = 0;
  int FGrab = -1;  // where in the thumb the pointer holds it, -1 when it does not
  bool FTracking = false;  // a press on the items is held
  TDrawEvent FOnDrawItem;
  TMeasureEvent FOnMeasureItem;
  TPickEvent FOnPick;
  TNotifyEvent FOnCancel;
};

}  // namespace vcl
