// Lookup of the embedded bitmap resources by name.
#include "vcl/detail/resources.h"

#include <algorithm>

namespace vcl::detail {
namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Orders an upper-case table name against a name of any case.
int CompareNoCase(std::string_view upperName, std::string_view name) {
  const size_t n = std::min(upperName.size(), name.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char a = static_cast<unsigned char>(upperName[i]);
    const unsigned char b = static_cast<unsigned char>(Upper(name[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return upperName.size() < name.size() ? -1 : upperName.size() > name.size() ? 1 : 0;
}

}  // namespace

std::span<const uint8_t> FindResourceBmp(std::string_view name) {
  const auto table = ResourceEntries();
  const auto it = std::lower_bound(table.begin(), table.end(), name, [](const ResourceEntry& e, std::string_view n) {
    return CompareNoCase(e.Name, n) < 0;
  });
  if (it == table.end() || CompareNoCase(it->Name, name) != 0) return {};
  return {it->Data, it->Size};
}

}  // namespace vcl::detail
