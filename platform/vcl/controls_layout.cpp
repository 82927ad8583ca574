// Layout: a control's bounds and client area, coordinates between controls, and the alignment
// and anchoring of a windowed control's children.
#include <algorithm>

#include "vcl/controls_impl.h"
#include "vcl/detail/user.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// TControl: geometry

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Passing false makes SetBoundsCore take the new rectangle as the anchor base and ask the parent
  // to realign, as a change made by user code should.
  SetBoundsCore(ALeft, ATop, AWidth, AHeight, false);
}

// AlignControls places children through this path: passing true leaves the anchor base untouched,
// so applying anchors never rewrites the rules being applied, and it does not start another
// alignment of the parent.
void TControl::SetBoundsFromLayout(int ALeft, int ATop, int AWidth, int AHeight) {
  SetBoundsCore(ALeft, ATop, AWidth, AHeight, true);
}

void TControl::SetBoundsCore(int ALeft, int ATop, int AWidth, int AHeight, bool FromLayout) {
  // Constraints clamp first, then a negative result becomes 0; a requested width of -5 with no
  // constraint gives 0.
  AWidth = std::max(FConstraints->ClampWidth(AWidth), 0);
  AHeight = std::max(FConstraints->ClampHeight(AHeight), 0);
  // Compared after clamping, so a request that clamps back to the current bounds costs no
  // invalidation, WM_SIZE or realign.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool sized = AWidth != FWidth || AHeight != FHeight;
  // Invalidating before and after the fields change queues both the area the control leaves and
  // the area it now covers.
  Invalidate();
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  // Canvases fix their origin and clip when their handle is created, so handles made for the old
  // position must be released.
  ControlAccess::FreeCanvases(this);
  if (!FromLayout) UpdateAnchorRules();
  Invalidate();
  if (sized) {
    // A WM_SIZE handler may destroy the control; the reference detects that, and nothing more is
    // done with the control afterwards.
    TControlRef self = Ref();
    Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(ClientWidth(), ClientHeight()));
    if (!self) return;
  }
  if (!FromLayout) RequestAlign();
}

// The border insets are subtracted from the bounds, clamped at 0: width 10 with insets 2 and 2
// gives 6, and width 3 gives 0.
TRect TControl::ClientRect() const {
  TRect b = BorderInsets();
  return {0, 0, std::max(SatSub(FWidth, SatAdd(b.Left, b.Right)), 0), std::max(SatSub(FHeight, SatAdd(b.Top, b.Bottom)), 0)};
}

// The horizontal insets are added back so that ClientWidth comes out as Value, unless a constraint
// clamps it.
void TControl::SetClientWidth(int Value) {
  TRect b = BorderInsets();
  SetBounds(FLeft, FTop, SatAdd(Value, SatAdd(b.Left, b.Right)), FHeight);
}

void TControl::SetClientHeight(int Value) {
  TRect b = BorderInsets();
  SetBounds(FLeft, FTop, FWidth, SatAdd(Value, SatAdd(b.Top, b.Bottom)));
}

void TControl::SetClientSize(TSize Value) {
  TRect b = BorderInsets();
  SetBounds(FLeft, FTop, SatAdd(Value.cx, SatAdd(b.Left, b.Right)), SatAdd(Value.cy, SatAdd(b.Top, b.Bottom)));
}

// Each level adds its position plus its left and top insets, recursing up to the root: form at
// (100,50) with insets (4,20) and child at (10,10) without insets gives (114,80) for the child.
TPoint TControl::ClientOrigin() const {
  TRect b = BorderInsets();
  TPoint p{SatAdd(FLeft, b.Left), SatAdd(FTop, b.Top)};
  if (FParent != nullptr) {
    TPoint o = FParent->ClientOrigin();
    p.X = SatAdd(p.X, o.X);
    p.Y = SatAdd(p.Y, o.Y);
  }
  return p;
}

TPoint TControl::ClientToScreen(TPoint Point) const {
  TPoint o = ClientOrigin();
  return {SatAdd(Point.X, o.X), SatAdd(Point.Y, o.Y)};
}

TPoint TControl::ScreenToClient(TPoint Point) const {
  TPoint o = ClientOrigin();
  return {SatSub(Point.X, o.X), SatSub(Point.Y, o.Y)};
}

// A null AParent means the direct parent; the loop adds each level's position and insets until it
// reaches AParent, and throws if the chain of parents ends first.
TPoint TControl::ClientToParent(TPoint Point, TWinControl* AParent) const {
  if (AParent == nullptr) AParent = FParent;
  const TControl* c = this;
  while (c != AParent) {
    if (c == nullptr || c->FParent == nullptr)
      throw EInvalidOperation("Control '" + Name() + "' is not inside the given parent");
    TRect b = c->BorderInsets();
    Point.X = SatAdd(Point.X, SatAdd(c->FLeft, b.Left));
    Point.Y = SatAdd(Point.Y, SatAdd(c->FTop, b.Top));
    c = c->FParent;
  }
  return Point;
}

TPoint TControl::ParentToClient(TPoint Point, TWinControl* AParent) const {
  // The origin of this client area inside AParent, subtracted from the point, reverses
  // ClientToParent.
  TPoint o = ClientToParent({0, 0}, AParent);
  return {SatSub(Point.X, o.X), SatSub(Point.Y, o.Y)};
}

// True only when this control and every ancestor are visible and the topmost one is a form, so an
// unparented non-form control never shows.
bool TControl::Showing() const {
  if (!FVisible) return false;
  if (FParent != nullptr) return FParent->Showing();
  return dynamic_cast<const TCustomForm*>(this) != nullptr;
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  TControlRef self = Ref();
  if (!Value) {
    // Invalidated while still visible, because FormRect fails for a hidden control and the area it
    // covered would not be queued.
    Invalidate();
    ControlAccess::ControlUnavailable(this);
  }
  FVisible = Value;
  ControlAccess::FreeCanvases(this);
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
  if (!self) return;
  // Once shown, FormRect succeeds, so the new area can be queued.
  if (Value) Invalidate();
  // An aligned control takes space from, or gives it back to, its siblings, so the parent lays
  // them out again.
  if (FAlign != alNone) RequestAlign();
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  if (!Value) ControlAccess::ControlUnavailable(this);
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  // Leaving alignment records where alignment put the control as the base its anchors work from.
  if (Value == alNone) {
    UpdateAnchorRules();
  } else {
    RequestAlign();
  }
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  UpdateAnchorRules();
}

// AlignControls moves anchored controls by how far the parent's client size has moved away from
// FAnchorParent since this snapshot.
void TControl::UpdateAnchorRules() {
  FAnchorBase = BoundsRect();
  FAnchorParent = FParent != nullptr ? TSize(FParent->ClientWidth(), FParent->ClientHeight()) : TSize();
}

void TControl::RequestAlign() {
  if (FParent != nullptr && FAlign != alNone) FParent->AlignNow(this);
}

void TControl::Loaded() {
  TComponent::Loaded();
  // Bounds assigned while loading become the anchor base.
  UpdateAnchorRules();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The popup menu pointer is dropped when that component is removed, so it is never used after
  // removal.
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}


// ---------------------------------------------------------------------------------------------
// TWinControl: layout

void TWinControl::EnableAlign() {
  // The count never goes below zero, and a deferred alignment runs once the last DisableAlign is
  // matched.
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FAlignPending) AlignNow(nullptr);
}

void TWinControl::Realign() { AlignNow(nullptr); }

void TWinControl::AlignNow(TControl* AControl) {
  // Alignment is deferred while disabled, while loading, or while already aligning (a child's
  // resize can come back here); the pending flag lets EnableAlign run it later.
  if (FAlignLevel > 0 || FAligning || ComponentState().Contains(csLoading)) {
    FAlignPending = true;
    return;
  }
  FAlignPending = false;
  FAligning = true;
  // The saved state is restored if an exception escapes, so csAligning is not left set.
  TControlState wasState = FControlState;
  FControlState.Include(csAligning);
  try {
    TRect r = GetClientAlignRect();
    AlignControls(AControl, r);
  } catch (...) {
    FAligning = false;
    FControlState = wasState;
    throw;
  }
  FAligning = false;
  FControlState.Exclude(csAligning);
}

TRect TWinControl::GetClientAlignRect() const { return ClientRect(); }

void TWinControl::AlignControls(TControl*, TRect& Rect) {
  // References are copied because resizing a child runs its handlers, which may destroy or
  // reparent children; null or reparented ones are skipped.
  std::vector<TControlRef> snapshot(FControls.begin(), FControls.end());
  auto listOf = [&](TAlign a) {
    std::vector<TControl*> v;
    for (auto& r : snapshot)
      if (TControl* c = r.Get(); c != nullptr && c->FParent == this && c->FVisible && c->FAlign == a) v.push_back(c);
    // Controls already stacked keep their order: sort by the edge they stack from.
    auto key = [a](const TControl* c) {
      // Top and left sort by near edge, bottom and right by far edge negated, so the control
      // nearest its side goes first: bottoms at 300 and 250 give keys -300 and -250, and the first
      // stays lowest.
      switch (a) {
        case alTop: return int64_t{c->FTop};
        case alBottom: return -(int64_t{c->FTop} + c->FHeight);
        case alLeft: return int64_t{c->FLeft};
        case alRight: return -(int64_t{c->FLeft} + c->FWidth);
        default: return int64_t{0};
      }
    };
    std::stable_sort(v.begin(), v.end(), [&](const TControl* x, const TControl* y) { return key(x) < key(y); });
    return v;
  };
  // Each top control keeps its height and takes the full width: client (0,0,200,100) with heights
  // 20 and 30 places them at 0 and 20 and leaves Rect.Top at 50.
  for (TControl* c : listOf(alTop)) {
    c->SetBoundsFromLayout(Rect.Left, Rect.Top, Rect.Width(), c->FHeight);
    // FHeight is read after placement, so a height changed by constraints is what the remaining
    // area loses.
    Rect.Top = SatAdd(Rect.Top, c->FHeight);
  }
  for (TControl* c : listOf(alBottom)) {
    c->SetBoundsFromLayout(Rect.Left, SatSub(Rect.Bottom, c->FHeight), Rect.Width(), c->FHeight);
    Rect.Bottom = SatSub(Rect.Bottom, c->FHeight);
  }
  for (TControl* c : listOf(alLeft)) {
    // Heights are clamped to 0 when the top and bottom controls already overlap.
    c->SetBoundsFromLayout(Rect.Left, Rect.Top, c->FWidth, std::max(Rect.Height(), 0));
    Rect.Left = SatAdd(Rect.Left, c->FWidth);
  }
  for (TControl* c : listOf(alRight)) {
    c->SetBoundsFromLayout(SatSub(Rect.Right, c->FWidth), Rect.Top, c->FWidth, std::max(Rect.Height(), 0));
    Rect.Right = SatSub(Rect.Right, c->FWidth);
  }
  // Each alClient control gets the whole remainder, so several of them overlap.
  for (TControl* c : listOf(alClient))
    c->SetBoundsFromLayout(Rect.Left, Rect.Top, std::max(Rect.Width(), 0), std::max(Rect.Height(), 0));

  // Anchors: a side anchored to the parent keeps its distance to that side; both sides anchored
  // stretch the control; neither keeps its centre in proportion.
  int pw = ClientWidth(), ph = ClientHeight();
  for (auto& r : snapshot) {
    TControl* c = r.Get();
    if (c == nullptr || c->FParent != this || c->FAlign != alNone) continue;
    TAnchors a = c->FAnchors;
    // Left plus top, the default, keeps the base position, so there is nothing to compute.
    if (a.Contains(akLeft) && a.Contains(akTop) && !a.Contains(akRight) && !a.Contains(akBottom)) continue;
    const TRect& base = c->FAnchorBase;
    // Growth since the base: a parent client width that went from 400 to 500 gives dw 100, which
    // moves a right-only control by 100, widens a left-and-right control by 100, and moves an
    // unanchored one by 50.
    int dw = SatSub(pw, c->FAnchorParent.cx), dh = SatSub(ph, c->FAnchorParent.cy);
    int l = base.Left, w = base.Width(), t = base.Top, h = base.Height();
    if (a.Contains(akRight)) {
      if (a.Contains(akLeft)) w = SatAdd(w, dw); else l = SatAdd(l, dw);
    } else if (!a.Contains(akLeft)) {
      // Integer division truncates toward zero: dw of -3 moves the control by -1.
      l = SatAdd(l, dw / 2);
    }
    if (a.Contains(akBottom)) {
      if (a.Contains(akTop)) h = SatAdd(h, dh); else t = SatAdd(t, dh);
    } else if (!a.Contains(akTop)) {
      t = SatAdd(t, dh / 2);
    }
    // Each pass starts from the same base rather than the current bounds, so repeated resizes do
    // not accumulate rounding.
    c->SetBoundsFromLayout(l, t, w, h);
  }
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // Lays the children out once the loaded properties are in place.
  Realign();
}

}  // namespace vcl
