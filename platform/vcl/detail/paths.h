// Windows paths of the component world mapped onto one host folder that stands for drive C:.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vcl::detail {

// Sets the host folder that drive C: maps to (default: the user's home folder). Tests point it at a
// temporary folder.
void SetDriveRoot(const std::filesystem::path& hostFolder);
const std::filesystem::path& DriveRoot();

// The host path for a Windows path ("C:\Temp\a.txt", "\Temp\a.txt" or a path relative to C:\, with
// "\" or "/" separators). Returns nothing for a path that would leave the drive's folder: ".." above
// the root, another drive, a host absolute path, or a symbolic link on the way that points outside.
// Callers treat such a path as not existing and never create or follow it.
std::optional<std::filesystem::path> HostPath(std::string_view windowsPath);

}  // namespace vcl::detail
