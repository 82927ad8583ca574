// Menus: the item list and its errors, a popup menu answered by the headless popup handler (with
// submenus and a right click on a control), and the menu window run modally and operated by keys
// and mouse through the modal handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pixels.h"
#include "support/platform_test.h"
#include "vcl/menus.h"

using namespace vcl;
using testsupport::FormTest;
using testsupport::PixelIs;

namespace {

TMenuItem* NewItem(TComponent* Owner, const std::string& Caption, std::vector<std::string>* Log = nullptr) {
  auto* item = new TMenuItem(Owner);
  item->SetCaption(Caption);
  if (Log != nullptr) item->SetOnClick([Log, Caption](TObject*) { Log->push_back(StripHotkey(Caption)); });
  return item;
}

class MenuTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Menu = new TPopupMenu(Form);
    TMenuItem* root = Menu->Items();
    root->Add(NewItem(Menu, "&Copy", &Clicked));
    root->Add(NewItem(Menu, "&Paste", &Clicked));
    root->Add(NewItem(Menu, "-"));
    Mark = NewItem(Menu, "&Mark as type A");
    root->Add(Mark);
    for (const char* c : {"&Range", "C&olumn", "Ro&w", "&All"}) Mark->Add(NewItem(Menu, c, &Clicked));
    root->Add(NewItem(Menu, "&Select All", &Clicked));
  }
  TPopupMenu* Menu = nullptr;
  TMenuItem* Mark = nullptr;
  std::vector<std::string> Clicked;
};

TEST(MenuCaptions, HotkeysAndTheirMarks) {
  struct Case {
    const char* caption;
    const char* plain;
    char key;
  };
  for (const Case& c : {Case{"&Copy", "Copy", 'c'}, Case{"Save &As", "Save As", 'a'}, Case{"R&&D", "R&D", 0},
                        Case{"Fish && &Chips", "Fish & Chips", 'c'}, Case{"plain", "plain", 0}, Case{"end&", "end", 0}}) {
    EXPECT_EQ(StripHotkey(c.caption), c.plain) << c.caption;
    EXPECT_EQ(GetHotkey(c.caption), c.key) << c.caption;
  }
}

TEST_F(MenuTest, ItemsAddInsertDeleteAndFind) {
  TMenuItem* root = Menu->Items();
  EXPECT_EQ(root->Count(), 5);
  EXPECT_EQ(root->Find("copy"), root->Items(0));
  EXPECT_EQ(root->Find("MARK AS TYPE A"), Mark);
  EXPECT_EQ(root->Find("Range"), nullptr);  // only direct subitems
  EXPECT_EQ(Mark->Find("column")->MenuIndex(), 1);
  EXPECT_EQ(Mark->Parent(), root);

  TMenuItem* extra = NewItem(Menu, "Extra");
  root->Insert(1, extra);
  EXPECT_EQ(root->IndexOf(extra), 1);
  EXPECT_EQ(root->Items(2)->Caption(), "&Paste");
  root->Delete(1);
  EXPECT_EQ(extra->Parent(), nullptr);
  EXPECT_EQ(root->IndexOf(extra), -1);
  EXPECT_EQ(root->Count(), 5);

  // Errors leave the lists as they were.
  EXPECT_THROW(root->Add(Mark), EInvalidOperation);             // has a parent already
  EXPECT_THROW(Mark->Items(0)->Add(root), EInvalidOperation);   // into its own subtree
  EXPECT_THROW(root->Insert(9, extra), EListError);
  EXPECT_THROW(root->Items(5), EListError);
  EXPECT_THROW(root->Delete(-1), EListError);
  EXPECT_EQ(root->Count(), 5);
  EXPECT_EQ(extra->Parent(), nullptr);
  delete extra;

  // An item that goes leaves its parent; Clear frees the subitems.
  delete Mark->Items(3);
  EXPECT_EQ(Mark->Count(), 3);
  Mark->Clear();
  EXPECT_EQ(Mark->Count(), 0);
  EXPECT_EQ(Menu->ComponentCount(), 5);  // Copy, Paste, the line, Mark, Select All
}

TEST_F(MenuTest, TheHeadlessHandlerGetsTheMenuAndClicksAnItem) {
  std::vector<std::string> log;
  Menu->SetOnPopup([&](TObject*) { log.push_back("popup"); });
  Menu->SetOnClose([&](TObject*) { log.push_back("close"); });
  TPoint seen;
  Application->SetPopupHandler([&](TComponent* popup, TPoint at) {
    log.push_back("handler");
    seen = at;
    auto* menu = dynamic_cast<TPopupMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    menu->Items()->Find("Mark as type A")->Find("Row")->Click();
  });
  Menu->Popup(120, 80);
  EXPECT_EQ(seen, TPoint(120, 80));
  EXPECT_EQ(log, (std::vector<std::string>{"popup", "handler", "close"}));
  EXPECT_EQ(Clicked, std::vector<std::string>{"Row"});

  // A disabled item does not click.
  Mark->Find("Row")->SetEnabled(false);
  Menu->Popup(0, 0);
  EXPECT_EQ(Clicked.size(), 1u);
}

TEST_F(MenuTest, ARightClickOnAControlShowsItsMenu) {
  auto* box = new TGraphicControl(Form);
  box->SetBounds(10, 10, 50, 50);
  box->SetParent(Form);
  box->SetPopupMenu(Menu);
  TPoint seen;
  Application->SetPopupHandler([&](TComponent* popup, TPoint at) {
    seen = at;
    static_cast<TPopupMenu*>(popup)->Items()->Find("Paste")->Click();
  });
  Automation::Click(box, 5, 7, {}, mbRight);
  EXPECT_EQ(Menu->PopupComponent(), box);
  EXPECT_EQ(seen, box->ClientToScreen({5, 7}));
  EXPECT_EQ(Clicked, std::vector<std::string>{"Paste"});
  // Without AutoPopup the click shows nothing.
  Menu->SetAutoPopup(false);
  Automation::Click(box, 5, 7, {}, mbRight);
  EXPECT_EQ(Clicked.size(), 1u);
  // The menu forgets a popup component that goes.
  delete box;
  EXPECT_EQ(Menu->PopupComponent(), nullptr);
}

// A control's menu and a menu's popup component share one free-notification link: switching either
// side must not cut the other's, or a pointer dangles once the other component goes.
TEST_F(MenuTest, MenuAndControlForgetEachOtherWhicheverGoesFirst) {
  auto* box = new TGraphicControl(Form);
  box->SetParent(Form);
  auto* other = new TPopupMenu(Form);
  box->SetPopupMenu(Menu);
  Menu->SetPopupComponent(box);
  box->SetPopupMenu(other);  // the box leaves Menu, which still tracks the box
  delete box;
  EXPECT_EQ(Menu->PopupComponent(), nullptr);
  EXPECT_EQ(other->PopupComponent(), nullptr);

  box = new TGraphicControl(Form);
  box->SetPopupMenu(other);
  other->SetPopupComponent(box);
  other->SetPopupComponent(nullptr);  // the menu leaves the box, which still shows the menu
  delete other;
  EXPECT_EQ(box->PopupMenu<TComponent>(), nullptr);
  delete box;
}

// Runs the menu in its window, acting on each level as it opens; Act gets the window and its level.
class WindowTest : public MenuTest {
 protected:
  void Run(std::function<void(TMenuWindow*, int)> Act) {
    Levels.clear();
    Application->SetModalHandler([this, Act](TCustomForm* f) {
      auto* w = dynamic_cast<TMenuWindow*>(f);
      ASSERT_NE(w, nullptr);
      int level = 0;
      for (TMenuWindow* p = w->ParentWindow(); p != nullptr; p = p->ParentWindow()) ++level;
      Levels.push_back(level);
      Act(w, level);
    });
    Menu->Popup(40, 30);
  }
  static TPoint Middle(TMenuWindow* W, int Row) {
    TRect r = W->ItemRect(Row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  std::vector<int> Levels;
};

TEST_F(WindowTest, KeysWalkTheItemsAndOpenSubmenus) {
  struct Case {
    std::vector<WORD> root;  // keys in the top level
    std::vector<WORD> sub;   // keys in the submenu, when one opens
    const char* clicked;     // "" when nothing is chosen
  };
  const Case cases[] = {
      {{VK_DOWN, VK_DOWN, VK_RETURN}, {}, "Paste"},
      {{VK_UP, VK_RETURN}, {}, "Select All"},                       // Up from nothing wraps to the last
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {}, ""},             // the line is skipped: Mark opens
      {{VK_UP, VK_UP, VK_RIGHT}, {VK_DOWN, VK_RETURN}, "Column"},   // Right opens with Range current
      {{VK_UP, VK_UP, VK_RIGHT}, {VK_ESCAPE}, ""},                  // Esc closes the submenu only
      {{VK_DOWN, VK_ESCAPE}, {}, ""},
      {{'P'}, {}, "Paste"},                                         // the accelerator chooses
      {{'M'}, {'W'}, "Row"},
  };
  for (const Case& c : cases) {
    Clicked.clear();
    Run([&](TMenuWindow* w, int level) {
      for (WORD k : level == 0 ? c.root : c.sub) {
        if (k >= 'A' && k <= 'Z') {
          Automation::TypeText(w, std::string(1, static_cast<char>(k + 32)));
        } else {
          Automation::Key(w, k);
        }
      }
      if (level == 0 && c.sub.empty() && w->ModalResult() == mrNone) Automation::Key(w, VK_ESCAPE);
    });
    std::string got = Clicked.empty() ? "" : Clicked.front();
    EXPECT_EQ(got, c.clicked) << "case ending in " << c.clicked;
    EXPECT_LE(Clicked.size(), 1u);
  }
}

TEST_F(WindowTest, TheMouseChoosesItemsAndAPressOutsideCloses) {
  Menu->Items()->Items(0)->SetChecked(true);
  TBitmap glyph(16, 16);
  glyph.Canvas()->Brush()->SetColor(clLime);
  glyph.Canvas()->FillRect(TRect(0, 0, 16, 16));
  Menu->Items()->Find("Select All")->SetBitmap(&glyph);
  Run([&](TMenuWindow* w, int) {
    // The glyph column: a check mark for the checked item, the bitmap for the one that has one.
    TRect copy = w->ItemRect(0);
    EXPECT_TRUE(PixelIs(w->Canvas(), copy.Left + 10 - 3, Middle(w, 0).Y, clMenuText));
    EXPECT_TRUE(PixelIs(w->Canvas(), w->ItemRect(4).Left + 10, Middle(w, 4).Y, clLime));
    EXPECT_EQ(w->Rows().size(), 5u);
    TPoint p = Middle(w, 1);
    Automation::MouseMove(w, p.X, p.Y);
    EXPECT_EQ(w->HotRow(), 1);
    // The current row is drawn highlighted.
    EXPECT_TRUE(PixelIs(w->Canvas(), w->ItemRect(1).Left + 1, p.Y, clHighlight));
    EXPECT_TRUE(PixelIs(w->Canvas(), w->ItemRect(0).Left + 1, Middle(w, 0).Y, clMenu));
    Automation::Click(w, p.X, p.Y);
  });
  EXPECT_EQ(Clicked, std::vector<std::string>{"Paste"});

  Clicked.clear();
  Run([&](TMenuWindow* w, int) {
    TPoint line = Middle(w, 2);
    Automation::Click(w, line.X, line.Y);  // a line chooses nothing
    EXPECT_EQ(w->ModalResult(), mrNone);
    Automation::Click(w, -20, 5);          // outside every level
  });
  EXPECT_TRUE(Clicked.empty());
}

TEST_F(WindowTest, HoveringOpensASubmenuAndThePointerBackOverTheParentClosesIt) {
  Mark->Find("Column")->SetEnabled(false);
  Mark->Find("All")->SetVisible(false);
  bool submenuSeen = false;
  Run([&](TMenuWindow* w, int level) {
    if (level == 0) {
      TPoint p = Middle(w, 3);
      Automation::MouseMove(w, p.X, p.Y);  // opens the submenu (a level of its own)
      // The submenu has closed again: the pointer went to the parent's "Copy", which a click chose.
      return;
    }
    submenuSeen = true;
    EXPECT_EQ(w->Rows().size(), 3u);  // All is hidden
    TMenuWindow* parent = w->ParentWindow();
    EXPECT_EQ(parent->SubmenuWindow(), w);
    EXPECT_GE(w->Left(), parent->Left() + parent->Width() - 4);
    // A disabled item cannot be chosen.
    TPoint col = Middle(w, 1);
    Automation::Click(w, col.X, col.Y);
    EXPECT_EQ(w->ModalResult(), mrNone);
    // Down skips it too.
    Automation::Key(w, VK_DOWN);
    Automation::Key(w, VK_DOWN);
    EXPECT_EQ(w->HotItem()->Caption(), "Ro&w");
    // Over the parent's own Mark row the submenu stays; over Copy it closes, and the parent
    // follows the pointer.
    TPoint mark = w->ScreenToClient(parent->ClientToScreen(Middle(parent, 3)));
    Automation::MouseMove(w, mark.X, mark.Y);
    EXPECT_EQ(w->ModalResult(), mrNone);
    TPoint copy = w->ScreenToClient(parent->ClientToScreen(Middle(parent, 0)));
    Automation::Click(w, copy.X, copy.Y);
  });
  EXPECT_TRUE(submenuSeen);
  EXPECT_EQ(Levels, (std::vector<int>{0, 1}));
  EXPECT_EQ(Clicked, std::vector<std::string>{"Copy"});
}

TEST_F(WindowTest, AMenuWithNothingVisibleDoesNotShow) {
  for (int i = 0; i < Menu->Items()->Count(); ++i) Menu->Items()->Items(i)->SetVisible(false);
  Run([](TMenuWindow*, int) { ADD_FAILURE() << "no window expected"; });
  EXPECT_TRUE(Levels.empty());
}

}  // namespace
