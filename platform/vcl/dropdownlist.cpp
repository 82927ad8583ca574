// The drop-down list (see the header): geometry, keys, mouse, painting.
#include "vcl/dropdownlist.h"

#include "vcl/classes.h"

namespace vcl {

namespace {

// Recapture posts this message to the list's own window, and Dispatch handles it. Because it is
// posted, it is handled only after the button-up that asked for it has returned.
constexpr UINT kRecaptureMsg = WM_USER + 0x0101;  // the list takes the pointer again

}  // namespace

// The list starts hidden and out of the tab order; its owner shows it. Click and double-click
// events are off because a pick is reported through OnPick on release.
TDropDownList::TDropDownList(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle.Exclude(csDoubleClicks);
  FControlStyle.Exclude(csClickEvents);
  FControlStyle.Include(csOpaque);
  SetTabStop(false);
  SetVisible(false);
}

void TDropDownList::SetItems(TStrings* Value) {
  FItems = Value;
  ItemsChanged();
}

void TDropDownList::SetItemHeight(int Value) {
  // The height is kept at 1 or more so that the geometry loops below always move down.
  Value = std::max(Value, 1);
  if (Value == FItemHeight) return;
  FItemHeight = Value;
  Invalidate();
}

int TDropDownList::Count() const { return FItems != nullptr ? FItems->Count() : 0; }

int TDropDownList::HeightOf(int Index) const {
  // A measured height is clamped to 1 as well, so a handler that returns 0 or less still gets one
  // pixel.
  return FOnMeasureItem ? std::max(FOnMeasureItem(Index), 1) : FItemHeight;
}

// ---------------------------------------------------------------------------------------------
// Geometry

TRect TDropDownList::ItemsArea() const {
  TRect r = ClientRect();
  r.Inflate(-1, -1);
  // Room for the scroll bar when the items do not all fit.
  int total = 0;
  // The sum stops as soon as it passes the inside height, so a long list is not measured whole.
  // Example: an inside 100 high with items 13 high stops after 8 items (104 > 100), and the bar is
  // needed.
  for (int i = 0; i < Count() && total <= r.Height(); ++i) total += HeightOf(i);
  // The max keeps the area from turning inside out when the list is narrower than the bar.
  if (total > r.Height()) r.Right = std::max(r.Right - kScrollBarSize, r.Left);
  return r;
}

TPlainScrollBar TDropDownList::ScrollBar() const {
  TPlainScrollBar bar;
  const TRect area = ItemsArea();
  const TRect c = ClientRect();
  // When ItemsArea left no room for a bar, the default bar is returned; its empty Bounds is what
  // WMLButtonDown tests for.
  if (area.Right == c.Right - 1) return bar;
  bar.Kind = sbVertical;
  bar.Bounds = TRect(area.Right, area.Top, c.Right - 1, area.Bottom);
  bar.Max = Count();
  bar.Page = VisibleCount();
  bar.Position = FTop;
  return bar;
}

// Only items whose bottom fits inside the area are counted. Example: area from 1 to 99 with items
// 13 high gives bottoms 14, 27, ... 92, then 105, so n is 7. The floor of 1 makes a page step move
// at least one item.
int TDropDownList::VisibleCount() const {
  const TRect area = ItemsArea();
  int n = 0, y = area.Top;
  for (int i = FTop; i < Count(); ++i) {
    y += HeightOf(i);
    if (y > area.Bottom) break;
    ++n;
  }
  return std::max(n, 1);
}

// The loop walks back from the last item while whole items still fit. Example: 20 items 13 high in
// an area 98 high fit 7 from the bottom, so top is 13. When not even the last item fits, top stays
// Count, and the min brings it to the last item; an empty list gives 0.
int TDropDownList::TopMax() const {
  const TRect area = ItemsArea();
  int y = area.Bottom;
  int top = Count();
  while (top > 0) {
    y -= HeightOf(top - 1);
    if (y < area.Top) break;
    --top;
  }
  return std::min(top, std::max(Count() - 1, 0));
}

TRect TDropDownList::ItemRect(int Index) const {
  if (Index < FTop || Index >= Count()) return {};
  const TRect area = ItemsArea();
  int y = area.Top;
  for (int i = FTop; i < Index && y < area.Bottom; ++i) y += HeightOf(i);
  // An item that starts inside the area but runs past its bottom still gets its full height;
  // Paint's clip cuts it.
  if (y >= area.Bottom) return {};
  return {area.Left, y, area.Right, y + HeightOf(Index)};
}

int TDropDownList::ItemAt(TPoint P) const {
  const TRect area = ItemsArea();
  // The frame and the bar are outside the area, so a point on them hits no item. A partly shown
  // last item still counts.
  if (!area.Contains(P)) return -1;
  int y = area.Top;
  for (int i = FTop; i < Count() && y < area.Bottom; ++i) {
    const int h = HeightOf(i);
    if (P.Y < y + h) return i;
    y += h;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Highlight and scrolling

void TDropDownList::ScrollTo(int Index) {
  Index = std::clamp(Index, 0, TopMax());
  if (Index == FTop) return;
  FTop = Index;
  Invalidate();
}

void TDropDownList::SetHot(int Index) {
  // -1 clears the highlight, and higher values stop at the last item.
  Index = std::clamp(Index, -1, Count() - 1);
  if (Index >= 0) {
    if (Index < FTop) {
      ScrollTo(Index);
    } else {
      while (Index >= FTop + VisibleCount() && FTop < TopMax()) ScrollTo(FTop + 1);
    }
  }
  if (Index == FHot) return;
  FHot = Index;
  Invalidate();
}

void TDropDownList::Reset(int AHot) {
  FHot = std::clamp(AHot, -1, Count() - 1);
  FTop = 0;
  FGrab = -1;
  FTracking = false;
}

void TDropDownList::ItemsChanged() {
  // On an empty list Hot becomes -1 and TopIndex becomes 0.
  FHot = std::min(FHot, Count() - 1);
  FTop = std::clamp(FTop, 0, TopMax());
  Invalidate();
}

bool TDropDownList::Navigate(WORD Key) {
  const int count = Count();
  const int page = VisibleCount();
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
      // With nothing highlighted, Up and Down both go to the first item. Down past the last item
      // is held there by SetHot's clamp.
      if (count > 0) SetHot(FHot < 0 ? 0 : FHot + (Key == VK_UP ? -1 : 1));
      return true;
    case VK_PRIOR: if (count > 0) SetHot(std::max(FHot - page, 0)); return true;
    // PgDn from no highlight goes to item page - 1. Example: page 7 highlights item 6.
    case VK_NEXT: if (count > 0) SetHot(std::min(FHot + page, count - 1)); return true;
    case VK_HOME: if (count > 0) SetHot(0); return true;
    case VK_END: if (count > 0) SetHot(count - 1); return true;
    default: return false;
  }
}

void TDropDownList::Recapture() {
  // With no window handle, nothing is posted and the pointer is not taken back.
  if (HandleAllocated()) PostMessage(Handle(), kRecaptureMsg, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TDropDownList::Dispatch(TMessage& Message) {
  if (Message.Msg == kRecaptureMsg) {
    // The pointer is taken back only while the list is still open with lcWhileOpen, still has a
    // parent, and the left button is up (GetKeyState is non-negative). The message goes no further
    // in any case.
    if (FCapture == TListCapture::lcWhileOpen && Visible() && Parent() != nullptr && GetKeyState(VK_LBUTTON) >= 0)
      SetMouseCapture(true);
    return;
  }
  TCustomControl::Dispatch(Message);
}

void TDropDownList::WMMouseMove(TWMMouse& Message) {
  const TPoint p = Message.Pos();
  if (FGrab >= 0) {
    // While the thumb is held, the pointer's position, less the grab offset, sets TopIndex.
    ScrollTo(ScrollBar().PositionAtPoint(p, FGrab));
  } else if (const int i = ItemAt(p); i >= 0) {
    SetHot(i);
  }
  TCustomControl::WMMouseMove(Message);
}

void TDropDownList::WMLButtonDown(TWMMouse& Message) {
  const TPoint p = Message.Pos();
  // A press outside the client area reaches the list only while it holds the pointer. The press
  // ends at OnCancel.
  if (!ClientRect().Contains(p)) {
    if (FOnCancel) FOnCancel(this);
    return;
  }
  const TPlainScrollBar bar = ScrollBar();
  if (!bar.Bounds.IsEmpty() && bar.Bounds.Contains(p)) {
    const TScrollBarPart part = bar.HitTest(p);
    if (part == TScrollBarPart::Thumb) {
      FGrab = bar.GrabAt(p);
    } else if (part != TScrollBarPart::None) {
      ScrollTo(bar.PositionFor(part));
    }
    return;
  }
  // Every press inside the client area but off the bar is tracked, even one on the frame, so a
  // release over an item picks that item.
  FTracking = true;
  if (const int i = ItemAt(p); i >= 0) SetHot(i);
}

void TDropDownList::WMLButtonUp(TWMMouse& Message) {
  // OnPick may close or destroy the list. The ref shows whether the list still exists afterwards,
  // and FTracking is cleared before the handler runs.
  TControlRef self = Ref();
  const bool tracking = FTracking;
  FTracking = false;
  if (FGrab >= 0) {
    FGrab = -1;
  } else if (tracking && Visible()) {
    const int i = ItemAt(Message.Pos());
    if (i >= 0) {
      // Hot is set directly here, with no scrolling or repaint.
      FHot = i;
      if (FOnPick) FOnPick(i);
    }
  }
  if (self && FCapture == TListCapture::lcWhileOpen && Visible()) Recapture();
}

bool TDropDownList::DoMouseWheelDown(TShiftState, TPoint) {
  // ScrollTo clamps, so the wheel stops at either end but still reports the message as handled.
  ScrollTo(FTop + FWheelStep);
  return true;
}

bool TDropDownList::DoMouseWheelUp(TShiftState, TPoint) {
  ScrollTo(FTop - FWheelStep);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Painting

void TDropDownList::DrawItem(TCanvas* Canvas, int Index, const TRect& Rect) {
  const bool hot = Index == FHot;
  if (FOnDrawItem) {
    FOnDrawItem(Canvas, Index, Rect, hot);
    return;
  }
  Canvas->Font()->Assign(Font());
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(hot ? clHighlight : Color());
  if (hot) Canvas->Font()->SetColor(clHighlightText);
  // This is reached only for Index below Count, and Count is 0 without items, so FItems is set
  // here.
  Canvas->TextRect(Rect, Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}

void TDropDownList::Paint() {
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clWindowFrame);
  c->FrameRect(client);
  const TRect area = ItemsArea();
  FillSolid(c, area, Color());

  // An OnDrawItem handler may destroy the list; the loop then returns at once and touches nothing
  // more.
  TControlRef self = Ref();
  TCanvas* items = c;
  TControl* bound = nullptr;
  // The item canvas is bound to the list while the items paint. Its previous control is put back
  // afterwards, also when a handler throws, as long as the list still exists.
  if (FItemCanvas != nullptr) {
    bound = FItemCanvas->Control();
    FItemCanvas->SetControl(this);
    items = FItemCanvas;
  }
  auto unbind = [&] {
    if (FItemCanvas != nullptr) FItemCanvas->SetControl(bound);
  };
  try {
    items->SetClipRect(area);
    int y = area.Top;
    for (int i = FTop; i < Count() && y < area.Bottom; ++i) {
      const int h = HeightOf(i);
      DrawItem(items, i, TRect(area.Left, y, area.Right, y + h));
      if (!self) return;
      y += h;
    }
  } catch (...) {
    if (self) unbind();
    throw;
  }
  unbind();
  // The list's own canvas gets its clip reset so the bar, drawn next, is not cut to the items'
  // area.
  if (FItemCanvas == nullptr) c->ResetClipRect();
  ScrollBar().Paint(c, Enabled());
}

}  // namespace vcl
