// A temporary folder standing for drive C:.
#include "temp_drive.h"

#include <random>

#include "vcl/sysutils_paths.h"

namespace testsupport {

// The current drive root is kept so the destructor can restore it.
TempDrive::TempDrive() : FPrevious(vcl::detail::DriveRoot()) {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  // Random names are drawn until one does not yet exist, so an existing folder is never reused.
  do {
    FRoot = base / ("orv-drive-" + std::to_string(rd()));
  } while (std::filesystem::exists(FRoot));
  std::filesystem::create_directories(FRoot);
  vcl::detail::SetDriveRoot(FRoot);
}

TempDrive::~TempDrive() {
  // The root is restored before the folder is removed; the error_code overload lets removal fail
  // without throwing.
  vcl::detail::SetDriveRoot(FPrevious);
  std::error_code ec;
  std::filesystem::remove_all(FRoot, ec);
}

}  // namespace testsupport
