// Fuzz target for the form-file reader: every input either reads or raises EReadError with a
// line number, leaving the form as it was; what reads is written, read again and written again to
// the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vcl/forms.h"
#include "vcl/grids.h"
#include "vcl/streaming.h"

using namespace vcl;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_formfile: %s\n%s\n", what, detail.c_str());
  std::abort();
}

const TEventHandlers& Handlers() {
  static const TEventHandlers h = [] {
    TEventHandlers t;
    t.Add<TNotifyEvent>("Click", [](TObject*) {})
        .Add<TNotifyEvent>("Tick", [](TObject*) {})
        .Add<TKeyEvent>("KeyDown", [](TObject*, WORD&, TShiftState) {})
        .Add<TDrawCellEvent>("DrawCell", [](TObject*, int, int, TRect, TGridDrawState) {});
    return t;
  }();
  return h;
}

// Reads Text into a fresh form; false when it raised EReadError (checked to carry its line).
bool Read(TForm& Form, std::string_view Text) {
  try {
    ReadFormText(&Form, Text, Handlers());
    return true;
  } catch (const EFormReadError& e) {
    if (e.Line() < 1 || e.Message().rfind("Line " + std::to_string(e.Line()) + ": ", 0) != 0)
      Fail("error without its line", e.Message());
    if (Form.ComponentCount() != 0) Fail("components left after an error", e.Message());
    if (!Form.Name().empty()) Fail("name kept after an error", e.Message());
    return false;
  } catch (const std::exception& e) {
    Fail("not an EReadError", e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    Application->SelectBackend("headless");
    Application->UseVirtualClock(true);
    return true;
  }();
  (void)ready;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TForm form(nullptr);
  if (!Read(form, text)) return 0;
  std::string first = WriteFormText(&form);
  TForm again(nullptr);
  if (!Read(again, first)) Fail("the writer's text does not read", first);
  std::string second = WriteFormText(&again);
  if (second != first) Fail("the second writing differs", first + "\n----\n" + second);
  return 0;
}
