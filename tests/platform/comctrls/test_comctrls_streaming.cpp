// Published properties of the tree view, the date-time picker, popup menus with their items and
// the colour dialog: a form file read into a form, and written back the same.
#include <gtest/gtest.h>

#include <string>

#include "support/platform_test.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs.h"
#include "vcl/menus.h"
#include "vcl/streaming.h"

using namespace vcl;

namespace {

class ComCtrlsFormFileTest : public testsupport::PlatformTest {};

// The writer must reproduce this text byte for byte: CRLF endings, two spaces per nesting level,
// and properties in the order the writer emits them.
const char* const kForm =
    "object Form1: TForm\r\n"
    "  object Menu1: TPopupMenu\r\n"
    "    AutoPopup = False\r\n"
    "    OnPopup = MenuPopup\r\n"
    "    object Copy1: TMenuItem\r\n"
    "      Caption = '&Copy'\r\n"
    "      OnClick = CopyClick\r\n"
    "    end\r\n"
    "    object Mark1: TMenuItem\r\n"
    "      Caption = 'Mark'\r\n"
    "      object Range1: TMenuItem\r\n"
    "        Caption = 'Range'\r\n"
    "        Checked = True\r\n"
    "        Enabled = False\r\n"
    "      end\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object ColorDialog1: TColorDialog\r\n"
    "    Color = clRed\r\n"
    "  end\r\n"
    "  object Tree1: TTreeView\r\n"
    "    Left = 8\r\n"
    "    Top = 8\r\n"
    "    Width = 150\r\n"
    "    Height = 200\r\n"
    "    PopupMenu = Menu1\r\n"
    "    TabOrder = 0\r\n"
    "    HideSelection = False\r\n"
    "    Indent = 12\r\n"
    "    ReadOnly = True\r\n"
    "    ShowLines = False\r\n"
    "    OnExpanding = TreeExpanding\r\n"
    "  end\r\n"
    "  object Picker1: TDateTimePicker\r\n"
    "    Left = 170\r\n"
    "    Top = 8\r\n"
    "    TabOrder = 1\r\n"
    "    Kind = dtkTime\r\n"
    "    Format = 'HH:mm'\r\n"
    "    DateTime = 45351.5\r\n"
    "  end\r\n"
    "end\r\n";

TEST_F(ComCtrlsFormFileTest, AFormFileBuildsTheControlsAndWritesThemBack) {
  int clicks = 0, expansions = 0;
  TEventHandlers handlers;
  // The handler names must match the OnClick, OnPopup and OnExpanding values in the text. Each
  // closure counts the calls it gets.
  handlers.Add<TNotifyEvent>("CopyClick", [&](TObject*) { ++clicks; })
      .Add<TNotifyEvent>("MenuPopup", [](TObject*) {})
      .Add<TTVExpandingEvent>("TreeExpanding", [&](TObject*, TTreeNode*, bool&) { ++expansions; });
  TForm form(nullptr);
  ReadFormText(&form, kForm, handlers);

  auto* menu = dynamic_cast<TPopupMenu*>(form.FindComponent("Menu1"));
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->AutoPopup());
  ASSERT_EQ(menu->Items()->Count(), 2);
  // Lookup is by caption, nested one level at a time.
  TMenuItem* range = menu->Items()->Find("Mark")->Find("Range");
  ASSERT_NE(range, nullptr);
  EXPECT_TRUE(range->Checked());
  EXPECT_FALSE(range->Enabled());
  // Find("Copy") reaches the item captioned '&Copy', and Click runs the CopyClick handler.
  menu->Items()->Find("Copy")->Click();
  EXPECT_EQ(clicks, 1);

  auto* dialog = dynamic_cast<TColorDialog*>(form.FindComponent("ColorDialog1"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Color(), clRed);

  auto* tree = dynamic_cast<TTreeView*>(form.FindComponent("Tree1"));
  ASSERT_NE(tree, nullptr);
  // Controls read from the text get the form as their parent.
  EXPECT_EQ(tree->Parent(), &form);
  EXPECT_EQ(tree->Indent(), 12);
  EXPECT_TRUE(tree->ReadOnly());
  EXPECT_FALSE(tree->ShowLines());
  // ShowButtons is absent from the text, so it keeps its default of true.
  EXPECT_TRUE(tree->ShowButtons());
  // The name Menu1 is resolved to the menu component read earlier.
  EXPECT_EQ(tree->PopupMenu(), menu);
  TTreeNode* n = tree->Items()->Add(nullptr, "n");
  // Giving the node a child gives Expand something to open, which fires OnExpanding.
  tree->Items()->AddChild(n, "c");
  n->Expand(false);
  EXPECT_EQ(expansions, 1);

  auto* picker = dynamic_cast<TDateTimePicker*>(form.FindComponent("Picker1"));
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->Kind(), dtkTime);
  // The fraction .5 of DateTime is half a day, which shows as 12:00 in the HH:mm format.
  EXPECT_EQ(picker->DisplayText(), "12:00");
  // Width is absent from the text, so this default is not written back either.
  EXPECT_EQ(picker->Width(), 186);  // the picker's own initial width

  // Written back, the text is the one read.
  EXPECT_EQ(WriteFormText(&form), kForm);
}

TEST_F(ComCtrlsFormFileTest, NewControlsWriteOnlyWhatDiffers) {
  TForm form(nullptr);
  form.SetName("Form1");
  auto* tree = new TTreeView(&form);
  tree->SetName("Tree1");
  tree->SetParent(&form);
  auto* menu = new TPopupMenu(&form);
  menu->SetName("Menu1");
  std::string text = WriteFormText(&form);
  // A fresh tree writes only TabOrder, and a fresh menu writes no properties.
  EXPECT_NE(text.find("  object Tree1: TTreeView\r\n    TabOrder = 0\r\n  end\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  object Menu1: TPopupMenu\r\n  end\r\n"), std::string::npos) << text;
}

}  // namespace
