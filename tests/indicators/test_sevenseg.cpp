// TSevenSeg: which segments each character lights, probed at the segment centres; colours; how the
// caption fills the cells; the clamping setters and the glyph cache following the size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/orv_sevenseg.h"
#include "support/pixels.h"
#include "support/platform_test.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

// One cell at half the design size: dw = (174 - 16) div 1 - 2 = 156 and the glyph height
// 232 - 16 = 216, so a design point (x, y) shows at (M + x / 2, M + y / 2) and the 30-pixel bars
// stay 15 pixels wide, solid in the middle.
constexpr int M = 8;
constexpr TColor kInk = 0x20C0F0, kPaper = 0x402010;

// The centre of each segment's shape on the 312 x 432 design grid; 0 unused, 8 the point.
const TPoint kCentre[9] = {{0, 0},     {194, 19},  {71, 118},  {278, 118}, {157, 216},
                           {34, 315},  {241, 315}, {120, 413}, {288, 413}};

class SevenSegTest : public testsupport::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Form->SetBounds(0, 0, 700, 300);
    Seg = new TSevenSeg(Form);
    Seg->SetBounds(0, 0, 174, 232);
    Seg->SetNumDigits(1);
    Seg->SetColorText(kInk);
    Seg->SetColorBackGnd(kPaper);
    Seg->SetParent(Form);
    Application->ProcessMessages();
    C = Form->Canvas();
  }
  // The design point (X, Y) of cell Cell as the form shows it (cells are 158 pixels apart).
  TPoint At(int Cell, int X, int Y) { return {M + Cell * 158 + X / 2, M + Y / 2}; }
  ::testing::AssertionResult Shows(int Cell, int X, int Y, TColor Want) {
    const TPoint p = At(Cell, X, Y);
    return PixelIs(C, p.X, p.Y, Want);
  }
  // Segments 1..8 of Cell: lit (ink) where Lit says so, else background.
  ::testing::AssertionResult Lights(int Cell, const std::string& Lit) {
    for (int s = 1; s <= 8; ++s) {
      const bool on = Lit.find(char('0' + s)) != std::string::npos;
      auto r = Shows(Cell, kCentre[s].X, kCentre[s].Y, on ? kInk : kPaper);
      if (!r) return r << " (segment " << s << (on ? " lit)" : " dark)");
    }
    return ::testing::AssertionSuccess();
  }
  TSevenSeg* Seg = nullptr;
  TCanvas* C = nullptr;
};

TEST_F(SevenSegTest, EachCharacterLightsItsSegments) {
  struct Case {
    const char* Caption;
    const char* Lit;
  };
  const Case cases[] = {
      {"0", "123567"}, {"1", "36"},      {"2", "13457"},  {"3", "13467"},  {"4", "2346"},
      {"5", "12467"},  {"6", "124567"},  {"7", "136"},    {"8", "1234567"}, {"9", "123467"},
      {"-", "4"},      {"A", "123456"},  {"B", "24567"},  {"C", "1257"},   {"D", "34567"},
      {"E", "12457"},  {"F", "1245"},    {"a", "123456"}, {"d", "34567"},  {"f", "1245"},
      {".", "8"},      {",", "8"},       {"3.", "134678"}, {"x", ""},      {" ", ""},
      {"\xE2\x82\xAC", ""},  // a euro sign: no glyph
  };
  for (const Case& c : cases) {
    Seg->SetCaption(c.Caption);
    EXPECT_TRUE(Lights(0, c.Lit)) << "caption \"" << c.Caption << "\"";
  }
}

TEST_F(SevenSegTest, PlusColonAndDegreeShowTheirOwnPictures) {
  Seg->SetCaption("+");
  EXPECT_TRUE(Shows(0, 157, 216, kInk));  // crossing of the bars
  EXPECT_TRUE(Shows(0, 168, 160, kInk));  // upper arm, leaning right
  EXPECT_TRUE(Shows(0, 194, 19, kPaper)); // no top segment
  Seg->SetCaption(":");
  EXPECT_TRUE(Shows(0, 140, 293, kInk));
  EXPECT_TRUE(Shows(0, 172, 139, kInk));
  EXPECT_TRUE(Shows(0, 157, 216, kPaper));
  Seg->SetCaption("\xC2\xB0");
  EXPECT_TRUE(Shows(0, 175, 69, kInk));   // the ring's left side
  EXPECT_TRUE(Shows(0, 230, 69, kPaper)); // its hole takes the background
}

// The holes of an 8 are enclosed by segments only up to the gaps between them; the background fill
// must reach through those gaps.
TEST_F(SevenSegTest, TheHolesOfAnEightTakeTheBackground) {
  Seg->SetCaption("8");
  EXPECT_TRUE(Shows(0, 160, 118, kPaper));
  EXPECT_TRUE(Shows(0, 125, 315, kPaper));
}

TEST_F(SevenSegTest, WhiteTextStaysApartFromAWhiteBackground) {
  Seg->SetColorBackGnd(clWhite);
  Seg->SetColorText(clWhite);
  Seg->SetCaption("8");
  EXPECT_TRUE(Shows(0, 194, 19, 0xFEFEFE));
  EXPECT_TRUE(Shows(0, 160, 118, clWhite));
  // A system colour that paints white is treated the same way.
  Seg->SetColorText(clWindow);
  EXPECT_TRUE(Shows(0, 71, 118, 0xFEFEFE));
}

TEST_F(SevenSegTest, CaptionFillsTheCellsFromTheLeft) {
  Seg->SetBounds(0, 0, 4 * 158 + 14, 232);  // dw stays 156 with four cells
  Seg->SetNumDigits(4);
  struct Case {
    const char* Caption;
    std::vector<std::string> Cells;
  };
  const Case cases[] = {
      {"12.5", {"36", "134578", "12467", ""}},
      {"..", {"8", "8", "", ""}},
      {"12345", {"36", "13457", "13467", "2346"}},
      {"1234.5", {"36", "13457", "13467", "23468"}},
      {"-.1 7", {"48", "36", "", "136"}},
  };
  for (const Case& c : cases) {
    Seg->SetCaption(c.Caption);
    for (int j = 0; j < 4; ++j)
      EXPECT_TRUE(Lights(j, c.Cells[size_t(j)])) << "caption \"" << c.Caption << "\", cell " << j;
  }
}

TEST_F(SevenSegTest, DefaultDisplayShowsFourEightsWithPointsInASunkenFrame) {
  auto* d = new TSevenSeg(Form);
  d->SetParent(Form);
  d->SetLeft(300);
  Application->ProcessMessages();
  EXPECT_EQ(d->Width(), 216);
  EXPECT_EQ(d->Height(), 76);
  EXPECT_EQ(d->Caption(), "8.8.8.8.");
  // Cells of 48 x 60 at x = 8, 58, 108, 158: the middle bar's centre (design 157, 216) and the
  // point's (288, 413) scale by 48/312 and 60/432.
  for (int j = 0; j < 4; ++j) {
    const int x0 = 300 + 8 + j * 50;
    EXPECT_TRUE(PixelIs(C, x0 + 157 * 48 / 312, 8 + 216 * 60 / 432, clRed)) << j;
    EXPECT_TRUE(PixelIs(C, x0 + 288 * 48 / 312, 8 + 413 * 60 / 432, clRed)) << j;
  }
  EXPECT_TRUE(PixelIs(C, 300, 0, clGray));            // sunken: shadow top-left
  EXPECT_TRUE(PixelIs(C, 300 + 215, 75, clWhite));    // light bottom-right
  EXPECT_TRUE(PixelIs(C, 300 + 100, 4, 0x333333));    // the dark-grey background
}

TEST_F(SevenSegTest, SettersClampOrIgnoreValuesOutOfRange) {
  auto* d = new TSevenSeg(Form);
  d->SetNumDigits(0);
  EXPECT_EQ(d->NumDigits(), 4);
  d->SetNumDigits(33);
  EXPECT_EQ(d->NumDigits(), 4);
  d->SetNumDigits(32);
  EXPECT_EQ(d->NumDigits(), 32);
  d->SetMargin(100);
  EXPECT_EQ(d->Margin(), 37);
  d->SetMargin(-5);
  EXPECT_EQ(d->Margin(), 0);
  d->SetInterDigDist(300);
  EXPECT_EQ(d->InterDigDist(), 255);
  // Cells narrower than the gap leave nothing to draw, and painting still works.
  d->SetParent(Form);
  d->Repaint();
  EXPECT_EQ(d->ImageCache()->Width(), 0);
}

TEST_F(SevenSegTest, TheCacheFollowsTheSizeAndTheSettings) {
  EXPECT_EQ(Seg->ImageCache()->Width(), 21 * 156);
  EXPECT_EQ(Seg->ImageCache()->Height(), 216);
  Seg->SetWidth(195);  // dw = 195 - 16 - 2
  EXPECT_EQ(Seg->ImageCache()->Width(), 21 * 177);
  Seg->SetMargin(4);
  EXPECT_EQ(Seg->ImageCache()->Height(), 224);
  Seg->SetMargin(8);
  // An application's own OnResize replaces the rebuild; painting still uses a cache of its size.
  Seg->SetOnResize([](TObject*) {});
  Seg->SetBounds(0, 0, 174, 232);
  Seg->SetCaption("7");
  EXPECT_EQ(Seg->ImageCache()->Width(), 21 * 156);
  EXPECT_TRUE(Lights(0, "136"));
}

TEST_F(SevenSegTest, AssignCopiesTheSettingsAndBuildsItsOwnCache) {
  Seg->SetCaption("C0");
  Seg->SetMargin(6);
  Seg->SetInterDigDist(4);
  Seg->SetColorScheme(colsSystem);
  auto* d = new TSevenSeg(Form);
  d->SetBounds(0, 0, 174, 232);
  d->Assign(Seg);
  EXPECT_EQ(d->Caption(), "C0");
  EXPECT_EQ(d->ColorText(), kInk);
  EXPECT_EQ(d->ColorBackGnd(), kPaper);
  EXPECT_EQ(d->NumDigits(), 1);
  EXPECT_EQ(d->Margin(), 6);
  EXPECT_EQ(d->InterDigDist(), 4);
  EXPECT_EQ(d->ColGrayLine(), clBtnShadow);
  EXPECT_NE(d->ImageCache(), Seg->ImageCache());
  EXPECT_EQ(d->ImageCache()->Canvas()->Pixels(40, 1), Seg->ImageCache()->Canvas()->Pixels(40, 1));
}

}  // namespace
