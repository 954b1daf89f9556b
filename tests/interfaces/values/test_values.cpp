#include "interfaces/values/Values.h"
#include "support/ValuePrinters.h"

#include <QtTest>

#include <limits>

using namespace values;

class TestValues : public QObject {
    Q_OBJECT
private slots:
    void readNumber_data();
    void readNumber();
    void roundHalfEven_data();
    void roundHalfEven();
    void localeConversions_data();
    void localeConversions();
    void rangeChecks();
    void currency();
    void currencyFromText_data();
    void currencyFromText();
    void storedBooleans();
    void dates_data();
    void dates();
    void dateTimeRoundTrip();
    void datesOutsideTheShownYears_data();
    void datesOutsideTheShownYears();
    void dateFormats_data();
    void dateFormats();
    void numberFormats_data();
    void numberFormats();
    void typedDates();
    void typedNumbers_data();
    void typedNumbers();
    void typedDateBoxes_data();
    void typedDateBoxes();
};

void TestValues::readNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("plain") << "1234" << 1234.0;
    QTest::newRow("point decimal") << "12.5" << 12.5;
    QTest::newRow("comma stops") << "12,5" << 12.0;
    QTest::newRow("blanks ignored") << "  1 2 3 . 4 " << 123.4;
    QTest::newRow("letters stop") << "150km" << 150.0;
    QTest::newRow("negative") << "-7.25" << -7.25;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no digits") << "abc" << 0.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    QTest::newRow("dangling exponent") << "15e" << 15.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("leading comma stops") << ",5" << 0.0;
    QTest::newRow("grouped with a point, decimal comma") << "1.234,5" << 1.234;
    QTest::newRow("two commas") << "1,2,3" << 1.0;
    QTest::newRow("too large") << "1e400" << std::numeric_limits<double>::infinity();
    QTest::newRow("too large negative") << "-1e400" << -std::numeric_limits<double>::infinity();
    QTest::newRow("too small") << "1e-400" << 0.0;
}

void TestValues::readNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(values::readNumber(text), expected);
}

void TestValues::roundHalfEven_data() {
    QTest::addColumn<double>("v");
    QTest::addColumn<double>("expected");
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
    QTest::newRow("2.51") << 2.51 << 3.0;
    QTest::newRow("0.49") << 0.49 << 0.0;
}

void TestValues::roundHalfEven() {
    QFETCH(double, v);
    QFETCH(double, expected);
    QCOMPARE(values::roundHalfEven(v), expected);
    QCOMPARE(values::roundHalfEven(2.675, 2), 2.68);
    QCOMPARE(values::roundHalfEven(2.665, 2), 2.66);
}

void TestValues::localeConversions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");
    QTest::newRow("comma decimal") << "12,5" << true << 12.5;
    QTest::newRow("grouped") << "1.234,5" << true << 1234.5;
    QTest::newRow("group anywhere") << "12.34" << true << 1234.0;
    QTest::newRow("blanks trimmed") << " 7 " << true << 7.0;
    QTest::newRow("negative") << "-3,25" << true << -3.25;
    QTest::newRow("letters") << "12a" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestValues::localeConversions() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, expected);
    const QLocale it(QLocale::Italian, QLocale::Italy);
    const auto v = toDouble(text, it);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, expected);
}

void TestValues::rangeChecks() {
    const QLocale it(QLocale::Italian, QLocale::Italy);
    QCOMPARE(toInt32(QStringLiteral("2,5"), it).value(), 2);
    QCOMPARE(toInt32(QStringLiteral("3,5"), it).value(), 4);
    QCOMPARE(toInt32(QStringLiteral("2147483647"), it).value(), 2147483647);
    QVERIFY(!toInt32(QStringLiteral("2147483648"), it).has_value());
    QCOMPARE(toInt16(QStringLiteral("32767"), it).value(), qint16(32767));
    QVERIFY(!toInt16(QStringLiteral("32768"), it).has_value());
    QVERIFY(!toInt16(QStringLiteral("-32769"), it).has_value());
    QCOMPARE(toInt16(-32768.4).value(), qint16(-32768));
}

void TestValues::currency() {
    const QLocale it(QLocale::Italian, QLocale::Italy);
    QCOMPARE(toCurrency(QStringLiteral("12,34"), it).value(), Currency(123400));
    QCOMPARE(toCurrency(QStringLiteral("0,00005"), it).value(), Currency(0)); // half to even
    QCOMPARE(toCurrency(QStringLiteral("0,00015"), it).value(), Currency(2));
    QVERIFY(!toCurrency(QStringLiteral("1e300"), it).has_value());
    QCOMPARE(currencyToDouble(Currency(123456)), 12.3456);
    QCOMPARE(currencyToText(Currency(123400), it), QStringLiteral("12,34"));
    QCOMPARE(currencyToText(Currency(10000), it), QStringLiteral("1"));
    QCOMPARE(currencyToText(Currency(-5), it), QStringLiteral("-0,0005"));
    // Ten-thousandths in 64 bits: amounts far beyond what 32 bits would count.
    QCOMPARE(toCurrency(QStringLiteral("100.000.000.000,0001"), it).value(), Currency(1000000000000001));
    QCOMPARE(currencyToText(Currency(1000000000000001), it), QStringLiteral("100000000000,0001"));
}

void TestValues::currencyFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("whole") << "12" << true << 120000LL;
    QTest::newRow("grouped") << "1.234,5" << true << 12345000LL;
    QTest::newRow("half to even down") << "0,00025" << true << 2LL;
    QTest::newRow("half to even up") << "0,00035" << true << 4LL;
    QTest::newRow("above half") << "0,000250001" << true << 3LL;
    QTest::newRow("negative half") << "-0,00015" << true << -2LL;
    QTest::newRow("largest") << "922337203685477,5807" << true << 9223372036854775807LL;
    QTest::newRow("smallest") << "-922337203685477,5808" << true << (-9223372036854775807LL - 1);
    QTest::newRow("too large") << "922337203685477,5808" << false << 0LL;
    QTest::newRow("exponent") << "1,5e3" << true << 15000000LL;
    QTest::newRow("exponent too large") << "1e300" << false << 0LL;
    QTest::newRow("not a number") << "12a" << false << 0LL;
}

void TestValues::currencyFromText() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qlonglong, expected);
    const auto c = toCurrency(text, QLocale(QLocale::Italian, QLocale::Italy));
    QCOMPARE(c.has_value(), ok);
    if (ok) {
        QCOMPARE(qlonglong(c->tenThousandths()), expected);
        // and back to the same amount
        QCOMPARE(toCurrency(currencyToText(*c, QLocale(QLocale::Italian, QLocale::Italy)),
                            QLocale(QLocale::Italian, QLocale::Italy)),
                 c);
    }
}

void TestValues::storedBooleans() {
    QCOMPARE(values::toStored(true), qint16(-1));
    QCOMPARE(values::toStored(false), qint16(0));
    QVERIFY(values::fromStored(-1));
    QVERIFY(!values::fromStored(0));
}

void TestValues::dates_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<double>("serial");
    QTest::newRow("empty date") << QDate(1899, 12, 30) << 0.0;
    QTest::newRow("day after") << QDate(1899, 12, 31) << 1.0;
    QTest::newRow("1900-03-01") << QDate(1900, 3, 1) << 61.0;
    QTest::newRow("2000-01-01") << QDate(2000, 1, 1) << 36526.0;
    QTest::newRow("2026-12-19") << QDate(2026, 12, 19) << 46375.0;
    QTest::newRow("before base") << QDate(1899, 12, 29) << -1.0;
}

void TestValues::dates() {
    QFETCH(QDate, date);
    QFETCH(double, serial);
    QCOMPARE(fromQDate(date).days(), serial);
    QCOMPARE(toQDate(Date(serial)), date);
}

void TestValues::dateTimeRoundTrip() {
    const QDateTime dt(QDate(2026, 12, 19), QTime(18, 0, 0));
    const Date d = fromQDateTime(dt);
    QCOMPARE(d.days(), 46375.75);
    QCOMPARE(toQDateTime(d), dt);
    QCOMPARE(dayOf(d).days(), 46375.0);
    QVERIFY(isEmptyDate(fromQDate(QDate())));
    QCOMPARE(toQDateTime(Date(46375.999999999)), QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
}

void TestValues::datesOutsideTheShownYears_data() {
    QTest::addColumn<double>("serial");
    QTest::addColumn<QDate>("date");
    QTest::newRow("1/1/100") << kFirstDay.days() << QDate(100, 1, 1);
    QTest::newRow("1/1/100 at noon") << kFirstDay.days() - 0.5 << QDate(100, 1, 1);
    QTest::newRow("31/12/9999") << kPastLastDay.days() - 1.0 << QDate(9999, 12, 31);
    QTest::newRow("31/12/99") << kFirstDay.days() - 1.0 << QDate();
    QTest::newRow("1/1/10000") << kPastLastDay.days() << QDate();
    QTest::newRow("huge") << 3.43e179 << QDate();
    QTest::newRow("huge negative") << -1e300 << QDate();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << QDate();
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << QDate();
}

void TestValues::datesOutsideTheShownYears() {
    // Values from outside files (settings, databases) reach these: none may overflow a day count.
    QFETCH(double, serial);
    QFETCH(QDate, date);
    QCOMPARE(inDateRange(Date(serial)), date.isValid());
    QCOMPARE(toQDate(Date(serial)), date);
    QCOMPARE(toQDateTime(Date(serial)).date(), date);
    QCOMPARE(formatDate(Date(serial), QStringLiteral("dd/mm/yyyy")).isEmpty(), !date.isValid());
}

void TestValues::dateFormats_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("slashes") << QDate(2026, 3, 5) << "dd/mm/yyyy"
                             << "05/03/2026";
    QTest::newRow("dashes january") << QDate(2026, 1, 9) << "dd-mmm-yyyy"
                                    << "09-gen-2026";
    QTest::newRow("dashes may") << QDate(2026, 5, 9) << "dd-mmm-yyyy"
                                << "09-mag-2026";
    QTest::newRow("slashes december") << QDate(2026, 12, 19) << "dd/mmm/yyyy"
                                      << "19/dic/2026";
    QTest::newRow("empty date") << QDate(1899, 12, 30) << "dd/mm/yyyy"
                                << "30/12/1899";
    QTest::newRow("invalid") << QDate() << "dd/mm/yyyy"
                             << "";
}

void TestValues::dateFormats() {
    QFETCH(QDate, date);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(formatDate(date, format), expected);
}

void TestValues::numberFormats_data() {
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    const QLocale it(QLocale::Italian, QLocale::Italy);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("zero #,##0") << 0.0 << "#,##0" << it << "0";
    QTest::newRow("zero #,###") << 0.0 << "#,###" << it << "";
    QTest::newRow("thousands") << 1234567.0 << "#,##0" << it << "1.234.567";
    QTest::newRow("rounds") << 1234.5 << "#,##0" << it << "1.235";
    QTest::newRow("negative") << -9876.0 << "#,###" << it << "-9.876";
    QTest::newRow("two decimals") << 1234.567 << "#,##0.00" << it << "1.234,57";
    QTest::newRow("small decimals") << 0.5 << "#,##0.00" << it << "0,50";
    QTest::newRow("unknown format") << 1.0 << "0.0" << it << "";
    // The separators are the locale's, not fixed Italian ones.
    QTest::newRow("english thousands") << 1234567.0 << "#,##0" << en << "1,234,567";
    QTest::newRow("english decimals") << 1234.567 << "#,##0.00" << en << "1,234.57";
}

void TestValues::numberFormats() {
    QFETCH(double, v);
    QFETCH(QString, format);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(formatNumber(v, format, locale), expected);
}

void TestValues::typedDates() {
    const QLocale it(QLocale::Italian, QLocale::Italy);
    QCOMPARE(toDate(QStringLiteral("19/12/2026"), it).value().days(), 46375.0);
    QCOMPARE(toDate(QStringLiteral("19/12/2026 18:00"), it).value().days(), 46375.75);
    QVERIFY(!toDate(QStringLiteral("31/02/2026"), it).has_value());
    QVERIFY(!toDate(QStringLiteral("domani"), it).has_value());
    QCOMPARE(dateToText(Date(46375.0), it), QStringLiteral("19/12/2026"));
    QCOMPARE(dateToText(Date(46375.75), it), QStringLiteral("19/12/2026 18:00:00"));
}

QTEST_GUILESS_MAIN(TestValues)
// What is typed into a number box, as an Italian reads it; nan where it is no number.
void TestValues::typedNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("whole");   // a km, interval or notice box
    QTest::addColumn<double>("decimal"); // an amount, price or quantity box
    const double no = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("italian amount") << "1.234,56" << 1234.56 << 1234.56;
    QTest::newRow("two thousands points") << "1.234.567" << 1234567.0 << 1234567.0;
    QTest::newRow("decimal comma") << "40,5" << 40.5 << 40.5;
    QTest::newRow("point and three digits") << "15.000" << 15000.0 << 15.0;
    QTest::newRow("point and two digits") << "12.50" << 12.5 << 12.5;
    QTest::newRow("point and one digit") << "1.6" << 1.6 << 1.6;
    QTest::newRow("point and four digits") << "1.2345" << 1.2345 << 1.2345;
    QTest::newRow("unit price") << "1.859" << 1859.0 << 1.859;
    QTest::newRow("plain") << "14200" << 14200.0 << 14200.0;
    QTest::newRow("blanks") << " 12 500 " << 12500.0 << 12500.0;
    QTest::newRow("sign") << "-2,25" << -2.25 << -2.25;
    QTest::newRow("leading comma") << ",5" << 0.5 << 0.5;
    QTest::newRow("leading point") << ".500" << 0.5 << 0.5;
    QTest::newRow("trailing comma") << "12," << 12.0 << 12.0;
    QTest::newRow("grouped trailing comma") << "1.000," << 1000.0 << 1000.0;
    QTest::newRow("empty") << "" << no << no;
    QTest::newRow("blank") << "  " << no << no;
    QTest::newRow("letters") << "abc" << no << no;
    QTest::newRow("letters after") << "12abc" << no << no;
    QTest::newRow("two commas") << "1,2,3" << no << no;
    QTest::newRow("point after comma") << "1,234.5" << no << no;
    QTest::newRow("bad grouping") << "12.34,5" << no << no;
    QTest::newRow("long first group") << "1234.567,8" << no << no;
    QTest::newRow("two points bad group") << "1.23.456" << no << no;
    QTest::newRow("exponent") << "1e3" << no << no;
    QTest::newRow("lone sign") << "-" << no << no;
    QTest::newRow("lone point") << "." << no << no;
}

void TestValues::typedNumbers() {
    QFETCH(QString, text);
    QFETCH(double, whole);
    QFETCH(double, decimal);
    const auto check = [&](Typed kind, double expected) {
        const std::optional<double> v = readTyped(text, kind);
        if (std::isnan(expected))
            QVERIFY2(!v, qPrintable(QString::number(v.value_or(0))));
        else
            QCOMPARE(v.value_or(-1e300), expected);
    };
    check(Typed::Whole, whole);
    check(Typed::Decimal, decimal);
    // An amount holds the same number, exactly.
    const std::optional<Currency> amount = readTypedAmount(text);
    QCOMPARE(amount.has_value(), !std::isnan(decimal));
    if (amount)
        QCOMPARE(*amount, *currencyFromDouble(decimal));
}

void TestValues::typedDateBoxes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("shown"); // what the box showed before
    QTest::addColumn<QDate>("date");  // invalid where the text is no date
    const QDate shown(2027, 1, 3);
    QTest::newRow("d/m/yyyy") << "1/9/2021" << shown << QDate(2021, 9, 1);
    QTest::newRow("dd/mm/yyyy") << "25/12/2026" << shown << QDate(2026, 12, 25);
    QTest::newRow("dd/mm/yy 26") << "01/07/26" << shown << QDate(2026, 7, 1);
    QTest::newRow("d/m/yy 29") << "1/7/29" << shown << QDate(2029, 7, 1);
    QTest::newRow("d/m/yy 30") << "1/7/30" << shown << QDate(1930, 7, 1);
    QTest::newRow("d/m/yy 99") << "1/7/99" << shown << QDate(1999, 7, 1);
    QTest::newRow("d/m/yy 00") << "1/7/00" << shown << QDate(2000, 7, 1);
    QTest::newRow("ddmmyy") << "010721" << shown << QDate(2021, 7, 1);
    QTest::newRow("ddmmyyyy") << "01072021" << shown << QDate(2021, 7, 1);
    QTest::newRow("points") << "25.12.2026" << shown << QDate(2026, 12, 25);
    QTest::newRow("dashes") << "25-12-26" << shown << QDate(2026, 12, 25);
    QTest::newRow("day alone") << "15" << shown << QDate(2027, 1, 15);
    QTest::newRow("day and month") << "15/3" << shown << QDate(2027, 3, 15);
    QTest::newRow("ddmm") << "1503" << shown << QDate(2027, 3, 15);
    QTest::newRow("day alone, nothing shown") << "15" << QDate() << QDate();
    QTest::newRow("no such day") << "31/2/2026" << shown << QDate();
    QTest::newRow("three-digit year") << "1/7/202" << shown << QDate();
    QTest::newRow("five digits") << "01072" << shown << QDate();
    QTest::newRow("letters") << "1/lug/2026" << shown << QDate();
    QTest::newRow("four parts") << "1/7/20/26" << shown << QDate();
    QTest::newRow("empty") << "" << shown << QDate();
}

void TestValues::typedDateBoxes() {
    QFETCH(QString, text);
    QFETCH(QDate, shown);
    QFETCH(QDate, date);
    QCOMPARE(readTypedDate(text, shown), date);
    // A prompt reads a whole date the same way (with no shown date to complete it).
    const std::optional<Date> prompt = toDate(text);
    const QDate whole = readTypedDate(text);
    QCOMPARE(prompt.has_value(), whole.isValid());
    if (prompt)
        QCOMPARE(toQDate(*prompt), whole);
}

#include "test_values.moc"
