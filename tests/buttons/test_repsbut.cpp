// TRepSpeedButton: repetition while held on the virtual clock, stopping on release and on leaving,
// interval limits, a refused timer, destruction while repeating, and form files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buttons/orv_repsbut.h"
#include "support/platform_test.h"
#include "vcl/automation.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;

namespace {

// Fixture with one 40 x 30 repeat button named Rep on the base form. Repeat clicks and ordinary
// clicks are counted separately, and the repeat handler checks its Sender.
class RepButtonTest : public testsupport::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Button = new TRepSpeedButton(Form);
    Button->SetName("Rep");
    Button->SetBounds(10, 10, 40, 30);
    Button->SetParent(Form);
    Button->SetOnRepeatClick([this](TObject* Sender) {
      EXPECT_EQ(Sender, Button);
      ++Repeats;
    });
    Button->SetOnClick([this](TObject*) { ++Clicks; });
  }
  TRepSpeedButton* Button = nullptr;
  int Repeats = 0;
  int Clicks = 0;
};

TEST_F(RepButtonTest, HoldingRepeatsAfterTheStartDelayAtTheRepeatRate) {
  // 500 ms to the first repeat, then one every 200 ms.
  struct Case {
    int HoldMs;
    int Expected;
  };
  // For 1000 ms the repeats come at 500, 700 and 900, three. For 3000 ms they come at 500 and then
  // every 200 ms up to 2900, thirteen. Each round releases and waits 2000 ms more, so no timer
  // runs on into the next round.
  for (const Case c : {Case{200, 0}, Case{499, 0}, Case{500, 1}, Case{1000, 3}, Case{3000, 13}}) {
    Repeats = Clicks = 0;
    Automation::MouseDown(Button, mbLeft, 20, 15);
    EXPECT_TRUE(Button->Held());
    Application->AdvanceTime(c.HoldMs);
    EXPECT_EQ(Repeats, c.Expected) << "held " << c.HoldMs << " ms";
    Automation::MouseUp(Button, mbLeft, 20, 15);
    EXPECT_FALSE(Button->Held());
    EXPECT_EQ(Clicks, 1) << "the ordinary click still comes on release";
    Application->AdvanceTime(2000);
    EXPECT_EQ(Repeats, c.Expected) << "nothing after the release";
  }
}

TEST_F(RepButtonTest, LeavingWhileHeldStopsAtOnceWithoutAClick) {
  // After one repeat at 500 ms, moving off the held button stops the repetition at once, and the
  // later release off the button gives no ordinary click.
  Automation::MouseDown(Button, mbLeft, 20, 15);
  Application->AdvanceTime(600);
  EXPECT_EQ(Repeats, 1);
  Automation::MouseMove(Button, 150, 100);  // off the button, still held
  EXPECT_FALSE(Button->Held());
  Application->AdvanceTime(2000);
  EXPECT_EQ(Repeats, 1);
  Automation::MouseUp(Button, mbLeft, 150, 100);
  EXPECT_EQ(Clicks, 0);
  Application->AdvanceTime(1000);
  EXPECT_EQ(Repeats, 1);
}

TEST_F(RepButtonTest, OnlyTheLeftButtonRepeats) {
  // Right and middle buttons held for 2000 ms, well past the start delay, produce no repeats.
  Automation::MouseDown(Button, mbRight, 20, 15);
  Application->AdvanceTime(2000);
  Automation::MouseUp(Button, mbRight, 20, 15);
  EXPECT_EQ(Repeats, 0);
  Automation::MouseDown(Button, mbMiddle, 20, 15);
  Application->AdvanceTime(2000);
  Automation::MouseUp(Button, mbMiddle, 20, 15);
  EXPECT_EQ(Repeats, 0);
}

TEST_F(RepButtonTest, IntervalsBelowTenBecomeTen) {
  struct Case {
    int Given, Stored;
  };
  // Both intervals clamp values under 10, including 0 and negatives, to 10, and keep larger ones
  // as given.
  for (const Case c : {Case{5, 10}, Case{-20, 10}, Case{0, 10}, Case{10, 10}, Case{350, 350}}) {
    Button->SetRepeatClickInterval(c.Given);
    EXPECT_EQ(Button->RepeatClickInterval(), c.Stored) << c.Given;
    Button->SetStartClickInterval(c.Given);
    EXPECT_EQ(Button->StartClickInterval(), c.Stored) << c.Given;
  }
}

TEST_F(RepButtonTest, IntervalsSetWhileNotHeldStartNoTimer) {
  // Setting the intervals and the handler while the button is not held starts nothing over 1000
  // ms.
  Button->SetStartClickInterval(50);
  Button->SetRepeatClickInterval(20);
  Button->SetOnRepeatClick([this](TObject*) { ++Repeats; });
  Application->AdvanceTime(1000);
  EXPECT_EQ(Repeats, 0);
  // They take effect on the next hold: 50, 70, 90.
  Automation::MouseDown(Button, mbLeft, 20, 15);
  Application->AdvanceTime(100);
  EXPECT_EQ(Repeats, 3);
  Automation::MouseUp(Button, mbLeft, 20, 15);
}

TEST_F(RepButtonTest, ARateSetWhileHeldSwitchesTheRunningTimer) {
  // After the first repeat at 500 ms, a rate of 50 adds repeats at 550, 600, 650 and 700, five in
  // all by 700 ms.
  Automation::MouseDown(Button, mbLeft, 20, 15);
  Application->AdvanceTime(500);
  EXPECT_EQ(Repeats, 1);
  Button->SetRepeatClickInterval(50);
  Application->AdvanceTime(200);
  EXPECT_EQ(Repeats, 5);
  // A new start delay restarts the start phase.
  Button->SetStartClickInterval(300);
  EXPECT_TRUE(Button->InStartPhase());
  // The new start delay counts from the moment it is set: nothing at 299 ms, and the sixth repeat
  // at 300.
  Application->AdvanceTime(299);
  EXPECT_EQ(Repeats, 5);
  Application->AdvanceTime(1);
  EXPECT_EQ(Repeats, 6);
  Automation::MouseUp(Button, mbLeft, 20, 15);
}

TEST_F(RepButtonTest, ARefusedTimerRaisesTheComponentError) {
  // With the platform refusing timers, the press raises EORVRepSpeedButton, which the application
  // catches and counts, with a message naming the component. The button is then not held, and no
  // repeats follow even after timers are allowed again.
  Application->SetRefuseTimers(true);
  Automation::MouseDown(Button, mbLeft, 20, 15);
  EXPECT_EQ(Application->ExceptionCount(), 1);
  EXPECT_EQ(Application->LastException(), "Component \"Rep\": no timer available");
  bool isComponentError = false;
  try {
    std::rethrow_exception(Application->LastExceptionPtr());
  } catch (const EORVRepSpeedButton&) {
    isComponentError = true;
  } catch (...) {
  }
  EXPECT_TRUE(isComponentError);
  EXPECT_FALSE(Button->Held());
  Automation::MouseUp(Button, mbLeft, 20, 15);
  Application->SetRefuseTimers(false);
  Application->AdvanceTime(1000);
  EXPECT_EQ(Repeats, 0);
}

TEST_F(RepButtonTest, AnExceptionFromATickGoesToTheApplication) {
  // Each tick throws; the exception reaches the application each time, at 500, 700 and 900 ms, and
  // the repetition continues.
  Button->SetOnRepeatClick([this](TObject*) {
    ++Repeats;
    throw EORVError("tick failed");
  });
  Automation::MouseDown(Button, mbLeft, 20, 15);
  Application->AdvanceTime(900);
  EXPECT_EQ(Repeats, 3) << "the repetition goes on";
  EXPECT_EQ(Application->ExceptionCount(), 3);
  EXPECT_EQ(Application->LastException(), "tick failed");
  Automation::MouseUp(Button, mbLeft, 20, 15);
}

// Under AddressSanitizer these show that no tick reaches a destroyed button.
TEST_F(RepButtonTest, DestroyedWhileRepeatingStopsCleanly) {
  // Two repeats come by 800 ms, at 500 and 700. After the delete, 3000 ms more add none, and the
  // release, now sent to the form, raises nothing.
  Automation::MouseDown(Button, mbLeft, 20, 15);
  Application->AdvanceTime(800);
  EXPECT_EQ(Repeats, 2);
  delete Button;
  Button = nullptr;
  Application->AdvanceTime(3000);
  EXPECT_EQ(Repeats, 2);
  Automation::MouseUp(Form, mbLeft, 20, 15);
  EXPECT_EQ(Application->ExceptionCount(), 0);
}

TEST_F(RepButtonTest, AHandlerMayDestroyTheButtonFromItsTick) {
  // The handler deletes the button on its second repeat; no third repeat follows, the form has no
  // controls left, and no exception reaches the application.
  Button->SetOnRepeatClick([this](TObject* Sender) {
    if (++Repeats == 2) delete dynamic_cast<TRepSpeedButton*>(Sender);
  });
  Automation::MouseDown(Button, mbLeft, 20, 15);
  Application->AdvanceTime(3000);
  EXPECT_EQ(Repeats, 2);
  EXPECT_EQ(Form->ControlCount(), 0);
  Automation::MouseUp(Form, mbLeft, 20, 15);
  EXPECT_EQ(Application->ExceptionCount(), 0);
}

TEST_F(RepButtonTest, FormFileRoundTrip) {
  // The class info must list the button's own properties and those it has as a speed button. Read
  // from form text, RepeatClickInterval 5 becomes 10 by the clamp; the handler name Tick is
  // resolved through handlers on both reads, and write, read, write must give the same text.
  const TClassInfo* info = FindClassInfo("TRepSpeedButton");
  ASSERT_NE(info, nullptr);
  for (const char* name : {"RepeatClickInterval", "StartClickInterval", "OnRepeatClick", "StyleElements", "Glyph",
                           "GroupIndex", "Flat", "Caption", "OnClick"})
    EXPECT_NE(info->FindProperty(name), nullptr) << name;

  int ticks = 0;
  TEventHandlers handlers;
  handlers.Add<TNotifyEvent>("Tick", [&](TObject*) { ++ticks; });
  const char* text =
      "object F: TForm\n"
      "  object R: TRepSpeedButton\n"
      "    Left = 4\n"
      "    Top = 4\n"
      "    Caption = '+'\n"
      "    RepeatClickInterval = 5\n"
      "    StartClickInterval = 250\n"
      "    OnRepeatClick = Tick\n"
      "  end\n"
      "end\n";
  auto form = std::make_unique<TForm>(nullptr);
  ReadFormText(form.get(), text, handlers);
  auto* r = dynamic_cast<TRepSpeedButton*>(form->FindComponent("R"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->RepeatClickInterval(), 10);
  EXPECT_EQ(r->StartClickInterval(), 250);
  EXPECT_EQ(r->Caption(), "+");
  const std::string written = WriteFormText(form.get());
  EXPECT_NE(written.find("OnRepeatClick = Tick"), std::string::npos) << written;
  auto again = std::make_unique<TForm>(nullptr);
  ReadFormText(again.get(), written, handlers);
  EXPECT_EQ(WriteFormText(again.get()), written);
}

}  // namespace
