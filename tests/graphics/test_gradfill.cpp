// TGradFill: band pixels against hand-computed colours, the flip rules, grid, frame and OnPaint.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/orv_gradfill.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

// Gives every test a fresh TGradFill on the form that FormTest provides.
class GradFillTest : public testsupport::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // Form is both owner and parent, so the fill is painted on the form.
    Fill = new TGradFill(Form);
    Fill->SetParent(Form);
    // Running the message queue lets the first paint happen before any pixel is read.
    Application->ProcessMessages();
  }
  // Paints pending changes, so the pixels read next show the current settings.
  void Show() { Application->ProcessMessages(); }
  TGradFill* Fill = nullptr;
};

}  // namespace

// Each expected colour is worked out by hand from the band rules: rows MulDiv(k, 121, 16) and
// channels x0 + MulDiv(k, dx, N), MulDiv rounding halves away from zero.
TEST_F(GradFillTest, PixelsAtNamedPointsFollowTheBandFormula) {
  // Width serves as both width and height, so every fill is square; X and Y name the pixel to
  // check.
  struct Case {
    const char* What;
    TGradType Type;
    int N;
    TColor First, Last;
    int Width, X, Y;
    TColor Expected;
  };
  // TColor holds red in the low byte, so clMaroon is 0x000080 and clYellow is 0x00FFFF: red goes
  // from 128 to 255 (dx 127), green from 0 to 255 (dx 255), and 0x0070B8 reads as red 184, green
  // 112. In mid-band types the middle band takes ColorLast and the bands on either side run back
  // towards ColorFirst.
  const Case cases[] = {
      {"default top row: maroon", gtHoriz, 16, clMaroon, clYellow, 121, 60, 0, 0x000080},
      // band 7 ends at row 60 (MulDiv(8, 121, 16) = 60.5 -> 61): r 128 + 55.56 -> 184, g 111.56 -> 112
      {"last row of band 7", gtHoriz, 16, clMaroon, clYellow, 121, 5, 60, 0x0070B8},
      // band 8: r 128 + 63.5 -> 192, g 127.5 -> 128
      {"first row of band 8", gtHoriz, 16, clMaroon, clYellow, 121, 5, 61, 0x0080C0},
      // band 15 stops one step short of yellow: r 128 + 119.06 -> 247, g 239.06 -> 239
      {"bottom row one step short", gtHoriz, 16, clMaroon, clYellow, 121, 60, 120, 0x00EFF7},
      {"mid band, left column", gtMidBandVert, 16, clMaroon, clYellow, 121, 0, 50, 0x000080},
      {"mid band, right column", gtMidBandVert, 16, clMaroon, clYellow, 121, 120, 50, 0x000080},
      {"mid band, middle band is ColorLast", gtMidBandVert, 16, clMaroon, clYellow, 121, 64, 50, 0x00FFFF},
      // band 9 (columns 68..75) falls back to MulDiv(6, dx, 8): r 128 + 95.25 -> 223, g 191.25 -> 191
      {"mid band falling", gtMidBandVert, 16, clMaroon, clYellow, 121, 70, 50, 0x00BFDF},
      // white to black in 4 columns of 25: 255 + MulDiv(1, -255, 4) = 255 - 64
      {"falling channels round away from zero", gtVert, 4, clWhite, clBlack, 100, 30, 10, 0xBFBFBF},
      {"falling channels, last band", gtVert, 4, clWhite, clBlack, 100, 99, 10, 0x404040},
      {"mid band horizontal, three bands: middle", gtMidBandHoriz, 3, clBlack, clWhite, 100, 50, 50, 0xFFFFFF},
      {"mid band horizontal, three bands: bottom", gtMidBandHoriz, 3, clBlack, clWhite, 100, 50, 99, 0x000000},
      {"one band, horizontal", gtHoriz, 1, clRed, clBlue, 121, 120, 120, 0x0000FF},
      {"one band, vertical", gtVert, 1, clRed, clBlue, 121, 120, 120, 0x0000FF},
      {"one band, mid horizontal", gtMidBandHoriz, 1, clRed, clBlue, 121, 120, 120, 0x0000FF},
      {"one band, mid vertical", gtMidBandVert, 1, clRed, clBlue, 121, 120, 120, 0x0000FF},
      {"system colour counts with its value", gtHoriz, 1, clBtnFace, clBlack, 121, 3, 3, ColorToRGB(clBtnFace)},
  };
  // Each case sets all six settings again, so nothing carries over from the previous row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Fill->SetWidth(c.Width);
    Fill->SetHeight(c.Width);
    Fill->SetFillType(c.Type);
    Fill->SetNrColors(c.N);
    Fill->SetColorFirst(c.First);
    Fill->SetColorLast(c.Last);
    Show();
    EXPECT_TRUE(PixelIs(Fill->Canvas(), c.X, c.Y, c.Expected));
  }
}

// From the default maroon and yellow, flipping swaps what the getters report. A setter called
// while flipped writes to the other side, so after unflipping SetColorFirst(clRed) shows up as
// ColorLast and SetColorLast(clGreen) as ColorFirst.
TEST_F(GradFillTest, FlippingSwapsTheColoursAsSetAndSettersWriteThroughTheFlip) {
  Fill->SetColorFlipped(true);
  EXPECT_EQ(Fill->ColorFirst(), clYellow);
  EXPECT_EQ(Fill->ColorLast(), clMaroon);
  Fill->SetColorFirst(clRed);
  Fill->SetColorFlipped(false);
  EXPECT_EQ(Fill->ColorFirst(), clMaroon);
  EXPECT_EQ(Fill->ColorLast(), clRed);
  Fill->SetColorFlipped(true);
  Fill->SetColorLast(clGreen);
  Fill->SetColorFlipped(false);
  EXPECT_EQ(Fill->ColorFirst(), clGreen);
  EXPECT_EQ(Fill->ColorLast(), clRed);
}

TEST_F(GradFillTest, OutOfRangeSettingsAreLimitedOrIgnored) {
  // Colour counts are limited to the range 1..255.
  const std::pair<int, int> counts[] = {{0, 1}, {-7, 1}, {1000, 255}, {255, 255}, {2, 2}};
  for (auto [given, stored] : counts) {
    Fill->SetNrColors(given);
    EXPECT_EQ(Fill->NrColors(), stored) << given;
  }
  // A fill type or grid mode outside its enumeration leaves the property reading gtHoriz or
  // gmNone.
  Fill->SetFillType(static_cast<TGradType>(9));
  EXPECT_EQ(Fill->FillType(), gtHoriz);
  Fill->SetGridMode(static_cast<TGridMode>(-1));
  EXPECT_EQ(Fill->GridMode(), gmNone);
}

// Four bands on a 100-pixel square put the grid lines at 25, 50 and 75. The lines show even though
// every band is white, and the outer edge at 0 gets none.
TEST_F(GradFillTest, GridLinesDivideTheAreaWhateverTheDirection) {
  Fill->SetBounds(0, 0, 100, 100);
  Fill->SetNrColors(4);
  Fill->SetColorFirst(clWhite);
  Fill->SetColorLast(clWhite);
  Fill->SetGridColor(clRed);
  Fill->SetGridMode(gmBoth);
  Show();
  TCanvas* c = Fill->Canvas();
  EXPECT_TRUE(PixelIs(c, 10, 25, clRed));
  EXPECT_TRUE(PixelIs(c, 25, 10, clRed));
  EXPECT_TRUE(PixelIs(c, 75, 90, clRed));
  EXPECT_TRUE(PixelIs(c, 10, 24, clWhite));
  EXPECT_TRUE(PixelIs(c, 26, 26, clWhite));
  EXPECT_TRUE(PixelIs(c, 0, 0, clWhite));  // no line on the outer edge
  // gmVert keeps only the vertical lines: column 50 stays red while row 25 turns white again.
  Fill->SetGridMode(gmVert);
  Show();
  EXPECT_TRUE(PixelIs(c, 10, 25, clWhite));
  EXPECT_TRUE(PixelIs(c, 50, 10, clRed));
}

// The frame draws only its lines: the bands inside and under a frmNone edge stay.
TEST_F(GradFillTest, FrameDrawsLinesOverTheBands) {
  // A single lime band; frmSunken draws gray on the top-left and white on the bottom-right, each
  // one pixel wide, and leaves (1, 1) lime.
  Fill->SetBounds(0, 0, 50, 40);
  Fill->SetNrColors(1);
  Fill->SetColorFirst(clLime);
  Fill->SetFrameStyle(frmSunken);
  Show();
  TCanvas* c = Fill->Canvas();
  EXPECT_TRUE(PixelIs(c, 0, 0, clGray));
  EXPECT_TRUE(PixelIs(c, 49, 39, clWhite));
  EXPECT_TRUE(PixelIs(c, 1, 1, clLime));
  EXPECT_TRUE(PixelIs(c, 25, 20, clLime));
  // With frmNone the corner pixels show the band itself.
  Fill->SetFrameStyle(frmNone);
  Show();
  EXPECT_TRUE(PixelIs(c, 0, 0, clLime));
  EXPECT_TRUE(PixelIs(c, 49, 39, clLime));
}

TEST_F(GradFillTest, OnPaintDrawsOnTopAfterTheGradient) {
  int calls = 0;
  // The handler checks that Sender is the fill before drawing a 2x2 blue square at (10, 10) over
  // the finished gradient.
  Fill->SetOnPaint([&](TObject* Sender) {
    auto* fill = dynamic_cast<TGradFill*>(Sender);
    if (fill == nullptr) return;
    ++calls;
    fill->Canvas()->Brush()->SetColor(clBlue);
    fill->Canvas()->FillRect(TRect(10, 10, 12, 12));
  });
  Fill->Invalidate();
  Show();
  // At least one call is expected, since more than one paint can run.
  EXPECT_GE(calls, 1);
  EXPECT_TRUE(PixelIs(Fill->Canvas(), 10, 10, clBlue));
  // (12, 5) lies outside the square, so it keeps the maroon of the default first band.
  EXPECT_TRUE(PixelIs(Fill->Canvas(), 12, 5, clMaroon));
}

// An application's bitmap gets the bands at its own size; the frame stays at the control's.
TEST_F(GradFillTest, DrawGradientIntoABitmapOfItsOwn) {
  // Two vertical bands across the 10-pixel bitmap meet at column 5, so column 4 is still black.
  Fill->SetFillType(gtVert);
  Fill->SetNrColors(2);
  Fill->SetColorFirst(clBlack);
  Fill->SetColorLast(clWhite);
  TBitmap bmp(10, 4);
  Fill->DrawGradient(&bmp);
  EXPECT_TRUE(PixelIs(bmp.Canvas(), 4, 3, clBlack));
  EXPECT_TRUE(PixelIs(bmp.Canvas(), 5, 0, 0x808080));  // 0 + MulDiv(1, 255, 2) = 127.5 -> 128
  // A null bitmap must return without raising.
  Fill->DrawGradient(nullptr);
}

TEST_F(GradFillTest, FormFileRoundTripKeepsTheFlippedColours) {
  Form->SetName("Form1");
  Fill->SetName("Fill1");
  // The colours are set while unflipped and then flipped, so the form text is written in the
  // flipped state.
  Fill->SetColorFirst(clRed);
  Fill->SetColorLast(clBlue);
  Fill->SetColorFlipped(true);
  Fill->SetFillType(gtMidBandVert);
  Fill->SetNrColors(7);
  Fill->SetGridMode(gmHoriz);
  Fill->SetGridColor(clLime);
  Fill->SetFrameStyle(frmRidge);
  const std::string text = WriteFormText(Form);
  auto copy = std::make_unique<TForm>(nullptr);
  ReadFormText(copy.get(), text);
  auto* back = dynamic_cast<TGradFill*>(copy->FindComponent("Fill1"));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->ColorFlipped());
  // The copy reports the swapped colours and gives red back as ColorFirst once unflipped.
  EXPECT_EQ(back->ColorFirst(), clBlue);
  EXPECT_EQ(back->ColorLast(), clRed);
  back->SetColorFlipped(false);
  EXPECT_EQ(back->ColorFirst(), clRed);
  EXPECT_EQ(back->FillType(), gtMidBandVert);
  EXPECT_EQ(back->NrColors(), 7);
  EXPECT_EQ(back->GridMode(), gmHoriz);
  EXPECT_EQ(back->GridColor(), clLime);
  EXPECT_EQ(back->FrameStyle(), frmRidge);
  // Flipping back restores the state at save time, so the text written from the copy must match
  // the original exactly.
  back->SetColorFlipped(true);
  EXPECT_EQ(WriteFormText(copy.get()), text);
}
