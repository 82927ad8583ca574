// Fuzz target for the BMP reader: every input decodes or raises EInvalidGraphic, a decoded image is
// consistent, and it survives a write and a second read with the same pixels.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vcl/detail/imagecodec.h"
#include "vcl/sysutils.h"

using vcl::detail::ImageData;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_bmp: %s\n", what);
  std::abort();
}

// Compares size, depth and palette, then only the first Width × bytes-per-pixel bytes of each row,
// so padding out to Stride is ignored: Width 3 at 24 bits compares 9 bytes per row even when
// Stride is 12.
bool SamePixels(const ImageData& a, const ImageData& b) {
  if (a.Width != b.Width || a.Height != b.Height || a.BitsPerPixel != b.BitsPerPixel || a.Palette != b.Palette)
    return false;
  const size_t rowBytes = size_t(a.Width) * size_t(a.BitsPerPixel / 8);
  for (int y = 0; y < a.Height; ++y)
    if (std::memcmp(a.Bits.data() + size_t(y) * size_t(a.Stride), b.Bits.data() + size_t(y) * size_t(b.Stride),
                    rowBytes) != 0)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageData image;
  try {
    // Refusing the input with EInvalidGraphic is an accepted outcome; any other exception escapes
    // to the fuzzer.
    image = vcl::detail::DecodeBmp(data, size);
  } catch (const vcl::EInvalidGraphic&) {
    return 0;
  }
  try {
    vcl::detail::CheckImageData(image);
  } catch (const vcl::EInvalidGraphic&) {
    Fail("decoded image is inconsistent");
  }
  // In 8-bit images each byte is a palette index, which must name an existing entry.
  if (image.BitsPerPixel == 8) {
    for (int y = 0; y < image.Height; ++y)
      for (int x = 0; x < image.Width; ++x)
        if (image.Bits[size_t(y) * size_t(image.Stride) + size_t(x)] >= image.Palette.size())
          Fail("palette index without a palette entry");
  }
  const std::vector<uint8_t> file = vcl::detail::EncodeBmp(image);
  // Not inside a try, so a refusal of the encoder's own output ends the run as a crash.
  const ImageData again = vcl::detail::DecodeBmp(file.data(), file.size());
  if (!SamePixels(image, again)) Fail("write and read back changed the pixels");
  return 0;
}
