// Seven-segment display: the segment pictures, the glyph cache, setters and painting.
#include "indicators/orv_sevenseg.h"
#include "foundation/orv_settings.h"

#include <algorithm>
#include <typeinfo>

#include "vcl/detail/surface.h"
#include "vcl/graphics.h"
#include "vcl/streaming.h"
#include "vcl/winapi.h"

namespace orv {

using namespace vcl;

namespace {

// The design grid on which the segment pictures are placed. Each glyph is built at this size and
// then scaled into a cache cell.
constexpr int kGridW = 312, kGridH = 432;
constexpr int kGlyphs = static_cast<int>(SevenSegCharList.size());
// Paint crops the decimal point from this last glyph, so SevenSegCharList must end with the point.
constexpr int kPointGlyph = kGlyphs - 1;  // the point is the cache's last glyph

// Segment positions on the design grid, indexed by segment number (0 unused).
struct TSegPos {
  int X, Y;
};
// Indexes 1..7 are the seven segments, where 1, 4 and 7 take the horizontal picture. Index 8 holds
// the dot, 9 the plus, 10 the colon and 11 the degree sign.
constexpr TSegPos kSegPos[12] = {{0, 0},     {94, 0},    {37, 23},  {244, 23}, {57, 197}, {0, 220},
                                 {207, 220}, {20, 394},  {269, 394}, {57, 120}, {122, 121}, {150, 0}};

// Bit s set: segment s (1..7) is lit.
uint8_t SegmentsOf(char Ch) {
  // Bit s stands for segment s and bit 0 is never set. Characters not listed light no segment.
  switch (Ch) {
    case '0': return 0b11101110;
    case '1': return 0b01001000;
    case '2': return 0b10111010;
    case '3': return 0b11011010;
    case '4': return 0b01011100;
    case '5': return 0b11010110;
    case '6': return 0b11110110;
    case '7': return 0b01001010;
    case '8': return 0b11111110;
    case '9': return 0b11011110;
    case '-': return 0b00010000;
    case 'A': return 0b01111110;
    case 'B': return 0b11110100;
    case 'C': return 0b10100110;
    case 'D': return 0b11111000;
    case 'E': return 0b10110110;
    case 'F': return 0b00110110;
    default: return 0;
  }
}

bool IsSeparator(char Ch) { return Ch == '.' || Ch == ','; }

// The glyph index of an ANSI character (letters in either case), or -1.
int GlyphIndex(char Ch) {
  unsigned char u = static_cast<unsigned char>(Ch);
  // Only a..f are folded to capitals; other small letters stay as they are and are looked up
  // unchanged.
  if (u >= 'a' && u <= 'f') u = static_cast<unsigned char>(u - 'a' + 'A');
  // The byte is compared as a code point, so the ANSI degree sign 0xB0 matches U+00B0.
  const size_t i = SevenSegCharList.find(static_cast<char32_t>(u));
  return i == std::u32string_view::npos ? -1 : static_cast<int>(i);
}

std::unique_ptr<TBitmap> LoadSegment(const char* Name) {
  auto b = std::make_unique<TBitmap>();
  b->LoadFromResourceName(Name);
  b->SetPixelFormat(pf32bit);
  return b;
}

// Fills the surface of the colour found at (X, Y) with C.
void FillFrom(TBitmap* B, int X, int Y, TColor C) {
  TCanvas* c = B->Canvas();
  c->Brush()->SetColor(C);
  // fsSurface recolours the connected area that has the seed pixel's colour.
  c->FloodFill(X, Y, c->Pixels(X, Y), fsSurface);
}

}  // namespace

TSevenSeg::TSevenSeg(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FDigImg(std::make_unique<TBitmap>(kGridW, kGridH)),
      FSegHorz(LoadSegment("SEGHORZ")),
      FSegVert(LoadSegment("SEGVERT")),
      FSegDot(LoadSegment("SEGDOT")),
      FSegPlus(LoadSegment("SEGPLUS")),
      FSegColon(LoadSegment("SEGCOLON")),
      FSegDeg(LoadSegment("SEGDEG")),
      FImgCache(std::make_unique<TBitmap>()),
      FBitmap(std::make_unique<TBitmap>()) {
  SetWidth(216);
  SetHeight(76);
  // The handler rebuilds the cache when the size changes; the call after it builds the cache for
  // the default size.
  SetOnResize([this](TObject*) { ProcessResize(); });
  CreateImageCache();
}

TSevenSeg::~TSevenSeg() = default;

// ---- Glyphs ---------------------------------------------------------------------------------------

void TSevenSeg::ColorizeSegments(TColor C) {
  C = ColorToRGB(C);
  // Segment ink must never be pure white, because CreateDigit treats every white pixel left over
  // as background.
  if (C == clWhite) C = 0xFEFEFE;
  // Each of these pictures is flood-filled from its centre, which must lie on its shape.
  for (TBitmap* b : {FSegVert.get(), FSegHorz.get(), FSegDot.get(), FSegPlus.get()})
    FillFrom(b, b->Width() / 2, b->Height() / 2, C);
  // The colon's two dots are separate areas, so each is filled from near its own corner.
  FillFrom(FSegColon.get(), 18, FSegColon->Height() - 18, C);
  FillFrom(FSegColon.get(), FSegColon->Width() - 18, 18, C);
  FillFrom(FSegDeg.get(), 25, FSegDeg->Height() / 2, C);
}

void TSevenSeg::CreateDigit(char Ch, bool WithDot) {
  TCanvas* c = FDigImg->Canvas();
  c->SetCopyMode(cmSrcCopy);
  c->Brush()->SetColor(clWhite);
  c->FillRect(TRect(0, 0, kGridW, kGridH));
  // With SRCAND on a white field, each picture's dark pixels stay and its white pixels leave what
  // is already there. Overlapping pictures combine by AND.
  c->SetCopyMode(cmSrcAnd);
  const auto put = [&](int Seg, TBitmap* Pic) { c->Draw(kSegPos[Seg].X, kSegPos[Seg].Y, Pic); };

  const uint8_t segs = SegmentsOf(Ch);
  for (int s = 1; s <= 7; ++s)
    if (segs & (1u << s)) put(s, (s == 1 || s == 4 || s == 7) ? FSegHorz.get() : FSegVert.get());
  if (Ch == '+') put(9, FSegPlus.get());
  if (Ch == ':') put(10, FSegColon.get());
  if (Ch == '\xB0') put(11, FSegDeg.get());
  // The cache passes WithDot false, so only '.' and ',' carry the dot in their cached glyphs.
  if (IsSeparator(Ch) || WithDot) put(8, FSegDot.get());

  // Every white pixel left is background, since no segment colour is white: besides the area
  // around the shapes this reaches the hole of the degree ring, which no fill from outside could.
  const uint32_t bgPixel = detail::RgbFromColor(ColorToRGB(FSet.FColorBakG));
  for (int y = 0; y < kGridH; ++y) {
    auto* row = static_cast<uint32_t*>(FDigImg->ScanLine(y));
    for (int x = 0; x < kGridW; ++x)
      if ((row[x] & 0xFFFFFF) == 0xFFFFFF) row[x] = (row[x] & 0xFF000000) | bgPixel;
  }
  c->SetCopyMode(cmSrcCopy);
}

void TSevenSeg::CreateImageCache() {
  // For example, Width 216, Margin 8, 4 digits and a distance of 2 give cells of 200 / 4 - 2 = 48
  // by 76 - 16 = 60.
  const int cw = (Width() - 2 * FSet.FMargin) / FSet.FNumDigits - FSet.FInterDigDist;
  const int ch = Height() - 2 * FSet.FMargin;
  if (cw <= 0 || ch <= 0) {
    // With no room left, the cache is emptied and Paint draws no glyphs.
    FImgCache->SetSize(0, 0);
    return;
  }
  FImgCache->SetSize(kGlyphs * cw, ch);
  TCanvas* cache = FImgCache->Canvas();
  cache->Brush()->SetColor(FSet.FColorBakG);
  cache->FillRect(TRect(0, 0, kGlyphs * cw, ch));
  // The segment pictures are recoloured before the glyphs are composed, because each glyph copies
  // them.
  ColorizeSegments(FSet.FColorTxt);
  // HALFTONE smooths the shrink from the 312 x 432 grid to the cell size.
  SetStretchBltMode(cache->Handle(), HALFTONE);
  for (int k = 0; k < kGlyphs; ++k) {
    // The list's characters are all of the ANSI code page (the degree sign is 0xB0 there).
    CreateDigit(static_cast<char>(SevenSegCharList[static_cast<size_t>(k)]), false);
    // Glyph k occupies columns k * cw up to (k + 1) * cw of a single strip.
    cache->CopyRect(TRect(k * cw, 0, (k + 1) * cw, ch), FDigImg->Canvas(), TRect(0, 0, kGridW, kGridH));
  }
}

// ---- Setters --------------------------------------------------------------------------------------

template <class T>
void TSevenSeg::Change(T& Field, T Value, TUpdate How) {
  // How is captured by reference and used within this call: updInvalidate only invalidates,
  // updPaint repaints, and updRebuild rebuilds the cache and then repaints.
  ChangeSetting(Field, Value, [&] {
    if (How == updInvalidate) {
      Invalidate();
      return;
    }
    if (How == updRebuild) CreateImageCache();
    Paint();
  });
}

void TSevenSeg::SetCaption(const std::string& Value) { Change(FSet.FCaption, Value, updPaint); }
void TSevenSeg::SetColorBackGnd(TColor Value) { Change(FSet.FColorBakG, Value, updRebuild); }
void TSevenSeg::SetColorText(TColor Value) { Change(FSet.FColorTxt, Value, updRebuild); }

void TSevenSeg::SetFrameStyle(TFrameStyle Value) {
  FSet.FFrameStyle = Value;
  // The frame is drawn during Paint, so a new style needs no cache rebuild.
  Invalidate();
}

void TSevenSeg::SetColorScheme(TColorScheme Value) {
  FSet.FColorScheme = Value;
  FSet.FLines.ApplyScheme(Value);
  Invalidate();
}

void TSevenSeg::SetInterDigDist(int Value) { Change(FSet.FInterDigDist, std::clamp(Value, 0, 255), updRebuild); }

void TSevenSeg::SetMargin(int Value) {
  // The margin is capped at Height / 2 - 1, e.g. 37 for a height of 76, so the glyph height stays
  // positive. It is checked against the height at the time of the call.
  Change(FSet.FMargin, std::max(0, std::min(Value, Height() / 2 - 1)), updRebuild);
}

void TSevenSeg::SetNumDigits(int Value) {
  // Out-of-range counts are ignored and the old count stays, so the cell width never divides by
  // zero.
  if (Value < 1 || Value > 32) return;
  Change(FSet.FNumDigits, Value, updRebuild);
}

void TSevenSeg::ProcessResize() {
  // The stored size lets a resize event without a real size change skip the costly rebuild.
  if (Width() == FWidth && Height() == FHeight) return;
  FWidth = Width();
  FHeight = Height();
  CreateImageCache();
  Paint();
}

void TSevenSeg::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TSevenSeg*>(Source);
  if (src == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  FSet = src->FSet;
  // The copied colours and geometry may differ from this display's, so the cache is rebuilt before
  // the repaint.
  CreateImageCache();
  Invalidate();
}

void TSevenSeg::AssignTo(TPersistent* Dest) {
  if (!AssignToOwnClass(this, Dest)) TGraphicControl::AssignTo(Dest);
}

// ---- Painting -------------------------------------------------------------------------------------

void TSevenSeg::Paint() {
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  FBitmap->SetSize(W, H);
  TCanvas* c = FBitmap->Canvas();
  c->SetCopyMode(cmSrcCopy);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(FSet.FColorBakG);
  c->FillRect(TRect(0, 0, W, H));

  // This is the same cell width formula the cache is built with.
  const int dw = (W - 2 * FSet.FMargin) / FSet.FNumDigits - FSet.FInterDigDist;
  // A cache of another size is stale: an application's own OnResize replaced the handler that
  // rebuilds it.
  if (dw > 0 && H - 2 * FSet.FMargin > 0 &&
      (FImgCache->Width() != kGlyphs * dw || FImgCache->Height() != H - 2 * FSet.FMargin))
    CreateImageCache();
  const int cacheH = FImgCache->Height();
  TCanvas* cache = FImgCache->Canvas();
  if (dw > 0 && cacheH > 0) {
    const std::string text = Utf8ToAnsi(FSet.FCaption);
    size_t i = 0;
    // j walks the digit cells and i walks the characters. A character followed by a separator
    // takes both into one cell with its point lit, and a lone separator fills a cell with just the
    // point. For example, "8.8" fills cell 0 with 8 and a point, and cell 1 with 8.
    for (int j = 0; j < FSet.FNumDigits && i < text.size(); ++j) {
      const int x0 = j * (dw + FSet.FInterDigDist) + FSet.FMargin;
      const char ch = text[i++];
      int glyph = -1;
      bool point = false;
      if (IsSeparator(ch)) {
        point = true;
      } else {
        if (i < text.size() && IsSeparator(text[i])) {
          point = true;
          ++i;
        }
        glyph = GlyphIndex(ch);
      }
      // A character not in the list leaves its cell as background.
      if (glyph >= 0)
        c->CopyRect(TRect(x0, FSet.FMargin, x0 + dw, H - FSet.FMargin), cache,
                    TRect(glyph * dw, 0, (glyph + 1) * dw, cacheH));
      if (point) {
        // Only the lower right sixth of the point glyph is copied, so the dot does not erase the
        // glyph already in the cell. For example, dw 48 and cacheH 60 give an 8 x 10 patch from
        // (40, 50).
        const int px = dw * 5 / 6, py = cacheH * 5 / 6;
        c->CopyRect(TRect(x0 + px, py + FSet.FMargin, x0 + dw, H - FSet.FMargin), cache,
                    TRect(kPointGlyph * dw + px, py, (kPointGlyph + 1) * dw, cacheH));
      }
    }
  }

  // DrawFrame outlines the whole box first; with a clear brush and the background pen that outline
  // keeps the background.
  c->Pen()->SetColor(FSet.FColorBakG);
  c->Brush()->SetStyle(bsClear);
  DrawFrame(c, FSet.FFrameStyle, 0, 0, W - 1, H - 1, clWhite, clSilver, clGray, clBlack, 0);

  TCanvas* out = Canvas();
  // The composed bitmap goes out in one SRCCOPY Draw, and the caller's copy mode is restored
  // afterwards.
  const TCopyMode mode = out->CopyMode();
  out->SetCopyMode(cmSrcCopy);
  out->Draw(0, 0, FBitmap.get());
  out->SetCopyMode(mode);
}

// ---- Published properties -------------------------------------------------------------------------

namespace {

const vcl::TClassRegistration Registration([] {
  RegisterFoundationEnums();
  // Font is unpublished because the digits are drawn from segment pictures and not from any font.
  RegisterClass<TSevenSeg, TControl>("TSevenSeg")
      .Unpublish(vcl::kDragDockProperties)
      .Unpublish("Constraints")
      .Default("Width", 216)
      .Default("Height", 76)
      .Unpublish("ParentColor")
      .Unpublish("Color")
      .Unpublish("ParentFont")
      .Unpublish("Font")
      .Unpublish("Enabled")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Prop("Caption", &TSevenSeg::Caption, &TSevenSeg::SetCaption, std::string("8.8.8.8."))
      .Color("ColorBackGnd", &TSevenSeg::ColorBackGnd, &TSevenSeg::SetColorBackGnd, 0x333333)
      .Prop("ColorScheme", &TSevenSeg::ColorScheme, &TSevenSeg::SetColorScheme, colsFixed)
      .Color("ColorText", &TSevenSeg::ColorText, &TSevenSeg::SetColorText, clRed)
      .Prop("FrameStyle", &TSevenSeg::FrameStyle, &TSevenSeg::SetFrameStyle, frmSunken)
      .Prop("InterDigDist", &TSevenSeg::InterDigDist, &TSevenSeg::SetInterDigDist, 2)
      .Prop("Margin", &TSevenSeg::Margin, &TSevenSeg::SetMargin, 8)
      .Prop("NumDigits", &TSevenSeg::NumDigits, &TSevenSeg::SetNumDigits, 4);
});

}  // namespace

}  // namespace orv
