// Device contexts: the state every drawing call reads (target surface, origin, clip,
// selected pen, brush and font, colours and modes), and the drawing calls on it in logical
// coordinates. The canvas and the GDI calls of winapi.h both draw through these.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vcl/detail/gdi_objects.h"
#include "vcl/detail/surface.h"
#include "vcl/winapi.h"

namespace vcl {
class TCanvas;
}

namespace vcl::detail {

class Font;

// ---------------------------------------------------------------------------------------------
// Contexts

struct DcState {
  LOGPEN Pen{PS_SOLID, {1, 0}, 0};
  LOGBRUSH Brush{BS_SOLID, 0xFFFFFF, 0};
  LOGFONT Font = DefaultLogFont();
  HGDIOBJ SelPen = nullptr;
  HGDIOBJ SelBrush = nullptr;
  HGDIOBJ SelFont = nullptr;
  COLORREF TextColor = 0;
  COLORREF BkColor = 0xFFFFFF;
  int BkMode = OPAQUE;
  int Rop2 = R2_COPYPEN;
  int StretchMode = BLACKONWHITE;
  int PolyFillMode = ALTERNATE;
  TPoint BrushOrg;
  TPoint PenPos;
  int64_t StylePos = 0;  // dash position of the next LineTo
  bool HasUserClip = false;
  TRect UserClip;  // surface coordinates
};

class DeviceContext {
 public:
  explicit DeviceContext(TCanvas* owner = nullptr);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // Binds the context to a surface: logical (0, 0) is origin on it and nothing outside clip (surface
  // coordinates) is drawn. A new binding starts from a new context's state.
  void Bind(const Surface& target, TPoint origin, const TRect& clip);
  // Forgets the surface and resets the state.
  void Unbind();
  bool Bound() const { return FBound; }
  const Surface& Target() const { return FTarget; }
  TPoint Origin() const { return FOrigin; }
  // The binding's clip within the surface (surface coordinates); empty when unbound.
  const TRect& DeviceClip() const { return FDeviceClip; }
  // What drawing may touch: the device clip narrowed by the clip set by code.
  TRect Clip() const;
  void ResetState();
  // The resolved face of the selected font.
  const Font& CurrentFont();

  DcState State;
  std::vector<DcState> Saved;
  TCanvas* const Owner;

 private:
  Surface FTarget;
  bool FBound = false;
  TPoint FOrigin;
  TRect FDeviceClip;
  const Font* FFont = nullptr;
  LOGFONT FFontFor;
};

// Lets the owning canvas bind on demand and bring its pixels up to date (bitmaps keep their own
// rows) before a GDI call uses a context: kBindOnly for calls that change state only, kRead and
// kWrite for calls that read or write pixels. Defined with the canvas.
constexpr int kBindOnly = 0;
constexpr int kRead = 1;
constexpr int kWrite = 2;
void PrepareDevice(DeviceContext& dc, int access);
// Whether dc is a live context (every canvas registers its own).
bool IsLiveDc(HDC dc);

// ---------------------------------------------------------------------------------------------
// Drawing in logical coordinates with the context's state; all of it does nothing when unbound.

void DcMoveTo(DeviceContext& dc, int x, int y);
void DcLineTo(DeviceContext& dc, int x, int y);
void DcPolyline(DeviceContext& dc, const TPoint* points, int count);
void DcPolygon(DeviceContext& dc, const TPoint* points, int count);
void DcRectangle(DeviceContext& dc, int left, int top, int right, int bottom);
void DcEllipse(DeviceContext& dc, int left, int top, int right, int bottom);
void DcRoundRect(DeviceContext& dc, int left, int top, int right, int bottom, int width, int height);
enum class ArcKind { Arc, Pie, Chord };
void DcArc(DeviceContext& dc, ArcKind kind, int left, int top, int right, int bottom, int x3, int y3, int x4,
           int y4);
// Fills with brush by rop2 (FillRect's is R2_COPYPEN); an empty rect draws nothing.
void DcFillRect(DeviceContext& dc, const TRect& rect, const LOGBRUSH& brush, int rop2);
void DcFrameRect(DeviceContext& dc, const TRect& rect, const LOGBRUSH& brush);
// The focus rectangle: every other pixel of the frame inverted.
void DcDrawFocusRect(DeviceContext& dc, const TRect& rect);
void DcPatBlt(DeviceContext& dc, int x, int y, int width, int height, uint32_t rop);
COLORREF DcGetPixel(DeviceContext& dc, int x, int y);
COLORREF DcSetPixel(DeviceContext& dc, int x, int y, COLORREF color);
bool DcFloodFill(DeviceContext& dc, int x, int y, COLORREF color, bool surfaceMode);
// Copies from src (which may be dest or null for operations without a source). The source is what
// src's binding shows: its device clip. stretchMode 0 takes dest's.
bool DcStretchBlt(DeviceContext& dest, int x, int y, int w, int h, DeviceContext* src, int sx, int sy, int sw,
                  int sh, uint32_t rop, int stretchMode = 0);
// Text with its cell's top-left at (x, y); ETO_OPAQUE fills rect with the background colour first,
// ETO_CLIPPED clips to rect. Returns the advance width.
int DcTextOut(DeviceContext& dc, int x, int y, UINT options, const TRect* rect, std::string_view text);
int DcTextWidth(DeviceContext& dc, std::string_view text);

}  // namespace vcl::detail
