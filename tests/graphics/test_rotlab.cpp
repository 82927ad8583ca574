// TRotLab: where the rotated caption lands for each angle and alignment, its extent, quality,
// engraving, centring, frame and form files.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>

#include "graphics/orv_rotlab.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/streaming.h"
#include "vcl/themes.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

// Exposes the text hook.
class TProbeRotLab : public TRotLab {
 public:
  using TRotLab::TRotLab;
  using TRotLab::DoDrawText;
};

// Black ink on white paper: any pixel that is not white counts as caption.
constexpr TColor kPaper = clWhite, kInk = clBlack;

// A 240 by 240 opaque label fills the form, with no frame and a caption of eight M's.
class RotLabTest : public testsupport::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Form->SetClientWidth(240);
    Form->SetClientHeight(240);
    Lab = new TProbeRotLab(Form);
    Lab->SetParent(Form);
    Lab->SetBounds(0, 0, 240, 240);
    // The label must be opaque, because InkBox and the quadrant counts treat every pixel other
    // than paper as ink.
    Lab->SetTransparent(false);
    Lab->SetColor(kPaper);
    Lab->Font()->SetColor(kInk);
    Lab->SetFrameStyle(frmNone);
    Lab->SetCaption("MMMMMMMM");
    Application->ProcessMessages();
  }
  void Show() {
    // Invalidate forces a repaint even when no property changed.
    Lab->Invalidate();
    Application->ProcessMessages();
  }
  // The unrotated size of the caption in the label's font.
  TSize Extent() {
    // Measuring on a separate bitmap with the label's font gives the caption's size before
    // rotation.
    TBitmap b;
    b.Canvas()->Font()->Assign(Lab->Font());
    return b.Canvas()->TextExtent(Lab->Caption());
  }
  // The smallest rectangle holding every pixel that is not paper.
  TRect InkBox() {
    // The rectangle starts inverted, so Left greater than Right afterwards means no ink was found.
    TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    // The scan skips the outer one-pixel border, so a frame line would not count as ink.
    for (int y = 1; y < Lab->Height() - 1; ++y)
      for (int x = 1; x < Lab->Width() - 1; ++x)
        if (Lab->Canvas()->Pixels(x, y) != kPaper) {
          r.Left = std::min(r.Left, x);
          r.Top = std::min(r.Top, y);
          // Right and Bottom are exclusive, one past the last inked pixel.
          r.Right = std::max(r.Right, x + 1);
          r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r;
  }
  TProbeRotLab* Lab = nullptr;
};

}  // namespace

// With w and h half the unrotated width and height, sin and cos of right angles are exact.
TEST_F(RotLabTest, TextOriginForEachAlignmentAndRightAngle) {
  const TSize e = Extent();
  const int w = e.cx / 2, h = e.cy / 2;
  struct Case {
    TAlignment Align;
    int Angle;
    int Dx, Dy;
  };
  // At 0 degrees taCenter puts the origin w to the left and h up, and taRightJustify 2w to the
  // left; each rotation turns that offset with the text, so at 90 degrees taCenter's (-w, -h)
  // becomes (-h, w), and -90 acts as 270.
  const Case cases[] = {
      {taLeftJustify, 0, 0, -h},         {taLeftJustify, 90, -h, 0},        {taLeftJustify, 180, 0, h},
      {taLeftJustify, 270, h, 0},        {taCenter, 0, -w, -h},             {taCenter, 90, -h, w},
      {taCenter, 180, w, h},             {taCenter, 270, h, -w},            {taRightJustify, 0, -2 * w, -h},
      {taRightJustify, 90, -h, 2 * w},   {taRightJustify, 180, 2 * w, h},   {taRightJustify, -90, h, -2 * w},
  };
  // The reference point starts at the centre of the 240 by 240 client.
  const int cx = Lab->PosX(), cy = Lab->PosY();
  EXPECT_EQ(cx, 120);  // centred on the client
  // Alignment and angle change TextOrigin without any paint in between.
  for (const Case& c : cases) {
    Lab->SetAlignment(c.Align);
    Lab->SetTextAngle(c.Angle);
    EXPECT_EQ(Lab->TextOrigin(), TPoint(cx + c.Dx, cy + c.Dy)) << c.Align << " at " << c.Angle;
  }
}

// Left-justified at the centre, the caption runs from the centre towards one side: the quadrant
// of its angle holds ink and the opposite one none.
TEST_F(RotLabTest, CaptionRunsIntoTheQuadrantOfItsAngle) {
  // Each inked rectangle lies on the caption's side of the centre (120, 120) and each empty one on
  // the opposite side: at 90 degrees the text runs up, at 270 down, at 45 up and to the right.
  Lab->SetAlignment(taLeftJustify);
  struct Case {
    int Angle;
    TRect Inked, Empty;
  };
  const Case cases[] = {
      {0, TRect(130, 110, 200, 130), TRect(20, 100, 110, 140)},
      {90, TRect(110, 40, 130, 110), TRect(100, 130, 140, 220)},
      {180, TRect(40, 110, 110, 130), TRect(130, 100, 220, 140)},
      {270, TRect(110, 130, 130, 200), TRect(100, 20, 140, 110)},
      {45, TRect(130, 40, 200, 110), TRect(40, 130, 110, 200)},
  };
  for (const Case& c : cases) {
    Lab->SetTextAngle(c.Angle);
    Show();
    // Each pixel adds the 0 or 1 of its comparison.
    int inked = 0, stray = 0;
    for (int y = c.Inked.Top; y < c.Inked.Bottom; ++y)
      for (int x = c.Inked.Left; x < c.Inked.Right; ++x) inked += Lab->Canvas()->Pixels(x, y) != kPaper;
    for (int y = c.Empty.Top; y < c.Empty.Bottom; ++y)
      for (int x = c.Empty.Left; x < c.Empty.Right; ++x) stray += Lab->Canvas()->Pixels(x, y) != kPaper;
    EXPECT_GT(inked, 50) << c.Angle;
    EXPECT_EQ(stray, 0) << c.Angle;
  }
}

// Turned by 90 degrees the ink is as tall as the text is wide, and centred on the reference point.
TEST_F(RotLabTest, RotatedExtentSwapsWidthAndHeight) {
  // Some slack allows for glyph edges: the ink may be no wider than the text is tall, and its
  // height must lie between the text width minus 4 and plus 1.
  const TSize e = Extent();
  Lab->SetTextAngle(90);
  Show();
  const TRect ink = InkBox();
  EXPECT_LE(ink.Right - ink.Left, e.cy);
  EXPECT_GE(ink.Bottom - ink.Top, e.cx - 4);
  EXPECT_LE(ink.Bottom - ink.Top, e.cx + 1);
  // Both midpoints must fall within 3 pixels of the reference point (120, 120).
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2, 120, 3);
  EXPECT_NEAR((ink.Left + ink.Right) / 2, 120, 3);
}

// At 30 degrees every edge is slanted: without anti-aliasing only paper and ink appear, while with
// it more than four colours show the blended edge pixels.
TEST_F(RotLabTest, AntiAliasChoosesGreyLevelsOrTwoColours) {
  Lab->SetTextAngle(30);
  for (bool aa : {false, true}) {
    Lab->SetAntiAlias(aa);
    Show();
    std::set<TColor> colours;
    for (int y = 0; y < 240; y += 1)
      for (int x = 0; x < 240; ++x) colours.insert(Lab->Canvas()->Pixels(x, y));
    if (aa) {
      EXPECT_GT(colours.size(), 4u);
    } else {
      EXPECT_EQ(colours, (std::set<TColor>{kPaper, kInk}));
    }
  }
}

// A disabled caption is drawn in the button shadow and highlight colours only; anti-aliasing is
// off, so no blended colours are expected.
TEST_F(RotLabTest, DisabledCaptionIsEngraved) {
  const TColor paper = clAqua;
  Lab->SetColor(paper);
  Lab->SetAntiAlias(false);
  Lab->SetEnabled(false);
  Show();
  const TColor light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
  int lights = 0, darks = 0, others = 0;
  // The loops stop at 238, so the neighbour at x + 1, y + 1 stays inside the 240-pixel label.
  for (int y = 0; y < 239; ++y)
    for (int x = 0; x < 239; ++x) {
      const TColor p = Lab->Canvas()->Pixels(x, y);
      lights += p == light;
      darks += p == dark;
      // Any pixel that is neither light, dark nor paper means the caption was drawn in some other
      // colour, such as the normal black ink.
      others += p != light && p != dark && p != paper;
      // The highlight copy lies one pixel right and down of the text, where the text does not
      // cover it.
      if (p == dark) {
        const TColor below = Lab->Canvas()->Pixels(x + 1, y + 1);
        EXPECT_TRUE(below == light || below == dark) << x << ", " << y;
      }
    }
  EXPECT_GT(darks, 50);
  EXPECT_GT(lights, 10);
  EXPECT_EQ(others, 0);
}

TEST_F(RotLabTest, AutoCenterKeepsTheReferencePointOnTheCentre) {
  EXPECT_EQ(Lab->PosX(), 120);
  // With AutoCenter on, the reference point is held at the centre whatever SetPosX and SetPosY ask
  // for, and a resize moves it to the new centre: 100 by 60 gives (50, 30).
  Lab->SetPosX(5);
  Lab->SetPosY(7);
  EXPECT_EQ(Lab->PosX(), 120);
  EXPECT_EQ(Lab->PosY(), 120);
  Lab->SetBounds(0, 0, 100, 60);
  EXPECT_EQ(Lab->PosX(), 50);
  EXPECT_EQ(Lab->PosY(), 30);
  // Once AutoCenter is off, PosX keeps 5 through the resize and PosY keeps the 30 from before;
  // turning it back on centres at once on the 80 by 80 bounds.
  Lab->SetAutoCenter(false);
  Lab->SetPosX(5);
  Lab->SetBounds(0, 0, 80, 80);
  EXPECT_EQ(Lab->PosX(), 5);
  EXPECT_EQ(Lab->PosY(), 30);
  Lab->SetAutoCenter(true);
  EXPECT_EQ(Lab->PosX(), 40);
  // An application's own OnResize takes the following over.
  Lab->SetOnResize([](TObject*) {});
  // With a handler installed, the resize to 120 leaves PosX at 40, so the label no longer centres
  // itself on resize.
  Lab->SetBounds(0, 0, 120, 120);
  EXPECT_EQ(Lab->PosX(), 40);
}

// A label made by code and placed on its parent afterwards centres there, not at (10, 10).
TEST_F(RotLabTest, LabelPlacedByCodeCentresOnItsParent) {
  auto* lab = new TRotLab(Form);
  EXPECT_EQ(lab->PosX(), 10);
  // Setting the parent moves the reference point from 10 to 100 on both axes.
  lab->SetParent(Form);
  EXPECT_EQ(lab->PosX(), 100);
  EXPECT_EQ(lab->PosY(), 100);
}

TEST_F(RotLabTest, MeasuringCallLeavesTheRectangleAndTheSize) {
  TRect r(3, 4, 5, 6);
  // DT_CALCRECT only measures, and the label leaves the rectangle as given.
  Lab->DoDrawText(r, DT_CALCRECT | DT_EXPANDTABS);
  EXPECT_EQ(r, TRect(3, 4, 5, 6));
  // A longer caption does not change the 240 by 240 size, so the label does not size itself to its
  // text.
  Lab->SetCaption("A much longer caption than before");
  EXPECT_EQ(Lab->Width(), 240);
  EXPECT_EQ(Lab->Height(), 240);
}

TEST_F(RotLabTest, TransparentShowsTheParentOpaqueFillsWithColor) {
  Form->SetColor(clAqua);
  Lab->SetColor(clYellow);
  Show();
  // An opaque label fills with its own Color.
  EXPECT_TRUE(PixelIs(Lab->Canvas(), 3, 3, clYellow));
  Lab->SetTransparent(true);
  // No Invalidate is called here, so changing Transparent must itself schedule the repaint that
  // lets the parent's aqua show through.
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(Lab->Canvas(), 3, 3, clAqua));
}

TEST_F(RotLabTest, FrameLinesAroundTheLabel) {
  // frmRaised draws white on the top-left and gray on the bottom-right, one pixel wide, with paper
  // just inside.
  Lab->SetFrameStyle(frmRaised);
  Show();
  EXPECT_TRUE(PixelIs(Lab->Canvas(), 0, 0, clWhite));
  EXPECT_TRUE(PixelIs(Lab->Canvas(), 239, 239, clGray));
  EXPECT_TRUE(PixelIs(Lab->Canvas(), 1, 1, kPaper));
}

// The tenths of a degree of a huge angle would overflow; a whole number of turns changes nothing.
TEST_F(RotLabTest, AnyIntegerAngleDrawsAsItsAngleModulo360) {
  // INT_MAX % 360 is 127, and INT_MIN % 360 is -128, since the C++ remainder keeps the sign of the
  // dividend. The huge angles must give the same origins, and painting them must not fail.
  Lab->SetTextAngle(INT_MAX % 360);
  const TPoint small = Lab->TextOrigin();
  Lab->SetTextAngle(INT_MAX);
  EXPECT_EQ(Lab->TextOrigin(), small);
  Show();
  Lab->SetTextAngle(INT_MIN % 360);
  const TPoint negative = Lab->TextOrigin();
  Lab->SetTextAngle(INT_MIN);
  EXPECT_EQ(Lab->TextOrigin(), negative);
  Show();
}

// Under a style with seBorder the frame takes the style's colours and the caption stays visible.
TEST_F(RotLabTest, StyledFrameKeepsTheCaption) {
  // Under the Dark style the frame pixel takes scBorder and the font follows sfPanelTextNormal,
  // because both seBorder and seFont are on. The last line sets the style back to Windows for
  // later tests.
  TStyleManager::SetStyle("Dark");
  Lab->SetFrameStyle(frmSingle);
  Lab->SetStyleElements({seFont, seBorder});
  Show();
  TCustomStyleServices* style = StyleServices();
  EXPECT_TRUE(PixelIs(Lab->Canvas(), 0, 0, style->GetStyleColor(scBorder)));
  const TColor text = ColorToRGB(style->GetStyleFontColor(sfPanelTextNormal));
  int inked = 0;
  // Row 120 runs through the centre, where the caption must still show ink.
  for (int x = 60; x < 180; ++x) inked += Lab->Canvas()->Pixels(x, 120) != kPaper;
  EXPECT_GT(inked, 5);
  EXPECT_EQ(ColorToRGB(Lab->Font()->Color()), text);
  TStyleManager::SetStyle("Windows");
}

TEST_F(RotLabTest, AssignCopiesTheGeometryOnly) {
  auto* other = new TRotLab(Form);
  other->SetAutoCenter(false);
  other->SetPosX(33);
  other->SetPosY(44);
  other->SetTextAngle(135);
  other->SetAntiAlias(false);
  other->SetFrameStyle(frmGroove);
  other->SetAlignment(taRightJustify);
  other->SetTransparent(false);
  // Assign copies position, angle, AntiAlias, AutoCenter and frame style, but not Alignment: Lab
  // keeps taCenter instead of taRightJustify.
  Lab->Assign(other);
  EXPECT_FALSE(Lab->AutoCenter());
  EXPECT_EQ(Lab->PosX(), 33);
  EXPECT_EQ(Lab->PosY(), 44);
  EXPECT_EQ(Lab->TextAngle(), 135);
  EXPECT_FALSE(Lab->AntiAlias());
  EXPECT_EQ(Lab->FrameStyle(), frmGroove);
  EXPECT_EQ(Lab->Alignment(), taCenter);
  TLabel plain(nullptr);
  // Assigning a plain TLabel, which is not a TRotLab, raises EConvertError.
  EXPECT_THROW(Lab->Assign(&plain), EConvertError);
}

TEST_F(RotLabTest, FormFileRoundTrip) {
  Form->SetName("Form1");
  Lab->SetName("Rot1");
  Lab->SetAutoCenter(false);
  Lab->SetPosX(30);
  Lab->SetPosY(40);
  Lab->SetTextAngle(270);
  Lab->SetAlignment(taLeftJustify);
  Lab->SetAntiAlias(false);
  Lab->SetFrameStyle(frmRidge);
  Lab->SetCaption("Turned");
  const std::string text = WriteFormText(Form);
  auto copy = std::make_unique<TForm>(nullptr);
  ReadFormText(copy.get(), text);
  auto* back = dynamic_cast<TRotLab*>(copy->FindComponent("Rot1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->PosX(), 30);
  EXPECT_EQ(back->PosY(), 40);
  EXPECT_EQ(back->TextAngle(), 270);
  EXPECT_EQ(back->Alignment(), taLeftJustify);
  EXPECT_FALSE(back->AntiAlias());
  // Transparent false and Color white come from the fixture and must survive the round trip too.
  EXPECT_FALSE(back->Transparent());
  EXPECT_EQ(back->Color(), kPaper);
  EXPECT_EQ(back->Caption(), "Turned");
  // Writing the copy again must give exactly the same text.
  EXPECT_EQ(WriteFormText(copy.get()), text);
  // OnResize and AutoSize are not published for TRotLab, while OnStartDock is.
  const TClassInfo* info = FindClassInfo("TRotLab");
  EXPECT_EQ(info->FindProperty("OnResize"), nullptr);
  EXPECT_EQ(info->FindProperty("AutoSize"), nullptr);
  EXPECT_NE(info->FindProperty("OnStartDock"), nullptr);
}
