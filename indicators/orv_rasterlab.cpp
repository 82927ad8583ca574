// Dot-matrix label: fonts derived from installed ones, setters, scrolling and painting.
#include "indicators/orv_rasterlab.h"
#include "foundation/orv_settings.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <typeinfo>

#include "vcl/detail/surface.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/streaming.h"
#include "vcl/winapi.h"

namespace orv {

using namespace vcl;

namespace {

// Scroll offsets stay within this, so that a text scrolling away for good never overflows.
constexpr int64_t kMaxOffset = 1 << 30;

// Clamps a 64-bit sum into -2^30..2^30 before narrowing to int. For example, a scroll position of
// 2^30 plus an increment of INT_MAX, summed as int64, comes back as 2^30 instead of wrapping
// negative.
int Bounded(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -kMaxOffset, kMaxOffset)); }

}  // namespace

TRasterLab::TRasterLab(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FCMat(std::make_unique<TRDCharMatrix>(BuiltInCharMatrix())),
      FBitmap(std::make_unique<TBitmap>()) {
  // The hidden window receives the WM_TIMER messages that drive scrolling. The lambda captures
  // this, so the destructor must release the handle before the object goes away.
  FScrTimerHandle = AllocateHWnd([this](TMessage& M) { TimerWndProc(M); });
  SetWidth(400);
  SetHeight(68);
  // "default" is the name CreateBitFont maps to the built-in matrix, which FCMat already holds at
  // this point.
  Font()->SetName("default");
  Font()->SetSize(8);
}

TRasterLab::~TRasterLab() {
  // The timer is killed before its window is destroyed. Id 1 is the only timer id UpdateTimer ever
  // sets.
  KillTimer(FScrTimerHandle, 1);
  DeallocateHWnd(FScrTimerHandle);
}

// ---- Fonts ----------------------------------------------------------------------------------------

TRDCharMatrix TRasterLab::CreateBitFont(TFont* AFont) {
  // A null font, or the name "default" in any case, gives the built-in matrix without rendering
  // anything.
  if (AFont == nullptr || LowerCase(AFont->Name()) == "default") return BuiltInCharMatrix();
  TRDCharMatrix m;
  // Only the top-left 32 x 32 pixels are read back below. Ink beyond that is clipped, because a
  // row holds 32 bits and a glyph holds 32 rows.
  TBitmap glyph(65, 65);
  TCanvas* c = glyph.Canvas();
  c->Font()->Assign(AFont);
  c->Font()->SetColor(clBlack);  // any ink that is not white reads as a dot
  c->Brush()->SetColor(clWhite);
  // Codes 0..31 are never rendered, so their rows and their LeftMostBit and RightMostBit stay 0.
  for (int code = 32; code < 256; ++code) {
    // Each code first gets a solid white cell. The brush then turns clear so TextOut lays down
    // only ink, without a filled box around the text.
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(TRect(0, 0, 65, 65));
    c->Brush()->SetStyle(bsClear);
    c->TextOut(0, 0, AnsiToUtf8(std::string(1, static_cast<char>(code))));
    const auto u = static_cast<size_t>(code);
    // The starting values 31 and 0 let a glyph without ink keep right < left. That keeps it out of
    // the FontWidth maximum at the end of the loop.
    int left = 31, right = 0;
    for (int y = 0; y < 32; ++y) {
      const auto* row = static_cast<const uint32_t*>(glyph.ScanLine(y));
      // Bit x is set when the pixel is anything but pure white; the top byte is masked off so only
      // RGB counts.
      uint32_t bits = 0;
      for (int x = 0; x < 32; ++x)
        if ((row[x] & 0xFFFFFF) != 0xFFFFFF) bits |= 1u << x;
      m.BitData[u][static_cast<size_t>(y)] = bits;
      if (bits == 0) continue;
      // countr_zero gives the lowest set bit, which is the leftmost inked column, and 31 -
      // countl_zero gives the rightmost. For example, bits 0b111000 give left 3 and right 5.
      left = std::min(left, std::countr_zero(bits));
      right = std::max(right, 31 - std::countl_zero(bits));
      // FontHeight is the lowest inked row of all glyphs plus one, so blank rows above the ink
      // still count.
      m.FontHeight = std::max(m.FontHeight, y + 1);
    }
    m.LeftMostBit[u] = static_cast<uint8_t>(left);
    m.RightMostBit[u] = static_cast<uint8_t>(right);
    // The width is the span of inked columns, e.g. left 3 and right 5 give 3 dots.
    if (right >= left) m.FontWidth = std::max(m.FontWidth, right - left + 1);
  }
  // A height of 0 means no code between 32 and 255 produced a single non-white pixel.
  if (m.FontHeight == 0) return BuiltInCharMatrix();  // nothing could be read from this font
  // The blank has no ink, so it would measure left 31 and right 0. Giving it columns
  // 0..FontWidth/2 makes proportional text advance p * (FontWidth/2 + 2) for it; with FontWidth 7
  // that is p * 5.
  m.LeftMostBit[32] = 0;
  m.RightMostBit[32] = static_cast<uint8_t>(m.FontWidth / 2);
  return m;
}

// The matrix is replaced in place, so FCMat stays the same pointer. AutoHeight and AutoCenter are
// not re-applied here, unlike in FontChanged.
void TRasterLab::SetCharMatrix(const TRDCharMatrix& Value) {
  *FCMat = Value;
  Paint();
}

void TRasterLab::FontChanged() {
  *FCMat = CreateBitFont(Font());
  if (FAutoHeight) AdjustAutoHeight();
  if (FAutoCenter) AdjustAutoCenter();
  Paint();
}

void TRasterLab::CMFontChanged(TMessage& Message) {
  TGraphicControl::CMFontChanged(Message);
  FontChanged();
}

// ---- Geometry -------------------------------------------------------------------------------------

int TRasterLab::CalcTextBitLength(const std::string& S) const {
  // Widths are looked up per ANSI byte, since the matrix is indexed by code-page value and not by
  // UTF-8 byte.
  const std::string ansi = Utf8ToAnsi(S);
  const int p = FDotSize + FDotSpacing;
  int64_t len = 0;
  for (char ch : ansi) {
    const auto c = static_cast<uint8_t>(ch);
    // A proportional character takes its inked columns plus one gap column, hence the +2; a fixed
    // one takes FontWidth + 1. For example, p = 4 and columns 1..5 give (5 - 1 + 2) * 4 = 24. An
    // empty code with both bounds 0 takes 2 columns.
    len += FProportional ? int64_t(FCMat->RightMostBit[c] - FCMat->LeftMostBit[c] + 2) * p
                         : int64_t(p) * (FCMat->FontWidth + 1);
  }
  return Bounded(len);
}

int TRasterLab::FrameWidth() const {
  // This relies on enum order: every style from frmSingle through frmRaised counts as a 1-pixel
  // frame.
  if (FSet.FFrameStyle >= frmSingle && FSet.FFrameStyle <= frmRaised) return 1;
  if (FSet.FFrameStyle == frmRidge || FSet.FFrameStyle == frmGroove) return 2;
  return 0;
}

// For example, a 1-pixel frame, DotSize 3, DotSpacing 1 and FontHeight 12 give a height of 1 + 4 *
// 12 = 49.
void TRasterLab::AdjustAutoHeight() { SetHeight(FrameWidth() + (FDotSize + FDotSpacing) * FCMat->FontHeight); }

// For example, Width 400, a text of 120 pixels and a 1-pixel frame give FXPos = 140 + 1 + 1 = 142.
// Any PosX set earlier is overwritten.
void TRasterLab::AdjustAutoCenter() { FXPos = (Width() - CalcTextBitLength(FSet.FLabText)) / 2 + FrameWidth() + 1; }

// ---- Setters --------------------------------------------------------------------------------------

template <class T>
void TRasterLab::Change(T& Field, T Value) {
  // Each of the simple setters below goes through ChangeSetting with a repaint callback. None of
  // them re-applies AutoHeight or AutoCenter; SetProportional, for example, leaves PosX where it
  // was.
  ChangeSetting(Field, Value, [this] { Paint(); });
}

void TRasterLab::SetCharBlockMode(TRDBlockMode Value) { Change(FCharBlockMode, Value); }
void TRasterLab::SetColorDotOff(TColor Value) { Change(FColorDotOff, Value); }
void TRasterLab::SetColorDotOn(TColor Value) { Change(FSet.FColorDotOn, Value); }
void TRasterLab::SetColorLabBakG(TColor Value) { Change(FSet.FColorLabBakG, Value); }
void TRasterLab::SetFrameStyle(TFrameStyle Value) { Change(FSet.FFrameStyle, Value); }
void TRasterLab::SetPosX(int Value) { Change(FXPos, Value); }
void TRasterLab::SetPosY(int Value) { Change(FYPos, Value); }
void TRasterLab::SetProportional(bool Value) { Change(FProportional, Value); }

void TRasterLab::SetColorScheme(TColorScheme Value) {
  // The scheme is stored and the frame line colours are derived from it. There is no equality
  // check, so the label always repaints.
  FSet.FColorScheme = Value;
  FSet.FLines.ApplyScheme(Value);
  Paint();
}

void TRasterLab::SetDotSize(int Value) {
  // The value is clamped before the comparison, so 40 and 32 both store 32, and setting 40 after
  // 32 does nothing.
  Value = std::clamp(Value, 1, 32);
  if (Value == FDotSize) return;
  FDotSize = Value;
  if (FAutoHeight) AdjustAutoHeight();
  if (FAutoCenter) AdjustAutoCenter();
  Paint();
}

void TRasterLab::SetDotSpacing(int Value) {
  // The spacing is clamped to 0..3 before the comparison, in the same way as the dot size.
  Value = std::clamp(Value, 0, 3);
  if (Value == FDotSpacing) return;
  FDotSpacing = Value;
  if (FAutoHeight) AdjustAutoHeight();
  if (FAutoCenter) AdjustAutoCenter();
  Paint();
}

void TRasterLab::SetText(const std::string& Value) {
  if (Value == FSet.FLabText) return;
  FSet.FLabText = Value;
  // The ANSI copy is kept beside the UTF-8 text because painting indexes the font with it. Both
  // must change together, as they do here and in Assign.
  FSet.FAnsiText = Utf8ToAnsi(Value);
  if (FAutoCenter) AdjustAutoCenter();
  Paint();
}

void TRasterLab::SetAutoHeight(bool Value) {
  FAutoHeight = Value;
  // Switching on always resizes, even when already on. Switching off leaves the current height as
  // it is.
  if (Value) AdjustAutoHeight();
  Paint();
}

void TRasterLab::SetAutoCenter(bool Value) {
  // Only a real transition moves FXPos. Setting true again does not recenter, and switching off
  // resets PosX to 1.
  if (Value != FAutoCenter) {
    if (Value)
      AdjustAutoCenter();
    else
      FXPos = 1;
  }
  FAutoCenter = Value;
  Paint();
}

void TRasterLab::SetScrollLoop(bool Value) {
  FScrollLoop = Value;
  Paint();
}

void TRasterLab::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TRasterLab*>(Source);
  if (src == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  // Only FSet is copied, which keeps FLabText and FAnsiText paired. The auto adjustments, the font
  // and the scroll state of this label are untouched.
  FSet = src->FSet;
  Paint();
}

void TRasterLab::AssignTo(TPersistent* Dest) {
  if (!AssignToOwnClass(this, Dest)) TGraphicControl::AssignTo(Dest);
}

// ---- Scrolling ------------------------------------------------------------------------------------

bool TRasterLab::Designing() const { return ComponentState().Contains(csDesigning); }

void TRasterLab::TimerWndProc(TMessage& Message) {
  // Messages other than WM_TIMER go to DefWindowProc.
  if (Message.Msg != WM_TIMER) {
    Message.Result = DefWindowProc(FScrTimerHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  // Exceptions from the scroll step or from the user's handler end at Application->HandleException
  // and do not leave the window procedure.
  try {
    DoTimer();
  } catch (...) {
    Application->HandleException(this);
  }
}

void TRasterLab::UpdateTimer() {
  // The old timer is always killed first, so a new interval takes effect at once. When scrolling
  // is off or disabled, no timer is left running.
  KillTimer(FScrTimerHandle, 1);
  // SetTimer returns 0 on failure. By then the old timer is already gone, so the setter throws and
  // the label stops scrolling.
  if (FScrollIv > 0 && FScrollMode != rdsmOff && FScrTimerEnabled &&
      SetTimer(FScrTimerHandle, 1, static_cast<UINT>(FScrollIv), nullptr) == 0)
    throw EORVRasterLabError("Component \"" + Name() + "\": no timer available");
}

void TRasterLab::SetScrollMode(TRDScrollMode Value) {
  if (Value == FScrollMode) return;
  FScrollMode = Value;
  // At design time the mode is only stored and no timer starts, so the text does not scroll in the
  // designer.
  if (Designing()) return;
  FScrTimerEnabled = Value != rdsmOff;
  // Turning scrolling off puts the text back at PosX/PosY before UpdateTimer kills the timer.
  if (Value == rdsmOff) {
    FScrollPosX = 0;
    FScrollPosY = 0;
    Paint();
  }
  UpdateTimer();
}

void TRasterLab::SetScrollInterval(int Value) {
  // Intervals below 10 ms become 10, e.g. 5 becomes 10.
  Value = std::max(Value, 10);
  if (Value == FScrollIv) return;
  FScrollIv = Value;
  UpdateTimer();
}

void TRasterLab::SetScrollIncrement(int Value) {
  if (Value == 0) Value = 1;
  // std::abs(INT_MIN) would overflow, so INT_MIN maps to INT_MAX. Otherwise the sign is dropped,
  // e.g. -5 becomes 5.
  Value = Value == INT_MIN ? INT_MAX : std::abs(Value);
  if (Value == FScrollInc) return;
  FScrollInc = Value;
  // The timer is restarted even though its period has not changed, so this setter can also throw
  // when no timer is available.
  UpdateTimer();
}

void TRasterLab::SetOnScrollTimer(TNotifyEvent Value) {
  FOnScrollTimer = std::move(Value);
  // Assigning a handler also restarts the timer.
  UpdateTimer();
}

void TRasterLab::DoTimer() {
  // The scroll step comes before the user's handler, so the handler sees the new
  // ScrollPosX/ScrollPosY.
  ScrollTimerEvent();
  if (FOnScrollTimer) FOnScrollTimer(this);
}

void TRasterLab::DoScrLoopRestart() {
  if (FOnScrLoopRestart) FOnScrLoopRestart(this);
}

void TRasterLab::ScrollTimerEvent() {
  // The text height is pitch times rows, e.g. (3 + 1) * 12 = 48 pixels.
  const int textHeight = (FDotSize + FDotSpacing) * FCMat->FontHeight;
  bool restart = false;
  switch (FScrollMode) {
    case rdsmRight:
      // For example, Width 400 and increment 1: once the offset reaches 401 it is greater than
      // Width, and the text restarts at -TextBitLength, just off the left edge.
      FScrollPosX = Bounded(int64_t(FScrollPosX) + FScrollInc);
      if (FScrollLoop && FScrollPosX > Width()) {
        // FTextBitLength comes from the last paint, so a text changed since then loops with its
        // old length.
        FScrollPosX = -FTextBitLength;
        restart = true;
      }
      break;
    case rdsmLeft:
      FScrollPosX = Bounded(int64_t(FScrollPosX) - FScrollInc);
      if (FScrollLoop && FScrollPosX < -FTextBitLength) {
        FScrollPosX = Width();
        restart = true;
      }
      break;
    case rdsmDown:
      FScrollPosY = Bounded(int64_t(FScrollPosY) + FScrollInc);
      if (FScrollLoop && FScrollPosY > Height()) {
        FScrollPosY = -textHeight;
        restart = true;
      }
      break;
    case rdsmUp:
      FScrollPosY = Bounded(int64_t(FScrollPosY) - FScrollInc);
      if (FScrollLoop && FScrollPosY < -textHeight) {
        FScrollPosY = Height();
        restart = true;
      }
      break;
    default:
      // For rdsmOff, and for any value outside the four directions, the enable flag and both
      // offsets are cleared.
      FScrTimerEnabled = false;
      FScrollPosX = 0;
      FScrollPosY = 0;
      break;
  }
  // The restart event fires after the new position is stored and before the repaint that shows it.
  if (restart) DoScrLoopRestart();
  Paint();
}

// ---- Painting -------------------------------------------------------------------------------------

int TRasterLab::PaintChar(TCanvas* Canvas, int X, int Y, uint8_t Ch, bool FixedWidth) {
  const TRDCharMatrix& m = *FCMat;
  // Fixed-width characters use the whole cell 0..FontWidth-1, so their dots keep their place
  // within the cell.
  int l = m.LeftMostBit[Ch], r = m.RightMostBit[Ch];
  if (FixedWidth) {
    l = 0;
    r = m.FontWidth - 1;
  }
  const int p = FDotSize + FDotSpacing;
  const int W = Width(), H = Height();
  // Characters wholly outside the control draw nothing that shows.
  if (X < W && X + p * (r - l + 1) > 0 && Y < H && Y + p * m.FontHeight > 0) {
    // The row count and the last column are capped at 32 rows and bit 31, the size of a BitData
    // entry.
    const int rows = std::min(m.FontHeight, 32);
    const int lastCol = std::min(r, 31);
    // On the label's own bitmap the dots go straight into its rows; any other canvas draws them.
    const bool own = Canvas == FBitmap->Canvas() && FBitmap->Width() == W && FBitmap->Height() == H;
    const uint32_t pixel = detail::RgbFromColor(ColorToRGB(FSet.FColorDotOn));
    for (int k = 0; k < rows; ++k) {
      const uint32_t bits = m.BitData[Ch][static_cast<size_t>(k)];
      if (bits == 0) continue;
      const int y = Y + k * p;
      for (int j = std::max(l, 0); j <= lastCol; ++j) {
        if (!(bits & (1u << j))) continue;
        // Column l lands on X. For example, X = 10, l = 2, p = 4 and j = 4 give x = 18.
        const int x = X + (j - l) * p;
        if (!own) {
          if (FDotSize == 1)
            Canvas->SetPixels(x, y, FSet.FColorDotOn);
          else
            Canvas->FillRect(TRect(x, y, x + FDotSize, y + FDotSize));
          continue;
        }
        // Each dot is clipped to the bitmap. For example, x = -2 with DotSize 3 fills only column
        // 0.
        const int x0 = std::max(x, 0), x1 = std::min(x + FDotSize, W);
        for (int yy = std::max(y, 0); yy < std::min(y + FDotSize, H) && x0 < x1; ++yy) {
          auto* row = static_cast<uint32_t*>(FBitmap->ScanLine(yy));
          std::fill(row + x0, row + x1, pixel);
        }
      }
    }
  }
  // The width is returned even when nothing was drawn: p per column from l to r.
  return p * (r - l + 1);
}

void TRasterLab::PaintString(TCanvas* Canvas, int X, int Y, const std::string& Text) {
  const int p = FDotSize + FDotSpacing;
  const int H = Height(), W = Width();
  // In rdbmOn mode this fills the pitch-wide column just left of x, over the full height, with the
  // background colour. That column is the extra one in each advance. It is skipped when it lies
  // wholly right of the control or when x is 0 or less.
  const auto gap = [&](int64_t x) {
    if (FCharBlockMode != rdbmOn || x - p >= W || x <= 0) return;
    Canvas->Brush()->SetColor(FSet.FColorLabBakG);
    Canvas->FillRect(TRect(static_cast<int>(x - p), 0, static_cast<int>(x), H));
  };
  int64_t x = X;
  // The first gap sits just left of the text's start.
  gap(x);
  for (char ch : Text) {
    const auto c = static_cast<uint8_t>(ch);
    // The brush is set to the dot colour because PaintChar's path for other canvases draws its
    // dots with FillRect.
    Canvas->Brush()->SetColor(FSet.FColorDotOn);
    // Characters that start at or past the right edge, or at or before -kMaxOffset, are not drawn,
    // and w stays 0.
    const int w = x < W && x > -kMaxOffset ? PaintChar(Canvas, static_cast<int>(x), Y, c, !FProportional)
                                            : 0;
    if (FProportional)
      x += (w != 0 ? w : p * (FCMat->RightMostBit[c] - FCMat->LeftMostBit[c] + 1)) + p;
    else
      x += int64_t(p) * (FCMat->FontWidth + 1);
    gap(x);
  }
  // For example, two fixed characters with FontWidth 7 and p 4 advance 64 pixels, so TextBitLength
  // becomes 65.
  FTextBitLength = Bounded(x - X + 1);
}

void TRasterLab::Paint() {
  // A hidden label is painted only at design time.
  if (!Visible() && !Designing()) return;
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  // The off-screen bitmap follows the control's size, which is what PaintChar checks before
  // writing into pixel rows.
  FBitmap->SetSize(W, H);
  TCanvas* c = FBitmap->Canvas();
  c->SetCopyMode(cmSrcCopy);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetMode(pmCopy);
  c->Brush()->SetStyle(bsSolid);

  const int x0 = FXPos + FScrollPosX, y0 = FYPos + FScrollPosY;
  if (FCharBlockMode == rdbmOff) {
    c->Brush()->SetColor(FSet.FColorLabBakG);
    // With any frame, the outer ring is left out because the frame lines are drawn over it later.
    c->FillRect(FSet.FFrameStyle != frmNone ? TRect(1, 1, W - 1, H - 1) : TRect(0, 0, W, H));
  } else {
    // The raster: unlit dots in ColorDotOff on the grid of the text's own dots, the spacing
    // between them in ColorLabBakG. A pixel's phase within the dot pitch tells which it is; rows
    // are written whole (the frame covers the outer ring afterwards).
    const int p = FDotSize + FDotSpacing;
    // offX is x0 mod p made non-negative. For example, x0 = -5 and p = 4 give 3, so the unlit dots
    // line up with the columns the text's dots would use.
    const int offX = (x0 % p + p) % p, offY = (y0 % p + p) % p;
    const uint32_t off = detail::RgbFromColor(ColorToRGB(FColorDotOff));
    const uint32_t gap = detail::RgbFromColor(ColorToRGB(FSet.FColorLabBakG));
    FRow.resize(static_cast<size_t>(W));
    // One row is precomputed. Rows in a dot band copy it, and spacing rows are filled with the
    // background colour alone.
    for (int x = 0; x < W; ++x) FRow[static_cast<size_t>(x)] = ((x - offX) % p + p) % p < FDotSize ? off : gap;
    for (int y = 0; y < H; ++y) {
      auto* row = static_cast<uint32_t*>(FBitmap->ScanLine(y));
      if (((y - offY) % p + p) % p < FDotSize)
        std::copy(FRow.begin(), FRow.end(), row);
      else
        std::fill(row, row + W, gap);
    }
  }

  // This pass also refreshes FTextBitLength, which the scroll loop uses.
  PaintString(c, x0, y0, FSet.FAnsiText);

  // The lambda moves to the first point and draws to each of the others. Rectangles repeat their
  // start point because GDI's LineTo leaves out the end pixel.
  const auto line = [&](TColor Color, std::initializer_list<TPoint> Points) {
    c->Pen()->SetColor(Color);
    const TPoint* p = Points.begin();
    c->MoveTo(p->X, p->Y);
    for (++p; p != Points.end(); ++p) c->LineTo(p->X, p->Y);
  };
  switch (FSet.FFrameStyle) {
    case frmSingle: line(FSet.FLines.Gray, {{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}, {0, 0}}); break;
    case frmSunken:
    case frmRaised: {
      const bool sunken = FSet.FFrameStyle == frmSunken;
      // Sunken and raised swap the inner top-left and outer bottom-right colours. The gray
      // rectangle over 0..W-2 is drawn last and covers the outer top and left edges.
      line(sunken ? FSet.FLines.Black : FSet.FLines.White, {{1, H - 3}, {1, 1}, {W - 2, 1}});
      if (sunken)
        line(FSet.FLines.White, {{2, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
      else
        line(FSet.FLines.Black, {{0, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
      line(FSet.FLines.Gray, {{0, 0}, {W - 2, 0}, {W - 2, H - 2}, {0, H - 2}, {0, 0}});
      break;
    }
    case frmRidge:
    case frmGroove: {
      const bool ridge = FSet.FFrameStyle == frmRidge;
      // The second rectangle, shifted up and left, is drawn over the first. Swapping gray and
      // white between them gives either ridge or groove.
      line(ridge ? FSet.FLines.Gray : FSet.FLines.White, {{1, 1}, {W - 1, 1}, {W - 1, H - 1}, {1, H - 1}, {1, 1}});
      line(ridge ? FSet.FLines.White : FSet.FLines.Gray, {{0, 0}, {W - 2, 0}, {W - 2, H - 2}, {0, H - 2}, {0, 0}});
      break;
    }
    default: break;
  }

  TCanvas* out = Canvas();
  // The finished bitmap goes out in one SRCCOPY Draw, and the caller's copy mode is restored
  // afterwards.
  const TCopyMode mode = out->CopyMode();
  out->SetCopyMode(cmSrcCopy);
  out->Draw(0, 0, FBitmap.get());
  out->SetCopyMode(mode);
}

// ---- Published properties -------------------------------------------------------------------------

namespace {

// The enum names are listed in declared order, so stored names map to the matching values. The
// defaults here equal the field initialisers and the constructor's size.
const vcl::TClassRegistration Registration([] {
  RegisterFoundationEnums();
  RegisterEnum<TRDBlockMode>("TRDBlockMode", {"rdbmOff", "rdbmOn", "rdbmRaster"});
  RegisterEnum<TRDScrollMode>("TRDScrollMode", {"rdsmOff", "rdsmLeft", "rdsmRight", "rdsmDown", "rdsmUp"});
  RegisterClass<TRasterLab, TControl>("TRasterLab")
      .Unpublish(vcl::kDragDockProperties)
      .Unpublish("Constraints")
      .Default("Width", 400)
      .Default("Height", 68)
      .Default("ParentFont", false)  // the constructor names the built-in font
      .Unpublish("ParentColor")
      .Unpublish("Color")
      .Unpublish("Enabled")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Prop("AutoHeight", &TRasterLab::AutoHeight, &TRasterLab::SetAutoHeight, false)
      .Prop("AutoCenter", &TRasterLab::AutoCenter, &TRasterLab::SetAutoCenter, false)
      .Color("ColorLabBakG", &TRasterLab::ColorLabBakG, &TRasterLab::SetColorLabBakG, clBlack)
      .Color("ColorDotOn", &TRasterLab::ColorDotOn, &TRasterLab::SetColorDotOn, clLime)
      .Color("ColorDotOff", &TRasterLab::ColorDotOff, &TRasterLab::SetColorDotOff, 0x404040)
      .Prop("ColorScheme", &TRasterLab::ColorScheme, &TRasterLab::SetColorScheme, colsFixed)
      .Prop("DotSpacing", &TRasterLab::DotSpacing, &TRasterLab::SetDotSpacing, 1)
      .Prop("DotSize", &TRasterLab::DotSize, &TRasterLab::SetDotSize, 3)
      .Prop("FrameStyle", &TRasterLab::FrameStyle, &TRasterLab::SetFrameStyle, frmSunken)
      .Prop("PosX", &TRasterLab::PosX, &TRasterLab::SetPosX, 1)
      .Prop("PosY", &TRasterLab::PosY, &TRasterLab::SetPosY, 1)
      .Prop("Proportional", &TRasterLab::Proportional, &TRasterLab::SetProportional, true)
      .Prop("ScrollMode", &TRasterLab::ScrollMode, &TRasterLab::SetScrollMode, rdsmOff)
      .Prop("ScrollInterval", &TRasterLab::ScrollInterval, &TRasterLab::SetScrollInterval, 100)
      .Prop("ScrollIncrement", &TRasterLab::ScrollIncrement, &TRasterLab::SetScrollIncrement, 1)
      .Prop("ScrollLoop", &TRasterLab::ScrollLoop, &TRasterLab::SetScrollLoop, true)
      .Prop("CharBlockMode", &TRasterLab::CharBlockMode, &TRasterLab::SetCharBlockMode, rdbmOn)
      .Prop("Text", &TRasterLab::Text, &TRasterLab::SetText, std::string("Text"))
      .Event("OnScrollTimer", &TRasterLab::OnScrollTimer, &TRasterLab::SetOnScrollTimer)
      .Event("OnScrollLoopRestart", &TRasterLab::OnScrollLoopRestart, &TRasterLab::SetOnScrollLoopRestart);
});

}  // namespace

}  // namespace orv
