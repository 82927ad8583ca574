// TProgBar: bar pixels for each colour mapping and direction, the plain default bar, the grid, the
// value text and its rotation, the auto-increment timer on the virtual clock and its failure.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <cmath>
#include <limits>
#include <string>

#include "indicators/orv_progbar.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/graphics_picture.h"
#include "support/temp_drive.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

class ProgBarTest : public testsupport::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Form->SetBounds(0, 0, 1100, 1100);
    Bar = new TProgBar(Form);
    Bar->SetName("Bar1");
    Bar->SetParent(Form);
    Application->ProcessMessages();
    C = Form->Canvas();
  }
  TProgBar* Bar = nullptr;
  TCanvas* C = nullptr;
};

TEST_F(ProgBarTest, DefaultBarIsBlueUpToTenPercentWithItsValueText) {
  EXPECT_EQ(Bar->Width(), 300);
  EXPECT_EQ(Bar->Height(), 28);
  // 4 + Round(292 * 0.1) = 33: columns 4..32 are bar, below the sunken inner frame's lines.
  EXPECT_TRUE(PixelIs(C, 30, 14, clBlue));
  EXPECT_TRUE(PixelIs(C, 33, 14, clSilver));
  EXPECT_TRUE(PixelIs(C, 150, 2, clSilver));   // margin
  EXPECT_TRUE(PixelIs(C, 1, 10, clWhite));     // raised outer frame: light line at 1 ...
  EXPECT_TRUE(PixelIs(C, 0, 10, clGray));      // ... inside the shadow outline
  EXPECT_TRUE(PixelIs(C, 5, 10, clBlack));     // sunken inner frame: dark line at ML + 1
  EXPECT_EQ(Bar->ValueText(), "10");
  // The text "10" is centred on (14, 14): ink of the window-text colour left and right of x = 14.
  int left = 0, right = 0;
  for (int y = 8; y < 21; ++y)
    for (int x = 6; x < 23; ++x)
      if (C->Pixels(x, y) == ColorToRGB(clWindowText)) (x < 14 ? left : right)++;
  EXPECT_GT(left, 3);
  EXPECT_GT(right, 3);
}

// The gradient index at column (row) k of a bar 1024 pixels long inside, for each mapping at 0, 37
// and 100 percent, in both directions the bar draws. -1: the background shows (no bar).
TEST_F(ProgBarTest, GradientIndexPerMappingAndValue) {
  struct Case {
    TColorMapping Mapping;
    double Value;
    int K;
    int Index;
  };
  // 37 %: n = Round(1024 * 0.37) = 379.
  const Case cases[] = {
      {cgmCover, 0, 0, -1},       {cgmStretch, 0, 0, -1},      {cgmMove, 0, 0, -1},
      {cgmCover, 37, 0, 0},       {cgmCover, 37, 378, 378},    {cgmCover, 37, 379, -1},
      {cgmStretch, 37, 0, 0},     {cgmStretch, 37, 378, 1020}, {cgmStretch, 37, 200, 540},
      {cgmMove, 37, 0, 645},      {cgmMove, 37, 378, 1023},    {cgmMove, 37, 379, -1},
      {cgmCover, 100, 512, 512},  {cgmCover, 100, 1023, 1022}, {cgmStretch, 100, 1023, 1022},
      {cgmMove, 100, 0, 1},       {cgmMove, 100, 1023, 1023},
  };
  Bar->SetTextVisible(false);
  Bar->SetShowColorGradient(true);
  Bar->SetFrameStyleInner(frmNone);
  for (TDirection dir : {growRightward, growUpward}) {
    if (dir == growRightward)
      Bar->SetBounds(0, 0, 1032, 40);
    else
      Bar->SetBounds(0, 0, 40, 1032);
    Bar->SetDirection(dir);
    for (const Case& c : cases) {
      Bar->SetColorMapMode(c.Mapping);
      Bar->SetValue(c.Value);
      Bar->Repaint();
      const int x = dir == growRightward ? 4 + c.K : 20, y = dir == growRightward ? 20 : 1032 - 4 - 1 - c.K;
      const TColor want = c.Index < 0 ? clSilver : Bar->BarColors(c.Index);
      EXPECT_TRUE(PixelIs(C, x, y, want))
          << (dir == growRightward ? "rightward" : "upward") << ", mapping " << c.Mapping << ", value "
          << c.Value << ", k " << c.K;
    }
  }
}

TEST_F(ProgBarTest, ColorMinAndMaxBlendTheEntriesBetween) {
  EXPECT_EQ(Bar->BarColors(0), 0xFF0000u);
  EXPECT_EQ(Bar->BarColors(1023), 0x0000FFu);
  EXPECT_EQ(Bar->BarColors(511), 0x7F007Fu);  // trunc(255 - 255 * 511 / 1023), trunc(255 * 511 / 1023)
  Bar->SetBarColors(5, clLime);
  EXPECT_EQ(Bar->BarColors(5), clLime);
  Bar->SetColorMax(0x00FF00);
  EXPECT_EQ(Bar->ColorMin(), 0xFF0000u);
  EXPECT_NE(Bar->BarColors(5), clLime) << "ColorMax blends entry 5 anew";
  EXPECT_EQ(Bar->BarColors(1022), 0x00FE00u);  // green 255 * 1022 / 1023 = 254.75, blue 0.25
  // Indexes outside the table read black and are ignored when written.
  Bar->SetBarColors(-1, clRed);
  Bar->SetBarColors(1024, clRed);
  EXPECT_EQ(Bar->BarColors(-1), clBlack);
  EXPECT_EQ(Bar->BarColors(1024), clBlack);
}

TEST_F(ProgBarTest, GridMarksTheFilledPartEveryGridDistPixels) {
  Bar->SetTextVisible(false);
  Bar->SetFrameStyleInner(frmNone);
  Bar->SetColorGrid(clYellow);
  Bar->SetGridDist(10);
  Bar->SetValue(50);  // 4 + Round(292 * 0.5) = 150
  for (int x : {4, 14, 144, 154}) EXPECT_TRUE(PixelIs(C, x, 14, x <= 150 ? clYellow : clSilver)) << x;
  EXPECT_TRUE(PixelIs(C, 15, 14, clBlue));
  Bar->SetBounds(0, 0, 40, 208);  // upward: lines from y = 203 every 10 upwards
  Bar->SetDirection(growUpward);
  EXPECT_TRUE(PixelIs(C, 20, 203, clYellow));
  EXPECT_TRUE(PixelIs(C, 20, 193, clYellow));
  EXPECT_TRUE(PixelIs(C, 20, 198, clBlue));
}

TEST_F(ProgBarTest, ValuesOutsideTheRangeAndAnEmptyRangeStayBounded) {
  Bar->SetTextVisible(false);
  Bar->SetShowColorGradient(true);
  Bar->SetValue(250);  // past the inner area: drawn to the control's edge
  EXPECT_TRUE(PixelIs(C, 297, 14, Bar->BarColors(int(Round(293.0 * 1023 / 730)))));
  for (double v : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
    Bar->SetValue(v);
    Bar->Repaint();
  }
  Bar->SetRange(5, 5);
  Bar->SetValue(6);
  EXPECT_TRUE(PixelIs(C, 10, 14, Bar->BarColors(21)));  // full: Round(6 * 1023 / 292)
  Bar->SetValue(5);
  EXPECT_TRUE(PixelIs(C, 10, 14, clSilver));
  Bar->SetValue(-3);
  Bar->SetShowColorGradient(false);
  Bar->SetRange(0, 100);
  EXPECT_TRUE(PixelIs(C, 2, 14, clSilver)) << "a value below Min draws no bar into the margin";
}

TEST_F(ProgBarTest, ValueTextFollowsTextDecPlaces) {
  struct Case {
    double Value;
    int Places;
    const char* Text;
  };
  const Case cases[] = {
      {10, 0, "10"},           {3.14159, 2, "3.14"},       {-2.5, 1, "-2.5"},
      {0.5, 10, "0.5000000000"}, {1234.5678, -2, "1.235E+0003"}, {1234.5678, -1, "1.235E+03"},
      {-1e-5, -1, "-1.000E-05"}, {1e123, -1, "***********"}, {1e123, -2, "1.000E+0123"},
  };
  for (const Case& c : cases) {
    Bar->SetValue(c.Value);
    Bar->SetTextDecPlaces(c.Places);
    EXPECT_EQ(Bar->ValueText(), c.Text) << c.Value << " with " << c.Places;
  }
  Bar->SetOnShowValue([](TObject*, std::string& Text) { Text += " %"; });
  Bar->SetTextDecPlaces(0);
  Bar->SetValue(42);
  EXPECT_EQ(Bar->ValueText(), "42 %");
}

// Turned by 90 degrees the text runs upwards: its ink is taller than wide, and with centred
// alignment its middle lies on (TextPosX, TextPosY).
TEST_F(ProgBarTest, RotatedTextRunsAlongTheAngle) {
  Bar->SetBounds(0, 0, 60, 300);
  Bar->SetDirection(growUpward);
  Bar->SetValue(0);
  Bar->SetColorBackGnd(clWhite);
  Bar->SetTextDecPlaces(4);
  Bar->SetValue(12.5);
  Bar->SetRange(100, 200);  // no bar
  Bar->SetTextPosX(30);
  Bar->SetTextPosY(150);
  Bar->SetTextAngle(90);
  int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
  for (int y = 7; y < 293; ++y)
    for (int x = 7; x < 53; ++x)
      if (C->Pixels(x, y) != clWhite) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, 0) << "no text drawn";
  EXPECT_GT(maxY - minY, 2 * (maxX - minX));
  EXPECT_NEAR((minY + maxY) / 2.0, 150, 3);
  EXPECT_NEAR((minX + maxX) / 2.0, 30, 4);
}

TEST_F(ProgBarTest, SettersClampOrSortTheirValues) {
  Bar->SetRange(5, 1);
  EXPECT_EQ(Bar->Min(), 1);
  EXPECT_EQ(Bar->Max(), 5);
  Bar->SetRepeatInterval(3);
  EXPECT_EQ(Bar->RepeatInterval(), 10);
  Bar->SetStartInterval(-1);
  EXPECT_EQ(Bar->StartInterval(), 10);
  Bar->SetAutoIncStep(2.5);
  Bar->SetAutoIncStep(0);
  EXPECT_EQ(Bar->AutoIncStep(), 2.5);
  Bar->SetTextDecPlaces(20);
  EXPECT_EQ(Bar->TextDecPlaces(), 10);
  Bar->SetTextDecPlaces(-7);
  EXPECT_EQ(Bar->TextDecPlaces(), -2);
  Bar->SetTextAngle(-5);
  EXPECT_EQ(Bar->TextAngle(), 0);
  Bar->SetTextAngle(400);
  EXPECT_EQ(Bar->TextAngle(), 360);
  Bar->SetTextPosX(1000);
  EXPECT_EQ(Bar->TextPosX(), 300);
  Bar->SetTextPosY(-4);
  EXPECT_EQ(Bar->TextPosY(), 0);
}

TEST_F(ProgBarTest, AutoIncStepsAfterTheStartThenEveryRepeatInterval) {
  std::vector<double> seen;
  Bar->SetOnAutoInc([&](TObject* Sender) {
    // The handler comes after the redraw: the bar already shows the new value.
    auto* bar = dynamic_cast<TProgBar*>(Sender);
    ASSERT_NE(bar, nullptr);
    seen.push_back(bar->Value());
  });
  Bar->SetAutoInc(true);
  Application->AdvanceTime(1499);
  EXPECT_EQ(Bar->Value(), 10);
  Application->AdvanceTime(1);
  EXPECT_EQ(Bar->Value(), 11);
  EXPECT_TRUE(PixelIs(C, 4 + 31, 14, clBlue));  // 4 + Round(292 * 0.11) = 36
  Application->AdvanceTime(699);
  EXPECT_EQ(Bar->Value(), 11);
  Application->AdvanceTime(1);
  EXPECT_EQ(Bar->Value(), 12);
  Application->AdvanceTime(1400);
  EXPECT_EQ(seen, (std::vector<double>{11, 12, 13, 14}));
  Bar->SetAutoInc(false);
  Application->AdvanceTime(5000);
  EXPECT_EQ(Bar->Value(), 14);
}

TEST_F(ProgBarTest, AnExceptionInATickGoesToTheApplicationAndTheTimerRuns) {
  Bar->SetOnAutoInc([](TObject*) { throw Exception("handler failed"); });
  Bar->SetAutoInc(true);
  Application->AdvanceTime(1500 + 700);
  EXPECT_EQ(Application->ExceptionCount(), 2);
  EXPECT_EQ(Application->LastException(), "handler failed");
  EXPECT_EQ(Bar->Value(), 12);
}

TEST_F(ProgBarTest, ARefusedTimerRaisesAndLeavesTheBarUsable) {
  Application->SetRefuseTimers(true);
  try {
    Bar->SetAutoInc(true);
    FAIL() << "no exception";
  } catch (const EORVProgBar& e) {
    EXPECT_EQ(std::string(e.Message()), "Component \"Bar1\": no timer available");
  }
  Bar->SetValue(50);
  EXPECT_TRUE(PixelIs(C, 140, 14, clBlue));
  // Once timers are there again, setting an interval starts it.
  Application->SetRefuseTimers(false);
  Bar->SetRepeatInterval(100);
  Application->AdvanceTime(100);
  EXPECT_EQ(Bar->Value(), 51);
}

TEST_F(ProgBarTest, AssignCopiesTheLookButNotTheTimer) {
  Bar->SetColorMin(clGreen);
  Bar->SetShowColorGradient(true);
  Bar->SetMarginLeft(9);
  Bar->SetTextAngle(45);
  Bar->SetAutoIncStep(3);
  Bar->SetValue(77);
  auto* other = new TProgBar(Form);
  other->Assign(Bar);
  EXPECT_EQ(other->ColorMin(), clGreen);
  EXPECT_EQ(other->BarColors(300), Bar->BarColors(300));
  EXPECT_TRUE(other->ShowColorGradient());
  EXPECT_EQ(other->MarginLeft(), 9);
  EXPECT_EQ(other->TextAngle(), 45);
  EXPECT_EQ(other->Value(), 77);
  EXPECT_EQ(other->AutoIncStep(), 1.0);
}

}  // namespace

namespace {

// The background image is a file from outside: one that loads is stretched over the inner area,
// one that does not changes nothing.
TEST_F(ProgBarTest, BackgroundImageLoadsOrIsIgnored) {
  testsupport::TempDrive drive;
  TBitmap picture(8, 8);
  picture.Canvas()->Brush()->SetColor(clTeal);
  picture.Canvas()->FillRect(TRect(0, 0, 8, 8));
  picture.SaveToFile("C:\\teal.bmp");
  std::ofstream(drive.Root() / "broken.bmp") << "BM and nothing else";

  Bar->SetTextVisible(false);
  Bar->SetBackGroundImg("C:\\teal.bmp");
  EXPECT_EQ(Bar->BackGroundImg(), "C:\\teal.bmp");
  EXPECT_TRUE(PixelIs(C, 200, 14, clTeal));
  for (const char* bad : {"C:\\broken.bmp", "C:\\missing.bmp", "C:\\..\\..\\etc\\passwd"}) {
    Bar->SetBackGroundImg(bad);
    EXPECT_EQ(Bar->BackGroundImg(), "C:\\teal.bmp") << bad;
    EXPECT_TRUE(PixelIs(C, 200, 14, clTeal)) << bad;
  }
  // PNG and JPEG load as well; JPEG is lossy, so its fill is only close to the colour.
  picture.Canvas()->Brush()->SetColor(clMaroon);
  picture.Canvas()->FillRect(TRect(0, 0, 8, 8));
  TPngImage asPng;
  asPng.Assign(&picture);
  asPng.SaveToFile("C:\\maroon.png");
  Bar->SetBackGroundImg("C:\\maroon.png");
  EXPECT_EQ(Bar->BackGroundImg(), "C:\\maroon.png");
  EXPECT_TRUE(PixelIs(C, 200, 14, clMaroon));
  TJPEGImage asJpeg;
  picture.Canvas()->Brush()->SetColor(clNavy);
  picture.Canvas()->FillRect(TRect(0, 0, 8, 8));
  asJpeg.Assign(&picture);
  asJpeg.SaveToFile("C:\\navy.jpg");
  Bar->SetBackGroundImg("C:\\navy.jpg");
  EXPECT_EQ(Bar->BackGroundImg(), "C:\\navy.jpg");
  const TColor seen = C->Pixels(200, 14);
  EXPECT_LE(GetRValue(seen) + GetGValue(seen), 24) << std::hex << seen;
  EXPECT_GE(GetBValue(seen), 0x70) << std::hex << seen;

  Bar->SetBackGroundImg("");
  EXPECT_EQ(Bar->BackGroundImg(), "");
  EXPECT_TRUE(PixelIs(C, 200, 14, clSilver));
}

}  // namespace
