#pragma once

// A fresh database file in a temporary folder for each data-component test, with its own
// database object and main object; the configuration file goes to the same folder.

#include "interfaces/data/DatabaseConfig.h"
#include "interfaces/data/Records.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"
#include "interfaces/services/Clock.h"
#include "support/ValuePrinters.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct SdkFixture {
    QTemporaryDir dir;
    std::unique_ptr<SDKDatabase> db;
    std::unique_ptr<VeltranovaSDK> sdk;
    QStringList errors; // the Error signals raised

    SdkFixture() {
        DatabaseConfig::setConfigFolder(dir.path());
        open(dir.filePath(QStringLiteral("Veltranova.db")));
    }

    QString path() const { return db->GetFileDatabase(); }

    // A database object and main object on this file.
    void open(const QString& file) {
        sdk.reset();
        db = std::make_unique<SDKDatabase>();
        db->SetFileDatabase(file);
        sdk = std::make_unique<VeltranovaSDK>(*db);
        QObject::connect(sdk.get(), &VeltranovaSDK::Error, [this](const QString& m) { errors.append(m); });
        QObject::connect(db.get(), &SDKDatabase::Error, [this](const QString& m) { errors.append(m); });
    }

    // A copy of a fixture of tests/data/db in the temporary folder.
    QString copyFixture(const QString& name) {
        const QString target = dir.filePath(name);
        QFile::remove(target);
        QFile::copy(QStringLiteral(VELTRANOVA_TEST_DATA "/db/") + name, target);
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return target;
    }

    // Runs SQL on a file through a connection of its own, closed again at once: a file made or
    // changed the way another program (or damage) would. False when a statement fails.
    static bool rawSql(const QString& file, const QStringList& statements) {
        static int n = 0;
        const QString name = QStringLiteral("raw-%1").arg(++n);
        bool ok = true;
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            raw.setDatabaseName(file);
            ok = raw.open();
            for (const QString& sql : statements) {
                QSqlQuery q(raw);
                if (ok && !q.exec(sql)) {
                    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
                    ok = false;
                }
            }
            raw.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ok;
    }

    // The first value of the first row of a query on the database object's connection.
    static int scalar(SDKDatabase& db, const QString& sql) {
        QSqlQuery q(db.connection());
        if (!q.exec(sql) || !q.next())
            qFatal("query failed: %s", qPrintable(sql));
        return q.value(0).toInt();
    }

    // Closes the open database and overwrites most of the page that holds the vehicles' rows (the
    // table's root): damage that the engine's integrity check reports. False when it could not.
    static bool damageVehiclesPage(SDKDatabase& db, const QString& file) {
        const qint64 page = scalar(db, QStringLiteral("PRAGMA page_size"));
        const qint64 root = scalar(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Veicoli'"));
        db.close();
        QFile f(file);
        return f.open(QIODevice::ReadWrite) && f.seek((root - 1) * page + 8) &&
               f.write(QByteArray(int(page) - 96, char(0x5A))) == page - 96;
    }

    static QByteArray fileHash(const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    static values::Date date(int y, int m, int d) { return values::fromQDate(QDate(y, m, d)); }

    VeicoloRec vehicle(const QString& targa) {
        VeicoloRec v;
        v.Targa = targa;
        v.Marca = QStringLiteral("Fiat");
        v.Modello = QStringLiteral("Panda");
        v.Data_Possesso = date(2023, 1, 1);
        v.UnitaDistanza = QStringLiteral("Km");
        v.UnitaCapacita = QStringLiteral("l");
        return v;
    }

    // Writes a vehicle and returns its id.
    qint32 addVehicle(const QString& targa, qint32 kmIniziali = 0) {
        VeicoloRec v = vehicle(targa);
        v.KmIniziali = kmIniziali;
        if (!sdk->WriteVeicolo(v))
            qFatal("vehicle not written: %s", qPrintable(errors.join(QStringLiteral("; "))));
        return v.IDVeicolo;
    }

    qint32 addReading(qint32 idVeicolo, values::Date d, qint32 km) {
        RilevamentoKMRec r;
        r.IDVeicolo = idVeicolo;
        r.Data = d;
        r.KMRilevati = km;
        sdk->WriteRilevamentoKM(r);
        return r.IDRilevamento;
    }

    // One record of every kind for the vehicle: a reading, an activity, a cost, a fuel record and
    // a wear part with one reading.
    void addOneOfEach(qint32 idVeicolo, const QString& targa) {
        addReading(idVeicolo, date(2024, 1, 1), 1000);
        AttivitaRec a = activity(idVeicolo, QStringLiteral("Tagliando"));
        sdk->WriteAttivita(a);
        CostoRec c;
        c.IDVeicolo = idVeicolo;
        sdk->WriteCosto(c);
        SchedaCarburanteRec s;
        s.IDVeicolo = idVeicolo;
        sdk->WriteSchedaCarburante(s);
        ParteUsuraRec p;
        p.Descrizione = QStringLiteral("Freni");
        p.Rilevamenti = {RilevamentoParteUsuraRec{.KMInizio = 10, .KMFine = 20, .Data = date(2024, 2, 2)}};
        if (!sdk->AddParteUsura(p, targa))
            qFatal("wear part not written");
    }

    AttivitaRec activity(qint32 idVeicolo, const QString& nome) {
        AttivitaRec a;
        a.IDVeicolo = idVeicolo;
        a.TipoAttivita.Attivita = nome;
        a.TipoAttivita.Tipo = QStringLiteral("Manutenzione");
        return a;
    }
};
