// What the view's source files share inside: the suspension of painting for bulk operations.
#pragma once

#include "replist/orv_replist_view.h"

namespace orv {

// Suspends painting for a bulk operation. Restore() puts the former value back through the
// SuppressPaint setter (one repaint); leaving by an exception puts it back without painting.
class TPaintSuspension {
 public:
  explicit TPaintSuspension(TReportListView& View) : FView(View), FOld(View.SuppressPaint()) {
    View.SetSuppressPaint(true);
  }
  ~TPaintSuspension() {
    if (!FRestored) FView.FSuppressPaint = FOld;
  }
  void Restore() {
    FRestored = true;
    FView.SetSuppressPaint(FOld);
  }

 private:
  TReportListView& FView;
  bool FOld;
  bool FRestored = false;
};

}  // namespace orv
