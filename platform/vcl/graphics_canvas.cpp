// The canvas: binding to a device, selecting its pen, brush and font, and the drawing calls.
#include <algorithm>
#include <climits>

#include "vcl/detail/fontengine.h"
#include "vcl/detail/raster_device.h"
#include "vcl/graphics.h"

namespace vcl {

namespace {

// All four flags together; Handle and PrepareDevice ask for the full state.
const TCanvasState kAllValid{csHandleValid, csPenValid, csBrushValid, csFontValid};

// b - a without overflow, kept within int.
int Extent(int a, int b) {
  // The difference is taken in 64 bits and clamped, as in the bitmap code: Extent(INT_MIN,
  // INT_MAX) gives INT_MAX.
  return static_cast<int>(std::clamp<int64_t>(int64_t(b) - a, -INT_MAX, INT_MAX));
}

}  // namespace

UINT TextFormatToFlags(TTextFormat Format) {
  static constexpr UINT kFlags[] = {
      DT_BOTTOM,       DT_CALCRECT,     DT_CENTER,       DT_EDITCONTROL,          DT_END_ELLIPSIS,
      DT_PATH_ELLIPSIS, DT_EXPANDTABS,  DT_EXTERNALLEADING, DT_LEFT,              DT_MODIFYSTRING,
      DT_NOCLIP,       DT_NOPREFIX,     DT_RIGHT,        DT_RTLREADING,           DT_SINGLELINE,
      DT_TOP,          DT_VCENTER,      DT_WORDBREAK,    DT_HIDEPREFIX,           DT_NOFULLWIDTHCHARBREAK,
      DT_PREFIXONLY,   DT_TABSTOP,      DT_WORD_ELLIPSIS, 0};
  UINT flags = 0;
  // Each format's ordinal indexes kFlags, so the table order must follow TTextFormats; entries of
  // 0 add no flag.
  for (int f = tfBottom; f <= tfComposited; ++f)
    if (Format.Contains(static_cast<TTextFormats>(f))) flags |= kFlags[f];
  return flags;
}

TCanvas::TCanvas()
    : FDc(std::make_unique<detail::DeviceContext>(this)),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()),
      FFont(std::make_unique<TFont>()) {
  // A pen, brush or font change only clears its valid flag. The device takes up the new object at
  // the next RequiredState.
  FPen->SetOnChange([this](TObject* Sender) { PenChanged(Sender); });
  FBrush->SetOnChange([this](TObject* Sender) { BrushChanged(Sender); });
  FFont->SetOnChange([this](TObject* Sender) { FontChanged(Sender); });
}

TCanvas::~TCanvas() = default;

void TCanvas::PenChanged(TObject*) { FState.Exclude(csPenValid); }
void TCanvas::BrushChanged(TObject*) { FState.Exclude(csBrushValid); }
void TCanvas::FontChanged(TObject*) { FState.Exclude(csFontValid); }

// ---------------------------------------------------------------------------------------------
// The device

void TCanvas::CreateHandle() {}

void TCanvas::DeviceAccess(bool) {}

void TCanvas::SetDevice(const detail::Surface& Target, TPoint Origin, const TRect& Clip) {
  // A new device has nothing selected, so clearing the state forces pen, brush and font to be
  // applied again.
  FState = TCanvasState();
  if (!Target.Valid()) {
    FDc->Unbind();
    return;
  }
  FDc->Bind(Target, Origin, Clip);
}

bool TCanvas::HandleAllocated() const { return FDc->Bound(); }

void TCanvas::FreeHandle() {
  FDc->Unbind();
  FState = TCanvasState();
}

bool TCanvas::RequireDevice() {
  // FBinding stops a nested call from running CreateHandle again while it is running. It is
  // cleared on both the normal and the exception path.
  if (!FDc->Bound() && !FBinding) {
    FBinding = true;
    try {
      CreateHandle();
    } catch (...) {
      FBinding = false;
      throw;
    }
    FBinding = false;
  }
  // This can still be false when CreateHandle binds nothing, as the bitmap canvas does when its
  // bitmap is empty.
  return FDc->Bound();
}

void TCanvas::RequiredState(TCanvasState ReqState) {
  // The handle flag is set only once a device is actually bound.
  if (ReqState.Contains(csHandleValid) && RequireDevice()) FState.Include(csHandleValid);
  detail::DcState& st = FDc->State;
  // Each object is applied only when its flag is clear, and its data is copied into the device
  // state by value.
  if (ReqState.Contains(csPenValid) && !FState.Contains(csPenValid)) {
    HPEN h = FPen->Handle();
    st.Pen = *detail::PenData(h);
    st.SelPen = h;
    st.Rop2 = PenModeToRop2(FPen->Mode());
    FState.Include(csPenValid);
  }
  if (ReqState.Contains(csBrushValid) && !FState.Contains(csBrushValid)) {
    HBRUSH h = FBrush->Handle();
    st.Brush = *detail::BrushData(h);
    st.SelBrush = h;
    // A solid brush paints text cells and pen gaps in its colour; every other style leaves them.
    st.BkColor = ColorToRGB(FBrush->Color());
    // Only a solid brush paints an opaque background.
    st.BkMode = FBrush->Style() == bsSolid ? OPAQUE : TRANSPARENT;
    FState.Include(csBrushValid);
  }
  if (ReqState.Contains(csFontValid) && !FState.Contains(csFontValid)) {
    HFONT h = FFont->Handle();
    st.Font = FFont->LogFont();
    st.SelFont = h;
    // Colours are resolved to RGB here, so system colours are looked up at selection time.
    st.TextColor = ColorToRGB(FFont->Color());
    FState.Include(csFontValid);
  }
}

HDC TCanvas::Handle() {
  // The context comes back even when no device is bound; callers must check Bound.
  RequiredState(kAllValid);
  return FDc.get();
}

void TCanvas::Refresh() {
  // The handle flag is kept; only the pen, brush and font are applied again.
  FState.Exclude(csPenValid);
  FState.Exclude(csBrushValid);
  FState.Exclude(csFontValid);
}

bool TCanvas::BeginDraw(TCanvasState ReqState) {
  // Every drawing call needs a device.
  ReqState.Include(csHandleValid);
  RequiredState(ReqState);
  if (!FDc->Bound()) return false;
  // DeviceAccess runs before Changing, so the target's pixels are current and its rows already
  // marked stale when listeners and drawing run.
  DeviceAccess(true);
  Changing();
  return true;
}

void TCanvas::Changing() {
  if (FOnChanging) FOnChanging(this);
}

void TCanvas::Changed() {
  if (FOnChange) FOnChange(this);
}

void TCanvas::Lock() {
  FLock.lock();
  ++FLockCount;
}

void TCanvas::Unlock() {
  // An Unlock without a matching Lock is ignored.
  if (FLockCount == 0) return;
  --FLockCount;
  FLock.unlock();
}

bool TCanvas::TryLock() {
  if (!FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}

TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  TRect c = FDc->Clip();
  if (c.IsEmpty()) return TRect();
  // Converts device coordinates to canvas coordinates. For example, with origin (10,20), a clip of
  // (10,20,110,70) becomes (0,0,100,50).
  c.Offset(-FDc->Origin().X, -FDc->Origin().Y);
  return c;
}

void TCanvas::SetClipRect(const TRect& Rect) {
  RequiredState({csHandleValid});
  if (!FDc->Bound()) return;
  const TPoint o = FDc->Origin();
  // The origin is added in 64 bits and each edge is clamped to plus or minus 2^30.
  auto lim = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(int64_t(1) << 30), int64_t(1) << 30)); };
  FDc->State.UserClip = TRect(lim(int64_t(Rect.Left) + o.X), lim(int64_t(Rect.Top) + o.Y),
                              lim(int64_t(Rect.Right) + o.X), lim(int64_t(Rect.Bottom) + o.Y));
  FDc->State.HasUserClip = true;
}

void TCanvas::ResetClipRect() { FDc->State.HasUserClip = false; }

TPoint TCanvas::PenPos() const { return FDc->State.PenPos; }

// ---------------------------------------------------------------------------------------------
// Drawing

void TCanvas::MoveTo(int X, int Y) {
  // Moving the pen draws nothing, so no change notification fires.
  RequiredState({csHandleValid});
  detail::DcMoveTo(*FDc, X, Y);
}

void TCanvas::LineTo(int X, int Y) {
  const bool draw = BeginDraw({csPenValid, csBrushValid});
  // DcLineTo runs even when BeginDraw fails; only the Changed call depends on it.
  detail::DcLineTo(*FDc, X, Y);
  if (draw) Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  if (!BeginDraw({csPenValid, csBrushValid})) return;
  detail::DcPolyline(*FDc, Points.data(), static_cast<int>(Points.size()));
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  if (!BeginDraw({csPenValid, csBrushValid})) return;
  detail::DcPolygon(*FDc, Points.data(), static_cast<int>(Points.size()));
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  if (!BeginDraw({csPenValid, csBrushValid})) return;
  detail::DcRectangle(*FDc, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  if (!BeginDraw({csPenValid, csBrushValid})) return;
  detail::DcRoundRect(*FDc, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  if (!BeginDraw({csPenValid, csBrushValid})) return;
  detail::DcEllipse(*FDc, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  if (!BeginDraw({csPenValid, csBrushValid})) return;
  detail::DcArc(*FDc, detail::ArcKind::Arc, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  if (!BeginDraw({csPenValid, csBrushValid})) return;
  detail::DcArc(*FDc, detail::ArcKind::Pie, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  if (!BeginDraw({csPenValid, csBrushValid})) return;
  detail::DcArc(*FDc, detail::ArcKind::Chord, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
  if (!BeginDraw({csBrushValid})) return;
  // A fill always uses the copy mode, whatever the pen mode is.
  detail::DcFillRect(*FDc, Rect, FDc->State.Brush, R2_COPYPEN);
  Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
  if (!BeginDraw({csBrushValid})) return;
  detail::DcFrameRect(*FDc, Rect, FDc->State.Brush);
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
  if (!BeginDraw({csBrushValid})) return;
  detail::DcDrawFocusRect(*FDc, Rect);
  Changed();
}

void TCanvas::FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
  if (!BeginDraw({csBrushValid})) return;
  detail::DcFloodFill(*FDc, X, Y, ColorToRGB(Color), FillStyle == fsSurface);
  Changed();
}

TColor TCanvas::Pixels(int X, int Y) {
  RequiredState({csHandleValid});
  if (!FDc->Bound()) return CLR_INVALID;
  // Read access brings the working pixels up to date without marking the rows stale.
  DeviceAccess(false);
  return detail::DcGetPixel(*FDc, X, Y);
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  if (!BeginDraw({})) return;
  detail::DcSetPixel(*FDc, X, Y, ColorToRGB(Color));
  Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  const bool draw = BeginDraw({csFontValid, csBrushValid});
  // ETO_OPAQUE is removed, so the background depends only on the BkMode set from the brush.
  const int width = detail::DcTextOut(*FDc, X, Y, static_cast<UINT>(FTextFlags) & ~ETO_OPAQUE, nullptr, Text);
  // The pen ends at the text's right end, clamped. For example, X = 10 with width 35 leaves it at
  // (45, Y).
  detail::DcMoveTo(*FDc, static_cast<int>(std::min<int64_t>(int64_t(X) + width, INT_MAX)), Y);
  if (draw) Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const std::string& Text) {
  if (!BeginDraw({csFontValid, csBrushValid})) return;
  UINT options = static_cast<UINT>(FTextFlags) | ETO_CLIPPED;
  // Any brush style except bsClear fills the rectangle behind the text.
  if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
  detail::DcTextOut(*FDc, X, Y, options, &Rect, Text);
  Changed();
}

void TCanvas::TextRect(TRect& Rect, const std::string& Text, TTextFormat TextFormat) {
  const UINT flags = TextFormatToFlags(TextFormat);
  // When measuring, the call needs only the font and draws nothing, so it sends no change
  // notifications.
  if (flags & DT_CALCRECT) {
    RequiredState({csHandleValid, csFontValid});
    vcl::DrawText(FDc.get(), Text, Rect, flags);
    return;
  }
  if (!BeginDraw({csFontValid, csBrushValid})) return;
  vcl::DrawText(FDc.get(), Text, Rect, flags);
  Changed();
}

int TCanvas::TextWidth(const std::string& Text) { return TextExtent(Text).cx; }

int TCanvas::TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

TSize TCanvas::TextExtent(const std::string& Text) {
  RequiredState({csHandleValid, csFontValid});
  return TSize(detail::DcTextWidth(*FDc, Text), detail::Metrics(FDc->CurrentFont()).Height);
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  // The far edge is clamped to INT_MAX so a large width cannot wrap.
  auto end = [](int a, int n) { return static_cast<int>(std::min<int64_t>(int64_t(a) + n, INT_MAX)); };
  StretchDraw(TRect(X, Y, end(X, Graphic->Width()), end(Y, Graphic->Height())), Graphic);
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  if (!BeginDraw({csBrushValid})) return;
  Graphic->Draw(this, Rect);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas) return;
  // A separate source canvas is bound and brought up to date for reading; when the source is this
  // canvas, BeginDraw covers it.
  if (Canvas != this) {
    Canvas->RequiredState({csHandleValid});
    if (!Canvas->FDc->Bound()) return;
    Canvas->DeviceAccess(false);
  }
  if (!BeginDraw({csBrushValid})) return;
  detail::DcStretchBlt(*FDc, Dest.Left, Dest.Top, Extent(Dest.Left, Dest.Right), Extent(Dest.Top, Dest.Bottom),
                       Canvas->FDc.get(), Source.Left, Source.Top, Extent(Source.Left, Source.Right),
                       Extent(Source.Top, Source.Bottom), FCopyMode);
  Changed();
}

}  // namespace vcl

namespace vcl::detail {

void PrepareDevice(DeviceContext& dc, int access) {
  TCanvas* c = dc.Owner;
  if (!c) return;
  // An unbound context gets the owner's full state, which binds it if it can.
  if (!dc.Bound()) c->RequiredState(kAllValid);
  // kBindOnly only binds; the other modes also give the owner a read or write access call.
  if (access != kBindOnly && dc.Bound()) c->DeviceAccess(access == kWrite);
}

}  // namespace vcl::detail
