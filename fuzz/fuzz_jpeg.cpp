// Fuzz target for the JPEG reader: every input decodes or raises EInvalidGraphic, a decoded image is
// consistent and no larger than the file can justify, and it can be written and read again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "vcl/detail/imagecodec.h"
#include "vcl/sysutils.h"

using vcl::detail::ImageData;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_jpeg: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the decoding settings, so scaled and fast paths are fuzzed too.
  vcl::detail::JpegReadOptions options;
  if (size > 0 && data[0] != 0xFF) {
    options.Scale = 1 << (data[0] & 3);
    options.Fast = (data[0] & 4) != 0;
    ++data;
    --size;
  }
  ImageData image;
  try {
    image = vcl::detail::DecodeJpeg(data, size, options);
  } catch (const vcl::EInvalidGraphic&) {
    return 0;
  }
  if (image.BitsPerPixel != 24) Fail("decoded image is not 24-bit");
  try {
    vcl::detail::CheckImageData(image);
  } catch (const vcl::EInvalidGraphic&) {
    Fail("decoded image is inconsistent");
  }
  if (uint64_t(image.Width) * uint64_t(image.Height) > uint64_t(size) * 512) Fail("more pixels than the file can hold");
  const std::vector<uint8_t> file = vcl::detail::EncodeJpeg(image);
  const ImageData again = vcl::detail::DecodeJpeg(file.data(), file.size());
  if (again.Width != image.Width || again.Height != image.Height) Fail("write and read back changed the size");
  return 0;
}
