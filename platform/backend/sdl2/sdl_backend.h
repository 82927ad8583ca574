// What the SDL2 backend shows outside the platform: the window of a form, for tests that push SDL
// events at it.
#pragma once

#include <cstdint>

namespace vcl {
class TCustomForm;
}

namespace vcl::detail {

// The SDL window id of the form's window; 0 when the SDL backend is not in use or the form has no
// window.
uint32_t SdlWindowIdOf(const TCustomForm* Form);

}  // namespace vcl::detail
