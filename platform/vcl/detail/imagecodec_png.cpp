// PNG through libpng: reading by its simplified reader with our own size limits; writing 8-bit RGB or
// RGBA with deterministic output.
//
// libpng reports errors by longjmp to the setjmp of the caller. That jump is safe only over frames
// that own no C++ objects with destructors, so the pixels are converted to RGB rows before libpng is
// entered, WritePngImage (which holds the setjmp) keeps nothing but plain pointers, and the write
// callback catches its own exceptions (an allocation failure of the output vector) and only then,
// outside the handler, calls png_error.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "vcl/detail/imagecodec.h"
#include "vcl/sysutils.h"

namespace vcl::detail {
namespace {

struct PngSink {
  std::vector<uint8_t>* Out;
  char Error[160];
};

void WriteBytes(png_structp png, png_bytep bytes, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    sink->Out->insert(sink->Out->end(), bytes, bytes + length);
  } catch (...) {
    failed = true;
  }
  if (failed) png_error(png, "out of memory for the PNG output");
}

void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  std::snprintf(sink->Error, sizeof sink->Error, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Runs libpng over ready rows. Returns false when libpng raised an error (its text is in the sink).
bool WritePngImage(png_structp png, png_infop info, PngSink* sink, int width, int height, int colorType,
                   png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, sink, WriteBytes, Flush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const ImageData& image, PngAlpha alpha) {
  CheckImageData(image);
  const int bpp = image.BitsPerPixel;
  const bool withAlpha = bpp == 32 && alpha == PngAlpha::Keep;
  const size_t channels = withAlpha ? 4 : 3;
  const size_t w = size_t(image.Width), h = size_t(image.Height);
  std::vector<uint8_t> rgb(w * h * channels);
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* s = image.Bits.data() + y * size_t(image.Stride);
    uint8_t* d = rgb.data() + y * w * channels;
    for (size_t x = 0; x < w; ++x, d += channels) {
      if (bpp == 8) {
        const uint32_t c = s[x] < image.Palette.size() ? image.Palette[s[x]] : 0;
        d[0] = uint8_t(c >> 16);
        d[1] = uint8_t(c >> 8);
        d[2] = uint8_t(c);
      } else {
        const uint8_t* p = s + x * size_t(bpp / 8);
        d[0] = p[2];
        d[1] = p[1];
        d[2] = p[0];
        if (withAlpha) d[3] = p[3];
      }
    }
  }
  std::vector<png_bytep> rows(h);
  for (size_t y = 0; y < h; ++y) rows[y] = rgb.data() + y * w * channels;

  std::vector<uint8_t> out;
  PngSink sink{&out, {0}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
  if (png == nullptr) throw EInvalidGraphic("Cannot write PNG: libpng could not start");
  png_infop info = png_create_info_struct(png);
  const bool ok = info != nullptr && WritePngImage(png, info, &sink, image.Width, image.Height,
                                                   withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, rows.data());
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  if (!ok) throw EInvalidGraphic(std::string("Cannot write PNG: ") + (sink.Error[0] ? sink.Error : "out of memory"));
  return out;
}

namespace {

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

[[noreturn]] void Invalid(const std::string& problem) { throw EInvalidGraphic("PNG image is not valid: " + problem); }

// The bytes of the unfiltered image as the header describes it (one filter byte a row), a lower
// bound of what the compressed stream must expand to. Zero when the header is not one libpng took.
uint64_t RawImageBytes(const uint8_t* data, size_t size) {
  if (size < 29 || std::memcmp(data + 12, "IHDR", 4) != 0) return 0;
  const uint64_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
  const unsigned depth = data[24], type = data[25];
  const unsigned channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
  return h * (1 + (w * depth * channels + 7) / 8);
}

}  // namespace

ImageData DecodePng(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) Invalid("no PNG signature");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) Invalid(image.message);
  const uint64_t pixels = uint64_t(image.width) * image.height;
  // Deflate expands at most 1032 times; a header that claims more than the file can carry is a lie.
  const uint64_t raw = RawImageBytes(data, size);
  std::string problem;
  if (image.width == 0 || image.height == 0) problem = "empty image";
  else if (pixels > kMaxDecodedPixels) problem = "image too large";
  else if (raw == 0 || raw > uint64_t(size) * 1032) problem = "image data too short for its size";
  if (!problem.empty()) {
    png_image_free(&image);
    Invalid(problem);
  }
  image.format = PNG_FORMAT_BGRA;
  ImageData out;
  out.Width = int(image.width);
  out.Height = int(image.height);
  out.BitsPerPixel = 32;
  out.Stride = out.Width * 4;
  try {
    out.Bits.resize(size_t(pixels) * 4);
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    throw EInvalidGraphic("PNG image is not valid: not enough memory for its size");
  }
  if (!png_image_finish_read(&image, nullptr, out.Bits.data(), out.Stride, nullptr)) Invalid(image.message);
  return out;
}

}  // namespace vcl::detail
