// The SDL2 backend under SDL's offscreen video driver: a shown form gets a window, SDL events pushed
// at that window come down the input road, the window shows the form's pixels, closing it closes the
// form.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "backend/sdl2/sdl_backend.h"
#include "support/platform_test.h"
#include "vcl/detail/backend.h"

using namespace vcl;
using testsupport::PlatformTest;

namespace {

class SdlTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Application->SelectBackend("sdl")) GTEST_SKIP() << "SDL's offscreen video driver does not start here";
  }
};

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event Button(Uint32 Type, Uint32 Window, int X, int Y) {
  SDL_Event e{};
  e.type = Type;
  e.button.windowID = Window;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = Type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = X;
  e.button.y = Y;
  return e;
}

}  // namespace

TEST_F(SdlTest, AShownFormGetsAWindowAndItsControlsGetSdlClicks) {
  EXPECT_EQ(Application->BackendName(), "sdl");
  auto form = testsupport::MakeForm(120, 80);
  auto* box = new TGraphicControl(form.get());
  box->SetBounds(10, 10, 40, 40);
  box->SetParent(form.get());
  int clicks = 0;
  TPoint downAt;
  box->SetOnClick([&](TObject*) { ++clicks; });
  box->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int x, int y) { downAt = {x, y}; });

  Uint32 id = detail::SdlWindowIdOf(form.get());
  ASSERT_NE(id, 0u);
  Push(Button(SDL_MOUSEBUTTONDOWN, id, 20, 25));
  Push(Button(SDL_MOUSEBUTTONUP, id, 20, 25));
  Application->ProcessMessages();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downAt, TPoint(10, 15));

  // Typed text arrives as characters at the form, which has no focused control.
  std::u32string typed;
  form->SetOnKeyPress([&](TObject*, char32_t& k) { typed += k; });
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = id;
  std::strcpy(t.text.text, "a\xC3\xA9");
  Push(t);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.windowID = id;
  k.key.keysym.sym = SDLK_RETURN;
  Push(k);
  Application->ProcessMessages();
  EXPECT_EQ(typed, U"a\u00E9\r");

  // The window shows the form's surface.
  form->SetColor(clRed);
  Application->ProcessMessages();
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(detail::CurrentBackend().CaptureWindow(form.get(), pixels, w, h));
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 80);
  EXPECT_EQ(pixels[static_cast<size_t>(70 * w + 100)] & 0xFFFFFF, 0xFF0000u);

  // Closing the window closes the form.
  SDL_Event c{};
  c.type = SDL_WINDOWEVENT;
  c.window.windowID = id;
  c.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(c);
  Application->ProcessMessages();
  EXPECT_FALSE(form->Visible());
}

TEST_F(SdlTest, ClosingTheMainWindowEndsRun) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetBounds(0, 0, 100, 60);
  Application->UseVirtualClock(false);
  HWND wnd = AllocateHWnd([main](TMessage& m) {
    if (m.Msg != WM_TIMER) return;
    SDL_Event c{};
    c.type = SDL_WINDOWEVENT;
    c.window.windowID = detail::SdlWindowIdOf(main);
    c.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&c);
  });
  SetTimer(wnd, 1, 20, nullptr);
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  DeallocateHWnd(wnd);
  delete main;
}
