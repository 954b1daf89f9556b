#include "interfaces/data/Schema.h"

#include "interfaces/data/DataError.h"
#include "interfaces/data/RecordTables.h"

#include "Revision1.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <optional>

namespace schema {

namespace {

const QString kSource = QStringLiteral("Schema");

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

// Revision 3: the lowest compatible revision recorded in the file (set by applyRevisions).
QStringList revision3() {
    return {
        QStringLiteral("CREATE TABLE [Compatibilita] (\n    [RevisioneMinima] INTEGER NOT NULL\n)"),
        QStringLiteral("INSERT INTO [Compatibilita] ([RevisioneMinima]) VALUES (0)"),
    };
}

// Revision 4: the columns the value pickers list, each as an index, so that a picker reads its
// distinct values in order from the index instead of scanning and sorting the whole table.
QStringList revision4() {
    return {
        QStringLiteral("CREATE INDEX [Veicoli_Marca] ON [Veicoli]([Marca])"),
        QStringLiteral("CREATE INDEX [Veicoli_Alimentazione] ON [Veicoli]([Alimentazione])"),
        QStringLiteral("CREATE INDEX [Veicoli_AttualeProprietario] ON [Veicoli]([Attuale_Proprietario])"),
        QStringLiteral("CREATE INDEX [Attivita_Driver] ON [Attivita Programmate]([Driver])"),
        QStringLiteral("CREATE INDEX [RilevamentiKM_Driver] ON [RilevamentiKM]([Driver])"),
        QStringLiteral("CREATE INDEX [SchedeCarburante_Driver] ON [SchedeCarburante]([Driver])"),
        QStringLiteral("CREATE INDEX [SchedeCarburante_Supplier] ON [SchedeCarburante]([Supplier])"),
        QStringLiteral("CREATE INDEX [PartiUsura_Descrizione] ON [PartiUsura]([Descrizione])"),
    };
}

// A revision after the written ones: the described columns that name it.
QStringList addedColumns(int revision) {
    QStringList statements;
    for (const tables::DescribedColumn& c : tables::describedColumns()) {
        if (c.revision == revision && c.use != tables::Use::ReadOnly)
            statements.append(addColumnSql(c.table, c.name, c.kind));
    }
    return statements;
}

} // namespace

int currentRevision() {
    static const int current = [] {
        int highest = kLastWrittenRevision;
        for (const tables::DescribedColumn& c : tables::describedColumns())
            highest = std::max(highest, c.revision);
        return highest;
    }();
    return current;
}

namespace {

// How a column of each stored form is declared, as the first revision declares them: {name} is the
// column's name, {column} the column quoted.
const char* declarationOf(tables::Stored kind) {
    switch (kind) {
    case tables::Stored::Text:
        return "TEXT NOT NULL DEFAULT ''";
    case tables::Stored::Flag:
        return "BOOLEAN NOT NULL DEFAULT 0 CONSTRAINT [{name} non Booleano] CHECK ({column} IN (-1, 0))";
    case tables::Stored::Day:
        return "DATE CONSTRAINT [{name} non e' una data] CHECK ({column} IS NULL OR ({column} GLOB "
               "'[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]' AND date({column}, '+0 days') = {column}))";
    case tables::Stored::Money:
        static_assert(kMaxImporto == 900000000000.0);
        return "REAL NOT NULL DEFAULT 0 CONSTRAINT [{name} fuori intervallo] CHECK (typeof({column}) = 'real' AND "
               "{column} BETWEEN -900000000000 AND 900000000000)";
    case tables::Stored::Single:
        return "REAL NOT NULL DEFAULT 0 CONSTRAINT [{name} fuori intervallo] CHECK (typeof({column}) = 'real' AND "
               "abs({column}) <= 3.4028234663852886e38)";
    case tables::Stored::Int32:
        return "INTEGER NOT NULL DEFAULT 0 CONSTRAINT [{name} fuori intervallo] CHECK (typeof({column}) = 'integer' "
               "AND {column} BETWEEN -2147483648 AND 2147483647)";
    }
    return "";
}

} // namespace

QString addColumnSql(const QString& table, const QString& column, tables::Stored kind) {
    const QString quoted = tables::quoted(column);
    const QString declaration = QString::fromUtf8(declarationOf(kind))
                                    .replace(QStringLiteral("{name}"), column)
                                    .replace(QStringLiteral("{column}"), quoted);
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(tables::quoted(table), quoted, declaration);
}

QString revisionOneText() {
    // The file's statements, without its comments and before the fixture's own rows.
    static const QString text = [] {
        QStringList lines = QString::fromUtf8(kRevision1File).split(QLatin1Char('\n'));
        lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("--")); });
        const QString all = lines.join(QLatin1Char('\n'));
        return all.first(all.indexOf(QStringLiteral("PRAGMA user_version = 1;")));
    }();
    return text;
}

QStringList revisionStatements(int revision) {
    switch (revision) {
    case 1: {
        QStringList statements = revisionOneText().split(QStringLiteral(";\n"), Qt::SkipEmptyParts);
        statements.removeIf([](const QString& s) { return s.trimmed().isEmpty(); });
        return statements;
    }
    case 2:
        return revision2();
    case 3:
        return revision3();
    case 4:
        return revision4();
    default:
        return revision > kLastWrittenRevision ? addedColumns(revision) : QStringList();
    }
}

int lowestCompatibleOf(int revision) {
    // Revision 2's columns are read by every list, and revision 3 is where the record starts.
    // A revision that only adds indexes or columns with defaults keeps the value of the one before
    // it: revision 4 adds indexes only, and each after it columns only.
    return revision >= 4 ? 3 : revision;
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
        if (revision >= kFirstCompatibilityRevision) {
            q.prepare(QStringLiteral("UPDATE [Compatibilita] SET [RevisioneMinima] = ?"));
            q.addBindValue(lowestCompatibleOf(revision));
            if (!q.exec())
                throw DataError(q.lastError().nativeErrorCode().toInt(), kSource, q.lastError().databaseText());
        }
    }
}

std::optional<int> lowestCompatibleRevision(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT max([RevisioneMinima]) FROM [Compatibilita]")) || !q.next() || q.isNull(0))
        return std::nullopt;
    bool ok = false;
    const int lowest = q.value(0).toInt(&ok);
    return ok ? std::optional<int>(lowest) : std::nullopt;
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
