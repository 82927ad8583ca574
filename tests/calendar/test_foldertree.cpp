// TFolderTree on a temporary drive: listing and sorting, loading on expansion, selection and its
// events, creating, removing and refreshing, folders that change under the tree, every way out of
// the drive refused, colours and form files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "calendar/orv_foldertree.h"
#include "support/platform_test.h"
#include "vcl/themes.h"
#include "support/temp_drive.h"
#include "vcl/automation.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"

using namespace orv;
using namespace vcl;
namespace fs = std::filesystem;

namespace {

// Collects the texts of a node's direct children in tree order, so a test sees exactly what the
// tree shows, including the single "Child" placeholder that an unloaded node carries.
std::vector<std::string> Children(const TTreeNode* Node) {
  std::vector<std::string> names;
  for (TTreeNode* c = Node->getFirstChild(); c != nullptr; c = c->getNextSibling()) names.push_back(c->Text());
  return names;
}

// Every entry below a host folder, as relative paths, for "nothing changed" checks.
std::vector<std::string> Snapshot(const fs::path& Root) {
  // A read error ends the walk instead of throwing, so an unreadable folder gives a shorter list
  // rather than a failed test; sorting makes two snapshots comparable whatever order the host
  // returns entries in.
  std::vector<std::string> all;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(Root, ec), end; !ec && it != end; it.increment(ec))
    all.push_back(fs::relative(it->path(), Root).string());
  std::sort(all.begin(), all.end());
  return all;
}

// Each test gets a fresh temporary drive, which the tree shows as C:\, plus a real folder beside
// it that exists only so that every attempt to leave the drive has a genuine target to reach.
class FolderTreeTest : public testsupport::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Drive = std::make_unique<testsupport::TempDrive>();
    Root = Drive->Root();
    // Outside is a sibling of the drive root, never inside it: a root of /tmp/x gives
    // /tmp/x-outside, and its "secret" folder must come through every test untouched.
    Outside = Root.parent_path() / (Root.filename().string() + "-outside");
    fs::create_directories(Outside / "secret");
    // A has a two-level chain of subfolders, b is empty, c holds only ".git" and .hidden only "x";
    // the dot-named folders are not listed, which gives the expected top level A, b, c, Temp, and
    // Temp holds only a file.
    for (const char* d : {"b", "A/sub/deep", "c/.git", "Temp", ".hidden/x"}) fs::create_directories(Root / d);
    std::ofstream(Root / "file.txt") << "x";
    std::ofstream(Root / "Temp" / "note.txt") << "x";
  }
  void TearDown() override {
    // The tree is deleted before the drive so that it never outlives the folders it shows.
    delete Tree;
    Tree = nullptr;
    std::error_code ec;
    // One test strips every permission from "locked"; giving them back lets the drive's removal
    // delete it, and the error code absorbs the case where the folder was never made.
    fs::permissions(Root / "locked", fs::perms::owner_all, ec);
    fs::remove_all(Outside, ec);
    Drive.reset();
    FormTest::TearDown();
  }
  // A tree on the form: making its window resets it.
  void MakeTree() {
    // Created without an owner, so TearDown deletes it; each handler appends one letter (D for
    // OnDirChanged, C for OnChange, K for OnClick), so a test can check which events fired and in
    // what order.
    Tree = new TFolderTree(nullptr);
    Tree->SetBounds(0, 0, 200, 150);
    Tree->SetOnDirChanged([this](TObject*) { Events += "D"; });
    Tree->SetOnChange([this](TObject*, TTreeNode*) { Events += "C"; });
    Tree->SetOnClick([this](TObject*) { Events += "K"; });
    // Parenting the tree to the form creates its window, and the tests expect this to reset it to
    // the root with exactly one OnDirChanged.
    Tree->SetParent(Form);
  }
  TTreeNode* RootNode() const { return Tree->Items()->GetFirstNode(); }
  // Walks every node in display order through GetNext, including nodes under collapsed parents,
  // and compares full node paths, which end in a backslash, as in "C:\\A\\sub\\"; it returns null
  // for a folder whose node is not loaded yet.
  TTreeNode* Find(const std::string& Path) const {
    for (TTreeNode* n = RootNode(); n != nullptr; n = n->GetNext())
      if (TFolderTree::NodePath(n) == Path) return n;
    return nullptr;
  }

  std::unique_ptr<testsupport::TempDrive> Drive;
  fs::path Root, Outside;
  TFolderTree* Tree = nullptr;
  std::string Events;
};

TEST_F(FolderTreeTest, ListsVisibleFoldersSortedWithTheirFlags) {
  MakeTree();
  TStringList list;
  // GetSubDirs takes the tree's drive-style paths; the file and the dot-named folders are left
  // out, and the four names are sorted without regard to case, which puts "Temp" after "c".
  ASSERT_TRUE(Tree->GetSubDirs("C:\\", &list));
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Strings(0), "A");
  EXPECT_EQ(list.Strings(1), "b");
  EXPECT_EQ(list.Strings(2), "c");
  EXPECT_EQ(list.Strings(3), "Temp");
  // A has a subfolder; c only a hidden one.
  EXPECT_EQ(list.Objects(0), reinterpret_cast<TObject*>(intptr_t{-1}));
  EXPECT_EQ(list.Objects(1), nullptr);
  EXPECT_EQ(list.Objects(2), nullptr);

  // The names already in the list are sorted with the new ones; a folder without subfolders
  // leaves the list as it is.
  TStringList more;
  more.Add("Zed");
  more.Add("alpha");
  EXPECT_TRUE(Tree->GetSubDirs("C:\\b", &more));
  EXPECT_EQ(more.Count(), 2);
  // "c:/a" is accepted although the folder is "A" and the separator is a slash; its "sub" is
  // merged in case-insensitive order between the names already present.
  EXPECT_TRUE(Tree->GetSubDirs("c:/a", &more));
  ASSERT_EQ(more.Count(), 3);
  EXPECT_EQ(more.Strings(0), "alpha");
  EXPECT_EQ(more.Strings(1), "sub");
  EXPECT_EQ(more.Strings(2), "Zed");

  TStringList none;
  // The result follows the list, not the folder: b adds nothing either time, yet it returned true
  // above while the list already held two names and returns false here, where the list stays
  // empty, as it does for a missing folder, a file and a null list.
  EXPECT_FALSE(Tree->GetSubDirs("C:\\missing", &none));
  EXPECT_FALSE(Tree->GetSubDirs("C:\\file.txt", &none));
  EXPECT_FALSE(Tree->GetSubDirs("C:\\b", &none));
  EXPECT_FALSE(Tree->GetSubDirs("C:\\b", nullptr));
  EXPECT_EQ(none.Count(), 0);
}

TEST_F(FolderTreeTest, LoadsEachNodeOnFirstExpansion) {
  MakeTree();
  // A new tree starts on the root with one OnDirChanged and holds only two items, the root and its
  // placeholder; a null Data means the root's folders have not been read yet.
  EXPECT_EQ(Tree->Directory(), "C:\\");
  EXPECT_EQ(Events, "D");
  ASSERT_EQ(Tree->Items()->Count(), 2);
  EXPECT_EQ(RootNode()->Text(), "C:\\");
  EXPECT_EQ(Children(RootNode()), std::vector<std::string>{"Child"});
  EXPECT_EQ(RootNode()->Data(), nullptr);

  // Expanding swaps the placeholder for the real folders and marks the root with LoadedMarker; a
  // child gets a placeholder of its own only when it has a visible subfolder, so c and b get no
  // expand button.
  RootNode()->Expand(false);
  EXPECT_EQ(Children(RootNode()), (std::vector<std::string>{"A", "b", "c", "Temp"}));
  EXPECT_EQ(RootNode()->Data(), TFolderTree::LoadedMarker);
  TTreeNode* a = RootNode()->getFirstChild();
  EXPECT_EQ(Children(a), std::vector<std::string>{"Child"});
  EXPECT_FALSE(Find("C:\\c\\")->HasChildren()) << "only a hidden subfolder: no expand button";
  EXPECT_FALSE(Find("C:\\b\\")->HasChildren());

  // Expanding again does not read the disk again.
  fs::create_directories(Root / "d");
  // The folder d made after the load stays unseen: a loaded node keeps its children across
  // collapse and expand, so the count is still four.
  RootNode()->Collapse(false);
  RootNode()->Expand(false);
  EXPECT_EQ(Children(RootNode()).size(), 4u);

  // Expanding by the mouse loads the node under it.
  Form->Repaint();
  // The repaint lays out the rows so that ButtonRect gives the real position of A's expand button;
  // an empty rectangle would make the click land nowhere.
  const TRect button = Tree->ButtonRect(a);
  ASSERT_FALSE(button.IsEmpty());
  Automation::Click(Tree, (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
  EXPECT_TRUE(a->Expanded());
  EXPECT_EQ(Children(a), std::vector<std::string>{"sub"});
  // Once loading by the mouse has finished, the screen cursor is the default again.
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(FolderTreeTest, SelectingANodeSetsDirectoryAndRaisesEvents) {
  MakeTree();
  Events.clear();
  // The path is given with slashes and in the wrong case; SelectPath expands every ancestor,
  // focuses the tree and raises click, change and directory-changed in that order.
  ASSERT_TRUE(Tree->SelectPath("c:/a/SUB"));
  EXPECT_EQ(Tree->Directory(), "C:\\A\\sub\\") << "the node texts, not the path given";
  EXPECT_EQ(Events, "KCD");
  EXPECT_TRUE(Tree->Focused());
  EXPECT_TRUE(Find("C:\\A\\sub\\")->Selected());
  EXPECT_TRUE(Find("C:\\A\\")->Expanded());

  // Choosing a node with the mouse.
  Form->Repaint();
  TTreeNode* temp = Find("C:\\Temp\\");
  ASSERT_NE(temp, nullptr);
  const TRect r = temp->DisplayRect(true);
  Events.clear();
  // Clicks the middle of the node's text rather than its button, which selects the node instead of
  // expanding it.
  Automation::Click(Tree, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  EXPECT_EQ(Tree->Directory(), "C:\\Temp\\");
  // find equal to rfind allows at most one D; the following check requires that a D is present and
  // follows a K and a C, whatever else the mouse click raised.
  EXPECT_EQ(Events.find('D'), Events.rfind('D')) << Events;
  EXPECT_NE(Events.find("KCD"), std::string::npos) << Events;

  // Selecting the same folder anew: no OnDirChanged.
  Events.clear();
  // The same folder, in another case and with a trailing backslash, raises click and change again
  // but no OnDirChanged.
  ASSERT_TRUE(Tree->SelectPath("C:\\TEMP\\"));
  EXPECT_EQ(Events, "KC");
}

TEST_F(FolderTreeTest, EveryWayOutOfTheDriveIsRefused) {
  // Three links: one at the top level leading off the drive, one leading back inside to A, and one
  // inside b leading off the drive.
  fs::create_directory_symlink(Outside, Root / "link-out");
  fs::create_directory_symlink(Root / "A", Root / "link-in");
  fs::create_directory_symlink(Outside, Root / "b" / "out");
  MakeTree();
  ASSERT_TRUE(Tree->SelectPath("C:\\b"));
  RootNode()->Expand(false);
  // link-in is listed like any folder and sorts between c and Temp without regard to case, while
  // link-out is missing.
  EXPECT_EQ(Children(RootNode()), (std::vector<std::string>{"A", "b", "c", "link-in", "Temp"}))
      << "a link that leads off the drive is not listed";
  EXPECT_FALSE(Find("C:\\b\\")->HasChildren()) << "nor does it count as a subfolder";
  EXPECT_TRUE(Find("C:\\link-in\\")->HasChildren());

  // Each path tries another way out: parent steps, host paths, the real host locations of both
  // folders, network shares, another drive letter, the outward link and a path through it,
  // dot-named folders, a file, a missing folder, an embedded NUL (the length of 6 keeps "\0x" in
  // the string), a pipe character and the empty string.
  const std::string paths[] = {
      "..",
      "..\\..",
      "C:\\..",
      "C:\\b\\..\\..\\..",
      "/etc",
      "/tmp",
      Outside.string(),
      Root.string(),
      "\\\\server\\share",
      "//server/share",
      "D:\\",
      "C:\\link-out",
      "C:\\link-out\\secret",
      "C:\\.hidden",
      "C:\\.hidden\\x",
      "C:\\c\\.git",
      "C:\\file.txt",
      "C:\\missing",
      std::string("C:\\b\0x", 6),
      "C:\\b|x",
      "",
  };
  for (const std::string& p : paths) {
    Events.clear();
    EXPECT_FALSE(Tree->SelectPath(p)) << p;
    EXPECT_EQ(Tree->Directory(), "C:\\b\\") << p;
    EXPECT_EQ(Events, "") << p;
  }

  // Snapshots of both sides, taken before the creation attempts, show afterwards that no refused
  // name made anything on the drive or beside it.
  const auto inside = Snapshot(Root);
  const auto outside = Snapshot(Outside);
  // Names to create: parent steps, the current folder, dot-names, drive prefixes and colon forms,
  // paths into or named like the outward link, doubled or leading separators, the characters
  // Windows forbids in file names, NUL and tab, the empty name and bare separators.
  const std::string names[] = {
      "..",
      "..\\evil",
      "x/../../evil",
      "x\\..\\y",
      ".",
      ".hidden",
      "x/.git",
      "C:\\evil",
      "c:evil",
      "a:b",
      "link-out\\evil",
      "link-out",
      "x//y",
      " /y",
      "a|b",
      "a<b",
      "a>b",
      "a\"b",
      "a*b",
      "a?b",
      std::string("a\0b", 3),
      "a\tb",
      "",
      "/",
      "\\\\",
  };
  for (const std::string& n : names) {
    // The root is selected again before each attempt, so a name that was wrongly accepted and
    // moved the selection cannot change the starting point of the next one.
    ASSERT_TRUE(Tree->SelectPath("C:\\"));
    EXPECT_FALSE(Tree->MakeSubFolder(n)) << n;
    EXPECT_EQ(Tree->Directory(), "C:\\") << n;
  }
  EXPECT_EQ(Snapshot(Root), inside);
  EXPECT_EQ(Snapshot(Outside), outside);

  // The link that stays inside is a folder of the tree like any other; removing it removes the
  // link, never what it points to.
  ASSERT_TRUE(Tree->SelectPath("C:\\link-in"));
  // Inside the tree the link shows A's contents, so its only child is "sub".
  EXPECT_EQ(Children(Find("C:\\link-in\\")), std::vector<std::string>{"sub"});
  EXPECT_TRUE(Tree->RemoveSelectedFolder());
  // symlink_status looks at the link itself, so this proves the link is gone; A's deep chain still
  // being there proves the removal did not follow it.
  EXPECT_FALSE(fs::exists(fs::symlink_status(Root / "link-in")));
  EXPECT_TRUE(fs::is_directory(Root / "A" / "sub" / "deep"));
  EXPECT_EQ(Tree->Directory(), "C:\\");
}

TEST_F(FolderTreeTest, MakeSubFolderCreatesEveryLevelAndSelectsIt) {
  MakeTree();
  // After the reset nothing is selected, so there is no folder to create into.
  EXPECT_FALSE(Tree->MakeSubFolder("x")) << "nothing selected after Reset";
  ASSERT_TRUE(Tree->SelectPath("C:\\Temp"));
  Events.clear();
  // Several levels and a trailing separator: both x and y are made, the deepest is selected, and
  // the last event is OnDirChanged.
  ASSERT_TRUE(Tree->MakeSubFolder("x/y/"));
  EXPECT_TRUE(fs::is_directory(Root / "Temp" / "x" / "y"));
  EXPECT_EQ(Tree->Directory(), "C:\\Temp\\x\\y\\");
  EXPECT_EQ(Events.back(), 'D');
  ASSERT_TRUE(Tree->SelectPath("C:\\Temp"));
  // Leading and trailing backslashes still give the single level z under the selected folder.
  ASSERT_TRUE(Tree->MakeSubFolder("\\z\\"));
  EXPECT_EQ(Tree->Directory(), "C:\\Temp\\z\\");
  // An existing folder is selected too.
  ASSERT_TRUE(Tree->SelectPath("C:\\"));
  // "temp/X" matches the existing Temp and the x made above without regard to case, and Directory
  // reports the node texts rather than the name given.
  EXPECT_TRUE(Tree->MakeSubFolder("temp/X"));
  EXPECT_EQ(Tree->Directory(), "C:\\Temp\\x\\");
  // A name taken by a file cannot become a folder.
  ASSERT_TRUE(Tree->SelectPath("C:\\Temp"));
  // note.txt is a file, both as the target and as a parent, so nothing is made and the selection
  // stays on Temp.
  EXPECT_FALSE(Tree->MakeSubFolder("note.txt"));
  EXPECT_FALSE(Tree->MakeSubFolder("note.txt\\x"));
  EXPECT_EQ(Tree->Directory(), "C:\\Temp\\");
  // The selected folder went away: it is not made again.
  fs::remove_all(Root / "Temp");
  // Temp was deleted on disk while it was selected; MakeSubFolder fails instead of creating Temp
  // again as a parent.
  EXPECT_FALSE(Tree->MakeSubFolder("again"));
  EXPECT_FALSE(fs::exists(Root / "Temp"));
}

TEST_F(FolderTreeTest, RemoveSelectedFolderOnlyEverRemovesAnEmptySelection) {
  MakeTree();
  ASSERT_TRUE(Tree->SelectPath("C:\\"));
  EXPECT_FALSE(Tree->RemoveSelectedFolder()) << "the root stays";

  ASSERT_TRUE(Tree->SelectPath("C:\\A\\sub"));
  // The node count and disk state are recorded so that a refused removal can be shown to change
  // neither.
  const int nodes = Tree->Items()->Count();
  const auto before = Snapshot(Root);
  EXPECT_FALSE(Tree->RemoveSelectedFolder()) << "not empty";
  EXPECT_EQ(Snapshot(Root), before);
  EXPECT_EQ(Tree->Items()->Count(), nodes);
  EXPECT_EQ(Tree->Directory(), "C:\\A\\sub\\");

  ASSERT_TRUE(Tree->SelectPath("C:\\A\\sub\\deep"));
  Events.clear();
  // deep is empty, so it is removed; the selection falls back to its parent with OnDirChanged, and
  // the parent loses its expand button.
  EXPECT_TRUE(Tree->RemoveSelectedFolder());
  EXPECT_FALSE(fs::exists(Root / "A" / "sub" / "deep"));
  EXPECT_EQ(Tree->Directory(), "C:\\A\\sub\\");
  EXPECT_EQ(Events.back(), 'D');
  EXPECT_FALSE(Find("C:\\A\\sub\\")->HasChildren());

  // A folder that went away, or turned into a file, cannot be removed; the tree goes on.
  ASSERT_TRUE(Tree->SelectPath("C:\\b"));
  // b is deleted behind the tree's back and then replaced by a file; both removals fail, the file
  // survives, and selecting another folder still works afterwards.
  fs::remove(Root / "b");
  EXPECT_FALSE(Tree->RemoveSelectedFolder());
  std::ofstream(Root / "b") << "now a file";
  EXPECT_FALSE(Tree->RemoveSelectedFolder());
  EXPECT_TRUE(fs::is_regular_file(Root / "b"));
  EXPECT_TRUE(Tree->SelectPath("C:\\A"));
}

TEST_F(FolderTreeTest, RefreshShowsOutsideChangesAndFallsBackToWhatIsLeft) {
  // A fourth level, so that the selection sits deep below A.
  fs::create_directories(Root / "A" / "sub" / "deep" / "deeper");
  MakeTree();
  ASSERT_TRUE(Tree->SelectPath("C:\\A\\sub\\deep\\deeper"));
  // A new folder appears beside the selected branch; RefreshTree keeps the selection, raises no
  // OnDirChanged and lists "new" sorted before "sub".
  fs::create_directories(Root / "A" / "new");
  Events.clear();
  EXPECT_TRUE(Tree->RefreshTree());
  EXPECT_EQ(Tree->Directory(), "C:\\A\\sub\\deep\\deeper\\");
  EXPECT_EQ(Events.find('D'), std::string::npos);
  EXPECT_EQ(Children(Find("C:\\A\\")), (std::vector<std::string>{"new", "sub"}));

  // With the selected branch gone, the selection falls back to the nearest ancestor that still
  // exists, A, with exactly one OnDirChanged.
  fs::remove_all(Root / "A" / "sub");
  Events.clear();
  EXPECT_TRUE(Tree->RefreshTree());
  EXPECT_EQ(Tree->Directory(), "C:\\A\\");
  EXPECT_EQ(std::count(Events.begin(), Events.end(), 'D'), 1) << Events;
  EXPECT_TRUE(Find("C:\\A\\")->Selected());
  EXPECT_EQ(Children(Find("C:\\A\\")), std::vector<std::string>{"new"});

  // A file in the place of the folder counts as gone.
  fs::remove_all(Root / "A");
  // A file where the folder A was counts as gone, so the selection falls all the way back to the
  // root.
  std::ofstream(Root / "A") << "x";
  EXPECT_TRUE(Tree->RefreshTree());
  EXPECT_EQ(Tree->Directory(), "C:\\");
}

TEST_F(FolderTreeTest, FoldersThatChangeUnderTheTreeShowWhatIsThere) {
  // Each of the three folders gets a child, so each is given an expand button when the root is
  // read.
  for (const char* d : {"gone/x", "file/x", "locked/inner"}) fs::create_directories(Root / d);
  MakeTree();
  // The root is loaded before the changes, so the three nodes still carry buttons from the earlier
  // read.
  RootNode()->Expand(false);
  // One went away, one became a file, one may not be read; each still shows its expand button.
  fs::remove_all(Root / "gone");
  fs::remove_all(Root / "file");
  std::ofstream(Root / "file") << "x";
  // Clearing every permission makes reading the folder fail for an ordinary user.
  fs::permissions(Root / "locked", fs::perms::none);
  for (const char* path : {"C:\\gone\\", "C:\\file\\", "C:\\locked\\"}) {
    TTreeNode* n = Find(path);
    ASSERT_NE(n, nullptr) << path;
    ASSERT_TRUE(n->HasChildren()) << path;
    n->Expand(false);
    // A process with effective user id 0 is not held back by permissions and would list the locked
    // folder, so only the checks for that folder are skipped.
    if (std::string(path) == "C:\\locked\\" && ::geteuid() == 0) continue;  // root reads it anyway
    // Each expansion that cannot read leaves the node empty and without the loaded mark.
    EXPECT_EQ(n->Count(), 0) << path;
    EXPECT_NE(n->Data(), TFolderTree::LoadedMarker) << path;
  }
  EXPECT_FALSE(Tree->SelectPath("C:\\gone"));
  EXPECT_FALSE(Tree->SelectPath("C:\\file"));
  EXPECT_TRUE(Tree->SelectPath("C:\\A\\sub"));
  EXPECT_EQ(Tree->Directory(), "C:\\A\\sub\\");
}

TEST_F(FolderTreeTest, ResetCollapsesToTheRoot) {
  MakeTree();
  ASSERT_TRUE(Tree->SelectPath("C:\\A\\sub"));
  Events.clear();
  // Reset from a selection three levels down returns to the root with one OnDirChanged and leaves
  // only the root and its placeholder, collapsed; a second Reset at the root raises nothing.
  Tree->Reset();
  EXPECT_EQ(Tree->Directory(), "C:\\");
  EXPECT_EQ(Events, "D");
  EXPECT_EQ(Tree->Items()->Count(), 2);
  EXPECT_FALSE(RootNode()->Expanded());
  Events.clear();
  Tree->Reset();
  EXPECT_EQ(Events, "");
}

TEST_F(FolderTreeTest, ColourWhileEnabledAndDisabled) {
  MakeTree();
  // The default is the window colour; while disabled the tree shows the button face, whatever
  // colour is set.
  EXPECT_EQ(Tree->Color(), static_cast<TColor>(clWindow));
  Tree->SetColor(clYellow);
  EXPECT_EQ(Tree->Color(), static_cast<TColor>(clYellow));
  Tree->SetEnabled(false);
  EXPECT_EQ(Tree->Color(), static_cast<TColor>(clBtnFace));
  EXPECT_FALSE(Tree->Enabled());
  Tree->SetColor(clAqua);  // remembered for later
  EXPECT_EQ(Tree->Color(), static_cast<TColor>(clBtnFace));
  // GetColor returns the stored colour while Color reports the one shown, which is how a colour
  // set while disabled comes back later.
  EXPECT_EQ(Tree->GetColor(), static_cast<TColor>(clAqua));
  Tree->SetEnabled(true);
  EXPECT_EQ(Tree->Color(), static_cast<TColor>(clAqua));
}

// Under styled drawing the classic look takes the tree out of the style (an empty window theme) and
// the modern one puts it back; a new window keeps the classic look. Without a style nothing changes.
TEST_F(FolderTreeTest, TreeStyleFollowsOldTreeStyleUnderAStyle) {
  // The three elements together are the value of a tree that follows the active style fully.
  const TStyleElements all{seFont, seClient, seBorder};
  MakeTree();
  Tree->SetOldTreeStyle(false);
  Tree->SetOldTreeStyle(true);
  EXPECT_EQ(Tree->StyleElements(), all);  // no style active: the look is classic anyway

  // A style must be active before the tree is created; the new tree starts in the classic look and
  // so holds no style elements.
  ASSERT_TRUE(TStyleManager::TrySetStyle("Dark"));
  delete Tree;
  MakeTree();
  EXPECT_EQ(Tree->StyleElements(), TStyleElements{});
  Tree->SetOldTreeStyle(false);
  EXPECT_EQ(Tree->StyleElements(), all);
  Tree->SetOldTreeStyle(true);
  EXPECT_EQ(Tree->StyleElements(), TStyleElements{});
  Tree->SetOldTreeStyle(false);
  // Taking the tree off the form and back, and then creating its window, recreates the window
  // after the modern look was chosen, and the look survives.
  Tree->SetParent(nullptr);  // the window goes; a new one for the themed look stays themed
  Tree->SetParent(Form);
  Tree->HandleNeeded();
  EXPECT_EQ(Tree->StyleElements(), all);
  // Switching back to "Windows" leaves no styled drawing behind for later tests.
  TStyleManager::SetStyle("Windows");
}

// The bevel and border width it re-publishes take their room from the client area.
TEST_F(FolderTreeTest, BevelAndBorderWidthNarrowTheClientArea) {
  MakeTree();
  // With no border line, only the bevel and the border width take room from the client area.
  Tree->SetBorderStyle(bsNone);
  const int plain = Tree->ClientWidth();
  Tree->SetBevelKind(bkFlat);
  Tree->SetBevelWidth(2);
  Tree->SetBorderWidth(3);
  EXPECT_EQ(Tree->ClientWidth(), plain - 2 * (2 + 2 + 3));  // outer and inner bevel, border, both sides
  // The width constraint clamps the control to 120.
  Tree->Constraints()->SetMaxWidth(120);
  EXPECT_EQ(Tree->Width(), 120);
}

TEST_F(FolderTreeTest, FormFileRoundTrip) {
  const TClassInfo* info = FindClassInfo("TFolderTree");
  ASSERT_NE(info, nullptr);
  // Every name the form file may hold must be published.
  for (const char* name : {"OldTreeStyle", "Color", "Enabled", "OnDirChanged", "Align", "Anchors", "BorderStyle",
                           "Cursor", "Ctl3D", "Font", "HotTrack", "Indent", "ParentShowHint", "ParentFont",
                           "PopupMenu", "ShowButtons", "ShowHint", "ShowLines", "ShowRoot", "StyleElements",
                           "TabOrder", "TabStop", "Visible", "OnChange", "OnClick", "OnDblClick", "OnEnter",
                           "OnExit", "OnKeyDown", "OnKeyUp", "OnKeyPress", "OnMouseEnter", "OnMouseLeave",
                           "OnMouseDown", "BevelInner", "BevelOuter", "BevelKind", "BevelWidth", "BorderWidth",
                           "Constraints"})
    EXPECT_NE(info->FindProperty(name), nullptr) << name;
  // These inherited properties and events are kept out of the form file.
  for (const char* name : {"Hint", "OnMouseUp", "OnExpanding", "ReadOnly", "MultiSelect", "Items", "BevelEdges",
                           "DragMode", "OnStartDock"})
    EXPECT_EQ(info->FindProperty(name), nullptr) << name;

  int changed = 0;
  TEventHandlers handlers;
  // The handler is bound by its name "DirChanged" when the form text is read, and counts the
  // OnDirChanged calls.
  handlers.Add<TNotifyEvent>("DirChanged", [&](TObject*) { ++changed; });
  // Tree1 is stored disabled with a yellow colour; Tree2 stores black.
  const char* text =
      "object Form1: TForm\n"
      "  object Tree1: TFolderTree\n"
      "    Enabled = False\n"
      "    Color = clYellow\n"
      "    OldTreeStyle = False\n"
      "    ShowLines = False\n"
      "    Indent = 25\n"
      "    OnDirChanged = DirChanged\n"
      "  end\n"
      "  object Tree2: TFolderTree\n"
      "    Color = clBlack\n"
      "  end\n"
      "end\n";
  auto form = std::make_unique<TForm>(nullptr);
  ReadFormText(form.get(), text, handlers);
  auto* tree = dynamic_cast<TFolderTree*>(form->FindComponent("Tree1"));
  ASSERT_NE(tree, nullptr);
  EXPECT_FALSE(tree->Enabled());
  // Disabled, the tree shows the button face while still holding the yellow it read.
  EXPECT_EQ(tree->Color(), static_cast<TColor>(clBtnFace));
  EXPECT_EQ(tree->GetColor(), static_cast<TColor>(clYellow));
  EXPECT_FALSE(tree->OldTreeStyle());
  EXPECT_FALSE(tree->ShowLines());
  EXPECT_EQ(tree->Indent(), 25);
  auto* black = dynamic_cast<TFolderTree*>(form->FindComponent("Tree2"));
  ASSERT_NE(black, nullptr);
  EXPECT_EQ(black->Color(), static_cast<TColor>(clWhite)) << "a stored black reads as white";

  // The written text keeps the stored yellow, and reading it back and writing it again gives the
  // same text, so the round trip is stable.
  const std::string written = WriteFormText(form.get());
  EXPECT_NE(written.find("Color = clYellow"), std::string::npos) << written;
  auto copy = std::make_unique<TForm>(nullptr);
  ReadFormText(copy.get(), written, handlers);
  EXPECT_EQ(WriteFormText(copy.get()), written);
  // Creating the windows resets the trees; Tree1's bound handler then fires exactly once, when its
  // directory becomes the root.
  form->HandleNeeded();
  EXPECT_EQ(tree->Directory(), "C:\\");
  EXPECT_EQ(changed, 1);
}

}  // namespace
