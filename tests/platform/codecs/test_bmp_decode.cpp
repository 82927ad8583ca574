// BMP decoding: every header, depth and compression from hand-built files, and malformed files refused.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bmp_writer.h"
#include "vcl/detail/imagecodec.h"
#include "vcl/sysutils.h"

using namespace codectest;
using vcl::detail::DecodeBmp;
using vcl::detail::ImageData;

namespace {

// Decodes from an in-memory byte vector, passing its exact size.
ImageData Decode(const std::vector<uint8_t>& file) { return DecodeBmp(file.data(), file.size()); }

// Decoded rows run top first, Stride bytes apart, so y = 0 is the top row whatever order the file
// used; BitsPerPixel / 8 gives 1, 3 or 4 bytes for the 8, 24 and 32-bit results the tests expect.
const uint8_t* At(const ImageData& img, int x, int y) {
  return img.Bits.data() + size_t(y) * size_t(img.Stride) + size_t(x) * size_t(img.BitsPerPixel / 8);
}
// In an 8-bit result the byte is the palette index.
int Index(const ImageData& img, int x, int y) { return *At(img, x, y); }
// 0x00RRGGBB of any depth.
uint32_t Rgb(const ImageData& img, int x, int y) {
  const uint8_t* p = At(img, x, y);
  // at() throws when an index has no palette entry, so a short palette fails the test instead of
  // reading out of range.
  if (img.BitsPerPixel == 8) return img.Palette.at(*p);
  // Truecolour bytes are stored blue, green, red.
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}
// The fourth byte of a 32-bit pixel.
int Alpha(const ImageData& img, int x, int y) { return At(img, x, y)[3]; }

// Stored rows are given top row first; the file holds them bottom-up unless the image is top-down.
BmpSpec WithRows(BmpSpec s, std::vector<std::vector<uint8_t>> topFirst, bool topDown) {
  // The file stores rows bottom-up unless the height is negative, so the bottom-up case reverses
  // them here.
  if (!topDown) std::reverse(topFirst.begin(), topFirst.end());
  // Two rows top-down give Height -2.
  s.Height = topDown ? -int32_t(topFirst.size()) : int32_t(topFirst.size());
  s.Pixels = PadRows(topFirst);
  return s;
}

std::vector<uint32_t> Greys(int n) {
  std::vector<uint32_t> p;
  // n even steps from 0 to 255 in every channel, with bit 6 of blue flipped so an entry's channels
  // differ: Greys(2) is 0x000040 and 0xFFFFBF. n must be at least 2, or the division fails.
  for (int i = 0; i < n; ++i) p.push_back(0x010101u * uint32_t(i * 255 / (n - 1)) ^ 0x000040u);
  return p;
}

// One indexed depth: stored row bytes and the palette indexes they should decode to.
struct IndexedCase {
  const char* Name;
  uint16_t Bpp;
  int Width;
  std::vector<std::vector<uint8_t>> Stored;  // top row first
  std::vector<std::vector<int>> Indexes;     // expected, top row first
};

// The 1-bit row: 0xB3 is 10110011 and the next byte's top bit is 1, giving 1,0,1,1,0,0,1,1,1,0; at
// 4 bits 0x1F, 0x20 gives 1, 15, 2, and the unused low nibble is ignored.
TEST(BmpDecode, PaletteDepthsBothRowOrders) {
  const IndexedCase cases[] = {
      {"1 bit, high bit first, row crosses a byte", 1, 10,
       {{0xB3, 0x80}, {0x4C, 0x40}},
       {{1, 0, 1, 1, 0, 0, 1, 1, 1, 0}, {0, 1, 0, 0, 1, 1, 0, 0, 0, 1}}},
      {"4 bits, high nibble first, odd width", 4, 3, {{0x1F, 0x20}, {0x34, 0x50}}, {{1, 15, 2}, {3, 4, 5}}},
      {"8 bits", 8, 3, {{7, 8, 255}, {0, 1, 2}}, {{7, 8, 255}, {0, 1, 2}}},
  };
  for (const auto& c : cases) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (topDown ? ", top-down" : ", bottom-up"));
      BmpSpec s;
      s.Bpp = c.Bpp;
      s.Width = c.Width;
      // A full palette of 2^bpp entries, so every stored index has a colour.
      s.Palette = Greys(1 << c.Bpp);
      const ImageData img = Decode(BuildBmp(WithRows(s, c.Stored, topDown)));
      // Every indexed depth decodes to one byte per pixel holding the index.
      ASSERT_EQ(img.BitsPerPixel, 8);
      ASSERT_EQ(img.Width, c.Width);
      ASSERT_EQ(img.Height, 2);
      EXPECT_EQ(img.Palette, s.Palette);
      // Decoded rows are padded to a multiple of 4 bytes, like the file's.
      EXPECT_EQ(img.Stride % 4, 0);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < c.Width; ++x) EXPECT_EQ(Index(img, x, y), c.Indexes[y][x]) << x << "," << y;
    }
  }
}

TEST(BmpDecode, PaletteCountFollowsColorsUsedAndCoversEveryIndex) {
  // Two entries stated, pixels use index 5: the palette grows to 6 with black entries.
  BmpSpec s;
  s.Bpp = 8;
  s.Width = 3;
  s.ColorsUsed = 2;
  s.Palette = {0x112233, 0x445566};
  // Index 5 is the largest used, so the palette needs 6 entries.
  const ImageData img = Decode(BuildBmp(WithRows(s, {{0, 1, 5}}, false)));
  ASSERT_EQ(img.Palette.size(), 6u);
  EXPECT_EQ(img.Palette[1], 0x445566u);
  EXPECT_EQ(Rgb(img, 2, 0), 0x000000u);

  // 4 bits with 256 entries stated: only the 16 reachable ones are kept.
  BmpSpec wide;
  wide.Bpp = 4;
  wide.Width = 2;
  wide.ColorsUsed = 256;
  wide.Palette = Greys(256);
  // The byte 0xF0 holds indexes 15 and 0; only 16 entries are reachable at 4 bits, so the other
  // 240 are dropped.
  const ImageData img4 = Decode(BuildBmp(WithRows(wide, {{0xF0}}, false)));
  EXPECT_EQ(img4.Palette.size(), 16u);
  EXPECT_EQ(Rgb(img4, 0, 0), wide.Palette[15]);
}

TEST(BmpDecode, CoreHeaderUsesTriplesAndRoomBeforePixels) {
  BmpSpec s;
  s.HeaderSize = 12;
  s.Bpp = 4;
  s.Width = 2;
  s.Palette = Greys(16);
  s.Palette[9] = 0xA0B0C0;
  // The top row's byte 0x9F holds indexes 9 and 15.
  ImageData img = Decode(BuildBmp(WithRows(s, {{0x9F}, {0x01}}, false)));
  EXPECT_EQ(Rgb(img, 0, 0), 0xA0B0C0u);
  EXPECT_EQ(Rgb(img, 1, 0), s.Palette[15]);
  EXPECT_EQ(Rgb(img, 1, 1), s.Palette[1]);

  // A table shorter than 2^bpp: its end is where the pixels start.
  s.Bpp = 8;
  s.Palette = {0x0000FF, 0x00FF00, 0xFF0000};
  // The pixel offset is 14 + 12 + 9 bytes, so the room between header and pixels holds exactly
  // three triples.
  img = Decode(BuildBmp(WithRows(s, {{2, 1, 0}}, false)));
  ASSERT_EQ(img.Palette.size(), 3u);
  EXPECT_EQ(Rgb(img, 0, 0), 0xFF0000u);

  BmpSpec rgb;
  rgb.HeaderSize = 12;
  rgb.Bpp = 24;
  rgb.Width = 1;
  // Core header at 24 bits: bytes 30, 20, 10 read as blue, green, red.
  img = Decode(BuildBmp(WithRows(rgb, {{0x30, 0x20, 0x10}}, false)));
  EXPECT_EQ(Rgb(img, 0, 0), 0x102030u);
}

TEST(BmpDecode, TrueColourBothRowOrders) {
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    BmpSpec s;
    s.Width = 2;
    // Bytes 1, 2, 3 are blue, green, red, so the first pixel is 0x030201; 6-byte rows are padded
    // to 8.
    ImageData img = Decode(BuildBmp(WithRows(s, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, topDown)));
    ASSERT_EQ(img.BitsPerPixel, 24);
    EXPECT_EQ(Rgb(img, 0, 0), 0x030201u);
    EXPECT_EQ(Rgb(img, 1, 0), 0x060504u);
    EXPECT_EQ(Rgb(img, 1, 1), 0x0C0B0Au);

    // 32-bit BI_RGB keeps the fourth byte as alpha.
    s.Bpp = 32;
    img = Decode(BuildBmp(WithRows(s, {{1, 2, 3, 0x80, 4, 5, 6, 0xFF}, {7, 8, 9, 0, 10, 11, 12, 1}}, topDown)));
    ASSERT_EQ(img.BitsPerPixel, 32);
    EXPECT_EQ(Rgb(img, 0, 0), 0x030201u);
    EXPECT_EQ(Alpha(img, 0, 0), 0x80);
    EXPECT_EQ(Alpha(img, 1, 0), 0xFF);
    EXPECT_EQ(Rgb(img, 1, 1), 0x0C0B0Au);
    EXPECT_EQ(Alpha(img, 1, 1), 1);
  }
}

// One bit-fields case: header size, depth, compression, masks and a single pixel with its expected
// colour and alpha.
struct FieldCase {
  const char* Name;
  uint32_t HeaderSize;
  uint16_t Bpp;
  uint32_t Compression;
  std::vector<uint32_t> Masks;
  uint32_t Pixel;
  uint32_t Rgb;  // expected 0x00RRGGBB
  int Alpha;     // expected for 32 bits
};

// Each channel's masked value v of width w is scaled to about v*255/(2^w - 1), rounded: 5-bit 16
// gives 131.6 -> 132, 6-bit 32 gives 129.5 -> 130, 10-bit 512 gives 127.6 -> 128.
TEST(BmpDecode, BitFieldsScaleEachChannelWithRounding) {
  const std::vector<uint32_t> m565 = {0xF800, 0x07E0, 0x001F};
  const std::vector<uint32_t> rgba = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
  const std::vector<uint32_t> m10 = {0x3FF00000, 0x000FFC00, 0x000003FF};
  // With BI_RGB at 16 bits each channel takes 5 bits and bit 15 is ignored, as 0xFC00 giving pure
  // red shows; in the 4444 case green 7 scales to 0x77, and the alpha nibble is dropped because
  // 16-bit input decodes to 24 bits.
  const FieldCase cases[] = {
      {"555 default, white", 40, 16, kRgb, {}, 0x7FFF, 0xFFFFFF, 0},
      {"555 default, top bit ignored", 40, 16, kRgb, {}, 0xFC00, 0xFF0000, 0},
      {"555 default, 1 -> 8 and 16 -> 132", 40, 16, kRgb, {}, (1 << 5) | 16, 0x000884, 0},
      {"565 red", 40, 16, kBitfields, m565, 0xF800, 0xFF0000, 0},
      {"565 green 1 -> 4", 40, 16, kBitfields, m565, 1 << 5, 0x000400, 0},
      {"565 green 32 -> 130", 40, 16, kBitfields, m565, 32 << 5, 0x008200, 0},
      {"565 blue 31", 40, 16, kBitfields, m565, 0x001F, 0x0000FF, 0},
      {"565 in a 52-byte header", 52, 16, kBitfields, m565, 0x07E0, 0x00FF00, 0},
      {"4444 with alpha in a V4 header", 108, 16, kBitfields, {0x0F00, 0x00F0, 0x000F, 0xF000}, 0x8F70,
       0xFF7700, 0},
      {"32-bit RGBA byte order, V5 alpha mask", 124, 32, kBitfields, rgba, 0x11223344, 0x112233, 0x44},
      {"32-bit masks without alpha give alpha 0", 40, 32, kBitfields, {0xFF0000, 0xFF00, 0xFF}, 0xAB123456,
       0x123456, 0},
      {"32-bit 10-10-10, 512 -> 128", 40, 32, kBitfields, m10, (1023u << 20) | (512u << 10), 0xFF8000, 0},
      {"alpha bit fields after a 40-byte header", 40, 32, kAlphaBitfields, {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
       0x7F332211, 0x112233, 0x7F},
      {"56-byte header carries alpha", 56, 32, kBitfields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0xC0010203,
       0x010203, 0xC0},
      {"zero mask reads as 0", 40, 16, kBitfields, {0, 0x07E0, 0x001F}, 0xFFFF, 0x00FFFF, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    BmpSpec s;
    s.HeaderSize = c.HeaderSize;
    s.Bpp = c.Bpp;
    s.Compression = c.Compression;
    s.Masks = c.Masks;
    s.Width = 1;
    std::vector<uint8_t> px;
    // The pixel's low Bpp/8 bytes, least significant first.
    for (int i = 0; i < c.Bpp / 8; ++i) px.push_back(uint8_t(c.Pixel >> (8 * i)));
    const ImageData img = Decode(BuildBmp(WithRows(s, {px}, false)));
    // 16-bit input decodes to 24 bits without alpha; 32-bit input keeps a fourth byte.
    ASSERT_EQ(img.BitsPerPixel, c.Bpp == 16 ? 24 : 32);
    EXPECT_EQ(Rgb(img, 0, 0), c.Rgb);
    if (c.Bpp == 32) {
      EXPECT_EQ(Alpha(img, 0, 0), c.Alpha);
    }
  }
}

TEST(BmpDecode, PixelOffsetIsHonoured) {
  BmpSpec s;
  s.Bpp = 8;
  s.Width = 2;
  s.Palette = Greys(256);
  s.Gap = 10;  // junk between palette and pixels
  // The stored offset points past the 10 junk bytes, so the pixels read are 3 and 4, not 0xEE.
  const ImageData img = Decode(BuildBmp(WithRows(s, {{3, 4}}, false)));
  EXPECT_EQ(Index(img, 0, 0), 3);
  EXPECT_EQ(Index(img, 1, 0), 4);
}

// One RLE stream with the palette indexes it should decode to.
struct RleCase {
  const char* Name;
  uint32_t Compression;
  int Width, Height;
  std::vector<uint8_t> Data;
  std::vector<std::vector<int>> Indexes;  // expected, top row first
};

TEST(BmpDecode, RleEscapes) {
  // First case traced: a run of 3 sevens and a run of 1 nine fill the bottom row, 0,0 ends the
  // line, a run of 2 fives starts the next row up with the rest left 0, and 0,1 ends the bitmap;
  // in the delta case 0,2,2,2 moves from x = 1 by 2 right and 2 up, so 8 lands at x = 3 of the top
  // row.
  const RleCase cases[] = {
      {"RLE8 runs, end of line, end of bitmap", kRle8, 4, 2,
       {3, 7, 1, 9, 0, 0, 2, 5, 0, 1},
       {{5, 5, 0, 0}, {7, 7, 7, 9}}},
      {"RLE8 absolute run, odd length padded", kRle8, 4, 2,
       {0, 3, 1, 2, 3, 0, 1, 4, 0, 0, 0, 4, 5, 6, 7, 8, 0, 1},
       {{5, 6, 7, 8}, {1, 2, 3, 4}}},
      {"RLE8 delta right and up, skipped pixels 0", kRle8, 4, 3,
       {1, 9, 0, 2, 2, 2, 1, 8, 0, 1},
       {{0, 0, 0, 8}, {0, 0, 0, 0}, {9, 0, 0, 0}}},
      {"RLE8 data ends when every row is done", kRle8, 2, 2, {2, 1, 0, 0, 2, 3}, {{3, 3}, {1, 1}}},
      {"RLE4 run alternates nibbles", kRle4, 5, 1, {5, 0xAB, 0, 1}, {{10, 11, 10, 11, 10}}},
      {"RLE4 absolute run, 3 pixels in 2 bytes", kRle4, 4, 1,
       {0, 3, 0x12, 0x30, 1, 0xF0, 0, 1},
       {{1, 2, 3, 15}}},
      {"RLE4 absolute run of 5 pads 3 bytes to 4", kRle4, 6, 2,
       {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 6, 0x77, 0, 1},
       {{7, 7, 7, 7, 7, 7}, {1, 2, 3, 4, 5, 0}}},
      {"RLE4 delta then run", kRle4, 4, 2, {0, 2, 1, 1, 2, 0xCD, 0, 1}, {{0, 12, 13, 0}, {0, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    BmpSpec s;
    // RLE8 requires 8 bits per pixel and RLE4 requires 4.
    s.Bpp = c.Compression == kRle8 ? 8 : 4;
    s.Compression = c.Compression;
    s.Width = c.Width;
    s.Height = c.Height;
    s.Palette = Greys(1 << s.Bpp);
    // The stream goes in unchanged, with a positive height so it is read bottom-up.
    s.Pixels = c.Data;
    const ImageData img = Decode(BuildBmp(s));
    // Both RLE depths decode to one index byte per pixel.
    ASSERT_EQ(img.BitsPerPixel, 8);
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Width; ++x) EXPECT_EQ(Index(img, x, y), c.Indexes[y][x]) << x << "," << y;
  }
}

// A broken file and the text its error message must contain.
struct BadCase {
  const char* Name;
  std::vector<uint8_t> File;
  const char* Problem;  // part of the message
};

BmpSpec Valid24(int w, int h) {
  BmpSpec s;
  s.Width = w;
  s.Height = h;
  // Rows padded to 4 bytes, times the absolute height: 3 pixels take 9 bytes, stored as 12.
  s.Pixels.assign(size_t((w * 3 + 3) / 4 * 4) * size_t(h < 0 ? -h : h), 0x55);
  return s;
}

// Sizes that would need far more data than the 16 bytes the file holds.
BmpSpec Huge24(int w, int h) {
  BmpSpec s;
  s.Width = w;
  s.Height = h;
  // Only 16 bytes of pixels, far fewer than the size needs.
  s.Pixels.assign(16, 0x55);
  return s;
}

BmpSpec Rle8(int w, int h, std::vector<uint8_t> data) {
  BmpSpec s;
  s.Bpp = 8;
  s.Compression = kRle8;
  s.Width = w;
  s.Height = h;
  s.Palette = Greys(256);
  s.Pixels = std::move(data);
  return s;
}

template <typename F>
std::vector<uint8_t> Edit(BmpSpec s, F change) {
  // The callback edits a copy of the spec before it is built, so each case breaks one field of an
  // otherwise valid file.
  change(s);
  return BuildBmp(s);
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> file, size_t drop) {
  // Drops the last drop bytes; drop must not exceed the file's size.
  file.resize(file.size() - drop);
  return file;
}

TEST(BmpDecode, MalformedFilesRaiseInvalidGraphic) {
  const std::vector<uint8_t> good = BuildBmp(Valid24(3, 2));
  ASSERT_NO_THROW(Decode(good));
  std::vector<uint8_t> noSignature = good;
  // Turns BM into BA.
  noSignature[1] = 'A';
  std::vector<uint8_t> offPastEnd = good;
  // Bytes 10 and 11 are the low half of the pixel offset; 0xFFFF there points far past this small
  // file.
  offPastEnd[10] = 0xFF;
  offPastEnd[11] = 0xFF;
  std::vector<uint8_t> offInHeader = good;
  // Offset 30 falls before the 14 + 40 header bytes end.
  offInHeader[10] = 30;

  // Problems are matched as substrings of the message; the most negative height is expected to be
  // reported as over the limit.
  const BadCase cases[] = {
      {"empty file", {}, "truncated header"},
      {"file header only", std::vector<uint8_t>(good.begin(), good.begin() + 14), "truncated header"},
      {"info header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 40), "truncated header"},
      {"no BM signature", noSignature, "signature"},
      {"header size 64", Edit(Valid24(3, 2), [](BmpSpec& s) { s.HeaderSize = 64; }), "header size 64"},
      {"truncated pixels", Truncated(good, 4), "truncated pixel data"},
      {"huge size, tiny file", BuildBmp(Huge24(16000, 16000)),
       "truncated pixel data"},
      {"more pixels than allowed", BuildBmp(Huge24(60000, 60000)),
       "exceeds"},
      {"side too long", BuildBmp(Huge24(70000, 1)), "exceeds"},
      {"negative width", Edit(Valid24(3, 2), [](BmpSpec& s) { s.Width = -3; }), "width -3"},
      {"zero height", Edit(Valid24(3, 2), [](BmpSpec& s) { s.Height = 0; }), "height is zero"},
      {"most negative height", Edit(Valid24(3, 2), [](BmpSpec& s) { s.Height = INT32_MIN; }), "exceeds"},
      {"two planes", Edit(Valid24(3, 2), [](BmpSpec& s) { s.Planes = 2; }), "plane count is 2"},
      {"7 bits per pixel", Edit(Valid24(3, 2), [](BmpSpec& s) { s.Bpp = 7; }), "bit depth 7"},
      {"unknown compression", Edit(Valid24(3, 2), [](BmpSpec& s) { s.Compression = 9; }), "compression 9"},
      {"JPEG compression", Edit(Valid24(3, 2), [](BmpSpec& s) { s.Compression = kJpeg; }), "JPEG"},
      {"RLE8 at 24 bits", Edit(Valid24(3, 2), [](BmpSpec& s) { s.Compression = kRle8; }), "RLE8"},
      {"bit fields at 8 bits",
       Edit(Valid24(3, 2), [](BmpSpec& s) { s.Bpp = 8; s.Compression = kBitfields; }), "bit fields"},
      {"palette count over 256",
       Edit(Valid24(3, 2), [](BmpSpec& s) { s.Bpp = 8; s.ColorsUsed = 300; s.Palette = Greys(256); }),
       "palette of 300"},
      {"palette past the file end",
       Truncated(Edit(Valid24(3, 2), [](BmpSpec& s) { s.Bpp = 8; s.Palette = Greys(256); s.Pixels.clear(); }),
                 600),
       "palette extends past"},
      {"pixel offset past end", offPastEnd, "past the end of the file"},
      {"pixel offset inside headers", offInHeader, "inside the headers"},
      {"masks cut off",
       Edit(Valid24(3, 2), [](BmpSpec& s) { s.Bpp = 16; s.Compression = kBitfields; s.Pixels.clear(); }),
       "truncated colour masks"},
      {"mask with a hole",
       Edit(Valid24(3, 2), [](BmpSpec& s) { s.Bpp = 32; s.Compression = kBitfields; s.Masks = {0xF0F0, 0xF, 0}; }),
       "not contiguous"},
      {"16-bit mask past 16 bits",
       Edit(Valid24(3, 2), [](BmpSpec& s) { s.Bpp = 16; s.Compression = kBitfields; s.Masks = {0x1F0000, 0xF, 0}; }),
       "does not fit"},
      {"RLE run past row end", BuildBmp(Rle8(4, 2, {5, 1, 0, 1})), "end of a row"},
      {"RLE run continues past row end", BuildBmp(Rle8(4, 2, {3, 1, 2, 1, 0, 1})), "end of a row"},
      {"RLE absolute run past row end", BuildBmp(Rle8(2, 2, {0, 3, 1, 2, 3, 0, 0, 1})), "end of a row"},
      {"RLE delta past image top", BuildBmp(Rle8(4, 2, {0, 2, 0, 5, 0, 1})), "delta"},
      {"RLE delta past row end", BuildBmp(Rle8(4, 2, {0, 2, 5, 0, 0, 1})), "delta"},
      {"RLE run after the last row", BuildBmp(Rle8(2, 1, {2, 1, 0, 0, 1, 1, 0, 1})), "past the last row"},
      {"RLE data stops early", BuildBmp(Rle8(4, 2, {4, 1, 0, 0})), "truncated RLE data"},
      {"RLE absolute run cut off", BuildBmp(Rle8(8, 1, {0, 6, 1, 2})), "truncated RLE data"},
      {"RLE top-down", BuildBmp(Rle8(4, -2, {0, 1})), "top-down"},
      {"RLE huge size, tiny data", BuildBmp(Rle8(4000, 4000, {0, 1})), "too short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      DecodeBmp(c.File.data(), c.File.size());
      // Reached only when decoding returned; an exception of another type is not caught here and
      // fails the test.
      ADD_FAILURE() << "no exception";
    } catch (const vcl::EInvalidGraphic& e) {
      // Every message carries this common prefix before the specific problem.
      EXPECT_NE(e.Message().find("Bitmap image is not valid: "), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(c.Problem), std::string::npos) << e.Message();
    }
  }
}

TEST(BmpDecode, CutFilesAreRefusedUnlessOnlyLastRowPaddingIsMissing) {
  // Cutting a file anywhere gives an error, never a read past its end (ASan watches); only the padding
  // of the last stored row may be missing.
  BmpSpec rle = Rle8(4, 2, {3, 7, 1, 9, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1});
  BmpSpec bf = Valid24(3, 2);
  bf.HeaderSize = 124;
  bf.Bpp = 16;
  bf.Compression = kBitfields;
  bf.Masks = {0xF800, 0x07E0, 0x001F};
  // Two rows of 3 pixels at 2 bytes each, 6 bytes padded to 8.
  bf.Pixels.resize(16);
  for (const auto& spec : {Valid24(3, 2), rle, bf}) {
    const std::vector<uint8_t> file = BuildBmp(spec);
    const ImageData full = Decode(file);
    // A 24-bit row of 9 bytes leaves 3 bytes of padding and a 16-bit row of 6 leaves 2; RLE gets
    // no slack, so only the whole stream decodes.
    const size_t rowBytes = size_t(spec.Bpp / 8 * spec.Width);
    const size_t padding = spec.Compression == kRle8 ? 0 : (4 - rowBytes % 4) % 4;
    for (size_t n = 0; n < file.size(); ++n) {
      SCOPED_TRACE("length " + std::to_string(n));
      const std::vector<uint8_t> cut(file.begin(), file.begin() + n);  // own allocation: exact bounds
      // At most the last stored row's padding is missing, so the pixels must equal the full
      // file's.
      if (n + padding >= file.size()) {
        EXPECT_EQ(Decode(cut).Bits, full.Bits);
      } else {
        EXPECT_THROW(Decode(cut), vcl::EInvalidGraphic);
      }
    }
  }
}

TEST(BmpDecode, FuzzSeedsAreValidFiles) {
  // The seeds stand for each kind of file the fuzzer should start from, so each must decode.
  const char* root = std::getenv("ORV_TEST_SOURCE_DIR");
  // Without the source directory the test is skipped, not failed.
  if (root == nullptr) GTEST_SKIP() << "ORV_TEST_SOURCE_DIR not set";
  int count = 0;
  // directory_iterator throws when the directory does not exist, so a wrong path fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(root) / "fuzz/seeds/bmp")) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NO_THROW(Decode(file));
    ++count;
  }
  // An empty directory would otherwise pass with nothing checked.
  EXPECT_GT(count, 0);
}

}  // namespace
