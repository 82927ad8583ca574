// Grids: editor mode and the editing hooks. The grid reads the cell's text with GetEditText when the
// editor shows and commits it with SetEditText when the editor goes (see the unit header).

#include "vcl/grids.h"

namespace vcl {

std::string TCustomGrid::GetEditText(int, int) { return std::string(); }
void TCustomGrid::SetEditText(int, int, const std::string&) {}
TEditStyle TCustomGrid::GetEditStyle(int, int) { return esSimple; }
std::string TCustomGrid::GetEditMask(int, int) { return std::string(); }

bool TCustomGrid::CanEditShow() const {
  return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) &&
         !ComponentState().Contains(csDesigning);
}

TInplaceEdit* TCustomGrid::CreateEditor() { return nullptr; }

void TCustomGrid::SetEditorMode(bool Value) {
  if (Value == FEditorMode) return;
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
  FEditCell = FCurrent;
  FEditorMode = true;
  ClampInView(FCurrent);
  FEditStartText = GetEditText(FEditCell.X, FEditCell.Y);
  if (FInplaceEdit == nullptr) FInplaceEdit = CreateEditor();
  UpdateEdit();
  InvalidateGrid();
}

void TCustomGrid::HideEditor() { HideEdit(false); }

void TCustomGrid::HideEdit(bool) {
  if (!FEditorMode) return;
  FEditorMode = false;
  FEditCell = {-1, -1};
  InvalidateGrid();
}

void TCustomGrid::UpdateEdit() {}

}  // namespace vcl
