// Base services shared by every component: enumerations, constants, exceptions, colour and name
// tables, frames and marks, string and file helpers, the short-string array TStringArray and the
// bit field TBitFld.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/classes.h"
#include "vcl/sysutils.h"

namespace vcl {
class TCanvas;
}

namespace orv {

// Index
//   1. enumerations and constants      5. TStringArray
//   2. exceptions, arrays, events      6. TBitFld
//   3. colour and name tables          7. frames, marks and outlines
//   4. string helpers

// ---- 1. Enumerations and constants --------------------------------------------------------------

// The enumerations the components take have a fixed underlying type, so that any integer a program
// hands in (one read from a file, say) is a valid value; the setters map or ignore what they do not
// know, as each one documents.

enum TColorScheme : int { colsFixed, colsSystem };
enum TFrameStyle : int { frmNone, frmSingle, frmSunken, frmRaised, frmRidge, frmGroove };
enum TDecPSep : int { sepSystem, sepPoint, sepComma, sepEither };
enum TBkgFill : int { fillNatural, fillStretch, fillTile };
enum TOrientation : int { oriVertical, oriHorizontal };

// The edge a bar grows from: growUpward from the bottom, growDownward from the top, growLeftward
// from the right, growRightward from the left.
enum TDirection : int { growUpward, growDownward, growLeftward, growRightward };

// Languages of the name tables. The ordinals start at 1; a value outside 1..4 reads the English
// names.
enum TLanguage : int { lgEnglish = 1, lgGerman = 2, lgFrench = 3, lgSpanish = 4 };

// The character that separates the fields of a CSV line; CSVDelimiterChar gives it.
enum TCSVDelimiters : int { csvdComma, csvdSemicolon, csvdTab };
char CSVDelimiterChar(TCSVDelimiters d);

// How an application's decision about a row (B) combines with a component's own decision (A);
// ApplyLogicOp computes the result. loNone keeps A, loReplace takes B.
enum TLogicOp : int { loNone, loAnd, loOr, loXor, loAndNot, loReplace };
bool ApplyLogicOp(TLogicOp op, bool a, bool b);

// The largest Double.
inline constexpr double uc_MaxDouble = std::numeric_limits<double>::max();
// The start value of minimum searches: above every finite value a component compares with it.
inline constexpr double uc_MaxReal = 1.7e308;
inline constexpr double uc_ln10 = 2.30258509299404568402;

// Registers the enumerations above that components publish (TColorScheme, TFrameStyle, TDecPSep,
// TBkgFill, TOrientation, TDirection) with the form-file registry. A component's registration
// calls it first, so a program that reads such a component from a form file has them; calling it
// again does no harm.
void RegisterFoundationEnums();

// ---- 2. Exceptions, arrays and events -----------------------------------------------------------

// The base of every exception the components raise.
class EORVError : public vcl::Exception {
 public:
  using vcl::Exception::Exception;
};

// Raised by the data structures of this package and the numerics package.
class EORVDStructError : public EORVError {
 public:
  using EORVError::EORVError;
};

using TDoubleArray = std::vector<double>;
using TOpenStringArray = std::vector<std::string>;

// Raised by TStringArray::Sort before it sorts: s is a cell's text and s2 the key the sort will use
// for it (s on entry); a handler may put a key of its own into s2.
using TBeforeSortExchgEvent =
    std::function<void(vcl::TObject* Sender, const std::string& s, std::string& s2)>;
using TOnPercentDoneEvent = std::function<void(vcl::TObject* Sender, int Percent)>;

// ---- 3. Colour and name tables ------------------------------------------------------------------

// Colours are TColor values (uint32_t): 0x00BBGGRR, or 0xFF0000nn for system colour nn.
//
// PredefinedColors(i), i from 1 to 47 (clBlack outside):
//    1..16  the VGA colours in the order black, maroon, green, olive, navy, purple, teal, gray,
//           silver, red, lime, yellow, blue, fuchsia, aqua, white;
//   17..20  money green, sky blue, cream, medium gray;
//   21..47  the system colours 0 to 24 (scroll bar ... info background), then 27 and 28 (the two
//           gradient caption colours), as 0xFF0000nn values.
inline constexpr int NumPredefinedColors = 47;
uint32_t PredefinedColors(int i);

// The mean of two colours, channel by channel (the sum halved, truncated). Both are resolved by
// ColorToRGB first, so system colours count with their current value; the result is a plain colour.
uint32_t MeanColor(uint32_t c1, uint32_t c2);

// Name tables of the four languages, UTF-8 text. WeekDayShort takes the day from 0 (Monday) to 6
// (Sunday), MonthLong and MonthShort the month from 1 to 12; other indexes give an empty string.
const std::string& WeekDayShort(TLanguage lang, int day);
const std::string& MonthLong(TLanguage lang, int month);
const std::string& MonthShort(TLanguage lang, int month);

// ---- 4. String helpers --------------------------------------------------------------------------
// These count bytes: they are meant for short strings, where a byte is a character.

// s left-aligned in a field of n characters: padded with blanks or cut to n. n <= 0 gives "".
std::string LeftString(std::string_view s, int n);
// s with c appended unless it already ends with c ("" becomes c).
std::string EnsureTrailingChar(char c, std::string_view s);
std::string EnsureTrailingBkSlash(std::string_view s);
// s without any leading (trailing) occurrences of c.
std::string StripLeadingChars(char c, std::string_view s);
std::string StripTrailingChars(char c, std::string_view s);
// s without the control characters 0..31 and 127.
std::string RemoveControlChars(std::string_view s);
std::string ReplaceCharInString(std::string_view s, char oldChar, char newChar);

// The position (from 1) of the n-th occurrence of sub in s, searching from position start (from 1;
// below 1 counts as 1); occurrences do not overlap. IgnoreCase compares letters of the ANSI code
// page without regard to case. 0 when there is no such occurrence, when n < 1 or sub is empty.
int NumberedPos(std::string_view sub, std::string_view s, int start, int n, bool IgnoreCase);

// Splits s at every character that occurs in delimiters into Items (which it replaces) and returns
// their number: k delimiters give k + 1 items, empty ones included; an empty s gives none.
int Tokenize(std::string_view s, std::string_view delimiters, TOpenStringArray& Items);

// value in fixed-point notation with `decimals` decimals (0..20) and "." as decimal point, whatever
// the locale, right-aligned in a field of `width` characters (0..255; a longer text is not cut).
// Halves round to even on the exact binary value; a result that shows zero has no minus sign.
// Not-a-number and infinities read "NAN", "INF" and "-INF".
std::string strff(double value, int width, int decimals);

// The next line of Stream, from its current position: the bytes up to a CR, an LF or a CR LF, which
// are consumed but not returned. EndOfStream becomes true when nothing is left after the line (also
// when the stream was used up before the call; the result is then ""). MaxLength > 0 keeps at most
// that many bytes of a longer line and skips the rest of it; 0 keeps the whole line. A null Stream
// raises EORVError.
std::string ReadLnStream(vcl::TStream* Stream, bool& EndOfStream, int MaxLength);

// A password of `length` letters and digits (at most 255) drawn from the operating system's random
// source.
std::string InventPassword(int length);

// Whether the Windows path names an existing folder of the mapped drive.
bool DirExists(std::string_view path);
// The parent folder of a Windows path, ending in "\": "C:\a\b\" and "C:\a\b" give "C:\a\". A drive
// root ("C:\"), a bare name and "" give "", so walking up from any path ends.
std::string ParentDir(std::string_view path);

// Compares two short strings, letters of the ANSI code page (Windows-1252) folded to lower case
// when IgnoreCase is set: < 0, 0 or > 0.
int CompareShortStrings(std::string_view a, std::string_view b, bool IgnoreCase);

// ---- 5. TStringArray ----------------------------------------------------------------------------

// A table of short strings (bytes of the ANSI code page, at most 255 per cell): columns 0..n and
// rows 1..m, an attribute byte per row and per column, and a sort permutation.
//
// Storage. Each column keeps one text arena of length-prefixed byte strings and one 32-bit offset
// per stored row; an empty cell has offset 0 and costs only its offset. A write that fits in the
// cell's old bytes reuses them, otherwise it appends; a column whose unused bytes exceed both
// 64 KiB and half of its arena is compacted. A cell costs its offset, a length byte and its text: a
// million rows of ten cells of about 6 bytes measure 13.4 bytes per cell (134 MB).
// Row capacity grows in multiples of AllocRowsBy (initially 10), and at least by half of the
// current capacity, so adding rows one at a time stays linear.
//
// Order. Rows are addressed by their place in the current order. The sort permutation maps a place
// to a stored row; GetSortOrder(i) reads and SetSortOrder(i, v) writes it (1-based). Sort builds
// it, UnSort restores the stored order, CommitSorting makes the current order the stored one. Since
// sorting only changes the permutation, row attributes and column 0 travel with their rows.
// SetSortOrder accepts any stored row, so a permutation can be copied entry by entry; an order
// that is no permutation when an operation needs one (InsertRow, RemoveRow, Resize, CommitSorting)
// is repaired: repeated entries after the first take the missing rows in ascending order.
//
// Sort(Col, ColSec, Ascending) compares the cells of Col, and of ColSec (when it lies in 0..n and
// differs from Col) for rows whose Col cells compare equal:
//   - an empty cell comes first, then cells that read as numbers, then all other text, each group
//     in its own order. (Comparing a number with a text as text would not be transitive: 9 < 10 by
//     value, "10" < "1a" < "9" as text.)
//   - a cell reads as a number when, without leading and trailing blanks, it is an optional sign,
//     digits with at most one "." or "," and an optional exponent; numbers compare by value.
//   - other text compares ignoring case (ANSI letters), then by its bytes.
//   - the sort is stable: rows that compare equal keep their stored order, in both directions.
//   Before sorting, OnBeforeSortExchange is raised once for each stored row (1 to m) and each sort
//   column (Col, then ColSec), with the cell text as s and as s2; the key the sort uses is what s2
//   holds afterwards, cut to 255 bytes like a cell. OnPercentDone reports the share of keys
//   prepared (0 to 90), and 100 when the order is in place.
//
// Notifications: OnChange is raised when cells change (a write of a different value, Clear, Resize
// to another size, InsertRow, RemoveRow); order and attribute changes do not raise it.
//
// Failures: Resize and the row operations raise EORVDStructError and leave the array unchanged when
// the size is invalid (negative, or more than 2^31 cells) or the memory cannot be had; a write
// raises it when its column's arena cannot grow. Sort raises it, keeping the former order, when a
// handler it calls changes cells or rows. Cells and rows outside the array read as empty or 0 and
// are ignored when written.
class TStringArray : public vcl::TObject {
 public:
  TStringArray();
  ~TStringArray() override;
  TStringArray(const TStringArray&) = delete;
  TStringArray& operator=(const TStringArray&) = delete;

  int NrOfColumns() const { return static_cast<int>(FCols.size()) - 1; }  // the highest column
  int NrOfRows() const { return FNrRows; }
  int AllocRowsBy() const { return FAllocRowsBy; }
  void SetAllocRowsBy(int n);  // values below 1 become 1
  int RowCapacity() const { return FCapacity; }

  // Columns 0..NrCols and rows 1..NrRows; cells that remain keep their content. Stored rows beyond
  // NrRows go; rows that remain keep their relative current order, new rows come last.
  void Resize(int NrCols, int NrRows);
  void Clear();  // empties every cell; size, attributes and order stay

  std::string GetString(int ACol, int ARow) const;
  // The same bytes in place, without a copy: valid until the array next changes.
  std::string_view GetStringView(int ACol, int ARow) const {
    if (!ValidCell(ACol, ARow)) return {};
    const TColumnStore& c = FCols[static_cast<size_t>(ACol)];
    const uint32_t off = c.Off[static_cast<size_t>(Stored(ARow))];
    if (off == 0) return {};
    return {reinterpret_cast<const char*>(&c.Text[off + 1]), c.Text[off]};
  }
  void SetString(int ACol, int ARow, std::string_view Value);  // bytes beyond 255 are dropped
  uint8_t GetRowAttrib(int ARow) const;
  void SetRowAttrib(int ARow, uint8_t Value);
  uint8_t GetColAttrib(int ACol) const;
  void SetColAttrib(int ACol, uint8_t Value);

  // An empty row at place r (1..m + 1; others are ignored), stored just before the row that showed
  // at r, so that UnSort shows it there too. Rows below move down.
  void InsertRow(int r);
  // Removes the row at place r (1..m; others are ignored); rows below move up.
  void RemoveRow(int r);

  void Sort(int Col, int ColSec, bool Ascending);
  void UnSort();
  void CommitSorting();
  int GetSortOrder(int i) const;  // 0 for i outside 1..m
  void SetSortOrder(int i, int v);  // ignored unless both lie in 1..m

  // Bytes held by the store (capacities of its arrays and arenas).
  size_t MemoryUsed() const;

  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(vcl::TNotifyEvent h) { FOnChange = std::move(h); }
  const TOnPercentDoneEvent& OnPercentDone() const { return FOnPercentDone; }
  void SetOnPercentDone(TOnPercentDoneEvent h) { FOnPercentDone = std::move(h); }
  const TBeforeSortExchgEvent& OnBeforeSortExchange() const { return FOnBeforeSortExchange; }
  void SetOnBeforeSortExchange(TBeforeSortExchgEvent h) { FOnBeforeSortExchange = std::move(h); }

 private:
  struct TColumnStore {
    std::vector<uint32_t> Off;  // per stored row; 0 is the empty cell
    std::vector<uint8_t> Text;  // length-prefixed strings; Text[0] == 0
    size_t Garbage = 0;         // bytes of Text no cell uses
  };

  int Stored(int ARow) const { return FOrder.empty() ? ARow - 1 : FOrder[ARow - 1]; }
  bool ValidCell(int ACol, int ARow) const {
    return ACol >= 0 && ACol < static_cast<int>(FCols.size()) && ARow >= 1 && ARow <= FNrRows;
  }
  std::string_view Cell(const TColumnStore& c, int stored) const;
  void WriteCell(TColumnStore& c, int stored, std::string_view v);
  void Compact(TColumnStore& c);
  void MaybeCompact(TColumnStore& c);
  void ReleaseRows(TColumnStore& c, int from, int to);
  int CapacityFor(int rows) const;
  void ReserveRows(int rows);
  void RepairOrder();
  void Changed();
  void CheckUnchanged(uint64_t stamp) const;

  std::vector<TColumnStore> FCols;
  std::vector<uint8_t> FRowAttr;  // per stored row
  std::vector<uint8_t> FColAttr;
  std::vector<int> FOrder;  // place -> stored row (0-based); empty while in stored order
  bool FOrderChecked = true;
  uint64_t FStamp = 0;  // counts changes of cells and of the stored rows
  int FNrRows = 0;
  int FCapacity = 0;
  int FAllocRowsBy = 10;
  vcl::TNotifyEvent FOnChange;
  TOnPercentDoneEvent FOnPercentDone;
  TBeforeSortExchgEvent FOnBeforeSortExchange;
};

// ---- 6. TBitFld ---------------------------------------------------------------------------------

// A set of Size() bits numbered from 0. Reads outside 0..Size-1 give false; writes there are
// ignored: SetSize sets the extent, keeping the bits that remain.
class TBitFld : public vcl::TObject {
 public:
  TBitFld() = default;

  int Size() const { return FSize; }
  void SetSize(int n);  // below 0 becomes 0; raises EORVDStructError when memory cannot be had
  bool GetBit(int i) const;
  void SetBit(int i, bool value);
  void Clear();  // every bit off, the size stays
  int FirstTrueBit() const;  // -1 when no bit is set
  int CountTrueBits() const;

 private:
  std::vector<uint64_t> FWords;
  int FSize = 0;
};

// ---- 7. Frames, marks and outlines -------------------------------------------------------------
// Coordinates are inclusive here: Right and Bottom are the last column and row drawn.

// Draws a framed box on Left..Right x Top..Bottom. First the whole box is drawn as one Rectangle
// with the canvas's pen and brush: the brush fills it and, with frmNone, the pen's outline is the
// only edge there is. Then the style's lines go over the edge, one ring of pixels for frmSingle,
// frmSunken and frmRaised, two rings for frmRidge and frmGroove:
//
//   style        outer ring: top-left / bottom-right     inner ring: top-left / bottom-right
//   frmSingle    Border / Border
//   frmSunken    Shadow / Lightest
//   frmRaised    Lightest / Shadow
//   frmRidge     Light / DkShadow                          Shadow / Lightest
//   frmGroove    Shadow / Lightest                         Lightest / Shadow
//
// A ring's top-left part is its top row without the right end and its left column without the
// bottom end; the bottom-right part is the rest, so the top-right and bottom-left corners take the
// bottom-right colour. Unstyled callers pass clWhite, clSilver, clGray, clBlack and 0; under a
// style cl3DLight, clBtnHighlight, clBtnShadow, cl3DDkShadow and the style's border colour. A box
// with Right < Left or Bottom < Top draws nothing. Pen and brush are left as they were.
void DrawFrame(vcl::TCanvas* Canvas, TFrameStyle Style, int Left, int Top, int Right, int Bottom,
               uint32_t Lightest, uint32_t Light, uint32_t Shadow, uint32_t DkShadow,
               uint32_t Border);

// The number of marks DrawMarkOnCanvas knows: 0 to NumMarks - 1.
inline constexpr int NumMarks = 52;

// Draws mark Mark centred on (X, Y) in the canvas's pen (its colour, width and mode): each row of
// the mark is drawn as lines of the pen, each pixel once, so filled marks are filled in the pen's
// colour and pmXor drawing twice removes a mark. A mark reaches as far left of X as right of it
// and as far above Y as below it:
//    0     a dot (one pixel)                    26 27  large circle 9x9, hollow and filled
//    1  2  square 7x7, hollow and filled        28     square with a diagonal cross
//    3  4  circle 7x7, hollow and filled        29     square with an upright cross
//    5  6  triangle pointing up, hollow, filled 30     circle with an upright cross
//    7  8  triangle pointing down               31     circle with a diagonal cross
//    9 10  triangle pointing left               32     diamond with an upright cross
//   11 12  triangle pointing right              33     square with a centre dot
//   13 14  diamond 7x7, hollow and filled       34     circle with a centre dot
//   15     upright cross (+) 7x7                35 36  upright and diagonal cross 9x9
//   16     diagonal cross (x) 7x7               37     star of both crosses 9x9
//   17     star of both crosses 7x7             38 39  upright and diagonal cross, 3 thick
//   18     horizontal bar 7 long                40 41  horizontal bar 7x3, vertical bar 3x7
//   19     vertical bar 7 long                  42 43  hourglass, bow tie 7x7
//   20 21  small square 5x5, hollow and filled  44 45  five-pointed star 9x9, hollow and filled
//   22 23  small circle 5x5, hollow and filled  46 47  hexagon 9x7, hollow and filled
//   24 25  large square 9x9, hollow and filled  48 49  large diamond 9x9, hollow and filled
//                                               50     arrow pointing up 9x9
//                                               51     two rings, 9x9 and 5x5
// A Mark outside 0..51 draws nothing. Pen, brush and pen position are left as they were.
void DrawMarkOnCanvas(vcl::TCanvas* Canvas, int Mark, int X, int Y);

// The 1-pixel outline of Left..Right x Top..Bottom in the canvas's pen; the inside is untouched.
// The corners are put in order when given the wrong way round. The pen position is kept.
void DrawRectangle(vcl::TCanvas* Canvas, int Left, int Top, int Right, int Bottom);

}  // namespace orv
