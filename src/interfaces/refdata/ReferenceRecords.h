#pragma once

// The records of the Italian reference tables, shared by the reference-data wrapper, the reference
// windows, the municipality look-up and its picker. Fields are in record order; the texts keep
// what the data delivered (no trimming, no date or number parsing).
//
// A default-constructed record is the empty record: every number 0, every text empty, and for
// ComuneRec no localities and no street names (an empty list stands for both "none" and "not
// filled": there is nothing to tell apart in a QList).

#include <QList>
#include <QMetaType>
#include <QString>

// A region.
struct RegioneRec {
    qint32 ID = 0;
    QString Regione;

    bool operator==(const RegioneRec&) const = default;
};

// A province; Sigla is the abbreviation the grids and the municipality picker show as "Provincia".
struct ProvinciaRec {
    qint32 ID = 0;
    QString ProvinciaEstesa;
    QString Sigla;
    RegioneRec Regione;

    bool operator==(const ProvinciaRec&) const = default;
};

// A locality served by a postal code.
struct LocalitaRec {
    qint32 ID = 0;
    QString Localita;
    QString CAP;

    bool operator==(const LocalitaRec&) const = default;
};

// A street or square of a postal code.
struct ToponimoRec {
    qint32 ID = 0;
    QString Denominazione;
    QString CAP;

    bool operator==(const ToponimoRec&) const = default;
};

// A municipality with one postal code, as the postal-code search and the municipality look-up
// return it.
struct ComuneRec {
    qint32 ID = 0;
    QString Comune;
    ProvinciaRec Provincia;
    QString CAP;
    QList<LocalitaRec> Localita;
    QList<ToponimoRec> Toponimi;
    // The cadastral (Belfiore) code. Filled by the municipality look-up; the postal-code record
    // strings do not carry it.
    QString CodiceCatastale;

    bool operator==(const ComuneRec&) const = default;
};

// An international dialling prefix.
struct PrefissoInternazionaleRec {
    qint32 ID = 0;
    QString Paese;
    QString Prefisso;

    bool operator==(const PrefissoInternazionaleRec&) const = default;
};

// An Italian telephone district.
struct PrefissoItalianoRec {
    qint32 ID = 0;
    QString Distretto;
    QString Provincia;
    QString Prefisso;
    QString Regione;

    bool operator==(const PrefissoItalianoRec&) const = default;
};

// The cadastral codes of a municipality. Localita is never filled.
struct CodiceCatastaleRec {
    qint32 ID = 0;
    QString Comune;
    QString Territoriale;
    QString Urbano;
    QString Provincia;       // abbreviation
    QString ProvinciaEstesa; // full name
    QString Localita;

    bool operator==(const CodiceCatastaleRec&) const = default;
};

// A bank branch.
struct BancaRec {
    qint32 ID = 0;
    QString ABI;
    QString CAB;
    QString Istituto;
    QString Filiale;
    QString Indirizzo;
    QString Localita;
    QString Provincia;
    QString CAP;
    QString ABISostituto;
    QString DataAgg; // date of the last change, as delivered
    QString Stato;

    bool operator==(const BancaRec&) const = default;
};

Q_DECLARE_METATYPE(ComuneRec)
