// What component settings share: the frame-line colours a colour scheme picks, and the one setter
// step (compare, store, then redraw or notify).
#pragma once

#include <typeinfo>
#include <utility>

#include "foundation/orv_core.h"
#include "vcl/graphics.h"

namespace orv {

// The three colours a component draws its frames with. Black stays clBlack; the colour scheme picks
// the other two: colsFixed gives clGray and clWhite, any other scheme the system's button shadow and
// highlight, so a themed form's frames follow its colours.
struct TFrameLines {
  vcl::TColor Black = vcl::clBlack;
  vcl::TColor Gray = vcl::clGray;
  vcl::TColor White = vcl::clWhite;

  void ApplyScheme(TColorScheme Scheme) {
    Gray = Scheme == colsFixed ? vcl::clGray : vcl::clBtnShadow;
    White = Scheme == colsFixed ? vcl::clWhite : vcl::clBtnHighlight;
  }
  bool operator==(const TFrameLines&) const = default;
};

// The setter step of every component: when Value differs from Field, store it and run Then (repaint,
// invalidate, rebuild a cache, notify). Returns whether the field changed.
template <class T, class V, class F>
bool ChangeSetting(T& Field, V&& Value, F&& Then) {
  if (Field == Value) return false;
  Field = std::forward<V>(Value);
  std::forward<F>(Then)();
  return true;
}

// AssignTo of a component whose Assign copies its settings: Dest takes them when it is of class C or
// of Self's own class (a derived component copies into its like). Returns false otherwise, and the
// caller passes Dest on to its base class.
template <class C>
bool AssignToOwnClass(C* Self, vcl::TPersistent* Dest) {
  auto* dest = dynamic_cast<C*>(Dest);
  if (dest == nullptr || (typeid(*dest) != typeid(C) && typeid(*dest) != typeid(*Self))) return false;
  dest->Assign(Self);
  return true;
}

}  // namespace orv
