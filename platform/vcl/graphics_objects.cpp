// Pens, brushes and fonts: their properties, change notifications and GDI handles.
#include "vcl/detail/raster_device.h"
#include "vcl/graphics.h"
#include "vcl/registry.h"

namespace vcl {

// Calls FOnChange with this object when a handler is set. TPen and TBrush override Changed to drop
// their cached handle before calling this.
void TGraphicsObject::Changed() {
  if (FOnChange) FOnChange(this);
}

// ---------------------------------------------------------------------------------------------
// TPen

int PenModeToRop2(TPenMode Mode) {
  // Indexed by TPenMode value, so the entries must follow the pmBlack..pmNotXor order, the same
  // order as the TPenMode names registered below.
  static constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,    R2_NOP,        R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,  R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,    R2_NOTXORPEN};
  // An out-of-range mode falls back to copy mode instead of indexing past the table.
  return Mode >= pmBlack && Mode <= pmNotXor ? kRop2[Mode] : R2_COPYPEN;
}

// The pen owns FHandle. Handle() creates it on first use and Changed() releases it.
TPen::~TPen() { DeleteObject(FHandle); }

// Every property change drops the cached pen, so the next Handle() call builds one from the new
// values. Listeners are told only after the old handle is gone.
void TPen::Changed() {
  if (FHandle) {
    DeleteObject(FHandle);
    FHandle = nullptr;
  }
  TGraphicsObject::Changed();
}

// Copies all four properties and reports one change even if the values were already equal.
// Assigning a pen to itself does nothing. Any other source goes to the base Assign.
void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    if (p == this) return;
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    FMode = p->FMode;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TPen::SetWidth(int Value) {
  // A negative width is ignored and the old width is kept.
  if (Value < 0 || Value == FWidth) return;
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == FMode) return;
  FMode = Value;
  Changed();
}

// The pen is created on the first request and reused until Changed drops it. ColorToRGB turns a
// system colour into its current RGB value.
HPEN TPen::Handle() {
  if (!FHandle) {
    // TPenStyle follows the PS_* numbering.
    FHandle = CreatePen(static_cast<int>(FStyle), FWidth, ColorToRGB(FColor));
  }
  return FHandle;
}

// ---------------------------------------------------------------------------------------------
// TBrush

TBrush::~TBrush() { DeleteObject(FHandle); }

void TBrush::Changed() {
  if (FHandle) {
    DeleteObject(FHandle);
    FHandle = nullptr;
  }
  TGraphicsObject::Changed();
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    if (b == this) return;
    FColor = b->FColor;
    FStyle = b->FStyle;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
  // On a clear brush, setting a colour always counts as a change, even with the same value,
  // because it turns the brush solid. For example, a bsClear brush given clWhite becomes a solid
  // white brush and reports a change.
  if (Value == FColor && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // Switching to bsClear resets the colour to clWhite.
  if (Value == bsClear) FColor = clWhite;
  Changed();
}

HBRUSH TBrush::Handle() {
  if (!FHandle) {
    const COLORREF c = ColorToRGB(FColor);
    switch (FStyle) {
      case bsSolid: FHandle = CreateSolidBrush(c); break;
      // A clear brush becomes a BS_NULL brush; the colour is still passed along.
      case bsClear: FHandle = CreateBrushIndirect({BS_NULL, c, 0}); break;
      // Needs bsHorizontal..bsDiagCross to be consecutive and in the order of HS_HORIZONTAL
      // onward. For example, bsVertical, one past bsHorizontal, maps to HS_HORIZONTAL + 1.
      default: FHandle = CreateHatchBrush(HS_HORIZONTAL + (FStyle - bsHorizontal), c); break;
    }
  }
  return FHandle;
}

// ---------------------------------------------------------------------------------------------
// TFont

TFont::TFont() {
  // These defaults are the values registered below for Height, Name and Charset.
  FLog.lfHeight = -11;
  FLog.lfFaceName = "Tahoma";
  FLog.lfCharSet = DEFAULT_CHARSET;
}

TFont::~TFont() { DeleteObject(FHandle); }

// Unlike TPen and TBrush, this does not drop the handle. The paths that change FLog (SetLog,
// Assign, SetHandle) delete it themselves, while colour and resolution changes keep it.
void TFont::Changed() {
  TGraphicsObject::Changed();
}

// Shared setter for every property stored in the LOGFONT. An identical record does nothing;
// otherwise the handle is released and exactly one change is reported.
void TFont::SetLog(const LOGFONT& lf) {
  if (lf == FLog) return;
  FLog = lf;
  if (FHandle) {
    DeleteObject(FHandle);
    FHandle = nullptr;
  }
  Changed();
}

void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    if (f == this) return;
    // same is computed before anything is copied, so a change is reported at most once and only if
    // something differed. The handle is dropped only when the LOGFONT itself differs.
    const bool same = f->FLog == FLog && f->FColor == FColor && f->FPixelsPerInch == FPixelsPerInch;
    FColor = f->FColor;
    FPixelsPerInch = f->FPixelsPerInch;
    if (!(f->FLog == FLog)) {
      FLog = f->FLog;
      if (FHandle) {
        DeleteObject(FHandle);
        FHandle = nullptr;
      }
    }
    if (!same) Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TFont::SetName(const std::string& Value) {
  LOGFONT lf = FLog;
  // Cuts the face name to LF_FACESIZE - 1 characters.
  lf.lfFaceName = Value.substr(0, LF_FACESIZE - 1);
  SetLog(lf);
}

// Converts the negative pixel height to points. With lfHeight -11 at 96 pixels per inch,
// MulDiv(-11, 72, 96) rounds -8.25 to -8, so Size is 8.
int TFont::Size() const { return -MulDiv(FLog.lfHeight, 72, FPixelsPerInch); }

// The reverse conversion: 8 points at 96 pixels per inch gives MulDiv(8, 96, 72) = 10.67, rounded
// to 11 and stored as height -11.
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetHeight(int Value) {
  LOGFONT lf = FLog;
  lf.lfHeight = Value;
  SetLog(lf);
}

TFontStyles TFont::Style() const {
  TFontStyles s;
  // Any weight of FW_SEMIBOLD or more counts as bold.
  if (FLog.lfWeight >= FW_SEMIBOLD) s.Include(fsBold);
  if (FLog.lfItalic) s.Include(fsItalic);
  if (FLog.lfUnderline) s.Include(fsUnderline);
  if (FLog.lfStrikeOut) s.Include(fsStrikeOut);
  return s;
}

void TFont::SetStyle(TFontStyles Value) {
  LOGFONT lf = FLog;
  const bool bold = Value.Contains(fsBold);
  // The weight is rewritten only when boldness flips, so a custom weight such as semibold survives
  // style changes that keep bold on.
  if (bold != (lf.lfWeight >= FW_SEMIBOLD)) lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = Value.Contains(fsItalic);
  lf.lfUnderline = Value.Contains(fsUnderline);
  lf.lfStrikeOut = Value.Contains(fsStrikeOut);
  SetLog(lf);
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TFont::SetCharset(TFontCharset Value) {
  LOGFONT lf = FLog;
  lf.lfCharSet = Value;
  SetLog(lf);
}

void TFont::SetOrientation(int Value) {
  LOGFONT lf = FLog;
  lf.lfEscapement = Value;
  lf.lfOrientation = Value;
  SetLog(lf);
}

TFontQuality TFont::Quality() const {
  // An out-of-range quality byte reads back as fqDefault rather than as a value outside
  // TFontQuality.
  return FLog.lfQuality <= CLEARTYPE_NATURAL_QUALITY ? static_cast<TFontQuality>(FLog.lfQuality) : fqDefault;
}

void TFont::SetQuality(TFontQuality Value) {
  LOGFONT lf = FLog;
  lf.lfQuality = static_cast<BYTE>(Value);
  SetLog(lf);
}

TFontPitch TFont::Pitch() const {
  // Only the low two bits hold the pitch; SetPitch keeps the upper bits as they are.
  switch (FLog.lfPitchAndFamily & 3) {
    case FIXED_PITCH: return fpFixed;
    case VARIABLE_PITCH: return fpVariable;
    default: return fpDefault;
  }
}

void TFont::SetPitch(TFontPitch Value) {
  LOGFONT lf = FLog;
  const BYTE bits = Value == fpFixed ? FIXED_PITCH : Value == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
  lf.lfPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & ~3) | bits);
  SetLog(lf);
}

void TFont::SetPixelsPerInch(int Value) {
  // A non-positive resolution is ignored, which also keeps the divisor in Size above zero.
  if (Value <= 0 || Value == FPixelsPerInch) return;
  FPixelsPerInch = Value;
  Changed();
}

HFONT TFont::Handle() {
  // The font is created from the current LOGFONT on first use and reused until the LOGFONT
  // changes.
  if (!FHandle) FHandle = CreateFontIndirect(FLog);
  return FHandle;
}

void TFont::SetHandle(HFONT Value) {
  // An unrecognised handle throws before any state changes. Once adopted, the new handle is owned
  // by this font and the previous one is deleted.
  const LOGFONT* lf = detail::FontData(Value);
  if (!lf) throw EInvalidGraphicOperation("Invalid font handle");
  if (Value == FHandle) return;
  const LOGFONT copy = *lf;
  if (FHandle) DeleteObject(FHandle);
  FHandle = Value;
  FLog = copy;
  Changed();
}

// ---------------------------------------------------------------------------------------------
// Published properties for form files

void RegisterGraphicsClasses() {
  RegisterEnum<TFontStyle>("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  RegisterEnum<TFontPitch>("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
  RegisterEnum<TFontQuality>("TFontQuality", {"fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased",
                                              "fqClearType", "fqClearTypeNatural"});
  RegisterEnum<TPenStyle>("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear",
                                        "psInsideFrame", "psUserStyle", "psAlternate"});
  // Listed in the same order as kRop2 in PenModeToRop2.
  RegisterEnum<TPenMode>("TPenMode", {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                                      "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask",
                                      "pmNotMask", "pmXor", "pmNotXor"});
  RegisterEnum<TBrushStyle>("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                            "bsBDiagonal", "bsCross", "bsDiagCross"});

  // Size is Height seen in points: read, never written.
  RegisterClass<TFont>("TFont")
      .Prop("Charset", &TFont::Charset, &TFont::SetCharset, uint8_t{DEFAULT_CHARSET})
      .Color("Color", &TFont::Color, &TFont::SetColor, clWindowText)
      .Prop("Height", &TFont::Height, &TFont::SetHeight, -11)
      .Prop("Name", &TFont::Name, &TFont::SetName, std::string("Tahoma"))
      .Prop("Orientation", &TFont::Orientation, &TFont::SetOrientation, 0)
      .Prop("Pitch", &TFont::Pitch, &TFont::SetPitch, fpDefault)
      .Prop("Quality", &TFont::Quality, &TFont::SetQuality, fqDefault)
      .Prop("Size", &TFont::Size, &TFont::SetSize, 8)
      .Stored(false)
      .Prop("Style", &TFont::Style, &TFont::SetStyle, TFontStyles{});
  RegisterClass<TPen>("TPen")
      .Color("Color", &TPen::Color, &TPen::SetColor, clBlack)
      .Prop("Mode", &TPen::Mode, &TPen::SetMode, pmCopy)
      .Prop("Style", &TPen::Style, &TPen::SetStyle, psSolid)
      .Prop("Width", &TPen::Width, &TPen::SetWidth, 1);
  RegisterClass<TBrush>("TBrush")
      .Color("Color", &TBrush::Color, &TBrush::SetColor, clWhite)
      .Prop("Style", &TBrush::Style, &TBrush::SetStyle, bsSolid);
}

// ---------------------------------------------------------------------------------------------
// Form-file values of the graphics unit: colour names and bitmap bytes

const TIdentMap& ColorIdents() {
  // Built once. Writing a colour uses ColorToIdent, which refuses values with no name. Reading
  // goes through IdentToColor, so it accepts aliases and any letter case.
  static const TIdentMap map{
      "TColor",
      [](int64_t v, std::string& s) { return ColorToIdent(static_cast<TColor>(v), s); },
      [](std::string_view s, int64_t& v) {
        TColor c;
        if (!IdentToColor(std::string(s), c)) return false;
        v = c;
        return true;
      }};
  return map;
}

std::vector<uint8_t> registry::GetBitmapBytes(TBitmap* Bitmap) {
  // A null or empty bitmap gives no bytes, which SetBitmapBytes reads back as clearing the bitmap.
  if (Bitmap == nullptr || Bitmap->Empty()) return {};
  TMemoryStream s;
  Bitmap->SaveToStream(&s);
  const auto* p = static_cast<const uint8_t*>(s.Memory());
  return std::vector<uint8_t>(p, p + s.Size());
}

void registry::SetBitmapBytes(TBitmap* Bitmap, const std::vector<uint8_t>& Bytes) {
  if (Bitmap == nullptr) return;
  if (Bytes.empty()) {
    // No bytes means the bitmap is cleared through Assign(nullptr) rather than loaded.
    Bitmap->Assign(nullptr);
    return;
  }
  TMemoryStream s;
  s.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  // Rewinds so LoadFromStream reads the bytes just written from their start.
  s.SetPosition(0);
  Bitmap->LoadFromStream(&s);
}

}  // namespace vcl
