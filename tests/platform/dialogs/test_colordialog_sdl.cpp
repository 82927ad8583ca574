// The colour dialog under the SDL backend (offscreen driver): a real window of its own, operated by
// SDL events at that window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/sdl2/sdl_backend.h"
#include "support/platform_test.h"
#include "vcl/dialogs.h"
#include "vcl/stdctrls.h"

using namespace vcl;
using testsupport::PlatformTest;

namespace {

// Queues a left button down and then up at P, in the window's client coordinates. An ASSERT
// failure here only returns from this helper.
void PushClick(Uint32 Window, TPoint P) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = Window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = P.X;
    e.button.y = P.Y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
}

class SdlDialogTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The variable must be set before SelectBackend starts SDL. The test is skipped where the
    // offscreen driver cannot start.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Application->SelectBackend("sdl")) GTEST_SKIP() << "SDL's offscreen video driver does not start here";
  }
};

// The modal handler only queues the two clicks, and the dialog's own window then handles them.
TEST_F(SdlDialogTest, ASwatchAndOKClickedInTheDialogsWindow) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(clWhite);
  Uint32 window = 0;
  Application->SetModalHandler([&](TCustomForm* f) {
    auto* form = dynamic_cast<TColorDialogForm*>(f);
    ASSERT_NE(form, nullptr);
    window = detail::SdlWindowIdOf(form);
    TRect r = TColorDialogForm::SwatchRect(28);  // pure blue
    // ClientToParent turns grid coordinates into form coordinates, and those are what the window's
    // events carry.
    PushClick(window, form->SwatchGrid()->ClientToParent({r.Left + 4, r.Top + 4}, form));
    PushClick(window, form->OKButton()->ClientToParent({10, 10}, form));
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_NE(window, 0u);
  // TColor keeps red in the low byte and blue in bits 16 to 23, so 0xFF0000 is the pure blue of
  // swatch 28.
  EXPECT_EQ(dialog.Color(), 0xFF0000u);
}

}  // namespace
