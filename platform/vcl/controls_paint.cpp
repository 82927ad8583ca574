// Painting: control geometry in form coordinates, invalidation, the paint cycle (erase, paint,
// graphic children, windowed children), non-client frames, and the control canvases.
#include <algorithm>

#include "vcl/detail/backend.h"
#include "vcl/detail/blit.h"
#include "vcl/controls_impl.h"
#include "vcl/detail/user.h"
#include "vcl/themes.h"

namespace vcl {

// Draws Width nested one-pixel rings on the chosen edges, moving R inward after each ring so the
// caller gets the interior back: R (0,0,10,10) with width 2 on all edges ends as (2,2,8,8).
// bvSpace only shrinks.
void DrawBevelLines(TRect& R, TBevelCut Cut, int Width, TBevelEdges Edges, TColor Light, TColor Dark,
                    const std::function<void(const TRect&, TColor)>& Fill) {
  if (Cut == bvNone) return;
  const bool left = Edges.Contains(beLeft), top = Edges.Contains(beTop);
  const bool right = Edges.Contains(beRight), bottom = Edges.Contains(beBottom);
  auto shrink = [&] {
    if (left) ++R.Left;
    if (top) ++R.Top;
    if (right) --R.Right;
    if (bottom) --R.Bottom;
  };
  if (Cut == bvSpace) {
    for (int i = 0; i < Width; ++i) shrink();
    return;
  }
  // Raised puts the light colour above and to the left; every other cut reverses the colours.
  const TColor topLeft = Cut == bvRaised ? Light : Dark;
  const TColor bottomRight = Cut == bvRaised ? Dark : Light;
  // Ring drawing stops once R is empty, so a wide bevel on a small rectangle never inverts it.
  for (int i = 0; i < Width && R.Width() > 0 && R.Height() > 0; ++i) {
    if (top) Fill(TRect(R.Left, R.Top, R.Right, R.Top + 1), topLeft);
    if (left) Fill(TRect(R.Left, R.Top, R.Left + 1, R.Bottom), topLeft);
    if (bottom) Fill(TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom), bottomRight);
    if (right) Fill(TRect(R.Right - 1, R.Top, R.Right, R.Bottom), bottomRight);
    shrink();
  }
}

namespace {

constexpr int kCopyPen = 13;  // R2_COPYPEN

// A colour as the surface stores it, mapped through the active style when the control lets the
// style decide that element.
uint32_t SurfaceRgb(const TControl* Control, TColor Color, TStyleElement Element) {
  // The colour goes through the style only when styles are enabled and this control allows the
  // style to decide the element.
  if (StyleServices()->Enabled() && Control->StyleElements().Contains(Element))
    Color = StyleServices()->GetSystemColor(Color);
  return detail::RgbFromColor(ColorToRGB(Color));
}

// Paint exceptions are reported instead of propagated, so one failing control does not abort the
// rest of the cycle.
void ReportPaintFailure(TControl* Control) { detail::ReportException(Control); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry

TCustomForm* ControlAccess::RootForm(const TControl* Control) {
  if (Control == nullptr) return nullptr;
  while (Control->FParent != nullptr) Control = Control->FParent;
  // Null when the topmost ancestor is not a form.
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}

// Gives the visible part of the control in form client coordinates, clipping it by each ancestor's
// client area. Child (5,5,50,50) in a borderless 30x30 panel at (10,10) is clipped to (5,5,30,30),
// then shifted to (15,15,40,40).
bool ControlAccess::FormRect(const TControl* Control, TRect& R) {
  R = {};
  if (Control->FParent == nullptr) {
    // A form: its client area is the whole surface, whether it shows or not.
    R = Control->ClientRect();
    return !R.IsEmpty();
  }
  if (!Control->FVisible) return false;
  TRect r = Control->BoundsRect();
  for (const TWinControl* p = Control->FParent; p != nullptr; p = p->FParent) {
    r = IntersectRect(r, p->ClientRect());
    if (r.IsEmpty()) return false;
    // The form is reached: its own position is not added, since its client coordinates are the
    // form coordinates.
    if (p->FParent == nullptr) break;
    // Any hidden ancestor below the form hides the control.
    if (!p->FVisible) return false;
    TRect b = p->BorderInsets();
    r.Offset(SatAdd(p->FLeft, b.Left), SatAdd(p->FTop, b.Top));
  }
  R = r;
  return true;
}

TPoint ControlAccess::FormClientOrigin(const TControl* Control) {
  TPoint p{0, 0};
  // Stops before the form, so only the controls below it contribute their positions and insets.
  for (const TControl* c = Control; c->FParent != nullptr; c = c->FParent) {
    TRect b = c->BorderInsets();
    p.X = SatAdd(p.X, SatAdd(c->FLeft, b.Left));
    p.Y = SatAdd(p.Y, SatAdd(c->FTop, b.Top));
  }
  return p;
}

bool ControlAccess::FormClientRect(const TControl* Control, TRect& R) {
  TRect whole;
  R = {};
  if (!FormRect(Control, whole)) return false;
  TRect client = Control->ClientRect();
  TPoint o = FormClientOrigin(Control);
  client.Offset(o.X, o.Y);
  // The client area is clipped to the visible area, so parts clipped by ancestors are excluded.
  R = IntersectRect(client, whole);
  return !R.IsEmpty();
}

// Descendants are released too, because moving or hiding a parent shifts the origin and clip of
// every canvas beneath it.
void ControlAccess::FreeCanvases(TControl* Control) {
  if (auto* g = dynamic_cast<TGraphicControl*>(Control)) {
    static_cast<TCanvas*>(g->Canvas())->FreeHandle();
  } else if (auto* f = dynamic_cast<TCustomForm*>(Control)) {
    f->FCanvas->FreeHandle();
  } else if (auto* c = dynamic_cast<TCustomControl*>(Control)) {
    c->Canvas()->FreeHandle();
  }
  if (auto* w = dynamic_cast<TWinControl*>(Control))
    for (TControl* child : w->FControls) FreeCanvases(child);
}

void ControlAccess::PaintStep(TControl* C, const TRect& Clip, UINT Msg) {
  // The clip and flag are set before canvases are released, so a canvas created by the handler
  // picks up this clip.
  C->FPaintClip = Clip;
  C->FInPaintCycle = true;
  FreeCanvases(C);
  TControlRef ref(C);
  try {
    C->Perform(Msg);
  } catch (...) {
    ReportPaintFailure(C);
  }
  // If the handler destroyed the control, its fields are no longer touched.
  if (!ref) return;
  C->FInPaintCycle = false;
  C->FPaintClip = {};
  FreeCanvases(C);
}

// ---------------------------------------------------------------------------------------------
// Invalidation

void TControl::Invalidate() {
  TCustomForm* form = ControlAccess::RootForm(this);
  // Without a form that has a handle there is no surface to repaint, so nothing is queued.
  if (form == nullptr || !form->HandleAllocated()) return;
  TRect r;
  if (ControlAccess::FormRect(this, r)) form->InvalidateFormRect(r);
}

void TWinControl::Invalidate() { TControl::Invalidate(); }

// Paints every pending region of the form, not just this control.
void TControl::Update() {
  TCustomForm* form = ControlAccess::RootForm(this);
  if (form != nullptr) form->PaintPending();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TCustomForm::InvalidateFormRect(const TRect& R) {
  TRect c = ClientRect();
  c.Right = std::min(c.Right, c.Left + MaxSurfaceSize);
  c.Bottom = std::min(c.Bottom, c.Top + MaxSurfaceSize);
  // Regions merge into one bounding rectangle, clipped to the client area and MaxSurfaceSize:
  // (0,0,10,10) and (50,50,60,60) become (0,0,60,60).
  FUpdateRect = UnionRect(FUpdateRect, IntersectRect(R, c));
}

// ---------------------------------------------------------------------------------------------
// The paint cycle

namespace {

// Paints a windowed control and what lies inside it within Region (form coordinates).
void PaintTree(TWinControl* W, const TRect& Region);

void PaintFrame(TWinControl* W, const TRect& Region) {
  TRect b = W->BorderInsets();
  // Without insets there is no area outside the client to paint.
  if (b.Left == 0 && b.Top == 0 && b.Right == 0 && b.Bottom == 0) return;
  TCustomForm* form = ControlAccess::RootForm(W);
  detail::Surface s = form->FormSurface();
  TRect whole;
  if (!ControlAccess::FormRect(W, whole)) return;
  TRect clip = IntersectRect(whole, Region);
  if (clip.IsEmpty()) return;
  TPoint o = ControlAccess::FormClientOrigin(W);
  // The outer rectangle in form coordinates: the client origin moved back by the left and top
  // insets.
  TRect r(o.X - b.Left, o.Y - b.Top, o.X - b.Left + W->Width(), o.Y - b.Top + W->Height());
  auto line = [&](int l, int t, int rr, int bb, TColor c) {
    detail::FillRect(s, clip, TRect(l, t, rr, bb), SurfaceRgb(W, c, seBorder), kCopyPen);
  };
  // A 3D border takes two pixels on each side, a flat one takes one, and r shrinks by that much to
  // what lies inside the border.
  if (W->BorderStyle() != bsNone && W->Ctl3D()) {
    // A sunken edge: shadow above and to the left, light below and to the right, two lines deep.
    line(r.Left, r.Top, r.Right - 1, r.Top + 1, clBtnShadow);
    line(r.Left, r.Top, r.Left + 1, r.Bottom - 1, clBtnShadow);
    line(r.Left, r.Bottom - 1, r.Right, r.Bottom, clBtnHighlight);
    line(r.Right - 1, r.Top, r.Right, r.Bottom, clBtnHighlight);
    line(r.Left + 1, r.Top + 1, r.Right - 2, r.Top + 2, cl3DDkShadow);
    line(r.Left + 1, r.Top + 1, r.Left + 2, r.Bottom - 2, cl3DDkShadow);
    line(r.Left + 1, r.Bottom - 2, r.Right - 1, r.Bottom - 1, cl3DLight);
    line(r.Right - 2, r.Top + 1, r.Right - 1, r.Bottom - 1, cl3DLight);
    r.Inflate(-2, -2);
  } else if (W->BorderStyle() != bsNone) {
    line(r.Left, r.Top, r.Right, r.Top + 1, clWindowFrame);
    line(r.Left, r.Bottom - 1, r.Right, r.Bottom, clWindowFrame);
    line(r.Left, r.Top, r.Left + 1, r.Bottom, clWindowFrame);
    line(r.Right - 1, r.Top, r.Right, r.Bottom, clWindowFrame);
    r.Inflate(-1, -1);
  }
  TRect client(o.X, o.Y, o.X + W->ClientWidth(), o.Y + W->ClientHeight());
  // When the border used up all the insets, no band is left for bevels.
  if (r == client) return;
  // Bevels and the border width: Color first, then the bevel lines over it.
  const uint32_t back = SurfaceRgb(W, W->Color(), seClient);
  // Four bands between r and the client area are filled with Color; the bevel lines are drawn over
  // them afterwards.
  for (const TRect& part : {TRect(r.Left, r.Top, r.Right, client.Top), TRect(r.Left, client.Bottom, r.Right, r.Bottom),
                            TRect(r.Left, client.Top, client.Left, client.Bottom),
                            TRect(client.Right, client.Top, r.Right, client.Bottom)})
    if (!part.IsEmpty()) detail::FillRect(s, clip, part, back, kCopyPen);
  if (W->BevelKind() == bkNone) return;
  // Tile and soft bevels pair a lighter colour with the shadow; any other kind uses the shadow for
  // both, giving one-colour lines.
  const TColor light = W->BevelKind() == bkTile ? clBtnHighlight : W->BevelKind() == bkSoft ? cl3DLight : clBtnShadow;
  const TColor dark = clBtnShadow;
  auto fill = [&](const TRect& part, TColor c) {
    detail::FillRect(s, clip, part, SurfaceRgb(W, c, seBorder), kCopyPen);
  };
  // The inner bevel draws inside the outer one, because DrawBevelLines moved r in.
  DrawBevelLines(r, W->BevelOuter(), W->BevelWidth(), W->BevelEdges(), light, dark, fill);
  DrawBevelLines(r, W->BevelInner(), W->BevelWidth(), W->BevelEdges(), light, dark, fill);
}

// Order within the region: the frame (not for the form), the erase unless the control is opaque,
// the paint (which also paints graphic children), then windowed children recursively, so each
// draws over its parent.
void PaintTree(TWinControl* W, const TRect& Region) {
  TRect whole;
  if (!ControlAccess::FormRect(W, whole)) return;
  TRect area = IntersectRect(whole, Region);
  if (area.IsEmpty()) return;
  if (W->Parent() != nullptr) PaintFrame(W, area);
  TRect client;
  if (!ControlAccess::FormClientRect(W, client)) return;
  client = IntersectRect(client, area);
  if (client.IsEmpty()) return;
  TControlRef ref(W);
  if (!W->ControlStyle().Contains(csOpaque)) ControlAccess::PaintStep(W, client, WM_ERASEBKGND);
  if (!ref) return;
  ControlAccess::PaintStep(W, client, WM_PAINT);
  if (!ref) return;
  // References are copied so children destroyed or reparented by a paint handler are skipped
  // through the null and parent checks.
  std::vector<TControlRef> children(ControlAccess::Children(W).begin(), ControlAccess::Children(W).end());
  for (auto& c : children) {
    auto* child = dynamic_cast<TWinControl*>(c.Get());
    if (child != nullptr && child->Parent() == W) PaintTree(child, client);
  }
}

}  // namespace

void TCustomForm::PaintPending() {
  // The flag stops re-entry when a paint handler calls Update.
  if (FPainting || !HandleAllocated() || FUpdateRect.IsEmpty()) return;
  TRect region = FUpdateRect;
  // Cleared before painting, so invalidations made during the cycle go into the next cycle instead
  // of being wiped.
  FUpdateRect = {};
  FPainting = true;
  TControlRef self = Ref();
  PaintTree(this, region);
  if (!self) return;
  FPainting = false;
  // The backend shows the surface only after the whole tree has painted.
  detail::CurrentBackend().Present(this);
}

void TWinControl::WMPaint(TWMPaint&) { PaintHandler(); }

// The control's own content comes first, so graphic children painted by PaintControls end up on
// top of it.
void TWinControl::PaintHandler() {
  TControlRef self = Ref();
  PaintWindow();
  if (!self) return;
  PaintControls();
}

void TWinControl::PaintWindow() {}

// Inside a cycle the clip is the step's clip; otherwise it is what is visible of the client area
// now.
void TWinControl::PaintControls() {
  TRect clip;
  if (FInPaintCycle) {
    clip = FPaintClip;
  } else if (!ControlAccess::FormClientRect(this, clip)) {
    return;
  }
  std::vector<TControlRef> children(FControls.begin(), FControls.end());
  for (auto& r : children) {
    TControl* c = r.Get();
    // Only direct graphic children are painted; windowed ones are painted by the paint cycle as
    // separate trees.
    if (c == nullptr || c->FParent != this || dynamic_cast<TWinControl*>(c) != nullptr) continue;
    TRect cr;
    if (!ControlAccess::FormRect(c, cr)) continue;
    cr = IntersectRect(cr, clip);
    if (!cr.IsEmpty()) ControlAccess::PaintStep(c, cr, WM_PAINT);
  }
}

void TWinControl::WMEraseBkgnd(TWMEraseBkgnd& Message) {
  TCustomForm* form = ControlAccess::RootForm(this);
  if (form == nullptr || !form->HandleAllocated()) return;
  TRect clip;
  if (FInPaintCycle) {
    clip = FPaintClip;
  } else if (!ControlAccess::FormClientRect(this, clip)) {
    return;
  }
  // The clip serves as both the bounds and the fill, so the whole clipped client area takes Color.
  detail::FillRect(form->FormSurface(), clip, clip, SurfaceRgb(this, Color(), seClient), kCopyPen);
  // Reports that the background was erased.
  Message.Result = 1;
}

// ---------------------------------------------------------------------------------------------
// Control canvases

TControlCanvas::~TControlCanvas() = default;

void TControlCanvas::SetControl(TControl* AControl) {
  // The handle is released first, so no handle made for the previous control survives.
  FreeHandle();
  FControl = AControl;
}

void TControlCanvas::CreateHandle() {
  TControl* c = FControl;
  TCustomForm* form = ControlAccess::RootForm(c);
  TRect clip;
  // Without a form that has a handle, or without a visible client area, the canvas gets an invalid
  // surface and an empty clip.
  if (form == nullptr || !form->HandleAllocated() || !ControlAccess::FormClientRect(c, clip)) {
    SetDevice(detail::Surface{}, {0, 0}, TRect());
    return;
  }
  if (c->FInPaintCycle) {
    // Within a cycle, drawing is narrowed to the clip the step was given.
    clip = IntersectRect(clip, c->FPaintClip);
  } else if (c->FParent != nullptr) {
    // Drawing outside the cycle paints over what lies above the control in its clip (windowed
    // children, later siblings); mark those for the next cycle.
    if (auto* w = dynamic_cast<TWinControl*>(c))
      for (TControl* child : w->FControls)
        if (dynamic_cast<TWinControl*>(child) != nullptr) child->Invalidate();
    const auto& siblings = c->FParent->FControls;
    bool windowed = dynamic_cast<TWinControl*>(c) != nullptr;
    bool above = false;
    for (TControl* s : siblings) {
      if (s == c) {
        above = true;
        continue;
      }
      bool sWindowed = dynamic_cast<TWinControl*>(s) != nullptr;
      // For a windowed control, only later windowed siblings are above it; for a graphic control,
      // any windowed sibling and any later sibling are, matching the order in which they are
      // painted.
      bool over = windowed ? (above && sWindowed) : (sWindowed || above);
      if (over && !IntersectRect(s->BoundsRect(), c->BoundsRect()).IsEmpty()) s->Invalidate();
    }
  }
  // The origin is the client origin in form coordinates, so canvas coordinates are relative to the
  // client area.
  SetDevice(form->FormSurface(), ControlAccess::FormClientOrigin(c), clip);
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(new TControlCanvas) {
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() {
  MarkDestroying();
  delete FCanvas;
  FCanvas = nullptr;
}

TCanvas* TGraphicControl::Canvas() const { return FCanvas; }

void TGraphicControl::WMPaint(TWMPaint&) {
  // Canvas font and brush are reset from the control before each Paint, so settings left by an
  // earlier Paint do not carry over.
  FCanvas->Font()->Assign(Font());
  FCanvas->Brush()->SetColor(Color());
  Paint();
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TControlCanvas) {
  FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() {
  MarkDestroying();
  delete FCanvas;
  FCanvas = nullptr;
}

TCanvas* TCustomControl::Canvas() const { return FCanvas; }

void TCustomControl::PaintWindow() {
  // The same reset is done for windowed controls; it runs from PaintHandler before the graphic
  // children are painted.
  FCanvas->Font()->Assign(Font());
  FCanvas->Brush()->SetColor(Color());
  Paint();
}

}  // namespace vcl
