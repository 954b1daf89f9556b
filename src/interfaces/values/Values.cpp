#include "interfaces/values/Values.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace values {

namespace {

constexpr qint64 kMsPerDay = 86400000;

const char* const kItalianMonths[12] = {"gen", "feb", "mar", "apr", "mag", "giu",
                                        "lug", "ago", "set", "ott", "nov", "dic"};

QString stripBlanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QChar(0x00A0))
            out.append(c);
    }
    return out;
}

// Half away from zero, as the display formats round.
double roundHalfAway(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

QString groupDigits(const QString& digits, QChar separator) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(separator);
        out.append(digits.at(i));
    }
    return out;
}

// The locale's short date with a four-digit year, as the run time writes dates.
QString shortDateFormat(const QLocale& locale) {
    QString f = locale.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

// Digits of a 'yyyy-mm-dd' text, from either a UTF-16 or an 8-bit buffer.
template <typename Char> QDate dayFromDigits(const Char* t, qsizetype n) {
    if (n != 10 || t[4] != Char('-') || t[7] != Char('-'))
        return QDate();
    int parts[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, count[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = from[p]; i < from[p] + count[p]; ++i) {
            if (t[i] < Char('0') || t[i] > Char('9'))
                return QDate();
            parts[p] = parts[p] * 10 + int(t[i] - Char('0'));
        }
    }
    return QDate(parts[0], parts[1], parts[2]); // invalid when the day does not exist
}

} // namespace

const QLocale& programLocale() {
    static const QLocale italian(QLocale::Italian, QLocale::Italy);
    return italian;
}

double shortestDecimal(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, int(r.ptr - buf)).toDouble();
}

QDate dayFromStored(QStringView text) {
    return dayFromDigits(text.utf16(), text.size());
}

QDate dayFromStored(const char* text, qsizetype size) {
    return dayFromDigits(text, size);
}

std::optional<Currency> currencyFromDouble(double v) {
    if (!std::isfinite(v))
        return std::nullopt;
    // Scale through the shortest decimal text, so 0.00015 is taken as 1.5 ten-thousandths.
    const double scaled = roundHalfEven(QString::number(v * double(kCurrencyScale), 'g', 15).toDouble());
    // The largest amount is about 922 337 203 685 477 with four decimals.
    if (scaled >= 9.2233720368547758e18 || scaled < -9.2233720368547758e18)
        return std::nullopt;
    return Currency(qint64(scaled));
}

double currencyToDouble(Currency c) {
    return double(c.tenThousandths()) / double(kCurrencyScale);
}

QDate baseDate() {
    return QDate(1899, 12, 30);
}

Date fromQDate(const QDate& d) {
    if (!d.isValid())
        return kEmptyDate;
    return Date(double(baseDate().daysTo(d)));
}

Date fromQDateTime(const QDateTime& dt) {
    if (!dt.isValid())
        return kEmptyDate;
    const double days = double(baseDate().daysTo(dt.date()));
    const double frac = double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before the base date the fraction still counts forward from midnight, as the run time does.
    return Date(days >= 0 ? days + frac : days - frac);
}

bool inDateRange(Date d) {
    // Before the base date the fraction counts forward from midnight, so the first day's times
    // lie between kFirstDay - 1 and kFirstDay.
    const double days = d.days();
    return std::isfinite(days) && days > kFirstDay.days() - 1.0 && days < kPastLastDay.days();
}

QDate toQDate(Date d) {
    if (!inDateRange(d))
        return QDate();
    return baseDate().addDays(qint64(std::trunc(d.days())));
}

QDateTime toQDateTime(Date d) {
    if (!inDateRange(d))
        return QDateTime();
    const double whole = std::trunc(d.days());
    const double frac = std::fabs(d.days() - whole);
    qint64 ms = qint64(std::llround(frac * double(kMsPerDay)));
    qint64 days = qint64(whole);
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        days += d.days() >= 0 ? 1 : -1;
    }
    return QDateTime(baseDate().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

Date dayOf(Date d) {
    return Date(std::trunc(d.days()));
}

bool isEmptyDate(Date d) {
    return d == kEmptyDate;
}

double roundHalfEven(double v) {
    if (!std::isfinite(v))
        return v;
    const double fl = std::floor(v);
    const double diff = v - fl;
    if (diff > 0.5)
        return fl + 1.0;
    if (diff < 0.5)
        return fl;
    return std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
}

double roundHalfEven(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Work on the shortest decimal text of the scaled value, so 2.675 * 100 is taken as 267.5.
    const double scaled = QString::number(v * scale, 'g', 15).toDouble();
    return roundHalfEven(scaled) / scale;
}

double readNumber(const QString& text) {
    const QString s = stripBlanks(text);
    int i = 0;
    const int n = int(s.size());
    QString num;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        num.append(s[i++]);
    bool digits = false;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        num.append(s[i++]);
        digits = true;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        num.append(s[i++]);
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            num.append(s[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                  s[i] == QLatin1Char('D'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            exp.append(s[j++]);
        bool expDigits = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            exp.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            num.append(exp);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    if (ok && std::isfinite(v))
        return v;
    // The text is a well-formed number here, so it failed by its exponent: one too large for a
    // double is kept as an infinity of its sign, so a range check that follows refuses it instead
    // of taking it as 0; one too small is 0.
    if (!num.contains(QLatin1String("e-")))
        return num.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    return 0.0;
}

namespace {

bool asciiDigits(QStringView d) {
    return std::all_of(d.begin(), d.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The whole part of a typed number without its thousands points: the first group of one to three
// digits, each further group of exactly three. Empty when the grouping is not that.
QString ungroup(const QString& whole) {
    const QStringList groups = whole.split(u'.');
    QString out;
    for (int i = 0; i < groups.size(); ++i) {
        const QString& g = groups.at(i);
        if (g.isEmpty() || (i == 0 ? g.size() > 3 : g.size() != 3))
            return QString();
        out += g;
    }
    return out;
}

// A typed number in the plain form "-1234.56" (C locale, no grouping); nullopt when it is none.
std::optional<QString> plainTyped(const QString& text, Typed kind) {
    QString body = stripBlanks(text);
    QString sign;
    if (!body.isEmpty() && (body.front() == u'-' || body.front() == u'+')) {
        if (body.front() == u'-')
            sign = QStringLiteral("-");
        body.remove(0, 1);
    }
    if (std::any_of(body.begin(), body.end(),
                    [](QChar c) { return !asciiDigits(QStringView(&c, 1)) && c != u'.' && c != u','; }))
        return std::nullopt;
    const qsizetype commas = body.count(u','), points = body.count(u'.');
    if (commas > 1)
        return std::nullopt;
    QString whole = body, fraction;
    bool grouped = points > 1;
    if (commas == 1) {
        const qsizetype c = body.indexOf(u',');
        whole = body.left(c);
        fraction = body.mid(c + 1);
        grouped = points > 0;
    } else if (points == 1) {
        const qsizetype p = body.indexOf(u'.');
        grouped = kind == Typed::Whole && p > 0 && body.size() - p - 1 == 3;
        if (!grouped) {
            whole = body.left(p);
            fraction = body.mid(p + 1);
        }
    }
    if (fraction.contains(u'.'))
        return std::nullopt;
    if (grouped) {
        whole = ungroup(whole);
        if (whole.isEmpty())
            return std::nullopt;
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    return sign + (whole.isEmpty() ? QStringLiteral("0") : whole) +
           (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

std::optional<Currency> exactCurrency(const QString& text, const QLocale& locale);

} // namespace

std::optional<double> readTyped(const QString& text, Typed kind) {
    const std::optional<QString> plain = plainTyped(text, kind);
    if (!plain)
        return std::nullopt;
    bool ok = false;
    const double v = plain->toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<Currency> readTypedAmount(const QString& text) {
    const std::optional<QString> plain = plainTyped(text, Typed::Decimal);
    if (!plain)
        return std::nullopt;
    if (const auto exact = exactCurrency(*plain, QLocale::c()))
        return exact;
    // Leading zeros beyond the digits an amount can hold: through a double.
    bool ok = false;
    const double v = plain->toDouble(&ok);
    return ok ? currencyFromDouble(v) : std::nullopt;
}

bool isBlank(const QString& text) {
    return stripBlanks(text).isEmpty();
}

int windowedYear(int twoDigits) {
    return twoDigits < 30 ? 2000 + twoDigits : 1900 + twoDigits;
}

QDate readTypedDate(const QString& text, const QDate& shown) {
    static const QRegularExpression separators(QStringLiteral("[/.\\-]"));
    QStringList parts = text.trimmed().split(separators);
    if (parts.size() == 1) {
        // Digits only: d, dd, ddmm, ddmmyy or ddmmyyyy.
        const QString digits = parts.front();
        if (digits.size() == 4 || digits.size() == 6 || digits.size() == 8)
            parts = QStringList{digits.left(2), digits.mid(2, 2)} +
                    (digits.size() > 4 ? QStringList{digits.mid(4)} : QStringList{});
        else if (digits.size() > 2)
            return QDate();
    }
    const auto wellFormed = [&](int i, qsizetype maxSize) {
        const QString& p = parts.at(i);
        return !p.isEmpty() && p.size() <= maxSize && asciiDigits(p);
    };
    if (parts.size() > 3 || (parts.size() < 3 && !shown.isValid()) || !wellFormed(0, 2) ||
        (parts.size() > 1 && !wellFormed(1, 2)) || (parts.size() > 2 && (!wellFormed(2, 4) || parts.at(2).size() == 3)))
        return QDate();
    const int day = parts.at(0).toInt();
    const int month = parts.size() > 1 ? parts.at(1).toInt() : shown.month();
    int year = shown.isValid() ? shown.year() : 0;
    if (parts.size() > 2)
        year = parts.at(2).size() <= 2 ? windowedYear(parts.at(2).toInt()) : parts.at(2).toInt();
    return QDate(year, month, day);
}

std::optional<double> toDouble(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double v = locale.toDouble(t, &ok);
    if (!ok) {
        // The locale parser insists on grouping at the right places; accept the group
        // separator anywhere in the whole part, as users type it.
        QString g = t;
        const QString group = locale.groupSeparator();
        const QString dec = locale.decimalPoint();
        const qsizetype decPos = g.indexOf(dec);
        QString whole = decPos >= 0 ? g.left(decPos) : g;
        const QString rest = decPos >= 0 ? g.mid(decPos) : QString();
        if (!group.isEmpty() && group != dec)
            whole.remove(group);
        g = whole + rest;
        QLocale strict = locale;
        v = strict.toDouble(g, &ok);
    }
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint32> toInt32(double v) {
    const double r = roundHalfEven(v);
    if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0)
        return std::nullopt;
    return qint32(r);
}

std::optional<qint16> toInt16(double v) {
    const double r = roundHalfEven(v);
    if (!std::isfinite(r) || r > 32767.0 || r < -32768.0)
        return std::nullopt;
    return qint16(r);
}

std::optional<qint32> toInt32(const QString& text, const QLocale& locale) {
    const auto d = toDouble(text, locale);
    return d ? toInt32(*d) : std::nullopt;
}

std::optional<qint16> toInt16(const QString& text, const QLocale& locale) {
    const auto d = toDouble(text, locale);
    return d ? toInt16(*d) : std::nullopt;
}

namespace {
// The digits of a plain amount ("-1.234,5678"), read exactly into ten-thousandths, halves of the
// fifth decimal and beyond to even. nullopt when the text is not that plain form (an exponent, say)
// or the amount does not fit.
std::optional<Currency> exactCurrency(const QString& text, const QLocale& locale) {
    QString t = text.trimmed();
    t.remove(locale.groupSeparator());
    bool negative = false;
    if (t.startsWith(locale.negativeSign())) {
        negative = true;
        t.remove(0, locale.negativeSign().size());
    } else if (t.startsWith(locale.positiveSign())) {
        t.remove(0, locale.positiveSign().size());
    }
    const qsizetype dec = t.indexOf(locale.decimalPoint());
    const QString whole = dec < 0 ? t : t.left(dec);
    const QString fraction = dec < 0 ? QString() : t.mid(dec + locale.decimalPoint().size());
    auto digitsOnly = [](const QString& d) {
        return std::all_of(d.begin(), d.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if ((whole.isEmpty() && fraction.isEmpty()) || !digitsOnly(whole) || !digitsOnly(fraction) || whole.size() > 15)
        return std::nullopt;
    quint64 units = whole.isEmpty() ? 0 : whole.toULongLong();
    quint64 frac = 0;
    for (int i = 0; i < 4; ++i)
        frac = frac * 10 + (i < fraction.size() ? quint64(fraction.at(i).unicode() - u'0') : 0);
    quint64 value = units * quint64(kCurrencyScale) + frac;
    const QString rest = fraction.mid(4);
    const QString half = QStringLiteral("5").leftJustified(rest.size(), QLatin1Char('0'));
    if (!rest.isEmpty() && (rest > half || (rest == half && value % 2 == 1)))
        ++value;
    const quint64 limit =
        negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    if (value > limit)
        return std::nullopt;
    return negative ? Currency(qint64(0 - value)) : Currency(qint64(value));
}
} // namespace

std::optional<Currency> toCurrency(const QString& text, const QLocale& locale) {
    const auto d = toDouble(text, locale);
    if (!d)
        return std::nullopt;
    // Exact from the digits where the text allows it: a double keeps only 15 or 16 of them.
    if (const auto exact = exactCurrency(text, locale))
        return exact;
    return currencyFromDouble(*d);
}

std::optional<Date> toDate(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    const QString dayText = space < 0 ? t : t.left(space);
    const QString timeText = space < 0 ? QString() : t.mid(space + 1).trimmed();
    QDate day = QDate::fromString(dayText, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        day = QDate::fromString(dayText, shortDateFormat(locale));
    if (!day.isValid())
        day = readTypedDate(dayText);
    if (!day.isValid())
        return std::nullopt;
    if (timeText.isEmpty())
        return fromQDate(day);
    for (const QString& tf :
         {QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm"), QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(timeText, tf);
        if (time.isValid())
            return fromQDateTime(QDateTime(day, time));
    }
    return std::nullopt;
}

QString toText(double v, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

QString currencyToText(Currency c, const QLocale& locale) {
    // From the whole ten-thousandths, not through a double, so every digit of a large amount stays.
    const qint64 t = c.tenThousandths();
    const quint64 a = t < 0 ? 0 - quint64(t) : quint64(t);
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = l.toString(qulonglong(a / quint64(kCurrencyScale)));
    QString frac = QStringLiteral("%1").arg(qulonglong(a % quint64(kCurrencyScale)), 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        s += l.decimalPoint() + frac;
    return t < 0 ? l.negativeSign() + s : s;
}

QString singleToText(float v, const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(shortestDecimal(v), 'f', QLocale::FloatingPointShortest);
}

QString displayText(const QVariant& v, Shown kind) {
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return dateToText(fromQDate(v.toDate()));
    case QMetaType::QDateTime:
        return dateToText(fromQDateTime(v.toDateTime()));
    case QMetaType::QString:
        return v.toString();
    default:
        break;
    }
    if (!isNumber(v))
        return v.toString();
    switch (kind) {
    case Shown::Amount:
        if (const auto c = currencyFromDouble(v.toDouble()))
            return currencyToText(*c);
        break;
    case Shown::Single:
        return singleToText(float(v.toDouble()));
    case Shown::Any:
        break;
    }
    // Whole numbers as their digits, reals in their shortest form.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return toText(v.toDouble());
    return v.toString();
}

QString dateToText(Date d, const QLocale& locale) {
    const QDateTime dt = toQDateTime(d);
    if (!dt.isValid())
        return QString();
    if (dt.time().msecsSinceStartOfDay() == 0)
        return locale.toString(dt.date(), shortDateFormat(locale));
    return locale.toString(dt, shortDateFormat(locale) + QStringLiteral(" HH:mm:ss"));
}

QString italianMonthAbbreviation(int month) {
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(kItalianMonths[month - 1]);
}

QString formatDate(const QDate& d, const QString& format) {
    if (!d.isValid())
        return QString();
    const QString dd = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
    const QString yyyy = QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
    if (format == QLatin1String("dd/mm/yyyy"))
        return dd + QLatin1Char('/') + QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) + QLatin1Char('/') +
               yyyy;
    if (format == QLatin1String("dd-mmm-yyyy"))
        return dd + QLatin1Char('-') + italianMonthAbbreviation(d.month()) + QLatin1Char('-') + yyyy;
    if (format == QLatin1String("dd/mmm/yyyy"))
        return dd + QLatin1Char('/') + italianMonthAbbreviation(d.month()) + QLatin1Char('/') + yyyy;
    return QString();
}

QString formatDate(Date d, const QString& format) {
    return formatDate(toQDate(d), format);
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString formatNumber(double v, const QString& format, const QLocale& locale) {
    int decimals = 0;
    bool emptyZero = false;
    if (format == QLatin1String("#,##0")) {
        decimals = 0;
    } else if (format == QLatin1String("#,###")) {
        decimals = 0;
        emptyZero = true;
    } else if (format == QLatin1String("#,##0.00")) {
        decimals = 2;
    } else {
        return QString();
    }
    const double r = roundHalfAway(v, decimals);
    const bool negative = r < 0;
    const double a = std::fabs(r);
    const QString fixed = QString::number(a, 'f', decimals);
    QString whole = decimals > 0 ? fixed.left(fixed.indexOf(QLatin1Char('.'))) : fixed;
    const QString frac = decimals > 0 ? fixed.mid(fixed.indexOf(QLatin1Char('.')) + 1) : QString();
    if (emptyZero && whole == QLatin1String("0"))
        whole.clear();
    const QString group = locale.groupSeparator();
    QString out = groupDigits(whole, group.isEmpty() ? QLatin1Char(',') : group.at(0));
    if (decimals > 0)
        out += locale.decimalPoint() + frac;
    if (negative && !out.isEmpty())
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace values
