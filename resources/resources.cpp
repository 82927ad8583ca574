// The table of the package's bitmap resources: add a resource here and write its function beside it.
#include "resources/resources.h"

namespace orv::resources {

std::span<const ResourceDef> Definitions() {
  static const ResourceDef kDefinitions[] = {
      {"ORVTEST", MakeOrvTest},
      {"SEGVERT", MakeSegVert},
      {"SEGHORZ", MakeSegHorz},
      {"SEGDOT", MakeSegDot},
      {"SEGPLUS", MakeSegPlus},
      {"SEGCOLON", MakeSegColon},
      {"SEGDEG", MakeSegDeg},
  };
  return kDefinitions;
}

}  // namespace orv::resources
