// TNumLab's painting, probed on a form: the box frame, text positions, transparency, the disabled
// and styled looks.
#include <gtest/gtest.h>

#include <string>

#include "numeric/orv_numlab.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/themes.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

constexpr int LS = 35, LW = 80, W = 160, H = 28;
constexpr TColor kOut = clAqua, kBox = clYellow;

class NumLabPaint : public testsupport::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Lab = new TNumLab(Form);
    Lab->SetBounds(20, 30, W, H);
    Lab->SetColorOutBakG(kOut);
    Lab->SetColorLabBakG(kBox);
    Lab->SetValue(3.14159);
    Lab->SetParent(Form);
    Application->ProcessMessages();
    C = Lab->Canvas();
  }
  // The first row of the text cells: the font's height centred in the control.
  int TextTop() {
    TBitmap b;
    b.Canvas()->Font()->Assign(Lab->Font());
    return (H - b.Canvas()->TextHeight("Xg")) / 2;
  }
  int TextWidth(const std::string& s) {
    TBitmap b;
    b.Canvas()->Font()->Assign(Lab->Font());
    return b.Canvas()->TextWidth(s);
  }
  // Whether the label shows, inside Clip, exactly Text drawn in Ink at (X, TextTop()) on Paper.
  ::testing::AssertionResult ShowsTextAt(const std::string& Text, int X, const TRect& Clip,
                                         TColor Ink, TColor Paper) {
    TBitmap ref;
    ref.SetSize(W, H);
    TCanvas* r = ref.Canvas();
    r->Brush()->SetColor(Paper);
    r->FillRect(TRect(0, 0, W, H));
    r->Font()->Assign(Lab->Font());
    r->Font()->SetColor(Ink);
    r->Brush()->SetStyle(bsClear);
    r->TextOut(X, TextTop(), Text);
    int ink = 0;
    for (int y = Clip.Top; y < Clip.Bottom; ++y)
      for (int x = Clip.Left; x < Clip.Right; ++x) {
        const TColor want = r->Pixels(x, y), got = C->Pixels(x, y);
        if (want != got)
          return ::testing::AssertionFailure()
                 << "\"" << Text << "\" at x " << X << ": pixel (" << x << ", " << y << ") differs";
        ink += want != ColorToRGB(Paper);
      }
    if (ink == 0) return ::testing::AssertionFailure() << "no ink of \"" << Text << "\" in the clip";
    return ::testing::AssertionSuccess();
  }
  TNumLab* Lab = nullptr;
  TCanvas* C = nullptr;
};

const TRect kValueClip(LS + 3, 2, LS + LW - 1, H - 3);

}  // namespace

TEST_F(NumLabPaint, SunkenBoxFrameCornersAndItsSurroundings) {
  EXPECT_TRUE(PixelIs(C, LS + 1, 0, clGray));
  EXPECT_TRUE(PixelIs(C, LS + LW - 1, 0, clGray));
  EXPECT_TRUE(PixelIs(C, LS + 1, H - 3, clGray));
  EXPECT_TRUE(PixelIs(C, LS + LW, 0, clWhite));
  EXPECT_TRUE(PixelIs(C, LS + 1, H - 2, clWhite));
  EXPECT_TRUE(PixelIs(C, LS + LW, H - 2, clWhite));
  EXPECT_TRUE(PixelIs(C, LS + 2, 1, kBox));
  EXPECT_TRUE(PixelIs(C, LS + LW - 1, H - 3, kBox));
  EXPECT_TRUE(PixelIs(C, LS, 0, kOut));            // the column left of the box
  EXPECT_TRUE(PixelIs(C, LS + LW + 1, 0, kOut));   // right of it
  EXPECT_TRUE(PixelIs(C, LS + 1, H - 1, kOut));    // the last row
  EXPECT_TRUE(PixelIs(C, 0, 0, kOut));
  EXPECT_TRUE(PixelIs(C, W - 1, H - 1, kOut));
}

TEST_F(NumLabPaint, RidgeAndNoFrameOnTheBox) {
  Lab->SetFrameStyle(frmRidge);
  EXPECT_TRUE(PixelIs(C, LS + 1, 0, clSilver));
  EXPECT_TRUE(PixelIs(C, LS + LW, H - 2, clBlack));
  EXPECT_TRUE(PixelIs(C, LS + 2, 1, clGray));
  EXPECT_TRUE(PixelIs(C, LS + LW - 1, H - 3, clWhite));
  Lab->SetFrameStyle(frmNone);
  for (auto [x, y] : {std::pair{LS + 1, 0}, {LS + LW, H - 2}, {LS + 2, 1}})
    EXPECT_TRUE(PixelIs(C, x, y, kBox)) << x << "," << y;
}

// Setters paint at once, without waiting for the paint cycle.
TEST_F(NumLabPaint, SettersRepaintImmediately) {
  Lab->SetColorLabBakG(clRed);
  EXPECT_TRUE(PixelIs(C, LS + 2, 1, clRed));
  Lab->SetColorOutBakG(clLime);
  EXPECT_TRUE(PixelIs(C, 0, 0, clLime));
}

TEST_F(NumLabPaint, ValueTextLiesWhereItsAlignmentPutsIt) {
  struct Case {
    double Value;
    TAlignment Align;
  };
  for (Case c : {Case{3.14159, taCenter}, Case{3.14159, taLeftJustify}, Case{3.14159, taRightJustify},
                 Case{-12345.678, taCenter}, Case{1e12, taCenter}, Case{1e12, taRightJustify}}) {
    Lab->SetValue(c.Value);
    Lab->SetAlignment(c.Align);
    const std::string text = Lab->ValueText();
    const int tw = TextWidth(text);
    int x = LS + 2 + (LW - tw) / 2;
    if (c.Align == taLeftJustify) x = LS + 4;
    if (c.Align == taRightJustify) x = LS + LW - 2 - tw;
    EXPECT_TRUE(ShowsTextAt(text, x, kValueClip, clBlack, kBox));
  }
  EXPECT_EQ(Lab->ValueText(), "*********");  // the overflow case above was centred by its own width
}

TEST_F(NumLabPaint, SideTextsLieWhereTheirAlignmentsPutThem) {
  Lab->SetColorOutText(clMaroon);
  Lab->SetLeftText("Uin");
  Lab->SetRightText("mV");
  const int lw = TextWidth("Uin"), rw = TextWidth("mV");
  const TRect left(0, 0, LS + 1, H), right(LS + LW + 1, 0, W, H);
  const std::pair<TAlignment, std::pair<int, int>> cases[] = {
      {taLeftJustify, {7, LS + LW + 7}},
      {taRightJustify, {LS - lw - 5, W - rw - 6}},
      {taCenter, {(LS - lw) / 2, (W - LS - LW - rw) / 2 + LS + LW + 1}},
  };
  for (auto [align, xs] : cases) {
    Lab->SetLeftTextAlignment(align);
    Lab->SetRightTextAlignment(align);
    EXPECT_TRUE(ShowsTextAt("Uin", xs.first, left, clMaroon, kOut));
    EXPECT_TRUE(ShowsTextAt("mV", xs.second, right, clMaroon, kOut));
  }
}

TEST_F(NumLabPaint, EmptyDrawsFrameAndSideTextsButNoValue) {
  Lab->SetLeftText("Uin");
  Lab->SetEmpty(true);
  for (int y = 1; y < H - 2; ++y)
    for (int x = LS + 2; x < LS + LW; ++x) ASSERT_TRUE(PixelIs(C, x, y, kBox));
  EXPECT_TRUE(PixelIs(C, LS + 1, 0, clGray));
  EXPECT_TRUE(ShowsTextAt("Uin", LS - TextWidth("Uin") - 5, TRect(0, 0, LS + 1, H), clBlack, kOut));
}

namespace {

// Counts the pixels of a colour in a rectangle of the canvas.
int Count(TCanvas* C, const TRect& R, TColor Colour) {
  int n = 0;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) n += C->Pixels(x, y) == ColorToRGB(Colour);
  return n;
}

}  // namespace

TEST_F(NumLabPaint, DisabledEngravesSideTextsAndGreysTheValue) {
  Lab->SetLeftText("Uin");
  Lab->SetEnabled(false);
  const TRect left(0, 0, LS + 1, H);
  EXPECT_GT(Count(C, left, clGray), 5);
  EXPECT_GT(Count(C, left, clWhite), 5);
  EXPECT_EQ(Count(C, left, clBlack), 0);
  EXPECT_GT(Count(C, kValueClip, clBtnShadow), 5);
  EXPECT_EQ(Count(C, kValueClip, clBlack), 0);
  // The highlight copy lies one pixel right and down of the grey one.
  const int x = LS - TextWidth("Uin") - 5, y = TextTop();
  bool shifted = false;
  for (int yy = y; yy < y + 14 && !shifted; ++yy)
    for (int xx = x; xx < LS && !shifted; ++xx)
      shifted = C->Pixels(xx, yy) == ColorToRGB(clGray) && C->Pixels(xx + 1, yy + 1) != ColorToRGB(kOut);
  EXPECT_TRUE(shifted);
  Lab->SetEnabled(true);
  EXPECT_GT(Count(C, left, clBlack), 5);
}

// Transparent: the parent shows around the box, the box keeps its colour, and a changed text leaves
// nothing of the former one behind.
TEST_F(NumLabPaint, TransparentShowsTheParentAroundTheBox) {
  Form->SetColor(clLime);
  Lab->SetLeftText("WWWW");
  Lab->SetTransparent(true);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(C, 0, 0, clLime));
  EXPECT_TRUE(PixelIs(C, W - 1, H - 1, clLime));
  EXPECT_TRUE(PixelIs(C, LS + 1, H - 1, clLime));
  EXPECT_TRUE(PixelIs(C, LS + 2, 2, kBox));
  EXPECT_TRUE(PixelIs(C, LS + LW - 1, H - 3, kBox));
  EXPECT_TRUE(PixelIs(C, LS + 1, 0, clGray & clLime));  // the frame is ANDed onto the parent
  EXPECT_GT(Count(C, kValueClip, clBlack), 5);
  EXPECT_GT(Count(C, TRect(0, 0, LS, H), clBlack), 5);

  Lab->SetLeftText("");
  Lab->SetValue(1);
  Application->ProcessMessages();
  EXPECT_EQ(Count(C, TRect(0, 0, LS + 1, H), clLime), (LS + 1) * H);
  EXPECT_TRUE(ShowsTextAt("1.00", LS + 2 + (LW - TextWidth("1.00")) / 2, kValueClip, clBlack, kBox));

  // A coloured text: the box is cleared to white first, so the text keeps its colour.
  Lab->SetColorLabText(clRed);
  Application->ProcessMessages();
  EXPECT_GT(Count(C, kValueClip, clRed), 5);
  EXPECT_TRUE(PixelIs(C, LS + 2, 2, kBox));

  Lab->SetTransparent(false);
  EXPECT_TRUE(PixelIs(C, 0, 0, kOut));
}

TEST_F(NumLabPaint, StyledColoursReplaceTheOwnOnesPerStyleElement) {
  Lab->SetLeftText("Uin");
  TStyleManager::SetStyle("Dark");
  Application->ProcessMessages();
  TCustomStyleServices* s = StyleServices();
  const TColor window = s->GetStyleColor(scWindow), grid = s->GetStyleColor(scGrid);
  EXPECT_TRUE(PixelIs(C, 0, 0, window));
  EXPECT_TRUE(PixelIs(C, LS + 2, 1, grid));
  EXPECT_TRUE(PixelIs(C, LS + 1, 0, s->GetSystemColor(clBtnShadow)));
  EXPECT_TRUE(PixelIs(C, LS + LW, H - 2, s->GetSystemColor(cl3DLight)));
  EXPECT_GT(Count(C, TRect(0, 0, LS, H), s->GetStyleFontColor(sfPanelTextNormal)), 5);
  EXPECT_GT(Count(C, kValueClip, s->GetStyleFontColor(sfPanelTextNormal)), 5);

  Lab->SetStyleElements({seFont});  // own backgrounds and frame, the style's text colours
  Lab->Repaint();
  EXPECT_TRUE(PixelIs(C, 0, 0, kOut));
  EXPECT_TRUE(PixelIs(C, LS + 2, 1, kBox));
  EXPECT_TRUE(PixelIs(C, LS + 1, 0, clGray));
  EXPECT_GT(Count(C, kValueClip, s->GetStyleFontColor(sfPanelTextNormal)), 5);

  Lab->SetStyleElements({seClient});
  Lab->SetEnabled(false);  // the own disabled look: grey engraving
  EXPECT_GT(Count(C, TRect(0, 0, LS, H), clGray), 5);
  Lab->SetStyleElements({seFont, seClient});
  Lab->Repaint();  // the style's disabled colour, one copy only
  EXPECT_EQ(Count(C, TRect(0, 0, LS, H), clGray), 0);
  EXPECT_GT(Count(C, TRect(0, 0, LS, H), s->GetStyleFontColor(sfPanelTextDisabled)), 5);
}

// A handler that sets Value while the label paints does not make the paint recurse.
TEST_F(NumLabPaint, HandlerChangingTheValueDuringPaintIsDeferred) {
  int calls = 0;
  Lab->SetOnBeforeDisplay([&](TObject*, std::string&) {
    ++calls;
    Lab->SetValue(Lab->Value() + 1);
  });
  Lab->SetValue(10);
  Application->ProcessMessages();
  EXPECT_LT(calls, 5);
  EXPECT_GT(Lab->Value(), 10.0);
}

TEST_F(NumLabPaint, HiddenLabelPaintsNothing) {
  Lab->SetVisible(false);
  Application->ProcessMessages();
  Lab->SetColorOutBakG(clRed);
  Lab->SetValue(5);
  // Read through the form: its canvas shows what lies where the label was.
  EXPECT_EQ(Count(Form->Canvas(), TRect(20, 30, 20 + W, 30 + H), Form->Color()), W * H);
}
