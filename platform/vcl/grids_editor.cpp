// Grids: editor mode and the editing hooks, the in-place editor and the pick-list editor with its
// drop-down list. The grid reads the cell's text with GetEditText when the editor shows and commits
// it with SetEditText when the editor goes (see the unit header).
//
// Sections: the grid's editor mode; TInplaceEdit; TInplaceEditList (its list is a TDropDownList).

#include <algorithm>

#include "vcl/dropdownlist.h"
#include "vcl/forms.h"
#include "vcl/grids.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// The grid's editor mode

std::string TCustomGrid::GetEditText(int, int) { return std::string(); }
// Like GetEditText above, these base hooks hold no cell data. A commit is dropped, every cell uses
// esSimple and no cell has a mask, so a descendant overrides them to store and shape cell text.
void TCustomGrid::SetEditText(int, int, const std::string&) {}
TEditStyle TCustomGrid::GetEditStyle(int, int) { return esSimple; }
std::string TCustomGrid::GetEditMask(int, int) { return std::string(); }

// Editing is offered only with goEditing set, without goRowSelect, and never at design time.
bool TCustomGrid::CanEditShow() const {
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) &&
         !ComponentState().Contains(csDesigning);
}

// ShowEditor calls this only while FInplaceEdit is null. If an override returns nullptr, the grid
// still enters editor mode with GetEditText as its start text, but it shows no control.
TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

// When true, SetEditorMode refuses to leave editor mode. In KeyNavigate, Escape restores the start
// text instead of closing, and in KeyPress, Enter commits through UpdateText while the editor
// stays open.
bool TCustomGrid::AlwaysShowEditor() const {
  return FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor) && CanEditShow();
}

void TCustomGrid::SetEditorMode(bool Value) {
  if (Value == FEditorMode) return;
  if (!Value && AlwaysShowEditor()) return;  // locked in edit mode
  if (Value) {
    if (CanEditShow()) ShowEditor();
  } else {
    HideEdit(false);
  }
}

// Moving to another cell while editing first commits the old cell through HideEdit(false), then
// binds the editor to FCurrent.
void TCustomGrid::ShowEditor() {
  if (!CanEditShow()) return;
  if (FEditorMode && FEditCell == FCurrent) return;
  if (FEditorMode) HideEdit(false);
  // UpdateContents and GetEditText can run descendant code. Afterwards self and FEditorMode are
  // checked, so a grid that went away or a nested HideEdit ends the show.
  TControlRef self = Ref();
  FEditCell = FCurrent;
  FEditorMode = true;
  // This runs before UpdateEdit, which hides the editor when the cell's CellRect is empty.
  ClampInView(FCurrent);
  if (FInplaceEdit == nullptr) {
    FInplaceEdit = CreateEditor();
    if (FInplaceEdit != nullptr) {
      // FGrid is set here because the constructor only fills it when the owner cast to TCustomGrid
      // succeeds, and an overriding CreateEditor may pass another owner.
      FInplaceEdit->FGrid = this;
      // The editor stays hidden until UpdateEdit gives it the cell's bounds.
      FInplaceEdit->SetVisible(false);
      FInplaceEdit->SetParent(this);
    }
  }
  if (FInplaceEdit != nullptr) {
    FInplaceEdit->SetColor(Color());
    FInplaceEdit->UpdateContents();
    if (!self || !FEditorMode) return;
    // FEditStartText is the baseline for commits: HideEdit and UpdateText call SetEditText only
    // when the text differs from it. If a cell reads "12" and the user types and then restores
    // "12", nothing is committed.
    FEditStartText = FInplaceEdit->Text();
  } else {
    FEditStartText = GetEditText(FEditCell.X, FEditCell.Y);
    if (!self || !FEditorMode) return;
  }
  UpdateEdit();
  // Focus moves to the editor only if the grid itself has focus, so opening the editor from code
  // on an unfocused grid leaves focus where it is.
  if (FInplaceEdit != nullptr && Focused() && FInplaceEdit->CanFocus()) FInplaceEdit->SetFocus();
  InvalidateGrid();
}

void TCustomGrid::HideEditor() { HideEdit(false); }

// The cell, text and focus are captured before editor mode is cleared. Any call that re-enters
// while the editor hides, such as the editor's kill-focus calling UpdateText, then sees
// FEditorMode false and commits nothing.
void TCustomGrid::HideEdit(bool Cancel) {
  if (!FEditorMode) return;
  const TGridCoord cell = FEditCell;
  // Without an editor control the text equals the baseline, so nothing is committed.
  const std::string text = FInplaceEdit != nullptr ? FInplaceEdit->Text() : FEditStartText;
  const bool hadFocus = FInplaceEdit != nullptr && FInplaceEdit->Focused();
  FEditorMode = false;
  FEditCell = {-1, -1};
  TControlRef self = Ref();
  if (FInplaceEdit != nullptr) {
    // An open pick list closes without taking its hot item.
    if (auto* list = dynamic_cast<TInplaceEditList*>(FInplaceEdit)) list->CloseUp(false);
    FInplaceEdit->SetVisible(false);
  }
  // Focus goes back to the grid only when the editor held it, so the hidden control keeps no
  // keyboard focus.
  if (hadFocus && CanFocus()) SetFocus();
  if (!self) return;
  InvalidateGrid();
  // The commit comes last. Cancel (Escape through KeyNavigate) or unchanged text skips
  // SetEditText.
  if (!Cancel && text != FEditStartText) SetEditText(cell.X, cell.Y, text);
}

// Commits the text while the editor stays open. Resetting the baseline first keeps a later
// HideEdit from committing the same text again.
void TCustomGrid::UpdateText() {
  if (!FEditorMode || FInplaceEdit == nullptr) return;
  const std::string text = FInplaceEdit->Text();
  if (text == FEditStartText) return;
  FEditStartText = text;
  SetEditText(FEditCell.X, FEditCell.Y, text);
}

void TCustomGrid::UpdateEdit() {
  if (!FEditorMode || FInplaceEdit == nullptr) return;
  const TRect r = CellRect(FEditCell.X, FEditCell.Y);
  // A cell with no visible rectangle hides the control, but editor mode stays on.
  if (r.IsEmpty()) {
    FInplaceEdit->SetVisible(false);
    return;
  }
  FInplaceEdit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  FInplaceEdit->SetVisible(true);
}

// ---------------------------------------------------------------------------------------------
// TInplaceEdit

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomEdit(AOwner), FGrid(dynamic_cast<TCustomGrid*>(AOwner)) {
  // The editor is borderless, not auto-sized and out of the tab order, so it fills exactly the
  // cell rectangle UpdateEdit gives it.
  SetBorderStyle(bsNone);
  SetAutoSize(false);
  SetTabStop(false);
}

// Loads the text of the grid's FEditCell and selects all of it, so the first typed character
// replaces the cell text.
void TInplaceEdit::UpdateContents() {
  if (FGrid == nullptr) return;
  SetText(FGrid->GetEditText(FGrid->FEditCell.X, FGrid->FEditCell.Y));
  SelectAll();
}

// The edit handles each key first. Keys it has no use for are zeroed here and passed to the grid's
// KeyDown as a copy. For example, Left with no selection and the caret at 0 moves to the previous
// cell, while at caret 3 it only moves the caret.
void TInplaceEdit::KeyDown(WORD& Key, TShiftState Shift) {
  TControlRef self = Ref();
  TCustomEdit::KeyDown(Key, Shift);
  if (!self || Key == 0 || FGrid == nullptr) return;
  const bool ctrl = Shift.Contains(ssCtrl);
  bool forward = false;
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    // Escape goes to the grid, whose KeyNavigate restores the start text or cancels the edit.
    case VK_ESCAPE:
      forward = true;
      break;
    case VK_LEFT:
      forward = SelLength() == 0 && SelStart() == 0;
      break;
    case VK_RIGHT:
      forward = SelLength() == 0 && SelStart() == GetTextLen();
      break;
    case VK_HOME:
    case VK_END:
      // Plain Home and End move the caret; only with Ctrl do they jump to the grid's first or last
      // cell.
      forward = ctrl;
      break;
    case VK_TAB:
      forward = FGrid->Options().Contains(goTabs);
      break;
    default:
      break;
  }
  if (!forward) return;
  WORD gridKey = Key;
  Key = 0;
  FGrid->KeyDown(gridKey, Shift);
}

// Enter, Tab and Esc characters are dropped from the edit. Only Enter goes on to the grid's
// KeyPress, which commits or toggles editor mode.
void TInplaceEdit::KeyPress(char32_t& Key) {
  TControlRef self = Ref();
  TCustomEdit::KeyPress(Key);
  if (!self || Key == 0 || FGrid == nullptr) return;
  if (Key == U'\r' || Key == U'\t' || Key == 27) {
    char32_t gridKey = Key;
    Key = 0;
    if (gridKey == U'\r') FGrid->KeyPress(gridKey);
  }
}

void TInplaceEdit::WMGetDlgCode(TWMGetDlgCode& Message) {
  TCustomEdit::WMGetDlgCode(Message);
  // Enter and Esc belong to the editor (not to a default button); Tab only with goTabs.
  if (Message.CharCode != VK_TAB) Message.Result |= DLGC_WANTALLKEYS;
  if (FGrid != nullptr && FGrid->Options().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
}

// When focus goes anywhere but the grid, the text is committed through UpdateText and editor mode
// stays on. When focus goes to the grid, committing is left to the grid.
void TInplaceEdit::WMKillFocus(TWMKillFocus& Message) {
  TControlRef self = Ref();
  TCustomEdit::WMKillFocus(Message);
  if (!self || FGrid == nullptr) return;
  TWinControl* next = FindControl(Message.FocusedWnd);
  if (next != FGrid) FGrid->UpdateText();
}

// Wheel messages go to the grid when there is one, so the wheel over the editor scrolls the grid's
// rows.
bool TInplaceEdit::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  return FGrid != nullptr ? FGrid->DoMouseWheelDown(Shift, MousePos) : TCustomEdit::DoMouseWheelDown(Shift, MousePos);
}

bool TInplaceEdit::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  return FGrid != nullptr ? FGrid->DoMouseWheelUp(Shift, MousePos) : TCustomEdit::DoMouseWheelUp(Shift, MousePos);
}

// ---------------------------------------------------------------------------------------------
// TInplaceEditList

TInplaceEditList::TInplaceEditList(TComponent* AOwner)
    : TInplaceEdit(AOwner), FPickList(std::make_unique<TStringList>()) {
  // The drop-down shows FPickList's strings, and each pick from it goes to Pick, which accepts the
  // item.
  FList = new TDropDownList(this);
  FList->SetItems(FPickList.get());
  FList->SetColor(clWindow);
  FList->SetOnPick([this](int Index) { Pick(Index); });
}

// FList is deleted here, before the FPickList member that serves as its items is destroyed.
TInplaceEditList::~TInplaceEditList() {
  delete FList;
  FList = nullptr;
}

TStrings* TInplaceEditList::PickList() const { return FPickList.get(); }

// A style change first closes an open list, so a list is never left showing for esSimple or
// esEllipsis.
void TInplaceEditList::SetEditStyle(TEditStyle Value) {
  if (Value == FEditStyle) return;
  CloseUp(false);
  FEditStyle = Value;
  Invalidate();
}

// The value is held at one row or more.
void TInplaceEditList::SetDropDownRows(int Value) { FDropDownRows = std::max(Value, 1); }

// The button is a strip ButtonWidth wide at the right of the client area. The max keeps it inside
// a narrow client: with a 15-pixel client and a 20-pixel ButtonWidth, it spans 0..15.
TRect TInplaceEditList::ButtonRect() const {
  if (FEditStyle == esSimple) return TRect();
  const TRect client = ClientRect();
  return TRect(std::max(client.Left, client.Right - ButtonWidth), client.Top, client.Right, client.Bottom);
}

TRect TInplaceEditList::TextArea() const {
  TRect area = TInplaceEdit::TextArea();
  // The text area stops where the button begins.
  if (FEditStyle != esSimple) area.Right = ButtonRect().Left;
  return area;
}

void TInplaceEditList::PaintExtras() {
  const TRect button = ButtonRect();
  if (button.IsEmpty()) return;
  TCanvas* c = Canvas();
  const TRect face = DrawButtonFrame(c, button, FButtonDown ? TEdge::Sunken : TEdge::Raised, clBtnFace);
  if (FEditStyle == esPickList) {
    DrawArrow(c, face, adDown, clBtnText);
  } else {
    // Three dots in the middle of the face.
    const int cx = (face.Left + face.Right) / 2 + (FButtonDown ? 1 : 0);
    const int cy = (face.Top + face.Bottom) / 2 + (FButtonDown ? 1 : 0);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnText);
    // Draws three 2x2 dots at cx-4, cx and cx+4. While the button is pressed they shift one pixel
    // right and down.
    for (int dx : {-4, 0, 4}) c->FillRect(TRect(cx + dx - 1, cy, cx + dx + 1, cy + 2));
  }
}

// Returns false outside the button, which leaves the press to normal edit handling. A press
// focuses the editor and toggles the list for esPickList; esEllipsis acts on release in
// ExtrasMouseUp.
bool TInplaceEditList::ExtrasMouseDown(TPoint P) {
  if (!ButtonRect().Contains(P)) return false;
  if (!Focused() && CanFocus()) SetFocus();
  FButtonDown = true;
  Invalidate();
  if (FEditStyle == esPickList) {
    if (FListVisible) {
      CloseUp(false);
    } else {
      DropDown();
    }
  }
  return true;
}

void TInplaceEditList::ExtrasMouseUp() {
  if (!FButtonDown) return;
  FButtonDown = false;
  Invalidate();
  if (FEditStyle == esEllipsis) EditButtonClick();
}

void TInplaceEditList::EditButtonClick() {
  // The handler gets the grid as sender when there is one, otherwise this editor.
  if (FOnEditButtonClick) FOnEditButtonClick(Grid() != nullptr ? static_cast<TObject*>(Grid()) : this);
}

// Measures "Wg" in the editor's font on the list canvas, with a floor of 1 pixel.
int TInplaceEditList::ItemHeight() {
  TCanvas* c = FList->Canvas();
  c->Font()->Assign(Font());
  return std::max(1, c->TextHeight("Wg"));
}

int TInplaceEditList::VisibleItems() const {
  // For example, with 8 drop-down rows and 3 items this gives 3, and with no items it gives 1.
  return std::max(1, std::min(FDropDownRows, FPickList->Count()));
}

// Order matters here: the list is closed and cleared, then the cell's style is read, and only
// esPickList asks FOnGetPickListItems for items. After that the inherited call loads the text.
void TInplaceEditList::UpdateContents() {
  CloseUp(false);
  FPickList->Clear();
  TCustomGrid* grid = Grid();
  if (grid != nullptr) {
    const TGridCoord cell = grid->FEditCell;
    SetEditStyle(grid->GetEditStyle(cell.X, cell.Y));
    if (FEditStyle == esPickList && FOnGetPickListItems) FOnGetPickListItems(cell.X, cell.Y, FPickList.get());
  }
  TInplaceEdit::UpdateContents();
}

void TInplaceEditList::DropDown() {
  // Nothing opens if the list is already open, the style is not esPickList, the list is empty, or
  // there is no parent form.
  if (FListVisible || FEditStyle != esPickList || FPickList->Count() == 0) return;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return;
  const int rows = VisibleItems();
  const int itemHeight = ItemHeight();
  // For example, 3 rows of 16 pixels give a height of 50.
  const int height = rows * itemHeight + 2;
  const TPoint below = ClientToParent({0, Height()}, form);
  const TPoint above = ClientToParent({0, 0}, form);
  // The list opens below the editor unless it would pass the form's bottom and still fits above.
  // With a form client height of 300, an editor bottom at 280 and its top at 260, a 50-pixel list
  // goes at 210. If the space above is also too small, it opens below anyway.
  const int top = below.Y + height <= form->ClientHeight() || above.Y - height < 0 ? below.Y : above.Y - height;
  FList->Reset(-1);
  FList->SetFont(Font());
  FList->SetItemHeight(itemHeight);
  FList->SetParent(form);
  FList->SetBounds(below.X, top, std::max(Width(), 2 * ButtonWidth), height);
  // The item matching the current text is highlighted; IndexOf gives -1 when the text is not in
  // the list.
  FList->SetHot(FPickList->IndexOf(Text()));
  FList->BringToFront();
  FList->SetVisible(true);
  FListVisible = true;
}

void TInplaceEditList::CloseUp(bool Accept) {
  if (!FListVisible) return;
  FListVisible = false;
  FList->SetVisible(false);
  // Hot is read before Reset(-1) clears it. Only an index inside FPickList sets the text.
  const int hot = FList->Hot();
  FList->Reset(-1);
  if (Accept && hot >= 0 && hot < FPickList->Count()) {
    SetText(FPickList->Strings(hot));
    SelectAll();
  }
}

// These report geometry only while the list is open; otherwise they give an empty rect and -1.
TRect TInplaceEditList::ListBounds() const { return FListVisible ? FList->BoundsRect() : TRect(); }

TRect TInplaceEditList::ListItemRect(int Index) const { return FListVisible ? FList->ItemRect(Index) : TRect(); }

int TInplaceEditList::ListItemIndex() const { return FListVisible ? FList->Hot() : -1; }

// A pick from the list marks the item hot and accepts it.
void TInplaceEditList::Pick(int Index) {
  FList->SetHot(Index);
  CloseUp(true);
}

void TInplaceEditList::KeyDown(WORD& Key, TShiftState Shift) {
  // Alt+Down and F4 toggle the list, but only for esPickList.
  const bool toggle = (Key == VK_DOWN && Shift.Contains(ssAlt)) || Key == VK_F4;
  if (toggle && FEditStyle == esPickList) {
    if (FListVisible) {
      CloseUp(false);
    } else {
      DropDown();
    }
    Key = 0;
    return;
  }
  // While the list is open, Escape closes it. Keys the list navigates with are consumed, and any
  // other key falls through to the editor.
  if (FListVisible) {
    if (Key == VK_ESCAPE) {
      CloseUp(false);
    } else if (!FList->Navigate(Key)) {
      TInplaceEdit::KeyDown(Key, Shift);
      return;
    }
    Key = 0;
    return;
  }
  // Ctrl+Enter runs the ellipsis button action from the keyboard.
  if (Key == VK_RETURN && Shift.Contains(ssCtrl) && FEditStyle == esEllipsis) {
    Key = 0;
    EditButtonClick();
    return;
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditList::KeyPress(char32_t& Key) {
  // While the list is open, the Enter character accepts the hot item. The Esc character is only
  // swallowed, since KeyDown already closed the list on VK_ESCAPE.
  if (FListVisible && Key == U'\r') {
    Key = 0;
    CloseUp(true);
    return;
  }
  if (FListVisible && Key == 27) {
    Key = 0;
    return;
  }
  TInplaceEdit::KeyPress(Key);
}

void TInplaceEditList::WMKillFocus(TWMKillFocus& Message) {
  // The list closes without accepting before the inherited handler commits the text.
  CloseUp(false);
  TInplaceEdit::WMKillFocus(Message);
}

}  // namespace vcl
