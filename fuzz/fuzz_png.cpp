// Fuzz target for the PNG reader: every input decodes or raises EInvalidGraphic, a decoded image is
// consistent, and it survives a write and a second read with the same pixels and alpha.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vcl/detail/imagecodec.h"
#include "vcl/sysutils.h"

using vcl::detail::ImageData;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_png: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImageData image;
  try {
    image = vcl::detail::DecodePng(data, size);
  } catch (const vcl::EInvalidGraphic&) {
    return 0;
  }
  if (image.BitsPerPixel != 32 || image.Stride != image.Width * 4) Fail("decoded image is not 32-bit rows");
  try {
    vcl::detail::CheckImageData(image);
  } catch (const vcl::EInvalidGraphic&) {
    Fail("decoded image is inconsistent");
  }
  if (uint64_t(image.Width) * uint64_t(image.Height) > uint64_t(size) * 1032 * 8)
    Fail("more pixels than the file can hold");
  const std::vector<uint8_t> file = vcl::detail::EncodePng(image, vcl::detail::PngAlpha::Keep);
  const ImageData again = vcl::detail::DecodePng(file.data(), file.size());
  if (again.Width != image.Width || again.Height != image.Height || again.Bits != image.Bits)
    Fail("write and read back changed the pixels");
  return 0;
}
