// The look of the standard controls: frames, arrows, engraved text, solid fills, the fixed-cell
// bevel, tabs, and the plain scroll bar whose one geometry serves painting and hit testing alike.
//
// Every function draws with the canvas it is given and leaves its brush solid; none keeps state.
// Colours are system colours, so a theme that maps them changes every control at once.
//
// Frames (TEdge), two pixels deep except Pressed; T/L is the top and left line, B/R the bottom and
// right one (which owns both far corners):
//
//   edge     outer T/L       outer B/R       inner T/L        inner B/R     used by
//   Raised   clBtnHighlight  cl3DDkShadow    cl3DLight        clBtnShadow   buttons, plain bars
//   Sunken   cl3DDkShadow    clBtnHighlight  clBtnShadow      cl3DLight     pressed buttons
//   Box      cl3DLight       cl3DDkShadow    clBtnHighlight   clBtnShadow   grid bars, menus
//   Pressed  clBtnShadow all round, one pixel deep                          a held grid arrow
//
// A rectangle less than two pixels wide or high has no room for a frame and is all face.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vcl/graphics.h"

namespace vcl {

// Width of a vertical scroll bar and height of a horizontal one (the system metric).
constexpr int kScrollBarSize = 17;

enum class TEdge : uint8_t { Raised, Sunken, Box, Pressed };

// Fills Rect with Color and a solid brush; nothing when Rect is empty.
void FillSolid(TCanvas* Canvas, const TRect& Rect, TColor Color);
// One ring of a 3-D edge: the top and left lines in TopLeft, the bottom and right ones in
// BottomRight.
void DrawEdgeRing(TCanvas* Canvas, const TRect& Rect, TColor TopLeft, TColor BottomRight);
// The frame of Edge round Rect; returns the rectangle inside it (Rect less 2 pixels a side, 1 for
// Pressed).
TRect DrawEdge(TCanvas* Canvas, const TRect& Rect, TEdge Edge);
// The frame and the face inside it in Face; returns the face.
TRect DrawButtonFrame(TCanvas* Canvas, const TRect& Rect, TEdge Edge, TColor Face);

enum TArrowDirection : uint8_t { adUp, adDown, adLeft, adRight };
// A small filled triangle centred in Rect: rows (or columns) of 7, 5, 3 and 1 pixels.
void DrawArrow(TCanvas* Canvas, const TRect& Rect, TArrowDirection Direction, TColor Color);

// Engraved text for disabled controls: Text in clBtnHighlight one pixel right and down, then in
// clBtnShadow, formatted by DrawText with Flags in Rect. Leaves the brush clear.
void DrawEngravedText(TCanvas* Canvas, TRect Rect, const std::string& Text, UINT Flags);

// The bevel of a grid's fixed cell, drawn with the pen over the cell's background: clBtnHighlight
// down the left and along the top, clBtnShadow along the bottom and up the right (the top-right and
// bottom-left pixels belong to the light line).
void DrawFixedCellBevel(TCanvas* Canvas, const TRect& Rect);

// A tab of a tab control standing on the page below it:
//
//     .--------.     clBtnHighlight on the left and top with the top corners cut by one pixel,
//    |  face    |    clBtnShadow inside cl3DDkShadow on the right, clBtnFace inside, and no line
//    |          |    at the bottom: the tab opens into its page.
//
// The selected tab is drawn as given: its caller makes it two pixels larger each way than the others
// and lets it cover the page's top edge. Returns the rectangle for the caption (what the caller
// writes there, engraved when the tab is disabled, is its own). A Hot tab looks like a normal one.
enum class TTabState : uint8_t { Normal, Hot, Selected };
TRect DrawTab(TCanvas* Canvas, const TRect& Rect, TTabState State);

// ---------------------------------------------------------------------------------------------
// The plain scroll bar
//
// A bar laid over part of a control's client area: an arrow box at each end, the track between
// them, the thumb on the track. Positions run from Min to Limit() (Max - Page unless the owner
// knows a better last position); the thumb's length stands for Page out of Max - Min, at least 8
// pixels. A track too short for that, or nothing to scroll, shows no thumb.
//
//   back arrow | page back | thumb | page forward | forward arrow      (left to right, top to bottom)
//
// Parts along the bar are half-open: the first pixel of the track is page back (or no part when
// there is no thumb), the first of the forward arrow is the forward arrow.

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
enum class TScrollBarPart : uint8_t { None, LineBack, LineForward, PageBack, PageForward, Thumb };
// Plain: arrows and thumb in Raised frames, grey arrows and no thumb while the bar cannot scroll
// or is disabled. Box: Box frames, always black arrows, and the part named by Pressed shown held
// (a page part dark, an arrow in a Pressed frame with its glyph one pixel down and right).
enum class TScrollBarStyle : uint8_t { Plain, Box };

struct TPlainScrollBar {
  TScrollBarKind Kind = sbVertical;
  TRect Bounds;
  int Min = 0;
  int Max = 0;
  int Page = 1;
  int Position = 0;
  // The largest position when it is not Max - Page (rows of different heights).
  std::optional<int> LastPosition;
  // A thumb held by the pointer but not yet applied: its start in pixels from the track's start.
  std::optional<int> HeldThumb;
  TScrollBarStyle Style = TScrollBarStyle::Plain;
  TScrollBarPart Pressed = TScrollBarPart::None;

  bool Vertical() const { return Kind == sbVertical; }
  // The largest position, at least Min.
  int Limit() const;
  TRect BackArrow() const;
  TRect ForwardArrow() const;
  TRect Track() const;
  // Empty when there is no thumb.
  TRect ThumbRect() const;
  TScrollBarPart HitTest(TPoint P) const;
  // The position a press on Part asks for: Position one Line or one Page back or forward, not
  // clamped (the owner clamps as it scrolls); Position for the thumb and for no part.
  int PositionFor(TScrollBarPart Part, int Line = 1) const;
  // The position whose thumb starts Offset pixels into the track.
  int PositionAtThumb(int Offset) const;
  // The position for a thumb taken Grab pixels after its start and dragged to P.
  int PositionAtPoint(TPoint P, int Grab) const;
  // Where in the thumb P lies, for a drag that starts there.
  int GrabAt(TPoint P) const;
  void Paint(TCanvas* Canvas, bool Enabled) const;
};

}  // namespace vcl
