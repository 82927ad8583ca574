// BMP writing: the file layout, exact round trips through the decoder, and images that cannot be written.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "vcl/detail/imagecodec.h"
#include "vcl/sysutils.h"

using vcl::detail::DecodeBmp;
using vcl::detail::EncodeBmp;
using vcl::detail::ImageData;

namespace {

// Reads a little-endian 32-bit value from four bytes starting at `at`. For example, the bytes 0x36
// 0 0 0 give 54. The caller must make sure at + 3 is inside the vector.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

// An image of seeded random bytes; extraStride leaves junk after each row that must not be written.
ImageData RandomImage(int bpp, int w, int h, int extraStride, unsigned seed) {
  // The generator is seeded, so the seed printed by SCOPED_TRACE is enough to rebuild a failing
  // image.
  std::mt19937 rng(seed);
  ImageData img;
  img.Width = w;
  img.Height = h;
  img.BitsPerPixel = bpp;
  // The row is packed and then extraStride junk bytes follow it. For example, bpp 24, w 5 and
  // extra 5 give 15 + 5 = 20 bytes per row.
  img.Stride = w * bpp / 8 + extraStride;
  img.Bits.resize(size_t(img.Stride) * size_t(h));
  // The padding bytes get random values too, so any of them that leak into the file would break
  // the exact comparison.
  for (auto& b : img.Bits) b = uint8_t(rng());
  if (bpp == 8) {
    img.Palette.resize(256);
    // Entries are masked to 0x00RRGGBB because the file stores each one as B, G, R and a zero
    // byte, and the round trip compares palettes exactly.
    for (auto& c : img.Palette) c = rng() & 0xFFFFFF;
  }
  return img;
}

bool SamePixels(const ImageData& a, const ImageData& b) {
  if (a.Width != b.Width || a.Height != b.Height || a.BitsPerPixel != b.BitsPerPixel) return false;
  // Only Width * bpp / 8 bytes of each row are compared, so the two images may have different
  // strides and padding. At 24 bpp with width 3, that is 9 bytes per row.
  const size_t rowBytes = size_t(a.Width) * size_t(a.BitsPerPixel / 8);
  for (int y = 0; y < a.Height; ++y)
    if (std::memcmp(a.Bits.data() + size_t(y) * size_t(a.Stride), b.Bits.data() + size_t(y) * size_t(b.Stride),
                    rowBytes) != 0)
      return false;
  return true;
}

TEST(BmpEncode, RoundTripIsExact) {
  // The seed grows by one per case, so all 3 * 4 * 3 * 2 = 72 images differ.
  unsigned seed = 1;
  for (int bpp : {8, 24, 32})
    for (int w : {1, 3, 5, 8})
      for (int h : {1, 2, 7})
        for (int extra : {0, 5}) {
          SCOPED_TRACE("bpp " + std::to_string(bpp) + ", " + std::to_string(w) + " x " + std::to_string(h) +
                       ", extra stride " + std::to_string(extra) + ", seed " + std::to_string(seed));
          const ImageData img = RandomImage(bpp, w, h, extra, seed++);
          const std::vector<uint8_t> file = EncodeBmp(img);
          const ImageData back = DecodeBmp(file.data(), file.size());
          EXPECT_TRUE(SamePixels(img, back));
          EXPECT_EQ(back.Palette, img.Palette);
        }
}

TEST(BmpEncode, LayoutIsUncompressedBottomUpInfoHeader) {
  ImageData img;
  img.Width = 2;
  img.Height = 2;
  img.BitsPerPixel = 24;
  img.Stride = 6;
  img.Bits = {1, 2, 3, 4, 5, 6,  // top row
              7, 8, 9, 10, 11, 12};
  const std::vector<uint8_t> f = EncodeBmp(img);
  // There are 54 header bytes (14 file header plus 40 info header), then two rows. Each row of 6
  // bytes is padded to a multiple of 4, which makes 8.
  ASSERT_EQ(f.size(), 54u + 16u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(U32(f, 2), f.size());
  EXPECT_EQ(U32(f, 10), 54u);     // pixels right after the header
  EXPECT_EQ(U32(f, 14), 40u);     // info header
  EXPECT_EQ(U32(f, 22), 2u);      // positive height: bottom-up
  EXPECT_EQ(f[28], 24);           // bits per pixel
  EXPECT_EQ(U32(f, 30), 0u);      // BI_RGB
  EXPECT_EQ(U32(f, 34), 16u);     // image size: two rows of 8 bytes
  const std::vector<uint8_t> stored(f.begin() + 54, f.end());
  // The bottom row (7..12) is stored first because the layout is bottom-up. Each row is followed
  // by two zero padding bytes.
  EXPECT_EQ(stored, (std::vector<uint8_t>{7, 8, 9, 10, 11, 12, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0}));
}

TEST(BmpEncode, PaletteCoversEveryIndexUsed) {
  ImageData img;
  img.Width = 3;
  img.Height = 1;
  img.BitsPerPixel = 8;
  img.Stride = 4;
  // The fourth byte lies past the 3-pixel row, so it is padding. The highest index used is 4,
  // beyond the two palette entries.
  img.Bits = {0, 4, 1, 0};
  img.Palette = {0x102030, 0x405060};
  const std::vector<uint8_t> f = EncodeBmp(img);
  // The count is the highest index used plus one (4 + 1), not the 2 entries given.
  EXPECT_EQ(U32(f, 46), 5u);  // colours used
  // The pixel offset skips the header and 5 palette entries of 4 bytes each: 54 + 20 = 74.
  EXPECT_EQ(U32(f, 10), 54u + 5 * 4);
  EXPECT_EQ(U32(f, 54), 0x102030u);  // B, G, R, 0
  const ImageData back = DecodeBmp(f.data(), f.size());
  // The entries the source palette lacks come back as zero.
  EXPECT_EQ(back.Palette, (std::vector<uint32_t>{0x102030, 0x405060, 0, 0, 0}));
  EXPECT_TRUE(SamePixels(img, back));
}

TEST(BmpEncode, InconsistentImagesRaise) {
  struct Case {
    const char* Name;
    void (*Break)(ImageData&);
  };
  const Case cases[] = {
      {"16 bits", [](ImageData& i) { i.BitsPerPixel = 16; }},
      {"zero width", [](ImageData& i) { i.Width = 0; }},
      {"negative height", [](ImageData& i) { i.Height = -2; }},
      {"stride shorter than a row", [](ImageData& i) { i.Stride = 2; }},
      {"negative stride", [](ImageData& i) { i.Stride = -12; }},
      {"too few bits", [](ImageData& i) { i.Bits.resize(i.Bits.size() - 1); }},
      {"palette of 257", [](ImageData& i) { i.Palette.resize(257); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // This starting image is valid: 8 bpp, 3 x 2 pixels, stride 3, 6 bytes and 256 palette
    // entries. Each case then breaks exactly one field, for example stride 2 < 3 or 5 bytes for 6
    // pixels.
    ImageData img = RandomImage(8, 3, 2, 0, 7);
    // Proving the unbroken image encodes shows that the exception below comes from the broken
    // field alone.
    ASSERT_NO_THROW(EncodeBmp(img));
    c.Break(img);
    EXPECT_THROW(EncodeBmp(img), vcl::EInvalidGraphic);
    // The PNG encoder must refuse every one of the same images.
    EXPECT_THROW(vcl::detail::EncodePng(img), vcl::EInvalidGraphic);
  }
}

}  // namespace
