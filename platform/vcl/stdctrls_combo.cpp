// Combo boxes: items, selection and text, the edit part, owner drawing. The drop-down list, keys,
// mouse and focus are in stdctrls_combo_input.cpp.
//
// Sections: the item list and the edit part; construction and properties; selection and text;
// painting.
#include <algorithm>

#include "vcl/dropdownlist.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// The item list and the edit part

class TCustomComboBox::TComboItems : public TStringList {
 public:
  explicit TComboItems(TCustomComboBox* Combo) : FCombo(Combo) {}

  void Clear() override {
    if (Count() > 0) FCleared = true;
    TStringList::Clear();
  }

 protected:
  void Changed() override {
    TStringList::Changed();
    if (UpdateCount() != 0) return;
    bool cleared = FCleared;
    FCleared = false;
    FCombo->ItemsChanged(cleared);
  }

 private:
  TCustomComboBox* FCombo;
  bool FCleared = false;
};

// The edit of csDropDown. The combo box keeps the focus and hands it keys and characters; the edit
// draws as focused while the combo box is, and a press on it focuses the combo box.
class TCustomComboBox::TComboEdit : public TCustomEdit {
 public:
  explicit TComboEdit(TCustomComboBox* Combo) : TCustomEdit(Combo), FCombo(Combo) {
    SetAutoSize(false);
    SetBorderStyle(bsNone);
    SetTabStop(false);
    SetAutoSelect(false);
    SetParentColor(true);
  }
  bool Focused() const override { return FCombo->Focused(); }
  bool CanFocus() const override { return FCombo->CanFocus(); }
  void SetFocus() override { FCombo->SetFocus(); }
  bool Key(WORD K, TShiftState S) { return EditKey(K, S); }
  bool Char(char32_t C) { return EditChar(C); }

 protected:
  void Change() override {
    TControlRef self = Ref();
    TCustomEdit::Change();
    if (self) FCombo->EditChanged();
  }

 private:
  TCustomComboBox* FCombo;
};

// ---------------------------------------------------------------------------------------------
// Construction and properties

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TComboItems>(this)) {
  FControlStyle.Exclude(csClickEvents);
  FControlStyle.Exclude(csDoubleClicks);
  FControlStyle.Include(csOpaque);
  SetTabStop(true);
  TWinControl::SetBorderStyle(bsSingle);
  SetBounds(Left(), Top(), 145, 21);
  UpdateEdit();
}

TCustomComboBox::~TCustomComboBox() {
  MarkDestroying();
  FDropped = false;
  delete FList;
  FList = nullptr;
  delete FEdit;
  FEdit = nullptr;
}

TStrings* TCustomComboBox::Items() const { return FItems.get(); }

void TCustomComboBox::SetItems(TStrings* Value) { FItems->Assign(Value); }

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  FHeights.clear();
  UpdateEdit();
  if (IsListStyle()) {
    FSyncing = true;
    SetText(FItemIndex >= 0 ? FItems->Strings(FItemIndex) : std::string());
    FSyncing = false;
  }
  UpdateHeight();
  Invalidate();
}

void TCustomComboBox::SetDropDownCount(int Value) {
  FDropDownCount = std::max(Value, 1);
  if (FDropped) PlaceList();
}

int TCustomComboBox::ItemHeight() const {
  if (FItemHeight > 0) return FItemHeight;
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  return std::max(c->TextHeight("Wg"), 1);
}

void TCustomComboBox::SetItemHeight(int Value) {
  Value = std::max(Value, 0);
  if (Value == FItemHeight) return;
  FItemHeight = Value;
  FHeights.clear();
  UpdateHeight();
  if (FDropped) PlaceList();
  Invalidate();
}

void TCustomComboBox::SetSorted(bool Value) {
  if (Value == FSorted) return;
  FSorted = Value;
  std::string selected = FItemIndex >= 0 ? FItems->Strings(FItemIndex) : std::string();
  bool had = FItemIndex >= 0;
  FItems->SetSorted(Value);
  if (had) SetItemIndex(FItems->IndexOf(selected));
  Invalidate();
}

void TCustomComboBox::SetMaxLength(int Value) {
  FMaxLength = std::max(Value, 0);
  if (FEdit != nullptr) FEdit->SetMaxLength(FMaxLength);
}

int TCustomComboBox::SelStart() const { return FEdit != nullptr ? FEdit->SelStart() : 0; }
void TCustomComboBox::SetSelStart(int Value) {
  if (FEdit != nullptr) FEdit->SetSelStart(Value);
}
int TCustomComboBox::SelLength() const { return FEdit != nullptr ? FEdit->SelLength() : 0; }
void TCustomComboBox::SetSelLength(int Value) {
  if (FEdit != nullptr) FEdit->SetSelLength(Value);
}
std::string TCustomComboBox::SelText() const { return FEdit != nullptr ? FEdit->SelText() : std::string(); }
void TCustomComboBox::SetSelText(const std::string& Value) {
  if (FEdit != nullptr) FEdit->SetSelText(Value);
}
void TCustomComboBox::SelectAll() {
  if (FEdit != nullptr) FEdit->SelectAll();
}

int TCustomComboBox::FieldHeight() const { return ItemHeight(); }

void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TRect b = BorderInsets();
  (void)AHeight;
  TCustomControl::SetBounds(ALeft, ATop, AWidth, FieldHeight() + 4 + b.Top + b.Bottom);
}

void TCustomComboBox::UpdateHeight() { SetBounds(Left(), Top(), Width(), Height()); }

TRect TCustomComboBox::ButtonRect() const {
  TRect c = ClientRect();
  return {std::max(c.Right - kScrollBarSize, c.Left), c.Top, c.Right, c.Bottom};
}

TRect TCustomComboBox::FieldRect() const {
  TRect c = ClientRect();
  TRect r(c.Left + 1, c.Top + 1, ButtonRect().Left - 1, c.Bottom - 1);
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

void TCustomComboBox::UpdateEdit() {
  if (IsListStyle()) {
    delete FEdit;
    FEdit = nullptr;
    return;
  }
  if (FEdit != nullptr) return;
  FEdit = new TComboEdit(this);
  FEdit->SetMaxLength(FMaxLength);
  FEdit->SetBoundsRect(FieldRect());
  FEdit->SetEnabled(Enabled());
  FEdit->SetParent(this);
  SetEditText(Text());
}

void TCustomComboBox::Resize() {
  if (FEdit != nullptr) FEdit->SetBoundsRect(FieldRect());
  TCustomControl::Resize();
}

void TCustomComboBox::Loaded() {
  TCustomControl::Loaded();
  UpdateHeight();
}

void TCustomComboBox::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  FHeights.clear();
  UpdateHeight();
}

void TCustomComboBox::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  if (FEdit != nullptr) FEdit->SetEnabled(Enabled());
  if (!Enabled()) CloseList(false);
}

void TCustomComboBox::CMVisibleChanged(TMessage& Message) {
  TCustomControl::CMVisibleChanged(Message);
  if (!Visible()) CloseList(false);
}

// ---------------------------------------------------------------------------------------------
// Selection and text

void TCustomComboBox::SetEditText(const std::string& Value) {
  if (FEdit == nullptr || FEdit->Text() == Value) return;
  FSyncing = true;
  try {
    FEdit->SetText(Value);
  } catch (...) {
    FSyncing = false;
    throw;
  }
  FSyncing = false;
}

void TCustomComboBox::SetItemIndex(int Value) {
  if (Value < -1 || Value >= FItems->Count()) return;
  std::string text = Value >= 0 ? FItems->Strings(Value) : std::string();
  FItemIndex = Value;
  FSyncing = true;
  try {
    SetText(text);
  } catch (...) {
    FSyncing = false;
    throw;
  }
  FSyncing = false;
  SetEditText(text);
  if (FEdit != nullptr) FEdit->SelectAll();
  if (FDropped) FList->SetHot(Value);
  Invalidate();
}

void TCustomComboBox::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  if (FSyncing) return;
  FItemIndex = FItems->IndexOf(Text());
  if (IsListStyle()) {
    std::string canonical = FItemIndex >= 0 ? FItems->Strings(FItemIndex) : std::string();
    if (canonical != Text()) {
      FSyncing = true;
      SetText(canonical);
      FSyncing = false;
    }
  } else {
    SetEditText(Text());
  }
  Invalidate();
}

void TCustomComboBox::EditChanged() {
  if (FSyncing || FEdit == nullptr) return;
  FSyncing = true;
  try {
    SetText(FEdit->Text());
  } catch (...) {
    FSyncing = false;
    throw;
  }
  FSyncing = false;
  FItemIndex = FItems->IndexOf(Text());
  if (FDropped && !Text().empty()) {
    std::string prefix = AnsiUpperCase(Text());
    for (int i = 0; i < FItems->Count(); ++i) {
      if (AnsiUpperCase(FItems->Strings(i)).starts_with(prefix)) {
        FList->SetHot(i);
        break;
      }
    }
  }
  Change();
}

void TCustomComboBox::ItemsChanged(bool Cleared) {
  FHeights.clear();
  int count = FItems->Count();
  if (Cleared && count == 0) {
    FItemIndex = -1;
    FSyncing = true;
    SetText("");
    FSyncing = false;
    SetEditText("");
  } else if (FItemIndex >= count) {
    FItemIndex = -1;
    if (IsListStyle()) {
      FSyncing = true;
      SetText("");
      FSyncing = false;
    }
  } else if (IsListStyle() && FItemIndex >= 0 && FItems->Strings(FItemIndex) != Text()) {
    FSyncing = true;
    SetText(FItems->Strings(FItemIndex));
    FSyncing = false;
  }
  if (FDropped) {
    PlaceList();
    FList->ItemsChanged();
  }
  Invalidate();
}

void TCustomComboBox::UserSelect(int Index) {
  if (Index < 0 || Index >= FItems->Count()) return;
  if (Index == FItemIndex && Text() == FItems->Strings(Index)) return;
  TControlRef self = Ref();
  SetItemIndex(Index);
  Click();
  if (self) Select();
}

void TCustomComboBox::Change() {
  TControlRef self = Ref();
  Changed();
  if (self && FOnChange) FOnChange(this);
}

void TCustomComboBox::Select() {
  if (FOnSelect) {
    FOnSelect(this);
  } else {
    Change();
  }
}

void TCustomComboBox::DropDown() {
  if (FOnDropDown) FOnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (FOnCloseUp) FOnCloseUp(this);
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (FOnDrawItem) {
    FOnDrawItem(this, Index, Rect, State);
    return;
  }
  DefaultDrawItem(Index, Rect);
}

void TCustomComboBox::DefaultDrawItem(int Index, const TRect& Rect) {
  TCanvas* c = Canvas();
  c->FillRect(Rect);
  if (Index < 0 || Index >= FItems->Count()) return;
  int y = Rect.Top + (Rect.Height() - c->TextHeight("Wg")) / 2;
  c->TextOut(Rect.Left + 2, y, FItems->Strings(Index));
}

// Draws one item with the canvas prepared as the class comment says. The canvas draws where it is
// bound now (the list while the list paints, the combo box otherwise).
void TCustomComboBox::DrawListItem(int Index, const TRect& Rect, TOwnerDrawState State, bool UseVirtual) {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Brush()->SetColor(Color());
  if (State.Contains(odSelected)) {
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  } else if (!Enabled()) {
    c->Font()->SetColor(clGrayText);
  }
  if (UseVirtual) {
    TControlRef self = Ref();
    DrawItem(Index, Rect, State);
    if (!self) return;
    if (State.Contains(odFocused)) c->DrawFocusRect(Rect);
  } else {
    DefaultDrawItem(Index, Rect);
  }
}

void TCustomComboBox::Paint() {
  TCanvas* c = Canvas();
  TRect client = ClientRect();
  c->Brush()->SetColor(Color());
  c->FillRect(client);
  TRect button = ButtonRect();
  TRect face = DrawButtonFrame(c, button, (FButtonDown && FDropped) ? TEdge::Sunken : TEdge::Raised, clBtnFace);
  if (FButtonDown && FDropped) face.Offset(1, 1);
  DrawArrow(c, face, adDown, Enabled() ? clBtnText : clGrayText);
  if (!IsListStyle()) return;
  TRect field = FieldRect();
  const bool focusLook = Focused() && !FDropped;
  TOwnerDrawState state{odComboBoxEdit};
  if (focusLook) state = state + TOwnerDrawState{odSelected, odFocused};
  if (!Enabled()) state.Include(odDisabled);
  if (IsOwnerDraw() && FItemIndex >= 0) {
    DrawListItem(FItemIndex, field, state, true);
    return;
  }
  DrawListItem(FItemIndex, field, state, false);
  if (focusLook) c->DrawFocusRect(field);
}

}  // namespace vcl
