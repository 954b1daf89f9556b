#include "interfaces/Schema.h"

#include "interfaces/DataError.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace schema {

namespace {

const QString kSource = QStringLiteral("Schema");

// Column definitions with the checks that keep every value in the range of its field.
QString textCol(const QString& name) {
    return QStringLiteral("[%1] TEXT").arg(name);
}

QString intCol(const QString& name) {
    return QStringLiteral("[%1] INTEGER NOT NULL DEFAULT 0 CONSTRAINT [%1 fuori intervallo] CHECK "
                          "(typeof([%1]) = 'integer' AND [%1] BETWEEN -2147483648 AND 2147483647)")
        .arg(name);
}

QString boolCol(const QString& name) {
    return QStringLiteral("[%1] BOOLEAN NOT NULL DEFAULT 0 CONSTRAINT [%1 non Booleano] CHECK ([%1] IN (-1, 0))")
        .arg(name);
}

QString moneyCol(const QString& name) {
    return QStringLiteral("[%1] REAL NOT NULL DEFAULT 0 CONSTRAINT [%1 fuori intervallo] CHECK "
                          "(typeof([%1]) = 'real' AND [%1] BETWEEN -900000000000 AND 900000000000)")
        .arg(name);
}

QString singleCol(const QString& name) {
    return QStringLiteral("[%1] REAL NOT NULL DEFAULT 0 CONSTRAINT [%1 fuori intervallo] CHECK "
                          "(typeof([%1]) = 'real' AND abs([%1]) <= 3.4028234663852886e38)")
        .arg(name);
}

QString dateCol(const QString& name) {
    return QStringLiteral("[%1] DATE CONSTRAINT [%1 non e' una data] CHECK ([%1] IS NULL OR "
                          "([%1] GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' AND date([%1], '+0 days') = [%1]))")
        .arg(name);
}

QString idCol(const QString& name) {
    return QStringLiteral("[%1] INTEGER PRIMARY KEY AUTOINCREMENT").arg(name);
}

QString refCol(const QString& name, const QString& table, const QString& key, const QString& onDelete) {
    return QStringLiteral("[%1] INTEGER NOT NULL REFERENCES [%2]([%3]) ON DELETE %4").arg(name, table, key, onDelete);
}

QString table(const QString& name, const QStringList& columns) {
    return QStringLiteral("CREATE TABLE [%1] (\n    %2\n)").arg(name, columns.join(QStringLiteral(",\n    ")));
}

QStringList revision1() {
    return {
        QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId),
        table(QStringLiteral("Veicoli"),
              {idCol(QStringLiteral("IDVeicolo")),
               textCol(QStringLiteral("Classe")),
               textCol(QStringLiteral("Marca")),
               textCol(QStringLiteral("Modello")),
               textCol(QStringLiteral("Descrizione_modello")),
               textCol(QStringLiteral("Cilindrata")),
               textCol(QStringLiteral("PotenzaFiscale")),
               textCol(QStringLiteral("PotenzaKW")),
               textCol(QStringLiteral("Alimentazione")),
               textCol(QStringLiteral("Descrizione_motore")),
               QStringLiteral("[Targa] TEXT NOT NULL CONSTRAINT [Targa gia' presente] UNIQUE"),
               textCol(QStringLiteral("Matricola")),
               boolCol(QStringLiteral("Usato")),
               textCol(QStringLiteral("Attuale_Proprietario")),
               textCol(QStringLiteral("Informazioni_attuale_ proprietario")),
               textCol(QStringLiteral("Ultimo_Proprietario")),
               textCol(QStringLiteral("Informazioni_ultimo_proprietario")),
               dateCol(QStringLiteral("Data_Costruzione")),
               dateCol(QStringLiteral("Data_Immatricolazione")),
               textCol(QStringLiteral("Località_Immatricolazione")),
               dateCol(QStringLiteral("Data_Acquisto")),
               dateCol(QStringLiteral("Data_Possesso")),
               textCol(QStringLiteral("Località_Acquisto")),
               moneyCol(QStringLiteral("CostoAcquisto")),
               textCol(QStringLiteral("ModalitaAcquisto")),
               intCol(QStringLiteral("KmIniziali")),
               boolCol(QStringLiteral("Attivo")),
               intCol(QStringLiteral("KmPrevistiMese")),
               singleCol(QStringLiteral("ConsumoMedio")),
               textCol(QStringLiteral("PossessorePrincipale")),
               textCol(QStringLiteral("PossessoreSecondario")),
               boolCol(QStringLiteral("Aziendale")),
               intCol(QStringLiteral("ProspettivaVitaKm")),
               textCol(QStringLiteral("Note"))}),
        table(QStringLiteral("TipiAttivita"), {idCol(QStringLiteral("ID")), QStringLiteral("[Attivita] TEXT NOT NULL"),
                                               QStringLiteral("[Tipo] TEXT NOT NULL DEFAULT ''")}),
        table(QStringLiteral("Attivita Programmate"),
              {idCol(QStringLiteral("IDAttivitaProgrammata")),
               refCol(QStringLiteral("IDVeicolo"), QStringLiteral("Veicoli"), QStringLiteral("IDVeicolo"),
                      QStringLiteral("CASCADE")),
               refCol(QStringLiteral("IDTipoAttivita"), QStringLiteral("TipiAttivita"), QStringLiteral("ID"),
                      QStringLiteral("RESTRICT")),
               moneyCol(QStringLiteral("Importo")), dateCol(QStringLiteral("DataScadenza")),
               intCol(QStringLiteral("KMScadenza")), textCol(QStringLiteral("Note")),
               boolCol(QStringLiteral("Periodica")), intCol(QStringLiteral("OgniKm")),
               intCol(QStringLiteral("OgniMesi")), boolCol(QStringLiteral("UsaData")), boolCol(QStringLiteral("UsaKm")),
               intCol(QStringLiteral("PreavvisoKm")), intCol(QStringLiteral("PreavvisoGiorni")),
               boolCol(QStringLiteral("Controllata")), textCol(QStringLiteral("Driver"))}),
        table(QStringLiteral("RilevamentiKM"), {idCol(QStringLiteral("IDRilevamento")),
                                                refCol(QStringLiteral("IDVeicolo"), QStringLiteral("Veicoli"),
                                                       QStringLiteral("IDVeicolo"), QStringLiteral("CASCADE")),
                                                dateCol(QStringLiteral("Data")), intCol(QStringLiteral("KMRilevati")),
                                                textCol(QStringLiteral("Driver"))}),
        table(QStringLiteral("SchedeCarburante"),
              {idCol(QStringLiteral("IDRifornimento")),
               refCol(QStringLiteral("IDVeicolo"), QStringLiteral("Veicoli"), QStringLiteral("IDVeicolo"),
                      QStringLiteral("CASCADE")),
               textCol(QStringLiteral("Carburante")), dateCol(QStringLiteral("DataRifornimento")),
               singleCol(QStringLiteral("Quantita")), moneyCol(QStringLiteral("PrezzoUnitario")),
               moneyCol(QStringLiteral("Totale")), intCol(QStringLiteral("Km")), textCol(QStringLiteral("Driver")),
               textCol(QStringLiteral("Supplier"))}),
        table(QStringLiteral("PartiUsura"),
              {idCol(QStringLiteral("IDParte")),
               refCol(QStringLiteral("IDVeicolo"), QStringLiteral("Veicoli"), QStringLiteral("IDVeicolo"),
                      QStringLiteral("CASCADE")),
               QStringLiteral("[Descrizione] TEXT NOT NULL"), boolCol(QStringLiteral("Attiva")),
               QStringLiteral("CONSTRAINT [Parte gia' presente] UNIQUE ([IDVeicolo], [Descrizione])")}),
        table(QStringLiteral("PartiUsuraRilevamenti"),
              {idCol(QStringLiteral("IDParteRilevamento")),
               refCol(QStringLiteral("IDParte"), QStringLiteral("PartiUsura"), QStringLiteral("IDParte"),
                      QStringLiteral("CASCADE")),
               intCol(QStringLiteral("KMInizio")), intCol(QStringLiteral("KMFine")), dateCol(QStringLiteral("Data"))}),
        table(QStringLiteral("Costi"), {idCol(QStringLiteral("IDCosto")),
                                        refCol(QStringLiteral("IDVeicolo"), QStringLiteral("Veicoli"),
                                               QStringLiteral("IDVeicolo"), QStringLiteral("CASCADE")),
                                        dateCol(QStringLiteral("Data")), intCol(QStringLiteral("Km")),
                                        moneyCol(QStringLiteral("Importo")), textCol(QStringLiteral("Descrizione")),
                                        textCol(QStringLiteral("TipoCosto")), textCol(QStringLiteral("Note"))}),
    };
}

// Revision 2: the vehicle's units, the notice thresholds as indexed columns, an index on every key
// the lists and deadlines read by, and the saved query of the deadlines by date.
QStringList revision2() {
    return {
        QStringLiteral("ALTER TABLE Veicoli ADD COLUMN [UnitaDistanza] TEXT NOT NULL DEFAULT 'Km'"),
        QStringLiteral("ALTER TABLE Veicoli ADD COLUMN [UnitaCapacita] TEXT NOT NULL DEFAULT 'l'"),
        // The day from which a deadline by date is due, and the km from which one by distance is.
        QStringLiteral("ALTER TABLE [Attivita Programmate] ADD COLUMN [DataPreavviso] TEXT GENERATED ALWAYS AS "
                       "(date([DataScadenza], printf('%+d days', -[PreavvisoGiorni]))) VIRTUAL"),
        QStringLiteral("ALTER TABLE [Attivita Programmate] ADD COLUMN [KMPreavviso] INTEGER GENERATED ALWAYS AS "
                       "([KMScadenza] - [PreavvisoKm]) VIRTUAL"),
        QStringLiteral("CREATE INDEX [Attivita_Veicolo] ON [Attivita Programmate]([IDVeicolo])"),
        QStringLiteral("CREATE INDEX [Attivita_Tipo] ON [Attivita Programmate]([IDTipoAttivita])"),
        // Pending deadlines by date: of all vehicles by day, and of one vehicle.
        QStringLiteral("CREATE INDEX [Attivita_ScadenzaData] ON [Attivita Programmate]([DataPreavviso]) "
                       "WHERE [Controllata] = 0 AND [UsaData] <> 0"),
        QStringLiteral("CREATE INDEX [Attivita_ScadenzaDataVeicolo] ON [Attivita Programmate]([IDVeicolo], "
                       "[DataPreavviso]) WHERE [Controllata] = 0 AND [UsaData] <> 0"),
        QStringLiteral("CREATE INDEX [Attivita_ScadenzaKM] ON [Attivita Programmate]([IDVeicolo], [KMPreavviso]) "
                       "WHERE [Controllata] = 0 AND [UsaKm] <> 0"),
        QStringLiteral("CREATE INDEX [TipiAttivita_Attivita] ON [TipiAttivita]([Attivita])"),
        // What the deadline lists show of a vehicle, without reading its whole row.
        QStringLiteral("CREATE INDEX [Veicoli_Elenco] ON [Veicoli]([IDVeicolo], [Targa], [Marca], [Modello])"),
        QStringLiteral("CREATE INDEX [RilevamentiKM_Veicolo] ON [RilevamentiKM]([IDVeicolo], [Data], [KMRilevati], "
                       "[IDRilevamento])"),
        QStringLiteral(
            "CREATE INDEX [SchedeCarburante_Veicolo] ON [SchedeCarburante]([IDVeicolo], [DataRifornimento])"),
        QStringLiteral("CREATE INDEX [Costi_Veicolo] ON [Costi]([IDVeicolo], [Data])"),
        QStringLiteral("CREATE INDEX [Costi_Tipo] ON [Costi]([IDVeicolo], [TipoCosto], [Descrizione])"),
        QStringLiteral("CREATE INDEX [PartiUsuraRilevamenti_Parte] ON [PartiUsuraRilevamenti]([IDParte], [Data])"),
        QStringLiteral("CREATE VIEW [Attivita_Programmate_Scadenze_Date] AS SELECT t.[Attivita] AS [Attivita], "
                       "t.[Tipo] AS [Tipo], a.[Importo] AS [Importo], a.[DataScadenza] AS [DataScadenza], "
                       "a.[Controllata] AS [Controllata] FROM [Attivita Programmate] a "
                       "JOIN [TipiAttivita] t ON t.[ID] = a.[IDTipoAttivita] WHERE a.[UsaData] <> 0"),
    };
}

} // namespace

QStringList revisionStatements(int revision) {
    switch (revision) {
    case 1:
        return revision1();
    case 2:
        return revision2();
    default:
        return {};
    }
}

void applyRevisions(QSqlDatabase& db, int from, int to) {
    for (int revision = from + 1; revision <= to; ++revision) {
        for (const QString& statement : revisionStatements(revision)) {
            QSqlQuery q(db);
            if (!q.exec(statement))
                throw DataError(q.lastError().nativeErrorCode().toInt(), kSource,
                                QStringLiteral("Aggiornamento del database alla revisione %1 non riuscito: %2")
                                    .arg(revision)
                                    .arg(q.lastError().databaseText()));
        }
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(revision)))
            throw DataError(q.lastError().nativeErrorCode().toInt(), kSource, q.lastError().databaseText());
    }
}

ColumnKind columnKind(const QString& name) {
    static const QSet<QString> dates = {QStringLiteral("data"),
                                        QStringLiteral("datascadenza"),
                                        QStringLiteral("datarifornimento"),
                                        QStringLiteral("data_costruzione"),
                                        QStringLiteral("data_immatricolazione"),
                                        QStringLiteral("data_acquisto"),
                                        QStringLiteral("data_possesso"),
                                        QStringLiteral("datapreavviso")};
    static const QSet<QString> booleans = {
        QStringLiteral("usato"),   QStringLiteral("attivo"), QStringLiteral("aziendale"),   QStringLiteral("periodica"),
        QStringLiteral("usadata"), QStringLiteral("usakm"),  QStringLiteral("controllata"), QStringLiteral("attiva")};
    const QString key = name.toLower();
    if (dates.contains(key))
        return ColumnKind::Date;
    if (booleans.contains(key))
        return ColumnKind::Boolean;
    return ColumnKind::Plain;
}

QString dateToStored(values::Date d, const QString& source) {
    const QDate day = values::toQDate(d);
    if (!day.isValid() || day.year() < 100 || day.year() > 9999)
        throw DataError(DataError::FuoriIntervallo, source, QStringLiteral("Data non valida"));
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dateFromStored(const QString& text) {
    return values::dayFromStored(text);
}

values::Date dateValue(const QVariant& stored) {
    if (stored.isNull())
        return values::kEmptyDate;
    if (stored.typeId() == QMetaType::QDate)
        return values::fromQDate(stored.toDate());
    const QDate d = dateFromStored(stored.toString());
    return d.isValid() ? values::fromQDate(d) : values::kEmptyDate;
}

} // namespace schema
