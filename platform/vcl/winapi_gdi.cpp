// The GDI calls of winapi.h: system colours, objects, context state and drawing, each checking its
// handles and letting the owning canvas prepare its device first.
#include <algorithm>
#include <array>
#include <mutex>

#include "vcl/detail/fontengine.h"
#include "vcl/detail/raster_device.h"
#include "vcl/winapi.h"

namespace vcl {

using namespace detail;

// ---------------------------------------------------------------------------------------------
// System colours

namespace {

// Windows 10 defaults, 0x00BBGGRR.
constexpr std::array<COLORREF, kSysColorCount> kDefaultSysColors = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
    RGB(240, 240, 240),
};

// The table starts as a copy of the defaults on first use and is shared by every caller in the
// process. SetSysColors and RestoreDefaultSysColors change it in place, so later GetSysColor calls
// see their changes.
std::array<COLORREF, kSysColorCount>& SysColors() {
  static std::array<COLORREF, kSysColorCount> table = kDefaultSysColors;
  return table;
}

}  // namespace

// Negative indexes and indexes at or above kSysColorCount return 0 instead of reading past the
// table.
COLORREF GetSysColor(int index) {
  return index >= 0 && index < kSysColorCount ? SysColors()[static_cast<size_t>(index)] : 0;
}

// Returns true when at least one entry changed. A null indexes or colors pointer ends the loop
// before any write. Out-of-range indexes are skipped one at a time, so with indexes {5, -1,
// kSysColorCount} only entry 5 is set and the result is still true.
bool SetSysColors(int count, const int* indexes, const COLORREF* colors) {
  bool any = false;
  for (int i = 0; i < count && indexes && colors; ++i) {
    if (indexes[i] < 0 || indexes[i] >= kSysColorCount) continue;
    // Only the low 24 bits, the blue, green and red bytes, are stored. For example, 0x01FF0000 is
    // kept as 0x00FF0000.
    SysColors()[static_cast<size_t>(indexes[i])] = colors[i] & 0xFFFFFF;
    any = true;
  }
  return any;
}

void RestoreDefaultSysColors() { SysColors() = kDefaultSysColors; }

// ---------------------------------------------------------------------------------------------
// Objects

HFONT CreateFontIndirect(const LOGFONT& lf) { return NewFont(lf); }

HPEN CreatePen(int style, int width, COLORREF color) {
  // The width goes into the x of the pen's width point, and its y is 0.
  return NewPen({static_cast<UINT>(style), {width, 0}, color});
}

HPEN CreatePenIndirect(const LOGPEN& lp) { return NewPen(lp); }

HBRUSH CreateSolidBrush(COLORREF color) { return NewBrush({BS_SOLID, color, 0}); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  // A style outside the HS_HORIZONTAL..HS_DIAGCROSS range gives a null brush instead of a brush
  // with an unknown pattern. The hatch style is carried in the brush's third field.
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  return NewBrush({BS_HATCHED, color, static_cast<uintptr_t>(hatch)});
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& lb) { return NewBrush(lb); }

int GetObject(HGDIOBJ h, int size, void* out) {
  // The record type comes from the pointer passed in, so one body serves the font, pen and brush
  // records, each with its own size.
  auto copy = [&](const auto* data) -> int {
    using T = std::remove_cv_t<std::remove_pointer_t<decltype(data)>>;
    // If out is null, the call only asks for the size. If the buffer is smaller than the record,
    // it is left untouched and 0 is returned. Otherwise the whole record is written and its size
    // returned.
    if (out == nullptr) return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T))) return 0;
    *static_cast<T*>(out) = *data;
    return static_cast<int>(sizeof(T));
  };
  switch (KindOf(h)) {
    case GdiKind::Font: return copy(FontData(h));
    case GdiKind::Pen: return copy(PenData(h));
    case GdiKind::Brush: return copy(BrushData(h));
    case GdiKind::None: break;
  }
  // Handles of no known kind return 0.
  return 0;
}

bool DeleteObject(HGDIOBJ h) { return FreeObject(h); }

// Returns the handle that was selected before for that kind of object. If none was selected yet,
// it returns the matching stock object, so the caller can always pass the result to a second
// SelectObject to put things back.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ h) {
  if (!IsLiveDc(dc)) return nullptr;
  // Selecting draws nothing, so the canvas is asked to prepare with bind-only access before the
  // state changes.
  PrepareDevice(*dc, kBindOnly);
  DcState& st = dc->State;
  switch (KindOf(h)) {
    case GdiKind::Pen: {
      HGDIOBJ old = st.SelPen ? st.SelPen : GetStockObject(BLACK_PEN);
      st.Pen = *PenData(h);
      st.SelPen = h;
      return old;
    }
    case GdiKind::Brush: {
      HGDIOBJ old = st.SelBrush ? st.SelBrush : GetStockObject(WHITE_BRUSH);
      st.Brush = *BrushData(h);
      st.SelBrush = h;
      return old;
    }
    case GdiKind::Font: {
      HGDIOBJ old = st.SelFont ? st.SelFont : GetStockObject(SYSTEM_FONT);
      st.Font = *FontData(h);
      st.SelFont = h;
      return old;
    }
    case GdiKind::None: break;
  }
  // For a handle of no known kind, the selection stays as it was and null is returned.
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Context state

namespace {

// A live context, bound by its canvas when it can be; null for anything else.
DeviceContext* Use(HDC dc, int access) {
  if (!IsLiveDc(dc)) return nullptr;
  // Callers pass kBindOnly when they only change state, kRead when they read pixels and kWrite
  // when they draw.
  PrepareDevice(*dc, access);
  return dc;
}

template <class T>
T Swap(T& field, T value) {
  T old = field;
  field = value;
  return old;
}

constexpr int64_t kClipLimit = int64_t(1) << 30;
// A 64-bit coordinate is clamped to ±2^30 before it is narrowed to int. For example, INT_MAX plus
// an origin of 100 becomes 1073741824 instead of wrapping around.
int Lim(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kClipLimit, kClipLimit)); }

// The clip is reported either as empty or as a single rectangle.
int RegionKind(const DeviceContext& dc) { return dc.Clip().IsEmpty() ? NULLREGION : SIMPLEREGION; }

}  // namespace

// Setters go through Use, so the canvas prepares first. The matching getters only read the state
// and never prepare the device. A context that is not live yields CLR_INVALID.
COLORREF SetTextColor(HDC dc, COLORREF color) {
  DeviceContext* d = Use(dc, kBindOnly);
  return d ? Swap(d->State.TextColor, color) : CLR_INVALID;
}
COLORREF GetTextColor(HDC dc) { return IsLiveDc(dc) ? dc->State.TextColor : CLR_INVALID; }
COLORREF SetBkColor(HDC dc, COLORREF color) {
  DeviceContext* d = Use(dc, kBindOnly);
  return d ? Swap(d->State.BkColor, color) : CLR_INVALID;
}
COLORREF GetBkColor(HDC dc) { return IsLiveDc(dc) ? dc->State.BkColor : CLR_INVALID; }

int SetBkMode(HDC dc, int mode) {
  // The mode is checked before the context is touched, so a bad mode returns 0 without preparing
  // the device.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  DeviceContext* d = Use(dc, kBindOnly);
  return d ? Swap(d->State.BkMode, mode) : 0;
}
int GetBkMode(HDC dc) { return IsLiveDc(dc) ? dc->State.BkMode : 0; }

int SetROP2(HDC dc, int rop2) {
  if (!IsValidRop2(rop2)) return 0;
  DeviceContext* d = Use(dc, kBindOnly);
  return d ? Swap(d->State.Rop2, rop2) : 0;
}
int GetROP2(HDC dc) { return IsLiveDc(dc) ? dc->State.Rop2 : 0; }

int SetStretchBltMode(HDC dc, int mode) {
  // The accepted stretch modes are the whole range from BLACKONWHITE to HALFTONE.
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  DeviceContext* d = Use(dc, kBindOnly);
  return d ? Swap(d->State.StretchMode, mode) : 0;
}
int GetStretchBltMode(HDC dc) { return IsLiveDc(dc) ? dc->State.StretchMode : 0; }

int SetPolyFillMode(HDC dc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  DeviceContext* d = Use(dc, kBindOnly);
  return d ? Swap(d->State.PolyFillMode, mode) : 0;
}
int GetPolyFillMode(HDC dc) { return IsLiveDc(dc) ? dc->State.PolyFillMode : 0; }

bool SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
  DeviceContext* d = Use(dc, kBindOnly);
  if (!d) return false;
  // previous receives the old origin only when it is non-null. The new origin is stored either
  // way.
  if (previous) *previous = d->State.BrushOrg;
  d->State.BrushOrg = {x, y};
  return true;
}

bool GetCurrentPositionEx(HDC dc, POINT* point) {
  if (!IsLiveDc(dc) || !point) return false;
  *point = dc->State.PenPos;
  return true;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* d = Use(dc, kBindOnly);
  if (!d) return ERROR;
  // The arguments are logical coordinates. Adding the origin in 64 bits moves them to device space
  // before Lim clamps them. For example, with origin (10, 20), a left of 5 becomes a device left
  // of 15.
  const TPoint o = d->Origin();
  TRect r(Lim(int64_t(left) + o.X), Lim(int64_t(top) + o.Y), Lim(int64_t(right) + o.X),
          Lim(int64_t(bottom) + o.Y));
  DcState& st = d->State;
  // The first clip starts from the given rectangle alone. Each later call intersects with the
  // stored user clip, so the clip only shrinks until SelectClipRgn(nullptr) drops it.
  st.UserClip = st.HasUserClip ? IntersectRect(st.UserClip, r) : IntersectRect(r, r);
  st.HasUserClip = true;
  return RegionKind(*d);
}

int GetClipBox(HDC dc, RECT* rect) {
  DeviceContext* d = Use(dc, kBindOnly);
  if (!d || !rect) return ERROR;
  TRect c = d->Clip();
  // The origin is subtracted to give logical coordinates again, so a device left of 15 with origin
  // 10 reads back as 5. An empty clip is reported unchanged.
  if (!c.IsEmpty()) c.Offset(-d->Origin().X, -d->Origin().Y);
  *rect = c;
  return RegionKind(*d);
}

int SelectClipRgn(HDC dc, std::nullptr_t) {
  DeviceContext* d = Use(dc, kBindOnly);
  if (!d) return ERROR;
  // Only the user clip is dropped. Clip() then gives whatever remains without it.
  d->State.HasUserClip = false;
  return RegionKind(*d);
}

int SaveDC(HDC dc) {
  DeviceContext* d = Use(dc, kBindOnly);
  if (!d) return 0;
  // The whole state is pushed. The returned depth is 1 after the first save, and RestoreDC accepts
  // it as a level.
  d->Saved.push_back(d->State);
  return static_cast<int>(d->Saved.size());
}

bool RestoreDC(HDC dc, int savedDC) {
  DeviceContext* d = Use(dc, kBindOnly);
  if (!d) return false;
  const int count = static_cast<int>(d->Saved.size());
  // A negative level counts back from the top. With three saves, -1 means level 3 and -3 means
  // level 1. A level of 0 or above the depth fails.
  const int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
  if (level < 1 || level > count) return false;
  d->State = d->Saved[static_cast<size_t>(level - 1)];
  // Restoring a level also discards it and every deeper save. After restoring level 2 of three,
  // only one save remains.
  d->Saved.resize(static_cast<size_t>(level - 1));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool MoveToEx(HDC dc, int x, int y, POINT* previous) {
  // Moving only changes the pen position, so bind-only access is enough. LineTo needs write
  // access.
  DeviceContext* d = Use(dc, kBindOnly);
  if (!d) return false;
  if (previous) *previous = d->State.PenPos;
  DcMoveTo(*d, x, y);
  return true;
}

bool LineTo(HDC dc, int x, int y) {
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  DcLineTo(*d, x, y);
  return true;
}

bool Polyline(HDC dc, const POINT* points, int count) {
  // Fewer than two points, or a null array, fail before the device is prepared.
  if (count < 2 || points == nullptr) return false;
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  DcPolyline(*d, points, count);
  return true;
}

bool Polygon(HDC dc, const POINT* points, int count) {
  if (count < 2 || points == nullptr) return false;
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  DcPolygon(*d, points, count);
  return true;
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  DcRectangle(*d, left, top, right, bottom);
  return true;
}

bool Ellipse(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  DcEllipse(*d, left, top, right, bottom);
  return true;
}

bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  DcRoundRect(*d, left, top, right, bottom, width, height);
  return true;
}

bool Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  // Arc, Pie and Chord share DcArc and differ only in the ArcKind they pass.
  DcArc(*d, ArcKind::Arc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
  return true;
}

bool Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  DcArc(*d, ArcKind::Pie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
  return true;
}

bool Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  DcArc(*d, ArcKind::Chord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
  return true;
}

namespace {

// A brush handle, or a system colour index + 1 standing for a solid brush of that colour.
bool BrushOf(HBRUSH brush, LOGBRUSH& out) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // Values from 1 to kSysColorCount are read as a system colour index plus one. For example, the
  // value 6 gives a solid brush of system colour 5. Any other value has to be a brush handle that
  // BrushData knows, or the call fails.
  if (value >= 1 && value <= uintptr_t(kSysColorCount)) {
    out = {BS_SOLID, GetSysColor(static_cast<int>(value - 1)), 0};
    return true;
  }
  const LOGBRUSH* data = BrushData(brush);
  if (!data) return false;
  out = *data;
  return true;
}

}  // namespace

int FillRect(HDC dc, const RECT& rect, HBRUSH brush) {
  LOGBRUSH b;
  // The brush is resolved before the context is prepared, so a bad brush returns 0 without
  // touching the device. The fill always uses R2_COPYPEN, whatever the context's ROP2 is.
  if (!BrushOf(brush, b)) return 0;
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return 0;
  DcFillRect(*d, rect, b, R2_COPYPEN);
  return 1;
}

int FrameRect(HDC dc, const RECT& rect, HBRUSH brush) {
  LOGBRUSH b;
  if (!BrushOf(brush, b)) return 0;
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return 0;
  DcFrameRect(*d, rect, b);
  return 1;
}

bool InvertRect(HDC dc, const RECT& rect) {
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  // The brush colour does not matter, because R2_NOT only inverts the destination.
  DcFillRect(*d, rect, {BS_SOLID, 0, 0}, R2_NOT);
  return true;
}

bool PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  // There is no source context here, so a raster operation that reads a source is refused.
  if (Rop3UsesSource(rop)) return false;
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  DcPatBlt(*d, x, y, width, height, rop);
  return true;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DeviceContext* d = Use(dc, kRead);
  return d ? DcGetPixel(*d, x, y) : CLR_INVALID;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DeviceContext* d = Use(dc, kWrite);
  return d ? DcSetPixel(*d, x, y, color) : CLR_INVALID;
}

bool ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) {
  DeviceContext* d = Use(dc, kWrite);
  // Any type other than FLOODFILLSURFACE is passed as false, meaning the fill stops at a border of
  // the given colour.
  return d && DcFloodFill(*d, x, y, color, type == FLOODFILLSURFACE);
}

bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, DWORD rop) {
  // The destination is checked first but prepared last, after the source has been prepared for
  // reading. When the operation ignores the source, s stays null even if src was given.
  if (!IsLiveDc(dest)) return false;
  DeviceContext* s = nullptr;
  if (Rop3UsesSource(rop)) {
    if (!IsLiveDc(src)) return false;
    // When src is dest, the context is used as it is, so it is not prepared twice with different
    // access.
    if (src != dest) s = Use(src, kRead);
    else s = src;
  }
  DeviceContext* d = Use(dest, kWrite);
  // d cannot be null here, because dest was already checked to be live.
  return DcStretchBlt(*d, x, y, width, height, s, xSrc, ySrc, widthSrc, heightSrc, rop);
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  // The source size equals the destination size, so no stretching takes place.
  return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

// ---------------------------------------------------------------------------------------------
// Text

bool TextOut(HDC dc, int x, int y, std::string_view text) {
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  // TextOut is ExtTextOut with no options and no rectangle.
  DcTextOut(*d, x, y, 0, nullptr, text);
  return true;
}

bool ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text) {
  DeviceContext* d = Use(dc, kWrite);
  if (!d) return false;
  DcTextOut(*d, x, y, options, rect, text);
  return true;
}

bool GetTextExtentPoint32(HDC dc, std::string_view text, SIZE* size) {
  DeviceContext* d = Use(dc, kBindOnly);
  if (!d || !size) return false;
  *size = TSize(DcTextWidth(*d, text), detail::Metrics(d->CurrentFont()).Height);
  return true;
}

bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  DeviceContext* d = Use(dc, kBindOnly);
  if (!d || !metrics) return false;
  const FontMetrics& m = detail::Metrics(d->CurrentFont());
  const LOGFONT& lf = d->State.Font;
  TEXTMETRIC tm;
  tm.tmHeight = m.Height;
  tm.tmAscent = m.Ascent;
  tm.tmDescent = m.Descent;
  tm.tmInternalLeading = m.InternalLeading;
  tm.tmExternalLeading = m.ExternalLeading;
  tm.tmAveCharWidth = m.AveCharWidth;
  tm.tmMaxCharWidth = m.MaxCharWidth;
  // A weight of 0 in the selected LOGFONT is reported as FW_NORMAL. The style, pitch and charset
  // fields come straight from the LOGFONT, not from the engine.
  tm.tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  tm.tmItalic = lf.lfItalic;
  tm.tmUnderlined = lf.lfUnderline;
  tm.tmStruckOut = lf.lfStrikeOut;
  tm.tmPitchAndFamily = lf.lfPitchAndFamily;
  tm.tmCharSet = lf.lfCharSet;
  *metrics = tm;
  return true;
}

}  // namespace vcl
