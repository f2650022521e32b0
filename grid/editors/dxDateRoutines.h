#pragma once
// Date arithmetic and date texts of the grid family: months and days, the week's first day,
// the date editor's smart words ("TODAY+3", "EOM"), its edit mask, and the texts of date cells.
// Dates are TDateTime (days since 1899-12-30; the fraction is the time of day); NullDate stands
// for no date. The clock is replaceable so that tests fix today. GUI thread only.

#include <functional>
#include <string>

#include "platform/rtl/SysUtils.h"

constexpr TDateTime NullDate = -700000.0;

// --- the clock
using TdxClock = std::function<TDateTime()>;
void dxSetClock(TdxClock clock);  // empty restores the local clock
TDateTime dxNow();
TDateTime dxToday();  // dxNow without the time

// --- the week's first day (0 = Sunday ... 6 = Saturday), read from the format settings
int dxFirstDayOfWeek();
void dxReadFirstDayOfWeek();  // again after a settings change

// --- months and days
void dxPrevMonth(int& year, int& month);
void dxNextMonth(int& year, int& month);
void dxIncMonth(int& year, int& month, int delta);  // delta may be negative
// 1 year, 2 month, 3 day of date; -1 for another kind.
int dxDatePartOf(int kind, TDateTime date);
bool dxIsLeapYear(int year);
int dxDaysPerMonth(int year, int month);
int dxValidDay(int year, int month, int day);  // clamped into the month
TDateTime dxDatePart(TDateTime dateTime);  // the whole day, also for dates before 1899
TDateTime dxTimePart(TDateTime dateTime);  // the time of day only, to the millisecond
// The first of date's month moved by delta months.
TDateTime dxFirstOfMonth(TDateTime date, int delta = 0);

// --- texts
// A smart word at the start of text ("TODAY", "EOM" ..., case ignored), followed by nothing or
// by a signed day count ("today + 3"). False (date untouched) without one.
bool dxSmartTextToDate(const std::string& text, TDateTime& date);
// Trimmed text as a smart word or a date of the settings' form (with the date separator ".",
// also day, month and year separated by blanks), an optional time after it. False (date
// untouched) for anything else.
bool dxTextToDate(const std::string& text, TDateTime& date);
// The mask that types the settings' short date format: "!99.99.9999;1; " for "d.M.yyyy".
std::string dxDateEditMask();
std::string dxDateEditMask(const std::string& shortDateFormat);
// The short date format with single d and M doubled (a date shown through the mask).
std::string dxMaskDateFormat();
std::string dxMaskDateFormat(const std::string& shortDateFormat);
// Empty for NullDate; the short date, and the long time when there is one.
std::string dxDateTimeToText(TDateTime date);
// Empty for NullDate; through dxMaskDateFormat when useMaskFormat, else dxDateTimeToText.
std::string dxDateToText(bool useMaskFormat, TDateTime date);
