// Editor mode: which keys and clicks switch it, which options allow it, and when the grid asks for
// the cell's text.
#include "grid_test.h"

namespace {

using namespace vcl;
using gridtest::GridTest;
namespace A = Automation;

class GridEditor : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    Grid->SetBounds(0, 0, 400, 300);
    Grid->SetOnGetEditText([this](TObject*, int c, int r, std::string& Value) {
      Asked.push_back({c, r});
      Value = "cell " + std::to_string(c) + "," + std::to_string(r);
    });
    Grid->SetOnSetEditText([this](TObject*, int c, int r, const std::string& Value) {
      Stored.push_back({c, r});
      StoredText.push_back(Value);
    });
    Grid->SetFocus();
  }
  std::vector<TGridCoord> Asked, Stored;
  std::vector<std::string> StoredText;
};

TEST_F(GridEditor, F2OpensEnterTogglesEscCancelsOnlyWithGoEditing) {
  A::Key(Grid, VK_F2);
  EXPECT_FALSE(Grid->EditorMode());
  A::Key(Grid, VK_RETURN);
  EXPECT_FALSE(Grid->EditorMode());
  Grid->SetEditorMode(true);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_TRUE(Asked.empty());

  Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
  A::Key(Grid, VK_F2);
  EXPECT_TRUE(Grid->EditorMode());
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0], (TGridCoord{1, 1}));
  A::Key(Grid, VK_RETURN);
  EXPECT_FALSE(Grid->EditorMode());
  A::Key(Grid, VK_RETURN);
  EXPECT_TRUE(Grid->EditorMode());
  A::Key(Grid, VK_ESCAPE);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_TRUE(Stored.empty());  // nothing typed, nothing cancelled into the cell
}

TEST_F(GridEditor, RowSelectForbidsAndAlwaysShowEditorForcesIt) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goEditing, goRowSelect});
  A::Key(Grid, VK_F2);
  EXPECT_FALSE(Grid->EditorMode());

  Grid->SetOptions(Grid->Options() - TGridOptions{goRowSelect} + TGridOptions{goAlwaysShowEditor});
  EXPECT_TRUE(Grid->EditorMode());
  A::Key(Grid, VK_RETURN);  // Enter does not toggle it off
  EXPECT_TRUE(Grid->EditorMode());
  A::Key(Grid, VK_DOWN);  // and it follows the current cell
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_EQ(Asked.back(), (TGridCoord{1, 2}));
}

TEST_F(GridEditor, ClickOnTheCurrentCellOpensAndTheEditorFollowsClicksElsewhere) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
  A::Click(Grid, 97, 62);  // (1, 2): a new cell only selects
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(Grid->Row(), 2);
  A::Click(Grid, 97, 62);  // the same cell again opens the editor
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_EQ(Asked.back(), (TGridCoord{1, 2}));
  A::Click(Grid, 162, 87);  // (2, 3)
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_EQ(Asked.back(), (TGridCoord{2, 3}));
  Grid->SetOptions(Grid->Options() - TGridOptions{goEditing});  // losing the option closes it
  EXPECT_FALSE(Grid->EditorMode());
}

TEST_F(GridEditor, EnterReachesADescendantAsZeroOnlyWhenItSwitchedTheEditor) {
  struct After : gridtest::TTestGrid {
    using TTestGrid::TTestGrid;
    std::vector<char32_t> Seen;
    void KeyPress(char32_t& Key) override {
      TTestGrid::KeyPress(Key);
      Seen.push_back(Key);
    }
  };
  auto* g = new After(Form.get());
  g->SetParent(Form.get());
  g->SetBounds(0, 0, 300, 200);
  A::Key(g, VK_RETURN);
  g->SetOptions(g->Options() + TGridOptions{goEditing});
  A::Key(g, VK_RETURN);
  EXPECT_TRUE(g->EditorMode());
  EXPECT_EQ(g->Seen, (std::vector<char32_t>{U'\r', 0}));
}

}  // namespace
