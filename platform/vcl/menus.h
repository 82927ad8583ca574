// Menus: menu items with their submenus, the popup menu, and the window that shows a popup menu.
//
// Sections: TMenuItem; TPopupMenu; TMenuWindow.
//
// Showing a popup menu (Popup). OnPopup runs first. When the application has a popup handler
// (Application->SetPopupHandler), the handler gets the menu and the screen point and may click an
// item (item->Click(), whose OnClick runs at once); nothing is shown, and OnClose follows. Otherwise the menu shows in a TMenuWindow: a borderless
// form of its own, run modally, which the SDL backend shows as a popup window and which a headless
// modal handler receives like any modal form. When the menu closes, OnClose runs, and then the item
// the user chose, if any, is clicked: its OnClick runs after every menu window is gone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/forms.h"

namespace vcl {

class TPopupMenu;
class TMenuWindow;

// ---------------------------------------------------------------------------------------------
// A menu item. Its subitems (Items) make a submenu. A caption of "-" makes a separator line; '&'
// marks the next character as the item's accelerator ("&&" is a plain '&').
//
// Items hold their subitems without owning them as components: Add, Insert, Delete and Remove
// change the list only (as in the VCL, a deleted item is not freed; its Owner frees it, or the
// program). Clear frees the subitems, and an item frees its subitems when it is destroyed. An item
// being destroyed leaves its parent's list first.
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value) { FRadioItem = Value; }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  // The glyph shown left of the caption (made on first use; empty until a picture is assigned).
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value);
  bool HasBitmap() const;
  // Whether the caption is "-".
  bool IsLine() const { return FCaption == "-"; }

  // Subitems.
  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError "Menu index out of bounds (n)" outside 0..Count-1.
  TMenuItem* Items(int Index) const;
  TMenuItem* Parent() const { return FParent; }
  int MenuIndex() const;
  int IndexOf(const TMenuItem* Item) const;
  // Appends Item (EInvalidOperation "Menu inserted twice" when it already has a parent; "Cannot
  // insert a menu item into itself" when it is this item or one of its parents).
  void Add(TMenuItem* Item);
  // Inserts before Index (0..Count; EListError outside).
  void Insert(int Index, TMenuItem* Item);
  // Takes the item at Index out of the list (EListError outside 0..Count-1); the item is not freed.
  void Delete(int Index);
  void Remove(TMenuItem* Item);
  // Frees every subitem.
  void Clear();
  // The subitem whose caption, without its '&' marks and ignoring case, equals ACaption; null when
  // none does.
  TMenuItem* Find(const std::string& ACaption) const;

  // Runs OnClick when the item is enabled.
  virtual void Click();

  // Streaming: an item lives inside its menu (or parent item), which lists it among its children.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }

 private:
  friend class TPopupMenu;
  void CheckInsert(TMenuItem* Item) const;

  TPopupMenu* FMenu = nullptr;  // the menu whose root item this is

  std::string FCaption;
  bool FEnabled = true;
  bool FChecked = false;
  bool FVisible = true;
  bool FRadioItem = false;
  std::string FHint;
  std::unique_ptr<TBitmap> FBitmap;
  TMenuItem* FParent = nullptr;
  std::vector<TMenuItem*> FItems;
  TNotifyEvent FOnClick;
};

// The caption without its '&' marks ("&&" stays one '&'), and the accelerator character (lower
// case, 0 when none).
std::string StripHotkey(const std::string& Caption);
char GetHotkey(const std::string& Caption);

// ---------------------------------------------------------------------------------------------
enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TComponent, public IPopupMenu {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // The menu's items (the root item, owned by the menu).
  TMenuItem* Items() const { return FItems.get(); }
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
  // The control whose right click showed the menu last (null after Popup called directly).
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);
  TPoint PopupPoint() const { return FPopupPoint; }

  // Shows the menu at screen point (X, Y) and returns when it has closed (see the unit comment).
  virtual void Popup(int X, int Y);
  // The item chosen by the last Popup (null when none was).
  TMenuItem* ChosenItem() const { return FChosen; }

  const TNotifyEvent& OnPopup() const { return FOnPopup; }
  void SetOnPopup(TNotifyEvent Value) { FOnPopup = std::move(Value); }
  const TNotifyEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent Value) { FOnClose = std::move(Value); }

  // IPopupMenu.
  bool PopupAuto() const override { return FAutoPopup; }
  void PopupFor(TControl* Control, int X, int Y) override;

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 protected:
  virtual void DoPopup(TObject* Sender);
  virtual void DoClose();

 private:
  std::unique_ptr<TMenuItem> FItems;
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
  TComponent* FPopupComponent = nullptr;
  TPoint FPopupPoint;
  TMenuItem* FChosen = nullptr;
  bool FShowing = false;
  TNotifyEvent FOnPopup, FOnClose;
};

// ---------------------------------------------------------------------------------------------
// The window of one menu level: a borderless form at a screen point, listing the visible subitems
// of its item. A submenu opens in a window of its own, run modally inside its parent's run, at the
// right of its item (at the left when the screen ends), and holds the pointer, so that the pointer
// over a parent level or outside every level reaches it.
//
// Look (this library's choice): a raised 3-D frame (cl3DLight and clBtnHighlight above and left,
// cl3DDkShadow and clBtnShadow below and right) round a clMenu face; rows of ItemHeight (the text
// height + 6, at least 18) and separators of 9 pixels with an etched line; a 20-pixel glyph column
// with the bitmap or, for a checked item, a check mark (a dot for a radio item); the caption in
// clMenuText with its accelerator underlined, or engraved when disabled; an arrow at the right of an
// item with a submenu; the item under the pointer or chosen by the keys in clHighlight with
// clHighlightText.
//
// Mouse: moving over an item makes it current and opens its submenu; a release (or a press) on an
// enabled item without a submenu chooses it; a press outside every level closes the menu; the
// pointer over a parent level closes the levels below it, which then follows the pointer.
// Keys: Up, Down the previous / next enabled item (wrapping); Right or Enter on an item with a
// submenu opens it with its first item current; Left or Esc closes this level (the whole menu at
// the top level); Enter or Space chooses the current item; a character chooses the item whose
// accelerator it is (or opens its submenu).
class TMenuWindow : public TCustomForm {
 public:
  TMenuWindow(TMenuItem* Item, TMenuWindow* ParentWindow);
  ~TMenuWindow() override;

  TMenuItem* MenuItem() const { return FItem; }
  TMenuWindow* ParentWindow() const { return FParentWindow; }
  // The open submenu's window (null when none is open).
  TMenuWindow* SubmenuWindow() const { return FSubmenu; }
  // The subitems in display order (visible ones only), and the row of each in client coordinates.
  const std::vector<TMenuItem*>& Rows() const { return FRows; }
  TRect ItemRect(int Row) const;
  // The current row (-1: none), and its item.
  int HotRow() const { return FHot; }
  TMenuItem* HotItem() const;
  int ItemHeight() const { return FItemHeight; }
  // The item the user chose in this run of the menu (shared by all levels; null so far).
  TMenuItem* Chosen() const;

  // Places the window with its top-left corner at screen point (X, Y), kept on the screen.
  void PlaceAt(int X, int Y);
  // Where the pointer is, in screen coordinates, for a level that holds it: moves and presses over
  // another level or outside every level (see the class comment).
  void TrackPointer(TPoint Screen, bool Press, bool Release);

  void Dispatch(TMessage& Message) override;

 protected:
  void Paint() override;
  void CNKeyDown(TWMKey& Message) override;
  void CNChar(TWMKey& Message) override;
  void WMMouseMove(TWMMouse& Message) override;
  void WMLButtonDown(TWMMouse& Message) override;
  void WMLButtonUp(TWMMouse& Message) override;
  void WMRButtonDown(TWMMouse& Message) override;
  void WMRButtonUp(TWMMouse& Message) override;
  void DoShow() override;

 private:
  friend class TPopupMenu;
  struct TTrack {
    TMenuItem* Chosen = nullptr;
    bool CloseAll = false;
    bool Pending = false;  // a lower level closed for the pointer at Pointer
    TPoint Pointer;
    bool PointerPress = false;
    bool PointerRelease = false;
  };

  void Layout();
  int RowAt(TPoint Client) const;
  bool Selectable(int Row) const;
  void SetHot(int Row);
  void MoveHot(int Delta);
  void Choose(int Row, bool FromKeys);
  void OpenSubmenu(int Row, bool SelectFirst);
  void CloseLevel(bool All);
  void PaintRow(TCanvas* C, int Row);

  TMenuItem* FItem;
  TMenuWindow* FParentWindow;
  std::shared_ptr<TTrack> FTrack;
  TMenuWindow* FSubmenu = nullptr;
  std::vector<TMenuItem*> FRows;
  std::vector<TRect> FRects;
  int FItemHeight = 18;
  int FHot = -1;
  int FPendingOpen = -1;
  bool FPressed = false;  // a button went down inside this level
};

}  // namespace vcl
