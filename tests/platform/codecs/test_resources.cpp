// The embedded resources: found by name without case, and the stored BMP decodes to the drawn pixels.
#include <gtest/gtest.h>

#include "vcl/detail/imagecodec.h"
#include "vcl/detail/resources.h"

using vcl::detail::FindResourceBmp;

namespace {

TEST(Resources, FoundByNameInAnyCase) {
  const auto bmp = FindResourceBmp("ORVTEST");
  ASSERT_FALSE(bmp.empty());
  for (const char* name : {"orvtest", "OrvTest", "oRVTESt"}) {
    const auto other = FindResourceBmp(name);
    EXPECT_EQ(other.data(), bmp.data()) << name;
    EXPECT_EQ(other.size(), bmp.size()) << name;
  }
}

TEST(Resources, UnknownNamesGiveNothing) {
  for (const char* name : {"", "ORVTES", "ORVTESTX", "ORVTEST ", "A", "ZZZZ", "EMPTYBOX"})
    EXPECT_TRUE(FindResourceBmp(name).empty()) << '"' << name << '"';
}

TEST(Resources, TestPictureDecodesWithItsPixels) {
  const auto bmp = FindResourceBmp("orvtest");
  const auto img = vcl::detail::DecodeBmp(bmp.data(), bmp.size());
  ASSERT_EQ(img.Width, 8);
  ASSERT_EQ(img.Height, 6);
  ASSERT_EQ(img.BitsPerPixel, 24);
  auto rgb = [&](int x, int y) {
    const uint8_t* p = img.Bits.data() + y * img.Stride + x * 3;
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  };
  EXPECT_EQ(rgb(0, 0), 0xFF0000u);  // top-left red
  EXPECT_EQ(rgb(7, 0), 0x00FF00u);  // top-right green
  EXPECT_EQ(rgb(0, 5), 0x0000FFu);  // bottom-left blue
  EXPECT_EQ(rgb(7, 5), 0xFFFFFFu);  // bottom-right white
  EXPECT_EQ(rgb(3, 2), 0x606080u);  // red 3 * 32, green 2 * 48, blue 0x80
  EXPECT_EQ(rgb(5, 4), 0xA0C080u);
}

}  // namespace
