// The table of the package's bitmap resources: add a resource here and write its function beside it.
#include "resources/resources.h"

namespace orv::resources {

// The table lives in a function-local static, so it is built once on the first call and the
// returned span stays valid for the rest of the program. Calling Definitions runs none of the Make
// functions; a caller runs them through each entry's pointer.
std::span<const ResourceDef> Definitions() {
  // To add a resource, declare its Make function in resources.h and add one row here. The header
  // says the order of rows carries no meaning.
  static const ResourceDef kDefinitions[] = {
      {"ORVTEST", MakeOrvTest},
      {"CHECKBOX", MakeOnOffCheckbox},
      {"RADIOBUT", MakeOnOffRadioBut},
      {"SLIDETOPBOT", MakeOnOffSlideTB},
      {"SLIDELFTRGT", MakeOnOffSlideLR},
      {"COLSLIDETB", MakeOnOffColSlideTB},
      {"COLSLIDELR", MakeOnOffColSlideLR},
      {"LEDREDGREEN", MakeOnOffLedRedGreen},
      {"ARROWTR", MakeOnOffArrowTR},
      {"ARROWUD", MakeOnOffArrowUD},
      {"ARROWLR", MakeOnOffArrowLR},
      {"TRAFFICLGT", MakeOnOffTrafficLight},
      {"BEVELEDLED", MakeOnOffBeveledLed},
      {"SMILEYS", MakeOnOffSmileys},
      {"SMILEYRG", MakeOnOffSmileysRedGreen},
      {"BULB", MakeOnOffBulb},
      {"BUTLAMP", MakeOnOffButtonLamp},
      {"HDLEFT", MakeOnOffHDLeft},
      {"HDRIGHT", MakeOnOffHDRight},
      {"USER1", MakeOnOffUser1},
      {"USER2", MakeOnOffUser2},
      {"USER3", MakeOnOffUser3},
      {"USER4", MakeOnOffUser4},
      {"USER5", MakeOnOffUser5},
      {"SEGVERT", MakeSegVert},
      {"SEGHORZ", MakeSegHorz},
      {"SEGDOT", MakeSegDot},
      {"SEGPLUS", MakeSegPlus},
      {"SEGCOLON", MakeSegColon},
      {"SEGDEG", MakeSegDeg},
  };
  // The array converts to a span whose size comes from the array's extent, which is 30 rows now. A
  // new row is therefore counted without any other change.
  return kDefinitions;
}

}  // namespace orv::resources
