// The glyph sets of the on/off button: for each one the enabled pictures, on and off, are drawn by
// code; the disabled ones are grey renderings of them. A set is one bitmap of 2 x 2 frames: on and
// off left and right, enabled above disabled. Sets with rounded shapes stand on the key colour
// 0xEBBEEB, which the button shows as its background; the others are opaque.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "resources/resources.h"
#include "vcl/graphics.h"

namespace orv::resources {

namespace {

using namespace vcl;

constexpr TColor kKey = 0xEBBEEB;
constexpr TColor kFace = 0xF0F0F0;     // the button face the opaque sets stand on
constexpr TColor kDark = 0x404040;     // outlines of tracks and housings
constexpr TColor kGreen = 0x00B000;    // the colour slides' "on" field
constexpr TColor kRed = 0x0000D0;      // the colour slides' "off" field
constexpr TColor kKnob = 0xD4D4D4;
constexpr TColor kLedGreen = 0x00E000;
constexpr TColor kLedRed = 0x0000E8;

using TPainter = std::function<void(TCanvas* C, int W, int H, bool On)>;

// A disabled pixel: the brightness of the enabled one squeezed into 0x80..0xE0; the key stays.
TColor Greyed(TColor c) {
  if (c == kKey) return c;
  const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  const int lum = (r * 77 + g * 150 + b * 29) >> 8;
  const int v = 0x80 + lum * 0x60 / 255;
  return TColor(v | (v << 8) | (v << 16));
}

detail::ImageData ImageOf(TBitmap& Bmp) {
  Bmp.SetPixelFormat(pf24bit);
  detail::ImageData image;
  image.Width = Bmp.Width();
  image.Height = Bmp.Height();
  image.BitsPerPixel = 24;
  image.Stride = (image.Width * 3 + 3) / 4 * 4;  // the bitmap's own 24-bit rows
  image.Bits.resize(size_t(image.Stride) * size_t(image.Height));
  for (int y = 0; y < image.Height; ++y)
    std::memcpy(image.Bits.data() + size_t(y) * size_t(image.Stride), Bmp.ScanLine(y), size_t(image.Stride));
  return image;
}

// The set of frames W x H on Background, drawn by Paint for on and off.
detail::ImageData GlyphSet(int W, int H, TColor Background, const TPainter& Paint) {
  TBitmap sheet(2 * W, 2 * H);
  for (const bool on : {true, false}) {
    TBitmap frame(W, H);
    TCanvas* c = frame.Canvas();
    c->Brush()->SetColor(Background);
    c->FillRect(TRect(0, 0, W, H));
    c->Pen()->SetColor(clBlack);
    Paint(c, W, H, on);
    const int x0 = on ? 0 : W;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const TColor p = c->Pixels(x, y);
        sheet.Canvas()->SetPixels(x0 + x, y, p);
        sheet.Canvas()->SetPixels(x0 + x, H + y, Greyed(p));
      }
  }
  return ImageOf(sheet);
}

// ---- Drawing helpers ------------------------------------------------------------------------------

void Shape(TCanvas* C, TColor Fill, TColor Outline) {
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Fill);
  C->Pen()->SetColor(Outline);
}

void Line(TCanvas* C, int X1, int Y1, int X2, int Y2, TColor Color) {
  C->Pen()->SetColor(Color);
  C->MoveTo(X1, Y1);
  C->LineTo(X2, Y2);
}

// A raised block: Fill with a white top-left edge and a grey bottom-right one.
void Raised(TCanvas* C, const TRect& R, TColor Fill) {
  C->Brush()->SetColor(Fill);
  C->FillRect(R);
  Line(C, R.Left, R.Bottom - 1, R.Left, R.Top, clWhite);
  C->LineTo(R.Right - 1, R.Top);
  Line(C, R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1, 0x808080);
  C->LineTo(R.Left - 1, R.Bottom - 1);
}

void Sunken(TCanvas* C, const TRect& R, TColor Fill) {
  C->Brush()->SetColor(Fill);
  C->FillRect(R);
  Line(C, R.Left, R.Bottom - 1, R.Left, R.Top, 0x808080);
  C->LineTo(R.Right - 1, R.Top);
  Line(C, R.Right - 1, R.Top, R.Right - 1, R.Bottom - 1, clWhite);
  C->LineTo(R.Left - 1, R.Bottom - 1);
}

// Letters and digits of a 5-row pixel font, for the labels the small frames carry.
struct TinyGlyph {
  char Ch;
  const char* Rows[5];
};
constexpr TinyGlyph kTiny[] = {
    {'O', {"111", "101", "101", "101", "111"}},     {'N', {"1001", "1101", "1011", "1001", "1001"}},
    {'F', {"111", "100", "110", "100", "100"}},     {'1', {"010", "110", "010", "010", "111"}},
    {'2', {"111", "001", "111", "100", "111"}},     {'3', {"111", "001", "111", "001", "111"}},
    {'4', {"101", "101", "111", "001", "001"}},     {'5', {"111", "100", "111", "001", "111"}},
};

const TinyGlyph* TinyOf(char Ch) {
  for (const TinyGlyph& g : kTiny)
    if (g.Ch == Ch) return &g;
  return nullptr;
}

int TinyWidth(std::string_view Text, int Scale) {
  int w = 0;
  for (char ch : Text)
    if (const TinyGlyph* g = TinyOf(ch)) w += (static_cast<int>(std::strlen(g->Rows[0])) + 1) * Scale;
  return w > 0 ? w - Scale : 0;
}

// Text centred on (X, Y) in squares of Scale pixels.
void Tiny(TCanvas* C, int X, int Y, std::string_view Text, TColor Color, int Scale = 1) {
  int x = X - TinyWidth(Text, Scale) / 2;
  const int y = Y - 5 * Scale / 2;
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Color);
  for (char ch : Text) {
    const TinyGlyph* g = TinyOf(ch);
    if (g == nullptr) continue;
    const int w = static_cast<int>(std::strlen(g->Rows[0]));
    for (int r = 0; r < 5; ++r)
      for (int k = 0; k < w; ++k)
        if (g->Rows[r][k] == '1') C->FillRect(Bounds(x + k * Scale, y + r * Scale, Scale, Scale));
    x += (w + 1) * Scale;
  }
}

// A slide switch: a dark track with a raised knob on one half; the other half shows Field, and,
// with a label, the label on it. Vertical slides put the "on" field below, horizontal ones right.
void Slide(TCanvas* C, int W, int H, bool On, TColor Field, std::string_view Label, TColor Ink) {
  Shape(C, Field, kDark);
  C->Rectangle(0, 0, W, H);
  const bool vertical = H > W;
  const TRect inner(1, 1, W - 1, H - 1);
  TRect knob = inner, field = inner;
  if (vertical) {
    const int mid = H / 2;
    (On ? knob.Bottom : knob.Top) = mid;
    (On ? field.Top : field.Bottom) = mid;
  } else {
    const int mid = W / 2;
    (On ? knob.Right : knob.Left) = mid;
    (On ? field.Left : field.Right) = mid;
  }
  Raised(C, knob, kKnob);
  // Grip lines across the knob.
  const int cx = (knob.Left + knob.Right) / 2, cy = (knob.Top + knob.Bottom) / 2;
  for (int d = -2; d <= 2; d += 2) {
    if (vertical)
      Line(C, knob.Left + 3, cy + d, knob.Right - 3, cy + d, 0x808080);
    else
      Line(C, cx + d, knob.Top + 3, cx + d, knob.Bottom - 3, 0x808080);
  }
  if (!Label.empty()) Tiny(C, (field.Left + field.Right) / 2, (field.Top + field.Bottom) / 2, Label, Ink);
}

void Arrow(TCanvas* C, int Cx, int Cy, int Size, int Dx, int Dy, TColor Fill, TColor Outline) {
  // An arrow of length 2 * Size pointing along (Dx, Dy): a head of half the length and a shaft.
  const auto P = [&](int along, int across) { return TPoint(Cx + along * Dx - across * Dy, Cy + along * Dy + across * Dx); };
  const int s = Size, t = std::max(1, Size / 3);
  Shape(C, Fill, Outline);
  C->Polygon({P(s, 0), P(0, s), P(0, t), P(-s, t), P(-s, -t), P(0, -t), P(0, -s)});
}

// A face with two eyes and a mouth that smiles or frowns.
void Face(TCanvas* C, int W, int H, bool Smile, TColor Skin) {
  Shape(C, Skin, 0x004060);
  C->Ellipse(0, 0, W, H);
  C->Brush()->SetColor(clBlack);
  C->FillRect(TRect(W / 2 - 4, H / 2 - 4, W / 2 - 2, H / 2 - 1));
  C->FillRect(TRect(W / 2 + 2, H / 2 - 4, W / 2 + 4, H / 2 - 1));
  C->Pen()->SetColor(clBlack);
  if (Smile)
    C->Arc(W / 2 - 5, H / 2 - 4, W / 2 + 5, H / 2 + 5, W / 2 - 5, H / 2 + 1, W / 2 + 5, H / 2 + 1);
  else
    C->Arc(W / 2 - 5, H / 2 + 2, W / 2 + 5, H / 2 + 10, W / 2 + 5, H / 2 + 5, W / 2 - 5, H / 2 + 5);
}

void Led(TCanvas* C, const TRect& R, TColor Fill, TColor Rim) {
  Shape(C, Fill, Rim);
  C->Ellipse(R);
  C->SetPixels(R.Left + 3, R.Top + 3, clWhite);
  C->SetPixels(R.Left + 4, R.Top + 3, 0xE0FFE0 & (Fill | 0xA0A0A0));
  C->SetPixels(R.Left + 3, R.Top + 4, 0xE0FFE0 & (Fill | 0xA0A0A0));
}

// A pedestrian figure in Color: walking (legs apart, arms swinging) or standing.
void Pedestrian(TCanvas* C, int Cx, int Top, bool Walking, TColor Color) {
  Shape(C, Color, Color);
  C->Ellipse(Cx - 2, Top, Cx + 3, Top + 5);
  C->Rectangle(Cx - 2, Top + 6, Cx + 3, Top + 14);
  C->Pen()->SetColor(Color);
  const auto stroke = [&](int x1, int y1, int x2, int y2) {
    C->MoveTo(x1, y1);
    C->LineTo(x2, y2);
    C->MoveTo(x1 + 1, y1);
    C->LineTo(x2 + 1, y2);
  };
  if (Walking) {
    stroke(Cx - 2, Top + 7, Cx - 6, Top + 12);
    stroke(Cx + 2, Top + 7, Cx + 5, Top + 12);
    stroke(Cx - 1, Top + 13, Cx - 5, Top + 20);
    stroke(Cx + 1, Top + 13, Cx + 5, Top + 20);
  } else {
    stroke(Cx - 4, Top + 7, Cx - 4, Top + 14);
    stroke(Cx + 3, Top + 7, Cx + 3, Top + 14);
    stroke(Cx - 2, Top + 14, Cx - 2, Top + 21);
    stroke(Cx + 1, Top + 14, Cx + 1, Top + 21);
  }
}

// A box with an arrow pointing left into it from the right; the arrow is green when on.
void HardDiskLeft(TCanvas* C, int W, int H, bool On) {
  Shape(C, On ? TColor(0xF0F0F0) : TColor(0xC8C8C8), kDark);
  C->Rectangle(1, 1, 17, H - 1);
  C->Brush()->SetColor(On ? kGreen : TColor(0x909090));
  C->FillRect(TRect(4, H - 5, 8, H - 3));
  Line(C, 3, 4, 15, 4, 0x808080);
  Line(C, 3, 6, 15, 6, 0x808080);
  Arrow(C, 33, H / 2, 7, -1, 0, On ? kGreen : TColor(0xA0A0A0), On ? TColor(0x006000) : TColor(0x606060));
  Shape(C, On ? kGreen : TColor(0xA0A0A0), On ? TColor(0x006000) : TColor(0x606060));
  C->Rectangle(33, H / 2 - 2, W - 2, H / 2 + 3);
}

// Placeholders: a box numbered after its slot, filled in the slot's colour when on.
detail::ImageData Placeholder(int Slot) {
  static constexpr TColor kSlotColors[] = {0xC06000, 0x00A000, 0x0060D0, 0x900090, 0x808000};
  const TColor color = kSlotColors[(Slot - 1) % 5];
  return GlyphSet(24, 24, kFace, [Slot, color](TCanvas* C, int W, int H, bool On) {
    Shape(C, On ? color : clWhite, On ? clBlack : TColor(0x808080));
    C->Rectangle(1, 1, W - 1, H - 1);
    const char digit[2] = {char('0' + Slot), 0};
    Tiny(C, W / 2, H / 2, digit, On ? clWhite : TColor(0x808080), 2);
  });
}

}  // namespace

// ---- The sets -----------------------------------------------------------------------------------------

detail::ImageData MakeOnOffCheckbox() {
  return GlyphSet(16, 16, kFace, [](TCanvas* C, int, int, bool On) {
    Shape(C, clWhite, 0x808080);
    C->Rectangle(1, 1, 15, 15);
    Line(C, 2, 13, 13, 13, 0xE0E0E0);
    if (!On) return;
    for (int d = 0; d < 2; ++d) {
      Line(C, 4, 7 + d, 6, 9 + d, clBlack);
      C->LineTo(12, 3 + d);
    }
  });
}

detail::ImageData MakeOnOffRadioBut() {
  return GlyphSet(14, 14, kKey, [](TCanvas* C, int, int, bool On) {
    Shape(C, clWhite, 0x808080);
    C->Ellipse(0, 0, 14, 14);
    if (On) {
      Shape(C, clBlack, clBlack);
      C->Ellipse(4, 4, 10, 10);
    }
  });
}

detail::ImageData MakeOnOffSlideTB() {
  return GlyphSet(18, 30, kFace, [](TCanvas* C, int W, int H, bool On) {
    Slide(C, W, H, On, 0x303030, On ? "ON" : "OFF", On ? kLedGreen : clWhite);
  });
}

detail::ImageData MakeOnOffSlideLR() {
  return GlyphSet(30, 18, kFace, [](TCanvas* C, int W, int H, bool On) {
    Slide(C, W, H, On, 0x303030, On ? "ON" : "OFF", On ? kLedGreen : clWhite);
  });
}

detail::ImageData MakeOnOffColSlideTB() {
  return GlyphSet(18, 30, kFace, [](TCanvas* C, int W, int H, bool On) { Slide(C, W, H, On, On ? kGreen : kRed, "", 0); });
}

detail::ImageData MakeOnOffColSlideLR() {
  return GlyphSet(30, 18, kFace, [](TCanvas* C, int W, int H, bool On) { Slide(C, W, H, On, On ? kGreen : kRed, "", 0); });
}

detail::ImageData MakeOnOffLedRedGreen() {
  return GlyphSet(14, 14, kKey, [](TCanvas* C, int W, int H, bool On) {
    Led(C, TRect(0, 0, W, H), On ? kLedGreen : kLedRed, On ? TColor(0x006000) : TColor(0x000070));
  });
}

detail::ImageData MakeOnOffArrowTR() {
  return GlyphSet(25, 25, kKey, [](TCanvas* C, int W, int H, bool On) {
    Shape(C, 0xB06020, 0x602000);
    C->Ellipse(0, 0, W, H);
    Arrow(C, 12, 12, 8, On ? 0 : 1, On ? -1 : 0, clWhite, clWhite);
  });
}

detail::ImageData MakeOnOffArrowUD() {
  return GlyphSet(25, 25, kKey, [](TCanvas* C, int, int, bool On) {
    Arrow(C, 12, 12, 11, 0, On ? -1 : 1, On ? kGreen : kRed, On ? TColor(0x005000) : TColor(0x000060));
  });
}

detail::ImageData MakeOnOffArrowLR() {
  return GlyphSet(25, 25, kKey, [](TCanvas* C, int, int, bool On) {
    Arrow(C, 12, 12, 11, On ? -1 : 1, 0, On ? kGreen : kRed, On ? TColor(0x005000) : TColor(0x000060));
  });
}

detail::ImageData MakeOnOffTrafficLight() {
  return GlyphSet(31, 31, kFace, [](TCanvas* C, int W, int H, bool On) {
    Shape(C, 0x303030, clBlack);
    C->RoundRect(0, 0, W, H, 8, 8);
    Shape(C, 0x101010, 0x505050);
    C->Rectangle(4, 3, W - 4, H - 3);
    Pedestrian(C, 15, 5, On, On ? TColor(0x40E040) : TColor(0x3030F0));
  });
}

detail::ImageData MakeOnOffBeveledLed() {
  return GlyphSet(17, 17, kFace, [](TCanvas* C, int W, int H, bool On) {
    Sunken(C, TRect(0, 0, W, H), kFace);
    Raised(C, TRect(1, 1, W - 1, H - 1), 0xC0C0C0);
    const TColor fill = On ? TColor(0x00D000) : TColor(0x0000D0);
    Shape(C, fill, On ? TColor(0x005000) : TColor(0x000050));
    C->Rectangle(3, 3, W - 3, H - 3);
    C->Brush()->SetColor(On ? TColor(0x90FF90) : TColor(0x9090FF));
    C->FillRect(TRect(5, 5, 8, 7));
  });
}

detail::ImageData MakeOnOffSmileys() {
  return GlyphSet(18, 18, kKey, [](TCanvas* C, int W, int H, bool On) { Face(C, W, H, On, 0x00E0FF); });
}

detail::ImageData MakeOnOffSmileysRedGreen() {
  return GlyphSet(18, 18, kKey, [](TCanvas* C, int W, int H, bool On) {
    Face(C, W, H, On, On ? TColor(0x40D040) : TColor(0x4848F0));
  });
}

detail::ImageData MakeOnOffBulb() {
  return GlyphSet(39, 49, kKey, [](TCanvas* C, int, int, bool On) {
    const TColor glass = On ? TColor(0x70FFFF) : TColor(0xE8E8E8);
    const TColor rim = On ? TColor(0x0090C0) : TColor(0x808080);
    Shape(C, glass, rim);
    C->Polygon({{12, 24}, {26, 24}, {24, 35}, {14, 35}});
    C->Ellipse(4, 1, 35, 31);
    C->Brush()->SetColor(glass);
    C->FillRect(TRect(13, 24, 26, 31));
    // Filament.
    Line(C, 16, 34, 16, 22, On ? TColor(0x0060FF) : TColor(0x606060));
    C->LineTo(19, 17);
    C->LineTo(22, 22);
    C->LineTo(22, 35);
    // The screw base.
    Shape(C, 0xA0A0A0, 0x505050);
    C->Rectangle(13, 35, 26, 45);
    for (int y = 37; y < 45; y += 3) Line(C, 13, y, 26, y, 0x606060);
    Shape(C, 0x303030, 0x303030);
    C->Rectangle(16, 45, 23, 48);
    if (On) {
      C->Pen()->SetColor(0x00C0FF);
      for (const auto& r : {TRect(1, 15, 3, 16), TRect(36, 15, 38, 16), TRect(19, 0, 20, 1)}) {
        C->Brush()->SetColor(0x00C0FF);
        C->FillRect(r);
      }
    }
  });
}

detail::ImageData MakeOnOffButtonLamp() {
  return GlyphSet(49, 24, kFace, [](TCanvas* C, int, int H, bool On) {
    const TRect button(2, 3, 27, H - 3);
    if (On)
      Sunken(C, button, 0xC8C8C8);
    else
      Raised(C, button, 0xD8D8D8);
    Shape(C, 0xB0B0B0, 0x707070);
    C->Rectangle(button.Left + 5 + On, button.Top + 4 + On, button.Right - 5 + On, button.Bottom - 4 + On);
    Shape(C, 0x303030, clBlack);
    C->Ellipse(30, 2, 48, 20);
    Led(C, TRect(32, 4, 46, 18), On ? TColor(0x00D0FF) : TColor(0x305060), On ? TColor(0x0080C0) : TColor(0x203040));
  });
}

detail::ImageData MakeOnOffHDLeft() { return GlyphSet(48, 16, kKey, HardDiskLeft); }

detail::ImageData MakeOnOffHDRight() {
  return GlyphSet(48, 16, kKey, [](TCanvas* C, int W, int H, bool On) {
    TBitmap left(W, H);
    left.Canvas()->Brush()->SetColor(kKey);
    left.Canvas()->FillRect(TRect(0, 0, W, H));
    HardDiskLeft(left.Canvas(), W, H, On);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) C->SetPixels(W - 1 - x, y, left.Canvas()->Pixels(x, y));
  });
}

detail::ImageData MakeOnOffUser1() { return Placeholder(1); }
detail::ImageData MakeOnOffUser2() { return Placeholder(2); }
detail::ImageData MakeOnOffUser3() { return Placeholder(3); }
detail::ImageData MakeOnOffUser4() { return Placeholder(4); }
detail::ImageData MakeOnOffUser5() { return Placeholder(5); }

}  // namespace orv::resources
