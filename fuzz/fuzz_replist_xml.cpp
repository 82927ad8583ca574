// Fuzz target for the report-list XML reader and the recognition of report-list documents: every
// input is read or refused (false or EORVRLDataError), a refused one leaves the table as it was,
// and a table read is written and read back with the same cells.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "replist/orv_replist_data.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_replist_xml: %s\n", what);
  std::abort();
}

bool SameTable(const orv::TRLData& a, const orv::TRLData& b) {
  if (a.NrOfColumns() != b.NrOfColumns() || a.NrOfRows() != b.NrOfRows()) return false;
  for (int c = 1; c <= a.NrOfColumns(); ++c)
    if (a.Header(c) != b.Header(c) || a.ColumnFormat(c) != b.ColumnFormat(c) ||
        a.ColumnCheckMode(c) != b.ColumnCheckMode(c))
      return false;
  for (int r = 1; r <= a.NrOfRows(); ++r)
    for (int c = 0; c <= a.NrOfColumns(); ++c)
      if (a.Strings->GetStringView(c, r) != b.Strings->GetStringView(c, r)) return false;
  return a.CommonHeader() == b.CommonHeader() && a.Comment() == b.Comment();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vcl::TStringStream stream(text);
  orv::CheckIfValidReplist(&stream, "");
  if (stream.Position() > static_cast<int64_t>(size)) Fail("recognition read past the end");

  orv::TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(1);
  d.SetElem(1, 1, "before");
  bool read = false;
  try {
    read = d.ReadFromXMLString(text, "");
  } catch (const orv::EORVError&) {
  }
  if (!read) {
    if (d.NrOfColumns() != 2 || d.NrOfRows() != 1 || d.Elem(1, 1) != "before") Fail("a refused document changed the table");
    return 0;
  }
  orv::TRLData again(nullptr);
  if (!again.ReadFromXMLString(d.XMLText(true, d.DataID()), d.DataID())) Fail("what was written is not read back");
  if (!SameTable(d, again)) Fail("write and read back changed the table");
  return 0;
}
