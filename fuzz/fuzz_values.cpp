// The value conversions: the input as typed text, and its first eight bytes as a stored double.

#include "FuzzSupport.h"
#include "interfaces/values/Values.h"

#include <cmath>
#include <cstring>

namespace {

void convertNumber(double v) {
    for (const char* format : {"#,##0", "#,###", "#,##0.00"})
        values::formatNumber(v, QString::fromLatin1(format));
    values::toText(v);
    values::currencyFromDouble(v);
    values::toInt32(v);
    values::toInt16(v);
    values::roundHalfEven(v);
    values::roundHalfEven(v, 2);
    // The same double as a date.
    const values::Date d(v);
    values::toQDate(d);
    values::toQDateTime(d);
    values::dayOf(d);
    values::dateToText(d);
    for (const char* format : {"dd/mm/yyyy", "dd-mmm-yyyy", "dd/mmm/yyyy"})
        values::formatDate(d, QString::fromLatin1(format));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::application();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString text = QString::fromUtf8(bytes);
    const QLocale c = QLocale::c();
    for (const QLocale* locale : {&values::programLocale(), &c}) {
        if (const auto d = values::toDouble(text, *locale))
            convertNumber(*d);
        values::toInt32(text, *locale);
        values::toInt16(text, *locale);
        if (const auto cur = values::toCurrency(text, *locale))
            values::currencyToText(*cur, *locale);
        if (const auto date = values::toDate(text, *locale))
            convertNumber(date->days());
    }
    convertNumber(values::readNumber(text));
    values::dayFromStored(text);
    values::dayFromStored(bytes.constData(), bytes.size());
    if (size >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        convertNumber(raw);
        float single;
        std::memcpy(&single, data, sizeof single);
        if (std::isfinite(single))
            values::shortestDecimal(single);
    }
    return 0;
}
