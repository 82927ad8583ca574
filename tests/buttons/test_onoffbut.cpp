// TOnOffBut: the glyph sets, the frame shown for each state, transparency of the key colour,
// groups, the mouse, captions, the user's glyph set, Assign and form files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buttons/orv_onoffbut.h"
#include "buttons/orv_repsbut.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "support/temp_drive.h"
#include "vcl/automation.h"
#include "vcl/buttons.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

// Colours of the COLSLIDELR set at two frame points: (7, 9) in the left half, (25, 9) in the right.
constexpr TColor kKnob = 0xD4D4D4, kGreenField = 0x00B000, kRedField = 0x0000D0;

// True when the low, middle and high bytes of the colour, which in a TColor are red, green and
// blue, are equal; the top byte is not compared.
bool IsGrey(TColor c) { return (c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF); }

// Fixture with a 400 x 300 form. NewButton places each button and wires its OnClick to the shared
// Clicks counter, so a count covers every button in a test.
class OnOffTest : public testsupport::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    FormHolder = testsupport::MakeForm(400, 300);
    Form = FormHolder.get();
  }
  void TearDown() override {
    FormHolder.reset();
    PlatformTest::TearDown();
  }
  TOnOffBut* NewButton(int Left, int Top, TWinControl* Parent = nullptr) {
    auto* b = new TOnOffBut(Form);
    b->SetLeft(Left);
    b->SetTop(Top);
    b->SetParent(Parent != nullptr ? Parent : Form);
    b->SetOnClick([this](TObject*) { ++Clicks; });
    // Messages are processed so the button is shown and painted before the test probes its canvas.
    Application->ProcessMessages();
    return b;
  }
  // The control point of a glyph frame point.
  static TPoint At(TOnOffBut* B, int X, int Y) { return {B->LeftSpace() + 1 + X, B->TopSpace() + 1 + Y}; }
  // The middle frame point of the current set, e.g. (15, 9) for the 30 x 18 slide, mapped as At
  // maps it: one pixel past LeftSpace and TopSpace.
  static TPoint Centre(TOnOffBut* B) { return At(B, B->GlyphWidth() / 2, B->GlyphHeight() / 2); }
  void Press(TOnOffBut* B, TPoint P) {
    Application->AdvanceTime(1000);  // apart from any earlier press: no double click
    Automation::Click(B, P.X, P.Y);
  }
  std::unique_ptr<TForm> FormHolder;
  TForm* Form = nullptr;
  int Clicks = 0;
};

// Each style must load a set whose four frames (on and off, enabled and disabled) all have the
// table's size; the text OnOffGlyphResource gives for the style is printed on failure.
TEST_F(OnOffTest, EveryBuiltInStyleLoadsItsSetAtTheTablesFrameSize) {
  struct Case {
    TOnOffButStyle Style;
    int W, H;
  };
  const std::vector<Case> cases = {
      {oobsCheckbox, 16, 16},    {oobsRadioBut, 14, 14},    {oobsSlideTB, 18, 30},       {oobsSlideLR, 30, 18},
      {oobsColSlideTB, 18, 30},  {oobsColSlideLR, 30, 18},  {oobsLedRedGreen, 14, 14},   {oobsArrowTopRgt, 25, 25},
      {oobsArrowUpDown, 25, 25}, {oobsArrowLeftRight, 25, 25}, {oobsTrafficLPed, 31, 31}, {oobsBeveledLed, 17, 17},
      {oobsSmileyYellow, 18, 18}, {oobsSmileyRedGrn, 18, 18}, {oobsBulb, 39, 49},         {oobsButLamp, 49, 24},
      {oobsHDLeft, 48, 16},      {oobsHDRight, 48, 16},     {oobsUser1, 24, 24},         {oobsUser2, 24, 24},
      {oobsUser3, 24, 24},       {oobsUser4, 24, 24},       {oobsUser5, 24, 24},         {oobsUser, 20, 20},
  };
  TOnOffBut* b = NewButton(0, 0);
  for (const Case& c : cases) {
    b->SetButtonStyle(c.Style);
    EXPECT_EQ(b->ButtonStyle(), c.Style);
    EXPECT_EQ(b->GlyphWidth(), c.W) << OnOffGlyphResource(c.Style);
    EXPECT_EQ(b->GlyphHeight(), c.H) << OnOffGlyphResource(c.Style);
    for (bool on : {false, true})
      for (bool en : {false, true}) {
        EXPECT_EQ(b->Glyph(on, en)->Width(), c.W);
        EXPECT_EQ(b->Glyph(on, en)->Height(), c.H);
      }
    // The disabled frames are grey renderings: every pixel grey or the key colour.
    if (c.Style != oobsUser) {
      // The disabled on frame is scanned pixel by pixel, stopping at the first colour that is
      // neither grey nor the key.
      TCanvas* d = b->Glyph(true, false)->Canvas();
      for (int y = 0; y < c.H; ++y)
        for (int x = 0; x < c.W; ++x) {
          const TColor p = d->Pixels(x, y);
          ASSERT_TRUE(IsGrey(p) || p == kOnOffKeyColor) << OnOffGlyphResource(c.Style) << " " << x << "," << y;
        }
    }
  }
  // 99 names no style; the request is ignored and the last style set, oobsUser, remains.
  b->SetButtonStyle(static_cast<TOnOffButStyle>(99));
  EXPECT_EQ(b->ButtonStyle(), oobsUser) << "an unknown style is ignored";
}

TEST_F(OnOffTest, ANewButtonShowsTheOnFrameOfTheColourSlideAt36And19) {
  // A new button is 100 x 50 with the colour slide switched on. The glyph's top-left is drawn one
  // pixel past the spaces, at (36, 19), with background just left of it; the sunken frame is grey
  // at the top-left and white at the bottom-right.
  TOnOffBut* b = NewButton(10, 20);
  EXPECT_EQ(b->Width(), 100);
  EXPECT_EQ(b->Height(), 50);
  EXPECT_EQ(b->ButtonStyle(), oobsColSlideLR);
  EXPECT_TRUE(b->OnOff());
  EXPECT_EQ(b->LeftSpace(), 35);
  EXPECT_EQ(b->TopSpace(), 18);
  TCanvas* c = b->Canvas();
  EXPECT_TRUE(PixelIs(c, 36, 19, 0x404040)) << "the set's outline at the glyph's top-left corner";
  EXPECT_TRUE(PixelIs(c, 35, 19, clBtnFace));
  EXPECT_TRUE(PixelIs(c, 36 + 7, 19 + 9, kKnob));
  EXPECT_TRUE(PixelIs(c, 36 + 25, 19 + 9, kGreenField));
  EXPECT_TRUE(PixelIs(c, 0, 0, clGray)) << "sunken frame";
  EXPECT_TRUE(PixelIs(c, 99, 49, clWhite));

  // Resized while it has a parent, it centres its glyph.
  b->SetBounds(10, 20, 120, 60);
  // Centring gives (120 - 30) / 2 = 45 across and (60 - 18) / 2 = 21 down.
  EXPECT_EQ(b->LeftSpace(), 45);
  EXPECT_EQ(b->TopSpace(), 21);
}

TEST_F(OnOffTest, EachStateShowsItsFrame) {
  // The enabled on frame shows the knob on the left and green on the right, and the enabled off
  // frame shows red on the left and the knob on the right. Disabled frames are only checked to be
  // grey, and their right-hand pixels, kept by state, must differ between on and off.
  TOnOffBut* b = NewButton(0, 0);
  TCanvas* c = b->Canvas();
  struct Probe {
    bool On, Enabled;
    TColor Left, Right;  // enabled frames; disabled ones are grey and checked apart
  };
  const Probe probes[] = {
      {true, true, kKnob, kGreenField},
      {false, true, kRedField, kKnob},
      {true, false, 0, 0},
      {false, false, 0, 0},
  };
  TColor disabledRight[2] = {0, 0};
  for (const Probe& p : probes) {
    b->SetEnabled(p.Enabled);
    b->SetOnOff(p.On);
    Application->ProcessMessages();
    const TPoint l = At(b, 7, 9), r = At(b, 25, 9);
    if (p.Enabled) {
      EXPECT_TRUE(PixelIs(c, l.X, l.Y, p.Left)) << p.On;
      EXPECT_TRUE(PixelIs(c, r.X, r.Y, p.Right)) << p.On;
    } else {
      EXPECT_TRUE(IsGrey(c->Pixels(l.X, l.Y)));
      EXPECT_TRUE(IsGrey(c->Pixels(r.X, r.Y)));
      // p.On converts to index 0 for off and 1 for on.
      disabledRight[p.On] = c->Pixels(r.X, r.Y);
    }
  }
  EXPECT_NE(disabledRight[0], disabledRight[1]) << "the disabled on and off frames differ";
}

TEST_F(OnOffTest, TheKeyColourShowsTheBackgroundOrTheParent) {
  // The button sits on a yellow panel without a bevel. In the radio set, frame point (0, 0) has
  // the key colour, (7, 7) the black dot and (7, 0) the grey ring.
  auto* panel = new TPanel(Form);
  panel->SetBounds(10, 10, 200, 100);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clYellow);
  panel->SetParent(Form);
  TOnOffBut* b = NewButton(20, 20, panel);
  b->SetButtonStyle(oobsRadioBut);  // a round set on the key colour; frame (0, 0) is key
  b->SetColorBackgnd(clLime);
  Application->ProcessMessages();
  TCanvas* c = b->Canvas();
  const TPoint corner = At(b, 0, 0), dot = At(b, 7, 7), ring = At(b, 7, 0);
  EXPECT_TRUE(PixelIs(c, corner.X, corner.Y, clLime)) << "opaque: the key shows ColorBackgnd";
  EXPECT_TRUE(PixelIs(c, dot.X, dot.Y, clBlack));

  // Transparency with no frame lets the panel's yellow show wherever the key colour or the
  // button's own background would be, while the glyph's drawn pixels stay as they are.
  b->SetTransparent(true);
  b->SetFrameStyle(frmNone);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(c, corner.X, corner.Y, clYellow)) << "transparent: the key shows the parent";
  EXPECT_TRUE(PixelIs(c, 3, 3, clYellow)) << "and so does the button's background";
  EXPECT_TRUE(PixelIs(c, dot.X, dot.Y, clBlack));
  EXPECT_TRUE(PixelIs(c, ring.X, ring.Y, clGray)) << "the circle's outline stays opaque";

  // A caption shows its ink over the parent too, and the frame its lines.
  b->SetBottomText("Mm");
  b->SetFrameStyle(frmSingle);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(c, 0, 0, clBlack));
  // The scan starts at TopSpace + GlyphHeight + 4, where bottom text begins, and stays inside the
  // frame lines. At least 10 black ink pixels, and more yellow than ink, show the caption drawn
  // over the parent's colour.
  int ink = 0, parent = 0;
  for (int y = b->TopSpace() + b->GlyphHeight() + 4; y < b->Height() - 1; ++y)
    for (int x = 1; x < b->Width() - 1; ++x) {
      const TColor p = c->Pixels(x, y);
      ink += p == clBlack;
      parent += p == clYellow;
    }
  EXPECT_GT(ink, 10);
  EXPECT_GT(parent, ink);
}

TEST_F(OnOffTest, AGroupBehavesAsRadioButtons) {
  TOnOffBut* b[3];
  // Every new button starts on, so as each joins group 1 the earlier ones go off and only b[2]
  // remains on. Setting AllowAllOff on one member changes it for all of them.
  for (int i = 0; i < 3; ++i) {
    b[i] = NewButton(10 + 110 * i, 10);
    b[i]->SetGroupIndex(1);
  }
  EXPECT_FALSE(b[0]->OnOff());
  EXPECT_FALSE(b[1]->OnOff());
  EXPECT_TRUE(b[2]->OnOff()) << "each button joining while on switched the others off";
  b[0]->SetAllowAllOff(false);
  for (TOnOffBut* x : b) EXPECT_FALSE(x->AllowAllOff()) << "the group shares AllowAllOff";

  // A press turns b[1] on and the others off. A second press on it, and a switch-off from the
  // program, both leave it on because the group refuses all off; switching b[0] on from the
  // program still turns b[1] off.
  Press(b[1], Centre(b[1]));
  EXPECT_FALSE(b[0]->OnOff());
  EXPECT_TRUE(b[1]->OnOff());
  EXPECT_FALSE(b[2]->OnOff());
  Press(b[1], Centre(b[1]));
  EXPECT_TRUE(b[1]->OnOff()) << "the one that is on stays on";
  b[1]->SetOnOff(false);
  EXPECT_TRUE(b[1]->OnOff()) << "nor can the program switch it off";
  b[0]->SetOnOff(true);
  EXPECT_TRUE(b[0]->OnOff());
  EXPECT_FALSE(b[1]->OnOff());

  // AllowAllOff set through b[2] reaches b[0], so pressing the button that is on now turns it off.
  // Three presses gave three clicks, including the press that left b[1] on; the program's switches
  // and the joining of the group add none.
  b[2]->SetAllowAllOff(true);
  Press(b[0], Centre(b[0]));
  for (TOnOffBut* x : b) EXPECT_FALSE(x->OnOff()) << "with AllowAllOff the last one goes off";
  EXPECT_EQ(Clicks, 3);
}

TEST_F(OnOffTest, OnlyOnOffButtonsOfTheSameNonNegativeGroupAnswer) {
  // With group -1 both buttons stay on. On joining group 2 while on, a switches b off, and
  // switching b on then switches a off.
  TOnOffBut* a = NewButton(10, 10);
  TOnOffBut* b = NewButton(120, 10);
  a->SetGroupIndex(-1);
  b->SetGroupIndex(-1);
  EXPECT_TRUE(a->OnOff());
  EXPECT_TRUE(b->OnOff()) << "a negative index never matches";

  b->SetGroupIndex(2);
  a->SetGroupIndex(2);
  EXPECT_FALSE(b->OnOff());
  b->SetOnOff(true);
  EXPECT_FALSE(a->OnOff());
  // A speed button of the same group going down is no on/off button: nothing happens.
  auto* speed = new TSpeedButton(Form);
  speed->SetGroupIndex(2);
  speed->SetParent(Form);
  speed->SetDown(true);
  EXPECT_TRUE(b->OnOff());
}

TEST_F(OnOffTest, MouseActionDecidesWherePressesToggle) {
  struct Case {
    TOOButMouseAction Action;
    int X, Y;  // relative to (LeftSpace, TopSpace); the glyph is 30 x 18
    bool Toggles;
  };
  // Under oomaFocused only presses on the glyph toggle: relative x 1 to 29 and y 1 to 17 are
  // accepted, while 0 and 30 across and 0 and 18 down are not. oomaPlain accepts even a press 30
  // left of and 15 above the glyph's corner, and oomaNone refuses a press at the glyph's middle.
  const Case cases[] = {
      {oomaFocused, 0, 9, false},  {oomaFocused, 1, 9, true},   {oomaFocused, 29, 9, true},
      {oomaFocused, 30, 9, false}, {oomaFocused, 15, 0, false}, {oomaFocused, 15, 17, true},
      {oomaFocused, 15, 18, false}, {oomaPlain, -30, -15, true}, {oomaNone, 15, 9, false},
  };
  TOnOffBut* b = NewButton(10, 10);
  for (const Case& c : cases) {
    b->SetMouseAction(c.Action);
    const bool before = b->OnOff();
    Clicks = 0;
    // Clicks is reset for each case, and each press must give one click exactly when it toggled.
    Press(b, {b->LeftSpace() + c.X, b->TopSpace() + c.Y});
    EXPECT_EQ(b->OnOff() != before, c.Toggles) << c.Action << " at " << c.X << "," << c.Y;
    EXPECT_EQ(Clicks, c.Toggles ? 1 : 0) << "OnClick comes with the accepted release only";
  }
  // Only the left button.
  b->SetMouseAction(oomaPlain);
  const bool before = b->OnOff();
  // A right-button click at the middle of the 100 x 50 control leaves the state unchanged, even
  // under oomaPlain.
  Automation::Click(b, 50, 25, {}, mbRight);
  EXPECT_EQ(b->OnOff(), before);
}

TEST_F(OnOffTest, SpeedModeIsOnOnlyWhileHeld) {
  // In speed mode the button starts off, is on and shows the green field only while the left
  // button is held, and falls back to the knob on release; OnClick comes on the release, not on
  // the press.
  TOnOffBut* b = NewButton(10, 10);
  b->SetMode(oobmSpeedBut);
  EXPECT_FALSE(b->OnOff());
  const TPoint p = Centre(b), probe = At(b, 25, 9);
  Automation::MouseDown(b, mbLeft, p.X, p.Y);
  EXPECT_TRUE(b->OnOff());
  EXPECT_TRUE(PixelIs(b->Canvas(), probe.X, probe.Y, kGreenField));
  EXPECT_EQ(Clicks, 0);
  Automation::MouseUp(b, mbLeft, p.X, p.Y);
  EXPECT_FALSE(b->OnOff());
  EXPECT_TRUE(PixelIs(b->Canvas(), probe.X, probe.Y, kKnob));
  EXPECT_EQ(Clicks, 1);
}

TEST_F(OnOffTest, SpacesAreLimitedOrIgnored) {
  // With AutoCenter off, a negative left space is ignored, and values past the control's size are
  // clamped to the width 100 and the height 50. Turning AutoCenter on re-centres to (100 - 30) / 2
  // = 35 and (50 - 18) / 2 = 16, and later space values are overridden.
  TOnOffBut* b = NewButton(10, 10);
  b->SetAutoCenter(false);
  b->SetLeftSpace(-1);
  EXPECT_EQ(b->LeftSpace(), 35);
  b->SetLeftSpace(500);
  EXPECT_EQ(b->LeftSpace(), 100);
  b->SetTopSpace(500);
  EXPECT_EQ(b->TopSpace(), 50);
  b->SetTopSpace(3);
  EXPECT_EQ(b->TopSpace(), 3);
  b->SetAutoCenter(true);
  EXPECT_EQ(b->LeftSpace(), 35);
  EXPECT_EQ(b->TopSpace(), 16);
  b->SetLeftSpace(2);
  EXPECT_EQ(b->LeftSpace(), 35) << "with AutoCenter the value gives way to centring";
  // An application's own OnResize replaces the centring.
  b->SetOnResize([](TObject*) {});
  b->SetWidth(200);
  // With a handler in OnResize, widening to 200 keeps 35 instead of re-centring to (200 - 30) / 2
  // = 85.
  EXPECT_EQ(b->LeftSpace(), 35);
}

TEST_F(OnOffTest, CaptionsSitWhereTheirAlignmentPutsThem) {
  // Each case shows the text on one side only, with every alignment set alike, then compares the
  // button's pixels around the expected text position with a reference bitmap holding the same
  // text alone on the button face. Margins are 4 from the control's edges, 3 from the glyph for
  // left-side text, and 4 from it on the right, top and bottom.
  TOnOffBut* b = NewButton(0, 0);
  b->SetBounds(0, 0, 220, 120);
  b->SetFrameStyle(frmNone);
  TBitmap measure;
  measure.Canvas()->Font()->Assign(b->Font());
  const int h = measure.Canvas()->TextHeight("\xC3\x84\xC3\x89\xC3\x96\xC3\x9C[]gy");
  const std::string text = "Wg";
  const int w = measure.Canvas()->TextWidth(text);
  const int LS = b->LeftSpace(), TS = b->TopSpace(), GW = 30, GH = 18, W = 220;
  enum Side { kLeft, kRight, kTop, kBottom };
  struct Case {
    Side Where;
    TAlignment Align;
    int X, Y;
  };
  // sideY centres the text height on the 18 glyph rows. Top and bottom text centred on the glyph
  // starts at LS + (30 - w) / 2.
  const int sideY = TS + (GH - h) / 2;
  const Case cases[] = {
      {kLeft, taLeftJustify, 4, sideY},
      {kLeft, taRightJustify, LS - w - 3, sideY},
      {kLeft, taCenter, (LS - w) / 2, sideY},
      {kRight, taLeftJustify, LS + GW + 4, sideY},
      {kRight, taRightJustify, W - w - 4, sideY},
      {kRight, taCenter, (W - LS - GW - w) / 2 + LS + GW + 1, sideY},
      {kTop, taLeftJustify, 4, TS - h - 4},
      {kTop, taRightJustify, W - w - 4, TS - h - 4},
      {kTop, taCenter, LS + (GW - w) / 2, TS - h - 4},
      {kBottom, taLeftJustify, 4, TS + GH + 4},
      {kBottom, taRightJustify, W - w - 4, TS + GH + 4},
      {kBottom, taCenter, LS + (GW - w) / 2, TS + GH + 4},
  };
  for (const Case& c : cases) {
    b->SetLeftText(c.Where == kLeft ? text : "");
    b->SetRightText(c.Where == kRight ? text : "");
    b->SetTopText(c.Where == kTop ? text : "");
    b->SetBottomText(c.Where == kBottom ? text : "");
    b->SetLeftTextAlignment(c.Align);
    b->SetRightTextAlignment(c.Align);
    b->SetTopTextAlignment(c.Align);
    b->SetBottomTextAlignment(c.Align);
    Application->ProcessMessages();
    // The reference: the text alone at (X, Y) on the background.
    TBitmap ref(220, 120);
    TCanvas* r = ref.Canvas();
    r->Brush()->SetColor(clBtnFace);
    r->FillRect(TRect(0, 0, 220, 120));
    r->Font()->Assign(b->Font());
    r->TextOut(c.X, c.Y, text);
    // Only a rectangle 2 pixels larger than the text on each side is compared, so a text shifted
    // by even one pixel shows up as differing pixels inside it.
    const TRect area(c.X - 2, c.Y - 2, c.X + w + 2, c.Y + h + 2);
    int differing = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x) differing += r->Pixels(x, y) != b->Canvas()->Pixels(x, y);
    EXPECT_EQ(differing, 0) << "side " << c.Where << " alignment " << c.Align;
  }
}

TEST_F(OnOffTest, DisabledCaptionsAreEngraved) {
  // A disabled caption is drawn engraved. The scan over the left part of the control requires each
  // grey pixel to have white, or grey within the letter itself, one pixel to the right and one
  // down.
  TOnOffBut* b = NewButton(0, 0);
  b->SetBounds(0, 0, 200, 60);
  b->SetLeftText("I");
  b->SetLeftTextAlignment(taLeftJustify);
  b->SetEnabled(false);
  Application->ProcessMessages();
  // Find the stem of the I: grey pixels with white ones one to the right and down.
  int grey = 0, shadowed = 0;
  TCanvas* c = b->Canvas();
  for (int y = 2; y < 58; ++y)
    for (int x = 2; x < 30; ++x)
      if (c->Pixels(x, y) == clGray) {
        ++grey;
        const TColor below = c->Pixels(x + 1, y + 1);
        shadowed += below == clWhite || below == clGray;
      }
  EXPECT_GT(grey, 3);
  EXPECT_EQ(shadowed, grey);
}

TEST_F(OnOffTest, TheUsersGlyphSet) {
  TOnOffBut* b = NewButton(10, 10);
  // The built-in user picture: a circle for on, a cross for off, 20 x 20.
  b->SetButtonStyle(oobsUser);
  EXPECT_TRUE(PixelIs(b->Glyph(true, true)->Canvas(), 5, 10, clBlack));
  EXPECT_TRUE(PixelIs(b->Glyph(true, true)->Canvas(), 10, 10, clWhite));
  EXPECT_TRUE(PixelIs(b->Glyph(false, true)->Canvas(), 10, 10, clBlack));
  b->SetButtonStyle(oobsColSlideLR);

  TBitmap set(40, 20);  // frames of 20 x 10: on enabled blue, off enabled red, disabled grey
  TCanvas* s = set.Canvas();
  const TColor colours[4] = {clBlue, clRed, clSilver, clGray};
  for (int k = 0; k < 4; ++k) {
    s->Brush()->SetColor(colours[k]);
    s->FillRect(Bounds((k % 2) * 20, (k / 2) * 10, 20, 10));
  }
  // The top-left pixel of the on frame takes the key colour, so later it must show the button face
  // instead of blue.
  s->SetPixels(0, 0, kOnOffKeyColor);
  b->SetUserGlyph(&set);
  EXPECT_EQ(b->GlyphWidth(), 30) << "not showing yet: the slide stays";
  // Switching to oobsUser applies the stored set, whose frames are 20 x 10, a quarter of the 40 x
  // 20 bitmap.
  b->SetButtonStyle(oobsUser);
  EXPECT_EQ(b->GlyphWidth(), 20);
  EXPECT_EQ(b->GlyphHeight(), 10);
  Application->ProcessMessages();
  const TPoint p = At(b, 10, 5), key = At(b, 0, 0);
  EXPECT_TRUE(PixelIs(b->Canvas(), p.X, p.Y, clBlue));
  EXPECT_TRUE(PixelIs(b->Canvas(), key.X, key.Y, clBtnFace));
  // Off shows the frame right of the on frame in the set, the red one.
  b->SetOnOff(false);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(b->Canvas(), p.X, p.Y, clRed));

  // Too small a set is refused and changes nothing; null is ignored.
  TBitmap tiny(1, 8);
  EXPECT_THROW(b->SetUserGlyph(&tiny), EORVError);
  b->SetUserGlyph(nullptr);
  EXPECT_EQ(b->GlyphWidth(), 20);

  // From a file; a missing one raises the file error and changes nothing.
  testsupport::TempDrive drive;
  TBitmap other(8, 8);
  other.Canvas()->Brush()->SetColor(clLime);
  other.Canvas()->FillRect(TRect(0, 0, 8, 8));
  other.SaveToFile("C:\\set.bmp");
  b->LoadUserGlyph("C:\\set.bmp");
  // An 8 x 8 file gives frames 4 wide, half the bitmap's width, as with the 40-wide set above.
  EXPECT_EQ(b->GlyphWidth(), 4);
  EXPECT_THROW(b->LoadUserGlyph("C:\\missing.bmp"), Exception);
  EXPECT_EQ(b->GlyphWidth(), 4);
}

TEST_F(OnOffTest, AssignCopiesTheLookButNotTheGroup) {
  // Assign copies style, glyph size, texts, colours and transparency, while b keeps its own group
  // index 0, AllowAllOff true and normal mode. Assigning from a TRepSpeedButton raises
  // EConvertError.
  TOnOffBut* a = NewButton(10, 10);
  TOnOffBut* b = NewButton(10, 100);
  a->SetButtonStyle(oobsBulb);
  a->SetLeftText("lamp");
  a->SetColorText(clRed);
  a->SetTransparent(true);
  a->SetGroupIndex(4);
  a->SetAllowAllOff(false);
  a->SetMode(oobmSpeedBut);
  b->Assign(a);
  EXPECT_EQ(b->ButtonStyle(), oobsBulb);
  EXPECT_EQ(b->GlyphWidth(), 39);
  EXPECT_EQ(b->LeftText(), "lamp");
  EXPECT_EQ(b->ColorText(), clRed);
  EXPECT_TRUE(b->Transparent());
  EXPECT_FALSE(b->OnOff());
  EXPECT_EQ(b->GroupIndex(), 0);
  EXPECT_TRUE(b->AllowAllOff());
  EXPECT_EQ(b->Mode(), oobmNormalBut);
  auto* rep = new TRepSpeedButton(Form);
  EXPECT_THROW(b->Assign(rep), EConvertError);
}

TEST_F(OnOffTest, FormFileRoundTrip) {
  const char* text =
      "object F: TForm\n"
      "  object A: TOnOffBut\n"
      "    Left = 8\n"
      "    ButtonStyle = oobsLedRedGreen\n"
      "    GroupIndex = 3\n"
      "    AllowAllOff = False\n"
      "    LeftText = 'Pump'\n"
      "    FrameStyle = frmRaised\n"
      "  end\n"
      "  object B: TOnOffBut\n"
      "    Left = 120\n"
      "    OnOff = False\n"
      "    ButtonStyle = oobsLedRedGreen\n"
      "    GroupIndex = 3\n"
      "    AllowAllOff = False\n"
      "    AutoCenter = False\n"
      "    LeftSpace = 7\n"
      "    MouseAction = oomaPlain\n"
      "    Mode = oobmNormalBut\n"
      "    ColorBackgnd = clAqua\n"
      "    RightTextAlignment = taCenter\n"
      "    Transparent = True\n"
      "    Enabled = False\n"
      "  end\n"
      "end\n";
  // A and B share group 3 with all off refused. A is on by default, and B's OnOff = False comes
  // before its group in the text. A's 14-wide LED set is centred in the default width, (100 - 14)
  // / 2 = 43, while B keeps its fixed LeftSpace 7.
  auto form = std::make_unique<TForm>(nullptr);
  ReadFormText(form.get(), text);
  auto* a = dynamic_cast<TOnOffBut*>(form->FindComponent("A"));
  auto* b = dynamic_cast<TOnOffBut*>(form->FindComponent("B"));
  ASSERT_TRUE(a != nullptr && b != nullptr);
  EXPECT_TRUE(a->OnOff());
  EXPECT_FALSE(b->OnOff()) << "read before the group refuses all off";
  EXPECT_EQ(a->GlyphWidth(), 14);
  EXPECT_EQ(a->LeftSpace(), 43) << "centred";
  EXPECT_EQ(b->LeftSpace(), 7);
  EXPECT_EQ(b->MouseAction(), oomaPlain);
  EXPECT_EQ(b->ColorBackgnd(), clAqua);
  EXPECT_TRUE(b->Transparent());
  EXPECT_FALSE(b->Enabled());
  EXPECT_EQ(a->FrameStyle(), frmRaised);
  // Writing, reading into a fresh form and writing again must give the same text, with no TopSpace
  // written for either button.
  const std::string written = WriteFormText(form.get());
  auto again = std::make_unique<TForm>(nullptr);
  ReadFormText(again.get(), written);
  EXPECT_EQ(WriteFormText(again.get()), written);
  EXPECT_EQ(written.find("TopSpace"), std::string::npos) << written;
}

}  // namespace
