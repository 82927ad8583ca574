// Fixtures for tests of the platform and the components.
#include "platform_test.h"

#include "vcl/clipbrd.h"
#include "vcl/detail/backend.h"
#include "vcl/detail/input.h"
#include "vcl/detail/user.h"
#include "vcl/themes.h"

namespace testsupport {

void ResetPlatform() {
  using namespace vcl;
  // The backend is switched only when a different one is active.
  if (Application->BackendName() != "headless") Application->SelectBackend("headless");
  Application->UseVirtualClock(true);
  detail::ResetQueues();
  detail::ResetInput();
  detail::ResetKeyboard();
  Application->SetRefuseTimers(false);
  Application->ClearLastException();
  Application->ClearBeepLog();
  Application->SetOnException(nullptr);
  Application->SetModalHandler(nullptr);
  Application->SetPopupHandler(nullptr);
  Application->SetDialogHandler(nullptr);
  Application->SetOnIdle(nullptr);
  Application->ResetTerminated();
  Screen->SetCursor(crDefault);
  // The system style is restored, so colours such as clBtnShadow resolve the same way in every
  // test.
  TStyleManager::TrySetStyle("Windows");
}

std::unique_ptr<vcl::TForm> MakeForm(int ClientWidth, int ClientHeight) {
  // No parent or owner is given; the caller's unique_ptr alone frees the form.
  auto form = std::make_unique<vcl::TForm>(nullptr);
  // With no border, the client area starts at the form's origin.
  form->SetBorderStyle(vcl::bsNone);
  form->SetBounds(0, 0, ClientWidth, ClientHeight);
  form->Show();
  // Processing messages lets the form get its handle and paint once before it is used.
  vcl::Application->ProcessMessages();
  return form;
}

void FormTest::SetUp() {
  PlatformTest::SetUp();
  FormHolder = MakeForm();
  Form = FormHolder.get();
}

void FormTest::TearDown() {
  // The form is destroyed before ResetPlatform runs, so nothing the form left in the queues
  // survives into the next test.
  FormHolder.reset();
  Form = nullptr;
  PlatformTest::TearDown();
}

}  // namespace testsupport
