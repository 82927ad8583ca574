// TNumIO in form files: its published properties with their initial values, a read whose text comes
// before the range it needs, and a round trip through the writer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "numeric/orv_numio.h"
#include "support/platform_test.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;

namespace {

class NumIOFormTest : public testsupport::PlatformTest {};

TEST_F(NumIOFormTest, PublishesItsOwnAndTheEditsProperties) {
  const TClassInfo* info = FindClassInfo("TNumIO");
  ASSERT_NE(info, nullptr);
  std::vector<std::string> names;
  for (const TPropInfo* p : info->Properties()) names.push_back(p->Name);
  for (const char* want :
       {"InputFormat", "FixPointDecPlaces", "RangeLow", "RangeHigh", "DecPlaceSep", "Beep", "Anchors", "Align",
        "AutoSelect", "AutoSize", "BorderStyle", "Color", "Ctl3D", "ParentCtl3D", "Cursor", "Enabled", "Font",
        "Height", "HideSelection", "Hint", "Left", "ReadOnly", "ParentColor", "ParentFont", "ParentShowHint",
        "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Tag", "Text", "Top", "Visible", "Width", "OnChange",
        "OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
        "OnMouseMove", "OnMouseUp"})
    EXPECT_NE(info->FindProperty(want), nullptr) << want;
  for (const char* not_published : {"StyleElements", "OnResize", "MaxLength", "PasswordChar", "CharCase"})
    EXPECT_EQ(info->FindProperty(not_published), nullptr) << not_published;

  // The registered initial values are those of a new field: nothing of it is written.
  auto owner = std::make_unique<TForm>(nullptr);
  auto* field = new TNumIO(owner.get());
  for (const TPropInfo* p : info->Properties()) {
    if (p->Kind != pkClass && p->Kind != pkEvent && p->Kind != pkComponent && p->IsStored(field)) {
      EXPECT_TRUE(p->Get(field) == p->Initial) << p->Name;
    }
  }
}

TEST_F(NumIOFormTest, ATextBeforeItsRangeSurvivesTheRead) {
  const char* text =
      "object Form1: TForm\n"
      "  object NumIO1: TNumIO\n"
      "    Text = '12,50'\n"
      "    Left = 8\n"
      "    InputFormat = itFixPoint\n"
      "    DecPlaceSep = sepComma\n"
      "    RangeLow = -100\n"
      "    RangeHigh = 100\n"
      "    Beep = True\n"
      "  end\n"
      "end\n";
  auto form = std::make_unique<TForm>(nullptr);
  ReadFormText(form.get(), text);
  auto* field = dynamic_cast<TNumIO*>(form->FindComponent("NumIO1"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Text(), "12,50");
  EXPECT_EQ(field->Value(), 12.5);
  EXPECT_EQ(field->InputFormat(), itFixPoint);
  EXPECT_EQ(field->DecPlaceSep(), sepComma);
  EXPECT_EQ(field->RangeLow(), -100);
  EXPECT_EQ(field->RangeHigh(), 100);
  EXPECT_TRUE(field->Beep());
  EXPECT_EQ(MessageBeepLog().size(), 0u) << "reading is no refusal of the user";

  // A loaded text the settings refuse is not kept.
  auto other = std::make_unique<TForm>(nullptr);
  ReadFormText(other.get(),
               "object Form2: TForm\n  object NumIO2: TNumIO\n    InputFormat = itInt\n    Text = '1.5'\n  end\nend\n");
  EXPECT_EQ(dynamic_cast<TNumIO*>(other->FindComponent("NumIO2"))->Text(), "");
}

TEST_F(NumIOFormTest, WhatTheWriterWritesReadsBackTheSame) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName("Form1");
  auto* field = new TNumIO(form.get());
  field->SetName("NumIO1");
  field->SetParent(form.get());
  field->SetInputFormat(itHex);
  field->SetRangeHigh(uc_MaxDouble);
  field->SetRangeLow(-uc_MaxDouble);
  field->SetFixPointDecPlaces(5);
  field->SetDecPlaceSep(sepEither);
  field->SetBeep(true);
  field->SetReadOnly(true);
  field->SetText("1F");
  ASSERT_EQ(field->Text(), "1F");
  const std::string written = WriteFormText(form.get());
  EXPECT_NE(written.find("InputFormat = itHex"), std::string::npos) << written;
  EXPECT_NE(written.find("RangeLow = -1.7976931348623157"), std::string::npos) << written;

  auto copy = std::make_unique<TForm>(nullptr);
  ReadFormText(copy.get(), written);
  auto* back = dynamic_cast<TNumIO*>(copy->FindComponent("NumIO1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->InputFormat(), itHex);
  EXPECT_EQ(back->RangeLow(), -uc_MaxDouble);
  EXPECT_EQ(back->RangeHigh(), uc_MaxDouble);
  EXPECT_EQ(back->FixPointDecPlaces(), 5);
  EXPECT_EQ(back->DecPlaceSep(), sepEither);
  EXPECT_TRUE(back->Beep());
  EXPECT_TRUE(back->ReadOnly());
  EXPECT_EQ(back->Text(), "1F");
  EXPECT_EQ(back->Value(), 31);
  EXPECT_EQ(WriteFormText(copy.get()), written);
}

// A range wholly above or below 0 must survive the read: a field made by the reader starts at
// 0..0, and putting each end in order as it came would swap the first one with a 0.
TEST_F(NumIOFormTest, ARangeAwayFromZeroRoundTrips) {
  const struct {
    double Low, High;
    const char* Text;
  } cases[] = {{10, 20, "15"}, {-20, -10, "-15"}, {0.5, 0.75, "0.6"}};
  for (const auto& c : cases) {
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Form1");
    auto* field = new TNumIO(form.get());
    field->SetName("NumIO1");
    field->SetParent(form.get());
    field->SetInputFormat(itFloat);
    field->SetRangeLow(c.Low);  // at run time each end is ordered against the other at once
    field->SetRangeHigh(c.High);
    field->SetRangeLow(c.Low);
    field->SetText(c.Text);
    ASSERT_EQ(field->Text(), c.Text);
    const std::string written = WriteFormText(form.get());

    auto copy = std::make_unique<TForm>(nullptr);
    ReadFormText(copy.get(), written);
    auto* back = dynamic_cast<TNumIO*>(copy->FindComponent("NumIO1"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->RangeLow(), c.Low) << written;
    EXPECT_EQ(back->RangeHigh(), c.High) << written;
    EXPECT_EQ(back->Text(), c.Text) << "the loaded text is checked against the whole range";
  }
  // Ends read in the wrong order are put in order once.
  auto form = std::make_unique<TForm>(nullptr);
  ReadFormText(form.get(), "object F: TForm\n  object N: TNumIO\n    RangeLow = 30\n    RangeHigh = 20\n  end\nend\n");
  auto* n = dynamic_cast<TNumIO*>(form->FindComponent("N"));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->RangeLow(), 20);
  EXPECT_EQ(n->RangeHigh(), 30);
}

}  // namespace
