// Focus and keys: enter and exit order, tab order, dialog keys and WM_GETDLGCODE, key preview,
// CN_KEYDOWN, typed text, WM_NEXTDLGCTL, and focus leaving controls that go away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/platform_test.h"

using namespace vcl;
using testsupport::FormTest;
using testsupport::PlatformTest;

namespace {

// Shared by every TKeyBox and by the form handlers in the tests, in the order events occur.
// FocusTest::SetUp clears it.
std::vector<std::string> Log;

// A focusable control that logs its key and focus traffic.
class TKeyBox : public TCustomControl {
 public:
  // Builds a 20x20 tab stop at (Left,0) in Parent. It is named before parenting so that the enter
  // and exit entries carry the name.
  TKeyBox(TWinControl* Parent, const std::string& Name, int Left = 0) : TCustomControl(Parent) {
    SetName(Name);
    SetBounds(Left, 0, 20, 20);
    SetTabStop(true);
    SetParent(Parent);
    SetOnEnter([this](TObject*) { Log.push_back("enter:" + this->Name()); });
    SetOnExit([this](TObject*) { Log.push_back("exit:" + this->Name()); });
  }
  // Returned as the WM_GETDLGCODE answer. The default of 0 asks for no keys, so arrows and Tab act
  // as dialog navigation.
  LRESULT DlgCode = 0;
  WPARAM TakeInCN = 0;  // a key this control takes as a notification

 protected:
  void WMSetFocus(TWMSetFocus& M) override {
    Log.push_back("setfocus:" + Name());
    TCustomControl::WMSetFocus(M);
  }
  void WMKillFocus(TWMKillFocus& M) override {
    Log.push_back("killfocus:" + Name());
    TCustomControl::WMKillFocus(M);
  }
  void WMGetDlgCode(TWMGetDlgCode& M) override { M.Result = DlgCode; }
  // Logs every key notification first. Answering TakeInCN with Result 1 returns before the base
  // class; per the tests, that key then gets no KeyDown and no character.
  void CNKeyDown(TWMKey& M) override {
    Log.push_back("cn:" + std::to_string(M.CharCode));
    if (TakeInCN != 0 && M.CharCode == TakeInCN) {
      M.Result = 1;
      return;
    }
    TCustomControl::CNKeyDown(M);
  }
  void KeyDown(WORD& Key, TShiftState Shift) override {
    Log.push_back("down:" + std::to_string(Key) + (Shift.Contains(ssShift) ? "+shift" : ""));
    TCustomControl::KeyDown(Key, Shift);
  }
  void KeyUp(WORD& Key, TShiftState Shift) override {
    Log.push_back("up:" + std::to_string(Key));
    TCustomControl::KeyUp(Key, Shift);
  }
  void KeyPress(char32_t& Key) override {
    Log.push_back("char:" + std::to_string(static_cast<uint32_t>(Key)));
    TCustomControl::KeyPress(Key);
  }
};

// Answers the Enter key as a default button would.
class TDefaultTaker : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int Taken = 0;

 protected:
  // Answers only CM_DIALOGKEY with VK_RETURN. Every other message, including other dialog keys,
  // goes on to the base class.
  void WndProc(TMessage& M) override {
    if (M.Msg == CM_DIALOGKEY && M.WParam == VK_RETURN) {
      ++Taken;
      M.Result = 1;
      return;
    }
    TGraphicControl::WndProc(M);
  }
};

// rfind(Prefix, 0) == 0 tests whether an entry starts with Prefix, and entries keep their log
// order. The prefix "e" matches both "enter:" and "exit:".
std::vector<std::string> Only(const std::string& Prefix) {
  std::vector<std::string> out;
  for (const std::string& e : Log)
    if (e.rfind(Prefix, 0) == 0) out.push_back(e);
  return out;
}

class FocusTest : public FormTest {
 protected:
  // E1 and E2 sit on the form at x 0 and x 30. Panel P sits at y 40 and holds E3 and a disabled
  // E4. SetTabOrder(1) puts E2 after E1 and ahead of P. Focus starts on E1, and the log is cleared
  // after that, so each test begins with an empty log.
  void SetUp() override {
    FormTest::SetUp();
    Log.clear();
    E1 = new TKeyBox(Form, "E1", 0);
    Panel = new TWinControl(Form);
    Panel->SetName("P");
    Panel->SetBounds(0, 40, 100, 40);
    Panel->SetParent(Form);
    E2 = new TKeyBox(Form, "E2", 30);
    E3 = new TKeyBox(Panel, "E3", 0);
    E4 = new TKeyBox(Panel, "E4", 30);
    E4->SetEnabled(false);
    E2->SetTabOrder(1);  // E1, E2, P (E3, E4)
    E1->SetFocus();
    Log.clear();
  }
  std::string FocusedName() {
    TWinControl* f = Form->FocusedControl();
    return f == nullptr ? "" : f->Name();
  }
  TKeyBox *E1, *E2, *E3, *E4;
  TWinControl* Panel;
};

}  // namespace

// The window-level focus messages come first: kill on the old control, then set on the new. Exit
// and enter follow. Moving from E1 into P enters P before E3, and moving back exits E3 before P.
TEST_F(FocusTest, AFocusChangeKillsSetsThenExitsAndEntersAcrossTheCommonParent) {
  EXPECT_TRUE(E1->Focused());
  E3->SetFocus();
  EXPECT_EQ(Log, (std::vector<std::string>{"killfocus:E1", "setfocus:E3", "exit:E1", "enter:E3"}));
  EXPECT_TRUE(E3->Focused());
  EXPECT_FALSE(E1->Focused());
  EXPECT_EQ(Form->ActiveControl(), E3);
  EXPECT_EQ(Screen->ActiveControl(), E3);
  // The panel is entered too: its OnEnter comes before its child's.
  Panel->SetOnEnter([](TObject*) { Log.push_back("enter:P"); });
  Panel->SetOnExit([](TObject*) { Log.push_back("exit:P"); });
  E1->SetFocus();
  Log.clear();
  E3->SetFocus();
  EXPECT_EQ(Only("e"), (std::vector<std::string>{"exit:E1", "enter:P", "enter:E3"}));
  Log.clear();
  E1->SetFocus();
  EXPECT_EQ(Only("e"), (std::vector<std::string>{"exit:E3", "exit:P", "enter:E1"}));
}

// The tab order is E1, E2, P (E3, with disabled E4 skipped), and it wraps. From E1, Tab gives E2,
// E3, E1, E2, and Shift+Tab from E2 gives E1, E3, E2. The checks on key code 9 confirm that Tab
// was used only for navigation.
TEST_F(FocusTest, TabAndShiftTabWalkTheTabStopsDepthFirst) {
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    Automation::Key(Form, VK_TAB);
    seen.push_back(FocusedName());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"E2", "E3", "E1", "E2"}));
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    Automation::Key(Form, VK_TAB, {ssShift});
    seen.push_back(FocusedName());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"E1", "E3", "E2"}));
  // Tab never reached the controls as a key.
  EXPECT_TRUE(Only("down:9").empty());
  EXPECT_TRUE(Only("char:9").empty());
}

// E1 asks for no keys, so Right moves to the next sibling and no key-down is logged. Once E2 wants
// arrows, it keeps focus and gets VK_RIGHT (39) as a key. Tab still navigates for E2, but E3 with
// DLGC_WANTTAB receives it as character 9.
TEST_F(FocusTest, ArrowsMoveAmongSiblingsUnlessTheControlWantsThem) {
  Automation::Key(E1, VK_RIGHT);
  EXPECT_EQ(FocusedName(), "E2");
  EXPECT_TRUE(Only("down:").empty());
  E2->DlgCode = DLGC_WANTARROWS;
  Log.clear();
  Automation::Key(E2, VK_RIGHT);
  EXPECT_EQ(FocusedName(), "E2");
  EXPECT_EQ(Only("down:"), std::vector<std::string>{"down:39"});
  // Tab is still a dialog key for it; with DLGC_WANTTAB it is not.
  Automation::Key(E2, VK_TAB);
  EXPECT_EQ(FocusedName(), "E3");
  E3->DlgCode = DLGC_WANTTAB;
  Log.clear();
  Automation::Key(E3, VK_TAB);
  EXPECT_EQ(FocusedName(), "E3");
  EXPECT_EQ(Only("char:"), std::vector<std::string>{"char:9"});
}

// With KeyPreview on, each stage reaches the form before the control: the notification, then the
// form's and the control's key down, character and key up. 'A' with no Shift arrives as character
// 97.
TEST_F(FocusTest, KeyPreviewShowsTheFormEachKeyFirst) {
  Form->SetKeyPreview(true);
  Form->SetOnKeyDown([](TObject*, WORD& Key, TShiftState) {
    Log.push_back("form:down:" + std::to_string(Key));
    // Setting Key to 0 in the form's OnKeyDown stops the control's KeyDown, but the character
    // still arrives.
    if (Key == 'X') Key = 0;
  });
  Form->SetOnKeyPress([](TObject*, char32_t& Key) { Log.push_back("form:char:" + std::to_string(static_cast<uint32_t>(Key))); });
  Form->SetOnKeyUp([](TObject*, WORD& Key, TShiftState) { Log.push_back("form:up:" + std::to_string(Key)); });
  Automation::Key(E1, 'A');
  EXPECT_EQ(Log, (std::vector<std::string>{"cn:65", "form:down:65", "down:65", "form:char:97", "char:97", "form:up:65",
                                           "up:65"}));
  Log.clear();
  // The form consumes X: the control's KeyDown does not run, but the character still comes.
  Automation::Key(E1, 'X');
  EXPECT_EQ(Only("down:"), std::vector<std::string>{});
  EXPECT_EQ(Only("char:"), std::vector<std::string>{"char:120"});
}

// Once E1 answers Q in CNKeyDown, only the notification and the key up are logged. Enter is not
// taken by E1, so it goes to the form's controls as CM_DIALOGKEY. TDefaultTaker answers it, and E1
// again logs no key down or character.
TEST_F(FocusTest, AnAnsweredNotificationStopsTheKeyAndItsCharacter) {
  E1->TakeInCN = 'Q';
  Automation::Key(E1, 'Q');
  EXPECT_EQ(Log, (std::vector<std::string>{"cn:81", "up:81"}));
  // Enter goes to the form's controls as a dialog key; a default button takes it.
  auto* taker = new TDefaultTaker(Form);
  taker->SetParent(Form);
  Log.clear();
  Automation::Key(E1, VK_RETURN);
  EXPECT_EQ(taker->Taken, 1);
  EXPECT_EQ(Log, (std::vector<std::string>{"cn:13", "up:13"}));
}

// 'a' is typed with key A (65). '$' is typed as Shift plus '4' (52), and the Shift key's own key
// down is logged with the shift flag. é and € have no key, so each arrives as key code 231
// (VK_PACKET) carrying its code point, 233 or 8364.
TEST_F(FocusTest, TypedTextUsesKeysWithShiftAndPacketsForOtherCharacters) {
  Automation::TypeText(E1, "a$\xC3\xA9\xE2\x82\xAC");  // a $ é €
  EXPECT_EQ(Only("char:"), (std::vector<std::string>{"char:97", "char:36", "char:233", "char:8364"}));
  EXPECT_EQ(Only("down:"), (std::vector<std::string>{"down:65", "down:16+shift", "down:52+shift",
                                                     "down:231", "down:231"}));
  // GetKeyState is negative while a key is down.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // released again
}

// The messages are posted, so they take effect only when ProcessMessages runs. WParam 0 with
// LParam 0 moves to the next control. WParam 1 moves to the previous one. LParam 1 means WParam
// holds the handle of the control to focus.
TEST_F(FocusTest, NextDialogControlMessagesMoveTheFocus) {
  PostMessage(E1->Handle(), WM_NEXTDLGCTL, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(FocusedName(), "E2");
  PostMessage(Form->Handle(), WM_NEXTDLGCTL, 1, 0);
  Application->ProcessMessages();
  EXPECT_EQ(FocusedName(), "E1");
  PostMessage(Form->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(E3->Handle()), 1);
  Application->ProcessMessages();
  EXPECT_EQ(FocusedName(), "E3");
}

// A disabled control and one with no parent both refuse focus by throwing. Hiding or deleting the
// focused control leaves the form with no active control, so keys then reach the form's own
// OnKeyDown.
TEST_F(FocusTest, ControlsThatCannotHoldTheFocusLoseIt) {
  EXPECT_THROW(E4->SetFocus(), EInvalidOperation);
  EXPECT_EQ(FocusedName(), "E1");
  TKeyBox loose(nullptr, "Loose");
  EXPECT_THROW(loose.SetFocus(), EInvalidOperation);

  E1->Hide();
  EXPECT_EQ(Log, (std::vector<std::string>{"killfocus:E1", "exit:E1"}));
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  E2->SetFocus();
  delete E2;
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  // Keys now go to the form itself.
  std::vector<WORD> formKeys;
  Form->SetOnKeyDown([&](TObject*, WORD& Key, TShiftState) { formKeys.push_back(Key); });
  Automation::Key(Form, 'Z');
  EXPECT_EQ(formKeys, std::vector<WORD>{'Z'});
}

// On Show, a form with no active control focuses its first tab stop. SetActiveControl on a form
// that is not shown yet only records the control until Show. Focusing a control on an inactive
// form activates that form and deactivates the other.
TEST_F(PlatformTest, AFormFocusesItsFirstTabStopOrItsActiveControlWhenShown) {
  TForm form(nullptr);
  auto* a = new TKeyBox(&form, "A", 0);
  auto* b = new TKeyBox(&form, "B", 30);
  form.Show();
  EXPECT_TRUE(a->Focused());
  TForm other(nullptr);
  auto* c = new TKeyBox(&other, "C", 0);
  auto* d = new TKeyBox(&other, "D", 30);
  other.SetActiveControl(d);
  EXPECT_FALSE(d->Focused());  // not shown yet: only remembered
  other.Show();
  EXPECT_TRUE(d->Focused());
  EXPECT_FALSE(a->Focused());  // the other form is active now
  EXPECT_FALSE(c->Focused());
  b->SetFocus();  // focusing a control activates its form
  EXPECT_TRUE(b->Focused());
  EXPECT_TRUE(form.Active());
  EXPECT_FALSE(other.Active());
}
