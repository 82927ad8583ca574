// Put before the first line of every component source by the build, with ORV_UNIT naming the
// unit: a symbol of the unit's own, which orv::RegisterAllComponents() refers to, so that a program
// calling it links the unit and with it the unit's registration for form files.
#pragma once

#ifdef ORV_UNIT
extern "C" {
extern const char ORV_UNIT;
const char ORV_UNIT = 0;
}
#endif
