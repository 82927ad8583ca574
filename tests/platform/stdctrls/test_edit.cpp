// The single-line edit: typed keys against text, caret and selection with the change notification,
// program changes, clipboard, limits, undo, mouse selection, focus, caret blinking and painting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/clipbrd.h"
#include "vcl/detail/user.h"
#include "vcl/stdctrls.h"

using namespace vcl;
using testsupport::FormTest;
using testsupport::PixelIs;

namespace {

// One step of input: text typed, or one key with its modifiers.
struct Step {
  std::string Type;
  WORD Key = 0;
  TShiftState Shift;
};

// T makes a typing step and K a key step whose empty Type sends Run to the key branch; an empty
// string given to T also makes a key step, with key 0.
Step T(std::string s) { return {std::move(s), 0, {}}; }
Step K(WORD key, TShiftState shift = {}) { return {{}, key, shift}; }

// Named modifier sets, passed as K's second argument so the case table reads as key combinations.
const TShiftState Shift{ssShift};
const TShiftState Ctrl{ssCtrl};
const TShiftState CtrlShift{ssCtrl, ssShift};

class EditTest : public FormTest {
 protected:
  // Each OnChange call logs the text and the caret as the handler sees them, so a test can check
  // both how many notifications came and what state each one saw.
  void SetUp() override {
    FormTest::SetUp();
    Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 150, 21);
    Edit->SetOnChange([this](TObject*) {
      Seen.push_back(Edit->Text());
      SeenSelStart.push_back(Edit->SelStart());
    });
  }
  // Steps run in order, each through the automation layer, so a step sees the caret and selection
  // the previous one left.
  void Run(const std::vector<Step>& Steps) {
    for (const Step& s : Steps) {
      if (!s.Type.empty()) {
        Automation::TypeText(Edit, s.Type);
      } else {
        Automation::Key(Edit, s.Key, s.Shift);
      }
    }
  }
  // Puts text in place without counting its change, the caret at the end.
  void Start(const std::string& Text) {
    // The logs are cleared after SetText because SetText itself runs OnChange. SetText also leaves
    // the caret at 0, which is why the caret is then moved to the end.
    Edit->SetFocus();
    Edit->SetText(Text);
    Edit->SetSelStart(Edit->GetTextLen());
    Seen.clear();
    SeenSelStart.clear();
  }
  // x of the boundary after Prefix, in the edit's client coordinates: a click there lands on it.
  int XAfter(const std::string& Prefix) {
    // The edit's font is copied onto the form canvas so TextWidth measures as the edit draws; 2 is
    // the text's left offset inside the client area, so a prefix 18 pixels wide gives x 20.
    Form->Canvas()->Font()->Assign(Edit->Font());
    return 2 + Form->Canvas()->TextWidth(Prefix);
  }
  TEdit* Edit = nullptr;
  std::vector<std::string> Seen;
  std::vector<int> SeenSelStart;
};

// Initial goes through Start; Text, SelStart and SelLength are the expected end state, and Changes
// is the expected number of OnChange calls.
struct KeyCase {
  const char* Name;
  std::string Initial;
  std::vector<Step> Steps;
  std::string Text;
  int SelStart;
  int SelLength;
  int Changes;
};

TEST_F(EditTest, TypedKeysGiveTextCaretSelectionAndOneChangePerChange) {
  // For example, "typing replaces the selection" starts at "abc" with the caret at 3; two
  // Shift+Left select [1, 3), then "Z" replaces them, giving "aZ" with the caret at 2 and one
  // change. Typing counts one change per character ("hello" gives 5), moves and selections count
  // none, and positions count characters, not bytes: three typed multi-byte characters give three
  // changes and SelStart 1 after the arrows. Up and down step like left and right: 3, 2, 1, then
  // 2.
  const std::vector<KeyCase> cases = {
      {"typing", "", {T("hello")}, "hello", 5, 0, 5},
      {"insert in the middle", "hello", {K(VK_LEFT), K(VK_LEFT), T("X")}, "helXlo", 4, 0, 1},
      {"home then type", "hello", {K(VK_HOME), T("A")}, "Ahello", 1, 0, 1},
      {"end after home", "hello", {K(VK_HOME), K(VK_END), T("!")}, "hello!", 6, 0, 1},
      {"backspace", "abc", {K(VK_BACK)}, "ab", 2, 0, 1},
      {"backspace at start changes nothing", "abc", {K(VK_HOME), K(VK_BACK)}, "abc", 0, 0, 0},
      {"delete", "abc", {K(VK_HOME), K(VK_DELETE)}, "bc", 0, 0, 1},
      {"delete at end changes nothing", "abc", {K(VK_DELETE)}, "abc", 3, 0, 0},
      {"shift+left selects", "abc", {K(VK_LEFT, Shift), K(VK_LEFT, Shift)}, "abc", 1, 2, 0},
      {"typing replaces the selection", "abc", {K(VK_LEFT, Shift), K(VK_LEFT, Shift), T("Z")}, "aZ", 2, 0, 1},
      {"backspace deletes the selection", "abcd", {K(VK_HOME), K(VK_RIGHT, Shift), K(VK_RIGHT, Shift), K(VK_BACK)}, "cd", 0, 0, 1},
      {"left collapses a selection to its start", "abcd", {K(VK_LEFT, Shift), K(VK_LEFT, Shift), K(VK_LEFT)}, "abcd", 2, 0, 0},
      {"right collapses a selection to its end", "abcd", {K(VK_HOME), K(VK_RIGHT, Shift), K(VK_RIGHT)}, "abcd", 1, 0, 0},
      {"shift+home selects to the start", "hello", {K(VK_LEFT), K(VK_HOME, Shift)}, "hello", 0, 4, 0},
      {"ctrl+left to word starts", "one two three", {K(VK_LEFT, Ctrl), K(VK_LEFT, Ctrl)}, "one two three", 4, 0, 0},
      {"ctrl+right to the next word", "one two three", {K(VK_HOME), K(VK_RIGHT, Ctrl)}, "one two three", 4, 0, 0},
      {"ctrl+shift+right selects a word and its blank", "one two three", {K(VK_HOME), K(VK_RIGHT, Ctrl), K(VK_RIGHT, CtrlShift)}, "one two three", 4, 4, 0},
      {"ctrl+backspace deletes the word before", "one two", {K(VK_BACK, Ctrl)}, "one ", 4, 0, 1},
      {"ctrl+delete deletes the word after", "one two", {K(VK_HOME), K(VK_DELETE, Ctrl)}, "two", 0, 0, 1},
      {"ctrl+a then typing replaces all", "old text", {K('A', Ctrl), T("new")}, "new", 3, 0, 3},
      {"up and down move as left and right", "abc", {K(VK_UP), K(VK_UP), K(VK_DOWN)}, "abc", 2, 0, 0},
      {"characters, not bytes", "", {T("\xC3\xA4\xC3\xB6\xE2\x82\xAC"), K(VK_LEFT), K(VK_LEFT, Shift)}, "\xC3\xA4\xC3\xB6\xE2\x82\xAC", 1, 1, 3},
      {"backspace removes a whole character", "\xC3\xA4\xE2\x82\xAC", {K(VK_BACK)}, "\xC3\xA4", 1, 0, 1},
      {"control characters are not typed", "ab", {K('B', Ctrl), K(VK_ESCAPE), K(VK_RETURN)}, "ab", 2, 0, 0},
  };
  // One edit serves every case. Start resets its text and both logs, and SCOPED_TRACE names the
  // case that fails.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Start(c.Initial);
    Run(c.Steps);
    EXPECT_EQ(Edit->Text(), c.Text);
    EXPECT_EQ(Edit->SelStart(), c.SelStart);
    EXPECT_EQ(Edit->SelLength(), c.SelLength);
    EXPECT_EQ(static_cast<int>(Seen.size()), c.Changes);
    // The last text logged inside OnChange must already be the final text, so the handler runs
    // after the edit has updated its state.
    if (!Seen.empty()) {
      EXPECT_EQ(Seen.back(), c.Text) << "the text seen inside OnChange";
    }
  }
}

// Each keystroke gives exactly one notification, and the caret has already moved when it runs:
// after "X" is typed at 1, the handler sees SelStart 2.
TEST_F(EditTest, ChangeSeesEachNewTextAndCaret) {
  Start("");
  Automation::TypeText(Edit, "ab");
  Automation::Key(Edit, VK_LEFT);
  Automation::TypeText(Edit, "X");
  EXPECT_EQ(Seen, (std::vector<std::string>{"a", "ab", "aXb"}));
  EXPECT_EQ(SeenSelStart, (std::vector<int>{1, 2, 2}));
}

// A program SetText notifies once, puts the caret at 0 with no selection, and clears Modified and
// undo. Setting the same text again is not a change, and Clear notifies with an empty text.
TEST_F(EditTest, SetTextRunsChangeOnceAndResets) {
  Start("abc");
  Automation::TypeText(Edit, "d");
  EXPECT_TRUE(Edit->Modified());
  Edit->SetText("program");
  EXPECT_EQ(Seen, (std::vector<std::string>{"abcd", "program"}));
  EXPECT_EQ(Edit->SelStart(), 0);
  EXPECT_EQ(Edit->SelLength(), 0);
  EXPECT_FALSE(Edit->Modified());
  EXPECT_FALSE(Edit->CanUndo());
  Edit->SetText("program");
  EXPECT_EQ(Seen.size(), 2u) << "the same text is no change";
  Edit->Clear();
  EXPECT_EQ(Seen.back(), "");
}

// SetSelText replaces the selection and leaves the caret after the inserted text (6 + 5 = 11). A
// negative length selects backwards: start 5 with length -5 becomes start 0, length 5. A start
// past the end clamps to the text length, 6.
TEST_F(EditTest, ProgramSelectionMembers) {
  Start("hello world");
  Edit->SetSelStart(6);
  Edit->SetSelLength(5);
  EXPECT_EQ(Edit->SelText(), "world");
  Edit->SetSelText("there");
  EXPECT_EQ(Edit->Text(), "hello there");
  EXPECT_EQ(Edit->SelStart(), 11);
  EXPECT_EQ(Edit->CaretPos(), TPoint(11, 0));
  Edit->SetSelStart(5);
  Edit->SetSelLength(-5);
  EXPECT_EQ(Edit->SelStart(), 0);
  EXPECT_EQ(Edit->SelLength(), 5);
  Edit->ClearSelection();
  EXPECT_EQ(Edit->Text(), " there");
  Edit->SetSelStart(100);
  EXPECT_EQ(Edit->SelStart(), 6) << "clamped to the text";
  Edit->SelectAll();
  EXPECT_EQ(Edit->SelLength(), 6);
}

// A field that accepts digits only, written as a numeric input field does it: inside Change it puts
// the last accepted text back and moves the caret one to the left.
class TDigitEdit : public TEdit {
 public:
  using TEdit::TEdit;
  // Counts only the changes that passed the digit check.
  int Accepted = 0;

 protected:
  void Change() override {
    // FInternal is set just before SetText(FOld), so the nested Change that SetText runs returns
    // here without counting or notifying.
    if (FInternal) {
      FInternal = false;
      return;
    }
    // A rejected text never reaches TEdit::Change, so OnChange sees accepted texts only.
    if (Text().find_first_not_of("0123456789") != std::string::npos) {
      int caret = SelStart();
      FInternal = true;
      SetText(FOld);
      // The caret goes back one from where the rejected character left it: "x" typed at 1 leaves
      // the caret at 2, so it returns to 1.
      SetSelStart(caret - 1);
      return;
    }
    FOld = Text();
    ++Accepted;
    TEdit::Change();
  }

 private:
  std::string FOld;
  bool FInternal = false;
};

// "1" and "2" are accepted, Left puts the caret at 1, "x" is put back, and "3" is typed at 1:
// "132" with the caret at 2, three accepted changes and three events.
TEST_F(EditTest, ChangeMayPutTheTextBackAndPlaceTheCaret) {
  auto* e = new TDigitEdit(Form);
  e->SetParent(Form);
  int events = 0;
  e->SetOnChange([&](TObject*) { ++events; });
  Automation::TypeText(e, "12");
  Automation::Key(e, VK_LEFT);
  Automation::TypeText(e, "x3");
  EXPECT_EQ(e->Text(), "132");
  EXPECT_EQ(e->SelStart(), 2);
  EXPECT_EQ(e->Accepted, 3);
  EXPECT_EQ(events, 3);
}

// The handler frees the edit when the text reaches "ab". The test expects the third character then
// to go nowhere, the reference to report the control gone, and no exception to be counted by the
// application.
TEST_F(EditTest, ChangeMayFreeTheEdit) {
  Start("");
  Edit->SetOnChange([this](TObject*) {
    if (Edit->Text() == "ab") {
      delete Edit;
      Edit = nullptr;
    }
  });
  // The reference is taken before typing, so it follows the edit's lifetime through the free
  // inside the handler.
  TControlRef ref(Edit);
  Automation::TypeText(Edit, "abc");
  EXPECT_FALSE(ref);
  EXPECT_EQ(Application->ExceptionCount(), 0);
}

TEST_F(EditTest, ClipboardCopyCutPaste) {
  Start("hello world");
  // Emptying the clipboard first means the check after Ctrl+C can only pass through the copy.
  Clipboard()->SetAsText("");
  Edit->SetSelStart(0);
  Edit->SetSelLength(5);
  // A copy changes no text, so no notification.
  Automation::Key(Edit, 'C', Ctrl);
  EXPECT_EQ(Clipboard()->AsText(), "hello");
  EXPECT_TRUE(Seen.empty());

  Automation::Key(Edit, 'X', Ctrl);
  EXPECT_EQ(Edit->Text(), " world");
  EXPECT_EQ(Seen.size(), 1u);

  Automation::Key(Edit, VK_END);
  Automation::Key(Edit, 'V', Ctrl);
  EXPECT_EQ(Edit->Text(), " worldhello");
  EXPECT_EQ(Edit->SelStart(), 11);

  // With a CRLF break in the clipboard text, Shift+Insert pastes only "one", the part before the
  // break.
  Clipboard()->SetAsText("one\r\ntwo");
  Automation::Key(Edit, VK_INSERT, Shift);
  EXPECT_EQ(Edit->Text(), " worldhelloone") << "a single line keeps what comes before the break";

  Edit->SetSelStart(0);
  Edit->SetSelLength(6);
  // Ctrl+Insert copies and Shift+Delete cuts, like Ctrl+C and Ctrl+X.
  Automation::Key(Edit, VK_INSERT, Ctrl);
  EXPECT_EQ(Clipboard()->AsText(), " world");
  Automation::Key(Edit, VK_DELETE, Shift);
  EXPECT_EQ(Edit->Text(), "helloone");
}

// With a password character, neither copy nor cut touches the clipboard, and the cut leaves the
// text as it was.
TEST_F(EditTest, PasswordCharHidesTextFromTheClipboard) {
  Start("secret");
  Edit->SetPasswordChar(U'*');
  Clipboard()->SetAsText("before");
  Edit->SelectAll();
  Automation::Key(Edit, 'C', Ctrl);
  Automation::Key(Edit, 'X', Ctrl);
  EXPECT_EQ(Clipboard()->AsText(), "before");
  EXPECT_EQ(Edit->Text(), "secret");
}

// Typing stops at five characters, with one change for each accepted character. The paste replaces
// the one selected character, so only one of the three pasted characters fits: "abcd" plus "X".
// SetText is not held to the limit.
TEST_F(EditTest, MaxLengthLimitsTypingAndPasteButNotTheProgram) {
  Start("");
  Edit->SetMaxLength(5);
  Automation::TypeText(Edit, "abcdefg");
  EXPECT_EQ(Edit->Text(), "abcde");
  EXPECT_EQ(Seen.size(), 5u);
  Automation::Key(Edit, VK_LEFT, Shift);
  Clipboard()->SetAsText("XYZ");
  Automation::Key(Edit, 'V', Ctrl);
  EXPECT_EQ(Edit->Text(), "abcdX") << "the paste is cut to what fits";
  Edit->SetText("longer than five");
  EXPECT_EQ(Edit->Text(), "longer than five");
}

// Every editing step is refused without a notification, while Home and Shift+Right still move,
// leaving the selection [0, 1). Ctrl+X removes nothing, and Ctrl+C still copies "f".
TEST_F(EditTest, ReadOnlyRefusesChangesButMovesAndCopies) {
  Start("fixed");
  Edit->SetReadOnly(true);
  Clipboard()->SetAsText("paste");
  Run({T("abc"), K(VK_BACK), K(VK_HOME), K(VK_DELETE), K('V', Ctrl), K(VK_RIGHT, Shift), K('X', Ctrl)});
  EXPECT_EQ(Edit->Text(), "fixed");
  EXPECT_TRUE(Seen.empty());
  EXPECT_EQ(Edit->SelStart(), 0);
  EXPECT_EQ(Edit->SelLength(), 1);
  Automation::Key(Edit, 'C', Ctrl);
  EXPECT_EQ(Clipboard()->AsText(), "f");
}

// "abc" is typed as one run; Left ends the run, and "X" typed at 2 gives "abXc". The first undo
// takes back only "X", a second one redoes it, and a third undoes it again. Deleting a select-all
// and undoing brings back "abc" with all three characters selected.
TEST_F(EditTest, UndoTakesBackARunOfTypingAndRedoes) {
  Start("");
  Automation::TypeText(Edit, "abc");
  Automation::Key(Edit, VK_LEFT);
  Automation::TypeText(Edit, "X");
  Automation::Key(Edit, 'Z', Ctrl);
  EXPECT_EQ(Edit->Text(), "abc");
  Automation::Key(Edit, 'Z', Ctrl);
  EXPECT_EQ(Edit->Text(), "abXc") << "undo again redoes";
  Automation::Key(Edit, 'Z', Ctrl);
  Edit->SelectAll();
  Automation::Key(Edit, VK_DELETE);
  Automation::Key(Edit, 'Z', Ctrl);
  EXPECT_EQ(Edit->Text(), "abc");
  EXPECT_EQ(Edit->SelLength(), 3) << "the selection comes back with the text";
}

// Typed and program text are converted on the way in. The single notification already shows the
// converted text, and changing CharCase converts the text already there.
TEST_F(EditTest, CharCaseConvertsTypedAndProgramText) {
  Start("");
  Edit->SetCharCase(ecUpperCase);
  Automation::TypeText(Edit, "ab\xC3\xA4");
  EXPECT_EQ(Edit->Text(), "AB\xC3\x84");
  Seen.clear();
  Edit->SetText("mixed");
  EXPECT_EQ(Edit->Text(), "MIXED");
  EXPECT_EQ(Seen, (std::vector<std::string>{"MIXED"})) << "one change, showing the converted text";
  Edit->SetCharCase(ecLowerCase);
  EXPECT_EQ(Edit->Text(), "mixed");
}

// A click at the boundary after "hel" puts the caret at 3. Dragging from after "h" to after "hello
// b" selects [1, 7), length 6, and Shift+click after "hello big" extends from the anchor 1 to 9,
// length 8. A double click inside a word selects that word.
TEST_F(EditTest, MouseClickDragAndDoubleClickSelect) {
  Start("hello big world");
  int y = Edit->ClientHeight() / 2;
  Automation::Click(Edit, XAfter("hel"), y);
  EXPECT_EQ(Edit->SelStart(), 3);
  EXPECT_EQ(Edit->SelLength(), 0);

  Automation::Drag(Edit, {XAfter("h"), y}, {XAfter("hello b"), y});
  EXPECT_EQ(Edit->SelStart(), 1);
  EXPECT_EQ(Edit->SelLength(), 6);

  Automation::Click(Edit, XAfter("hello big"), y, Shift);
  EXPECT_EQ(Edit->SelStart(), 1);
  EXPECT_EQ(Edit->SelLength(), 8) << "shift+click extends from the anchor";

  // Time is moved on between the earlier clicks and each double click, so the two are measured
  // apart.
  Application->AdvanceTime(1000);
  Automation::DblClick(Edit, XAfter("hello bi"), y);
  EXPECT_EQ(Edit->SelText(), "big");
  Application->AdvanceTime(1000);
  Automation::DblClick(Edit, XAfter("hello big w"), y);
  EXPECT_EQ(Edit->SelText(), "world");
}

// At 60 pixels the text is wider than the edit, so the view scrolls to keep the caret at the end
// visible. Home scrolls back, after which XAfter measures from the text's start again.
TEST_F(EditTest, LongTextScrollsSoTheCaretStaysVisible) {
  Edit->SetWidth(60);
  Start("");
  Automation::TypeText(Edit, "the quick brown fox jumps");
  int y = Edit->ClientHeight() / 2;
  // The end of the text shows at the right edge, so a click there lands at the end.
  Automation::Click(Edit, Edit->ClientWidth() - 3, y);
  EXPECT_EQ(Edit->SelStart(), Edit->GetTextLen());
  Automation::Key(Edit, VK_HOME);
  Automation::Click(Edit, XAfter("th"), y);
  EXPECT_EQ(Edit->SelStart(), 2);
}

// Entering by Tab with AutoSelect selects all nine characters. Entering by a click puts the caret
// where the click lands, and with AutoSelect off, Tab selects nothing.
TEST_F(EditTest, AutoSelectOnTabButNotOnClick) {
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 50, 100, 21);
  Edit->SetText("all of it");
  other->SetFocus();
  Automation::Key(other, VK_TAB);
  ASSERT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->SelLength(), 9);
  other->SetFocus();
  Automation::Click(Edit, XAfter("all"), Edit->ClientHeight() / 2);
  EXPECT_EQ(Edit->SelLength(), 0);
  EXPECT_EQ(Edit->SelStart(), 3);
  Edit->SetAutoSelect(false);
  other->SetFocus();
  Automation::Key(other, VK_TAB);
  EXPECT_EQ(Edit->SelLength(), 0);
}

// With AutoSize on, the height is the text height plus 4 plus the 4-pixel frame, and it follows a
// font size change. With it off, a set height of 40 stays when the font shrinks.
TEST_F(EditTest, AutoSizeFollowsTheFont) {
  Form->Canvas()->Font()->Assign(Edit->Font());
  int frame = 4;  // the sunken 3-D edge, two pixels each side
  EXPECT_EQ(Edit->Height(), Form->Canvas()->TextHeight("Wg") + 4 + frame);
  Edit->Font()->SetSize(16);
  Form->Canvas()->Font()->Assign(Edit->Font());
  EXPECT_EQ(Edit->Height(), Form->Canvas()->TextHeight("Wg") + 4 + frame);
  Edit->SetAutoSize(false);
  Edit->SetHeight(40);
  Edit->Font()->SetSize(8);
  EXPECT_EQ(Edit->Height(), 40);
}

// Painting: the text row of a focused edit with a selection, probed at named pixels (client
// coordinates of the edit plus its place on the form).
class EditPaintTest : public EditTest {
 protected:
  // Maps the edit's client coordinates onto the form and reads the form canvas pixel there.
  TColor At(int X, int Y) {
    TPoint p = Edit->ClientToParent({X, Y}, Form);
    return Form->Canvas()->Pixels(p.X, p.Y);
  }
  // The colours found in the text row between x0 and x1.
  std::vector<TColor> RowColours(int X0, int X1) {
    // Collects each distinct colour once, in order of first appearance.
    std::vector<TColor> out;
    int top = (Edit->ClientHeight() - LineHeight()) / 2;
    for (int y = top; y < top + LineHeight(); ++y)
      for (int x = X0; x < X1; ++x) {
        TColor c = At(x, y);
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
      }
    return out;
  }
  int LineHeight() {
    Form->Canvas()->Font()->Assign(Edit->Font());
    return Form->Canvas()->TextHeight("Wg");
  }
};

// Focused, the first three W's show highlight and highlight-text colours, and the rest shows no
// highlight. After focus leaves, with HideSelection on by default, neither highlight nor button
// face appears. With HideSelection off, the unfocused selection shows button face with the font
// colour.
TEST_F(EditPaintTest, SelectionColoursFollowFocusAndHideSelection) {
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 60, 100, 21);
  Start("WWWWWW");
  Edit->SetSelStart(0);
  Edit->SetSelLength(3);
  Application->ProcessMessages();
  auto selColours = RowColours(XAfter(""), XAfter("WWW"));
  EXPECT_NE(std::find(selColours.begin(), selColours.end(), ColorToRGB(clHighlight)), selColours.end());
  EXPECT_NE(std::find(selColours.begin(), selColours.end(), ColorToRGB(clHighlightText)), selColours.end());
  // Starting one pixel past the boundary keeps the last selected column out of the check.
  auto rest = RowColours(XAfter("WWW") + 1, XAfter("WWWWWW"));
  EXPECT_EQ(std::find(rest.begin(), rest.end(), ColorToRGB(clHighlight)), rest.end());

  other->SetFocus();
  Application->ProcessMessages();
  auto hidden = RowColours(XAfter(""), XAfter("WWW"));
  EXPECT_EQ(std::find(hidden.begin(), hidden.end(), ColorToRGB(clHighlight)), hidden.end());
  EXPECT_EQ(std::find(hidden.begin(), hidden.end(), ColorToRGB(clBtnFace)), hidden.end());

  Edit->SetHideSelection(false);
  Application->ProcessMessages();
  auto shown = RowColours(XAfter(""), XAfter("WWW"));
  EXPECT_NE(std::find(shown.begin(), shown.end(), ColorToRGB(clBtnFace)), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), ColorToRGB(Edit->Font()->Color())), shown.end());
}

TEST_F(EditPaintTest, PasswordCharIsDrawnInPlaceOfEachCharacter) {
  // Lets pending paints run, then reads every client pixel row by row, so two snapshots compare
  // the whole client area.
  auto snapshot = [&] {
    Application->ProcessMessages();
    std::vector<TColor> px;
    for (int y = 0; y < Edit->ClientHeight(); ++y)
      for (int x = 0; x < Edit->ClientWidth(); ++x) px.push_back(At(x, y));
    return px;
  };
  // The masked text must paint exactly like four plain '#' characters, so each character draws one
  // mask, tab and multi-byte characters included.
  Edit->SetText("#\xC3\xA4\t#");
  Edit->SetPasswordChar(U'#');
  auto masked = snapshot();
  Edit->SetPasswordChar(0);
  Edit->SetText("####");
  EXPECT_EQ(snapshot(), masked);
}

// The text row holds exactly two colours, grey text and the edit's own colour, so the font colour
// and the default window colour must not appear in it.
TEST_F(EditPaintTest, DisabledTextIsGreyOnTheEditColour) {
  Start("Disabled");
  Edit->SetColor(0xE0E0E0);
  Edit->SetEnabled(false);
  Application->ProcessMessages();
  auto colours = RowColours(0, Edit->ClientWidth());
  std::sort(colours.begin(), colours.end());
  std::vector<TColor> want{ColorToRGB(clGrayText), 0xE0E0E0};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(colours, want);
}

// With a red font, the caret at the start of an empty text shows red. It is hidden at 500 ms and
// shown again at 1000 ms. After five more seconds it rests shown with no timer running, typing
// starts a timer again, and once the edit loses focus, no caret is drawn where it would now be,
// after "a".
TEST_F(EditPaintTest, CaretBlinksWhileFocusedAndRestsAfterFiveSeconds) {
  Edit->Font()->SetColor(clRed);
  Start("");
  Application->ProcessMessages();
  int cx = XAfter(""), cy = Edit->ClientHeight() / 2;
  EXPECT_TRUE(PixelIs(Form->Canvas(), Edit->ClientToParent({cx, cy}, Form).X, Edit->ClientToParent({cx, cy}, Form).Y, clRed));
  Application->AdvanceTime(500);
  EXPECT_EQ(At(cx, cy), ColorToRGB(clWindow)) << "hidden half the time";
  Application->AdvanceTime(500);
  EXPECT_EQ(At(cx, cy), ColorToRGB(clRed));
  Application->AdvanceTime(5000);
  EXPECT_EQ(At(cx, cy), ColorToRGB(clRed)) << "shown while resting";
  EXPECT_EQ(vcl::detail::TimerCount(), 0u) << "no timer while resting";
  Automation::TypeText(Edit, "a");
  EXPECT_EQ(vcl::detail::TimerCount(), 1u) << "input wakes the caret";
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 60, 100, 21);
  other->SetFocus();
  Application->ProcessMessages();
  int cx2 = XAfter("a");
  EXPECT_EQ(At(cx2, cy), ColorToRGB(clWindow)) << "no caret without the focus";
}

// When the application refuses timers, the caret stays shown, with no blinking.
TEST_F(EditPaintTest, NoTimerMeansASteadyCaret) {
  Application->SetRefuseTimers(true);
  Edit->Font()->SetColor(clRed);
  Start("");
  Application->AdvanceTime(500);
  EXPECT_EQ(At(XAfter(""), Edit->ClientHeight() / 2), ColorToRGB(clRed));
}

}  // namespace
