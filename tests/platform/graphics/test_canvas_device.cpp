// The canvas's device: binding through CreateHandle and SetDevice with an origin and a clip, the
// clip set by code, rebinding, canvases without a device, and what Pixels reads.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "canvas_probe.h"
#include "vcl/detail/surface.h"

using namespace vcl;
using probe::Block;
using probe::Board;
using probe::PixelSet;

namespace {

// A canvas bound to a region of a shared surface, as a control's canvas is bound to its form's.
class RegionCanvas : public TCanvas {
 public:
  RegionCanvas(std::vector<uint32_t>& pixels, int w, int h, TPoint origin, TRect clip)
      : FPixels(pixels), FW(w), FH(h), FOrigin(origin), FClip(clip) {}
  bool Available = true;
  int Binds = 0;

 protected:
  void CreateHandle() override {
    if (!Available) return;
    ++Binds;
    SetDevice(detail::Surface{FPixels.data(), FW, FH, FW}, FOrigin, FClip);
  }

 private:
  std::vector<uint32_t>& FPixels;
  int FW, FH;
  TPoint FOrigin;
  TRect FClip;
};

struct Surface {
  std::vector<uint32_t> Pixels = std::vector<uint32_t>(40 * 30, 0xFFFFFF);
  // The surface's pixels that are not white.
  PixelSet Painted() const {
    PixelSet s;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        if (Pixels[size_t(y) * 40 + x] != 0xFFFFFF) s.insert({x, y});
    return s;
  }
};

TEST(CanvasDevice, DrawingLandsAtTheOriginAndStaysInTheClip) {
  Surface s;
  RegionCanvas c(s.Pixels, 40, 30, TPoint(10, 5), TRect(10, 5, 25, 20));
  c.Brush()->SetColor(clBlack);
  c.FillRect(TRect(-100, -100, 100, 100));
  EXPECT_EQ(s.Painted(), Block(10, 5, 25, 20));
  EXPECT_EQ(c.ClipRect(), TRect(0, 0, 15, 15));

  Surface t;
  RegionCanvas d(t.Pixels, 40, 30, TPoint(10, 5), TRect(10, 5, 25, 20));
  d.Rectangle(0, 0, 4, 3);
  EXPECT_EQ(t.Painted(), probe::Minus(Block(10, 5, 14, 8), Block(11, 6, 13, 7)));
  EXPECT_EQ(d.Pixels(0, 0), clBlack);
  EXPECT_EQ(d.Pixels(1, 1), clWhite);
  EXPECT_EQ(d.Pixels(-1, 0), CLR_INVALID);  // left of the clip, though on the surface
  EXPECT_EQ(d.Pixels(15, 0), CLR_INVALID);
}

TEST(CanvasDevice, ClippingRingsEveryPrimitive) {
  // Each primitive drawn far larger than a 6x4 clip window fills its inside and not one pixel of
  // the ring around it.
  const std::vector<std::function<void(TCanvas*)>> draws = {
      [](TCanvas* c) { c->Rectangle(-50, -50, 90, 90); },
      [](TCanvas* c) { c->Ellipse(-200, -200, 240, 240); },
      [](TCanvas* c) { c->Pie(-200, -200, 240, 240, 300, 20, 300, 21); },
      [](TCanvas* c) { c->Polygon({{-100, -100}, {200, -90}, {150, 200}, {-120, 160}}); },
      [](TCanvas* c) { c->FillRect(TRect(-5, -5, 50, 50)); },
      [](TCanvas* c) { c->Pen()->SetWidth(40); c->MoveTo(-100, 12); c->LineTo(200, 12); },
      [](TCanvas* c) { c->TextRect(TRect(-10, -10, 60, 60), -3, 8, "WWWWWWWWWW"); },
      [](TCanvas* c) { c->FloodFill(20, 12, clBlack, fsSurface); },
  };
  for (size_t i = 0; i < draws.size(); ++i) {
    Board b(40, 30);
    b.C()->Brush()->SetColor(clBlack);
    b.C()->FillRect(TRect(0, 0, 40, 30));
    b.C()->Brush()->SetColor(clRed);
    b.C()->Font()->SetColor(clRed);
    b.C()->Pen()->SetColor(clRed);
    b.C()->SetClipRect(TRect(17, 10, 23, 14));
    draws[i](b.C());
    for (int y = 8; y < 16; ++y)
      for (int x = 15; x < 25; ++x) {
        const bool inside = x >= 17 && x < 23 && y >= 10 && y < 14;
        if (!inside) {
          EXPECT_EQ(b.At(x, y), clBlack) << "draw " << i << " (" << x << "," << y << ")" << b.Art();
        }
      }
    EXPECT_EQ(b.At(17, 10), clRed) << "draw " << i << b.Art();
    EXPECT_EQ(b.At(22, 13), clRed) << "draw " << i << b.Art();
  }
}

TEST(CanvasDevice, ClipSetByCodeOnlyNarrowsAndIsReset) {
  Surface s;
  RegionCanvas c(s.Pixels, 40, 30, TPoint(10, 5), TRect(10, 5, 25, 20));
  c.SetClipRect(TRect(5, 5, 100, 100));
  EXPECT_EQ(c.ClipRect(), TRect(5, 5, 15, 15));
  IntersectClipRect(c.Handle(), 0, 0, 8, 7);
  EXPECT_EQ(c.ClipRect(), TRect(5, 5, 8, 7));
  const int level = SaveDC(c.Handle());
  IntersectClipRect(c.Handle(), 6, 6, 7, 7);
  EXPECT_EQ(c.ClipRect(), TRect(6, 6, 7, 7));
  EXPECT_TRUE(RestoreDC(c.Handle(), level));
  EXPECT_EQ(c.ClipRect(), TRect(5, 5, 8, 7));
  RECT box;
  EXPECT_EQ(GetClipBox(c.Handle(), &box), SIMPLEREGION);
  EXPECT_EQ(box, TRect(5, 5, 8, 7));
  c.ResetClipRect();
  EXPECT_EQ(c.ClipRect(), TRect(0, 0, 15, 15));
  c.SetClipRect(TRect(30, 30, 40, 40));
  EXPECT_TRUE(c.ClipRect().IsEmpty());
  c.Brush()->SetColor(clBlack);
  c.FillRect(TRect(0, 0, 15, 15));
  EXPECT_TRUE(s.Painted().empty());
}

TEST(CanvasDevice, WithoutADeviceNothingIsDrawnAndNothingRaised) {
  Surface s;
  RegionCanvas c(s.Pixels, 40, 30, TPoint(0, 0), TRect(0, 0, 40, 30));
  c.Available = false;
  c.Rectangle(0, 0, 10, 10);
  c.Ellipse(0, 0, 10, 10);
  c.TextOut(1, 1, "text");
  c.FloodFill(1, 1, clWhite, fsSurface);
  c.SetPixels(2, 2, clBlack);
  c.MoveTo(3, 4);
  c.LineTo(8, 9);
  EXPECT_EQ(c.Pixels(2, 2), CLR_INVALID);
  EXPECT_FALSE(c.HandleAllocated());
  EXPECT_TRUE(c.ClipRect().IsEmpty());
  EXPECT_EQ(c.PenPos(), TPoint(8, 9));  // the state is kept
  EXPECT_GT(c.TextWidth("text"), 0);     // measuring needs no device
  EXPECT_TRUE(s.Painted().empty());
  // A plain canvas binds nothing.
  TCanvas plain;
  plain.FillRect(TRect(0, 0, 5, 5));
  EXPECT_EQ(plain.Pixels(0, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(plain.Handle(), 0, 0), CLR_INVALID);
  // Once the device is there, the canvas binds on its next call.
  c.Available = true;
  c.Brush()->SetColor(clBlack);
  c.FillRect(TRect(0, 0, 2, 2));
  EXPECT_EQ(s.Painted(), Block(0, 0, 2, 2));
}

TEST(CanvasDevice, FreeHandleRebindsWithAFreshContext) {
  Surface s;
  RegionCanvas c(s.Pixels, 40, 30, TPoint(0, 0), TRect(0, 0, 40, 30));
  HDC dc = c.Handle();
  EXPECT_EQ(c.Binds, 1);
  SetBkMode(dc, TRANSPARENT);
  c.SetClipRect(TRect(0, 0, 5, 5));
  c.MoveTo(7, 7);
  c.FreeHandle();
  EXPECT_FALSE(c.HandleAllocated());
  EXPECT_EQ(c.Handle(), dc);  // the same context, bound again
  EXPECT_EQ(c.Binds, 2);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);  // the brush's mode, selected again
  EXPECT_EQ(c.ClipRect(), TRect(0, 0, 40, 30));
  EXPECT_EQ(c.PenPos(), TPoint(0, 0));
  // A GDI call on a dropped context binds it too.
  c.FreeHandle();
  EXPECT_TRUE(Rectangle(dc, 1, 1, 4, 4));
  EXPECT_EQ(c.Binds, 3);
  EXPECT_EQ(s.Painted().count({1, 1}), 1u);
}

TEST(CanvasDevice, SelectingThroughTheHandleLastsUntilTheCanvasObjectChanges) {
  Board b(20, 10);
  HDC dc = b.C()->Handle();
  SetBkMode(dc, TRANSPARENT);
  HBRUSH red = CreateSolidBrush(clRed);
  SelectObject(dc, red);
  b.C()->Rectangle(0, 0, 5, 5);  // the canvas's brush is still selected as valid: red fills
  EXPECT_EQ(b.At(2, 2), clRed);
  b.C()->Brush()->SetColor(clBlue);  // a change selects the canvas's brush again
  b.C()->Rectangle(5, 0, 10, 5);
  EXPECT_EQ(b.At(7, 2), clBlue);
  b.C()->Refresh();
  EXPECT_EQ(GetBkMode(b.C()->Handle()), OPAQUE);
  DeleteObject(red);
}

TEST(CanvasDevice, PixelsReadAndWriteWithinTheClip) {
  Board b(10, 10);
  b.C()->SetPixels(3, 4, clRed);
  b.C()->SetPixels(-1, 4, clRed);
  b.C()->SetPixels(10, 4, clRed);
  b.C()->SetPixels(3, 4000000, clRed);
  EXPECT_EQ(b.Painted(), probe::Pixels({{3, 4}}));
  EXPECT_EQ(b.C()->Pixels(3, 4), clRed);
  EXPECT_EQ(b.C()->Pixels(-1, 0), CLR_INVALID);
  EXPECT_EQ(b.C()->Pixels(0, 10), CLR_INVALID);
  EXPECT_EQ(b.C()->Pixels(INT_MAX, INT_MIN), CLR_INVALID);
  b.C()->SetPixels(5, 5, clBtnFace);  // system colours are mapped
  EXPECT_EQ(b.C()->Pixels(5, 5), TColor(0xF0F0F0));
  b.C()->Pen()->SetMode(pmXor);  // SetPixels ignores the pen's mode
  b.C()->SetPixels(3, 4, clBlue);
  EXPECT_EQ(b.C()->Pixels(3, 4), clBlue);
}

TEST(CanvasDevice, EventsSurroundEachDrawingCall) {
  Board b(10, 10);
  std::vector<std::string> log;
  b.C()->SetOnChanging([&](TObject*) { log.push_back("changing"); });
  b.C()->SetOnChange([&](TObject*) { log.push_back("change"); });
  b.C()->Rectangle(0, 0, 5, 5);
  b.C()->MoveTo(1, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"changing", "change"}));
}

}  // namespace
