// Fuzz target for the readers and writers of date, time and number texts: every reader must
// either refuse a text or give a value the calendar can decode, and no format string may crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vcl/sysutils.h"

using namespace vcl;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The first byte picks the settings: the date order and the separators.
TFormatSettings SettingsFor(uint8_t selector) {
  TFormatSettings fs = TFormatSettings::Create();
  switch (selector % 4) {
    case 1: fs.ShortDateFormat = "dd.mm.yyyy"; fs.DateSeparator = '.'; fs.DecimalSeparator = ','; break;
    case 2: fs.ShortDateFormat = "yyyy-mm-dd"; fs.DateSeparator = '-'; break;
    case 3: fs.TwoDigitYearCenturyWindow = 0; fs.TimeSeparator = '.'; break;
    default: break;
  }
  return fs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  static bool clockSet = false;
  if (!clockSet) {
    SetNowProvider([] { return EncodeDateTime(2025, 6, 15, 12, 0, 0, 0); });
    clockSet = true;
  }
  const TFormatSettings fs = SettingsFor(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  TDateTime v;
  uint16_t y, m, d, h, n, s, ms;
  if (TryStrToDate(text, v, fs)) {
    DecodeDateTime(v, y, m, d, h, n, s, ms);
    Check(v == static_cast<double>(static_cast<int64_t>(v)));
  }
  if (TryStrToTime(text, v, fs)) Check(v >= 0 && v < 1);
  if (TryStrToDateTime(text, v, fs)) {
    DecodeDateTime(v, y, m, d, h, n, s, ms);
    Check(y >= 1 && y <= 9999);
  }

  double f;
  if (TryStrToFloat(text, f, fs)) {
    Check(f == f);
    // What the writer makes of the value reads back to the same value.
    double back;
    Check(TryStrToFloat(FloatToStrF(f, ffExponent, 17, 0, fs), back, fs) && back == f);
  }
  int64_t i;
  if (TryStrToInt64(text, i)) Check(StrToInt64(IntToStr(i)) == i);

  // The text as a format: date-time formats never raise for a decodable value, Format raises
  // only its conversion error.
  std::string out = FormatDateTime(text, EncodeDateTime(2024, 3, 5, 14, 7, 9, 45), fs);
  Check(out.size() < 64 * (text.size() + 64));
  // Short formats only: a width may reach a megabyte by design, and many of them add up.
  if (text.size() <= 64) {
    try {
      Format(text, {42, 2.5, "str", 'c', -7}, fs);
    } catch (const EConvertError&) {
    }
  }
  Utf8ToAnsi(text);
  AnsiUpperCase(text);
  return 0;
}
