// Bitmaps: sizes, pixel formats and scan lines kept in step with the canvas, BMP and PNG files,
// resources, transparent and stretched drawing, copy modes, Assign and pixel storage reuse.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "canvas_probe.h"
#include "vcl/sysutils_paths.h"
#include "vcl/detail/raster_pool.h"

using namespace vcl;
using probe::Block;
using probe::Board;

namespace {

// The scan line is cast to bytes, so the checks read raw storage rather than colours.
const uint8_t* Row(TBitmap& b, int y) { return static_cast<const uint8_t*>(b.ScanLine(y)); }

TEST(Bitmap, NewBitmapsAreWhite32BitAndZeroSizeIsValid) {
  TBitmap b(5, 4);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_EQ(b.Canvas()->Pixels(4, 3), clWhite);
  EXPECT_FALSE(b.Empty());

  TBitmap empty;
  EXPECT_TRUE(empty.Empty());
  // Drawing on a bitmap without pixels is a no-op, and reading a pixel from it gives CLR_INVALID.
  empty.Canvas()->Rectangle(0, 0, 10, 10);
  EXPECT_EQ(empty.Canvas()->Pixels(0, 0), CLR_INVALID);
  EXPECT_THROW(empty.ScanLine(0), EInvalidGraphicOperation);
  Board target(6, 6);
  target.C()->Draw(0, 0, &empty);
  target.C()->StretchDraw(TRect(0, 0, 6, 6), &empty);
  EXPECT_TRUE(target.Painted().empty());
  TMemoryStream stream;
  empty.SaveToStream(&stream);
  // Saving a bitmap without pixels writes no bytes at all.
  EXPECT_EQ(stream.Size(), 0);
  // A negative width is stored as 0, while the height of 7 is kept.
  empty.SetSize(-4, 7);
  EXPECT_EQ(empty.Width(), 0);
  // The oversized request throws EOutOfResources and leaves the height at 7, as the next check
  // shows.
  EXPECT_THROW(empty.SetSize(100000, 100000), EOutOfResources);
  EXPECT_EQ(empty.Height(), 7);
}

TEST(Bitmap, ResizingKeepsTheTopLeftAndWhitensTheRest) {
  for (TPixelFormat pf : {pf32bit, pf24bit, pf8bit}) {
    TBitmap b(4, 3);
    b.SetPixelFormat(pf);
    b.Canvas()->Brush()->SetColor(clBlack);
    b.Canvas()->FillRect(TRect(0, 0, 4, 3));
    // Columns 0 to 3 keep their black and the new columns 4 and 5 are white. Row 2 is dropped
    // here, so growing the height again brings it back white rather than black.
    b.SetSize(6, 2);
    EXPECT_EQ(b.Canvas()->Pixels(3, 1), clBlack) << pf;
    EXPECT_EQ(b.Canvas()->Pixels(4, 1), clWhite) << pf;
    b.SetHeight(5);
    EXPECT_EQ(b.Canvas()->Pixels(0, 1), clBlack) << pf;
    EXPECT_EQ(b.Canvas()->Pixels(0, 2), clWhite) << pf;
    EXPECT_EQ(b.PixelFormat(), pf);
  }
}

TEST(Bitmap, ScanLinesUseEachFormatsLayoutWithRowZeroAtTheTop) {
  struct Case {
    TPixelFormat Format;
    int BytesPerPixel;
    std::vector<uint8_t> Red;  // how a red pixel reads
  };
  const Case cases[] = {{pf32bit, 4, {0, 0, 255, 0}}, {pf24bit, 3, {0, 0, 255}}, {pf8bit, 1, {180}}};
  for (const Case& c : cases) {
    TBitmap b(5, 3);
    b.SetPixelFormat(c.Format);
    b.Canvas()->SetPixels(1, 2, clRed);
    const uint8_t* row = Row(b, 2);
    // Pixel 1 of row 2 is read raw. In 24 and 32 bits the bytes come in blue, green, red order,
    // which is why red reads 0, 0, 255.
    EXPECT_EQ(std::vector<uint8_t>(row + c.BytesPerPixel, row + 2 * c.BytesPerPixel), c.Red) << c.Format;
    // Rows are padded to a multiple of 4 bytes: 5 * 3 = 15 becomes 16, 5 * 1 = 5 becomes 8, and 5
    // * 4 = 20 stays 20.
    EXPECT_EQ(Row(b, 1) - Row(b, 0), (5 * c.BytesPerPixel + 3) / 4 * 4) << c.Format;
    // Writing through the scan line shows on the canvas: blue, white and black.
    uint8_t* top = static_cast<uint8_t*>(b.ScanLine(0));
    if (c.Format == pf8bit) {
      top[0] = 5;    // the cube's (0, 0, 255)
      top[1] = 215;  // (255, 255, 255)
      top[2] = 0;
    } else {
      const uint8_t blue[4] = {255, 0, 0, 0}, white[4] = {255, 255, 255, 0}, black[4] = {0, 0, 0, 0};
      std::memcpy(top, blue, size_t(c.BytesPerPixel));
      std::memcpy(top + c.BytesPerPixel, white, size_t(c.BytesPerPixel));
      std::memcpy(top + 2 * c.BytesPerPixel, black, size_t(c.BytesPerPixel));
    }
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlue) << c.Format;
    EXPECT_EQ(b.Canvas()->Pixels(1, 0), clWhite) << c.Format;
    EXPECT_EQ(b.Canvas()->Pixels(2, 0), clBlack) << c.Format;
    EXPECT_EQ(b.Canvas()->Pixels(1, 2), clRed) << c.Format;
    // And the canvas's drawing after that shows in the rows again.
    b.Canvas()->Pen()->SetColor(clLime);
    b.Canvas()->MoveTo(0, 1);
    b.Canvas()->LineTo(5, 1);
    // Row 0 keeps what was written straight into memory, and row 1 shows the lime line the canvas
    // drew afterwards.
    EXPECT_EQ(Row(b, 0)[0], c.Format == pf8bit ? 5 : 255) << c.Format;
    EXPECT_EQ(Row(b, 1)[1], c.Format == pf8bit ? 30 : 255) << c.Format;  // lime: index 30 = (0, 255, 0)
    // With a height of 3, only rows 0 to 2 are valid.
    EXPECT_THROW(b.ScanLine(3), EInvalidGraphicOperation);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphicOperation);
  }
}

TEST(Bitmap, PixelFormatChangesKeepThePicture) {
  TBitmap b(4, 1);
  b.Canvas()->SetPixels(0, 0, RGB(250, 3, 2));
  b.Canvas()->SetPixels(1, 0, RGB(100, 100, 100));
  b.Canvas()->SetPixels(2, 0, RGB(12, 34, 56));
  const struct {
    TPixelFormat Asked, Kept;
    TColor P0, P1, P2;
  } steps[] = {
      {pf24bit, pf24bit, RGB(250, 3, 2), RGB(100, 100, 100), RGB(12, 34, 56)},
      {pf16bit, pf24bit, RGB(250, 3, 2), RGB(100, 100, 100), RGB(12, 34, 56)},
      // Nearest palette entries; on a tie the lower index (the cube's grey before the ramp's).
      {pf8bit, pf8bit, RGB(255, 0, 0), RGB(102, 102, 102), RGB(0, 51, 51)},
      {pf32bit, pf32bit, RGB(255, 0, 0), RGB(102, 102, 102), RGB(0, 51, 51)},
      {pf4bit, pf8bit, RGB(255, 0, 0), RGB(128, 128, 128), RGB(0, 0, 0)},
      {pf1bit, pf8bit, RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)},
      {pfDevice, pf32bit, RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)},
  };
  // The steps run in order on one bitmap, so each starts from the result of the step before. Once
  // pf8bit quantises the colours, going back to pf32bit cannot restore them. pf16bit is stored as
  // pf24bit, pf4bit and pf1bit as pf8bit with fewer colours, and pfDevice as pf32bit.
  for (const auto& s : steps) {
    b.SetPixelFormat(s.Asked);
    EXPECT_EQ(b.PixelFormat(), s.Kept) << s.Asked;
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), s.P0) << s.Asked;
    EXPECT_EQ(b.Canvas()->Pixels(1, 0), s.P1) << s.Asked;
    EXPECT_EQ(b.Canvas()->Pixels(2, 0), s.P2) << s.Asked;
  }
}

TEST(Bitmap, PaletteEntriesAreSettable) {
  TBitmap b(3, 1);
  b.SetPixelFormat(pf8bit);
  EXPECT_EQ(b.PaletteColor(5), clBlue);
  EXPECT_EQ(b.PaletteColor(215), clWhite);
  EXPECT_EQ(b.PaletteColor(216), clBlack);
  EXPECT_EQ(b.PaletteColor(255), clWhite);
  // Pixel 1 is pointed at index 7, then entry 7 is recoloured. The pixel reads fuchsia without its
  // byte changing, so colours are looked up in the palette when they are read.
  static_cast<uint8_t*>(b.ScanLine(0))[1] = 7;
  b.SetPaletteColor(7, clFuchsia);
  EXPECT_EQ(b.Canvas()->Pixels(1, 0), clFuchsia);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clWhite);
  // Only indices 0 to 255 exist, and formats without a palette refuse PaletteColor.
  EXPECT_THROW(b.SetPaletteColor(256, clRed), EInvalidGraphicOperation);
  b.SetPixelFormat(pf24bit);
  EXPECT_THROW(b.PaletteColor(0), EInvalidGraphicOperation);
}

// A bitmap with every pixel different.
void Pattern(TBitmap& b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.Canvas()->SetPixels(x, y, RGB(uint8_t(x * 40), uint8_t(y * 30), uint8_t(200 - x * y)));
}

TEST(Bitmap, BmpStreamsRoundTripEveryFormat) {
  for (TPixelFormat pf : {pf8bit, pf24bit, pf32bit}) {
    TBitmap b(7, 5);
    Pattern(b);
    // The pattern is drawn in 32 bits and then converted, so the pf8bit case saves palette indices
    // and the round trip compares quantised values.
    b.SetPixelFormat(pf);
    TMemoryStream stream;
    b.SaveToStream(&stream);
    stream.SetPosition(0);
    TBitmap back;
    back.LoadFromStream(&stream);
    EXPECT_EQ(back.PixelFormat(), pf);
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    for (int y = 0; y < 5; ++y) {
      // Only width * bytes-per-pixel bytes are compared, so the row padding is ignored.
      EXPECT_EQ(std::memcmp(back.ScanLine(y), b.ScanLine(y), size_t(7 * (pf == pf8bit ? 1 : pf == pf24bit ? 3 : 4))), 0)
          << pf << " row " << y;
      for (int x = 0; x < 7; ++x) EXPECT_EQ(back.Canvas()->Pixels(x, y), b.Canvas()->Pixels(x, y)) << pf;
    }
    if (pf == pf8bit) {
      for (int i = 0; i < 256; ++i) EXPECT_EQ(back.PaletteColor(i), b.PaletteColor(i));
    }
  }
}

TEST(Bitmap, AFailedLoadLeavesTheBitmapAsItWas) {
  TBitmap b(3, 2);
  Pattern(b);
  const TColor before = b.Canvas()->Pixels(2, 1);
  TMemoryStream garbage;
  // The stream begins with the BMP signature "BM" but holds nothing valid after it. The load must
  // throw and leave the size and pixels unchanged.
  garbage.WriteBuffer("BM this is not a bitmap at all", 30);
  garbage.SetPosition(0);
  EXPECT_THROW(b.LoadFromStream(&garbage), EInvalidGraphic);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Canvas()->Pixels(2, 1), before);
  EXPECT_THROW(b.LoadFromResourceName("NOSUCHPICTURE"), EResNotFound);
  try {
    b.LoadFromResourceName("NOSUCHPICTURE");
  } catch (const EResNotFound& e) {
    // The missing resource's name is quoted in the message, and the bitmap stays untouched.
    EXPECT_EQ(e.Message(), "Resource NOSUCHPICTURE not found");
  }
  EXPECT_EQ(b.Canvas()->Pixels(2, 1), before);
}

TEST(Bitmap, LoadsResourcesByName) {
  TBitmap b;
  b.LoadFromResourceName("ORVTEST");
  EXPECT_EQ(b.Width(), 8);
  EXPECT_EQ(b.Height(), 6);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(7, 0), clLime);
  EXPECT_EQ(b.Canvas()->Pixels(0, 5), clBlue);
  EXPECT_EQ(b.Canvas()->Pixels(7, 5), clWhite);
  EXPECT_EQ(b.Canvas()->Pixels(3, 2), RGB(0x60, 0x60, 0x80));
  EXPECT_EQ(b.TransparentColor(), clBlue);  // the bottom-left pixel, first in the file
  EXPECT_EQ(b.TransparentMode(), tmAuto);
}

TEST(Bitmap, FilesGoThroughTheMappedDrive) {
  const auto root = std::filesystem::temp_directory_path() / "orv_bitmap_files";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  // Paths starting "C:\" resolve under the temporary root, so the saves and loads below touch only
  // that directory.
  detail::SetDriveRoot(root);
  TBitmap b(9, 4);
  Pattern(b);
  b.SaveToFile("C:\\picture.bmp");
  TBitmap back;
  back.LoadFromFile("C:\\picture.bmp");
  EXPECT_EQ(back.Canvas()->Pixels(8, 3), b.Canvas()->Pixels(8, 3));
  b.SaveToPngFile("C:\\picture.png");
  TFileStream png("C:\\picture.png", fmOpenRead);
  uint8_t sig[8] = {};
  png.ReadBuffer(sig, 8);
  // A PNG file must start with the standard 8-byte PNG signature.
  EXPECT_EQ(std::memcmp(sig, "\x89PNG\r\n\x1a\n", 8), 0);
  EXPECT_THROW(back.LoadFromFile("C:\\missing.bmp"), EFOpenError);
  // The failed open leaves back as it was after the earlier load.
  EXPECT_EQ(back.Width(), 9);
  std::filesystem::remove_all(root);
}

TEST(Bitmap, TransparentDrawingSkipsTheKeyColour) {
  TBitmap sprite(4, 3);
  sprite.Canvas()->Brush()->SetColor(clLime);  // the key: bottom-left pixel
  sprite.Canvas()->FillRect(TRect(0, 0, 4, 3));
  sprite.Canvas()->SetPixels(1, 1, clBlue);
  sprite.Canvas()->SetPixels(3, 0, clBlack);
  // In automatic mode the key is the bottom-left pixel, here lime.
  sprite.SetTransparent(true);
  EXPECT_EQ(sprite.TransparentColor(), clLime);
  Board b(12, 10);
  b.C()->Brush()->SetColor(clRed);
  b.C()->FillRect(TRect(0, 0, 12, 10));
  b.C()->Draw(2, 2, &sprite);
  EXPECT_EQ(b.At(3, 3), clBlue);
  EXPECT_EQ(b.At(5, 2), clBlack);
  // (2, 2) falls on sprite pixel (0, 0), which is lime, so the red beneath shows through.
  EXPECT_EQ(b.At(2, 2), clRed);
  EXPECT_EQ(b.At(4, 4), clRed);
  // Stretched twice as large, the key still shows through.
  b.C()->StretchDraw(TRect(4, 0, 12, 6), &sprite);
  EXPECT_EQ(b.At(6, 2), clBlue);
  EXPECT_EQ(b.At(7, 3), clBlue);
  EXPECT_EQ(b.At(4, 5), clRed);
  // A fixed colour replaces the automatic one.
  sprite.SetTransparentColor(clBlue);
  EXPECT_EQ(sprite.TransparentMode(), tmFixed);
  Board c(6, 5);
  c.C()->Draw(0, 0, &sprite);
  EXPECT_EQ(c.At(1, 1), clWhite);
  EXPECT_EQ(c.At(0, 0), clLime);
  // Going back to tmAuto reads the bottom-left pixel again.
  sprite.SetTransparentMode(tmAuto);
  EXPECT_EQ(sprite.TransparentColor(), clLime);
}

TEST(Bitmap, CopyModesCombineSourceAndDestination) {
  const TColor src = 0x00F0A05A, dst = 0x003C96C3;
  const struct {
    TCopyMode Mode;
    TColor Expected;
  } cases[] = {{cmSrcCopy, src},         {cmSrcAnd, src & dst},         {cmSrcPaint, src | dst},
               {cmSrcInvert, src ^ dst}, {cmNotSrcCopy, ~src & 0xFFFFFF}, {cmSrcErase, src & ~dst & 0xFFFFFF},
               {cmMergePaint, (~src | dst) & 0xFFFFFF}, {cmBlackness, 0}, {cmWhiteness, 0xFFFFFF},
               {cmDstInvert, ~dst & 0xFFFFFF}};
  for (const auto& c : cases) {
    TBitmap source(3, 3);
    source.Canvas()->Brush()->SetColor(src);
    source.Canvas()->FillRect(TRect(0, 0, 3, 3));
    Board b(6, 6);
    b.C()->Brush()->SetColor(dst);
    b.C()->FillRect(TRect(0, 0, 6, 6));
    b.C()->SetCopyMode(c.Mode);
    b.C()->CopyRect(TRect(1, 1, 4, 4), source.Canvas(), TRect(0, 0, 3, 3));
    EXPECT_EQ(b.At(2, 2), c.Expected) << std::hex << c.Mode;
    // (4, 4) lies outside the destination [1, 4), so it keeps the destination colour.
    EXPECT_EQ(b.At(4, 4), dst);
    // Drawing a bitmap uses the copy mode too.
    Board d(6, 6);
    d.C()->Brush()->SetColor(dst);
    d.C()->FillRect(TRect(0, 0, 6, 6));
    d.C()->SetCopyMode(c.Mode);
    d.C()->Draw(1, 1, &source);
    EXPECT_EQ(d.At(2, 2), c.Expected) << std::hex << c.Mode;
  }
}

TEST(Bitmap, StretchDrawPicksPixelsUnlessHalftoneIsAsked) {
  // Black and white columns, shrunk to half their width.
  TBitmap stripes(4, 2);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) stripes.Canvas()->SetPixels(x, y, x % 2 ? clBlack : clWhite);
  Board pick(2, 1), average(2, 1), grow(8, 4);
  pick.C()->StretchDraw(TRect(0, 0, 2, 1), &stripes);
  // Shrinking 4 columns to 2 puts destination centres 0.5 and 1.5 over source columns 1 and 3,
  // both black.
  EXPECT_EQ(pick.At(0, 0), clBlack);  // the source pixel under each centre: columns 1 and 3
  EXPECT_EQ(pick.At(1, 0), clBlack);
  SetStretchBltMode(average.C()->Handle(), HALFTONE);
  average.C()->StretchDraw(TRect(0, 0, 2, 1), &stripes);
  // HALFTONE averages one white and one black column into mid grey.
  EXPECT_EQ(average.At(0, 0), TColor(0x808080));
  // Growing doubles each pixel: x maps to x / 2, so columns 2 and 3 come from black column 1 and
  // column 4 from white column 2.
  grow.C()->StretchDraw(TRect(0, 0, 8, 4), &stripes);
  EXPECT_EQ(grow.At(2, 3), clBlack);
  EXPECT_EQ(grow.At(3, 0), clBlack);
  EXPECT_EQ(grow.At(4, 1), clWhite);
  // CopyRect stretches by the context's mode, GDI's default BLACKONWHITE: black survives shrinking.
  Board shrink(1, 1);
  EXPECT_EQ(GetStretchBltMode(shrink.C()->Handle()), BLACKONWHITE);
  // After this only column 3 is black. BLACKONWHITE keeps black when many pixels fold into one, so
  // the 1 by 1 result is black.
  stripes.Canvas()->SetPixels(1, 0, clWhite);
  stripes.Canvas()->SetPixels(1, 1, clWhite);
  shrink.C()->CopyRect(TRect(0, 0, 1, 1), stripes.Canvas(), TRect(0, 0, 4, 2));
  EXPECT_EQ(shrink.At(0, 0), clBlack);
}

TEST(Bitmap, CopyRectWithinOneCanvasHandlesOverlap) {
  Board b(10, 3);
  for (int x = 0; x < 10; ++x) b.C()->SetPixels(x, 1, RGB(uint8_t(x * 20), 0, 0));
  // The ranges overlap, shifted right by 2. Each x from 2 to 9 ends up with the value x - 2 held
  // before the copy, so overlapping source pixels are not read after being overwritten.
  b.C()->CopyRect(TRect(2, 1, 10, 2), b.C(), TRect(0, 1, 8, 2));
  for (int x = 2; x < 10; ++x) EXPECT_EQ(b.At(x, 1), RGB(uint8_t((x - 2) * 20), 0, 0));
  b.C()->CopyRect(TRect(0, 0, 10, 3), b.C(), TRect(0, 0, 5, 3));  // stretched onto itself
  EXPECT_EQ(b.At(1, 1), RGB(0, 0, 0));
  // Destination x reads source x / 2. After the shift, x = 9 reads source 4, which held (4 - 2) *
  // 20 = 40 before this copy; the source is read as it stood before the stretch began.
  EXPECT_EQ(b.At(9, 1), RGB(40, 0, 0));
}

TEST(Bitmap, AssignCopiesDeeplyAndRefusesOtherClasses) {
  TBitmap a(4, 4);
  Pattern(a);
  a.SetPixelFormat(pf24bit);
  a.SetTransparent(true);
  a.SetTransparentColor(clRed);
  TBitmap b;
  b.Assign(&a);
  EXPECT_EQ(b.Width(), 4);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.TransparentColor(), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(3, 2), a.Canvas()->Pixels(3, 2));
  b.Canvas()->SetPixels(3, 2, clBlack);
  // A change to b must not reach a, and their scan lines must differ, so Assign copied the pixels.
  EXPECT_NE(a.Canvas()->Pixels(3, 2), clBlack);
  EXPECT_NE(b.ScanLine(0), a.ScanLine(0));

  TFont font;
  try {
    b.Assign(&font);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TFont to a TBitmap");
  }
  // The refused Assign of a TFont leaves b as it was, while Assign(nullptr) empties it.
  EXPECT_EQ(b.Width(), 4);
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, ChangesAreReported) {
  TBitmap b(3, 3);
  int changes = 0;
  b.SetOnChange([&](TObject*) { ++changes; });
  b.Canvas()->Rectangle(0, 0, 2, 2);
  b.SetSize(4, 4);
  b.SetPixelFormat(pf24bit);
  // Each of the drawing, the resize and the format change reports exactly one change.
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(b.Modified());
}

TEST(Bitmap, PixelStorageIsRecycled) {
  // Whatever the pool holds now, a freed bitmap's storage serves the next bitmap of its size.
  const void* first;
  {
    TBitmap b(123, 77);
    // Only the address is kept; the storage is freed when b leaves scope.
    first = b.ScanLine(0);
  }
  // The counter is read just before the allocation, so exactly one reuse must follow.
  const uint64_t reused = detail::PixelPoolState().Reused;
  TBitmap again(123, 77);
  EXPECT_EQ(again.ScanLine(0), first);
  EXPECT_EQ(detail::PixelPoolState().Reused, reused + 1);
  // Recycled storage is whitened again, not left with the old contents.
  EXPECT_EQ(again.Canvas()->Pixels(50, 50), clWhite);  // recycled storage starts white too
}

}  // namespace
