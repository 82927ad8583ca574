// Menus: menu items, the popup menu, and the menu window with its tracking of pointer and keys.
//
// Sections: captions; TMenuItem; TPopupMenu; TMenuWindow (layout, painting, tracking).
#include "vcl/menus.h"

#include <algorithm>
#include <cctype>

#include "vcl/stdctrls.h"
#include "vcl/registry.h"
#include "vcl/winapi.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// Captions

std::string StripHotkey(const std::string& Caption) {
  // Walks the caption once: a lone '&' is dropped, and "&&" emits one '&' and skips its second
  // half. For example, "Save &As && Close" gives "Save As & Close". A '&' at the very end is
  // dropped too.
  std::string out;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += Caption[i];
  }
  return out;
}

// Returns the lowercased character after the first lone '&'. Each "&&" pair is stepped over, so
// "A&&B &Copy" yields 'c'. The loop stops one short of the end, so a trailing '&' (or no marker at
// all) gives 0.
char GetHotkey(const std::string& Caption) {
  for (size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(Caption[i + 1])));
  }
  return 0;
}

namespace {

// The cast to unsigned char keeps bytes above 0x7F within the range std::tolower accepts.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Counts direct subitems that are Visible. Callers treat a nonzero count as "has a submenu", so an
// item whose subitems are all hidden shows no arrow and opens nothing.
int VisibleCount(const TMenuItem* Item) {
  int n = 0;
  for (int i = 0; i < Item->Count(); ++i)
    if (Item->Items(i)->Visible()) ++n;
  return n;
}

// Depth-first search of Root's subtree, Root included. Popup uses it to confirm the chosen item
// still belongs to the menu.
bool Contains(const TMenuItem* Root, const TMenuItem* Item) {
  if (Root == Item) return true;
  for (int i = 0; i < Root->Count(); ++i)
    if (Contains(Root->Items(i), Item)) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Clear frees the subitems first; each one's destructor takes it out of this list. Leaving the
// parent's list afterwards keeps the parent from holding a pointer to a freed item.
TMenuItem::~TMenuItem() {
  Clear();
  if (FParent != nullptr) FParent->Remove(this);
}

// The bitmap is created on first call, so merely reading Bitmap allocates an empty one. HasBitmap
// stays false until it holds a picture.
TBitmap* TMenuItem::Bitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

// Null discards the glyph. Otherwise the picture is copied into this item's own bitmap via Assign,
// so Value stays with the caller.
void TMenuItem::SetBitmap(TBitmap* Value) {
  if (Value == nullptr) {
    FBitmap.reset();
    return;
  }
  Bitmap()->Assign(Value);
}

bool TMenuItem::HasBitmap() const { return FBitmap && !FBitmap->Empty(); }

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("Menu index out of bounds (" + std::to_string(Index) + ")");
  return FItems[static_cast<size_t>(Index)];
}

// -1 for a root item or one taken out of its list.
int TMenuItem::MenuIndex() const { return FParent != nullptr ? FParent->IndexOf(this) : -1; }

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// A parented item is rejected first, so the ancestor walk only decides for an Item without a
// parent. That is this item when it is itself a root, or the topmost item of this chain; inserting
// either would make a cycle.
void TMenuItem::CheckInsert(TMenuItem* Item) const {
  if (Item == nullptr) throw EInvalidOperation("Cannot insert a nil menu item");
  if (Item->FParent != nullptr) throw EInvalidOperation("Menu inserted twice");
  for (const TMenuItem* p = this; p != nullptr; p = p->FParent)
    if (p == Item) throw EInvalidOperation("Cannot insert a menu item into itself");
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// CheckInsert runs before the bounds check, so a nil or already parented item reports that error
// even with a bad Index. Index == Count appends.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  CheckInsert(Item);
  if (Index < 0 || Index > Count()) throw EListError("Menu index out of bounds (" + std::to_string(Index) + ")");
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

// Items validates Index and throws before anything is erased. The item is only detached (FParent
// cleared), never freed.
void TMenuItem::Delete(int Index) {
  TMenuItem* item = Items(Index);
  FItems.erase(FItems.begin() + Index);
  item->FParent = nullptr;
}

// An item not in the list is ignored.
void TMenuItem::Remove(TMenuItem* Item) {
  int i = IndexOf(Item);
  if (i >= 0) Delete(i);
}

// The loop ends because deleting the last item runs its destructor, which calls Remove on this
// item and pops it from FItems.
void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

// Both sides are stripped of '&' marks and lowercased, so "open" finds "&Open". With duplicate
// captions the first in list order wins.
TMenuItem* TMenuItem::Find(const std::string& ACaption) const {
  std::string want = Lower(StripHotkey(ACaption));
  for (TMenuItem* item : FItems)
    if (Lower(StripHotkey(item->FCaption)) == want) return item;
  return nullptr;
}

// A top-level item reports the popup menu (its parent is the root, which has FMenu set) rather
// than the hidden root item. Deeper items report their parent item.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent == nullptr) return nullptr;
  return FParent->FMenu != nullptr ? static_cast<TComponent*>(FParent->FMenu) : FParent;
}

// A popup menu maps to its root item. An item already under the target stays put, so streaming the
// same parent again does not move it to the end.
void TMenuItem::SetParentComponent(TComponent* Value) {
  TMenuItem* target = nullptr;
  if (auto* menu = dynamic_cast<TPopupMenu*>(Value)) {
    target = menu->Items();
  } else if (auto* item = dynamic_cast<TMenuItem*>(Value)) {
    target = item;
  }
  // Anything else (a form) holds no menu items: the item stays on its own.
  if (target == nullptr || target == FParent) return;
  if (FParent != nullptr) FParent->Remove(this);
  target->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  (void)Root;
  for (TMenuItem* item : FItems) Proc(item);
}

void TMenuItem::Click() {
  if (FEnabled && FOnClick) FOnClick(this);
}

// ---------------------------------------------------------------------------------------------
// TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  // The root item has no component owner; the unique_ptr frees it. FMenu marks it as this menu's
  // root for GetParentComponent.
  FItems->FMenu = this;
}

// Lists the top-level items, not the root item itself, so streamed items name this menu as their
// parent.
void TPopupMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  (void)Root;
  for (int i = 0; i < FItems->Count(); ++i) Proc(FItems->Items(i));
}

// The free-notification links stay until ~TComponent: controls that show this menu share them and
// must hear that it goes.
TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (Value == FPopupComponent) return;
  FPopupComponent = Value;
  // With the free notification, Notification clears FPopupComponent when that component is
  // destroyed.
  if (Value != nullptr) Value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The base class handles its own bookkeeping first; then a pointer to the vanishing component is
  // dropped.
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void TPopupMenu::PopupFor(TControl* Control, int X, int Y) {
  SetPopupComponent(Control);
  Popup(X, Y);
}

void TPopupMenu::DoPopup(TObject* Sender) {
  if (FOnPopup) FOnPopup(Sender);
}

void TPopupMenu::DoClose() {
  if (FOnClose) FOnClose(this);
}

// Order: OnPopup, then either the application handler or a modal TMenuWindow, then OnClose, then
// the chosen item's Click. FChosen is reset up front so ChosenItem reflects only this run.
void TPopupMenu::Popup(int X, int Y) {
  // A menu that shows already ignores a second request (a handler calling Popup again).
  if (FShowing) return;
  FShowing = true;
  FChosen = nullptr;
  FPopupPoint = TPoint(X, Y);
  // Clears FShowing on every exit, including the early returns and exceptions from handlers or the
  // modal run.
  struct Reset {
    bool& Flag;
    ~Reset() { Flag = false; }
  } reset{FShowing};
  DoPopup(this);
  if (const TPopupHandler& handler = Application->PopupHandler()) {
    handler(this, FPopupPoint);
    DoClose();
    return;
  }
  // With no visible item the call returns after OnPopup, showing nothing and not running OnClose.
  if (VisibleCount(FItems.get()) == 0) return;
  std::unique_ptr<TMenuWindow> window(new TMenuWindow(FItems.get(), nullptr));
  int x = X;
  // paRight puts the window's right edge at X and paCenter centres it. With a width of 120 at
  // X=500, the left edge is 380 or 440 respectively. PlaceAt may then shift it further to stay on
  // screen.
  if (FAlignment == paRight) x -= window->Width();
  if (FAlignment == paCenter) x -= window->Width() / 2;
  window->PlaceAt(x, Y);
  window->ShowModal();
  // Read before reset, since the shared track that holds Chosen goes with the last window.
  TMenuItem* chosen = window->Chosen();
  // Destroying the window before DoClose and Click means OnClose and OnClick run with no menu
  // window left.
  window.reset();
  DoClose();
  // The item may have gone while the menu showed (a timer, a handler): only one still in the menu
  // is clicked.
  if (chosen != nullptr && Contains(FItems.get(), chosen)) {
    FChosen = chosen;
    chosen->Click();
  }
}

// ---------------------------------------------------------------------------------------------
// TMenuWindow: layout

namespace {

// kFrame is the inset of the rows from each window edge. The two column widths bound the glyph and
// the submenu arrow.
constexpr int kFrame = 3;
constexpr int kGlyphColumn = 20;
constexpr int kArrowColumn = 16;
constexpr int kSeparatorHeight = 9;
// Private messages a menu window posts to itself to defer work until the current message is
// handled.
constexpr UINT kOpenMsg = WM_USER + 0x0301;       // open the submenu of the current row
constexpr UINT kRecaptureMsg = WM_USER + 0x0302;  // hold the pointer again after a release

}  // namespace

TMenuWindow::TMenuWindow(TMenuItem* Item, TMenuWindow* ParentWindow)
    : TCustomForm(nullptr), FItem(Item), FParentWindow(ParentWindow) {
  // Every level of one run shares a single TTrack. The top level creates it and submenus take
  // their parent's, so a choice or close-all made in any level is seen by all.
  FTrack = ParentWindow != nullptr ? ParentWindow->FTrack : std::make_shared<TTrack>();
  SetBorderStyle(bsNone);
  SetColor(clMenu);
  SetCaption(StripHotkey(Item->Caption()));
  // Layout runs here so Width and Height are known before PlaceAt and the submenu placement use
  // them.
  Layout();
}

TMenuWindow::~TMenuWindow() { MarkDestroying(); }

TMenuItem* TMenuWindow::Chosen() const { return FTrack->Chosen; }

TMenuItem* TMenuWindow::HotItem() const {
  return FHot >= 0 && FHot < static_cast<int>(FRows.size()) ? FRows[static_cast<size_t>(FHot)] : nullptr;
}

// Rebuilds rows from the visible subitems only, so row numbers skip hidden items.
void TMenuWindow::Layout() {
  FRows.clear();
  FRects.clear();
  for (int i = 0; i < FItem->Count(); ++i)
    if (FItem->Items(i)->Visible()) FRows.push_back(FItem->Items(i));
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  // For example, a text height of 13 gives rows of 19 pixels, and a height of 11 gives the minimum
  // of 18.
  FItemHeight = std::max(c->TextHeight("Wg") + 6, 18);
  int textWidth = 0;
  for (TMenuItem* item : FRows)
    if (!item->IsLine()) textWidth = std::max(textWidth, c->TextWidth(StripHotkey(item->Caption())));
  // For a widest caption of 80 pixels: 6 + 20 + 80 + 8 + 16 = 130.
  int width = kFrame * 2 + kGlyphColumn + textWidth + 8 + kArrowColumn;
  int y = kFrame;
  for (TMenuItem* item : FRows) {
    int h = item->IsLine() ? kSeparatorHeight : FItemHeight;
    FRects.push_back(TRect(kFrame, y, width - kFrame, y + h));
    y += h;
  }
  // For two items of 19 pixels and a separator: y = 3 + 19 + 9 + 19 = 50, so the height is 53.
  SetBounds(Left(), Top(), std::max(width, 60), y + kFrame);
}

TRect TMenuWindow::ItemRect(int Row) const {
  // Outside the rows an empty rectangle is returned instead of throwing.
  return Row >= 0 && Row < static_cast<int>(FRects.size()) ? FRects[static_cast<size_t>(Row)] : TRect();
}

// With a screen 1024 wide and a window 130 wide, X=1000 becomes 894. The final max keeps the left
// and top edges at or above 0 even when the window is larger than the screen.
void TMenuWindow::PlaceAt(int X, int Y) {
  TRect screen(0, 0, Screen->Width(), Screen->Height());
  if (X + Width() > screen.Right) X = std::max(screen.Right - Width(), screen.Left);
  if (Y + Height() > screen.Bottom) Y = std::max(screen.Bottom - Height(), screen.Top);
  SetBounds(std::max(X, screen.Left), std::max(Y, screen.Top), Width(), Height());
}

int TMenuWindow::RowAt(TPoint Client) const {
  for (size_t i = 0; i < FRects.size(); ++i)
    if (FRects[i].Contains(Client)) return static_cast<int>(i);
  // -1 for points in the frame or below the last row.
  return -1;
}

bool TMenuWindow::Selectable(int Row) const {
  if (Row < 0 || Row >= static_cast<int>(FRows.size())) return false;
  const TMenuItem* item = FRows[static_cast<size_t>(Row)];
  // Separators and disabled items can never be hot by mouse or arrow keys, nor chosen.
  return !item->IsLine() && item->Enabled();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TMenuWindow::Paint() {
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  FillSolid(c, r, clMenu);
  DrawEdge(c, r, TEdge::Box);
  for (int i = 0; i < static_cast<int>(FRows.size()); ++i) PaintRow(c, i);
}

void TMenuWindow::PaintRow(TCanvas* C, int Row) {
  TMenuItem* item = FRows[static_cast<size_t>(Row)];
  const TRect r = FRects[static_cast<size_t>(Row)];
  if (item->IsLine()) {
    // Two one-pixel lines, shadow over highlight, centred in the row. A 9-pixel row at top 40
    // gives lines at 43 and 44.
    int y = r.Top + r.Height() / 2 - 1;
    FillSolid(C, TRect(r.Left + 1, y, r.Right - 1, y + 1), clBtnShadow);
    FillSolid(C, TRect(r.Left + 1, y + 1, r.Right - 1, y + 2), clBtnHighlight);
    return;
  }
  const bool hot = Row == FHot;
  const bool enabled = item->Enabled();
  FillSolid(C, r, hot ? clHighlight : clMenu);
  // A hot row always uses clHighlightText, even when its item is disabled.
  const TColor ink = hot ? clHighlightText : enabled ? clMenuText : clGrayText;
  const TRect glyph(r.Left, r.Top, r.Left + kGlyphColumn, r.Bottom);
  const int gx = (glyph.Left + glyph.Right) / 2, gy = (glyph.Top + glyph.Bottom) / 2;
  // A bitmap takes precedence over the check mark or radio dot.
  if (item->HasBitmap()) {
    TBitmap* b = item->Bitmap();
    C->Draw(gx - b->Width() / 2, gy - b->Height() / 2, b);
  } else if (item->Checked()) {
    if (item->RadioItem()) {
      // A 4x6 and a 6x4 rectangle overlap to form a rounded dot 6 pixels across.
      FillSolid(C, TRect(gx - 2, gy - 3, gx + 2, gy + 3), ink);
      FillSolid(C, TRect(gx - 3, gy - 2, gx + 3, gy + 2), ink);
    } else {
      // A check mark seven pixels wide and three thick: down-right for three columns, then up.
      for (int i = 0; i < 7; ++i) {
        // Tops run gy-1, gy, gy+1 for columns 0 to 2, then gy, gy-1, gy-2, gy-3 for columns 3 to
        // 6, spanning gx-3 to gx+3.
        int y = i < 3 ? gy - 1 + i : gy + 1 - (i - 2);
        FillSolid(C, TRect(gx - 3 + i, y, gx - 2 + i, y + 3), ink);
      }
    }
  }
  // The caption lies between the glyph column (plus 2 pixels) and the arrow column.
  TRect text(r.Left + kGlyphColumn + 2, r.Top, r.Right - kArrowColumn, r.Bottom);
  C->Font()->Assign(Font());
  const UINT flags = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  if (!enabled && !hot) {
    DrawEngravedText(C, text, item->Caption(), flags);
  } else {
    // A clear brush keeps the text background from painting over the highlight fill; the solid
    // brush is restored afterwards.
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(ink);
    vcl::DrawText(C->Handle(), item->Caption(), text, flags);
    C->Brush()->SetStyle(bsSolid);
  }
  if (VisibleCount(item) > 0)
    DrawArrow(C, TRect(r.Right - kArrowColumn, r.Top, r.Right, r.Bottom), adRight, ink);
}

// ---------------------------------------------------------------------------------------------
// Tracking

void TMenuWindow::SetHot(int Row) {
  // Repaints only on a change, and then the whole window.
  if (Row == FHot) return;
  FHot = Row;
  Invalidate();
}

// Starting from no hot row, the search begins at the first row going down or the last going up.
// With 5 rows, row 0 and Delta -1 give ((-1)%5+5)%5 = 4. After n tries without a selectable row,
// FHot is left as it was.
void TMenuWindow::MoveHot(int Delta) {
  int n = static_cast<int>(FRows.size());
  if (n == 0) return;
  int row = FHot;
  for (int step = 0; step < n; ++step) {
    row = row < 0 ? (Delta > 0 ? 0 : n - 1) : ((row + Delta) % n + n) % n;
    if (Selectable(row)) {
      SetHot(row);
      return;
    }
  }
}

// Setting ModalResult ends this level's ShowModal. When All is set, the CloseAll flag makes each
// parent close in turn once its own nested run returns.
void TMenuWindow::CloseLevel(bool All) {
  if (All) FTrack->CloseAll = true;
  SetModalResult(FTrack->Chosen != nullptr ? mrOk : mrCancel);
}

// An item with a visible submenu opens it instead of being chosen; from the keys, its first
// selectable item becomes current.
void TMenuWindow::Choose(int Row, bool FromKeys) {
  if (!Selectable(Row)) return;
  TMenuItem* item = FRows[static_cast<size_t>(Row)];
  SetHot(Row);
  if (VisibleCount(item) > 0) {
    OpenSubmenu(Row, FromKeys);
    return;
  }
  FTrack->Chosen = item;
  CloseLevel(true);
}

void TMenuWindow::OpenSubmenu(int Row, bool SelectFirst) {
  FPendingOpen = -1;
  // Only one submenu at a time, and none once the run has a choice or is closing entirely.
  if (FSubmenu != nullptr || !Selectable(Row) || FTrack->CloseAll || FTrack->Chosen != nullptr) return;
  TMenuItem* item = FRows[static_cast<size_t>(Row)];
  if (VisibleCount(item) == 0) return;
  std::unique_ptr<TMenuWindow> sub(new TMenuWindow(item, this));
  const TRect r = FRects[static_cast<size_t>(Row)];
  // The submenu sits at this window's right edge, raised by kFrame so its first row lines up with
  // the item's row.
  TPoint at = ClientToScreen({ClientWidth() - kFrame, r.Top - kFrame});
  // When it would pass the screen's right edge, it moves to the left of this window, overlapping
  // it by kFrame.
  if (at.X + sub->Width() > Screen->Width()) at.X = ClientToScreen({0, 0}).X - sub->Width() + kFrame;
  sub->PlaceAt(at.X, at.Y);
  if (SelectFirst) sub->MoveHot(1);
  FSubmenu = sub.get();
  SetHot(Row);
  // The nested modal run can destroy this window; the reference tells whether it is still alive
  // afterwards.
  TControlRef self = Ref();
  try {
    sub->ShowModal();
  } catch (...) {
    // Clears the pointer so an exception from the submenu's run leaves no reference to a window
    // about to be freed.
    FSubmenu = nullptr;
    throw;
  }
  sub.reset();
  if (!self) return;
  FSubmenu = nullptr;
  // Retakes the pointer, which the submenu held, but only when no mouse button is down (a negative
  // GetKeyState means pressed).
  if (GetKeyState(VK_LBUTTON) >= 0 && GetKeyState(VK_RBUTTON) >= 0) SetMouseCapture(true);
  if (FTrack->Chosen != nullptr || FTrack->CloseAll) {
    CloseLevel(true);
    return;
  }
  // Replays the pointer event that closed the lower level, so this level reacts to the move or
  // press made over it.
  if (FTrack->Pending) {
    FTrack->Pending = false;
    TrackPointer(FTrack->Pointer, FTrack->PointerPress, FTrack->PointerRelease);
  }
}

void TMenuWindow::TrackPointer(TPoint ScreenPos, bool Press, bool Release) {
  TPoint p = ScreenToClient(ScreenPos);
  if (ClientRect().Contains(p)) {
    int row = RowAt(p);
    if (Press) FPressed = true;
    if (Release) {
      // A release chooses only items without a submenu. A release on a separator, a disabled item
      // or a submenu item does nothing.
      if (row >= 0 && Selectable(row) && VisibleCount(FRows[static_cast<size_t>(row)]) == 0) Choose(row, false);
      return;
    }
    if (row >= 0 && !Selectable(row)) row = -1;
    if (row != FHot) SetHot(row);
    if (row >= 0 && VisibleCount(FRows[static_cast<size_t>(row)]) > 0 && FSubmenu == nullptr) {
      // A press opens the submenu at once. A move only posts kOpenMsg, which opens it later, and
      // only if that row is still hot then.
      if (Press) {
        OpenSubmenu(row, false);
      } else if (HandleAllocated()) {
        FPendingOpen = row;
        PostMessage(Handle(), kOpenMsg, 0, 0);
      }
    }
    return;
  }
  // Over a parent level: this level stays while the pointer rests on the item it belongs to;
  // otherwise it closes and the parent follows the pointer.
  for (TMenuWindow* w = FParentWindow; w != nullptr; w = w->FParentWindow) {
    TPoint q = w->ScreenToClient(ScreenPos);
    if (!w->ClientRect().Contains(q)) continue;
    // Over the parent's hot row, the item this level belongs to, the level stays open unless the
    // button was released.
    if (w == FParentWindow && w->RowAt(q) == w->FHot && !Release) return;
    // Records the event in the shared track; after this level closes, the parent's OpenSubmenu
    // replays it.
    FTrack->Pending = true;
    FTrack->Pointer = ScreenPos;
    FTrack->PointerPress = Press;
    FTrack->PointerRelease = Release;
    CloseLevel(false);
    return;
  }
  // Outside every level: a press closes the menu; a move leaves no row current.
  if (Press) {
    CloseLevel(true);
  } else if (FSubmenu == nullptr && !Release) {
    SetHot(-1);
  }
}

void TMenuWindow::DoShow() {
  TCustomForm::DoShow();
  // No capture while a button is down; WMLButtonUp posts kRecaptureMsg to take it after the
  // release.
  if (GetKeyState(VK_LBUTTON) >= 0 && GetKeyState(VK_RBUTTON) >= 0) SetMouseCapture(true);
}

void TMenuWindow::Dispatch(TMessage& Message) {
  if (Message.Msg == kOpenMsg) {
    // Opens only if the posted row is still hot, no submenu is open and this level is not closing.
    if (FPendingOpen >= 0 && FPendingOpen == FHot && FSubmenu == nullptr && ModalResult() == mrNone)
      OpenSubmenu(FPendingOpen, false);
    return;
  }
  if (Message.Msg == kRecaptureMsg) {
    // Recaptures only for a visible, open level without a submenu (an open submenu holds the
    // pointer itself) and with no button down.
    if (Visible() && ModalResult() == mrNone && FSubmenu == nullptr && GetKeyState(VK_LBUTTON) >= 0 &&
        GetKeyState(VK_RBUTTON) >= 0)
      SetMouseCapture(true);
    return;
  }
  TCustomForm::Dispatch(Message);
}

// Every level converts to screen coordinates, since TrackPointer compares the position against the
// parent levels too.
void TMenuWindow::WMMouseMove(TWMMouse& Message) { TrackPointer(ClientToScreen(Message.Pos()), false, false); }

void TMenuWindow::WMLButtonDown(TWMMouse& Message) { TrackPointer(ClientToScreen(Message.Pos()), true, false); }

void TMenuWindow::WMRButtonDown(TWMMouse& Message) { TrackPointer(ClientToScreen(Message.Pos()), true, false); }

void TMenuWindow::WMLButtonUp(TWMMouse& Message) {
  // The release can end this level, so the post needs the window to still exist.
  TControlRef self = Ref();
  TrackPointer(ClientToScreen(Message.Pos()), false, true);
  if (self && HandleAllocated()) PostMessage(Handle(), kRecaptureMsg, 0, 0);
}

void TMenuWindow::WMRButtonUp(TWMMouse& Message) { WMLButtonUp(Message); }

void TMenuWindow::CNKeyDown(TWMKey& Message) {
  // Result 1 marks the key as handled by the menu.
  Message.Result = 1;
  switch (Message.CharCode) {
    case VK_UP: MoveHot(-1); break;
    case VK_DOWN: MoveHot(1); break;
    case VK_RIGHT:
      if (FHot >= 0 && VisibleCount(FRows[static_cast<size_t>(FHot)]) > 0) OpenSubmenu(FHot, true);
      break;
    case VK_LEFT:
      if (FParentWindow != nullptr) CloseLevel(false);
      break;
    // Esc closes the whole menu at the top level, and only this level in a submenu.
    case VK_ESCAPE: CloseLevel(FParentWindow == nullptr); break;
    case VK_RETURN:
    case VK_SPACE:
      if (FHot >= 0) Choose(FHot, true);
      break;
    default:
      // Other keys become characters (accelerators); none of them reach anything else.
      Message.Result = 0;
      return;
  }
}

void TMenuWindow::CNChar(TWMKey& Message) {
  Message.Result = 1;
  auto ch = static_cast<char32_t>(Message.CharCode);
  // Only printable ASCII is matched; other characters are swallowed.
  if (ch >= 0x80 || ch < 0x20) return;
  // Lowercased to match GetHotkey's result.
  char key = static_cast<char>(std::tolower(static_cast<int>(ch)));
  std::vector<int> matches;
  for (int i = 0; i < static_cast<int>(FRows.size()); ++i)
    if (Selectable(i) && GetHotkey(FRows[static_cast<size_t>(i)]->Caption()) == key) matches.push_back(i);
  if (matches.size() == 1) {
    // A single match is chosen at once, or has its submenu opened.
    Choose(matches.front(), true);
  } else if (!matches.empty()) {
    // Several items share the accelerator: it moves among them.
    auto next = std::upper_bound(matches.begin(), matches.end(), FHot);
    SetHot(next == matches.end() ? matches.front() : *next);
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties. Menu items are written inside their menu or parent item.

void RegisterMenusClasses() {
  // Names are listed in the order of the enum values.
  RegisterEnum<TPopupAlignment>("TPopupAlignment", {"paLeft", "paRight", "paCenter"});

  RegisterClass<TMenuItem, TComponent>("TMenuItem")
      .Bitmap("Bitmap", &TMenuItem::Bitmap)
      .Prop("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption, std::string())
      .Prop("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
      .Prop("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
      .Prop("Hint", &TMenuItem::Hint, &TMenuItem::SetHint, std::string())
      .Prop("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false)
      .Prop("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
      .Event("OnClick", &TMenuItem::OnClick, &TMenuItem::SetOnClick);

  // Menu items are not a property here; they stream as children through GetChildren.
  RegisterClass<TPopupMenu, TComponent>("TPopupMenu")
      .Prop("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment, paLeft)
      .Prop("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true)
      .Event("OnClose", &TPopupMenu::OnClose, &TPopupMenu::SetOnClose)
      .Event("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::SetOnPopup);
}

}  // namespace vcl
