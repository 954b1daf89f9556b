#pragma once

// Four of the reference windows: banks, cadastral codes, Italian and international telephone
// prefixes. Each is its table (boxes, captions) and its search, in ArchivettaWindows.cpp with the
// postal-code window's (Archivetta_CodiciPostali.h), which adds the localities and street names
// of a postal code.

#include "interfaces/refdata/ReferenceRecords.h"
#include "reference/ArchivettaWindow.h"

class Archivetta_Banche : public ArchivettaTableWindow<BancaRec> {
    Q_OBJECT
public:
    explicit Archivetta_Banche(QWidget* owner = nullptr);

    QLineEdit* Text_banca = nullptr;
    QLineEdit* Text_cab = nullptr;
    QLineEdit* Text_abi = nullptr;
    QLineEdit* Text_Localita = nullptr;
    QLineEdit* Text_provincia = nullptr;
    QLineEdit* Text_cap = nullptr;
};

class Archivetta_CodiciCatastali : public ArchivettaTableWindow<CodiceCatastaleRec> {
    Q_OBJECT
public:
    explicit Archivetta_CodiciCatastali(QWidget* owner = nullptr);

    QLineEdit* Text_Citta = nullptr;
    QLineEdit* Text_provincia = nullptr;
    QLineEdit* Text_ProvinciaEstesa = nullptr;
    QLineEdit* Text_Territoriale = nullptr;
    QLineEdit* Text_Urbano = nullptr;
    QLineEdit* Text_Localita = nullptr;
};

class Archivetta_PrefissiItaliani : public ArchivettaTableWindow<PrefissoItalianoRec> {
    Q_OBJECT
public:
    explicit Archivetta_PrefissiItaliani(QWidget* owner = nullptr);

    QLineEdit* Text_distretto = nullptr;
    QLineEdit* Text_provincia = nullptr;
    QLineEdit* Text_prefisso = nullptr;
    QLineEdit* Text_regione = nullptr;
};

class Archivetta_PrefissiInternazionali : public ArchivettaTableWindow<PrefissoInternazionaleRec> {
    Q_OBJECT
public:
    explicit Archivetta_PrefissiInternazionali(QWidget* owner = nullptr);

    QLineEdit* Text_paese = nullptr;
    QLineEdit* Text_prefisso = nullptr;
};
