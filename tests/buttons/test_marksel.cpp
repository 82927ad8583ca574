// TMarkSel: layout of visible marks, painting probed at named pixels, the hover highlight, picking
// by click and double click, limits of the settings, and form files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "buttons/orv_marksel.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/automation.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

// Fixture that puts one TMarkSel on a 300 x 240 form and records its mark-click, mark-double-click
// and OnClick events as strings in Events, in the order they fire; tests compare against these
// exact strings, so the formats built here must match the expected texts.
class MarkSelTest : public testsupport::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    FormHolder = testsupport::MakeForm(300, 240);
    Form = FormHolder.get();
    Sel = new TMarkSel(Form);
    Sel->SetParent(Form);
    // The mark-click handler also checks that Sender is the control itself; its text carries the
    // press point as well as the mark, so picking tests can assert both.
    Sel->SetOnMarkClick([this](TObject* Sender, int X, int Y, int Mark) {
      EXPECT_EQ(Sender, Sel);
      Events.push_back("click " + std::to_string(X) + "," + std::to_string(Y) + " mark " + std::to_string(Mark));
    });
    Sel->SetOnMarkDblClick([this](TObject*, int, int, int Mark) { Events.push_back("dblclick " + std::to_string(Mark)); });
    Sel->SetOnClick([this](TObject*) { Events.push_back("OnClick"); });
    // Processing messages lets the control be shown and painted once before its canvas is taken,
    // so pixel probes read a drawn image.
    Application->ProcessMessages();
    C = Sel->Canvas();
  }
  void TearDown() override {
    // The form owns the control, so releasing the holder destroys Sel with it, before the platform
    // teardown runs.
    FormHolder.reset();
    PlatformTest::TearDown();
  }
  // The symbol centre of mark i.
  TPoint Centre(int i) {
    // CalcLayout runs first so MarkCoords reflects the current size and visibility flags; the
    // symbol centre is 2 pixels right of and below the mark's coordinates, so Centre(0) of (16,
    // 16) means MarkCoords(0) is (14, 14).
    Sel->CalcLayout();
    const TPoint p = Sel->MarkCoords(i);
    return {p.X + 2, p.Y + 2};
  }
  std::unique_ptr<TForm> FormHolder;
  TForm* Form = nullptr;
  TMarkSel* Sel = nullptr;
  TCanvas* C = nullptr;
  std::vector<std::string> Events;
};

// The default 236 x 178 control gives cells of 29 both ways. With eight columns, mark i sits at
// column i % 8 and row i / 8: mark 9 at column 1, row 1, and mark 47 at column 7, row 5, so its
// centre is 16 + 7 * 29 = 219 across and 16 + 5 * 29 = 161 down.
TEST_F(MarkSelTest, DefaultLayoutHasCellsOf29AndASeventhRowOutOfSight) {
  EXPECT_EQ(Sel->Width(), 236);
  EXPECT_EQ(Sel->Height(), 178);
  const TMarkSel::TLayout L = Sel->CalcLayout();
  EXPECT_EQ(L.DH, 29);
  EXPECT_EQ(L.DV, 29);
  EXPECT_EQ(Centre(0), TPoint(16, 16));
  EXPECT_EQ(Centre(9), TPoint(16 + 29, 16 + 29));
  EXPECT_EQ(Centre(47), TPoint(16 + 7 * 29, 16 + 5 * 29));
  // Six rows hold marks 0 to 47; marks 48 onward fall into a seventh row whose coordinates already
  // lie below the control's height.
  for (int i = 48; i < NumMarks; ++i) EXPECT_GT(Sel->MarkCoords(i).Y, Sel->Height()) << i;
}

TEST_F(MarkSelTest, PaintsTheZeroCrossTheMarksAndTheGrooveFrame) {
  // Mark 0 as a cross over the first cell: (4, 4) to (DH + 1, DV + 1).
  EXPECT_TRUE(PixelIs(C, 4, 4, clBlack));
  // (16, 16) is the cell centre, (4, 29) lies near the lower-left corner of the cross's square,
  // and (10, 16) lies on no stroke of the cross, so it shows the background.
  EXPECT_TRUE(PixelIs(C, 16, 16, clBlack));
  EXPECT_TRUE(PixelIs(C, 4, 29, clBlack));
  EXPECT_TRUE(PixelIs(C, 10, 16, clBtnFace));
  // Mark 2, a filled 7 x 7 square, and mark 1, a hollow one.
  const TPoint m2 = Centre(2), m1 = Centre(1);
  // The filled square covers its centre and reaches 3 pixels up and to the left, while 4 to the
  // right is already background; the hollow square has ink on its left edge but none at its
  // centre.
  EXPECT_TRUE(PixelIs(C, m2.X, m2.Y, clBlack));
  EXPECT_TRUE(PixelIs(C, m2.X - 3, m2.Y - 3, clBlack));
  EXPECT_TRUE(PixelIs(C, m2.X + 4, m2.Y, clBtnFace));
  EXPECT_TRUE(PixelIs(C, m1.X - 3, m1.Y, clBlack));
  EXPECT_TRUE(PixelIs(C, m1.X, m1.Y, clBtnFace));
  // The groove: shadow outside, highlight inside, at the top-left corner.
  EXPECT_TRUE(PixelIs(C, 0, 0, clGray));
  EXPECT_TRUE(PixelIs(C, 1, 1, clWhite));
  // (235, 177) is the bottom-right pixel of the 236 x 178 control.
  EXPECT_TRUE(PixelIs(C, 235, 177, clWhite));
}

// Selecting mark 10 draws a navy box filled with white, and the symbol turns navy. The box is
// probed on its first and last inside columns, 14 left of x + 3 and 13 right of it; one column
// further right is background again.
TEST_F(MarkSelTest, SelectedMarkSitsOnItsBoxAndDisabledTurnsGrey) {
  Sel->SetSelected(10);
  const TPoint p = Sel->MarkCoords(10);
  // The box runs from x + 3 - 14 to x + 3 + 14 (outside).
  EXPECT_TRUE(PixelIs(C, p.X + 3 - 14, p.Y + 3, clNavy));
  EXPECT_TRUE(PixelIs(C, p.X + 3 + 13, p.Y + 3, clNavy));
  EXPECT_TRUE(PixelIs(C, p.X - 8, p.Y, clWhite));
  EXPECT_TRUE(PixelIs(C, p.X + 2, p.Y + 2, clNavy)) << "the symbol in the selected colour";
  EXPECT_TRUE(PixelIs(C, p.X + 3 + 14, p.Y + 3, clBtnFace));

  // Disabling repaints in greys: box fill 0xDEDEDE, box border grey, background silver, cross
  // grey. Messages are processed first so the repaint has happened before the probes.
  Sel->SetEnabled(false);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(C, p.X - 8, p.Y, 0xDEDEDE));
  EXPECT_TRUE(PixelIs(C, p.X + 3 - 14, p.Y + 3, clGray));
  EXPECT_TRUE(PixelIs(C, 10, 16, clSilver));
  EXPECT_TRUE(PixelIs(C, 16, 16, clGray));
}

// Hiding a mark removes its cell, so each later mark moves back one position: 6 takes 5's place
// and 7 takes 6's.
TEST_F(MarkSelTest, HiddenMarksCloseUpTheGrid) {
  const TPoint five = Sel->MarkCoords(5), six = Sel->MarkCoords(6);
  Sel->SetMarkVisible(5, false);
  Sel->CalcLayout();
  EXPECT_EQ(Sel->MarkCoords(6), five);
  EXPECT_EQ(Sel->MarkCoords(7), six);
  EXPECT_FALSE(Sel->MarkVisible(5));
  // Mark 0 refuses to be hidden, indices 52 and -1 must be accepted without failing, and reading
  // an index outside the range returns mark 0's flag, which stays true because mark 0 cannot be
  // hidden.
  Sel->SetMarkVisible(0, false);
  EXPECT_TRUE(Sel->MarkVisible(0)) << "mark 0 cannot be hidden";
  Sel->SetMarkVisible(52, false);
  Sel->SetMarkVisible(-1, false);
  EXPECT_TRUE(Sel->MarkVisible(99)) << "outside 0..51 reads mark 0's flag";
  // ShowAllMarks clears every hidden flag, here mark 5's.
  Sel->ShowAllMarks();
  EXPECT_TRUE(Sel->MarkVisible(5));
}

TEST_F(MarkSelTest, WithAllHiddenAnyClickPicksTheZero) {
  // With only mark 0 visible it is the nearest mark to every point, so even a click at (200, 150),
  // far from it, selects 0; the generic OnClick is recorded before the mark-click event.
  Sel->HideAllMarks();
  for (int i = 1; i < NumMarks; ++i) EXPECT_FALSE(Sel->MarkVisible(i));
  EXPECT_TRUE(Sel->MarkVisible(0));
  EXPECT_TRUE(PixelIs(C, 16, 16, clBlack));
  Automation::Click(Sel, 200, 150);
  EXPECT_EQ(Sel->Selected(), 0);
  ASSERT_EQ(Events.size(), 2u);
  EXPECT_EQ(Events[0], "OnClick");
  EXPECT_EQ(Events[1], "click 200,150 mark 0");
}

TEST_F(MarkSelTest, AClickPicksTheNearestVisibleMark) {
  struct Case {
    TPoint At;
    int Mark;
  };
  // Cells of 30 (a width of 244) put layout points at 15, 45, 75 ...: halfway points tie.
  Sel->SetWidth(244);
  // The height grows from 178 to 184 as well, so rows are also 30 apart, which puts mark 47 at (15
  // + 7 * 30, 15 + 5 * 30) = (225, 165) as the last case expects. The (60, 30) case is equally far
  // from 1, 2, 9 and 10 and picks 1, the lowest number.
  Sel->SetHeight(184);
  const std::vector<Case> cases = {
      {{45, 15}, 1},    // on mark 1's point
      {{30, 15}, 0},    // halfway between 0 and 1: the lower number
      {{31, 15}, 1},    //
      {{243, 15}, 7},   // far right of the first row
      {{60, 30}, 1},    // equally near 1, 2, 9 and 10
      {{243, 183}, 47}, // bottom right: 47 at (225, 165) beats 48..51 in the row below the edge
  };
  // Events is cleared for each case, and the last recorded event must carry both the press point
  // and the mark now selected.
  for (const Case& c : cases) {
    Events.clear();
    Application->AdvanceTime(1000);  // no double click
    Automation::Click(Sel, c.At.X, c.At.Y);
    EXPECT_EQ(Sel->Selected(), c.Mark) << c.At.X << "," << c.At.Y;
    ASSERT_FALSE(Events.empty());
    EXPECT_EQ(Events.back(), "click " + std::to_string(c.At.X) + "," + std::to_string(c.At.Y) + " mark " +
                                 std::to_string(Sel->Selected()));
  }
}

// A double click on mark 20's coordinates both selects it and fires the double-click event with
// that mark; only its presence among the recorded events is checked.
TEST_F(MarkSelTest, DoubleClickReportsTheMarkToItsOwnEvent) {
  const TPoint p = Sel->MarkCoords(20);
  Automation::DblClick(Sel, p.X, p.Y);
  EXPECT_EQ(Sel->Selected(), 20);
  EXPECT_NE(std::find(Events.begin(), Events.end(), "dblclick 20"), Events.end());
}

// A left-button release sent straight to the control at (-1, -1) must pick nothing: the selection
// keeps its starting value -1 and no mark-click is recorded, though a lone OnClick is allowed.
TEST_F(MarkSelTest, ReleaseAtMinusOneIsIgnored) {
  Sel->Perform(WM_LBUTTONUP, 0, MakeLParam(-1, -1));
  EXPECT_EQ(Sel->Selected(), -1);
  EXPECT_TRUE(Events.empty() || Events.back() == "OnClick");
}

TEST_F(MarkSelTest, HoverHighlightsTheNearestAndRestoresTheFormer) {
  const TPoint p3 = Sel->MarkCoords(3), p4 = Sel->MarkCoords(4);
  // Moving just right of mark 3's coordinates makes it the highlighted mark, drawn in a red box.
  Automation::MouseMove(Sel, p3.X + 1, p3.Y);
  EXPECT_EQ(Sel->LastHiLite(), 3);
  // The highlight box runs from x + 4 - 14 to x + 2 + 14 (outside); the symbol in white.
  EXPECT_TRUE(PixelIs(C, p3.X - 10, p3.Y, clRed));
  EXPECT_TRUE(PixelIs(C, p3.X + 15, p3.Y, clRed));
  EXPECT_TRUE(PixelIs(C, p3.X + 2 - 3, p3.Y + 2, clWhite));
  // Moving on to mark 4 must repaint mark 3 as it was, background around a black symbol, while
  // mark 4 takes the red box.
  Automation::MouseMove(Sel, p4.X, p4.Y + 2);
  EXPECT_EQ(Sel->LastHiLite(), 4);
  EXPECT_TRUE(PixelIs(C, p3.X - 10, p3.Y, clBtnFace));
  EXPECT_TRUE(PixelIs(C, p3.X + 2 - 3, p3.Y + 2, clBlack));
  EXPECT_TRUE(PixelIs(C, p4.X - 10, p4.Y, clRed));
}

// The selection accepts -1 to 51: 52 leaves the starting -1 in place, and -2 keeps the 51 set
// before it. Column and row counts ignore 0, 52 and -3, keeping the defaults 8 and 6, and accept
// the extremes 51 and 1.
TEST_F(MarkSelTest, SettersKeepTheirRanges) {
  Sel->SetSelected(52);
  EXPECT_EQ(Sel->Selected(), -1);
  Sel->SetSelected(51);
  EXPECT_EQ(Sel->Selected(), 51);
  Sel->SetSelected(-2);
  EXPECT_EQ(Sel->Selected(), 51);
  Sel->SetSelected(-1);
  EXPECT_EQ(Sel->Selected(), -1);
  for (int bad : {0, 52, -3}) {
    Sel->SetNrOfColumns(bad);
    Sel->SetNrOfRows(bad);
  }
  EXPECT_EQ(Sel->NrOfColumns(), 8);
  EXPECT_EQ(Sel->NrOfRows(), 6);
  Sel->SetNrOfColumns(51);
  Sel->SetNrOfRows(1);
  EXPECT_EQ(Sel->NrOfColumns(), 51);
  EXPECT_EQ(Sel->NrOfRows(), 1);
}

// Changing the mark colour repaints the control, and OnPaint runs after each paint, so at least
// one call is counted and the cross centre now shows blue.
TEST_F(MarkSelTest, OnPaintFollowsEachPaint) {
  int painted = 0;
  Sel->SetOnPaint([&](TObject*) { ++painted; });
  Sel->SetColorMarks(clBlue);
  EXPECT_GE(painted, 1);
  EXPECT_TRUE(PixelIs(C, 16, 16, clBlue));
}

// The event name Picked is resolved through handlers. The width is read as 180, while the height
// keeps its initial 178 and is never written. Writing, reading the written text into a fresh form
// and writing again must give the same text, and the event keeps its handler name.
TEST_F(MarkSelTest, FormFileRoundTrip) {
  TEventHandlers handlers;
  int picked = -1;
  handlers.Add<TMarkClickEvent>("Picked", [&](TObject*, int, int, int Mark) { picked = Mark; });
  const char* text =
      "object F: TForm\n"
      "  object M: TMarkSel\n"
      "    Left = 2\n"
      "    Top = 3\n"
      "    Width = 180\n"
      "    ColorMarks = clMaroon\n"
      "    ColorSelBG = clYellow\n"
      "    FrameStyle = frmSunken\n"
      "    NrOfColumns = 6\n"
      "    NrOfRows = 9\n"
      "    Selected = 12\n"
      "    ShowZeroAsCross = False\n"
      "    Enabled = False\n"
      "    OnMarkClick = Picked\n"
      "  end\n"
      "end\n";
  auto form = std::make_unique<TForm>(nullptr);
  ReadFormText(form.get(), text, handlers);
  auto* m = dynamic_cast<TMarkSel*>(form->FindComponent("M"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ColorMarks(), clMaroon);
  EXPECT_EQ(m->FrameStyle(), frmSunken);
  EXPECT_EQ(m->NrOfColumns(), 6);
  EXPECT_EQ(m->NrOfRows(), 9);
  EXPECT_EQ(m->Selected(), 12);
  EXPECT_FALSE(m->ShowZeroAsCross());
  EXPECT_FALSE(m->Enabled());
  EXPECT_EQ(m->Width(), 180);
  EXPECT_EQ(m->Height(), 178);
  const std::string written = WriteFormText(form.get());
  auto again = std::make_unique<TForm>(nullptr);
  ReadFormText(again.get(), written, handlers);
  EXPECT_EQ(WriteFormText(again.get()), written);
  EXPECT_NE(written.find("OnMarkClick = Picked"), std::string::npos);
  EXPECT_EQ(written.find("Height"), std::string::npos) << "the initial height is not written";
}

}  // namespace
