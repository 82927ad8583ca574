// Shared pieces of the table editor tests: a borderless editor on a shown form that counts the
// paints that drew, and a recorder of the editor's change events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ntabed/orv_ntabed.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/forms.h"

namespace nttest {

class TTestEditor : public orv::TNTabEd {
 public:
  using orv::TNTabEd::TNTabEd;
  using orv::TNTabEd::GetEditText;
  using orv::TNTabEd::SetEditText;
  int Paints = 0;
  void Paint() override {
    if (!SuppressPaint()) ++Paints;
    orv::TNTabEd::Paint();
  }
};

// Records the names of the change events in the order they fire.
struct TEventLog {
  std::vector<std::string> Names;
  void Attach(orv::TNTabEd* E) {
    auto rec = [this](const char* n) { return [this, n](vcl::TObject*) { Names.emplace_back(n); }; };
    E->SetOnChange(rec("Change"));
    E->SetOnChangeSetup(rec("ChangeSetup"));
    E->SetOnHeadingChanged(rec("HeadingChanged"));
    E->SetOnAttributeChanged(rec("AttributeChanged"));
    E->SetOnCellStateChanged(rec("CellStateChanged"));
    E->SetOnLayoutChanged(rec("LayoutChanged"));
    E->SetOnSelectionChanged(rec("SelectionChanged"));
  }
};

// A 640 x 480 form with a borderless 400 x 300 editor at (0, 0), classic fixed cells.
class EditorTest : public testsupport::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Form = testsupport::MakeForm(640, 480);
    Ed = new TTestEditor(Form.get());
    Ed->SetParent(Form.get());
    Ed->SetBorderStyle(vcl::bsNone);
    Ed->SetDrawingStyle(vcl::gdsClassic);
    Ed->SetBounds(0, 0, 400, 300);
    vcl::Application->ProcessMessages();
  }
  void TearDown() override {
    Form.reset();
    PlatformTest::TearDown();
  }
  vcl::TCanvas* C() { return Ed->Canvas(); }
  void Settle() { vcl::Application->ProcessMessages(); }

  std::unique_ptr<vcl::TForm> Form;
  TTestEditor* Ed = nullptr;
};

}  // namespace nttest
