// Graphics and bitmaps: pixel formats with lazily synchronised rows, drawing with copy modes and
// transparency, and the BMP, PNG and resource loaders.
#include <algorithm>
#include <climits>
#include <cstring>

#include "vcl/detail/blit.h"
#include "vcl/detail/imagecodec.h"
#include "vcl/detail/raster_device.h"
#include "vcl/detail/raster_pool.h"
#include "vcl/detail/resources.h"
#include "vcl/graphics.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// TGraphic

void TGraphic::SetTransparent(bool Value) {
  // Setting the value it already has returns at once, so no change notification fires.
  if (Value == FTransparent) return;
  FTransparent = Value;
  Changed(this);
}

void TGraphic::Changed(TObject*) {
  // FModified is set before OnChange runs, so a handler already sees the graphic as modified.
  FModified = true;
  if (FOnChange) FOnChange(this);
}

void TGraphic::LoadFromFile(const std::string& FileName) {
  // The file is opened for reading while other writers are shut out until the stream is released.
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const std::string& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

// ---------------------------------------------------------------------------------------------
// Pixel storage

namespace {

// This is the largest width times height that SetSize accepts: 2^28 pixels, or 1 GiB of 32-bit
// working pixels.
constexpr int64_t kMaxPixels = int64_t(1) << 28;

// b - a without overflow, kept within int.
int Extent(int a, int b) {
  // The difference is taken in 64 bits and clamped to plus or minus INT_MAX, so Extent(INT_MIN,
  // INT_MAX) gives INT_MAX instead of wrapping round.
  return static_cast<int>(std::clamp<int64_t>(int64_t(b) - a, -INT_MAX, INT_MAX));
}

// Bytes per row, rounded up to whole 32-bit words. For example, 3 pixels at 24 bits is 72 bits,
// and (72 + 31) / 32 = 3 words, or 12 bytes; 5 pixels at 8 bits gives 8 bytes. Every stride is
// therefore a multiple of 4.
int StrideOf(int width, int bpp) { return static_cast<int>((int64_t(width) * bpp + 31) / 32 * 4); }

// The 6x6x6 colour cube (red slowest) and 40 greys, 0x00RRGGBB.
std::vector<uint32_t> DefaultPalette() {
  std::vector<uint32_t> p;
  p.reserve(256);
  // The cube gives 216 entries, with channel levels 0, 51, 102, 153, 204 and 255.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p.push_back(uint32_t(r * 51) << 16 | uint32_t(g * 51) << 8 | uint32_t(b * 51));
  for (int i = 0; i < 40; ++i) {
    // The greys are spread over 0..255 with rounding: i = 0 gives 0, i = 1 gives (255 + 19) / 39 =
    // 7, and i = 39 gives 255. With the cube they fill all 256 entries.
    const uint32_t v = static_cast<uint32_t>((i * 255 + 19) / 39);
    p.push_back(v << 16 | v << 8 | v);
  }
  return p;
}

std::vector<uint32_t> PaletteOf(std::initializer_list<uint32_t> entries) {
  std::vector<uint32_t> p(entries);
  // Entries past those given stay black, so any 8-bit index finds a colour.
  p.resize(256, 0);
  return p;
}

std::vector<uint32_t> BlackWhitePalette() { return PaletteOf({0x000000, 0xFFFFFF}); }

std::vector<uint32_t> VgaPalette() {
  return PaletteOf({0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF});
}

detail::PixelBuffer Acquire(size_t pixels) {
  try {
    return detail::AcquirePixels(pixels);
  } catch (const std::bad_alloc&) {
    // A failed allocation is reported as the library's out-of-resources error rather than as
    // std::bad_alloc.
    throw EOutOfResources("Out of system resources");
  }
}

}  // namespace

// The picture: 32-bit working pixels (what the canvas draws on; for 32 bits also the rows ScanLine
// gives) and, for 8 and 24 bits, the rows in their own layout. At least one of the two is valid.
struct TBitmap::Image {
  int W = 0, H = 0, Bpp = 32;
  // Bytes per native row, as given by StrideOf; only the 8 and 24 bit rows use it.
  int Stride = 0;
  // W*H pixels in 0x00RRGGBB, row after row with no padding, so the row pitch equals W.
  detail::PixelBuffer Work;
  // Stride bytes per row with zeroed padding. It is allocated in 32-bit units, and 24-bit pixels
  // are stored low byte first.
  detail::PixelBuffer Native;
  // Holds 256 entries for 8 bits, indexed by the row bytes; it is left empty for 24 and 32 bits.
  std::vector<uint32_t> Palette;
  // Whoever writes one copy clears the other copy's flag; the Ensure methods rebuild the stale
  // copy from the valid one.
  bool WorkValid = true;
  bool NativeValid = false;

  bool Empty() const { return W == 0 || H == 0; }
  detail::Surface Surface() const { return {Work.Data(), W, H, W}; }
  // The native buffer must already be allocated.
  uint8_t* NativeRow(int y) const { return reinterpret_cast<uint8_t*>(Native.Data()) + size_t(y) * size_t(Stride); }

  // A white picture.
  static std::unique_ptr<Image> Create(int w, int h, int bpp, std::vector<uint32_t> palette) {
    // Only the working pixels are valid after creation; for 8 and 24 bits the rows are built on
    // first need.
    auto img = std::make_unique<Image>();
    img->W = w;
    img->H = h;
    img->Bpp = bpp;
    img->Stride = StrideOf(w, bpp);
    img->Palette = std::move(palette);
    if (!img->Empty()) {
      img->Work = Acquire(size_t(w) * size_t(h));
      detail::FillRect(img->Surface(), TRect(0, 0, w, h), TRect(0, 0, w, h), 0xFFFFFF, R2_COPYPEN);
    }
    return img;
  }

  void EnsureWork() {
    // A 32-bit picture has only working pixels, so there is nothing to rebuild.
    if (Empty() || Bpp == 32 || WorkValid) return;
    // The buffer is allocated once and then reused on later rebuilds.
    if (!Work.Data()) Work = Acquire(size_t(W) * size_t(H));
    for (int y = 0; y < H; ++y) {
      const uint8_t* src = NativeRow(y);
      uint32_t* dst = Work.Data() + size_t(y) * size_t(W);
      if (Bpp == 24) {
        for (int x = 0; x < W; ++x, src += 3) dst[x] = uint32_t(src[0]) | uint32_t(src[1]) << 8 | uint32_t(src[2]) << 16;
      } else {
        // Each 8-bit row byte indexes the palette.
        for (int x = 0; x < W; ++x) dst[x] = Palette[src[x]];
      }
    }
    WorkValid = true;
  }

  void EnsureNative() {
    if (Empty() || Bpp == 32 || NativeValid) return;
    // Stride*H bytes counted in 32-bit units; the division is exact because every stride is a
    // multiple of 4.
    if (!Native.Data()) Native = Acquire(size_t(Stride) * size_t(H) / 4);
    // This is a colour-to-index memo of 4096 slots. The starting key 0xFFFFFFFF can never equal a
    // masked 24-bit colour, so an unfilled slot always misses.
    std::vector<std::pair<uint32_t, uint8_t>> cache(4096, {0xFFFFFFFF, 0});
    for (int y = 0; y < H; ++y) {
      const uint32_t* src = Work.Data() + size_t(y) * size_t(W);
      uint8_t* dst = NativeRow(y);
      // Zeroing first leaves the padding bytes after the last pixel at zero.
      std::memset(dst, 0, size_t(Stride));
      if (Bpp == 24) {
        for (int x = 0; x < W; ++x, dst += 3) {
          dst[0] = uint8_t(src[x]);
          dst[1] = uint8_t(src[x] >> 8);
          dst[2] = uint8_t(src[x] >> 16);
        }
      } else {
        for (int x = 0; x < W; ++x) {
          const uint32_t c = src[x] & 0xFFFFFF;
          auto& slot = cache[(c ^ (c >> 12)) & 4095];
          // On a hash collision the slot is overwritten, so the index is recomputed, never reused
          // for a different colour.
          if (slot.first != c) slot = {c, Nearest(c)};
          dst[x] = slot.second;
        }
      }
    }
    NativeValid = true;
  }

  // Uses squared RGB distance. On a tie the lower index wins, and an exact match ends the search;
  // for example, 0x808080 against the VGA palette stops at index 8 with distance 0.
  uint8_t Nearest(uint32_t c) const {
    int best = 0;
    int64_t bestDist = INT64_MAX;
    for (size_t i = 0; i < Palette.size(); ++i) {
      const int dr = int((c >> 16) & 0xFF) - int((Palette[i] >> 16) & 0xFF);
      const int dg = int((c >> 8) & 0xFF) - int((Palette[i] >> 8) & 0xFF);
      const int db = int(c & 0xFF) - int(Palette[i] & 0xFF);
      const int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
      if (d < bestDist) {
        bestDist = d;
        best = int(i);
        if (d == 0) break;
      }
    }
    return uint8_t(best);
  }

  std::unique_ptr<Image> Clone() {
    auto img = std::make_unique<Image>();
    img->W = W;
    img->H = H;
    img->Bpp = Bpp;
    img->Stride = Stride;
    img->Palette = Palette;
    img->WorkValid = WorkValid;
    img->NativeValid = NativeValid;
    if (Empty()) return img;
    // Working pixels are copied only when they are current or are the only storage. Otherwise the
    // copied flags let the clone rebuild them from its rows.
    if (WorkValid || Bpp == 32) {
      img->Work = Acquire(size_t(W) * size_t(H));
      const detail::Surface from = Surface();
      detail::BitBlt(img->Surface(), TRect(0, 0, W, H), 0, 0, W, H, &from, 0, 0, 0, SRCCOPY);
    }
    if (NativeValid && Bpp != 32) {
      img->Native = Acquire(size_t(Stride) * size_t(H) / 4);
      // The native rows are copied byte for byte, padding included.
      std::memcpy(img->Native.Data(), Native.Data(), size_t(Stride) * size_t(H));
    }
    return img;
  }
};

// The canvas of a bitmap draws on its working pixels and keeps the rows in step.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}

 protected:
  void CreateHandle() override {
    // An empty bitmap leaves the canvas unbound, so BeginDraw returns false and drawing calls do
    // nothing.
    if (FBitmap->Empty()) return;
    // WorkSurface rebuilds the working pixels before the device is bound to them.
    SetDevice(FBitmap->WorkSurface(), TPoint(0, 0), TRect(0, 0, FBitmap->FWidth, FBitmap->FHeight));
  }
  // Reads bring the working pixels up to date; writes also mark the native rows stale.
  void DeviceAccess(bool Write) override { FBitmap->CanvasAccess(Write); }
  void Changed() override {
    // The canvas's own listeners run first, then the bitmap's change notification.
    TCanvas::Changed();
    FBitmap->Changed(FBitmap);
  }

 private:
  TBitmap* FBitmap;
};

// ---------------------------------------------------------------------------------------------
// TBitmap

TBitmap::TBitmap() : FImage(Image::Create(0, 0, 32, {})) {}

// Starts as an empty 32-bit picture; SetSize then allocates a white one.
TBitmap::TBitmap(int AWidth, int AHeight) : TBitmap() { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() {
  // The canvas refers to the picture; let it go first.
  FCanvas.reset();
}

detail::Surface TBitmap::WorkSurface() {
  FImage->EnsureWork();
  return FImage->Surface();
}

void TBitmap::CanvasAccess(bool Write) {
  FImage->EnsureWork();
  if (Write && FImage->Bpp != 32) FImage->NativeValid = false;
}

void TBitmap::Changed(TObject* Sender) { TGraphic::Changed(Sender); }

TCanvas* TBitmap::Canvas() {
  // Created on first use and owned by the bitmap.
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
  return FCanvas.get();
}

void TBitmap::LoadImage(std::unique_ptr<Image> image) {
  FImage = std::move(image);
  FWidth = FImage->W;
  FHeight = FImage->H;
  // The canvas device still points at the old working buffer. Freeing the handle makes the next
  // drawing call rebind to the new one through CreateHandle.
  if (FCanvas) FCanvas->FreeHandle();
  Changed(this);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  // Negative sizes become 0, which gives an empty picture.
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  if (AWidth == FWidth && AHeight == FHeight) return;
  // The product is checked in 64 bits before anything is allocated.
  if (int64_t(AWidth) * AHeight > kMaxPixels) throw EOutOfResources("Out of system resources");
  auto img = Image::Create(AWidth, AHeight, FImage->Bpp, FImage->Palette);
  // The overlapping top-left area is copied and the rest stays white. For example, going from
  // 10x10 to 20x5 copies a 10x5 block.
  if (!img->Empty() && !FImage->Empty()) {
    FImage->EnsureWork();
    const detail::Surface from = FImage->Surface();
    detail::BitBlt(img->Surface(), TRect(0, 0, AWidth, AHeight), 0, 0, std::min(AWidth, FWidth),
                   std::min(AHeight, FHeight), &from, 0, 0, 0, SRCCOPY);
  }
  LoadImage(std::move(img));
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  int bpp = 32;
  TPixelFormat kept = pf32bit;
  std::vector<uint32_t> palette;
  switch (Value) {
    // 1-bit and 4-bit formats are stored as 8 bits with a 2-entry or 16-entry palette, and 15-bit
    // and 16-bit formats as 24 bits. FFormat records the format actually stored.
    case pf1bit: bpp = 8, kept = pf8bit, palette = BlackWhitePalette(); break;
    case pf4bit: bpp = 8, kept = pf8bit, palette = VgaPalette(); break;
    // Keeps the current palette when the picture is already 8-bit, so a switch from pf8bit to
    // pf8bit returns early below.
    case pf8bit: bpp = 8, kept = pf8bit, palette = FImage->Bpp == 8 ? FImage->Palette : DefaultPalette(); break;
    case pf15bit: case pf16bit: case pf24bit: bpp = 24, kept = pf24bit; break;
    default: break;
  }
  // The palette is empty for 24 and 32 bits, so for those formats only the bit depth decides.
  if (bpp == FImage->Bpp && palette == FImage->Palette) return;
  Image& img = *FImage;
  // The working pixels must hold the picture before Bpp changes, because the new rows are built
  // from them.
  img.EnsureWork();
  img.Bpp = bpp;
  img.Stride = StrideOf(img.W, bpp);
  img.Palette = std::move(palette);
  // The old rows use the old layout, so they are dropped.
  img.Native.Reset();
  img.NativeValid = false;
  // WorkValid must be true while EnsureNative reads the working pixels.
  img.WorkValid = true;
  if (bpp != 32) {
    // The picture becomes what the new rows can hold.
    img.EnsureNative();
    // Marking the working pixels stale makes them rebuild from the reduced rows, so they show the
    // converted colours.
    img.WorkValid = false;
  }
  FFormat = kept;
  Changed(this);
}

void* TBitmap::ScanLine(int Row) {
  if (Row < 0 || Row >= FHeight) throw EInvalidGraphicOperation("Scan line index out of range");
  Image& img = *FImage;
  if (img.Bpp == 32) {
    img.EnsureWork();
    // For 32 bits the caller gets a working row directly.
    return img.Work.Data() + size_t(Row) * size_t(img.W);
  }
  img.EnsureNative();
  // The caller may write through the returned row, so the working pixels are marked stale and
  // rebuilt from the rows on the next canvas access.
  img.WorkValid = false;
  return img.NativeRow(Row);
}

TColor TBitmap::PaletteColor(int Index) const {
  if (FImage->Bpp != 8) throw EInvalidGraphicOperation("Bitmap has no palette");
  if (Index < 0 || Index > 255) throw EInvalidGraphicOperation("Palette index out of range");
  return detail::ColorFromRgb(FImage->Palette[size_t(Index)]);
}

void TBitmap::SetPaletteColor(int Index, TColor Color) {
  if (FImage->Bpp != 8) throw EInvalidGraphicOperation("Bitmap has no palette");
  if (Index < 0 || Index > 255) throw EInvalidGraphicOperation("Palette index out of range");
  Image& img = *FImage;
  // The rows are quantised against the old palette first, so the index bytes describe the current
  // picture. Changing the entry then recolours every pixel with that index once the working pixels
  // rebuild.
  img.EnsureNative();
  img.Palette[size_t(Index)] = detail::RgbFromColor(ColorToRGB(Color));
  img.WorkValid = false;
  Changed(this);
}

TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  if (FImage->Empty()) return clNone;
  FImage->EnsureWork();
  // In tmAuto the key is the bottom-left pixel, at row FHeight - 1, column 0.
  return detail::ColorFromRgb(FImage->Work.Data()[size_t(FHeight - 1) * size_t(FWidth)] & 0xFFFFFF);
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (FTransparentMode == tmFixed && Value == FTransparentColor) return;
  FTransparentColor = Value;
  FTransparentMode = tmFixed;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  FTransparentMode = Value;
  // Switching to tmAuto drops the stored fixed colour.
  if (Value == tmAuto) FTransparentColor = clDefault;
  Changed(this);
}

void TBitmap::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    // A null source clears the bitmap to empty but keeps its bit depth and palette.
    auto img = Image::Create(0, 0, FImage->Bpp, FImage->Palette);
    LoadImage(std::move(img));
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    if (b == this) return;
    FFormat = b->FFormat;
    FTransparentColor = b->FTransparentColor;
    FTransparentMode = b->FTransparentMode;
    // This goes through TGraphic so a notification fires only when the flag differs; LoadImage
    // notifies again in any case.
    TGraphic::SetTransparent(b->Transparent());
    // Clone makes a deep copy, so the two bitmaps share no pixels.
    LoadImage(b->FImage->Clone());
    return;
  }
  TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!ACanvas || Empty()) return;
  HDC dest = ACanvas->Handle();
  // Handle returns a context even when binding failed, so this case is checked here.
  if (!dest->Bound()) return;
  // Prepares the destination for a write: it is bound and, if it is a bitmap, its rows are marked
  // stale.
  detail::PrepareDevice(*dest, detail::kWrite);
  const detail::Surface picture = WorkSurface();
  // Only HALFTONE is taken from the destination; any other mode becomes COLORONCOLOR.
  const int stretch = dest->State.StretchMode == HALFTONE ? HALFTONE : COLORONCOLOR;
  const TRect all(0, 0, FWidth, FHeight);
  if (!Transparent()) {
    detail::DeviceContext src;
    src.Bind(picture, TPoint(), all);
    detail::DcStretchBlt(*dest, Rect.Left, Rect.Top, Extent(Rect.Left, Rect.Right), Extent(Rect.Top, Rect.Bottom), &src, 0, 0, FWidth, FHeight,
                         ACanvas->CopyMode(), stretch);
    return;
  }
  // Transparent: clear the key's complement with an AND mask, then OR in the picture with its key
  // pixels made black.
  const uint32_t key = detail::RgbFromColor(ColorToRGB(TransparentColor()));
  const size_t n = size_t(FWidth) * size_t(FHeight);
  detail::PixelBuffer maskPixels = Acquire(n), imagePixels = Acquire(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t p = picture.Pixels[i] & 0xFFFFFF;
    // For example, with key 0xFF00FF a pixel 0xFF00FF gets a white mask and a black image pixel,
    // while 0x123456 gets a black mask and keeps 0x123456. After the AND and OR passes the
    // destination keeps its own colour under key pixels.
    const bool isKey = p == key;
    maskPixels.Data()[i] = isKey ? 0xFFFFFF : 0;
    imagePixels.Data()[i] = isKey ? 0 : p;
  }
  detail::DeviceContext mask, image;
  mask.Bind({maskPixels.Data(), FWidth, FHeight, FWidth}, TPoint(), all);
  image.Bind({imagePixels.Data(), FWidth, FHeight, FWidth}, TPoint(), all);
  detail::DcStretchBlt(*dest, Rect.Left, Rect.Top, Extent(Rect.Left, Rect.Right), Extent(Rect.Top, Rect.Bottom), &mask, 0, 0, FWidth, FHeight,
                       SRCAND, COLORONCOLOR);
  detail::DcStretchBlt(*dest, Rect.Left, Rect.Top, Extent(Rect.Left, Rect.Right), Extent(Rect.Top, Rect.Bottom), &image, 0, 0, FWidth, FHeight,
                       SRCPAINT, COLORONCOLOR);
}

namespace {

// The picture as codec data: the rows in the bitmap's format.
detail::ImageData ToImageData(int w, int h, int bpp, int stride, const uint8_t* rows, const std::vector<uint32_t>& palette) {
  detail::ImageData d;
  d.Width = w;
  d.Height = h;
  d.BitsPerPixel = bpp;
  d.Stride = stride;
  // The rows pointer must cover stride*h bytes.
  d.Bits.assign(rows, rows + size_t(stride) * size_t(h));
  // A palette goes with 8-bit data only.
  if (bpp == 8) d.Palette = palette;
  return d;
}

}  // namespace

void TBitmap::LoadFromStream(TStream* Stream) {
  // Only the bytes from the current position to the end are read.
  const int64_t size = Stream->Size() - Stream->Position();
  if (size <= 0) {
    Assign(nullptr);
    return;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  Stream->ReadBuffer(bytes.data(), size);
  LoadImageData(detail::DecodeBmp(bytes.data(), bytes.size()));
}

bool TBitmap::CanLoadFromStream(TStream* Stream) {
  const std::vector<uint8_t> head = detail::PeekBytes(Stream, 2);
  // Checks for the two-byte BMP signature "BM".
  return head.size() == 2 && head[0] == 'B' && head[1] == 'M';
}

void TBitmap::LoadImageData(const detail::ImageData& d) {
  // A non-positive size gives an empty bitmap through Assign(nullptr).
  if (d.Width <= 0 || d.Height <= 0) {
    Assign(nullptr);
    return;
  }
  auto img = std::make_unique<Image>();
  img->W = d.Width;
  img->H = d.Height;
  img->Bpp = d.BitsPerPixel;
  img->Stride = StrideOf(d.Width, d.BitsPerPixel);
  if (img->Bpp == 8) {
    img->Palette = d.Palette;
    // Padding the palette to 256 entries gives every possible index byte a colour.
    img->Palette.resize(256, 0);
  }
  if (img->Bpp == 32) {
    img->Work = Acquire(size_t(d.Width) * size_t(d.Height));
    // 32-bit rows go straight into the working pixels, and the source row padding is dropped.
    for (int y = 0; y < d.Height; ++y)
      std::memcpy(img->Work.Data() + size_t(y) * size_t(d.Width), d.Bits.data() + size_t(y) * size_t(d.Stride),
                  size_t(d.Width) * 4);
  } else {
    img->Native = Acquire(size_t(img->Stride) * size_t(d.Height) / 4);
    // Copies the shorter of the two row lengths and zeroes the rest, so a mismatched decoder
    // stride never overruns a row.
    const size_t row = std::min<size_t>(size_t(img->Stride), size_t(d.Stride));
    for (int y = 0; y < d.Height; ++y) {
      std::memcpy(img->NativeRow(y), d.Bits.data() + size_t(y) * size_t(d.Stride), row);
      std::memset(img->NativeRow(y) + row, 0, size_t(img->Stride) - row);
    }
    img->NativeValid = true;
    // Only the rows are valid here; the working pixels are built on first canvas use.
    img->WorkValid = false;
  }
  FFormat = img->Bpp == 8 ? pf8bit : img->Bpp == 24 ? pf24bit : pf32bit;
  LoadImage(std::move(img));
}

detail::ImageData TBitmap::GetImageData() {
  Image& img = *FImage;
  if (img.Empty()) return {};
  if (img.Bpp == 32) {
    img.EnsureWork();
    // The working pixels have no padding, so the stride is exactly W*4.
    return ToImageData(img.W, img.H, 32, img.W * 4, reinterpret_cast<const uint8_t*>(img.Work.Data()), {});
  }
  img.EnsureNative();
  // The rows are contiguous, so the first row's address covers the whole picture.
  return ToImageData(img.W, img.H, img.Bpp, img.Stride, img.NativeRow(0), img.Palette);
}

void TBitmap::SaveToStream(TStream* Stream) {
  // An empty bitmap writes nothing to the stream.
  if (Empty()) return;
  const std::vector<uint8_t> file = detail::EncodeBmp(GetImageData());
  Stream->WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
}

void TBitmap::SaveToPngStream(TStream* Stream) {
  // PNG output is always encoded from the 32-bit working pixels, whatever the pixel format.
  FImage->EnsureWork();
  const Image& img = *FImage;
  const std::vector<uint8_t> file = detail::EncodePng(
      ToImageData(img.W, img.H, 32, img.W * 4, reinterpret_cast<const uint8_t*>(img.Work.Data()), {}));
  Stream->WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
}

void TBitmap::SaveToPngFile(const std::string& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToPngStream(&stream);
}

void TBitmap::LoadFromResourceName(const std::string& ResName) {
  const std::span<const uint8_t> data = detail::FindResourceBmp(ResName);
  if (data.empty()) throw EResNotFound("Resource " + ResName + " not found");
  TMemoryStream stream;
  stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  // The stream is rewound because LoadFromStream reads from the current position.
  stream.SetPosition(0);
  LoadFromStream(&stream);
}

}  // namespace vcl
