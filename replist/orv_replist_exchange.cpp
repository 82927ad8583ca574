// The report list's exchange formats: CSV import and export, lines of a text file into a column,
// the XML document (written by hand, read with pugixml), its recognition, and the HTML table.
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <memory>

#include "replist/orv_replist_data.h"
#include "replist/orv_replist_data_impl.h"

namespace orv {

using namespace rldetail;

namespace {

// Documents and CSV files larger than this are refused rather than read into memory.
constexpr int64_t kMaxDocumentBytes = int64_t{1} << 30;
// A document may declare this many cells however small it is; beyond, its size must justify them.
constexpr int64_t kFreeDeclaredCells = 65536;
constexpr int kMaxRecognitionLine = 65536;

// Indexed by TRepListXmlTag, so the order must follow the enum: xmlCommonHd is "commonheader",
// xmlEndReplist "/replist", and the last entry also serves any value outside the enum.
constexpr const char* kTagText[] = {"numcols",      "numrows", "colname", "checkedcolumn", "commonheader",
                                    "columnformat", "cell",    "comment", "/replist",      "invalidtag"};

// Every failure of the exchange code goes through here as EORVRLDataError; being noreturn, it lets
// callers such as the hex digit lambda in Unhex end without a value.
[[noreturn]] void Fail(const std::string& What) { throw EORVRLDataError(What); }

// ---- files and streams

std::string ReadRest(vcl::TStream* S, const std::string& What) {
  // Reads from the current position to the end in 64 KiB pieces. The remaining size is checked
  // before anything is reserved, and the running total again while reading, so the limit holds
  // even if the stream yields more than its size announced.
  if (S == nullptr) Fail(What + ": no stream");
  std::string out;
  const int64_t left = S->Size() - S->Position();
  if (left > kMaxDocumentBytes) Fail(What + ": larger than 1 GiB");
  // A position beyond the end gives a negative remainder; reserving nothing then avoids turning it
  // into a huge size_t.
  out.reserve(static_cast<size_t>(std::max<int64_t>(left, 0)));
  char buf[65536];
  for (;;) {
    const int64_t n = S->Read(buf, sizeof buf);
    if (n <= 0) break;
    if (static_cast<int64_t>(out.size()) + n > kMaxDocumentBytes) Fail(What + ": larger than 1 GiB");
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

std::string ReadFile(const std::string& FName) {
  // fmShareDenyWrite lets others read the file but not change it while it is read whole; a file
  // that cannot be opened raises the platform's file error here.
  vcl::TFileStream f(FName, vcl::fmOpenRead | vcl::fmShareDenyWrite);
  return ReadRest(&f, "File \"" + FName + "\"");
}

// Collects output and hands it to a stream in blocks, so a large table never sits in memory whole.
class TBlockWriter {
 public:
  // Room for one block plus a margin, so the row appended after the last Maybe seldom makes the
  // buffer grow.
  explicit TBlockWriter(vcl::TStream* S) : FStream(S) { Out.reserve(kBlock + 4096); }
  // Each writer must call Flush at the end; text still in Out is otherwise never written.
  void Flush() {
    if (!Out.empty()) FStream->WriteBuffer(Out.data(), static_cast<int64_t>(Out.size()));
    Out.clear();
  }
  // Called once per row: output goes to the stream once at least 1 MiB has gathered, so a block
  // holds whole rows and may exceed kBlock by the last one.
  void Maybe() {
    if (Out.size() >= kBlock) Flush();
  }
  std::string Out;

 private:
  static constexpr size_t kBlock = size_t{1} << 20;
  vcl::TStream* FStream;
};

// ---- text helpers

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  return true;
}

// Whether s is well-formed UTF-8; with ForXml also whether it holds only characters XML 1.0 can
// carry as they are (CR is refused too, since parsers turn it into LF).
bool CheckUtf8(std::string_view s, bool ForXml) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const uint8_t b = p[i];
    if (b < 0x80) {
      // With ForXml, control bytes other than tab and LF make the text unfit.
      if (ForXml && b < 0x20 && b != '\t' && b != '\n') return false;
      ++i;
      continue;
    }
    // The lead byte sets the sequence length. 0x80..0xC1 (continuation bytes and overlong two-byte
    // leads) give 0 and fail, as do leads above 0xF4 and sequences cut off by the end of the text.
    const int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (len == 0 || b > 0xF4 || i + static_cast<size_t>(len) > n) return false;
    // Keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    uint32_t cp = b & (0x3F >> (len - 1));
    for (int k = 1; k < len; ++k) {
      if ((p[i + static_cast<size_t>(k)] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + static_cast<size_t>(k)] & 0x3F);
    }
    // Overlong three- and four-byte forms and code points above U+10FFFF are refused; e.g. E0 80
    // 80 decodes to 0 and fails.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
    // Surrogate halves are not characters in UTF-8.
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    // U+FFFE and U+FFFF lie outside the characters XML 1.0 allows.
    if (ForXml && (cp == 0xFFFE || cp == 0xFFFF)) return false;
    i += static_cast<size_t>(len);
  }
  return true;
}

bool XmlSafe(std::string_view s) { return CheckUtf8(s, true); }
bool ValidUtf8(std::string_view s) { return CheckUtf8(s, false); }

// Copies each run between special characters with one append. The single quote is escaped as well,
// so the result fits inside either kind of quoted attribute; e.g. a<b becomes a&lt;b.
void AppendEscaped(std::string& out, std::string_view s) {
  size_t from = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char* rep = nullptr;
    switch (s[i]) {
      case '&': rep = "&amp;"; break;
      case '<': rep = "&lt;"; break;
      case '>': rep = "&gt;"; break;
      case '"': rep = "&quot;"; break;
      case '\'': rep = "&#39;"; break;
      default: continue;
    }
    out.append(s.data() + from, i - from);
    out.append(rep);
    from = i + 1;
  }
  out.append(s.data() + from, s.size() - from);
}

// Two uppercase hex digits per byte, high nibble first; e.g. the byte 0x0D becomes "0D". Unhex
// reads this back.
void AppendHex(std::string& out, std::string_view s) {
  static const char digits[] = "0123456789ABCDEF";
  for (char c : s) {
    out.push_back(digits[static_cast<uint8_t>(c) >> 4]);
    out.push_back(digits[static_cast<uint8_t>(c) & 15]);
  }
}

// <tag attrs>text</tag> with the text escaped, or hex-coded when XML cannot carry it.
void AppendElement(std::string& out, const char* tag, std::string_view attrs, std::string_view utf8) {
  // Each element is indented by two blanks and ends in CR LF, like every line inside the root.
  out += "  <";
  out += tag;
  out += attrs;
  // Text that XML cannot carry as it is (e.g. one holding CR) is written as hex with enc="hex", so
  // its bytes come back unchanged.
  if (XmlSafe(utf8)) {
    out += '>';
    AppendEscaped(out, utf8);
  } else {
    out += " enc=\"hex\">";
    AppendHex(out, utf8);
  }
  out += "</";
  out += tag;
  out += ">\r\n";
}

// The attribute fragment begins with a blank, so it can follow the tag name directly.
std::string ColAttr(int c) { return " col=\"" + std::to_string(c) + "\""; }

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Only the space character is trimmed; tabs and other white space stay.
std::string TrimBlanks(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

// Strict decimal integer (blanks around allowed) within Lo..Hi.
bool ReadInt(std::string_view s, int64_t Lo, int64_t Hi, int64_t& v) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  const std::string_view t = s;
  // At most 12 digits keeps v far below the int64 range, so the loop cannot overflow. A sign or
  // any other character fails, and so does a number outside Lo..Hi; e.g. " 42 " with 0..100 gives
  // 42 and true.
  if (t.empty() || t.size() > 12) return false;
  v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v >= Lo && v <= Hi;
}

// ---- recognition of the root line

// Whether the line (already lower-cased) is a replist root line for the wanted identifier.
bool RootLineAccepted(const std::string& line, const std::string& wanted) {
  // Both words may stand anywhere on the line, in any order. The callers lower-case the line and
  // the wanted identifier, which makes every comparison here case-blind.
  if (line.find("<replist") == std::string::npos || line.find("orvkit") == std::string::npos) return false;
  std::string id;
  // Looks for the first id=" on the line. The identifier runs from the opening quote to the next
  // quote or, without one, to the end of the line, with blanks trimmed.
  const int p = NumberedPos("id=\"", line, 1, 1, false);
  if (p > 0) {
    const int q = NumberedPos("\"", line, p, 2, false);
    if (q > 0) id = TrimBlanks(std::string_view(line).substr(static_cast<size_t>(p) + 3, static_cast<size_t>(q - p - 4)));
    else id = TrimBlanks(std::string_view(line).substr(static_cast<size_t>(p) + 3));
  }
  // An empty wanted identifier accepts any line that passed the word test, with an id or without
  // one.
  return wanted.empty() || id == wanted;
}

// ---- CSV reading

// Walks the records of a CSV file field by field, reading it in blocks, so that a large file
// never sits in memory whole.
class TCSVReader {
 public:
  // FStop marks the delimiter, CR, LF and the quote, the bytes that end the scan of an unquoted
  // field.
  TCSVReader(const std::string& FName, char Delim) : FFile(FName, vcl::fmOpenRead | vcl::fmShareDenyWrite) {
    for (char c : {Delim, '\r', '\n', '"'}) FStop[static_cast<uint8_t>(c)] = true;
    FDelim = Delim;
    // The first block is read at once, so a UTF-8 byte order mark at the very start can be
    // skipped; it is looked for nowhere else.
    More();
    if (std::string_view(FBuf).substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
  }
  bool AtEnd() {
    // A CR that ended the last record may have its LF at the start of the next block; dropping it
    // first means a file ending in CR LF yields no extra empty record.
    SkipPendingLF();
    while (FPos >= FBuf.size())
      if (!More()) return true;
    return false;
  }
  // The next field into Field (a view valid until the next call, into the block or into Scratch);
  // EndOfRecord tells whether the record ends after it. Raises EORVRLDataError for a malformed
  // quoted field.
  void Next(std::string_view& Field, bool& EndOfRecord, std::string& Scratch) {
    // Brings the next byte into the block, so that its first character can decide whether the
    // field is quoted.
    SkipPendingLF();
    if (FPos >= FBuf.size()) More();
    if (FPos < FBuf.size() && FBuf[FPos] == '"') {
      ++FPos;
      Scratch.clear();
      for (;;) {
        // A quoted field may span blocks: its text up to the end of the block is kept in Scratch
        // and the next block is read. A file that ends before the closing quote fails.
        const size_t q = FBuf.find('"', FPos);
        if (q == std::string::npos) {
          Scratch.append(FBuf, FPos, std::string::npos);
          FPos = FBuf.size();
          if (!More()) Fail("CSV: a quoted field does not end (record " + std::to_string(FRecord) + ")");
          continue;
        }
        Scratch.append(FBuf, FPos, q - FPos);
        FPos = q + 1;
        // The byte after a quote decides between a doubled quote (one quote in the text) and the
        // closing quote, so it is brought into the block first.
        if (FPos >= FBuf.size()) More();
        if (FPos < FBuf.size() && FBuf[FPos] == '"') {
          Scratch.push_back('"');
          ++FPos;
          continue;
        }
        break;
      }
      Field = Scratch;
      // After the closing quote only the delimiter, a line end or the end of the file may follow;
      // e.g. "ab"c fails.
      if (FPos < FBuf.size() && FBuf[FPos] != FDelim && FBuf[FPos] != '\r' && FBuf[FPos] != '\n')
        Fail("CSV: text after a closing quote (record " + std::to_string(FRecord) + ")");
    } else {
      size_t e = FPos;
      // When the block runs out, More drops the consumed part and sets FPos to 0, so e is rebuilt
      // from the count already scanned instead of being kept.
      for (;;) {
        while (e < FBuf.size() && !FStop[static_cast<uint8_t>(FBuf[e])]) ++e;
        if (e < FBuf.size()) break;
        const size_t scanned = e - FPos;
        if (!More()) break;
        e = FPos + scanned;
      }
      // A quote may only open a field; one found inside an unquoted field is refused.
      if (e < FBuf.size() && FBuf[e] == '"')
        Fail("CSV: a quote inside an unquoted field (record " + std::to_string(FRecord) + ")");
      // The view points into FBuf and stays valid only until the next call to More.
      Field = std::string_view(FBuf).substr(FPos, e - FPos);
      FPos = e;
    }
    // The character after the field is in the block (or the file has ended).
    if (FPos < FBuf.size() && FBuf[FPos] == FDelim) {
      ++FPos;
      EndOfRecord = false;
      return;
    }
    EndOfRecord = true;
    ++FRecord;
    // A lone CR or a lone LF also ends a record, so an empty line becomes a record with one empty
    // field.
    if (FPos < FBuf.size() && FBuf[FPos] == '\r') {
      ++FPos;
      FPendingLF = true;  // an LF may follow in the next block; skipped before the next read
    } else if (FPos < FBuf.size() && FBuf[FPos] == '\n') {
      ++FPos;
    }
  }

 private:
  static constexpr size_t kBlock = size_t{1} << 20;
  // Drops what was read, appends the next block; false when the file has ended.
  bool More() {
    if (FEof) return false;
    // Consumed bytes are dropped before appending, so the buffer holds only the unread rest plus
    // one block, or more while a long field is scanned.
    FBuf.erase(0, FPos);
    FPos = 0;
    const size_t old = FBuf.size();
    FBuf.resize(old + kBlock);
    const int64_t n = FFile.Read(FBuf.data() + old, static_cast<int64_t>(kBlock));
    FBuf.resize(old + static_cast<size_t>(std::max<int64_t>(n, 0)));
    FTotal += std::max<int64_t>(n, 0);
    // The limit counts every byte read from the file, not what the buffer holds now.
    if (FTotal > kMaxDocumentBytes) Fail("CSV: \"" + FFile.FileName() + "\" is larger than 1 GiB");
    if (n <= 0) FEof = true;
    return n > 0;
  }
  void SkipPendingLF() {
    if (!FPendingLF) return;
    FPendingLF = false;
    if (FPos >= FBuf.size()) More();
    if (FPos < FBuf.size() && FBuf[FPos] == '\n') ++FPos;
  }

  vcl::TFileStream FFile;
  std::string FBuf;
  size_t FPos = 0;
  int64_t FTotal = 0;
  // Records count from 1 for the error messages.
  int64_t FRecord = 1;
  bool FEof = false;
  bool FPendingLF = false;
  char FDelim = ',';
  bool FStop[256] = {};  // the bytes that end an unquoted field
};

// The cell bytes of a field: UTF-8 converted to the code page, or the bytes themselves for a file
// that is not UTF-8.
std::string_view CellBytes(std::string_view field, bool utf8, std::string& Out) {
  // ASCII text, and the bytes of a file that is not UTF-8, are cut to the short-string length and
  // used as they are. Only UTF-8 holding other characters is converted, into Out, which the result
  // then views.
  if (!utf8 || IsAscii(field)) {
    return field.substr(0, std::min<size_t>(field.size(), vcl::ShortStringMaxLength));
  }
  Out = ShortOf(field);
  return Out;
}

bool NeedsQuotes(std::string_view s, char delim) {
  if (s.empty()) return false;
  // Empty fields stay unquoted; a blank at either end forces quotes, like the special characters
  // below.
  if (s.front() == ' ' || s.back() == ' ') return true;
  for (char c : s)
    if (c == delim || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

void AppendCSVField(std::string& out, std::string_view utf8, char delim) {
  if (!NeedsQuotes(utf8, delim)) {
    out.append(utf8);
    return;
  }
  // Example: He said "hi" is written as "He said ""hi""".
  out.push_back('"');
  for (char c : utf8) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

// Lines of a text with CR LF, LF or CR endings; a final line ending adds no empty line.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  // A byte order mark at the start is skipped, and CR LF, CR and LF each end one line. Example:
  // "a\r\nb\n" gives "a" and "b"; "a\n\nb" gives "a", "" and "b".
  size_t pos = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  while (pos < text.size()) {
    size_t e = pos;
    while (e < text.size() && text[e] != '\r' && text[e] != '\n') ++e;
    f(text.substr(pos, e - pos));
    if (e < text.size() && text[e] == '\r') ++e;
    if (e < text.size() && text[e] == '\n') ++e;
    pos = e;
  }
}

}  // namespace

const char* RepListXmlTagText(TRepListXmlTag Tag) {
  // Values outside the enum, as an int cast can give, fall back to "invalidtag" instead of
  // indexing past the table.
  return Tag >= xmlNumCols && Tag <= xmlInvalid ? kTagText[Tag] : kTagText[xmlInvalid];
}

// ---- taking a table over, progress

void TRLData::TakeTable(TRLData& Fresh) {
  // Swapping instead of copying moves no cell; Fresh is left holding this container's former
  // table.
  std::swap(FNrOfCols, Fresh.FNrOfCols);
  std::swap(FNrOfRows, Fresh.FNrOfRows);
  FColName.swap(Fresh.FColName);
  FColumnFormat.swap(Fresh.FColumnFormat);
  FColButMode.swap(Fresh.FColButMode);
  FCommonHeader.swap(Fresh.FCommonHeader);
  FComment.swap(Fresh.FComment);
  FDataID.swap(Fresh.FDataID);
  // The handlers stay with this container: they move to the new string array.
  TStringArray* old = Strings;
  Strings = Fresh.Strings;
  Fresh.Strings = old;
  Strings->SetAllocRowsBy(old->AllocRowsBy());
  Strings->SetOnChange(old->OnChange());
  Strings->SetOnPercentDone(old->OnPercentDone());
  Strings->SetOnBeforeSortExchange(old->OnBeforeSortExchange());
  old->SetOnChange(nullptr);
  old->SetOnPercentDone(nullptr);
  Fresh.ConnectStrings(old);
  // The taken table is unsorted: both sort columns are forgotten, while the sort direction stays.
  FSortColumn = -1;
  FSortColumnSec = -1;
  // Feedback counts at least one row, including column 0.
  SetFeedback(int64_t{std::max(FNrOfRows, 1)} * (FNrOfCols + 1));
  // One change notification, raised only once the table is complete.
  if (Strings->OnChange()) Strings->OnChange()(Strings);
}

void TRLData::Progress(int64_t Done, int64_t Total) {
  // Without a handler or with nothing to do, no report is made.
  if (!FOnPercentDone || Total <= 0) return;
  // Example: Total 250 gives step 3, so the handler fires at Done 3, 6, … 249 (3 reports 1
  // percent) and at 250 with 100, 84 calls in all.
  const int64_t step = Total / 100 + 1;
  if (Done % step == 0 || Done == Total) FOnPercentDone(this, static_cast<int>(Done * 100 / Total));
}

// ---- CSV

int TRLData::ExportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                       bool IncludeCommonHeader, int FirstCol, int FirstRow, int LastCol, int LastRow) {
  const char delim = CSVDelimiterChar(Delimiter);
  // The range is cut to the table; e.g. FirstCol -5 and LastCol 99 on 3 columns give 0..3.
  const int c0 = std::max(FirstCol, 0), c1 = std::min(LastCol, FNrOfCols);
  const int r0 = std::max(FirstRow, 1), r1 = std::min(LastRow, FNrOfRows);
  vcl::TFileStream f(FName, vcl::fmCreate);
  TBlockWriter w(&f);
  // The common header line is written even when the range holds no cells.
  if (IncludeCommonHeader) {
    AppendCSVField(w.Out, FCommonHeader, delim);
    w.Out += "\r\n";
  }
  if (IncludeColHeaders && c0 <= c1) {
    for (int c = c0; c <= c1; ++c) {
      if (c > c0) w.Out.push_back(delim);
      // Column 0 has no name, so its header field stays empty.
      AppendCSVField(w.Out, c == 0 ? std::string() : Utf8Of(FColName[static_cast<size_t>(c - 1)]), delim);
    }
    w.Out += "\r\n";
  }
  // With an empty range the header lines are still written, and the result is 0.
  if (c0 > c1 || r0 > r1) {
    w.Flush();
    return 0;
  }
  const int64_t total = int64_t{r1 - r0 + 1} * (c1 - c0 + 1);
  int64_t done = 0;
  std::string utf8;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      if (c > c0) w.Out.push_back(delim);
      std::string_view raw = Strings->GetStringView(c, r);
      // The check character is dropped, so check states do not reach the CSV.
      if (IsCheckCol(c) && !raw.empty()) raw.remove_prefix(1);
      // ASCII cells are written without conversion; others are converted to UTF-8 in a reused
      // buffer.
      if (IsAscii(raw)) {
        AppendCSVField(w.Out, raw, delim);
      } else {
        utf8.clear();
        AppendUtf8(utf8, raw);
        AppendCSVField(w.Out, utf8, delim);
      }
      Progress(++done, total);
    }
    w.Out += "\r\n";
    w.Maybe();
  }
  w.Flush();
  return r1 - r0 + 1;
}

int TRLData::ImportCSV(const std::string& FName, TCSVDelimiters Delimiter, bool IncludeColHeaders) {
  const char delim = CSVDelimiterChar(Delimiter);

  // First pass: the shape, from the records themselves, and whether the file is UTF-8.
  std::vector<int> widths;  // fields of the first two records
  int64_t records = 0, maxFields = 0;
  bool utf8 = true;
  {
    // The first pass reads the whole file, so a malformed quoted field fails here, before any
    // table is built.
    TCSVReader rd(FName, delim);
    std::string scratch;
    std::string_view field;
    while (!rd.AtEnd()) {
      int64_t fields = 0;
      bool end = false;
      while (!end) {
        rd.Next(field, end, scratch);
        // A single field that is neither ASCII nor valid UTF-8 makes the second pass take the
        // whole file as Windows-1252 bytes.
        utf8 = utf8 && (IsAscii(field) || ValidUtf8(field));
        ++fields;
      }
      // Only the widths of the first two records are kept, for the header decision below.
      if (records < 2) widths.push_back(static_cast<int>(std::min<int64_t>(fields, INT32_MAX)));
      maxFields = std::max(maxFields, fields);
      ++records;
    }
  }
  int headRecords = 0;
  bool commonHead = false;
  if (IncludeColHeaders && records > 0) {
    // Example: records "Parts", "Name,Size" and "Bolt,4" give widths 1 and 2, so two header
    // records (common header "Parts", names Name and Size) and one data row.
    commonHead = records >= 2 && widths[0] == 1 && widths[1] > 1;
    headRecords = commonHead ? 2 : 1;
  }
  const int64_t rows = records - headRecords;
  // An empty file keeps the current column count.
  const int64_t cols = maxFields > 0 ? maxFields : FNrOfCols;
  // Counted with column 0 and at least one row, and checked before any table is built.
  if ((cols + 1) * std::max<int64_t>(rows, 1) > kRLMaxCells)
    Fail("CSV: \"" + FName + "\" holds more than " + std::to_string(kRLMaxCells) + " cells (" + std::to_string(cols) +
         " columns, " + std::to_string(rows) + " rows)");

  // Second pass: into a new table that keeps the setup of the columns that remain.
  TRLData fresh(nullptr);
  // SetNrOfColumns names the new columns; the setup of the columns this container already has is
  // then copied over by position.
  fresh.SetNrOfColumns(static_cast<int>(cols));
  fresh.SetNrOfRows(static_cast<int>(rows));
  for (int c = 1; c <= std::min<int>(static_cast<int>(cols), FNrOfCols); ++c) {
    fresh.FColName[static_cast<size_t>(c - 1)] = FColName[static_cast<size_t>(c - 1)];
    fresh.FColumnFormat[static_cast<size_t>(c - 1)] = FColumnFormat[static_cast<size_t>(c - 1)];
    fresh.FColButMode[static_cast<size_t>(c - 1)] = FColButMode[static_cast<size_t>(c - 1)];
  }
  fresh.FCommonHeader = FCommonHeader;
  fresh.FComment = FComment;
  fresh.FDataID = FDataID;

  // The second pass opens the file again and walks the same records with the shape found in the
  // first.
  TCSVReader rd(FName, delim);
  std::string scratch, cell, checked;
  std::string_view field;
  // Names and the common header are kept as UTF-8 text; the bytes of a file that is not UTF-8 are
  // converted from ANSI first.
  const auto utf8Text = [&](std::string_view f) { return utf8 ? std::string(f) : vcl::AnsiToUtf8(f); };
  for (int h = 0; h < headRecords; ++h) {
    bool end = false;
    int c = 0;
    while (!end) {
      rd.Next(field, end, scratch);
      ++c;
      if (commonHead && h == 0) fresh.FCommonHeader = utf8Text(field);
      else if (c <= cols) fresh.FColName[static_cast<size_t>(c - 1)] = AnsiOf(utf8Text(field), NameStrMaxLength);
    }
  }
  TStringArray* s = fresh.Strings;
  const int64_t total = rows * cols;
  int64_t done = 0;
  for (int r = 1; r <= rows; ++r) {
    bool end = false;
    int c = 0;
    while (!end) {
      rd.Next(field, end, scratch);
      ++c;
      // Fields fill columns from 1 on, so column 0 is not read from the file.
      std::string_view bytes = CellBytes(field, utf8, cell);
      // In a check column a non-empty cell gets a blank check character, i.e. it comes in
      // unchecked.
      if (fresh.IsCheckCol(c) && !bytes.empty()) {
        checked.assign(1, ' ');
        checked.append(bytes);
        bytes = checked;
      }
      // Empty fields are skipped, since the cells of the new table are already empty.
      if (!bytes.empty()) s->SetString(c, r, bytes);
      Progress(++done, total);
    }
    // A record shorter than the widest still advances progress by a whole row, keeping done in
    // step with total.
    done += cols - c;
  }
  // The table is taken over only after the whole file has been read.
  TakeTable(fresh);
  return static_cast<int>(rows);
}

int TRLData::LoadLinesFromFile(int Column, int FirstRow, const std::string& FName) {
  // Column 0, the hidden value, is accepted as well.
  if (Column < 0 || Column > FNrOfCols)
    Fail("LoadLinesFromFile: column " + std::to_string(Column) + " is outside 0.." + std::to_string(FNrOfCols));
  const int first = std::max(FirstRow, 1);
  // The whole file is read into memory and judged UTF-8 or not as a whole.
  const std::string text = ReadFile(FName);
  const bool utf8 = ValidUtf8(text);
  int64_t lines = 0;
  // The lines are counted first, so the row count grows at most once.
  ForEachLine(text, [&](std::string_view) { ++lines; });
  const int64_t last = first + lines - 1;
  // Example: FirstRow 5 and 10 lines on 8 rows give last 14, and the table grows to 14 rows; it
  // never shrinks here.
  if (lines > 0 && last > FNrOfRows) {
    if ((int64_t{FNrOfCols} + 1) * last > kRLMaxCells)
      Fail("LoadLinesFromFile: \"" + FName + "\" needs more than " + std::to_string(kRLMaxCells) + " cells");
    SetNrOfRows(static_cast<int>(last));
  }
  int r = first;
  std::string cell, withCheck;
  ForEachLine(text, [&](std::string_view line) {
    std::string_view bytes = CellBytes(line, utf8, cell);
    // In a check column the cell keeps its former check character (a blank when it was empty) in
    // front of the line's text.
    if (IsCheckCol(Column)) {
      const std::string_view raw = Strings->GetStringView(Column, r);
      withCheck.assign(1, raw.empty() ? ' ' : raw[0]);
      withCheck.append(bytes);
      bytes = withCheck;
    }
    // Unlike the other readers, this one writes into the live table, and each line overwrites its
    // cell even when the line is empty.
    Strings->SetString(Column, r, bytes);
    Progress(r - first + 1, lines);
    ++r;
  });
  return static_cast<int>(lines);
}

// ---- XML writing

std::string TRLData::XMLText(bool CreateHeader, const std::string& DataID) {
  std::string out;
  int64_t cells = 0;
  // Non-empty cells are counted first to reserve about 40 bytes each, plus room for the fixed
  // part.
  for (int c = 0; c <= FNrOfCols; ++c)
    for (int r = 1; r <= FNrOfRows; ++r) cells += Strings->GetStringView(c, r).empty() ? 0 : 1;
  out.reserve(static_cast<size_t>(cells) * 40 + 4096);
  if (CreateHeader) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  out += "<replist family=\"orvkit\" id=\"";
  // An identifier that is not valid UTF-8 is taken as ANSI bytes.
  const std::string id = ValidUtf8(DataID) ? DataID : vcl::AnsiToUtf8(DataID);
  for (char ch : id) {
    // The identifier stays on the root line: line breaks and control characters become blanks.
    const char c = static_cast<uint8_t>(ch) < 0x20 ? ' ' : ch;
    AppendEscaped(out, std::string_view(&c, 1));
  }
  out += "\">\r\n";
  out += "  <numcols>" + std::to_string(FNrOfCols) + "</numcols>\r\n";
  out += "  <numrows>" + std::to_string(FNrOfRows) + "</numrows>\r\n";
  // The common header and the comment are kept as UTF-8 and written as they are; names and formats
  // are ANSI and converted first.
  AppendElement(out, "commonheader", "", FCommonHeader);
  for (int c = 1; c <= FNrOfCols; ++c) AppendElement(out, "colname", ColAttr(c), Utf8Of(FColName[static_cast<size_t>(c - 1)]));
  for (int c = 1; c <= FNrOfCols; ++c) {
    const TCheckMode m = FColButMode[static_cast<size_t>(c - 1)];
    // The reader takes any mode but "radio" as box.
    if (m != cmNone) out += "  <checkedcolumn" + ColAttr(c) + (m == cmRadio ? " mode=\"radio\"/>\r\n" : " mode=\"box\"/>\r\n");
  }
  for (int c = 1; c <= FNrOfCols; ++c)
    if (!FColumnFormat[static_cast<size_t>(c - 1)].empty())
      AppendElement(out, "columnformat", ColAttr(c), Utf8Of(FColumnFormat[static_cast<size_t>(c - 1)]));
  const int64_t total = int64_t{FNrOfRows} * (FNrOfCols + 1);
  int64_t done = 0;
  std::string attrs, utf8;
  for (int r = 1; r <= FNrOfRows; ++r) {
    for (int c = 0; c <= FNrOfCols; ++c) {
      // Progress counts every cell, empty ones included, so done ends equal to total.
      Progress(++done, total);
      std::string_view raw = Strings->GetStringView(c, r);
      // Empty cells are not written; the reader starts from an empty table, so they come back
      // empty.
      if (raw.empty()) continue;
      attrs = ColAttr(c);
      attrs += " row=\"" + std::to_string(r) + "\"";
      if (IsCheckCol(c)) {
        // Any non-blank first character counts as checked and is written as "true".
        attrs += raw[0] != ' ' ? " checked=\"true\"" : " checked=\"false\"";
        raw.remove_prefix(1);
      }
      utf8.clear();
      AppendUtf8(utf8, raw);
      AppendElement(out, "cell", attrs, utf8);
    }
  }
  AppendElement(out, "comment", "", FComment);
  out += "</replist>\r\n";
  return out;
}

void TRLData::WriteToXMLStream(vcl::TStream* OutStream, bool CreateHeader, const std::string& DataID) {
  // A null stream raises instead of being ignored.
  if (OutStream == nullptr) Fail("WriteToXMLStream: no stream");
  const std::string text = XMLText(CreateHeader, DataID);
  OutStream->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void TRLData::WriteToOpenXMLFile(vcl::TextFile& F, bool CreateHeader, const std::string& DataID) {
  vcl::Write(F, XMLText(CreateHeader, DataID));
}

void TRLData::SaveAsXMLFile(const std::string& FName, const std::string& DataID) {
  // The text is complete before fmCreate creates or empties the file.
  const std::string text = XMLText(true, DataID);
  vcl::TFileStream f(FName, vcl::fmCreate);
  f.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// ---- XML reading

namespace {

std::string Unhex(std::string_view s, const char* tag) {
  // Each byte takes two digits, so an odd length cannot be decoded.
  if (s.size() % 2 != 0) Fail(std::string("XML: odd hexadecimal text in <") + tag + ">");
  std::string out(s.size() / 2, '\0');
  const auto nib = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    Fail(std::string("XML: invalid hexadecimal text in <") + tag + ">");
  };
  // Digits of either case are read; e.g. "0D0a" gives CR and LF.
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(nib(s[2 * i]) * 16 + nib(s[2 * i + 1]));
  return out;
}

// The text of an element (UTF-8): its character data, decoded when hex-coded. Scratch holds it
// when it is not one piece of the document.
std::string_view NodeText(const pugi::xml_node& n, std::string& Scratch) {
  const pugi::xml_node first = n.first_child();
  const bool hex = n.attribute("enc") && std::strcmp(n.attribute("enc").value(), "hex") == 0;
  // An element with no child or a single plain character-data child returns a view into the parsed
  // document without copying. Otherwise the character-data and CDATA pieces are joined in Scratch,
  // while comments and nested elements add nothing.
  if (!hex && (!first || (first.type() == pugi::node_pcdata && !first.next_sibling()))) return first ? first.value() : "";
  Scratch.clear();
  for (pugi::xml_node k = first; k; k = k.next_sibling())
    if (k.type() == pugi::node_pcdata || k.type() == pugi::node_cdata) Scratch += k.value();
  // Hex text is decoded only after all its pieces are joined.
  if (hex) Scratch = Unhex(Scratch, n.name());
  return Scratch;
}

std::string NodeText(const pugi::xml_node& n) {
  std::string scratch;
  return std::string(NodeText(n, scratch));
}

// Element and attribute names compare without regard to ASCII case.
bool NameIs(const char* name, const char* lower) {
  // Only the name is lowered, so the literal must already be lower case. Both must end together,
  // so "cells" does not match "cell".
  for (; *name != 0 && *lower != 0; ++name, ++lower) {
    const char c = *name >= 'A' && *name <= 'Z' ? static_cast<char>(*name - 'A' + 'a') : *name;
    if (c != *lower) return false;
  }
  return *name == 0 && *lower == 0;
}
bool NameIs(const pugi::xml_node& n, const char* lower) { return NameIs(n.name(), lower); }

int IntAttr(const pugi::xml_node& n, const char* attr, int64_t Lo, int64_t Hi) {
  int64_t v = 0;
  // A missing attribute reads as empty and fails like a bad number; the message carries the
  // element's offset in the document.
  const char* text = n.attribute(attr).value();
  if (!ReadInt(text, Lo, Hi, v))
    Fail(std::string("XML: <") + n.name() + "> " + attr + "=\"" + text + "\" is not in " + std::to_string(Lo) + ".." +
         std::to_string(Hi) + " (offset " + std::to_string(n.offset_debug()) + ")");
  return static_cast<int>(v);
}

}  // namespace

bool TRLData::ReadXML(std::string_view Text, const std::string& DataID) {
  pugi::xml_document doc;
  // parse_ws_pcdata_single keeps an element's whitespace-only text when it is its only child, so a
  // cell of blanks keeps its blanks.
  const pugi::xml_parse_result res = doc.load_buffer(
      Text.data(), Text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  // Malformed XML raises, while a well-formed document that is not a replist returns false below.
  if (!res) Fail(std::string("XML: ") + res.description() + " at offset " + std::to_string(res.offset));
  const pugi::xml_node root = doc.document_element();
  if (!root || !NameIs(root, "replist")) return false;
  bool family = false;
  std::string id;
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
    // The family word may stand in any attribute name or value, in any case.
    if (LowerAscii(a.name()).find("orvkit") != std::string::npos || LowerAscii(a.value()).find("orvkit") != std::string::npos)
      family = true;
    // The id attribute's name is compared case-blind and its value trimmed; a later id attribute
    // replaces an earlier one.
    if (NameIs(a.name(), "id")) id = TrimBlanks(a.value());
  }
  if (!family) return false;
  if (!DataID.empty() && vcl::AnsiLowerCase(id) != vcl::AnsiLowerCase(TrimBlanks(DataID))) return false;

  // The counts first; the document's size must justify them before anything is allocated.
  int64_t cols = -1, rows = -1;
  // The first occurrence of each count wins, and the loop stops as soon as both are known.
  for (pugi::xml_node n = root.first_child(); n && (cols < 0 || rows < 0); n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    if (NameIs(n, "numcols") && cols < 0 && !ReadInt(NodeText(n), 1, INT32_MAX, cols))
      Fail("XML: <numcols> must be a number from 1");
    if (NameIs(n, "numrows") && rows < 0 && !ReadInt(NodeText(n), 0, INT32_MAX, rows))
      Fail("XML: <numrows> must be a number from 0");
  }
  if (cols < 0 || rows < 0) Fail("XML: the document lacks <numcols> or <numrows>");
  const int64_t declared = (cols + 1) * std::max<int64_t>(rows, 1);
  // Example: a 1000-byte document may declare up to 65536 cells and a 100,000-byte one up to
  // 400,000, never more than kRLMaxCells; cells are counted with column 0 and at least one row.
  if (declared > kRLMaxCells || declared > std::max<int64_t>(kFreeDeclaredCells, 4 * static_cast<int64_t>(Text.size())))
    Fail("XML: the document declares " + std::to_string(cols) + " columns and " + std::to_string(rows) +
         " rows, more than its size can hold");

  TRLData fresh(nullptr);
  fresh.SetNrOfColumns(static_cast<int>(cols));
  fresh.SetNrOfRows(static_cast<int>(rows));
  // The document's identifier becomes this container's DataID through TakeTable.
  fresh.FDataID = id;
  // Cleared so that a document without these elements leaves them empty.
  fresh.FComment.clear();
  fresh.FCommonHeader.clear();
  // Column setup before the cells, so check cells find their column's mode wherever they stand.
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    if (NameIs(n, "colname")) {
      // A col outside 1..cols raises; a later element for the same column replaces an earlier one.
      fresh.FColName[static_cast<size_t>(IntAttr(n, "col", 1, cols) - 1)] = AnsiOf(NodeText(n), NameStrMaxLength);
    } else if (NameIs(n, "checkedcolumn")) {
      const int c = IntAttr(n, "col", 1, cols);
      // A missing mode, or any value but "radio" (case ignored), gives a box column.
      fresh.FColButMode[static_cast<size_t>(c - 1)] = LowerAscii(n.attribute("mode").value()) == "radio" ? cmRadio : cmBox;
    } else if (NameIs(n, "columnformat")) {
      fresh.FColumnFormat[static_cast<size_t>(IntAttr(n, "col", 1, cols) - 1)] = AnsiOf(NodeText(n), ColFmtMaxLength);
    } else if (NameIs(n, "commonheader")) {
      fresh.FCommonHeader = NodeText(n);
    } else if (NameIs(n, "comment")) {
      fresh.FComment = NodeText(n);
    }
  }
  TStringArray* s = fresh.Strings;
  std::string scratch, converted, withCheck;
  const int64_t total = rows * (cols + 1);
  int64_t done = 0;
  for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element || !NameIs(n, "cell")) continue;
    // Cells may also address column 0; a col or row outside the declared table raises.
    const int c = IntAttr(n, "col", 0, cols);
    const int r = IntAttr(n, "row", 1, rows);
    // After conversion the text is cut to 255 bytes.
    std::string_view bytes = CellBytes(NodeText(n, scratch), true, converted);
    if (fresh.IsCheckCol(c)) {
      const char* st = n.attribute("checked").value();
      // checked="true" (any case) or "1" gives X; anything else, a missing attribute included,
      // leaves the cell unchecked.
      withCheck.assign(1, NameIs(st, "true") || std::strcmp(st, "1") == 0 ? 'X' : ' ');
      withCheck.append(bytes);
      bytes = withCheck;
    }
    // A cell given twice keeps the later text.
    s->SetString(c, r, bytes);
    Progress(++done, total);
  }
  TakeTable(fresh);
  return true;
}

bool TRLData::ReadFromXMLString(const std::string& InString, const std::string& DataID) {
  // Strings get the same size limit that ReadRest applies to streams and files.
  if (static_cast<int64_t>(InString.size()) > kMaxDocumentBytes) Fail("XML: the document is larger than 1 GiB");
  return ReadXML(InString, DataID);
}

bool TRLData::ReadFromXMLStream(vcl::TStream* InStream, const std::string& DataID) {
  return ReadXML(ReadRest(InStream, "XML stream"), DataID);
}

bool TRLData::LoadFromXMLFile(const std::string& FName, const std::string& DataID) {
  return ReadXML(ReadFile(FName), DataID);
}

bool TRLData::ReadFromOpenXMLFile(vcl::TextFile& F, const std::string& DataID) {
  std::string text, line;
  while (!vcl::Eof(F)) {
    vcl::ReadLn(F, line);
    // The lines are joined with LF, and the limit counts the text gathered so far.
    if (text.size() + line.size() > static_cast<size_t>(kMaxDocumentBytes)) Fail("XML: the document is larger than 1 GiB");
    text += line;
    text += '\n';
    // Reading stops after the first line holding "</replist" in any case; whatever follows in the
    // file stays unread.
    if (LowerAscii(line).find("</replist") != std::string::npos) break;
  }
  return ReadXML(text, DataID);
}

// ---- recognition

bool CheckIfValidReplist(const std::string& FName, const std::string& DataID) {
  // The identifier is lowered once; each line is lowered as it is read.
  const std::string wanted = vcl::AnsiLowerCase(DataID);
  vcl::TextFile f;
  vcl::AssignFile(f, FName);
  vcl::Reset(f);
  std::string line;
  bool found = false;
  // Reading stops at the first accepted line.
  while (!found && !vcl::Eof(f)) {
    vcl::ReadLn(f, line);
    found = RootLineAccepted(vcl::AnsiLowerCase(line), wanted);
  }
  vcl::CloseFile(f);
  return found;
}

bool CheckIfValidReplist(vcl::TStream* InStream, const std::string& DataID) {
  // A null stream holds no document and gives false.
  if (InStream == nullptr) return false;
  const std::string wanted = vcl::AnsiLowerCase(DataID);
  bool end = false;
  while (!end) {
    // end turns true once the stream is exhausted; the last line read is still checked.
    const std::string line = ReadLnStream(InStream, end, kMaxRecognitionLine);
    if (RootLineAccepted(vcl::AnsiLowerCase(line), wanted)) return true;
  }
  return false;
}

// ---- HTML

void TRLData::ExportHTMLTable(const std::string& FName, int LoC, int LoR, int HiC, int HiR,
                              const std::vector<int>& ColumnSelection, int Border, int CellSpacing, int CellPadding,
                              bool IncludeHeader, const std::string& HeadClass, const std::string& CellClass,
                              const std::string& TableClass) {
  std::vector<int> cols;
  if (!ColumnSelection.empty()) {
    // Selected columns are filtered to 0..NrOfColumns; their order and any repeats are kept.
    for (int c : ColumnSelection)
      if (c >= 0 && c <= FNrOfCols) cols.push_back(c);
  } else {
    for (int c = std::max(LoC, 0); c <= std::min(HiC, FNrOfCols); ++c) cols.push_back(c);
  }
  const int r0 = std::max(LoR, 1), r1 = std::min(HiR, FNrOfRows);
  // An empty class name leaves the attribute out; others are escaped.
  const auto classAttr = [](const std::string& cls) {
    std::string a;
    if (cls.empty()) return a;
    a = " class=\"";
    AppendEscaped(a, cls);
    return a + "\"";
  };
  // The opening cell tags are built once and reused for every cell.
  const std::string th = "<th" + classAttr(HeadClass) + ">", td = "<td" + classAttr(CellClass) + ">";

  vcl::TFileStream f(FName, vcl::fmCreate);
  TBlockWriter w(&f);
  w.Out += "<!DOCTYPE html>\r\n<html>\r\n<head><meta charset=\"utf-8\"></head>\r\n<body>\r\n";
  w.Out += "<table" + classAttr(TableClass) + " border=\"" + std::to_string(Border) + "\" cellspacing=\"" +
           std::to_string(CellSpacing) + "\" cellpadding=\"" + std::to_string(CellPadding) + "\">\r\n";
  std::string text;
  if (IncludeHeader) {
    w.Out += "<tr>";
    for (int c : cols) {
      // Column 0 has no name, so its header cell starts empty; header texts pass the handler with
      // row 0.
      text = c == 0 ? std::string() : Utf8Of(FColName[static_cast<size_t>(c - 1)]);
      BeforeHTMLExport(text, c, 0);
      w.Out += th;
      // The handler may leave bytes that are not UTF-8; they are then taken as ANSI and converted.
      AppendEscaped(w.Out, ValidUtf8(text) ? text : vcl::AnsiToUtf8(text));
      w.Out += "</th>";
    }
    w.Out += "</tr>\r\n";
  }
  // An empty row range gives a total of 0, for which Progress reports nothing.
  const int64_t total = int64_t{std::max(r1 - r0 + 1, 0)} * static_cast<int64_t>(cols.size());
  int64_t done = 0;
  for (int r = r0; r <= r1; ++r) {
    w.Out += "<tr>";
    for (int c : cols) {
      // GetElem hides the check character and gives UTF-8.
      text = GetElem(c, r);
      BeforeHTMLExport(text, c, r);
      w.Out += td;
      AppendEscaped(w.Out, ValidUtf8(text) ? text : vcl::AnsiToUtf8(text));
      w.Out += "</td>";
      Progress(++done, total);
    }
    w.Out += "</tr>\r\n";
    w.Maybe();
  }
  w.Out += "</table>\r\n</body>\r\n</html>\r\n";
  w.Flush();
}

}  // namespace orv
