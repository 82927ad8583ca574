// Message dispatch: Perform through WindowProc and WndProc to named handlers, results, subclassing,
// Broadcast, parameter packing and the default handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform_test.h"

using namespace vcl;
using testsupport::FormTest;
using testsupport::PlatformTest;

namespace {

// A windowed control that records the named handlers it reaches and answers a private message.
class TProbe : public TCustomControl {
 public:
  static constexpr UINT WM_PROBE = WM_USER + 7;
  using TCustomControl::TCustomControl;
  std::vector<std::string> Log;
  TPoint LastMouse;
  int LastKeys = 0;

  // Answers WM_PROBE with WParam + LParam and returns before the base WndProc, so the message
  // never reaches a named handler or DefaultHandler. For example, Perform(WM_PROBE, 40, 2) gives
  // 42. All other messages go on to the base class, which routes them to the overrides below.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_PROBE) {
      Message.Result = static_cast<LRESULT>(Message.WParam + Message.LParam);
      return;
    }
    TCustomControl::WndProc(Message);
  }

 protected:
  // Records the unpacked position and key flags before passing the message on, so the test can
  // check how LParam and WParam were split.
  void WMLButtonDown(TWMMouse& M) override {
    Log.push_back("WMLButtonDown");
    LastMouse = M.Pos();
    LastKeys = M.Keys;
    TCustomControl::WMLButtonDown(M);
  }
  void CMEnabledChanged(TMessage& M) override {
    Log.push_back("CMEnabledChanged");
    TCustomControl::CMEnabledChanged(M);
  }
  void CMTextChanged(TMessage& M) override {
    Log.push_back("CMTextChanged");
    TCustomControl::CMTextChanged(M);
  }
  // Sets Result without calling the base class, so Perform(WM_GETDLGCODE) returns exactly this
  // pair of flags whatever WParam holds.
  void WMGetDlgCode(TWMGetDlgCode& M) override { M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }
  // Reached only by messages that no named handler takes. Logging the number lets the test tell
  // which message fell through.
  void DefaultHandler(TMessage& M) override {
    Log.push_back("Default " + std::to_string(M.Msg));
    TCustomControl::DefaultHandler(M);
  }
};

// Answers CM_DIALOGKEY for one key only; counts what it sees.
class TKeyTaker : public TGraphicControl {
 public:
  TKeyTaker(TComponent* Owner, WPARAM Key) : TGraphicControl(Owner), FKey(Key) {}
  int Seen = 0;

 protected:
  // Counts every CM_DIALOGKEY but sets Result to 1 only for its own key. It returns without
  // calling the base class either way, so for another key Result stays 0 and Broadcast moves on to
  // the next control.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CM_DIALOGKEY) {
      ++Seen;
      if (Message.WParam == FKey) Message.Result = 1;
      return;
    }
    TGraphicControl::WndProc(Message);
  }

 private:
  WPARAM FKey;
};

}  // namespace

TEST_F(PlatformTest, PerformReachesNamedHandlersAndReturnsTheResult) {
  TProbe probe(nullptr);
  EXPECT_EQ(probe.Perform(TProbe::WM_PROBE, 40, 2), 42);
  EXPECT_EQ(probe.Perform(WM_GETDLGCODE, VK_LEFT), DLGC_WANTARROWS | DLGC_WANTCHARS);

  // MakeLParam(-5, 300) packs x into the low half and y into the high half. The key flags go in
  // WParam.
  probe.Perform(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MakeLParam(-5, 300));
  probe.SetEnabled(false);
  probe.SetText("x");
  // The text is already "x", so no second CMTextChanged reaches the log.
  probe.SetText("x");  // unchanged: no message
  probe.Perform(WM_USER + 99);
  EXPECT_EQ(probe.Log, (std::vector<std::string>{"WMLButtonDown", "CMEnabledChanged", "CMTextChanged",
                                                 "Default " + std::to_string(WM_USER + 99)}));
  // Signed halves survive the packing.
  EXPECT_EQ(probe.LastMouse, TPoint(-5, 300));
  EXPECT_EQ(probe.LastKeys, static_cast<int>(MK_LBUTTON | MK_SHIFT));
}

TEST_F(PlatformTest, ReplacedWindowProcSeesEveryMessageFirst) {
  TProbe probe(nullptr);
  std::vector<UINT> seen;
  // Keeps the current procedure so the replacement can chain to it. Any message the lambda does
  // not answer still reaches TProbe::WndProc through original.
  TWndMethod original = probe.WindowProc();
  probe.SetWindowProc([&](TMessage& m) {
    seen.push_back(m.Msg);
    if (m.Msg == WM_USER + 1) {
      m.Result = 7;
      return;
    }
    original(m);
  });
  // The replacement answers WM_USER + 1 with 7 itself, so TProbe never sees it.
  EXPECT_EQ(probe.Perform(WM_USER + 1), 7);
  EXPECT_EQ(probe.Perform(TProbe::WM_PROBE, 1, 1), 2);
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, TProbe::WM_PROBE}));
  // Once the replacement is cleared, nothing answers WM_USER + 1 and Perform returns 0.
  probe.SetWindowProc(nullptr);
  EXPECT_EQ(probe.Perform(WM_USER + 1), 0);
}

// The children are parented bottom, middle, then top. Escape is tried on top first, and top
// answers it, so middle and bottom never see it. F1 is answered by no one, so every child sees it
// once: top is now at 2 and bottom at 1.
TEST_F(FormTest, BroadcastGoesTopDownAndStopsAtTheFirstAnswer) {
  auto* bottom = new TKeyTaker(Form, VK_RETURN);
  auto* middle = new TKeyTaker(Form, VK_ESCAPE);
  auto* top = new TKeyTaker(Form, VK_ESCAPE);
  for (auto* c : {bottom, middle, top}) c->SetParent(Form);

  // The fields are Msg, WParam, LParam and Result, with Result starting at 0.
  TMessage m{CM_DIALOGKEY, VK_ESCAPE, 0, 0};
  Form->Broadcast(m);
  EXPECT_EQ(m.Result, 1);
  EXPECT_EQ(top->Seen, 1);
  EXPECT_EQ(middle->Seen, 0);
  EXPECT_EQ(bottom->Seen, 0);

  TMessage none{CM_DIALOGKEY, VK_F1, 0, 0};
  Form->Broadcast(none);
  EXPECT_EQ(none.Result, 0);
  EXPECT_EQ(bottom->Seen, 1);
  EXPECT_EQ(top->Seen, 2);
}

TEST(MessagePacking, TypedViewsReadTheWindowsLayout) {
  // MakeWParam puts the key flags in the low half and the signed wheel delta, -240, in the high
  // half.
  TMessage wheel{WM_MOUSEWHEEL, MakeWParam(MK_CONTROL, -240), MakeLParam(1000, -20), 0};
  TWMMouseWheel w(wheel);
  EXPECT_EQ(w.WheelDelta, -240);
  EXPECT_EQ(w.Keys, static_cast<int>(MK_CONTROL));
  EXPECT_EQ(w.Pos(), TPoint(1000, -20));

  TMessage size{WM_SIZE, SIZE_RESTORED, MakeLParam(640, 480), 0};
  TWMSize s(size);
  EXPECT_EQ(s.Width, 640);
  EXPECT_EQ(s.Height, 480);

  TMessage key{WM_KEYDOWN, 'A', 1, 0};
  // TWMKey is a view onto key rather than a copy: writing CharCode and Result changes key's WParam
  // and Result, as the checks below show.
  TWMKey k(key);
  k.CharCode = 0;
  k.Result = 5;
  EXPECT_EQ(key.WParam, 0u);
  EXPECT_EQ(key.Result, 5);
}
