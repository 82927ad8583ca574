// Rotated label: setters, the rotated caption, painting, published properties.
#include "graphics/orv_rotlab.h"
#include "foundation/orv_settings.h"

#include <cmath>
#include <numbers>
#include <typeinfo>

#include "vcl/graphics.h"
#include "vcl/streaming.h"
#include "vcl/themes.h"

namespace orv {

using namespace vcl;

// The base class's transparency and colour setters are called directly. This skips TRotLab's own
// setters, with their equality checks, style lookup and Redraw. OnResize is taken over for
// auto-centring and is left out of the published properties below.
TRotLab::TRotLab(TComponent* AOwner) : TCustomLabel(AOwner) {
  TCustomLabel::SetTransparent(true);
  TControl::SetColor(FBgColor);
  Font()->SetName("Arial");
  Font()->SetSize(11);
  SetOnResize([this](TObject*) { ProcessResize(); });
  SetBounds(Left(), Top(), 200, 200);
}

TRotLab::~TRotLab() = default;

// ---- Setters --------------------------------------------------------------------------------------

void TRotLab::Redraw() {
  // A transparent label is only invalidated, while an opaque one is painted at once.
  if (FTransparent)
    Invalidate();
  else
    Paint();
}

// An equal value returns without a redraw.
template <class T>
void TRotLab::Change(T& Field, T Value) {
  if (Field == Value) return;
  Field = Value;
  Redraw();
}

void TRotLab::SetAlignment(TAlignment Value) { Change(FAlignment, Value); }
void TRotLab::SetAntiAlias(bool Value) { Change(FSet.FAntiAlias, Value); }
void TRotLab::SetFrameStyle(TFrameStyle Value) { Change(FSet.FFrameStyle, Value); }
void TRotLab::SetTextAngle(int Value) { Change(FSet.FTextAngle, Value); }

// FTransparent is kept alongside the base's flag, and Redraw chooses between Invalidate and Paint
// by it.
void TRotLab::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  TCustomLabel::SetTransparent(Value);
  Redraw();
}

void TRotLab::SetColor(TColor Value) {
  if (Value == FBgColor) return;
  FBgColor = Value;
  TCustomStyleServices* style = StyleServices();
  // Under an enabled style with seClient, FBgColor becomes the style's window colour. A later call
  // with the same Value then no longer compares equal and runs again.
  if (style->Enabled() && StyleElements().Contains(seClient)) FBgColor = style->GetStyleColor(scWindow);
  TCustomLabel::SetColor(FBgColor);
  Redraw();
}

void TRotLab::SetAutoCenter(bool Value) {
  if (Value == FSet.FAutoCenter) return;
  FSet.FAutoCenter = Value;
  // Switching AutoCenter on recentres at once. Switching it off keeps the last centred position as
  // PosX and PosY.
  if (Value) AdjustAutoCenter();
  Redraw();
}

void TRotLab::SetPosX(int Value) {
  // While AutoCenter is on, Value is ignored: the position is taken from the size again and
  // redrawn on every call.
  if (FSet.FAutoCenter)
    AdjustAutoCenter();
  else if (Value != FSet.FTextPosX)
    FSet.FTextPosX = Value;
  else
    return;
  Redraw();
}

void TRotLab::SetPosY(int Value) {
  if (FSet.FAutoCenter)
    AdjustAutoCenter();
  else if (Value != FSet.FTextPosY)
    FSet.FTextPosY = Value;
  else
    return;
  Redraw();
}

void TRotLab::AdjustAutoCenter() {
  // Integer halves, so a width of 201 puts PosX at 100.
  FSet.FTextPosX = Width() / 2;
  FSet.FTextPosY = Height() / 2;
}

void TRotLab::ProcessResize() {
  // Without a parent nothing is centred here; SetParent centres the label when it is placed.
  if (Parent() == nullptr || !FSet.FAutoCenter) return;
  AdjustAutoCenter();
  Redraw();
}

// A label placed by code gets no resize after it has a parent; it centres when placed.
void TRotLab::SetParent(TWinControl* AParent) {
  TCustomLabel::SetParent(AParent);
  if (AParent != nullptr && FSet.FAutoCenter) AdjustAutoCenter();
}

// Only FSet is copied: anti-aliasing, frame, angle, auto-centring and position. FAlignment,
// FTransparent, FBgColor and the inherited properties are left as they were.
void TRotLab::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TRotLab*>(Source);
  if (src == nullptr) {
    TCustomLabel::Assign(Source);
    return;
  }
  FSet = src->FSet;
  Invalidate();
}

void TRotLab::AssignTo(TPersistent* Dest) {
  if (!AssignToOwnClass(this, Dest)) TCustomLabel::AssignTo(Dest);
}

// ---- The caption ----------------------------------------------------------------------------------

TPoint TRotLab::PrepareFont(TCanvas* Canvas) {
  Canvas->Font()->Assign(Font());
  // Turns beyond a full circle change nothing on screen; taking the angle modulo 360 keeps the
  // tenths of a degree within range whatever Integer the angle is.
  const int angle = FSet.FTextAngle % 360;
  // The LOGFONT is read from the handle just assigned, so name, size and style are kept.
  // Escapement is in tenths of a degree: 45 becomes 450, and -30 stays negative as -300.
  LOGFONT lf{};
  GetObject(Canvas->Font()->Handle(), sizeof lf, &lf);
  lf.lfEscapement = angle * 10;
  lf.lfOrientation = angle * 10;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = 0;
  lf.lfClipPrecision = 0;
  lf.lfQuality = FSet.FAntiAlias ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
  lf.lfPitchAndFamily = 0;
  Canvas->Font()->SetHandle(CreateFontIndirect(lf));
  Canvas->Brush()->SetStyle(bsClear);

  const std::string text = Caption();
  const double w = Canvas->TextWidth(text) / 2;
  const double h = Canvas->TextHeight(text) / 2;
  const double t = angle * std::numbers::pi / 180;
  const double s = std::sin(t), c = std::cos(t);
  // The offset runs from PosX/PosY to the rotated text's start. At angle 0, centred, it is (-w,
  // -h); at 90 it is (-h, w). Left alignment anchors the middle of the left edge, so at 0 it is
  // (0, -h). Right alignment uses -2w instead.
  double dx = -w * c - h * s, dy = w * s - h * c;
  if (FAlignment == taLeftJustify) {
    dx = -h * s;
    dy = -h * c;
  } else if (FAlignment == taRightJustify) {
    dx = -2 * w * c - h * s;
    dy = 2 * w * s - h * c;
  }
  return TPoint(static_cast<int>(Round(dx)), static_cast<int>(Round(dy)));
}

TPoint TRotLab::TextOrigin() {
  // A 1x1 bitmap gives a canvas to measure on without touching the control's canvas, and it gets
  // the same offset that DoDrawText uses.
  TBitmap probe(1, 1);
  const TPoint d = PrepareFont(probe.Canvas());
  return TPoint(FSet.FTextPosX + d.X, FSet.FTextPosY + d.Y);
}

void TRotLab::DoDrawText(TRect&, int Flags) {
  // Measuring calls return at once; the rectangle is never used, and the text is placed from
  // PosX/PosY alone.
  if ((Flags & DT_CALCRECT) != 0) return;
  TCustomStyleServices* style = StyleServices();
  // The style's font colour is written into the control's own Font, which PrepareFont then copies
  // to the canvas.
  if (style->Enabled() && StyleElements().Contains(seFont)) Font()->SetColor(style->GetStyleFontColor(sfPanelTextNormal));
  TCanvas* c = Canvas();
  const TPoint d = PrepareFont(c);
  const int x = FSet.FTextPosX + d.X, y = FSet.FTextPosY + d.Y;
  // When disabled, a highlight copy offset by one pixel goes first, and the shadow-coloured text
  // is drawn over it.
  if (!Enabled()) {
    c->Font()->SetColor(clBtnHighlight);
    c->TextOut(x + 1, y + 1, Caption());
    c->Font()->SetColor(clBtnShadow);
  }
  c->TextOut(x, y, Caption());
}

// ---- Painting -------------------------------------------------------------------------------------

void TRotLab::Paint() {
  // Hidden labels are skipped at run time but still painted while designing.
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  TCustomLabel::Paint();
  TCanvas* c = Canvas();
  // DrawFrame starts with a Rectangle of the canvas's pen and brush: both clear, so that only the
  // style's lines are drawn over the caption and background.
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetStyle(psClear);
  TCustomStyleServices* style = StyleServices();
  // With seBorder under an enabled style, the frame takes the style's colours; otherwise it uses
  // the fixed grey scale.
  if (style->Enabled() && StyleElements().Contains(seBorder))
    DrawFrame(c, FSet.FFrameStyle, 0, 0, Width() - 1, Height() - 1, style->GetSystemColor(cl3DLight),
              style->GetSystemColor(clBtnHighlight), style->GetSystemColor(clBtnShadow),
              style->GetSystemColor(cl3DDkShadow), style->GetStyleColor(scBorder));
  else
    DrawFrame(c, FSet.FFrameStyle, 0, 0, Width() - 1, Height() - 1, clWhite, clSilver, clGray, clBlack, 0);
  c->Pen()->SetStyle(psSolid);
}

// ---- Published properties -------------------------------------------------------------------------

namespace {

// Color is stored only when ParentColor is off. The defaults here, such as AutoCenter true and
// FrameStyle frmSunken, are what a stream leaves out.
const TClassRegistration Registration([] {
  RegisterFoundationEnums();
  RegisterClass<TRotLab, TControl>("TRotLab")
      .Default("Width", 200)
      .Default("Height", 200)
      .Unpublish("Cursor")
      .Unpublish("Hint")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Prop("Caption", &TRotLab::Caption, &TRotLab::SetCaption, std::string())
      .Prop("Alignment", &TRotLab::Alignment, &TRotLab::SetAlignment, taCenter)
      .Prop("AntiAlias", &TRotLab::AntiAlias, &TRotLab::SetAntiAlias, true)
      .Prop("AutoCenter", &TRotLab::AutoCenter, &TRotLab::SetAutoCenter, true)
      .Color("Color", &TRotLab::Color, &TRotLab::SetColor, clBtnFace)
      .Stored([](TRotLab* c) { return !c->ParentColor(); })
      .Prop("FrameStyle", &TRotLab::FrameStyle, &TRotLab::SetFrameStyle, frmSunken)
      .Prop("PosX", &TRotLab::PosX, &TRotLab::SetPosX, 10)
      .Prop("PosY", &TRotLab::PosY, &TRotLab::SetPosY, 10)
      .Prop("TextAngle", &TRotLab::TextAngle, &TRotLab::SetTextAngle, 0)
      .Prop("Transparent", &TRotLab::Transparent, &TRotLab::SetTransparent, true);
});

}  // namespace

}  // namespace orv
