// TRasterLab: the built-in font's records, dots of a known character in each block mode, widths,
// derived fonts, scrolling one step per timer tick on the virtual clock, and timer failure.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "indicators/orv_rasterlab.h"
#include "support/pixels.h"
#include "support/platform_test.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

// Colour the probes expect for unlit dots in the modes that paint them (rdbmOn and rdbmRaster).
constexpr TColor kOff = 0x404040;

// Each test starts with a 500 x 200 form holding one label named "Lab1", a name the timer error
// message quotes. ProcessMessages paints it before any probe reads the form's canvas C.
class RasterLabTest : public testsupport::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Form->SetBounds(0, 0, 500, 200);
    Lab = new TRasterLab(Form);
    Lab->SetName("Lab1");
    Lab->SetParent(Form);
    Application->ProcessMessages();
    C = Form->Canvas();
  }
  TRasterLab* Lab = nullptr;
  TCanvas* C = nullptr;
};

// LeftMostBit and RightMostBit are the lowest and highest lit bit of a character over all rows.
// For '1', 0x08 and 0x0E start at bit 1 and 0x3E spans bits 1..5, giving 1 and 5. For '.', the
// single 0x08 gives 3 and 3. A blank ' ' still reports the full 0..6.
TEST_F(RasterLabTest, BuiltInFontRecords) {
  struct Case {
    char Ch;
    int Left, Right;
    std::array<uint32_t, 12> Rows;
  };
  const Case cases[] = {
      {' ', 0, 6, {}},
      {'1', 1, 5, {0x00, 0x08, 0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x3E, 0x00, 0x00}},
      {'A', 0, 6, {0x00, 0x08, 0x08, 0x14, 0x14, 0x22, 0x3E, 0x22, 0x22, 0x77, 0x00, 0x00}},
      {'g', 0, 6, {0x00, 0x00, 0x00, 0x00, 0x7E, 0x21, 0x21, 0x21, 0x3E, 0x20, 0x20, 0x1E}},
      {'.', 3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0, 0}},
  };
  // The built-in font is 7 columns by 12 rows, one 32-bit word per row.
  const TRDCharMatrix& m = Lab->CharMatrix();
  EXPECT_EQ(m.FontWidth, 7);
  EXPECT_EQ(m.FontHeight, 12);
  for (const Case& c : cases) {
    const auto u = static_cast<uint8_t>(c.Ch);
    EXPECT_EQ(m.LeftMostBit[u], c.Left) << c.Ch;
    EXPECT_EQ(m.RightMostBit[u], c.Right) << c.Ch;
    for (size_t r = 0; r < 12; ++r) EXPECT_EQ(m.BitData[u][r], c.Rows[r]) << c.Ch << " row " << r;
  }
  // Every printable ASCII character and the letters of the code page have dots; control codes none.
  for (int code = 33; code < 127; ++code) EXPECT_NE(m.BitData[code][1] | m.BitData[code][4] | m.BitData[code][9] |
                                                        m.BitData[code][2] | m.BitData[code][5] | m.BitData[code][11] |
                                                        m.BitData[code][3] | m.BitData[code][6] | m.BitData[code][10],
                                                    0u) << code;
  // Only row 5 is checked for these code-page letters; it is expected to be lit in each of them.
  for (int code : {0xC4, 0xD6, 0xDC, 0xDF, 0xE4, 0xE9, 0xF1, 0xFC}) EXPECT_NE(m.BitData[code][5], 0u) << code;
  // Control codes 0..31 must have an empty row 5.
  for (int code = 0; code < 32; ++code) EXPECT_EQ(m.BitData[code][5], 0u) << code;
}

// "1" at PosX 1, PosY 1 with 3-pixel dots and 1-pixel gaps: its column j (from its first column 1)
// and row k lie at x = 1 + (j - 1) * 4, y = 1 + k * 4.
TEST_F(RasterLabTest, DotsOfAKnownCharacterInEachBlockMode) {
  Lab->SetText("1");
  struct Probe {
    const char* What;
    int X, Y;
    TColor Off, On, Raster;  // expected in rdbmOff, rdbmOn, rdbmRaster
  };
  // With a 4-pixel pitch, the '1' fills a 24-pixel block: columns 1..5 plus one gap column. x = 22
  // lies in that gap column and x = 26 in the next block. rdbmOn paints unlit dots in the glyph's
  // columns and in empty blocks, but not in the gap column; rdbmRaster paints them everywhere.
  const Probe probes[] = {
      {"lit dot (3, 1)", 9, 5, clLime, clLime, clLime},
      {"its last pixel", 11, 7, clLime, clLime, clLime},
      {"lit dot (5, 9)", 17, 37, clLime, clLime, clLime},
      {"unlit dot (1, 1)", 2, 6, clBlack, kOff, kOff},
      {"spacing after dot (3, 1)", 12, 5, clBlack, clBlack, clBlack},
      {"spacing row below row 1", 10, 8, clBlack, clBlack, clBlack},
      {"gap column after the 1", 22, 30, clBlack, clBlack, kOff},
      {"next block", 26, 30, clBlack, kOff, kOff},
  };
  for (TRDBlockMode mode : {rdbmOff, rdbmOn, rdbmRaster}) {
    Lab->SetCharBlockMode(mode);
    for (const Probe& p : probes) {
      // Pick the expected colour matching the current mode from the probe's three columns.
      const TColor want = mode == rdbmOff ? p.Off : mode == rdbmOn ? p.On : p.Raster;
      EXPECT_TRUE(PixelIs(C, p.X, p.Y, want)) << p.What << ", mode " << mode;
    }
  }
  // The sunken frame.
  EXPECT_TRUE(PixelIs(C, 0, 0, clGray));
  EXPECT_TRUE(PixelIs(C, 1, 1, clBlack));
  // The default label is evidently 400 x 68, so (399, 67) is its bottom-right frame pixel.
  EXPECT_TRUE(PixelIs(C, 399, 67, clWhite));
}

TEST_F(RasterLabTest, WidthsFollowProportionalAndTheDots) {
  // Proportional width is (RightMostBit - LeftMostBit + 2) columns at 4 pixels each: '1' takes 6 *
  // 4 = 24 and '.' takes 2 * 4 = 8, giving 32.
  EXPECT_EQ(Lab->CalcTextBitLength("1."), (5 - 1 + 2) * 4 + (3 - 3 + 2) * 4);
  Lab->SetText("ab");  // both five columns wide
  // TextBitLength reports one pixel more than CalcTextBitLength for the same text.
  EXPECT_EQ(Lab->TextBitLength(), 2 * 6 * 4 + 1);
  Lab->SetProportional(false);
  Lab->SetText("1.");
  // Fixed width gives every character FontWidth + 1 = 8 columns, so 2 * 8 * 4 + 1 = 65.
  EXPECT_EQ(Lab->TextBitLength(), 2 * 8 * 4 + 1);
  EXPECT_EQ(Lab->CalcTextBitLength("1.ab"), 4 * 8 * 4);
  // A fixed-width "." sits in a whole cell: its dot in column 3.
  EXPECT_TRUE(PixelIs(C, 32 + 1 + 3 * 4, 1 + 9 * 4, clLime));
}

// AutoHeight is 12 rows times the pitch plus 1. That gives 12 * 4 + 1 = 49 at the default dot
// size, and 6 * 12 + 1 at dot size 5; a ridge frame adds one more pixel. AutoCenter places the
// 36-pixel '1' (6 columns at pitch 6) at (400 - 36) / 2 + 3 = 185.
TEST_F(RasterLabTest, AutoHeightAndAutoCenter) {
  Lab->SetAutoHeight(true);
  EXPECT_EQ(Lab->Height(), 49);
  Lab->SetDotSize(5);
  EXPECT_EQ(Lab->Height(), 1 + 6 * 12);
  Lab->SetFrameStyle(frmRidge);
  Lab->SetAutoHeight(true);
  EXPECT_EQ(Lab->Height(), 2 + 6 * 12);
  Lab->SetText("1");
  Lab->SetAutoCenter(true);
  EXPECT_EQ(Lab->PosX(), (400 - 6 * 6) / 2 + 2 + 1);
  Lab->SetAutoCenter(false);
  EXPECT_EQ(Lab->PosX(), 1);
}

TEST_F(RasterLabTest, SettersClampTheirValues) {
  struct Case {
    const char* Name;
    int Given, Stored;
  };
  // DotSize is clamped to 1..32 and DotSpacing to 0..3, and ScrollInterval has a floor of 10.
  // ScrollIncrement keeps the absolute value with a floor of 1, and INT32_MIN, whose negation
  // overflows, becomes INT32_MAX.
  const Case cases[] = {
      {"DotSize", 0, 1},           {"DotSize", 40, 32},           {"DotSpacing", 5, 3},
      {"DotSpacing", -1, 0},       {"ScrollInterval", 5, 10},     {"ScrollIncrement", -3, 3},
      {"ScrollIncrement", 0, 1},   {"ScrollIncrement", INT32_MIN, INT32_MAX},
  };
  for (const Case& c : cases) {
    const std::string name = c.Name;
    int stored = 0;
    if (name == "DotSize") {
      Lab->SetDotSize(c.Given);
      stored = Lab->DotSize();
    } else if (name == "DotSpacing") {
      Lab->SetDotSpacing(c.Given);
      stored = Lab->DotSpacing();
    } else if (name == "ScrollInterval") {
      Lab->SetScrollInterval(c.Given);
      stored = Lab->ScrollInterval();
    } else {
      Lab->SetScrollIncrement(c.Given);
      stored = Lab->ScrollIncrement();
    }
    EXPECT_EQ(stored, c.Stored) << name << " " << c.Given;
  }
}

// An installed font is rasterised into the same matrix, at most 32 x 32 dots. A space spans half
// the font width, and the name "Default" switches back to the 7-column built-in font.
TEST_F(RasterLabTest, ADerivedFontFollowsTheInstalledFont) {
  Lab->Font()->SetName("Arial");
  Lab->Font()->SetSize(14);
  const TRDCharMatrix& m = Lab->CharMatrix();
  EXPECT_GT(m.FontHeight, 12);
  EXPECT_LE(m.FontHeight, 32);
  EXPECT_GT(m.RightMostBit['W'] - m.LeftMostBit['W'], m.RightMostBit['i'] - m.LeftMostBit['i']);
  EXPECT_EQ(m.LeftMostBit[' '], 0);
  EXPECT_EQ(m.RightMostBit[' '], m.FontWidth / 2);
  // An "l" is one vertical stroke: some column lit over many rows.
  int tall = 0;
  // Count the rows where the leftmost lit column of 'l' is set.
  for (int y = 0; y < 32; ++y) tall += (m.BitData['l'][y] >> m.LeftMostBit['l']) & 1u;
  EXPECT_GT(tall, 8);
  // A huge font is clipped to 32 x 32 dots and painting stays bounded.
  Lab->Font()->SetSize(200);
  EXPECT_LE(Lab->CharMatrix().FontHeight, 32);
  EXPECT_LE(Lab->CharMatrix().FontWidth, 32);
  // Back to the built-in font by name.
  Lab->Font()->SetName("Default");
  EXPECT_EQ(Lab->CharMatrix().FontWidth, 7);
}

// The default interval is evidently 100 ms: 99 ms give no tick and the 100th gives one. Right and
// down add the increment, left and up subtract it.
TEST_F(RasterLabTest, OneScrollStepPerTimerTick) {
  struct Case {
    TRDScrollMode Mode;
    int DX, DY;
  };
  const Case cases[] = {{rdsmRight, 3, 0}, {rdsmLeft, -3, 0}, {rdsmDown, 0, 3}, {rdsmUp, 0, -3}};
  Lab->SetText("1");
  Lab->SetScrollIncrement(3);
  for (const Case& c : cases) {
    int ticks = 0;
    // Each case installs a new handler, so ticks counts only that case's ticks.
    Lab->SetOnScrollTimer([&](TObject* Sender) {
      EXPECT_EQ(dynamic_cast<TRasterLab*>(Sender), Lab);
      ++ticks;
    });
    Lab->SetScrollMode(c.Mode);
    Application->AdvanceTime(99);
    EXPECT_EQ(ticks, 0);
    Application->AdvanceTime(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(Lab->ScrollPosX(), c.DX);
    EXPECT_EQ(Lab->ScrollPosY(), c.DY);
    // The lit dot (3, 1) of the "1" moved with the text.
    EXPECT_TRUE(PixelIs(C, 9 + c.DX, 5 + c.DY, clLime)) << c.Mode;
    Application->AdvanceTime(200);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(Lab->ScrollPosX(), 3 * c.DX);
    // Switching scrolling off resets both offsets to 0 and stops the ticks, so 500 ms more add
    // none.
    Lab->SetScrollMode(rdsmOff);
    EXPECT_EQ(Lab->ScrollPosX(), 0);
    EXPECT_EQ(Lab->ScrollPosY(), 0);
    Application->AdvanceTime(500);
    EXPECT_EQ(ticks, 3);
  }
}

// With increment 100 over a 400-pixel label, four ticks reach 400, still inside the width. The
// fifth tick would pass it, so the text restarts at -TextBitLength.
TEST_F(RasterLabTest, ScrollLoopRestartsFromTheOtherSide) {
  Lab->SetText("Hi");
  const int textLength = Lab->TextBitLength();
  int restarts = 0;
  Lab->SetOnScrollLoopRestart([&](TObject*) { ++restarts; });
  Lab->SetScrollIncrement(100);
  Lab->SetScrollMode(rdsmRight);
  Application->AdvanceTime(400);  // 100, 200, 300, 400: not beyond the width yet
  EXPECT_EQ(restarts, 0);
  Application->AdvanceTime(100);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(Lab->ScrollPosX(), -textLength);
  Lab->SetScrollMode(rdsmOff);
  Lab->SetScrollLoop(false);
  Lab->SetScrollMode(rdsmLeft);
  Application->AdvanceTime(100 * 50);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(Lab->ScrollPosX(), -100 * 50) << "without the loop the text leaves for good";
}

// The failed timer request raises with the component name in the message, and the label still
// paints. The left mode evidently stays set: once timers are allowed, changing the interval starts
// scrolling at the default increment of 1, so one 50 ms tick gives -1.
TEST_F(RasterLabTest, ARefusedTimerRaisesAndTheLabelKeepsWorking) {
  Application->SetRefuseTimers(true);
  try {
    Lab->SetScrollMode(rdsmLeft);
    FAIL() << "no exception";
  } catch (const EORVRasterLabError& e) {
    EXPECT_EQ(std::string(e.Message()), "Component \"Lab1\": no timer available");
  }
  Lab->SetText("1");
  EXPECT_TRUE(PixelIs(C, 9, 5, clLime));
  Application->SetRefuseTimers(false);
  Lab->SetScrollInterval(50);
  Application->AdvanceTime(50);
  EXPECT_EQ(Lab->ScrollPosX(), -1);
}

TEST_F(RasterLabTest, TextOutsideTheCodePageIsBoundedAndAssignCopiesTheLook) {
  // The snowman's three UTF-8 bytes count as one '?', and the two-byte e acute counts as one
  // character of the code page.
  Lab->SetText("\xE2\x98\x83 \xC3\xA9");  // a snowman (not in the code page) and an e acute
  EXPECT_EQ(Lab->TextBitLength(), Lab->CalcTextBitLength("? \xC3\xA9") + 1);
  Lab->SetColorDotOn(clRed);
  Lab->SetFrameStyle(frmSingle);
  auto* other = new TRasterLab(Form);
  // Assign copies the text, colours and frame style; DotSize keeps its default of 3.
  other->Assign(Lab);
  EXPECT_EQ(other->Text(), Lab->Text());
  EXPECT_EQ(other->ColorDotOn(), clRed);
  EXPECT_EQ(other->FrameStyle(), frmSingle);
  EXPECT_EQ(other->DotSize(), 3);
}

}  // namespace
