// The indicators in form files: registered initial values equal a new control's, and what the writer
// writes reads back to the same form.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "indicators/orv_progbar.h"
#include "indicators/orv_rasterlab.h"
#include "indicators/orv_sevenseg.h"
#include "support/platform_test.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;

namespace {

class IndicatorFormTest : public testsupport::PlatformTest {};

// For each registered class name, every property of its matching control that is stored and is not
// a class, event or component kind must read the same as the registered Initial value on a control
// fresh from its constructor.
TEST_F(IndicatorFormTest, RegisteredInitialValuesAreThoseOfANewControl) {
  auto owner = std::make_unique<TForm>(nullptr);
  // The controls are held as const pointers and cast back below only because IsInstance and Get
  // are handed a non-const object.
  const TComponent* made[] = {new TSevenSeg(owner.get()), new TProgBar(owner.get()), new TRasterLab(owner.get())};
  for (const char* name : {"TSevenSeg", "TProgBar", "TRasterLab"}) {
    const TClassInfo* info = FindClassInfo(name);
    ASSERT_NE(info, nullptr) << name;
    for (const TComponent* c : made) {
      auto* obj = const_cast<TComponent*>(c);
      // Only controls that IsInstance accepts for the current class are compared.
      if (!info->IsInstance(obj)) continue;
      for (const TPropInfo* p : info->Properties()) {
        // Properties IsStored rejects for this object are skipped with the class, event and
        // component kinds, leaving the values a form file carries.
        if (p->Kind != pkClass && p->Kind != pkEvent && p->Kind != pkComponent && p->IsStored(obj)) {
          EXPECT_TRUE(p->Get(obj) == p->Initial) << name << "." << p->Name;
        }
      }
    }
  }
  // The registry also decides which properties exist: the seven-segment control lists OnResize but
  // no Font, while the raster label lists Font.
  EXPECT_EQ(FindClassInfo("TSevenSeg")->FindProperty("Font"), nullptr);
  EXPECT_NE(FindClassInfo("TSevenSeg")->FindProperty("OnResize"), nullptr);
  EXPECT_NE(FindClassInfo("TRasterLab")->FindProperty("Font"), nullptr);
}

TEST_F(IndicatorFormTest, WhatTheWriterWritesReadsBackTheSame) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName("Form1");
  auto* seg = new TSevenSeg(form.get());
  seg->SetName("Seg1");
  seg->SetParent(form.get());
  seg->SetCaption("12:34");
  seg->SetColorText(clLime);
  seg->SetNumDigits(5);
  seg->SetFrameStyle(frmRidge);
  auto* bar = new TProgBar(form.get());
  bar->SetName("Bar1");
  bar->SetParent(form.get());
  // A negative Min and a fractional value both have to survive the trip through text.
  bar->SetRange(-50, 50);
  bar->SetValue(12.5);
  bar->SetDirection(growUpward);
  bar->SetColorMapMode(cgmMove);
  bar->SetColorMax(clYellow);
  bar->SetShowColorGradient(true);
  bar->SetTextAngle(90);
  bar->SetRepeatInterval(250);
  auto* lab = new TRasterLab(form.get());
  lab->SetName("Lab1");
  lab->SetParent(form.get());
  lab->SetText("Hello \xC3\xA4");
  lab->SetCharBlockMode(rdbmRaster);
  lab->SetDotSize(2);
  // Set to -4, yet the copy read back is expected to report 4.
  lab->SetScrollIncrement(-4);
  lab->Font()->SetName("Arial");

  // Enumerated values must be written by their identifiers, as the two searches check.
  const std::string written = WriteFormText(form.get());
  EXPECT_NE(written.find("ColorMapMode = cgmMove"), std::string::npos) << written;
  EXPECT_NE(written.find("CharBlockMode = rdbmRaster"), std::string::npos) << written;

  auto copy = std::make_unique<TForm>(nullptr);
  ReadFormText(copy.get(), written);
  auto* seg2 = dynamic_cast<TSevenSeg*>(copy->FindComponent("Seg1"));
  auto* bar2 = dynamic_cast<TProgBar*>(copy->FindComponent("Bar1"));
  auto* lab2 = dynamic_cast<TRasterLab*>(copy->FindComponent("Lab1"));
  ASSERT_TRUE(seg2 && bar2 && lab2);
  EXPECT_EQ(seg2->Caption(), "12:34");
  EXPECT_EQ(seg2->ColorText(), clLime);
  EXPECT_EQ(seg2->NumDigits(), 5);
  EXPECT_EQ(seg2->FrameStyle(), frmRidge);
  EXPECT_EQ(bar2->Min(), -50);
  EXPECT_EQ(bar2->Max(), 50);
  EXPECT_EQ(bar2->Value(), 12.5);
  EXPECT_EQ(bar2->Direction(), growUpward);
  EXPECT_EQ(bar2->ColorMax(), clYellow);
  // The colour table is compared at entry 512, so the copy's blend must match the original's.
  EXPECT_EQ(bar2->BarColors(512), bar->BarColors(512));
  EXPECT_EQ(bar2->TextAngle(), 90);
  EXPECT_EQ(bar2->RepeatInterval(), 250);
  EXPECT_EQ(lab2->Text(), "Hello \xC3\xA4");
  EXPECT_EQ(lab2->CharBlockMode(), rdbmRaster);
  EXPECT_EQ(lab2->DotSize(), 2);
  EXPECT_EQ(lab2->ScrollIncrement(), 4);
  EXPECT_EQ(lab2->Font()->Name(), "Arial");
  // The glyph bits for 'H' in the character matrix must match after reading.
  EXPECT_EQ(lab2->CharMatrix().BitData['H'], lab->CharMatrix().BitData['H']);
  // Writing the copy again must give exactly the same text, so a read followed by a write changes
  // nothing.
  EXPECT_EQ(WriteFormText(copy.get()), written);
}

}  // namespace
