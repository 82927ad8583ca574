// The package's embedded bitmap resources, found by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vcl::detail {

// The bytes of the BMP file stored under name (compared without case), or an empty span.
std::span<const uint8_t> FindResourceBmp(std::string_view name);

// One embedded resource: its name in upper case and its BMP file.
struct ResourceEntry {
  std::string_view Name;
  const uint8_t* Data;
  size_t Size;
};

// Every embedded resource, sorted by name. The build generates this table from resources/ (the
// generator itself links an empty one); FindResourceBmp searches it.
std::span<const ResourceEntry> ResourceEntries();

}  // namespace vcl::detail
