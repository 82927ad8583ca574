// The table editor's in-place editing: the texts the editor starts with, the commit of texts in
// metric and nominal columns, clicking into a cell, advancing after Enter in both directions,
// Esc, and DataReadOnly.
#include "test_ntabed.h"
#include "vcl/automation.h"

namespace {

using namespace vcl;
using namespace orv;
using nttest::EditorTest;

// Column 3 is nominal, with identifier 1 "steel" and 2 "Bronze", so its edits go through the
// identifiers.
class EditTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Ed->Data->SetMScaleType(3, mstNominal);
    Ed->Data->SetNominalID(3, 1, "steel");
    Ed->Data->SetNominalID(3, 2, "Bronze");
  }
  // The centre of table cell (c, r).
  TPoint Centre(int c, int r) {
    // CellRect takes grid coordinates, so the table cell is first shifted by the offsets.
    const TRect b = Ed->CellRect(c + Ed->ColOffset(), r + Ed->RowOffset());
    return TPoint{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  }
  TGridCoord Current() { return {Ed->Col() - Ed->ColOffset(), Ed->Row() - Ed->RowOffset()}; }
};

// Each case resets cell (col, 2) to 9 with dtsMarkA | dtsEmpty and commits at grid column col + 1;
// a valid text replaces the value and clears the state to 0, marks included, any other keeps 9 and
// sets exactly dtsNotANumber. "1e999" is refused here, though the clipboard scanner saturates it;
// nominal texts match identifiers regardless of case and take whole numbers but not 2.5.
TEST_F(EditTest, CommittedTextsBecomeValuesOrNoNumber) {
  struct Case {
    int col;
    const char* text;
    double value;
    uint8_t state;
  };
  for (const Case& k : {Case{1, "12,5", 12.5, 0}, Case{1, "  -3e2 ", -300, 0}, Case{1, "+7.", 7, 0},
                        Case{1, "abc", 9, dtsNotANumber}, Case{1, "", 9, dtsNotANumber},
                        Case{1, "1.5x", 9, dtsNotANumber}, Case{1, "inf", 9, dtsNotANumber},
                        Case{1, "1e999", 9, dtsNotANumber}, Case{3, "bronze", 2, 0}, Case{3, "STEEL", 1, 0},
                        Case{3, "7", 7, 0}, Case{3, "2.5", 9, dtsNotANumber}, Case{3, "brass", 9, dtsNotANumber}}) {
    Ed->SetElem(k.col, 2, 9);
    Ed->SetCellState(k.col, 2, dtsMarkA | dtsEmpty);
    Ed->SetEditText(k.col + 1, 2, k.text);
    EXPECT_EQ(Ed->GetElem(k.col, 2), k.value) << k.text;
    EXPECT_EQ(Ed->GetCellState(k.col, 2), k.state) << k.text;
  }
}

TEST_F(EditTest, EditTextsShowValuesAndIdentifiers) {
  Ed->SetElem(1, 1, 2.5);
  Ed->SetPrecision(1, 2);
  EXPECT_EQ(Ed->GetEditText(2, 1), "2.50");
  struct Case {
    double x;
    const char* text;
  };
  // A fractional value still picks an identifier (0.6 shows steel, 2.5 Bronze), while values with
  // none, 3 and -4, show as numbers.
  for (const Case& k : {Case{2, "Bronze"}, Case{0.6, "steel"}, Case{2.5, "Bronze"}, Case{3, "3"}, Case{-4, "-4"}}) {
    Ed->SetElem(3, 1, k.x);
    EXPECT_EQ(Ed->GetEditText(4, 1), k.text) << k.x;
  }
  // The hook runs after the editor's own text and may change it, even for the corner cell.
  Ed->SetOnGetEditText([](TObject*, int, int, std::string& Value) { Value += "!"; });
  EXPECT_EQ(Ed->GetEditText(0, 0), "!");
}

TEST_F(EditTest, SecondClickEditsAndEnterAdvancesInBothDirections) {
  Form->SetActiveControl(Ed);
  struct Case {
    TOrientation dir;
    TGridCoord next;
  };
  for (const Case& k : {Case{oriVertical, {1, 2}}, Case{oriHorizontal, {2, 1}}}) {
    Ed->SetAutoAdvanceDir(k.dir);
    const TPoint p = Centre(1, 1);
    Automation::Click(Ed, p.X, p.Y);
    EXPECT_FALSE(Ed->EditorMode()) << "a first click only selects";
    Automation::Click(Ed, p.X, p.Y);
    ASSERT_TRUE(Ed->EditorMode());
    // Ten backspaces clear the shown value before "42,25" is typed, whose comma reads as a decimal
    // point.
    Automation::TypeText(Ed->InplaceEditor(), "\b\b\b\b\b\b\b\b\b\b42,25");
    Automation::Key(Ed->InplaceEditor(), VK_RETURN);
    EXPECT_EQ(Ed->GetElem(1, 1), 42.25);
    // Enter commits and moves down in vertical mode, right in horizontal mode.
    EXPECT_EQ(Current(), k.next) << k.dir;
    Ed->SetElem(1, 1, 0);
    Automation::Click(Ed, Centre(3, 4).X, Centre(3, 4).Y);  // away, so the next click is a first one
  }
}

TEST_F(EditTest, EscapeAndReadOnlyKeepTheEditorClosed) {
  Form->SetActiveControl(Ed);
  const TPoint p = Centre(2, 2);
  Automation::Click(Ed, p.X, p.Y);
  Automation::Click(Ed, p.X, p.Y);
  ASSERT_TRUE(Ed->EditorMode());
  Automation::TypeText(Ed->InplaceEditor(), "5");
  Automation::Key(Ed->InplaceEditor(), VK_ESCAPE);
  EXPECT_FALSE(Ed->EditorMode());
  EXPECT_EQ(Ed->GetElem(2, 2), 0);
  // After Esc the grid's goEditing option is off; the last check shows leaving read-only turns it
  // on again.
  EXPECT_FALSE(Ed->Options().Contains(goEditing));

  Ed->SetDataReadOnly(true);
  Automation::Click(Ed, p.X, p.Y);
  Automation::Click(Ed, p.X, p.Y);
  EXPECT_FALSE(Ed->EditorMode());
  // Typing straight into the grid changes nothing while read-only.
  Automation::TypeText(Ed, "7");
  EXPECT_EQ(Ed->GetElem(2, 2), 0);
  Ed->SetDataReadOnly(false);
  EXPECT_TRUE(Ed->Options().Contains(goEditing));
}

}  // namespace
