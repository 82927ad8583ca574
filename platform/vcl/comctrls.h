// Common controls: the tree view (TCustomTreeView / TTreeView with TTreeNodes and TTreeNode), the
// date-time picker (TDateTimePicker) and the page control (TPageControl with TTabSheet).
//
// Sections: tree nodes; the node collection; the tree view; the date-time picker; the page control.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/look.h"
#include "vcl/sysutils.h"

namespace vcl {

class TTreeNode;
class TTreeNodes;
class TCustomTreeView;
class TCustomEdit;

// ---------------------------------------------------------------------------------------------
// Tree nodes.
//
// A node has a text, an untyped data pointer and its children, in order. The nodes of a tree are
// owned by its TTreeNodes; deleting a node deletes its subtree. A node is visible (IsVisible) when
// every ancestor is expanded; it shows an expand button when it has children or its HasChildren
// flag is set (a node whose children arrive on demand, through OnExpanding).
class TTreeNode {
 public:
  TTreeNodes* Owner() const { return FOwner; }
  TCustomTreeView* TreeView() const;

  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  void* Data() const { return FData; }
  void SetData(void* Value) { FData = Value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value) { FImageIndex = Value; }

  // Null for a node at the top level.
  TTreeNode* Parent() const;
  // The depth: 0 at the top level.
  int Level() const;
  int Count() const { return FCount; }
  // The child at Index; EListError "Tree node index out of bounds (n)" outside 0..Count-1.
  TTreeNode* Item(int Index) const;
  // Children exist, or the flag says they will come.
  bool HasChildren() const { return FCount > 0 || FHasChildren; }
  void SetHasChildren(bool Value);
  // Whether this is one of Node's ancestors.
  bool HasAsParent(const TTreeNode* Node) const;

  TTreeNode* getFirstChild() const { return FFirst; }
  TTreeNode* GetLastChild() const { return FLast; }
  TTreeNode* getNextSibling() const { return FNext; }
  TTreeNode* getPrevSibling() const { return FPrev; }
  // The next / previous node of the whole tree in display order, expanded or not.
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  // The next / previous node that the tree shows (all ancestors expanded).
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  // The position among the siblings, and in the whole tree (depth first).
  int Index() const;
  int AbsoluteIndex() const;

  bool Expanded() const { return FExpanded; }
  // Expands or collapses through the tree view's events, which may refuse.
  void SetExpanded(bool Value);
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  // Every ancestor expanded.
  bool IsVisible() const;
  // Expands the ancestors and scrolls the node into view.
  void MakeVisible();

  // Whether the node is the selected one; in a multi-select tree, whether it is in the selection
  // (the focused node may have been taken out of it with Ctrl).
  bool Selected() const;
  void SetSelected(bool Value);
  bool Focused() const;
  void SetFocused(bool Value);

  // Deletes this node (and its subtree) from the tree.
  void Delete();
  void DeleteChildren();
  // The row's rectangle (TextOnly: the label's) in the tree view's client coordinates; empty when
  // the node does not show.
  TRect DisplayRect(bool TextOnly) const;

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  explicit TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner) {}

  TTreeNodes* FOwner;
  TTreeNode* FParent = nullptr;  // the collection's hidden root for top-level nodes
  TTreeNode* FFirst = nullptr;
  TTreeNode* FLast = nullptr;
  TTreeNode* FNext = nullptr;
  TTreeNode* FPrev = nullptr;
  int FCount = 0;
  std::string FText;
  void* FData = nullptr;
  int FImageIndex = -1;
  bool FHasChildren = false;
  bool FExpanded = false;
  bool FMultiSelected = false;
  int FRow = -1;  // position in the tree view's row list, valid while that list is
  int FAbs = -1;  // position in the collection's depth-first list, valid while that list is
};

enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

// ---------------------------------------------------------------------------------------------
// The nodes of one tree view. Every way of adding a node returns it. Sibling null stands for the
// top level: Add appends a top-level node, Insert(nullptr, ...) appends one too.
class TTreeNodes : public TPersistent {
 public:
  explicit TTreeNodes(TCustomTreeView* AOwner);
  ~TTreeNodes() override;

  TCustomTreeView* Owner() const { return FOwner; }
  // Every node of the tree.
  int Count() const { return FTotal; }
  // The node at absolute index Index (depth-first order); EListError outside 0..Count-1.
  TTreeNode* Item(int Index) const;
  TTreeNode* GetFirstNode() const;

  // A sibling after the last sibling of Sibling (a top-level node when Sibling is null).
  TTreeNode* Add(TTreeNode* Sibling, const std::string& S);
  TTreeNode* AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr);
  // A sibling before the first sibling of Sibling.
  TTreeNode* AddFirst(TTreeNode* Sibling, const std::string& S);
  TTreeNode* AddObjectFirst(TTreeNode* Sibling, const std::string& S, void* Ptr);
  // The last / first child of Parent (a top-level node when Parent is null).
  TTreeNode* AddChild(TTreeNode* Parent, const std::string& S);
  TTreeNode* AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& S);
  TTreeNode* AddChildObjectFirst(TTreeNode* Parent, const std::string& S, void* Ptr);
  // A node just before Sibling (appended at the top level when Sibling is null).
  TTreeNode* Insert(TTreeNode* Sibling, const std::string& S);
  TTreeNode* InsertObject(TTreeNode* Sibling, const std::string& S, void* Ptr);

  // Deletes Node and its subtree; a node of another tree raises EInvalidOperation. While OnDeletion
  // runs, adding or deleting nodes raises EInvalidOperation "Tree nodes cannot change while a node
  // is being deleted" (and selecting one of the nodes that go is refused).
  void Delete(TTreeNode* Node);
  void Clear();

  // Suspends the tree view's painting until the matching EndUpdate.
  void BeginUpdate();
  void EndUpdate();

  void Assign(TPersistent* Source) override;

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;

  TTreeNode* AddNode(TTreeNode* Relative, const std::string& S, void* Ptr, TNodeAttachMode Mode);
  void Link(TTreeNode* Node, TTreeNode* Parent, TTreeNode* Before);
  void Unlink(TTreeNode* Node);
  void FreeSubtree(TTreeNode* Node);
  void FinishDelete(TTreeNode* Node, size_t Count);
  void Check(const TTreeNode* Node) const;
  void CheckNotDeleting() const;
  void Changed();
  const std::vector<TTreeNode*>& Flat() const;
  TTreeNode* Root() const { return FRoot.get(); }

  TCustomTreeView* FOwner;
  std::unique_ptr<TTreeNode> FRoot;  // the hidden parent of the top-level nodes
  int FTotal = 0;
  int FUpdateCount = 0;
  bool FDeleting = false;  // OnDeletion runs
  mutable std::vector<TTreeNode*> FFlat;  // every node in depth-first order, rebuilt on demand
  mutable bool FFlatValid = false;
};

// ---------------------------------------------------------------------------------------------
// The tree view.
//
// Look (this library's choice): a window-coloured client area inside the bsSingle frame, one row per
// visible node, ItemHeight pixels each (the font's text height + 3, at least 16). A node at level L
// takes L + 1 columns of Indent pixels before its label when the root shows its lines or buttons
// (ShowRoot), L columns otherwise. Lines (ShowLines) are dotted clGray: from a node's column centre
// to its right edge, and down the column to the next sibling. Buttons (ShowButtons) are 9x9 boxes
// with a clGray frame, a clWindow face and a black "+" (collapsed) or "-" (expanded), centred in the
// node's column. The label sits 2 pixels into its box, which is the text width + 4 wide: the
// selected node's box is clHighlight with clHighlightText while the tree has the focus (with a focus
// rectangle), clBtnFace with the normal text when not focused unless HideSelection; with HotTrack
// the label under the pointer is clHotLight and underlined. When the rows do not fit a vertical
// scroll bar shows at the right; there is no horizontal scrolling: long labels are cut at the edge.
// Painting visits only the rows that show, so its cost does not grow with the number of nodes.
//
// Mouse: a press on a button expands or collapses the node; a press on a label selects the node
// (in a multi-select tree Ctrl toggles the node in the selection and Shift selects the range of
// rows from the last plain selection); a double click on a label toggles the node's expansion; the
// wheel scrolls three rows a notch. A press gives the tree the focus.
//
// Keys:
//   Up, Down        the previous / next row        Home, End     the first / last row
//   PgUp, PgDn      a page of rows                 Left          collapses, else goes to the parent
//   Right           expands, else goes to the first child
//   + (numeric)     expands          - (numeric)  collapses        * (numeric)  expands the subtree
//   F2              edits the label, unless ReadOnly (Enter keeps the text, Esc drops it)
// With MultiSelect, Shift with the arrow keys extends the range.
//
// Events: OnChanging may refuse a selection change; OnChange follows each one. OnExpanding may
// refuse, and may add the node's children first (children loaded on demand); OnExpanded follows.
// OnCollapsing and OnCollapsed likewise. Collapsing a node that holds the selection selects the
// node. Deleting the selected node selects its next sibling, else its previous one, else its parent,
// and raises OnChange; when nothing is left to select (Clear, or the last node deleted) the selection
// becomes null without an event. OnDeletion runs for each node before it goes.
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVEditingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, std::string& S)>;

enum THitTest { htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight,
                htOnStateIcon, htToLeft, htToRight };
using THitTests = TSet<THitTest>;

class TCustomTreeView : public TCustomControl {
 public:
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;

  TTreeNodes* Items() const { return FNodes.get(); }
  void SetItems(TTreeNodes* Value) { FNodes->Assign(Value); }

  // The selected (focused) node; setting it goes through CanChange and Change like a user's choice.
  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* Value);
  // Multi-select: the selected nodes in the order they were selected.
  int SelectionCount() const;
  TTreeNode* Selections(int Index) const;
  // Selects Node as a click with Shift would (Ctrl toggles, Shift extends the range).
  void Select(TTreeNode* Node, TShiftState ShiftState = {});
  void ClearSelection();

  // The first row that shows.
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* Value);
  // The number of rows the client area holds completely.
  int VisibleCount() const;
  // Rows of visible nodes (all ancestors expanded), and the row of a node (-1 when hidden).
  int RowCount() const;
  TTreeNode* NodeAtRow(int Row) const;

  void FullExpand();
  void FullCollapse();
  TTreeNode* GetNodeAt(int X, int Y) const;
  THitTests GetHitTestInfoAt(int X, int Y) const;
  // The button's rectangle of Node in client coordinates (empty when the node shows none).
  TRect ButtonRect(const TTreeNode* Node) const;

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool Value);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool Value);
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value);
  // Pixels per level; values below 0 count as 0.
  int Indent() const { return FIndent; }
  void SetIndent(int Value);
  bool AutoExpand() const { return FAutoExpand; }
  void SetAutoExpand(bool Value) { FAutoExpand = Value; }
  int ItemHeight() const;
  // The node under the pointer while HotTrack is on.
  TTreeNode* HotNode() const { return FHot; }

  bool IsEditing() const { return FEditor != nullptr; }
  // Starts editing the selected node's label (F2); false when ReadOnly or refused.
  bool EditSelected();
  void EndEditing(bool Cancel);

  const TTVChangingEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(TTVChangingEvent Value) { FOnChanging = std::move(Value); }
  const TTVChangedEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TTVChangedEvent Value) { FOnChange = std::move(Value); }
  const TTVExpandingEvent& OnExpanding() const { return FOnExpanding; }
  void SetOnExpanding(TTVExpandingEvent Value) { FOnExpanding = std::move(Value); }
  const TTVExpandedEvent& OnExpanded() const { return FOnExpanded; }
  void SetOnExpanded(TTVExpandedEvent Value) { FOnExpanded = std::move(Value); }
  const TTVCollapsingEvent& OnCollapsing() const { return FOnCollapsing; }
  void SetOnCollapsing(TTVCollapsingEvent Value) { FOnCollapsing = std::move(Value); }
  const TTVExpandedEvent& OnCollapsed() const { return FOnCollapsed; }
  void SetOnCollapsed(TTVExpandedEvent Value) { FOnCollapsed = std::move(Value); }
  const TTVExpandedEvent& OnDeletion() const { return FOnDeletion; }
  void SetOnDeletion(TTVExpandedEvent Value) { FOnDeletion = std::move(Value); }
  const TTVEditingEvent& OnEditing() const { return FOnEditing; }
  void SetOnEditing(TTVEditingEvent Value) { FOnEditing = std::move(Value); }
  const TTVEditedEvent& OnEdited() const { return FOnEdited; }
  void SetOnEdited(TTVEditedEvent Value) { FOnEdited = std::move(Value); }

 protected:
  // The virtuals behind the events: each raises its event.
  virtual bool CanChange(TTreeNode* Node);
  virtual void Change(TTreeNode* Node);
  virtual bool CanExpand(TTreeNode* Node);
  virtual void Expand(TTreeNode* Node);
  virtual bool CanCollapse(TTreeNode* Node);
  virtual void Collapse(TTreeNode* Node);
  virtual void Delete(TTreeNode* Node);

  void Paint() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void Resize() override;
  void Dispatch(TMessage& Message) override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  class TTreeEdit;

  struct TRowGeometry {
    TRect Row;     // the whole row
    TRect Button;  // empty when the node shows no button
    TRect Label;   // the label's box
    int Column = 0;  // the columns before the label
  };

  // The row list: every visible node in display order, rebuilt when the structure changed.
  const std::vector<TTreeNode*>& Rows() const;
  void RowsChanged();
  void StructureChanged();
  TRowGeometry RowGeometry(const TTreeNode* Node, int Row) const;
  TRect ListArea() const;
  bool ScrollBarShows() const;
  int TopRowMax() const;
  void ScrollTo(int Top);
  void ScrollIntoView(const TTreeNode* Node);
  void PaintRow(TCanvas* C, TTreeNode* Node, int Row);
  TPlainScrollBar ScrollBar() const;
  bool DoExpand(TTreeNode* Node, bool Value);
  // Makes Node the selected node through CanChange and Change; false when refused.
  bool ChangeSelection(TTreeNode* Node);
  void SelectRange(TTreeNode* From, TTreeNode* To);
  void SetMultiSelected(TTreeNode* Node, bool Value);
  void NodeDeleting(TTreeNode* Node);
  void NodeDeleted(TTreeNode* Replacement, bool HadSelection);
  void MoveByKey(TTreeNode* Target, TShiftState Shift);
  void SetHot(TTreeNode* Node);
  void InvalidateNode(const TTreeNode* Node);
  void PostEndEdit();

  std::unique_ptr<TTreeNodes> FNodes;
  TTreeNode* FSelected = nullptr;
  TTreeNode* FAnchor = nullptr;  // where a Shift range starts
  TTreeNode* FHot = nullptr;
  std::vector<TTreeNode*> FSelection;  // multi-select, in the order of selection
  mutable std::vector<TTreeNode*> FRows;
  mutable bool FRowsValid = false;
  mutable int FTopRow = 0;  // kept in range whenever the row list is rebuilt
  bool FReadOnly = false;
  bool FMultiSelect = false;
  bool FShowButtons = true;
  bool FShowLines = true;
  bool FShowRoot = true;
  bool FHideSelection = true;
  bool FHotTrack = false;
  bool FAutoExpand = false;
  int FIndent = 19;
  mutable int FItemHeight = 0;  // measured from the font on demand; 0 when not yet measured
  int FBarDrag = -1;  // offset into the thumb while it is dragged
  TCustomEdit* FEditor = nullptr;
  TTreeNode* FEditNode = nullptr;
  std::vector<TCustomEdit*> FDeadEditors;  // ended label edits, freed by a posted message
  bool FDeletedSelection = false;          // the node being deleted holds the selection
  TTVChangingEvent FOnChanging;
  TTVChangedEvent FOnChange;
  TTVExpandingEvent FOnExpanding;
  TTVExpandedEvent FOnExpanded, FOnCollapsed, FOnDeletion;
  TTVCollapsingEvent FOnCollapsing;
  TTVEditingEvent FOnEditing;
  TTVEditedEvent FOnEdited;
};

class TTreeView : public TCustomTreeView {
 public:
  explicit TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}
};

// ---------------------------------------------------------------------------------------------
// The date-time picker: a field that shows DateTime through Format and edits it field by field.
//
// Format tokens (case matters, as in the Windows picker): d dd (day), ddd dddd (day name, shown but
// not edited), M MM (month), MMM MMMM (month name), y yy (two-digit year), yyy yyyy (year), h hh (hour,
// 12-hour clock), H HH (hour, 24-hour clock), m mm (minute), s ss (second), t tt (A/P, AM/PM), and
// literal text: quoted between single quotes ('' is one quote) or any other character. An empty
// Format shows the Kind's default: "M/d/yyyy" for dtkDate, "h:mm:ss tt" for dtkTime.
//
// Editing (while focused, one field is current and highlighted):
//   Left, Right     the previous / next editable field (wrapping round)
//   Up, Down        the current field one step up or down, wrapping within its range (a day past
//                   the month's end becomes 1); the other fields stay
//   Home, End       the field's smallest / largest value
//   digits          typed into the current field: when no further digit could fit, the value is
//                   taken and the next field becomes current; a field left with digits pending
//                   (Left, Right, focus leaving, Enter) takes them when they make a valid value
//   a, p            before / after noon on the t and tt field
// A day that the new month or year lacks is cut to the month's last day. A press selects the field
// under the pointer. Each change the user makes raises OnChange; the program's setters do not.
//
// Look: the bsSingle frame, Color behind the text, Font; the text 2 pixels from the left, centred
// vertically; the current field in clHighlight / clHighlightText while focused. No drop-down
// calendar.
enum TDateTimeKind { dtkDate, dtkTime };

class TDateTimePicker : public TCustomControl {
 public:
  // One token of the format.
  enum TFieldKind { fkLiteral, fkDay, fkDayName, fkMonth, fkMonthName, fkYear2, fkYear4, fkHour12, fkHour24,
                    fkMinute, fkSecond, fkAmPm };
  struct TToken {
    TFieldKind Kind = fkLiteral;
    int Width = 0;      // letters in the token (d = 1, dd = 2 ...)
    std::string Text;   // a literal's text
  };
  // Splits a picker format into tokens (see the class comment).
  static std::vector<TToken> ParseFormat(const std::string& Format);


  explicit TDateTimePicker(TComponent* AOwner);
  ~TDateTimePicker() override;

  TDateTime DateTime() const { return FDateTime; }
  // Values outside MinDateTime..MaxDateTime (and NaN) are ignored.
  void SetDateTime(TDateTime Value);
  // The date part (midnight); setting it keeps the time of day.
  TDateTime Date() const;
  void SetDate(TDateTime Value);
  // The time of day; setting it keeps the date.
  TDateTime Time() const;
  void SetTime(TDateTime Value);
  const std::string& Format() const { return FFormat; }
  void SetFormat(const std::string& Value);
  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind Value);

  // What the picker shows, and the field that is current (an index into the editable fields,
  // -1 when the format has none).
  std::string DisplayText() const;
  int FieldCount() const;
  int CurrentField() const { return FCurrent; }
  void SetCurrentField(int Index);
  // The current field's text range (characters of DisplayText), for tests and painting.
  std::pair<int, int> FieldSpan(int Index) const;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

 protected:
  virtual void Change();
  void Paint() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char32_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;

 private:
  struct TParts {
    int Year, Month, Day, Hour, Minute, Second, MSec;
  };
  const std::string& EffectiveFormat() const;
  TParts Parts() const;
  void ApplyParts(TParts P);
  std::string TokenText(const TToken& T, const TParts& P) const;
  int TokenIndexOfField(int Field) const;
  void Step(int Delta);
  void SetFieldValue(TFieldKind Kind, int Value, TParts& P) const;
  bool CommitTyped();
  void TypeDigit(int Digit);
  void MoveField(int Delta);

  TDateTime FDateTime;
  std::string FFormat;
  TDateTimeKind FKind = dtkDate;
  std::vector<TToken> FTokens;
  int FCurrent = 0;
  std::string FTyped;  // digits typed into the current field, not yet taken
  TNotifyEvent FOnChange;
};

// ---------------------------------------------------------------------------------------------
// The page control: a row of tabs across the top and, below them, the pages (TTabSheet), of which
// the active one shows. A page is a container: its controls show only while it is active.
//
// Geometry (client coordinates; H is the tab height, the font's text height + 6 unless TabHeight):
//
//     y = 0  ┌─────────┐                 the active tab stands 2 pixels higher and 2 wider on each
//     y = 2  │ active  │┌───────┐┌──────  side than the others, and opens into the pane below it
//            │         ││ other ││ ...
//   FrameTop ┘         └┴───────┴┴──────┐ FrameTop = 2 + Rows * H; the pane is a raised 2-pixel
//            │  ┌────────────────────┐  │ button frame filled with clBtnFace
//            │  │ Display: the pages │  │ Display = the pane inset by 4 pixels; each page fills it
//            │  └────────────────────┘  │
//            └──────────────────────────┘
//
// Tabs are TabWidth wide, or the caption's width + 12; the first starts at x = 2. A page whose
// TabVisible is off has no tab. When the tabs do not fit in one row:
//   MultiLine off   the row scrolls: two arrow buttons (H - 2 pixels square) sit at the right end of
//                   the row, and only the tabs that fit whole between x = 2 and them show, from the
//                   first one scrolled to. Whatever makes a page active scrolls its tab into view.
//   MultiLine on    the tabs wrap into rows, and the row holding the active tab is the one next to
//                   the pane (rows keep their order otherwise, as on Windows).
//
// A tab (the look's DrawTab): clBtnHighlight along its left edge, top edge and the corner pixel
// between them; cl3DDkShadow along its right edge and corner, clBtnShadow one pixel inside that;
// clBtnFace within; the caption centred (engraved when the control is disabled), with a focus
// rectangle around it on the active tab while the control has the focus.
//
// Changing pages:
//   click on a tab             the page control takes the focus and, unless OnChanging refuses,
//                              its page becomes active and OnChange follows
//   Ctrl+Tab, Ctrl+Shift+Tab   the next / previous page with a visible tab, wrapping round, while
//                              the focus is on the page control or on a control inside it; same
//                              events (a page control inside a page handles it first)
//   Left, Right                with the focus on the page control: the neighbouring tab, no wrap
//   ActivePage, ActivePageIndex, TabIndex, SelectNextPage from the program: no OnChanging or
//                              OnChange, except SelectNextPage, which acts as the keys do
// When the page that held the focus hides, the page control takes the focus. The first page with a
// visible tab that joins a page control without an active page becomes active; when the active page
// leaves or hides its tab, the next page with a visible tab does.
class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  // The page control this page belongs to (its parent); setting it moves the page to the end of
  // that control's pages.
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* Value);
  // The position among the pages; values outside the range are clamped. -1 without a page control.
  int PageIndex() const;
  void SetPageIndex(int Value);
  // Whether the page has a tab.
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  // The position among the visible tabs, -1 when the tab is not visible.
  int TabIndex() const;

  void SetParent(TWinControl* AParent) override;

 protected:
  void CMTextChanged(TMessage& Message) override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TCustomControl {
 public:
  // Where tabs and pane lie (see the diagram above); Tabs has one entry per page, empty for a page
  // whose tab does not show.
  struct TTabLayout {
    std::vector<TRect> Tabs;
    TRect Frame;
    TRect Display;
    TRect ScrollBack, ScrollForward;  // empty unless the single row scrolls
    int Rows = 1;
    int TabHeight = 0;
  };

  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  // EListError "List index out of bounds (n)" outside 0..PageCount-1.
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  // A page of another control is ignored; null hides every page.
  void SetActivePage(TTabSheet* Value);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);
  // The active page's position among the visible tabs (-1 when none); setting it activates the
  // page of that tab, and a value out of range is ignored.
  int TabIndex() const;
  void SetTabIndex(int Value);
  // The number of visible tabs.
  int TabCount() const;

  // The page after (GoForward) or before CurPage, wrapping round; with CheckTabVisible only pages
  // with a visible tab count. Null when there is none.
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  // Activates the next or previous page as Ctrl+Tab does, through OnChanging and OnChange.
  void SelectNextPage(bool GoForward, bool CheckTabVisible = true);

  bool MultiLine() const { return FSettings.MultiLine; }
  void SetMultiLine(bool Value) { Set(FSettings.MultiLine, Value); }
  // 0 sizes tabs by their caption and font; negative values count as 0.
  int TabHeight() const { return FSettings.TabHeight; }
  void SetTabHeight(int Value) { Set(FSettings.TabHeight, std::max(Value, 0)); }
  int TabWidth() const { return FSettings.TabWidth; }
  void SetTabWidth(int Value) { Set(FSettings.TabWidth, std::max(Value, 0)); }

  TTabLayout Layout() const;
  // The page whose tab is at (X, Y) in client coordinates, or -1.
  int IndexOfTabAt(int X, int Y) const;
  // The first tab the single scrolling row shows (an index among the visible tabs).
  int FirstTab() const { return FFirstTab; }

  const TTabChangingEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(TTabChangingEvent Value) { FOnChanging = std::move(Value); }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 protected:
  // The virtuals behind the events: each raises its event.
  virtual bool CanChange();
  virtual void Change();

  void Paint() override;
  TRect GetClientAlignRect() const override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void CMDialogKey(TWMKey& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void Resize() override;

 private:
  friend class TTabSheet;
  struct TSettings {
    bool MultiLine = false;
    int TabHeight = 0;
    int TabWidth = 0;
  };
  template <class V>
  void Set(V& Field, V Value) {
    if (Field == Value) return;
    Field = Value;
    TabsChanged();
  }

  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void PageTabChanged(TTabSheet* Page);
  // Shows Page and hides the one before, moving the focus out of a page that hides.
  void ChangeActivePage(TTabSheet* Page);
  // Activates Page as a user's choice would: OnChanging may refuse; OnChange follows.
  bool UserSelect(TTabSheet* Page);
  void TabsChanged();
  void ScrollIntoView();
  // The visible pages in order.
  std::vector<TTabSheet*> VisibleTabs() const;

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  TSettings FSettings;
  int FFirstTab = 0;
  TTabChangingEvent FOnChanging;
  TNotifyEvent FOnChange;
};

namespace detail {
// The page control's published properties; the common controls register them.
void RegisterPageControlClasses();
}  // namespace detail

}  // namespace vcl
