#pragma once

// The records the data component reads and writes. Field names and order are those the windows
// use; Booleans are plain bool here and are stored as -1/0, dates are values::Date (days since
// 30/12/1899) and amounts values::Currency (ten-thousandths). Every member has its initializer, so
// that a record written with designated initializers names only the fields it sets, and a member
// added later shifts or breaks none of them.

#include "interfaces/values/Values.h"

#include <QList>
#include <QString>

// An entry of the activity catalogue.
struct TipoAttivitaRec {
    qint32 ID = 0;
    QString Attivita = {};
    QString Tipo = {};

    bool operator==(const TipoAttivitaRec&) const = default;
};

// A scheduled maintenance activity of one vehicle.
struct AttivitaRec {
    qint32 IDAttivitaProgrammata = 0;
    qint32 IDVeicolo = 0;
    TipoAttivitaRec TipoAttivita = {};
    values::Currency Importo = {};
    values::Date DataScadenza = values::kEmptyDate;
    qint32 KMScadenza = 0;
    QString Note = {};
    bool Periodica = false;
    qint32 OgniKm = 0;
    qint32 OgniMesi = 0;
    bool UsaData = false;
    bool UsaKm = false;
    qint32 PreavvisoKm = 0;
    qint32 PreavvisoGiorni = 0;
    bool Controllata = false;
    QString Driver = {};

    bool operator==(const AttivitaRec&) const = default;
};

// An odometer reading.
struct RilevamentoKMRec {
    qint32 IDRilevamento = 0;
    qint32 KMRilevati = 0;
    values::Date Data = values::kEmptyDate;
    qint32 IDVeicolo = 0;
    QString Driver = {};

    bool operator==(const RilevamentoKMRec&) const = default;
};

// A refuelling.
struct SchedaCarburanteRec {
    qint32 IDRifornimento = 0;
    qint32 IDVeicolo = 0;
    QString Carburante = {};
    values::Date DataRifornimento = values::kEmptyDate;
    float Quantita = 0.0f;
    values::Currency PrezzoUnitario = {};
    values::Currency Totale = {};
    qint32 Km = 0;
    QString Driver = {};
    QString Supplier = {};

    bool operator==(const SchedaCarburanteRec&) const = default;
};

// A reading of a wear part.
struct RilevamentoParteUsuraRec {
    qint32 IDParteRilevamento = 0;
    qint32 IDParte = 0;
    qint32 KMInizio = 0;
    qint32 KMFine = 0;
    values::Date Data = values::kEmptyDate;

    bool operator==(const RilevamentoParteUsuraRec&) const = default;
};

// A wear part of one vehicle, told apart from the vehicle's other parts by its description.
struct ParteUsuraRec {
    qint32 IDParte = 0;
    qint32 IDVeicolo = 0;
    QString Descrizione = {};
    bool Attiva = false;
    QList<RilevamentoParteUsuraRec> Rilevamenti = {};

    bool operator==(const ParteUsuraRec&) const = default;
};

// A cost of one vehicle.
struct CostoRec {
    qint32 IDCosto = 0;
    qint32 IDVeicolo = 0;
    values::Date Data = values::kEmptyDate;
    qint32 Km = 0;
    values::Currency Importo = {};
    QString Descrizione = {};
    QString TipoCosto = {};
    QString Note = {};

    bool operator==(const CostoRec&) const = default;
};

// The vehicle with its registry data. The five arrays are filled only when ReadVeicolo is asked
// for them; WriteVeicolo never writes them (the records are written one by one).
struct VeicoloRec {
    qint32 IDVeicolo = 0;
    QString Classe = {};
    QString Marca = {};
    QString Modello = {};
    QString Descrizione_modello = {};
    QString Cilindrata = {};
    QString PotenzaFiscale = {};
    QString PotenzaKW = {};
    QString Alimentazione = {};
    QString Descrizione_motore = {};
    QString Targa = {};
    QString Matricola = {};
    bool Usato = false;
    QString Attuale_Proprietario = {};
    QString Informazioni_attuale_proprietario = {}; // column "Informazioni_attuale_ proprietario"
    QString Ultimo_Proprietario = {};
    QString Informazioni_ultimo_proprietario = {};
    values::Date Data_Costruzione = values::kEmptyDate;
    values::Date Data_Immatricolazione = values::kEmptyDate;
    QString Località_Immatricolazione = {};
    values::Date Data_Acquisto = values::kEmptyDate;
    values::Date Data_Possesso = values::kEmptyDate;
    QString Località_Acquisto = {};
    values::Currency CostoAcquisto = {};
    QString ModalitaAcquisto = {};
    qint32 KmIniziali = 0;
    bool Attivo = false;
    qint32 KmPrevistiMese = 0;
    float ConsumoMedio = 0.0f;
    QString PossessorePrincipale = {};
    QString PossessoreSecondario = {};
    bool Aziendale = false;
    qint32 ProspettivaVitaKm = 0;
    QString Note = {};
    QList<AttivitaRec> AttivitaProgrammate = {};
    QList<RilevamentoKMRec> RilevamentiKM = {};
    QList<CostoRec> Costi = {};
    QList<SchedaCarburanteRec> SchedeCarburante = {};
    QList<ParteUsuraRec> PartiUsura = {};
    QString UnitaDistanza = {};
    QString UnitaCapacita = {};

    bool operator==(const VeicoloRec&) const = default;
};

// Statistics of one vehicle since its possession date.
struct StatisticheRec {
    qint32 GiorniPossesso = 0;
    qint32 KmPercorsi = 0;
    qint32 KmMediAnnui = 0;

    bool operator==(const StatisticheRec&) const = default;
};

// A period of days; both bounds are included.
struct FiltroDataRec {
    bool Attivo = false;
    values::Date DataInizio = values::kEmptyDate;
    values::Date DataFine = values::kEmptyDate;

    bool operator==(const FiltroDataRec&) const = default;
};
