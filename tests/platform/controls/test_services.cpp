// Services: the clipboard, style services with the dark style, the screen cursor.
#include <gtest/gtest.h>

#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/clipbrd.h"
#include "vcl/themes.h"

using namespace vcl;
using testsupport::FormTest;
using testsupport::PixelIs;
using testsupport::PlatformTest;

// Clear runs first so the empty-clipboard checks hold whatever text an earlier step left behind.
TEST_F(PlatformTest, TheClipboardHoldsTextUntilCleared) {
  TClipboard* c = Clipboard();
  c->Clear();
  EXPECT_FALSE(c->HasFormat(CF_TEXT));
  EXPECT_EQ(c->AsText(), "");
  c->Open();
  // The text mixes a tab, a CR LF pair and a two-byte UTF-8 sequence, and AsText must return it
  // byte for byte after Close.
  c->SetAsText("1.5\t2\r\nh\xC3\xA9");
  c->Close();
  c->Close();  // an extra Close is harmless
  EXPECT_EQ(c->AsText(), "1.5\t2\r\nh\xC3\xA9");
  // Setting text makes both CF_TEXT and CF_UNICODETEXT report present, while CF_BITMAP stays
  // absent.
  EXPECT_TRUE(c->HasFormat(CF_TEXT));
  EXPECT_TRUE(c->HasFormat(CF_UNICODETEXT));
  EXPECT_FALSE(c->HasFormat(CF_BITMAP));
  c->SetAsText("");
  EXPECT_TRUE(c->HasFormat(CF_TEXT));  // empty text is still text
  // Only Clear removes the text formats, and checking CF_UNICODETEXT shows that it drops that
  // format as well as CF_TEXT.
  c->Clear();
  EXPECT_FALSE(c->HasFormat(CF_UNICODETEXT));
}

// With no style chosen, the services report themselves as disabled and as the system style.
// GetSystemColor hands back its argument unchanged, and each style colour or style font colour
// maps to the matching system colour.
TEST_F(PlatformTest, TheSystemStyleIsOffAndLeavesColoursAlone) {
  TCustomStyleServices* s = StyleServices();
  EXPECT_FALSE(s->Enabled());
  EXPECT_TRUE(s->IsSystemStyle());
  EXPECT_FALSE(TStyleManager::IsCustomStyleActive());
  // The list mixes system colour constants with a plain colour, clRed, and both kinds come back
  // unchanged.
  for (TColor c : {clBtnFace, cl3DLight, clBtnHighlight, clWindow, clRed})
    EXPECT_EQ(s->GetSystemColor(c), c);
  EXPECT_EQ(s->GetStyleColor(scPanel), clBtnFace);
  EXPECT_EQ(s->GetStyleColor(scWindow), clWindow);
  EXPECT_EQ(s->GetStyleFontColor(sfPanelTextNormal), clWindowText);
  EXPECT_EQ(s->GetStyleFontColor(sfPanelTextDisabled), clGrayText);
  EXPECT_EQ(s->GetStyleFontColor(sfButtonTextNormal), clBtnText);
}

TEST_F(FormTest, TheDarkStyleRecoloursStyledControls) {
  auto* plain = new TCustomControl(Form);
  plain->SetBounds(10, 10, 20, 20);
  plain->SetColor(clBtnFace);
  plain->SetStyleElements({seFont, seBorder});  // keeps its own background
  plain->SetParent(Form);
  Form->SetColor(clBtnFace);
  Application->ProcessMessages();
  // The RGB that clBtnFace resolves to under the system style is taken before the style changes,
  // so the later checks can compare against it.
  TColor normalFace = ColorToRGB(clBtnFace);
  EXPECT_TRUE(PixelIs(Form->Canvas(), 50, 50, normalFace));

  EXPECT_TRUE(TStyleManager::TrySetStyle("dark"));  // names compare without case
  TCustomStyleServices* s = StyleServices();
  EXPECT_TRUE(s->Enabled());
  EXPECT_EQ(s->Name(), "Dark");
  // darkFace is what the Dark style turns clBtnFace into. It must differ from normalFace for the
  // repaint checks to mean anything.
  TColor darkFace = s->GetSystemColor(clBtnFace);
  EXPECT_NE(darkFace, normalFace);
  EXPECT_EQ(darkFace & 0xFF000000, 0u);  // a plain colour
  EXPECT_EQ(s->GetSystemColor(clRed), clRed);
  EXPECT_EQ(s->GetStyleColor(scPanel), darkFace);
  EXPECT_NE(s->GetStyleColor(scGrid), s->GetStyleColor(scPanel));
  EXPECT_NE(s->GetStyleFontColor(sfPanelTextNormal), s->GetStyleFontColor(sfPanelTextDisabled));
  Application->ProcessMessages();
  // Point (50,50) lies outside plain, which covers form pixels 10 to 29, so it shows the form's
  // dark face. Point (15,15) lies inside plain, and plain keeps normalFace because its own
  // background is not styled.
  EXPECT_TRUE(PixelIs(Form->Canvas(), 50, 50, darkFace));
  EXPECT_TRUE(PixelIs(Form->Canvas(), 15, 15, normalFace));

  // An unknown style name makes SetStyle throw and TrySetStyle return false, and in both cases the
  // Dark style stays active.
  EXPECT_THROW(TStyleManager::SetStyle("Carbon"), EStyleEngineException);
  EXPECT_EQ(StyleServices()->Name(), "Dark");
  EXPECT_FALSE(TStyleManager::TrySetStyle("Carbon"));
  // Choosing "Windows" returns to the system style, so after the repaint the form shows normalFace
  // again.
  TStyleManager::SetStyle("Windows");
  Application->ProcessMessages();
  EXPECT_TRUE(PixelIs(Form->Canvas(), 50, 50, normalFace));
}

TEST_F(FormTest, TheCursorShownIsTheScreensOrThatOfTheControlUnderThePointer) {
  auto* panel = new TWinControl(Form);
  panel->SetBounds(10, 10, 100, 100);
  panel->SetCursor(crHandPoint);
  panel->SetParent(Form);
  // inner's bounds are relative to panel, so it covers form pixels 20 to 39 in both directions.
  auto* inner = new TGraphicControl(Form);
  inner->SetBounds(10, 10, 20, 20);
  inner->SetParent(panel);
  // MouseMove takes form coordinates. At (5,5) the pointer lies outside panel, so crDefault shows.
  Automation::MouseMove(Form, 5, 5);
  EXPECT_EQ(Screen->CurrentCursor(), crDefault);
  Automation::MouseMove(Form, 25, 25);  // over the inner control, which has none of its own
  EXPECT_EQ(Screen->CurrentCursor(), crHandPoint);
  // Changing the cursor of the control under the pointer updates CurrentCursor without another
  // move.
  inner->SetCursor(crIBeam);
  EXPECT_EQ(Screen->CurrentCursor(), crIBeam);
  // A screen cursor other than crDefault overrides whatever the control under the pointer asks
  // for.
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(Screen->CurrentCursor(), crHourGlass);
}
