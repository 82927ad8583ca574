// Image file codecs: BMP read and write, PNG write. They work on bytes and on ImageData only, so the
// bitmap class decides how pixels are kept.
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

// Writes an 8-bit-per-channel RGB PNG (alpha is ignored: the screen shows what is written; palette
// images are expanded). The output depends only on the pixels: no time or text chunks. Raises
// EInvalidGraphic for an empty or inconsistent image or when libpng fails.
std::vector<uint8_t> EncodePng(const ImageData& image);

}  // namespace vcl::detail
