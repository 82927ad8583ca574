// The Windows API as the components call it: handles, constants, structures and the GDI calls,
// implemented over the platform's own device contexts.
//
// Sections:
//   1. Basic types and colour values
//   2. GDI handles and stock objects
//   3. GDI constants: raster operations, modes, brush, pen and font values, DrawText flags
//   4. GDI structures: LOGFONT, LOGPEN, LOGBRUSH, TEXTMETRIC
//   5. GDI objects: create, query, select, delete
//   6. Device-context state: colours, modes, clipping, saved states
//   7. GDI drawing: lines, shapes, fills, pixels, blits
//   8. GDI text: TextOut, ExtTextOut, DrawText and measuring
//   The USER part (windows, messages, timers, keyboard state, MessageBeep) is in winapi_user.h,
//   included at the end so one include gives the whole API.
//
// Device contexts. An HDC is the device context of a canvas (TCanvas::Handle); it draws into the
// canvas's surface through the canvas's origin and clip. A context whose canvas has no surface draws
// nothing and reads CLR_INVALID. Coordinates are logical (the canvas's own), as in MM_TEXT.
//
// Handles are checked: a handle that is not a live object of the expected kind makes a call fail as
// GDI does (0, false or CLR_INVALID) instead of crashing. FillRect and FrameRect also take a system
// colour index + 1 in place of a brush (COLOR_WINDOW + 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/detail/rop.h"
#include "vcl/sysutils.h"
#include "vcl/types.h"

namespace vcl {

// ---------------------------------------------------------------------------------------------
// 1. Basic types and colour values

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using COLORREF = uint32_t;  // 0x00BBGGRR
using RECT = TRect;
using POINT = TPoint;
using SIZE = TSize;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GetGValue(COLORREF c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(COLORREF c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

// System colour indexes (GetSysColor, and TColor 0xFF000000 + index).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_DESKTOP = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;
constexpr int kSysColorCount = 31;

// The Windows 10 default of a system colour as 0x00BBGGRR; 0 for an index outside 0..30.
COLORREF GetSysColor(int index);
// Replaces entries of the system colour table (the style services' hook); indexes outside 0..30
// are skipped. Returns false when nothing valid was given.
bool SetSysColors(int count, const int* indexes, const COLORREF* colors);
// Puts every system colour back to its Windows 10 default.
void RestoreDefaultSysColors();

// MulDiv (a * b / c rounded to nearest) comes with the runtime (sysutils.h).

// ---------------------------------------------------------------------------------------------
// 2. GDI handles and stock objects
//
// Handles are opaque pointers. Every object handle converts implicitly to HGDIOBJ; going back takes
// a cast, as in C: static_cast<HFONT>(SelectObject(dc, font)).

struct HGDIOBJ__ {
 protected:
  HGDIOBJ__() = default;
};
struct HPEN__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HFONT__ : HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};

using HGDIOBJ = HGDIOBJ__*;
using HPEN = HPEN__*;
using HBRUSH = HBRUSH__*;
using HFONT = HFONT__*;
using HBITMAP = HBITMAP__*;

namespace detail {
class DeviceContext;
}
using HDC = detail::DeviceContext*;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// A stock object; deleting one is accepted and does nothing. Null for an unknown index.
HGDIOBJ GetStockObject(int index);

// ---------------------------------------------------------------------------------------------
// 3. GDI constants

// Binary raster operations (pen and brush mixes) and ternary raster operations (blits).
using detail::R2_BLACK;
using detail::R2_NOTMERGEPEN;
using detail::R2_MASKNOTPEN;
using detail::R2_NOTCOPYPEN;
using detail::R2_MASKPENNOT;
using detail::R2_NOT;
using detail::R2_XORPEN;
using detail::R2_NOTMASKPEN;
using detail::R2_MASKPEN;
using detail::R2_NOTXORPEN;
using detail::R2_NOP;
using detail::R2_MERGENOTPEN;
using detail::R2_COPYPEN;
using detail::R2_MERGEPENNOT;
using detail::R2_MERGEPEN;
using detail::R2_WHITE;

using detail::BLACKNESS;
using detail::NOTSRCERASE;
using detail::NOTSRCCOPY;
using detail::SRCERASE;
using detail::DSTINVERT;
using detail::PATINVERT;
using detail::SRCINVERT;
using detail::SRCAND;
using detail::MERGEPAINT;
using detail::MERGECOPY;
using detail::SRCCOPY;
using detail::SRCPAINT;
using detail::PATCOPY;
using detail::PATPAINT;
using detail::WHITENESS;

// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;
constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
constexpr int STRETCH_ORSCANS = WHITEONBLACK;
constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
constexpr int STRETCH_HALFTONE = HALFTONE;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Flood fill kinds.
constexpr UINT FLOODFILLBORDER = 0;
constexpr UINT FLOODFILLSURFACE = 1;

// Pen styles. A styled (dashed) or inside-frame pen of width > 1 draws solid, as GDI's does.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;        // 18 on, 6 off
constexpr int PS_DOT = 2;         // 3 on, 3 off
constexpr int PS_DASHDOT = 3;     // 9 on, 6 off, 3 on, 6 off
constexpr int PS_DASHDOTDOT = 4;  // 9 on, 3 off, 3 on, 3 off, 3 on, 3 off
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int PS_USERSTYLE = 7;  // draws solid: no user styles are kept
constexpr int PS_ALTERNATE = 8;  // every other pixel
constexpr int PS_STYLE_MASK = 0x0F;

// Brush styles and hatches.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Font values.
constexpr int LF_FACESIZE = 32;
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
constexpr BYTE CLEARTYPE_NATURAL_QUALITY = 6;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText flags.
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;
constexpr UINT DT_BOTTOM = 0x00000008;
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;
constexpr UINT DT_EDITCONTROL = 0x00002000;
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_MODIFYSTRING = 0x00010000;
constexpr UINT DT_RTLREADING = 0x00020000;
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
constexpr UINT DT_HIDEPREFIX = 0x00100000;
constexpr UINT DT_PREFIXONLY = 0x00200000;

// ---------------------------------------------------------------------------------------------
// 4. GDI structures

// A logical font. The face name is UTF-8 text; a font keeps at most LF_FACESIZE - 1 bytes of it.
struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;   // tenths of a degree, counterclockwise on screen
  LONG lfOrientation = 0;  // kept; the text is drawn along lfEscapement
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;
  BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
  BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
  BYTE lfQuality = DEFAULT_QUALITY;
  BYTE lfPitchAndFamily = DEFAULT_PITCH;
  std::string lfFaceName;
  friend bool operator==(const LOGFONT&, const LOGFONT&) = default;
};
using LOGFONTW = LOGFONT;

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth;  // X is the width; Y is not used
  COLORREF lopnColor = 0;
  friend bool operator==(const LOGPEN&, const LOGPEN&) = default;
};

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  uintptr_t lbHatch = 0;  // HS_* for BS_HATCHED
  friend bool operator==(const LOGBRUSH&, const LOGBRUSH&) = default;
};

struct TEXTMETRIC {
  LONG tmHeight = 0;  // tmAscent + tmDescent
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;  // always 0: synthesized bold is part of the advances
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};
using TEXTMETRICW = TEXTMETRIC;

// ---------------------------------------------------------------------------------------------
// 5. GDI objects

// The font's height, face and every other field are kept as given (the face name cut to 31 bytes).
HFONT CreateFontIndirect(const LOGFONT& lf);
inline HFONT CreateFontIndirectW(const LOGFONT& lf) { return CreateFontIndirect(lf); }
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN& lp);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH& lb);

// Copies the description of a font (LOGFONT), pen (LOGPEN) or brush (LOGBRUSH) into *out, which
// must point to that structure and size be at least its sizeof. Returns the size written; with a
// null out, the size needed. 0 for an invalid handle or a size too small.
int GetObject(HGDIOBJ h, int size, void* out);
inline int GetObjectW(HGDIOBJ h, int size, void* out) { return GetObject(h, size, out); }

// Frees an object. false for an invalid handle. An object still selected into a context may be
// deleted: the context keeps drawing with a copy of its description.
bool DeleteObject(HGDIOBJ h);

// Selects a pen, brush or font into the context and returns the one it replaces (null on failure).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ h);

// ---------------------------------------------------------------------------------------------
// 6. Device-context state

// Each setter returns the previous value (CLR_INVALID or 0 on failure).
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
// The brush origin aligns hatch patterns; in logical coordinates.
bool SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);
bool GetCurrentPositionEx(HDC dc, POINT* point);

// Clipping: one rectangle, which only ever narrows until the context is reset (SelectClipRgn with
// no region) or restored (RestoreDC). Results are NULLREGION, SIMPLEREGION or ERROR.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, RECT* rect);
// Removes the clip set by code; only a null region is understood.
int SelectClipRgn(HDC dc, std::nullptr_t);

// Saves the state (objects, colours, modes, clip, position); RestoreDC(dc, -1) restores the last,
// a positive level restores that one and drops those above. SaveDC returns the level, 0 on failure.
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int savedDC);

// ---------------------------------------------------------------------------------------------
// 7. GDI drawing (the rules are stated with TCanvas in graphics.h)

bool MoveToEx(HDC dc, int x, int y, POINT* previous);
bool LineTo(HDC dc, int x, int y);
bool Polyline(HDC dc, const POINT* points, int count);
bool Polygon(HDC dc, const POINT* points, int count);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
bool Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

// FillRect and FrameRect take a brush or COLOR_* + 1; they ignore the mix mode (R2_COPYPEN).
int FillRect(HDC dc, const RECT& rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT& rect, HBRUSH brush);
bool InvertRect(HDC dc, const RECT& rect);
// The selected brush combined by rop (PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS ...).
bool PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

COLORREF GetPixel(HDC dc, int x, int y);
// Ignores the mix mode; returns the colour set, CLR_INVALID outside the clip.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
bool ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type);
inline bool FloodFill(HDC dc, int x, int y, COLORREF border) {
  return ExtFloodFill(dc, x, y, border, FLOODFILLBORDER);
}

// The pattern (for ROPs that read it) is the destination's selected brush colour.
bool BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int widthSrc, int heightSrc, DWORD rop);

// ---------------------------------------------------------------------------------------------
// 8. GDI text. Text is UTF-8. It is drawn in the text colour over the background colour when the
// background mode is OPAQUE; the mix mode does not apply.

bool TextOut(HDC dc, int x, int y, std::string_view text);
inline bool TextOutW(HDC dc, int x, int y, std::string_view text) { return TextOut(dc, x, y, text); }
// ETO_OPAQUE fills rect with the background colour first; ETO_CLIPPED clips the text to rect.
// rect may be null when neither option is given.
bool ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text);
inline bool ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text) {
  return ExtTextOut(dc, x, y, options, rect, text);
}

// Formats text in rect. Lines break at line feeds (CR LF counts as one) unless DT_SINGLELINE; with
// DT_WORDBREAK also between words that do not fit (a word wider than the line is broken where it
// must). '&' underlines the next character and "&&" writes one '&' unless DT_NOPREFIX; DT_HIDEPREFIX
// hides the underline, DT_PREFIXONLY draws only it. DT_EXPANDTABS expands tabs to 8 average
// characters. DT_END_ELLIPSIS and DT_WORD_ELLIPSIS end a line that does not fit with "..."; the text
// is clipped to rect unless DT_NOCLIP. DT_VCENTER and DT_BOTTOM place single-line text. With
// DT_CALCRECT nothing is drawn: rect's right (single line, or the widest line) and bottom are set to
// the text's extent. Returns the height of the text, 0 on failure; with DT_VCENTER or DT_BOTTOM the
// offset from rect's top to the bottom of the text.
int DrawText(HDC dc, std::string_view text, RECT& rect, UINT format);
inline int DrawTextW(HDC dc, std::string_view text, RECT& rect, UINT format) {
  return DrawText(dc, text, rect, format);
}

// The size of the text in the selected font: the sum of the advances by tmHeight, whatever the
// escapement.
bool GetTextExtentPoint32(HDC dc, std::string_view text, SIZE* size);
inline bool GetTextExtentPoint32W(HDC dc, std::string_view text, SIZE* size) {
  return GetTextExtentPoint32(dc, text, size);
}
bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
inline bool GetTextMetricsW(HDC dc, TEXTMETRIC* metrics) { return GetTextMetrics(dc, metrics); }

}  // namespace vcl

#include "vcl/winapi_user.h"
