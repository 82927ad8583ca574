// On/off button: glyph sets, settings, groups, the mouse and painting.
#include "buttons/orv_onoffbut.h"
#include "foundation/orv_settings.h"

#include <algorithm>
#include <typeinfo>

#include "vcl/streaming.h"

namespace orv {

using namespace vcl;

namespace {

// Holds the font's tallest capitals with diacritics, brackets and a descender, so that caption
// positions do not depend on the captions.
const std::string kSampleText = "\xC3\x84\xC3\x89\xC3\x96\xC3\x9C[]gy";  // ÄÉÖÜ[]gy

// The names are indexed by the style's value, in the same order as the TOnOffButStyle names
// registered below (24 of each). Index 0, the user style, has no resource because its glyphs come
// from FUserImg.
constexpr const char* kResourceNames[] = {
    "",           "CHECKBOX", "RADIOBUT", "SLIDETOPBOT", "SLIDELFTRGT", "COLSLIDETB", "COLSLIDELR",
    "LEDREDGREEN", "ARROWTR", "ARROWUD",  "ARROWLR",     "TRAFFICLGT",  "BEVELEDLED", "SMILEYS",
    "SMILEYRG",   "BULB",     "BUTLAMP",  "HDLEFT",      "HDRIGHT",     "USER1",      "USER2",
    "USER3",      "USER4",    "USER5"};
// This works out to 24. SetButtonStyle and OnOffGlyphResource use it as the bound for valid
// styles.
constexpr int kStyleCount = static_cast<int>(sizeof kResourceNames / sizeof kResourceNames[0]);

// Dest is resized to the frame, then the W by H area at (X, Y) of Source is copied into it.
void CopyFrame(TBitmap* Dest, TBitmap* Source, int X, int Y, int W, int H) {
  Dest->SetSize(W, H);
  Dest->Canvas()->SetCopyMode(cmSrcCopy);
  Dest->Canvas()->CopyRect(TRect(0, 0, W, H), Source->Canvas(), TRect(X, Y, X + W, Y + H));
}

}  // namespace

// An out-of-range style yields the same empty name as the user style.
const char* OnOffGlyphResource(TOnOffButStyle Style) {
  const int i = static_cast<int>(Style);
  return i >= 0 && i < kStyleCount ? kResourceNames[i] : "";
}

TOnOffBut::TOnOffBut(TComponent* AOwner)
    : TGraphicControl(AOwner), FMask(std::make_unique<TBitmap>()), FBitmap(std::make_unique<TBitmap>()) {
  // Both sets are 2 by 2 arrays of bitmaps, one for each combination of on/off and
  // enabled/disabled, as Img selects them.
  for (auto* images : {&FButImg, &FUserImg})
    for (auto& row : *images)
      for (auto& b : row) b = std::make_unique<TBitmap>();
  // The default user frames are 20 by 20. Only the two enabled frames get a picture (a cross for
  // off, a circle for on); the disabled ones stay blank.
  for (auto& row : FUserImg)
    for (auto& b : row) b->SetSize(20, 20);
  TCanvas* cross = Img(FUserImg, false, true)->Canvas();
  cross->MoveTo(0, 0);
  cross->LineTo(20, 20);
  cross->MoveTo(0, 20);
  cross->LineTo(20, 0);
  Img(FUserImg, true, true)->Canvas()->Ellipse(5, 5, 15, 15);
  // The glyphs of whatever style FSet starts with are loaded here.
  LoadGlyphs();
  SetBounds(Left(), Top(), 100, 50);
  // Resizes are routed to ProcessResize, which keeps an auto-centred glyph centred.
  SetOnResize([this](TObject* Sender) { ProcessResize(Sender); });
}

TOnOffBut::~TOnOffBut() = default;

// ---- Glyph sets -----------------------------------------------------------------------------------

void TOnOffBut::ExtractGlyphs(TBitmap* Bmp) {
  // A glyph set is 2 by 2 frames: "on" frames on the left, "off" on the right, enabled on top,
  // disabled below. A 40 by 30 bitmap gives 20 by 15 frames, with off-disabled taken from (20,
  // 15). An odd last row or column is dropped.
  const int w = Bmp->Width() / 2, h = Bmp->Height() / 2;
  FSet.FGlyphWidth = w;
  FSet.FGlyphHeight = h;
  for (int on = 0; on < 2; ++on)
    for (int en = 0; en < 2; ++en)
      CopyFrame(Img(FButImg, on == 1, en == 1), Bmp, on == 1 ? 0 : w, en == 1 ? 0 : h, w, h);
}

void TOnOffBut::LoadGlyphs() {
  // The user style copies FUserImg into FButImg and takes the glyph size from the on-enabled
  // frame.
  if (FSet.FButStyle == oobsUser) {
    for (int on = 0; on < 2; ++on)
      for (int en = 0; en < 2; ++en) Img(FButImg, on == 1, en == 1)->Assign(Img(FUserImg, on == 1, en == 1));
    FSet.FGlyphWidth = Img(FUserImg, true, true)->Width();
    FSet.FGlyphHeight = Img(FUserImg, true, true)->Height();
    return;
  }
  TBitmap set;
  // Should this throw, SetButtonStyle puts the previous style back.
  set.LoadFromResourceName(OnOffGlyphResource(FSet.FButStyle));
  ExtractGlyphs(&set);
}

void TOnOffBut::SetUserGlyph(TBitmap* Img) {
  if (Img == nullptr) return;
  // The size is checked before anything is copied, so a bitmap that is too small leaves the stored
  // user frames unchanged. For example, a 1 by 5 bitmap gives w = 0 and throws.
  const int w = Img->Width() / 2, h = Img->Height() / 2;
  if (w < 1 || h < 1)
    throw EORVError("Component \"" + Name() + "\": a glyph set needs 2 by 2 frames of at least one pixel");
  for (int on = 0; on < 2; ++on)
    for (int en = 0; en < 2; ++en)
      CopyFrame(TOnOffBut::Img(FUserImg, on == 1, en == 1), Img, on == 1 ? 0 : w, en == 1 ? 0 : h, w, h);
  // The new frames are always stored, but they only reach the display while the user style is
  // active.
  if (FSet.FButStyle != oobsUser) return;
  LoadGlyphs();
  if (FSet.FAutoCenter) AdjustAutoCenter();
  Invalidate();
}

void TOnOffBut::LoadUserGlyph(const std::string& FName) {
  TBitmap bmp;
  bmp.LoadFromFile(FName);
  SetUserGlyph(&bmp);
}

void TOnOffBut::AdjustAutoCenter() {
  // For a 100 by 50 button and a 20 by 20 glyph, this gives LeftSpace 40 and TopSpace 15. A glyph
  // bigger than the button makes them negative.
  FSet.FLeftSpace = (Width() - FSet.FGlyphWidth) / 2;
  FSet.FTopSpace = (Height() - FSet.FGlyphHeight) / 2;
}

// ---- Settings -------------------------------------------------------------------------------------

void TOnOffBut::Redraw() {
  // A transparent button depends on the parent's background being redrawn, so it invalidates. An
  // opaque one paints at once.
  if (FSet.FTransParent)
    Invalidate();
  else
    Paint();
}

template <class V>
void TOnOffBut::Change(V& Field, const V& Value) {
  ChangeSetting(Field, Value, [this] { Invalidate(); });
}

void TOnOffBut::SetOnOff(bool Value) {
  if (Value == FSet.FOnOff) return;
  // In a group that may not go all off, a button cannot be switched off directly. It only goes off
  // when another member turns on, through CMButtonPressed.
  if (!Value && FGroupIndex != 0 && !FAllowAllOff) return;
  FSet.FOnOff = Value;
  Redraw();
  // The broadcast comes after the redraw and only when switching on, so the other members can go
  // off.
  if (FSet.FOnOff) UpdateExclusive();
}

void TOnOffBut::SetAutoCenter(bool Value) {
  if (Value == FSet.FAutoCenter) return;
  FSet.FAutoCenter = Value;
  if (FSet.FAutoCenter) AdjustAutoCenter();
  Redraw();
}

void TOnOffBut::ProcessResize(TObject*) {
  // Without a parent there is nothing to draw on yet. Without AutoCenter the spaces are left as
  // the user set them.
  if (Parent() == nullptr || !FSet.FAutoCenter) return;
  AdjustAutoCenter();
  Redraw();
}

void TOnOffBut::SetButtonStyle(TOnOffButStyle Value) {
  // Values outside the resource table are ignored, like an unchanged style.
  if (Value == FSet.FButStyle || Value < 0 || Value >= kStyleCount) return;
  const TOnOffButStyle old = FSet.FButStyle;
  FSet.FButStyle = Value;
  // Restoring the old style on failure keeps FButStyle naming the glyphs that are actually loaded.
  try {
    LoadGlyphs();
  } catch (...) {
    FSet.FButStyle = old;
    throw;
  }
  if (FSet.FAutoCenter) AdjustAutoCenter();
  Invalidate();
}

void TOnOffBut::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  // UpdateExclusive broadcasts even when this button is off. Receivers then switch nothing off but
  // do take over its AllowAllOff.
  UpdateExclusive();
}

void TOnOffBut::SetAllowAllOff(bool Value) {
  if (Value == FAllowAllOff) return;
  FAllowAllOff = Value;
  // The broadcast spreads the new flag to every other button in the group.
  UpdateExclusive();
}

void TOnOffBut::SetColorBackgnd(TColor Value) {
  if (Value == FSet.FColorBakG) return;
  FSet.FColorBakG = Value;
  Redraw();
}

void TOnOffBut::SetColorText(TColor Value) {
  if (Value == FSet.FColorTxt) return;
  FSet.FColorTxt = Value;
  Redraw();
}

void TOnOffBut::SetFrameStyle(TFrameStyle Value) {
  if (Value == FSet.FFrameStyle) return;
  FSet.FFrameStyle = Value;
  Redraw();
}

void TOnOffBut::SetLeftSpace(int Value) {
  // Negative values are refused. Under AutoCenter the value is ignored and the centred position
  // recomputed; otherwise it is capped at the width, e.g. 150 on a 100-pixel button becomes 100.
  if (Value == FSet.FLeftSpace || Value < 0) return;
  if (FSet.FAutoCenter)
    AdjustAutoCenter();
  else
    FSet.FLeftSpace = std::min(Value, Width());
  Invalidate();
}

void TOnOffBut::SetTopSpace(int Value) {
  if (Value == FSet.FTopSpace || Value < 0) return;
  if (FSet.FAutoCenter)
    AdjustAutoCenter();
  else
    FSet.FTopSpace = std::min(Value, Height());
  Invalidate();
}

void TOnOffBut::SetLeftText(const std::string& Value) { Change(FSet.FLeftText, Value); }
void TOnOffBut::SetTopText(const std::string& Value) { Change(FSet.FTopText, Value); }
void TOnOffBut::SetRightText(const std::string& Value) { Change(FSet.FRightText, Value); }
void TOnOffBut::SetBottomText(const std::string& Value) { Change(FSet.FBottomText, Value); }
void TOnOffBut::SetLeftTextAlignment(TAlignment Value) { Change(FSet.FLTAlignment, Value); }
void TOnOffBut::SetTopTextAlignment(TAlignment Value) { Change(FSet.FTTAlignment, Value); }
void TOnOffBut::SetRightTextAlignment(TAlignment Value) { Change(FSet.FRTAlignment, Value); }
void TOnOffBut::SetBottomTextAlignment(TAlignment Value) { Change(FSet.FBTAlignment, Value); }
void TOnOffBut::SetColorScheme(TColorScheme Value) { Change(FSet.FColorScheme, Value); }

void TOnOffBut::SetMode(TOOButMode Value) {
  FMode = Value;
  // Speed-button mode always starts released. MouseDown turns it on and MouseUp turns it off
  // again.
  if (FMode == oobmSpeedBut) FSet.FOnOff = false;
  Invalidate();
}

void TOnOffBut::SetTransparent(bool Value) {
  FSet.FTransParent = Value;
  Invalidate();
}

void TOnOffBut::SetEnabled(bool Value) {
  FSet.FEnabled = Value;
  TGraphicControl::SetEnabled(Value);
  Invalidate();
}

void TOnOffBut::Loaded() {
  TGraphicControl::Loaded();
  // After streaming, the size and glyphs are final, so the centred spaces are computed once here.
  // LeftSpace and TopSpace are not stored while AutoCenter is on.
  if (FSet.FAutoCenter) AdjustAutoCenter();
}

void TOnOffBut::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TOnOffBut*>(Source);
  if (src == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  // Only FSet and the two image sets are copied. FGroupIndex, FAllowAllOff and FMode live outside
  // FSet and keep this button's values.
  FSet = src->FSet;
  for (int on = 0; on < 2; ++on)
    for (int en = 0; en < 2; ++en) {
      Img(FButImg, on == 1, en == 1)->Assign(Img(src->FButImg, on == 1, en == 1));
      Img(FUserImg, on == 1, en == 1)->Assign(Img(src->FUserImg, on == 1, en == 1));
    }
  // The inherited state is brought in line with the copied flag, because Paint reads Enabled().
  TGraphicControl::SetEnabled(FSet.FEnabled);
  Invalidate();
}

// Dest's class is this one's when Dest is a plain TOnOffBut or of exactly this button's class.
void TOnOffBut::AssignTo(TPersistent* Dest) {
  if (!AssignToOwnClass(this, Dest)) TGraphicControl::AssignTo(Dest);
}

// ---- Groups -----------------------------------------------------------------------------------------

void TOnOffBut::UpdateExclusive() {
  // Group 0 means no group.
  if (FGroupIndex == 0 || Parent() == nullptr) return;
  // WParam carries the group and LParam the sender, cast to TObject* first so that
  // CMButtonPressed's reinterpret_cast and dynamic_cast get back the same object.
  TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(static_cast<TObject*>(this)), 0};
  // Only controls with the same parent hear the broadcast. The sender skips its own copy of the
  // message.
  Parent()->Broadcast(m);
}

void TOnOffBut::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_BUTTONPRESSED) {
    CMButtonPressed(Message);
    return;
  }
  TGraphicControl::Dispatch(Message);
}

void TOnOffBut::CMButtonPressed(TMessage& Message) {
  // Group 0 never matches, since a button in group 0 never broadcasts.
  if (FGroupIndex < 0 || Message.WParam != static_cast<WPARAM>(FGroupIndex)) return;
  auto* sender = dynamic_cast<TOnOffBut*>(reinterpret_cast<TObject*>(Message.LParam));
  if (sender == nullptr || sender == this) return;
  // A receiver goes off only when the sender is on. It redraws without broadcasting further.
  if (sender->FSet.FOnOff && FSet.FOnOff) {
    FSet.FOnOff = false;
    Redraw();
  }
  // Every receiver takes the sender's flag, which keeps it the same across the group.
  FAllowAllOff = sender->FAllowAllOff;
}

// ---- Mouse ------------------------------------------------------------------------------------------

bool TOnOffBut::InGlyph(int X, int Y) const {
  // The bounds are strict. With LeftSpace 40 and a 20-pixel glyph drawn over x = 41..60, only x =
  // 41..59 counts.
  return FSet.FLeftSpace < X && X < FSet.FLeftSpace + FSet.FGlyphWidth && FSet.FTopSpace < Y && Y < FSet.FTopSpace + FSet.FGlyphHeight;
}

bool TOnOffBut::Accepts(TMouseButton Button, int X, int Y) const {
  // Only the left button counts. oomaPlain accepts a click anywhere on the button; any other
  // action except oomaNone needs the click inside the glyph.
  if (Button != mbLeft || FSet.FMouseAction == oomaNone) return false;
  return FSet.FMouseAction == oomaPlain || InGlyph(X, Y);
}

void TOnOffBut::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlRef self = Ref();
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (!self || !Accepts(Button, X, Y)) return;
  // An "on" member of a group that may not go all off ignores the press.
  if (FSet.FOnOff && FGroupIndex != 0 && !FAllowAllOff) return;
  // The state toggles on press, not on release.
  FSet.FOnOff = !FSet.FOnOff;
  Redraw();
  if (FSet.FOnOff) UpdateExclusive();
}

void TOnOffBut::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlRef self = Ref();
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!self || !Accepts(Button, X, Y)) return;
  // A speed button drops back to off on release. OnClick fires only for accepted releases, after
  // that change.
  if (FMode == oobmSpeedBut) {
    FSet.FOnOff = false;
    Redraw();
  }
  if (OnClick()) OnClick()(this);
}

// ---- Painting ---------------------------------------------------------------------------------------

void TOnOffBut::Paint() {
  // A hidden button is still painted at design time.
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  const bool transparent = FSet.FTransParent;
  const bool enabled = Enabled();
  // The frame depends on both the on state and Enabled(). gw and gh come from the frame itself,
  // while the layout uses the stored glyph size.
  TBitmap* frame = Img(FButImg, FSet.FOnOff, enabled);
  const int gw = frame->Width(), gh = frame->Height();
  const int LS = FSet.FLeftSpace, TS = FSet.FTopSpace, GW = FSet.FGlyphWidth, GH = FSet.FGlyphHeight;
  // When transparent the background is black, so the OR in the final step adds nothing over the
  // parent.
  const TColor back = transparent ? TColor(clBlack) : FSet.FColorBakG;

  // 1. Background; the mask (white: the parent shows) only when it is used.
  FBitmap->SetSize(W, H);
  TCanvas* b = FBitmap->Canvas();
  b->Font()->Assign(Font());
  b->Pen()->SetStyle(psSolid);
  b->Pen()->SetWidth(1);
  b->Pen()->SetMode(pmCopy);
  b->Pen()->SetColor(back);
  b->Brush()->SetStyle(bsSolid);
  b->Brush()->SetColor(back);
  b->Rectangle(0, 0, W, H);
  TCanvas* m = nullptr;
  if (transparent) {
    // The mask starts all white: a white pixel lets the parent show through.
    FMask->SetSize(W, H);
    m = FMask->Canvas();
    m->Font()->Assign(Font());
    // Black mask text makes the caption pixels opaque.
    m->Font()->SetColor(clBlack);
    m->Pen()->SetStyle(psSolid);
    m->Pen()->SetWidth(1);
    m->Pen()->SetMode(pmCopy);
    m->Pen()->SetColor(clWhite);
    m->Brush()->SetStyle(bsSolid);
    m->Brush()->SetColor(clWhite);
    m->Rectangle(0, 0, W, H);
  }

  // 2. Captions.
  const int h = b->TextHeight(kSampleText);
  // Side captions are centred vertically on the glyph. With TopSpace 15, a 20-pixel glyph and h =
  // 16, y = 15 + 2 = 17.
  const int sideY = TS + (GH - h) / 2;
  // Left alignment uses left, right alignment ends at rightEdge, and centring uses the given
  // centreLeft. A disabled caption gets a white shadow one pixel down and right under grey text,
  // drawn with a clear brush; the brush is then restored.
  const auto place = [&](const std::string& text, TAlignment align, int left, int rightEdge, int centreLeft, int y) {
    if (text.empty()) return;
    const int w = b->TextWidth(text);
    int x = left;
    if (align == taRightJustify) x = rightEdge - w;
    if (align == taCenter) x = centreLeft;
    if (m != nullptr) m->TextOut(x, y, text);
    if (enabled) {
      b->Font()->SetColor(FSet.FColorTxt);
      b->TextOut(x, y, text);
    } else {
      b->Brush()->SetStyle(bsClear);
      b->Font()->SetColor(clWhite);
      b->TextOut(x + 1, y + 1, text);
      b->Font()->SetColor(clGray);
      b->TextOut(x, y, text);
      b->Brush()->SetStyle(bsSolid);
      b->Brush()->SetColor(back);
    }
  };
  const auto wOf = [&](const std::string& text) { return text.empty() ? 0 : b->TextWidth(text); };
  // The left caption fits between x = 4 and LeftSpace - 3, centred in 0..LeftSpace. For a 30-pixel
  // text with LeftSpace 40, right justification gives x = 7 and centring gives x = 5.
  place(FSet.FLeftText, FSet.FLTAlignment, 4, LS - 3, (LS - wOf(FSet.FLeftText)) / 2, sideY);
  // The right caption runs from 4 pixels past the glyph to W - 4, centred in the space right of
  // the glyph.
  place(FSet.FRightText, FSet.FRTAlignment, LS + GW + 4, W - 4, (W - LS - GW - wOf(FSet.FRightText)) / 2 + LS + GW + 1, sideY);
  // The top and bottom captions sit 4 pixels above or below the glyph, centred on its width.
  place(FSet.FTopText, FSet.FTTAlignment, 4, W - 4, LS + (GW - wOf(FSet.FTopText)) / 2, TS - h - 4);
  place(FSet.FBottomText, FSet.FBTAlignment, 4, W - 4, LS + (GW - wOf(FSet.FBottomText)) / 2, TS + GH + 4);

  // 3. The glyph, and 4. its key colour turned to background (and the rest made opaque on the mask).
  const TRect box(LS + 1, TS + 1, LS + 1 + gw, TS + 1 + gh);
  b->SetCopyMode(cmSrcCopy);
  // The glyph is drawn one pixel in from LeftSpace and TopSpace.
  b->CopyRect(box, frame->Canvas(), TRect(0, 0, gw, gh));
  if (m != nullptr) {
    m->Brush()->SetColor(clWhite);
    // The glyph box turns white on the mask. The pixel loop below then makes every non-key pixel
    // black, so only key-colour pixels let the parent through.
    m->FillRect(box);
  }
  // The glyph can reach past the bitmap (for example with negative auto-centred spaces), so the
  // pixel loop is clipped to it.
  const TRect clip(std::max(box.Left, 0), std::max(box.Top, 0), std::min(box.Right, W), std::min(box.Bottom, H));
  // ColorToRGB turns system colours such as clBtnFace into real RGB values before the comparison.
  const uint32_t key = kOnOffKeyColor, backRgb = ColorToRGB(back);
  // 32-bit rows hold B, G, R, A: a pixel as uint32_t reads 0xAARRGGBB.
  const auto toPixel = [](TColor c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
  const uint32_t keyPixel = toPixel(key), backPixel = toPixel(backRgb);
  for (int y = clip.Top; y < clip.Bottom; ++y) {
    auto* row = static_cast<uint32_t*>(FBitmap->ScanLine(y));
    uint32_t* mrow = m != nullptr ? static_cast<uint32_t*>(FMask->ScanLine(y)) : nullptr;
    for (int x = clip.Left; x < clip.Right; ++x) {
      // Only the 24 colour bits are compared. Key pixels take the background colour and keep their
      // alpha byte.
      if ((row[x] & 0xFFFFFF) == keyPixel) {
        row[x] = (row[x] & 0xFF000000) | backPixel;
      } else if (mrow != nullptr) {
        // Clearing the RGB bits makes the mask pixel black, so the glyph pixel covers the parent.
        mrow[x] &= 0xFF000000;
      }
    }
  }

  // 5. The frame, over everything: a clear brush keeps the picture.
  b->Brush()->SetStyle(bsClear);
  DrawFrame(b, FSet.FFrameStyle, 0, 0, W - 1, H - 1, clWhite, clSilver, clGray, clBlack, 0);
  if (m != nullptr) {
    m->Brush()->SetStyle(bsClear);
    // On the mask the whole frame is black, so it is always opaque.
    DrawFrame(m, FSet.FFrameStyle, 0, 0, W - 1, H - 1, clBlack, clBlack, clBlack, clBlack, clBlack);
  }

  // 6. Output.
  TCanvas* out = Canvas();
  if (m == nullptr) {
    out->SetCopyMode(cmSrcCopy);
    out->Draw(0, 0, FBitmap.get());
    return;
  }
  // The parent is ANDed with the mask, which blanks the opaque parts, and then the bitmap is ORed
  // in. The copy mode is put back afterwards.
  out->SetCopyMode(cmSrcAnd);
  out->Draw(0, 0, FMask.get());
  out->SetCopyMode(cmSrcPaint);
  out->Draw(0, 0, FBitmap.get());
  out->SetCopyMode(cmSrcCopy);
}

// ---- Published properties ---------------------------------------------------------------------------

namespace {

const TClassRegistration Registration([] {
  RegisterFoundationEnums();
  RegisterEnum<TOnOffButStyle>(
      "TOnOffButStyle",
      {"oobsUser", "oobsCheckbox", "oobsRadioBut", "oobsSlideTB", "oobsSlideLR", "oobsColSlideTB", "oobsColSlideLR",
       "oobsLedRedGreen", "oobsArrowTopRgt", "oobsArrowUpDown", "oobsArrowLeftRight", "oobsTrafficLPed",
       "oobsBeveledLed", "oobsSmileyYellow", "oobsSmileyRedGrn", "oobsBulb", "oobsButLamp", "oobsHDLeft",
       "oobsHDRight", "oobsUser1", "oobsUser2", "oobsUser3", "oobsUser4", "oobsUser5"});
  RegisterEnum<TOOButMouseAction>("TOOButMouseAction", {"oomaNone", "oomaFocused", "oomaPlain"});
  RegisterEnum<TOOButMode>("TOOButMode", {"oobmNormalBut", "oobmSpeedBut"});
  // The default size matches the constructor's 100 by 50.
  RegisterClass<TOnOffBut, TControl>("TOnOffBut")
      .Unpublish(vcl::kDragDockProperties)
      .Unpublish("Constraints")
      .Default("Width", 100)
      .Default("Height", 50)
      // The inherited ones the button does not publish.
      .Unpublish("Align")
      .Unpublish("Color")
      .Unpublish("ParentColor")
      .Unpublish("Cursor")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      // OnOff before GroupIndex and AllowAllOff: a group that refuses to go all off must still read
      // its members that are off.
      .Prop("OnOff", &TOnOffBut::OnOff, &TOnOffBut::SetOnOff, true)
      .Prop("ButtonStyle", &TOnOffBut::ButtonStyle, &TOnOffBut::SetButtonStyle, oobsColSlideLR)
      .Prop("AutoCenter", &TOnOffBut::AutoCenter, &TOnOffBut::SetAutoCenter, true)
      .Prop("LeftSpace", &TOnOffBut::LeftSpace, &TOnOffBut::SetLeftSpace, 35)
      .Stored([](TOnOffBut* b) { return !b->AutoCenter(); })
      .Prop("TopSpace", &TOnOffBut::TopSpace, &TOnOffBut::SetTopSpace, 18)
      .Stored([](TOnOffBut* b) { return !b->AutoCenter(); })
      .Prop("GroupIndex", &TOnOffBut::GroupIndex, &TOnOffBut::SetGroupIndex, 0)
      .Prop("AllowAllOff", &TOnOffBut::AllowAllOff, &TOnOffBut::SetAllowAllOff, true)
      .Prop("MouseAction", &TOnOffBut::MouseAction, &TOnOffBut::SetMouseAction, oomaFocused)
      .Prop("Mode", &TOnOffBut::Mode, &TOnOffBut::SetMode, oobmNormalBut)
      .Color("ColorBackgnd", &TOnOffBut::ColorBackgnd, &TOnOffBut::SetColorBackgnd, clBtnFace)
      .Color("ColorText", &TOnOffBut::ColorText, &TOnOffBut::SetColorText, clBlack)
      .Prop("ColorScheme", &TOnOffBut::ColorScheme, &TOnOffBut::SetColorScheme, colsFixed)
      .Prop("Enabled", &TOnOffBut::Enabled, &TOnOffBut::SetEnabled, true)
      .Prop("FrameStyle", &TOnOffBut::FrameStyle, &TOnOffBut::SetFrameStyle, frmSunken)
      .Prop("LeftText", &TOnOffBut::LeftText, &TOnOffBut::SetLeftText, std::string())
      .Prop("TopText", &TOnOffBut::TopText, &TOnOffBut::SetTopText, std::string())
      .Prop("RightText", &TOnOffBut::RightText, &TOnOffBut::SetRightText, std::string())
      .Prop("BottomText", &TOnOffBut::BottomText, &TOnOffBut::SetBottomText, std::string())
      .Prop("LeftTextAlignment", &TOnOffBut::LeftTextAlignment, &TOnOffBut::SetLeftTextAlignment, taRightJustify)
      .Prop("TopTextAlignment", &TOnOffBut::TopTextAlignment, &TOnOffBut::SetTopTextAlignment, taCenter)
      .Prop("RightTextAlignment", &TOnOffBut::RightTextAlignment, &TOnOffBut::SetRightTextAlignment, taLeftJustify)
      .Prop("BottomTextAlignment", &TOnOffBut::BottomTextAlignment, &TOnOffBut::SetBottomTextAlignment, taCenter)
      .Prop("Transparent", &TOnOffBut::Transparent, &TOnOffBut::SetTransparent, false);
});

}  // namespace

}  // namespace orv
