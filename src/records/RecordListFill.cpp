#include "records/RecordListFill.h"

#include "interfaces/LanguageManager.h"
#include "interfaces/Values.h"

#include <QDate>
#include <QDateTime>

namespace records {

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

CellDef plain(const char* field, const char* key) {
    return {s(field), s(key), CellForm::Plain};
}
CellDef date(const char* field, const char* key) {
    return {s(field), s(key), CellForm::Date};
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

bool isTrue(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    const QString t = v.toString().trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1");
}

// A date cell: the value as a day, whatever form the recordset gave it in.
QString dateCell(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return values::formatDate(v.toDate(), s("dd/mm/yyyy"));
    case QMetaType::QDateTime:
        return values::formatDate(v.toDateTime().date(), s("dd/mm/yyyy"));
    default:
        break;
    }
    if (isNumber(v))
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

QString plainCell(const QVariant& v) {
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
        return dateCell(value);
    case CellForm::Done:
        return isTrue(value) ? GetText("529") : GetText("532");
    case CellForm::Plain:
        break;
    }
    return plainCell(value);
}

const FillDef& fillAttivitaProgrammate() {
    static const FillDef d{s("IDAttivitaProgrammata"),
                           s("Tipo"),
                           false,
                           {plain("Attivita", "Attività"),
                            date("DataScadenza", "DataScadenza"),
                            plain("KMScadenza", "KMScadenza"),
                            plain("Driver", "Driver"),
                            {s("Controllata"), s("Svolta"), CellForm::Done}}};
    return d;
}

const FillDef& fillSchedeCarburante() {
    static const FillDef d{s("IDRifornimento"),
                           s("DataRifornimento"),
                           true,
                           {plain("Quantita", "Quantità"), plain("Totale", "Totale"), plain("Km", "Km"),
                            plain("Carburante", "Carburante"), plain("Driver", "Driver"),
                            plain("Supplier", "Supplier")}};
    return d;
}

const FillDef& fillRilevamentiKM() {
    static const FillDef d{
        s("IDRilevamento"), s("Data"), true, {plain("KmRilevati", "KMRilevati"), plain("Driver", "Driver")}};
    return d;
}

const FillDef& fillPartiUsuraRilevamenti() {
    // The date of a reading is plain text: the locale's short date.
    static const FillDef d{s("IDParteRilevamento"),
                           s("Descrizione"),
                           false,
                           {plain("KmInizio", "KMInizio"), plain("KmFine", "KMFine"), plain("Data", "Data")}};
    return d;
}

const FillDef& fillScadenzeData() {
    static const FillDef d{s("IDAttivitaProgrammata"),
                           s("Targa"),
                           false,
                           {plain("Marca", "Marca"), plain("Modello", "Modello"), plain("Tipo", "Tipo"),
                            date("DataScadenza", "DataScadenza"), plain("Attivita", "Attività"),
                            plain("Importo", "Importo")}};
    return d;
}

const FillDef& fillScadenzeKM() {
    static const FillDef d{s("IDAttivitaProgrammata"),
                           s("Targa"),
                           false,
                           {plain("Marca", "Marca"), plain("Modello", "Modello"), plain("Tipo", "Tipo"),
                            plain("Attivita", "Attività"), plain("KMScadenza", "KMScadenza"),
                            plain("Importo", "Importo")}};
    return d;
}

const FillDef& fillCosti() {
    static const FillDef d{
        s("IDCosto"),
        s("TipoCosto"),
        false,
        {plain("Descrizione", "Descrizione"), plain("Importo", "Importo"), date("Data", "Data"), plain("Km", "KM")}};
    return d;
}

} // namespace records
