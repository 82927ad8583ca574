// orv-gallery: shows a form file, by default the gallery of every component (gallery.dfm, built
// into the program), with its live behaviour wired here through handlers bound by name.
//
//   orv-gallery [FORM.dfm] [--png OUT.png] [--pages DIR] [--seconds N] [--headless]
//
// With a display the form opens in a window (SDL) until it is closed, or for N seconds when given.
// Without one, or with --headless, it runs N seconds (default 1) of virtual time and writes OUT.png
// (default gallery.png), then one picture of each page of the form's page control, OUT-<page>.png
// (gallery-numeric.png ...), beside OUT.png or in DIR. In a window, --png writes what the window
// shows when the time is up, and --pages the pictures of the pages as well.
#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "buttons/orv_colsel.h"
#include "buttons/orv_marksel.h"
#include "buttons/orv_onoffbut.h"
#include "buttons/orv_repsbut.h"
#include "calendar/orv_foldertree.h"
#include "calendar/orv_minical.h"
#include "foundation/orv_components.h"
#include "graphics/orv_gradfill.h"
#include "graphics/orv_rotlab.h"
#include "graphics/orv_thumbnails.h"
#include "numeric/orv_numio2.h"
#include "numeric/orv_numlab.h"
#include "indicators/orv_meter.h"
#include "indicators/orv_progbar.h"
#include "indicators/orv_sevenseg.h"
#include "ntabed/orv_ntabed.h"
#include "replist/orv_replist_view.h"
#include "vcl/buttons.h"
#include "vcl/comctrls.h"
#include "vcl/detail/backend.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/grids.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"

extern const char kGalleryDfm[];

using namespace vcl;

namespace {

template <class T>
T* Find(TComponent* Form, const char* Name) {
  return dynamic_cast<T*>(Form->FindComponent(Name));
}

// The gallery's live parts. Each family adds its handlers here; a form file that names none of
// them still loads, since only the handlers it names must exist.
struct Gallery {
  TCustomForm* Form = nullptr;
  int64_t StartMs = 0;
  int Clicks = 0;
  int RepeatSteps = 0;

  // The thumbnail viewer's pictures: the files the gallery writes at start and each one's
  // decoded picture, read when first asked for (nullptr when it could not be read).
  struct TPictureFile {
    std::string Path;
    bool Tried = false;
    std::unique_ptr<TBitmap> Picture;
  };
  std::vector<TPictureFile> Pictures;

  // The report list's columns and cells: check, radio, right-aligned and password columns, sorted
  // downward by quantity (the form file holds the rest); the empty list's column names.
  void FillReportLists() {
    if (auto* list = Find<orv::TReportListView>(Form, "ReportList")) {
      list->SetSuppressPaint(true);
      static const char* const names[] = {"Done", "Pick", "Part", "Qty", "Code"};
      static const int widths[] = {50, 38, 118, 56, 72};
      for (int c = 1; c <= 5; ++c) {
        list->SetHeader(c, names[c - 1]);
        list->SetColWidths(c, widths[c - 1]);
      }
      list->SetColumnCheckMode(1, orv::cmBox);
      list->SetColumnCheckMode(2, orv::cmRadio);
      list->SetColumnAlignment(4, taRightJustify);
      list->SetColumnIsPwd(5, true);
      static const char* const parts[] = {"Hex bolt M6",   "Washer 6.4",    "Spring pin",    "Ball bearing 608",
                                          "Threaded rod M8 x 1000 galvanised", "Cable tie 200", "Fuse 2 A slow",
                                          "Grommet"};
      static const int qty[] = {1200, 3400, 75, 16, 9, 500, 40, 260};
      for (int r = 1; r <= list->NrOfRows() && r <= 8; ++r) {
        list->SetElem(1, r, r % 3 == 0 ? "no" : "yes");
        list->SetElemChecked(1, r, r % 3 != 0);
        list->SetElemChecked(2, r, false);
        list->SetElem(3, r, parts[r - 1]);
        list->SetElem(4, r, std::to_string(qty[r - 1]));
        list->SetElem(5, r, "k" + std::to_string(r * 7919));
      }
      list->SetElemChecked(2, 4, true);  // checking a radio cell clears the others of its column
      list->FRLData->Sort(4, -1, false);
      list->SetSuppressPaint(false);
    }
    if (auto* empty = Find<orv::TReportListView>(Form, "EmptyReportList")) {
      static const char* const names[] = {"Date", "Event", "Note"};
      for (int c = 1; c <= 3; ++c) empty->SetHeader(c, names[c - 1]);
      empty->SetColWidths(3, 180);
    }
  }

  // The table editor's measured values: forces and lengths of twenty springs with names and
  // attributes, several precisions, a nominal column of materials, marked cells and a failed
  // reading.
  void FillTableEditor() {
    auto* table = Find<orv::TNTabEd>(Form, "TableEditor");
    if (table == nullptr || table->NrOfColumns() < 6 || table->NrOfRows() < 20) return;
    table->SetSuppressPaint(true);
    static const char* const names[] = {"Force (N)", "Length (mm)", "Rate (N/mm)", "Temp (C)", "Material", "Cycles"};
    static const int precisions[] = {2, 3, 4, 1, 0, -1};
    for (int c = 1; c <= 6; ++c) {
      table->SetColName(c, names[c - 1]);
      table->SetPrecision(c, precisions[c - 1]);
      table->SetColAttrib(c, c <= 3 ? 1 : 2);
    }
    table->Data->SetMScaleType(5, orv::mstNominal);
    table->Data->SetNominalID(5, 1, "steel");
    table->Data->SetNominalID(5, 2, "bronze");
    table->Data->SetNominalID(5, 3, "titanium");
    for (int r = 1; r <= 20; ++r) {
      table->SetRowName(r, "Spring " + std::to_string(r));
      table->SetRowAttrib(r, r % 4);
      const double rate = 1.8 + 0.05 * r;
      const double force = 12.5 * r + 0.37 * (r % 3);
      table->SetElem(1, r, force);
      table->SetElem(2, r, 40.0 + force / rate);
      table->SetElem(3, r, rate);
      table->SetElem(4, r, 20.5 + 0.25 * (r % 5));
      table->SetElem(5, r, 1 + r % 3);
      table->SetElem(6, r, 1e5 * r * r);
    }
    table->SetCellState(2, 7, orv::dtsNotANumber);  // the gauge failed on this one
    table->SetElemMarkedA(1, 4, true);
    table->SetElemMarkedB(3, 9, true);
    table->SetElemMarkedA(4, 2, true);
    table->SetElemMarkedB(4, 2, true);
    table->SetSuppressPaint(false);
  }

  void TableEditorSelection(TObject* Sender) {
    auto* table = dynamic_cast<orv::TNTabEd*>(Sender);
    auto* note = Find<TLabel>(Form, "TableEditorNote");
    if (table == nullptr || note == nullptr) return;
    const TGridRect s = table->Selection();
    const int c = s.Left - table->ColOffset(), r = s.Top - table->RowOffset();
    std::string text = "Cell " + std::to_string(c) + ":" + std::to_string(r) + "  " + table->GetColName(c) + " of " +
                       table->GetRowName(r) + " = " + table->CellText(c, r);
    if (s.Right > s.Left || s.Bottom > s.Top)
      text += "  (" + std::to_string(s.Right - s.Left + 1) + " x " + std::to_string(s.Bottom - s.Top + 1) + " selected)";
    note->SetCaption(text);
  }

  // Copy and Paste numbers: the selected block to the clipboard, and the numbers of any clipboard
  // text into the table from the selected cell on.
  void TableEditorClipboard(bool Paste) {
    auto* table = Find<orv::TNTabEd>(Form, "TableEditor");
    if (table == nullptr) return;
    if (!Paste) {
      table->PopupMenuClickCopy(table);
      Status("Copied the selected cells.");
      return;
    }
    int cols = 1, rows = 1;
    if (!table->GetClipMatrixSize(cols, rows)) {
      Status("The clipboard holds no numbers.");
      return;
    }
    table->PopupMenuClickExtClip(table);
    Status("Pasted " + std::to_string(cols) + " x " + std::to_string(rows) + " numbers from the clipboard.");
  }

  // Filters the report list live by the filter edit in the mode the combo box names, keeping the
  // sort; a bad expression leaves the list as it was and shows its error.
  void ReportFilter() {
    auto* list = Find<orv::TReportListView>(Form, "ReportList");
    auto* edit = Find<TEdit>(Form, "ReportFilterEdit");
    auto* mode = Find<TComboBox>(Form, "ReportFilterMode");
    auto* note = Find<TLabel>(Form, "ReportFilterNote");
    if (list == nullptr || edit == nullptr || mode == nullptr) return;
    std::string text;
    try {
      list->FilterAndSort(edit->Text(), {}, true, static_cast<orv::TFilterMode>(std::clamp(mode->ItemIndex(), 0, 2)),
                          list->LastSortColumn(), list->LastSortOrder());
      text = std::to_string(list->NrOfShownRows()) + " of " + std::to_string(list->NrOfRows()) + " rows shown";
    } catch (const Exception& e) {
      text = "Filter not applied";
      Status(e.Message());
    }
    if (note != nullptr) note->SetCaption(text);
  }

  // Export writes the report list as C:\gallery\parts.xml and parts.csv; Import reads the XML
  // document back into the list and the CSV file into the empty list.
  void ReportExport() {
    auto* list = Find<orv::TReportListView>(Form, "ReportList");
    if (list == nullptr) return;
    try {
      ForceDirectories("C:\\gallery");
      list->SaveAsXMLFile("C:\\gallery\\parts.xml", "parts");
      const int rows = list->ExportCSV("C:\\gallery\\parts.csv", orv::csvdComma, true, false, 1, 1,
                                       list->NrOfColumns(), list->NrOfRows());
      Status("Exported " + std::to_string(rows) + " rows to C:\\gallery\\parts.xml and parts.csv.");
    } catch (const Exception& e) {
      Status("Export failed: " + e.Message());
    }
  }

  void ReportImport() {
    auto* list = Find<orv::TReportListView>(Form, "ReportList");
    auto* other = Find<orv::TReportListView>(Form, "EmptyReportList");
    if (list == nullptr || other == nullptr) return;
    try {
      if (!list->LoadFromXMLFile("C:\\gallery\\parts.xml", "parts")) {
        Status("C:\\gallery\\parts.xml is not a parts list.");
        return;
      }
      const int rows = other->ImportCSV("C:\\gallery\\parts.csv", orv::csvdComma, true);
      Status("Imported " + std::to_string(list->NrOfRows()) + " rows from parts.xml, " + std::to_string(rows) +
             " from parts.csv.");
      ReportFilter();
    } catch (const Exception& e) {
      Status("Import failed: " + e.Message());
    }
  }

  // Fills what a form file cannot hold: the string grid's cells, the report lists' columns and
  // cells, and the tree's first level (each family's members arrive when it is first expanded).
  void Create(TObject*) {
    FillReportLists();
    FillTableEditor();
    ReportFilter();  // a filter text the form file brings applies from the start
    PrepareCalendarAndFolders();
    PreparePictures();
    if (auto* tree = Find<TTreeView>(Form, "FamilyTree")) {
      for (const char* family : {"Numeric entry", "Report list", "Indicators", "Buttons and selectors",
                                 "Calendar and folders", "Labels and images"}) {
        TTreeNode* node = tree->Items()->Add(nullptr, family);
        node->SetHasChildren(true);
      }
      tree->Items()->GetFirstNode()->Expand(false);
    }
    if (auto* marks = Find<orv::TMarkSel>(Form, "MarkSelector")) ShowMark(marks->Selected());
    if (auto* selector = Find<orv::TColSel>(Form, "ColourSelector"))
      if (auto* panel = Find<TPanel>(Form, "ColourPanel")) panel->SetColor(selector->SelColor());
    if (auto* grid = Find<TStringGrid>(Form, "PlanetGrid")) {
      static const char* const rows[][4] = {
          {"Planet", "Radius (km)", "Moons", "Year (days)"}, {"Mercury", "2,440", "0", "88"},
          {"Venus", "6,052", "0", "225"},                    {"Earth", "6,371", "1", "365"},
          {"Mars", "3,390", "2", "687"},                     {"Jupiter", "69,911", "95", "4,333"},
          {"Saturn", "58,232", "146", "10,759"},             {"Uranus", "25,362", "28", "30,687"},
          {"Neptune", "24,622", "16", "60,190"}};
      for (int r = 0; r < grid->RowCount() && r < 9; ++r)
        for (int c = 0; c < grid->ColCount() && c < 4; ++c) grid->SetCells(c, r, rows[r][c]);
    }
  }

  // The calendar shows today, or the next month with a holiday to mark; the folder tree works on
  // a few folders the gallery makes under C:\gallery and starts in one of them.
  void PrepareCalendarAndFolders() {
    if (auto* cal = Find<orv::TMiniCal>(Form, "GalleryCal")) {
      TDateTime day = Date();
      for (int i = 0; i < 12 && !MonthHasHoliday(cal, day); ++i) day = IncMonth(StartOfTheMonth(day));
      cal->SetDate(day);
    }
    for (const char* folder : {"C:\\gallery\\Documents\\Letters", "C:\\gallery\\Documents\\Invoices",
                               "C:\\gallery\\Pictures\\2024", "C:\\gallery\\Pictures\\2025", "C:\\gallery\\Music"})
      ForceDirectories(folder);
    if (auto* tree = Find<orv::TFolderTree>(Form, "GalleryFolders")) {
      Form->HandleNeeded();  // the tree reads the drive when its window is made
      tree->SelectPath("C:\\gallery\\Documents");
    }
  }

  static bool MonthHasHoliday(orv::TMiniCal* Cal, TDateTime Day) {
    std::string caption;
    for (int d = 1; d <= DaysInAMonth(YearOf(Day), MonthOf(Day)); ++d)
      if (Cal->CheckHoliday(YearOf(Day), MonthOf(Day), d, caption)) return true;
    return false;
  }

  void NewFolder(TObject* Sender) {
    auto* tree = Find<orv::TFolderTree>(Form, "GalleryFolders");
    if (dynamic_cast<TButton*>(Sender) == nullptr || tree == nullptr) return;
    std::string name;
    for (int n = 1; n < 1000 && name.empty(); ++n) {
      const std::string candidate = "New folder " + std::to_string(n);
      if (!DirectoryExists(tree->Directory() + candidate)) name = candidate;
    }
    if (!name.empty() && tree->MakeSubFolder(name))
      Status("Created " + tree->Directory());
    else
      Status("No folder could be created in " + tree->Directory());
  }

  void RemoveFolder(TObject* Sender) {
    auto* tree = Find<orv::TFolderTree>(Form, "GalleryFolders");
    if (dynamic_cast<TButton*>(Sender) == nullptr || tree == nullptr) return;
    const std::string folder = tree->Directory();
    if (tree->RemoveSelectedFolder())
      Status("Removed " + folder);
    else
      Status(folder + " was not removed: only an empty folder below C:\\ can go.");
  }

  void Tick(TObject*) {
    const int64_t ms = Application->Now() - StartMs;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d.%d", static_cast<int>(ms / 60000), static_cast<int>(ms / 1000 % 60),
                  static_cast<int>(ms / 100 % 10));
    if (auto* clock = Find<TPanel>(Form, "ClockPanel")) clock->SetCaption(text);
    // The indicators: the clock in seven segments, a counter of tenths that changes colour every
    // five seconds.
    if (auto* seg = Find<orv::TSevenSeg>(Form, "SegClock")) seg->SetCaption(text);
    if (auto* counter = Find<orv::TSevenSeg>(Form, "SegCounter")) {
      counter->SetCaption(std::to_string(ms / 100 % 100000));
      counter->SetColorText(ms / 5000 % 2 == 0 ? 0x0000C0FF : 0x00FFD000);
    }
    // A full turn of the rotated label every six seconds.
    if (auto* turning = Find<orv::TRotLab>(Form, "RotLabTurning"))
      turning->SetTextAngle(static_cast<int>(ms / 100 * 6 % 360));
    // The speedometer swings between 15 and 145 km/h every 12 seconds: one repaint per tick.
    if (auto* speed = Find<orv::TMeter>(Form, "MeterSpeed"))
      speed->SetValue(80 - 65 * std::cos(static_cast<double>(ms % 12000) / 12000 * 2 * 3.141592653589793));
  }

  // ---- Labels, fills and images

  // Writes the pictures the thumbnail viewer shows into C:\gallery\Pictures\Generated, every
  // one drawn here (gradients, shapes, charts), as PNG and JPEG, and one file that is no picture
  // at all, which the viewer shows as an empty slide.
  void PreparePictures() {
    auto* thumbs = Find<orv::TThumbnails>(Form, "GalleryThumbs");
    if (thumbs == nullptr) return;
    const std::string folder = "C:\\gallery\\Pictures\\Generated\\";
    ForceDirectories(folder);
    using TDraw = std::function<void(TCanvas*, int, int)>;
    const struct {
      const char* Name;
      int W, H;
      TDraw Draw;
    } pictures[] = {
        {"dawn.png", 320, 200, [](TCanvas* c, int w, int h) { Gradient(c, w, h, orv::gtHoriz, 0x00402010, 0x0080C0FF); }},
        {"bars.jpg", 320, 220, [](TCanvas* c, int w, int h) { BarChart(c, w, h); }},
        {"shapes.png", 256, 256, [](TCanvas* c, int w, int h) { Shapes(c, w, h); }},
        {"tower.jpg", 160, 320, [](TCanvas* c, int w, int h) { Gradient(c, w, h, orv::gtMidBandVert, 0x00300000, 0x00F0C080); }},
        {"wave.png", 360, 200, [](TCanvas* c, int w, int h) { LineChart(c, w, h); }},
        {"sunset.jpg", 320, 240, [](TCanvas* c, int w, int h) { Sunset(c, w, h); }},
        {"pie.png", 240, 240, [](TCanvas* c, int w, int h) { PieChart(c, w, h); }},
        {"rings.jpg", 240, 240, [](TCanvas* c, int w, int h) { Rings(c, w, h); }},
        {"bands.png", 300, 180, [](TCanvas* c, int w, int h) { Gradient(c, w, h, orv::gtMidBandHoriz, 0x00004000, 0x00A0FFA0); }},
        {"checker.jpg", 200, 200, [](TCanvas* c, int w, int h) { Checker(c, w, h); }},
        {"columns.png", 180, 300, [](TCanvas* c, int w, int h) { Gradient(c, w, h, orv::gtVert, 0x000000C0, 0x00FFFF00); }},
        {"night.jpg", 320, 200, [](TCanvas* c, int w, int h) { Night(c, w, h); }},
    };
    for (const auto& p : pictures) {
      const std::string path = folder + p.Name;
      try {
        TBitmap bitmap(p.W, p.H);
        p.Draw(bitmap.Canvas(), p.W, p.H);
        if (path.ends_with(".png")) {
          TPngImage png;
          png.Assign(&bitmap);
          png.SaveToFile(path);
        } else {
          TJPEGImage jpeg;
          jpeg.Assign(&bitmap);
          jpeg.SaveToFile(path);
        }
        Pictures.push_back({path, false, nullptr});
      } catch (const Exception& e) {
        Status("Could not write " + path + ": " + e.Message());
      }
    }
    // A file that claims to be a JPEG picture but stops after its first bytes.
    const std::string broken = folder + "broken.jpg";
    try {
      TFileStream out(broken, fmCreate);
      const uint8_t bytes[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
      out.WriteBuffer(bytes, sizeof bytes);
      Pictures.insert(Pictures.begin() + 7, {broken, false, nullptr});
    } catch (const Exception&) {
    }
    thumbs->SetMax(static_cast<int>(Pictures.size()));
    thumbs->SetSlideSelected(2, true);
    thumbs->SetSlideSelected(6, true);
  }

  static void Gradient(TCanvas* C, int W, int H, orv::TGradType Type, TColor First, TColor Last) {
    orv::TGradFill fill(nullptr);
    fill.SetBounds(0, 0, W, H);
    fill.SetFillType(Type);
    fill.SetNrColors(64);
    fill.SetColorFirst(First);
    fill.SetColorLast(Last);
    TBitmap b(W, H);
    fill.DrawGradient(&b);
    C->Draw(0, 0, &b);
  }

  static void Background(TCanvas* C, int W, int H, TColor Colour) {
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Colour);
    C->FillRect(TRect(0, 0, W, H));
  }

  static void BarChart(TCanvas* C, int W, int H) {
    Background(C, W, H, clWhite);
    C->Pen()->SetColor(clGray);
    for (int y = H - 30; y > 10; y -= 30) {
      C->MoveTo(30, y);
      C->LineTo(W - 10, y);
    }
    static const int values[] = {40, 75, 120, 95, 160, 130, 170};
    static const TColor colours[] = {0x00C08040, 0x0040A0E0, 0x004080C0, 0x0060C060, 0x00C04080, 0x000080FF, 0x00808000};
    const int bw = (W - 50) / 7;
    for (int i = 0; i < 7; ++i) {
      C->Brush()->SetColor(colours[i]);
      C->Pen()->SetColor(clBlack);
      C->Rectangle(34 + i * bw, H - 30 - values[i], 34 + i * bw + bw - 6, H - 29);
    }
    C->Pen()->SetColor(clBlack);
    C->MoveTo(30, 10);
    C->LineTo(30, H - 30);
    C->LineTo(W - 10, H - 30);
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetHeight(-14);
    C->TextOut(40, H - 24, "Mon Tue Wed Thu Fri Sat Sun");
  }

  static void LineChart(TCanvas* C, int W, int H) {
    Background(C, W, H, 0x00202020);
    C->Pen()->SetColor(0x00404040);
    for (int x = 20; x < W; x += 40) {
      C->MoveTo(x, 0);
      C->LineTo(x, H);
    }
    const int mid = H / 2;
    for (int wave = 0; wave < 2; ++wave) {
      C->Pen()->SetColor(wave == 0 ? clLime : clAqua);
      C->Pen()->SetWidth(3);
      for (int x = 0; x < W; ++x) {
        const double v = std::sin(x / (wave == 0 ? 30.0 : 17.0)) * (H / 3.0) * (wave == 0 ? 1 : 0.5);
        const int y = mid - static_cast<int>(std::lround(v));
        if (x == 0)
          C->MoveTo(x, y);
        else
          C->LineTo(x, y);
      }
    }
    C->Pen()->SetWidth(1);
  }

  static void Shapes(TCanvas* C, int W, int H) {
    Background(C, W, H, 0x00F0F0F0);
    C->Pen()->SetColor(clBlack);
    C->Pen()->SetWidth(2);
    C->Brush()->SetColor(clRed);
    C->Ellipse(20, 20, 130, 130);
    C->Brush()->SetColor(clBlue);
    C->Rectangle(110, 90, 230, 200);
    C->Brush()->SetColor(clYellow);
    C->Polygon({TPoint(40, 240), TPoint(100, 140), TPoint(160, 240)});
    C->Brush()->SetColor(clLime);
    C->RoundRect(150, 20, W - 16, 80, 24, 24);
    C->Pen()->SetWidth(1);
  }

  static void Sunset(TCanvas* C, int W, int H) {
    Gradient(C, W, H, orv::gtHoriz, 0x00602040, 0x0040A0FF);
    C->Pen()->SetColor(0x0080E0FF);
    C->Brush()->SetColor(0x0080E0FF);
    C->Ellipse(W / 2 - 40, H / 2 - 10, W / 2 + 40, H / 2 + 70);
    C->Pen()->SetColor(0x00203020);
    C->Brush()->SetColor(0x00203020);
    C->Polygon({TPoint(0, H), TPoint(0, H * 2 / 3), TPoint(W / 4, H / 2), TPoint(W / 2, H * 3 / 4),
                TPoint(W * 3 / 4, H * 5 / 9), TPoint(W, H * 2 / 3), TPoint(W, H)});
  }

  static void PieChart(TCanvas* C, int W, int H) {
    Background(C, W, H, clWhite);
    static const TColor colours[] = {0x004040E0, 0x0040C0E0, 0x0040C040, 0x00E0A040, 0x00A040A0};
    static const double shares[] = {0.32, 0.22, 0.18, 0.16, 0.12};
    double a = 0;
    const int r = std::min(W, H) / 2 - 16, cx = W / 2, cy = H / 2;
    C->Pen()->SetColor(clWhite);
    C->Pen()->SetWidth(2);
    for (int i = 0; i < 5; ++i) {
      const double b = a + shares[i] * 2 * 3.14159265358979;
      C->Brush()->SetColor(colours[i]);
      C->Pie(cx - r, cy - r, cx + r, cy + r, cx + static_cast<int>(std::lround(1000 * std::cos(a))),
             cy - static_cast<int>(std::lround(1000 * std::sin(a))), cx + static_cast<int>(std::lround(1000 * std::cos(b))),
             cy - static_cast<int>(std::lround(1000 * std::sin(b))));
      a = b;
    }
    C->Pen()->SetWidth(1);
  }

  static void Rings(TCanvas* C, int W, int H) {
    Background(C, W, H, clBlack);
    C->Brush()->SetStyle(bsClear);
    C->Pen()->SetWidth(5);
    for (int i = 0; i < 10; ++i) {
      C->Pen()->SetColor(i % 2 == 0 ? 0x0000A0FF : 0x00FF6000);
      C->Ellipse(10 + i * 11, 10 + i * 11, W - 10 - i * 11, H - 10 - i * 11);
    }
    C->Pen()->SetWidth(1);
  }

  static void Checker(TCanvas* C, int W, int H) {
    for (int y = 0; y < H; y += 25)
      for (int x = 0; x < W; x += 25) {
        C->Brush()->SetColor(((x + y) / 25) % 2 == 0 ? 0x00303030 : 0x00E0E0E0);
        C->FillRect(TRect(x, y, x + 25, y + 25));
      }
    C->Pen()->SetColor(clRed);
    C->Brush()->SetColor(clRed);
    C->Ellipse(W / 2 - 30, H / 2 - 30, W / 2 + 30, H / 2 + 30);
  }

  static void Night(TCanvas* C, int W, int H) {
    Gradient(C, W, H, orv::gtHoriz, 0x00200000, 0x00603010);
    C->Pen()->SetColor(clWhite);
    for (int i = 0; i < 60; ++i) C->SetPixels((i * 97) % W, (i * 53) % (H * 2 / 3), clWhite);
    C->Brush()->SetColor(0x00C0F0F0);
    C->Pen()->SetColor(0x00C0F0F0);
    C->Ellipse(W - 90, 20, W - 40, 70);
    C->Brush()->SetColor(0x00200000);
    C->Pen()->SetColor(0x00200000);
    C->Ellipse(W - 78, 14, W - 30, 62);
    C->Brush()->SetColor(0x00101010);
    C->Pen()->SetColor(0x00101010);
    for (int x = 0; x < W; x += 40) C->Rectangle(x, H - 30 - (x * 7) % 60, x + 34, H);
  }

  // The picture of slide Id, read on first use; nullptr when there is none or it cannot be read.
  TBitmap* PictureOf(int Id) {
    if (Id < 1 || Id > static_cast<int>(Pictures.size())) return nullptr;
    TPictureFile& f = Pictures[static_cast<size_t>(Id - 1)];
    if (!f.Tried) {
      f.Tried = true;
      try {
        TPicture picture;
        picture.LoadFromFile(f.Path);
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->Assign(&picture);
        f.Picture = std::move(bitmap);
      } catch (const Exception& e) {
        Status(ExtractFileName(f.Path) + ": " + e.Message());
      }
    }
    return f.Picture.get();
  }

  // Selected slides carry a filled circle; a picture that cannot be read keeps the empty slide.
  void ThumbRequest(TObject* Sender, int Id, orv::TImageRequestProcessing& How, int& Mark,
                    std::unique_ptr<TBitmap>& Img) {
    auto* thumbs = dynamic_cast<orv::TThumbnails*>(Sender);
    if (thumbs == nullptr) return;
    if (thumbs->SlideSelected(Id)) Mark = 4;
    TBitmap* picture = PictureOf(Id);
    if (picture == nullptr) return;
    if (Img == nullptr) Img = std::make_unique<TBitmap>();
    Img->Assign(picture);
    How = orv::irpShowSlide;
  }

  void ThumbClick(TObject* Sender, int Id, bool Double) {
    auto* thumbs = dynamic_cast<orv::TThumbnails*>(Sender);
    if (thumbs == nullptr) return;
    if (Id < 1 || Id > static_cast<int>(Pictures.size())) {
      Status("No slide there; " + std::to_string(thumbs->NumSlidesSelected()) + " selected.");
      return;
    }
    const std::string name = ExtractFileName(Pictures[static_cast<size_t>(Id - 1)].Path);
    if (Double) {
      TBitmap* picture = PictureOf(Id);
      Status(picture == nullptr ? name + " cannot be read."
                                : name + ": " + std::to_string(picture->Width()) + " x " +
                                      std::to_string(picture->Height()) + " pixels.");
      return;
    }
    Status("Slide " + std::to_string(Id) + " (" + name + "); " + std::to_string(thumbs->NumSlidesSelected()) +
           " selected.");
  }

  // Up and Down scroll the viewer by one row.
  void ThumbScroll(TObject* Sender) {
    auto* button = dynamic_cast<TButton*>(Sender);
    auto* thumbs = Find<orv::TThumbnails>(Form, "GalleryThumbs");
    if (button == nullptr || thumbs == nullptr) return;
    const int step = thumbs->NumSlidesHoriz() * (button->Name() == "ThumbUpButton" ? -1 : 1);
    thumbs->SetFirstThumbIdx(std::trunc(thumbs->FirstThumbIdx()) + step);
  }

  // The value under the pointer on the logarithmic meter, or nothing outside its sweep.
  void MeterMouseMove(TObject* Sender, bool WithinRange, double Value) {
    auto* reading = Find<orv::TNumLab>(Form, "MeterReading");
    if (dynamic_cast<orv::TMeter*>(Sender) == nullptr || reading == nullptr) return;
    reading->SetEmpty(!WithinRange);
    if (WithinRange) reading->SetValue(Value);
  }

  // The stepping progress bar starts again once it is full.
  void ProgBarStep(TObject* Sender) {
    auto* bar = dynamic_cast<orv::TProgBar*>(Sender);
    if (bar != nullptr && bar->Value() >= bar->Max()) bar->SetValue(bar->Min());
  }

  void Count(TObject*) {
    ++Clicks;
    if (auto* label = Find<TLabel>(Form, "CountLabel"))
      label->SetCaption("Clicked " + std::to_string(Clicks) + (Clicks == 1 ? " time" : " times"));
  }

  // A drawn numeric field changed by the user: its value and its name go to the mirror label.
  void NumIO2Changed(TObject* Sender) {
    auto* field = dynamic_cast<orv::TNumIO2*>(Sender);
    auto* mirror = Find<orv::TNumLab>(Form, "NumIO2Mirror");
    if (field == nullptr || mirror == nullptr) return;
    mirror->SetValue(field->Value());
    mirror->SetRightText(field->LeftText());
  }

  // The members of a family, loaded the first time it opens.
  void Expanding(TObject*, TTreeNode* Node, bool&) {
    if (Node->Count() > 0 || Node->Parent() != nullptr) return;
    static const char* const members[][4] = {{"TNumIO", "TNumIO2", "TNumLab", nullptr},
                                             {"TRLData", "TReportListView", nullptr, nullptr},
                                             {"TMeter", "TProgBar", "TSevenSeg", "TRasterLab"},
                                             {"TOnOffBut", "TRepSpeedButton", "TColSel", "TMarkSel"},
                                             {"TMiniCal", "TFolderTree", nullptr, nullptr},
                                             {"TRotLab", "TGradFill", "TThumbnails", nullptr}};
    int i = Node->Index();
    if (i < 0 || i >= 6) return;
    for (const char* m : members[i])
      if (m != nullptr) Node->Owner()->AddChild(Node, m);
  }

  // The buttons and selectors: a pressed on/off button reports its state, the repeating button
  // counts, the colour selector recolours its panel, and the chosen mark is drawn four times
  // enlarged as the glyph of the speed button beside the selector.
  void OnOffClicked(TObject* Sender) {
    auto* button = dynamic_cast<orv::TOnOffBut*>(Sender);
    if (button == nullptr) return;
    std::string what = button->BottomText().empty() ? button->RightText() : button->BottomText();
    Status(what + (button->OnOff() ? " is on." : " is off."));
  }

  void RepeatStep(TObject* Sender) {
    if (dynamic_cast<orv::TRepSpeedButton*>(Sender) == nullptr) return;
    ++RepeatSteps;
    if (auto* count = Find<orv::TNumLab>(Form, "RepeatCount")) count->SetValue(RepeatSteps);
  }

  void ColourChanged(TObject* Sender) {
    auto* selector = dynamic_cast<orv::TColSel*>(Sender);
    if (selector == nullptr) return;
    if (auto* panel = Find<TPanel>(Form, "ColourPanel")) panel->SetColor(selector->SelColor());
    Status("Colour " + selector->SelColorID() + " selected.");
  }

  void ShowMark(int Mark) {
    auto* preview = Find<TSpeedButton>(Form, "MarkPreview");
    auto* label = Find<TLabel>(Form, "MarkLabel");
    if (preview == nullptr || label == nullptr || Mark < 0) return;
    TBitmap small(13, 13);
    small.Canvas()->Brush()->SetColor(clWhite);
    small.Canvas()->FillRect(TRect(0, 0, 13, 13));
    small.Canvas()->Pen()->SetColor(clNavy);
    orv::DrawMarkOnCanvas(small.Canvas(), Mark, 6, 6);
    TBitmap large(52, 52);
    large.Canvas()->StretchDraw(TRect(0, 0, 52, 52), &small);
    preview->SetGlyph(&large);
    label->SetCaption("Mark " + std::to_string(Mark));
  }

  void Status(const std::string& Text) {
    if (auto* status = Find<TPanel>(Form, "StatusLine")) status->SetCaption(Text);
  }

  // Colour swatches across the hue circle, lighter in the second row.
  void DrawSwatch(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState) {
    auto* grid = dynamic_cast<TDrawGrid*>(Sender);
    if (grid == nullptr) return;
    const double hue = ACol * 360.0 / grid->ColCount();
    auto channel = [&](double offset) {
      double x = std::fmod(hue / 60.0 + offset, 6.0);
      double v = x < 1 ? x : x < 3 ? 1 : x < 4 ? 4 - x : 0;
      if (ARow == 1) v = 0.55 + 0.45 * v;
      return static_cast<uint32_t>(std::lround(v * 255));
    };
    TColor c = channel(2) | channel(0) << 8 | channel(4) << 16;
    TCanvas* canvas = grid->Canvas();
    canvas->Brush()->SetColor(c);
    canvas->FillRect(Rect);
  }

  TEventHandlers Handlers() {
    TEventHandlers h;
    h.Add<TNotifyEvent, TForm>("GalleryCreate", [this](TObject* s) { Create(s); })
        .Add<TNotifyEvent, TTimer>("GalleryTick", [this](TObject* s) { Tick(s); })
        .Add<TNotifyEvent>("ProgBarStep", [this](TObject* s) { ProgBarStep(s); })
        .Add<orv::TMouseMoveInMeterEvent, orv::TMeter>(
            "MeterMouseMove", [this](TObject* s, bool within, TShiftState, double v) { MeterMouseMove(s, within, v); })
        .Add<orv::TmtBeforeDrawScaleLabelEvent, orv::TMeter>(
            "FullCircleLabel", [](TObject* s, TCanvas*, std::string& label, int, int) {
              // On a full circle Max lies on Min: its label goes.
              auto* meter = dynamic_cast<orv::TMeter*>(s);
              if (meter != nullptr && label == meter->ScaleLabelText(meter->MeterMaxValue())) label.clear();
            })
        .Add<TNotifyEvent>("CountClick", [this](TObject* s) { Count(s); })
        .Add<TNotifyEvent, orv::TNTabEd>("TableEditorSelection", [this](TObject* s) { TableEditorSelection(s); })
        .Add<TNotifyEvent, TButton>("TableEditorCopyClick", [this](TObject*) { TableEditorClipboard(false); })
        .Add<TNotifyEvent, TButton>("TableEditorPasteClick", [this](TObject*) { TableEditorClipboard(true); })
        .Add<TNotifyEvent>("ReportFilterChange", [this](TObject*) { ReportFilter(); })
        .Add<TNotifyEvent, TButton>("ReportExportClick", [this](TObject*) { ReportExport(); })
        .Add<TNotifyEvent, TButton>("ReportImportClick", [this](TObject*) { ReportImport(); })
        .Add<TNotifyEvent>("OkClick", [this](TObject*) { Status("OK pressed."); })
        .Add<TNotifyEvent>("CancelClick", [this](TObject*) { Status("Cancel pressed."); })
        .Add<TTVChangedEvent>("TreeChange",
                              [this](TObject*, TTreeNode* n) { Status(n != nullptr ? "Tree: " + n->Text() : "Tree: none"); })
        .Add<TTVExpandingEvent>("TreeExpanding", [this](TObject* s, TTreeNode* n, bool& a) { Expanding(s, n, a); })
        .Add<TNotifyEvent, TDateTimePicker>("PickerChange",
                           [this](TObject* s) {
                             if (auto* picker = dynamic_cast<TDateTimePicker*>(s)) Status("Picked " + picker->DisplayText());
                           })
        .Add<TNotifyEvent, TPageControl>("PagesChange",
                           [this](TObject* s) {
                             auto* pages = dynamic_cast<TPageControl*>(s);
                             if (pages != nullptr && pages->ActivePage() != nullptr)
                               Status("Page: " + pages->ActivePage()->Caption());
                           })
        .Add<TNotifyEvent>("ExpandAllClick", [this](TObject*) {
          if (auto* t = Find<TTreeView>(Form, "FamilyTree")) t->FullExpand();
        })
        .Add<TNotifyEvent>("CollapseAllClick", [this](TObject*) {
          if (auto* t = Find<TTreeView>(Form, "FamilyTree")) t->FullCollapse();
        })
        .Add<TNotifyEvent, TMenuItem>("LinesClick", [this](TObject* s) {
          auto* item = dynamic_cast<TMenuItem*>(s);
          if (item == nullptr) return;
          item->SetChecked(!item->Checked());
          if (auto* t = Find<TTreeView>(Form, "FamilyTree")) t->SetShowLines(item->Checked());
        })
        .Add<TNotifyEvent, TMenuItem>("ButtonsClick", [this](TObject* s) {
          auto* item = dynamic_cast<TMenuItem*>(s);
          if (item == nullptr) return;
          item->SetChecked(!item->Checked());
          if (auto* t = Find<TTreeView>(Form, "FamilyTree")) t->SetShowButtons(item->Checked());
        })
        .Add<TNotifyEvent>("ColourClick", [this](TObject*) {
          auto* dialog = Find<TColorDialog>(Form, "ColourDialog");
          if (dialog == nullptr) return;
          if (!dialog->Execute()) {
            Status("Colour dialog cancelled.");
            return;
          }
          if (auto* panel = Find<TPanel>(Form, "ClockPanel")) panel->SetColor(dialog->Color());
          Status("Colour " + ColorToString(dialog->Color()) + " chosen.");
        })
        .Add<TNotifyEvent, orv::TOnOffBut>("OnOffClick", [this](TObject* s) { OnOffClicked(s); })
        .Add<TNotifyEvent, orv::TRepSpeedButton>("RepeatStep", [this](TObject* s) { RepeatStep(s); })
        .Add<TNotifyEvent, orv::TNumIO2>("NumIO2Change", [this](TObject* s) { NumIO2Changed(s); })
        .Add<orv::TOnGaugeChangeEvent, orv::TNumIO2>(
            "NumIO2GaugeChange", [this](TObject* s, TShiftState, double) { NumIO2Changed(s); })
        .Add<TNotifyEvent, orv::TColSel>("ColourChange", [this](TObject* s) { ColourChanged(s); })
        .Add<orv::TMarkClickEvent, orv::TMarkSel>("MarkPicked", [this](TObject* s, int, int, int mark) {
          if (dynamic_cast<orv::TMarkSel*>(s) != nullptr) ShowMark(mark);
        })
        .Add<TNotifyEvent, orv::TMiniCal>("CalChange", [this](TObject* s) {
          if (auto* cal = dynamic_cast<orv::TMiniCal*>(s))
            Status(FormatDateTime("dddd, d mmmm yyyy", cal->Date()) + (cal->Hint().empty() ? "" : ": " + cal->Hint()));
        })
        .Add<TNotifyEvent, TComboBox>("CalLanguageChange", [this](TObject* s) {
          auto* combo = dynamic_cast<TComboBox*>(s);
          auto* cal = Find<orv::TMiniCal>(Form, "GalleryCal");
          if (combo != nullptr && cal != nullptr && combo->ItemIndex() >= 0)
            cal->SetLanguage(static_cast<orv::TLanguage>(combo->ItemIndex() + 1));
        })
        .Add<TNotifyEvent, orv::TFolderTree>("FolderChanged", [this](TObject* s) {
          if (auto* tree = dynamic_cast<orv::TFolderTree*>(s)) Status("Folder " + tree->Directory());
        })
        .Add<TNotifyEvent>("NewFolderClick", [this](TObject* s) { NewFolder(s); })
        .Add<TNotifyEvent>("RemoveFolderClick", [this](TObject* s) { RemoveFolder(s); })
        .Add<orv::TImageRequestEvent, orv::TThumbnails>(
            "ThumbRequest", [this](TObject* s, int id, orv::TImageRequestProcessing& how, int& mark,
                                   std::unique_ptr<TBitmap>& img) { ThumbRequest(s, id, how, mark, img); })
        .Add<orv::TImageClickEvent, orv::TThumbnails>("ThumbClick",
                                                      [this](TObject* s, int, int, int id) { ThumbClick(s, id, false); })
        .Add<orv::TImageClickEvent, orv::TThumbnails>("ThumbDblClick",
                                                      [this](TObject* s, int, int, int id) { ThumbClick(s, id, true); })
        .Add<TNotifyEvent, TButton>("ThumbScrollClick", [this](TObject* s) { ThumbScroll(s); })
        .Add<TDrawCellEvent, TDrawGrid>("SwatchDrawCell", [this](TObject* s, int c, int r, TRect rect, TGridDrawState st) {
          DrawSwatch(s, c, r, rect, st);
        });
    return h;
  }
};

// A page's caption as a file name part: "Report list" becomes "report-list".
std::string Slug(const std::string& Caption) {
  std::string s;
  for (char ch : Caption) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      s += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    } else if (ch != '&' && !s.empty() && s.back() != '-') {
      s += '-';
    }
  }
  while (!s.empty() && s.back() == '-') s.pop_back();
  return s.empty() ? "page" : s;
}

// Writes Dir/Stem-<page>.png for each page with a tab of the form's first page control, then puts
// the page that was active back.
void WritePages(TForm* Form, const std::string& Dir, const std::string& Stem) {
  TPageControl* pages = nullptr;
  for (int i = 0; i < Form->ComponentCount() && pages == nullptr; ++i)
    pages = dynamic_cast<TPageControl*>(Form->Components(i));
  if (pages == nullptr) return;
  std::error_code error;
  if (!Dir.empty()) std::filesystem::create_directories(Dir, error);
  TTabSheet* was = pages->ActivePage();
  for (int i = 0; i < pages->PageCount(); ++i) {
    TTabSheet* page = pages->Pages(i);
    if (!page->TabVisible()) continue;
    pages->SetActivePage(page);
    Application->ProcessMessages();
    const std::string path = (Dir.empty() ? "" : Dir + "/") + Stem + "-" + Slug(page->Caption()) + ".png";
    Form->SaveToPNGFile(path);
    std::printf("wrote %s\n", path.c_str());
  }
  pages->SetActivePage(was);
  Application->ProcessMessages();
}

bool WritePng(const std::string& Path, const std::vector<uint32_t>& Pixels, int Width, int Height) {
  try {
    TBitmap bitmap;
    bitmap.SetSize(Width, Height);
    for (int y = 0; y < Height; ++y)
      std::copy_n(Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(Width), Width,
                  static_cast<uint32_t*>(bitmap.ScanLine(y)));
    bitmap.SaveToPngFile(Path);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Reads the file into the application's main form. A file whose root is not a form (a panel, a
// single control) is shown on a plain form sized to it.
void LoadForm(TForm* Form, const std::string& Text, const TEventHandlers& Handlers) {
  TFormObject tree = ParseFormText(Text);
  const TClassInfo* cls = FindClassInfo(tree.ClassName);
  if (cls != nullptr && cls->InheritsFrom(FindClassInfo("TForm"))) {
    ReadFormText(Form, Text, Handlers);
    return;
  }
  TComponent* root = CreateFromFormText(Text, Form, Handlers);
  Form->SetCaption(root->Name().empty() ? tree.ClassName : root->Name());
  if (auto* control = dynamic_cast<TControl*>(root)) {
    control->SetParent(Form);
    Form->SetClientWidth(control->Left() + control->Width() + 8);
    Form->SetClientHeight(control->Top() + control->Height() + 8);
  }
}

// The longest run --seconds allows: an hour, which virtual time covers in moments.
constexpr double kMaxSeconds = 3600;

// A failure ends the program with one line on stderr and this exit code.
struct TExit {
  int Code;
  std::string Message;
};

// The seconds of --seconds: a plain decimal number from 0 to kMaxSeconds, nothing else.
bool ParseSeconds(const char* Text, double& Seconds) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(Text, &end);
  if (end == Text || *end != '\0' || errno == ERANGE || !std::isfinite(v) || v < 0 || v > kMaxSeconds) return false;
  Seconds = v;
  return true;
}

// The form file's text, refused when it is not a readable regular file or is larger than a form
// file may be; reading stops just past the limit, so a device that never ends costs nothing.
std::string ReadFormFile(const std::string& File) {
  std::error_code ec;
  if (std::filesystem::is_directory(File, ec)) throw TExit{1, "orv-gallery: " + File + " is a folder, not a form file"};
  std::ifstream in(File, std::ios::binary);
  if (!in) throw TExit{1, "orv-gallery: cannot open " + File};
  std::string text;
  char chunk[65536];
  while (text.size() <= kMaxFormFileSize && in.read(chunk, sizeof chunk).gcount() > 0)
    text.append(chunk, static_cast<size_t>(in.gcount()));
  if (in.bad()) throw TExit{1, "orv-gallery: cannot read " + File};
  if (text.size() > kMaxFormFileSize)
    throw TExit{1, "orv-gallery: " + File + " is larger than a form file may be (" + std::to_string(kMaxFormFileSize) +
                       " bytes)"};
  return text;
}

int Run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const TExit& e) {
    std::fprintf(stderr, "%s\n", e.Message.c_str());
    return e.Code;
  } catch (const Exception& e) {
    std::fprintf(stderr, "orv-gallery: %s\n", e.Message().c_str());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "orv-gallery: out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orv-gallery: %s\n", e.what());
  }
  return 1;
}

namespace {

int Run(int argc, char** argv) {
  static const char* const kUsage =
      "usage: orv-gallery [FORM.dfm] [--png OUT.png] [--pages DIR] [--seconds 0..3600] [--headless]";
  std::string file, png, pagesDir;
  bool pagesGiven = false;
  double seconds = -1;
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--png" && i + 1 < argc) {
      png = argv[++i];
    } else if (a == "--pages" && i + 1 < argc) {
      pagesDir = argv[++i];
      pagesGiven = true;
    } else if (a == "--seconds" && i + 1 < argc && ParseSeconds(argv[i + 1], seconds)) {
      ++i;
    } else if (a == "--headless") {
      headless = true;
    } else if (!a.empty() && a[0] != '-' && file.empty()) {
      file = a;
    } else {
      throw TExit{2, kUsage};
    }
  }
  const std::string text = file.empty() ? std::string(kGalleryDfm) : ReadFormFile(file);

  if (headless) {
    Application->SelectBackend("headless");
  } else {
    Application->Initialize();
  }
  const bool virtualTime = Application->BackendName() == "headless";
  if (virtualTime) Application->UseVirtualClock(true);

  orv::RegisterAllComponents();  // the form file names them: every component unit is linked
  TForm* form = nullptr;
  Application->CreateForm(form);
  Gallery gallery;
  gallery.Form = form;
  gallery.StartMs = Application->Now();
  try {
    // Another program's form file names handlers this program does not have: they stay unbound.
    LoadForm(form, text, gallery.Handlers().SetIgnoreUnknown(!file.empty()));
  } catch (const Exception& e) {
    throw TExit{1, "orv-gallery: " + (file.empty() ? std::string("gallery.dfm") : file) + ": " + e.Message()};
  }
  form->DoCreate();

  if (virtualTime) {
    form->Show();
    Application->AdvanceTime(static_cast<int>(std::lround((seconds < 0 ? 1.0 : seconds) * 1000)));
    Application->ProcessMessages();
    if (png.empty()) png = "gallery.png";
    // What is written is the form's surface, which a huge form covers only in part.
    const detail::Surface surface = form->FormSurface();
    if (surface.Width <= 0 || surface.Height <= 0)
      throw TExit{1, "orv-gallery: the form's client area is empty (" + std::to_string(form->ClientWidth()) + "x" +
                         std::to_string(form->ClientHeight()) + "): no picture to write"};
    form->SaveToPNGFile(png);
    std::printf("wrote %s (%dx%d, headless)\n", png.c_str(), surface.Width, surface.Height);
    const std::filesystem::path out(png);
    WritePages(form, pagesGiven ? pagesDir : out.parent_path().string(), out.stem().string());
    return 0;
  }

  HWND stopper = nullptr;
  if (seconds >= 0) {
    stopper = AllocateHWnd([&](TMessage& m) {
      if (m.Msg != WM_TIMER) return;
      KillTimer(stopper, 1);
      if (!png.empty()) {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        if (detail::CurrentBackend().CaptureWindow(form, pixels, w, h) && WritePng(png, pixels, w, h)) {
          std::printf("wrote %s (%dx%d, read back from the window)\n", png.c_str(), w, h);
        } else {
          form->SaveToPNGFile(png);
          std::printf("wrote %s (the form's surface)\n", png.c_str());
        }
      }
      if (pagesGiven)
        WritePages(form, pagesDir, png.empty() ? "gallery" : std::filesystem::path(png).stem().string());
      Application->Terminate();
    });
    SetTimer(stopper, 1, static_cast<UINT>(std::lround(seconds * 1000)), nullptr);
  }
  Application->Run();
  if (stopper != nullptr) DeallocateHWnd(stopper);
  return 0;
}

}  // namespace
