// The four units' form-file registrations: each class publishes what a form file needs, and a new
// instance stands at the registered initial values, so the writer writes nothing for it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "buttons/orv_colsel.h"
#include "buttons/orv_marksel.h"
#include "buttons/orv_onoffbut.h"
#include "buttons/orv_repsbut.h"
#include "support/platform_test.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;

namespace {

// The fixture adds nothing of its own. Its only job is to run the test inside whatever set-up and
// tear-down PlatformTest provides.
class ButtonsRegistryTest : public testsupport::PlatformTest {};

TEST_F(ButtonsRegistryTest, NewInstancesStandAtTheirRegisteredInitialValues) {
  // Published lists the properties that must be registered for Class. NotPublished lists those
  // that must not be, for example Align, Color and OnMouseEnter on TOnOffBut.
  struct Case {
    const char* Class;
    std::vector<const char*> Published, NotPublished;
  };
  const std::vector<Case> cases = {
      {"TOnOffBut",
       {"OnOff", "ButtonStyle", "AutoCenter", "GroupIndex", "MouseAction", "AllowAllOff", "ColorBackgnd", "ColorText",
        "LeftSpace", "TopSpace", "LeftText", "TopText", "BottomText", "RightText", "Mode", "FrameStyle", "Transparent",
        "LeftTextAlignment", "TopTextAlignment", "BottomTextAlignment", "RightTextAlignment", "Enabled", "ColorScheme",
        "Anchors", "Font", "ParentShowHint", "PopupMenu", "ShowHint", "StyleElements", "Visible", "OnClick",
        "OnDblClick", "OnMouseMove", "OnMouseDown", "OnMouseUp", "OnResize"},
       {"Align", "Color", "OnMouseEnter"}},
      {"TRepSpeedButton", {"RepeatClickInterval", "StartClickInterval", "OnRepeatClick", "StyleElements"}, {}},
      {"TColSel",
       {"ColorBarWidth", "NumColors", "SelColor", "Enabled", "Anchors", "Color", "DropDownCount", "Font",
        "ParentColor", "ParentFont", "ParentShowHint", "ShowHint", "StyleElements", "TabOrder", "TabStop", "Visible",
        "OnChange", "OnClick", "OnDropDown", "OnEnter", "OnExit", "OnColorNameChange"},
       {"OnKeyDown", "Align", "BorderStyle"}},
      {"TMarkSel",
       {"ColorBackGnd", "ColorMarks", "ColorSelFG", "ColorSelBG", "Selected", "FrameStyle", "ColorHiLiteBG",
        "ColorHiLiteSymbol", "NrOfColumns", "NrOfRows", "Enabled", "ShowZeroAsCross", "OnMarkClick", "OnMarkDblClick",
        "OnPaint", "Align", "ParentShowHint", "ShowHint", "Visible", "StyleElements", "OnClick", "OnDblClick",
        "OnMouseDown", "OnMouseMove", "OnMouseUp"},
       {"Color", "Font"}},
  };
  // Each instance made below is created with this form as its owner. None is deleted explicitly;
  // destroying the form at the end of the test is the only release shown.
  auto owner = std::make_unique<TForm>(nullptr);
  for (const Case& c : cases) {
    const TClassInfo* info = FindClassInfo(c.Class);
    // ASSERT rather than EXPECT, because info is dereferenced on the next lines and a class that
    // was not found would crash the test.
    ASSERT_NE(info, nullptr) << c.Class;
    for (const char* name : c.Published) EXPECT_NE(info->FindProperty(name), nullptr) << c.Class << "." << name;
    for (const char* name : c.NotPublished) EXPECT_EQ(info->FindProperty(name), nullptr) << c.Class << "." << name;
    // Create builds a fresh instance through the registry, not through the concrete class, so the
    // registered constructor is the one under test.
    TPersistent* made = info->Create(owner.get());
    for (const TPropInfo* p : info->Properties()) {
      // Only value properties are compared. Class, event and component kinds are skipped, and so
      // is any property that IsStored says would not be written for this instance.
      if (p->Kind == pkClass || p->Kind == pkEvent || p->Kind == pkComponent || !p->IsStored(made)) continue;
      // A mismatch means a freshly created instance would make the writer emit that property into
      // a form file.
      EXPECT_TRUE(p->Get(made) == p->Initial) << c.Class << "." << p->Name;
    }
  }
}

}  // namespace
