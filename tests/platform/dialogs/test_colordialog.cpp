// Colour dialog: answered by the headless dialog handler, or run as a modal form of our own
// controls that the modal handler operates (swatches, edits, OK and Cancel).
#include <gtest/gtest.h>

#include <string>

#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/dialogs.h"
#include "vcl/stdctrls.h"

using namespace vcl;
using testsupport::PixelIs;
using testsupport::PlatformTest;

namespace {

using ColorDialogTest = PlatformTest;

TEST_F(ColorDialogTest, TheDialogHandlerAnswersForTheUser) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(clRed);
  TColor seen = 0;
  Application->SetDialogHandler([&](TComponent* d) {
    auto* cd = dynamic_cast<TColorDialog*>(d);
    EXPECT_NE(cd, nullptr);
    seen = cd->Color();
    cd->SetColor(0x123456);
    return true;
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(seen, clRed);
  EXPECT_EQ(dialog.Color(), 0x123456u);

  // A handler that cancels leaves the colour as it was, whatever it set.
  Application->SetDialogHandler([](TComponent* d) {
    static_cast<TColorDialog*>(d)->SetColor(clLime);
    return false;
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Color(), 0x123456u);
}

TEST_F(ColorDialogTest, WithoutAnyHandlerTheFormIsCancelled) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(clNavy);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Color(), clNavy);
}

// Runs the dialog's form through the modal handler.
bool RunForm(TColorDialog& Dialog, const std::function<void(TColorDialogForm*)>& Act) {
  Application->SetModalHandler([&](TCustomForm* f) {
    auto* form = dynamic_cast<TColorDialogForm*>(f);
    ASSERT_NE(form, nullptr);
    Act(form);
  });
  return Dialog.Execute();
}

TEST_F(ColorDialogTest, TheFormShowsTheColourAndTakesASwatchOnOK) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(clBtnFace);  // a system colour shows as what it stands for
  TColor face = ColorToRGB(clBtnFace);
  bool ok = RunForm(dialog, [&](TColorDialogForm* f) {
    EXPECT_EQ(f->CurrentColor(), face);
    EXPECT_EQ(f->RedEdit()->Text(), std::to_string(face & 0xFF));
    EXPECT_EQ(f->BlueEdit()->Text(), std::to_string((face >> 16) & 0xFF));
    // Swatch 8 is pure red; a click takes it and the edits follow.
    TRect r = TColorDialogForm::SwatchRect(8);
    Automation::Click(f->SwatchGrid(), r.Left + 3, r.Top + 3);
    EXPECT_EQ(f->CurrentColor(), RGB(255, 0, 0));
    EXPECT_EQ(f->SelectedSwatch(), 8);
    EXPECT_EQ(f->HexEdit()->Text(), "FF0000");
    EXPECT_EQ(f->GreenEdit()->Text(), "0");
    // The preview shows it, and the chosen swatch has a black frame round it.
    TPoint mid = f->Preview()->ClientToParent({10, 10}, f);
    EXPECT_TRUE(PixelIs(f->Canvas(), mid.X, mid.Y, RGB(255, 0, 0)));
    TPoint corner = f->SwatchGrid()->ClientToParent({r.Left - 2, r.Top - 2}, f);
    EXPECT_TRUE(PixelIs(f->Canvas(), corner.X, corner.Y, clBlack));
    Automation::Click(f->OKButton());
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.Color(), RGB(255, 0, 0));
}

TEST_F(ColorDialogTest, EditsTakeValidValuesAndIgnoreOthers) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(RGB(10, 20, 30));
  struct Step {
    int edit;  // 0 red, 1 green, 2 blue, 3 hex
    const char* text;
    TColor expected;
  };
  const Step steps[] = {
      {0, "200", RGB(200, 20, 30)},
      {1, "256", RGB(200, 20, 30)},  // out of range: ignored
      {2, "7", RGB(200, 20, 7)},
      {3, "#00FF80", RGB(0, 255, 128)},
      {3, "12345", RGB(0, 255, 128)},  // too short
      {3, "zz0000", RGB(0, 255, 128)},
      {3, "abcdef", RGB(0xAB, 0xCD, 0xEF)},
  };
  bool ok = RunForm(dialog, [&](TColorDialogForm* f) {
    TEdit* edits[] = {f->RedEdit(), f->GreenEdit(), f->BlueEdit(), f->HexEdit()};
    for (const Step& s : steps) {
      edits[s.edit]->SetText(s.text);
      EXPECT_EQ(f->CurrentColor(), s.expected) << s.text;
    }
    // The other edits follow a valid change, but not the one being typed in.
    EXPECT_EQ(f->RedEdit()->Text(), "171");
    EXPECT_EQ(f->HexEdit()->Text(), "abcdef");
    Automation::Click(f->CancelButton());
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(dialog.Color(), RGB(10, 20, 30));

  // Typing goes the same way, and Enter confirms through the default button.
  ok = RunForm(dialog, [&](TColorDialogForm* f) {
    f->HexEdit()->SetText("");
    Automation::TypeText(f->HexEdit(), "0000FF");
    Automation::Key(f->HexEdit(), VK_RETURN);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.Color(), RGB(0, 0, 255));
}

TEST_F(ColorDialogTest, ArrowKeysAndSpaceInTheSwatchGrid) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(RGB(255, 0, 0));  // swatch 8
  bool ok = RunForm(dialog, [&](TColorDialogForm* f) {
    f->SwatchGrid()->SetFocus();
    Automation::Key(f->SwatchGrid(), VK_RIGHT);
    Automation::Key(f->SwatchGrid(), VK_DOWN);
    Automation::Key(f->SwatchGrid(), VK_SPACE);
    EXPECT_EQ(f->SelectedSwatch(), 17);
    Automation::Key(f->SwatchGrid(), VK_RETURN);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(dialog.Color(), TColorDialogForm::SwatchColors()[17]);
}

}  // namespace
