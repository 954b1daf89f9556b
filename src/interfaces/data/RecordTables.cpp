#include "interfaces/data/RecordTables.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/Schema.h"

#include <QHash>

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
        return values::Currency();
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

namespace {

// A column kept in a member of the record.
template <auto Member> FieldRef member(auto& r) {
    return &(r.*Member);
}

// A column kept in a member of the record; its stored form follows from the member's type.
template <typename Rec, auto Member>
Column<Rec> col(const char* name, Use use = Use::ReadWrite, const char* from = "") {
    using T = typename MemberOf<decltype(Member)>::Type;
    return Column<Rec>{QString::fromUtf8(name), storedFormOf<T>(), &member<Member>, use, QString::fromUtf8(from)};
}

// A column kept in a member of a member of the record (the catalogue entry of an activity).
template <typename Rec, auto Outer, auto Inner> FieldRef nestedMember(Rec& r) {
    return &((r.*Outer).*Inner);
}

template <typename Rec, auto Outer, auto Inner>
Column<Rec> nested(const char* name, Use use = Use::ReadWrite, const char* from = "") {
    using T = typename MemberOf<decltype(Inner)>::Type;
    return Column<Rec>{QString::fromUtf8(name), storedFormOf<T>(), &nestedMember<Rec, Outer, Inner>, use,
                       QString::fromUtf8(from)};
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

const Table<VeicoloRec>& veicoli() {
    using R = VeicoloRec;
    static const Table<R> t =
        table<R>("Veicoli", col<R, &R::IDVeicolo>("IDVeicolo"),
                 {
                     col<R, &R::Classe>("Classe"),
                     col<R, &R::Marca>("Marca"),
                     col<R, &R::Modello>("Modello"),
                     col<R, &R::Descrizione_modello>("Descrizione_modello"),
                     col<R, &R::Cilindrata>("Cilindrata"),
                     col<R, &R::PotenzaFiscale>("PotenzaFiscale"),
                     col<R, &R::PotenzaKW>("PotenzaKW"),
                     col<R, &R::Alimentazione>("Alimentazione"),
                     col<R, &R::Descrizione_motore>("Descrizione_motore"),
                     col<R, &R::Targa>("Targa"),
                     col<R, &R::Matricola>("Matricola"),
                     col<R, &R::Usato>("Usato"),
                     col<R, &R::Attuale_Proprietario>("Attuale_Proprietario"),
                     col<R, &R::Informazioni_attuale_proprietario>("Informazioni_attuale_ proprietario"),
                     col<R, &R::Ultimo_Proprietario>("Ultimo_Proprietario"),
                     col<R, &R::Informazioni_ultimo_proprietario>("Informazioni_ultimo_proprietario"),
                     col<R, &R::Data_Costruzione>("Data_Costruzione"),
                     col<R, &R::Data_Immatricolazione>("Data_Immatricolazione"),
                     col<R, &R::Località_Immatricolazione>("Località_Immatricolazione"),
                     col<R, &R::Data_Acquisto>("Data_Acquisto"),
                     col<R, &R::Data_Possesso>("Data_Possesso"),
                     col<R, &R::Località_Acquisto>("Località_Acquisto"),
                     col<R, &R::CostoAcquisto>("CostoAcquisto"),
                     col<R, &R::ModalitaAcquisto>("ModalitaAcquisto"),
                     col<R, &R::KmIniziali>("KmIniziali"),
                     col<R, &R::Attivo>("Attivo"),
                     col<R, &R::KmPrevistiMese>("KmPrevistiMese"),
                     col<R, &R::ConsumoMedio>("ConsumoMedio"),
                     col<R, &R::PossessorePrincipale>("PossessorePrincipale"),
                     col<R, &R::PossessoreSecondario>("PossessoreSecondario"),
                     col<R, &R::Aziendale>("Aziendale"),
                     col<R, &R::ProspettivaVitaKm>("ProspettivaVitaKm"),
                     col<R, &R::Note>("Note"),
                     col<R, &R::UnitaDistanza>("UnitaDistanza").since(2),
                     col<R, &R::UnitaCapacita>("UnitaCapacita").since(2),
                 });
    return t;
}

const Table<AttivitaRec>& attivita() {
    using R = AttivitaRec;
    static const Table<R> t =
        table<R>("Attivita Programmate", col<R, &R::IDAttivitaProgrammata>("IDAttivitaProgrammata"),
                 {
                     col<R, &R::IDVeicolo>("IDVeicolo"),
                     nested<R, &R::TipoAttivita, &TipoAttivitaRec::ID>("IDTipoAttivita"),
                     nested<R, &R::TipoAttivita, &TipoAttivitaRec::Attivita>("Attivita", Use::ReadOnly, "t"),
                     nested<R, &R::TipoAttivita, &TipoAttivitaRec::Tipo>("Tipo", Use::ReadOnly, "t"),
                     col<R, &R::Importo>("Importo"),
                     col<R, &R::DataScadenza>("DataScadenza"),
                     col<R, &R::KMScadenza>("KMScadenza"),
                     col<R, &R::Note>("Note"),
                     col<R, &R::Periodica>("Periodica"),
                     col<R, &R::OgniKm>("OgniKm"),
                     col<R, &R::OgniMesi>("OgniMesi"),
                     col<R, &R::UsaData>("UsaData"),
                     col<R, &R::UsaKm>("UsaKm"),
                     col<R, &R::PreavvisoKm>("PreavvisoKm"),
                     col<R, &R::PreavvisoGiorni>("PreavvisoGiorni"),
                     // Only marking an activity done or not done changes it.
                     col<R, &R::Controllata>("Controllata", Use::InsertOnly),
                     col<R, &R::Driver>("Driver"),
                 },
                 "a", " JOIN [TipiAttivita] t ON t.[ID] = a.[IDTipoAttivita]");
    return t;
}

const Table<TipoAttivitaRec>& tipiAttivita() {
    using R = TipoAttivitaRec;
    static const Table<R> t = table<R>("TipiAttivita", col<R, &R::ID>("ID"),
                                       {
                                           col<R, &R::Attivita>("Attivita"),
                                           col<R, &R::Tipo>("Tipo"),
                                       });
    return t;
}

const Table<RilevamentoKMRec>& rilevamentiKM() {
    using R = RilevamentoKMRec;
    static const Table<R> t = table<R>("RilevamentiKM", col<R, &R::IDRilevamento>("IDRilevamento"),
                                       {
                                           col<R, &R::IDVeicolo>("IDVeicolo"),
                                           col<R, &R::Data>("Data"),
                                           col<R, &R::KMRilevati>("KMRilevati"),
                                           col<R, &R::Driver>("Driver"),
                                       });
    return t;
}

const Table<SchedaCarburanteRec>& schedeCarburante() {
    using R = SchedaCarburanteRec;
    static const Table<R> t = table<R>("SchedeCarburante", col<R, &R::IDRifornimento>("IDRifornimento"),
                                       {
                                           col<R, &R::IDVeicolo>("IDVeicolo"),
                                           col<R, &R::Carburante>("Carburante"),
                                           col<R, &R::DataRifornimento>("DataRifornimento"),
                                           col<R, &R::Quantita>("Quantita"),
                                           col<R, &R::PrezzoUnitario>("PrezzoUnitario"),
                                           col<R, &R::Totale>("Totale"),
                                           col<R, &R::Km>("Km"),
                                           col<R, &R::Driver>("Driver"),
                                           col<R, &R::Supplier>("Supplier"),
                                       });
    return t;
}

const Table<CostoRec>& costi() {
    using R = CostoRec;
    static const Table<R> t = table<R>("Costi", col<R, &R::IDCosto>("IDCosto"),
                                       {
                                           col<R, &R::IDVeicolo>("IDVeicolo"),
                                           col<R, &R::Data>("Data"),
                                           col<R, &R::Km>("Km"),
                                           col<R, &R::Importo>("Importo"),
                                           col<R, &R::Descrizione>("Descrizione"),
                                           col<R, &R::TipoCosto>("TipoCosto"),
                                           col<R, &R::Note>("Note"),
                                       });
    return t;
}

const Table<ParteUsuraRec>& partiUsura() {
    using R = ParteUsuraRec;
    static const Table<R> t = table<R>("PartiUsura", col<R, &R::IDParte>("IDParte"),
                                       {
                                           col<R, &R::IDVeicolo>("IDVeicolo"),
                                           col<R, &R::Descrizione>("Descrizione"),
                                           col<R, &R::Attiva>("Attiva"),
                                       });
    return t;
}

const Table<RilevamentoParteUsuraRec>& rilevamentiParteUsura() {
    using R = RilevamentoParteUsuraRec;
    static const Table<R> t = table<R>("PartiUsuraRilevamenti", col<R, &R::IDParteRilevamento>("IDParteRilevamento"),
                                       {
                                           col<R, &R::IDParte>("IDParte"),
                                           col<R, &R::KMInizio>("KMInizio"),
                                           col<R, &R::KMFine>("KMFine"),
                                           col<R, &R::Data>("Data"),
                                       });
    return t;
}

// The descriptions by record kind.
template <> const Table<VeicoloRec>& descriptionOf<VeicoloRec>() {
    return veicoli();
}
template <> const Table<AttivitaRec>& descriptionOf<AttivitaRec>() {
    return attivita();
}
template <> const Table<TipoAttivitaRec>& descriptionOf<TipoAttivitaRec>() {
    return tipiAttivita();
}
template <> const Table<RilevamentoKMRec>& descriptionOf<RilevamentoKMRec>() {
    return rilevamentiKM();
}
template <> const Table<SchedaCarburanteRec>& descriptionOf<SchedaCarburanteRec>() {
    return schedeCarburante();
}
template <> const Table<CostoRec>& descriptionOf<CostoRec>() {
    return costi();
}
template <> const Table<ParteUsuraRec>& descriptionOf<ParteUsuraRec>() {
    return partiUsura();
}
template <> const Table<RilevamentoParteUsuraRec>& descriptionOf<RilevamentoParteUsuraRec>() {
    return rilevamentiParteUsura();
}

namespace {

template <typename Rec> void addColumns(QList<DescribedColumn>& all, const Table<Rec>& t) {
    all.append({t.name, t.key.name, t.key.kind, t.key.use, t.key.revision});
    for (const Column<Rec>& c : t.columns)
        all.append({t.name, c.name, c.kind, c.use, c.revision});
}

} // namespace

const QList<DescribedColumn>& describedColumns() {
    static const QList<DescribedColumn> all = [] {
        QList<DescribedColumn> a;
        addColumns(a, veicoli());
        addColumns(a, attivita());
        addColumns(a, tipiAttivita());
        addColumns(a, rilevamentiKM());
        addColumns(a, schedeCarburante());
        addColumns(a, costi());
        addColumns(a, partiUsura());
        addColumns(a, rilevamentiParteUsura());
        return a;
    }();
    return all;
}

Recordset::Kind cellKind(const QString& column) {
    static const QHash<QString, Stored> kinds = [] {
        QHash<QString, Stored> k;
        for (const DescribedColumn& c : describedColumns()) {
            const QString key = c.name.toLower();
            // One name, one form: the recordsets find a column by its name alone.
            if (k.contains(key) && k.value(key) != c.kind)
                qFatal("Column %s is described with two stored forms", qPrintable(c.name));
            k.insert(key, c.kind);
        }
        // Computed by the database from an activity's due date and notice days (schema revision 2).
        k.insert(QStringLiteral("datapreavviso"), Stored::Day);
        return k;
    }();
    const auto it = kinds.constFind(column.toLower());
    if (it == kinds.cend())
        return Recordset::Kind::Plain;
    switch (*it) {
    case Stored::Day:
        return Recordset::Kind::Date;
    case Stored::Flag:
        return Recordset::Kind::Boolean;
    default:
        return Recordset::Kind::Plain;
    }
}

} // namespace tables
