// Push buttons and speed buttons: clicks on release inside, keys and dialog keys, modal results,
// groups and AllowAllUp, the state derived classes see, frames, glyphs and layout.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/buttons.h"
#include "vcl/stdctrls.h"

using namespace vcl;
using testsupport::FormTest;
using testsupport::PixelIs;

namespace {

// Each button's OnClick appends that button's caption to Clicks, so a test checks both how many
// clicks happened and which button gave them.
class ButtonTest : public FormTest {
 protected:
  TButton* MakeButton(const std::string& Caption, int Left, int Top) {
    auto* b = new TButton(Form);
    b->SetParent(Form);
    b->SetCaption(Caption);
    b->SetBounds(Left, Top, 75, 25);
    b->SetOnClick([this, b](TObject*) { Clicks.push_back(b->Caption()); });
    return b;
  }
  // The pixel at (X, Y) of control C on the form.
  ::testing::AssertionResult At(TControl* C, int X, int Y, TColor Want) {
    // Pending messages are handled first so that any paint already queued reaches the form canvas
    // before the pixel is read.
    Application->ProcessMessages();
    // A direct child of the form is offset by its Left and Top; a control nested deeper is mapped
    // to form coordinates through ClientToParent.
    TPoint p = C->Parent() == Form ? TPoint(C->Left() + X, C->Top() + Y) : C->ClientToParent({X, Y}, Form);
    return PixelIs(Form->Canvas(), p.X, p.Y, Want);
  }
  std::vector<std::string> Clicks;
};

TEST_F(ButtonTest, ClickOnlyOnReleaseInside) {
  TButton* b = MakeButton("OK", 10, 10);
  Automation::Click(b);
  EXPECT_EQ(Clicks.size(), 1u);
  Application->AdvanceTime(1000);
  // The release at (150, 100) lies outside the 75 x 25 button, so the press ends without a click.
  Automation::Drag(b, {10, 10}, {150, 100});
  EXPECT_EQ(Clicks.size(), 1u) << "released outside";
  Application->AdvanceTime(1000);
  // Leaving and coming back before the release still clicks. The speed button test below expects
  // the opposite.
  Automation::MouseDown(b, mbLeft, 10, 10);
  Automation::MouseMove(b, 150, 100);
  Automation::MouseMove(b, 20, 12);
  Automation::MouseUp(b, mbLeft, 20, 12);
  EXPECT_EQ(Clicks.size(), 2u) << "back inside before the release";
  EXPECT_TRUE(b->Focused()) << "a press focuses the button";
}

// Enter and Escape typed in an edit go to the Default and Cancel buttons. The default button
// reports Active while focus is on a control that is not a button.
TEST_F(ButtonTest, SpaceEnterAndEscape) {
  auto* edit = new TEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 80, 100, 21);
  TButton* ok = MakeButton("OK", 10, 10);
  TButton* cancel = MakeButton("Cancel", 100, 10);
  ok->SetDefault(true);
  cancel->SetCancel(true);

  Automation::Key(edit, VK_RETURN);
  Automation::Key(edit, VK_ESCAPE);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"OK", "Cancel"}));
  EXPECT_TRUE(ok->Active());

  Clicks.clear();
  // Once a button has focus, Enter clicks that button instead of the default one.
  cancel->SetFocus();
  EXPECT_FALSE(ok->Active()) << "a focused button takes over Enter";
  Automation::Key(cancel, VK_RETURN);
  Automation::Key(cancel, VK_SPACE);
  EXPECT_EQ(Clicks, (std::vector<std::string>{"Cancel", "Cancel"}));
  // Space clicks on the key's release: nothing is added on KeyDown, and one click is added on
  // KeyUp.
  Automation::KeyDown(cancel, VK_SPACE);
  EXPECT_EQ(Clicks.size(), 2u) << "space clicks on its release";
  Automation::KeyUp(cancel, VK_SPACE);
  EXPECT_EQ(Clicks.size(), 3u);
}

// Each case builds a fresh dialog. It then checks that ShowModal returns the ModalResult of the
// button that ended it, and that only that button's OnClick ran, exactly once.
TEST_F(ButtonTest, ModalResultEndsShowModal) {
  struct Case {
    const char* Name;
    std::function<void(TButton* Ok, TEdit* Edit)> Act;
    int Result;
  };
  const std::vector<Case> cases = {
      {"click OK", [](TButton* ok, TEdit*) { Automation::Click(ok); }, mrOk},
      {"Enter in the edit", [](TButton*, TEdit* e) { Automation::Key(e, VK_RETURN); }, mrOk},
      {"Escape", [](TButton*, TEdit* e) { Automation::Key(e, VK_ESCAPE); }, mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto dialog = std::make_unique<TForm>(nullptr);
    dialog->SetBorderStyle(bsDialog);
    auto* edit = new TEdit(dialog.get());
    edit->SetParent(dialog.get());
    auto* ok = new TButton(dialog.get());
    ok->SetParent(dialog.get());
    ok->SetBounds(10, 40, 75, 25);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = new TButton(dialog.get());
    cancel->SetParent(dialog.get());
    cancel->SetBounds(100, 40, 75, 25);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    int okClicks = 0, cancelClicks = 0;
    ok->SetOnClick([&](TObject*) { ++okClicks; });
    cancel->SetOnClick([&](TObject*) { ++cancelClicks; });
    // The handler runs while ShowModal is active. It puts focus in the edit first so that Enter
    // and Escape arrive as dialog keys from a non-button control.
    Application->SetModalHandler([&](TCustomForm*) {
      edit->SetFocus();
      c.Act(ok, edit);
    });
    EXPECT_EQ(dialog->ShowModal(), c.Result);
    EXPECT_EQ(okClicks, c.Result == mrOk ? 1 : 0);
    EXPECT_EQ(cancelClicks, c.Result == mrCancel ? 1 : 0);
    // The handler captures this iteration's locals by reference, so it is cleared before they go
    // out of scope.
    Application->SetModalHandler(nullptr);
  }
}

// OnClick deletes its own button. The test checks that the TControlRef sees the deletion and that
// the click path then raises no exception. A grouped speed button is also tested, because a speed
// button in a group still changes its Down state around the click.
TEST_F(ButtonTest, ClickMayFreeTheButton) {
  TButton* b = MakeButton("Go", 10, 10);
  b->SetOnClick([b](TObject*) { delete b; });
  TControlRef ref(b);
  Automation::Click(b);
  EXPECT_FALSE(ref);
  auto* s = new TSpeedButton(Form);
  s->SetParent(Form);
  s->SetBounds(10, 50, 24, 24);
  s->SetGroupIndex(1);
  s->SetOnClick([s](TObject*) { delete s; });
  TControlRef sref(s);
  Application->AdvanceTime(1000);
  Automation::Click(s);
  EXPECT_FALSE(sref);
  EXPECT_EQ(Application->ExceptionCount(), 0);
}

// The button is 75 x 25, so (74, 24) is its bottom-right pixel. A plain button has a highlight
// outer edge, a light inner edge, and dark shadow then shadow at the bottom right. The default
// button gets a clWindowFrame ring, and its bevel moves in one pixel.
TEST_F(ButtonTest, FramesForUpDefaultAndPressed) {
  TButton* plain = MakeButton("A", 10, 10);
  TButton* def = MakeButton("B", 100, 10);
  def->SetDefault(true);
  EXPECT_TRUE(At(plain, 0, 0, clBtnHighlight));
  EXPECT_TRUE(At(plain, 1, 1, cl3DLight));
  EXPECT_TRUE(At(plain, 74, 24, cl3DDkShadow));
  EXPECT_TRUE(At(plain, 73, 23, clBtnShadow));
  EXPECT_TRUE(At(plain, 37, 4, clBtnFace));
  EXPECT_TRUE(At(def, 0, 0, clWindowFrame)) << "the button Enter clicks";
  EXPECT_TRUE(At(def, 1, 1, clBtnHighlight));

  // While pressed, the plain button has focus, so it takes the frame ring and Enter. Its bevel is
  // reversed, dark at the top left and highlight at the bottom right, and the default button drops
  // its ring.
  Automation::MouseDown(plain, mbLeft, 5, 5);
  EXPECT_TRUE(At(plain, 0, 0, clWindowFrame)) << "pressed and focused, it is the one Enter clicks";
  EXPECT_TRUE(At(plain, 1, 1, cl3DDkShadow)) << "sunken";
  EXPECT_TRUE(At(plain, 73, 23, clBtnHighlight));
  EXPECT_TRUE(At(def, 0, 0, clBtnHighlight)) << "the default button gave Enter up";
  Automation::MouseUp(plain, mbLeft, 5, 5);
  EXPECT_TRUE(At(plain, 1, 1, clBtnHighlight));
}

// ---------------------------------------------------------------------------------------------
// Speed buttons

// A speed button that records the state it sees after the inherited mouse handling, and (like a
// repeating button) releases itself when the pointer leaves.
class TProbeButton : public TSpeedButton {
 public:
  using TSpeedButton::TSpeedButton;
  // FState as it stood after each inherited MouseDown or MouseUp, in call order.
  std::vector<TButtonState> States;
  bool ReleaseOnLeave = false;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    // The state is recorded after the base call, so it is what the inherited handling left behind.
    States.push_back(FState);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    States.push_back(FState);
  }
  void CMMouseLeave(TMessage& Message) override {
    TSpeedButton::CMMouseLeave(Message);
    // This calls the overridden MouseUp, so the forced release also appends a state.
    if (ReleaseOnLeave) MouseUp(mbLeft, {}, 0, 0);
  }
};

class SpeedButtonTest : public ButtonTest {
 protected:
  // Each button is 24 x 24 at y = 10. Its caption is its Left as text, so Clicks shows which
  // button clicked. Passing Parent places a button outside the form's own children.
  TProbeButton* MakeSpeed(int Left, int Group, TWinControl* Parent = nullptr) {
    auto* b = new TProbeButton(Form);
    b->SetParent(Parent != nullptr ? Parent : Form);
    b->SetBounds(Left, 10, 24, 24);
    b->SetGroupIndex(Group);
    b->SetCaption(std::to_string(Left));
    b->SetOnClick([this, b](TObject*) { Clicks.push_back(b->Caption()); });
    return b;
  }
  void ClickOn(TControl* C) {
    // Each click starts after the clock has moved on by 1000.
    Application->AdvanceTime(1000);
    Automation::Click(C);
  }
};

TEST_F(SpeedButtonTest, GroupsKeepOneDownAndShareAllowAllUp) {
  TProbeButton* a = MakeSpeed(10, 1);
  TProbeButton* b = MakeSpeed(40, 1);
  TProbeButton* c = MakeSpeed(70, 1);
  TProbeButton* other = MakeSpeed(100, 2);
  auto* panel = new TCustomControl(Form);
  panel->SetParent(Form);
  panel->SetBounds(0, 60, 200, 40);
  TProbeButton* elsewhere = MakeSpeed(10, 1, panel);
  // Both of these start down. Group 1 clicks on the form must leave them alone: one is in another
  // group, and the other has another parent.
  other->SetDown(true);
  elsewhere->SetDown(true);

  ClickOn(a);
  EXPECT_TRUE(a->Down());
  ClickOn(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  // Clicking a button that is already down leaves it down, but OnClick still fires, giving the
  // third recorded click.
  ClickOn(b);
  EXPECT_TRUE(b->Down()) << "without AllowAllUp a down button stays down";
  EXPECT_EQ(Clicks.size(), 3u) << "but it still clicks";
  // AllowAllUp is set on c only, yet a and b report it too: the setting is shared across the
  // group.
  c->SetAllowAllUp(true);
  EXPECT_TRUE(a->AllowAllUp());
  EXPECT_TRUE(b->AllowAllUp());
  ClickOn(b);
  EXPECT_FALSE(b->Down());
  EXPECT_TRUE(other->Down()) << "another group";
  EXPECT_TRUE(elsewhere->Down()) << "another parent";

  // Setting a down pops c up. A button with group 0 ignores SetDown(true).
  c->SetDown(true);
  a->SetDown(true);
  EXPECT_FALSE(c->Down());
  auto* free = MakeSpeed(130, 0);
  free->SetDown(true);
  EXPECT_FALSE(free->Down()) << "no group, no Down";
}

TEST_F(SpeedButtonTest, ClicksOnlyOnReleaseInside) {
  TProbeButton* b = MakeSpeed(10, 0);
  ClickOn(b);
  // The press records bsDown, and the release inside records bsUp and clicks once.
  EXPECT_EQ(b->States, (std::vector<TButtonState>{bsDown, bsUp}));
  EXPECT_EQ(Clicks.size(), 1u);
  EXPECT_FALSE(b->Down());

  Application->AdvanceTime(1000);
  // Dragging out to (120, 120) cancels the press. Coming back before the release does not restore
  // it, unlike TButton.
  Automation::Drag(b, {5, 5}, {120, 120});
  EXPECT_EQ(Clicks.size(), 1u) << "leaving cancels the press";

  Application->AdvanceTime(1000);
  Automation::MouseDown(b, mbLeft, 5, 5);
  Automation::MouseMove(b, 60, 60);
  Automation::MouseMove(b, 6, 6);
  Automation::MouseUp(b, mbLeft, 6, 6);
  EXPECT_EQ(Clicks.size(), 1u) << "a cancelled press stays cancelled";
}

TEST_F(SpeedButtonTest, DerivedClassesSeeTheState) {
  TProbeButton* g = MakeSpeed(10, 3);
  ClickOn(g);
  // A grouped button is bsDown while pressed and bsExclusive once released. A second click on it
  // records bsExclusive at both press and release.
  EXPECT_EQ(g->States, (std::vector<TButtonState>{bsDown, bsExclusive}));
  g->States.clear();
  ClickOn(g);
  EXPECT_EQ(g->States, (std::vector<TButtonState>{bsExclusive, bsExclusive})) << "a down button stays sunken";

  TProbeButton* r = MakeSpeed(60, 0);
  r->ReleaseOnLeave = true;
  Application->AdvanceTime(1000);
  Automation::MouseDown(r, mbLeft, 5, 5);
  // Leaving fires CMMouseLeave, where ReleaseOnLeave forces MouseUp and records bsUp. The real
  // release afterwards adds no click, so Clicks still holds only g's two.
  Automation::MouseMove(r, 100, 100);
  EXPECT_EQ(r->States.back(), bsUp);
  Automation::MouseUp(r, mbLeft, 100, 100);
  EXPECT_EQ(Clicks.size(), 2u) << "releasing itself on leaving does not click";
}

TEST_F(SpeedButtonTest, FramesForUpPressedDownAndFlat) {
  TProbeButton* b = MakeSpeed(10, 0);
  b->SetCaption("");
  // The frame of a 24 x 24 speed button is highlight at (0, 0) and dark shadow at (23, 23); a
  // press swaps them.
  EXPECT_TRUE(At(b, 0, 0, clBtnHighlight));
  EXPECT_TRUE(At(b, 23, 23, cl3DDkShadow));
  EXPECT_TRUE(At(b, 12, 12, clBtnFace));
  Automation::MouseDown(b, mbLeft, 5, 5);
  EXPECT_TRUE(At(b, 0, 0, cl3DDkShadow));
  EXPECT_TRUE(At(b, 23, 23, clBtnHighlight));
  Automation::MouseUp(b, mbLeft, 5, 5);

  TProbeButton* g = MakeSpeed(40, 1);
  g->SetCaption("");
  g->SetDown(true);
  // A grouped button held down keeps the sunken frame and fills its face with cl3DLight.
  EXPECT_TRUE(At(g, 0, 0, cl3DDkShadow));
  EXPECT_TRUE(At(g, 12, 12, cl3DLight)) << "a stuck-down face";

  TProbeButton* f = MakeSpeed(70, 0);
  f->SetCaption("");
  f->SetFlat(true);
  // The pointer is put over the form first, so the flat button starts un-hovered.
  Automation::MouseMove(Form, 150, 100);
  EXPECT_TRUE(At(f, 0, 0, clBtnFace)) << "flat and the pointer elsewhere: no frame";
  Automation::MouseMove(f, 12, 12);
  EXPECT_TRUE(At(f, 0, 0, clBtnHighlight));
  EXPECT_TRUE(At(f, 23, 23, clBtnShadow));
  EXPECT_TRUE(At(f, 1, 1, clBtnFace)) << "one pixel deep";
}

TEST_F(SpeedButtonTest, GlyphPicturesAndTransparentKey) {
  // The 16 x 8 bitmap is all fuchsia, with a red square at 2..6 and a blue square at 10..14 on
  // both axes.
  TBitmap glyph(16, 8);
  TCanvas* c = glyph.Canvas();
  c->Brush()->SetColor(clFuchsia);
  c->FillRect(TRect(0, 0, 16, 8));
  c->Brush()->SetColor(clRed);
  c->FillRect(TRect(2, 2, 6, 6));
  c->Brush()->SetColor(clBlue);
  c->FillRect(TRect(10, 2, 14, 6));
  TProbeButton* b = MakeSpeed(10, 0);
  b->SetCaption("");
  b->SetGlyph(&glyph);
  // NumGlyphs becomes 2 because the bitmap is twice as wide as it is tall.
  EXPECT_EQ(b->NumGlyphs(), 2) << "two square pictures side by side";
  // The 8 x 8 picture is centred: it starts at (8, 8).
  EXPECT_TRUE(At(b, 8 + 3, 8 + 3, clRed));
  // (8, 8) is the picture's fuchsia corner pixel.
  EXPECT_TRUE(At(b, 8, 8, clBtnFace)) << "the key colour shows the face";
  b->SetEnabled(false);
  // With the button disabled, the right-hand picture is used, so the same spot shows blue.
  EXPECT_TRUE(At(b, 8 + 3, 8 + 3, clBlue)) << "the disabled picture";
  b->SetNumGlyphs(1);
  // One picture, now 16 wide: it starts at (4, 8) and is drawn engraved.
  EXPECT_TRUE(At(b, 4 + 2, 8 + 2, clBtnShadow));
  EXPECT_TRUE(At(b, 4 + 6, 8 + 6, clBtnHighlight));
  EXPECT_TRUE(At(b, 4 + 1, 8 + 1, clBtnFace));
}

TEST_F(SpeedButtonTest, LayoutMarginAndSpacing) {
  TProbeButton* b = MakeSpeed(10, 0);
  b->SetBounds(10, 10, 60, 30);
  b->SetCaption("Go");
  TBitmap glyph(8, 8);
  b->SetGlyph(&glyph);
  // The form canvas is given the button's font so that tw and th measure the caption as the button
  // draws it.
  Form->Canvas()->Font()->Assign(b->Font());
  const int tw = Form->Canvas()->TextWidth("Go"), th = Form->Canvas()->TextHeight("Go");
  struct Case {
    TButtonLayout Layout;
    int Margin, Spacing;
    TRect Glyph, Text;
  };
  // The button is 60 x 30 with an 8 x 8 glyph, so the glyph top is (30 - 8) / 2 = 11. With margin
  // -1 and spacing 4, the block of glyph, 4 and text is centred. With margin 2 on the right, the
  // glyph starts at 60 - 2 - 8 = 50 and the text ends 4 before it. With spacing -1 the free 52 -
  // tw is split into three equal gaps. With margin 3, the text is centred in the 49 pixels after
  // the glyph ends at 11.
  const std::vector<Case> cases = {
      {blGlyphLeft, -1, 4, Bounds((60 - 12 - tw) / 2, 11, 8, 8), Bounds((60 - 12 - tw) / 2 + 12, (30 - th) / 2, tw, th)},
      {blGlyphRight, 2, 4, Bounds(50, 11, 8, 8), Bounds(46 - tw, (30 - th) / 2, tw, th)},
      {blGlyphTop, -1, 4, Bounds(26, (30 - 12 - th) / 2, 8, 8), Bounds((60 - tw) / 2, (30 - 12 - th) / 2 + 12, tw, th)},
      {blGlyphLeft, -1, -1, Bounds((52 - tw) / 3, 11, 8, 8), Bounds(2 * ((52 - tw) / 3) + 8, (30 - th) / 2, tw, th)},
      {blGlyphLeft, 3, -1, Bounds(3, 11, 8, 8), Bounds(11 + (49 - tw) / 2, (30 - th) / 2, tw, th)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Layout << " " << c.Margin << " " << c.Spacing);
    b->SetLayout(c.Layout);
    b->SetMargin(c.Margin);
    b->SetSpacing(c.Spacing);
    TRect g, t;
    b->CalcLayout(g, t);
    EXPECT_EQ(g, c.Glyph);
    EXPECT_EQ(t, c.Text);
  }
}

}  // namespace
