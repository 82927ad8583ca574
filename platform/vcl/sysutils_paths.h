// Windows paths of the component world mapped onto one host folder that stands for drive C:.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::detail {

// Sets the host folder that drive C: maps to (default: the user's home folder, else the working
// folder). Tests point it at a temporary folder. The folder is stored with its symbolic links
// resolved, so that "inside the drive" can be decided by comparing paths.
void SetDriveRoot(const std::filesystem::path& hostFolder);
const std::filesystem::path& DriveRoot();

// The names of a Windows path below C:\, with "." and ".." resolved as Windows resolves them
// (by the text, before the disk is asked). Accepted: "C:\a\b", "c:/a/b", "C:a" and "a\b"
// (relative to the current folder, which is C:\), "\a" (from the root of C:). Refused (nothing
// returned): an empty path, ".." above C:\, another drive letter, UNC and device paths ("\\x\y",
// "//x"), host absolute paths ("/etc/passwd"), and names holding < > : " | ? * or control
// characters. Trailing dots and blanks of a name are dropped as on Windows ("a." is "a"); a name
// that consists of them only is refused.
std::optional<std::vector<std::string>> WindowsNames(std::string_view windowsPath);

// The host path for a Windows path (see WindowsNames). Names match existing entries without
// regard to case, as on Windows: when the exact name is missing, the entry whose upper-case form
// equals the name's is used (the smallest by bytes when several do); names that match nothing
// keep the case given. Symbolic links on the way are followed only while they stay inside the
// drive's folder; a link that leads out of it (or loops) makes the whole path refused. A link in
// the last place is checked the same way but returned as the link itself, so removing or renaming
// acts on the link, as on Windows. Callers treat a refused path as not existing and never create
// or follow it.
std::optional<std::filesystem::path> HostPath(std::string_view windowsPath);

// The host path itself when it lies inside the drive's folder after following every symbolic
// link on it; nothing otherwise. FindFirst uses it to leave out links that lead outside.
std::optional<std::filesystem::path> InsideDrive(const std::filesystem::path& hostPath);

}  // namespace vcl::detail
