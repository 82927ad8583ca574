// Fuzz target for the form-file reader: every input either reads or raises EReadError with a
// line number, leaving the form as it was; what reads is written, read again and written again to
// the same text. Like a program, it offers handlers for several sender classes; once a form reads,
// its events are raised (created, shown and painted, timers run, controls and menu items clicked),
// and a handler that meets a sender of another class than it was registered for aborts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "vcl/automation.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/grids.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"

using namespace vcl;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_formfile: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// The sender as the class the handler was registered for; a mismatch is the fault this target
// looks for. The handler then touches the object as a program's handler would.
template <class T>
T* Expect(TObject* Sender, const char* Handler) {
  auto* typed = dynamic_cast<T*>(Sender);
  if (typed == nullptr)
    Fail("a handler met a sender of the wrong class",
         std::string(Handler) + " got " + (Sender != nullptr ? Sender->ClassName() : std::string("nil")));
  return typed;
}

const TEventHandlers& Handlers() {
  static const TEventHandlers h = [] {
    TEventHandlers t;
    t.Add<TNotifyEvent>("Click", [](TObject*) {})
        .Add<TNotifyEvent, TForm>("FormCreate", [](TObject* s) { Expect<TForm>(s, "FormCreate")->ClientWidth(); })
        .Add<TNotifyEvent, TTimer>("Tick", [](TObject* s) { Expect<TTimer>(s, "Tick")->Interval(); })
        .Add<TNotifyEvent, TButton>("ButtonClick", [](TObject* s) { Expect<TButton>(s, "ButtonClick")->Caption(); })
        .Add<TNotifyEvent, TMenuItem>("MenuClick",
                                      [](TObject* s) {
                                        auto* item = Expect<TMenuItem>(s, "MenuClick");
                                        item->SetChecked(!item->Checked());
                                      })
        .Add<TNotifyEvent, TDateTimePicker>("PickerChange",
                                            [](TObject* s) { Expect<TDateTimePicker>(s, "PickerChange")->DisplayText(); })
        .Add<TNotifyEvent, TCustomEdit>("EditChange", [](TObject* s) { Expect<TCustomEdit>(s, "EditChange")->Text(); })
        .Add<TKeyEvent, TWinControl>("KeyDown",
                                     [](TObject* s, WORD&, TShiftState) { Expect<TWinControl>(s, "KeyDown")->Handle(); })
        .Add<TDrawCellEvent, TDrawGrid>("DrawCell", [](TObject* s, int, int, TRect, TGridDrawState) {
          Expect<TDrawGrid>(s, "DrawCell")->Canvas();
        });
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

// Raises what events a short run of the program would: OnCreate, painting, timers, clicks on the
// first controls and menu items. Exceptions from the components themselves are theirs to raise.
void RaiseEvents(TForm& Form) {
  try {
    Form.DoCreate();
    // A form larger than this still reads and paints its controls' arithmetic in the sanitizer
    // builds through smaller forms; showing it would only cost the fuzzer time.
    if (Form.ClientWidth() > 2000 || Form.ClientHeight() > 2000) return;
    Form.Show();
    Application->AdvanceTime(300);
    Application->ProcessMessages();
    const int n = std::min(Form.ComponentCount(), 40);
    for (int i = 0; i < n; ++i) {
      TComponent* c = Form.Components(i);
      if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        item->Click();
      } else if (auto* control = dynamic_cast<TControl*>(c); control != nullptr && control->Visible()) {
        Automation::Click(control);
      }
    }
    Application->ProcessMessages();
  } catch (const Exception&) {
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
  RaiseEvents(form);
  return 0;
}
