// Common controls: the tree view (geometry, painting, mouse, keys, expansion and selection). Its
// nodes are in comctrls_nodes.cpp, the date-time picker in comctrls_dtp.cpp.
//
// Sections: rows and geometry, painting, selection and expansion, mouse, keys, label editing.
#include "vcl/comctrls.h"

#include <algorithm>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/registry.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// TCustomTreeView: rows and geometry

namespace {

// The expand button is a square of this many pixels, centred in the column to the left of a label.
constexpr int kButtonSize = 9;
// A wheel notch moves the top row by this many rows. ScrollTo keeps the result in range.
constexpr int kWheelRows = 3;
// Both messages are posted and handled in Dispatch below, so their work happens after the call
// that triggered them has returned.
constexpr UINT kEndEditMsg = WM_USER + 0x0201;   // the label edit lost the focus: end editing
constexpr UINT kFreeEditMsg = WM_USER + 0x0202;  // free the label edits that have ended

// Empty rectangles are skipped. The brush is left solid in the given colour.
void Fill(TCanvas* C, const TRect& R, TColor Color) {
  if (R.IsEmpty()) return;
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Color);
  C->FillRect(R);
}

// Dotted lines: every other pixel, phase taken from the absolute coordinate so that segments of
// neighbouring rows join up.
void DotsH(TCanvas* C, int X1, int X2, int Y, TColor Color) {
  // At Y = 5 pixels are set at x = 1, 3, 5 and so on, so dots in the next row fall on the even x
  // values and the pattern stays a checkerboard.
  for (int x = X1; x < X2; ++x)
    if (((x + Y) & 1) == 0) C->SetPixels(x, Y, Color);
}
void DotsV(TCanvas* C, int X, int Y1, int Y2, TColor Color) {
  for (int y = Y1; y < Y2; ++y)
    if (((X + y) & 1) == 0) C->SetPixels(X, y, Color);
}

}  // namespace

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TCustomControl(AOwner), FNodes(new TTreeNodes(this)) {
  FControlStyle.Include(csOpaque);
  FControlStyle.Include(csDoubleClicks);
  // The size 121 by 97 matches the defaults registered for TTreeView below.
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetBorderStyle(bsSingle);
  SetTabStop(true);
}

TCustomTreeView::~TCustomTreeView() {
  MarkDestroying();
  // The label edits go while the tree is whole: they call it when they lose the focus.
  TCustomEdit* editor = FEditor;
  // The fields are cleared before the delete so that the editor's DoExit, which checks FEditor
  // against itself, posts nothing to a tree that is being destroyed.
  FEditor = nullptr;
  FEditNode = nullptr;
  delete editor;
  // Edits that EndEditing hid but that have not yet been freed by their posted message.
  for (TCustomEdit* e : FDeadEditors) delete e;
  FDeadEditors.clear();
}

const std::vector<TTreeNode*>& TCustomTreeView::Rows() const {
  if (FRowsValid) return FRows;
  // Walks the tree depth first and lists only nodes whose ancestors are all expanded, storing each
  // node's row in FRow. Nodes hidden under a collapsed parent keep old FRow values, which is why
  // callers check NodeAtRow(n->FRow) == n.
  FRows.clear();
  TTreeNode* root = FNodes->Root();
  TTreeNode* n = root->FFirst;
  while (n != nullptr) {
    n->FRow = static_cast<int>(FRows.size());
    FRows.push_back(n);
    if (n->FExpanded && n->FFirst != nullptr) {
      n = n->FFirst;
      continue;
    }
    while (n != root && n->FNext == nullptr) n = n->FParent;
    n = n == root ? nullptr : n->FNext;
  }
  // The cache is marked valid before the clamp because TopRowMax calls Rows again through
  // RowCount. Without that order the call would rebuild without end.
  FRowsValid = true;
  FTopRow = std::clamp(FTopRow, 0, TopRowMax());
  return FRows;
}

// The row list is rebuilt when next asked for (so that adding many nodes costs no rebuild each),
// and the top row is kept in range then.
void TCustomTreeView::RowsChanged() {
  FRowsValid = false;
  // While the nodes are in an update no repaint is asked for. The rows rebuild only when next
  // requested.
  if (FNodes->FUpdateCount == 0) Invalidate();
}

void TCustomTreeView::StructureChanged() { RowsChanged(); }

int TCustomTreeView::RowCount() const { return static_cast<int>(Rows().size()); }

TTreeNode* TCustomTreeView::NodeAtRow(int Row) const {
  const auto& rows = Rows();
  return Row >= 0 && Row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(Row)] : nullptr;
}

int TCustomTreeView::ItemHeight() const {
  if (FItemHeight == 0) {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    // The height is cached until a font change resets it to 0. It is the text height plus 3, but
    // at least 16: a text height of 13 gives 16, and 15 gives 18.
    FItemHeight = std::max(c->TextHeight("Wg") + 3, 16);
  }
  return FItemHeight;
}

// Only whole rows count: a client height of 93 with 16-pixel rows gives 5.
int TCustomTreeView::VisibleCount() const { return std::max(ClientHeight() / ItemHeight(), 0); }

bool TCustomTreeView::ScrollBarShows() const {
  // The bar shows when the rows are taller than the client area and the client is wider than the
  // bar itself.
  return RowCount() * ItemHeight() > ClientHeight() && ClientWidth() > kScrollBarSize;
}

TRect TCustomTreeView::ListArea() const {
  TRect r = ClientRect();
  if (ScrollBarShows()) r.Right -= kScrollBarSize;
  return r;
}

// With 20 rows and 5 visible the top row can be at most 15. Taking at least one visible row keeps
// the last row reachable when the client has no height.
int TCustomTreeView::TopRowMax() const { return std::max(RowCount() - std::max(VisibleCount(), 1), 0); }

TTreeNode* TCustomTreeView::TopItem() const { return NodeAtRow(FTopRow); }

void TCustomTreeView::SetTopItem(TTreeNode* Value) {
  if (Value == nullptr) return;
  FNodes->Check(Value);
  // Rebuilds first so that FRow is current. Nodes hidden under a collapsed parent are ignored.
  Rows();
  if (Value->FRow >= 0 && NodeAtRow(Value->FRow) == Value) ScrollTo(Value->FRow);
}

void TCustomTreeView::ScrollTo(int Top) {
  Top = std::clamp(Top, 0, TopRowMax());
  if (Top == FTopRow) return;
  FTopRow = Top;
  // Ending the edit keeps its text. The edit would no longer sit over its label after the scroll.
  if (FEditor != nullptr) EndEditing(false);
  Invalidate();
}

void TCustomTreeView::ScrollIntoView(const TTreeNode* Node) {
  Rows();
  if (Node == nullptr || NodeAtRow(Node->FRow) != Node) return;
  int row = Node->FRow;
  int visible = std::max(VisibleCount(), 1);
  // Scrolls as little as possible. With top 10 and 5 visible rows, row 17 makes 13 the top row; a
  // row above the top becomes the top.
  if (row < FTopRow) {
    ScrollTo(row);
  } else if (row >= FTopRow + visible) {
    ScrollTo(row - visible + 1);
  }
}

TCustomTreeView::TRowGeometry TCustomTreeView::RowGeometry(const TTreeNode* Node, int Row) const {
  TRowGeometry g;
  const int h = ItemHeight();
  const TRect area = ListArea();
  // The top is measured from FTopRow, so rows above the view get negative coordinates.
  const int top = (Row - FTopRow) * h;
  g.Row = TRect(0, top, area.Right, top + h);
  const int level = Node->Level();
  const bool rootColumn = FShowRoot && (FShowLines || FShowButtons);
  g.Column = level + (rootColumn ? 1 : 0);
  // Nodes with children get a button, except top-level nodes when there is no root column. With an
  // indent of 19, a level-1 node under a root column has its button centred at x = 28, covering 24
  // to 33.
  if (FShowButtons && Node->HasChildren() && (level > 0 || rootColumn)) {
    int col = g.Column - 1;
    int cx = col * FIndent + FIndent / 2, cy = top + h / 2;
    g.Button = TRect(cx - kButtonSize / 2, cy - kButtonSize / 2, cx - kButtonSize / 2 + kButtonSize,
                     cy - kButtonSize / 2 + kButtonSize);
  }
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  // The label starts one pixel into its column. Its width is the text width plus 4.
  int left = g.Column * FIndent + 1;
  g.Label = TRect(left, top, left + c->TextWidth(Node->FText) + 4, top + h);
  return g;
}

TRect TCustomTreeView::ButtonRect(const TTreeNode* Node) const {
  if (Node == nullptr) return {};
  Rows();
  // Nodes that are not on a row, such as those under a collapsed parent, have no button rectangle.
  if (NodeAtRow(Node->FRow) != Node) return {};
  return RowGeometry(Node, Node->FRow).Button;
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) const {
  THitTests hit = GetHitTestInfoAt(X, Y);
  // Points outside the list area, or below the last row, give no node.
  if (!hit.Contains(htOnItem) && !hit.Contains(htOnButton) && !hit.Contains(htOnIndent) && !hit.Contains(htOnRight))
    return nullptr;
  return NodeAtRow(FTopRow + Y / ItemHeight());
}

THitTests TCustomTreeView::GetHitTestInfoAt(int X, int Y) const {
  THitTests r;
  const TRect area = ListArea();
  if (Y < 0) r.Include(htAbove);
  if (Y >= area.Bottom) r.Include(htBelow);
  if (X < 0) r.Include(htToLeft);
  if (X >= area.Right) r.Include(htToRight);
  // Any point outside the list area returns only those outside flags.
  if (!r.Empty()) return r;
  TTreeNode* node = NodeAtRow(FTopRow + Y / ItemHeight());
  if (node == nullptr) {
    r.Include(htNowhere);
    return r;
  }
  TRowGeometry g = RowGeometry(node, node->FRow);
  TPoint p(X, Y);
  // The button's hit area is 2 pixels wider on each side and takes the full row height.
  if (!g.Button.IsEmpty() && TRect(g.Button.Left - 2, g.Row.Top, g.Button.Right + 2, g.Row.Bottom).Contains(p)) {
    r.Include(htOnButton);
  } else if (g.Label.Contains(p)) {
    r.Include(htOnItem);
    r.Include(htOnLabel);
  } else if (X < g.Label.Left) {
    r.Include(htOnIndent);
  } else {
    r.Include(htOnRight);
  }
  return r;
}

void TCustomTreeView::InvalidateNode(const TTreeNode* Node) {
  if (Node == nullptr || FNodes->FUpdateCount > 0) return;
  // A change of a label's look: the row repaints (with the whole client area, which is cheap enough
  // and keeps the lines right).
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomTreeView::Paint() {
  // Clipping to the list area keeps rows from painting over the scroll bar.
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  const TRect area = ListArea();
  const int h = ItemHeight();
  const auto& rows = Rows();
  c->SetClipRect(area);
  int first = FTopRow;
  // The two extra rows cover a partly shown row at the bottom. With a height of 93 and 16-pixel
  // rows, 7 rows are painted from the top row, fewer if the list ends sooner.
  int last = std::min(static_cast<int>(rows.size()), FTopRow + area.Height() / h + 2);
  for (int row = first; row < last; ++row) PaintRow(c, rows[static_cast<size_t>(row)], row);
  int used = std::max(last - first, 0) * h;
  // Fills below the last painted row. When the rows reach the bottom the rectangle is empty and
  // Fill skips it.
  Fill(c, TRect(area.Left, std::min(used, area.Bottom), area.Right, area.Bottom), Color());
  c->ResetClipRect();
  // The bar is painted after the clip is reset, since it lies outside the list area.
  if (ScrollBarShows()) ScrollBar().Paint(c, Enabled());
}

void TCustomTreeView::PaintRow(TCanvas* C, TTreeNode* Node, int Row) {
  const TRowGeometry g = RowGeometry(Node, Row);
  Fill(C, g.Row, Color());
  const int h = g.Row.Height();
  const int cy = g.Row.Top + h / 2;
  const bool rootColumn = FShowRoot && (FShowLines || FShowButtons);
  const int level = Node->Level();
  if (FShowLines) {
    // The node's own connector, in the column left of its label.
    int col = g.Column - 1;
    // Top-level nodes have no connector when there is no root column.
    if (col >= 0 && (level > 0 || rootColumn)) {
      int cx = col * FIndent + FIndent / 2;
      DotsH(C, cx, (col + 1) * FIndent, cy, clGray);
      // The upper half of the vertical line is drawn for every node except the first top-level
      // one. The lower half is drawn only when a sibling follows.
      bool above = Node->FPrev != nullptr || level > 0;
      if (above) DotsV(C, cx, g.Row.Top, cy, clGray);
      if (Node->FNext != nullptr) DotsV(C, cx, cy, g.Row.Bottom, clGray);
    }
    // The lines passing by for each ancestor that has a later sibling.
    int acol = col - 1;
    // Each ancestor sits one column further left. Its line runs the full row height only while
    // that ancestor has a later sibling, so its line continues past this row.
    for (const TTreeNode* a = Node->Parent(); a != nullptr && acol >= 0; a = a->Parent(), --acol) {
      if (a->FNext == nullptr) continue;
      int cx = acol * FIndent + FIndent / 2;
      DotsV(C, cx, g.Row.Top, g.Row.Bottom, clGray);
    }
  }
  if (!g.Button.IsEmpty()) {
    C->Brush()->SetColor(clGray);
    C->FrameRect(g.Button);
    Fill(C, TRect(g.Button.Left + 1, g.Button.Top + 1, g.Button.Right - 1, g.Button.Bottom - 1), clWindow);
    int mx = (g.Button.Left + g.Button.Right) / 2, my = (g.Button.Top + g.Button.Bottom) / 2;
    Fill(C, TRect(g.Button.Left + 2, my, g.Button.Right - 2, my + 1), clBlack);
    // The vertical stroke turns the minus into a plus. It is shown for a collapsed node and for an
    // expanded node that has no children.
    if (!Node->FExpanded || Node->FCount == 0) Fill(C, TRect(mx, g.Button.Top + 2, mx + 1, g.Button.Bottom - 2), clBlack);
  }
  // The label.
  const bool focused = Focused();
  const bool selected = FMultiSelect ? Node->FMultiSelected : Node == FSelected;
  TColor back = Color(), text = Enabled() ? Font()->Color() : clGrayText;
  bool marked = false;
  // The node being edited is not highlighted, because the edit covers its label.
  if (selected && Node != FEditNode) {
    if (focused) {
      back = clHighlight;
      text = clHighlightText;
      marked = true;
    } else if (!FHideSelection) {
      back = clBtnFace;
      marked = true;
    }
  }
  // Hot tracking shows only on labels that are not highlighted.
  bool hot = FHotTrack && Node == FHot && !marked;
  if (hot) text = clHotLight;
  C->Font()->SetColor(text);
  TFontStyles style = Font()->Style();
  if (hot) style.Include(fsUnderline);
  C->Font()->SetStyle(style);
  if (marked) Fill(C, g.Label, back);
  C->Brush()->SetStyle(bsClear);
  // Vertically centred. The clear brush keeps the text from covering the highlight fill.
  C->TextOut(g.Label.Left + 2, g.Label.Top + (h - C->TextHeight("Wg")) / 2, Node->FText);
  C->Brush()->SetStyle(bsSolid);
  // Restores the font style so the next row does not inherit the underline.
  C->Font()->SetStyle(Font()->Style());
  // The focus rectangle marks only the current node, also in multi-select mode.
  if (focused && Node == FSelected) C->DrawFocusRect(g.Label);
}

TPlainScrollBar TCustomTreeView::ScrollBar() const {
  TPlainScrollBar bar;
  bar.Bounds = TRect(ClientWidth() - kScrollBarSize, 0, ClientWidth(), ClientHeight());
  // The bar's range is the row count, its page the visible rows and its position the top row.
  bar.Max = RowCount();
  bar.Page = std::max(VisibleCount(), 1);
  bar.Position = FTopRow;
  return bar;
}

// ---------------------------------------------------------------------------------------------
// Selection and expansion

bool TCustomTreeView::CanChange(TTreeNode* Node) {
  // A handler vetoes the change by setting allow to false. Without a handler the change is
  // allowed. CanExpand and CanCollapse work the same way.
  bool allow = true;
  if (FOnChanging) FOnChanging(this, Node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* Node) {
  if (FOnChange) FOnChange(this, Node);
}

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
  bool allow = true;
  if (FOnExpanding) FOnExpanding(this, Node, allow);
  return allow;
}

void TCustomTreeView::Expand(TTreeNode* Node) {
  if (FOnExpanded) FOnExpanded(this, Node);
}

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
  bool allow = true;
  if (FOnCollapsing) FOnCollapsing(this, Node, allow);
  return allow;
}

void TCustomTreeView::Collapse(TTreeNode* Node) {
  if (FOnCollapsed) FOnCollapsed(this, Node);
}

void TCustomTreeView::Delete(TTreeNode* Node) {
  if (FOnDeletion) FOnDeletion(this, Node);
}

// Expands or collapses through the events. A node that shows no button does not expand; one
// whose children were promised (HasChildren) but did not come loses its button.
bool TCustomTreeView::DoExpand(TTreeNode* Node, bool Value) {
  if (Node == nullptr) return false;
  FNodes->Check(Node);
  // Asking for the state the node is already in counts as success and fires no events.
  if (Value == Node->FExpanded) return true;
  // self turns empty if a handler destroys the tree. After each handler the tree is checked before
  // it is touched again.
  TControlRef self = Ref();
  if (Value) {
    if (!Node->HasChildren()) return false;
    if (!CanExpand(Node)) return false;
    // A node without a parent link is not expanded or collapsed.
    if (!self || Node->FParent == nullptr) return false;
    if (Node->FCount == 0) {
      Node->FHasChildren = false;
      InvalidateNode(Node);
      return false;
    }
    Node->FExpanded = true;
    RowsChanged();
    Expand(Node);
    return true;
  }
  if (!CanCollapse(Node)) return false;
  if (!self || Node->FParent == nullptr) return false;
  // After collapsing, the edit under the node is cancelled, hidden nodes leave the
  // multi-selection, and a hidden current node passes the selection to the collapsed node, which
  // still goes through OnChanging.
  Node->FExpanded = false;
  RowsChanged();
  if (FEditNode != nullptr && FEditNode->HasAsParent(Node)) EndEditing(true);
  // The loop runs backwards because SetMultiSelected erases from FSelection while it runs.
  for (size_t i = FSelection.size(); i-- > 0;)
    if (FSelection[i]->HasAsParent(Node)) SetMultiSelected(FSelection[i], false);
  if (FSelected != nullptr && FSelected->HasAsParent(Node)) ChangeSelection(Node);
  if (!self) return false;
  Collapse(Node);
  return true;
}

void TCustomTreeView::FullExpand() {
  FNodes->BeginUpdate();
  // Only the top-level chain is walked here; each node is told to expand itself and its
  // descendants. Doing this inside one nodes update means a single repaint.
  for (TTreeNode* n = FNodes->GetFirstNode(); n != nullptr; n = n->FNext) n->Expand(true);
  FNodes->EndUpdate();
}

void TCustomTreeView::FullCollapse() {
  FNodes->BeginUpdate();
  for (TTreeNode* n = FNodes->GetFirstNode(); n != nullptr; n = n->FNext) n->Collapse(true);
  FNodes->EndUpdate();
}

bool TCustomTreeView::ChangeSelection(TTreeNode* Node) {
  // Picking the current node again fires no events.
  if (Node == FSelected) return true;
  FNodes->Check(Node);
  // Nodes on their way out cannot be selected from an OnDeletion handler.
  if (FNodes->FDeleting) return false;
  TControlRef self = Ref();
  if (!CanChange(Node)) return false;
  if (!self) return false;
  // An open edit ends and keeps its text before the selection moves.
  if (FEditor != nullptr) EndEditing(false);
  FSelected = Node;
  if (!FMultiSelect) {
    for (TTreeNode* n : FSelection) n->FMultiSelected = false;
    FSelection.clear();
  }
  if (Node != nullptr) {
    ScrollIntoView(Node);
    // With AutoExpand the new node opens through DoExpand, so OnExpanding can still refuse.
    if (FAutoExpand && !Node->FExpanded && Node->HasChildren()) DoExpand(Node, true);
  }
  Invalidate();
  if (self) Change(Node);
  return true;
}

void TCustomTreeView::SetSelected(TTreeNode* Value) {
  // Only nodes with another owner are checked.
  if (Value != nullptr && Value->FOwner != FNodes.get()) FNodes->Check(Value);
  // In multi-select mode the marks are cleared before the change is attempted. They stay cleared
  // even when OnChanging refuses.
  if (FMultiSelect) {
    for (TTreeNode* n : FSelection) n->FMultiSelected = false;
    FSelection.clear();
  }
  if (ChangeSelection(Value)) {
    FAnchor = Value;
    if (FMultiSelect && Value != nullptr) SetMultiSelected(Value, true);
  }
}

void TCustomTreeView::SetMultiSelected(TTreeNode* Node, bool Value) {
  if (Node == nullptr || Node->FMultiSelected == Value) return;
  Node->FMultiSelected = Value;
  if (Value) {
    // FSelection lists the marked nodes in the order they were marked, and it always matches their
    // FMultiSelected flags.
    FSelection.push_back(Node);
  } else {
    std::erase(FSelection, Node);
  }
  Invalidate();
}

int TCustomTreeView::SelectionCount() const {
  // Without multi-select the count is 0 or 1.
  if (!FMultiSelect) return FSelected != nullptr ? 1 : 0;
  return static_cast<int>(FSelection.size());
}

TTreeNode* TCustomTreeView::Selections(int Index) const {
  if (!FMultiSelect) return Index == 0 ? FSelected : nullptr;
  return Index >= 0 && Index < static_cast<int>(FSelection.size()) ? FSelection[static_cast<size_t>(Index)] : nullptr;
}

void TCustomTreeView::ClearSelection() {
  for (TTreeNode* n : FSelection) n->FMultiSelected = false;
  FSelection.clear();
  ChangeSelection(nullptr);
  FAnchor = nullptr;
}

void TCustomTreeView::SelectRange(TTreeNode* From, TTreeNode* To) {
  Rows();
  // A From that is null or not on a row falls back to To's row. With the anchor on row 7 and To on
  // row 3, rows 3 through 7 are marked. To must not be null.
  int a = From != nullptr && NodeAtRow(From->FRow) == From ? From->FRow : To->FRow;
  int b = To->FRow;
  if (a > b) std::swap(a, b);
  for (TTreeNode* n : FSelection) n->FMultiSelected = false;
  FSelection.clear();
  for (int r = a; r <= b; ++r) SetMultiSelected(NodeAtRow(r), true);
}

void TCustomTreeView::Select(TTreeNode* Node, TShiftState ShiftState) {
  if (Node == nullptr) return;
  FNodes->Check(Node);
  // A plain click, or any click without multi-select, selects just that node.
  if (!FMultiSelect || (!ShiftState.Contains(ssCtrl) && !ShiftState.Contains(ssShift))) {
    SetSelected(Node);
    return;
  }
  // The anchor is taken before the change. A current node that was never marked is added first, so
  // a Ctrl-click keeps it in the selection.
  TTreeNode* anchor = FAnchor != nullptr ? FAnchor : FSelected;
  if (FSelected != nullptr && FSelection.empty()) SetMultiSelected(FSelected, true);
  if (!ChangeSelection(Node)) return;
  // Shift marks the range from the anchor and leaves the anchor where it is. Ctrl toggles the node
  // and makes it the anchor.
  if (ShiftState.Contains(ssShift)) {
    SelectRange(anchor, Node);
  } else {
    SetMultiSelected(Node, !Node->FMultiSelected);
    FAnchor = Node;
  }
}

void TCustomTreeView::NodeDeleting(TTreeNode* Node) {
  // Runs before a node goes and drops every reference to it or its descendants. Whether the
  // current node was among them is kept for NodeDeleted.
  auto inside = [Node](const TTreeNode* n) { return n != nullptr && (n == Node || n->HasAsParent(Node)); };
  if (inside(FEditNode)) EndEditing(true);
  FDeletedSelection = inside(FSelected);
  if (FDeletedSelection) FSelected = nullptr;
  if (inside(FAnchor)) FAnchor = nullptr;
  if (inside(FHot)) FHot = nullptr;
  std::erase_if(FSelection, inside);
}

void TCustomTreeView::NodeDeleted(TTreeNode* Replacement, bool HadSelection) {
  FDeletedSelection = false;
  // The replacement is selected only when the deleted nodes took the selection, and not while the
  // tree is being destroyed. OnChange fires, but OnChanging is not asked.
  if (!HadSelection || Replacement == nullptr || ComponentState().Contains(csDestroying)) return;
  FSelected = Replacement;
  FAnchor = Replacement;
  if (FMultiSelect) SetMultiSelected(Replacement, true);
  Invalidate();
  Change(Replacement);
}

void TCustomTreeView::SetMultiSelect(bool Value) {
  if (Value == FMultiSelect) return;
  FMultiSelect = Value;
  // Switching the mode rebuilds the marks from the current node alone.
  for (TTreeNode* n : FSelection) n->FMultiSelected = false;
  FSelection.clear();
  if (FMultiSelect && FSelected != nullptr) SetMultiSelected(FSelected, true);
  Invalidate();
}

void TCustomTreeView::SetShowButtons(bool Value) {
  if (Value == FShowButtons) return;
  FShowButtons = Value;
  Invalidate();
}

void TCustomTreeView::SetShowLines(bool Value) {
  if (Value == FShowLines) return;
  FShowLines = Value;
  Invalidate();
}

void TCustomTreeView::SetShowRoot(bool Value) {
  if (Value == FShowRoot) return;
  FShowRoot = Value;
  Invalidate();
}

void TCustomTreeView::SetHideSelection(bool Value) {
  if (Value == FHideSelection) return;
  FHideSelection = Value;
  Invalidate();
}

void TCustomTreeView::SetHotTrack(bool Value) {
  if (Value == FHotTrack) return;
  FHotTrack = Value;
  if (!Value) FHot = nullptr;
  Invalidate();
}

void TCustomTreeView::SetIndent(int Value) {
  // Negative indents are stored as 0.
  Value = std::max(Value, 0);
  if (Value == FIndent) return;
  FIndent = Value;
  Invalidate();
}

void TCustomTreeView::SetHot(TTreeNode* Node) {
  if (Node == FHot) return;
  FHot = Node;
  // A change of hot node repaints only while hot tracking is on.
  if (FHotTrack) Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlRef self = Ref();
  // Taking the focus can run handlers, so self is checked before going on.
  if (CanFocus() && !Focused()) SetFocus();
  if (!self) return;
  if (FEditor != nullptr) EndEditing(false);
  // On the scroll bar, pressing the thumb starts a drag that MouseMove follows. Any other part
  // jumps to the position that part stands for.
  if (ScrollBarShows() && X >= ListArea().Right && Button == mbLeft) {
    const TPlainScrollBar bar = ScrollBar();
    const TScrollBarPart part = bar.HitTest({X, Y});
    if (part == TScrollBarPart::Thumb) {
      FBarDrag = bar.GrabAt({X, Y});
    } else if (part != TScrollBarPart::None) {
      ScrollTo(bar.PositionFor(part));
    }
  } else if (Button == mbLeft || Button == mbRight) {
    THitTests hit = GetHitTestInfoAt(X, Y);
    TTreeNode* node = NodeAtRow(FTopRow + Y / ItemHeight());
    // Only a single left press on the button toggles the node. A double-click press there does
    // nothing.
    if (node != nullptr && hit.Contains(htOnButton) && Button == mbLeft && !Shift.Contains(ssDouble)) {
      DoExpand(node, !node->FExpanded);
    } else if (node != nullptr && hit.Contains(htOnLabel) && Shift.Contains(ssDouble) && Button == mbLeft) {
      // The second press of a double click on a label toggles the node the first one selected.
      if (node == FSelected) DoExpand(node, !node->FExpanded);
    } else if (node != nullptr && hit.Contains(htOnLabel)) {
      if (Button == mbLeft) {
        Select(node, Shift);
      } else if (!node->Selected()) {
        SetSelected(node);
      }
    }
  }
  // OnMouseDown and the rest of the base handling run only while the tree still exists.
  if (self) TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTreeView::MouseMove(TShiftState Shift, int X, int Y) {
  // FBarDrag holds the grab offset while the thumb is dragged. MouseUp sets it back to -1.
  if (FBarDrag >= 0) {
    ScrollTo(ScrollBar().PositionAtPoint({X, Y}, FBarDrag));
  } else if (FHotTrack) {
    THitTests hit = GetHitTestInfoAt(X, Y);
    SetHot(hit.Contains(htOnLabel) ? NodeAtRow(FTopRow + Y / ItemHeight()) : nullptr);
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomTreeView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FBarDrag = -1;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomTreeView::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  (void)Shift, (void)MousePos;
  ScrollTo(FTopRow + kWheelRows);
  // Returning true marks the wheel event as handled.
  return true;
}

bool TCustomTreeView::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  (void)Shift, (void)MousePos;
  ScrollTo(FTopRow - kWheelRows);
  return true;
}

void TCustomTreeView::CMMouseLeave(TMessage& Message) {
  SetHot(nullptr);
  TCustomControl::CMMouseLeave(Message);
}

// ---------------------------------------------------------------------------------------------
// Keys

void TCustomTreeView::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TCustomTreeView::WMSetFocus(TWMSetFocus& Message) {
  TCustomControl::WMSetFocus(Message);
  // Repaints so the selection switches between the focused and unfocused colours.
  Invalidate();
}

void TCustomTreeView::WMKillFocus(TWMKillFocus& Message) {
  TCustomControl::WMKillFocus(Message);
  Invalidate();
}

void TCustomTreeView::CMFontChanged(TMessage& Message) {
  // The cached row height is dropped before the base handler, so anything the font change triggers
  // measures with the new font.
  FItemHeight = 0;
  TCustomControl::CMFontChanged(Message);
  RowsChanged();
}

void TCustomTreeView::Resize() {
  // A new size changes how many rows fit, so the top row is clamped again.
  FTopRow = std::clamp(FTopRow, 0, TopRowMax());
  TCustomControl::Resize();
}

void TCustomTreeView::MoveByKey(TTreeNode* Target, TShiftState Shift) {
  if (Target == nullptr) return;
  // Shift with multi-select extends the range from the anchor. Anything else selects only the
  // target.
  if (FMultiSelect && Shift.Contains(ssShift)) {
    Select(Target, {ssShift});
  } else {
    SetSelected(Target);
  }
}

void TCustomTreeView::KeyDown(WORD& Key, TShiftState Shift) {
  TControlRef self = Ref();
  // The base handler runs first. It may destroy the tree, or set Key to 0 to show the key was
  // handled.
  TCustomControl::KeyDown(Key, Shift);
  if (!self || Key == 0) return;
  const auto& rows = Rows();
  if (rows.empty()) return;
  Shift.Exclude(ssCtrl);
  TTreeNode* cur = FSelected;
  // -1 means there is no current node, or it is hidden under a collapsed parent.
  int row = cur != nullptr && NodeAtRow(cur->FRow) == cur ? cur->FRow : -1;
  const int last = static_cast<int>(rows.size()) - 1;
  // A page is one row less than the visible rows, but at least 1: 5 visible rows give steps of 4.
  const int page = std::max(VisibleCount() - 1, 1);
  switch (Key) {
    // Up and Down with no current row go to the first row. Page Up from -1 also gives row 0.
    case VK_UP: MoveByKey(row < 0 ? rows.front() : NodeAtRow(std::max(row - 1, 0)), Shift); break;
    case VK_DOWN: MoveByKey(row < 0 ? rows.front() : NodeAtRow(std::min(row + 1, last)), Shift); break;
    case VK_HOME: MoveByKey(rows.front(), Shift); break;
    case VK_END: MoveByKey(rows.back(), Shift); break;
    case VK_PRIOR: MoveByKey(NodeAtRow(std::max(row - page, 0)), Shift); break;
    case VK_NEXT: MoveByKey(NodeAtRow(std::min(std::max(row, 0) + page, last)), Shift); break;
    // Left collapses an expanded node that has children. Otherwise it moves to the parent. Right
    // expands a node, or steps into the first child of an expanded one.
    case VK_LEFT:
      if (cur == nullptr) {
        MoveByKey(rows.front(), {});
      } else if (cur->FExpanded && cur->FCount > 0) {
        DoExpand(cur, false);
      } else if (cur->Parent() != nullptr) {
        MoveByKey(cur->Parent(), {});
      }
      break;
    case VK_RIGHT:
      if (cur == nullptr) {
        MoveByKey(rows.front(), {});
      } else if (!cur->FExpanded && cur->HasChildren()) {
        DoExpand(cur, true);
      } else if (cur->FFirst != nullptr && cur->FExpanded) {
        MoveByKey(cur->FFirst, {});
      }
      break;
    case VK_ADD:
      if (cur != nullptr) DoExpand(cur, true);
      break;
    case VK_SUBTRACT:
      if (cur != nullptr) DoExpand(cur, false);
      break;
    case VK_MULTIPLY:
      if (cur != nullptr) cur->Expand(true);
      break;
    case VK_F2: EditSelected(); break;
    // Keys not handled here are passed on unchanged. Handled keys are set to 0.
    default: return;
  }
  Key = 0;
}

// ---------------------------------------------------------------------------------------------
// Label editing: an edit over the label; Enter keeps the text (through OnEdited), Esc drops it,
// leaving the edit keeps it.

class TCustomTreeView::TTreeEdit : public TEdit {
 public:
  explicit TTreeEdit(TCustomTreeView* Tree) : TEdit(Tree), FTree(Tree) {}

 protected:
  void KeyDown(WORD& Key, TShiftState Shift) override {
    // Enter keeps the text and Esc drops it. Setting the key to 0 stops it from going further.
    if (Key == VK_RETURN || Key == VK_ESCAPE) {
      bool cancel = Key == VK_ESCAPE;
      Key = 0;
      FTree->EndEditing(cancel);
      return;
    }
    TEdit::KeyDown(Key, Shift);
  }
  void KeyPress(char32_t& Key) override {
    // The characters for Enter and Esc are swallowed so they are not typed into the text.
    if (Key == U'\r' || Key == 27) {
      Key = 0;
      return;
    }
    TEdit::KeyPress(Key);
  }
  void WMGetDlgCode(TWMGetDlgCode& Message) override {
    TEdit::WMGetDlgCode(Message);
    // Asks for every key, so Enter and Esc reach KeyDown instead of being handled by the dialog.
    Message.Result |= DLGC_WANTALLKEYS;
  }
  void DoExit() override {
    TEdit::DoExit();
    // Ending is posted, not done at once, and only by the edit that is still active. An edit that
    // has already ended does nothing.
    if (FTree->FEditor == this) FTree->PostEndEdit();
  }

 private:
  TCustomTreeView* FTree;
};

bool TCustomTreeView::EditSelected() {
  // Needs a window handle, a current node, no edit already open and a tree that is not read-only.
  // OnEditing can veto, and the check repeats afterwards because the handler may clear the
  // selection.
  if (FReadOnly || FSelected == nullptr || FEditor != nullptr || !HandleAllocated()) return false;
  TControlRef self = Ref();
  bool allow = true;
  if (FOnEditing) FOnEditing(this, FSelected, allow);
  if (!self || !allow || FSelected == nullptr) return false;
  ScrollIntoView(FSelected);
  TRowGeometry g = RowGeometry(FSelected, FSelected->FRow);
  auto* edit = new TTreeEdit(this);
  FEditor = edit;
  FEditNode = FSelected;
  edit->SetBorderStyle(bsNone);
  edit->SetFont(Font());
  // The width is the label plus 20, at least 40, and capped at the room right of the label but
  // never below 20. A 50-pixel label at x 40 with the area ending at 100 gets 60.
  int w = std::max(g.Label.Width() + 20, 40);
  edit->SetBounds(g.Label.Left, g.Row.Top, std::min(w, std::max(ListArea().Right - g.Label.Left, 20)), g.Row.Height());
  edit->SetText(FSelected->FText);
  edit->SetParent(this);
  // All the text is selected, so typing replaces it.
  edit->SelectAll();
  edit->SetFocus();
  // Repaints so the label under the edit loses its highlight.
  Invalidate();
  return true;
}

void TCustomTreeView::PostEndEdit() {
  if (HandleAllocated()) PostMessage(Handle(), kEndEditMsg, 0, 0);
}

void TCustomTreeView::EndEditing(bool Cancel) {
  // The fields are cleared first, so a DoExit or focus change that calls back into this method
  // during the calls below returns at once.
  if (FEditor == nullptr) return;
  TCustomEdit* edit = FEditor;
  TTreeNode* node = FEditNode;
  FEditor = nullptr;
  FEditNode = nullptr;
  std::string text = edit->Text();
  // The focus is read before Hide, which can move it.
  bool hadFocus = edit->Focused();
  edit->Hide();
  // The edit may be running the key that ended it: it goes once that call has returned.
  FDeadEditors.push_back(edit);
  if (HandleAllocated()) PostMessage(Handle(), kFreeEditMsg, 0, 0);
  TControlRef self = Ref();
  // The tree takes the focus back only if the edit had it.
  if (hadFocus && CanFocus()) SetFocus();
  if (!self) return;
  if (!Cancel && node != nullptr) {
    if (FOnEdited) FOnEdited(this, node, text);
    // The node's text changes only when the tree survived OnEdited and the node still has a parent
    // link.
    if (self && node->FParent != nullptr) node->SetText(text);
  }
  if (self) Invalidate();
}

void TCustomTreeView::Dispatch(TMessage& Message) {
  if (Message.Msg == kEndEditMsg) {
    EndEditing(false);
    return;
  }
  if (Message.Msg == kFreeEditMsg) {
    // The list is swapped out before the deletes, so FDeadEditors is already empty while each edit
    // is destroyed.
    std::vector<TCustomEdit*> dead;
    dead.swap(FDeadEditors);
    for (TCustomEdit* e : dead) delete e;
    return;
  }
  TCustomControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------------
// Published properties. The nodes are not published: a program builds them.

void RegisterComCtrlsClasses() {
  RegisterEnum<TDateTimeKind>("TDateTimeKind", {"dtkDate", "dtkTime"});

  // The Width, Height and Indent defaults match what the constructor and the fields start with, so
  // values equal to them need not be written.
  RegisterClass<TTreeView, TWinControl>("TTreeView")
      .Default("Width", 121)
      .Default("Height", 97)
      .Default("TabStop", true)
      .Default("BorderStyle", bsSingle)
      .Prop("AutoExpand", &TTreeView::AutoExpand, &TTreeView::SetAutoExpand, false)
      .Prop("HideSelection", &TTreeView::HideSelection, &TTreeView::SetHideSelection, true)
      .Prop("HotTrack", &TTreeView::HotTrack, &TTreeView::SetHotTrack, false)
      .Prop("Indent", &TTreeView::Indent, &TTreeView::SetIndent, 19)
      .Prop("MultiSelect", &TTreeView::MultiSelect, &TTreeView::SetMultiSelect, false)
      .Prop("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly, false)
      .Prop("ShowButtons", &TTreeView::ShowButtons, &TTreeView::SetShowButtons, true)
      .Prop("ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines, true)
      .Prop("ShowRoot", &TTreeView::ShowRoot, &TTreeView::SetShowRoot, true)
      .Event("OnChange", &TTreeView::OnChange, &TTreeView::SetOnChange)
      .Event("OnChanging", &TTreeView::OnChanging, &TTreeView::SetOnChanging)
      .Event("OnCollapsed", &TTreeView::OnCollapsed, &TTreeView::SetOnCollapsed)
      .Event("OnCollapsing", &TTreeView::OnCollapsing, &TTreeView::SetOnCollapsing)
      .Event("OnDeletion", &TTreeView::OnDeletion, &TTreeView::SetOnDeletion)
      .Event("OnEdited", &TTreeView::OnEdited, &TTreeView::SetOnEdited)
      .Event("OnEditing", &TTreeView::OnEditing, &TTreeView::SetOnEditing)
      .Event("OnExpanded", &TTreeView::OnExpanded, &TTreeView::SetOnExpanded)
      .Event("OnExpanding", &TTreeView::OnExpanding, &TTreeView::SetOnExpanding);

  // Kind and Format come before DateTime; the moment shown is always written (a new picker shows
  // the present one, so no initial value stands for it).
  RegisterClass<TDateTimePicker, TWinControl>("TDateTimePicker")
      .Default("Width", 186)
      .Default("Height", 21)
      .Default("TabStop", true)
      .Default("BorderStyle", bsSingle)
      .Prop("Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind, dtkDate)
      .Prop("Format", &TDateTimePicker::Format, &TDateTimePicker::SetFormat, std::string())
      .Prop("DateTime", &TDateTimePicker::DateTime, &TDateTimePicker::SetDateTime, 0.0)
      .Stored([](TDateTimePicker*) { return true; })
      .TypeName("TDateTime")
      .Event("OnChange", &TDateTimePicker::OnChange, &TDateTimePicker::SetOnChange);

  detail::RegisterPageControlClasses();
}

}  // namespace vcl
