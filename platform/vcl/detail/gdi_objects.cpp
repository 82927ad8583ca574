// The table of GDI handles: every live pen, brush, font and device context is registered, so a
// handle that is not (freed, forged or of the wrong kind) is refused; and the stock objects.
#include "vcl/detail/gdi_objects.h"

#include <mutex>
#include <unordered_map>

namespace vcl::detail {

namespace {

// Live maps every registered handle, stock ones included, to its kind. Stock marks those
// FreeObject keeps, and Contexts holds the contexts noted live. Lock guards all three.
struct Registry {
  std::mutex Lock;
  std::unordered_map<const HGDIOBJ__*, GdiKind> Live;
  std::unordered_map<const HGDIOBJ__*, bool> Stock;
  std::unordered_map<const void*, bool> Contexts;
};

Registry& Objects() {
  // Never deleted, so lookups from other statics' destructors still work at shutdown.
  static Registry* r = new Registry;  // outlives every static canvas
  return *r;
}

template <class T>
T* Register(T* obj, GdiKind kind) {
  Registry& r = Objects();
  std::lock_guard<std::mutex> guard(r.Lock);
  // The object is filled in before it is registered, so a handle becomes findable only once its
  // data is set.
  r.Live[obj] = kind;
  return obj;
}

}  // namespace

LOGFONT DefaultLogFont() {
  LOGFONT lf;
  lf.lfHeight = -11;
  lf.lfFaceName = "Tahoma";
  return lf;
}

HPEN NewPen(const LOGPEN& data) {
  auto* p = new PenObject;
  p->Data = data;
  return Register(p, GdiKind::Pen);
}

HBRUSH NewBrush(const LOGBRUSH& data) {
  auto* b = new BrushObject;
  b->Data = data;
  return Register(b, GdiKind::Brush);
}

HFONT NewFont(const LOGFONT& data) {
  auto* f = new FontObject;
  f->Data = data;
  if (f->Data.lfFaceName.size() > LF_FACESIZE - 1) f->Data.lfFaceName.resize(LF_FACESIZE - 1);
  return Register(f, GdiKind::Font);
}

GdiKind KindOf(HGDIOBJ h) {
  if (h == nullptr) return GdiKind::None;
  Registry& r = Objects();
  std::lock_guard<std::mutex> guard(r.Lock);
  // A handle never registered, or already freed, gives None, so the accessors below refuse it
  // before any cast.
  auto it = r.Live.find(h);
  return it == r.Live.end() ? GdiKind::None : it->second;
}

const LOGPEN* PenData(HGDIOBJ h) {
  // Casts only after KindOf confirms the kind; a handle of any other kind yields null.
  return KindOf(h) == GdiKind::Pen ? &static_cast<PenObject*>(static_cast<HPEN>(h))->Data : nullptr;
}
const LOGBRUSH* BrushData(HGDIOBJ h) {
  return KindOf(h) == GdiKind::Brush ? &static_cast<BrushObject*>(static_cast<HBRUSH>(h))->Data : nullptr;
}
const LOGFONT* FontData(HGDIOBJ h) {
  return KindOf(h) == GdiKind::Font ? &static_cast<FontObject*>(static_cast<HFONT>(h))->Data : nullptr;
}

bool FreeObject(HGDIOBJ h) {
  GdiKind kind;
  {
    Registry& r = Objects();
    std::lock_guard<std::mutex> guard(r.Lock);
    auto it = r.Live.find(h);
    if (it == r.Live.end()) return false;
    // Stock objects report success but are neither erased nor deleted.
    if (r.Stock.count(h)) return true;
    kind = it->second;
    // Erased under the lock and deleted after it is released. Once erased, freeing the same handle
    // again returns false.
    r.Live.erase(it);
  }
  switch (kind) {
    case GdiKind::Pen: delete static_cast<PenObject*>(static_cast<HPEN>(h)); break;
    case GdiKind::Brush: delete static_cast<BrushObject*>(static_cast<HBRUSH>(h)); break;
    case GdiKind::Font: delete static_cast<FontObject*>(static_cast<HFONT>(h)); break;
    case GdiKind::None: break;
  }
  return true;
}

int LiveObjectCount() {
  Registry& r = Objects();
  std::lock_guard<std::mutex> guard(r.Lock);
  // Stock objects never leave Live, so subtracting Stock's size counts only the others. Before the
  // first GetStockObject, Stock is empty.
  return static_cast<int>(r.Live.size() - r.Stock.size());
}


void NoteContext(const void* Dc, bool Live) {
  Registry& r = Objects();
  std::lock_guard<std::mutex> guard(r.Lock);
  // Noting a context live twice keeps one entry, and one removal forgets it.
  if (Live)
    r.Contexts[Dc] = true;
  else
    r.Contexts.erase(Dc);
}

bool IsLiveDc(HDC dc) {
  // Null is never a live context.
  if (dc == nullptr) return false;
  Registry& r = Objects();
  std::lock_guard<std::mutex> guard(r.Lock);
  return r.Contexts.count(dc) != 0;
}

}  // namespace vcl::detail

namespace vcl {

HGDIOBJ GetStockObject(int index) {
  using namespace detail;
  // Filled once, on the first call, through call_once; slots with no stock object stay null.
  static HGDIOBJ stock[DEFAULT_GUI_FONT + 1] = {};
  static std::once_flag once;
  std::call_once(once, [] {
    auto brush = [](UINT style, COLORREF c) { return static_cast<HGDIOBJ>(NewBrush({style, c, 0})); };
    auto pen = [](int style, COLORREF c) { return static_cast<HGDIOBJ>(NewPen({UINT(style), {1, 0}, c})); };
    stock[WHITE_BRUSH] = brush(BS_SOLID, 0xFFFFFF);
    stock[LTGRAY_BRUSH] = brush(BS_SOLID, 0xC0C0C0);
    stock[GRAY_BRUSH] = brush(BS_SOLID, 0x808080);
    stock[DKGRAY_BRUSH] = brush(BS_SOLID, 0x404040);
    stock[BLACK_BRUSH] = brush(BS_SOLID, 0);
    stock[NULL_BRUSH] = brush(BS_NULL, 0);
    stock[WHITE_PEN] = pen(PS_SOLID, 0xFFFFFF);
    stock[BLACK_PEN] = pen(PS_SOLID, 0);
    stock[NULL_PEN] = pen(PS_NULL, 0);
    stock[SYSTEM_FONT] = NewFont(DefaultLogFont());
    stock[DEFAULT_GUI_FONT] = NewFont(DefaultLogFont());
    Registry& r = Objects();
    std::lock_guard<std::mutex> guard(r.Lock);
    // Marking them in Stock is what makes FreeObject keep them and LiveObjectCount skip them.
    for (HGDIOBJ h : stock)
      if (h) r.Stock[h] = true;
  });
  // Out-of-range indexes, and in-range ones with no stock object, give null.
  return index >= 0 && index <= DEFAULT_GUI_FONT ? stock[index] : nullptr;
}

}  // namespace vcl
