// TThumbnails: slide layout and scrolling, image requests in each mode, the bitmaps handed over,
// selection by click in each mode, the focus rectangle, limits and form files.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "graphics/orv_thumbnails.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/automation.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

// S 120, D 2, M 7: the pitch and the edge of a slide box.
constexpr int P = 136, Box = 134;

// A bitmap that counts its living instances, to see who frees what.
class TCountedBitmap : public TBitmap {
 public:
  // Every construction and destruction updates the shared count, so Alive is the number of
  // instances still living.
  TCountedBitmap(int W, int H) : TBitmap(W, H) { ++Alive; }
  ~TCountedBitmap() override { --Alive; }
  // Starts at 0, and must be back at 0 once the viewer has freed every bitmap it was handed.
  static inline int Alive = 0;
};

std::unique_ptr<TBitmap> Solid(int W, int H, TColor Colour) {
  // The caller owns the filled bitmap through the returned unique_ptr.
  auto b = std::make_unique<TBitmap>(W, H);
  b->Canvas()->Brush()->SetColor(Colour);
  b->Canvas()->FillRect(TRect(0, 0, W, H));
  return b;
}

class ThumbTest : public testsupport::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // A 460 by 420 client gives the viewer room for its default layout.
    Form->SetClientWidth(460);
    Form->SetClientHeight(420);
    View = new TThumbnails(Form);
    View->SetParent(Form);
    Application->ProcessMessages();
  }
  void Show() {
    View->Invalidate();
    Application->ProcessMessages();
  }
  // The centre of slide n's box.
  TPoint Centre(int n) {
    int x = 0, y = 0;
    // CalcSlidePos writes the top-left of slide n's box into x and y; adding Box / 2 = 67 to each
    // gives the centre.
    View->CalcSlidePos(n, x, y);
    return TPoint(x + Box / 2, y + Box / 2);
  }
  std::set<int> Selected() {
    // Only slides from Min to Max are asked, so a selection outside that range is not reported.
    std::set<int> s;
    for (int n = View->Min(); n <= View->Max(); ++n)
      if (View->SlideSelected(n)) s.insert(n);
    return s;
  }
  TThumbnails* View = nullptr;
};

}  // namespace

TEST_F(ThumbTest, DefaultLayoutAndTheSlideUnderAPoint) {
  // By default there is one column of three rows.
  EXPECT_EQ(View->NumSlidesHoriz(), 1);
  EXPECT_EQ(View->NumSlidesVert(), 3);
  int x = 0, y = 0;
  View->CalcSlidePos(1, x, y);
  EXPECT_EQ(TPoint(x, y), TPoint(10, 12));
  const struct {
    int X, Y, Slide;
  } points[] = {{10, 12, 1}, {144, 146, 1}, {145, 100, 0}, {9, 100, 0},  {77, 11, 0},
                {77, 147, 0}, {77, 148, 2}, {77, 300, 3}, {77, 395, 0}, {250, 50, 0}};
  for (const auto& p : points) EXPECT_EQ(View->CalcSlideIndex(p.X, p.Y), p.Slide) << p.X << ", " << p.Y;
}

TEST_F(ThumbTest, LayoutFollowsTheSizeAndScrollingAlignsToRows) {
  const struct {
    int Width, Height, Cols, Rows;
  } sizes[] = {{300, 400, 2, 3}, {425, 136, 2, 2}, {426, 135, 3, 1}, {40, 10, 1, 1}};
  for (const auto& s : sizes) {
    View->SetBounds(0, 0, s.Width, s.Height);
    EXPECT_EQ(View->NumSlidesHoriz(), s.Cols) << s.Width;
    EXPECT_EQ(View->NumSlidesVert(), s.Rows) << s.Height;
  }
  View->SetBounds(0, 0, 300, 400);
  const struct {
    double Given, Stored;
  } scrolls[] = {{4, 3.5}, {0, 1.0}, {500, 99.5}, {-1e300, 1.0}, {2, 1.5}, {7.25, 7.125}};
  for (const auto& s : scrolls) {
    View->SetFirstThumbIdx(s.Given);
    EXPECT_DOUBLE_EQ(View->FirstThumbIdx(), s.Stored) << s.Given;
  }
  // NaN leaves the stored value as it was.
  View->SetFirstThumbIdx(NAN);
  EXPECT_DOUBLE_EQ(View->FirstThumbIdx(), 7.125);
  // 3.5: slides 3 and 4 on top, half a pitch (68) scrolled out.
  View->SetFirstThumbIdx(4);
  EXPECT_EQ(View->CalcSlideIndex(20, 20), 3);
  EXPECT_EQ(View->CalcSlideIndex(160, 20), 4);
  // The row below starts at 12 + 136 - 68 = 80, and holds slide 5.
  EXPECT_EQ(View->CalcSlideIndex(20, 100), 5);
  int x = 0, y = 0;
  View->CalcSlidePos(5, x, y);
  EXPECT_EQ(TPoint(x, y), TPoint(10, 80));
  // A slide above the top row lies above the view in its own column.
  View->CalcSlidePos(2, x, y);
  // Slide 3's row begins at 12 - 68 = -56, so slide 2, one row higher in the second column, starts
  // one pitch above that, at x 10 + 136.
  EXPECT_EQ(TPoint(x, y), TPoint(146, -56 - P));
  // A third column re-aligns the scroll position to rows of three.
  View->SetWidth(430);
  EXPECT_EQ(View->NumSlidesHoriz(), 3);
  // With three columns the stored 3.5 is read again as a given value: t = 2.5 / 3 is less than a
  // row, so the result is 1 plus that fraction.
  EXPECT_DOUBLE_EQ(View->FirstThumbIdx(), 1 + 2.5 / 3);
}

TEST_F(ThumbTest, WithoutAHandlerEverySlideShowsItsNumberedPlaceholder) {
  Show();
  TCanvas* c = View->Canvas();
  for (int n = 1; n <= 3; ++n) {
    int x = 0, y = 0;
    View->CalcSlidePos(n, x, y);
    // Only slides whose box ends above 390 are checked, so a slide cut off at the bottom is
    // skipped.
    if (y + Box > 390) break;
    EXPECT_TRUE(PixelIs(c, x, y, clWhite)) << n;        // raised outer frame
    EXPECT_TRUE(PixelIs(c, x + 3, y + 3, clSilver)) << n;
    EXPECT_TRUE(PixelIs(c, x + 9, y + 29, clWhite)) << n;  // inside the placeholder
    int black = 0;
    for (int yy = y + 50; yy < y + 85; ++yy)
      for (int xx = x + 50; xx < x + 85; ++xx) black += c->Pixels(xx, yy) == clBlack;
    EXPECT_GT(black, 10) << n;  // the number
  }
  EXPECT_TRUE(PixelIs(c, 100, 5, clBtnFace));  // the top strip
}

TEST_F(ThumbTest, EachRequestModeDrawsItsPart) {
  const int x = 10, y = 12;  // slide 1
  struct Case {
    TImageRequestProcessing How;
    int Mark;
    TColor Cover, PictureTop, PictureMiddle, MarkPixel;
  };
  // The picture (200 x 100, red) fills the square's width: 120 x 60, rows y+37 .. y+96.
  const Case cases[] = {
      {irpShowEmpty, -1, clSilver, clSilver, clWhite, clSilver},
      {irpShowSlide, -1, clSilver, clSilver, clRed, clSilver},
      {irpShowFrameOnly, -1, clSilver, clSilver, clSilver, clSilver},
      {irpShowNothing, 3, clBtnFace, clBtnFace, clBtnFace, clGreen},
      {irpShowFrameOnly, 3, clSilver, clSilver, clSilver, clGreen},
  };
  // A mark other than -1 draws a small circle in ColorMark, checked at its top pixel.
  View->SetColorMark(clGreen);
  for (const Case& k : cases) {
    // The handler captures k by reference, so each paint reports the current case; only
    // irpShowSlide hands over a picture.
    View->SetOnImageRequest([&](TObject*, int, TImageRequestProcessing& how, int& mark,
                                std::unique_ptr<TBitmap>& img) {
      how = k.How;
      mark = k.Mark;
      if (k.How == irpShowSlide) img = Solid(200, 100, clRed);
    });
    Show();
    TCanvas* c = View->Canvas();
    SCOPED_TRACE(k.How);
    EXPECT_TRUE(PixelIs(c, x + 3, y + 3, k.Cover));
    // y + 20 lies above the picture's first row and y + 60 inside it.
    EXPECT_TRUE(PixelIs(c, x + 60, y + 20, k.PictureTop));
    EXPECT_TRUE(PixelIs(c, x + 60, y + 60, k.PictureMiddle));
    EXPECT_TRUE(PixelIs(c, x + 10, y + 12 - 3, k.MarkPixel));  // top of the 7x7 circle
  }
  // The picture's inner frame: sunken, its top-left on the picture's first pixel.
  View->SetOnImageRequest([](TObject*, int, TImageRequestProcessing& how, int&, std::unique_ptr<TBitmap>& img) {
    how = irpShowSlide;
    img = Solid(200, 100, clRed);
  });
  Show();
  // The sunken frame puts gray on the picture's top-left pixel and white just past its
  // bottom-right, with red inside.
  EXPECT_TRUE(PixelIs(View->Canvas(), x + 7, y + 37, clGray));
  EXPECT_TRUE(PixelIs(View->Canvas(), x + 8, y + 38, clRed));
  EXPECT_TRUE(PixelIs(View->Canvas(), x + 126, y + 95, clRed));
  EXPECT_TRUE(PixelIs(View->Canvas(), x + 127, y + 97, clWhite));
}

// A tall picture fills the square's height, centred across: 50 x 100 becomes 60 x 120.
TEST_F(ThumbTest, PicturesOfAnySizeAreFitted) {
  const struct {
    int W, H;
    int InsideX, InsideY, OutsideX, OutsideY;
  } cases[] = {
      {50, 100, 7 + 31, 60, 7 + 28, 60},
      {1, 1, 8, 8, 3, 3},
      {3000, 40, 60, 7 + 60, 60, 7 + 55},
      {40, 3000, 7 + 60, 60, 7 + 55, 60},
  };
  for (const auto& k : cases) {
    View->SetOnImageRequest([&](TObject*, int, TImageRequestProcessing& how, int&, std::unique_ptr<TBitmap>& img) {
      how = irpShowSlide;
      img = Solid(k.W, k.H, clRed);
    });
    Show();
    SCOPED_TRACE(std::to_string(k.W) + " x " + std::to_string(k.H));
    // Offsets are measured from slide 1's box at (10, 12). The 50 by 100 picture becomes 60 wide,
    // starting 7 + 30 = 37, so 38 is red and 35 is not; a 1 by 1 picture fills the whole square,
    // and very long or tall pictures shrink to a thin band through the middle.
    EXPECT_TRUE(PixelIs(View->Canvas(), 10 + k.InsideX, 12 + k.InsideY, clRed));
    EXPECT_FALSE(PixelIs(View->Canvas(), 10 + k.OutsideX, 12 + k.OutsideY, clRed));
  }
}

// The viewer owns whatever ImgBuffer holds: a bitmap a handler replaces and the last one are
// freed; a picture left in the buffer shows on the following slides.
TEST_F(ThumbTest, BitmapsHandedToTheViewerAreFreedAndTheBufferCarriesOver) {
  // Three columns by three rows make nine visible slides, one request each.
  View->SetWidth(430);  // three columns, three rows
  int requests = 0;
  View->SetOnImageRequest([&](TObject*, int id, TImageRequestProcessing& how, int&, std::unique_ptr<TBitmap>& img) {
    ++requests;
    how = irpShowSlide;
    if (id == 1) img = std::make_unique<TCountedBitmap>(40, 40);
    if (id == 2) img = std::make_unique<TCountedBitmap>(40, 40);  // replaces slide 1's
    // At slide 1 the new bitmap lives; at slide 2 the assignment frees slide 1's, so still one
    // lives; later slides leave slide 2's bitmap in the buffer.
    EXPECT_EQ(TCountedBitmap::Alive, id >= 1 ? 1 : 0);
  });
  Show();
  EXPECT_EQ(requests, 9);
  // After the paint the viewer has freed the last bitmap as well.
  EXPECT_EQ(TCountedBitmap::Alive, 0);
  // Only slide 2 loads a picture: slides after it in the paint's order show it too.
  View->SetOnImageRequest([&](TObject*, int id, TImageRequestProcessing& how, int&, std::unique_ptr<TBitmap>& img) {
    how = irpShowSlide;
    if (id == 2) img = Solid(10, 10, clLime);
  });
  // Column 1 is painted before column 2, so slide 4 never sees the lime picture, while slide 5
  // below slide 2 and slide 3 in the next column do.
  Show();
  TCanvas* c = View->Canvas();
  EXPECT_TRUE(PixelIs(c, Centre(2).X, Centre(2).Y, clLime));
  EXPECT_TRUE(PixelIs(c, Centre(5).X, Centre(5).Y, clLime));   // column 2, after slide 2
  EXPECT_TRUE(PixelIs(c, Centre(3).X, Centre(3).Y, clLime));   // column 3
  EXPECT_FALSE(PixelIs(c, Centre(4).X, Centre(4).Y, clLime));  // column 1 came first
}

TEST_F(ThumbTest, AHandlerThatRaisesShowsThePlaceholderAndThePaintGoesOn) {
  // The record of the last exception is cleared before and after, so only this paint's exception
  // is seen.
  Application->ClearLastException();
  View->SetOnImageRequest([](TObject*, int id, TImageRequestProcessing& how, int& mark, std::unique_ptr<TBitmap>& img) {
    how = irpShowSlide;
    mark = 5;
    img = Solid(20, 20, clRed);
    if (id == 2) throw EInvalidGraphic("JPEG image is not valid: truncated");
  });
  Show();
  // The exception from slide 2 is caught and reported through Application, and the paint goes on
  // to slide 3.
  EXPECT_GE(Application->ExceptionCount(), 1);
  EXPECT_EQ(Application->LastException(), "JPEG image is not valid: truncated");
  TCanvas* c = View->Canvas();
  EXPECT_TRUE(PixelIs(c, Centre(1).X, Centre(1).Y, clRed));
  // Slide 2 shows the white placeholder at the offset seen in the placeholder test, although its
  // handler set a picture before raising.
  EXPECT_TRUE(PixelIs(c, 10 + 9, 12 + P + 29, clWhite));  // slide 2's placeholder, no picture
  EXPECT_TRUE(PixelIs(c, Centre(3).X, Centre(3).Y - 50, clRed));
  Application->ClearLastException();
}

TEST_F(ThumbTest, APaintRequestedFromAHandlerDoesNothing) {
  int requests = 0, firsts = 0, lasts = 0;
  View->SetOnFirstImageRequest([&](TObject*) { ++firsts; });
  View->SetOnLastImageRequest([&](TObject*) { ++lasts; });
  View->SetOnImageRequest([&](TObject* Sender, int, TImageRequestProcessing&, int&, std::unique_ptr<TBitmap>&) {
    ++requests;
    // The nested Paint is ignored: a paint that ran would raise the number of requests above three
    // and call the first and last handlers again.
    if (auto* v = dynamic_cast<TThumbnails*>(Sender)) v->Paint();
  });
  View->Paint();
  EXPECT_EQ(requests, 3);
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(lasts, 1);
}

TEST_F(ThumbTest, SlideRenderedGetsEachSlideAfterItIsDrawn) {
  std::set<int> seen;
  // The handler gets the canvas and the top-left of each slide's box after it is drawn.
  View->SetOnSlideRendered([&](TObject*, TCanvas* c, int x, int y, int id) {
    seen.insert(id);
    c->Pixels(x, y);  // the off-screen canvas
    c->SetPixels(x + 1, y + 1, clFuchsia);
  });
  Show();
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  // Slide 1's box starts at (10, 12), so the fuchsia pixel drawn at (11, 13) reaches the screen.
  EXPECT_TRUE(PixelIs(View->Canvas(), 11, 13, clFuchsia));
}

TEST_F(ThumbTest, SelectionByClickInEachMode) {
  // Three columns put slides 1..9 in three rows, so the slides used below are all visible.
  View->SetWidth(430);
  int lastId = -1, clicks = 0;
  View->SetOnImageClick([&](TObject*, int, int, int id) {
    lastId = id;
    ++clicks;
  });
  const TShiftState none{}, ctrl{ssCtrl}, shift{ssShift}, both{ssCtrl, ssShift};
  struct Step {
    TSlideSelectMode Mode;
    int Slide;  // 0: a gap between slides
    TShiftState Shift;
    std::set<int> After;
  };
  // In ssmSingle a click selects only that slide, Ctrl adds nothing, and a gap clears the
  // selection. In ssmMultiple a plain click replaces the selection, Ctrl toggles one slide, and
  // Shift selects the range from slide 2, the last slide clicked without Shift, replacing what was
  // there; Ctrl with Shift adds the range. A gap keeps the selection, and ssmDisabled selects
  // nothing.
  const Step steps[] = {
      {ssmSingle, 2, none, {2}},
      {ssmSingle, 5, ctrl, {5}},
      {ssmSingle, 0, none, {}},
      {ssmMultiple, 2, none, {2}},
      {ssmMultiple, 5, ctrl, {2, 5}},
      {ssmMultiple, 2, ctrl, {5}},
      {ssmMultiple, 7, shift, {2, 3, 4, 5, 6, 7}},
      {ssmMultiple, 9, both, {2, 3, 4, 5, 6, 7, 8, 9}},
      {ssmMultiple, 4, shift, {2, 3, 4}},
      {ssmMultiple, 0, none, {2, 3, 4}},
      {ssmMultiple, 8, none, {8}},
      {ssmDisabled, 3, none, {}},
      {ssmDisabled, 3, ctrl, {}},
  };
  TSlideSelectMode mode = ssmSingle;
  int i = 0;
  for (const Step& s : steps) {
    if (s.Mode != mode) {
      View->SetSlideSelectMode(s.Mode);  // clears the selection
      mode = s.Mode;
    }
    // (145, 50) lies in the gap right of slide 1's box.
    const TPoint p = s.Slide == 0 ? TPoint(145, 50) : Centre(s.Slide);
    Automation::Click(View, p.X, p.Y, s.Shift);
    EXPECT_EQ(Selected(), s.After) << "step " << i;
    // OnImageClick reports the slide under the point, 0 for a gap, in every mode including
    // ssmDisabled.
    EXPECT_EQ(lastId, s.Slide) << "step " << i;
    ++i;
  }
  // Every click fired the handler, gap clicks and disabled-mode clicks included.
  EXPECT_EQ(clicks, i);
  // The set by code works in every mode.
  View->SetSlideSelected(50, true);
  View->SetSlideSelected(7, true);
  EXPECT_EQ(View->FirstSelectedSlide(), 7);
  EXPECT_EQ(View->NumSlidesSelected(), 2);
  View->ResetAllSelections();
  EXPECT_EQ(View->FirstSelectedSlide(), 0);
}

TEST_F(ThumbTest, SelectedSlidesAreDrawnInTheirColourAndDoubleClicksReportTheSlide) {
  View->SetSlideSelected(2, true);
  Show();
  // Selected slide 2's cover takes the selection colour while slide 1's stays silver.
  EXPECT_TRUE(PixelIs(View->Canvas(), 13, 12 + P + 3, clNavy));
  EXPECT_TRUE(PixelIs(View->Canvas(), 13, 15, clSilver));
  int id = -1;
  View->SetOnImageDblClick([&](TObject*, int, int, int n) { id = n; });
  Automation::DblClick(View, Centre(2).X, Centre(2).Y);
  EXPECT_EQ(id, 2);
  Automation::DblClick(View, 5, 5);
  // A double click outside every slide reports 0.
  EXPECT_EQ(id, 0);
}

TEST_F(ThumbTest, FocusRectangleFollowsTheMouse) {
  View->SetFocusLinewidth(3);
  Show();
  int changes = 0;
  View->SetOnFocusChange([&](TObject*) { ++changes; });
  // Moving onto slide 1 fires OnFocusChange once.
  Automation::MouseMove(View, Centre(1).X, Centre(1).Y);
  EXPECT_EQ(View->FocusedSlide(), 1);
  EXPECT_EQ(changes, 1);
  TCanvas* c = View->Canvas();
  const int L = 10 + 2, row = 60;
  // The 3-pixel rectangle starts 2 pixels inside the box, covering x 12..14 on row 60, with silver
  // next to it.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PixelIs(c, L + i, row, clBlue)) << i;
  EXPECT_TRUE(PixelIs(c, L + 3, row, clSilver));
  EXPECT_TRUE(PixelIs(c, 10 + 134 - 2, row, clBlue));  // right edge R = X + 2M + S - 2
  Automation::MouseMove(View, Centre(2).X, Centre(2).Y);
  EXPECT_EQ(View->FocusedSlide(), 2);
  EXPECT_EQ(changes, 2);
  // Moving on to slide 2 removes the rectangle from slide 1 and draws it on slide 2.
  EXPECT_TRUE(PixelIs(c, L, row, clSilver));
  EXPECT_TRUE(PixelIs(c, L, 12 + P + 60, clBlue));
  Automation::MouseMove(View, Centre(2).X + 3, Centre(2).Y);
  // A move inside the slide that already has the focus does not fire the handler again.
  EXPECT_EQ(changes, 2);
  View->SetFocusLinewidth(0);
  Automation::MouseMove(View, Centre(1).X, Centre(1).Y);
  // With a line width of 0 focus tracking stops, so moving back leaves FocusedSlide at 2.
  EXPECT_EQ(View->FocusedSlide(), 2);
}

TEST_F(ThumbTest, AntiAliasAveragesWhatColourOnColourDropsWhenShrinking) {
  // One-pixel columns of black and white, shrunk to half.
  View->SetOnImageRequest([](TObject*, int, TImageRequestProcessing& how, int&, std::unique_ptr<TBitmap>& img) {
    how = irpShowSlide;
    img = Solid(240, 240, clWhite);
    img->Canvas()->Brush()->SetColor(clBlack);
    // One-pixel black columns on white, shrunk from 240 to 120 pixels.
    for (int x = 0; x < 240; x += 2) img->Canvas()->FillRect(TRect(x, 0, x + 1, 240));
  });
  for (bool aa : {false, true}) {
    View->SetAntiAlias(aa);
    Show();
    std::set<TColor> seen;
    for (int x = 30; x < 90; ++x) seen.insert(View->Canvas()->Pixels(x, 70));
    if (aa) {
      EXPECT_EQ(seen.count(clBlack) + seen.count(clWhite), 0u);
    } else {
      // Without anti-aliasing one colour is left across the row; with it, neighbouring columns
      // blend, so neither pure black nor pure white appears.
      EXPECT_EQ(seen.size(), 1u);
    }
  }
}

TEST_F(ThumbTest, OutOfRangeSettingsAreLimitedWithoutLargeAllocations) {
  View->SetMax(0);
  // Max is at least 1, and so is Min.
  EXPECT_EQ(View->Max(), 1);
  View->SetMin(-5);
  EXPECT_EQ(View->Min(), 1);
  View->SetMax(100);
  View->SetMin(50);
  View->SetMax(10);
  // A Max below Min is raised to Min, and a Min above Max raises Max with it.
  EXPECT_EQ(View->Max(), 50);
  View->SetMin(80);
  EXPECT_EQ(View->Max(), 80);
  View->SetMax(INT_MAX);
  // The range is limited to kMaxSlides slides counted from Min.
  EXPECT_EQ(View->Max(), 80 + TThumbnails::kMaxSlides - 1);
  View->SetMin(INT_MAX - 4);
  // Near INT_MAX the limit stops at INT_MAX without overflow.
  EXPECT_EQ(View->Max(), INT_MAX - 4);
  View->SetMax(INT_MAX);
  EXPECT_EQ(View->Max(), INT_MAX);
  // The scroll position was pushed up to the new Min.
  EXPECT_DOUBLE_EQ(View->FirstThumbIdx(), INT_MAX - 4);
  View->SetSlideSelected(INT_MAX, true);
  EXPECT_EQ(View->FirstSelectedSlide(), INT_MAX);
  std::set<int> asked;
  View->SetOnImageRequest([&](TObject*, int id, TImageRequestProcessing&, int&, std::unique_ptr<TBitmap>&) {
    asked.insert(id);
  });
  Show();
  // Only the three slides of the one default column are requested.
  EXPECT_EQ(asked, (std::set<int>{INT_MAX - 4, INT_MAX - 3, INT_MAX - 2}));
  EXPECT_EQ(View->CalcSlideIndex(50, 50), INT_MAX - 4);

  const struct {
    int Given, Size, DistanceAndMargin;
  } sizes[] = {{0, 50, 0}, {-9, 50, 0}, {100000, 260, 100}};
  for (const auto& s : sizes) {
    View->SetSlideSize(s.Given);
    View->SetSlideDistance(s.Given);
    View->SetSlideMargin(s.Given);
    EXPECT_EQ(View->SlideSize(), s.Size) << s.Given;
    EXPECT_EQ(View->SlideDistance(), s.DistanceAndMargin) << s.Given;
    EXPECT_EQ(View->SlideMargin(), s.DistanceAndMargin) << s.Given;
    // At least one column is kept, whatever the slide size.
    EXPECT_GE(View->NumSlidesHoriz(), 1);
  }
  View->SetFocusLinewidth(11);
  // The focus line width is limited to 0..10.
  EXPECT_EQ(View->FocusLinewidth(), 10);
  View->SetFocusLinewidth(-1);
  EXPECT_EQ(View->FocusLinewidth(), 0);
}

// Changing Min keeps the selected slides that remain in the range.
TEST_F(ThumbTest, SelectionKeepsItsSlideNumbersWhenMinMoves) {
  View->SetSlideSelected(3, true);
  View->SetSlideSelected(60, true);
  // The selection is kept by slide number: raising Min to 10 drops slide 3, and lowering it again
  // does not bring it back.
  View->SetMin(10);
  EXPECT_EQ(Selected(), (std::set<int>{60}));
  View->SetMin(1);
  EXPECT_EQ(Selected(), (std::set<int>{60}));
  // With none selected the first selected slide is 0, "no slide", whatever Min is.
  View->SetMin(10);
  View->ResetAllSelections();
  EXPECT_EQ(View->FirstSelectedSlide(), 0);
}

TEST_F(ThumbTest, AssignCopiesSettingsButNotTheSelection) {
  auto* other = new TThumbnails(Form);
  other->SetWidth(430);
  other->SetMax(500);
  other->SetFirstThumbIdx(10);
  other->SetSlideSize(80);
  other->SetColorCover(clYellow);
  other->SetOuterFrameStyle(frmGroove);
  other->SetSlideSelectMode(ssmMultiple);
  other->SetSlideSelected(5, true);
  bool called = false;
  other->SetOnImageClick([&](TObject*, int, int, int) { called = true; });
  View->SetSlideSelected(7, true);
  // Assign copies the range, scroll, sizes, colours, frames and the OnImageClick handler, but not
  // the select mode or the selection: View stays ssmSingle and keeps slide 7 rather than other's
  // 5.
  View->Assign(other);
  EXPECT_EQ(View->Max(), 500);
  // other's stored value is compared instead of 10, since the stored value depends on the number
  // of columns.
  EXPECT_DOUBLE_EQ(View->FirstThumbIdx(), other->FirstThumbIdx());
  EXPECT_EQ(View->SlideSize(), 80);
  EXPECT_EQ(View->ColorCover(), clYellow);
  EXPECT_EQ(View->OuterFrameStyle(), frmGroove);
  EXPECT_EQ(View->SlideSelectMode(), ssmSingle);
  EXPECT_EQ(Selected(), (std::set<int>{7}));
  ASSERT_TRUE(static_cast<bool>(View->OnImageClick()));
  // Calling the copied handler sets called, so it is other's handler itself that came across.
  View->OnImageClick()(View, 0, 0, 0);
  EXPECT_TRUE(called);
}

TEST_F(ThumbTest, FormFileRoundTrip) {
  Form->SetName("Form1");
  View->SetName("Thumbs1");
  View->SetMin(5);
  View->SetMax(700);
  View->SetSlideSize(90);
  View->SetSlideDistance(6);
  View->SetSlideMargin(4);
  View->SetSlideSelectMode(ssmMultiple);
  View->SetColorSelected(clTeal);
  View->SetColorScheme(colsSystem);
  View->SetInnerFrameStyle(frmSingle);
  View->SetAntiAlias(true);
  View->SetFocusLinewidth(4);
  const std::string text = WriteFormText(Form);
  auto copy = std::make_unique<TForm>(nullptr);
  ReadFormText(copy.get(), text);
  auto* back = dynamic_cast<TThumbnails*>(copy->FindComponent("Thumbs1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Min(), 5);
  EXPECT_EQ(back->Max(), 700);
  EXPECT_EQ(back->SlideSize(), 90);
  EXPECT_EQ(back->SlideSelectMode(), ssmMultiple);
  // Setting colsSystem made ColGrayLine read clBtnShadow, and it reads so after loading.
  EXPECT_EQ(back->ColGrayLine(), clBtnShadow);
  EXPECT_EQ(WriteFormText(copy.get()), text);
  // OnResize and DragMode are published while DragKind and FirstThumbIdx are not, so the scroll
  // position is not written to form text.
  const TClassInfo* info = FindClassInfo("TThumbnails");
  EXPECT_NE(info->FindProperty("OnResize"), nullptr);
  EXPECT_NE(info->FindProperty("DragMode"), nullptr);
  EXPECT_EQ(info->FindProperty("DragKind"), nullptr);
  EXPECT_EQ(info->FindProperty("FirstThumbIdx"), nullptr);
}
