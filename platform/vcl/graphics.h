// Graphics: colours, pens, brushes and fonts, the canvas that draws by Windows GDI's pixel rules, and
// bitmaps.
//
// Sections:
//   1. Colours
//   2. Graphics objects: TPen, TBrush, TFont
//   3. The canvas: drawing rules, devices, clipping
//   4. Graphics and bitmaps
// PNG and JPEG pictures and TPicture follow in graphics_picture.h, included at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/winapi.h"

namespace vcl {

namespace detail {
struct Surface;
struct ImageData;
class PixelBuffer;
class DeviceContext;
void PrepareDevice(DeviceContext& dc, int access);
}  // namespace detail

class EInvalidGraphicOperation : public Exception { using Exception::Exception; };
// Raised when pixel storage cannot be had: "Out of system resources".
class EOutOfResources : public Exception { using Exception::Exception; };

// ---------------------------------------------------------------------------------------------
// 1. Colours
//
// A TColor is 0x00BBGGRR for a plain colour or 0xFF0000nn for system colour nn (COLOR_*). Other
// high bytes (palette-relative colours, clNone, clDefault) keep their low 24 bits as the colour.

using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clScrollBar = clSystemColor | COLOR_SCROLLBAR;
constexpr TColor clBackground = clSystemColor | COLOR_BACKGROUND;
constexpr TColor clActiveCaption = clSystemColor | COLOR_ACTIVECAPTION;
constexpr TColor clInactiveCaption = clSystemColor | COLOR_INACTIVECAPTION;
constexpr TColor clMenu = clSystemColor | COLOR_MENU;
constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
constexpr TColor clWindowFrame = clSystemColor | COLOR_WINDOWFRAME;
constexpr TColor clMenuText = clSystemColor | COLOR_MENUTEXT;
constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
constexpr TColor clCaptionText = clSystemColor | COLOR_CAPTIONTEXT;
constexpr TColor clActiveBorder = clSystemColor | COLOR_ACTIVEBORDER;
constexpr TColor clInactiveBorder = clSystemColor | COLOR_INACTIVEBORDER;
constexpr TColor clAppWorkSpace = clSystemColor | COLOR_APPWORKSPACE;
constexpr TColor clHighlight = clSystemColor | COLOR_HIGHLIGHT;
constexpr TColor clHighlightText = clSystemColor | COLOR_HIGHLIGHTTEXT;
constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
constexpr TColor clBtnShadow = clSystemColor | COLOR_BTNSHADOW;
constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;
constexpr TColor clBtnText = clSystemColor | COLOR_BTNTEXT;
constexpr TColor clInactiveCaptionText = clSystemColor | COLOR_INACTIVECAPTIONTEXT;
constexpr TColor clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT;
constexpr TColor cl3DDkShadow = clSystemColor | COLOR_3DDKSHADOW;
constexpr TColor cl3DLight = clSystemColor | COLOR_3DLIGHT;
constexpr TColor clInfoText = clSystemColor | COLOR_INFOTEXT;
constexpr TColor clInfoBk = clSystemColor | COLOR_INFOBK;
constexpr TColor clHotLight = clSystemColor | COLOR_HOTLIGHT;
constexpr TColor clGradientActiveCaption = clSystemColor | COLOR_GRADIENTACTIVECAPTION;
constexpr TColor clGradientInactiveCaption = clSystemColor | COLOR_GRADIENTINACTIVECAPTION;
constexpr TColor clMenuHighlight = clSystemColor | COLOR_MENUHILIGHT;
constexpr TColor clMenuBar = clSystemColor | COLOR_MENUBAR;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The 0x00BBGGRR colour a TColor paints: a system colour through the system colour table (see
// SetSysColors), anything else with its high byte stripped, so clNone gives white (0xFFFFFF) and
// clDefault black (0).
TColor ColorToRGB(TColor Color);

// The constant's name ("clRed", "clBtnFace", "clNone") when the value has one, else "$" and 8
// upper-case hex digits ("$02FF8800"). Values with two names give the first listed above
// (clSilver, clGray).
std::string ColorToString(TColor Color);
// A constant's name (any case), "$" and hex digits, or a decimal number (negative for system
// colours); anything else raises EConvertError "'x' is not a valid integer value".
TColor StringToColor(const std::string& S);
bool ColorToIdent(TColor Color, std::string& Ident);
bool IdentToColor(const std::string& Ident, TColor& Color);

// ---------------------------------------------------------------------------------------------
// 2. Graphics objects
//
// Each raises OnChange right after a property really changes (a setter given the current value
// does nothing). Assign copies between objects of the same class; anything else raises
// EConvertError "Cannot assign a X to a Y".

class TGraphicsObject : public TPersistent {
 public:
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

 protected:
  virtual void Changed();

 private:
  TNotifyEvent FOnChange;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
  pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
// The binary raster operation (R2_*) of a pen mode.
int PenModeToRop2(TPenMode Mode);

// Color clBlack, Width 1, Style psSolid, Mode pmCopy. Width 0 draws as 1; a negative width is
// ignored. Dashed and dotted styles apply to width 1 only (wider pens draw solid).
class TPen : public TGraphicsObject {
 public:
  TPen() = default;
  ~TPen() override;
  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);
  // A GDI pen with this pen's colour (through ColorToRGB), width and style; owned by the pen and
  // replaced when it changes.
  HPEN Handle();

 protected:
  void Changed() override;

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  HPEN FHandle = nullptr;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// Color clWhite, Style bsSolid. Setting a colour makes a clear brush solid; making a brush clear
// sets its colour to clWhite (so a colour given before bsClear is lost). Hatch styles paint 8x8
// patterns (see the canvas).
class TBrush : public TGraphicsObject {
 public:
  TBrush() = default;
  ~TBrush() override;
  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  HBRUSH Handle();

 protected:
  void Changed() override;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  HBRUSH FHandle = nullptr;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };
using TFontCharset = uint8_t;
using TFontName = std::string;

// Name "Tahoma", Height -11 (Size 8 at 96 pixels per inch), Style [], Color clWindowText, Charset
// DEFAULT_CHARSET, Orientation 0, Quality fqDefault, Pitch fpDefault.
//
// Height and Size are two views of one value: Height = -MulDiv(Size, PixelsPerInch, 72) and
// Size = -MulDiv(Height, 72, PixelsPerInch). A negative Height is the character (em) height, a
// positive one the cell height. Orientation is the text angle in tenths of a degree,
// counterclockwise (it sets both escapement and orientation).
//
// The font is kept as a LOGFONT. Handle() gives a GDI font for it, owned by the font. SetHandle takes
// a font made by CreateFontIndirect: the font adopts the handle (and deletes it when it changes or
// dies) and reads its properties from the handle's LOGFONT, which is used as it is (a width,
// different escapement and orientation, or a weight other than 400 and 700 survive until a property
// is set). Bold means a weight of 600 or more.
class TFont : public TGraphicsObject {
 public:
  TFont();
  ~TFont() override;
  void Assign(TPersistent* Source) override;

  const std::string& Name() const { return FLog.lfFaceName; }
  void SetName(const std::string& Value);
  int Size() const;
  void SetSize(int Value);
  int Height() const { return FLog.lfHeight; }
  void SetHeight(int Value);
  TFontStyles Style() const;
  void SetStyle(TFontStyles Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontCharset Charset() const { return FLog.lfCharSet; }
  void SetCharset(TFontCharset Value);
  int Orientation() const { return FLog.lfEscapement; }
  void SetOrientation(int Value);
  TFontQuality Quality() const;
  void SetQuality(TFontQuality Value);
  TFontPitch Pitch() const;
  void SetPitch(TFontPitch Value);
  // Changing it keeps Height (and so moves Size).
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value);

  HFONT Handle();
  // Raises EInvalidGraphicOperation for a handle that is not a live font.
  void SetHandle(HFONT Value);
  // The whole description, as GetObject would give it.
  const LOGFONT& LogFont() const { return FLog; }

 protected:
  void Changed() override;

 private:
  void SetLog(const LOGFONT& lf);
  LOGFONT FLog;
  TColor FColor = clWindowText;
  int FPixelsPerInch = 96;
  HFONT FHandle = nullptr;
};

// ---------------------------------------------------------------------------------------------
// 3. The canvas
//
// Drawing rules (GDI's, in the canvas's coordinates, pixel centres on integers):
// - Rectangles are half-open: TRect(2, 2, 6, 5) covers columns 2..5 and rows 2..4. Boxes given to
//   Rectangle, Ellipse, RoundRect, Arc, Pie and Chord are put in order when inverted; a box of zero
//   width or height draws nothing.
// - Lines (LineTo, Polyline, outlines) use the diamond rule: one pixel per column for a line at most
//   45 degrees from horizontal, one per row otherwise, the other coordinate rounded to nearest with
//   exact halves going down (x-major lines) or right (y-major lines). The first pixel is drawn and
//   the end pixel never: LineTo leaves its end point unset, Polyline its last point.
// - Rectangle with a 1-pixel pen outlines columns l and r-1 and rows t and b-1 and fills the inside
//   with the brush; with psClear the fill covers l..r-2 and t..b-2.
// - Ellipse lights the pixels whose centre lies inside the ellipse inscribed in the box's edges; the
//   pen draws the figure's boundary (pixels with a 4-neighbour outside it), the brush the rest. The
//   figure is symmetric, touches columns l and r-1 and rows t and b-1 (a row the curve misses keeps
//   its middle pixel or two) and never the box's right column or bottom row. RoundRect does the same
//   with corners from an ellipse of width x height (clamped to the box).
// - Arc, Pie and Chord run counterclockwise on screen from the ray through (X3, Y3) to the ray
//   through (X4, Y4), both from the centre of the box's pixels; equal rays give the whole ellipse
//   (Pie and Chord then have no radial or secant line). Pie covers the ellipse's pixels whose centre
//   lies in the swept angle; Chord those on the arc's side of the line through the arc's ends (on
//   the ellipse through the outer pixel centres); both are outlined by their boundary.
// - Polygon fills alternately (even-odd), a pixel belonging to the interior when its centre lies
//   inside or on a left or top edge; then the closed outline is drawn by the line rules.
// - Pens: width 0 draws as 1; widths above 32768 are clamped. A pen of width w > 1 strokes the path
//   with round caps and joins: the pixels whose centre lies closer than w/2 to it, the path moved
//   half a pixel down and right for even widths so the odd extra pixel lies below and right. Wide
//   curves are the ring between the figure grown by (w-1)/2 left and above and w/2 right and below,
//   and the figure shrunk by w/2 + 1 and (w-1)/2 + 1; wide arcs end flat at their rays. psInsideFrame
//   (width > 1) shrinks the box of Rectangle, Ellipse, RoundRect, Arc, Pie and Chord by (w-1)/2 left
//   and above and w/2 right and below so the stroke stays inside. psClear draws no outline.
// - Styled pens (width 1): psDash 18 on 6 off, psDot 3/3, psDashDot 9/6/3/6, psDashDotDot
//   9/3/3/3/3/3, psAlternate 1/1, counted in pixels drawn. The pattern starts at each MoveTo and
//   continues across LineTo calls, along a Polyline or Polygon and around a Rectangle (from its
//   top-left corner, clockwise on screen); curves trace it counterclockwise from their start ray
//   (Ellipse and RoundRect from the right). The gaps take the background colour when the background
//   mode is opaque, which the canvas sets from the brush: a solid brush fills the gaps with its
//   colour, a clear brush leaves them.
// - Pen.Mode mixes every pixel of every outline, and the brush's pixels of filled figures. Each
//   figure touches each pixel once (outline and fill never overlap, crossing segments of one
//   Polyline count once), so drawing it twice with pmXor or pmNot restores the picture.
// - Brushes: bsSolid fills with Color, bsClear not at all. The hatch styles draw 8x8 patterns
//   anchored at the canvas's (0, 0) (see SetBrushOrgEx): lines of Color on pattern row 7 (horizontal),
//   column 7 (vertical), the diagonal x = y (forward), x + y = 7 (backward) and their combinations;
//   their background stays untouched.
// - FillRect and FrameRect use the brush and ignore Pen.Mode; FrameRect draws a 1-pixel border; an
//   empty or inverted rectangle draws nothing.
// - Text: TextOut writes with the cell's top-left corner at (X, Y), on an opaque cell of the brush
//   colour when the brush is solid (a clear or hatched brush leaves the background), and moves PenPos
//   to (X + TextWidth, Y). TextRect(Rect, X, Y) clips the text to Rect and, unless the brush is clear,
//   first fills Rect with the brush colour. TextHeight is the font's cell
//   height (ascent plus descent), whatever the text; TextWidth the sum of the advances. Orientation
//   rotates the text counterclockwise about (X, Y). Text ignores Pen.Mode.
// - Pixels reads CLR_INVALID (0xFFFFFFFF) outside the clip; SetPixels outside it does nothing and
//   ignores Pen.Mode.
// - FloodFill fills the 4-connected area with the brush (and Pen.Mode): fsSurface the area of Color,
//   fsBorder the area bounded by Color. Nothing happens when the start point lies outside the clip
//   or does not qualify.
// - CopyRect, Draw and StretchDraw combine by CopyMode (default cmSrcCopy). CopyRect stretches by
//   the context's stretch mode (GDI's default BLACKONWHITE unless SetStretchBltMode changed it);
//   a bitmap stretches COLORONCOLOR unless the mode is HALFTONE.
//
// The device. A canvas draws through a device context (Handle()): a target surface, an origin (where
// the canvas's (0, 0) lies on the surface) and a clip rectangle (surface coordinates). A subclass
// binds by overriding CreateHandle and calling SetDevice there; the canvas calls CreateHandle
// whenever it needs a device and has none. When nothing can be bound, every drawing call draws
// nothing and raises nothing, Pixels reads CLR_INVALID, and the state (pen position, objects) is
// kept. FreeHandle drops the binding; the next call binds again. A new binding starts a fresh
// context (modes, colours, code clip and pen position back to their defaults) into which the canvas
// selects its pen, brush and font again.
//
// Clipping: everything is clipped to the binding's clip, narrowed by the clip set by code
// (SetClipRect, or IntersectClipRect on the handle). ClipRect() is the result in canvas coordinates.

enum TFillStyle { fsSurface, fsBorder };

using TCopyMode = uint32_t;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

enum TTextFormats {
  tfBottom, tfCalcRect, tfCenter, tfEditControl, tfEndEllipsis, tfPathEllipsis, tfExpandTabs,
  tfExternalLeading, tfLeft, tfModifyString, tfNoClip, tfNoPrefix, tfRight, tfRtlReading,
  tfSingleLine, tfTop, tfVerticalCenter, tfWordBreak, tfHidePrefix, tfNoFullWidthCharBreak,
  tfPrefixOnly, tfTabStop, tfWordEllipsis, tfComposited
};
using TTextFormat = TSet<TTextFormats>;
// The DrawText flags of a text format.
UINT TextFormatToFlags(TTextFormat Format);

enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = TSet<TCanvasStates>;

class TGraphic;

class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;

  TPen* Pen() { return FPen.get(); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TBrush* Brush() { return FBrush.get(); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TFont* Font() { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }

  TPoint PenPos() const;
  void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  // ExtTextOut options TextOut and TextRect add (ETO_OPAQUE, ETO_CLIPPED); 0 by default.
  int TextFlags() const { return FTextFlags; }
  void SetTextFlags(int Value) { FTextFlags = Value; }

  // The device context, bound and with the canvas's pen, brush and font selected.
  HDC Handle();
  bool HandleAllocated() const;
  void FreeHandle();
  // Deselects the pen, brush and font, so that the next drawing call selects them again (undoing a
  // SelectObject or SetBkMode done on the handle).
  void Refresh();

  void Lock();
  void Unlock();
  bool TryLock();
  int LockCount() const { return FLockCount; }

  // The clip in canvas coordinates; empty when nothing can be drawn.
  TRect ClipRect();
  // Narrows drawing to Rect (canvas coordinates) within the binding's clip, replacing the clip set
  // by code before; ResetClipRect removes it.
  void SetClipRect(const TRect& Rect);
  void ResetClipRect();

  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Polyline(const std::vector<TPoint>& Points);
  void Polygon(const std::vector<TPoint>& Points);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void FillRect(const TRect& Rect);
  void FrameRect(const TRect& Rect);
  // Inverts every other pixel of the rectangle's 1-pixel frame; drawing it again removes it.
  void DrawFocusRect(const TRect& Rect);
  void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle);

  TColor Pixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Color);

  void TextOut(int X, int Y, const std::string& Text);
  void TextRect(const TRect& Rect, int X, int Y, const std::string& Text);
  // Formats Text in Rect as DrawText does (tfCalcRect sets Rect's extent and draws nothing).
  void TextRect(TRect& Rect, const std::string& Text, TTextFormat TextFormat = TTextFormat());
  int TextWidth(const std::string& Text);
  int TextHeight(const std::string& Text);
  TSize TextExtent(const std::string& Text);

  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TNotifyEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(TNotifyEvent Value) { FOnChanging = std::move(Value); }

 protected:
  // Binds the canvas to a device by calling SetDevice; the default binds nothing.
  virtual void CreateHandle();
  // Binds the canvas: canvas point (0, 0) lies at Origin on Target, and nothing outside Clip
  // (surface coordinates, cut to the surface) is drawn. An empty surface leaves the canvas unbound.
  void SetDevice(const detail::Surface& Target, TPoint Origin, const TRect& Clip);
  // Called before a drawing call or a GDI call on the handle reads (Write false) or writes the
  // device's pixels; bitmaps bring their pixels up to date here.
  virtual void DeviceAccess(bool Write);
  // Raised around every drawing call (OnChanging, OnChange).
  virtual void Changing();
  virtual void Changed();
  // Binds (when needed) and selects whatever of pen, brush and font is not yet selected.
  void RequiredState(TCanvasState ReqState);

  detail::DeviceContext& Device() { return *FDc; }

 private:
  friend void detail::PrepareDevice(detail::DeviceContext& dc, int access);
  // Binds when needed; true when a device is bound.
  bool RequireDevice();
  // RequiredState, then DeviceAccess(true) and Changing; returns whether anything can be drawn.
  bool BeginDraw(TCanvasState ReqState);
  void PenChanged(TObject* Sender);
  void BrushChanged(TObject* Sender);
  void FontChanged(TObject* Sender);

  std::unique_ptr<detail::DeviceContext> FDc;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TFont> FFont;
  TCanvasState FState;
  TCopyMode FCopyMode = cmSrcCopy;
  int FTextFlags = 0;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
  std::recursive_mutex FLock;
  int FLockCount = 0;
  bool FBinding = false;
};

// ---------------------------------------------------------------------------------------------
// 4. Graphics and bitmaps

class TGraphic : public TPersistent {
 public:
  virtual int Width() const = 0;
  virtual void SetWidth(int Value) = 0;
  virtual int Height() const = 0;
  virtual void SetHeight(int Value) = 0;
  virtual bool Empty() const { return Width() == 0 || Height() == 0; }
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool Value);
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

  // Draws the graphic into Rect of ACanvas, stretched to fit.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;

  // Files are Windows paths on the mapped drive (see TFileStream).
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);
  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

 protected:
  // Marks the graphic modified and raises OnChange.
  virtual void Changed(TObject* Sender);

 private:
  bool FTransparent = false;
  bool FModified = false;
  TNotifyEvent FOnChange;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

// A bitmap of 8-bit palette, 24-bit or 32-bit pixels, row 0 at the top.
//
// Formats. pf8bit (a 256-entry palette, settable per entry), pf24bit and pf32bit are kept as they
// are; the others become the nearest of these: pf1bit and pf4bit become pf8bit with a 2- or 16-entry
// palette (black and white; the 16 VGA colours), pf15bit and pf16bit become pf24bit, pfDevice and
// pfCustom become pf32bit. PixelFormat() reports the format kept; a new bitmap is pf32bit. Changing
// the format keeps the picture (colours map to the nearest palette entry for pf8bit). The default
// palette of an 8-bit bitmap is the 6x6x6 colour cube (entries 0..215, red slowest) then 40 greys.
//
// Pixels. The canvas draws on 32-bit working pixels. pf32bit rows are those pixels themselves (B, G,
// R, A bytes). For pf24bit (B, G, R) and pf8bit (palette indexes) the rows are a second copy kept in
// step lazily: ScanLine brings its rows up to date from the canvas's drawing, and the next canvas
// access (drawing, Pixels, Draw, a GDI call on the handle) takes back whatever was written through
// ScanLine. Each switch between the two costs one conversion of the whole image, so do ScanLine work
// in one stretch. Rows are padded to 4 bytes.
//
// New pixels (a new bitmap, or the part a resize adds) are white; a resize keeps the overlapping
// top-left part. A zero-size bitmap is valid and draws nothing. Storage comes from the platform's
// pixel pool and returns to it. Sizes above 2^28 pixels raise EOutOfResources.
//
// Transparency. With Transparent set, Draw skips the pixels of TransparentColor (stretching by
// COLORONCOLOR whatever the stretch mode). In tmAuto that colour is the one of the first pixel of
// the image data, the bottom-left pixel (as in a bottom-up bitmap); assigning TransparentColor
// switches to tmFixed.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;

  // Deep copy from another TBitmap; nullptr empties this one.
  void Assign(TPersistent* Source) override;

  TCanvas* Canvas();
  int Width() const override { return FWidth; }
  void SetWidth(int Value) override { SetSize(Value, FHeight); }
  int Height() const override { return FHeight; }
  void SetHeight(int Value) override { SetSize(FWidth, Value); }
  // Negative sizes count as 0.
  void SetSize(int AWidth, int AHeight);

  TPixelFormat PixelFormat() const { return FFormat; }
  void SetPixelFormat(TPixelFormat Value);
  // Row Row in the format's own layout; raises EInvalidGraphicOperation "Scan line index out of
  // range" for a row outside 0..Height-1.
  void* ScanLine(int Row);
  // Palette entries of a pf8bit bitmap as TColor; other formats raise EInvalidGraphicOperation.
  TColor PaletteColor(int Index) const;
  void SetPaletteColor(int Index, TColor Color);

  TColor TransparentColor() const;
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);

  void Draw(TCanvas* ACanvas, const TRect& Rect) override;

  // BMP of 1, 4, 8, 16, 24 or 32 bits (1- and 4-bit ones load as pf8bit, 16-bit ones as pf24bit).
  // A stream that does not hold a valid bitmap raises EInvalidGraphic and leaves the bitmap as it
  // was.
  void LoadFromStream(TStream* Stream) override;
  // Writes an uncompressed BMP of the pixel format (8, 24 or 32 bits).
  void SaveToStream(TStream* Stream) override;
  // Whether the stream, from its position, starts like a BMP file ("BM"); the position is kept.
  static bool CanLoadFromStream(TStream* Stream);
  // Writes an RGB PNG of the picture (for snapshots).
  void SaveToPngStream(TStream* Stream);
  void SaveToPngFile(const std::string& FileName);
  // One of the package's bitmap resources; EResNotFound "Resource NAME not found" when there is none.
  void LoadFromResourceName(const std::string& ResName);

  // Accepted for compatibility; the picture stays as it is.
  void Dormant() {}
  void FreeImage() {}

 protected:
  void Changed(TObject* Sender) override;

 private:
  friend class TBitmapCanvas;
  friend class TPngImage;
  friend class TJPEGImage;
  struct Image;
  // The picture from decoded pixels (8, 24 or 32 bits; the pixel format follows) and back.
  void LoadImageData(const detail::ImageData& Data);
  detail::ImageData GetImageData();
  // The 32-bit working pixels, up to date (what the canvas draws on).
  detail::Surface WorkSurface();
  void CanvasAccess(bool Write);
  void LoadImage(std::unique_ptr<Image> image);

  int FWidth = 0;
  int FHeight = 0;
  TPixelFormat FFormat = pf32bit;
  std::unique_ptr<Image> FImage;
  std::unique_ptr<TCanvas> FCanvas;
  TColor FTransparentColor = clDefault;
  TTransparentMode FTransparentMode = tmAuto;
};

}  // namespace vcl

#include "vcl/graphics_picture.h"
