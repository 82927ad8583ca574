// What the table editor's source files share and its users need not see.
#pragma once

#include "ntabed/orv_ntabed.h"

namespace orv {

// Holds painting and notifications back during one of the editor's own operations and puts the
// previous state back however the operation ends. With DetachData the table's data-changed
// notification is taken off meanwhile too, so a bulk change does not report each cell.
class TNTabEdSuspension {
 public:
  enum TMode { smHold, smDetachData };
  explicit TNTabEdSuspension(TNTabEd& Editor, TMode Mode = smHold)
      : FEditor(Editor), FOld(Editor.FInternSuppPaint) {
    Editor.FInternSuppPaint = true;
    if (Mode == smDetachData) {
      FSaved = Editor.Data->OnDataChanged();
      FDetached = true;
      Editor.Data->SetOnDataChanged(nullptr);
    }
  }
  ~TNTabEdSuspension() {
    if (FDetached) FEditor.Data->SetOnDataChanged(std::move(FSaved));
    FEditor.FInternSuppPaint = FOld;
  }
  TNTabEdSuspension(const TNTabEdSuspension&) = delete;
  TNTabEdSuspension& operator=(const TNTabEdSuspension&) = delete;

 private:
  TNTabEd& FEditor;
  bool FOld;
  bool FDetached = false;
  vcl::TNotifyEvent FSaved;
};

}  // namespace orv
