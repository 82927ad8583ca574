// The report list's data container TRLData: a table of short strings with column names, column
// formats, check columns, attribute bytes, default values, sorting and the clipboard text export.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/orv_core.h"
#include "vcl/classes.h"
#include "vcl/sysutils.h"

namespace orv {

class TReportListView;

// Raised by TRLData for its own failures.
class EORVRLDataError : public EORVError {
 public:
  using EORVError::EORVError;
};

// Column names and column formats are short strings of at most 50 and 80 characters. Inside the
// container they hold bytes of the ANSI code page; the accessors take and give UTF-8.
using TNameStrType = std::string;
using TColFmtString = std::string;
inline constexpr int NameStrMaxLength = 50;
inline constexpr int ColFmtMaxLength = 80;

// How a column shows check marks: none, a check box per cell, or radio buttons (at most one
// checked cell in the column).
enum TCheckMode : int { cmNone, cmBox, cmRadio };

// Raised before a cell text is written into an HTML table; the handler may replace Text.
using TBeforeHTMLExportEvent =
    std::function<void(vcl::TObject* Sender, std::string& Text, int Col, int Row)>;

// A column format read into its pieces: "[kind][width]default". The row editor and DefaultValue
// both read formats through this.
struct TColFormatParts {
  bool HasClosingBracket = false;  // the format holds a "]" at all
  bool ReadOnly = false;           // the kind group began with "#"
  char Kind = 's';                 // the kind letter; 's' without a kind group, 0 for "[]"
  std::string Options;             // what follows the kind letter inside the group
  int Width = 200;                 // editor width in pixels; 200 without a group or below 1
  std::string Default;             // the default part (bytes of the format, unconverted)
};
TColFormatParts ParseColumnFormat(std::string_view Format);

// The elements of a report-list XML document, and their tag texts (RepListXmlTagText).
enum TRepListXmlTag : int {
  xmlNumCols,
  xmlNumRows,
  xmlColName,
  xmlCheckedColumn,
  xmlCommonHd,
  xmlColumnFormat,
  xmlCell,
  xmlComment,
  xmlEndReplist,
  xmlInvalid
};
const char* RepListXmlTagText(TRepListXmlTag Tag);

// Whether the text file FName (a Windows path) holds a report-list document with the identifier
// DataID: a line that holds "<replist" and "orvkit" and, when DataID is not empty, id="..." with
// that identifier (blanks around it ignored; case ignored throughout). An empty DataID accepts
// any identifier, also none. An id whose closing quote is missing runs to the end of the line.
// A file that cannot be opened raises EInOutError.
bool CheckIfValidReplist(const std::string& FName, const std::string& DataID);
// The same for the lines of a stream from its current position; the stream is left after the last
// line read. Lines are read up to 64 KiB each (the rest of a longer line is skipped).
bool CheckIfValidReplist(vcl::TStream* InStream, const std::string& DataID);

// The data of a report list.
//
// Cells. Columns 0..NrOfColumns and rows 1..NrOfRows; column 0 is a hidden value per row that the
// view never shows. A cell is a short string: at most 255 bytes of the ANSI code page
// (Windows-1252). Text handed in is UTF-8; it is converted to that code page (characters the code
// page lacks become "?") and cut at 255 bytes. Text read out is converted back to UTF-8. The raw
// cells live in the public TStringArray Strings, which holds the ANSI bytes as they are, check
// characters included.
//
// Row numbers address rows in the current (sorted) order. The row attribute byte marks a selected
// row with bit 7 (128) and a disabled row with bit 6 (64); the column attribute byte marks a
// selected column with bit 7.
//
// Check columns (cmBox, cmRadio) keep a check character in front of the text of each non-empty
// cell: "X" checked, a blank unchecked; any other non-blank first character also reads as checked.
// Elem hides and keeps it.
//
// Column formats: "[kind][width]default", see ParseColumnFormat and DefaultValue.
//
// Size. A container holds at most kRLMaxCells cells, counting column 0: (NrOfColumns + 1) x
// NrOfRows. The empty cells alone take 4 bytes each, so this keeps a container within a few hundred
// megabytes however few bytes asked for it (a form file, a document's header).
constexpr int64_t kRLMaxCells = int64_t{1} << 25;

class TRLData : public vcl::TComponent {
  friend class TReportListView;

 public:
  explicit TRLData(vcl::TComponent* AOwner);
  ~TRLData() override;

  // Copies everything but OnBeforeHTMLExport and OnPercentDone from another TRLData, the sort
  // permutation included, so the copy shows the same order and UnSort restores the same stored
  // order. Any other source goes to the inherited Assign. The string array is replaced by a new
  // one whose only notification is the before-sort-exchange relay to this container.
  void Assign(vcl::TPersistent* Source) override;
  // Dest->Assign(this) when this object is an instance of Dest's class; the default otherwise.
  void AssignTo(vcl::TPersistent* Dest) override;

  // ---- published properties
  int NrOfColumns() const { return FNrOfCols; }
  // Values below 1 become 1. New columns are named "C-" and their number, with an empty format and
  // cmNone. Raises EORVError (and keeps the count) beyond kRLMaxCells or when the string array
  // cannot be resized.
  void SetNrOfColumns(int Value);
  int NrOfRows() const { return FNrOfRows; }
  // Values below 0 become 0. Raises EORVError (and keeps the count) beyond kRLMaxCells or when the
  // string array cannot be resized.
  void SetNrOfRows(int Value);
  const std::string& CommonHeader() const { return FCommonHeader; }
  void SetCommonHeader(const std::string& Value);

  // Raised while sorting, once per row and sort column, with this container as Sender and the
  // raw cell (check character included) as UTF-8 in s and in s2; the sort uses what s2 holds
  // afterwards as the cell's key. The string array itself passes ANSI bytes; the relay converts.
  const TBeforeSortExchgEvent& OnBeforeSortExchange() const { return FOnBefSortExc; }
  void SetOnBeforeSortExchange(TBeforeSortExchgEvent Value) { FOnBefSortExc = std::move(Value); }
  const TBeforeHTMLExportEvent& OnBeforeHTMLExport() const { return FOnBefHTMLExport; }
  void SetOnBeforeHTMLExport(TBeforeHTMLExportEvent Value) { FOnBefHTMLExport = std::move(Value); }
  const TOnPercentDoneEvent& OnPercentDone() const { return FOnPercentDone; }
  void SetOnPercentDone(TOnPercentDoneEvent Value) { FOnPercentDone = std::move(Value); }

  // ---- public properties
  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& Value) { FComment = Value; }
  const std::string& DataID() const { return FDataID; }
  void SetDataID(const std::string& Value) { FDataID = Value; }
  int LastSortColumn() const { return FSortColumn; }  // -1 when unsorted
  bool LastSortOrder() const { return FSortOrder; }   // true: ascending
  // The secondary column of the last sort (-1 when unsorted); the view's SecondarySortColumn.
  // The setter accepts -1..NrOfColumns and ignores other values.
  int SecondarySortColumn() const { return FSortColumnSec; }
  void SetSecondarySortColumn(int Value);
  // The direction memory of sorting by header click, shared by all columns (initially true).
  bool SortToggle() const { return FSortToggle; }
  void SetSortToggle(bool Value) { FSortToggle = Value; }
  // The cell count and step for progress feedback of long operations.
  int FeedbkNumCells() const { return FFeedbkNumCells; }
  int FeedbkStep() const { return FFeedbkStep; }

  // ---- indexed properties (columns and rows as above)
  double AsNumber(int ACol, int ARow) const { return GetAsNumber(ACol, ARow); }
  std::string DefaultValue(int ACol, int ARow) const { return GetCellDefaultValue(ACol, ARow); }
  std::string Elem(int ACol, int ARow) const { return GetElem(ACol, ARow); }
  bool ElemChecked(int ACol, int ARow) const { return GetElemChecked(ACol, ARow); }
  std::string ColumnFormat(int ColNr) const { return GetColumnFormat(ColNr); }
  TCheckMode ColumnCheckMode(int ColNr) const { return GetColCheckMode(ColNr); }
  void SetColumnCheckMode(int ColNr, TCheckMode Value) { SetColCheckMode(ColNr, Value); }
  std::string Header(int ColNr) const { return GetColName(ColNr); }
  void SetHeader(int ColNr, const std::string& Value) { SetColName(ColNr, Value); }
  bool IsCheckedColumn(int ColNr) const { return GetCheckedCol(ColNr); }
  void SetIsCheckedColumn(int ColNr, bool Value) { SetCheckedCol(ColNr, Value); }

  // The cell as a number: the text without its check character, blanks at both ends removed,
  // "," read as "."; an empty text is 0. Anything but a plain decimal number raises
  // EORVDStructError "Class TRLData: invalid numeric string: [col,row]: raw text".
  double GetAsNumber(int ACol, int ARow) const;
  // The default value of an empty cell of the column, by its format (ARow feeds "rix").
  std::string GetCellDefaultValue(int ACol, int ARow) const;
  std::string GetElem(int ACol, int ARow) const;
  void SetElem(int ACol, int ARow, const std::string& Value);
  bool GetElemChecked(int ACol, int ARow) const;
  // In a radio column all marks of the column are cleared first.
  void SetElemChecked(int ACol, int ARow, bool Value);
  std::string GetColumnFormat(int ColNr) const;
  void SetColumnFormat(int ColNr, const std::string& Value);  // keeps 80 characters
  TCheckMode GetColCheckMode(int ColNr) const;
  // Adds, removes or clears the check characters of the column's cells; the string array's change
  // notification stays silent meanwhile.
  void SetColCheckMode(int ColNr, TCheckMode Value);
  std::string GetColName(int ColNr) const;
  void SetColName(int ColNr, const std::string& Value);  // keeps 50 characters
  bool GetCheckedCol(int ColNr) const;                   // true for cmBox only
  void SetCheckedCol(int ColNr, bool Value);             // cmBox or cmNone

  // ---- methods
  // The highest column whose name equals Head (or contains it, with PartialMatch), ignoring case;
  // -1 when none. An empty Head matches nothing partially.
  int ColumnIndex(const std::string& Head, bool PartialMatch) const;
  // Puts the cells of the range (inclusive; cut to the table) on the clipboard, tab-separated or,
  // without UseTabs, in fixed-width fields; with AddHeader the column names come first, followed
  // by an empty line. Lines end in LF.
  void CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                       bool UseTabs);
  void CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                       const std::string& Separator);
  // A separator given as a literal takes the Separator form (not the bool one).
  void CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                       const char* Separator) {
    CopyToClipBoard(LeftCol, TopRow, RightCol, BottomRow, AddHeader,
                    std::string(Separator != nullptr ? Separator : ""));
  }

  // Writes s into every visible cell, keeping the check states of check columns.
  void Fill(const std::string& s);
  int FirstCheckedElemInCol(int ColNr) const;  // first checked row, 0 if none
  int FirstCheckedElemInRow(int RowNr) const;  // first checked column, 0 if none
  // Empties every cell; names become "C-k", formats empty, check modes cmNone. Sizes stay.
  void Clear();
  // Copies the raw cells of columns 0..NrOfColumns and the attribute byte of row Source over
  // row Target.
  void CopyRow(int Source, int Target);
  int CountCheckedElemsInCol(int Column) const;
  int CountCheckedElemsInRow(int Row) const;
  // Box column: sets or clears every mark; radio column: only clearing acts.
  void SetAllCheckmarksOfCol(int Column, bool Checked);
  void InvertAllCheckmarksOfCol(int Column);  // box columns only
  // Removes row r after making the current order the stored one. The last remaining row is
  // emptied instead (the string array keeps it) and NrOfRows becomes 0.
  void RemoveRow(int r);
  // Removes every row whose cells of columns 0..NrOfColumns read empty through Elem.
  void RemoveEmptyRows();

  // ---- exchange formats (orv_replist_exchange.cpp; the formats are described there)
  //
  // Every reader builds a new table aside and takes it over only when it is complete, so a reader
  // that fails (raising EORVRLDataError, or the platform's file error for a file that cannot be
  // opened) or returns false leaves the container exactly as it was. A table the readers take
  // over is unsorted. Files are Windows paths; texts are UTF-8.
  //
  // CSV (RFC 4180): fields separated by the delimiter; a field holding the delimiter, a double
  // quote, CR, LF or a blank at either end is enclosed in double quotes, with each double quote
  // doubled. Lines end in CR LF. The writer writes UTF-8 without a byte order mark; the reader
  // takes UTF-8 with or without one, and a file that is not valid UTF-8 as Windows-1252 bytes.
  // Header lines: with IncludeCommonHeader, a first line holding the common header as its only
  // field; with IncludeColHeaders a line of the column names. The reader, with IncludeColHeaders,
  // takes the first record as the column names, unless it has a single field and the next record
  // more than one, in which case the first is the common header and the second the names.
  //
  // Writes the cells of columns FirstCol..LastCol and rows FirstRow..LastRow (cut to 0..NrOfColumns
  // and 1..NrOfRows; column 0 only when asked for) as Elem shows them. The result is the number of
  // data rows written.
  int ExportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders, bool IncludeCommonHeader,
                int FirstCol, int FirstRow, int LastCol, int LastRow);
  // Replaces the table by the records of the file: as many columns as the widest record, one row
  // per record (after the header records), cells cut to 255 bytes. Columns that remain keep their
  // names (unless a header record names them), formats and check modes (check cells come in
  // unchecked); new columns are named "C-k". An empty file keeps the column count and leaves no
  // rows. The common header and the comment stay unless a header record brings a common header.
  // A single-column file cannot tell a common header line from the names line: with one field in
  // both first records, the first is taken as the names. The result is the number of rows read.
  int ImportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders);
  // Writes the lines of the text file into column Column (0..NrOfColumns; others raise
  // EORVRLDataError), one per row from FirstRow (below 1 counts as 1), adding rows as needed. The
  // other cells and rows stay. The result is the number of lines read.
  int LoadLinesFromFile(int Column, int FirstRow, const std::string& FName);

  // XML. The document:
  //   <?xml version="1.0" encoding="UTF-8"?>                      (with CreateHeader)
  //   <replist family="orvkit" id="DataID">
  //     <numcols>3</numcols>
  //     <numrows>2</numrows>
  //     <commonheader>Parts</commonheader>
  //     <colname col="1">Name</colname>                         one per column
  //     <checkedcolumn col="2" mode="radio"/>                   one per check column (box/radio)
  //     <columnformat col="3">[n]0</columnformat>                one per column with a format
  //     <cell col="1" row="1">Bolt</cell>                        one per non-empty cell, rows in
  //     <cell col="2" row="1" checked="true">M4</cell>           the current order; column 0 too
  //     <comment>...</comment>
  //   </replist>
  // The root start tag stands on one line with the family word and the identifier. Text is
  // escaped as XML requires (& < > "); a text holding a character XML 1.0 cannot carry (control
  // characters but tab and LF) or a CR is written as hexadecimal UTF-8 bytes with enc="hex", so
  // every byte of a cell survives. Check cells carry their state in checked="true|false".
  //
  // Readers: false (nothing changed) when the text holds no replist root with the family word, or
  // when DataID is not empty and differs from the document's id (case and surrounding blanks
  // ignored); true after taking the document over (DataID becomes the document's id).
  // Malformed XML, missing or invalid counts, cells outside the declared table, or declared
  // counts that the document's size cannot justify (more than max(65536, 4 x its bytes) cells)
  // raise EORVRLDataError.
  bool ReadFromXMLString(const std::string& InString, const std::string& DataID);
  // Reads the rest of the stream from its position.
  bool ReadFromXMLStream(vcl::TStream* InStream, const std::string& DataID);
  bool LoadFromXMLFile(const std::string& FName, const std::string& DataID);
  // Reads lines of the open file up to and including the line that ends the replist element (so
  // a file may hold more after it) and returns as ReadFromXMLString does.
  bool ReadFromOpenXMLFile(vcl::TextFile& F, const std::string& DataID);
  void WriteToXMLStream(vcl::TStream* OutStream, bool CreateHeader, const std::string& DataID);
  void WriteToOpenXMLFile(vcl::TextFile& F, bool CreateHeader, const std::string& DataID);
  void SaveAsXMLFile(const std::string& FName, const std::string& DataID);
  // The XML document as a string (what WriteToXMLStream writes).
  std::string XMLText(bool CreateHeader, const std::string& DataID);

  // Writes an HTML page with a table of rows LoR..HiR and columns LoC..HiC, or the columns listed
  // in ColumnSelection (in its order) when it is not empty; ranges are cut to the table. With
  // IncludeHeader a first row of <th> cells holds the column names. Each text passes
  // OnBeforeHTMLExport (column names with row 0), then is HTML-escaped. Empty class names are left
  // out.
  void ExportHTMLTable(const std::string& FName, int LoC, int LoR, int HiC, int HiR,
                       const std::vector<int>& ColumnSelection, int Border, int CellSpacing, int CellPadding,
                       bool IncludeHeader, const std::string& HeadClass, const std::string& CellClass,
                       const std::string& TableClass);

  // Sorts by Col, then ColSec, and remembers both and the direction; UnSort restores the stored
  // order and forgets the columns (LastSortOrder stays).
  void Sort(int Col, int ColSec, bool Ascending);
  void UnSort();

  // The cell store (public field): raw ANSI cells, attribute bytes and the sort permutation.
  TStringArray* Strings = nullptr;

 protected:
  // The whole-column check operations, skipping disabled rows when AffectEnabledRowsOnly is set;
  // the view's overloads with that flag call them. They obey the column's mode as the public ones
  // do: nothing in a column without check mode, only clearing in a radio column, inverting only in
  // a box column.
  void SetAllCheckmarksOfColIntern(int Column, bool Checked, bool AffectEnabledRowsOnly);
  void InvertAllCheckmarksOfColIntern(int Column, bool AffectEnabledRowsOnly);

 private:
  void BeforeSortExchange(vcl::TObject* Sender, const std::string& s, std::string& s2);
  // The string array's before-sort-exchange handler that relays to BeforeSortExchange; a type of
  // its own, so that Sort can recognise it.
  struct TSortRelay {
    TRLData* Data;
    void operator()(vcl::TObject* Sender, const std::string& s, std::string& s2) const {
      Data->BeforeSortExchange(Sender, s, s2);
    }
  };
  void BeforeHTMLExport(std::string& Text, int Col, int Row);
  // The text CopyToClipBoard puts on the clipboard (UTF-8); Separator applies without UseTabs
  // when FixedWidth is false.
  std::string ClipboardText(int LeftCol, int TopRow, int RightCol, int BottomRow, bool AddHeader,
                            bool FixedWidth, std::string_view Separator) const;

  // Takes over the table of Fresh (cells, sizes, names, formats, check modes, common header,
  // comment, identifier), keeping this container's handlers; the table becomes unsorted and the
  // string array's change notification is raised once.
  void TakeTable(TRLData& Fresh);
  bool ReadXML(std::string_view Text, const std::string& DataID);
  // Reports progress: Done of Total units.
  void Progress(int64_t Done, int64_t Total);

  bool ValidCol(int ColNr) const { return ColNr >= 1 && ColNr <= FNrOfCols; }
  bool ValidCell(int ACol, int ARow) const {
    return ACol >= 0 && ACol <= FNrOfCols && ARow >= 1 && ARow <= FNrOfRows;
  }
  bool IsCheckCol(int ColNr) const { return ValidCol(ColNr) && FColButMode[ColNr - 1] != cmNone; }
  void ConnectStrings(TStringArray* s);
  void SetFeedback(int64_t cells);
  std::string ComponentMessage(const std::string& problem) const;
  // Raises EORVError when Cols x Rows (with column 0) exceed kRLMaxCells.
  void CheckCellCount(int Cols, int Rows) const;

  std::string FComment;
  std::vector<TNameStrType> FColName;
  std::vector<TColFmtString> FColumnFormat;
  std::string FCommonHeader;
  std::vector<TCheckMode> FColButMode;
  int FNrOfCols = 1;
  int FNrOfRows = 0;
  int FSortColumn = -1;
  int FSortColumnSec = -1;
  bool FSortOrder = true;
  TBeforeSortExchgEvent FOnBefSortExc;
  std::string FDataID;
  bool FSortToggle = true;
  TBeforeHTMLExportEvent FOnBefHTMLExport;
  int FFeedbkNumCells = 1;
  int FFeedbkStep = 1;
  TOnPercentDoneEvent FOnPercentDone;
};

}  // namespace orv
