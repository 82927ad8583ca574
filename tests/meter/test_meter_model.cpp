// TMeter's model: the geometry of each layout, values to angles and back (linear and logarithmic),
// the mouse, the setters' clamps and range rules, lamp states and range events, the layouts'
// change notification, picture files, and form files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "indicators/orv_meter.h"
#include "support/platform_test.h"
#include "support/temp_drive.h"
#include "vcl/automation.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;

namespace {

class MeterTest : public testsupport::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Form->SetBounds(0, 0, 400, 300);
    Meter = new TMeter(Form);
    Meter->SetName("Meter1");
    Meter->SetParent(Form);
    Meter->SetOnMeterRendered([this](TObject*, TCanvas*) { ++Paints; });
    Application->ProcessMessages();
    Paints = 0;
  }
  TMeter* Meter = nullptr;
  int Paints = 0;
};

TEST_F(MeterTest, GeometryOfEachLayout) {
  struct Case {
    TMeterLayout Layout;
    int A;
    double R;
    int cy;
  };
  // 297 x 209 with rims 8 (top), 10 (bottom) and 10 (sides): 175 pixels of height for the scale,
  // 130 of half width.
  const Case cases[] = {
      {mlCirc90, 90, 175, 191},          {mlCirc120, 120, 130.5 * 1.1547, 191},
      {mlCirc180, 180, 130, 191},        {mlCirc270, 270, 175 / 1.7071, 119},
      {mlCirc300, 300, 175 / 1.866, 110}, {mlCirc360, 360, 87.5, 104},  // 103.5 rounds to even
  };
  for (const Case& c : cases) {
    Meter->SetMeterLayout(c.Layout);
    EXPECT_EQ(Meter->MeterAngle(), c.A) << c.Layout;
    EXPECT_NEAR(Meter->ScaleRadius(), c.R, 1e-9) << c.Layout;
    EXPECT_EQ(Meter->OriginX(), 148) << c.Layout;
    EXPECT_EQ(Meter->OriginY(), c.cy) << c.Layout;
  }
  // Bounds and rims recompute it.
  Meter->SetMeterLayout(mlCirc90);
  Meter->SetRimTop(20);
  EXPECT_EQ(Meter->ScaleRadius(), 163);
  Meter->SetBounds(0, 0, 100, 109);
  EXPECT_EQ(Meter->OriginX(), 50);
  EXPECT_EQ(Meter->OriginY(), 91);
  EXPECT_EQ(Meter->ScaleRadius(), 63);
}

// For each layout and both scales: the needle angle at the ends and the middle, and the value read
// back from a point on each ray (slightly inside the ends, where a rounded pixel still lies within
// the sweep).
TEST_F(MeterTest, ValuesToAnglesAndBackForEachLayout) {
  struct Scale {
    bool Log;
    double Min, Max, Mid;
  };
  const Scale scales[] = {{false, -20, 80, 30}, {true, 1, 10000, 100}};
  for (const Scale& sc : scales) {
    Meter->SetLogarithmic(false);
    Meter->SetMeterMinValue(sc.Min);
    Meter->SetMeterMaxValue(sc.Max);
    Meter->SetLogarithmic(sc.Log);
    ASSERT_EQ(Meter->Logarithmic(), sc.Log);
    const auto at = [&](double f) {
      return sc.Log ? std::exp(std::log(sc.Min) + f * (std::log(sc.Max) - std::log(sc.Min)))
                    : sc.Min + f * (sc.Max - sc.Min);
    };
    for (TMeterLayout layout : {mlCirc90, mlCirc120, mlCirc180, mlCirc270, mlCirc300, mlCirc360}) {
      Meter->SetMeterLayout(layout);
      const double A = Meter->MeterAngle();
      EXPECT_DOUBLE_EQ(Meter->CalcNeedleAngle(sc.Min), 180 - A / 2) << layout;
      EXPECT_DOUBLE_EQ(Meter->CalcNeedleAngle(sc.Mid), 180) << layout;
      EXPECT_DOUBLE_EQ(Meter->CalcNeedleAngle(sc.Max), 180 + A / 2) << layout;
      EXPECT_DOUBLE_EQ(Meter->CalcNeedleAngle(sc.Max * 10), 180 + A / 2) << "clamped, " << layout;
      for (double f : {0.01, 0.5, 0.99}) {
        int x = 0, y = 0;
        Meter->ConvertToPixelCoords(at(f), 1000, x, y);  // far out, so rounding costs little angle
        double v = -1;
        EXPECT_TRUE(Meter->ConvertPixelToValue(x, y, v)) << layout << " f " << f;
        const double back = sc.Log ? (std::log(v) - std::log(sc.Min)) / (std::log(sc.Max) - std::log(sc.Min))
                                   : (v - sc.Min) / (sc.Max - sc.Min);
        EXPECT_NEAR(back, f, 0.001) << layout << " f " << f;
      }
    }
  }
}

TEST_F(MeterTest, PixelsToValues) {
  double v = -1;
  // Straight above the pivot: the middle of the range, at any distance.
  EXPECT_TRUE(Meter->ConvertPixelToValue(148, 5, v));
  EXPECT_DOUBLE_EQ(v, 0.5);
  EXPECT_TRUE(Meter->ConvertPixelToValue(148, 190, v));
  EXPECT_DOUBLE_EQ(v, 0.5);
  // Below the pivot and beside the sweep of a 90-degree dial: False and 0.
  for (auto [x, y] : {std::pair{148, 250}, {10, 190}, {290, 150}}) {
    v = -1;
    EXPECT_FALSE(Meter->ConvertPixelToValue(x, y, v)) << x << "," << y;
    EXPECT_EQ(v, 0);
  }
  // On the Min ray of a 90-degree dial (135 degrees) ...
  int x = 0, y = 0;
  Meter->ConvertToPixelCoords(0, 100, x, y);
  EXPECT_EQ(x, 148 - 124);  // Round(175 * cos 45) = 124
  EXPECT_EQ(y, 191 - 124);
  // ... and a full circle takes every direction.
  Meter->SetMeterLayout(mlCirc360);
  EXPECT_TRUE(Meter->ConvertPixelToValue(148, 250, v));
  // Outside data never reaches the rounding: a radius that is not a number counts as 0.
  Meter->ConvertToPixelCoords(std::nan(""), std::numeric_limits<double>::infinity(), x, y);
  EXPECT_EQ(x, Meter->OriginX());
  EXPECT_EQ(y, Meter->OriginY());
}

TEST_F(MeterTest, MouseMovesReportTheValueUnderThePointer) {
  std::vector<std::pair<bool, double>> seen;
  int plainMoves = 0;
  Meter->SetOnMouseMove([&](TObject*, TShiftState, int, int) { ++plainMoves; });
  Meter->SetOnMouseMoveInMeter([&](TObject* Sender, bool Within, TShiftState Shift, double Value) {
    EXPECT_EQ(Sender, Meter);
    EXPECT_TRUE(Shift.Contains(ssShift));
    seen.emplace_back(Within, Value);
  });
  Meter->SetMeterMinValue(-10);
  Meter->SetMeterMaxValue(10);
  Automation::MouseMove(Meter, 148, 60, {ssShift});   // straight up: the middle
  Automation::MouseMove(Meter, 148 + 50, 141, {ssShift});  // 45 degrees right of up: Max
  Automation::MouseMove(Meter, 148, 200, {ssShift});  // below the pivot: outside the range
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].first);
  EXPECT_NEAR(seen[0].second, 0, 1e-12);
  EXPECT_TRUE(seen[1].first);
  EXPECT_NEAR(seen[1].second, 10, 1e-9);
  EXPECT_FALSE(seen[2].first);
  EXPECT_EQ(seen[2].second, 0);
  EXPECT_EQ(plainMoves, 3) << "OnMouseMove still fires";
}

TEST_F(MeterTest, SettersClampTheirNumbers) {
  struct Case {
    const char* Name;
    void (*Set)(TMeter*, int);
    int (*Get)(const TMeter*);
    int Given, Stored;
  };
  const Case cases[] = {
      {"MeterNrTicks", [](TMeter* m, int v) { m->SetMeterNrTicks(v); }, [](const TMeter* m) { return m->MeterNrTicks(); }, 1, 2},
      {"MeterNrTicks", [](TMeter* m, int v) { m->SetMeterNrTicks(v); }, [](const TMeter* m) { return m->MeterNrTicks(); }, 40, 21},
      {"MeterDecPlaces", [](TMeter* m, int v) { m->SetMeterDecPlaces(v); }, [](const TMeter* m) { return m->MeterDecPlaces(); }, -3, 0},
      {"MeterDecPlaces", [](TMeter* m, int v) { m->SetMeterDecPlaces(v); }, [](const TMeter* m) { return m->MeterDecPlaces(); }, 9, 4},
      {"HeadAngle", [](TMeter* m, int v) { m->NeedleLayout()->SetHeadAngle(v); }, [](const TMeter* m) { return m->NeedleLayout()->HeadAngle(); }, 200, 180},
      {"HeadAngle", [](TMeter* m, int v) { m->NeedleLayout()->SetHeadAngle(v); }, [](const TMeter* m) { return m->NeedleLayout()->HeadAngle(); }, -5, 0},
      {"PercentNeedleLength", [](TMeter* m, int v) { m->NeedleLayoutSec()->SetPercentNeedleLength(v); }, [](const TMeter* m) { return m->NeedleLayoutSec()->PercentNeedleLength(); }, -1, 0},
      {"PercentNeedleLength", [](TMeter* m, int v) { m->NeedleLayoutSec()->SetPercentNeedleLength(v); }, [](const TMeter* m) { return m->NeedleLayoutSec()->PercentNeedleLength(); }, 101, 100},
  };
  for (const Case& c : cases) {
    c.Set(Meter, c.Given);
    EXPECT_EQ(c.Get(Meter), c.Stored) << c.Name << " := " << c.Given;
  }
  Meter->SetScaleBkWidth(150);
  EXPECT_EQ(Meter->ScaleBkWidth(), 100);
  Meter->SetScaleBkWidth(std::nan(""));
  EXPECT_EQ(Meter->ScaleBkWidth(), 100);
  Meter->SetValue(7);
  EXPECT_EQ(Meter->Value(), 1);
  Meter->SetValueSec(-7);
  EXPECT_EQ(Meter->ValueSec(), 0);
}

TEST_F(MeterTest, RangeSettersKeepAUsableRange) {
  Meter->SetMeterMaxValue(-5);  // at or below Min: Min follows, one below
  EXPECT_EQ(Meter->MeterMinValue(), -6);
  EXPECT_EQ(Meter->MeterMaxValue(), -5);
  EXPECT_EQ(Meter->Value(), -5) << "values follow into the range";
  EXPECT_EQ(Meter->ThresholdLow(), -5);
  Meter->SetMeterMinValue(3);  // at or above Max: Max follows, one above
  EXPECT_EQ(Meter->MeterMaxValue(), 4);
  EXPECT_EQ(Meter->Value(), 3);

  // Logarithmic only over positive ends; non-positive numbers are ignored then.
  Meter->SetMeterMinValue(0);
  Meter->SetLogarithmic(true);
  EXPECT_FALSE(Meter->Logarithmic());
  Meter->SetMeterMinValue(1);
  Meter->SetMeterMaxValue(100);
  Meter->SetLogarithmic(true);
  EXPECT_TRUE(Meter->Logarithmic());
  const double low = Meter->ThresholdLow();
  Meter->SetMeterMinValue(0);
  Meter->SetThresholdLow(-1);
  EXPECT_EQ(Meter->MeterMinValue(), 1);
  EXPECT_EQ(Meter->ThresholdLow(), low);
  Meter->SetMeterMaxValue(0.5);  // Max - 1 would not be positive: Min becomes Max / 10
  EXPECT_DOUBLE_EQ(Meter->MeterMinValue(), 0.05);

  // Numbers the geometry cannot take change nothing.
  Meter->SetLogarithmic(false);
  Meter->SetMeterMinValue(0);
  Meter->SetMeterMaxValue(10);
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    Meter->SetMeterMinValue(bad);
    Meter->SetMeterMaxValue(bad);
    Meter->SetValue(bad == bad ? 5.0 : bad);
  }
  Meter->SetMeterMinValue(-1.7e308);
  Meter->SetMeterMaxValue(1.7e308);  // the span would overflow
  EXPECT_EQ(Meter->MeterMinValue(), -1.7e308);
  EXPECT_EQ(Meter->MeterMaxValue(), 10);
  // A Min so large that adding 1 changes nothing still gets a Max above it.
  Meter->SetMeterMinValue(1e300);
  EXPECT_GT(Meter->MeterMaxValue(), Meter->MeterMinValue());
  Meter->Repaint();
}

TEST_F(MeterTest, ValueAndThresholdsLightTheLampsAndFireRangeEvents) {
  std::string events;
  Meter->SetOnOverFlow([&](TObject* s) { events += s == Meter ? "O" : "?"; });
  Meter->SetOnUnderFlow([&](TObject*) { events += "U"; });
  Meter->SetOnNormalRange([&](TObject*) { events += "N"; });

  Meter->SetValue(1.0);  // at ThresholdHigh 1.0
  EXPECT_TRUE(Meter->Overflowed());
  Meter->SetValue(1.0);
  EXPECT_EQ(events, "O") << "the same value again fires nothing";

  Meter->SetThresholdLow(0.2);
  Meter->SetThresholdHigh(0.8);  // Value 1 still at or above it: fires again
  EXPECT_EQ(events, "OO");
  Meter->SetValue(0.5);
  EXPECT_EQ(events, "OON");
  EXPECT_FALSE(Meter->Overflowed());
  EXPECT_FALSE(Meter->Underflowed());
  Meter->SetThresholdLow(0.6);
  EXPECT_TRUE(Meter->Underflowed());
  EXPECT_EQ(events, "OONU");
  Meter->SetThresholdLow(0.9);  // above High: High follows
  EXPECT_EQ(Meter->ThresholdHigh(), 0.9);

  // The secondary needle counts only while it is visible, and only then redraws.
  events.clear();
  Paints = 0;
  Meter->SetValueSec(0.95);
  EXPECT_EQ(events, "");
  EXPECT_EQ(Paints, 0);
  Meter->NeedleLayoutSec()->SetVisible(true);
  Meter->SetValueSec(0.2);
  EXPECT_EQ(events, "U");
  EXPECT_EQ(Paints, 2);
}

TEST_F(MeterTest, LayoutChangesRedrawOnceAndOnlyWhenTheyChangeSomething) {
  Meter->NeedleLayout()->SetHeadSize(30);
  EXPECT_EQ(Paints, 1);
  Meter->NeedleLayout()->SetHeadSize(30);
  Meter->NeedleLayout()->SetHeadAngle(250);  // 180
  Meter->NeedleLayout()->SetHeadAngle(180);
  EXPECT_EQ(Paints, 2);
  // Assigning a layout copies all of it; nullptr is refused with the assignment error.
  TNeedleLayout other;
  other.SetColorBody(clRed);
  other.SetVisible(false);
  Meter->SetNeedleLayoutSec(&other);
  EXPECT_EQ(Meter->NeedleLayoutSec()->ColorBody(), clRed);
  EXPECT_FALSE(Meter->NeedleLayoutSec()->Visible());
  EXPECT_THROW(Meter->SetNeedleLayout(nullptr), EConvertError);
  // The copied layout had no change handler: the meter still redraws on changes of its own.
  Paints = 0;
  Meter->NeedleLayoutSec()->SetColorBody(clBlue);
  EXPECT_EQ(Paints, 1);
  // A handler the application installs takes the redraw over.
  int changes = 0;
  other.SetOnChange([&](TObject*) { ++changes; });
  Meter->SetNeedleLayoutSec(&other);
  Paints = 0;
  changes = 0;
  Meter->NeedleLayoutSec()->SetColorBody(clLime);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Paints, 0);
  // The caption font redraws on its own changes.
  Paints = 0;
  Meter->FontCaption()->SetSize(14);
  EXPECT_EQ(Paints, 1);
}

class MeterFileTest : public MeterTest {
 protected:
  testsupport::TempDrive Drive;
  void SaveBitmap(const std::string& Name, TColor Color, int W = 8, int H = 8) {
    TBitmap b(W, H);
    b.Canvas()->Brush()->SetColor(Color);
    b.Canvas()->FillRect(TRect(0, 0, W, H));
    b.SaveToFile(Name);
  }
};

TEST_F(MeterFileTest, APictureThatCannotBeReadRaisesAndChangesNothing) {
  SaveBitmap("C:\\teal.bmp", clTeal);
  std::ofstream(Drive.Root() / "broken.png") << "\x89PNG\r\n\x1a\n and nothing else";
  std::ofstream(Drive.Root() / "huge.bmp") << "BM";
  std::filesystem::resize_file(Drive.Root() / "huge.bmp", (uintmax_t{256} << 20) + 1);  // sparse: costs nothing
  Meter->SetBackGroundImg("C:\\teal.bmp");
  Meter->SetAnchorImage("C:\\teal.bmp");
  for (const char* bad : {"C:\\missing.bmp", "C:\\broken.png", "C:\\huge.bmp"}) {
    try {
      Meter->SetBackGroundImg(bad);
      ADD_FAILURE() << bad << " was taken";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(bad + 3), std::string::npos) << e.Message();
    }
    EXPECT_THROW(Meter->SetAnchorImage(bad), Exception);
    EXPECT_EQ(Meter->BackGroundImg(), "C:\\teal.bmp");
    EXPECT_EQ(Meter->AnchorImage(), "C:\\teal.bmp");
  }
  Meter->SetBackGroundImg("");
  Meter->SetAnchorImage("");
  EXPECT_EQ(Meter->BackGroundImg(), "");
  EXPECT_EQ(Meter->AnchorImage(), "");
}

TEST_F(MeterFileTest, FormFilesKeepBothNeedleLayouts) {
  SaveBitmap("C:\\back.bmp", clTeal);
  Meter->SetMeterLayout(mlCirc300);
  Meter->SetMeterMinValue(1);
  Meter->SetMeterMaxValue(1000);
  Meter->SetLogarithmic(true);
  Meter->SetThresholdLow(5);
  Meter->SetThresholdHigh(500);
  Meter->SetValue(42);
  Meter->SetCaption("kPa");
  Meter->FontCaption()->SetSize(12);
  Meter->SetBackGroundImg("C:\\back.bmp");
  Meter->NeedleLayout()->SetColorBody(clRed);
  Meter->NeedleLayout()->SetShadowDx(3);
  Meter->NeedleLayoutSec()->SetVisible(true);
  Meter->NeedleLayoutSec()->SetThickness(4);
  Meter->SetValueSec(7);
  Meter->SetDragMode(dmAutomatic);

  const std::string written = WriteFormText(Form);
  EXPECT_NE(written.find("NeedleLayout.ColorBody = clRed"), std::string::npos) << written;
  EXPECT_NE(written.find("NeedleLayoutSec.Visible = True"), std::string::npos) << written;
  EXPECT_EQ(written.find("Anchors"), std::string::npos) << "not published";

  auto copy = std::make_unique<TForm>(nullptr);
  ReadFormText(copy.get(), written);
  auto* m = dynamic_cast<TMeter*>(copy->FindComponent("Meter1"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->MeterLayout(), mlCirc300);
  EXPECT_TRUE(m->Logarithmic());
  EXPECT_EQ(m->MeterMinValue(), 1);
  EXPECT_EQ(m->MeterMaxValue(), 1000);
  EXPECT_EQ(m->ThresholdLow(), 5);
  EXPECT_EQ(m->Value(), 42);
  EXPECT_EQ(m->ValueSec(), 7);
  EXPECT_EQ(m->Caption(), "kPa");
  EXPECT_EQ(m->FontCaption()->Size(), 12);
  EXPECT_EQ(m->BackGroundImg(), "C:\\back.bmp");
  EXPECT_EQ(m->NeedleLayout()->ColorBody(), clRed);
  EXPECT_EQ(m->NeedleLayout()->ShadowDx(), 3);
  EXPECT_TRUE(m->NeedleLayout()->Visible());
  EXPECT_TRUE(m->NeedleLayoutSec()->Visible());
  EXPECT_EQ(m->NeedleLayoutSec()->Thickness(), 4);
  EXPECT_EQ(m->DragMode(), dmAutomatic);
  EXPECT_EQ(WriteFormText(copy.get()), written);

  // A form whose picture has gone still opens, without the picture; a value beyond the range is
  // limited once the range is read, whatever the order of the lines.
  std::filesystem::remove(Drive.Root() / "back.bmp");
  auto third = std::make_unique<TForm>(nullptr);
  ReadFormText(third.get(), "object F: TForm\n object M: TMeter\n  Value = 50\n  MeterMaxValue = 20\n"
                            "  BackGroundImg = 'C:\\back.bmp'\n end\nend\n");
  auto* m3 = dynamic_cast<TMeter*>(third->FindComponent("M"));
  ASSERT_NE(m3, nullptr);
  EXPECT_EQ(m3->BackGroundImg(), "");
  EXPECT_EQ(m3->Value(), 20);
}

TEST(MeterRegistration, InitialValuesAreThoseOfANewMeter) {
  testsupport::ResetPlatform();
  auto owner = std::make_unique<TForm>(nullptr);
  auto* m = new TMeter(owner.get());
  const TClassInfo* info = FindClassInfo("TMeter");
  ASSERT_NE(info, nullptr);
  for (const TPropInfo* p : info->Properties()) {
    if (p->Kind != pkClass && p->Kind != pkEvent && p->Kind != pkComponent && p->IsStored(m)) {
      EXPECT_TRUE(p->Get(m) == p->Initial) << p->Name;
    }
  }
  const TClassInfo* layout = FindClassInfo("TNeedleLayout");
  ASSERT_NE(layout, nullptr);
  for (const TPropInfo* p : layout->Properties()) {
    if (p->Kind != pkEvent) {
      EXPECT_TRUE(p->Get(m->NeedleLayout()) == p->Initial) << p->Name;
    }
  }
  EXPECT_FALSE(ClassInfoOf(m->NeedleLayoutSec())->FindProperty("Visible")->Get(m->NeedleLayoutSec()) ==
               layout->FindProperty("Visible")->Initial) << "the secondary needle starts hidden";
  for (const char* name : {"OnStartDrag", "DragKind", "Font", "StyleElements", "OnMouseMove"})
    EXPECT_NE(info->FindProperty(name), nullptr) << name;
  for (const char* name : {"Color", "Enabled", "OnResize", "Constraints", "OnStartDock"})
    EXPECT_EQ(info->FindProperty(name), nullptr) << name;
}

}  // namespace
