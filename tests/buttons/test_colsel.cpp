// TColSel: entries and palettes with their names, selection by keys and by the list, the colour
// dialog on an editable entry's bar, item drawing, limits, and form files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buttons/orv_colsel.h"
#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/automation.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;
using testsupport::PixelIs;

namespace {

// The fixture gives each test a 300 x 400 form holding one TColSel at (10, 10), sized 160 x 21.
// Every OnChange call increments Changes, so a test can tell user selections from changes the
// program makes.
class ColSelTest : public testsupport::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    FormHolder = testsupport::MakeForm(300, 400);
    Form = FormHolder.get();
    // Sel is a raw pointer with the form as its owner. Resetting FormHolder in TearDown is the
    // only release path shown.
    Sel = new TColSel(Form);
    Sel->SetBounds(10, 10, 160, 21);
    Sel->SetParent(Form);
    Sel->SetOnChange([this](TObject*) { ++Changes; });
    Application->ProcessMessages();
  }
  void TearDown() override {
    // The form is destroyed before the base tear-down, which is the reverse of the order SetUp
    // used.
    FormHolder.reset();
    PlatformTest::TearDown();
  }
  // Answers the colour dialog: records the colour it was preset with and picks Pick, or cancels.
  void AnswerDialog(TColor Pick, bool Confirm = true) {
    // Each call replaces the handler set before it, so a second AnswerDialog in the same test
    // changes the answer. Pick and Confirm are captured by value, so the handler outlives this
    // call.
    Application->SetDialogHandler([this, Pick, Confirm](TComponent* Dialog) {
      auto* d = dynamic_cast<TColorDialog*>(Dialog);
      // Any dialog that is not a colour dialog gets false.
      if (d == nullptr) return false;
      // Presets receives the colour the control preset into the dialog. Its size therefore counts
      // how many colour dialogs were shown.
      Presets.push_back(d->Color());
      d->SetColor(Pick);
      return Confirm;
    });
  }
  // Gives the vertical middle of the field. For example, Top 3 and Height 15 give 3 + 15 / 2 = 10.
  // Clicks at this row hit the colour bar at x 8 and the name at x 100.
  int FieldMid() { return Sel->FieldRect().Top + Sel->FieldRect().Height() / 2; }
  std::unique_ptr<TForm> FormHolder;
  TForm* Form = nullptr;
  TColSel* Sel = nullptr;
  int Changes = 0;
  std::vector<TColor> Presets;
};

TEST_F(ColSelTest, ANewSelectorListsTheFirstTwentyColours) {
  EXPECT_EQ(Sel->Style(), csOwnerDrawFixed);
  EXPECT_FALSE(Sel->Sorted());
  EXPECT_EQ(Sel->NumColors(), 20);
  ASSERT_EQ(Sel->Items()->Count(), 20);
  for (int i = 1; i <= 20; ++i) {
    // Colors and ColorNames are 1-based while Items is 0-based, so entry i is item i - 1.
    EXPECT_EQ(Sel->Colors(i), PredefinedColors(i));
    EXPECT_EQ(Sel->ColorNames(i), ColorToString(PredefinedColors(i)));
    EXPECT_EQ(Sel->Items()->Strings(i - 1), Sel->ColorNames(i));
    EXPECT_FALSE(Sel->ColorEditAllowed(i));
  }
  // This pins one name, so a reordering of the predefined table shows up here.
  EXPECT_EQ(Sel->ColorNames(17), "clMoneyGreen");
  EXPECT_EQ(Sel->ItemIndex(), 0);
  EXPECT_EQ(Sel->SelColor(), clBlack);
  EXPECT_EQ(Sel->SelColorID(), "clBlack");
}

TEST_F(ColSelTest, PaletteLoadersNameEveryEntryThroughTheEvent) {
  struct Case {
    void (*Load)(TColSel*);
    int Count, First;
  };
  // Each case holds the loader, how many entries it makes, and which PredefinedColors index its
  // first entry has. The system palette starts at 21, so its entry k is PredefinedColors(20 + k).
  const std::vector<Case> cases = {{[](TColSel* s) { s->LoadBasicVGAPalette(); }, 16, 1},
                                   {[](TColSel* s) { s->LoadExtendedPalette(); }, 20, 1},
                                   {[](TColSel* s) { s->LoadStandardPalette(); }, 47, 1},
                                   {[](TColSel* s) { s->LoadWindowsSystemPalette(); }, 27, 21}};
  int renamed = 0;
  // The handler receives Name by reference, so it can rewrite the name. Because loading passes
  // every entry through it, renamed must equal the entry count.
  Sel->SetOnColorNameChange([&](TObject*, std::string& Name) {
    ++renamed;
    if (Name == "clRed") Name = "Signal red";
  });
  for (const Case& c : cases) {
    // Blue is selected first to show that each load resets the selection to entry 1 (item 0),
    // whatever was selected before.
    Sel->SetSelColor(clBlue);
    renamed = 0;
    c.Load(Sel);
    EXPECT_EQ(renamed, c.Count);
    EXPECT_EQ(Sel->NumColors(), c.Count);
    EXPECT_EQ(Sel->Items()->Count(), c.Count);
    EXPECT_EQ(Sel->SelColorIndex(), 1);
    EXPECT_EQ(Sel->ItemIndex(), 0);
    for (int k = 1; k <= c.Count; ++k) EXPECT_EQ(Sel->Colors(k), PredefinedColors(c.First + k - 1));
  }
  // These checks run after the loop, so they read the system palette, the last one loaded.
  EXPECT_EQ(Sel->ColorNames(1), "clScrollBar");
  EXPECT_EQ(Sel->ColorNames(16), "clBtnFace");
  EXPECT_EQ(Sel->ColorNames(27), "clGradientInactiveCaption");
  // In the VGA palette clRed is entry 10. The handler's rename shows both in ColorNames and in
  // item 9.
  Sel->LoadBasicVGAPalette();
  EXPECT_EQ(Sel->ColorNames(10), "Signal red");
  EXPECT_EQ(Sel->Items()->Strings(9), "Signal red");
}

// SetSelColor selects the first entry whose colour matches. When nothing matches, it overwrites
// the selected entry instead.
TEST_F(ColSelTest, SettingSelColorSelectsOrRecolours) {
  Sel->LoadStandardPalette();
  Sel->SetSelColor(clRed);
  EXPECT_EQ(Sel->SelColorIndex(), 10);
  EXPECT_EQ(Sel->ItemIndex(), 9);
  EXPECT_EQ(Sel->SelColorID(), "clRed");
  // White is entry 16 and, as clWindow, 26: the first one wins; a system colour finds its RGB twin.
  Sel->SetSelColor(clWindow);
  EXPECT_EQ(Sel->SelColorIndex(), 16);
  Sel->SetSelColor(0x00D77800);  // clHighlight's value
  EXPECT_EQ(Sel->SelColorIndex(), 34);
  // Not in the list: the selected entry takes it, named by its RGB value.
  Sel->SetSelColor(0x00123456);
  // The index stays 34 because the entry already selected is the one overwritten. Its name becomes
  // $ followed by eight hex digits.
  EXPECT_EQ(Sel->SelColorIndex(), 34);
  EXPECT_EQ(Sel->Colors(34), 0x00123456u);
  EXPECT_EQ(Sel->SelColorID(), "$00123456");
  EXPECT_EQ(Sel->Items()->Strings(33), "$00123456");
  EXPECT_EQ(Changes, 0) << "the program's changes are no user selection";
}

// Indices outside 1..NumColors read as 0, "" or false, and writes to them are dropped. NumColors
// refuses out-of-range counts.
TEST_F(ColSelTest, EntriesOutsideTheListReadEmptyAndIgnoreWrites) {
  EXPECT_EQ(Sel->Colors(0), 0u);
  EXPECT_EQ(Sel->Colors(21), 0u) << "beyond NumColors";
  EXPECT_EQ(Sel->ColorNames(99), "");
  EXPECT_FALSE(Sel->ColorEditAllowed(-1));
  Sel->SetColors(0, clRed);
  Sel->SetColors(21, clRed);
  Sel->SetColorNames(48, "x");
  Sel->SetColorEditAllowed(21, true);
  // Growing the list to 21 exposes entry 21, which shows whether the earlier writes to index 21
  // were kept.
  Sel->SetNumColors(21);
  EXPECT_EQ(Sel->Colors(21), PredefinedColors(21)) << "the write outside left entry 21 alone";
  EXPECT_FALSE(Sel->ColorEditAllowed(21));

  // Inside: a colour keeps its own constant's name; a name is shown as written.
  Sel->SetColors(3, clBtnFace);
  EXPECT_EQ(Sel->ColorNames(3), "clBtnFace");
  Sel->SetColorNames(4, "Sea");
  EXPECT_EQ(Sel->Items()->Strings(3), "Sea");
  Sel->SetSelColor(Sel->Colors(4));
  EXPECT_EQ(Sel->SelColorID(), "Sea");

  // Each of these counts is refused, so NumColors stays 21.
  for (int bad : {0, 48, -5}) Sel->SetNumColors(bad);
  EXPECT_EQ(Sel->NumColors(), 21);
  // Shrinking the list moves the selection back to entry 1, even though the selected entry 4
  // ("Sea") is still inside the new count.
  Sel->SetNumColors(5);
  EXPECT_EQ(Sel->Items()->Count(), 5);
  EXPECT_EQ(Sel->SelColorIndex(), 1);
  // A negative width is refused, and the bar keeps its default width of 30.
  Sel->SetColorBarWidth(-1);
  EXPECT_EQ(Sel->ColorBarWidth(), 30);
}

TEST_F(ColSelTest, KeysSelectEntries) {
  struct Step {
    WORD Key;
    int Index;  // the selected entry afterwards
  };
  // Starting from entry 1, the keys lead to Down 2, Down 3, End 20, Up 19, Home 1, then VK_NEXT
  // (page down) 9, which is eight entries below entry 1.
  const Step steps[] = {{VK_DOWN, 2}, {VK_DOWN, 3}, {VK_END, 20}, {VK_UP, 19}, {VK_HOME, 1}, {VK_NEXT, 9}};
  int expectedChanges = 0;
  for (const Step& s : steps) {
    Automation::Key(Sel, s.Key);
    // Each key moves the selection, so each counts as a user selection and fires OnChange once.
    ++expectedChanges;
    EXPECT_EQ(Sel->SelColorIndex(), s.Index) << s.Key;
    EXPECT_EQ(Sel->ItemIndex(), s.Index - 1);
    EXPECT_EQ(Sel->SelColor(), PredefinedColors(s.Index));
    EXPECT_EQ(Changes, expectedChanges);
  }
  // Keys change the selection in the closed field; none of them opens the list.
  EXPECT_FALSE(Sel->DroppedDown());
}

TEST_F(ColSelTest, AClickInTheOpenListSelects) {
  Automation::Click(Sel, 100, FieldMid());
  ASSERT_TRUE(Sel->DroppedDown());
  // ListItemRect(4), which is entry 5, clNavy, is relative to the list. The test adds ListBounds
  // to it to get the point it clicks on the form.
  const TRect list = Sel->ListBounds(), item = Sel->ListItemRect(4);
  Automation::Click(Form, list.Left + item.Left + 60, list.Top + item.Top + item.Height() / 2);
  EXPECT_FALSE(Sel->DroppedDown());
  EXPECT_EQ(Sel->SelColorIndex(), 5);
  EXPECT_EQ(Sel->SelColor(), clNavy);
  EXPECT_EQ(Changes, 1);
}

TEST_F(ColSelTest, ThePressOnAnEditableBarOpensTheColourDialogFirst) {
  AnswerDialog(0x00123456);
  Sel->SetSelColor(clGreen);
  // SetSelColor(clGreen) selected entry 3, and entry 3 is the one made editable.
  Sel->SetColorEditAllowed(3, true);

  // On the name: the list opens, no dialog.
  Automation::Click(Sel, 100, FieldMid());
  EXPECT_TRUE(Presets.empty());
  EXPECT_TRUE(Sel->DroppedDown());
  Automation::Key(Sel, VK_ESCAPE);
  ASSERT_FALSE(Sel->DroppedDown());

  // On the bar: the dialog, preset with the entry's colour; then the list.
  Application->AdvanceTime(1000);
  Automation::MouseMove(Sel, 8, FieldMid());
  // Hovering at x 8 reports area code 1, the bar.
  EXPECT_EQ(Sel->MouseAreaCode(), 1);
  Automation::Click(Sel, 8, FieldMid());
  ASSERT_EQ(Presets.size(), 1u);
  EXPECT_EQ(Presets[0], clGreen);
  // The confirmed pick replaces entry 3's colour, gives it a hex name, and the selection follows.
  EXPECT_EQ(Sel->Colors(3), 0x00123456u);
  EXPECT_EQ(Sel->ColorNames(3), "$00123456");
  EXPECT_EQ(Sel->SelColor(), 0x00123456u);
  EXPECT_TRUE(Sel->DroppedDown());
  Automation::Key(Sel, VK_ESCAPE);

  // Cancelled: nothing changes. Not editable: no dialog.
  AnswerDialog(clRed, false);
  Application->AdvanceTime(1000);
  Automation::Click(Sel, 8, FieldMid());
  // The cancelled dialog was still shown, so Presets grows to 2, but entry 3 keeps its colour.
  EXPECT_EQ(Presets.size(), 2u);
  EXPECT_EQ(Sel->Colors(3), 0x00123456u);
  Automation::Key(Sel, VK_ESCAPE);
  // With every edit flag cleared, a press on the bar opens no dialog, so Presets stays at 2.
  Sel->ResetAllColorEditFlags();
  Application->AdvanceTime(1000);
  Automation::Click(Sel, 8, FieldMid());
  EXPECT_EQ(Presets.size(), 2u);
}

TEST_F(ColSelTest, DrawsTheBarTheMarkerAndTheName) {
  Sel->SetSelColor(clRed);
  Application->ProcessMessages();
  TCanvas* c = Sel->Canvas();
  const TRect f = Sel->FieldRect();
  const int L = f.Left, T = f.Top, B = f.Bottom;
  // With a 30-wide bar, the outline is at L + 3, the fill shows at L + 10, the bar's edge reaches
  // L + 32, and the background begins at L + 33.
  EXPECT_TRUE(PixelIs(c, L + 3, T + 2, clBlack)) << "the bar's outline in the pen";
  EXPECT_TRUE(PixelIs(c, L + 10, T + 4, clRed));
  EXPECT_TRUE(PixelIs(c, L + 32, B - 3, clBlack));
  EXPECT_TRUE(PixelIs(c, L + 33, T + 4, clWindow));
  // The name starts at L + 36.
  int firstInk = -1;
  // The scan goes column by column from L + 33 and stops at the first black pixel in any row of
  // the field. The break leaves the inner loop, and the firstInk < 0 test ends the outer one.
  for (int x = L + 33; x < f.Right && firstInk < 0; ++x)
    for (int y = T; y < B; ++y)
      if (c->Pixels(x, y) == clBlack) {
        firstInk = x;
        break;
      }
  EXPECT_GE(firstInk, L + 36);
  EXPECT_LE(firstInk, L + 38);

  // Editable: a marker on the bar, black on a light colour; none on a bar under 12.
  Sel->SetAllColorEditFlags();
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(c, L + 5, T + 5, clWhite)) << "red is dark: a white marker";
  Sel->SetSelColor(clYellow);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(c, L + 5, T + 5, clBlack));
  Sel->SetColorBarWidth(10);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(c, L + 5, T + 5, clYellow));

  // No bar: the name starts 6 pixels in.
  Sel->SetColorBarWidth(0);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(c, L + 4, T + 4, clWindow));

  // Disabled: silver behind, the bar outlined in grey.
  Sel->SetColorBarWidth(30);
  Sel->SetEnabled(false);
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(c, L + 3, T + 2, clGray));
  EXPECT_TRUE(PixelIs(c, L + 10, T + 4, clSilver));
  EXPECT_TRUE(PixelIs(c, L + 40, T + 1, clSilver));
}

TEST_F(ColSelTest, FormFileRoundTrip) {
  TEventHandlers handlers;
  // "Rename" is the name the form text uses for this handler. It prefixes "my " to every entry
  // name that C's palette passes through it.
  handlers.Add<TOnColorNameChangeEvent>("Rename", [](TObject*, std::string& Name) { Name = "my " + Name; });
  const char* text =
      "object F: TForm\n"
      "  object C: TColSel\n"
      "    Left = 4\n"
      "    Width = 180\n"
      "    ColorBarWidth = 20\n"
      "    NumColors = 12\n"
      "    SelColor = clOlive\n"
      "    DropDownCount = 12\n"
      "    OnColorNameChange = Rename\n"
      "  end\n"
      "  object D: TColSel\n"
      "    SelColor = $00123456\n"
      "  end\n"
      "end\n";
  auto form = std::make_unique<TForm>(nullptr);
  // clOlive is entry 4 (item 3) of C's 12 entries. D's $00123456 matches no entry, so it goes into
  // D's selected entry and is named by its hex value.
  ReadFormText(form.get(), text, handlers);
  auto* c = dynamic_cast<TColSel*>(form->FindComponent("C"));
  auto* d = dynamic_cast<TColSel*>(form->FindComponent("D"));
  ASSERT_TRUE(c != nullptr && d != nullptr);
  EXPECT_EQ(c->ColorBarWidth(), 20);
  EXPECT_EQ(c->NumColors(), 12);
  EXPECT_EQ(c->Items()->Count(), 12);
  EXPECT_EQ(c->SelColorIndex(), 4);
  EXPECT_EQ(c->ItemIndex(), 3);
  EXPECT_EQ(c->DropDownCount(), 12);
  EXPECT_EQ(d->SelColor(), 0x00123456u);
  EXPECT_EQ(d->SelColorID(), "$00123456");
  // Writing the form, reading it back into a fresh form and writing again must give identical
  // text. This shows the written text rebuilds both selectors, D's custom colour included.
  const std::string written = WriteFormText(form.get());
  auto again = std::make_unique<TForm>(nullptr);
  ReadFormText(again.get(), written, handlers);
  EXPECT_EQ(WriteFormText(again.get()), written);
  auto* d2 = dynamic_cast<TColSel*>(again->FindComponent("D"));
  ASSERT_NE(d2, nullptr);
  EXPECT_EQ(d2->SelColor(), 0x00123456u);
}

}  // namespace
