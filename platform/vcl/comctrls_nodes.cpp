// The tree view's nodes and their collection: the links between nodes, adding, deleting and walking
// them, and the flat order the view reads.
#include <algorithm>

#include "vcl/comctrls.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// TTreeNode

TCustomTreeView* TTreeNode::TreeView() const { return FOwner->Owner(); }

// Repaints only this node, and only when the text really changes.
void TTreeNode::SetText(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  TreeView()->InvalidateNode(this);
}

// Top-level nodes hang under the hidden root, which is reported as nullptr.
TTreeNode* TTreeNode::Parent() const { return FParent == FOwner->Root() ? nullptr : FParent; }

// Counts ancestors below the root: a top-level node is level 0, its child 1.
int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* p = FParent; p != nullptr && p != FOwner->Root(); p = p->FParent) ++level;
  return level;
}

// Walks the sibling chain, so the cost grows with Index.
TTreeNode* TTreeNode::Item(int Index) const {
  if (Index < 0 || Index >= FCount) throw EListError("Tree node index out of bounds (" + std::to_string(Index) + ")");
  TTreeNode* n = FFirst;
  while (Index-- > 0) n = n->FNext;
  return n;
}

void TTreeNode::SetHasChildren(bool Value) {
  if (Value == FHasChildren) return;
  FHasChildren = Value;
  TreeView()->InvalidateNode(this);
}

// Walks every ancestor, so a grandparent counts too; a node is not its own parent.
bool TTreeNode::HasAsParent(const TTreeNode* Node) const {
  if (Node == nullptr) return false;
  for (const TTreeNode* p = FParent; p != nullptr; p = p->FParent)
    if (p == Node) return true;
  return false;
}

// Pre-order successor, ignoring expansion: first child, else the next sibling of this node or of
// its nearest ancestor that has one; the last node gives nullptr.
TTreeNode* TTreeNode::GetNext() const {
  if (FFirst != nullptr) return FFirst;
  const TTreeNode* root = FOwner->Root();
  for (const TTreeNode* n = this; n != nullptr && n != root; n = n->FParent)
    if (n->FNext != nullptr) return n->FNext;
  return nullptr;
}

// Pre-order predecessor: the deepest last descendant of the previous sibling, else the parent; the
// first top-level node gives nullptr.
TTreeNode* TTreeNode::GetPrev() const {
  if (FPrev == nullptr) return Parent();
  TTreeNode* n = FPrev;
  while (n->FLast != nullptr) n = n->FLast;
  return n;
}

TTreeNode* TTreeNode::GetNextVisible() const {
  const auto& rows = TreeView()->Rows();
  int row = FRow;
  // FRow counts only while the view's rows still hold this node there; a stale row gives nullptr.
  if (row < 0 || row >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(row)] != this) return nullptr;
  return row + 1 < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row) + 1] : nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
  const auto& rows = TreeView()->Rows();
  int row = FRow;
  if (row < 0 || row >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(row)] != this) return nullptr;
  return row > 0 ? rows[static_cast<size_t>(row) - 1] : nullptr;
}

// Counts earlier siblings, so the cost grows with the position.
int TTreeNode::Index() const {
  int i = 0;
  for (const TTreeNode* n = FPrev; n != nullptr; n = n->FPrev) ++i;
  return i;
}

int TTreeNode::AbsoluteIndex() const {
  // Flat() rebuilds a stale list and restamps FAbs on every node, so FAbs is current after the
  // call.
  FOwner->Flat();
  return FAbs;
}

void TTreeNode::SetExpanded(bool Value) { TreeView()->DoExpand(this, Value); }

// Expands the parent before its children; recursion depth equals subtree depth.
void TTreeNode::Expand(bool Recurse) {
  SetExpanded(true);
  if (!Recurse) return;
  for (TTreeNode* c = FFirst; c != nullptr; c = c->FNext) c->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
  SetExpanded(false);
  if (!Recurse) return;
  for (TTreeNode* c = FFirst; c != nullptr; c = c->FNext) c->Collapse(true);
}

bool TTreeNode::IsVisible() const {
  const TTreeNode* root = FOwner->Root();
  for (const TTreeNode* p = FParent; p != nullptr && p != root; p = p->FParent)
    if (!p->FExpanded) return false;
  return true;
}

void TTreeNode::MakeVisible() {
  std::vector<TTreeNode*> chain;
  for (TTreeNode* p = Parent(); p != nullptr; p = p->Parent()) chain.push_back(p);
  // Expands ancestors from the outermost inward, then scrolls to the node.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SetExpanded(true);
  TreeView()->ScrollIntoView(this);
}

bool TTreeNode::Selected() const {
  const TCustomTreeView* tv = TreeView();
  // With multi-select the node's own flag counts; otherwise only the view's selected node is
  // selected.
  return tv->FMultiSelect ? FMultiSelected : tv->FSelected == this;
}

void TTreeNode::SetSelected(bool Value) {
  TCustomTreeView* tv = TreeView();
  if (Value) {
    // With multi-select and another node focused, selecting acts as a Ctrl-click and adds this
    // node rather than replacing.
    if (tv->FMultiSelect && tv->FSelected != nullptr && tv->FSelected != this) {
      tv->Select(this, {ssCtrl});
    } else {
      tv->SetSelected(this);
    }
    return;
  }
  // Deselecting the focused node clears focus; otherwise only its multi-select flag is dropped.
  if (tv->FSelected == this) {
    tv->ChangeSelection(nullptr);
  } else if (FMultiSelected) {
    tv->SetMultiSelected(this, false);
  }
}

bool TTreeNode::Focused() const { return TreeView()->FSelected == this; }

void TTreeNode::SetFocused(bool Value) {
  if (Value) {
    TreeView()->ChangeSelection(this);
  } else if (Focused()) {
    TreeView()->ChangeSelection(nullptr);
  }
}

void TTreeNode::Delete() { FOwner->Delete(this); }

void TTreeNode::DeleteChildren() {
  TreeView()->Items()->BeginUpdate();
  while (FFirst != nullptr) FOwner->Delete(FFirst);
  FHasChildren = false;
  TreeView()->Items()->EndUpdate();
}

TRect TTreeNode::DisplayRect(bool TextOnly) const {
  TCustomTreeView* tv = TreeView();
  const auto& rows = tv->Rows();
  if (FRow < 0 || FRow >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(FRow)] != this) return {};
  auto g = tv->RowGeometry(this, FRow);
  return TextOnly ? g.Label : g.Row;
}

// ---------------------------------------------------------------------------------------------
// TTreeNodes

TTreeNodes::TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner), FRoot(new TTreeNode(this)) {
  // The hidden root is marked expanded; only its descendants are real nodes.
  FRoot->FExpanded = true;
}

TTreeNodes::~TTreeNodes() {
  // Frees each top-level subtree directly, without Delete, so no deletion handlers run here.
  while (FRoot->FFirst != nullptr) {
    TTreeNode* n = FRoot->FFirst;
    Unlink(n);
    FreeSubtree(n);
  }
}

TTreeNode* TTreeNodes::Item(int Index) const {
  if (Index < 0 || Index >= FTotal) throw EListError("Tree node index out of bounds (" + std::to_string(Index) + ")");
  return Flat()[static_cast<size_t>(Index)];
}

TTreeNode* TTreeNodes::GetFirstNode() const { return FRoot->FFirst; }

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const std::string& S) { return AddNode(Sibling, S, nullptr, naAdd); }
TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr) {
  return AddNode(Sibling, S, Ptr, naAdd);
}
TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const std::string& S) {
  return AddNode(Sibling, S, nullptr, naAddFirst);
}
TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* Sibling, const std::string& S, void* Ptr) {
  return AddNode(Sibling, S, Ptr, naAddFirst);
}
TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const std::string& S) {
  return AddNode(Parent, S, nullptr, naAddChild);
}
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr) {
  return AddNode(Parent, S, Ptr, naAddChild);
}
TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const std::string& S) {
  return AddNode(Parent, S, nullptr, naAddChildFirst);
}
TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* Parent, const std::string& S, void* Ptr) {
  return AddNode(Parent, S, Ptr, naAddChildFirst);
}
TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const std::string& S) {
  return AddNode(Sibling, S, nullptr, naInsert);
}
TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const std::string& S, void* Ptr) {
  return AddNode(Sibling, S, Ptr, naInsert);
}

void TTreeNodes::Check(const TTreeNode* Node) const {
  // Rejects nodes of another collection and the hidden root; nullptr passes and stands for the top
  // level.
  if (Node != nullptr && (Node->FOwner != this || Node == FRoot.get()))
    throw EInvalidOperation("Tree node does not belong to this tree view");
}

void TTreeNodes::CheckNotDeleting() const {
  if (FDeleting) throw EInvalidOperation("Tree nodes cannot change while a node is being deleted");
}

// Mode picks the parent and the sibling to insert before; no sibling means append. E.g. Insert(B),
// B being the second child of P, puts the node between P's first child and B.
TTreeNode* TTreeNodes::AddNode(TTreeNode* Relative, const std::string& S, void* Ptr, TNodeAttachMode Mode) {
  CheckNotDeleting();
  Check(Relative);
  TTreeNode* root = FRoot.get();
  TTreeNode* parent = root;
  TTreeNode* before = nullptr;
  switch (Mode) {
    case naAdd: parent = Relative != nullptr ? Relative->FParent : root; break;
    case naAddFirst:
      parent = Relative != nullptr ? Relative->FParent : root;
      before = parent->FFirst;
      break;
    case naAddChild: parent = Relative != nullptr ? Relative : root; break;
    case naAddChildFirst:
      parent = Relative != nullptr ? Relative : root;
      before = parent->FFirst;
      break;
    case naInsert:
      parent = Relative != nullptr ? Relative->FParent : root;
      before = Relative;
      break;
  }
  // The collection owns the node; FreeSubtree releases it.
  auto* node = new TTreeNode(this);
  node->FText = S;
  node->FData = Ptr;
  Link(node, parent, before);
  ++FTotal;
  Changed();
  return node;
}

// Before must be a child of Parent or nullptr; FFirst, FLast and FCount stay consistent with the
// sibling chain.
void TTreeNodes::Link(TTreeNode* Node, TTreeNode* Parent, TTreeNode* Before) {
  Node->FParent = Parent;
  if (Before == nullptr) {
    Node->FPrev = Parent->FLast;
    Node->FNext = nullptr;
    if (Parent->FLast != nullptr) {
      Parent->FLast->FNext = Node;
    } else {
      Parent->FFirst = Node;
    }
    Parent->FLast = Node;
  } else {
    Node->FNext = Before;
    Node->FPrev = Before->FPrev;
    if (Before->FPrev != nullptr) {
      Before->FPrev->FNext = Node;
    } else {
      Parent->FFirst = Node;
    }
    Before->FPrev = Node;
  }
  ++Parent->FCount;
}

void TTreeNodes::Unlink(TTreeNode* Node) {
  TTreeNode* parent = Node->FParent;
  if (Node->FPrev != nullptr) {
    Node->FPrev->FNext = Node->FNext;
  } else {
    parent->FFirst = Node->FNext;
  }
  if (Node->FNext != nullptr) {
    Node->FNext->FPrev = Node->FPrev;
  } else {
    parent->FLast = Node->FPrev;
  }
  // FParent is left set; callers clear it when needed.
  Node->FNext = Node->FPrev = nullptr;
  --parent->FCount;
}

// Frees a node that is no longer linked, with its subtree, without recursion (deep trees are fine).
void TTreeNodes::FreeSubtree(TTreeNode* Node) {
  std::vector<TTreeNode*> stack{Node};
  while (!stack.empty()) {
    TTreeNode* n = stack.back();
    stack.pop_back();
    // Children are pushed before the parent is deleted, since the loop reads its links.
    for (TTreeNode* c = n->FFirst; c != nullptr; c = c->FNext) stack.push_back(c);
    delete n;
  }
}

void TTreeNodes::Delete(TTreeNode* Node) {
  if (Node == nullptr) return;
  CheckNotDeleting();
  Check(Node);
  // The subtree, parents before children; OnDeletion runs children first, as nodes go bottom up.
  // While it runs the tree does not change (see CheckNotDeleting), so the subtree stays as listed.
  std::vector<TTreeNode*> subtree{Node};
  // The vector grows while indexed, listing the subtree level by level; read in reverse, every
  // child comes before its parent.
  for (size_t i = 0; i < subtree.size(); ++i)
    for (TTreeNode* c = subtree[i]->FFirst; c != nullptr; c = c->FNext) subtree.push_back(c);
  FOwner->NodeDeleting(Node);
  // While the view is being destroyed, no per-node deletion handlers run.
  if (!FOwner->ComponentState().Contains(csDestroying)) {
    FDeleting = true;
    try {
      for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) FOwner->Delete(*it);
    } catch (...) {
      // The nodes go all the same: a failing handler does not leave them half deleted.
      FDeleting = false;
      // Frees the nodes, then rethrows the handler's exception.
      FinishDelete(Node, subtree.size());
      throw;
    }
    FDeleting = false;
  }
  FinishDelete(Node, subtree.size());
}

void TTreeNodes::FinishDelete(TTreeNode* Node, size_t Count) {
  TTreeNode* parent = Node->FParent;
  // Prefers the next sibling, then the previous, then the parent; an only top-level node gives
  // nullptr.
  TTreeNode* replacement = Node->FNext != nullptr ? Node->FNext : Node->FPrev != nullptr ? Node->FPrev : parent;
  if (replacement == FRoot.get()) replacement = nullptr;
  Unlink(Node);
  Node->FParent = nullptr;
  // The whole subtree leaves the total, counted as listed in Delete.
  FTotal -= static_cast<int>(Count);
  FreeSubtree(Node);
  Changed();
  FOwner->NodeDeleted(replacement, FOwner->FSelected == nullptr && FOwner->FDeletedSelection);
}

void TTreeNodes::Clear() {
  if (FRoot->FFirst == nullptr) return;
  BeginUpdate();
  // The view's selection pointers are cleared first, so none is left pointing into freed nodes.
  FOwner->FSelected = nullptr;
  FOwner->FAnchor = nullptr;
  FOwner->FHot = nullptr;
  FOwner->FSelection.clear();
  while (TTreeNode* n = FRoot->FLast) Delete(n);
  EndUpdate();
}

void TTreeNodes::BeginUpdate() { ++FUpdateCount; }

void TTreeNodes::EndUpdate() {
  // A surplus EndUpdate is ignored rather than letting the count go negative.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) FOwner->StructureChanged();
}

void TTreeNodes::Changed() {
  FFlatValid = false;
  FOwner->StructureChanged();
}

// Builds the pre-order list on demand and stamps each node's FAbs; Changed marks it stale on every
// structural edit.
const std::vector<TTreeNode*>& TTreeNodes::Flat() const {
  if (FFlatValid) return FFlat;
  FFlat.clear();
  FFlat.reserve(static_cast<size_t>(FTotal));
  for (TTreeNode* n = FRoot->FFirst; n != nullptr; n = n->GetNext()) {
    n->FAbs = static_cast<int>(FFlat.size());
    FFlat.push_back(n);
  }
  FFlatValid = true;
  return FFlat;
}

void TTreeNodes::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TTreeNodes*>(Source);
  if (src == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Assigning to itself is a no-op; Clear would otherwise empty the source.
  if (src == this) return;
  BeginUpdate();
  Clear();
  // Copies level by level: each source node with the copy of its parent.
  std::vector<std::pair<TTreeNode*, TTreeNode*>> work;
  for (TTreeNode* n = src->GetFirstNode(); n != nullptr; n = n->FNext) work.push_back({n, nullptr});
  // work grows while read, so each parent is copied before its children and sibling order is kept;
  // a nullptr parent means the top level.
  for (size_t i = 0; i < work.size(); ++i) {
    auto [from, parent] = work[i];
    TTreeNode* copy = AddChildObject(parent, from->FText, from->FData);
    copy->FHasChildren = from->FHasChildren;
    copy->FImageIndex = from->FImageIndex;
    // Copies the flag directly instead of calling SetExpanded, so no expand handling runs.
    copy->FExpanded = from->FExpanded;
    for (TTreeNode* c = from->FFirst; c != nullptr; c = c->FNext) work.push_back({c, copy});
  }
  EndUpdate();
}

}  // namespace vcl
