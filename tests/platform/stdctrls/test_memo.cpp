// The memo: lines typed and edited, Lines bound to the text, line navigation, wrapping, dialog
// keys, scrolling by keys, wheel and scroll bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform_test.h"
#include "vcl/stdctrls.h"

using namespace vcl;
using testsupport::FormTest;

namespace {

// Each test gets a 160 by 100 memo on the form with the focus, and Changes counts every OnChange
// call, so tests that count changes reset it first.
class MemoTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Memo = new TMemo(Form);
    Memo->SetParent(Form);
    Memo->SetBounds(10, 10, 160, 100);
    Memo->SetOnChange([this](TObject*) { ++Changes; });
    Memo->SetFocus();
  }
  // Copies the memo's font into the form's canvas and measures "Wg", so row positions follow the
  // memo's font. This also leaves the form canvas with that font.
  int LineHeight() {
    Form->Canvas()->Font()->Assign(Memo->Font());
    return Form->Canvas()->TextHeight("Wg");
  }
  // The middle of visible row Row (from the top line shown), at x pixels into the text.
  TPoint Row(int R, int X = 3) { return {X, 1 + R * LineHeight() + LineHeight() / 2}; }
  // Moves the clock a second forward before clicking, so each click lands well after the previous
  // one. It then clicks the middle of visible row R.
  void ClickRow(int R) {
    Application->AdvanceTime(1000);
    TPoint p = Row(R);
    Automation::Click(Memo, p.X, p.Y);
  }
  TMemo* Memo = nullptr;
  int Changes = 0;
};

// "one\ntwo" plus Return gives "one\r\ntwo\r\n". The caret ends at offset 3 + 2 + 3 + 2 = 10, on
// row 2, which is the uncounted empty line.
TEST_F(MemoTest, EnterBreaksLinesAndLinesReadThem) {
  Automation::TypeText(Memo, "one\ntwo");
  Automation::Key(Memo, VK_RETURN);
  EXPECT_EQ(Memo->Text(), "one\r\ntwo\r\n");
  EXPECT_EQ(Memo->Lines()->Count(), 2) << "an empty last line is not counted";
  EXPECT_EQ(Memo->Lines()->Strings(1), "two");
  EXPECT_EQ(Memo->CaretPos(), TPoint(0, 2));
  EXPECT_EQ(Memo->SelStart(), 10) << "a line break counts as two characters";
  Automation::Key(Memo, VK_BACK);
  EXPECT_EQ(Memo->Text(), "one\r\ntwo") << "backspace takes the whole break";
  // Backspace left the caret at offset 8. Three lefts cross "two" to offset 5, and the fourth
  // crosses the two-character break to offset 3, which is (3, 0).
  Automation::Key(Memo, VK_LEFT);
  Automation::Key(Memo, VK_LEFT);
  Automation::Key(Memo, VK_LEFT);
  Automation::Key(Memo, VK_LEFT);
  EXPECT_EQ(Memo->CaretPos(), TPoint(3, 0)) << "left steps over the break at once";
  Automation::Key(Memo, VK_DELETE);
  EXPECT_EQ(Memo->Text(), "onetwo");
}

// Add, Add, Insert, SetStrings and Delete each raise one change, which makes 5. The text goes
// alpha/beta, then alpha/middle/beta, then ALPHA/middle/beta, then ALPHA/middle.
TEST_F(MemoTest, LinesChangeTheTextAndRunChange) {
  TStrings* lines = Memo->Lines();
  lines->Add("alpha");
  lines->Add("beta");
  EXPECT_EQ(Memo->Text(), "alpha\r\nbeta\r\n");
  lines->Insert(1, "middle");
  lines->SetStrings(0, "ALPHA");
  lines->Delete(2);
  EXPECT_EQ(Memo->Text(), "ALPHA\r\nmiddle\r\n");
  EXPECT_EQ(Changes, 5);
  // The text keeps its own mixed breaks, as the next expectation on Text shows. Only the appended
  // line gets CR LF.
  Memo->SetText("x\ny\rz");
  EXPECT_EQ(lines->Count(), 3) << "lone LF and CR break lines too";
  EXPECT_EQ(lines->Strings(2), "z");
  lines->Add("w");
  EXPECT_EQ(Memo->Text(), "x\ny\rz\r\nw\r\n") << "adding to an open last line breaks it first";
  // Bad indexes throw EListError and leave the text exactly as it was.
  EXPECT_THROW(lines->Strings(9), EListError);
  EXPECT_THROW(lines->Delete(-1), EListError);
  EXPECT_EQ(Memo->Text(), "x\ny\rz\r\nw\r\n");
  lines->Clear();
  EXPECT_EQ(Memo->Text(), "");
  EXPECT_EQ(lines->Count(), 0);
}

// Lines added inside an update reach the text in one change at its end; reading the list in
// between sees them, and an update that only adds to an open last line still breaks it first.
TEST_F(MemoTest, LinesAddedInAnUpdateArriveAsOneChange) {
  TStrings* lines = Memo->Lines();
  Memo->SetText("open");
  Changes = 0;
  lines->BeginUpdate();
  lines->Add("a");
  lines->Add("b");
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(lines->Count(), 3);
  EXPECT_EQ(lines->Strings(2), "b");  // a read brings them into the text
  EXPECT_EQ(Changes, 1);
  lines->Add("c");
  // The delete first brings the pending "c" into the text as one change, then makes its own
  // change. With the earlier read and the final "d", that adds up to 4.
  lines->Delete(0);  // "open"
  lines->Add("d");
  lines->EndUpdate();
  EXPECT_EQ(Memo->Text(), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(Changes, 4);  // the read, c with the delete's own change, then d at the end

  TStringList source;
  for (int i = 0; i < 5; ++i) source.Add(std::to_string(i));
  Changes = 0;
  // Assign gives two changes whatever the source's size: one when the lines are emptied and one
  // when the five are filled in.
  lines->Assign(&source);
  EXPECT_EQ(Memo->Text(), "0\r\n1\r\n2\r\n3\r\n4\r\n");
  EXPECT_EQ(Changes, 2);  // emptied, then filled
}

TEST_F(MemoTest, LinesKeepTheCaret) {
  Automation::TypeText(Memo, "abc\ndef");
  int caret = Memo->SelStart();
  // Adding through Lines leaves the caret offset alone and sets Modified. It leaves nothing to
  // undo.
  Memo->Lines()->Add("ghi");
  EXPECT_EQ(Memo->SelStart(), caret);
  EXPECT_TRUE(Memo->Modified());
  EXPECT_FALSE(Memo->CanUndo());
  // The caret sat at offset 8, the end of "abc\r\ndef". Against the 1-character text "x" it is
  // clamped to 1.
  Memo->Lines()->SetText("x");
  EXPECT_EQ(Memo->SelStart(), 1) << "clamped to the shorter text";
}

TEST_F(MemoTest, UpAndDownKeepTheColumn) {
  Memo->SetText("abcdef\r\nab\r\nabcdef");
  Memo->SetCaretPos({5, 0});
  Automation::Key(Memo, VK_DOWN);
  EXPECT_EQ(Memo->CaretPos(), TPoint(2, 1)) << "the end of the shorter line";
  Automation::Key(Memo, VK_DOWN);
  EXPECT_EQ(Memo->CaretPos(), TPoint(5, 2)) << "back to the column it started from";
  Automation::Key(Memo, VK_UP, {ssShift});
  Automation::Key(Memo, VK_UP, {ssShift});
  EXPECT_EQ(Memo->SelStart(), 5);
  EXPECT_EQ(Memo->SelLength(), 12);
  Automation::Key(Memo, VK_END, {ssCtrl});
  EXPECT_EQ(Memo->SelStart(), 18);
  Automation::Key(Memo, VK_HOME, {ssCtrl});
  EXPECT_EQ(Memo->SelStart(), 0);
}

TEST_F(MemoTest, WordWrapBreaksAfterBlanks) {
  // An 80-pixel width is too narrow for the 23-character line, so the line wraps into several
  // rows.
  Memo->SetWidth(80);
  Memo->SetText("aaa bbb ccc ddd eee fff");
  Memo->SetCaretPos({0, 0});
  Automation::Key(Memo, VK_END);
  TPoint firstEnd = Memo->CaretPos();
  EXPECT_EQ(firstEnd.Y, 0);
  EXPECT_GT(firstEnd.X, 0);
  EXPECT_LT(firstEnd.X, 23) << "the line wraps";
  // Row 0 starts at offset 0, so the caret's column on it is also its offset into Text.
  EXPECT_EQ(Memo->Text()[static_cast<size_t>(firstEnd.X)], ' ') << "End stops before the blank the line breaks after";
  Automation::Key(Memo, VK_DOWN);
  EXPECT_EQ(Memo->CaretPos().Y, 1);
  Automation::Key(Memo, VK_HOME);
  EXPECT_EQ(Memo->Text()[static_cast<size_t>(Memo->SelStart()) - 1], ' ') << "a wrapped line starts after a blank";

  // With wrapping off, the text is one row again and End reaches its full length of 23.
  Memo->SetWordWrap(false);
  Memo->SetCaretPos({0, 0});
  Automation::Key(Memo, VK_END);
  EXPECT_EQ(Memo->CaretPos(), TPoint(23, 0));
}

TEST_F(MemoTest, ReturnsAndTabsAsWanted) {
  // The edit is the only other focusable control, so Tab from the memo can only move to it.
  auto* next = new TEdit(Form);
  next->SetParent(Form);
  next->SetBounds(10, 120, 100, 21);
  Memo->SetFocus();
  Automation::Key(Memo, VK_TAB);
  EXPECT_TRUE(next->Focused()) << "Tab moves on without WantTabs";
  Memo->SetWantTabs(true);
  Automation::TypeText(Memo, "a\tb");
  EXPECT_EQ(Memo->Text(), "a\tb");
  // With WantReturns off, a plain Return inserts nothing, but Ctrl+Return still inserts a CR LF.
  Memo->SetWantReturns(false);
  Automation::Key(Memo, VK_RETURN);
  EXPECT_EQ(Memo->Text(), "a\tb");
  Automation::Key(Memo, VK_RETURN, {ssCtrl});
  EXPECT_EQ(Memo->Text(), "a\tb\r\n");
}

TEST_F(MemoTest, KeysWheelAndScrollBarScroll) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  Memo->SetText(text);
  Memo->SetScrollBars(TScrollStyle::ssVertical);
  // Counts the whole rows that fit below the 1-pixel top offset that Row also uses.
  const int visible = (Memo->ClientHeight() - 1) / LineHeight();

  Automation::Key(Memo, VK_END, {ssCtrl});
  ClickRow(0);
  EXPECT_EQ(Memo->CaretPos().Y, 31 - visible) << "the caret's line is scrolled into view";

  Automation::Key(Memo, VK_HOME, {ssCtrl});
  Automation::Wheel(Memo, -WHEEL_DELTA);
  EXPECT_EQ(Memo->CaretPos().Y, 0) << "the wheel leaves the caret";
  ClickRow(0);
  EXPECT_EQ(Memo->CaretPos().Y, 3) << "three lines a notch";

  Automation::Key(Memo, VK_HOME, {ssCtrl});
  // Eight pixels in from the right edge of the client area. Every scroll bar click below uses this
  // x.
  int barX = Memo->ClientWidth() - 8;
  Application->AdvanceTime(1000);
  Automation::Click(Memo, barX, Memo->ClientHeight() - 8);  // the down arrow
  ClickRow(0);
  EXPECT_EQ(Memo->CaretPos().Y, 1);

  Automation::Key(Memo, VK_HOME, {ssCtrl});
  Application->AdvanceTime(1000);
  // A click on the track below the thumb scrolls by visible lines, so the top line becomes line
  // visible.
  Automation::Click(Memo, barX, Memo->ClientHeight() - 20);  // the track below the thumb: a page
  ClickRow(0);
  EXPECT_EQ(Memo->CaretPos().Y, visible);

  Automation::Key(Memo, VK_HOME, {ssCtrl});
  Application->AdvanceTime(1000);
  // The drag ends far below the memo, so the thumb goes to the end and the top line is the last
  // possible one, 31 - visible.
  Automation::Drag(Memo, {barX, 20}, {barX, Memo->ClientHeight() + 50});  // the thumb to the end
  ClickRow(0);
  EXPECT_EQ(Memo->CaretPos().Y, 31 - visible);

  Automation::Key(Memo, VK_HOME, {ssCtrl});
  Automation::Key(Memo, VK_NEXT);
  EXPECT_EQ(Memo->CaretPos().Y, visible) << "page down moves a page of lines";
}

}  // namespace
