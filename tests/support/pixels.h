// Pixel probes: what a canvas shows at a named point, compared as plain colours.
#pragma once

#include <gtest/gtest.h>

#include "vcl/graphics.h"

namespace testsupport {

// Success when Canvas shows Expected (a plain or system colour) at (X, Y); the failure names the
// point and both colours.
::testing::AssertionResult PixelIs(vcl::TCanvas* Canvas, int X, int Y, vcl::TColor Expected);

}  // namespace testsupport
