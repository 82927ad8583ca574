// The pointer road: hit testing by z-order, disabled controls, capture, clicks, double clicks on the
// virtual clock, enter and leave, the wheel, context menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform_test.h"

using namespace vcl;
using testsupport::FormTest;

namespace {

// Shared by every handler that Record installs; SetUp clears it before each test. Entries read
// "Name:event", with client coordinates after "@" for presses and releases.
std::vector<std::string> Log;

// Each handler casts the sender back to TControl to log its Name. The x and y logged are the
// coordinates the handler receives, which are relative to that control.
void Record(TControl* C) {
  C->SetOnMouseDown([](TObject* s, TMouseButton, TShiftState sh, int x, int y) {
    // A press carrying ssDouble logs "down2", so the tests can tell the second press of a double
    // click from a plain one.
    Log.push_back(static_cast<TControl*>(s)->Name() + ":down" + (sh.Contains(ssDouble) ? "2" : "") + "@" +
                  std::to_string(x) + "," + std::to_string(y));
  });
  C->SetOnMouseUp([](TObject* s, TMouseButton, TShiftState, int x, int y) {
    Log.push_back(static_cast<TControl*>(s)->Name() + ":up@" + std::to_string(x) + "," + std::to_string(y));
  });
  C->SetOnClick([](TObject* s) { Log.push_back(static_cast<TControl*>(s)->Name() + ":click"); });
  C->SetOnDblClick([](TObject* s) { Log.push_back(static_cast<TControl*>(s)->Name() + ":dblclick"); });
  C->SetOnMouseEnter([](TObject* s) { Log.push_back(static_cast<TControl*>(s)->Name() + ":enter"); });
  C->SetOnMouseLeave([](TObject* s) { Log.push_back(static_cast<TControl*>(s)->Name() + ":leave"); });
}

template <class T>
T* Make(TWinControl* Parent, const std::string& Name, TRect R) {
  // Bounds are set before the control joins its parent, and the handlers are installed last. The
  // tests never delete these controls themselves.
  auto* c = new T(Parent);
  c->SetName(Name);
  c->SetBoundsRect(R);
  c->SetParent(Parent);
  Record(c);
  return c;
}

// A graphic control that lets the pointer through everywhere.
class TSeeThrough : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;

 protected:
  // Answering HTNOWHERE makes hit testing skip this control. In the first test G4 sits on exactly
  // the same rectangle as G5 and was added later, yet the press at 10,110 reaches G5.
  void CMHitTest(TCMHitTest& M) override { M.Result = HTNOWHERE; }
};

// Records the control and point that PopupFor receives instead of showing anything. PopupAuto
// returns true, so a right click is allowed to pop it up.
class TPopupProbe : public TComponent, public IPopupMenu {
 public:
  using TComponent::TComponent;
  TControl* ShownFor = nullptr;
  TPoint ShownAt;
  bool PopupAuto() const override { return true; }
  void PopupFor(TControl* Control, int X, int Y) override {
    ShownFor = Control;
    ShownAt = {X, Y};
  }
};

class InputTest : public FormTest {
 protected:
  // Naming the form and recording it means presses that no child takes are logged as "Form:...".
  void SetUp() override {
    FormTest::SetUp();
    Log.clear();
    Form->SetName("Form");
    Record(Form);
  }
};

}  // namespace

// Windowed controls stay above graphic siblings, so G2, added after W1, lies beneath it. At 60,55
// both contain the point and W1 wins, giving W1-local 20,35. At 60,75 only G2 does, giving 10,25.
// At 135,25 the point is W2-local 15,15, inside G3, giving 5,5. At 125,15 it is W2-local 5,5,
// outside G3, so W2 gets it. The disabled D takes the press and logs nothing, while the hidden H
// lets it through to the form.
TEST_F(InputTest, PressesGoToTheTopmostVisibleEnabledControl) {
  Make<TGraphicControl>(Form, "G1", Bounds(10, 10, 60, 40));
  Make<TCustomControl>(Form, "W1", Bounds(40, 20, 60, 40));
  Make<TGraphicControl>(Form, "G2", Bounds(50, 50, 40, 40));  // later, but graphic: below W1
  auto* w2 = Make<TCustomControl>(Form, "W2", Bounds(120, 10, 60, 60));
  Make<TGraphicControl>(w2, "G3", Bounds(10, 10, 20, 20));
  Make<TGraphicControl>(Form, "G5", Bounds(0, 100, 50, 30));
  Make<TSeeThrough>(Form, "G4", Bounds(0, 100, 50, 30));
  Make<TGraphicControl>(Form, "D", Bounds(150, 100, 30, 30))->SetEnabled(false);
  Make<TGraphicControl>(Form, "H", Bounds(100, 120, 20, 20))->Hide();

  struct Case {
    TPoint At;
    std::string Expected;
  } cases[] = {
      {{15, 15}, "G1:down@5,5"},    {{45, 25}, "W1:down@5,5"},   {{60, 55}, "W1:down@20,35"},
      {{60, 75}, "G2:down@10,25"},  {{135, 25}, "G3:down@5,5"},  {{125, 15}, "W2:down@5,5"},
      {{10, 110}, "G5:down@10,10"}, {{5, 5}, "Form:down@5,5"},   {{160, 110}, ""},
      {{105, 125}, "Form:down@105,125"},
  };
  for (const Case& c : cases) {
    Log.clear();
    Automation::MouseDown(Form, mbLeft, c.At.X, c.At.Y);
    Automation::MouseUp(Form, mbLeft, c.At.X, c.At.Y);
    std::string first;
    // Only the first press entry is compared, because enter and leave entries arrive in the same
    // log.
    for (const std::string& e : Log)
      if (first.empty() && e.find(":down") != std::string::npos) first = e;
    EXPECT_EQ(first, c.Expected) << "at " << c.At.X << "," << c.At.Y;
  }
}

// Both loops scan every entry, so neither G, W nor the form may log a press or a click from the
// click or the wheel sent at G.
TEST_F(InputTest, ADisabledParentSwallowsItsChildrensEvents) {
  auto* w = Make<TCustomControl>(Form, "W", Bounds(10, 10, 60, 60));
  auto* g = Make<TGraphicControl>(w, "G", Bounds(10, 10, 20, 20));
  w->SetEnabled(false);
  Automation::Click(g, 5, 5);
  Automation::Wheel(g, -120);
  for (const std::string& e : Log) EXPECT_EQ(e.find(":down"), std::string::npos) << e;
  for (const std::string& e : Log) EXPECT_EQ(e.find(":click"), std::string::npos) << e;
}

TEST_F(InputTest, ThePressingControlKeepsThePointerUntilRelease) {
  auto* g = Make<TGraphicControl>(Form, "G", Bounds(10, 10, 40, 40));
  std::vector<TPoint> moves;
  // Only moves made with the left button down are kept, which means the moves made while captured.
  g->SetOnMouseMove([&](TObject*, TShiftState s, int x, int y) {
    if (s.Contains(ssLeft)) moves.push_back({x, y});
  });
  Automation::MouseDown(g, mbLeft, 5, 5);
  EXPECT_TRUE(g->MouseCapture());
  // In form coordinates 190,140 lies far outside G at 10,10. Because G holds the capture, it still
  // gets the move and the release in its own coordinates, 180,130.
  Automation::MouseMove(Form, 190, 140);
  Automation::MouseUp(Form, mbLeft, 190, 140);
  EXPECT_FALSE(g->MouseCapture());
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), TPoint(180, 130));
  // Released outside: no click. Released inside: a click, before MouseUp.
  EXPECT_EQ(Log, (std::vector<std::string>{"Form:enter", "G:enter", "G:down@5,5", "G:leave", "G:up@180,130"}));
  Log.clear();
  Application->AdvanceTime(1000);  // so that this press is no double click
  Automation::Click(g, 3, 4);
  // The pointer comes back, so G gets "enter" again. The click is logged between the press and the
  // release.
  EXPECT_EQ(Log, (std::vector<std::string>{"G:enter", "G:down@3,4", "G:click", "G:up@3,4"}));
}

// The time window is 500 ms inclusive: 500 counts as a double click and 501 does not. The distance
// allowed is 2 pixels on each axis: an offset of 2 or -2 counts, an offset of 3 on either axis
// does not.
TEST_F(InputTest, DoubleClicksNeedTheSecondPressNearAndInTime) {
  auto* g = Make<TGraphicControl>(Form, "G", Bounds(10, 10, 60, 60));
  struct Case {
    int Delay, Dx, Dy;
    bool Double;
  } cases[] = {{0, 0, 0, true},   {500, 0, 0, true},  {501, 0, 0, false}, {100, 2, 2, true},
               {100, -2, 0, true}, {100, 3, 0, false}, {100, 0, -3, false}};
  for (const Case& c : cases) {
    // Moves the clock well past the window, so the first click of this case cannot pair with the
    // previous case's second click.
    Application->AdvanceTime(1000);  // forget the previous case
    Automation::Click(g, 20, 20);
    Application->AdvanceTime(c.Delay);
    Log.clear();
    Automation::Click(g, 20 + c.Dx, 20 + c.Dy);
    std::vector<std::string> second;
    // Only press, click, double-click and release entries of the second click are compared.
    for (const std::string& e : Log)
      if (e.find(":enter") == std::string::npos && e.find(":leave") == std::string::npos) second.push_back(e);
    std::string at = std::to_string(20 + c.Dx) + "," + std::to_string(20 + c.Dy);
    // For a double click, dblclick comes before the ssDouble press and no click follows. Otherwise
    // it is a plain press, then a click, then the release.
    std::vector<std::string> expected = c.Double
        ? std::vector<std::string>{"G:dblclick", "G:down2@" + at, "G:up@" + at}
        : std::vector<std::string>{"G:down@" + at, "G:click", "G:up@" + at};
    EXPECT_EQ(second, expected) << "delay " << c.Delay << " offset " << c.Dx << "," << c.Dy;
  }
}

TEST_F(InputTest, AThirdQuickPressStartsAfreshAndControlsWithoutDoubleClicksGetPlainPresses) {
  auto* g = Make<TGraphicControl>(Form, "G", Bounds(10, 10, 60, 60));
  // The next click comes without any time passing, so it would be the third press of a run. It
  // still arrives as a plain press and click: a pair, once used, does not chain into another
  // double click.
  Automation::DblClick(g, 5, 5);
  Log.clear();
  Automation::Click(g, 5, 5);
  EXPECT_EQ(Log, (std::vector<std::string>{"G:down@5,5", "G:click", "G:up@5,5"}));

  auto* plain = Make<TGraphicControl>(Form, "P", Bounds(100, 10, 60, 60));
  // Without csDoubleClicks, the two quick presses of DblClick arrive as two full press, click and
  // release sequences. Moving the pointer from G to P logs G:leave and then P:enter.
  plain->SetControlStyle(plain->ControlStyle() - TControlStyle{csDoubleClicks});
  Application->AdvanceTime(1000);
  Log.clear();
  Automation::DblClick(plain, 5, 5);
  EXPECT_EQ(Log, (std::vector<std::string>{"G:leave", "P:enter", "P:down@5,5", "P:click", "P:up@5,5", "P:down@5,5",
                                           "P:click", "P:up@5,5"}));
}

// Trace: 5,5 lies only on the form. 15,15 enters P, which spans 10 to 110. 25,25 is P-local 15,15,
// inside G, which spans 10 to 40. 26,26 stays in G and logs nothing. 160,20 lies in S, which spans
// 150 to 180, so G and P leave, innermost first, and S enters. The form stays entered until
// MouseLeave, which ends S and then the form.
TEST_F(InputTest, EnterAndLeaveFollowThePointerThroughNestedControls) {
  auto* panel = Make<TCustomControl>(Form, "P", Bounds(10, 10, 100, 100));
  Make<TGraphicControl>(panel, "G", Bounds(10, 10, 30, 30));
  Make<TGraphicControl>(Form, "S", Bounds(150, 10, 30, 30));
  Automation::MouseMove(Form, 5, 5);
  Automation::MouseMove(Form, 15, 15);
  Automation::MouseMove(Form, 25, 25);
  Automation::MouseMove(Form, 26, 26);
  Automation::MouseMove(Form, 160, 20);
  Automation::MouseLeave(Form);
  EXPECT_EQ(Log, (std::vector<std::string>{"Form:enter", "P:enter", "G:enter", "G:leave", "P:leave", "S:enter",
                                           "S:leave", "Form:leave"}));
}

TEST_F(InputTest, TheWheelGoesToTheControlUnderThePointerThenUpItsParents) {
  auto* panel = Make<TCustomControl>(Form, "P", Bounds(10, 10, 100, 100));
  auto* g = Make<TGraphicControl>(panel, "G", Bounds(10, 10, 30, 30));
  std::vector<std::string> wheel;
  // G's handler never sets the handled flag, so each notch travels on up to the panel and the
  // form. The point 25,25 is G-local 5,5 plus the 10-pixel offsets of G and the panel.
  g->SetOnMouseWheel([&](TObject*, TShiftState s, int d, TPoint at, bool&) {
    wheel.push_back("G:" + std::to_string(d) + (s.Contains(ssCtrl) ? ":ctrl" : "") + "@" + std::to_string(at.X) + "," +
                    std::to_string(at.Y));
  });
  // A negative delta is a notch down. Setting h to true stops it here, so the form's handler is
  // never called.
  panel->SetOnMouseWheelDown([&](TObject*, TShiftState, TPoint, bool& h) {
    wheel.push_back("P:down");
    h = true;
  });
  panel->SetOnMouseWheelUp([&](TObject*, TShiftState, TPoint, bool&) { wheel.push_back("P:up"); });
  Form->SetOnMouseWheel([&](TObject*, TShiftState, int d, TPoint, bool&) { wheel.push_back("Form:" + std::to_string(d)); });

  Automation::Wheel(g, -120, 5, 5, {ssCtrl});
  // The pointer in screen coordinates; the panel handles the notch, so the form never sees it.
  EXPECT_EQ(wheel, (std::vector<std::string>{"G:-120:ctrl@25,25", "P:down"}));
  wheel.clear();
  // G and the form each see the 60 as it arrives. The panel's direction handlers fire only once
  // the 60s add up to a full 120.
  Automation::Wheel(g, 60, 5, 5);
  Automation::Wheel(g, 60, 5, 5);
  // Half notches add up: the second completes a notch up, which the panel does not handle.
  EXPECT_EQ(wheel, (std::vector<std::string>{"G:60@25,25", "Form:60", "G:60@25,25", "P:up", "Form:60"}));
}

TEST_F(InputTest, ARightClickShowsThePopupMenuOfTheControlOrItsParent) {
  auto* panel = Make<TCustomControl>(Form, "P", Bounds(10, 10, 100, 100));
  auto* g = Make<TGraphicControl>(panel, "G", Bounds(10, 10, 30, 30));
  auto* menu = new TPopupProbe(Form);
  panel->SetPopupMenu(menu);
  // The typed accessor hands back the same object that SetPopupMenu received.
  EXPECT_EQ(panel->PopupMenu<TPopupProbe>(), menu);

  // G has no menu of its own, so the panel's menu is used. It receives the panel as the control
  // and the click as a screen point.
  Automation::Click(g, 4, 6, {}, mbRight);
  EXPECT_EQ(menu->ShownFor, panel);
  EXPECT_EQ(menu->ShownAt, g->ClientToScreen({4, 6}));

  menu->ShownFor = nullptr;
  // Setting handled in OnContextPopup stops the menu from being shown, so ShownFor stays null.
  g->SetOnContextPopup([](TObject*, TPoint, bool& handled) { handled = true; });
  Automation::Click(g, 4, 6, {}, mbRight);
  EXPECT_EQ(menu->ShownFor, nullptr);

  // Once the menu is deleted the panel reports no menu, and a later right click on the panel must
  // finish with nothing to show.
  delete menu;
  EXPECT_EQ(panel->PopupMenu<TPopupProbe>(), nullptr);
  Automation::Click(panel, 50, 50, {}, mbRight);
}
