// Base services: the bit field TBitFld, kept as 64-bit words.
#include <bit>
#include <new>

#include "foundation/orv_core.h"

namespace orv {

void TBitFld::SetSize(int n) {
  if (n < 0) n = 0;
  size_t words = (static_cast<size_t>(n) + 63) / 64;
  try {
    FWords.resize(words, 0);
  } catch (const std::bad_alloc&) {
    throw EORVDStructError("Class TBitFld: not enough memory for " + std::to_string(n) + " bits");
  }
  // Bits past the new end must read as off if the field grows again.
  if (n % 64 != 0) FWords.back() &= (uint64_t{1} << (n % 64)) - 1;
  FSize = n;
}

bool TBitFld::GetBit(int i) const {
  if (i < 0 || i >= FSize) return false;
  return (FWords[static_cast<size_t>(i) / 64] >> (i % 64)) & 1;
}

void TBitFld::SetBit(int i, bool value) {
  if (i < 0 || i >= FSize) return;
  uint64_t mask = uint64_t{1} << (i % 64);
  uint64_t& w = FWords[static_cast<size_t>(i) / 64];
  w = value ? (w | mask) : (w & ~mask);
}

void TBitFld::Clear() {
  for (uint64_t& w : FWords) w = 0;
}

int TBitFld::FirstTrueBit() const {
  for (size_t k = 0; k < FWords.size(); ++k)
    if (FWords[k] != 0) return static_cast<int>(k * 64) + std::countr_zero(FWords[k]);
  return -1;
}

int TBitFld::CountTrueBits() const {
  int n = 0;
  for (uint64_t w : FWords) n += std::popcount(w);
  return n;
}

}  // namespace orv
