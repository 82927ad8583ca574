// JPEG through libjpeg-turbo: reading with size, memory and scan limits, writing JFIF files.
//
// libjpeg reports errors through error_exit, which must not return; we leave by longjmp to the
// setjmp of the caller. That jump is safe only over frames that own no C++ objects with
// destructors, so the work is split in phases: the functions that hold a setjmp (ReadHeader,
// ReadPixels, WritePixels) keep plain pointers only, and everything that allocates in C++ (the
// output rows, the error text) happens outside them. The memory sink catches its own exceptions and
// only then, outside the handler, raises the libjpeg error.
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>

#include "vcl/detail/imagecodec.h"
#include "vcl/sysutils.h"

namespace vcl::detail {
namespace {

// Beyond this a progressive file costs time out of all proportion to its pixels.
constexpr int kMaxScans = 500;
// No Huffman-coded image spends less than one bit per 8x8 block of its full-resolution component.
constexpr uint64_t kMaxPixelsPerByte = 512;
constexpr int kMaxJpegSide = JPEG_MAX_DIMENSION;

struct ErrorTrap {
  jpeg_error_mgr Base;
  jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX + 64];
};

ErrorTrap* TrapOf(j_common_ptr cinfo) { return reinterpret_cast<ErrorTrap*>(cinfo->err); }

[[noreturn]] void OnError(j_common_ptr cinfo) {
  ErrorTrap* trap = TrapOf(cinfo);
  (*cinfo->err->format_message)(cinfo, trap->Message);
  std::longjmp(trap->Jump, 1);
}

// A stream that ends early is an error rather than a picture padded with grey; other damage that
// libjpeg can step over (stray bytes before a marker) is tolerated, as viewers do.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  const int code = cinfo->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) {
    ErrorTrap* trap = TrapOf(cinfo);
    std::snprintf(trap->Message, sizeof trap->Message, "%s", "the data ends early");
    std::longjmp(trap->Jump, 1);
  }
}

void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    ErrorTrap* trap = TrapOf(cinfo);
    std::snprintf(trap->Message, sizeof trap->Message, "more than %d scans", kMaxScans);
    std::longjmp(trap->Jump, 1);
  }
}

void InstallTrap(j_common_ptr cinfo, ErrorTrap& trap, jpeg_progress_mgr* progress) {
  cinfo->err = jpeg_std_error(&trap.Base);
  trap.Base.error_exit = OnError;
  trap.Base.emit_message = OnMessage;
  trap.Message[0] = 0;
  if (progress) {
    progress->progress_monitor = OnProgress;
    cinfo->progress = progress;
  }
}

struct Header {
  int Width = 0, Height = 0;  // of the whole image
  int OutWidth = 0, OutHeight = 0;
  bool Cmyk = false;
  bool Inverted = false;  // Adobe CMYK: ink stored as 255 - amount
};

// Reads the markers up to the first scan and settles the output. False when libjpeg failed.
bool ReadHeader(jpeg_decompress_struct* d, ErrorTrap* trap, const uint8_t* data, size_t size,
                const JpegReadOptions* options, Header* h) {
  if (setjmp(trap->Jump)) return false;
  jpeg_mem_src(d, data, static_cast<unsigned long>(size));
  jpeg_read_header(d, TRUE);
  h->Width = int(d->image_width);
  h->Height = int(d->image_height);
  h->Cmyk = d->jpeg_color_space == JCS_CMYK || d->jpeg_color_space == JCS_YCCK;
  h->Inverted = d->saw_Adobe_marker != 0;
  d->out_color_space = h->Cmyk ? JCS_CMYK : JCS_EXT_BGR;
  d->scale_num = 1;
  d->scale_denom = static_cast<unsigned>(options->Scale);
  if (options->Fast) {
    d->dct_method = JDCT_IFAST;
    d->do_fancy_upsampling = FALSE;
  }
  jpeg_calc_output_dimensions(d);
  h->OutWidth = int(d->output_width);
  h->OutHeight = int(d->output_height);
  return true;
}

// Decodes every row into Bits (Stride bytes a row, B, G, R); CMYK rows go through Cmyk (4 bytes a
// pixel) and are converted. False when libjpeg failed.
bool ReadPixels(jpeg_decompress_struct* d, ErrorTrap* trap, uint8_t* bits, size_t stride, uint8_t* cmyk,
                bool inverted) {
  if (setjmp(trap->Jump)) return false;
  jpeg_start_decompress(d);
  while (d->output_scanline < d->output_height) {
    uint8_t* row = bits + size_t(d->output_scanline) * stride;
    JSAMPROW target = cmyk ? cmyk : row;
    if (jpeg_read_scanlines(d, &target, 1) != 1) continue;
    if (!cmyk) continue;
    for (JDIMENSION x = 0; x < d->output_width; ++x) {
      unsigned c = cmyk[x * 4], m = cmyk[x * 4 + 1], y = cmyk[x * 4 + 2], k = cmyk[x * 4 + 3];
      if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      // Now each value is the light that ink lets through.
      row[x * 3] = uint8_t((y * k + 127) / 255);
      row[x * 3 + 1] = uint8_t((m * k + 127) / 255);
      row[x * 3 + 2] = uint8_t((c * k + 127) / 255);
    }
  }
  jpeg_finish_decompress(d);
  return true;
}

[[noreturn]] void Invalid(const std::string& problem) { throw EInvalidGraphic("JPEG image is not valid: " + problem); }

}  // namespace

ImageData DecodeJpeg(const uint8_t* data, size_t size, const JpegReadOptions& options) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) Invalid("no JPEG start marker");
  JpegReadOptions settings = options;
  if (settings.Scale != 1 && settings.Scale != 2 && settings.Scale != 4 && settings.Scale != 8) settings.Scale = 1;

  jpeg_decompress_struct d{};
  ErrorTrap trap;
  jpeg_progress_mgr progress{};
  InstallTrap(reinterpret_cast<j_common_ptr>(&d), trap, &progress);
  jpeg_create_decompress(&d);
  // Any exit from here on destroys the decompressor first.
  auto fail = [&](const std::string& problem) {
    jpeg_destroy_decompress(&d);
    Invalid(problem);
  };

  Header h;
  if (!ReadHeader(&d, &trap, data, size, &settings, &h)) fail(trap.Message);
  const uint64_t pixels = uint64_t(h.Width) * uint64_t(h.Height);
  if (pixels == 0) fail("empty image");
  if (pixels > kMaxDecodedPixels) fail("image too large");
  if (pixels > uint64_t(size) * kMaxPixelsPerByte) fail("image data too short for its size");

  ImageData out;
  out.Width = h.OutWidth;
  out.Height = h.OutHeight;
  out.BitsPerPixel = 24;
  out.Stride = (h.OutWidth * 3 + 3) & ~3;
  std::vector<uint8_t> cmyk;
  try {
    out.Bits.assign(size_t(out.Stride) * size_t(out.Height), 0);
    if (h.Cmyk) cmyk.resize(size_t(h.OutWidth) * 4);
  } catch (const std::bad_alloc&) {
    fail("not enough memory for its size");
  }
  if (!ReadPixels(&d, &trap, out.Bits.data(), size_t(out.Stride), h.Cmyk ? cmyk.data() : nullptr, h.Inverted))
    fail(trap.Message);
  jpeg_destroy_decompress(&d);
  return out;
}

namespace {

// Collects the compressed bytes in a vector.
struct JpegSink {
  jpeg_destination_mgr Pub;
  std::vector<uint8_t>* Out;
  uint8_t Buffer[16384];
};

bool Append(JpegSink* sink, size_t count) {
  try {
    sink->Out->insert(sink->Out->end(), sink->Buffer, sink->Buffer + count);
    return true;
  } catch (...) {
    return false;
  }
}

void InitSink(j_compress_ptr c) {
  auto* sink = reinterpret_cast<JpegSink*>(c->dest);
  sink->Pub.next_output_byte = sink->Buffer;
  sink->Pub.free_in_buffer = sizeof sink->Buffer;
}

boolean EmptySink(j_compress_ptr c) {
  auto* sink = reinterpret_cast<JpegSink*>(c->dest);
  if (!Append(sink, sizeof sink->Buffer)) ERREXIT1(c, JERR_OUT_OF_MEMORY, 0);
  InitSink(c);
  return TRUE;
}

void TermSink(j_compress_ptr c) {
  auto* sink = reinterpret_cast<JpegSink*>(c->dest);
  if (!Append(sink, sizeof sink->Buffer - sink->Pub.free_in_buffer)) ERREXIT1(c, JERR_OUT_OF_MEMORY, 0);
}

// Compresses ready B, G, R rows. False when libjpeg failed.
bool WritePixels(jpeg_compress_struct* c, ErrorTrap* trap, JpegSink* sink, int width, int height,
                 const JpegWriteOptions* options, const uint8_t* bgr) {
  if (setjmp(trap->Jump)) return false;
  c->dest = &sink->Pub;
  sink->Pub.init_destination = InitSink;
  sink->Pub.empty_output_buffer = EmptySink;
  sink->Pub.term_destination = TermSink;
  c->image_width = JDIMENSION(width);
  c->image_height = JDIMENSION(height);
  c->input_components = 3;
  c->in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(c);
  if (options->Grayscale) jpeg_set_colorspace(c, JCS_GRAYSCALE);
  jpeg_set_quality(c, std::clamp(options->Quality, 1, 100), TRUE);
  if (options->Progressive) jpeg_simple_progression(c);
  jpeg_start_compress(c, TRUE);
  while (c->next_scanline < c->image_height) {
    auto row = const_cast<JSAMPROW>(bgr + size_t(c->next_scanline) * size_t(width) * 3);
    jpeg_write_scanlines(c, &row, 1);
  }
  jpeg_finish_compress(c);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const ImageData& image, const JpegWriteOptions& options) {
  CheckImageData(image);
  if (image.Width > kMaxJpegSide || image.Height > kMaxJpegSide)
    throw EInvalidGraphic("Cannot write JPEG: the image is larger than 65500 pixels a side");
  const size_t w = size_t(image.Width), h = size_t(image.Height);
  const int bpp = image.BitsPerPixel;
  std::vector<uint8_t> bgr(w * h * 3);
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* s = image.Bits.data() + y * size_t(image.Stride);
    uint8_t* d = bgr.data() + y * w * 3;
    for (size_t x = 0; x < w; ++x, d += 3) {
      if (bpp == 8) {
        const uint32_t c = s[x] < image.Palette.size() ? image.Palette[s[x]] : 0;
        d[0] = uint8_t(c);
        d[1] = uint8_t(c >> 8);
        d[2] = uint8_t(c >> 16);
      } else {
        std::memcpy(d, s + x * size_t(bpp / 8), 3);
      }
    }
  }
  std::vector<uint8_t> out;
  jpeg_compress_struct c{};
  ErrorTrap trap;
  InstallTrap(reinterpret_cast<j_common_ptr>(&c), trap, nullptr);
  jpeg_create_compress(&c);
  auto sink = std::make_unique<JpegSink>();
  sink->Out = &out;
  const bool ok = WritePixels(&c, &trap, sink.get(), image.Width, image.Height, &options, bgr.data());
  jpeg_destroy_compress(&c);
  if (!ok) throw EInvalidGraphic(std::string("Cannot write JPEG: ") + trap.Message);
  return out;
}

}  // namespace vcl::detail
