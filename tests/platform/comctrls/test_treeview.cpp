// Tree view: the node structure and its indexes, children loaded on demand through OnExpanding
// (and refused), selection events, keys and mouse, multi-select, deletion of the selection, label
// editing, scrolling, and pixels of buttons, lines and the selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"

using namespace vcl;
using testsupport::FormTest;
using testsupport::PixelIs;

namespace {

// The texts of the whole tree in depth-first order, a child's text after its parent's.
std::string Outline(TTreeNodes* Nodes) {
  std::string s;
  for (TTreeNode* n = Nodes->GetFirstNode(); n != nullptr; n = n->GetNext()) {
    if (!s.empty()) s += ' ';
    s += std::string(static_cast<size_t>(n->Level()), '.') + n->Text();
  }
  return s;
}

// The texts of the rows that the tree shows.
std::string Rows(TCustomTreeView* Tree) {
  std::string s;
  for (int r = 0; r < Tree->RowCount(); ++r) {
    if (!s.empty()) s += ' ';
    s += Tree->NodeAtRow(r)->Text();
  }
  return s;
}

class TreeTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Tree = new TTreeView(Form);
    Tree->SetBounds(0, 0, 200, 150);
    Tree->SetParent(Form);
  }
  // a (a1, a2 (a21)), b, c (c1)
  void Build() {
    TTreeNodes* n = Tree->Items();
    A = n->Add(nullptr, "a");
    B = n->Add(nullptr, "b");
    C = n->Add(nullptr, "c");
    A1 = n->AddChild(A, "a1");
    A2 = n->AddChild(A, "a2");
    A21 = n->AddChild(A2, "a21");
    C1 = n->AddChild(C, "c1");
  }
  TTreeView* Tree = nullptr;
  TTreeNode *A = nullptr, *B = nullptr, *C = nullptr, *A1 = nullptr, *A2 = nullptr, *A21 = nullptr, *C1 = nullptr;
};

TEST_F(TreeTest, EveryWayOfAddingPutsTheNodeWhereItSays) {
  Build();
  TTreeNodes* n = Tree->Items();
  n->AddChildFirst(A, "a0");
  n->Insert(B, "ab");        // before b
  n->AddFirst(C1, "c0");     // first sibling of c1
  n->Insert(nullptr, "z");   // appended at the top level
  n->AddObject(A21, "a22", reinterpret_cast<void*>(7));
  EXPECT_EQ(Outline(n), "a .a0 .a1 .a2 ..a21 ..a22 ab b c .c0 .c1 z");
  EXPECT_EQ(n->Count(), 12);
  EXPECT_EQ(A2->Item(1)->Data(), reinterpret_cast<void*>(7));

  // Indexes and navigation agree with the outline.
  for (int i = 0; i < n->Count(); ++i) EXPECT_EQ(n->Item(i)->AbsoluteIndex(), i);
  EXPECT_EQ(A21->AbsoluteIndex(), 4);
  EXPECT_EQ(A2->Index(), 2);
  EXPECT_EQ(A21->Level(), 2);
  EXPECT_EQ(A21->Parent(), A2);
  EXPECT_EQ(A->Parent(), nullptr);
  EXPECT_EQ(A->getFirstChild()->Text(), "a0");
  EXPECT_EQ(A->getFirstChild()->getNextSibling(), A1);
  EXPECT_EQ(A->GetLastChild(), A2);
  EXPECT_EQ(B->getPrevSibling()->Text(), "ab");
  EXPECT_EQ(B->GetPrev()->Text(), "ab");
  EXPECT_EQ(n->Item(5)->GetPrev(), A21);
  EXPECT_TRUE(A21->HasAsParent(A));
  EXPECT_FALSE(A->HasAsParent(A21));
  EXPECT_TRUE(A->HasChildren());
  EXPECT_FALSE(B->HasChildren());
}

TEST_F(TreeTest, DeletingTakesTheSubtreeAndRaisesOnDeletionForEachNode) {
  Build();
  std::vector<std::string> deleted;
  Tree->SetOnDeletion([&](TObject*, TTreeNode* n) { deleted.push_back(n->Text()); });
  A2->Delete();
  EXPECT_EQ(Outline(Tree->Items()), "a .a1 b c .c1");
  EXPECT_EQ(deleted, (std::vector<std::string>{"a21", "a2"}));
  EXPECT_EQ(Tree->Items()->Count(), 5);
  EXPECT_EQ(C1->AbsoluteIndex(), 4);
  C->DeleteChildren();
  EXPECT_FALSE(C->HasChildren());

  // A handler that tries to change the tree meanwhile gets an error, and the node goes all the same.
  Tree->SetOnDeletion([&](TObject*, TTreeNode* n) { Tree->Items()->AddChild(n, "late"); });
  EXPECT_THROW(B->Delete(), EInvalidOperation);
  EXPECT_EQ(Outline(Tree->Items()), "a .a1 c");
  Tree->SetOnDeletion(nullptr);
  Tree->Items()->Clear();
  EXPECT_EQ(Tree->Items()->Count(), 0);
  EXPECT_EQ(Tree->Items()->GetFirstNode(), nullptr);
}

TEST_F(TreeTest, BadArgumentsRaiseAndChangeNothing) {
  Build();
  TTreeView other(Form);
  TTreeNode* foreign = other.Items()->Add(nullptr, "x");
  EXPECT_THROW(Tree->Items()->AddChild(foreign, "y"), EInvalidOperation);
  EXPECT_THROW(Tree->Items()->Delete(foreign), EInvalidOperation);
  EXPECT_THROW(Tree->Items()->Item(7), EListError);
  EXPECT_THROW(A->Item(2), EListError);
  EXPECT_EQ(Outline(Tree->Items()), "a .a1 .a2 ..a21 b c .c1");
  EXPECT_EQ(other.Items()->Count(), 1);
}

// The folder tree's way: a node promises children (a placeholder child, or HasChildren) and
// OnExpanding fills them in the first time; a marker in Data says they are loaded.
TEST_F(TreeTest, OnExpandingLoadsChildrenOnceAndMayRefuse) {
  TTreeNodes* n = Tree->Items();
  TTreeNode* root = n->Add(nullptr, "C:\\");
  n->AddChild(root, "Child");
  int loads = 0, expanded = 0;
  bool refuse = false;
  void* const kLoaded = reinterpret_cast<void*>(0xA5F016ED);
  Tree->SetOnExpanding([&](TObject*, TTreeNode* node, bool& allow) {
    if (refuse) {
      allow = false;
      return;
    }
    if (node->Data() == kLoaded) return;
    ++loads;
    node->DeleteChildren();
    node->SetData(kLoaded);
    TTreeNode* w = n->AddChild(node, "Windows");
    n->AddChild(node, "Users");
    n->AddChild(w, "Child");
  });
  Tree->SetOnExpanded([&](TObject*, TTreeNode*) { ++expanded; });

  refuse = true;
  root->Expand(false);
  EXPECT_FALSE(root->Expanded());
  EXPECT_EQ(expanded, 0);
  EXPECT_EQ(Rows(Tree), "C:\\");

  refuse = false;
  root->Expand(false);
  EXPECT_TRUE(root->Expanded());
  EXPECT_EQ(Rows(Tree), "C:\\ Windows Users");
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(expanded, 1);
  bool keep = true;
  Tree->SetOnCollapsing([&](TObject*, TTreeNode*, bool& allow) { allow = !keep; });
  root->Collapse(false);
  EXPECT_TRUE(root->Expanded());  // refused
  keep = false;
  root->Collapse(false);
  EXPECT_FALSE(root->Expanded());
  root->Expand(false);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(Rows(Tree), "C:\\ Windows Users");

  // Children promised by the flag alone, which do not come: the node loses its button.
  TTreeNode* empty = n->Add(nullptr, "empty");
  empty->SetHasChildren(true);
  Tree->SetOnExpanding(nullptr);
  EXPECT_FALSE(Tree->ButtonRect(empty).Left == Tree->ButtonRect(empty).Right);
  empty->Expand(false);
  EXPECT_FALSE(empty->Expanded());
  EXPECT_FALSE(empty->HasChildren());
  EXPECT_TRUE(Tree->ButtonRect(empty).IsEmpty());
}

TEST_F(TreeTest, SelectionChangesGoThroughOnChangingAndOnChange) {
  Build();
  std::vector<std::string> log;
  bool refuse = false;
  Tree->SetOnChanging([&](TObject*, TTreeNode* node, bool& allow) {
    log.push_back("changing " + (node ? node->Text() : std::string("-")));
    allow = !refuse;
  });
  Tree->SetOnChange([&](TObject*, TTreeNode* node) { log.push_back("change " + (node ? node->Text() : std::string("-"))); });
  Tree->SetSelected(B);
  EXPECT_EQ(Tree->Selected(), B);
  EXPECT_TRUE(B->Selected());
  refuse = true;
  Tree->SetSelected(C);
  EXPECT_EQ(Tree->Selected(), B);
  refuse = false;
  Tree->SetSelected(B);  // unchanged: no events
  EXPECT_EQ(log, (std::vector<std::string>{"changing b", "change b", "changing c"}));

  // Collapsing the parent of the selection selects the parent.
  A->Expand(true);
  Tree->SetSelected(A21);
  log.clear();
  A->Collapse(false);
  EXPECT_EQ(Tree->Selected(), A);
  EXPECT_EQ(log, (std::vector<std::string>{"changing a", "change a"}));
}

TEST_F(TreeTest, DeletingTheSelectionSelectsANeighbour) {
  Build();
  std::vector<std::string> changes;
  Tree->SetOnChange([&](TObject*, TTreeNode* node) { changes.push_back(node ? node->Text() : "-"); });
  struct Case {
    const char* select;
    const char* remove;
    const char* expected;
  };
  // Next sibling, else previous sibling, else parent.
  for (const Case& c : {Case{"b", "b", "c"}, Case{"c", "c", "b"}, Case{"a21", "a21", "a2"}}) {
    Tree->Items()->Clear();
    Build();
    A->Expand(true);
    TTreeNode* sel = nullptr;
    TTreeNode* del = nullptr;
    for (int i = 0; i < Tree->Items()->Count(); ++i) {
      if (Tree->Items()->Item(i)->Text() == c.select) sel = Tree->Items()->Item(i);
      if (Tree->Items()->Item(i)->Text() == c.remove) del = Tree->Items()->Item(i);
    }
    Tree->SetSelected(sel);
    changes.clear();
    del->Delete();
    ASSERT_NE(Tree->Selected(), nullptr) << c.remove;
    EXPECT_EQ(Tree->Selected()->Text(), c.expected);
    EXPECT_EQ(changes, std::vector<std::string>{c.expected});
  }
  // Nothing left: the selection empties without an event.
  changes.clear();
  Tree->Items()->Clear();
  EXPECT_EQ(Tree->Selected(), nullptr);
  EXPECT_TRUE(changes.empty());
}

TEST_F(TreeTest, KeysMoveExpandAndCollapse) {
  Build();
  Tree->SetFocus();
  struct Step {
    WORD key;
    const char* selected;
    const char* rows;
  };
  const Step steps[] = {
      {VK_DOWN, "a", "a b c"},               // nothing selected: the first row
      {VK_RIGHT, "a", "a a1 a2 b c"},        // expands
      {VK_RIGHT, "a1", "a a1 a2 b c"},       // to the first child
      {VK_DOWN, "a2", "a a1 a2 b c"},
      {VK_ADD, "a2", "a a1 a2 a21 b c"},
      {VK_DOWN, "a21", "a a1 a2 a21 b c"},
      {VK_LEFT, "a2", "a a1 a2 a21 b c"},    // no children: to the parent
      {VK_LEFT, "a2", "a a1 a2 b c"},        // collapses
      {VK_END, "c", "a a1 a2 b c"},
      {VK_MULTIPLY, "c", "a a1 a2 b c c1"},
      {VK_HOME, "a", "a a1 a2 b c c1"},
      {VK_SUBTRACT, "a", "a b c c1"},
      {VK_UP, "a", "a b c c1"},              // stays at the top
      {VK_NEXT, "c1", "a b c c1"},           // a page down, stopping at the last row
      {VK_PRIOR, "a", "a b c c1"},
  };
  for (const Step& s : steps) {
    Automation::Key(Tree, s.key);
    ASSERT_NE(Tree->Selected(), nullptr) << s.key;
    EXPECT_EQ(Tree->Selected()->Text(), s.selected) << "after key " << s.key;
    EXPECT_EQ(Rows(Tree), s.rows) << "after key " << s.key;
  }
}

TEST_F(TreeTest, MouseOnButtonsLabelsAndIndent) {
  Build();
  int clicks = 0;
  Tree->SetOnClick([&](TObject*) { ++clicks; });
  TRect button = Tree->ButtonRect(A);
  ASSERT_FALSE(button.IsEmpty());
  Automation::Click(Tree, (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
  EXPECT_TRUE(A->Expanded());
  EXPECT_EQ(Tree->Selected(), nullptr);  // a button does not select
  EXPECT_TRUE(Tree->Focused());

  TRect label = A2->DisplayRect(true);
  Automation::Click(Tree, label.Left + 3, label.Top + 3);
  EXPECT_EQ(Tree->Selected(), A2);
  EXPECT_EQ(clicks, 2);
  // A double click on the label toggles the node.
  Automation::DblClick(Tree, label.Left + 3, label.Top + 3);
  EXPECT_TRUE(A2->Expanded());
  // With HotTrack the label under the pointer is the hot node.
  Tree->SetHotTrack(true);
  Automation::MouseMove(Tree, label.Left + 3, label.Top + 3);
  EXPECT_EQ(Tree->HotNode(), A2);
  Automation::MouseMove(Tree, 150, label.Top + 3);
  EXPECT_EQ(Tree->HotNode(), nullptr);
  // The indent left of a label neither selects nor expands.
  TRect b1 = B->DisplayRect(true);
  Automation::Click(Tree, 1, b1.Top + 2);
  EXPECT_EQ(Tree->Selected(), A2);
  EXPECT_EQ(Tree->GetNodeAt(label.Left + 3, label.Top + 3), A2);
  EXPECT_TRUE(Tree->GetHitTestInfoAt(label.Left + 3, label.Top + 3).Contains(htOnLabel));
  EXPECT_TRUE(Tree->GetHitTestInfoAt(5, 140).Contains(htNowhere));
  EXPECT_TRUE(Tree->GetHitTestInfoAt(5, -1).Contains(htAbove));
}

TEST_F(TreeTest, MultiSelectWithCtrlAndShift) {
  Build();
  Tree->SetMultiSelect(true);
  auto at = [&](TTreeNode* n) { return n->DisplayRect(true); };
  Automation::Click(Tree, at(A).Left + 2, at(A).Top + 2);
  Automation::Click(Tree, at(C).Left + 2, at(C).Top + 2, {ssCtrl});
  EXPECT_EQ(Tree->SelectionCount(), 2);
  EXPECT_TRUE(A->Selected());
  EXPECT_TRUE(C->Selected());
  EXPECT_FALSE(B->Selected());
  Application->AdvanceTime(1000);  // not a double click
  Automation::Click(Tree, at(C).Left + 2, at(C).Top + 2, {ssCtrl});  // toggles off
  EXPECT_FALSE(C->Selected());
  Automation::Click(Tree, at(A).Left + 2, at(A).Top + 2);
  Application->AdvanceTime(1000);
  Automation::Click(Tree, at(C).Left + 2, at(C).Top + 2, {ssShift});
  EXPECT_EQ(Tree->SelectionCount(), 3);
  EXPECT_TRUE(B->Selected());
  Automation::Key(Tree, VK_UP, {ssShift});  // the range from a shrinks to a..b
  EXPECT_EQ(Tree->SelectionCount(), 2);
  EXPECT_FALSE(C->Selected());
  // A plain click starts afresh.
  Automation::Click(Tree, at(B).Left + 2, at(B).Top + 2);
  EXPECT_EQ(Tree->SelectionCount(), 1);
  EXPECT_EQ(Tree->Selections(0), B);
}

TEST_F(TreeTest, LabelEditingKeepsOrDropsTheTextAndHonoursReadOnly) {
  Build();
  Tree->SetSelected(B);
  Tree->SetFocus();
  std::string edited;
  Tree->SetOnEdited([&](TObject*, TTreeNode*, std::string& s) {
    edited = s;
    s += "!";
  });
  Automation::Key(Tree, VK_F2);
  ASSERT_TRUE(Tree->IsEditing());
  Automation::TypeText(Form->ActiveControl(), "bee");
  Automation::Key(Form->ActiveControl(), VK_RETURN);
  EXPECT_FALSE(Tree->IsEditing());
  EXPECT_EQ(edited, "bee");
  EXPECT_EQ(B->Text(), "bee!");
  EXPECT_TRUE(Tree->Focused());

  Automation::Key(Tree, VK_F2);
  Automation::TypeText(Form->ActiveControl(), "x");
  Automation::Key(Form->ActiveControl(), VK_ESCAPE);
  EXPECT_EQ(B->Text(), "bee!");

  Tree->SetReadOnly(true);
  Automation::Key(Tree, VK_F2);
  EXPECT_FALSE(Tree->IsEditing());
}

TEST_F(TreeTest, ScrollingFollowsTheSelectionTheWheelAndTheBar) {
  TTreeNodes* n = Tree->Items();
  n->BeginUpdate();
  for (int i = 0; i < 100; ++i) n->Add(nullptr, "n" + std::to_string(i));
  n->EndUpdate();
  const int visible = Tree->VisibleCount();
  ASSERT_GT(visible, 3);
  Tree->SetFocus();
  Automation::Key(Tree, VK_END);
  EXPECT_EQ(Tree->TopItem(), n->Item(100 - visible));
  Automation::Key(Tree, VK_HOME);
  EXPECT_EQ(Tree->TopItem(), n->Item(0));
  Automation::Wheel(Tree, -WHEEL_DELTA, 50, 50);
  EXPECT_EQ(Tree->TopItem(), n->Item(3));
  // A click on the bar's lower arrow scrolls a row; the tree shows a bar because the rows overflow.
  Automation::Click(Tree, Tree->ClientWidth() - 5, Tree->ClientHeight() - 5);
  EXPECT_EQ(Tree->TopItem(), n->Item(4));
  n->Item(50)->MakeVisible();
  EXPECT_LE(Tree->TopItem()->AbsoluteIndex(), 50);
  EXPECT_GT(Tree->TopItem()->AbsoluteIndex() + visible, 50);
}

TEST_F(TreeTest, PaintsButtonsLinesAndTheSelection) {
  Build();
  Tree->SetFocus();
  Tree->SetSelected(B);
  Application->ProcessMessages();
  TCanvas* c = Tree->Canvas();
  // The button of a: a clGray frame with a window face, a black minus, and a plus bar when collapsed.
  TRect b = Tree->ButtonRect(A);
  EXPECT_TRUE(PixelIs(c, b.Left, b.Top, clGray));
  EXPECT_TRUE(PixelIs(c, b.Left + 1, b.Top + 1, clWindow));
  int mx = (b.Left + b.Right) / 2, my = (b.Top + b.Bottom) / 2;
  EXPECT_TRUE(PixelIs(c, b.Left + 2, my, clBlack));
  EXPECT_TRUE(PixelIs(c, mx, b.Top + 2, clBlack));
  A->Expand(false);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(c, mx, b.Top + 2, clWindow));
  // The dotted line down from a's column to b passes the row of a1 (a has a later sibling).
  TRect a1 = A1->DisplayRect(false);
  int dots = 0;
  for (int y = a1.Top; y < a1.Bottom; ++y) dots += c->Pixels(mx, y) == ColorToRGB(clGray) ? 1 : 0;
  EXPECT_EQ(dots, a1.Height() / 2);
  // The selected label: highlight while focused, hidden (HideSelection) when not.
  TRect label = B->DisplayRect(true);
  EXPECT_TRUE(PixelIs(c, label.Right - 2, label.Top + 2, clHighlight));
  auto* edit = new TEdit(Form);
  edit->SetBounds(0, 140, 50, 10);
  edit->SetParent(Form);
  edit->SetFocus();
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(c, label.Right - 2, label.Top + 2, clWindow));
  Tree->SetHideSelection(false);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(c, label.Right - 2, label.Top + 2, clBtnFace));
  // Without lines and buttons at the root, a top-level label starts at the left edge.
  Tree->SetShowRoot(false);
  EXPECT_LT(A->DisplayRect(true).Left, 3);
}

}  // namespace
