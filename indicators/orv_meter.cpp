// Analog meter: the needle layouts, the meter's setters, the dial geometry, the value mapping,
// pictures, the mouse, and the published properties. Painting is in orv_meter_paint.cpp.
#include "indicators/orv_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "vcl/streaming.h"
#include "vcl/sysutils.h"

namespace orv {

using namespace vcl;

namespace {

// Below this a logarithmic scale has no usable end.
constexpr double kLogFloor = 1e-100;

// The largest picture file the meter reads (256 MiB).
constexpr int64_t kMaxPictureFileSize = int64_t{256} << 20;

// Rejects NaN and both infinities. A range check uses it on Max - Min, which can overflow to
// infinity.
bool Finite(double v) { return std::isfinite(v); }

// The secondary needle's layout: the same settings, hidden at first. A class of its own tells the
// form-file writer that its Visible starts False, so that a visible secondary needle is written.
class TSecondaryNeedleLayout : public TNeedleLayout {
 public:
  TSecondaryNeedleLayout() { SetVisible(false); }
};

}  // namespace

// ---- TNeedleLayout ---------------------------------------------------------------------------------

template <class V>
void TNeedleLayout::Change(V& Field, V Value) {
  // Setting the value a field already holds notifies no one. Only a real change calls Changed.
  if (Field == Value) return;
  Field = Value;
  Changed();
}

void TNeedleLayout::Changed() {
  if (FOnChange) FOnChange(this);
}

void TNeedleLayout::SetHeadSize(int Value) { Change(FSize1, Value); }
// The angle is clamped before the comparison, so setting 200 when it is already 180 fires nothing.
void TNeedleLayout::SetHeadAngle(int Value) { Change(FAngle1, std::clamp(Value, 0, 180)); }
void TNeedleLayout::SetHeadMidLeng(int Value) { Change(FBackShift1, Value); }
void TNeedleLayout::SetThickness(int Value) { Change(FThickness, Value); }
void TNeedleLayout::SetColorBody(TColor Value) { Change(FColorFill, Value); }
void TNeedleLayout::SetColorOutline(TColor Value) { Change(FColorLine, Value); }
void TNeedleLayout::SetPercentNeedleLength(int Value) { Change(FPctNeedleLeng, std::clamp(Value, 0, 100)); }
void TNeedleLayout::SetShadowDx(int Value) { Change(FShadowDx, Value); }
void TNeedleLayout::SetShadowDy(int Value) { Change(FShadowDy, Value); }
void TNeedleLayout::SetShadowColor(TColor Value) { Change(FShadowColor, Value); }
void TNeedleLayout::SetVisible(bool Value) { Change(FVisible, Value); }

// Copies the fields directly, without the setters, so the copy gives one Changed instead of one
// per field. A source that is not a needle layout goes to the inherited Assign.
void TNeedleLayout::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TNeedleLayout*>(Source);
  if (src == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  FSize1 = src->FSize1;
  FAngle1 = src->FAngle1;
  FBackShift1 = src->FBackShift1;
  FThickness = src->FThickness;
  FColorFill = src->FColorFill;
  FColorLine = src->FColorLine;
  FPctNeedleLeng = src->FPctNeedleLeng;
  FShadowDx = src->FShadowDx;
  FShadowDy = src->FShadowDy;
  FShadowColor = src->FShadowColor;
  FVisible = src->FVisible;
  // The source's change handler replaces this layout's own, and the Changed below already goes
  // through it.
  FOnChange = src->FOnChange;
  Changed();
}

// ---- Construction ------------------------------------------------------------------------------------

TMeter::TMeter(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FFontCaption(std::make_unique<TFont>()),
      FNeedleLayout(std::make_unique<TNeedleLayout>()),
      FNeedle2Layout(std::make_unique<TSecondaryNeedleLayout>()),
      AuxBGBmp(std::make_unique<TBitmap>(10, 10)),
      AuxACBmp(std::make_unique<TBitmap>(10, 10)),
      AuxACMaskBmp(std::make_unique<TBitmap>(10, 10)),
      FBitmap(std::make_unique<TBitmap>()) {
  // csOpaque marks the meter as painting its whole area itself.
  SetControlStyle(ControlStyle().Include(csOpaque));
  // Changes to either needle layout come back to the meter as a redraw.
  FNeedleLayout->SetOnChange([this](TObject* Sender) { StyleChanged(Sender); });
  FNeedle2Layout->SetOnChange([this](TObject* Sender) { StyleChanged(Sender); });
  FFontCaption->Assign(Font());
  FFontCaption->SetOnChange([this](TObject*) { Redraw(); });
  // The default size, 297 by 209, matches the registered Width and Height defaults. SetBounds also
  // recomputes the dial geometry.
  SetBounds(Left(), Top(), 297, 209);
  CalcMeterLayoutParams();
}

TMeter::~TMeter() = default;

bool TMeter::Loading() const { return ComponentState().Contains(csLoading); }

// While a form is loading nothing is drawn. During a paint a new one is queued through Invalidate
// instead of re-entering Paint. Otherwise the meter paints at once.
void TMeter::Redraw() {
  if (Loading()) return;  // Loaded draws once the whole form is read
  if (FPainting)
    Invalidate();
  else
    Paint();
}

void TMeter::StyleChanged(TObject*) { Redraw(); }

template <class V>
void TMeter::Change(V& Field, V Value) {
  if (Field == Value) return;
  Field = Value;
  Redraw();
}

void TMeter::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Every move or resize recomputes the dial geometry that painting and the mouse mapping read.
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  CalcMeterLayoutParams();
}

void TMeter::Loaded() {
  // Setters store raw values while loading. Here the main value is clamped into the range, the
  // pictures named in the form are read, and the meter draws once.
  TGraphicControl::Loaded();
  FValue = Clamped(FValue);
  LoadImagesAfterReading();
  Redraw();
}

// ---- Geometry and value mapping ----------------------------------------------------------------------

void TMeter::CalcMeterLayoutParams() {
  // In doubles, and held far inside int at the end, so that no rim width can make it wrap.
  const double W = Width(), H = Height();
  // Sets FMeterAngle, FMeterRadius and the dial centre from the size, the rims and FMeterLayout.
  // The 90-, 120- and 180-degree layouts keep the centre 8 pixels above the bottom rim. Layouts of
  // 270 degrees and more place the centre R below the top rim plus 8. With 297x209, top rim 8 and
  // bottom rim 10, inner is 175 and mlCirc90 gives R = 175 and cy = 191.
  const double inner = H - FBRim - FTRim - 16;  // the height the scale may use
  const double halfWidth = std::floor(W / 2) - FSRim - 8;
  double R = inner;
  double cy = H - FBRim - 8;
  int A = 90;
  // heightInRadii is how many radii tall the dial is. For mlCirc360 at 297x209 with side rim 10, R
  // = min(130, 87.5) = 87.5 and cy = Round(103.5).
  const auto centred = [&](double heightInRadii) {
    R = std::min(halfWidth, inner / heightInRadii);
    cy = static_cast<double>(Round(std::clamp(FTRim + 8 + R, -1e9, 1e9)));
  };
  switch (FMeterLayout) {
    case mlCirc120:
      A = 120;
      R = std::min(inner, (W / 2 - FSRim - 8) * 1.1547);
      break;
    case mlCirc180:
      A = 180;
      R = std::min(inner, halfWidth);
      break;
    case mlCirc270:
      A = 270;
      centred(1.7071);
      break;
    case mlCirc300:
      A = 300;
      centred(1.866);
      break;
    case mlCirc360:
      A = 360;
      centred(2.0);
      break;
    default: break;
  }
  FMeterAngle = A;
  FMeterRadius = R;
  FMeterCenterX = Width() / 2;
  // The clamp keeps the conversion to int defined for extreme rims.
  FMeterCenterY = static_cast<int>(std::clamp(cy, -1e9, 1e9));
}

bool TMeter::RangeUsable() const {
  // Min 0 and max 10 is usable. Min -1e308 and max 1e308 is not, because the difference overflows
  // to infinity.
  return FMaxValue > FMinValue && Finite(FMaxValue - FMinValue);
}

// Returns 0 at the minimum and 1 at the maximum. For a log scale all three values must be
// positive. Linear 0..10 maps 2.5 to 0.25; log 1..100 maps 10 to 0.5.
double TMeter::Fraction(double v) const {
  if (!RangeUsable()) return 0;
  if (FLogarithmic && v > 0 && FMinValue > 0 && FMaxValue > 0)
    return (std::log(v) - std::log(FMinValue)) / (std::log(FMaxValue) - std::log(FMinValue));
  return (v - FMinValue) / (FMaxValue - FMinValue);
}

double TMeter::Clamped(double v) const {
  // NaN goes to the minimum.
  if (std::isnan(v)) return FMinValue;
  return std::max(FMinValue, std::min(v, FMaxValue));
}

double TMeter::CalcNeedleAngle(double value) const {
  // Runs from 180 - A/2 at the minimum to 180 + A/2 at the maximum, with 180 pointing straight up.
  // For A = 90 that is 135 to 225.
  return 180.0 - FMeterAngle / 2.0 + FMeterAngle * Fraction(Clamped(value));
}

void TMeter::ConvertToPixelCoords(double value, double pctradius, int& X, int& Y) const {
  if (!Finite(pctradius)) pctradius = 0;
  // Far beyond any surface, so that the results stay integers.
  pctradius = std::clamp(pctradius, -1e6, 1e6);
  // An angle of 180 gives phi = -270 degrees, so cos is 0 and sin is 1, and the point lies
  // straight above the centre. An angle of 135 gives a point up and to the left.
  const double phi = (-90.0 - CalcNeedleAngle(value)) * std::numbers::pi / 180.0;
  // pctradius is a percentage of the radius: 100 reaches the rim and 50 half-way.
  const double r = pctradius * 0.01 * FMeterRadius;
  X = static_cast<int>(Round(FMeterCenterX + std::cos(phi) * r));
  Y = static_cast<int>(Round(FMeterCenterY - std::sin(phi) * r));
}

// Inverts ConvertToPixelCoords. It returns false, with MeterValue 0, for points outside the dial's
// arc or when the range is unusable.
bool TMeter::ConvertPixelToValue(int XPos, int YPos, double& MeterValue) const {
  constexpr double pi = std::numbers::pi;
  const double dx = static_cast<double>(XPos) - FMeterCenterX, dy = static_cast<double>(YPos) - FMeterCenterY;
  double t;
  // A vertical line would divide by zero. Points above the centre, and the centre itself, count as
  // straight up.
  if (dx == 0)
    t = dy <= 0 ? 3 * pi / 2 : pi / 2;
  else
    t = std::atan(dy / dx) + (dx < 0 ? pi : 0);
  if (t < 0) t += 2 * pi;
  if (t > 2 * pi) t -= 2 * pi;
  // d is turned to the needle-angle convention, where straight up is 180. A point to the right of
  // the centre gives t = 0 and d = 270.
  double d = t * 180 / pi - 90;
  if (d < 0) d += 360;
  const double A = FMeterAngle;
  MeterValue = 0;
  if (d < 180 - A / 2 || d > 180 + A / 2 || !RangeUsable()) return false;
  // g is the fraction along the arc. For A = 90 a point straight up gives g = (180 - 135) / 90 =
  // 0.5, which on 0..10 is 5.
  const double g = (d - (180 - A / 2)) / A;
  if (FLogarithmic && FMinValue > 0 && FMaxValue > 0)
    MeterValue = std::exp((std::log(FMaxValue) - std::log(FMinValue)) * g + std::log(FMinValue));
  else
    MeterValue = FMinValue + g * (FMaxValue - FMinValue);
  return true;
}

// ---- Values, thresholds and range --------------------------------------------------------------------

void TMeter::UpdateValue(double& Field, double Value, const TNeedleLayout& Layout) {
  if (std::isnan(Value)) return;
  // While loading, finite values are stored raw, with no clamp, events or redraw.
  if (Loading()) {
    if (Finite(Value)) Field = Value;
    return;
  }
  // The check compares against the value before clamping, so a repeated out-of-range value that
  // was clamped earlier is clamped again.
  if (Value == Field) return;
  Field = Clamped(Value);
  // FOFL and FUFL are shared by both needles and are cleared even when the needle is hidden.
  FOFL = false;
  FUFL = false;
  if (Layout.Visible()) {
    // With low 0.2 and high 0.8: 0.8 overflows, 0.5 is normal, and 0.2 underflows. A hidden
    // needle's value fires no event.
    if (Field >= FHighThreshold) {
      FOFL = true;
      DoOverFlowEvent();
    } else if (Field > FLowThreshold) {
      DoNormalRangeEvent();
    } else {
      FUFL = true;
      DoUnderFlowEvent();
    }
  }
  // The main needle always redraws. The secondary one redraws only while it is visible.
  if (&Field == &FValue || Layout.Visible()) Redraw();
}

void TMeter::SetValue(double Value) { UpdateValue(FValue, Value, *FNeedleLayout); }
void TMeter::SetValueSec(double Value) { UpdateValue(FValue2, Value, *FNeedle2Layout); }

void TMeter::SetThresholdLow(double Value) {
  // A log scale takes no threshold below kLogFloor.
  if (std::isnan(Value) || (FLogarithmic && Value < kLogFloor)) return;
  if (Loading()) {
    if (Finite(Value)) FLowThreshold = Value;
    return;
  }
  if (Value == FLowThreshold) return;
  FLowThreshold = Clamped(Value);
  // Pushing the other threshold along keeps low <= high.
  if (FLowThreshold > FHighThreshold) FHighThreshold = FLowThreshold;
  // Only the main value is checked. The event fires whenever that value is at or below the new
  // low, even if it already was.
  FUFL = FValue <= FLowThreshold;
  if (FUFL) DoUnderFlowEvent();
  Redraw();
}

void TMeter::SetThresholdHigh(double Value) {
  if (std::isnan(Value) || (FLogarithmic && Value < kLogFloor)) return;
  if (Loading()) {
    if (Finite(Value)) FHighThreshold = Value;
    return;
  }
  if (Value == FHighThreshold) return;
  FHighThreshold = Clamped(Value);
  if (FHighThreshold < FLowThreshold) FLowThreshold = FHighThreshold;
  FOFL = FValue >= FHighThreshold;
  if (FOFL) DoOverFlowEvent();
  Redraw();
}

bool TMeter::StoreRange(double Min, double Max) {
  // The negated test also rejects NaN bounds.
  if (!(Max > Min) || !Finite(Max - Min)) return false;
  FMinValue = Min;
  FMaxValue = Max;
  // Values read from a form may lie outside the new range. With 0..10, a value of 12 becomes 10.
  for (double* v : {&FValue, &FValue2, &FLowThreshold, &FHighThreshold}) *v = Clamped(*v);
  return true;
}

void TMeter::SetMeterMinValue(double Value) {
  // Infinities are refused. While loading the minimum is stored without being checked against the
  // maximum.
  if (!Finite(Value) || (FLogarithmic && Value < kLogFloor)) return;
  if (Loading()) {
    FMinValue = Value;
    return;
  }
  if (Value == FMinValue) return;
  double max = FMaxValue;
  // A minimum at or above the maximum moves the maximum up: max 1 with min set to 5 gives the
  // range 5..6.
  if (max <= Value) {
    max = Value + 1;
    // Where 1 is below the precision of Value, the next number up still makes a range.
    if (max <= Value) max = std::nextafter(Value, std::numeric_limits<double>::infinity());
  }
  if (StoreRange(Value, max)) Redraw();
}

void TMeter::SetMeterMaxValue(double Value) {
  if (!Finite(Value) || (FLogarithmic && Value < kLogFloor)) return;
  if (Loading()) {
    FMaxValue = Value;
    return;
  }
  if (Value == FMaxValue) return;
  double min = FMinValue;
  if (Value <= min) {
    min = Value - 1;
    if (min >= Value) min = std::nextafter(Value, -std::numeric_limits<double>::infinity());
    // On a log scale a new minimum of Value - 1 may not be positive. For Value 0.5 it would be
    // -0.5, so Value / 10 = 0.05 is used instead.
    if (FLogarithmic && min <= 0) min = Value / 10;
  }
  if (StoreRange(min, Value)) Redraw();
}

void TMeter::SetLogarithmic(bool Value) {
  if (Loading()) {
    FLogarithmic = Value;
    return;
  }
  if (Value == FLogarithmic) return;
  // Switching on holds only when both ends lie above kLogFloor. Otherwise the scale ends up
  // linear.
  FLogarithmic = Value && FMinValue > kLogFloor && FMaxValue > kLogFloor;
  Redraw();
}

// ---- Other settings ----------------------------------------------------------------------------------

void TMeter::SetMeterDecPlaces(int Value) {
  if (Value == FDecPlaces) return;
  // The clamp comes after the comparison, so setting 9 when already at 4 still redraws with 4.
  FDecPlaces = std::clamp(Value, 0, 4);
  Redraw();
}

void TMeter::SetMeterNrTicks(int Value) {
  if (Value == FNrTicks) return;
  // The tick count stays within 2..21.
  FNrTicks = std::clamp(Value, 2, 21);
  Redraw();
}

void TMeter::SetScaleBkWidth(double Value) {
  if (std::isnan(Value)) return;
  // NaN is ignored and the width is held within 0..100.
  FScaleBakWidth = std::clamp(Value, 0.0, 100.0);
  Redraw();
}

void TMeter::SetScaleBkVisible(bool Value) {
  // These setters do not compare with the old value, so each call redraws.
  FScaleBkVis = Value;
  Redraw();
}

void TMeter::SetScaleVisible(bool Value) {
  FScaleVis = Value;
  Redraw();
}

void TMeter::SetBkgndFillMode(TBkgFill Value) {
  FBGFillMode = Value;
  Redraw();
}

void TMeter::SetCaption(const std::string& Value) {
  FCaption = Value;
  Redraw();
}

void TMeter::SetMeterLayout(TMeterLayout Value) {
  if (Value == FMeterLayout) return;
  FMeterLayout = Value;
  // The geometry is recomputed before the redraw that reads it. The rim setters below do the same.
  CalcMeterLayoutParams();
  Redraw();
}

void TMeter::SetRimBottom(int Value) {
  if (Value == FBRim) return;
  FBRim = Value;
  CalcMeterLayoutParams();
  Redraw();
}

void TMeter::SetRimTop(int Value) {
  if (Value == FTRim) return;
  FTRim = Value;
  CalcMeterLayoutParams();
  Redraw();
}

void TMeter::SetRimSide(int Value) {
  if (Value == FSRim) return;
  FSRim = Value;
  CalcMeterLayoutParams();
  Redraw();
}

void TMeter::SetColorScheme(TColorScheme Value) {
  if (Value == FColorScheme) return;
  FColorScheme = Value;
  // colsFixed uses fixed grey and white lines. Other schemes take the system button shadow and
  // highlight colours.
  FColGrayLine = Value == colsFixed ? clGray : clBtnShadow;
  FColWhiteLine = Value == colsFixed ? clWhite : clBtnHighlight;
  Redraw();
}

void TMeter::SetFontCaption(TFont* Value) {
  // Only the font's settings are copied; Value stays with the caller.
  FFontCaption->Assign(Value);
  Redraw();
}

// A layout made apart from any meter has no change handler; copying that nothing would leave the
// meter deaf to later changes of its own layout, so it keeps its redraw then.
void TMeter::SetNeedleLayout(TNeedleLayout* Value) {
  FNeedleLayout->Assign(Value);
  if (!FNeedleLayout->OnChange()) FNeedleLayout->SetOnChange([this](TObject* Sender) { StyleChanged(Sender); });
  // Assign has already fired Changed through whichever handler it copied, which may belong to
  // another meter. This redraw makes sure this meter repaints.
  Redraw();
}

void TMeter::SetNeedleLayoutSec(TNeedleLayout* Value) {
  FNeedle2Layout->Assign(Value);
  if (!FNeedle2Layout->OnChange()) FNeedle2Layout->SetOnChange([this](TObject* Sender) { StyleChanged(Sender); });
  Redraw();
}

// Each of these setters redraws only on a real change.
void TMeter::SetAnchorSize(int Value) { Change(FSizeAnchor, Value); }
void TMeter::SetAnchorCovered(bool Value) { Change(FAnchorCovrd, Value); }
void TMeter::SetColorBakG(TColor Value) { Change(FColorBakG, Value); }
void TMeter::SetColorCover(TColor Value) { Change(FColorCover, Value); }
void TMeter::SetColorScale(TColor Value) { Change(FColorScale, Value); }
void TMeter::SetColorSclBkLow(TColor Value) { Change(FColorBakGLow, Value); }
void TMeter::SetColorSclBkNorm(TColor Value) { Change(FColorBakGNorm, Value); }
void TMeter::SetColorSclBkHigh(TColor Value) { Change(FColorBakGHigh, Value); }
void TMeter::SetFrameStyle(TFrameStyle Value) { Change(FFrameStyle, Value); }
void TMeter::SetLimWatchHighOn(bool Value) { Change(FLimWatHighOn, Value); }
void TMeter::SetLimWatchLowOn(bool Value) { Change(FLimWatLowOn, Value); }
void TMeter::SetLimWatchActColor(TColor Value) { Change(FLimWatActCol, Value); }
void TMeter::SetLimWatchPsvColor(TColor Value) { Change(FLimWatPsvCol, Value); }
void TMeter::SetMeterShortTicks(bool Value) { Change(FShortTicks, Value); }
void TMeter::SetMeterScaleLine(bool Value) { Change(FScaleLine, Value); }

// ---- Events and the mouse ----------------------------------------------------------------------------

void TMeter::DoOverFlowEvent() {
  if (FOnOverFlow) FOnOverFlow(this);
}

void TMeter::DoUnderFlowEvent() {
  if (FOnUnderFlow) FOnUnderFlow(this);
}

void TMeter::DoNormalRangeEvent() {
  if (FOnNormalRange) FOnNormalRange(this);
}

void TMeter::MouseMoveInMeter(bool WithinRange, TShiftState Shift, double MeterValue) {
  if (FOnMMvInMeter) FOnMMvInMeter(this, WithinRange, Shift, MeterValue);
}

void TMeter::WMMouseMove(TWMMouse& Message) { WMMouseMoveInMeter(Message); }

void TMeter::WMMouseMoveInMeter(TWMMouse& Message) {
  // The inherited handler runs first, so the usual mouse-move handling still happens before the
  // meter value is worked out.
  TGraphicControl::WMMouseMove(Message);
  double v = 0;
  // Outside the arc, within is false and v stays 0.
  const bool within = ConvertPixelToValue(Message.XPos, Message.YPos, v);
  MouseMoveInMeter(within, KeysToShiftState(static_cast<WORD>(Message.Keys)), v);
}

// ---- Pictures ----------------------------------------------------------------------------------------

bool TMeter::LoadPicture(const std::string& FileName, TBitmap& Target) {
  {
    // The whole file is read into memory: a size fit for a picture is checked first.
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    // The size is checked on a separate stream, which the end of this block closes before
    // LoadFromFile opens the file again. A file that is too large throws without being read.
    const int64_t size = file.Size();
    if (size > kMaxPictureFileSize)
      throw EInvalidGraphic("File \"" + FileName + "\" is too large for a picture: " + std::to_string(size) +
                            " bytes (at most " + std::to_string(kMaxPictureFileSize) + ")");
  }
  TPicture picture;
  try {
    // Other exceptions pass through unchanged.
    picture.LoadFromFile(FileName);
  } catch (const EInvalidGraphic& e) {
    // The readers describe the content; say which file it was.
    throw EInvalidGraphic("File \"" + FileName + "\": " + e.Message());
  }
  Target.Assign(picture.Graphic());
  // A PNG keeps its alpha in the fourth byte of a 32-bit bitmap.
  auto* png = dynamic_cast<TPngImage*>(picture.Graphic());
  // True only for a PNG with transparency that ended up as a 32-bit bitmap. Callers pass this on
  // to BuildHub as Alpha.
  return png != nullptr && png->TransparencyMode() != ptmNone && Target.PixelFormat() == pf32bit;
}

// Builds the anchor picture and its mask from Source. Pixels become transparent where a palette
// index is 0 or, with Alpha, where alpha is below 128. Transparent pixels are zeroed in the
// picture and white in the mask; opaque ones get full alpha and a black mask.
void TMeter::BuildHub(TBitmap& Source, bool Alpha) {
  const int w = Source.Width(), h = Source.Height();
  const bool palette = Source.PixelFormat() == pf8bit;
  const bool alpha = Alpha && !palette;
  // Which pixels are transparent, read in the source's own format before converting it.
  std::vector<uint8_t> clear(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  // With neither a palette nor alpha, the loop is skipped and every pixel stays opaque.
  for (int y = 0; y < h && (palette || alpha); ++y) {
    const auto* row = static_cast<const uint8_t*>(Source.ScanLine(y));
    for (int x = 0; x < w; ++x)
      clear[static_cast<size_t>(y) * w + x] = palette ? row[x] == 0 : row[4 * x + 3] < 128;
  }
  auto image = std::make_unique<TBitmap>();
  image->Assign(&Source);
  // In 32 bits each pixel can be read and written as one uint32_t in the loop below.
  image->SetPixelFormat(pf32bit);
  auto mask = std::make_unique<TBitmap>(w, h);
  mask->SetPixelFormat(pf32bit);
  for (int y = 0; y < h; ++y) {
    auto* pic = static_cast<uint32_t*>(image->ScanLine(y));
    auto* msk = static_cast<uint32_t*>(mask->ScanLine(y));
    for (int x = 0; x < w; ++x) {
      const bool transparent = clear[static_cast<size_t>(y) * w + x] != 0;
      if (transparent) pic[x] = 0;
      else pic[x] |= 0xFF000000u;
      msk[x] = transparent ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  // The old anchor bitmaps are replaced only after both new ones are complete, so an exception
  // leaves the previous pair in place.
  AuxACBmp = std::move(image);
  AuxACMaskBmp = std::move(mask);
}

void TMeter::SetBackGroundImg(const std::string& Value) {
  // While loading only the name is kept, and Loaded reads the file. A failed load throws before
  // the name changes.
  if (!Value.empty() && !Loading()) {
    TBitmap loaded;
    LoadPicture(Value, loaded);
    AuxBGBmp->Assign(&loaded);
  }
  FBakGndFName = Value;
  Redraw();
}

void TMeter::SetAnchorImage(const std::string& Value) {
  if (!Value.empty() && !Loading()) {
    TBitmap loaded;
    // The bitmap is bound by reference and both arguments are evaluated before BuildHub runs, so
    // BuildHub reads the bitmap LoadPicture filled.
    BuildHub(loaded, LoadPicture(Value, loaded));
  }
  FACoverFName = Value;
  Redraw();
}

void TMeter::LoadImagesAfterReading() {
  if (!FBakGndFName.empty()) {
    // A picture named in a form that cannot be read clears its name instead of throwing, so
    // loading the form goes on. Only Exception-derived errors are caught.
    try {
      TBitmap loaded;
      LoadPicture(FBakGndFName, loaded);
      AuxBGBmp->Assign(&loaded);
    } catch (const Exception&) {
      FBakGndFName.clear();
    }
  }
  if (!FACoverFName.empty()) {
    try {
      TBitmap loaded;
      BuildHub(loaded, LoadPicture(FACoverFName, loaded));
    } catch (const Exception&) {
      FACoverFName.clear();
    }
  }
}

// ---- Published properties ----------------------------------------------------------------------------

namespace {

// The registration runs once, when this static object is constructed at start-up.
const TClassRegistration Registration([] {
  RegisterFoundationEnums();
  // The names follow TMeterLayout's order.
  RegisterEnum<TMeterLayout>("TMeterLayout",
                             {"mlCirc90", "mlCirc120", "mlCirc180", "mlCirc270", "mlCirc300", "mlCirc360"});
  RegisterClass<TNeedleLayout>("TNeedleLayout")
      .Prop("HeadSize", &TNeedleLayout::HeadSize, &TNeedleLayout::SetHeadSize, 20)
      .Prop("HeadAngle", &TNeedleLayout::HeadAngle, &TNeedleLayout::SetHeadAngle, 30)
      .Prop("HeadMidLeng", &TNeedleLayout::HeadMidLeng, &TNeedleLayout::SetHeadMidLeng, 20)
      .Prop("Thickness", &TNeedleLayout::Thickness, &TNeedleLayout::SetThickness, 0)
      .Color("ColorBody", &TNeedleLayout::ColorBody, &TNeedleLayout::SetColorBody, clSilver)
      .Color("ColorOutline", &TNeedleLayout::ColorOutline, &TNeedleLayout::SetColorOutline, clBlack)
      .Prop("PercentNeedleLength", &TNeedleLayout::PercentNeedleLength, &TNeedleLayout::SetPercentNeedleLength, 100)
      .Prop("ShadowDx", &TNeedleLayout::ShadowDx, &TNeedleLayout::SetShadowDx, 0)
      .Prop("ShadowDy", &TNeedleLayout::ShadowDy, &TNeedleLayout::SetShadowDy, 0)
      .Color("ShadowColor", &TNeedleLayout::ShadowColor, &TNeedleLayout::SetShadowColor, clGray)
      .Prop("Visible", &TNeedleLayout::Visible, &TNeedleLayout::SetVisible, true)
      .Event("OnChange", &TNeedleLayout::OnChange, &TNeedleLayout::SetOnChange);
  // The default of false matches TSecondaryNeedleLayout's constructor.
  RegisterClass<TSecondaryNeedleLayout, TNeedleLayout>("TSecondaryNeedleLayout").Default("Visible", false);

  RegisterClass<TMeter, TControl>("TMeter")
      .Default("Width", 297)
      .Default("Height", 209)
      // The inherited ones the meter does not publish.
      .Unpublish("Anchors")
      .Unpublish("ParentColor")
      .Unpublish("Color")
      .Unpublish("Cursor")
      .Unpublish("Enabled")
      .Unpublish("PopupMenu")
      .Unpublish("Constraints")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Unpublish("OnStartDock")
      .Unpublish("OnEndDock")
      .Prop("AnchorSize", &TMeter::AnchorSize, &TMeter::SetAnchorSize, 24)
      .Prop("AnchorCovered", &TMeter::AnchorCovered, &TMeter::SetAnchorCovered, true)
      .Prop("AnchorImage", &TMeter::AnchorImage, &TMeter::SetAnchorImage, std::string())
      .Prop("BackGroundImg", &TMeter::BackGroundImg, &TMeter::SetBackGroundImg, std::string())
      .Prop("BkgndFillMode", &TMeter::BkgndFillMode, &TMeter::SetBkgndFillMode, fillNatural)
      .Prop("Caption", &TMeter::Caption, &TMeter::SetCaption, std::string())
      .Color("ColorBakG", &TMeter::ColorBakG, &TMeter::SetColorBakG, clWhite)
      .Color("ColorCover", &TMeter::ColorCover, &TMeter::SetColorCover, clBtnFace)
      .Color("ColorScale", &TMeter::ColorScale, &TMeter::SetColorScale, clNavy)
      .Prop("ColorScheme", &TMeter::ColorScheme, &TMeter::SetColorScheme, colsFixed)
      .Color("ColorSclBkLow", &TMeter::ColorSclBkLow, &TMeter::SetColorSclBkLow, clLime)
      .Color("ColorSclBkNorm", &TMeter::ColorSclBkNorm, &TMeter::SetColorSclBkNorm, 0x0080FF)
      .Color("ColorSclBkHigh", &TMeter::ColorSclBkHigh, &TMeter::SetColorSclBkHigh, clRed)
      .Sub("FontCaption", &TMeter::FontCaption)
      .Prop("FrameStyle", &TMeter::FrameStyle, &TMeter::SetFrameStyle, frmRaised)
      .Prop("LimWatchHighOn", &TMeter::LimWatchHighOn, &TMeter::SetLimWatchHighOn, true)
      .Prop("LimWatchLowOn", &TMeter::LimWatchLowOn, &TMeter::SetLimWatchLowOn, true)
      .Color("LimWatchActColor", &TMeter::LimWatchActColor, &TMeter::SetLimWatchActColor, clRed)
      .Color("LimWatchPsvColor", &TMeter::LimWatchPsvColor, &TMeter::SetLimWatchPsvColor, clGray)
      .Prop("Logarithmic", &TMeter::Logarithmic, &TMeter::SetLogarithmic, false)
      .Prop("ThresholdLow", &TMeter::ThresholdLow, &TMeter::SetThresholdLow, 0.0)
      .Prop("ThresholdHigh", &TMeter::ThresholdHigh, &TMeter::SetThresholdHigh, 1.0)
      .Prop("MeterMinValue", &TMeter::MeterMinValue, &TMeter::SetMeterMinValue, 0.0)
      .Prop("MeterMaxValue", &TMeter::MeterMaxValue, &TMeter::SetMeterMaxValue, 1.0)
      .Prop("MeterDecPlaces", &TMeter::MeterDecPlaces, &TMeter::SetMeterDecPlaces, 1)
      .Prop("MeterNrTicks", &TMeter::MeterNrTicks, &TMeter::SetMeterNrTicks, 3)
      .Prop("MeterLayout", &TMeter::MeterLayout, &TMeter::SetMeterLayout, mlCirc90)
      .Prop("MeterShortTicks", &TMeter::MeterShortTicks, &TMeter::SetMeterShortTicks, true)
      .Prop("MeterScaleLine", &TMeter::MeterScaleLine, &TMeter::SetMeterScaleLine, true)
      .Sub("NeedleLayout", &TMeter::NeedleLayout)
      .Sub("NeedleLayoutSec", &TMeter::NeedleLayoutSec)
      .Prop("RimBottom", &TMeter::RimBottom, &TMeter::SetRimBottom, 10)
      .Prop("RimTop", &TMeter::RimTop, &TMeter::SetRimTop, 8)
      .Prop("RimSide", &TMeter::RimSide, &TMeter::SetRimSide, 10)
      .Prop("ScaleBkWidth", &TMeter::ScaleBkWidth, &TMeter::SetScaleBkWidth, 0.0)
      .Prop("ScaleBkVisible", &TMeter::ScaleBkVisible, &TMeter::SetScaleBkVisible, false)
      .Prop("ScaleVisible", &TMeter::ScaleVisible, &TMeter::SetScaleVisible, true)
      .Prop("Value", &TMeter::Value, &TMeter::SetValue, 0.0)
      .Prop("ValueSec", &TMeter::ValueSec, &TMeter::SetValueSec, 0.0)
      .Event("OnBeforeDrawNeedle", &TMeter::OnBeforeDrawNeedle, &TMeter::SetOnBeforeDrawNeedle)
      .Event("OnBeforeDrawScaleLabel", &TMeter::OnBeforeDrawScaleLabel, &TMeter::SetOnBeforeDrawScaleLabel)
      .Event("OnMeterRendered", &TMeter::OnMeterRendered, &TMeter::SetOnMeterRendered)
      .Event("OnMouseMoveInMeter", &TMeter::OnMouseMoveInMeter, &TMeter::SetOnMouseMoveInMeter)
      .Event("OnNormalRange", &TMeter::OnNormalRange, &TMeter::SetOnNormalRange)
      .Event("OnOverFlow", &TMeter::OnOverFlow, &TMeter::SetOnOverFlow)
      .Event("OnUnderFlow", &TMeter::OnUnderFlow, &TMeter::SetOnUnderFlow);
});

}  // namespace

}  // namespace orv
