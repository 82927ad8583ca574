// PNG writing through libpng: 8-bit RGB, deterministic output.
//
// libpng reports errors by longjmp to the setjmp of the caller. That jump is safe only over frames
// that own no C++ objects with destructors, so the pixels are converted to RGB rows before libpng is
// entered, WritePngImage (which holds the setjmp) keeps nothing but plain pointers, and the write
// callback catches its own exceptions (an allocation failure of the output vector) and only then,
// outside the handler, calls png_error.
#include <png.h>

#include <csetjmp>
#include <cstdio>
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
bool WritePngImage(png_structp png, png_infop info, PngSink* sink, int width, int height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, sink, WriteBytes, Flush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const ImageData& image) {
  CheckImageData(image);
  const int bpp = image.BitsPerPixel;
  const size_t w = size_t(image.Width), h = size_t(image.Height);
  std::vector<uint8_t> rgb(w * h * 3);
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* s = image.Bits.data() + y * size_t(image.Stride);
    uint8_t* d = rgb.data() + y * w * 3;
    for (size_t x = 0; x < w; ++x, d += 3) {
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
      }
    }
  }
  std::vector<png_bytep> rows(h);
  for (size_t y = 0; y < h; ++y) rows[y] = rgb.data() + y * w * 3;

  std::vector<uint8_t> out;
  PngSink sink{&out, {0}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
  if (png == nullptr) throw EInvalidGraphic("Cannot write PNG: libpng could not start");
  png_infop info = png_create_info_struct(png);
  const bool ok = info != nullptr && WritePngImage(png, info, &sink, image.Width, image.Height, rows.data());
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  if (!ok) throw EInvalidGraphic(std::string("Cannot write PNG: ") + (sink.Error[0] ? sink.Error : "out of memory"));
  return out;
}

}  // namespace vcl::detail
