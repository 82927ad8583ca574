// Pictures from files: the PNG and JPEG graphic classes, the table of picture file formats, and
// TPicture, which holds a graphic of whatever class a file needs.
//
// Graphic classes. A TGraphicClass describes a class of graphic to the picture: its name, how to
// make one and how to recognise its files by their first bytes. GraphicClass<T>() gives the one of
// class T. The table of file formats maps extensions to classes:
//
//   extension               class        reads                          writes
//   bmp                     TBitmap      BMP of 1 to 32 bits            BMP of its pixel format
//   png                     TPngImage    every PNG colour type          RGB PNG, RGBA with alpha
//   jpg jpeg jpe jfif       TJPEGImage   baseline and progressive JPEG  JFIF at CompressionQuality
//
// TPicture::RegisterFileFormat adds a format (a later registration of an extension replaces the
// earlier); UnregisterGraphicClass removes all of a class.
//
// Choosing the class for a file. LoadFromFile reads the file's first bytes: when a registered
// class recognises them (BMP "BM", the PNG signature, the JPEG start marker), that class reads it,
// whatever the extension says, so a misnamed file still loads. Otherwise the extension's class
// reads it (and raises its EInvalidGraphic if the content is not its kind); with an unknown
// extension too, EInvalidGraphic "Unknown picture file extension (.xyz)". A file that fails to load
// leaves the picture as it was.
//
// Conversions. TBitmap::Assign takes a TPngImage, a TJPEGImage or a TPicture (through their
// AssignTo); TPngImage and TJPEGImage assign from any graphic that a bitmap can take. A PNG's alpha
// survives as the fourth byte of a pf32bit bitmap (which draws opaque); JPEG pictures become pf24bit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "vcl/graphics.h"

namespace vcl {

struct TGraphicClassInfo {
  std::string ClassName;  // filled in when the class becomes known
  std::type_index Type;
  std::function<std::unique_ptr<TGraphic>()> Create;
  // Whether the stream, from its position, holds this class's kind of file; the position is kept.
  // Empty when the class cannot tell.
  std::function<bool(TStream*)> CanLoadFromStream;
};
using TGraphicClass = const TGraphicClassInfo*;

namespace detail {
// Records a class so that a picture can make copies of its graphics.
TGraphicClass KnowGraphicClass(TGraphicClassInfo Info);
// The first bytes of a stream, the position kept.
std::vector<uint8_t> PeekBytes(TStream* Stream, size_t Count);
}  // namespace detail

template <class T>
TGraphicClass GraphicClass() {
  static const TGraphicClass info = detail::KnowGraphicClass(TGraphicClassInfo{
      {}, typeid(T), [] { return std::unique_ptr<TGraphic>(new T()); },
      [](TStream* Stream) {
        if constexpr (requires { T::CanLoadFromStream(Stream); }) return T::CanLoadFromStream(Stream);
        else return false;
      }});
  return info;
}

// ---------------------------------------------------------------------------------------------
// PNG pictures
//
// The picture is kept as 32-bit pixels with straight alpha. Draw blends it over what the canvas
// shows when any pixel is less than opaque (stretching by nearest pixel), and draws it as a
// bitmap otherwise. TransparencyMode tells which kind the picture is. Resizing keeps the top-left
// part; new pixels are opaque white.
enum TPNGTransparencyMode { ptmNone, ptmBit, ptmPartial };

class TPngImage : public TGraphic {
 public:
  TPngImage();
  ~TPngImage() override;

  // Another TPngImage is copied; any other graphic goes through a bitmap (opaque); nullptr empties.
  void Assign(TPersistent* Source) override;

  int Width() const override;
  void SetWidth(int Value) override;
  int Height() const override;
  void SetHeight(int Value) override;
  void SetSize(int AWidth, int AHeight);
  TPNGTransparencyMode TransparencyMode() const { return FTransparency; }

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // Raises EInvalidGraphic "PNG image is not valid: ..." and keeps the picture for a bad stream.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  static bool CanLoadFromStream(TStream* Stream);

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  void TakeBitmap(std::unique_ptr<TBitmap> Bitmap, TPNGTransparencyMode Mode);
  std::unique_ptr<TBitmap> FBitmap;
  TPNGTransparencyMode FTransparency = ptmNone;
};

// ---------------------------------------------------------------------------------------------
// JPEG pictures
//
// A TJPEGImage holds compressed data and the picture decoded from it. Loading decodes at once (a
// bad file is refused then, not when first drawn). Saving writes the data the image holds: the
// file it was loaded from, byte for byte, or, for a picture assigned from another graphic, the
// picture compressed with the current settings (CompressionQuality 1..100, default 90; Grayscale;
// ProgressiveEncoding) at the time of saving or of the last Compress call.
//
// Decoding settings apply to loaded data and take effect at once: Scale shrinks the picture by 2,
// 4 or 8 while decoding, Performance jpBestSpeed decodes faster and coarser, Grayscale shows the
// picture in greys. A JPEG picture cannot be resized: SetWidth and SetHeight do nothing.
enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };
enum TJPEGPerformance { jpBestQuality, jpBestSpeed };

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;

  // Another TJPEGImage is copied (data and settings); any other graphic goes through a bitmap and
  // is compressed when saved; nullptr empties.
  void Assign(TPersistent* Source) override;

  int Width() const override;
  void SetWidth(int) override {}
  int Height() const override;
  void SetHeight(int) override {}

  int CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(int Value);
  bool Grayscale() const { return FGrayscale; }
  void SetGrayscale(bool Value);
  bool ProgressiveEncoding() const { return FProgressive; }
  void SetProgressiveEncoding(bool Value);
  TJPEGScale Scale() const { return FScale; }
  void SetScale(TJPEGScale Value);
  TJPEGPerformance Performance() const { return FPerformance; }
  void SetPerformance(TJPEGPerformance Value);

  // Compresses the picture now with the current settings; the data saved from now on.
  void Compress();

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;
  // Raises EInvalidGraphic "JPEG image is not valid: ..." and keeps the picture for a bad stream.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;
  static bool CanLoadFromStream(TStream* Stream);

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  // Decodes Data with the decoding settings into a new bitmap.
  std::unique_ptr<TBitmap> Decode(const std::vector<uint8_t>& Data) const;
  void Redecode();
  void DropPictureData();

  std::vector<uint8_t> FData;  // compressed; empty when the picture still needs compressing
  bool FFromFile = false;      // FData is what was loaded, kept however the settings change
  std::unique_ptr<TBitmap> FBitmap;
  int FQuality = 90;
  bool FGrayscale = false;
  bool FProgressive = false;
  TJPEGScale FScale = jsFullSize;
  TJPEGPerformance FPerformance = jpBestQuality;
};

// ---------------------------------------------------------------------------------------------
// The picture

// The largest picture file read: an uncompressed 32-bit image of the decoders' pixel cap (2^28
// pixels) with room for its headers. Anything larger cannot be a picture we would decode.
constexpr int64_t kMaxPictureFileSize = (int64_t{1} << 30) + (int64_t{1} << 20);

class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;

  // A TPicture or a TGraphic is copied (the graphic into a new graphic of its class); nullptr
  // empties the picture.
  void Assign(TPersistent* Source) override;

  // The graphic held, nullptr when empty. SetGraphic copies Value (nullptr empties); a class the
  // picture does not know (see GraphicClass) raises EConvertError.
  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(TGraphic* Value);
  // The graphic as a bitmap; a picture holding anything else is first emptied into a new bitmap.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value) { SetGraphic(Value); }

  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // See the header's comment for how the class is chosen. Paths are Windows paths on the mapped
  // drive. A file larger than kMaxPictureFileSize is refused with EInvalidGraphic before it is read.
  void LoadFromFile(const std::string& FileName);
  // Writes the graphic in its own format, whatever the extension; an empty picture writes nothing.
  void SaveToFile(const std::string& FileName);
  // By content only; EInvalidGraphic "Unknown picture format" when no class recognises it.
  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  static void RegisterFileFormat(const std::string& AExtension, const std::string& ADescription,
                                 TGraphicClass AGraphicClass);
  static void UnregisterGraphicClass(TGraphicClass AClass);
  // The registered class for an extension (with or without the dot, any case); nullptr when none.
  static TGraphicClass FileFormatClass(const std::string& AExtension);

 protected:
  void AssignTo(TPersistent* Dest) override;
  // Raised after the graphic changes, is replaced or changes itself.
  virtual void Changed(TObject* Sender);

 private:
  void TakeGraphic(std::unique_ptr<TGraphic> Graphic);
  std::unique_ptr<TGraphic> FGraphic;
  TNotifyEvent FOnChange;
};

// An open-dialog filter of the registered formats of AClass (nullptr: all of them): "All (*.bmp;*.png;...)|*.bmp;*.png;...|Bitmaps (*.bmp)|*.bmp|...".
std::string GraphicFilter(TGraphicClass AClass = nullptr);
// The first registered extension of AClass, without the dot ("jpg"); empty when none.
std::string GraphicExtension(TGraphicClass AClass);

}  // namespace vcl
