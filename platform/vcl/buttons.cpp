// Speed buttons: state, groups, layout of glyph and caption, painting.
#include "vcl/buttons.h"

#include <algorithm>

#include "vcl/stdctrls.h"
#include "vcl/registry.h"

namespace vcl {

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  // Capturing the mouse lets the release reach the button even when it happens off the button.
  FControlStyle = {csCaptureMouse, csDoubleClicks};
  // Every change of the bitmap, through SetGlyph's Assign or drawing on it, recounts the pictures
  // and drops the pixel cache.
  FGlyph->SetOnChange([this](TObject* Sender) { GlyphChanged(Sender); });
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 25, 25);
}

TSpeedButton::~TSpeedButton() {
  MarkDestroying();
  // The handler captures this, so it is unhooked before the bitmap, which the button owns,
  // outlives it in destruction.
  FGlyph->SetOnChange(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Properties and groups

TButtonState TSpeedButton::RestingState() const { return FDown ? bsExclusive : bsUp; }

void TSpeedButton::UpdateExclusive() {
  // Only a grouped button with a parent tells anyone; the parent broadcasts to its controls.
  if (FGroupIndex == 0 || Parent() == nullptr) return;
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(m);
}

void TSpeedButton::Dispatch(TMessage& Message) {
  // CM_BUTTONPRESSED is handled here and never reaches the base class; all other messages pass
  // through.
  if (Message.Msg == CM_BUTTONPRESSED) {
    CMButtonPressed(Message);
    return;
  }
  TGraphicControl::Dispatch(Message);
}

void TSpeedButton::CMButtonPressed(TMessage& Message) {
  auto* sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
  // A button ignores its own broadcast, and ungrouped buttons and buttons of other groups ignore
  // it too.
  if (sender == this || FGroupIndex == 0 || Message.WParam != static_cast<WPARAM>(FGroupIndex)) return;
  // A sibling goes up only when the sender is Down. A broadcast from SetAllowAllUp or
  // SetGroupIndex on an up button spreads only AllowAllUp.
  if (sender->FDown && FDown) {
    FDown = false;
    // A disabled button keeps bsDisabled.
    if (Enabled()) FState = bsUp;
    Invalidate();
  }
  // Copied even when neither button is Down, so the value last set on any member holds for the
  // whole group.
  FAllowAllUp = sender->FAllowAllUp;
}

void TSpeedButton::SetDown(bool Value) {
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  // A Down button rises only with AllowAllUp. In a group without it, the Down button can only be
  // released by a sibling going Down.
  if (FDown && !FAllowAllUp) return;
  FDown = Value;
  // During a press, the mouse handlers own FState; MouseUp sets it afterwards.
  if (Enabled() && !FDragging) FState = RestingState();
  Invalidate();
  // Only going Down notifies the siblings.
  if (Value) UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (Value == FAllowAllUp) return;
  FAllowAllUp = Value;
  UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
  if (Value < 1 || Value > 4 || Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TSpeedButton::SetMargin(int Value) {
  Value = std::max(Value, -1);
  if (Value == FMargin) return;
  FMargin = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
  Value = std::max(Value, -1);
  if (Value == FSpacing) return;
  FSpacing = Value;
  Invalidate();
}

// A glyph whose width is a whole multiple (up to 4) of its height holds that many pictures.
void TSpeedButton::GlyphChanged(TObject*) {
  FGlyphCached = false;
  int w = FGlyph->Width(), h = FGlyph->Height();
  // A 64 x 16 glyph holds 4 pictures and a 48 x 16 glyph holds 3. A 40 x 16 or 80 x 16 glyph
  // leaves NumGlyphs as it was, as does a glyph of height 0.
  if (h > 0 && w % h == 0 && w / h >= 1 && w / h <= 4) FNumGlyphs = w / h;
  Invalidate();
}

void TSpeedButton::CacheGlyph() {
  if (FGlyphCached) return;
  int w = FGlyph->Width(), h = FGlyph->Height();
  // Every pixel is read once through the canvas, so painting never goes back to the bitmap.
  FGlyphPixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  TCanvas* c = FGlyph->Canvas();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) FGlyphPixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = c->Pixels(x, y);
  // The key is the bottom-left pixel (row h - 1, column 0); an empty glyph gets an empty cache and
  // key 0.
  FGlyphKey = w > 0 && h > 0 ? FGlyphPixels[static_cast<size_t>(h - 1) * static_cast<size_t>(w)] : 0;
  FGlyphCached = true;
}

void TSpeedButton::Loaded() {
  TGraphicControl::Loaded();
  // Down may have been read from the form file, so the state is set again: a loaded Down button
  // shows bsExclusive.
  if (Enabled()) FState = RestingState();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

// ---------------------------------------------------------------------------------------------
// Mouse

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The base runs first, then only an enabled left press changes the look.
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  // A Down button keeps its bsExclusive look while pressed.
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  bool inside = ClientRect().Contains({X, Y});
  // Inside, the button shows pressed (bsExclusive when Down); outside, it shows its resting state.
  // It repaints only on a change.
  TButtonState next = inside ? (FDown ? bsExclusive : bsDown) : RestingState();
  if (next != FState) {
    FState = next;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The reference is taken before the base call, whose handler may destroy the button; nothing of
  // the button is touched if it has gone.
  TControlRef self = Ref();
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!self || Button != mbLeft || !FDragging) return;
  // Cleared before SetDown, so SetDown sets the state itself rather than leaving it to the mouse.
  FDragging = false;
  bool inside = ClientRect().Contains({X, Y});
  if (FGroupIndex != 0 && inside) SetDown(!FDown);
  FState = Enabled() ? RestingState() : bsDisabled;
  Invalidate();
  // The click comes last, after the state is settled, because its handler may destroy the button.
  if (inside) Click();
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
  TGraphicControl::CMMouseEnter(Message);
  if (!Enabled()) return;
  // The hover frame is drawn only on flat buttons, and only while enabled.
  FMouseInControl = true;
  if (FFlat) Invalidate();
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
  TGraphicControl::CMMouseLeave(Message);
  FMouseInControl = false;
  // Leaving cancels the press, so the later MouseUp returns early and no click follows.
  if (FDragging) {
    FDragging = false;
    if (Enabled()) FState = RestingState();
    Invalidate();
  } else if (FFlat) {
    Invalidate();
  }
}

void TSpeedButton::WMCancelMode(TWMNoParams& Message) {
  // A cancelled mode ends a press the same way, before the base handles the message.
  if (FDragging) {
    FDragging = false;
    if (Enabled()) FState = RestingState();
    Invalidate();
  }
  TGraphicControl::WMCancelMode(Message);
}

void TSpeedButton::CMEnabledChanged(TMessage& Message) {
  TGraphicControl::CMEnabledChanged(Message);
  FDragging = false;
  FMouseInControl = false;
  // Enabling or disabling drops any press and hover.
  FState = Enabled() ? RestingState() : bsDisabled;
}

void TSpeedButton::CMTextChanged(TMessage& Message) {
  TGraphicControl::CMTextChanged(Message);
  Invalidate();
}

// ---------------------------------------------------------------------------------------------
// Layout and painting

void TSpeedButton::CalcLayout(TRect& GlyphRect, TRect& TextRect) {
  TRect client = ClientRect();
  int gw = 0, gh = 0;
  if (FGlyph->Width() > 0 && FGlyph->Height() > 0) {
    // The width of one picture, not of the whole strip.
    gw = FGlyph->Width() / FNumGlyphs;
    gh = FGlyph->Height();
  }
  int tw = 0, th = 0;
  if (!Caption().empty()) {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    TRect r(0, 0, client.Width(), 0);
    // DT_CALCRECT only measures the caption into r; nothing is drawn.
    vcl::DrawText(c->Handle(), Caption(), r, DT_CALCRECT | DT_SINGLELINE);
    tw = r.Width();
    th = r.Height();
  }
  const bool horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
  const int avail = horizontal ? client.Width() : client.Height();
  const int g = horizontal ? gw : gh, t = horizontal ? tw : th;
  int margin = FMargin, spacing = FSpacing;
  // Without a glyph or without a caption there is no gap between them.
  if (g == 0 || t == 0) spacing = 0;
  if (margin == -1) {
    if (FSpacing == -1 && g > 0 && t > 0) {
      // With a 100-wide client, a glyph of 16 and a caption of 40: both -1 gives margin = spacing
      // = (100 - 56) / 3 = 14. Margin -1 with Spacing 4 gives margin (100 - 60) / 2 = 20. Margin 2
      // with Spacing -1 gives spacing (100 - 58) / 2 = 21.
      int gap = (avail - g - t) / 3;
      margin = spacing = gap;
    } else {
      margin = (avail - (g + spacing + t)) / 2;
    }
  } else if (FSpacing == -1 && g > 0 && t > 0) {
    spacing = (avail - margin - g - t) / 2;
  }
  // Offsets along the layout axis, measured from the edge the glyph faces.
  int gStart = margin, tStart = margin + g + spacing;
  // Without a glyph, the caption starts at the margin itself.
  if (g == 0) tStart = margin;
  bool reversed = FLayout == blGlyphRight || FLayout == blGlyphBottom;
  if (reversed) {
    // Mirrored from the far edge. With blGlyphRight, avail 100, a glyph at 20 (width 16) moves to
    // 64, and a caption at 40 (width 40) moves to 20.
    gStart = avail - gStart - g;
    tStart = avail - tStart - t;
  }
  if (horizontal) {
    // On the cross axis, glyph and caption are each centred.
    GlyphRect = Bounds(gStart, (client.Height() - gh) / 2, gw, gh);
    TextRect = Bounds(tStart, (client.Height() - th) / 2, tw, th);
  } else {
    GlyphRect = Bounds((client.Width() - gw) / 2, gStart, gw, gh);
    TextRect = Bounds((client.Width() - tw) / 2, tStart, tw, th);
  }
}

void TSpeedButton::DrawGlyph(TCanvas* C, int X, int Y, TButtonState State) {
  CacheGlyph();
  const int w = FGlyph->Width(), h = FGlyph->Height();
  if (w == 0 || h == 0) return;
  const int cw = w / FNumGlyphs;
  int index = 0;
  switch (State) {
    case bsDisabled: index = 1; break;
    case bsDown: index = 2; break;
    case bsExclusive: index = 3; break;
    default: index = 0; break;
  }
  // Only a disabled button without a disabled picture is engraved; other missing pictures fall
  // back to the up picture unchanged.
  const bool engrave = State == bsDisabled && index >= FNumGlyphs;
  if (index >= FNumGlyphs) index = 0;
  auto forEach = [&](auto&& Paint) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < cw; ++x) {
        // Picture index starts index * cw columns into the strip; pixels of the key colour are
        // skipped as transparent.
        TColor p = FGlyphPixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(index * cw + x)];
        if (p != FGlyphKey) Paint(x, y, p);
      }
  };
  if (engrave) {
    // The highlight goes down first, one pixel right and down, and the shadow is drawn over it.
    forEach([&](int x, int y, TColor) { C->SetPixels(X + x + 1, Y + y + 1, clBtnHighlight); });
    forEach([&](int x, int y, TColor) { C->SetPixels(X + x, Y + y, clBtnShadow); });
  } else {
    forEach([&](int x, int y, TColor p) { C->SetPixels(X + x, Y + y, p); });
  }
}

void TSpeedButton::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  const bool enabled = Enabled();
  // A disabled button always paints as bsDisabled, whatever FState holds.
  const TButtonState state = enabled ? FState : bsDisabled;
  const bool sunken = state == bsDown || state == bsExclusive;
  // The face lightens only for a Down button that is not being pressed.
  const TColor face = state == bsExclusive && !FDragging ? cl3DLight : clBtnFace;
  if (FFlat) {
    c->Brush()->SetColor(face);
    c->FillRect(r);
    if (sunken) {
      DrawEdgeRing(c, r, clBtnShadow, clBtnHighlight);
    } else if (FMouseInControl && enabled) {
      DrawEdgeRing(c, r, clBtnHighlight, clBtnShadow);
    }
  } else {
    DrawButtonFrame(c, r, sunken ? TEdge::Sunken : TEdge::Raised, face);
  }
  TRect glyph, text;
  CalcLayout(glyph, text);
  if (sunken) {
    glyph.Offset(1, 1);
    text.Offset(1, 1);
  }
  DrawGlyph(c, glyph.Left, glyph.Top, state);
  if (Caption().empty()) return;
  c->Font()->Assign(Font());
  const UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (enabled) {
    c->Brush()->SetStyle(bsClear);
    // The default window-text colour is swapped for the button-text colour; any other font colour
    // is kept.
    c->Font()->SetColor(Font()->Color() == clWindowText ? clBtnText : Font()->Color());
    vcl::DrawText(c->Handle(), Caption(), text, flags);
  } else {
    DrawEngravedText(c, text, Caption(), flags);
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties

void RegisterButtonsClasses() {
  // The enum names are registered in the enum's order, so the form files and TButtonLayout map one
  // to one.
  RegisterEnum<TButtonLayout>("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
  // GroupIndex and AllowAllUp before Down, which depends on them.
  RegisterClass<TSpeedButton, TControl>("TSpeedButton")
      .Default("Width", 25)
      .Default("Height", 25)
      .Default("Color", clBtnFace)
      .Prop("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false)
      .Prop("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0)
      .Prop("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false)
      .Prop("Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption, std::string())
      .Prop("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false)
      .Bitmap("Glyph", &TSpeedButton::Glyph)
      .Prop("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, blGlyphLeft)
      .Prop("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, -1)
      .Prop("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1)
      .Prop("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4);
}

}  // namespace vcl
