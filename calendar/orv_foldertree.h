// Folder tree: the folders of drive C: as a tree view that reads each folder when it is first
// expanded.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/classes.h"
#include "vcl/comctrls.h"

namespace orv {

// A read-only tree of the folders of drive C:, rooted at one node "C:\".
//
//   C:\                 root; a node's path is its ancestors' texts and its own, each ending
//   ├─ Projects         in "\": C:\Projects\orv\ for the node orv
//   │  └─ orv
//   └─ Temp
//      └─ Child         placeholder: Temp has subfolders that are not read yet
//
// Loading. A node's children are read from the disk when it is expanded for the first time: the
// folder's subfolders, without those whose names start with "." (and without symbolic links that
// lead off the drive), sorted by their lower-case names (stable: names equal in lower case keep
// the disk's order). A child that has subfolders of its own gets the placeholder child "Child", so
// the tree shows an expand button for it. A node that has been read carries LoadedMarker as its
// data and is not read again; a node whose folder cannot be read (it went away, it is a file now,
// it may not be listed) shows no children and is tried again on its next expansion.
//
// Selecting a node raises OnClick, makes the node's path the Directory, raises OnChange and then
// OnDirChanged when the Directory changed.
//
// Paths never leave the drive. SelectPath takes Windows paths of drive C: ("C:\a\b", "c:/a/b",
// "a\b" from the root) and refuses (false, nothing changes) another drive, a network or host
// path, ".." above C:\, and paths through folders the tree does not show (names starting with
// "."); the platform's mapping refuses symbolic links that lead off the drive. MakeSubFolder
// creates folders only below the selected one: its name may hold several levels ("x/y/" makes
// x and x\y), but no level may be empty after trimming, start with ".", or hold a drive, control
// characters or < > | " : * ?.
//
// The colour: Color is the colour shown while enabled; a disabled tree shows clBtnFace.
class TFolderTree : public vcl::TCustomTreeView {
 public:
  // The data of a node whose children have been read.
  static inline void* const LoadedMarker = reinterpret_cast<void*>(uintptr_t{0xA5F016ED});
  // The text of the placeholder child.
  static inline const std::string PlaceholderText = "Child";

  explicit TFolderTree(vcl::TComponent* AOwner);
  ~TFolderTree() override;

  // The selected folder, ending in "\" ("C:\" after Reset).
  const std::string& Directory() const { return FDirectory; }

  bool OldTreeStyle() const { return FUseOldStyle; }
  // True asks for the classic look (no window theme), false for the "Explorer" theme.
  void SetOldTreeStyle(bool Value);
  // The colour shown while enabled (see the class comment).
  vcl::TColor GetColor() const { return FColorBak; }
  void SetColor(vcl::TColor Value) override;
  void SetEnabled(bool Value) override;
  const vcl::TNotifyEvent& OnDirChanged() const { return FOnDirChange; }
  void SetOnDirChanged(vcl::TNotifyEvent Value) { FOnDirChange = std::move(Value); }

  // Appends the subfolders of Path (see Loading) to DirList, each with the object -1 when it has
  // subfolders itself, and sorts the whole list. False when the folder does not exist; otherwise
  // whether DirList holds anything.
  bool GetSubDirs(const std::string& Path, vcl::TStringList* DirList);
  bool GetSubDirs(vcl::TTreeNode* Node, vcl::TStringList* DirList);
  // The path of a node: "C:\" for the root, "C:\a\b\" for b below a.
  static std::string NodePath(const vcl::TTreeNode* Node);

  // Builds the tree anew and expands it along Path down to the folder, which it selects; the
  // control takes the focus. False (and nothing changes) when the folder does not exist or the
  // path is refused (see the class comment).
  bool SelectPath(const std::string& Path);
  // Creates FolderName below the selected folder and selects it. False when nothing is selected,
  // the selected folder is gone, the name is refused or the folder cannot be made.
  bool MakeSubFolder(const std::string& FolderName);
  // Removes the selected folder when it is empty (never the root) and selects its parent. False
  // when it was not removed.
  bool RemoveSelectedFolder();
  // Selects Directory again in a tree read anew; when it is gone, the nearest folder above it
  // that is still there. OnDirChanged when Directory changed. The result of the last attempt.
  bool RefreshTree();
  // Directory becomes "C:\"; the tree is built anew and collapsed. OnDirChanged when it changed.
  void Reset();

  void Loaded() override;

 protected:
  void CreateWnd() override;
  bool CanExpand(vcl::TTreeNode* Node) override;
  void Change(vcl::TTreeNode* Node) override;

 private:
  // All nodes go; the root with its placeholder comes back.
  void BuildTree();
  // Reads a node's children unless it has been read (see Loading).
  void LoadChildren(vcl::TTreeNode* Node);
  void ApplyTreeStyle();
  void DirChanged();

  std::string FDirectory;
  bool FUseOldStyle = true;
  vcl::TColor FColorBak;
  vcl::TNotifyEvent FOnDirChange;
};

}  // namespace orv
