// Fixtures for tests of the platform and the components: a fresh application state on the virtual
// clock, and a shown form with a handle.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "vcl/automation.h"
#include "vcl/forms.h"

namespace testsupport {

// Puts the application back to a known state: virtual clock on, no queued message or timer, no
// kept exception or handler, input and keyboard released, timers allowed, beep log empty, the system
// style, the headless backend.
void ResetPlatform();

// A form with a handle and no frame, so client and form coordinates agree; shown at (0, 0) and
// painted once. Owned by the caller.
std::unique_ptr<vcl::TForm> MakeForm(int ClientWidth = 200, int ClientHeight = 150);

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetPlatform(); }
  void TearDown() override { ResetPlatform(); }
};

// A PlatformTest with Form ready (MakeForm's defaults); the form and all it owns go in TearDown.
class FormTest : public PlatformTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<vcl::TForm> FormHolder;
  vcl::TForm* Form = nullptr;
};

}  // namespace testsupport
