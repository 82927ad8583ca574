// Standard dialogs: the colour dialog and its form built from the platform's controls.
#include "vcl/dialogs.h"

#include <cstdio>
#include <cstdlib>

#include "vcl/stdctrls.h"
#include "vcl/registry.h"
#include "vcl/winapi.h"

namespace vcl {

void TCommonDialog::DoShow() {
  if (FOnShow) FOnShow(this);
}

void TCommonDialog::DoClose() {
  if (FOnClose) FOnClose(this);
}

bool TColorDialog::Execute() {
  // A handler, when one is set, replaces the form entirely; DoShow and DoClose are not raised on
  // that path.
  if (const TDialogHandler& handler = Application->DialogHandler()) {
    // The handler answers for the user: a colour it set without confirming is not kept.
    TColor before = FColor;
    bool ok = handler(this);
    if (!ok) FColor = before;
    return ok;
  }
  // The form has no owner and lives only on this stack frame, so its colour is read before Execute
  // returns.
  TColorDialogForm form(nullptr);
  // ColorToRGB turns a system colour into plain RGB, so the edits and swatches see real channel
  // values.
  form.SetCurrentColor(ColorToRGB(FColor));
  // DoShow and DoClose bracket the modal loop and both run whether the user confirms or cancels.
  DoShow();
  int result = form.ShowModal();
  DoClose();
  // Any result other than mrOk leaves FColor as it was.
  if (result != mrOk) return false;
  FColor = form.CurrentColor();
  return true;
}

// ---------------------------------------------------------------------------------------------
// The form

namespace {

// Eight columns of 48 swatches give six rows, the 6 in the constructor's grid height.
constexpr int kColumns = 8;
constexpr int kCellWidth = 22;
constexpr int kCellHeight = 20;
constexpr int kGridMargin = 2;

// Red, green and blue of an RGB colour.
int Channel(TColor C, int Which) { return static_cast<int>((C >> (8 * Which)) & 0xFF); }

// A whole decimal number 0..255 with nothing else (blanks around it allowed).
bool ParseChannel(const std::string& Text, int& Value) {
  // Only spaces are trimmed; a tab or other blank fails the digit check below.
  size_t a = Text.find_first_not_of(' '), b = Text.find_last_not_of(' ');
  if (a == std::string::npos) return false;
  std::string s = Text.substr(a, b - a + 1);
  // At most three characters keeps v from overflowing; "256" parses and then fails the range
  // check, and "007" gives 7.
  if (s.empty() || s.size() > 3) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > 255) return false;
  Value = v;
  return true;
}

// Six hexadecimal digits RRGGBB, optionally after '#' or '$'.
bool ParseHex(const std::string& Text, TColor& Color) {
  size_t a = Text.find_first_not_of(' '), b = Text.find_last_not_of(' ');
  if (a == std::string::npos) return false;
  std::string s = Text.substr(a, b - a + 1);
  // Only one prefix character is removed, so "##FF8000" is rejected.
  if (!s.empty() && (s[0] == '#' || s[0] == '$')) s.erase(0, 1);
  if (s.size() != 6) return false;
  uint32_t v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  // Text order is red, green, blue: "FF8000" becomes RGB(255, 128, 0).
  Color = RGB(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
  return true;
}

std::string HexText(TColor C) {
  char buf[8];
  // Eight bytes hold the six digits and the terminator; writing red, green, blue mirrors ParseHex,
  // so the text parses back to the same colour.
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", Channel(C, 0), Channel(C, 1), Channel(C, 2));
  return buf;
}

}  // namespace

const std::array<TColor, 48>& TColorDialogForm::SwatchColors() {
  // Rows: light tints, pure hues, mid tones, dark tones, deep tones, and greys from black to white.
  static const std::array<TColor, 48> colors = {
      RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),
      RGB(128, 255, 255), RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255),
      RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
      RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),
      RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
      RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
      RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),
      RGB(0, 0, 255),     RGB(0, 0, 160),     RGB(128, 0, 128),   RGB(128, 0, 255),
      RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
      RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
      RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128),
      RGB(64, 128, 128),  RGB(192, 192, 192), RGB(224, 224, 224), RGB(255, 255, 255),
  };
  return colors;
}

TRect TColorDialogForm::SwatchRect(int Index) {
  // Example: index 13 is column 5, row 1, so x = 112, y = 22 and the swatch is (114, 24, 132, 40);
  // the 2-pixel inset leaves room for the selection frame inside the cell.
  int col = Index % kColumns, row = Index / kColumns;
  int x = kGridMargin + col * kCellWidth, y = kGridMargin + row * kCellHeight;
  return TRect(x + 2, y + 2, x + kCellWidth - 2, y + kCellHeight - 2);
}

// The swatch grid: each swatch framed in clBtnShadow; the selected one has a black frame two
// pixels wide round it, and the focused one a focus rectangle outside that while the grid has the
// focus.
class TColorDialogForm::TSwatchGrid : public TCustomControl {
 public:
  explicit TSwatchGrid(TColorDialogForm* Form) : TCustomControl(Form), FForm(Form) {
    SetTabStop(true);
    // Paint fills the whole client rectangle first, so the control covers its own background.
    FControlStyle.Include(csOpaque);
  }
  int Focus() const { return FFocus; }

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(ClientRect());
    int sel = FForm->SelectedSwatch();
    for (int i = 0; i < 48; ++i) {
      TRect r = SwatchRect(i);
      c->Brush()->SetColor(SwatchColors()[static_cast<size_t>(i)]);
      c->FillRect(r);
      c->Brush()->SetColor(clBtnShadow);
      c->FrameRect(r);
      // Two frames, inflated by 2 and then by 1, make the two-pixel black border.
      if (i == sel) {
        TRect o = r;
        o.Inflate(2, 2);
        c->Brush()->SetColor(clBlack);
        c->FrameRect(o);
        o.Inflate(-1, -1);
        c->FrameRect(o);
      }
      // Drawn only while focused; the focus messages invalidate, so the rectangle appears and
      // disappears with the focus.
      if (i == FFocus && Focused()) {
        TRect f = r;
        f.Inflate(3, 3);  // outside the black frame of the chosen swatch
        c->Brush()->SetColor(clBtnFace);
        c->DrawFocusRect(f);
      }
    }
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    // The reference is taken before SetFocus and tested after it, so nothing below runs when self
    // no longer holds this control.
    TControlRef self = Ref();
    if (CanFocus() && !Focused()) SetFocus();
    if (!self) return;
    for (int i = 0; i < 48; ++i) {
      TRect r = SwatchRect(i);
      // The hit area includes the selection frame; any button takes the focus, but only the left
      // one selects.
      r.Inflate(2, 2);
      if (r.Contains({X, Y}) && Button == mbLeft) {
        FFocus = i;
        FForm->SetCurrentColor(SwatchColors()[static_cast<size_t>(i)]);
        break;
      }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
  }
  void KeyDown(WORD& Key, TShiftState Shift) override {
    TCustomControl::KeyDown(Key, Shift);
    // Before the grid has had the focus FFocus is -1, and arrow keys start from swatch 0.
    int f = FFocus < 0 ? 0 : FFocus;
    switch (Key) {
      // Movement stops at the edges without wrapping: from 8 (row 1, column 0) Left stays at 8.
      case VK_LEFT: f = f % kColumns > 0 ? f - 1 : f; break;
      case VK_RIGHT: f = f % kColumns < kColumns - 1 ? f + 1 : f; break;
      case VK_UP: f = f >= kColumns ? f - kColumns : f; break;
      case VK_DOWN: f = f + kColumns < 48 ? f + kColumns : f; break;
      case VK_SPACE: FForm->SetCurrentColor(SwatchColors()[static_cast<size_t>(f)]); break;
      // Other keys keep Key unchanged and cause no repaint.
      default: return;
    }
    FFocus = f;
    // Zero marks the key as handled.
    Key = 0;
    Invalidate();
  }
  // Asking for arrow keys makes them reach KeyDown here instead of moving the focus between dialog
  // controls.
  void WMGetDlgCode(TWMGetDlgCode& Message) override { Message.Result = DLGC_WANTARROWS; }
  void WMSetFocus(TWMSetFocus& Message) override {
    TCustomControl::WMSetFocus(Message);
    // On first focus the cursor starts on the selected swatch, or on 0 when the colour matches
    // none.
    if (FFocus < 0) FFocus = std::max(FForm->SelectedSwatch(), 0);
    Invalidate();
  }
  void WMKillFocus(TWMKillFocus& Message) override {
    TCustomControl::WMKillFocus(Message);
    Invalidate();
  }

 private:
  TColorDialogForm* FForm;
  int FFocus = -1;
};

class TColorDialogForm::TPreview : public TGraphicControl {
 public:
  explicit TPreview(TColorDialogForm* Form) : TGraphicControl(Form), FForm(Form) {}

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(clBlack);
    c->FrameRect(r);
    r.Inflate(-1, -1);
    c->Brush()->SetColor(FForm->CurrentColor());
    c->FillRect(r);
  }

 private:
  TColorDialogForm* FForm;
};

TColorDialogForm::TColorDialogForm(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsDialog);
  SetCaption("Color");
  SetPosition(poScreenCenter);
  // gridW = 4 + 176 = 180 and gridH = 4 + 120 = 124, so the client area is 330 by 176.
  const int gridW = kGridMargin * 2 + kColumns * kCellWidth, gridH = kGridMargin * 2 + 6 * kCellHeight;
  SetClientSize(TSize(gridW + 150, gridH + 52));

  auto* grid = new TSwatchGrid(this);
  grid->SetBounds(8, 8, gridW, gridH);
  grid->SetParent(this);
  FGrid = grid;

  static const char* const kCaptions[4] = {"&Red:", "&Green:", "&Blue:", "He&x:"};
  // The labels and edits start at x = 200, 12 pixels right of the grid.
  const int left = 8 + gridW + 12;
  for (int i = 0; i < 4; ++i) {
    auto* label = new TLabel(this);
    label->SetCaption(kCaptions[i]);
    label->SetBounds(left, 12 + i * 26, 40, 16);
    label->SetParent(this);
    auto* edit = new TEdit(this);
    // The hex edit is wider and takes 7 characters, room for a '#' or '$' before six digits.
    edit->SetBounds(left + 44, 8 + i * 26, i == 3 ? 70 : 44, 21);
    edit->SetMaxLength(i == 3 ? 7 : 3);
    edit->SetParent(this);
    label->SetFocusControl(edit);
    // Each edit captures its index; 0 to 2 are channels and 3 is hex, the Which values EditChanged
    // and ShowValues expect.
    edit->SetOnChange([this, i](TObject*) { EditChanged(i); });
    FEdits[static_cast<size_t>(i)] = edit;
  }
  auto* preview = new TPreview(this);
  preview->SetBounds(left, 8 + 4 * 26, 114, 20);
  preview->SetParent(this);
  FPreview = preview;

  FOK = new TButton(this);
  FOK->SetCaption("OK");
  FOK->SetModalResult(mrOk);
  FOK->SetDefault(true);
  // With a 330 by 176 client area OK sits at (164, 143) and Cancel at (247, 143), right-aligned
  // with 8-pixel gaps.
  FOK->SetBounds(ClientWidth() - 2 * (75 + 8), ClientHeight() - 33, 75, 25);
  FOK->SetParent(this);
  FCancel = new TButton(this);
  FCancel->SetCaption("Cancel");
  FCancel->SetModalResult(mrCancel);
  FCancel->SetCancel(true);
  FCancel->SetBounds(ClientWidth() - (75 + 8), ClientHeight() - 33, 75, 25);
  FCancel->SetParent(this);
  ShowValues(-1);
}

void TColorDialogForm::SetCurrentColor(TColor Value) {
  // Keeps only the 24 colour bits so comparisons with swatches and edits match.
  Value = ColorToRGB(Value) & 0xFFFFFF;
  // An unchanged colour is still written out when the red edit is empty, refilling edits the user
  // cleared.
  if (Value == FColor && !FEdits[0]->Text().empty()) return;
  FColor = Value;
  ShowValues(-1);
  FGrid->Invalidate();
  FPreview->Invalidate();
}

int TColorDialogForm::SelectedSwatch() const {
  const auto& colors = SwatchColors();
  // The first swatch equal to the colour wins; -1 means no frame is drawn.
  for (size_t i = 0; i < colors.size(); ++i)
    if (colors[i] == FColor) return static_cast<int>(i);
  return -1;
}

// Writes the colour into the edits, except the one being typed in.
void TColorDialogForm::ShowValues(int Except) {
  // FSyncing makes any OnChange raised by SetText return at once in EditChanged instead of parsing
  // text being rewritten.
  FSyncing = true;
  // The edit being typed in keeps its own text, so "07" is not replaced by "7" under the caret.
  for (int i = 0; i < 3; ++i)
    if (i != Except) FEdits[static_cast<size_t>(i)]->SetText(std::to_string(Channel(FColor, i)));
  if (Except != 3) FEdits[3]->SetText(HexText(FColor));
  FSyncing = false;
}

void TColorDialogForm::EditChanged(int Which) {
  if (FSyncing) return;
  TColor c = FColor;
  const std::string& text = FEdits[static_cast<size_t>(Which)]->Text();
  if (Which == 3) {
    // Text that does not parse, such as a partial hex value, leaves the colour and the other edits
    // unchanged until it does.
    if (!ParseHex(text, c)) return;
  } else {
    int v = 0;
    if (!ParseChannel(text, v)) return;
    // Example: Which 1 with v 128 clears bits 8 to 15 and sets them to 0x80, changing green only.
    c = (c & ~(0xFFu << (8 * Which))) | (static_cast<TColor>(v) << (8 * Which));
  }
  // Text that parses to the current colour, such as " 255" for 255, triggers no rewrite or
  // repaint.
  if (c == FColor) return;
  FColor = c;
  ShowValues(Which);
  FGrid->Invalidate();
  FPreview->Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Published properties

void RegisterDialogsClasses() {
  // Color is published with clBlack as its default, alongside the two events.
  RegisterClass<TColorDialog, TComponent>("TColorDialog")
      .Color("Color", &TColorDialog::Color, &TColorDialog::SetColor, clBlack)
      .Event("OnClose", &TColorDialog::OnClose, &TColorDialog::SetOnClose)
      .Event("OnShow", &TColorDialog::OnShow, &TColorDialog::SetOnShow);
}

}  // namespace vcl
