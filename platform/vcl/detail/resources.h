// The package's embedded bitmap resources, found by name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vcl::detail {

// The bytes of the BMP file stored under name (compared without case), or an empty span.
std::span<const uint8_t> FindResourceBmp(std::string_view name);

}  // namespace vcl::detail
