// Shared pieces of the grid tests: a shown form on the virtual clock, a draw grid on it that
// records its DrawCell calls, and a pixel probe.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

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

// A borderless form at (0, 0), so form and client coordinates agree, with a borderless grid at
// (0, 0) of GridWidth x GridHeight.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vcl::Application->UseVirtualClock(true);
    Form = std::make_unique<vcl::TForm>(nullptr);
    Form->SetBorderStyle(vcl::bsNone);
    Form->SetBounds(0, 0, 640, 480);
    Grid = new TTestGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBorderStyle(vcl::bsNone);
    Grid->SetBounds(0, 0, 320, 120);
    Form->Show();
    vcl::Application->ProcessMessages();
  }
  void TearDown() override {
    Form.reset();
    vcl::Application->ClearLastException();
  }
  // Paints what is pending.
  void Flush() { vcl::Application->ProcessMessages(); }

  std::unique_ptr<vcl::TForm> Form;
  TTestGrid* Grid = nullptr;
};

inline ::testing::AssertionResult PixelIs(vcl::TCanvas* Canvas, int X, int Y, vcl::TColor Expected) {
  const vcl::TColor want = vcl::ColorToRGB(Expected);
  const vcl::TColor got = Canvas->Pixels(X, Y);
  if (got == want) return ::testing::AssertionSuccess();
  char text[96];
  std::snprintf(text, sizeof text, "pixel (%d, %d) is 0x%06X, expected 0x%06X", X, Y, got, want);
  return ::testing::AssertionFailure() << text;
}

}  // namespace gridtest
