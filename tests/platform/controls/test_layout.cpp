// The control tree: align layout, anchors, resize notifications, properties taken from the parent,
// window handles coming and going with the form, and bad parents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform_test.h"

using namespace vcl;
using testsupport::FormTest;
using testsupport::PlatformTest;

namespace {

// The bounds and Align are set before the control joins its parent. Once it is parented, aligned
// controls take their place in the parent's layout.
TControl* Add(TWinControl* Parent, TRect R, TAlign Align = alNone) {
  auto* c = new TGraphicControl(Parent);
  c->SetBoundsRect(R);
  c->SetAlign(Align);
  c->SetParent(Parent);
  return c;
}

// Logs window creation and destruction.
class TWindowed : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // Filled by the overrides below in call order. "create" is logged only if the base CreateWnd
  // left a handle, and "destroy" is logged before the base tears the window down.
  std::vector<std::string> Log;

 protected:
  void CreateWnd() override {
    TCustomControl::CreateWnd();
    Log.push_back(HandleAllocated() ? "create" : "create without handle");
  }
  void DestroyWnd() override {
    Log.push_back("destroy");
    TCustomControl::DestroyWnd();
  }
};

}  // namespace

// The panel is 200x100. The alTop controls stack down from the top, keeping their heights but not
// their positions, so top2's y of 50 is ignored: 0 to 20, then 20 to 35. alBottom takes 90 to 100.
// alLeft and alRight, with widths 30 and 40, fill the band from 35 to 90. alClient gets what
// remains, 30 to 160. The unaligned control keeps its rectangle.
TEST_F(FormTest, AlignedChildrenShareTheClientAreaInOrder) {
  auto* panel = new TWinControl(Form);
  panel->SetBounds(0, 0, 200, 100);
  panel->SetParent(Form);
  TControl* top = Add(panel, Bounds(0, 0, 10, 20), alTop);
  TControl* top2 = Add(panel, Bounds(0, 50, 10, 15), alTop);
  TControl* bottom = Add(panel, Bounds(0, 0, 10, 10), alBottom);
  TControl* left = Add(panel, Bounds(0, 0, 30, 10), alLeft);
  TControl* right = Add(panel, Bounds(0, 0, 40, 10), alRight);
  TControl* client = Add(panel, Bounds(0, 0, 1, 1), alClient);
  TControl* free = Add(panel, Bounds(7, 8, 9, 10));

  struct Case {
    TControl* C;
    TRect Expected;
  } cases[] = {{top, TRect(0, 0, 200, 20)},    {top2, TRect(0, 20, 200, 35)},    {bottom, TRect(0, 90, 200, 100)},
               {left, TRect(0, 35, 30, 90)},   {right, TRect(160, 35, 200, 90)}, {client, TRect(30, 35, 160, 90)},
               {free, TRect(7, 8, 16, 18)}};
  for (const Case& c : cases) EXPECT_EQ(c.C->BoundsRect(), c.Expected);

  // At 300x150 the client area reaches 260 and 140, and right moves to start at 260. Hiding top2
  // gives back its 15 rows, so client starts at 20.
  panel->SetBounds(0, 0, 300, 150);
  EXPECT_EQ(client->BoundsRect(), TRect(30, 35, 260, 140));
  EXPECT_EQ(right->BoundsRect(), TRect(260, 35, 300, 140));
  top2->Hide();
  EXPECT_EQ(client->BoundsRect(), TRect(30, 20, 260, 140));
  panel->SetBorderStyle(bsSingle);  // the frame narrows the client area: 2 pixels each side
  // Child rectangles are measured inside the client area, so top still starts at 0,0 but is now
  // 200+100-4 = 296 wide.
  EXPECT_EQ(top->BoundsRect(), TRect(0, 0, 296, 20));
}

// The panel grows by 50 across and 30 down. Anchors left and top leave the control where it is.
// Right and bottom move it by 50,30 to 60,40. All four stretch it to 80,60. With no anchors the
// centre shifts by half the growth, 25,15.
TEST_F(FormTest, AnchorsKeepDistancesWhenTheParentResizes) {
  auto* panel = new TWinControl(Form);
  panel->SetBounds(0, 0, 100, 100);
  panel->SetParent(Form);
  struct Case {
    TAnchors Anchors;
    TRect After;
  } cases[] = {
      {{akLeft, akTop}, TRect(10, 10, 30, 30)},
      {{akRight, akBottom}, TRect(60, 40, 80, 60)},
      {{akLeft, akTop, akRight, akBottom}, TRect(10, 10, 80, 60)},
      {{}, TRect(35, 25, 55, 45)},  // neither side: the centre moves by half
  };
  std::vector<TControl*> controls;
  for (const Case& c : cases) {
    TControl* ctl = Add(panel, TRect(10, 10, 30, 30));
    ctl->SetAnchors(c.Anchors);
    controls.push_back(ctl);
  }
  panel->SetBounds(0, 0, 150, 130);
  for (size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(controls[i]->BoundsRect(), cases[i].After) << "case " << i;
  // Moving a control by hand takes new distances.
  controls[1]->SetBounds(100, 100, 20, 20);
  panel->SetBounds(0, 0, 160, 140);
  EXPECT_EQ(controls[1]->BoundsRect(), TRect(110, 110, 130, 130));
}

TEST_F(FormTest, ResizeFiresOncePerSizeChangeAfterTheChildrenAreLaidOut) {
  auto* panel = new TWinControl(Form);
  panel->SetParent(Form);
  TControl* client = Add(panel, Bounds(0, 0, 1, 1), alClient);
  std::vector<TRect> seen;
  // The handler records the aligned child's rectangle, so an entry that already equals the new
  // size shows that layout ran before OnResize.
  panel->SetOnResize([&](TObject*) { seen.push_back(client->BoundsRect()); });
  panel->SetBounds(0, 0, 50, 40);
  panel->SetBounds(5, 5, 50, 40);  // moved only
  panel->SetBounds(5, 5, 50, 40);  // unchanged
  panel->SetWidth(60);
  // Only the two real size changes fire OnResize. A move alone, or the same bounds set again,
  // fires nothing.
  EXPECT_EQ(seen, (std::vector<TRect>{TRect(0, 0, 50, 40), TRect(0, 0, 60, 40)}));
}

TEST_F(FormTest, ChildrenTakeColorFontAndHintsFromTheirParentUntilGivenTheirOwn) {
  auto* panel = new TWinControl(Form);
  panel->SetParent(Form);
  // The child is created with the form as owner but parented to the panel. Font and colour follow
  // the parent, while ownership has no effect on them.
  auto* child = new TGraphicControl(Form);
  child->SetParentColor(true);
  child->SetParent(panel);
  EXPECT_EQ(child->Font()->Name(), "Tahoma");
  EXPECT_EQ(child->Font()->Size(), 8);

  panel->SetColor(clTeal);
  panel->Font()->SetSize(12);
  panel->SetShowHint(true);
  EXPECT_EQ(child->Color(), clTeal);
  EXPECT_EQ(child->Font()->Size(), 12);
  EXPECT_TRUE(child->ShowHint());
  EXPECT_TRUE(child->ParentFont());

  // Giving the child its own font size clears ParentFont, and giving it its own colour clears
  // ParentColor. After that, the panel's changes stop reaching it.
  child->Font()->SetSize(9);
  child->SetColor(clMaroon);
  EXPECT_FALSE(child->ParentFont());
  EXPECT_FALSE(child->ParentColor());
  panel->Font()->SetSize(14);
  panel->SetColor(clNavy);
  EXPECT_EQ(child->Font()->Size(), 9);
  EXPECT_EQ(child->Color(), clMaroon);

  // Switching ParentFont back on takes the panel's current size, 14, not the size the child had
  // before.
  child->SetParentFont(true);
  EXPECT_EQ(child->Font()->Size(), 14);
}

TEST_F(PlatformTest, WindowHandlesComeWithAFormThatHasOne) {
  auto* box = new TWindowed(nullptr);
  // A control with no parent has no window, and asking for its Handle throws. HandleNeeded still
  // throws while the parent chain has no form.
  EXPECT_THROW(box->Handle(), EInvalidOperation);
  TWinControl holder(nullptr);
  box->SetParent(&holder);
  EXPECT_THROW(box->HandleNeeded(), EInvalidOperation);

  TForm form(nullptr);
  holder.SetParent(&form);
  // A handle is created only after a form in the chain has one, which Show provides.
  EXPECT_FALSE(box->HandleAllocated());  // the form has none yet
  form.Show();
  EXPECT_TRUE(box->HandleAllocated());
  EXPECT_EQ(FindControl(box->Handle()), box);
  HWND old = box->Handle();
  // Unparenting destroys the window. The old HWND is no longer a window and no longer maps to any
  // control.
  box->SetParent(nullptr);
  EXPECT_FALSE(box->HandleAllocated());
  EXPECT_FALSE(IsWindow(old));
  EXPECT_EQ(FindControl(old), nullptr);
  box->SetParent(&holder);
  EXPECT_TRUE(box->HandleAllocated());
  box->RecreateWnd();
  // Show creates, unparenting destroys, re-parenting into the shown form creates again, and
  // RecreateWnd destroys and creates once more.
  EXPECT_EQ(box->Log, (std::vector<std::string>{"create", "destroy", "create", "destroy", "create"}));
  // Detaches holder from the form before the locals go out of scope, form first. box has no owner,
  // so the test deletes it itself.
  holder.SetParent(nullptr);
  delete box;
}

TEST_F(FormTest, ParentsCannotFormACycle) {
  auto* outer = new TWinControl(Form);
  auto* inner = new TWinControl(Form);
  outer->SetParent(Form);
  inner->SetParent(outer);
  // Making a control its own parent, or its own child's child, throws and leaves the tree as it
  // was.
  EXPECT_THROW(outer->SetParent(outer), EInvalidOperation);
  EXPECT_THROW(outer->SetParent(inner), EInvalidOperation);
  EXPECT_EQ(outer->Parent(), Form);
  EXPECT_EQ(inner->Parent(), outer);
  EXPECT_TRUE(Form->ContainsControl(inner));
}

TEST_F(FormTest, BringToFrontAndSendToBackReorderTheChildren) {
  TControl* a = Add(Form, Bounds(0, 0, 10, 10));
  TControl* b = Add(Form, Bounds(0, 0, 10, 10));
  // Both controls cover 5,5, so the one later in the child list, b, is hit.
  EXPECT_EQ(Form->ControlAtPos({5, 5}, false), b);
  a->BringToFront();
  EXPECT_EQ(Form->ControlAtPos({5, 5}, false), a);
  // BringToFront moves a to the end of the list, index 1. SendToBack moves it to index 0. With
  // only two children, index 2 throws EListError.
  EXPECT_EQ(Form->Controls(1), a);
  a->SendToBack();
  EXPECT_EQ(Form->Controls(0), a);
  EXPECT_THROW(Form->Controls(2), EListError);
}
