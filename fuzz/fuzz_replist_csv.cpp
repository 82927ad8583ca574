// Fuzz target for the report list's CSV reader: the first byte picks the delimiter and whether a
// header record is read, the rest is the file. Every file is read or refused with EORVRLDataError
// (the table kept), and a table read is exported and imported again with the same cells.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "replist/orv_replist_data.h"
#include "vcl/sysutils_paths.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_replist_csv: %s\n", what);
  std::abort();
}

const std::filesystem::path& Drive() {
  static const std::filesystem::path root = [] {
    auto p = std::filesystem::temp_directory_path() / ("orv-fuzz-csv-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    vcl::detail::SetDriveRoot(p);
    return p;
  }();
  return root;
}

bool SameCells(const orv::TRLData& a, const orv::TRLData& b) {
  if (a.NrOfColumns() != b.NrOfColumns() || a.NrOfRows() != b.NrOfRows()) return false;
  for (int r = 1; r <= a.NrOfRows(); ++r)
    for (int c = 1; c <= a.NrOfColumns(); ++c)
      if (a.Strings->GetStringView(c, r) != b.Strings->GetStringView(c, r)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto delim = static_cast<orv::TCSVDelimiters>(data[0] % 3);
  const bool headers = (data[0] & 4) != 0;
  std::ofstream(Drive() / "in.csv", std::ios::binary).write(reinterpret_cast<const char*>(data + 1),
                                                            static_cast<std::streamsize>(size - 1));
  orv::TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(1);
  d.SetElem(1, 1, "before");
  try {
    d.ImportCSV("C:\\in.csv", delim, headers);
  } catch (const orv::EORVRLDataError&) {
    if (d.NrOfColumns() != 2 || d.NrOfRows() != 1 || d.Elem(1, 1) != "before") Fail("a refused file changed the table");
    return 0;
  }
  if (d.NrOfRows() == 0) return 0;
  d.ExportCSV("C:\\out.csv", delim, false, false, 1, 1, d.NrOfColumns(), d.NrOfRows());
  orv::TRLData again(nullptr);
  again.ImportCSV("C:\\out.csv", delim, false);
  if (!SameCells(d, again)) Fail("export and import changed the cells");
  return 0;
}
