// The paint cycle: order, erasing, clipping to the update region, transparency, frames, direct
// painting, Repaint and Update, controls without a form, failures inside Paint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pixels.h"
#include "support/platform_test.h"

using namespace vcl;
using testsupport::FormTest;
using testsupport::PixelIs;

namespace {

// Erase and paint events in call order. Cycle clears it before each pumped cycle, so only that
// cycle's entries remain.
std::vector<std::string> Log;

// A windowed control that fills its client area with its Color and logs erase and paint.
class TBox : public TCustomControl {
 public:
  TBox(TWinControl* Parent, const std::string& Name, TRect R, TColor C) : TCustomControl(Parent) {
    SetName(Name);
    SetColor(C);
    SetBoundsRect(R);
    SetParent(Parent);
  }

 protected:
  // Logs the erase and then lets the base class erase the background as usual.
  void WMEraseBkgnd(TWMEraseBkgnd& M) override {
    Log.push_back("erase:" + Name());
    TCustomControl::WMEraseBkgnd(M);
  }
  void Paint() override {
    Log.push_back("paint:" + Name());
    Canvas()->FillRect(ClientRect());
  }
};

// A graphic control: opaque ones fill their area with Color; transparent ones draw only a one-pixel
// red frame, leaving their middle to the parent.
class TSpot : public TGraphicControl {
 public:
  TSpot(TWinControl* Parent, const std::string& Name, TRect R, TColor C, bool Opaque) : TGraphicControl(Parent), FOpaque(Opaque) {
    SetName(Name);
    SetColor(C);
    SetBoundsRect(R);
    SetParent(Parent);
  }
  // When set, Paint throws after logging, so the log still shows that the paint was attempted.
  bool Fail = false;

 protected:
  void Paint() override {
    Log.push_back("paint:" + Name());
    if (Fail) throw EInvalidOperation("paint failed");
    if (FOpaque) {
      Canvas()->FillRect(ClientRect());
    } else {
      // FrameRect draws with the brush, so setting the brush to red draws the one-pixel red frame.
      Canvas()->Brush()->SetColor(clRed);
      Canvas()->FrameRect(ClientRect());
    }
  }

 private:
  bool FOpaque;
};

class PaintTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Log.clear();
    Form->SetColor(clBlue);
    // The form logs its own paint, so the tests can see where it falls in the order.
    Form->SetOnPaint([](TObject*) { Log.push_back("paint:Form"); });
  }
  void Cycle() {
    Log.clear();
    Application->ProcessMessages();
  }
};

}  // namespace

TEST_F(PaintTest, TheCycleErasesAndPaintsParentsBeforeChildrenAndGraphicBeforeWindowed) {
  auto* panel = new TBox(Form, "Panel", Bounds(10, 10, 100, 80), clYellow);
  new TSpot(panel, "Inner", Bounds(5, 5, 20, 20), clLime, true);
  new TBox(panel, "Child", Bounds(40, 40, 30, 30), clWhite);
  new TSpot(Form, "Outer", Bounds(150, 10, 20, 20), clGreen, true);
  Form->Invalidate();
  Cycle();
  // The form paints first, then its graphic child Outer, then its windowed child Panel with erase
  // before paint. Inside Panel the same order repeats: the graphic Inner, then the windowed Child.
  EXPECT_EQ(Log, (std::vector<std::string>{"paint:Form", "paint:Outer", "erase:Panel", "paint:Panel",
                                           "paint:Inner", "erase:Child", "paint:Child"}));
  EXPECT_TRUE(PixelIs(Form->Canvas(), 0, 0, clBlue));
  // The form's canvas shows the combined result: form 10,10 is Panel's origin, 15,15 is
  // Panel-local 5,5 in Inner, and 50,50 is Panel-local 40,40 in Child.
  EXPECT_TRUE(PixelIs(Form->Canvas(), 10, 10, clYellow));
  EXPECT_TRUE(PixelIs(Form->Canvas(), 15, 15, clLime));
  EXPECT_TRUE(PixelIs(Form->Canvas(), 50, 50, clWhite));
  EXPECT_TRUE(PixelIs(Form->Canvas(), 160, 20, clGreen));
}

TEST_F(PaintTest, ATransparentGraphicControlShowsItsParentsPixels) {
  auto* panel = new TBox(Form, "Panel", Bounds(10, 10, 100, 80), clYellow);
  auto* spot = new TSpot(panel, "Spot", Bounds(20, 20, 30, 30), clLime, false);
  Cycle();
  // Frame pixels are the control's, the middle is the panel's.
  EXPECT_TRUE(PixelIs(spot->Canvas(), 0, 0, clRed));
  EXPECT_TRUE(PixelIs(spot->Canvas(), 29, 29, clRed));
  EXPECT_TRUE(PixelIs(spot->Canvas(), 15, 15, clYellow));
  // The spot's own 15,15 lies at form 10+20+15 on each axis, so the form's pixel there is yellow
  // as well.
  EXPECT_TRUE(PixelIs(Form->Canvas(), 10 + 20 + 15, 10 + 20 + 15, clYellow));
  // Repainting it alone erases the panel underneath first, so the middle stays the panel's.
  panel->SetColor(clAqua);
  spot->Repaint();
  EXPECT_TRUE(PixelIs(spot->Canvas(), 15, 15, clAqua));
}

TEST_F(PaintTest, OnlyTheInvalidRegionIsRepainted) {
  auto* a = new TSpot(Form, "A", Bounds(10, 10, 20, 20), clLime, true);
  new TSpot(Form, "B", Bounds(100, 100, 20, 20), clGreen, true);
  Cycle();
  // This pixel lies outside both A and B. If it survives the next cycle, that cycle repainted only
  // A's rectangle.
  Form->Canvas()->SetPixels(150, 140, clFuchsia);
  a->SetColor(clRed);  // invalidates A only
  Cycle();
  // The form paints too because A is a graphic control drawn on the form's surface. B is outside
  // the invalid region and is not painted.
  EXPECT_EQ(Log, (std::vector<std::string>{"paint:Form", "paint:A"}));
  EXPECT_TRUE(PixelIs(Form->Canvas(), 15, 15, clRed));
  EXPECT_TRUE(PixelIs(Form->Canvas(), 150, 140, clFuchsia));
}

TEST_F(PaintTest, InvalidateWaitsForTheCycleWhileRepaintAndUpdateRunItNow) {
  auto* a = new TSpot(Form, "A", Bounds(10, 10, 20, 20), clLime, true);
  Cycle();
  Log.clear();
  // Invalidate only marks the region. Nothing is painted until a cycle or Update runs.
  a->Invalidate();
  EXPECT_TRUE(Log.empty());
  a->Update();
  EXPECT_EQ(Log, (std::vector<std::string>{"paint:Form", "paint:A"}));
  Log.clear();
  // Repaint marks A's region and paints it at once. The Update that follows finds nothing pending
  // and paints nothing.
  a->Repaint();
  EXPECT_EQ(Log, (std::vector<std::string>{"paint:Form", "paint:A"}));
  Log.clear();
  a->Update();  // nothing pending
  EXPECT_TRUE(Log.empty());
}

TEST_F(PaintTest, OpaqueWindowedControlsAreNotErased) {
  auto* box = new TBox(Form, "Box", Bounds(10, 10, 50, 50), clYellow);
  // With csOpaque set the erase step is skipped, so the log holds no "erase:Box".
  box->SetControlStyle(box->ControlStyle() + TControlStyle{csOpaque});
  Form->Invalidate();
  Cycle();
  EXPECT_EQ(Log, (std::vector<std::string>{"paint:Form", "paint:Box"}));
}

TEST_F(PaintTest, HiddenControlsLeaveTheirParentsPixels) {
  auto* a = new TSpot(Form, "A", Bounds(10, 10, 20, 20), clLime, true);
  Cycle();
  // Hiding A invalidates its area. The next cycle repaints only the form, so its blue shows
  // through there.
  a->Hide();
  Cycle();
  EXPECT_EQ(Log, (std::vector<std::string>{"paint:Form"}));
  EXPECT_TRUE(PixelIs(Form->Canvas(), 15, 15, clBlue));
}

TEST_F(PaintTest, SingleBordersAreSunkenEdgesOutsideTheClientArea) {
  auto* box = new TBox(Form, "Box", Bounds(10, 10, 40, 30), clYellow);
  box->SetBorderStyle(bsSingle);
  Cycle();
  // A frame 2 pixels deep on every side takes 40x30 down to 36x26. The outer ring is shadow at the
  // top-left and highlight at the bottom-right, the inner ring dark shadow and light, and the
  // client area starts at 12,12.
  EXPECT_EQ(box->ClientWidth(), 36);
  EXPECT_EQ(box->ClientHeight(), 26);
  TCanvas* f = Form->Canvas();
  EXPECT_TRUE(PixelIs(f, 10, 10, clBtnShadow));
  EXPECT_TRUE(PixelIs(f, 11, 11, cl3DDkShadow));
  EXPECT_TRUE(PixelIs(f, 49, 39, clBtnHighlight));
  EXPECT_TRUE(PixelIs(f, 48, 38, cl3DLight));
  EXPECT_TRUE(PixelIs(f, 12, 12, clYellow));
  // The control's canvas starts at its client area.
  EXPECT_TRUE(PixelIs(box->Canvas(), 0, 0, clYellow));
  EXPECT_EQ(box->Canvas()->Pixels(-1, -1), CLR_INVALID);  // the frame lies outside the control's clip
  // Without Ctl3D the frame is a single window-frame pixel, so the client area starts at 11,11.
  box->SetCtl3D(false);
  Cycle();
  EXPECT_TRUE(PixelIs(f, 10, 10, clWindowFrame));
  EXPECT_TRUE(PixelIs(f, 11, 11, clYellow));
}

TEST_F(PaintTest, PaintingAParentDirectlyMarksItsWindowedChildrenForTheNextCycle) {
  auto* panel = new TBox(Form, "Panel", Bounds(10, 10, 100, 80), clYellow);
  new TBox(panel, "Child", Bounds(40, 40, 30, 30), clWhite);
  Cycle();
  panel->Canvas()->Brush()->SetColor(clFuchsia);
  panel->Canvas()->FillRect(panel->ClientRect());
  // Form 55,55 is Panel-local 45,45, inside Child, which spans 40 to 70. Painting on the panel's
  // canvas covered the child too, and the next cycle repaints Child white.
  EXPECT_TRUE(PixelIs(Form->Canvas(), 55, 55, clFuchsia));
  Cycle();
  EXPECT_TRUE(PixelIs(Form->Canvas(), 55, 55, clWhite));
}

TEST_F(PaintTest, AControlWithoutAFormDrawsNothingAndRaisesNothing) {
  TSpot loose(nullptr, "Loose", Bounds(0, 0, 10, 10), clLime, true);
  // A graphic control with no parent draws nowhere. Canvas calls, WM_PAINT and Repaint all return
  // quietly, and reading a pixel gives CLR_INVALID.
  EXPECT_NO_THROW(loose.Canvas()->FillRect(TRect(0, 0, 10, 10)));
  EXPECT_NO_THROW(loose.Perform(WM_PAINT));
  EXPECT_NO_THROW(loose.Repaint());
  EXPECT_EQ(loose.Canvas()->Pixels(1, 1), CLR_INVALID);
  TBox box(nullptr, "Free", Bounds(0, 0, 10, 10), clLime);
  EXPECT_FALSE(box.HandleAllocated());
  EXPECT_NO_THROW(box.Canvas()->FillRect(TRect(0, 0, 10, 10)));
}

TEST_F(PaintTest, AFailingPaintGoesToTheApplicationAndTheCycleGoesOn) {
  auto* bad = new TSpot(Form, "Bad", Bounds(10, 10, 20, 20), clLime, true);
  new TSpot(Form, "Good", Bounds(50, 10, 20, 20), clGreen, true);
  bad->Fail = true;
  Form->Invalidate();
  Cycle();
  // Bad's exception ends up at the Application, which records its text. Good is still painted
  // afterwards in the same cycle.
  EXPECT_EQ(Log, (std::vector<std::string>{"paint:Form", "paint:Bad", "paint:Good"}));
  EXPECT_EQ(Application->LastException(), "paint failed");
  EXPECT_TRUE(PixelIs(Form->Canvas(), 55, 15, clGreen));
}

TEST_F(PaintTest, AFormWithABorderHasItsSurfaceInItsClientArea) {
  TForm framed(nullptr);
  framed.SetBorderStyle(bsSizeable);
  framed.SetBounds(0, 0, 300, 200);
  // A sizeable border takes 16 pixels across and 39 down, so the client area is 284x161. After
  // HandleNeeded the form's surface matches that size, and its bottom-right pixel, 283,160, gets
  // the form's colour.
  EXPECT_EQ(framed.ClientWidth(), 300 - 16);
  EXPECT_EQ(framed.ClientHeight(), 200 - 39);
  framed.SetColor(clNavy);
  framed.HandleNeeded();
  EXPECT_EQ(framed.FormSurface().Width, 284);
  EXPECT_EQ(framed.FormSurface().Height, 161);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(framed.Canvas(), 283, 160, clNavy));
  // Changing to a dialog border recomputes the client area: 6 pixels across and 29 down.
  framed.SetBorderStyle(bsDialog);
  EXPECT_EQ(framed.ClientWidth(), 294);
  EXPECT_EQ(framed.FormSurface().Height, 200 - 29);
}
