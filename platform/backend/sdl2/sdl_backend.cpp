// The SDL2 backend: each shown form in a window of its client size, presented through a streaming
// texture; SDL mouse, wheel, key and text events fed into the input road; the system clipboard and
// cursor.
//
// Menus and modal forms. A menu window (TMenuWindow) gets a borderless popup-menu window that
// stays on top and takes no keyboard focus from the system. While a modal form runs, keys typed in
// any of our windows go to it, as the keyboard belongs to a modal dialog; while the modal form is a
// menu level, the pointer's moves and presses over our other windows go to it as well (at the same
// screen point), so that the menu follows the pointer over its parent levels and closes on a press
// outside.
#include "backend/sdl2/sdl_backend.h"

#include <SDL.h>

#include <unordered_map>

#include "vcl/detail/backend.h"
#include "vcl/controls_impl.h"
#include "vcl/detail/input.h"
#include "vcl/detail/user.h"
#include "vcl/forms.h"
#include "vcl/menus.h"

namespace vcl::detail {

namespace {

// Letters and digits map to their ASCII upper-case and digit codes, which are also the Windows
// virtual-key codes for those keys. F1 to F12 and keypad 1 to 9 map by offset: SDLK_F3 is VK_F1 +
// 2. Keypad 0 is handled in the switch because the range covers only 1 to 9. A key with no mapping
// yields 0, and Handle drops key events that give 0.
WORD VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<WORD>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<WORD>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<WORD>(VK_F1 + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<WORD>(VK_NUMPAD1 + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_MINUS: return VK_OEM_MINUS;
    // The unshifted '=' key is the key Windows reports as VK_OEM_PLUS; the bracket, slash, quote
    // and backquote keys likewise take their OEM codes.
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_END: return VK_END;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_UP: return VK_UP;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    default: return 0;
  }
}

// Cursor ids with no SDL counterpart, including crDefault and crArrow, fall back to the arrow.
// Split cursors share the matching resize arrows.
SDL_SystemCursor SystemCursor(int c) {
  switch (c) {
    case crIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case crCross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crSizeWE: case crHSplit: return SDL_SYSTEM_CURSOR_SIZEWE;
    case crSizeNS: case crVSplit: return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case crSizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case crSizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case crHandPoint: return SDL_SYSTEM_CURSOR_HAND;
    case crHourGlass: case crSQLWait: return SDL_SYSTEM_CURSOR_WAIT;
    case crAppStart: return SDL_SYSTEM_CURSOR_WAITARROW;
    case crNo: case crNoDrop: return SDL_SYSTEM_CURSOR_NO;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::vector<char32_t> CodePoints(const char* s) {
  std::vector<char32_t> out;
  for (size_t i = 0; s[i] != '\0';) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
    // 11110xxx is 4. A continuation byte or an invalid lead byte gives 0 and is reported as
    // U+FFFD.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // The mask keeps the lead byte's payload bits. For "é" (C3 A9), len is 2 and the mask is 0xFF
    // >> 3 = 0x1F, so ch starts at 0x03. The continuation byte then adds 0x29, giving 0x03 << 6 |
    // 0x29 = 0xE9.
    char32_t ch = len == 1 ? b : (b & (0xFF >> (len + 1)));
    bool ok = len > 0;
    for (int k = 1; ok && k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      // A terminating '\0' also fails this test, so a sequence cut short at the end never reads
      // past the string.
      if ((c & 0xC0) != 0x80) ok = false;
      ch = (ch << 6) | (c & 0x3F);
    }
    out.push_back(ok ? ch : 0xFFFD);
    // After a bad sequence only the lead byte is skipped, so decoding picks up again at the next
    // byte.
    i += ok ? static_cast<size_t>(len) : 1;
  }
  return out;
}

class SdlBackend final : public Backend {
 public:
  SdlBackend() {
    // Closing or hiding the last window must not make SDL post SDL_QUIT, which Handle turns into
    // Application->Terminate.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Without a display (the offscreen driver) there is nothing to accelerate: software rendering
    // into the driver's own framebuffer spares loading the GL libraries.
    if (Offscreen()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Enables the SDL_TEXTINPUT events that Handle turns into InputChar calls.
    SDL_StartTextInput();
  }

  ~SdlBackend() override {
    // Each window's texture, renderer and SDL window go before the cursors; the cursors are
    // created lazily by SetCursor.
    for (auto& [form, w] : FWindows) Destroy(w);
    FWindows.clear();
    for (auto& [id, c] : FCursors) SDL_FreeCursor(c);
    // SDL's video stays initialised for the life of the process: the libraries it loads keep memory
    // that a shutdown would leave unreachable, and a later switch back starts at once.
  }

  const char* Name() const override { return "sdl"; }
  bool Interactive() const override { return true; }

  void FormShown(TCustomForm* Form) override {
    // Ensure creates the window hidden on first use. If creation failed, Sdl stays null and the
    // form gets no window.
    Window& w = Ensure(Form);
    if (w.Sdl == nullptr) return;
    SDL_ShowWindow(w.Sdl);
    Present(Form);
  }

  void FormHidden(TCustomForm* Form) override {
    if (auto it = FWindows.find(Form); it != FWindows.end() && it->second.Sdl != nullptr) SDL_HideWindow(it->second.Sdl);
  }

  void FormDestroyed(TCustomForm* Form) override {
    if (auto it = FWindows.find(Form); it != FWindows.end()) {
      Destroy(it->second);
      FWindows.erase(it);
    }
  }

  void FormChanged(TCustomForm* Form) override {
    auto it = FWindows.find(Form);
    if (it == FWindows.end() || it->second.Sdl == nullptr) return;
    SDL_Window* sdl = it->second.Sdl;
    SDL_SetWindowTitle(sdl, Form->Caption().c_str());
    // SDL windows need a size of at least 1. Size and position are requested only when they differ
    // from the window's current ones, so an unchanged form issues no window requests.
    int cw = std::max(Form->ClientWidth(), 1), ch = std::max(Form->ClientHeight(), 1);
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    if (w != cw || h != ch) SDL_SetWindowSize(sdl, cw, ch);
    TPoint o = Form->ClientOrigin();
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    if (x != o.X || y != o.Y) SDL_SetWindowPosition(sdl, o.X, o.Y);
    SDL_SetWindowResizable(sdl, Resizable(Form) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowBordered(sdl, Form->BorderStyle() == bsNone ? SDL_FALSE : SDL_TRUE);
  }

  void FormRaised(TCustomForm* Form) override {
    if (auto it = FWindows.find(Form); it != FWindows.end() && it->second.Sdl != nullptr && Form->Visible())
      SDL_RaiseWindow(it->second.Sdl);
  }

  void Present(TCustomForm* Form) override {
    auto it = FWindows.find(Form);
    if (it == FWindows.end() || it->second.Sdl == nullptr || !Form->Visible()) return;
    // Presents only when the form's surface was copied into the back buffer.
    if (Draw(it->second, Form)) SDL_RenderPresent(it->second.Renderer);
  }

  bool PumpEvents(int TimeoutMs) override {
    SDL_Event e;
    bool any = false;
    // The first event is awaited for up to TimeoutMs, or only polled when TimeoutMs is 0 or less.
    // Whatever is already queued is then drained without waiting, and the result tells whether any
    // event was handled.
    if (TimeoutMs > 0 ? SDL_WaitEventTimeout(&e, TimeoutMs) != 0 : SDL_PollEvent(&e) != 0) {
      any = true;
      Handle(e);
      while (SDL_PollEvent(&e) != 0) Handle(e);
    }
    return any;
  }

  void SetCursor(int Cursor) override {
    // crNone hides the pointer. Any other cursor shows it again before choosing its shape.
    if (Cursor == crNone) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SystemCursor id = SystemCursor(Cursor);
    // One SDL cursor is kept per system shape. A failed creation leaves nullptr in the cache, so
    // the next call tries again.
    SDL_Cursor*& c = FCursors[id];
    if (c == nullptr) c = SDL_CreateSystemCursor(id);
    if (c != nullptr) SDL_SetCursor(c);
  }

  TRect ScreenRect() const override {
    SDL_Rect r;
    // Display 0 stands for the screen; if its bounds cannot be read, the base class's rectangle is
    // returned.
    if (SDL_GetDisplayBounds(0, &r) != 0) return Backend::ScreenRect();
    return {r.x, r.y, r.x + r.w, r.y + r.h};
  }

  bool SetClipboardText(const std::string& Text) override { return SDL_SetClipboardText(Text.c_str()) == 0; }

  std::optional<std::string> ClipboardText() override {
    // SDL hands back its own allocated copy, so it is copied into the std::string before SDL_free.
    char* t = SDL_GetClipboardText();
    if (t == nullptr) return std::nullopt;
    std::string s(t);
    SDL_free(t);
    return s;
  }

  bool CaptureWindow(TCustomForm* Form, std::vector<uint32_t>& Pixels, int& Width, int& Height) override {
    auto it = FWindows.find(Form);
    // The form is drawn freshly into the back buffer before reading, so the capture shows the
    // current surface. The result is false without a window, renderer or valid surface.
    if (it == FWindows.end() || it->second.Sdl == nullptr || !Draw(it->second, Form)) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(it->second.Renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    Pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // Pixels are read as 32-bit RGB888, one uint32_t per pixel, so a row is w * 4 bytes.
    if (SDL_RenderReadPixels(it->second.Renderer, nullptr, SDL_PIXELFORMAT_RGB888, Pixels.data(), w * 4) != 0)
      return false;
    // The captured frame is then presented, so the window shows what was read.
    SDL_RenderPresent(it->second.Renderer);
    Width = w;
    Height = h;
    return true;
  }

  uint32_t WindowId(const TCustomForm* Form) const {
    auto it = FWindows.find(const_cast<TCustomForm*>(Form));
    // 0 marks a form without an SDL window.
    return it == FWindows.end() || it->second.Sdl == nullptr ? 0 : SDL_GetWindowID(it->second.Sdl);
  }

 private:
  struct Window {
    SDL_Window* Sdl = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    // The size the texture was created for. Draw compares it with the surface's size to decide
    // when to recreate the texture.
    int TextureWidth = 0;
    int TextureHeight = 0;
  };

  static bool Offscreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && SDL_strcmp(driver, "offscreen") == 0;
  }

  static bool Resizable(const TCustomForm* Form) {
    return Form->BorderStyle() == bsSizeable || Form->BorderStyle() == bsSizeToolWin;
  }

  Window& Ensure(TCustomForm* Form) {
    // operator[] inserts an empty entry on first use. If window creation fails, the entry stays
    // with Sdl null: the other methods skip it, and the next Ensure tries again.
    Window& w = FWindows[Form];
    if (w.Sdl != nullptr) return w;
    TPoint o = Form->ClientOrigin();
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (Resizable(Form)) flags |= SDL_WINDOW_RESIZABLE;
    if (Form->BorderStyle() == bsNone) flags |= SDL_WINDOW_BORDERLESS;
    // Menu levels get a borderless popup window that stays on top and is left out of the taskbar.
    if (dynamic_cast<TMenuWindow*>(Form) != nullptr)
      flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    w.Sdl = SDL_CreateWindow(Form->Caption().c_str(), o.X, o.Y, std::max(Form->ClientWidth(), 1),
                             std::max(Form->ClientHeight(), 1), flags);
    if (w.Sdl == nullptr) return w;
    // The default renderer is tried first, except under the offscreen driver. The software
    // renderer is the fallback, so a window gets a renderer whenever either can be made.
    if (!Offscreen()) w.Renderer = SDL_CreateRenderer(w.Sdl, -1, 0);
    if (w.Renderer == nullptr) w.Renderer = SDL_CreateRenderer(w.Sdl, -1, SDL_RENDERER_SOFTWARE);
    return w;
  }

  static void Destroy(Window& w) {
    // The texture belongs to the renderer and the renderer to the window, so they are destroyed in
    // that order. The entry is then reset to empty.
    if (w.Texture != nullptr) SDL_DestroyTexture(w.Texture);
    if (w.Renderer != nullptr) SDL_DestroyRenderer(w.Renderer);
    if (w.Sdl != nullptr) SDL_DestroyWindow(w.Sdl);
    w = Window();
  }

  // Copies the form's surface into the window's back buffer.
  static bool Draw(Window& w, TCustomForm* Form) {
    if (w.Renderer == nullptr) return false;
    Surface s = Form->FormSurface();
    if (!s.Valid()) return false;
    // The streaming texture is recreated whenever the surface's size changes. The new size is
    // recorded even when creation fails; the null texture then forces another attempt on the next
    // call.
    if (w.Texture == nullptr || w.TextureWidth != s.Width || w.TextureHeight != s.Height) {
      if (w.Texture != nullptr) SDL_DestroyTexture(w.Texture);
      w.Texture = SDL_CreateTexture(w.Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, s.Width, s.Height);
      w.TextureWidth = s.Width;
      w.TextureHeight = s.Height;
      if (w.Texture == nullptr) return false;
    }
    // Stride counts pixels, so the pitch in bytes is Stride * 4.
    SDL_UpdateTexture(w.Texture, nullptr, s.Pixels, s.Stride * 4);
    SDL_RenderClear(w.Renderer);
    SDL_Rect dst{0, 0, s.Width, s.Height};
    SDL_RenderCopy(w.Renderer, w.Texture, nullptr, &dst);
    return true;
  }

  TCustomForm* FormOf(Uint32 WindowId) {
    SDL_Window* sdl = SDL_GetWindowFromID(WindowId);
    for (auto& [form, w] : FWindows)
      if (w.Sdl == sdl && sdl != nullptr) return form;
    return nullptr;
  }

  // The form that keys typed in Form's window go to: the modal form while one runs.
  static TCustomForm* KeyForm(TCustomForm* Form) {
    TCustomForm* modal = ControlAccess::ModalForm();
    // Keys from a window that is not ours stay ignored even while a modal form runs.
    return modal != nullptr && Form != nullptr ? modal : Form;
  }

  // The form and point a pointer event over Form at Pos goes to: a running menu level takes the
  // events over our other windows, at the same screen point.
  static TCustomForm* PointerForm(TCustomForm* Form, TPoint& Pos) {
    TCustomForm* modal = ControlAccess::ModalForm();
    if (Form == nullptr || modal == nullptr || modal == Form || dynamic_cast<TMenuWindow*>(modal) == nullptr)
      return Form;
    // The point is moved between the windows' client spaces by way of the screen. With a menu
    // level whose client origin is at screen (100, 50), a press at (30, 15) in a parent whose
    // client origin is (80, 40) is at screen (110, 55) and reaches the menu at (10, 5).
    Pos = modal->ScreenToClient(Form->ClientToScreen(Pos));
    return modal;
  }

  static void Guarded(TCustomForm* Form, void (*Action)(TCustomForm*)) {
    try {
      // Exceptions from form handlers are reported for that form, so none escapes the event pump.
      Action(Form);
    } catch (...) {
      ReportException(Form);
    }
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEMOTION: {
        TPoint p(e.motion.x, e.motion.y);
        if (TCustomForm* f = PointerForm(FormOf(e.motion.windowID), p)) InputMouseMove(f, p);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        TPoint p(e.button.x, e.button.y);
        TCustomForm* f = PointerForm(FormOf(e.button.windowID), p);
        if (f == nullptr) break;
        TMouseButton b;
        if (e.button.button == SDL_BUTTON_LEFT) {
          b = mbLeft;
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          b = mbRight;
        } else if (e.button.button == SDL_BUTTON_MIDDLE) {
          b = mbMiddle;
        } else {
          // Buttons other than left, right and middle are ignored.
          break;
        }
        InputMouseButton(f, b, e.type == SDL_MOUSEBUTTONDOWN, p);
        break;
      }
      case SDL_MOUSEWHEEL:
        // Wheel events are not redirected to a modal menu; they go to the window they occurred in.
        if (TCustomForm* f = FormOf(e.wheel.windowID)) {
          // Flipped scrolling is turned back into the normal direction. Each notch is WHEEL_DELTA,
          // so one notch up becomes 120.
          int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
          if (notches != 0) InputMouseWheel(f, notches * WHEEL_DELTA, {e.wheel.mouseX, e.wheel.mouseY});
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        TCustomForm* f = KeyForm(FormOf(e.key.windowID));
        WORD vk = VirtualKey(e.key.keysym.sym);
        if (f == nullptr || vk == 0) break;
        bool down = e.type == SDL_KEYDOWN;
        bool consumed = InputKey(f, vk, down);
        if (down) {
          // SDL sends a key's SDL_TEXTINPUT after its SDL_KEYDOWN. When InputKey consumed the key,
          // its text is dropped, and the flag holds until the next key-down.
          FSuppressText = consumed;
          // SDL types no text for these keys; Windows makes characters of them.
          bool control = vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE ||
                         (KeyDown(VK_CONTROL) && vk >= 'A' && vk <= 'Z');
          if (!consumed && control) {
            if (char32_t ch = CharFromKey(vk)) InputChar(f, ch);
          }
        }
        break;
      }
      case SDL_TEXTINPUT: {
        TCustomForm* f = KeyForm(FormOf(e.text.windowID));
        if (f == nullptr || FSuppressText) break;
        for (char32_t ch : CodePoints(e.text.text)) InputChar(f, ch);
        break;
      }
      case SDL_WINDOWEVENT: {
        TCustomForm* f = FormOf(e.window.windowID);
        if (f == nullptr) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            // Closing the window goes through the form's Close; the SDL window itself is destroyed
            // only by FormDestroyed.
            Guarded(f, [](TCustomForm* form) { form->Close(); });
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            Guarded(f, [](TCustomForm* form) {
              if (form->Visible()) form->BringToFront();
            });
            break;
          case SDL_WINDOWEVENT_LEAVE:
            InputMouseLeave(f);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The form is resized only when SDL's size differs from its client size. A size the
            // form already has, such as one FormChanged requested, is not applied again.
            if (e.window.data1 != f->ClientWidth() || e.window.data2 != f->ClientHeight()) {
              TSize size(e.window.data1, e.window.data2);
              try {
                f->SetClientSize(size);
              } catch (...) {
                ReportException(f);
              }
            }
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            // Exposed windows are redrawn from the form's surface.
            Present(f);
            break;
          default:
            break;
        }
        break;
      }
      case SDL_QUIT:
        Application->Terminate();
        break;
      default:
        break;
    }
  }

  std::unordered_map<TCustomForm*, Window> FWindows;
  std::unordered_map<int, SDL_Cursor*> FCursors;
  bool FSuppressText = false;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend() {
  // SDL's video subsystem is initialised once per process. After a failure, started stays false
  // and the next call tries again, returning nullptr meanwhile.
  static bool started = false;
  if (!started) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    started = true;
  }
  return std::make_unique<SdlBackend>();
}

uint32_t SdlWindowIdOf(const TCustomForm* Form) {
  // Gives 0 when the current backend is not the SDL one or the form has no window.
  auto* b = dynamic_cast<SdlBackend*>(&CurrentBackend());
  return b == nullptr ? 0 : b->WindowId(Form);
}

}  // namespace vcl::detail
