// TMeter's painting: needle tips, hub, ticks, lamps and frame at named pixels; the tick grid; the
// labels of linear and logarithmic scales and their event; the secondary needle, shadows and the
// needle event; range bands; background and hub pictures.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <string>
#include <vector>

#include "indicators/orv_meter.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "support/temp_drive.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

class MeterPaintTest : public testsupport::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Form->SetBounds(0, 0, 400, 300);
    Meter = new TMeter(Form);
    Meter->SetParent(Form);
    Application->ProcessMessages();
    C = Form->Canvas();
  }
  // The labels the meter draws, in order.
  std::vector<std::string> Labels() {
    std::vector<std::string> seen;
    Meter->SetOnBeforeDrawScaleLabel([&](TObject*, TCanvas*, std::string& text, int, int) { seen.push_back(text); });
    Meter->Repaint();
    Meter->SetOnBeforeDrawScaleLabel(nullptr);
    return seen;
  }
  TMeter* Meter = nullptr;
  TCanvas* C = nullptr;
};

// The default dial (297 x 209, R 175, pivot (148, 191)) at named pixels.
TEST_F(MeterPaintTest, DefaultDialAtNamedPixels) {
  EXPECT_TRUE(PixelIs(C, 27, 70, clBlack)) << "needle tip at Min: 135 degrees, 171 pixels out";
  EXPECT_TRUE(PixelIs(C, 269, 70, clNavy)) << "major tick at Max";
  EXPECT_TRUE(PixelIs(C, 148, 18, clNavy)) << "short tick at 0.5";
  EXPECT_TRUE(PixelIs(C, 148, 185, clBtnFace)) << "half-disc hub";
  EXPECT_TRUE(PixelIs(C, 148, 195, clBtnFace)) << "its pedestal";
  EXPECT_TRUE(PixelIs(C, 4, 100, clBtnFace)) << "side rim";
  EXPECT_TRUE(PixelIs(C, 0, 100, clWhite)) << "raised frame: light left";
  EXPECT_TRUE(PixelIs(C, 296, 100, clGray)) << "raised frame: shadow right";
  EXPECT_TRUE(PixelIs(C, 23, 21, clGray)) << "low lamp, off";
  EXPECT_TRUE(PixelIs(C, 18, 16, clBlack)) << "its outline";
  EXPECT_TRUE(PixelIs(C, 200, 120, clWhite)) << "dial";
  Meter->SetValue(0.5);
  Meter->SetValue(0);  // at or below ThresholdLow 0
  EXPECT_TRUE(PixelIs(C, 23, 21, clRed)) << "low lamp, lit";
  EXPECT_TRUE(PixelIs(C, 274, 21, clGray)) << "high lamp, off";
  Meter->SetColorScheme(colsSystem);
  EXPECT_TRUE(PixelIs(C, 296, 100, clBtnShadow));
}

TEST_F(MeterPaintTest, FrameStyles) {
  struct Case {
    TFrameStyle Style;
    TColor Left, Inner, Right, Bottom;  // at (0, 100), (1, 100), (296, 100), (100, 208)
  };
  const TColor dial = clWhite, rim = clBtnFace;
  const Case cases[] = {
      {frmNone, rim, rim, rim, rim},
      {frmSingle, dial, rim, dial, dial},
      {frmSunken, clGray, rim, clWhite, clWhite},
      {frmRaised, clWhite, rim, clGray, clGray},
      {frmRidge, clWhite, clGray, clGray, clGray},
      {frmGroove, clGray, clWhite, clWhite, clWhite},
  };
  for (const Case& c : cases) {
    Meter->SetFrameStyle(c.Style);
    Meter->Repaint();
    EXPECT_TRUE(PixelIs(C, 0, 100, c.Left)) << c.Style;
    EXPECT_TRUE(PixelIs(C, 1, 100, c.Inner)) << c.Style;
    EXPECT_TRUE(PixelIs(C, 296, 100, c.Right)) << c.Style;
    EXPECT_TRUE(PixelIs(C, 100, 208, c.Bottom)) << c.Style;
  }
}

// Only a form file can store Max at or below Min; such a meter shows its dial without scale or
// needle, and reads no value from the mouse.
TEST_F(MeterPaintTest, AnEmptyRangeFromAFormFileShowsNoScale) {
  ReadFormText(Form, "object F: TForm\n object M: TMeter\n  MeterMinValue = 5.0\n  MeterMaxValue = 2.0\n"
                     "  Value = 3.0\n  Caption = 'empty'\n end\nend\n");
  auto* m = dynamic_cast<TMeter*>(Form->FindComponent("M"));
  ASSERT_NE(m, nullptr);
  m->Repaint();
  EXPECT_TRUE(PixelIs(C, 148, 16, clWhite)) << "no scale line";
  EXPECT_TRUE(PixelIs(C, 27, 70, clWhite)) << "no needle";
  EXPECT_TRUE(PixelIs(C, 148, 185, clBtnFace)) << "the hub";
  double v = -1;
  EXPECT_FALSE(m->ConvertPixelToValue(148, 50, v));
  EXPECT_EQ(v, 0);
}

// The needle's tip half way, straight above the pivot, in every layout and on a logarithmic scale.
TEST_F(MeterPaintTest, NeedleTipInEveryLayout) {
  Meter->SetMeterMinValue(1);
  Meter->SetMeterMaxValue(10000);
  for (bool log : {false, true}) {
    Meter->SetLogarithmic(log);
    Meter->SetValue(log ? 100 : 5000.5);
    for (TMeterLayout layout : {mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360}) {
      Meter->SetMeterLayout(layout);
      const int tipY = static_cast<int>(Round(Meter->OriginY() - (Meter->ScaleRadius() - 4)));
      EXPECT_TRUE(PixelIs(C, Meter->OriginX(), tipY, clBlack)) << layout << (log ? " log" : " linear");
      EXPECT_FALSE(PixelIs(C, Meter->OriginX(), tipY - 1, clBlack)) << layout << (log ? " log" : " linear");
    }
  }
  // The round layouts have a round hub centred on the pivot.
  EXPECT_TRUE(PixelIs(C, Meter->OriginX(), Meter->OriginY() + 20, clBtnFace));
}

TEST_F(MeterPaintTest, TickGrid) {
  struct Case {
    int N;
    double Lo, Hi, T0, S;
    int Sub;
  };
  const Case cases[] = {
      {3, 0, 1, 0, 0.2, 4},   {5, 0, 100, 0, 10, 5},   {4, 0, 100, 0, 20, 4},  {10, 0, 100, 0, 10, 5},
      {3, 2, 8, 2, 1, 5},     {3, 0.05, 1, 0.2, 0.2, 4}, {2, -7, 3, -6, 2, 4}, {3, 5, 5, 5, 0, 1},
  };
  for (const Case& c : cases) {
    double t0 = -1, s = -1;
    int sub = -1;
    TMeter::CalcTickSpacing(c.N, c.Lo, c.Hi, t0, s, sub);
    EXPECT_NEAR(t0, c.T0, 1e-12) << c.N << " ticks over " << c.Lo << ".." << c.Hi;
    EXPECT_NEAR(s, c.S, 1e-12) << c.N << " ticks over " << c.Lo << ".." << c.Hi;
    EXPECT_EQ(sub, c.Sub) << c.N << " ticks over " << c.Lo << ".." << c.Hi;
  }
}

TEST_F(MeterPaintTest, LabelsOfLinearAndLogarithmicScales) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Labels(), (V{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}));
  Meter->SetMeterDecPlaces(0);
  Meter->SetMeterMinValue(1);
  Meter->SetMeterMaxValue(1000);
  Meter->SetLogarithmic(true);
  EXPECT_EQ(Labels(), (V{"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}));
  Meter->SetMeterMaxValue(10000);
  EXPECT_EQ(Labels().size(), 13u);
  Meter->SetMeterMinValue(2);  // less than a decade: the linear grid, placed logarithmically
  Meter->SetMeterMaxValue(8);
  EXPECT_EQ(Labels(), (V{"2", "3", "4", "5", "6", "7", "8"}));
  Meter->SetLogarithmic(false);
  Meter->SetMeterMinValue(-1);
  Meter->SetMeterMaxValue(1);
  Meter->SetMeterDecPlaces(2);
  EXPECT_EQ(Labels(), (V{"-1.00", "-0.50", "0.00", "0.50", "1.00"})) << "no minus on a rounded zero";
}

TEST_F(MeterPaintTest, LabelEventMayChangeOrSuppressLabels) {
  Meter->NeedleLayout()->SetVisible(false);
  const auto ink = [&] {
    int n = 0;
    for (int y = 30; y < 160; ++y)
      for (int x = 30; x < 265; ++x) n += C->Pixels(x, y) == ColorToRGB(clWindowText);
    return n;
  };
  Meter->Repaint();
  const int plain = ink();
  EXPECT_GT(plain, 50);
  Meter->SetOnBeforeDrawScaleLabel([](TObject*, TCanvas*, std::string& text, int, int) { text.clear(); });
  Meter->Repaint();
  EXPECT_EQ(ink(), 0);
  // The position handed over is that of the label as it was; a longer text is centred anew.
  int chartX = 0, width = 0;
  Meter->SetOnBeforeDrawScaleLabel([&](TObject*, TCanvas* canvas, std::string& text, int x, int) {
    if (text != "0.6") return;
    chartX = x;
    width = canvas->TextWidth(text);
    text = "0.6 bar";
  });
  Meter->Repaint();
  EXPECT_GT(ink(), plain);
  EXPECT_GT(chartX, 148) << "0.6 lies right of the middle";
  EXPECT_GT(width, 0);
}

TEST_F(MeterPaintTest, SecondaryNeedleShadowsAndTheNeedleEvent) {
  Meter->SetValue(1);
  Meter->SetValueSec(0.5);  // tip at (148, 20)
  EXPECT_TRUE(PixelIs(C, 148, 20, clWhite)) << "the secondary needle is hidden at first";
  Meter->NeedleLayoutSec()->SetVisible(true);
  EXPECT_TRUE(PixelIs(C, 148, 20, clBlack));
  Meter->NeedleLayoutSec()->SetColorOutline(clRed);
  EXPECT_TRUE(PixelIs(C, 148, 20, clRed));
  EXPECT_TRUE(PixelIs(C, 145, 17, clWhite));
  Meter->NeedleLayoutSec()->SetShadowDx(3);
  Meter->NeedleLayoutSec()->SetShadowDy(3);
  EXPECT_TRUE(PixelIs(C, 145, 17, clGray)) << "the shadow lies left of and above the needle";

  // A handler that draws the main needle itself; the rest is still drawn over it.
  Meter->NeedleLayoutSec()->SetVisible(false);
  Meter->SetValue(0.5);
  bool called = false;
  Meter->SetOnBeforeDrawNeedle([&](TObject* s, TCanvas* canvas, bool& drawn) {
    called = s == Meter;
    canvas->Brush()->SetColor(clYellow);
    canvas->FillRect(TRect(0, 0, 297, 209));
    drawn = true;
  });
  Meter->Repaint();
  EXPECT_TRUE(called);
  EXPECT_TRUE(PixelIs(C, 148, 20, clYellow));
  EXPECT_TRUE(PixelIs(C, 148, 185, clBtnFace)) << "hub";
  EXPECT_TRUE(PixelIs(C, 4, 100, clBtnFace)) << "rim";
  EXPECT_TRUE(PixelIs(C, 23, 21, clGray)) << "lamp";
  EXPECT_TRUE(PixelIs(C, 0, 100, clWhite)) << "frame";
}

TEST_F(MeterPaintTest, RangeBands) {
  Meter->SetScaleBkVisible(true);
  // Thresholds at the ends: one band, a ring 4 pixels outside the scale circle.
  EXPECT_TRUE(PixelIs(C, 148, 14, 0x0080FF));
  EXPECT_TRUE(PixelIs(C, 148, 91, clWhite));
  Meter->SetThresholdLow(0.3);
  Meter->SetThresholdHigh(0.7);
  Meter->SetScaleBkWidth(100);  // the bands fill their sectors
  EXPECT_TRUE(PixelIs(C, 98, 104, clLime)) << "120 degrees";
  EXPECT_TRUE(PixelIs(C, 148, 91, 0x0080FF)) << "90 degrees";
  EXPECT_TRUE(PixelIs(C, 198, 104, clRed)) << "60 degrees";
}

class MeterPictureTest : public MeterPaintTest {
 protected:
  testsupport::TempDrive Drive;
};

TEST_F(MeterPictureTest, BackgroundInEachFillMode) {
  TBitmap teal(40, 40);
  teal.Canvas()->Brush()->SetColor(clTeal);
  teal.Canvas()->FillRect(TRect(0, 0, 40, 40));
  teal.SaveToFile("C:\\teal.bmp");
  Meter->SetBackGroundImg("C:\\teal.bmp");
  EXPECT_TRUE(PixelIs(C, 30, 35, clTeal)) << "natural: at its own size";
  EXPECT_TRUE(PixelIs(C, 100, 100, clWhite));
  Meter->SetBkgndFillMode(fillTile);
  EXPECT_TRUE(PixelIs(C, 100, 100, clTeal));
  Meter->SetBkgndFillMode(fillStretch);
  EXPECT_TRUE(PixelIs(C, 200, 150, clTeal));
}

// Palette index 0 of an 8-bit hub picture lets the dial show through.
TEST_F(MeterPictureTest, HubPictureWithATransparentIndex) {
  TBitmap hub(20, 20);
  hub.SetPixelFormat(pf8bit);
  hub.SetPaletteColor(0, clLime);
  hub.SetPaletteColor(1, clBlue);
  for (int y = 0; y < 20; ++y) {
    auto* row = static_cast<uint8_t*>(hub.ScanLine(y));
    for (int x = 0; x < 20; ++x) row[x] = (x >= 5 && x < 15 && y >= 5 && y < 15) ? 1 : 0;
  }
  hub.SaveToFile("C:\\hub.bmp");
  Meter->SetValue(1);
  Meter->SetAnchorImage("C:\\hub.bmp");
  EXPECT_TRUE(PixelIs(C, 148, 191, clBlue));
  EXPECT_TRUE(PixelIs(C, 140, 183, clWhite)) << "transparent: the dial";
  EXPECT_TRUE(PixelIs(C, 152, 187, clBlue));
}

// A PNG hub with an alpha channel: clear pixels (alpha below 128) let the dial show through.
TEST_F(MeterPictureTest, HubPictureWithAlpha) {
  std::vector<uint8_t> rgba(20 * 20 * 4, 0);  // all clear ...
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) {
      uint8_t* p = &rgba[static_cast<size_t>(y * 20 + x) * 4];
      p[0] = 0xFF;  // ... but an opaque red square in the middle
      p[3] = 0xFF;
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 20;
  image.height = 20;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&image, (Drive.Root() / "hub.png").c_str(), 0, rgba.data(), 0, nullptr));
  Meter->SetValue(1);
  Meter->SetAnchorImage("C:\\hub.png");
  EXPECT_TRUE(PixelIs(C, 148, 191, clRed));
  EXPECT_TRUE(PixelIs(C, 140, 183, clWhite)) << "clear: the dial";
  EXPECT_TRUE(PixelIs(C, 148, 183, clWhite));
}

}  // namespace
