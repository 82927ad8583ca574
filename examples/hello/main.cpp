// hello: reads a form naming a numeric label and a report list, fills the list and writes the
// form as a picture (hello.png, or the file given), without a display.
#include <cstdio>

#include "foundation/orv_components.h"
#include "replist/orv_replist_view.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

const char* const kForm = R"(object HelloForm: TForm
  ClientWidth = 320
  ClientHeight = 150
  object Total: TNumLab
    Left = 8
    Top = 8
    LeftText = 'Total'
    RightText = 'kg'
    Value = 1234.5
  end
  object Parts: TReportListView
    Left = 8
    Top = 40
    Width = 304
    Height = 100
    NrOfColumns = 2
    NrOfRows = 2
  end
end)";

int main(int argc, char** argv) {
  orv::RegisterAllComponents();  // the form file names the classes: link every component
  vcl::Application->SelectBackend("headless");
  vcl::TForm form(nullptr);
  vcl::ReadFormText(&form, kForm, vcl::TEventHandlers());
  auto* parts = dynamic_cast<orv::TReportListView*>(form.FindComponent("Parts"));
  if (parts == nullptr) return 1;
  parts->SetHeader(1, "Part");
  parts->SetHeader(2, "Mass");
  parts->SetElem(1, 1, "Frame");
  parts->SetElem(2, 1, "1200.0");
  parts->SetElem(1, 2, "Wheels");
  parts->SetElem(2, 2, "34.5");
  form.Show();
  vcl::Application->ProcessMessages();
  form.SaveToPNGFile(argc > 1 ? argv[1] : "hello.png");
  std::printf("hello: wrote %s\n", argc > 1 ? argv[1] : "hello.png");
  return 0;
}
