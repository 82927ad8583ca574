// The page control and its pages: tab layout, page switching, painting, and the published properties.
//
// Sections: the tab drawing; TTabSheet; TPageControl (pages, layout, switching, input, painting);
// published properties.

#include <algorithm>

#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "vcl/look.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"

namespace vcl {

namespace {
// The active tab stands this much higher and wider on each side than the others.
constexpr int kLift = 2;
// Room left and right of a caption inside its tab.
constexpr int kTabPadding = 6;
// The pages sit this far inside the pane.
constexpr int kPaneInset = 4;
}  // namespace

// ---------------------------------------------------------------------------------------------
// The tab drawing

namespace {

// One tab of the row: the shared tab look, then its caption.
void PaintTab(TCanvas* Canvas, const TRect& Rect, TTabState State, const std::string& Caption, bool Enabled,
              bool Focused) {
  // A rectangle narrower than 4 or shorter than 3 pixels has no room for the tab look, so nothing
  // is drawn, not even the shared frame.
  if (Rect.Width() < 4 || Rect.Height() < 3) return;
  TCanvas* c = Canvas;
  const int l = Rect.Left, t = Rect.Top, r = Rect.Right, b = Rect.Bottom;
  DrawTab(c, Rect, State);
  if (Caption.empty()) return;
  // The caption box is inset 2 pixels left and right and 1 from the top. The bottom stays as it
  // is, so the one pixel the active tab reaches into the pane counts toward vertical centring.
  TRect text(l + 2, t + 1, r - 2, b);
  // The width is clamped to the caption box so the focus rectangle never runs past it. For
  // example, an 80-pixel caption in a 60-pixel box gives w = 60.
  const int w = std::min(c->TextWidth(Caption), text.Width());
  const int h = c->TextHeight(Caption);
  if (Enabled) {
    c->Brush()->SetStyle(bsClear);
    c->TextRect(text, Caption, TTextFormat{tfSingleLine, tfCenter, tfVerticalCenter});
  } else {
    DrawEngravedText(c, text, Caption, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  if (Focused) {
    // This centres the focus rectangle on the caption, then grows it 2 pixels sideways and 1
    // vertically. For example, a box from 10 to 70 with w = 40 gives x = 20 and a rectangle from
    // 18 to 62.
    const int x = text.Left + (text.Width() - w) / 2, y = text.Top + (text.Height() - h) / 2;
    c->Brush()->SetStyle(bsSolid);
    c->DrawFocusRect(TRect(x - 2, y - 1, x + w + 2, y + h + 1));
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  // A page accepts controls so designers and code can drop children on it. It is opaque because it
  // fills the whole display area of its page control.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks};
  SetColor(clBtnFace);
  // A page shows when its page control makes it the active one.
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  // The page is taken out of its page control's list so that list never holds a pointer to a freed
  // page.
  if (FPageControl != nullptr) FPageControl->RemovePage(this);
}

// Setting the page control is the same as reparenting, so the parent and the page list cannot
// drift apart.
void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

void TTabSheet::SetParent(TWinControl* AParent) {
  // A parent that is not a page control casts to null, so the page leaves its old page list but
  // joins none.
  TPageControl* now = dynamic_cast<TPageControl*>(AParent);
  // The order matters. The page leaves the old list while it is still a child there. It joins the
  // new list only after it is a child of the new control, because InsertPage may make it active
  // and BringToFront works on the parent's control list. Comparing with FPageControl keeps a
  // reparent to the same control from inserting the page twice.
  if (FPageControl != nullptr && FPageControl != now) FPageControl->RemovePage(this);
  TWinControl::SetParent(AParent);
  if (now != nullptr && FPageControl != now) now->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (FPageControl == nullptr) return -1;
  const auto& pages = FPageControl->FPages;
  // The result is the position in FPages, which counts pages with hidden tabs too. Compare
  // TabIndex, which counts only shown tabs.
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value) {
  if (FPageControl == nullptr) return;
  auto& pages = FPageControl->FPages;
  // A page that has a page control is in its list, so the size is at least 1 and the clamp is well
  // formed. With 3 pages, 7 becomes 2 and -1 becomes 0.
  Value = std::clamp(Value, 0, static_cast<int>(pages.size()) - 1);
  const int from = PageIndex();
  if (Value == from) return;
  // The page is erased first, so inserting at Value in the shorter list puts it exactly at Value.
  // Example: A,B,C with A moved to 2 becomes B,C and then B,C,A.
  pages.erase(pages.begin() + from);
  pages.insert(pages.begin() + Value, this);
  FPageControl->TabsChanged();
}

void TTabSheet::SetTabVisible(bool Value) {
  if (Value == FTabVisible) return;
  FTabVisible = Value;
  // PageTabChanged may move the active page away from a page whose tab is hidden, or make a page
  // whose tab appears active when none is.
  if (FPageControl != nullptr) FPageControl->PageTabChanged(this);
}

int TTabSheet::TabIndex() const {
  // A page whose tab is hidden has no tab index. The others count only shown tabs before them.
  // Example: A (shown), B (hidden), C (shown) gives C the tab index 1.
  if (FPageControl == nullptr || !FTabVisible) return -1;
  int index = 0;
  for (TTabSheet* p : FPageControl->FPages) {
    if (p == this) return index;
    if (p->FTabVisible) ++index;
  }
  return -1;
}

void TTabSheet::CMTextChanged(TMessage& Message) {
  TWinControl::CMTextChanged(Message);
  // A new caption changes the tab width, so the layout is redone and repainted.
  if (FPageControl != nullptr) FPageControl->TabsChanged();
}

// ---------------------------------------------------------------------------------------------
// TPageControl: pages

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks};
  SetColor(clBtnFace);
  SetParentColor(true);
  SetTabStop(true);
  // The default size matches the Width and Height defaults registered for streaming, so a fresh
  // control writes neither property.
  SetBounds(Left(), Top(), 289, 193);
}

TPageControl::~TPageControl() {
  // The pages go on living (their owner frees them) but leave this control.
  for (TTabSheet* p : FPages) p->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FPages[static_cast<size_t>(Index)];
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  Page->FPageControl = this;
  // Only the first page with a shown tab is activated automatically. A page added with a hidden
  // tab waits until PageTabChanged or an explicit selection.
  if (FActivePage == nullptr && Page->FTabVisible) ChangeActivePage(Page);
  TabsChanged();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto it = std::find(FPages.begin(), FPages.end(), Page);
  // A page not in the list is ignored. This makes repeated calls from SetParent and ~TTabSheet
  // harmless.
  if (it == FPages.end()) return;
  // While this control is being destroyed, the page is only unlinked. No successor is chosen, no
  // page is shown and nothing is realigned.
  if (ComponentState().Contains(csDestroying)) {
    FPages.erase(it);
    Page->FPageControl = nullptr;
    if (FActivePage == Page) FActivePage = nullptr;
    return;
  }
  if (FActivePage == Page) {
    // FindNextPage wraps around and can come back to the page itself when it is the only one with
    // a shown tab. In that case nothing becomes active.
    TTabSheet* next = FindNextPage(Page, true, true);
    ChangeActivePage(next != Page ? next : nullptr);
  }
  // The page is looked up again rather than reusing it, because ChangeActivePage runs between the
  // first search and this one.
  FPages.erase(std::find(FPages.begin(), FPages.end(), Page));
  Page->FPageControl = nullptr;
  TabsChanged();
}

void TPageControl::PageTabChanged(TTabSheet* Page) {
  // Hiding the active page's tab moves activation on. Showing a tab while nothing is active
  // activates that page.
  if (Page == FActivePage && !Page->FTabVisible) {
    TTabSheet* next = FindNextPage(Page, true, true);
    ChangeActivePage(next != Page ? next : nullptr);
  } else if (FActivePage == nullptr && Page->FTabVisible) {
    ChangeActivePage(Page);
  }
  TabsChanged();
}

// Lists the pages whose tabs are shown, in page order. This is the index space of the tab indices.
std::vector<TTabSheet*> TPageControl::VisibleTabs() const {
  std::vector<TTabSheet*> tabs;
  for (TTabSheet* p : FPages)
    if (p->FTabVisible) tabs.push_back(p);
  return tabs;
}

int TPageControl::TabCount() const { return static_cast<int>(VisibleTabs().size()); }

int TPageControl::ActivePageIndex() const { return FActivePage != nullptr ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int Value) {
  // An index out of range clears the active page, so no page shows.
  SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<size_t>(Value)] : nullptr);
}

int TPageControl::TabIndex() const { return FActivePage != nullptr ? FActivePage->TabIndex() : -1; }

void TPageControl::SetTabIndex(int Value) {
  std::vector<TTabSheet*> tabs = VisibleTabs();
  // Unlike SetActivePageIndex, an index out of range leaves the active page as it is.
  if (Value < 0 || Value >= static_cast<int>(tabs.size())) return;
  SetActivePage(tabs[static_cast<size_t>(Value)]);
}

void TPageControl::SetActivePage(TTabSheet* Value) {
  // Pages of another control are ignored. A null value is allowed and hides the current page.
  // Neither OnChanging nor OnChange fires on this path; only UserSelect raises them.
  if (Value != nullptr && Value->FPageControl != this) return;
  ChangeActivePage(Value);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
  const int n = PageCount();
  if (n == 0) return nullptr;
  // With no valid current page, the search starts just before page 0 going forward, or just after
  // the last page going back. The first step then lands on an end page.
  int start = CurPage != nullptr ? CurPage->PageIndex() : -1;
  if (start < 0 || start >= n) start = GoForward ? n - 1 : 0;
  int i = start;
  // The loop takes n steps, so the current page itself is the last one tried. Example: 3 pages,
  // current 1, forward tries 2, 0, 1. The result is null only when no page qualifies.
  for (int step = 0; step < n; ++step) {
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TTabSheet* p = FPages[static_cast<size_t>(i)];
    if (!CheckTabVisible || p->FTabVisible) return p;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TPageControl: switching

bool TPageControl::CanChange() {
  bool allow = true;
  // The handler can set allow to false to veto the switch.
  if (FOnChanging) FOnChanging(this, allow);
  return allow;
}

void TPageControl::Change() {
  if (FOnChange) FOnChange(this);
}

void TPageControl::ChangeActivePage(TTabSheet* Page) {
  if (Page == FActivePage) return;
  TTabSheet* old = FActivePage;
  TCustomForm* form = GetParentForm(this);
  // Focus is checked before switching, because the old page is hidden below and would then take
  // the focused control out of sight.
  const bool hadFocus = old != nullptr && form != nullptr && old->ContainsControl(form->ActiveControl());
  FActivePage = Page;
  if (Page != nullptr) {
    // The new page is raised and shown before the old one is hidden, so a page is on screen
    // throughout.
    Page->BringToFront();
    Page->SetVisible(true);
  }
  // The old page is hidden only if it is still a child of this control.
  if (old != nullptr && old->Parent() == this) old->SetVisible(false);
  // If focus was inside the page that was hidden, it moves to the page control itself.
  if (hadFocus && CanFocus()) SetFocus();
  ScrollIntoView();
  TabsChanged();
}

bool TPageControl::UserSelect(TTabSheet* Page) {
  if (Page == nullptr || Page == FActivePage) return false;
  // OnChanging may free this control or move the page elsewhere. The reference and the ownership
  // check stop the switch in either case. The result is true only when the page really changed,
  // and OnChange fires only then.
  TControlRef self = Ref();
  if (!CanChange() || !self || Page->FPageControl != this) return false;
  ChangeActivePage(Page);
  Change();
  return true;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
  // When FindNextPage returns the active page or null, UserSelect does nothing.
  UserSelect(FindNextPage(FActivePage, GoForward, CheckTabVisible));
}

void TPageControl::TabsChanged() {
  // Realign asks GetClientAlignRect for the display area, so AlignControls resizes every page to
  // the new pane.
  Realign();
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// TPageControl: layout

TPageControl::TTabLayout TPageControl::Layout() const {
  TTabLayout layout;
  // Tabs is indexed by page index. A page whose tab is not placed keeps an empty rectangle, and
  // painting, hit testing and scrolling all take zero width to mean that the tab is not shown.
  layout.Tabs.assign(FPages.size(), TRect());
  const TRect client = ClientRect();
  // A 1 by 1 bitmap lends a canvas for measuring text in the control's font, so the layout can be
  // computed inside a const method.
  TBitmap probe(1, 1);
  TCanvas* c = probe.Canvas();
  c->Font()->Assign(Font());
  // A positive TabHeight wins. Otherwise the height is the text height plus 6; for example,
  // 13-pixel text gives tabs 19 pixels high.
  const int h = FSettings.TabHeight > 0 ? FSettings.TabHeight : c->TextHeight("Ag") + 6;
  layout.TabHeight = h;

  struct TTab {
    int Page;
    int Width;
  };
  std::vector<TTab> tabs;
  int activeTab = -1;
  for (size_t i = 0; i < FPages.size(); ++i) {
    TTabSheet* p = FPages[i];
    if (!p->FTabVisible) continue;
    // activeTab indexes the tabs vector, not the page list.
    if (p == FActivePage) activeTab = static_cast<int>(tabs.size());
    tabs.push_back({static_cast<int>(i), FSettings.TabWidth > 0 ? FSettings.TabWidth
                                                                 : c->TextWidth(p->Caption()) + 2 * kTabPadding});
  }

  // The row is kept kLift from each side so the enlarged active tab still fits. A 289-pixel client
  // gives a row from 2 to 287.
  const int left = kLift, right = client.Right - kLift;
  int total = 0;
  for (const TTab& t : tabs) total += t.Width;
  if (FSettings.MultiLine) {
    // Rows filled left to right; a tab wider than the row gets a row of its own.
    std::vector<std::vector<TTab>> rows(1);
    int x = left;
    for (const TTab& t : tabs) {
      // A new row starts when a tab would cross the right edge, unless the row is still empty.
      // With widths of 100 and right = 287, tabs start at x = 2 and 102; the third (202 + 100 >
      // 287) opens a new row.
      if (x + t.Width > right && !rows.back().empty()) {
        rows.emplace_back();
        x = left;
      }
      rows.back().push_back(t);
      x += t.Width;
    }
    // The active tab's row moves next to the pane.
    int activeRow = -1;
    for (size_t r = 0; r < rows.size() && activeRow < 0; ++r)
      for (const TTab& t : rows[r])
        if (activeTab >= 0 && t.Page == tabs[static_cast<size_t>(activeTab)].Page) activeRow = static_cast<int>(r);
    // Rows are placed top down, so moving the active row to the end puts it on the bottom, against
    // the pane. The other rows keep their order.
    if (activeRow >= 0) {
      std::vector<TTab> moved = std::move(rows[static_cast<size_t>(activeRow)]);
      rows.erase(rows.begin() + activeRow);
      rows.push_back(std::move(moved));
    }
    layout.Rows = static_cast<int>(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      x = left;
      // Example: with h = 19, row 0 starts at 2 and row 1 at 21.
      const int top = kLift + static_cast<int>(r) * h;
      for (const TTab& t : rows[r]) {
        layout.Tabs[static_cast<size_t>(t.Page)] = TRect(x, top, x + t.Width, top + h);
        x += t.Width;
      }
    }
  } else {
    int limit = right;
    int first = 0;
    // Scroll buttons appear only when the tabs together are wider than the row. Otherwise first
    // stays 0 and FFirstTab is ignored.
    if (total > right - left && !tabs.empty()) {
      // The buttons are squares of side h - 2, at least 1. With h = 19 and a right edge of 289,
      // forward spans 272 to 289, back spans 255 to 272, and tabs must end by 255.
      const int side = std::max(h - 2, 1);
      layout.ScrollForward = TRect(client.Right - side, kLift, client.Right, kLift + side);
      layout.ScrollBack = TRect(client.Right - 2 * side, kLift, client.Right - side, kLift + side);
      limit = layout.ScrollBack.Left;
      first = std::clamp(FFirstTab, 0, static_cast<int>(tabs.size()) - 1);
    }
    int x = left;
    for (size_t i = static_cast<size_t>(first); i < tabs.size(); ++i) {
      // The first tab placed is always laid out, even if too wide. Tabs after the break keep empty
      // rectangles.
      if (x + tabs[i].Width > limit && x > left) break;
      layout.Tabs[static_cast<size_t>(tabs[i].Page)] = TRect(x, kLift, x + tabs[i].Width, kLift + h);
      x += tabs[i].Width;
    }
  }
  // The pane starts below the tab rows. One row of 19 pixels puts its top at 21.
  layout.Frame = TRect(client.Left, kLift + layout.Rows * h, client.Right, client.Bottom);
  if (layout.Frame.Bottom < layout.Frame.Top) layout.Frame.Bottom = layout.Frame.Top;
  layout.Display = layout.Frame;
  // Example: a 289 by 193 client with the frame at 0,21,289,193 gives a display area of
  // 4,25,285,189.
  layout.Display.Inflate(-kPaneInset, -kPaneInset);
  if (layout.Display.Right < layout.Display.Left) layout.Display.Right = layout.Display.Left;
  if (layout.Display.Bottom < layout.Display.Top) layout.Display.Bottom = layout.Display.Top;
  return layout;
}

void TPageControl::ScrollIntoView() {
  if (FSettings.MultiLine) return;
  // Both the tab index and FFirstTab count shown tabs only.
  const int tab = TabIndex();
  if (tab < 0) return;
  if (tab < FFirstTab) FFirstTab = tab;
  // Scroll on until the active tab shows whole (or is the first one shown).
  while (FFirstTab < tab && Layout().Tabs[static_cast<size_t>(ActivePageIndex())].Width() == 0) ++FFirstTab;
}

int TPageControl::IndexOfTabAt(int X, int Y) const {
  const TTabLayout layout = Layout();
  const TPoint p{X, Y};
  // The active tab is drawn larger and over its neighbours, so it wins.
  const int active = ActivePageIndex();
  if (active >= 0) {
    TRect r = layout.Tabs[static_cast<size_t>(active)];
    if (r.Width() > 0) {
      r.Inflate(kLift, kLift);
      if (r.Contains(p)) return active;
    }
  }
  // The other tabs are tried in page order, and the first one containing the point wins.
  for (size_t i = 0; i < layout.Tabs.size(); ++i)
    if (layout.Tabs[i].Contains(p)) return static_cast<int>(i);
  return -1;
}

// Aligned children, the pages among them, are laid out inside the pane rather than over the tab
// rows.
TRect TPageControl::GetClientAlignRect() const { return Layout().Display; }

void TPageControl::AlignControls(TControl* AControl, TRect& Rect) {
  // Every page fills the display area, hidden or not, so its controls lie out as they will show.
  for (TTabSheet* p : FPages) p->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
  TCustomControl::AlignControls(AControl, Rect);
}

void TPageControl::Resize() {
  TCustomControl::Resize();
  // A new width can change which tabs fit, so the first shown tab is adjusted and the tabs
  // repainted.
  ScrollIntoView();
  Invalidate();
}

void TPageControl::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  // The font sets the tab height and widths, so the layout is redone.
  TabsChanged();
}

// ---------------------------------------------------------------------------------------------
// TPageControl: input

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // OnMouseDown runs first, for any button.
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const TTabLayout layout = Layout();
  const TPoint p{X, Y};
  // The scroll buttons are tested before the tabs. When there is nothing to scroll, their
  // rectangles are empty.
  if (layout.ScrollBack.Contains(p) || layout.ScrollForward.Contains(p)) {
    const int before = FFirstTab;
    if (layout.ScrollBack.Contains(p)) {
      // Scrolling back stops at the first tab.
      FFirstTab = std::max(FFirstTab - 1, 0);
    } else if (!FPages.empty()) {
      // Forward only while the last visible tab does not show yet.
      std::vector<TTabSheet*> tabs = VisibleTabs();
      // tabs.back() has a shown tab, so its page index is a valid index into layout.Tabs.
      if (!tabs.empty() && layout.Tabs[static_cast<size_t>(tabs.back()->PageIndex())].Width() == 0) ++FFirstTab;
    }
    // Scrolling moves only the tabs, not the pane, so a repaint is enough.
    if (FFirstTab != before) Invalidate();
    return;
  }
  const int index = IndexOfTabAt(X, Y);
  if (index < 0) return;
  // SetFocus can run enter and exit handlers that free this control. The reference tells whether
  // it is still alive.
  TControlRef self = Ref();
  if (CanFocus()) SetFocus();
  if (!self) return;
  UserSelect(FPages[static_cast<size_t>(index)]);
}

void TPageControl::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Only plain Left and Right arrows are handled; Shift is allowed, Ctrl or Alt are not.
  if ((Key != VK_LEFT && Key != VK_RIGHT) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
  std::vector<TTabSheet*> tabs = VisibleTabs();
  const int tab = TabIndex();
  const int next = tab + (Key == VK_RIGHT ? 1 : -1);
  // The key is consumed even at the first or last tab, or when no tab is active. Example: Left on
  // tab 0 gives next = -1, and nothing changes.
  Key = 0;
  if (tab < 0 || next < 0 || next >= static_cast<int>(tabs.size())) return;
  UserSelect(tabs[static_cast<size_t>(next)]);
}

// Asking for arrow keys keeps the dialog from using them to move focus, so they reach KeyDown.
void TPageControl::WMGetDlgCode(TWMGetDlgCode& Message) { Message.Result = DLGC_WANTARROWS; }

void TPageControl::WMSetFocus(TWMSetFocus& Message) {
  TCustomControl::WMSetFocus(Message);
  // The repaint shows the focus rectangle on the active tab.
  Invalidate();
}

void TPageControl::WMKillFocus(TWMKillFocus& Message) {
  TCustomControl::WMKillFocus(Message);
  // The repaint removes the focus rectangle from the active tab.
  Invalidate();
}

void TPageControl::CMDialogKey(TWMKey& Message) {
  // A page control inside one of the pages comes first.
  TCustomControl::CMDialogKey(Message);
  if (Message.Result != 0) return;
  const TShiftState shift = KeyDataToShiftState(Message.KeyData);
  // Ctrl+Tab moves forward and Ctrl+Shift+Tab moves back; Ctrl+Alt+Tab is left alone.
  if (Message.CharCode != VK_TAB || !shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return;
  TCustomForm* form = GetParentForm(this);
  // This control acts only when it has focus or contains the focused control.
  if (!Focused() && (form == nullptr || !ContainsControl(form->ActiveControl()))) return;
  SelectNextPage(!shift.Contains(ssShift));
  // The nonzero result stops page controls further out from acting on the same key.
  Message.Result = 1;
}

// Pages are written in page order rather than child order, because BringToFront reorders the child
// list whenever a page is activated. Only children owned by Root are passed on.
void TPageControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Pages in page order, then whatever else sits on the control.
  for (TTabSheet* p : FPages)
    if (p->Owner() == Root) Proc(p);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (dynamic_cast<TTabSheet*>(c) == nullptr && c->Owner() == Root) Proc(c);
  }
}

// ---------------------------------------------------------------------------------------------
// TPageControl: painting

void TPageControl::Paint() {
  TCanvas* c = Canvas();
  const TTabLayout layout = Layout();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  // Only the strip above the pane is filled; the pane gets its raised frame below.
  c->FillRect(TRect(0, 0, ClientWidth(), layout.Frame.Top));
  if (layout.Frame.Height() > 0) DrawButtonFrame(c, layout.Frame, TEdge::Raised, clBtnFace);
  c->Font()->Assign(Font());
  const int active = ActivePageIndex();
  for (size_t i = 0; i < FPages.size(); ++i) {
    // The active tab is skipped here and drawn last, over its neighbours. Tabs that were not
    // placed are skipped.
    if (static_cast<int>(i) == active || layout.Tabs[i].Width() == 0) continue;
    PaintTab(c, layout.Tabs[i], TTabState::Normal, FPages[i]->Caption(), Enabled(), false);
  }
  if (active >= 0 && layout.Tabs[static_cast<size_t>(active)].Width() > 0) {
    TRect r = layout.Tabs[static_cast<size_t>(active)];
    // Wider, higher, and one pixel into the pane, so that it opens onto its page.
    r = TRect(r.Left - kLift, r.Top - kLift, r.Right + kLift, r.Bottom + 1);
    PaintTab(c, r, TTabState::Selected, FPages[static_cast<size_t>(active)]->Caption(), Enabled(), Focused());
  }
  if (layout.ScrollBack.Width() > 0) {
    const std::vector<TTabSheet*> tabs = VisibleTabs();
    const bool canBack = FFirstTab > 0;
    // Forward is possible while the last shown tab is not placed, the same test MouseDown uses.
    const bool canForward = !tabs.empty() && layout.Tabs[static_cast<size_t>(tabs.back()->PageIndex())].Width() == 0;
    // DrawButtonFrame returns the area inside the frame, and the arrow is drawn there. The arrows
    // are gray when scrolling that way is impossible or the control is disabled.
    TRect inner = DrawButtonFrame(c, layout.ScrollBack, TEdge::Raised, clBtnFace);
    DrawArrow(c, inner, adLeft, canBack && Enabled() ? clBtnText : clGrayText);
    inner = DrawButtonFrame(c, layout.ScrollForward, TEdge::Raised, clBtnFace);
    DrawArrow(c, inner, adRight, canForward && Enabled() ? clBtnText : clGrayText);
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties. A page's place and size come from its page control, and whether it shows
// from ActivePage: they are read (files of other tools carry them) but not written.

void detail::RegisterPageControlClasses() {
  // The Visible setter does nothing, so a streamed value is read and dropped. PageIndex is not
  // stored because pages are read in the order GetChildren writes them and InsertPage appends each
  // one, which rebuilds the order.
  RegisterClass<TTabSheet, TWinControl>("TTabSheet")
      .Default("Color", clBtnFace)
      .Prop("Left", &TTabSheet::Left, &TTabSheet::SetLeft, 0)
      .Stored(false)
      .Prop("Top", &TTabSheet::Top, &TTabSheet::SetTop, 0)
      .Stored(false)
      .Prop("Width", &TTabSheet::Width, &TTabSheet::SetWidth, 0)
      .Stored(false)
      .Prop("Height", &TTabSheet::Height, &TTabSheet::SetHeight, 0)
      .Stored(false)
      .Prop("Visible", &TTabSheet::Visible, [](TTabSheet*, bool) {}, false)
      .Stored(false)
      .Prop("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption, std::string())
      .Prop("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex, -1)
      .Stored(false)
      .Prop("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, true);

  // ActivePage is a reference, set once the whole file (and so every page) is read.
  RegisterClass<TPageControl, TWinControl>("TPageControl")
      .Default("Width", 289)
      .Default("Height", 193)
      .Default("Color", clBtnFace)
      .Default("ParentColor", true)
      .Default("TabStop", true)
      .Prop("MultiLine", &TPageControl::MultiLine, &TPageControl::SetMultiLine, false)
      .Prop("TabHeight", &TPageControl::TabHeight, &TPageControl::SetTabHeight, 0)
      .Prop("TabWidth", &TPageControl::TabWidth, &TPageControl::SetTabWidth, 0)
      .Component("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage)
      .Event("OnChange", &TPageControl::OnChange, &TPageControl::SetOnChange)
      .Event("OnChanging", &TPageControl::OnChanging, &TPageControl::SetOnChanging);
}

}  // namespace vcl
