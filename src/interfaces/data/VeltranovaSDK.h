#pragma once

// The data component's main object: vehicles and their records, the activity catalogue, the due
// deadlines, estimated km and statistics, and recordsets for the lists and reports.
//
// Failures: every operation raises DataError, except the three whose result is "true when saved
// or created" (WriteVeicolo, AddParteUsura, WriteRilevamentoParteUsura): these answer false and
// raise the Error signal with the description instead. Every write runs in one transaction.
//
// Two programs may share the file. A write that replaces a record may be given the record as the
// caller read it (`letto`): when another program has changed the record since then in a way the
// write would overwrite, or deleted it, nothing is written and DataError ModificatoAltrove is raised
// (by the two writes that otherwise answer false too), so the editor can offer to reload it.

#include "interfaces/data/Records.h"
#include "interfaces/data/Recordset.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class DataError;
class SDKDatabase;

class VeltranovaSDK : public QObject {
    Q_OBJECT
public:
    // Works on the shared database object.
    explicit VeltranovaSDK(QObject* parent = nullptr);
    explicit VeltranovaSDK(SDKDatabase& database, QObject* parent = nullptr);

    // Vehicles.
    QStringList GetTarghe();
    qint32 CountVeicoli();
    bool ExistsVeicolo(const QString& targa);
    qint32 GetIDVeicolo(const QString& targa);
    // The flags ask for the arrays: activities, odometer readings, costs, fuel records, wear parts.
    VeicoloRec ReadVeicolo(const QString& targa, bool attivita = false, bool rilevamentiKM = false, bool costi = false,
                           bool schedeCarburante = false, bool partiUsura = false);
    // Id 0: updates the vehicle with this plate, or inserts a new one (the record gets its id).
    // Another id: replaces that vehicle. The arrays are not written.
    bool WriteVeicolo(VeicoloRec& veicolo, const VeicoloRec* letto = nullptr);
    // Deletes the vehicle and all its records; nothing else.
    void RemoveVeicolo(const QString& targa);
    // The vehicle to show after a deletion: the first active vehicle by plate, else the first
    // vehicle, else an empty record (empty plate).
    VeicoloRec GetVeicoloPredefinito();
    QString GetUnitaDistanzaDefault();
    QString GetUnitaCapacitaDefault();

    // Km and statistics.
    RilevamentoKMRec GetUltimoRilevamentoKM(const QString& targa);
    qint32 GetKmPresunti(const QString& targa);
    StatisticheRec GetStatisticheVeicolo(const QString& targa);

    // Deadlines.
    bool HasScadenze(QString& targa);
    // The plates of every vehicle for which HasScadenze answers true, read at once.
    QSet<QString> TargheConScadenze();
    Recordset OpenScadenzeData(bool tuttiVeicoli, FiltroDataRec& filtro, QString& targa);
    Recordset OpenScadenzeKM(bool tuttiVeicoli, FiltroDataRec& filtro, QString& targa);

    // Scheduled activities. soloNonSvolte: only the activities not done; perScadenza: ordered by
    // due date and due km instead of the order of entry.
    Recordset OpenAttivitaProgrammate(const QString& targa, QList<AttivitaRec>& attivita, bool soloNonSvolte,
                                      bool perScadenza);
    AttivitaRec ReadAttivita(qint32 id);
    void RemoveAttivita(qint32 id);
    void WriteAttivita(AttivitaRec& attivita, const AttivitaRec* letto = nullptr);
    void MarkAttivitaSvolta(qint32 id);
    void MarkAttivitaNonSvolta(qint32 id);

    // The activity catalogue.
    QList<TipoAttivitaRec> GetTipiAttivita();
    TipoAttivitaRec ReadTipoAttivita(qint32 id);
    // The id of the entry with this activity and group (compared without case and surrounding
    // blanks). aggiungi -1: a missing entry is added; 0: it is not (the result is then 0). On
    // return aggiungi is -1 when the entry was added now, 0 otherwise; voce gets the stored entry.
    qint32 GetIDTipoAttivita(TipoAttivitaRec& voce, qint32& aggiungi);
    // The group of the first entry with this activity name ("" when none).
    QString FindTipoAttivita(const QString& attivita);

    // Odometer readings.
    Recordset OpenRilevamentiKM(const QString& targa, QList<RilevamentoKMRec>& rilevamenti);
    RilevamentoKMRec ReadRilevamentoKM(qint32 id);
    void RemoveRilevamentoKM(qint32 id);
    void WriteRilevamentoKM(RilevamentoKMRec& rilevamento, const RilevamentoKMRec* letto = nullptr);

    // Fuel records.
    Recordset OpenSchedeCarburante(const QString& targa, QList<SchedaCarburanteRec>& schede);
    SchedaCarburanteRec ReadSchedaCarburante(qint32 id);
    void RemoveSchedaCarburante(qint32 id);
    void WriteSchedaCarburante(SchedaCarburanteRec& scheda, const SchedaCarburanteRec* letto = nullptr);

    // Costs.
    Recordset OpenCosti(const QString& targa, QList<CostoRec>& costi);
    CostoRec ReadCosto(qint32 id);
    void RemoveCosto(qint32 id);
    void WriteCosto(CostoRec& costo, const CostoRec* letto = nullptr);
    QStringList GetTipiCosto(const QString& targa);
    QStringList GetDescrizioniCosto(const QString& targa, const QString& tipo);

    // Wear parts (matched by description without case and surrounding blanks) and readings.
    bool ExistsParteUsura(const QString& descrizione, const QString& targa);
    bool AddParteUsura(ParteUsuraRec& parte, const QString& targa);
    ParteUsuraRec FindParteUsura(const QString& descrizione, const QString& targa, bool conRilevamenti = false);
    ParteUsuraRec ReadParteUsura(qint32 id, bool conRilevamenti = false);
    // descrizione "": the readings of every part. conRilevamenti: the parts of the array carry
    // their readings.
    Recordset OpenPartiUsuraRilevamenti(const QString& targa, QList<ParteUsuraRec>& parti, const QString& descrizione,
                                        bool& conRilevamenti);
    RilevamentoParteUsuraRec ReadRilevamentoParteUsura(qint32 id);
    void RemoveRilevamentoParteUsura(qint32 id);
    // inserito is set true when the reading was inserted, false when it replaced one.
    bool WriteRilevamentoParteUsura(RilevamentoParteUsuraRec& rilevamento, bool& inserito,
                                    const RilevamentoParteUsuraRec* letto = nullptr);

    // Reports: the database file (the reports open it with SDKDatabase::openReportRecordset).
    QString GetConnectionStringReport(qint32 tipo = 0);
    // A recordset for SELECT text; the text may only read.
    Recordset OpenRecordset(const QString& sql);

    SDKDatabase& database() { return m_db; }

signals:
    void Error(const QString& message);

private:
    // Called from a write's handler: tells the failure through Error and answers false, except a
    // save refused because another program changed the record, which goes on to the editor so it
    // can offer to reload it.
    bool writeFailed(const DataError& e);

    SDKDatabase& m_db;
};
