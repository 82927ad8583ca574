// Editor mode: which keys and clicks switch it, which options allow it, and when the grid asks for
// the cell's text.
#include "grid_test.h"

namespace {

using namespace vcl;
using gridtest::GridTest;
namespace A = Automation;

// SetUp answers OnGetEditText with "cell c,r" and records each cell asked. It also records every
// commit from OnSetEditText, then focuses the grid so keys reach it.
class GridEditor : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // The coordinates used below assume 64 x 24 cells with 1-pixel lines. Column 1 spans x
    // 65..128, column 2 spans 130..193, row 1 spans y 25..48 and row 2 spans 50..73.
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

// Without goEditing, F2, Enter and SetEditorMode(true) all leave the editor closed and never ask
// for text.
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
  // The first question is for (1, 1), the current cell just past the fixed row and column.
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
  // goRowSelect wins over goEditing, so F2 does nothing.
  Grid->SetOptions(Grid->Options() + TGridOptions{goEditing, goRowSelect});
  A::Key(Grid, VK_F2);
  EXPECT_FALSE(Grid->EditorMode());

  // Adding goAlwaysShowEditor opens the editor at once, with no key pressed.
  Grid->SetOptions(Grid->Options() - TGridOptions{goRowSelect} + TGridOptions{goAlwaysShowEditor});
  EXPECT_TRUE(Grid->EditorMode());
  A::Key(Grid, VK_RETURN);  // Enter does not toggle it off
  EXPECT_TRUE(Grid->EditorMode());
  A::Key(Grid, VK_DOWN);  // and it follows the current cell
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_EQ(Asked.back(), (TGridCoord{1, 2}));
  // Keys from the focused editor move it straight to the new cell.
  TInplaceEdit* ed = Grid->InplaceEditor();
  ASSERT_TRUE(ed->Focused());
  Asked.clear();
  // Exactly one question, for the new cell: the editor moves rather than closing and reopening.
  A::Key(ed, VK_DOWN);
  EXPECT_EQ(Asked, (std::vector<TGridCoord>{{1, 3}}));
  EXPECT_EQ(ed->BoundsRect(), Grid->CellRect(1, 3));
  EXPECT_TRUE(ed->Focused());
  // Locked in edit mode: EditorMode false is ignored, Esc puts the text back, Enter commits.
  Grid->SetEditorMode(false);
  EXPECT_TRUE(Grid->EditorMode());
  // The typed z is discarded by Esc, which restores the text last read from the cell.
  A::TypeText(ed, "z");
  A::Key(ed, VK_ESCAPE);
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_EQ(ed->Text(), "cell 1,3");
  // Enter commits the typed text once, and the editor stays visible because the option keeps it
  // shown.
  A::TypeText(ed, "w\r");
  EXPECT_TRUE(ed->Visible());
  EXPECT_EQ(StoredText, std::vector<std::string>{"w"});
}

TEST_F(GridEditor, ClickOnTheCurrentCellOpensAndTheEditorFollowsClicksElsewhere) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
  // (97, 62) lies in cell (1, 2), and (162, 87) lies in cell (2, 3).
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

// After records each key only after the grid has handled it. Enter without goEditing passes
// through as '\r', while the Enter that opens the editor reaches After as 0.
TEST_F(GridEditor, EnterReachesADescendantAsZeroOnlyWhenItSwitchedTheEditor) {
  struct After : gridtest::TTestGrid {
    using TTestGrid::TTestGrid;
    std::vector<char32_t> Seen;
    void KeyPress(char32_t& Key) override {
      TTestGrid::KeyPress(Key);
      Seen.push_back(Key);
    }
  };
  // The form owns the grid and frees it.
  auto* g = new After(Form.get());
  g->SetParent(Form.get());
  g->SetBounds(0, 0, 300, 200);
  A::Key(g, VK_RETURN);
  g->SetOptions(g->Options() + TGridOptions{goEditing});
  A::Key(g, VK_RETURN);
  EXPECT_TRUE(g->EditorMode());
  EXPECT_EQ(g->Seen, (std::vector<char32_t>{U'\r', 0}));
}

TEST_F(GridEditor, TextRoundTripsThroughGetEditTextAndSetEditText) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
  A::Key(Grid, VK_F2);
  TInplaceEdit* ed = Grid->InplaceEditor();
  ASSERT_NE(ed, nullptr);
  EXPECT_TRUE(ed->Visible());
  EXPECT_TRUE(ed->Focused());
  EXPECT_EQ(ed->BoundsRect(), Grid->CellRect(1, 1));
  EXPECT_EQ(ed->Text(), "cell 1,1");
  // 8 is the length of "cell 1,1".
  EXPECT_EQ(ed->SelLength(), 8);  // all selected: typing replaces it
  A::TypeText(ed, "xyz");
  A::Key(ed, VK_RETURN);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_FALSE(ed->Visible());
  EXPECT_TRUE(Grid->Focused());
  ASSERT_EQ(Stored.size(), 1u);
  EXPECT_EQ(Stored[0], (TGridCoord{1, 1}));
  EXPECT_EQ(StoredText[0], "xyz");

  // Unchanged text commits nothing; Esc throws the typing away and the next show reads the cell anew.
  A::Key(Grid, VK_F2);
  // Closing with unchanged text does not call OnSetEditText.
  A::Key(ed, VK_RETURN);
  A::Key(Grid, VK_F2);
  A::TypeText(ed, "abc");
  A::Key(ed, VK_ESCAPE);
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_EQ(Stored.size(), 1u);
  // Reopening asks for the cell again, so the text discarded by Esc does not come back.
  A::Key(Grid, VK_F2);
  EXPECT_EQ(ed->Text(), "cell 1,1");
}

TEST_F(GridEditor, KeysInTheEditorMoveTheGridAndTheEditorFollows) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
  // The editor opens at (2, 1). Down first commits "q" for that cell, then moves to (2, 2) and
  // asks for its text.
  Grid->SetCol(2);
  A::Key(Grid, VK_F2);
  TInplaceEdit* ed = Grid->InplaceEditor();
  A::TypeText(ed, "q");
  A::Key(ed, VK_DOWN);
  EXPECT_EQ(Grid->Row(), 2);
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_EQ(ed->Text(), "cell 2,2");
  EXPECT_EQ(ed->BoundsRect(), Grid->CellRect(2, 2));
  ASSERT_EQ(Stored.size(), 1u);
  EXPECT_EQ(StoredText[0], "q");

  // Left and Right edit the text until the caret sits at an end with nothing selected.
  A::Key(ed, VK_END);
  // Left leaves the caret inside the text, so the column stays. The first Right only returns the
  // caret to the end, and the second one moves to column 3.
  A::Key(ed, VK_LEFT);
  EXPECT_EQ(Grid->Col(), 2);
  A::Key(ed, VK_RIGHT);
  EXPECT_EQ(Grid->Col(), 2);
  A::Key(ed, VK_RIGHT);
  EXPECT_EQ(Grid->Col(), 3);
  EXPECT_EQ(ed->Text(), "cell 3,2");
  A::Key(ed, VK_HOME);
  A::Key(ed, VK_LEFT);
  EXPECT_EQ(Grid->Col(), 2);
  // Ctrl+End goes to the last cell, (4, 4) here, and focus stays in the editor.
  A::Key(ed, VK_END, {ssCtrl});
  EXPECT_EQ(Grid->Col(), 4);
  EXPECT_EQ(Grid->Row(), 4);
  EXPECT_TRUE(ed->Focused());
  EXPECT_EQ(Stored.size(), 1u);  // moves without typing commit nothing
}

TEST_F(GridEditor, TypingOnTheGridOpensTheEditorWithTheCharacter) {
  Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
  // The typed character becomes the editor's whole text, and the next keys append to it.
  A::TypeText(Grid, "7");
  EXPECT_TRUE(Grid->EditorMode());
  ASSERT_NE(Grid->InplaceEditor(), nullptr);
  EXPECT_EQ(Grid->InplaceEditor()->Text(), "7");
  A::TypeText(Grid->InplaceEditor(), "5\r");
  ASSERT_EQ(StoredText.size(), 1u);
  EXPECT_EQ(StoredText[0], "75");
}

TEST_F(GridEditor, LosingTheFocusCommitsAndScrollingHidesTheEditorWithItsCell) {
  auto* other = new TEdit(Form.get());
  other->SetParent(Form.get());
  other->SetBounds(0, 400, 100, 20);
  Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
  A::Key(Grid, VK_F2);
  A::TypeText(Grid->InplaceEditor(), "k");
  // Moving focus away commits "k", but the editor stays open and visible.
  other->SetFocus();
  ASSERT_EQ(StoredText.size(), 1u);
  EXPECT_EQ(StoredText[0], "k");
  EXPECT_TRUE(Grid->EditorMode());
  EXPECT_TRUE(Grid->InplaceEditor()->Visible());

  // A 120-pixel-high grid with 30 rows must scroll. Top row 5 hides the editor along with its
  // cell, top row 1 shows it again over that cell, and neither step commits.
  Grid->SetBounds(0, 0, 400, 120);
  Grid->SetRowCount(30);
  Grid->SetTopRow(5);
  EXPECT_FALSE(Grid->InplaceEditor()->Visible());
  Grid->SetTopRow(1);
  EXPECT_TRUE(Grid->InplaceEditor()->Visible());
  EXPECT_EQ(Grid->InplaceEditor()->BoundsRect(), Grid->CellRect(1, 1));
  EXPECT_EQ(StoredText.size(), 1u);
}

// A grid whose column 2 picks from a list and column 3 has an ellipsis button.
class TListGrid : public TDrawGrid {
 public:
  using TDrawGrid::TDrawGrid;
  // ButtonClicks counts OnEditButtonClick calls.
  int ButtonClicks = 0;

 protected:
  // Every cell gets a list editor with a two-row drop-down and the same three items; GetEditStyle
  // decides per cell whether its button and list are used.
  TInplaceEdit* CreateEditor() override {
    auto* ed = new TInplaceEditList(this);
    ed->SetDropDownRows(2);
    ed->SetOnGetPickListItems([](int, int, TStrings* Items) {
      for (const char* s : {"red", "green", "blue"}) Items->Add(s);
    });
    ed->SetOnEditButtonClick([this](TObject*) { ++ButtonClicks; });
    return ed;
  }
  TEditStyle GetEditStyle(int ACol, int) override {
    return ACol == 2 ? esPickList : ACol == 3 ? esEllipsis : esSimple;
  }
};

class GridPickList : public GridEditor {
 protected:
  // The base grid is hidden, and L is built with no OnGetEditText, so the editor opens with empty
  // text. F2 opens the editor at (2, 1); E is null if that editor is not a list editor.
  void SetUp() override {
    GridEditor::SetUp();
    Grid->Hide();
    L = new TListGrid(Form.get());
    L->SetParent(Form.get());
    L->SetBorderStyle(bsNone);
    L->SetBounds(0, 0, 400, 300);
    L->SetOptions(L->Options() + TGridOptions{goEditing});
    L->SetOnSetEditText([this](TObject*, int c, int r, const std::string& Value) {
      Stored.push_back({c, r});
      StoredText.push_back(Value);
    });
    L->SetCol(2);
    A::Key(L, VK_F2);
    E = dynamic_cast<TInplaceEditList*>(L->InplaceEditor());
  }
  TListGrid* L = nullptr;
  TInplaceEditList* E = nullptr;
};

TEST_F(GridPickList, TheListDropsDownBelowTheCellAndPicksByKeys) {
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->EditStyle(), esPickList);
  // In editor coordinates, the button is the rightmost ButtonWidth pixels of the 64 x 24 cell.
  EXPECT_EQ(E->ButtonRect(), TRect(64 - TInplaceEditList::ButtonWidth, 0, 64, 24));
  EXPECT_EQ(E->PickList()->Count(), 3);
  A::Key(E, VK_DOWN, {ssAlt});
  ASSERT_TRUE(E->ListVisible());
  const TRect item = E->ListItemRect(0);
  // The list starts at column 2's left edge (130), just below row 1 (49), and is two item heights
  // plus 2 pixels high.
  EXPECT_EQ(E->ListBounds(), TRect(130, 49, 194, 49 + 2 * item.Height() + 2));  // two rows below (2, 1)
  A::Key(E, VK_DOWN);
  A::Key(E, VK_DOWN);
  // Selecting index 2 scrolls item 0 out of the two-row list, which is why its rect is empty.
  A::Key(E, VK_DOWN);  // the third item scrolls the two-row list
  EXPECT_EQ(E->ListItemIndex(), 2);
  EXPECT_TRUE(E->ListItemRect(0).IsEmpty());
  EXPECT_EQ(L->Row(), 1);  // the grid did not move
  // The first Enter only picks the item and closes the list; the second one commits.
  A::Key(E, VK_RETURN);
  EXPECT_FALSE(E->ListVisible());
  EXPECT_EQ(E->Text(), "blue");
  EXPECT_TRUE(L->EditorMode());
  A::Key(E, VK_RETURN);
  ASSERT_EQ(StoredText.size(), 1u);
  EXPECT_EQ(StoredText[0], "blue");
}

TEST_F(GridPickList, TheButtonOpensTheListAndAClickPicks) {
  const TRect b = E->ButtonRect();
  A::Click(E, (b.Left + b.Right) / 2, 12);
  ASSERT_TRUE(E->ListVisible());
  const TRect list = E->ListBounds();
  const TRect item = E->ListItemRect(1);
  // The grid sits at the form's origin, so ListBounds gives form coordinates here, and the click
  // goes to the form at the middle of item 1.
  A::Click(Form.get(), list.Left + 10, list.Top + item.Top + item.Height() / 2);
  EXPECT_FALSE(E->ListVisible());
  EXPECT_EQ(E->Text(), "green");
  // Esc closes an open list without touching the text or the editor.
  A::Key(E, VK_F4);
  EXPECT_TRUE(E->ListVisible());
  A::Key(E, VK_ESCAPE);
  EXPECT_FALSE(E->ListVisible());
  EXPECT_TRUE(L->EditorMode());
  EXPECT_EQ(E->Text(), "green");
}

TEST_F(GridPickList, TheEllipsisButtonAndSimpleCellsFollowTheStyleOfEachCell) {
  // Empty text puts the caret at its end, so Right moves straight to column 3.
  A::Key(E, VK_RIGHT);  // the text is empty, so the caret is at its end
  ASSERT_EQ(L->Col(), 3);
  EXPECT_EQ(E->EditStyle(), esEllipsis);
  const TRect b = E->ButtonRect();
  A::Click(E, (b.Left + b.Right) / 2, 12);
  EXPECT_EQ(L->ButtonClicks, 1);
  // Ctrl+Enter fires the ellipsis button just as a click does.
  A::Key(E, VK_RETURN, {ssCtrl});
  EXPECT_EQ(L->ButtonClicks, 2);
  A::Key(E, VK_RIGHT);
  ASSERT_EQ(L->Col(), 4);
  EXPECT_EQ(E->EditStyle(), esSimple);
  // A simple cell shows no button, so its rect is empty.
  EXPECT_TRUE(E->ButtonRect().IsEmpty());
}

}  // namespace
