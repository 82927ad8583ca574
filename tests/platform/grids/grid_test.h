// Shared pieces of the grid tests: a shown form on the virtual clock with a draw grid on it that
// records its DrawCell calls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/automation.h"
#include "vcl/forms.h"
#include "vcl/grids.h"

namespace gridtest {

struct DrawCall {
  int Col, Row;
  vcl::TRect Rect;
  vcl::TGridDrawState State;
};

// A draw grid that exposes its protected hooks to the tests.
class TTestGrid : public vcl::TDrawGrid {
 public:
  using vcl::TDrawGrid::TDrawGrid;
  using vcl::TCustomGrid::FocusCell;
  std::vector<DrawCall> Calls;
  void Paint() override {
    Calls.clear();
    vcl::TDrawGrid::Paint();
  }

 protected:
  void DrawCell(int ACol, int ARow, const vcl::TRect& ARect, vcl::TGridDrawState AState) override {
    Calls.push_back({ACol, ARow, ARect, AState});
    vcl::TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
  }
};

// A borderless 640 x 480 form at (0, 0), so form and client coordinates agree, with a borderless
// 320 x 120 grid at (0, 0).
class GridTest : public testsupport::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Form = testsupport::MakeForm(640, 480);
    Grid = new TTestGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBorderStyle(vcl::bsNone);
    Grid->SetBounds(0, 0, 320, 120);
    vcl::Application->ProcessMessages();
  }
  void TearDown() override {
    Form.reset();
    PlatformTest::TearDown();
  }
  // Paints what is pending.
  void Flush() { vcl::Application->ProcessMessages(); }

  std::unique_ptr<vcl::TForm> Form;
  TTestGrid* Grid = nullptr;
};

using testsupport::PixelIs;

}  // namespace gridtest
