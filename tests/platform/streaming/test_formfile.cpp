// Form files: round trips of the platform controls, the reader's errors, Loaded after the whole
// file, events bound by name, references between components and the undo of a failed read.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/platform_test.h"
#include "vcl/automation.h"
#include "vcl/buttons.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/grids.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"

using namespace vcl;

namespace {

// The fixture adds nothing to PlatformTest. It only gives these tests their own suite name.
class FormFileTest : public testsupport::PlatformTest {};

// Every published property of A and B (sub-objects included) is equal; events compare by the
// names of their bound handlers.
void ExpectSameProperties(TObject* A, TObject* B, const TClassInfo* Cls, const std::string& Where) {
  // Inside this void helper, ASSERT only returns from the current call, so a missing class stops
  // one branch of the recursion.
  ASSERT_NE(Cls, nullptr) << Where;
  for (const TPropInfo* p : Cls->Properties()) {
    // Object-valued properties such as Font are compared member by member under a dotted path like
    // "Memo1.Font.Name". Every other kind is compared through the value Get returns.
    if (p->Kind == pkClass) {
      ExpectSameProperties(p->GetObject(A), p->GetObject(B), p->SubClass(), Where + "." + p->Name);
    } else {
      EXPECT_TRUE(p->Get(A) == p->Get(B)) << Where << "." << p->Name;
    }
  }
}

// The same components under the same names with the same properties.
void ExpectSameForm(TComponent* A, TComponent* B) {
  ExpectSameProperties(A, B, ClassInfoOf(A), A->Name());
  // The loop below indexes A's components and looks each one up in B, so the counts must match
  // before it runs.
  ASSERT_EQ(A->ComponentCount(), B->ComponentCount());
  for (int i = 0; i < A->ComponentCount(); ++i) {
    TComponent* a = A->Components(i);
    // Components are matched by name, not by position, so B may hold them in another order.
    TComponent* b = B->FindComponent(a->Name());
    ASSERT_NE(b, nullptr) << a->Name();
    EXPECT_EQ(ClassInfoOf(a), ClassInfoOf(b)) << a->Name();
    // Parents are compared by name, with an empty string for a component without one, such as a
    // timer.
    EXPECT_EQ(a->GetParentComponent() != nullptr ? a->GetParentComponent()->Name() : "",
              b->GetParentComponent() != nullptr ? b->GetParentComponent()->Name() : "")
        << a->Name();
    ExpectSameProperties(a, b, ClassInfoOf(a), a->Name());
  }
}

// The function-local static bitmap is the same object on every call. It is repainted each time:
// red, with one blue pixel at (1, 1), which ReadsEveryValueKind checks after reading it back.
TBitmap* SmallGlyph() {
  static TBitmap bmp(4, 3);
  bmp.Canvas()->Brush()->SetColor(clRed);
  bmp.Canvas()->FillRect(TRect(0, 0, 4, 3));
  bmp.Canvas()->SetPixels(1, 1, clBlue);
  return &bmp;
}

// A control of each class with settings away from the initial ones.
struct ControlCase {
  const char* Name;
  std::function<TControl*(TForm* Form, TWinControl* Parent)> Make;
};

const ControlCase kControls[] = {
    {"TEdit",
     [](TForm* f, TWinControl* p) {
       auto* e = new TEdit(f);
       e->SetName("Edit1");
       e->SetParent(p);
       // An auto-sized edit takes its height from its font, so a height of its own needs AutoSize off.
       e->SetAutoSize(false);
       e->SetBounds(8, 9, 150, 23);
       // The text holds a single quote, double quotes, a tab, a two-byte UTF-8 character and more
       // than 64 bytes.
       e->SetText("It's a \"test\"\twith tab, caf\xC3\xA9 and a long tail that goes on past sixty-four bytes");
       e->SetMaxLength(99);
       e->SetPasswordChar(U'*');
       e->SetCharCase(ecUpperCase);
       e->SetReadOnly(true);
       e->SetHint("Type here");
       e->SetShowHint(true);
       e->SetTag(-7);
       return e;
     }},
    {"TMemo",
     [](TForm* f, TWinControl* p) {
       auto* m = new TMemo(f);
       m->SetName("Memo1");
       m->SetParent(p);
       // The lines include an empty one, a quoted word and one that starts with '#'.
       m->Lines()->SetText("first\r\n\r\nthird 'quoted'\r\n#hash\r\n");
       m->SetScrollBars(ssVertical);
       m->SetWordWrap(false);
       m->SetColor(clInfoBk);
       m->Font()->SetName("Courier New");
       m->Font()->SetStyle({fsBold, fsItalic});
       m->Font()->SetColor(TColor(0x00123456));
       return m;
     }},
    {"TLabel",
     [](TForm* f, TWinControl* p) {
       auto* l = new TLabel(f);
       l->SetName("Label1");
       l->SetParent(p);
       l->SetAutoSize(false);
       l->SetCaption("&Name:");
       l->SetAlignment(taRightJustify);
       l->SetLayout(tlCenter);
       l->SetBounds(3, 4, 70, 20);
       l->SetAnchors({akLeft, akBottom});
       l->SetCursor(crHandPoint);
       return l;
     }},
    {"TComboBox",
     [](TForm* f, TWinControl* p) {
       auto* c = new TComboBox(f);
       c->SetName("Combo1");
       c->SetParent(p);
       c->SetStyle(csDropDownList);
       // The items go in first, so index 1 exists when ItemIndex is set.
       c->Items()->SetText("alpha\r\nbeta\r\ngamma\r\n");
       c->SetItemIndex(1);
       c->SetDropDownCount(3);
       c->SetEnabled(false);
       return c;
     }},
    {"TButton",
     [](TForm* f, TWinControl* p) {
       auto* b = new TButton(f);
       b->SetName("Button1");
       b->SetParent(p);
       b->SetCaption("OK");
       b->SetDefault(true);
       b->SetModalResult(mrOk);
       b->SetTabStop(false);
       b->SetVisible(false);
       return b;
     }},
    {"TSpeedButton",
     [](TForm* f, TWinControl* p) {
       auto* s = new TSpeedButton(f);
       s->SetName("Speed1");
       s->SetParent(p);
       s->SetGroupIndex(2);
       s->SetAllowAllUp(true);
       s->SetDown(true);
       s->SetFlat(true);
       s->SetLayout(blGlyphTop);
       s->SetCaption("Go");
       // The glyph is the shared SmallGlyph bitmap.
       s->SetGlyph(SmallGlyph());
       return s;
     }},
    {"TDrawGrid",
     [](TForm* f, TWinControl* p) {
       auto* g = new TDrawGrid(f);
       g->SetName("Draw1");
       g->SetParent(p);
       g->SetColCount(3);
       g->SetFixedCols(0);
       g->SetRowCount(40);
       g->SetDefaultRowHeight(18);
       g->SetOptions({goVertLine, goHorzLine, goRowSelect});
       g->SetScrollBars(ssVertical);
       g->SetAlign(alBottom);
       return g;
     }},
    {"TStringGrid",
     [](TForm* f, TWinControl* p) {
       auto* g = new TStringGrid(f);
       g->SetName("Strings1");
       g->SetParent(p);
       g->SetColCount(8);
       g->SetFixedRows(2);
       g->SetFixedColor(TColor(0x00E0E0E0));
       g->SetGridLineWidth(2);
       return g;
     }},
    {"TPanel",
     [](TForm* f, TWinControl* p) {
       auto* panel = new TPanel(f);
       panel->SetName("Panel1");
       panel->SetParent(p);
       panel->SetCaption("Panel");
       panel->SetBevelInner(bvLowered);
       panel->SetBevelWidth(2);
       panel->SetBorderWidth(3);
       panel->SetAlignment(taLeftJustify);
       panel->SetParentFont(false);
       panel->Font()->SetSize(12);
       return panel;
     }},
    {"TGroupBox",
     [](TForm* f, TWinControl* p) {
       auto* g = new TGroupBox(f);
       g->SetName("Group1");
       g->SetParent(p);
       g->SetCaption("Numbers");
       g->SetBounds(10, 200, 250, 90);
       return g;
     }},
};

class RoundTrip : public FormFileTest, public ::testing::WithParamInterface<ControlCase> {};

// Builds a form with its own settings, a client-aligned Host panel holding the control from the
// table, and a non-visual timer.
TEST_P(RoundTrip, WritingAndReadingGivesTheSameProperties) {
  TForm original(nullptr);
  original.SetName("Form1");
  original.SetCaption("Round trip");
  original.SetClientWidth(400);
  original.SetClientHeight(300);
  original.SetPosition(poScreenCenter);
  auto* panel = new TPanel(&original);
  panel->SetName("Host");
  panel->SetParent(&original);
  panel->SetAlign(alClient);
  GetParam().Make(&original, panel);
  auto* timer = new TTimer(&original);
  timer->SetName("Timer1");
  timer->SetInterval(250);

  std::string text = WriteFormText(&original);
  // The written text is printed with any failure below.
  SCOPED_TRACE(text);
  TForm copy(nullptr);
  ReadFormText(&copy, text);
  ExpectSameForm(&original, &copy);
  // Writing the copy gives the same text again.
  EXPECT_EQ(WriteFormText(&copy), text);
}

// Each instance is named after its class entry, for example TEdit.
INSTANTIATE_TEST_SUITE_P(PlatformControls, RoundTrip, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.Name); });

// The form is written with no properties, the timer T with none, and the edit E with only TabOrder
// and Text. T comes first although E was created first. Lines end in CR LF and indent two spaces
// per level.
TEST_F(FormFileTest, WriterLeavesOutInitialValuesAndNestsChildren) {
  TForm form(nullptr);
  form.SetName("Main");
  auto* edit = new TEdit(&form);
  edit->SetName("E");
  edit->SetParent(&form);
  edit->SetText("x");
  auto* timer = new TTimer(&form);
  timer->SetName("T");
  EXPECT_EQ(WriteFormText(&form),
            "object Main: TForm\r\n"
            "  object T: TTimer\r\n"
            "  end\r\n"
            "  object E: TEdit\r\n"
            "    TabOrder = 0\r\n"
            "    Text = 'x'\r\n"
            "  end\r\n"
            "end\r\n");
}

// Writes two lowercase hex digits per byte, high nibble first.
std::string Hex(const std::vector<uint8_t>& Bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (uint8_t b : Bytes) s += std::string{digits[b >> 4], digits[b & 15]};
  return s;
}

TEST_F(FormFileTest, ReadsEveryValueKind) {
  std::vector<uint8_t> bmp = registry::GetBitmapBytes(SmallGlyph());
  // The first 20 digits (10 bytes) and the rest go on separate lines, so the binary value is read
  // across a line break.
  std::string half = Hex(bmp).substr(0, 20), rest = Hex(bmp).substr(20);
  TForm form(nullptr);
  // The values cover: strings joined from quoted parts, #codes, doubled quotes and a '+'
  // continuation; identifiers; a set with a wrongly cased member; signed hex; a reference forward
  // to E; an empty set; a character code; a negative integer; a boolean; a string list; binary
  // data; and an object with no name.
  ReadFormText(&form,
               "object F: TForm\n"
               "  Caption = 'a'#13#10'b''c' +\n"
               "    'd'#233\n"
               "  Color = clRed\n"
               "  Font.Style = [fsBold, FSITALIC]\n"
               "  Font.Height = -$0C\n"
               "  object L: TLabel\n"
               "    Cursor = crHandPoint\n"
               "    FocusControl = E\n"  // a reference to an object further down
               "    Anchors = []\n"
               "  end\n"
               "  object E: TEdit\n"
               "    PasswordChar = #8226\n"
               "    Color = -16777201\n"
               "    Enabled = false\n"
               "  end\n"
               "  object M: TMemo\n"
               "    Lines.Strings = (\n"
               "      'one'\n"
               "      'two' + 'too')\n"
               "  end\n"
               "  object S: TSpeedButton\n"
               "    Glyph.Data = {\n"
               "      " + half + "\n"
               "      " + rest + "}\n"
               "  end\n"
               "  object TTimer\n"
               "    Interval = 0\n"
               "  end\n"
               "end\n");
  EXPECT_EQ(form.Name(), "F");
  // 'a'#13#10'b''c' plus 'd'#233 gives a, CR LF, b'c, d, and then character 233 as the two UTF-8
  // bytes C3 A9.
  EXPECT_EQ(form.Caption(), "a\r\nb'cd\xC3\xA9");
  EXPECT_EQ(form.Color(), clRed);
  EXPECT_EQ(form.Font()->Style(), (TFontStyles{fsBold, fsItalic}));
  // -$0C is minus hex C, which is -12.
  EXPECT_EQ(form.Font()->Height(), -12);
  auto* l = dynamic_cast<TLabel*>(form.FindComponent("L"));
  auto* e = dynamic_cast<TEdit*>(form.FindComponent("E"));
  auto* m = dynamic_cast<TMemo*>(form.FindComponent("M"));
  auto* s = dynamic_cast<TSpeedButton*>(form.FindComponent("S"));
  ASSERT_TRUE(l && e && m && s);
  EXPECT_EQ(l->Parent(), &form);
  EXPECT_EQ(l->Cursor(), crHandPoint);
  EXPECT_EQ(l->FocusControl(), e);
  EXPECT_TRUE(l->Anchors().Empty());
  EXPECT_EQ(e->PasswordChar(), U'\u2022');
  // The negative number given for Color reads back equal to clBtnFace.
  EXPECT_EQ(e->Color(), clBtnFace);
  EXPECT_FALSE(e->Enabled());
  // 'two' + 'too' join into one line.
  EXPECT_EQ(m->Lines()->Text(), "one\r\ntwotoo\r\n");
  EXPECT_EQ(s->Glyph()->Width(), 4);
  EXPECT_EQ(s->Glyph()->Canvas()->Pixels(1, 1), clBlue);
  // L, E, M, S and the unnamed timer make five. The timer, last in the file, is at index 4.
  ASSERT_EQ(form.ComponentCount(), 5);
  EXPECT_NE(dynamic_cast<TTimer*>(form.Components(4)), nullptr);
  EXPECT_EQ(form.Components(4)->Name(), "");
}

// '//' starts a comment outside quotes, and ClientHeight given before BorderStyle still ends at
// 200.
TEST_F(FormFileTest, CommentsAndTheOrderOfAFormsSizeDoNotMatter) {
  TForm form(nullptr);
  ReadFormText(&form,
               "// a form file\n"
               "object F: TForm // the root\n"
               "  ClientWidth = 300\n"
               "  ClientHeight = 200 // set after the border style below\n"
               "  BorderStyle = bsDialog\n"
               "  Caption = 'http://example.org' // not a comment inside quotes\n"
               "end // done\n");
  EXPECT_EQ(form.ClientWidth(), 300);
  EXPECT_EQ(form.ClientHeight(), 200);
  EXPECT_EQ(form.BorderStyle(), bsDialog);
  EXPECT_EQ(form.Caption(), "http://example.org");
}

TEST_F(FormFileTest, CreatesTheRootByItsClassName) {
  TForm owner(nullptr);
  // The root class comes from the text. The panel is owned by owner, and the button inside it is
  // owned by the panel.
  TComponent* c = CreateFromFormText("object P: TPanel\n  Caption = 'made'\n  object B: TButton\n  end\nend", &owner);
  auto* panel = dynamic_cast<TPanel*>(c);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Owner(), &owner);
  EXPECT_EQ(panel->Caption(), "made");
  EXPECT_EQ(panel->ControlCount(), 1);
  EXPECT_EQ(panel->Controls(0)->Owner(), panel);
  // An unknown class throws and adds nothing to owner, which still holds only the panel.
  EXPECT_THROW(CreateFromFormText("object X: TNoSuch\nend", &owner), EReadError);
  EXPECT_EQ(owner.ComponentCount(), 1);
}

// Each malformed file and the exact error it gives.
struct BadCase {
  const char* Text;
  const char* Error;
};

// Each message starts with "Line N: ", where N is the line of the offending token. Errors tied to
// a property add a "Class.Property: " path, and errors tied to a class add "Class: ".
const BadCase kBadFiles[] = {
    {"", "Line 1: 'object' expected but end of file found"},
    {"objekt F: TForm\nend", "Line 1: 'object' expected but 'objekt' found"},
    {"object : TForm\nend", "Line 1: Component name expected but ':' found"},
    {"object F: \n 12\nend\n", "Line 2: Class name expected but '1' found"},
    {"object F: TForm\n  Caption 'x'\nend", "Line 2: '=' expected but ''' found"},
    {"object F: TForm\n  Caption = 'x\nend", "Line 2: Unterminated string"},
    {"object F: TForm\n  Caption = 'x' +\n  12\nend", "Line 3: String expected but '1' found"},
    {"object F: TForm\n  Caption = #1114112\nend", "Line 2: Invalid character code #1114112"},
    {"object F: TForm\n  Caption = #\nend", "Line 2: Character code expected after '#'"},
    {"object F: TForm\n  Tag = 99999999999999999999\nend", "Line 2: Number out of range"},
    {"object F: TForm\n  Tag = 12abc\nend", "Line 2: Invalid number"},
    {"object F: TForm\n  Tag = $\nend", "Line 2: Hexadecimal digits expected after '$'"},
    {"object F: TForm\n  Font.Style = [fsBold,]\nend", "Line 2: Identifier expected but ']' found"},
    {"object F: TForm\n  Font.Style = [fsBold\nend", "Line 3: ']' expected but 'end' found"},
    {"object F: TForm\n  Tag = ?\nend", "Line 2: Value expected but '?' found"},
    {"object F: TForm\n  object S: TSpeedButton\n    Glyph.Data = {4}\n  end\nend",
     "Line 3: Binary data has an odd number of digits"},
    {"object F: TForm\n  object S: TSpeedButton\n    Glyph.Data = {\n 42 4G}\n  end\nend",
     "Line 4: Hexadecimal digit expected but 'G' found"},
    {"object F: TForm\n  Tag = 1\n", "Line 3: Property, 'object' or 'end' expected but end of file found"},
    {"object F: TForm\nend\nend", "Line 3: End of file expected but 'end' found"},
    {"object F: TForm\n  object M: TMemo\n    Lines.Strings = ('a'\n", "Line 4: ')' expected but end of file found"},
    {"object F: TFrom\nend", "Line 1: Class TFrom not found"},
    {"object F: TForm\n  Caption = #00000065\nend", "Line 2: Character code #0000006... has more than 7 digits"},
    {"object F: TForm\n  object B: TButton\n    PopupMenu = L\n  end\n  object L: TLabel\n  end\nend",
     "Line 3: TButton.PopupMenu: Component 'L' has the wrong class"},
    // A handler offered for one sender class is not bound to another's event.
    {"object F: TForm\n  object L: TLabel\n    OnClick = TimerTick\n  end\nend",
     "Line 3: TLabel.OnClick: Handler TimerTick takes a TTimer, not a TLabel"},
    {"object F: TEdit\nend", "Line 1: TEdit: Cannot read into a TForm"},
    {"object F: TForm\n  object X: TFont\n  end\nend", "Line 2: TFont: Not a component class"},
    {"object F: TForm\n  object L: TLabel\n    object B: TButton\n    end\n  end\nend",
     "Line 3: TButton: A TLabel cannot contain controls"},
    {"object F: TForm\n  object A: TEdit\n  end\n  object a: TLabel\n  end\nend",
     "Line 4: TLabel: A component named a already exists"},
    {"object 9F: TForm\nend", "Line 1: Component name expected but '9' found"},
    {"object F: TForm\n  Captoin = 'x'\nend", "Line 2: TForm.Captoin: Unknown property"},
    {"object F: TForm\n  Font.Nmae = 'x'\nend", "Line 2: TForm.Font.Nmae: Unknown property"},
    {"object F: TForm\n  Caption.Text = 'x'\nend", "Line 2: TForm.Caption.Text: Unknown property"},
    {"object F: TForm\n  Tag = 'x'\nend", "Line 2: TForm.Tag: Integer value expected"},
    {"object F: TForm\n  Caption = 12\nend", "Line 2: TForm.Caption: String value expected"},
    {"object F: TForm\n  KeyPreview = 1\nend", "Line 2: TForm.KeyPreview: True or False expected"},
    {"object F: TForm\n  Position = poMiddle\nend", "Line 2: TForm.Position: Invalid value 'poMiddle' for TPosition"},
    {"object F: TForm\n  Font.Style = [fsHuge]\nend", "Line 2: TForm.Font.Style: Invalid value 'fsHuge' for TFontStyle"},
    {"object F: TForm\n  Font.Style = fsBold\nend", "Line 2: TForm.Font.Style: Set value expected"},
    {"object F: TForm\n  Color = clBlurple\nend", "Line 2: TForm.Color: Invalid value 'clBlurple' for TColor"},
    {"object F: TForm\n  Color = 4294967296\nend", "Line 2: TForm.Color: Value 4294967296 out of range"},
    {"object F: TForm\n  Font = 'Arial'\nend", "Line 2: TForm.Font: Cannot assign to an object property"},
    {"object F: TForm\n  object E: TEdit\n    MaxLength = 3000000000\n  end\nend",
     "Line 3: TEdit.MaxLength: Value 3000000000 out of range"},
    {"object F: TForm\n  object E: TEdit\n    PasswordChar = 'ab'\n  end\nend",
     "Line 3: TEdit.PasswordChar: One-character string expected"},
    {"object F: TForm\n  object M: TMemo\n    Lines.Strings = ('a' 1)\n  end\nend",
     "Line 3: TMemo.Lines.Strings: List of strings expected"},
    {"object F: TForm\n  OnCreate = 'FormCreate'\nend", "Line 2: TForm.OnCreate: Handler name expected"},
    {"object F: TForm\n  OnCreate = FormCreate\nend", "Line 2: TForm.OnCreate: Handler 'FormCreate' not found"},
    {"object F: TForm\n  OnCreate = KeyHandler\nend", "Line 2: TForm.OnCreate: Handler 'KeyHandler' does not fit this event"},
    {"object F: TForm\n  object L: TLabel\n    FocusControl = Nobody\n  end\nend",
     "Line 3: TLabel.FocusControl: Component 'Nobody' not found"},
    {"object F: TForm\n  object L: TLabel\n    FocusControl = L2\n  end\n  object L2: TLabel\n  end\nend",
     "Line 3: TLabel.FocusControl: Component 'L2' has the wrong class"},
    {"object F: TForm\n  object G: TStringGrid\n    FixedCols = 5\n  end\nend",
     "Line 3: TStringGrid.FixedCols: Fixed column count must be less than column count"},
};

class BadFile : public FormFileTest, public ::testing::WithParamInterface<BadCase> {};

// The form starts with a name and a caption, and the handler set holds KeyHandler, a key event,
// and TimerTick, a notify event for TTimer senders. After each error the form must be exactly as
// it was and out of the loading state.
TEST_P(BadFile, RaisesTheExactErrorAndChangesNothing) {
  TForm form(nullptr);
  form.SetName("Before");
  form.SetCaption("kept");
  TEventHandlers handlers;
  handlers.Add<TKeyEvent>("KeyHandler", [](TObject*, WORD&, TShiftState) {})
      .Add<TNotifyEvent, TTimer>("TimerTick", [](TObject*) { ADD_FAILURE() << "bound to another class"; });
  try {
    ReadFormText(&form, GetParam().Text, handlers);
    FAIL() << "no error";
  } catch (const EFormReadError& e) {
    EXPECT_EQ(e.Message(), GetParam().Error);
    // rfind from position 0 returning 0 means the message starts with "Line <Line()>: ", so Line()
    // agrees with the text.
    EXPECT_EQ(e.Message().rfind("Line " + std::to_string(e.Line()) + ": ", 0), 0u);
  }
  EXPECT_EQ(form.ComponentCount(), 0);
  EXPECT_EQ(form.Name(), "Before");
  EXPECT_EQ(form.Caption(), "kept");
  EXPECT_FALSE(form.ComponentState().Contains(csLoading));
}

INSTANTIATE_TEST_SUITE_P(Table, BadFile, ::testing::ValuesIn(kBadFiles));

// What a hostile file costs is bounded: the text's size, and the length of the error message
// however long the names it quotes.
TEST_F(FormFileTest, HostileSizesEndInShortErrors) {
  // 100000 "Font." segments make one huge property path. Its error must still quote only a short
  // start of it.
  std::string path = "object F: TForm\n  ";
  for (int i = 0; i < 100000; ++i) path += "Font.";
  path += "Size = 1\nend\n";
  std::string big = "object F: TForm\n  Caption = '";
  big.append(kMaxFormFileSize, 'x');
  big += "'\nend\n";
  struct Case {
    const std::string* text;
    const char* start;
  };
  const Case cases[] = {{&path, "Line 2: TForm.Font.Font.Font."},
                        {&big, "Line 1: Form file too large: 16777251 bytes (at most 16777216)"}};
  for (const Case& c : cases) {
    TForm form(nullptr);
    try {
      ReadFormText(&form, *c.text);
      ADD_FAILURE() << "read";
    } catch (const EFormReadError& e) {
      EXPECT_EQ(e.Message().rfind(c.start, 0), 0u) << e.Message().substr(0, 200);
      // Each message, whatever it quotes, stays under 600 bytes.
      EXPECT_LT(e.Message().size(), 600u);
    }
  }
}

// Signs on INF and NAN read alike: -NAN is a NaN as -INF is an infinity.
TEST_F(FormFileTest, SignedInfinitiesAndNaNsParse) {
  // ParseFormText only builds the tree, so properties A to D need not exist on TForm.
  const TFormObject tree = ParseFormText("object F: TForm\n  A = -INF\n  B = -NAN\n  C = +NAN\n  D = +INF\nend\n");
  ASSERT_EQ(tree.Properties.size(), 4u);
  for (const TFormProperty& p : tree.Properties) EXPECT_EQ(p.Value.Kind, TFormValue::vkFloat) << p.Name;
  EXPECT_EQ(tree.Properties[0].Value.Float, -HUGE_VALL);
  EXPECT_TRUE(std::isnan(tree.Properties[1].Value.Float));
  EXPECT_TRUE(std::isnan(tree.Properties[2].Value.Float));
  EXPECT_EQ(tree.Properties[3].Value.Float, HUGE_VALL);
}

// The form starts with its own caption, color, font, an empty name and one edit. The failed read
// must restore all of these and free P, E and S.
TEST_F(FormFileTest, AFailedBuildPutsTheRootBackAndFreesWhatItMade) {
  TForm form(nullptr);
  form.SetCaption("old");
  form.SetColor(clGreen);
  form.Font()->SetName("Arial");
  auto* keep = new TEdit(&form);
  keep->SetName("Keep");
  keep->SetParent(&form);
  // The grid's setter refuses the fixed count only once the form and two controls are built.
  EXPECT_THROW(ReadFormText(&form,
                            "object G: TForm\n"
                            "  Caption = 'new'\n"
                            "  Color = clRed\n"
                            "  Font.Name = 'Courier New'\n"
                            "  object P: TPanel\n"
                            "    object E: TEdit\n"
                            "    end\n"
                            "  end\n"
                            "  object S: TStringGrid\n"
                            "    ColCount = 2\n"
                            "    FixedCols = 2\n"
                            "  end\n"
                            "end"),
               EReadError);
  EXPECT_EQ(form.Caption(), "old");
  EXPECT_EQ(form.Color(), clGreen);
  EXPECT_EQ(form.Font()->Name(), "Arial");
  EXPECT_EQ(form.Name(), "");
  ASSERT_EQ(form.ComponentCount(), 1);
  EXPECT_EQ(form.Components(0), keep);
  EXPECT_EQ(form.ControlCount(), 1);
}

// Records what it sees when Loaded comes.
class TLoadProbe : public TGraphicControl {
 public:
  explicit TLoadProbe(TComponent* AOwner) : TGraphicControl(AOwner) {}
  int Value() const { return FValue; }
  void SetValue(int V) {
    FValue = V;
    LoadingWhenSet = ComponentState().Contains(csLoading);
  }
  void Loaded() override {
    TGraphicControl::Loaded();
    ++LoadedCalls;
    // Every probe of the file has its value by now, the last one included.
    TComponent* last = Owner()->FindComponent("P3");
    // The cast takes P3 to be a TLoadProbe, and -1 stands for no P3 at all.
    SeenLastValue = last != nullptr ? static_cast<TLoadProbe*>(last)->Value() : -1;
    Log->push_back(Name());
  }
  int LoadedCalls = 0;
  int SeenLastValue = 0;
  bool LoadingWhenSet = false;
  // The log is shared by every probe. The test points it at a local vector and clears it
  // afterwards.
  static inline std::vector<std::string>* Log = nullptr;

 private:
  int FValue = 0;
};

// Runs at static initialization. It makes TLoadProbe readable by class name, with a Value property
// read and written through Value and SetValue.
const TClassRegistration ProbeRegistration(
    [] { RegisterClass<TLoadProbe, TControl>("TLoadProbe").Prop("Value", &TLoadProbe::Value, &TLoadProbe::SetValue, 0); });

// P2 sits inside a panel, yet Loaded still runs in file order. Each probe sees P3's value 3, so
// Loaded comes only after every value is read, and each value was set during loading.
TEST_F(FormFileTest, LoadedComesOncePerComponentAfterTheWholeFile) {
  std::vector<std::string> log;
  TLoadProbe::Log = &log;
  TForm form(nullptr);
  ReadFormText(&form,
               "object F: TForm\n"
               "  object P1: TLoadProbe\n    Value = 1\n  end\n"
               "  object Box: TPanel\n"
               "    object P2: TLoadProbe\n      Value = 2\n    end\n"
               "  end\n"
               "  object P3: TLoadProbe\n    Value = 3\n  end\n"
               "end\n");
  for (const char* name : {"P1", "P2", "P3"}) {
    auto* p = static_cast<TLoadProbe*>(form.FindComponent(name));
    EXPECT_EQ(p->LoadedCalls, 1) << name;
    EXPECT_EQ(p->SeenLastValue, 3) << name;
    EXPECT_TRUE(p->LoadingWhenSet) << name;
    EXPECT_FALSE(p->ComponentState().Contains(csLoading)) << name;
  }
  EXPECT_EQ(log, (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_FALSE(form.ComponentState().Contains(csLoading));
  EXPECT_FALSE(form.FindComponent("Box")->ComponentState().Contains(csLoading));
  TLoadProbe::Log = nullptr;
}

TEST_F(FormFileTest, EventsAreBoundByNameAndWrittenBack) {
  // MakeForm gives a shown form, so the timer and input work right after the read.
  auto form = testsupport::MakeForm(200, 100);
  int clicks = 0, ticks = 0;
  std::string keys;
  TEventHandlers handlers;
  handlers.Add<TNotifyEvent>("ButtonClick", [&](TObject* Sender) { clicks += Sender != nullptr; })
      .Add<TNotifyEvent>("Tick", [&](TObject*) { ++ticks; })
      .Add<TKeyPressEvent>("EditKeyPress", [&](TObject*, char32_t& Key) { keys += static_cast<char>(Key); });
  // "buttonclick" differs in case from the registered "ButtonClick", so handler names match
  // without regard to case.
  const char* text =
      "object F: TForm\n"
      "  object T: TTimer\n    Interval = 100\n    OnTimer = Tick\n  end\n"
      "  object B: TButton\n    OnClick = buttonclick\n  end\n"
      "  object E: TEdit\n    Left = 80\n    OnKeyPress = EditKeyPress\n  end\n"
      "end\n";
  // Reading into the shown form: its components work at once.
  ReadFormText(form.get(), text, handlers);
  auto* b = static_cast<TButton*>(form->FindComponent("B"));
  // The handler counts a click only when it has a sender.
  Automation::Click(b);
  EXPECT_EQ(clicks, 1);
  // 350 ms at a 100 ms interval gives 3 ticks.
  Application->AdvanceTime(350);
  EXPECT_EQ(ticks, 3);
  auto* e = static_cast<TEdit*>(form->FindComponent("E"));
  e->SetFocus();
  Automation::TypeText(e, "hi");
  EXPECT_EQ(keys, "hi");

  std::string written = WriteFormText(form.get());
  // The handler name is written back as it was spelled in the file.
  EXPECT_NE(written.find("OnClick = buttonclick\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("OnTimer = Tick\r\n"), std::string::npos);
  EXPECT_NE(written.find("OnKeyPress = EditKeyPress\r\n"), std::string::npos);
  // A handler set in code has no name in the file.
  b->SetOnClick([](TObject*) {});
  EXPECT_EQ(WriteFormText(form.get()).find("OnClick"), std::string::npos);
}

}  // namespace

namespace {

// With IgnoreUnknown, an unknown name leaves the event empty, and known names are still bound.
TEST_F(FormFileTest, AViewerMayLeaveUnknownHandlersUnbound) {
  TForm form(nullptr);
  int clicks = 0;
  TEventHandlers handlers;
  handlers.Add<TNotifyEvent>("Known", [&](TObject*) { ++clicks; }).SetIgnoreUnknown(true);
  ReadFormText(&form,
               "object F: TForm\n  object A: TButton\n    OnClick = Unknown\n  end\n"
               "  object B: TButton\n    OnClick = Known\n  end\nend",
               handlers);
  EXPECT_FALSE(static_cast<TButton*>(form.FindComponent("A"))->OnClick());
  // B's handler is the bound "Known" one, so calling it directly counts a click.
  static_cast<TButton*>(form.FindComponent("B"))->OnClick()(nullptr);
  EXPECT_EQ(clicks, 1);
  // A handler of the wrong type is still an error.
  handlers.Add<TKeyEvent>("Key", [](TObject*, WORD&, TShiftState) {});
  TForm other(nullptr);
  // Key is a key event and OnShow needs another type, so a type mismatch throws even when unknown
  // names are ignored.
  EXPECT_THROW(ReadFormText(&other, "object F: TForm\n  OnShow = Key\nend", handlers), EReadError);
}

}  // namespace
