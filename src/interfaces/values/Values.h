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

// Amount: a 64-bit count of ten-thousandths (four fixed decimals). A type of its own, so neither a
// double nor a plain count becomes an amount without saying which it is.
class Currency {
public:
    constexpr Currency() = default;
    constexpr explicit Currency(qint64 tenThousandths) : m_tenThousandths(tenThousandths) {}
    constexpr qint64 tenThousandths() const { return m_tenThousandths; }
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    qint64 m_tenThousandths = 0;
};
constexpr qint64 kCurrencyScale = 10000;
// Rounds to four decimals, halves to even; nullopt when out of range.
std::optional<Currency> currencyFromDouble(double v);
double currencyToDouble(Currency c);

// Date: days since 30/12/1899, the fraction being the time of day. 0 is the empty date. A type of
// its own, so no number becomes a date without saying it is a count of days.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double days) : m_days(days) {}
    constexpr double days() const { return m_days; }
    friend constexpr auto operator<=>(Date, Date) = default;

private:
    double m_days = 0.0;
};
constexpr Date kEmptyDate{};
QDate baseDate();
Date fromQDate(const QDate& d);
Date fromQDateTime(const QDateTime& dt);
QDate toQDate(Date d);
QDateTime toQDateTime(Date d);
// The day part alone (midnight), as the date filter reduces a date.
Date dayOf(Date d);
bool isEmptyDate(Date d);
// Days of 1/1/100 and of the day after 31/12/9999: the dates the program can show and store.
constexpr Date kFirstDay{-657434.0};
constexpr Date kPastLastDay{2958466.0};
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

// What a user types into a number box of the records, read as an Italian reads it, whatever the
// desktop's locale and on insert and update alike: a comma is the decimal separator and points
// group thousands ("1.234,56" is 1234.56, "1.234.567" is 1234567, "40,5" is 40.5). A text with a
// single point and no comma depends on the box: in a whole-number box (km, intervals, notice days)
// a point followed by exactly three digits groups thousands ("15.000" is 15000) and any other is a
// decimal point ("1.6"); in an amount, price or quantity box it is a decimal point ("1.234" is
// 1.234, "12.50" is 12.5). Blanks are ignored and a sign may lead. Anything else (letters, two
// commas, points that do not group by three) is no number: nullopt, as for a blank text.
enum class Typed { Whole, Decimal };
std::optional<double> readTyped(const QString& text, Typed kind);
// An amount box: exact to four decimals (halves to even), nullopt too when it does not fit.
std::optional<Currency> readTypedAmount(const QString& text);
// True for a text of blanks only, which the boxes that allow it read as 0.
bool isBlank(const QString& text);

// The year of a two-digit year: 00-29 are 2000-2029, 30-99 are 1930-1999.
int windowedYear(int twoDigits);
// A date typed whole into a date box or a prompt: "1/9/2021", "25.12.2026", "01/07/26", "010726",
// "01072026" (day, month, year; separators "/", "." or "-"; a two-digit year windowed). With a
// valid `shown` date a day alone ("15", "15/3", "1503") keeps the shown month and year. An invalid
// QDate for anything else.
QDate readTypedDate(const QString& text, const QDate& shown = QDate());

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

// A Single in its shortest decimal form with the locale's decimal separator, no grouping and no
// exponent, which reads back to the same Single.
QString singleToText(float v, const QLocale& locale = programLocale());

// The one text of a value wherever it is shown without a format of its own: the record lists'
// cells, the editors' boxes (through currencyToText, singleToText, dateToText), the sheet's
// fields without a format and the exports that take them. `kind` says what a number is: an
// amount (every one of its four decimals, currencyToText), a Single (singleToText) or any
// other (toText). Dates in the locale's short form (dateToText), texts as they are; a null gives "".
enum class Shown { Any, Amount, Single };
QString displayText(const QVariant& v, Shown kind = Shown::Any);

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
