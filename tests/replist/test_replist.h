// Shared pieces of the report list view tests: a borderless view on a shown form, a view class that
// counts its real paints and exposes the computed look of a cell, and a probe that compares drawn
// text with a reference drawing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "replist/orv_replist_view.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/forms.h"

namespace rltest {

class TTestView : public orv::TReportListView {
 public:
  using orv::TReportListView::TReportListView;
  using orv::TReportListView::DataCellLook;
  using orv::TReportListView::TCellLook;
  // Paints that drew (not suppressed ones).
  int Paints = 0;
  void Paint() override {
    if (!SuppressPaint()) ++Paints;
    orv::TReportListView::Paint();
  }
};

// A 640 x 480 form with a borderless 400 x 300 view at (0, 0): client and form coordinates agree.
class ViewTest : public testsupport::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Form = testsupport::MakeForm(640, 480);
    View = new TTestView(Form.get());
    View->SetParent(Form.get());
    View->SetBorderStyle(vcl::bsNone);
    View->SetBounds(0, 0, 400, 300);
    vcl::Application->ProcessMessages();
  }
  void TearDown() override {
    Form.reset();
    PlatformTest::TearDown();
  }
  vcl::TCanvas* C() { return View->Canvas(); }
  // The rectangle DrawCell paints for grid cell (ACol, ARow): the grid's cell, widened over the
  // line space for scrollable cells (the view's grid draws no scrollable lines).
  vcl::TRect PaintedCell(int ACol, int ARow) {
    vcl::TRect r = View->CellRect(ACol, ARow);
    if (ACol >= View->FixedCols() && ARow >= View->FixedRows()) {
      ++r.Right;
      ++r.Bottom;
    }
    return r;
  }

  std::unique_ptr<vcl::TForm> Form;
  TTestView* View = nullptr;
};

// Success when Canvas shows, inside Clip, exactly what drawing Text (UTF-8) at (X, Y) clipped to
// Clip with Font in Style and FontColor on Background gives.
::testing::AssertionResult ShowsText(vcl::TCanvas* Canvas, const vcl::TRect& Clip, int X, int Y,
                                     const std::string& Text, vcl::TFont* Font, vcl::TFontStyles Style,
                                     vcl::TColor FontColor, vcl::TColor Background);

// Whether any pixel inside R shows Color.
bool AnyPixel(vcl::TCanvas* Canvas, const vcl::TRect& R, vcl::TColor Color);

}  // namespace rltest
