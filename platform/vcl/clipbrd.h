// The clipboard: plain text. With the SDL backend it mirrors the system clipboard.
#pragma once

#include <string>

#include "vcl/classes.h"
#include "vcl/messages.h"

namespace vcl {

constexpr WORD CF_TEXT = 1;
constexpr WORD CF_BITMAP = 2;
constexpr WORD CF_OEMTEXT = 7;
constexpr WORD CF_UNICODETEXT = 13;

class TClipboard : public TPersistent {
 public:
  // Open and Close bracket several operations; they nest, and every operation works without them.
  void Open() { ++FOpenCount; }
  void Close() {
    if (FOpenCount > 0) --FOpenCount;
  }
  void Clear();
  // The text on the clipboard (UTF-8); empty when it holds none.
  std::string AsText() const;
  void SetAsText(const std::string& Value);
  // CF_TEXT, CF_OEMTEXT and CF_UNICODETEXT are there whenever text is.
  bool HasFormat(WORD Format) const;

 private:
  int FOpenCount = 0;
};

// The application's clipboard.
TClipboard* Clipboard();

}  // namespace vcl
