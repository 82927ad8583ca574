// ORVTEST: an 8 x 6 picture whose pixels tell its orientation and channel order apart, so a test can
// prove the whole road from drawing code through the embedded BMP to decoded pixels.
#include "resources/resources.h"

namespace orv::resources {

// Corners: top-left red, top-right green, bottom-left blue, bottom-right white. Every other pixel is
// red x * 32, green y * 48, blue 0x80.
vcl::detail::ImageData MakeOrvTest() {
  vcl::detail::ImageData image;
  image.Width = 8;
  image.Height = 6;
  image.BitsPerPixel = 24;
  image.Stride = 24;
  image.Bits.assign(size_t(image.Stride) * size_t(image.Height), 0);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      uint32_t rgb = (uint32_t(x * 32) << 16) | (uint32_t(y * 48) << 8) | 0x80;
      if (x == 0 && y == 0) rgb = 0xFF0000;
      if (x == 7 && y == 0) rgb = 0x00FF00;
      if (x == 0 && y == 5) rgb = 0x0000FF;
      if (x == 7 && y == 5) rgb = 0xFFFFFF;
      uint8_t* p = image.Bits.data() + size_t(y) * size_t(image.Stride) + size_t(x) * 3;
      p[0] = uint8_t(rgb);
      p[1] = uint8_t(rgb >> 8);
      p[2] = uint8_t(rgb >> 16);
    }
  }
  return image;
}

}  // namespace orv::resources
