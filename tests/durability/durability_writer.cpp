// Saves records into one database file in a loop, through the data component's own operations in
// the order the editors call them, and says after each save whether it was stored:
//   DONE <kind> <key>            the operation reported the save done
//   FAILED <kind> <key> <why>    it refused the save; <why> is "<number> <description>" of the
//                                component's error, or "- <description>" for the saves that
//                                answer false and say why through the Error signal
// Each line is flushed before the next save starts, so a harness that kills this program at any
// moment knows every save that was reported done. The key is stored in the record (the plate, or
// a note, driver or description text), so the harness can look each save up in the file.
//
// Usage: durability_writer <database file> <key prefix> [seconds] [note bytes]
// Exit status 3: the file could not be opened because another program kept it locked.
// It ends after the given seconds, or earlier, between two saves, once a file named as the
// database file with ".stop" added exists; while one with ".pause" added exists, it waits between
// two saves. Without seconds (or with 0) it writes until it is killed
// or told to stop that way. With note bytes every vehicle carries
// a note that long, so that each save makes the file longer by about as much.

#include "interfaces/data/DataError.h"
#include "interfaces/data/SDKDatabase.h"
#include "interfaces/data/VeltranovaSDK.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

void say(const char* outcome, const char* kind, const QString& key, const QString& why = QString()) {
    const QByteArray line = why.isEmpty() ? QStringLiteral("%1 %2 %3\n").arg(outcome, kind, key).toUtf8()
                                          : QStringLiteral("%1 %2 %3 %4\n").arg(outcome, kind, key, why).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

QString whyOf(const DataError& e) {
    return QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
}

// One save: DONE when the step returns, FAILED with the component's error when it raises one.
template <typename Step> bool save(const char* kind, const QString& key, Step&& step) {
    try {
        step();
        say("DONE", kind, key);
        return true;
    } catch (const DataError& e) {
        say("FAILED", kind, key, whyOf(e));
        return false;
    }
}

class Writer : public QObject {
public:
    Writer(const QString& file, const QString& prefix, int seconds, int noteBytes)
        : m_stopFile(file + QStringLiteral(".stop")), m_pauseFile(file + QStringLiteral(".pause")), m_prefix(prefix),
          m_deadline(seconds > 0 ? QDeadlineTimer(seconds * 1000) : QDeadlineTimer::Forever),
          m_note(noteBytes, QLatin1Char('n')) {
        // The vehicle's save answers false and says why through this signal.
        connect(&m_sdk, &VeltranovaSDK::Error, this, [this](const QString& message) { m_lastError = message; });
    }

    // One vehicle with an activity, a fuel record with its odometer reading, a wear part with a
    // reading and a cost per turn of the event loop, as the windows save them (the reads of a turn
    // share one read transaction).
    void step() {
        if (m_deadline.hasExpired() || QFileInfo::exists(m_stopFile)) {
            QCoreApplication::quit();
            return;
        }
        if (QFileInfo::exists(m_pauseFile)) {
            QTimer::singleShot(10, this, &Writer::step);
            return;
        }
        saveVehicle(++m_turn);
        QTimer::singleShot(0, this, &Writer::step);
    }

private:
    void saveVehicle(int n) {
        const QString targa = QStringLiteral("%1-%2").arg(m_prefix).arg(n);
        VeicoloRec v;
        v.Targa = targa;
        v.Marca = QStringLiteral("Fiat");
        v.Modello = QStringLiteral("Panda");
        v.KmIniziali = n;
        v.Attivo = true;
        v.Note = m_note;
        if (!saveOrSay("vehicle", targa, [&] { return m_sdk.WriteVeicolo(v); }))
            return;
        const values::Date today = values::Date(values::fromQDate(QDate(2026, 3, 1)).days() + n % 300);

        save("activity", targa + QStringLiteral("-A"), [&] {
            AttivitaRec a;
            a.IDVeicolo = m_sdk.GetIDVeicolo(targa);
            TipoAttivitaRec voce{.Attivita = QStringLiteral("Tagliando"), .Tipo = QStringLiteral("Motore")};
            qint32 aggiungi = -1;
            a.TipoAttivita = m_sdk.ReadTipoAttivita(m_sdk.GetIDTipoAttivita(voce, aggiungi));
            a.DataScadenza = values::Date(today.days() + 365);
            a.KMScadenza = n + 15000;
            a.UsaData = true;
            a.UsaKm = true;
            a.Note = targa + QStringLiteral("-A");
            m_sdk.WriteAttivita(a);
        });
        const bool fuelSaved = save("fuel", targa + QStringLiteral("-F"), [&] {
            if (!m_sdk.ExistsVeicolo(targa))
                throw DataError(DataError::NonTrovato, QStringLiteral("writer"), QStringLiteral("veicolo sparito"));
            SchedaCarburanteRec s;
            s.IDVeicolo = m_sdk.GetIDVeicolo(targa);
            s.Carburante = QStringLiteral("Gasolio");
            s.DataRifornimento = today;
            s.Quantita = 40.5f;
            s.PrezzoUnitario = values::Currency(17990);
            s.Totale = values::Currency(728595);
            s.Km = n + 1200;
            s.Driver = targa + QStringLiteral("-F");
            m_sdk.WriteSchedaCarburante(s);
        });
        if (fuelSaved) // the fuel editor offers the odometer reading of a stored fuel record
            save("reading", targa + QStringLiteral("-R"), [&] {
                RilevamentoKMRec r;
                r.KMRilevati = n + 1200;
                r.Data = today;
                r.IDVeicolo = m_sdk.GetIDVeicolo(targa);
                r.Driver = targa + QStringLiteral("-R");
                m_sdk.WriteRilevamentoKM(r);
            });
        saveOrSay("part", targa + QStringLiteral("-P"), [&] {
            ParteUsuraRec parte;
            parte.Descrizione = targa + QStringLiteral("-P");
            parte.Attiva = true;
            parte.Rilevamenti = {RilevamentoParteUsuraRec{.KMInizio = n, .KMFine = n + 1200, .Data = today}};
            return m_sdk.AddParteUsura(parte, targa);
        });
        save("cost", targa + QStringLiteral("-C"), [&] {
            CostoRec c;
            c.IDVeicolo = m_sdk.GetIDVeicolo(targa);
            c.Data = today;
            c.Km = n + 1200;
            c.Importo = values::Currency(1250000);
            c.TipoCosto = QStringLiteral("Manutenzione");
            c.Descrizione = QStringLiteral("Tagliando");
            c.Note = targa + QStringLiteral("-C");
            m_sdk.WriteCosto(c);
        });
    }

    // The saves that answer false say why through the Error signal (the number is not given).
    template <typename Step> bool saveOrSay(const char* kind, const QString& key, Step&& step) {
        m_lastError.clear();
        bool saved = false;
        try {
            saved = step();
        } catch (const DataError& e) { // a read before the save
            say("FAILED", kind, key, whyOf(e));
            return false;
        }
        if (saved)
            say("DONE", kind, key);
        else
            say("FAILED", kind, key, QStringLiteral("- ") + m_lastError);
        return saved;
    }

    VeltranovaSDK m_sdk;
    QString m_stopFile;
    QString m_pauseFile;
    QString m_prefix;
    QDeadlineTimer m_deadline;
    QString m_note;
    QString m_lastError;
    int m_turn = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: durability_writer <database file> <key prefix> [seconds] [note bytes]\n");
        return 2;
    }
    useSharedDatabaseFile(args.at(1));
    try {
        sharedSDKDatabase().InitSDK();
    } catch (const DataError& e) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(args.at(1)), e.what());
        // 3: another program held the file for longer than the open waits.
        return e.number() == DataError::Occupato || e.description().contains(QLatin1String("database is locked")) ? 3
                                                                                                                  : 1;
    }
    Writer writer(args.at(1), args.at(2), args.size() > 3 ? args.at(3).toInt() : 0,
                  args.size() > 4 ? args.at(4).toInt() : 0);
    QTimer::singleShot(0, &writer, &Writer::step);
    return app.exec();
}
