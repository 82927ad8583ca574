// Fuzz target for TNumIO: any sequence of edits with any bytes leaves a text that Value reads, and a
// text that changed was accepted (within the range or 0, in the input format).
//
// Input: byte 0 chooses the input format (bits 0-2) and the separator mode (bits 3-4); byte 1 the
// fixed-point decimals (bits 0-2, plus 1) and the range (bits 3-4). The rest is a list of edits
// separated by "\n": an edit's first byte places the selection (its start is the byte modulo the
// length + 1, and bit 7 selects one character more), the other bytes replace the selection as the
// user's typing or pasting does. An edit whose first byte is 0xFF writes Value instead, read from
// its bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "numeric/orv_numio.h"

using namespace orv;

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "fuzz_numio: %s for \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

void Require(bool ok, const char* what, std::string_view text) {
  if (!ok) Fail(what, text);
}

// The field may only show texts Value can read; texts it accepted from the user lie in its range
// (or are 0) and, in itFixPoint, carry exactly the set decimals.
void CheckField(const TNumIO& field, bool userChanged) {
  const std::string& text = field.Text();
  const double value = field.Value();
  Require(std::isfinite(value) && std::fabs(value) <= uc_MaxDouble, "Value out of range", text);
  if (text.empty()) return;
  double converted = 0;
  Require(field.ConvertNumString(text, converted), "the field shows a text it refuses", text);
  Require(converted == value, "Value reads another number than the check", text);
  if (!userChanged) return;
  Require((value >= field.RangeLow() && value <= field.RangeHigh()) || value == 0, "accepted outside the range",
          text);
  if (field.InputFormat() == itFixPoint) {
    const size_t sep = text.find_first_of(".,");
    Require(sep != std::string::npos && text.size() - sep - 1 == static_cast<size_t>(field.FixPointDecPlaces()),
            "fixed-point text without its decimals", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const double kRanges[][2] = {{-uc_MaxDouble, uc_MaxDouble}, {0, 0}, {-10, 10}, {1, 100}};
  const auto field = std::make_unique<TNumIO>(nullptr);
  field->SetInputFormat(static_cast<TInFormat>(data[0] & 7));
  field->SetDecPlaceSep(static_cast<TDecPSep>((data[0] >> 3) & 3));
  field->SetFixPointDecPlaces((data[1] & 7) + 1);
  field->SetRangeHigh(kRanges[(data[1] >> 3) & 3][1]);
  field->SetRangeLow(kRanges[(data[1] >> 3) & 3][0]);

  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view edit = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (edit.empty()) continue;
    const std::string before = field->Text();
    const uint8_t place = static_cast<uint8_t>(edit[0]);
    edit.remove_prefix(1);
    if (place == 0xFF) {
      int pos = 1;
      field->SetValue(static_cast<double>(ScanFloatText(edit, true, sepPoint, pos)));
      CheckField(*field, false);
      continue;
    }
    field->SetSelStart(place % (field->GetTextLen() + 1));
    field->SetSelLength(place >> 7);
    field->SetSelText(std::string(edit));
    CheckField(*field, field->Text() != before);
  }
  return 0;
}
