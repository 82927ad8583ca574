// Standard dialogs: the colour dialog.
//
// Execute. When the application has a dialog handler (Application->SetDialogHandler), the handler
// gets the dialog, may change its settings (SetColor) and answers for the user: Execute returns
// what it returns, and no window shows. Otherwise the dialog builds a modal form of the platform's
// own controls (TColorDialogForm) and shows it; a headless modal handler receives that form like
// any other. Execute returns true when the user confirmed (OK), and only then takes the new value.
#pragma once

#include <array>
#include <string>

#include "vcl/forms.h"

namespace vcl {

class TEdit;
class TButton;
class TLabel;

class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  virtual bool Execute() = 0;

  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }
  const TNotifyEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent Value) { FOnClose = std::move(Value); }

 protected:
  virtual void DoShow();
  virtual void DoClose();

 private:
  TNotifyEvent FOnShow, FOnClose;
};

// The colour dialog. Color is the colour shown first and, after a confirmed Execute, the one the
// user chose (a plain RGB value: a system colour shows as the colour it stands for).
class TColorDialog : public TCommonDialog {
 public:
  explicit TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }

  bool Execute() override;

 private:
  TColor FColor = clBlack;
};

// The colour dialog's form: a grid of 48 swatches, edits for red, green and blue (0..255) and for
// the hexadecimal RRGGBB value, a preview of the colour, and OK and Cancel buttons. A click on a
// swatch (or the arrow keys and Space in the focused grid) takes its colour; an edit that holds a
// valid value takes it at each change, an invalid text is ignored until it is valid again.
class TColorDialogForm : public TForm {
 public:
  explicit TColorDialogForm(TComponent* AOwner);

  // The 48 swatches, row by row, 8 to a row.
  static const std::array<TColor, 48>& SwatchColors();

  // The colour shown now (RGB).
  TColor CurrentColor() const { return FColor; }
  void SetCurrentColor(TColor Value);
  // The swatch that holds CurrentColor (-1 when none does), and a swatch's rectangle in the
  // swatch grid's client coordinates.
  int SelectedSwatch() const;
  TCustomControl* SwatchGrid() const { return FGrid; }
  static TRect SwatchRect(int Index);
  TEdit* RedEdit() const { return FEdits[0]; }
  TEdit* GreenEdit() const { return FEdits[1]; }
  TEdit* BlueEdit() const { return FEdits[2]; }
  TEdit* HexEdit() const { return FEdits[3]; }
  TButton* OKButton() const { return FOK; }
  TButton* CancelButton() const { return FCancel; }
  TControl* Preview() const { return FPreview; }

 private:
  class TSwatchGrid;
  class TPreview;
  friend class TSwatchGrid;

  void EditChanged(int Which);
  void ShowValues(int Except);

  TColor FColor = clBlack;
  bool FSyncing = false;
  TCustomControl* FGrid = nullptr;
  TControl* FPreview = nullptr;
  std::array<TEdit*, 4> FEdits{};
  TButton* FOK = nullptr;
  TButton* FCancel = nullptr;
};

}  // namespace vcl
