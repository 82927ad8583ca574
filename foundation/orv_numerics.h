// Numerics services: the data table behind the numeric table editor, an integer matrix and two
// numeric routines.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/orv_core.h"

namespace orv {

// Bits of a data table's cell state.
inline constexpr uint8_t dtsNotANumber = 0x01;
inline constexpr uint8_t dtsEmpty = 0x02;
inline constexpr uint8_t dtsMarkA = 0x40;
inline constexpr uint8_t dtsMarkB = 0x80;

// Measurement-scale types of a data table column. Types 1 and 2 hold nominal identifiers: the
// value n of a cell stands for the column's identifier n.
enum TMScaleType { mstMetric, mstNominal, mstBinary, mstOrdinal };
inline constexpr std::array<const char*, 4> MScaleTypeNames = {"metric", "nominal", "binary",
                                                               "ordinal"};

inline constexpr int MaxNominalIDs = 150;
inline constexpr size_t MaxNominalIDLength = 10;
inline constexpr size_t MaxDTNameLength = 50;  // TDTNameStr

// A matrix of Double values indexed column first, both from 1. Reads outside it give 0, writes
// there are ignored. Its size is set by the data table that owns it.
class TMatrix {
 public:
  int NrOfColumns() const { return FCols; }
  int NrOfRows() const { return FRows; }
  double Elem(int ACol, int ARow) const;
  void SetElem(int ACol, int ARow, double Value);
  void Fill(double Value);

 private:
  friend class TDataTable;
  bool Inside(int c, int r) const { return c >= 1 && c <= FCols && r >= 1 && r <= FRows; }
  size_t Index(int c, int r) const { return size_t(r - 1) * FCols + (c - 1); }
  std::vector<double> FData;  // row by row
  int FCols = 0;
  int FRows = 0;
};

// OldCols is the column count before the change.
using TResizedEvent =
    std::function<void(vcl::TObject* Sender, int OldCols, int NewCols, int NewRows)>;
// Kind 1: columns Ix1 and Ix2 were exchanged within rows Low..High; kind 2: rows Ix1 and Ix2 within
// columns Low..High.
using TSortExchangeEvent =
    std::function<void(vcl::TObject* Sender, uint8_t Kind, int Ix1, int Ix2, int Low, int High)>;

// NrOfColumns x NrOfRows Double cells, indexed column first, both from 1, each with a state byte
// (dtsNotANumber, dtsEmpty, dtsMarkA, dtsMarkB); per column a name, an attribute byte, a scale
// type and up to 150 nominal identifiers; per row a name and an attribute byte; a comment.
//
// Indexes outside the table read as 0 (or "", false) and leave the table unchanged when written.
// Names are short strings cut to 50 bytes, nominal identifiers to 10.
//
// Notifications, raised only when something changed (Clear raises both of its own always):
//   OnResized      Resize, InsertRow/Column, RemoveRow/Column;
//   OnDataChanged  values and states: SetElem, SetCellState, the marking operations,
//                  FillMarkedCells, Clear, MirrorRows/Columns, SortRows/Cols;
//   OnSetupChanged names, attributes, scale types, nominal identifiers, and Clear (after
//                  OnDataChanged); SetFComment raises nothing;
//   OnSortExchange each exchange that SortRows/SortCols make, as it happens;
//   OnPercentDone  the share of those exchanges done, 0 to 100.
// TMatrix::Fill on Matrix() raises nothing. A handler that changes the table's size while a sort
// reports to it ends the sort with EORVDStructError.
//
// Resize raises EORVDStructError and leaves the table unchanged for negative counts, more than
// 2^28 cells, or memory that cannot be had.
class TDataTable : public vcl::TObject {
 public:
  TDataTable() = default;

  int NrOfColumns() const { return FValues.FCols; }
  int NrOfRows() const { return FValues.FRows; }
  TMatrix& Matrix() { return FValues; }
  const TMatrix& Matrix() const { return FValues; }

  // Keeps what remains; new cells are 0 with state 0, new names empty.
  void Resize(int NrColumns, int NrRows);
  // Every value and state 0; names, attributes, scale types, identifiers and comment empty; the
  // size stays. Raises OnDataChanged and OnSetupChanged in every case.
  void Clear();
  // Insert before ix (1 to count + 1); remove ix (1 to count). Other indexes are ignored.
  void InsertRow(int ix);
  void InsertColumn(int ix);
  void RemoveRow(int ix);
  void RemoveColumn(int ix);
  // Reverse the order of the rows (columns), names and attributes with them.
  void MirrorRows();
  void MirrorColumns();

  // Stable sorts of the block LowCol..HighCol x LowRow..HighRow (clamped to the table): SortRows
  // reorders its rows by their values in column SortColIx, SortCols its columns by their values in
  // row SortRowIx. Cells that are no number (dtsNotANumber or dtsEmpty) come last in both
  // directions. Values and states of the block move; with IncludeHeaders the names and attributes
  // (and for columns the scale types and identifiers) move too. Every exchange raises
  // OnSortExchange. A sort index outside the table does nothing.
  void SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                bool IncludeHeaders);
  void SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow,
                bool IncludeHeaders);

  double GetElem(int ACol, int ARow) const { return FValues.Elem(ACol, ARow); }
  void SetElem(int ACol, int ARow, double Value);
  uint8_t GetCellState(int ACol, int ARow) const;
  void SetCellState(int ACol, int ARow, uint8_t State);
  // Neither dtsNotANumber nor dtsEmpty is set (false outside the table).
  bool GetIsNumber(int ACol, int ARow) const;
  void InvertCellStates(uint8_t StateMask);  // flips the mask's bits in every cell
  void ExchangeMarkings();                   // swaps marks A and B in every cell
  void UnmarkAllCells();                     // clears both marks in every cell
  // Every cell whose state has a bit of StateMask gets Value and becomes a number (its marks stay);
  // the result is the number of cells filled.
  int FillMarkedCells(double Value, uint8_t StateMask);

  std::string GetColName(int ACol) const;
  void SetColName(int ACol, std::string_view Name);
  std::string GetRowName(int ARow) const;
  void SetRowName(int ARow, std::string_view Name);
  uint8_t GetColAttrib(int ACol) const;
  void SetColAttrib(int ACol, uint8_t Value);
  uint8_t GetRowAttrib(int ARow) const;
  void SetRowAttrib(int ARow, uint8_t Value);
  const std::string& Comment() const { return FComment; }
  void SetFComment(std::string_view Text) { FComment = Text; }

  // Scale type of a column (a TMScaleType ordinal); values outside the enumeration are ignored.
  int GetMScaleType(int ACol) const;
  void SetMScaleType(int ACol, int ScaleType);
  // Identifier n (1 to 150) of a column: "" when none.
  std::string GetNominalID(int ACol, int n) const;
  void SetNominalID(int ACol, int n, std::string_view ID);
  // The number (1 to 150) of the column's first identifier equal to ID, letters compared without
  // regard to case when IgnoreCase; 0 when there is none (also for an empty ID).
  int OrdinalOfNominalID(int ACol, std::string_view ID, bool IgnoreCase) const;

  const vcl::TNotifyEvent& OnDataChanged() const { return FOnDataChanged; }
  void SetOnDataChanged(vcl::TNotifyEvent h) { FOnDataChanged = std::move(h); }
  const vcl::TNotifyEvent& OnSetupChanged() const { return FOnSetupChanged; }
  void SetOnSetupChanged(vcl::TNotifyEvent h) { FOnSetupChanged = std::move(h); }
  const TOnPercentDoneEvent& OnPercentDone() const { return FOnPercentDone; }
  void SetOnPercentDone(TOnPercentDoneEvent h) { FOnPercentDone = std::move(h); }
  const TResizedEvent& OnResized() const { return FOnResized; }
  void SetOnResized(TResizedEvent h) { FOnResized = std::move(h); }
  const TSortExchangeEvent& OnSortExchange() const { return FOnSortExchange; }
  void SetOnSortExchange(TSortExchangeEvent h) { FOnSortExchange = std::move(h); }

 private:
  struct TColumnInfo {
    std::string Name;
    uint8_t Attrib = 0;
    uint8_t ScaleType = mstMetric;
    std::vector<std::string> IDs;  // empty, or MaxNominalIDs entries
  };
  struct TRowInfo {
    std::string Name;
    uint8_t Attrib = 0;
  };

  bool InsideCol(int c) const { return c >= 1 && c <= NrOfColumns(); }
  bool InsideRow(int r) const { return r >= 1 && r <= NrOfRows(); }
  // Rebuilds the table in a new shape: new column c (row r, both 0-based) comes from colFrom[c]
  // (rowFrom[r]), or is new where that is -1. Allocates before it changes anything.
  void Reshape(int cols, int rows, const std::vector<int>& colFrom,
               const std::vector<int>& rowFrom);
  void ExchangeCells(int c1, int r1, int c2, int r2);
  std::vector<int> SortPermutation(bool byRow, int fixed, int first, int last,
                                   bool ascending) const;
  int ApplyPermutation(uint8_t kind, const std::vector<int>& perm, int first, int low, int high,
                       bool headers);
  void DataChanged();
  void SetupChanged();

  TMatrix FValues;
  std::vector<uint8_t> FStates;  // same layout as the values
  uint64_t FShapeStamp = 0;      // counts reshapes, so a sort notices a handler that resizes
  std::vector<TColumnInfo> FColInfo;
  std::vector<TRowInfo> FRowInfo;
  std::string FComment;
  vcl::TNotifyEvent FOnDataChanged;
  vcl::TNotifyEvent FOnSetupChanged;
  TOnPercentDoneEvent FOnPercentDone;
  TResizedEvent FOnResized;
  TSortExchangeEvent FOnSortExchange;
};

// A resizable matrix of integers indexed column first, both from 1; reads outside give 0, writes
// there are ignored. Resize and SetNRows keep the values that remain; new ones are 0. Negative
// counts or more than 2^28 values raise EORVDStructError and leave the matrix unchanged.
class TIntMatrix : public vcl::TObject {
 public:
  TIntMatrix() = default;
  int NrOfColumns() const { return FCols; }
  int NrOfRows() const { return FRows; }
  void Resize(int NrColumns, int NrRows);
  void SetNRows(int NrRows);
  void SetVal(int ACol, int ARow, int Value);
  int GetVal(int ACol, int ARow) const;

 private:
  std::vector<int> FData;  // row by row
  int FCols = 0;
  int FRows = 0;
};

// True when the runtime's StrToInt accepts the text as a decimal integer: optional leading blanks,
// an optional sign and decimal digits whose value fits an Integer, nothing after them.
bool IsValidDecInt(std::string_view text);

// x rounded down, toward minus infinity; results beyond the Integer range are clamped to it, and
// not-a-number gives 0.
int IntNeg(double x);

}  // namespace orv
