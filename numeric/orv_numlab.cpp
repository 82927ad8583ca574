// Numeric label: setters, the value text of each display type, and painting.
#include "numeric/orv_numlab.h"
#include "foundation/orv_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "vcl/graphics.h"
#include "vcl/streaming.h"
#include "vcl/themes.h"

namespace orv {

using namespace vcl;

namespace {

// Holds the font's tallest capitals with diacritics, brackets and a descender, so that text
// positions do not depend on the text shown.
const std::string kSampleText = "\xC3\x84\xC3\x89\xC3\x96\xC3\x9C[]gy";  // ÄÉÖÜ[]gy

// Numbers are formatted with "." and then given the separator the label asks for.
const TFormatSettings& PointSettings() {
  static const TFormatSettings s = TFormatSettings::Create();
  return s;
}

// Round(Value) when it lies in the 64-bit range; false for NaN, infinities and beyond.
bool RoundToInt64(double Value, int64_t& Result) {
  // kTwo63 is 2^63. The test is written negated so that NaN, which fails both comparisons, also
  // returns false. -2^63 itself is refused, and the nearest doubles inside the bounds round to
  // values that fit an int64.
  constexpr double kTwo63 = 9223372036854775808.0;
  if (!(Value > -kTwo63 && Value < kTwo63)) return false;
  Result = vcl::Round(Value);
  return true;
}

// Value in base 2, 8 or 16 (upper-case digits), a negative one as "-" and its magnitude.
std::string InBase(int64_t Value, unsigned Base) {
  // The magnitude is taken in unsigned arithmetic, where negation cannot overflow. For example,
  // -255 in base 16 gives m = 255, digits "FF" and the text "-FF".
  uint64_t m = Value < 0 ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
  std::string digits;
  // A do-while runs at least once, so a value of 0 yields "0" and not an empty string.
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[m % Base]);
    m /= Base;
  } while (m != 0);
  return Value < 0 ? "-" + digits : digits;
}

// Only non-negative remainders below 60 reach this, so padding to two characters is enough.
std::string TwoDigits(int64_t n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); }

// An angle in degrees, in degrees alone, with minutes, or with minutes and seconds; the last
// field has Decimals decimals. Rounding the whole angle in units of its last field first lets a
// rounded-up 60 carry into the next field.
bool AngleText(double Value, TDisplay Type, int Decimals, std::string& Text) {
  // A false result makes FormatValue fail, and the label then shows its overflow indicator.
  if (!std::isfinite(Value)) return false;
  const double a = std::fabs(Value);
  // Degrees are counted in units of the last field shown: 1 for degrees, 60 for minutes, 3600 for
  // seconds.
  const int perDegree = Type == dtDeg ? 1 : (Type == dtDegMin ? 60 : 3600);
  const double units = a * perDegree;
  // Beyond 2^53 units, whole numbers are no longer all exact doubles, so the angle is refused.
  if (!(units < 9007199254740992.0)) return false;  // 2^53: whole units are still exact
  // Rounding happens here, on the whole angle. In dtDegMin with 0 decimals, 10.99999 degrees is
  // 659.9994 units, which formats as "660" and later shows as 11 degrees 00 minutes, with no 60 in
  // the minutes field.
  const std::string fixed = Format("%.*f", {Decimals, units}, PointSettings());
  const size_t point = fixed.find('.');
  const std::string whole = fixed.substr(0, point);
  // The fraction keeps its point; it is empty when Decimals is 0 or less.
  const std::string frac = point == std::string::npos ? "" : fixed.substr(point);
  // fixed is formatted from the absolute value, so n is never negative and the divisions below
  // truncate as intended.
  const int64_t n = std::stoll(whole);
  switch (Type) {
    case dtDeg:
      Text = fixed + "\xC2\xB0";
      break;
    case dtDegMin:
      // With 1 decimal, 10.5 degrees is 630.0 units: n = 630 gives 10 degrees, "30" and ".0".
      Text = std::to_string(n / 60) + "\xC2\xB0" + TwoDigits(n % 60) + frac + "'";
      break;
    default:
      // dtDegMinSec: 3725.5 units gives 1 degree (3725 / 3600), minutes 3725 / 60 % 60 = 2 and
      // seconds 3725 % 60 = 5, padded as "02" and "05", then ".5".
      Text = std::to_string(n / 3600) + "\xC2\xB0" + TwoDigits(n / 60 % 60) + "'" + TwoDigits(n % 60) +
             frac + "\"";
      break;
  }
  // The minus sign is added only when a non-zero digit is shown, so -0.0001 at 0 decimals reads
  // "0" and not "-0".
  const bool showsNonZero = Text.find_first_of("123456789") != std::string::npos;
  if (Value < 0 && showsNonZero) Text = "-" + Text;
  return true;
}

// Engineering notation: 1 to 3 integer digits, Decimals decimals, an exponent that is a multiple
// of three, written E, sign, three digits. The digits come from the value's first 18 significant
// decimal digits, rounded half away from zero at the last one shown.
std::string EngineeringText(double Value, int Decimals) {
  // Infinities and NaN skip the digit work below, which needs a finite exponent.
  if (!std::isfinite(Value)) return FloatToStrF(Value, ffExponent, 15, 3, PointSettings());
  std::string digits;  // significant digits, no point
  int exp10 = 0;       // the decimal exponent of the first digit
  if (Value != 0) {
    // The mantissa of this exponent form, without its point, becomes the digit string, and the
    // number after "E" becomes exp10. For 1234.5 the digits start "12345" and exp10 is 3.
    const std::string e = FloatToStrF(std::fabs(Value), ffExponent, 18, 0, PointSettings());
    const size_t epos = e.find('E');
    for (size_t i = 0; i < epos; ++i)
      if (e[i] != '.') digits += e[i];
    exp10 = std::stoi(e.substr(epos + 1));
  } else {
    digits = "0";
  }
  // Zeros are padded to at least 21 digits so that digits[keep] stays in range. With intDigits at
  // most 3 and Precision capped at 15 by SetPrecision, keep is at most 18.
  digits.resize(std::max<size_t>(digits.size(), 21), '0');
  for (;;) {
    // eng rounds exp10 down to a multiple of three, also for negatives: -1 and -3 give -3, and -4
    // gives -6. For 0.5, exp10 = -1, so intDigits = 3 and the text is "500" with exponent -3.
    const int eng = exp10 >= 0 ? exp10 / 3 * 3 : -((2 - exp10) / 3 * 3);
    const int intDigits = exp10 - eng + 1;
    const size_t keep = static_cast<size_t>(intDigits + Decimals);
    std::string shown = digits.substr(0, keep);
    // The first dropped digit decides rounding. Because the digits are the magnitude's, rounding
    // up is rounding away from zero.
    if (digits[keep] >= '5') {
      int i = static_cast<int>(keep) - 1;
      while (i >= 0 && shown[i] == '9') shown[i--] = '0';
      // Every kept digit was 9. For example, 999.96 with 1 decimal has digits "99996", keep 4 and
      // a dropped "6". It restarts as 1000 with exp10 3, which yields "1.0E+003".
      if (i < 0) {
        // 999.99 rounded up to 1000.0: one more digit before the point, maybe the next exponent.
        digits = "1" + std::string(digits.size() - 1, '0');
        ++exp10;
        continue;
      }
      ++shown[i];
    }
    std::string text = shown.substr(0, intDigits);
    if (Decimals > 0) text += "." + shown.substr(intDigits);
    const int absExp = std::abs(eng);
    std::string expText = std::to_string(absExp);
    // The exponent is padded to three digits, so 3 becomes "003".
    expText.insert(0, expText.size() < 3 ? 3 - expText.size() : 0, '0');
    text += std::string("E") + (eng < 0 ? "-" : "+") + expText;
    return (Value < 0 ? "-" : "") + text;
  }
}

}  // namespace

// FBitmap is the off-screen canvas that Paint draws into and ValueText measures with. The size set
// here equals the registered Width and Height defaults.
TNumLab::TNumLab(TComponent* AOwner) : TGraphicControl(AOwner), FBitmap(std::make_unique<TBitmap>()) {
  SetWidth(160);
  SetHeight(28);
}

TNumLab::~TNumLab() = default;

// ---- Setters --------------------------------------------------------------------------------------

template <class T>
void TNumLab::Change(T& Field, const T& Value) {
  // Every setter built on Change passes Redraw as the action to ChangeSetting.
  ChangeSetting(Field, Value, [this] { Redraw(); });
}

// A transparent label needs what lies behind it repainted first, and a request made during Paint
// cannot paint again, so both cases only invalidate. Otherwise the label paints at once.
void TNumLab::Redraw() {
  if (FSet.FTransParent || FPainting)
    Invalidate();
  else
    Paint();
}

void TNumLab::SetAlignment(TAlignment Value) { Change(FSet.FAlignment, Value); }
void TNumLab::SetColorLabBakG(TColor Value) { Change(FSet.FColorLabBakG, Value); }
void TNumLab::SetColorLabText(TColor Value) { Change(FSet.FColorLabText, Value); }
void TNumLab::SetColorOutBakG(TColor Value) { Change(FSet.FColorOutBakG, Value); }
void TNumLab::SetColorOutText(TColor Value) { Change(FSet.FColorOutText, Value); }

void TNumLab::SetColorScheme(TColorScheme Value) {
  // The scheme also sets FSet.FLines, whose Gray and White pick the frame pen in Paint.
  ChangeSetting(FSet.FColorScheme, Value, [&] {
    FSet.FLines.ApplyScheme(Value);
    Redraw();
  });
}

void TNumLab::SetComma(bool Value) { Change(FComma, Value); }
void TNumLab::SetDisplayType(TDisplay Value) { Change(FSet.FDisplayType, Value); }
void TNumLab::SetDTFormat(const std::string& Value) { Change(FDtFormat, Value); }
void TNumLab::SetEmpty(bool Value) { Change(FSet.FEmpty, Value); }

// Unlike the other setters, there is no comparison with the old value: the state is stored, passed
// on, and the control refreshed every time.
void TNumLab::SetEnabled(bool Value) {
  FEnabled = Value;
  TGraphicControl::SetEnabled(Value);
  Refresh();
}

void TNumLab::SetForcePlusSign(bool Value) { Change(FPlusSign, Value); }
void TNumLab::SetFrameStyle(TFrameStyle Value) { Change(FSet.FFrameStyle, Value); }
void TNumLab::SetLabelWidth(int Value) { Change(FSet.FLabWidth, Value); }

void TNumLab::SetLeftSpace(int Value) {
  // Negative values are ignored. The comparison is made before clamping, so 500 on a
  // 160-pixel-wide control stores 160.
  if (Value == FSet.FLeftSpace || Value < 0) return;
  FSet.FLeftSpace = std::min(Value, Width());
  Redraw();
}

void TNumLab::SetLeftText(const std::string& Value) { Change(FSet.FLeftText, Value); }
void TNumLab::SetLeftTextAlignment(TAlignment Value) { Change(FSet.FLTAlignment, Value); }
void TNumLab::SetOverflowIndicator(const std::string& Value) { Change(FSet.FOverFlowIndi, Value); }

void TNumLab::SetPrecision(int Value) {
  // Precision stays in 0..15; 20 stores 15. EngineeringText relies on this cap for its digit
  // buffer.
  if (Value == FSet.FDecP || Value < 0) return;
  FSet.FDecP = std::min(Value, 15);
  Redraw();
}

void TNumLab::SetRightText(const std::string& Value) { Change(FSet.FRightText, Value); }
void TNumLab::SetRightTextAlignment(TAlignment Value) { Change(FSet.FRTAlignment, Value); }
void TNumLab::SetStateText(const std::string& Value) { Change(FSet.FStateText, Value); }

// Turning transparency on invalidates so the background behind the label is repainted; turning it
// off goes through Redraw.
void TNumLab::SetTransparent(bool Value) {
  if (Value == FSet.FTransParent) return;
  FSet.FTransParent = Value;
  if (Value)
    Invalidate();
  else
    Redraw();
}

void TNumLab::SetValue(double Value) { Change(FSet.FLabValue, Value); }

void TNumLab::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TNumLab*>(Source);
  if (src == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  // Only the settings record is copied. FComma, FPlusSign, FDtFormat and the event handler stay as
  // they were.
  FSet = src->FSet;
  Redraw();
}

// Dest's class is this one's when Dest is a plain TNumLab or of exactly this control's class.
void TNumLab::AssignTo(TPersistent* Dest) {
  if (!AssignToOwnClass(this, Dest)) TGraphicControl::AssignTo(Dest);
}

void TNumLab::MouseMove(TShiftState Shift, int X, int Y) {
  // X splits the control into three areas: 0 up to LeftSpace, 1 over the label box, and 2 to the
  // right of it.
  FMouseAreaCode = 0;
  if (X > FSet.FLeftSpace) FMouseAreaCode = 1;
  if (X > FSet.FLeftSpace + FSet.FLabWidth) FMouseAreaCode = 2;
  TGraphicControl::MouseMove(Shift, X, Y);
}

// ---- Value text -----------------------------------------------------------------------------------

bool TNumLab::FormatValue(std::string& Text) const {
  const TFormatSettings& fs = PointSettings();
  const double v = FSet.FLabValue;
  int64_t n = 0;
  switch (FSet.FDisplayType) {
    // The field width of 1 pads nothing; Precision gives the digits or decimals of each float
    // form.
    case dtFloat: Text = Format("%*.*g", {1, FSet.FDecP, v}, fs); break;
    case dtFixP: Text = Format("%*.*f", {1, FSet.FDecP, v}, fs); break;
    case dtExp: Text = Format("%*.*e", {1, FSet.FDecP, v}, fs); break;
    case dtInt:
      if (!RoundToInt64(v, n)) return false;
      Text = Format("%*.*d", {1, 0, n}, fs);
      break;
    case dtZeroInt:
      if (!RoundToInt64(v, n)) return false;
      // Precision acts as the minimum digit count, so 7 with Precision 4 gives "0007".
      Text = Format("%.*d", {FSet.FDecP, n}, fs);
      break;
    case dtHex:
    case dtBin:
    case dtOct:
      if (!RoundToInt64(v, n)) return false;
      // Negative values are written as "-" and their magnitude, not as a bit pattern.
      Text = InBase(n, FSet.FDisplayType == dtHex ? 16 : (FSet.FDisplayType == dtBin ? 2 : 8));
      break;
    case dtDateTime:
      // Dates outside the supported range, and formats FormatDateTime rejects, fall back to the
      // overflow indicator.
      if (!std::isfinite(v) || v < MinDateTime || v > MaxDateTime) return false;
      try {
        Text = FormatDateTime(FDtFormat, v);
      } catch (const EConvertError&) {
        return false;
      }
      break;
    case dtState: Text = FSet.FStateText; break;
    case dtDeg:
    case dtDegMin:
    case dtDegMinSec:
      if (!AngleText(v, FSet.FDisplayType, FSet.FDecP, Text)) return false;
      break;
    case dtEEng: Text = EngineeringText(v, FSet.FDecP); break;
    case dtEEngNoDP: Text = EngineeringText(v, 0); break;
    default: Text.clear(); break;
  }
  // Hexadecimal, binary, date and state texts keep their characters as they are. Octal is not
  // excluded, so it gets the separator pass and the plus sign.
  if (FSet.FDisplayType != dtHex && FSet.FDisplayType != dtDateTime && FSet.FDisplayType != dtState &&
      FSet.FDisplayType != dtBin) {
    // With Comma, every "." becomes ","; otherwise every "," becomes ".".
    std::replace(Text.begin(), Text.end(), FComma ? '.' : ',', FComma ? ',' : '.');
    // Only values above zero get "+"; zero, negatives and NaN do not.
    if (FPlusSign && v > 0) Text.insert(0, "+");
  }
  return true;
}

std::string TNumLab::ValueTextOn(TCanvas* Canvas) {
  if (FSet.FEmpty) return "";
  std::string text;
  // On failure, the handler below receives the overflow indicator as the text it may change.
  if (!FormatValue(text)) text = FSet.FOverFlowIndi;
  if (FOnBeforeDisplay) FOnBeforeDisplay(this, text);
  // A text that would not fit the box less 6 pixels of margin is replaced after the handler, so
  // the handler cannot force an overlong text. State texts are exempt from this check.
  if (FSet.FDisplayType != dtState && Canvas->TextWidth(text) > FSet.FLabWidth - 6) text = FSet.FOverFlowIndi;
  return text;
}

std::string TNumLab::ValueText() {
  // The bitmap's canvas gets the control's font so that widths match those measured during Paint.
  TCanvas* c = FBitmap->Canvas();
  c->Font()->Assign(Font());
  return ValueTextOn(c);
}

// ---- Painting -------------------------------------------------------------------------------------

void TNumLab::Paint() {
  // A hidden label still paints at design time.
  if (!Visible() && !ComponentState().Contains(csDesigning)) return;
  const int W = Width(), H = Height();
  if (W <= 0 || H <= 0) return;
  // A nested call only invalidates; the flag is cleared by the guard below on every exit,
  // exceptions included.
  if (FPainting) {
    Invalidate();
    return;
  }
  FPainting = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FPainting};

  TCustomStyleServices* style = StyleServices();
  const bool styleFont = style->Enabled() && StyleElements().Contains(seFont);
  const bool styleClient = style->Enabled() && StyleElements().Contains(seClient);
  const int LS = FSet.FLeftSpace, LW = FSet.FLabWidth;

  FBitmap->SetSize(W, H);
  TCanvas* c = FBitmap->Canvas();
  c->Font()->Assign(Font());
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetMode(pmCopy);
  // The height comes from a fixed sample text, so the vertical position does not move with the
  // text shown.
  const int y = (H - c->TextHeight(kSampleText)) / 2;

  // Background.
  const TColor outBack = FSet.FTransParent ? clWhite : (styleClient ? style->GetStyleColor(scWindow) : FSet.FColorOutBakG);
  c->Pen()->SetColor(outBack);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(outBack);
  c->Rectangle(0, 0, W, H);

  // Side texts.
  const auto sideText = [&](const std::string& text, int x) {
    if (text.empty()) return;
    if (Enabled()) {
      c->Font()->SetColor(styleFont ? style->GetStyleFontColor(sfPanelTextNormal) : FSet.FColorOutText);
      c->TextOut(x, y, text);
      return;
    }
    // A disabled text is drawn embossed: a white copy shifted one pixel, then gray on top. A
    // styled font draws only the shifted copy in the style's disabled color. The clear brush keeps
    // the second copy from erasing the first.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(styleFont ? style->GetStyleFontColor(sfPanelTextDisabled) : clWhite);
    c->TextOut(x + 1, y + 1, text);
    if (!styleFont) {
      c->Font()->SetColor(clGray);
      c->TextOut(x, y, text);
    }
    c->Brush()->SetColor(outBack);
  };
  if (!FSet.FLeftText.empty()) {
    const int tw = c->TextWidth(FSet.FLeftText);
    // Left-justified text starts at 7; right-justified text ends 5 pixels before LeftSpace;
    // centered text is placed within 0..LeftSpace.
    int x = 7;
    if (FSet.FLTAlignment == taRightJustify) x = LS - tw - 5;
    if (FSet.FLTAlignment == taCenter) x = (LS - tw) / 2;
    sideText(FSet.FLeftText, x);
  }
  if (!FSet.FRightText.empty()) {
    const int tw = c->TextWidth(FSet.FRightText);
    // Right text is placed in the area after the box, the same way, with a 6-pixel right margin.
    int x = LS + LW + 7;
    if (FSet.FRTAlignment == taRightJustify) x = W - tw - 6;
    if (FSet.FRTAlignment == taCenter) x = (W - LS - LW - tw) / 2 + LS + LW + 1;
    sideText(FSet.FRightText, x);
  }

  // The label box.
  const TColor boxBack = styleClient ? style->GetStyleColor(scGrid) : FSet.FColorLabBakG;
  TColor pen = FSet.FLines.Gray;
  // With no frame the pen takes the box color, so the outline disappears into the fill.
  if (FSet.FFrameStyle == frmNone) pen = boxBack;
  if (FSet.FFrameStyle == frmRidge) pen = FSet.FLines.White;
  c->Pen()->SetColor(pen);
  c->Brush()->SetColor(boxBack);
  if (styleClient)
    DrawFrame(c, FSet.FFrameStyle, LS + 1, 0, LS + LW, H - 2, style->GetSystemColor(cl3DLight),
              style->GetSystemColor(clBtnHighlight), style->GetSystemColor(clBtnShadow),
              style->GetSystemColor(cl3DDkShadow), 0);
  else
    DrawFrame(c, FSet.FFrameStyle, LS + 1, 0, LS + LW, H - 2, clWhite, clSilver, clGray, clBlack, 0);

  // The value.
  if (!FSet.FEmpty) {
    const std::string text = ValueTextOn(c);
    if (Enabled())
      c->Font()->SetColor(styleFont ? style->GetStyleFontColor(sfPanelTextNormal) : FSet.FColorLabText);
    else
      c->Font()->SetColor(clBtnShadow);
    const int tw = c->TextWidth(text);
    // The default is centered; only left and right justification override it.
    int x = LS + 2 + (LW - tw) / 2;
    if (FSet.FAlignment == taLeftJustify) x = LS + 4;
    if (FSet.FAlignment == taRightJustify) x = LS + LW - 2 - tw;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(boxBack);
    // TextRect clips the value to the inside of the frame.
    c->TextRect(TRect(LS + 3, 2, LS + LW - 1, H - 3), x, y, text);
  }

  // Output.
  TCanvas* out = Canvas();
  // The canvas's copy mode is saved and restored after the bitmap is drawn.
  const TCopyMode mode = out->CopyMode();
  if (FSet.FTransParent) {
    out->Brush()->SetStyle(bsSolid);
    // The box area is filled first so that the AND copy combines the box pixels with this fill
    // rather than with whatever lies behind.
    out->Brush()->SetColor(FSet.FColorLabText == clBlack ? boxBack : clWhite);
    out->FillRect(TRect(LS + 2, 2, LS + LW, H - 2));
    out->SetCopyMode(cmSrcAnd);
  } else {
    out->SetCopyMode(cmSrcCopy);
  }
  out->Draw(0, 0, FBitmap.get());
  out->SetCopyMode(mode);
}


// ---- Published properties -------------------------------------------------------------------------

namespace {

// This runs once while the file's statics are initialized.
const vcl::TClassRegistration Registration([] {
  using namespace vcl;
  RegisterFoundationEnums();
  RegisterEnum<TDisplay>("TDisplay", {"dtFloat", "dtFixP", "dtExp", "dtHex", "dtZeroInt", "dtInt",
                                      "dtDateTime", "dtState", "dtBin", "dtOct", "dtDeg", "dtDegMin",
                                      "dtDegMinSec", "dtEEng", "dtEEngNoDP"});
  // The listed inherited properties and events are taken out of the published set. The Width and
  // Height defaults equal the constructor's size.
  RegisterClass<TNumLab, TControl>("TNumLab")
      .Unpublish(vcl::kDragDockProperties)
      .Unpublish("Constraints")
      .Default("Width", 160)
      .Default("Height", 28)
      // The inherited ones the label does not publish.
      .Unpublish("ParentColor")
      .Unpublish("Color")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Prop("Alignment", &TNumLab::Alignment, &TNumLab::SetAlignment, taCenter)
      .Color("ColorLabBakG", &TNumLab::ColorLabBakG, &TNumLab::SetColorLabBakG, clBtnFace)
      .Color("ColorLabText", &TNumLab::ColorLabText, &TNumLab::SetColorLabText, clBlack)
      .Color("ColorOutBakG", &TNumLab::ColorOutBakG, &TNumLab::SetColorOutBakG, clBtnFace)
      .Color("ColorOutText", &TNumLab::ColorOutText, &TNumLab::SetColorOutText, clBlack)
      .Prop("ColorScheme", &TNumLab::ColorScheme, &TNumLab::SetColorScheme, colsFixed)
      .Prop("Comma", &TNumLab::Comma, &TNumLab::SetComma, false)
      .Prop("DisplayType", &TNumLab::DisplayType, &TNumLab::SetDisplayType, dtFixP)
      .Prop("DTFormat", &TNumLab::DTFormat, &TNumLab::SetDTFormat, std::string("mmm-dd, yyyy"))
      .Prop("Empty", &TNumLab::Empty, &TNumLab::SetEmpty, false)
      .Prop("Enabled", &TNumLab::Enabled, &TNumLab::SetEnabled, true)
      .Prop("ForcePlusSign", &TNumLab::ForcePlusSign, &TNumLab::SetForcePlusSign, false)
      .Prop("FrameStyle", &TNumLab::FrameStyle, &TNumLab::SetFrameStyle, frmSunken)
      .Prop("LabelWidth", &TNumLab::LabelWidth, &TNumLab::SetLabelWidth, 80)
      .Prop("LeftSpace", &TNumLab::LeftSpace, &TNumLab::SetLeftSpace, 35)
      .Prop("LeftText", &TNumLab::LeftText, &TNumLab::SetLeftText, std::string())
      .Prop("LeftTextAlignment", &TNumLab::LeftTextAlignment, &TNumLab::SetLeftTextAlignment, taRightJustify)
      .Prop("OverflowIndicator", &TNumLab::OverflowIndicator, &TNumLab::SetOverflowIndicator,
            std::string("*********"))
      .Prop("Precision", &TNumLab::Precision, &TNumLab::SetPrecision, 2)
      .Prop("RightText", &TNumLab::RightText, &TNumLab::SetRightText, std::string())
      .Prop("RightTextAlignment", &TNumLab::RightTextAlignment, &TNumLab::SetRightTextAlignment, taLeftJustify)
      .Prop("StateText", &TNumLab::StateText, &TNumLab::SetStateText, std::string("undefined"))
      .Prop("Transparent", &TNumLab::Transparent, &TNumLab::SetTransparent, false)
      .Prop("Value", &TNumLab::Value, &TNumLab::SetValue, 0.0)
      .Event("OnBeforeDisplay", &TNumLab::OnBeforeDisplay, &TNumLab::SetOnBeforeDisplay);
});

}  // namespace

}  // namespace orv
