// The drop-down list through both of its users, the combo box and the grid's pick-list editor: the
// same keys and mouse gestures must highlight, scroll and pick alike in each.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/platform_test.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"

using namespace vcl;
namespace A = vcl::Automation;

namespace {

// Twenty items shown five rows at a time, so the list always has to scroll.
constexpr int kItems = 20;
constexpr int kRows = 5;

std::string ItemText(int Index) { return "item " + std::to_string(Index); }

// What a test needs of a control that drops the list down.
class ListHost {
 public:
  virtual ~ListHost() = default;
  virtual TWinControl* Target() = 0;  // the control that has the focus and takes the keys
  virtual bool IsOpen() = 0;
  virtual TRect Bounds() = 0;  // the list on its form
  virtual TRect ItemRect(int Index) = 0;  // in the list
  virtual int Hot() = 0;
  virtual std::string Text() = 0;
  // How many items one wheel notch scrolls: 3 in the combo, 1 in the pick list.
  virtual int WheelStep() = 0;
};

class ComboHost : public ListHost {
 public:
  explicit ComboHost(TForm* Form) : FCombo(new TComboBox(Form)) {
    FCombo->SetParent(Form);
    FCombo->SetBounds(10, 10, 120, 21);
    FCombo->SetStyle(csDropDownList);
    FCombo->SetDropDownCount(kRows);
    for (int i = 0; i < kItems; ++i) FCombo->Items()->Add(ItemText(i));
    FCombo->SetFocus();
  }
  TWinControl* Target() override { return FCombo; }
  bool IsOpen() override { return FCombo->DroppedDown(); }
  TRect Bounds() override { return FCombo->ListBounds(); }
  TRect ItemRect(int Index) override { return FCombo->ListItemRect(Index); }
  int Hot() override { return FCombo->ListHighlight(); }
  std::string Text() override { return FCombo->Text(); }
  int WheelStep() override { return 3; }

 private:
  TComboBox* FCombo;
};

// Every cell is edited with a pick list of the same twenty items.
class TPickGrid : public TDrawGrid {
 public:
  using TDrawGrid::TDrawGrid;

 protected:
  TInplaceEdit* CreateEditor() override {
    auto* ed = new TInplaceEditList(this);
    ed->SetDropDownRows(kRows);
    ed->SetOnGetPickListItems([](int, int, TStrings* Items) {
      for (int i = 0; i < kItems; ++i) Items->Add(ItemText(i));
    });
    return ed;
  }
  TEditStyle GetEditStyle(int, int) override { return esPickList; }
};

class PickListHost : public ListHost {
 public:
  explicit PickListHost(TForm* Form) : FGrid(new TPickGrid(Form)) {
    FGrid->SetParent(Form);
    FGrid->SetBorderStyle(bsNone);
    FGrid->SetBounds(0, 0, 300, 60);
    FGrid->SetOptions(FGrid->Options() + TGridOptions{goEditing});
    FGrid->SetFocus();
    // F2 starts editing, which creates the editor through CreateEditor. If the cast fails, FEditor
    // is null and SetUp's assertion stops the test.
    A::Key(FGrid, VK_F2);
    FEditor = dynamic_cast<TInplaceEditList*>(FGrid->InplaceEditor());
  }
  TWinControl* Target() override { return FEditor; }
  bool IsOpen() override { return FEditor->ListVisible(); }
  TRect Bounds() override { return FEditor->ListBounds(); }
  TRect ItemRect(int Index) override { return FEditor->ListItemRect(Index); }
  int Hot() override { return FEditor->ListItemIndex(); }
  std::string Text() override { return FEditor->Text(); }
  int WheelStep() override { return 1; }

 private:
  TPickGrid* FGrid;
  TInplaceEditList* FEditor = nullptr;
};

using HostFactory = std::unique_ptr<ListHost> (*)(TForm*);

class DropDownList : public testsupport::FormTest, public ::testing::WithParamInterface<HostFactory> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Form->SetClientWidth(320);
    Form->SetClientHeight(240);
    // The host is built only after the form is given its client size.
    Host = GetParam()(Form);
    ASSERT_NE(Host->Target(), nullptr);
  }
  void Open() {
    A::Key(Host->Target(), VK_F4);
    ASSERT_TRUE(Host->IsOpen());
    // Messages are handled after opening so that the list is laid out before items are measured.
    Application->ProcessMessages();
  }
  // The middle of item Index, and a point on the scroll bar, on the form.
  TPoint ItemPoint(int Index) {
    const TRect r = Host->ItemRect(Index), list = Host->Bounds();
    return {list.Left + (r.Left + r.Right) / 2, list.Top + (r.Top + r.Bottom) / 2};
  }
  // The middle of the scroll bar column, just inside the list's right border.
  int BarX() { return Host->Bounds().Right - 1 - kScrollBarSize / 2; }
  // The first item shown.
  int Top() {
    for (int i = 0; i < kItems; ++i)
      if (!Host->ItemRect(i).IsEmpty()) return i;
    return -1;
  }
  std::unique_ptr<ListHost> Host;
};

TEST_P(DropDownList, KeysMoveTheHighlightAndEnterPicks) {
  Open();
  EXPECT_EQ(Host->Hot(), -1);
  struct Step {
    WORD Key;
    int Hot, Top;
  };
  // Each step checks the highlight and the top row. End gives 19 with rows 15..19 shown. Prior
  // from 19 moves a page of five to 14. Next from 13 gives 18, still within rows 14..18. Next from
  // 0 gives 5, which scrolls the top to 1.
  const Step steps[] = {
      {VK_DOWN, 0, 0},    {VK_DOWN, 1, 0}, {VK_END, kItems - 1, kItems - kRows},
      {VK_PRIOR, 14, 14}, {VK_UP, 13, 13}, {VK_NEXT, 18, 14},
      {VK_HOME, 0, 0},    {VK_NEXT, 5, 1}, {VK_DOWN, 6, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Key);
    A::Key(Host->Target(), s.Key);
    EXPECT_EQ(Host->Hot(), s.Hot);
    EXPECT_EQ(Top(), s.Top);
  }
  A::Key(Host->Target(), VK_RETURN);
  EXPECT_FALSE(Host->IsOpen());
  EXPECT_EQ(Host->Text(), ItemText(6));
}

TEST_P(DropDownList, EscapeClosesWithoutPicking) {
  Open();
  A::Key(Host->Target(), VK_DOWN);
  A::Key(Host->Target(), VK_ESCAPE);
  EXPECT_FALSE(Host->IsOpen());
  // Nothing was picked, so Escape leaves the text empty even though Down had moved the highlight.
  EXPECT_EQ(Host->Text(), "");
}

TEST_P(DropDownList, TheMouseHighlightsScrollsAndPicksOnRelease) {
  Open();
  const TRect list = Host->Bounds();
  // Five rows of item height plus the two border lines.
  ASSERT_EQ(list.Height(), kRows * Host->ItemRect(0).Height() + 2);

  TPoint p = ItemPoint(3);
  A::MouseMove(Form, p.X, p.Y);
  EXPECT_EQ(Host->Hot(), 3) << "hovering highlights";

  A::Wheel(Form, -120, p.X, p.Y);
  EXPECT_EQ(Top(), Host->WheelStep());
  A::Wheel(Form, 120, p.X, p.Y);
  EXPECT_EQ(Top(), 0);

  // The bar's forward arrow scrolls a line, the track below the thumb a page.
  A::Click(Form, BarX(), list.Bottom - 1 - kScrollBarSize / 2);
  EXPECT_EQ(Top(), 1);
  A::Click(Form, BarX(), list.Bottom - 1 - kScrollBarSize - 1);
  EXPECT_EQ(Top(), 1 + kRows);
  EXPECT_TRUE(Host->IsOpen()) << "the bar never picks";

  // The thumb dragged to the end shows the last items.
  A::Key(Host->Target(), VK_HOME);
  // This point is just below the top arrow, where the thumb sits when the list is at the top.
  // Dragging it far below the list scrolls to the last five items.
  const int thumbY = list.Top + 1 + kScrollBarSize + 2;
  A::Press(Form, mbLeft, BarX(), thumbY);
  A::MouseMove(Form, BarX(), list.Bottom + 40, {ssLeft});
  A::Release(Form, mbLeft, BarX(), list.Bottom + 40);
  EXPECT_EQ(Top(), kItems - kRows);
  EXPECT_TRUE(Host->IsOpen());

  // Pressing an item highlights it; the release picks the item under the pointer then.
  Application->AdvanceTime(1000);
  p = ItemPoint(kItems - 2);
  // The press on item 18 only highlights it. The release over item 19 is what picks, and it picks
  // 19.
  A::Press(Form, mbLeft, p.X, p.Y);
  EXPECT_TRUE(Host->IsOpen());
  EXPECT_EQ(Host->Hot(), kItems - 2);
  const TPoint q = ItemPoint(kItems - 1);
  A::MouseMove(Form, q.X, q.Y, {ssLeft});
  A::Release(Form, mbLeft, q.X, q.Y);
  EXPECT_FALSE(Host->IsOpen());
  EXPECT_EQ(Host->Text(), ItemText(kItems - 1));
}

// Instance 0 is named ComboBox and instance 1 PickList, after the factory order in Values.
INSTANTIATE_TEST_SUITE_P(Users, DropDownList,
                         ::testing::Values(+[](TForm* F) -> std::unique_ptr<ListHost> { return std::make_unique<ComboHost>(F); },
                                           +[](TForm* F) -> std::unique_ptr<ListHost> { return std::make_unique<PickListHost>(F); }),
                         [](const ::testing::TestParamInfo<HostFactory>& Info) {
                           return Info.index == 0 ? std::string("ComboBox") : std::string("PickList");
                         });

}  // namespace
