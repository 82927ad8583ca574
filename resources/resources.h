// The package's bitmap resources: each one is made by a function, and one table lists them all.
#pragma once

#include <span>

#include "vcl/detail/imagecodec.h"

namespace orv::resources {

// A resource: its name (upper case letters, digits and '_') and the function that makes its picture.
// The function runs at build time inside the generator, which links the whole platform, so it may
// draw with TBitmap and TCanvas and return the bitmap's pixels.
struct ResourceDef {
  const char* Name;
  vcl::detail::ImageData (*Make)();
};

// Every resource of the package, in no particular order.
std::span<const ResourceDef> Definitions();

vcl::detail::ImageData MakeOrvTest();

// The on/off button's glyph sets (resources/onoffbut.cpp).
vcl::detail::ImageData MakeOnOffCheckbox();
vcl::detail::ImageData MakeOnOffRadioBut();
vcl::detail::ImageData MakeOnOffSlideTB();
vcl::detail::ImageData MakeOnOffSlideLR();
vcl::detail::ImageData MakeOnOffColSlideTB();
vcl::detail::ImageData MakeOnOffColSlideLR();
vcl::detail::ImageData MakeOnOffLedRedGreen();
vcl::detail::ImageData MakeOnOffArrowTR();
vcl::detail::ImageData MakeOnOffArrowUD();
vcl::detail::ImageData MakeOnOffArrowLR();
vcl::detail::ImageData MakeOnOffTrafficLight();
vcl::detail::ImageData MakeOnOffBeveledLed();
vcl::detail::ImageData MakeOnOffSmileys();
vcl::detail::ImageData MakeOnOffSmileysRedGreen();
vcl::detail::ImageData MakeOnOffBulb();
vcl::detail::ImageData MakeOnOffButtonLamp();
vcl::detail::ImageData MakeOnOffHDLeft();
vcl::detail::ImageData MakeOnOffHDRight();
vcl::detail::ImageData MakeOnOffUser1();
vcl::detail::ImageData MakeOnOffUser2();
vcl::detail::ImageData MakeOnOffUser3();
vcl::detail::ImageData MakeOnOffUser4();
vcl::detail::ImageData MakeOnOffUser5();

// The seven-segment display's segment pictures (resources/sevenseg.cpp).
vcl::detail::ImageData MakeSegVert();
vcl::detail::ImageData MakeSegHorz();
vcl::detail::ImageData MakeSegDot();
vcl::detail::ImageData MakeSegPlus();
vcl::detail::ImageData MakeSegColon();
vcl::detail::ImageData MakeSegDeg();

}  // namespace orv::resources
