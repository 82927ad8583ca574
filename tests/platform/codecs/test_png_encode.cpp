// PNG writing: libpng reads the output back with the same pixels, and the bytes depend on pixels only.
#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "vcl/detail/imagecodec.h"
#include "vcl/sysutils.h"

using vcl::detail::EncodePng;
using vcl::detail::ImageData;

namespace {

struct Decoded {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgb;
};

// Reads a PNG with libpng's simplified API, converted to 8-bit RGB.
Decoded ReadPng(const std::vector<uint8_t>& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded d;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    ADD_FAILURE() << "libpng: " << image.message;
    return d;
  }
  image.format = PNG_FORMAT_RGB;
  d.Width = int(image.width);
  d.Height = int(image.height);
  d.Rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, d.Rgb.data(), 0, nullptr)) ADD_FAILURE() << "libpng: " << image.message;
  return d;
}

// The chunk types in file order, after the signature.
std::vector<std::string> Chunks(const std::vector<uint8_t>& f) {
  std::vector<std::string> names;
  for (size_t at = 8; at + 8 <= f.size();) {
    const size_t len = (size_t(f[at]) << 24) | (size_t(f[at + 1]) << 16) | (size_t(f[at + 2]) << 8) | f[at + 3];
    names.emplace_back(f.begin() + long(at) + 4, f.begin() + long(at) + 8);
    at += 12 + len;
  }
  return names;
}

// A 3 x 2 picture, top row red, green, blue; bottom row white, black, grey; in each depth.
ImageData Picture(int bpp) {
  ImageData img;
  img.Width = 3;
  img.Height = 2;
  img.BitsPerPixel = bpp;
  const uint32_t colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
  img.Stride = bpp == 8 ? 4 : 3 * bpp / 8 + 1;  // odd strides on purpose
  img.Bits.assign(size_t(img.Stride) * 2, 0xCC);
  for (int i = 0; i < 6; ++i) {
    uint8_t* p = img.Bits.data() + size_t(i / 3) * size_t(img.Stride) + size_t(i % 3) * size_t(bpp / 8);
    if (bpp == 8) {
      img.Palette.push_back(colours[i]);
      *p = uint8_t(i);
      continue;
    }
    p[0] = uint8_t(colours[i]);
    p[1] = uint8_t(colours[i] >> 8);
    p[2] = uint8_t(colours[i] >> 16);
    if (bpp == 32) p[3] = 0x11;  // alpha is not written
  }
  return img;
}

TEST(PngEncode, LibpngReadsBackTheSamePixels) {
  const std::vector<uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
  for (int bpp : {8, 24, 32}) {
    SCOPED_TRACE("bpp " + std::to_string(bpp));
    const std::vector<uint8_t> f = EncodePng(Picture(bpp));
    ASSERT_GT(f.size(), 33u);
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(f[24], 8);  // bit depth
    EXPECT_EQ(f[25], 2);  // colour type RGB
    const Decoded d = ReadPng(f);
    EXPECT_EQ(d.Width, 3);
    EXPECT_EQ(d.Height, 2);
    EXPECT_EQ(d.Rgb, expected);
  }
}

TEST(PngEncode, OutputDependsOnPixelsOnly) {
  const std::vector<uint8_t> a = EncodePng(Picture(24));
  EXPECT_EQ(EncodePng(Picture(24)), a);
  EXPECT_EQ(EncodePng(Picture(32)), a);  // alpha and stride padding leave no trace
  EXPECT_EQ(EncodePng(Picture(8)), a);
  const std::vector<std::string> chunks = Chunks(a);
  ASSERT_GE(chunks.size(), 3u);
  EXPECT_EQ(chunks.front(), "IHDR");
  EXPECT_EQ(chunks.back(), "IEND");
  for (size_t i = 1; i + 1 < chunks.size(); ++i) EXPECT_EQ(chunks[i], "IDAT");  // no time or text chunk
}

TEST(PngEncode, LibpngErrorsBecomeInvalidGraphic) {
  // libpng refuses rows wider than a million pixels: its error must come back as an exception (through
  // the longjmp inside the codec) and leave nothing behind (LeakSanitizer watches).
  ImageData wide;
  wide.Width = 1000001;
  wide.Height = 1;
  wide.BitsPerPixel = 24;
  wide.Stride = wide.Width * 3;
  wide.Bits.assign(size_t(wide.Stride), 0);
  try {
    EncodePng(wide);
    ADD_FAILURE() << "no exception";
  } catch (const vcl::EInvalidGraphic& e) {
    EXPECT_EQ(e.Message().rfind("Cannot write PNG: ", 0), 0u) << e.Message();
    EXPECT_GT(e.Message().size(), std::string("Cannot write PNG: ").size()) << "libpng's reason is kept";
  }
  EXPECT_EQ(ReadPng(EncodePng(Picture(24))).Width, 3);  // the codec still works afterwards
}

}  // namespace
