#include "records/RecordListFill.h"

#include "interfaces/language/LanguageManager.h"
#include "interfaces/values/Values.h"

#include <QDate>
#include <QDateTime>

namespace records {

namespace {

bool isTrue(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (values::isNumber(v))
        return v.toDouble() != 0;
    const QString t = v.toString().trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1");
}

// A date cell: the recordsets hand a described day out as a date; a stored text that is no day
// shows as it is.
QString dateText(const QVariant& v) {
    const QString format = QStringLiteral("dd/mm/yyyy");
    switch (v.typeId()) {
    case QMetaType::QDate:
        return values::formatDate(v.toDate(), format);
    case QMetaType::QDateTime:
        return values::formatDate(v.toDateTime().date(), format);
    default:
        return v.toString();
    }
}

} // namespace

CellForm formOf(tables::Stored kind) {
    switch (kind) {
    case tables::Stored::Day:
        return CellForm::Date;
    case tables::Stored::Flag:
        return CellForm::Done;
    default:
        return CellForm::Plain;
    }
}

QString cellText(const QVariant& value, CellForm form, tables::Stored kind) {
    switch (form) {
    case CellForm::Date:
        return dateText(value);
    case CellForm::Done:
        return isTrue(value) ? GetText("529") : GetText("532");
    case CellForm::Plain:
        break;
    }
    return values::displayText(value, kind == tables::Stored::Money    ? values::Shown::Amount
                                      : kind == tables::Stored::Single ? values::Shown::Single
                                                                       : values::Shown::Any);
}

} // namespace records
