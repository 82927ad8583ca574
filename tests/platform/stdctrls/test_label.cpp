// Labels: automatic size, accelerator prefix, word wrap, alignment and layout at named pixels,
// transparency, the engraved disabled look, the DoDrawText hook and FocusControl.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform_test.h"
#include "vcl/stdctrls.h"

using namespace vcl;
using testsupport::FormTest;

namespace {

class LabelTest : public FormTest {
 protected:
  // AutoSize is switched off before the bounds are set so the given width and height stay; tests
  // that want AutoSize switch it on afterwards.
  TLabel* Make(int Left, int Top, int Width, int Height) {
    auto* l = new TLabel(Form);
    l->SetAutoSize(false);
    l->SetParent(Form);
    l->SetBounds(Left, Top, Width, Height);
    return l;
  }
  // Measures with the form's font, which these tests take as the label's font.
  int TextWidth(const std::string& S) {
    Form->Canvas()->Font()->Assign(Form->Font());
    return Form->Canvas()->TextWidth(S);
  }
  int LineHeight() {
    Form->Canvas()->Font()->Assign(Form->Font());
    return Form->Canvas()->TextHeight("Wg");
  }
  // The box (in the label's coordinates) of the pixels painted in Colour.
  TRect InkBox(TControl* L, TColor Colour) {
    // Pending paints run first, then the label's area on the form canvas is scanned for pixels of
    // the wanted colour.
    Application->ProcessMessages();
    TColor want = ColorToRGB(Colour);
    // The box starts inverted (Left at the width, Right at -1), so when no pixel matches, it stays
    // empty and IsEmpty reports it.
    TRect box(L->Width(), L->Height(), -1, -1);
    for (int y = 0; y < L->Height(); ++y)
      for (int x = 0; x < L->Width(); ++x)
        if (Form->Canvas()->Pixels(L->Left() + x, L->Top() + y) == want) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  }
};

TEST_F(LabelTest, AutoSizeFitsTheTextAndKeepsTheAlignedSide) {
  struct Case {
    TAlignment Alignment;
    int Left;  // expected, for a label at 20 that was 65 wide
  };
  const int w = TextWidth("Hello");
  // The label keeps the side its alignment names. Left stays at 20, right keeps its right edge at
  // 85, and centre keeps its middle: with w 25, that gives 60 and 40.
  for (Case c : {Case{taLeftJustify, 20}, Case{taRightJustify, 85 - w}, Case{taCenter, 20 + (65 - w) / 2}}) {
    SCOPED_TRACE(c.Alignment);
    TLabel* l = Make(20, 10, 65, 30);
    l->SetAlignment(c.Alignment);
    l->SetCaption("Hello");
    l->SetAutoSize(true);
    EXPECT_EQ(l->BoundsRect(), Bounds(c.Left, 10, w, LineHeight()));
    delete l;
  }
}

TEST_F(LabelTest, AutoSizeFollowsCaptionPrefixAndFont) {
  TLabel* l = Make(0, 0, 10, 10);
  l->SetAutoSize(true);
  l->SetCaption("&File && more");
  // "&F" shows as F and "&&" as one '&', so the width is that of "File & more"; with ShowAccelChar
  // off, the raw caption is measured.
  EXPECT_EQ(l->Width(), TextWidth("File & more")) << "the prefix shows no '&'";
  l->SetShowAccelChar(false);
  EXPECT_EQ(l->Width(), TextWidth("&File && more"));
  l->SetCaption("");
  EXPECT_EQ(l->Height(), LineHeight()) << "an empty caption keeps a line's height";
  l->SetCaption("Big");
  l->Font()->SetSize(20);
  Form->Canvas()->Font()->Assign(l->Font());
  EXPECT_EQ(l->Width(), Form->Canvas()->TextWidth("Big"));
}

// Word wrap keeps the width within 60 and grows the height by whole lines, at least three. The
// last line's ink must reach the bottom line's band.
TEST_F(LabelTest, WordWrapKeepsTheWidthAndGrowsTheHeight) {
  TLabel* l = Make(0, 0, 60, 10);
  l->SetWordWrap(true);
  l->SetCaption("one two three four five");
  l->SetAutoSize(true);
  EXPECT_LE(l->Width(), 60);
  EXPECT_GE(l->Height(), 3 * LineHeight());
  EXPECT_EQ(l->Height() % LineHeight(), 0);
  TRect ink = InkBox(l, clWindowText);
  EXPECT_GE(ink.Bottom, l->Height() - LineHeight()) << "the last line is drawn";
}

TEST_F(LabelTest, AlignmentAndLayoutPlaceTheText) {
  struct Case {
    TAlignment Alignment;
    TTextLayout Layout;
  };
  const int w = TextWidth("Hi"), h = LineHeight();
  for (Case c : {Case{taLeftJustify, tlTop}, Case{taRightJustify, tlBottom}, Case{taCenter, tlCenter}}) {
    SCOPED_TRACE(testing::Message() << c.Alignment << "/" << c.Layout);
    TLabel* l = Make(10, 10, 100, 60);
    l->SetCaption("Hi");
    l->SetAlignment(c.Alignment);
    l->SetLayout(c.Layout);
    TRect ink = InkBox(l, clWindowText);
    ASSERT_FALSE(ink.IsEmpty());
    // The ink lies inside the text cell the rules give.
    int cellX = c.Alignment == taLeftJustify ? 0 : c.Alignment == taRightJustify ? 100 - w : (100 - w) / 2;
    int cellY = c.Layout == tlTop ? 0 : c.Layout == tlBottom ? 60 - h : (60 - h) / 2;
    EXPECT_GE(ink.Left, cellX);
    EXPECT_LE(ink.Right, cellX + w);
    EXPECT_GE(ink.Top, cellY);
    EXPECT_LE(ink.Bottom, cellY + h);
    // The ink must start within two pixels of the cell's left edge, so text placed too far right
    // fails even while it is still inside the cell.
    EXPECT_LE(ink.Left, cellX + 2) << "the text starts at its cell";
    delete l;
  }
}

TEST_F(LabelTest, TransparentShowsTheParent) {
  Form->SetColor(clYellow);
  TLabel* l = Make(10, 10, 60, 20);
  l->SetCaption("x");
  l->SetColor(clRed);
  Application->ProcessMessages();
  // The bottom-right pixel (69, 29) is clear of the "x" ink, so it shows the label colour and,
  // once transparent, the form colour.
  EXPECT_EQ(Form->Canvas()->Pixels(10 + 59, 10 + 19), ColorToRGB(clRed));
  l->SetTransparent(true);
  Application->ProcessMessages();
  EXPECT_EQ(Form->Canvas()->Pixels(10 + 59, 10 + 19), ColorToRGB(clYellow));
  EXPECT_FALSE(InkBox(l, clWindowText).IsEmpty()) << "the text is still drawn";
}

TEST_F(LabelTest, DisabledTextIsEngraved) {
  TLabel* l = Make(10, 10, 60, 20);
  l->SetColor(clYellow);
  l->SetCaption("Ab");
  l->SetEnabled(false);
  Application->ProcessMessages();
  const TColor light = ColorToRGB(clBtnHighlight), dark = ColorToRGB(clBtnShadow);
  auto at = [&](int x, int y) { return Form->Canvas()->Pixels(10 + x, 10 + y); };
  int lightCount = 0, darkCount = 0;
  // The loops stop one short of 20 and 60, so the +1 neighbour read for each shadow pixel stays
  // inside the label.
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < 59; ++x) {
      TColor c = at(x, y);
      // Only the two engraving colours and the yellow background may appear.
      EXPECT_TRUE(c == light || c == dark || c == ColorToRGB(clYellow)) << x << "," << y;
      if (c == dark) {
        ++darkCount;
        TColor below = at(x + 1, y + 1);
        EXPECT_TRUE(below == light || below == dark) << "every shadow pixel has its highlight copy one down and right";
      }
      if (c == light) ++lightCount;
    }
  EXPECT_GT(darkCount, 0);
  EXPECT_GT(lightCount, 0);
}

// A label whose text hook logs its calls and, like a rotated label, measures nothing.
class THookLabel : public TLabel {
 public:
  using TLabel::TLabel;
  // Logs the Flags of every DoDrawText call, measuring and drawing alike.
  std::vector<int> Calls;
  bool MeasureNothing = false;

 protected:
  // The brackets show whether measuring uses GetLabelText rather than Caption.
  std::string GetLabelText() override { return "[" + Caption() + "]"; }
  void DoDrawText(TRect& Rect, int Flags) override {
    Calls.push_back(Flags);
    // When measuring is refused, Rect comes back as it was passed, so AutoSize has no new size to
    // apply.
    if (MeasureNothing && (Flags & DT_CALCRECT) != 0) return;
    TLabel::DoDrawText(Rect, Flags);
  }
};

// AutoSize gives the width of "[a]". With tlCenter, one repaint calls the hook twice, a measuring
// call and then a drawing call. A hook that measures nothing leaves an auto-sized label at its 200
// by 200 bounds.
TEST_F(LabelTest, DoDrawTextIsTheHookForMeasuringAndDrawing) {
  auto* l = new THookLabel(Form);
  l->SetParent(Form);
  l->SetCaption("a");
  EXPECT_EQ(l->Width(), TextWidth("[a]")) << "GetLabelText is what is measured";
  l->SetAutoSize(false);
  l->SetHeight(40);
  l->SetLayout(tlCenter);
  l->Calls.clear();
  l->Repaint();
  ASSERT_EQ(l->Calls.size(), 2u);
  EXPECT_NE(l->Calls[0] & DT_CALCRECT, 0) << "centring measures first";
  EXPECT_EQ(l->Calls[1] & DT_CALCRECT, 0);

  l->MeasureNothing = true;
  l->SetAutoSize(true);
  l->SetBounds(0, 0, 200, 200);
  l->SetCaption("longer caption");
  EXPECT_EQ(l->Width(), 200) << "a hook that measures nothing leaves the size";
  EXPECT_EQ(l->Height(), 200);
}

// An unrelated character is not handled and leaves focus on the other edit. 'n' matches the
// accelerator "&N" in either case and focuses the FocusControl. Freeing that edit clears
// FocusControl, after which the accelerator is no longer handled.
TEST_F(LabelTest, AcceleratorFocusesTheFocusControl) {
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 60, 80, 21);
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 90, 80, 21);
  other->SetFocus();
  TLabel* l = Make(10, 30, 60, 20);
  l->SetCaption("&Name");
  l->SetFocusControl(edit);
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'x'), 0);
  EXPECT_TRUE(other->Focused());
  EXPECT_NE(Form->Perform(CM_DIALOGCHAR, 'n'), 0) << "either case";
  EXPECT_TRUE(edit->Focused());
  delete edit;
  EXPECT_EQ(l->FocusControl(), nullptr);
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'N'), 0);
}

}  // namespace
