// The report list's exchange formats: CSV, lines into a column, the XML document and its
// recognition, the HTML table, and what bad files do (nothing to the table).
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_drive.h"
#include "test_replist.h"

namespace {

using namespace vcl;
using namespace orv;

std::string HostFile(const testsupport::TempDrive& d, const std::string& name) {
  // Reads the host file behind a "C:\\name" path in binary, so line ends and encodings are
  // compared byte for byte.
  std::ifstream in(d.Root() / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void PutHostFile(const testsupport::TempDrive& d, const std::string& name, const std::string& bytes) {
  // Writes the bytes unchanged, with no BOM or line-end translation added.
  std::ofstream(d.Root() / name, std::ios::binary) << bytes;
}

// Cells that break naive writers and readers (UTF-8; the last ones are Windows-1252 characters).
const std::vector<std::string> kNastyCells = {
    "plain", "a,b", "a;b", "a\tb", "say \"hi\"", "\"", "line1\r\nline2", "cr\ronly", "lf\nonly", "<tag>",
    "a & b", "]]>", std::string("nul\0x", 5), "\x01\x02\x1f\x7f", " lead", "trail ", " ", std::string(255, 'z'),
    "\xe2\x82\xac \xc3\xa9 \xc5\xa0 \xc5\xb8", "\xc2\x81\xc2\x8d", ""};

// A table of the nasty cells, two per row in three columns, plus names and a common header.
void FillNasty(TRLData& d) {
  d.SetNrOfColumns(3);
  d.SetNrOfRows(static_cast<int>(kNastyCells.size()));
  for (size_t i = 0; i < kNastyCells.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    d.SetElem(1, r, kNastyCells[i]);
    // Column 2 holds the list reversed, so each row pairs two different nasty cells and the middle
    // row pairs one with itself.
    d.SetElem(2, r, kNastyCells[kNastyCells.size() - 1 - i]);
    d.SetElem(3, r, std::to_string(r));
  }
  d.SetHeader(1, "Name, \"first\"");
  d.SetHeader(2, "Stra\xc3\x9f" "e");
  d.SetCommonHeader("Parts; all of them");
}

// Compares raw strings, check prefixes included. FirstCol 0 brings in the hidden column. The
// ASSERTs stop only this helper at the first mismatch, so callers in loops check HasFatalFailure.
void ExpectSameCells(const TRLData& a, const TRLData& b, int FirstCol = 1) {
  ASSERT_EQ(a.NrOfColumns(), b.NrOfColumns());
  ASSERT_EQ(a.NrOfRows(), b.NrOfRows());
  for (int r = 1; r <= a.NrOfRows(); ++r)
    for (int c = FirstCol; c <= a.NrOfColumns(); ++c)
      ASSERT_EQ(a.Strings->GetString(c, r), b.Strings->GetString(c, r)) << "cell " << c << "," << r;
}

class ExchangeTest : public testsupport::PlatformTest {
 protected:
  testsupport::TempDrive Drive;
};

// ---- CSV

TEST_F(ExchangeTest, CsvRoundTripsNastyCellsWithEveryDelimiter) {
  TRLData src(nullptr);
  FillNasty(src);
  for (TCSVDelimiters d : {csvdComma, csvdSemicolon, csvdTab}) {
    // ExportCSV returns the number of data rows written. With both flags set, the headers and
    // common header go into the file, and ImportCSV with its flag set reads them back.
    EXPECT_EQ(src.ExportCSV("C:\\t.csv", d, true, true, 1, 1, 3, src.NrOfRows()), src.NrOfRows());
    TRLData back(nullptr);
    EXPECT_EQ(back.ImportCSV("C:\\t.csv", d, true), src.NrOfRows()) << d;
    ExpectSameCells(src, back);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(back.Header(c), src.Header(c));
    EXPECT_EQ(back.CommonHeader(), src.CommonHeader());
  }
}

TEST_F(ExchangeTest, CsvTextQuotesOnlyWhatNeedsIt) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(2);
  d.SetElem(1, 1, "a,b");
  d.SetElem(2, 1, "x");
  d.SetElem(1, 2, "q\"");
  d.SetElem(2, 2, "\xc3\xa9");
  d.SetHeader(1, "N");
  d.SetColumnCheckMode(2, cmBox);
  d.SetElemChecked(2, 1, true);
  d.ExportCSV("C:\\q.csv", csvdComma, true, false, 1, 1, 2, 2);
  // Check characters stay out; text is UTF-8; lines end in CR LF.
  EXPECT_EQ(HostFile(Drive, "q.csv"), "N,C-2\r\n\"a,b\",x\r\n\"q\"\"\",\xc3\xa9\r\n");
  // The range is cut to the table; column 0 only when asked for.
  d.Strings->SetString(0, 1, "hidden");
  // Columns 0..9 and rows 2..9 are cut to columns 0..2 and row 2. Row 2's column 0 is empty, so
  // the line starts with the delimiter. The "hidden" text in row 1 is outside the range.
  EXPECT_EQ(d.ExportCSV("C:\\q.csv", csvdSemicolon, false, false, 0, 2, 9, 9), 1);
  EXPECT_EQ(HostFile(Drive, "q.csv"), ";\"q\"\"\";\xc3\xa9\r\n");
}

TEST_F(ExchangeTest, CsvImportReadsBomLineEndsAnsiFilesAndKeepsColumnSetup) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Cells;  // row by row, two columns
  } cases[] = {
      {"\xEF\xBB\xBF" "a,b\r\nc,d", {"a", "b", "c", "d"}},
      {"a,b\nc,d\n", {"a", "b", "c", "d"}},
      {"a,b\rc,d\r", {"a", "b", "c", "d"}},
      {"\"x\r\ny\",2\n,", {"x\r\ny", "2", "", ""}},
      {"caf\xe9,1", {"caf\xc3\xa9", "1"}},  // not UTF-8: read as Windows-1252
      {"a\n\"b\",c,", {"a", "", "b", "c"}},
  };
  for (const Case& c : cases) {
    PutHostFile(Drive, "in.csv", c.Bytes);
    TRLData d(nullptr);
    d.SetNrOfColumns(2);
    d.SetColumnFormat(1, "[n]");
    d.SetHeader(1, "Kept");
    // Importing without the header flag leaves the column format and the header set beforehand in
    // place.
    const int rows = d.ImportCSV("C:\\in.csv", csvdComma, false);
    ASSERT_EQ(rows, static_cast<int>(c.Cells.size()) / 2) << c.Bytes;
    for (int r = 1; r <= rows; ++r)
      for (int col = 1; col <= 2; ++col)
        EXPECT_EQ(d.Elem(col, r), c.Cells[static_cast<size_t>((r - 1) * 2 + col - 1)]) << c.Bytes;
    EXPECT_EQ(d.ColumnFormat(1), "[n]");
    EXPECT_EQ(d.Header(1), "Kept");
  }
}

TEST_F(ExchangeTest, CsvFieldsAndLineEndsMayStraddleTheReadersBlocks) {
  // 1 MiB. The string below is laid out against this size.
  constexpr size_t kBlock = size_t{1} << 20;  // the reader's block size
  // A CR as the last byte of the first block and its LF as the first of the next one; then a
  // doubled quote split the same way.
  PutHostFile(Drive, "big.csv",
              std::string(kBlock - 1, 'a') + "\r\nb,c\r\n" + std::string(kBlock - 10, 'd') + ",\"x\"\"y\"\n");
  TRLData d(nullptr);
  ASSERT_EQ(d.ImportCSV("C:\\big.csv", csvdComma, false), 3);
  // The 1048575 a's come back as 255, so a cell keeps at most 255 characters.
  EXPECT_EQ(d.Elem(1, 1), std::string(255, 'a'));
  EXPECT_EQ(d.Elem(1, 2), "b");
  // Counting offsets: 'd' fills up to 2·kBlock−5, then the comma and the opening quote are
  // followed by x. The first quote of the doubled pair is the last byte of block two, and its
  // partner is the first byte of block three.
  EXPECT_EQ(d.Elem(2, 3), "x\"y");
}

TEST_F(ExchangeTest, BadCsvRaisesAndKeepsTheTable) {
  TRLData d(nullptr);
  FillNasty(d);
  TRLData before(nullptr);
  before.Assign(&d);
  struct Case {
    std::string Bytes;
    const char* Message;
  } cases[] = {
      {"a,\"open\nb", "does not end (record 1)"},
      {"a\n\"x\"y,b", "after a closing quote (record 2)"},
      {"a,b\"c", "quote inside an unquoted field"},
  };
  for (const Case& c : cases) {
    PutHostFile(Drive, "bad.csv", c.Bytes);
    try {
      // Each failure raises EORVRLDataError, whose message names the fault and, where shown, the
      // record number. The table keeps every cell.
      d.ImportCSV("C:\\bad.csv", csvdComma, false);
      ADD_FAILURE() << c.Bytes;
    } catch (const EORVRLDataError& e) {
      EXPECT_NE(std::string(e.Message()).find(c.Message), std::string::npos) << e.Message();
    }
    ExpectSameCells(before, d);
  }
  // A missing file raises EFOpenError before anything is read, for both CSV and XML.
  EXPECT_THROW(d.ImportCSV("C:\\missing.csv", csvdComma, false), EFOpenError);
  EXPECT_THROW(d.LoadFromXMLFile("C:\\missing.xml", ""), EFOpenError);
  ExpectSameCells(before, d);
}

TEST_F(ExchangeTest, LoadLinesFromFileFillsOneColumnAndAddsRows) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(2);
  d.SetElem(2, 1, "keep");
  d.SetColumnCheckMode(1, cmBox);
  d.SetElemChecked(1, 2, true);
  PutHostFile(Drive, "lines.txt", "\xEF\xBB\xBF" "one\r\ntwo\nthree\n");
  // The arguments are column, first row and file. The three lines go to rows 2..4 of column 1
  // after the BOM is stripped. The row count grows from 2 to 4, and column 2 is left alone.
  EXPECT_EQ(d.LoadLinesFromFile(1, 2, "C:\\lines.txt"), 3);
  EXPECT_EQ(d.NrOfRows(), 4);
  EXPECT_EQ(d.Elem(1, 1), "");
  EXPECT_EQ(d.Elem(1, 2), "one");
  EXPECT_TRUE(d.ElemChecked(1, 2));  // the check state stays with its cell
  EXPECT_EQ(d.Elem(1, 4), "three");
  EXPECT_EQ(d.Elem(2, 1), "keep");
  // Column 3 is past the table's two columns, so the call raises instead of widening the table.
  EXPECT_THROW(d.LoadLinesFromFile(3, 1, "C:\\lines.txt"), EORVRLDataError);
}

// ---- XML

TEST_F(ExchangeTest, XmlRoundTripsCellsChecksFormatsAndColumnZero) {
  TRLData src(nullptr);
  FillNasty(src);
  src.SetColumnCheckMode(3, cmRadio);
  src.SetElemChecked(3, 2, true);
  src.SetColumnCheckMode(2, cmBox);
  src.SetElemChecked(2, 5, true);
  src.SetColumnFormat(1, "[s][80]<none> & \"more\"");
  src.SetComment("two\r\nlines & \x01 control");
  src.Strings->SetString(0, 3, "hidden\x02");
  TMemoryStream ms;
  // The id is written as "Parts". The reader below matches it as "parts", ignoring case, and sets
  // DataID from the document.
  src.WriteToXMLStream(&ms, true, "Parts");
  ms.SetPosition(0);
  TRLData back(nullptr);
  ASSERT_TRUE(back.ReadFromXMLStream(&ms, "parts"));
  ExpectSameCells(src, back, 0);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(back.Header(c), src.Header(c));
    EXPECT_EQ(back.ColumnFormat(c), src.ColumnFormat(c));
    EXPECT_EQ(back.ColumnCheckMode(c), src.ColumnCheckMode(c));
  }
  EXPECT_EQ(back.CommonHeader(), src.CommonHeader());
  EXPECT_EQ(back.Comment(), src.Comment());
  EXPECT_EQ(back.DataID(), "Parts");
  EXPECT_TRUE(back.ElemChecked(3, 2));
  // Radio-mode checks survive per cell: row 2 checked, row 3 not.
  EXPECT_FALSE(back.ElemChecked(3, 3));
}

TEST_F(ExchangeTest, XmlLayoutPutsTheRootOnOneLineAndCellsWithCoordinates) {
  TRLData d(nullptr);
  d.SetNrOfColumns(2);
  d.SetNrOfRows(1);
  d.SetElem(2, 1, "a<b");
  d.SetColumnCheckMode(1, cmBox);
  d.SetElemChecked(1, 1, true);
  const std::string x = d.XMLText(true, "Orders");
  // The output starts with the declaration and the root line with family and id, each ending in CR
  // LF. The first child is indented by two spaces.
  EXPECT_EQ(x.substr(0, x.find("<numcols>")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<replist family=\"orvkit\" id=\"Orders\">\r\n  ");
  EXPECT_NE(x.find("<checkedcolumn col=\"1\" mode=\"box\"/>"), std::string::npos);
  // A checked cell carries checked="true". Its text is empty because Elem hides the mark.
  EXPECT_NE(x.find("<cell col=\"1\" row=\"1\" checked=\"true\"></cell>"), std::string::npos);
  EXPECT_NE(x.find("<cell col=\"2\" row=\"1\">a&lt;b</cell>"), std::string::npos);
  // "</replist>\r\n" is exactly 12 bytes.
  EXPECT_EQ(x.substr(x.size() - 12), "</replist>\r\n");
}

TEST_F(ExchangeTest, SeededRandomTablesRoundTripThroughCsvAndXml) {
  std::mt19937 rng(20261213);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int t = 0; t < 10000; ++t) {
    TRLData src(nullptr);
    src.SetNrOfColumns(pick(2, 4));
    src.SetNrOfRows(pick(0, 4));
    for (int r = 1; r <= src.NrOfRows(); ++r)
      for (int c = 0; c <= src.NrOfColumns(); ++c) {
        // About one cell in four is 0..255 long; the rest are 0..6.
        std::string cell(static_cast<size_t>(pick(0, 3) == 0 ? pick(0, 255) : pick(0, 6)), ' ');
        // About one byte in four may be any value, NUL and invalid UTF-8 included; the rest are
        // printable ASCII.
        for (char& ch : cell) ch = static_cast<char>(pick(0, 3) == 0 ? pick(0, 255) : pick(32, 126));
        src.Strings->SetString(c, r, cell);
      }
    TRLData viaXml(nullptr);
    // The reader matches "ID" against the written "id" ignoring case. Both settings of the first
    // argument of XMLText must read back.
    ASSERT_TRUE(viaXml.ReadFromXMLString(src.XMLText(t % 2 == 0, "id"), "ID"));
    ExpectSameCells(src, viaXml, 0);
    if (t % 10 == 0) {  // files are slower: every tenth table
      // The delimiter cycles through values 0, 1 and 2 of TCSVDelimiters every ten tables. The
      // second export flag is set every twentieth table.
      const auto delim = static_cast<TCSVDelimiters>(t / 10 % 3);
      src.ExportCSV("C:\\r.csv", delim, true, t % 20 == 0, 1, 1, src.NrOfColumns(), src.NrOfRows());
      TRLData viaCsv(nullptr);
      viaCsv.ImportCSV("C:\\r.csv", delim, true);
      // CSV never carries column 0, so the comparison starts at column 1.
      ExpectSameCells(src, viaCsv);
    }
    // A fatal failure inside ExpectSameCells returns only from that helper, so the loop stops here
    // and reports which table failed.
    if (HasFatalFailure()) {
      ADD_FAILURE() << "table " << t;
      return;
    }
  }
}

TEST_F(ExchangeTest, XmlReadersRefuseOtherDocumentsAndBadOnesLeaveTheTable) {
  TRLData d(nullptr);
  FillNasty(d);
  TRLData before(nullptr);
  before.Assign(&d);
  const std::string good = d.XMLText(true, "Parts");
  struct Case {
    std::string Text;
    const char* Id;
    bool Raises;  // otherwise false
  } cases[] = {
      {good, "invoices", false},
      {"<other family=\"orvkit\" id=\"Parts\"/>", "", false},
      {"<replist id=\"Parts\"><numcols>1</numcols><numrows>0</numrows></replist>", "", false},
      {good.substr(0, good.size() / 2), "", true},
      {"<replist family=\"orvkit\"><numrows>1</numrows></replist>", "", true},
      {"<replist family=\"orvkit\"><numcols>x</numcols><numrows>1</numrows></replist>", "", true},
      {"<replist family=\"orvkit\"><numcols>2</numcols><numrows>1</numrows><cell col=\"3\" row=\"1\">a</cell></replist>",
       "", true},
      {"<replist family=\"orvkit\"><numcols>2</numcols><numrows>1</numrows><cell col=\"1\" row=\"0\">a</cell></replist>",
       "", true},
      {"<replist family=\"orvkit\"><numcols>1</numcols><numrows>1</numrows><cell col=\"1\" row=\"1\" "
       "enc=\"hex\">4</cell></replist>",
       "", true},
      // A million columns or rows in the header, and nothing to show for them.
      {"<replist family=\"orvkit\"><numcols>1000000</numcols><numrows>1</numrows></replist>", "", true},
      {"<replist family=\"orvkit\"><numcols>1</numcols><numrows>1000000</numrows></replist>", "", true},
      {"<replist family=\"orvkit\"><numcols>99999999999</numcols><numrows>1</numrows></replist>", "", true},
  };
  for (const Case& c : cases) {
    // Documents that are not replists of this family, or that carry a different id, return false.
    // Malformed ones raise: truncated, a missing or non-numeric count, a cell outside the counts,
    // odd-length hex, or counts of a million or more. Every case leaves the cells and the common
    // header as they were.
    if (c.Raises) EXPECT_THROW(d.ReadFromXMLString(c.Text, c.Id), EORVRLDataError) << c.Text;
    else EXPECT_FALSE(d.ReadFromXMLString(c.Text, c.Id)) << c.Text;
    ExpectSameCells(before, d);
    EXPECT_EQ(d.CommonHeader(), before.CommonHeader());
  }
  // The family matches ignoring case, and single-quoted attributes are accepted. Zero rows is a
  // valid document that replaces the table.
  EXPECT_TRUE(d.ReadFromXMLString("<replist family='ORVKIT'><numcols>1</numcols><numrows>0</numrows></replist>", ""));
  EXPECT_EQ(d.NrOfColumns(), 1);
}

TEST_F(ExchangeTest, OpenTextFilesCarrySeveralDocuments) {
  TRLData a(nullptr), b(nullptr);
  FillNasty(a);
  b.SetNrOfColumns(1);
  b.SetNrOfRows(1);
  b.SetElem(1, 1, "second");
  {
    TextFile f;
    AssignFile(f, "C:\\two.xml");
    Rewrite(f);
    // A line of plain text before the documents shows that the reader skips ahead to a root line.
    WriteLn(f, "preamble");
    a.WriteToOpenXMLFile(f, true, "first");
    b.WriteToOpenXMLFile(f, false, "second");
    CloseFile(f);
  }
  TextFile f;
  AssignFile(f, "C:\\two.xml");
  Reset(f);
  TRLData x(nullptr), y(nullptr);
  // Each read continues where the previous one stopped, so the documents are taken in file order
  // by id.
  ASSERT_TRUE(x.ReadFromOpenXMLFile(f, "first"));
  ASSERT_TRUE(y.ReadFromOpenXMLFile(f, "second"));
  CloseFile(f);
  ExpectSameCells(a, x);
  EXPECT_EQ(y.Elem(1, 1), "second");
  // Recognition scans past the first document and matches the id "second" ignoring case.
  EXPECT_TRUE(CheckIfValidReplist("C:\\two.xml", "SECOND"));
}

// ---- recognition

TEST_F(ExchangeTest, CheckIfValidReplistRecognisesTheRootLine) {
  struct Case {
    std::string Text;
    std::string Id;
    bool Valid;
  } cases[] = {
      {"<?xml?>\n<!-- x -->\n<REPLIST family=\"OrvKit\" id=\" Orders \">\n</replist>", "orders", true},
      {"<?xml?>\n<!-- x -->\n<REPLIST family=\"OrvKit\" id=\" Orders \">\n</replist>", "ORDERS", true},
      {"<?xml?>\n<!-- x -->\n<REPLIST family=\"OrvKit\" id=\" Orders \">\n</replist>", "", true},
      {"<?xml?>\n<!-- x -->\n<REPLIST family=\"OrvKit\" id=\" Orders \">\n</replist>", "invoices", false},
      {"<replist orvkit>\n", "", true},
      {"<replist orvkit>\n", "orders", false},
      {"<replist id=\"orders\">\n<replist orvkit id=\"orders\">\n", "orders", true},
      {"<replist id=\"orders\">\n", "orders", false},
      {"<replist orvkit id=\"orders \n", "orders", true},  // no closing quote: the rest of the line
      {"", "", false},
  };
  for (const Case& c : cases) {
    PutHostFile(Drive, "c.xml", c.Text);
    EXPECT_EQ(CheckIfValidReplist("C:\\c.xml", c.Id), c.Valid) << c.Text << " / " << c.Id;
    TStringStream s(c.Text);
    EXPECT_EQ(CheckIfValidReplist(&s, c.Id), c.Valid) << c.Text << " / " << c.Id;
  }
  // The file form raises EInOutError for a missing file, whereas LoadFromXMLFile raised
  // EFOpenError.
  EXPECT_THROW(CheckIfValidReplist("C:\\nothing.xml", ""), EInOutError);
  // The stream overload reads from the position and stops after the accepted line.
  TStringStream s("skip <replist orvkit>\n<replist orvkit id=\"b\">\nrest");
  // Reading starts after "skip ", so the first line seen is the valid "<replist orvkit>". The
  // stream is left just past it.
  s.SetPosition(5);
  EXPECT_TRUE(CheckIfValidReplist(&s, ""));
  EXPECT_EQ(s.ReadString(100), "<replist orvkit id=\"b\">\nrest");
  // What the writer writes is recognised.
  TRLData d(nullptr);
  // Even an empty table saves a root line that CheckIfValidReplist and LoadFromXMLFile accept.
  d.SaveAsXMLFile("C:\\w.xml", "Stock");
  EXPECT_TRUE(CheckIfValidReplist("C:\\w.xml", "stock"));
  EXPECT_TRUE(d.LoadFromXMLFile("C:\\w.xml", "STOCK"));
}

// ---- HTML

TEST_F(ExchangeTest, HtmlEscapesEveryTextAfterTheHandler) {
  TRLData d(nullptr);
  d.SetNrOfColumns(3);
  d.SetNrOfRows(2);
  d.SetHeader(1, "A&B");
  d.SetElem(1, 1, "<b>\"x\"</b>");
  d.SetElem(2, 1, "keep");
  d.SetElem(3, 2, "'q'");
  std::vector<std::string> seen;
  d.SetOnBeforeHTMLExport([&](TObject* Sender, std::string& Text, int Col, int Row) {
    EXPECT_EQ(Sender, &d);
    seen.push_back(std::to_string(Col) + "," + std::to_string(Row));
    if (Text == "keep") Text = "<i>";
  });
  // The column list {3,1,9} picks columns in that order and drops 9, which is outside the table.
  // 1, 2 and 3 become border, cellspacing and cellpadding. The handler sees header row 0 first,
  // then each row. Its result is escaped afterwards, quotes and apostrophes included.
  d.ExportHTMLTable("C:\\t.html", 1, 1, 3, 2, {3, 1, 9}, 1, 2, 3, true, "h", "", "t\"x");
  const std::string html = HostFile(Drive, "t.html");
  EXPECT_EQ(seen, (std::vector<std::string>{"3,0", "1,0", "3,1", "1,1", "3,2", "1,2"}));
  EXPECT_NE(html.find("<table class=\"t&quot;x\" border=\"1\" cellspacing=\"2\" cellpadding=\"3\">"), std::string::npos);
  EXPECT_NE(html.find("<tr><th class=\"h\">C-3</th><th class=\"h\">A&amp;B</th></tr>"), std::string::npos);
  EXPECT_NE(html.find("<tr><td></td><td>&lt;b&gt;&quot;x&quot;&lt;/b&gt;</td></tr>"), std::string::npos);
  EXPECT_NE(html.find("<tr><td>&#39;q&#39;</td><td></td></tr>"), std::string::npos);
  // An empty column list falls back to the range, here column 2 only. False leaves out the header
  // row.
  d.ExportHTMLTable("C:\\t.html", 2, 1, 2, 1, {}, 0, 0, 0, false, "", "", "");
  EXPECT_NE(HostFile(Drive, "t.html").find("<tr><td>&lt;i&gt;</td></tr>"), std::string::npos);
}

TEST_F(ExchangeTest, PercentDoneRisesToOneHundred) {
  TRLData d(nullptr);
  d.SetNrOfColumns(4);
  d.SetNrOfRows(500);
  d.Fill("x");
  std::vector<int> percents;
  d.SetOnPercentDone([&](TObject* Sender, int p) {
    EXPECT_EQ(Sender, &d);
    percents.push_back(p);
  });
  // The sender is d. Reports come at least 50 times, never decrease, and the last one is 100.
  d.ExportCSV("C:\\p.csv", csvdComma, false, false, 1, 1, 4, 500);
  ASSERT_GE(percents.size(), 50u);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100);
}

// ---- the view

class ViewExchangeTest : public rltest::ViewTest {
 protected:
  testsupport::TempDrive Drive;
};

TEST_F(ViewExchangeTest, ReadersFitTheGridAndEndTheFilter) {
  View->SetNrOfColumns(2);
  View->SetNrOfRows(3);
  View->SetElem(1, 1, "a");
  View->SetColumnAlignment(2, taRightJustify);
  // Filtering on "a" leaves one shown row, so the import below must end the filter.
  View->FilterAndSort("a", {}, false, fmSimple, -1, true);
  ASSERT_EQ(View->NrOfShownRows(), 1);
  PutHostFile(Drive, "v.csv", "x,y,z\n1,2,3\n4,5,6\n7,8,9\n");
  int setups = 0;
  View->SetOnChangeSetup([&](TObject*) { ++setups; });
  // With its header flag set, the import takes the first line as headers and widens the table to 3
  // columns. It ends the filter, so all 3 rows show and the grid has 4 rows with its header row.
  // The setup-change event fires at least once.
  EXPECT_EQ(View->ImportCSV("C:\\v.csv", csvdComma, true), 3);
  EXPECT_EQ(View->NrOfColumns(), 3);
  EXPECT_EQ(View->ColCount(), 3);
  EXPECT_EQ(View->NrOfShownRows(), 3);
  EXPECT_EQ(View->RowCount(), 4);
  EXPECT_EQ(View->Header(3), "z");
  EXPECT_EQ(View->ColumnAlignment(2), taLeftJustify);  // a new column count resets the layout
  EXPECT_EQ(View->Elem(3, 3), "9");
  EXPECT_GE(setups, 1);

  const std::string xml = View->FRLData->XMLText(true, "v");
  View->SetNrOfRows(0);
  // A wrong id returns false and leaves the emptied view at 0 rows. The correct id, matched
  // ignoring case, refills the grid.
  EXPECT_FALSE(View->ReadFromXMLString(xml, "other"));
  EXPECT_EQ(View->NrOfRows(), 0);
  EXPECT_TRUE(View->ReadFromXMLString(xml, "V"));
  EXPECT_EQ(View->RowCount(), 4);
  EXPECT_EQ(View->Elem(2, 1), "2");
}

}  // namespace
