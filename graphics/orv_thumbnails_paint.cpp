// Thumbnail viewer: painting the slides, the pictures the application supplies and the frames.
#include <cmath>
#include <cstdint>
#include <exception>

#include "graphics/orv_thumbnails.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"

namespace orv {

using namespace vcl;

namespace {

// A frame drawn by its lines only: DrawFrame starts with a Rectangle of the pen and brush, which
// must neither fill the picture under it nor outline a frmNone box.
void FrameLines(TCanvas* C, TFrameStyle Style, int Left, int Top, int Right, int Bottom) {
  // Both styles are cleared so that the rectangle DrawFrame starts with paints nothing, and only
  // the frame's lines reach the canvas.
  C->Brush()->SetStyle(bsClear);
  C->Pen()->SetStyle(psClear);
  DrawFrame(C, Style, Left, Top, Right, Bottom, clWhite, clSilver, clGray, clBlack, 0);
  // Solid styles are put back because callers go on to fill rectangles with this pen and brush, as
  // the placeholder in PaintSlide does right after the outer frame.
  C->Pen()->SetStyle(psSolid);
  C->Brush()->SetStyle(bsSolid);
}

}  // namespace

// Draws one slide box, S + 2*M pixels square, with its top-left corner at X0,Y0. FOnImageRequest
// decides how slide n is shown and may fill ImgBuffer and set a mark. ImgBuffer belongs to Paint
// and is handed to every slide of one pass. Without a handler the slide shows the numbered
// placeholder and no mark.
void TThumbnails::PaintSlide(TCanvas* C, int64_t Number, int X0, int Y0, std::unique_ptr<TBitmap>& ImgBuffer) {
  const int S = FSet.FThumbBaseSize, M = FSet.FSlideMargin;
  const int X1 = X0 + S + 2 * M, Y1 = Y0 + S + 2 * M;
  const int n = static_cast<int>(Number);
  TImageRequestProcessing how = irpShowEmpty;
  int mark = -1;
  if (FSet.FOnImageRequest) {
    try {
      FSet.FOnImageRequest(this, n, how, mark, ImgBuffer);
    } catch (const std::exception&) {
      // A picture that cannot be had shows the placeholder; the application hears of it.
      how = irpShowEmpty;
      mark = -1;
      Application->HandleException(this);
    }
  }
  if (how != irpShowNothing) {
    const TColor cover = SlideSelected(n) ? FSet.FColorSelected : FSet.FColorCover;
    C->Pen()->SetColor(cover);
    C->Brush()->SetColor(cover);
    // Rectangle leaves out its right and bottom edges, so the +1 makes the cover reach X1,Y1,
    // where the frame is drawn.
    C->Rectangle(X0, Y0, X1 + 1, Y1 + 1);
    FrameLines(C, FSet.FOuterFrameStyle, X0, Y0, X1, Y1);
  }
  C->Pen()->SetColor(clBlack);
  if (how == irpShowEmpty) {
    C->Brush()->SetColor(clWhite);
    // The placeholder is inset by the margin, and by 20 more pixels at top and bottom. With S =
    // 100 and M = 5 it spans X0+5..X0+105 and Y0+25..Y0+85.
    C->Rectangle(X0 + M, Y0 + M + 20, X1 - M, Y1 - M - 20);
    const std::string text = std::to_string(n);
    C->Font()->SetColor(clBlack);
    C->TextOut((X0 + X1) / 2 - C->TextWidth(text) / 2, (Y0 + Y1) / 2 - C->TextHeight(text) / 2, text);
  } else if (how == irpShowSlide && ImgBuffer != nullptr && ImgBuffer->Width() > 0 && ImgBuffer->Height() > 0) {
    const int iw = ImgBuffer->Width(), ih = ImgBuffer->Height();
    int l = X0 + M, t = Y0 + M, r = X1 - M, b = Y1 - M;
    // The longer side fills S and the shorter one is scaled and centred. With iw = 200, ih = 400
    // and S = 100, dw = 50, so the picture spans X0+M+25..X0+M+75 at full height.
    if (ih > iw) {
      const int dw = static_cast<int>(Round(static_cast<double>(iw) * S / ih));
      l = X0 + M + (S - dw) / 2;
      r = l + dw;
    } else {
      const int dh = static_cast<int>(Round(static_cast<double>(ih) * S / iw));
      t = Y0 + M + (S - dh) / 2;
      b = t + dh;
    }
    HDC dc = C->Handle();
    // The previous stretch mode is saved and restored, so the canvas is left as it was found.
    // HALFTONE gives a smoother reduction when FAntiAlias is set.
    const int mode = SetStretchBltMode(dc, FSet.FAntiAlias ? HALFTONE : COLORONCOLOR);
    StretchBlt(dc, l, t, r - l, b - t, ImgBuffer->Canvas()->Handle(), 0, 0, iw, ih, SRCCOPY);
    SetStretchBltMode(dc, mode);
    FrameLines(C, FSet.FInnerFrameStyle, l, t, r, b);
  }
  if (mark != -1) {
    C->Pen()->SetColor(FSet.FMarkColor);
    DrawMarkOnCanvas(C, static_cast<uint8_t>(mark), X0 + 10, Y0 + 12);
  }
  // The callback runs last, so it can draw over the finished slide.
  if (FSet.FOnSlideRendered) FSet.FOnSlideRendered(this, C, X0, Y0, n);
}

void TThumbnails::Paint() {
  // A hidden control paints nothing, except in the designer.
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  // FIsWorking stops a handler that triggers a repaint from re-entering Paint. TDone clears the
  // flag on every way out, including exceptions.
  if (FIsWorking) return;
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  FIsWorking = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FIsWorking};

  Canvas()->Font()->Assign(Font());
  // The whole view is drawn into FBitmap and copied to the screen in one Draw at the end, so no
  // half-drawn state is shown.
  FBitmap->SetSize(W, H);
  TCanvas* C = FBitmap->Canvas();
  C->Font()->Assign(Font());
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetWidth(1);
  C->Pen()->SetMode(pmCopy);
  C->Pen()->SetColor(FSet.FColorBG);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(FSet.FColorBG);
  C->Rectangle(0, 0, W, H);
  auto imgBuffer = std::make_unique<TBitmap>();

  UpdateSlideCounts();
  // FOnFirstImgRequ and FOnLastImgRequ bracket all image requests of this pass.
  if (FSet.FOnFirstImgRequ) FSet.FOnFirstImgRequ(this);

  const int P = Pitch(), N = FSet.FNumSldX;
  const int64_t first = static_cast<int64_t>(std::trunc(FSet.FFirstThumbIx));
  const int o = RowOffset();
  for (int c = 1; c <= N; ++c) {
    for (int r = 1; r <= FSet.FNumSldY; ++r) {
      // Numbering runs along rows even though the outer loop walks columns. With first = 10 and N
      // = 4, row 2, column 3 is slide 10 + 4 + 2 = 16.
      const int64_t n = first + int64_t{r - 1} * N + c - 1;
      // Numbers outside FMin..FMax leave their cell as background.
      if (n < FSet.FMin || n > FSet.FMax) continue;
      // With pitch P = 120, column 2 starts at X = 130. Every row is moved up by the row offset.
      PaintSlide(C, n, (c - 1) * P + 10, (r - 1) * P + FSet.FSLideDist - o + 10, imgBuffer);
    }
  }

  if (FSet.FOnLastImgRequ) FSet.FOnLastImgRequ(this);
  imgBuffer.reset();

  C->Pen()->SetColor(FSet.FColorBG);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(FSet.FColorBG);
  // The 10-pixel strips at the top and bottom are repainted as background. This hides the parts of
  // shifted rows that reach into those margins.
  C->Rectangle(0, 0, W, 10);
  C->Rectangle(0, H - 10, W, H);
  FrameLines(C, FSet.FFrameStyle, 0, 0, W - 2, H - 2);

  TCanvas* out = Canvas();
  out->SetCopyMode(cmSrcCopy);
  out->Draw(0, 0, FBitmap.get());
}

}  // namespace orv
