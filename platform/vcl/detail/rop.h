// Raster operation codes and their evaluation on pixel values: the binary mixes of pens and brushes
// (R2_*) and the ternary operations of blits (SRCCOPY ...), bitwise on the 24 colour bits.
#pragma once

#include <cstdint>

namespace vcl::detail {

// Binary raster operations. A code is 1 + the 4-bit truth table over pen P (1100b) and destination
// D (1010b): R2_MASKPEN (P & D) has table 1000b, code 9.
constexpr int R2_BLACK = 1;         // 0
constexpr int R2_NOTMERGEPEN = 2;   // ~(P | D)
constexpr int R2_MASKNOTPEN = 3;    // D & ~P
constexpr int R2_NOTCOPYPEN = 4;    // ~P
constexpr int R2_MASKPENNOT = 5;    // P & ~D
constexpr int R2_NOT = 6;           // ~D
constexpr int R2_XORPEN = 7;        // P ^ D
constexpr int R2_NOTMASKPEN = 8;    // ~(P & D)
constexpr int R2_MASKPEN = 9;       // P & D
constexpr int R2_NOTXORPEN = 10;    // ~(P ^ D)
constexpr int R2_NOP = 11;          // D
constexpr int R2_MERGENOTPEN = 12;  // D | ~P
constexpr int R2_COPYPEN = 13;      // P
constexpr int R2_MERGEPENNOT = 14;  // P | ~D
constexpr int R2_MERGEPEN = 15;     // P | D
constexpr int R2_WHITE = 16;        // all ones

// Ternary raster operations. Bits 16..23 hold the truth table over pattern P (0xF0), source S (0xCC)
// and destination D (0xAA); the low word is the operation's encoding and is not used here.
constexpr uint32_t BLACKNESS = 0x00000042;    // 0
constexpr uint32_t NOTSRCERASE = 0x001100A6;  // ~(S | D)
constexpr uint32_t NOTSRCCOPY = 0x00330008;   // ~S
constexpr uint32_t SRCERASE = 0x00440328;     // S & ~D
constexpr uint32_t DSTINVERT = 0x00550009;    // ~D
constexpr uint32_t PATINVERT = 0x005A0049;    // P ^ D
constexpr uint32_t SRCINVERT = 0x00660046;    // S ^ D
constexpr uint32_t SRCAND = 0x008800C6;       // S & D
constexpr uint32_t MERGEPAINT = 0x00BB0226;   // ~S | D
constexpr uint32_t MERGECOPY = 0x00C000CA;    // P & S
constexpr uint32_t SRCCOPY = 0x00CC0020;      // S
constexpr uint32_t SRCPAINT = 0x00EE0086;     // S | D
constexpr uint32_t PATCOPY = 0x00F00021;      // P
constexpr uint32_t PATPAINT = 0x00FB0A09;     // P | ~S | D
constexpr uint32_t WHITENESS = 0x00FF0062;    // all ones

// The colour bits of a pixel; every result of an operation has 0 in the top byte.
constexpr uint32_t kRgbMask = 0x00FFFFFF;

constexpr bool IsValidRop2(int rop2) { return rop2 >= R2_BLACK && rop2 <= R2_WHITE; }
constexpr unsigned Rop3Table(uint32_t rop3) { return (rop3 >> 16) & 0xFF; }

// Whether the result depends on the source, the destination, the pattern: an operand matters when
// the two halves of the table it splits differ.
constexpr bool Rop3UsesSource(uint32_t rop3) {
  unsigned t = Rop3Table(rop3);
  return ((t >> 2) & 0x33) != (t & 0x33);
}
constexpr bool Rop3UsesDest(uint32_t rop3) {
  unsigned t = Rop3Table(rop3);
  return ((t >> 1) & 0x55) != (t & 0x55);
}
constexpr bool Rop3UsesPattern(uint32_t rop3) {
  unsigned t = Rop3Table(rop3);
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// The plain reading of a truth table: every result bit is the table bit numbered by the operand
// bits, summed here as the OR of the minterms the table selects. This is the reference the fast
// paths are tested against.
constexpr uint32_t EvalRop3(uint32_t rop3, uint32_t p, uint32_t s, uint32_t d) {
  unsigned t = Rop3Table(rop3);
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (t & (1u << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r & kRgbMask;
}

// The binary operation rop2 (1..16) of pen colour p over destination d. An out-of-range code
// leaves d as it is, as R2_NOP does; FillRect refuses such a code outright.
constexpr uint32_t EvalRop2(int rop2, uint32_t p, uint32_t d) {
  if (!IsValidRop2(rop2)) return d;
  unsigned t = static_cast<unsigned>(rop2 - 1);
  uint32_t r = 0;
  for (unsigned i = 0; i < 4; ++i) {
    if (t & (1u << i)) r |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
  }
  return r & kRgbMask;
}

// A binary operation with its pen fixed, reduced to d' = (d & And) ^ Xor. Per bit a function of one
// variable is 0, 1, d or ~d, so two masks capture any of the 16 codes; spans are mixed with one AND
// and one XOR per pixel. And == 0 means the result does not depend on d (a solid fill).
struct Rop2Mix {
  uint32_t And = kRgbMask;
  uint32_t Xor = 0;

  constexpr uint32_t Apply(uint32_t d) const { return (d & And) ^ Xor; }
  constexpr bool IsNop() const { return And == kRgbMask && Xor == 0; }

  // rop2 must be valid; an invalid code gives the no-op mix.
  static constexpr Rop2Mix Make(int rop2, uint32_t pen) {
    if (!IsValidRop2(rop2)) return {};
    unsigned t = static_cast<unsigned>(rop2 - 1);
    auto bit = [t](unsigned i) -> uint32_t { return (t >> i) & 1 ? ~0u : 0u; };
    // f(p, d) is table bit (p << 1 | d); Xor holds f(p, 0), And holds f(p, 0) ^ f(p, 1).
    uint32_t x = (pen & bit(2)) | (~pen & bit(0));
    uint32_t a = (pen & (bit(2) ^ bit(3))) | (~pen & (bit(0) ^ bit(1)));
    return {a & kRgbMask, x & kRgbMask};
  }
};

// A ternary operation with its pattern fixed, in algebraic normal form over S and D:
// r = Const ^ (s & S) ^ (d & D) ^ (s & d & SD). Every function of two bits has this form, so one
// SSE2 kernel evaluates any of the 256 operations; a zero mask means that operand is not read.
struct Rop3Mix {
  uint32_t Const = 0;
  uint32_t S = 0;
  uint32_t D = 0;
  uint32_t SD = 0;

  constexpr uint32_t Apply(uint32_t s, uint32_t d) const {
    return Const ^ (s & S) ^ (d & D) ^ (s & d & SD);
  }
  constexpr bool ReadsSource() const { return (S | SD) != 0; }
  constexpr bool ReadsDest() const { return (D | SD) != 0; }
  // The result is the source itself (SRCCOPY, or any table that reduces to it).
  constexpr bool IsSourceCopy() const { return S == kRgbMask && (Const | D | SD) == 0; }
  // The fill that mixes a binary operation into the destination.
  static constexpr Rop3Mix Fill(const Rop2Mix& m) { return {m.Xor, 0, m.And, 0}; }

  static constexpr Rop3Mix Make(uint32_t rop3, uint32_t pattern) {
    unsigned t = Rop3Table(rop3);
    // f(s, d) for pattern bit p is table bit (p << 2 | s << 1 | d).
    auto coeffs = [t](unsigned p, uint32_t out[4]) {
      auto f = [t, p](unsigned s, unsigned d) { return (t >> (p << 2 | s << 1 | d)) & 1u; };
      unsigned c[4] = {f(0, 0), f(1, 0) ^ f(0, 0), f(0, 1) ^ f(0, 0),
                       f(0, 0) ^ f(0, 1) ^ f(1, 0) ^ f(1, 1)};
      for (int k = 0; k < 4; ++k) out[k] = c[k] ? ~0u : 0u;
    };
    uint32_t on[4] = {}, off[4] = {};
    coeffs(1, on);
    coeffs(0, off);
    auto pick = [pattern, &on, &off](int k) { return ((pattern & on[k]) | (~pattern & off[k])) & kRgbMask; };
    return {pick(0), pick(1), pick(2), pick(3)};
  }
};

}  // namespace vcl::detail
