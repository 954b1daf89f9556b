#include "records/RecordListFill.h"

#include "interfaces/language/LanguageManager.h"
#include "interfaces/values/Values.h"

#include <QDate>
#include <QDateTime>

namespace records {

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

bool isTrue(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (values::isNumber(v))
        return v.toDouble() != 0;
    const QString t = v.toString().trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1");
}

// A date cell: the value as a day, whatever form the recordset gave it in.
QString dateText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return values::formatDate(v.toDate(), s("dd/mm/yyyy"));
    case QMetaType::QDateTime:
        return values::formatDate(v.toDateTime().date(), s("dd/mm/yyyy"));
    default:
        break;
    }
    if (values::isNumber(v))
        return values::formatDate(values::Date(v.toDouble()), s("dd/mm/yyyy"));
    const QString t = v.toString();
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return values::formatDate(iso.date(), s("dd/mm/yyyy"));
    const QDate day = QDate::fromString(t, Qt::ISODate);
    if (day.isValid())
        return values::formatDate(day, s("dd/mm/yyyy"));
    if (const auto d = values::toDate(t))
        return values::formatDate(*d, s("dd/mm/yyyy"));
    return t;
}

QString plainText(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return values::dateToText(values::fromQDate(v.toDate()));
    case QMetaType::QDateTime:
        return values::dateToText(values::fromQDateTime(v.toDateTime()));
    case QMetaType::Double:
    case QMetaType::Float:
        return values::toText(v.toDouble());
    default:
        return v.toString();
    }
}

} // namespace

QString cellText(const QVariant& value, CellForm form) {
    switch (form) {
    case CellForm::Date:
        return dateText(value);
    case CellForm::Done:
        return isTrue(value) ? GetText("529") : GetText("532");
    case CellForm::Plain:
        break;
    }
    return plainText(value);
}

CellDef plainCell(const char* field, const char* key) {
    return {s(field), s(key), CellForm::Plain};
}

CellDef dateCell(const char* field, const char* key) {
    return {s(field), s(key), CellForm::Date};
}

CellDef doneCell(const char* field, const char* key) {
    return {s(field), s(key), CellForm::Done};
}

} // namespace records
