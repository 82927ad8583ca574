// BMP reading (every common header, depth and compression) and writing (uncompressed 8, 24, 32 bits).
//
// Sections: byte access and errors; header parsing (BmpLayout); bit-field channels; uncompressed
// rows; RLE8 and RLE4; DecodeBmp; EncodeBmp.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "vcl/detail/imagecodec.h"
#include "vcl/sysutils.h"

namespace vcl::detail {
namespace {

enum : uint32_t {
  BI_RGB = 0,
  BI_RLE8 = 1,
  BI_RLE4 = 2,
  BI_BITFIELDS = 3,
  BI_JPEG = 4,
  BI_PNG = 5,
  BI_ALPHABITFIELDS = 6
};

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kInfoHeaderSize = 40;
// Images this small are accepted whatever their RLE data size: their storage is trivial.
constexpr uint64_t kRleFreePixels = uint64_t(1) << 16;

[[noreturn]] void Invalid(const std::string& problem) {
  throw EInvalidGraphic("Bitmap image is not valid: " + problem);
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Bytes per row of a DIB: rows are padded to 32 bits.
uint64_t DibStride(uint64_t width, unsigned bpp) { return (width * bpp + 31) / 32 * 4; }

// What the headers say, checked: sizes in range, depth and compression consistent, masks valid,
// palette read. Everything after this works within bounds the layout guarantees.
struct BmpLayout {
  int Width = 0;
  int Height = 0;  // positive; TopDown tells the row order
  bool TopDown = false;
  unsigned Bpp = 0;
  uint32_t Compression = BI_RGB;
  uint32_t Masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha for bit fields
  std::vector<uint32_t> Palette;     // 0x00RRGGBB, at most 2^Bpp entries
  size_t PixelOffset = 0;
};

uint32_t RgbFromQuad(const uint8_t* p) { return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]; }

BmpLayout ParseHeaders(const uint8_t* data, size_t size) {
  if (size < kFileHeaderSize + 4) Invalid("truncated header");
  if (data[0] != 'B' || data[1] != 'M') Invalid("missing BM signature");
  const uint32_t offBits = U32(data + 10);
  const uint32_t headerSize = U32(data + 14);
  const bool core = headerSize == kCoreHeaderSize;
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124)
    Invalid("unsupported header size " + std::to_string(headerSize));
  if (size - kFileHeaderSize < headerSize) Invalid("truncated header");

  const uint8_t* h = data + kFileHeaderSize;
  BmpLayout L;
  int64_t width, height;
  unsigned planes;
  uint32_t colorsUsed = 0;
  if (core) {
    width = U16(h + 4);
    height = U16(h + 6);
    planes = U16(h + 8);
    L.Bpp = U16(h + 10);
  } else {
    width = I32(h + 4);
    height = I32(h + 8);
    planes = U16(h + 12);
    L.Bpp = U16(h + 14);
    L.Compression = U32(h + 16);
    colorsUsed = U32(h + 32);
  }

  if (planes != 1) Invalid("plane count is " + std::to_string(planes) + ", not 1");
  if (width <= 0) Invalid("width " + std::to_string(width) + " is not positive");
  if (height == 0) Invalid("height is zero");
  L.TopDown = height < 0;
  if (height < 0) height = -height;  // int64: INT32_MIN negates safely
  if (width > kMaxBmpSide || height > kMaxBmpSide)
    Invalid("size " + std::to_string(width) + " x " + std::to_string(height) + " exceeds " +
            std::to_string(kMaxBmpSide) + " pixels a side");
  if (uint64_t(width) * uint64_t(height) > kMaxImagePixels)
    Invalid("size " + std::to_string(width) + " x " + std::to_string(height) + " exceeds " +
            std::to_string(kMaxImagePixels) + " pixels");
  L.Width = int(width);
  L.Height = int(height);

  switch (L.Bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: Invalid("unsupported bit depth " + std::to_string(L.Bpp));
  }
  switch (L.Compression) {
    case BI_RGB: break;
    case BI_RLE8:
      if (L.Bpp != 8) Invalid("RLE8 compression needs 8 bits per pixel");
      break;
    case BI_RLE4:
      if (L.Bpp != 4) Invalid("RLE4 compression needs 4 bits per pixel");
      break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
      if (L.Bpp != 16 && L.Bpp != 32) Invalid("bit fields need 16 or 32 bits per pixel");
      break;
    case BI_JPEG: Invalid("JPEG compression is not supported");
    case BI_PNG: Invalid("PNG compression is not supported");
    default: Invalid("unknown compression " + std::to_string(L.Compression));
  }
  const bool rle = L.Compression == BI_RLE8 || L.Compression == BI_RLE4;
  if (rle && L.TopDown) Invalid("a compressed bitmap cannot be top-down");

  size_t pos = kFileHeaderSize + headerSize;
  if (L.Compression == BI_BITFIELDS || L.Compression == BI_ALPHABITFIELDS) {
    // The plain info header is followed by its masks (three, or four with alpha); the longer headers
    // hold red, green and blue, and from 56 bytes on alpha too.
    const uint8_t* m = h + 40;
    int count = headerSize >= 56 ? 4 : 3;
    if (headerSize == kInfoHeaderSize) {
      count = L.Compression == BI_ALPHABITFIELDS ? 4 : 3;
      if (size - pos < size_t(count) * 4) Invalid("truncated colour masks");
      m = data + pos;
      pos += size_t(count) * 4;
    }
    for (int i = 0; i < count; ++i) L.Masks[i] = U32(m + 4 * i);
    for (int i = 0; i < 4; ++i) {
      const uint32_t mask = L.Masks[i];
      if (mask == 0) continue;
      const int shift = std::countr_zero(mask);
      if (std::countr_one(mask >> shift) != std::popcount(mask)) Invalid("a colour mask is not contiguous");
      if (L.Bpp == 16 && mask > 0xFFFF) Invalid("a colour mask does not fit 16 bits");
    }
  } else if (L.Bpp == 16) {
    L.Masks[0] = 0x7C00;
    L.Masks[1] = 0x03E0;
    L.Masks[2] = 0x001F;
  }

  if (offBits < pos) Invalid("pixel data offset lies inside the headers");

  if (L.Bpp <= 8) {
    const size_t entrySize = core ? 3 : 4;
    const uint32_t maxEntries = 1u << L.Bpp;
    uint64_t count;
    if (core) {
      // A core header has no colour count: the table fills the room before the pixels, up to 2^bpp.
      count = std::min<uint64_t>(maxEntries, (offBits - pos) / entrySize);
    } else {
      if (colorsUsed > 256) Invalid("palette of " + std::to_string(colorsUsed) + " entries exceeds 256");
      count = colorsUsed == 0 ? maxEntries : colorsUsed;
    }
    if (count * entrySize > size - pos) Invalid("palette extends past the end of the file");
    const uint64_t kept = std::min<uint64_t>(count, maxEntries);
    L.Palette.resize(kept);
    for (uint64_t i = 0; i < kept; ++i) L.Palette[i] = RgbFromQuad(data + pos + i * entrySize);
  }
  if (offBits > size) Invalid("pixel data offset lies past the end of the file");
  L.PixelOffset = offBits;
  return L;
}

// One channel of a bit-field pixel, scaled to 0..255 with rounding.
struct Channel {
  uint32_t Mask = 0;
  int Shift = 0;
  uint64_t Max = 0;

  explicit Channel(uint32_t mask) : Mask(mask) {
    if (mask == 0) return;
    Shift = std::countr_zero(mask);
    Max = mask >> Shift;
  }
  uint8_t operator()(uint32_t pixel) const {
    if (Max == 0) return 0;
    const uint64_t v = (pixel & Mask) >> Shift;
    return uint8_t((v * 255 + Max / 2) / Max);
  }
};

void DecodeRow(const BmpLayout& L, const uint8_t* src, uint8_t* dst) {
  const int w = L.Width;
  switch (L.Bpp) {
    case 1:
      for (int x = 0; x < w; ++x) dst[x] = (src[x >> 3] >> (7 - (x & 7))) & 1;
      break;
    case 4:
      for (int x = 0; x < w; ++x) dst[x] = (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
      break;
    case 8:
    case 24:
      std::memcpy(dst, src, size_t(w) * (L.Bpp / 8));
      break;
    case 16:
    case 32:
      if (L.Bpp == 32 && L.Compression == BI_RGB) {
        std::memcpy(dst, src, size_t(w) * 4);
      } else {
        const Channel r(L.Masks[0]), g(L.Masks[1]), b(L.Masks[2]), a(L.Masks[3]);
        const int in = int(L.Bpp / 8), out = L.Bpp == 16 ? 3 : 4;
        for (int x = 0; x < w; ++x, src += in, dst += out) {
          const uint32_t px = in == 2 ? U16(src) : U32(src);
          dst[0] = b(px);
          dst[1] = g(px);
          dst[2] = r(px);
          if (out == 4) dst[3] = a(px);
        }
      }
      break;
  }
}

// Decodes BI_RLE8 / BI_RLE4 data into 8-bit rows (already zeroed). The cursor walks bottom-up from
// the file's view; each write is checked against the row and the image before it happens.
void DecodeRle(const BmpLayout& L, const uint8_t* p, const uint8_t* end, ImageData& out) {
  const bool rle4 = L.Compression == BI_RLE4;
  const int w = L.Width, h = L.Height;
  int x = 0, y = 0;  // y counts rows from the bottom
  auto row = [&](int count) {
    if (y >= h) Invalid("RLE data runs past the last row");
    if (count > w - x) Invalid("RLE run passes the end of a row");
    return out.Bits.data() + size_t(h - 1 - y) * size_t(out.Stride) + x;
  };
  while (true) {
    if (end - p < 2) {
      // Data that stops without an end-of-bitmap escape is whole only if every row was reached.
      if (y >= h || (y == h - 1 && x == w)) return;
      Invalid("truncated RLE data");
    }
    const int count = p[0], value = p[1];
    p += 2;
    if (count > 0) {
      uint8_t* d = row(count);
      if (rle4) {
        const uint8_t pair[2] = {uint8_t(value >> 4), uint8_t(value & 0x0F)};
        for (int i = 0; i < count; ++i) d[i] = pair[i & 1];
      } else {
        std::memset(d, value, size_t(count));
      }
      x += count;
      continue;
    }
    switch (value) {
      case 0:  // end of line; extra ones past the top change nothing
        x = 0;
        y = std::min(y + 1, h);
        break;
      case 1:  // end of bitmap
        return;
      case 2: {  // delta: right dx, up dy
        if (end - p < 2) Invalid("truncated RLE data");
        const int dx = p[0], dy = p[1];
        p += 2;
        x += dx;
        y += dy;
        if (x > w || y > h || (y == h && x > 0)) Invalid("RLE delta moves past the image");
        break;
      }
      default: {  // absolute run of `value` indexes, padded to a 16-bit boundary
        const int n = value;
        const ptrdiff_t bytes = rle4 ? (n + 1) / 2 : n;
        const ptrdiff_t padded = bytes + (bytes & 1);
        if (end - p < bytes) Invalid("truncated RLE data");
        uint8_t* d = row(n);
        if (rle4) {
          for (int i = 0; i < n; ++i) d[i] = (i & 1) ? (p[i >> 1] & 0x0F) : (p[i >> 1] >> 4);
        } else {
          std::memcpy(d, p, size_t(n));
        }
        x += n;
        p += std::min(padded, end - p);
        break;
      }
    }
  }
}

}  // namespace

ImageData DecodeBmp(const uint8_t* data, size_t size) {
  if (data == nullptr) size = 0;
  BmpLayout L = ParseHeaders(data, size);
  const uint8_t* pixels = data + L.PixelOffset;
  const size_t available = size - L.PixelOffset;
  const uint64_t pixelCount = uint64_t(L.Width) * uint64_t(L.Height);
  const bool rle = L.Compression == BI_RLE8 || L.Compression == BI_RLE4;

  // Check the data justifies the image before allocating it.
  uint64_t srcStride = 0;
  if (rle) {
    if (pixelCount > kRleFreePixels && pixelCount * 2 > uint64_t(available) * 255)
      Invalid("compressed data is too short for a " + std::to_string(L.Width) + " x " +
              std::to_string(L.Height) + " image");
  } else {
    srcStride = DibStride(uint64_t(L.Width), L.Bpp);
    const uint64_t lastRow = (uint64_t(L.Width) * L.Bpp + 7) / 8;  // its padding may be missing
    if (srcStride * uint64_t(L.Height - 1) + lastRow > available) Invalid("truncated pixel data");
  }

  ImageData out;
  out.Width = L.Width;
  out.Height = L.Height;
  out.BitsPerPixel = L.Bpp <= 8 ? 8 : L.Bpp == 32 ? 32 : 24;
  out.Stride = int(DibStride(uint64_t(L.Width), unsigned(out.BitsPerPixel)));
  out.Bits.assign(size_t(out.Stride) * size_t(L.Height), 0);
  out.Palette = std::move(L.Palette);

  if (rle) {
    DecodeRle(L, pixels, pixels + available, out);
  } else {
    for (int fileRow = 0; fileRow < L.Height; ++fileRow) {
      const int y = L.TopDown ? fileRow : L.Height - 1 - fileRow;
      DecodeRow(L, pixels + size_t(fileRow) * srcStride, out.Bits.data() + size_t(y) * size_t(out.Stride));
    }
  }

  if (out.BitsPerPixel == 8) {
    // Indexes past the file's colour table show black, and the palette says so explicitly.
    uint8_t maxIndex = 0;
    for (int y = 0; y < out.Height; ++y) {
      const uint8_t* r = out.Bits.data() + size_t(y) * size_t(out.Stride);
      maxIndex = std::max(maxIndex, *std::max_element(r, r + out.Width));
    }
    if (out.Palette.size() <= maxIndex) out.Palette.resize(size_t(maxIndex) + 1, 0);
  }
  return out;
}

void CheckImageData(const ImageData& image) {
  const int bpp = image.BitsPerPixel;
  if (bpp != 8 && bpp != 24 && bpp != 32)
    throw EInvalidGraphic("Cannot save a bitmap of " + std::to_string(bpp) + " bits per pixel");
  if (image.Width <= 0 || image.Height <= 0) throw EInvalidGraphic("Cannot save an empty bitmap");
  const uint64_t rowBytes = uint64_t(image.Width) * unsigned(bpp / 8);
  if (image.Stride < 0 || uint64_t(image.Stride) < rowBytes ||
      uint64_t(image.Stride) * uint64_t(image.Height) > image.Bits.size() || image.Palette.size() > 256)
    throw EInvalidGraphic("Cannot save a bitmap whose pixel storage does not match its size");
}

std::vector<uint8_t> EncodeBmp(const ImageData& image) {
  CheckImageData(image);
  const int bpp = image.BitsPerPixel;
  const uint64_t rowBytes = uint64_t(image.Width) * unsigned(bpp / 8);
  size_t paletteCount = 0;
  if (bpp == 8) {
    uint8_t maxIndex = 0;
    for (int y = 0; y < image.Height; ++y) {
      const uint8_t* r = image.Bits.data() + size_t(y) * size_t(image.Stride);
      maxIndex = std::max(maxIndex, *std::max_element(r, r + image.Width));
    }
    paletteCount = std::max(image.Palette.size(), size_t(maxIndex) + 1);
  }
  const uint64_t stride = DibStride(uint64_t(image.Width), unsigned(bpp));
  const uint64_t offBits = kFileHeaderSize + kInfoHeaderSize + paletteCount * 4;
  const uint64_t imageSize = stride * uint64_t(image.Height);
  if (offBits + imageSize > UINT32_MAX) throw EInvalidGraphic("Cannot save a bitmap this large as BMP");

  std::vector<uint8_t> out;
  out.reserve(size_t(offBits + imageSize));
  out.push_back('B');
  out.push_back('M');
  Put32(out, uint32_t(offBits + imageSize));
  Put32(out, 0);
  Put32(out, uint32_t(offBits));
  Put32(out, kInfoHeaderSize);
  Put32(out, uint32_t(image.Width));
  Put32(out, uint32_t(image.Height));  // positive: bottom-up
  Put16(out, 1);
  Put16(out, uint32_t(bpp));
  Put32(out, BI_RGB);
  Put32(out, uint32_t(imageSize));
  Put32(out, 0);  // no resolution stated
  Put32(out, 0);
  Put32(out, uint32_t(paletteCount));
  Put32(out, 0);
  for (size_t i = 0; i < paletteCount; ++i) Put32(out, i < image.Palette.size() ? image.Palette[i] & 0xFFFFFF : 0);
  for (int y = image.Height - 1; y >= 0; --y) {
    const uint8_t* r = image.Bits.data() + size_t(y) * size_t(image.Stride);
    out.insert(out.end(), r, r + rowBytes);
    out.insert(out.end(), size_t(stride - rowBytes), 0);
  }
  return out;
}

}  // namespace vcl::detail
