#pragma once

// Value conventions shared by every window and by the data component: Booleans stored as -1,
// amounts as ten-thousandths, dates as days since 30/12/1899, and the text conversions the
// editors, lists and reports use. One place, so every caller converts the same way.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace values {

// The locale every conversion of the program follows by default: Italian, whatever the desktop's
// locale is (the program's texts, its stored files and its users' typing are Italian).
const QLocale& programLocale();

// Boolean as a record stores it.
constexpr qint16 kTrue = -1;
constexpr qint16 kFalse = 0;
constexpr qint16 toStored(bool b) {
    return b ? kTrue : kFalse;
}
constexpr bool fromStored(qint64 v) {
    return v != 0;
}

// Amount: a 64-bit count of ten-thousandths (four fixed decimals).
using Currency = qint64;
constexpr Currency kCurrencyScale = 10000;
// Rounds to four decimals, halves to even; nullopt when out of range.
std::optional<Currency> currencyFromDouble(double v);
double currencyToDouble(Currency c);

// Date: days since 30/12/1899, the fraction being the time of day. 0 is the empty date.
using Date = double;
constexpr Date kEmptyDate = 0.0;
QDate baseDate();
Date fromQDate(const QDate& d);
Date fromQDateTime(const QDateTime& dt);
QDate toQDate(Date d);
QDateTime toQDateTime(Date d);
// The day part alone (midnight), as the date filter reduces a date.
Date dayOf(Date d);
bool isEmptyDate(Date d);
// Days of 1/1/100 and of the day after 31/12/9999: the dates the program can show and store.
constexpr Date kFirstDay = -657434.0;
constexpr Date kPastLastDay = 2958466.0;
// True for a finite date from 1/1/100 (any time of that day) to 31/12/9999; toQDate and
// toQDateTime give an invalid value for any other.
bool inDateRange(Date d);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double v);
double roundHalfEven(double v, int decimals);

// Reads a number with a point as the only decimal separator: blanks are ignored, the reading
// stops at the first character that cannot continue the number; no number gives 0, a number too
// large for a double an infinity of its sign.
double readNumber(const QString& text);
// readNumber for what a user types into a quantity or distance box: a comma counts as the decimal
// separator too when the text has no point ("40,5" is 40.5, not 40), as an Italian user writes it.
double readDecimal(const QString& text);

// Conversions by the locale's rules (group and decimal separators of the locale). Each gives
// nullopt when the text is not a number or the value does not fit.
std::optional<double> toDouble(const QString& text, const QLocale& locale = programLocale());
std::optional<qint32> toInt32(const QString& text, const QLocale& locale = programLocale());
std::optional<qint16> toInt16(const QString& text, const QLocale& locale = programLocale());
std::optional<Currency> toCurrency(const QString& text, const QLocale& locale = programLocale());
// Whole numbers from a double, halves to even, range checked.
std::optional<qint32> toInt32(double v);
std::optional<qint16> toInt16(double v);
// A date typed in the locale's short form ("19/12/2026", with or without the time).
std::optional<Date> toDate(const QString& text, const QLocale& locale = programLocale());

// A number as the locale writes it by default (shortest form, no grouping).
QString toText(double v, const QLocale& locale = programLocale());
QString currencyToText(Currency c, const QLocale& locale = programLocale());
// A date in the locale's short date form (with the time when it has one).
QString dateToText(Date d, const QLocale& locale = programLocale());

// The shortest decimal text of a Single read back as a double, so 12.3f is 12.3 and not
// 12.300000190734863.
double shortestDecimal(float v);

// A day in its stored form 'yyyy-mm-dd'; an invalid date for anything else.
QDate dayFromStored(QStringView text);
QDate dayFromStored(const char* text, qsizetype size);

// Date formats with Italian month abbreviations: "dd/mm/yyyy", "dd-mmm-yyyy", "dd/mmm/yyyy".
QString formatDate(Date d, const QString& format);
QString formatDate(const QDate& d, const QString& format);
QString italianMonthAbbreviation(int month);

// True for a value that holds a number of any width (not a text that reads as one).
bool isNumber(const QVariant& v);

// Number formats "#,##0", "#,###" and "#,##0.00" with the locale's separators.
QString formatNumber(double v, const QString& format, const QLocale& locale = programLocale());

} // namespace values
