// Panels, group boxes and timers: bevels at named pixels, where aligned children go, and when a
// timer ticks.

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/extctrls.h"

using namespace vcl;
using testsupport::PixelIs;

namespace {

// MakePanel places a 100 by 60 yellow panel at (10,10), so the panel spans form pixels 10 to 109
// across and 10 to 69 down.
class PanelTest : public testsupport::FormTest {
 protected:
  TPanel* MakePanel() {
    auto* p = new TPanel(Form);
    p->SetParent(Form);
    p->SetBounds(10, 10, 100, 60);
    p->SetColor(clYellow);
    return p;
  }
  // Processing messages lets pending repaints reach the form's canvas before any pixel is read.
  void Paint() { Application->ProcessMessages(); }
};

// InnerAt and FillAt are offsets from the panel's top-left corner.
struct BevelCase {
  TBevelCut Outer, Inner;
  int BevelWidth, BorderWidth;
  TColor OuterTopLeft, OuterBottomRight;  // at the panel's corners
  int InnerAt;                            // where the inner bevel starts; -1 without one
  TColor InnerTopLeft;
  int FillAt;                             // the first pixel of plain Color
};

TEST_F(PanelTest, BevelsSitWhereTheirWidthsPutThem) {
  // Third case: the outer bevel is 1 pixel at offset 0 and the border is 2, so the inner bevel
  // starts at 3 and the fill at 4. Fourth case: a 2-pixel outer bevel covers offsets 0 and 1 and
  // the inner bevel covers 2 and 3. Last case: with no bevels, the 5-pixel border shows in Color,
  // so yellow starts at offset 0.
  const BevelCase cases[] = {
      {bvRaised, bvNone, 1, 0, clBtnHighlight, clBtnShadow, -1, 0, 1},
      {bvLowered, bvNone, 1, 0, clBtnShadow, clBtnHighlight, -1, 0, 1},
      {bvRaised, bvLowered, 1, 2, clBtnHighlight, clBtnShadow, 3, clBtnShadow, 4},
      {bvRaised, bvRaised, 2, 0, clBtnHighlight, clBtnShadow, 2, clBtnHighlight, 4},
      {bvNone, bvNone, 1, 5, clYellow, clYellow, -1, 0, 0},
  };
  for (const BevelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "outer " << c.Outer << " inner " << c.Inner << " width " << c.BevelWidth
                                    << " border " << c.BorderWidth);
    TPanel* p = MakePanel();
    p->SetBevelOuter(c.Outer);
    p->SetBevelInner(c.Inner);
    p->SetBevelWidth(c.BevelWidth);
    p->SetBorderWidth(c.BorderWidth);
    Paint();
    TCanvas* fc = Form->Canvas();
    EXPECT_TRUE(PixelIs(fc, 10, 10, c.OuterTopLeft));
    EXPECT_TRUE(PixelIs(fc, 109, 69, c.OuterBottomRight));
    if (c.InnerAt >= 0) {
      // The probe sits 5 pixels down on the left side, so the top edge's colour does not decide
      // the result.
      EXPECT_TRUE(PixelIs(fc, 10 + c.InnerAt, 10 + c.InnerAt + 5, c.InnerTopLeft));
    }
    EXPECT_TRUE(PixelIs(fc, 10 + c.FillAt, 10 + c.FillAt + 5, clYellow));
    // Each case deletes its panel so the next case paints on its own.
    delete p;
  }
}

TEST_F(PanelTest, AlignedChildrenStayInsideTheFrame) {
  TPanel* p = MakePanel();
  p->SetBorderWidth(3);
  p->SetBevelInner(bvLowered);
  p->SetBevelWidth(2);  // 2 + 3 + 2 on each side
  auto* child = new TPanel(Form);
  child->SetParent(p);
  child->SetAlign(alClient);
  // The 100 by 60 panel keeps 7 pixels of frame on each side: 7 to 93 across and 7 to 53 down.
  EXPECT_EQ(child->BoundsRect(), TRect(7, 7, 93, 53));
  p->SetBevelOuter(bvNone);
  // Without the outer bevel the frame is 3 + 2 = 5, giving 5 to 95 and 5 to 55.
  EXPECT_EQ(child->BoundsRect(), TRect(5, 5, 95, 55));
  p->SetBevelWidth(-4);  // at least 1
  EXPECT_EQ(p->BevelWidth(), 1);
  p->SetBorderWidth(-1);
  EXPECT_EQ(p->BorderWidth(), 0);
}

TEST_F(PanelTest, CaptionFollowsAlignment) {
  TPanel* p = MakePanel();
  p->Font()->SetColor(clBlack);
  p->SetCaption("IIII");
  // Counts the columns in [from, to) that have at least one black pixel in rows 11 to 68, which
  // lie inside the panel's 1-pixel bevel.
  auto darkColumns = [&](int from, int to) {
    int n = 0;
    for (int x = from; x < to; ++x)
      for (int y = 11; y < 69; ++y)
        if (ColorToRGB(Form->Canvas()->Pixels(x, y)) == 0) {
          ++n;
          break;
        }
    return n;
  };
  p->SetAlignment(taLeftJustify);
  Paint();
  EXPECT_GT(darkColumns(11, 40), 0);
  EXPECT_EQ(darkColumns(80, 109), 0);
  p->SetAlignment(taRightJustify);
  Paint();
  EXPECT_EQ(darkColumns(11, 40), 0);
  EXPECT_GT(darkColumns(80, 109), 0);
}

// The 120 by 80 group box leaves a 2-pixel frame on the left, right and bottom. The child
// therefore has Left 2, Width 120 - 4 = 116 and its bottom at 78, while its Top is pushed down
// below the caption.
TEST_F(PanelTest, GroupBoxFramesItsChildrenBelowTheCaption) {
  auto* g = new TGroupBox(Form);
  g->SetParent(Form);
  g->SetBounds(10, 10, 120, 80);
  g->SetCaption("Group");
  auto* child = new TPanel(Form);
  child->SetParent(g);
  child->SetAlign(alClient);
  EXPECT_GT(child->Top(), 10);  // below the caption's text
  EXPECT_EQ(child->Left(), 2);
  EXPECT_EQ(child->Width(), 116);
  EXPECT_EQ(child->Top() + child->Height(), 78);
  // The child is deleted before painting so that it does not cover the middle of the group box at
  // (60,50).
  delete child;
  Paint();
  // The etched frame: shadow on the left edge, highlight just inside it; the caption breaks the
  // top edge.
  EXPECT_TRUE(PixelIs(Form->Canvas(), 10, 50, clBtnShadow));
  EXPECT_TRUE(PixelIs(Form->Canvas(), 11, 50, clBtnHighlight));
  // The right edge mirrors the left edge: highlight on the outer pixel 129 and shadow just inside
  // at 128.
  EXPECT_TRUE(PixelIs(Form->Canvas(), 129, 50, clBtnHighlight));
  EXPECT_TRUE(PixelIs(Form->Canvas(), 128, 50, clBtnShadow));
  EXPECT_TRUE(PixelIs(Form->Canvas(), 60, 50, Form->Color()));
}

class TimerTest : public testsupport::PlatformTest {};

// The timer only ticks once it has a handler, is enabled and has a nonzero interval.
TEST_F(TimerTest, TicksEveryIntervalWhileEnabledWithAHandler) {
  TComponent owner(nullptr);
  auto* t = new TTimer(&owner);
  int ticks = 0;
  Application->AdvanceTime(5000);  // no handler yet: nothing runs
  t->SetInterval(100);
  t->SetOnTimer([&](TObject* Sender) {
    EXPECT_EQ(Sender, t);
    ++ticks;
  });
  Application->AdvanceTime(350);
  // A 100 ms interval over 350 ms gives ticks at 100, 200 and 300.
  EXPECT_EQ(ticks, 3);
  t->SetEnabled(false);
  Application->AdvanceTime(500);
  EXPECT_EQ(ticks, 3);
  t->SetEnabled(true);
  // After the change, 500 ms at 250 gives two more ticks, 3 + 2 = 5.
  t->SetInterval(250);  // restarts the count
  Application->AdvanceTime(500);
  EXPECT_EQ(ticks, 5);
  // An interval of 0 stops the timer, so no further ticks arrive.
  t->SetInterval(0);
  Application->AdvanceTime(500);
  EXPECT_EQ(ticks, 5);
  t->SetInterval(100);
  // Deleting the timer stops it even though it has just been given a live interval.
  delete t;
  Application->AdvanceTime(500);
  EXPECT_EQ(ticks, 5);
}

TEST_F(TimerTest, NoTimerToHaveLeavesItStopped) {
  TComponent owner(nullptr);
  auto* t = new TTimer(&owner);
  int ticks = 0;
  Application->SetRefuseTimers(true);
  // Setting the handler starts the timer, and because timers are refused that start throws
  // EOutOfResources.
  try {
    t->SetOnTimer([&](TObject*) { ++ticks; });
    FAIL() << "no error";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough timers available");
  }
  Application->SetRefuseTimers(false);
  // Lifting the refusal on its own does not start the timer: it stays stopped for 3000 ms.
  Application->AdvanceTime(3000);
  EXPECT_EQ(ticks, 0);
  t->SetEnabled(false);
  // One tick in 1000 ms, with the interval left at its default.
  t->SetEnabled(true);  // starts now that timers are there
  Application->AdvanceTime(1000);
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, AFailingHandlerGoesToTheApplicationAndTheTimerGoesOn) {
  TComponent owner(nullptr);
  auto* t = new TTimer(&owner);
  int ticks = 0;
  t->SetInterval(10);
  t->SetOnTimer([&](TObject*) {
    if (++ticks == 1) throw Exception("tick failed");
  });
  Application->AdvanceTime(30);
  // The handler throws on the first tick, yet ticks still arrive at 10, 20 and 30. The failure is
  // counted once.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(Application->LastException(), "tick failed");
  EXPECT_EQ(Application->ExceptionCount(), 1);
}

}  // namespace
