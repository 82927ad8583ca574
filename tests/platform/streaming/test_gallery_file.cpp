// The gallery's form file: it reads, and every registered component class has a place in it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "support/platform_test.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace vcl;

namespace {

class GalleryFileTest : public testsupport::PlatformTest {};

TEST_F(GalleryFileTest, ReadsAndShowsEveryRegisteredComponentClass) {
  const char* root = std::getenv("ORV_TEST_SOURCE_DIR");
  if (root == nullptr) GTEST_SKIP() << "ORV_TEST_SOURCE_DIR not set";
  std::ifstream in(std::string(root) + "/apps/gallery/gallery.dfm", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  ASSERT_FALSE(text.empty()) << "apps/gallery/gallery.dfm not found";
  const TFormObject tree = ParseFormText(text);

  std::set<std::string> shown;
  std::function<void(const TFormObject&)> collect = [&](const TFormObject& o) {
    shown.insert(o.ClassName);
    for (const TFormObject& child : o.Children) collect(child);
  };
  collect(tree);
  // A static library brings in a unit's registration only when the program uses the unit: the
  // file is read when every class it names is in this program (orv-gallery links them all).
  bool allHere = true;
  for (const std::string& name : shown) allHere = allHere && FindClassInfo(name) != nullptr;
  if (allHere) {
    TForm form(nullptr);
    TEventHandlers handlers;  // the gallery's own handlers live in its program
    handlers.SetIgnoreUnknown(true);
    EXPECT_NO_THROW(ReadFormText(&form, text, handlers));
  }
  // Bases and the form itself, and the classes this test program registers for its own tests.
  const std::set<std::string> notShown = {"TComponent", "TControl", "TWinControl", "TForm", "TGauge", "TLoadProbe"};
  for (const TClassInfo* cls : RegisteredClasses()) {
    if (!cls->IsComponent() || !cls->CanCreate() || notShown.count(cls->Name()) != 0) continue;
    EXPECT_EQ(shown.count(cls->Name()), 1u) << cls->Name() << " is registered but has no place in the gallery";
  }
}

}  // namespace
