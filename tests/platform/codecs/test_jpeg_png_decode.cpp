// PNG and JPEG reading: pictures written by our encoders come back, every malformed or hostile file
// is refused with EInvalidGraphic before anything large is allocated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "vcl/detail/imagecodec.h"
#include "vcl/sysutils.h"

using namespace vcl::detail;

namespace {

// A picture of four flat 16 x 16 quadrants (red, green / blue, grey) with an alpha ramp in 32 bits.
ImageData Quadrants(int bpp) {
  ImageData img;
  img.Width = 32;
  img.Height = 32;
  img.BitsPerPixel = bpp;
  // The stride equals the packed row, so there is no padding.
  img.Stride = img.Width * bpp / 8;
  img.Bits.resize(size_t(img.Stride) * 32);
  const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};  // 0x00RRGGBB
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The quadrant index is (y / 16) * 2 + x / 16. For example, x 20, y 5 gives 1 (green), and x
      // 5, y 20 gives 2 (blue).
      const uint32_t c = colours[(y / 16) * 2 + x / 16];
      uint8_t* p = img.Bits.data() + size_t(y) * size_t(img.Stride) + size_t(x) * size_t(bpp / 8);
      // Bytes are stored B, G, R, the reverse of the 0x00RRGGBB constants.
      p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
      // Alpha rises by 8 per column: 0 at x 0, up to 248 at x 31.
      if (bpp == 32) p[3] = uint8_t(x * 8);
    }
  return img;
}

const uint8_t* At(const ImageData& img, int x, int y) {
  return img.Bits.data() + size_t(y) * size_t(img.Stride) + size_t(x) * size_t(img.BitsPerPixel / 8);
}

// Bitwise reflected CRC-32 with the polynomial 0xEDB88320, as PNG chunk checksums use. The term 0u
// - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is applied
// without a branch.
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void PutBig32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

// A PNG whose header claims another size, with a correct header checksum.
std::vector<uint8_t> PngClaiming(uint32_t w, uint32_t h) {
  // Offsets in the file: an 8-byte signature, then the IHDR length at 8, its type at 12, width at
  // 16, height at 20 and its CRC at 29. The CRC covers type plus 13 data bytes, that is 17 bytes
  // from 12.
  std::vector<uint8_t> f = EncodePng(Quadrants(24));
  PutBig32(&f[16], w);
  PutBig32(&f[20], h);
  // The checksum is recomputed, so the decoder gets past it and reaches its size checks.
  PutBig32(&f[29], Crc32(&f[12], 17));
  return f;
}

// A JPEG whose frame header claims another size.
std::vector<uint8_t> JpegClaiming(uint16_t w, uint16_t h) {
  std::vector<uint8_t> f = EncodeJpeg(Quadrants(24));
  // Scans for the first FF C0 marker. Its segment has a length at i + 2, precision at i + 4, then
  // height at i + 5 and width at i + 7, big-endian. The bound i + 9 < size keeps i + 8 inside the
  // file.
  for (size_t i = 2; i + 9 < f.size(); ++i)
    if (f[i] == 0xFF && f[i + 1] == 0xC0) {
      f[i + 5] = uint8_t(h >> 8), f[i + 6] = uint8_t(h);
      f[i + 7] = uint8_t(w >> 8), f[i + 8] = uint8_t(w);
      break;
    }
  return f;
}

// Returns the message of EInvalidGraphic, or "(accepted)" when the decode succeeds. Any other
// exception type propagates and fails the test.
std::string RefusalOf(const std::vector<uint8_t>& f, ImageData (*decode)(const std::vector<uint8_t>&)) {
  try {
    decode(f);
  } catch (const vcl::EInvalidGraphic& e) {
    return e.Message();
  }
  return "(accepted)";
}

// Both readers share one signature, so the case table below can hold either.
ImageData ReadPng(const std::vector<uint8_t>& f) { return DecodePng(f.data(), f.size()); }
ImageData ReadJpeg(const std::vector<uint8_t>& f) { return DecodeJpeg(f.data(), f.size()); }

TEST(PngDecode, ReadsBackWhatWasWrittenWithAndWithoutAlpha) {
  for (int bpp : {8, 24, 32}) {
    SCOPED_TRACE(bpp);
    ImageData src = Quadrants(bpp == 8 ? 24 : bpp);
    if (bpp == 8) {
      // The same picture through a palette.
      src.BitsPerPixel = 8;
      src.Palette = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
      src.Stride = 32;
      // One index byte per pixel. Each index uses the quadrant formula, so the palette maps it to
      // the colour Quadrants would draw.
      src.Bits.assign(32 * 32, 0);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) src.Bits[size_t(y) * 32 + size_t(x)] = uint8_t((y / 16) * 2 + x / 16);
    }
    const std::vector<uint8_t> f = EncodePng(src, PngAlpha::Keep);
    const ImageData got = DecodePng(f.data(), f.size());
    ASSERT_EQ(got.Width, 32);
    ASSERT_EQ(got.Height, 32);
    // The decoder returns 32 bpp whatever the source depth.
    EXPECT_EQ(got.BitsPerPixel, 32);
    const ImageData ref = Quadrants(32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const uint8_t *g = At(got, x, y), *r = At(ref, x, y);
        ASSERT_TRUE(g[0] == r[0] && g[1] == r[1] && g[2] == r[2]) << x << "," << y;
        // Sources without alpha come back opaque (0xFF). The 32-bit source keeps its alpha ramp
        // with PngAlpha::Keep.
        ASSERT_EQ(g[3], bpp == 32 ? r[3] : 0xFF) << x << "," << y;
      }
  }
}

TEST(JpegDecode, ReadsBackFlatAreasWithinTheLossOfCompression) {
  struct Case {
    const char* name;
    JpegWriteOptions write;
    JpegReadOptions read;
    // The expected decoded side. The read option {2, false} halves 32 to 16.
    int size;
  } cases[] = {
      {"baseline", {90, false, false}, {}, 32},
      {"progressive", {90, false, true}, {}, 32},
      {"grey", {90, true, false}, {}, 32},
      {"half scale", {90, false, false}, {2, false}, 16},
      {"fast", {75, false, false}, {1, true}, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> f = EncodeJpeg(Quadrants(32), c.write);
    ASSERT_EQ(f[0], 0xFF);
    ASSERT_EQ(f[1], 0xD8);
    const ImageData got = DecodeJpeg(f.data(), f.size(), c.read);
    ASSERT_EQ(got.Width, c.size);
    ASSERT_EQ(got.Height, c.size);
    ASSERT_EQ(got.BitsPerPixel, 24);
    // The centre of each quadrant, B G R; grey pictures keep the luminance.
    const int q = c.size / 4;
    const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
    for (int i = 0; i < 4; ++i) {
      const uint8_t* p = At(got, q + (i % 2) * 2 * q, q + (i / 2) * 2 * q);
      int want[3] = {int(colours[i] & 0xFF), int((colours[i] >> 8) & 0xFF), int(colours[i] >> 16)};
      if (c.write.Grayscale) {
        // Luma with weights 299, 587 and 114 and rounding. For example, red gives (255 * 299 +
        // 500) / 1000 = 76 in all three channels.
        const int y = (want[2] * 299 + want[1] * 587 + want[0] * 114 + 500) / 1000;
        want[0] = want[1] = want[2] = y;
      }
      // A tolerance of 12 per channel absorbs the loss from quantisation.
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(p[ch], want[ch], 12) << "quadrant " << i << " channel " << ch;
    }
  }
}

TEST(JpegEncode, OutputDependsOnPixelsAndOptionsOnly) {
  const ImageData img = Quadrants(24);
  // Encoding the same image twice must give identical bytes.
  EXPECT_EQ(EncodeJpeg(img), EncodeJpeg(img));
  JpegWriteOptions low;
  low.Quality = 10;
  EXPECT_LT(EncodeJpeg(img, low).size(), EncodeJpeg(img).size());
  low.Quality = -5;  // clamped to 1, not refused
  EXPECT_NO_THROW(EncodeJpeg(img, low));
  ImageData empty;
  EXPECT_THROW(EncodeJpeg(empty), vcl::EInvalidGraphic);
}

TEST(ImageDecode, MalformedAndHostileFilesAreRefused) {
  const std::vector<uint8_t> png = EncodePng(Quadrants(24));
  const std::vector<uint8_t> jpeg = EncodeJpeg(Quadrants(24));
  // Both helpers take the file by value, so png and jpeg stay intact for later cases.
  auto cut = [](std::vector<uint8_t> f, size_t n) {
    f.resize(n);
    return f;
  };
  auto flip = [](std::vector<uint8_t> f, size_t at) {
    // XOR with 0x5A always changes the byte. At 30 it lies inside the IHDR checksum (29..32).
    f[at] ^= 0x5A;
    return f;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    ImageData (*decode)(const std::vector<uint8_t>&);
    const char* message;  // a part of the message
  } cases[] = {
      {"png: empty", {}, ReadPng, "PNG image is not valid: no PNG signature"},
      {"png: a JPEG", jpeg, ReadPng, "no PNG signature"},
      {"png: header only", cut(png, 33), ReadPng, "PNG image is not valid"},
      {"png: truncated data", cut(png, png.size() - 20), ReadPng, "PNG image is not valid"},
      {"png: damaged header checksum", flip(png, 30), ReadPng, "PNG image is not valid"},
      {"png: 16000 x 16000 claimed by a tiny file", PngClaiming(16000, 16000), ReadPng, "too short for its size"},
      {"png: more pixels than allowed", PngClaiming(1000000, 1000000), ReadPng, "PNG image is not valid"},
      {"jpeg: empty", {}, ReadJpeg, "JPEG image is not valid: no JPEG start marker"},
      {"jpeg: a PNG", png, ReadJpeg, "no JPEG start marker"},
      {"jpeg: markers only", cut(jpeg, 20), ReadJpeg, "JPEG image is not valid"},
      {"jpeg: truncated scan", cut(jpeg, jpeg.size() - 40), ReadJpeg, "JPEG image is not valid: the data ends early"},
      {"jpeg: 16000 x 16000 claimed by a tiny file", JpegClaiming(16000, 16000), ReadJpeg, "too short for its size"},
      {"jpeg: zero width", JpegClaiming(0, 32), ReadJpeg, "JPEG image is not valid"},
  };
  for (const Case& c : cases) {
    const std::string message = RefusalOf(c.file, c.decode);
    // The check is a substring match, so a case may give only part of the message.
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
  }
}

TEST(ImageDecode, FuzzSeedsAreValidFiles) {
  // Each seed stands for a kind of file (colour types, depths, interlacing, CMYK, arithmetic coding,
  // restart markers), so each must decode; a leading byte before a JPEG picks decoding settings.
  const char* root = std::getenv("ORV_TEST_SOURCE_DIR");
  // Without the source directory the seeds cannot be found, so the test is skipped rather than
  // failed.
  if (root == nullptr) GTEST_SKIP() << "ORV_TEST_SOURCE_DIR not set";
  int count = 0;
  for (const char* kind : {"png", "jpeg"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(root) / "fuzz/seeds" / kind)) {
      SCOPED_TRACE(entry.path().filename().string());
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (kind[0] == 'p') {
        EXPECT_NO_THROW(ReadPng(file));
      } else {
        // A JPEG starts with 0xFF, so any other first byte is the settings byte. It is dropped and
        // the rest is decoded with default options.
        if (!file.empty() && file[0] != 0xFF) file.erase(file.begin());
        EXPECT_NO_THROW(ReadJpeg(file));
      }
      ++count;
    }
  }
  // A floor on the count, so an empty seed directory cannot pass unnoticed.
  EXPECT_GT(count, 10);
}

}  // namespace
