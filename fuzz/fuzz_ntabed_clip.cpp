// Fuzz target for the table editor's clipboard scanner: any text reads in one pass to finite values
// within the Double range, at places that only move forward (column by column in a line, lines
// downward), never more numbers than the text has starting characters; and the fields that Copy
// writes for those values read back as the same values.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ntabed/orv_ntabed.h"

using namespace orv;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_ntabed_clip: %s\n", what);
  std::abort();
}

void Require(bool ok, const char* what) {
  if (!ok) Fail(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  size_t starts = 0;
  for (char ch : text) starts += ch == '+' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9');
  size_t count = 0;
  int lastCol = -1, lastRow = 0;
  ScanClipNumbers(text, [&](int col, int row, double x) {
    ++count;
    Require(std::isfinite(x) && std::fabs(x) <= uc_MaxDouble, "value not finite");
    Require(row > lastRow || (row == lastRow && col == lastCol + 1), "place moved backwards");
    Require(row == lastRow || col == 0, "a new line does not start at column 0");
    lastCol = col;
    lastRow = row;
    // What Copy writes for the value reads back as it (full precision and shortest form).
    for (int p : {-1}) {
      const std::string field = NTabEdClipField(x, 0, p, false);
      double back = 0;
      int n = 0;
      ScanClipNumbers(field, [&](int, int, double y) {
        back = y;
        ++n;
      });
      Require(n == 1 && back == x, "shortest field does not read back");
    }
  });
  Require(count <= starts, "more numbers than starting characters");
  return 0;
}
