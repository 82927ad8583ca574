// The clipboard: the application's own text store, mirrored to the system clipboard by backends
// that have one.
#include "vcl/clipbrd.h"

#include <optional>

#include "vcl/detail/backend.h"

namespace vcl {

namespace {
std::optional<std::string>& Store() {
  static auto* store = new std::optional<std::string>();
  return *store;
}
}  // namespace

TClipboard* Clipboard() {
  static auto* clipboard = new TClipboard;
  return clipboard;
}

void TClipboard::Clear() {
  Store().reset();
  detail::CurrentBackend().SetClipboardText("");
}

std::string TClipboard::AsText() const {
  // The system clipboard wins: another program may have put text there since.
  if (std::optional<std::string> system = detail::CurrentBackend().ClipboardText()) {
    Store() = *system;
    return *system;
  }
  return Store().value_or(std::string());
}

void TClipboard::SetAsText(const std::string& Value) {
  Store() = Value;
  detail::CurrentBackend().SetClipboardText(Value);
}

bool TClipboard::HasFormat(WORD Format) const {
  if (Format != CF_TEXT && Format != CF_UNICODETEXT && Format != CF_OEMTEXT) return false;
  if (std::optional<std::string> system = detail::CurrentBackend().ClipboardText()) return !system->empty();
  return Store().has_value();
}

}  // namespace vcl
