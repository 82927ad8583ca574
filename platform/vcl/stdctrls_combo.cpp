// Combo boxes: items, selection and text, the edit part, the drop-down list with its mouse and
// keys, typed search, owner drawing.
//
// Sections: the item list, the edit part and the list control; construction and properties;
// selection and text; the drop-down list; keys; mouse; focus; painting.
#include <algorithm>

#include "vcl/dropdownlist.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

// When more than this many milliseconds of Application->Now() pass between typed characters,
// SearchItem clears the accumulated search text and starts a new search.
constexpr int kSearchPauseMs = 1000;
// Rows moved per wheel notch, both as the open list's own wheel step and in the combo box's wheel
// handlers.
constexpr int kWheelItems = 3;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The item list and the edit part

class TCustomComboBox::TComboItems : public TStringList {
 public:
  explicit TComboItems(TCustomComboBox* Combo) : FCombo(Combo) {}

  // Records the clear only when items were present, so clearing an already empty list does not
  // make ItemsChanged blank the text.
  void Clear() override {
    if (Count() > 0) FCleared = true;
    TStringList::Clear();
  }

 protected:
  // Reports to the combo box only outside a BeginUpdate batch, so a batch reports once at its end.
  // The cleared flag is read and reset before the call, so one clear is reported exactly once even
  // if the handler changes the items again.
  void Changed() override {
    TStringList::Changed();
    if (UpdateCount() != 0) return;
    bool cleared = FCleared;
    FCleared = false;
    FCombo->ItemsChanged(cleared);
  }

 private:
  // Back pointer to the owning combo box, which holds this list through FItems.
  TCustomComboBox* FCombo;
  bool FCleared = false;
};

// The edit of csDropDown. The combo box keeps the focus and hands it keys and characters; the edit
// draws as focused while the combo box is, and a press on it focuses the combo box.
class TCustomComboBox::TComboEdit : public TCustomEdit {
 public:
  // Borderless, without tab stop or auto size and with the parent's colour, so it blends into the
  // combo box's field. The combo box sets its bounds.
  explicit TComboEdit(TCustomComboBox* Combo) : TCustomEdit(Combo), FCombo(Combo) {
    SetAutoSize(false);
    SetBorderStyle(bsNone);
    SetTabStop(false);
    SetAutoSelect(false);
    SetParentColor(true);
  }
  // Focus is answered and taken by the combo box, so the edit draws as focused exactly while the
  // combo box has focus.
  bool Focused() const override { return FCombo->Focused(); }
  bool CanFocus() const override { return FCombo->CanFocus(); }
  void SetFocus() override { FCombo->SetFocus(); }
  // These expose the protected edit handlers so the combo box can pass on keys and characters it
  // did not use itself.
  bool Key(WORD K, TShiftState S) { return EditKey(K, S); }
  bool Char(char32_t C) { return EditChar(C); }

 protected:
  // The reference is taken before the base handler runs because OnChange may destroy the control.
  // The combo box is told only if the edit still exists.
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
  // Click is raised explicitly from UserSelect rather than by the base mouse handling.
  FControlStyle.Exclude(csClickEvents);
  FControlStyle.Exclude(csDoubleClicks);
  FControlStyle.Include(csOpaque);
  SetTabStop(true);
  TWinControl::SetBorderStyle(bsSingle);
  // The requested height of 21 is overridden: SetBounds derives the height from the item height.
  SetBounds(Left(), Top(), 145, 21);
  UpdateEdit();
}

TCustomComboBox::~TCustomComboBox() {
  // FDropped is cleared before the list is deleted, so ListHighlight and CloseList do not touch
  // the list during teardown.
  MarkDestroying();
  FDropped = false;
  delete FList;
  FList = nullptr;
  delete FEdit;
  FEdit = nullptr;
}

TStrings* TCustomComboBox::Items() const { return FItems.get(); }

// Copies the strings into the combo box's own list; Value stays with the caller.
void TCustomComboBox::SetItems(TStrings* Value) { FItems->Assign(Value); }

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // Measured heights only apply to csOwnerDrawVariable, so a style change drops them.
  FHeights.clear();
  UpdateEdit();
  // List styles can only show item text, so the text is reset to the selected item, or empty with
  // no selection. FSyncing keeps CMTextChanged from recomputing the index.
  if (IsListStyle()) {
    FSyncing = true;
    SetText(FItemIndex >= 0 ? FItems->Strings(FItemIndex) : std::string());
    FSyncing = false;
  }
  UpdateHeight();
  Invalidate();
}

void TCustomComboBox::SetDropDownCount(int Value) {
  // At least one row, so PlaceList's clamp range stays valid.
  FDropDownCount = std::max(Value, 1);
  if (FDropped) PlaceList();
}

int TCustomComboBox::ItemHeight() const {
  // A positive FItemHeight wins. Otherwise the height is the text height of "Wg" in the control's
  // font, at least 1. This also leaves that font on the canvas.
  if (FItemHeight > 0) return FItemHeight;
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  return std::max(c->TextHeight("Wg"), 1);
}

void TCustomComboBox::SetItemHeight(int Value) {
  // Zero means the height comes from the font. Clearing FHeights makes variable-height items
  // measure again.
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
  // Sorting moves items, so the selected item is found again by its text. With duplicate strings,
  // IndexOf picks the first one.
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

// The selection properties work only on the edit. List styles read 0 or empty, and writes to them
// are ignored.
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
  // The requested height is ignored. With a 13-pixel item height and 2-pixel top and bottom
  // insets, the height is 13 + 4 + 2 + 2 = 21.
  TCustomControl::SetBounds(ALeft, ATop, AWidth, FieldHeight() + 4 + b.Top + b.Bottom);
}

// Re-applies the current bounds, so SetBounds recomputes the fixed height after a font, item
// height or style change.
void TCustomComboBox::UpdateHeight() { SetBounds(Left(), Top(), Width(), Height()); }

TRect TCustomComboBox::ButtonRect() const {
  TRect c = ClientRect();
  // The rightmost kScrollBarSize pixels of the client area, clamped so the button never starts
  // left of the client.
  return {std::max(c.Right - kScrollBarSize, c.Left), c.Top, c.Right, c.Bottom};
}

TRect TCustomComboBox::FieldRect() const {
  TRect c = ClientRect();
  // One pixel inside the client, ending one pixel before the button. Collapses to an empty rect
  // instead of an inverted one when the control is too small.
  TRect r(c.Left + 1, c.Top + 1, ButtonRect().Left - 1, c.Bottom - 1);
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

void TCustomComboBox::UpdateEdit() {
  // List styles have no edit. The other styles create it once and keep it.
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
  // The new edit takes the current text through SetEditText, so this does not echo back as a user
  // edit.
  SetEditText(Text());
}

void TCustomComboBox::Resize() {
  if (FEdit != nullptr) FEdit->SetBoundsRect(FieldRect());
  TCustomControl::Resize();
}

void TCustomComboBox::Loaded() {
  TCustomControl::Loaded();
  // Recomputes the height once all streamed properties have been set.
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
  // Disabling or hiding closes the list without picking an item.
  if (!Enabled()) CloseList(false);
}

void TCustomComboBox::CMVisibleChanged(TMessage& Message) {
  TCustomControl::CMVisibleChanged(Message);
  if (!Visible()) CloseList(false);
}

// ---------------------------------------------------------------------------------------------
// Selection and text

void TCustomComboBox::SetEditText(const std::string& Value) {
  // An equal text is skipped so the edit raises no Change. FSyncing makes the EditChanged call
  // from the edit return early. It is restored on exceptions so later typing is not ignored.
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
  // Out-of-range values are ignored rather than clamped; -1 clears the selection.
  if (Value < -1 || Value >= FItems->Count()) return;
  std::string text = Value >= 0 ? FItems->Strings(Value) : std::string();
  // The index is stored before SetText, and FSyncing stops CMTextChanged from replacing it with
  // IndexOf(text). With duplicate items, IndexOf would give the first one instead.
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
  // This raises neither Click nor OnChange; UserSelect adds those for user actions.
  if (FEdit != nullptr) FEdit->SelectAll();
  if (FDropped) FList->SetHot(Value);
  Invalidate();
}

void TCustomComboBox::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  // Below, text is set from outside: the index becomes the first exact match, or -1. In list
  // styles, unmatched text becomes empty: with items "a" and "b", setting "c" gives index -1 and
  // text "".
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

// Runs on typing in the edit. The combo box's text follows the edit, and the index is the first
// exact match.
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
  // While the list is open, the first item starting with the typed text, ignoring case, is
  // highlighted. Typing "ap" highlights "Apple" without selecting it.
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
  // A clear that emptied the list blanks the text in all styles. If items removed past the
  // selection, the index becomes -1, but only list styles blank the text, since the edit keeps
  // typed text. If the selected string changed, list styles show the new string.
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
    // The row count may have changed, so the open list is placed again.
    PlaceList();
    FList->ItemsChanged();
  }
  Invalidate();
}

void TCustomComboBox::UserSelect(int Index) {
  // Ignored when out of range, or when the item is already selected and shown, so re-picking it
  // raises no events.
  if (Index < 0 || Index >= FItems->Count()) return;
  if (Index == FItemIndex && Text() == FItems->Strings(Index)) return;
  TControlRef self = Ref();
  SetItemIndex(Index);
  // Click, then Select. Select runs only if Click left the control alive.
  Click();
  if (self) Select();
}

void TCustomComboBox::Change() {
  TControlRef self = Ref();
  Changed();
  if (self && FOnChange) FOnChange(this);
}

void TCustomComboBox::Select() {
  // OnSelect takes precedence; without it, a user selection is reported as a change.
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
// The drop-down list

int TCustomComboBox::ListItemHeight(int Index) {
  // Only csOwnerDrawVariable varies per item. Its cache is reset to all -1 whenever the item count
  // differs. Each entry is measured once through MeasureItem, starting from ItemHeight, with at
  // least 1 pixel. Index must lie in [0, count).
  if (FStyle != csOwnerDrawVariable) return ItemHeight();
  int count = FItems->Count();
  if (static_cast<int>(FHeights.size()) != count) {
    FHeights.assign(static_cast<size_t>(count), -1);
  }
  int& h = FHeights[static_cast<size_t>(Index)];
  if (h < 0) {
    int measured = ItemHeight();
    MeasureItem(Index, measured);
    h = std::max(measured, 1);
  }
  return h;
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
  if (FOnMeasureItem) FOnMeasureItem(this, Index, Height);
}

// Empty until the list has been created once.
TRect TCustomComboBox::ListItemRect(int Index) const { return FList != nullptr ? FList->ItemRect(Index) : TRect(); }

int TCustomComboBox::ListHighlight() const { return FDropped ? FList->Hot() : -1; }

// Created on the first open and kept for later opens. Items are drawn on the combo box's canvas
// through DrawListItem, and the highlighted row is drawn as selected and focused.
void TCustomComboBox::CreateList() {
  FList = new TDropDownList(this);
  FList->SetItems(FItems.get());
  FList->SetWheelStep(kWheelItems);
  FList->SetCapture(TListCapture::lcWhileOpen);
  FList->SetItemCanvas(dynamic_cast<TControlCanvas*>(Canvas()));
  FList->SetOnMeasureItem([this](int Index) { return ListItemHeight(Index); });
  FList->SetOnDrawItem([this](TCanvas*, int Index, const TRect& Rect, bool Hot) {
    TOwnerDrawState state;
    if (Hot) state = {odSelected, odFocused};
    if (!Enabled()) state.Include(odDisabled);
    DrawListItem(Index, Rect, state, IsOwnerDraw());
  });
  // A pick closes the list taking the highlight; a cancel closes it without selecting.
  FList->SetOnPick([this](int) { CloseList(true); });
  FList->SetOnCancel([this](TObject*) { CloseList(false); });
}

TRect TCustomComboBox::ListBounds() const { return FDropped && FList != nullptr ? FList->BoundsRect() : TRect(); }

TPoint TCustomComboBox::ToList(TPoint ComboClient) const {
  // Requires the list to exist. Combo client coordinates go to screen, then to list client
  // coordinates.
  return FList->ScreenToClient(ClientToScreen(ComboClient));
}

void TCustomComboBox::PlaceList() {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr || FList == nullptr) return;
  TRect b = BorderInsets();
  TPoint origin = ClientToParent({0, 0}, form);
  // The combo box's outer rectangle in form client coordinates: the client origin moved back by
  // the border insets.
  TRect outer(origin.X - b.Left, origin.Y - b.Top, origin.X - b.Left + Width(), origin.Y - b.Top + Height());
  int count = FItems->Count();
  // Shows 1 to FDropDownCount rows. In the variable style, rows without an item, for an empty
  // list, use ItemHeight. The extra 2 pixels are the frame.
  int rows = std::clamp(count, 1, FDropDownCount);
  int h = 2;
  if (FStyle == csOwnerDrawVariable) {
    for (int i = 0; i < rows; ++i) h += i < count ? ListItemHeight(i) : ItemHeight();
  } else {
    h += rows * ItemHeight();
  }
  int formHeight = form->ClientHeight();
  int top = outer.Bottom;
  // Below the combo box if it fits, otherwise above. If it fits neither way, it stays below and
  // shrinks to the rest of the form, but keeps at least one row. A combo box at 60..81 on a
  // 150-pixel form with h = 106 gets h = max(69, 2 + ItemHeight).
  if (top + h > formHeight && outer.Top - h >= 0) {
    top = outer.Top - h;
  } else if (top + h > formHeight) {
    h = std::max(formHeight - top, 2 + ItemHeight());
  }
  FList->SetBounds(outer.Left, top, outer.Width(), h);
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (Value == FDropped) return;
  if (Value) {
    OpenList();
  } else {
    CloseList(false);
  }
}

void TCustomComboBox::OpenList() {
  if (FDropped) return;
  TCustomForm* form = GetParentForm(this);
  // Opens only on an enabled, showing control inside a form whose handle exists.
  if (form == nullptr || !form->HandleAllocated() || !Showing() || !Enabled()) return;
  TControlRef self = Ref();
  // OnDropDown runs before the list is built, so it can fill the items. The handler may destroy,
  // open, hide or disable the control, or move it to another form, so everything is checked again.
  DropDown();
  if (!self || FDropped || !Showing() || !Enabled()) return;
  form = GetParentForm(this);
  if (form == nullptr) return;
  if (FList == nullptr) CreateList();
  FDropped = true;
  FList->Reset(FItemIndex);
  FList->SetColor(Color());
  // Each open starts a fresh typed search.
  FSearch.clear();
  FList->SetParent(form);
  PlaceList();
  FList->BringToFront();
  FList->SetVisible(true);
  FList->SetHot(FItemIndex);
  FList->Invalidate();
  // When the list opens on a left-button press, it does not take the capture yet. WMLButtonUp
  // decides after the release.
  if (GetKeyState(VK_LBUTTON) >= 0) FList->SetMouseCapture(true);
  Invalidate();
}

void TCustomComboBox::CloseList(bool Pick) {
  if (!FDropped) return;
  // Read before hiding, because the pick below uses it.
  const int hot = FList != nullptr ? FList->Hot() : -1;
  // State is cleared before OnCloseUp, so handlers see a closed combo box. The list is unparented
  // but kept for the next open.
  FDropped = false;
  FTrackFromField = false;
  FButtonDown = false;
  if (FList != nullptr) {
    if (FList->MouseCapture()) FList->SetMouseCapture(false);
    FList->SetVisible(false);
    FList->SetParent(nullptr);
  }
  Invalidate();
  TControlRef self = Ref();
  CloseUp();
  // A hot index of -1 is dropped by UserSelect's range check.
  if (self && Pick) UserSelect(hot);
}

// ---------------------------------------------------------------------------------------------
// Keys

void TCustomComboBox::WMGetDlgCode(TWMGetDlgCode& Message) {
  // Arrow keys and characters are always wanted. While open, all keys are wanted, so Enter and
  // Escape reach ListKey instead of the dialog's default and cancel buttons.
  Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FDropped ? DLGC_WANTALLKEYS : 0);
}

// Tab stays a dialog key while the open list asks for all keys; it closes the list first, taking
// the highlighted item.
void TCustomComboBox::CNKeyDown(TWMKey& Message) {
  if (Message.CharCode == VK_TAB && FDropped) {
    TControlRef self = Ref();
    CloseList(true);
    // The pick destroyed the control, so the key is reported as handled without touching this.
    if (!self) {
      Message.Result = 1;
      return;
    }
    TCustomForm* form = GetParentForm(this);
    TWinControl* target = form != nullptr ? static_cast<TWinControl*>(form) : this;
    // The form handles the dialog key, which moves focus as Tab normally would; Result 1 marks it
    // as used.
    if (target->Perform(CM_DIALOGKEY, Message.CharCode, Message.KeyData) != 0) Message.Result = 1;
    return;
  }
  TCustomControl::CNKeyDown(Message);
}

bool TCustomComboBox::ListKey(WORD Key, TShiftState Shift) {
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
      // Alt with Up or Down closes the list taking the highlight, like F4.
      if (Shift.Contains(ssAlt)) {
        CloseList(true);
        return true;
      }
      return FList->Navigate(Key);
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: return FList->Navigate(Key);
    case VK_RETURN:
    case VK_F4: CloseList(true); return true;
    case VK_ESCAPE: CloseList(false); return true;
    // Returning false passes the key on to the edit.
    default: return false;
  }
}

bool TCustomComboBox::ClosedKey(WORD Key, TShiftState Shift) {
  const bool alt = Shift.Contains(ssAlt);
  const int count = FItems->Count();
  // F4 or Alt with Up or Down opens the list. Other Alt keys, and all keys on an empty list, are
  // left for the edit.
  if (Key == VK_F4 || (alt && (Key == VK_UP || Key == VK_DOWN))) {
    OpenList();
    return true;
  }
  if (alt || count == 0) return false;
  const int at = FItemIndex;
  switch (Key) {
    // Steps from the selection are clamped. With no selection (-1), Up and Down both select item
    // 0. With 20 items and 8 rows, PageDown from 15 selects 19, and PageUp from 5 selects 0.
    case VK_UP: UserSelect(std::max(at - 1, 0)); return true;
    case VK_DOWN: UserSelect(std::min(at + 1, count - 1)); return true;
    case VK_PRIOR: UserSelect(std::max(at - FDropDownCount, 0)); return true;
    case VK_NEXT: UserSelect(std::min(std::max(at, 0) + FDropDownCount, count - 1)); return true;
    // In edit styles, Home and End fall through to the edit to move the caret.
    case VK_HOME:
      if (!IsListStyle()) return false;
      UserSelect(0);
      return true;
    case VK_END:
      if (!IsListStyle()) return false;
      UserSelect(count - 1);
      return true;
    default: return false;
  }
}

void TCustomComboBox::WMKeyDown(TWMKey& Message) {
  TControlRef self = Ref();
  // A true result from DoKeyDown means OnKeyDown consumed the key. Processing stops too if the
  // handler destroyed the control.
  if (DoKeyDown(Message) || !self) return;
  WORD key = static_cast<WORD>(Message.CharCode);
  TShiftState shift = KeyDataToShiftState(Message.KeyData);
  bool done = FDropped ? ListKey(key, shift) : ClosedKey(key, shift);
  if (!done && self && FEdit != nullptr) FEdit->Key(key, shift);
}

// The item to highlight or select for the typed text: from the current item on for a longer text,
// from the next one for a single letter (so that typing one letter again steps through the items
// that begin with it); -1 when none begins with it.
int TCustomComboBox::SearchItem(char32_t Ch, int From) {
  // Characters typed within kSearchPauseMs of each other build one search text.
  int64_t now = Application->Now();
  if (now - FSearchTime > kSearchPauseMs) FSearch.clear();
  FSearchTime = now;
  FSearch += Utf8FromChar(Ch);
  const int count = FItems->Count();
  if (count == 0) return -1;
  auto find = [&](const std::string& prefix, int start) {
    std::string p = AnsiUpperCase(prefix);
    for (int k = 0; k < count; ++k) {
      // Scans every item once, wrapping around. The double modulo keeps the index in range: start
      // 6 with 5 items gives 1.
      int i = ((start + k) % count + count) % count;
      if (AnsiUpperCase(FItems->Strings(i)).starts_with(p)) return i;
    }
    return -1;
  };
  std::string single = Utf8FromChar(Ch);
  bool oneLetter = FSearch == single;
  // The same one-byte letter typed again, as in "bb". If no item starts with the whole text, the
  // search falls back to stepping through the items that start with that letter.
  bool repeated = !oneLetter && FSearch.find_first_not_of(single) == std::string::npos && single.size() == 1;
  // A longer text searches from the current item, so a still-matching item stays. For example,
  // with Banana current and "b" typed again, "BB" matches nothing, and the fallback finds Berry
  // after it.
  int found = find(FSearch, oneLetter ? From + 1 : std::max(From, 0));
  if (found < 0 && repeated) found = find(single, From + 1);
  return found;
}

void TCustomComboBox::WMChar(TWMKey& Message) {
  TControlRef self = Ref();
  if (DoKeyPress(Message) || !self) return;
  char32_t ch = static_cast<char32_t>(Message.CharCode);
  // Edit styles give characters to the edit; only list styles search.
  if (!IsListStyle()) {
    if (FEdit != nullptr) FEdit->Char(ch);
    return;
  }
  // Control characters and DEL do not take part in the search.
  if (ch < 32 || ch == 127) return;
  int found = SearchItem(ch, FDropped ? FList->Hot() : FItemIndex);
  if (found < 0) return;
  // While open, a match only moves the highlight. When closed, it selects at once and raises the
  // events.
  if (FDropped) {
    FList->SetHot(found);
  } else {
    UserSelect(found);
  }
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TCustomComboBox::WMLButtonDown(TWMMouse& Message) {
  TControlRef self = Ref();
  // FMouseFocusing stops DoEnter from selecting all the edit text. The focus handlers may destroy
  // the control, so the reference is checked afterwards.
  if (!Focused() && CanFocus()) {
    FMouseFocusing = true;
    try {
      SetFocus();
    } catch (...) {
      FMouseFocusing = false;
      throw;
    }
    if (!self) return;
    FMouseFocusing = false;
  }
  TPoint p = Message.Pos();
  // A press on the button, or anywhere in a list style, toggles the list.
  if (ButtonRect().Contains(p) || (IsListStyle() && ClientRect().Contains(p))) {
    FButtonDown = true;
    Invalidate();
    if (FDropped) {
      CloseList(false);
    } else {
      // FTrackFromField means this press opened the list. Until the release, moves highlight list
      // items, and a release on an item picks it, giving press, drag and release. It is cleared if
      // the list did not open.
      FTrackFromField = true;
      OpenList();
      if (!self) return;
      if (!FDropped) FTrackFromField = false;
    }
  }
  TCustomControl::WMLButtonDown(Message);
}

// The second click of a double click toggles the list again, like a single press.
void TCustomComboBox::WMLButtonDblClk(TWMMouse& Message) { WMLButtonDown(Message); }

void TCustomComboBox::WMMouseMove(TWMMouse& Message) {
  if (FTrackFromField && FDropped) {
    // Positions over no item leave the highlight unchanged.
    int i = FList->ItemAt(ToList(Message.Pos()));
    if (i >= 0) FList->SetHot(i);
  }
  TCustomControl::WMMouseMove(Message);
}

void TCustomComboBox::WMLButtonUp(TWMMouse& Message) {
  TControlRef self = Ref();
  if (FButtonDown) {
    FButtonDown = false;
    Invalidate();
  }
  if (FTrackFromField) {
    FTrackFromField = false;
    if (FDropped) {
      int i = FList->ItemAt(ToList(Message.Pos()));
      if (i >= 0) {
        // The list is set to the released item, so CloseList picks it from Hot().
        FList->Reset(i);
        CloseList(true);
      } else {
        // Released elsewhere: the list stays open and takes the capture once this release is done.
        FList->Recapture();
      }
    }
  }
  if (self) TCustomControl::WMLButtonUp(Message);
}

bool TCustomComboBox::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // The base wheel handlers go first. Otherwise the wheel is always reported as handled, even when
  // nothing moves.
  if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
  if (FDropped) {
    // Scrolls the open list without moving its highlight.
    FList->ScrollTo(FList->TopIndex() + kWheelItems);
  } else if (Focused() && FItems->Count() > 0) {
    // When closed and focused, steps the selection by one, clamped to the list; from no selection
    // it goes to item 0.
    UserSelect(std::min(FItemIndex + 1, FItems->Count() - 1));
  }
  return true;
}

bool TCustomComboBox::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
  if (FDropped) {
    FList->ScrollTo(FList->TopIndex() - kWheelItems);
  } else if (Focused() && FItems->Count() > 0) {
    UserSelect(std::max(FItemIndex - 1, 0));
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Focus

void TCustomComboBox::WMSetFocus(TWMSetFocus& Message) {
  TCustomControl::WMSetFocus(Message);
  // Passed on to the edit so it shows its caret and selection.
  if (FEdit != nullptr) FEdit->Perform(WM_SETFOCUS, Message.Base.WParam, 0);
  Invalidate();
}

void TCustomComboBox::WMKillFocus(TWMKillFocus& Message) {
  TCustomControl::WMKillFocus(Message);
  TControlRef self = Ref();
  // Losing focus closes the list without picking. OnCloseUp may destroy the control, so the
  // reference is checked.
  CloseList(false);
  if (!self) return;
  if (FEdit != nullptr) FEdit->Perform(WM_KILLFOCUS, Message.Base.WParam, 0);
  Invalidate();
}

void TCustomComboBox::DoEnter() {
  // Entry by keyboard selects all the edit text. Entry by mouse leaves the selection where the
  // click puts it.
  if (FEdit != nullptr && !FMouseFocusing) FEdit->SelectAll();
  TCustomControl::DoEnter();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  // OnDrawItem replaces the default drawing entirely. The canvas font and brush have already been
  // set by DrawListItem.
  if (FOnDrawItem) {
    FOnDrawItem(this, Index, Rect, State);
    return;
  }
  DefaultDrawItem(Index, Rect);
}

void TCustomComboBox::DefaultDrawItem(int Index, const TRect& Rect) {
  TCanvas* c = Canvas();
  // The fill comes first, so index -1 leaves a blank field.
  c->FillRect(Rect);
  if (Index < 0 || Index >= FItems->Count()) return;
  // Text is centred vertically: a 17-pixel row with 13-pixel text starts 2 pixels down.
  int y = Rect.Top + (Rect.Height() - c->TextHeight("Wg")) / 2;
  c->TextOut(Rect.Left + 2, y, FItems->Strings(Index));
}

// Draws one item with the canvas prepared as the class comment says. The canvas draws where it is
// bound now (the list while the list paints, the combo box otherwise).
void TCustomComboBox::DrawListItem(int Index, const TRect& Rect, TOwnerDrawState State, bool UseVirtual) {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  c->Brush()->SetColor(Color());
  // The selection colours override the disabled grey.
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
    // The focus rectangle goes over the owner's drawing, and is skipped if DrawItem destroyed the
    // control.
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
  // The button looks pressed only while the press keeps the list open. The arrow then moves one
  // pixel down and right.
  TRect face = DrawButtonFrame(c, button, (FButtonDown && FDropped) ? TEdge::Sunken : TEdge::Raised, clBtnFace);
  if (FButtonDown && FDropped) face.Offset(1, 1);
  DrawArrow(c, face, adDown, Enabled() ? clBtnText : clGrayText);
  // In edit styles, the edit draws the text.
  if (!IsListStyle()) return;
  TRect field = FieldRect();
  // A focused, closed combo box draws its field as selected and focused. An open one leaves that
  // look to the list.
  const bool focusLook = Focused() && !FDropped;
  TOwnerDrawState state{odComboBoxEdit};
  if (focusLook) state = state + TOwnerDrawState{odSelected, odFocused};
  if (!Enabled()) state.Include(odDisabled);
  // Owner drawing of the field needs a selection; in that case DrawListItem adds the focus
  // rectangle itself.
  if (IsOwnerDraw() && FItemIndex >= 0) {
    DrawListItem(FItemIndex, field, state, true);
    return;
  }
  // The default drawing is used with no selection, or when not owner drawn. It gives a blank or
  // plain field, with the focus rectangle added here.
  DrawListItem(FItemIndex, field, state, false);
  if (focusLook) c->DrawFocusRect(field);
}

}  // namespace vcl
