// Popup menus under the SDL backend (offscreen driver): each level is a window of its own; SDL
// events at those windows choose items, a press over the parent level or outside the menu reaches
// the running level, and keys typed at the form's window operate the menu.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backend/sdl2/sdl_backend.h"
#include "support/platform_test.h"
#include "vcl/menus.h"

using namespace vcl;
using testsupport::PlatformTest;

namespace {

// SDL_PushEvent returns 1 only when the event was queued; any other result fails the test with
// SDL's error text, though the ASSERT returns only from this helper and not from the test.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Value-initialising the event zeroes every field not set here. The tests push a press and then a
// release at the same point to make one left click in the window with that SDL id.
void PushButton(Uint32 Window, TPoint P, bool Down) {
  SDL_Event e{};
  e.type = Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = Window;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = Down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = P.X;
  e.button.y = P.Y;
  Push(e);
}

// Only the window and position are set, so the relative motion and the button state stay zero.
void PushMove(Uint32 Window, TPoint P) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = Window;
  e.motion.x = P.X;
  e.motion.y = P.Y;
  Push(e);
}

// Each call queues a key down followed by its release, so it makes one full keystroke. Only the
// keycode is set; the scancode and modifiers stay zero.
void PushKey(Uint32 Window, SDL_Keycode Key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = Window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = Key;
    Push(e);
  }
}

class SdlMenuTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // The offscreen driver is put in the environment before the backend is selected, so SDL can
    // find it when the backend starts video.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!Application->SelectBackend("sdl")) GTEST_SKIP() << "SDL's offscreen video driver does not start here";
    Form = testsupport::MakeForm(300, 200);
    Menu = new TPopupMenu(Form.get());
    // The items are Copy, Paste and Mark, in rows 0 to 2, and Mark gets Range and Row. Each click
    // appends the item's caption to Clicked; the captions are string literals, so the lambdas
    // never outlive them.
    for (const char* c : {"Copy", "Paste", "Mark"}) {
      auto* item = new TMenuItem(Menu);
      item->SetCaption(c);
      item->SetOnClick([this, c](TObject*) { Clicked.push_back(c); });
      Menu->Items()->Add(item);
    }
    TMenuItem* mark = Menu->Items()->Find("Mark");
    for (const char* c : {"Range", "Row"}) {
      auto* item = new TMenuItem(Menu);
      item->SetCaption(c);
      item->SetOnClick([this, c](TObject*) { Clicked.push_back(c); });
      mark->Add(item);
    }
  }
  void TearDown() override {
    // The form, and the menu it owns, are freed before the base teardown runs.
    Form.reset();
    PlatformTest::TearDown();
  }
  // The centre of a row is in the window's client coordinates, using integer halves: a row at
  // 0..100 x 20..40 gives (50, 30).
  static TPoint Middle(TMenuWindow* W, int Row) {
    TRect r = W->ItemRect(Row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  std::unique_ptr<TForm> Form;
  TPopupMenu* Menu = nullptr;
  std::vector<std::string> Clicked;
};

TEST_F(SdlMenuTest, AClickInTheMenusWindowChoosesTheItem) {
  Uint32 shownAs = 0;
  // The handler only queues the events, and the choice shows in Clicked once Popup has returned.
  Application->SetModalHandler([&](TCustomForm* f) {
    auto* w = dynamic_cast<TMenuWindow*>(f);
    ASSERT_NE(w, nullptr);
    shownAs = detail::SdlWindowIdOf(w);
    EXPECT_EQ(w->Left(), 50);
    EXPECT_EQ(w->Top(), 40);
    PushMove(shownAs, Middle(w, 1));
    PushButton(shownAs, Middle(w, 1), true);
    PushButton(shownAs, Middle(w, 1), false);
  });
  Menu->Popup(50, 40);
  EXPECT_NE(shownAs, 0u);
  EXPECT_NE(shownAs, detail::SdlWindowIdOf(Form.get()));
  EXPECT_EQ(Clicked, std::vector<std::string>{"Paste"});
}

TEST_F(SdlMenuTest, APressOverTheParentLevelGoesBackThereAndAPressOutsideCloses) {
  std::vector<int> levels;
  Application->SetModalHandler([&](TCustomForm* f) {
    auto* w = dynamic_cast<TMenuWindow*>(f);
    ASSERT_NE(w, nullptr);
    // The first call sees the top level; the move over Mark opens the submenu, which is a second
    // modal call.
    levels.push_back(w->ParentWindow() == nullptr ? 0 : 1);
    if (w->ParentWindow() == nullptr) {
      PushMove(detail::SdlWindowIdOf(w), Middle(w, 2));  // over Mark: its submenu opens
      return;
    }
    // In the submenu: a click on the parent's Copy, at the parent's window.
    TMenuWindow* parent = w->ParentWindow();
    Uint32 pid = detail::SdlWindowIdOf(parent);
    // The press is sent to the parent's window id at the parent's own coordinates.
    PushButton(pid, Middle(parent, 0), true);
    PushButton(pid, Middle(parent, 0), false);
  });
  Menu->Popup(20, 20);
  EXPECT_EQ(levels, (std::vector<int>{0, 1}));
  EXPECT_EQ(Clicked, std::vector<std::string>{"Copy"});

  // A press on the form's own window, outside the menu, closes it with nothing chosen.
  Clicked.clear();
  Application->SetModalHandler([&](TCustomForm*) {
    Uint32 fid = detail::SdlWindowIdOf(Form.get());
    // The point (250, 180) lies inside the 300x200 form but away from the menu opened at (20, 20).
    PushButton(fid, {250, 180}, true);
    PushButton(fid, {250, 180}, false);
  });
  Menu->Popup(20, 20);
  EXPECT_TRUE(Clicked.empty());
}

TEST_F(SdlMenuTest, KeysTypedAtTheFormsWindowOperateTheMenu) {
  Application->SetModalHandler([&](TCustomForm* f) {
    // The cast assumes that every modal form shown here is a menu window.
    if (dynamic_cast<TMenuWindow*>(f)->ParentWindow() != nullptr) {
      PushKey(detail::SdlWindowIdOf(Form.get()), SDLK_DOWN);
      PushKey(detail::SdlWindowIdOf(Form.get()), SDLK_RETURN);
      return;
    }
    Uint32 fid = detail::SdlWindowIdOf(Form.get());
    // With three items and none current, Up wraps to the last one.
    PushKey(fid, SDLK_UP);     // Mark
    PushKey(fid, SDLK_RIGHT);  // its submenu, with Range current
  });
  Menu->Popup(20, 20);
  EXPECT_EQ(Clicked, std::vector<std::string>{"Row"});
}

}  // namespace
