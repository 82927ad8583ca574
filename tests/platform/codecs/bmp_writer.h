// Builds BMP files field by field, so tests can make valid files of every kind and break them on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace codectest {

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kJpeg = 4, kAlphaBitfields = 6 };

struct BmpSpec {
  uint32_t HeaderSize = 40;         // 12 (core), 40, 52, 56, 108 or 124
  int32_t Width = 1;
  int32_t Height = 1;               // negative: top-down
  uint16_t Planes = 1;
  uint16_t Bpp = 24;
  uint32_t Compression = kRgb;
  uint32_t ColorsUsed = 0;
  std::vector<uint32_t> Masks;      // after a 40-byte header, inside the longer ones
  std::vector<uint32_t> Palette;    // 0x00RRGGBB: quads, or triples for a core header
  std::vector<uint8_t> Pixels;      // the pixel data exactly as stored
  std::optional<uint32_t> OffBits;  // default: right after the palette
  uint32_t Gap = 0;                 // bytes of junk between the palette and the pixels
};

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

inline std::vector<uint8_t> BuildBmp(const BmpSpec& s) {
  std::vector<uint8_t> b{'B', 'M'};
  Put32(b, 0);  // file size, patched below
  Put32(b, 0);
  Put32(b, 0);  // pixel offset, patched below
  Put32(b, s.HeaderSize);
  if (s.HeaderSize == 12) {
    Put16(b, uint32_t(s.Width));
    Put16(b, uint32_t(s.Height));
    Put16(b, s.Planes);
    Put16(b, s.Bpp);
  } else {
    Put32(b, uint32_t(s.Width));
    Put32(b, uint32_t(s.Height));
    Put16(b, s.Planes);
    Put16(b, s.Bpp);
    Put32(b, s.Compression);
    Put32(b, uint32_t(s.Pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, s.ColorsUsed);
    Put32(b, 0);
    for (uint32_t i = 0; i < (s.HeaderSize - 40) / 4; ++i)
      Put32(b, i < s.Masks.size() ? s.Masks[i] : 0);
  }
  if (s.HeaderSize == 40)
    for (uint32_t m : s.Masks) Put32(b, m);
  for (uint32_t c : s.Palette) {
    b.push_back(uint8_t(c));
    b.push_back(uint8_t(c >> 8));
    b.push_back(uint8_t(c >> 16));
    if (s.HeaderSize != 12) b.push_back(0);
  }
  b.insert(b.end(), s.Gap, 0xEE);
  const uint32_t off = s.OffBits.value_or(uint32_t(b.size()));
  b.insert(b.end(), s.Pixels.begin(), s.Pixels.end());
  for (int i = 0; i < 4; ++i) {
    b[2 + i] = uint8_t(b.size() >> (8 * i));
    b[10 + i] = uint8_t(off >> (8 * i));
  }
  return b;
}

// Rows of stored bytes, each padded to 4 bytes, concatenated in the order given.
inline std::vector<uint8_t> PadRows(const std::vector<std::vector<uint8_t>>& rows) {
  std::vector<uint8_t> out;
  for (const auto& r : rows) {
    out.insert(out.end(), r.begin(), r.end());
    out.insert(out.end(), (4 - r.size() % 4) % 4, 0);
  }
  return out;
}

}  // namespace codectest
