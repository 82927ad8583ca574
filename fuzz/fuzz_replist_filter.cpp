// Fuzz target for the report list's filter expressions: the first byte picks the syntax and the
// case rule, the rest is the expression. Every expression compiles or raises EORVRepListError,
// and a compiled one decides a few rows (a regular expression may stop at its match limit).
#include <cstdint>
#include <string>

#include "replist/orv_replist_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto mode = static_cast<orv::TFilterMode>(data[0] % 3);
  const bool ignoreCase = (data[0] & 4) != 0;
  const std::string expr(reinterpret_cast<const char*>(data + 1), size - 1);
  static orv::TStringArray* cells = [] {
    auto* s = new orv::TStringArray();
    s->Resize(2, 3);
    s->SetString(1, 1, "red apple");
    s->SetString(2, 1, "AND \"quoted\"");
    s->SetString(1, 2, std::string(200, 'a') + "!");
    s->SetString(2, 2, "M\xFCller (x)");
    s->SetString(1, 3, "");
    return s;
  }();
  try {
    const orv::TRLFilter f(expr, mode, ignoreCase);
    for (int r = 1; r <= 3; ++r) f.MatchesRow(*cells, r, {1, 2}, {false, false, true});
  } catch (const orv::EORVRepListError&) {
  }
  return 0;
}
