// The empty resource table the generator links: it runs before any table exists.
#include "vcl/detail/resources.h"

namespace vcl::detail {

std::span<const ResourceEntry> ResourceEntries() { return {}; }

}  // namespace vcl::detail
