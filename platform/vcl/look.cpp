// The look of the standard controls (see the header): frames, arrows, text, tabs, the plain
// scroll bar.
#include "vcl/look.h"

#include <algorithm>

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Fills and frames

void FillSolid(TCanvas* Canvas, const TRect& Rect, TColor Color) {
  // An empty rectangle draws nothing and leaves the brush as it was. Otherwise the brush stays
  // solid in Color.
  if (Rect.IsEmpty()) return;
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(Rect);
}

// The top line stops short of the right end and the left one of the bottom, so that the dark lines
// drawn after them own both far corners.
void DrawEdgeRing(TCanvas* Canvas, const TRect& R, TColor TopLeft, TColor BottomRight) {
  FillSolid(Canvas, TRect(R.Left, R.Top, R.Right - 1, R.Top + 1), TopLeft);
  FillSolid(Canvas, TRect(R.Left, R.Top, R.Left + 1, R.Bottom - 1), TopLeft);
  // Bottom and right are drawn last. For R = (0,0,4,4), the pixels (3,0) and (0,3) end up in
  // BottomRight.
  FillSolid(Canvas, TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom), BottomRight);
  FillSolid(Canvas, TRect(R.Right - 1, R.Top, R.Right, R.Bottom), BottomRight);
}

namespace {

// The colours of a two-ring frame: outer ring first, then inner, each as top-left and
// bottom-right.
struct TEdgeColors {
  TColor OuterLight, OuterDark, InnerLight, InnerDark;
};

TEdgeColors ColorsOf(TEdge Edge) {
  switch (Edge) {
    case TEdge::Raised: return {clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow};
    case TEdge::Sunken: return {cl3DDkShadow, clBtnHighlight, clBtnShadow, cl3DLight};
    case TEdge::Box: return {cl3DLight, cl3DDkShadow, clBtnHighlight, clBtnShadow};
    case TEdge::Pressed: break;
  }
  // Pressed, and any value outside the enum, gets clBtnShadow on all four lines.
  return {clBtnShadow, clBtnShadow, clBtnShadow, clBtnShadow};
}

}  // namespace

TRect DrawEdge(TCanvas* Canvas, const TRect& Rect, TEdge Edge) {
  TRect r = Rect;
  const int depth = Edge == TEdge::Pressed ? 1 : 2;
  // Nothing is drawn, but Rect is still shrunk by depth. At these sizes the result has no positive
  // width or height in at least one direction.
  if (Rect.Width() < 2 || Rect.Height() < 2) {
    r.Inflate(-depth, -depth);
    return r;
  }
  const TEdgeColors c = ColorsOf(Edge);
  DrawEdgeRing(Canvas, r, c.OuterLight, c.OuterDark);
  r.Inflate(-1, -1);
  // Pressed is one ring deep, so only the outer ring and a 1-pixel inset apply.
  if (depth == 2) {
    DrawEdgeRing(Canvas, r, c.InnerLight, c.InnerDark);
    r.Inflate(-1, -1);
  }
  return r;
}

TRect DrawButtonFrame(TCanvas* Canvas, const TRect& Rect, TEdge Edge, TColor Face) {
  // Too small for a frame, so the whole rectangle is face. The returned rectangle is shrunk
  // symmetrically, which keeps its centre, so an arrow drawn in it still lands in the middle.
  if (Rect.Width() < 2 || Rect.Height() < 2) {
    FillSolid(Canvas, Rect, Face);
    TRect r = Rect;
    const int depth = Edge == TEdge::Pressed ? 1 : 2;
    r.Inflate(-depth, -depth);
    return r;
  }
  const TRect face = DrawEdge(Canvas, Rect, Edge);
  FillSolid(Canvas, face, Face);
  return face;
}

// ---------------------------------------------------------------------------------------------
// Glyphs and text

void DrawArrow(TCanvas* Canvas, const TRect& Rect, TArrowDirection Direction, TColor Color) {
  // The glyph centres on the rectangle's midpoint. Example: adDown at cx = cy = 10 fills rows y =
  // 8..11 with x 7..13, 8..12, 9..11, then 10 alone, so the point is at the bottom. adUp mirrors
  // these rows, and left and right swap the axes.
  const int cx = (Rect.Left + Rect.Right) / 2, cy = (Rect.Top + Rect.Bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    TRect r;
    switch (Direction) {
      case adDown: r = TRect(cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i); break;
      case adUp: r = TRect(cx - 3 + i, cy + 1 - i, cx + 4 - i, cy + 2 - i); break;
      case adRight: r = TRect(cx - 2 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i); break;
      case adLeft: r = TRect(cx + 1 - i, cy - 3 + i, cx + 2 - i, cy + 4 - i); break;
    }
    FillSolid(Canvas, r, Color);
  }
}

void DrawEngravedText(TCanvas* Canvas, TRect Rect, const std::string& Text, UINT Flags) {
  // A clear brush stops the second pass from erasing the first. The shadow text overlaps the
  // highlight, which stays visible only along its lower-right edges.
  Canvas->Brush()->SetStyle(bsClear);
  TRect shifted = Rect;
  shifted.Offset(1, 1);
  Canvas->Font()->SetColor(clBtnHighlight);
  vcl::DrawText(Canvas->Handle(), Text, shifted, Flags);
  Canvas->Font()->SetColor(clBtnShadow);
  vcl::DrawText(Canvas->Handle(), Text, Rect, Flags);
}

// Drawn with the pen, and LineTo leaves out its end point. So the light line covers the top row up
// to Right-1, and the shadow line starts at Left+1 and stops below Top. This leaves the top-right
// and bottom-left pixels light. The pen keeps these settings afterwards.
void DrawFixedCellBevel(TCanvas* Canvas, const TRect& Rect) {
  if (Rect.Width() <= 0 || Rect.Height() <= 0) return;
  TPen* pen = Canvas->Pen();
  pen->SetStyle(psSolid);
  pen->SetWidth(1);
  pen->SetMode(pmCopy);
  pen->SetColor(clBtnHighlight);
  Canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
  Canvas->LineTo(Rect.Left, Rect.Top);
  Canvas->LineTo(Rect.Right, Rect.Top);
  pen->SetColor(clBtnShadow);
  Canvas->MoveTo(Rect.Left + 1, Rect.Bottom - 1);
  Canvas->LineTo(Rect.Right - 1, Rect.Bottom - 1);
  Canvas->LineTo(Rect.Right - 1, Rect.Top);
}

// State is ignored. Example: (0,0,10,6) leaves (0,0), (0,1), (1,0), (8,0), (9,0) and (9,1)
// unpainted, which cuts the corners. Column 8 is shadow and column 9 is dark from row 2 down. The
// caption rectangle is (3,2,7,5).
TRect DrawTab(TCanvas* Canvas, const TRect& Rect, TTabState) {
  const int l = Rect.Left, t = Rect.Top, r = Rect.Right, b = Rect.Bottom;
  if (Rect.Width() < 4 || Rect.Height() < 3) {
    FillSolid(Canvas, Rect, clBtnFace);
    return Rect;
  }
  FillSolid(Canvas, TRect(l + 1, t + 1, r - 2, b), clBtnFace);
  FillSolid(Canvas, TRect(l, t + 2, l + 1, b), clBtnHighlight);
  FillSolid(Canvas, TRect(l + 1, t + 1, l + 2, t + 2), clBtnHighlight);
  FillSolid(Canvas, TRect(l + 2, t, r - 2, t + 1), clBtnHighlight);
  FillSolid(Canvas, TRect(r - 2, t + 2, r - 1, b), clBtnShadow);
  FillSolid(Canvas, TRect(r - 2, t + 1, r - 1, t + 2), cl3DDkShadow);
  FillSolid(Canvas, TRect(r - 1, t + 2, r, b), cl3DDkShadow);
  return TRect(l + 3, t + 2, r - 3, b - 1);
}

// ---------------------------------------------------------------------------------------------
// The plain scroll bar

namespace {

// Thumb length never falls below this, and a track shorter than this shows no thumb.
constexpr int kMinThumb = 8;

int Length(const TPlainScrollBar& B) { return B.Vertical() ? B.Bounds.Height() : B.Bounds.Width(); }
int Thickness(const TPlainScrollBar& B) { return B.Vertical() ? B.Bounds.Width() : B.Bounds.Height(); }
// Arrows are square at the bar's thickness unless the bar is shorter than twice that. Then each
// arrow takes half and the track is empty. Example: a vertical bar 17 wide and 30 high has arrows
// of 15 and a track of 0.
int ArrowLength(const TPlainScrollBar& B) { return std::min(Thickness(B), Length(B) / 2); }
int Along(const TPlainScrollBar& B, TPoint P) { return B.Vertical() ? P.Y : P.X; }

// [a, b) along the bar as a rectangle across its whole thickness.
TRect Span(const TPlainScrollBar& B, int A, int Z) {
  return B.Vertical() ? TRect(B.Bounds.Left, A, B.Bounds.Right, Z) : TRect(A, B.Bounds.Top, Z, B.Bounds.Bottom);
}

int Start(const TPlainScrollBar& B) { return B.Vertical() ? B.Bounds.Top : B.Bounds.Left; }
int End(const TPlainScrollBar& B) { return B.Vertical() ? B.Bounds.Bottom : B.Bounds.Right; }

}  // namespace

// Example: Min 1, Max 100, Page 20 gives 80; a LastPosition, when set, replaces Max - Page.
int TPlainScrollBar::Limit() const { return std::max(Min, LastPosition ? *LastPosition : Max - Page); }

TRect TPlainScrollBar::BackArrow() const { return Span(*this, Start(*this), Start(*this) + ArrowLength(*this)); }

TRect TPlainScrollBar::ForwardArrow() const { return Span(*this, End(*this) - ArrowLength(*this), End(*this)); }

TRect TPlainScrollBar::Track() const {
  const int a = ArrowLength(*this);
  return Span(*this, Start(*this) + a, End(*this) - a);
}

// Thumb length is track length × Page / (Max - Min), kept within 8 and the track. Example: a track
// of 200 with Min 0, Max 100, Page 20 gives a 40-pixel thumb and a 160-pixel range. Position 40
// out of a span of 80 places it at 80. The products use 64 bits so large counts do not overflow.
TRect TPlainScrollBar::ThumbRect() const {
  const TRect track = Track();
  const int len = Vertical() ? track.Height() : track.Width();
  const int span = Limit() - Min;
  if (span <= 0 || len < kMinThumb) return {};
  const long long total = std::max<long long>(static_cast<long long>(Max) - Min, 1);
  const int thumb = static_cast<int>(std::clamp<long long>(len * static_cast<long long>(Page) / total, kMinThumb, len));
  const int range = len - thumb;
  int at;
  // A held thumb uses the drag's pixel offset directly, so it follows the pointer between
  // positions instead of snapping to one.
  if (HeldThumb) {
    at = std::clamp(*HeldThumb, 0, range);
  } else {
    at = static_cast<int>(static_cast<long long>(range) * (std::clamp(Position, Min, Limit()) - Min) / span);
  }
  const int from = (Vertical() ? track.Top : track.Left) + at;
  return Span(*this, from, from + thumb);
}

TScrollBarPart TPlainScrollBar::HitTest(TPoint P) const {
  if (!Bounds.Contains(P)) return TScrollBarPart::None;
  const TRect track = Track();
  const int v = Along(*this, P);
  // Arrows are tested before the thumb, so with no thumb the track between them is None rather
  // than a page part.
  if (v < (Vertical() ? track.Top : track.Left)) return TScrollBarPart::LineBack;
  if (v >= (Vertical() ? track.Bottom : track.Right)) return TScrollBarPart::LineForward;
  const TRect thumb = ThumbRect();
  if (thumb.IsEmpty()) return TScrollBarPart::None;
  if (v < (Vertical() ? thumb.Top : thumb.Left)) return TScrollBarPart::PageBack;
  if (v >= (Vertical() ? thumb.Bottom : thumb.Right)) return TScrollBarPart::PageForward;
  return TScrollBarPart::Thumb;
}

int TPlainScrollBar::PositionFor(TScrollBarPart Part, int Line) const {
  switch (Part) {
    case TScrollBarPart::LineBack: return Position - Line;
    case TScrollBarPart::LineForward: return Position + Line;
    case TScrollBarPart::PageBack: return Position - Page;
    case TScrollBarPart::PageForward: return Position + Page;
    case TScrollBarPart::Thumb:
    case TScrollBarPart::None: break;
  }
  return Position;
}

// Inverts ThumbRect's placement, rounding to the nearest position. With range 160 and span 80,
// offset 81 gives (6480 + 80) / 160 = 41. Without a thumb or a free range it returns Min.
int TPlainScrollBar::PositionAtThumb(int Offset) const {
  const TRect track = Track(), thumb = ThumbRect();
  const int range = Vertical() ? track.Height() - thumb.Height() : track.Width() - thumb.Width();
  if (range <= 0 || thumb.IsEmpty()) return Min;
  const long long offset = std::clamp(Offset, 0, range);
  const long long span = Limit() - Min;
  return Min + static_cast<int>((offset * span + range / 2) / range);
}

int TPlainScrollBar::PositionAtPoint(TPoint P, int Grab) const {
  const TRect track = Track();
  // Subtracting Grab keeps the point where the thumb was taken under the pointer.
  return PositionAtThumb(Along(*this, P) - Grab - (Vertical() ? track.Top : track.Left));
}

int TPlainScrollBar::GrabAt(TPoint P) const {
  const TRect thumb = ThumbRect();
  // Measured from the thumb's start. It is negative, or past the thumb's length, when P lies
  // outside the thumb.
  return Along(*this, P) - (Vertical() ? thumb.Top : thumb.Left);
}

void TPlainScrollBar::Paint(TCanvas* Canvas, bool Enabled) const {
  if (Bounds.IsEmpty()) return;
  const TRect track = Track(), thumb = ThumbRect();
  // The track is filled first, and every part is drawn over it.
  FillSolid(Canvas, track, clScrollBar);
  const TArrowDirection back = Vertical() ? adUp : adLeft, forward = Vertical() ? adDown : adRight;
  if (Style == TScrollBarStyle::Plain) {
    // The Plain style greys its arrows and hides its thumb when disabled or when Limit() is not
    // above Min.
    const bool active = Enabled && Limit() > Min;
    const TColor ink = active ? clBtnText : clGrayText;
    DrawArrow(Canvas, DrawButtonFrame(Canvas, BackArrow(), TEdge::Raised, clBtnFace), back, ink);
    DrawArrow(Canvas, DrawButtonFrame(Canvas, ForwardArrow(), TEdge::Raised, clBtnFace), forward, ink);
    if (active && !thumb.IsEmpty()) DrawButtonFrame(Canvas, thumb, TEdge::Raised, clBtnFace);
    return;
  }
  // A held page part darkens the track between the thumb and the arrow.
  const int thumbStart = thumb.IsEmpty() ? Along(*this, track.TopLeft()) : Along(*this, thumb.TopLeft());
  const int thumbEnd = thumb.IsEmpty() ? thumbStart : Along(*this, thumb.BottomRight());
  if (Pressed == TScrollBarPart::PageBack) {
    FillSolid(Canvas, Span(*this, Along(*this, track.TopLeft()), thumbStart), cl3DDkShadow);
  } else if (Pressed == TScrollBarPart::PageForward) {
    FillSolid(Canvas, Span(*this, thumbEnd, Along(*this, track.BottomRight())), cl3DDkShadow);
  }
  if (!thumb.IsEmpty()) DrawButtonFrame(Canvas, thumb, TEdge::Box, clBtnFace);
  auto arrowBox = [&](const TRect& R, TArrowDirection Direction, bool Held) {
    // A bar too short for its arrows gets empty arrow boxes, which are skipped.
    if (R.IsEmpty()) return;
    DrawButtonFrame(Canvas, R, Held ? TEdge::Pressed : TEdge::Box, clBtnFace);
    TRect glyph = R;
    if (Held) glyph.Offset(1, 1);
    DrawArrow(Canvas, glyph, Direction, clBtnText);
  };
  arrowBox(BackArrow(), back, Pressed == TScrollBarPart::LineBack);
  arrowBox(ForwardArrow(), forward, Pressed == TScrollBarPart::LineForward);
}

}  // namespace vcl
