// Combo boxes: owner drawing with rectangles and states, the list opened and picked by mouse and
// keys, typed search ignoring case, the edit of csDropDown, events and their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/platform_test.h"
#include "vcl/stdctrls.h"

using namespace vcl;
using testsupport::FormTest;

namespace {

// The arguments of one DrawItem call.
struct Drawn {
  int Index;
  TRect Rect;
  TOwnerDrawState State;
};

// Records every DrawItem call and draws as the default does.
class TRecordingCombo : public TComboBox {
 public:
  using TComboBox::TComboBox;
  std::vector<Drawn> Calls;

 protected:
  // The call is recorded before the inherited drawing runs, so the list still gets painted for the
  // pixel checks.
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override {
    Calls.push_back({Index, Rect, State});
    TComboBox::DrawItem(Index, Rect, State);
  }
};

// Twelve items are more than the eight shown at once. "Banana" with "blueberry", and "grape" with
// "guava", share first letters for the typed search. The capital in "Banana" tests
// case-insensitive matching.
const std::vector<std::string> kFruit = {"apple", "Banana", "blueberry", "cherry", "date",  "elder",
                                         "fig",   "grape",  "guava",     "kiwi",   "lemon", "mango"};

class ComboTest : public FormTest {
 protected:
  // Every handler appends its event name to Log, so tests compare both which events were raised
  // and their order.
  void SetUp() override {
    FormTest::SetUp();
    Combo = new TRecordingCombo(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 120, 21);
    for (const auto& s : kFruit) Combo->Items()->Add(s);
    Combo->SetOnChange([this](TObject*) { Log.push_back("change"); });
    Combo->SetOnClick([this](TObject*) { Log.push_back("click"); });
    Combo->SetOnDropDown([this](TObject*) { Log.push_back("dropdown"); });
    Combo->SetOnCloseUp([this](TObject*) { Log.push_back("closeup"); });
  }
  // The middle of list item Index on the form.
  TPoint ItemOnForm(int Index) {
    TRect r = Combo->ListItemRect(Index);
    TRect list = Combo->ListBounds();
    // ListItemRect is relative to the list and ListBounds is on the form, so the item's middle is
    // shifted by the list origin.
    return {list.Left + (r.Left + r.Right) / 2, list.Top + (r.Top + r.Bottom) / 2};
  }
  void ClickButton() {
    Application->AdvanceTime(1000);
    TRect b = Combo->ButtonRect();
    Automation::Click(Combo, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  }
  void ClickItem(int Index) {
    Application->AdvanceTime(1000);
    TPoint p = ItemOnForm(Index);
    // The click goes to the form because the open list lies over the form, not inside the combo.
    Automation::Click(Form, p.X, p.Y);
  }
  TRecordingCombo* Combo = nullptr;
  std::vector<std::string> Log;
};

using Strings = std::vector<std::string>;

TEST_F(ComboTest, OwnerDrawGetsItemRectanglesAndStates) {
  Combo->SetStyle(csOwnerDrawFixed);
  Combo->SetItemHeight(16);
  Combo->SetItemIndex(2);
  // Calls is cleared after SetItemIndex so that only the drawing caused by opening is counted.
  Combo->Calls.clear();
  ClickButton();
  ASSERT_TRUE(Combo->DroppedDown());
  Application->ProcessMessages();
  const int width = Combo->ListBounds().Width();
  // Twelve items, eight shown: the scroll bar takes the right 17 pixels inside the one-pixel line.
  std::vector<Drawn> items;
  // Calls marked odComboBoxEdit paint the closed field; only list items are kept here.
  for (const Drawn& d : Combo->Calls)
    if (!d.State.Contains(odComboBoxEdit)) items.push_back(d);
  ASSERT_EQ(items.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[static_cast<size_t>(i)].Index, i);
    // Item i spans 1 + 16i to 1 + 16(i + 1). For example, item 2 spans 33 to 49, and its right
    // edge is the list width less the one-pixel border and the 17-pixel bar.
    EXPECT_EQ(items[static_cast<size_t>(i)].Rect, TRect(1, 1 + 16 * i, width - 1 - 17, 1 + 16 * (i + 1)));
    // Only item 2, the selected one, is drawn with odSelected and odFocused.
    TOwnerDrawState want = i == 2 ? TOwnerDrawState{odSelected, odFocused} : TOwnerDrawState{};
    EXPECT_EQ(items[static_cast<size_t>(i)].State, want);
  }
  // The default drawing filled the selected item with the highlight, on the list itself.
  TRect r = Combo->ListItemRect(2);
  TRect list = Combo->ListBounds();
  // This point lies 3 pixels in from the item's right edge and 8 down, half of the 16-pixel item
  // height.
  EXPECT_EQ(Form->Canvas()->Pixels(list.Left + r.Right - 3, list.Top + r.Top + 8), ColorToRGB(clHighlight));

  Combo->Calls.clear();
  Automation::Key(Combo, VK_ESCAPE);
  EXPECT_FALSE(Combo->DroppedDown());
  ASSERT_FALSE(Combo->Calls.empty());
  // Closing repaints the field last, with the selected index and odComboBoxEdit added to the
  // state.
  const Drawn& field = Combo->Calls.back();
  EXPECT_EQ(field.Index, 2);
  EXPECT_EQ(field.Rect, Combo->FieldRect());
  EXPECT_EQ(field.State, (TOwnerDrawState{odComboBoxEdit, odSelected, odFocused}));
}

TEST_F(ComboTest, ClickOpensAndAClickOnAnItemPicksIt) {
  Combo->SetStyle(csDropDownList);
  Combo->SetOnSelect([this](TObject*) { Log.push_back("select"); });
  ClickButton();
  EXPECT_TRUE(Combo->DroppedDown());
  EXPECT_TRUE(Combo->Focused());
  EXPECT_EQ(Log, Strings{"dropdown"});
  ClickItem(4);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 4);
  EXPECT_EQ(Combo->Text(), "date");
  // The order is dropdown, then closeup before the pick is reported. With OnSelect assigned,
  // "select" is logged where "change" would be.
  EXPECT_EQ(Log, (Strings{"dropdown", "closeup", "click", "select"})) << "OnSelect stands in for OnChange";

  Combo->SetOnSelect(nullptr);
  Log.clear();
  Application->AdvanceTime(1000);
  // With csDropDownList, a click anywhere on the field opens the list, not only a click on the
  // button.
  Automation::Click(Combo, 20, 8);  // anywhere on a list-style field opens
  ClickItem(5);
  EXPECT_EQ(Log, (Strings{"dropdown", "closeup", "click", "change"}));
  Log.clear();
  ClickButton();
  ClickItem(5);
  // Picking the item that is already selected closes the list without a click or change.
  EXPECT_EQ(Log, (Strings{"dropdown", "closeup"})) << "the same item again changes nothing";
}

// OnSelect deletes the combo and nulls Combo. Each case checks that picking by mouse, by Enter, or
// by a key while closed survives this with no exception counted.
TEST_F(ComboTest, HandlersMayFreeTheComboBox) {
  struct Case {
    const char* Name;
    std::function<void()> Act;
  };
  const std::vector<Case> cases = {
      {"picked by a click",
       [this] {
         ClickButton();
         ClickItem(2);
       }},
      {"picked by Enter",
       [this] {
         // F4 opens the list, Down moves the highlight, and Enter picks it.
         Automation::Key(Combo, VK_F4);
         Automation::Key(Combo, VK_DOWN);
         Automation::Key(Combo, VK_RETURN);
       }},
      {"selected by a key", [this] { Automation::Key(Combo, VK_DOWN); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case makes its own combo, since the previous one was deleted; the combo from SetUp
    // stays on the form.
    Combo = new TRecordingCombo(Form);
    Combo->SetParent(Form);
    Combo->SetBounds(10, 10, 120, 21);
    for (const auto& s : kFruit) Combo->Items()->Add(s);
    Combo->SetOnSelect([this](TObject*) {
      delete Combo;
      Combo = nullptr;
    });
    Combo->SetFocus();
    c.Act();
    EXPECT_EQ(Combo, nullptr);
    EXPECT_EQ(Application->ExceptionCount(), 0);
  }
}

TEST_F(ComboTest, PressOutsideClosesWithoutPicking) {
  Combo->SetItemIndex(1);
  ClickButton();
  ASSERT_TRUE(Combo->DroppedDown());
  Application->AdvanceTime(1000);
  Automation::Click(Form, 190, 140);
  EXPECT_FALSE(Combo->DroppedDown());
  // A press outside the open list closes it but keeps the old index, and logs no click or change.
  EXPECT_EQ(Combo->ItemIndex(), 1);
  EXPECT_EQ(Log, (Strings{"dropdown", "closeup"}));
}

TEST_F(ComboTest, PressOnTheButtonDragAndReleaseOnAnItem) {
  TRect b = Combo->ButtonRect();
  TPoint from{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  // Open once to learn where item 3 lies, then close again.
  Combo->SetDroppedDown(true);
  TPoint target = Combo->ScreenToClient(Form->ClientToScreen(ItemOnForm(3)));
  Combo->SetDroppedDown(false);
  Log.clear();
  Automation::Drag(Combo, from, target);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 3);
  EXPECT_EQ(Log, (Strings{"dropdown", "closeup", "click", "change"}));
}

TEST_F(ComboTest, KeysSelectWhileClosed) {
  Combo->SetStyle(csDropDownList);
  Combo->SetFocus();
  struct Case {
    WORD Key;
    int Index;
  };
  // Down from no selection gives 0, and a second Up at 0 stays at 0. End gives 11. Next from 0
  // moves eight items, one page of the default DropDownCount, to 8.
  for (Case c : {Case{VK_DOWN, 0}, Case{VK_DOWN, 1}, Case{VK_UP, 0}, Case{VK_UP, 0}, Case{VK_END, 11},
                 Case{VK_HOME, 0}, Case{VK_NEXT, 8}, Case{VK_PRIOR, 0}}) {
    SCOPED_TRACE(c.Key);
    Automation::Key(Combo, c.Key);
    EXPECT_EQ(Combo->ItemIndex(), c.Index);
    EXPECT_EQ(Combo->Text(), kFruit[static_cast<size_t>(c.Index)]);
  }
  // Each real move clicks and changes; Up at the first item does nothing.
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "change"), 7);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "click"), 7);
  EXPECT_FALSE(Combo->DroppedDown());
}

TEST_F(ComboTest, KeysMoveTheHighlightWhileOpen) {
  Combo->SetStyle(csDropDownList);
  Combo->SetItemIndex(0);
  Automation::Key(Combo, VK_F4);
  ASSERT_TRUE(Combo->DroppedDown());
  Automation::Key(Combo, VK_DOWN);
  Automation::Key(Combo, VK_DOWN);
  EXPECT_EQ(Combo->ListHighlight(), 2);
  EXPECT_EQ(Combo->ItemIndex(), 0) << "nothing is selected until picked";
  Automation::Key(Combo, VK_RETURN);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 2);

  // Alt+Down opens the list as F4 does.
  Automation::Key(Combo, VK_DOWN, {ssAlt});
  ASSERT_TRUE(Combo->DroppedDown());
  Automation::Key(Combo, VK_END);
  EXPECT_EQ(Combo->ListHighlight(), 11);
  // With eight rows shown, highlighting item 11 scrolls the list, so item 11's rectangle is no
  // longer at the top.
  EXPECT_GT(Combo->ListItemRect(11).Top, 0) << "scrolled into view";
  Automation::Key(Combo, VK_ESCAPE);
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->ItemIndex(), 2);
  // Escape closes the list without a click or change, so the log ends with the second dropdown and
  // closeup.
  EXPECT_EQ(Log, (Strings{"dropdown", "closeup", "click", "change", "dropdown", "closeup"}));
}

TEST_F(ComboTest, TypedSearchIgnoresCase) {
  Combo->SetStyle(csDropDownList);
  EXPECT_EQ(Combo->Items()->IndexOf("BANANA"), 1);
  Combo->SetFocus();
  struct Case {
    const char* Typed;
    int PauseBefore;
    int Index;
  };
  // The first "b" finds Banana, and another "b" with no pause moves on to blueberry. After a 1500
  // pause a new search starts. "g" then "u" with no pause makes "gu", which finds guava (8). "z"
  // matches nothing, so the index stays put.
  for (Case c : {Case{"b", 0, 1}, Case{"b", 0, 2}, Case{"C", 1500, 3}, Case{"BL", 1500, 2}, Case{"g", 1500, 7},
                 Case{"u", 0, 8}, Case{"z", 1500, 8}}) {
    SCOPED_TRACE(c.Typed);
    Application->AdvanceTime(c.PauseBefore);
    Automation::TypeText(Combo, c.Typed);
    EXPECT_EQ(Combo->ItemIndex(), c.Index);
  }
}

TEST_F(ComboTest, TypedSearchHighlightsInTheOpenList) {
  Combo->SetStyle(csDropDownList);
  Automation::Key(Combo, VK_F4);
  Automation::TypeText(Combo, "ch");
  EXPECT_EQ(Combo->ListHighlight(), 3);
  // In the open list, typing moves only the highlight, to cherry; ItemIndex stays -1 until
  // something is picked.
  EXPECT_EQ(Combo->ItemIndex(), -1);
}

TEST_F(ComboTest, WheelScrollsTheOpenList) {
  ClickButton();
  // One notch down scrolls three items: items 0..2 get empty rectangles and item 3 moves to the
  // top, just inside the border.
  Automation::Wheel(Form, -WHEEL_DELTA, ItemOnForm(0).X, ItemOnForm(0).Y);
  EXPECT_TRUE(Combo->ListItemRect(2).IsEmpty()) << "items above the top are not shown";
  EXPECT_EQ(Combo->ListItemRect(3).Top, 1);
  EXPECT_TRUE(Combo->DroppedDown());
}

TEST_F(ComboTest, DropDownStyleEditsFreeText) {
  ASSERT_EQ(Combo->Style(), csDropDown);
  Combo->SetFocus();
  Automation::TypeText(Combo, "ban");
  EXPECT_EQ(Combo->Text(), "ban");
  EXPECT_EQ(Combo->ItemIndex(), -1);
  Automation::TypeText(Combo, "ANA");
  EXPECT_EQ(Combo->Text(), "banANA");
  // Each of the six typed characters logged a change. "ban" matches no item, so the index is -1;
  // "banANA" equals "Banana" ignoring case, so it selects index 1.
  EXPECT_EQ(Combo->ItemIndex(), 1) << "the item equal to the text, ignoring case";
  EXPECT_EQ(Log, (Strings(6, "change")));
  Automation::Key(Combo, VK_HOME);
  Automation::Key(Combo, VK_DELETE);
  EXPECT_EQ(Combo->Text(), "anANA") << "Home and Delete edit the text";

  Log.clear();
  // Setting text that equals an item selects it without raising events.
  Combo->SetText("cherry");
  EXPECT_EQ(Combo->ItemIndex(), 3);
  EXPECT_TRUE(Log.empty()) << "the program's text raises nothing";
  // Down moves from cherry to date and selects the whole edit text, logging click then change.
  Automation::Key(Combo, VK_DOWN);
  EXPECT_EQ(Combo->Text(), "date");
  EXPECT_EQ(Combo->SelText(), "date") << "a selected item is selected in the edit";
  EXPECT_EQ(Log, (Strings{"click", "change"}));
}

TEST_F(ComboTest, ProgramChangesRaiseNoEvents) {
  Combo->SetStyle(csDropDownList);
  Combo->SetItemIndex(3);
  EXPECT_EQ(Combo->Text(), "cherry");
  // Index 99 is outside the twelve items, so it is ignored.
  Combo->SetItemIndex(99);
  EXPECT_EQ(Combo->ItemIndex(), 3) << "an index outside the items is ignored";
  // In a list style, text is matched ignoring case and the item's own spelling is shown; unmatched
  // text clears both the text and the index.
  Combo->SetText("FIG");
  EXPECT_EQ(Combo->ItemIndex(), 6);
  EXPECT_EQ(Combo->Text(), "fig") << "a list style shows the item itself";
  Combo->SetText("none of them");
  EXPECT_EQ(Combo->ItemIndex(), -1);
  EXPECT_EQ(Combo->Text(), "");
  Combo->SetItemIndex(11);
  // Deleting the selected item, or clearing all items, leaves nothing selected.
  Combo->Items()->Delete(11);
  EXPECT_EQ(Combo->ItemIndex(), -1);
  Combo->SetItemIndex(2);
  Combo->Items()->Clear();
  EXPECT_EQ(Combo->ItemIndex(), -1);
  EXPECT_EQ(Combo->Text(), "");
  EXPECT_TRUE(Log.empty());
}

TEST_F(ComboTest, SortedKeepsTheSelectedItem) {
  Combo->SetStyle(csDropDownList);
  Combo->SetItemIndex(0);  // apple
  // "zucchini" is inserted at 0 and selected. Sorting moves it to the last of the 13 places, and
  // it stays the selected item.
  Combo->Items()->Insert(0, "zucchini");
  Combo->SetItemIndex(0);
  Combo->SetSorted(true);
  EXPECT_EQ(Combo->Items()->Strings(0), "apple");
  EXPECT_EQ(Combo->Text(), "zucchini");
  EXPECT_EQ(Combo->ItemIndex(), 12);
}

TEST_F(ComboTest, GeometryHeightListSizeAndPlacement) {
  Form->Canvas()->Font()->Assign(Combo->Font());
  const int ih = Form->Canvas()->TextHeight("Wg");
  EXPECT_EQ(Combo->ItemHeight(), ih);
  Combo->SetHeight(60);
  // SetHeight(60) is overridden: the height becomes the item height plus 8, measured from "Wg" in
  // the combo's font.
  EXPECT_EQ(Combo->Height(), ih + 8) << "the height follows the item height";
  EXPECT_EQ(Combo->DropDownCount(), 8);
  Combo->SetDroppedDown(true);
  // The list opens directly below the combo, as wide as it, eight rows tall plus the two border
  // lines.
  EXPECT_EQ(Combo->ListBounds(), Bounds(10, 10 + Combo->Height(), 120, 8 * ih + 2));
  Combo->SetDroppedDown(false);
  Combo->SetTop(Form->ClientHeight() - Combo->Height() - 2);
  Combo->SetDroppedDown(true);
  // Once the combo sits near the bottom of the client area, the list opens above it, ending at the
  // combo's top.
  EXPECT_EQ(Combo->ListBounds().Bottom, Combo->Top()) << "no room below: the list opens above";
}

TEST_F(ComboTest, VariableItemsAskTheirHeights) {
  Combo->SetStyle(csOwnerDrawVariable);
  Combo->SetItemHeight(12);
  // OnMeasureItem adds the item index to the base 12, giving heights of 12, 13, 14 and 15. Item 3
  // therefore starts at 1 + 12 + 13 + 14 = 40.
  Combo->SetOnMeasureItem([](TWinControl*, int Index, int& Height) { Height += Index; });
  Combo->SetDroppedDown(true);
  EXPECT_EQ(Combo->ListItemRect(0), TRect(1, 1, Combo->ListItemRect(0).Right, 13));
  EXPECT_EQ(Combo->ListItemRect(3).Top, 1 + 12 + 13 + 14);
  EXPECT_EQ(Combo->ListItemRect(3).Height(), 15);
}

}  // namespace
