// Mini calendar: one month as a grid of days with week numbers, holidays and navigation buttons.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "foundation/orv_core.h"
#include "foundation/orv_numerics.h"
#include "vcl/grids.h"

namespace orv {

enum TDayOfWeek : int { dwMon, dwTue, dwWed, dwThu, dwFri, dwSat, dwSun };
using TDayColors = std::array<vcl::TColor, 7>;

// Easter Sunday of a Gregorian year (Gauss's rule in Lichtenberg's form): Month is 3 or 4.
void CalcEasterSunday(int Year, int& Day, int& Month);

// A month calendar on a draw grid of 8 x 8 cells, every cell drawn by the calendar itself:
//
//   col:   0      1     2     3    4    5      6     7
//   row 0 [ # ] [<<]  [ < ] [  Mar 2024     ] [ > ] [>>]     buttons: today, year and month steps
//   row 1 [   ] [Mon] [Tue] [Wed] [Thu] [Fri] [Sat] [Sun]    weekday names from FirstDayOfWeek on
//   row 2 [ 9 ] [26 ] [27 ] [28 ] [29 ] [ 1 ] [ 2 ] [ 3 ]    week number, then six weeks of days;
//   ...                                                      days of the neighbouring months grey
//   row 7 [14 ] [ 1 ] [ 2 ] ...
//
// The cell (c, r), r >= 2, stands for day d = 7(r - 2) + MonOfs + c - 1 of the shown month, where
// MonOfs = 2 - (the column of the month's first day); d below 1 or beyond the month's last day
// lies in the previous or next month. The week number in row r is the ISO week of the month's
// first day plus 7(r - 2) days, so it belongs to the row's first column when weeks start on
// Monday.
//
// Holidays: a list of rows (day, month, year or -99999 for every year) with a name each; the
// eight built-in ones (Christmas, Boxing Day, New Year, Epiphany, Assumption, All Saints,
// Immaculate Conception, Labour Day) come with the language's names. With ShowMovableHolidays the
// feasts counted from Easter are found too: Easter Sunday and Monday, Ascension (+39), Pentecost
// (+49), Whit Monday (+50) and Corpus Christi (+60). CheckHoliday searches the list first and in
// order, so the first matching row wins and a fixed date wins over a movable feast.
//
// Mouse, left button in the cells (other presses go to the grid; releases do nothing):
//   "#"             Date := Now
//   "<<", ">>"      PrevYear, NextYear          "<", ">"   PrevMonth, NextMonth
//   the title       nothing
//   a day           selects it; a grey day of a neighbouring month switches to that month
//                   with AutoSwitch and is ignored without
// Keys (with the focus):
//   Left, Right     a day back, forward         Up, Down   a week back, forward
//   PgUp, PgDn      PrevMonth, NextMonth        with Ctrl: PrevYear, NextYear
//   Home, End       the month's first, last day
// Every change of the selected date fires OnChange; a step that would leave the years 1..9999 is
// ignored.
//
// Colours: day cells take DayColors of their weekday as background, the days of the shown month
// ColorActiveMonth and the others ColorInactiveMonth as text; an indicated holiday has
// ColorHolidayBg and ColorHolidayFg; the selected day ColorSelectedFg on ColorSelectedBg (on the
// mean of ColorSelectedBg and ColorHolidayBg when it is an indicated holiday); with MarkToday a
// ColorToday ellipse rings today. Under an active style the buttons' text takes the panel text
// colour (seFont) and their face the normal button colour (seBorder).
class TMiniCal : public vcl::TCustomDrawGrid {
 public:
  static constexpr int RepeatEveryYear = -99999;

  explicit TMiniCal(vcl::TComponent* AOwner);
  ~TMiniCal() override;

  // Copies the settings, colours, language and holiday list of another TMiniCal (not the date);
  // other sources go to the inherited Assign.
  void Assign(vcl::TPersistent* Source) override;

  // The selected date with its time of day. A value that is no date (NaN, outside the years
  // 1..9999) raises EConvertError and changes nothing.
  vcl::TDateTime Date() const { return FDate; }
  void SetDate(vcl::TDateTime Value);
  // Parts of Date. Setting one encodes the date anew (dropping the time of day) and fires
  // OnChange; a negative year, a month beyond 12 or a day beyond the month are ignored, and a
  // combination that is no date (month 0, day 0, 29 February of a common year) raises
  // EConvertError with Date unchanged.
  int Day() const;
  void SetDay(int Value);
  int Month() const;
  void SetMonth(int Value);
  int Year() const;
  void SetYear(int Value);

  bool AutoSwitch() const { return FSet.AutoSwitch; }
  void SetAutoSwitch(bool Value);
  vcl::TColor ColorActiveMonth() const { return FSet.ColorActMon; }
  void SetColorActiveMonth(vcl::TColor Value);
  vcl::TColor ColorInactiveMonth() const { return FSet.ColorInactMon; }
  void SetColorInactiveMonth(vcl::TColor Value);
  vcl::TColor ColorWeekNoBg() const { return FSet.ColorWknBg; }
  void SetColorWeekNoBg(vcl::TColor Value);
  vcl::TColor ColorWeekNoFg() const { return FSet.ColorWknFg; }
  void SetColorWeekNoFg(vcl::TColor Value);
  vcl::TColor ColorDayIdBg() const { return FSet.ColorDayIdBg; }
  void SetColorDayIdBg(vcl::TColor Value);
  vcl::TColor ColorDayIdFg() const { return FSet.ColorDayIdFg; }
  void SetColorDayIdFg(vcl::TColor Value);
  vcl::TColor ColorSelectedBg() const { return FSet.ColorSelBg; }
  void SetColorSelectedBg(vcl::TColor Value);
  vcl::TColor ColorSelectedFg() const { return FSet.ColorSelFg; }
  void SetColorSelectedFg(vcl::TColor Value);
  vcl::TColor ColorHolidayBg() const { return FSet.ColorHdayBg; }
  void SetColorHolidayBg(vcl::TColor Value);
  vcl::TColor ColorHolidayFg() const { return FSet.ColorHdayFg; }
  void SetColorHolidayFg(vcl::TColor Value);
  vcl::TColor ColorToday() const { return FSet.ColorToday; }
  void SetColorToday(vcl::TColor Value);
  // The background of the day cells of weekday d.
  vcl::TColor DayColors(TDayOfWeek d) const;
  void SetDayColors(TDayOfWeek d, vcl::TColor Value);
  TDayColors GetDayColors() const { return FSet.DayColors; }
  void SetDayColors(const TDayColors& Value);
  TDayOfWeek FirstDayOfWeek() const { return FSet.FirstDay; }
  // Values outside dwMon..dwSun are ignored.
  void SetFirstDayOfWeek(TDayOfWeek Value);
  bool IndicateHolidays() const { return FSet.IndicateHolid; }
  void SetIndicateHolidays(bool Value);
  // Setting it rebuilds the holiday list from the eight built-in holidays named in the language
  // (holidays added before are dropped). Values outside 1..4 choose English.
  TLanguage Language() const { return FSet.Language; }
  void SetLanguage(TLanguage Value);
  bool MarkToday() const { return FSet.MarkToday; }
  void SetMarkToday(bool Value);
  // The hint names the holiday on the selected date; switching it on also switches ShowHint on.
  bool ShowHolidayHint() const { return FSet.ShowHDayHint; }
  void SetShowHolidayHint(bool Value);
  bool ShowMonthShort() const { return FSet.MonthShort; }
  void SetShowMonthShort(bool Value);
  bool ShowMovableHolidays() const { return FSet.ShowMovHdays; }
  void SetShowMovableHolidays(bool Value);
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(vcl::TNotifyEvent Value) { FOnChange = std::move(Value); }

  // Holidays. A row holds a day, a month and a year (RepeatEveryYear for every year); the rows
  // count from 1.
  int NumHolidays() const { return FHDayList.NrOfRows(); }
  void AddHoliday(int Day, int Mon, int Year, const std::string& Caption);
  void AddRepeatHoliday(int Day, int Mon, const std::string& Caption);
  // Removes every row, the built-in ones too.
  void ClearHolidayList();
  // Fills the outputs from row HDIndex (1..NumHolidays) and returns true; false otherwise, with
  // the outputs untouched.
  bool RetrieveHoliday(int HDIndex, int& Day, int& Month, int& Year, bool& IsRepeatHDay,
                       std::string& Description) const;
  // Whether the date is a holiday; Caption becomes its name ("" when none).
  bool CheckHoliday(int Year, int Month, int Day, std::string& Caption) const;

  // Month and year steps keep the day number, reduced to the last day of a shorter month;
  // NextYear and PrevYear turn 29 February into 28 February first.
  void NextMonth();
  void PrevMonth();
  void NextYear();
  void PrevYear();
  // The day becomes the last day of the month.
  void LastDayOfMonth();

  // Geometry shared by painting, the mouse and tests: the day of the shown month that a day cell
  // (column 1..7, row 2..7) stands for, below 1 or beyond the month's length for the neighbouring
  // months; the day cell of a day.
  int DayOfCell(int ACol, int ARow) const { return 7 * (ARow - 2) + FMonOfs + ACol - 1; }
  vcl::TGridCoord CellOfDay(int ADay) const;
  // 2 minus the column of the shown month's first day.
  int MonOfs() const { return FMonOfs; }
  // The text a cell shows: a button's label (the "#" with cell (0, 1), the title with (5, 0)), a
  // weekday name, a week number or a day number; "" for the cells another one covers.
  std::string CellText(int ACol, int ARow) const;

 protected:
  // Raises OnChange.
  void Changed();
  void DrawCell(int ACol, int ARow, const vcl::TRect& ARect, vcl::TGridDrawState AState) override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void KeyDown(vcl::WORD& Key, vcl::TShiftState Shift) override;
  void WMSize(vcl::TWMSize& Message) override;
  void CMCtl3DChanged(vcl::TMessage& Message) override;

 private:
  // What a setter does after storing.
  enum TUpdate : int { upNothing, upRepaint, upLayout, upLayoutNotify };

  // The settings Assign copies.
  struct TSettings {
    bool AutoSwitch = true;
    vcl::TColor ColorActMon = vcl::clBlack;
    vcl::TColor ColorInactMon = vcl::clSilver;
    vcl::TColor ColorWknBg = vcl::clSilver;
    vcl::TColor ColorWknFg = vcl::clBlack;
    vcl::TColor ColorDayIdBg = vcl::clSilver;
    vcl::TColor ColorDayIdFg = vcl::clBlack;
    vcl::TColor ColorSelBg = 0xD0A040;
    vcl::TColor ColorSelFg = vcl::clWhite;
    vcl::TColor ColorHdayBg = 0x9BD8F1;
    vcl::TColor ColorHdayFg = 0x0000C0;
    vcl::TColor ColorToday = vcl::clRed;
    bool ShowHDayHint = true;
    bool IndicateHolid = true;
    bool ShowMovHdays = true;
    TDayColors DayColors{0xF8F8F8, 0xF8F8F8, 0xF8F8F8, 0xF8F8F8, 0xF8F8F8, 0xBBDDEE, 0xCCEEFF};
    TLanguage Language = lgEnglish;
    bool MarkToday = true;
    bool MonthShort = true;
    TDayOfWeek FirstDay = dwMon;
  };

  template <class V>
  void Update(V& Field, V Value, TUpdate What);
  void Apply(TUpdate What);
  // Recomputes MonOfs, the current cell and the hint, and invalidates.
  void CalcLayout();
  // Encodes year, month and day into Date (raising EConvertError for no date) and notifies.
  void SetYMD(int Y, int M, int D);
  void AppendHoliday(int Day, int Mon, int Year, const std::string& Caption);
  void LoadBuiltInHolidays();
  // Fits the default sizes, row 0 and column 0 into the control.
  void FitCells();
  // Moves the date by Days when the result stays a date; fires OnChange.
  void StepDays(int Days);
  void DrawButton(vcl::TCanvas* C, const vcl::TRect& R, const std::string& Text, vcl::TColor Face,
                  vcl::TColor Ink);
  void DrawCentred(vcl::TCanvas* C, const vcl::TRect& R, const std::string& Text);

  TSettings FSet;
  TIntMatrix FHDayList;
  std::unique_ptr<vcl::TStringList> FHDayCaptions;
  vcl::TDateTime FDate = 0;
  int FMonOfs = 0;
  vcl::TNotifyEvent FOnChange;
};

}  // namespace orv
