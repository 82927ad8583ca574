// A temporary folder standing for drive C: while the object lives.
#pragma once

#include <filesystem>

namespace testsupport {

class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;
  // The host folder behind C:\.
  const std::filesystem::path& Root() const { return FRoot; }

 private:
  std::filesystem::path FRoot;
  std::filesystem::path FPrevious;
};

}  // namespace testsupport
