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

// Decodes a BMP file of 1, 4, 8, 16, 24 or 32 bits, bottom-up or top-down, BI_RGB, BI_BITFIELDS,
// RLE8 or RLE4. 1- and 4-bit images become 8-bit palette images, 16-bit ones 24-bit. Raises
// EInvalidGraphic for anything malformed and allocates no more than the file can justify.
ImageData DecodeBmp(const uint8_t* data, size_t size);
// Writes an uncompressed bottom-up BMP of the image's own depth.
std::vector<uint8_t> EncodeBmp(const ImageData& image);
// Writes an 8-bit-per-channel RGB PNG (alpha is ignored: the screen shows what is written).
std::vector<uint8_t> EncodePng(const ImageData& image);

}  // namespace vcl::detail
