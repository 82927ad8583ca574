// Drawing styles of the fixed cells: classic raised edges, gradients from the grid's colours, the
// themed header look under an enabled style, and the properties in form files.
#include "grid_test.h"
#include "vcl/streaming.h"
#include "vcl/themes.h"

namespace {

using namespace vcl;
using gridtest::GridTest;
using gridtest::PixelIs;

class GridStyles : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Grid->SetBounds(0, 0, 400, 300);  // fixed cell (1, 0) covers 65..128 x 0..23
    Flush();
  }
  void TearDown() override {
    TStyleManager::TrySetStyle("Windows");
    GridTest::TearDown();
  }
  TCanvas* C() { return Form->Canvas(); }
};

TEST_F(GridStyles, DefaultsAndTheClassicLook) {
  EXPECT_EQ(Grid->DrawingStyle(), gdsThemed);
  EXPECT_EQ(Grid->GradientStartColor(), clWhite);
  EXPECT_EQ(Grid->GradientEndColor(), clBtnFace);
  // With no style enabled the themed look is the classic one; both show the raised edge.
  for (TGridDrawingStyle style : {gdsThemed, gdsClassic}) {
    Grid->SetDrawingStyle(style);
    Flush();
    EXPECT_TRUE(PixelIs(C(), 65, 0, clBtnHighlight)) << style;
    EXPECT_TRUE(PixelIs(C(), 128, 23, clBtnShadow)) << style;
    EXPECT_TRUE(PixelIs(C(), 90, 12, clBtnFace)) << style;
  }
  Grid->SetDrawingStyle(static_cast<TGridDrawingStyle>(7));  // unknown: ignored
  EXPECT_EQ(Grid->DrawingStyle(), gdsClassic);
}

TEST_F(GridStyles, GradientRunsTopToBottomOverEachFixedCell) {
  Grid->SetDrawingStyle(gdsGradient);
  Grid->SetGradientStartColor(RGB(0, 0, 230));
  Grid->SetGradientEndColor(RGB(230, 0, 0));
  Flush();
  // 24 rows from start to end: row i is 10 * i of red and 230 - 10 * i of blue.
  struct Probe {
    int x, y;
    TColor color;
  } probes[] = {
      {65, 0, RGB(0, 0, 230)},     // top-left corner: no raised edge
      {128, 0, RGB(0, 0, 230)},    // top-right corner
      {90, 12, RGB(120, 0, 110)},  // the middle row
      {65, 23, RGB(230, 0, 0)},    // bottom-left corner
      {128, 23, RGB(230, 0, 0)},   // bottom-right corner
      {10, 23, RGB(230, 0, 0)},    // the fixed column's cell (0, 0)
      {10, 25, RGB(0, 0, 230)},    // fixed cell (0, 1) starts again at its own top
      {64, 10, clBlack},           // fixed lines stay
      {160, 60, clWindow},         // scrollable cells keep their colours
  };
  for (const auto& p : probes) EXPECT_TRUE(PixelIs(C(), p.x, p.y, p.color)) << p.x << "," << p.y;

  Grid->SetGradientEndColor(RGB(0, 0, 230));  // a flat gradient repaints at once
  Flush();
  EXPECT_TRUE(PixelIs(C(), 65, 23, RGB(0, 0, 230)));
}

TEST_F(GridStyles, TextOfFixedCellsKeepsTheBackground) {
  Grid->SetVisible(false);
  auto* strings = new TStringGrid(Form.get());
  strings->SetParent(Form.get());
  strings->SetBorderStyle(bsNone);
  strings->SetBounds(0, 150, 330, 130);
  strings->SetCells(1, 0, "Head");
  strings->SetDrawingStyle(gdsGradient);
  strings->SetGradientStartColor(clLime);
  strings->SetGradientEndColor(clLime);
  Flush();
  // Around the text (drawn from 67, 152) the cell stays lime; TextRect did not fill it.
  EXPECT_TRUE(PixelIs(C(), 120, 150 + 20, clLime));
  int ink = 0;
  for (int x = 67; x < 100; ++x)
    for (int y = 152; y < 165; ++y) ink += C()->Pixels(x, y) != clLime ? 1 : 0;
  EXPECT_GT(ink, 10);
}

TEST_F(GridStyles, ThemedIsTheHeaderLookOfAnEnabledStyle) {
  ASSERT_TRUE(TStyleManager::TrySetStyle("Dark"));
  TCustomStyleServices* style = StyleServices();
  Grid->Invalidate();
  Flush();
  const TColor border = style->GetStyleColor(scBorder);
  EXPECT_TRUE(PixelIs(C(), 128, 10, border));  // the right edge
  EXPECT_TRUE(PixelIs(C(), 90, 23, border));   // the bottom edge
  EXPECT_TRUE(PixelIs(C(), 90, 0, style->GetStyleColor(scGenericGradientBase)));
  EXPECT_TRUE(PixelIs(C(), 65, 22, style->GetStyleColor(scGenericGradientEnd)));
  // Classic keeps its raised edge under the style.
  Grid->SetDrawingStyle(gdsClassic);
  Flush();
  EXPECT_FALSE(PixelIs(C(), 128, 10, border));
}

TEST(GridStyleFiles, StylesAndColoursGoThroughFormFiles) {
  TForm original(nullptr);
  original.SetName("Form1");
  auto* source = new TDrawGrid(&original);
  source->SetName("Grid1");
  source->SetParent(&original);
  source->SetDrawingStyle(gdsGradient);
  source->SetGradientStartColor(clAqua);
  const std::string text = WriteFormText(&original);
  EXPECT_NE(text.find("DrawingStyle = gdsGradient"), std::string::npos) << text;
  EXPECT_NE(text.find("GradientStartColor = clAqua"), std::string::npos) << text;
  EXPECT_EQ(text.find("GradientEndColor"), std::string::npos) << text;  // the default is not written

  TForm copy(nullptr);
  ReadFormText(&copy, text);
  auto* grid = dynamic_cast<TDrawGrid*>(copy.FindComponent("Grid1"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->DrawingStyle(), gdsGradient);
  EXPECT_EQ(grid->GradientStartColor(), clAqua);
  EXPECT_EQ(grid->GradientEndColor(), clBtnFace);
}

}  // namespace
