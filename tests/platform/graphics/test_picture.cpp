// Pictures: TPicture choosing a graphic class by content and extension, PNG and JPEG graphics,
// conversions into bitmaps, alpha drawing and the format table.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "canvas_probe.h"
#include "support/temp_drive.h"
#include "vcl/detail/imagecodec.h"
#include "vcl/sysutils.h"

using namespace vcl;
using probe::Board;

namespace {

// A 16 x 8 bitmap: left half red, right half blue.
std::unique_ptr<TBitmap> RedBlue() {
  auto b = std::make_unique<TBitmap>(16, 8);
  b->Canvas()->Brush()->SetColor(clRed);
  b->Canvas()->FillRect(TRect(0, 0, 8, 8));
  b->Canvas()->Brush()->SetColor(clBlue);
  b->Canvas()->FillRect(TRect(8, 0, 16, 8));
  return b;
}

bool Near(TColor a, TColor b, int tolerance = 12) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

class Pictures : public ::testing::Test {
 protected:
  // Writes Graphic (after assigning the red-blue bitmap to it) as C:\Name.
  void Save(TGraphic& Graphic, const std::string& Name) {
    Graphic.Assign(RedBlue().get());
    Graphic.SaveToFile("C:\\" + Name);
  }
  void WriteRaw(const std::string& Name, const std::string& Bytes) {
    std::ofstream(drive.Root() / Name, std::ios::binary) << Bytes;
  }
  testsupport::TempDrive drive;
};

TEST_F(Pictures, LoadFromFileChoosesTheClassByContentThenByExtension) {
  TBitmap bmp;
  TPngImage png;
  TJPEGImage jpeg;
  Save(bmp, "a.bmp");
  Save(png, "a.png");
  Save(jpeg, "a.jpg");
  Save(png, "png-named.jpg");  // content wins over a wrong name
  Save(jpeg, "noext");

  struct Case {
    const char* file;
    const char* cls;
  } cases[] = {{"a.bmp", "TBitmap"}, {"a.png", "TPngImage"}, {"a.jpg", "TJPEGImage"},
               {"png-named.jpg", "TPngImage"}, {"noext", "TJPEGImage"}};
  for (const Case& c : cases) {
    TPicture picture;
    picture.LoadFromFile(std::string("C:\\") + c.file);
    ASSERT_NE(picture.Graphic(), nullptr) << c.file;
    EXPECT_EQ(picture.Graphic()->ClassName(), c.cls) << c.file;
    EXPECT_EQ(picture.Width(), 16) << c.file;
    EXPECT_EQ(picture.Height(), 8) << c.file;
    Board board(16, 8);
    board.C()->Draw(0, 0, picture.Graphic());
    EXPECT_TRUE(Near(board.At(2, 4), clRed)) << c.file;
    EXPECT_TRUE(Near(board.At(13, 4), clBlue)) << c.file;
  }
}

TEST_F(Pictures, UnrecognisedFilesAndBadContentLeaveThePictureAsItWas) {
  TPngImage png;
  Save(png, "good.png");
  WriteRaw("notes.txt", "hello");
  WriteRaw("broken.png", "hello, not a picture");
  WriteRaw("broken.jpg", std::string("\xFF\xD8\xFF\xE0garbage", 9));
  // Larger than any picture we decode: refused by its size, before a byte is read (sparse, so cheap).
  WriteRaw("huge.bmp", "BM");
  std::filesystem::resize_file(drive.Root() / "huge.bmp", kMaxPictureFileSize + 1);

  TPicture picture;
  picture.LoadFromFile("C:\\good.png");
  int changes = 0;
  picture.SetOnChange([&](TObject*) { ++changes; });
  struct Case {
    const char* file;
    const char* message;
  } cases[] = {{"notes.txt", "Unknown picture file extension (.txt)"},
               {"huge.bmp", "is too large"},
               {"broken.png", "PNG image is not valid: no PNG signature"},
               {"broken.jpg", "JPEG image is not valid"}};
  for (const Case& c : cases) {
    try {
      picture.LoadFromFile(std::string("C:\\") + c.file);
      ADD_FAILURE() << c.file << " loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.file << ": " << e.Message();
    }
    EXPECT_EQ(picture.Graphic()->ClassName(), "TPngImage");
    EXPECT_EQ(picture.Width(), 16);
  }
  EXPECT_THROW(picture.LoadFromFile("C:\\missing.png"), EFOpenError);
  EXPECT_EQ(changes, 0);

  TStringStream text("just text");
  EXPECT_THROW(picture.LoadFromStream(&text), EInvalidGraphic);
}

TEST_F(Pictures, BitmapAssignTakesEveryGraphicAndPictures) {
  TPngImage png;
  TJPEGImage jpeg;
  png.Assign(RedBlue().get());
  jpeg.Assign(RedBlue().get());
  TPicture picture;
  picture.SetGraphic(&jpeg);

  struct Case {
    const char* name;
    TPersistent* source;
    TPixelFormat format;
  } cases[] = {{"png", &png, pf32bit}, {"jpeg", &jpeg, pf24bit}, {"picture", &picture, pf24bit}};
  for (const Case& c : cases) {
    TBitmap b;
    b.Assign(c.source);
    EXPECT_EQ(b.Width(), 16) << c.name;
    EXPECT_EQ(b.PixelFormat(), c.format) << c.name;
    EXPECT_TRUE(Near(b.Canvas()->Pixels(1, 1), clRed)) << c.name;
    EXPECT_TRUE(Near(b.Canvas()->Pixels(14, 6), clBlue)) << c.name;
  }
  // An unrelated source is still refused with the usual message.
  TBitmap b;
  TStringList list;
  try {
    b.Assign(&list);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TStringList to a TBitmap");
  }
}

TEST_F(Pictures, PictureCopiesGraphicsAndReportsChanges) {
  TPicture picture;
  int changes = 0;
  picture.SetOnChange([&](TObject* Sender) {
    EXPECT_EQ(Sender, &picture);
    ++changes;
  });
  TPngImage png;
  png.Assign(RedBlue().get());
  picture.SetGraphic(&png);
  EXPECT_NE(picture.Graphic(), &png);  // a copy
  EXPECT_EQ(changes, 1);
  picture.Graphic()->SetTransparent(true);  // the graphic's own change reaches the picture
  EXPECT_EQ(changes, 2);

  // Bitmap() swaps a non-bitmap for an empty bitmap, and keeps a bitmap.
  TBitmap* b = picture.Bitmap();
  EXPECT_TRUE(b->Empty());
  EXPECT_EQ(changes, 3);
  b->SetSize(3, 3);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(picture.Bitmap(), b);

  TPicture other;
  other.Assign(&picture);
  EXPECT_EQ(other.Width(), 3);
  other.Assign(nullptr);
  EXPECT_EQ(other.Graphic(), nullptr);
  EXPECT_EQ(other.Width(), 0);
}

TEST_F(Pictures, JpegKeepsItsLoadedBytesAndCompressesAssignedPictures) {
  TJPEGImage jpeg;
  Save(jpeg, "photo.jpg");
  const std::string path = "C:\\photo.jpg";
  TMemoryStream original;
  original.LoadFromFile(path);

  TJPEGImage loaded;
  loaded.LoadFromFile(path);
  loaded.SetCompressionQuality(20);  // applies to compression, not to data read from a file
  TMemoryStream saved;
  loaded.SaveToStream(&saved);
  ASSERT_EQ(saved.Size(), original.Size());
  EXPECT_EQ(std::memcmp(saved.Memory(), original.Memory(), size_t(saved.Size())), 0);

  // An assigned picture is compressed with the settings current when it is saved.
  TJPEGImage made;
  made.Assign(RedBlue().get());
  TMemoryStream good, poor;
  made.SaveToStream(&good);
  made.SetCompressionQuality(5);
  made.SaveToStream(&poor);
  EXPECT_LT(poor.Size(), good.Size());

  // Scale decodes smaller from the kept data.
  loaded.SetScale(jsHalf);
  EXPECT_EQ(loaded.Width(), 8);
  EXPECT_EQ(loaded.Height(), 4);
  loaded.SetScale(jsFullSize);
  EXPECT_EQ(loaded.Width(), 16);
  loaded.SetGrayscale(true);
  TBitmap b;
  b.Assign(&loaded);
  const TColor grey = b.Canvas()->Pixels(1, 1);
  EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
  EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
}

TEST_F(Pictures, PngAlphaBlendsOverTheCanvasAndSurvivesSaving) {
  // A 4 x 1 RGBA file: opaque black, half-transparent black, transparent black, opaque black.
  detail::ImageData rgba;
  rgba.Width = 4;
  rgba.Height = 1;
  rgba.Stride = 16;
  rgba.Bits = {0, 0, 0, 255, 0, 0, 0, 128, 0, 0, 0, 0, 0, 0, 0, 255};
  const std::vector<uint8_t> bytes = detail::EncodePng(rgba, detail::PngAlpha::Keep);
  TMemoryStream file;
  file.WriteBuffer(bytes.data(), int64_t(bytes.size()));
  file.SetPosition(0);

  TPngImage png;
  png.LoadFromStream(&file);
  EXPECT_EQ(png.TransparencyMode(), ptmPartial);
  EXPECT_TRUE(png.Transparent());

  // Stretched twice over a red background, clipped on the right: each source pixel covers two.
  Board board(10, 3);
  board.C()->Brush()->SetColor(clRed);
  board.C()->FillRect(TRect(0, 0, 10, 3));
  board.C()->SetClipRect(TRect(0, 0, 7, 3));
  board.C()->StretchDraw(TRect(0, 1, 8, 2), &png);
  const TColor expected[9] = {clBlack, clBlack, RGB(127, 0, 0), RGB(127, 0, 0), clRed, clRed, clBlack, clRed, clRed};
  for (int x = 0; x < 9; ++x) EXPECT_EQ(board.At(x, 1), expected[x]) << "x " << x;
  EXPECT_EQ(board.At(0, 0), clRed);
  EXPECT_EQ(board.At(0, 2), clRed);

  // Saving keeps the alpha; an opaque picture is written without it.
  TMemoryStream again;
  png.SaveToStream(&again);
  again.SetPosition(0);
  TPngImage reread;
  reread.LoadFromStream(&again);
  EXPECT_EQ(reread.TransparencyMode(), ptmPartial);
  TBitmap b;
  b.Assign(&reread);
  EXPECT_EQ(static_cast<const uint8_t*>(b.ScanLine(0))[7], 128);

  TPngImage opaque;
  opaque.Assign(RedBlue().get());
  EXPECT_EQ(opaque.TransparencyMode(), ptmNone);
  TMemoryStream plain;
  opaque.SaveToStream(&plain);
  EXPECT_EQ(static_cast<const uint8_t*>(plain.Memory())[25], 2);  // colour type RGB
}

TEST_F(Pictures, FileFormatTableAndFilters) {
  EXPECT_EQ(TPicture::FileFormatClass(".JPG"), GraphicClass<TJPEGImage>());
  EXPECT_EQ(TPicture::FileFormatClass("png"), GraphicClass<TPngImage>());
  EXPECT_EQ(TPicture::FileFormatClass("gif"), nullptr);
  EXPECT_EQ(GraphicExtension(GraphicClass<TBitmap>()), "bmp");
  EXPECT_EQ(GraphicFilter(GraphicClass<TPngImage>()), "All (*.png)|*.png|Portable Network Graphics (*.png)|*.png");

  // A format of one's own: bitmaps under another extension.
  TPicture::RegisterFileFormat(".pic", "Pictures", GraphicClass<TBitmap>());
  TBitmap bmp;
  Save(bmp, "x.pic");
  WriteRaw("empty.pic", "");
  TPicture picture;
  picture.LoadFromFile("C:\\x.pic");
  EXPECT_EQ(picture.Graphic()->ClassName(), "TBitmap");
  picture.LoadFromFile("C:\\empty.pic");  // no content to recognise: the extension decides
  EXPECT_TRUE(picture.Graphic()->Empty());
  EXPECT_NE(GraphicFilter().find("Pictures (*.pic)|*.pic"), std::string::npos);
  TPicture::UnregisterGraphicClass(GraphicClass<TBitmap>());
  EXPECT_EQ(TPicture::FileFormatClass("bmp"), nullptr);
  EXPECT_THROW(picture.LoadFromFile("C:\\empty.pic"), EInvalidGraphic);
  TPicture::RegisterFileFormat("bmp", "Bitmaps", GraphicClass<TBitmap>());
}

}  // namespace
