// The report list view's exchange formats: the container's readers, followed by fitting the grid
// to the table they brought.
#include <type_traits>

#include "replist/orv_replist_view.h"
#include "replist/orv_replist_view_impl.h"

namespace orv {

// Loads a table into the view through one of the container's readers and then fits the grid to it.
// Each reading method passes a lambda to LoadTable. LoadTable hides the editor, records the
// container's string array and column count, and runs the reader. If the array pointer is
// unchanged, it returns at once. Otherwise it drops the filter and, with painting suspended,
// resizes the column arrays if the column count changed. It then relays rows and header heights,
// reselects the first data row in row-select mode, repaints once and calls ChangedSetup.
// LoadLinesFromFile refits the grid only when the row count changed.
template <class F>
auto TReportListView::LoadTable(F&& Reader) {
  HideEditor();
  const TStringArray* before = FRLData->Strings;
  const int oldCols = NrOfColumns();
  auto result = Reader();
  if (FRLData->Strings == before) return result;  // nothing taken over (or lines into a column)
  TPaintSuspension suspension(*this);
  DropFilter();
  if (NrOfColumns() != oldCols) {
    ResetColumnArrays(NrOfColumns());
    SetColCount(NrOfColumns());
    ApplyFixedCols();
  }
  ApplyRowLayout();
  SetHeaderHeights();
  if (FRowSelectMode != 0) SetSelection(vcl::TGridRect(0, CountHeadRows(), 0, CountHeadRows()));
  suspension.Restore();
  ChangedSetup();
  return result;
}

int TReportListView::ImportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders) {
  return LoadTable([&] { return FRLData->ImportCSV(FName, Delimiter, IncludeColHeaders); });
}

int TReportListView::LoadLinesFromFile(int Column, int FirstRow, const std::string& FName) {
  HideEditor();
  const int oldRows = NrOfRows();
  const int n = FRLData->LoadLinesFromFile(Column, FirstRow, FName);
  // The filter and row layout are reset only when the row count changed; Paint runs in both cases.
  if (NrOfRows() != oldRows) {
    DropFilter();
    ApplyRowLayout();
    SetHeaderHeights();
  }
  Paint();
  return n;
}

bool TReportListView::ReadFromXMLString(const std::string& InString, const std::string& DataID) {
  return LoadTable([&] { return FRLData->ReadFromXMLString(InString, DataID); });
}

bool TReportListView::ReadFromXMLStream(vcl::TStream* InStream, const std::string& DataID) {
  return LoadTable([&] { return FRLData->ReadFromXMLStream(InStream, DataID); });
}

bool TReportListView::LoadFromXMLFile(const std::string& FName, const std::string& DataID) {
  return LoadTable([&] { return FRLData->LoadFromXMLFile(FName, DataID); });
}

bool TReportListView::ReadFromOpenXMLFile(vcl::TextFile& F, const std::string& DataID) {
  return LoadTable([&] { return FRLData->ReadFromOpenXMLFile(F, DataID); });
}

}  // namespace orv
