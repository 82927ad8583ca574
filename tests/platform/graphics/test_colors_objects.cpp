// Colours and their names, system colours, and the pen, brush and font objects with their GDI
// handles.
#include <gtest/gtest.h>

#include "canvas_probe.h"
#include "vcl/detail/raster_device.h"

using namespace vcl;

namespace {

TEST(Colors, ColorToRgbMapsSystemColoursAndStripsTheHighByte) {
  // System colours resolve through the default table, clNone and clDefault map to fixed white and
  // black, a value with high byte 0x02 keeps its low 24 bits, and system indices 25 and 200 give
  // 0.
  const std::pair<TColor, TColor> cases[] = {
      {clRed, 0x0000FF},           {clBtnFace, 0xF0F0F0},     {clWindow, 0xFFFFFF},
      {clWindowText, 0x000000},    {clHighlight, 0xD77800},   {clInfoBk, 0xE1FFFF},
      {clHotLight, 0xCC6600},      {clMenuBar, 0xF0F0F0},     {clGrayText, 0x6D6D6D},
      {clNone, 0xFFFFFF},          {clDefault, 0x000000},     {0x02FF8800, 0xFF8800},
      {clSystemColor | 25, 0},     {clSystemColor | 200, 0},
  };
  for (auto [color, rgb] : cases) EXPECT_EQ(ColorToRGB(color), rgb) << std::hex << color;
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(160, 160, 160));
  // Indices out of range, here -1 and 31, give 0.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(31), 0u);
  // RGB puts red in the low byte: RGB(1,2,3) is 0x030201.
  EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
  EXPECT_EQ(GetRValue(0x030201), 1);
  EXPECT_EQ(GetGValue(0x030201), 2);
  EXPECT_EQ(GetBValue(0x030201), 3);
}

TEST(Colors, SystemColoursCanBeReplacedAndRestored) {
  const int index = COLOR_BTNFACE;
  const COLORREF dark = RGB(32, 32, 40);
  // The replaced colour reaches ColorToRGB and brushes alike; RestoreDefaultSysColors at the end
  // puts 0xF0F0F0 back for later tests.
  EXPECT_TRUE(SetSysColors(1, &index, &dark));
  EXPECT_EQ(ColorToRGB(clBtnFace), dark);
  probe::Board b(2, 2);
  b.C()->Brush()->SetColor(clBtnFace);
  b.C()->FillRect(TRect(0, 0, 2, 2));
  EXPECT_EQ(b.At(0, 0), dark);
  const int bad = 99;
  // Index 99 is refused and changes nothing the test reads.
  EXPECT_FALSE(SetSysColors(1, &bad, &dark));
  RestoreDefaultSysColors();
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0u);
}

TEST(Colors, NamesAndTextsRoundTrip) {
  // Named colours print as their identifiers, other values as $ followed by eight hex digits, and
  // each text converts back to the same value.
  const std::pair<TColor, const char*> names[] = {
      {clBlack, "clBlack"}, {clRed, "clRed"}, {clSilver, "clSilver"}, {clGray, "clGray"},
      {clMoneyGreen, "clMoneyGreen"}, {clBtnFace, "clBtnFace"}, {clHighlightText, "clHighlightText"},
      {cl3DDkShadow, "cl3DDkShadow"}, {clMenuBar, "clMenuBar"}, {clNone, "clNone"}, {clDefault, "clDefault"},
      {0x02FF8800, "$02FF8800"}, {0x00123456, "$00123456"}, {clSystemColor | 25, "$FF000019"}};
  for (auto [color, text] : names) {
    EXPECT_EQ(ColorToString(color), text);
    EXPECT_EQ(StringToColor(text), color) << text;
  }
  // Names match in any letter case, aliases such as clLtGray are accepted, and so are decimal
  // numbers and $ or 0x hex; "-16777201" is clBtnFace read as a signed integer.
  const std::pair<const char*, TColor> texts[] = {
      {"CLRED", clRed}, {"clltgray", clSilver}, {"clDkGray", clGray}, {"255", clRed},
      {"-16777201", clBtnFace}, {"$FF", clRed}, {"0x00FF00", clLime}};
  for (auto [text, color] : texts) EXPECT_EQ(StringToColor(text), color) << text;
  // Each bad text must throw EConvertError naming it; reaching ADD_FAILURE means no exception was
  // thrown.
  for (const char* bad : {"", "clRedd", "red", "$", "12abc", "99999999999"}) {
    try {
      StringToColor(bad);
      ADD_FAILURE() << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid integer value");
    }
  }
  std::string ident;
  // A value with no name yields false and no identifier.
  EXPECT_FALSE(ColorToIdent(0x123456, ident));
  TColor c = 0;
  EXPECT_TRUE(IdentToColor("clWindow", c));
  EXPECT_EQ(c, clWindow);
  EXPECT_FALSE(IdentToColor("clNothing", c));
}

TEST(GraphicsObjects, DefaultsAndChangeNotifications) {
  TPen pen;
  TBrush brush;
  TFont font;
  EXPECT_EQ(pen.Color(), clBlack);
  EXPECT_EQ(pen.Width(), 1);
  EXPECT_EQ(pen.Style(), psSolid);
  EXPECT_EQ(pen.Mode(), pmCopy);
  EXPECT_EQ(brush.Color(), clWhite);
  EXPECT_EQ(brush.Style(), bsSolid);
  EXPECT_EQ(font.Name(), "Tahoma");
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_EQ(font.Charset(), DEFAULT_CHARSET);
  EXPECT_TRUE(font.Style().Empty());
  EXPECT_EQ(font.Quality(), fqDefault);
  EXPECT_EQ(font.Pitch(), fpDefault);
  EXPECT_EQ(font.PixelsPerInch(), 96);

  // Only a setter that really changes a value fires OnChange: four pen, one brush and four font
  // changes make 9, and the repeated clRed and repeated style add nothing.
  int changes = 0;
  auto count = [&](TObject*) { ++changes; };
  pen.SetOnChange(count);
  brush.SetOnChange(count);
  font.SetOnChange(count);
  pen.SetColor(clRed);
  pen.SetColor(clRed);  // unchanged: no event
  pen.SetWidth(3);
  pen.SetMode(pmXor);
  pen.SetStyle(psDot);
  brush.SetStyle(bsCross);
  font.SetName("Arial");
  font.SetStyle({fsBold, fsItalic});
  font.SetStyle({fsBold, fsItalic});
  font.SetColor(clBlue);
  font.SetOrientation(450);
  EXPECT_EQ(changes, 9);
}

TEST(GraphicsObjects, SizeAndHeightConvertThroughMulDiv) {
  // The height is -MulDiv(size, 96, 72), rounded: 8 gives 10.67, so -11; 14 gives 18.67, so -19; 0
  // stays 0.
  const std::pair<int, int> table[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {14, -19}, {72, -96}, {0, 0}};
  for (auto [size, height] : table) {
    TFont f;
    f.SetSize(size);
    EXPECT_EQ(f.Height(), height) << size;
    EXPECT_EQ(f.Size(), size) << size;
  }
  TFont f;
  f.SetHeight(13);  // a positive height is a cell height: the size is negative
  // MulDiv(13, 72, 96) is 9.75, which rounds to 10 and is negated.
  EXPECT_EQ(f.Size(), -10);
  f.SetHeight(-11);
  // Changing PixelsPerInch keeps the height, so the size becomes 11 * 72 / 120 = 6.6, rounded to
  // 7; size 8 then gives 8 * 120 / 72 = 13.3, so -13.
  f.SetPixelsPerInch(120);
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 7);
  f.SetSize(8);
  EXPECT_EQ(f.Height(), -13);
}

TEST(GraphicsObjects, BrushColourAndClearStyleInteract) {
  TBrush b;
  b.SetColor(clRed);
  b.SetStyle(bsClear);
  EXPECT_EQ(b.Color(), clWhite);  // the colour given before is lost
  b.SetColor(clBlue);
  EXPECT_EQ(b.Style(), bsSolid);  // a colour makes the brush visible again
  EXPECT_EQ(b.Color(), clBlue);
  // Setting white on a clear brush also makes it solid, even though white is the colour it already
  // reports.
  b.SetStyle(bsClear);
  b.SetColor(clWhite);
  EXPECT_EQ(b.Style(), bsSolid);
}

TEST(GraphicsObjects, AssignCopiesSettingsBetweenSameClasses) {
  TPen a, b;
  a.SetColor(clRed);
  a.SetWidth(4);
  a.SetStyle(psDash);
  a.SetMode(pmNot);
  int changes = 0;
  b.SetOnChange([&](TObject*) { ++changes; });
  // Assign copies all four pen settings but fires the change event once, not once per setting.
  b.Assign(&a);
  EXPECT_EQ(b.Color(), clRed);
  EXPECT_EQ(b.Width(), 4);
  EXPECT_EQ(b.Style(), psDash);
  EXPECT_EQ(b.Mode(), pmNot);
  EXPECT_EQ(changes, 1);

  TFont f, g;
  f.SetName("Courier New");
  f.SetSize(11);
  f.SetStyle({fsUnderline});
  f.SetColor(clGreen);
  f.SetQuality(fqAntialiased);
  f.SetPitch(fpFixed);
  g.Assign(&f);
  // The font's LOGFONT is compared whole; colour and pitch are checked on their own.
  EXPECT_EQ(g.LogFont(), f.LogFont());
  EXPECT_EQ(g.Color(), clGreen);
  EXPECT_EQ(g.Pitch(), fpFixed);

  TBrush brush;
  try {
    // Assigning across classes throws EConvertError naming both classes.
    brush.Assign(&f);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TFont to a TBrush");
  }
}

TEST(GraphicsObjects, HandlesDescribeTheObjects) {
  const int before = detail::LiveObjectCount();
  {
    TPen pen;
    pen.SetColor(clBtnShadow);
    pen.SetWidth(3);
    pen.SetStyle(psDot);
    LOGPEN lp;
    ASSERT_EQ(GetObject(pen.Handle(), sizeof(lp), &lp), int(sizeof(LOGPEN)));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(lp.lopnWidth.X, 3);
    // clBtnShadow resolves to the same 0xA0A0A0 that GetSysColor(COLOR_BTNSHADOW) returns.
    EXPECT_EQ(lp.lopnColor, 0xA0A0A0u);
    TBrush brush;
    brush.SetStyle(bsDiagCross);
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(brush.Handle(), sizeof(lb), &lb), int(sizeof(LOGBRUSH)));
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, uintptr_t(HS_DIAGCROSS));
    brush.SetStyle(bsClear);
    GetObject(brush.Handle(), sizeof(lb), &lb);
    EXPECT_EQ(lb.lbStyle, BS_NULL);
    // A handle is replaced, not leaked, when the object changes.
    for (int i = 0; i < 10; ++i) {
      pen.SetWidth(i + 5);
      pen.Handle();
    }
  }
  EXPECT_EQ(detail::LiveObjectCount(), before);
}

TEST(GdiObjects, CreateQuerySelectAndDelete) {
  const int before = detail::LiveObjectCount();
  LOGFONT lf;
  lf.lfHeight = -16;
  lf.lfWeight = FW_BOLD;
  lf.lfEscapement = 450;
  lf.lfOrientation = 450;
  lf.lfQuality = ANTIALIASED_QUALITY;
  // The 40-character face name is stored cut to 31 characters.
  lf.lfFaceName = std::string(40, 'x');
  HFONT font = CreateFontIndirect(lf);
  LOGFONT back;
  // A null buffer asks for the size; a buffer smaller than a LOGFONT gets 0.
  EXPECT_EQ(GetObject(font, 0, nullptr), int(sizeof(LOGFONT)));
  EXPECT_EQ(GetObject(font, 4, &back), 0);  // too small
  ASSERT_EQ(GetObject(font, sizeof(back), &back), int(sizeof(LOGFONT)));
  EXPECT_EQ(back.lfEscapement, 450);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_EQ(back.lfFaceName, std::string(31, 'x'));
  TFont f;
  f.SetHandle(font);
  EXPECT_TRUE(f.Style().Contains(fsBold));
  EXPECT_EQ(f.Orientation(), 450);
  // A null handle is refused with EInvalidGraphicOperation.
  EXPECT_THROW(f.SetHandle(nullptr), EInvalidGraphicOperation);

  {
    probe::Board b(10, 10);
    HDC dc = b.C()->Handle();
    HPEN red = CreatePen(PS_SOLID, 1, clRed);
    HGDIOBJ old = SelectObject(dc, red);
    // SelectObject returns the handle selected before, here the canvas's own pen.
    EXPECT_EQ(old, b.C()->Pen()->Handle());
    EXPECT_TRUE(Rectangle(dc, 1, 1, 5, 5));
    EXPECT_EQ(b.At(1, 1), clRed);
    EXPECT_EQ(SelectObject(dc, old), red);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(DeleteObject(red));  // no longer a live object
    EXPECT_EQ(GetObject(red, sizeof(LOGPEN), &back), 0);
    // Selecting a deleted handle fails and returns null.
    EXPECT_EQ(SelectObject(dc, red), nullptr);
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock objects stay
    EXPECT_NE(detail::KindOf(GetStockObject(BLACK_BRUSH)), detail::GdiKind::None);
    // Hatch index 17 is refused, so no brush is created.
    EXPECT_EQ(CreateHatchBrush(17, clRed), nullptr);
    // A system colour index + 1 stands for a brush.
    EXPECT_EQ(FillRect(dc, TRect(6, 6, 8, 8), reinterpret_cast<HBRUSH>(uintptr_t(COLOR_HIGHLIGHT + 1))), 1);
    EXPECT_EQ(b.At(6, 6), ColorToRGB(clHighlight));
    // A value that is neither a live brush nor a system colour index + 1 fills nothing and returns
    // 0.
    EXPECT_EQ(FillRect(dc, TRect(0, 0, 2, 2), reinterpret_cast<HBRUSH>(uintptr_t(0xDEAD0))), 0);
    // Calls on things that are not contexts fail quietly.
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 1, 1));
    EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(uintptr_t(0x1000)), 0, 0), CLR_INVALID);
    // Mode values out of range are refused with 0.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(SetROP2(dc, 0), 0);
    EXPECT_EQ(SetStretchBltMode(dc, 5), 0);
  }
  EXPECT_EQ(detail::LiveObjectCount(), before + 1);  // the font the TFont adopted
}

TEST(GdiObjects, ContextStateCallsReturnThePreviousValue) {
  probe::Board b(4, 4);
  HDC dc = b.C()->Handle();
  // Each setter returns the previous value, so the first calls expose the defaults: window-text
  // colour, white background, opaque mode, copy pen, black-on-white stretching and alternate
  // filling.
  EXPECT_EQ(SetTextColor(dc, clRed), ColorToRGB(clWindowText));
  EXPECT_EQ(GetTextColor(dc), clRed);
  EXPECT_EQ(SetBkColor(dc, clBlue), clWhite);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
  EXPECT_EQ(GetROP2(dc), R2_XORPEN);
  EXPECT_EQ(SetStretchBltMode(dc, HALFTONE), BLACKONWHITE);
  EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
  POINT p;
  // MoveToEx reports the old position (0,0), and the canvas's PenPos follows the context.
  EXPECT_TRUE(MoveToEx(dc, 3, 2, &p));
  EXPECT_EQ(p, TPoint(0, 0));
  EXPECT_TRUE(GetCurrentPositionEx(dc, &p));
  EXPECT_EQ(p, TPoint(3, 2));
  EXPECT_EQ(b.C()->PenPos(), TPoint(3, 2));
  EXPECT_TRUE(SetBrushOrgEx(dc, 4, 4, &p));
  EXPECT_EQ(p, TPoint(0, 0));
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  // The default font's height is 13, the same value TextHeight returns for it.
  EXPECT_EQ(tm.tmHeight, 13);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  SIZE size;
  ASSERT_TRUE(GetTextExtentPoint32(dc, "abc", &size));
  EXPECT_EQ(size, b.C()->TextExtent("abc"));
}

}  // namespace
