// Grids: editor mode and the editing hooks, the in-place editor and the pick-list editor with its
// drop-down list. The grid reads the cell's text with GetEditText when the editor shows and commits
// it with SetEditText when the editor goes (see the unit header).
//
// Sections: the grid's editor mode; TInplaceEdit; the pick list's popup; TInplaceEditList.

#include <algorithm>

#include "vcl/forms.h"
#include "vcl/grids.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// The grid's editor mode

std::string TCustomGrid::GetEditText(int, int) { return std::string(); }
void TCustomGrid::SetEditText(int, int, const std::string&) {}
TEditStyle TCustomGrid::GetEditStyle(int, int) { return esSimple; }
std::string TCustomGrid::GetEditMask(int, int) { return std::string(); }

bool TCustomGrid::CanEditShow() const {
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) &&
         !ComponentState().Contains(csDesigning);
}

TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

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

void TCustomGrid::ShowEditor() {
  if (!CanEditShow()) return;
  if (FEditorMode && FEditCell == FCurrent) return;
  if (FEditorMode) HideEdit(false);
  TControlRef self = Ref();
  FEditCell = FCurrent;
  FEditorMode = true;
  ClampInView(FCurrent);
  if (FInplaceEdit == nullptr) {
    FInplaceEdit = CreateEditor();
    if (FInplaceEdit != nullptr) {
      FInplaceEdit->FGrid = this;
      FInplaceEdit->SetVisible(false);
      FInplaceEdit->SetParent(this);
    }
  }
  if (FInplaceEdit != nullptr) {
    FInplaceEdit->SetColor(Color());
    FInplaceEdit->UpdateContents();
    if (!self || !FEditorMode) return;
    FEditStartText = FInplaceEdit->Text();
  } else {
    FEditStartText = GetEditText(FEditCell.X, FEditCell.Y);
    if (!self || !FEditorMode) return;
  }
  UpdateEdit();
  if (FInplaceEdit != nullptr && Focused() && FInplaceEdit->CanFocus()) FInplaceEdit->SetFocus();
  InvalidateGrid();
}

void TCustomGrid::HideEditor() { HideEdit(false); }

void TCustomGrid::HideEdit(bool Cancel) {
  if (!FEditorMode) return;
  const TGridCoord cell = FEditCell;
  const std::string text = FInplaceEdit != nullptr ? FInplaceEdit->Text() : FEditStartText;
  const bool hadFocus = FInplaceEdit != nullptr && FInplaceEdit->Focused();
  FEditorMode = false;
  FEditCell = {-1, -1};
  TControlRef self = Ref();
  if (FInplaceEdit != nullptr) {
    if (auto* list = dynamic_cast<TInplaceEditList*>(FInplaceEdit)) list->CloseUp(false);
    FInplaceEdit->SetVisible(false);
  }
  if (hadFocus && CanFocus()) SetFocus();
  if (!self) return;
  InvalidateGrid();
  if (!Cancel && text != FEditStartText) SetEditText(cell.X, cell.Y, text);
}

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
  SetBorderStyle(bsNone);
  SetAutoSize(false);
  SetTabStop(false);
}

void TInplaceEdit::UpdateContents() {
  if (FGrid == nullptr) return;
  SetText(FGrid->GetEditText(FGrid->FEditCell.X, FGrid->FEditCell.Y));
  SelectAll();
}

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

void TInplaceEdit::WMKillFocus(TWMKillFocus& Message) {
  TControlRef self = Ref();
  TCustomEdit::WMKillFocus(Message);
  if (!self || FGrid == nullptr) return;
  TWinControl* next = FindControl(Message.FocusedWnd);
  if (next != FGrid) FGrid->UpdateText();
}

bool TInplaceEdit::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  return FGrid != nullptr ? FGrid->DoMouseWheelDown(Shift, MousePos) : TCustomEdit::DoMouseWheelDown(Shift, MousePos);
}

bool TInplaceEdit::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  return FGrid != nullptr ? FGrid->DoMouseWheelUp(Shift, MousePos) : TCustomEdit::DoMouseWheelUp(Shift, MousePos);
}

// ---------------------------------------------------------------------------------------------
// The pick list's popup: a framed list on the editor's form. It never takes the focus; the editor
// keeps it and steers the list.

class TInplaceEditList::TPickListPopup : public TCustomControl {
 public:
  TPickListPopup(TInplaceEditList* AEditor) : TCustomControl(AEditor), FEditor(AEditor) {
    FControlStyle = FControlStyle + TControlStyle{csOpaque, csCaptureMouse};
    SetTabStop(false);
    SetVisible(false);
  }

  detail::TPlainScrollBar Bar() const {
    detail::TPlainScrollBar bar;
    const int count = FEditor->FPickList->Count();
    const int rows = FEditor->VisibleItems();
    if (count <= rows) return bar;
    bar.Vertical = true;
    bar.Bounds = TRect(Width() - 1 - detail::kScrollBarSize, 1, Width() - 1, Height() - 1);
    bar.Min = 0;
    bar.Max = count;
    bar.Page = rows;
    bar.Position = FEditor->FListTop;
    return bar;
  }

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    c->Font()->Assign(FEditor->Font());
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWindowFrame);
    c->FrameRect(TRect(0, 0, Width(), Height()));
    const detail::TPlainScrollBar bar = Bar();
    const int right = bar.Bounds.IsEmpty() ? Width() - 1 : bar.Bounds.Left;
    const int h = FEditor->ItemHeight();
    int y = 1;
    for (int i = FEditor->FListTop; i < FEditor->FPickList->Count() && y < Height() - 1; ++i, y += h) {
      const bool hot = i == FEditor->FHot;
      c->Brush()->SetColor(hot ? clHighlight : clWindow);
      c->Font()->SetColor(hot ? clHighlightText : FEditor->Font()->Color());
      c->TextRect(TRect(1, y, right, y + h), 3, y, FEditor->FPickList->Strings(i));
    }
    if (y < Height() - 1) {
      c->Brush()->SetColor(clWindow);
      c->FillRect(TRect(1, y, right, Height() - 1));
    }
    bar.Paint(c, true);
  }

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const detail::TPlainScrollBar bar = Bar();
    switch (bar.HitTest({X, Y})) {
      case detail::TPlainScrollBar::hitLineBack: return ScrollTo(FEditor->FListTop - 1);
      case detail::TPlainScrollBar::hitLineForward: return ScrollTo(FEditor->FListTop + 1);
      case detail::TPlainScrollBar::hitPageBack: return ScrollTo(FEditor->FListTop - bar.Page);
      case detail::TPlainScrollBar::hitPageForward: return ScrollTo(FEditor->FListTop + bar.Page);
      case detail::TPlainScrollBar::hitThumb:
        FThumbGrab = Y - bar.ThumbRect().Top;
        return;
      default: break;
    }
    FTracking = true;
    FEditor->SetHot(ItemAt(Y));
  }

  void MouseMove(TShiftState Shift, int X, int Y) override {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FThumbGrab >= 0 && Shift.Contains(ssLeft)) {
      const detail::TPlainScrollBar bar = Bar();
      ScrollTo(bar.PositionAtThumb(Y - FThumbGrab - bar.Track().Top));
    } else if (TRect(0, 0, Width(), Height()).Contains({X, Y}) && (Bar().Bounds.IsEmpty() || X < Bar().Bounds.Left)) {
      FEditor->SetHot(ItemAt(Y));
    }
  }

  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    const bool tracking = FTracking;
    FTracking = false;
    FThumbGrab = -1;
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !tracking) return;
    const int index = TRect(0, 0, Width(), Height()).Contains({X, Y}) ? ItemAt(Y) : -1;
    if (index >= 0) FEditor->Pick(index);
  }

  bool DoMouseWheelDown(TShiftState, TPoint) override {
    ScrollTo(FEditor->FListTop + 1);
    return true;
  }
  bool DoMouseWheelUp(TShiftState, TPoint) override {
    ScrollTo(FEditor->FListTop - 1);
    return true;
  }

 public:
  void ScrollTo(int Top) {
    const int limit = std::max(0, FEditor->FPickList->Count() - FEditor->VisibleItems());
    Top = std::clamp(Top, 0, limit);
    if (Top == FEditor->FListTop) return;
    FEditor->FListTop = Top;
    Invalidate();
  }
  int ItemAt(int Y) const {
    if (Y < 1) return -1;
    const int index = FEditor->FListTop + (Y - 1) / std::max(1, FEditor->ItemHeight());
    return index < FEditor->FPickList->Count() ? index : -1;
  }

 private:
  TInplaceEditList* FEditor;
  bool FTracking = false;
  int FThumbGrab = -1;
};

// ---------------------------------------------------------------------------------------------
// TInplaceEditList

TInplaceEditList::TInplaceEditList(TComponent* AOwner)
    : TInplaceEdit(AOwner), FPickList(std::make_unique<TStringList>()) {
  FList = new TPickListPopup(this);
}

TInplaceEditList::~TInplaceEditList() {
  delete FList;
  FList = nullptr;
}

TStrings* TInplaceEditList::PickList() const { return FPickList.get(); }

void TInplaceEditList::SetEditStyle(TEditStyle Value) {
  if (Value == FEditStyle) return;
  CloseUp(false);
  FEditStyle = Value;
  Invalidate();
}

void TInplaceEditList::SetDropDownRows(int Value) { FDropDownRows = std::max(Value, 1); }

TRect TInplaceEditList::ButtonRect() const {
  if (FEditStyle == esSimple) return TRect();
  const TRect client = ClientRect();
  return TRect(std::max(client.Left, client.Right - ButtonWidth), client.Top, client.Right, client.Bottom);
}

TRect TInplaceEditList::TextArea() const {
  TRect area = TInplaceEdit::TextArea();
  if (FEditStyle != esSimple) area.Right = ButtonRect().Left;
  return area;
}

void TInplaceEditList::PaintExtras() {
  const TRect button = ButtonRect();
  if (button.IsEmpty()) return;
  TCanvas* c = Canvas();
  const TRect face = detail::DrawButtonFrame(c, button, FButtonDown, clBtnFace);
  if (FEditStyle == esPickList) {
    detail::DrawArrow(c, face, detail::adDown, clBtnText);
  } else {
    // Three dots in the middle of the face.
    const int cx = (face.Left + face.Right) / 2 + (FButtonDown ? 1 : 0);
    const int cy = (face.Top + face.Bottom) / 2 + (FButtonDown ? 1 : 0);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnText);
    for (int dx : {-4, 0, 4}) c->FillRect(TRect(cx + dx - 1, cy, cx + dx + 1, cy + 2));
  }
}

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
  if (FOnEditButtonClick) FOnEditButtonClick(Grid() != nullptr ? static_cast<TObject*>(Grid()) : this);
}

int TInplaceEditList::ItemHeight() {
  TCanvas* c = FList->Canvas();
  c->Font()->Assign(Font());
  return std::max(1, c->TextHeight("Wg"));
}

int TInplaceEditList::VisibleItems() const {
  return std::max(1, std::min(FDropDownRows, FPickList->Count()));
}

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
  if (FListVisible || FEditStyle != esPickList || FPickList->Count() == 0) return;
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return;
  FHot = FPickList->IndexOf(Text());
  const int rows = VisibleItems();
  FListTop = std::clamp(FHot - rows + 1, 0, std::max(0, FPickList->Count() - rows));
  const int height = rows * ItemHeight() + 2;
  const TPoint below = ClientToParent({0, Height()}, form);
  const TPoint above = ClientToParent({0, 0}, form);
  const int top = below.Y + height <= form->ClientHeight() || above.Y - height < 0 ? below.Y : above.Y - height;
  FList->SetParent(form);
  FList->SetBounds(below.X, top, std::max(Width(), 2 * ButtonWidth), height);
  FList->BringToFront();
  FList->SetVisible(true);
  FListVisible = true;
}

void TInplaceEditList::CloseUp(bool Accept) {
  if (!FListVisible) return;
  FListVisible = false;
  FList->SetVisible(false);
  if (Accept && FHot >= 0 && FHot < FPickList->Count()) {
    SetText(FPickList->Strings(FHot));
    SelectAll();
  }
  FHot = -1;
}

TRect TInplaceEditList::ListBounds() const { return FListVisible ? FList->BoundsRect() : TRect(); }

TRect TInplaceEditList::ListItemRect(int Index) const {
  if (!FListVisible || Index < FListTop || Index >= FListTop + VisibleItems()) return TRect();
  const int h = const_cast<TInplaceEditList*>(this)->ItemHeight();
  const detail::TPlainScrollBar bar = FList->Bar();
  const int right = bar.Bounds.IsEmpty() ? FList->Width() - 1 : bar.Bounds.Left;
  const int top = 1 + (Index - FListTop) * h;
  return TRect(1, top, right, top + h);
}

void TInplaceEditList::SetHot(int Index) {
  if (Index < -1 || Index >= FPickList->Count() || Index == FHot) return;
  FHot = Index;
  if (FHot >= 0) {
    const int rows = VisibleItems();
    if (FHot < FListTop) FList->ScrollTo(FHot);
    if (FHot >= FListTop + rows) FList->ScrollTo(FHot - rows + 1);
  }
  FList->Invalidate();
}

void TInplaceEditList::Pick(int Index) {
  FHot = Index;
  CloseUp(true);
}

void TInplaceEditList::KeyDown(WORD& Key, TShiftState Shift) {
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
  if (FListVisible) {
    const int count = FPickList->Count(), page = VisibleItems();
    switch (Key) {
      case VK_UP: SetHot(std::max(0, FHot - 1)); break;
      case VK_DOWN: SetHot(std::min(count - 1, FHot + 1)); break;
      case VK_PRIOR: SetHot(std::max(0, FHot - page)); break;
      case VK_NEXT: SetHot(std::min(count - 1, std::max(0, FHot) + page)); break;
      case VK_HOME: SetHot(0); break;
      case VK_END: SetHot(count - 1); break;
      case VK_ESCAPE: CloseUp(false); break;
      default: TInplaceEdit::KeyDown(Key, Shift); return;
    }
    Key = 0;
    return;
  }
  if (Key == VK_RETURN && Shift.Contains(ssCtrl) && FEditStyle == esEllipsis) {
    Key = 0;
    EditButtonClick();
    return;
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditList::KeyPress(char32_t& Key) {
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
  CloseUp(false);
  TInplaceEdit::WMKillFocus(Message);
}

}  // namespace vcl
