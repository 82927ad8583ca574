// Image file codecs: BMP read and write, PNG read and write, JPEG read and write. They work on bytes
// and on ImageData only, so the graphic classes decide how pixels are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vcl::detail {

// Pixels of one image, rows top-down.
struct ImageData {
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 32;          // 8 (palette indexes), 24 (B, G, R) or 32 (B, G, R, A)
  std::vector<uint32_t> Palette;  // 0x00RRGGBB entries for 8 bits, at most 256
  int Stride = 0;                 // bytes per row
  std::vector<uint8_t> Bits;      // Height rows of Stride bytes
};

// The most pixels any decoder here produces for one image (2^28: 1 GiB at 32 bits per pixel), so a
// small file that claims a huge picture costs an error, not the machine's memory.
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 28;

// Limits of what DecodeBmp accepts: each side at most kMaxBmpSide pixels and the whole image at most
// kMaxImagePixels. Within them a file must also carry enough data for its size (see DecodeBmp).
constexpr int kMaxBmpSide = 65535;

// Decodes a BMP file of 1, 4, 8, 16, 24 or 32 bits, bottom-up or top-down, BI_RGB, BI_BITFIELDS
// (BI_ALPHABITFIELDS too), RLE8 or RLE4, with an OS/2 core header (12 bytes), an info header (40) or
// its 52, 56, 108 (V4) and 124 (V5) byte forms. 1- and 4-bit images become 8-bit palette images,
// 16-bit ones 24-bit; 32-bit BI_RGB keeps its fourth byte as alpha, 32-bit bit fields take alpha from
// an alpha mask (0 without one). Bit-field channels of any width scale to 8 bits as v * 255 / max,
// rounded. Output rows are padded to 4 bytes with zeros; every palette index in the output has a
// palette entry (entries a file lacks are black). Choices where files vary: a core header's colour
// table ends where the pixels start (at most 2^bpp entries); the last row of an uncompressed file may
// lack its padding; RLE data may stop without an end-of-bitmap escape once every row is reached; a
// run or delta that leaves its row or the image is an error, not clipped; a 16-bit alpha mask is read
// and dropped.
//
// Raises EInvalidGraphic ("Bitmap image is not valid: <problem>") for anything malformed. Pixel
// storage is allocated only when the file justifies it: an uncompressed file must hold every row; an
// RLE file must hold at least 2 bytes per 255 pixels (the most one run pair can produce) unless the
// image has no more than 65536 pixels (escapes can leave pixels unset, so a valid RLE file may be
// smaller; such files are refused). The output is thus bounded by about 8 times the file size for
// uncompressed input (1 bit becomes 1 byte) and 128 times for RLE input, besides the limits above.
ImageData DecodeBmp(const uint8_t* data, size_t size);

// Raises EInvalidGraphic unless the image can be written: depth 8, 24 or 32, a positive size, a
// stride that holds a row, Bits that hold every row and at most 256 palette entries.
void CheckImageData(const ImageData& image);

// Writes an uncompressed bottom-up BMP of the image's own depth (8 with its palette, 24 or 32) with a
// 40-byte info header; DecodeBmp gives the same pixels back. The palette written covers every index
// the pixels use (missing entries are black). Raises EInvalidGraphic for an empty or inconsistent
// image.
std::vector<uint8_t> EncodeBmp(const ImageData& image);

// How EncodePng treats the fourth byte of 32-bit pixels.
enum class PngAlpha { Drop, Keep };

// Writes an 8-bit-per-channel RGB PNG, or RGBA for a 32-bit image with PngAlpha::Keep (otherwise
// alpha is ignored: the screen shows what is written; palette images are expanded). The output
// depends only on the pixels: no time or text chunks. Raises EInvalidGraphic for an empty or
// inconsistent image or when libpng fails.
std::vector<uint8_t> EncodePng(const ImageData& image, PngAlpha alpha = PngAlpha::Drop);

// The most pixels a PNG or JPEG reader produces: the one cap every image reader shares.
constexpr uint64_t kMaxDecodedPixels = kMaxImagePixels;

// Decodes a PNG file of any colour type, bit depth and interlacing into 32-bit B, G, R, A pixels
// (straight alpha; 16-bit channels reduced to 8, gamma as libpng's simplified reader applies it).
// Raises EInvalidGraphic ("PNG image is not
// valid: <problem>") for anything malformed: a bad signature or header, a damaged or truncated
// stream, more than kMaxDecodedPixels pixels, or a size whose raw image data is more than deflate
// could expand the file's bytes to (1032 to 1), so a hostile header never buys a large allocation.
ImageData DecodePng(const uint8_t* data, size_t size);

// Settings of DecodeJpeg: Scale shrinks by 1, 2, 4 or 8 while decoding; Fast trades quality for speed
// (integer transform, plain upsampling).
struct JpegReadOptions {
  int Scale = 1;
  bool Fast = false;
};

// Decodes a baseline, extended or progressive JPEG (greyscale, YCbCr, RGB, CMYK or YCCK) into 24-bit
// B, G, R pixels. Raises EInvalidGraphic ("JPEG image is not valid: <problem>") for anything
// malformed, including a truncated stream. Hostile headers are refused before anything large is
// allocated: at most kMaxDecodedPixels pixels, and at most 512 pixels per byte of file, which no
// Huffman-coded image can exceed (every block of the full-resolution component spends at least
// one bit on its DC value; arithmetic-coded files that compress further are refused); progressive
// files are also limited to 500 scans so decoding time stays bounded.
ImageData DecodeJpeg(const uint8_t* data, size_t size, const JpegReadOptions& options = {});

// Settings of EncodeJpeg: Quality 1..100 (clamped), Grayscale writes one channel, Progressive a
// progressive file.
struct JpegWriteOptions {
  int Quality = 90;
  bool Grayscale = false;
  bool Progressive = false;
};

// Writes a JFIF file of the image (8-bit images through their palette; alpha is ignored). The output
// depends only on the pixels and options. Raises EInvalidGraphic for an empty or inconsistent image
// or when the image is larger than JPEG allows (65500 pixels a side).
std::vector<uint8_t> EncodeJpeg(const ImageData& image, const JpegWriteOptions& options = {});

}  // namespace vcl::detail
