#include "interfaces/data/RecordTables.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/Schema.h"

#include <cmath>
#include <limits>

namespace tables {

namespace {

const QString kSource = QStringLiteral("VeltranovaSDK");

DataError outOfRange(const QString& what, const QString& column) {
    return DataError(DataError::FuoriIntervallo, kSource, what.arg(column));
}

QVariant storedMoney(values::Currency c, const QString& column) {
    const double v = values::currencyToDouble(c);
    if (!(std::fabs(v) <= schema::kMaxImporto))
        throw outOfRange(QStringLiteral("Importo fuori dall'intervallo ammesso nel campo %1"), column);
    return v;
}

// A Single is stored as the double of its shortest decimal text, so 12.3f reads back as 12.3.
QVariant storedSingle(float f, const QString& column) {
    if (!std::isfinite(f))
        throw outOfRange(QStringLiteral("Numero fuori dall'intervallo ammesso nel campo %1"), column);
    return values::shortestDecimal(f);
}

} // namespace

QVariant textValue(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

qint32 int32Value(const QVariant& v, const QString& column) {
    if (v.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw outOfRange(QStringLiteral("Valore fuori dall'intervallo del campo %1"), column);
    return qint32(n);
}

namespace {

values::Currency moneyOf(const QVariant& v, const QString& column) {
    if (v.isNull())
        return 0;
    const auto c = values::currencyFromDouble(v.toDouble());
    if (!c)
        throw outOfRange(QStringLiteral("Importo fuori dall'intervallo nel campo %1"), column);
    return *c;
}

} // namespace

QVariant toStored(Stored kind, const FieldRef& field, const QString& column) {
    switch (kind) {
    case Stored::Text:
        return textValue(*std::get<QString*>(field));
    case Stored::Flag:
        return QVariant(int(schema::boolToStored(*std::get<bool*>(field))));
    case Stored::Day:
        return schema::dateToStored(*std::get<values::Date*>(field), kSource);
    case Stored::Money:
        return storedMoney(*std::get<values::Currency*>(field), column);
    case Stored::Single:
        return storedSingle(*std::get<float*>(field), column);
    case Stored::Int32:
        return QVariant(*std::get<qint32*>(field));
    }
    return QVariant();
}

void fromStored(Stored kind, const FieldRef& field, const QVariant& v, const QString& column) {
    switch (kind) {
    case Stored::Text:
        *std::get<QString*>(field) = v.isNull() ? QString() : v.toString();
        break;
    case Stored::Flag:
        *std::get<bool*>(field) = !v.isNull() && v.toBool();
        break;
    case Stored::Day:
        *std::get<values::Date*>(field) = schema::dateValue(v);
        break;
    case Stored::Money:
        *std::get<values::Currency*>(field) = moneyOf(v, column);
        break;
    case Stored::Single:
        *std::get<float*>(field) = v.isNull() ? 0.0f : float(v.toDouble());
        break;
    case Stored::Int32:
        *std::get<qint32*>(field) = int32Value(v, column);
        break;
    }
}

QString placeholder(const QString& column) {
    QString name = QStringLiteral(":") + column;
    for (qsizetype i = 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c.isDigit() || c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetter())))
            name[i] = QLatin1Char('_');
    }
    return name;
}

QString quoted(const QString& column, const QString& alias) {
    const QString q = QLatin1Char('[') + column + QLatin1Char(']');
    return alias.isEmpty() ? q : alias + QLatin1Char('.') + q;
}

int requireField(const Recordset& rs, const QString& column) {
    const int i = rs.fieldIndex(column);
    if (i < 0)
        throw DataError(DataError::CampoMancante, kSource, QStringLiteral("Campo %1 mancante").arg(column));
    return i;
}

void checkKind(const QString& table, const QString& column, Stored kind, const FieldRef& field) {
    if (field.index() != std::size_t(kind))
        qFatal("Column %s.%s: stored form and field do not match", qPrintable(table), qPrintable(column));
}

namespace {

// A column kept in a member of the record.
template <auto Member> FieldRef member(auto& r) {
    return &(r.*Member);
}

template <typename Rec, auto Member>
Column<Rec> col(const char* name, Stored kind, Use use = Use::ReadWrite, const char* from = "") {
    return Column<Rec>{QString::fromUtf8(name), kind, &member<Member>, use, QString::fromUtf8(from)};
}

// A column kept deeper in the record (the catalogue entry of an activity).
template <typename Rec>
Column<Rec> nested(const char* name, Stored kind, FieldRef (*at)(Rec&), Use use = Use::ReadWrite,
                   const char* from = "") {
    return Column<Rec>{QString::fromUtf8(name), kind, at, use, QString::fromUtf8(from)};
}

template <typename Rec>
Table<Rec> table(const char* name, Column<Rec> key, QList<Column<Rec>> columns, const char* alias = "",
                 const char* joins = "") {
    Table<Rec> t;
    t.name = QString::fromUtf8(name);
    t.key = std::move(key);
    t.columns = std::move(columns);
    t.alias = QString::fromUtf8(alias);
    t.joins = QString::fromUtf8(joins);
    return described(std::move(t));
}

} // namespace

using enum Stored;

const Table<VeicoloRec>& veicoli() {
    using R = VeicoloRec;
    static const Table<R> t =
        table<R>("Veicoli", col<R, &R::IDVeicolo>("IDVeicolo", Int32),
                 {
                     col<R, &R::Classe>("Classe", Text),
                     col<R, &R::Marca>("Marca", Text),
                     col<R, &R::Modello>("Modello", Text),
                     col<R, &R::Descrizione_modello>("Descrizione_modello", Text),
                     col<R, &R::Cilindrata>("Cilindrata", Text),
                     col<R, &R::PotenzaFiscale>("PotenzaFiscale", Text),
                     col<R, &R::PotenzaKW>("PotenzaKW", Text),
                     col<R, &R::Alimentazione>("Alimentazione", Text),
                     col<R, &R::Descrizione_motore>("Descrizione_motore", Text),
                     col<R, &R::Targa>("Targa", Text),
                     col<R, &R::Matricola>("Matricola", Text),
                     col<R, &R::Usato>("Usato", Flag),
                     col<R, &R::Attuale_Proprietario>("Attuale_Proprietario", Text),
                     col<R, &R::Informazioni_attuale_proprietario>("Informazioni_attuale_ proprietario", Text),
                     col<R, &R::Ultimo_Proprietario>("Ultimo_Proprietario", Text),
                     col<R, &R::Informazioni_ultimo_proprietario>("Informazioni_ultimo_proprietario", Text),
                     col<R, &R::Data_Costruzione>("Data_Costruzione", Day),
                     col<R, &R::Data_Immatricolazione>("Data_Immatricolazione", Day),
                     col<R, &R::Località_Immatricolazione>("Località_Immatricolazione", Text),
                     col<R, &R::Data_Acquisto>("Data_Acquisto", Day),
                     col<R, &R::Data_Possesso>("Data_Possesso", Day),
                     col<R, &R::Località_Acquisto>("Località_Acquisto", Text),
                     col<R, &R::CostoAcquisto>("CostoAcquisto", Money),
                     col<R, &R::ModalitaAcquisto>("ModalitaAcquisto", Text),
                     col<R, &R::KmIniziali>("KmIniziali", Int32),
                     col<R, &R::Attivo>("Attivo", Flag),
                     col<R, &R::KmPrevistiMese>("KmPrevistiMese", Int32),
                     col<R, &R::ConsumoMedio>("ConsumoMedio", Single),
                     col<R, &R::PossessorePrincipale>("PossessorePrincipale", Text),
                     col<R, &R::PossessoreSecondario>("PossessoreSecondario", Text),
                     col<R, &R::Aziendale>("Aziendale", Flag),
                     col<R, &R::ProspettivaVitaKm>("ProspettivaVitaKm", Int32),
                     col<R, &R::Note>("Note", Text),
                     col<R, &R::UnitaDistanza>("UnitaDistanza", Text),
                     col<R, &R::UnitaCapacita>("UnitaCapacita", Text),
                 });
    return t;
}

const Table<AttivitaRec>& attivita() {
    using R = AttivitaRec;
    static const Table<R> t = table<R>(
        "Attivita Programmate", col<R, &R::IDAttivitaProgrammata>("IDAttivitaProgrammata", Int32),
        {
            col<R, &R::IDVeicolo>("IDVeicolo", Int32),
            nested<R>("IDTipoAttivita", Int32, [](R& a) -> FieldRef { return &a.TipoAttivita.ID; }),
            nested<R>(
                "Attivita", Text, [](R& a) -> FieldRef { return &a.TipoAttivita.Attivita; }, Use::ReadOnly, "t"),
            nested<R>(
                "Tipo", Text, [](R& a) -> FieldRef { return &a.TipoAttivita.Tipo; }, Use::ReadOnly, "t"),
            col<R, &R::Importo>("Importo", Money),
            col<R, &R::DataScadenza>("DataScadenza", Day),
            col<R, &R::KMScadenza>("KMScadenza", Int32),
            col<R, &R::Note>("Note", Text),
            col<R, &R::Periodica>("Periodica", Flag),
            col<R, &R::OgniKm>("OgniKm", Int32),
            col<R, &R::OgniMesi>("OgniMesi", Int32),
            col<R, &R::UsaData>("UsaData", Flag),
            col<R, &R::UsaKm>("UsaKm", Flag),
            col<R, &R::PreavvisoKm>("PreavvisoKm", Int32),
            col<R, &R::PreavvisoGiorni>("PreavvisoGiorni", Int32),
            // Only marking an activity done or not done changes it.
            col<R, &R::Controllata>("Controllata", Flag, Use::InsertOnly),
            col<R, &R::Driver>("Driver", Text),
        },
        "a", " JOIN [TipiAttivita] t ON t.[ID] = a.[IDTipoAttivita]");
    return t;
}

const Table<TipoAttivitaRec>& tipiAttivita() {
    using R = TipoAttivitaRec;
    static const Table<R> t = table<R>("TipiAttivita", col<R, &R::ID>("ID", Int32),
                                       {
                                           col<R, &R::Attivita>("Attivita", Text),
                                           col<R, &R::Tipo>("Tipo", Text),
                                       });
    return t;
}

const Table<RilevamentoKMRec>& rilevamentiKM() {
    using R = RilevamentoKMRec;
    static const Table<R> t = table<R>("RilevamentiKM", col<R, &R::IDRilevamento>("IDRilevamento", Int32),
                                       {
                                           col<R, &R::IDVeicolo>("IDVeicolo", Int32),
                                           col<R, &R::Data>("Data", Day),
                                           col<R, &R::KMRilevati>("KMRilevati", Int32),
                                           col<R, &R::Driver>("Driver", Text),
                                       });
    return t;
}

const Table<SchedaCarburanteRec>& schedeCarburante() {
    using R = SchedaCarburanteRec;
    static const Table<R> t = table<R>("SchedeCarburante", col<R, &R::IDRifornimento>("IDRifornimento", Int32),
                                       {
                                           col<R, &R::IDVeicolo>("IDVeicolo", Int32),
                                           col<R, &R::Carburante>("Carburante", Text),
                                           col<R, &R::DataRifornimento>("DataRifornimento", Day),
                                           col<R, &R::Quantita>("Quantita", Single),
                                           col<R, &R::PrezzoUnitario>("PrezzoUnitario", Money),
                                           col<R, &R::Totale>("Totale", Money),
                                           col<R, &R::Km>("Km", Int32),
                                           col<R, &R::Driver>("Driver", Text),
                                           col<R, &R::Supplier>("Supplier", Text),
                                       });
    return t;
}

const Table<CostoRec>& costi() {
    using R = CostoRec;
    static const Table<R> t = table<R>("Costi", col<R, &R::IDCosto>("IDCosto", Int32),
                                       {
                                           col<R, &R::IDVeicolo>("IDVeicolo", Int32),
                                           col<R, &R::Data>("Data", Day),
                                           col<R, &R::Km>("Km", Int32),
                                           col<R, &R::Importo>("Importo", Money),
                                           col<R, &R::Descrizione>("Descrizione", Text),
                                           col<R, &R::TipoCosto>("TipoCosto", Text),
                                           col<R, &R::Note>("Note", Text),
                                       });
    return t;
}

const Table<ParteUsuraRec>& partiUsura() {
    using R = ParteUsuraRec;
    static const Table<R> t = table<R>("PartiUsura", col<R, &R::IDParte>("IDParte", Int32),
                                       {
                                           col<R, &R::IDVeicolo>("IDVeicolo", Int32),
                                           col<R, &R::Descrizione>("Descrizione", Text),
                                           col<R, &R::Attiva>("Attiva", Flag),
                                       });
    return t;
}

const Table<RilevamentoParteUsuraRec>& rilevamentiParteUsura() {
    using R = RilevamentoParteUsuraRec;
    static const Table<R> t =
        table<R>("PartiUsuraRilevamenti", col<R, &R::IDParteRilevamento>("IDParteRilevamento", Int32),
                 {
                     col<R, &R::IDParte>("IDParte", Int32),
                     col<R, &R::KMInizio>("KMInizio", Int32),
                     col<R, &R::KMFine>("KMFine", Int32),
                     col<R, &R::Data>("Data", Day),
                 });
    return t;
}

} // namespace tables
