// The class registry: every registered class's initial values match a fresh instance, and the
// listing shows inherited and re-published properties with their class.

#include <gtest/gtest.h>

#include <memory>

#include "support/platform_test.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"

using namespace vcl;

namespace {

class RegistryTest : public testsupport::PlatformTest {};

std::string Show(const TPropValue& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<long double>(&v)) return std::to_string(static_cast<double>(*f));
  if (auto* s = std::get_if<std::string>(&v)) return "'" + *s + "'";
  if (auto* l = std::get_if<std::vector<std::string>>(&v)) return std::to_string(l->size()) + " strings";
  return std::to_string(std::get<std::vector<uint8_t>>(v).size()) + " bytes";
}

// Compares every property of Obj (and its sub-objects) with the registered initial value.
void ExpectInitial(TObject* Obj, const TClassInfo* Cls, const std::string& Prefix) {
  for (const TPropInfo* p : Cls->Properties()) {
    if (p->Kind == pkClass) {
      ASSERT_NE(p->SubClass(), nullptr) << Prefix << p->Name;
      ExpectInitial(p->GetObject(Obj), p->SubClass(), Prefix + p->Name + ".");
      continue;
    }
    if (p->Kind == pkEnumeration || p->Kind == pkSet) {
      EXPECT_NE(p->Enum(), nullptr) << Prefix << p->Name;
    }
    // A picker starts at the current time, so its DateTime has no fixed initial value (it is always
    // stored instead).
    if (Cls->Name() == "TDateTimePicker" && p->Name == "DateTime") {
      EXPECT_TRUE(p->IsStored(Obj));
      continue;
    }
    EXPECT_EQ(Show(p->Get(Obj)), Show(p->Initial)) << Prefix << p->Name << " of " << Cls->Name();
  }
}

TEST_F(RegistryTest, EveryClassStartsAtItsRegisteredInitialValues) {
  TForm owner(nullptr);
  int checked = 0;
  for (const TClassInfo* cls : RegisteredClasses()) {
    if (!cls->CanCreate()) continue;
    SCOPED_TRACE(cls->Name());
    std::unique_ptr<TPersistent> obj(cls->Create(cls->IsComponent() && cls->Name() != "TForm" ? &owner : nullptr));
    EXPECT_EQ(ClassInfoOf(obj.get()), cls);
    ExpectInitial(obj.get(), cls, "");
    ++checked;
  }
  EXPECT_GE(checked, 12);
}

TEST_F(RegistryTest, ListsInheritedAndRepublishedPropertiesWithTheirClass) {
  const TClassInfo* edit = FindClassInfo("tedit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Name(), "TEdit");
  EXPECT_EQ(edit->Parent(), FindClassInfo("TWinControl"));
  EXPECT_TRUE(edit->IsControl());
  EXPECT_TRUE(edit->IsWinControl());

  const TPropInfo* left = edit->FindProperty("left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->ClassName, "TControl");  // inherited as it is
  const TPropInfo* width = edit->FindProperty("Width");
  EXPECT_EQ(width->ClassName, "TEdit");  // re-published with its own initial value
  EXPECT_EQ(std::get<int64_t>(width->Initial), 121);
  EXPECT_EQ(std::get<int64_t>(FindClassInfo("TControl")->FindProperty("Width")->Initial), 0);
  EXPECT_EQ(edit->FindProperty("MaxLength")->ClassName, "TEdit");
  EXPECT_EQ(edit->FindProperty("TabOrder")->ClassName, "TWinControl");

  // The re-published one keeps its ancestor's place: Tag, then Left, Top, Width, Height.
  const auto& props = edit->Properties();
  ASSERT_GE(props.size(), 5u);
  EXPECT_EQ(props[0]->Name, "Tag");
  EXPECT_EQ(props[3], width);

  EXPECT_EQ(edit->FindProperty("Color")->TypeName(), "TColor");
  EXPECT_EQ(edit->FindProperty("Align")->TypeName(), "TAlign");
  EXPECT_EQ(edit->FindProperty("Anchors")->TypeName(), "set of TAnchorKind");
  EXPECT_EQ(edit->FindProperty("Font")->TypeName(), "TFont");
  EXPECT_EQ(edit->FindProperty("Cursor")->TypeName(), "TCursor");
  EXPECT_EQ(edit->FindProperty("NoSuchThing"), nullptr);
  EXPECT_FALSE(FindClassInfo("TFont")->FindProperty("Size")->StoredFlag);

  // A form hides what a program decides for it.
  const TClassInfo* form = FindClassInfo("TForm");
  EXPECT_EQ(form->FindProperty("Visible"), nullptr);
  EXPECT_EQ(form->FindProperty("Width"), nullptr);
  EXPECT_NE(form->FindProperty("ClientWidth"), nullptr);
}

// A class of the application's own, registered by a static table as a library above the platform
// would do it, with a sub-object and a registered base.
class TGauge : public TGraphicControl {
 public:
  explicit TGauge(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 20); }
  double Value() const { return FValue; }
  void SetValue(double V) { FValue = V; }
  TPen* Needle() const { return FNeedle.get(); }

 private:
  double FValue = 0.5;
  std::unique_ptr<TPen> FNeedle = std::make_unique<TPen>();
};

const TClassRegistration GaugeRegistration([] {
  RegisterClass<TGauge, TControl>("TGauge")
      .Default("Width", 50)
      .Default("Height", 20)
      .Prop("Value", &TGauge::Value, &TGauge::SetValue, 0.5)
      .Sub("Needle", &TGauge::Needle);
});

TEST_F(RegistryTest, ClassesRegisteredByStaticTablesJoinTheRegistry) {
  const TClassInfo* gauge = FindClassInfo("TGauge");
  ASSERT_NE(gauge, nullptr);
  EXPECT_FALSE(gauge->IsWinControl());
  EXPECT_TRUE(gauge->IsControl());
  EXPECT_EQ(gauge->FindProperty("Needle")->SubClass(), FindClassInfo("TPen"));
  EXPECT_EQ(gauge->FindProperty("Value")->TypeName(), "Double");
  EXPECT_EQ(gauge->FindProperty("Visible")->ClassName, "TControl");
}

// An unregistered subclass is seen as its nearest registered class.
class TMyEdit : public TEdit {
  using TEdit::TEdit;
};

TEST_F(RegistryTest, UnregisteredSubclassesMapToTheirNearestRegisteredClass) {
  TForm owner(nullptr);
  auto* e = new TMyEdit(&owner);
  EXPECT_EQ(ClassInfoOf(e), FindClassInfo("TEdit"));
  EXPECT_EQ(ClassInfoOf(nullptr), nullptr);
}

}  // namespace
