// Extra controls: panels, group boxes and timers.

#include "vcl/extctrls.h"

#include <algorithm>

#include "vcl/forms.h"
#include "vcl/registry.h"

namespace vcl {

namespace {

// A bevel of Width lines along the inside of R, all round; R shrinks by what it drew.
void DrawBevel(TCanvas* C, TRect& R, TBevelCut Cut, int Width) {
  // DrawBevelLines hands over each line as a rectangle and a colour, and the lambda fills it with
  // a solid brush. The canvas brush is left at the colour of the last line drawn.
  DrawBevelLines(R, Cut, Width, TBevelEdges{beLeft, beTop, beRight, beBottom}, clBtnHighlight, clBtnShadow,
                 [C](const TRect& Line, TColor Color) {
                   C->Brush()->SetColor(Color);
                   C->FillRect(Line);
                 });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TPanel

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // The style set is assigned whole, replacing what the base constructor set. The 185 x 41 size
  // matches the defaults registered for form files.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks};
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 185, 41);
}

void TPanel::SetAlignment(TAlignment Value) {
  // Alignment moves only the caption, so a repaint is enough. The bevel and border setters below
  // also realign, because they change FrameWidth.
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value) {
  if (Value == FBevelInner) return;
  FBevelInner = Value;
  Realign();
  Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut Value) {
  if (Value == FBevelOuter) return;
  FBevelOuter = Value;
  Realign();
  Invalidate();
}

void TPanel::SetBevelWidth(TBevelWidth Value) {
  // A bevel width below 1 becomes 1, and a border width below 0 becomes 0 in the setter that
  // follows.
  Value = std::max(Value, 1);
  if (Value == FBevelWidth) return;
  FBevelWidth = Value;
  Realign();
  Invalidate();
}

void TPanel::SetBorderWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == FBorderWidth) return;
  FBorderWidth = Value;
  Realign();
  Invalidate();
}

int TPanel::FrameWidth() const {
  int w = FBorderWidth;
  // Each bevel that is not bvNone adds BevelWidth. Example: a raised outer bevel, a lowered inner
  // bevel, BevelWidth 2 and BorderWidth 3 give 2 + 3 + 2 = 7.
  if (FBevelOuter != bvNone) w = SatAdd(w, FBevelWidth);
  if (FBevelInner != bvNone) w = SatAdd(w, FBevelWidth);
  return w;
}

TRect TPanel::GetClientAlignRect() const {
  TRect r = ClientRect();
  const int f = FrameWidth();
  r.Inflate(-f, -f);
  // When the frame is wider than the panel, the rectangle shrinks to zero size instead of turning
  // inside out.
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

void TPanel::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

void TPanel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  // Everything is filled first. The border gap between the two bevels keeps this Color because no
  // other code draws over it.
  c->FillRect(r);
  DrawBevel(c, r, FBevelOuter, FBevelWidth);
  // The border lies between the outer bevel and the inner one; DrawBevel has already moved r in
  // past the outer bevel.
  r.Inflate(-FBorderWidth, -FBorderWidth);
  DrawBevel(c, r, FBevelInner, FBevelWidth);
  // Nothing is written when the caption is empty or no room is left inside the bevels.
  if (Caption().empty() || r.Width() <= 0 || r.Height() <= 0) return;
  c->Font()->Assign(Font());
  TTextFormat format{tfSingleLine, tfVerticalCenter};
  format.Include(FAlignment == taCenter ? tfCenter : FAlignment == taRightJustify ? tfRight : tfLeft);
  // The caption keeps 2 pixels clear of the inner edge on the left and the right.
  r.Inflate(-2, 0);
  if (Enabled()) {
    c->Brush()->SetStyle(bsClear);
    c->TextRect(r, Caption(), format);
  } else {
    // The disabled branch maps Alignment to DT_ flags in the same way, for the engraved text.
    UINT flags = DT_SINGLELINE | DT_VCENTER |
                 (FAlignment == taCenter ? DT_CENTER : FAlignment == taRightJustify ? DT_RIGHT : DT_LEFT);
    DrawEngravedText(c, r, Caption(), flags);
  }
}

// ---------------------------------------------------------------------------------------------
// TGroupBox

TGroupBox::TGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks};
  SetColor(clBtnFace);
  // ParentColor is set after SetColor, so the box takes its parent's colour.
  SetParentColor(true);
  SetBounds(Left(), Top(), 185, 105);
}

int TGroupBox::CaptionHeight() const {
  // The height is measured on a throwaway 1x1 bitmap because this const method can run for
  // alignment without a paint. "Ag" gives the height with both ascender and descender.
  TBitmap probe(1, 1);
  probe.Canvas()->Font()->Assign(Font());
  return probe.Canvas()->TextHeight("Ag");
}

TRect TGroupBox::GetClientAlignRect() const {
  TRect r = ClientRect();
  // Aligned children start below the full caption height, then keep 2 pixels in from every edge.
  r.Top += CaptionHeight();
  r.Inflate(-2, -2);
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

void TGroupBox::CMTextChanged(TMessage& Message) {
  TCustomControl::CMTextChanged(Message);
  Invalidate();
}

void TGroupBox::CMFontChanged(TMessage& Message) {
  TCustomControl::CMFontChanged(Message);
  // A font change alters the caption height and so the area children align in.
  Realign();
}

void TGroupBox::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  c->Font()->Assign(Font());
  const int h = c->TextHeight("Ag");
  // The etched frame: a shadow line with a highlight line one pixel right and below.
  TRect frame(r.Left, r.Top + h / 2, r.Right, r.Bottom);
  c->Brush()->SetColor(clBtnHighlight);
  c->FrameRect(TRect(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom));
  c->Brush()->SetColor(clBtnShadow);
  c->FrameRect(TRect(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1));
  if (Caption().empty()) return;
  const int w = c->TextWidth(Caption());
  // The caption box starts 8 pixels in, is the text width plus 4 wide, and never comes closer than
  // 8 pixels to the right edge. Filling it with Color erases the frame line behind the text.
  TRect text(r.Left + 8, r.Top, std::min(r.Left + 8 + w + 4, r.Right - 8), r.Top + h);
  c->Brush()->SetColor(Color());
  c->FillRect(text);
  text.Left += 2;
  if (Enabled()) {
    c->Brush()->SetStyle(bsClear);
    c->TextRect(text, Caption(), TTextFormat{tfSingleLine, tfLeft, tfTop});
  } else {
    DrawEngravedText(c, text, Caption(), DT_SINGLELINE | DT_LEFT | DT_TOP);
  }
}

// ---------------------------------------------------------------------------------------------
// TTimer

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  // The hidden window receives WM_TIMER and passes it to WndProc. The destructor deallocates the
  // window so the lambda cannot outlive the timer.
  FWindow = AllocateHWnd([this](TMessage& M) { WndProc(M); });
}

TTimer::~TTimer() {
  FEnabled = false;
  // The timer always uses id 1 on its own window, so killing id 1 stops the running timer.
  if (FRunning) KillTimer(FWindow, 1);
  DeallocateHWnd(FWindow);
}

void TTimer::UpdateTimer() {
  // The running timer is killed first on every change, so a new Interval or a re-enable starts a
  // full period again.
  if (FRunning) KillTimer(FWindow, 1);
  FRunning = false;
  // Without a handler the timer stays stopped: Enabled true with Interval 0 or no OnTimer sets no
  // platform timer.
  if (!FEnabled || FInterval == 0 || !FOnTimer) return;
  // SetTimer returns 0 when no timer can be had. FRunning then stays false, and the setter that
  // called this has already stored its new value.
  if (SetTimer(FWindow, 1, FInterval, nullptr) == 0) throw EOutOfResources("Not enough timers available");
  FRunning = true;
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(UINT Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::Timer() {
  if (FOnTimer) FOnTimer(this);
}

void TTimer::WndProc(TMessage& Message) {
  if (Message.Msg != WM_TIMER) {
    // Messages other than WM_TIMER get the default window procedure's answer.
    Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  try {
    Timer();
  } catch (...) {
    // An exception from OnTimer goes to Application->HandleException and does not leave the window
    // procedure.
    Application->HandleException(this);
  }
}

// ---------------------------------------------------------------------------------------------
// Published properties

void RegisterExtCtrlsClasses() {

  // These defaults repeat what the TPanel constructor sets, so values equal to them need not be
  // stored in form files.
  RegisterClass<TPanel, TWinControl>("TPanel")
      .Default("Width", 185)
      .Default("Height", 41)
      .Default("Color", clBtnFace)
      .Prop("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, taCenter)
      .Prop("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, bvNone)
      .Prop("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, bvRaised)
      .Prop("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1)
      .Prop("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, 0)
      .Prop("Caption", &TPanel::Caption, &TPanel::SetCaption, std::string());

  // ParentColor defaults to true here, as in the TGroupBox constructor.
  RegisterClass<TGroupBox, TWinControl>("TGroupBox")
      .Default("Width", 185)
      .Default("Height", 105)
      .Default("Color", clBtnFace)
      .Default("ParentColor", true)
      .Prop("Caption", &TGroupBox::Caption, &TGroupBox::SetCaption, std::string());

  // Interval and OnTimer are set before Enabled would start it; the order does not matter otherwise.
  RegisterClass<TTimer, TComponent>("TTimer")
      .Prop("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
      .Prop("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000u)
      .Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

}  // namespace vcl
