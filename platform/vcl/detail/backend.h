// The backend behind the forms: where shown forms appear, where input comes from, and the system
// services (clipboard, cursor, screen size). Headless by default; SDL2 for real windows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/types.h"

namespace vcl {
class TCustomForm;
}

namespace vcl::detail {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  // Whether real input can arrive, so that a loop may wait for it.
  virtual bool Interactive() const { return false; }

  // A form was shown, hidden, destroyed, or changed its caption, size, position or border.
  virtual void FormShown(TCustomForm*) {}
  virtual void FormHidden(TCustomForm*) {}
  virtual void FormDestroyed(TCustomForm*) {}
  virtual void FormChanged(TCustomForm*) {}
  virtual void FormRaised(TCustomForm*) {}
  // The form's surface changed; show it.
  virtual void Present(TCustomForm*) {}

  // Takes the system's pending events into the input road; when none is pending, waits up to
  // TimeoutMs for one. Returns whether any event arrived.
  virtual bool PumpEvents(int TimeoutMs) { (void)TimeoutMs; return false; }

  virtual void SetCursor(int Cursor) { (void)Cursor; }
  virtual TRect ScreenRect() const { return {0, 0, 1920, 1080}; }

  // The system clipboard, for backends that have one.
  virtual bool SetClipboardText(const std::string&) { return false; }
  virtual std::optional<std::string> ClipboardText() { return std::nullopt; }

  // What the window of the form shows, read back from the screen (0x00RRGGBB rows); false when the
  // backend has no window for it.
  virtual bool CaptureWindow(TCustomForm*, std::vector<uint32_t>& Pixels, int& Width, int& Height) {
    (void)Pixels, (void)Width, (void)Height;
    return false;
  }
};

Backend& CurrentBackend();
// Installs a backend; the previous one is destroyed after the forms it knew were told nothing more.
void InstallBackend(std::unique_ptr<Backend> B);

std::unique_ptr<Backend> CreateHeadlessBackend();
// Null when SDL's video cannot start.
std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace vcl::detail
