// Pictures from files: graphic classes and their file formats, PNG and JPEG pictures, TPicture.
//
// Sections:
//   1. Graphic classes and the table of file formats
//   2. TPngImage
//   3. TJPEGImage
//   4. TPicture
#include <algorithm>
#include <mutex>

#include "vcl/detail/imagecodec.h"
#include "vcl/graphics.h"
#include "vcl/sysutils.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// 1. Graphic classes and the table of file formats

namespace {

// One row of the extension table. A class may have several rows; the JPEG class has four.
struct FileFormat {
  std::string Extension;  // lower case, no dot
  std::string Description;
  TGraphicClass Class;
};

// Process-wide state guarded by one mutex. Known owns the class records made by KnowGraphicClass;
// Formats is the extension table. Every reader and writer below takes Lock.
struct Registry {
  std::mutex Lock;
  std::vector<std::unique_ptr<TGraphicClassInfo>> Known;
  std::vector<FileFormat> Formats;
};

Registry& Classes() {
  static Registry registry;
  return registry;
}

// Strips one leading dot and lower-cases the rest: ".JPG" becomes "jpg", "png" stays "png", and an
// empty string stays empty.
std::string NormalExtension(const std::string& Extension) {
  return LowerCase(!Extension.empty() && Extension[0] == '.' ? Extension.substr(1) : Extension);
}

// The built-in formats, put in place before the first look at the table.
std::vector<FileFormat>& Formats() {
  // The static initialiser fills the table once. Because Formats() locks internally and std::mutex
  // is not recursive, every caller below calls Formats() before taking Lock itself.
  static const bool ready = [] {
    const TGraphicClass bmp = GraphicClass<TBitmap>(), png = GraphicClass<TPngImage>(),
                        jpeg = GraphicClass<TJPEGImage>();
    std::lock_guard<std::mutex> hold(Classes().Lock);
    Classes().Formats = {{"bmp", "Bitmaps", bmp},
                         {"png", "Portable Network Graphics", png},
                         {"jpg", "JPEG Image File", jpeg},
                         {"jpeg", "JPEG Image File", jpeg},
                         {"jpe", "JPEG Image File", jpeg},
                         {"jfif", "JPEG Image File", jpeg}};
    return true;
  }();
  (void)ready;
  return Classes().Formats;
}

// The class of Graphic's own type, among the known and the registered; nullptr when unknown.
TGraphicClass ClassOf(const TGraphic& Graphic) {
  // Matches the exact dynamic type, so a subclass does not match its parent's class.
  const std::type_index type = typeid(Graphic);
  std::vector<FileFormat>& formats = Formats();
  std::lock_guard<std::mutex> hold(Classes().Lock);
  // Known is searched first, then Formats, so a class that appears only through RegisterFileFormat
  // is still found.
  for (const auto& info : Classes().Known)
    if (info->Type == type) return info.get();
  for (const FileFormat& f : formats)
    if (f.Class->Type == type) return f.Class;
  return nullptr;
}

// The class that recognises the stream's content, the latest registered first.
TGraphicClass ClassForContent(TStream* Stream) {
  // The candidate list is copied under the lock, and the probes run after the lock is released.
  std::vector<TGraphicClass> classes;
  {
    std::vector<FileFormat>& formats = Formats();
    std::lock_guard<std::mutex> hold(Classes().Lock);
    // Walking the table backwards puts the latest registration first and keeps each class once.
    // With only the built-in rows, the order is JPEG, PNG, then bitmap.
    for (auto f = formats.rbegin(); f != formats.rend(); ++f)
      if (std::find(classes.begin(), classes.end(), f->Class) == classes.end()) classes.push_back(f->Class);
  }
  for (TGraphicClass c : classes)
    if (c->CanLoadFromStream && c->CanLoadFromStream(Stream)) return c;
  return nullptr;
}

std::vector<uint8_t> RestOf(TStream* Stream) {
  // Reads from the current position to the end. A position past the end gives an empty vector
  // instead of a negative size.
  const int64_t size = Stream->Size() - Stream->Position();
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(size, 0)));
  if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

bool StartsWith(TStream* Stream, std::initializer_list<uint8_t> Magic) {
  // Fewer available bytes than the signature means no match; a 3-byte stream never matches the
  // 8-byte PNG signature.
  const std::vector<uint8_t> head = detail::PeekBytes(Stream, Magic.size());
  return head.size() == Magic.size() && std::equal(head.begin(), head.end(), Magic.begin());
}

void Write(TStream* Stream, const std::vector<uint8_t>& Bytes) {
  if (!Bytes.empty()) Stream->WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

}  // namespace

namespace detail {

// Creates one throwaway instance to learn the class name. The returned pointer stays valid because
// Known holds the record through unique_ptr and nothing here removes entries from Known.
TGraphicClass KnowGraphicClass(TGraphicClassInfo Info) {
  Info.ClassName = Info.Create()->ClassName();
  std::lock_guard<std::mutex> hold(Classes().Lock);
  Classes().Known.push_back(std::make_unique<TGraphicClassInfo>(std::move(Info)));
  return Classes().Known.back().get();
}

std::vector<uint8_t> PeekBytes(TStream* Stream, size_t Count) {
  // Restores the position afterwards, so callers can look without consuming. The vector shrinks to
  // what Read actually returned.
  const int64_t at = Stream->Position();
  std::vector<uint8_t> bytes(Count);
  bytes.resize(static_cast<size_t>(Stream->Read(bytes.data(), static_cast<int64_t>(Count))));
  Stream->SetPosition(at);
  return bytes;
}

}  // namespace detail

void TPicture::RegisterFileFormat(const std::string& AExtension, const std::string& ADescription,
                                  TGraphicClass AGraphicClass) {
  // A null class is ignored. A new row replaces any row with the same extension and goes to the
  // end, which gives it first place when ClassForContent probes.
  if (AGraphicClass == nullptr) return;
  const std::string ext = NormalExtension(AExtension);
  std::vector<FileFormat>& formats = Formats();
  std::lock_guard<std::mutex> hold(Classes().Lock);
  std::erase_if(formats, [&](const FileFormat& f) { return f.Extension == ext; });
  formats.push_back({ext, ADescription, AGraphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass AClass) {
  std::vector<FileFormat>& formats = Formats();
  std::lock_guard<std::mutex> hold(Classes().Lock);
  // Removes every extension row of the class. Its Known record stays, so ClassOf still finds it.
  std::erase_if(formats, [&](const FileFormat& f) { return f.Class == AClass; });
}

TGraphicClass TPicture::FileFormatClass(const std::string& AExtension) {
  const std::string ext = NormalExtension(AExtension);
  std::vector<FileFormat>& formats = Formats();
  std::lock_guard<std::mutex> hold(Classes().Lock);
  for (const FileFormat& f : formats)
    if (f.Extension == ext) return f.Class;
  return nullptr;
}

// Builds a file-dialog filter: an "All" entry with every mask, then one entry per row. With the
// built-in table and the PNG class, the result is "All (*.png)|*.png|Portable Network Graphics
// (*.png)|*.png". When no row matches, the result is empty.
std::string GraphicFilter(TGraphicClass AClass) {
  std::vector<FileFormat> formats;
  {
    std::vector<FileFormat>& all = Formats();
    std::lock_guard<std::mutex> hold(Classes().Lock);
    for (const FileFormat& f : all)
      if (AClass == nullptr || f.Class == AClass) formats.push_back(f);
  }
  std::string masks, entries;
  for (const FileFormat& f : formats) {
    const std::string mask = "*." + f.Extension;
    masks += (masks.empty() ? "" : ";") + mask;
    entries += "|" + f.Description + " (" + mask + ")|" + mask;
  }
  if (formats.empty()) return {};
  return "All (" + masks + ")|" + masks + entries;
}

// Returns the first extension in table order, e.g. "jpg" for the JPEG class in the built-in table.
// A class with no row gives an empty string.
std::string GraphicExtension(TGraphicClass AClass) {
  std::vector<FileFormat>& formats = Formats();
  std::lock_guard<std::mutex> hold(Classes().Lock);
  for (const FileFormat& f : formats)
    if (f.Class == AClass) return f.Extension;
  return {};
}

// ---------------------------------------------------------------------------------------------
// 2. TPngImage

namespace {

// Reads alpha from byte 3 of each 4-byte pixel. An alpha strictly between 0 and 255 returns
// ptmPartial at once. Otherwise the result is ptmBit if any pixel is fully transparent, else
// ptmNone.
TPNGTransparencyMode TransparencyOf(const detail::ImageData& Image) {
  TPNGTransparencyMode mode = ptmNone;
  for (int y = 0; y < Image.Height; ++y) {
    const uint8_t* row = Image.Bits.data() + size_t(y) * size_t(Image.Stride);
    for (int x = 0; x < Image.Width; ++x) {
      const uint8_t a = row[size_t(x) * 4 + 3];
      if (a != 0 && a != 0xFF) return ptmPartial;
      if (a == 0) mode = ptmBit;
    }
  }
  return mode;
}

// A bitmap of any graphic that TBitmap::Assign takes, in Format.
std::unique_ptr<TBitmap> BitmapOf(TPersistent* Source, TPixelFormat Format) {
  // The pixel format is set after Assign, so the copied pixels are converted to Format.
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(Source);
  bitmap->SetPixelFormat(Format);
  return bitmap;
}

std::unique_ptr<TBitmap> CopyOf(TBitmap* Source) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(Source);
  return bitmap;
}

}  // namespace

TPngImage::TPngImage() : FBitmap(std::make_unique<TBitmap>()) {}

TPngImage::~TPngImage() = default;

int TPngImage::Width() const { return FBitmap->Width(); }
int TPngImage::Height() const { return FBitmap->Height(); }
void TPngImage::SetWidth(int Value) { SetSize(Value, Height()); }
void TPngImage::SetHeight(int Value) { SetSize(Width(), Value); }

void TPngImage::SetSize(int AWidth, int AHeight) {
  // Negative sizes are compared as 0, so a request that matches the current size reports no
  // change.
  if (std::max(AWidth, 0) == Width() && std::max(AHeight, 0) == Height()) return;
  FBitmap->SetSize(AWidth, AHeight);
  Changed(this);
}

// Replaces the pixels and the transparency mode together, then reports exactly one change.
void TPngImage::TakeBitmap(std::unique_ptr<TBitmap> Bitmap, TPNGTransparencyMode Mode) {
  FBitmap = std::move(Bitmap);
  FTransparency = Mode;
  // Set quietly: the one change to report is the new picture.
  TNotifyEvent report = OnChange();
  SetOnChange(nullptr);
  SetTransparent(Mode != ptmNone);
  SetOnChange(std::move(report));
  Changed(this);
}

void TPngImage::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    TakeBitmap(std::make_unique<TBitmap>(), ptmNone);
    return;
  }
  if (auto* png = dynamic_cast<TPngImage*>(Source)) {
    // Copies the other PNG's pixels and its transparency mode. Assigning the image to itself does
    // nothing and reports nothing.
    if (png != this) TakeBitmap(CopyOf(png->FBitmap.get()), png->FTransparency);
    return;
  }
  if (dynamic_cast<TGraphic*>(Source)) {
    // Any other graphic becomes 32-bit pixels marked ptmNone, whatever alpha it carries.
    TakeBitmap(BitmapOf(Source, pf32bit), ptmNone);
    return;
  }
  TGraphic::Assign(Source);
}

void TPngImage::AssignTo(TPersistent* Dest) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
    bitmap->Assign(FBitmap.get());
    return;
  }
  TGraphic::AssignTo(Dest);
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (!ACanvas || Empty()) return;
  // Opaque images use the bitmap's own draw; only transparent ones are blended by hand below.
  if (FTransparency == ptmNone) {
    FBitmap->Draw(ACanvas, Rect);
    return;
  }
  // Blend over what the canvas shows, on the visible part only.
  const TRect box(std::min(Rect.Left, Rect.Right), std::min(Rect.Top, Rect.Bottom), std::max(Rect.Left, Rect.Right),
                  std::max(Rect.Top, Rect.Bottom));
  // box is Rect with its corners put in order. Only the part of it inside the canvas clip
  // rectangle is read back and blended.
  const TRect shown = IntersectRect(box, ACanvas->ClipRect());
  if (shown.IsEmpty()) return;
  // A non-empty shown lies inside box, so boxW and boxH are positive here and the divisions below
  // never divide by zero.
  const int64_t boxW = int64_t(box.Right) - box.Left, boxH = int64_t(box.Bottom) - box.Top;
  const int w = shown.Right - shown.Left, h = shown.Bottom - shown.Top;
  // back receives the canvas pixels under shown, and its scan lines are treated as 4 bytes per
  // pixel.
  TBitmap back(w, h);
  back.Canvas()->CopyRect(TRect(0, 0, w, h), ACanvas, shown);
  const int sw = Width(), sh = Height();
  for (int y = 0; y < h; ++y) {
    // The source pixel whose centre maps nearest to the target pixel's centre.
    const int sy = int(((int64_t(shown.Top) + y - box.Top) * 2 + 1) * sh / (boxH * 2));
    const auto* src = static_cast<const uint8_t*>(FBitmap->ScanLine(sy));
    auto* dst = static_cast<uint8_t*>(back.ScanLine(y));
    for (int x = 0; x < w; ++x) {
      const int sx = int(((int64_t(shown.Left) + x - box.Left) * 2 + 1) * sw / (boxW * 2));
      const uint8_t* s = src + size_t(sx) * 4;
      uint8_t* d = dst + size_t(x) * 4;
      const unsigned a = s[3];
      // An alpha blend per colour byte, with rounding. Source 200 at alpha 128 over destination
      // 100 gives (25600 + 12700 + 127) / 255 = 150. The destination's byte 3 is left as read.
      for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * a + d[c] * (255 - a) + 127) / 255);
    }
  }
  // Copy mode is forced to cmSrcCopy so the blended block replaces the canvas area, then the
  // caller's mode is restored.
  const TCopyMode mode = ACanvas->CopyMode();
  ACanvas->SetCopyMode(cmSrcCopy);
  ACanvas->Draw(shown.Left, shown.Top, &back);
  ACanvas->SetCopyMode(mode);
}

void TPngImage::LoadFromStream(TStream* Stream) {
  // Takes everything from the current position to the end as the PNG, and derives the transparency
  // mode from the decoded alpha.
  const std::vector<uint8_t> bytes = RestOf(Stream);
  const detail::ImageData image = detail::DecodePng(bytes.data(), bytes.size());
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadImageData(image);
  TakeBitmap(std::move(bitmap), TransparencyOf(image));
}

void TPngImage::SaveToStream(TStream* Stream) {
  if (Empty()) return;
  // An empty image writes nothing. Alpha is kept only when the image has transparency.
  Write(Stream, detail::EncodePng(FBitmap->GetImageData(),
                                  FTransparency == ptmNone ? detail::PngAlpha::Drop : detail::PngAlpha::Keep));
}

bool TPngImage::CanLoadFromStream(TStream* Stream) {
  // The 8-byte PNG signature, checked without moving the stream.
  return StartsWith(Stream, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
}

// ---------------------------------------------------------------------------------------------
// 3. TJPEGImage

TJPEGImage::TJPEGImage() : FBitmap(std::make_unique<TBitmap>()) { FBitmap->SetPixelFormat(pf24bit); }

TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const { return FBitmap->Width(); }
int TJPEGImage::Height() const { return FBitmap->Height(); }

// Decodes with the current settings. options.Scale is 2 raised to the value of FScale, and
// jpBestSpeed asks for fast decoding.
std::unique_ptr<TBitmap> TJPEGImage::Decode(const std::vector<uint8_t>& Data) const {
  detail::JpegReadOptions options;
  options.Scale = 1 << int(FScale);
  options.Fast = FPerformance == jpBestSpeed;
  detail::ImageData image = detail::DecodeJpeg(Data.data(), Data.size(), options);
  if (FGrayscale) {
    for (int y = 0; y < image.Height; ++y) {
      uint8_t* p = image.Bits.data() + size_t(y) * size_t(image.Stride);
      for (int x = 0; x < image.Width; ++x, p += 3)
        p[0] = p[1] = p[2] = uint8_t((p[2] * 299 + p[1] * 587 + p[0] * 114 + 500) / 1000);
    }
  }
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadImageData(image);
  return bitmap;
}

// Only bytes that came from a file can be decoded again. Otherwise the encoded bytes are dropped,
// so the next save re-encodes the bitmap. Either way one change is reported.
void TJPEGImage::Redecode() {
  if (FFromFile) FBitmap = Decode(FData);
  else FData.clear();
  Changed(this);
}

// Keeps bytes that came from a file. Bytes made by Compress are dropped, so the next save rebuilds
// them with the new settings. No change is reported.
void TJPEGImage::DropPictureData() {
  if (!FFromFile) FData.clear();
}

void TJPEGImage::SetCompressionQuality(int Value) {
  // Clamps to 1..100, e.g. 150 becomes 100 and 0 becomes 1.
  Value = std::clamp(Value, 1, 100);
  if (Value == FQuality) return;
  FQuality = Value;
  DropPictureData();
}

void TJPEGImage::SetProgressiveEncoding(bool Value) {
  if (Value == FProgressive) return;
  FProgressive = Value;
  DropPictureData();
}

void TJPEGImage::SetGrayscale(bool Value) {
  if (Value == FGrayscale) return;
  FGrayscale = Value;
  Redecode();
}

void TJPEGImage::SetScale(TJPEGScale Value) {
  // Values outside jsFullSize..jsEighth are ignored.
  if (Value < jsFullSize || Value > jsEighth || Value == FScale) return;
  FScale = Value;
  Redecode();
}

void TJPEGImage::SetPerformance(TJPEGPerformance Value) {
  if (Value < jpBestQuality || Value > jpBestSpeed || Value == FPerformance) return;
  FPerformance = Value;
  Redecode();
}

// Encodes the bitmap with the current quality, grayscale and progressive settings into FData.
// FFromFile is not touched.
void TJPEGImage::Compress() {
  if (Empty()) {
    FData.clear();
    return;
  }
  detail::JpegWriteOptions options;
  options.Quality = FQuality;
  options.Grayscale = FGrayscale;
  options.Progressive = FProgressive;
  FData = detail::EncodeJpeg(FBitmap->GetImageData(), options);
}

void TJPEGImage::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->SetPixelFormat(pf24bit);
    FData.clear();
    FFromFile = false;
    Changed(this);
    return;
  }
  if (auto* jpeg = dynamic_cast<TJPEGImage*>(Source)) {
    if (jpeg == this) return;
    FBitmap = CopyOf(jpeg->FBitmap.get());
    // The encoded bytes are copied too, so saving the copy writes the same bytes as the source.
    FData = jpeg->FData;
    FFromFile = jpeg->FFromFile;
    FQuality = jpeg->FQuality;
    FGrayscale = jpeg->FGrayscale;
    FProgressive = jpeg->FProgressive;
    FScale = jpeg->FScale;
    FPerformance = jpeg->FPerformance;
    Changed(this);
    return;
  }
  if (dynamic_cast<TGraphic*>(Source)) {
    // Any other graphic becomes 24-bit pixels with no encoded bytes, so the first save compresses
    // it.
    FBitmap = BitmapOf(Source, pf24bit);
    FData.clear();
    FFromFile = false;
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
    bitmap->Assign(FBitmap.get());
    return;
  }
  TGraphic::AssignTo(Dest);
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) { FBitmap->Draw(ACanvas, Rect); }

void TJPEGImage::LoadFromStream(TStream* Stream) {
  std::vector<uint8_t> bytes = RestOf(Stream);
  // The original bytes are kept and marked as from a file. SaveToStream writes them back
  // unchanged, and setting changes can decode them again.
  FBitmap = Decode(bytes);
  FData = std::move(bytes);
  FFromFile = true;
  Changed(this);
}

void TJPEGImage::SaveToStream(TStream* Stream) {
  if (Empty()) return;
  // Encodes only when no bytes are cached; the bytes Compress builds stay cached for later saves.
  if (FData.empty()) Compress();
  Write(Stream, FData);
}

// The JPEG start-of-image marker followed by the first byte of the next marker.
bool TJPEGImage::CanLoadFromStream(TStream* Stream) { return StartsWith(Stream, {0xFF, 0xD8, 0xFF}); }

// ---------------------------------------------------------------------------------------------
// 4. TPicture

TPicture::TPicture() = default;

// Clears the graphic's callback, which captures this picture, before the picture is gone; the
// graphic itself is destroyed afterwards with FGraphic.
TPicture::~TPicture() {
  if (FGraphic) FGraphic->SetOnChange(nullptr);
}

void TPicture::Changed(TObject*) {
  if (FOnChange) FOnChange(this);
}

// Changes to the graphic are reported as changes of the picture. A null graphic empties the
// picture and still reports a change.
void TPicture::TakeGraphic(std::unique_ptr<TGraphic> Graphic) {
  if (Graphic) Graphic->SetOnChange([this](TObject*) { Changed(this); });
  FGraphic = std::move(Graphic);
  Changed(this);
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (Value == nullptr) {
    TakeGraphic(nullptr);
    return;
  }
  // Passing the current graphic does nothing. Any other value is copied, never adopted, so the
  // caller keeps ownership of Value.
  if (Value == FGraphic.get()) return;
  // ClassOf matches the exact dynamic type, so the copy has the same class as Value.
  const TGraphicClass cls = ClassOf(*Value);
  if (cls == nullptr) AssignError(Value);
  std::unique_ptr<TGraphic> copy = cls->Create();
  copy->Assign(Value);
  TakeGraphic(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
  // Any graphic that is not a bitmap, or no graphic at all, is replaced by a new empty bitmap, and
  // the old content is lost.
  if (dynamic_cast<TBitmap*>(FGraphic.get()) == nullptr) TakeGraphic(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    SetGraphic(nullptr);
  } else if (auto* picture = dynamic_cast<TPicture*>(Source)) {
    // Copies the other picture's graphic; if it has none, this picture becomes empty.
    if (picture != this) SetGraphic(picture->Graphic());
  } else if (auto* graphic = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(graphic);
  } else {
    TPersistent::Assign(Source);
  }
}

void TPicture::AssignTo(TPersistent* Dest) {
  if (auto* graphic = dynamic_cast<TGraphic*>(Dest)) {
    // A null FGraphic is passed on, which TPngImage and TJPEGImage treat as clearing themselves.
    graphic->Assign(FGraphic.get());
    return;
  }
  TPersistent::AssignTo(Dest);
}

void TPicture::LoadFromFile(const std::string& FileName) {
  TMemoryStream file;
  {
    TFileStream source(FileName, fmOpenRead | fmShareDenyWrite);
    const int64_t size = source.Size();
    if (size > kMaxPictureFileSize)
      throw EInvalidGraphic("The picture file " + FileName + " is too large (" + std::to_string(size) +
                            " bytes; at most " + std::to_string(kMaxPictureFileSize) + ")");
    file.LoadFromStream(&source);
  }
  // The content decides the class first. The extension is used only when no probe recognises the
  // bytes, so a PNG named ".jpg" still loads as PNG.
  TGraphicClass cls = ClassForContent(&file);
  if (cls == nullptr) {
    const std::string ext = NormalExtension(ExtractFileExt(FileName));
    cls = FileFormatClass(ext);
    if (cls == nullptr) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
  }
  std::unique_ptr<TGraphic> graphic = cls->Create();
  graphic->LoadFromStream(&file);
  TakeGraphic(std::move(graphic));
}

void TPicture::LoadFromStream(TStream* Stream) {
  // Unlike LoadFromFile, there is no extension fallback: unrecognised content throws. The graphic
  // reads from the current position to the end.
  const TGraphicClass cls = ClassForContent(Stream);
  if (cls == nullptr) throw EInvalidGraphic("Unknown picture format");
  std::unique_ptr<TGraphic> graphic = cls->Create();
  graphic->LoadFromStream(Stream);
  TakeGraphic(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& FileName) {
  // An empty picture saves nothing.
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::SaveToStream(TStream* Stream) {
  if (FGraphic) FGraphic->SaveToStream(Stream);
}

}  // namespace vcl
