// Page control: which page shows, switching by click and keys with OnChanging able to refuse, pages
// leaving or hiding their tab, tab rows (wrapping and scrolling), a form file read and written back,
// and the pixels of the active tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/comctrls.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"

using namespace vcl;
using testsupport::FormTest;
using testsupport::PixelIs;

namespace {

using TTabLayout = TPageControl::TTabLayout;

class PageControlTest : public FormTest {
 public:
  void SetUp() override {
    FormTest::SetUp();
    Pages = new TPageControl(Form);
    Pages->SetBounds(0, 0, 200, 150);
    Pages->SetParent(Form);
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
      auto* sheet = new TTabSheet(Form);
      sheet->SetCaption(name);
      sheet->SetPageControl(Pages);
      auto* edit = new TEdit(Form);
      edit->SetBounds(8, 8, 80, 21);
      edit->SetParent(sheet);
      Sheets.push_back(sheet);
      Edits.push_back(edit);
    }
    Pages->SetOnChanging([this](TObject*, bool& allow) {
      Log += "changing " + Pages->ActivePage()->Caption() + ";";
      allow = Allow;
    });
    Pages->SetOnChange([this](TObject*) { Log += "change " + Pages->ActivePage()->Caption() + ";"; });
    Application->ProcessMessages();
  }
  // The centre of a page's tab.
  TPoint TabCentre(int Page) const {
    TRect r = Pages->Layout().Tabs[static_cast<size_t>(Page)];
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Which pages' edits show, as a string of 0 and 1.
  std::string Showing() const {
    std::string s;
    for (TEdit* e : Edits) s += e->Showing() ? '1' : '0';
    return s;
  }
  TPageControl* Pages = nullptr;
  std::vector<TTabSheet*> Sheets;
  std::vector<TEdit*> Edits;
  std::string Log;
  bool Allow = true;
};

TEST_F(PageControlTest, TheFirstPageIsActiveAndOnlyTheActivePageShowsItsControls) {
  EXPECT_EQ(Pages->PageCount(), 3);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
  EXPECT_EQ(Showing(), "100");
  // Every page fills the display area inside the pane.
  const TRect display = Pages->Layout().Display;
  for (TTabSheet* s : Sheets) EXPECT_EQ(s->BoundsRect(), display);
  EXPECT_GT(display.Top, Pages->Layout().Tabs[0].Bottom);

  // The program switches without events.
  Pages->SetActivePageIndex(2);
  EXPECT_EQ(Showing(), "001");
  Pages->SetTabIndex(1);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  Pages->SetTabIndex(7);  // out of range: ignored
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  EXPECT_EQ(Log, "");

  // A page of another control is refused; null hides every page.
  TPageControl other(nullptr);
  TTabSheet stranger(nullptr);
  stranger.SetPageControl(&other);
  Pages->SetActivePage(&stranger);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  Pages->SetActivePage(nullptr);
  EXPECT_EQ(Showing(), "000");
  EXPECT_EQ(Pages->TabIndex(), -1);
  EXPECT_THROW(Pages->Pages(3), EListError);
}

// Each way a user changes pages raises OnChanging then OnChange, and a refusal keeps the page.
TEST_F(PageControlTest, ClicksAndKeysChangePagesThroughOnChangingAndOnChange) {
  struct Case {
    const char* name;
    std::function<void(PageControlTest&)> act;
    int expected;  // the page that becomes active from Alpha
  };
  const Case cases[] = {
      {"click on the third tab",
       [](PageControlTest& t) {
         TPoint p = t.TabCentre(2);
         Automation::Click(t.Pages, p.X, p.Y);
       },
       2},
      {"Ctrl+Tab from an edit on the page", [](PageControlTest& t) {
         t.Edits[0]->SetFocus();
         Automation::Key(t.Edits[0], VK_TAB, {ssCtrl});
       }, 1},
      {"Ctrl+Shift+Tab wraps round to the last page", [](PageControlTest& t) {
         t.Pages->SetFocus();
         Automation::Key(t.Pages, VK_TAB, {ssCtrl, ssShift});
       }, 2},
      {"Right on the focused page control", [](PageControlTest& t) {
         t.Pages->SetFocus();
         Automation::Key(t.Pages, VK_RIGHT);
       }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool allow : {false, true}) {
      Pages->SetActivePageIndex(0);
      Log.clear();
      Allow = allow;
      c.act(*this);
      const std::string name = Sheets[static_cast<size_t>(c.expected)]->Caption();
      if (allow) {
        EXPECT_EQ(Pages->ActivePageIndex(), c.expected);
        EXPECT_EQ(Log, "changing Alpha;change " + name + ";");
      } else {
        EXPECT_EQ(Pages->ActivePageIndex(), 0);
        EXPECT_EQ(Log, "changing Alpha;");
      }
    }
  }
}

TEST_F(PageControlTest, KeysSkipHiddenTabsAndTheFocusLeavesAPageThatHides) {
  Sheets[1]->SetTabVisible(false);
  EXPECT_EQ(Sheets[1]->TabIndex(), -1);
  EXPECT_EQ(Sheets[2]->TabIndex(), 1);
  EXPECT_EQ(Pages->TabCount(), 2);
  EXPECT_EQ(Pages->Layout().Tabs[1].Width(), 0);

  Edits[0]->SetFocus();
  Automation::Key(Edits[0], VK_TAB, {ssCtrl});
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  // The edit that had the focus hid with its page: the page control has it now.
  EXPECT_TRUE(Pages->Focused());
  EXPECT_FALSE(Edits[0]->Showing());

  // Arrows stop at the ends; Ctrl+Tab outside the page control does nothing.
  Automation::Key(Pages, VK_RIGHT);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  auto* outside = new TEdit(Form);
  outside->SetBounds(0, 160, 50, 21);
  Form->SetClientHeight(200);
  outside->SetParent(Form);
  outside->SetFocus();
  Log.clear();
  Automation::Key(outside, VK_TAB, {ssCtrl});
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_EQ(Log, "");
}

TEST_F(PageControlTest, ThePageAfterTakesOverWhenTheActivePageLeavesOrHidesItsTab) {
  Pages->SetActivePageIndex(1);
  Sheets[1]->SetTabVisible(false);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  delete Sheets[2];
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
  EXPECT_EQ(Pages->PageCount(), 2);
  EXPECT_EQ(Showing().substr(0, 2), "10");

  // Reordering moves the tabs; a page moved to another control leaves this one.
  Sheets[1]->SetTabVisible(true);
  Sheets[1]->SetPageIndex(0);
  EXPECT_EQ(Pages->Pages(0), Sheets[1]);
  EXPECT_LT(Pages->Layout().Tabs[0].Left, Pages->Layout().Tabs[1].Left);
  Sheets[1]->SetPageIndex(99);
  EXPECT_EQ(Sheets[1]->PageIndex(), 1);

  auto* second = new TPageControl(Form);
  second->SetParent(Form);
  Sheets[0]->SetPageControl(second);
  EXPECT_EQ(Pages->PageCount(), 1);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  EXPECT_EQ(second->ActivePage(), Sheets[0]);

  // A page control that goes first leaves its pages alive and free.
  delete second;
  EXPECT_EQ(Sheets[0]->PageControl(), nullptr);
  EXPECT_EQ(Sheets[0]->PageIndex(), -1);
}

TEST_F(PageControlTest, TabsThatDoNotFitWrapIntoRowsOrScroll) {
  for (int i = 0; i < 5; ++i) {
    auto* sheet = new TTabSheet(Form);
    sheet->SetCaption("Extra page " + std::to_string(i));
    sheet->SetPageControl(Pages);
  }
  const int h = Pages->Layout().TabHeight;

  // One scrolling row: the arrows show and only whole tabs fit before them.
  TTabLayout row = Pages->Layout();
  ASSERT_GT(row.ScrollForward.Width(), 0);
  EXPECT_EQ(row.Rows, 1);
  for (const TRect& r : row.Tabs) EXPECT_LE(r.Right, row.ScrollBack.Left);
  EXPECT_EQ(row.Tabs[7].Width(), 0);
  Automation::Click(Pages, row.ScrollForward.Left + 3, row.ScrollForward.Top + 3);
  EXPECT_EQ(Pages->FirstTab(), 1);
  EXPECT_EQ(Pages->Layout().Tabs[0].Width(), 0);
  Automation::Click(Pages, row.ScrollBack.Left + 3, row.ScrollBack.Top + 3);
  EXPECT_EQ(Pages->FirstTab(), 0);
  // Making the last page active scrolls its tab into view.
  Pages->SetActivePageIndex(7);
  EXPECT_GT(Pages->Layout().Tabs[7].Width(), 0);
  EXPECT_GT(Pages->FirstTab(), 0);

  // Rows: the active tab's row lies next to the pane, and the pages shrink to make room.
  Pages->SetMultiLine(true);
  TTabLayout rows = Pages->Layout();
  ASSERT_GT(rows.Rows, 1);
  EXPECT_EQ(rows.ScrollBack.Width(), 0);
  EXPECT_EQ(rows.Tabs[7].Bottom, rows.Frame.Top);
  EXPECT_EQ(rows.Frame.Top, 2 + rows.Rows * h);
  EXPECT_EQ(Sheets[0]->Top(), rows.Display.Top);
  Pages->SetActivePageIndex(0);
  EXPECT_EQ(Pages->Layout().Tabs[0].Bottom, rows.Frame.Top);
  EXPECT_LT(Pages->Layout().Tabs[7].Bottom, rows.Frame.Top);
}

TEST_F(PageControlTest, TheActiveTabStandsHigherAndOpensIntoThePane) {
  Application->ProcessMessages();
  const TTabLayout l = Pages->Layout();
  // Alpha is active; Gamma is not its neighbour, so nothing overlaps it.
  const TRect alpha = l.Tabs[0], gamma = l.Tabs[2];
  const int frame = l.Frame.Top;
  TCanvas* c = Pages->Canvas();
  struct Probe {
    const char* what;
    int x, y;
    TColor colour;
  };
  const Probe probes[] = {
      {"active tab's top edge, 2 pixels above the others", alpha.Left + 2, alpha.Top - 2, clBtnHighlight},
      {"active tab's left edge, 2 pixels further out", alpha.Left - 2, alpha.Top + 4, clBtnHighlight},
      {"active tab's right edge", alpha.Right + 1, alpha.Top + 4, cl3DDkShadow},
      {"pane's top line open under the active tab", (alpha.Left + alpha.Right) / 2, frame, clBtnFace},
      {"pane's top line under an inactive tab", (gamma.Left + gamma.Right) / 2, frame, clBtnHighlight},
      {"inactive tab's top edge", gamma.Left + 4, gamma.Top, clBtnHighlight},
      {"above an inactive tab", gamma.Left + 4, gamma.Top - 1, clBtnFace},
      {"inactive tab's cut corner", gamma.Left, gamma.Top, clBtnFace},
      {"inactive tab's corner pixel", gamma.Left + 1, gamma.Top + 1, clBtnHighlight},
      {"inactive tab's right edge", gamma.Right - 1, gamma.Top + 4, cl3DDkShadow},
      {"inside the inactive tab's right edge", gamma.Right - 2, gamma.Top + 4, clBtnShadow},
      {"pane's bottom line", 100, Pages->ClientHeight() - 1, cl3DDkShadow},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    EXPECT_TRUE(PixelIs(c, p.x, p.y, p.colour));
  }
}

TEST(PageControlFormFile, PagesNestInTheFileAndComeBackTheSame) {
  testsupport::ResetPlatform();
  const std::string text =
      "object Form1: TForm\r\n"
      "  object Pages1: TPageControl\r\n"
      "    Left = 8\r\n"
      "    Top = 8\r\n"
      "    Width = 300\r\n"
      "    Height = 200\r\n"
      "    MultiLine = True\r\n"
      "    ActivePage = Second\r\n"
      "    OnChange = PagesChange\r\n"
      "    object First: TTabSheet\r\n"
      "      Caption = 'First'\r\n"
      "      object Edit1: TEdit\r\n"
      "        Left = 8\r\n"
      "        Top = 8\r\n"
      "        Width = 121\r\n"
      "        Height = 21\r\n"
      "        TabOrder = 0\r\n"
      "        Text = 'one'\r\n"
      "      end\r\n"
      "    end\r\n"
      "    object Second: TTabSheet\r\n"
      "      Caption = 'Second'\r\n"
      "      TabVisible = False\r\n"
      "    end\r\n"
      "  end\r\n"
      "end\r\n";
  int changes = 0;
  TEventHandlers handlers;
  handlers.Add<TNotifyEvent>("PagesChange", [&](TObject*) { ++changes; });
  TForm form(nullptr);
  ReadFormText(&form, text, handlers);
  auto* pages = dynamic_cast<TPageControl*>(form.FindComponent("Pages1"));
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->Pages(0)->Name(), "First");
  EXPECT_EQ(pages->ActivePage(), pages->Pages(1));
  EXPECT_FALSE(pages->Pages(1)->TabVisible());
  EXPECT_TRUE(pages->MultiLine());
  auto* edit = dynamic_cast<TEdit*>(form.FindComponent("Edit1"));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Parent(), pages->Pages(0));
  EXPECT_FALSE(pages->Pages(0)->Visible());
  pages->SelectNextPage(true);
  EXPECT_EQ(changes, 1);
  pages->SetActivePageIndex(1);

  const std::string written = WriteFormText(&form);
  TForm again(nullptr);
  ReadFormText(&again, written, handlers);
  EXPECT_EQ(WriteFormText(&again), written);
  EXPECT_NE(written.find("ActivePage = Second"), std::string::npos);
  EXPECT_EQ(written.find(" Visible = "), std::string::npos);  // pages show by ActivePage alone
  EXPECT_LT(written.find("object First"), written.find("object Second"));
}

}  // namespace
