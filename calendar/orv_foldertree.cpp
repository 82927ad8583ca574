// Folder tree: listing folders, loading nodes on demand, selecting, creating and removing folders.
#include "calendar/orv_foldertree.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "foundation/orv_core.h"
#include "vcl/sysutils_paths.h"
#include "vcl/forms.h"
#include "vcl/streaming.h"
#include "vcl/sysutils.h"

namespace orv {

using namespace vcl;
namespace fs = std::filesystem;

namespace {

const std::string kRootText = "C:\\";

// The flag GetSubDirs puts on a name that has subfolders.
TObject* const kHasSubfolders = reinterpret_cast<TObject*>(intptr_t{-1});

bool Hidden(const std::string& Name) { return Name.empty() || Name[0] == '.'; }

// Characters a Windows name cannot hold besides the control characters.
const char kNotInNames[] = "\\/:*?\"<>|";

// Whether a folder holds at least one folder the tree shows: the question the listing asks of
// every folder it lists. It stops at the first such folder and reads no times or sizes, which a
// full FindFirst listing would for every entry; it leaves out what FindFirst leaves out (names
// Windows cannot hold, links that dangle or lead off the drive).
bool HasVisibleSubfolder(const std::string& Folder) {
  auto host = detail::HostPath(Folder);
  if (!host) return false;
  std::error_code ec;
  for (fs::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().native();
    if (Hidden(name) || name.find_first_of(kNotInNames) != std::string::npos) continue;
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20; })) continue;
    std::error_code dec;
    if (!it->is_directory(dec)) continue;
    if (it->is_symlink(dec) && !detail::InsideDrive(it->path())) continue;
    return true;
  }
  return false;
}

// The folder names of a Windows path of drive C: from the root down, or nothing when the path is
// refused: another drive, a network or host path, ".." above the root, or a name the tree hides.
std::optional<std::vector<std::string>> TreeNames(const std::string& Path) {
  if (Path.find('\0') != std::string::npos) return std::nullopt;
  const std::string drive = ExtractFileDrive(Path);
  if (!drive.empty() && !SameText(drive, "C:")) return std::nullopt;
  auto names = detail::WindowsNames(Path);
  if (!names) return std::nullopt;
  for (const std::string& n : *names)
    if (Hidden(n)) return std::nullopt;
  return names;
}

}  // namespace

TFolderTree::TFolderTree(TComponent* AOwner) : TCustomTreeView(AOwner) {
  SetMultiSelect(false);
  SetReadOnly(true);
  SetDoubleBuffered(true);
  FColorBak = Color();
}

TFolderTree::~TFolderTree() = default;

// ---- Listing --------------------------------------------------------------------------------------

bool TFolderTree::GetSubDirs(const std::string& Path, TStringList* DirList) {
  if (DirList == nullptr || !DirExists(Path)) return false;
  const std::string p = IncludeTrailingPathDelimiter(Path);
  TSearchRec sr;
  int rc = FindFirst(p + "*.*", faDirectory, sr);
  if (rc != 0) return DirList->Count() > 0;
  for (; rc == 0; rc = FindNext(sr))
    if ((sr.Attr & faDirectory) != 0 && !Hidden(sr.Name)) DirList->Add(sr.Name);
  FindClose(sr);

  struct TEntry {
    std::string Key, Name;
    TObject* Flag;
  };
  std::vector<TEntry> entries;
  entries.reserve(static_cast<size_t>(DirList->Count()));
  for (int i = 0; i < DirList->Count(); ++i) {
    const std::string name = DirList->Strings(i);
    TObject* flag = HasVisibleSubfolder(p + name + "\\") ? kHasSubfolders : DirList->Objects(i);
    entries.push_back({AnsiLowerCase(name), name, flag});
  }
  // The order of a bubble sort that swaps neighbours whose lower-case names compare greater,
  // reached in n log n: a stable sort by the same key.
  std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
  DirList->BeginUpdate();
  DirList->Clear();
  for (const TEntry& e : entries) DirList->AddObject(e.Name, e.Flag);
  DirList->EndUpdate();
  return DirList->Count() > 0;
}

bool TFolderTree::GetSubDirs(TTreeNode* Node, TStringList* DirList) {
  return Node != nullptr && GetSubDirs(NodePath(Node), DirList);
}

std::string TFolderTree::NodePath(const TTreeNode* Node) {
  if (Node == nullptr) return "";
  std::vector<const TTreeNode*> chain;
  for (const TTreeNode* n = Node; n != nullptr; n = n->Parent()) chain.push_back(n);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path = IncludeTrailingPathDelimiter(path + (*it)->Text());
  return path;
}

// ---- Loading --------------------------------------------------------------------------------------

void TFolderTree::BuildTree() {
  Items()->BeginUpdate();
  Items()->Clear();
  TTreeNode* root = Items()->Add(nullptr, kRootText);
  Items()->AddChild(root, PlaceholderText);
  Items()->EndUpdate();
}

void TFolderTree::LoadChildren(TTreeNode* Node) {
  if (Node->Data() == LoadedMarker) return;
  TStringList names;
  GetSubDirs(Node, &names);
  Items()->BeginUpdate();
  Node->DeleteChildren();
  if (names.Count() > 0) {
    Node->SetData(LoadedMarker);
    for (int i = 0; i < names.Count(); ++i) {
      TTreeNode* child = Items()->AddChild(Node, names.Strings(i));
      if (names.Objects(i) == kHasSubfolders) Items()->AddChild(child, PlaceholderText);
    }
  }
  Items()->EndUpdate();
}

bool TFolderTree::CanExpand(TTreeNode* Node) {
  if (ComponentState().Contains(csDesigning) || Node == nullptr) return true;
  Screen->SetCursor(crHourGlass);
  struct TRestore {
    ~TRestore() { Screen->SetCursor(crDefault); }
  } restore;
  LoadChildren(Node);
  return true;
}

// ---- Selection ------------------------------------------------------------------------------------

void TFolderTree::DirChanged() {
  if (FOnDirChange) FOnDirChange(this);
}

void TFolderTree::Change(TTreeNode* Node) {
  TControlRef self = Ref();
  Click();
  if (!self) return;
  const std::string former = FDirectory;
  if (Node != nullptr) FDirectory = NodePath(Node);
  TCustomTreeView::Change(Node);
  if (!self) return;
  if (FDirectory != former) DirChanged();
}

bool TFolderTree::SelectPath(const std::string& Path) {
  auto names = TreeNames(Path);
  if (!names || !DirectoryExists(Path)) return false;

  BuildTree();
  TTreeNode* node = Items()->GetFirstNode();
  std::string want = AnsiLowerCase(kRootText);
  node->Expand(false);
  size_t found = 0;
  for (const std::string& name : *names) {
    want += AnsiLowerCase(name) + "\\";
    TTreeNode* match = nullptr;
    for (TTreeNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling())
      if (AnsiLowerCase(NodePath(child)) == want) {
        match = child;
        break;
      }
    if (match == nullptr) break;
    node = match;
    node->Expand(false);
    ++found;
  }
  SetSelected(node);
  if (CanFocus()) SetFocus();
  return found == names->size();
}

bool TFolderTree::MakeSubFolder(const std::string& FolderName) {
  TTreeNode* node = Selected();
  if (node == nullptr) return false;
  for (unsigned char ch : FolderName)
    if (ch <= 31 || ch == '<' || ch == '>' || ch == '|' || ch == '"') return false;
  std::string name = ReplaceCharInString(FolderName, '/', '\\');
  name = StripTrailingChars('\\', StripLeadingChars('\\', name));
  if (name.empty() || name.find_first_of(":*?") != std::string::npos) return false;
  // Every level must be a plain folder name: nothing that steps out or hides.
  TOpenStringArray levels;
  Tokenize(name, "\\", levels);
  for (const std::string& level : levels) {
    const std::string trimmed = Trim(level);
    if (trimmed.empty() || Hidden(trimmed)) return false;
  }
  const std::string base = NodePath(node);
  if (!DirectoryExists(base)) return false;
  const std::string target = base + name;
  auto names = TreeNames(target);
  auto baseNames = TreeNames(base);
  if (!names || !baseNames || names->size() != baseNames->size() + levels.size()) return false;
  if (!ForceDirectories(target)) return false;
  return SelectPath(target);
}

bool TFolderTree::RemoveSelectedFolder() {
  TTreeNode* node = Selected();
  if (node == nullptr || node->Parent() == nullptr) return false;
  const std::string path = NodePath(node);
  const bool removed = RemoveDir(path);
  Application->ProcessMessages();
  if (removed) SelectPath(ParentDir(path));
  return removed;
}

bool TFolderTree::RefreshTree() {
  const std::string former = FDirectory;
  bool ok = SelectPath(FDirectory);
  while (!ok && !FDirectory.empty()) {
    FDirectory = ParentDir(FDirectory);
    ok = SelectPath(FDirectory);
  }
  if (FDirectory != former) DirChanged();
  return ok;
}

void TFolderTree::Reset() {
  const std::string former = FDirectory;
  FDirectory = IncludeTrailingPathDelimiter(ExtractFileDrive(GetCurrentDir()));
  BuildTree();
  FullCollapse();
  if (FDirectory != former) DirChanged();
}

// ---- Look and lifecycle ---------------------------------------------------------------------------

void TFolderTree::SetColor(TColor Value) {
  FColorBak = Value;
  if (Enabled()) TCustomTreeView::SetColor(Value);
}

void TFolderTree::SetEnabled(bool Value) {
  TCustomTreeView::SetColor(Value ? FColorBak : clBtnFace);
  TCustomTreeView::SetEnabled(Value);
}

void TFolderTree::SetOldTreeStyle(bool Value) {
  if (Value == FUseOldStyle) return;
  FUseOldStyle = Value;
  // The window is made for it when it can be (the tree has a parent); otherwise CreateWnd applies
  // the classic look, and the themed one is what a new window has anyway.
  if (HandleAllocated() || Parent() != nullptr) ApplyTreeStyle();
}

// The classic look is an empty window theme, the modern one the "Explorer" theme; without styled
// drawing both look the same and nothing is asked.
void TFolderTree::ApplyTreeStyle() {
  if (!ThemesEnabled()) return;
  if (FUseOldStyle)
    SetWindowTheme(Handle(), "", "");
  else
    SetWindowTheme(Handle(), "Explorer", nullptr);
}

void TFolderTree::Loaded() {
  TCustomTreeView::Loaded();
  if (FColorBak == 0) FColorBak = clWhite;
  if (Enabled()) TCustomTreeView::SetColor(FColorBak);
  FullCollapse();
}

void TFolderTree::CreateWnd() {
  TCustomTreeView::CreateWnd();
  if (FUseOldStyle) ApplyTreeStyle();
  Reset();
}

// ---- Published properties -------------------------------------------------------------------------

namespace {

const vcl::TClassRegistration Registration([] {
  using namespace vcl;
  using F = TFolderTree;
  RegisterClass<F, TWinControl>("TFolderTree")
      .Unpublish(vcl::kDragDockProperties)
      .Unpublish("BevelEdges")
      .Default("Width", 121)
      .Default("Height", 97)
      .Default("TabStop", true)
      .Default("BorderStyle", bsSingle)
      // The inherited ones the tree does not publish.
      .Unpublish("DoubleBuffered")
      .Unpublish("Hint")
      .Unpublish("ParentColor")
      .Unpublish("ParentCtl3D")
      .Unpublish("OnContextPopup")
      .Unpublish("OnMouseMove")
      .Unpublish("OnMouseUp")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Prop("OldTreeStyle", &F::OldTreeStyle, &F::SetOldTreeStyle, true)
      .Color("Color", &F::GetColor, &F::SetColor, clWindow)
      .Prop("HotTrack", &F::HotTrack, &F::SetHotTrack, false)
      .Prop("Indent", &F::Indent, &F::SetIndent, 19)
      .Prop("ShowButtons", &F::ShowButtons, &F::SetShowButtons, true)
      .Prop("ShowLines", &F::ShowLines, &F::SetShowLines, true)
      .Prop("ShowRoot", &F::ShowRoot, &F::SetShowRoot, true)
      .Event("OnChange", &F::OnChange, &F::SetOnChange)
      .Event("OnDirChanged", &F::OnDirChanged, &F::SetOnDirChanged);
});

}  // namespace

}  // namespace orv
