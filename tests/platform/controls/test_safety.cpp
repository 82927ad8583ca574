// Controls that go away at awkward moments: inside their own handlers, with timers or messages
// pending, while captured, hovered or focused; and handlers that raise. Run under AddressSanitizer
// these show that nothing touches a destroyed control.
#include <gtest/gtest.h>

#include <memory>

#include "support/platform_test.h"
#include "vcl/detail/user.h"

using namespace vcl;
using testsupport::FormTest;

namespace {

// A control with a hidden timer window of its own, as the blinking and repeating components have.
class TTicker : public TGraphicControl {
 public:
  explicit TTicker(TComponent* Owner) : TGraphicControl(Owner) {
    // The hidden window's handler counts only WM_TIMER. SetTimer makes it fire every 10 ms.
    FWnd = AllocateHWnd([this](TMessage& m) {
      if (m.Msg != WM_TIMER) return;
      ++Ticks;
      if (OnTick) OnTick();
    });
    SetTimer(FWnd, 1, 10, nullptr);
  }
  // The destructor releases the hidden window. The test then expects no timers to remain, which
  // shows its timer went with it.
  ~TTicker() override { DeallocateHWnd(FWnd); }
  int Ticks = 0;
  std::function<void()> OnTick;

 private:
  HWND FWnd;
};

template <class T = TGraphicControl>
T* Child(TWinControl* Parent, TRect R) {
  auto* c = new T(Parent);
  c->SetBoundsRect(R);
  c->SetParent(Parent);
  return c;
}

}  // namespace

TEST_F(FormTest, AControlDestroyedWithATimerPendingGetsNoTicks) {
  auto* t = new TTicker(Form);
  Application->AdvanceTime(25);
  // In 25 ms a 10 ms timer fires at 10 and 20, which makes 2 ticks.
  EXPECT_EQ(t->Ticks, 2);
  delete t;
  EXPECT_EQ(detail::TimerCount(), 0u);
  // Moving the clock on after the delete must not deliver a tick to the deleted ticker.
  Application->AdvanceTime(100);

  // Deleted from inside its own timer message.
  auto* self = new TTicker(Form);
  // The ticker deletes itself during its first tick. No timer may remain, and no later tick may
  // arrive in the rest of the 100 ms.
  self->OnTick = [self] { delete self; };
  Application->AdvanceTime(100);
  EXPECT_EQ(detail::TimerCount(), 0u);
}

TEST_F(FormTest, MessagesAndTimersForAGoneWindowAreDropped) {
  auto* box = Child<TCustomControl>(Form, Bounds(0, 0, 10, 10));
  int seen = 0;
  // The original window procedure is captured by value and called after counting, so the box keeps
  // working normally until it is deleted.
  box->SetWindowProc([&seen, box, original = box->WindowProc()](TMessage& m) {
    if (m.Msg == WM_USER || m.Msg == WM_TIMER) ++seen;
    original(m);
  });
  HWND h = box->Handle();
  // Both the posted message and the timer are still pending when the box is deleted, and neither
  // may ever reach its procedure.
  PostMessage(h, WM_USER, 0, 0);
  SetTimer(h, 3, 10, nullptr);
  delete box;
  Application->AdvanceTime(50);
  EXPECT_EQ(seen, 0);
  // Sending to the HWND of a destroyed window returns 0 without calling anything.
  EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
}

TEST_F(FormTest, AControlMayDestroyItselfInsideItsMouseHandlers) {
  struct Case {
    const char* Where;
    std::function<void(TGraphicControl*)> Arm;
  } cases[] = {
      {"OnMouseDown", [](TGraphicControl* c) { c->SetOnMouseDown([c](TObject*, TMouseButton, TShiftState, int, int) { delete c; }); }},
      {"OnClick", [](TGraphicControl* c) { c->SetOnClick([c](TObject*) { delete c; }); }},
      {"OnMouseUp", [](TGraphicControl* c) { c->SetOnMouseUp([c](TObject*, TMouseButton, TShiftState, int, int) { delete c; }); }},
      {"OnMouseEnter", [](TGraphicControl* c) { c->SetOnMouseEnter([c](TObject*) { delete c; }); }},
      {"OnMouseMove", [](TGraphicControl* c) { c->SetOnMouseMove([c](TObject*, TShiftState, int, int) { delete c; }); }},
      {"OnDblClick", [](TGraphicControl* c) { c->SetOnDblClick([c](TObject*) { delete c; }); }},
      {"OnMouseWheel", [](TGraphicControl* c) {
         c->SetOnMouseWheel([c](TObject*, TShiftState, int, TPoint, bool&) { delete c; });
       }},
      {"OnContextPopup", [](TGraphicControl* c) { c->SetOnContextPopup([c](TObject*, TPoint, bool&) { delete c; }); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Where);
    // Moving the pointer away first means that the press at 20,20 enters the new control, so
    // OnMouseEnter gets its chance too.
    Automation::MouseMove(Form, 190, 140);
    auto* c = Child(Form, Bounds(10, 10, 40, 40));
    int before = Form->ControlCount();
    k.Arm(c);
    TControlRef ref(c);
    // DblClick covers the press, move, click, release and double-click handlers. The wheel and the
    // right click follow only while the control still exists.
    Automation::DblClick(Form, 20, 20);
    if (ref) Automation::Wheel(Form, 120, 20, 20);
    if (ref) Automation::Click(Form, 20, 20, {}, mbRight);
    EXPECT_FALSE(ref);
    // The deleted control must also leave its parent's list, which brings the count back down by
    // one.
    EXPECT_EQ(Form->ControlCount(), before - 1);
    // Moves the clock on so the next case's press is not taken as the second half of this case's
    // double click.
    Application->AdvanceTime(1000);
  }
}

TEST_F(FormTest, AFocusedControlMayDestroyItselfInItsFocusAndKeyHandlers) {
  auto* a = Child<TCustomControl>(Form, Bounds(0, 0, 10, 10));
  auto* b = Child<TCustomControl>(Form, Bounds(20, 0, 10, 10));
  auto* c = Child<TCustomControl>(Form, Bounds(40, 0, 10, 10));
  for (auto* w : {a, b, c}) w->SetTabStop(true);
  a->SetFocus();
  a->SetOnExit([a](TObject*) { delete a; });
  b->SetOnEnter([b](TObject*) { delete b; });
  TControlRef ra(a), rb(b);
  // Tab moves focus from a to b. a deletes itself while losing focus, then b deletes itself while
  // gaining it.
  Automation::Key(Form, VK_TAB);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  c->SetFocus();
  c->SetOnKeyDown([c](TObject*, WORD&, TShiftState) { delete c; });
  TControlRef rc(c);
  // c deletes itself on the first key, so the second character finds no focused control, and the
  // form is left with no active control.
  Automation::TypeText(c, "xy");
  EXPECT_FALSE(rc);
  EXPECT_EQ(Form->ActiveControl(), nullptr);
}

TEST_F(FormTest, AFormMayDestroyItselfFromItsOwnHandlers) {
  auto* other = new TForm(nullptr);
  other->SetOnKeyDown([other](TObject*, WORD&, TShiftState) { delete other; });
  other->Show();
  TControlRef ref(other);
  Automation::TypeText(other, "abc");
  EXPECT_FALSE(ref);
  // Once the second form is gone, the fixture's form becomes the active form again.
  EXPECT_EQ(Screen->ActiveForm(), Form);
}

TEST_F(FormTest, AHandlerThatRaisesReachesTheApplicationAndTheNextEventStillComes) {
  auto* c = Child(Form, Bounds(10, 10, 40, 40));
  int clicks = 0;
  c->SetOnClick([&](TObject*) {
    // Only the first click throws. The second reaches the handler normally, and the application
    // counts a single exception.
    if (++clicks == 1) throw EConvertError("bad click");
  });
  Automation::Click(c);
  EXPECT_EQ(Application->LastException(), "bad click");
  Application->AdvanceTime(1000);  // not a double click
  Automation::Click(c);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Application->ExceptionCount(), 1);
  // A plain C++ exception is reported with its text too.
  c->SetOnClick([](TObject*) { throw std::runtime_error("std failure"); });
  Application->AdvanceTime(1000);
  Automation::Click(c);
  EXPECT_EQ(Application->LastException(), "std failure");
  // Perform is a direct call: the exception goes to the caller.
  EXPECT_THROW(
      {
        c->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(1, 1));
        c->Perform(WM_LBUTTONUP, 0, MakeLParam(1, 1));
      },
      std::runtime_error);
}
