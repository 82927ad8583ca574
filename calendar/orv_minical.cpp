// Mini calendar: date and holiday logic, setters, navigation, painting and registration.
#include "calendar/orv_minical.h"

#include <algorithm>
#include <cmath>

#include "vcl/streaming.h"
#include "vcl/themes.h"

namespace orv {

using namespace vcl;

namespace {

// Holds the font's tallest capitals with diacritics, brackets and a descender, so that text
// positions do not depend on the text shown.
const std::string kSampleText = "\xC3\x84\xC3\x89\xC3\x96\xC3\x9C[]gy";  // ÄÉÖÜ[]gy

// A holiday that falls on the same day and month every year, with one name per language;
// LoadBuiltInHolidays copies each into the holiday list as a repeating entry, named in the current
// language.
struct TFixedHoliday {
  int Day, Month;
  const char* Names[4];  // English, German, French, Spanish
};

// These are the only holidays put into the list automatically, so rebuilding the list restores
// exactly these eight.
const TFixedHoliday kFixedHolidays[8] = {
    {25, 12, {"Christmas Day", "Weihnachten", "No\xC3\xABl", "Navidad"}},
    {26, 12, {"Boxing Day", "Stephanitag", "Jour de boxe", "D\xC3\xAD" "a de San Esteban"}},
    {1, 1, {"New Year's Day", "Neujahrstag", "Nouvel An Jour", "D\xC3\xAD" "a de A\xC3\xB1o Nuevo"}},
    {6, 1, {"Epiphany", "Hl. Drei K\xC3\xB6nige", "\xC3\x89piphanie", "Epifan\xC3\xAD" "a"}},
    {15, 8, {"Assumption of Mary", "Maria Himmelfahrt", "Assomption", "Asunci\xC3\xB3n"}},
    {1, 11, {"All Saints", "Allerheiligen", "La Toussaint", "D\xC3\xAD" "a de Todos los Santos"}},
    {8, 12, {"Immaculate Conception", "Maria Empf\xC3\xA4ngnis", "Immacul\xC3\xA9" "e Conception",
             "Inmaculada Concepci\xC3\xB3n"}},
    {1, 5, {"Labor Day", "Tag der Arbeit", "F\xC3\xAAte du Travail", "D\xC3\xAD" "a del Trabajo"}},
};

// A feast that moves with Easter. It is never stored in the holiday list: CheckHoliday computes it
// for the year asked about, and only while ShowMovHdays is set.
struct TMovableFeast {
  int Offset;  // days after Easter Sunday
  const char* Names[4];
};

const TMovableFeast kMovableFeasts[6] = {
    {0, {"Easter Day", "Ostersonntag", "Le jour de P\xC3\xA2ques", "Domingo de Resurrecci\xC3\xB3n"}},
    {1, {"Easter Monday", "Ostermontag", "Lundi de P\xC3\xA2ques", "Lunes de Pascua"}},
    {39, {"Ascension Day", "Christi Himmelfahrt", "Ascension du Christ", "Ascensi\xC3\xB3n de Cristo"}},
    {49, {"Pentecost", "Pfingstsonntag", "Dimanche de Pentec\xC3\xB4te", "Domingo de Pentecost\xC3\xA9s"}},
    {50, {"Whit Monday", "Pfingstmontag", "Lundi de Pentec\xC3\xB4te", "Lunes de Pentecost\xC3\xA9s"}},
    {60, {"Corpus Christi", "Fronleichnam", "Corpus Christi", "Corpus Cristi"}},
};

// Row of the name tables for a language; English for any other value.
int NameRow(TLanguage Lang) { return Lang >= lgEnglish && Lang <= lgSpanish ? Lang - 1 : 0; }

// The first and last day numbers a date may have (1 January 1 and 31 December 9999).
const double kFirstDay = -693593.0;
const double kLastDay = 2958465.0;

// The bound is kLastDay + 1, so any time of day on the last date still counts. NaN and infinities
// fail isfinite and are refused.
bool IsDay(double Value) { return std::isfinite(Value) && Value >= kFirstDay && Value < kLastDay + 1; }

}  // namespace

// Computes Easter Sunday from the year alone. Example for 2024: K = 20, M = 24, S = -13, A = 10, D
// = 4, R = 0, OG = 25, SZ = 3, OE = 6, OS = 31, so Month = 3 and Day = 31.
void CalcEasterSunday(int Year, int& Day, int& Month) {
  const int K = Year / 100;
  const int M = 15 + (3 * K + 3) / 4 - (8 * K + 13) / 25;
  const int S = 2 - (3 * K + 3) / 4;
  const int A = Year % 19;
  const int D = (19 * A + M) % 30;
  const int R = (D + A / 11) / 29;
  const int OG = 21 + D - R;
  const int SZ = 7 - (Year + Year / 4 + S) % 7;
  const int OE = 7 - (OG - SZ) % 7;
  const int OS = OG + OE;
  // OS counts days from 1 March, so a value past 31 runs into April: OS = 35 gives 4 April.
  if (OS > 31) {
    Month = 4;
    Day = OS - 31;
  } else {
    Month = 3;
    Day = OS;
  }
}

// ---- Construction -----------------------------------------------------------------------------

TMiniCal::TMiniCal(TComponent* AOwner)
    : TCustomDrawGrid(AOwner), FHDayCaptions(std::make_unique<TStringList>()) {
  // The class paints every cell itself. In the 8 x 8 grid, row 0 holds the buttons and title, row
  // 1 the weekday names and column 0 the week numbers, which leaves 7 x 6 cells for days.
  SetDefaultDrawing(false);
  SetColCount(8);
  SetRowCount(8);
  SetFixedCols(1);
  SetFixedRows(2);
  SetCtl3D(true);
  SetGridLineWidth(1);
  SetScrollBars(ssNone);
  SetBorderStyle(bsSingle);
  TGridOptions options = Options();
  options.Exclude(goRangeSelect);
  options.Include(goDrawFocusSelected);
  SetOptions(options);
  // FDate must be set before CalcLayout below decodes it.
  FDate = Now();
  // Uses FSet.Language as it stands at construction.
  LoadBuiltInHolidays();
  SetDoubleBuffered(true);
  SetBounds(Left(), Top(), 300, 180);
  // Sizes the cells to the 300 x 180 bounds just set.
  FitCells();
  CalcLayout();
}

TMiniCal::~TMiniCal() = default;

// A source that is not a TMiniCal goes to the inherited Assign. Otherwise all settings and
// holidays are copied. FDate is not part of FSet, so the shown date stays.
void TMiniCal::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TMiniCal*>(Source);
  if (src == nullptr) {
    TCustomDrawGrid::Assign(Source);
    return;
  }
  // Without this guard, clearing the list would empty the source before anything is copied from
  // it.
  if (src == this) return;
  FSet = src->FSet;
  FHDayList.Resize(3, 0);
  FHDayCaptions->Clear();
  for (int i = 1; i <= src->NumHolidays(); ++i)
    AppendHoliday(src->FHDayList.GetVal(1, i), src->FHDayList.GetVal(2, i), src->FHDayList.GetVal(3, i),
                  src->FHDayCaptions->Strings(i - 1));
  CalcLayout();
}

// ---- Holidays -----------------------------------------------------------------------------------

void TMiniCal::AppendHoliday(int Day, int Mon, int Year, const std::string& Caption) {
  // Rows are 1-based. Column 1 holds the day, 2 the month and 3 the year. The caption of row r
  // goes to FHDayCaptions at index r - 1.
  const int row = FHDayList.NrOfRows() + 1;
  // A list with fewer than three columns, such as one cleared by Resize(3, 0), is resized.
  // Otherwise only the row count grows.
  if (FHDayList.NrOfColumns() < 3)
    FHDayList.Resize(3, row);
  else
    FHDayList.SetNRows(row);
  FHDayList.SetVal(1, row, Day);
  FHDayList.SetVal(2, row, Mon);
  FHDayList.SetVal(3, row, Year);
  FHDayCaptions->Add(Caption);
}

// Also drops any holidays added by the caller.
void TMiniCal::LoadBuiltInHolidays() {
  FHDayList.Resize(3, 0);
  FHDayCaptions->Clear();
  const int lang = NameRow(FSet.Language);
  for (const TFixedHoliday& h : kFixedHolidays) AppendHoliday(h.Day, h.Month, RepeatEveryYear, h.Names[lang]);
}

void TMiniCal::AddHoliday(int Day, int Mon, int Year, const std::string& Caption) {
  AppendHoliday(Day, Mon, Year, Caption);
  // Re-runs CalcLayout so the hint and the painting take in the new holiday.
  CalcLayout();
}

void TMiniCal::AddRepeatHoliday(int Day, int Mon, const std::string& Caption) {
  AppendHoliday(Day, Mon, RepeatEveryYear, Caption);
  CalcLayout();
}

void TMiniCal::ClearHolidayList() {
  FHDayList.Resize(3, 0);
  FHDayCaptions->Clear();
  CalcLayout();
}

// HDIndex is 1-based, like the list rows. On false the outputs are left untouched.
bool TMiniCal::RetrieveHoliday(int HDIndex, int& Day, int& Month, int& Year, bool& IsRepeatHDay,
                               std::string& Description) const {
  if (HDIndex < 1 || HDIndex > NumHolidays()) return false;
  Day = FHDayList.GetVal(1, HDIndex);
  Month = FHDayList.GetVal(2, HDIndex);
  Year = FHDayList.GetVal(3, HDIndex);
  IsRepeatHDay = Year == RepeatEveryYear;
  Description = FHDayCaptions->Strings(HDIndex - 1);
  return true;
}

// List entries are checked first, in list order, so the first match wins. A listed holiday also
// hides a movable feast on the same day.
bool TMiniCal::CheckHoliday(int Year, int Month, int Day, std::string& Caption) const {
  Caption.clear();
  for (int i = 1; i <= NumHolidays(); ++i) {
    if (FHDayList.GetVal(1, i) != Day || FHDayList.GetVal(2, i) != Month) continue;
    const int y = FHDayList.GetVal(3, i);
    if (y == RepeatEveryYear || y == Year) {
      Caption = FHDayCaptions->Strings(i - 1);
      return true;
    }
  }
  // All feasts lie between Easter Sunday and 60 days later. Easter falls in March or April, so
  // every feast date stays within March to June.
  if (FSet.ShowMovHdays && Month >= 3 && Month <= 6) {
    int ed = 0, em = 0;
    CalcEasterSunday(Year, ed, em);
    // Day numbers counted from the end of February.
    const int easter = em == 3 ? ed : 31 + ed;
    static constexpr int kMonthStart[4] = {0, 31, 61, 92};  // March, April, May, June
    const int n = Day + kMonthStart[Month - 3];
    for (const TMovableFeast& f : kMovableFeasts) {
      if (n == easter + f.Offset) {
        Caption = f.Names[NameRow(FSet.Language)];
        return true;
      }
    }
  }
  return false;
}

// ---- Setters ------------------------------------------------------------------------------------

void TMiniCal::Changed() {
  if (FOnChange) FOnChange(this);
}

// upLayoutNotify adds OnChange to the relayout. upNothing only stores the value.
void TMiniCal::Apply(TUpdate What) {
  switch (What) {
    case upNothing: break;
    case upRepaint: Invalidate(); break;
    case upLayout: CalcLayout(); break;
    case upLayoutNotify:
      CalcLayout();
      Changed();
      break;
  }
}

template <class V>
void TMiniCal::Update(V& Field, V Value, TUpdate What) {
  if (Field == Value) return;
  Field = Value;
  Apply(What);
}

void TMiniCal::SetAutoSwitch(bool Value) { Update(FSet.AutoSwitch, Value, upNothing); }
void TMiniCal::SetColorActiveMonth(TColor Value) { Update(FSet.ColorActMon, Value, upRepaint); }
void TMiniCal::SetColorInactiveMonth(TColor Value) { Update(FSet.ColorInactMon, Value, upRepaint); }
void TMiniCal::SetColorWeekNoBg(TColor Value) { Update(FSet.ColorWknBg, Value, upRepaint); }
void TMiniCal::SetColorWeekNoFg(TColor Value) { Update(FSet.ColorWknFg, Value, upRepaint); }
void TMiniCal::SetColorDayIdBg(TColor Value) { Update(FSet.ColorDayIdBg, Value, upRepaint); }
void TMiniCal::SetColorDayIdFg(TColor Value) { Update(FSet.ColorDayIdFg, Value, upRepaint); }
void TMiniCal::SetColorSelectedBg(TColor Value) { Update(FSet.ColorSelBg, Value, upRepaint); }
void TMiniCal::SetColorSelectedFg(TColor Value) { Update(FSet.ColorSelFg, Value, upRepaint); }
void TMiniCal::SetColorHolidayBg(TColor Value) { Update(FSet.ColorHdayBg, Value, upRepaint); }
void TMiniCal::SetColorHolidayFg(TColor Value) { Update(FSet.ColorHdayFg, Value, upRepaint); }
void TMiniCal::SetColorToday(TColor Value) { Update(FSet.ColorToday, Value, upRepaint); }
void TMiniCal::SetMarkToday(bool Value) { Update(FSet.MarkToday, Value, upRepaint); }
void TMiniCal::SetShowMonthShort(bool Value) { Update(FSet.MonthShort, Value, upRepaint); }
void TMiniCal::SetIndicateHolidays(bool Value) { Update(FSet.IndicateHolid, Value, upLayout); }
void TMiniCal::SetShowMovableHolidays(bool Value) { Update(FSet.ShowMovHdays, Value, upLayout); }

// Clears the current hint, and CalcLayout refills it when the hint is on. Turning the hint off
// leaves ShowHint as it was.
void TMiniCal::SetShowHolidayHint(bool Value) {
  if (Value == FSet.ShowHDayHint) return;
  FSet.ShowHDayHint = Value;
  SetHint("");
  if (Value) SetShowHint(true);
  CalcLayout();
}

// Any value outside dwMon..dwSun reads as clBlack.
TColor TMiniCal::DayColors(TDayOfWeek d) const { return d >= dwMon && d <= dwSun ? FSet.DayColors[d] : clBlack; }

// Out-of-range days are ignored. Changes relay out the grid and raise OnChange.
void TMiniCal::SetDayColors(TDayOfWeek d, TColor Value) {
  if (d < dwMon || d > dwSun) return;
  Update(FSet.DayColors[d], Value, upLayoutNotify);
}

void TMiniCal::SetDayColors(const TDayColors& Value) { Update(FSet.DayColors, Value, upLayoutNotify); }

void TMiniCal::SetFirstDayOfWeek(TDayOfWeek Value) {
  if (Value < dwMon || Value > dwSun) return;
  Update(FSet.FirstDay, Value, upLayoutNotify);
}

// Always rebuilds the holiday list, so that setting the same language again restores the
// built-in holidays.
void TMiniCal::SetLanguage(TLanguage Value) {
  // Any value other than lgEnglish..lgSpanish falls back to English.
  FSet.Language = Value >= lgEnglish && Value <= lgSpanish ? Value : lgEnglish;
  LoadBuiltInHolidays();
  CalcLayout();
}

// ---- Date -----------------------------------------------------------------------------------------

void TMiniCal::SetDate(TDateTime Value) {
  // Decoding first makes a non-date raise before FDate changes. OnChange is raised even when the
  // date is the same.
  uint16_t y, m, d;
  DecodeDate(Value, y, m, d);  // raises EConvertError for a value that is no date
  FDate = Value;
  CalcLayout();
  Changed();
}

int TMiniCal::Day() const { return DayOf(FDate); }
int TMiniCal::Month() const { return MonthOf(FDate); }
int TMiniCal::Year() const { return YearOf(FDate); }

void TMiniCal::SetYMD(int Y, int M, int D) {
  FDate = EncodeDate(Y, M, D);
  CalcLayout();
  Changed();
}

void TMiniCal::SetYear(int Value) {
  uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  // A negative Value keeps the current year.
  SetYMD(Value >= 0 ? Value : y, m, d);
}

void TMiniCal::SetMonth(int Value) {
  uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  // Negative values and values above 12 keep the current month.
  SetYMD(y, Value >= 0 && Value <= 12 ? Value : m, d);
}

void TMiniCal::SetDay(int Value) {
  uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  // Values above the month's length keep the current day.
  SetYMD(y, m, Value >= 0 && Value <= DaysInAMonth(y, m) ? Value : d);
}

void TMiniCal::NextMonth() {
  uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  // December 9999 is the last month a date can have, so nothing happens.
  if (y == 9999 && m == 12) return;
  const int ny = m == 12 ? y + 1 : y, nm = m == 12 ? 1 : m + 1;
  // Clamps the day to the new month's length: 31 January 2024 becomes 29 February 2024.
  SetYMD(ny, nm, std::min<int>(d, DaysInAMonth(ny, nm)));
}

void TMiniCal::PrevMonth() {
  uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  if (y == 1 && m == 1) return;
  const int py = m == 1 ? y - 1 : y, pm = m == 1 ? 12 : m - 1;
  SetYMD(py, pm, std::min<int>(d, DaysInAMonth(py, pm)));
}

void TMiniCal::NextYear() {
  uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  if (y == 9999) return;
  // 29 February becomes 28 February, because the next year is not a leap year.
  SetYMD(y + 1, m, m == 2 && d == 29 ? 28 : d);
}

void TMiniCal::PrevYear() {
  uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  if (y == 1) return;
  SetYMD(y - 1, m, m == 2 && d == 29 ? 28 : d);
}

void TMiniCal::LastDayOfMonth() {
  uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  SetYMD(y, m, DaysInAMonth(y, m));
}

void TMiniCal::StepDays(int Days) {
  // Adding whole days keeps FDate's time of day. A target outside 1..9999 is ignored without
  // raising.
  const double target = FDate + Days;
  if (!IsDay(std::trunc(target))) return;
  SetDate(target);
}

// ---- Layout -------------------------------------------------------------------------------------

TGridCoord TMiniCal::CellOfDay(int ADay) const {
  // Example: with FMonOfs = -1, day 1 gives k = 3 (column 3, row 2) and day 10 gives k = 12
  // (column 5, row 3).
  const int k = ADay - FMonOfs + 1;  // 7 (row - 2) + column, counted from 1
  return {(k - 1) % 7 + 1, (k - 1) / 7 + 2};
}

// Must run after every change to the date, first weekday or holidays. It derives FMonOfs, moves
// the selection to FDate's day, refreshes the hint and repaints.
void TMiniCal::CalcLayout() {
  uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  const int first = DayOfTheWeek(EncodeDate(y, m, 1));  // Monday 1 .. Sunday 7
  // c is the column of the 1st, 1 to 7. A 0 would mean column 7, so it becomes 7, and the 1st
  // always falls in row 2.
  int c = (first - FSet.FirstDay + 7) % 7;
  if (c == 0) c = 7;
  // FMonOfs is the day number shown in column 1 of row 2, 1 or less: for c = 3 it is -1, so that
  // column shows the previous month's second-last day.
  FMonOfs = 2 - c;
  const TGridCoord cell = CellOfDay(d);
  SetSelection(TGridRect(cell.X, cell.Y, cell.X, cell.Y));
  if (FSet.ShowHDayHint) {
    std::string caption;
    // The hint stays empty unless holidays are indicated and FDate's day is one.
    if (!FSet.IndicateHolid || !CheckHoliday(y, m, d, caption)) caption.clear();
    SetHint(caption);
  }
  Invalidate();
}

void TMiniCal::FitCells() {
  const int L = GridLineWidth();
  const int e = Ctl3D() ? 2 : 5;
  // The client area is split into eight equal parts, minus the grid lines: ClientWidth 296 with L
  // = 1 gives (296 - 7) / 8 = 36.
  const int colW = std::max(0, (ClientWidth() - 7 * L) / 8);
  const int rowH = std::max(0, (ClientHeight() - 7 * L) / 8);
  SetDefaultColWidth(colW);
  SetDefaultRowHeight(rowH);
  // Row 0 and column 0 take what is left after seven equal cells. For example, Width 300, e = 2
  // and colW 36 give 302 - 7 * 38 = 36.
  SetRowHeights(0, std::max(0, Height() + e - 7 * (rowH + L + 1)));
  SetColWidths(0, std::max(0, Width() + e - 7 * (colW + L + 1)));
}

void TMiniCal::WMSize(TWMSize& Message) {
  TCustomDrawGrid::WMSize(Message);
  FitCells();
}

void TMiniCal::CMCtl3DChanged(TMessage& Message) {
  TCustomDrawGrid::CMCtl3DChanged(Message);
  FitCells();
}

// ---- Mouse and keys -------------------------------------------------------------------------------

void TMiniCal::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  int col = -1, row = -1;
  // col and row stay -1 when the point is outside the cells.
  MouseToCell(X, Y, col, row);
  if (Button != mbLeft || col < 0 || row < 0) {
    TCustomDrawGrid::MouseDown(Button, Shift, X, Y);
    return;
  }
  // SetFocus runs OnEnter handlers that may destroy the control. The reference shows whether it
  // still exists before any member is touched.
  TControlRef self = Ref();
  if (!ComponentState().Contains(csDesigning) && CanFocus() && !Focused()) {
    SetFocus();
    if (!self) return;
  }
  if (col >= 1 && row >= 2) {
    uint16_t y, m, dd;
    DecodeDate(FDate, y, m, dd);
    int year = y, month = m, d = DayOfCell(col, row);
    if (FSet.AutoSwitch) {
      // With AutoSwitch, a click on another month's day selects that day. Example: d = -2 in March
      // 2024 becomes 29 - 2 = 27 February.
      if (d <= 0) {
        if (month == 1) {
          month = 12;
          --year;
        } else {
          --month;
        }
        // Year 0 is no valid date. It gets 31 here and is then refused by the range check below.
        d += year >= 1 ? DaysInAMonth(year, month) : 31;
      } else if (d > DaysInAMonth(y, m)) {
        d -= DaysInAMonth(y, m);
        if (month == 12) {
          month = 1;
          ++year;
        } else {
          ++month;
        }
      }
    }
    // Out-of-month days (without AutoSwitch) and out-of-range years change nothing. CalcLayout
    // puts the selection back on FDate either way, since the grid's own handler is not called for
    // left clicks.
    if (year >= 1 && year <= 9999 && d >= 1 && d <= DaysInAMonth(year, month)) SetYMD(year, month, d);
    CalcLayout();
    return;
  }
  // Any cell of column 0, week numbers included, jumps to today. Clicks on weekday names and on
  // the title do nothing.
  if (row == 0 || col == 0) {
    switch (col) {
      case 0: SetDate(Now()); break;
      case 1: PrevYear(); break;
      case 2: PrevMonth(); break;
      case 6: NextMonth(); break;
      case 7: NextYear(); break;
      default: break;
    }
  }
}

// A release does nothing: the press has done all there is to do.
void TMiniCal::MouseUp(TMouseButton, TShiftState, int, int) {}

// Only navigation keys are handled here; every other key goes to the grid as usual.
void TMiniCal::KeyDown(WORD& Key, TShiftState Shift) {
  switch (Key) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
      break;
    default:
      TCustomDrawGrid::KeyDown(Key, Shift);
      return;
  }
  TControlRef self = Ref();
  // Skips the grid's own cell navigation, so that only OnKeyDown sees the key first. A handler
  // that sets Key to 0 or destroys the control ends the handling.
  TCustomControl::KeyDown(Key, Shift);  // OnKeyDown may take the key
  if (!self || Key == 0) return;
  const bool ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_LEFT: StepDays(-1); break;
    case VK_RIGHT: StepDays(1); break;
    case VK_UP: StepDays(-7); break;
    case VK_DOWN: StepDays(7); break;
    case VK_PRIOR: ctrl ? PrevYear() : PrevMonth(); break;
    case VK_NEXT: ctrl ? NextYear() : NextMonth(); break;
    case VK_HOME: SetDay(1); break;
    case VK_END: LastDayOfMonth(); break;
    default: break;
  }
  // Zeroing the key stops it from being handled again.
  Key = 0;
}

// ---- Painting -------------------------------------------------------------------------------------

void TMiniCal::DrawCentred(TCanvas* C, const TRect& R, const std::string& Text) {
  const int x = R.Left + (R.Width() - C->TextWidth(Text)) / 2;
  // The height of kSampleText, not of Text, sets the top, so all cells of a row share one
  // baseline.
  const int y = R.Top + (R.Height() - C->TextHeight(kSampleText)) / 2;
  C->TextRect(R, x, y, Text);
}

void TMiniCal::DrawButton(TCanvas* C, const TRect& R, const std::string& Text, TColor Face, TColor Ink) {
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(Face);
  C->Font()->SetColor(Ink);
  DrawCentred(C, R, Text);
  // The bevel is drawn only with Ctl3D, and only on rectangles at least 2 pixels wide and high.
  if (!Ctl3D() || R.Width() < 2 || R.Height() < 2) return;
  const int l = R.Left, t = R.Top, r = R.Right - 1, b = R.Bottom - 1;
  TPen* pen = C->Pen();
  pen->SetStyle(psSolid);
  pen->SetWidth(1);
  pen->SetMode(pmCopy);
  // Draws an outer and an inner frame: top and left edges with the first pair of pen colours,
  // bottom and right edges with the second.
  pen->SetColor(clWhite);
  C->MoveTo(l, b - 1);
  C->LineTo(l, t);
  C->LineTo(r, t);
  pen->SetColor(0x686868);
  C->MoveTo(l, b);
  C->LineTo(r, b);
  C->LineTo(r, t - 1);
  pen->SetColor(0x9CA0A5);
  C->MoveTo(l + 1, b - 1);
  C->LineTo(r - 1, b - 1);
  C->LineTo(r - 1, t);
  pen->SetColor(0xE6E2E2);
  C->MoveTo(l + 1, b - 2);
  C->LineTo(l + 1, t + 1);
  C->LineTo(r - 1, t + 1);
}

// Returns "" for cells outside the 8 x 8 grid, and for row 0 cells that hold no button.
std::string TMiniCal::CellText(int ACol, int ARow) const {
  if (ACol < 0 || ACol > 7 || ARow < 0 || ARow > 7) return "";
  uint16_t y, m, d;
  DecodeDate(FDate, y, m, d);
  if (ARow == 0) {
    switch (ACol) {
      case 1: return "<<";
      case 2: return "<";
      case 5: {
        const std::string& name = FSet.MonthShort ? MonthShort(FSet.Language, m) : MonthLong(FSet.Language, m);
        return name + " " + std::to_string(y);
      }
      case 6: return ">";
      case 7: return ">>";
      default: return "";  // "#" shows with row 1; columns 3 and 4 lie under the title
    }
  }
  if (ACol == 0) {
    if (ARow == 1) return "#";
    // The 1st always sits in row 2, so the 1st plus 7 days per row below lands in that row's week.
    // Rows that would pass the last date show nothing.
    const double day = EncodeDate(y, m, 1) + 7 * (ARow - 2);
    return IsDay(day) ? std::to_string(WeekOfTheYear(day)) : std::string();
  }
  // Column 1 shows FirstDay, and the names wrap after the seventh day.
  if (ARow == 1) return WeekDayShort(FSet.Language, (FSet.FirstDay + ACol - 1) % 7);
  const int days = DaysInAMonth(y, m);
  const int n = DayOfCell(ACol, ARow);
  // Shows the previous month's days: n = -2 in March 2024 shows 29 - 2 = 27. January uses 31 for
  // December.
  if (n < 1) return std::to_string((m == 1 ? 31 : DaysInAMonth(y, m - 1)) + n);
  // Days after the month's end start again at 1.
  if (n > days) return std::to_string(n - days);
  return std::to_string(n);
}

void TMiniCal::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState) {
  TCanvas* C = Canvas();
  TCustomStyleServices* style = StyleServices();
  // With an active style, the font and face colours follow it; otherwise black on clBtnFace.
  const TColor ink = style->Enabled() && StyleElements().Contains(seFont)
                         ? style->GetStyleFontColor(sfPanelTextNormal)
                         : clBlack;
  const TColor face = style->Enabled() && StyleElements().Contains(seBorder)
                          ? style->GetStyleColor(scButtonNormal)
                          : clBtnFace;
  C->Brush()->SetStyle(bsSolid);

  // Row 0 and the "#" cell are drawn as buttons.
  if (ARow == 0 || (ACol == 0 && ARow == 1)) {
    TRect r = ARect;
    if (ACol == 0) {
      if (ARow == 0) return;  // the "#" button is drawn with row 1, over both rows
      // Stretches the "#" button up over row 0 and the grid line between.
      r.Top -= RowHeights(0) + 1;
    } else if (ACol == 5) {
      // Widens the title by two cells and two pixels, so it spans columns 3 to 5. Columns 3 and 4
      // draw nothing of their own.
      r.Left -= 2 * ARect.Width() + 2;  // the title covers columns 3 to 5
    } else if (ACol == 3 || ACol == 4) {
      return;
    }
    DrawButton(C, r, CellText(ACol, ARow), face, ink);
    return;
  }
  if (ARow == 1) {
    C->Brush()->SetColor(FSet.ColorDayIdBg);
    C->Font()->SetColor(FSet.ColorDayIdFg);
    DrawCentred(C, ARect, CellText(ACol, ARow));
    return;
  }
  if (ACol == 0) {
    C->Brush()->SetColor(FSet.ColorWknBg);
    C->Font()->SetColor(FSet.ColorWknFg);
    DrawCentred(C, ARect, CellText(ACol, ARow));
    return;
  }

  uint16_t y, m, sel;
  DecodeDate(FDate, y, m, sel);
  const int days = DaysInAMonth(y, m);
  const int d = DayOfCell(ACol, ARow);
  const bool inMonth = d >= 1 && d <= days;
  // Maps the column back to its weekday, the same way CellText picks the name.
  C->Brush()->SetColor(FSet.DayColors[(ACol + FSet.FirstDay - 1) % 7]);
  C->Font()->SetColor(inMonth ? FSet.ColorActMon : FSet.ColorInactMon);
  if (inMonth) {
    std::string caption;
    // Holiday colours replace the weekday colours.
    const bool holiday = FSet.IndicateHolid && CheckHoliday(y, m, d, caption);
    if (holiday) {
      C->Brush()->SetColor(FSet.ColorHdayBg);
      C->Font()->SetColor(FSet.ColorHdayFg);
    }
    if (d == sel) {
      C->Font()->SetColor(FSet.ColorSelFg);
      // A selected holiday gets a background midway between the selection and holiday colours.
      C->Brush()->SetColor(holiday ? MeanColor(FSet.ColorSelBg, FSet.ColorHdayBg) : FSet.ColorSelBg);
    }
  }
  DrawCentred(C, ARect, CellText(ACol, ARow));
  if (FSet.MarkToday && inMonth) {
    uint16_t ty, tm, td;
    // Compares the date part of today with the painted cell's year, month and day.
    DecodeDate(vcl::Date(), ty, tm, td);
    if (ty == y && tm == m && td == d) {
      C->Pen()->SetStyle(psSolid);
      C->Pen()->SetWidth(1);
      C->Pen()->SetMode(pmCopy);
      C->Pen()->SetColor(FSet.ColorToday);
      // A clear brush keeps the ellipse from covering the day number. The solid brush is restored
      // after drawing.
      C->Brush()->SetStyle(bsClear);
      C->Ellipse(ARect.Left + 2, ARect.Top + 2, ARect.Right - 2, ARect.Bottom - 2);
      C->Brush()->SetStyle(bsSolid);
    }
  }
}

// ---- Published properties -------------------------------------------------------------------------

namespace {

// Runs at static initialisation and describes to the streaming system the published properties,
// their defaults and the inherited properties that are hidden.
const vcl::TClassRegistration Registration([] {
  using namespace vcl;
  RegisterEnum<TDayOfWeek>("TDayOfWeek", {"dwMon", "dwTue", "dwWed", "dwThu", "dwFri", "dwSat", "dwSun"});
  RegisterEnum<TLanguage>("TLanguage", {"lgNone", "lgEnglish", "lgGerman", "lgFrench", "lgSpanish"});
  using C = TMiniCal;
  // Day, Month and Year are published but not stored, so a streamed form never saves or restores a
  // date; the control starts on Now() instead.
  RegisterClass<C, TWinControl>("TMiniCal")
      .Unpublish(vcl::kDragDockProperties)
      .Unpublish(vcl::kBevelProperties)
      .Default("Width", 300)
      .Default("Height", 180)
      // The inherited ones the calendar does not publish.
      .Unpublish("BorderStyle")
      .Unpublish("Color")
      .Unpublish("Cursor")
      .Unpublish("DoubleBuffered")
      .Unpublish("Enabled")
      .Unpublish("Hint")
      .Unpublish("ParentColor")
      .Unpublish("ParentCtl3D")
      .Unpublish("TabOrder")
      .Unpublish("TabStop")
      .Unpublish("OnContextPopup")
      .Unpublish("OnEnter")
      .Unpublish("OnExit")
      .Unpublish("OnKeyDown")
      .Unpublish("OnKeyPress")
      .Unpublish("OnKeyUp")
      .Unpublish("OnMouseDown")
      .Unpublish("OnMouseEnter")
      .Unpublish("OnMouseLeave")
      .Unpublish("OnMouseMove")
      .Unpublish("OnMouseUp")
      .Unpublish("OnMouseWheel")
      .Unpublish("OnMouseWheelDown")
      .Unpublish("OnMouseWheelUp")
      .Unpublish("OnResize")
      .Prop("AutoSwitch", &C::AutoSwitch, &C::SetAutoSwitch, true)
      .Color("ColorActiveMonth", &C::ColorActiveMonth, &C::SetColorActiveMonth, clBlack)
      .Color("ColorInactiveMonth", &C::ColorInactiveMonth, &C::SetColorInactiveMonth, clSilver)
      .Color("ColorWeekNoBg", &C::ColorWeekNoBg, &C::SetColorWeekNoBg, clSilver)
      .Color("ColorWeekNoFg", &C::ColorWeekNoFg, &C::SetColorWeekNoFg, clBlack)
      .Color("ColorDayIdBg", &C::ColorDayIdBg, &C::SetColorDayIdBg, clSilver)
      .Color("ColorDayIdFg", &C::ColorDayIdFg, &C::SetColorDayIdFg, clBlack)
      .Color("ColorSelectedBg", &C::ColorSelectedBg, &C::SetColorSelectedBg, 0xD0A040)
      .Color("ColorSelectedFg", &C::ColorSelectedFg, &C::SetColorSelectedFg, clWhite)
      .Color("ColorHolidayBg", &C::ColorHolidayBg, &C::SetColorHolidayBg, 0x9BD8F1)
      .Color("ColorHolidayFg", &C::ColorHolidayFg, &C::SetColorHolidayFg, 0x0000C0)
      .Color("ColorToday", &C::ColorToday, &C::SetColorToday, clRed)
      .Prop("Day", &C::Day, &C::SetDay, 0)
      .Stored(false)
      .Prop("Month", &C::Month, &C::SetMonth, 0)
      .Stored(false)
      .Prop("Year", &C::Year, &C::SetYear, 0)
      .Stored(false)
      .Prop("FirstDayOfWeek", &C::FirstDayOfWeek, &C::SetFirstDayOfWeek, dwMon)
      .Prop("IndicateHolidays", &C::IndicateHolidays, &C::SetIndicateHolidays, true)
      .Prop("Language", &C::Language, &C::SetLanguage, lgEnglish)
      .Prop("MarkToday", &C::MarkToday, &C::SetMarkToday, true)
      .Prop("ShowHolidayHint", &C::ShowHolidayHint, &C::SetShowHolidayHint, true)
      .Prop("ShowMonthShort", &C::ShowMonthShort, &C::SetShowMonthShort, true)
      .Prop("ShowMovableHolidays", &C::ShowMovableHolidays, &C::SetShowMovableHolidays, true)
      .Event("OnChange", &C::OnChange, &C::SetOnChange);
});

}  // namespace

}  // namespace orv
