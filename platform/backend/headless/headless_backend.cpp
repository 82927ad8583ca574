// The headless backend: forms render to their surfaces only; input comes from the automation calls.
#include "vcl/detail/backend.h"

namespace vcl::detail {

namespace {
class HeadlessBackend final : public Backend {
 public:
  const char* Name() const override { return "headless"; }
};
}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace vcl::detail
